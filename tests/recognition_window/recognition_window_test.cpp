// Recognition reached from the program's ribbon: a model of a bar with a pocket and a slot,
// opened as the piece, gets both machinings.
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <STEPControl_Writer.hxx>
#include <gp_Ax2.hxx>
#include <QApplication>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "tests/app/window_fixture.h"
#include "ui/model3d_commands.h"
#include "ui/shell_document.h"

namespace {

namespace fs = std::filesystem;

class RecognitionWindowTest : public app_test::WindowFixture {
 protected:
  // The program on the sample piece, then the model of WriteModel opened from the ribbon.
  void OpenModel();
};

// A bar 1000 x 60 x 80 with a pocket 50 x 20 and a slot 40 x 10 milled into its top.
std::string WriteModel(const fs::path& folder) {
  TopoDS_Shape bar = BRepPrimAPI_MakeBox(gp_Pnt(0, -60, 0), gp_Pnt(1000, 0, 80)).Shape();
  bar = BRepAlgoAPI_Cut(bar, BRepPrimAPI_MakeBox(gp_Pnt(125, -40, 70), 50, 20, 11).Shape()).Shape();
  TopoDS_Shape slot = BRepPrimAPI_MakeBox(gp_Pnt(615, -35, 72), 30, 10, 9).Shape();
  for (double x : {615.0, 645.0})
    slot = BRepAlgoAPI_Fuse(slot, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, -30, 72), gp_Dir(0, 0, 1)), 5, 9).Shape()).Shape();
  bar = BRepAlgoAPI_Cut(bar, slot).Shape();
  const fs::path path = folder / "pocket_slot.stp";
  STEPControl_Writer writer;
  writer.Transfer(bar, STEPControl_AsIs);
  EXPECT_EQ(writer.Write(path.c_str()), IFSelect_RetDone);
  return path.string();
}

void RecognitionWindowTest::OpenModel() {
  ASSERT_NO_FATAL_FAILURE(Start());
  fs::create_directories(root_ / "models");
  OpenPiece(WriteModel(root_ / "models"));
}

TEST_F(RecognitionWindowTest, AnImportedBarGetsItsPocketAndSlot) {
  OpenModel();
  if (HasFatalFailure()) return;
  CCAMDoc& doc = *app_->Document()->Doc();
  ASSERT_EQ(doc.BarCount(), 1);
  // The classic pipeline's recognisers (the scan pipeline runs only with the automatic rotation).
  cpdata->CadImportSettings.AutomaticPieceRotation = 0;
  ASSERT_TRUE(Click(32896));
  int pockets = 0, slotCuts = 0;
  for (const QCut* c : doc.m_currentBar->cuts) {
    if (!c->Lav.params) continue;
    const auto& p = *c->Lav.params;
    if (c->Lav.name == "F02") {
      ++pockets;
      EXPECT_NEAR(p[1].value, 50, 0.01);
      EXPECT_NEAR(p[2].value, 20, 0.01);
      EXPECT_NEAR(-c->depthRepeat.endV.offset, 10, 0.01);
    } else if (c->Lav.name == "F03") {
      ++slotCuts;
      EXPECT_NEAR(p[1].value, 40, 0.01);
      EXPECT_NEAR(p[2].value, 10, 0.01);
      EXPECT_NEAR(-c->depthRepeat.endV.offset, 8, 0.01);
    }
  }
  EXPECT_EQ(pockets, 1);
  EXPECT_EQ(slotCuts, 1);
  // One undo step takes both back.
  ASSERT_TRUE(doc.CanUndo());
  doc.Undo(true);
  EXPECT_TRUE(doc.m_currentBar->cuts.empty());
}

// An outline of no standard shape is milled from the ribbon's recognition: the program's shape
// driver writes the shape and its macro, and the pocket becomes its depth passes in one group.
TEST_F(RecognitionWindowTest, AnOutlineOfNoStandardShapeIsMilledAsAShape) {
  ASSERT_NO_FATAL_FAILURE(Start());
  std::error_code ec;
  for (const std::string* folder : {&cpdata->WorkFolders.ShpFolder, &cpdata->WorkFolders.SpecialFolder})
    fs::create_directories(platform::ToHostPath(*folder), ec);
  // An L-shaped pocket 10 deep in the top of a bar 1000 x 60 x 80: two boxes side by side.
  const TopoDS_Shape pocket = BRepAlgoAPI_Fuse(BRepPrimAPI_MakeBox(gp_Pnt(100, -50, 70), gp_Pnt(160, -30, 81)).Shape(),
                                               BRepPrimAPI_MakeBox(gp_Pnt(100, -30, 70), gp_Pnt(130, -10, 81)).Shape())
                                  .Shape();
  const TopoDS_Shape bar =
      BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(gp_Pnt(0, -60, 0), gp_Pnt(1000, 0, 80)).Shape(), pocket).Shape();
  fs::create_directories(root_ / "models");
  const fs::path model = root_ / "models" / "l_pocket.stp";
  STEPControl_Writer writer;
  writer.Transfer(bar, STEPControl_AsIs);
  ASSERT_EQ(writer.Write(model.c_str()), IFSelect_RetDone);
  ASSERT_NO_FATAL_FAILURE(OpenPiece(model.string()));
  CCAMDoc& doc = *app_->Document()->Doc();
  cpdata->CadImportSettings.AutomaticPieceRotation = 0;
  ASSERT_TRUE(Click(32896));
  const std::vector<QCut*>& passes = doc.m_currentBar->cuts;
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_NE(passes[0]->groupLink, 0);
  EXPECT_EQ(passes[0]->groupLink, passes[1]->groupLink);
  EXPECT_EQ(passes[0]->Lav.name, passes[1]->Lav.name);
  EXPECT_NEAR(-passes[1]->depthRepeat.endV.offset, 10, 0.01);
  // One shape file, and its macro beside the other special macros.
  std::vector<std::string> shapes;
  for (const auto& e : fs::directory_iterator(platform::ToHostPath(cpdata->WorkFolders.ShpFolder), ec))
    if (e.path().extension() == ".shp") shapes.push_back(e.path().stem().string());
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_TRUE(fs::exists(platform::ToHostPath(platform::AppendBackslash(cpdata->WorkFolders.SpecialFolder) +
                                              platform::ToLower(shapes[0]) + ".lav")));
}

// A warning about the machine (here: no cut module for the end-cut angles) comes with the first
// recognition of the document only; the next recognition of it does not repeat it.
TEST_F(RecognitionWindowTest, AMachineWarningComesOncePerDocument) {
  OpenModel();
  if (HasFatalFailure()) return;
  cpdata->CadImportSettings.AutomaticPieceRotation = 0;
  cpdata->CadImportSettings.AutoRecogCompleteCutModuleCuts = 1;
  cpdata->MachineDescription.CutModuleCutMode = 0;
  const std::string warning = GetMessageText("IDS_CUT_MODULE_NOT_AVAILABLE");
  auto told = [&] {
    size_t n = 0;
    for (const auto& b : ui_->Boxes()) n += b.text.find(warning) != std::string::npos;
    return n;
  };
  ASSERT_TRUE(Click(32896));
  EXPECT_EQ(told(), 1u);
  ASSERT_TRUE(Click(32896));
  EXPECT_EQ(told(), 1u);
  EXPECT_FALSE(app_->Document()->Doc()->m_currentBar->cuts.empty());
}

}  // namespace
