/*
 * Runs the rules over a list of bars as a resumable state machine that can pause for the user's
 * answer. The state is 0 when idle, 1 after CmdInit, 2 once a rule was searched and 3 after
 * actions ran, and the commands check it before acting. Start calls CmdInit and CmdSelect;
 * SelectNext walks bars, groups and rules until the walker returns cuts, and ApplyActions has the
 * host act on them. In confirm mode CmdSelect returns with the cuts shown, and
 * ProcessConfirmUISelection carries on from the answer. CmdEnd closes the run; Fail does so too
 * and then has the host revert the bars.
 */
#include "rules/engine/rule_proc_stepper.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "core/app_log.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/time_process.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/text.h"

namespace TornixDB_RuleProc {

using namespace TornixDB_Rule;

namespace {

constexpr const char* kSource = "RuleProcStepper";

std::string T(const char* key) { return GetMessageText(key); }

std::string BarTitle(const QBar& bar) { return StripExtension(ExtractFileTitle(bar.name)); }

}  // namespace

void CRuleProcStepState::Clear() {
  state = 0;
  error = false;
  barIndex = barStep = groupIndex = groupStep = ruleIndex = ruleStep = 0;
  groups.RemoveAll();
  actions.RemoveAll();
  ruleChanges.Clear();
  groupChanges.Clear();
  barChanges.Clear();
  errors.clear();
}

// The step counters go back to 0 with the index, so SelectNext counts step 1 again and runs the
// opening work of the new bar.
void CRuleProcStepState::NextBar() {
  ++barIndex;
  barStep = groupIndex = groupStep = ruleIndex = ruleStep = 0;
  groups.RemoveAll();
  actions.RemoveAll();
}

void CRuleProcStepState::NextGroup() {
  ++groupIndex;
  groupStep = ruleIndex = ruleStep = 0;
}

void CRuleProcStepState::NextRule() {
  ++ruleIndex;
  ruleStep = 0;
}

// The dialog must lose its handler before the pointer is dropped, or it could still call this
// stepper. The host and the bars have to be set again before Start.
void CRuleProcStepper::Reset() {
  if (dialog_) dialog_->SetConfirmHandler(nullptr);
  dialog_ = nullptr;
  state_.Clear();
  walker_ = std::make_unique<CSemanticRuleWalker>();
  host = nullptr;
  bars.clear();
  confirmMode = false;
  log = CRuleExecLog{};
}

void CRuleProcStepper::Info(int level, const std::string& text) {
  if (!log.path.empty()) log.AddInfo(level, text);
}

void CRuleProcStepper::RequireFunction(int line) const {
  if (!host || !host->InRuleDebugFunction())
    throw std::runtime_error(FormatLocatedError(
        "CRuleProcStepper::CmdSelect", "Document function is not FUNCTION_DEBUG_DB_RULES: operation not allowed.",
        kSource, line));
}

void CRuleProcStepper::RequireState(bool ok, const char* method, int line) const {
  if (!ok)
    throw std::runtime_error(FormatLocatedError(
        method, platform::Format("%s - %s: %d (line %d)", method, "Not valid source state", state_.state, line - 1),
        kSource, line));
}

// State 1 is set last, so a failure on the way leaves state 0 and Fail knows that there is nothing
// to revert.
void CRuleProcStepper::CmdInit() {
  if (!host) throw std::runtime_error(FormatLocatedError("CRuleProcStepper::CmdInit", "Unassigned document object", kSource, 343));
  RequireState(state_.state == 0, "CRuleProcStepper::CmdInit", 349);
  dialog_ = host->OpenRuleDebugDialog();
  if (!dialog_)
    throw std::runtime_error(
        FormatLocatedError("CRuleProcStepper::CmdInit", "Unable to create confirm dialog object", kSource, 358));
  dialog_->SetConfirmHandler(this);
  state_.Clear();
  walker_ = std::make_unique<CSemanticRuleWalker>();
  // The walker writes to the stepper's own log; an empty path means no logging, as in Info.
  walker_->log = log.path.empty() ? nullptr : &log;
  walker_->optimizationDisabled = optimizationDisabled;
  state_.state = 1;
}

void CRuleProcStepper::LogRuleSummary(const CBarRuleChanges& changes, const char* key) {
  const QBar* bar = bars[static_cast<size_t>(state_.barIndex)];
  // Counted on the cuts the bar has now: of 10 cuts, with 3 others modified and 1 added, 6 are
  // unchanged. The bar index must still point at the bar described.
  const auto unchanged = std::count_if(bar->cuts.begin(), bar->cuts.end(),
                                       [&](const QCut* c) { return !changes.Touches(c->guid1); });
  Info(std::string(key) == "IDS_BAR_RULES_COMPUTING" ? 2 : 3,
       platform::Format("%s: %s. %s = %s, %s = %s, %s = %d, %s = %d", T(key).c_str(), T("IDS_OPERATION_COMPLETED").c_str(),
                        T("IDS_RUPR_MODIFIED_CUTS_COUNT").c_str(), FormatCountPair(changes.modified, changes).c_str(),
                        T("IDS_RUPR_ADDED_CUTS_COUNT").c_str(), FormatCountPair(changes.added, changes).c_str(),
                        T("IDS_RUPR_DELETED_CUTS_COUNT").c_str(), static_cast<int>(changes.deleted.size()),
                        T("IDS_RUPR_UNCHANGED_CUTS_COUNT").c_str(), static_cast<int>(unchanged)));
}

// Returns true with a selection waiting in the walker, false when the bars are used up or the user
// cancelled. Returning from inside the loops skips their increments, so the next call re-enters
// the same rule and searches it again before moving on.
bool CRuleProcStepper::SelectNext() {
  CRuleProcStepState& s = state_;
  bool yesToAll = false;  // for this command only
  for (; s.barIndex < static_cast<int>(bars.size()); s.NextBar()) {
    QBar& bar = *bars[static_cast<size_t>(s.barIndex)];
    // Step 1 happens once per bar; when the search resumes, the question and the loading of the
    // groups are not repeated.
    if (++s.barStep == 1) {
      s.ruleChanges.Clear();
      s.groupChanges.Clear();
      s.barChanges.Clear();
      Info(1, platform::Format("%s=%d, %s", T("IDS_BAR_INDEX").c_str(), s.barIndex + 1, BarTitle(bar).c_str()));
      Info(2, platform::Format("%s: %s, %s = %d", T("IDS_BAR_RULES_COMPUTING").c_str(), BarTitle(bar).c_str(),
                               T("IDS_RUCN_SOURCE_CUTS_COUNT").c_str(), static_cast<int>(bar.cuts.size())));
      walker_->SetSourceCuts(nullptr);
      if (bar.cuts.empty()) {
        Info(2, T("IDS_RUCN_BAR_WITHOUT_CUTS"));
        continue;
      }
      if (RulesAppliedMark(bar) && !yesToAll) {
        // The index as every other text shows it: from 1.
        const int answer = host->AskReapply(
            platform::Format("%s = %d: %s", T("IDS_BAR_INDEX").c_str(), s.barIndex + 1, T("IDS_QST_REAPPLY_ACTIONS").c_str()),
            bars.size() > 1);
        // Answer 2 ends the whole run, 7 leaves out this bar, and 106 also drops the question for
        // the bars that follow in this call; other values go ahead with this bar.
        if (answer == 2) {
          Info(1, T("IDS_OPERATION_CANCELED_BY_USER"));
          // Past the last bar, so a further search would find nothing; changes made to earlier
          // bars stay.
          s.barIndex = static_cast<int>(bars.size());
          return false;
        }
        if (answer == 7) {
          Info(1, T("IDS_BAR_PROCESSING_CANCELED_BY_USER"));
          continue;
        }
        if (answer == 106) yesToAll = true;
      }
      host->LoadRuleGroups(bar, s.groups, s.actions);
      if (s.groups.IsEmpty()) {
        Info(2, T("IDS_RUCN_NO_RULE_TO_PROCESS_FOUND"));
        continue;
      }
      walker_->SetSourceCuts(&bar.cuts);
    }
    for (; s.groupIndex < s.groups.GetCount(); s.NextGroup()) {
      CRuleCondCheckerGroup* group = s.groups.GetAt(s.groupIndex);
      if (++s.groupStep == 1) {
        s.ruleChanges.Clear();
        s.groupChanges.Clear();
      }
      for (; s.ruleIndex < group->checkers.GetCount(); s.NextRule()) {
        CRuleCondChecker* checker = group->checkers.GetAt(s.ruleIndex);
        ++s.ruleStep;
        dialog_->SetGroupAndRule(group->description, checker->rule.description);
        if (s.ruleStep == 1) {
          s.ruleChanges.Clear();
          walker_->StartRule(checker, FindExecutors(s.actions, checker->rule.ruleId));
          Info(3, platform::Format("%s: [%s] - %s", T("IDS_RULE_COMPUTING").c_str(), group->description.c_str(),
                                   checker->rule.description.c_str()));
        }
        Info(4, T("IDS_RUPR_RULE_PROC_CYCLE"));
        walker_->Select();
        // An expression error is recorded for the final message but does not stop the run; cuts
        // selected in the same step are still used.
        if (walker_->error) {
          s.error = true;
          s.errors.push_back(checker->rule.description + ": " + T("IDS_RUCN_RULE_EXPR_ERROR"));
        }
        s.state = 2;
        if (!walker_->selected.empty()) return true;
        Info(4, platform::Format("%s: %s. %s", T("IDS_RUPR_RULE_PROC_CYCLE").c_str(), T("IDS_OPERATION_COMPLETED").c_str(),
                                 T("IDS_RUPR_NO_CUTS_FOUND").c_str()));
        // Reached only when the rule gives no more cuts, so the totals cover all its cycles.
        LogRuleSummary(s.ruleChanges, "IDS_RULE_COMPUTING");
      }
    }
    LogRuleSummary(s.barChanges, "IDS_BAR_RULES_COMPUTING");
  }
  return false;
}

void CRuleProcStepper::CmdSelect() {
  RequireFunction(385);
  // State 2 is allowed because skipping a selection comes here without applying it.
  RequireState(state_.state >= 1 && state_.state <= 3, "CRuleProcStepper::CmdSelect", 397);
  // Without confirmation the steps follow each other here, in a loop rather than by calling
  // each other, however many selections the bars give.
  for (;;) {
    dialog_->SetTitle(T("IDS_RULES_COMPUTING"));
    host->ClearSelection();
    dialog_->ArmAnswers(false);
    dialog_->SetStatusText(T("IDS_RUPR_CUT_SELECTING"));
    if (!SelectNext()) {
      host->ClearSelection();
      host->RebuildCurrentPiece();
      CmdEnd();
      return;
    }
    // The answers are armed last, after the selection is shown; the run then waits for
    // ProcessConfirmUISelection.
    if (confirmMode) {
      host->ShowSelection(walker_->selected);
      dialog_->SetStatusText("");
      dialog_->ArmAnswers(true);
      return;
    }
    ApplyActions();
  }
}

void CRuleProcStepper::ApplyActions() {
  dialog_->SetTitle(T("IDS_RUAC_EXECUTE_ACTIONS"));
  dialog_->ArmAnswers(false);
  host->ClearSelection();
  const int selected = static_cast<int>(walker_->selected.size());
  // The walker's error list may already hold lines copied earlier, so only the new ones are taken:
  // with 2 before and 3 after, one is appended.
  const size_t errorsBefore = walker_->errors.size();
  host->ExecuteActions(*walker_);
  QBar& bar = *bars[static_cast<size_t>(state_.barIndex)];
  MarkRulesApplied(bar, walker_->changes);
  if (walker_->changes.error) state_.error = true;
  state_.errors.insert(state_.errors.end(), walker_->errors.begin() + static_cast<std::ptrdiff_t>(errorsBefore),
                       walker_->errors.end());
  // The same changes go into three totals, which SelectNext clears at different points: per rule,
  // per group and per bar.
  for (CBarRuleChanges* c : {&state_.ruleChanges, &state_.groupChanges, &state_.barChanges}) walker_->changes.AddTo(*c);
  const CBarRuleChanges& c = walker_->changes;
  Info(4, platform::Format("%s: %s. %s = %d, %s = %s, %s = %s, %s = %d", T("IDS_RUPR_RULE_PROC_CYCLE").c_str(),
                           T("IDS_OPERATION_COMPLETED").c_str(), T("IDS_RUPR_SELECTED_CUTS_COUNT").c_str(), selected,
                           T("IDS_RUPR_MODIFIED_CUTS_COUNT").c_str(), FormatCountPair(c.modified, c).c_str(),
                           T("IDS_RUPR_ADDED_CUTS_COUNT").c_str(), FormatCountPair(c.added, c).c_str(),
                           T("IDS_RUPR_DELETED_CUTS_COUNT").c_str(), static_cast<int>(c.deleted.size())));
  // Without confirmation the piece is rebuilt once, when CmdSelect finds no more cuts, instead of
  // after each step.
  if (confirmMode) host->RebuildCurrentPiece();
  state_.state = 3;
}

void CRuleProcStepper::CmdDoActions() {
  RequireFunction(910);
  RequireState(state_.state == 2, "CRuleProcStepper::CmdDoActions", 916);
  ApplyActions();
  CmdSelect();
}

void CRuleProcStepper::CmdEnd() {
  if (state_.state == 0) return;
  RequireState(state_.state >= 1 && state_.state <= 3, "CRuleProcStepper::CmdEnd", 1134);
  if (dialog_) dialog_->SetConfirmHandler(nullptr);
  dialog_ = nullptr;
  // Set before the calls to the host, so that a CmdEnd reached from one of them returns at once.
  state_.state = 0;
  host->EndRuleDebugFunction();
  std::string message;
  if (state_.error) {
    message = T("IDS_ERROR_OCCURRED");
    for (const std::string& line : state_.errors) message += "\n" + line;
  }
  if (!log.path.empty()) {
    if (!log.Flush()) {
      // A log that could not be written is said, not lost without a word.
      message = platform::Format("%s: %s\n%s", T("IDS_UNABLE_TO_SAVE_FILE").c_str(), "Generic error", log.path.c_str());
    } else if (logShowMode == 3 || (logShowMode == 2 && state_.error)) {
      // Mode 3 opens the written log after every run, mode 2 only after a run with errors.
      host->OpenLogFile(log.path);
    }
  }
  if (!message.empty()) host->ShowMessage(message);
}

void CRuleProcStepper::Fail(const char* method, const char* form, const std::exception* e, int line) {
  const std::string text = e && *e->what() ? e->what() : "Generic error";
  // Logged before CmdEnd, because that is where the log is written out.
  if (!log.path.empty())
    log.AddError(0, std::string(method) + ": " + FormatErrorLocation(text, kSource, line));
  DebugTraceIfReady(FormatMsgLogLine(std::string(method) + ": " + FormatErrorLocation(text, kSource, line)) + "\n");
  // The bars go back to how they were; a stepper that never started changed nothing.
  const bool started = state_.state != 0;
  // The started flag had to be read first, since CmdEnd sets the state to 0. A second failure in
  // here is swallowed so that the revert and the message still follow.
  try {
    CmdEnd();
  } catch (...) {
  }
  if (host && started) host->RevertBars();
  if (host) host->ShowMessage(std::string(method) + ": " + platform::Format(form, text.c_str()));
}

void CRuleProcStepper::Start() {
  try {
    CmdInit();
    CmdSelect();
  } catch (const std::exception& e) {
    Fail("CRuleProcStepper::Start", "Stepper start error: (%s)", &e, 1258);
  } catch (...) {
    Fail("CRuleProcStepper::Start", "Stepper start error: (%s)", nullptr, 1258);
  }
}

void CRuleProcStepper::ProcessConfirmUISelection(int* answer) {
  // Answers that come when no selection is waiting, such as a second click after the run ended,
  // are ignored.
  if (!answer || state_.state != 2) return;
  try {
    switch (*answer) {
      case kAnswerApply: CmdDoActions(); break;
      case kAnswerApplyAll:
        // Turned off before the actions, so the CmdSelect that follows runs through the remaining
        // selections without waiting for the dialog.
        confirmMode = false;
        CmdDoActions();
        break;
      case kAnswerSkip:
        // The walker keeps the skipped cuts marked: the search goes on after them.
        Info(3, T("IDS_ACTION_EXECUTION_CANCELED_BY_USER"));
        CmdSelect();
        break;
      case kAnswerCancel:
        Info(3, T("IDS_OPERATION_CANCELED_BY_USER"));
        // Cancelling ends the run without RevertBars: actions already confirmed stay applied.
        CmdEnd();
        break;
      default: break;
    }
  } catch (const std::exception& e) {
    Fail("CRuleProcStepper::ProcessConfirmUISelection", "UI Selection process error: (%s)", &e, 1318);
  } catch (...) {
    Fail("CRuleProcStepper::ProcessConfirmUISelection", "UI Selection process error: (%s)", nullptr, 1318);
  }
}

}  // namespace TornixDB_RuleProc
