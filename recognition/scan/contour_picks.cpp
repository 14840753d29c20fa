/*
 * Turns edges or faces picked on a solid into a contour with a direction, two end points and a
 * depth, then hands it on for machining. Picks build an ordered chain: edges_ in edge mode,
 * shapes_ with the parallel points_ in shape mode. Build finds the direction, measures the extent
 * along it and sets built_, which Invert and Accept require. The toolkit's recogFace is shared
 * state: shape picks gather their axis in it, Build reads it and later writes the result there, so
 * Reset must come before a new chain.
 */
#include "recognition/scan/contour_picks.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopTools_SequenceOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

#include "geom3d/occ_geom3d.h"
#include "recognition/contours.h"
#include "recognition/recognition_run.h"

namespace recognition::scan {

namespace {

constexpr double kSameTol = 1e-3;

// The maker is shared by every ContourPicks object and is built on the first call, so installing
// it does not depend on the order of static initialisation.
ContourPicks::Maker& InstalledMaker() {
  static ContourPicks::Maker maker;
  return maker;
}

gp_Pnt Undefined() {
  gp_Pnt p;
  return COCCGeom3D::SetUndefinedPoint(p);
}

// Three points that tell an edge's place: its ends and its middle.
bool EdgePoints(const TopoDS_Edge& e, gp_Pnt out[3]) {
  if (!BRep_Tool::IsGeometric(e)) return false;
  BRepAdaptor_Curve c(e);
  out[0] = c.Value(c.FirstParameter());
  out[1] = c.Value(c.LastParameter());
  out[2] = c.Value((c.FirstParameter() + c.LastParameter()) / 2);
  return true;
}

// The ends may match in swapped order, because a copy's curve can run the other way. The middle is
// needed too: two half circles of radius 5 share both ends, yet their middles lie 10 apart.
bool SameEdgePlace(const TopoDS_Edge& a, const TopoDS_Edge& b) {
  gp_Pnt p[3], q[3];
  if (!EdgePoints(a, p) || !EdgePoints(b, q)) return false;
  const bool ends = (p[0].Distance(q[0]) < kSameTol && p[1].Distance(q[1]) < kSameTol) ||
                    (p[0].Distance(q[1]) < kSameTol && p[1].Distance(q[0]) < kSameTol);
  return ends && p[2].Distance(q[2]) < kSameTol;
}

void FaceMeasure(const TopoDS_Face& f, double& area, gp_Pnt& centre) {
  GProp_GProps props;
  BRepGProp::SurfaceProperties(f, props);
  area = props.Mass();
  centre = props.CentreOfMass();
}

TopTools_ListOfShape AsList(const std::vector<TopoDS_Edge>& edges) {
  TopTools_ListOfShape list;
  for (const TopoDS_Edge& e : edges) list.Append(e);
  return list;
}

TopTools_ListOfShape AsList(const std::vector<TopoDS_Shape>& shapes) {
  TopTools_ListOfShape list;
  for (const TopoDS_Shape& s : shapes) list.Append(s);
  return list;
}

// IsSame ignores orientation, so an edge met again from the neighbouring face, where it runs
// reversed, counts as already held.
bool Contains(const std::vector<TopoDS_Edge>& edges, const TopoDS_Shape& s) {
  return std::any_of(edges.begin(), edges.end(), [&](const TopoDS_Edge& e) { return e.IsSame(s); });
}

}  // namespace

ContourPicks::ContourPicks(RecognitionRun& run) : run_(run) { Reset(kEdges); }

void ContourPicks::SetMaker(Maker maker) { InstalledMaker() = std::move(maker); }

void ContourPicks::Reset(int kind) {
  kind_ = kind;
  edges_.clear();
  shapes_.clear();
  points_.clear();
  reference_.Nullify();
  contourFace_.Nullify();
  side_ = 0;
  depth_ = 0;
  // ends_ and dir_ keep their old values; this flag marks them as stale.
  built_ = false;
  // Axes left in recogFace by an earlier chain could otherwise decide the direction of the next
  // one.
  if (run_.geom) {
    run_.geom->ResetRecogFace(kind);
    run_.geom->ResetRecogFaceGeometry();
  }
}

TopoDS_Shape ContourPicks::OwnShape(const TopoDS_Shape& picked) const {
  if (picked.IsNull()) return {};
  switch (picked.ShapeType()) {
    case TopAbs_EDGE: {
      // The map lookup settles a pick made on the solid itself; the search by place below is for
      // copies and returns the solid's own edge, which later map lookups need.
      if (run_.edgeFaceMap.Contains(picked)) return picked;
      const TopoDS_Edge& e = TopoDS::Edge(picked);
      for (int i = 1; i <= run_.edgeFaceMap.Extent(); ++i)
        if (SameEdgePlace(e, TopoDS::Edge(run_.edgeFaceMap.FindKey(i)))) return run_.edgeFaceMap.FindKey(i);
      return {};
    }
    case TopAbs_FACE: {
      if (run_.faces.Contains(picked)) return picked;
      double area = 0, a = 0;
      gp_Pnt centre, c;
      FaceMeasure(TopoDS::Face(picked), area, centre);
      for (int i = 1; i <= run_.faces.Extent(); ++i) {
        FaceMeasure(TopoDS::Face(run_.faces(i)), a, c);
        if (std::fabs(a - area) < kSameTol && c.Distance(centre) < kSameTol) return run_.faces(i);
      }
      return {};
    }
    default:
      return picked;
  }
}

std::string ContourPicks::AddEdge(const TopoDS_Edge& edge) {
  if (edges_.empty()) {
    edges_.push_back(edge);
    return "IDS_EDGE_FOUND";
  }
  // Any edge already in the chain: in a closed loop a middle edge touches both ends.
  if (Contains(edges_, edge)) return "IDS_EDGE_ALREADY_EXISTING";
  TopoDS_Vertex v;
  // The end of the chain is tried before its front, so an edge that closes the loop is appended.
  // With the chain A-B, an edge touching B gives A-B-C, one touching just A gives C-A-B.
  if (run_.geom->GetCommonVertex(edge, edges_.back(), v) == 1) {
    edges_.push_back(edge);
    return "IDS_EDGE_FOUND";
  }
  if (run_.geom->GetCommonVertex(edge, edges_.front(), v) == 1) {
    edges_.insert(edges_.begin(), edge);
    return "IDS_EDGE_FOUND";
  }
  return "IDS_EDGES_NOT_CONNECTED";
}

// The edges go into a local vector first, so a wire with an edge foreign to the solid leaves the
// current chain as it was.
bool ContourPicks::SetWire(const TopoDS_Wire& wire) {
  std::vector<TopoDS_Edge> edges;
  for (BRepTools_WireExplorer it(wire); it.More(); it.Next()) {
    const TopoDS_Shape own = OwnShape(it.Current());
    if (own.IsNull()) return false;
    edges.push_back(TopoDS::Edge(own));
  }
  if (edges.empty()) return false;
  edges_ = std::move(edges);
  reference_.Nullify();
  FindContourFace();
  if (!contourFace_.IsNull()) {
    reference_ = contourFace_;
  } else {
    TopoDS_Face first;
    if (run_.geom->GetFirstAncestorFace(first, edges_.front(), run_.edgeFaceMap)) reference_ = first;
  }
  return true;
}

std::string ContourPicks::AddFace(const TopoDS_Face& face, const gp_Lin* pickLine) {
  // Any face already in the chain: in a ring of faces a middle one borders both ends.
  if (std::any_of(shapes_.begin(), shapes_.end(), [&](const TopoDS_Shape& s) { return s.IsSame(face); }))
    return "IDS_FACE_ALREADY_EXISTING";
  const TopTools_ListOfShape chain = AsList(shapes_);
  // The link tells where the face joins: -1 in front, 0 nowhere, 1000 already there, other values
  // at the end.
  const int link = run_.geom->GetChainLinkByEdge(chain, face);
  if (link == 1000) return "IDS_FACE_ALREADY_EXISTING";
  // The axis is added to the toolkit's state just for a face that connects, hence the order of the
  // two tests; a refusal by either leaves the chain unchanged.
  if (link == 0 || run_.geom->AddSelectedFaceAxis(face) != 1) return "IDS_SHAPES_NOT_CONNECTED";
  gp_Pnt point = Undefined();
  if (pickLine) {
    try {
      IntCurvesFace_ShapeIntersector hit;
      hit.Load(face, 1e-6);
      hit.PerformNearest(*pickLine, -1e9, 1e9);
      if (hit.IsDone() && hit.NbPnt() > 0) point = hit.Pnt(1);
    } catch (const Standard_Failure&) {
      // The face keeps the undefined point.
    }
  }
  if (link == -1) {
    shapes_.insert(shapes_.begin(), face);
    points_.insert(points_.begin(), point);
  } else {
    shapes_.push_back(face);
    points_.push_back(point);
  }
  return "IDS_FACE_FOUND";
}

std::string ContourPicks::AddShapeEdge(const TopoDS_Edge& edge) {
  if (std::any_of(shapes_.begin(), shapes_.end(), [&](const TopoDS_Shape& s) { return s.IsSame(edge); }))
    return "IDS_EDGE_ALREADY_EXISTING";
  const TopTools_ListOfShape chain = AsList(shapes_);
  const int link = run_.geom->GetChainLinkByVertex(edge, chain);
  if (link == 0) return "IDS_EDGES_NOT_CONNECTED";
  if (link == 1000) return "IDS_EDGE_ALREADY_EXISTING";
  if (run_.geom->GetEdgeFacesAxes(run_.edgeFaceMap, edge) != 1) return "IDS_EDGES_NOT_CONNECTED";
  if (link == -1) {
    shapes_.insert(shapes_.begin(), edge);
    points_.insert(points_.begin(), Undefined());
  } else {
    shapes_.push_back(edge);
    points_.push_back(Undefined());
  }
  return "IDS_EDGE_FOUND";
}

// A face that holds every edge must hold the first, so testing that edge's faces is enough. For
// the rim of a rectangular pocket, the wall at the first edge holds one edge of four, the face
// around the rim all four. With a single edge, the first face that has an axis wins.
void ContourPicks::FindContourFace() {
  contourFace_.Nullify();
  if (edges_.empty() || !run_.edgeFaceMap.Contains(edges_.front())) return;
  for (const TopoDS_Shape& f : run_.edgeFaceMap.FindFromKey(edges_.front())) {
    gp_Dir normal, axis;
    if (run_.geom->GetFaceAxis(TopoDS::Face(f), normal, axis) != 1) continue;
    const bool holdsAll = std::all_of(edges_.begin(), edges_.end(), [&](const TopoDS_Edge& e) {
      if (!run_.edgeFaceMap.Contains(e)) return false;
      for (const TopoDS_Shape& g : run_.edgeFaceMap.FindFromKey(e))
        if (g.IsSame(f)) return true;
      return false;
    });
    if (holdsAll) {
      contourFace_ = TopoDS::Face(f);
      return;
    }
  }
}

bool ContourPicks::DirectionOfEdges(gp_Dir& dir) {
  COCCGeom3D& g = *run_.geom;
  TopTools_SequenceOfShape group, adjacent;
  if (!reference_.IsNull()) group.Append(reference_);
  gp_Dir axis(0, 0, 1);
  int neighbour = 0;
  // A non-zero result means the toolkit found an axis, with the reference face, if any, as the
  // start of the group; the two fallbacks below run when it returns 0.
  if (g.ClassifyFaceGroup(AsList(edges_), run_.edgeFaceMap, group, run_.vertexEdgeMap, axis, adjacent, &run_.solid,
                          &neighbour, 1) != 0) {
    dir = axis;
    return true;
  }
  // The faces on both sides of each edge agree on one axis.
  g.ResetRecogFace(kEdges);
  for (const TopoDS_Edge& e : edges_) g.GetEdgeFacesAxes(run_.edgeFaceMap, e);
  if (g.recogFace.auxInt2 == 1) {
    dir = g.recogFace.axisDir;
    return true;
  }
  // A contour on one plane face runs across its normal.
  gp_Dir normal;
  if (!contourFace_.IsNull() && g.GetFaceAxis(contourFace_, normal, axis) == 1) {
    dir = normal;
    return true;
  }
  return false;
}

bool ContourPicks::Extremes(const gp_Dir& dir, gp_Pnt& low, gp_Pnt& high) const {
  // The faces that hold the contour's edges give how far it reaches along the direction.
  double lo = std::numeric_limits<double>::max(), hi = -lo;
  gp_XYZ centre(0, 0, 0);
  int count = 0;
  auto take = [&](const gp_Pnt& p) {
    const double t = p.XYZ().Dot(dir.XYZ());
    lo = std::min(lo, t);
    hi = std::max(hi, t);
  };
  for (const TopoDS_Edge& e : edges_) {
    gp_Pnt p[3];
    if (!EdgePoints(e, p)) continue;
    for (const gp_Pnt& q : p) {
      centre += q.XYZ();
      ++count;
    }
    if (!run_.edgeFaceMap.Contains(e)) continue;
    for (const TopoDS_Shape& f : run_.edgeFaceMap.FindFromKey(e))
      for (TopExp_Explorer v(f, TopAbs_VERTEX); v.More(); v.Next()) take(BRep_Tool::Pnt(TopoDS::Vertex(v.Current())));
  }
  if (count == 0 || hi - lo < kSameTol) return false;
  centre /= count;
  const double c = centre.Dot(dir.XYZ());
  // Both points lie on the line through the centre along dir. With centre (10, 20, 5), dir along
  // Z, lo 0 and hi 8, c is 5 and the points are (10, 20, 0) and (10, 20, 8).
  low = gp_Pnt(centre + dir.XYZ() * (lo - c));
  high = gp_Pnt(centre + dir.XYZ() * (hi - c));
  return true;
}

ContourPicks::BuildResult ContourPicks::Build(std::string& message) {
  message.clear();
  // Stays false on each failing return, so Accept then refuses and Invert does nothing.
  built_ = false;
  COCCGeom3D& g = *run_.geom;
  gp_Dir dir(0, 0, 1);
  if (kind_ == kShapes) {
    // The faces of the chain border the contour: its edges are those they share with a plane
    // face across the direction.
    if (g.recogFace.auxInt2 != 1) {
      message = "IDS_INSUFFICENT_DATA";
      return kFailed;
    }
    dir = g.recogFace.axisDir;
    edges_.clear();
    std::vector<TopoDS_Face> faces;
    for (const TopoDS_Shape& s : shapes_)
      if (s.ShapeType() == TopAbs_FACE) faces.push_back(TopoDS::Face(s));
    for (const TopoDS_Face& f : faces)
      for (TopExp_Explorer ex(f, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Shape& e = ex.Current();
        if (Contains(edges_, e) || !run_.edgeFaceMap.Contains(e)) continue;
        for (const TopoDS_Shape& other : run_.edgeFaceMap.FindFromKey(e)) {
          if (other.IsSame(f)) continue;
          gp_Dir normal, axis;
          // The tolerance is 0.01 radian, about 0.57 degrees, and opposite normals count as
          // parallel. An edge between two walls is left out here, since the wall beyond it has its
          // normal across the direction.
          if (g.GetFaceAxis(TopoDS::Face(other), normal, axis) == 1 && normal.IsParallel(dir, 0.01)) {
            edges_.push_back(TopoDS::Edge(e));
            break;
          }
        }
      }
    // One rim of the chain: the edges at the far end along the direction are the bottom's.
    gp_Pnt low, high;
    if (edges_.empty() || !Extremes(dir, low, high)) {
      message = "IDS_INSUFFICENT_DATA";
      return kFailed;
    }
    // Walls reaching from 0 to 10 along dir give rim edges at both levels; those whose middle lies
    // within 0.001 of 10 stay.
    const double top = high.XYZ().Dot(dir.XYZ());
    edges_.erase(std::remove_if(edges_.begin(), edges_.end(),
                                [&](const TopoDS_Edge& e) {
                                  gp_Pnt p[3];
                                  return !EdgePoints(e, p) || std::fabs(p[2].XYZ().Dot(dir.XYZ()) - top) > kSameTol;
                                }),
                 edges_.end());
  } else if (!DirectionOfEdges(dir)) {
    message = "IDS_INSUFFICENT_DATA";
    return kFailed;
  }
  // No edge may be left at the far level; the build then fails with an empty message, as it does
  // for the reference face test below.
  if (edges_.empty()) return kFailed;
  FindContourFace();
  if (!reference_.IsNull() && g.IsPlaneParallelToDir(reference_, dir)) return kFailed;
  gp_Pnt low, high;
  if (!Extremes(dir, low, high)) {
    message = "IDS_INSUFFICENT_DATA";
    return kFailed;
  }
  // The first side is the one the contour lies on.
  gp_XYZ at(0, 0, 0);
  int n = 0;
  for (const TopoDS_Edge& e : edges_) {
    gp_Pnt p[3];
    if (!EdgePoints(e, p)) continue;
    at += p[2].XYZ();
    ++n;
  }
  at /= std::max(n, 1);
  const bool nearLow = gp_Pnt(at).Distance(low) <= gp_Pnt(at).Distance(high);
  ends_[0] = nearLow ? low : high;
  ends_[1] = nearLow ? high : low;
  // Runs from the far end to the near one. Extremes has refused extents under 0.001, so the vector
  // cannot be null, which gp_Dir would reject. With low at Z 0, high at Z 10 and the contour at
  // 10, dir_ is +Z.
  dir_ = gp_Dir(gp_Vec(ends_[1], ends_[0]));
  depth_ = ends_[0].Distance(ends_[1]);
  if (std::fabs(depth_) < 5e-5) depth_ = 0;
  side_ = 0;
  // Past the far end there is material: the contour is blind and has one side only.
  const gp_Pnt beyond = ends_[1].Translated(gp_Vec(dir_) * -0.01);
  BRepClass3d_SolidClassifier inside(run_.solid, beyond, 1e-6);
  g.recogFace.axisDir = dir_;
  g.recogFace.endPoint[0] = ends_[0];
  g.recogFace.endPoint[1] = ends_[1];
  g.recogFace.endDir[0] = dir_;
  g.recogFace.endDir[1] = dir_.Reversed();
  g.recogFace.swapEnds = false;
  g.recogFace.nominalDepth = depth_;
  built_ = true;
  return inside.State() == TopAbs_IN ? kFlat : kSided;
}

void ContourPicks::Invert() {
  if (!built_) return;
  side_ = 1 - side_;
  run_.geom->recogFace.swapEnds = side_ == 1;
}

gp_Pnt ContourPicks::SidePoint() const { return ends_[side_]; }

// On either side the direction points from the opposite end towards SidePoint: +Z at the upper end
// gives -Z at the lower one.
gp_Dir ContourPicks::SideDirection() const { return side_ == 0 ? dir_ : dir_.Reversed(); }

int ContourPicks::Accept(bool flat, std::string& report) {
  report.clear();
  if (!built_) return 0;
  // A picked contour is the user's: its working side is found by the axis meeting the face, not
  // by the pipeline's guess; the run's own mode comes back afterwards.
  struct PickedMode {
    RecognitionRun& run;
    // Read before the constructor body changes the mode; the destructor puts it back on each
    // return and when a maker throws.
    const bool was = run.automaticMode;
    explicit PickedMode(RecognitionRun& r) : run(r) { run.automaticMode = false; }
    ~PickedMode() { run.automaticMode = was; }
  } picked(run_);
  // An installed maker decides alone, even when no contour face was found; flat reaches just the
  // maker.
  if (InstalledMaker()) return InstalledMaker()(run_, *this, flat, report);
  if (contourFace_.IsNull()) return 0;
  return AnalyzeFaceContour(run_, edges_, contourFace_, report, 1);
}

}  // namespace recognition::scan
