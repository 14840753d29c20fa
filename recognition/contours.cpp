#include "recognition/contours.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <ShapeAnalysis.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax1.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopTools_SequenceOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/runtime_data.h"
#include "geom3d/occ_geom3d.h"
#include "recognition/feature_machinings.h"
#include "recognition/feature_of_shape.h"
#include "recognition/recognition_run.h"

namespace recognition {

namespace {

// The plane of a planar face with its normal out of the material; false for other faces.
bool FacePlane(const TopoDS_Face& face, gp_Pnt& point, gp_Dir& normal) {
  BRepAdaptor_Surface s(face, Standard_False);
  if (s.GetType() != GeomAbs_Plane) return false;
  const gp_Pln pl = s.Plane();
  point = pl.Location();
  normal = pl.Axis().Direction();
  if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
  return true;
}

bool IsParallel(const gp_Dir& a, const gp_Dir& b, double tol) {
  const double ang = a.Angle(b);
  return ang <= tol || ang >= M_PI - tol;
}

// A wall of a prismatic feature: a plane containing the direction or a cylinder along it.
bool RunsAlongDirection(const TopoDS_Face& f, const gp_Dir& d, bool& cylinder) {
  BRepAdaptor_Surface s(f, Standard_False);
  cylinder = s.GetType() == GeomAbs_Cylinder;
  if (s.GetType() == GeomAbs_Plane) return std::fabs(s.Plane().Axis().Direction().Angle(d) - M_PI / 2) <= 0.001;
  if (cylinder) return IsParallel(s.Cylinder().Axis().Direction(), d, 0.001);
  return false;
}

// Signed distances along d of the face's vertices from p0: lowest and highest.
void ExtentAlong(const TopoDS_Face& f, const gp_Pnt& p0, const gp_Dir& d, double& lo, double& hi) {
  for (TopExp_Explorer vx(f, TopAbs_VERTEX); vx.More(); vx.Next()) {
    const double t = gp_Vec(p0, BRep_Tool::Pnt(TopoDS::Vertex(vx.Current()))).Dot(gp_Vec(d));
    lo = std::min(lo, t), hi = std::max(hi, t);
  }
}



}  // namespace

double FeatureRotation(int kind, const gp_Dir& direction, const gp_Dir& refDirection, double cAngle) {
  if (kind == kHole) return 0;
  const gp_Dir ref = gp_Dir(1, 0, 0).Rotated(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), cAngle * M_PI / 180);
  if (ref.IsParallel(refDirection, 1e-12) && ref.Angle(refDirection) < 1e-9) return 0;
  double a = ref.AngleWithRef(refDirection, direction) * 180 / M_PI;
  a = std::trunc(a * 1000 + (a > 0 ? 0.01 : a < 0 ? -0.01 : 0)) / 1000;
  if (EqualAt(a, 0, 4)) a = 0;
  if (kind == kPocket || kind == kSlot) {
    if (a < 0) a += 180;
    if (a >= 180) a -= 180;
    if (EqualAt(a, 180, 4)) a = 0;
  }
  return a;
}

bool MakeFeatureFromContour(uint8_t& notFeature, const SketchContourInput& contour, double depth,
                            const RunOptions& options, RecognisedFeature& record) {
  notFeature = 0;
  SketchContourSettings settings;
  settings.minDiam = options.recog.MinDiam > 0 ? options.recog.MinDiam : 3.0;
  settings.machineId = options.machineId;
  if (options.recog.TappedHoleThreadMaxPitch > 0) settings.threadMaxPitch = options.recog.TappedHoleThreadMaxPitch;
  if (options.recog.TappedHoleThreadCenterTolerance > 0)
    settings.threadCenterTolerance = options.recog.TappedHoleThreadCenterTolerance;
  CSketchContour sketch(settings);
  SketchContourResult r;
  const int kind = sketch.Classify(&contour, &r);
  if (kind == -1 || kind == -2) notFeature = 1;
  if (kind <= 0) return false;
  record = RecognisedFeature{};
  record.Kind = kind;
  record.ContourFlag = r.Threaded;
  record.Aux1 = r.OuterDiameter;
  record.Aux2 = r.NotchDiameter;
  record.Aux4 = r.BaseDiameter;
  record.Direction = contour.direction;
  SetFeatureAngles(record, options.recog.BAnglePrecision, options.recog.CAnglePrecision);
  record.RefDirection = r.RefDirection;
  record.Size1 = r.Size1, record.Size2 = r.Size2, record.Size3 = r.Size3;
  record.IsThrough = 1;
  const double d = depth > 0 ? depth : options.recog.DefaultDepth;
  record.Depth = std::trunc(d * 1000) / 1000;
  record.Rotation = FeatureRotation(kind, record.Direction, record.RefDirection, record.CAngle);
  record.Origin = r.Centre;
  return true;
}

namespace {

TopTools_ListOfShape AsList(const std::vector<TopoDS_Edge>& edges) {
  TopTools_ListOfShape l;
  for (const TopoDS_Edge& e : edges) l.Append(e);
  return l;
}

// The edges rebuilt as one chain: each edge that attaches to an end of the chain so far and whose
// two faces are planes or cylinders; the faces' axes decide the set's direction.
void ChainContourEdges(COCCGeom3D& g, const TopTools_IndexedDataMapOfShapeListOfShape& edgeFaces,
                       const std::vector<TopoDS_Edge>& edges, TopTools_ListOfShape& chain) {
  chain.Clear();
  for (const TopoDS_Edge& e : edges) {
    const int link = g.GetChainLinkByVertex(e, chain);
    if (link == 0 || link == 1000 || g.GetEdgeFacesAxes(edgeFaces, e) != 1) continue;
    if (link < 0) chain.Prepend(e);
    else chain.Append(e);
  }
}

// The faces that run along the direction beside the contour: a wall plane (normal across the
// direction) or a cylinder about it, each once, in the order of the edges.
void SideFacesOfEdges(const COCCGeom3D& g, const TopTools_IndexedDataMapOfShapeListOfShape& edgeFaces,
                      const TopTools_ListOfShape& chain, const gp_Dir& d, TopTools_SequenceOfShape& out) {
  for (const TopoDS_Shape& e : chain) {
    if (!edgeFaces.Contains(e)) continue;
    for (const TopoDS_Shape& f : edgeFaces.FindFromKey(e)) {
      gp_Dir faceDir, axisDir;
      const int r = g.GetFaceAxis(TopoDS::Face(f), faceDir, axisDir);
      const bool along = (r == 1 && std::fabs(faceDir.Angle(d) - M_PI / 2) <= 0.001) ||
                         (r == 2 && IsParallel(axisDir, d, 0.001));
      if (along) out.Append(f);
    }
  }
}

// Whether the direction points from the contour towards its side faces (into the material).
bool IsDirectionTowardsFaces(const COCCGeom3D& g, const TopTools_ListOfShape& faces, const gp_Dir& d,
                             const TopTools_ListOfShape& contour) {
  TopoDS_Compound c;
  BRep_Builder b;
  b.MakeCompound(c);
  for (const TopoDS_Shape& f : faces) b.Add(c, f);
  gp_Pnt at;
  g.GetEdgeListCentre(contour, at);
  if (COCCGeom3D::IsUndefinedPoint(at)) return false;
  const gp_Vec v(at, g.GetCentreOfMass(c, 2));
  return v.Magnitude() > 1e-9 && RoundTo(v.Normalized().Dot(gp_Vec(d)), 4) > 0;
}

// Whether the contour's walls rise out of the face rather than sink into it: the contour then bounds
// material left standing (an island in a groove, a boss), which no tool mills away. Tested just
// off the face, on both sides of the middle of one edge: one side is the contour's inside.
bool BoundsStandingMaterial(const TopoDS_Shape& solid, const TopoDS_Face& face, const std::vector<TopoDS_Edge>& edges) {
  gp_Pnt p0;
  gp_Dir n;
  if (solid.IsNull() || !FacePlane(face, p0, n)) return false;
  constexpr double kProbe = 0.05;
  for (const TopoDS_Edge& e : edges) {
    if (BRep_Tool::Degenerated(e)) continue;
    const BRepAdaptor_Curve c(e);
    gp_Pnt p;
    gp_Vec t;
    c.D1((c.FirstParameter() + c.LastParameter()) / 2, p, t);
    const gp_Vec across = gp_Vec(n).Crossed(t);
    if (across.Magnitude() < 1e-9) continue;
    const gp_Vec side = across.Normalized() * kProbe, up = gp_Vec(n) * kProbe;
    BRepClass3d_SolidClassifier classifier(solid);
    for (const gp_Vec& off : {side + up, -side + up}) {
      classifier.Perform(p.Translated(off), 1e-7);
      if (classifier.State() == TopAbs_IN) return true;
    }
    return false;
  }
  return false;
}

// Contours that another recogniser or another face makes: their walls are a feature's already; a
// round hole the hole recogniser drills; a feature through the bar, which is made from its
// opening farther from the centre of the section (from the first face of the two when both are
// as far).
bool LeftToAnotherPass(RecognitionRun& run, const std::vector<TopoDS_Edge>& edges, const TopoDS_Face& face,
                       const TopTools_SequenceOfShape& sides) {
  for (int i = 1; i <= sides.Length(); ++i)
    if (run.usedFaces.count(run.faces.FindIndex(sides(i)))) return true;
  gp_Pnt p0;
  gp_Dir n;
  if (!FacePlane(face, p0, n)) return false;
  double lo = std::numeric_limits<double>::max(), hi = -lo;
  bool cylinders = false;
  std::vector<int> walls;
  for (int i = 1; i <= sides.Length(); ++i) {
    bool cyl = false;
    RunsAlongDirection(TopoDS::Face(sides(i)), n, cyl);
    cylinders = cylinders || cyl;
    walls.push_back(run.faces.FindIndex(sides(i)));
    ExtentAlong(TopoDS::Face(sides(i)), p0, n, lo, hi);
  }
  if (walls.empty() || RoundTo(-lo, 3) <= 0) return false;
  // The far side: a floor facing out of the feature (blind) or another face of the solid that the
  // walls open on (through).
  bool floor = false, farFace = false;
  for (int i = 1; i <= sides.Length(); ++i) {
    for (TopExp_Explorer ex(sides(i), TopAbs_EDGE); ex.More(); ex.Next()) {
      const int idx = run.edgeFaceMap.FindIndex(ex.Current());
      if (idx == 0) continue;
      for (const TopoDS_Shape& s : run.edgeFaceMap(idx)) {
        const int k = run.faces.FindIndex(s);
        if (s.IsSame(face) || std::find(walls.begin(), walls.end(), k) != walls.end()) continue;
        gp_Pnt q;
        gp_Dir m;
        if (!FacePlane(TopoDS::Face(s), q, m) || !IsParallel(m, n, 0.001)) continue;
        if (!EqualAt(gp_Vec(p0, q).Dot(gp_Vec(n)), lo, 2)) continue;
        if (m.Angle(n) < 0.001) floor = true;
        else farFace = true;
      }
    }
  }
  SketchContourInput sketch;
  sketch.edges = edges;
  sketch.direction = n;
  uint8_t notFeature = 0;
  RecognisedFeature f;
  if (!MakeFeatureFromContour(notFeature, sketch, -lo, run.options, f)) return false;
  if (!floor && farFace) {
    auto fromCentre = [&](const gp_Pnt& p) { return std::hypot(p.Y() - run.sectionCentreY, p.Z() - run.sectionCentreZ); };
    const gp_Pnt there = f.Origin.Translated(gp_Vec(n) * lo);
    if (RoundTo(fromCentre(there) - fromCentre(f.Origin), 2) > 0) return true;
  }
  // A round pocket too wide to drill is no hole: it is milled as a shape.
  const bool drillable = f.Kind == kTapped || RoundTo(f.Size1 - run.options.recog.MaxDiam, 4) <= 0;
  return (f.Kind == kHole || f.Kind == kTapped) && drillable && cylinders && run.options.recog.AutoRecogAutoHoles >= 1;
}

}  // namespace

int AnalyzeFaceContour(RecognitionRun& run, const std::vector<TopoDS_Edge>& edges, const TopoDS_Face& face,
                       std::string& text, int contourNumber, std::vector<TopoDS_Face>* faces) {
  text.clear();
  if (faces) faces->clear();
  if (!run.geom || edges.empty()) return 0;
  COCCGeom3D& g = *run.geom;
  RecogFaceData& set = g.recogFace;
  g.ResetRecogFace(0);
  g.ResetRecogFaceGeometry();
  set.axisDir = gp_Dir(1, 0, 0);
  if (BoundsStandingMaterial(run.solid, face, edges)) return 0;

  // The direction of the group the contour bounds.
  const TopTools_ListOfShape boundary = AsList(edges);
  TopTools_SequenceOfShape group, classified;
  group.Append(face);
  gp_Dir axis(1, 0, 0);
  int neighbours = 0;
  const int code = g.ClassifyFaceGroup(boundary, run.edgeFaceMap, group, run.vertexEdgeMap, axis, classified,
                                       &run.solid, &neighbours, contourNumber);
  TopTools_ListOfShape chain;
  if (code != 0) {
    chain = boundary;
    set.axisDir = axis;
    set.auxInt2 = 1;
  } else {
    ChainContourEdges(g, run.edgeFaceMap, edges, chain);
  }
  for (const TopoDS_Shape& e : chain) set.featureShapes.Append(e);
  const gp_Dir d = set.axisDir;
  if (chain.IsEmpty() || set.auxInt2 != 1 || g.IsPlaneParallelToDir(face, d)) return 0;

  // The side faces, and the two extreme points of their outer wires along the direction.
  TopTools_SequenceOfShape candidates;
  if (code > 0 && neighbours) candidates = classified;
  else SideFacesOfEdges(g, run.edgeFaceMap, chain, d, candidates);
  TopTools_SequenceOfShape sides;
  gp_Pnt low, high;
  bool measured = false;
  for (int i = 1; i <= candidates.Length(); ++i) {
    const TopoDS_Face f = TopoDS::Face(candidates(i));
    if (COCCGeom3D::FindShapeIndex(sides, f)) continue;
    sides.Append(f);
    set.facePoints.Append(COCCGeom3D::UndefinedPoint());
    const TopoDS_Wire outer = ShapeAnalysis::OuterWire(f);
    gp_Pnt top, bottom;
    if (outer.IsNull() || g.GetExtentAlongDirection(outer, gp_Vec(d), &top, &bottom, 3) < 0) continue;
    auto beyond = [&](const gp_Pnt& from, const gp_Pnt& to) {
      const gp_Vec v(from, to);
      return v.Magnitude() > 0 && v.Angle(gp_Vec(d)) <= M_PI / 2;
    };
    if (!measured || beyond(high, top)) high = top;
    if (!measured || beyond(bottom, low)) low = bottom;
    measured = true;
  }
  if (sides.IsEmpty() || !measured || LeftToAnotherPass(run, edges, face, sides)) return 0;
  for (int i = 1; i <= sides.Length(); ++i) {
    set.featureFaces.Append(sides(i));
    if (faces) faces->push_back(TopoDS::Face(sides(i)));
  }

  const int sections = g.AnalyzeRecogFaceBySections(run.edgeFaceMap, set.facePoints,
                                                    run.options.recog.AutoHoleStartDepth, low, high);
  if (sections == 1) {
    // The working end is the one the contour opens at.
    const bool towards = run.automaticMode ? IsDirectionTowardsFaces(g, set.featureFaces, d, boundary)
                                           : g.IntersectAxisWithFace(d, set.featureFaces, face, low) > 0;
    if (towards) set.swapEnds = !set.swapEnds;
    gp_Pnt opposite, working;
    gp_Dir workingDir;
    g.GetHoleEndAxis(opposite, working, workingDir);
    const gp_Vec across(opposite, working);
    double depth = across.Magnitude() > 0 ? std::fabs(std::cos(across.Angle(gp_Vec(d))) * across.Magnitude()) : 0;
    COCCGeom3D::SnapValue(depth, 0);
    set.nominalDepth = depth;
  } else if (sections != 2) {
    run.Trace("CONTOUR " + std::to_string(contourNumber) + " OF FACE " + std::to_string(run.faces.FindIndex(face)) +
              ": NO SECTION OF ITS WALLS");
    return 0;
  } else if (run.options.recog.AutoRecogAutoHoles >= 1) {
    // A countersink's cones and bore are the hole recogniser's, which makes the drilling too.
    return 0;
  }
  uint8_t done = 0;
  int result = -1000;
  const int made = FeatureOfShape(done, text, run, sections == 2, false, &result);
  if (made || result == kAlreadyExisting)
    for (int i = 1; i <= sides.Length(); ++i) run.usedFaces.insert(run.faces.FindIndex(sides(i)));
  set.facePoints.Clear();
  return made;
}

void RecognizeInnerContoursOfFace(RecognitionRun& run, const TopTools_IndexedDataMapOfShapeListOfShape& edgeFaces,
                                  const TopoDS_Face& face, std::string& resultText, void (*progress)(int)) {
  if (progress) progress(0);
  const TopoDS_Wire outer = ShapeAnalysis::OuterWire(face);
  int number = 0, position = 0;
  for (TopExp_Explorer wires(face, TopAbs_WIRE); wires.More(); wires.Next()) {
    const TopoDS_Wire w = TopoDS::Wire(wires.Current());
    if (!outer.IsNull() && w.IsSame(outer) && run.options.recog.ShapeIgnoreExt) continue;
    std::vector<TopoDS_Edge> edges;
    for (BRepTools_WireExplorer ex(w, face); ex.More(); ex.Next()) {
      // The edge as the solid holds it.
      const int idx = edgeFaces.FindIndex(ex.Current());
      edges.push_back(idx ? TopoDS::Edge(edgeFaces.FindKey(idx)) : ex.Current());
    }
    std::string text;
    AnalyzeFaceContour(run, edges, face, text, ++number);
    resultText += text;
    if (progress) progress(position);
    position = (position + 1) % 10;
  }
  if (progress) progress(10);
}

int CheckHeadTailFace(const gp_Pnt* point, RecognitionRun& run, const TopoDS_Shape& solid, const TopoDS_Face& face,
                      gp_Dir& out, const gp_Dir* normal) {
  gp_Pnt p;
  gp_Dir nrm;
  if (point && normal) {
    p = *point, nrm = *normal;
  } else if (!FacePlane(face, p, nrm)) {
    return 0;
  }
  const int key = run.faces.FindIndex(face);
  auto record = [&] {
    if (key && std::find(run.headTailFaces.begin(), run.headTailFaces.end(), key) == run.headTailFaces.end())
      run.headTailFaces.push_back(key);
  };
  const CadImportSettingsData& o = run.options.recog;
  if (o.CompleteCutC0AxisAvoid && std::fabs(nrm.X()) < 0.001) {
    record();
    return 0;
  }
  if (o.CompleteCutFrontRearAvoid && std::fabs(nrm.Y()) < 0.001 && std::fabs(nrm.Z()) < 0.001) return 0;
  for (int s : {1, -1}) {
    const gp_Pnt q = p.Translated(gp_Vec(nrm) * (0.01 * s));
    const TopoDS_Face plane = BRepBuilderAPI_MakeFace(gp_Pln(q, nrm), -5000, 5000, -5000, 5000).Face();
    BRepExtrema_DistShapeShape dist(plane, solid, Extrema_ExtFlag_MINMAX, Extrema_ExtAlgo_Grad);
    if (dist.IsDone() && dist.Value() > 0.005) {
      out = s > 0 ? nrm : nrm.Reversed();
      record();
      return 1;
    }
  }
  return 0;
}

}  // namespace recognition
