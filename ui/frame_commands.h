#pragma once
// The main frame's handlers of the bar's commands that neither the document's table nor the bar
// itself carries out: the 3D view's commands, the snaps the view follows, saving under another
// name and every piece, the LDT settings, attachments, a new document in another machine
// configuration; the administrator functions of the view; the properties pane, which shows the
// sketch segment the document names; and the window title, which follows the document.
#include <QObject>
#include <functional>

class QDockWidget;
class QTimer;

namespace view3d {
class CCAMOpenCascadeView;
}

namespace ui {

class CMainFrame;
class CRibbonBar;
class CCAMPropertiesPane;

class FrameCommands : public QObject {
  Q_OBJECT
 public:
  FrameCommands(CMainFrame& frame, CRibbonBar& ribbon);
  ~FrameCommands() override;

  // The 3D view in the frame's centre: the view commands reach it, its administrator functions
  // reach the frame.
  void AttachView(view3d::CCAMOpenCascadeView* view);
  view3d::CCAMOpenCascadeView* View() const { return view_; }
  // The properties pane (hidden until the document names a segment to show).
  QDockWidget* PropertiesDock() const { return propertiesDock_; }
  CCAMPropertiesPane* Properties() const { return properties_; }
  // The document shown changed: the panes of this unit follow it.
  void DocumentChanged();
  // What the view's administrator code unlocks: 'A' the LDT version dialog, 'M' editing of the
  // machine INI, 'T' the averaged probe option, 'S' the piece written as STL and STEP.
  void RunAdministratorFunction(char which);
  // How 'A' shows the dialog (tests answer it); the default runs it modally.
  std::function<int(QWidget& dialog)> execDialog;

 private:
  void RegisterViewCommands();
  void RegisterSnapCommands();
  void RegisterFileCommands();
  void WriteSolidFiles();

  CMainFrame& frame_;
  CRibbonBar& ribbon_;
  view3d::CCAMOpenCascadeView* view_ = nullptr;
  QDockWidget* propertiesDock_ = nullptr;
  CCAMPropertiesPane* properties_ = nullptr;
  QTimer* title_ = nullptr;
};

}  // namespace ui
