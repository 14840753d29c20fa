// The tool's presentation pieces and its collision model in the spindle.
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ldt/qutensile_solids.h"
#include "ldt_test_support.h"
#include "profiles/qmorsa.h"
#include "profiles/qprofile.h"

namespace {

using namespace ldt_test;

constexpr double kPi = 3.14159265358979323846;

double Volume(const TopoDS_Shape& s) {
  GProp_GProps p;
  BRepGProp::VolumeProperties(s, p);
  return p.Mass();
}

void ZRange(const TopoDS_Shape& s, double& zmin, double& zmax) {
  Bnd_Box b;
  BRepBndLib::AddOptimal(s, b, false, false);
  double x0, y0, x1, y1;
  b.Get(x0, y0, zmin, x1, y1, zmax);
}

double CylinderVolume(double d, double h) { return kPi * d * d / 4 * h; }

// Cutting parts, then a shank and a holder.
QUtensile Tool(int kind, std::initializer_list<std::pair<double, double>> cutting) {
  QUtensile t;
  t.name = "T";
  t.kind = kind;
  for (auto [d, l] : cutting) t.AddSection(d, l, QUtensile::kCutting);
  t.AddSection(12, 40, QUtensile::kShank);
  t.AddSection(40, 30, QUtensile::kHolder);
  return t;
}

TEST(ToolSolids, DrillTipConeAndStackedSections) {
  QUtensile drill = Tool(kToolDrill, {{10, 30}});
  std::vector<ToolPiece> pieces;
  const double height = drill.BuildSolid(pieces, 1);
  EXPECT_DOUBLE_EQ(height, 30 + 40 + 30);
  ASSERT_EQ(pieces.size(), 4u);  // tip cone, cutting part, shank, holder
  const double tip = 5 * std::tan(30 * kPi / 180);
  EXPECT_NEAR(tip, 2.887, 1e-3);
  double zmin, zmax;
  ZRange(pieces[0].shape, zmin, zmax);
  EXPECT_NEAR(zmin, 0, 1e-6);
  EXPECT_NEAR(zmax, tip, 1e-6);
  EXPECT_NEAR(Volume(pieces[0].shape), kPi * 25 * tip / 3, 1e-6);
  ZRange(pieces[1].shape, zmin, zmax);
  EXPECT_NEAR(zmin, tip, 1e-6);
  EXPECT_NEAR(zmax, 30, 1e-6);
  ZRange(pieces[3].shape, zmin, zmax);
  EXPECT_NEAR(zmin, 70, 1e-6);
  EXPECT_NEAR(Volume(pieces[3].shape), CylinderVolume(40, 30), 1e-6);
  EXPECT_EQ(pieces[0].material, kToolSteel);  // highlighted cutting section
  EXPECT_EQ(pieces[1].material, kToolSteel);
  EXPECT_EQ(pieces[2].material, kToolPewter);
  EXPECT_EQ(pieces[3].material, kToolSteel);
  drill.BuildSolid(pieces, 0);
  EXPECT_EQ(pieces[1].material, kToolSatin);
}

TEST(ToolSolids, KindsExtensionSecondHolderAndDegenerateSections) {
  struct Case {
    const char* name;
    QUtensile tool;
    size_t pieces;
    double height, bottom;
  };
  QUtensile blade = Tool(kToolBlade, {{100, 4}});
  blade.tipExtension = 6;
  QUtensile holder2 = Tool(kToolMill, {{8, 20}, {6, 10}});
  holder2.holder2Diameter = 50, holder2.holder2Length = 15;
  QUtensile flat = Tool(kToolMill, {{8, 0}});  // a zero length is drawn as 0.1
  Case cases[] = {
      {"countersink one piece", Tool(kToolCountersink, {{20, 5}}), 3, 75, 0},
      {"countersink two pieces", Tool(kToolCountersink, {{8, 10}, {20, 5}}), 4, 85, 0},
      {"blade with tip extension", blade, 4, 74, -6},
      {"two cutting parts and a second holder", holder2, 5, 115, 0},
      {"zero-length cutting part", flat, 3, 70.1, 0},
  };
  for (Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<ToolPiece> pieces;
    EXPECT_NEAR(k.tool.BuildSolid(pieces, 0), k.height, 1e-9);
    ASSERT_EQ(pieces.size(), k.pieces);
    double lowest = 1e9;
    for (const ToolPiece& p : pieces) {
      double zmin, zmax;
      ZRange(p.shape, zmin, zmax);
      lowest = std::min(lowest, zmin);
      EXPECT_GT(Volume(p.shape), 0);
    }
    EXPECT_NEAR(lowest, k.bottom, 1e-6);
  }
}

TEST(ToolSolids, NothingIsBuiltWhileTheProgramDrawsNo3D) {
  CTornixRuntimeData data("/tmp/", "/tmp/none.ini");
  CTornixRuntimeData* previous = cpdata;
  cpdata = &data;
  std::vector<ToolPiece> pieces;
  QUtensile drill = Tool(kToolDrill, {{10, 30}});
  EXPECT_EQ(drill.BuildSolid(pieces, 0), 0);
  EXPECT_TRUE(pieces.empty());
  data.ViewerExists = 1;
  EXPECT_GT(drill.BuildSolid(pieces, 0), 0);
  cpdata = previous;
}

// The nearest hit of a horizontal ray at height z coming from -x towards the axis.
bool HitFromLeft(CollisionObject& o, float z, float& x) {
  const float origin[3] = {-100, 0, z}, dir[3] = {1, 0, 0};
  if (!o.RayCollides(origin, dir, true)) return false;
  float p[3];
  o.GetCollisionPoint(p, false);
  x = p[0];
  return true;
}

TEST(ToolSolids, CollisionModelIsStackedAsDrawn) {
  // A cutting part of radius 4 and length 30 under a shank of radius 6 and length 40.
  QUtensile mill = Tool(kToolMill, {{8, 30}});
  ToolCollisionScene scene;
  scene.checking = true;
  EXPECT_DOUBLE_EQ(mill.CheckCollisions(0, scene), 70);
  ASSERT_TRUE(scene.toolObject);
  float x = 0;
  ASSERT_TRUE(HitFromLeft(*scene.toolObject, 10, x));
  EXPECT_NEAR(x, -4, 0.1);  // the cutting part, not the shank at the tip
  ASSERT_TRUE(HitFromLeft(*scene.toolObject, 50, x));
  EXPECT_NEAR(x, -6, 0.1);  // the shank above it
  EXPECT_FALSE(HitFromLeft(*scene.toolObject, 75, x));  // the holder is not tested

  // The bottom disc only for a first part wider than 20.
  const float below[3] = {0, 0, -5}, up[3] = {0, 0, 1};
  for (auto [d, disc] : {std::pair{20.0, false}, {20.5, true}}) {
    QUtensile t = Tool(kToolMill, {{d, 10}});
    t.CheckCollisions(0, scene);
    EXPECT_EQ(scene.toolObject->RayCollides(below, up), disc) << d;
  }
  // No model without the switch or with flag 0x800.
  scene.toolObject.reset();
  mill.CheckCollisions(kToolNoModel, scene);
  EXPECT_FALSE(scene.toolObject);
  scene.checking = false;
  mill.CheckCollisions(0, scene);
  EXPECT_FALSE(scene.toolObject);
}

TEST(ToolSolids, ToolAgainstPieceClampAndDummyClamps) {
  SampleEnvironment env("tool_collisions", false);
  std::unique_ptr<QBar> bar(NewProfileBar("TUBES", "RT6040", 1000));
  const auto* profile = dynamic_cast<const profiles::QProfile*>(bar->profile);
  ASSERT_TRUE(profile && profile->collisionModel);

  // A saw blade whose extension reaches below its tip.
  QUtensile blade = Tool(kToolBlade, {{100, 4}});
  blade.tipExtension = 6;
  std::unique_ptr<CollisionObject> trial(CreateCollisionObject(true));
  const float a[3] = {-50, -50, 3}, b[3] = {50, -50, 3}, c[3] = {0, 50, 3};
  trial->AddTriangle(a, b, c);
  trial->Finalize();
  std::vector<DummyClamp> dummies{{trial.get(), false}};

  ToolCollisionScene scene;
  scene.checking = true;
  scene.pieces = {bar.get()};
  scene.dummyClamps = &dummies;
  // Far above the bar: the extension misses it and is drawn only on request.
  scene.toolMatrix[12] = 500, scene.toolMatrix[13] = 0, scene.toolMatrix[14] = 1000;
  EXPECT_DOUBLE_EQ(blade.CheckCollisions(0, scene), 44);
  EXPECT_FALSE(scene.toolCollision);
  EXPECT_FALSE(scene.drawExtension);
  blade.CheckCollisions(kToolDrawExtension, scene);
  EXPECT_TRUE(scene.drawExtension);
  EXPECT_FALSE(dummies[0].hit);

  // Halfway along the tube, its axis across the section: the extension (6 below the tip, radius
  // 6) crosses the tube's face at section x = 0 from a tip at 3, and stays inside from 30.
  scene.toolMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 500, 20, 30, 1};
  blade.CheckCollisions(0, scene);
  EXPECT_FALSE(scene.toolCollision);
  scene.toolMatrix[14] = 3;
  blade.CheckCollisions(0, scene);
  EXPECT_TRUE(scene.toolCollision);
  EXPECT_TRUE(scene.extensionHit);
  EXPECT_TRUE(scene.drawExtension);
  EXPECT_FALSE(scene.clampCollision);

  // The sample clamp at 250 mm: a tool inside its first box hits it, one beside it does not.
  QMorsa clamp(nullptr, SamplesDir() + "/profiles/Clamps/default.xml",
               SamplesDir() + "/profiles/Blocks/default.xml", 250000, 0, 0);
  ASSERT_TRUE(clamp.collision && !clamp.blockDefinition.boxes.empty());
  const profiles::MSingleBlock& box = clamp.blockDefinition.boxes.front();
  scene.clamps = {{clamp.collision, static_cast<double>(clamp.position)}};
  scene.toolMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, static_cast<float>(250 + (box.x1 + box.x2) / 2),
                      static_cast<float>(-(box.y1 + box.y2) / 2), static_cast<float>((box.z1 + box.z2) / 2), 1};
  blade.CheckCollisions(0, scene);
  EXPECT_TRUE(scene.clampCollision);
  scene.toolMatrix[12] = -5000;
  blade.CheckCollisions(0, scene);
  EXPECT_FALSE(scene.clampCollision);
  scene.clamps.clear();

  // The tool at the origin crosses the dummy clamp's plane at z = 3.
  scene.pieces.clear();
  scene.toolMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  scene.toolCollision = false;
  blade.CheckCollisions(0, scene);
  EXPECT_TRUE(dummies[0].hit);
  EXPECT_FALSE(scene.clampCollision);
}

}  // namespace
