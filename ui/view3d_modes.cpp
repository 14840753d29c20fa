/*
 * Turns mouse clicks in the 3D view into picks, selections and sketch points. CViewModes::Click
 * asks Open CASCADE what lies under the mouse, keeps it in detected_ and detectedObject_, and
 * hands over to Placing, CopyPick, Selecting or the sketch code according to the document's
 * current function. Dialogs and wizard pages waiting for a pick are reached through the shared
 * AppPickTargets slots, which can also carry the picked shape to them. The free functions do the
 * geometry, from a face to a direction and from a direction to the two rotation angles of the
 * piece. Placing, CopyPick and Selecting rely on Click having refreshed the detected shape.
 */
#include "ui/view3d_modes.h"

#include <AIS_InteractiveContext.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRep_Tool.hxx>
#include <Extrema_ExtElC.hxx>
#include <GeomAPI_IntCS.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Prs3d_LineAspect.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax1.hxx>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/reals.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/command_map.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/ui_service.h"
#include "ui/view3d_scene.h"
#include "platform/reals.h"

namespace view3d {

namespace {

constexpr double kDeg = 180.0 / platform::kPi;
// The snap functions convert this to a model length for the view at hand, so the range covers the
// same few pixels at any zoom.
constexpr int kSnapPixels = 5;

// A right-handed turn: (0, 1, 0) becomes (0, 0, 1) and (0, 0, 1) becomes (0, -1, 0), while the x
// part stays.
gp_Dir TurnAboutX90(const gp_Dir& d) { return d.Rotated(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), platform::kPi / 2); }

// Plane normals and axes point out of the face as it is oriented; a face of no orientation
// gives the bar's axis.
gp_Dir Oriented(const TopoDS_Face& face, const gp_Dir& d) {
  switch (face.Orientation()) {
    case TopAbs_FORWARD: return d;
    case TopAbs_REVERSED: return d.Reversed();
    default: return gp_Dir(1, 0, 0);
  }
}

// Positive on the side the plane's normal points to; the normal has unit length, so the dot
// product is a distance.
double SignedDistance(const gp_Pln& plane, const gp_Pnt& p) {
  return gp_Vec(plane.Location(), p).Dot(gp_Vec(plane.Axis().Direction()));
}

// Removes rounding noise that would otherwise decide an angle: for (1, 1e-17, 0) GetBAngle returns
// 0, where atan2 on the raw values gives 90 degrees.
double CleanComponent(double v) { return std::fabs(v) < 1e-9 ? 0 : v; }

// A single step is enough because GetBAngle stays within (-90, 270]: -45 becomes 135, 270 becomes
// 90, and both 0 and 180 stay.
double Fold180(double r) {
  if (r > 180) r -= 180;
  if (r < 0) r += 180;
  return r;
}

}  // namespace

// One set of slots for the whole program, created on first use. The click handlers call through a
// slot when it is not null, so a target must be taken out of its slot before it is destroyed.
PickTargets& AppPickTargets() {
  static PickTargets targets;
  return targets;
}

// Only the origin depends on the pixel; the direction is the view's own. Looking straight down,
// Proj gives (0, 0, 1) and the ray runs along (0, 0, -1).
gp_Lin GetMouseRay(const Handle(V3d_View)& view, int x, int y) {
  double px = 0, py = 0, pz = 0, dx = 0, dy = 0, dz = 0;
  view->Convert(x, y, px, py, pz);
  view->Proj(dx, dy, dz);
  // The projection vector points from the scene towards the eye.
  return gp_Lin(gp_Pnt(px, py, pz), gp_Dir(-dx, -dy, -dz));
}

// Gives the number posted to the waiting target, or nothing when the filter does not accept the
// shape. The numbers are TopAbs_ShapeEnum values (solid 2, face 4, wire 5, edge 6, vertex 7); with
// filter 0, shells and compounds are posted as 8. Placing deals with filters 512 and 1024 before
// it asks here.
std::optional<int> PlacingPost(int filter, TopAbs_ShapeEnum kind) {
  switch (filter) {
    case 0:
      switch (kind) {
        case TopAbs_FACE: case TopAbs_WIRE: case TopAbs_EDGE: case TopAbs_VERTEX: case TopAbs_SOLID:
          return static_cast<int>(kind);
        case TopAbs_COMPSOLID: return std::nullopt;
        default: return 8;
      }
    case 16:
    case 8192: return kind == TopAbs_VERTEX ? std::optional<int>(7) : std::nullopt;
    case 32:
    case 128: return kind == TopAbs_EDGE ? std::optional<int>(6) : std::nullopt;
    default: return std::nullopt;
  }
}

// Angle in degrees about the x axis, measured from +z towards +y, in the range (-90, 270]: +z
// gives 0, +y 90, -z 180 and -y 270. A direction along x has no such angle and gives 0.
double GetBAngle(const gp_Dir& d) {
  const double y = CleanComponent(d.Y()), z = CleanComponent(d.Z());
  if (y == 0 && z == 0) return 0;
  double b = std::atan2(y, z) * kDeg;
  if (b <= -90) b += 360;
  return b;
}

// Tilt out of the yz plane in degrees, from -90 to 90: x = 0.5 gives 30. The clamp matters because
// asin of a value a hair above 1 is NaN.
double GetCAngle(const gp_Dir& d, double) {
  double c = std::asin(std::clamp(CleanComponent(d.X()), -1.0, 1.0)) * kDeg;
  return std::fabs(c) < 1e-6 ? 0 : c;
}

// The order of the steps counts: round the direction, reverse it if needed, take both angles, fold
// r into half a turn, then add the half turns. Rear side and Shift cancel out: r = 45 with c > 0
// becomes 225, then 405, which the wrap brings back to 45.
PickedRotation PickedDirectionRotation(gp_Dir direction, const DirectionRules& rules) {
  // Cuts to three decimals after a small push away from zero, so 0.49999999 becomes 0.5 and not
  // 0.499, while 0.0004 becomes 0.
  auto round3 = [](double v) { return std::trunc(v * 1000 + (v < 0 ? -0.01 : 0.01)) / 1000; };
  const double x = round3(direction.X()), y = round3(direction.Y()), z = round3(direction.Z());
  if (x * x + y * y + z * z > 0) direction = gp_Dir(x, y, z);
  // The reversal changes the sign of the tilt too: (0.5, 0, -0.866) gives b = 0 and c = -30
  // instead of b = 180 and c = 30.
  if (rules.bRange0To180 && direction.Z() < 0) direction.Reverse();
  PickedRotation out;
  const double b = GetBAngle(direction);
  out.c = GetCAngle(direction, 0);
  double r = Fold180(TruncateReal(b, rules.unitMode));
  if (rules.rearSide && out.c > 0 && r < 90) r += 180;
  if (rules.shift) r += 180;
  if (r < 0) r += 360;
  if (r >= 360) r -= 360;
  out.r = r;
  return out;
}

void ApplyPickedDirection(CCAMDoc& doc, const gp_Dir& direction, bool shift) {
  DirectionRules rules;
  // Without cpdata the B range and unit rules keep their defaults.
  if (cpdata) {
    rules.bRange0To180 = cpdata->MachineDescription.MinB == 0 && cpdata->MachineDescription.MaxB == 180;
    rules.unitMode = cpdata->Units;
  }
  rules.rearSide = doc.m_currentBar && doc.m_currentBar->defaultSide == 2;
  rules.shift = shift;
  const PickedRotation p = PickedDirectionRotation(direction, rules);
  // The profile's own rotation is added after the picked angle was wrapped, so the sum passed to
  // RotatePiece can exceed 360.
  const double profileRotation = doc.m_currentBar && doc.m_currentBar->profile ? doc.m_currentBar->profile->rotationValue : 0;
  doc.RotatePiece(p.r + profileRotation);
  doc.SetPieceRotation(false, p.c);
}

// Finds the one direction a face stands for: the normal of a plane, the normal of the corner
// diagonals of a nearly flat B-spline, or the axis of a cylinder or cone when axesToo is set and
// the filter is 1024. A quiet refusal leaves message untouched, so it should come in empty if the
// caller wants to tell the two kinds of failure apart.
std::optional<gp_Dir> FaceDirection(const TopoDS_Face& face, int filter, bool axesToo, std::string* message) {
  Handle(Geom_Surface) s;
  try {
    s = BRep_Tool::Surface(face);
  } catch (const Standard_Failure&) {
    return std::nullopt;
  }
  if (s.IsNull()) return std::nullopt;
  // Trimming only limits the parameters; the surface underneath decides which case below applies.
  if (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)) s = t->BasisSurface();
  auto fail = [&](const char* text) -> std::optional<gp_Dir> {
    if (message) *message = text;
    return std::nullopt;
  };
  if (auto p = Handle(Geom_Plane)::DownCast(s)) {
    gp_Dir n = Oriented(face, p->Axis().Direction());
    if (filter == 1024) n = TurnAboutX90(n);
    return n;
  }
  if (auto b = Handle(Geom_BSplineSurface)::DownCast(s)) {
    double u1, u2, v1, v2;
    b->Bounds(u1, u2, v1, v2);
    // Opposite corners of the parameter rectangle are joined to the diagonals d1 and d2.
    // Zero-length ones are turned away because gp_Dir raises on a null vector.
    const gp_Pnt a1 = b->Value(u1, v1), a2 = b->Value(u2, v2), c1 = b->Value(u1, v2), c2 = b->Value(u2, v1);
    const gp_Vec d1(a1, a2), d2(c1, c2);
    if (d1.Magnitude() < 1e-12 || d2.Magnitude() < 1e-12) return std::nullopt;
    // The diagonals of a warped face miss each other: no single direction then.
    Extrema_ExtElC ext(gp_Lin(a1, gp_Dir(d1)), gp_Lin(c1, gp_Dir(d2)), 1e-9);
    double distance = 0;
    if (ext.IsDone() && !ext.IsParallel() && ext.NbExt() > 0) distance = std::sqrt(ext.SquareDistance(1));
    // The cut to a whole number accepts a gap below one model unit: 0.8 passes, 1.2 does not. A
    // vanishing cross product has no direction and is refused as well.
    const gp_Vec n = d1.Crossed(d2);
    if (std::trunc(distance) != 0 || n.Magnitude() < 1e-12) return std::nullopt;
    return gp_Dir(n);
  }
  if (auto c = Handle(Geom_CylindricalSurface)::DownCast(s)) {
    // Without axesToo the caller gets the message; with it, a filter other than 1024 ends in a
    // quiet refusal. Cones below go the same way.
    if (!axesToo) return fail("Geom_CylindricalSurface not yet managed!");
    return filter == 1024 ? std::optional<gp_Dir>(Oriented(face, c->Axis().Direction())) : std::nullopt;
  }
  if (auto c = Handle(Geom_ConicalSurface)::DownCast(s)) {
    if (!axesToo) return fail("Geom_ConicalSurface not yet managed!");
    return filter == 1024 ? std::optional<gp_Dir>(Oriented(face, c->Axis().Direction())) : std::nullopt;
  }
  if (s->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface))) return fail("Geom_RectangularTrimmedSurface not yet managed!");
  if (s->IsKind(STANDARD_TYPE(Geom_BezierSurface))) return fail("Geom_BezierSurface not yet managed!");
  if (s->IsKind(STANDARD_TYPE(Geom_ToroidalSurface))) return fail("Geom_ToroidalSurface not yet managed!");
  if (s->IsKind(STANDARD_TYPE(Geom_SphericalSurface))) return fail("Geom_SphericalSurface not yet managed!");
  if (s->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion))) return fail("Geom_SurfaceOfLinearExtrusion not yet managed!");
  if (s->IsKind(STANDARD_TYPE(Geom_SurfaceOfRevolution))) return fail("Geom_SurfaceOfRevolution not yet managed!");
  if (s->IsKind(STANDARD_TYPE(Geom_OffsetSurface))) return fail("Geom_OffsetSurface not yet managed!");
  return std::nullopt;
}

// The x part is left out, so only the guide's course across the bar counts, and a guide running
// along x falls back to +z. From (0, 0, 0) to (100, 30, 0) the result is (0, 1, 0), which filter
// 512 turns to (0, 0, 1).
gp_Dir GuideDirection(const gp_Pnt& p1, const gp_Pnt& p2, int filter) {
  const gp_Vec v(0, p2.Y() - p1.Y(), p1.Z() - p2.Z());
  gp_Dir d = v.Magnitude() > 1e-12 ? gp_Dir(v) : gp_Dir(0, 0, 1);
  return filter == 512 ? TurnAboutX90(d) : d;
}

// Takes the first point in range, not the nearest, so the order of points matters. With none in
// range, point stays as it was.
bool SnapToPoint(const Handle(V3d_View)& view, gp_Pnt& point, const std::vector<gp_Pnt>& points, double pixels) {
  const double tolerance = view->Convert(static_cast<int>(pixels));
  for (const gp_Pnt& p : points)
    if (p.Distance(point) < tolerance) {
      point = p;
      return true;
    }
  return false;
}

// Copies each coordinate of reference that lies within range. With reference (10, 20, 0), point
// (10.3, 50, 0), a range of 0.5 and the normal along z, point becomes (10, 50, 0) and only
// aligned[0] is set.
bool SnapAligned(const Handle(V3d_View)& view, gp_Pnt& point, const gp_Pnt& reference, double pixels,
                 const gp_Dir& planeNormal, bool aligned[3]) {
  const double tolerance = view->Convert(static_cast<int>(pixels));
  const gp_Dir axes[3] = {gp_Dir(1, 0, 0), gp_Dir(0, 1, 0), gp_Dir(0, 0, 1)};
  bool any = false;
  for (int i = 0; i < 3; ++i) {
    aligned[i] = false;
    if (std::fabs(point.Coord(i + 1) - reference.Coord(i + 1)) >= tolerance) continue;
    point.SetCoord(i + 1, reference.Coord(i + 1));
    // Points of one plane share the coordinate along its normal anyway, so an axis parallel to the
    // normal is not reported as an alignment.
    const double angle = planeNormal.Angle(axes[i]);
    if (angle > 1e-12 && angle < platform::kPi - 1e-12) aligned[i] = any = true;
  }
  return any;
}

// Distance from base to the face's surface, in thousandths cut to a whole number: 12.3456 gives
// 12345. The line runs both ways and the face's outline is not checked, so a hit behind base
// counts too and the result carries no sign. No hit, or more than one, gives nothing.
std::optional<int> CopyDistance(const gp_Pnt& base, const gp_Dir& direction, const TopoDS_Face& face) {
  try {
    GeomAPI_IntCS hit(new Geom_Line(base, direction), BRep_Tool::Surface(face));
    if (!hit.IsDone() || hit.NbPoints() != 1) return std::nullopt;
    return static_cast<int>(std::trunc(hit.Point(1).Distance(base) * 1000));
  } catch (const Standard_Failure&) {
    return std::nullopt;
  }
}

// The check against out comes first and ends the recursion when guides refer to each other in a
// circle. If guide B is measured from A, with cut 1 on A and cut 2 on B, Shift on A yields A, cut
// 1, B, cut 2.
void CollectGuideDependents(QRLine& line, bool shift, std::vector<CyberSpace*>& out) {
  if (std::find(out.begin(), out.end(), &line) != out.end()) return;
  out.push_back(&line);
  if (!shift || !line.bar) return;
  QBar& bar = *line.bar;
  for (QCut* c : bar.cuts) {
    const bool refers = c->position.GetReference() == &line || c->offsetW.GetReference() == &line ||
                        c->offsetH.GetReference() == &line;
    if (refers && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  for (CyberSpace* o : bar.objects)
    if (o->GetType() == OT_QRLINE && static_cast<QRLine*>(o)->position.GetReference() == &line)
      CollectGuideDependents(*static_cast<QRLine*>(o), shift, out);
}

void AddGuideToSelection(CCAMDoc& doc, CyberSpace& guide, bool shift) {
  std::vector<CyberSpace*> picked;
  if (guide.GetType() == OT_QRLINE) CollectGuideDependents(static_cast<QRLine&>(guide), shift, picked);
  else picked.push_back(&guide);
  // The views are told about each collected object, even one that was selected already; only the
  // list is kept free of duplicates.
  for (CyberSpace* o : picked) {
    if (std::find(doc.m_selection.begin(), doc.m_selection.end(), o) == doc.m_selection.end()) doc.m_selection.push_back(o);
    doc.UpdateAllViewsEx(nullptr, 1, o->GetId());
  }
  if (!doc.m_selection.empty()) doc.m_pSelectedObject = doc.m_selection.front();
}

// ---- the click -----------------------------------------------------------------------------

void CViewModes::Message(const std::string& text) {
  // The text stays readable after the box is closed; the next Click starts by clearing it.
  message_ = text;
  platform::Ui().MessageBox(text, "Tornix", platform::MB_OK);
}

bool CViewModes::Click(const Handle(V3d_View)& view, int x, int y, bool shift, bool ctrl) {
  message_.clear();
  if (!doc_.m_currentBar || doc_.m_nFunction == 36) return false;
  const Handle(AIS_InteractiveContext)& context = scene_.Context();
  // Detection is renewed for this pixel without a redraw. The members are emptied next, so a click
  // on nothing does not act on the shape of an earlier click.
  context->MoveTo(x, y, view, false);
  detected_.Nullify();
  detectedObject_.Nullify();
  if (context->HasDetected()) {
    detected_ = context->DetectedShape();
    detectedObject_ = context->DetectedInteractive();
  }
  const int mode = doc_.m_nFunction;
  // The range test relies on the sketch functions being numbered in one run, with no other
  // function in between.
  if (mode >= FUNCIONT_SKETCH_SELECT_PLANE && mode <= FUNCTION_SKETCH_Z_PICK) {
    if (!sketchClick) return Sketching(view, x, y, ctrl);
    // SketchHit also records its result as a snap point, so calling it for the other functions
    // would add stray points.
    std::optional<gp_Pnt> hit;
    if (mode == FUNCTION_SKETCH_DRAW_LINE || mode == FUNCTION_SKETCH_DRAW_ARC) hit = SketchHit(view, x, y);
    // A copy: the sketch may hand the view a new one while it runs.
    const auto click = sketchClick;
    return click(mode, detected_, detectedObject_, hit, shift, ctrl);
  }
  switch (mode) {
    case FUNCTION_LAV: case FUNCTION_RLINE_H: case FUNCTION_RLINE_V: case FUNCTION_RLINE_A:
    case FUNCTION_PICK: case FUNCTION_MEASURE:
      return Placing(view, x, y, shift);
    case FUNCTION_COPY_LAV:
      return CopyPick();
    default:
      return Selecting(view, x, y, shift, ctrl);
  }
}

// Serves the functions in which a wizard or dialog waits for geometry. The wizard slot wins;
// without it, the first filled slot in the order listed below gets the pick.
bool CViewModes::Placing(const Handle(V3d_View)& view, int x, int y, bool shift) {
  if (detected_.IsNull()) return false;
  PickTargets& slots = AppPickTargets();
  PickTarget* target = slots.wizard;
  if (target) {
    // The wizard can get two calls for one click: the point under the mouse with the direction
    // towards the eye (the reverse of GetMouseRay's), then the shape pick further down.
    if (doc_.m_nFunction != FUNCTION_LAV && !doc_.m_pSelectedObject) {
      double px = 0, py = 0, pz = 0, dx = 0, dy = 0, dz = 0;
      view->Convert(x, y, px, py, pz);
      view->Proj(dx, dy, dz);
      target->OnPickPoint(gp_Pnt(px, py, pz), gp_Dir(dx, dy, dz));
    }
  } else {
    for (PickTarget* t : {slots.importedRecognition, slots.dialog, slots.auxiliary, slots.guideDialog})
      if (t) {
        target = t;
        break;
      }
  }
  if (!target) return false;
  const int filter = doc_.m_nSelectionFilter;
  if (filter == 512 || filter == 1024) {
    // A free guide gives the direction of its two points.
    if (CyberSpace* guide = scene_.GuideOf(detectedObject_); guide && guide->GetType() == OT_QRLINEABS) {
      const auto* line = static_cast<const QRLineAbs*>(guide);
      // The points go in as bar coordinates, without the change to the view frame that
      // BuildGuideShape makes; GuideDirection flips the z difference itself.
      const gp_Pnt a(line->startPoint.x, line->startPoint.y, line->startPoint.z);
      const gp_Pnt b(line->endPoint.x, line->endPoint.y, line->endPoint.z);
      ApplyPickedDirection(doc_, GuideDirection(a, b, filter), shift);
      doc_.RedrawCurrentObject(0, true, document::kHintAll);
      return true;
    }
    // The last argument is false, so the placing function stays active once the direction is
    // taken.
    return detected_.ShapeType() == TopAbs_FACE && DirectionPick(filter, true, shift, false);
  }
  const auto post = PlacingPost(filter, detected_.ShapeType());
  if (!post) return false;
  // The slots are filled before the call because OnViewPick passes only numbers. A machining takes
  // precedence over a guide, and pickedObject ends up null when the shape belongs to neither.
  slots.picked = detected_;
  slots.pickedObject = scene_.MachiningOf(detectedObject_);
  if (!slots.pickedObject) slots.pickedObject = scene_.GuideOf(detectedObject_);
  target->OnViewPick(*post, 0);
  return true;
}

// detected_ must be a face, which both callers check, as TopoDS::Face raises on another shape
// type. When the face gives no direction the filter stays on, so another face can be clicked.
bool CViewModes::DirectionPick(int filter, bool axesToo, bool shift, bool toIdle) {
  std::string text;
  const auto d = FaceDirection(TopoDS::Face(detected_), filter, axesToo, &text);
  if (!d) {
    if (!text.empty()) Message(text);
    return false;
  }
  ApplyPickedDirection(doc_, *d, shift);
  EndDirectionPick(toIdle);
  return true;
}

void CViewModes::EndDirectionPick(bool toIdle) {
  doc_.m_nSelectionFilter = 0;
  if (toIdle) doc_.SetFunction(FUNCTION_NONE);
  // Selection levels can be stacked, so they are taken off down to 0 before one is opened afresh.
  // The loop relies on DisabilitaSelezioneOCC lowering SelectionLevel.
  scene_.SetSnapMode(0);
  while (scene_.SelectionLevel() > 0) scene_.DisabilitaSelezioneOCC();
  scene_.AbilitaSelezioneOCC();
  if (doc_.m_pSelectedObject && doc_.m_pSelectedObject->GetType() == OT_QCUT)
    scene_.ShowMachining(*static_cast<QCut*>(doc_.m_pSelectedObject), kDrawHighlighted, true);
  scene_.Context()->UpdateCurrentViewer();
}

// The tests run from special to general, and their order matters: empty click, whole piece,
// direction pick, waiting recognition page, and last the ordinary selection by the scene.
bool CViewModes::Selecting(const Handle(V3d_View)& view, int x, int y, bool shift, bool ctrl) {
  PickTargets& slots = AppPickTargets();
  const int mode = doc_.m_nFunction;
  // Reaches only the page belonging to the current recognition function. 0 reports a click on
  // nothing or on the whole piece, 8 a shape.
  auto post = [&](int wParam) {
    PickTarget* t = mode == FUNCTION_WIZ_RECOG ? slots.wizard : mode == FUNCTION_WIZ_RECOG_IM ? slots.importedRecognition : nullptr;
    // The waiting page reads which shape it was.
    if (wParam == 8) slots.picked = detected_;
    if (t) t->OnViewPick(wParam, 0);
    return t != nullptr;
  };
  const bool waitingMode = mode == FUNCTION_WIZ_RECOG || mode == FUNCTION_WIZ_RECOG_IM;
  if (detected_.IsNull()) {
    if (!shift && !ctrl && waitingMode) return post(0);
    return scene_.Click(view, x, y, shift, ctrl);
  }
  const Handle(AIS_Shape)& piece = scene_.PieceSolid();
  // The whole piece picked: nothing of it is taken, a waiting page learns it was the piece.
  if (scene_.Settings().noHighlightSelection && !piece.IsNull() && detectedObject_ == piece &&
      detected_.IsSame(piece->Shape()) && scene_.MachiningOf(detectedObject_) == nullptr && waitingMode) {
    // With Shift or Ctrl the click is still used up, but the page is not told.
    if (!shift && !ctrl) post(0);
    return true;
  }
  // No wizard or dialog is waiting here, so a direction found turns the piece at once and the
  // function goes back to FUNCTION_NONE. Axes are not accepted: a cylinder brings up its message
  // instead.
  if (doc_.m_nSelectionFilter == 512 && !slots.wizard && !slots.dialog && !slots.auxiliary &&
      detected_.ShapeType() == TopAbs_FACE)
    return DirectionPick(512, false, shift, true);
  if (waitingMode) return post(8);
  // A parametric guide picked with Shift brings the machinings and lines measured from it.
  CyberSpace* guide = scene_.GuideOf(detectedObject_);
  const auto& sel = doc_.m_selection;
  // Must be read before scene_.Click changes the list; sel is a reference, so the search after the
  // click sees the new state. Dependents follow only when this click selected the guide, not when
  // it was selected before.
  const bool wasSelected = guide && std::find(sel.begin(), sel.end(), guide) != sel.end();
  const bool clicked = scene_.Click(view, x, y, shift, ctrl);
  if (guide && shift && !wasSelected && guide->GetType() == OT_QRLINE &&
      std::find(sel.begin(), sel.end(), guide) != sel.end())
    AddGuideToSelection(doc_, *guide, true);
  return clicked;
}

// With several machinings selected, the first in the selection sets the base point and direction.
// The dialog receives 4096 and the distance from CopyDistance in thousandths.
bool CViewModes::CopyPick() {
  PickTarget* dialog = AppPickTargets().dialog;
  if (detected_.IsNull() || !dialog || doc_.m_nSelectionFilter != 4096 || detected_.ShapeType() != TopAbs_FACE)
    return false;
  const QCut* cut = nullptr;
  for (const CyberSpace* o : doc_.m_selection)
    if (o->GetType() == OT_QCUT) {
      cut = static_cast<const QCut*>(o);
      break;
    }
  if (!cut) return false;
  double base[3], dir[3];
  bool ok = false;
  cut->GetBaseViewPoint(base);
  cut->GetToolDirection(dir, &ok);
  if (!ok) return false;
  const auto d = CopyDistance(gp_Pnt(base[0], base[1], base[2]), gp_Dir(dir[0], dir[1], dir[2]), TopoDS::Face(detected_));
  if (!d) return false;
  dialog->OnViewPick(4096, *d);
  return true;
}

// Shift with a machining of kind 0 at the front of the selection opens its .shp file; otherwise
// the properties command runs, for which a dragged clamp is enough without a selection.
bool CViewModes::DoubleClick(bool shift) {
  const int mode = doc_.m_nFunction;
  if (mode == FUNCTION_SIMULATE || mode == FUNCTION_WIZ_RECOG || mode == FUNCTION_WIZ_RECOG_IM || !doc_.m_currentBar)
    return false;
  if (doc_.m_selection.empty() && !scene_.DraggedClamp()) return false;
  const CyberSpace* first = doc_.m_selection.empty() ? nullptr : doc_.m_selection.front();
  if (shift && first && first->GetType() == OT_QCUT && static_cast<const QCut*>(first)->Lav.kind == 0) {
    // Only the file name is kept: a/b/slot.lav becomes slot.shp under ShpFolder. Folder and name
    // are joined as they are, so ShpFolder has to end with a separator.
    std::string name = std::filesystem::path(static_cast<const QCut*>(first)->Lav.fileName).filename().string();
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && (name.substr(dot) == ".lav" || name.substr(dot) == ".LAV")) name.replace(dot, 4, ".shp");
    const std::string folder = cpdata ? cpdata->WorkFolders.ShpFolder : std::string();
    const std::string path = platform::ToHostPath(folder + name).string();
    return openFile ? openFile(path) : platform::OpenWithAssociatedProgram(path);
  }
  doc_.Execute(document::ID_PROPRIETA);
  return true;
}

// ---- sketch --------------------------------------------------------------------------------

std::optional<gp_Pnt> CViewModes::SketchHit(const Handle(V3d_View)& view, int x, int y) {
  if (!sketch_.plane) return std::nullopt;
  const gp_Lin ray = GetMouseRay(view, x, y);
  const gp_Dir n = sketch_.plane->Axis().Direction();
  const double along = ray.Direction().Dot(n);
  // A ray almost parallel to the plane would mean dividing by nearly zero.
  if (std::fabs(along) < 1e-7) return std::nullopt;
  // The ray's length to the plane: from (3, 4, 50) straight down onto z = 10 it is -40 / -1 = 40,
  // which gives the hit (3, 4, 10).
  const double t = gp_Vec(ray.Location(), sketch_.plane->Location()).Dot(n) / along;
  gp_Pnt hit = ray.Location().Translated(gp_Vec(ray.Direction()) * t);
  // Known points win over alignment, and alignment is tried only against the point placed last.
  if (!SnapToPoint(view, hit, sketch_.snapPoints, kSnapPixels) && !sketch_.placed.empty())
    SnapAligned(view, hit, sketch_.placed.back(), kSnapPixels, n, sketch_.aligned);
  // The hit can itself be snapped to later, which lets an outline close exactly on its start.
  sketch_.snapPoints.push_back(hit);
  return hit;
}

// The handles kept in the segment must be the ones on display, because picking compares
// detectedObject_ with them. Old shapes are removed before their handles are replaced; otherwise
// they would stay on screen with nothing in the segment pointing to them.
void CViewModes::ShowSegment(SketchSegment& s) {
  const Handle(AIS_InteractiveContext)& context = scene_.Context();
  for (Handle(AIS_Shape)* a : {&s.edge, &s.start, &s.end})
    if (!a->IsNull()) context->Remove(*a, false);
  s.edge = new AIS_Shape(BRepBuilderAPI_MakeEdge(s.p1, s.p2).Edge());
  s.start = new AIS_Shape(BRepBuilderAPI_MakeVertex(s.p1).Vertex());
  s.end = new AIS_Shape(BRepBuilderAPI_MakeVertex(s.p2).Vertex());
  for (Handle(AIS_Shape)* a : {&s.edge, &s.start, &s.end}) {
    context->Display(*a, 0, 0, false);
    context->Deactivate(*a);
    context->Activate(*a, 0);
  }
}

void CViewModes::AddSegment(const gp_Pnt& a, const gp_Pnt& b) {
  sketch_.segments.push_back({a, b, {}, {}, {}});
  ShowSegment(sketch_.segments.back());
}

// A sketch is built up over several clicks. The plane must be picked before a depth, a projection
// or a drawn point is accepted, and an end point is moved by two clicks: one in
// FUNCIONT_SKETCH_PICK to grab it, one in FUNCTION_SKETCH_GRIP_STRETCH to put it down.
bool CViewModes::Sketching(const Handle(V3d_View)& view, int x, int y, bool ctrl) {
  const int mode = doc_.m_nFunction;
  const Handle(AIS_InteractiveContext)& context = scene_.Context();
  switch (mode) {
    case FUNCTION_SKETCH_Z_PICK:
      if (detected_.IsNull() || detected_.ShapeType() != TopAbs_VERTEX || !sketch_.plane) return false;
      sketch_.depth = SignedDistance(*sketch_.plane, BRep_Tool::Pnt(TopoDS::Vertex(detected_)));
      return true;
    case FUNCIONT_SKETCH_PICK: {
      if (detected_.IsNull()) {
        if (ctrl) return false;
        context->ClearSelected(false);
        sketch_.currentSegment = -1;
        // Update 26 goes with no current segment; 25 below carries the index of the one picked.
        doc_.UpdateAllViewsEx(nullptr, 26);
        return false;
      }
      if (ctrl) {
        context->AddOrRemoveSelected(detectedObject_, false);
        return true;
      }
      context->ClearSelected(false);
      context->AddOrRemoveSelected(detectedObject_, false);
      for (size_t i = 0; i < sketch_.segments.size(); ++i) {
        SketchSegment& s = sketch_.segments[i];
        if (detectedObject_ == s.edge) {
          sketch_.currentSegment = static_cast<int>(i);
          doc_.UpdateAllViewsEx(nullptr, 25, static_cast<intptr_t>(i));
          return true;
        }
        if (detectedObject_ == s.start || detectedObject_ == s.end) {
          sketch_.dragSegment = static_cast<int>(i);
          // 2 marks the start point and 4 the end point; the stretch step reads this to know which
          // end to replace.
          sketch_.dragKind = detectedObject_ == s.start ? 2 : 4;
          sketch_.current = detectedObject_ == s.start ? s.p1 : s.p2;
          // The old position goes into placed so that the next click can align with it; the
          // stretch step refuses to work while placed is empty.
          sketch_.placed.push_back(sketch_.current);
          doc_.SetFunction(FUNCTION_SKETCH_GRIP_STRETCH);
          return true;
        }
      }
      return true;
    }
    case FUNCTION_SKETCH_GRIP_STRETCH: {
      if (sketch_.placed.empty() || sketch_.dragSegment < 0 ||
          sketch_.dragSegment >= static_cast<int>(sketch_.segments.size()))
        return false;
      const auto hit = SketchHit(view, x, y);
      if (!hit) return false;
      SketchSegment& s = sketch_.segments[sketch_.dragSegment];
      (sketch_.dragKind == 2 ? s.p1 : s.p2) = *hit;
      ShowSegment(s);
      sketch_.dragSegment = -1;
      doc_.SetFunction(FUNCIONT_SKETCH_PICK);
      return true;
    }
    case FUNCIONT_SKETCH_SELECT_PLANE: {
      sketch_.rayOrigin = GetMouseRay(view, x, y).Location();
      if (detected_.IsNull() || detected_.ShapeType() != TopAbs_FACE) return false;
      BRepAdaptor_Surface surface(TopoDS::Face(detected_));
      if (surface.GetType() != GeomAbs_Plane) return false;
      gp_Pln plane = surface.Plane();
      // With the normal pointing out of the face, a depth picked later is positive on the outer
      // side.
      if (detected_.Orientation() == TopAbs_REVERSED) plane.SetAxis(plane.Axis().Reversed());
      sketch_.plane = plane;
      return true;
    }
    case FUNCTION_SKETCH_PRJ: {
      if (detected_.IsNull() || !sketch_.plane || detected_.ShapeType() != TopAbs_VERTEX) return false;
      const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(detected_));
      const gp_Dir n = sketch_.plane->Axis().Direction();
      // Moves the vertex back along the normal: for the plane z = 10, (3, 4, 25) has distance 15
      // and lands on (3, 4, 10).
      sketch_.projected.push_back(p.Translated(gp_Vec(n) * -SignedDistance(*sketch_.plane, p)));
      sketch_.snapPoints.push_back(sketch_.projected.back());
      return true;
    }
    case FUNCTION_SKETCH_DRAW_LINE:
    case FUNCTION_SKETCH_DRAW_ARC: {
      // Points less than 0.0001 apart count as the same below, which keeps ShowSegment from being
      // asked for an edge between two equal points.
      const auto hit = SketchHit(view, x, y);
      if (!hit) return false;
      // The same point twice is no new point.
      if (!sketch_.placed.empty() && std::floor(hit->Distance(sketch_.placed.back()) * 1e4) == 0) return false;
      sketch_.placed.push_back(*hit);
      sketch_.current = *hit;
      if (mode == FUNCTION_SKETCH_DRAW_LINE) {
        // Lines form a chain: each new point is joined to the one placed before it, so three
        // points give two segments.
        if (sketch_.placed.size() >= 2) AddSegment(sketch_.placed[sketch_.placed.size() - 2], *hit);
      } else {
        // Arc points are only gathered here; no shape is shown for them in this step.
        sketch_.arcPoints.push_back(*hit);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace view3d
