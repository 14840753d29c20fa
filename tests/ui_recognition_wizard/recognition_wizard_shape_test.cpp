// The recognition wizard's contour page from the real main window on an outline of no standard
// shape: accepted, it becomes a milled shape that the program's shape driver writes, in depth
// passes, kept by the piece at Finish.
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <QPlainTextEdit>

#include <cmath>
#include <filesystem>

#include "core/runtime_data.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "recognition/recognition_run.h"
#include "tests/ui_recognition_wizard/wizard_window_fixture.h"
#include "ui/model3d_commands.h"
#include "ui/recognition_wizard.h"
#include "ui/view3d_modes.h"

namespace {

namespace fs = std::filesystem;

class WizardShapeTest : public wizard_test::WizardWindowFixture {};

TEST_F(WizardShapeTest, AnLShapedPocketPickedByItsRimIsMilledAsAShape) {
  app_ = Make(true);
  ASSERT_TRUE(app_->InitInstance({(prog_ / "Ldt" / "SASH.ldt").string()}));
  ASSERT_NE(view_, nullptr) << "no 3D view: not on an X display";
  cpdata->CadImportSettings.AutomaticPieceRotation = 0;
  // Shapes go to a folder of the test; their macros to the program's special folder.
  for (const char* d : {"shp", "tmp"}) fs::create_directories(root_ / d);
  cpdata->WorkFolders.ShpFolder = (root_ / "shp").string() + "/";
  cpdata->WorkFolders.TmpFolder = (root_ / "tmp").string() + "/";
  ASSERT_FALSE(cpdata->WorkFolders.SpecialFolder.empty());
  fs::create_directories(platform::ToHostPath(cpdata->WorkFolders.SpecialFolder));
  // A bar 1000 x 60 x 80 with an L-shaped pocket 10 deep in its top.
  BRepBuilderAPI_MakePolygon outline;
  for (auto [x, y] : {std::pair{100.0, -50.0}, {160.0, -50.0}, {160.0, -30.0}, {130.0, -30.0}, {130.0, -10.0},
                      {100.0, -10.0}})
    outline.Add(gp_Pnt(x, y, 81));
  outline.Close();
  const TopoDS_Shape pocket =
      BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(outline.Wire(), Standard_True).Face(), gp_Vec(0, 0, -11)).Shape();
  const TopoDS_Shape bar =
      BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(gp_Pnt(0, -60, 0), gp_Pnt(1000, 0, 80)).Shape(), pocket).Shape();
  const fs::path model = root_ / "lpocket.stp";
  STEPControl_Writer writer;
  writer.Transfer(bar, STEPControl_AsIs);
  ASSERT_EQ(writer.Write(model.c_str()), IFSelect_RetDone);
  ui_->QueueFile(model.string());
  ASSERT_TRUE(Click(ui::ID_3D_PIECE_OPEN));
  ASSERT_TRUE(Click(32895));
  ui::CFeatureRecognitionWizard* w = ui::OpenedRecognitionWizard();
  ASSERT_NE(w, nullptr);
  Press(w, "EdgeToShape");
  Press(w, "SelectEdge");
  // The rim: the solid's edges at the top inside the outline's box.
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(w->Run().solid, TopAbs_EDGE, edges);
  int picked = 0;
  for (int i = 1; i <= edges.Extent(); ++i) {
    const TopoDS_Edge& e = TopoDS::Edge(edges(i));
    const gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(e)), b = BRep_Tool::Pnt(TopExp::LastVertex(e));
    const bool rim = std::fabs(a.Z() - 80) < 1e-6 && std::fabs(b.Z() - 80) < 1e-6 && a.X() > 99 && b.X() > 99 &&
                     a.X() < 161 && b.X() < 161 && a.Y() > -51 && b.Y() > -51 && a.Y() < -9 && b.Y() < -9;
    if (!rim) continue;
    view3d::AppPickTargets().picked = e;
    view3d::AppPickTargets().wizard->OnViewPick(6, 0);
    ++picked;
  }
  ASSERT_EQ(picked, 6);
  Press(w, "End");
  Press(w, "Accept");
  // Two passes of the shape, 10 deep in all, grouped.
  std::string log;
  for (const std::string& line : w->Run().Log()) log += line + "\n";
  ASSERT_EQ(w->Found().size(), 2u) << w->findChild<QPlainTextEdit*>("Result3")->toPlainText().toStdString() << log;
  Press(w, "Back");
  Press(w, "Next");
  Press(w, "Finish");
  const QBar& piece = *Doc().m_currentBar;
  ASSERT_EQ(piece.cuts.size(), 2u);
  // The shape's file and its macro, with their copies in the temporary folder.
  const std::string name = piece.cuts[0]->Lav.name;
  ASSERT_FALSE(name.empty());
  EXPECT_TRUE(fs::exists(root_ / "shp" / (name + ".shp"))) << name;
  EXPECT_TRUE(fs::exists(root_ / "tmp" / (name + ".shp"))) << name;
  EXPECT_TRUE(fs::exists(root_ / "tmp" / (platform::ToLower(name) + ".lav"))) << name;
  EXPECT_NEAR(-piece.cuts[1]->depthRepeat.endV.offset, 10, 0.01);
  EXPECT_NE(piece.cuts[0]->groupLink, 0);
  EXPECT_EQ(piece.cuts[0]->groupLink, piece.cuts[1]->groupLink);
}

}  // namespace
