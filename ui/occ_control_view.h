#pragma once
// A small 3D viewer of a list of shapes for the dialogs: shaded, optionally pickable, turned with
// the right mouse button, panned with the left one and zoomed with the wheel. A graphic driver
// that cannot be made is told once and leaves an empty control; the program goes on. On the
// offscreen platform, which has nothing to draw on, the control is empty.
#include <AIS_InteractiveContext.hxx>
#include <AIS_Shape.hxx>
#include <Graphic3d_GraphicDriver.hxx>
#include <TopoDS_Shape.hxx>
#include <V3d_View.hxx>
#include <V3d_Viewer.hxx>

#include <QWidget>
#include <functional>
#include <vector>

namespace ui {

class COCCControlView : public QWidget {
  Q_OBJECT
 public:
  explicit COCCControlView(QWidget* parent = nullptr);
  ~COCCControlView() override;

  // False when the graphic driver could not be made: the control shows nothing.
  bool HasViewer() const { return !context_.IsNull(); }
  // Appends a shape; with `reset` everything shown before goes and the list is shown. The number
  // of shapes in the list.
  int AddShape(bool reset, const TopoDS_Shape& shape, bool update);
  void ClearShapes();
  // Shows every shape of the list shaded (with the progress window when asked), then the extra
  // objects, and fits the view; with progress the shapes can be picked whole.
  void DisplayShapes(bool withProgress, bool update);
  // 1-based index of the shapes shown. The marker points at a shape from the left edge.
  void SetHighlightedShape(int index, bool on);
  void SetShapeSelected(int index, bool on);
  // Objects shown with the shapes, never picked.
  void AddExtraObject(const Handle(AIS_InteractiveObject)& object) { extras_.push_back(object); }
  int DisplayedCount() const { return static_cast<int>(shown_.size()); }
  int ExtraCount() const { return static_cast<int>(extras_.size()); }
  bool MarkerOn() const { return markerOn_; }
  const Handle(V3d_View)& View() const { return view_; }
  // The 1-based index of the shape under window point (x, y), 0 for none; sends ShapePicked.
  int PickAt(int x, int y);

  // Tests: how the graphic driver is made (an empty factory restores the OpenGL driver).
  using DriverFactory = std::function<Handle(Graphic3d_GraphicDriver)()>;
  static void SetDriverFactory(DriverFactory factory);

 signals:
  // A left click: the 1-based index of the shape picked, or 0.
  void ShapePicked(int index);

 protected:
  QPaintEngine* paintEngine() const override { return nullptr; }
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void MakeView();
  void ShowMarker();
  Handle(Graphic3d_GraphicDriver) driver_;
  Handle(V3d_Viewer) viewer_;
  Handle(AIS_InteractiveContext) context_;
  Handle(V3d_View) view_;
  std::vector<TopoDS_Shape> shapes_;
  std::vector<Handle(AIS_Shape)> shown_;
  std::vector<Handle(AIS_InteractiveObject)> extras_;
  std::vector<Handle(AIS_InteractiveObject)> marker_;
  TopoDS_Shape marked_;
  bool markerOn_ = false;
  bool selectable_ = false;
  bool firstPaint_ = true;
  int lastX_ = 0, lastY_ = 0;
  int16_t rotationMode_ = 0;
};

}  // namespace ui
