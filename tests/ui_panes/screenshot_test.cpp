// Each pane drawn at a fixed size on the sample frame piece, compared with its reference picture
// by a tolerance (font rasterising may differ by a few pixels). TORNIX_UPDATE_REFERENCES=1
// writes the pictures again; a failing comparison leaves the drawn picture in the build folder.
#include <QDockWidget>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <filesystem>

#include "tests/ui_panes/panes_fixture.h"
#include "tests/ui_panes/picture_compare.h"
#include "core/runtime_data.h"
#include "ldt/operations.h"
#include "machine/tool_path_commands.h"
#include "model/qbar.h"
#include "ui/doc_tree_caption.h"
#include "ui/doc_tree_pane.h"
#include "ui/machining_grid_pane.h"
#include "ui/properties_pane.h"
#include "ui/ribbon_bar.h"

#ifndef TORNIX_PANES_REFERENCE_DIR
#error "the reference folder is set by the build"
#endif

namespace panes_test {
namespace {

// The share of pixels whose colour differs by more than 48 in some channel.
double DifferentShare(const QImage& a, const QImage& b) {
  return static_cast<double>(DifferentPixels(a, b, 48)) / (a.width() * a.height());
}

void ExpectLooksLike(QWidget& w, const std::string& name) {
  w.resize(640, 360);
  w.show();
  QApplication::processEvents();
  const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const std::string ref = std::string(TORNIX_PANES_REFERENCE_DIR) + "/" + name + ".png";
  if (const char* u = std::getenv("TORNIX_UPDATE_REFERENCES"); u && std::string(u) == "1") {
    ASSERT_TRUE(shot.save(QString::fromStdString(ref)));
    return;
  }
  const QImage expected = QImage(QString::fromStdString(ref)).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(expected.isNull()) << "no reference " << ref;
  const double share = DifferentShare(shot, expected);
  if (share > 0.02) shot.save(QString::fromStdString(name + "-drawn.png"));
  EXPECT_LE(share, 0.02) << name;
}

TEST_F(PanesTest, PanesLookLikeTheirReferencePictures) {
  Open("SASH");
  ui::CCAMGridPane grid;
  grid.SetDocument(doc_.get());
  ExpectLooksLike(grid, "grid_sash");
  ui::CCAMTreePane tree;
  tree.SetDocument(doc_.get());
  ExpectLooksLike(tree, "tree_sash");
  ui::CRibbonBar ribbon;
  ribbon.SetDocument(doc_.get());
  ExpectLooksLike(ribbon, "ribbon_home");
  ui::CCAMPropertiesPane props;
  props.SetDocument(doc_.get());
  ui::SketchSegment line{ui::SketchSegment::kLine, 0, 0, 0, 30, 40, 0};
  props.Update(nullptr, ui::kHintShowSegment, &line);
  ExpectLooksLike(props, "properties_line");
  grid.SetDocument(nullptr);
  tree.SetDocument(nullptr);
  ribbon.SetDocument(nullptr);
  props.SetDocument(nullptr);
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
