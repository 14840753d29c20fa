#include "ui/rules_engine_binding.h"

// Before Open CASCADE's headers (see rule_list_dlg.cpp).
#include "rules/engine/bar_rule_processor.h"
#include "rules/engine/exp_checkers.h"
#include "rules/rule_exec_log.h"
#include "rules/db/gateway.h"
#include "rules/db/program_gateway.h"

#include <memory>

#include "core/files.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/doc_rules.h"
#include "model/qbar.h"
#include "profiles/qprofile.h"
#include "platform/ui_service.h"
#include "ui/rule_list_dlg.h"

namespace ui {

namespace {

std::unique_ptr<TornixDB_RuleProc::CRuleExecLog>& RunLog() {
  static std::unique_ptr<TornixDB_RuleProc::CRuleExecLog> log;
  return log;
}

// The rule execution log of a run, when the program keeps one.
void BeginRunLog() {
  RunLog().reset();
  if (!cpdata || !cpdata->RuleExecLog) return;
  auto log = std::make_unique<TornixDB_RuleProc::CRuleExecLog>();
  log->path = AddTrailingBackslash(cpdata->ProgramFolder) + "TornixDBRule.log";
  log->flushThreshold = 500;
  log->maxLevel = cpdata->RuleExecLogLevel >= 0 ? cpdata->RuleExecLogLevel : -1;
  log->indent = true;
  RunLog() = std::move(log);
}

std::string EndRunLog() {
  std::unique_ptr<TornixDB_RuleProc::CRuleExecLog> log = std::move(RunLog());
  if (!log || log->Flush()) return {};
  // A lost log is said rather than passed over.
  return GetMessageText("IDS_UNABLE_TO_SAVE_FILE") + ": Generic error\n" + log->path;
}

}  // namespace

void InstallRulesEngine() {
  static const bool installed = [] {
    TornixDB_RuleProc::InstallRuleEngine();
    // The dialog has pushed the undo step; an engine failure puts the piece back as it was.
    SetApplyRulesHandler([](CCAMDoc& doc, QBar& bar, const std::vector<CMGuid>& ruleIds) {
      TornixDB_RuleProc::CBarRuleProcResult result;
      bool ok = false;
      try {
        ok = TornixDB_RuleProc::ApplyRulesByIds(bar, ruleIds, result);
      } catch (...) {
        doc.RevertToUndoSnapshot();
        doc.UpdateAllViewsEx(nullptr, 0);
        throw;
      }
      if (result.selectedCount > 0) doc.SetModifiedFlag(true);
      doc.UpdateAllViewsEx(nullptr, 0);
      if (!ok) {
        std::string text = GetMessageText("IDS_ERROR_OCCURRED");
        for (const std::string& line : result.errors) text += "\n" + line;
        platform::Ui().MessageBox(text, "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
      }
    });
    document::SetRulesEngine({[] { return TornixDB::ProgramGateway().execMode; },
                              [](CCAMDoc& doc, QBar& bar, const document::ConfirmSelection* confirm) {
                                // The LDT actions merge through the document that runs the rules.
                                TornixDB_RuleProc::SetLdtCutsInserter(
                                    [&doc](QBar& piece, const std::string& path, QCut* host) {
                                      return doc.MergeLdt(&piece, path, host);
                                    });
                                struct Unset {
                                  ~Unset() { TornixDB_RuleProc::SetLdtCutsInserter(nullptr); }
                                } unset;
                                TornixDB_RuleProc::CBarRuleProcResult result;
                                document::RulePieceOutcome out;
                                // The groups of the piece's series and profile, and those for every profile.
                                const auto* profile = dynamic_cast<const profiles::QProfile*>(bar.profile);
                                out.ok = TornixDB_RuleProc::ApplyValidRules(
                                    bar, cpdata ? cpdata->CurrentBranchId : CMGuid{}, cpdata ? cpdata->MachineName : "",
                                    profile ? profile->profileSeries : "", profile ? profile->profileCode : "", result, {},
                                    confirm ? TornixDB_RuleProc::ConfirmSelection(
                                                  [confirm](const TornixDB_Rule::CRule&, const std::vector<QCut*>& s) {
                                                    return (*confirm)(s);
                                                  })
                                            : TornixDB_RuleProc::ConfirmSelection(),
                                    RunLog().get());
                                out.cancelled = result.cancelled;
                                out.errors = result.errors;
                                for (const auto& r : result.changes.added) out.added.push_back(r.guid);
                                out.deleted = result.changes.deleted;
                                for (const auto& r : result.unchanged) out.unchanged.push_back(r.cut);
                                return out;
                              },
                              BeginRunLog, EndRunLog});
    document::RegisterRuleCommands();
    return true;
  }();
  (void)installed;
}

}  // namespace ui
