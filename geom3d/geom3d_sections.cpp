// Face adjacency and edge ordering, trimming of section edge chains, and the analysis of a
// recognised feature by sections of its faces.
#include "geom3d/geom3d_internal.h"
#include "geom3d/geom3d_plane_section.h"
#include "geom3d/occ_geom3d.h"

#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <ElSLib.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_Line.hxx>
#include <Precision.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeCircle.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomProjLib.hxx>
#include <Geom_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <IntTools.hxx>
#include <ShapeAnalysis.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

using namespace geom3d;
using geom3d::detail::Guard;
using geom3d::detail::Translated;
using geom3d::detail::kUndefined;
using geom3d::detail::RangedCopy;
using geom3d::detail::SectionEdges;

// ---- Face adjacency, chain ends, edge ordering

int COCCGeom3D::HaveCommonEdge(const TopoDS_Shape& s1, const TopoDS_Shape& s2) {
  // Collects the edges of s1 in a map, so each shape is walked once. The map ignores orientation,
  // which matters because neighbouring faces normally use their shared edge in opposite
  // directions.
  if (s1.IsNull() || s2.IsNull()) return 0;
  TopTools_MapOfShape edges;  // identity of the edges, not a bounded hash
  for (TopExp_Explorer ex(s1, TopAbs_EDGE); ex.More(); ex.Next()) edges.Add(ex.Current());
  for (TopExp_Explorer ex(s2, TopAbs_EDGE); ex.More(); ex.Next())
    if (edges.Contains(ex.Current())) return 1;
  return 0;
}

TopTools_ListOfShape COCCGeom3D::GetAdjacentFaces(const TopoDS_Face& face,
                                                  const TopTools_ListOfShape& faces) {
  TopTools_ListOfShape out;
  if (face.IsNull()) return out;
  for (TopTools_ListIteratorOfListOfShape it(faces); it.More(); it.Next()) {
    const TopoDS_Shape& f = it.Value();
    // The face itself is left out, since it would share its edges with itself and be reported as
    // its own neighbour.
    if (f.IsNull() || f.ShapeType() != TopAbs_FACE || f.IsSame(face)) continue;
    if (HaveCommonEdge(face, f)) out.Append(f);
  }
  return out;
}

// Returns 1 to append the face, -1 to put it in front, 0 for no link. In contrast to
// GetChainLinkByEdge, a face that is already the last one gives 0 instead of 1000.
int COCCGeom3D::GetFaceSequenceLink(const TopTools_SequenceOfShape& chain, const TopoDS_Face& face) {
  if (chain.IsEmpty()) return 1;
  if (face.IsNull()) return 0;
  TopoDS_Edge e;
  const TopoDS_Shape& last = chain.Last();
  if (face.IsSame(last)) return 0;
  if (GetCommonEdge(face, last, e)) return 1;
  const TopoDS_Shape& first = chain.First();
  if (!face.IsSame(first) && GetCommonEdge(face, first, e)) return -1;
  return 0;
}

int COCCGeom3D::GetEdgeChainLink(const TopTools_SequenceOfShape& chain,
                                 const TopTools_SequenceOfShape& faces, const TopoDS_Edge& edge) const {
  if (edge.IsNull()) return 0;
  TopoDS_Vertex v;
  bool touched = false;
  // The edge must first touch one of the faces. This is tested before the empty-chain case, so a
  // new chain cannot start with an unrelated edge.
  for (int i = 1; i <= faces.Length() && !touched; ++i)
    touched = FindEdgeWithCommonVertex(faces(i), edge, v) == 1;
  if (!touched) return 0;
  if (chain.IsEmpty()) return 1;
  const TopoDS_Edge& last = TopoDS::Edge(chain.Last());
  if (edge.IsSame(last)) return 0;
  if (GetCommonVertex(edge, last, v) == 1) return 1;
  const TopoDS_Edge& first = TopoDS::Edge(chain.First());
  if (edge.IsSame(first)) return 0;
  if (GetCommonVertex(edge, first, v) == 1) return -1;
  return 0;
}

// Sorts edges into one connected run, starting from the first edge and growing at the tail, then
// at the head. Returns n when the order changed, 0 when it is kept and -1 when the edges do not
// form one chain. In the last two cases out and order keep the input order.
int COCCGeom3D::OrderConnectedEdges(const TopTools_ListOfShape& edges, TopTools_ListOfShape* out,
                                    std::vector<int>* order) const {
  std::vector<TopoDS_Edge> L;
  for (TopTools_ListIteratorOfListOfShape it(edges); it.More(); it.Next())
    L.push_back(TopoDS::Edge(it.Value()));
  const int n = static_cast<int>(L.size());
  if (out) {
    out->Clear();
    for (const TopoDS_Edge& e : L) out->Append(e);
  }
  // The identity order is appended without clearing, so callers must pass an empty vector.
  if (order)
    for (int i = 0; i < n; ++i) order->push_back(i);
  if (n < 3) return 0;
  std::vector<TopoDS_Edge> chain{L[0]};
  std::vector<int> fwd{0}, bwd;
  auto listed = [](const std::vector<int>& v, int i) { return std::find(v.begin(), v.end(), i) != v.end(); };
  auto grow = [&](bool forward) {
    TopoDS_Edge previous;
    for (int pass = 0; pass <= n && static_cast<int>(chain.size()) < n; ++pass) {
      const TopoDS_Edge current = forward ? chain.back() : chain.front();
      if (!previous.IsNull() && current.IsSame(previous)) break;
      previous = current;
      bool added = false;
      for (int i = 0; i < n && !added; ++i) {
        if (L[i].IsSame(current) || listed(fwd, i) || (!forward && listed(bwd, i))) continue;
        // Negative codes for edges without a curve do not link. The same edge, which would give
        // 1000, has already been skipped by the IsSame test.
        if (CountTouchingEnds(current, L[i], 0.001) >= 1) {
          if (forward) {
            chain.push_back(L[i]);
            fwd.push_back(i);
          } else {
            chain.insert(chain.begin(), L[i]);
            bwd.push_back(i);
          }
          added = true;
        }
      }
      if (!added) break;
    }
  };
  grow(true);
  grow(false);
  if (static_cast<int>(chain.size()) != n) return -1;
  // bwd was filled outwards from the start edge, so it is reversed. For the physical run 3-2-0-1,
  // fwd is {0,1} and bwd is {2,3}, which gives {3,2,0,1}, the same sequence as chain.
  std::vector<int> newOrder(bwd.rbegin(), bwd.rend());
  newOrder.insert(newOrder.end(), fwd.begin(), fwd.end());
  bool changed = !bwd.empty();
  // Without backward growth the order is unchanged exactly when the forward indices simply count
  // up.
  for (size_t i = 1; i < fwd.size() && !changed; ++i) changed = fwd[i] != fwd[i - 1] + 1;
  if (!changed) return 0;
  if (out) {
    out->Clear();
    for (const TopoDS_Edge& e : chain) out->Append(e);
  }
  if (order) *order = newOrder;
  return n;
}

// ---- Trimming of section edge chains

int COCCGeom3D::TrimRangeTowardPoint(const gp_Pnt& r, double& first, double& last,
                                     const Handle(Geom_Curve)& c, double x) const {
  // Cuts the range at x and keeps the part that holds the projection of r. Returns 1 when first
  // moved, 2 when last moved and 0 when neither part fits; negative codes mean that nothing could
  // be decided and the range is unchanged.
  if (IsUndefinedPoint(r)) return -3;
  if (RealEqual(4, first, last)) return -2;
  if (c.IsNull()) return -1;
  return Guard(-1, [&] {
    GeomAPI_ProjectPointOnCurve proj(r, c, std::min(first, last), std::max(first, last));
    if (proj.NbPoints() == 0) return -1;
    const double s = proj.LowerDistanceParameter();
    auto within = [](double a, double v, double b) { return RealLessOrEqual(4, a, v) && RealLessOrEqual(4, v, b); };
    if (RealLessOrEqual(4, first, last)) {
      // For the range 0 to 10 and x=6, a projection at 2 keeps 0 to 6 and one at 8 keeps 6 to 10.
      if (within(first, s, x)) { last = x; return 2; }
      if (within(x, s, last)) { first = x; return 1; }
    } else {
      // The same choice for a range that runs downwards: from 10 to 0 with x=6 and a projection at
      // 2, first becomes 6 and the range stays descending.
      if (within(last, s, x)) { first = x; return 1; }
      if (within(x, s, first)) { last = x; return 2; }
    }
    return 0;
  });
}

int COCCGeom3D::TrimRangeEndNearCurve(double& last, const Handle(Geom_Curve)& c1,
                                      const Handle(Geom_Curve)& c2, double& first, double a,
                                      double b, double c, double d, double x) const {
  // Used when no trim point tells which part to keep. Of the two ends a and b of c1, the one
  // nearer to c2 is replaced by x and the farther one stays. Returns 1 or 2 for the moved end, 0
  // for equal distances and -1 for no result.
  if (c1.IsNull() || c2.IsNull()) return -1;
  return Guard(-1, [&] {
    auto dist = [&](double t) {
      GeomAPI_ProjectPointOnCurve proj(c1->Value(t), c2, std::min(c, d), std::max(c, d));
      // An end without a projection on c2 counts as very far, so the other end is the one that
      // gets trimmed.
      return proj.NbPoints() > 0 ? proj.LowerDistance() : 1e9;
    };
    const double da = dist(a), db = dist(b);
    if (da >= 1e9 && db >= 1e9) return -1;
    if (RealEqual(4, da, db)) return 0;
    if (db > da) {
      first = x;
      return 1;
    }
    // For example a=0, b=10 and x=9 with distances 7 and 1: the upper end is nearer, so the range
    // becomes 0 to 9.
    last = x;
    return 2;
  });
}

int COCCGeom3D::TrimSectionEdgeChain(const TColgp_SequenceOfPnt& normalPoints,
                                     const TColgp_SequenceOfPnt& trimPoints, bool& closed,
                                     const TopTools_ListOfShape& edges,
                                     const TopTools_SequenceOfShape& faces,
                                     TopTools_SequenceOfShape& outEdges,
                                     TColgp_SequenceOfPnt& basePoints,
                                     TColgp_SequenceOfDir& normals) const {
  // The edges must arrive in chain order. The outputs are cleared and then filled with one entry
  // per input edge, in the same order; the first pass finds the junctions and the second cuts the
  // ranges.
  closed = false;
  outEdges.Clear();
  basePoints.Clear();
  normals.Clear();
  std::vector<TopoDS_Edge> E;
  for (TopTools_ListIteratorOfListOfShape it(edges); it.More(); it.Next()) E.push_back(TopoDS::Edge(it.Value()));
  const int n = static_cast<int>(E.size());
  if (n == 0) return 0;
  std::vector<Handle(Geom_Curve)> C(n);
  std::vector<double> F(n, 0), L(n, 0);
  for (int i = 0; i < n; ++i) C[i] = BRep_Tool::Curve(E[i], F[i], L[i]);
  // endParam[i] is the junction of edge i with the next edge, measured on edge i. startParam[i] is
  // that same junction measured on the next edge, so the start of edge i is found at index i-1.
  std::vector<double> endParam(n, kUndefined), startParam(n, kUndefined);
  bool innerMeeting = false;
  auto isSentinel = [](double v) { return v == kUndefined; };

  for (int i = 0; i < n; ++i) {
    // The index wraps, so the last edge is paired with the first to test whether the chain closes.
    const int j = (i + 1) % n;
    gp_Dir nd(0, 0, 1);
    gp_Pnt bp(0, 0, 0);
    // E is zero-based while the sequences count from 1, hence faces(i + 1). Missing or non-face
    // entries give a null face.
    const TopoDS_Face face = i < faces.Length() && !faces(i + 1).IsNull() && faces(i + 1).ShapeType() == TopAbs_FACE
                                 ? TopoDS::Face(faces(i + 1)) : TopoDS_Face();
    const gp_Pnt np = i < normalPoints.Length() ? normalPoints(i + 1) : UndefinedPoint();
    if (!GetFaceNormalByParameters(nd, np, face, bp)) GetFaceNormal(face, 0.5, 0.5, nd, bp);
    SnapVectorComponents(bp, 0);
    SnapDirComponents(nd, 0);
    basePoints.Append(bp);
    normals.Append(nd);
    // A single edge has no neighbour to be cut by, so only its closed state is determined. Its
    // base point and normal have already been appended.
    if (n == 1) {
      closed = E[0].Closed() || BRep_Tool::IsClosed(E[0]);  // the flag is not set by every builder
      break;
    }
    if (C[i].IsNull() || C[j].IsNull()) continue;
    if (i == n - 1) {
      double t1 = 0, t2 = 0;
      int count = 0;
      GetCurveSegmentsContact(t2, count, C[i], C[0], t1, F[i], L[i], F[0], L[0]);
      // Two edges share one junction even in an open chain, so a closed pair needs two contacts.
      // With three or more edges, one contact between last and first is enough.
      closed = count >= (n == 2 ? 2 : 1);
      // A contact away from the ends means that the edges overrun each other, so even a closed
      // pair needs trimming.
      if (!RealEqual(4, t1, F[i]) && !RealEqual(4, t1, L[i])) innerMeeting = true;
      if (!RealEqual(4, t2, F[0]) && !RealEqual(4, t2, L[0])) innerMeeting = true;
      // An open chain has no junction after its last edge, so both parameters stay undefined
      // there.
      if (!closed) break;
    }
    bool found = false;
    try {
      // The nearest points of the two curves are tried first and accepted only when they
      // practically meet. Otherwise, or if the extrema calls raise, GetCurveSegmentsContact
      // decides.
      GeomAPI_ExtremaCurveCurve ext(C[i], C[j], F[i], L[i], F[j], L[j]);
      if (ext.NbExtrema() > 0 && RealEqual(3, ext.LowerDistance(), 0)) {
        gp_Pnt p1, p2;
        ext.NearestPoints(p1, p2);
        if (p1.Distance(p2) <= 0.001) {
          ext.LowerDistanceParameters(endParam[i], startParam[i]);
          found = true;
        }
      }
    } catch (const Standard_Failure&) {
      found = false;
    }
    if (!found) {
      double t1 = 0, t2 = 0;
      int count = 0;
      if (GetCurveSegmentsContact(t2, count, C[i], C[j], t1, F[i], L[i], F[j], L[j])) {
        endParam[i] = t1;
        startParam[i] = t2;
      } else {
        endParam[i] = startParam[i] = kUndefined;
      }
    }
    if (endParam[i] == 0) endParam[i] = 0;  // no negative zero
    if (startParam[i] == 0) startParam[i] = 0;
  }

  for (int i = 0; i < n; ++i) {
    double f = F[i], l = L[i];
    double nf = f, nl = l;
    if (n > 1 && f != l && !C[i].IsNull()) {
      const bool middle = i > 0 && i < n - 1;
      // In a closed pair both junctions lie between the same two curves, so the search could find
      // the same one twice and collapse the range. When the edges meet at their ends, the full
      // ranges are already right.
      if (closed && n == 2 && !innerMeeting) {
        nf = f;
        nl = l;
      } else if (middle || closed) {
        // An edge with neighbours on both sides runs from its junction with the previous edge to
        // its junction with the next one. The modulo lets edge 0 of a closed chain use the
        // junction stored for the last edge.
        nf = startParam[(i + n - 1) % n];
        nl = endParam[i];
      } else if (i == 0) {
        // The first edge of an open chain has one junction, so a choice is needed as to which side
        // of it survives. The trim point decides if there is one, otherwise the distance of the
        // ends to the next curve.
        const double x = endParam[0];
        // A junction that already lies at an end of the edge leaves nothing to cut.
        if (!isSentinel(x) && x != f && x != l) {
          const gp_Pnt r = trimPoints.Length() >= 1 ? trimPoints(1) : UndefinedPoint();
          if (IsUndefinedPoint(r))
            TrimRangeEndNearCurve(nl, C[0], C[1], nf, f, l, F[1], L[1], x);
          else
            TrimRangeTowardPoint(r, nf, nl, C[0], x);
        }
      } else {
        // The junction was stored while edge n-2 was handled. The last edge is cut only if the
        // list has a trim point entry for it, even if that entry is undefined.
        const double x = startParam[n - 2];
        if (!isSentinel(x) && x != f && x != l && trimPoints.Length() >= n) {
          const gp_Pnt r = trimPoints(n);
          if (IsUndefinedPoint(r))
            TrimRangeEndNearCurve(nl, C[i], C[i - 1], nf, f, l, F[i - 1], L[i - 1], x);
          else
            TrimRangeTowardPoint(r, nf, nl, C[i], x);
        }
      }
      // One missing junction restores both bounds, so an undefined value never reaches the edge
      // range.
      if (isSentinel(nf) || isSentinel(nl)) {
        nf = f;
        nl = l;
      }
      // Keeps the direction of the original range: for an edge from 0 to 10, junctions found as 8
      // and 3 become 3 and 8.
      if (f <= l ? nl <= nf : nf <= nl) std::swap(nf, nl);
    }
    TopoDS_Edge e = E[i];
    if (n > 1) {
      SnapValue(f, 0);
      SnapValue(l, 0);
      SnapValue(nf, 0);
      SnapValue(nl, 0);
      // The caller's edge keeps its range: the chain gets a trimmed copy.
      if ((!RealEqual(4, f, nf) || !RealEqual(4, l, nl)) && !RealEqual(4, nf, nl)) {
        // If no copy can be made, the untrimmed edge is used, so the output still has one edge per
        // input.
        TopoDS_Edge c = RangedCopy(E[i], nf, nl);
        if (!c.IsNull()) e = c;
      }
    }
    outEdges.Append(e);
  }
  return n;
}

// ---- Recognition-face analysis by sections

namespace {

// Snaps a parameter to the first of 0, pi/2, pi, 3pi/2, 2pi that it equals.
double SnapQuarterTurn(double t) {
  for (int k = 0; k <= 4; ++k)
    if (RealEqual(4, t, k * kPi / 2)) return k * kPi / 2;
  return t;
}

// The range of a closed trace within one turn.
void NormaliseClosedRange(double& f, double& l) {
  // Keeps the order of f and l and brings them close to one turn. A range from 0 to 5 pi first
  // shrinks to 4 pi to 5 pi and is then shifted down to 0 to pi.
  const double turn = 2 * kPi;
  if (RealEqual(9, std::fabs(l - f), turn)) {
    f = 0;
    l = turn;
    return;
  }
  while (RealGreater(9, std::fabs(l - f), turn)) {
    // Raising the lower end by whole turns shortens the range without moving the other end on the
    // circle.
    if (l > f) f += turn;
    else l += turn;
  }
  // References let the shifts below act on the lower and upper end, whichever of f and l they are.
  double& lo = l > f ? f : l;
  double& hi = l > f ? l : f;
  // The shortening above leaves equal ends when the range was a whole number of turns, which means
  // a full circle.
  if (RealEqual(9, f, l)) {
    f = 0;
    l = turn;
    return;
  }
  while (RealGreater(9, hi, turn)) {
    hi -= turn;
    lo -= turn;
  }
  // A lower end down to -2 pi is accepted, so -pi/2 to pi/2 stays as it is.
  while (RealLess(9, lo, -turn)) {
    hi += turn;
    lo += turn;
  }
}

TopoDS_Shape UnboundedPlaneFace(const gp_Pln& pln) {
  // A very large finite square stands in for the infinite plane, so that it can be sectioned like
  // a face.
  BRepBuilderAPI_MakeFace mf(pln, -5000000, 5000000, -5000000, 5000000);
  return mf.IsDone() ? TopoDS_Shape(mf.Face()) : TopoDS_Shape();
}

TopoDS_Shape SurfaceFace(const Handle(Geom_Surface)& s, double u1, double u2, double v1, double v2) {
  BRepBuilderAPI_MakeFace mf(s, u1, u2, v1, v2, 1e-7);
  return mf.IsDone() ? TopoDS_Shape(mf.Face()) : TopoDS_Shape();
}

}  // namespace

// ---- Sections of a shape by a surface

namespace {

// The plane and the parameter box of a forward face bounded by exactly the four iso-lines of its
// box, face and edges at the least tolerance: false for any other face.
bool RectangularPlaneFace(const TopoDS_Shape& shape, gp_Pln& pln, double box[4]) {
  if (shape.IsNull() || shape.ShapeType() != TopAbs_FACE || shape.Orientation() != TopAbs_FORWARD) return false;
  const TopoDS_Face& face = TopoDS::Face(shape);
  if (BRep_Tool::Tolerance(face) > Precision::Confusion()) return false;
  TopLoc_Location loc;
  Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face, loc));
  if (plane.IsNull()) return false;
  // The surface is fetched without its location, so the transformation must be applied here to get
  // the plane in model space.
  pln = loc.IsIdentity() ? plane->Pln() : plane->Pln().Transformed(loc.Transformation());
  // A second wire would be a hole, which a plain box cannot describe.
  int wires = 0;
  for (TopExp_Explorer ex(face, TopAbs_WIRE); ex.More(); ex.Next()) ++wires;
  if (wires != 1) return false;
  BRepTools::UVBounds(face, box[0], box[1], box[2], box[3]);
  bool sideSeen[4] = {false, false, false, false};  // u = u1, u = u2, v = v1, v = v2
  int edges = 0;
  for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
    const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
    if (++edges > 4 || BRep_Tool::Tolerance(e) > Precision::Confusion()) return false;
    double a, b;
    // The parameter-space curves must be straight lines; only then do the box bounds describe the
    // real outline.
    Handle(Geom2d_Line) pc = Handle(Geom2d_Line)::DownCast(BRep_Tool::CurveOnSurface(e, face, a, b));
    if (pc.IsNull()) return false;
    const gp_Dir2d d = pc->Direction();
    const gp_Pnt2d o = pc->Location();
    // An edge along v lies on a u bound, one along u on a v bound.
    const int first = std::fabs(d.X()) < 1e-12 ? 0 : std::fabs(d.Y()) < 1e-12 ? 2 : -1;
    if (first < 0) return false;
    const double at = first == 0 ? o.X() : o.Y();
    int side = -1;
    // The tolerance grows with the size of the bound: 1e-9 up to 1, and 2e-6 for a bound at 2000.
    for (int k = first; k < first + 2; ++k)
      if (std::fabs(at - box[k]) <= 1e-9 * std::max(1.0, std::fabs(box[k]))) side = k;
    // A line off the bounds, or a second edge on the same bound, rejects the face. Four accepted
    // edges therefore cover the four sides once each.
    if (side < 0 || sideSeen[side]) return false;
    sideSeen[side] = true;
  }
  return edges == 4;
}

}  // namespace

namespace geom3d::detail {

std::vector<TopoDS_Edge> GeneralSectionEdges(const TopoDS_Shape& shape, const Handle(Geom_Surface)& s) {
  std::vector<TopoDS_Edge> out;
  if (shape.IsNull() || s.IsNull()) return out;
  // The False argument postpones the computation, so that the approximation option is set before
  // Build runs.
  BRepAlgoAPI_Section sec(shape, s, Standard_False);
  sec.Approximation(Standard_True);
  sec.Build();
  if (!sec.IsDone()) return out;
  for (TopExp_Explorer ex(sec.Shape(), TopAbs_EDGE); ex.More(); ex.Next()) out.push_back(TopoDS::Edge(ex.Current()));
  return out;
}

// Quick exact section of a rectangular plane face by a plane. False means either that the case
// does not fit or that the line misses the face; SectionEdges then runs the general algorithm for
// both.
bool PlaneSectionEdge(const TopoDS_Shape& shape, const Handle(Geom_Surface)& s, TopoDS_Edge& edge) {
  Handle(Geom_Plane) cutter = Handle(Geom_Plane)::DownCast(s);
  gp_Pln wall;
  double box[4];
  if (cutter.IsNull() || !RectangularPlaneFace(shape, wall, box)) return false;
  const gp_Pln cut = cutter->Pln();
  // The line as the kernel's plane-plane intersection places it: along N1 ^ N2 (the normals of
  // the planes' equations), through the middle of the two locations moved onto it.
  double a1, b1, c1, d1, a2, b2, c2, d2;
  wall.Coefficients(a1, b1, c1, d1);
  cut.Coefficients(a2, b2, c2, d2);
  const gp_Vec n1(a1, b1, c1), n2(a2, b2, c2), along = n1.Crossed(n2);
  // Nearly parallel planes are left to the general section, which refines such lines.
  if (along.Magnitude() < 0.01) return false;
  const gp_Pnt& l1 = wall.Location();
  const gp_Pnt& l2 = cut.Location();
  const double cosine = n1.Dot(n2);
  // The squared sine of the angle between the unit normals. It is the divisor that turns a
  // location's distance from the other plane into a step within its own plane.
  const double sin2 = 1 - cosine * cosine;
  const double t1 = (a2 * l1.X() + b2 * l1.Y() + c2 * l1.Z() + d2) / sin2;
  const double t2 = -(a1 * l2.X() + b1 * l2.Y() + c1 * l2.Z() + d1) / sin2;
  // For the wall z=0 located at the origin and the cut x=3 located at (3,0,5), t1=-3 and t2=-5,
  // and both locations move to (3,0,0). Averaging the two points treats the planes alike.
  const gp_XYZ p1 = l1.XYZ() + t1 * n1.Crossed(along).XYZ(), p2 = l2.XYZ() + t2 * n2.Crossed(along).XYZ();
  const gp_Pnt origin((p1 + p2) * 0.5);
  const gp_Dir dir(along);
  // The line's span over the face's parameter box.
  double u0, v0;
  ElSLib::Parameters(wall, origin, u0, v0);
  // The change of u and v per unit of length along the line, since the direction and the plane's
  // axes are unit vectors.
  const double slope[2] = {gp_Vec(dir).Dot(gp_Vec(wall.XAxis().Direction())), gp_Vec(dir).Dot(gp_Vec(wall.YAxis().Direction()))};
  const double start[2] = {u0, v0};
  double lo = -Precision::Infinite(), hi = Precision::Infinite();
  for (int k = 0; k < 2; ++k) {
    const double b0 = box[2 * k], b1 = box[2 * k + 1];
    // The line runs parallel to this pair of bounds, so it is either inside them throughout or
    // misses the face.
    if (std::fabs(slope[k]) < 1e-12) {
      if (start[k] < b0 || start[k] > b1) return false;
      continue;
    }
    // The parameters at which the line crosses the two bounds. With start 2, slope 1 and bounds 0
    // to 10 they are -2 and 8. Intersecting the u and v spans leaves the part within the
    // rectangle.
    const double ta = (b0 - start[k]) / slope[k], tb = (b1 - start[k]) / slope[k];
    lo = std::max(lo, std::min(ta, tb));
    hi = std::min(hi, std::max(ta, tb));
  }
  // Written as a negation so that a NaN also fails. A line that only touches a corner has no
  // usable length and ends here too.
  if (!(hi - lo > Precision::Confusion())) return false;
  BRepBuilderAPI_MakeEdge me(new Geom_Line(origin, dir), lo, hi);
  if (!me.IsDone()) return false;
  edge = me.Edge();
  // The general section gives such an edge and its ends 1.5 times the faces' least tolerance.
  const double tol = 1.5 * Precision::Confusion();
  BRep_Builder b;
  b.UpdateEdge(edge, tol);
  for (TopExp_Explorer ex(edge, TopAbs_VERTEX); ex.More(); ex.Next()) b.UpdateVertex(TopoDS::Vertex(ex.Current()), tol);
  return true;
}

std::vector<TopoDS_Edge> SectionEdges(const TopoDS_Shape& shape, const Handle(Geom_Surface)& s) {
  TopoDS_Edge edge;
  // Guard turns an exception in the quick path into false, so the general section still gets its
  // chance.
  if (Guard(false, [&] { return PlaneSectionEdge(shape, s, edge); })) return {edge};
  return GeneralSectionEdges(shape, s);
}

}  // namespace geom3d::detail

// Sweeps the longer of two opposite boundary isos without limit along the axis, giving a wall that
// a section plane can hit even beyond the face. Returns a null shape when an iso or its edge
// cannot be built.
TopoDS_Shape COCCGeom3D::BuildIsoPrism(const TopoDS_Face& face, const Handle(Geom_Surface)& s,
                                       const FaceAxisInfo& info, const gp_Dir& axis) const {
  double umin, umax, vmin, vmax;
  ShapeAnalysis::GetFaceUVBounds(face, umin, umax, vmin, vmax);
  Handle(ShapeAnalysis_Surface) sas = new ShapeAnalysis_Surface(s);
  // U isos are taken only if swappedUV is set and the surface is not periodic in U; otherwise the
  // V isos are used.
  const bool useU = info.swappedUV && !s->IsUPeriodic();
  Handle(Geom_Curve) iso[2] = {useU ? sas->UIso(umin) : sas->VIso(vmin), useU ? sas->UIso(umax) : sas->VIso(vmax)};
  TopoDS_Edge e[2];
  double len[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    if (iso[k].IsNull()) return TopoDS_Shape();
    BRepBuilderAPI_MakeEdge me(iso[k]);
    if (!me.IsDone()) return TopoDS_Shape();
    e[k] = me.Edge();
    len[k] = IntTools::Length(e[k]);
    // Rejects isos of practically unbounded length. The negated comparison catches a NaN as well.
    if (!(len[k] <= 1e9)) return TopoDS_Shape();
  }
  const TopoDS_Edge& longer = len[1] > len[0] ? e[1] : e[0];
  BRepPrimAPI_MakePrism prism(longer, axis, Standard_True, Standard_False, Standard_True);
  return prism.Shape();
}

// Fills recogFace from its feature faces. A cone group is described directly by circles (result
// 2). Otherwise the faces are traced on the section plane of end 0, the traces are ordered and
// trimmed, and the profile is copied to end 1 (result 1). 0 means no faces; cone results of 0 or
// less are passed through, and a failure gives -1.
int COCCGeom3D::AnalyzeRecogFaceBySections(const TopTools_IndexedDataMapOfShapeListOfShape& edgeFaceMap,
                                           const TColgp_SequenceOfPnt& faceRefPoints,
                                           double startDepth, gp_Pnt firstPoint, gp_Pnt secondPoint) {
  // featureFaces, featureShapes and axisDir are read after this call, so the reset has to leave
  // them in place.
  ResetRecogFaceGeometry();
  RecogFaceData& r = recogFace;
  SnapValue(startDepth, 0);
  SnapVectorComponents(firstPoint, 0);
  SnapVectorComponents(secondPoint, 0);
  SnapDirComponents(r.axisDir, 0);
  FaceSurfaceData cone;
  const int coneResult = GetCommonConeData(r.featureFaces, edgeFaceMap, cone);
  if (coneResult <= 0) return coneResult;
  return Guard(-1, [&]() -> int {
    if (coneResult == 2) {
      r.isCone = true;
      r.swapEnds = false;
      r.endFound = true;
      r.startDepth = 0;
      // A cone has no separate start and end profile, so both ends get the same point, direction,
      // circles and planes.
      r.endPoint[0] = r.endPoint[1] = secondPoint;
      r.endDir[0] = r.endDir[1] = r.axisDir;
      const gp_Pnt C = cone.largeEndPoint;
      const gp_Ax2 ax(C, r.axisDir);
      TopoDS_Edge big = BRepBuilderAPI_MakeEdge(gp_Circ(ax, std::max(0.0, cone.largeRadius))).Edge();
      // A pointed cone has no small circle, so a radius of 0.1 is used to keep the edge from
      // collapsing to a point.
      TopoDS_Edge small = BRepBuilderAPI_MakeEdge(
          gp_Circ(ax, RealGreater(4, cone.smallRadius, 0) ? cone.smallRadius : 0.1)).Edge();
      Handle(Geom_Plane) p1 = new Geom_Plane(C, r.axisDir), p2 = new Geom_Plane(C, r.axisDir);
      for (int e = 0; e < 2; ++e) {
        r.endEdges[e].Append(big);
        r.endEdges[e].Append(small);
        r.endRefPoint[e] = r.endMarkPoint[e] = C;
        r.endPlane1[e] = p1;
        r.endPlane2[e] = p2;
        // The half size leaves a margin around the large circle: radius 10 gives 12.
        r.endHalfSize[e] = 1.2 * cone.largeRadius;
      }
      return 2;
    }
    r.endPoint[0] = firstPoint;
    r.endPoint[1] = secondPoint;
    // The two end directions are opposite: end 0 against the axis, end 1 along it.
    r.endDir[0] = r.axisDir.Reversed();
    r.endDir[1] = r.axisDir;
    r.startDepth = startDepth;
    r.swapEnds = false;
    if (r.featureFaces.IsEmpty()) return 0;
    Handle(Geom_Plane) A[2];
    Handle(Geom_Surface) SA[2], SB[2];
    for (int e = 0; e < 2; ++e) {
      const gp_Pnt Se = PointAlongVector(r.endPoint[e], startDepth, gp_Vec(r.endDir[e]));
      // A and SA describe the same plane, moved from the end point by startDepth. SB passes
      // through the end point itself and is the fallback for faces that SA does not cut.
      A[e] = new Geom_Plane(Se, r.endDir[e]);
      SA[e] = new Geom_Plane(Se, r.endDir[e]);
      SB[e] = new Geom_Plane(r.endPoint[e], r.endDir[e]);
    }
    TopTools_ListOfShape work;
    // Only end 0 is sectioned. End 1 receives translated copies further down, so both profiles
    // have the same form.
    SectionFacePhase(faceRefPoints, A[0], SA[0], SB[0], work);

    // Order the traces and keep the per-edge data with them.
    TopTools_ListOfShape ordered;
    std::vector<int> perm;
    // With a result of 0 or -1 the traces stay in the order in which the faces produced them.
    if (OrderConnectedEdges(work, &ordered, &perm) > 0) {
      work = ordered;
      std::vector<int> idx = r.endIndices[0];
      TColgp_SequenceOfPnt p1 = r.endPoints1[0], p2 = r.endPoints2[0];
      TopTools_SequenceOfShape faces = r.sectionShapes;
      r.endIndices[0].clear();
      r.endPoints1[0].Clear();
      r.endPoints2[0].Clear();
      r.sectionShapes.Clear();
      // The lists run parallel to work, so they must be permuted with it. With perm {3,2,0,1} the
      // new first entry is the old fourth, read as p1(4) because sequences count from 1.
      for (int k : perm) {
        r.endIndices[0].push_back(idx[k]);
        r.endPoints1[0].Append(p1(k + 1));
        r.endPoints2[0].Append(p2(k + 1));
        r.sectionShapes.Append(faces(k + 1));
      }
    }
    bool closed = false;
    // endPoints1 holds the face points for the normals and endPoints2 their projections, which
    // decide the side kept when an open chain's end edges are cut.
    TrimSectionEdgeChain(r.endPoints1[0], r.endPoints2[0], closed, work, r.sectionShapes,
                         r.endEdges[0], r.sectionPoints, r.sectionDirs);
    r.endFound = closed;

    r.endEdges[1].Clear();
    r.endIndices[1].clear();
    const gp_Pln a1 = A[1]->Pln();
    for (int i = 1; i <= r.endEdges[0].Length(); ++i) {
      const TopoDS_Edge& e = TopoDS::Edge(r.endEdges[0](i));
      double f, l;
      Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
      if (c.IsNull()) continue;
      const gp_Pnt S = c->Value(f);
      // Both section planes are perpendicular to the axis, so moving an edge's start to its
      // projection on the second plane shifts the edge straight along the axis. Trimming has to be
      // finished before this copy.
      r.endEdges[1].Append(Translated(e, S, ProjectPointOnPlane(a1, S)));
      if (i <= static_cast<int>(r.endIndices[0].size())) r.endIndices[1].push_back(r.endIndices[0][i - 1]);
    }
    for (int e = 0; e < 2; ++e) {
      gp_Pnt lo(0, 0, 0), hi(0, 0, 0), M(0, 0, 0);
      const double area = GetEdgeLoopBoxAndArea(lo, hi, r.endEdges[e], M);
      const gp_Pnt Se = PointAlongVector(r.endPoint[e], startDepth, gp_Vec(r.endDir[e]));
      // The same loop point M is projected to the plane through the end point and to the offset
      // plane, giving the origins of the two end planes.
      r.endRefPoint[e] = ProjectPointOnPlane(gp_Pln(r.endPoint[e], r.endDir[e]), M);
      r.endMarkPoint[e] = ProjectPointOnPlane(gp_Pln(Se, r.endDir[e]), M);
      r.endPlane1[e] = new Geom_Plane(r.endRefPoint[e], r.endDir[e]);
      r.endPlane2[e] = new Geom_Plane(r.endMarkPoint[e], r.endDir[e]);
      // Takes 0.8 of the box diagonal: a 30 by 40 box has a diagonal of 50 and gives 40.
      r.endHalfSize[e] = 0.8 * lo.Distance(hi);
      // If the box has no extent, the size comes from the area instead: an area of 25 gives 2 * 5
      // = 10.
      if (RealEqual(4, r.endHalfSize[e], 0)) r.endHalfSize[e] = 2 * std::sqrt(std::max(0.0, area));
    }
    return 1;
  });
}

// Traces the feature faces on plane A. A face's own feature edges are projected when they are
// usable, a cylindrical face becomes a circle or arc, and other faces are cut by SA or, failing
// that, SB. One face may add several traces or none, which is why the source index is stored with
// each trace.
void COCCGeom3D::SectionFacePhase(const TColgp_SequenceOfPnt& facePoints, const Handle(Geom_Plane)& A,
                                  const Handle(Geom_Surface)& SA, const Handle(Geom_Surface)& SB,
                                  TopTools_ListOfShape& work) {
  RecogFaceData& r = recogFace;
  const int e = 0;
  const gp_Pln aPln = A->Pln();
  const gp_Dir aN = aPln.Axis().Direction();
  const gp_Pln endPln(r.endPoint[e], r.endDir[e]);
  TopTools_MapOfShape taken;  // feature edges already used by an earlier face
  // The single place where traces are added. The five lists must grow together, because the caller
  // reorders them with one permutation.
  auto record = [&](const TopoDS_Edge& edge, const TopoDS_Face& face, const gp_Pnt& fp,
                    const gp_Pnt& projected, int k) {
    work.Append(edge);
    r.endPoints1[e].Append(fp);
    r.endPoints2[e].Append(projected);
    r.sectionShapes.Append(face);
    r.endIndices[e].push_back(k - 1);
  };
  int k = 0;
  for (TopTools_ListIteratorOfListOfShape it(r.featureFaces); it.More(); it.Next()) {
    // Counted before any skip, so k stays in step with facePoints even when a face yields no
    // trace.
    ++k;
    const TopoDS_Face& face = TopoDS::Face(it.Value());
    const gp_Pnt fp = k <= facePoints.Length() ? facePoints(k) : UndefinedPoint();
    Handle(Geom_Surface) S = GetBasisSurface(face);
    if (S.IsNull()) continue;
    double umin, umax, vmin, vmax, U1, U2, V1, V2;
    // The lower-case bounds belong to the trimmed face, the upper-case ones to its whole basis
    // surface.
    ShapeAnalysis::GetFaceUVBounds(face, umin, umax, vmin, vmax);
    S->Bounds(U1, U2, V1, V2);

    // The face's own feature edges, taken by the first face that holds them.
    std::vector<TopoDS_Edge> chain;
    for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
      // An edge shared by two feature faces is used once; without this test the profile would hold
      // the same trace twice.
      if (FindShapeIndex(r.featureShapes, ex.Current()) == 0 || taken.Contains(ex.Current())) continue;
      chain.push_back(TopoDS::Edge(ex.Current()));
      taken.Add(ex.Current());
    }
    if (chain.size() > 1) {
      // The edges are released first, because those dropped by the filter below must remain free
      // for a later face.
      for (const TopoDS_Edge& c : chain) taken.Remove(c);
      std::vector<TopoDS_Edge> kept;
      auto ends = [](const TopoDS_Edge& ed, gp_Pnt& p0, gp_Pnt& p1) {
        double f, l;
        Handle(Geom_Curve) c = BRep_Tool::Curve(ed, f, l);
        if (c.IsNull()) return false;
        p0 = c->Value(f);
        p1 = c->Value(l);
        return true;
      };
      // Goes through featureShapes rather than the face, so the kept edges follow the order of the
      // feature. After the first, an edge stays only if one of its ends meets the last kept edge.
      for (int i = 1; i <= r.featureShapes.Length(); ++i) {
        const TopoDS_Shape& s = r.featureShapes(i);
        bool inChain = false;
        for (const TopoDS_Edge& c : chain) inChain = inChain || c.IsSame(s);
        if (!inChain) continue;
        const TopoDS_Edge& ed = TopoDS::Edge(s);
        bool keep = kept.empty();
        if (!keep) {
          gp_Pnt a0, a1, b0, b1;
          if (ends(ed, a0, a1) && ends(kept.back(), b0, b1))
            keep = a0.Distance(b0) <= 0.001 || a0.Distance(b1) <= 0.001 || a1.Distance(b0) <= 0.001 ||
                   a1.Distance(b1) <= 0.001;
        }
        if (keep) {
          kept.push_back(ed);
          taken.Add(ed);
        }
      }
      chain = kept;
    }
    if (!chain.empty() && !forceFacesRecog) {
      for (const TopoDS_Edge& ed : chain) {
        double f, l;
        Handle(Geom_Curve) c = BRep_Tool::Curve(ed, f, l);
        bool ok = !c.IsNull();
        if (ok) {
          // The projection is asked to keep the parametrisation, so f and l must hit the projected
          // end points on the new curve too. One edge that fails this drops the whole chain, and
          // the face is sectioned instead.
          Handle(Geom_Curve) pc = GeomProjLib::ProjectOnPlane(c, A, aN, Standard_True);
          ok = !pc.IsNull() &&
               RealEqual(3, pc->Value(f).Distance(ProjectPointOnPlane(aPln, c->Value(f))), 0) &&
               RealEqual(3, pc->Value(l).Distance(ProjectPointOnPlane(aPln, c->Value(l))), 0);
        }
        if (!ok) {
          chain.clear();
          break;
        }
      }
    }

    // Section shape for the faces that have no usable feature edges.
    TopoDS_Shape sectionShape, prism;
    bool circleMode = false, prismBuilt = false;
    gp_Pnt cp[3], centre;
    double radius = 0;
    bool abandoned = false;
    if (chain.empty() || forceFacesRecog) {
      auto circlePoints = [&](bool periodicLayout) {
        if (periodicLayout) {
          // Three points across the arc: start, middle and end of the range in the direction that
          // goes round. The other layout takes them along v.
          cp[0] = S->Value(umin, vmax);
          cp[1] = S->Value((umin + umax) / 2, vmax);
          cp[2] = S->Value(umax, vmax);
        } else {
          cp[0] = S->Value(umin, vmin);
          cp[1] = S->Value(umin, (vmin + vmax) / 2);
          cp[2] = S->Value(umin, vmax);
        }
      };
      Handle(Geom_Curve) extrBasis;
      if (S->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion)))
        extrBasis = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(S)->BasisCurve();
      if (S->IsKind(STANDARD_TYPE(Geom_Plane))) {
        sectionShape = UnboundedPlaneFace(Handle(Geom_Plane)::DownCast(S)->Pln());
      } else if (S->IsKind(STANDARD_TYPE(Geom_CylindricalSurface)) ||
                 (!extrBasis.IsNull() && extrBasis->IsKind(STANDARD_TYPE(Geom_Circle)))) {
        circleMode = true;
        const bool periodic = S->IsUPeriodic();
        circlePoints(periodic);
        sectionShape = periodic ? SurfaceFace(S, umin, umax, -5000000, 5000000)
                                : SurfaceFace(S, -5000000, 5000000, vmin, vmax);
        if (S->IsKind(STANDARD_TYPE(Geom_CylindricalSurface))) {
          gp_Cylinder cyl = Handle(Geom_CylindricalSurface)::DownCast(S)->Cylinder();
          centre = cyl.Location();
          radius = cyl.Radius();
        } else {
          Handle(Geom_Circle) circ = Handle(Geom_Circle)::DownCast(extrBasis);
          centre = circ->Location();
          radius = circ->Radius();
        }
      } else {
        FaceAxisInfo fi;
        // A surface of another type may still have the shape of a plane (1) or a cylinder (2) and
        // is then treated like one.
        const int kind = AnalyzeFaceShape(face, fi, false, 0.001);
        if (kind == 1) {
          sectionShape = UnboundedPlaneFace(gp_Pln(fi.facePoint, fi.normalDir));
        } else if (kind == 2) {
          circleMode = true;
          sectionShape = SurfaceFace(S, U1, U2, V1, V2);
          circlePoints(!fi.swappedUV);
          centre = fi.centre1;
          radius = fi.radius1;
        } else {
          sectionShape = SurfaceFace(S, U1, U2, V1, V2);
          try {
            prism = BuildIsoPrism(face, S, fi, r.axisDir);
          } catch (const Standard_Failure&) {
            prism.Nullify();
          }
          prismBuilt = !prism.IsNull();
          // Without a prism the face is skipped and adds no trace.
          abandoned = !prismBuilt;
        }
      }
    }
    if (abandoned) continue;

    // An undefined point is passed on unprojected, so that the trimming can still recognise it as
    // undefined.
    const gp_Pnt projected = IsUndefinedPoint(fp) ? fp : ProjectPointOnPlane(aPln, fp);
    if (!chain.empty()) {
      for (const TopoDS_Edge& ed : chain) {
        double f, l;
        Handle(Geom_Curve) c = BRep_Tool::Curve(ed, f, l);
        if (c.IsNull()) continue;
        Handle(Geom_Curve) pc = GeomProjLib::ProjectOnPlane(c, A, aN, Standard_True);
        if (pc.IsNull()) continue;
        f = SnapQuarterTurn(f);
        l = SnapQuarterTurn(l);
        // Ends that meet after projection mean a closed trace, whose range is brought to one turn.
        // The quarter-turn snapping comes first so that small errors do not spoil the comparison
        // with a full turn.
        if (ProjectPointOnPlane(aPln, c->Value(f)).Distance(ProjectPointOnPlane(aPln, c->Value(l))) <= 0.001)
          NormaliseClosedRange(f, l);
        TopoDS_Edge trace;
        BRep_Builder b;
        // This edge is built from a curve and a range without vertices. OrderConnectedEdges can
        // still link it, since CountTouchingEnds compares curve end points.
        b.MakeEdge(trace, pc, 1e-9);
        b.Range(trace, f, l);
        // An edge that shrinks to a point in the projection has no length and is left out.
        if (RealGreater(4, IntTools::Length(trace), 0)) record(trace, face, fp, projected, k);
      }
      continue;
    }

    std::vector<TopoDS_Edge> edges;
    gp_Pln trimPlane = aPln;
    bool move = false;
    if (circleMode) {
      gp_Pnt P[3];
      for (int i = 0; i < 3; ++i) P[i] = ProjectPointOnPlane(aPln, cp[i]);
      int code = 0;
      TopoDS_Edge trace;
      // On a full turn the first and last points coincide and cannot define an arc, so a complete
      // circle is built from centre and radius. Otherwise the arc runs through the three projected
      // points.
      if (LocatePointOnSegment(P[0], P[1], P[2], &code)) {
        GC_MakeCircle mc(gp_Ax2(ProjectPointOnPlane(aPln, centre), r.axisDir), radius);
        if (mc.IsDone()) trace = BRepBuilderAPI_MakeEdge(mc.Value()).Edge();
      } else {
        GC_MakeArcOfCircle arc(P[0], P[1], P[2]);
        if (arc.IsDone()) trace = BRepBuilderAPI_MakeEdge(arc.Value()).Edge();
      }
      if (!trace.IsNull()) edges.push_back(trace);
    } else {
      edges = SectionEdges(prismBuilt ? prism : sectionShape, SA);
      if (edges.empty()) {
        edges = SectionEdges(sectionShape, SB);
        // The edges now lie on the end plane, so trimming must use that plane and the result has
        // to be moved to A. If a prism had already been tried, there is nothing further to
        // attempt.
        if (!edges.empty() || prismBuilt) {
          trimPlane = endPln;
          move = true;
        } else {
          try {
            FaceAxisInfo fi;
            AnalyzeFaceShape(face, fi, false, 0.001);
            // Last attempt for a face that neither plane cuts: sweep its boundary iso along the
            // axis and section the resulting wall.
            prism = BuildIsoPrism(face, S, fi, r.axisDir);
            if (!prism.IsNull()) {
              edges = SectionEdges(prism, SA);
              prismBuilt = true;
              trimPlane = endPln;
              move = true;
            }
          } catch (const Standard_Failure&) {
            continue;
          }
        }
      }
    }
    // Taken by value because ed may be replaced by its trimmed or moved version. If trimming to
    // the face fails, the whole section edge is kept.
    for (TopoDS_Edge ed : edges) {
      TopoDS_Edge cut;
      if (TrimSectionEdgeToFace(cut, face, ed, trimPlane)) ed = cut;
      if (move) {
        double f, l;
        Handle(Geom_Curve) c = BRep_Tool::Curve(ed, f, l);
        if (!c.IsNull()) {
          const gp_Pnt s = c->Value(f);
          // Brings the trace from the end plane to A. The traces must lie in one plane, or their
          // ends would not meet within the 0.001 used for ordering.
          ed = Translated(ed, s, ProjectPointOnPlane(aPln, s));
        }
      }
      record(ed, face, fp, projected, k);
    }
  }
}
