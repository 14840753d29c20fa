/*
 * Tests the basic objects of the model: identifiers and type codes, anchored numbers and points,
 * vectors with their texts, references between objects, and guide lines. An anchor adds a bar or
 * profile dimension when a value is read, while the stored value stays as entered. A vector adds a
 * fraction of the length and an offset, and may be measured from another object. The expected
 * numbers follow from the fixture's bar: length 1000, H 60, W 80.
 */
#include <gtest/gtest.h>

#include "model/points.h"
#include "model/qrline.h"
#include "model/vector.h"
#include "model_fixture.h"

namespace {

class ObjectsTest : public ::testing::Test, public ModelFixtureBase {};

TEST_F(ObjectsTest, IdentityTypeCodesAndMarks) {
  QPoint3d a(bar.get(), 1, 2, 3);
  QPoint3d b(bar.get());
  // The identifiers run in order of construction, so no other object may be created between a and
  // b.
  EXPECT_EQ(b.GetId(), a.GetId() + 1);
  a.flags |= PT_REL_L;
  QPoint3d c(a);
  EXPECT_NE(c.GetId(), a.GetId());
  EXPECT_NE(c.guid1, a.guid1);
  EXPECT_NE(c.guid2, a.guid1);
  EXPECT_EQ(c.flags, a.flags);
  EXPECT_EQ(c.x, 1);
  // Members get consecutive identifiers after their container's.
  MultiVector m(bar.get());
  EXPECT_EQ(m.start.GetId(), m.GetId() + 1);
  // The end is the fourth member to take an identifier; one more numbered member before it would
  // move this value.
  EXPECT_EQ(m.endV.GetId(), m.GetId() + 4);

  EXPECT_EQ(a.GetReferenceCount(), 0);
  EXPECT_EQ(a.GetReferenceAt(0), nullptr);
  a.Mark();
  a.Reset();
  // The mark survives a reset.
  EXPECT_EQ(a.IsMarked(), 1);
  EXPECT_TRUE(a.flags & PT_REL_L);  // a point's reset keeps its anchors
  Float f(bar.get());
  Vector v(bar.get());
  QRLine g(bar.get());
  QRLineAbs ga(bar.get());
  QProfileBase pr(bar.get());
  const std::pair<const CyberSpace*, int> types[] = {{&f, 257}, {&a, 259}, {&v, 260}, {&m, 261},
                                                     {&ga, 265}, {&g, 266}, {&pr, 276}};
  for (auto [o, t] : types) EXPECT_EQ(o->GetType(), t);
  EXPECT_STREQ(v.GetClassName(), "Vector");
  EXPECT_EQ(Pnt3d().GetType(), 282);
}

TEST_F(ObjectsTest, FloatAnchors) {
  struct Case {
    int code;
    double value, expected;
  };
  bar->profile->zmin = 0, bar->profile->zmax = 80;
  // Code 1 adds the length, 5+1000; code 2 adds H, 5+60; code 3 adds W, 5+80; code 7 takes W away,
  // 5-80 = -75. Codes 0, 4, 5 and 6 leave the value alone.
  const Case cases[] = {{0, 5, 5},    {1, 5, 1005}, {2, 5, 65}, {3, 5, 85},
                        {7, 5, -75},  {4, 5, 5},    {5, 5, 5},  {6, 5, 5}};
  for (const auto& c : cases) {
    Float f(bar.get(), c.value, c.code);
    EXPECT_EQ(f.GetAnchorCode(), c.code);
    EXPECT_EQ(f.GetValue(), c.expected) << c.code;
  }
  // Without a bar there is no length to add, so the plain value comes back.
  Float lone(nullptr, 5, 1);
  EXPECT_EQ(lone.GetValue(), 5);
  Float g(bar.get(), 5, 1);
  // The operator changes g itself and also hands back a separate object with the same anchor.
  auto copy = (g += 2);
  EXPECT_EQ(g.value, 7);
  EXPECT_EQ(copy->GetAnchorCode(), 1);
}

TEST_F(ObjectsTest, PointsResolveRotateAndRound) {
  QPoint3d p(bar.get(), -20, 1, 2);
  p.flags |= PT_REL_L;
  // The resolved x is -20+1000, while the caption shows the number as stored.
  EXPECT_EQ(p.NewPnt3d()->x, 980);
  EXPECT_EQ(p.GetCaption(0), "-20");

  QPoint2d q(bar.get(), 10, 0);
  q.zf.SetAnchorCode(3);
  q.Rotate(0, 0, 0);
  EXPECT_EQ(q.zf.GetAnchorCode(), 3);
  QPoint2d r(bar.get(), 10, 0);
  // The first coordinate is z and the second y, so a quarter turn moves (10, 0) to (0, 10).
  r.RotateInSection(90, 0, 0, 0);
  EXPECT_NEAR(r.zf.value, 0, 1e-12);
  EXPECT_NEAR(r.yf.value, 10, 1e-12);

  // A copied section point keeps the anchors of its members.
  QPoint2d s(bar.get(), -5, -3);
  s.zf.SetAnchorCode(3);
  s.yf.SetAnchorCode(2);
  QPoint2d t(s);
  // Both members resolve through their own anchors: z is -5+80 and y is -3+60.
  EXPECT_EQ(t.NewPnt3d()->z, 75);
  EXPECT_EQ(t.NewPnt3d()->y, 57);

  // Digits after the third decimal are cut off towards zero, not rounded: 1.2346 gives 1.234. A
  // value just short of a step, such as 1.23399999, still counts as 1.234.
  EXPECT_DOUBLE_EQ(RoundToUnitPrecision(1.2346), 1.234);
  EXPECT_DOUBLE_EQ(RoundToUnitPrecision(1.23399999), 1.234);
  EXPECT_DOUBLE_EQ(RoundToUnitPrecision(-1.2346), -1.234);

  QPoint3d code(bar.get());
  code.flags = 0x20;  // stored code 2: relative to the height
  ConvertAnchorCodeToPointBits(&code);
  EXPECT_EQ(code.flags, PT_REL_H);
}

TEST_F(ObjectsTest, VectorValuesAndTexts) {
  Vector v(bar.get());
  v.numerator = 1, v.denominator = 2, v.offset = -3;
  // Half the length less 3: 1000/2-3. With a denominator of 0 the fraction drops out and only the
  // offset is left.
  EXPECT_EQ(v.EvaluateValue(), 497);
  v.denominator = 0;
  v.SetAnchorCode(4);
  EXPECT_EQ(v.EvaluateValue(), -3);
  EXPECT_EQ(v.NewReferencePnt3d()->x, 0);

  struct TextCase {
    int anchor;
    double num, den, offset;
    const char* text;
  };
  // A fraction of 1/1 or 1/2 is written as a key and others as digits. A zero offset is left out,
  // and so is a fraction with numerator or denominator 0.
  const TextCase texts[] = {{4, 1, 1, 5, "IDS_HIDS_MAX+5 mm"},
                            {0, 1, 2, -3, "IDS_MID-3 mm"},
                            {0, 0, 1, 12.5, "12.5 mm"},
                            {0, 1, 4, 0, "1/4"},
                            {0, -1, 1, 0, "-IDS_MAX"},
                            {0, 3, 0, 7, "7 mm"}};
  for (const auto& t : texts) {
    Vector x(bar.get());
    x.SetAnchorCode(t.anchor);
    x.numerator = t.num, x.denominator = t.den, x.offset = t.offset;
    EXPECT_EQ(x.GetText(true), t.text);
  }
}

TEST_F(ObjectsTest, VectorFromText) {
  ModelEnv::Get().paramYZ = 1;
  Vector v(bar.get());
  // SetFromText returns 0 when it accepts the text and 1 otherwise. A lone question mark returns 1
  // but still sets the unpositioned flag.
  EXPECT_EQ(v.SetFromText("?", true), 1);
  EXPECT_TRUE(v.flags & VEC_UNPOSITIONED);
  EXPECT_EQ(v.SetFromText("?IDS_H+5", true), 0);
  EXPECT_TRUE(v.flags & VEC_UNPOSITIONED);
  EXPECT_EQ(v.GetAnchorCode(), 4);
  EXPECT_EQ(v.offset, 5);
  EXPECT_EQ(v.SetFromText("3/0", false), 1);
  EXPECT_EQ(v.SetFromText("1/4", false), 0);
  EXPECT_EQ(v.numerator, 1);
  EXPECT_EQ(v.denominator, 4);
  EXPECT_EQ(v.offset, 0);
  EXPECT_EQ(v.SetFromText("ids_max", false), 0);
  EXPECT_EQ(v.numerator, 1);
  EXPECT_EQ(v.denominator, 1);
  EXPECT_EQ(v.SetFromText("abc", false), 1);
  ModelEnv::Get().unitInch = 1;
  EXPECT_EQ(v.SetFromText("2", false), 0);
  // Offsets are kept in millimetres, so 2 inches become 2*25.4.
  EXPECT_DOUBLE_EQ(v.offset, 50.8);
  // The unit goes back before the parameter checks, whose expected 32 is a plain 30+2.
  ModelEnv::Get().unitInch = 0;

  CAMParam::AppendNewParameter(bar->params, "Depth", "30")->Id = "ID7";
  EXPECT_EQ(v.SetFromText("[Depth]+2", false), 0);
  // The vector stores the parameter's Id, while GetText writes its name again.
  EXPECT_EQ(v.paramId, "ID7");
  EXPECT_EQ(v.EvaluateValue(), 32);
  EXPECT_EQ(v.GetText(false), "[Depth]+2");
  EXPECT_EQ(v.SetFromText("[Nope]", false), 1);
}

TEST_F(ObjectsTest, VectorMirrorAndEquality) {
  Vector v(bar.get());
  v.numerator = 0, v.denominator = 1, v.offset = 10;
  v.Mirror();
  // Mirroring turns a distance from the start into one from the end: 10 becomes 1000-10, written
  // as fraction 1/1 and offset -10.
  EXPECT_EQ(v.numerator, 1);
  EXPECT_EQ(v.offset, -10);
  Vector w(bar.get());
  w.CopyFrom(v);
  // The flags are set alike here, so the equality rests on the values.
  w.flags = v.flags;
  EXPECT_TRUE(v.IsEqual(w));
  w.offset += 0.001;
  EXPECT_FALSE(v.IsEqual(w));
}

TEST_F(ObjectsTest, ReferencesRefuseContainersAndCycles) {
  MultiVector m(bar.get());
  EXPECT_FALSE(m.start.SetReference(&m));
  EXPECT_FALSE(m.start.SetReference(&m.start));
  // A refused reference leaves the member as it was, here null.
  EXPECT_EQ(m.start.reference, nullptr);

  // A guide measured from a second guide that is measured from the first: refused.
  QRLine a(bar.get()), b(bar.get());
  // Now a depends on b, so any member of b that pointed to a would close a loop; both its start
  // and its end are refused.
  ASSERT_TRUE(a.position.start.SetReference(&b));
  EXPECT_FALSE(b.position.start.SetReference(&a));
  EXPECT_FALSE(b.position.endV.SetReference(&a));
  // A longer loop through a machining.
  QCut cut(bar.get());
  ASSERT_TRUE(cut.position.start.SetReference(&a));
  // The chain would run from cut to a, to b and back to cut, so the check has to follow references
  // further than one step.
  EXPECT_FALSE(b.position.start.SetReference(&cut));
  EXPECT_FALSE(cut.offsetW.SetReference(&cut));
  // A loop that came in without the check (a stored file) is cut at a fixed depth.
  b.position.start.reference = &a;
  b.position.mode = a.position.mode = 0;
  for (QRLine* g : {&a, &b}) {
    g->position.start.SetDirection(1, 0, 0);
    g->position.start.denominator = 0;
    g->position.start.offset = 1;
  }
  auto p = a.NewPnt3d();
  ASSERT_TRUE(p);
  // Each guide in the loop adds 1 and the sum depends on the depth limit, so only a positive
  // result is asked for.
  EXPECT_GT(p->x, 0);
}

TEST_F(ObjectsTest, GuidesNamedLinesAndCopies) {
  QRLine g(bar.get());
  EXPECT_EQ(g.kind, 0);
  EXPECT_EQ(g.lineFlag, 1);
  EXPECT_EQ(g.number, -1);
  // A fresh guide counts as a named line. Mode 0 gives it a position and ends that, until the
  // start is flagged as unpositioned.
  EXPECT_TRUE(g.IsNamedLine());
  g.position.mode = 0;
  EXPECT_FALSE(g.IsNamedLine());
  g.position.start.flags |= VEC_UNPOSITIONED;
  EXPECT_TRUE(g.IsNamedLine());

  QRLineAbs a(bar.get());
  a.startPoint.x = 5;
  a.endPoint.flags |= PT_REL_W;
  // The copy and its end points take new identifiers, while coordinates and anchor flags carry
  // over.
  QRLineAbs c(a);
  EXPECT_NE(c.GetId(), a.GetId());
  EXPECT_NE(c.startPoint.GetId(), a.startPoint.GetId());
  EXPECT_EQ(c.startPoint.x, 5);
  EXPECT_EQ(c.endPoint.flags, PT_REL_W);
  EXPECT_EQ(c.number, -1);
}

}  // namespace
