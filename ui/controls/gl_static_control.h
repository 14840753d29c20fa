#pragma once
// CGLStaticControl: a small OpenGL viewport of a dialog with an orthographic camera that the user
// turns with the right mouse button, pans with the left one and zooms with the wheel. The owner
// draws its scene in a callback, with the context current and the camera set.
#include <QOpenGLWidget>
#include <array>
#include <cstdint>
#include <functional>

namespace ui {

// The camera and the mouse rules of the control, without OpenGL.
struct GLStaticView {
  enum : uint8_t { kRotate = 1, kPan = 2, kZoom = 4 };
  uint8_t flags = 0;
  int downX = 0, downY = 0, lastX = 0, lastY = 0;
  double elevation = 0, azimuth = 0;  // degrees
  double cx = 0, cy = 0;              // view centre
  double scale = 1;                   // drawing units per pixel
  int width = 0, height = 0;          // client size in pixels

  // Orthographic box: left, right, bottom, top, near, far.
  std::array<double, 6> Box() const;
  // Folds the elevation into -180..180 (kept) and gives the eye (distance 1000, looking at the
  // origin) and the up vector, which turns over past the vertical.
  struct Camera {
    std::array<double, 3> eye, up;
  };
  Camera FoldedCamera();

  void Press(int x, int y);
  void Release(int x, int y);
  // A move with the buttons held; true when the projection changed (a pan).
  bool Move(int x, int y, bool right, bool left);
  // A wheel step (120 a notch); true when the scale changed.
  bool Wheel(int delta);
};

class CGLStaticControl : public QOpenGLWidget {
  Q_OBJECT
 public:
  using DrawCallback = std::function<void()>;
  explicit CGLStaticControl(QWidget* parent = nullptr);

  // Takes the owner's scene drawing, the size, scale and view angles and allows every
  // interaction; the lights and the projection are set when the context exists.
  void InitOpenGL(DrawCallback draw, int width, int height, double scale, double elevation, double azimuth);
  // The projection follows the centre, the scale and the size.
  void UpdateProjection();
  GLStaticView& View() { return view_; }

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void SetupLights();
  void ApplyProjection();
  GLStaticView view_;
  DrawCallback draw_;
};

}  // namespace ui
