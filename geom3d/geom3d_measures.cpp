// Lengths, areas, volumes, centres, edge boxes, regular polygons, edge maps and indices.
#include "geom3d/geom3d_internal.h"
#include "geom3d/occ_geom3d.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Extrema_ExtCC.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomLib_Tool.hxx>
#include <Geom_Line.hxx>
#include <ShapeAnalysis.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>

#include <cmath>

using namespace geom3d;
using geom3d::detail::Guard;

// Measures shapes, edges and curves, and offers lookups over edges and faces. The shape measures
// take their figures from the kernel's mass properties, while the edge-loop area is summed from
// thin triangles around the middle of a joined bounding box. Both curve-length methods end in one
// helper that measures the curve in two halves. Much of the work runs inside Guard, so a kernel
// exception comes out as zero, false or the origin and looks the same as an empty result. The
// lookups in sequences and lists count from 1 and use 0 for "not found".
double COCCGeom3D::GetLength(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return 0;
  return Guard(0.0, [&] {
    GProp_GProps props;
    BRepGProp::LinearProperties(shape, props);
    return props.Mass();
  });
}

double COCCGeom3D::GetArea(const TopoDS_Shape& shape) const {
  if (shape.IsNull()) return 0;
  return Guard(0.0, [&] {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shape, props);
    return props.Mass();
  });
}

double COCCGeom3D::GetVolume(const TopoDS_Shape& shape) const {
  if (shape.IsNull()) return 0;
  return Guard(0.0, [&] {
    GProp_GProps props;
    // The last argument restricts the sum to closed shells, so an open shell adds nothing to the
    // volume.
    BRepGProp::VolumeProperties(shape, props, Standard_True);
    return props.Mass();
  });
}

double COCCGeom3D::GetWireArea(const TopoDS_Wire& wire) const {
  if (wire.IsNull()) return 0;
  return Guard(0.0, [&] {
    // The area needs a face, so the wire is filled first. A wire that no face can be built on,
    // such as an open one, gives 0.
    BRepBuilderAPI_MakeFace mf(wire, Standard_False);
    if (!mf.IsDone()) return 0.0;
    TopoDS_Face f = mf.Face();
    if (f.IsNull()) return 0.0;
    return GetArea(f);
  });
}

// `kind` picks the weighting: 2 by surface, 3 by volume of closed shells, other values by length.
// A null shape or an exception gives the origin, which a caller cannot tell from a real centre
// there.
gp_Pnt COCCGeom3D::GetCentreOfMass(const TopoDS_Shape& shape, int kind, gp_Pnt& centre) const {
  centre = gp_Pnt(0, 0, 0);
  if (shape.IsNull()) return centre;
  centre = Guard(gp_Pnt(0, 0, 0), [&] {
    GProp_GProps props;
    if (kind == 2)
      BRepGProp::SurfaceProperties(shape, props);
    else if (kind == 3)
      BRepGProp::VolumeProperties(shape, props, Standard_True);
    else
      BRepGProp::LinearProperties(shape, props);
    return props.CentreOfMass();
  });
  return centre;
}

gp_Pnt COCCGeom3D::GetCentreOfMass(const TopoDS_Shape& shape, int kind) const {
  gp_Pnt c;
  return GetCentreOfMass(shape, kind, c);
}

// Heron's formula: sides 3, 4 and 5 give s = 6, a product of 36 and an area of 6.
double COCCGeom3D::TriangleArea(double a, double b, double c) {
  if (RealLessOrEqual(4, b, 0) || RealLessOrEqual(4, c, 0)) return 0;
  double s = (a + b + c) / 2;
  double m = s * (s - a) * (s - b) * (s - c);
  // For a flat triangle, rounding can push the product to zero or just below, where the square
  // root would fail.
  if (RealLessOrEqual(4, m, 0)) return 0;
  return std::sqrt(m);
}

// Cuts each edge into 16 chords and adds the triangles they form with `centre`. A square of side 2
// around its middle gives 16 triangles of 0.0625 per edge, 1 per edge and 4 in all. The triangles
// have no sign, so the sum equals the enclosed area when each point of the contour can be seen
// from the centre.
double COCCGeom3D::GetFanArea(const gp_Pnt& centre, const TopTools_SequenceOfShape& edges) const {
  return Guard(0.0, [&] {
    double sum = 0;
    for (int i = 1; i <= edges.Length(); ++i) {
      if (edges(i).ShapeType() != TopAbs_EDGE) continue;
      double f, l;
      Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(edges(i)), f, l);
      if (c.IsNull()) continue;
      SnapValue(f, 0);
      SnapValue(l, 0);
      double h = (l - f) / 16;
      if (RealEqual(4, h, 0)) continue;
      gp_Pnt p = c->Value(f);
      for (int k = 1; k <= 16; ++k) {
        // The last point is taken at l itself, so rounding in f + k * h cannot leave a gap at the
        // end.
        gp_Pnt q = c->Value(k == 16 ? l : f + k * h);
        double a = q.Distance(p), b = p.Distance(centre), cc = q.Distance(centre);
        // TriangleArea tests b and c for zero but not a, so a chord without length is dropped
        // here.
        if (!RealLessOrEqual(4, a, 0)) sum += TriangleArea(a, b, cc);
        p = q;
      }
    }
    return sum;
  });
}

// Builds the box from sampled points, 2 on a line and 11 on other curves. On a curve the box is an
// approximation, as a bulge between two samples can reach beyond it.
bool COCCGeom3D::GetEdgeBoundingBox(const TopoDS_Edge& edge, gp_Pnt& minCorner,
                                    gp_Pnt& maxCorner) const {
  return Guard(false, [&] {
    if (edge.IsNull()) return false;
    double f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);
    if (c.IsNull()) return false;
    int n = c->IsKind(STANDARD_TYPE(Geom_Line)) ? 1 : 10;
    for (int i = 0; i <= n; ++i) {
      gp_Pnt p = c->Value(f + i * std::fabs(l - f) / n);
      SnapVectorComponents(p, 0);
      if (i == 0) {
        // The first point sets both corners, so whatever the caller passed in has no influence.
        minCorner = maxCorner = p;
        continue;
      }
      minCorner.SetCoord(std::min(minCorner.X(), p.X()), std::min(minCorner.Y(), p.Y()),
                         std::min(minCorner.Z(), p.Z()));
      maxCorner.SetCoord(std::max(maxCorner.X(), p.X()), std::max(maxCorner.Y(), p.Y()),
                         std::max(maxCorner.Z(), p.Z()));
    }
    return true;
  });
}

// Joins the boxes of the edges, takes the middle of the joint box as `centre` and returns the fan
// area around it. Entries that are null, not edges or without a box are passed over.
double COCCGeom3D::GetEdgeLoopBoxAndArea(gp_Pnt& minCorner, gp_Pnt& maxCorner,
                                         const TopTools_SequenceOfShape& edges,
                                         gp_Pnt& centre) const {
  bool first = true;
  for (int i = 1; i <= edges.Length(); ++i) {
    if (edges(i).IsNull() || edges(i).ShapeType() != TopAbs_EDGE) continue;
    gp_Pnt lo, hi;
    if (!GetEdgeBoundingBox(TopoDS::Edge(edges(i)), lo, hi)) continue;
    if (first) {
      minCorner = lo;
      maxCorner = hi;
      first = false;
      continue;
    }
    minCorner.SetCoord(std::min(minCorner.X(), lo.X()), std::min(minCorner.Y(), lo.Y()),
                       std::min(minCorner.Z(), lo.Z()));
    maxCorner.SetCoord(std::max(maxCorner.X(), hi.X()), std::max(maxCorner.Y(), hi.Y()),
                       std::max(maxCorner.Z(), hi.Z()));
  }
  // No edge gave a box. The corners and `centre` then keep the values the caller passed in.
  if (first) return 0;
  centre = PointAtRatio(minCorner, maxCorner, 0.5);
  return GetFanArea(centre, edges);
}

void COCCGeom3D::GetPointsCentroid(const TColgp_SequenceOfPnt& points, gp_Pnt& out) {
  const int n = points.Length();
  if (n == 0) {
    SetUndefinedPoint(out);
    return;
  }
  gp_XYZ sum(0, 0, 0);
  // Each point is divided by n before it is added, which keeps the running sum at the size of the
  // coordinates.
  for (int i = 1; i <= n; ++i) sum += points(i).XYZ() / n;
  out = gp_Pnt(sum);
}

// Gives the length-weighted centre of the wire if the edges can be joined into one, else the plain
// mean of the edge midpoints. For joined edges of length 9 and 1, the wire centre lies close to
// the middle of the long one, while the mean lies halfway between both midpoints.
void COCCGeom3D::GetEdgeListCentre(const TopTools_ListOfShape& edges, gp_Pnt& centre,
                                   gp_Pnt* midpointCentroid, int* wireBuilt) const {
  // The outputs are set before the first exit, so an empty list leaves undefined points and a zero
  // flag.
  SetUndefinedPoint(centre);
  if (midpointCentroid) SetUndefinedPoint(*midpointCentroid);
  if (wireBuilt) *wireBuilt = 0;
  if (edges.IsEmpty()) return;
  TColgp_SequenceOfPnt mids;
  bool failed = false;
  BRepBuilderAPI_MakeWire mw;
  detail::GuardVoid([&] {
    for (TopTools_ListIteratorOfListOfShape it(edges); it.More(); it.Next()) {
      if (it.Value().IsNull() || it.Value().ShapeType() != TopAbs_EDGE) continue;
      const TopoDS_Edge& e = TopoDS::Edge(it.Value());
      double f, l;
      Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
      if (c.IsNull()) continue;
      mids.Append(c->Value((f + l) / 2));
      // The wire builder needs each edge to meet what it already holds, so list order matters.
      // After the first failure no more edges are added, but the midpoints are still collected for
      // the fallback.
      if (!failed) {
        mw.Add(e);
        if (!mw.IsDone()) failed = true;
      }
    }
  });
  bool built = false;
  if (!failed && !mids.IsEmpty()) {
    built = Guard(false, [&] {
      mw.Build();
      if (!mw.IsDone()) return false;
      GetCentreOfMass(mw.Wire(), 1, centre);
      return true;
    });
  }
  gp_Pnt mc;
  GetPointsCentroid(mids, mc);
  if (midpointCentroid) *midpointCentroid = mc;
  // The mean stands in when no wire came about. If no midpoint was collected either, it is the
  // undefined point.
  if (!built) centre = mc;
  if (wireBuilt) *wireBuilt = built ? 1 : 0;
}

// Walks the edges as a chain, merges pieces that lie in one line into a side and asks for at least
// three sides of equal length. `equalMoments` is a separate answer, set from the principal moments
// or the reference point, and does not affect the return value.
bool COCCGeom3D::IsRegularPolygon(const TopoDS_Shape& shape, const gp_Pnt* reference,
                                  int& equalMoments, int* sideCount, double* sideLength) const {
  equalMoments = 0;
  if (sideCount) *sideCount = 0;
  if (sideLength) *sideLength = 0;
  if (shape.IsNull()) return false;
  return Guard(false, [&] {
    GProp_GProps props;
    BRepGProp::LinearProperties(shape, props);
    double i1, i2, i3;
    props.PrincipalProperties().Moments(i1, i2, i3);
    equalMoments = RealEqual(0, i2, i3) ? 1 : 0;
    // When the moments differ, a centre of mass within 0.001 of the reference point also sets the
    // flag.
    if (!equalMoments && reference && props.CentreOfMass().Distance(*reference) <= 0.001)
      equalMoments = 1;

    std::vector<double> sides;
    double current = 0;
    bool started = false;
    gp_Pnt firstP, firstQ, prevP, prevQ;
    int count = 0;
    for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More(); ex.Next()) {
      const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
      if (e.IsNull()) continue;
      double f, l;
      Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
      if (c.IsNull()) continue;
      if (!c->IsKind(STANDARD_TYPE(Geom_Line))) return false;
      gp_Pnt p = c->Value(f), q = c->Value(l);
      double len = p.Distance(q);
      // Edges without length have no direction and would break the parallel test below.
      if (RealEqual(3, len, 0)) continue;
      if (!started) {
        started = true;
        current = len;
        firstP = p;
        firstQ = q;
        prevP = p;
        prevQ = q;
        count = 1;
        continue;
      }
      // The edges are taken in explorer order and each must touch the one before, so a shape whose
      // edges come in another order is rejected.
      bool touches = p.Distance(prevP) <= 0.001 || p.Distance(prevQ) <= 0.001 ||
                     q.Distance(prevP) <= 0.001 || q.Distance(prevQ) <= 0.001;
      if (!touches) return false;
      // The first edge may be stored against the chain. If the second edge touches its start and
      // not its end, the ends are swapped, so that firstP is the free end needed for the closing
      // test.
      if (count == 1 && (p.Distance(firstP) <= 0.001 || q.Distance(firstP) <= 0.001) &&
          !(p.Distance(firstQ) <= 0.001 || q.Distance(firstQ) <= 0.001)) {
        std::swap(firstP, firstQ);  // the chain runs from the first edge's free end
        prevP = firstP;
        prevQ = firstQ;
      }
      ++count;
      gp_Vec vPrev(prevP, prevQ), vCur(p, q);
      // A side is stored when the direction changes, so `current` still holds the last side when
      // the loop ends.
      if (vPrev.IsParallel(vCur, 0.001)) {
        current += len;
      } else {
        sides.push_back(current);
        current = len;
      }
      prevP = p;
      prevQ = q;
    }
    // The last side is not stored yet. With fewer than two stored, three sides can no longer be
    // reached.
    if (sides.size() < 2) return false;
    // The last edge must come back to the free end of the first one, otherwise the chain is open.
    if (firstP.Distance(prevP) > 0.001 && firstP.Distance(prevQ) > 0.001) return false;
    // The walk may have begun in the middle of a side. For a square of 10 met as 6, 10, 10, 10, 4,
    // the stored sides are 6, 10, 10, 10, and the closing 4 is added to the first.
    if (gp_Vec(prevP, prevQ).IsParallel(gp_Vec(firstP, firstQ), 0.001))
      sides.front() += current;
    else
      sides.push_back(current);
    if (sides.size() < 3) return false;
    for (double s : sides)
      if (!RealEqual(3, s, sides.front())) return false;
    if (sideCount) *sideCount = static_cast<int>(sides.size());
    if (sideLength) *sideLength = sides.front();
    return true;
  });
}

namespace {
// Measures from t1 to a middle parameter and from there to t2. Splitting the range is what makes a
// full turn measurable, where both ends are the same parameter.
double CurveLengthOn(const COCCGeom3D& g, const Handle(Geom_Curve)& curve, double t1, double t2) {
  double m = (t1 + t2) / 2;
  // Equal parameters stand for a full turn, not for no length. On a circle of radius 5 with both
  // at 0, the middle is pi and each half gives 15.7, together 31.4.
  if (RealEqual(4, t1, t2)) {
    double period = curve->IsPeriodic() ? curve->Period()
                                        : curve->LastParameter() - curve->FirstParameter();
    m = t1 + period / 2;
  }
  // Parameters given in falling order are turned round: 4 and 1 with middle 2.5 become 1 and 4. In
  // the full-turn case the middle lies above both, so nothing is swapped.
  if (RealLess(4, t2, m) && RealLess(4, m, t1)) std::swap(t1, t2);
  double len = Guard(0.0, [&] {
    GeomAdaptor_Curve ad(curve);
    return GCPnts_AbscissaPoint::Length(ad, t1, m) + GCPnts_AbscissaPoint::Length(ad, m, t2);
  });
  // A zero result, which an exception also gives, leads to a second try that builds two edges and
  // measures those.
  if (RealGreater(5, len, 0)) return len;
  return Guard(0.0, [&] {
    TopoDS_Edge e1 = BRepBuilderAPI_MakeEdge(curve, t1, m);
    TopoDS_Edge e2 = BRepBuilderAPI_MakeEdge(curve, m, t2);
    return g.GetLength(e1) + g.GetLength(e2);
  });
}
}  // namespace

double COCCGeom3D::GetCurveLength(const Handle(Geom_Curve)& curve, double t1, double t2) const {
  if (curve.IsNull()) return 0;
  return Guard(0.0, [&] { return CurveLengthOn(*this, curve, t1, t2); });
}

// A parameter that is passed in wins over its point. Without one, the point is located on the
// curve within 0.001, and if that fails the curve's own first or last parameter is used. Two equal
// points on a periodic curve therefore measure the full turn.
double COCCGeom3D::GetArcLengthBetweenPoints(const Handle(Geom_Curve)& curve, const double* t1,
                                             const gp_Pnt& p1, const gp_Pnt& p2,
                                             const double* t2) const {
  if (curve.IsNull()) return 0;
  return Guard(0.0, [&] {
    double a, b;
    if (t1)
      a = *t1;
    else if (!GeomLib_Tool::Parameter(curve, p1, 0.001, a))
      a = curve->FirstParameter();
    if (t2)
      b = *t2;
    else if (!GeomLib_Tool::Parameter(curve, p2, 0.001, b))
      b = curve->LastParameter();
    return CurveLengthOn(*this, curve, a, b);
  });
}

int COCCGeom3D::GetShapeFaces(const TopoDS_Shape& shape, TopTools_SequenceOfShape* faces) const {
  if (faces) faces->Clear();
  if (shape.IsNull()) return 0;
  int n = 0;
  for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next(), ++n)
    if (faces) faces->Append(ex.Current());
  return n;
}

// The explorer meets an edge once for each face that uses it, so a box gives 24 entries, not 12.
// `edges` and `hashes` are filled together and match by position.
int COCCGeom3D::GetShapeEdges(const TopoDS_Shape& shape, TopTools_SequenceOfShape* edges,
                              std::vector<int>* hashes, bool needCurve) const {
  if (edges) edges->Clear();
  if (hashes) hashes->clear();
  if (shape.IsNull()) return 0;
  int n = 0;
  for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More(); ex.Next()) {
    const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
    // Edges without a 3D curve, such as the one at the tip of a cone, are left out of both the
    // count and the lists.
    if (needCurve) {
      double f, l;
      if (BRep_Tool::Curve(e, f, l).IsNull()) continue;
    }
    ++n;
    if (edges) edges->Append(e);
    if (hashes) hashes->push_back(ShapeHash(e));
  }
  return n;
}

bool COCCGeom3D::GetFirstAncestorFace(TopoDS_Face& face, const TopoDS_Shape& key,
                                      const TopTools_IndexedDataMapOfShapeListOfShape& map) const {
  face.Nullify();
  // A key outside the map is an answer of "no face", not an error.
  if (key.IsNull() || !map.Contains(key)) return false;
  // The first entry of the list decides. If it is not a face the answer is false, even if a face
  // comes later in the list.
  const TopTools_ListOfShape& l = map.FindFromKey(key);
  if (l.IsEmpty() || l.First().IsNull() || l.First().ShapeType() != TopAbs_FACE) return false;
  face = TopoDS::Face(l.First());
  return true;
}

// ---- Edge maps and indices

int COCCGeom3D::MapEdgesToFaces(const TopoDS_Shape& shape,
                                TopTools_IndexedDataMapOfShapeListOfShape& map,
                                const TopTools_SequenceOfShape* extra) const {
  // -1 marks a null shape, while 0 means a shape with no edges to map.
  if (shape.IsNull()) return -1;
  const bool useExtra = extra && !extra->IsEmpty();
  // Each edge is mapped to `shape` itself, not to the faces inside it. The map leads from edges to
  // faces when it is filled by one call per face.
  TopTools_ListOfShape item;
  item.Append(shape);
  TopTools_MapOfShape seen;
  int count = 0;
  for (TopExp_Explorer ex(shape, TopAbs_WIRE); ex.More(); ex.Next()) {
    for (BRepTools_WireExplorer we(TopoDS::Wire(ex.Current())); we.More(); we.Next()) {
      // Add leaves a key that is already in the map as it was, so an edge mapped by an earlier
      // call keeps its first owner. The count still goes up, so it can exceed the number of new
      // keys.
      map.Add(we.Current(), item);
      ++count;
      if (useExtra) seen.Add(we.Current());
    }
  }
  if (useExtra) {
    for (int i = 1; i <= extra->Length(); ++i) {
      const TopoDS_Shape& s = extra->Value(i);
      // Extra shapes that the wires already supplied, or that come twice in the sequence, are
      // neither added nor counted again.
      if (s.IsNull() || !seen.Add(s)) continue;
      map.Add(s, item);
      ++count;
    }
  }
  return count;
}

// Appends the hash of each outer-wire edge to `codes`. Without clearFirst the result is the total
// size, including entries from earlier calls, while a null face or a missing outer wire gives 0.
int COCCGeom3D::GetOuterWireEdges(const TopoDS_Face& face, std::vector<int>& codes,
                                  bool clearFirst) const {
  if (clearFirst) codes.clear();
  if (face.IsNull()) return 0;
  // The fallback value is worked out before the walk starts, so after an exception the size on
  // entry is returned.
  return Guard(static_cast<int>(codes.size()), [&] {
    TopoDS_Wire w = ShapeAnalysis::OuterWire(face);
    if (w.IsNull()) return 0;
    for (BRepTools_WireExplorer we(w); we.More(); we.Next())
      if (!we.Current().IsNull()) codes.push_back(ShapeHash(we.Current()));
    return static_cast<int>(codes.size());
  });
}

// True means the value was already there. A value that is added gives false and leaves `position`
// at -1, so the caller takes the new index from the size of the vector.
bool COCCGeom3D::FindOrAddIndex(std::vector<int>& values, int value, bool add, int* position) {
  if (position) *position = -1;
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i] == value) {
      if (position) *position = static_cast<int>(i);
      return true;
    }
  }
  if (add) values.push_back(value);
  return false;
}

int COCCGeom3D::FindShapeIndex(const TopTools_SequenceOfShape& shapes, const TopoDS_Shape& shape) {
  if (shape.IsNull()) return 0;
  for (int i = 1; i <= shapes.Length(); ++i)
    if (shapes(i).IsSame(shape)) return i;
  return 0;
}

int COCCGeom3D::FindShapeListIndex(const TopTools_ListOfShape& shapes, const TopoDS_Shape& shape) {
  if (shape.IsNull()) return 0;
  int i = 1;
  for (TopTools_ListIteratorOfListOfShape it(shapes); it.More(); it.Next(), ++i)
    if (it.Value().IsSame(shape)) return i;
  return 0;
}

// Returns 1 and sets `out` when the lines cross, else 0 with `out` left alone.
int COCCGeom3D::IntersectLines(const gp_Pnt& p1, const gp_Dir& d1, const gp_Pnt& p2,
                               const gp_Dir& d2, gp_Pnt& out) const {
  return Guard(0, [&] {
    gp_Lin l1(p1, d1), l2(p2, d2);
    // Skew lines have a gap between them and are turned away before anything is solved.
    if (!RealEqual(4, l1.Distance(l2), 0)) return 0;
    // Closest points of two lines in closed form (the infinite-edge extrema give the same).
    gp_Vec w0(p2, p1);
    gp_Vec u(d1), v(d2);
    // Both directions have length 1, which reduces the denominator to 1 - b * b. For a line along
    // x through the origin and one along y through (3,-2,0), b = 0, d = -3 and e = 2, so s = 3 and
    // t = 2, and both closest points are (3,0,0).
    double b = u.Dot(v), d = u.Dot(w0), e = v.Dot(w0);
    double den = 1.0 - b * b;
    if (den <= 1e-15) return 0;  // parallel lines meet nowhere or everywhere
    double s = (b * e - d) / den, t = (e - b * d) / den;
    gp_Pnt q1 = p1.Translated(s * u), q2 = p2.Translated(t * v);
    // Nearly parallel lines have a tiny denominator that magnifies rounding errors, so the two
    // points are compared again before one is returned.
    if (!RealEqual(4, q1.Distance(q2), 0)) return 0;
    if (q1.Distance(q2) > 0.01) return 0;
    out = q1;
    return 1;
  });
}

// Reads the axis from recogFace, which must have been filled before. The working end is index 1,
// or 0 when the ends are swapped, and 1 - w is the opposite one.
void COCCGeom3D::GetHoleEndAxis(gp_Pnt& oppositeEnd, gp_Pnt& workingEnd, gp_Dir& workingDir) const {
  const int w = recogFace.swapEnds ? 0 : 1;
  oppositeEnd = recogFace.endPoint[1 - w];
  workingEnd = recogFace.endPoint[w];
  workingDir = recogFace.endDir[w];
}
