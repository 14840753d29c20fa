#include "recognition/contours.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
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
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/runtime_data.h"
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

int AnalyzeFaceContour(RecognitionRun& run, const std::vector<TopoDS_Edge>& edges, const TopoDS_Face& face,
                       std::string& text, int contourNumber) {
  text.clear();
  gp_Pnt p0;
  gp_Dir n;
  if (edges.empty() || !FacePlane(face, p0, n)) return 0;
  // The walls: the other faces of the contour's edges, all running along the face's normal.
  std::vector<int> walls;
  bool cylinders = false;
  for (const TopoDS_Edge& e : edges) {
    const int idx = run.edgeFaceMap.FindIndex(e);
    if (idx == 0) continue;
    for (const TopoDS_Shape& s : run.edgeFaceMap(idx)) {
      if (s.IsSame(face)) continue;
      const int w = run.faces.FindIndex(s);
      if (w == 0 || std::find(walls.begin(), walls.end(), w) != walls.end()) continue;
      bool cyl = false;
      if (!RunsAlongDirection(TopoDS::Face(s), n, cyl)) return 0;
      cylinders = cylinders || cyl;
      walls.push_back(w);
    }
  }
  if (walls.empty()) return 0;
  for (int w : walls)
    if (run.usedFaces.count(w)) return 0;
  // Depth: how far the walls go into the material; the far side is a floor facing out of the
  // feature (blind) or another face of the solid that the walls open on (through).
  double lo = std::numeric_limits<double>::max(), hi = -lo;
  for (int w : walls) ExtentAlong(TopoDS::Face(run.faces(w)), p0, n, lo, hi);
  if (RoundTo(hi, 2) > 0 || RoundTo(-lo, 3) <= 0) return 0;
  const double depth = -lo;
  bool floor = false;
  bool farFace = false;
  for (int w : walls) {
    for (TopExp_Explorer ex(run.faces(w), TopAbs_EDGE); ex.More(); ex.Next()) {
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
  // A standard shape is made once: a through one from the opening farther from the centre of
  // the section, a round one by the hole recogniser, which knows threads and chains.
  SketchContourInput sketch;
  sketch.edges = edges;
  sketch.direction = n;
  uint8_t notFeature = 0;
  RecognisedFeature f;
  if (MakeFeatureFromContour(notFeature, sketch, depth, run.options, f)) {
    if (!floor && farFace) {
      auto fromCentre = [&](const gp_Pnt& p) {
        return std::hypot(p.Y() - run.sectionCentreY, p.Z() - run.sectionCentreZ);
      };
      const gp_Pnt there = f.Origin.Translated(gp_Vec(n) * lo);
      if (RoundTo(fromCentre(there) - fromCentre(f.Origin), 2) > 0) return 0;
    }
    // A round pocket too wide to drill is no hole: it is milled as a shape here.
    const bool drillable = f.Kind == kTapped || RoundTo(f.Size1 - run.options.recog.MaxDiam, 4) <= 0;
    if ((f.Kind == kHole || f.Kind == kTapped) && drillable && cylinders && run.options.recog.AutoRecogAutoHoles >= 1)
      return 0;
  } else if (notFeature) {
    return 0;
  }
  // The walls become the run's current face set, and the contour its feature or milled shape.
  const gp_Pnt opening = BRep_Tool::Pnt(TopExp::FirstVertex(edges.front(), Standard_True));
  const int sections = SetContourFaceSet(run, edges, n, opening, opening.Translated(gp_Vec(n) * lo), depth, false);
  if (sections == 0) {
    run.Trace("CONTOUR " + std::to_string(contourNumber) + " OF FACE " + std::to_string(run.faces.FindIndex(face)) +
              ": NO SECTION OF ITS WALLS");
    return 0;
  }
  uint8_t done = 0;
  int code = -1000;
  const int made = FeatureOfShape(done, text, run, sections == 2, false, &code);
  if (made || code == kAlreadyExisting) run.usedFaces.insert(walls.begin(), walls.end());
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
