// The path walk, with edge statuses or without, and the recovery of lost paths: edges are cut and classified
// against the solid, orphans chained, open paths extended, joined, cut at their loops and merged
// into closed paths.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

#include <Geom_Circle.hxx>

#include <cmath>
#include <cstdio>

#include "core/app_log.h"
#include "geom3d/occ_geom3d.h"
#include "sections/closed_paths.h"
#include "platform/reals.h"
#include "sections/section_algorithms.h"
#include "sections/section_builder.h"

namespace sections {
namespace {

using platform::kPi;
// Walks the graph of section edges into closed, open, lost and null paths, then repairs what did
// not close. FindDxfPaths drives it: the walk writes a status on each edge it places, the edges
// are collected by that status, and leftovers are chained or split. If recovery is wanted and
// required, edges are tested against the solid, trimmed, and used to extend, join and close the
// lost paths. The builder holds the shared graph, the solid and the final pathStatus. This
// tolerance decides when two edge ends count as the same point.
constexpr double kMeet = 0.01;

// An edge's 3D curve with its parameter range. First and Last may be called only after Read
// returned true, since a null shape, a non-edge or an edge without a 3D curve leaves no curve to
// evaluate. They follow the parameter order, not the edge's orientation in a path.
struct Curve {
  Handle(Geom_Curve) c;
  double f = 0, l = 0;
  bool Read(const TopoDS_Shape& s) {
    if (s.IsNull() || s.ShapeType() != TopAbs_EDGE) return false;
    c = BRep_Tool::Curve(TopoDS::Edge(s), f, l);
    return !c.IsNull();
  }
  gp_Pnt First() const { return c->Value(f); }
  gp_Pnt Last() const { return c->Value(l); }
};

bool Ends(const TopoDS_Shape& s, gp_Pnt& a, gp_Pnt& b) {
  Curve c;
  if (!c.Read(s)) return false;
  a = c.First();
  b = c.Last();
  return true;
}

bool Touches(const TopoDS_Shape& s, const gp_Pnt& p) {
  gp_Pnt a, b;
  return Ends(s, a, b) && (a.Distance(p) <= kMeet || b.Distance(p) <= kMeet);
}

// The end of `edge` that does not meet `neighbour` (its last end when both or neither do).
gp_Pnt FreeEnd(const TopoDS_Shape& edge, const TopoDS_Shape* neighbour) {
  gp_Pnt a, b;
  Ends(edge, a, b);
  // If the edge runs from a to b and the neighbour meets only b, then a is free. In the other
  // cases the last end is returned.
  if (neighbour && Touches(*neighbour, b) && !Touches(*neighbour, a)) return a;
  return b;
}

// The two free ends of a path: before its first edge and after its last.
bool PathEnds(const EdgePath& p, gp_Pnt& start, gp_Pnt& end) {
  // Path positions count from 1, so Value(2) is the neighbour of the first edge. A single edge has
  // no neighbour and gives both its own ends.
  if (p.IsEmpty()) return false;
  if (p.Length() == 1) return Ends(p.First(), start, end);
  start = FreeEnd(p.First(), &p.Value(2));
  end = FreeEnd(p.Last(), &p.Value(p.Length() - 1));
  return true;
}

double Round(double v, int decimals) {
  const double m = std::pow(10.0, decimals);
  return std::round(v * m) / m;
}

// Accepts the parameters in either order. A failed build, for example from two equal parameters,
// gives a null shape, which callers have to test for.
TopoDS_Shape MakePart(const Curve& c, double a, double b) {
  if (a > b) std::swap(a, b);
  try {
    BRepBuilderAPI_MakeEdge mk(c.c, a, b);
    if (mk.IsDone()) return mk.Edge();
  } catch (const Standard_Failure&) {
  }
  return TopoDS_Shape();
}

// The part of `edge` between parameter t and its end that meets `towards` (the end nearer to it).
TopoDS_Shape TrimTowards(const TopoDS_Shape& edge, double t, const TopoDS_Shape& towards) {
  Curve c;
  if (!c.Read(edge)) return TopoDS_Shape();
  gp_Pnt a, b;
  double da = 1e300, db = 1e300;
  if (Ends(towards, a, b)) {
    da = std::min(c.First().Distance(a), c.First().Distance(b));
    db = std::min(c.Last().Distance(a), c.Last().Distance(b));
  }
  // The strict comparison sends a tie to the first end, and so does a neighbour without a curve,
  // because both distances then keep their 1e300 start value.
  return MakePart(c, t, db < da ? c.l : c.f);
}

// The single crossing of two edges: its parameters on each; false for none or several.
bool OneCrossing(COCCGeom3D& tk, const TopoDS_Shape& a, const TopoDS_Shape& b, double& ta, double& tb,
                 int* count = nullptr) {
  // Passing count changes the contract: the result is then true for several crossings as well,
  // with ta and tb taken from the first, and the caller must judge the number itself. Without
  // count only exactly one crossing is accepted.
  Curve ca, cb;
  if (!ca.Read(a) || !cb.Read(b)) return false;
  std::vector<double> va, vb;
  const int n = tk.IntersectCurves(ca.c, cb.c, ca.f, ca.l, cb.f, cb.l, va, vb);
  if (count) *count = n;
  if (n < 1 || va.empty() || vb.empty()) return false;
  ta = va.front();
  tb = vb.front();
  return count ? true : n == 1;
}

void Trace(const std::string& text) { DebugTraceIfReady(text); }

// Drops null paths while keeping both lists parallel and in order. Paths {A, null, B} with codes
// {0, -100, 1} become {A, B} with {0, 1}.
void Compact(std::vector<std::unique_ptr<EdgePath>>& paths, std::vector<int>& codes) {
  size_t k = 0;
  for (size_t i = 0; i < paths.size(); ++i)
    if (paths[i]) {
      paths[k] = std::move(paths[i]);
      codes[k++] = codes[i];
    }
  paths.resize(k);
  codes.resize(k);
}

}  // namespace

// ---- The walk

bool IsFullCircleEdge(CProfileSectionBuilder& builder, const PathEdge& e) {
  if (e.kind != 2 || e.edge.IsNull()) return false;
  double f, l;
  Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(e.edge), f, l);
  // A curve of another type fails the downcast and is no full circle, whatever its kind says. For
  // a circle the edge length must match the circumference within 1e-4.
  Handle(Geom_Circle) circle = Handle(Geom_Circle)::DownCast(c);
  if (circle.IsNull()) return false;
  double len = builder.Toolkit().GetLength(e.edge);
  return std::fabs(2 * kPi * circle->Radius() - len) < 1e-4;
}

// Returns -1 for an empty path, 0 for an open one and 1 for a closed one. Only the first and last
// edges are looked at, so the edges between them are taken to be chained already.
int IsClosedEdgeSequence(const EdgePath& path) {
  if (path.IsEmpty()) return -1;
  gp_Pnt p1, p2, q1, q2;
  if (!Ends(path.First(), p1, p2) || !Ends(path.Last(), q1, q2)) return 0;
  auto meet = [](const gp_Pnt& a, const gp_Pnt& b) { return a.Distance(b) <= 0.01; };
  if (path.Length() == 1) return meet(p1, p2) ? 1 : 0;
  int pairs = meet(q1, p1) + meet(q2, p1) + meet(q1, p2) + meet(q2, p2);
  // Two chained edges meet at one joint anyway, so one meeting pair proves nothing; both pairs of
  // ends must meet. From three edges on, a single contact between first and last closes the path.
  if (path.Length() == 2) return pairs == 2 ? 1 : 0;
  return pairs > 0 ? 1 : 0;
}


// Starts a walk at each vertex not yet used and follows edges until the path closes, ends or gets
// stuck. With statuses, placed edges get 1 for closed, 10 for open, 20 or 21 for lost and 0 for
// null; without them, stuck walks go to the null list. The count given back through lostEdges is
// of edges, not paths.
int WalkPathGraph(CProfileSectionBuilder& builder, bool withStatus, long* lostEdges) {
  EdgePathGraph& g = builder.graph;
  size_t used = 0;
  long lost = 0;
  auto markUsed = [&](PathVertex* v) {
    if (v && !v->used) {
      v->used = 1;
      ++used;
    }
  };
  for (int pass = 0; pass < 10 && used < g.vertices.size(); ++pass) {
    for (auto& [startKey, start] : g.vertices) {
      if (start.used) continue;
      auto path = std::make_unique<EdgePath>();
      std::vector<PathEdge*> walked;
      auto finish = [&](std::vector<std::unique_ptr<EdgePath>>& to, unsigned char status) {
        if (withStatus)
          for (PathEdge* e : walked) e->status = status;
        to.push_back(std::move(path));
      };
      auto append = [&](PathEdge* e) {
        path->Append(e->edge);
        walked.push_back(e);
      };
      PathVertex* c = &start;
      const PathEdge* previous = nullptr;
      // Every step marks a vertex used, so a walk is never longer than the vertex count.
      for (size_t steps = 0; steps <= g.vertices.size() && path; ++steps) {
        const int n = static_cast<int>(c->edgeKeys.size());
        if (n == 0) {
          if (path->IsEmpty() || !withStatus) {
            finish(g.null, 0);
          } else {
            lost += path->Length();
            finish(g.lost, 21);
          }
          break;
        }
        PathVertex *closeTo = nullptr, *next = nullptr, *single = nullptr;
        PathEdge *closeEdge = nullptr, *nextEdge = nullptr, *singleEdge = nullptr;
        // The scan runs through all edges without stopping at the first candidate, so among
        // several possible continuations the one with the lowest index wins.
        for (int k = n - 1; k >= 0; --k) {
          PathEdge* e = nullptr;
          PathVertex* o = builder.FindOtherEnd(*c, k, &e);
          if (n == 1) {
            PathEdge* only = e ? e : builder.EdgeMapLookupSwapped(c->edgeKeys[k]);
            // A walk moves on only to vertices with more than one edge, so a vertex with a single
            // edge can only be the start. Its edge, unless of kind 2, forms an open path by
            // itself. A kind 2 edge is first tested as a full circle, which closes on its own
            // vertex.
            if (only && only->kind != 2 && o) {
              single = o, singleEdge = only;
              break;
            }
            if (only && IsFullCircleEdge(builder, *only)) {
              markUsed(o);
              closeTo = c, closeEdge = only;
              break;
            }
          }
          // Skipping the edge just walked prevents turning straight back, yet still lets two edges
          // form a loop: from A over e1 to B, e1 is skipped there and e2 leads back to A.
          if (!o || !e || e == previous) continue;
          // Reaching the start's key closes the path only once the walk has left the start, hence
          // the distance test.
          const bool atStart = c->point.Distance(start.point) <= 0.001;
          if (o->key != start.key || atStart) {
            if (!o->used && o->edgeKeys.size() > 1) next = o, nextEdge = e;
          }
          if (o->key == start.key && !atStart) closeTo = o, closeEdge = e;
        }
        // Closing comes before going on: if one edge leads back to the start and another leads
        // further, the path ends here.
        if (closeEdge) {
          markUsed(closeTo);
          markUsed(c);
          append(closeEdge);
          if (withStatus && path->Length() == 1 && IsClosedEdgeSequence(*path) != 1) {
            closeEdge->status = 0;  // one edge that does not close on itself is no path
            path.reset();
          } else {
            finish(g.closed, 1);
          }
          break;
        }
        if (nextEdge) {
          markUsed(c);
          append(nextEdge);
          previous = nextEdge;
          c = next;
          continue;
        }
        if (singleEdge) {
          markUsed(single);
          markUsed(c);
          append(singleEdge);
          finish(g.open, 10);
          break;
        }
        markUsed(c);
        if (path->IsEmpty() || !withStatus) {
          finish(g.null, 0);
        } else {
          lost += path->Length();
          finish(g.lost, 20);
        }
        break;
      }
      // A finished path has been moved away and a rejected one reset, so a path still held here
      // means the step limit ran out.
      if (path) g.null.push_back(std::move(path));
    }
  }
  if (lostEdges) *lostEdges = lost;
  return static_cast<int>(g.closed.size());
}

int FindDxfPathsSimple(CProfileSectionBuilder& builder) { return WalkPathGraph(builder, false, nullptr); }

// Runs the walk, sorts the leftovers and sets pathStatus: 1 when no path is lost and enough are
// closed, otherwise 0 if recovery is wanted and -1 if not. Recovery needs both 0 and mustRecover,
// and then sets the status itself. Returns the number of closed paths after all steps.
int FindDxfPaths(CProfileSectionBuilder& b, int* elapsedMs) {
  const long t0 = SectionClockMs();
  b.pathStatus = 0;
  long lostEdges = 0;
  const int closed = WalkPathGraph(b, true, &lostEdges);
  std::vector<PathEdge*> orphans, openEdges, lostList;
  CollectEdgesByStatus(b, orphans, openEdges, lostList);
  int newLost = -1;
  // Orphans are chained only if the walk lost nothing itself; otherwise newLost stays -1 in the
  // trace. Chained edges leave the orphan list, and the lost edges are counted again for the limit
  // below.
  if (b.graph.lost.empty()) {
    newLost = ChainOrphanEdges(orphans, b.graph.lost);
    if (newLost > 0 && !b.graph.lost.empty()) {
      lostEdges = 0;
      for (const auto& p : b.graph.lost) lostEdges += p->Length();
    }
  }
  // Splitting tests each lost edge against the solid, so it is limited to small losses: 10 lost
  // edges are still split, 11 are not.
  if (lostEdges >= 1 && lostEdges <= 10) SplitLostPaths(b, b.graph.lost);
  char text[512];
  std::snprintf(text, sizeof text,
                "[-------> ClosedPaths [ %ld ], TotLostPaths [ %ld ], NewLostPaths [ %ld ],  Orphans [ %ld ],  "
                "Open [ %ld ], Sections [ %ld ],     MustRecover [ %ld ],  WantRecover [ %ld ]",
                static_cast<long>(b.graph.closed.size()), static_cast<long>(b.graph.lost.size()),
                static_cast<long>(newLost), static_cast<long>(orphans.size()), static_cast<long>(openEdges.size()),
                static_cast<long>(b.sectionsCount), static_cast<long>(b.mustRecover ? 1 : 0),
                static_cast<long>(b.wantRecover ? 1 : 0));
  Trace(text);
  if (b.graph.lost.empty() && static_cast<int>(b.graph.closed.size()) >= b.minimumClosedPaths)
    b.pathStatus = 1;
  else
    b.pathStatus = b.wantRecover ? 0 : -1;
  if (b.pathStatus == 0 && b.mustRecover) {
    std::vector<PathEdge*> undecided;
    ClassifyEdgesAgainstSolid(orphans, b, &undecided);
    TrimEdgesAtCrossings(b, undecided, lostList);
    // The classification only appends to this list, so without clearing it the orphans would be
    // trimmed again together with the open edges. The orphans must be classified first, because
    // the ones that remain serve as cutters below.
    undecided.clear();
    ClassifyEdgesAgainstSolid(openEdges, b, &undecided);
    TrimEdgesAtCrossings(b, undecided, lostList);
    TrimEdgesAtCrossings(b, undecided, orphans);
    RecoverPaths(b.graph.closed, b.graph.lost, b, orphans, openEdges);
  }
  if (elapsedMs) *elapsedMs = static_cast<int>(SectionClockMs() - t0);
  (void)closed;
  return static_cast<int>(b.graph.closed.size());
}

// ---- Classification of paths and edges

int ClassifyPaths(const std::vector<std::unique_ptr<EdgePath>>& paths, std::vector<int>* codes, int* closed,
                  int* open, int* other) {
  // Codes stay parallel to the paths: null entries get -2 and, like empty paths with -1, count as
  // other. The returned total includes them.
  if (codes) codes->clear();
  int c = 0, o = 0, r = 0;
  for (const auto& p : paths) {
    const int code = p ? IsClosedEdgeSequence(*p) : -2;
    if (codes) codes->push_back(code);
    (code == 1 ? c : code == 0 ? o : r)++;
  }
  if (closed) *closed = c;
  if (open) *open = o;
  if (other) *other = r;
  return static_cast<int>(paths.size());
}

int CollectEdgesByStatus(CProfileSectionBuilder& b, std::vector<PathEdge*>& orphans, std::vector<PathEdge*>& open,
                         std::vector<PathEdge*>& lost) {
  // The lists point at the graph's own edges, so later changes of status, side code or shape show
  // in the graph. Edges of closed paths and edges marked 99 fall in none of the lists.
  orphans.clear(), open.clear(), lost.clear();
  for (auto& [key, e] : b.graph.edges) {
    if (e.edge.IsNull()) continue;
    if (e.status == 0) orphans.push_back(&e);
    else if (e.status == 10) open.push_back(&e);
    else if (e.status == 20 || e.status == 21) lost.push_back(&e);
  }
  return static_cast<int>(orphans.size() + open.size() + lost.size());
}

int ChainOrphanEdges(std::vector<PathEdge*>& orphans, std::vector<std::unique_ptr<EdgePath>>& lost) {
  COCCGeom3D tk;
  std::vector<bool> taken(orphans.size(), false);
  int made = 0;
  auto linked = [&](const TopoDS_Shape& a, const TopoDS_Shape& b) {
    TopoDS_Vertex v;
    return tk.GetCommonVertex(TopoDS::Edge(a), TopoDS::Edge(b), v) == 1;
  };
  for (size_t s = 0; s < orphans.size(); ++s) {
    if (taken[s]) continue;
    auto chain = std::make_unique<EdgePath>();
    // The first pass grows the chain at its end; the second starts again from the seed and grows
    // it at the front. With seed A, B linked to one end and C to the other, the first pass gives A
    // B and the second C A B.
    for (int pass = 0; pass < 2; ++pass) {
      TopoDS_Shape current = orphans[s]->edge;
      for (size_t i = 0; i < orphans.size(); ++i) {
        if (i == s || taken[i] || !linked(current, orphans[i]->edge)) continue;
        // The seed enters the chain only with its first link, so an orphan that touches no other
        // makes no path and stays in the list.
        if (chain->IsEmpty()) chain->Append(orphans[s]->edge), taken[s] = true;
        if (pass == 0) chain->Append(orphans[i]->edge);
        else chain->Prepend(orphans[i]->edge);
        taken[i] = true;
        current = orphans[i]->edge;
      }
    }
    if (!chain->IsEmpty()) {
      lost.push_back(std::move(chain));
      ++made;
    }
  }
  if (made > 0) {
    std::vector<PathEdge*> left;
    for (size_t i = 0; i < orphans.size(); ++i)
      if (!taken[i]) left.push_back(orphans[i]);
    orphans.swap(left);
  }
  return made;
}

// Drops each edge whose side test gives less than 1 and breaks the path there. If the third of
// five edges fails, the path becomes two runs, edges 1-2 and 4-5. Returns the number of dropped
// edges, or -1 without a solid, when nothing is changed.
int SplitLostPaths(CProfileSectionBuilder& b, std::vector<std::unique_ptr<EdgePath>>& lost) {
  if (b.solid.IsNull()) return -1;
  int rejected = 0;
  std::vector<std::unique_ptr<EdgePath>> result;
  for (auto& p : lost) {
    if (!p || p->IsEmpty()) continue;
    std::vector<std::unique_ptr<EdgePath>> runs(1);
    runs[0] = std::make_unique<EdgePath>();
    bool split = false;
    for (int i = 1; i <= p->Length(); ++i) {
      const TopoDS_Shape& e = p->Value(i);
      if (e.ShapeType() == TopAbs_EDGE && b.Toolkit().ClassifyEdgeSides(TopoDS::Edge(e), b.solid) < 1) {
        ++rejected;
        split = true;
        runs.push_back(std::make_unique<EdgePath>());
      } else {
        runs.back()->Append(e);
      }
    }
    if (!split) {
      result.push_back(std::move(p));
      continue;
    }
    for (auto& r : runs)
      if (!r->IsEmpty()) result.push_back(std::move(r));
  }
  lost.swap(result);
  return rejected;
}

int ClassifyEdgesAgainstSolid(std::vector<PathEdge*>& edges, CProfileSectionBuilder& b,
                              std::vector<PathEdge*>* undecided) {
  if (b.solid.IsNull()) return -1;
  int rejected = 0;
  std::vector<PathEdge*> kept;
  for (PathEdge* e : edges) {
    int r1 = -1, r2 = -1, r3 = -1;
    const int code = e->edge.ShapeType() == TopAbs_EDGE
                         ? b.Toolkit().ClassifyEdgeSides(TopoDS::Edge(e->edge), b.solid, &r1, &r2, &r3)
                         : -2;
    // Status 99 and side code 0 take the edge out of further use: it leaves the caller's list, and
    // ExtendPathsWithEdges skips side code 0.
    if (code <= 0) {
      e->status = 99;
      e->sideCode = 0;
      ++rejected;
      continue;
    }
    // The cap at 254 keeps 255 free, which ExtendPathsWithEdges treats like side code 1; a code of
    // 300 is stored as 254.
    e->sideCode = static_cast<unsigned char>(code > 254 ? 254 : code);
    // Undecided edges have code 1 and a positive r1 or r2 that differs from r3. They are kept as
    // well, so trimming them later also changes the edge held in the main list.
    if (undecided && code == 1 && ((r1 > 0 && r1 != r3) || (r2 > 0 && r2 != r3))) undecided->push_back(e);
    kept.push_back(e);
  }
  edges.swap(kept);
  return rejected;
}

// Cuts an edge at its single crossing with a cutter and keeps the first half whose positive r1 or
// r2 equals r3. If neither half qualifies, the edge stays whole. The curve is read anew for each
// cutter, so a later cut works on the piece already shortened.
int TrimEdgesAtCrossings(CProfileSectionBuilder& b, const std::vector<PathEdge*>& toCut,
                         const std::vector<PathEdge*>& cutWith) {
  int cuts = 0;
  for (PathEdge* a : toCut) {
    for (const PathEdge* with : cutWith) {
      Curve ca;
      double h, other;
      if (a == with || !ca.Read(a->edge) || !OneCrossing(b.Toolkit(), a->edge, with->edge, h, other)) continue;
      // A crossing at the edge's own end would leave an almost empty half. With a range from 0 to
      // 10, a crossing at 0.00003 rounds to 0 and is skipped.
      if (Round(h, 4) == Round(ca.f, 4) || Round(h, 4) == Round(ca.l, 4)) continue;
      const TopoDS_Shape halves[2] = {MakePart(ca, ca.f, h), MakePart(ca, h, ca.l)};
      for (const TopoDS_Shape& half : halves) {
        if (half.IsNull() || b.solid.IsNull()) continue;
        int r1 = -1, r2 = -1, r3 = -1;
        const int code = b.Toolkit().ClassifyEdgeSides(TopoDS::Edge(half), b.solid, &r1, &r2, &r3);
        if ((r1 > 0 && r1 == r3) || (r2 > 0 && r2 == r3)) {
          a->edge = half;
          a->sideCode = static_cast<unsigned char>(code < 0 ? 0 : code > 254 ? 254 : code);
          ++cuts;
          break;
        }
      }
      if (!ca.Read(a->edge)) break;
    }
  }
  return cuts;
}

// ---- Recovery

int ExtendPathsWithEdges(std::vector<std::unique_ptr<EdgePath>>& lost, std::vector<PathEdge*>& candidates) {
  // Adds candidates to the open lost paths wherever they touch a free end, over several passes,
  // since an added edge can bring a path within reach of one skipped before. Returns the number of
  // edges added.
  std::vector<int> codes;
  ClassifyPaths(lost, &codes, nullptr, nullptr, nullptr);
  int added = 0, limit = -1;
  for (int pass = 0;; ++pass) {
    int addedInPass = 0;
    for (size_t i = 0; i < lost.size(); ++i) {
      if (!lost[i] || codes[i] != 0) continue;
      EdgePath& path = *lost[i];
      if (limit < 0) {
        int sides = 0;
        for (const PathEdge* c : candidates) sides += c->sideCode == 255 ? 1 : c->sideCode;
        // Bounds the passes by the uses the candidates offer. Side codes 1, 2 and 255 count as 1 +
        // 2 + 1 = 4, so the limit is 5.
        limit = std::max(static_cast<int>(candidates.size()), sides) + 1;
      }
      for (size_t k = 0; k < candidates.size() && codes[i] == 0;) {
        PathEdge* c = candidates[k];
        gp_Pnt s, e;
        bool inPath = false;
        for (int j = 1; j <= path.Length() && !inPath; ++j) inPath = path.Value(j).IsSame(c->edge);
        // The free ends are computed afresh for each candidate because every added edge moves one
        // of them.
        if (c->sideCode == 0 || inPath || !PathEnds(path, s, e)) {
          ++k;
          continue;
        }
        const bool atStart = Touches(c->edge, s), atEnd = Touches(c->edge, e);
        const int result = atStart && atEnd ? 3 : atEnd ? 2 : atStart ? 1 : 0;
        if (result == 0) {
          ++k;
          continue;
        }
        if (result == 1) path.Prepend(c->edge);
        else path.Append(c->edge);
        ++added, ++addedInPass;
        // An edge with side code 1 or 255 serves once and is erased, so k already points to the
        // next one. Edges with other codes stay available to other paths, while the inPath test
        // stops a second use in the same path.
        if (c->sideCode == 1 || c->sideCode == 255) candidates.erase(candidates.begin() + k);
        else ++k;
        if (result == 3 && IsClosedEdgeSequence(path) == 1) codes[i] = 1;
      }
    }
    if (addedInPass == 0 || pass + 1 >= std::max(limit, 1)) break;
  }
  return added;
}

int JoinOpenPaths(std::vector<std::unique_ptr<EdgePath>>& lost) {
  std::vector<int> codes;
  int open = 0;
  ClassifyPaths(lost, &codes, nullptr, &open, nullptr);
  int joins = 0;
  for (int pass = 0; pass <= open; ++pass) {
    int joined = 0;
    for (size_t a = 0; a < lost.size(); ++a) {
      for (size_t bi = 0; bi < lost.size() && lost[a] && codes[a] == 0; ++bi) {
        if (bi == a || !lost[bi] || codes[bi] != 0) continue;
        EdgePath& A = *lost[a];
        EdgePath& B = *lost[bi];
        gp_Pnt sa, ea, sb, eb;
        if (!PathEnds(A, sa, ea) || !PathEnds(B, sb, eb)) continue;
        // Tells which ends meet: start to start, start to end, end to start, end to end. B is
        // added from its meeting end outwards, so for start to start its edges b1 b2 b3 are
        // prepended in turn and give b3 b2 b1 before A.
        int which = sa.Distance(sb) <= kMeet ? 1 : sa.Distance(eb) <= kMeet ? 2 : ea.Distance(sb) <= kMeet ? 3
                    : ea.Distance(eb) <= kMeet ? 4 : 0;
        if (which == 0) continue;
        const int n = B.Length();
        for (int k = 1; k <= n; ++k) {
          switch (which) {
            case 1: A.Prepend(B.Value(k)); break;
            case 2: A.Prepend(B.Value(n + 1 - k)); break;
            case 3: A.Append(B.Value(k)); break;
            default: A.Append(B.Value(n + 1 - k)); break;
          }
        }
        // The emptied slot stays until Compact, so indices and codes remain valid during the
        // loops; the code -100 keeps it from being tried again.
        lost[bi].reset();
        codes[bi] = -100;
        ++joins, ++joined;
        if (IsClosedEdgeSequence(A) == 1) codes[a] = 1;
      }
    }
    if (joined == 0) break;
  }
  Compact(lost, codes);
  return joins;
}

// Finds two edges of the path that cross once and keeps the loop between them. In a path of six
// where edges 2 and 5 cross, the result is the rest of 2, then 3 and 4, then the rest of 5; edges
// 1 and 6 fall away. Without such a pair, out stays empty.
int CutPathLoop(const EdgePath& path, EdgePath& out) {
  out.Clear();
  if (path.Length() < 2) return 0;
  COCCGeom3D tk;
  const int n = path.Length();
  for (int i = 1; i <= n; ++i) {
    // Starting from the far end finds the widest loop for edge i first. Neighbours are left out
    // because they meet at their joint anyway.
    for (int j = n; j > i + 1; --j) {
      double ti, tj;
      int count = 0;
      if (!OneCrossing(tk, path.Value(i), path.Value(j), ti, tj, &count) || count != 1) continue;
      const TopoDS_Shape ei = TrimTowards(path.Value(i), ti, path.Value(i < n ? i + 1 : i - 1));
      const TopoDS_Shape ej = TrimTowards(path.Value(j), tj, path.Value(j > 1 ? j - 1 : 2));
      if (ei.IsNull() || ej.IsNull()) continue;
      out.Append(ei);
      for (int k = i + 1; k < j; ++k) out.Append(path.Value(k));
      out.Append(ej);
      return 1;
    }
  }
  return 0;
}

int CloseSelfCrossingPaths(std::vector<std::unique_ptr<EdgePath>>& lost) {
  int cut = 0;
  for (auto& p : lost) {
    if (!p || IsClosedEdgeSequence(*p) != 0) continue;
    EdgePath loop;
    if (CutPathLoop(*p, loop)) {
      *p = loop;
      ++cut;
    }
  }
  return cut;
}

// Replaces the stretch of closed path b between its crossings with a's first and last edges by
// path a itself. Both end edges must cross b, otherwise 0 is returned. The result is not tested
// for closure here; MergeOpenIntoClosedPaths does that before using it.
int CheckPathIntersections(const EdgePath& a, const EdgePath& b, EdgePath& out) {
  out.Clear();
  if (a.IsEmpty() || b.IsEmpty()) return 0;
  COCCGeom3D tk;
  const int n = a.Length(), m = b.Length();
  Curve c1, cn;
  if (!c1.Read(a.First()) || !cn.Read(a.Last())) return 0;
  struct Hit {
    int k = 0;
    double tb = 0, ta = 0;
    TopoDS_Shape towardsPrev, towardsNext;
  } hits[2];
  for (int h = 0; h < 2; ++h) {
    const TopoDS_Shape& end = h == 0 ? a.First() : a.Last();
    for (int k = 1; k <= m && !hits[h].k; ++k) {
      double ta, tb;
      int count = 0;
      if (!OneCrossing(tk, end, b.Value(k), ta, tb, &count)) continue;
      // On a path of one edge both crossings lie on it: the second is the other one.
      if (h == 1 && n == 1 && hits[0].k == k && std::fabs(ta - hits[0].ta) < 1e-7) {
        Curve ce, cb;
        std::vector<double> va, vb;
        ce.Read(end), cb.Read(b.Value(k));
        tk.IntersectCurves(ce.c, cb.c, ce.f, ce.l, cb.f, cb.l, va, vb);
        if (va.size() < 2) continue;
        ta = va[1], tb = vb[1];
      } else if (h == 1 && n == 1 && hits[0].k != 0 && k < hits[0].k) {
        continue;
      }
      if (h == 1 && n == 1 && hits[0].k == k && std::fabs(ta - hits[0].ta) < 1e-7) continue;
      hits[h].k = k, hits[h].ta = ta, hits[h].tb = tb;
      // Neighbours wrap around because b is closed: the one before edge 1 is edge m, and the one
      // after m is edge 1.
      hits[h].towardsPrev = TrimTowards(b.Value(k), tb, b.Value(k > 1 ? k - 1 : m));
      hits[h].towardsNext = TrimTowards(b.Value(k), tb, b.Value(k < m ? k + 1 : 1));
    }
  }
  if (!hits[0].k || !hits[1].k) {
    char text[128];
    std::snprintf(text, sizeof text, "[[[ WARNING INTERSECT ( 1=%d - N=%d ) ]]]", hits[0].k ? 1 : 0, hits[1].k ? 1 : 0);
    Trace(text);
    return 0;
  }
  int orientation = hits[0].k < hits[1].k ? 1 : hits[1].k < hits[0].k ? -1 : 0;
  // Both crossings lie on the same edge of b, so their order comes from lengths: the crossing with
  // the shorter piece towards the previous edge comes first. The pieces towards the next edge
  // decide a tie, and 7 decimals are tried when 4 show no difference.
  if (orientation == 0) {
    const double l1 = tk.GetLength(hits[0].towardsPrev), l2 = tk.GetLength(hits[0].towardsNext);
    const double l3 = tk.GetLength(hits[1].towardsPrev), l4 = tk.GetLength(hits[1].towardsNext);
    for (int decimals : {4, 7}) {
      const double r1 = Round(l1, decimals), r2 = Round(l2, decimals), r3 = Round(l3, decimals),
                   r4 = Round(l4, decimals);
      if (r1 != r3) orientation = r1 < r3 ? 1 : -1;
      else if (r2 != r4) orientation = r2 < r4 ? -1 : 1;
      if (orientation) break;
      if (decimals == 4) Trace("[[[ DOUBLE CHECK V1 ]]]");
    }
    if (orientation == 0) {
      char text[128];
      std::snprintf(text, sizeof text, "[[[ IMPOSSIBLE VERSUS ERROR ( %.3lf ) ]]]", l1);
      Trace(text);
      return 0;
    }
  }
  // The open path's ends cut back to the crossings.
  TopoDS_Shape a1, an;
  // A single edge is cut at both ends at once, so only a1 is filled and an stays null.
  if (n == 1) {
    a1 = MakePart(c1, hits[0].ta, hits[1].ta);
  } else {
    a1 = TrimTowards(a.First(), hits[0].ta, a.Value(2));
    an = TrimTowards(a.Last(), hits[1].ta, a.Value(n - 1));
  }
  if (a1.IsNull() || (n > 1 && an.IsNull())) return 0;
  EdgePath middle;
  // With crossings on edges 2 and 5 of a six-edge b and a of three edges, the result is b1, part
  // of b2, a forwards, part of b5, b6. If a's last edge crosses b first, a is inserted in reverse.
  if (orientation > 0) {
    middle.Append(hits[0].towardsPrev);
    middle.Append(a1);
    for (int k = 2; k < n; ++k) middle.Append(a.Value(k));
    if (!an.IsNull()) middle.Append(an);
    middle.Append(hits[1].towardsNext);
  } else {
    middle.Append(hits[1].towardsPrev);
    if (!an.IsNull()) middle.Append(an);
    for (int k = n - 1; k >= 2; --k) middle.Append(a.Value(k));
    middle.Append(a1);
    middle.Append(hits[0].towardsNext);
  }
  const int from = std::min(hits[0].k, hits[1].k), to = std::max(hits[0].k, hits[1].k);
  for (int k = 1; k < from; ++k) out.Append(b.Value(k));
  for (int k = 1; k <= middle.Length(); ++k)
    if (!middle.Value(k).IsNull()) out.Append(middle.Value(k));
  for (int k = to + 1; k <= m; ++k) out.Append(b.Value(k));
  Trace("[[[ OK INTERSECT OK ]]]");
  return 1;
}

// Tries each open path on the closed ones, first those among the lost paths, then the closed list.
// A target is overwritten only if the combined path closes. Further passes follow while merges
// succeed, since a changed loop may now be crossed by a path that failed before.
int MergeOpenIntoClosedPaths(std::vector<std::unique_ptr<EdgePath>>& lost,
                             std::vector<std::unique_ptr<EdgePath>>& closed) {
  std::vector<int> codes;
  int open = 0;
  ClassifyPaths(lost, &codes, nullptr, &open, nullptr);
  int merges = 0;
  for (int pass = 0; pass <= open; ++pass) {
    int merged = 0;
    for (size_t a = 0; a < lost.size(); ++a) {
      if (!lost[a] || codes[a] != 0) continue;
      auto tryWith = [&](std::unique_ptr<EdgePath>& target) {
        EdgePath out;
        if (!target || !CheckPathIntersections(*lost[a], *target, out) || out.IsEmpty() ||
            IsClosedEdgeSequence(out) != 1)
          return false;
        *target = out;
        return true;
      };
      bool done = false;
      for (size_t c = 0; c < lost.size() && !done; ++c)
        if (c != a && codes[c] == 1 && tryWith(lost[c])) codes[a] = -200, done = true;
      for (size_t c = 0; c < closed.size() && !done; ++c)
        if (tryWith(closed[c])) codes[a] = -300, done = true;
      if (done) {
        lost[a].reset();
        ++merges, ++merged;
      }
    }
    if (merged == 0) break;
  }
  Compact(lost, codes);
  return merges;
}

// The order matters: extending and joining first makes the open paths as long as possible, then
// loops are cut, and only what is still open is merged into closed paths.
void RecoverPaths(std::vector<std::unique_ptr<EdgePath>>& closed, std::vector<std::unique_ptr<EdgePath>>& lost,
                  CProfileSectionBuilder& b, std::vector<PathEdge*>& orphans, std::vector<PathEdge*>& openEdges) {
  ExtendPathsWithEdges(lost, orphans);
  ExtendPathsWithEdges(lost, openEdges);
  JoinOpenPaths(lost);
  CloseSelfCrossingPaths(lost);
  MergeOpenIntoClosedPaths(lost, closed);
  std::vector<int> codes;
  ClassifyPaths(lost, &codes, nullptr, nullptr, nullptr);
  bool stillOpen = false;
  std::vector<std::unique_ptr<EdgePath>> left;
  // Closed paths move over to the closed list and the others stay lost. Only code 0 counts as
  // failure, so null or empty entries do not prevent the status -10.
  for (size_t i = 0; i < lost.size(); ++i) {
    if (codes[i] == 1) closed.push_back(std::move(lost[i]));
    else {
      stillOpen = stillOpen || codes[i] == 0;
      if (lost[i]) left.push_back(std::move(lost[i]));
    }
  }
  lost.swap(left);
  if (!stillOpen) {
    b.pathStatus = -10;
    Trace("[---> RecoveredPath status = -10 ---> [ SUCCESS! ]");
  } else {
    b.pathStatus = 0;
    Trace("[---> RecoveredPath status =  0 ---> [ FAIL! ]");
  }
}

}  // namespace sections
