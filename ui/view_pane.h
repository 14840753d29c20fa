#pragma once
// CCAMViewPane: a second 3D view of the document in a docking pane. It draws the main view's
// scene (the same viewer and interactive context), so a selection made in either shows in both;
// picking, clamp dragging, panning, wheel zoom and the standard views go through the same scene
// and camera functions as the main view, with the pane's own smaller set of mouse and key rules.
#include <V3d_View.hxx>

#include <QPixmap>
#include <QWidget>
#include <vector>

#include "document/doc_observer.h"

class CCAMDoc;
class CyberSpace;

namespace view3d {
class CViewScene;
struct ViewSettings;
}

namespace ui {

// Appends the guide `guide` to the document's selection; with `shift` also every machining of
// the current piece whose X, W or H position is measured from a guide with its id (shown
// highlighted), and, recursively, the guides of the piece measured from it. Returns what was
// appended, in order; nothing is appended twice.
std::vector<CyberSpace*> AddGuideToSelection(CCAMDoc& doc, CyberSpace* guide, bool shift);

// The orientation code of Open CASCADE's list that F5 to F8 (with Shift) give the pane; -1 for
// any other key.
int ViewPaneOrientation(int qtKey, bool shift);

// A picture of the window as the user sees it: the grab of its widgets with what each shown 3D
// view (the main view and the view panes) draws put in its place.
QPixmap GrabWithViews(QWidget& window);

class CCAMViewPane : public QWidget, public document::CDocObserver {
  Q_OBJECT
 public:
  explicit CCAMViewPane(view3d::CViewScene& scene, QWidget* parent = nullptr);
  ~CCAMViewPane() override;

  // The document's update: the view is made at the first one (hint 0 shows the scene at once).
  void UpdateView(const void* sender, int hint);
  const Handle(V3d_View)& View() const { return view_; }
  // Docked or floating: the dock widget around the pane decides (tests may force it).
  bool Floating() const;
  void SetFloatingForTest(int floating) { floatingForTest_ = floating; }
  // Draws the view now and writes it to an image file; false without a view.
  bool Dump(const std::string& path);

  void OnDocumentUpdate(CCAMDoc& doc, const void* sender, int hint, intptr_t object) override;
  QPaintEngine* paintEngine() const override { return nullptr; }

 signals:
  // A command of the context menu that is not the document's: the main window carries it out.
  void ContextCommand(int id);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool HasBar() const;
  void MakeView();
  void SetBackground(const view3d::ViewSettings& settings);
  void LeftDown(int x, int y, bool shift, bool ctrl);
  void Turn(int x, int y, bool shift);
  void ShowContextMenu(const QPoint& at);

  view3d::CViewScene& scene_;
  CCAMDoc& doc_;
  Handle(V3d_View) view_;
  int pressX_ = -1, pressY_ = -1, lastX_ = 0, lastY_ = 0;
  int floatingForTest_ = -1;
};

}  // namespace ui
