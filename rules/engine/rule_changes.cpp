/*
 * Collects what rule actions did to a bar's cuts and turns the counts into log text. The Add
 * methods keep a guid once per list, so totals merged from several runs count a cut once however
 * often it was touched. Deleting a cut does not take it out of the added and modified lists;
 * readers compare those with the deleted ids.
 */
#include "rules/engine/rule_changes.h"

#include <algorithm>

#include "model/qcut.h"

namespace TornixDB_RuleProc {

namespace {

bool Has(const std::vector<CRuleProcCutRef>& refs, const CMGuid& g) {
  return std::any_of(refs.begin(), refs.end(), [&](const CRuleProcCutRef& r) { return r.guid == g; });
}

void AddRef(std::vector<CRuleProcCutRef>& refs, const CRuleProcCutRef& ref) {
  if (!Has(refs, ref.guid)) refs.push_back(ref);
}

}  // namespace

void CBarRuleChanges::AddAdded(QCut* cut) { AddRef(added, {cut->guid1, cut}); }
void CBarRuleChanges::AddModified(QCut* cut) { AddRef(modified, {cut->guid1, cut}); }
void CBarRuleChanges::AddDeleted(const CMGuid& guid) {
  if (std::find(deleted.begin(), deleted.end(), guid) == deleted.end()) deleted.push_back(guid);
}

// Only the refs and ids are de-duplicated; a file already named in the target is appended again.
void CBarRuleChanges::AddTo(CBarRuleChanges& target) const {
  for (const CRuleProcCutRef& r : added) AddRef(target.added, r);
  for (const CRuleProcCutRef& r : modified) AddRef(target.modified, r);
  for (const CMGuid& g : deleted) target.AddDeleted(g);
  target.ldtFiles.insert(target.ldtFiles.end(), ldtFiles.begin(), ldtFiles.end());
  target.error = target.error || error;
}

// The copy keeps the whole deleted list; just its refs are filtered.
CBarRuleChanges CBarRuleChanges::WithoutDeletedRefs() const {
  CBarRuleChanges copy = *this;
  auto gone = [&](const CRuleProcCutRef& r) { return std::find(deleted.begin(), deleted.end(), r.guid) != deleted.end(); };
  std::erase_if(copy.added, gone);
  std::erase_if(copy.modified, gone);
  return copy;
}

bool CBarRuleChanges::Touches(const CMGuid& guid) const {
  return Has(added, guid) || Has(modified, guid) || std::find(deleted.begin(), deleted.end(), guid) != deleted.end();
}

// With four refs and none deleted the text is "4"; with all four deleted it is "0(4)".
std::string FormatCountPair(const std::vector<CRuleProcCutRef>& refs, const CBarRuleChanges& changes) {
  size_t left = 0;
  for (const CRuleProcCutRef& r : refs)
    if (std::find(changes.deleted.begin(), changes.deleted.end(), r.guid) == changes.deleted.end()) ++left;
  std::string text = std::to_string(left);
  if (left != refs.size()) text += "(" + std::to_string(refs.size()) + ")";
  return text;
}

}  // namespace TornixDB_RuleProc
