/*
 * Shows one piece by recording its scene afresh and replaying the batches through fixed-function
 * OpenGL, lit and coloured for the screen or as bare named geometry for selection. Setting a piece
 * or resizing refits the stored projection, which painting, picking and the selection hits then
 * share, so they agree on what lies where. Recorded vertices are already in world coordinates, so
 * a replay needs just the view's matrices loaded beforehand. Piece and document are plain pointers
 * that must stay valid while shown.
 */
#include "ui/preview_widget.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QGuiApplication>

#include "platform/dynlib.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "model/qbar.h"

namespace preview {

namespace {

GLenum Mode(Prim p) {
  switch (p) {
    case Prim::Points: return GL_POINTS;
    case Prim::Lines: return GL_LINES;
    case Prim::LineStrip: return GL_LINE_STRIP;
    case Prim::LineLoop: return GL_LINE_LOOP;
    case Prim::Triangles: return GL_TRIANGLES;
    case Prim::TriangleStrip: return GL_TRIANGLE_STRIP;
    case Prim::Quads: return GL_QUADS;
    case Prim::Polygon: return GL_POLYGON;
  }
  return GL_LINES;
}

void Toggle(GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); }

}  // namespace

void ReplayScene(const Recorder& scene) {
  const GLfloat specular[4] = {0.7f, 0.7f, 0.7f, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 35);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Pushes filled faces slightly back in depth so that lines drawn at the same place are not
  // hidden by them.
  glPolygonOffset(0.2f, 0.1f);
  glLineStipple(2, 0x3333);
  for (const Batch& b : scene.Batches()) {
    const State& s = b.state;
    Toggle(GL_LIGHTING, s.lighting);
    Toggle(GL_BLEND, s.blend);
    glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    Toggle(GL_POLYGON_OFFSET_FILL, s.polygonOffset);
    glPolygonMode(GL_FRONT_AND_BACK, s.wireframe ? GL_LINE : GL_FILL);
    Toggle(GL_LINE_STIPPLE, s.stipple);
    glLineWidth(s.lineWidth);
    glPointSize(s.pointSize);
    glBegin(Mode(b.prim));
    for (const Vertex& v : b.vertices) {
      glColor4f(v.r, v.g, v.b, v.a);
      glNormal3d(v.nx, v.ny, v.nz);
      glVertex3d(v.x, v.y, v.z);
    }
    glEnd();
  }
  // glClear obeys the depth mask: left off by a last batch without depth writing, it would keep
  // the next paint from clearing the depth buffer.
  glDepthMask(GL_TRUE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glDisable(GL_BLEND);
  glDisable(GL_LINE_STIPPLE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glLineWidth(1);
}

void ReplaySelection(const Recorder& scene) {
  const Batch* previous = nullptr;
  for (const Batch& b : scene.Batches()) {
    if (!b.named) continue;
    // Loading a name closes the hit record so far, so it is done only where name or owner changes:
    // batches (5, 0), (5, 0), (5, 1) give at most two records. The name stack must not be empty
    // here.
    if (!previous || previous->name != b.name || previous->owner != b.owner) glLoadName(b.name);
    previous = &b;
    glPolygonMode(GL_FRONT_AND_BACK, b.state.wireframe ? GL_LINE : GL_FILL);
    glBegin(Mode(b.prim));
    for (const Vertex& v : b.vertices) glVertex3d(v.x, v.y, v.z);
    glEnd();
  }
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

CPiecePreview::CPiecePreview(QWidget* parent) : QOpenGLWidget(parent) {}

void CPiecePreview::SetPiece(CCAMDoc* doc, QBar* bar, double angle1, double angle2, bool wholeBar) {
  doc_ = doc;
  wholeBar_ = wholeBar;
  bar_ = bar;
  angle1_ = angle1, angle2_ = angle2;
  Fit();
  update();
}

void CPiecePreview::Fit() {
  // A height of 0 counts as 1 to avoid dividing by zero; 400 by 200 gives an aspect of 2. Without
  // a bar the old projection stays.
  if (bar_) projection_ = FitStartEnd(*bar_, angle1_, angle2_, width() / double(std::max(1, height())), wholeBar_);
}

PreviewFrame CPiecePreview::Frame() const {
  PreviewFrame f;
  f.doc = doc_;
  f.bar = bar_;
  f.projection = projection_;
  f.options = options_;
  f.viewport = {0, 0, width(), height()};
  f.context.pDoc = doc_;
  f.context.nSnapMode = doc_ ? doc_->m_nSnapMode : 0;
  f.context.functionMode = doc_ ? doc_->m_nFunction : 0;
  f.context.pieceCount = doc_ ? doc_->BarCount() : 0;
  f.context.dViewAngle1 = angle1_;
  f.context.dViewAngle2 = angle2_;
  f.context.ctrl = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
  f.invertedDepth = cpdata && cpdata->InvertedZbuffer;
  return f;
}

int CPiecePreview::Pick(std::vector<CyberSpace*>& array, const PickRequest& request, int& created) const {
  return PickProfilePoint(Frame(), array, request, created);
}

std::vector<view3d::PickHit> CPiecePreview::SelectionBufferHits(int x, int y, int box) {
  std::vector<view3d::PickHit> hits;
  if (!bar_) return hits;
  makeCurrent();
  SceneOptions options = options_;
  options.selecting = true;
  const Recorder scene = RecordPieceScene(Frame().context, *bar_, projection_, options);
  std::vector<GLuint> buffer(1 << 16);
  glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
  glRenderMode(GL_SELECT);
  glInitNames();
  // Gives glLoadName an entry to replace; it must follow glInitNames, which empties the stack, and
  // takes effect only in selection mode.
  glPushName(0);
  GLint viewport[4] = {0, 0, width(), height()};
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The pick region goes in before the projection. OpenGL counts y from the bottom and the half
  // aims at the pixel's centre: in a window 200 high, y = 10 becomes 189.5.
  gluPickMatrix(x + 0.5, height() - (y + 0.5), box, box, viewport);
  glMultMatrixd(projection_.Ortho().data());
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(projection_.ModelView().data());
  ReplaySelection(scene);
  // Leaving selection mode returns the number of records, or -1 when the buffer overflowed; the
  // loop then does not run and the result is empty.
  const GLint count = glRenderMode(GL_RENDER);
  for (GLint i = 0, at = 0; i < count; ++i) {
    // A record is a name count, two depths and then the names, so with one name it takes 4 entries
    // and the next starts at 4.
    const GLuint names = buffer[at];
    view3d::PickHit h;
    h.minDepth = buffer[at + 1];
    h.maxDepth = buffer[at + 2];
    h.name = names > 0 ? buffer[at + 3] : 0;
    hits.push_back(h);
    at += 3 + static_cast<GLint>(names);
  }
  doneCurrent();
  return hits;
}

void CPiecePreview::initializeGL() {
  platform::KeepGlDriverLoadedUnderSanitizer();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_NORMALIZE);
  glShadeModel(GL_SMOOTH);
}

void CPiecePreview::resizeGL(int, int) { Fit(); }

void CPiecePreview::paintGL() {
  const ProfileColours& colours = options_.colours;
  glClearColor(static_cast<float>(colours.background1[0]), static_cast<float>(colours.background1[1]),
               static_cast<float>(colours.background1[2]), 1);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!bar_) return;
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(projection_.Ortho().data());
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // A light from the viewer, fixed to the eye.
  const GLfloat position[4] = {0, 0, 1, 0}, white[4] = {1, 1, 1, 1}, ambient[4] = {0.3f, 0.3f, 0.3f, 1};
  // OpenGL transforms the position by the current modelview, so this must come while that is the
  // identity; after the view's turn the light would rotate with the piece.
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  glEnable(GL_LIGHT0);
  glLoadMatrixd(projection_.ModelView().data());
  const Recorder scene = RecordPieceScene(Frame().context, *bar_, projection_, options_);
  ReplayScene(scene);
}

}  // namespace preview
