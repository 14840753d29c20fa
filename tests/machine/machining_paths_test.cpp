// The machine paths of machinings built from their geometry, checked against the machinings'
// own solids.
#include <gtest/gtest.h>

#include "machine/doc_machinings.h"
#include "machine/machining_paths.h"
#include "machine/tool_paths.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/document/doc_fixture.h"
#include "tests/machine/geometry_checks.h"

namespace {

using namespace machine;

class MachiningPaths : public doc_test::DocTest {};

// Every hole of the samples is reached at its depth on its axis; every pocket's tool centre stays
// inside its outline by the tool radius and reaches its floor. A muted machining has no path.
TEST_F(MachiningPaths, HolesReachTheirDepthOnTheirAxisAndPocketsStayInside) {
  geometry_checks::Counts all;
  for (const char* name : doc_test::kSamplePieces) {
    SCOPED_TRACE(name);
    doc_->DeleteAllBars();
    Open(name);
    const std::vector<MachiningPath> ms = CollectCurrentMachinings(*doc_, {});
    std::vector<geometry_checks::Point> feed;
    for (size_t k = 0; k < ms.size(); ++k) {
      EXPECT_EQ(ms[k].moves.empty(), doc_->m_currentBar->cuts[k]->IsMuted()) << k;
      for (const CToolMove& mv : ms[k].moves)
        if (mv.Kind() == CToolMove::kPathPoint) {
          const ToolMoveCoordinates c = mv.GetCoordinates();
          feed.push_back({c.x + ms[k].origin.x, c.y + ms[k].origin.y, c.z + ms[k].origin.z});
        }
    }
    const geometry_checks::Counts n = geometry_checks::ExpectMachined(*doc_->m_currentBar, feed);
    all.holes += n.holes;
    all.pockets += n.pockets;
  }
  EXPECT_GT(all.holes, 0);
  EXPECT_GT(all.pockets, 0);
}

// A row of repetitions is machined at each of its positions; the walk of the machining is left
// as it was.
TEST_F(MachiningPaths, RepetitionsAreEachMachined) {
  Open("JAMB");
  QCut* hole = nullptr;
  for (QCut* c : doc_->m_currentBar->cuts)
    if (c->Lav.kind == 1 && !c->IsMuted()) hole = c;
  ASSERT_NE(hole, nullptr);
  const auto single = MachiningToolPath(*hole, 0, 0);
  auto plunges = [](const std::vector<CToolMove>& moves) {
    int n = 0;
    for (size_t i = 1; i < moves.size(); ++i)
      n += moves[i - 1].Kind() == CToolMove::kPosition0 && moves[i].Kind() == CToolMove::kPathPoint;
    return n;
  };
  const int passes = static_cast<int>(PassDepths(*hole).size());
  EXPECT_EQ(plunges(single), passes);
  // A row from the hole's position to 80 mm further, 40 mm apart.
  MultiVector& row3 = hole->position;
  row3.mode = 1;
  row3.SetVectorFromText(1, "40");
  row3.SetVectorFromText(3, row3.GetVectorText(0));
  row3.endV.offset += 80;
  const int before = hole->position.index;
  const auto row = MachiningToolPath(*hole, 0, 0);
  EXPECT_EQ(hole->position.index, before);
  EXPECT_EQ(plunges(row), 3 * passes);
  ASSERT_EQ(row.size(), 3 * single.size());
  for (size_t i = 0; i < single.size(); ++i)
    EXPECT_NEAR(row[i + 2 * single.size()].GetCoordinates().x - single[i].GetCoordinates().x, 80, 1e-6) << i;
}

// A machining that has no path is left out of the tool moves, without a connection to it.
TEST_F(MachiningPaths, AMachiningWithoutAPathIsSkipped) {
  Open("SASH");
  std::vector<MachiningPath> ms = CollectCurrentMachinings(*doc_, {});
  ASSERT_GE(ms.size(), 2u);
  for (MachiningPath& m : ms) m.enabled = true;
  ms[0].moves.clear();
  StandardProcessor p;
  std::vector<int32_t> clamps;
  COperationList ops;
  BuildOperationList(ops, doc_->GetCurrentBarIndex(), ms, p, clamps);
  const ToolMoves tm = BuildToolMoves(ops, ms, p, true, clamps);
  for (const CToolMove& m : tm.moves) {
    const COperation& op = *ops.items[m.Index()];
    EXPECT_FALSE(op.kind == COperation::kMachiningRef && op.CutIndex() == ms[0].cut);
    if (op.kind == COperation::kNamedStep) EXPECT_NE(op.Value2(), ms[0].cut);
  }
}

}  // namespace
