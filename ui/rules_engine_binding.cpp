/*
 * Connects the rule engine to the documents by handing callbacks to the document layer, once per
 * program run. Rules picked by id go through the apply handler. Whole-piece runs go through the
 * engine callbacks, which share one run log opened before the run and flushed after it.
 * Step-by-step runs go through a stepper kept for each document, whose host turns the stepper's
 * requests into dialogs, selection changes and redraws. All three routes execute rule actions
 * inside WithLdtMerge, so that LDT cuts are merged by the document being processed.
 */
#include "ui/rules_engine_binding.h"

// Before Open CASCADE's headers (see rule_list_dlg.cpp).
#include "rules/engine/bar_rule_processor.h"
#include "rules/engine/exp_checkers.h"
#include "rules/engine/rule_proc_stepper.h"
#include "rules/rule_exec_log.h"
#include "rules/db/gateway.h"
#include "rules/db/program_gateway.h"

#include <QPointer>
#include <map>
#include <memory>

#include "core/files.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/doc_rules.h"
#include "core/app_log.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "profiles/qprofile.h"
#include "core/settings.h"
#include "document/doc_services.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "ui/debug_db_rules_dlg.h"
#include "ui/qt_ui_service.h"
#include "ui/rule_list_dlg.h"

namespace ui {

namespace {

// A single slot for the whole program, filled by BeginRunLog, lent to the piece runs and emptied
// by EndRunLog. It stays null when no log is kept. The steppers write to a log of their own
// instead.
std::unique_ptr<TornixDB_RuleProc::CRuleExecLog>& RunLog() {
  static std::unique_ptr<TornixDB_RuleProc::CRuleExecLog> log;
  return log;
}

// The rule execution log of a run, when the program keeps one.
void BeginRunLog() {
  // Dropped before the setting is checked, so a log left from an earlier run cannot be picked up
  // by a run that should have none.
  RunLog().reset();
  if (!cpdata || !cpdata->RuleExecLog) return;
  auto log = std::make_unique<TornixDB_RuleProc::CRuleExecLog>();
  log->path = AddTrailingBackslash(cpdata->ProgramFolder) + "TornixDBRule.log";
  log->flushThreshold = 500;
  // Every negative level is folded into -1: a setting of 2 stays 2, while -3 becomes -1.
  log->maxLevel = cpdata->RuleExecLogLevel >= 0 ? cpdata->RuleExecLogLevel : -1;
  log->indent = true;
  RunLog() = std::move(log);
}

// The rule log of the step-by-step forms: always made, at level 0 unless rule logging is on.
void ConfigureStepperLog(TornixDB_RuleProc::CRuleExecLog& log) {
  // Starting from a fresh object clears whatever the previous run left in the stepper's log, since
  // the stepper itself is reused.
  log = TornixDB_RuleProc::CRuleExecLog{};
  if (!cpdata) return;
  log.path = AddTrailingBackslash(cpdata->ProgramFolder) + "TornixDBRule.log";
  log.flushThreshold = 500;
  // With logging on at level 3 this gives 3, with logging on at -5 it gives -1, and with logging
  // off it gives 0 whatever the level is.
  log.maxLevel = cpdata->RuleExecLog ? (cpdata->RuleExecLogLevel >= 0 ? cpdata->RuleExecLogLevel : -1) : 0;
  log.indent = true;
}

// The profile's series and code filter the rule groups of a piece.
void ProfileCodes(const QBar& bar, std::string& series, std::string& code) {
  // Both strings come out empty when the piece has no profile or one that is not a QProfile.
  const auto* profile = dynamic_cast<const profiles::QProfile*>(bar.profile);
  series = profile ? profile->profileSeries : "";
  code = profile ? profile->profileCode : "";
}

// Runs `run` with the LDT actions merging their cuts through the document.
template <class F>
auto WithLdtMerge(CCAMDoc& doc, F run) {
  // The inserter is one global hook that holds the document by reference, so it may be set only
  // while `run` executes. Calls must not be nested: the inner one would clear the hook and leave
  // the rest of the outer run without it.
  TornixDB_RuleProc::SetLdtCutsInserter(
      [&doc](QBar& piece, const std::string& path, QCut* host) { return doc.MergeLdt(&piece, path, host); });
  // The destructor clears the hook on a normal return and also when `run` throws.
  struct Unset {
    ~Unset() { TornixDB_RuleProc::SetLdtCutsInserter(nullptr); }
  } unset;
  return run();
}

// The document's side of the step-by-step processing.
class DocStepperHost : public TornixDB_RuleProc::CRuleProcStepperHost {
 public:
  CCAMDoc* doc = nullptr;
  // The same pieces the stepper is given; RevertBars puts exactly these back.
  std::vector<QBar*> bars;
  // A QPointer turns null by itself if Qt destroys the dialog first, so EndRuleDebugFunction
  // cannot touch a deleted window.
  QPointer<CDebugDBRulesDlg> dialog;

  TornixDB_RuleProc::CIRuleProcConfirmDialog* OpenRuleDebugDialog() override {
    // Null tells the stepper that another function holds the document; nothing has been changed at
    // that point.
    if (doc->m_nFunction != FUNCTION_NONE) return nullptr;
    doc->SetFunction(document::FUNCTION_DEBUG_DB_RULES);
    // No auto-save while the rules change the pieces.
    doc->app.busy = true;
    dialog = new CDebugDBRulesDlg(doc, DialogOwner());
    dialog->show();
    return dialog.data();
  }
  bool InRuleDebugFunction() const override { return doc->m_nFunction == document::FUNCTION_DEBUG_DB_RULES; }
  void EndRuleDebugFunction() override {
    // deleteLater destroys the window only once control is back in the event loop, so this may be
    // called from the dialog's own handlers. Clearing the pointer makes the host forget the window
    // at once.
    if (dialog) {
      dialog->hide();
      dialog->deleteLater();
      dialog.clear();
    }
    // Reset only if the debug function is still the active one, so that another function is not
    // ended by mistake. The busy flag is lifted in either case.
    if (doc->m_nFunction == document::FUNCTION_DEBUG_DB_RULES) doc->ResetFunction();
    doc->app.busy = false;
  }
  int AskReapply(const std::string& text, bool severalBars) override {
    // Without document services nobody can be asked, and the answer counts as a cancel.
    if (severalBars) return doc->services ? doc->services->ShowYtaMessageBox(text) : platform::IDCANCEL;
    return platform::Ui().MessageBox(text, "Tornix", platform::MB_YESNO | platform::MB_ICONQUESTION);
  }
  void ShowSelection(const std::vector<QCut*>& cuts) override {
    doc->m_selection.clear();
    // The first cut decides which piece becomes current, so the cuts are expected to belong to one
    // piece. A piece no longer in the document's list causes no switch.
    if (!cuts.empty() && cuts.front()->bar != doc->m_currentBar) {
      const auto at = std::find(doc->m_vBar.begin(), doc->m_vBar.end(), cuts.front()->bar);
      if (at != doc->m_vBar.end()) doc->SetCurrentBar(static_cast<int>(at - doc->m_vBar.begin()));
    }
    doc->m_selection.assign(cuts.begin(), cuts.end());
    doc->UpdateAllViewsEx(nullptr, 0);
  }
  void ClearSelection() override {
    if (doc->m_selection.empty()) return;
    doc->m_selection.clear();
    doc->UpdateAllViewsEx(nullptr, document::kHintSelectionEmpty);
  }
  void RebuildCurrentPiece() override {
    doc->RicostruisciPezzo();
    doc->UpdateAllViewsEx(nullptr, 0);
  }
  void ExecuteActions(TornixDB_RuleProc::CSemanticRuleWalker& walker) override {
    WithLdtMerge(*doc, [&] { walker.DoActions(); });
    // Only actions that really changed something mark the document as modified; a walk without
    // changes leaves the flag as it was.
    if (walker.changes.HasChanges()) doc->SetModifiedFlag(true);
  }
  void LoadRuleGroups(QBar& bar, TornixDB_Rule::CRuleCondCheckerGroupList& groups,
                      TornixDB_Rule::CRuleActionsProcGroupList& actions) override {
    std::string series, code;
    ProfileCodes(bar, series, code);
    // A piece without a profile loads no groups at all, while a profile of another class still
    // loads with empty series and code.
    if (!bar.profile) return;
    TornixDB_RuleProc::LoadValidRuleGroups(cpdata ? cpdata->CurrentBranchId : CMGuid{}, cpdata ? cpdata->MachineName : "",
                                           series, code, groups, actions);
  }
  void ShowMessage(const std::string& text) override {
    platform::Ui().MessageBox(text, "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
  }
  void OpenLogFile(const std::string& path) override {
    platform::OpenWithAssociatedProgram(platform::ToHostPath(path).string());
  }
  void RevertBars() override { document::RevertPieces(*doc, bars); }
};

// One stepper per document, kept between runs.
struct DocStepper {
  // Declared before the stepper, which keeps a pointer to it: members are destroyed in reverse
  // order, so the host outlives the stepper.
  DocStepperHost host;
  TornixDB_RuleProc::CRuleProcStepper stepper;
};

std::map<const CCAMDoc*, std::unique_ptr<DocStepper>>& Steppers() {
  static std::map<const CCAMDoc*, std::unique_ptr<DocStepper>> steppers;
  return steppers;
}

void StartStepper(CCAMDoc& doc, const std::vector<QBar*>& pieces) {
  std::unique_ptr<DocStepper>& s = Steppers()[&doc];
  if (!s) s = std::make_unique<DocStepper>();
  // A stepper already under way keeps its pieces and settings, and the new request is dropped.
  if (s->stepper.State().state != 0) return;
  // Reset comes before the assignments below so that it cannot undo them, and Start comes last
  // because it needs the host, pieces and log in place.
  s->stepper.Reset();
  s->host.doc = &doc;
  s->host.bars = pieces;
  s->stepper.host = &s->host;
  s->stepper.bars = pieces;
  // The older document-driven form, which the same stepper serves, may be set to run without
  // asking.
  const std::string ini = cpdata ? cpdata->IniPath : std::string();
  // Confirmation is dropped only when MODELESS_RULE_DIALOG_OLD is 1 and DBRuleConfirm is something
  // other than 1. With neither key set the first value is 0, so the stepper asks.
  s->stepper.confirmMode = ReadIniInt(ini, "TornixDB", "MODELESS_RULE_DIALOG_OLD", 0) != 1 ||
                           ReadIniInt(ini, "TornixDB", "DBRuleConfirm", 1) == 1;
  s->stepper.optimizationDisabled =
      cpdata && ReadIniInt(cpdata->IniPath, "TornixDB", "RULE_PROC_OPTIMIZATION_DISABLED", 0) == 1;
  s->stepper.logShowMode = cpdata ? cpdata->RuleExecLogShowMode : 0;
  ConfigureStepperLog(s->stepper.log);
  s->stepper.Start();
}

std::string EndRunLog() {
  // Moving the log out empties the shared slot even if the flush fails. An empty result means that
  // the log was written or that none was kept; otherwise the text is the message to show.
  std::unique_ptr<TornixDB_RuleProc::CRuleExecLog> log = std::move(RunLog());
  if (!log || log->Flush()) return {};
  // A lost log is said rather than passed over.
  return GetMessageText("IDS_UNABLE_TO_SAVE_FILE") + ": Generic error\n" + log->path;
}

}  // namespace

void InstallRulesEngine() {
  // The static initialiser runs the installation on the first call only; later calls do nothing.
  // If it throws, the next call tries again.
  static const bool installed = [] {
    TornixDB_RuleProc::InstallRuleEngine();
    // The dialog has pushed the undo step; an engine failure puts the piece back as it was.
    SetApplyRulesHandler([](CCAMDoc& doc, QBar& bar, const std::vector<CMGuid>& ruleIds) {
      // A piece that already carries the mark is processed again only after a yes. The question
      // counts pieces from 1, so the piece at index 2 is shown as 3.
      if (TornixDB_RuleProc::RulesAppliedMark(bar)) {
        const auto at = std::find(doc.m_vBar.begin(), doc.m_vBar.end(), &bar);
        const std::string question =
            platform::Format("%s = %d: %s", GetMessageText("IDS_BAR_INDEX").c_str(),
                             static_cast<int>(at - doc.m_vBar.begin()) + 1, GetMessageText("IDS_QST_REAPPLY_ACTIONS").c_str());
        if (platform::Ui().MessageBox(question, "Tornix", platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES) {
          DebugTraceIfReady(GetMessageText("IDS_BAR_PROCESSING_CANCELED_BY_USER") + "\n");
          // Nothing ran: the undo step the caller pushed goes again.
          doc.RevertToUndoSnapshot();
          return;
        }
      }
      TornixDB_RuleProc::CBarRuleProcResult result;
      bool ok = false;
      try {
        ok = WithLdtMerge(doc, [&] { return TornixDB_RuleProc::ApplyRulesByIds(bar, ruleIds, result); });
      } catch (...) {
        // By the time this runs, unwinding has already cleared the LDT hook. The piece is restored
        // and redrawn before the exception goes on to the caller.
        doc.RevertToUndoSnapshot();
        doc.UpdateAllViewsEx(nullptr, 0);
        throw;
      }
      // This depends on what the rules selected and not on `ok`, so a run that reports errors can
      // still mark the document as modified. Only an exception makes this handler revert.
      if (result.selectedCount > 0) doc.SetModifiedFlag(true);
      doc.UpdateAllViewsEx(nullptr, 0);
      if (!ok) {
        std::string text = GetMessageText("IDS_ERROR_OCCURRED");
        for (const std::string& line : result.errors) text += "\n" + line;
        platform::Ui().MessageBox(text, "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
      }
    });
    // The execution mode is read from the gateway on each call, so a change made after
    // installation takes effect.
    document::SetRulesEngine({[] { return TornixDB::ProgramGateway().execMode; },
                              [](CCAMDoc& doc, QBar& bar, const document::ConfirmSelection* confirm) {
                                TornixDB_RuleProc::CBarRuleProcResult result;
                                document::RulePieceOutcome out;
                                // The groups of the piece's series and profile, and those for every profile.
                                std::string series, code;
                                ProfileCodes(bar, series, code);
                                // `confirm` is used through its pointer while the rules run, so it
                                // must stay valid until this call returns. It is shown only the
                                // selected cuts, not the rule; when it is null an empty callback
                                // is passed. An exception is not caught here and reaches the
                                // caller.
                                out.ok = WithLdtMerge(doc, [&] { return TornixDB_RuleProc::ApplyValidRules(
                                    bar, cpdata ? cpdata->CurrentBranchId : CMGuid{}, cpdata ? cpdata->MachineName : "",
                                    series, code, result, {},
                                    confirm ? TornixDB_RuleProc::ConfirmSelection(
                                                  [confirm](const TornixDB_Rule::CRule&, const std::vector<QCut*>& s) {
                                                    return (*confirm)(s);
                                                  })
                                            : TornixDB_RuleProc::ConfirmSelection(),
                                    RunLog().get()); });
                                out.cancelled = result.cancelled;
                                out.errors = result.errors;
                                for (const auto& r : result.changes.added) out.added.push_back(r.guid);
                                out.deleted = result.changes.deleted;
                                for (const auto& r : result.unchanged) out.unchanged.push_back(r.cut);
                                return out;
                              },
                              BeginRunLog, EndRunLog, StartStepper});
    document::RegisterRuleCommands();
    return true;
  }();
  (void)installed;
}

}  // namespace ui
