/*
 * Catalogues the faces of a solid and strings them into machining paths. LoadDxfPaths supplies the
 * profile outline, IdentifyFaces classifies the faces, SelectMachinings takes out those lying on
 * the outline, BuildMachiningPaths chains the remaining candidates, and CompleteMachiningPaths
 * links guest faces and joins paths; they build on each other in this order. faceMap owns the face
 * records and paths owns the paths, while other lists hold keys or plain pointers that end with
 * Reset. A path number is its position in paths plus one, so a joined path is switched off, not
 * erased.
 */
#include "recognition/scan/face_scan.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SweptSurface.hxx>
#include <ShapeAnalysis.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>

#include "platform/reals.h"
#include "recognition/recognition_records.h"

namespace recognition::scan {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = 180.0 / kPi;

// An axis has no preferred sense, so angles near 0 and near pi both count as parallel.
bool ParallelX(const gp_Dir& d, double tol) {
  const double a = d.Angle(gp_Dir(1, 0, 0));
  return a <= tol || a >= kPi - tol;
}
bool NormalTo(const gp_Dir& a, const gp_Dir& b, double tol) { return std::fabs(kPi / 2 - a.Angle(b)) <= tol; }
bool Parallel(const gp_Dir& a, const gp_Dir& b, double tol) {
  const double x = a.Angle(b);
  return x <= tol || x >= kPi - tol;
}
// Dropping X puts points in the cross-section of the bar, where a face and an outline entry can be
// compared wherever the face lies along the bar.
gp_Pnt TraceOf(const gp_Pnt& p) { return gp_Pnt(0, p.Y(), p.Z()); }

TopoDS_Wire OuterWireOf(const TopoDS_Shape& face) {
  // TopoDS::Face would throw on another kind of shape. Callers take the null wire as a face that
  // cannot be walked.
  if (face.IsNull() || face.ShapeType() != TopAbs_FACE) return TopoDS_Wire();
  return ShapeAnalysis::OuterWire(TopoDS::Face(face));
}

double Norm2Pi(double a) {
  // fmod keeps the sign of its argument, so -pi/2 stays negative and becomes 3*pi/2 in the next
  // line. The result lies from 0 up to 2*pi.
  a = std::fmod(a, 2 * kPi);
  return a < 0 ? a + 2 * kPi : a;
}
double AngleAbout(const gp_Pnt& c, const gp_Pnt& p) { return std::atan2(p.Z() - c.Z(), p.Y() - c.Y()); }

// True when p lies on the arc start-mid-end about c (all in the plane x = 0).
bool OnArc(const gp_Pnt& c, const gp_Pnt& s, const gp_Pnt& m, const gp_Pnt& e, const gp_Pnt& p, double tol) {
  // Angles are measured from the start, and the middle point tells which way the arc runs. With
  // the start at 0, the end at 90 and the middle at 45 degrees, a point at 60 is on it. With the
  // middle at 225 the arc runs the other way over 270 degrees, and a point at 200 lies 160 back
  // from the start, so it is on it too.
  const double as = AngleAbout(c, s);
  const double de = Norm2Pi(AngleAbout(c, e) - as), dm = Norm2Pi(AngleAbout(c, m) - as);
  const double dp = Norm2Pi(AngleAbout(c, p) - as);
  // The second test catches a point just before the start, whose angle wraps to nearly a full
  // turn. tol is an angle in radians here, not a length.
  if (dm <= de) return dp <= de + tol || dp >= 2 * kPi - tol;
  const double span = 2 * kPi - de;
  const double back = Norm2Pi(as - AngleAbout(c, p));
  return back <= span + tol || back >= 2 * kPi - tol;
}

std::string KeyList(const char* title, const std::vector<int>& keys) {
  std::string s = title;
  if (keys.empty()) return s + "NULL";
  char buf[32];
  for (int k : keys) {
    std::snprintf(buf, sizeof buf, "[ %d ] ", k);
    s += buf;
  }
  return s;
}

}  // namespace

// ---------------------------------------------------------------- records

void ScanFace::Init() {
  // The start values carry meaning: a level below 0 says the face is not on the outline, and an
  // area of -1 says it has not been measured, which IsTooSmallScanFace relies on.
  recogState = -1;
  status = kStatusNormal;
  type = kTypeUnknown;
  level = -1000;
  pathNumber = pathNumber2 = 0;
  terminal = 0;
  terminalSide = 0;
  position = ' ';
  angleB = angleC = -1000.0;
  angleZ = angleY = angleX = 0;
  sweep = 0;
  area = -1.0;
  radius = radius2 = 0;
  direction = normal = gp_Dir(0, 0, 1);
  location = midPoint = gp_Pnt(0, 0, 0);
  face.Nullify();
  key = 0;
}

void ScanPath::Reset() {
  facingValid = facingFlag = 0;
  facingLength = facingToolDiameter = 0;
  facingStart = facingEnd = gp_Pnt(0, 0, 0);
  featureFaceCount = -1;
  number = 0;
  featureMade = 0;
  active = 1;
  area = 0;
  side = 0;
  sideCode = -1000;
  closed = 0;
  // The axis itself is not cleared, so it may be read only while axisValid is set.
  axisValid = 0;
  // -1 stands for no start face yet; BuildPathFromFaceGroup tests for it before taking its first
  // key.
  startFaceKey = -1;
  joinedPaths.clear();
  endFaceKeys.clear();
  faceKeys.clear();
  faces.clear();
  guestFaces.clear();
  extraFaceList.clear();
  checkFaces.clear();
  sourceFaces.clear();
}

std::vector<TopoDS_Shape> ScanPath::FaceShapes() const {
  std::vector<TopoDS_Shape> out;
  for (const ScanFace* f : faces)
    if (f) out.push_back(f->face);
  return out;
}

void FaceLink::Reset() {
  pathFaceKey = joinedKey = 0;
  edge.Nullify();
  edge2.Nullify();
  pathFace = guestFace = joinedFace = neighbourFace = nullptr;
}

// ---------------------------------------------------------------- type tests

bool IsPlaneScanFace(const ScanFace* f) { return f && (f->type == kTypeBsplinePlane || f->type == kTypePlane); }
bool IsCylinderScanFace(const ScanFace* f) {
  return f && (f->type == kTypeBsplineCylinder || f->type == kTypeCylinder);
}
bool IsConeScanFace(const ScanFace* f) { return f && (f->type == kTypeBsplineCone || f->type == kTypeCone); }
// Such a face showed a usable normal without being a plane surface. The chain rules treat it like
// a plane in most tests.
bool IsOtherScanFace(const ScanFace* f) { return f && f->type == kTypeValidNormal; }
bool GetScanFaceSideCode(const ScanFace* f, int* side) {
  // The table is read by the distance from kTypeAxisSide2, so the four type constants up to
  // kTypeAxisSideM1 must stay consecutive and in this order.
  static constexpr int kSides[] = {2, 1, -2, -1};
  if (side) *side = 0;
  if (!f || f->type < kTypeAxisSide2 || f->type > kTypeAxisSideM1) return false;
  if (side) *side = kSides[f->type - kTypeAxisSide2];
  return true;
}

bool IsTooSmallScanFace(ScanFace* f, double minArea, const COCCGeom3D& geom) {
  if (!f) return false;
  if (f->status == kStatusTooSmall || f->status == kStatusClosingArc) return true;
  // A measured area ends the test. ClassifyFace has already set area and status from minFaceArea,
  // so another minArea changes nothing for such a face.
  if (f->area >= 0) return false;
  f->area = geom.GetArea(f->face);
  if (platform::RealLess(4, f->area, minArea)) {
    f->status = kStatusTooSmall;
    return true;
  }
  return false;
}

int GroupAxisAccumulator::Add(const ScanFace* f) {
  const bool axial = IsCylinderScanFace(f) || IsConeScanFace(f) || GetScanFaceSideCode(f);
  const bool flat = IsPlaneScanFace(f) || IsOtherScanFace(f);
  // Once an axis is known, further faces are only checked against it: curved ones must be parallel
  // to it and flat ones must have their normal square to it.
  if (found_) {
    if (axial && Parallel(f->direction, axis_, 0.01)) return 1;
    if (flat && NormalTo(f->normal, axis_, 0.01)) return 1;
    ++mismatches_;
    return 0;
  }
  if (axial) {
    axis_ = f->direction;
    found_ = true;
    return 1;
  }
  if (!flat) {
    ++mismatches_;
    return 0;
  }
  // A single plane fixes no axis. Its normal is remembered and 0 is returned without counting a
  // mismatch.
  if (planes_ == 0) {
    n1_ = f->normal;
    planes_ = 1;
    return 0;
  }
  gp_Dir a;
  // Two planes at an angle give the axis as their common perpendicular: normals along Y and Z give
  // X. A plane parallel to the first adds nothing and is not counted as a mismatch.
  if (COCCGeom3D::GetNormalDir(gp_Vec(f->normal), gp_Vec(n1_), 0.001, a)) {
    axis_ = a;
    planes_ = 2;
    found_ = true;
    return 1;
  }
  return 0;
}

int GroupAxisAccumulator::Read(gp_Dir& axis, int* mismatchCount) const {
  // The axis is written even when the answer is 0, so the caller must look at the return value.
  // One mismatch is enough to refuse the group.
  axis = axis_;
  if (mismatchCount) *mismatchCount = mismatches_;
  return found_ && mismatches_ == 0 ? 1 : 0;
}

// ---------------------------------------------------------------- analyser

COCCFaceScan::COCCFaceScan() { Reset(); }
COCCFaceScan::~COCCFaceScan() { Reset(); }

void COCCFaceScan::Reset() {
  scanReady = 0;
  solid.Nullify();
  edgeFaceMap.Clear();
  SetUndefinedPoint(boxMin);
  SetUndefinedPoint(boxMax);
  faceMap.clear();
  faceIndex_.Clear();
  extraFaceLinks.clear();
  for (std::vector<int>* v : {&walkEdgeKeys, &walkHitKeys, &errFaces, &unknownFaces, &validNormalFaces,
                              &validAxisFaces, &tooSmallFaces, &planeFaces, &cylinderFaces, &coneFaces,
                              &machiningFaces, &candidateFaces, &invalidAxisFaces, &extraFaces,
                              &secondPathFaces, &deferredFaces})
    v->clear();
  // These two lists point into paths and are emptied together with it. dxfPaths is not touched by
  // Reset, so an outline loaded before IdentifyFaces is kept.
  headPaths.clear();
  tailPaths.clear();
  paths.clear();
  addedPaths.clear();
  unclassifiedCount = 0;
  deferredPathCount = 0;
  // The saved box belongs to the corners cached in ClassifyEndFace and is unset along with the box
  // of the scan.
  SetUndefinedPoint(endBoxMin_);
  SetUndefinedPoint(endBoxMax_);
  log.clear();
  GetWireVertexLoop(TopoDS_Wire(), gp_Pnt());
}

ScanFace* COCCFaceScan::Face(int key) const {
  auto it = faceMap.find(key);
  return it == faceMap.end() ? nullptr : it->second.get();
}

int COCCFaceScan::KeyOf(const TopoDS_Shape& face) const {
  if (face.IsNull()) return 0;
  const int index = faceIndex_.FindIndex(face);
  // Map indexes start at 1, which leaves 0 free to mean an unknown face. The lookup ignores
  // orientation, so the same face met reversed has the same key.
  return index > 0 && faceMap.count(index) ? index : 0;
}

TopoDS_Shape COCCFaceScan::GetFaceShape(int key) const {
  const ScanFace* f = Face(key);
  return f ? f->face : TopoDS_Shape();
}

// ---------------------------------------------------------------- step 1

bool COCCFaceScan::LoadDxfPaths(const TopTools_ListOfShape& shapes, const std::string& name, double) {
  // Paths are appended to those already loaded. The old size tells at the end whether anything
  // came in; if not, name and sourceKind stay as they were.
  const size_t before = dxfPaths.paths.size();
  auto addWire = [&](const TopoDS_Wire& wire, const std::vector<TopoDS_Edge>& edges) {
    VirtualPath p;
    p.name = "VIRTUAL_" + std::to_string(dxfPaths.paths.size());
    p.wire = wire;
    for (const TopoDS_Edge& e : edges) {
      // A degenerated edge has no curve in space to read a line or an arc from.
      if (BRep_Tool::Degenerated(e)) continue;
      BRepAdaptor_Curve c(e);
      const double f = c.FirstParameter(), l = c.LastParameter();
      if (c.GetType() == GeomAbs_Circle) {
        DxfArc a;
        a.centre = TraceOf(c.Circle().Location());
        a.radius = c.Circle().Radius();
        a.start = TraceOf(c.Value(f));
        a.mid = TraceOf(c.Value(0.5 * (f + l)));
        a.end = TraceOf(c.Value(l));
        // On a full circle start and end fall together, so the arc test cannot judge it; the flag
        // lets SelectMachinings accept it directly.
        a.full = std::fabs(l - f) >= 2 * kPi - 1e-6;
        p.arcs.push_back(a);
      } else {
        // Other curves are taken by their chord: the traces of faces are straight or circular.
        p.lines.push_back({TraceOf(c.Value(f)), TraceOf(c.Value(l))});
      }
    }
    if (p.lines.empty() && p.arcs.empty()) return;
    // Loose edges come with a null wire: their path gets length 0, area 0 and valid 0 but keeps
    // its lines and arcs for matching.
    const double length = wire.IsNull() ? 0 : GetLength(wire);
    p.area = wire.IsNull() ? 0 : GetWireArea(wire);
    p.signature = {platform::RoundToDecimals(3, length), platform::RoundToDecimals(1, p.area)};
    p.valid = wire.IsNull() ? 0 : 1;
    dxfPaths.paths.push_back(std::move(p));
  };
  for (TopTools_ListIteratorOfListOfShape it(shapes); it.More(); it.Next()) {
    const TopoDS_Shape& s = it.Value();
    if (s.IsNull()) continue;
    TopTools_IndexedMapOfShape inWires;
    for (TopExp_Explorer w(s, TopAbs_WIRE); w.More(); w.Next()) {
      std::vector<TopoDS_Edge> edges;
      for (TopExp_Explorer e(w.Current(), TopAbs_EDGE); e.More(); e.Next()) {
        edges.push_back(TopoDS::Edge(e.Current()));
        // Remembering the edges of the wires keeps them out of the loose list below, where they
        // would be entered a second time.
        inWires.Add(e.Current());
      }
      addWire(TopoDS::Wire(w.Current()), edges);
    }
    std::vector<TopoDS_Edge> loose;
    for (TopExp_Explorer e(s, TopAbs_EDGE); e.More(); e.Next())
      if (!inWires.Contains(e.Current())) loose.push_back(TopoDS::Edge(e.Current()));
    // All loose edges of one shape become a single path, whether or not they touch.
    if (!loose.empty()) addWire(TopoDS_Wire(), loose);
  }
  if (dxfPaths.paths.size() == before) return false;
  dxfPaths.sourceKind = 1;
  dxfPaths.name = name;
  return true;
}

// ---------------------------------------------------------------- step 2

std::unique_ptr<ScanFace> COCCFaceScan::ClassifyFace(const TopoDS_Face& face) const {
  int type = kTypeUnknown;
  double radius = 0, radius2 = 0;
  gp_Dir direction(0, 0, 1), normal(0, 0, 1);
  gp_Pnt location(0, 0, 0), sp;
  bool trimmed = false;
  const Handle(Geom_Surface) s = GetBasisSurface(face, &trimmed);
  // Stays true for a surface that was not settled, a failed cylinder or cone included, so
  // DetectSurfaceKind can still replace kTypeError by a usable type.
  bool fallback = true;
  if (!s.IsNull() && s->IsKind(STANDARD_TYPE(Geom_Plane))) {
    const gp_Pln pln = Handle(Geom_Plane)::DownCast(s)->Pln();
    location = pln.Location();
    // For a plane this is only the X direction of its coordinate system, not an axis; the chain
    // rules use the normal instead.
    direction = pln.Position().XDirection();
    normal = pln.Axis().Direction();
    // The surface knows nothing of the face's orientation, so a reversed face has its normal
    // turned here.
    if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
    type = kTypePlane;
    fallback = false;
  } else if (!s.IsNull() && s->IsKind(STANDARD_TYPE(Geom_CylindricalSurface))) {
    if (GetFaceCylinder(face, &radius, &location, &direction)) {
      radius2 = radius;
      GetFaceNormal(face, 0.5, 0.5, normal, sp);
      type = kTypeCylinder;
      fallback = false;
    } else {
      type = kTypeError;
      radius = 0;
    }
  } else if (!s.IsNull() && s->IsKind(STANDARD_TYPE(Geom_ConicalSurface))) {
    gp_Cone cone;
    double small = 0, large = 0;
    gp_Pnt largeCentre;
    if (GetConeFaceCircles(face, &cone, &small, &large, &direction, &largeCentre)) {
      // For a conical surface radius is the small end and radius2 the large one. Step B of
      // BuildMachiningPaths compares radius with that of neighbouring cylinders.
      radius = small;
      radius2 = large;
      location = cone.Location();
      GetFaceNormal(face, 0.5, 0.5, normal, sp);
      type = kTypeCone;
      fallback = false;
    } else {
      type = kTypeError;
    }
  } else if (!s.IsNull() && s->IsKind(STANDARD_TYPE(Geom_BSplineSurface))) {
    FaceAxisInfo info;
    AnalyzeFaceShape(face, info, false, 0.001);
    location = info.centre;
    direction = info.axisDir;
    normal = info.normalDir;
    switch (info.shapeKind) {
      case 1: type = kTypeBsplinePlane; fallback = false; break;
      case 2: radius = radius2 = info.radius1; type = kTypeBsplineCylinder; fallback = false; break;
      case 3: radius = info.radius1, radius2 = info.radius2; type = kTypeBsplineCone; fallback = false; break;
      default: break;
    }
  } else if (!s.IsNull() && s->IsKind(STANDARD_TYPE(Geom_SweptSurface))) {
    type = kTypeUnknown;
  }
  if (fallback) {
    COCCFaceInfo info;
    const int code = DetectSurfaceKind(face, info);
    if (info.planeFound || info.axisValid) {
      direction = info.axisDir;
      // A valid axis takes precedence: the face is typed by its normal only when a plane was found
      // and no axis was.
      if (info.planeFound && !info.axisValid) {
        normal = info.planeNormal;
        type = kTypeValidNormal;
      } else {
        gp_Dir n;
        // If the normal at the middle cannot be found, the starting value (0, 0, 1) is kept.
        if (GetFaceNormal(face, 0.5, 0.5, n, sp)) normal = n;
        location = info.axisPoint1;
        switch (code) {
          case 20: type = kTypeAxisSide1; break;
          case -20: type = kTypeAxisSide2; break;
          case 10: type = kTypeAxisSideM1; break;
          case -10: type = kTypeAxisSideM2; break;
          default: type = kTypeAxisNoSide; break;
        }
      }
    }
  }
  // Done before the record is filled, so the angles further down are measured from the snapped
  // directions.
  SnapDirComponents(direction, 0);
  SnapDirComponents(normal, 0);

  auto f = std::make_unique<ScanFace>();
  f->area = GetArea(face);
  f->radius = radius;
  f->radius2 = radius2;
  f->direction = direction;
  f->normal = normal;
  f->location = location;
  f->midPoint = GetFacePointAtRelativeUV(face, 0.5, 0.5);
  f->type = static_cast<int16_t>(type);
  f->face = face;
  f->status = type == kTypeError ? kStatusError : type == kTypeUnknown ? kStatusUnknown : kStatusNormal;
  // Comes after the status from the type and overrides it, so a tiny face of an unknown kind is
  // reported as too small.
  if (platform::RealLess(4, f->area, minFaceArea)) f->status = kStatusTooSmall;
  // Curved faces are measured by their axis and flat ones by their normal. Other kinds have no
  // reference, and their three angles are not computed.
  const gp_Dir* ref = nullptr;
  if (IsCylinderScanFace(f.get()) || IsConeScanFace(f.get())) {
    f->sweep = GetFaceSweepAngle(face, radius2);
    ref = &f->direction;
  } else if (GetScanFaceSideCode(f.get())) {
    ref = &f->direction;
  } else if (IsPlaneScanFace(f.get()) || IsOtherScanFace(f.get())) {
    ref = &f->normal;
  }
  if (ref) {
    // In degrees from each bar axis: a hole along X gives angleX 0 with angleY and angleZ 90, and
    // step C sorts cylinders by these values.
    f->angleZ = ref->Angle(gp_Dir(0, 0, 1)) * kDeg;
    f->angleY = ref->Angle(gp_Dir(0, 1, 0)) * kDeg;
    f->angleX = ref->Angle(gp_Dir(1, 0, 0)) * kDeg;
  }
  return f;
}

ScanFace* COCCFaceScan::AddFace(const TopoDS_Shape& shape, int* key) {
  if (key) *key = 0;
  if (shape.IsNull() || shape.ShapeType() != TopAbs_FACE) return nullptr;
  // The same face met again keeps its record.
  if (const int known = KeyOf(shape)) {
    if (key) *key = known;
    return Face(known);
  }
  std::unique_ptr<ScanFace> f;
  // Classified before the shape enters the index, so a face that fails takes no key and leaves no
  // half-filled record.
  try {
    f = ClassifyFace(TopoDS::Face(shape));
  } catch (const Standard_Failure&) {
    return nullptr;
  }
  if (!f) return nullptr;
  // The map index serves as the key, which lets KeyOf go from a shape to its record without a
  // search.
  const int k = faceIndex_.Add(shape);
  f->key = k;
  ScanFace* rec = f.get();
  faceMap[k] = std::move(f);
  switch (rec->type) {
    case kTypeBsplinePlane: case kTypePlane: planeFaces.push_back(k); break;
    case kTypeBsplineCylinder: case kTypeCylinder: cylinderFaces.push_back(k); break;
    case kTypeBsplineCone: case kTypeCone: coneFaces.push_back(k); break;
    case kTypeError: errFaces.push_back(k); break;
    case kTypeUnknown: unknownFaces.push_back(k); break;
    case kTypeValidNormal: validNormalFaces.push_back(k); break;
    // This type goes into no type list, but the record is in faceMap and can still become a
    // candidate.
    case kTypeAxisNoSide: break;
    default: validAxisFaces.push_back(k); break;
  }
  // An extra list: a face that is too small is in its type list as well.
  if (IsTooSmallScanFace(rec, minFaceArea, *this)) tooSmallFaces.push_back(k);
  if (key) *key = k;
  return rec;
}

int COCCFaceScan::IdentifyFaces(const TopoDS_Shape& shape, const gp_Pnt& lower, const gp_Pnt& upper) {
  // Must come first, because it clears the solid, the box and the edge map that are set just
  // below.
  Reset();
  solid = shape;
  // The map gives the faces on both sides of an edge; the walk from face to face and the search
  // for guest faces are built on it.
  if (!solid.IsNull()) TopExp::MapShapesAndAncestors(solid, TopAbs_EDGE, TopAbs_FACE, edgeFaceMap);
  boxMin = lower;
  boxMax = upper;
  int count = 0;
  if (!solid.IsNull())
    for (TopExp_Explorer e(solid, TopAbs_FACE); e.More(); e.Next()) {
      // Counts visits, not records. A face met twice in the solid is counted twice here but has
      // one record, so count and real can differ.
      ++count;
      if (!AddFace(e.Current())) ++unclassifiedCount;
    }
  const int real = static_cast<int>(faceMap.size());
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "faces=%d, real faces=%d:  planes=%zu, cylinders=%zu, cones=%zu\nunknown=%zu, valid_normal=%zu, "
                "valid_axis=%zu, too_small=%zu, err=%zu",
                count, real, planeFaces.size(), cylinderFaces.size(), coneFaces.size(), unknownFaces.size(),
                validNormalFaces.size(), validAxisFaces.size(), tooSmallFaces.size(), errFaces.size());
  Trace(buf);
  Trace("-");
  Trace(KeyList("---> List of UNKNOWN faces: ", unknownFaces));
  Trace(KeyList("---> List of VALID_NORMAL faces: ", validNormalFaces));
  Trace(KeyList("---> List of VALID_AXIS faces: ", validAxisFaces));
  Trace(KeyList("---> List of TOO_SMALL faces: ", tooSmallFaces));
  Trace(KeyList("---> List of ERR faces: ", errFaces));
  Trace("-");
  return real;
}

// ---------------------------------------------------------------- step 3

int COCCFaceScan::SelectMachinings() {
  // Contour entries not yet matched by a face: (path, index) pairs.
  std::vector<std::vector<char>> lineUsed, arcUsed;
  // One flag per line and arc of the outline, in step with dxfPaths, so that the entries no face
  // matched can be counted at the end.
  for (const VirtualPath& p : dxfPaths.paths) {
    lineUsed.emplace_back(p.lines.size(), 0);
    arcUsed.emplace_back(p.arcs.size(), 0);
  }
  auto choose = [&](ScanFace* f, size_t level) {
    f->status = kStatusMachining;
    // The level is the index of the outline path. Levels are tried from 0 and the search ends at
    // the first match, so the earliest path wins.
    f->level = static_cast<int16_t>(level);
    machiningFaces.push_back(f->key);
  };
  const gp_Dir x(1, 0, 0);
  for (int key : planeFaces) {
    ScanFace* f = Face(key);
    // Only planes whose normal is square to X run along the bar and show as a line in the
    // cross-section.
    if (!f || IsTooSmallScanFace(f, minFaceArea, *this) || !NormalTo(f->normal, x, 0.001)) continue;
    // The trace of a plane along the bar is the segment between its extreme vertices across it.
    const gp_Dir across = x.Crossed(f->normal);
    double lo = 1e300, hi = -1e300;
    gp_Pnt a, b;
    for (TopExp_Explorer v(f->face, TopAbs_VERTEX); v.More(); v.Next()) {
      const gp_Pnt p = TraceOf(BRep_Tool::Pnt(TopoDS::Vertex(v.Current())));
      const double t = gp_Vec(p.XYZ()).Dot(gp_Vec(across));
      if (t < lo) lo = t, a = p;
      if (t > hi) hi = t, b = p;
    }
    // Without a measurable length in the cross-section there is no segment to compare.
    if (hi - lo < 0.001) continue;
    for (size_t level = 0; level < dxfPaths.paths.size() && f->status != kStatusMachining; ++level) {
      const VirtualPath& vp = dxfPaths.paths[level];
      for (size_t i = 0; i < vp.lines.size(); ++i) {
        const DxfLine& e = vp.lines[i];
        const double len = e.a.Distance(e.b);
        if (len < 0.001) continue;
        const gp_Dir d(gp_Vec(e.a, e.b));
        // Both ends must lie on the endless line through the entry; the positions along it are
        // compared afterwards.
        if (!IsPointOnLine(a, e.a, d, 0.01) || !IsPointOnLine(b, e.a, d, 0.01)) continue;
        double sa = gp_Vec(e.a, a).Dot(gp_Vec(d)), sb = gp_Vec(e.a, b).Dot(gp_Vec(d));
        if (sa > sb) std::swap(sa, sb);
        // One must contain the other within 0.01. On an entry of length 100, a trace from 20 to 60
        // lies inside it and one from -5 to 105 covers it, but one from 60 to 130 only overlaps
        // and does not match.
        const bool faceInEntry = sa >= -0.01 && sb <= len + 0.01;
        const bool entryInFace = sa <= 0.01 && sb >= len - 0.01;
        if (!faceInEntry && !entryInFace) continue;
        choose(f, level);
        lineUsed[level][i] = 1;
        break;
      }
    }
  }
  for (int key : cylinderFaces) {
    ScanFace* f = Face(key);
    if (!f || IsTooSmallScanFace(f, minFaceArea, *this) || !ParallelX(f->direction, 0.001)) continue;
    double u1, u2, v1, v2;
    BRepTools::UVBounds(TopoDS::Face(f->face), u1, u2, v1, v2);
    BRepAdaptor_Surface s(TopoDS::Face(f->face));
    const double vm = 0.5 * (v1 + v2);
    // Three points at half height give the arc of the face in the cross-section, with the traced
    // axis point as its centre.
    const gp_Pnt q = TraceOf(f->location), start = TraceOf(s.Value(u1, vm)), mid = TraceOf(s.Value(0.5 * (u1 + u2), vm)),
                 end = TraceOf(s.Value(u2, vm));
    const bool full = u2 - u1 >= 2 * kPi - 1e-6;
    const double r = f->radius;
    // Points that are not at the radius from the centre do not form the expected arc. The face is
    // then neither matched nor deferred.
    if (!platform::RealEqual(2, q.Distance(start), r) || !platform::RealEqual(2, q.Distance(mid), r)) continue;
    for (size_t level = 0; level < dxfPaths.paths.size() && f->status != kStatusMachining; ++level) {
      const VirtualPath& vp = dxfPaths.paths[level];
      for (size_t i = 0; i < vp.arcs.size(); ++i) {
        const DxfArc& e = vp.arcs[i];
        if (!platform::RealEqual(2, e.radius, r) || e.centre.Distance(q) > 0.01) continue;
        // Either arc may be the longer one, so the middle of the face is tried on the entry and
        // the middle of the entry on the face. A full circle on either side needs no such test.
        const bool inside = full || e.full || OnArc(e.centre, e.start, e.mid, e.end, mid, 1e-4) ||
                            OnArc(q, start, mid, end, e.mid, 1e-4);
        if (!inside) continue;
        choose(f, level);
        arcUsed[level][i] = 1;
        break;
      }
    }
    if (f->status != kStatusMachining) {
      // A cylinder along the bar that matches no outline arc is put aside for step H of
      // BuildMachiningPaths.
      f->status = kStatusDeferred;
      f->level = kStatusDeferred;
      deferredFaces.push_back(key);
    }
  }
  for (auto& [key, f] : faceMap) {
    // Unknown and failed faces have no axis or normal to build a chain on; IsFreeFace refuses them
    // during the walks too.
    if (f->level >= 0 || f->status == kStatusMachining || f->type == kTypeUnknown || f->type == kTypeError) continue;
    if (IsTooSmallScanFace(f.get(), minFaceArea, *this)) continue;
    candidateFaces.push_back(key);
  }
  // The result is the number of outline lines and arcs that no face was matched to; 0 means that
  // all of them were found on the solid.
  int unmatched = 0;
  for (const auto& v : lineUsed) unmatched += static_cast<int>(std::count(v.begin(), v.end(), 0));
  for (const auto& v : arcUsed) unmatched += static_cast<int>(std::count(v.begin(), v.end(), 0));
  return unmatched;
}

// ---------------------------------------------------------------- chains

bool COCCFaceScan::IsFreeFace(const ScanFace* f) {
  if (!f) return false;
  // A face that is on the outline or already has a first or second path is refused, so a walk
  // cannot take faces away from paths made earlier.
  if (f->level >= 0 || f->status == kStatusMachining || f->pathNumber >= 1 || f->pathNumber2 >= 1) return false;
  if (f->type == kTypeUnknown || f->type == kTypeError) return false;
  // The const is cast away because the size test may store the area and the status in the record.
  return !IsTooSmallScanFace(const_cast<ScanFace*>(f), minFaceArea, *this);
}

bool COCCFaceScan::TangentJoin(const TopoDS_Edge& edge, const ScanFace& curved, const gp_Dir& planeNormal) const {
  BRepAdaptor_Curve c(edge);
  // Only straight joins can be tangent between a plane and a face curved about an axis.
  if (c.GetType() != GeomAbs_Line) return false;
  // One point at the middle of the edge stands for all of it: along a straight edge of a cylinder
  // the normal does not change.
  const gp_Pnt p = c.Value(0.5 * (c.FirstParameter() + c.LastParameter()));
  gp_Dir n;
  gp_Pnt sp;
  if (!GetFaceNormalAtPoint(n, TopoDS::Face(curved.face), p, sp)) return false;
  // The two normals may point opposite ways and still be tangent, so 0 and 180 degrees are both
  // accepted.
  return platform::RealEqual(4, n.Angle(planeNormal) * kDeg, 0) || platform::RealEqual(4, n.Angle(planeNormal) * kDeg, 180);
}

bool COCCFaceScan::Accepts(const ScanFace& current, const TopoDS_Wire& wire, const TopoDS_Edge& edge,
                           const ScanFace& next, const ChainFilter& filter) {
  if (filter.convexEdges) {
    // Both faces are asked, because the shared edge has to be convex in the outer wire of each.
    if (!CheckWireConvexAtEdge(wire, edge, false)) return false;
    const TopoDS_Wire other = OuterWireOf(next.face);
    if (other.IsNull() || !CheckWireConvexAtEdge(other, edge, false)) return false;
  }
  int side = 0;
  const bool coded = GetScanFaceSideCode(&next, &side);
  const bool flat = IsPlaneScanFace(&next) || IsOtherScanFace(&next);
  if (filter.skipPlanes && flat) return false;
  // For the skip switches a positive side code counts as a cylinder and a negative one as a cone.
  if (filter.skipCylinders && (IsCylinderScanFace(&next) || side > 0)) return false;
  if (filter.skipCones && (IsConeScanFace(&next) || side < 0)) return false;
  const bool axial = IsCylinderScanFace(&next) || IsConeScanFace(&next) || coded;
  // Without alongAxis the direction does not matter: either what passed the switches is accepted,
  // or only cylinders and cones on the filter's axis line.
  if (!filter.alongAxis) {
    if (!filter.coaxial) return true;
    return (IsCylinderScanFace(&next) || IsConeScanFace(&next)) &&
           IsCoaxialWith(filter.axis, gp_Ax1(next.location, next.direction), 0.01, 0.01);
  }
  const bool currentFlat = IsPlaneScanFace(&current) || IsOtherScanFace(&current);
  auto refusedTangent = [&] {
    // Notes the refused pair at the same index of both lists: walkEdgeKeys holds the face refused
    // and walkHitKeys the face it was reached from. Each refused face is noted once.
    // CompleteMachiningPaths later joins their paths if the axes agree.
    if (std::find(walkEdgeKeys.begin(), walkEdgeKeys.end(), next.key) == walkEdgeKeys.end()) {
      walkEdgeKeys.push_back(next.key);
      walkHitKeys.push_back(current.key);
    }
    return false;
  };
  if (axial) {
    if (!Parallel(next.direction, filter.axis.Direction(), 0.01)) return false;
    // Tangency matters only in passing between a plane and a curved face; two curved faces need
    // only be parallel to the axis.
    if (!currentFlat || !filter.tangentJoins) return true;
    return TangentJoin(edge, next, current.normal) || refusedTangent();
  }
  if (flat) {
    // A plane belongs to the chain when the axis runs along it, that is when its normal is square
    // to the axis.
    if (!NormalTo(next.normal, filter.axis.Direction(), 0.01)) return false;
    // Two neighbouring planes join only where they meet at an angle and the wire passes the
    // convexity test at their edge.
    if (currentFlat) return !Parallel(current.normal, next.normal, 0.01) && CheckWireConvexAtEdge(wire, edge, true);
    const bool currentAxial = IsCylinderScanFace(&current) || GetScanFaceSideCode(&current);
    if (currentAxial) {
      if (!filter.tangentJoins) return true;
      return TangentJoin(edge, current, next.normal) || refusedTangent();
    }
    return true;
  }
  // A kind that is neither curved with a side nor flat, such as kTypeAxisNoSide, cannot be part of
  // a chain along an axis.
  return false;
}

int COCCFaceScan::WalkAdjacentFaces(const TopoDS_Wire& wire, int key, std::vector<int>& keys, bool recurse,
                                    const ChainFilter* filter, int) {
  if (wire.IsNull() || faceMap.empty()) return 0;
  // The start key goes in first. The list may already hold keys from an earlier walk, and those
  // faces are not taken again.
  FindOrAddIndex(keys, key, true);
  // Depth first with an explicit stack: each frame walks the edges of its wire in order and, for
  // each edge, its faces in map order; an accepted new face is walked at once, as a recursive walk
  // would, so that very large solids cannot overflow the call stack.
  struct Frame {
    int key;
    TopoDS_Wire wire;
    std::vector<std::pair<TopoDS_Edge, TopoDS_Shape>> next;
    size_t at = 0;
  };
  auto frameOf = [&](int k, const TopoDS_Wire& w) {
    Frame fr{k, w, {}, 0};
    for (BRepTools_WireExplorer e(w); e.More(); e.Next()) {
      const TopoDS_Edge& edge = e.Current();
      const int i = edgeFaceMap.FindIndex(edge);
      // An edge that is missing from the solid's map has no known neighbours.
      if (i == 0) continue;
      for (TopTools_ListIteratorOfListOfShape it(edgeFaceMap(i)); it.More(); it.Next()) fr.next.emplace_back(edge, it.Value());
    }
    return fr;
  };
  std::vector<Frame> stack;
  stack.push_back(frameOf(key, wire));
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.at >= top.next.size()) {
      stack.pop_back();
      continue;
    }
    // Copied out, not referred to, because pushing a new frame below can move the stack in memory.
    const auto [edge, shape] = top.next[top.at++];
    const int k = KeyOf(shape);
    // Each edge also lists the face being walked; it is skipped along with faces that have no
    // record.
    if (k == 0 || k == top.key) continue;
    ScanFace* nf = Face(k);
    if (!IsFreeFace(nf)) continue;
    const ScanFace* cf = Face(top.key);
    // The neighbour is judged against the face it was reached from, not against the start, so the
    // tangency and convexity tests follow the chain.
    if (filter && cf && !Accepts(*cf, top.wire, edge, *nf, *filter)) continue;
    // Only a new key opens a frame, and this is what ends the walk on a closed ring of faces.
    if (!FindOrAddIndex(keys, k, false)) {
      keys.push_back(k);
      if (recurse) {
        const TopoDS_Wire w = OuterWireOf(nf->face);
        if (!w.IsNull()) stack.push_back(frameOf(k, w));  // `top` is not used after this
      }
    }
  }
  // Counts the whole list, including the start and whatever was in it before the call.
  return static_cast<int>(keys.size());
}

int COCCFaceScan::BuildFaceChain(std::vector<int>& chain, const TopoDS_Wire& wire, int start,
                                 std::vector<int>& levelOne, const ChainFilter* filter) {
  levelOne.clear();
  chain.clear();
  // The first pass collects only the start and its direct neighbours; the second then follows each
  // neighbour to its end.
  WalkAdjacentFaces(wire, start, levelOne, false, filter, 1);
  if (levelOne.size() == 1) {
    chain.push_back(start);
    return 1;
  }
  if (levelOne.empty()) {
    WalkAdjacentFaces(wire, start, chain, true, filter, 1);
    return static_cast<int>(chain.size());
  }
  chain.push_back(start);
  // Shared by all the walks below, so a face reached from one neighbour is not reached again from
  // the next.
  std::vector<int> work{start};
  size_t seen = 1;
  int toggle = 0;
  for (size_t i = 1; i < levelOne.size(); ++i) {
    ScanFace* f = Face(levelOne[i]);
    if (!f || f->pathNumber >= 1 || f->pathNumber2 >= 1) continue;
    const TopoDS_Wire w = OuterWireOf(f->face);
    if (w.IsNull()) continue;
    WalkAdjacentFaces(w, levelOne[i], work, true, filter, 2);
    // The branches go to the two ends of the chain in turn, so that the start lies between them.
    // With start 5, a branch 7, 8 and then a branch 3, 2, the chain becomes 2, 3, 5, 7, 8.
    toggle = toggle == 1 ? 2 : 1;
    for (size_t j = seen; j < work.size(); ++j) {
      // Only the keys added by the latest walk, those from seen onwards, are placed.
      if (toggle == 1) chain.push_back(work[j]);
      else chain.insert(chain.begin(), work[j]);
    }
    seen = work.size();
  }
  return static_cast<int>(chain.size());
}

bool COCCFaceScan::ClassifyEndFace(const TopoDS_Face& face, char& letter, int& code) {
  letter = ' ';
  code = 0;
  // The corners of the box are kept between calls and built anew only when the box has moved by
  // more than 0.001.
  if (endBoxMin_.Distance(boxMin) > 0.001 || endBoxMax_.Distance(boxMax) > 0.001) {
    endBoxMin_ = boxMin;
    endBoxMax_ = boxMax;
    const double y[4] = {boxMin.Y(), boxMax.Y(), boxMax.Y(), boxMin.Y()};
    const double z[4] = {boxMin.Z(), boxMin.Z(), boxMax.Z(), boxMax.Z()};
    // Corners 0 to 3 are at the low X end and 4 to 7 at the high one. Going round, side 0 is at
    // lowest Z, side 1 at highest Y, side 2 at highest Z and side 3 at lowest Y.
    for (int i = 0; i < 4; ++i) {
      endCorners_[i] = gp_Pnt(boxMin.X(), y[i], z[i]);
      endCorners_[i + 4] = gp_Pnt(boxMax.X(), y[i], z[i]);
    }
  }
  const Handle(Geom_Surface) s = GetBasisSurface(face);
  if (s.IsNull()) return false;
  double u1, u2, v1, v2;
  ShapeAnalysis::GetFaceUVBounds(face, u1, u2, v1, v2);
  // These are the corners of the parameter range on the basis surface, not the vertices of the
  // face, so a trimmed face is judged by its surrounding patch.
  const gp_Pnt p[4] = {s->Value(u1, v1), s->Value(u2, v1), s->Value(u2, v2), s->Value(u1, v2)};
  std::vector<gp_Pnt> head, tail;
  for (const gp_Pnt& q : p) {
    if (std::fabs(q.X() - boxMin.X()) <= 0.001) head.push_back(q);
    if (std::fabs(q.X() - boxMax.X()) <= 0.001) tail.push_back(q);
  }
  int sign = 0;
  const std::vector<gp_Pnt>* list = nullptr;
  // A face belongs to one end when two or four of these points lie on that end plane and none on
  // the other. Other cases go to the looser test at the bottom.
  if (tail.empty() && (head.size() == 2 || head.size() == 4)) sign = -1, list = &head;
  else if (head.empty() && (tail.size() == 2 || tail.size() == 4)) sign = 1, list = &tail;
  if (list) {
    const gp_Pnt* c = endCorners_ + (sign < 0 ? 0 : 4);
    // e[k] counts the points lying on side k; a point in a corner of the box counts on both sides
    // that meet there.
    int e[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k)
      for (const gp_Pnt& q : *list)
        if (IsPointOnSegment(q, c[k], c[(k + 1) % 4], 0.01)) ++e[k];
    // v adds up the two sides of constant Y and h the two of constant Z. A face over the whole
    // head has each point in a corner, so the four counts are 2, v and h are 4, and the result is
    // letter W with code -3.
    const int v = e[1] + e[3], h = e[0] + e[2];
    const bool tailEnd = sign > 0;
    auto pick = [&](char lower) { return tailEnd ? static_cast<char>(std::toupper(lower)) : lower; };
    if (v <= 1 && h <= 1) {
      code = 9;
      letter = (v == 0 && h == 0) ? 'O' : v > h ? 'V' : h > v ? 'H' : ' ';
    } else if (v <= 1) {
      // The points lie on sides of constant Z only. Two points inside side 0 give h = 2 and v = 0,
      // so the code is 2 before the sign and the letter a, or A at the tail.
      code = 2;
      letter = pick(e[0] > e[2] ? 'a' : 'c');
    } else if (h <= 1) {
      code = 1;
      letter = pick(e[1] > e[3] ? 'b' : 'd');
    } else {
      code = 3;
      if (v == 4 && h == 4) letter = 'W';
      else if (v == 4 && h == 2) letter = pick(e[0] > e[2] ? 'i' : 's');
      else if (v == 2 && h == 4) letter = pick(e[1] > e[3] ? 'r' : 'l');
      else if (e[0] > 0 && e[1] > 0) letter = tailEnd ? '5' : '1';
      else if (e[0] == 0 && e[1] > 0) letter = e[2] > 0 ? (tailEnd ? '6' : '2') : ' ';
      else if (e[1] == 0 && e[2] > 0) letter = e[3] > 0 ? (tailEnd ? '7' : '3') : ' ';
      else if (e[1] == 0) letter = (e[3] > 0 && e[0] > 0) ? (tailEnd ? '4' : '0') : ' ';
    }
    // The sign tells the end, negative for the head and positive for the tail; BuildMachiningPaths
    // counts heads and tails by it.
    code *= sign;
  } else {
    // The first point at or beyond an end plane decides, and for each point the head is tried
    // first.
    for (const gp_Pnt& q : p) {
      if (platform::RealLessOrEqual(4, q.X(), boxMin.X())) {
        code = -4, letter = 'p';
        break;
      }
      if (platform::RealGreaterOrEqual(4, q.X(), boxMax.X())) {
        code = 4, letter = 'P';
        break;
      }
    }
  }
  // A non-zero code is enough for true; the letter can still be blank.
  return code != 0;
}

// ---------------------------------------------------------------- step 4

ScanPath* COCCFaceScan::MakePath(const std::vector<int>& chain, const std::vector<int>& levelOne, int start,
                                 const char* tag, bool axisValid, const gp_Ax1& axis) {
  auto path = std::make_unique<ScanPath>();
  // The number is the position plus one. Since other code finds paths by number - 1, paths may
  // only be appended.
  path->number = static_cast<int32_t>(paths.size() + 1);
  path->startFaceKey = start;
  // A chain without a first level has its start face as its only end.
  path->endFaceKeys = levelOne.empty() ? std::vector<int>{start} : levelOne;
  for (int k : chain) {
    ScanFace* f = Face(k);
    if (!f) continue;
    path->faceKeys.push_back(k);
    // An unmeasured area is -1 and is counted as 0.
    path->area += std::max(0.0, f->area);
    // A face that already has a path is given the new number anyway; the tag only decides whether
    // this is traced.
    if (f->pathNumber >= 1 && tag) {
      char buf[160];
      std::snprintf(buf, sizeof buf, "---> %s percorso [ %d ] già inserito in faccia [ %d ]", tag, f->pathNumber, k);
      Trace(buf);
    }
    f->pathNumber = static_cast<int16_t>(path->number);
    if (IsPlaneScanFace(f) || IsOtherScanFace(f)) {
      const double b = GetBAngle(f->normal);
      // A negative angle is brought round before normalising, for example -30 to 330. The C angle
      // depends on the B angle just stored.
      f->angleB = NormalizeBAngle(b < 0 ? b + 360 : b);
      f->angleC = NormalizeCAngle(GetCAngle(f->normal, f->angleB));
    }
    path->faces.push_back(f);
  }
  path->axisValid = axisValid ? 1 : 0;
  path->axis = axis;
  paths.push_back(std::move(path));
  // The path lives on the heap, so this pointer stays valid when the vector grows.
  return paths.back().get();
}

bool COCCFaceScan::FindChainDirection(const std::vector<int>& chain, size_t from, const gp_Dir& n, gp_Ax1& axis) const {
  for (size_t i = from; i < chain.size(); ++i) {
    const ScanFace* f = Face(chain[i]);
    if (!f) continue;
    // A curved face gives its own axis, provided that axis lies in the plane whose normal is n.
    if ((IsCylinderScanFace(f) || GetScanFaceSideCode(f) || IsConeScanFace(f)) && NormalTo(f->direction, n, 0.01)) {
      axis = gp_Ax1(f->location, f->direction);
      return true;
    }
    // Two planes meet along the cross product of their normals: with n along Z and a normal along
    // Y the axis runs along X. Planes parallel to n are passed over, as their product would have
    // no direction.
    if (IsPlaneScanFace(f) && !Parallel(f->normal, n, 0.01)) {
      axis = gp_Ax1(f->location, n.Crossed(f->normal));
      return true;
    }
  }
  return false;
}

void COCCFaceScan::SortFacesBySection(std::vector<int>& keys, const gp_Pnt&) const {
  std::vector<int> kept;
  // Keys without a record are dropped first, because the comparison below reads the record of each
  // key.
  for (int k : keys)
    if (Face(k)) kept.push_back(k);
  // Ordered by position along the bar. The stable sort keeps the old order for equal X, so the
  // starts of the chains do not change from run to run.
  std::stable_sort(kept.begin(), kept.end(), [&](int a, int b) { return Face(a)->midPoint.X() < Face(b)->midPoint.X(); });
  keys = std::move(kept);
}

ScanPath* COCCFaceScan::FindPathForPlaneFace(const ScanFace* face) {
  if (!IsPlaneScanFace(face)) return nullptr;
  TopTools_ListOfShape one;
  for (auto& p : paths) {
    // End paths, joined paths and paths without an axis cannot take a guest.
    if (!p->active || !p->axisValid || std::abs(p->side) == 1) continue;
    // Looks for a plane that closes a path crosswise, its normal along the path's axis, like the
    // floor of a pocket; it must share an edge with a face of the path.
    for (const ScanFace* f : p->faces)
      if (f && HaveCommonEdge(f->face, face->face) && Parallel(face->normal, p->axis.Direction(), 0.01)) return p.get();
  }
  return nullptr;
}

int COCCFaceScan::BuildMachiningPaths() {
  if (faceMap.empty()) return 0;
  const gp_Pnt centre = PointAtRatio(boxMin, boxMax, 0.5);
  // Chains start from the first free key of a list, so sorting makes the numbering run along the
  // bar within each step.
  SortFacesBySection(candidateFaces, centre);
  SortFacesBySection(deferredFaces, centre);
  SortFacesBySection(coneFaces, centre);
  walkEdgeKeys.clear();
  walkHitKeys.clear();
  const size_t candidates = candidateFaces.size();
  size_t assigned = 0;
  // The steps below run in order of priority. A face given a path or a second path by one step is
  // not a start for those that use this test.
  auto unassigned = [&](const ScanFace* f) { return f && f->pathNumber < 1 && f->pathNumber2 < 1; };
  std::vector<int> chain, levelOne;
  // Leaves its result in chain and levelOne, which make reads, so a make has to follow directly on
  // the build it belongs to.
  auto build = [&](int key, const ChainFilter* filter) {
    const ScanFace* f = Face(key);
    const TopoDS_Wire w = f ? OuterWireOf(f->face) : TopoDS_Wire();
    if (w.IsNull()) {
      // Emptied so that the chain of an earlier face cannot be taken for this one's.
      chain.clear();
      levelOne.clear();
      return 0;
    }
    return BuildFaceChain(chain, w, key, levelOne, filter);
  };
  auto make = [&](int key, const char* tag, bool valid, const gp_Ax1& axis) {
    assigned += chain.size();
    return MakePath(chain, levelOne, key, tag, valid, axis);
  };

  // Paths of curved faces along their own axis (cylinders of the candidates, or every deferred
  // face whatever its path).
  auto alongOwnAxis = [&](const std::vector<int>& keys, bool freeCylindersOnly) {
    for (int key : keys) {
      ScanFace* f = Face(key);
      // For deferred faces neither the path nor the type is looked at; candidates must be
      // cylinders without a path.
      if (!f || (freeCylindersOnly && (!unassigned(f) || !IsCylinderScanFace(f)))) continue;
      ChainFilter filter;
      filter.skipPlanes = filter.skipCones = 1;
      filter.skipCylinders = 0;
      filter.alongAxis = 1;
      filter.axis = gp_Ax1(f->location, f->direction);
      if (build(key, &filter) >= 1) make(key, nullptr, true, filter.axis);
    }
  };

  // A: faces at the head or tail.
  for (int key : candidateFaces) {
    ScanFace* f = Face(key);
    char letter;
    int code;
    // Only a face lying at an end can start an end path; the faces chained to it need not lie
    // there themselves.
    if (!unassigned(f) || !ClassifyEndFace(TopoDS::Face(f->face), letter, code)) continue;
    ChainFilter filter;
    // No kind is skipped, but the walk crosses convex edges only, so it stops where the outline of
    // a face turns inwards.
    filter.skipPlanes = filter.skipCylinders = filter.skipCones = 0;
    filter.convexEdges = 1;
    if (build(key, &filter) < 1) continue;
    int heads = 0, tails = 0;
    GroupAxisAccumulator acc;
    gp_Pnt last;
    for (int k : chain) {
      ScanFace* cf = Face(k);
      char l = ' ';
      int c = 0;
      // The start face was classified just above, and its result is used again.
      if (k == key) l = letter, c = code;
      else if (!ClassifyEndFace(TopoDS::Face(cf->face), l, c)) l = ' ', c = 0;
      // Terminal marks a plane square to the bar at its end. The split mode of the end shapes
      // leaves such faces out.
      cf->terminal = (c != 0 && IsPlaneScanFace(cf) && ParallelX(cf->normal, 0.001)) ? 1 : 0;
      cf->terminalSide = static_cast<int16_t>(c);
      cf->position = l;
      if (c < 0) ++heads;
      if (c > 0) ++tails;
      acc.Add(cf);
      last = cf->location;
    }
    gp_Dir d(1, 0, 0);
    // When there is no common axis the path is still made, with axisValid 0; its axis is then not
    // to be read.
    const bool common = acc.Read(d) == 1;
    ScanPath* p = make(key, "B.", common, gp_Ax1(last, d));
    // A path that reaches both ends goes into neither list and gets no side.
    if (heads && !tails) p->side = -1, headPaths.push_back(p);
    else if (tails && !heads) p->side = 1, tailPaths.push_back(p);
  }
  // B: cones, with the cylinders of their largest radius as second path.
  for (int key : coneFaces) {
    ScanFace* f = Face(key);
    if (!unassigned(f)) continue;
    ChainFilter filter;
    filter.skipPlanes = filter.skipCylinders = 1;
    filter.skipCones = 0;
    // With coaxial set, only neighbouring cones on the same axis line join, such as the steps of
    // one countersink.
    filter.coaxial = 1;
    filter.axis = gp_Ax1(f->location, f->direction);
    if (build(key, &filter) < 1) continue;
    ScanPath* p = make(key, "CONE.", true, filter.axis);
    double largest = -1.0;
    std::vector<int> cylinders;
    for (ScanFace* cf : p->faces) {
      const TopoDS_Wire w = OuterWireOf(cf->face);
      if (w.IsNull()) continue;
      // radius is the small end of a conical surface. For a countersink from 3 to 6 on a hole of
      // radius 3, largest becomes 3, and the hole's cylinder matches it below.
      if (platform::RealGreater(4, cf->radius, largest)) largest = cf->radius;
      ChainFilter cyl;
      cyl.skipPlanes = cyl.skipCones = 1;
      cyl.skipCylinders = 0;
      cyl.coaxial = 1;
      cyl.axis = gp_Ax1(f->location, f->direction.Reversed());
      std::vector<int> reached;
      // Not recursive: only cylinders touching one of the cones are wanted.
      WalkAdjacentFaces(w, cf->key, reached, false, &cyl, 1);
      // Position 0 is the cone the walk started from.
      for (size_t i = 1; i < reached.size(); ++i)
        if (IsCylinderScanFace(Face(reached[i])) && !FindOrAddIndex(cylinders, reached[i], false)) cylinders.push_back(reached[i]);
    }
    for (int k : cylinders) {
      ScanFace* cf = Face(k);
      if (platform::RealEqual(4, cf->radius, largest)) {
        // The second number links the cylinder to the cone's path and also takes it out of the
        // candidates of the later steps.
        cf->pathNumber2 = static_cast<int16_t>(p->number);
        secondPathFaces.push_back(k);
      }
    }
  }
  // C: cylinders by the axis they lie along, Z first.
  for (int step = 0; step < 3; ++step) {
    for (int key : candidateFaces) {
      ScanFace* f = Face(key);
      if (!unassigned(f) || !IsCylinderScanFace(f)) continue;
      const double a = std::fabs(step == 0 ? f->angleZ : step == 1 ? f->angleY : f->angleX);
      // Keeps the cylinders within 45 degrees of the axis of this round, in either sense. One
      // along Y has angleZ 90 and is passed over in round 0, then has angleY 0 and is taken in
      // round 1.
      if (platform::RealGreaterOrEqual(4, a, 45) && platform::RealLessOrEqual(4, a, 135)) continue;
      ChainFilter coax;
      coax.skipPlanes = coax.skipCones = 1;
      coax.skipCylinders = 0;
      coax.coaxial = 1;
      coax.axis = gp_Ax1(f->location, f->direction);
      if (build(key, &coax) < 1) continue;
      double sweep = 0;
      for (int k : chain) sweep += Face(k)->sweep;
      // A sum of 360 is a complete bore and needs no more faces. A rounded slot end sweeps only
      // 180, so the walk is repeated along the axis with planes and parallel cylinders allowed, to
      // gather the flat sides and the other end.
      if (!platform::RealEqual(4, sweep, 360)) {
        const std::vector<int> first = chain, firstLevel = levelOne;
        ChainFilter along;
        along.skipPlanes = along.skipCylinders = 0;
        along.skipCones = 1;
        along.alongAxis = 1;
        along.axis = coax.axis;
        build(key, &along);
        // The wider chain is kept only if it is longer; otherwise the coaxial chain and its first
        // level are put back.
        if (chain.size() <= first.size()) chain = first, levelOne = firstLevel;
      }
      char tag[24];
      std::snprintf(tag, sizeof tag, "B.");
      make(key, tag, true, coax.axis);
    }
  }
  // D and F: planes, with the direction of a neighbour.
  for (int tangent = 1; tangent >= 0; --tangent) {
    for (int key : candidateFaces) {
      ScanFace* f = Face(key);
      if (!unassigned(f) || !IsPlaneScanFace(f)) continue;
      // A walk without a filter, made only to find faces that can give a direction. The filtered
      // build below replaces its chain.
      if (build(key, nullptr) < 1) continue;
      gp_Ax1 axis;
      if (!FindChainDirection(chain, 1, f->normal, axis)) continue;
      ChainFilter filter;
      filter.skipPlanes = filter.skipCylinders = 0;
      filter.skipCones = 1;
      // The first round asks for tangent joins between planes and curved faces; the second drops
      // this for the planes still without a path.
      filter.tangentJoins = tangent;
      filter.alongAxis = 1;
      filter.axis = axis;
      if (build(key, &filter) >= 1) make(key, "C.", true, axis);
    }
    // Placed between the two rounds so that cylinders left over get paths of their own before the
    // looser round can draw them in.
    if (tangent == 1) {
      // E: cylinders along their own axis.
      alongOwnAxis(candidateFaces, true);
    }
  }
  // G: any face left.
  for (int key : candidateFaces) {
    ScanFace* f = Face(key);
    if (!unassigned(f)) continue;
    if (build(key, nullptr) < 1) continue;
    gp_Ax1 axis;
    // Tried from the first face of the chain, unlike the search from position 1 in the steps for
    // planes.
    if (FindChainDirection(chain, 0, f->normal, axis)) {
      ChainFilter filter;
      filter.skipPlanes = filter.skipCylinders = 0;
      filter.skipCones = 1;
      filter.alongAxis = 1;
      filter.axis = axis;
      if (build(key, &filter) >= 1) make(key, "C.", true, axis);
      continue;
    }
    std::string text = "-----!!!!!----- INVALID AXIS PATH. ";
    std::vector<char> attached(chain.size(), 0);
    for (size_t i = 0; i < chain.size(); ++i) {
      text += "[" + std::to_string(chain[i]) + "]";
      // All faces of the chain are listed as having no axis, even those that find a host path
      // below.
      invalidAxisFaces.push_back(chain[i]);
      if (ScanPath* host = FindPathForPlaneFace(Face(chain[i]))) {
        // The host only notes the face for checking; the face gets no path number and is not added
        // to the host's faces.
        host->checkFaces.push_back(Face(chain[i]));
        attached[i] = 1;
      }
    }
    Trace(text);
    const auto count = std::count(attached.begin(), attached.end(), 1);
    // With no face attached the whole chain becomes one path without an axis. With all of them
    // attached no path is made.
    if (count == 0) {
      make(key, "C.", false, gp_Ax1());
    } else if (static_cast<size_t>(count) < chain.size()) {
      // make reads chain, so the full list is copied before chain is refilled piece by piece.
      // Attached faces split it: 4, 5, 6, 7 with 6 attached gives one path of 4 and 5 and another
      // of 7.
      const std::vector<int> all = chain;
      for (size_t i = 0; i < all.size();) {
        if (attached[i]) {
          ++i;
          continue;
        }
        chain.clear();
        for (; i < all.size() && !attached[i]; ++i) chain.push_back(all[i]);
        levelOne = {chain.front()};
        make(chain.front(), nullptr, false, gp_Ax1());
      }
    }
  }
  // H: deferred cylinders along the bar.
  if (!deferredFaces.empty()) {
    const size_t before = paths.size();
    // At level 0 IsFreeFace refuses these faces, so the walk from one cannot draw in another; each
    // starts a chain of its own.
    for (int key : deferredFaces)
      if (ScanFace* f = Face(key)) f->level = 0;
    alongOwnAxis(deferredFaces, false);
    // Faces whose own walk gave nothing, for instance for lack of an outer wire, still get a path
    // of one face.
    for (int key : deferredFaces) {
      ScanFace* f = Face(key);
      if (!unassigned(f)) continue;
      chain = {key};
      levelOne = {key};
      make(key, nullptr, true, gp_Ax1(f->location, f->direction));
    }
    deferredPathCount = static_cast<int>(paths.size() - before);
  }
  char buf[256];
  Trace("-----------------");
  // assigned adds up the lengths of the chains made, so a face that was given two paths is counted
  // twice.
  std::snprintf(buf, sizeof buf,
                "--- PERCORSI = [%zu] di cui [%zu in testa] e [%zu in coda], FACCE DI LAVORAZIONE CANDIDATE/ASSEGNATE = [%zu]/[%zu]",
                paths.size(), headPaths.size(), tailPaths.size(), candidates, assigned);
  Trace(buf);
  Trace("-----------------");
  return static_cast<int>(paths.size());
}

// ---------------------------------------------------------------- step 5 and joining

bool COCCFaceScan::IsPathClosed(const ScanPath& path) const { return path.TestClosed() > 0; }

void COCCFaceScan::MergePaths(ScanPath& into, ScanPath& from, ScanFace* through) {
  // The connecting face, if there is one, goes between the faces of the two paths.
  std::vector<ScanFace*> added;
  if (through) added.push_back(through);
  added.insert(added.end(), from.faces.begin(), from.faces.end());
  for (ScanFace* f : added) {
    // The number moves with the face, so later lookups by pathNumber reach the joined path.
    f->pathNumber = static_cast<int16_t>(into.number);
    into.faces.push_back(f);
    into.faceKeys.push_back(f->key);
  }
  into.area += from.area + (through ? std::max(0.0, through->area) : 0.0);
  into.joinedPaths.push_back(from.number);
  into.extraFaceList.insert(into.extraFaceList.end(), from.extraFaceList.begin(), from.extraFaceList.end());
  from.faces.clear();
  from.faceKeys.clear();
  from.extraFaceList.clear();
  // The emptied path keeps its place in paths, because the numbers of the others depend on it.
  from.active = 0;
  // Worked out again, since two open paths can form a closed one.
  into.closed = IsPathClosed(into) ? 1 : 0;
}

int COCCFaceScan::CompleteMachiningPaths() {
  // Needed before the loop below, which looks for guests of open paths only.
  for (auto& p : paths) p->closed = IsPathClosed(*p) ? 1 : 0;
  // Guest faces: faces on no path that touch an end face of an open path.
  for (auto& p : paths) {
    if (!p->active || p->closed || p->faces.empty()) continue;
    // On a path of one face, front and back are the same; the check for a known link then prevents
    // double entries.
    for (ScanFace* end : {p->faces.front(), p->faces.back()}) {
      const TopoDS_Wire w = OuterWireOf(end->face);
      if (w.IsNull()) continue;
      for (BRepTools_WireExplorer e(w); e.More(); e.Next()) {
        const int i = edgeFaceMap.FindIndex(e.Current());
        if (i == 0) continue;
        for (TopTools_ListIteratorOfListOfShape it(edgeFaceMap(i)); it.More(); it.Next()) {
          const int k = KeyOf(it.Value());
          ScanFace* g = Face(k);
          if (!g || g == end || g->pathNumber >= 1 || g->level >= 0 || g->status == kStatusMachining) continue;
          if (g->type == kTypeUnknown || g->type == kTypeError) continue;
          auto& links = extraFaceLinks[k];
          // One link for each pair of end face and guest: if they share several edges, the first
          // one met is kept.
          const bool known = std::any_of(links.begin(), links.end(), [&](const auto& l) { return l->pathFace == end; });
          if (known) continue;
          auto link = std::make_unique<FaceLink>();
          link->pathFaceKey = end->key;
          link->pathFace = end;
          link->guestFace = g;
          link->edge = e.Current();
          links.push_back(std::move(link));
          if (std::find(p->guestFaces.begin(), p->guestFaces.end(), g) == p->guestFaces.end()) p->guestFaces.push_back(g);
        }
      }
    }
  }
  // Walks refused at a join that is not tangent: the two faces' paths run on together when
  // their axes agree.
  int joined = 0;
  for (size_t i = 0; i < walkEdgeKeys.size() && i < walkHitKeys.size(); ++i) {
    const ScanFace* a = Face(walkHitKeys[i]);
    const ScanFace* b = Face(walkEdgeKeys[i]);
    // The numbers are read anew on each turn. After a merge both faces may already be on one path,
    // and the pair is skipped; this way a row of several refusals ends in a single path.
    if (!a || !b || a->pathNumber < 1 || b->pathNumber < 1 || a->pathNumber == b->pathNumber) continue;
    ScanPath* pa = paths[static_cast<size_t>(a->pathNumber - 1)].get();
    ScanPath* pb = paths[static_cast<size_t>(b->pathNumber - 1)].get();
    if (!pa->active || !pb->active || !pa->axisValid || !pb->axisValid) continue;
    if (!Parallel(pa->axis.Direction(), pb->axis.Direction(), 0.01)) continue;
    MergePaths(*pa, *pb, nullptr);
    ++joined;
  }
  return joined;
}

std::vector<std::string> COCCFaceScan::ListPaths() const {
  std::vector<std::string> out;
  char buf[128];
  for (const auto& p : paths) {
    std::snprintf(buf, sizeof buf, "PERCORSO [%d]%s%s asse[%d] lato[%d]: ", p->number, p->active ? "" : " (unito)",
                  p->closed ? " chiuso" : "", p->axisValid, p->side);
    std::string s = buf;
    for (const ScanFace* f : p->faces) {
      s += "[" + std::to_string(f->key) + "]";
      if (f->terminal) s += " [T]";
      s += " ";
    }
    out.push_back(s);
  }
  return out;
}

// ---------------------------------------------------------------- queries

int GetFacesDirectionAndPoint(const COCCGeom3D& geom, const gp_Dir& direction, const std::vector<ScanFace*>& faces,
                              const TopoDS_Shape& shape, int* reversed, double offset) {
  if (reversed) *reversed = 0;
  // The two large negative values report missing input and cannot be mistaken for a direction
  // code, which lies between -2 and 2.
  if (faces.empty() || !faces.front()) return -1001;
  if (shape.IsNull()) return -1002;
  // All rays start from this plane through the first face, so the distances found for different
  // faces can be compared.
  const gp_Pln plane(faces.front()->midPoint, direction);
  double minAlong = 1e9, minAgainst = 1e9;
  int r = 0;
  for (const ScanFace* f : faces) {
    if (!f) continue;
    // The offset along the face's normal moves the start of the ray off the wall, so that it does
    // not run along the face itself.
    const gp_Pnt p = COCCGeom3D::ProjectPointOnPlane(plane, f->midPoint).Translated(gp_Vec(f->normal) * offset);
    std::vector<double> ahead, behind;
    geom.IntersectLineWithShapeEx(direction, p, shape, nullptr, nullptr, nullptr, &ahead, &behind);
    // 1e9 stands for no hit on this side.
    const double a = ahead.empty() ? 1e9 : *std::min_element(ahead.begin(), ahead.end());
    const double b = behind.empty() ? 1e9 : *std::min_element(behind.begin(), behind.end());
    int code = 0;
    // 1 and -1 mean that only the side ahead or behind was hit. With hits on both, 2 says the one
    // ahead is as near or nearer, and -2 the one behind.
    if (!ahead.empty() && !behind.empty()) code = platform::RealLessOrEqual(4, a, b) ? 2 : -2;
    else if (!ahead.empty()) code = 1;
    else if (!behind.empty()) code = -1;
    if (!platform::RealEqual(4, a, minAlong) && a < minAlong) minAlong = a;
    if (!platform::RealEqual(4, b, minAgainst) && b < minAgainst) minAgainst = b;
    // Joins this face's code with the result so far: no hit changes nothing, equal signs keep the
    // larger size, and opposite signs are settled by the nearest hits of all faces. With 1 so far,
    // then -1, and nearest hits 12 ahead and 30 behind, the result is 2.
    if (r != 0) {
      if (code == 0) code = r;
      else if ((code > 0) != (r > 0)) code = platform::RealLessOrEqual(4, minAlong, minAgainst) ? 2 : -2;
      else if (std::abs(r) >= std::abs(code)) code = r;
    }
    r = code;
  }
  // Set only when each hit was ahead, which is what leaves the result at 1.
  if (reversed) *reversed = r == 1 ? 1 : 0;
  return r;
}

int CollectUnrecognisedPathFaces(std::vector<ScanFace*>& faces, COCCFaceScan& fs) {
  int count = 0;
  auto visit = [&](ScanPath& p, const std::vector<ScanFace*>& list) {
    if (!p.active) return;
    // Taken before the loop, so a path counted earlier is left alone while the count made in this
    // visit can still go beyond 1.
    const int16_t before = p.featureFaceCount;
    for (ScanFace* f : list) {
      if (!f) continue;
      // State 2 was marked without a feature being made, so such a face still counts as
      // unrecognised.
      if (f->recogState <= 0 || f->recogState == 2) {
        faces.push_back(f);
        ++count;
      } else if (before <= 0) {
        // The starting value -1 is raised to 0 first, so the first recognised face gives 1.
        p.featureFaceCount = static_cast<int16_t>(std::max<int>(p.featureFaceCount, 0) + 1);
      }
    }
  };
  for (auto& p : fs.paths) visit(*p, p->faces);
  // Added paths are read through their source faces, the original paths through their own.
  for (auto& p : fs.addedPaths) visit(*p, p->sourceFaces);
  return count;
}

int CountCoaxialCylinders(const COCCFaceScan& fs, const gp_Pnt& from, const gp_Pnt& to, double radius) {
  // -1 reports an unusable radius and -2 two points that give no direction; 0 is a real count,
  // also returned when the segment does not run along the bar.
  if (platform::RealEqual(4, radius, 0) || radius < 0) return -1;
  gp_Dir d;
  if (!COCCGeom3D::MakeDir(gp_Vec(from, to), d)) return -2;
  if (!ParallelX(d, 0.001)) return 0;
  int count = 0;
  for (int key : fs.machiningFaces) {
    const ScanFace* f = fs.Face(key);
    if (!IsCylinderScanFace(f) || !platform::RealEqual(4, f->radius, radius) || !ParallelX(f->direction, 0.001)) continue;
    // The middle of the cylinder, dropped onto its own axis, must fall on the segment. This checks
    // in one test that the axes coincide and that the cylinder lies between the two points.
    const gp_Pnt p = COCCGeom3D::ProjectPointOnLine(f->midPoint, f->location, f->direction);
    if (COCCGeom3D::IsPointOnSegment(p, from, to, 0.001)) ++count;
  }
  return count;
}

ScanPath* BuildPathFromFaceGroup(const gp_Dir* direction, COCCFaceScan& fs, const std::vector<ScanFace*>& faces) {
  if (faces.empty()) return nullptr;
  gp_Dir axis(1, 0, 0);
  // A direction passed in is used unchecked. Without one the faces must agree on an axis, or no
  // path is made.
  if (direction) {
    axis = *direction;
  } else {
    GroupAxisAccumulator acc;
    for (const ScanFace* f : faces) acc.Add(f);
    if (!acc.Read(axis)) return nullptr;
  }
  auto path = std::make_unique<ScanPath>();
  // This is the number the path would have if it were appended to fs.paths next; the function does
  // not append it, though the faces below already take the number.
  path->number = static_cast<int32_t>(fs.paths.size() + 1);
  gp_Pnt origin(0, 0, 0);
  for (ScanFace* f : faces) {
    if (!f || f->face.IsNull()) continue;
    // A record with key 0 was not given one by AddFace, so its key is looked up through the shape.
    const int key = f->key ? f->key : fs.KeyOf(f->face);
    if (path->startFaceKey < 0) path->startFaceKey = key;
    if (path->endFaceKeys.size() < 2) path->endFaceKeys.push_back(key);
    path->faceKeys.push_back(key);
    // Overwritten by each face, so the axis passes through the location of the last one.
    origin = f->location;
    f->pathNumber = static_cast<int16_t>(path->number);
    path->area += std::max(0.0, f->area);
    if (IsPlaneScanFace(f) || IsOtherScanFace(f)) {
      const double b = GetBAngle(f->normal);
      f->angleB = NormalizeBAngle(b < 0 ? b + 360 : b);
      f->angleC = NormalizeCAngle(GetCAngle(f->normal, f->angleB));
    }
    path->faces.push_back(f);
  }
  path->axis = gp_Ax1(origin, axis);
  path->axisValid = 1;
  // Ownership goes to the caller, who has to store or delete the path.
  return path.release();
}

}  // namespace recognition::scan
