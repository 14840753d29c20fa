#pragma once
// CCAMOpenCascadeView: the 3D view of the document in a native Qt widget, an Open CASCADE
// V3d_View drawn through OpenGL. It owns the viewer, the scene of the document's current piece
// and the camera, turns mouse and keys into navigation, picking and document commands, and
// carries out the view commands and the camera hints of the document.
#include <AIS_InteractiveContext.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <V3d_View.hxx>
#include <V3d_Viewer.hxx>

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>

#include "document/doc_observer.h"
#include "ui/view3d_camera.h"
#include "ui/view3d_keyboard.h"
#include "ui/view3d_overlay.h"
#include "ui/view3d_modes.h"
#include "ui/view3d_scene.h"
#include "ui/view3d_spacemouse.h"

class CAppLog;
class CCAMDoc;

namespace view3d {

// What the view shows now, drawn off the screen at its window's size (a grab of the widget gives
// nothing of an OpenGL window). Null without a view.
QImage ViewPicture(const Handle(V3d_View)& view);

class CCAMOpenCascadeView : public QWidget, public document::CDocObserver {
  Q_OBJECT
 public:
  explicit CCAMOpenCascadeView(CCAMDoc& doc, QWidget* parent = nullptr,
                               ViewSettings settings = ViewSettings::FromRuntimeData());
  ~CCAMOpenCascadeView() override;

  // Creates the V3d_View on the widget's window (once); the widget must be shown.
  void OnInitialUpdate();
  const Handle(V3d_View)& View() const { return view_; }
  CViewScene& Scene() { return *scene_; }
  CViewOverlay& Overlay() { return *overlay_; }
  // Setup mode: a machine setup of several bars; its tripod and axis lines instead of the piece's.
  void SetSetupMode(bool on);
  CViewModes& Modes() { return *modes_; }
  CameraState& Camera() { return camera_; }
  void SetAdminAccess(AdminAccess access) { admin_ = std::move(access); }
  // The loaded plug-in of the live machine position (Ctrl+T): 0 none, 1 Horalux, 2 Vistrel UDP.
  void SetMachineLinkPlugin(int kind) { linkPlugin_ = kind; }
  // The application log: the first drawing of a piece writes the display report into it, once
  // in the program's run. Null for none.
  void SetApplicationLog(CAppLog* log) { log_ = log; }
  // The switches of the keys: Tab (selection variant), Scroll Lock (machinings hidden), F3.
  bool TabSwitch() const { return tabSwitch_; }
  bool ScrollLockSwitch() const { return scrollLock_; }
  bool F3Switch() const { return f3Switch_; }

  // Draws the view now and writes it to an image file (ppm or bmp by the name); false when the
  // view does not exist or the write failed.
  bool Dump(const std::string& path);
  void UpdateCameraFromAngles();
  // Writes the view as a JPEG picture to a stored (Windows-form) path; false when it failed.
  bool SaveImage(const std::string& storedPath);

  void OnDocumentUpdate(CCAMDoc& doc, const void* sender, int hint, intptr_t object) override;

  QPaintEngine* paintEngine() const override { return nullptr; }

 public slots:
  void OnZoomAll();
  void OnZoomIn();
  void OnZoomOut();
  void OnViewHW();
  void OnViewXH();
  void OnView3D();
  void OnViewZ();
  // Rotation point: 0 selection, 1 start, 2 middle, 3 end of the piece.
  void SetRotationPointMode(int mode) { camera_.rotationPointMode = mode; }

 signals:
  // The administrator code was typed right for function 'A', 'M', 'T' or 'S'.
  void AdministratorFunction(char which);
  // A command of the context menu that the view does not carry out itself.
  void ContextCommand(int id);
  // A debug level was chosen with its message.
  void DebugLevelChosen(int level, QString message);
  // The main frame's text of the machine-position link (empty when it ends).
  void MachineLinkStatus(QString text);
  // Every 33 ms while the machine-position link runs: time to read the machine's position.
  void MachineLinkTick();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  bool HasBar() const;
  void SetBackground(const ViewSettings& settings);
  void StandardView(int command);
  // Opens the context menu at the cursor and runs the chosen command.
  void ShowContextMenu(const QPoint& at);
  // Carries out a command of the menu: the view's own, else the document's; false when neither.
  bool RunCommand(int id);
  // Reads the waiting 3D mouse events and moves the view.
  void On3DxEvents();
  void AskAdministratorCode(char which);
  // Ctrl+T: asks to start or end the machine-position link.
  void ToggleMachineLink();
  void WriteDisplayReport();
  // The tripods, the snap marker and the face under the cursor as the document and the scene
  // stand now (drawn with the next redraw).
  void RefreshOverlay();

  CCAMDoc& doc_;
  Handle(OpenGl_GraphicDriver) driver_;
  Handle(V3d_Viewer) viewer_;
  std::unique_ptr<CViewScene> scene_;
  std::unique_ptr<CViewOverlay> overlay_;
  std::unique_ptr<CViewModes> modes_;
  Handle(V3d_View) view_;
  CameraState camera_;
  AdminAccess admin_;
  DebugKeys debugKeys_;
  SpaceMouse spaceMouse_;
  gp_Dir requested_{0, 0, 1};
  int lastPanX_ = 0, lastPanY_ = 0, lastRotX_ = 0, lastRotY_ = 0;
  int pressX_ = -1, pressY_ = -1;
  bool setupMode_ = false;
  bool tabSwitch_ = false, scrollLock_ = false, f3Switch_ = false;
  int linkPlugin_ = 0;
  CAppLog* log_ = nullptr;
  QTimer* linkTimer_ = nullptr;
};

}  // namespace view3d
