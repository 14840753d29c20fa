/*
 * Renders actions as text through the formatter, keeps their item indexes right when target items
 * vanish, and sorts and creates executors. NewActionExec asks the installed factory, so
 * SetActionExecFactory has to come before the first executor is made; until then each action gets
 * a plain CAExActionExec that only holds it.
 */
#include "rules/rule_actions.h"

#include "core/files.h"
#include "platform/text.h"
#include "rules/rule_text_formatter.h"

namespace TornixDB_Rule {

// Negative indexes are special values, not positions, and stay as they are. With positions 1, 3
// and 7 vanished, index 5 becomes 3.
int CActAction::Renumbered(int index, const std::vector<int>& vanished) {
  if (index < 0) return index;
  int below = 0;
  for (int v : vanished)
    if (v < index) ++below;
  return index - below;
}

void CActAction::ValidateItemIndexes(const std::vector<int>& vanished) { destItemIdx = Renumbered(destItemIdx, vanished); }

std::string CActAction::ToText(const CRuleTextFormatter& f, int targetItemCount) const {
  return f.ActionText(targetItemCount != 1, destItemIdx, actionType);
}

std::string CActCutVarSetByConst::ToText(const CRuleTextFormatter& f, int targetItemCount) const {
  if (valueMode != 1 && valueMode != 2) return "???";
  return f.SetVariableByValueText(targetItemCount != 1, destItemIdx, destProperty, sourceOp, valueMode, numValue,
                                  textValue);
}

std::string CActCutVarSetByCutVar::ToText(const CRuleTextFormatter& f, int targetItemCount) const {
  return f.SetVariableByVariableText(targetItemCount != 1, destItemIdx, destProperty, sourceOp, sourceItemIdx,
                                     sourceProperty);
}

// The source item is a second reference into the same target items and has to move along with the
// destination.
void CActCutVarSetByCutVar::ValidateItemIndexes(const std::vector<int>& vanished) {
  CActAction::ValidateItemIndexes(vanished);
  sourceItemIdx = Renumbered(sourceItemIdx, vanished);
}

void SortActionsByOrder(CActActionList& list) { list.SortBy([](const CActAction& a) { return a.order; }); }

void CAExActionExec::SetLdtFolder(std::string_view folder) {
  // Trimmed again once the backslash is gone, since a blank may have stood before it. A blank
  // folder ends up empty.
  std::string f(platform::Trim(folder));
  if (!f.empty()) f = std::string(platform::Trim(SetTrailingBackslash(f, false)));
  ldtFolder_ = f;
}

void SortExecutorsByOrder(CAExActionExecList& list) {
  list.SortBy([](const CAExActionExec& e) { return e.GetAction().order; });
}

namespace {

// Held inside a function so that it exists even when a static initialiser elsewhere installs the
// factory.
ActionExecFactory& Factory() {
  static ActionExecFactory f;
  return f;
}

}  // namespace

// An empty factory brings back the default executor.
void SetActionExecFactory(ActionExecFactory factory) { Factory() = std::move(factory); }

CAExActionExec* NewActionExec(std::unique_ptr<CActAction> action) {
  if (Factory()) return Factory()(std::move(action));
  return new CAExActionExec(std::move(action));
}

}  // namespace TornixDB_Rule
