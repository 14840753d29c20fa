// The head's parts for the collision pass: models meshed from part shapes, the machine-type
// angle rules, the chain rule, and the clamps of a step.
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopoDS_Compound.hxx>
#include <BRep_Builder.hxx>
#include <gtest/gtest.h>

#include "machine/head_parts.h"

namespace {

using namespace machine;

TEST(HeadPartModels, MeshedFromTheShapeAndNoneWithoutFaces) {
  auto box = BuildPartCollisionModel(BRepPrimAPI_MakeBox(10, 10, 10).Shape());
  ASSERT_NE(box, nullptr);
  std::unique_ptr<CollisionObject> probe(CreateCollisionObject(false));
  const float a[3] = {-5, 5, 5}, b[3] = {5, 5, 5}, c[3] = {5, 5, -5};
  probe->AddTriangle(a, b, c);
  probe->Finalize();
  EXPECT_TRUE(box->Collides(probe.get()));
  const float far[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 100, 0, 0, 1};
  box->SetTransform(far);
  EXPECT_FALSE(box->Collides(probe.get()));
  // A shape with no faces leaves the part without a model.
  TopoDS_Compound empty;
  BRep_Builder().MakeCompound(empty);
  EXPECT_EQ(BuildPartCollisionModel(empty), nullptr);
  EXPECT_EQ(BuildPartCollisionModel(TopoDS_Shape()), nullptr);
}

TEST(HeadCollisionRules, AnglesAndTheChainByMachineType) {
  // Type 0: the chain always goes on.
  CollisionAngles g = CollisionPassAngles(0, 200, 30, 0, false, false, 1);
  EXPECT_TRUE(CollisionChainGoesOn(0, g, false, false, false, 0));
  // Type 2 without tool head at Rel 200: the chain stops after the tool holder.
  g = CollisionPassAngles(2, 200, 30, 0, false, false, 1);
  EXPECT_EQ(g.rel, 200);
  EXPECT_FALSE(CollisionChainGoesOn(2, g, false, false, true, 0));
  // Type 2 at Rel 90 with B 0: C turned automatically (R + 90), the structure state 2.
  g = CollisionPassAngles(2, 90, 0, 0, false, false, 1);
  EXPECT_EQ(g.b, 90);
  EXPECT_EQ(g.showStructure, 2);
  EXPECT_EQ(CollisionPassAngles(2, 90, 0, 0, false, true, 1).b, -90);
  EXPECT_EQ(CollisionPassAngles(2, 90, 90, 0, false, false, 2).showStructure, 1);
  // Outside 90..270 the head is flipped: A = 180 - A, B + 180.
  g = CollisionPassAngles(8, 45, 10, 0, false, false, 1);
  EXPECT_EQ(g.a, 135);
  EXPECT_EQ(g.b, 190);
  // Reversed head at 270 on type 7: flipped once more.
  g = CollisionPassAngles(7, 270, 0, 0, true, false, 1);
  EXPECT_EQ(g.a, 180 - 270);
  EXPECT_EQ(g.b, 180);
  // With a tool head the chain goes on at A 0 or 180 whatever else.
  CollisionAngles h{180, 45, 200, 1};
  EXPECT_TRUE(CollisionChainGoesOn(3, h, true, false, false, 0));
  h.a = 100;
  EXPECT_FALSE(CollisionChainGoesOn(3, h, true, false, false, 0));
}

TEST(HeadClamps, StepPositionsCopiedWithinBoundsAndPlaced) {
  std::vector<int32_t> positions = {1, 2, 3, 4};
  const std::vector<int32_t> step = {100000, 200000};
  CopyStepClampPositions(&step, 4, positions);  // fewer in the step: the others keep theirs
  EXPECT_EQ(positions, (std::vector<int32_t>{100000, 200000, 3, 4}));
  const std::vector<int32_t> longer = {5, 6, 7, 8, 9};
  CopyStepClampPositions(&longer, 3, positions);  // never past the machine's clamps
  EXPECT_EQ(positions, (std::vector<int32_t>{5, 6, 7, 4}));
  CopyStepClampPositions(nullptr, 3, positions);
  CopyStepClampPositions(&step, 0, positions);
  EXPECT_EQ(positions[0], 5);
  const double offset[3] = {10, 20, 30};
  EXPECT_EQ(ClampLocation(250000, offset, false, 60, 40), (std::array<double, 3>{260, 20, 30}));
  EXPECT_EQ(ClampLocation(250000, offset, true, 60, 40), (std::array<double, 3>{260, 80, 70}));
}

}  // namespace
