/*
 * Checks the two stages that lead from machinings to head movements. BuildOperationList joins the
 * machinings with positionings, tool changes and clamp layouts, and BuildToolMoves turns that list
 * into moves which carry the index of their operation. Both stages take a vector of clamp
 * positions and update it, so what a build starts from depends on what the vector holds. The first
 * tests use three short hand-made paths, later ones sample pieces and a machine with shifted axes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "machine/doc_machinings.h"
#include "machine/tool_paths.h"
#include "platform/binary.h"
#include "platform/numbers.h"
#include "tests/document/doc_fixture.h"
#include "tests/ldt/sample_pieces.h"

namespace {

using namespace machine;

std::string Num(double v) { return platform::FormatGeneral(v, 10); }

// One line per operation: P x y z b c, T tool piece cut, M piece cut, K positions.
std::vector<std::string> Describe(const COperationList& ops) {
  std::vector<std::string> out;
  for (const auto& op : ops.items) {
    std::string s;
    switch (op->kind) {
      case COperation::kPositioning: {
        s = "P";
        for (double v : op->Values()) s += " " + Num(v);
        break;
      }
      case COperation::kNamedStep:
        s = "T " + op->Text() + " " + std::to_string(op->Value1()) + " " + std::to_string(op->Value2());
        break;
      case COperation::kMachiningRef:
        s = "M " + std::to_string(op->BarIndex()) + " " + std::to_string(op->CutIndex());
        break;
      default:
        s = "K";
        for (int32_t p : ClampPositions(*op)) s += " " + std::to_string(p);
    }
    out.push_back(s);
  }
  return out;
}

// A path of two points along X at y 10 and z 20, with the head at B 0 and C 90. These figures come
// back in the expected lists: "P 100 10 20 0 90" is the start of Line(0, "T1", 100, 200).
MachiningPath Line(int cut, const std::string& tool, double x0, double x1) {
  MachiningPath m;
  m.piece = 1;
  m.cut = cut;
  m.tool = tool;
  m.startB = m.endB = 0;
  m.startC = m.endC = 90;
  m.moves.emplace_back(CToolMove::kPathPoint, 0, 1, x0, 10, 20, 0, 90, 0, 0);
  m.moves.emplace_back(CToolMove::kPathPoint, 0, 1, x1, 10, 20, 0, 90, 0, 0);
  return m;
}

// Two machinings share T1 and the third needs T2, so after the first loading there is one change,
// before cut 2. The piece index 1 is the one passed to BuildOperationList.
struct ToolPaths : ::testing::Test {
  StandardProcessor p;
  std::vector<MachiningPath> ms{Line(0, "T1", 100, 200), Line(1, "T1", 300, 400),
                                Line(2, "T2", 500, 600)};
  std::vector<int32_t> clamps;
};

TEST_F(ToolPaths, OperationListOfThreeMachiningsWithOneToolChange) {
  COperationList ops;
  BuildOperationList(ops, 1, ms, p, clamps);
  // For a tool change the head withdraws to y 250, turns to C 0, changes, turns back to C 90 and
  // goes down to y 10. Between cuts 0 and 1 the tool stays the same, so the head goes from x 200
  // to 300 at y 10 without withdrawing. The list ends at y 150 with C 0.
  const std::vector<std::string> expected = {
      "P 100 150 20 0 90", "P 100 250 20 0 90", "P 100 250 20 0 0", "T T1 1 0",
      "P 100 250 20 0 0",  "P 100 250 20 0 90", "P 100 10 20 0 90", "M 1 0",
      "P 200 10 20 0 90",  "P 300 10 20 0 90",  "P 300 10 20 0 90", "M 1 1",
      "P 400 10 20 0 90",  "P 400 250 20 0 90", "P 400 250 20 0 0", "T T2 1 2",
      "P 400 250 20 0 0",  "P 500 250 20 0 90", "P 500 10 20 0 90", "M 1 2",
      "P 600 150 20 0 90", "P 600 150 20 0 0"};
  EXPECT_EQ(Describe(ops), expected);
}

// Here the list is input as well as output: it comes in with a clamp layout before each machining,
// and the build adds the connections around them. Clamp positions are in thousandths of the head's
// unit, so clamp 0 at 1000000 is met by the head at x 1000 before it moves to 1500000.
TEST_F(ToolPaths, ClampLayoutsMoveTheFirstClampAndAtToolChanges) {
  COperationList ops;
  ops.items.push_back(std::make_unique<COperation>(ClampOperation({1000000, 2000000})));
  ops.items.push_back(std::make_unique<COperation>(1, 0));
  ops.items.push_back(std::make_unique<COperation>(ClampOperation({1500000, 2000000})));
  ops.items.push_back(std::make_unique<COperation>(1, 1));
  ops.items.push_back(std::make_unique<COperation>(ClampOperation({1500000, 2500000})));
  ops.items.push_back(std::make_unique<COperation>(1, 2));
  ops.items.push_back(std::make_unique<COperation>(ClampOperation({1500000, 2500000})));
  BuildOperationList(ops, 1, ms, p, clamps);
  const std::vector<std::string> d = Describe(ops);
  const std::vector<std::string> expected = {
      "K 1000000 2000000",
      "P 100 150 20 0 90", "P 100 250 20 0 90", "P 100 250 20 0 0", "T T1 1 0",
      "P 100 250 20 0 0",  "P 100 250 20 0 90", "P 100 10 20 0 90", "M 1 0",
      // clamp 0 moves: the head goes to it first
      "P 200 10 20 0 90", "P 1000 10 20 0 90", "K 1500000 2000000", "P 300 10 20 0 90",
      "P 300 10 20 0 90", "M 1 1",
      // clamp 1 moves while the tool changes
      "P 400 10 20 0 90",  "P 400 250 20 0 90", "P 400 250 20 0 0", "T T2 1 2",
      "K 1500000 2500000", "P 400 250 20 0 0",  "P 500 250 20 0 90", "P 500 10 20 0 90", "M 1 2",
      // the last layout moves nothing and waits for no connection
      "P 600 150 20 0 90", "P 600 150 20 0 0"};
  EXPECT_EQ(d, expected);
  // After the build the vector holds the last layout reached.
  EXPECT_EQ(clamps, (std::vector<int32_t>{1500000, 2500000}));

  // With no known positions the first layout moves both clamps. Later layouts give a move just for
  // the clamp that changed: clamp 0 at operation 11 and clamp 1 at operation 19. The strings read
  // operation:clamp=position.
  clamps.clear();
  const ToolMoves tm = BuildToolMoves(ops, ms, p, true, clamps);
  std::vector<std::string> clampMoves;
  for (const CToolMove& m : tm.moves)
    if (m.Kind() == CToolMove::kIndexPair)
      clampMoves.push_back(std::to_string(m.Index()) + ":" + std::to_string(m.GetIndexPair().first) +
                           "=" + std::to_string(m.GetIndexPair().second));
  EXPECT_EQ(clampMoves, (std::vector<std::string>{"0:0=1000000", "0:1=2000000", "11:0=1500000",
                                                  "19:1=2500000"}));
}

TEST_F(ToolPaths, ToolMovesFollowTheOperations) {
  COperationList ops;
  BuildOperationList(ops, 1, ms, p, clamps);
  p.tools = {{"T1", {0, 0, 0, 12000, 0.5f, 0, 1}}, {"T2", {0, 0, 0, 8000, 0.2f, 0, 2}}};
  // A negative speed is a percentage of the tool's own: 50 % of the 12000 of T1 gives the 6000
  // checked below.
  ms[0].spindleSpeed = -50;
  const ToolMoves tm = BuildToolMoves(ops, ms, p, true, clamps);
  // The two lists run in parallel: entry i of toolChanges belongs to move i, so their lengths must
  // agree.
  ASSERT_EQ(tm.moves.size(), tm.toolChanges.size());
  // Kinds and operation indexes, a run of head-turn steps counted as one entry.
  std::vector<std::string> seq;
  for (size_t i = 0; i < tm.moves.size(); ++i) {
    const CToolMove& m = tm.moves[i];
    std::string s = std::to_string(m.Kind()) + "@" + std::to_string(m.Index());
    if (m.Kind() == CToolMove::kPosition4) {
      int n = 0;
      while (i < tm.moves.size() && tm.moves[i].Kind() == CToolMove::kPosition4) ++i, ++n;
      // The inner loop stops one past the run, so one step back lets the increment of the for loop
      // land on the first move after it.
      --i;
      s += "x" + std::to_string(n);
    }
    seq.push_back(s);
  }
  // A turn of 90 degrees is split into steps of one degree: 89 steps of their own, then the
  // positioning itself as the last, as in "4@2x89" followed by "0@2". A machining gives one move
  // per path point, hence the pairs such as "1@7".
  const std::vector<std::string> expected = {
      "0@0", "0@1", "4@2x89", "0@2", "2@3", "0@4", "4@5x89", "0@5", "0@6", "1@7", "1@7",
      "0@8", "0@9", "0@10", "1@11", "1@11", "0@12", "0@13", "4@14x89", "0@14", "2@15", "0@16",
      "4@17x89", "0@17", "0@18", "1@19", "1@19", "0@20", "4@21x89", "0@21"};
  EXPECT_EQ(seq, expected);
  // Halfway through the first turn of the head from C 90 to C 0.
  const ToolMoveCoordinates mid = tm.moves[2 + 44].GetCoordinates();
  EXPECT_DOUBLE_EQ(mid.c, 45);
  EXPECT_DOUBLE_EQ(mid.y, 250);
  // The tool change carries the tool's number and the machining's speeds.
  const ToolChangeValues& t1 = tm.toolChanges[2 + 89 + 1];
  EXPECT_EQ(tm.moves[2 + 89 + 1].GetCommand().text, "T1");
  EXPECT_EQ(tm.moves[2 + 89 + 1].GetCommand().value, 1);
  EXPECT_EQ(t1.spindleSpeed, 6000);
  EXPECT_DOUBLE_EQ(t1.feed, 5.0 * 6000 / 1000);
  const ToolMoveCoordinates end = tm.moves.back().GetCoordinates();
  EXPECT_EQ(end.x, 600);
  EXPECT_EQ(end.y, 150);
  EXPECT_EQ(end.c, 0);

  // Built again into the list of a longer build: the same records, nothing of the old left.
  ToolMoves again = tm;
  // The list handed in is twice as long as the result, so the build has to shorten both vectors
  // and not just overwrite their beginning.
  again.moves.insert(again.moves.end(), tm.moves.begin(), tm.moves.end());
  again.toolChanges.resize(again.moves.size());
  std::vector<int32_t> at;
  BuildToolMoves(ops, ms, p, true, at, again);
  ASSERT_EQ(again.moves.size(), tm.moves.size());
  ASSERT_EQ(again.toolChanges.size(), tm.toolChanges.size());
  // Compares the written bytes, so the moves must agree exactly and not within a tolerance. Of the
  // tool changes, the feed and the spindle speed take part.
  auto records = [](const ToolMoves& t) {
    platform::BinaryWriter out;
    for (const CToolMove& m : t.moves) m.WriteRecord(out);
    for (const ToolChangeValues& v : t.toolChanges) out.F64(v.feed), out.I32(v.spindleSpeed);
    return out.Data();
  };
  EXPECT_TRUE(records(again) == records(tm));
}

TEST(ToolValuesRules, SpeedsAndAngles) {
  MachiningPath m;
  ToolValues t;
  t.spindleSpeed = 12000;
  m.spindleSpeed = -50;
  EXPECT_EQ(ToolChangeFor(m, t).spindleSpeed, 6000);
  // A percentage of a tool speed of 0 stays 0.
  t.spindleSpeed = 0;
  EXPECT_EQ(ToolChangeFor(m, t).spindleSpeed, 0);
  // For a tool of kind 3 the third value is dropped: 4 becomes 0.
  t.kind = 3;
  t.thirdValue = 4;
  EXPECT_EQ(ToolChangeFor(m, t).thirdValue, 0);
  double b = -1, c = -1;
  // Both conversions fit b = 180 - first and c = second - 90, with a negative c raised by 360: 120
  // and 100 give 60 and 10, while 90 and 0 give 90 and 270.
  ASSERT_TRUE(ConvertAngles(120, 100, b, c));
  EXPECT_EQ(b, 60);
  EXPECT_EQ(c, 10);
  ASSERT_TRUE(ConvertAngles(90, 0, b, c));
  EXPECT_EQ(b, 90);
  EXPECT_EQ(c, 270);
  // The 7s show that a refused call leaves its outputs untouched. A first angle of 190 is refused.
  b = c = 7;
  EXPECT_FALSE(ConvertAngles(190, 0, b, c));
  EXPECT_EQ(b, 7);
  EXPECT_EQ(c, 7);
}

class SamplePieceToolPaths : public doc_test::DocTest {};

// One piece (one station) and two pieces with the second current: the operations name the
// current piece by its own index and every enabled machining in order.
TEST_F(SamplePieceToolPaths, OperationsOfTheCurrentPiece) {
  for (int pieces : {1, 2}) {
    SCOPED_TRACE(pieces);
    // Both passes use the same document, so the bars of the pass before are removed to keep the
    // indexes starting at 0.
    doc_->DeleteAllBars();
    Open("SASH");
    if (pieces == 2) {
      doc_->AddBar(ldt_test::BuildJamb());
      doc_->SetCurrentBar(1);
    }
    const int current = doc_->GetCurrentBarIndex();
    ASSERT_EQ(current, pieces - 1);
    const std::vector<MachiningPath> ms = CollectCurrentMachinings(*doc_, {});
    ASSERT_FALSE(ms.empty());
    StandardProcessor p;
    std::vector<int32_t> clamps;
    COperationList ops;
    BuildOperationList(ops, current, ms, p, clamps);
    std::vector<int> cuts;
    for (const auto& op : ops.items)
      if (op->kind == COperation::kMachiningRef) {
        EXPECT_EQ(op->BarIndex(), current);
        cuts.push_back(op->CutIndex());
      }
    std::vector<int> enabled;
    for (const MachiningPath& m : ms)
      if (m.enabled) enabled.push_back(m.cut);
    // Disabled machinings have no operation. Comparing the whole vectors also fixes the order and
    // rules out duplicates.
    EXPECT_EQ(cuts, enabled);
    const ToolMoves tm = BuildToolMoves(ops, ms, p, true, clamps);
    // Each machining's moves start where the connection before it ended.
    for (size_t i = 1; i < tm.moves.size(); ++i) {
      const CToolMove& m = tm.moves[i];
      const COperation& op = *ops.items[m.Index()];
      // Lets through just the first position move of a machining: the move before it must belong
      // to another operation.
      if (!m.IsPosition() || op.kind != COperation::kMachiningRef || tm.moves[i - 1].Index() == m.Index()) continue;
      // The cut index is used directly as an index into ms, so the path of cut n has to stand at
      // position n of the collected list.
      const MachiningPath& mp = ms[op.CutIndex()];
      const ToolMoveCoordinates a = tm.moves[i - 1].GetCoordinates(), b = m.GetCoordinates();
      EXPECT_NEAR(a.x, b.x, 1e-9);
      EXPECT_NEAR(a.y, b.y, 1e-9);
      EXPECT_NEAR(a.z, b.z, 1e-9);
      EXPECT_NEAR(b.x, mp.Start().x, 1e-9);
    }
  }
}

}  // namespace

namespace {

// A machine whose axes lie 1000 mm along X from the piece's: the head's turn is split in machine
// axes and brought back, so the moves equal those of a control that keeps the tool centre.
struct ShiftedMachine : machine::StandardProcessor {
  // The two conversions must undo each other. Both shift X alone and keep the kind and the
  // operation index, so a move still belongs to its operation after the way there and back.
  void Convert(CToolMove& m, const machine::ToolChangeValues*) const override { m = Shift(m, 1000); }
  void ConvertBack(CToolMove& m, const machine::ToolChangeValues*) const override { m = Shift(m, -1000); }
  static CToolMove Shift(const CToolMove& m, double dx) {
    const ToolMoveCoordinates c = m.GetCoordinates();
    return CToolMove(m.Kind(), m.Index(), c.moveCode, c.x + dx, c.y, c.z, c.b, c.c, c.speed, c.secondCode);
  }
};

TEST_F(ToolPaths, WithoutRtcpTheTurnIsSplitInMachineAxes) {
  COperationList ops;
  ShiftedMachine shifted;
  BuildOperationList(ops, 1, ms, shifted, clamps);
  std::vector<int32_t> c1, c2;
  // The flag tells whether the control keeps the tool centre. Each build gets its own clamp
  // vector, so the second does not start from the positions left by the first.
  const ToolMoves plain = BuildToolMoves(ops, ms, shifted, false, c1);
  const ToolMoves rtcp = BuildToolMoves(ops, ms, shifted, true, c2);
  ASSERT_EQ(plain.size(), rtcp.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    const ToolMoveCoordinates a = plain.moves[i].GetCoordinates(), b = rtcp.moves[i].GetCoordinates();
    // A pure shift does not alter how the turn is divided, so both lists agree. A step left in
    // machine axes would be 1000 off in X.
    EXPECT_NEAR(a.x, b.x, 1e-9) << i;
    EXPECT_NEAR(a.c, b.c, 1e-9) << i;
  }
}

}  // namespace
