/*
 * Extends an open machining path beyond its end faces with lead faces. BuildLeadInOut screens the
 * path and tries each end; BuildLead looks there for the free edge farthest from the edges shared
 * with the path, checks that the part turns away or runs flat beyond it and leaves room for the
 * mill, and moves that edge outward to outline the new face. The face is filed in the scan first,
 * since its record and key are what AddFaceToPathEnd puts into the path. Shared edges come from
 * the outer wires and from the links kept in the scan's extraFaceLinks.
 */
#include "recognition/scan/leads.h"

#include <BOPTools_AlgoTools3D.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Curve.hxx>
#include <IntTools_Context.hxx>
#include <ShapeAnalysis.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/reals.h"
#include "recognition/recognition_records.h"
#include "recognition/scan/face_scan.h"

namespace recognition::scan {

namespace {

constexpr double kPi = 3.14159265358979323846;

bool Zero4(double v) { return platform::RealEqual(4, v, 0); }

// Takes the middle of the parameter range, which is the middle by length on lines and circles but
// not on every curve. Empty when the edge has no 3D curve.
std::optional<gp_Pnt> EdgeMiddle(const TopoDS_Edge& e) {
  double f = 0, l = 0;
  Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
  if (c.IsNull()) return std::nullopt;
  return c->Value(0.5 * (f + l));
}

// A path over coaxial cylinders of one radius, or over coaxial cones, turns about its axis:
// a lead would only cut into the part.
bool IsRevolutionPath(const ScanPath& path) {
  // The first face sets the kind, axis and radius the others must match, so the path may not be
  // empty; BuildLeadInOut checks that beforehand.
  const ScanFace* first = path.faces.front();
  const bool cylinders = IsCylinderScanFace(first), cones = IsConeScanFace(first);
  if (!cylinders && !cones) return false;
  const gp_Ax1 axis(first->location, first->direction);
  for (const ScanFace* f : path.faces) {
    if (cylinders ? !IsCylinderScanFace(f) || !platform::RealEqual(3, f->radius, first->radius) : !IsConeScanFace(f))
      return false;
    if (!COCCGeom3D::IsCoaxialWith(axis, gp_Ax1(f->location, f->direction), 0.01, 0.01)) return false;
  }
  return true;
}

// A free edge of the end face and the direction, across the path axis and tangent to the face, in
// which a lead could leave it. The sign of `side` is still open; BuildLead settles it for the
// chosen edge.
struct Candidate {
  TopoDS_Edge edge;
  gp_Dir side;
  gp_Pnt middle;
};

// The curve of the section of a curved end face by the plane through M across the path.
Handle(Geom_Curve) ReferenceCurve(const TopoDS_Face& face, const gp_Pnt& m, const gp_Dir& d) {
  BRepAlgoAPI_Section section(face, gp_Pln(m, d), false);
  section.Approximation(true);
  section.Build();
  if (!section.IsDone()) return {};
  TopExp_Explorer ex(section.Shape(), TopAbs_EDGE);
  if (!ex.More()) return {};
  const TopoDS_Edge edge = TopoDS::Edge(ex.Current());
  // A second section edge means there is no single curve to measure along; the null handle then
  // makes DistanceFromShared use the straight distance.
  ex.Next();
  if (ex.More()) return {};
  double f = 0, l = 0;
  return BRep_Tool::Curve(edge, f, l);
}

// On a plane only the part along `side` counts: with m (0,0,0), side (1,0,0) and q (3,4,0) the
// result is 3, not 5. On a curved face it is the length along the section curve between the points
// nearest to m and q.
double DistanceFromShared(const gp_Pnt& m, const gp_Pnt& q, bool planar, const gp_Dir& side,
                          const Handle(Geom_Curve)& reference) {
  if (planar) return COCCGeom3D::ProjectPointOnLine(q, m, side).Distance(m);
  if (!reference.IsNull()) {
    GeomAPI_ProjectPointOnCurve pm(m, reference), pq(q, reference);
    if (pm.NbPoints() > 0 && pq.NbPoints() > 0) {
      const double u1 = pm.LowerDistanceParameter(), u2 = pq.LowerDistanceParameter();
      GeomAdaptor_Curve c(reference);
      return GCPnts_AbscissaPoint::Length(c, std::min(u1, u2), std::max(u1, u2));
    }
  }
  return q.Distance(m);
}

// A point of `g` just beside the edge, and the face's normal there.
bool NormalBesideEdge(const TopoDS_Edge& edge, const TopoDS_Face& g, const COCCGeom3D& geom, gp_Dir& normal) {
  Handle(IntTools_Context) context = new IntTools_Context;
  double f = 0, l = 0;
  BRep_Tool::Range(edge, f, l);
  // The shift is made in the face's parameter space, and the point must lie in or on the face to
  // be used; otherwise the opposite sign is tried.
  for (double offset : {0.1, -0.1}) {
    gp_Pnt2d uv;
    gp_Pnt p;
    if (BOPTools_AlgoTools3D::PointNearEdge(edge, g, 0.5 * (f + l), offset, uv, p, context) != 0) continue;
    if (!context->IsPointInOnFace(g, uv)) continue;
    gp_Pnt on;
    return geom.GetFaceNormalAtPoint(normal, g, p, on);
  }
  return false;
}

// The lead at the end face F of the path (next: the face beside it in the path, or null for a
// one-face path); the new record, or null when this end gets none.
ScanFace* BuildLead(COCCFaceScan& fs, ScanPath& path, ScanFace* end, const ScanFace* next) {
  const COCCGeom3D geom;
  const gp_Dir d = path.axis.Direction();
  const TopoDS_Face face = TopoDS::Face(end->face);
  const TopoDS_Wire wire = ShapeAnalysis::OuterWire(face);
  if (wire.IsNull()) return nullptr;
  const bool planar = IsPlaneScanFace(end);
  gp_Dir side(1, 0, 0);
  if (planar) {
    // A normal along the path axis would make the cross product below zero, which gp_Dir cannot
    // hold. Otherwise axis (0,0,1) and normal (1,0,0) give side (0,1,0).
    if (d.IsParallel(end->normal, 0.001)) return nullptr;
    side = gp_Dir(gp_Vec(d).Crossed(gp_Vec(end->normal)));
  }
  // The edges the end face shares with the path.
  TopTools_IndexedMapOfShape neighbour;
  if (next) {
    CollectFaceEdgeKeys(neighbour, next, fs, true);
  } else {
    // A one-face path has no neighbour of its own, so its guest faces stand in; their edges are
    // gathered without clearing in between.
    if (path.guestFaces.empty()) return nullptr;
    for (const ScanFace* g : path.guestFaces) CollectFaceEdgeKeys(neighbour, g, fs, false);
  }
  std::vector<TopoDS_Edge> shared;
  std::vector<Candidate> candidates;
  for (BRepTools_WireExplorer ex(wire, face); ex.More(); ex.Next()) {
    const TopoDS_Edge& e = ex.Current();
    // The map compares with IsSame, which ignores orientation, so an edge matches although the
    // neighbouring face runs through it the other way.
    if (neighbour.Contains(e)) {
      shared.push_back(e);
      continue;
    }
    double f = 0, l = 0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
    // Edges whose ends coincide are passed over, which drops full circles as well as edges without
    // length.
    if (c.IsNull() || Zero4(c->Value(f).Distance(c->Value(l)))) continue;
    const gp_Pnt middle = c->Value(0.5 * (f + l));
    gp_Dir v = side;
    if (!planar) {
      gp_Dir n;
      gp_Pnt on;
      // On a curved face the direction changes from place to place, so it is derived from the
      // normal at the middle of this edge; a normal along the axis gives none.
      if (!geom.GetFaceNormalAtPoint(n, face, middle, on) || n.IsParallel(d, 0.001)) continue;
      v = gp_Dir(gp_Vec(d).Crossed(gp_Vec(n)));
    }
    candidates.push_back({e, v, middle});
  }
  if (shared.empty() || candidates.empty()) return nullptr;
  gp_Pnt m;
  for (size_t i = 0; i < shared.size(); ++i) {
    const std::optional<gp_Pnt> p = EdgeMiddle(shared[i]);
    if (!p) return nullptr;
    // One shared edge gives its own middle, two give the point halfway between their middles.
    m = i == 0 ? *p : COCCGeom3D::PointAtRatio(m, *p, 0.5);
  }
  const Handle(Geom_Curve) reference = planar ? Handle(Geom_Curve)() : ReferenceCurve(face, m, d);
  // The free edge farthest from the shared ones; the first of equals.
  const Candidate* chosen = nullptr;
  double farthest = 0;
  for (const Candidate& c : candidates) {
    const double distance = DistanceFromShared(m, c.middle, planar, c.side, reference);
    // A later edge must be farther by at least 0.0001 to win, so rounding noise between equal
    // edges cannot change the choice. The first candidate is taken even at distance 0.
    if (!chosen || distance >= farthest + 1e-4) {
      chosen = &c;
      farthest = distance;
    }
  }
  const gp_Pnt q = chosen->middle;
  if (Zero4(q.X() - m.X()) && Zero4(q.Y() - m.Y()) && Zero4(q.Z() - m.Z())) return nullptr;
  gp_Dir lead = chosen->side;
  // The cross product left the sign open; the lead must point from the shared edges to the free
  // one. With lead (0,1,0) and q at (0,-5,0) from m the angle is 180, so it turns to (0,-1,0).
  if (platform::RealGreater(4, lead.Angle(gp_Vec(m, q)) * 180 / kPi, 90)) lead.Reverse();
  // The face beyond the free edge.
  const int at = fs.edgeFaceMap.FindIndex(chosen->edge);
  if (at == 0) return nullptr;
  TopoDS_Face beyond;
  for (TopTools_ListIteratorOfListOfShape it(fs.edgeFaceMap(at)); it.More(); it.Next())
    if (!it.Value().IsSame(face)) beyond = TopoDS::Face(it.Value());
  // An edge with no second face has nothing to compare the end face with, so it gets no lead.
  if (beyond.IsNull()) return nullptr;
  gp_Dir nBeyond, nEnd;
  gp_Pnt on;
  if (!NormalBesideEdge(chosen->edge, beyond, geom, nBeyond) || !geom.GetFaceNormalAtPoint(nEnd, face, q, on))
    return nullptr;
  // The edge must be convex or flat: the lead runs on where the face beyond turns away. The
  // angle is measured between the normals into the material.
  const gp_Dir inEnd = nEnd.Reversed(), inBeyond = nBeyond.Reversed();
  const gp_Vec across = gp_Vec(lead).Crossed(gp_Vec(inEnd));
  if (across.Magnitude() < 1e-12) return nullptr;
  // Take lead +x and an end face facing +z, so the reference is +y. A side wall facing +x gives
  // -90 and passes, a flat continuation gives 0 and passes, and a wall rising towards -x gives +90
  // and is refused.
  if (platform::RealGreater(4, inBeyond.AngleWithRef(inEnd, gp_Dir(across)) * 180 / kPi, 0)) return nullptr;
  // Free space for the mill beyond the edge.
  std::vector<double> ahead;
  // The line starts 0.01 above the end face, so that it does not run within the face itself.
  geom.IntersectLineWithShapeEx(lead, q.Translated(gp_Vec(nEnd) * 0.01), fs.solid, nullptr, nullptr, nullptr, &ahead,
                                nullptr);
  // With the default values the limit is 5.0 / 2 + 3.0 = 5.5: a hit at 5.5 ends the attempt, one
  // at 5.6 does not. No hit at all means free space.
  if (!ahead.empty() &&
      platform::RealLessOrEqual(4, *std::min_element(ahead.begin(), ahead.end()), fs.leadMinDiameter / 2 + fs.leadLength))
    return nullptr;
  fs.log.push_back("LEADINOUT MIXED. NO_INTERSECTION. " + std::to_string(path.number));
  // The lead face: the free edge moved out by the lead length.
  TopoDS_Vertex va, vb;
  // The last argument makes the vertices follow the edge's orientation, so the outline runs vbe,
  // vae, va, vb and back to vbe. Neighbouring edges share the same vertex objects, which lets the
  // wire connect them.
  TopExp::Vertices(chosen->edge, va, vb, true);
  if (va.IsNull() || vb.IsNull()) return nullptr;
  const gp_Vec e = gp_Vec(lead) * fs.leadLength;
  const TopoDS_Vertex vae = BRepBuilderAPI_MakeVertex(BRep_Tool::Pnt(va).Translated(e));
  const TopoDS_Vertex vbe = BRepBuilderAPI_MakeVertex(BRep_Tool::Pnt(vb).Translated(e));
  BRepBuilderAPI_MakeWire outline;
  for (const TopoDS_Edge& edge : {TopoDS_Edge(BRepBuilderAPI_MakeEdge(vbe, vae)), TopoDS_Edge(BRepBuilderAPI_MakeEdge(vae, va)),
                                  chosen->edge, TopoDS_Edge(BRepBuilderAPI_MakeEdge(vb, vbe))})
    outline.Add(edge);
  if (!outline.IsDone()) return nullptr;
  // The surface is found from the outline and need not be a plane; when none fits, no lead is
  // made.
  BRepBuilderAPI_MakeFace made(outline.Wire(), false);
  if (!made.IsDone()) return nullptr;
  int key = 0;
  ScanFace* record = fs.AddFace(made.Face(), &key);
  if (!record) return nullptr;
  record->status = kStatusBuilt;
  const double b = GetBAngle(record->normal);
  // A negative angle is first raised by a full turn, so -30 becomes 330. B must be final before C,
  // which is computed from it.
  record->angleB = NormalizeBAngle(b < 0 ? b + 360 : b);
  record->angleC = NormalizeCAngle(GetCAngle(record->normal, record->angleB));
  if (AddFaceToPathEnd(&path, end, key, record)) fs.extraFaces.push_back(key);
  return record;
}

}  // namespace

// Puts the new face outside `endFace`, keeping `faces` and `faceKeys` in step. The front is tested
// first, so a one-face path grows at its front; on false the path is unchanged.
bool AddFaceToPathEnd(ScanPath* path, ScanFace* endFace, int key, ScanFace* newFace) {
  if (!path || !endFace || !newFace || !path->active || path->faces.empty()) return false;
  if (path->faces.front() == endFace) {
    path->faces.insert(path->faces.begin(), newFace);
    path->faceKeys.insert(path->faceKeys.begin(), key);
  } else if (path->faces.back() == endFace) {
    path->faces.push_back(newFace);
    path->faceKeys.push_back(key);
  } else {
    return false;
  }
  newFace->pathNumber = static_cast<int16_t>(path->number);
  path->extraFaceList.push_back(newFace);
  // A negative area adds nothing rather than shrinking the path's total.
  path->area += std::max(0.0, newFace->area);
  return true;
}

// Appends `edge2` of the links joined to the face with this key, skipping edges already in the
// sequence whatever their orientation. Earlier contents stay.
TopTools_SequenceOfShape& CollectFacesByTag(COCCFaceScan& fs, TopTools_SequenceOfShape& edges, int key) {
  for (const auto& [guest, links] : fs.extraFaceLinks)
    for (const auto& link : links) {
      if (link->joinedKey != key || link->edge2.IsNull()) continue;
      bool known = false;
      for (int i = 1; i <= edges.Length() && !known; ++i) known = edges(i).IsSame(link->edge2);
      if (!known) edges.Append(link->edge2);
    }
  return edges;
}

// Counts only edges new to the map, so an edge gathered before adds nothing to the result. Hole
// edges are left out, as only the outer wire is walked.
int CollectFaceEdgeKeys(TopTools_IndexedMapOfShape& edges, const ScanFace* face, COCCFaceScan& fs, bool clear) {
  if (clear) edges.Clear();
  if (!face || face->face.IsNull()) return 0;
  const int before = edges.Extent();
  const TopoDS_Wire wire = ShapeAnalysis::OuterWire(TopoDS::Face(face->face));
  if (!wire.IsNull())
    for (BRepTools_WireExplorer ex(wire); ex.More(); ex.Next()) edges.Add(ex.Current());
  TopTools_SequenceOfShape joined;
  CollectFacesByTag(fs, joined, face->key);
  for (int i = 1; i <= joined.Length(); ++i) edges.Add(joined(i));
  return edges.Extent() - before;
}

int BuildLeadInOut(std::vector<ScanFace*>& faces, ScanPath* path, COCCFaceScan& fs) {
  faces.clear();
  // A closed path has no ends to extend, and without a valid axis the lead direction cannot be
  // derived.
  if (!path || !path->active || !path->axisValid || path->closed || path->faces.empty()) return 0;
  if (IsRevolutionPath(*path)) return 0;
  // Both ends are taken as they are before either lead goes in.
  const size_t n = path->faces.size();
  ScanFace* first = path->faces.front();
  ScanFace* last = path->faces.back();
  const ScanFace* secondFirst = n >= 2 ? path->faces[1] : nullptr;
  // Read later, this index would be off: once a lead L is in front of faces A and B, position n -
  // 2 = 0 holds L instead of A.
  const ScanFace* secondLast = n >= 2 ? path->faces[n - 2] : nullptr;
  if (ScanFace* lead = BuildLead(fs, *path, first, secondFirst)) faces.push_back(lead);
  // A one-face path gets a single attempt, since both of its ends are the same face.
  if (n > 1)
    if (ScanFace* lead = BuildLead(fs, *path, last, secondLast)) faces.push_back(lead);
  return faces.empty() ? 0 : 1;
}

}  // namespace recognition::scan
