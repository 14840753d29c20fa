/*
 * Fills the document's command table with the commands that open the machining wizard on a given
 * kind, plus the probe assignment and the clamp positions. Each row joins a command id and a text
 * key to an action and to a rule that works out a CommandState from the document alone. The wizard
 * rows act through Open(), which hands the kind to the document's services, and their rules start
 * from Ready(), which also proves that the current piece may be dereferenced. The last two rows
 * carry their own, looser conditions. No row exists until InstallCutWizardCommands() has run.
 */
#include "ui/cut_wizard_commands.h"

#include <QApplication>

#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/command_map.h"
#include "document/doc_services.h"
#include "document/piece_order.h"
#include "model/qbar.h"
#include "ui/head_position_dlg.h"
#include "ui/probe_assignment_dlg.h"
#include "ui/shape_wizard_opener.h"
#include "ui/simulation_view.h"
#include "wizard/cut_wizard.h"

namespace ui {
namespace {

using document::CommandState;
using wizard::CutWizard;

constexpr int kBladeCommand = 32822, kCutoffCommand = 32823;
constexpr int kProbingCommands[3] = {32882, 32890, 32931};
constexpr int kEndSliceCommand = 32959, kEndNotchCommand = 1986;
constexpr int kSpecialFileCommand = 32800;
constexpr int kThreePointCommand = 32939, kVerticalEndCommand = 32960, kFacingCommand = 1873;
// The views' hint that hides the machining head.
constexpr int kHintHideHead = 27;
// The view from below, which the L2 notching starts from.
constexpr int kViewFromBelow = 1129;
// A bit mask for the machine's Features word, tested with &, so other bits may be set beside it.
constexpr int kFeatureEndMachining = 2;
constexpr int kClampPositionsCommand = 1825;
constexpr int kProbeAssignmentCommand = 32943;

// No mode running, a current piece with its profile, the check procedure off.
bool Ready(const CCAMDoc& d) {
  // The order matters: m_currentBar is tested before its profile is read. Rules that call Ready()
  // first rely on this and dereference m_currentBar without a test of their own.
  return d.m_nFunction == FUNCTION_NONE && !d.m_vBar.empty() && d.m_currentBar && d.m_currentBar->profile &&
         !d.m_bCheckProcedure;
}

void Open(CCAMDoc& d, int kind) {
  // A document without services ignores the command.
  if (d.services) d.services->OpenEditor(d, document::Editor::Machining, nullptr, kind);
}

// Compares exactly, with no tolerance: an angle of 90 matches, 89.9999 does not.
bool AnyOf(double v, std::initializer_list<double> values) {
  for (double x : values)
    if (v == x) return true;
  return false;
}

// Machine types 0 and 1 also need side 1 or 2 and an ldaVersion of at least 102; other types need
// only Ready(). With side 2 and version 101, type 1 is refused while type 2 is accepted.
CommandState BladeRule(const CCAMDoc& d) {
  if (!Ready(d)) return {false};
  const int type = d.settings.machineType;
  if (type == 0 || type == 1) {
    const int side = d.m_currentBar->defaultSide;
    if ((side != 1 && side != 2) || d.settings.ldaVersion < 102) return {false};
  }
  return {true};
}

// The cut-off works from the front or the rear of the piece.
CommandState CutoffRule(const CCAMDoc& d) {
  if (!Ready(d)) return {false};
  const int side = d.m_currentBar->defaultSide;
  return {side == 1 || side == 2};
}

// The single probings need a head square to the piece's axes.
CommandState ProbingRule(const CCAMDoc& d) {
  // The two lists differ: 360 is accepted for angle1 but not for angle2. cpdata may be null, so it
  // is tested before the machine description is read.
  return {Ready(d) && cpdata && cpdata->MachineDescription.EnableProbeOption &&
          AnyOf(d.m_head.angle1, {0, 90, 180, 270, 360, -90}) && AnyOf(d.m_head.angle2, {0, 90, 180, 270, -90})};
}

// The grouped probing works on an ordered piece with the head upright or upside down.
CommandState GroupProbingRule(const CCAMDoc& d) {
  // IsOrdered() takes the piece by reference, so Ready() has to come before it.
  return {Ready(d) && cpdata && cpdata->MachineDescription.EnableProbeGroupOption &&
          document::IsOrdered(*d.m_currentBar) && AnyOf(d.m_head.angle2, {0, 180})};
}

// The horizontal end machining needs a machine with the cut module.
CommandState EndSliceRule(const CCAMDoc& d) {
  if (!Ready(d)) return {false};
  const int type = d.settings.machineType;
  // These types pass on Ready() alone; type 1 must also have the feature bit and a recent enough
  // ldaVersion, and every other type is refused.
  if (type == 2 || type == 7 || type == 16 || type == 17) return {true};
  return {type == 1 && cpdata && (cpdata->MachineDescription.Features & kFeatureEndMachining) &&
          d.settings.ldaVersion >= 102};
}

CommandState ReadyRule(const CCAMDoc& d) { return {Ready(d)}; }

// The vertical end machining needs the cut module, whatever the machine.
CommandState VerticalEndRule(const CCAMDoc& d) {
  return {Ready(d) && cpdata && (cpdata->MachineDescription.Features & kFeatureEndMachining) &&
          d.settings.ldaVersion > 101};
}

CommandState EndNotchRule(const CCAMDoc& d) {
  return {Ready(d) && cpdata && cpdata->MachineDescription.L2NotchingEnable};
}

}  // namespace

void InstallCutWizardCommands() {
  // The static initialiser runs on the first call only, so calling the function again adds no
  // second set of rows.
  static const bool once = [] {
    // The simulate command's dialog at one machining.
    SetHeadPositionDialog([](CCAMDoc& d) { OpenHeadPositionDialog(d, nullptr); }, [] { CloseHeadPositionDialog(); });
    InstallShapeWizardOpener();
    document::AddCommandRows({
        {kBladeCommand, "IDS_LAMA", [](CCAMDoc& d) { Open(d, CutWizard::kBladeCut); }, BladeRule, true},
        {kCutoffCommand, "IDS_WIZARD_TAGLIO", [](CCAMDoc& d) { Open(d, CutWizard::kCutoff); }, CutoffRule, true},
        {kProbingCommands[0], "IDS_TASTATURA", [](CCAMDoc& d) { Open(d, CutWizard::kProbing27); }, ProbingRule, true},
        {kProbingCommands[1], "IDS_TASTATURA_PUNTA", [](CCAMDoc& d) { Open(d, CutWizard::kProbing28); }, ProbingRule,
         true},
        {kProbingCommands[2], "RIB_TASTATURA_PUNTA2", [](CCAMDoc& d) { Open(d, CutWizard::kProbing29); },
         GroupProbingRule, true},
        {kSpecialFileCommand, "IDS_LAVSPEC_DA_FILE", [](CCAMDoc& d) { Open(d, CutWizard::kSpecialFile); }, ReadyRule,
         true},
        {kThreePointCommand, "IDS_LAMA_3_PUNTI",
         [](CCAMDoc& d) {
           // Sent before the wizard opens, and for machine type 1 only.
           if (d.settings.machineType == 1) d.UpdateAllViewsEx(nullptr, kHintHideHead);
           Open(d, CutWizard::kThreePointBlade);
         },
         ReadyRule, true},
        {kVerticalEndCommand, "RIB_INTEST_VERT", [](CCAMDoc& d) { Open(d, CutWizard::kVerticalEnd); },
         VerticalEndRule, true},
        {kFacingCommand, "RIB_SPIANATURA_CILINDRICA", [](CCAMDoc& d) { Open(d, CutWizard::kCylindricalFacing); },
         ReadyRule, true},
        {kEndSliceCommand, "RIB_INTEST_ORIZ", [](CCAMDoc& d) { Open(d, CutWizard::kEndSlice); }, EndSliceRule, true},
        {kEndNotchCommand, "RIB_INTEST_L2",
         [](CCAMDoc& d) {
           // The view is changed first, so that the wizard opens on the view from below.
           d.Execute(kViewFromBelow);
           Open(d, CutWizard::kEndNotch);
         },
         EndNotchRule, true},
        {kProbeAssignmentCommand, "IDS_ASSEGNA_TASTATURA",
         [](CCAMDoc& d) { OpenProbeAssignment(d, QApplication::activeWindow()); },
         [](const CCAMDoc& d) {
           // Looser than Ready(): a missing profile or a running check procedure does not block
           // it, but something must be selected.
           return CommandState{d.m_nFunction == FUNCTION_NONE && d.m_currentBar && !d.m_selection.empty()};
         },
         true},
        {kClampPositionsCommand, "IDS_EDIT_POSMORSE",
         [](CCAMDoc& d) {
           // Opens a different editor from Open(), so the kind is just 0.
           if (d.services) d.services->OpenEditor(d, document::Editor::ClampPositions, nullptr, 0);
         },
         [](const CCAMDoc& d) { return CommandState{d.m_nFunction == FUNCTION_NONE && d.m_currentBar != nullptr}; },
         true},
    });
    return true;
  }();
  (void)once;
}

}  // namespace ui
