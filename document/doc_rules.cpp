/*
 * Runs database rules over the machinings of one or more pieces, through an engine supplied as a
 * set of hooks. A command checks the connection and branch, asks which pieces to take and pushes
 * an undo step on each before the engine may change them. The plain and the confirmed run then
 * share one loop, which gathers totals and errors; the confirmed one also passes a callback that
 * asks about each selection. If the engine throws, the pieces worked on are reverted to their undo
 * snapshots, so those steps must exist before a run starts.
 */
#include "document/doc_rules.h"

#include <algorithm>

#include "core/app_log.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "document/cam_doc.h"
#include "document/command_map.h"
#include "document/doc_services.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace document {

namespace {

constexpr int ID_APPLY_DB_RULES = 1987;
constexpr int ID_APPLY_DB_RULES_DEVELOP = 5200;

// A function-local static is built on first use, so the hooks can be set at any point of start-up.
RulesEngineHooks& Hooks() {
  static RulesEngineHooks hooks;
  return hooks;
}

// Also requires the `apply` hook, which Run calls without testing it again.
bool Connected() { return Hooks().connected && Hooks().connected() && Hooks().apply; }

std::string T(const char* key) { return GetMessageText(key); }

std::string Title(const QBar& bar) { return StripExtension(ExtractFileTitle(bar.name)); }

void Tell(const std::string& text) { platform::Ui().MessageBox(text, "Tornix", platform::MB_OK | platform::MB_ICONWARNING); }

// One piece with machinings anywhere in the document is enough; the current piece itself may have
// none.
CommandState RulesRule(const CCAMDoc& d) {
  const bool anyCuts = std::any_of(d.m_vBar.begin(), d.m_vBar.end(), [](const QBar* b) { return !b->cuts.empty(); });
  const bool on = !d.m_vBar.empty() && d.m_currentBar && anyCuts && d.m_nFunction == FUNCTION_NONE && cpdata &&
                  cpdata->CurrentBranchIdSet && Connected();
  return {on, false};
}

// The busy flag stops the auto-save while the rules run; cleared on every way out.
struct BusyScope {
  // The former value is put back rather than false, so a scope opened while the program is already
  // busy does not end that state early.
  explicit BusyScope(CCAMDoc& d) : doc(d), was(d.app.busy) { doc.app.busy = true; }
  ~BusyScope() { doc.app.busy = was; }
  CCAMDoc& doc;
  bool was;
};

// Gives -1 for a piece that is not in the document, which callers must expect after a piece has
// been replaced.
int IndexOf(const CCAMDoc& doc, const QBar* bar) {
  const auto at = std::find(doc.m_vBar.begin(), doc.m_vBar.end(), bar);
  return at == doc.m_vBar.end() ? -1 : static_cast<int>(at - doc.m_vBar.begin());
}

// The rules-applied mark that rule processing leaves on a piece (kept in the document state of
// the piece, copied with its undo snapshot).
bool RulesApplied(const QBar& bar) { return bar.docState[0] != 0; }

// Both commands: the checks, the pieces (all, the current one, or none for cancel), an undo step
// on each, the run with the busy flag set.
void ApplyCommand(CCAMDoc& doc, bool confirmed) {
  // Tested again although the command's rule tests it too, because the connection may drop after
  // the button was enabled.
  if (!Connected()) return DebugTraceIfReady(T("IDS_DB_DISCONNECTED") + "\n");
  if (!cpdata || !cpdata->CurrentBranchIdSet) return DebugTraceIfReady(T("IDS_UNASSIGNED_BRANCH") + "\n");
  // With one piece the plain command takes the current piece, the develop command all pieces:
  // the same piece either way.
  int answer = platform::IDNO;
  // With a single piece no question is asked and the answer stays IDNO, which selects the current
  // piece.
  if (doc.m_vBar.size() >= 2)
    answer = platform::Ui().MessageBox(T("IDS_QST_APPLY_RULES_ON_ALL_PIECES"), "Tornix",
                                       platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
  if (answer == platform::IDCANCEL) return;
  std::vector<QBar*> pieces;
  if (answer == platform::IDYES)
    pieces = doc.m_vBar;
  else if (doc.m_currentBar)
    pieces = {doc.m_currentBar};
  // One undo step on each piece the rules may change.
  QBar* current = doc.m_currentBar;
  // The undo step belongs to the current piece, so each piece is made current in turn and the
  // user's own one is restored after the loop.
  for (QBar* p : pieces) {
    doc.SetCurrentBar(IndexOf(doc, p));
    doc.PushUndo(confirmed ? "ApplicaRegoleDB_Develop" : "ApplicaRegoleDB");
  }
  doc.SetCurrentBar(IndexOf(doc, current));
  // The develop command steps through the selections in its modeless dialog unless the program
  // INI turns that dialog off; the stepper holds the busy flag until it ends.
  if (confirmed && Hooks().startStepper && cpdata &&
      ReadIniInt(cpdata->IniPath, "TornixDB", "modelessRuleDialog", 1) == 1) {
    // The stepper goes on after this returns, so the scoped busy flag further down would end too
    // early for it.
    if (!pieces.empty()) Hooks().startStepper(doc, pieces);
    return;
  }
  BusyScope busy(doc);
  if (confirmed)
    ProcessDBRulesConfirmed(doc, pieces);
  else
    ProcessDBRules(doc, pieces);
}

}  // namespace

void SetRulesEngine(RulesEngineHooks hooks) { Hooks() = std::move(hooks); }
const RulesEngineHooks& RulesEngine() { return Hooks(); }

static void Run(CCAMDoc& doc, const std::vector<QBar*>& pieces, const ConfirmSelection* confirm);

void RegisterRuleCommands() {
  // The static's initialiser runs once, so registering again adds no second set of rows.
  static const bool once = [] {
    AddCommandRows({{ID_APPLY_DB_RULES, "RIB_RUN_DB_RULES", [](CCAMDoc& d) { ApplyCommand(d, false); }, RulesRule, true},
                    {ID_APPLY_DB_RULES_DEVELOP, "RIB_RUN_DB_RULES_DEBUG", [](CCAMDoc& d) { ApplyCommand(d, true); },
                     RulesRule, true}});
    return true;
  }();
  (void)once;
}

std::string RulesTotalsText(const RulesTotals& t) {
  // A machining both added and deleted during the run counts as deleted only: added A and B with
  // deleted B and C shows 1 added and 2 deleted.
  std::vector<CMGuid> added;
  for (const CMGuid& g : t.added)
    if (std::find(t.deleted.begin(), t.deleted.end(), g) == t.deleted.end()) added.push_back(g);
  std::string text = platform::Format(
      "%s: %s.\n\t\t%s = %d\n\t\t%s = %d\n\t\t%s = %d\n\t\t%s = %d\n\t\t%s = %d", T("IDS_BARS_RULES_COMPUTING").c_str(),
      T("IDS_OPERATION_COMPLETED").c_str(), T("IDS_RUPR_INITIAL_CUTS_COUNT").c_str(), t.initial,
      T("IDS_RUPR_ADDED_CUTS_COUNT").c_str(), static_cast<int>(added.size()), T("IDS_RUPR_DELETED_CUTS_COUNT").c_str(),
      static_cast<int>(t.deleted.size()), T("IDS_RUPR_UNCHANGED_CUTS_COUNT").c_str(), static_cast<int>(t.unchanged.size()),
      T("IDS_RUPR_FINAL_CUTS_COUNT").c_str(), t.final);
  if (t.unchanged.empty()) return text;
  text += "\n\t\t" + std::string(150, '-');
  text += "\n\t\t" + T("IDS_RUPR_UNCHANGED_CUTS_DETAIL") + ":";
  std::vector<const QBar*> bars;
  // Pieces are listed in the order their first unchanged machining appears. The machinings are
  // read through their pointers here, so they must still exist when the text is made.
  for (const QCut* c : t.unchanged)
    if (std::find(bars.begin(), bars.end(), c->bar) == bars.end()) bars.push_back(c->bar);
  for (const QBar* b : bars) {
    const auto n = std::count_if(t.unchanged.begin(), t.unchanged.end(), [b](const QCut* c) { return c->bar == b; });
    text += "\n\t\t\t" + platform::Format("\t%s: %s = %u", b ? Title(*b).c_str() : "", T("IDS_RUPR_UNCHANGED_CUTS_COUNT").c_str(),
                                          static_cast<unsigned>(n));
  }
  return text;
}

void ProcessDBRules(CCAMDoc& doc, const std::vector<QBar*>& pieces) { Run(doc, pieces, nullptr); }

// Puts each piece back to its undo snapshot. Pieces no longer in the document are skipped, and the
// pointers passed in must not be used afterwards.
void RevertPieces(CCAMDoc& doc, const std::vector<QBar*>& pieces) {
  // Each revert replaces its piece: the positions first.
  std::vector<int> positions;
  for (const QBar* p : pieces)
    if (const int i = IndexOf(doc, p); i >= 0) positions.push_back(i);
  for (int i : positions) {
    doc.SetCurrentBar(i);
    doc.RevertToUndoSnapshot();
  }
  if (!doc.m_vBar.empty()) doc.SetCurrentBar(0);
  doc.UpdateAllViewsEx(nullptr, 0);
}

// `yesToAll` lives as long as this call, so one such answer covers the remaining selections of all
// its pieces but not the next command.
void ProcessDBRulesConfirmed(CCAMDoc& doc, const std::vector<QBar*>& pieces) {
  bool yesToAll = false;
  const ConfirmSelection confirm = [&](const std::vector<QCut*>& selected) {
    // The selection is shown in the views while the question is open.
    doc.m_selection.assign(selected.begin(), selected.end());
    doc.UpdateAllViewsEx(nullptr, 0);
    int answer = platform::IDYES;
    // Without services nobody can be asked, which counts as a cancel and not as consent.
    if (!yesToAll) answer = doc.services ? doc.services->ShowYtaMessageBox(T("IDS_QST_APPLY_ACTIONS_ON_SELECTED_ITEMS"))
                                         : platform::IDCANCEL;
    doc.m_selection.clear();
    // Turned into a plain yes, so the engine does not have to know the extra answer.
    if (answer == kYesToAll) {
      yesToAll = true;
      answer = platform::IDYES;
    }
    if (answer == platform::IDCANCEL) DebugTraceIfReady(T("IDS_OPERATION_CANCELED_BY_USER") + "\n");
    else if (answer != platform::IDYES) DebugTraceIfReady(T("IDS_ACTION_EXECUTION_CANCELED_BY_USER") + "\n");
    return answer;
  };
  Run(doc, pieces, &confirm);
}

// The shared loop of both runs; a null `confirm` means that selections are not asked about. Pieces
// without machinings are skipped, and those already marked need the user's consent first.
static void Run(CCAMDoc& doc, const std::vector<QBar*>& pieces, const ConfirmSelection* confirm) {
  if (!Connected()) return DebugTraceIfReady(T("IDS_DB_DISCONNECTED") + "\n");
  if (Hooks().beginRun) Hooks().beginRun();
  // The log is written on every way out; a log that cannot be written is said.
  struct EndRun {
    // Declared after the connection check and beginRun, so it closes only a run that was begun,
    // including when an exception ends it.
    ~EndRun() {
      const std::string failed = Hooks().endRun ? Hooks().endRun() : std::string();
      if (!failed.empty()) Tell(failed);
    }
  } endRun;
  RulesTotals totals;
  bool error = false;
  std::vector<std::string> errors;
  std::vector<QBar*> touched;  // the pieces the engine worked on
  bool yesToAll = false;
  for (QBar* bar : pieces) {
    const int index = IndexOf(doc, bar) + 1;
    DebugTraceIfReady(platform::Format("%s, %s=%d, %s\n", T("IDS_BARS_RULES_COMPUTING").c_str(), T("IDS_BAR_INDEX").c_str(),
                                       index, Title(*bar).c_str()));
    if (bar->cuts.empty()) {
      DebugTraceIfReady(T("IDS_RUCN_BAR_WITHOUT_CUTS") + "\n");
      continue;
    }
    if (RulesApplied(*bar) && !yesToAll) {
      const std::string question =
          platform::Format("%s = %d: %s", T("IDS_BAR_INDEX").c_str(), index, T("IDS_QST_REAPPLY_ACTIONS").c_str());
      // Cancel is the default, so with several pieces and no services to ask the loop stops. A
      // single piece gets a plain yes or no, as there are no others to extend the answer to.
      int answer = platform::IDCANCEL;
      if (pieces.size() == 1)
        answer = platform::Ui().MessageBox(question, "Tornix", platform::MB_YESNO | platform::MB_ICONQUESTION);
      else if (doc.services)
        answer = doc.services->ShowYtaMessageBox(question);
      if (answer == platform::IDCANCEL) {
        DebugTraceIfReady(T("IDS_OPERATION_CANCELED_BY_USER") + "\n");
        // Pieces already processed keep their changes, and the totals and the rebuild below still
        // cover them.
        break;
      }
      if (answer == platform::IDNO) {
        DebugTraceIfReady(T("IDS_BAR_PROCESSING_CANCELED_BY_USER") + "\n");
        continue;
      }
      if (answer == kYesToAll) yesToAll = true;
    }
    totals.initial += static_cast<int>(bar->cuts.size());
    RulePieceOutcome outcome;
    // Noted before the call, so that a piece whose rule throws halfway is reverted as well.
    touched.push_back(bar);
    try {
      outcome = Hooks().apply(doc, *bar, confirm);
    } catch (const std::exception& e) {
      // A rule the engine cannot run: every piece it worked on goes back to how it was.
      RevertPieces(doc, touched);
      Tell("Execution error: " + std::string(*e.what() ? e.what() : "Generic"));
      return;
    }
    // A failed outcome does not stop the loop: its errors are collected and shown together at the
    // end.
    if (!outcome.ok) error = true;
    const bool cancelled = outcome.cancelled;
    errors.insert(errors.end(), outcome.errors.begin(), outcome.errors.end());
    totals.added.insert(totals.added.end(), outcome.added.begin(), outcome.added.end());
    totals.deleted.insert(totals.deleted.end(), outcome.deleted.begin(), outcome.deleted.end());
    totals.unchanged.insert(totals.unchanged.end(), outcome.unchanged.begin(), outcome.unchanged.end());
    totals.final += static_cast<int>(bar->cuts.size());
    // The count comparison catches machinings altered in place: 5 on the piece with 4 unchanged
    // marks the document modified, though none was added or deleted.
    if (!outcome.added.empty() || !outcome.deleted.empty() || outcome.unchanged.size() != bar->cuts.size())
      doc.SetModifiedFlag(true);
    // Tested last, so what the engine did before the cancel is still counted.
    if (cancelled) break;
  }
  if (cpdata && ReadIniInt(cpdata->IniPath, "GALVORN", "PROGRESS_REPORT_ADD_TOTALS", 0) != 0)
    DebugTraceIfReady(RulesTotalsText(totals) + "\n");
  // The first piece is made current before the rebuild and the view update, whichever piece was
  // current when the run began.
  if (!doc.m_vBar.empty()) doc.SetCurrentBar(0);
  doc.RicostruisciPezzo();
  doc.UpdateAllViewsEx(nullptr, 0);
  if (error) {
    std::string text = T("IDS_ERROR_OCCURRED");
    for (const std::string& line : errors) text += "\n" + line;
    Tell(text);
  }
}

}  // namespace document
