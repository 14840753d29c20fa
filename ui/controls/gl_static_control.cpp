/*
 * Draws a caller's scene in a small OpenGL widget with an orthographic camera steered by the
 * mouse. Mouse handlers only change numbers in view_ and ask for a repaint; paintGL then rebuilds
 * the viewport, projection and camera from them, so no camera state survives in OpenGL between
 * frames. Each frame paints the background gradient first, then runs the draw callback under the
 * camera transform. Lights are set once, when the context is created, and paintGL relies on them
 * still being there.
 */
#include "ui/controls/gl_static_control.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QWheelEvent>
#include <cmath>
#include <numbers>

#include "core/runtime_data.h"
#include "platform/dynlib.h"

namespace ui {

// The half sizes are pixels times scale: 200 pixels at scale 0.5 give 50, so a centre cx of 10
// spans -40 to 60. The near and far values are fixed, so geometry behind the eye is drawn too.
std::array<double, 6> GLStaticView::Box() const {
  const double hw = width * scale / 2, hh = height * scale / 2;
  return {cx - hw, cx + hw, cy - hh, cy + hh, -10000, 10000};
}

// Folds by one full turn per call: 190 becomes -170 and is stored back. At -170 the up vector is
// -1, because the camera has passed the vertical and would otherwise flip the picture.
GLStaticView::Camera GLStaticView::FoldedCamera() {
  if (elevation > 180) elevation -= 360;
  if (elevation < -180) elevation += 360;
  const double rad = std::numbers::pi / 180;
  const double e = elevation * rad, a = -azimuth * rad;
  Camera c;
  c.eye = {1000 * std::sin(a) * std::cos(e), 1000 * std::sin(e), 1000 * std::cos(a) * std::cos(e)};
  c.up = {0, elevation >= -90 && elevation <= 90 ? 1.0 : -1.0, 0};
  return c;
}

void GLStaticView::Press(int x, int y) {
  downX = lastX = x;
  downY = lastY = y;
}

void GLStaticView::Release(int x, int y) {
  if (x != downX || y != downY) downX = downY = lastX = lastY = 0;
}

// 36 pixels turn the view by 10 degrees. With both buttons held, turning wins if kRotate is set.
bool GLStaticView::Move(int x, int y, bool right, bool left) {
  const int dx = x - lastX, dy = y - lastY;
  bool projection = false;
  if (right && (flags & kRotate)) {
    elevation += dy / 3.6;
    azimuth += dx / 3.6;
    if (azimuth > 360) azimuth -= 360;
    if (azimuth < 0) azimuth += 360;
  } else if (left && (flags & kPan)) {
    // Moving the centre against the mouse makes the scene follow it. The signs differ because
    // window y grows downwards and box y upwards.
    cx -= dx * scale;
    cy += dy * scale;
    projection = true;
  }
  lastX = x;
  lastY = y;
  return projection;
}

// A notch of 120 multiplies the scale by 120/110, about 1.09, and -120 divides it by the same
// factor, so opposite notches cancel out.
bool GLStaticView::Wheel(int delta) {
  if (!(flags & kZoom) || delta == 0) return false;
  if (delta > 0) scale = scale * delta / 110.0;
  else scale = scale / (-delta / 110.0);
  return true;
}

CGLStaticControl::CGLStaticControl(QWidget* parent) : QOpenGLWidget(parent) {
  // The fixed-function pipeline of the drawing callbacks needs a compatibility profile.
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(std::max(16, format.depthBufferSize()));
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  // The format must be set before the widget creates its context, hence here in the constructor.
  setFormat(format);
  setFocusPolicy(Qt::StrongFocus);
}

void CGLStaticControl::InitOpenGL(DrawCallback draw, int width, int height, double scale, double elevation,
                                  double azimuth) {
  draw_ = std::move(draw);
  view_.width = width;
  view_.height = height;
  view_.scale = scale;
  view_.elevation = elevation;
  view_.azimuth = azimuth;
  view_.flags = GLStaticView::kRotate | GLStaticView::kPan | GLStaticView::kZoom;
  if (width > 0 && height > 0) setMinimumSize(width, height);
  UpdateProjection();
}

// Only schedules a repaint, since paintGL recomputes the projection from view_ anyway.
void CGLStaticControl::UpdateProjection() { update(); }

// The positions are given while the modelview matrix is the identity, so the lights stay fixed to
// the viewer and do not turn with the scene. Needs a current context.
void CGLStaticControl::SetupLights() {
  glShadeModel(GL_SMOOTH);
  glClearColor(0, 0, 0, 0.5f);
  glClearDepth(1);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_NORMALIZE);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const GLfloat ambient1[4] = {0.4f, 0.4f, 0.4f, 1}, diffuse1[4] = {0.8f, 0.8f, 0.82f, 1};
  const GLfloat position1[4] = {-8000, 4000, 6000, 1};
  const GLfloat diffuse2[4] = {0.82f, 0.8f, 0.8f, 1}, position2[4] = {8000, -4000, -6000, 1};
  glLightfv(GL_LIGHT1, GL_AMBIENT, ambient1);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse1);
  glLightfv(GL_LIGHT1, GL_POSITION, position1);
  glLightfv(GL_LIGHT2, GL_DIFFUSE, diffuse2);
  glLightfv(GL_LIGHT2, GL_POSITION, position2);
  glEnable(GL_LIGHT1);
  glEnable(GL_LIGHT2);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  glEnable(GL_LIGHTING);
}

void CGLStaticControl::ApplyProjection() {
  const qreal ratio = devicePixelRatio();
  // The viewport counts device pixels while view_ counts logical ones: at ratio 1.5, a width of
  // 200 fills 300.
  glViewport(0, 0, static_cast<GLint>(width() * ratio), static_cast<GLint>(height() * ratio));
  const auto b = view_.Box();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(b[0], b[1], b[2], b[3], b[4], b[5]);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void CGLStaticControl::initializeGL() {
  if (!context() || !context()->isValid()) return;
  platform::KeepGlDriverLoadedUnderSanitizer();
  SetupLights();
}

void CGLStaticControl::resizeGL(int w, int h) {
  view_.width = w;
  view_.height = h;
}

void CGLStaticControl::paintGL() {
  // A platform without OpenGL leaves the control empty.
  if (!context() || !context()->isValid()) return;
  ApplyProjection();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The vertical gradient of the view's two background colours, behind everything.
  static const double kDefault1[3] = {40 / 255.0, 70 / 255.0, 150 / 255.0}, kDefault2[3] = {0.75, 0.75, 0.75};
  const double* top = cpdata ? cpdata->ViewBackgroundColor1 : kDefault1;
  const double* bottom = cpdata ? cpdata->ViewBackgroundColor2 : kDefault2;
  const auto b = view_.Box();
  // The quad is drawn before the camera is applied, with the modelview still the identity, and
  // -9999 lies just inside the far plane. Lighting is off so that the plain vertex colours show.
  glDisable(GL_LIGHTING);
  glBegin(GL_QUADS);
  glColor3dv(bottom);
  glVertex3d(b[0], b[2], -9999);
  glVertex3d(b[1], b[2], -9999);
  glColor3dv(top);
  glVertex3d(b[1], b[3], -9999);
  glVertex3d(b[0], b[3], -9999);
  glEnd();
  glEnable(GL_LIGHTING);
  const GLStaticView::Camera c = view_.FoldedCamera();
  glPushMatrix();
  gluLookAt(c.eye[0], c.eye[1], c.eye[2], 0, 0, 0, c.up[0], c.up[1], c.up[2]);
  if (draw_) draw_();
  glPopMatrix();
}

void CGLStaticControl::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  const QPoint p = event->position().toPoint();
  view_.Press(p.x(), p.y());
  setFocus();
}

void CGLStaticControl::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  view_.Release(p.x(), p.y());
}

void CGLStaticControl::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  view_.Move(p.x(), p.y(), event->buttons() & Qt::RightButton, event->buttons() & Qt::LeftButton);
  // Repaints whatever Move returns, because a turn changes the picture without changing the
  // projection.
  update();
}

void CGLStaticControl::wheelEvent(QWheelEvent* event) {
  if (view_.Wheel(event->angleDelta().y())) UpdateProjection();
  event->accept();
}

}  // namespace ui
