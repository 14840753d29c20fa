/*
 * Runs the machining and ISO path simulations of a document, the live position link and the tool
 * change, and supplies the command rows that reach them. A row calls MachineOf, which makes the
 * document's DocMachine on first use; Play then creates one of two simulations, and the host's
 * ticks drive it through TickOnce until it reports its end and Stop releases it. The document's
 * m_nFunction is the shared mode: rows read it to decide what is enabled, and the link and the
 * hand-moved head set it. Without a host the same code runs against a silent view and a clock at
 * zero.
 */
#include "machine/doc_machine.h"

#include <algorithm>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "machine/clamps.h"
#include "machine/iso_writer.h"
#include "machine/tool_change.h"
#include "machine/tool_choice.h"
#include "model/cyberspace.h"
#include "document/command_map.h"
#include "document/doc_angles.h"
#include "document/doc_operation_list.h"
#include "document/piece_order.h"
#include "ldt/qutensile.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace machine {

namespace {

using document::CommandState;

bool HasMachinings(const CCAMDoc& d) { return d.m_currentBar && !d.m_currentBar->cuts.empty(); }
bool Simulating(const CCAMDoc& d) {
  return d.m_nFunction == FUNCTION_SIMULATE_ALL || d.m_nFunction == FUNCTION_SIMULATE_ISO;
}
// The rules read the document only; its machine state may not exist yet.
const DocMachine* Existing(const CCAMDoc& d) { return dynamic_cast<const DocMachine*>(d.m_machine.get()); }
// A document whose machine state was not made yet counts as stopped, so a rule can ask for the
// state without creating one.
SimulationCommands::State StateOf(const CCAMDoc& d) {
  const DocMachine* m = Existing(d);
  return m ? m->commands.state() : SimulationCommands::kStopped;
}

}  // namespace

MachiningSimulation::MachiningSimulation(CCAMDoc& doc, SimulationView& view, int simStep)
    : doc_(doc), view_(view), simStep_(simStep) {}

// Resets the run completely before building the plan, so it also serves to begin again from the
// first entry when a run loops. A missing piece or an empty plan gives false, and the caller must
// then drop the simulation or end the run.
bool MachiningSimulation::Start() {
  plan_.clear();
  next_ = 0;
  cut_ = nullptr;
  if (!doc_.m_currentBar) return false;
  std::vector<SimCutInfo> cuts;
  for (size_t i = 0; i < doc_.m_currentBar->cuts.size(); ++i) {
    QCut* c = doc_.m_currentBar->cuts[i];
    // The plan keeps the index in the piece's list, not the pointer, so Tick can check it against
    // the list's current size before it uses the machining.
    cuts.push_back({static_cast<int>(i), c->GetWorkSideAngle(), c->clampStep, c->IsMuted()});
  }
  // The plan runs from the last machining of the list to the first, as the document collects them.
  plan_ = BuildSimulationPlan(cuts, doc_.settings.machineType);
  return !plan_.empty();
}

// Expects entry.cut to be a valid index, which Tick has checked just before. Layout and tool are
// set before the stepper or animation starts, so the first position is already shown with the
// right clamps and tool.
void MachiningSimulation::Begin(const SimCutInfo& entry) {
  cut_ = doc_.m_currentBar->cuts[entry.cut];
  // The clamps move to the layout the machining runs in.
  if (!doc_.m_currentBar->clampSteps.empty() && entry.clampStep != doc_.m_currentBar->activeClampStep)
    doc_.SetClampStep(entry.clampStep, true);
  // The head takes the machining's first tool.
  view_.ChangeTool(cut_->toolCount > 0 ? cut_->tools[0].name : std::string(), cut_->toolCount > 0 ? cut_->tools[0].index : 0);
  // Chooses which of the two motion sources Tick will ask for this machining: the stepper for a
  // position along the path, or the animation for an x, y, z offset around a fixed position. Only
  // the chosen one is restarted, so the flag must not change until the next Begin.
  alongPath_ = cut_->Lav.kind == -1 || cut_->IsBlade() || cut_->Lav.machPath;
  if (alongPath_) {
    stepper_.SetSimStep(simStep_);
    stepper_.Start(0, 0);
  } else {
    animation_.SetSimStep(simStep_);
    animation_.Start(0);
  }
}

// Advances by one step per call, whatever the time, which is why the first parameter has no name.
// Each pass of the loop either places the head and returns true, or drops the finished machining
// and goes on to the next. With two plan entries, the call in which the first one runs out also
// begins the second and places the head on it, so no tick passes without a movement between them.
bool MachiningSimulation::Tick(uint32_t, uint32_t* holdMs) {
  // This simulation asks for no pause between ticks; clearing the value keeps the caller from
  // reading an old one.
  if (holdMs) *holdMs = 0;
  if (!doc_.m_currentBar) return false;
  for (;;) {
    if (!cut_) {
      if (next_ >= plan_.size()) {
        view_.Finished();
        return false;
      }
      // A machining removed while the run was paused ends the run.
      if (plan_[next_].cut >= static_cast<int>(doc_.m_currentBar->cuts.size())) {
        view_.Finished();
        return false;
      }
      // next_ moves on before the machining has run, so Index() gives 1 while the first plan entry
      // is being shown.
      Begin(plan_[next_++]);
    }
    int position = 0, x = 0, y = 0, z = 0;
    if (alongPath_) {
      if (!stepper_.Tick(&position)) {
        cut_ = nullptr;
        continue;
      }
    } else {
      if (!animation_.Tick(false)) {
        cut_ = nullptr;
        continue;
      }
      x = animation_.X(), y = animation_.Y(), z = animation_.Z();
      // The animation supplies the movement as an offset, so the position along the path stays
      // fixed at 50; on the stepper's branch it is the other way round, with the offset left at
      // zero.
      position = 50;
    }
    // No point for this position ends the machining early and the loop takes the next one, so a
    // machining without a usable path does not stop the run.
    const auto p = cut_->GetToolPathPnt3d(x, y, z, position, 0, 0);
    if (!p) {
      cut_ = nullptr;
      continue;
    }
    view_.PlaceHeadOnMachining(*cut_, p->x, p->y, p->z);
    return true;
  }
}

DocMachine::DocMachine(CCAMDoc& doc) : toolPaths(doc), commands(doc), doc_(doc) {
  // toolPaths borrows the processor of this same object. The processor is declared before
  // toolPaths in the class, so it is destroyed after it and the pointer stays valid for the whole
  // life of toolPaths.
  toolPaths.processor = &processor;
  if (cpdata) {
    positionPlugin = ConfiguredPositionPlugin(cpdata->IniPath);
    toolPaths.rtcp = ReadIniInt(cpdata->IniPath, "POST_SETTINGS", "USE_RTCP", 0) == 1;
  }
  // The timer callbacks look at host_ when they are called, not now: the host is set after
  // construction and may be absent, in which case the simulation is ticked by hand.
  commands.startTimer = [this] {
    if (host_) host_->StartTicks();
  };
  commands.stopTimer = [this] {
    if (host_) host_->StopTicks();
  };
}

DocMachine::~DocMachine() = default;

SimulationView& DocMachine::View() { return host_ ? host_->View() : silent_; }
uint32_t DocMachine::Now() { return host_ ? host_->Now() : 0; }

// Resuming leaves before collisionFound is cleared, so a collision met before the pause still
// counts at the end of the run. A call during a run changes nothing and returns false.
bool DocMachine::Play() {
  if (commands.state() == SimulationCommands::kPaused) return commands.Play();
  if (commands.state() == SimulationCommands::kRunning) return false;
  collisionFound = false;
  if (doc_.app.operationsMode) {
    // The operation list comes first and the tool moves second, each only when not yet built; a
    // failure of either ends the call before a simulation exists.
    if (!toolPaths.listBuilt && !toolPaths.OnProcessOperations()) return false;
    if (!toolPaths.movesBuilt && !toolPaths.OnBuildToolMoves()) return false;
    // Each ISO run begins from the clamp positions that belong to the tool paths, not from where
    // the previous run left them. The copy must precede the simulation's construction, which
    // receives it.
    clamps = toolPaths.clamps;
    iso_ = std::make_unique<IsoPathSimulation>(toolPaths.toolMoves, View(), clamps, &toolPaths.operations);
    iso_->Start(Now());
    // The simulation object exists before the command is started because the command can start the
    // ticks, and TickOnce needs something to tick. If the command refuses, the object is dropped
    // again so that Running() does not report a run.
    if (!commands.Play(true, &toolPaths.toolMoves)) {
      iso_.reset();
      return false;
    }
    return true;
  }
  machining_ = std::make_unique<MachiningSimulation>(doc_, View(), simStep_);
  if (!machining_->Start()) {
    machining_.reset();
    platform::Ui().MessageBox(GetMessageText("IDS_NO_ACTIVE_MACHININGS"), "Tornix", platform::MB_OK);
    return false;
  }
  if (!commands.Play(false)) {
    machining_.reset();
    return false;
  }
  return true;
}

void DocMachine::Stop() {
  // The state is read before commands.Stop() changes it. Only the end of a real run clears the
  // selection; a stop with nothing running leaves the user's selection alone.
  const bool running = commands.state() != SimulationCommands::kStopped;
  commands.Stop();
  if (running) {
    doc_.m_pSelectedObject = nullptr;
    doc_.m_selection.clear();
  }
  iso_.reset();
  machining_.reset();
  if (host_) host_->Reset();
}

// Passes the tick to whichever simulation exists and handles its end. An ISO path run just stops;
// a machining run may loop, otherwise it reports its result and ends through FinishRun, which can
// also save.
bool DocMachine::TickOnce(uint32_t nowMs, uint32_t* holdMs) {
  bool more = false;
  if (iso_) more = iso_->Tick(nowMs, holdMs);
  else if (machining_) more = machining_->Tick(nowMs, holdMs);
  if (more) return true;
  if (machining_) {
    // ENABLE_LOOP starts the machinings again; only the simulate command stops it then.
    if (cpdata && cpdata->SimLoop && machining_->Start()) return true;
    const bool hit = collisionFound;
    // The collision line is added to the completed text, and the information icon is used only
    // when there was no collision.
    std::string text = GetMessageText("IDS_SIMULATION_COMPLETED");
    if (hit) text += "\n" + GetMessageText("IDS_COLLISION_FOUND");
    platform::Ui().MessageBox(text, "Tornix", hit ? platform::MB_OK : platform::MB_OK | platform::MB_ICONINFORMATION);
    FinishRun();
    return false;
  }
  Stop();
  return false;
}

// Stop comes first so that the document is saved outside the simulation; it leaves collisionFound
// untouched, so the test after it still sees this run's result. The request is cleared in both
// cases, so it cannot trigger a save after a later run.
void DocMachine::FinishRun() {
  Stop();
  if (saveAfterSimulation && !collisionFound) doc_.OnFileSave();
  saveAfterSimulation = false;
}

void DocMachine::OnSimula() {
  // The command works as a switch: with the panel or a wizard open it closes the panel, sends the
  // head to rest and returns to no mode, without looking at the selection.
  if (doc_.app.modelessWizard || jogOpen) {
    doc_.m_pSelectedObject = nullptr;
    if (jogOpen && closeJog) closeJog();
    jogOpen = false;
    if (headToRest) headToRest();
    doc_.m_nFunction = FUNCTION_NONE;
    doc_.UpdateAllViewsEx(nullptr, 0);
    return;
  }
  if (doc_.m_selection.empty() || doc_.m_selection[0]->GetType() != OT_QCUT) return;
  auto* cut = static_cast<QCut*>(doc_.m_selection[0]);
  doc_.m_pSelectedObject = cut;
  // The angle of the machining on the turned section, brought into 0 up to but not including 360
  // before it is compared with the limits. A turn of 270 and an alpha of 120 give 390, which
  // becomes 30.
  double angle = document::SectionTurn(doc_.m_currentBar) + cut->alpha;
  while (angle < 0) angle += 360;
  while (angle >= 360) angle -= 360;
  const MachineDescriptionData* m = cpdata ? &cpdata->MachineDescription : nullptr;
  // Both limits at zero mean that no B range is configured, and the test is skipped. With limits
  // of 0 and 180, an angle of 200 is refused and the selected object is cleared again.
  if (m && (m->MinB != 0 || m->MaxB != 0) && (angle < m->MinB || angle > m->MaxB)) {
    platform::Ui().MessageBox(GetMessageText("IDS_OCCORRE_RUOTARE_PEZZO"), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
    doc_.m_pSelectedObject = nullptr;
    return;
  }
  if (doc_.settings.machineType == 7 && cut->toolCount > 0) {
    // On this machine a tool without an angle head works above 180 degrees, one with it up to 180.
    if (const QUtensile* t = FindToolByName(doc_.m_tools, cut->tools[0].name)) {
      const bool plain = t->angleHead == "None" || t->angleHead.empty();
      // Exactly 180 degrees belongs to a tool with an angle head on neither side of the split: a
      // plain tool passes at 180 and is warned about at 181, while one with an angle head is
      // warned about at 180 and passes at 181.
      if (plain ? angle > 180 : angle <= 180) {
        platform::Ui().MessageBox(GetMessageText("IDS_OCCORRE_RUOTARE_PEZZO"), "Tornix",
                                  platform::MB_OK | platform::MB_ICONWARNING);
        machiningEdit = false;
      }
    }
  }
  if (placeHeadOnCut) placeHeadOnCut(*cut);
  doc_.UpdateAllViewsEx(nullptr, 3, cut->GetId());
  if (openJog) openJog();
  jogOpen = true;
  doc_.m_nFunction = FUNCTION_SIMULATE;
}

// One selected object takes the editing path, which returns before the checks for several
// machinings; a guide line or another kind of object only refreshes the views.
void DocMachine::OnModificaUtensile() {
  if (doc_.m_selection.empty()) return;
  if (doc_.m_selection.size() == 1) {
    CyberSpace* o = doc_.m_selection[0];
    if (o->GetType() == OT_QRLINE) {
      doc_.UpdateAllViewsEx(nullptr, 0);
      return;
    }
    if (o->GetType() != OT_QCUT) {
      if (beep) beep();
      doc_.UpdateAllViewsEx(nullptr, 0);
      return;
    }
    auto* cut = static_cast<QCut*>(o);
    machiningEdit = true;
    // An exact copy, identity included: the wizard's cancel puts it back.
    editBackup = std::make_unique<QCut>(cut->bar, *cut, CutCopy::Undo);
    editBackup->id = cut->id;
    editBackup->guid1 = cut->guid1;
    // The mode is remembered because it changes before the editor is asked to open; if none opens,
    // it is put back together with the head, the flag and the backup.
    const int before = doc_.m_nFunction;
    doc_.m_nFunction = FUNCTION_LAV;
    if (placeHeadOnCut) placeHeadOnCut(*cut);
    doc_.UpdateAllViewsEx(nullptr, 3, cut->GetId());
    machiningEdit = true;
    if (!doc_.services || !doc_.services->OpenEditor(doc_, document::Editor::Machining, cut, -1)) {
      // No wizard opened: nothing is being edited.
      machiningEdit = false;
      editBackup.reset();
      doc_.m_nFunction = before;
      if (headToRest) headToRest();
      doc_.UpdateAllViewsEx(nullptr, 0);
    }
    return;
  }
  // The selection is checked as a whole before a tool is offered. A non-empty error key is the
  // refusal to show; otherwise the result carries the family, smallest diameter and angles that
  // the dialog needs.
  const ToolChangeSelection check =
      CheckToolChangeSelection(doc_.m_selection, cpdata ? cpdata->MachineDescription.NumHeads : 0,
                               doc_.settings.machineType);
  if (!check.errorKey.empty()) {
    platform::Ui().MessageBox(GetMessageText(check.errorKey), "Tornix", platform::MB_OK);
    return;
  }
  // The view's own handler, when set, takes over the whole change, including undo. Otherwise the
  // registered dialog returns a choice, and no choice means that the user cancelled and nothing
  // changes.
  if (chooseCommonTool) {
    chooseCommonTool(doc_.m_selection);
  } else if (const CommonToolDialog& dialog = GetCommonToolDialog()) {
    const auto choice = dialog(doc_, check.family, check.minDiameter, check.angle1, check.angle2);
    if (!choice) return;
    // The refusal is tested before PushUndo, so a tool that does not fit leaves neither an undo
    // step nor a modified document.
    if (const std::string refusal = CommonToolRefusal(doc_, doc_.m_selection, *choice); !refusal.empty()) {
      platform::Ui().MessageBox(GetMessageText(refusal), "Tornix", platform::MB_OK);
      return;
    }
    // One undo step for the whole change.
    doc_.PushUndo(GetMessageText("IDS_MODIFICA_UTENSILE"));
    ApplyCommonTool(doc_, doc_.m_selection, *choice);
    doc_.SetModifiedFlag(true);
  }
  doc_.UpdateAllViewsEx(nullptr, 0);
}

void DocMachine::OnSimulaCollegamento() {
  if (doc_.m_nFunction == FUNCTION_HORALUX_MOVE) {
    if (platform::Ui().MessageBox(GetMessageText("IDS_STOP_POSITION_LINK"), "Tornix", platform::MB_YESNO) ==
        platform::IDYES) {
      // The ticks end before the link is destroyed, and the mode is left as well, so LinkTick has
      // two reasons to do nothing afterwards. Answering no keeps the link running and only
      // refreshes the views.
      if (host_) {
        host_->SetLiveText("");
        host_->StopLinkTicks();
      }
      doc_.m_nFunction = FUNCTION_NONE;
      link.reset();
    }
    doc_.UpdateAllViewsEx(nullptr, 0);
    return;
  }
  if (platform::Ui().MessageBox(GetMessageText("IDS_START_POSITION_LINK"), "Tornix", platform::MB_YESNO) !=
      platform::IDYES)
    return;
  LinkSettings settings;
  settings.idMachine = doc_.settings.machineType;
  if (cpdata) {
    const MachineDescriptionData& m = cpdata->MachineDescription;
    settings.clampCount = m.ClampsNumber;
    // Each calibration value is limited to the axis range before it becomes an int, so an extreme
    // setting cannot overflow the conversion. With an axis range of 5000, a value of 7200 becomes
    // 5000 and -7200 becomes -5000.
    for (int i = 0; i < 3; ++i)
      settings.calibration[i] = static_cast<int>(std::clamp(m.Taratura[i], -settings.ranges.axis, settings.ranges.axis));
    settings.ranges.minB = m.MinB;
    settings.ranges.maxB = m.MaxB;
    // The link can be started without a piece; the offsets are then computed for a height of 0.
    const double height = doc_.m_currentBar ? doc_.m_currentBar->height : 0;
    settings.offsets = ComputeLinkOffsets(cpdata->WorkFolders.DrillFolder, doc_.m_strProfileSeries,
                                          doc_.m_strProfileCode, settings.idMachine, height);
  }
  link = std::make_unique<PositionLink>(settings);
  link->SetPlugin(positionPlugin);
  // Without a plug-in the link tells it once and ends itself.
  link->stopLink = [this] {
    // This callback belongs to the link and runs inside it, so it must not reset the link: that
    // would destroy the function while it runs. Leaving the mode is enough, because LinkTick then
    // returns false, and the object stays until the next start replaces it.
    if (host_) {
      host_->SetLiveText("");
      host_->StopLinkTicks();
    }
    doc_.m_nFunction = FUNCTION_NONE;
  };
  if (host_) host_->SetLiveText(link->NoDataText());
  // The mode is set before the ticks start, since LinkTick ignores ticks in another mode.
  doc_.m_nFunction = FUNCTION_HORALUX_MOVE;
  if (host_) host_->StartLinkTicks();
  doc_.UpdateAllViewsEx(nullptr, 0);
}

bool DocMachine::LinkTick(LinkUpdate& update) {
  if (!link || doc_.m_nFunction != FUNCTION_HORALUX_MOVE || !doc_.m_currentBar) return false;
  return link->Tick(update);
}

// A negative number means no tool and gives an empty name without reading the file. The separator
// is added only when missing, so a folder with or without its final slash leads to the same file;
// tool 12 is read from key T12.
std::string DocMachine::LinkToolName(const std::string& drillFolder, int tool) {
  if (tool < 0) return {};
  std::string folder = drillFolder;
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += "\\";
  return ReadIniString(folder + "CONF\\CONFIG.PAR", "CONF_STORE", "T" + std::to_string(tool));
}

// Needs an idle document and tool moves already built; it does not build them itself.
bool DocMachine::OnIsoOutput() {
  if (doc_.m_nFunction != FUNCTION_NONE || toolPaths.toolMoves.moves.empty()) return false;
  IsoOutput out;
  out.rtcp = toolPaths.rtcp;
  if (cpdata) {
    out.programIni = cpdata->IniPath;
    out.isoDir = ReadIniString(cpdata->IniPath, "CAM", "ISO_DIR", "Z:\\");
  }
  out.chooseFile = [](const std::string& proposed) {
    platform::FileChoice choice;
    choice.save = true;
    choice.initialPath = proposed;
    choice.filter = "PROGRAM file (*.iso)|*.iso||";
    choice.defaultExtension = "iso";
    // A cancelled dialog becomes an empty string, the form in which the writer's callback reports
    // that no file was chosen.
    return platform::Ui().ChooseFile(choice).value_or(std::string());
  };
  return out.Run(platform::GetFileTitle(doc_.GetPathName()), toolPaths.toolMoves);
}

PositionPlugin* ConfiguredPositionPlugin(const std::string& programIni) {
  // The plug-in is owned here for the life of the process, and callers get a borrowed pointer that
  // they must not delete. Documents therefore share one socket, and the settings of the first INI
  // that chose UDP apply to later callers too.
  static std::unique_ptr<UdpPositionPlugin> udp;
  static bool tried = false;
  if (!tried && platform::ToUpper(ReadIniString(programIni, "LIVE_POSITION", "PLUGIN")) == "UDP") {
    // Set before the port is read and bound, so a bad port or a failed Init is not tried again for
    // each new document; later calls return null.
    tried = true;
    const int port = ReadIniInt(programIni, "LIVE_POSITION", "UDP_PORT", 30000);
    if (port > 0 && port < 65536) {
      // Only the configured sender moves the head.
      UdpSender sender;
      sender.address = ReadIniString(programIni, "LIVE_POSITION", "UDP_SENDER", sender.address.c_str());
      const int senderPort = ReadIniInt(programIni, "LIVE_POSITION", "UDP_SENDER_PORT", kDefaultUdpSenderPort);
      // The range is tested on the int, before the cast: 70000 would otherwise wrap to 4464 as a
      // 16-bit port. A value outside 1 to 65535 becomes 0.
      sender.port = static_cast<uint16_t>(senderPort > 0 && senderPort < 65536 ? senderPort : 0);
      udp = std::make_unique<UdpPositionPlugin>(static_cast<uint16_t>(port), sender);
      if (udp->Init() != 0) udp.reset();
    }
  }
  return udp.get();
}

// The document owns the state, and the reference lives as long as the document keeps it. The
// reference is taken before the move because the local pointer is empty afterwards.
DocMachine& MachineOf(CCAMDoc& doc) {
  if (auto* m = dynamic_cast<DocMachine*>(doc.m_machine.get())) return *m;
  auto made = std::make_unique<DocMachine>(doc);
  DocMachine& ref = *made;
  doc.m_machine = std::move(made);
  return ref;
}

// The new steps are worked out on a copy of the list, so a refused or ineffective move leaves the
// piece, the undo list and the modified flag as they were. The selected machining must belong to
// the current piece.
bool MachiningToStep(CCAMDoc& doc, bool next) {
  QBar* bar = doc.m_currentBar;
  if (!bar || doc.m_selection.size() != 1 || doc.m_selection[0]->GetType() != OT_QCUT) return false;
  const auto* cut = static_cast<const QCut*>(doc.m_selection[0]);
  const auto at = std::find(bar->cuts.begin(), bar->cuts.end(), cut);
  if (at == bar->cuts.end()) return false;
  std::vector<uint8_t> steps;
  for (const QCut* c : bar->cuts) steps.push_back(c->clampStep);
  const size_t index = static_cast<size_t>(at - bar->cuts.begin());
  const bool ordered = document::IsOrdered(*bar), grouped = document::GroupNumber(*cut) != 0;
  const int count = static_cast<int>(bar->clampSteps.size());
  const bool changed = next ? MachiningToNextStep(steps, index, ordered, grouped, count)
                            : MachiningToPreviousStep(steps, index, ordered, grouped);
  if (changed) {
    // The undo step is stored before the first clampStep is written, so it holds the old steps.
    // One undo brings back the machining together with those that moved along with it.
    doc.PushUndo(GetMessageText(next ? "IDS_LAV_IN_PASSO_SUCCESSIVO" : "IDS_LAV_IN_PASSO_PRECEDENTE"));
    for (size_t k = 0; k < steps.size(); ++k) doc.m_currentBar->cuts[k]->clampStep = steps[k];
    doc.SetModifiedFlag(true);
  }
  doc.UpdateAllViewsEx(nullptr, document::kHintAll);
  return changed;
}

std::vector<document::Command> MachineCommandRows() {
  const auto idle = [](const CCAMDoc& d) { return d.m_nFunction == FUNCTION_NONE; };
  return {
      {ID_SIM_PLAY, "RIB_PLAY",
       [](CCAMDoc& d) {
         DocMachine& m = MachineOf(d);
         // A fresh run from this command drops a pending save request; resuming a paused run keeps
         // it, because that is still the run the save asked for.
         if (m.commands.state() != SimulationCommands::kPaused) m.saveAfterSimulation = false;
         m.Play();
       },
       [](const CCAMDoc& d) {
         const int f = d.m_nFunction;
         return CommandState{HasMachinings(d) && (f == FUNCTION_NONE || Simulating(d)), Simulating(d)};
       }},
      {ID_SIM_PAUSE, "RIB_PAUSE", [](CCAMDoc& d) { MachineOf(d).Pause(); },
       [](const CCAMDoc& d) {
         return CommandState{Simulating(d) && d.m_currentBar, StateOf(d) == SimulationCommands::kPaused};
       }},
      {ID_SIM_STOP, "RIB_STOP", [](CCAMDoc& d) { MachineOf(d).Stop(); },
       [](const CCAMDoc& d) {
         return CommandState{Simulating(d) && d.m_currentBar, StateOf(d) == SimulationCommands::kStopped};
       }},
      {ID_SIMULA_LDT, "IDS_SIMULA",
       [](CCAMDoc& d) {
         DocMachine& m = MachineOf(d);
         // A paused run counts as active here and is ended, not resumed. Ending it through
         // FinishRun rather than Stop lets a pending save still happen.
         if (m.commands.state() != SimulationCommands::kStopped) m.FinishRun();
         else m.Play();
       },
       [](const CCAMDoc& d) {
         const int f = d.m_nFunction;
         const DocMachine* m = Existing(d);
         // A built operation list is enough to enable the command, even when the piece has no
         // machinings.
         const bool ops = m && !m->toolPaths.operations.items.empty();
         return CommandState{(HasMachinings(d) || ops) && (f == FUNCTION_NONE || f == FUNCTION_TEST_DXF || Simulating(d)),
                             Simulating(d)};
       }},
      {ID_SIMULA_COLLEGAMENTO, "IDS_SIMULA", [](CCAMDoc& d) { MachineOf(d).OnSimulaCollegamento(); },
       [](const CCAMDoc& d) {
         const DocMachine* m = Existing(d);
         return CommandState{d.m_currentBar && m && m->positionPlugin, d.m_nFunction == FUNCTION_HORALUX_MOVE};
       }},
      {ID_SIMULA, "RIB_LAV_SIMULA", [](CCAMDoc& d) { MachineOf(d).OnSimula(); },
       [](const CCAMDoc& d) {
         const bool mode = d.m_nFunction == FUNCTION_NONE || d.m_nFunction == FUNCTION_SIMULATE;
         return CommandState{d.m_selection.size() == 1 && mode, d.m_nFunction == FUNCTION_SIMULATE};
       }},
      {ID_MODIFICA_UTENSILE, "RIB_LAV_UTENSILE", [](CCAMDoc& d) { MachineOf(d).OnModificaUtensile(); },
       [](const CCAMDoc& d) {
         // Several objects, or one of another kind, keep the framework's state: enabled.
         const bool one = d.m_selection.size() == 1;
         const bool guide = one && d.m_selection[0]->GetType() == OT_QRLINE;
         // A guide line alone disables the command; other selections leave it enabled, and
         // OnModificaUtensile sorts out the kinds itself.
         return CommandState{d.m_nFunction == FUNCTION_NONE && !d.m_selection.empty() && !guide};
       }, true},
      {ID_LAV_IN_PASSO_PRECEDENTE, "IDS_LAV_IN_PASSO_PRECEDENTE", [](CCAMDoc& d) { MachiningToStep(d, false); },
       [](const CCAMDoc& d) { return CommandState{d.m_selection.size() == 1}; }, true},
      {ID_LAV_IN_PASSO_SUCCESSIVO, "IDS_LAV_IN_PASSO_SUCCESSIVO", [](CCAMDoc& d) { MachiningToStep(d, true); },
       [](const CCAMDoc& d) { return CommandState{d.m_selection.size() == 1}; }, true},
      {ID_PROCESS_OPERATIONS, "IDS_PROCESS_OPERATIONS", [](CCAMDoc& d) { MachineOf(d).toolPaths.OnProcessOperations(); },
       [](const CCAMDoc& d) {
         const DocMachine* m = Existing(d);
         // Once the list is built the command stays disabled. A document without machine state has
         // no list, so the command is available there.
         return CommandState{d.m_nFunction == FUNCTION_NONE && d.m_currentBar && !(m && m->toolPaths.listBuilt)};
       }},
      {ID_RESET_OPERATIONS, "IDS_RESET_OPERATIONS", [](CCAMDoc& d) { MachineOf(d).toolPaths.OnResetOperations(); },
       [idle](const CCAMDoc& d) { return CommandState{idle(d) && d.m_currentBar}; }},
      {ID_ISO_OUTPUT, "IDS_ISO_OUTPUT", [](CCAMDoc& d) { MachineOf(d).OnIsoOutput(); },
       [](const CCAMDoc& d) {
         const DocMachine* m = Existing(d);
         return CommandState{d.m_nFunction == FUNCTION_NONE && m && !m->toolPaths.toolMoves.moves.empty()};
       }},
      {ID_BUILD_MACH_PATHS, "IDS_BUILD_MACH_PATHS",
       [](CCAMDoc& d) {
         MachineOf(d).toolPaths.BuildMachPaths();
         d.UpdateAllViewsEx(nullptr, 0);
       }},
      {ID_BUILD_TOOL_MOVES, "IDS_BUILD_TOOL_MOVES", [](CCAMDoc& d) { MachineOf(d).toolPaths.OnBuildToolMoves(); },
       [](const CCAMDoc& d) {
         const DocMachine* m = Existing(d);
         return CommandState{m && m->toolPaths.CanBuildToolMoves()};
       }},
  };
}

void RegisterMachineCommands() {
  // The initialiser of a function's static runs once even when several threads call, so repeated
  // calls cannot add the rows twice.
  static const bool once = [] {
    document::AddCommandRows(MachineCommandRows());
    // The document's operation-list commands edit the list the machine's program is built from.
    document::SetOperationListLookup([](CCAMDoc& d) { return &MachineOf(d).toolPaths.operations; });
    return true;
  }();
  (void)once;
}

}  // namespace machine
