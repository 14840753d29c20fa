/*
 * Shows an existing scene in a second Open CASCADE view inside a dockable Qt widget, and turns
 * mouse and keys into picking, camera moves and document commands. The view hangs on the viewer of
 * the scene's context and is made lazily, by the first paint or document update that finds the
 * widget visible, so the handlers test it for null before use. Picking and clamp drags go through
 * the shared scene, commands through the document, whose updates come back by the observer call. A
 * mouse press stores the positions that the later move and release handlers measure from.
 */
#include "ui/view_pane.h"

#include <Aspect_DisplayConnection.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <Xw_Window.hxx>

#include <QDockWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/dynlib.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/command_map.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "ui/view3d_camera.h"
#include "ui/view3d_menu.h"
#include "ui/view3d_scene.h"
#include "ui/view3d_view.h"
#include "platform/reals.h"

namespace ui {

namespace {

constexpr int kFunctionLocked = 36;  // the pane answers nothing in this mode

bool IsGuide(const CyberSpace* o) { return o && (o->GetType() == OT_QRLINE || o->GetType() == OT_QRLINEABS); }

// The type is tested as well as the id, so a reference to something other than a guide never
// matches, even with an equal id.
bool RefersTo(const CyberSpace* reference, int id) { return reference && IsGuide(reference) && reference->GetId() == id; }

// What a guide is measured from: a reference line's start position; a free guide has none.
const CyberSpace* GuideReference(const CyberSpace& guide) {
  // The cast is valid only after the type test; the other guide type gets null, which RefersTo
  // takes as no match.
  return guide.GetType() == OT_QRLINE ? static_cast<const QRLine&>(guide).position.GetReference() : nullptr;
}

Quantity_Color Rgb(const double c[3]) { return Quantity_Color(c[0], c[1], c[2], Quantity_TOC_RGB); }

}  // namespace

// Returns only what this call added, in order. With shift it also takes the current piece's
// machinings and guides that refer to the guide, and follows those guides in turn. With guide 5, a
// machining placed from 5, guide 7 measured from 5 and a machining placed from 7, the result is
// guide 5, its machining, guide 7, its machining. A null or already selected guide gives an empty
// list and its dependents are not followed, which also ends the recursion when guides refer to
// each other.
std::vector<CyberSpace*> AddGuideToSelection(CCAMDoc& doc, CyberSpace* guide, bool shift) {
  std::vector<CyberSpace*> added;
  auto append = [&](CyberSpace* o) {
    if (std::find(doc.m_selection.begin(), doc.m_selection.end(), o) != doc.m_selection.end()) return false;
    doc.m_selection.push_back(o);
    added.push_back(o);
    return true;
  };
  if (!guide || !append(guide)) return added;
  // An object that is already the main selected one keeps that role.
  if (!doc.m_pSelectedObject) doc.m_pSelectedObject = guide;
  if (!shift || !doc.m_currentBar) return added;
  const QBar& bar = *doc.m_currentBar;
  const int id = guide->GetId();
  for (QCut* c : bar.cuts)
    if (RefersTo(c->position.GetReference(), id) || RefersTo(c->offsetW.GetReference(), id) ||
        RefersTo(c->offsetH.GetReference(), id))
      append(c);
  for (CyberSpace* o : bar.objects)
    if (IsGuide(o) && o != guide && RefersTo(GuideReference(*o), id) &&
        std::find(doc.m_selection.begin(), doc.m_selection.end(), o) == doc.m_selection.end()) {
      const auto more = AddGuideToSelection(doc, o, true);
      added.insert(added.end(), more.begin(), more.end());
    }
  return added;
}

// Gives -1 for a key without a view. The orientation values start at 0, so a caller must test for
// >= 0 and not for non-zero.
int ViewPaneOrientation(int key, bool shift) {
  switch (key) {
    case Qt::Key_F5: return shift ? V3d_Xpos : V3d_Xneg;
    case Qt::Key_F6: return shift ? V3d_Ypos : V3d_Yneg;
    case Qt::Key_F7: return shift ? V3d_Zneg : V3d_Zpos;
    case Qt::Key_F8: return shift ? V3d_XposYposZpos : V3d_XnegYnegZpos;
    default: return -1;
  }
}

CCAMViewPane::CCAMViewPane(view3d::CViewScene& scene, QWidget* parent)
    : QWidget(parent), scene_(scene), doc_(scene.Doc()) {
  setObjectName("CCAMViewPane");
  // Open CASCADE needs an X window of the pane's own to draw into, and the next two attributes
  // keep Qt from buffering or erasing what OpenGL has drawn there.
  setAttribute(Qt::WA_NativeWindow);
  setAttribute(Qt::WA_PaintOnScreen);
  setAttribute(Qt::WA_NoSystemBackground);
  // Without tracking, Qt sends moves only while a button is down, and the hover branch of
  // mouseMoveEvent would never run.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  doc_.AddObserver(this);
}

// The view is taken out of the viewer, which belongs to the scene and not to the pane. It is null
// when the pane was never shown.
CCAMViewPane::~CCAMViewPane() {
  doc_.RemoveObserver(this);
  if (!view_.IsNull()) view_->Remove();
}

// Guards every use of m_currentBar here that dereferences it without a test of its own, as Turn
// does.
bool CCAMViewPane::HasBar() const { return !doc_.m_vBar.empty() && doc_.m_currentBar; }

// A negative floatingForTest_ means the real dock is asked; 0 forces docked, a positive value
// floating. A parent that is no dock widget counts as docked.
bool CCAMViewPane::Floating() const {
  if (floatingForTest_ >= 0) return floatingForTest_ != 0;
  const auto* dock = qobject_cast<const QDockWidget*>(parentWidget());
  return dock && dock->isFloating();
}

void CCAMViewPane::MakeView() {
  // The view draws into the pane's own X window: made once the pane is on the screen (a pane
  // behind a tab waits for its first paint).
  if (!view_.IsNull() || !isVisible()) return;
  const Handle(V3d_Viewer) viewer = scene_.Context()->CurrentViewer();
  const Handle(OpenGl_GraphicDriver) driver = Handle(OpenGl_GraphicDriver)::DownCast(viewer->Driver());
  // With another kind of driver no view is made, and the pane stays without one.
  if (driver.IsNull()) return;
  view_ = viewer->CreateView();
  view_->SetComputedMode(false);
  // The window must use the driver's own display connection, as the OpenGL context was made on it.
  Handle(Xw_Window) window = new Xw_Window(driver->GetDisplayConnection(), static_cast<Aspect_Drawable>(winId()));
  view_->SetWindow(window);
  if (!window->IsMapped()) window->Map();
  SetBackground(scene_.Settings());
  platform::KeepGlDriverLoadedUnderSanitizer();
  // The same direction as F6 without Shift.
  view_->SetProj(V3d_Yneg);
  view_->MustBeResized();
}

void CCAMViewPane::SetBackground(const view3d::ViewSettings& s) {
  view_->SetBgGradientColors(Rgb(s.background1), Rgb(s.background2), Aspect_GradientFillMethod_Vertical, true);
}

QPixmap GrabWithViews(QWidget& window) {
  QPixmap shot = window.grab();
  QPainter painter(&shot);
  auto put = [&](QWidget* w, const Handle(V3d_View)& view) {
    // findChildren also returns views inside floating docks, which are windows of their own and
    // have no place in this picture.
    if (!w->isVisible() || w->window() != &window) return;
    const QImage picture = view3d::ViewPicture(view);
    if (picture.isNull()) return;
    // The picture is in device pixels; the painter places it in the window's own units.
    painter.drawImage(QRect(w->mapTo(&window, QPoint(0, 0)), w->size()), picture);
  };
  for (auto* v : window.findChildren<view3d::CCAMOpenCascadeView*>()) put(v, v->View());
  for (auto* p : window.findChildren<CCAMViewPane*>()) put(p, p->View());
  return shot;
}

bool CCAMViewPane::Dump(const std::string& path) {
  if (view_.IsNull()) return false;
  view_->Redraw();
  return view_->Dump(path.c_str());
}

void CCAMViewPane::OnDocumentUpdate(CCAMDoc&, const void* sender, int hint, intptr_t) { UpdateView(sender, hint); }

void CCAMViewPane::UpdateView(const void* sender, int hint) {
  // LeftDown sends its update with this pane as sender and redraws by itself at its end.
  if (sender == this) return;
  MakeView();
  if (view_.IsNull()) return;
  switch (hint) {
    // Camera changes made from here on are not drawn one by one, until the head-at-rest hint
    // switches immediate drawing on again.
    case document::kHintTurnStarts: view_->SetImmediateUpdate(false); return;
    case document::kHintHeadAtRest: view_->SetImmediateUpdate(true); return;
    case document::kHintAxesRedrawn:
      if (HasBar()) {
        const QBar& b = *doc_.m_currentBar;
        // Half a turn about the line along X through the middle of the section: for H 100 and W 60
        // it passes through (0, -50, 30). A second such hint brings the camera back.
        view3d::TurnCamera(view_, gp_Ax1(gp_Pnt(0, -b.H() / 2, b.W() / 2), gp_Dir(1, 0, 0)), platform::kPi);
      }
      return;
    case 24:
      // The colours of the options, as the runtime data holds them now.
      SetBackground(view3d::ViewSettings::FromRuntimeData());
      return;
    default:
      // Only asks Qt for a paint, so several updates in a row can end in a single redraw.
      if (!doc_.m_vBar.empty()) update();
  }
}

// ---- window events -------------------------------------------------------------------------

void CCAMViewPane::paintEvent(QPaintEvent*) {
  MakeView();
  if (!view_.IsNull()) view_->Redraw();
}

void CCAMViewPane::resizeEvent(QResizeEvent*) {
  if (!view_.IsNull()) view_->MustBeResized();
}

void CCAMViewPane::LeftDown(int x, int y, bool shift, bool ctrl) {
  if (doc_.app.modelessWizard || doc_.m_nFunction == kFunctionLocked) return;
  // A plain click on a machining already selected with others keeps it as the only selection:
  // the selection is emptied first, and the pick below appends it again.
  if (!shift && !ctrl) {
    const Handle(AIS_InteractiveContext)& ctx = scene_.Context();
    // Detects without redrawing; the loop below then takes the first detected object that belongs
    // to a machining.
    ctx->MoveTo(x, y, view_, false);
    QCut* cut = nullptr;
    for (ctx->InitDetected(); ctx->MoreDetected() && !cut; ctx->NextDetected())
      cut = scene_.MachiningOf(ctx->DetectedCurrentObject());
    if (cut && doc_.m_selection.size() > 1 &&
        std::find(doc_.m_selection.begin(), doc_.m_selection.end(), cut) != doc_.m_selection.end()) {
      doc_.m_selection.clear();
      doc_.m_pSelectedObject = nullptr;
      doc_.UpdateAllViewsEx(this, document::kHintSelectionEmpty);
    }
  }
  // Must come before the clamp test, since the click is what may start the drag.
  scene_.Click(view_, x, y, shift, ctrl);
  // A Ctrl-click on a clamp starts its drag: the first hit only stores the point.
  if (scene_.DraggedClamp())
    if (const auto hit = view3d::RayHitOfPlaneY0(view_, x, y)) scene_.DragClampTo(*hit);
  view_->Redraw();
}

void CCAMViewPane::mousePressEvent(QMouseEvent* e) {
  if (view_.IsNull()) return;
  setFocus();
  if (!HasBar()) return;
  const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
  pressX_ = lastX_ = x;
  pressY_ = lastY_ = y;
  if (e->button() == Qt::LeftButton)
    LeftDown(x, y, e->modifiers() & Qt::ShiftModifier, e->modifiers() & Qt::ControlModifier);
}

void CCAMViewPane::Turn(int x, int y, bool shift) {
  const QBar& bar = *doc_.m_currentBar;
  gp_Pnt centre(bar.L() / 2, -bar.H() / 2, bar.W() / 2);
  if (!doc_.m_selection.empty() && doc_.m_selection.front()->GetType() == OT_QCUT) {
    double p[3];
    static_cast<const QCut*>(doc_.m_selection.front())->GetBaseViewPoint(p);
    centre = gp_Pnt(p[0], p[1], p[2]);
  }
  const bool floating = Floating();
  // Holds back drawing so that the two turns do not show as separate steps.
  view_->SetImmediateUpdate(false);
  // Docked, the pane turns only about the screen's horizontal axis, ten times faster.
  if (!shift && floating) view3d::TurnCamera(view_, gp_Ax1(centre, gp_Dir(0, 0, 1)), (lastX_ - x) / 200.0);
  // Read after the turn about Z, because that turn changes the screen's side direction.
  const gp_Vec side = view3d::ScreenSideAxis(view_, false);
  // gp_Dir throws on a vector of zero length.
  if (side.Magnitude() > 1e-12)
    view3d::TurnCamera(view_, gp_Ax1(centre, gp_Dir(side)), (y - lastY_) / (floating ? 200.0 : 20.0));
  view_->SetImmediateUpdate(true);
}

void CCAMViewPane::mouseMoveEvent(QMouseEvent* e) {
  if (view_.IsNull() || !HasBar()) return;
  const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
  const auto buttons = e->buttons();
  // With both buttons down the left one wins, and the pane pans instead of turning.
  if (buttons == Qt::NoButton) {
    scene_.Hover(view_, x, y);
  } else if (buttons & Qt::LeftButton) {
    if (scene_.DraggedClamp() && (e->modifiers() & Qt::ControlModifier)) {
      // The same neighbour rule as the main view: the clamp stops short of the minimum distance.
      if (const auto hit = view3d::RayHitOfPlaneY0(view_, x, y)) scene_.DragClampTo(*hit);
    } else {
      view3d::PanView(view_, lastX_, lastY_, x, y);
      lastX_ = x, lastY_ = y;
    }
  } else if (buttons & Qt::RightButton) {
    Turn(x, y, e->modifiers() & Qt::ShiftModifier);
    lastX_ = x, lastY_ = y;
  }
  view_->Redraw();
}

void CCAMViewPane::mouseReleaseEvent(QMouseEvent* e) {
  if (view_.IsNull() || !HasBar()) return;
  const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
  if (e->button() == Qt::RightButton) {
    if (view3d::OpensContextMenu(pressX_, pressY_, x, y, doc_.m_nFunction)) ShowContextMenu(e->globalPosition().toPoint());
    // Marks that no press is pending.
    pressX_ = pressY_ = -1;
    return;
  }
  if (e->button() == Qt::LeftButton && scene_.DraggedClamp()) {
    scene_.EndClampDrag();
    view_->Redraw();
  }
}

void CCAMViewPane::ShowContextMenu(const QPoint& at) {
  QMenu menu(this);
  // A std::function, because the lambda calls itself for submenus and cannot name itself
  // otherwise.
  std::function<void(QMenu&, const std::vector<view3d::MenuItem>&)> fill =
      [&](QMenu& m, const std::vector<view3d::MenuItem>& items) {
        for (const view3d::MenuItem& item : items) {
          const QString text = QString::fromStdString(GetMessageText(item.key));
          if (item.key.empty()) m.addSeparator();
          else if (!item.items.empty()) fill(*m.addMenu(text), item.items);
          else m.addAction(text)->setData(item.id);
        }
      };
  fill(menu, view3d::ContextMenuItems());
  if (QAction* chosen = menu.exec(at)) {
    const int id = chosen->data().toInt();
    // A command unknown to the table, or one the document did not carry out, goes out as a signal
    // for others to handle.
    if (!CCAMDoc::Commands().Find(id) || !doc_.Execute(id)) emit ContextCommand(id);
  }
}

// Qt delivers the first click as an ordinary press, so the selection tested here is the one that
// click left.
void CCAMViewPane::mouseDoubleClickEvent(QMouseEvent*) {
  const int mode = doc_.m_nFunction;
  if (mode == kFunctionLocked) return;
  if (!doc_.app.modelessWizard && mode != FUNCTION_SIMULATE && mode != 16 && mode != 22 && HasBar() &&
      !doc_.m_selection.empty())
    doc_.Execute(document::ID_PROPRIETA);
}

// Works without a piece too, unlike the other mouse handlers.
void CCAMViewPane::wheelEvent(QWheelEvent* e) {
  if (view_.IsNull()) return;
  const view3d::ViewSettings& s = scene_.Settings();
  view3d::WheelZoom(view_, e->angleDelta().y(), static_cast<int>(e->position().x()),
                    static_cast<int>(e->position().y()), view3d::WheelSpeed(s.zoomWheelSpeed), s.zoomReverseWheel,
                    s.zoomOnMousePointer);
  view_->Redraw();
}

void CCAMViewPane::keyPressEvent(QKeyEvent* e) {
  if (doc_.m_nFunction == kFunctionLocked || view_.IsNull()) return;
  const int key = e->key();
  if (e->modifiers() & Qt::ControlModifier) {
    switch (key) {
      case Qt::Key_Up:
      case Qt::Key_Down:
        if (cpdata) cpdata->SimStep = key == Qt::Key_Up ? 1 : 0;
        // The null sender lets this pane receive the update as well.
        doc_.UpdateAllViewsEx(nullptr, 10);
        return;
      // Through the command table: its rules (a locked piece, a running function) hold here too.
      case Qt::Key_Y: doc_.Execute(document::ID_EDIT_REDO); return;
      case Qt::Key_Z: doc_.Execute(document::ID_EDIT_UNDO); return;
      default: break;
    }
  } else if (const int o = ViewPaneOrientation(key, e->modifiers() & Qt::ShiftModifier); o >= 0) {
    view_->SetProj(static_cast<V3d_TypeOfOrientation>(o));
    // Fits without drawing; the depth range is then set for the new direction before the redraw.
    view_->FitAll(0.01, false);
    view_->ZFitAll();
    view_->Redraw();
    return;
  }
  // Keys not used here go to the base class, which leaves them to the parent widget.
  QWidget::keyPressEvent(e);
}

}  // namespace ui
