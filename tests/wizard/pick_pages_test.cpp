// The wizard pages that make their machining from picks on the piece or from a few values: the
// three-point blade cut, the special rectangle, the vertical end machining and the cylindrical
// facing. Their machining enters the piece only at Finish, as one undo step; Cancel leaves the
// piece as it was.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Surface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

#include <array>
#include <cmath>
#include <filesystem>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "ldt/ldt_writer.h"
#include "model/cmachpath.h"
#include "model/model_env.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "platform/ui_service.h"
#include "profiles/qprofile.h"
#include "platform/numbers.h"
#include "tests/document/doc_fixture.h"
#include "wizard/cut_wizard.h"

namespace {

using doc_test::DocTest;
using doc_test::ReadAll;
namespace fs = std::filesystem;
using wizard::CutWizard;
using wizard::SpecialRectanglePage;

// A planar face through `at` with normal `n`, its parameters running along `u` over [u0, u1]
// and along n x u over [v0, v1].
TopoDS_Face Face(gp_Pnt at, gp_Dir n, gp_Dir u, double u0, double u1, double v0, double v1) {
  return BRepBuilderAPI_MakeFace(gp_Pln(gp_Ax3(at, n, u)), u0, u1, v0, v1).Face();
}

// A channel along the piece (the view's frame: x along, y across, z up) from x 100 to 140, 20
// wide, 15 deep: the walls at y -10 and 10 facing each other, the bottom at z 0.
struct AlongChannel {
  TopoDS_Face near = Face({120, -10, 0}, {0, 1, 0}, {1, 0, 0}, -20, 20, -15, 0);
  TopoDS_Face bottom = Face({120, 0, 0}, {0, 0, 1}, {1, 0, 0}, -20, 20, -10, 10);
  TopoDS_Face far = Face({120, 10, 0}, {0, -1, 0}, {1, 0, 0}, -20, 20, 0, 15);
};
// A channel across the piece, open on its side: the walls at x 100 and 120, 10 deep, 30 long
// (y -15 to 15).
struct AcrossChannel {
  TopoDS_Face near = Face({100, 0, 0}, {1, 0, 0}, {0, 1, 0}, -15, 15, 0, 10);
  TopoDS_Face bottom = Face({110, 0, 0}, {0, 0, 1}, {1, 0, 0}, -10, 10, -15, 15);
  TopoDS_Face far = Face({120, 0, 0}, {-1, 0, 0}, {0, 1, 0}, -15, 15, -10, 0);
};


class PickPages : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    fs::copy_file(ldt_test::SamplesDir() + "/lav/SLOT.LAV", doc_->settings.workFolder + "F03.LAV");
    fs::copy_file(ldt_test::SamplesDir() + "/lav/HOLE.LAV", doc_->settings.workFolder + "F01.LAV");
    fs::copy_file(ldt_test::SamplesDir() + "/lav/POCKET.LAV", doc_->settings.workFolder + "F02.LAV");
    ModelEnv::Get().workFolder = doc_->settings.workFolder;
    Open("JAMB");
  }
  void TearDown() override {
    if (cpdata) cpdata->Units = 0;
    DocTest::TearDown();
  }
  std::string Saved(const char* name) {
    const std::string path = Scratch(name);
    EXPECT_EQ(ldt::SaveLDTFile(doc_->m_currentBar, path), 1);
    return ReadAll(path);
  }
  // The wizard of `kind` past its tool page.
  std::unique_ptr<CutWizard> Reach(int kind, const char* page) {
    auto w = CutWizard::NewLav(*doc_, kind, nullptr, -1);
    if (!w) {
      ADD_FAILURE() << "not opened";
      return w;
    }
    EXPECT_EQ(w->Active().ClassName(), std::string("QPpDrillDef"));
    if (w->drill.rows.empty()) w->drill.noTool = true;
    else w->drill.selected = {0};
    EXPECT_TRUE(w->Next());
    EXPECT_EQ(w->Active().ClassName(), std::string(page));
    return w;
  }
  // The special rectangle's page, its pocket's tool of diameter `tool`.
  std::unique_ptr<CutWizard> ReachRectangle(double tool) {
    auto w = Reach(CutWizard::kSpecialRectangle, "QPpRettSpeciale");
    if (w) w->Cut().tools[0].diameter = tool;
    return w;
  }
  static double RectVar(const QCut& cut, int i) { return (*cut.Lav.params)[i].value; }
  static void PickAll(SpecialRectanglePage& page, int mode, const TopoDS_Face& a, const TopoDS_Face& b,
                      const TopoDS_Face& c) {
    page.StartPicking(mode);
    page.PickFace(a);
    page.PickFace(b);
    page.PickFace(c);
  }
  bool Told(const char* key) const { return Shown(GetMessageText(key)); }
  static double Param(const QCut& c, const char* name) {
    LavParam* p = const_cast<QCut&>(c).FindParam(name);
    return p ? p->value : -1e9;
  }
};

// ---- the three-point blade cut -------------------------------------------------------------------

// The line along the piece at height 10 (the view's frame: x along, y across, z up).
const gp_Pnt kP1(100, 0, 10), kP2(150, 0, 10);

TEST_F(PickPages, ThePicksOfTheThreePointBladeBuildTheCutOrAskAgain) {
  struct Row {
    const char* name;
    gp_Pnt second, third;
    int count;              // after the picks
    bool built;
    double w, h;            // of the built cut
    const char* told;       // the message box, if any
    const char* prompted;   // the prompt's last line, if any
  };
  const Row rows[] = {
      {"the same vertex twice", kP1, kP1, 1, false, 0, 0, nullptr, "IDS_NOT_VALID_PNT"},
      {"a third point on the line", kP2, gp_Pnt(180, 0, 10), 2, false, 0, 0, "IDS_PUNTO3_ALLINEATO", nullptr},
      {"a third point repeating the second", kP2, kP2, 2, false, 0, 0, "IDS_PUNTO3_GIA_SELEZIONATO", nullptr},
      {"a third point square to P2", kP2, gp_Pnt(150, 0, 30), 3, true, 50, 20, nullptr, nullptr},
      {"a third point beyond P2 lengthens the line", kP2, gp_Pnt(160, 0, 30), 3, true, 60, 20, nullptr, nullptr},
      {"a third point behind P2 comes back square", kP2, gp_Pnt(140, 0, 30), 3, true, 50, 20, nullptr, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const size_t boxes = ui_->Boxes().size();
    auto w = Reach(CutWizard::kThreePointBlade, "QPpLama3Punti");
    ASSERT_NE(w, nullptr);
    auto& page = w->threePoint;
    EXPECT_EQ(doc_->m_nFunction, FUNCTION_PICK);
    EXPECT_EQ(doc_->m_nSelectionFilter, 16) << "the page waits for vertices";
    page.Pick(kP1);
    page.Pick(r.second);
    page.Pick(r.third);
    EXPECT_EQ(page.count, r.count);
    EXPECT_EQ(page.pointsDone, r.built);
    if (r.told) EXPECT_TRUE(Told(r.told));
    else EXPECT_EQ(ui_->Boxes().size(), boxes);
    if (r.prompted) EXPECT_NE(page.prompt.find(GetMessageText(r.prompted)), std::string::npos);
    if (r.built) {
      EXPECT_NEAR(Param(w->Cut(), "W"), r.w, 1e-9);
      EXPECT_NEAR(Param(w->Cut(), "H"), r.h, 1e-9);
      EXPECT_EQ(doc_->m_nFunction, FUNCTION_LAV_NO_INPUT);
      // A vertical plane along the piece: the blade stands square, turned by nothing.
      EXPECT_EQ(w->Cut().alpha, 0);
      EXPECT_EQ(w->Cut().beta, 0);
      EXPECT_EQ(Param(w->Cut(), "ALPHALAV"), 0);
      EXPECT_EQ(doc_->m_nSelectionFilter, 0);
    }
    w->Cancel();
  }
}

TEST_F(PickPages, TheThreePointBladeResizesBeforeItGoesOnAndFinishesAsOneUndoStep) {
  const std::string before = Saved("before.ldt");
  const size_t cuts = doc_->m_currentBar->cuts.size(), objects = doc_->m_currentBar->objects.size();
  const size_t undo = doc_->UndoDepth();
  auto w = Reach(CutWizard::kThreePointBlade, "QPpLama3Punti");
  ASSERT_NE(w, nullptr);
  auto& page = w->threePoint;
  EXPECT_EQ(page.Next(), wizard::Leave::Stay) << "no picks yet";
  page.Pick(kP1);
  page.Pick(kP2);
  page.Pick(gp_Pnt(150, 0, 30));
  ASSERT_TRUE(page.pointsDone);
  // Enter in the first resize field: 10 more before P1, the reference 5 towards P1.
  page.left = "10";
  page.Resize();
  EXPECT_NEAR(Param(w->Cut(), "W"), 60, 1e-9);
  const auto* reference = static_cast<const QPoint3d*>(w->Cut().offsetW.reference);
  ASSERT_NE(reference, nullptr);
  EXPECT_NEAR(reference->x, 120, 1e-9);
  EXPECT_NEAR(reference->y, 10, 1e-9);
  // A value typed and not applied: Next applies it and stays, the second Next goes on.
  page.top = "5";
  page.ResizeEdited();
  EXPECT_EQ(page.Next(), wizard::Leave::Stay);
  EXPECT_NEAR(Param(w->Cut(), "H"), 25, 1e-9);
  EXPECT_EQ(page.Next(), wizard::Leave::Go);
  EXPECT_EQ(doc_->m_currentBar->cuts.size(), cuts) << "nothing in the piece before Finish";
  EXPECT_EQ(doc_->m_currentBar->objects.size(), objects);
  ASSERT_TRUE(w->Finish());
  ASSERT_EQ(doc_->m_currentBar->cuts.size(), cuts + 1);
  EXPECT_EQ(doc_->m_currentBar->objects.size(), objects + 1) << "the reference the cut uses, alone";
  EXPECT_EQ(doc_->UndoDepth(), undo + 1);
  const QCut& cut = *doc_->m_currentBar->cuts.back();
  EXPECT_TRUE(cut.IsBlade());
  EXPECT_EQ(cut.offsetW.reference, doc_->m_currentBar->objects.back());
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
  doc_->Undo(false);
  EXPECT_TRUE(Saved("undone.ldt") == before);
}

TEST_F(PickPages, TheThreePointBladeRefusesAPlaneTheMachineCannotTake) {
  const std::string before = Saved("before.ldt");
  doc_->settings.machineType = 1;
  auto w = Reach(CutWizard::kThreePointBlade, "QPpLama3Punti");
  ASSERT_NE(w, nullptr);
  auto& page = w->threePoint;
  // A level plane needs the head at 90 degrees: refused, the picking starts again.
  page.Pick(kP1);
  page.Pick(kP2);
  page.Pick(gp_Pnt(150, 20, 10));
  EXPECT_TRUE(Told("IDS_LUNESTA_BLADE_ANGLE_NOT_ENABLED"));
  EXPECT_EQ(page.count, 0);
  EXPECT_FALSE(page.pointsDone);
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_PICK);
  EXPECT_EQ(page.Next(), wizard::Leave::Stay);
  w->Cancel();
  EXPECT_TRUE(Saved("after.ldt") == before);
}

TEST(HeadAngles, OfTheNormalOfAPlane) {
  struct Row {
    gp_Vec normal;  // the bar's frame: x along, y up, z across
    double first, second;
  };
  for (const Row& r : {Row{gp_Vec(0, 1, 0), 90, 0}, Row{gp_Vec(0, 0, 1), 0, 0}, Row{gp_Vec(0, 0, -1), 180, 0},
                       Row{gp_Vec(1, 0, 0), 90, 90}, Row{gp_Vec(0, 0.6, 0.8), 90 - 53.13010235415598, 0}}) {
    double a = 0, b = 0;
    wizard::HeadAnglesFromNormal(r.normal, a, b);
    EXPECT_NEAR(a, r.first, 1e-9) << r.normal.X() << " " << r.normal.Y() << " " << r.normal.Z();
    EXPECT_NEAR(b, r.second, 1e-9);
  }
}

// ---- the vertical end machining ------------------------------------------------------------------

TEST_F(PickPages, AVerticalEndStartsAtTheRearWithItsDefaultsInEitherUnit) {
  struct Row {
    int units;
    const char *height, *offset;
  };
  for (const Row& r : {Row{0, "30.00 mm", "20.00 mm"}, Row{1, "1.0000 in", "0.5000 in"}}) {
    cpdata->Units = r.units;
    auto w = Reach(CutWizard::kVerticalEnd, "QPpIntestVert");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->verticalEnd.rear);
    EXPECT_EQ(doc_->m_currentBar->defaultSide, 2);
    EXPECT_EQ(w->verticalEnd.height, r.height);
    EXPECT_EQ(w->verticalEnd.offset, r.offset);
    EXPECT_FALSE(w->verticalEnd.createEnabled);
    w->Cancel();
  }
  // A machining that holds no tool at all is told so when the page comes back.
  auto w = Reach(CutWizard::kVerticalEnd, "QPpIntestVert");
  ASSERT_NE(w, nullptr);
  const size_t boxes = ui_->Boxes().size();
  w->Cut().toolCount = -1;
  w->verticalEnd.Load();
  ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
  EXPECT_EQ(ui_->Boxes().back().text, GetMessageText("IDS_NO_BLADE_TOOL_AVAILABLE"));
  w->Cut().toolCount = 0;
  w->Cancel();
}

TEST_F(PickPages, AVerticalEndWithItsSlotsEntersThePieceAtFinishAsOneUndoStep) {
  const std::string before = Saved("before.ldt");
  QBar& bar = *doc_->m_currentBar;
  const size_t cuts = bar.cuts.size(), undo = doc_->UndoDepth();
  const double d = doc_->m_tools[0]->diameters[0];
  doc_->m_tools[0]->kind = 0;
  auto w = Reach(CutWizard::kVerticalEnd, "QPpIntestVert");
  ASSERT_NE(w, nullptr);
  auto& page = w->verticalEnd;
  ASSERT_EQ(page.mills.size(), 1u);
  page.ChooseFront();
  EXPECT_EQ(doc_->m_head.angle2, 90);
  // Next builds the end machining and stays.
  EXPECT_FALSE(w->Next());
  EXPECT_EQ(w->Active().ClassName(), std::string("QPpIntestVert"));
  EXPECT_FALSE(page.nextEnabled);
  EXPECT_TRUE(page.finishEnabled);
  EXPECT_TRUE(page.createEnabled);
  EXPECT_EQ(Param(w->Cut(), "HBOUND"), 30);
  EXPECT_EQ(w->Cut().cutFlags & (CUT_CUTOFF | CUT_X_FROM_TEXT), static_cast<uint32_t>(CUT_CUTOFF | CUT_X_FROM_TEXT));
  // The head square at 90: both slots at half (offset - D/2) before the end, offset + D/2 long.
  page.CreateSlots();
  ASSERT_EQ(page.Slots().size(), 2u);
  for (const auto& slot : page.Slots()) {
    EXPECT_NEAR(slot->position.start.offset, -0.5 * (20 - d / 2), 1e-9);
    EXPECT_NEAR((*slot->Lav.params)[1].value, 20 + d / 2, 1e-9);
    EXPECT_EQ((*slot->Lav.params)[2].value, d);
    EXPECT_EQ(slot->tools[0].name, doc_->m_tools[0]->name);
  }
  EXPECT_EQ(page.Slots()[1]->offsetW.offset, bar.W());
  EXPECT_FALSE(page.createEnabled);
  page.ResetSlots();
  EXPECT_TRUE(page.Slots().empty());
  EXPECT_TRUE(page.createEnabled);
  EXPECT_FALSE(page.resetEnabled);
  page.CreateSlots();
  EXPECT_EQ(bar.cuts.size(), cuts) << "nothing in the piece before Finish";
  ASSERT_TRUE(w->Finish());
  ASSERT_EQ(bar.cuts.size(), cuts + 3);
  EXPECT_EQ(doc_->UndoDepth(), undo + 1);
  EXPECT_TRUE(bar.cuts.back()->IsBlade());
  EXPECT_FALSE(bar.cuts[cuts]->IsBlade()) << "the slots first";
  doc_->Undo(false);
  EXPECT_TRUE(Saved("undone.ldt") == before);
}

TEST_F(PickPages, ReversingTheVerticalEndTwiceRestoresItAndCancelLeavesThePiece) {
  const std::string before = Saved("before.ldt");
  doc_->m_tools[0]->kind = 0;
  auto w = Reach(CutWizard::kVerticalEnd, "QPpIntestVert");
  ASSERT_NE(w, nullptr);
  auto& page = w->verticalEnd;
  const double head = doc_->m_head.angle1, alpha = Param(w->Cut(), "ALPHALAV");
  page.ReverseBlade();
  EXPECT_EQ(doc_->m_head.angle1, 180 - head);
  EXPECT_TRUE(w->Cut().cutFlags & CUT_X_MINUS_TOOL);
  page.ReverseBlade();
  EXPECT_EQ(doc_->m_head.angle1, head);
  EXPECT_EQ(Param(w->Cut(), "ALPHALAV"), alpha);
  EXPECT_FALSE(w->Cut().cutFlags & CUT_X_MINUS_TOOL);
  w->Next();
  page.CreateSlots();
  w->Cancel();
  EXPECT_TRUE(Saved("after.ldt") == before);
}

// ---- the cylindrical facing ------------------------------------------------------------------------

TEST_F(PickPages, TheCylindricalFacingWritesOnePassPerShareOfTheTool) {
  doc_->m_tools[0]->diameters[0] = 10;
  struct Row {
    const char *start, *end, *width;
    int overlap;
    int passes, movesPerPass;
    double step;
  };
  const Row rows[] = {
      {"-90", "0", "25", 5, 5, 91, 5},       // 50%: two shares of the tool
      {"-90", "0", "25", 3, 2, 91, 12.5},    // 30%: one share
      {"-90", "0", "10", 5, 1, 91, 0},       // as wide as the tool: one pass
      {"10", "-10", "25", 5, 5, 0, 5},       // a start past the end: no move
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.start) + " " + r.width);
    auto w = Reach(CutWizard::kCylindricalFacing, "QPp3DMachPath");
    ASSERT_NE(w, nullptr);
    auto& page = w->facing;
    EXPECT_EQ(page.width, "10") << "the tool's diameter";
    page.start = r.start;
    page.end = r.end;
    page.width = r.width;
    page.overlap = r.overlap;
    EXPECT_FALSE(w->Finish()) << "no path yet";
    EXPECT_FALSE(w->Next()) << "Next writes the path and stays";
    EXPECT_TRUE(page.finishEnabled);
    const auto& moves = w->Cut().Lav.machPath->moves;
    ASSERT_EQ(moves.size(), static_cast<size_t>(r.passes * r.movesPerPass));
    if (r.movesPerPass) {
      EXPECT_EQ(moves.front().end[2], -90);
      EXPECT_EQ(moves[r.movesPerPass - 1].end[2], 0);
      if (r.passes > 1) {
        EXPECT_EQ(moves[r.movesPerPass].end[0], r.step);
        EXPECT_EQ(moves[r.movesPerPass].end[2], 0) << "the second pass runs back";
      }
    }
    w->Cancel();
  }
}

TEST_F(PickPages, TheCylindricalFacingRefusesItsBadValuesAndFinishesAsOneUndoStep) {
  const size_t cuts = doc_->m_currentBar->cuts.size(), undo = doc_->UndoDepth();
  auto w = Reach(CutWizard::kCylindricalFacing, "QPp3DMachPath");
  ASSERT_NE(w, nullptr);
  auto& page = w->facing;
  struct Row {
    const char *radius, *start, *end, *width, *key;
  };
  for (const Row& r : {Row{"0", "-90", "0", "10", "IDS_INSERT_VALID_RADIUS"},
                       Row{"30", "5", "5", "10", "IDS_INSERT_VALID_ANG_RANGE"},
                       Row{"30", "-90", "0", "-1", "IDS_INSERT_VALID_WIDTH"}}) {
    page.radius = r.radius, page.start = r.start, page.end = r.end, page.width = r.width;
    EXPECT_FALSE(w->Next());
    EXPECT_TRUE(Told(r.key));
    EXPECT_FALSE(page.finishEnabled);
  }
  // A tool without diameter is refused, not divided by.
  page.radius = "30", page.start = "-90", page.end = "0", page.width = "10", page.axis = 1;
  const double d = w->Cut().tools[0].diameter;
  w->Cut().tools[0].diameter = 0;
  EXPECT_FALSE(w->Next());
  EXPECT_TRUE(Told("ERR_TOOL_DIAM_ZERO"));
  EXPECT_FALSE(page.finishEnabled);
  w->Cut().tools[0].diameter = d;
  EXPECT_FALSE(w->Next());
  const MachPathMove& first = w->Cut().Lav.machPath->moves.front();
  EXPECT_NEAR(first.end[1], 0, 1e-9);
  EXPECT_NEAR(first.end[2], -30, 1e-9);
  ASSERT_TRUE(w->Finish());
  ASSERT_EQ(doc_->m_currentBar->cuts.size(), cuts + 1);
  EXPECT_EQ(doc_->UndoDepth(), undo + 1);
  EXPECT_EQ(doc_->m_currentBar->cuts.back()->Lav.kind, -1);
  EXPECT_EQ(doc_->m_currentBar->cuts.back()->Lav.machPath->moves.size(), 91u);
}

// ---- the picks of the offsets page ------------------------------------------------------------------

TEST_F(PickPages, APointPickedOnTheOffsetsPageAnchorsTheCheckedOffsets) {
  struct Row {
    const char* name;
    double x;
    bool applyW;
    bool fromPoint;      // the X start measured from the point (else from an end of the piece)
    double numerator;    // of the X start
  };
  const double length = doc_->m_currentBar->L();
  for (const Row& r : {Row{"inside the piece", 200, true, true, 0}, Row{"W left alone", 200, false, true, 0},
                       Row{"at the start", 0, true, false, 0}, Row{"at the end", length, true, false, 1}}) {
    SCOPED_TRACE(r.name);
    const std::string before = Saved("before.ldt");
    const size_t objects = doc_->m_currentBar->objects.size();
    auto w = CutWizard::NewLav(*doc_, 1, nullptr, -1);
    ASSERT_NE(w, nullptr);
    while (&w->Active() != &w->offsets) {
      if (&w->Active() == &w->drill) w->drill.selected = {0};
      ASSERT_TRUE(w->Next()) << w->Active().ClassName();
    }
    const CyberSpace* wBefore = w->Cut().offsetW.reference;
    w->offsets.applyW = r.applyW;
    w->offsets.PickPoint(r.x, 5, 30, false);
    const QCut& cut = w->Cut();
    const auto* point = static_cast<const QPoint3d*>(cut.offsetH.reference);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->y, 30);
    EXPECT_EQ(point->z, -5);
    EXPECT_EQ(cut.offsetH.offset, 0);
    EXPECT_EQ(cut.offsetW.reference, r.applyW ? point : wBefore);
    EXPECT_EQ(cut.position.start.reference, r.fromPoint ? point : nullptr);
    EXPECT_EQ(cut.position.start.numerator, r.numerator);
    EXPECT_EQ(doc_->m_currentBar->objects.size(), objects) << "the point waits for Finish";
    // The pick is shown once before Next goes on.
    EXPECT_FALSE(w->Next());
    EXPECT_TRUE(w->Next());
    EXPECT_EQ(w->Cut().offsetH.reference, point) << "the texts applied keep the reference";
    w->Cancel();
    EXPECT_TRUE(Saved("after.ldt") == before);
  }
}

// The offsets page's other picks: a profile reference point under a vertex (partners win where
// both lie), another machining's position copied once the user agrees, and the guides.
TEST_F(PickPages, TheOffsetsPageTakesProfilePointsOtherMachiningsAndGuides) {
  QBar& bar = *doc_->m_currentBar;
  ASSERT_NE(bar.profile, nullptr);
  ASSERT_FALSE(bar.cuts.empty());
  // Guides along and across the bar, the one across at X 150.
  QRLine along(&bar), across(&bar);
  along.kind = 1, across.kind = 2;
  across.position.mode = 0;
  across.position.start.SetDirection(1, 0, 0);
  across.position.start.offset = 150;
  auto w = CutWizard::NewLav(*doc_, 1, nullptr, -1);
  ASSERT_NE(w, nullptr);
  while (&w->Active() != &w->offsets) {
    if (&w->Active() == &w->drill) w->drill.selected = {0};
    ASSERT_TRUE(w->Next()) << w->Active().ClassName();
  }
  wizard::OffsetsPage& page = w->offsets;
  QCut& cut = w->Cut();
  // Profile points 1 and 2 (partners) nearly at one place, 3 and 4 likewise, as (W, H).
  auto* profile = dynamic_cast<profiles::QProfile*>(bar.profile);
  ASSERT_NE(profile, nullptr);
  QPoint3d p1(&bar, 0, 10, 20), p2(&bar, 0, 10.05, 20), p3(&bar, 0, 40, 5), p4(&bar, 0, 40.05, 5);
  QPoint3d* saved[5];
  QPoint3d* fixture[5] = {nullptr, &p1, &p2, &p3, &p4};
  for (int k = 1; k <= 4; ++k) saved[k] = profile->refPoint[k], profile->refPoint[k] = fixture[k];
  struct Row {
    double w, h;
    int taken;  // 0: none
  };
  // Near 1 and its partner 2: 2; near 3 and 4: 3, tried first (4 gives way to 3 only as 3's partner).
  for (const Row& r : {Row{10, 20, 2}, Row{40.05, 5, 3}, Row{40, 5.02, 3}, Row{70, 70, 0}}) {
    const int before = cut.profilePointIndex;
    // The view's (x, -H, W).
    EXPECT_EQ(page.PickProfilePoint(10, -r.h, r.w), r.taken != 0) << r.w;
    EXPECT_EQ(cut.profilePointIndex, r.taken ? r.taken : before) << r.w;
    if (r.taken) {
      EXPECT_EQ(cut.offsetW.reference, fixture[r.taken]);
      EXPECT_EQ(cut.offsetH.reference, fixture[r.taken]);
    }
  }
  for (int k = 1; k <= 4; ++k) profile->refPoint[k] = saved[k];
  cut.offsetW.reference = cut.offsetH.reference = nullptr;
  cut.profilePointIndex = 0;

  // Another machining: No keeps the draft, yes copies the checked offsets.
  QCut& other = *bar.cuts[0];
  const double wBefore = cut.offsetW.offset;
  ui_->QueueAnswer(platform::IDNO);
  EXPECT_FALSE(page.CopyPosition(other));
  EXPECT_EQ(cut.offsetW.offset, wBefore);
  page.applyW = false;
  ui_->QueueAnswer(platform::IDYES);
  EXPECT_TRUE(page.CopyPosition(other));
  EXPECT_EQ(cut.offsetH.reference, other.offsetH.reference);
  EXPECT_EQ(cut.offsetH.offset, other.offsetH.offset);
  EXPECT_EQ(cut.offsetW.offset, wBefore) << "W not applied";
  EXPECT_EQ(cut.position.start.reference, other.position.start.reference);
  EXPECT_EQ(cut.position.start.offset, other.position.start.offset);
  EXPECT_EQ(cut.profilePointIndex, other.profilePointIndex);

  // A guide along the bar: asked, then the checked offsets' reference; asked again only when it
  // is not already.
  page.applyW = page.applyH = true;
  ui_->QueueAnswer(platform::IDYES);
  const size_t boxes = ui_->Boxes().size();
  EXPECT_TRUE(page.PickGuide(along, false));
  EXPECT_EQ(cut.offsetW.reference, &along);
  EXPECT_EQ(cut.offsetH.reference, &along);
  EXPECT_EQ(cut.profilePointIndex, 0);
  EXPECT_FALSE(page.PickGuide(along, false));
  EXPECT_EQ(ui_->Boxes().size(), boxes + 1) << "the second pick asks nothing";
  // A guide across the bar, with CTRL: the machining stays where it is.
  const double x = cut.NewBasePnt3d()->x;
  ui_->QueueAnswer(platform::IDYES);
  EXPECT_TRUE(page.PickGuide(across, true));
  EXPECT_EQ(cut.position.start.reference, &across);
  EXPECT_NEAR(cut.NewBasePnt3d()->x, x, 1e-9);
  page.applyX = false;
  ui_->QueueAnswer(platform::IDYES);
  EXPECT_FALSE(page.PickGuide(across, false)) << "X not applied";
  w->Cancel();
}

// A point picked on the X page becomes a point of the piece that the active field (start or end)
// is measured from; the piece gets it only at Finish, and the machining stands at it.
TEST_F(PickPages, APointPickedOnTheXPageMeasuresTheActiveFieldFromIt) {
  QBar& bar = *doc_->m_currentBar;
  const size_t objects = bar.objects.size();
  auto w = CutWizard::NewLav(*doc_, 1, nullptr, -1);
  ASSERT_NE(w, nullptr);
  while (&w->Active() != &w->offsets) {
    if (&w->Active() == &w->drill) w->drill.selected = {0};
    ASSERT_TRUE(w->Next()) << w->Active().ClassName();
  }
  w->ShowXRepetition();
  ASSERT_EQ(&w->Active(), &w->positionX);
  wizard::PositionPage& page = w->positionX;
  QCut& cut = w->Cut();
  struct Row {
    bool end;
    double x;
  };
  for (const Row& r : {Row{false, 300}, Row{true, 500}}) {
    SCOPED_TRACE(r.x);
    page.endActive = r.end;
    page.confirmed = true;
    // The view's (x, -z, y) of the piece's point (x, 12, 7).
    page.PickPoint(r.x, -7, 12);
    const Vector& v = r.end ? cut.position.endV : cut.position.start;
    ASSERT_NE(v.reference, nullptr);
    ASSERT_EQ(v.reference->GetType(), OT_QPOINT3D);
    const auto* point = static_cast<const QPoint3d*>(v.reference);
    EXPECT_EQ(point->x, r.x);
    EXPECT_EQ(point->y, 12);
    EXPECT_EQ(point->z, 7);
    EXPECT_EQ(v.offset, 0);
    EXPECT_EQ(v.numerator, 0);
    EXPECT_EQ(v.denominator, 1);
    EXPECT_EQ(r.end ? page.fields.end : page.fields.start, cut.position.GetVectorText(r.end ? 3 : 0));
    EXPECT_FALSE(page.confirmed) << "the pick is shown once before Next goes on";
    EXPECT_EQ(page.StartReference().caption, "Ref.: P(x=300.0)");
  }
  EXPECT_EQ(bar.objects.size(), objects) << "the points wait for Finish";
  // Single again: the machining stands at the start's point.
  page.fields.multiple = false;
  page.fields.mode = 0;
  page.fields.start = cut.position.GetVectorText(0);
  EXPECT_FALSE(w->Next());
  ASSERT_TRUE(w->Next());
  EXPECT_NEAR(cut.NewBasePnt3d()->x, 300, 1e-9);
  ASSERT_TRUE(w->Finish());
  const QCut& made = *bar.cuts.back();
  ASSERT_NE(made.position.start.reference, nullptr);
  EXPECT_NE(std::find(bar.objects.begin(), bar.objects.end(), made.position.start.reference), bar.objects.end());
  EXPECT_NEAR(made.NewBasePnt3d()->x, 300, 1e-9);
}

}  // namespace

namespace {

// ---- the cut-off -------------------------------------------------------------------------------

// A partial cut-off takes its height from a guide along the bar: asked first, refused for a
// guide that leans; a complete cut drops it again.
TEST_F(PickPages, APartialCutOffTakesItsHeightFromAGuideAlongTheBar) {
  doc_->m_currentBar->defaultSide = 1;
  auto w = CutWizard::NewLav(*doc_, CutWizard::kCutoff, nullptr, -1);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->Active().ClassName(), std::string("QPpTaglio"));
  wizard::CutoffPage& page = w->cutoff;
  QBar& bar = *doc_->m_currentBar;
  QRLine along(&bar), leaning(&bar), across(&bar);
  along.kind = leaning.kind = 1;
  along.angle = M_PI;
  leaning.angle = M_PI / 2;
  across.kind = 2;
  page.complete = true;
  EXPECT_FALSE(page.PickGuide(along)) << "a complete cut has no height";
  page.complete = false;
  const struct {
    const char* name;
    QRLine* guide;
    int answer;
    bool taken;
    const char* told;
  } picks[] = {{"leaning", &leaning, 0, false, "IDS_RLINE_NOT_GOOD"},
               {"across", &across, 0, false, nullptr},
               {"declined", &along, platform::IDNO, false, "IDS_CONFIRM_CUT_RIF_LLINE"},
               {"along", &along, platform::IDYES, true, "IDS_CONFIRM_CUT_RIF_LLINE"}};
  for (const auto& p : picks) {
    SCOPED_TRACE(p.name);
    const size_t boxes = ui_->Boxes().size();
    if (p.answer) ui_->QueueAnswer(p.answer);
    EXPECT_EQ(page.PickGuide(*p.guide), p.taken);
    EXPECT_EQ(ui_->Boxes().size(), boxes + (p.told ? 1 : 0));
    if (p.told) EXPECT_NE(ui_->Boxes().back().text.find(GetMessageText(p.told)), std::string::npos);
  }
  EXPECT_EQ(page.HeightGuide(), &along);
  EXPECT_EQ(w->Cut().position.stepV.reference, &along);
  EXPECT_EQ(page.height.rfind(GetMessageText("IDS_GUIDA_ORIZZONTALE"), 0), 0u) << page.height;
  // The field only names the guide: Next keeps the height text as it was.
  const std::string text = w->Cut().valueTexts[2];
  ASSERT_TRUE(w->Next());
  EXPECT_EQ(w->Cut().valueTexts[2], text);
  w->drill.noTool = true;
  ASSERT_TRUE(w->Back());
  page.complete = true;
  ASSERT_TRUE(w->Next());
  EXPECT_EQ(page.HeightGuide(), nullptr);
  w->Cancel();
}

// ---- the special rectangle -------------------------------------------------------------------

TEST_F(PickPages, TheSequenceIsTheToolPageThenTheRectangleOnTheF02Macro) {
  const size_t cuts = doc_->m_currentBar->cuts.size();
  auto w = ReachRectangle(10);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->Pages().size(), 2u);
  EXPECT_EQ(w->Cut().Lav.name, "POCKET");
  EXPECT_EQ(w->Cut().sideCode, 0);
  EXPECT_EQ(w->rectangle.Title(), GetMessageText("IDS_RETTANGOLO_SPEC_LAV"));
  EXPECT_FALSE(w->rectangle.finishEnabled) << "a new rectangle waits for its faces";
  w->Cancel();
  EXPECT_EQ(doc_->m_currentBar->cuts.size(), cuts);
}

// U top: the sides are the channel's width and its length plus the tool, the passes run from
// above down to the bottom, the point is the bottom's centre; the walls in the other order turn
// the angle to 180, which is kept as 0.
TEST_F(PickPages, FromAboveTheRectangleFillsTheChannel) {
  const AlongChannel ch;
  auto w = ReachRectangle(10);
  ASSERT_NE(w, nullptr);
  SpecialRectanglePage& page = w->rectangle;
  QCut& cut = w->Cut();
  struct Row {
    const char* name;
    const TopoDS_Face* first;
    const TopoDS_Face* third;
  };
  for (const Row& r : {Row{"near wall first", &ch.near, &ch.far}, Row{"far wall first (180)", &ch.far, &ch.near}}) {
    SCOPED_TRACE(r.name);
    page.StartPicking(SpecialRectanglePage::kUTop);
    EXPECT_EQ(page.instruction, GetMessageText("IDS_SELEZIONARE_LATERALE1") + "\r\n");
    EXPECT_EQ(doc_->m_nFunction, FUNCTION_PICK);
    page.PickFace(*r.first);
    EXPECT_EQ(page.instruction, GetMessageText("IDS_SEL_SUP_FONDO") + "\r\n");
    page.PickFace(ch.bottom);
    EXPECT_EQ(page.instruction, GetMessageText("IDS_SEL_SUP_LATERALE_OPPOSTA") + "\r\n");
    EXPECT_EQ(page.finishEnabled, page.computed > 0) << "two faces make nothing";
    page.PickFace(*r.third);
    ASSERT_TRUE(page.finishEnabled);
    EXPECT_EQ(doc_->m_nFunction, FUNCTION_LAV_NO_INPUT);
    EXPECT_EQ(cut.muted, 0);
    EXPECT_NEAR(RectVar(cut, 0), 0, 1e-9);
    EXPECT_NEAR(RectVar(cut, 1), 20, 1e-9);
    EXPECT_NEAR(RectVar(cut, 2), 50, 1e-9);
    EXPECT_NEAR(RectVar(cut, 3), 5, 1e-9);
    // From above: the head square to the top of the piece.
    EXPECT_NEAR(cut.alpha, 90, 1e-9);
    EXPECT_NEAR(cut.beta, 0, 1e-9);
    EXPECT_NEAR(cut.depthRepeat.start.offset, 3 + 15, 1e-9);
    EXPECT_NEAR(cut.depthRepeat.endV.offset, 0, 1e-9);
    ASSERT_NE(cut.position.start.reference, nullptr);
    EXPECT_EQ(cut.offsetW.reference, cut.position.start.reference);
    EXPECT_EQ(cut.offsetH.reference, cut.position.start.reference);
    const auto* q = static_cast<const QPoint3d*>(cut.position.start.reference);
    EXPECT_NEAR(q->x, 120, 1e-9);
    EXPECT_NEAR(q->y, 0, 1e-9);
    EXPECT_NEAR(q->z, 0, 1e-9);
  }
  EXPECT_EQ(page.computed, 2);
  // Finish: the pocket and one reference point enter the piece.
  QBar& bar = *doc_->m_currentBar;
  const size_t cuts = bar.cuts.size(), objects = bar.objects.size();
  ASSERT_TRUE(w->Finish());
  ASSERT_EQ(bar.cuts.size(), cuts + 1);
  EXPECT_EQ(bar.objects.size(), objects + 1) << "the earlier computation's point is not kept";
  EXPECT_NEAR(RectVar(*bar.cuts.back(), 2), 50, 1e-9);
}

// U side: the first side is the depth plus half the tool, the second the width, the passes end
// ADD_DEPTH beyond the far end and the point lies in the middle of the channel.
TEST_F(PickPages, FromTheSideTheRectangleRunsThroughTheChannel) {
  const AcrossChannel ch;
  ASSERT_NE(cpdata, nullptr);
  cpdata->CadImportSettings.AutoHoleAddDepth = 1.0;  // the recognition INI's default
  const std::string before = Saved("before.ldt");
  const double head[2] = {doc_->m_head.angle1, doc_->m_head.angle2};
  auto w = ReachRectangle(6);
  ASSERT_NE(w, nullptr);
  QCut& cut = w->Cut();
  PickAll(w->rectangle, SpecialRectanglePage::kUSide, ch.near, ch.bottom, ch.far);
  ASSERT_TRUE(w->rectangle.finishEnabled);
  EXPECT_NEAR(RectVar(cut, 0), 90, 1e-9);
  EXPECT_NEAR(RectVar(cut, 1), 10 + 3, 1e-9);
  EXPECT_NEAR(RectVar(cut, 2), 20, 1e-9);
  EXPECT_NEAR(RectVar(cut, 3), 3, 1e-9);
  // From the side of the piece.
  EXPECT_NEAR(cut.alpha, 0, 1e-9);
  EXPECT_NEAR(cut.beta, 0, 1e-9);
  EXPECT_NEAR(cut.depthRepeat.start.offset, 3, 1e-9);
  EXPECT_NEAR(cut.depthRepeat.endV.offset, -31, 1e-9);
  const auto* q = static_cast<const QPoint3d*>(cut.position.start.reference);
  ASSERT_NE(q, nullptr);
  // The view's (110, -15, 6.5) in the piece's frame.
  EXPECT_NEAR(q->x, 110, 1e-9);
  EXPECT_NEAR(q->y, 6.5, 1e-9);
  EXPECT_NEAR(q->z, 15, 1e-9);
  // Cancel leaves the piece and the head as they were.
  w->Cancel();
  EXPECT_TRUE(Saved("after.ldt") == before);
  EXPECT_EQ(doc_->m_head.angle1, head[0]);
  EXPECT_EQ(doc_->m_head.angle2, head[1]);
}

// A face that is not planar or walls more than 0.1 radian from facing each other are refused with
// their message; the machining keeps what it had and Finish stays off until a vertex pick says the
// definition may end as it stands.
TEST_F(PickPages, FacesThatDoNotMakeAChannelAreRefused) {
  const AlongChannel ch;
  TopoDS_Face round;
  for (TopExp_Explorer e(BRepPrimAPI_MakeCylinder(5, 10).Shape(), TopAbs_FACE); e.More(); e.Next()) {
    const TopoDS_Face f = TopoDS::Face(e.Current());
    if (BRep_Tool::Surface(f)->DynamicType()->Name() == std::string("Geom_CylindricalSurface")) round = f;
  }
  ASSERT_FALSE(round.IsNull());
  const double turn = 0.11;  // radians
  const TopoDS_Face leaning = Face({120, 10, 0}, {std::sin(turn), -std::cos(turn), 0}, {std::cos(turn), std::sin(turn), 0},
                                   -20, 20, 0, 15);
  const double nearly = 0.09;
  const TopoDS_Face almost = Face({120, 10, 0}, {std::sin(nearly), -std::cos(nearly), 0},
                                  {std::cos(nearly), std::sin(nearly), 0}, -20, 20, 0, 15);
  auto w = ReachRectangle(10);
  ASSERT_NE(w, nullptr);
  QCut& cut = w->Cut();
  struct Row {
    const char* name;
    const TopoDS_Face* bottom;
    const TopoDS_Face* far;
    const char* refusal;  // none: made
  };
  for (const Row& r : {Row{"round bottom", &round, &ch.far, "IDS_FACCE_NON_PIANE"},
                       Row{"walls 6.3 degrees off", &ch.bottom, &leaning, "IDS_FACCE_NON_OPPOSTE"},
                       Row{"walls 5.2 degrees off", &ch.bottom, &almost, nullptr}}) {
    SCOPED_TRACE(r.name);
    const double before = RectVar(cut, 1);
    const CyberSpace* reference = cut.position.start.reference;
    const size_t boxes = ui_->Boxes().size();
    PickAll(w->rectangle, SpecialRectanglePage::kUTop, ch.near, *r.bottom, *r.far);
    EXPECT_EQ(w->rectangle.finishEnabled, r.refusal == nullptr);
    if (r.refusal) {
      ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
      EXPECT_EQ(ui_->Boxes().back().text, GetMessageText(r.refusal));
      EXPECT_EQ(RectVar(cut, 1), before);
      EXPECT_EQ(cut.position.start.reference, reference);
      EXPECT_EQ(cut.muted, 1) << "still hidden";
      // A fourth face starts nothing: a mode's button starts again.
      w->rectangle.PickFace(ch.far);
      EXPECT_EQ(ui_->Boxes().size(), boxes + 1);
    } else {
      EXPECT_EQ(ui_->Boxes().size(), boxes);
    }
  }
  // A vertex pick lets the rectangle end as it stands, shown.
  w->rectangle.StartPicking(SpecialRectanglePage::kUTop);
  w->rectangle.finishEnabled = false;
  EXPECT_FALSE(w->Finish());
  w->rectangle.PickVertex();
  EXPECT_TRUE(w->rectangle.finishEnabled);
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_LAV_NO_INPUT);
  ASSERT_TRUE(w->Finish());
  EXPECT_EQ(doc_->m_currentBar->cuts.back()->muted, 0) << "not hidden in the piece";
}

}  // namespace
