/*
 * Checks the rules around choosing a tool for machinings, from geometry to the choices behind the
 * dialogs. The holder of a tool is built as a collision object and tested against thin boxes. A
 * selection of cuts is then checked for a common direction and its smallest diameter before a tool
 * is assigned, in full or in part. The last tests drive two dialog choices without a window:
 * select, move, accept, then read the result.
 */
#include <gtest/gtest.h>

#include "ldt/qutensile.h"
#include "machine/head_collision.h"
#include "machine/tool_choice.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/document/doc_fixture.h"

namespace {

using namespace machine;

// A 10 mm cutter in a 63 mm holder. The holder section is the one that the collision model and the
// height of 40 below depend on.
QUtensile Tool() {
  QUtensile t;
  t.name = "D10";
  t.totalLength = 80;
  t.AddSection(10, 30, QUtensile::kCutting);
  t.AddSection(63, 40, QUtensile::kHolder);
  t.angleHead = "None";
  return t;
}

TEST(ToolHolders, HolderModelAndHeights) {
  QUtensile t = Tool();
  auto holder = BuildHolderModel(t);
  ASSERT_TRUE(holder);
  // With the identity for both objects, the box coordinates and the holder radius can be compared
  // directly.
  const float id[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  holder->SetTransform(id);
  // The holder of 63 mm is tested as a cylinder of radius 31.75: a thin box at 31 is inside it,
  // one at 33 is clear.
  for (auto [x, hit] : {std::pair{31.0f, true}, std::pair{33.0f, false}}) {
    // CreateCollisionObject returns a raw pointer, which the unique_ptr takes over. The box is
    // added before Finalize, and the transform is set before the query.
    std::unique_ptr<CollisionObject> wall(CreateCollisionObject(true));
    const float lo[3] = {x, -1, 10}, hi[3] = {x + 0.5f, 1, 20};
    AddBox(*wall, lo, hi);
    wall->Finalize();
    wall->SetTransform(id);
    EXPECT_EQ(wall->Collides(holder.get()), hit) << x;
  }
  EXPECT_EQ(HolderHeight(nullptr, 2, 70), 80);
  EXPECT_EQ(HolderHeight(&t, 2, 0), 40);
  EXPECT_EQ(SpindleNoseHeight(4), 26);
  EXPECT_EQ(SpindleNoseHeight(2), 0);
}

class ToolChange : public doc_test::DocTest {};

TEST_F(ToolChange, SelectionChecksAndAssignment) {
  Open("SASH");
  std::vector<QCut*>& cuts = doc_->m_currentBar->cuts;
  ASSERT_GE(cuts.size(), 2u);
  std::vector<CyberSpace*> sel = {cuts[0], cuts[1]};
  cuts[0]->alpha = 0;
  cuts[1]->alpha = 45;
  // Different directions, here alpha 0 and 45, are refused when the last argument is 0 and
  // accepted when it is 7.
  EXPECT_EQ(CheckToolChangeSelection(sel, 1, 0).errorKey, "IDS_CAMBIOUT_MULT_NONPOSS_DIR_DIVERSE");
  EXPECT_EQ(CheckToolChangeSelection(sel, 1, 7).errorKey, "");  // these machines turn the head
  cuts[1]->alpha = 0;
  cuts[0]->Lav.maxDrill = 12;
  cuts[1]->Lav.maxDrill = 8;
  ToolChangeSelection s = CheckToolChangeSelection(sel, 1, 0);
  EXPECT_EQ(s.errorKey, "");
  // The smallest maxDrill of the selection counts: of 12 and 8 it is 8.
  EXPECT_EQ(s.minDiameter, 8);
  EXPECT_EQ(s.direction, 0);
  // One entry from the bar's objects list is enough to refuse the selection, although the two cuts
  // in front of it passed.
  sel.push_back(doc_->m_currentBar->objects.front());
  EXPECT_EQ(CheckToolChangeSelection(sel, 0, 0).errorKey, "IDS_CAMBIOUT_MULT_NONPOSS_LAV_SELEZIONATE");

  QUtensile t = Tool();
  // The diameter comes from section 0 of the tool, and the first of the listed values becomes the
  // rotation speed. The use is counted on the tool.
  AssignTool(*cuts[0], t, 0, {9000, 2.5, 3, 4, 1});
  EXPECT_EQ(cuts[0]->tools[0].name, "D10");
  EXPECT_EQ(cuts[0]->tools[0].diameter, 10);
  EXPECT_EQ(cuts[0]->toolCount, 1);
  EXPECT_EQ(cuts[0]->speedRot, 9000);
  EXPECT_EQ(t.useCount, 1);
  cuts[1]->tools[0].diameter = 7;
  // The partial form takes over the name but keeps the cut's diameter of 7, and it does not count
  // as a use, so useCount stays at 1 from the call above.
  AssignToolPartial(*cuts[1], t, 0, {});
  EXPECT_EQ(cuts[1]->tools[0].name, "D10");
  EXPECT_EQ(cuts[1]->tools[0].diameter, 7);
  EXPECT_EQ(t.useCount, 1);
}

}  // namespace

#include "machine/tool_dialogs.h"

namespace {

// Lists the tools of kind 0 for which the predicate is false. DR drops out by its kind and M2 by
// the predicate, which leaves M1. Accept fails until an entry is selected.
TEST(ToolDialogs, GearhobMillsWithoutRecognitionData) {
  ToolArray tools;
  for (auto [name, kind] : {std::pair{"M1", 0}, std::pair{"DR", 1}, std::pair{"M2", 0}}) {
    auto t = std::make_unique<QUtensile>();
    t->name = name;
    t->kind = kind;
    tools.push_back(std::move(t));
  }
  machine::GearhobToolChoice c(tools, [](const std::string& n) { return n == "M2"; });
  ASSERT_EQ(c.Listed().size(), 1u);
  EXPECT_FALSE(c.Accept());
  c.Select(0);
  EXPECT_TRUE(c.Accept());
  EXPECT_EQ(c.GetChosenName(), "M1");
  machine::GearhobToolChoice none(tools, [](const std::string&) { return true; });
  EXPECT_TRUE(none.Listed().empty());
}

// The empty slots are left out of the items. Moves change only the choice's own order, and the
// table is rewritten by Accept.
TEST(ToolDialogs, ToolOrderMovesAndPacks) {
  std::vector<std::string> table = {"A", "", "B", "C", "", ""};
  machine::ToolOrderChoice c(table);
  EXPECT_EQ(c.Items(), (std::vector<std::string>{"A", "B", "C"}));
  c.Select(0);
  c.MoveUp();  // the first cannot go up
  EXPECT_EQ(c.Items()[0], "A");
  c.MoveDown();
  // The selection follows the moved item, so A stays selected at its new place 1.
  EXPECT_EQ(c.Selected(), 1);
  c.Select(2);
  c.MoveDown();  // the last cannot go down
  c.Accept(table);
  // Packed from slot 0; the old name of slot 3 does not stay behind as a second "C".
  EXPECT_EQ(table, (std::vector<std::string>{"B", "A", "C", "", "", ""}));
}

}  // namespace
