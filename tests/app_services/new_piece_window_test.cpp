// New pieces put on the machine table from the program menu of the real main window: the section
// or model is chosen, the placement dialog places the bar, and the pieces already on the table
// stay.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMenu>
#include <Quantity_Color.hxx>
#include <array>
#include <cmath>
#include <filesystem>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/doc_machining_commands.h"
#include "document/new_piece.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "profiles/bar_shape.h"
#include "tests/app_services/services_support.h"
#include "ui/new_piece_placement.h"
#include "ui/view3d_scene.h"

namespace services_test {
namespace {

using namespace document;

class NewPieceWindow : public ProgramTest {
 protected:
  // Runs the command from its entry of the program menu; false when the menu has no enabled entry.
  bool RunFromMenu(int id) {
    ribbon_->RefreshStates();
    auto* program = ribbon_->ApplicationMenu()->findChild<QMenu*>("menu1869");
    if (!program) return false;
    for (QAction* a : program->actions())
      if (a->data().toInt() == id && a->isEnabled()) {
        a->trigger();
        QApplication::processEvents();
        return true;
      }
    return false;
  }
  std::string Dxf() { return cpdata->WorkFolders.DxfFolder + "TUBES\\RT6040.dxf"; }
  // Fills the placement dialog when it opens (cancels it when `values` is null).
  void Place(const std::vector<std::pair<ui::CPlacementDlg::Box, const char*>>* values, int xMode = 0,
             int yMode = 0, const char* name = "") {
    WhenModal([this, values = values ? *values : std::vector<std::pair<ui::CPlacementDlg::Box, const char*>>{},
               cancel = !values, xMode, yMode, name](QWidget* w) {
      auto* d = qobject_cast<ui::CPlacementDlg*>(w);
      ASSERT_NE(d, nullptr);
      shownX_ = d->Number(ui::CPlacementDlg::kXBase)->text().toStdString();
      if (cancel) return d->reject();
      for (const auto& [box, text] : values) d->Number(box)->setText(text);
      d->XMode()->setCurrentIndex(xMode);
      d->YMode()->setCurrentIndex(yMode);
      d->Name()->setText(name);
      d->accept();
    });
  }
  std::string shownX_;
};

TEST_F(NewPieceWindow, PiecesFromSectionsAndModelsArePlacedOnTheTable) {
  Start("JAMB");
  using B = ui::CPlacementDlg;
  // Never while the piece is worked on in a mode: the first new piece empties the document.
  Doc().m_nFunction = FUNCTION_RLINE_H;
  EXPECT_FALSE(RunFromMenu(ID_NEW_PIECE_DXF));
  Doc().m_nFunction = FUNCTION_NONE;
  // A number that does not read keeps the dialog open until it is mended.
  bool refused = false;
  WhenModal([&](QWidget* w) {
    auto* d = qobject_cast<ui::CPlacementDlg*>(w);
    ASSERT_NE(d, nullptr);
    d->Number(B::kXBase)->setText("20x0");
    d->accept();
    refused = d->isVisible();
    d->Number(B::kXBase)->setText("2000");
    d->Number(B::kXOffset)->setText("10");
    d->Number(B::kY)->setText("500");
    d->Number(B::kExtraY)->setText("5");
    d->XMode()->setCurrentIndex(1);  // the bar's middle at X
    d->YMode()->setCurrentIndex(1);  // Y is the bar's top
    d->Name()->setText("P1");
    d->accept();
  });
  ui_->QueueFile(Dxf());
  ASSERT_TRUE(RunFromMenu(ID_NEW_PIECE_DXF));
  EXPECT_TRUE(refused);
  // An ordinary DXF folder (single backslashes) is not reported as wrong.
  ASSERT_NE(Doc().settings.dxfFolder.find('\\', 1), std::string::npos);
  for (const auto& box : ui_->Boxes()) EXPECT_NE(box.text, GetMessageText("IDS_PERCORSO_PROF_ERRATO"));
  // The single piece went: the table holds the new one, placed.
  ASSERT_EQ(Doc().BarCount(), 1);
  EXPECT_TRUE(Doc().app.programMode);
  QBar& first = *Doc().m_vBar[0];
  EXPECT_EQ(Doc().m_currentBar, &first);
  EXPECT_DOUBLE_EQ(first.shapeOffset[0], 2000 - 1000 / 2 + 10);
  EXPECT_DOUBLE_EQ(first.shapeOffset[1], 500 - first.height + 5);
  EXPECT_EQ(first.name, "P1");
  ASSERT_TRUE(first.solids && !first.solids->profileSolid.IsNull());
  EXPECT_DOUBLE_EQ(first.solids->profileSolid.Location().Transformation().TranslationPart().X(), 1510);

  // A cancelled placement keeps the new bar where it was made; the dialog offered the last one.
  Place(nullptr);
  ui_->QueueFile(Dxf());
  ASSERT_TRUE(RunFromMenu(ID_NEW_PIECE_DXF));
  EXPECT_EQ(shownX_, "2000");
  ASSERT_EQ(Doc().BarCount(), 2);
  EXPECT_EQ(Doc().m_vBar[1]->shapeOffset[0], 0);

  // The section command and the model commands add pieces of their own on the table.
  const std::vector<std::pair<B::Box, const char*>> below = {{B::kXBase, "0"}, {B::kY, "300"}};
  Place(&below);
  ui_->QueueFile(Dxf());
  ASSERT_TRUE(Run(ID_PROFILE_OPEN));
  ASSERT_EQ(Doc().BarCount(), 3);
  EXPECT_EQ(Doc().m_vBar[2]->shapeOffset[1], 300 + 5);  // the extra Y offset of the last placement

  const std::string model = root_.string() + "/model.stp";
  std::filesystem::copy_file(std::string(TORNIX_TEST_DATA) + "/import3d/bar_holes_mitre.stp", model);
  Place(&below, 2, 0, "M");
  ui_->QueueFile(model);
  ASSERT_TRUE(RunFromMenu(ID_NEW_PIECE_STEP));
  EXPECT_EQ(ui_->FileChoices().back().filter.rfind("STEP Files", 0), 0u);
  ASSERT_EQ(Doc().BarCount(), 4);
  QBar& solid = *Doc().m_vBar[3];
  EXPECT_EQ(Doc().m_currentBar, &solid);
  EXPECT_TRUE(solid.isSolid);
  EXPECT_DOUBLE_EQ(solid.shapeOffset[0], -solid.length + 10);
  EXPECT_EQ(solid.name, "M");

  // A cancelled model choice adds nothing.
  ui_->QueueFile(std::nullopt);
  ASSERT_TRUE(RunFromMenu(ID_NEW_PIECE_SAT));
  EXPECT_EQ(ui_->FileChoices().back().filter.rfind("ACIS-SAT Files", 0), 0u);
  EXPECT_EQ(Doc().BarCount(), 4);

  // The pieces of the table can be deleted again.
  EXPECT_TRUE(Enabled(ID_DELETE_PIECE));
}

TEST_F(NewPieceWindow, TheOtherPiecesOnTheTableAreShownGreyed) {
  Start("JAMB", true);
  auto* view = app_->MainFrame()->findChild<view3d::CCAMOpenCascadeView*>();
  ASSERT_NE(view, nullptr);
  view3d::CViewScene& scene = view->Scene();
  // One piece outside an operation list: nothing beside it.
  EXPECT_TRUE(scene.OtherPieces().empty());
  const std::vector<std::pair<ui::CPlacementDlg::Box, const char*>> first = {{ui::CPlacementDlg::kXBase, "0"}},
                                                                       second = {{ui::CPlacementDlg::kY, "300"}};
  for (const auto* at : {&first, &second}) {
    Place(at);
    ui_->QueueFile(Dxf());
    ASSERT_TRUE(RunFromMenu(ID_NEW_PIECE_DXF));
  }
  ASSERT_EQ(Doc().BarCount(), 2);
  ASSERT_EQ(Doc().m_currentBar, Doc().m_vBar[1]);
  const auto colour = [](const Handle(AIS_Shape)& shown) {
    Quantity_Color c;
    shown->Color(c);
    return std::array<double, 3>{c.Red(), c.Green(), c.Blue()};
  };
  const auto near = [](std::array<double, 3> a, std::array<double, 3> b) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(a[i] - b[i]) > 1e-3) return false;
    return true;
  };
  const auto& profile = scene.Settings().profileColour;
  const std::array<double, 3> grey{0.6, 0.6, 0.7}, own{profile[0], profile[1], profile[2]};
  for (int current : {1, 0}) {
    ASSERT_EQ(scene.OtherPieces().size(), 1u) << current;
    const Handle(AIS_Shape)& other = scene.OtherPieces()[0];
    EXPECT_TRUE(other->Shape().IsSame(Doc().m_vBar[1 - current]->solids->profileSolid)) << current;
    EXPECT_TRUE(near(colour(other), grey)) << current;
    EXPECT_TRUE(scene.Context()->IsDisplayed(other));
    ASSERT_FALSE(scene.PieceSolid().IsNull());
    EXPECT_TRUE(near(colour(scene.PieceSolid()), own)) << current;
    // Page Up in the view makes the other piece current.
    if (current == 1) {
      QKeyEvent up(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
      QApplication::sendEvent(view, &up);
      ASSERT_EQ(Doc().m_currentBar, Doc().m_vBar[0]);
    }
  }
}

}  // namespace
}  // namespace services_test
