// The document's bulk machining commands on the sample tube piece: enabling and probings, the
// sequence of ordered pieces, exploding a repetition, grouping rows into repetitions, and the
// piece commands of a document of several pieces. Each edit is undone to the piece it changed.
#include <array>
#include <cmath>
#include <fstream>

#include "core/messages.h"

#include "document/command_map.h"
#include "document/doc_join.h"
#include "document/doc_machining_commands.h"
#include "document/doc_operation_list.h"
#include "document/piece_order.h"
#include "model/model_env.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/document/doc_fixture.h"
#include "tests/document/piece_state.h"

namespace doc_test {
namespace {

using namespace document;

double XOf(const QCut& c) { return c.NewBasePnt3d()->x; }

class MachiningCommands : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    Open("SASH");
    before_ = StateOf(Bar());
  }
  QBar& Bar() { return *doc_->m_currentBar; }
  // A copy of the piece's pocket at `x` along the bar, enabled.
  QCut& Pocket(double x) {
    auto* c = new QCut(&Bar(), *Bar().cuts[0]);
    c->muted = 0;
    c->position.mode = 0;
    c->position.start.offset += x - XOf(*c);
    Bar().AddCut(c);
    return *c;
  }
  // Only the machinings added by the test take part.
  void MuteSamples() {
    for (QCut* c : Bar().cuts) c->muted = 1;
    before_ = StateOf(Bar());
  }
  std::vector<int> Muted() {
    std::vector<int> out;
    for (const QCut* c : Bar().cuts) out.push_back(c->muted);
    return out;
  }
  // The edit was one undo step: undoing it gives the piece as it was.
  void ExpectUndoneToBefore() {
    doc_->Undo(true);
    EXPECT_TRUE(SameState(StateOf(Bar()), before_));
  }
  PieceState before_;
};

// The piece of the probing cases: [pocket A, probing P (link 55 in Y), machining M using P].
class ProbingCommands : public MachiningCommands {
 protected:
  void SetUp() override {
    MachiningCommands::SetUp();
    MuteSamples();
    a_ = &Pocket(100);
    p_ = &Pocket(200);
    m_ = &Pocket(300);
    p_->Lav.kind = 28;
    p_->probeSlots[1] = 55;
    m_->probeLinks[1] = 55;
    before_ = StateOf(Bar());
  }
  QCut *a_ = nullptr, *p_ = nullptr, *m_ = nullptr;
};

TEST_F(ProbingCommands, BulkEnablingKeepsTheProbingsInUse) {
  struct Case {
    const char* what;
    int command;
    std::vector<int> start;  // muted flags of the three samples, then A, P, M
    std::vector<size_t> selected;  // places in the list (the undo replaces the objects)
    std::vector<int> expected;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"enable all", ID_ABILITA_TUTTE, {1, 1, 1, 1, 1, 0}, {}, {0, 0, 0, 0, 0, 0}, false},
      {"disable all", ID_DISABILITA_TUTTE, {0, 0, 0, 0, 0, 0}, {}, {1, 1, 1, 1, 1, 1}, false},
      // M stays, so P is still needed when the walk reaches it: the walk stops there.
      {"all others keep a needed probing", ID_DISABILITA_TUTTE_LE_ALTRE, {1, 1, 1, 0, 0, 0}, {5},
       {1, 1, 1, 1, 0, 0}, true},
      {"all others", ID_DISABILITA_TUTTE_LE_ALTRE, {1, 1, 1, 0, 0, 0}, {3}, {1, 1, 1, 0, 1, 1}, false},
      // P comes before M: the walk stops at P with A already inverted.
      {"invert stops at a needed probing", ID_INVERTI_ABILITAZIONE, {1, 1, 1, 0, 0, 0}, {}, {0, 0, 0, 1, 0, 0}, true},
      {"unused probing", ID_DIS_TAST_NON_UTILIZZATE, {1, 1, 1, 0, 0, 1}, {}, {1, 1, 1, 0, 1, 1}, false},
      {"probing in use", ID_DIS_TAST_NON_UTILIZZATE, {1, 1, 1, 0, 0, 0}, {}, {1, 1, 1, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (size_t i = 0; i < c.start.size(); ++i) Bar().cuts[i]->muted = static_cast<uint8_t>(c.start[i]);
    before_ = StateOf(Bar());
    doc_->m_selection.clear();
    for (size_t s : c.selected) doc_->m_selection.push_back(Bar().cuts[s]);
    const size_t boxes = ui_->Boxes().size();
    ASSERT_TRUE(doc_->Execute(c.command));
    EXPECT_EQ(Muted(), c.expected);
    EXPECT_EQ(ui_->Boxes().size() > boxes && ui_->Boxes().back().text == GetMessageText("ERR_DISAB_TAST_DIPENDENZE"),
              c.refused);
    ExpectUndoneToBefore();
  }
}

TEST_F(ProbingCommands, ASecondProbeReferenceKeepsTheProbingOnlyForTheUnusedCommand) {
  m_->probeLinks[1] = 0;
  m_->probeLinks[4] = 55;  // the second Y reference
  EXPECT_TRUE(ProbingNeeded(Bar(), *p_, true));
  EXPECT_FALSE(ProbingNeeded(Bar(), *p_, false));
  // Any reference may name the link, whichever slot holds it.
  m_->probeLinks[4] = 0;
  m_->probeLinks[0] = 55;
  EXPECT_TRUE(ProbingNeeded(Bar(), *p_, false));
  // A probing without link and group is never in use.
  p_->probeSlots[1] = 0;
  EXPECT_FALSE(ProbingNeeded(Bar(), *p_, true));
}

TEST_F(MachiningCommands, EnablingRules) {
  doc_->m_selection = {Bar().cuts[0]};
  EXPECT_TRUE(doc_->Commands().State(*doc_, ID_DISABILITA_TUTTE_LE_ALTRE).enabled);
  doc_->m_selection.assign(Bar().cuts.begin(), Bar().cuts.end());
  EXPECT_FALSE(doc_->Commands().State(*doc_, ID_DISABILITA_TUTTE_LE_ALTRE).enabled);  // nothing else
  EXPECT_FALSE(doc_->Commands().State(*doc_, ID_DIS_TAST_NON_UTILIZZATE).enabled);    // no probing
  // Move-to wants an ordered piece and one selected object.
  doc_->m_selection = {Bar().cuts[0]};
  EXPECT_FALSE(doc_->Commands().State(*doc_, ID_MOVE_LAV_TO).enabled);
  Bar().lavOrdinateMode = 1;
  EXPECT_TRUE(doc_->Commands().State(*doc_, ID_MOVE_LAV_TO).enabled);
  // The 3D piece's commands apply to a piece made from a 3D model.
  EXPECT_FALSE(doc_->Commands().State(*doc_, ID_3D_PIECE_FIRST).enabled);
  Bar().isSolid = 1;
  EXPECT_TRUE(doc_->Commands().State(*doc_, ID_3D_PIECE_FIRST + 2).enabled);
  doc_->m_nFunction = FUNCTION_LAV;
  EXPECT_FALSE(doc_->Commands().State(*doc_, ID_ABILITA_TUTTE).enabled);
  EXPECT_FALSE(doc_->Commands().State(*doc_, ID_MOVE_LAV_TO).enabled);
  EXPECT_FALSE(doc_->Commands().State(*doc_, ID_3D_PIECE_FIRST + 1).enabled);
}

// ---- sequence --------------------------------------------------------------------------------

class SequenceCommands : public MachiningCommands {
 protected:
  void SetUp() override {
    MachiningCommands::SetUp();
    for (double x : {50, 60}) Pocket(x);
    Bar().lavOrdinateMode = 1;
    RenumberCuts(Bar());  // five machinings, 1..5
    for (size_t i = 0; i < Bar().cuts.size(); ++i) names_.push_back(Bar().cuts[i]);
    before_ = StateOf(Bar());
  }
  // Sequence number of each machining, in the order they had at the start.
  std::vector<int> Orders() {
    std::vector<int> out;
    for (const QCut* c : names_) out.push_back(OrderNumber(*c));
    return out;
  }
  std::vector<QCut*> names_;
};

TEST_F(SequenceCommands, MoveToAPosition) {
  struct Case {
    int from, typed;
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {2, 4, {1, 4, 2, 3, 5}},
      {4, 1, {2, 3, 4, 1, 5}},
      {3, 0, {2, 3, 1, 4, 5}},    // brought up to 1
      {3, -7, {2, 3, 1, 4, 5}},
      {2, 99, {1, 5, 2, 3, 4}},   // brought down to 5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from * 100 + c.typed);
    for (size_t i = 0; i < names_.size(); ++i) SetOrderNumber(*names_[i], static_cast<uint16_t>(i + 1));
    RenumberCuts(Bar());
    doc_->m_selection = {names_[c.from - 1]};
    EXPECT_TRUE(MoveCutTo(*doc_, c.typed));
    EXPECT_EQ(Orders(), c.expected);
    // The list follows the sequence.
    for (size_t i = 0; i < Bar().cuts.size(); ++i) EXPECT_EQ(OrderNumber(*Bar().cuts[i]), i + 1);
  }
}

TEST_F(SequenceCommands, MoveRefusalsAndUndo) {
  QCut& probing = *names_[1];
  probing.Lav.kind = 27;
  probing.probeSlots[0] = 7;
  names_[3]->probeLinks[0] = 7;
  doc_->m_selection = {&probing};
  // Past a machining that uses it: refused, the sequence unchanged.
  EXPECT_FALSE(MoveCutTo(*doc_, 5));
  EXPECT_TRUE(Shown(GetMessageText("IDS_PROBE_DEPENDENCY")));
  EXPECT_EQ(Orders(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(MoveCutTo(*doc_, 1));  // earlier is always allowed
  // The machining that uses it cannot go before it.
  doc_->m_selection = {names_[3]};
  EXPECT_FALSE(MoveCutTo(*doc_, 1));
  // A grouped probing at the target position.
  probing.probeSlots[0] = 0;
  names_[3]->probeLinks[0] = 0;
  SetGroupNumber(probing, 2);
  EXPECT_FALSE(MoveCutTo(*doc_, 1));
  EXPECT_TRUE(Shown(GetMessageText("IDS_GRUPPO_TAST")));
  // The command itself, through the table, is one undo step; the prompt's answer here is the
  // present position, which leaves the sequence as it is.
  SetGroupNumber(probing, 0);
  before_ = StateOf(Bar());
  doc_->m_selection = {names_[2]};
  ASSERT_TRUE(doc_->Execute(ID_MOVE_LAV_TO));
  EXPECT_TRUE(SameState(StateOf(Bar()), before_));
  ExpectUndoneToBefore();
}

TEST_F(SequenceCommands, ConversionBetweenOrderedAndNormal) {
  doc_->settings.machineType = -1;
  EXPECT_STREQ(doc_->Commands().State(*doc_, ID_CONV_LDT_ORDINATO).label, "RIB_CONV_IN_LDT_NORM");
  ui_->QueueAnswer(platform::IDYES);
  ASSERT_TRUE(doc_->Execute(ID_CONV_LDT_ORDINATO));
  EXPECT_EQ(Bar().lavOrdinateMode, 0);
  for (const QCut* c : Bar().cuts) EXPECT_EQ(GroupNumber(*c), 1);
  EXPECT_TRUE(Shown(GetMessageText("IDS_CONV_TO_NORM_WARNING")));
  const PieceState normal = StateOf(Bar());
  ui_->QueueAnswer(platform::IDYES);
  ASSERT_TRUE(doc_->Execute(ID_CONV_LDT_ORDINATO));
  EXPECT_EQ(Bar().lavOrdinateMode, 1);
  for (const QCut* c : Bar().cuts) EXPECT_EQ(GroupNumber(*c), 0);  // priority groups cleared
  doc_->Undo(true);
  EXPECT_TRUE(SameState(StateOf(Bar()), normal));
  ExpectUndoneToBefore();
  // Two pieces, or a machine that does not allow the conversion: disabled.
  doc_->settings.machineType = 2;
  EXPECT_FALSE(doc_->Commands().State(*doc_, ID_CONV_LDT_ORDINATO).enabled);
  doc_->settings.machineType = -1;
  doc_->NewBar();
  EXPECT_FALSE(doc_->Commands().State(*doc_, ID_CONV_LDT_ORDINATO).enabled);
}

TEST_F(SequenceCommands, SortByXAndByTool) {
  ASSERT_TRUE(doc_->Execute(ID_ORDINA_PER_QUOTA_X));
  for (size_t i = 1; i < Bar().cuts.size(); ++i) EXPECT_LE(XOf(*Bar().cuts[i - 1]), XOf(*Bar().cuts[i]));
  EXPECT_EQ(OrderNumber(*Bar().cuts[0]), 1);
  ExpectUndoneToBefore();
  names_.assign(Bar().cuts.begin(), Bar().cuts.end());  // the undo put copies in place
  // Tool names compared without case; the order of the table decides.
  names_[0]->tools[0].name = "mill";
  names_[2]->tools[0].name = "MILL";
  names_[4]->tools[0].name = "A_VERY_LONG_NAME";
  const std::vector<std::string> table = CollectToolOrder(*doc_);
  ASSERT_EQ(table.size(), 40u);
  EXPECT_EQ(std::count(table.begin(), table.end(), std::string("mill")), 1);
  EXPECT_NE(std::find(table.begin(), table.end(), "A_VERY_LO"), table.end());
  SortCutsByToolOrder(Bar(), {"A_VERY_LO", "Mill"});
  EXPECT_EQ(Bar().cuts[0], names_[4]);
  EXPECT_EQ(Bar().cuts[1], names_[0]);
  EXPECT_EQ(Bar().cuts[2], names_[2]);
  EXPECT_EQ(OrderNumber(*Bar().cuts[2]), 3);
}

// ---- repetitions -----------------------------------------------------------------------------

TEST_F(MachiningCommands, ExplodingARepetitionGivesOneMachiningPerPoint) {
  MuteSamples();
  QCut& row = Pocket(100);
  row.position.mode = 3;
  row.position.stepV.offset = 100;
  row.position.stepV.numerator = 0;
  row.position.countV.offset = 5;
  row.position.countV.numerator = 0;
  Bar().lavOrdinateMode = 1;
  RenumberCuts(Bar());
  before_ = StateOf(Bar());
  const size_t others = Bar().cuts.size() - 1;
  doc_->m_selection = {&row};
  ASSERT_TRUE(doc_->Execute(ID_MULTIPLE_EXPLODE));
  ASSERT_EQ(Bar().cuts.size(), others + 5);
  for (size_t i = 0; i < 5; ++i) {
    const QCut& c = *Bar().cuts[others + i];
    EXPECT_EQ(c.position.mode, 0);
    EXPECT_NEAR(XOf(c), 100 + 100.0 * i, 1e-9);
    EXPECT_EQ(OrderNumber(c), others + i + 1);  // after the others, renumbered
  }
  EXPECT_TRUE(doc_->m_selection.empty());
  ExpectUndoneToBefore();
  // Only the second repetition repeated: one single copy in its place.
  QCut& across = *Bar().cuts.back();
  across.position.mode = 0;
  across.sectionRepeat.mode = 3;
  const double x = XOf(across);
  doc_->m_selection = {&across};
  ASSERT_TRUE(doc_->Execute(ID_MULTIPLE_EXPLODE));
  ASSERT_EQ(Bar().cuts.size(), others + 1);
  EXPECT_NEAR(XOf(*Bar().cuts.back()), x, 1e-9);
  // Neither repeated: nothing to explode.
  doc_->m_selection = {Bar().cuts.back()};
  Bar().cuts.back()->sectionRepeat.mode = 0;
  const PieceState single = StateOf(Bar());
  ASSERT_TRUE(doc_->Execute(ID_MULTIPLE_EXPLODE));
  EXPECT_TRUE(SameState(StateOf(Bar()), single));
}

TEST_F(MachiningCommands, ExplodedCopiesOfARowOnAGuideKeepTheirPlaces) {
  Open("JAMB");  // three hinge holes 40 apart from the guide at X = 250
  QCut& hole = *Bar().cuts[0];
  const double guideX = XOf(hole) - hole.position.start.offset;
  hole.position.mode = 3;
  hole.position.stepV.offset = 100;
  hole.position.stepV.numerator = 0;
  hole.position.countV.offset = 2;
  hole.position.countV.numerator = 0;
  before_ = StateOf(Bar());
  doc_->m_selection = {&hole};
  ASSERT_TRUE(doc_->Execute(ID_MULTIPLE_EXPLODE));
  const QCut& first = *Bar().cuts[Bar().cuts.size() - 2];
  const QCut& second = *Bar().cuts.back();
  // The start values are counted from the guide, which the copies still refer to.
  EXPECT_NEAR(first.position.start.offset, 0, 1e-9);
  EXPECT_NEAR(second.position.start.offset, 100, 1e-9);
  EXPECT_NEAR(XOf(second), guideX + 100, 1e-9);
  ExpectUndoneToBefore();
}

TEST_F(MachiningCommands, GroupingRowsIntoRepetitions) {
  struct Case {
    const char* what;
    std::vector<double> xs;
    std::vector<std::array<double, 3>> expected;  // start, step, count of each machining left
  };
  const std::vector<Case> cases = {
      {"five evenly spaced", {300, 100, 250, 150, 200}, {{100, 50, 5}}},
      {"a row and a single one", {100, 150, 200, 260}, {{100, 50, 3}, {260, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc_->OnOpenDocument(SamplePath("SASH"));
    MuteSamples();
    for (double x : c.xs) Pocket(x);
    before_ = StateOf(Bar());
    ASSERT_TRUE(doc_->Execute(ID_GROUP_CUTS));
    std::vector<std::array<double, 3>> left;
    for (QCut* m : Bar().cuts) {
      if (m->IsMuted()) continue;
      m->position.Recompute();
      left.push_back({XOf(*m), m->position.mode == 3 ? m->position.step : 0,
                      static_cast<double>(m->position.mode == 3 ? m->position.count : 1)});
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, c.expected);
    ExpectUndoneToBefore();
  }
}

TEST_F(MachiningCommands, RowsNeedIdenticalMachinings) {
  MuteSamples();
  Pocket(100).tools[0].name = "D8";
  Pocket(150).tools[0].name = "d8";  // another tool name, by letter case
  QCut& grouped = Pocket(200);
  grouped.groupLink = 3;  // a machining of a group is never grouped
  QCut& repeated = Pocket(250);
  repeated.position.mode = 3;
  repeated.position.countV.offset = 1;
  EXPECT_EQ(GroupCuts(*doc_, 0, Bar().cuts, false), 0);
}

TEST_F(MachiningCommands, SingleGroupsAreCleared) {
  MuteSamples();
  for (uint16_t g : {2, 2, 1, 4}) Pocket(100).groupLink = g;
  ClearSingleCutGroups(*doc_);
  std::vector<int> groups;
  for (const QCut* c : Bar().cuts) groups.push_back(c->groupLink);
  // Group 1 is not examined (not above 2); 4 is alone.
  EXPECT_EQ(std::vector<int>(groups.end() - 4, groups.end()), (std::vector<int>{2, 2, 1, 0}));
}

// Holes of the recognised-hole macro at the piece's pocket, all at one point and drilled along
// one direction.
class JoinCommand : public MachiningCommands {
 protected:
  QCut& Hole(double diameter, double approach, double depth) {
    QCut& c = Pocket(500);
    EXPECT_EQ(c.ParseLav(ldt_test::SamplesDir() + "/lav/F01.LAV"), 1);
    c.Lav.kind = 1;
    (*c.Lav.params)[0].value = diameter;
    c.depthRepeat.start.offset = approach;
    c.depthRepeat.endV.offset = depth;
    c.EvaluateLav(0);
    return c;
  }
  int Join(std::vector<CyberSpace*> selection) {
    QCut* joined = nullptr;
    return JoinHoles(selection, JoinTolerances{}, &joined);
  }
};

TEST_F(JoinCommand, RefusalsLeaveThePieceAlone) {
  QCut& a = Hole(8, 2, -10);
  QCut& b = Hole(8.002, 2, -30);
  QCut& c = Hole(8.0005, 2, -30);
  QCut& pocket = *Bar().cuts[0];
  QCut& turned = Hole(8, 2, -30);
  turned.depthRepeat.start.dir[0] = 0.6;  // a larger component on the first machining fails
  turned.depthRepeat.start.dir[2] = 0.8;
  QCut& repeated = Hole(8, 2, -30);
  repeated.position.mode = 1;
  before_ = StateOf(Bar());
  struct Case {
    const char* what;
    std::vector<CyberSpace*> selection;
    int result;
  } cases[] = {
      {"three holes", {&a, &b, &c}, -1},
      {"not a hole", {&a, &pocket}, -2},
      {"diameters 8 and 8.002", {&a, &b}, -3},
      {"direction", {&turned, &a}, -4},
      {"repeated in X", {&a, &repeated}, -5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(Join(k.selection), k.result);
    EXPECT_TRUE(SameState(StateOf(Bar()), before_));
  }
}

TEST_F(JoinCommand, CoaxialHolesBecomeOneDrillingInOneUndoStep) {
  MuteSamples();
  QCut& a = Hole(8, 2, -10);
  QCut& b = Hole(8, 2, -30);
  before_ = StateOf(Bar());
  const size_t count = Bar().cuts.size();
  services_->realJoin = true;
  doc_->m_selection = {&a, &b};
  ASSERT_TRUE(doc_->Execute(ID_UNISCI_LAVORAZIONI));
  EXPECT_FALSE(Shown("IDS_UNION_NOT_POSSIBLE"));
  ASSERT_EQ(Bar().cuts.size(), count - 1);
  const QCut& joined = *Bar().cuts.back();
  // From the first hole's start (2 above the point) to the second hole's bottom (30 below).
  EXPECT_DOUBLE_EQ(joined.depthRepeat.endV.offset, -32);
  EXPECT_DOUBLE_EQ(joined.depthRepeat.start.offset, 2);
  EXPECT_DOUBLE_EQ(joined.depthRepeat.countV.offset, 7);  // int(34 / 6) + 2 steps
  EXPECT_EQ(joined.Lav.kind, 1);
  // Undo gives the two holes back as they were, byte for byte.
  ExpectUndoneToBefore();

}

// Holes side by side become a slot, four at the corners of a rectangle a pocket, centred over them.
TEST_F(JoinCommand, HolesSideBySideBecomeASlotAndFourCornersAPocket) {
  MuteSamples();
  auto at = [&](double dx, double dy) -> QCut& {
    QCut& c = Hole(8, 2, -10);
    c.position.start.offset += dx;
    c.offsetH.offset += dy;  // across the bar
    return c;
  };
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> holes;  // offsets from the first hole
    int result, kind;
    std::vector<double> params;                    // the joined machining's first parameters
    std::pair<double, double> centre;
    bool repeatedCorner = false;
  } cases[] = {
      {"slot", {{0, 0}, {40, 0}}, 0, 3, {0, 48, 8}, {20, 0}},
      {"slot across", {{0, 0}, {0, 40}}, 0, 3, {90, 48, 8}, {0, 20}},
      {"pocket", {{0, 0}, {100, 0}, {100, 60}, {0, 60}}, 0, 2, {0, 108, 68, 4}, {50, 30}},
      {"diagonals miss by 0.01", {{0, 0}, {100, 0}, {100, 60}, {0, 60.01}}, -5, 0, {}, {}},
      {"a repeated corner", {{0, 0}, {100, 0}, {100, 60}, {0, 60}}, -5, 0, {}, {}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<CyberSpace*> selection;
    for (auto [dx, dy] : k.holes) selection.push_back(&at(dx, dy));
    if (k.repeatedCorner) static_cast<QCut*>(selection[2])->position.mode = 1, static_cast<QCut*>(selection[2])->position.count = 3;
    const double x0 = XOf(*static_cast<QCut*>(selection[0]));
    const double y0 = static_cast<QCut*>(selection[0])->NewBasePnt3d()->y;
    const size_t count = Bar().cuts.size();
    JoinTolerances tol;
    tol.lavFolder = ldt_test::SamplesDir() + "/lav/";
    QCut* joined = nullptr;
    ASSERT_EQ(JoinHoles(selection, tol, &joined), k.result);
    if (k.result != 0) {
      EXPECT_EQ(Bar().cuts.size(), count);
      continue;
    }
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(Bar().cuts.back(), joined);
    EXPECT_EQ(joined->Lav.kind, k.kind);
    for (size_t i = 0; i < k.params.size(); ++i) EXPECT_DOUBLE_EQ((*joined->Lav.params)[i].value, k.params[i]) << i;
    EXPECT_NEAR(XOf(*joined) - x0, k.centre.first, 1e-9);
    EXPECT_NEAR(joined->NewBasePnt3d()->y - y0, k.centre.second, 1e-9);
  }
  // Without the slot macro the holes are not joined.
  QCut& a = at(0, 0);
  QCut& b = at(40, 0);
  QCut* joined = nullptr;
  EXPECT_EQ(JoinHoles({&a, &b}, JoinTolerances{}, &joined), 2);
}

TEST_F(JoinCommand, TheSlotReplacesTheHolesInOneUndoStep) {
  MuteSamples();
  fs::copy_file(ldt_test::SamplesDir() + "/lav/F03.LAV", doc_->settings.workFolder + "F03.LAV",
                fs::copy_options::overwrite_existing);
  QCut& a = Hole(8, 2, -10);
  QCut& b = Hole(8, 2, -10);
  b.position.start.offset += 40;
  before_ = StateOf(Bar());
  const size_t count = Bar().cuts.size();
  services_->realJoin = true;
  doc_->m_selection = {&a, &b};
  ASSERT_TRUE(doc_->Execute(ID_UNISCI_LAVORAZIONI));
  EXPECT_FALSE(Shown("IDS_UNION_NOT_POSSIBLE"));
  ASSERT_EQ(Bar().cuts.size(), count - 1);
  EXPECT_EQ(Bar().cuts.back()->Lav.kind, 3);
  ExpectUndoneToBefore();
}

// A shape changed by another program: the shape machinings of that file are read again,
// keeping their values; others and a document in a function mode are left alone.
TEST_F(MachiningCommands, AChangedShapeIsReadAgainByItsMachinings) {
  MuteSamples();
  const std::string special = Scratch("special/");
  fs::create_directories(special);
  const std::string previous = ModelEnv::Get().specialFolder;
  ModelEnv::Get().specialFolder = special;
  auto write = [&](const char* name, const char* maxDrill) {
    std::ofstream(special + name) << "NAME " << fs::path(name).stem().string() << "\n"
                                  << "INPUT ALPHALAV Rotation 0 0 360\nINPUT L Length 40 1 1000 LENGTH\n"
                                  << "INPUT W Width 10 1 100 LENGTH\nMAX_DRILL " << maxDrill << "\n"
                                  << "INSERT 0 0\nSTART 0 0 3\nDRILL\nLINE L 0\nEND\n";
  };
  auto shape = [&](const char* name) -> QCut& {
    write(name, "W");
    QCut& c = Pocket(300);
    EXPECT_EQ(c.ParseLav(special + name), 1);
    (*c.Lav.params)[2].value = 8;  // the user's width
    c.EvaluateLav(0);
    c.Lav.kind = 0;
    EXPECT_EQ(c.Lav.maxDrill, 8);
    return c;
  };
  QCut& changed = shape("SH1.LAV");
  QCut& other = shape("SH2.LAV");
  write("SH1.LAV", "W+1");
  write("SH2.LAV", "W+1");
  doc_->m_nFunction = FUNCTION_LAV;  // a function running: nothing is read
  OnShapeChanged(*doc_, "C:\\SHAPE\\SH1.LAV");
  EXPECT_EQ(changed.Lav.maxDrill, 8);
  doc_->m_nFunction = FUNCTION_NONE;
  OnShapeChanged(*doc_, "C:\\SHAPE\\SH1.LAV");
  EXPECT_EQ(changed.Lav.kind, 0);
  EXPECT_EQ(changed.Lav.maxDrill, 9);  // the new program over the user's width
  EXPECT_EQ(other.Lav.maxDrill, 8);
  ModelEnv::Get().specialFolder = previous;
}

TEST_F(MachiningCommands, ReversingTellsOnceAndLeavesWhatCannotTurn) {
  QCut& blade = Pocket(100);
  blade.cutFlags |= CUT_BLADE;
  blade.alpha = 90;
  QCut& shape = Pocket(200);
  shape.Lav.kind = 0;
  QCut& hole = Pocket(300);
  hole.Lav.kind = 1;
  auto enabled = [&](std::vector<CyberSpace*> selection) {
    doc_->m_selection = selection;
    return doc_->Commands().Find(ID_LAV_REVERSE)->update(*doc_).enabled;
  };
  EXPECT_FALSE(enabled({&blade, &shape}));
  EXPECT_FALSE(enabled({}));
  // A shape stays a shape whatever its blade angle.
  QCut& shapedBlade = Pocket(400);
  shapedBlade.Lav.kind = 0;
  shapedBlade.cutFlags |= CUT_BLADE;
  shapedBlade.alpha = 180;
  EXPECT_FALSE(enabled({&shapedBlade}));
  struct Case {
    std::vector<CyberSpace*> selection;
    const char* shown;
  } cases[] = {
      {{&blade, &shape, &hole}, "IDS_CANT_REVERSE_BLADE_CUTS"},
      {{&hole, &shape}, "IDS_CANT_REVERSE_SHAPE_CUTS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const size_t boxes = ui_->Boxes().size();
    ASSERT_TRUE(enabled(c.selection));
    doc_->Execute(ID_LAV_REVERSE);
    ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
    EXPECT_NE(ui_->Boxes().back().text.find(c.shown), std::string::npos);
  }
}

}  // namespace
}  // namespace doc_test
