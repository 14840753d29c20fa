#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "libs/mimpact/collision_model.h"
#include "libs/mimpact/geometry.h"
#include "tests/mimpact/mesh_util.h"

using namespace mimpact_test;
using mimpact::Vec3;

namespace {

constexpr float kScales[] = {0.01f, 1.0f, 1000.0f};

std::vector<Tri> Scaled(std::vector<Tri> tris, float scale) {
  for (Tri& t : tris)
    for (float& x : t) x *= scale;
  return tris;
}

constexpr float kMove[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};  // x + 10

struct PairCase {
  const char* name;
  std::vector<Tri> a, b;
  bool collides;
};

TEST(MImpactCollides, CaseTable) {
  const Tri unit = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const std::vector<PairCase> cases = {
      {"vertex touching a face", {unit}, {{0.2f, 0.2f, 0, 0.2f, 0.2f, 1, 0.3f, 0.5f, 1}}, true},
      {"shared vertex only", {unit}, {{1, 0, 0, 2, 0, 1, 2, 1, 1}}, true},
      {"separated by 0.001", {unit}, {{0.2f, 0.2f, 0.001f, 0.2f, 0.2f, 1, 0.3f, 0.5f, 1}}, false},
      {"crossing", {unit}, {{0.2f, 0.2f, -1, 0.2f, 0.2f, 1, 0.4f, 0.3f, 0}}, true},
      {"coplanar overlapping", {unit}, {{0.2f, 0.2f, 0, 1.2f, 0.2f, 0, 0.2f, 1.2f, 0}}, true},
      {"coplanar nested", {unit}, {{0.1f, 0.1f, 0, 0.3f, 0.1f, 0, 0.1f, 0.3f, 0}}, true},
      {"coplanar apart", {unit}, {{2, 2, 0, 3, 2, 0, 2, 3, 0}}, false},
      {"coplanar edge contact", {unit}, {{1, 0, 0, 0, 1, 0, 1, 1, 0}}, true},
      {"box inside box", BoxMesh(0, 0, 0, 10, 10, 10), BoxMesh(2, 2, 2, 8, 8, 8), false},
      {"boxes overlapping", BoxMesh(0, 0, 0, 10, 10, 10), BoxMesh(8, 8, 8, 12, 12, 12), true},
      {"boxes face to face", BoxMesh(0, 0, 0, 10, 10, 10), BoxMesh(10, 2, 2, 12, 8, 8), true},
      {"boxes 0.001 apart", BoxMesh(0, 0, 0, 10, 10, 10), BoxMesh(10.001f, 2, 2, 12, 8, 8),
       false},
  };
  // The same answers in any unit of length.
  for (float scale : kScales)
    for (const PairCase& c : cases) {
      auto a = MakeModel(Scaled(c.a, scale)), b = MakeModel(Scaled(c.b, scale));
      EXPECT_EQ(a->Collides(b.get()), c.collides) << c.name << " at scale " << scale;
      EXPECT_EQ(b->Collides(a.get()), c.collides) << c.name << " (reversed) at scale " << scale;
    }
}

TEST(MImpactCollides, GapBelowAMillimetreInMetres) {
  // Two facets 30 mm wide, one 0.967 mm above the other, in metres: not touching.
  const Tri lower = {0, 0, 0, 0.03f, 0, 0, 0, 0.03f, 0};
  const Tri upper = {0.005f, 0.005f, 0.000967f, 0.035f, 0.005f, 0.000967f,
                     0.005f, 0.035f, 0.000967f};
  for (float scale : kScales) {
    const Tri p = Scaled({lower}, scale)[0], q = Scaled({upper}, scale)[0];
    const Vec3 v[3] = {Vec3(p.data()), Vec3(p.data() + 3), Vec3(p.data() + 6)};
    const Vec3 u[3] = {Vec3(q.data()), Vec3(q.data() + 3), Vec3(q.data() + 6)};
    EXPECT_FALSE(mimpact::TrianglesIntersect(v, u)) << "scale " << scale;
    EXPECT_FALSE(mimpact::TrianglesIntersect(u, v)) << "scale " << scale;
    auto a = MakeModel({p}), b = MakeModel({q});
    EXPECT_FALSE(a->Collides(b.get())) << "scale " << scale;
  }
}

TEST(MImpactCollides, DrillOverBarInAnyUnit) {
  // A 10 mm drill over the top face of a 70 x 66 mm bar: 0.5 mm above it, then 0.5 mm into it.
  const std::vector<std::array<float, 2>> outline = {{0, 0}, {70, 0}, {70, 66}, {0, 66}};
  const auto bar = ExtrudedMesh(outline, 600, 20), drill = DrillMesh(5, 3, 40, 32);
  for (float scale : kScales) {
    auto a = MakeModel(Scaled(bar, scale)), b = MakeModel(Scaled(drill, scale));
    for (float depth : {0.5f, -0.5f})
      for (float x : {10.0f, 35.0f, 60.0f})
        for (float z : {15.0f, 300.0f, 585.0f}) {
          auto at = RigidTransform(1, 0, 0, -1.5707963f, x * scale, (66 + depth) * scale,
                                   z * scale);
          EXPECT_EQ(a->Collides(b.get(), -1, 0, at.data()), depth < 0)
              << "scale " << scale << " x " << x << " z " << z << " depth " << depth;
        }
  }
}

TEST(MImpactCollides, PlacementsAndRecordedHit) {
  const Tri ta = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const Tri tb = {10.2f, 0.2f, -1, 10.2f, 0.2f, 1, 10.4f, 0.3f, 0};
  auto a = MakeModel({{5, 5, 5, 6, 5, 5, 5, 6, 5}, ta});
  auto b = MakeModel({tb});
  EXPECT_FALSE(a->Collides(b.get()));
  ASSERT_TRUE(a->SetTransform(kMove));
  ASSERT_TRUE(a->Collides(b.get()));
  int mine = -1, other = -1;
  a->GetCollidingTriangleIndices(&mine, &other);
  EXPECT_EQ(mine, 1);
  EXPECT_EQ(other, 0);
  float t1[9], t2[9];
  a->GetCollidingTriangles(t1, t2, true);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(t1[i], ta[i]);  // exactly as added
  EXPECT_NEAR(t2[0], 0.2f, 1e-5);                          // the other's, in this model's frame
  a->GetCollidingTriangles(t1, nullptr, false);
  EXPECT_FLOAT_EQ(t1[0], 10.0f);
  float p[3];
  a->GetCollisionPoint(p, true);
  EXPECT_NEAR(p[2], 0.0f, 1e-4);  // on this model's triangle plane
  EXPECT_GE(p[0], 0.2f - 1e-4);
  EXPECT_LE(p[0], 0.4f + 1e-4);
  a->GetCollisionPoint(p, false);
  EXPECT_GT(p[0], 10.0f);

  // A transform passed to the query places the other model instead of its own.
  const float back[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -10, 0, 0, 1};
  EXPECT_FALSE(a->Collides(b.get(), -1, 0, back));
}

// Two triangles tip to tip where the spheres round their boxes nearly meet, the second steep
// across the first's plane: a little overlapping they collide, a little apart they do not,
// whatever both are placed by.
TEST(MImpactCollides, TipToTipUnderAnyPlacement) {
  const Tri a = {0, 0, 0, 1, 0, 0, 0, 1, 0};  // its box's corner at (1, 0, 0), centre (0.25, 0.25)
  const float ux = 0.9486833f, uy = -0.3162278f;  // from that centre out through the corner
  std::array<float, 16> stretched = RigidTransform(0, 0, 1, 0.3f, 5, -2, 1);
  stretched[0] *= 3;  // keeps no angles
  std::array<float, 16> large = RigidTransform(0.6f, 0, 0.8f, 1.1f, 0, 0, 0), small = large;
  for (int i = 0; i < 12; ++i) large[i] *= 1000, small[i] *= 0.01f;
  large[12] = 3e4f, small[14] = -0.5f;
  const std::array<float, 16> placements[] = {
      RigidTransform(1, 0, 0, 0, 0, 0, 0), RigidTransform(0, 0.6f, 0.8f, 2.0f, 100, -50, 7),
      large, small, stretched};
  const struct {
    float gap;
    bool collides;
  } gaps[] = {{-1e-3f, true}, {1e-3f, false}, {0.02f, false}, {10, false}};
  for (const auto& g : gaps) {
    Tri b;  // a turned half round the corner, tilted about its tip, moved out by the gap
    const float z[3] = {0.5f, 0, -0.5f};
    for (int v = 0; v < 3; ++v) {
      b[v * 3] = 2 - a[v * 3] + g.gap * ux;
      b[v * 3 + 1] = -a[v * 3 + 1] + g.gap * uy;
      b[v * 3 + 2] = z[v];
    }
    auto ma = MakeModel({a}), mb = MakeModel({b});
    for (const auto& place : placements) {
      ASSERT_TRUE(ma->SetTransform(place.data()));
      ASSERT_TRUE(mb->SetTransform(place.data()));
      EXPECT_EQ(ma->Collides(mb.get()), g.collides) << "gap " << g.gap << " scale " << place[0];
      EXPECT_EQ(mb->Collides(ma.get()), g.collides) << "gap " << g.gap << " (reversed)";
    }
  }
}

TEST(MImpactCollides, MisuseThrowsInconsistency) {
  auto a = MakeModel({{0, 0, 0, 1, 0, 0, 0, 1, 0}});
  auto open = MakeModel({{0, 0, 0, 1, 0, 0, 0, 1, 0}}, false);
  EXPECT_THROW(a->AddTriangle(0, 0, 0, 1, 0, 0, 0, 1, 0), Inconsistency);
  EXPECT_THROW(a->Finalize(), Inconsistency);
  EXPECT_THROW(a->Collides(open.get()), Inconsistency);
  EXPECT_THROW(open->Collides(a.get()), Inconsistency);
  const float o[3] = {0.2f, 0.2f, 5}, d[3] = {0, 0, -1};
  EXPECT_FALSE(open->RayCollides(o, d));
  EXPECT_FALSE(open->SphereCollides(o, 100));
  a->SetTriangleCount(10);  // no effect once finalized
}

TEST(MImpactCollides, EmptyModelTouchesNothing) {
  auto empty = MakeModel({});
  auto a = MakeModel(BoxMesh(0, 0, 0, 1, 1, 1));
  EXPECT_FALSE(empty->Collides(a.get()));
  EXPECT_FALSE(a->Collides(empty.get()));
  const float o[3] = {0, 0, 0}, d[3] = {1, 0, 0};
  EXPECT_FALSE(empty->RayCollides(o, d));
  EXPECT_FALSE(empty->SphereCollides(o, 10));
}

TEST(MImpactTransform, SingularTransformIsRefused) {
  auto a = MakeModel({{0, 0, 0, 1, 0, 0, 0, 1, 0}});
  auto b = MakeModel({{0.2f, 0.2f, -1, 0.2f, 0.2f, 1, 0.4f, 0.3f, 0}});
  const float zero[16] = {};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float withNan[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, nan, 0, 0, 1};
  const float flat[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};  // z scaled to 0
  const float o[3] = {0.2f, 0.2f, 5}, d[3] = {0, 0, -1};
  for (const float* m : {zero, withNan, flat}) {
    EXPECT_FALSE(a->SetTransform(m));
    EXPECT_THROW(a->Collides(b.get()), Inconsistency);
    EXPECT_THROW(b->Collides(a.get()), Inconsistency);
    EXPECT_THROW(a->RayCollides(o, d), Inconsistency);
    EXPECT_THROW(a->SphereCollides(o, 1), Inconsistency);
    EXPECT_THROW(b->Collides(a.get(), -1, 0, m), Inconsistency);
  }
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  EXPECT_TRUE(a->SetTransform(identity));
  EXPECT_TRUE(a->Collides(b.get()));
  EXPECT_TRUE(a->RayCollides(o, d));
}

TEST(MImpactTransform, StaticModelUsesItsStoredInverse) {
  std::unique_ptr<CollisionObject> s(CreateCollisionObject(true));
  s->AddTriangle(0, 0, 0, 1, 0, 0, 0, 1, 0);
  s->Finalize();
  auto m = RigidTransform(0, 0, 1, 0.5f, 3, 4, 5);
  ASSERT_TRUE(s->SetTransform(m.data()));
  // The world point of model point (0.2, 0.2, 0), reached by a ray along the placed normal.
  const float px = m[0] * 0.2f + m[4] * 0.2f + m[12], py = m[1] * 0.2f + m[5] * 0.2f + m[13];
  const float o[3] = {px, py, 10}, d[3] = {0, 0, -1};
  ASSERT_TRUE(s->RayCollides(o, d));
  float p[3];
  s->GetCollisionPoint(p, true);
  EXPECT_NEAR(p[0], 0.2f, 1e-5);
  EXPECT_NEAR(p[1], 0.2f, 1e-5);
}

TEST(MImpactRay, ClosestAndFirstHit) {
  // Two parallel triangles; the tree takes the lower one (z = 1) first.
  auto m = MakeModel({{-1, -1, 2, 1, -1, 2, 0, 1, 2}, {-1, -1, 1, 1, -1, 1, 0, 1, 1}});
  const float o[3] = {0, 0, 10}, down[3] = {0, 0, -1};
  float p[3];
  int mine = -1;
  ASSERT_TRUE(m->RayCollides(o, down, true));
  m->GetCollisionPoint(p, true);
  EXPECT_FLOAT_EQ(p[2], 2.0f);
  m->GetCollidingTriangleIndices(&mine, nullptr);
  EXPECT_EQ(mine, 0);
  ASSERT_TRUE(m->RayCollides(o, down, false));
  m->GetCollisionPoint(p, true);
  EXPECT_FLOAT_EQ(p[2], 1.0f);

  // Segments: too short, long enough, a minimum moving the origin, a negative maximum.
  EXPECT_FALSE(m->RayCollides(o, down, true, 0, 7.5f));
  EXPECT_TRUE(m->RayCollides(o, down, true, 0, 8.0f));
  EXPECT_FALSE(m->RayCollides(o, down, true, 9.5f, 20));
  const float up[3] = {0, 0, 1};
  ASSERT_TRUE(m->RayCollides(o, up, true, 0, -20));
  m->GetCollisionPoint(p, true);
  EXPECT_FLOAT_EQ(p[2], 2.0f);
  // Parallel to the faces and beside them.
  const float side[3] = {1, 0, 0}, beside[3] = {-5, 0, 1.5f};
  EXPECT_FALSE(m->RayCollides(beside, side));
  const float miss[3] = {5, 5, 10};
  EXPECT_FALSE(m->RayCollides(miss, down));
}

TEST(MImpactSphere, EdgeAtExactRadiusDoesNotCount) {
  auto m = MakeModel({{0, 0, 0, 1, 0, 0, 0, 1, 0}});
  const float c[3] = {0.5f, -1, 0};
  EXPECT_FALSE(m->SphereCollides(c, 1.0f));
  ASSERT_TRUE(m->SphereCollides(c, 1.001f));
  float p[3];
  m->GetCollisionPoint(p, true);
  EXPECT_FLOAT_EQ(p[0], 0.5f);
  EXPECT_FLOAT_EQ(p[1], 0.0f);
  // Above the face: the projected centre is the contact point, placed by the transform.
  ASSERT_TRUE(m->SetTransform(kMove));
  const float above[3] = {10.25f, 0.25f, 0.5f};
  EXPECT_FALSE(m->SphereCollides(above, 0.49f));
  ASSERT_TRUE(m->SphereCollides(above, 0.5f));
  m->GetCollisionPoint(p, true);
  EXPECT_FLOAT_EQ(p[0], 0.25f);
  m->GetCollisionPoint(p, false);
  EXPECT_FLOAT_EQ(p[0], 10.25f);
  EXPECT_FLOAT_EQ(p[2], 0.0f);
}

// Every triangle is reached once through the tree, and every node's box holds the vertices of
// the triangles below it with little to spare along its thinnest axis.
void ExpectSoundTree(const mimpact::CollisionModel3DImpl& m, float thinnest) {
  const auto& nodes = m.Nodes();
  const auto& tris = m.Triangles();
  ASSERT_FALSE(nodes.empty());
  std::vector<int> seen(tris.size(), 0);
  std::vector<std::pair<int, int>> ranges(nodes.size());  // triangles below each node
  // Nodes are in depth-first order, so children follow their parent.
  for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
    const auto& n = nodes[i];
    if (n.IsLeaf()) {
      ranges[i] = {n.next, n.next + n.count};
      for (int t = n.next; t < n.next + n.count; ++t) ++seen[tris[t].index];
    } else {
      ASSERT_GT(n.next, i + 1);
      ranges[i] = {ranges[i + 1].first, ranges[n.next].second};
      EXPECT_EQ(ranges[i + 1].second, ranges[n.next].first);
    }
    float least = 3e38f;
    for (int k = 0; k < 3; ++k) least = std::min(least, n.half[k]);
    EXPECT_LE(least, thinnest) << "node " << i;
    for (int t = ranges[i].first; t < ranges[i].second; ++t)
      for (const Vec3& v : tris[t].v)
        for (int k = 0; k < 3; ++k)
          EXPECT_LE(std::fabs(mimpact::Dot(n.axis[k], v - n.centre)), n.half[k]) << "node " << i;
  }
  for (int s : seen) EXPECT_EQ(s, 1);
}

TEST(MImpactTree, BoxesFitTheirTriangles) {
  mimpact::CollisionModel3DImpl one(false);
  one.AddTriangle(0, 0, 0, 1, 0, 0, 0, 1, 0);
  one.Finalize();
  ASSERT_EQ(one.Nodes().size(), 1u);
  EXPECT_EQ(one.Nodes()[0].count, 1);
  ExpectSoundTree(one, 1e-5f);

  mimpact::CollisionModel3DImpl same(false);  // same centroid: the tree still ends in leaves
  for (int k = 0; k < 5; ++k) same.AddTriangle(0, 0, 0, 3, 0, 0, 0, 3, 0);
  same.Finalize();
  ExpectSoundTree(same, 1e-5f);

  // A tilted flat grid: every box is flat along the grid's normal, not as thick as it is wide.
  mimpact::CollisionModel3DImpl tilted(false);
  const auto turn = RigidTransform(0.6f, 0, 0.8f, 0.7f, 5, 5, 5);
  for (const Tri& t : GridMesh(8, 1, 0, 0, 0)) {
    float p[9];
    for (int v = 0; v < 3; ++v)
      for (int i = 0; i < 3; ++i)
        p[v * 3 + i] = turn[i] * t[v * 3] + turn[4 + i] * t[v * 3 + 1] + turn[12 + i];
    tilted.AddTriangle(p, p + 3, p + 6);
  }
  tilted.Finalize();
  ExpectSoundTree(tilted, 1e-4f);

  mimpact::CollisionModel3DImpl sphere(false);
  for (const Tri& t : SphereMesh(500, 1, 0, 0, 0)) sphere.AddTriangle(t.data(), t.data() + 3, t.data() + 6);
  sphere.Finalize();
  ExpectSoundTree(sphere, 1.0f);
}

// The tree built on several threads is the serial one, node for node and in the same order of
// triangles, for spans just around the sizes that hand a half to another thread.
TEST(MImpactTree, ThreadsBuildTheSerialTree) {
  auto build = [](const std::vector<Tri>& tris, const char* threads) {
    setenv("TORNIX_THREADS", threads, 1);
    auto m = std::make_unique<mimpact::CollisionModel3DImpl>(false);
    for (const Tri& t : tris) m->AddTriangle(t.data(), t.data() + 3, t.data() + 6);
    m->Finalize();
    unsetenv("TORNIX_THREADS");
    return m;
  };
  auto same = [](const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
  for (int n : {3000, 5000, 20000}) {
    const auto tris = SphereMesh(n, 1, 0, 0, 0);
    const auto serial = build(tris, "1");
    for (const char* threads : {"2", "5", "16"}) {
      const auto parallel = build(tris, threads);
      SCOPED_TRACE(std::to_string(n) + " triangles, " + threads + " threads");
      ASSERT_EQ(parallel->Nodes().size(), serial->Nodes().size());
      for (size_t i = 0; i < serial->Nodes().size(); ++i) {
        const auto &a = serial->Nodes()[i], &b = parallel->Nodes()[i];
        ASSERT_TRUE(a.next == b.next && a.count == b.count && same(a.centre, b.centre) &&
                    same(a.half, b.half) && same(a.axis[0], b.axis[0]) &&
                    same(a.axis[1], b.axis[1]) && same(a.axis[2], b.axis[2]))
            << "node " << i;
      }
      for (size_t i = 0; i < serial->Triangles().size(); ++i)
        ASSERT_EQ(parallel->Triangles()[i].index, serial->Triangles()[i].index) << i;
    }
    ExpectSoundTree(*serial, 1.01f);
  }
}

// A digest of a tree: every node's box bits, links and count, and the triangles in the tree's
// order with their indices.
uint64_t TreeDigest(const mimpact::CollisionModel3DImpl& m) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  auto mix = [&h](const void* p, size_t size) {
    for (size_t i = 0; i < size; ++i)
      h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
  };
  for (const auto& n : m.Nodes()) {
    for (const Vec3* v : {&n.axis[0], &n.axis[1], &n.axis[2], &n.centre, &n.half})
      for (float f : {v->x, v->y, v->z}) mix(&f, sizeof f);
    mix(&n.next, sizeof n.next);
    mix(&n.count, sizeof n.count);
  }
  for (const auto& t : m.Triangles()) {
    for (const Vec3& v : t.v)
      for (float f : {v.x, v.y, v.z}) mix(&f, sizeof f);
    mix(&t.index, sizeof t.index);
  }
  return h;
}

// The trees of a few meshes keep every bit of every box as the build made them when each node's
// axes were found on their own: round, far from the origin, flat on a model plane (signed
// zeros), axis-parallel walls, random, and many triangles alike. The digests are those of an
// x86-64 build (SSE2 arithmetic, nothing fused).
TEST(MImpactTree, BuildKeepsEveryBox) {
  std::mt19937 rng(7);
  const std::vector<std::array<float, 2>> outline = {{0, 0}, {70, 0}, {70, 52}, {40, 80}, {0, 46}};
  std::vector<Tri> alike(9, Tri{0, 0, 0, 3, 0, 0, 0, 3, 0});
  for (int k = 0; k < 8; ++k)
    alike.push_back({float(k), 0, 0, float(k + 1), 0, 0, float(k + 2), 0, 0});
  const struct {
    const char* name;
    std::vector<Tri> tris;
    uint64_t digest;
  } cases[] = {
      {"sphere", SphereMesh(1000, 1, 0, 0, 0), 5744464653760302710ull},
      {"far sphere", SphereMesh(300, 1000, 1e5f, -3e4f, 7), 6638361558007751654ull},
      {"torus", TorusMesh(777, 1, 0.25f, 0, 0, 0), 5769385452012275633ull},
      {"flat grid", GridMesh(8, 1, -3, -2, 0), 8023881925203882882ull},
      {"bar", ExtrudedMesh(outline, 3000, 10), 1620522418899394973ull},
      {"random", RandomMesh(rng, 301, 4, 0.6f), 16011566973924037867ull},
      {"alike", alike, 12523390510576178732ull},
  };
  for (const auto& c : cases) {
    mimpact::CollisionModel3DImpl m(false);
    for (const Tri& t : c.tris) m.AddTriangle(t.data(), t.data() + 3, t.data() + 6);
    m.Finalize();
    EXPECT_EQ(TreeDigest(m), c.digest) << c.name;
  }
}

// Every triangle pair, in double: the other's triangles placed by the double product of this
// model's inverse and the other's placement (both rigid: the inverse is the transposed rotation
// and the reversed move).
bool BruteForce(const std::vector<Tri>& ta, const std::array<float, 16>& ma,
                const std::vector<Tri>& tb, const std::array<float, 16>& mb) {
  double rel[3][4];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      rel[i][j] = 0;
      for (int k = 0; k < 3; ++k) rel[i][j] += double(ma[i * 4 + k]) * mb[j * 4 + k];
    }
    rel[i][3] = 0;
    for (int k = 0; k < 3; ++k)
      rel[i][3] += double(ma[i * 4 + k]) * (double(mb[12 + k]) - ma[12 + k]);
  }
  for (const Tri& b : tb) {
    double u[3][3];
    for (int v = 0; v < 3; ++v)
      for (int i = 0; i < 3; ++i)
        u[v][i] = rel[i][0] * b[v * 3] + rel[i][1] * b[v * 3 + 1] + rel[i][2] * b[v * 3 + 2] +
                  rel[i][3];
    for (const Tri& a : ta) {
      const double w[3][3] = {{a[0], a[1], a[2]}, {a[3], a[4], a[5]}, {a[6], a[7], a[8]}};
      if (mimpact::TrianglesIntersect(w, u)) return true;
    }
  }
  return false;
}

TEST(MImpactCollides, TreeAgreesWithBruteForceInAnyUnit) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> u(-1, 1), angle(0, 6.2831853f);
  auto pose = [&](float reach) {
    const Vec3 axis = mimpact::Normalized(Vec3(u(rng), u(rng), u(rng)));
    return RigidTransform(axis.x, axis.y, axis.z, angle(rng), reach * u(rng), reach * u(rng),
                          reach * u(rng));
  };
  // 100 pairs of random meshes, 100 pose pairs each, every pose at every scale.
  int hits = 0, total = 0;
  for (int mesh = 0; mesh < 100; ++mesh) {
    const auto ta = RandomMesh(rng, 30, 4, 0.6f), tb = RandomMesh(rng, 30, 4, 0.6f);
    std::vector<std::vector<Tri>> sa, sb;
    std::vector<std::unique_ptr<CollisionObject>> a, b;
    for (float scale : kScales) {
      sa.push_back(Scaled(ta, scale)), sb.push_back(Scaled(tb, scale));
      a.push_back(MakeModel(sa.back())), b.push_back(MakeModel(sb.back()));
    }
    for (int k = 0; k < 100; ++k) {
      const auto ma = pose(1), mb = pose(3);
      bool first = false;
      for (size_t s = 0; s < std::size(kScales); ++s) {
        auto pa = ma, pb = mb;
        for (int i = 12; i < 15; ++i) pa[i] *= kScales[s], pb[i] *= kScales[s];
        ASSERT_TRUE(a[s]->SetTransform(pa.data()));
        ASSERT_TRUE(b[s]->SetTransform(pb.data()));
        const bool tree = a[s]->Collides(b[s].get());
        ASSERT_EQ(tree, BruteForce(sa[s], pa, sb[s], pb))
            << "mesh " << mesh << " pose " << k << " scale " << kScales[s];
        if (s == 0) first = tree;
        ASSERT_EQ(tree, first) << "mesh " << mesh << " pose " << k << " scale " << kScales[s];
      }
      hits += first, ++total;
    }
  }
  // The random pairs cover both answers.
  EXPECT_GT(hits, total / 10);
  EXPECT_LT(hits, total * 9 / 10);
}

TEST(MImpactCollides, TimeLimit) {
  // A sphere just inside another, closer than its facets are wide: the query has to visit every
  // close pair and finds nothing.
  auto a = MakeModel(SphereMesh(200000, 1, 0, 0, 0));
  auto b = MakeModel(SphereMesh(200000, 0.9995f, 0, 0, 0));
  EXPECT_THROW(a->Collides(b.get(), -1, 1), TimeoutExpired);
  EXPECT_FALSE(a->Collides(b.get(), -1, 0));  // no limit; the model is usable after a timeout
}

}  // namespace
