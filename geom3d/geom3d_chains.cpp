// Wires from inexact edge chains, edge and face chains, faces sharing edges.
#include "geom3d/geom3d_internal.h"
#include "geom3d/occ_geom3d.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeCircle.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

using namespace geom3d;
using geom3d::detail::Guard;

namespace {

// Orders loose edges or faces into chains by contact and turns edge chains into wires even where
// neighbouring ends do not quite meet. Splitting runs one chaining pass per chain, feeding the
// leftovers of a pass into the next, and tries to build a wire for each closed edge chain. Wire
// building adds edges one at a time and, where one does not connect, replaces it or its
// predecessor and refills a fresh builder. The shared-edge test for faces relies on the edge
// splitting in turn, to tell whether two joined faces form a ring.
bool HasCurve(const TopoDS_Edge& e) {
  double f, l;
  return !e.IsNull() && !BRep_Tool::Curve(e, f, l).IsNull();
}

// Gives the curve's start, middle and end in parameter order, ignoring the edge's orientation
// flag. The middle is taken at the mean parameter, which need not be halfway along the length.
// Without a 3D curve it returns false and leaves the points untouched.
bool CurveEnds(const TopoDS_Edge& e, gp_Pnt& s, gp_Pnt& m, gp_Pnt& t) {
  double f, l;
  Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
  if (c.IsNull()) return false;
  s = c->Value(f);
  m = c->Value((f + l) / 2);
  t = c->Value(l);
  return true;
}

// Index of the smallest value (the first of equal ones).
template <size_t N>
int MinIndex(const std::array<double, N>& d) {
  int k = 0;
  for (size_t i = 1; i < N; ++i)
    if (d[i] < d[k]) k = static_cast<int>(i);
  return k;
}

// Builds a wire edge by edge; keeps the edges as the builder holds them, in order.
struct WireBuild {
  std::unique_ptr<BRepBuilderAPI_MakeWire> mw = std::make_unique<BRepBuilderAPI_MakeWire>();
  std::vector<TopoDS_Edge> edges;
  void Restart() {
    mw = std::make_unique<BRepBuilderAPI_MakeWire>();
    edges.clear();
  }
  // Returns false when the builder cannot connect the edge; the edge is then not recorded, so the
  // list still describes the wire as it was before the attempt.
  bool Add(const TopoDS_Edge& e) {
    mw->Add(e);
    if (!mw->IsDone()) return false;
    // MakeWire may swap the added edge for a copy that uses a vertex already in the wire, so this
    // can differ from e.
    edges.push_back(mw->Edge());
    return true;
  }
};

bool IsClosedShape(const TopoDS_Shape& s) {
  if (s.IsNull()) return false;
  if (s.Closed()) return true;
  // An edge whose two ends are one vertex is closed whatever its flag says.
  return s.ShapeType() == TopAbs_EDGE && BRep_Tool::IsClosed(s);
}

}  // namespace

// ---- Wire from an edge chain

TopoDS_Shape COCCGeom3D::MakeWireFromEdgeChain(const TopTools_ListOfShape& edges) const {
  return Guard(TopoDS_Shape(), [&]() -> TopoDS_Shape {
    // Two stages: join the edges in the given order, then close the result if it is still open. A
    // null shape comes back when a gap cannot be bridged or the outcome has gaps above 0.0001.
    WireBuild wb;
    for (const TopoDS_Shape& s : edges) {
      if (s.IsNull() || s.ShapeType() != TopAbs_EDGE) continue;
      TopoDS_Edge E = TopoDS::Edge(s);
      // Zero-length edges and edges without a 3D curve are dropped silently, since they have no
      // ends that could be joined or bridged.
      if (RealEqual(7, GetLength(E), 0) || !HasCurve(E)) continue;
      TopoDS_Edge exact;
      int approx = 0;
      int code = SimplifyEdgeCurve(E, &exact, &approx);
      // The simplified curve replaces the edge before it enters the wire, so later bridging works
      // on the same geometry that was added.
      if (approx && (code == 1 || code == 2) && HasCurve(exact)) E = exact;
      if (wb.Add(E)) continue;

      // The edge does not connect: rebuild it or the last edge so that their ends meet.
      if (wb.edges.empty()) return TopoDS_Shape();
      // Copied because Restart clears the list that the rebuild has to replay.
      std::vector<TopoDS_Edge> listed = wb.edges;
      TopoDS_Edge newSecond, newFirst;
      int r = BridgeEdgeGap(listed.back(), E, newSecond, newFirst, nullptr, nullptr, nullptr);
      if (r != 1 && r != 2) return TopoDS_Shape();
      wb.Restart();
      // Code 1 replaces the incoming edge, so all accepted edges stay; code 2 replaces the last
      // accepted one, which is left out here. With four accepted edges, four are replayed for code
      // 1 and three for code 2.
      const size_t keep = r == 1 ? listed.size() : listed.size() - 1;
      for (size_t i = 0; i < keep; ++i)
        if (!wb.Add(listed[i])) return TopoDS_Shape();
      if (r == 1) {
        if (!wb.Add(newSecond)) return TopoDS_Shape();
      } else if (!wb.Add(newFirst) || !wb.Add(E)) {
        return TopoDS_Shape();
      }
    }
    if (wb.edges.empty() || !wb.mw->IsDone()) return TopoDS_Shape();
    TopoDS_Wire wire = wb.mw->Wire();
    if (wire.Closed()) return wire;

    // Close the chain between its last and first edge.
    std::vector<TopoDS_Edge> listed = wb.edges;
    // A single open edge has no second edge to close against.
    if (listed.size() < 2) return TopoDS_Shape();
    TopoDS_Edge newSecond, newFirst;
    // The first edge is passed as A and the last as B, the reverse of the travel order, so code 1
    // now means a new last edge and code 2 a new first edge.
    int r = BridgeEdgeGap(listed.front(), listed.back(), newSecond, newFirst, nullptr, nullptr,
                          nullptr);
    if (r != 1 && r != 2) return TopoDS_Shape();
    WireBuild closing;
    bool ok = closing.Add(r == 1 ? listed.front() : newFirst);
    // Only the inner edges are replayed; the first was added above and the last follows below, one
    // of the two in its rebuilt form.
    for (size_t i = 1; ok && i + 1 < listed.size(); ++i) ok = closing.Add(listed[i]);
    if (!ok) return TopoDS_Shape();
    // If this last step fails, wire still holds the open wire from the first stage and the gap
    // check below decides on it.
    if (closing.Add(r == 1 ? newSecond : listed.back()) && closing.mw->IsDone())
      wire = closing.mw->Wire();
    // Accepts 1 (flagged closed) and 2 (all gaps, the closing one included, within tolerance).
    if (GetWireMaxGap(wire, nullptr, nullptr, 0.0001) < 1) return TopoDS_Shape();
    return wire;
  });
}

// Finds the closest pair of ends of A and B and builds a replacement for either edge that reaches
// the other. Returns 1 if B should be replaced by newSecond, 2 if A should be replaced by
// newFirst, 0 if neither could be built, -1 for a null edge and -2 for a missing curve. Both
// replacements may be filled, but they are alternatives: using both would swap the gap instead of
// closing it.
int COCCGeom3D::BridgeEdgeGap(const TopoDS_Edge& A, const TopoDS_Edge& B, TopoDS_Edge& newSecond,
                              TopoDS_Edge& newFirst, double* gap, double* residualGap,
                              int* kind) const {
  // Outputs get their failure values before any check, so early returns leave them defined.
  newSecond.Nullify();
  newFirst.Nullify();
  if (gap) *gap = -1;
  if (residualGap) *residualGap = -1;
  if (kind) *kind = 0;
  if (A.IsNull() || B.IsNull()) return -1;
  if (!HasCurve(A) || !HasCurve(B)) return -2;
  return Guard(0, [&]() -> int {
    gp_Pnt A0, Am, A1, B0, Bm, B1;
    CurveEnds(A, A0, Am, A1);
    CurveEnds(B, B0, Bm, B1);
    // The order of the distances fixes the row order of kMoves: B start to A start, B start to A
    // end, B end to A start, B end to A end.
    const std::array<double, 4> d{B0.Distance(A0), B0.Distance(A1), B1.Distance(A0), B1.Distance(A1)};
    const int idx = MinIndex(d);
    if (gap) *gap = d[idx];
    // Each replacement keeps its own far end and moves its near end onto the other edge.
    static const int kMoves[4][4] = {
        // P, Q (new B); R, S (new A): 0 A0, 1 A1, 2 B0, 3 B1
        {0, 3, 2, 1}, {1, 3, 0, 2}, {2, 0, 3, 1}, {2, 1, 0, 3}};
    // Example: A runs from x=0 to 10 and B from 10.01 to 20. The nearest pair is B0 and A1, index
    // 1, so the new B runs from 10 to 20 and the new A from 0 to 10.01.
    const gp_Pnt ends[4] = {A0, A1, B0, B1};
    const gp_Pnt P = ends[kMoves[idx][0]], Q = ends[kMoves[idx][1]];
    const gp_Pnt R = ends[kMoves[idx][2]], S = ends[kMoves[idx][3]];

    double fa, la, fb, lb;
    Handle(Geom_Curve) ca = BRep_Tool::Curve(A, fa, la), cb = BRep_Tool::Curve(B, fb, lb);
    Handle(Geom_Curve) fitA, fitB;
    int fullA = 0, fullB = 0;
    const int kindA = ClassifyCurve(ca, fa, la, &fitA, nullptr, nullptr, nullptr, &fullA);
    const int kindB = ClassifyCurve(cb, fb, lb, &fitB, nullptr, nullptr, nullptr, &fullB);

    // Rebuilds an edge from its fitted curve type and returns a score: 3 for a straight segment, 2
    // for an arc or circle, 0 on failure. The old mid-curve point is passed along so that a new
    // arc bulges to the same side.
    auto rebuild = [&](int k, const Handle(Geom_Curve)& fit, int full, const gp_Pnt& from,
                       const gp_Pnt& mid, const gp_Pnt& to, TopoDS_Edge& out) -> int {
      return Guard(0, [&] {
        if (k == 1) {
          BRepBuilderAPI_MakeEdge me(from, to);
          if (me.IsDone()) out = me.Edge();
          return out.IsNull() ? 0 : 3;
        }
        Handle(Geom_Curve) c;
        Handle(Geom_Curve) basis = fit;
        while (auto t = Handle(Geom_TrimmedCurve)::DownCast(basis)) basis = t->BasisCurve();
        auto circ = Handle(Geom_Circle)::DownCast(basis);
        // A full circle has no free ends to move, so it is rebuilt whole and the requested end
        // points are ignored.
        if (full && !circ.IsNull()) {
          GC_MakeCircle mc(circ->Circ());
          if (mc.IsDone()) c = mc.Value();
        } else {
          c = MakeArcOrSegment(from, mid, to);
        }
        if (c.IsNull()) return 0;
        BRepBuilderAPI_MakeEdge me(c);
        if (me.IsDone()) out = me.Edge();
        return out.IsNull() ? 0 : 2;
      });
    };
    // The same curve between the projections of the new ends.
    auto retrim = [&](const Handle(Geom_Curve)& c, double f, double l, const gp_Pnt& from,
                      const gp_Pnt& to, TopoDS_Edge& out) -> int {
      return Guard(0, [&] {
        double t1, t2, d1, d2;
        gp_Pnt q1, q2;
        // Both new ends must already lie on the curve within the comparison's precision; otherwise
        // trimming would leave the gap in place, and the score is 0.
        if (!ProjectPointOnCurve(t1, c, from, q1, &d1, 3, f, l) ||
            !ProjectPointOnCurve(t2, c, to, q2, &d2, 3, f, l) || !RealEqual(7, d1, 0) ||
            !RealEqual(7, d2, 0))
          return 0;
        BRepBuilderAPI_MakeEdge me(c, q1, q2);
        if (me.IsDone()) out = me.Edge();
        return out.IsNull() ? 0 : 1;
      });
    };
    const bool adjA = kindA == 1 || kindA == 2, adjB = kindB == 1 || kindB == 2;
    int scoreB = 0, scoreA = 0;
    if (adjB) scoreB = rebuild(kindB, fitB, fullB, P, Bm, Q, newSecond);
    if (adjA) scoreA = rebuild(kindA, fitA, fullA, R, Am, S, newFirst);
    // Retrimming is tried only when neither curve is of kind 1 or 2. If just one is, only that
    // edge can be replaced and the other keeps score 0.
    if (!adjA && !adjB) {
      scoreB = retrim(cb, fb, lb, P, Q, newSecond);
      scoreA = retrim(ca, fa, la, R, S, newFirst);
    }
    if (scoreB == 0) newSecond.Nullify();
    if (scoreA == 0) newFirst.Nullify();
    if (scoreA == 0 && scoreB == 0) return 0;
    // The higher score wins, so a straight segment is altered in preference to an arc. Equal
    // scores favour replacing B.
    const int result = scoreB >= scoreA ? 1 : 2;
    if (kind) *kind = result == 1 ? kindB : kindA;
    if (residualGap) {
      gp_Pnt n0, nm, n1;
      CurveEnds(result == 1 ? newSecond : newFirst, n0, nm, n1);
      // Measured against the original edge that stays in use, since only one replacement is meant
      // to be taken.
      const gp_Pnt u0 = result == 1 ? A0 : B0, u1 = result == 1 ? A1 : B1;
      const std::array<double, 4> rd{n0.Distance(u0), n0.Distance(u1), n1.Distance(u0), n1.Distance(u1)};
      *residualGap = rd[MinIndex(rd)];
    }
    return result;
  });
}

// Measures the largest gap along the wire, including the one between its last and first edge.
// Returns 1 if flagged closed, 2 if open but within tolerance, 0 if a gap exceeds it, -1 without
// edges and -2 for a null wire. For result 1 nothing is measured, so maxGap stays at 1e9 and
// gapIndex at 0.
int COCCGeom3D::GetWireMaxGap(const TopoDS_Shape& wire, double* maxGap, int* gapIndex,
                              double tolerance) const {
  if (maxGap) *maxGap = 1e9;
  if (gapIndex) *gapIndex = 0;
  if (wire.IsNull()) return -2;
  if (wire.Closed()) return 1;
  return Guard(-1, [&] {
    TopTools_SequenceOfShape edges;
    const int n = GetShapeEdges(wire, &edges, nullptr, true);
    if (n == 0) return -1;
    // One extra slot keeps the indices in step with the 1-based edge sequence.
    std::vector<gp_Pnt> S(n + 1), E(n + 1);
    for (int i = 1; i <= n; ++i) {
      gp_Pnt m;
      CurveEnds(TopoDS::Edge(edges(i)), S[i], m, E[i]);
    }
    double largest = -1;
    int index = 0;
    if (n == 1) {
      largest = S[1].Distance(E[1]);
      index = 1;
    } else {
      gp_Pnt firstFree, chainFree;
      for (int i = 2; i <= n; ++i) {
        // All four end pairings are tried because neighbouring curves may run in opposite
        // directions.
        std::array<double, 4> d{S[i].Distance(S[i - 1]), E[i].Distance(S[i - 1]),
                                S[i].Distance(E[i - 1]), E[i].Distance(E[i - 1])};
        const int k = MinIndex(d);
        // Gap i-1 lies between edges i-1 and i. With equal gaps the later one is reported.
        if (d[k] >= largest) {
          largest = d[k];
          index = i - 1;
        }
        // The free end of the first edge is the one its neighbour did not use: pairings 2 and 3
        // join the end of edge 1, which leaves its start open.
        if (i == 2) firstFree = (k == 2 || k == 3) ? S[1] : E[1];
        // Overwritten on each pass, so after the loop it holds the open end of the last edge.
        chainFree = (k == 1 || k == 3) ? S[i] : E[i];
      }
      // The closing gap takes index n. For three edges with gaps 0.2 and 0.5 and a closing gap of
      // 0.1, the result is 0.5 at index 2.
      const double closing = firstFree.Distance(chainFree);
      if (closing >= largest) {
        largest = closing;
        index = n;
      }
    }
    if (maxGap) *maxGap = largest;
    if (gapIndex) *gapIndex = index;
    return largest > tolerance ? 0 : 2;
  });
}

// ---- Edge and face chains

void COCCGeom3D::ListToSequence(const TopTools_ListOfShape& list, TopTools_SequenceOfShape* seq) {
  if (!seq) return;
  seq->Clear();
  for (const TopoDS_Shape& s : list) seq->Append(s);
}

namespace {

// The chaining common to edges and faces: `touch(chainEnd, candidate)` links two shapes.
template <class Touch>
int ChainShapes(TopTools_SequenceOfShape& S, TopTools_ListOfShape& C, bool& reordered, Touch touch) {
  // Needs at least one shape in S. The first one seeds the chain, which grows at its tail until
  // nothing touches and then at its head. Shapes taken are nulled in S, so the entries still set
  // afterwards are the leftovers. Returns the chain length.
  const int n = S.Length();
  C.Clear();
  C.Append(S(1));
  S(1).Nullify();
  // lower and upper bound the entries that may still be unused. The counter is a backstop: there
  // are at most n-1 picks plus one empty pass per loop, while it permits n+3 passes.
  int lower = 2, upper = n, lastPicked = 1, counter = -2;
  reordered = false;
  while (C.Extent() < n && counter++ <= n) {
    bool picked = false;
    int prevKept = 1;
    for (int i = lower; i <= upper; ++i) {
      if (S(i).IsNull()) continue;
      // The first touching entry in input order wins, so at a fork the input order decides which
      // branch is followed.
      if (!touch(C.Last(), S(i))) {
        prevKept = i;
        continue;
      }
      C.Append(S(i));
      S(i).Nullify();
      // A step other than to a neighbouring index means the input was not in chain order. If shape
      // 1 touches only 3 and 3 touches 2, the jump from 1 to 3 sets the flag.
      if (std::abs(i - lastPicked) != 1) reordered = true;
      lastPicked = i;
      if (i == lower) lower = i + 1;
      // The entries between the last one kept and the one just taken are already used, so the
      // window can shrink past them.
      if (i == upper) upper = prevKept;
      picked = true;
      break;
    }
    if (!picked) break;
  }
  while (C.Extent() < n && counter++ <= n) {
    bool picked = false;
    int prevKept = n;
    // Scans backwards, so the latest touching entry is put in front first.
    for (int i = upper; i >= lower; --i) {
      if (S(i).IsNull()) continue;
      if (!touch(C.First(), S(i))) {
        prevKept = i;
        continue;
      }
      C.Prepend(S(i));
      S(i).Nullify();
      // Anything put before the seed leaves the input order.
      reordered = true;
      if (i == lower) lower = prevKept;
      if (i == upper) upper = i - 1;
      picked = true;
      break;
    }
    if (!picked) break;
  }
  return C.Extent();
}

void RestOf(const TopTools_SequenceOfShape& S, TopTools_ListOfShape* rest) {
  if (!rest) return;
  rest->Clear();
  for (const TopoDS_Shape& s : S)
    if (!s.IsNull()) rest->Append(s);
}

}  // namespace

// Returns 0 if the input already forms one chain in order or has fewer than two edges, n if all
// edges chain after reordering, and -m if only m of them chain. The input list stays intact
// because the work is done on a copy.
int COCCGeom3D::ChainEdges(const TopTools_ListOfShape& edges, TopTools_ListOfShape* chain,
                           int* closed, TopTools_ListOfShape* rest) const {
  TopTools_SequenceOfShape S;
  ListToSequence(edges, &S);
  const int n = S.Length();
  if (chain) *chain = edges;
  if (rest) rest->Clear();
  if (closed) *closed = 0;
  if (n < 2) {
    if (closed && n == 1) *closed = IsClosedShape(S(1)) ? 1 : 0;
    return 0;
  }
  return Guard(0, [&] {
    auto touch = [&](const TopoDS_Shape& a, const TopoDS_Shape& b) {
      if (a.ShapeType() != TopAbs_EDGE || b.ShapeType() != TopAbs_EDGE) return false;
      return CountTouchingEnds(TopoDS::Edge(a), TopoDS::Edge(b), 0.001) >= 1;
    };
    TopTools_ListOfShape C;
    bool reordered = false;
    const int m = ChainShapes(S, C, reordered, touch);
    if (chain) *chain = C;
    if (closed) {
      // Two edges must touch at both ends to close; touching at one end only makes an open corner.
      // For longer chains one contact between first and last is enough.
      int t = CountTouchingEnds(TopoDS::Edge(C.First()), TopoDS::Edge(C.Last()), 0.001);
      *closed = ((m == 2 && t == 2) || (m != 2 && t == 1)) ? 1 : 0;
    }
    if (m < n) {
      RestOf(S, rest);
      return -m;
    }
    return reordered ? n : 0;
  });
}

// Same return codes as ChainEdges, but the caller's sequence is consumed: faces put into the chain
// are nulled in it. Pass a copy if the originals are still needed.
int COCCGeom3D::ChainFaces(TopTools_SequenceOfShape& faces, TopTools_SequenceOfShape* chain,
                           int* closed, TopTools_SequenceOfShape* rest, int* ring) const {
  const int n = faces.Length();
  if (chain) *chain = faces;
  if (rest) rest->Clear();
  if (closed) *closed = 0;
  if (n < 2) {
    if (closed && n == 1) *closed = IsClosedShape(faces(1)) ? 1 : 0;
    if (n == 1) faces(1).Nullify();
    return 0;
  }
  return Guard(0, [&] {
    auto touch = [&](const TopoDS_Shape& a, const TopoDS_Shape& b) {
      return FacesShareEdge(a, b, nullptr) == 1;
    };
    TopTools_ListOfShape C;
    bool reordered = false;
    const int m = ChainShapes(faces, C, reordered, touch);
    if (chain) {
      chain->Clear();
      for (const TopoDS_Shape& s : C) chain->Append(s);
    }
    if (closed) {
      // Two faces that share an edge are not yet closed; they must also form a ring. The ring
      // output is written only in this case, and only when closed is requested.
      if (m == 2) {
        int r = 0;
        *closed = (FacesShareEdge(C.First(), C.Last(), &r) == 1 && r == 1) ? 1 : 0;
        if (ring) *ring = r;
      } else {
        *closed = FacesShareEdge(C.First(), C.Last(), nullptr) == 1 ? 1 : 0;
      }
    }
    if (m < n) {
      if (rest)
        for (const TopoDS_Shape& s : faces)
          if (!s.IsNull()) rest->Append(s);
      return -m;
    }
    return reordered ? n : 0;
  });
}

// Returns the number of chains. Flags and chains are parallel, but wires receives only closed
// chains whose wire could be built, so its indices need not match theirs.
int COCCGeom3D::SplitEdgesIntoChains(const TopTools_ListOfShape& edges, std::vector<int>* closedFlags,
                                     TopTools_SequenceOfShape* wires, TopTools_ListOfShape* rest,
                                     std::vector<TopTools_ListOfShape>* chains) const {
  if (chains) chains->clear();
  if (closedFlags) closedFlags->clear();
  if (wires) wires->Clear();
  if (rest) rest->Clear();
  const int n = edges.Extent();
  if (n < 1) return 0;
  TopTools_ListOfShape remaining = edges;
  int consumed = 0, count = 0;
  // One iteration per chain until every edge is in one, the last edge included.
  for (int i = 0; i < n; ++i) {
    TopTools_ListOfShape chain, rest2;
    int closed = 0;
    const int r = ChainEdges(remaining, &chain, &closed, &rest2);
    if (chains) chains->push_back(chain);
    if (closedFlags) closedFlags->push_back(closed);
    if (rest) *rest = rest2;
    // Zero means the whole remaining list was one chain, hence its length is counted. With five
    // edges forming a triangle and a pair, the first pass gives -3 and the second 0 with two
    // edges: 3 + 2 = 5.
    consumed += r != 0 ? std::abs(r) : chain.Extent();
    if (wires && closed) {
      TopoDS_Shape w = MakeWireFromEdgeChain(chain);
      if (!w.IsNull()) wires->Append(w);
    }
    ++count;
    // Only a negative result leaves edges over for another pass.
    if (r >= 0 || consumed >= n || rest2.IsEmpty()) break;
    remaining = rest2;
  }
  return count;
}

int COCCGeom3D::SplitFacesIntoChains(const TopTools_SequenceOfShape& faces,
                                     std::vector<int>* closedFlags,
                                     std::vector<TopTools_SequenceOfShape>* chains,
                                     TopTools_SequenceOfShape* rest) const {
  if (chains) chains->clear();
  if (closedFlags) closedFlags->clear();
  if (rest) rest->Clear();
  const int n = faces.Length();
  if (n < 1) return 0;
  // ChainFaces nulls what it takes, so it works on this copy and the caller's sequence stays
  // whole.
  TopTools_SequenceOfShape remaining = faces;
  int consumed = 0, count = 0;
  for (int i = 0; i < n; ++i) {
    TopTools_SequenceOfShape chain, rest2;
    int closed = 0;
    const int r = ChainFaces(remaining, &chain, &closed, &rest2);
    if (chains) chains->push_back(chain);
    if (closedFlags) closedFlags->push_back(closed);
    if (rest) *rest = rest2;
    consumed += r != 0 ? std::abs(r) : chain.Length();
    ++count;
    if (r >= 0 || consumed >= n || rest2.IsEmpty()) break;
    remaining = rest2;
  }
  return count;
}

// Returns 1 if the faces have a common edge, either the same topological edge or one with a
// matching curve. With ring given, it also reports whether the unshared edges form exactly two
// closed wires.
int COCCGeom3D::FacesShareEdge(const TopoDS_Shape& face1, const TopoDS_Shape& face2, int* ring) const {
  if (face1.IsNull() || face2.IsNull()) return 0;
  if (ring) *ring = 0;
  return Guard(0, [&] {
    std::vector<TopoDS_Shape> own;  // the edges of face1, kept for identity after nulling
    TopTools_SequenceOfShape E1;
    std::vector<EdgeCurveInfo> infos;
    for (TopExp_Explorer ex(face1, TopAbs_EDGE); ex.More(); ex.Next()) {
      own.push_back(ex.Current());
      E1.Append(ex.Current());
      infos.push_back(GetEdgeCurveInfo(TopoDS::Edge(ex.Current())));
    }
    bool shared = false;
    TopTools_ListOfShape K2;
    for (TopExp_Explorer ex(face2, TopAbs_EDGE); ex.More(); ex.Next()) {
      const TopoDS_Edge& F = TopoDS::Edge(ex.Current());
      bool matched = false;
      for (size_t k = 0; k < own.size() && !matched; ++k) {
        // Identity is tested over all edges before any geometry, so a merely similar curve cannot
        // take the place of the edge truly shared. IsSame ignores orientation, which matters
        // because neighbouring faces usually use an edge in opposite directions.
        if (!own[k].IsSame(F)) continue;
        E1(static_cast<int>(k) + 1).Nullify();
        infos[k] = EdgeCurveInfo();
        matched = true;
      }
      for (size_t k = 0; k < own.size() && !matched; ++k) {
        const TopoDS_Shape& e = E1(static_cast<int>(k) + 1);
        if (CompareEdgeCurves(&infos[k], e.IsNull() ? TopoDS_Edge() : TopoDS::Edge(e), F) < 0)
          continue;
        E1(static_cast<int>(k) + 1).Nullify();
        infos[k] = EdgeCurveInfo();
        matched = true;
      }
      if (matched)
        shared = true;
      else
        K2.Append(F);
    }
    if (ring && shared) {
      TopTools_ListOfShape L;
      for (const TopoDS_Shape& e : E1)
        if (!e.IsNull()) L.Append(e);
      // Example: two half cylinders share their two straight edges. The four half circles left
      // over chain into two closed circles, so ring becomes 1.
      L.Append(K2);
      TopTools_SequenceOfShape wires;
      const int chains = SplitEdgesIntoChains(L, nullptr, &wires, nullptr, nullptr);
      *ring = (chains == 2 && wires.Length() == 2) ? 1 : 0;
    }
    return shared ? 1 : 0;
  });
}
