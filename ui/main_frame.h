#pragma once
// The single top-level window of the program: the central 3D view area, the three fixed docking
// panes (document tree, machining grid, second 3D view), the menus of the application's own
// commands and the status bar, which names the open piece.
#include <QMainWindow>
#include <functional>
#include <string>
#include <vector>

class QDockWidget;
class QLabel;
class QMenu;

namespace view3d {
class CCAMOpenCascadeView;
}

namespace ui {

class ShellDocument;
class AutoSaveTimer;
class CInputPane;
class FrameCommands;

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  // Pane ids of the fixed panes.
  enum : int { kTreePaneId = 105, kGridPaneId = 106, kViewPaneId = 107 };
  // The application's commands that the menus reach.
  struct Commands {
    std::function<void()> fileNew, fileOpen, about;
    std::function<void(const std::string&)> openDropped;  // one dropped piece file
    std::function<void(const std::string&)> openRecent;   // an entry of the recent files
    // Writes a key of the user's registry to a registry-editor file; 0 on failure.
    std::function<int(const std::string&, const std::string&, const std::string&)> exportRegistryKey;
    // The body of a further view pane of the shown document (command 32833); null when none
    // can be made. Without it the command is disabled.
    std::function<QWidget*(QWidget* parent)> makeViewPane;
  };

  explicit CMainFrame(Commands commands, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // Builds the panes and docks them; false when a pane could not be made.
  bool CreateDockingWindows();
  void DockPanes();
  // Unlocks and re-docks the panes (redock), and makes them floatable and closable or not.
  void ResetPanes(bool redock, bool dockable);
  // Floats the parameter and rule list panes, where they exist, at their default places.
  void RecalcPaneLayout();
  // Shows the document: the title, the status bar and every pane follow it.
  void SetDocument(ShellDocument* document);
  ShellDocument* Document() const { return document_; }
  void UpdatePanes(QObject* sender, int hint, void* object);
  // The title (the file's name, marked while changes wait to be saved), the status bar and the
  // centre follow the document.
  void ShowDocumentState();
  // The 3D view in the centre: the bar's view commands and the view's administrator functions.
  void AttachView(view3d::CCAMOpenCascadeView* view);
  FrameCommands* FrameCommandHandlers() const { return frameCommands_; }

  QDockWidget* TreePane() const { return tree_; }
  QDockWidget* GridPane() const { return grid_; }
  QDockWidget* ViewPane() const { return view_; }
  QLabel* StatusPiece() const { return statusPiece_; }
  // The live machine-position text of the status bar (empty while the link is off).
  QLabel* StatusLink() const { return statusLink_; }
  void SetLinkStatusText(const QString& text);
  // The input pane: each text passed becomes a line prefixed with the document's function mode,
  // and the pane takes the keyboard focus.
  void SetInputText(const std::string& text);
  QDockWidget* InputPane() const { return input_; }
  // Command 32833: a further floating view pane, "IDS_VIEW_PANE n".
  void OnAddViewPane();
  void SetViewPaneFactory(std::function<QWidget*(QWidget* parent)> make) { commands_.makeViewPane = std::move(make); }
  const std::vector<QDockWidget*>& ExtraViewPanes() const { return extraViews_; }
  bool PaneLocked(const QDockWidget* pane) const;
  // The entries of the File menu's recent files, newest first.
  void SetRecentFiles(const std::vector<std::string>& files);
  QMenu* RecentMenu() const { return recent_; }
  // The visual style id 210..218 (216 at each start).
  int ApplicationLook() const { return look_; }
  void OnApplicationLook(int id);
  // The auto-save of the shown document, ticking on this (the UI) thread; made and started when
  // the settings turn auto-save on, null otherwise.
  AutoSaveTimer* AutoSaver() const { return autoSave_; }

 signals:
  // Once, when the window is first shown.
  void firstShown();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QDockWidget* MakePane(const char* captionKey, int id, Qt::DockWidgetAreas areas);
  void BuildMenus();

  Commands commands_;
  ShellDocument* document_ = nullptr;
  QDockWidget* tree_ = nullptr;
  QDockWidget* grid_ = nullptr;
  QDockWidget* view_ = nullptr;
  QLabel* centre_ = nullptr;
  QLabel* statusPiece_ = nullptr;
  QLabel* statusLink_ = nullptr;
  QDockWidget* input_ = nullptr;
  std::vector<QDockWidget*> extraViews_;
  QMenu* recent_ = nullptr;
  bool firstShow_ = true;
  int look_ = 216;
  AutoSaveTimer* autoSave_ = nullptr;
  FrameCommands* frameCommands_ = nullptr;
};

}  // namespace ui
