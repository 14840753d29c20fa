// The head's parts placed per machine type: angles after the machine-type rules, which parts
// show in which colour, where the cone and the structure go, the rest position.
#include <gtest/gtest.h>

#include "machine/head_placement.h"

namespace {

using namespace machine;

gp_XYZ At(const PartPlacement& p) { return p.location.TranslationPart(); }

TEST(HeadPlacementAngles, StoredAndWorkingAngles) {
  EXPECT_EQ(StoredFirstAngle(-90), 270);
  EXPECT_EQ(StoredFirstAngle(450), 450);  // one correction only, and only of negative angles
  HeadMachine m;
  HeadPose p;
  p.angle1 = 270;
  EXPECT_EQ(UpdatePosition(m, p, 0, true).rel, 270);
  p.angle1 = 450;  // worked as 90
  HeadPlacement h = UpdatePosition(m, p, 0, true);
  EXPECT_EQ(h.rel, 90);
  EXPECT_EQ(h.a, 90);
  p.angle1 = 90;
  EXPECT_EQ(UpdatePosition(m, p, 180, true).rel, 270);  // relative to the turned profile
}

TEST(HeadPlacementTypes, ForcedCOnTypeTwoAndHiddenOutOfReach) {
  HeadMachine m;
  m.type = 2;
  HeadPose p;  // first angle 90, second 0
  HeadPlacement h = UpdatePosition(m, p, 0, true);
  EXPECT_EQ(h.b, 90);
  EXPECT_TRUE(h.forcedC);
  EXPECT_EQ(h.parts[kHeadStructure].colour, kColourForcedC);
  EXPECT_EQ(h.parts[kHeadSpindle].colour, kColourSpindle);
  // The tool head's turn keeps B as it was: a tool-head placement about Z by 0.
  p.toolHead = true;
  h = UpdatePosition(m, p, 0, true);
  EXPECT_EQ(h.parts[kHeadToolHead].visible, 1);
  EXPECT_EQ(h.parts[kHeadToolHead].colour, kColourCone);
  gp_Vec x(1, 0, 0);
  x.Transform(h.parts[kHeadToolHead].location);
  EXPECT_NEAR(x.X(), 1, 1e-9);  // no turn about Z: X stays X

  // Without spin C a second angle of 45 is out of reach: spindle and structure hidden.
  HeadMachine n;
  n.spinC = false;
  HeadPose r;
  r.angle2 = 45;
  h = UpdatePosition(n, r, 0, true);
  EXPECT_TRUE(h.outOfReach);
  EXPECT_EQ(h.parts[kHeadSpindle].visible, 0);
  EXPECT_EQ(h.parts[kHeadStructure].visible, 0);
  // The document not showing the machine leaves their visibility alone.
  h = UpdatePosition(n, r, 0, false);
  EXPECT_EQ(h.parts[kHeadSpindle].visible, -1);
  // A part a collision marked is drawn in the collision colour.
  HeadCollisions hits;
  hits.spindle = true;
  h = UpdatePosition(HeadMachine{}, HeadPose{}, 0, true, false, hits);
  EXPECT_EQ(h.parts[kHeadSpindle].colour, kColourCollision);
}

TEST(HeadPlacementParts, ConeAlongTheSpindleAndTheMachineParts) {
  HeadMachine m;
  m.holderKind = 5;
  HeadPose p;
  p.toolLength = 60;
  HeadPlacement h = UpdatePosition(m, p, 0, true);
  EXPECT_EQ(h.parts[kHeadCone].visible, 1);  // no tool shapes: the cone shows
  const gp_XYZ c = At(h.parts[kHeadCone]);
  EXPECT_NEAR(c.X(), 0, 1e-9);
  EXPECT_NEAR(c.Y(), 0, 1e-9);
  EXPECT_NEAR(c.Z(), 45, 1e-9);
  // The head's point is shown at (X, -Z, Y); the carriages follow the structure.
  m.structure[2] = 100;
  m.axisZ[0] = 5;
  p.x = 10, p.y = 20, p.z = 30;
  h = UpdatePosition(m, p, 0, true);
  EXPECT_NEAR(At(h.parts[kHeadTool]).X(), 10, 1e-9);
  EXPECT_NEAR(At(h.parts[kHeadTool]).Y(), -30, 1e-9);
  EXPECT_NEAR(At(h.parts[kHeadTool]).Z(), 20, 1e-9);
  const gp_XYZ s = At(h.parts[kHeadStructure]);
  EXPECT_NEAR(s.Z(), 20 + 60 + 100, 1e-9);
  EXPECT_NEAR(At(h.parts[kHeadAxisZ]).X(), s.X() + 5, 1e-9);
  EXPECT_TRUE(h.parts[kHeadBase].placed);

  // A simulated move: the tool at its point, the base left where it is.
  HeadPlacement sim = PlaceForSimulation(m, p, false, 1, 2, 3, 0, 0, true);
  EXPECT_NEAR(At(sim.parts[kHeadTool]).X(), 1, 1e-9);
  EXPECT_NEAR(At(sim.parts[kHeadTool]).Y(), -3, 1e-9);
  EXPECT_NEAR(At(sim.parts[kHeadTool]).Z(), 2, 1e-9);
  EXPECT_EQ(sim.parts[kHeadCone].visible, 0);
  EXPECT_EQ(sim.parts[kHeadToolHead].visible, 0);
  EXPECT_FALSE(sim.parts[kHeadBase].placed);
  EXPECT_EQ(sim.b, 90);
  EXPECT_EQ(sim.a, 270);
  EXPECT_EQ(PlaceForSimulation(m, p, true, 0, 0, 0, 0, -30, false).b, 420);
}

TEST(HeadPlacementRest, ByEndModeAndMachineType) {
  HeadMachine m;
  m.type = 1;
  RestBar bar;
  bar.length = 1000, bar.yExtent = 60, bar.zExtent = 40;
  auto r = RestPosition(m, bar, 90, 0);
  EXPECT_NEAR(r[0], 500, 1e-9);
  EXPECT_NEAR(r[1], 80, 1e-9);
  EXPECT_NEAR(r[2], 20, 1e-9);
  bar.endMode = 2;
  EXPECT_EQ(RestPosition(m, bar, 90, 0)[0], -50);
  bar.endMode = 1;
  EXPECT_EQ(RestPosition(m, bar, 90, 0)[0], 1050);
  bar.endMode = 3;
  EXPECT_EQ(RestPosition(m, bar, 90, 0), (std::array<double, 3>{0, 100, 0}));
  bar.hasProfile = false;
  EXPECT_EQ(RestPosition(m, bar, 90, 0), (std::array<double, 3>{0, 20, 0}));
  // Other machine types keep the whole diagonal away.
  m.type = 3;
  bar = RestBar{true, 1000, 30, 40, 0};
  EXPECT_NEAR(RestPosition(m, bar, 90, 0)[1], 15 + 50 + 20, 1e-9);
}

}  // namespace
