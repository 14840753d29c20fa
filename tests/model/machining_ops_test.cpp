/*
 * Exercises the operations on whole machinings: numbered variables, tools, probes, comparison,
 * sorting, and turning in the section. Make builds a cut by parsing a small LAV text, evaluating
 * it and reducing its three repetitions to single positions, and the tests then change fields
 * directly and call one operation at a time. The cuts belong to the tests' unique_ptrs; the bar
 * and the lists only borrow them. ModelEnv is global and is reset when the next fixture is
 * constructed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/points.h"
#include "model_fixture.h"

namespace {

class MachiningOpsTest : public ::testing::Test, public ModelFixtureBase {
 protected:
  // A machining of `kind` with parameters A, B, C (as many as asked) and ALPHALAV.
  std::unique_ptr<QCut> Make(int kind, int params = 3) {
    auto c = std::make_unique<QCut>(bar.get());
    std::string text = "NAME T\n";
    const char* names[] = {"A", "B", "C"};
    // The values are 10, 20 and 30 for A, B and C, so a value read back tells which parameter it
    // came from.
    for (int i = 0; i < params; ++i) text += std::string("INPUT ") + names[i] + " d " + std::to_string(10 * (i + 1)) + " 0 1000\n";
    text += "INPUT ALPHALAV r 0 0 360\nINSERT 0 0\nSTART 0 0 " + std::to_string(kind) + "\nEND\n";
    // EXPECT is used because ASSERT returns without a value, which a function returning a pointer
    // cannot do.
    EXPECT_EQ(c->ParseLavText(text, "T.LAV"), 1);
    c->EvaluateLav(0);
    // Mode 0 is a single position, so the offsets set by the tests alone decide where the
    // machining lies.
    c->position.mode = 0;
    c->sectionRepeat.mode = 0;
    c->depthRepeat.mode = 0;
    return c;
  }
};

TEST_F(MachiningOpsTest, VariablesReadAndWrite) {
  auto c = Make(2);
  double v = 0;
  ModelEnv::Get().enableSpinB = 0;
  // With enableSpinB at 0, an angle of 45 is refused while 180 is accepted.
  EXPECT_EQ(c->SetVariableValue(105, 0, 45), 0);
  EXPECT_EQ(c->SetVariableValue(105, 0, 180), 1);
  // The stored angle is 90 more than the variable: 180 is kept as 270 and read back as 180.
  EXPECT_EQ(c->alpha, 270);
  ASSERT_EQ(c->GetVariableValue(105, v), 1);
  EXPECT_EQ(v, 180);

  EXPECT_EQ(c->SetVariableValue(131, 0, 3), 1);
  // Without CUT_BLADE the stored count is one more than the variable, so 3 is kept as 4; with the
  // flag it is kept as 3. The read must undo the same shift.
  EXPECT_EQ(c->depthRepeat.countV.offset, 4);
  c->GetVariableValue(131, v);
  EXPECT_EQ(v, 3);
  c->cutFlags = CUT_BLADE;
  c->SetVariableValue(131, 0, 3);
  EXPECT_EQ(c->depthRepeat.countV.offset, 3);
  c->cutFlags = 0;

  EXPECT_EQ(c->SetVariableValue(303, 0, 2.1), 1);
  // 2.1 is split into the whole part 2 and a flag for the decimal, and the read joins them again.
  // A negative value such as -5 is stored as -1.
  EXPECT_EQ(c->freqRefr, 2);
  EXPECT_EQ(c->freqRefrFlag, 1);
  c->GetVariableValue(303, v);
  EXPECT_DOUBLE_EQ(v, 2.1);
  c->SetVariableValue(303, 0, -5);
  EXPECT_EQ(c->freqRefr, -1);

  EXPECT_EQ(c->SetVariableValue(10501, 0, 3), 0);  // not a drilling
  EXPECT_EQ(c->GetVariableValue(10501, v), 0);
  EXPECT_EQ(c->GetVariableValue(12, v), 0);        // named by the rules, not answered here
  EXPECT_EQ(c->SetVariableValue(13, 0, 5), 0);     // bar values are read only
  c->GetVariableValue(13, v);
  EXPECT_EQ(v, 1000);

  // A W offset measured from the W side gets an origin of its own before the value is stored.
  auto* p = new QPoint3d(bar.get(), 0, 0, 80);
  p->flags |= PT_REL_W;
  bar->AddObject(p);
  c->offsetW.SetReference(p);
  // The count is taken after p was added, so the one extra object found below is the new origin
  // made by the write.
  size_t objects = bar->objects.size();
  EXPECT_EQ(c->SetVariableValue(140, 0, 7), 0);  // refused unless forced
  EXPECT_EQ(c->SetVariableValue(103, 0, 7), 1);
  EXPECT_EQ(bar->objects.size(), objects + 1);
  EXPECT_NE(c->offsetW.GetReference(), p);
  c->GetVariableValue(103, v);
  EXPECT_EQ(v, 7);
}

TEST_F(MachiningOpsTest, ToolByName) {
  // A stand-alone tool list that knows one name, D8, and fills diameter, length and holder only
  // when it finds it.
  struct List : ModelTools {
    bool BladeThickness(const std::string&, int, double&) const override { return false; }
    bool EdgeLength(const std::string&, int, double&) const override { return false; }
    double LengthBeforeEdge(const std::string&, double) const override { return 0; }
    bool FindTool(const std::string& name, double& d, double& l, bool& holder) const override {
      if (name != "D8") return false;
      d = 8, l = 30, holder = true;
      return true;
    }
  } list;
  auto c = Make(1);
  // The fixture has just reset ModelEnv, so no list is set yet.
  EXPECT_EQ(c->SetToolByName("D8"), 0);  // no tool list
  ModelEnv::Get().tools = &list;
  c->noToolFlag = 1;
  EXPECT_EQ(c->SetToolByName("D9"), 0);
  // A failed lookup must leave the flag as it was; only a tool that is found clears it.
  EXPECT_EQ(c->noToolFlag, 1);
  EXPECT_EQ(c->SetToolByName("D8"), 1);
  EXPECT_EQ(c->toolCount, 1);
  EXPECT_EQ(c->noToolFlag, 0);
  EXPECT_EQ(c->tools[0].diameter, 8);
  EXPECT_EQ(c->tools[0].length, 30);
  EXPECT_EQ(c->tools[0].onHolder, 1);
  std::string text;
  EXPECT_EQ(c->GetTextVariable(500, text), 1);
  EXPECT_EQ(text, "D8");
  // The list is a local object and ModelEnv outlives it, so the pointer has to go before the test
  // returns.
  ModelEnv::Get().tools = nullptr;
}

TEST_F(MachiningOpsTest, ParameterVariablesNeedTheirParameter) {
  struct Case {
    int kind, params, number;
    int stored;
    double read;
  };
  // 200: first parameter of a drilling, second of the others; 201 and 202 the third and fourth.
  const Case cases[] = {
      {1, 3, 200, 1, 10}, {2, 3, 200, 1, 20}, {2, 3, 201, 1, 30}, {2, 3, 202, 1, 0},
      {2, 2, 201, 1, 0},  // the LAV has A, B and ALPHALAV: the third is ALPHALAV
      {2, 1, 202, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.kind << " " << k.params << " " << k.number);
    // Each row needs a new machining, because the write at the end of the row changes a parameter.
    auto c = Make(k.kind, k.params);
    // Starting at -1 proves that an expected 0 was really written by the read.
    double v = -1;
    ASSERT_EQ(c->GetVariableValue(k.number, v), 1);
    EXPECT_EQ(v, k.read);
    EXPECT_EQ(c->SetVariableValue(k.number, 0, 77), k.stored);
  }
}

TEST_F(MachiningOpsTest, ProbeSlotsNumbersAndUse) {
  auto probe = Make(28);
  probe->depthRepeat.start.SetDirection(0, 0, 1);
  probe->AssignProbeAxis(true);
  EXPECT_EQ(probe->probeSlots[1], probe->id);  // W
  probe->depthRepeat.start.SetDirection(1, 0, 0);
  probe->AssignProbeAxis(false);
  EXPECT_EQ(probe->probeSlots[0], probe->id);  // X, from the sum of the slots

  // Kinds 27 and 29 are counted as probes and the drilling is not. In the order a, drill, b, c the
  // number is the count of probes up to and including the machining: 3 for c, 1 for drill. A
  // machining that is not on the bar gets -1.
  auto a = Make(27), drill = Make(1), b = Make(29), c = Make(27);
  for (QCut* x : {a.get(), drill.get(), b.get(), c.get()}) bar->AddCut(x);
  EXPECT_EQ(c->GetProbeNumber(), 3);
  EXPECT_EQ(drill->GetProbeNumber(), 1);
  EXPECT_EQ(probe->GetProbeNumber(), -1);
  // A group link counts as use only once another machining carries the same number.
  a->groupLink = 5;
  EXPECT_FALSE(a->IsProbeUsed());
  drill->angularGroup = 5;
  EXPECT_TRUE(a->IsProbeUsed());
  // Slot 2 matches link 5, so the comparison goes by the stored value and not by the position in
  // the array.
  c->probeSlots[2] = 42;
  drill->probeLinks[5] = 42;
  EXPECT_TRUE(c->IsProbeUsed());
  // The bar outlives the test body, so it must drop these pointers before the unique_ptrs free the
  // machinings.
  bar->cuts.clear();

  drill->subKind = 10;
  drill->toolCount = 1;
  int reason = -1;
  EXPECT_FALSE(drill->ToolKindDiffers(2, &reason));
  EXPECT_TRUE(drill->ToolKindDiffers(0, &reason));
  EXPECT_EQ(reason, 0);
}

// Every difference is undone before the next one is tried, so each failure belongs to one field.
// The last check proves that nothing was left changed.
TEST_F(MachiningOpsTest, SameMachiningComparesEveryProbeLink) {
  auto a = Make(1), b = Make(1);
  EXPECT_TRUE(a->IsSameMachining(*b));
  for (int link = 0; link < 6; ++link) {
    SCOPED_TRACE(link);
    b->probeLinks[link] = 9;
    EXPECT_FALSE(a->IsSameMachining(*b));
    b->probeLinks[link] = 0;
  }
  b->depthLevels[3].z = 1;
  EXPECT_FALSE(a->IsSameMachining(*b));
  b->depthLevels[3].z = a->depthLevels[3].z;
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    b->passModes[mode] = 2;
    EXPECT_FALSE(a->IsSameMachining(*b));
    b->passModes[mode] = a->passModes[mode];
  }
  EXPECT_TRUE(a->IsSameMachining(*b));
}

TEST_F(MachiningOpsTest, AlignmentAndSorting) {
  auto a = Make(1), b = Make(1), c = Make(1);
  for (QCut* x : {a.get(), b.get(), c.get()}) {
    x->alpha = 90;
    x->depthRepeat.endV.offset = -10;
    // The axis directions depend on alpha, so they are refreshed after it is set and before the
    // alignment is tested.
    x->UpdateAxisDirections(true);
  }
  b->depthRepeat.start.offset = -20;  // on the same axis, deeper
  b->depthRepeat.endV.offset = -30;
  EXPECT_TRUE(a->IsAlignedWith(*b, true));
  // A shift of 50 along the bar puts c on a parallel axis, which is no longer aligned.
  c->position.start.offset = 50;
  EXPECT_FALSE(a->IsAlignedWith(*c, true));

  a->position.start.offset = 30, b->position.start.offset = 10, c->position.start.offset = 10;
  CCutArray list{a.get(), b.get(), c.get()};
  SortCutsByX(list);
  EXPECT_EQ(list, (CCutArray{b.get(), c.get(), a.get()}));  // equal x keep their order
  CCutArray probes;
  FilterCutsByProbing(probes, list, true);
  EXPECT_TRUE(probes.empty());
  // The list keeps its own order, c then a, although the second array names them as a, c.
  RetainCutsInArray(list, CCutArray{a.get(), c.get()});
  EXPECT_EQ(list, (CCutArray{c.get(), a.get()}));
  EXPECT_EQ(IndexOfValue({4, 5, 6}, 6), 2);
  EXPECT_EQ(IndexOfValue({4, 5, 6}, 7), -1);
}

TEST_F(MachiningOpsTest, TurningAndMirroringInTheSection) {
  auto c = Make(1);
  c->sideCode = 1;
  c->beta = 30;
  // The last argument mirrors: the side code changes between 1 and 2 and beta changes sign, so
  // mirroring twice restores both.
  c->RotateInSection(0, 0, 0, 1);
  EXPECT_EQ(c->sideCode, 2);
  EXPECT_EQ(c->beta, -30);
  c->RotateInSection(0, 0, 0, 1);
  EXPECT_EQ(c->sideCode, 1);
  EXPECT_EQ(c->beta, 30);

  c->beta = 0;
  c->alpha = 270;
  c->offsetW.offset = 10, c->offsetH.offset = 20;
  c->RotateInSection(180, 0, 0, 0);
  EXPECT_EQ(c->offsetW.offset, -10);
  EXPECT_EQ(c->offsetH.offset, -20);
  EXPECT_EQ(c->alpha, 450);  // not normalised

  // A quarter turn exchanges the offsets; the W-side anchor goes over to H, an offset whose
  // partner had no side anchor keeps its own.
  c->offsetW.offset = 10, c->offsetW.SetAnchorCode(2);
  c->offsetH.offset = 20, c->offsetH.SetAnchorCode(0);
  c->RotateInSection(90, 0, 0, 0);
  // A quarter turn maps (w, h) to (-h, w): (10, 20) becomes (-20, 10).
  EXPECT_EQ(c->offsetW.offset, -20);
  EXPECT_EQ(c->offsetW.GetAnchorCode(), 2);
  EXPECT_EQ(c->offsetH.offset, 10);
  EXPECT_EQ(c->offsetH.GetAnchorCode(), 4);
  // Only the quarter turn itself: 450 is another multiple of 90 and leaves the offsets.
  c->RotateInSection(450, 0, 0, 0);
  EXPECT_EQ(c->offsetW.offset, -20);
  EXPECT_EQ(c->offsetH.offset, 10);

  // Other angles: plain distances turned about the section origin.
  c->offsetW.offset = 10, c->offsetW.numerator = 0.5, c->offsetW.SetAnchorCode(2);
  c->offsetH.offset = 0, c->offsetH.numerator = 0, c->offsetH.SetAnchorCode(0);
  // The distance is taken before the turn because the turn folds the fraction into the offset and
  // leaves the numerator at 0. With h at 0, a turn by 30 gives about 0.866 w and 0.5 w.
  double w = c->offsetW.EvaluateValue(0);
  c->RotateInSection(30, 0, 0, 0);
  EXPECT_EQ(c->offsetW.numerator, 0);
  EXPECT_NEAR(c->offsetW.offset, w * std::cos(30 * 3.141592653589793 / 180), 1e-9);
  EXPECT_NEAR(c->offsetH.offset, w * std::sin(30 * 3.141592653589793 / 180), 1e-9);

  // The keep-alpha variant leaves the head angle alone.
  c->Lav.headAngle = 15;
  c->sideCode = 0;
  // The value is read just before the call, so the earlier turns in this test do not affect the
  // comparison.
  double head = c->FindParam("ALPHALAV")->value;
  c->RotateInSectionKeepAlpha(0, 0, 0, 1);
  EXPECT_EQ(c->Lav.headAngle, 15);
  EXPECT_EQ(c->FindParam("ALPHALAV")->value, head - 180);
}

TEST_F(MachiningOpsTest, ScalarSubtractionAndPointEquality) {
  Float f(bar.get(), 5, 4);
  f.flags |= CS_MARKED;
  Float g = f.Subtract(0);
  EXPECT_EQ(f.value, 5);
  EXPECT_NE(g.id, f.id);
  // Subtract lowers the object itself and returns a new one with the same value and anchor, here 3
  // and 4. The mark is not carried over.
  Float h = f.Subtract(2);
  EXPECT_EQ(f.value, 3);
  EXPECT_EQ(h.value, 3);
  EXPECT_EQ(h.GetAnchorCode(), 4);
  EXPECT_EQ(f.GetAnchorCode(), 4);
  EXPECT_FALSE(h.flags & CS_MARKED);

  QPoint3d a(bar.get(), 1, 2, 3), b(bar.get(), 1, 2, 3);
  // Two points with different identifiers are equal when bar, flags and coordinates agree. The
  // checks below break one of these at a time; a NaN makes a point unequal even to itself.
  EXPECT_TRUE(QPoint3d::IsEqual(a, b));
  b.flags |= CS_MARKED;
  EXPECT_FALSE(QPoint3d::IsEqual(a, b));
  QBar other;
  QPoint3d c(&other, 1, 2, 3);
  EXPECT_FALSE(QPoint3d::IsEqual(a, c));
  QPoint3d n(bar.get(), std::nan(""), 2, 3);
  EXPECT_FALSE(QPoint3d::IsEqual(n, n));
  EXPECT_TRUE(IsReferenceReadable());
}

}  // namespace
