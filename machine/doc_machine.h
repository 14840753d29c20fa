#pragma once
// What the machine keeps per document: the tool-path commands, the play/pause/stop commands and
// the simulation that runs, with the rows that put them into the document's command table.
// The window that shows the simulation is a SimulationHost: it supplies the view, the clock and
// the ticking; without one the simulation can be ticked by hand (TickOnce).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "document/cam_doc.h"
#include "document/command_map.h"
#include "machine/machine_processor.h"
#include "machine/position_link.h"
#include "machine/simulation.h"
#include "machine/tool_path_commands.h"

namespace machine {

// Command ids of the machine's rows.
enum : int {
  ID_SIM_PLAY = 1390,            // RIB_PLAY
  ID_SIM_PAUSE = 1480,           // RIB_PAUSE
  ID_SIM_STOP = 1479,            // RIB_STOP
  ID_SIMULA_LDT = 32878,         // IDS_SIMULA: start, or stop a running simulation
  ID_PROCESS_OPERATIONS = 1865,
  ID_RESET_OPERATIONS = 1857,
  ID_BUILD_TOOL_MOVES = 1861,
  ID_ISO_OUTPUT = 1885,          // the ISO program of the tool moves
  ID_BUILD_MACH_PATHS = 1888,    // the machine paths again from the machinings' geometry
  ID_MODIFICA_UTENSILE = 32832,  // RIB_LAV_UTENSILE: the tool change of machinings
  ID_SIMULA = 1208,              // RIB_LAV_SIMULA: the head on one machining, moved by hand
  ID_SIMULA_COLLEGAMENTO = 32949, // the live machine-position link on and off
  ID_LAV_IN_PASSO_PRECEDENTE = 1806,  // the selected machining to the previous clamp step
  ID_LAV_IN_PASSO_SUCCESSIVO = 1807,  // and to the next
};

// The one selected machining of the current piece to the previous or the next clamp step (in an
// ordered piece with the machinings before or after it); the views follow. False when nothing
// changed.
bool MachiningToStep(CCAMDoc& doc, bool next);


class SimulationHost {
 public:
  virtual ~SimulationHost() = default;
  virtual SimulationView& View() = 0;
  virtual uint32_t Now() = 0;
  virtual void StartTicks() = 0;
  virtual void StopTicks() = 0;
  // The run stopped: the head back at rest, the speed text cleared.
  virtual void Reset() {}
  // The live machine-position link's 33 ms ticks and its line of text.
  virtual void StartLinkTicks() {}
  virtual void StopLinkTicks() {}
  virtual void SetLiveText(const std::string&) {}
};

// The machining simulation of the current piece: its active machinings in simulation order, the
// head along each (a machine-path machining or a blade cut along its path, any other around its
// position as the head animation moves it).
class MachiningSimulation {
 public:
  MachiningSimulation(CCAMDoc& doc, SimulationView& view, int simStep = 1);
  // False when the piece has no active machining ("IDS_NO_ACTIVE_MACHININGS" is the caller's).
  bool Start();
  bool Tick(uint32_t nowMs, uint32_t* holdMs = nullptr);
  size_t Index() const { return next_; }

 private:
  void Begin(const SimCutInfo& entry);
  CCAMDoc& doc_;
  SimulationView& view_;
  int simStep_;
  std::vector<SimCutInfo> plan_;
  size_t next_ = 0;
  QCut* cut_ = nullptr;
  bool alongPath_ = false;
  PathStepper stepper_;
  HeadAnimation animation_;
};

class DocMachine : public document::DocExtension {
 public:
  explicit DocMachine(CCAMDoc& doc);
  ~DocMachine() override;

  // Play: resumes a paused run, else starts the ISO path simulation in operations mode (the
  // operation list and tool moves built first when missing) or the machining simulation.
  bool Play();
  void Pause() { commands.Pause(); }
  void Stop();
  // One tick of the running simulation at `nowMs`; false when it has ended (and was stopped).
  bool TickOnce(uint32_t nowMs, uint32_t* holdMs = nullptr);
  bool Running() const { return iso_ || machining_; }
  void SetHost(SimulationHost* host) { host_ = host; }
  SimulationHost* Host() const { return host_; }
  // The step per tick of the machining simulation (1..10, the step slider).
  void SetSimStep(int step) { simStep_ = step < 1 ? 1 : (step > 10 ? 10 : step); }
  int SimStep() const { return simStep_; }

  // The tool change (command 32832): one machining opens the machining wizard on it in edit
  // mode, the head placed on it with its tools; several machinings are checked for one common
  // tool (a refusal is told) and handed to `chooseCommonTool`.
  void OnModificaUtensile();
  // Command 1208: the head on the selected machining for moving it by hand (mode 12), or, when
  // that runs (or a wizard is open), back at rest.
  void OnSimula();
  bool jogOpen = false;
  std::function<void()> openJog, closeJog;
  // Command 32949: the live machine-position link on (offsets from the drilling-unit files, mode
  // 18, the view's link ticks) or, asked again, off. Each way asks first.
  void OnSimulaCollegamento();
  // The plug-in the settings choose (ConfiguredPositionPlugin); none: the command is disabled.
  PositionPlugin* positionPlugin = nullptr;
  std::unique_ptr<PositionLink> link;
  // One link tick (only in mode 18 with a piece): true when the machine moved.
  bool LinkTick(LinkUpdate& update);
  // The head's tool name of a reported tool number: key "T<n>" of section CONF_STORE in the
  // drilling-unit folder's CONF\CONFIG.PAR (empty when none).
  static std::string LinkToolName(const std::string& drillFolder, int tool);

  // Set by the view when a part of the head met the piece or a clamp in this run.
  bool collisionFound = false;
  // A save asked for the simulation first: the piece is saved when the run ends (or is stopped
  // by the simulate command) without a collision. Play clears it.
  bool saveAfterSimulation = false;
  // The end of a run asked by the simulate command or reached by the machinings: stopped, and
  // saved when the save asked for it.
  void FinishRun();

  // Set while an existing machining is open in the wizard for its tool; the copy the wizard's
  // end puts back on cancel.
  bool machiningEdit = false;
  std::unique_ptr<QCut> editBackup;
  // The view's part: the head on a machining with its first tool, the warning beep, the dialog
  // of several machinings' common tool.
  std::function<void(QCut&)> placeHeadOnCut;
  std::function<void()> headToRest;
  std::function<void()> beep;
  std::function<void(const std::vector<CyberSpace*>&)> chooseCommonTool;

  // Command 1885: the tool moves written as an ISO program to a file the user chooses (offered
  // in ISO_DIR of section CAM, which keeps the folder chosen); true when it was written.
  bool OnIsoOutput();

  StandardProcessor processor;
  ToolPathCommands toolPaths;
  SimulationCommands commands;
  std::vector<int32_t> clamps;  // current clamp positions (thousandths) during the ISO run

 private:
  SimulationView& View();
  uint32_t Now();
  CCAMDoc& doc_;
  SimulationHost* host_ = nullptr;
  SimulationView silent_;
  std::unique_ptr<IsoPathSimulation> iso_;
  std::unique_ptr<MachiningSimulation> machining_;
  int simStep_ = 1;
};

// The live machine-position plug-in that section LIVE_POSITION of the program INI chooses:
// PLUGIN=UDP is our UDP plug-in on port UDP_PORT (default 30000), made and bound once per
// process; null when none is chosen or its port cannot be bound.
PositionPlugin* ConfiguredPositionPlugin(const std::string& programIni);

// The document's machine state, made on first use.
DocMachine& MachineOf(CCAMDoc& doc);
// The machine's rows of the document's command table (added once; later calls do nothing).
void RegisterMachineCommands();
std::vector<document::Command> MachineCommandRows();

}  // namespace machine
