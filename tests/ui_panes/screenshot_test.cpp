// Each pane drawn at a fixed size on the sample frame piece, compared with its reference picture.
#include <QDockWidget>

#include "tests/ui_panes/panes_fixture.h"
#include "tests/ui_panes/reference_picture.h"
#include "core/runtime_data.h"
#include "ldt/operations.h"
#include "machine/tool_path_commands.h"
#include "model/qbar.h"
#include "ui/doc_tree_caption.h"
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

TEST_F(PanesTest, TreeViewsLookLikeTheirReferencePictures) {
  Open("SASH");
  // The processed operations: setup, a rapid move, a tool change and the machinings.
  machine::ToolPathCommands program(*doc_);
  program.operations.items.push_back(std::make_unique<COperation>(std::array<double, 5>{100, 20, 30, 90, 0}));
  program.operations.items.push_back(std::make_unique<COperation>("T12", 0, 0));
  for (size_t i = 0; i < doc_->m_currentBar->cuts.size(); ++i)
    program.operations.items.push_back(std::make_unique<COperation>(int16_t{0}, static_cast<int16_t>(i)));
  program.listBuilt = true;
  ui::CCAMTreePane processed;
  processed.SetDocument(doc_.get());
  processed.SetProgram(&program);
  ExpectLooksLike(processed, "tree_processed");
  processed.SetDocument(nullptr);
  // A piece from a 3D model: the candidate panel under the tree.
  const int rotation = cpdata->CadImportSettings.AutomaticPieceRotation;
  cpdata->CadImportSettings.AutomaticPieceRotation = 1;
  doc_->m_currentBar->stepFile = "C:\\models\\sash.stp";
  ui::CCAMTreePane model;
  model.SetDocument(doc_.get());
  ExpectLooksLike(model, "tree_candidates");
  model.SetDocument(nullptr);
  cpdata->CadImportSettings.AutomaticPieceRotation = rotation;
  // The caption in its dock.
  QDockWidget dock;
  dock.setWindowTitle("RIB_NUOVO_STANDARD - MACHINE-7");
  auto* caption = new ui::CTreePaneCaption(&dock);
  dock.setTitleBarWidget(caption);
  dock.setWidget(new QWidget(&dock));
  ExpectLooksLike(dock, "tree_caption");
}

}  // namespace
}  // namespace panes_test
