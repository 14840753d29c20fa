#pragma once
// Finding, among the candidate cuts of a bar, the next sequence of cuts that satisfies a rule:
// exec-mode managers hand the candidates out in groups (all unused cuts, or the cuts of one X),
// a pre-filter drops cuts that can take part in no match, and the rest are tried one by one or as
// ordered combinations of the rule's target item count.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "rules/rule_model.h"

class QCut;

namespace TornixDB_RuleProc {
class CRuleExecLog;
}

namespace TornixDB_RuleCondCheck {

using CCutArray = std::vector<QCut*>;

// ---- ordered combinations

template <class T>
struct CCombItemList {
  std::vector<T> items;
  bool stop = false;
};

template <class T>
class CMCombProcessor {
 public:
  virtual ~CMCombProcessor() = default;
  // Called for every combination; setting its stop flag ends the enumeration.
  virtual void ProcessCombination(CCombItemList<T>& combination) = 0;
};

// The ordered k-combinations of the source: the k-subsets by position in lexicographic order,
// and for each subset all its orderings.
template <class T>
class CCombItemListList {
 public:
  std::vector<T> source;
  int k = 0;
  CMCombProcessor<T>* processor = nullptr;
  // Number of orderings handed out by the last Generate.
  int64_t generated = 0;

  void Generate() {
    generated = 0;
    const int n = static_cast<int>(source.size());
    if (k < 1 || k > n) return;
    std::vector<int> pos(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) pos[static_cast<size_t>(i)] = i;
    for (;;) {
      std::vector<size_t> order(static_cast<size_t>(k));
      for (size_t i = 0; i < order.size(); ++i) order[i] = i;
      do {
        CCombItemList<T> c;
        for (size_t i : order) c.items.push_back(source[static_cast<size_t>(pos[i])]);
        ++generated;
        if (processor) {
          processor->ProcessCombination(c);
          if (c.stop) return;
        }
      } while (std::next_permutation(order.begin(), order.end()));
      int i = k - 1;
      while (i >= 0 && pos[static_cast<size_t>(i)] == n - k + i) --i;
      if (i < 0) return;
      ++pos[static_cast<size_t>(i)];
      for (int j = i + 1; j < k; ++j) pos[static_cast<size_t>(j)] = pos[static_cast<size_t>(j - 1)] + 1;
    }
  }
};

// n x (n-1) x ... x (n-k+1), saturating far above any limit.
int64_t OrderedCombinationCount(int64_t n, int k);
inline constexpr int64_t kMaxCombinations = 50000;

// ---- exec-mode managers

class CEMMnRuleExecModeManager {
 public:
  virtual ~CEMMnRuleExecModeManager() = default;
  virtual int GetExecMode() const = 0;
  virtual void Reset();
  virtual void ClearCuts();
  virtual void AddCut(QCut* cut);
  virtual int AddCuts(const CCutArray& cuts);
  virtual int SetCuts(const CCutArray& cuts);
  virtual int UnmarkAllCuts();
  virtual void MarkCuts(const CCutArray& cuts);
  virtual void GetNextCuts(CCutArray& out) = 0;
  virtual void RetainCuts(const CCutArray& keep);
  bool IsMarked(const QCut* cut) const { return marked_.count(cut) > 0; }
  const CCutArray& Cuts() const { return cuts_; }

 protected:
  CCutArray cuts_;
  std::unordered_set<const QCut*> marked_;  // the cuts the current rule has used up
  bool changed_ = false;                     // the cuts changed since the last group
};

// Mode 1: every unused cut in one group.
class CEMMnStandardManager : public CEMMnRuleExecModeManager {
 public:
  int GetExecMode() const override { return 1; }
  void GetNextCuts(CCutArray& out) override;
};

// Mode 2: the unused cuts of one X (sorted on the base X, grouped on the absolute X).
class CEMMnGroupByXCoordManager : public CEMMnRuleExecModeManager {
 public:
  int GetExecMode() const override { return 2; }
  void Reset() override;
  void GetNextCuts(CCutArray& out) override;
  void RetainCuts(const CCutArray& keep) override;

 private:
  CCutArray sorted_;
};

std::unique_ptr<CEMMnRuleExecModeManager> NewExecModeManager(int execMode);

// ---- the condition processor

class CRuleCondProcessor : public CMCombProcessor<QCut*> {
 public:
  CCutArray items;
  TornixDB_Rule::CRuleCondChecker* rule = nullptr;
  bool optimizationDisabled = false;
  bool itemsNew = false;
  bool ruleNew = false;
  std::unique_ptr<CEMMnRuleExecModeManager> manager;
  CCutArray result;
  bool found = false;
  bool error = false;
  TornixDB_RuleProc::CRuleExecLog* log = nullptr;

  void ResetState();
  // Forgets the items that are no longer among the bar's cuts.
  void UpdateSourceItems(const CCutArray& barCuts);
  // The next match of the rule: result, found and error. A group whose orderings exceed the
  // limit throws std::runtime_error: the rule cannot be applied as written.
  void FilterByRule();
  void ProcessSequence(const CCutArray& sequence);
  void ProcessCombination(CCombItemList<QCut*>& combination) override;

 private:
  // Drops the cuts that can take part in no match; false when combinations are not needed.
  bool PreFilter(CCutArray& group);
  void Log(int level, const std::string& text) const;
};

// "[[1 4 7]]": the cuts' 1-based positions in their bars (-1 when not in one).
std::string FormatCutRefs(const CCutArray& cuts);

}  // namespace TornixDB_RuleCondCheck
