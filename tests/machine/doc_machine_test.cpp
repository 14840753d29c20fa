// The machine's commands in the document's table, and the simulations they start, ticked by
// hand: the document ends as it was before the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/command_map.h"
#include "ldt/ldt_writer.h"
#include "machine/doc_machine.h"
#include "model/qbar.h"
#include "core/runtime_data.h"
#include "model/cyberspace.h"
#include "model/qcut.h"
#include "tests/document/doc_fixture.h"

namespace {

using namespace machine;
namespace fs = std::filesystem;

struct Host : SimulationHost {
  struct Recorder : SimulationView {
    void PlaceHead(const CToolMove& m) override { placed.push_back(m); }
    void PlaceHeadOnMachining(const QCut& c, double x, double y, double z) override {
      placed.emplace_back(CToolMove::kPathPoint, 0, 1, x, y, z, c.alpha, c.beta, 0, 0);
    }
    void ChangeTool(const std::string& name, int) override { tools.push_back(name); }
    void Finished() override { ++finished; }
    std::vector<CToolMove> placed;
    std::vector<std::string> tools;
    int finished = 0;
  } view;
  SimulationView& View() override { return view; }
  uint32_t Now() override { return now; }
  void StartTicks() override { ticking = true; }
  void StopTicks() override { ticking = false; }
  void Reset() override { ++resets; }
  uint32_t now = 0;
  bool ticking = false;
  int resets = 0;
};

class DocMachineTest : public doc_test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    RegisterMachineCommands();
  }
  std::string PieceBytes() {
    std::string b;
    EXPECT_TRUE(ldt::EncodeLDT(*doc_->m_currentBar, b));
    return b;
  }
  document::CommandState State(int id) { return CCAMDoc::Commands().State(*doc_, id); }
};

TEST_F(DocMachineTest, RowsAreInTheTableWithTheirRules) {
  const document::CommandMap& table = CCAMDoc::Commands();
  for (int id : {ID_SIM_PLAY, ID_SIM_PAUSE, ID_SIM_STOP, ID_SIMULA_LDT, ID_PROCESS_OPERATIONS,
                 ID_RESET_OPERATIONS, ID_BUILD_TOOL_MOVES})
    EXPECT_NE(table.Find(id), nullptr) << id;
  // The document's own rows are still there, and registering again adds nothing.
  EXPECT_NE(table.Find(document::ID_EDIT_UNDO), nullptr);
  const size_t rows = table.All().size();
  RegisterMachineCommands();
  EXPECT_EQ(CCAMDoc::Commands().All().size(), rows);

  // Without a piece nothing can run.
  EXPECT_FALSE(State(ID_SIM_PLAY).enabled);
  EXPECT_FALSE(State(ID_PROCESS_OPERATIONS).enabled);
  Open("SASH");
  EXPECT_TRUE(State(ID_SIM_PLAY).enabled);
  EXPECT_FALSE(State(ID_SIM_PLAY).checked);
  EXPECT_FALSE(State(ID_SIM_PAUSE).enabled);
  EXPECT_FALSE(State(ID_SIM_STOP).enabled);
  EXPECT_TRUE(State(ID_PROCESS_OPERATIONS).enabled);
  EXPECT_FALSE(State(ID_BUILD_TOOL_MOVES).enabled);

  Host host;
  MachineOf(*doc_).SetHost(&host);
  ASSERT_TRUE(doc_->Execute(ID_SIM_PLAY));
  EXPECT_TRUE(host.ticking);
  EXPECT_TRUE(State(ID_SIM_PLAY).checked);
  EXPECT_TRUE(State(ID_SIM_PAUSE).enabled);
  EXPECT_FALSE(State(ID_SIM_PAUSE).checked);
  EXPECT_FALSE(State(ID_SIM_STOP).checked);
  ASSERT_TRUE(doc_->Execute(ID_SIM_PAUSE));
  EXPECT_FALSE(host.ticking);
  EXPECT_TRUE(State(ID_SIM_PAUSE).checked);
  ASSERT_TRUE(doc_->Execute(ID_SIM_PLAY));  // resumes
  EXPECT_TRUE(host.ticking);
  ASSERT_TRUE(doc_->Execute(ID_SIM_STOP));
  EXPECT_FALSE(host.ticking);
  EXPECT_EQ(host.resets, 1);
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
  // The simulate command starts and, a second time, stops.
  ASSERT_TRUE(doc_->Execute(ID_SIMULA_LDT));
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_SIMULATE_ALL);
  ASSERT_TRUE(doc_->Execute(ID_SIMULA_LDT));
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
  MachineOf(*doc_).SetHost(nullptr);
}

// Both simulations played to their end leave the piece byte for byte and its undo list as they
// were; a pause and single steps in between change nothing of that.
TEST_F(DocMachineTest, RunsToTheEndLeaveTheDocumentAsBefore) {
  Open("SASH");
  doc_->PushUndo("USER EDIT");
  for (bool iso : {false, true}) {
    SCOPED_TRACE(iso ? "iso" : "machining");
    doc_->app.operationsMode = iso;
    // The ISO run follows the operation list and tool moves; building them is not the run's.
    if (iso) {
      ASSERT_TRUE(doc_->Execute(ID_PROCESS_OPERATIONS));
      ASSERT_TRUE(doc_->Execute(ID_BUILD_TOOL_MOVES));
    }
    const auto undo = doc_->UndoDescriptions();
    const std::string piece = PieceBytes();
    Host host;
    DocMachine& m = MachineOf(*doc_);
    m.SetHost(&host);
    m.SetSimStep(10);
    ASSERT_TRUE(m.Play());
    EXPECT_EQ(doc_->m_nFunction, iso ? FUNCTION_SIMULATE_ISO : FUNCTION_SIMULATE_ALL);
    int ticks = 0;
    for (host.now = 10; m.TickOnce(host.now); host.now += 10) {
      if (++ticks == 3) {
        m.Pause();
        EXPECT_FALSE(host.ticking);
        EXPECT_TRUE(m.TickOnce(host.now += 10));  // a single step while paused
        ASSERT_TRUE(m.Play());
      }
      ASSERT_LT(ticks, 200000);
    }
    EXPECT_GT(host.view.placed.size(), 3u);
    EXPECT_EQ(host.view.finished, 1);
    EXPECT_FALSE(m.Running());
    EXPECT_EQ(m.commands.state(), SimulationCommands::kStopped);
    EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
    EXPECT_EQ(doc_->UndoDescriptions(), undo);
    EXPECT_TRUE(PieceBytes() == piece);
    // The machining run ends with its completion message.
    if (!iso) EXPECT_TRUE(Shown("IDS_SIMULATION_COMPLETED"));
    m.SetHost(nullptr);
  }
  // The ISO run followed the tool moves built by the operations commands.
  EXPECT_TRUE(MachineOf(*doc_).toolPaths.movesBuilt);
}


// The tool change of one machining opens the machining wizard on it in edit mode with the head
// placed on it and an exact copy kept for a cancel; several machinings are checked first.
TEST_F(DocMachineTest, ToolChangeOfOneMachiningOpensTheWizard) {
  Open("SASH");
  DocMachine& m = MachineOf(*doc_);
  EXPECT_FALSE(State(ID_MODIFICA_UTENSILE).enabled);  // nothing selected
  ASSERT_GE(doc_->m_currentBar->cuts.size(), 2u);
  QCut* cut = doc_->m_currentBar->cuts[0];
  doc_->m_selection = {cut};
  EXPECT_TRUE(State(ID_MODIFICA_UTENSILE).enabled);
  QCut* placed = nullptr;
  m.placeHeadOnCut = [&](QCut& c) { placed = &c; };
  ASSERT_TRUE(doc_->Execute(ID_MODIFICA_UTENSILE));
  EXPECT_EQ(placed, cut);
  EXPECT_TRUE(m.machiningEdit);
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_LAV);
  ASSERT_NE(m.editBackup, nullptr);
  EXPECT_EQ(m.editBackup->GetId(), cut->GetId());
  EXPECT_EQ(m.editBackup->alpha, cut->alpha);
  ASSERT_FALSE(services_->editors.empty());
  EXPECT_EQ(services_->editors.back().editor, document::Editor::Machining);
  EXPECT_EQ(services_->editors.back().object, cut);
  // Not again while the wizard's mode runs.
  EXPECT_FALSE(State(ID_MODIFICA_UTENSILE).enabled);
  doc_->m_nFunction = FUNCTION_NONE;

  // Several machinings with a non-machining among them are refused, nothing opened.
  const size_t opened = services_->editors.size();
  struct Other : CyberSpace {
    using CyberSpace::CyberSpace;
    CyberSpace* GetReference() const override { return nullptr; }
    int GetType() const override { return OT_QRLINE; }
    void Reset() override {}
    const char* GetClassName() const override { return "Other"; }
  } other(doc_->m_currentBar);
  doc_->m_selection = {cut, &other};
  int chosen = 0;
  m.chooseCommonTool = [&](const std::vector<CyberSpace*>&) { ++chosen; };
  ASSERT_TRUE(doc_->Execute(ID_MODIFICA_UTENSILE));
  EXPECT_TRUE(Shown("IDS_CAMBIOUT_MULT_NONPOSS_LAV_SELEZIONATE"));
  EXPECT_EQ(chosen, 0);
  EXPECT_EQ(services_->editors.size(), opened);
  // Two machinings alike go on to the common tool's choice.
  for (QCut* c : doc_->m_currentBar->cuts) c->cutFlags &= ~1u;
  doc_->m_currentBar->cuts[1]->alpha = cut->alpha, doc_->m_currentBar->cuts[1]->beta = cut->beta;
  doc_->m_selection = {cut, doc_->m_currentBar->cuts[1]};
  ASSERT_TRUE(doc_->Execute(ID_MODIFICA_UTENSILE));
  EXPECT_EQ(chosen, 1);
  doc_->m_selection.clear();
}


// Command 1208: the head on one machining for moving it by hand, refused outside the head's
// B range (the angle taken within 0..360), and back at rest the second time.
TEST_F(DocMachineTest, HeadOnOneMachiningAndBack) {
  Open("SASH");
  DocMachine& m = MachineOf(*doc_);
  QCut* cut = doc_->m_currentBar->cuts[0];
  doc_->m_selection = {cut};
  int placed = 0, rest = 0, jog = 0;
  m.placeHeadOnCut = [&](QCut&) { ++placed; };
  m.headToRest = [&] { ++rest; };
  m.openJog = [&] { ++jog; };
  cpdata->MachineDescription.MinB = -10;
  cpdata->MachineDescription.MaxB = 200;
  const double alpha = cut->alpha;
  cut->alpha = 350;  // 350, not -10: outside the range
  ASSERT_TRUE(doc_->Execute(ID_SIMULA));
  EXPECT_TRUE(Shown("IDS_OCCORRE_RUOTARE_PEZZO"));
  EXPECT_EQ(placed, 0);
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
  EXPECT_EQ(doc_->m_pSelectedObject, nullptr);
  cut->alpha = 90;
  ASSERT_TRUE(doc_->Execute(ID_SIMULA));
  EXPECT_EQ(placed, 1);
  EXPECT_EQ(jog, 1);
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_SIMULATE);
  EXPECT_TRUE(State(ID_SIMULA).checked);
  ASSERT_TRUE(doc_->Execute(ID_SIMULA));  // again: back at rest
  EXPECT_EQ(rest, 1);
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
  EXPECT_EQ(doc_->m_pSelectedObject, nullptr);
  cut->alpha = alpha;
  cpdata->MachineDescription.MinB = cpdata->MachineDescription.MaxB = 0;
  doc_->m_selection.clear();
}


// A save that asked for the simulation saves when the run ends without a collision; Play clears
// the request; a collision keeps the piece unsaved.
TEST_F(DocMachineTest, SaveAfterTheSimulation) {
  Open("SASH");
  DocMachine& m = MachineOf(*doc_);
  m.SetSimStep(10);
  const std::string path = Scratch("SAVED.ldt");
  doc_->SetPathName(path);
  for (const bool hit : {true, false}) {
    m.saveAfterSimulation = true;
    ASSERT_TRUE(doc_->Execute(ID_SIMULA_LDT));
    uint32_t now = 0;
    while (m.TickOnce(now += 10)) m.collisionFound = m.collisionFound || hit;
    EXPECT_FALSE(m.saveAfterSimulation);
    EXPECT_EQ(fs::exists(path), !hit);
  }
  fs::remove(path);
  // Play is not a save's simulation: the request goes.
  m.saveAfterSimulation = true;
  ASSERT_TRUE(doc_->Execute(ID_SIM_PLAY));
  EXPECT_FALSE(m.saveAfterSimulation);
  ASSERT_TRUE(doc_->Execute(ID_SIMULA_LDT));  // stops
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
