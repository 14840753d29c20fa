#pragma once
// The document's use of the rules database: apply the rules valid for each piece to the current
// piece or to all pieces as one undo step, with the totals of what the rules changed. The rules
// engine lies above the document and comes in through a hook.
#include <functional>
#include <string>
#include <vector>

#include "core/guid.h"

class CCAMDoc;
class QBar;
class QCut;

namespace document {

// The interaction mode while a rule stepper runs.
inline constexpr int FUNCTION_DEBUG_DB_RULES = 36;

// What the rules did to one piece.
struct RulePieceOutcome {
  bool ok = true;                       // false: a rule failed (its texts in errors)
  bool cancelled = false;               // the user stopped the run at a confirmation
  std::vector<std::string> errors;
  std::vector<CMGuid> added, deleted;   // machinings added (still there or not) and deleted
  std::vector<QCut*> unchanged;         // machinings no rule changed
};

using ConfirmSelection = std::function<int(const std::vector<QCut*>& selected)>;

struct RulesEngineHooks {
  // True when the rules database is connected for rule execution.
  std::function<bool()> connected;
  // Applies the rules valid for the piece; throws when the engine cannot run them. With
  // `confirm`, each selection is shown to it before its actions run (6 yes, 7 no, 2 cancel).
  std::function<RulePieceOutcome(CCAMDoc& doc, QBar& piece, const ConfirmSelection* confirm)> apply;
  // Around a run: the rule execution log opened, and written at the end; the end gives the
  // message of a log that could not be written (empty when written or not kept).
  std::function<void()> beginRun;
  std::function<std::string()> endRun;
  // Starts the step-by-step processing of the pieces in its modeless dialog (it returns while the
  // dialog waits for the user).
  std::function<void(CCAMDoc& doc, const std::vector<QBar*>& pieces)> startStepper;
};
void SetRulesEngine(RulesEngineHooks hooks);
// The installed engine (members empty when none).
const RulesEngineHooks& RulesEngine();

// Adds the rule commands to the document's command table (once).
void RegisterRuleCommands();

// The develop form: every selection is highlighted and confirmed before its actions run.
void ProcessDBRulesConfirmed(CCAMDoc& doc, const std::vector<QBar*>& pieces);

// Applies the rules to the pieces (in order). The caller has pushed an undo step on each: a
// failing engine reverts the pieces it worked on to it.
void ProcessDBRules(CCAMDoc& doc, const std::vector<QBar*>& pieces);

// Puts the pieces back to the undo step pushed on each before the rules ran (the step is used
// up); the first piece is then current.
void RevertPieces(CCAMDoc& doc, const std::vector<QBar*>& pieces);

// The totals after a run over pieces: counts and the unchanged machinings by piece.
struct RulesTotals {
  int initial = 0, final = 0;
  std::vector<CMGuid> added, deleted;
  std::vector<QCut*> unchanged;
};
std::string RulesTotalsText(const RulesTotals& totals);

}  // namespace document
