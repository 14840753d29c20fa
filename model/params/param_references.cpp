/*
 * Builds three graphs for one bar, leading from parameters, machinings and guide lines to the
 * parameters they use, and answers who uses what by reading chains out of them. BuildAll empties
 * and refills the graphs; the path queries go through Prepare, which does so on request and
 * refuses a parameter graph with a cycle. An object's path is its serial id followed by the tail
 * of a parameter path, and the narrower queries filter those lists. With `rebuild` false a query
 * reads the graphs as last built, so a changed bar needs a rebuild first. The free functions at
 * the end make paths readable and write them out.
 */
#include "model/params/param_references.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "core/time_process.h"
#include "model/multivector.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "model/vector.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace CAMParam {

namespace {

// The values of a machining that can follow a parameter: each repetition but its step, then the
// two offsets.
std::vector<const Vector*> BindableValues(const QCut& cut) {
  // The pointers lead into `cut`, so the list is good only while that machining exists.
  std::vector<const Vector*> values;
  for (const MultiVector* m : {&cut.position, &cut.sectionRepeat, &cut.depthRepeat})
    for (const Vector* v : {&m->start, &m->endV, &m->countV}) values.push_back(v);
  values.push_back(&cut.offsetW);
  values.push_back(&cut.offsetH);
  return values;
}

// Position of the last element equal to `id` (case-insensitive), or npos.
size_t LastIndexOf(const RefPath& path, const std::string& id) {
  // The test comes before the decrement, so index 0 is still examined and an empty path ends at
  // once.
  for (size_t i = path.size(); i-- > 0;)
    if (platform::EqualsNoCase(path[i], id)) return i;
  return std::string::npos;
}

size_t FirstIndexOf(const RefPath& path, const std::string& id) {
  for (size_t i = 0; i < path.size(); ++i)
    if (platform::EqualsNoCase(path[i], id)) return i;
  return std::string::npos;
}

std::vector<CyberSpace*> GuidesOf(const QBar& bar) {
  CBarObjectList list;
  // Null slots are skipped and only OT_QRLINE passes, which is what lets BuildGuideGraph cast the
  // results to QRLine.
  for (CyberSpace* o : bar.objects)
    if (o && o->GetType() == OT_QRLINE) list.Objects.push_back(o);
  return list.Objects;
}

std::string NameOfId(const CParamTable& table, const std::string& id) {
  const CParameter* p = FindParameterById(table.Parameters, id);
  return p ? p->Name : std::string();
}

RefPaths ObjectPathsToText(const RefPaths& paths, const QBar& bar, const std::function<int(int)>& position) {
  RefPaths out;
  for (const RefPath& path : paths) {
    RefPath text;
    for (size_t i = 0; i < path.size(); ++i) {
      if (i == 0) {
        // The first element is a serial id. A position of 0 means the object was not found; it
        // becomes an empty text, so the path keeps its length.
        const int at = position(platform::ParseInt(path[0]));
        text.push_back(at > 0 ? std::to_string(at) : std::string());
      } else {
        text.push_back(NameOfId(bar.params, path[i]));
      }
    }
    out.push_back(std::move(text));
  }
  return out;
}

}  // namespace

bool CRefNode::HasEdgeTo(const std::string& id) const {
  return std::any_of(Edges.begin(), Edges.end(), [&](const CRefEdge& e) { return e.Id == id; });
}

CRefNode* CRefGraph::Find(const std::string& key) {
  for (CRefNode& n : Nodes)
    if (n.Key == key) return &n;
  return nullptr;
}

const CRefNode* CRefGraph::Find(const std::string& key) const { return const_cast<CRefGraph*>(this)->Find(key); }

// The returned reference points into Nodes, so the next call that adds a node may invalidate it.
// Callers finish with one node before they ask for another.
CRefNode& CRefGraph::FindOrAdd(const std::string& key) {
  if (CRefNode* n = Find(key)) return *n;
  Nodes.push_back({key, {}});
  return Nodes.back();
}

// Depth-first search with two marks: `visited` stays set, `onPath` holds only while the node is on
// the current chain. A visited node closes a cycle only if it is also on the chain. With A to B, A
// to C and both to D, D is met twice but has left the chain by the second time, so the answer is
// false.
bool CRefGraph::HasCycle() const {
  std::vector<bool> visited(Nodes.size()), onPath(Nodes.size());
  auto indexOf = [&](const std::string& key) -> int {
    for (size_t i = 0; i < Nodes.size(); ++i)
      if (Nodes[i].Key == key) return static_cast<int>(i);
    return -1;
  };
  std::function<bool(size_t)> visit = [&](size_t n) {
    if (visited[n]) return false;
    visited[n] = onPath[n] = true;
    for (const CRefEdge& e : Nodes[n].Edges) {
      const int m = indexOf(e.Id);
      // An edge to a key that has no node leads nowhere and cannot close a cycle.
      if (m < 0) continue;
      if (visited[m] && onPath[m]) return true;
      if (!visited[m] && visit(static_cast<size_t>(m))) return true;
    }
    onPath[n] = false;
    return false;
  };
  for (size_t n = 0; n < Nodes.size(); ++n)
    if (visit(n)) return true;
  return false;
}

bool CRefGraph::GetPaths(RefPaths& paths) const {
  paths.clear();
  // The recursion below has no stop of its own for loops, so a cycle would keep it going without
  // end.
  if (HasCycle()) return false;
  // `path` is passed by value so that each branch extends its own copy. Nodes A, B, C with A to B
  // to C give A,B,C, then B,C, then C.
  std::function<void(const CRefNode&, RefPath)> walk = [&](const CRefNode& node, RefPath path) {
    path.push_back(node.Key);
    if (node.Edges.empty()) {
      paths.push_back(path);
      return;
    }
    for (const CRefEdge& e : node.Edges)
      if (const CRefNode* next = Find(e.Id)) walk(*next, path);
  };
  for (const CRefNode& n : Nodes) walk(n, {});
  return true;
}

// ---- building ---------------------------------------------------------------------------------

bool CParamReferences::BuildParamGraph() {
  if (!bar_) return false;
  const ParamList& list = bar_->params.Parameters;
  for (const CParameter* s : list) {
    // A parameter gets a node even when its formula names no other, so it still yields a path of
    // one element. The reference stays valid through the inner loop because no node is added
    // there. A parameter that names itself gets an edge to itself, which HasCycle reports.
    CRefNode& node = params_.FindOrAdd(s->Id);
    for (const CParameter* a : list) {
      const int count = static_cast<int>(FindNameOccurrences(*s, a->Name, 0, true).size());
      // No check for an equal edge is made, so the graph has to be empty beforehand, as BuildAll
      // leaves it.
      if (count >= 1) node.Edges.push_back({a->Id, count});
    }
  }
  return true;
}

void CParamReferences::AddBoundEdges(CRefGraph& graph, const std::string& key, const std::vector<const Vector*>& values) {
  for (const Vector* v : values) {
    if (!v->IsParameterMode()) continue;
    // The node is made at the first bound value, so an object without one does not appear in the
    // graph. Several values bound to the same parameter share one edge.
    CRefNode& node = graph.FindOrAdd(key);
    if (!node.HasEdgeTo(v->paramId)) node.Edges.push_back({v->paramId, 1});
  }
}

bool CParamReferences::BuildCutGraph() {
  if (!bar_) return false;
  for (const QCut* c : bar_->cuts)
    if (c) AddBoundEdges(cuts_, std::to_string(static_cast<unsigned long>(c->GetId())), BindableValues(*c));
  return true;
}

bool CParamReferences::BuildGuideGraph() {
  if (!bar_) return false;
  for (CyberSpace* o : GuidesOf(*bar_))
    AddBoundEdges(guides_, std::to_string(static_cast<unsigned long>(o->GetId())),
                  {&static_cast<QRLine*>(o)->position.start});
  return true;
}

bool CParamReferences::BuildAll() {
  // Cleared before the bar is tested, so a call without a bar leaves empty graphs and not those of
  // an earlier bar.
  params_.Nodes.clear();
  cuts_.Nodes.clear();
  guides_.Nodes.clear();
  return bar_ && BuildParamGraph() && BuildCutGraph() && BuildGuideGraph();
}

// ---- queries ----------------------------------------------------------------------------------

bool CParamReferences::Prepare(bool rebuild) {
  if (!bar_) return false;
  if (rebuild && !BuildAll()) return false;
  // Graphs that were never built are empty and have no cycle, so with `rebuild` false the caller
  // then gets success and no paths.
  return !params_.HasCycle();
}

bool CParamReferences::GetParamPaths(bool rebuild, RefPaths& paths) {
  paths.clear();
  return Prepare(rebuild) && params_.GetPaths(paths);
}

bool CParamReferences::ObjectPaths(const CRefGraph& graph, bool rebuild, RefPaths& paths) {
  paths.clear();
  RefPaths paramPaths;
  // Has to come before the loop: `graph` refers to a member that a rebuild in this call empties
  // and refills.
  if (!GetParamPaths(rebuild, paramPaths)) return false;
  std::vector<std::string> seen;
  for (const CRefNode& node : graph.Nodes)
    for (const CRefEdge& e : node.Edges)
      for (const RefPath& pp : paramPaths) {
        // Takes each parameter path from the bound parameter downwards. For machining 7 bound to
        // B, the paths A,B,C and B,C both give 7,B,C, and the second is dropped as a duplicate.
        const size_t at = LastIndexOf(pp, e.Id);
        if (at == std::string::npos) continue;
        RefPath path{node.Key};
        path.insert(path.end(), pp.begin() + static_cast<std::ptrdiff_t>(at), pp.end());
        // The joined text serves only as a key for spotting duplicates.
        std::string text;
        for (const std::string& k : path) text += k + "|";
        if (std::find(seen.begin(), seen.end(), text) != seen.end()) continue;
        seen.push_back(text);
        paths.push_back(std::move(path));
      }
  return true;
}

bool CParamReferences::GetCutPaths(bool rebuild, RefPaths& paths) { return ObjectPaths(cuts_, rebuild, paths); }
bool CParamReferences::GetGuidePaths(bool rebuild, RefPaths& paths) { return ObjectPaths(guides_, rebuild, paths); }

namespace {
void KeepPathsWith(RefPaths& paths, const std::string& id) {
  paths.erase(std::remove_if(paths.begin(), paths.end(),
                             [&](const RefPath& p) { return FirstIndexOf(p, id) == std::string::npos; }),
              paths.end());
}
}  // namespace

bool CParamReferences::GetParamPathsWith(const std::string& id, bool rebuild, RefPaths& paths) {
  if (!GetParamPaths(rebuild, paths)) return false;
  KeepPathsWith(paths, id);
  return true;
}

bool CParamReferences::GetCutPathsWith(const std::string& id, bool rebuild, RefPaths& paths) {
  if (!GetCutPaths(rebuild, paths)) return false;
  KeepPathsWith(paths, id);
  return true;
}

bool CParamReferences::GetGuidePathsWith(const std::string& id, bool rebuild, RefPaths& paths) {
  if (!GetGuidePaths(rebuild, paths)) return false;
  KeepPathsWith(paths, id);
  return true;
}

bool CParamReferences::GetReferencingParams(const std::string& id, bool rebuild, std::vector<std::string>& ids) {
  ids.clear();
  RefPaths paths;
  if (!GetParamPathsWith(id, rebuild, paths)) return false;
  for (const RefPath& p : paths) {
    // The elements ahead of `id` depend on it, directly or through others. For C the path A,B,C
    // gives A and B, B,C adds nothing new, and C alone has nothing ahead of it. The filter above
    // guarantees that `id` is found.
    const size_t at = FirstIndexOf(p, id);
    for (size_t i = 0; i < at; ++i)
      if (std::none_of(ids.begin(), ids.end(), [&](const std::string& s) { return platform::EqualsNoCase(s, p[i]); }))
        ids.push_back(p[i]);
  }
  return true;
}

bool CParamReferences::Referencing(bool cuts, const std::string& id, bool rebuild, std::vector<int>& serials) {
  serials.clear();
  RefPaths paths;
  if (!(cuts ? GetCutPathsWith(id, rebuild, paths) : GetGuidePathsWith(id, rebuild, paths))) return false;
  for (const RefPath& p : paths) {
    // An object has one path for each chain that starts from it, so its serial can turn up
    // repeatedly and is kept once.
    const int serial = platform::ParseInt(p.front());
    if (std::find(serials.begin(), serials.end(), serial) == serials.end()) serials.push_back(serial);
  }
  return true;
}

bool CParamReferences::GetReferencingCuts(const std::string& id, bool rebuild, std::vector<int>& serials) {
  return Referencing(true, id, rebuild, serials);
}

bool CParamReferences::GetReferencingGuides(const std::string& id, bool rebuild, std::vector<int>& serials) {
  return Referencing(false, id, rebuild, serials);
}

int CParamReferences::IsUsedByCuts(const std::string& id, bool rebuild) {
  std::vector<int> serials;
  if (!GetReferencingCuts(id, rebuild, serials)) return -1;
  return serials.empty() ? 0 : 1;
}

int CParamReferences::IsUsedByGuides(const std::string& id, bool rebuild) {
  std::vector<int> serials;
  if (!GetReferencingGuides(id, rebuild, serials)) return -1;
  return serials.empty() ? 0 : 1;
}

int CParamReferences::IsParameterUsed(const std::string& id, bool rebuild) {
  // One rebuild serves both tests, which then read the finished graphs. Guides are asked only when
  // the machinings gave 0, so a 1 or -1 from the first test is returned as it is.
  if (rebuild && !BuildAll()) return -1;
  const int cuts = IsUsedByCuts(id, false);
  return cuts == 0 ? IsUsedByGuides(id, false) : cuts;
}

bool CParamReferences::SplitByUsage(const ParamList& newList, CParamTable* replaced, CParamTable* missing,
                                    CParamTable* result) {
  // Each output may be null. Those given are emptied before the analysis, so a failure does not
  // leave old content in them.
  for (CParamTable* t : {replaced, missing, result})
    if (t) t->Clear();
  if (!BuildAll() || params_.HasCycle()) return false;
  bool ok = true;
  CParamTable collected;
  for (const CParameter* p : bar_->params.Parameters) {
    // Use through a formula counts too: if a machining is bound to B and B names C, both are
    // collected. A failed test is remembered in `ok`, but the remaining parameters are still
    // processed.
    const int used = IsParameterUsed(p->Id, false);
    if (used < 0) ok = false;
    if (used == 1 && !FindParameterById(collected.Parameters, p->Id)) AppendParameterCopy(*p, collected);
  }
  if (missing) {
    CParamTable view;
    CollectParamsNotNamedIn(view, collected.Parameters, newList);
    for (const CParameter* p : view.Parameters) AppendParameterCopy(*p, *missing);
  }
  // Comes before `result` is filled because it changes `collected`. Without `replaced`, `result`
  // holds just the used parameters as they stand on the bar.
  if (replaced) UpdateOrAppendByName(collected, newList, *replaced);
  if (result) CopyParameters(*result, collected.Parameters, true);
  return ok;
}

// ---- texts ------------------------------------------------------------------------------------

RefPaths ParamPathsToText(const RefPaths& paths, const CParamTable& table) {
  RefPaths out;
  for (const RefPath& path : paths) {
    RefPath text;
    for (const std::string& id : path) text.push_back(NameOfId(table, id));
    out.push_back(std::move(text));
  }
  return out;
}

RefPaths CutPathsToText(const RefPaths& paths, const QBar& bar) {
  return ObjectPathsToText(paths, bar, [&](int serial) {
    // Null slots are skipped but still counted, so the number is the index in `bar.cuts` plus one.
    for (size_t i = 0; i < bar.cuts.size(); ++i)
      if (bar.cuts[i] && bar.cuts[i]->GetId() == serial) return static_cast<int>(i) + 1;
    return 0;
  });
}

RefPaths GuidePathsToText(const RefPaths& paths, const QBar& bar) {
  const std::vector<CyberSpace*> guides = GuidesOf(bar);
  return ObjectPathsToText(paths, bar, [&](int serial) {
    for (size_t i = 0; i < guides.size(); ++i)
      if (guides[i]->GetId() == serial) return static_cast<int>(i) + 1;
    return 0;
  });
}

bool WritePathsFile(const RefPaths& paths, const std::string& path, const std::string& header) {
  // Append mode keeps what earlier calls wrote and creates the file when it does not exist.
  std::FILE* f = std::fopen(platform::ToHostPath(path).c_str(), "a");
  if (!f) return false;
  std::string text = FormatMsgLogLine(header) + "\n";
  for (const RefPath& p : paths) {
    text += "\n";
    for (size_t i = 0; i < p.size(); ++i) text += (i ? "-" : "") + p[i];
  }
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose stands first so that it runs even after a short write. It can itself fail while
  // flushing buffered text, so its result counts too.
  return std::fclose(f) == 0 && ok;
}

}  // namespace CAMParam
