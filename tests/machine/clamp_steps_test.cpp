// The clamp steps of a piece in the document: the clamps of the active step, the step changes,
// the commands that move a machining between steps, and the clamp file of the package.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/runtime_data.h"
#include "document/command_map.h"
#include "document/ldt_package.h"
#include "document/piece_order.h"
#include "document/save_path.h"
#include "machine/doc_machine.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "profiles/qmorsa.h"
#include "tests/document/doc_fixture.h"

namespace {

using namespace machine;

class ClampStepsTest : public doc_test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    RegisterMachineCommands();
    cpdata->MachineDescription.ClampXmlPath = doc_test::SamplesDir() + "/profiles/Clamps/default.xml";
    cpdata->MachineDescription.BlockXmlPath = doc_test::SamplesDir() + "/profiles/Blocks/default.xml";
    cpdata->Clamps.clear();
    cpdata->ClampViews.clear();
  }
  void TearDown() override {
    cpdata->ClampViews.clear();
    cpdata->Clamps.clear();
    DocTest::TearDown();
  }
  QBar& Bar() { return *doc_->m_currentBar; }
  std::vector<int32_t> Positions() const {
    std::vector<int32_t> p;
    for (const auto& c : cpdata->Clamps) p.push_back(c->position);
    return p;
  }
  // Gives the piece's first machinings these steps and the others step 0; Steps() reads back as
  // many.
  void SetSteps(const std::vector<int>& steps) {
    ASSERT_GE(Bar().cuts.size(), steps.size());
    for (size_t k = 0; k < Bar().cuts.size(); ++k)
      Bar().cuts[k]->clampStep = static_cast<uint8_t>(k < steps.size() ? steps[k] : 0);
    count_ = steps.size();
  }
  std::vector<int> Steps() {
    std::vector<int> s;
    for (size_t k = 0; k < count_; ++k) s.push_back(Bar().cuts[k]->clampStep);
    return s;
  }
  size_t count_ = 0;
  bool Run(int id) { return CCAMDoc::Commands().Execute(*doc_, id); }
  void Select(size_t index) { doc_->m_selection = {Bar().cuts[index]}; }
};

TEST_F(ClampStepsTest, TheClampsFollowTheActiveStep) {
  Open("SASH");
  Bar().clampSteps = {{200000, 900000, 1600000}, {300000, 1000000, 1700000}, {100000, 800000, 1500000, 2000000}};
  doc_->DrawClamps();
  EXPECT_EQ(Positions(), (std::vector<int32_t>{200000, 900000, 1600000}));
  EXPECT_EQ(cpdata->ClampViews.size(), 3u);
  EXPECT_EQ(cpdata->Clamps[2]->index, 2);
  // Moved: the same clamps at the target's positions.
  const QMorsa* first = cpdata->Clamps[0].get();
  EXPECT_EQ(doc_->SetClampStep(1, true), 1);
  EXPECT_EQ(Bar().activeClampStep, 1);
  EXPECT_EQ(cpdata->Clamps[0].get(), first);
  EXPECT_EQ(Positions(), (std::vector<int32_t>{300000, 1000000, 1700000}));
  // A layout with four clamps where three are shown: drawn anew, four clamps.
  EXPECT_EQ(doc_->SetClampStep(2, true), 0);
  EXPECT_EQ(Bar().activeClampStep, 2);
  EXPECT_EQ(Positions(), (std::vector<int32_t>{100000, 800000, 1500000, 2000000}));
  EXPECT_EQ(cpdata->ClampViews.size(), 4u);
  // Without move: redrawn, result 0; back to three clamps.
  EXPECT_EQ(doc_->SetClampStep(0, false), 0);
  EXPECT_EQ(Positions(), (std::vector<int32_t>{200000, 900000, 1600000}));
  // Clamps moved by hand: their positions become the active step's.
  EXPECT_EQ(Bar().clampsChanged, 0);
  cpdata->Clamps[1]->position = 950000;
  doc_->StoreClampPositions();
  EXPECT_EQ(Bar().clampSteps[0], (std::vector<int32_t>{200000, 950000, 1600000}));
  EXPECT_EQ(Bar().clampsChanged, 1);
  // A negative step with move changes nothing; a step past the last one takes the last.
  EXPECT_EQ(doc_->SetClampStep(-1, true), 0);
  EXPECT_EQ(Bar().activeClampStep, 0);
  EXPECT_EQ(doc_->SetClampStep(7, false), 0);
  EXPECT_EQ(Bar().activeClampStep, 2);
  EXPECT_EQ(cpdata->Clamps.size(), 4u);
  // An active step that names no layout any more is brought back to the last one.
  Bar().activeClampStep = 9;
  doc_->DeleteClamps();
  EXPECT_EQ(Bar().activeClampStep, 2);
  EXPECT_EQ(cpdata->Clamps.size(), 4u);
  // Another piece opened: the clamps are made for it, not kept from the freed one.
  Open("JAMB");
  Bar().clampSteps = {{500000, 600000, 700000, 800000}};
  doc_->DrawClamps();
  ASSERT_EQ(cpdata->Clamps.size(), 4u);
  EXPECT_EQ(cpdata->Clamps[0]->bar, &Bar());
  EXPECT_EQ(Positions(), (std::vector<int32_t>{500000, 600000, 700000, 800000}));
  // A piece without layouts makes no clamps.
  Bar().clampSteps.clear();
  doc_->DeleteClamps();
  EXPECT_TRUE(cpdata->Clamps.empty());
  EXPECT_EQ(doc_->SetClampStep(1, true), 0);
}

TEST_F(ClampStepsTest, MachiningsMoveBetweenSteps) {
  Open("SASH");
  while (Bar().cuts.size() < 4) Bar().AddCut(new QCut(&Bar(), *Bar().cuts[0]));
  Bar().clampSteps = {{200000}, {300000}, {400000}};
  const document::CommandMap& table = CCAMDoc::Commands();
  for (int id : {ID_LAV_IN_PASSO_PRECEDENTE, ID_LAV_IN_PASSO_SUCCESSIVO}) {
    ASSERT_NE(table.Find(id), nullptr) << id;
    doc_->m_selection.clear();
    EXPECT_FALSE(table.State(*doc_, id).enabled) << id;
    doc_->m_selection = {Bar().cuts[0], Bar().cuts[1]};
    EXPECT_FALSE(table.State(*doc_, id).enabled) << id;
    Select(0);
    EXPECT_TRUE(table.State(*doc_, id).enabled) << id;
  }

  struct Case {
    bool ordered, next;
    std::vector<int> before;
    size_t selected;
    std::vector<int> after;
  };
  const Case cases[] = {
      {true, false, {0, 1, 1, 1}, 2, {0, 0, 0, 1}},  // the machinings up to it in its step go along
      {true, true, {0, 0, 1}, 0, {1, 1, 2}},         // every machining after it goes along
      {true, true, {1, 1, 2}, 0, {2, 2, 2}},         // none past the last step
      {true, true, {2, 2, 2}, 0, {2, 2, 2}},         // at the last step: nothing
      {true, false, {2, 2, 2}, 0, {1, 2, 2}},
      {false, true, {0, 0, 1}, 0, {1, 0, 1}},        // only the selected machining
      {false, false, {0, 2, 1}, 1, {0, 1, 1}},
      {false, false, {0, 2, 1}, 0, {0, 2, 1}},
  };
  for (const Case& c : cases) {
    Bar().lavOrdinateMode = c.ordered ? 1 : 0;
    ASSERT_EQ(document::IsOrdered(Bar()), c.ordered);
    SetSteps(c.before);
    Select(c.selected);
    const size_t undo = doc_->UndoDepth();
    EXPECT_TRUE(Run(c.next ? ID_LAV_IN_PASSO_SUCCESSIVO : ID_LAV_IN_PASSO_PRECEDENTE));
    EXPECT_EQ(Steps(), c.after) << c.ordered << c.next << c.selected;
    // A change can be undone; nothing changed pushes nothing.
    EXPECT_EQ(doc_->UndoDepth(), undo + (c.after != c.before ? 1 : 0));
    if (c.after != c.before) {
      doc_->Undo(false);
      EXPECT_EQ(Steps(), c.before);
      EXPECT_EQ(Bar().clampSteps.size(), 3u);  // the undo copy keeps the layouts
    }
  }

  // A grouped machining of a piece that is not ordered keeps its step, with a warning.
  Bar().lavOrdinateMode = 0;
  SetSteps({1, 1});
  document::SetGroupNumber(*Bar().cuts[0], 3);
  Select(0);
  const size_t boxes = ui_->Boxes().size();
  Run(ID_LAV_IN_PASSO_PRECEDENTE);
  EXPECT_EQ(Steps(), (std::vector<int>{1, 1}));
  EXPECT_EQ(ui_->Boxes().size(), boxes + 1);
}

TEST_F(ClampStepsTest, TheSimulationTakesEachMachiningsStep) {
  Open("SASH");
  Bar().clampSteps = {{200000, 900000}, {300000, 1000000}};
  SetSteps({1, 0});
  std::vector<SimCutInfo> seen;
  struct View : SimulationView {
    void PlaceHead(const CToolMove&) override {}
    void PlaceHeadOnMachining(const QCut&, double, double, double) override {}
    void ChangeTool(const std::string&, int) override {}
    void Finished() override {}
  } view;
  doc_->DrawClamps();
  MachiningSimulation sim(*doc_, view, 100);
  ASSERT_TRUE(sim.Start());
  // The first machining run is the one of step 0; then the clamps move to step 1.
  std::vector<int> active;
  for (int i = 0; i < 10000 && sim.Tick(0); ++i)
    if (active.empty() || active.back() != Bar().activeClampStep) active.push_back(Bar().activeClampStep);
  EXPECT_EQ(active, (std::vector<int>{0, 1}));
  EXPECT_EQ(Positions(), (std::vector<int32_t>{300000, 1000000}));
}

TEST_F(ClampStepsTest, ThePackageCarriesThePiecesSteps) {
  Open("SASH");
  Bar().clampSteps = {{1500, 2500, 3500}, {800, 900}};
  const std::string path = Scratch("STEPS.ldt");
  ASSERT_TRUE(document::SavePieceAt(Bar(), path, true));
  std::vector<document::PackageMember> members;
  ASSERT_TRUE(document::ReadPackageMembers(path, members));
  const document::PackageMember* cmj = nullptr;
  for (const auto& m : members)
    if (m.name == "STEPS.cmj") cmj = &m;
  ASSERT_NE(cmj, nullptr);
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at; (at = cmj->bytes.find('\n', from)) != std::string::npos; from = at + 1)
    lines.push_back(cmj->bytes.substr(from, at - from));
  ASSERT_EQ(lines.size(), 9u) << cmj->bytes;
  EXPECT_EQ(lines[0], "P|1|" + Bar().name + "|2|0|0");
  const std::vector<std::string> middle(lines.begin() + 1, lines.end() - 1);
  EXPECT_EQ(middle, (std::vector<std::string>{"S|3", "Q|1500", "Q|2500", "Q|3500", "S|2", "Q|800", "Q|900"}));
  EXPECT_EQ(lines[8].substr(0, 2), "F|");
  // Opened again, the piece has its steps back from the package's member.
  ASSERT_TRUE(doc_->OnOpenDocument(path));
  EXPECT_EQ(Bar().clampSteps, (std::vector<std::vector<int32_t>>{{1500, 2500, 3500}, {800, 900}}));
  EXPECT_EQ(Bar().activeClampStep, 0);
  EXPECT_EQ(cpdata->MachineDescription.ClampsNumber, 3);
  // A piece whose steps were all removed writes no clamp file, though it came with one.
  Bar().clampSteps.clear();
  ASSERT_TRUE(document::SavePieceAt(Bar(), Scratch("NONE.ldt"), true));
  ASSERT_TRUE(document::ReadPackageMembers(Scratch("NONE.ldt"), members));
  for (const auto& m : members) EXPECT_NE(m.name, "NONE.cmj");
}

}  // namespace
