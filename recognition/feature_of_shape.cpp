/*
 * Turns the faces held in the run's geometry into machinings: a countersink, a standard feature,
 * or a milled shape that follows the contour. FeatureOfShape drives it: it measures the contour,
 * offers it to the sketch classifier, and hands what is not a standard feature to MillShape, which
 * draws the contour through the shape driver, wraps the macro in a QCut and stages one copy per
 * depth pass. The steps share `run.geom->recogFace`, so the feature faces must be in place there
 * before a contour or countersink is asked for; SetContourFaceSet can fill it from edges. Depths,
 * diameters and angle precisions come from `run.options.recog`.
 */
#include "recognition/feature_of_shape.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <ElSLib.hxx>
#include <ProjLib.hxx>
#include <gp_Pnt2d.hxx>
#include <TColgp_SequenceOfPnt.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax3.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "geom3d/occ_geom3d.h"
#include "model/model_env.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "recognition/contours.h"
#include "recognition/feature_machinings.h"
#include "recognition/holes.h"
#include "recognition/recognition_run.h"

namespace recognition {

namespace {

namespace fs = std::filesystem;

// In radians, about 0.06 degrees.
constexpr double kAngTol = 0.001;

std::string Msg(const char* key) { return GetMessageText(key); }

// Two decimals after a leading blank, so 12.5 is appended to a message as " [12.50]".
std::string Bracketed(double v) { return " [" + platform::FormatFixed(v, 2) + "]"; }

// gp_Dir::Angle lies between 0 and pi and gives pi for opposite directions, so the second test
// accepts antiparallel ones.
bool ParallelEither(const gp_Dir& a, const gp_Dir& b, double tol) {
  const double ang = a.Angle(b);
  return ang <= tol || M_PI - ang <= tol;
}

// The argument is a copy, which lets the in-place snapping be used inside an expression without
// touching the caller's value; the overloads below work the same way.
double Snapped(double v) {
  COCCGeom3D::SnapValue(v, 0);
  return v;
}

gp_Pnt Snapped(gp_Pnt p) {
  COCCGeom3D::SnapVectorComponents(p, 0);
  return p;
}

// A direction with its components equal to 0 at 4 decimals set to 0.
gp_Dir Snapped(gp_Dir d) {
  COCCGeom3D::SnapDirComponents(d, 0);
  return d;
}

// The machine cannot reach the angles: the counter of what it lacks grows.
bool AnglesRefused(RecognitionRun& run, double b, double c) {
  const CadImportSettingsData& o = run.options.recog;
  switch (AnglesOutOfMachine(b, c, o.MachiningDirectionCapability, o.HasFrontRearToolhead != 0)) {
    case AxisNeed::FiveAxis: ++run.needFiveAxisCount; return true;
    case AxisNeed::FourAxis: ++run.needFourAxisCount; return true;
    case AxisNeed::None: return false;
  }
  // Reached only for a value outside the enumerators above; it counts as within reach.
  return false;
}

// The runtime data's folder wins over the model environment's. The result can be empty when
// neither is set, and FolderExists then answers false.
std::string ShapeFolder() {
  if (cpdata && !cpdata->WorkFolders.ShpFolder.empty()) return cpdata->WorkFolders.ShpFolder;
  return ModelEnv::Get().shpFolder;
}

std::string SpecialFolder() {
  if (cpdata && !cpdata->WorkFolders.SpecialFolder.empty()) return cpdata->WorkFolders.SpecialFolder;
  return ModelEnv::Get().specialFolder;
}

// Falls back twice: the runtime data's folder, then the model environment's, then the platform's
// own temporary folder when both are empty.
fs::path TempFolder() {
  const std::string t = cpdata && !cpdata->WorkFolders.TmpFolder.empty() ? cpdata->WorkFolders.TmpFolder
                                                                          : ModelEnv::Get().tmpFolder;
  return t.empty() ? platform::TempFolder() : platform::ToHostPath(t);
}

// The error_code overload keeps a failed lookup from throwing; such a path simply counts as
// missing.
bool FolderExists(const std::string& windowsPath) {
  std::error_code ec;
  return !windowsPath.empty() && fs::is_directory(platform::ToHostPath(windowsPath), ec);
}

fs::path InFolder(const std::string& folder, const std::string& file) {
  return platform::ToHostPath(platform::AppendBackslash(folder) + file);
}

// The contour as the sketch classifier reads it.
SketchContourInput SketchInput(const FeatureContour& c) {
  SketchContourInput in;
  // The shape sequence counts from 1 and the vector from 0, so edge i lands at index i - 1.
  for (int i = 1; i <= c.hole.contourEdges.Length(); ++i) in.edges.push_back(TopoDS::Edge(c.hole.contourEdges(i)));
  in.direction = c.hole.holeDir;
  in.wallCodes = c.hole.edgeClass;
  in.splitFirstEdge = c.splitFirstEdge;
  in.millDiameter = c.hole.chosenDiameter;
  return in;
}

// The frame the shape is drawn in: placed at the start point, Z along the plane's normal.
gp_Ax3 ShapeFrame(const gp_Pnt& start, const gp_Dir& n, const gp_Dir& d, const gp_Dir& e) {
  // Starts from the world axes. `d` and `e` are the plane's own X and Y directions, used only
  // where the world X alone does not settle the turn about the normal.
  gp_Ax3 frame(start, gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
  // The world X is already perpendicular to the normal here, so SetDirection keeps it as the
  // frame's X.
  if (EqualAt(n.X(), 0, 4)) {
    frame.SetDirection(n);
  } else if (ParallelEither(n, gp_Dir(1, 0, 0), kAngTol)) {
    // The frame's Z is still the world Z at this point, and an X direction along it would have no
    // projection, hence `e` when `d` is vertical.
    const gp_Dir q = ParallelEither(d, gp_Dir(0, 0, 1), kAngTol) ? e : d;
    const gp_Vec de = gp_Vec(d).Crossed(gp_Vec(e));
    const bool withN = de.Magnitude() > 1e-12 && gp_Dir(de).Angle(n) <= kAngTol;
    // X must be set before Z: the world X it starts with lies along `n` and is no direction in the
    // plane. With n = (1,0,0), d = (0,1,0), e = (0,0,1), d x e equals n, so X becomes (0,-1,0).
    frame.SetXDirection(withN ? q.Reversed() : q);
    frame.SetDirection(n);
  } else {
    frame.SetDirection(n);
    // The sign of the product of two components keeps the choice the same for `n` and its
    // opposite. For n = (0.6, 0, 0.8) the product is positive and Y follows `d`.
    if (EqualAt(n.Y(), 0, 4)) frame.SetYDirection(n.X() * n.Z() > 0 ? d : d.Reversed());
    else frame.SetXDirection(n.Y() * n.Z() >= 0 ? d.Reversed() : d);
  }
  return frame;
}

// Whether a contour edge is an arc about an axis parallel to the normal: its wall is such a
// cylinder, or its curve is such a circle (a B-spline one included).
bool IsArcEdge(const COCCGeom3D& g, const TopoDS_Edge& e, const TopoDS_Shape& wall, const gp_Dir& n,
               gp_Circ& circle) {
  // `circle` may be written even when the answer is false, so callers may read it only after true.
  double f = 0, l = 0;
  Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
  if (c.IsNull()) return false;
  Handle(Geom_Curve) basis = c;
  while (basis->IsKind(STANDARD_TYPE(Geom_TrimmedCurve))) basis = Handle(Geom_TrimmedCurve)::DownCast(basis)->BasisCurve();
  bool found = false;
  if (basis->IsKind(STANDARD_TYPE(Geom_Circle))) {
    circle = Handle(Geom_Circle)::DownCast(basis)->Circ();
    found = true;
  } else if (basis->IsKind(STANDARD_TYPE(Geom_BSplineCurve))) {
    gp_Dir axis = n;
    CurveArcResult arc;
    const int kind = g.GetBSplineArc(basis, axis, arc, &f, &l, false, false, kAngTol);
    Handle(Geom_Circle) circ = Handle(Geom_Circle)::DownCast(arc.curve);
    if (kind == 1 || kind == 2) {
      // The arc can come back trimmed; the circle is then its basis curve.
      if (circ.IsNull() && !arc.curve.IsNull() && arc.curve->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
        circ = Handle(Geom_Circle)::DownCast(Handle(Geom_TrimmedCurve)::DownCast(arc.curve)->BasisCurve());
      if (!circ.IsNull() && circ->Radius() > 0) circle = circ->Circ(), found = true;
    }
  }
  // A circle tilted against the normal is not an arc in the contour's plane; the wall face still
  // gets its chance below.
  if (found && ParallelEither(circle.Axis().Direction(), n, kAngTol)) return true;
  // A wall that is a cylinder about the normal makes the edge an arc of it.
  if (wall.IsNull() || wall.ShapeType() != TopAbs_FACE) return false;
  double radius = 0;
  gp_Pnt location;
  gp_Dir axis;
  if (g.GetFaceCylinder(TopoDS::Face(wall), &radius, &location, &axis) != 1 || radius <= 0 ||
      !ParallelEither(axis, n, kAngTol))
    return false;
  // The centre is a point of the cylinder's axis and need not lie in the contour's plane;
  // StreamContour projects it there.
  circle = gp_Circ(gp_Ax2(location, axis), radius);
  return true;
}

// Streams the contour to the driver in the local frame; false when the driver refused a call.
bool StreamContour(const COCCGeom3D& g, ShapeDriver& driver, const FeatureContour& contour, const gp_Trsf& toLocal,
                   const gp_Dir& n, const gp_Pnt& startLocal) {
  const HoleDepthData& h = contour.hole;
  const gp_Pln plane = h.endPlane->Pln();
  const gp_Dir localN = n.Transformed(toLocal);
  gp_Pnt current = startLocal;
  for (int i = 1; i <= h.contourEdges.Length(); ++i) {
    const TopoDS_Edge& e = TopoDS::Edge(h.contourEdges(i));
    // Indexed without a check: MillShape has already made sure that there is one entry per edge.
    const bool forward = h.edgeForward[static_cast<size_t>(i - 1)] == 1;
    double f = 0, l = 0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
    if (c.IsNull()) return false;
    f = Snapped(f), l = Snapped(l);
    auto local = [&](const gp_Pnt& p) { return Snapped(p.Transformed(toLocal)); };
    // There may be fewer walls than edges; the null shape makes IsArcEdge rely on the curve alone.
    const TopoDS_Shape wall = i <= h.wallFaces.Length() ? h.wallFaces(i) : TopoDS_Shape();
    gp_Circ circle;
    Handle(Geom_Curve) basis = c;
    while (basis->IsKind(STANDARD_TYPE(Geom_TrimmedCurve))) basis = Handle(Geom_TrimmedCurve)::DownCast(basis)->BasisCurve();
    const bool line = basis->DynamicType() == STANDARD_TYPE(Geom_Line);
    if (!line && IsArcEdge(g, e, wall, n, circle)) {
      // Projecting onto the contour's plane brings a centre taken from a wall axis down to the
      // level of the edges.
      const gp_Pnt2d uv = ProjLib::Project(plane, circle.Location());
      const gp_Pnt centre = local(ElSLib::Value(uv.X(), uv.Y(), plane));
      const gp_Pnt a = local(c->Value(f)), b = local(c->Value(l));
      // The arc is joined by position, not by the forward flag: whichever end lies within 0.001 of
      // the last point sent is its start, the first end being preferred.
      const bool fromA = a.Distance(current) <= 0.001, fromB = !fromA && b.Distance(current) <= 0.001;
      // The sense of an arc is only meaningful seen from local +Z, so the normal must point that
      // way; otherwise the edge falls through to the chords.
      if ((fromA || fromB) && localN.IsParallel(gp_Dir(0, 0, 1), 0.001) && localN.Z() > 0) {
        // Travel with the curve's parameter from its first end, against it from its last.
        const bool ccwCurve = circle.Axis().Direction().Dot(n) > 0;
        // 1 is counterclockwise about the normal. A circle whose axis follows the normal gives 1
        // from its first end and -1 from its last; with the axis opposed the two swap.
        const int sense = fromA == ccwCurve ? 1 : -1;
        const gp_Pnt end = fromA ? b : a;
        if (!driver.SeqArc(sense, end.X(), end.Y(), centre.X(), centre.Y())) return false;
        current = end;
        continue;
      }
    } else if (line) {
      const gp_Pnt end = local(c->Value(forward ? l : f));
      // An edge no longer than 0.001 is not sent, as the driver would get a line without length.
      if (end.Distance(current) > 0.001 && !driver.SeqLine(end.X(), end.Y())) return false;
      current = end;
      continue;
    }
    // Any other curve, or an arc that does not start where the contour is: chords.
    const double step = (l - f) / 32;
    // The step is in the curve's parameter; a range that rounds to nothing has no chords to offer.
    if (EqualAt(step, 0, 4)) continue;
    for (int k = 1; k <= 32; ++k) {
      // The last step takes the exact end of the range, so rounding in `step * k` does not shift
      // it. A contour running against the curve counts down from `l`.
      const double t = k == 32 ? (forward ? l : f) : (forward ? f + step * k : l - step * k);
      const gp_Pnt q = local(c->Value(t));
      // `current` moves only when a chord is sent, so steps shorter than 0.1 add up until the
      // distance is reached.
      if (q.Distance(current) >= 0.1) {
        if (!driver.SeqLine(q.X(), q.Y())) return false;
        current = q;
      }
    }
  }
  return true;
}

// Deletes the files the driver wrote for a shape that is not kept.
void RemoveShapeFiles(const std::string& name) {
  // Errors are dropped on purpose of the overload: a file that does not exist is no failure here.
  std::error_code ec;
  fs::remove(InFolder(ShapeFolder(), name + ".shp"), ec);
  fs::remove(InFolder(SpecialFolder(), platform::ToLower(name) + ".lav"), ec);
}

// During the scan pipeline the shape is milled from the approach side of its path: the path's
// side decides (asked of its faces when it is not known yet, and kept in the path), a path closed
// in on both sides is discarded, and a contour that faces against the path is taken from its
// other end. False when no shape is to be made.
bool SideOfScanPath(RecognitionRun& run, FeatureContour& contour) {
  // Outside the scan pipeline there is no path to agree with, and the contour stays as measured.
  if (!run.currentPath) return true;
  CurrentScanPath& path = *run.currentPath;
  const gp_Dir direction = contour.hole.holeDir;
  bool reversed = false;
  if (path.SideCode() != kSideCodeUnset) {
    // The side is already known, so only the sense is compared: within 0.01 radians of opposite
    // counts as reversed.
    reversed = path.AxisDirection().Angle(direction) >= M_PI - 0.01;
  } else {
    const int code = path.FacesDirection(direction, reversed);
    // Kept in the path so that the next contour of the same path takes the branch above and
    // follows the same side.
    path.SetAxisDirection(reversed ? direction.Reversed() : direction);
    path.SetSideCode(reversed ? -1 : code);
    run.Trace(std::string("---------------------------------- T_E_A in FeatureOfShape: ") + (reversed ? "REV" : "NO REV"));
  }
  if (IsSideCodeTwo(path)) {
    path.DiscardFaces();
    return false;
  }
  if (!reversed) return true;
  // ComputeFeatureContour measures from `recogFace`, so flipping the flag and measuring again
  // yields the contour of the other end. It replaces `contour` whole, and references into the old
  // data must be taken after this call, as MillShape does.
  run.geom->recogFace.swapEnds = !run.geom->recogFace.swapEnds;
  return ComputeFeatureContour(run, contour);
}

// The contour as a milled shape (the shape path of FeatureOfShape).
int MillShape(RecognitionRun& run, FeatureContour& contour, bool acceptTooDeep, std::string& text) {
  const CadImportSettingsData& o = run.options.recog;
  // 0 means that no machining was staged, 1 that at least one was; the reasons a user can act on
  // are added to `text`.
  if (!o.ShpCreationEnable) return 0;
  if (contour.splitFirstEdge && !COCCGeom3D::SplitContourEdge(contour.hole)) return 0;
  if (!SideOfScanPath(run, contour)) return 0;
  HoleDepthData& h = contour.hole;
  // The depth: the measured one of a blind contour, else the nominal with the added depth.
  const double depth = contour.UsesFirstDepth() ? contour.FirstDepth() : contour.SecondDepth() + o.AutoHoleAddDepth;
  // Compared at 4 decimals, so that noise in the measured depth does not refuse a contour exactly
  // at the limit.
  const bool tooDeep = RoundTo(depth - o.MaxDepth, 4) > 0;
  if (tooDeep) {
    text += "\r\n" + Msg("IDS_ATTENZIONE") + "\r\n" + Msg("IDS_MACH_DEPTH") + Bracketed(depth) + "  >\r\n" +
            Msg("IDS_MAX_DEPTH") + Bracketed(o.MaxDepth) + "\r\n";
    if (!acceptTooDeep) {
      text += "---> " + Msg("IDS_SHAPE_NOT_CREATED") + "\r\n";
      return 0;
    }
  }
  const int n = h.contourEdges.Length();
  // The edge lists run in parallel and are indexed together further on, so a length mismatch ends
  // the attempt before anything is drawn.
  if (n == 0 || static_cast<size_t>(n) != h.edgeForward.size() || static_cast<size_t>(n) != h.edgeSide.size() ||
      static_cast<size_t>(n) != h.edgeClass.size() || h.endPlane.IsNull())
    return 0;
  double f = 0, l = 0;
  Handle(Geom_Curve) first = BRep_Tool::Curve(TopoDS::Edge(h.contourEdges(1)), f, l);
  if (first.IsNull()) return 0;
  // The contour starts at the curve's first end when it is travelled forward, at its last end
  // otherwise.
  const gp_Pnt start = first->Value(h.edgeForward[0] == 1 ? Snapped(f) : Snapped(l));
  const gp_Ax3 pos = h.endPlane->Position();
  const gp_Dir normal = Snapped(pos.Direction());
  RecognisedFeature record;
  record.Direction = normal;
  SetFeatureAngles(record, o.BAnglePrecision, o.CAnglePrecision);
  // Checked before the driver is started, so a refused direction leaves no shape files behind.
  if (AnglesRefused(run, record.BAngle, record.CAngle)) return 0;

  const gp_Ax3 frame = ShapeFrame(start, normal, Snapped(pos.XDirection()), Snapped(pos.YDirection()));
  gp_Trsf toLocal;
  // Maps the shape's frame onto the world axes: the start point goes to the origin and the normal
  // to +Z, which is what lets the contour be sent as plain X and Y.
  toLocal.SetDisplacement(frame, gp_Ax3());

  // The mill: the contour's limiting one within the shape's limits.
  double mill = h.chosenDiameter;
  // With limits 4 and 20, a diameter of 0 counts as undefined and becomes 20, 3 gives no shape, 12
  // is kept, and 25 is lowered to 20 with a warning.
  if (RoundTo(mill - o.ShapeMinDiam, 4) < 0) {
    text += "\r\n" + Msg("IDS_ATTENZIONE") + "\r\n";
    if (mill <= 0) {
      text += Msg("IDS_MAX_DIAM_MILL_SHP") + " " + platform::ToLower(Msg("IDS_NON_DEFINITO")) + "\r\n";
      text += "---> " + Msg("IDS_MAX_DIAM_MILL_SHP") + " = " + platform::FormatFixed(o.ShapeMaxDiam, 2) + "\r\n";
      mill = o.ShapeMaxDiam;
    } else {
      text += Msg("IDS_MAX_DIAM_MILL_SHP") + Bracketed(mill) + "  <\r\n";
      text += Msg("IDS_MIN_DIAM_SHP") + " " + platform::ToLower(Msg("IDS_SHAPE")) + Bracketed(o.ShapeMinDiam) + "\r\n";
      return 0;
    }
  } else if (RoundTo(mill - o.ShapeMaxDiam, 4) > 0) {
    text += "\r\n" + Msg("IDS_ATTENZIONE") + "\r\n" + Msg("IDS_MAX_DIAM_MILL_SHP") + Bracketed(mill) + "  >\r\n";
    text += Msg("IDS_MAX_DIAM_SHP") + " " + platform::ToLower(Msg("IDS_SHAPE")) + Bracketed(o.ShapeMaxDiam) + "\r\n";
    text += "---> " + Msg("IDS_MAX_DIAM_MILL_SHP") + " = " + platform::FormatFixed(o.ShapeMaxDiam, 2) + "\r\n";
    mill = o.ShapeMaxDiam;
  }

  const std::string shapeFolder = ShapeFolder(), special = SpecialFolder();
  if (!FolderExists(shapeFolder)) {
    text += "\r\n" + shapeFolder + " -> " + Msg("IDS_SHP_PATH_MISSING") + "\r\n" + Msg("IDS_CANNOT_CREATE_SHPFILES") + "\r\n";
    return 0;
  }
  if (!FolderExists(special)) {
    text += "\r\n" + special + " -> " + Msg("IDS_PERCORSO_SPECIAL_ERRATO") + "\r\n" + Msg("IDS_CANNOT_CREATE_LAVFILES") + "\r\n";
    return 0;
  }
  if (!run.shapeDriver || !run.shapeDriver->Available()) {
    run.Trace("SHAPE NOT CREATED (NO SHAPE DRIVER)");
    text += "\r\n" + Msg("IDS_SHAPE_NOT_CREATED") + "\r\n";
    return 0;
  }
  ShapeDriver& driver = *run.shapeDriver;
  // Returns 0 so that each refusal is one return statement; the failed call goes to the trace, not
  // to `text`.
  auto driverRefused = [&](const char* call) {
    run.Trace(std::string("SHAPE NOT CREATED (DRIVER ") + call + ")");
    return 0;
  };
  // The shape is inserted at its start point, the origin of its own frame.
  const gp_Pnt startLocal = Snapped(start.Transformed(toLocal));
  // The order matters: set-up and points first, then SeqBegin, which yields the name both files
  // are found by, then the contour, then SeqEnd. The macro is read only after SeqEnd.
  if (!driver.Init(shapeFolder, mill, std::string())) return driverRefused("INIT");
  if (!driver.RefPoint(0, 0)) return driverRefused("REFPOINT");
  if (!driver.IniPoint(startLocal.X(), startLocal.Y())) return driverRefused("INIPOINT");
  const std::string name = driver.SeqBegin(o.ShapePrefix);
  if (name.empty()) return driverRefused("BEGIN");
  if (!StreamContour(*run.geom, driver, contour, toLocal, normal, startLocal)) return driverRefused("CONTOUR");
  if (!driver.SeqEnd()) return driverRefused("END");

  // Copies of the shape and its macro in the temporary folder.
  std::error_code ec;
  const fs::path temp = TempFolder();
  // Copying errors end up in `ec` and are ignored: the shape is made whether or not the copies
  // succeed.
  for (const fs::path& from : {InFolder(shapeFolder, name + ".shp"), InFolder(special, platform::ToLower(name) + ".lav")})
    if (fs::exists(from, ec)) fs::copy_file(from, temp / from.filename(), fs::copy_options::overwrite_existing, ec);

  // The driver writes the macro under the shape's name in lower case.
  const std::string lav = platform::AppendBackslash(special) + platform::ToLower(name) + ".lav";
  auto cut = std::make_unique<QCut>(run.bar, lav);
  // Without a macro name there is nothing to machine with, so the files just written are removed
  // again.
  if (cut->Lav.name.empty()) {
    RemoveShapeFiles(name);
    return driverRefused("MACRO");
  }
  record.Origin = start;
  record.ApproachSide = -1;
  PlaceFeatureCut(*cut, record, o.BAnglePrecision, o.CAnglePrecision);
  cut->depthRepeat.mode = 2;
  cut->depthRepeat.start.offset = o.AutoHoleStartDepth;
  // The end depth is stored with a minus sign while the start keeps the sign of its setting; the
  // passes below follow the same convention.
  cut->depthRepeat.endV.offset = -depth;
  cut->depthRepeat.countV.offset = 2;
  cut->clearance = o.AutoHoleSafeDistance;
  // Parameter 1: the turn of the local X axis from the reference axis of the C angle.
  const gp_Trsf toGlobal = toLocal.Inverted();
  // Built as the difference of two transformed points, so the translation cancels and only the
  // rotation remains.
  const gp_Vec localX(gp_Pnt(0, 0, 0).Transformed(toGlobal), gp_Pnt(1, 0, 0).Transformed(toGlobal));
  const gp_Dir ref = gp_Dir(1, 0, 0).Rotated(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), record.CAngle * M_PI / 180);
  // The angle is signed about the reversed normal. With a C angle of 90 the reference is (0,1,0),
  // and a local X along it gives a turn of 0.
  double turn = gp_Dir(localX).AngleWithRef(ref, normal.Reversed()) * 180 / M_PI;
  COCCGeom3D::SnapValue(turn, 0);
  if (cut->Lav.params && cut->Lav.paramCount > 0) {
    (*cut->Lav.params)[0].value = turn;
    (*cut->Lav.params)[0].type = 0;
  }
  // A shape is none of the standard kinds; the record carries its place, angles and depth to the
  // tool choice, the duplicate test and the staging.
  record.Kind = kNoFeature;
  record.Depth = depth;
  AssignShapeTool(run, *cut, record, mill);
  // Without runtime data all three are 1. With it they come from its settings, except that the
  // first is forced to 0 when bit 4 of the machine's features is set.
  const uint8_t flags[3] = {static_cast<uint8_t>(cpdata && (cpdata->MachineDescription.Features & 4) ? 0
                                                                                                  : (cpdata ? cpdata->Percorso : 1)),
                            static_cast<uint8_t>(cpdata ? cpdata->SgrossMid : 1),
                            static_cast<uint8_t>(cpdata ? cpdata->SgrossEnd : 1)};
  std::copy(flags, flags + 3, cut->passModes);
  cut->EvaluateLav(0);
  cut->UpdateAxisDirections(true);
  // While the face scan is ready its own closing step drops what repeats.
  if (!run.onBarEndFace && (IsDuplicateOfExistingCut(run, *cut, record) || run.Discharged(0, cut.get()))) {
    // No machining will refer to the shape just drawn, so its files go too.
    RemoveShapeFiles(name);
    text += "\r\n" + Msg("IDS_SHAPE") + " ( " + Msg("IDS_ALREADY_EXISTING") + " )";
    return 0;
  }

  // The passes: one machining each, grouped when there are two or more.
  const double total = tooDeep && acceptTooDeep ? o.DefaultDepth : depth;
  const auto passes = SplitDepthIntoPasses(total, o.AutoHoleStartDepth, o.AutoHoleMaxStepDepth);
  // The number is asked for once, before the loop, so that all passes share it; a single pass
  // keeps 0.
  const uint16_t group = passes.size() >= 2 ? static_cast<uint16_t>(run.bar->GetFirstFreeCutNumber()) : 0;
  for (size_t i = 0; i < passes.size(); ++i) {
    auto pass = std::make_unique<QCut>(run.bar, *cut);
    pass->depthRepeat.start.offset = passes[i].first;
    pass->depthRepeat.endV.offset = -passes[i].second;
    pass->groupLink = group;
    // The copy was evaluated with the offsets of `cut`, so it has to be evaluated again after they
    // change.
    pass->EvaluateLav(0);
    pass->UpdateAxisDirections(true);
    RecognisedFeature f = record;
    f.Depth = passes[i].second;
    // release() gives the pass up to the staging. `cut` served only as the template and is
    // destroyed at the end of this function.
    run.Stage(pass.release(), f);
  }
  text += "\r\n" + Msg("IDS_SHAPE") + " " + name;
  return passes.empty() ? 0 : 1;
}

}  // namespace

// Equal passes as (start, end) pairs, none longer than `step`. Depth 30, start 0 and step 12 give
// ceil(2.5) = 3 passes: (0, 10), (10, 20), (20, 30). Signs are ignored, and only the first pass
// uses `start`.
std::vector<std::pair<double, double>> SplitDepthIntoPasses(double depth, double start, double step) {
  std::vector<std::pair<double, double>> out;
  // A zero step cannot divide the depth; the empty list makes MillShape stage nothing.
  if (EqualAt(step, 0, 4)) return out;
  const double d = std::fabs(depth);
  // The small subtraction keeps an exact multiple from gaining a pass through rounding: 30 by 10
  // stays 3. A zero depth still gives one pass.
  const int n = std::max(1, static_cast<int>(std::ceil(d / std::fabs(step) - 1e-9)));
  for (int i = 1; i <= n; ++i) out.emplace_back(i == 1 ? std::fabs(start) : d * (i - 1) / n, d * i / n);
  return out;
}

// Starts from an empty contour, so nothing of an earlier measurement survives, also when this one
// fails.
bool ComputeFeatureContour(RecognitionRun& run, FeatureContour& contour) {
  contour = FeatureContour{};
  return run.geom && run.geom->ComputeHoleDepth(contour.hole, run.edgeFaceMap);
}

int SetContourFaceSet(RecognitionRun& run, const std::vector<TopoDS_Edge>& edges, const gp_Dir& direction,
                      const gp_Pnt& opening, const gp_Pnt& farEnd, double nominalDepth, bool fromFarEnd) {
  if (!run.geom) return 0;
  COCCGeom3D& g = *run.geom;
  // Clears what an earlier feature left behind; the faces collected below would otherwise be added
  // to its own.
  g.ResetRecogFace(0);
  g.ResetRecogFaceGeometry();
  RecogFaceData& r = g.recogFace;
  r.axisDir = direction;
  for (const TopoDS_Edge& e : edges) {
    // FindFromKey throws for an edge that the map does not hold, so such an edge is passed over.
    if (!run.edgeFaceMap.Contains(e)) continue;
    for (const TopoDS_Shape& f : run.edgeFaceMap.FindFromKey(e)) {
      bool known = false;
      // A wall that touches two of the edges turns up twice. IsSame ignores orientation, so it is
      // still recognised as one face.
      for (const TopoDS_Shape& w : r.featureFaces) known = known || w.IsSame(f);
      // Only faces running along the direction are walls of the contour; the faces the edges open
      // onto are left out.
      if (!known && g.IsDirectionAlongFace(TopoDS::Face(f), direction) == 1) r.featureFaces.Append(f);
    }
  }
  if (r.featureFaces.IsEmpty()) return 0;
  const int found = g.AnalyzeRecogFaceBySections(run.edgeFaceMap, TColgp_SequenceOfPnt(),
                                                 run.options.recog.AutoHoleStartDepth, farEnd, opening);
  if (found != 1 && found != 2) return 0;
  // The end is chosen by the caller only for result 1; for 2 the flag stays as the analysis left
  // it.
  if (found == 1) r.swapEnds = fromFarEnd;
  r.nominalDepth = nominalDepth;
  return found;
}

std::unique_ptr<RecognisedFeature> MakeRevolutionHoleFeature(RecognitionRun& run, const TopoDS_Face& face,
                                                             const gp_Ax1& axis) {
  if (!run.geom) return nullptr;
  FaceSurfaceData data;
  if (!run.geom->GetFaceSurfaceData(face, axis, run.edgeFaceMap, data) || !data.valid) return nullptr;
  if (data.smallRadius > run.options.recog.MaxDiam) return nullptr;
  auto f = std::make_unique<RecognisedFeature>();
  f->Kind = kCountersink;
  f->Source = 2;
  HoleSurfaceData& h = f->HoleData;
  h.valid = 1;
  h.profile = data.coneAngle;
  h.outerRadius = data.largeRadius;
  h.boreRadius = data.smallRadius;
  h.depth = data.height;
  h.secondDiameter = data.smallDiameter;
  h.extraDepth = data.pilotLength;
  h.reversed = data.reversed ? 1 : 0;
  f->Origin = data.largeEndPoint;
  // The direction may be turned round, while RefDirection below keeps the axis as given. It must
  // be set before SetFeatureAngles, which works on the record.
  f->Direction = data.reversed ? axis.Direction().Reversed() : axis.Direction();
  SetFeatureAngles(*f, run.options.recog.BAnglePrecision, run.options.recog.CAnglePrecision);
  // The nominal size is the diameter at the large end: a radius of 6 gives 12, rounded to the hole
  // precision.
  f->Size1 = RoundTo(2 * data.largeRadius, run.geom->Settings().HOLE_RADIUS_PREC);
  f->Depth = data.height;
  f->RefDirection = axis.Direction();
  // The cone and the bore are measured on the solid: no depth is added to either, and the
  // countersink opens on its own side.
  f->IsThrough = 1;
  f->ApproachSide = -1;
  return f;
}

bool FindCountersinkFeature(RecognitionRun& run, RecognisedFeature& record) {
  if (!run.geom) return false;
  for (const TopoDS_Shape& s : run.geom->recogFace.featureFaces) {
    if (s.ShapeType() != TopAbs_FACE) continue;
    const TopoDS_Face& face = TopoDS::Face(s);
    // Only the surface's type and axis are wanted, so the adaptor is not restricted to the face's
    // own bounds.
    BRepAdaptor_Surface surface(face, Standard_False);
    const GeomAbs_SurfaceType type = surface.GetType();
    // These types cannot be the cone of a countersink; what remains is a true cone or a free-form
    // surface that may turn out to be one.
    if (type == GeomAbs_Plane || type == GeomAbs_Cylinder || type == GeomAbs_Torus || type == GeomAbs_Sphere) continue;
    gp_Ax1 axis;
    if (type == GeomAbs_Cone) {
      axis = surface.Cone().Axis();
    } else if (!FreeFormConeAxis(*run.geom, face, axis)) {
      continue;
    }
    // The first face that yields a feature wins. A face that yields none does not end the search,
    // and `record` is left alone until one is found.
    if (std::unique_ptr<RecognisedFeature> f = MakeRevolutionHoleFeature(run, face, axis)) {
      record = *f;
      return true;
    }
  }
  return false;
}

int FeatureOfShape(uint8_t& done, std::string& text, RecognitionRun& run, bool countersinkMode, bool acceptTooDeep,
                   int* resultCode) {
  done = 0;
  text.clear();
  // Stays at -1000 unless a feature machining is tried, so it tells "nothing tried" from a refusal
  // code. MillShape does not set it.
  if (resultCode) *resultCode = -1000;
  if (!run.geom || !run.bar) return 0;
  const CadImportSettingsData& o = run.options.recog;
  // `done` reports that a feature was recognised and handled, even when the machine refused it;
  // the return value is 1 only for a positive code.
  auto make = [&](const RecognisedFeature& f) {
    const int code = CreateFeatureMachinings(run, kOriginContour, f);
    text += ResultMessageSuffix(code);
    if (resultCode) *resultCode = code;
    done = 1;
    return code > 0 ? 1 : 0;
  };
  // In this mode a missing countersink ends the call; there is no fallback to the contour.
  if (countersinkMode) {
    RecognisedFeature f;
    if (!FindCountersinkFeature(run, f)) return 0;
    text = "\r\n[ " + Msg("IDS_COUNTERSINK") + " ]";
    return make(f);
  }
  FeatureContour contour;
  if (!ComputeFeatureContour(run, contour)) return 0;
  RecognisedFeature f;
  uint8_t notFeature = 0;
  // Unlike in MillShape, the second depth goes in here without the added depth.
  const double depth = contour.UsesFirstDepth() ? contour.FirstDepth() : contour.SecondDepth();
  if (MakeFeatureFromContour(notFeature, SketchInput(contour), depth, run.options, f)) {
    if (AnglesRefused(run, f.BAngle, f.CAngle)) return 0;
    // A hole too large for a drill is milled as a shape.
    if (!(f.Kind == kHole && RoundTo(f.Size1 - o.MaxDiam, 4) > 0)) {
      const std::string label = GetMessageText(FeatureLabelKey(f.Kind));
      text = "\r\n[ " + label + (label.empty() ? "" : " ]");
      return make(f);
    }
  } else if (notFeature) {
    // The classifier has ruled the contour out, so it is not milled as a shape either; only an
    // unrecognised contour without this mark goes on.
    return 0;
  }
  return MillShape(run, contour, acceptTooDeep, text);
}

}  // namespace recognition
