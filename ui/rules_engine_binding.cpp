#include "ui/rules_engine_binding.h"

// Before Open CASCADE's headers (see rule_list_dlg.cpp).
#include "rules/engine/bar_rule_processor.h"
#include "rules/engine/exp_checkers.h"

#include "core/messages.h"
#include "document/cam_doc.h"
#include "platform/ui_service.h"
#include "ui/rule_list_dlg.h"

namespace ui {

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
    return true;
  }();
  (void)installed;
}

}  // namespace ui
