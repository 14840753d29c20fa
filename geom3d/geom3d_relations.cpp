// Same shape, common edges and vertices, touching ends and chain links.
#include "geom3d/geom3d_internal.h"
#include "geom3d/occ_geom3d.h"

#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

using namespace geom3d;
using geom3d::detail::Guard;

// IsSame compares the underlying shape and its location but ignores orientation, so a face and its
// reversed twin match. Two null shapes do not match.
bool COCCGeom3D::IsSameShape(const TopoDS_Shape& a, const TopoDS_Shape& b) {
  return !a.IsNull() && !b.IsNull() && a.IsSame(b);
}

// Compares the edges of both shapes pair by pair and stops at the first shared one, which is
// returned with the orientation it has in a. Edges that merely coincide in space but were built
// separately do not count. On false, edge is left as it was.
bool COCCGeom3D::GetCommonEdge(const TopoDS_Shape& a, const TopoDS_Shape& b, TopoDS_Edge& edge) {
  if (a.IsNull() || b.IsNull()) return false;
  for (TopExp_Explorer ea(a, TopAbs_EDGE); ea.More(); ea.Next())
    for (TopExp_Explorer eb(b, TopAbs_EDGE); eb.More(); eb.Next())
      if (ea.Current().IsSame(eb.Current())) {
        edge = TopoDS::Edge(ea.Current());
        return true;
      }
  return false;
}

// Looks for a shared topological vertex first and falls back to comparing end positions, so edges
// from unsewn shapes can still link. Returns 1 with vertex set, or 0 with vertex untouched.
int COCCGeom3D::GetCommonVertex(const TopoDS_Edge& a, const TopoDS_Edge& b,
                                TopoDS_Vertex& vertex) const {
  if (a.IsNull() || b.IsNull()) return 0;
  return Guard(0, [&] {
    TopoDS_Vertex v;
    if (TopExp::CommonVertex(a, b, v)) {
      vertex = v;
      return 1;
    }
    TopoDS_Vertex va[2], vb[2];
    int na = 0, nb = 0;
    for (TopExp_Explorer ex(a, TopAbs_VERTEX); ex.More() && na < 2; ex.Next())
      va[na++] = TopoDS::Vertex(ex.Current());
    for (TopExp_Explorer ex(b, TopAbs_VERTEX); ex.More() && nb < 2; ex.Next())
      vb[nb++] = TopoDS::Vertex(ex.Current());
    // An edge with fewer than two vertices, such as an unbounded one, cannot be compared by
    // position.
    if (na < 2 || nb < 2) return 0;
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j)
        if (BRep_Tool::Pnt(va[i]).Distance(BRep_Tool::Pnt(vb[j])) <= 0.01) {
          vertex = va[i];
          return 1;
        }
    return 0;
  });
}

int COCCGeom3D::FindEdgeWithCommonVertex(const TopoDS_Shape& a, const TopoDS_Edge& e,
                                         TopoDS_Vertex& vertex) const {
  if (a.IsNull() || e.IsNull()) return 0;
  for (TopExp_Explorer ex(a, TopAbs_EDGE); ex.More(); ex.Next())
    if (GetCommonVertex(TopoDS::Edge(ex.Current()), e, vertex) == 1) return 1;
  return 0;
}

// Counts how many ends of a lie within tol of an end of b. For a from (0,0) to (1,0) and b from
// (1,0) to (1,1) the result is 1. The other codes are -1 for a null edge, -2 when a has no curve
// or a call fails, -3 when b has no curve, and 1000 when both are the same edge.
int COCCGeom3D::CountTouchingEnds(const TopoDS_Edge& a, const TopoDS_Edge& b, double tol) const {
  if (a.IsNull() || b.IsNull()) return -1;
  return Guard(-2, [&] {
    double fa, la, fb, lb;
    Handle(Geom_Curve) ca = BRep_Tool::Curve(a, fa, la);
    if (ca.IsNull()) return -2;
    Handle(Geom_Curve) cb = BRep_Tool::Curve(b, fb, lb);
    if (cb.IsNull()) return -3;
    if (a.IsSame(b)) return 1000;
    gp_Pnt a0 = ca->Value(fa), a1 = ca->Value(la), b0 = cb->Value(fb), b1 = cb->Value(lb);
    int n = 0;
    if (a0.Distance(b0) <= tol || a0.Distance(b1) <= tol) ++n;
    if (a1.Distance(b0) <= tol || a1.Distance(b1) <= tol) ++n;
    return n;
  });
}

// Tells where s can join the chain: 1 at the tail, -1 at the head, 0 nowhere, 1000 when it is
// recognised as the end shape itself. The tail is tested first, so a shape that touches both ends
// gives 1.
int COCCGeom3D::GetChainLinkByEdge(const TopTools_ListOfShape& chain, const TopoDS_Shape& s) const {
  if (chain.IsEmpty()) return 1;
  if (s.IsNull()) return 0;
  TopoDS_Vertex v;
  TopoDS_Edge e;
  const TopoDS_Shape& last = chain.Last();
  if (!last.IsNull() && last.ShapeType() == TopAbs_FACE) {
    if (s.IsSame(last)) return 1000;
    if (GetCommonEdge(s, last, e)) return 1;
  } else if (!last.IsNull() && last.ShapeType() == TopAbs_EDGE) {
    if (FindEdgeWithCommonVertex(s, TopoDS::Edge(last), v) == 1) return 1;
  }
  const TopoDS_Shape& first = chain.First();
  if (first.IsNull()) return 0;
  if (first.ShapeType() == TopAbs_FACE) {
    if (s.IsSame(first)) return 1000;
    if (GetCommonEdge(s, first, e)) return -1;
  } else if (first.ShapeType() == TopAbs_EDGE) {
    if (FindEdgeWithCommonVertex(s, TopoDS::Edge(first), v) == 1) return -1;
  }
  return 0;
}

// Looser variant of GetChainLinkByEdge, with the arguments the other way round: a shared vertex is
// enough. A non-empty chain links only an edge s; a face gives 0, even when it is the end face
// itself.
int COCCGeom3D::GetChainLinkByVertex(const TopoDS_Shape& s, const TopTools_ListOfShape& chain) const {
  if (chain.IsEmpty()) return 1;
  if (s.IsNull()) return 0;
  TopoDS_Vertex v;
  const bool sIsEdge = s.ShapeType() == TopAbs_EDGE;
  const TopoDS_Shape& last = chain.Last();
  if (!last.IsNull() && last.ShapeType() == TopAbs_FACE) {
    if (sIsEdge && FindEdgeWithCommonVertex(last, TopoDS::Edge(s), v) == 1) return 1;
  } else if (!last.IsNull() && last.ShapeType() == TopAbs_EDGE) {
    if (s.IsSame(last)) return 1000;
    if (sIsEdge && GetCommonVertex(TopoDS::Edge(s), TopoDS::Edge(last), v) == 1) return 1;
  }
  const TopoDS_Shape& first = chain.First();
  if (first.IsNull()) return 0;
  if (first.ShapeType() == TopAbs_FACE) {
    if (sIsEdge && FindEdgeWithCommonVertex(first, TopoDS::Edge(s), v) == 1) return -1;
  } else if (first.ShapeType() == TopAbs_EDGE) {
    if (s.IsSame(first)) return 1000;
    if (sIsEdge && GetCommonVertex(TopoDS::Edge(s), TopoDS::Edge(first), v) == 1) return -1;
  }
  return 0;
}
