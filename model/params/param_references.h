#pragma once
// Who uses which parameter on one piece: parameters in their formulas, machinings and guide
// lines through their bound values, and the chains between them.
#include <string>
#include <vector>

#include "model/params/param_model.h"

class CyberSpace;
class QBar;
class Vector;

namespace CAMParam {

using RefPath = std::vector<std::string>;
using RefPaths = std::vector<RefPath>;

struct CRefEdge {
  std::string Id;  // the referenced parameter
  int Count = 1;   // occurrences in a formula; 1 for machinings and guides
};

struct CRefNode {
  std::string Key;
  std::vector<CRefEdge> Edges;
  bool HasEdgeTo(const std::string& id) const;
};

// Nodes in order, found by exact key.
class CRefGraph {
 public:
  std::vector<CRefNode> Nodes;
  CRefNode* Find(const std::string& key);
  const CRefNode* Find(const std::string& key) const;
  CRefNode& FindOrAdd(const std::string& key);
  bool HasCycle() const;
  // Every chain from each node down to a node without edges; false on a cycle.
  bool GetPaths(RefPaths& paths) const;
};

// A temporary list of a bar's objects (not owned).
struct CBarObjectList {
  std::vector<CyberSpace*> Objects;
};

class CParamReferences {
 public:
  explicit CParamReferences(QBar* bar = nullptr) : bar_(bar) {}
  QBar* Bar() const { return bar_; }
  void SetBar(QBar* bar) { bar_ = bar; }

  bool BuildParamGraph();
  bool BuildCutGraph();
  bool BuildGuideGraph();
  bool BuildAll();

  bool GetParamPaths(bool rebuild, RefPaths& paths);
  bool GetCutPaths(bool rebuild, RefPaths& paths);
  bool GetGuidePaths(bool rebuild, RefPaths& paths);
  bool GetParamPathsWith(const std::string& id, bool rebuild, RefPaths& paths);
  bool GetCutPathsWith(const std::string& id, bool rebuild, RefPaths& paths);
  bool GetGuidePathsWith(const std::string& id, bool rebuild, RefPaths& paths);
  bool GetReferencingParams(const std::string& id, bool rebuild, std::vector<std::string>& ids);
  bool GetReferencingCuts(const std::string& id, bool rebuild, std::vector<int>& serials);
  bool GetReferencingGuides(const std::string& id, bool rebuild, std::vector<int>& serials);
  // 1 used, 0 not used, -1 the analysis failed.
  int IsUsedByCuts(const std::string& id, bool rebuild);
  int IsUsedByGuides(const std::string& id, bool rebuild);
  int IsParameterUsed(const std::string& id, bool rebuild);
  // The bar's used parameters, those of them `newList` lacks (`missing`); with `replaced` given
  // the used ones take the content of their namesakes in `newList` (keeping their Ids, their old
  // state going to `replaced`) and the other parameters of `newList` follow with fresh Ids.
  // `result` gets that list. False on a cycle or when a usage test failed.
  bool SplitByUsage(const ParamList& newList, CParamTable* replaced, CParamTable* missing, CParamTable* result);

  const CRefGraph& ParamGraph() const { return params_; }
  const CRefGraph& CutGraph() const { return cuts_; }
  const CRefGraph& GuideGraph() const { return guides_; }

 private:
  bool Prepare(bool rebuild);
  bool ObjectPaths(const CRefGraph& graph, bool rebuild, RefPaths& paths);
  bool Referencing(bool cuts, const std::string& id, bool rebuild, std::vector<int>& serials);
  static void AddBoundEdges(CRefGraph& graph, const std::string& key, const std::vector<const Vector*>& values);

  QBar* bar_ = nullptr;
  CRefGraph params_, cuts_, guides_;
};

// Paths whose elements are parameter Ids, as names.
RefPaths ParamPathsToText(const RefPaths& paths, const CParamTable& table);
// The first element (a machining's serial id) as its 1-based position among the bar's
// machinings, the others as names.
RefPaths CutPathsToText(const RefPaths& paths, const QBar& bar);
// The first element as the guide line's 1-based position among the bar's guide lines.
RefPaths GuidePathsToText(const RefPaths& paths, const QBar& bar);
// Appends the header as a log line, then each path on a line of its own joined by "-".
bool WritePathsFile(const RefPaths& paths, const std::string& path, const std::string& header);

}  // namespace CAMParam
