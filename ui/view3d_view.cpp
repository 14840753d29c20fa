/*
 * Hosts the 3D view in a Qt widget and turns window events into camera moves, picks and document
 * commands. The constructor builds the viewer, scene, overlay and modes, but the view itself is
 * created at the first paint, so handlers test view_ before they draw. Mouse and key handlers pass
 * picks to the modes, clamp drags and display styles to the scene, and commands to the document.
 * Document changes come back through OnDocumentUpdate, which refreshes the overlay and redraws.
 * The remembered mouse points link one event to the next.
 */
#include "ui/view3d_view.h"

#include <Aspect_DisplayConnection.hxx>
#include <Graphic3d_RenderingParams.hxx>
#include <Image_AlienPixMap.hxx>
#include <Image_PixMap.hxx>
#include <Xw_Window.hxx>
#include <unistd.h>

#include <cstring>

#include <QGuiApplication>
#include <QInputDialog>
#include <QMenu>
#include <functional>
#include <QKeyEvent>
#include <QImage>
#include <QScreen>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QWheelEvent>

#include "platform/dynlib.h"
#include "core/app_log.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/command_map.h"
#include "model/model_env.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "platform/paths.h"
#include "platform/ui_service.h"
#include "ui/view3d_display_report.h"
#include "ui/view3d_menu.h"
#include "platform/reals.h"

namespace view3d {

namespace {

// A missing piece or profile counts as not rotated, so callers need not test for either.
bool ProfileRotated(const QBar* bar) { return bar && bar->profile && bar->profile->rotationValue != 0; }

Quantity_Color Rgb(const double c[3]) { return Quantity_Color(c[0], c[1], c[2], Quantity_TOC_RGB); }

}  // namespace

CCAMOpenCascadeView::CCAMOpenCascadeView(CCAMDoc& doc, QWidget* parent, ViewSettings settings)
    : QWidget(parent), doc_(doc) {
  // The viewer draws straight into the native window, so Qt must neither buffer this widget nor
  // paint a background over the picture.
  setAttribute(Qt::WA_NativeWindow);
  setAttribute(Qt::WA_PaintOnScreen);
  setAttribute(Qt::WA_NoSystemBackground);
  // Without tracking, Qt sends moves just while a button is down, and hovering would find no snap
  // points.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  driver_ = new OpenGl_GraphicDriver(new Aspect_DisplayConnection(), false);
  viewer_ = new V3d_Viewer(driver_);
  viewer_->SetDefaultLights();
  viewer_->SetLightOn();
  // From now on the program draws in 3D: tools get their solids for the previews and the head.
  if (cpdata) cpdata->ViewerExists = 1;
  // The scene comes first because the overlay and the modes are built on references to it.
  scene_ = std::make_unique<CViewScene>(doc, viewer_, settings);
  overlay_ = std::make_unique<CViewOverlay>(*scene_);
  camera_.machineType = ModelEnv::Get().machineType;
  modes_ = std::make_unique<CViewModes>(doc, *scene_);
  doc_.AddObserver(this);
  // The 3D mouse only when the settings ask for it.
  if (cpdata && cpdata->InitSpaceMouse && spaceMouse_.Open()) {
    // The notifier is a child of the widget and is deleted with it; it wakes On3DxEvents when the
    // device has something to read.
    auto* notifier = new QSocketNotifier(spaceMouse_.Fd(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] { On3DxEvents(); });
  }
  // A piece read before the view existed is shown now.
  if (HasBar()) scene_->RedisplayPiece();
  RefreshOverlay();
}

CCAMOpenCascadeView::~CCAMOpenCascadeView() {
  // Notifications stop first, so no document update reaches a half-destroyed widget. The overlay
  // and the modes then go before the scene they refer to, and the view is removed last.
  doc_.RemoveObserver(this);
  overlay_.reset();
  modes_.reset();
  scene_.reset();
  if (!view_.IsNull()) view_->Remove();
}

bool CCAMOpenCascadeView::HasBar() const { return !doc_.m_vBar.empty() && doc_.m_currentBar; }

// The window, background and rendering method are set up once, while view_ is null. A later call
// just puts the rotation point mode and the rotation centre back to their starting values.
void CCAMOpenCascadeView::OnInitialUpdate() {
  if (view_.IsNull()) {
    view_ = viewer_->CreateView();
    view_->SetComputedMode(false);
    Handle(Xw_Window) window = new Xw_Window(driver_->GetDisplayConnection(), static_cast<Aspect_Drawable>(winId()));
    view_->SetWindow(window);
    if (!window->IsMapped()) window->Map();
    SetBackground(scene_->Settings());
    platform::KeepGlDriverLoadedUnderSanitizer();
    const ViewSettings& s = scene_->Settings();
    view_->ChangeRenderingParams().Method = s.enableRaytracing ? Graphic3d_RM_RAYTRACING : Graphic3d_RM_RASTERIZATION;
    if (s.enableRaytracing) {
      view_->ChangeRenderingParams().IsShadowEnabled = true;
      view_->ChangeRenderingParams().IsReflectionEnabled = true;
      view_->ChangeRenderingParams().IsAntialiasingEnabled = true;
    }
    view_->MustBeResized();
    if (HasBar()) {
      // The first look is from a corner with Z upwards. FitAll leaves a margin of 0.1 and does not
      // redraw, since the caller's redraw follows.
      view_->SetProj(-1, -1, 1);
      view_->SetUp(0, 0, 1);
      view_->FitAll(0.1, false);
      view_->ZFitAll();
    }
  }
  camera_.rotationPointMode = 0;
  camera_.centre = gp_Pnt(0, 0, 0);
}

void CCAMOpenCascadeView::SetBackground(const ViewSettings& s) {
  view_->SetBgGradientColors(Rgb(s.background1), Rgb(s.background2), Aspect_GradientFillMethod_Vertical, false);
}

// Reads the view's current picture into a QImage of the window's size. A null view, a view without
// a window, an empty window or a failed read gives a null image, which callers must test for.
QImage ViewPicture(const Handle(V3d_View)& view) {
  if (view.IsNull() || view->Window().IsNull()) return {};
  Standard_Integer w = 0, h = 0;
  view->Window()->Size(w, h);
  Image_PixMap pixels;
  if (w <= 0 || h <= 0 || !pixels.InitZero(Image_Format_RGB, w, h)) return {};
  view->Redraw();
  if (!view->ToPixMap(pixels, w, h)) return {};
  QImage image(w, h, QImage::Format_RGB888);
  // The pixel map may keep its rows bottom up.
  for (Standard_Integer y = 0; y < h; ++y) {
    const Standard_Byte* row = pixels.IsTopDown() ? pixels.Row(y) : pixels.Row(h - 1 - y);
    std::memcpy(image.scanLine(y), row, static_cast<size_t>(w) * 3);
  }
  return image;
}

bool CCAMOpenCascadeView::Dump(const std::string& path) {
  if (view_.IsNull()) return false;
  view_->Redraw();
  return view_->Dump(path.c_str());
}

// The view is dumped to a temporary PPM file, which Qt reads back and writes as JPEG. The dump can
// be removed before saving because the image is already in memory. Errors from the removal or the
// folder creation are not reported by themselves; the result depends on the dump, the reading and
// the final save.
bool CCAMOpenCascadeView::SaveImage(const std::string& storedPath) {
  const std::filesystem::path target = platform::ToHostPath(storedPath);
  // In the process's own folder: a fixed name in the shared one could be a planted link.
  const std::filesystem::path dump = platform::PrivateTempFolder() / "view.ppm";
  if (!Dump(dump.string())) return false;
  const QImage image(QString::fromStdString(dump.string()));
  std::error_code ec;
  std::filesystem::remove(dump, ec);
  std::filesystem::create_directories(target.parent_path(), ec);
  return !image.isNull() && image.save(QString::fromStdString(target.string()), "JPG");
}

void CCAMOpenCascadeView::UpdateCameraFromAngles() {
  if (!HasBar()) return;
  view3d::UpdateCameraFromAngles(view_, camera_, doc_.m_currentBar);
  view_->Redraw();
}

// The mode changes two things that must agree: where edge middles may snap in the scene, and what
// the overlay draws.
void CCAMOpenCascadeView::SetSetupMode(bool on) {
  setupMode_ = on;
  scene_->SetAnyEdgeMiddle(on);
  RefreshOverlay();
  if (!view_.IsNull()) view_->Redraw();
}

// Recomputes the whole overlay from the document, the scene and the setup flag, so it can be
// called after a change to any of them. It does not redraw; the caller does. When markers are not
// wanted, an empty point and a null face are passed to clear what an earlier call had set.
void CCAMOpenCascadeView::RefreshOverlay() {
  const bool piece = HasBar();
  const int mode = doc_.m_nFunction;
  overlay_->SetTripods(piece, setupMode_, doc_.m_head.angle1, doc_.m_head.angle2, mode >= 27 && mode <= 35);
  overlay_->SetSetupLines(piece && setupMode_);
  const bool marks = piece && scene_->Settings().useOpenGlHilight && ShowsSnapMarkers(mode);
  overlay_->SetSnapMarker(marks ? scene_->SnapPoint() : std::nullopt, scene_->SnapMode());
  overlay_->SetHighlightedFace(marks ? scene_->HoveredFace() : TopoDS_Face());
}

// The overlay is refreshed even before the first paint, since it belongs to the scene; whatever
// needs the view comes after the null test. Cases that return handle their own drawing or want
// none, and those that break reach the common redraw at the end.
void CCAMOpenCascadeView::OnDocumentUpdate(CCAMDoc&, const void* sender, int hint, intptr_t) {
  if (sender == this) return;
  RefreshOverlay();
  if (view_.IsNull()) return;
  switch (hint) {
    case 24:
      // The colours of the options, as the runtime data holds them now.
      SetBackground(ViewSettings::FromRuntimeData());
      view_->Redraw();
      return;
    case 9: OnZoomAll(); return;
    // Hints 11 and 12 act as a pair around a batch of changes: the first suspends immediate
    // updates and the second allows them again. An 11 without its 12 would leave them suspended.
    case 11: view_->SetImmediateUpdate(false); return;
    case 12: view_->SetImmediateUpdate(true); return;
    case document::kHintViewDirection:
      if (HasBar()) TurnToDirection(view_, requested_, ProfileRotated(doc_.m_currentBar), scene_->Settings().animateRotation);
      return;
    case document::kHintAxesRedrawn:
      // Half a turn about the bar's long axis.
      if (HasBar()) {
        const QBar& b = *doc_.m_currentBar;
        // The axis runs along X through the middle of the section. With W 80 and H 120 it passes
        // through y = -40, z = 60.
        TurnCamera(view_, gp_Ax1(gp_Pnt(0, -b.W() / 2, b.H() / 2), gp_Dir(1, 0, 0)), platform::kPi);
      }
      break;
    default:
      break;
  }
  view_->Redraw();
}

// ---- view commands -------------------------------------------------------------------------

void CCAMOpenCascadeView::OnZoomAll() {
  if (!HasBar() || view_.IsNull()) return;
  ZoomAll(view_, camera_);
}

void CCAMOpenCascadeView::OnZoomIn() {
  if (HasBar() && !view_.IsNull()) ZoomStep(view_, true);
}

void CCAMOpenCascadeView::OnZoomOut() {
  if (HasBar() && !view_.IsNull()) ZoomStep(view_, false);
}

// Stores the direction and then calls the update handler directly, so a command and a document
// hint turn the camera through the same code. The null sender matters: passing this would make the
// handler return at once.
void CCAMOpenCascadeView::StandardView(int command) {
  if (!HasBar() || view_.IsNull()) return;
  requested_ = StandardViewDirection(command, QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
  OnDocumentUpdate(doc_, nullptr, document::kHintViewDirection, 0);
}

void CCAMOpenCascadeView::OnViewHW() { StandardView(32824); }
void CCAMOpenCascadeView::OnViewXH() { StandardView(32825); }
void CCAMOpenCascadeView::OnView3D() { StandardView(32849); }
void CCAMOpenCascadeView::OnViewZ() { StandardView(0); }

// View commands are handled here and the rest go to the document. The result tells whether
// somebody took the command, which the context menu relies on.
bool CCAMOpenCascadeView::RunCommand(int id) {
  switch (id) {
    case 32824: OnViewHW(); return true;
    case 32825: OnViewXH(); return true;
    case 32849: OnView3D(); return true;
    case 32835: SetRotationPointMode(0); return true;
    case 32828: SetRotationPointMode(1); return true;
    case 32829: SetRotationPointMode(2); return true;
    case 32830: SetRotationPointMode(3); return true;
    case 32816: scene_->SetGuidesHidden(!scene_->GuidesHidden()); return true;
    default: return doc_.Execute(id);
  }
}

void CCAMOpenCascadeView::ShowContextMenu(const QPoint& at) {
  QMenu menu(this);
  // A std::function rather than a plain lambda, because it calls itself for each submenu.
  std::function<void(QMenu&, const std::vector<MenuItem>&)> fill = [&](QMenu& m, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
      const QString text = QString::fromStdString(GetMessageText(item.key));
      // An item without a key is a separator, one with items of its own becomes a submenu, and the
      // remaining ones carry their command id as the action's data.
      if (item.key.empty()) {
        m.addSeparator();
      } else if (!item.items.empty()) {
        fill(*m.addMenu(text), item.items);
      } else {
        QAction* a = m.addAction(text);
        a->setData(item.id);
        a->setCheckable(item.checkable);
        a->setChecked(item.id == 32816 && scene_->GuidesHidden());
        const int mode = camera_.rotationPointMode;
        // The entry of the current rotation mode gets a check mark, even when its item is not
        // marked checkable.
        if ((item.id == 32835 && mode == 0) || (item.id == 32828 && mode == 1) || (item.id == 32829 && mode == 2) ||
            (item.id == 32830 && mode == 3)) {
          a->setCheckable(true);
          a->setChecked(true);
        }
      }
    }
  };
  fill(menu, ContextMenuItems());
  if (QAction* chosen = menu.exec(at)) {
    const int id = chosen->data().toInt();
    // Ids that neither the view nor the document takes are passed on as a signal.
    if (!RunCommand(id)) emit ContextCommand(id);
  }
}

// Reads until Poll returns 0, because one wake-up can stand for several events. Events that arrive
// without a view or a piece are still read, and so do not pile up for later.
void CCAMOpenCascadeView::On3DxEvents() {
  SpaceMotion motion;
  int button = 0;
  bool pressed = false;
  for (int kind; (kind = spaceMouse_.Poll(motion, button, pressed)) != 0;) {
    if (view_.IsNull() || !HasBar()) continue;
    if (kind == 1 && doc_.m_currentBar->profile) {
      const bool tilt = (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) && doc_.m_nFunction == FUNCTION_NONE;
      ApplySpaceMotion(view_, motion, ProfileRotated(doc_.m_currentBar), tilt);
      view_->Redraw();
    } else if (kind == 2 && pressed && button == 0) {
      // Acts on the press alone; the release of the same button would otherwise zoom a second
      // time.
      OnZoomAll();
    }
  }
}

// ---- window events -------------------------------------------------------------------------

void CCAMOpenCascadeView::paintEvent(QPaintEvent*) {
  // The native window is attached here rather than in the constructor, so nothing can be drawn
  // before the first paint.
  if (view_.IsNull()) OnInitialUpdate();
  view_->Redraw();
  WriteDisplayReport();
}

// The flag is static, so the report is written once per process and not once per view. It is set
// after the log and the piece have been tested, so paints that come too early leave the report for
// a later one.
void CCAMOpenCascadeView::WriteDisplayReport() {
  static bool written = false;
  if (written || !log_ || !HasBar()) return;
  written = true;
  // Right after a redraw the view's context is the current one.
  DisplayFacts facts = CurrentGlFacts();
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect r = screen->geometry();
    // QRect's right and bottom are the last pixels inside, so one is added to get the outer edge:
    // a screen 1920 wide at 0 has right 1919 and is reported as 1920.
    facts.monitors.push_back({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
  }
  const QRect w = window()->geometry();
  facts.window = {w.left(), w.top(), w.right() + 1, w.bottom() + 1};
  for (const ReportLine& line : DisplayReport(facts))
    line.hasValue ? log_->WriteValue(line.text, line.value) : log_->WriteLine(line.text);
}

void CCAMOpenCascadeView::resizeEvent(QResizeEvent*) {
  if (!view_.IsNull()) view_->MustBeResized();
}

void CCAMOpenCascadeView::mousePressEvent(QMouseEvent* e) {
  if (view_.IsNull() || !HasBar()) return;
  const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
  // Panning, rotating and the menu test each keep their own start point, and a press sets all of
  // them so that the first move is measured from here.
  lastPanX_ = lastRotX_ = pressX_ = x;
  lastPanY_ = lastRotY_ = pressY_ = y;
  if (e->button() == Qt::LeftButton) {
    const auto mods = e->modifiers();
    modes_->Click(view_, x, y, mods & Qt::ShiftModifier, mods & Qt::ControlModifier);
    // The click may have picked a clamp. Giving the drag its first hit now stores the reference
    // point, so the clamp does not jump on the first move.
    if (scene_->DraggedClamp())
      if (const auto hit = RayHitOfPlaneY0(view_, x, y)) scene_->DragClampTo(*hit);
    view_->Redraw();
  } else if (e->button() == Qt::RightButton && modes_->RightButton(doc_.m_nFunction)) {
    // The mode has used this press, so the release will hand -1 to OpensContextMenu instead of a
    // real position.
    pressX_ = pressY_ = -1;
    view_->Redraw();
  }
}

void CCAMOpenCascadeView::mouseMoveEvent(QMouseEvent* e) {
  if (view_.IsNull() || !HasBar()) return;
  const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
  const auto buttons = e->buttons();
  // With no button down the move is a hover. The scene must look for the snap point before the
  // overlay is refreshed, because the overlay shows what the scene has just found.
  if (buttons == Qt::NoButton) {
    scene_->Hover(view_, x, y);
    RefreshOverlay();
    view_->Redraw();
    return;
  }
  // Ctrl has to stay down during the drag; once it is let go, the same left button pans the view.
  if ((buttons & Qt::LeftButton) && scene_->DraggedClamp() && (e->modifiers() & Qt::ControlModifier)) {
    if (const auto hit = RayHitOfPlaneY0(view_, x, y)) scene_->DragClampTo(*hit);
  } else if (buttons & Qt::LeftButton) {
    PanView(view_, lastPanX_, lastPanY_, x, y);
    lastPanX_ = x, lastPanY_ = y;
  } else if (buttons & Qt::MiddleButton) {
    // Moving up 36 pixels gives a step of 10. The last point advances during a simulation too, so
    // no stored distance is applied afterwards.
    if (doc_.m_nFunction != FUNCTION_SIMULATE) doc_.RotatePiece(1, 0, (lastPanY_ - y) / 3.6);  // a step from where the piece stands
    lastPanX_ = x, lastPanY_ = y;
  } else if (buttons & Qt::RightButton) {
    const QBar& bar = *doc_.m_currentBar;
    const QCut* sel = doc_.m_pSelectedObject && doc_.m_pSelectedObject->GetType() == OT_QCUT
                          ? static_cast<const QCut*>(doc_.m_pSelectedObject) : nullptr;
    // Declared outside the block because selected may point to it until RotationCentre has run.
    // With no machining selected the pointer stays null.
    double base[3];
    const double* selected = nullptr;
    if (sel) {
      sel->GetBaseViewPoint(base);
      selected = base;
    }
    // Worked out again on each move, so a changed selection or rotation mode takes effect during
    // the turn.
    camera_.centre = RotationCentre(camera_, bar, selected);
    const bool tilt = (e->modifiers() & Qt::ShiftModifier) && doc_.m_nFunction == FUNCTION_NONE;
    // A piece without a profile is treated as rotated here, unlike in ProfileRotated, which
    // returns false for it.
    RotateView(view_, camera_.centre, lastRotX_, lastRotY_, x, y, tilt, !bar.profile || ProfileRotated(&bar));
    lastRotX_ = x, lastRotY_ = y;
  }
  view_->Redraw();
}

void CCAMOpenCascadeView::mouseReleaseEvent(QMouseEvent* e) {
  if (view_.IsNull() || !HasBar()) return;
  if (e->button() == Qt::RightButton) {
    const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
    // The press and release points are compared together with the running function, so that a turn
    // with the right button can be told from a plain click. The press point is then reset to -1
    // for the next time.
    if (OpensContextMenu(pressX_, pressY_, x, y, doc_.m_nFunction)) ShowContextMenu(e->globalPosition().toPoint());
    pressX_ = pressY_ = -1;
    return;
  }
  if (e->button() == Qt::LeftButton && scene_->DraggedClamp()) {
    scene_->EndClampDrag();
    view_->Redraw();
  }
}

void CCAMOpenCascadeView::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) modes_->DoubleClick(e->modifiers() & Qt::ShiftModifier);
}

void CCAMOpenCascadeView::wheelEvent(QWheelEvent* e) {
  if (view_.IsNull() || !HasBar()) return;
  const ViewSettings& s = scene_->Settings();
  WheelZoom(view_, e->angleDelta().y(), static_cast<int>(e->position().x()), static_cast<int>(e->position().y()),
            WheelSpeed(s.zoomWheelSpeed), s.zoomReverseWheel, s.zoomOnMousePointer);
  view_->Redraw();
}

// Cancelling the dialog or typing a wrong code does nothing. On a match the letter goes out as a
// signal, and the receiver carries out the function.
void CCAMOpenCascadeView::AskAdministratorCode(char which) {
  // Without a stored hash the hidden functions do not exist.
  if (!admin_.Enabled()) return;
  bool ok = false;
  const QString typed = QInputDialog::getText(this, "Tornix", "IDS_PASSWORD", QLineEdit::Password, {}, &ok);
  if (ok && admin_.Check(typed.toStdString())) emit AdministratorFunction(which);
}

void CCAMOpenCascadeView::keyReleaseEvent(QKeyEvent* e) {
  if (e->isAutoRepeat() || !HasBar()) return;
  // Under scroll lock the F4 press did not change the style, so the release must not replace the
  // transparent look with flags 0.
  if (e->key() == Qt::Key_F4 && !scrollLock_) {
    scene_->RestyleMachinings(0);
    view_->Redraw();
  }
}

// Switches the position link on or off after a question; answering no leaves things as they are.
// The link's state is the document's running function, so starting it replaces the function that
// was active, and stopping goes to FUNCTION_NONE and not back to that one. Without a link plugin
// nothing happens.
void CCAMOpenCascadeView::ToggleMachineLink() {
  if (linkPlugin_ == 0) return;
  constexpr int kFunctionMachineLink = 18;
  auto ask = [](const char* text) {
    return platform::Ui().MessageBox(text, "Tornix", platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES;
  };
  if (doc_.m_nFunction == kFunctionMachineLink) {
    if (!ask(GetMessageText("IDS_STOP_POSITION_LINK").c_str())) return;
    emit MachineLinkStatus(QString());
    doc_.m_nFunction = FUNCTION_NONE;
    if (linkTimer_) linkTimer_->stop();
    if (!view_.IsNull()) view_->Redraw();
    scene_->AbilitaSelezioneOCC();
    return;
  }
  if (!ask(GetMessageText("IDS_START_POSITION_LINK").c_str())) return;
  emit MachineLinkStatus(linkPlugin_ == 1 ? "HORALUX CONNECTED: NO DATA" : "SIM UDP CONNECTED: NO DATA");
  doc_.m_nFunction = kFunctionMachineLink;
  // The timer is created once and reused by later starts. At 33 ms it ticks about 30 times a
  // second.
  if (!linkTimer_) {
    linkTimer_ = new QTimer(this);
    connect(linkTimer_, &QTimer::timeout, this, &CCAMOpenCascadeView::MachineLinkTick);
  }
  linkTimer_->start(33);
  if (!view_.IsNull()) view_->Redraw();
}

// The order of the tests is the rule here: debug sequence, administrator keys, Ctrl commands,
// piece keys, then keys that need no piece. The first match returns, so a new key must be placed
// with the earlier groups in mind.
void CCAMOpenCascadeView::keyPressEvent(QKeyEvent* e) {
  if (e->isAutoRepeat()) return;
  int key = e->key();
  // Escape and End share one meaning from here on, so later tests name just End.
  if (key == Qt::Key_Escape) key = Qt::Key_End;
  const auto mods = e->modifiers();
  const bool ctrl = mods & Qt::ControlModifier, shift = mods & Qt::ShiftModifier, alt = mods & Qt::AltModifier;
  std::string message;
  const bool wasArmed = debugKeys_.Armed();
  // The debug sequence sees each key first. A level of 0 or more completes it and ends the
  // handling.
  const int level = debugKeys_.Press(key, ctrl, &message);
  if (level >= 0) {
    emit DebugLevelChosen(level, QString::fromStdString(message));
    return;
  }
  // The press that has just armed the sequence is used up. When it was already armed, a key that
  // chooses no level goes on to its normal meaning.
  if (debugKeys_.Armed() && !wasArmed) return;
  if (ctrl && alt && shift) {
    switch (key) {
      case Qt::Key_A: AskAdministratorCode('A'); return;
      case Qt::Key_M: AskAdministratorCode('M'); return;
      case Qt::Key_T: AskAdministratorCode('T'); return;
      case Qt::Key_S: if (HasBar()) AskAdministratorCode('S'); return;
      default: break;
    }
  }
  if (HasBar() && ctrl) {
    switch (key) {
      // Through the command table: its rules (a locked piece, a running function) hold here too.
      case Qt::Key_Z: doc_.Execute(document::ID_EDIT_UNDO); return;
      case Qt::Key_Y: doc_.Execute(document::ID_EDIT_REDO); return;
      case Qt::Key_Up:
      case Qt::Key_Down:
        // The simulation's step word: the main frame's timer reads it.
        if (cpdata) cpdata->SimStep = key == Qt::Key_Up ? 1 : 0;
        doc_.UpdateAllViewsEx(nullptr, 10);
        return;
      default: break;
    }
  }
  if (HasBar() && ctrl && shift && key == Qt::Key_Space) {
    SaveImage("C:\\Tornix\\image.jpg");
    return;
  }
  if (HasBar() && key == Qt::Key_Delete && doc_.m_nFunction != FUNCIONT_SKETCH_PICK) {
    doc_.Execute(document::ID_EDIT_CLEAR);
    return;
  }
  if (HasBar()) {
    switch (key) {
      case Qt::Key_F3:
        f3Switch_ = !f3Switch_;
        doc_.RedrawCurrentObject(0, false, 8);
        return;
      case Qt::Key_F4:
        // While F4 is down the machinings show in their plain colours.
        if (!scrollLock_) scene_->RestyleMachinings(kDrawPlainWhileHeld);
        view_->Redraw();
        return;
      case Qt::Key_Tab:
        tabSwitch_ = !tabSwitch_;
        // Lowering and raising rebuilds what can be picked while the depth stays the same, for
        // instance 2 to 1 and back to 2. At level 0 there is nothing to rebuild, and a raise alone
        // would open a selection nobody asked for.
        if (scene_->SelectionLevel() > 0) {
          scene_->DisabilitaSelezioneOCC();
          scene_->AbilitaSelezioneOCC();
        }
        return;
      case Qt::Key_ScrollLock:
        scrollLock_ = !scrollLock_;
        // The style stays until the key is pressed again; the F4 handlers test the same flag so as
        // not to disturb it.
        scene_->RestyleMachinings(scrollLock_ ? kDrawTransparent : 0);
        view_->Redraw();
        return;
      case Qt::Key_F9:
        // Only a piece made from an imported 3D model has a second form to switch to; the
        // pieces of this program are all built from their profile.
        return;
      default:
        break;
    }
  }
  // Leaves the DXF test and reloads the profile. The function is reset first, so the reload
  // already runs outside the test mode.
  if (HasBar() && key == Qt::Key_End && doc_.m_nFunction == FUNCTION_TEST_DXF) {
    doc_.m_nFunction = FUNCTION_NONE;
    doc_.ReloadCurrentProfile();
    return;
  }
  // Needs exactly Ctrl+T, because Ctrl+Alt+Shift+T asks for the administrator code. It works
  // without a piece too.
  if (ctrl && !alt && !shift && key == Qt::Key_T) {
    ToggleMachineLink();
    return;
  }
  switch (key) {
    case Qt::Key_F5: OnViewHW(); return;
    case Qt::Key_F6: OnViewXH(); return;
    case Qt::Key_F7: OnViewZ(); return;
    case Qt::Key_F8: OnView3D(); return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
      if (doc_.BarCount() < 2) return;
      const int index = doc_.GetCurrentBarIndex() + (key == Qt::Key_PageUp ? -1 : 1);
      // There is no wrap-around: with three pieces, Page Down on index 2 gives 3 and is ignored.
      if (index < 0 || index >= doc_.BarCount()) return;
      doc_.SetCurrentBar(index);
      doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
      doc_.UpdateAllViewsEx(nullptr, document::kHintPiecesLoaded);
      return;
    }
    default:
      break;
  }
  // Keys not used here go to the base class, which lets Qt offer them to the parent widget.
  QWidget::keyPressEvent(e);
}

}  // namespace view3d
