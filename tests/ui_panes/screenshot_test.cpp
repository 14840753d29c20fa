// Each pane drawn at a fixed size on the sample frame piece, compared with its reference picture.
#include "tests/ui_panes/panes_fixture.h"
#include "tests/ui_panes/reference_picture.h"
#include "ui/doc_tree_pane.h"
#include "ui/machining_grid_pane.h"

#ifndef TORNIX_PANES_REFERENCE_DIR
#error "the reference folder is set by the build"
#endif

namespace panes_test {
namespace {

void ExpectLooksLike(QWidget& w, const std::string& name) {
  ExpectLooksLikeReference(w, TORNIX_PANES_REFERENCE_DIR, name);
}

TEST_F(PanesTest, PanesLookLikeTheirReferencePictures) {
  Open("SASH");
  ui::CCAMGridPane grid;
  grid.SetDocument(doc_.get());
  ExpectLooksLike(grid, "grid_sash");
  ui::CCAMTreePane tree;
  tree.SetDocument(doc_.get());
  ExpectLooksLike(tree, "tree_sash");
  grid.SetDocument(nullptr);
  tree.SetDocument(nullptr);
}

}  // namespace
}  // namespace panes_test
