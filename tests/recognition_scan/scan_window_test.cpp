// The scan recognition reached from the program's ribbon: a model of a bar with a pocket on its
// top and its tail mitred, opened as the piece, gets the pocket and the blade cuts of its ends.
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <STEPControl_Writer.hxx>
#include <gp_Trsf.hxx>
#include <QApplication>

#include <cmath>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "document/cam_doc.h"
#include "document/doc_rules.h"
#include "ldt/qutensile.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "recognition/piece_marks.h"
#include "tests/app/window_fixture.h"
#include "ui/model3d_commands.h"
#include "ui/shell_document.h"

namespace {

namespace fs = std::filesystem;

using ScanWindowTest = app_test::WindowFixture;

// A bar 1000 x 60 x 80 with a pocket 50 x 20, 10 deep, on its top and its tail mitred at 45.
std::string WriteModel(const fs::path& folder) {
  TopoDS_Shape bar = BRepPrimAPI_MakeBox(gp_Pnt(0, -60, 0), gp_Pnt(1000, 0, 80)).Shape();
  bar = BRepAlgoAPI_Cut(bar, BRepPrimAPI_MakeBox(gp_Pnt(125, -40, 70), 50, 20, 11).Shape()).Shape();
  gp_Trsf turn;
  turn.SetRotation(gp_Ax1(gp_Pnt(1000, 0, 0), gp_Dir(0, 1, 0)), -M_PI / 4);
  bar = BRepAlgoAPI_Cut(bar, BRepPrimAPI_MakeBox(gp_Pnt(1000, -100, -200), 300, 200, 400).Shape().Moved(turn)).Shape();
  const fs::path path = folder / "pocket_mitre.stp";
  STEPControl_Writer writer;
  writer.Transfer(bar, STEPControl_AsIs);
  EXPECT_EQ(writer.Write(path.c_str()), IFSelect_RetDone);
  return path.string();
}

TEST_F(ScanWindowTest, TheScanFindsThePocketAndTheEndsOfAnImportedBar) {
  ASSERT_NO_FATAL_FAILURE(Start());
  fs::create_directories(root_ / "models");
  ASSERT_NO_FATAL_FAILURE(OpenPiece(WriteModel(root_ / "models")));
  CCAMDoc& doc = *app_->Document()->Doc();
  ASSERT_EQ(doc.BarCount(), 1);
  // The scan with its end-face blade cuts, a blade ticked among the machine's tools.
  CadImportSettingsData& o = cpdata->CadImportSettings;
  o.AutomaticPieceRotation = 1;
  o.AutoRecogMidPieceFeatures = 1;
  o.AutoRecogCompleteCuts = 1;
  o.AutoRecogCompleteCutModuleCuts = 0;
  cpdata->MachineDescription.IdMachine = 2;
  auto blade = std::make_unique<QUtensile>();
  blade->name = "BLADE300";
  blade->kind = 3;
  blade->totalLength = 60;
  blade->AddSection(300, 4, QUtensile::kCutting);
  blade->AddSection(100, 10, QUtensile::kShank);
  doc.m_tools.push_back(std::move(blade));
  cpdata->MachineName = "M1";
  WriteIniString(cpdata->RecognitionIniPath, "TOOLSDATA_M1", "BLADE300", "1");
  ASSERT_TRUE(Click(32896));
  int pockets = 0, blades = 0;
  for (const QCut* c : doc.m_currentBar->cuts) {
    if (c->IsBlade()) ++blades;
    if (c->Lav.name != "F02" || !c->Lav.params) continue;
    ++pockets;
    EXPECT_NEAR((*c->Lav.params)[1].value, 50, 0.01);
    EXPECT_NEAR((*c->Lav.params)[2].value, 20, 0.01);
  }
  EXPECT_EQ(pockets, 1);
  EXPECT_EQ(blades, 2);
  EXPECT_EQ(recognition::RecognisedMark(*doc.m_currentBar), 1);
  ASSERT_TRUE(doc.CanUndo());
  doc.Undo(true);
  EXPECT_TRUE(doc.m_currentBar->cuts.empty());
}

// The pieces whose rules failed are shown to the user once the scan command is over, each run
// with its own failures only.
TEST_F(ScanWindowTest, ThePiecesWhoseRulesFailedAreShownAtTheEnd) {
  ASSERT_NO_FATAL_FAILURE(Start());
  fs::create_directories(root_ / "models");
  ASSERT_NO_FATAL_FAILURE(OpenPiece(WriteModel(root_ / "models")));
  // The program's own rules engine comes back however the test ends.
  struct Restore {
    document::RulesEngineHooks installed = document::RulesEngine();
    ~Restore() { document::SetRulesEngine(installed); }
  } restore;
  document::RulesEngineHooks failing;
  failing.connected = [] { return true; };
  failing.apply = [](CCAMDoc&, QBar&, const document::ConfirmSelection*) {
    document::RulePieceOutcome r;
    r.ok = false;
    return r;
  };
  document::SetRulesEngine(failing);
  cpdata->CadImportSettings.AutoRecogApplyDbRules = 1;
  const std::string heading = GetMessageText("IDS_ERROR_OCCURRED") + ":\n";
  const std::string line = GetMessageText("IDS_BAR_INDEX") + "=1, ";
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const size_t before = ui_->Boxes().size();
    ASSERT_TRUE(Click(32896));
    std::vector<std::string> reports;
    const auto boxes = ui_->Boxes();
    for (size_t i = before; i < boxes.size(); ++i)
      if (boxes[i].text.rfind(heading, 0) == 0) reports.push_back(boxes[i].text.substr(heading.size()));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind(line, 0), 0u) << reports[0];
    EXPECT_EQ(reports[0].find('\n'), std::string::npos) << reports[0];
  }
}

}  // namespace
