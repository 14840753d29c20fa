// The closing step of the scan recognition reached from the program's ribbon: with the option
// that refers every machining to the guide at the bar's start, the imported bar's pocket is
// measured from that guide where it was found, the rules step passes over a missing rules
// database, and the document is free again afterwards.
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <STEPControl_Writer.hxx>
#include <QApplication>
#include <QToolButton>

#include "app/program_window.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "recognition/scan/scan_closing.h"
#include "tests/app/app_fixture.h"
#include "ui/main_frame.h"
#include "ui/model3d_commands.h"
#include "ui/ribbon_bar.h"
#include "ui/shell_document.h"

namespace {

namespace fs = std::filesystem;

class ScanClosingWindowTest : public app_test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    frameCreated_ = [this](ui::CMainFrame& frame) { view_ = ShowView3d(frame, nullptr); };
  }
  void TearDown() override {
    app_.reset();
    AppFixture::TearDown();
  }
  // Clicks the enabled ribbon button of the command.
  bool Click(int id) {
    auto* ribbon = app_->MainFrame()->findChild<ui::CRibbonBar*>();
    if (!ribbon) return false;
    ribbon->RefreshStates();
    for (QAction* a : ribbon->ActionsOf(id))
      for (QToolButton* b : ribbon->findChildren<QToolButton*>())
        if (b->defaultAction() == a && a->isEnabled()) {
          b->click();
          QApplication::processEvents();
          return true;
        }
    return false;
  }
  // The program with the pocket model opened as its piece, the scan set to find mid-piece
  // features only.
  CCAMDoc& OpenPocketModel();
  std::unique_ptr<CCAMApp> app_;
  view3d::CCAMOpenCascadeView* view_ = nullptr;
};

constexpr int kScanRecognition = 32896;

// A bar 1000 x 60 x 80 with a pocket 50 x 20, 10 deep, on its top at x 125..175.
std::string WritePocketModel(const fs::path& folder) {
  TopoDS_Shape bar = BRepPrimAPI_MakeBox(gp_Pnt(0, -60, 0), gp_Pnt(1000, 0, 80)).Shape();
  bar = BRepAlgoAPI_Cut(bar, BRepPrimAPI_MakeBox(gp_Pnt(125, -40, 70), 50, 20, 11).Shape()).Shape();
  const fs::path path = folder / "pocket.stp";
  STEPControl_Writer writer;
  writer.Transfer(bar, STEPControl_AsIs);
  EXPECT_EQ(writer.Write(path.c_str()), IFSelect_RetDone);
  return path.string();
}

CCAMDoc& ScanClosingWindowTest::OpenPocketModel() {
  app_ = Make(true);
  EXPECT_TRUE(app_->InitInstance({(prog_ / "Ldt" / "SASH.ldt").string()}));
  EXPECT_NE(view_, nullptr) << "no 3D view: not on an X display";
  QApplication::processEvents();
  fs::create_directories(root_ / "models");
  ui_->QueueFile(WritePocketModel(root_ / "models"));
  EXPECT_TRUE(Click(ui::ID_3D_PIECE_OPEN));
  CCAMDoc& doc = *app_->Document()->Doc();
  EXPECT_EQ(doc.BarCount(), 1);
  CadImportSettingsData& o = cpdata->CadImportSettings;
  o.AutomaticPieceRotation = 1;
  o.AutoRecogMidPieceFeatures = 1;
  o.AutoRecogCompleteCuts = 0;
  o.AutoRecogCompleteCutModuleCuts = 0;
  return doc;
}

const QRLine* GuideNamed(const QBar& bar, const std::string& name) {
  for (const CyberSpace* o : bar.objects)
    if (o->GetType() == OT_QRLINE && static_cast<const QRLine*>(o)->name == name) return static_cast<const QRLine*>(o);
  return nullptr;
}

TEST_F(ScanClosingWindowTest, ThePocketIsMeasuredFromTheGuideAtTheBarsStart) {
  CCAMDoc& doc = OpenPocketModel();
  CadImportSettingsData& o = cpdata->CadImportSettings;
  o.AutoRecogReferAllToGuideAtMin = 1;
  o.AutoRecogApplyDbRules = 1;  // no rules database here: the step passes over it
  ASSERT_TRUE(Click(kScanRecognition));
  const QBar& bar = *doc.m_currentBar;
  const QRLine* guide = GuideNamed(bar, "RECOG_REF_MIN");
  ASSERT_NE(guide, nullptr);
  int pockets = 0;
  for (const QCut* c : bar.cuts) {
    if (c->Lav.name != "F02") continue;
    ++pockets;
    EXPECT_EQ(c->position.start.reference, guide);
    EXPECT_EQ(c->position.endV.reference, guide);
    EXPECT_NEAR(recognition::scan::AlongBar(c->position.start), 150, 0.01);
  }
  EXPECT_EQ(pockets, 1);
  EXPECT_EQ(doc.m_nFunction, FUNCTION_NONE);
  // One undo step takes the pocket and its guide away.
  ASSERT_TRUE(doc.CanUndo());
  doc.Undo(true);
  EXPECT_TRUE(doc.m_currentBar->cuts.empty());
  EXPECT_EQ(GuideNamed(*doc.m_currentBar, "RECOG_REF_MIN"), nullptr);
}

// A scan with nothing to do says so and leaves the piece's machinings as they were, though the
// scan would clean the piece before recognising.
TEST_F(ScanClosingWindowTest, AScanWithNothingToDoKeepsThePiecesMachinings) {
  CCAMDoc& doc = OpenPocketModel();
  ASSERT_EQ(doc.BarCount(), 1);
  ASSERT_TRUE(Click(kScanRecognition));
  ASSERT_EQ(doc.m_currentBar->cuts.size(), 1u);
  CadImportSettingsData& o = cpdata->CadImportSettings;
  ASSERT_EQ(o.AutoRecogCleanBeforeAutoRecog, 1);
  o.AutoRecogMidPieceFeatures = o.AutoRecogFeatureInSup = o.AutoRecogAutoHoles = 0;
  o.AutoRecogSlotEndMilling = o.AutoRecogNotching = o.AutoRecogCompleteEndsWithShape = 0;
  const size_t boxes = ui_->Boxes().size();
  ASSERT_TRUE(Click(kScanRecognition));
  ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
  EXPECT_NE(ui_->Boxes().back().text.find(GetMessageText("IDS_NO_AUTOMATIC_PROCEDURE_ENABLED")), std::string::npos);
  ASSERT_EQ(doc.m_currentBar->cuts.size(), 1u);
  EXPECT_EQ(doc.m_currentBar->cuts[0]->Lav.name, "F02");
}

}  // namespace
