// The recognition wizard's contour page and developer page from the real main window: a pocket
// picked by its rim edges becomes a machining of the piece at Finish; the developer page's tests
// write their logs, its tool-tip path becomes a machining, and Cancel keeps its settings.
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/program_window.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/doc_recognition.h"
#include "model/cmachpath.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "recognition/recognition_run.h"
#include "recognition/scan/contour_picks.h"
#include "tests/app/app_fixture.h"
#include "tests/ui_recognition_wizard/wizard_window_fixture.h"
#include "ui/main_frame.h"
#include "ui/model3d_commands.h"
#include "ui/recognition_wizard.h"
#include "ui/recognition_wizard_page3.h"
#include "ui/recognition_wizard_page4.h"
#include "ui/ribbon_bar.h"
#include "ui/section_test_dlg.h"
#include "ui/shell_document.h"
#include "ui/view3d_modes.h"

namespace {

namespace fs = std::filesystem;
using Wizard = ui::CFeatureRecognitionWizard;

class WizardPagesTest : public wizard_test::WizardWindowFixture {
 protected:
  // The program on a model of a bar 1000 x 60 x 80 with a sharp pocket 50 x 20, 10 deep, in its
  // top (turned by `tilt` degrees about the bar's axis); the wizard open on it.
  Wizard& OpenOnPocket(double tilt = 0) {
    app_ = Make(true);
    EXPECT_TRUE(app_->InitInstance({(prog_ / "Ldt" / "SASH.ldt").string()}));
    EXPECT_NE(view_, nullptr) << "no 3D view: not on an X display";
    cpdata->CadImportSettings.AutomaticPieceRotation = 0;
    TopoDS_Shape bar = BRepPrimAPI_MakeBox(gp_Pnt(0, -60, 0), gp_Pnt(1000, 0, 80)).Shape();
    bar = BRepAlgoAPI_Cut(bar, BRepPrimAPI_MakeBox(gp_Pnt(125, -40, 70), 50, 20, 11).Shape()).Shape();
    if (tilt != 0) {
      gp_Trsf turn;
      turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), tilt * M_PI / 180);
      bar = BRepBuilderAPI_Transform(bar, turn, true).Shape();
    }
    fs::create_directories(root_ / "models");
    const fs::path model = root_ / "models" / "pocket.stp";
    STEPControl_Writer writer;
    writer.Transfer(bar, STEPControl_AsIs);
    EXPECT_EQ(writer.Write(model.c_str()), IFSelect_RetDone);
    ui_->QueueFile(model.string());
    EXPECT_TRUE(Click(ui::ID_3D_PIECE_OPEN));
    EXPECT_EQ(Doc().BarCount(), 1);
    EXPECT_TRUE(Click(32895));
    Wizard* w = ui::OpenedRecognitionWizard();
    EXPECT_NE(w, nullptr);
    return *w;
  }
  // The edges of the solid at height z whose ends lie within the box x0..x1, y0..y1.
  static std::vector<TopoDS_Edge> EdgesAt(const TopoDS_Shape& solid, double z, double x0, double x1, double y0,
                                          double y1) {
    std::vector<TopoDS_Edge> found;
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(solid, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
      const TopoDS_Edge& e = TopoDS::Edge(edges(i));
      bool inside = true;
      for (const TopoDS_Vertex& v : {TopExp::FirstVertex(e), TopExp::LastVertex(e)}) {
        const gp_Pnt p = BRep_Tool::Pnt(v);
        inside = inside && std::fabs(p.Z() - z) < 1e-6 && p.X() > x0 && p.X() < x1 && p.Y() > y0 && p.Y() < y1;
      }
      if (inside) found.push_back(e);
    }
    return found;
  }
};

}  // namespace

TEST_F(WizardPagesTest, APocketPickedByItsRimBecomesAMachiningAtFinish) {
  Wizard& w = OpenOnPocket();
  const size_t undo = Doc().UndoDepth();
  Press(&w, "EdgeToShape");
  ASSERT_EQ(w.Page(), Wizard::kContourPage);
  Press(&w, "SelectEdge");
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_PICK);
  const std::vector<TopoDS_Edge> rim = EdgesAt(w.Run().solid, 80, 124, 176, -41, -19);
  ASSERT_EQ(rim.size(), 4u);
  // The rim's edges twice over: the chain grows at either end, a second pick is refused, and so
  // is an edge away from the chain.
  for (int round = 0; round < 2; ++round)
    for (const TopoDS_Edge& e : rim) PickShape(e, 6);
  PickShape(EdgesAt(w.Run().solid, 0, -1, 1001, -61, 1)[0], 6);
  auto* result = w.findChild<QPlainTextEdit*>("Result3");
  EXPECT_NE(result->toPlainText().indexOf(QString::fromStdString(GetMessageText("IDS_EDGE_ALREADY_EXISTING"))), -1);
  EXPECT_NE(result->toPlainText().indexOf(QString::fromStdString(GetMessageText("IDS_EDGES_NOT_CONNECTED"))), -1);
  EXPECT_EQ(w.ContourPage().Picks().Edges().size(), 4u);
  // Leaving the page while picking is refused with a message.
  const size_t boxes = ui_->Boxes().size();
  Press(&w, "Next");
  EXPECT_EQ(w.Page(), Wizard::kContourPage);
  ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
  EXPECT_EQ(ui_->Boxes().back().text, GetMessageText("IDS_PRESS_ESC_TO_ABORT_SELECTION"));
  // End: a blind pocket has its open side only, Invert stays disabled.
  Press(&w, "End");
  EXPECT_NE(Doc().m_nFunction, FUNCTION_PICK);
  auto* invert = w.findChild<QPushButton*>("Invert");
  EXPECT_TRUE(invert->isVisible());
  EXPECT_FALSE(invert->isEnabled());
  Press(&w, "Accept");
  ASSERT_EQ(w.Found().size(), 1u);
  EXPECT_TRUE(Doc().m_currentBar->cuts.empty()) << "nothing is in the piece before Finish";
  Press(&w, "Back");
  ASSERT_EQ(w.Page(), Wizard::kSearchPage);
  Press(&w, "Next");
  EXPECT_EQ(w.findChild<QTableWidget*>("Results")->rowCount(), 1);
  Press(&w, "Finish");
  const QBar& bar = *Doc().m_currentBar;
  ASSERT_EQ(bar.cuts.size(), 1u);
  EXPECT_EQ(bar.cuts[0]->Lav.name, "F02");
  EXPECT_NEAR(bar.cuts[0]->position.start.offset, 150, 0.01);
  EXPECT_NEAR(-bar.cuts[0]->depthRepeat.endV.offset, 10, 0.01);
  EXPECT_EQ(Doc().UndoDepth(), undo + 1);
  EXPECT_EQ(view3d::AppPickTargets().wizard, nullptr);
}

TEST_F(WizardPagesTest, EscapeDropsTheChainAndTheSelectionComesBack) {
  Wizard& w = OpenOnPocket();
  Press(&w, "EdgeToShape");
  Press(&w, "SelectShape");
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_PICK);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&w, &esc);
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_WIZ_RECOG);
  EXPECT_EQ(view3d::AppPickTargets().wizard, nullptr);
  EXPECT_EQ(ui::OpenedRecognitionWizard(), &w) << "Escape never closes the wizard";
  Press(&w, "Next");
  EXPECT_EQ(w.Page(), Wizard::kSearchPage);
  Press(&w, "Cancel");
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
}

TEST_F(WizardPagesTest, TheDeveloperPageTestsWriteTheirLogs) {
  Wizard& w = OpenOnPocket();
  // "TEST" opens the section test dialog over the wizard's run; the developer page is the last one.
  Press(&w, "Test");
  ui::CDialogTestDxfPos* dialog = ui::OpenedSectionTestDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(w.Page(), Wizard::kSearchPage);
  dialog->close();
  QApplication::processEvents();
  Press(&w, "Next");
  ASSERT_EQ(w.Page(), Wizard::kResultsPage);
  Press(&w, "Next");
  ASSERT_EQ(w.Page(), Wizard::kDeveloperPage);
  for (const char* box : {"LogFile", "MetricId", "MergeArcs", "MergeOthers"})
    EXPECT_TRUE(w.findChild<QCheckBox*>(box)->isChecked()) << box;
  EXPECT_EQ(w.findChild<QLineEdit*>("Sections")->text(), "7");
  EXPECT_EQ(w.findChild<QLabel*>("AlgorithmLabel")->text(), "DXF alg 1");
  auto* finish = w.findChild<QPushButton*>("Finish");
  EXPECT_TRUE(finish->isVisible());
  EXPECT_FALSE(finish->isEnabled());
  ui::CFeatRecogPage4& page = w.DeveloperPage();
  auto file = [&](const char* suffix) { return platform::ToHostPath(page.LogPath(suffix)); };
  // "ONLY LOG" writes its log with "log file" clear too; "POS_DXF" leaves its empty file.
  w.findChild<QCheckBox*>("LogFile")->setChecked(false);
  Press(&w, "TestOnlyLog");
  EXPECT_TRUE(fs::exists(file(".LOGLOG")));
  EXPECT_GT(fs::file_size(file(".LOGLOG")), 0u);
  Press(&w, "TestPosDxf");
  ASSERT_TRUE(fs::exists(file(".SPEC1")));
  EXPECT_EQ(fs::file_size(file(".SPEC1")), 0u);
  EXPECT_EQ(page.LogPath(".SPEC1").find("\\LOG_FILES\\LOG_DXF\\pocket.SPEC1") != std::string::npos, true)
      << page.LogPath(".SPEC1");
  // No algorithm chosen: only the builder is prepared, its log named "_0".
  w.findChild<QCheckBox*>("LogFile")->setChecked(true);
  w.findChild<QListWidget*>("Algorithms")->setCurrentRow(-1);
  Press(&w, "TestDxf");
  EXPECT_TRUE(fs::exists(file("_0.LOGDXF")));
  // Cancel keeps the path settings, mended where they are out of range.
  w.findChild<QLineEdit*>("Steps")->setText("0");
  w.findChild<QLineEdit*>("Offset")->setText("-2");
  Press(&w, "Cancel");
  EXPECT_EQ(platform::IniReadString(cpdata->RecognitionIniPath, "3D_RECOG", "STEPS", ""), "50");
  EXPECT_EQ(platform::IniReadString(cpdata->RecognitionIniPath, "3D_RECOG", "OFFS", ""), "1.50");
}

TEST_F(WizardPagesTest, TheToolTipPathBecomesAMachiningThatCancelKeeps) {
  Wizard& w = OpenOnPocket();
  Press(&w, "Next");
  Press(&w, "Next");
  ASSERT_EQ(w.Page(), Wizard::kDeveloperPage);
  const TopoDS_Shape& solid = w.Run().solid;
  // The bar's top face and the edge along its back.
  TopoDS_Shape top;
  for (TopExp_Explorer f(solid, TopAbs_FACE); f.More() && top.IsNull(); f.Next()) {
    TopTools_IndexedMapOfShape vertices;
    TopExp::MapShapes(f.Current(), TopAbs_VERTEX, vertices);
    bool flat = vertices.Extent() == 8;  // the top with the pocket's rim
    for (int i = 1; i <= vertices.Extent(); ++i) flat = flat && std::fabs(BRep_Tool::Pnt(TopoDS::Vertex(vertices(i))).Z() - 80) < 1e-6;
    if (flat) top = f.Current();
  }
  ASSERT_FALSE(top.IsNull());
  Press(&w, "SelSurfaces");
  PickShape(top, 4);
  Press(&w, "SelStartEdges");
  PickShape(EdgesAt(solid, 80, -1, 1001, -1, 1)[0], 6);
  Press(&w, "ComputePath");
  Press(&w, "FollowStart");
  EXPECT_TRUE(w.findChild<QPlainTextEdit*>("Status4")->toPlainText().contains("OK. F="));
  // Samples at 100, 300, ... 900: away from the pocket.
  w.findChild<QLineEdit*>("Steps")->setText("5");
  Press(&w, "GenerateMoves");
  EXPECT_EQ(w.findChild<QLabel*>("MoveCount")->text(), "5");
  EXPECT_EQ(w.findChild<QLabel*>("MinDepth")->text(), "60.000");
  EXPECT_TRUE(w.findChild<QPushButton*>("Finish")->isEnabled());
  const QBar& bar = *Doc().m_currentBar;
  ASSERT_EQ(bar.cuts.size(), 1u);
  ASSERT_TRUE(bar.cuts[0]->Lav.machPath);
  EXPECT_EQ(bar.cuts[0]->Lav.machPath->moves.size(), 5u);
  // The machining joined the piece at once: Cancel keeps it and the points it is measured from.
  const size_t objects = bar.objects.size();
  Press(&w, "Cancel");
  ASSERT_EQ(bar.cuts.size(), 1u);
  EXPECT_EQ(bar.objects.size(), objects);
  EXPECT_TRUE(Doc().CanUndo());
}

TEST_F(WizardPagesTest, AFacePickedForItsInnerContoursGivesThePocket) {
  Wizard& w = OpenOnPocket();
  // The top face of the bar, which holds the pocket's rim as an inner contour.
  TopoDS_Face top;
  for (int i = 1; i <= w.Run().faces.Extent(); ++i) {
    const TopoDS_Face& f = TopoDS::Face(w.Run().faces(i));
    int wires = 0;
    for (TopExp_Explorer ex(f, TopAbs_WIRE); ex.More(); ex.Next()) ++wires;
    if (wires == 2) top = f;
  }
  ASSERT_FALSE(top.IsNull());
  Press(&w, "FeatInSup");
  EXPECT_EQ(w.Mode(), Wizard::kPickInnerContours);
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_PICK);
  PickShape(top, 4);
  EXPECT_EQ(w.Mode(), Wizard::kIdle);
  ASSERT_EQ(w.Found().size(), 1u);
  EXPECT_NEAR(w.Found()[0]->position.start.offset, 150, 1e-3);
  auto* result = w.findChild<QPlainTextEdit*>("Result");
  EXPECT_TRUE(result->toPlainText().startsWith(QString::fromStdString(GetMessageText("IDS_FOUND_N_FEATURES")).replace("%d", "1")));
  Press(&w, "Cancel");
  EXPECT_TRUE(Doc().m_currentBar->cuts.empty());
}

TEST_F(WizardPagesTest, TheSearchesFollowAPieceThePositionTestMoved) {
  Wizard& w = OpenOnPocket(20);
  Press(&w, "Next");
  Press(&w, "Next");
  ASSERT_EQ(w.Page(), Wizard::kDeveloperPage);
  const TopoDS_Shape before = document::PieceSolid(Doc(), *Doc().m_currentBar);
  ASSERT_TRUE(w.Run().solid.IsSame(before));
  Press(&w, "TestPos");
  const TopoDS_Shape after = document::PieceSolid(Doc(), *Doc().m_currentBar);
  ASSERT_FALSE(after.IsNull());
  ASSERT_FALSE(after.IsSame(before)) << "the piece was moved";
  EXPECT_TRUE(w.Run().solid.IsSame(after)) << "the run works on the piece as it lies now";
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(after, TopAbs_FACE, faces);
  EXPECT_EQ(w.Run().faces.Extent(), faces.Extent());
  EXPECT_TRUE(w.Run().faces(1).IsSame(faces(1)));
  Press(&w, "Cancel");
}
