/*
 * Connects the scan recognition to the documents by installing a set of callbacks for views,
 * interaction mode and rules. They reach the document through the piece and fall back to a neutral
 * result when it has none. Failed rules collect in a map per document, which TakeRuleReport
 * empties.
 */
#include "ui/scan_run_services.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "document/cam_doc.h"
#include "document/doc_rules.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "recognition/scan/scan_closing.h"

namespace ui {

namespace {

// The rule report of each document: the pieces whose rules failed in its scan runs since the
// report was last taken.
std::map<const CCAMDoc*, std::vector<std::string>>& RuleReports() {
  static std::map<const CCAMDoc*, std::vector<std::string>> reports;
  return reports;
}
// The first access creates an empty report. Map entries do not move, so the pointer holds until
// TakeRuleReport erases the entry.
std::vector<std::string>* RuleReport(QBar& bar) { return bar.doc ? &RuleReports()[bar.doc] : nullptr; }

recognition::scan::PieceRulesOutcome ApplyRules(QBar& bar) {
  recognition::scan::PieceRulesOutcome out;
  const document::RulesEngineHooks& engine = document::RulesEngine();
  if (!bar.doc || !engine.apply) return out;
  CCAMDoc& doc = *bar.doc;
  document::RulePieceOutcome r;
  try {
    r = engine.apply(doc, bar, nullptr);
  } catch (const std::exception&) {
    // An exception counts as failed rules, with the counts left at their defaults.
    out.ok = false;
    return out;
  }
  out.ok = r.ok;
  out.deleted = static_cast<int>(r.deleted.size());
  int addedPresent = 0;
  // An added cut that is no longer in the piece is not counted.
  for (const QCut* c : bar.cuts)
    if (std::find(r.added.begin(), r.added.end(), c->guid1) != r.added.end()) ++addedPresent;
  out.added = addedPresent;
  out.unchanged = static_cast<int>(r.unchanged.size());
  // What is neither unchanged nor added counts as modified: 10 cuts with 6 unchanged and 1 added
  // give 3.
  out.modified = std::max(0, static_cast<int>(bar.cuts.size()) - out.unchanged - addedPresent);
  if (!r.added.empty() || !r.deleted.empty() || out.modified > 0) doc.SetModifiedFlag(true);
  return out;
}

}  // namespace

std::vector<std::string> TakeRuleReport(const CCAMDoc& doc) {
  std::vector<std::string> lines;
  const auto at = RuleReports().find(&doc);
  if (at == RuleReports().end()) return lines;
  lines.swap(at->second);
  RuleReports().erase(at);
  return lines;
}

void InstallScanRunServices() {
  // The static's initializer runs once, so later calls change nothing.
  static const bool once = [] {
    recognition::scan::ScanDocumentServices s;
    s.setInteractionMode = [](QBar& bar, int mode) {
      if (!bar.doc) return recognition::scan::kFunctionNone;
      const int was = bar.doc->m_nFunction;
      if (was != mode) bar.doc->SetFunction(mode);
      // The previous mode is returned so that the caller can restore it.
      return was;
    };
    s.refreshViews = [](QBar& bar) {
      if (bar.doc) bar.doc->UpdateAllViewsEx(nullptr, 0);
    };
    s.showObject = [](QBar& bar, CyberSpace& object) {
      if (bar.doc) bar.doc->Present(document::Presentation::ShowObject, &object);
    };
    s.rulesConnected = [] {
      const document::RulesEngineHooks& engine = document::RulesEngine();
      return engine.connected && engine.apply && engine.connected();
    };
    s.applyRules = ApplyRules;
    s.ruleReport = RuleReport;
    s.pieceIndex = [](const QBar& bar) {
      if (!bar.doc) return 0;
      const auto& pieces = bar.doc->m_vBar;
      const auto at = std::find(pieces.begin(), pieces.end(), &bar);
      // Positions count from 1; 0 means not found.
      return at == pieces.end() ? 0 : static_cast<int>(at - pieces.begin()) + 1;
    };
    recognition::scan::SetScanDocumentServices(std::move(s));
    return true;
  }();
  (void)once;
}

}  // namespace ui
