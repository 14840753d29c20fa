/*
 * Shows a list of shapes in an Open CASCADE view inside a Qt widget and turns mouse input into
 * picking, panning, turning and zooming. The constructor makes driver, viewer and context; the
 * view follows in MakeView(), when a native window is first needed. Shapes are collected in
 * shapes_ and become visible through DisplayShapes(), which builds shown_ in the same order, so
 * one index serves both lists. Callers use 1-based indexes, with 0 for nothing picked. If the
 * graphics cannot be made the handles stay null, and the methods test them before drawing.
 */
#include "ui/occ_control_view.h"

#include <Aspect_DisplayConnection.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <Bnd_Box.hxx>
#include <Graphic3d_NameOfMaterial.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <Prs3d_Drawer.hxx>
#include <Prs3d_LineAspect.hxx>
#include <Quantity_Color.hxx>
#include <Standard_Failure.hxx>
#include <StdSelect_BRepOwner.hxx>
#include <Xw_Window.hxx>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

#include "core/app_log.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "platform/ui_service.h"

namespace ui {

namespace {

// One factory is shared by all controls. It is read when a control is constructed, so setting it
// later does not change controls that already exist.
COCCControlView::DriverFactory& Factory() {
  static COCCControlView::DriverFactory factory;
  return factory;
}

Handle(Graphic3d_GraphicDriver) MakeDriver() {
  if (Factory()) return Factory()();
  // The false puts off the driver's default OpenGL context instead of creating it in the
  // constructor.
  return new OpenGl_GraphicDriver(new Aspect_DisplayConnection(), false);
}

// IsEqual compares the underlying shape, its location and its orientation, so a moved copy does
// not match. Null shapes are ruled out because two of them would count as equal.
bool SameShape(const TopoDS_Shape& a, const TopoDS_Shape& b) { return !a.IsNull() && a.IsEqual(b); }

}  // namespace

void COCCControlView::SetDriverFactory(DriverFactory factory) { Factory() = std::move(factory); }

COCCControlView::COCCControlView(QWidget* parent) : QWidget(parent) {
  setObjectName("COCCControlView");
  // Open CASCADE draws straight into the widget's own window. These attributes give it a native
  // handle and keep Qt from buffering it or erasing its background, in line with the null
  // paintEngine().
  setAttribute(Qt::WA_NativeWindow);
  setAttribute(Qt::WA_PaintOnScreen);
  setAttribute(Qt::WA_NoSystemBackground);
  // Moves without a pressed button must arrive too, since mouseMoveEvent() uses them to detect the
  // shape under the pointer.
  setMouseTracking(true);
  // A platform without a window system (offscreen) has nothing to draw on: the control stays
  // empty, and that is no failure to tell of.
  if (!Factory() && QGuiApplication::platformName() == "offscreen") return;
  try {
    driver_ = MakeDriver();
    // Throwing here sends a factory that returns null down the same path as a driver that fails.
    if (driver_.IsNull()) throw Standard_Failure("no graphic driver");
    viewer_ = new V3d_Viewer(driver_);
    viewer_->SetDefaultViewSize(1000);
    viewer_->SetDefaultVisualization(V3d_ZBUFFER);
    viewer_->SetDefaultShadingModel(Graphic3d_TypeOfShadingModel_Gouraud);
    viewer_->SetDefaultViewProj(V3d_XposYnegZpos);
    viewer_->SetDefaultLights();
    viewer_->SetLightOn();
    context_ = new AIS_InteractiveContext(viewer_);
  } catch (const Standard_Failure& failure) {
    // The dialog stays usable without its picture; the program is not ended for it.
    driver_.Nullify();
    // All three handles are cleared together, so a failure halfway cannot leave a viewer without a
    // context and HasViewer() answers false.
    viewer_.Nullify();
    context_.Nullify();
    DebugTraceIfReady(std::string("COCCControlView: ") + (failure.GetMessageString() ? failure.GetMessageString() : ""));
    platform::Ui().MessageBox("Fatal Error in graphic initialisation\nPlease run ViewerSetup.exe", "Tornix",
                              platform::MB_OK | platform::MB_ICONERROR);
  }
}

COCCControlView::~COCCControlView() {
  // The view is taken out of its viewer while the native window still exists; the QWidget base is
  // destroyed only afterwards.
  if (!view_.IsNull()) view_->Remove();
}

// Can be called repeatedly: it does nothing once a view exists or when there is no viewer. Both
// painting and DisplayShapes() call it, so whichever comes first creates the view.
void COCCControlView::MakeView() {
  if (!view_.IsNull() || viewer_.IsNull()) return;
  try {
    view_ = viewer_->CreateView();
    Handle(Xw_Window) window = new Xw_Window(driver_->GetDisplayConnection(), static_cast<Aspect_Drawable>(winId()));
    view_->SetWindow(window);
    if (!window->IsMapped()) window->Map();
    if (cpdata) {
      const double* a = cpdata->ViewBackgroundColor1;
      const double* b = cpdata->ViewBackgroundColor2;
      view_->SetBgGradientColors(Quantity_Color(a[0], a[1], a[2], Quantity_TOC_RGB),
                                 Quantity_Color(b[0], b[1], b[2], Quantity_TOC_RGB), Aspect_GFM_VER);
    }
    view_->MustBeResized();
  } catch (const Standard_Failure&) {
    // With the handle null again, the next paint or display makes another attempt.
    view_.Nullify();
  }
}

void COCCControlView::paintEvent(QPaintEvent*) {
  MakeView();
  if (view_.IsNull()) return;
  if (firstPaint_) {
    DebugTraceIfReady("COCCControlView::OnPaint()");
    firstPaint_ = false;
  }
  view_->Redraw();
}

void COCCControlView::resizeEvent(QResizeEvent*) {
  if (!view_.IsNull()) view_->MustBeResized();
}

// Without `reset` the shape is only put on the list and stays invisible until DisplayShapes(), and
// `update` has no effect. The number returned is also the 1-based index of the new shape.
int COCCControlView::AddShape(bool reset, const TopoDS_Shape& shape, bool update) {
  if (reset) ClearShapes();
  shapes_.push_back(shape);
  if (reset) DisplayShapes(false, update);
  return static_cast<int>(shapes_.size());
}

void COCCControlView::ClearShapes() {
  shapes_.clear();
  shown_.clear();
  // The extra objects go too, so those added before AddShape() with `reset` are lost. Add them
  // afterwards and call DisplayShapes().
  extras_.clear();
  marker_.clear();
  marked_.Nullify();
  markerOn_ = false;
  selectable_ = false;
  if (!context_.IsNull()) {
    context_->RemoveAll(true);
  }
}

void COCCControlView::DisplayShapes(bool withProgress, bool update) {
  if (context_.IsNull()) return;
  MakeView();
  // Shown again, not twice.
  for (const auto& shown : shown_) context_->Remove(shown, false);
  shown_.clear();
  const int n = static_cast<int>(shapes_.size());
  if (withProgress) platform::Ui().ProgressBegin(GetMessageText("IDS_LOADING_PIECES"), n);
  for (int i = 0; i < n; ++i) {
    if (withProgress) platform::Ui().ProgressStep(i, "");
    // One object is made per list entry, in list order; SetShapeSelected() relies on shown_[i]
    // belonging to shapes_[i].
    Handle(AIS_Shape) shown = new AIS_Shape(shapes_[static_cast<size_t>(i)]);
    shown->SetDisplayMode(AIS_Shaded);
    shown->SetMaterial(Graphic3d_NameOfMaterial_Aluminum);
    shown->Attributes()->SetFaceBoundaryDraw(true);
    shown->Attributes()->SetFaceBoundaryAspect(
        new Prs3d_LineAspect(Quantity_Color(0.3, 0.3, 0.3, Quantity_TOC_RGB), Aspect_TOL_SOLID, 1.0));
    // Selection mode 0 makes the shape pickable as a whole, while -1 displays it with no selection
    // active.
    context_->Display(shown, AIS_Shaded, withProgress ? 0 : -1, update);
    shown_.push_back(shown);
  }
  if (withProgress) platform::Ui().ProgressEnd();
  for (const auto& extra : extras_) context_->Display(extra, AIS_Shaded, -1, true);
  if (!view_.IsNull()) {
    try {
      view_->MustBeResized();
      // The fit asks for no redraw of its own, because the view is drawn once at the end.
      // ZFitAll() then adapts the depth range to the contents.
      view_->FitAll(0.1, false);
      view_->ZFitAll();
    } catch (const Standard_Failure&) {
    }
  }
  // Only the shapes can be picked, and only in a run with progress.
  for (const auto& extra : extras_) context_->Deactivate(extra);
  // PickAt() tests this flag, so after a run without progress each click reports 0.
  selectable_ = withProgress;
  if (withProgress) {
    context_->SetAutomaticHilight(true);
    context_->HighlightStyle()->SetColor(Quantity_Color(Quantity_NOC_ORANGE));
  } else {
    context_->SetAutomaticHilight(false);
    for (const auto& shown : shown_) context_->Deactivate(shown);
  }
  if (!view_.IsNull()) view_->Redraw();
}

void COCCControlView::SetHighlightedShape(int index, bool on) {
  if (on) {
    // The limit is the number of shapes displayed, not listed: with three shown and a fourth only
    // added, index 4 is ignored.
    if (index < 1 || index > DisplayedCount()) return;
    marked_ = shapes_[static_cast<size_t>(index - 1)];
    markerOn_ = true;
  } else {
    markerOn_ = false;
  }
  ShowMarker();
  update();
}

// Removes the old marker and, if it is on, builds a new line and ball. Their position and size
// come from the view as it is now, so they are not adjusted when the user later turns or zooms it.
void COCCControlView::ShowMarker() {
  if (context_.IsNull()) return;
  for (const auto& m : marker_) context_->Remove(m, false);
  marker_.clear();
  if (markerOn_ && !marked_.IsNull() && !view_.IsNull()) {
    Bnd_Box box;
    BRepBndLib::Add(marked_, box);
    // A shape without geometry gives a void box, which has no centre to point at.
    if (!box.IsVoid()) {
      double x1, y1, z1, x2, y2, z2;
      box.Get(x1, y1, z1, x2, y2, z2);
      const gp_Pnt centre((x1 + x2) / 2, (y1 + y2) / 2, (z1 + z2) / 2);
      // From the left edge at 70 % of the height to the shape's centre.
      double px, py, pz;
      // Turns a window point into a model point on the view plane. Window y counts from the top,
      // so a height of 400 gives y = 280, in the lower part of the window.
      view_->Convert(0, static_cast<int>(height() * 0.7), px, py, pz);
      const Quantity_Color blue(0, 0, 0.8, Quantity_TOC_RGB);
      // An edge cannot be built between two coincident points, so the line is left out in that
      // case.
      if (gp_Pnt(px, py, pz).Distance(centre) > 1e-9) {
        Handle(AIS_Shape) line = new AIS_Shape(BRepBuilderAPI_MakeEdge(gp_Pnt(px, py, pz), centre).Edge());
        line->SetColor(blue);
        marker_.push_back(line);
      }
      // About 4.5 pixels across at the present zoom.
      const double radius = std::max(view_->Convert(4), 1e-3);
      Handle(AIS_Shape) ball = new AIS_Shape(BRepPrimAPI_MakeSphere(centre, radius).Shape());
      ball->SetColor(blue);
      marker_.push_back(ball);
      for (const auto& m : marker_) {
        context_->Display(m, AIS_Shaded, -1, false);
        context_->Deactivate(m);
      }
    }
  }
  // The calls above do not redraw, so the old marker's removal and the new one's display appear in
  // a single update.
  context_->UpdateCurrentViewer();
}

void COCCControlView::SetShapeSelected(int index, bool on) {
  if (index < 1 || index > DisplayedCount() || context_.IsNull()) return;
  const Handle(AIS_Shape)& shown = shown_[static_cast<size_t>(index - 1)];
  if (on) marked_ = shapes_[static_cast<size_t>(index - 1)];
  // Selection is shown by swapping the material and is separate from the context's own selection,
  // so the caller must switch each shape off again.
  shown->SetMaterial(on ? Graphic3d_NameOfMaterial_Neon : Graphic3d_NameOfMaterial_Aluminum);
  context_->Redisplay(shown, true);
}

int COCCControlView::PickAt(int x, int y) {
  int index = 0;
  if (!context_.IsNull() && !view_.IsNull() && selectable_) {
    // Detection is refreshed for this exact point without a redraw, so the result does not depend
    // on an earlier mouse move.
    context_->MoveTo(x, y, view_, false);
    if (context_->HasDetected()) {
      const TopoDS_Shape detected = context_->DetectedShape();
      // The first match wins: if the same shape is listed twice, the lower index is reported for
      // both.
      for (size_t i = 0; i < shapes_.size() && index == 0; ++i)
        if (SameShape(shapes_[i], detected)) index = static_cast<int>(i) + 1;
    }
  }
  emit ShapePicked(index);
  return index;
}

void COCCControlView::mousePressEvent(QMouseEvent* e) {
  const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
  // The press point is the start for panning and what the release is compared with to tell a click
  // from a turn.
  lastX_ = x, lastY_ = y;
  if (e->button() == Qt::LeftButton) {
    PickAt(x, y);
  } else if (e->button() == Qt::RightButton && !view_.IsNull()) {
    view_->StartRotation(x, y);
  }
}

void COCCControlView::mouseReleaseEvent(QMouseEvent* e) {
  const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
  // A turn ends with the depth range fitted again; a click without a move leaves the view.
  if (e->button() == Qt::RightButton && !view_.IsNull() && (x != lastX_ || y != lastY_)) {
    lastX_ = lastY_ = 0;
    view_->ZFitAll();
  }
}

void COCCControlView::mouseMoveEvent(QMouseEvent* e) {
  if (view_.IsNull() || context_.IsNull()) return;
  const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
  context_->MoveTo(x, y, view_, true);
  if (e->buttons() & Qt::LeftButton) {
    // Window y grows downwards and view y upwards, hence the swapped difference: from (100, 100)
    // to (110, 90) pans by (10, 10). The last point then moves along, so each event adds only its
    // own step.
    view_->Pan(x - lastX_, lastY_ - y);
    lastX_ = x, lastY_ = y;
  } else if (e->buttons() & Qt::RightButton) {
    // In mode 1 x is held at the press point and only vertical movement turns the view; otherwise
    // both directions count.
    view_->Rotation(rotationMode_ == 1 ? lastX_ : x, y);
  }
}

void COCCControlView::wheelEvent(QWheelEvent* e) {
  if (view_.IsNull()) return;
  int speed = cpdata ? cpdata->ZoomWheelSpeed : 10;
  // A setting outside 1 to 20 falls back to 10.
  if (speed < 1 || speed > 20) speed = 10;
  const bool onPointer = cpdata && cpdata->ZoomOnMousePointer != 0;
  int step = e->angleDelta().y();
  if (cpdata && cpdata->ZoomReverseWheel) step = -step;
  const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
  // The shift that brings the point under the pointer to the centre. In a 400 by 300 window with
  // the pointer at (300, 100) it is (-100, -50): left and down.
  const int dx = width() / 2 - x, dy = y - height() / 2;
  if (onPointer) {
    // Zooming works about the centre, so the pointed spot is moved there, zoomed and moved back.
    // Immediate updates are off meanwhile so the intermediate positions do not flash up.
    view_->SetImmediateUpdate(false);
    view_->Pan(dx, dy);
  }
  const int cx = width() / 2, cy = height() / 2;
  // Only the sign of the wheel step counts here. The strength comes from the distance between the
  // two points, which grows with `speed`.
  if (step < 0)
    view_->Zoom(cx, cy, cx + speed, cy + speed);
  else
    view_->Zoom(cx, cy, cx - speed, cy - speed);
  if (onPointer) {
    view_->SetImmediateUpdate(true);
    view_->Pan(-dx, -dy);
  }
  view_->Redraw();
}

}  // namespace ui
