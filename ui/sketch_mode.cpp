// The sketch mode of the document: plane, segments, snap points and leaving the mode.
#include "ui/sketch_mode.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax1.hxx>
#include <Precision.hxx>
#include <gp_Pln.hxx>

#include <QApplication>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/ini.h"
#include "platform/ui_service.h"
#include "ui/simulation_view.h"
#include "ui/view3d_view.h"

namespace ui {

namespace {

// Points no farther apart than this count as the same point. AddSketchArc also uses it as an angle
// tolerance in radians.
constexpr double kSame = 0.001;

// Turns rounding noise into a true zero, so that sign tests are not decided by it: -1e-12 with a
// tolerance of 1e-9 gives 0.
double Clean(double v, double tolerance) { return std::fabs(v) < tolerance ? 0 : v; }

}  // namespace

// The view is kept as a function and asked for at each use, so it may be missing at any moment;
// the methods here check for null.
SketchMode::SketchMode(CCAMDoc& doc, std::function<view3d::CCAMOpenCascadeView*()> view)
    : doc_(doc), view_(std::move(view)) {}

// The two handlers installed by Activate hold `this`, so they must not stay in the view after the
// sketch is gone.
SketchMode::~SketchMode() {
  view3d::CCAMOpenCascadeView* v = View();
  if (!v) return;
  v->Modes().sketchClick = nullptr;
  v->Modes().sketchRightButton = nullptr;
}

view3d::CCAMOpenCascadeView* SketchMode::View() const { return view_ ? view_() : nullptr; }

void SketchMode::Message(const std::string& text) const { platform::Ui().MessageBox(text, "Tornix", platform::MB_OK); }

void SketchMode::Redraw() const {
  if (view3d::CCAMOpenCascadeView* v = View()) v->Scene().Context()->UpdateCurrentViewer();
}

std::string SketchMode::ShpFolder() const { return cpdata ? cpdata->WorkFolders.ShpFolder : std::string(); }

// ---- display -------------------------------------------------------------------------------

void SketchMode::Show(SketchSeg& s) {
  // Takes away an earlier presentation of the same segment, so showing it again does not leave
  // two.
  Hide(s);
  view3d::CCAMOpenCascadeView* v = View();
  if (!v) return;
  TopoDS_Shape edge;
  if (s.kind == kSketchArc) {
    GC_MakeArcOfCircle arc(s.start, s.third, s.end);
    if (arc.IsDone()) edge = BRepBuilderAPI_MakeEdge(arc.Value()).Edge();
  } else if (s.start.Distance(s.end) > Precision::Confusion()) {
    // An edge needs two distinct points. A segment too short for one, or an arc that cannot be
    // built, is shown as its start point instead.
    edge = BRepBuilderAPI_MakeEdge(s.start, s.end).Edge();
  }
  if (edge.IsNull()) edge = BRepBuilderAPI_MakeVertex(s.start).Vertex();
  s.shown = new AIS_Shape(edge);
  s.shown->SetColor(Quantity_NOC_YELLOW);
  s.shown->SetWidth(2);
  const Handle(AIS_InteractiveContext)& context = v->Scene().Context();
  context->Display(s.shown, 0, 0, false);
  // Switches off whatever selection Display turned on, so that the segment can be picked as a
  // whole and not by its parts.
  context->Deactivate(s.shown);
  context->Activate(s.shown, 0);
}

// The handle is dropped even when there is no view, so the segment counts as not shown from then
// on.
void SketchMode::Hide(SketchSeg& s) {
  if (s.shown.IsNull()) return;
  if (view3d::CCAMOpenCascadeView* v = View()) v->Scene().Context()->Remove(s.shown, false);
  s.shown.Nullify();
}

void SketchMode::ClearList(std::vector<SketchSeg>& list) {
  // The presentations must leave the context before the list is emptied, since the segments hold
  // the handles needed to remove them.
  for (SketchSeg& s : list) Hide(s);
  list.clear();
}

// Forgets the points and the segments of the three lists. The plane, its origin and its normal
// keep their values; only `planeDefined` is reset.
void SketchMode::ClearAll() {
  clicked.clear();
  snapPoints.clear();
  ClearList(segments);
  ClearList(ordered);
  ClearList(backup);
  planeDefined = false;
}

// The view works on its own copy of the snap points, the placed points and the plane, so this must
// follow every change to them. A null plane clears the one in the view.
void SketchMode::SyncViewSketch() {
  view3d::CCAMOpenCascadeView* v = View();
  if (!v) return;
  view3d::SketchState& s = v->Modes().Sketch();
  s.snapPoints = snapPoints;
  s.placed = clicked;
  if (plane.IsNull()) s.plane.reset();
  else s.plane = gp_Pln(origin, normal);
}

// Makes the view pick what `mode` needs and send its clicks here. It does not set the document's
// function; callers do that with SetFunction, and the two must name the same mode.
void SketchMode::Activate(int mode) {
  view3d::CCAMOpenCascadeView* v = View();
  if (!v) return;
  view3d::CViewModes& modes = v->Modes();
  modes.sketchClick = [this](int m, const TopoDS_Shape& detected, const Handle(AIS_InteractiveObject)& object,
                             const std::optional<gp_Pnt>& hit, bool shift, bool ctrl) {
    return Click(m, detected, object, hit, shift, ctrl);
  };
  modes.sketchRightButton = [this] { RightButton(); };
  view3d::CViewScene& scene = v->Scene();
  // The piece's faces to choose the plane, its edges and vertices to project, its vertices
  // for the depth; the segments themselves while they are picked.
  switch (mode) {
    case FUNCIONT_SKETCH_SELECT_PLANE: scene.SetSnapMode(512); break;
    case FUNCTION_SKETCH_PRJ: scene.SetSnapMode(32); break;
    case FUNCTION_SKETCH_Z_PICK: scene.SetSnapMode(16); break;
    default: scene.SetSnapMode(0); break;
  }
  // Vertices are switched on in addition to the snap mode set above, because AddSketchPickPoint
  // takes points as well as edges.
  if (mode == FUNCTION_SKETCH_PRJ && !scene.PieceSolid().IsNull())
    scene.Context()->Activate(scene.PieceSolid(), AIS_Shape::SelectionMode(TopAbs_VERTEX));
  for (SketchSeg& s : segments)
    if (!s.shown.IsNull()) scene.Context()->Activate(s.shown, 0);
  SyncViewSketch();
}

// ---- commands --------------------------------------------------------------------------------

void SketchMode::Start() {
  // Starts only with a current bar that has a profile and while no other function runs. If the INI
  // does not yet record the acceptance, it is asked for and then stored, so the question comes
  // once. Refusing leaves before the undo step, with the document untouched.
  QBar* bar = doc_.m_currentBar;
  if (doc_.m_vBar.empty() || !bar || !bar->profile || doc_.m_nFunction != FUNCTION_NONE) return;
  const std::string ini = cpdata ? cpdata->IniPath : std::string();
  if (!ini.empty() && platform::IniReadInt(ini, "SHAPE", "ACCEPTED", 0) == 0) {
    if (!ConfirmShapeAcceptance(QApplication::activeWindow())) return;
    platform::IniWriteString(ini, "SHAPE", "ACCEPTED", "1");
  }
  doc_.PushUndo(GetMessageText("RIB_SKETCH"));
  doc_.SetFunction(FUNCIONT_SKETCH_SELECT_PLANE);
  Activate(FUNCIONT_SKETCH_SELECT_PLANE);
  doc_.UpdateAllViewsEx(nullptr, 0);
}

// Turns the picked face into the sketch plane: it finds the underlying surface, checks that it is
// flat, and places the plane at the face's middle with a normal pointing out of the piece. False
// means the face cannot carry a sketch. The step to the pick mode happens only when the frame
// could be built as well.
bool SketchMode::BuildSketchFromFace(const TopoDS_Shape& picked) {
  planeFace = picked;
  frameValid = false;
  TopExp_Explorer faces(picked, TopAbs_FACE);
  if (!faces.More()) return false;
  const TopoDS_Face face = TopoDS::Face(faces.Current());
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (surface.IsNull()) return false;
  // A trimmed surface hides its type, so the surface beneath it is tested; otherwise a trimmed
  // plane would be refused.
  if (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface)) surface = trimmed->BasisSurface();
  const bool isPlane = !Handle(Geom_Plane)::DownCast(surface).IsNull();
  if (!isPlane && Handle(Geom_BSplineSurface)::DownCast(surface).IsNull()) return false;
  // A B-spline surface is accepted when it is flat within 0.001.
  GeomLib_IsPlanarSurface planar(surface, 0.001);
  if (!planar.IsPlanar()) return false;
  double u1, u2, v1, v2;
  BRepTools::UVBounds(face, u1, u2, v1, v2);
  // This is the middle of the parameter range, which on an irregular face need not be its centre
  // of area.
  const gp_Pnt centre = surface->Value((u1 + u2) / 2, (v1 + v2) / 2);
  gp_Dir n = planar.Plan().Axis().Direction();
  // A reversed face uses its surface from the back, so the surface normal points into the material
  // and is turned round.
  if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
  if (isPlane) {
    n = gp_Dir(Clean(n.X(), 1e-9), Clean(n.Y(), 1e-9), Clean(n.Z(), 1e-9));
    const QBar& bar = *doc_.m_currentBar;
    // A piece of a profile: the normal points out of the section.
    if (!bar.isSolid) {
      bool flip;
      // The section reaches from 0 down to -H in Y and from 0 to W in Z, and the half containing
      // the centre decides which way is out. With H = 100 and the centre at Y = -100, 100 > 50
      // holds, so a normal of (0, 1, 0) is turned to (0, -1, 0). A normal along X has neither part
      // and stays as it is.
      if (n.Y() != 0) flip = -centre.Y() > bar.H() / 2 ? n.Y() > 0 : n.Y() < 0;
      else flip = centre.Z() < bar.W() / 2 ? n.Z() > 0 : n.Z() < 0;
      if (flip) n.Reverse();
    }
  }
  plane = new Geom_Plane(centre, n);
  normal = n;
  origin = centre;
  toolDiameter = -1;
  bladeZCount = -1;
  reversed = false;
  side = 2;
  if (isPlane) blade = false;
  // The square the view draws around the plane.
  const gp_Pnt m1((surface->Value(u1, v1).XYZ() + surface->Value(u1, v2).XYZ()) / 2);
  const gp_Pnt m2((surface->Value(u1, v2).XYZ() + surface->Value(u2, v2).XYZ()) / 2);
  if (centre.Distance(m1) > Precision::Confusion()) {
    // The vector is twice the larger half extent, and turning it by 45 degrees makes it point at a
    // corner. For a flat face of 200 by 60 the half extents are 100 and 30, so the corners lie 200
    // from the centre and the square has sides of about 283. The loop turns it by 90 degrees per
    // corner.
    gp_Vec v = gp_Vec(centre, m1).Normalized() * (2 * std::max(centre.Distance(m1), centre.Distance(m2)));
    const gp_Ax1 axis(centre, n);
    v.Rotate(axis, M_PI / 4);
    for (gp_Pnt& corner : frameCorners) {
      corner = centre.Translated(v);
      v.Rotate(axis, M_PI / 2);
    }
    frameValid = true;
  }
  snapPoints.clear();
  CollectSketchSnapPoints();
  planeDefined = true;
  if (frameValid) {
    HeadToPlane();
    doc_.SetFunction(FUNCIONT_SKETCH_PICK);
    Activate(FUNCIONT_SKETCH_PICK);
    doc_.UpdateAllViewsEx(nullptr, 22);
  }
  return true;
}

void SketchMode::HeadToPlane() {
  if (!doc_.m_head.present) return;
  doc_.m_head.angle1 = view3d::GetBAngle(normal);
  // The second angle is worked out from the first, so the order of these lines matters.
  doc_.m_head.angle2 = view3d::GetCAngle(normal, doc_.m_head.angle1);
  // The presenter is reached as the host of the document's machine. With no machine, or another
  // kind of host, only the document's angles change.
  auto* shown = doc_.m_machine ? dynamic_cast<SimulationPresenter*>(machine::MachineOf(doc_).Host()) : nullptr;
  if (!shown) return;
  // 500 above the plane's centre; the scene's (x, y, z) is the piece's (x, -z, y).
  const gp_Pnt p = origin.Translated(gp_Vec(normal) * 500);
  shown->Head().SetHeadAngles(doc_.m_head.angle1, doc_.m_head.angle2);
  // For example, a scene point (500, 500, 40) moves the head to (500, 40, -500).
  shown->Head().MoveTo(p.X(), p.Z(), -p.Y());
}

// Rebuilds the snap points from the chosen face and the drawn segments. The explorer reaches a
// corner through each edge that meets there, so a rectangular face gives 8 corner entries and 4
// midpoints. For a curved edge the midpoint is that of its chord, which need not lie on the curve.
void SketchMode::CollectSketchSnapPoints() {
  snapPoints.clear();
  if (!planeFace.IsNull()) {
    for (TopExp_Explorer v(planeFace, TopAbs_VERTEX); v.More(); v.Next())
      snapPoints.push_back(BRep_Tool::Pnt(TopoDS::Vertex(v.Current())));
    for (TopExp_Explorer e(planeFace, TopAbs_EDGE); e.More(); e.Next()) {
      TopoDS_Vertex a, b;
      TopExp::Vertices(TopoDS::Edge(e.Current()), a, b);
      if (!a.IsNull() && !b.IsNull())
        snapPoints.emplace_back((BRep_Tool::Pnt(a).XYZ() + BRep_Tool::Pnt(b).XYZ()) / 2);
    }
  }
  for (const SketchSeg& s : segments)
    for (const gp_Pnt& p : {s.start, s.end, s.third}) snapPoints.push_back(p);
  SyncViewSketch();
}

// The origin stays, so the plane keeps its place and only its facing side changes.
void SketchMode::ReversePlane() {
  normal.Reverse();
  if (!plane.IsNull()) plane = new Geom_Plane(origin, normal);
  SyncViewSketch();
  doc_.UpdateAllViewsEx(nullptr, 0);
}

void SketchMode::DrawLines() {
  doc_.SetFunction(FUNCTION_SKETCH_DRAW_LINE);
  // Emptied so that the next click starts a new chain and is not joined to an earlier point.
  clicked.clear();
  Activate(FUNCTION_SKETCH_DRAW_LINE);
  InputText(GetMessageText("IDS_SELECT_START_POINT"));
}

void SketchMode::DrawArcs() {
  doc_.SetFunction(FUNCTION_SKETCH_DRAW_ARC);
  clicked.clear();
  Activate(FUNCTION_SKETCH_DRAW_ARC);
  // Qt stacks override cursors, so this one must be matched by a restore, either in AddSketchArc
  // when an arc ends without Shift or in RightButton.
  QGuiApplication::setOverrideCursor(Qt::CrossCursor);
}

void SketchMode::ProjectGeometry() {
  doc_.SetFunction(FUNCTION_SKETCH_PRJ);
  Activate(FUNCTION_SKETCH_PRJ);
}

// The first segment's start serves as both start and reference point. With no segments the earlier
// values stay.
void SketchMode::ReferenceUpdate() {
  if (segments.empty()) return;
  startPoint = referencePoint = segments.front().start;
  planeDefined = true;
}

void SketchMode::AddSketchLine(const gp_Pnt& from, const gp_Pnt& to) {
  SketchSeg s;
  s.start = from;
  s.end = to;
  Show(s);
  segments.push_back(s);
  snapPoints.push_back(from);
  snapPoints.push_back(to);
  // The end point becomes the start of the next line. `from` and `to` may refer to elements of
  // `clicked`, so it is replaced only after their last use.
  clicked = {to};
  ReferenceUpdate();
  SyncViewSketch();
}

// Called after each click and waits for three points: start, a point on the arc, and end. Points
// that coincide or lie on one line define no circle; they add no arc but are used up all the same.
void SketchMode::AddSketchArc(bool shift) {
  if (clicked.size() < 3) return;
  const gp_Pnt p1 = clicked[0], p2 = clicked[1], p3 = clicked[2];
  const bool apart = p1.Distance(p2) > kSame && p2.Distance(p3) > kSame && p1.Distance(p3) > kSame;
  // The distances are checked first because the angle test needs vectors that are not zero.
  if (apart && !gp_Vec(p2, p3).IsParallel(gp_Vec(p1, p3), kSame)) {
    for (const gp_Pnt& p : {p1, p2, p3}) snapPoints.push_back(p);
    SketchSeg s;
    s.kind = kSketchArc;
    s.start = p1;
    s.third = p2;
    s.end = p3;
    Show(s);
    segments.push_back(s);
    ReferenceUpdate();
  }
  if (shift) {
    // With Shift the last point begins the next arc, so two more clicks complete it and the
    // drawing mode stays on.
    clicked = {clicked.back()};
  } else {
    clicked.clear();
    doc_.SetFunction(FUNCIONT_SKETCH_PICK);
    Activate(FUNCIONT_SKETCH_PICK);
    QGuiApplication::restoreOverrideCursor();
  }
  SyncViewSketch();
}

void SketchMode::AddSketchPickPoint(const TopoDS_Shape& shape) {
  if (plane.IsNull() || shape.IsNull()) return;
  const gp_Pln pln(origin, normal);
  auto project = [&pln](const gp_Pnt& p) {
    const gp_Vec d(pln.Location(), p);
    // Takes away the part of the distance that lies along the normal. With the plane at z = 10 and
    // the normal (0, 0, 1), the point (5, 5, 25) has a part of 15 and lands on (5, 5, 10).
    return p.Translated(-gp_Vec(pln.Axis().Direction()) * d.Dot(gp_Vec(pln.Axis().Direction())));
  };
  if (shape.ShapeType() == TopAbs_VERTEX) {
    snapPoints.push_back(project(BRep_Tool::Pnt(TopoDS::Vertex(shape))));
  } else if (shape.ShapeType() == TopAbs_EDGE) {
    double f, l;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(shape), f, l);
    // Only straight edges become segments; a curved one adds nothing.
    if (curve.IsNull() || Handle(Geom_Line)::DownCast(curve).IsNull()) return;
    gp_Pnt a = curve->Value(f), b = curve->Value(l);
    if (!shape.Location().IsIdentity()) {
      a.Transform(shape.Location().Transformation());
      b.Transform(shape.Location().Transformation());
    }
    SketchSeg s;
    s.start = project(a);
    s.end = project(b);
    snapPoints.push_back(s.start);
    snapPoints.push_back(s.end);
    Show(s);
    segments.push_back(s);
    ReferenceUpdate();
  }
  SyncViewSketch();
}

// Sends a click of the view to the step that belongs to `mode`. False tells the view that the
// click was not used, for instance when nothing suitable lay under the cursor.
bool SketchMode::Click(int mode, const TopoDS_Shape& detected, const Handle(AIS_InteractiveObject)& object,
                       const std::optional<gp_Pnt>& hit, bool shift, bool ctrl) {
  switch (mode) {
    case FUNCIONT_SKETCH_PICK: {
      // A segment joins the selection (Ctrl) or becomes it; a click on nothing clears it.
      view3d::CCAMOpenCascadeView* v = View();
      if (!v) return false;
      const Handle(AIS_InteractiveContext)& context = v->Scene().Context();
      // A segment is recognised by its presentation, so an object that is not in `segments`, such
      // as the piece, does not count.
      const bool segment =
          !object.IsNull() && std::any_of(segments.begin(), segments.end(), [&](const SketchSeg& s) { return s.shown == object; });
      if (!ctrl) context->ClearSelected(false);
      // This toggles: with Ctrl, a click on a selected segment takes it out again. Without Ctrl
      // the selection was just cleared, so the segment is added.
      if (segment) context->AddOrRemoveSelected(object, false);
      Redraw();
      return segment;
    }
    case FUNCIONT_SKETCH_SELECT_PLANE:
      if (detected.IsNull() || detected.ShapeType() != TopAbs_FACE) return false;
      return BuildSketchFromFace(detected);
    case FUNCTION_SKETCH_PRJ:
      if (detected.IsNull()) return false;
      AddSketchPickPoint(detected);
      Redraw();
      return true;
    case FUNCTION_SKETCH_DRAW_LINE:
      if (!hit) return false;
      // The same point twice is no new point.
      if (!clicked.empty() && clicked.back().Distance(*hit) <= kSame) return false;
      clicked.push_back(*hit);
      // The first click only sets the start. After that each click closes a line and AddSketchLine
      // keeps its end, so clicks at A, B and C give the lines AB and BC.
      if (clicked.size() >= 2) {
        AddSketchLine(clicked[clicked.size() - 2], clicked.back());
        InputText(GetMessageText("IDS_SELECT_END_POINT"));
      }
      SyncViewSketch();
      Redraw();
      return true;
    case FUNCTION_SKETCH_DRAW_ARC:
      if (!hit) return false;
      clicked.push_back(*hit);
      AddSketchArc(shift);
      Redraw();
      return true;
    case FUNCTION_SKETCH_Z_PICK:
      if (detected.IsNull() || detected.ShapeType() != TopAbs_VERTEX) return false;
      SetShapeDepthFromVertex(BRep_Tool::Pnt(TopoDS::Vertex(detected)));
      return true;
    default:
      return false;
  }
}

void SketchMode::RightButton() {
  const int mode = doc_.m_nFunction;
  // The range test relies on the order of the function codes, with the choice of the plane outside
  // it. From a drawing step the right button leads back to picking; from the choice of the plane
  // it leaves the sketch.
  const bool sketching = mode >= FUNCIONT_SKETCH_PICK && mode <= FUNCTION_SKETCH_Z_PICK;
  if (mode == FUNCTION_SKETCH_DRAW_ARC) QGuiApplication::restoreOverrideCursor();
  doc_.SetFunction(sketching ? FUNCIONT_SKETCH_PICK : FUNCTION_NONE);
  if (sketching) {
    Activate(FUNCIONT_SKETCH_PICK);
  } else if (view3d::CCAMOpenCascadeView* v = View()) {
    // Out of the plane's choice: the view picks as without a sketch again.
    v->Modes().sketchClick = nullptr;
    v->Modes().sketchRightButton = nullptr;
    v->Scene().SetSnapMode(0);
  }
  clicked.clear();
  SyncViewSketch();
  doc_.UpdateAllViewsEx(&doc_, 0);
  InputText(GetMessageText("IDS_ANNULLA"));
}

void SketchMode::Trim() {
  view3d::CCAMOpenCascadeView* v = View();
  if (!v || doc_.m_nFunction != FUNCIONT_SKETCH_PICK) return;
  const Handle(AIS_InteractiveContext)& context = v->Scene().Context();
  // Only the first selected object is looked at.
  context->InitSelected();
  if (!context->MoreSelected()) return;
  // Lines are not trimmed; arcs cannot be yet.
  for (const SketchSeg& s : segments)
    if (s.shown == context->SelectedInteractive() && s.kind == kSketchArc) {
      Message(GetMessageText("IDS_TRIM_NOT_MANAGED_YET"));
      return;
    }
}

// Throws away the machinings waiting in `cuts2`, which are deleted here because they were never
// handed to the bar by AddCut. Finish takes the other way and keeps them.
void SketchMode::DropPending() {
  view3d::CCAMOpenCascadeView* v = View();
  if (v && !previewShown_.IsNull()) v->Scene().RemoveExtra(previewShown_, false);
  previewShown_.Nullify();
  QBar* bar = doc_.m_currentBar;
  if (bar) {
    for (QCut* c : bar->cuts2) delete c;
    bar->cuts2.clear();
  }
  previews.clear();
}

// Leaves the sketch without keeping anything drawn. The handlers are taken out of the view and its
// sketch state is reset, so clicks no longer arrive here.
void SketchMode::Abort() {
  ClearAll();
  frameValid = false;
  DropPending();
  doc_.SetFunction(FUNCTION_NONE);
  if (view3d::CCAMOpenCascadeView* v = View()) {
    v->Modes().sketchClick = nullptr;
    v->Modes().sketchRightButton = nullptr;
    v->Modes().Sketch() = view3d::SketchState{};
    v->Scene().SetSnapMode(0);
  }
  doc_.UpdateAllViewsEx(nullptr, 0);
}

// Ends the sketch by turning the waiting machinings into real ones of the bar, each with the
// chosen shape tool if the document has a tool of that name. If not, the machinings keep the tools
// they came with.
void SketchMode::Finish() {
  ClearAll();
  QBar* bar = doc_.m_currentBar;
  view3d::CCAMOpenCascadeView* v = View();
  if (v && !previewShown_.IsNull()) v->Scene().RemoveExtra(previewShown_, false);
  previewShown_.Nullify();
  if (bar) {
    for (QCut* c : bar->cuts2) {
      if (!shapeToolName.empty())
        if (const QUtensile* tool = FindToolByName(doc_.m_tools, shapeToolName)) {
          c->tools[0] = ToolEntry{};
          // The name is cut to 40 characters in the entry, so a longer one no longer equals the
          // name in the tool list.
          c->tools[0].name = tool->name.substr(0, 40);
          c->tools[0].length = tool->totalLength;
          c->tools[0].diameter = tool->sectionCount > 0 ? tool->diameters[0] : 0;
          c->tools[0].onHolder = !tool->angleHead.empty() && tool->angleHead != "None";
          c->toolCount = 1;
          c->noToolFlag = 0;
        }
      bar->AddCut(c);
      // Compiled before the presentation is requested, so that the shape is ready when the
      // machining is drawn.
      doc_.m_shapes.CompileCut(*c);
      doc_.Present(document::Presentation::ShowObject, c);
    }
    // Emptied without deleting, because the bar now holds these machinings through AddCut.
    bar->cuts2.clear();
  }
  previews.clear();
  doc_.SetFunction(FUNCTION_NONE);
  if (v) {
    v->Modes().sketchClick = nullptr;
    v->Modes().sketchRightButton = nullptr;
    v->Modes().Sketch() = view3d::SketchState{};
    v->Scene().SetSnapMode(0);
  }
  // The solid is brought up to date once, after the last machining is in, and the views are
  // refreshed after it.
  doc_.UpdatePieceSolid();
  doc_.UpdateAllViewsEx(nullptr, 0);
  doc_.SetModifiedFlag(true);
}

}  // namespace ui
