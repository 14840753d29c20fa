#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "libs/mimpact/collision_model.h"
#include "libs/mimpact/geometry.h"
#include "tests/mimpact/mesh_util.h"

using namespace mimpact_test;
using mimpact::Vec3;

namespace {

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
  for (const PairCase& c : cases) {
    auto a = MakeModel(c.a), b = MakeModel(c.b);
    EXPECT_EQ(a->Collides(b.get()), c.collides) << c.name;
    EXPECT_EQ(b->Collides(a.get()), c.collides) << c.name << " (reversed)";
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

TEST(MImpactTree, BucketsAndFlatBoxes) {
  mimpact::CollisionModel3DImpl one(false);
  one.AddTriangle(0, 0, 0, 1, 0, 0, 0, 1, 0);
  one.Finalize();
  EXPECT_EQ(one.Root().ChildCount(), 0);
  EXPECT_EQ(one.Root().TriangleCount(), 1);

  mimpact::CollisionModel3DImpl same(false);  // same centroid, cannot be separated
  same.AddTriangle(0, 0, 0, 3, 0, 0, 0, 3, 0);
  same.AddTriangle(1, 1, 0, 2, 0, 0, 0, 2, 0);
  same.Finalize();
  EXPECT_EQ(same.Root().ChildCount(), 0);
  EXPECT_EQ(same.Root().TriangleCount(), 2);

  mimpact::CollisionModel3DImpl flat(false);
  for (const Tri& t : GridMesh(2, 1, 0, 0, 0)) flat.AddTriangle(t.data(), t.data() + 3, t.data() + 6);
  flat.Finalize();
  const auto& root = flat.Root();
  EXPECT_EQ(root.ChildCount(), 2);
  EXPECT_EQ(root.TriangleCount(), 0);
  EXPECT_FLOAT_EQ(root.size.z, 0.002f);
  EXPECT_FLOAT_EQ(root.min.z, -0.001f);
  EXPECT_EQ(flat.Triangles()[0].size.z, 0.0f);  // a triangle's own box keeps extent 0
  // Every triangle is reached exactly once through the tree.
  std::vector<int> seen(flat.Triangles().size(), 0);
  std::vector<const mimpact::BoxTreeNode*> stack{&root};
  while (!stack.empty()) {
    const mimpact::BoxTreeNode* n = stack.back();
    stack.pop_back();
    for (int i = 0; i < n->ChildCount(); ++i) stack.push_back(n->ChildAt(i));
    if (n->ChildCount() == 0)
      for (int i = 0; i < n->TriangleCount(); ++i) ++seen[n->TriangleAt(i)->Index()];
  }
  for (int s : seen) EXPECT_EQ(s, 1);
}

TEST(MImpactCollides, TreeAgreesWithBruteForce) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> u(-1, 1), angle(0, 6.2831853f);
  int hits = 0;
  for (int k = 0; k < 1000; ++k) {
    mimpact::CollisionModel3DImpl a(false), b(false);
    const auto ta = RandomMesh(rng, 40, 4, 0.6f), tb = RandomMesh(rng, 40, 4, 0.6f);
    for (const Tri& t : ta) a.AddTriangle(t.data(), t.data() + 3, t.data() + 6);
    for (const Tri& t : tb) b.AddTriangle(t.data(), t.data() + 3, t.data() + 6);
    a.Finalize();
    b.Finalize();
    Vec3 axis = mimpact::Normalized(Vec3(u(rng), u(rng), u(rng)));
    auto ma = RigidTransform(axis.x, axis.y, axis.z, angle(rng), u(rng), u(rng), u(rng));
    axis = mimpact::Normalized(Vec3(u(rng), u(rng), u(rng)));
    auto mb = RigidTransform(axis.x, axis.y, axis.z, angle(rng), 3 * u(rng), 3 * u(rng),
                             3 * u(rng));
    ASSERT_TRUE(a.SetTransform(ma.data()));
    ASSERT_TRUE(b.SetTransform(mb.data()));

    float inv[16], rel[16];
    ASSERT_TRUE(mimpact::InvertTransform(ma.data(), inv));
    mimpact::MultiplyTransforms(inv, mb.data(), rel);
    const mimpact::Placement place = mimpact::PlacementOf(rel);
    bool brute = false;
    for (size_t j = 0; j < tb.size() && !brute; ++j) {
      const Vec3 placed[3] = {place.Apply(Vec3(tb[j].data())), place.Apply(Vec3(tb[j].data() + 3)),
                              place.Apply(Vec3(tb[j].data() + 6))};
      for (size_t i = 0; i < ta.size() && !brute; ++i) {
        const Vec3 v[3] = {Vec3(ta[i].data()), Vec3(ta[i].data() + 3), Vec3(ta[i].data() + 6)};
        brute = mimpact::TrianglesIntersect(v, placed);
      }
    }
    ASSERT_EQ(a.Collides(&b, -1, 0, nullptr), brute) << "pair " << k;
    hits += brute;
  }
  // The random pairs cover both answers.
  EXPECT_GT(hits, 100);
  EXPECT_LT(hits, 900);
}

TEST(MImpactCollides, TimeLimit) {
  // Two dense grids 0.0005 apart: the query has to visit every close pair and finds nothing.
  auto a = MakeModel(GridMesh(150, 1, 0, 0, 0));
  auto b = MakeModel(GridMesh(150, 1, 0.5f, 0.5f, 0.0005f));
  EXPECT_THROW(a->Collides(b.get(), -1, 1), TimeoutExpired);
  EXPECT_FALSE(a->Collides(b.get(), -1, 0));  // no limit; the model is usable after a timeout
}

}  // namespace
