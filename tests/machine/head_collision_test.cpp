#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ldt/ldt_env.h"
#include "machine/doc_machinings.h"
#include "machine/head_collision.h"
#include "model/qbar.h"
#include "tests/document/doc_fixture.h"

namespace {

using namespace machine;

// Where the head's matrix takes a point of its own frame.
void Apply(const Matrix4& m, const float p[3], double out[3]) {
  for (int r = 0; r < 3; ++r) out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
}

TEST(HeadPlacement, TheAxisStandsUpAndTurns) {
  const float up[3] = {0, 0, 10};
  double p[3];
  Apply(HeadMatrix(100, 20, 5, 0, 0), up, p);
  EXPECT_NEAR(p[0], 100, 1e-5);
  EXPECT_NEAR(p[1], 30, 1e-5);
  EXPECT_NEAR(p[2], 5, 1e-5);
  Apply(HeadMatrix(0, 0, 0, 90, 270), up, p);  // tilted to the horizontal, across the bar
  EXPECT_NEAR(p[1], 0, 1e-5);
  EXPECT_NEAR(p[2], -10, 1e-5);
  Apply(HeadMatrix(0, 0, 0, 90, 0), up, p);  // and turned about the vertical to the bar's axis
  EXPECT_NEAR(p[0], -10, 1e-5);
  EXPECT_NEAR(p[2], 0, 1e-5);
}

std::unique_ptr<CollisionObject> ClampBox(float height) {
  std::unique_ptr<CollisionObject> m(CreateCollisionObject(true));
  const float lo[3] = {-30, -100, -150}, hi[3] = {30, height, 150};
  AddBox(*m, lo, hi);
  m->Finalize();
  return m;
}

ToolMoves Along(std::initializer_list<double> xs, double y) {
  ToolMoves t;
  int i = 0;
  for (double x : xs) {
    t.moves.emplace_back(CToolMove::kPathPoint, i++, 1, x, y, 0, 0, 0, 0, 0);
    t.toolChanges.emplace_back();
  }
  return t;
}

TEST(HeadCollisionPass, APlantedClampIsFoundAndFollowsItsMoves) {
  HeadModel head;
  auto clamp = ClampBox(50);
  CollisionScene scene;
  scene.clamps.push_back({clamp.get(), 500000});
  // The tool passes x = 500 at height 20: inside the clamp; at x = 100 it is clear.
  ToolMoves tm = Along({100, 500}, 20);
  auto hits = RunCollisionPass(tm, head, scene);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0].move, 1u);
  EXPECT_EQ(hits[0].part, HeadCollision::kTool);
  EXPECT_EQ(hits[0].obstacle, HeadCollision::kClamp);
  // Above the clamp by more than the tool: the spindle still meets a tall clamp.
  tm = Along({500}, 120);
  auto tall = ClampBox(250);
  scene.clamps[0].model = tall.get();
  hits = RunCollisionPass(tm, head, scene);
  bool spindleHit = false;
  for (const HeadCollision& h : hits) spindleHit |= h.part == HeadCollision::kSpindle;
  EXPECT_TRUE(spindleHit);
  // A clamp move out of the way first: no collision.
  ToolMoves moved;
  moved.moves.push_back(CToolMove::ClampMove(0, 0, 900000));
  moved.toolChanges.emplace_back();
  moved.moves.emplace_back(CToolMove::kPathPoint, 1, 1, 500, 20, 0, 0, 0, 0, 0);
  moved.toolChanges.emplace_back();
  scene.clamps[0].model = clamp.get();
  EXPECT_TRUE(RunCollisionPass(moved, head, scene).empty());
}

class SampleHeadCollision : public doc_test::DocTest {};

TEST_F(SampleHeadCollision, CleanSamplePiecesHaveNone) {
  for (const char* name : doc_test::kSamplePieces) {
    SCOPED_TRACE(name);
    doc_->DeleteAllBars();
    Open(name);
    const auto ms = CollectCurrentMachinings(*doc_, {});
    StandardProcessor p;
    std::vector<int32_t> clamps;
    COperationList ops;
    BuildOperationList(ops, doc_->GetCurrentBarIndex(), ms, p, clamps);
    const ToolMoves tm = BuildToolMoves(ops, ms, p, true, clamps);
    HeadModel head;
    auto clamp = ClampBox(40);
    CollisionScene scene;
    if (doc_->m_currentBar->profile) scene.pieces.push_back(ldt::Profiles().Collision(*doc_->m_currentBar->profile));
    // Clamps beyond both ends of the piece.
    scene.clamps.push_back({clamp.get(), -200000});
    scene.clamps.push_back({clamp.get(), static_cast<int32_t>((doc_->m_currentBar->length + 200) * 1000)});
    EXPECT_TRUE(RunCollisionPass(tm, head, scene).empty());
    // The same clamp under the first machining is found.
    scene.clamps[0].position = static_cast<int32_t>(ms.front().Start().x * 1000);
    scene.clamps[0].model = ClampBox(static_cast<float>(ms.front().Start().y + 50)).release();
    EXPECT_FALSE(RunCollisionPass(tm, head, scene).empty());
    delete scene.clamps[0].model;
  }
}

}  // namespace
