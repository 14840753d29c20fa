#pragma once
// What rule actions changed on a bar: the cuts added and modified (by reference), the ids of the
// cuts deleted, the LDT files loaded and whether an action failed.
#include <string>
#include <vector>

#include "core/guid.h"

#include "model/qbar.h"

class QCut;

namespace TornixDB_RuleProc {

struct CRuleProcCutRef {
  CMGuid guid;
  QCut* cut = nullptr;
};

struct CBarRuleChanges {
  std::vector<CRuleProcCutRef> added, modified;
  std::vector<CMGuid> deleted;
  std::vector<std::string> ldtFiles;
  bool error = false;

  void Clear() { *this = CBarRuleChanges{}; }
  bool HasChanges() const { return !added.empty() || !modified.empty() || !deleted.empty(); }
  void AddAdded(QCut* cut);
  void AddModified(QCut* cut);
  void AddDeleted(const CMGuid& guid);
  // Merges into the target: refs and ids once each, files added, error or-ed.
  void AddTo(CBarRuleChanges& target) const;
  // A copy whose added and modified lists leave out the cuts deleted later.
  CBarRuleChanges WithoutDeletedRefs() const;
  bool Touches(const CMGuid& guid) const;
};

// The marks rule processing leaves on a bar, in the document state the bar keeps (not stored in
// the piece file; the mark is copied with the undo snapshot, so an undo takes it back too): the
// rules-applied mark (1 once actions ran; the document asks before applying the rules again) and
// the rule-change word (0 once actions changed the bar).
inline int32_t& RulesAppliedMark(QBar& bar) { return bar.docState[0]; }
inline uint16_t& RuleChangeWord(QBar& bar) { return bar.docStateShort; }

// "3" or, when cuts listed were deleted later, "3(4)".
std::string FormatCountPair(const std::vector<CRuleProcCutRef>& refs, const CBarRuleChanges& changes);

}  // namespace TornixDB_RuleProc
