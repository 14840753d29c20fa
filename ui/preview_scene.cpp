/*
 * Turns a bar, its profile, guides and machinings into batches of primitives held by a Recorder,
 * for showing, printing or picking. RecordPieceScene sets the order and passes the recorder
 * through the drawing context. The drawing functions set state, colour and name, then send
 * vertices between Begin and End; the recorder transforms these at once with its current matrix.
 * While picking, a batch also carries a name and an owner index that lead back to the object
 * drawn. State, name and matrix must therefore be set before Begin. Projection supplies the view
 * separately, so recorded vertices stay in bar coordinates.
 */
#include "ui/preview_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "libs/mdxfcore/mentities_list.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "profiles/qprofile.h"
#include "ui/controls/stroke_text.h"
#include "platform/reals.h"

namespace preview {

namespace {

constexpr double kRad = platform::kPi / 180.0;

// Matrices are stored column by column, so the offset sits in elements 12 to 14 and element [c * 4
// + r] is row r of column c.
Matrix Translation(double x, double y, double z) {
  Matrix m = Identity();
  m[12] = x, m[13] = y, m[14] = z;
  return m;
}

// Axis-angle rotation, counter-clockwise when the axis points at the viewer. The axis is
// normalised first, and a zero axis gives the identity instead of a division by zero. Check: 90
// degrees about (0, 0, 1) gives m[0] = 0 and m[1] = 1, so (1, 0, 0) goes to (0, 1, 0).
Matrix Rotation(double degrees, double x, double y, double z) {
  const double len = std::sqrt(x * x + y * y + z * z);
  if (len == 0) return Identity();
  x /= len, y /= len, z /= len;
  const double c = std::cos(degrees * kRad), s = std::sin(degrees * kRad), t = 1 - c;
  Matrix m = Identity();
  m[0] = t * x * x + c, m[4] = t * x * y - s * z, m[8] = t * x * z + s * y;
  m[1] = t * x * y + s * z, m[5] = t * y * y + c, m[9] = t * y * z - s * x;
  m[2] = t * x * z - s * y, m[6] = t * y * z + s * x, m[10] = t * z * z + c;
  return m;
}

struct P3 {
  double x = 0, y = 0, z = 0;
};
P3 operator+(P3 a, P3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
P3 operator-(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 operator*(P3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }

void V(Recorder& gl, const P3& p) { gl.Vertex3(p.x, p.y, p.z); }

// Restores the render state a drawing operation changed, as it found it.
struct StateGuard {
  // Takes a copy of the state and notes how deep the matrix stack is. A function that holds a
  // guard may push a matrix and return early without popping it.
  explicit StateGuard(Recorder& gl) : gl_(gl), saved_(gl.Current()), depth_(gl.MatrixDepth()) {}
  ~StateGuard() {
    // Unwinding the stack undoes just what was done after a push. A Translate or Rotate made
    // without PushMatrix would outlive the guard.
    gl_.Current() = saved_;
    while (gl_.MatrixDepth() > depth_) gl_.PopMatrix();
  }
  Recorder& gl_;
  State saved_;
  int depth_;
};

void SetColour(Recorder& gl, const std::array<double, 3>& c, float alpha) {
  gl.Color(static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), alpha);
}

}  // namespace

Matrix Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// Computes a * b for column vectors: the result applies b first and a second, so the order of
// arguments matters.
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix m{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + r] * b[c * 4 + k];
      m[c * 4 + r] = s;
    }
  return m;
}

// ---- recorder ------------------------------------------------------------------------------

void Recorder::Begin(Prim prim) {
  // The state is copied here, so a change to Current() made after Begin affects the next batch and
  // not this one. Outside selection the batch has no name and its owner is -1.
  current_ = Batch{};
  current_.prim = prim;
  current_.state = state_;
  current_.named = selecting_ && named_;
  current_.name = name_;
  current_.owner = selecting_ && named_ ? owner_ : -1;
  inside_ = true;
}

// Stores the vertex already transformed by the matrix in force now; later matrix changes don't
// move it. A call outside Begin and End is dropped.
void Recorder::Vertex3(double x, double y, double z) {
  if (!inside_) return;
  const Matrix& m = modelView_;
  Vertex v;
  v.x = m[0] * x + m[4] * y + m[8] * z + m[12];
  v.y = m[1] * x + m[5] * y + m[9] * z + m[13];
  v.z = m[2] * x + m[6] * y + m[10] * z + m[14];
  const auto& n = normal_;
  // Normals use the upper 3x3 part without the translation. This keeps them perpendicular because
  // the matrix is built from turns and shifts; a scale would need the inverse transpose.
  v.nx = m[0] * n[0] + m[4] * n[1] + m[8] * n[2];
  v.ny = m[1] * n[0] + m[5] * n[1] + m[9] * n[2];
  v.nz = m[2] * n[0] + m[6] * n[1] + m[10] * n[2];
  v.r = colour_[0], v.g = colour_[1], v.b = colour_[2], v.a = colour_[3];
  current_.vertices.push_back(v);
}

void Recorder::End() {
  if (!inside_) return;
  inside_ = false;
  // A batch without vertices is dropped, so callers may open one and find nothing to put in it.
  if (!current_.vertices.empty()) batches_.push_back(std::move(current_));
}

// A pop without a matching push leaves the current matrix as it is.
void Recorder::PopMatrix() {
  if (stack_.empty()) return;
  modelView_ = stack_.back();
  stack_.pop_back();
}

// The new transform is multiplied on the right, as in OpenGL: of several calls, the last one acts
// on the vertex first.
void Recorder::Translate(double x, double y, double z) { modelView_ = Multiply(modelView_, Translation(x, y, z)); }

void Recorder::Rotate(double degrees, double x, double y, double z) {
  modelView_ = Multiply(modelView_, Rotation(degrees, x, y, z));
}

// ---- colours -------------------------------------------------------------------------------

ProfileColours ProfileColours::FromRuntimeData() {
  ProfileColours c;
  // Without runtime data the defaults of the struct stay in force. The highlight colour isn't read
  // here in either case.
  if (!cpdata) return c;
  for (int i = 0; i < 3; ++i) {
    c.body[i] = cpdata->ProfileColor[i];
    c.background1[i] = cpdata->ViewBackgroundColor1[i];
    c.background2[i] = cpdata->ViewBackgroundColor2[i];
    c.printed[i] = cpdata->PrintProfileColor[i];
  }
  return c;
}

// Grey for the body's edges. Seen along the bar (first angle near 0, second near 90 or 270) it is
// the inverse of the mean of both background colours; in other views it is a fixed 0.3.
double EdgeGrey(const GLDrawContext& ctx, const ProfileColours& colours) {
  const bool endView = std::fabs(ctx.dViewAngle1) < 0.2 &&
                       (std::fabs(ctx.dViewAngle2 - 90) < 0.2 || std::fabs(ctx.dViewAngle2 - 270) < 0.2);
  if (!endView) return 0.3;
  double sum = 0;
  for (int i = 0; i < 3; ++i) sum += colours.background1[i] + colours.background2[i];
  double g = 1 - sum / 6;
  // Middle greys are pushed to the extremes, since an inverse near one half would hardly differ
  // from its background. A channel sum of 2.7 gives 0.55 and becomes 1; a sum of 3.3 gives 0.45
  // and becomes 0.
  if (g >= 0.5 && g < 0.6) g = 1;
  if (g > 0.4 && g < 0.5) g = 0;
  return g;
}

// ---- profile body --------------------------------------------------------------------------

namespace {

bool MarkerWanted(const GLDrawContext& ctx) {
  return (ctx.ctrl || ctx.nSnapMode == 8192 || ctx.functionMode == FUNCTION_DEFPRO) && ctx.pieceCount > 0;
}

// Working side 3: the section's outline, flat and black, on a copy whose arcs become chords so
// that the profile keeps its arcs.
void DrawFlatOutline(Recorder& gl, profiles::QProfile& profile) {
  // The guard gives back lighting and line width to the caller, which returns right after this
  // without drawing a body.
  StateGuard guard(gl);
  MEntitiesList copy;
  profile.outlineEntities.Duplicate(&copy);
  copy.ConvertArcsToLines(10);
  // Half of the outline's maximum is subtracted to centre the section on the origin, and the
  // section's y is flipped into z. With maxX 100 and maxY 60, the point (0, 0) lands at (-50, 0,
  // 30).
  const double maxX = profile.outlineEntities.maxX, maxY = profile.outlineEntities.maxY;
  gl.Current().lighting = false;
  gl.Current().lineWidth = 1.5f;
  gl.Color(0, 0, 0);
  gl.Begin(Prim::Lines);
  MEntity* e = copy.first;
  for (int i = 0; i < copy.count && e; ++i, e = e->next) {
    if (e->type != MENTITY_LINE) continue;
    gl.Vertex3(e->x1 - maxX / 2, 0, maxY / 2 - e->y1);
    gl.Vertex3(e->x2 - maxX / 2, 0, maxY / 2 - e->y2);
  }
  gl.End();
}

// Colour, material and transparency of the body; false when the piece is drawn as its flat
// outline instead.
bool BodyStart(GLDrawContext& ctx, profiles::QProfile& profile, int flags, const ProfileColours& colours) {
  Recorder& gl = *ctx.gl;
  if (profile.bar && profile.bar->defaultSide == 3) {
    DrawFlatOutline(gl, profile);
    return false;
  }
  // Printing wins over highlighting, so a highlighted profile still prints in the print colour.
  const auto& c = ctx.bPrinting ? colours.printed : (flags & kProfileHighlighted) ? colours.highlighted : colours.body;
  const float alpha = (flags & kProfileTransparent) ? 0.32f : 1.0f;
  gl.Material(static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), alpha);
  SetColour(gl, c, alpha);
  gl.Current().lighting = true;
  if (flags & kProfileTransparent) {
    // A transparent body must not write depth, or it would hide whatever is drawn behind it
    // afterwards.
    gl.Current().blend = true;
    gl.Current().depthWrite = false;
  }
  return true;
}

// Unit normal by the right-hand rule: (0,0,0), (1,0,0), (0,1,0) give (0,0,1). Points on one line
// have no normal and yield a zero vector rather than a division by zero.
P3 FaceNormal(const P3& p1, const P3& p2, const P3& p3) {
  const P3 a = p2 - p1, b = p3 - p1;
  P3 n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  return len > 0 ? n * (1 / len) : P3{};
}

}  // namespace

namespace {

// The body face by face from the solid's face list; false when the list is empty.
bool BodyByFaces(GLDrawContext& ctx, profiles::QProfile& profile, int flags, const ProfileColours& colours) {
  Recorder& gl = *ctx.gl;
  const MEntities3DList& list = profile.solidEntities3D;
  // The false result makes the caller return before the marker is considered.
  if (list.count == 0 || !list.first) return false;
  const double grey = ctx.bPrinting ? 0 : EdgeGrey(ctx, colours);
  MEntity3D* e = list.first;
  for (int i = 0; i < list.count && e; ++i, e = e->next) {
    if (e->type != MENTITY_FACE) continue;
    const P3 p1{e->x1, e->y1, e->z1}, p2{e->x2, e->y2, e->z2}, p3{e->x3, e->y3, e->z3}, p4{e->x4, e->y4, e->z4};
    if (gl.Selecting()) {
      // The body gets the all-ones name, apart from the small numbers used for snap primitives.
      // With kProfileKeepName the name loaded by the caller stays in force.
      if (!(flags & kProfileKeepName)) gl.LoadName(0xFFFFFFFFu);
      gl.Current().polygonOffset = false;
    } else {
      // Shifts the filled face in depth so that its outline, drawn in the same plane below, isn't
      // broken up by it.
      gl.Current().polygonOffset = true;
    }
    const P3 n = FaceNormal(p1, p2, p3);
    gl.Normal(n.x, n.y, n.z);
    gl.Current().lighting = true;
    gl.Current().wireframe = false;
    gl.Begin(Prim::TriangleStrip);
    // A strip needs its corners in zigzag order: p1, p2, p4, p3 gives the triangles p1-p2-p4 and
    // p2-p4-p3, which together fill the quad. In plain order they would overlap and leave a gap.
    V(gl, p1), V(gl, p2), V(gl, p4), V(gl, p3);
    gl.End();
    if (!gl.Selecting() && !(flags & kProfileTransparent)) {
      // The edge pass changes several flags, the width and the colour. All are put back before the
      // next face, which would otherwise be filled in the grey of the edges.
      const State keep = gl.Current();
      gl.Current().polygonOffset = false;
      gl.Current().lighting = false;
      gl.Current().wireframe = true;
      if (ctx.bPrinting) gl.Current().lineWidth = 2;
      const std::array<float, 4> material = keep.material;
      gl.Color(static_cast<float>(grey), static_cast<float>(grey), static_cast<float>(grey));
      gl.Begin(Prim::Polygon);
      V(gl, p1), V(gl, p2), V(gl, p3), V(gl, p4);
      gl.End();
      gl.Current() = keep;
      gl.Color(material[0], material[1], material[2], material[3]);
    }
  }
  return true;
}

// The body from the prepared vertex arrays, its edges from the skin array.
void BodyFromArrays(GLDrawContext& ctx, profiles::QProfile& profile, int flags, const ProfileColours& colours) {
  Recorder& gl = *ctx.gl;
  if (gl.Selecting()) {
    if (!(flags & kProfileKeepName)) gl.LoadName(0xFFFFFFFFu);
  } else {
    gl.Current().polygonOffset = true;
  }
  if (profile.faceVertexCount > 0 && profile.faceVertices) {
    gl.Begin(Prim::Quads);
    for (int i = 0; i < profile.faceVertexCount; ++i) {
      // Positions and normals are packed as three floats per vertex. Without a normal array the
      // recorder's last normal stays in force for the whole body.
      const float* n = profile.faceNormals ? profile.faceNormals + 3 * i : nullptr;
      if (n) gl.Normal(n[0], n[1], n[2]);
      const float* p = profile.faceVertices + 3 * i;
      gl.Vertex3(p[0], p[1], p[2]);
    }
    gl.End();
  }
  // From here on the state is set up for edges and not reset. The guard held by DrawProfileVariant
  // restores it.
  gl.Current().polygonOffset = false;
  gl.Current().lighting = false;
  gl.Current().wireframe = true;
  if (ctx.bPrinting) gl.Current().lineWidth = 2;
  const float grey = ctx.bPrinting ? 0.0f : static_cast<float>(EdgeGrey(ctx, colours));
  gl.Color(grey, grey, grey);
  // The skin array is read as pairs of points, one pair for each edge. Transparent bodies get no
  // edges, as in the face variant.
  if (!(flags & kProfileTransparent) && profile.skinVertexCount > 0 && profile.skinVertices) {
    gl.Begin(Prim::Lines);
    for (int i = 0; i < profile.skinVertexCount; ++i) {
      const float* p = profile.skinVertices + 3 * i;
      gl.Vertex3(p[0], p[1], p[2]);
    }
    gl.End();
  }
}

// Both variants: the selection drawing or the body, then the marker when it is wanted (the
// array variant also draws the reference frame; a face list without faces draws no marker).
void DrawProfileVariant(GLDrawContext& ctx, profiles::QProfile& profile, int flags, const ProfileColours& colours,
                        bool arrays) {
  // Selection takes precedence: when both flags are set, the body isn't drawn.
  if (flags & kProfileSelection) {
    DrawProfileSelection(ctx, profile);
  } else if (flags & kProfileBody) {
    StateGuard guard(*ctx.gl);
    // A piece shown as its flat outline ends the call here, so a marker asked for in the same call
    // is skipped. RecordPieceScene asks for the marker in a call of its own, which doesn't pass
    // through this exit.
    if (!BodyStart(ctx, profile, flags, colours)) return;
    if (arrays) BodyFromArrays(ctx, profile, flags, colours);
    else if (!BodyByFaces(ctx, profile, flags, colours)) return;
  }
  if (!(flags & kProfileMarker) || !MarkerWanted(ctx)) return;
  DrawProfileOrientation(ctx, profile);
  if (arrays) DrawProfileReferenceFrame(ctx, profile);
}

}  // namespace

void DrawProfileGL(GLDrawContext& ctx, profiles::QProfile& profile, int flags, const ProfileColours& colours) {
  DrawProfileVariant(ctx, profile, flags, colours, false);
}

void DrawProfileGLOutline(GLDrawContext& ctx, profiles::QProfile& profile, int flags, const ProfileColours& colours) {
  DrawProfileVariant(ctx, profile, flags, colours, true);
}

// Draws a red and blue double arrow at both ends of the bar and a fading plate between them, for
// profiles with fromQvPro set. Without a bar the length is 0 and both ends coincide.
void DrawProfileOrientation(GLDrawContext& ctx, profiles::QProfile& profile) {
  if (!profile.fromQvPro) return;
  Recorder& gl = *ctx.gl;
  StateGuard guard(gl);
  const MEntitiesList& o = profile.outlineEntities;
  const double L = profile.bar ? profile.bar->L() : 0;
  gl.PushMatrix();
  // Outline x runs along scene z and outline y along scene y. An outline of 0 to 100 by 0 to 60
  // therefore has its centre at (0, 30, 50), and angleHot turns the arrow about that centre line.
  gl.Translate(0, (o.minY + o.maxY) / 2, (o.minX + o.maxX) / 2);
  gl.Rotate(profile.angleHot, 1, 0, 0);
  gl.Current().lighting = false;
  gl.Current().blend = true;
  // The marker is translucent, so it tests depth without writing it and doesn't hide what follows.
  gl.Current().depthWrite = false;
  struct C {
    double y, z;
    float r, g, b, a;
  };
  // Corners as (y, z) in the turned frame, with a colour each: red head at +100 to +140, blue head
  // at -100 to -140, and a middle piece fading to clear at y = 0. The three are separate because
  // the arrow as one polygon wouldn't be convex.
  const std::vector<std::vector<C>> polygons = {
      {{100, 20, 1, 0, 0, 0.4f}, {100, 40, 1, 0, 0, 0.4f}, {140, 0, 1, 0, 0, 0.7f}, {100, -40, 1, 0, 0, 0.4f}, {100, -20, 1, 0, 0, 0.4f}},
      {{0, 20, 1, 1, 1, 0}, {100, 20, 1, 0, 0, 0.4f}, {100, -20, 1, 0, 0, 0.4f}, {0, -20, 1, 1, 1, 0}, {-100, -20, 0, 0, 1, 0.4f}, {-100, 20, 0, 0, 1, 0.4f}},
      {{-100, -20, 0, 0, 1, 0.4f}, {-100, -40, 0, 0, 1, 0.4f}, {-140, 0, 0, 0, 1, 0.7f}, {-100, 40, 0, 0, 1, 0.4f}, {-100, 20, 0, 0, 1, 0.4f}}};
  for (double x : {0.0, L})
    for (const auto& polygon : polygons) {
      gl.Begin(Prim::Polygon);
      for (const C& c : polygon) {
        gl.Color(c.r, c.g, c.b, c.a);
        gl.Vertex3(x, c.y, c.z);
      }
      gl.End();
    }
  // The fading plate along the bar.
  const double z0 = -profile.handedness * profile.spanEndFromMid, z1 = -profile.handedness * L / 2;
  // The plate runs from z0, at alpha 0.2, to z1, at alpha 0. The sign of handedness picks the
  // side: with handedness 1, spanEndFromMid 20 and L 1000, z goes from -20 to -500.
  gl.Begin(Prim::Triangles);
  auto v = [&](double x, double y, double z, float a) {
    gl.Color(0, 1, 1, a);
    gl.Vertex3(x, y, z);
  };
  // Two faces across the bar at its ends, then two faces along it at y = -2 and y = 2, make a
  // plate 4 thick. Its two narrow sides stay open.
  for (double x : {0.0, L}) {
    v(x, -2, z0, 0.2f), v(x, 2, z0, 0.2f), v(x, 2, z1, 0);
    v(x, -2, z0, 0.2f), v(x, 2, z1, 0), v(x, -2, z1, 0);
  }
  for (double y : {-2.0, 2.0}) {
    v(0, y, z0, 0.2f), v(L, y, z0, 0.2f), v(L, y, z1, 0);
    v(0, y, z0, 0.2f), v(L, y, z1, 0), v(0, y, z1, 0);
  }
  gl.End();
}

// Yellow rectangle around the outline's extent at both ends of the bar. It uses outline
// coordinates directly and isn't turned by angleHot as the orientation marker is.
void DrawProfileReferenceFrame(GLDrawContext& ctx, profiles::QProfile& profile) {
  if (!profile.fromQvPro) return;
  Recorder& gl = *ctx.gl;
  StateGuard guard(gl);
  const MEntitiesList& o = profile.outlineEntities;
  const double L = profile.bar ? profile.bar->L() : 0;
  gl.Current().lighting = false;
  gl.Current().lineWidth = 3;
  gl.Color(0.8f, 0.8f, 0);
  for (double x : {0.0, L}) {
    gl.Begin(Prim::LineLoop);
    gl.Vertex3(x, o.minY, o.minX), gl.Vertex3(x, o.minY, o.maxX);
    gl.Vertex3(x, o.maxY, o.maxX), gl.Vertex3(x, o.maxY, o.minX);
    gl.End();
  }
  for (double x : {0.0, L}) {
    gl.Begin(Prim::Lines);
    // Joins reference points 6 with 2 and 7 with 3 in each end plane. A pair with a missing point
    // is left out.
    for (auto [a, b] : {std::pair{6, 2}, std::pair{7, 3}}) {
      const QPoint3d* p = profile.refPoint[a];
      const QPoint3d* q = profile.refPoint[b];
      if (!p || !q) continue;
      gl.Vertex3(x, p->y, p->z), gl.Vertex3(x, q->y, q->z);
    }
    gl.End();
  }
}

// ---- snap primitives -----------------------------------------------------------------------

int SegmentQuadrant(double dx, double dy) {
  if (dx > 0 && std::fabs(dy) < std::fabs(dx)) return 0;
  if (dy > 0 && std::fabs(dy) > std::fabs(dx)) return 1;
  if (dx < 0 && std::fabs(dy) < std::fabs(dx)) return 2;
  return 3;
}

// Quadrant 0 covers angles above -45 up to and including 45, 1 goes on to 135, 2 to 225 and 3 to
// 315. For 45 the turned angle is -90, so c is rounded to 0 and the first test holds.
int AngleQuadrant(double degrees) {
  // The quadrant borders sit on the axes of the frame turned by 135 degrees; small values count
  // as zero so that a chord starting on a border falls on the documented side.
  double c = std::cos((degrees - 135) * kRad), s = std::sin((degrees - 135) * kRad);
  if (std::fabs(c) < 0.0001) c = 0;
  if (std::fabs(s) < 0.0001) s = 0;
  if (s < 0 && c <= 0) return 0;
  if (c > 0 && s <= 0) return 1;
  if (s > 0 && c >= 0) return 2;
  return 3;
}

namespace {

// The snap primitives are drawn in the section's own frame: (sx, sy, depth).
struct SnapDrawer {
  Recorder& gl;
  profiles::QProfile& profile;
  double L;
  // Index returned by AddOwner, attached to each name loaded through Name. It must be set before
  // the primitives of an entity are drawn, or they would point to the previous one.
  int owner;
  // End 2 is the start of the bar and end 1 the far end. The result is a depth in the local frame,
  // where the far end lies on the negative side.
  double Cut(double sx, double sy, int end) { return profile.GetCutX(sx, sy, end); }
  void Name(uint32_t name) { gl.LoadName(name, owner); }
  // A segment at both ends, each vertex at its cut depth plus `startOffset` / `farOffset`.
  void Segment(double x1, double y1, double x2, double y2, uint32_t nameStart, uint32_t nameFar,
               double startOffset, double farOffset) {
    // The name has to be loaded before Begin, which copies it into the batch. The two ends need
    // separate batches because a batch holds a single name.
    Name(nameStart);
    gl.Begin(Prim::Lines);
    gl.Vertex3(x1, y1, Cut(x1, y1, 2) + startOffset), gl.Vertex3(x2, y2, Cut(x2, y2, 2) + startOffset);
    gl.End();
    Name(nameFar);
    gl.Begin(Prim::Lines);
    gl.Vertex3(x1, y1, Cut(x1, y1, 1) + farOffset), gl.Vertex3(x2, y2, Cut(x2, y2, 1) + farOffset);
    gl.End();
  }
  void Point(double x, double y, double depth, uint32_t name) {
    Name(name);
    gl.Begin(Prim::Points);
    gl.Vertex3(x, y, depth);
    gl.End();
  }
};

// The chords of one arc entity (10 degree steps) from a one-entity copy.
std::vector<std::array<double, 4>> ArcChords(const MEntity& arc) {
  // The conversion replaces entities in the list it works on, so it gets a list of its own and the
  // profile's outline keeps the arc.
  MEntitiesList one;
  one.AddEntity(arc.type, arc.x1, arc.y1, arc.x2, arc.y2, arc.xc, arc.yc, arc.direction, arc.value, "", arc.layer, 0,
                0, 3, 0, 0, 0, 0, 0);
  one.ConvertArcsToLines(10);
  std::vector<std::array<double, 4>> out;
  MEntity* e = one.first;
  for (int i = 0; i < one.count && e; ++i, e = e->next)
    if (e->type == MENTITY_LINE) out.push_back({e->x1, e->y1, e->x2, e->y2});
  return out;
}

}  // namespace

// Draws what can be picked in the current snap mode. Names for outline entities hold the index in
// the low 11 bits, then 4096 for a second half or 2048 times the quadrant, and 8192 for the far
// end. Entity 5, second half, far end is 12288 + 5 = 12293. Code that reads names back must use
// the same layout.
void DrawProfileSelection(GLDrawContext& ctx, profiles::QProfile& profile) {
  Recorder& gl = *ctx.gl;
  const int mode = ctx.nSnapMode;
  StateGuard guard(gl);
  gl.Current().lighting = false;
  gl.PushMatrix();
  // The turn takes local (sx, sy, depth) to scene (-depth, sy, sx): depth 0 is the bar's start and
  // depth -L is x = L. No pop follows; the guard removes the pushed matrix on each way out.
  gl.Rotate(-90, 0, 1, 0);
  const double L = profile.bar ? profile.bar->L() : 0;
  SnapDrawer d{gl, profile, L, -1};
  if (mode == 8192) {
    if (!profile.fromQvPro) return;
    // True when both points exist and differ by at least 0.001 in y or z. A missing partner counts
    // as no difference.
    auto differs = [&](int a, int b) {
      const QPoint3d *p = profile.refPoint[a], *q = profile.refPoint[b];
      return p && q && (std::fabs(p->y - q->y) >= 0.001 || std::fabs(p->z - q->z) >= 0.001);
    };
    // Points 1, 4, 5 and 8 are each compared with a partner: 2, 3, 6 and 7. They are skipped when
    // they coincide with it, so that one spot doesn't offer two names.
    const int partner[9] = {0, 2, 0, 0, 3, 6, 0, 0, 7};
    for (int k : {1, 2, 4, 3, 5, 6, 8, 7}) {
      const QPoint3d* p = profile.refPoint[k];
      if (!p) continue;
      if (partner[k] && !differs(k, partner[k])) continue;
      d.owner = gl.AddOwner({p, 1, k, 0});
      d.Name(static_cast<uint32_t>(k));
      gl.Begin(Prim::Lines);
      // Each point is a short line along the bar, 5 to either side of the end plane, so it can be
      // hit from the side as well as from the end. The far end adds 8 to the name: point 3 becomes
      // 11.
      gl.Vertex3(p->z, p->y, 5), gl.Vertex3(p->z, p->y, -5);
      gl.End();
      d.Name(static_cast<uint32_t>(k + 8));
      gl.Begin(Prim::Lines);
      gl.Vertex3(p->z, p->y, 5 - L), gl.Vertex3(p->z, p->y, -L - 5);
      gl.End();
    }
    return;
  }
  const MEntitiesList& outline = profile.outlineEntities;
  MEntity* e = outline.first;
  for (int i = 0; i < outline.count && e; ++i, e = e->next) {
    // An index that would run into the flag bits would be read back as another entity.
    if (i >= 2048) break;
    const uint32_t n = static_cast<uint32_t>(i);
    // The owner entry refers to the entity inside the profile's outline, so the outline has to
    // stay unchanged while the recorder's owners are in use.
    d.owner = gl.AddOwner({e, 1, i, 0});
    if (e->type == MENTITY_LINE) {
      if (mode == 16 || mode == 32) {
        // End snapping splits the line at its midpoint and names each half, so the name hit tells
        // which end point is nearer.
        const double mx = (e->x1 + e->x2) / 2, my = (e->y1 + e->y2) / 2;
        d.Segment(e->x1, e->y1, mx, my, n, 8192 + n, 0, 0);
        d.Segment(mx, my, e->x2, e->y2, n + 4096, 12288 + n, 0, 0);
      } else if (mode == 512 || mode == 1024 || mode == 4096) {
        // These modes pick the whole side face: both end lines and the two triangles between them
        // share one name, with no mark for the end. The face runs from 0 to -L and doesn't follow
        // the cut depths.
        d.Name(n);
        gl.Begin(Prim::Lines);
        gl.Vertex3(e->x1, e->y1, 0), gl.Vertex3(e->x2, e->y2, 0);
        gl.Vertex3(e->x1, e->y1, -L), gl.Vertex3(e->x2, e->y2, -L);
        gl.End();
        gl.Begin(Prim::Triangles);
        gl.Vertex3(e->x1, e->y1, 0), gl.Vertex3(e->x1, e->y1, -L), gl.Vertex3(e->x2, e->y2, -L);
        gl.Vertex3(e->x1, e->y1, 0), gl.Vertex3(e->x2, e->y2, -L), gl.Vertex3(e->x2, e->y2, 0);
        gl.End();
      }
    } else if (e->type == MENTITY_ARC) {
      // All chords of a list share a name, so an arc is picked as a whole. The offsets move the
      // start by +1 and the far end by -1 in depth, which is 1 beyond the bar on each side when
      // the cut lies on the end plane.
      auto chords = [&](const std::vector<std::array<double, 4>>& list, uint32_t a, uint32_t b) {
        for (const auto& c : list) d.Segment(c[0], c[1], c[2], c[3], a, b, 1, -1);
      };
      if (mode == 32) {
        chords(ArcChords(*e), n, 8192 + n);
      } else if (mode == 16) {
        MEntitiesList halves;
        halves.AddEntity(e->type, e->x1, e->y1, e->x2, e->y2, e->xc, e->yc, e->direction, e->value, "", e->layer, 0, 0,
                         3, 0, 0, 0, 0, 0);
        // The arc is halved on a copy. The first half keeps the plain index and what follows adds
        // 4096, as for the halves of a line.
        halves.SplitEntity(halves.first, 2, 0);
        MEntity* h = halves.first;
        for (int k = 0; k < halves.count && h; ++k, h = h->next)
          chords(ArcChords(*h), k == 0 ? n : n + 4096, k == 0 ? 8192 + n : 12288 + n);
      } else if (mode == 128) {
        // The centre and the arc itself carry the same name, so a hit on either one selects the
        // centre.
        d.Point(e->xc, e->yc, d.Cut(e->xc, e->yc, 2) + 1, n);
        d.Point(e->xc, e->yc, d.Cut(e->xc, e->yc, 1) - 1, 8192 + n);
        chords(ArcChords(*e), n, 8192 + n);
      } else if (mode == 2048) {
        for (const auto& c : ArcChords(*e)) {
          // The quadrant comes from the chord's midpoint as seen from the arc's centre. Entity 3
          // in quadrant 2 at the far end is named 8192 + 3 + 4096 = 12291.
          const uint32_t q = static_cast<uint32_t>(SegmentQuadrant((c[0] + c[2]) / 2 - e->xc, (c[1] + c[3]) / 2 - e->yc));
          d.Segment(c[0], c[1], c[2], c[3], n + 2048 * q, 8192 + n + 2048 * q, 1, -1);
        }
      }
    } else if (e->type == MENTITY_CIRCLE) {
      const double r = e->value;
      auto at = [&](double deg) { return std::pair{e->xc + r * std::cos(deg * kRad), e->yc + r * std::sin(deg * kRad)}; };
      if (mode == 128) {
        d.Point(e->xc, e->yc, 0, n);
        // Circles are stepped in 36 chords of 10 degrees, each taking its own depth from the cut,
        // so a mitred end gives a tilted ring.
        for (int k = 0; k < 36; ++k) {
          auto [x1, y1] = at(10.0 * k);
          auto [x2, y2] = at(10.0 * (k + 1));
          d.Name(n);
          gl.Begin(Prim::Lines);
          gl.Vertex3(x1, y1, d.Cut(x1, y1, 2) - 1), gl.Vertex3(x2, y2, d.Cut(x2, y2, 2) - 1);
          gl.End();
        }
        d.Point(e->xc, e->yc, -L, 8192 + n);
        for (int k = 0; k < 36; ++k) {
          auto [x1, y1] = at(10.0 * k);
          auto [x2, y2] = at(10.0 * (k + 1));
          d.Name(8192 + n);
          gl.Begin(Prim::Lines);
          gl.Vertex3(x1, y1, d.Cut(x1, y1, 1) - 1), gl.Vertex3(x2, y2, d.Cut(x2, y2, 1) - 1);
          gl.End();
        }
      } else if (mode == 2048) {
        d.Point(e->xc, e->yc, d.Cut(e->xc, e->yc, 2) + 1, n);
        for (int k = 0; k < 36; ++k) {
          // Starting at -45 makes the quadrant borders fall on chord ends, since 90 degrees is
          // nine chords. No chord then straddles two quadrants.
          const double a = -45 + 10.0 * k;
          const uint32_t q = static_cast<uint32_t>(AngleQuadrant(a));
          auto [x1, y1] = at(a);
          auto [x2, y2] = at(a + 10);
          d.Segment(x1, y1, x2, y2, n + 2048 * q, 8192 + n + 2048 * q, -1, 1);
        }
      }
    }
  }
}

// ---- machinings ------------------------------------------------------------------------------

namespace {

using Rgba = std::array<float, 4>;

struct CutLook {
  // The conditions that decide a machining's colours, collected once for each draw. Several may
  // hold together; the order of the rows in the colour functions settles which one shows.
  bool selected = false, mark = false, listed = false, probing = false, print = false;
  int kind = 0;
  bool s1 = false, s2 = false, s3 = false;
};

// The first colour whose case applies.
Rgba FirstOf(std::initializer_list<std::pair<bool, Rgba>> rows, const Rgba& otherwise) {
  // The order of the rows is their priority. Moving a row changes the colour wherever two
  // conditions hold at once.
  for (const auto& [applies, colour] : rows)
    if (applies) return colour;
  return otherwise;
}

constexpr Rgba kMarkedSelected{1, 0.6f, 0.6f, 0.2f}, kMarkedWall{1, 1, 1, 0.2f}, kRedWall{1, 0, 0, 0.2f},
    kGreenWall{0, 1, 0, 0.2f}, kGreyWall{0.4f, 0.4f, 0.4f, 0.2f}, kDrillWall{0.3f, 0.3f, 1, 0.2f},
    kDarkGreenWall{0, 0.3f, 0, 0.2f}, kMagentaWall{1, 0, 1, 0.2f}, kBlueWall{0, 0, 1, 0.2f};

// Translucent colour of the vertical walls. A machining both listed and selected gets the red
// wall, because the selected row comes first; print grey applies after the marked, selected,
// listed and probing cases.
Rgba WallColour(const CutLook& k, bool drill) {
  return FirstOf({{k.mark && k.selected, kMarkedSelected}, {k.mark, kMarkedWall}, {k.selected, kRedWall},
                  {k.listed, kGreenWall}, {k.kind == 29, {0, 1, 0, 0.5f}}, {k.probing || k.s3, {1, 1, 0, 0.5f}},
                  {k.print, kGreyWall}, {drill, kDrillWall}, {k.s2, kDarkGreenWall}, {k.s1, kMagentaWall}},
                 kBlueWall);
}

// Colour of the contour lines. Unlike the walls, printing comes first here, so all contours print
// black whatever the selection.
Rgba LineColour(const CutLook& k, bool drill) {
  return FirstOf({{k.print, {0, 0, 0, 1}}, {k.mark && k.selected, kMarkedSelected}, {k.mark, {1, 1, 1, 1}},
                  {k.selected, {0.9f, 0, 0, 1}}, {k.listed, kGreenWall}, {k.kind == 29, {0, 1, 0, 1}},
                  {k.probing || k.s3, {1, 1, 0, 1}}, {drill, {0.3f, 0.3f, 1, 1}}, {k.s2, {0, 0.3f, 0, 1}},
                  {k.s1, {1, 0, 1, 1}}},
                 {0, 0, 1, 1});
}

// Wall colour for one depth level. A level without material overrides the rest, and listed comes
// before selected, the reverse of WallColour. Mark and probing are ignored.
Rgba LevelWallColour(const CutLook& k, bool drill, bool noMaterial) {
  return FirstOf({{noMaterial, {0.7f, 0.7f, 0.8f, 0.2f}}, {k.listed, kGreenWall}, {k.selected, kRedWall},
                  {k.print, kGreyWall}, {drill, kDrillWall}, {k.s2, kDarkGreenWall}, {k.s1, kMagentaWall}},
                 kBlueWall);
}

// The blade's body (translucent) and outline.
Rgba BladeColour(const CutLook& k, bool outline) {
  return FirstOf({{k.mark && k.selected, kMarkedSelected}, {k.mark, kMarkedWall},
                  {k.selected, outline ? Rgba{0.9f, 0, 0, 1} : kRedWall},
                  {k.listed, outline ? Rgba{0, 1, 0, 1} : kGreenWall}, {k.print, kGreyWall}, {k.s2, kDarkGreenWall},
                  {k.s1, kMagentaWall}},
                 outline ? Rgba{0, 0, 1, 1} : kBlueWall);
}

void Colour(Recorder& gl, const Rgba& c) { gl.Color(c[0], c[1], c[2], c[3]); }

// A null point becomes the origin, so callers that must tell the two apart have to test the
// pointer first.
P3 ToP3(const Pnt3d* p) { return p ? P3{p->x, p->y, p->z} : P3{}; }

// A segment point turned by -alpha about X, then beta' about Y, then moved to T.
P3 Place(const P3& p, double alpha, double beta, const P3& t) {
  // The order of the turns matters: X first, then Y. With alpha 90 and beta 0 the local point (0,
  // 0, -10) goes to (0, -10, 0) before t is added.
  const double a = -alpha * kRad, b = beta * kRad;
  const P3 rx{p.x, p.y * std::cos(a) - p.z * std::sin(a), p.y * std::sin(a) + p.z * std::cos(a)};
  const P3 ry{rx.x * std::cos(b) + rx.z * std::sin(b), rx.y, -rx.x * std::sin(b) + rx.z * std::cos(b)};
  return ry + t;
}

bool SelectedInDoc(const GLDrawContext& ctx, const QCut& cut, int flags) {
  // With a document, its own selection decides and the flag in flags is ignored; the flag counts
  // when there is no document.
  if (!ctx.pDoc) return flags & kCutSelected;
  const CCAMDoc& doc = *ctx.pDoc;
  if (std::find(doc.m_selection.begin(), doc.m_selection.end(), &cut) != doc.m_selection.end()) return true;
  // The single selected object is matched by id rather than by address, and not while everything
  // is being simulated.
  return doc.m_pSelectedObject && doc.m_nFunction != FUNCTION_SIMULATE_ALL && doc.m_pSelectedObject->GetId() == cut.GetId();
}

// A ring of `slices` from radius r0 at z0 to r1 at z1 about the local Z axis (a cone, a shaft or,
// with equal z, a disk).
void Ring(Recorder& gl, double r0, double z0, double r1, double z1, int slices = 8) {
  // Equal z values make a filled disk of radius r0, and r1 is then unused. A radius of 0 at one
  // end makes a cone.
  gl.Begin(z0 == z1 ? Prim::Polygon : Prim::TriangleStrip);
  for (int k = 0; k <= slices; ++k) {
    const double a = 2 * platform::kPi * k / slices, c = std::cos(a), sn = std::sin(a);
    gl.Normal(c, sn, z0 == z1 ? 1 : 0);
    if (z0 == z1) {
      // A polygon closes itself, so the last step, which repeats the first corner, is left out.
      // The strip needs that step to close its seam.
      if (k < slices) gl.Vertex3(r0 * c, r0 * sn, z0);
      continue;
    }
    gl.Vertex3(r0 * c, r0 * sn, z0);
    gl.Vertex3(r1 * c, r1 * sn, z1);
  }
  gl.End();
}

// The direction arrow of a machining at T, along its turned local Z axis.
void Arrow(Recorder& gl, const P3& t, double betaP, double alpha, const Rgba& colour) {
  gl.PushMatrix();
  gl.Translate(t.x, t.y, t.z);
  gl.Rotate(betaP, 0, 1, 0);
  // The same turns as in Place, plus half a turn about X. With both angles 0 the shaft, local z
  // -15 to -5, ends up between 5 and 15 on the +z side of T.
  gl.Rotate(180 - alpha, 1, 0, 0);
  gl.Current().lighting = true;
  gl.Material(colour[0], colour[1], colour[2], 1);
  gl.Color(colour[0], colour[1], colour[2], 1);
  Ring(gl, 0, -5, 2, 0);       // cone
  Ring(gl, 0.75, -5, 0.75, -5);  // disk
  Ring(gl, 0.75, -15, 0.75, -5);  // shaft
  Ring(gl, 0.75, -15, 0.75, -15);
  // Lighting is switched off again because the contours and walls drawn after the arrow rely on
  // plain colours.
  gl.Current().lighting = false;
  gl.PopMatrix();
}

Rgba ArrowColour(const CutLook& k) {
  return FirstOf({{k.selected, {1, 0, 0, 1}}, {k.listed, {0, 1, 0, 1}}, {k.s2, {0, 0.3f, 0, 1}}, {k.s1, {1, 0, 1, 1}}},
                 {0, 0, 1, 1});
}

// The printed label: a leader from T and the text, facing the viewer of the view angles.
void Label(Recorder& gl, const GLDrawContext& ctx, const P3& t, const std::string& text) {
  const double s = ctx.labelSize;
  // Screen-aligned offsets: the inverse of the view's turn.
  const Matrix view = Multiply(Rotation(ctx.dViewAngle1, 1, 0, 0), Rotation(ctx.dViewAngle2, 0, 1, 0));
  // Multiplies by the rows of the view matrix, that is by its transpose, which for a rotation is
  // the inverse. Thus u runs to the right and v upwards on the screen, whatever the view angles.
  auto at = [&](double u, double v) {
    return P3{t.x + view[0] * u + view[1] * v, t.y + view[4] * u + view[5] * v, t.z + view[8] * u + view[9] * v};
  };
  gl.Current().lighting = false;
  gl.Current().blend = false;
  gl.Color(0, 0, 0);
  gl.Begin(Prim::Lines);
  V(gl, at(0, 0)), V(gl, at(8 * s, 8 * s));
  // Two short strokes beside the leader form an arrow head at T. All lengths scale with labelSize.
  V(gl, at(0, 0)), V(gl, at(s, 2 * s));
  V(gl, at(0, 0)), V(gl, at(2 * s, s));
  ui::StrokeText(text, 2.2 * s, {}, [&](const ui::StrokeSegment& g) {
    V(gl, at(9 * s + g.x1, 11 * s + g.y1)), V(gl, at(9 * s + g.x2, 11 * s + g.y2));
  }, {});
  gl.End();
}

}  // namespace

// One label for each repetition, in drawing order. The number is the machining's place in the
// bar's list, counted from 1 with muted ones included. The third machining with two positions of
// two sections gives 3/1, 3/2, 3/3, 3/4; without repetition it is just 3.
std::vector<std::string> MachiningLabels(QCut& cut) {
  std::vector<std::string> out;
  if (cut.IsMuted() || !cut.viewMarked || !cut.bar) return out;
  int number = 1;
  for (const QCut* c : cut.bar->cuts) {
    if (c->GetId() == cut.GetId()) break;
    ++number;
  }
  const bool repeated = cut.position.mode != 0 || cut.sectionRepeat.mode != 0;
  int r = repeated ? 1 : 0;
  int guard = 0;
  // Walks the repetitions in the same nesting and with the same stop conditions as DrawMachining,
  // which takes the labels by running index. A change in one loop has to be made in the other too.
  // The counter ends a walk that never runs out.
  for (std::unique_ptr<Pnt3d> po = cut.position.FirstRepetitionPnt3d(); po && guard < 100000;
       po = (cut.position.mode > 0 && cut.position.index != 0) ? cut.position.NextRepetitionPnt3d() : nullptr)
    for (std::unique_ptr<Pnt3d> ps = cut.sectionRepeat.FirstRepetitionPnt3d(); ps && guard < 100000;
         ps = (cut.sectionRepeat.mode > 0 && cut.sectionRepeat.index != 0) ? cut.sectionRepeat.NextRepetitionPnt3d()
                                                                          : nullptr,
                                    ++guard)
      out.push_back(repeated ? std::to_string(number) + "/" + std::to_string(r++) : std::to_string(number));
  return out;
}

namespace {

// A sphere of 8 slices and 8 stacks.
void Sphere(Recorder& gl, const P3& c, double r) {
  // Bands of latitude from -90 to 90 degrees, one strip each. The inner loop runs to 8 inclusive,
  // repeating the first meridian to close the band.
  for (int i = 0; i < 8; ++i) {
    const double a0 = platform::kPi * (i / 8.0 - 0.5), a1 = platform::kPi * ((i + 1) / 8.0 - 0.5);
    gl.Begin(Prim::TriangleStrip);
    for (int k = 0; k <= 8; ++k) {
      const double b = 2 * platform::kPi * k / 8;
      for (double a : {a0, a1}) {
        const P3 n{std::cos(a) * std::cos(b), std::cos(a) * std::sin(b), std::sin(a)};
        gl.Normal(n.x, n.y, n.z);
        V(gl, c + n * r);
      }
    }
    gl.End();
  }
}

// The edited machining's handles: lines from the references to the positions, a sphere at the
// placing point and one at the base point.
void EditHandles(Recorder& gl, QCut& cut, const P3& base) {
  gl.Current().lighting = false;
  gl.Color(0, 0, 0);
  gl.Begin(Prim::Lines);
  const CyberSpace* members[3] = {&cut.position, &cut.offsetW, &cut.offsetH};
  for (const CyberSpace* m : members) {
    const std::unique_ptr<Pnt3d> ref = m->NewReferencePnt3d(), at = m->NewPnt3d();
    if (ref && at) V(gl, ToP3(ref.get())), V(gl, ToP3(at.get()));
  }
  gl.End();
  const std::unique_ptr<Pnt3d> x = cut.position.NewPnt3d(), w = cut.offsetW.NewPnt3d(), h = cut.offsetH.NewPnt3d();
  gl.Current().lighting = true;
  // The placing point combines three members: x from position, y from offsetH and z from offsetW.
  // If one of them has no point, this sphere is left out.
  if (x && w && h) {
    gl.Material(0.8f, 0, 0, 1);
    gl.Color(0.8f, 0, 0, 1);
    Sphere(gl, {x->x, h->y, w->z}, 0.9);
  }
  gl.Material(0, 0, 0, 1);
  gl.Color(0, 0, 0, 1);
  Sphere(gl, base, 0.5);
  gl.Current().lighting = false;
}

// Both passes: the transparent one draws no contour, walls, passes or blade body.
void DrawMachining(GLDrawContext& ctx, QCut& cut, int flags, bool transparent) {
  if (!(flags & kCutDraw) || cut.IsMuted()) return;
  Recorder& gl = *ctx.gl;
  StateGuard guard(gl);
  CutLook look;
  look.selected = SelectedInDoc(ctx, cut, flags);
  look.mark = ctx.markSwitch && !cut.excluded;
  look.listed = flags & kCutListed;
  look.kind = cut.Lav.kind;
  look.probing = cut.Lav.kind >= 27 && cut.Lav.kind <= 29;
  look.print = ctx.bPrinting;
  look.s1 = cut.displayMagenta, look.s2 = cut.displayGreen, look.s3 = cut.displayAsProbe;
  const std::unique_ptr<Pnt3d> base = cut.NewBasePnt3d();
  if (!base) return;
  const P3 B = ToP3(base.get());
  P3 Dv;
  {
    const std::unique_ptr<Pnt3d> first = cut.depthRepeat.FirstRepetitionPnt3d();
    const std::unique_ptr<Pnt3d> last = cut.depthRepeat.LastRepetitionPnt3d();
    // Dv is the first depth minus the last, so p - Dv is the point p at the last depth. With first
    // z 0 and last z -20, Dv is (0, 0, 20). When either end is missing it stays zero.
    if (first && last) Dv = ToP3(first.get()) - ToP3(last.get());
  }
  const std::unique_ptr<Pnt3d> start = cut.depthRepeat.NewPnt3d();
  const P3 E = ToP3(start.get());
  // One less than the whole part of the count, so a count of 4 gives 3 passes: dashed lines at 1/3
  // and 2/3 of the depth, the full depth being drawn as a solid line.
  const int passes = static_cast<int>(std::trunc(cut.depthRepeat.countV.offset)) - 1;
  // At alpha 90 or 270 beta is dropped. The adjusted angle must be used from here on, in the
  // placing and in the arrow alike.
  const double betaP = (cut.alpha == 90 || cut.alpha == 270) ? 0 : cut.beta;
  const bool blade = cut.IsBlade();
  // A blade body needs its four corners: a shorter blade is left out of the picture.
  if (blade && cut.segments.size() < 3) return;
  gl.Current().lighting = false;
  const std::vector<std::string> labels = ctx.bPrinting ? MachiningLabels(cut) : std::vector<std::string>{};
  size_t labelIndex = 0;
  // The repetitions walked as the machining's solid walks them.
  int guardCount = 0;
  for (std::unique_ptr<Pnt3d> po = cut.position.FirstRepetitionPnt3d(); po && guardCount < 100000;
       po = (cut.position.mode > 0 && cut.position.index != 0) ? cut.position.NextRepetitionPnt3d() : nullptr) {
    const int ip = cut.position.GetCurrentRepetitionIndex();
    for (std::unique_ptr<Pnt3d> ps = cut.sectionRepeat.FirstRepetitionPnt3d(); ps && guardCount < 100000;
         ps = (cut.sectionRepeat.mode > 0 && cut.sectionRepeat.index != 0) ? cut.sectionRepeat.NextRepetitionPnt3d()
                                                                          : nullptr,
                                    ++guardCount) {
      const int is = cut.sectionRepeat.GetCurrentRepetitionIndex();
      const P3 Po = ToP3(po.get()), Ps = ToP3(ps.get());
      P3 T;
      // Three ways to find the origin. With the blade flag, in the normal pass, the base isn't
      // added. On side 3 the base and the position's y and z count; elsewhere just the position's
      // x does. With Ps.y 5, Po.y 2, B.y 60 and E zero, y is 67 on side 3 and 65 on the others.
      if ((cut.cutFlags & CUT_BLADE_SIDE_FIXED) && !transparent) T = Ps + Po + E;
      else if (cut.sideCode == 3) T = {Ps.x + Po.x + E.x, Po.y + B.y + Ps.y + E.y, Po.z + B.z + Ps.z + E.z};
      else T = {Ps.x + Po.x + E.x, Ps.y + B.y + E.y, Ps.z + B.z + E.z};
      if (gl.Selecting()) {
        // The owner keeps both repetition indices, so a pick leads to the single repetition hit
        // even when kCutPlainName reduces the name to the id.
        const int o = gl.AddOwner({&cut, 4, ip, is});
        gl.LoadName((flags & kCutPlainName) ? static_cast<uint32_t>(cut.GetId()) : MachiningName(cut.GetId(), ip, is), o);
      }
      // Machines that turn the head over draw a machining tilted past 90 degrees half a turn
      // about its depth direction through T.
      const int machine = cpdata ? cpdata->MachineDescription.IdMachine : 0;
      const bool turned = (machine == 13 || machine == 17) && std::fabs(betaP) > 90;
      P3 axis{cut.depthRepeat.start.dir[0], cut.depthRepeat.start.dir[1], cut.depthRepeat.start.dir[2]};
      const double axisLength = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
      auto place = [&](double x, double y, double z) {
        const P3 p = Place({x, y, z}, cut.alpha, betaP, T);
        if (!turned || axisLength == 0) return p;
        const P3 d = axis * (1 / axisLength), r = p - T;
        const double along = r.x * d.x + r.y * d.y + r.z * d.z;
        // Half a turn about the axis d keeps the part of r along d and negates the rest. With d =
        // (0, 0, 1) and r = (3, 4, 5) the offset becomes (-3, -4, 5).
        return T + d * (2 * along) - r;
      };
      // While picking, walls are drawn opaque and write depth, so the nearest one hides those
      // behind it.
      const bool translucent = !gl.Selecting();
      if (labelIndex < labels.size()) {
        P3 at = T;
        if (blade && !cut.segments.empty()) at = place(cut.segments[0]->sx, cut.segments[0]->sy, cut.segments[0]->sz);
        Label(gl, ctx, at, labels[labelIndex++]);
      }
      if (ctx.ctrl && !blade) Arrow(gl, T, betaP, cut.alpha, ArrowColour(look));
      // Labels and arrows above belong to both passes; what follows is for the normal pass.
      if (transparent) continue;
      if (blade) {
        const LavSegment &s0 = *cut.segments[0], &s1 = *cut.segments[1], &s2 = *cut.segments[2];
        // The blade is the quad from the starts of the first three segments and the end of the
        // third. It is filled as A-Bc-C and A-C-D at the first depth.
        const P3 A = place(s0.sx, s0.sy, s0.sz), Bc = place(s1.sx, s1.sy, s1.sz), C = place(s2.sx, s2.sy, s2.sz),
                 D = place(s2.ex, s2.ey, s2.ez);
        gl.Current().blend = translucent;
        gl.Current().depthWrite = !translucent;
        Colour(gl, BladeColour(look, false));
        gl.Begin(Prim::Triangles);
        V(gl, A), V(gl, Bc), V(gl, C), V(gl, A), V(gl, C), V(gl, D);
        gl.End();
        gl.Current().blend = false;
        gl.Current().depthWrite = true;
        Colour(gl, BladeColour(look, true));
        gl.Begin(Prim::LineStrip);
        // The outline lies at the last depth and stays open between D and A.
        V(gl, A - Dv), V(gl, Bc - Dv), V(gl, C - Dv), V(gl, D - Dv);
        gl.End();
        continue;
      }
      for (const LavSegment* seg : cut.segments) {
        if (!seg || seg->kind == SEG_START) continue;
        const bool drill = seg->kind == SEG_DRILL;
        const P3 p1 = place(seg->sx, seg->sy, seg->sz), p2 = place(seg->ex, seg->ey, seg->ez);
        if (cut.depthLevelCount == 0) {
          // Probing machinings get walls that start a tenth of the depth above the contour,
          // against the cutting direction.
          const P3 top1 = look.probing ? p1 + Dv * 0.1 : p1, top2 = look.probing ? p2 + Dv * 0.1 : p2;
          gl.Current().blend = translucent;
          gl.Current().depthWrite = !translucent;
          Colour(gl, WallColour(look, drill));
          gl.Begin(Prim::Triangles);
          // Two triangles fill the wall between the contour and its copy at the last depth.
          V(gl, top1), V(gl, p1 - Dv), V(gl, p2 - Dv), V(gl, top1), V(gl, p2 - Dv), V(gl, top2);
          gl.End();
          gl.Current().blend = false;
          gl.Current().depthWrite = true;
          Colour(gl, LineColour(look, drill));
          if (look.print) gl.Current().lineWidth = 3;
          gl.Begin(Prim::Lines);
          V(gl, p1), V(gl, p2), V(gl, p1 - Dv), V(gl, p2 - Dv);
          gl.End();
          // The wide print line is reset here so that the dashed passes and the next segment start
          // at width 1.
          gl.Current().lineWidth = 1;
          if (passes >= 2) {
            gl.Current().stipple = true;
            gl.Begin(Prim::Lines);
            for (int k = 1; k < passes; ++k) V(gl, p1 - Dv * (double(k) / passes)), V(gl, p2 - Dv * (double(k) / passes));
            gl.End();
            gl.Current().stipple = false;
          }
        } else {
          CutLook plain = look;
          // The mark is cleared so that level contours keep the machining's own colour.
          plain.mark = false;
          Colour(gl, LineColour(plain, drill));
          gl.Begin(Prim::Lines);
          V(gl, p1), V(gl, p2);
          gl.End();
          const double s = cut.depthRepeat.start.offset, e = cut.depthRepeat.endV.offset;
          double previous = 0;
          const int levels = std::min<int>(cut.depthLevelCount, 10);
          for (int k = 0; k < levels; ++k) {
            // Turns a level's z into a fraction of the depth: start 0, end -20 and z -5 give 0.25.
            // Equal start and end would divide by zero and give 0 instead.
            const double f = e != s ? std::fabs((cut.depthLevels[k].z - s) / (e - s)) : 0;
            Colour(gl, LineColour(plain, drill));
            gl.Begin(Prim::Lines);
            V(gl, p1 - Dv * f), V(gl, p2 - Dv * f);
            gl.End();
            gl.Current().blend = translucent;
            gl.Current().depthWrite = !translucent;
            Colour(gl, LevelWallColour(look, drill, cut.depthLevels[k].flags & 1));
            gl.Begin(Prim::Triangles);
            // Each wall reaches from the previous level to this one, so levels with different
            // colours stack without overlapping. This needs the levels in order of depth.
            V(gl, p1 - Dv * previous), V(gl, p1 - Dv * f), V(gl, p2 - Dv * f);
            V(gl, p1 - Dv * previous), V(gl, p2 - Dv * f), V(gl, p2 - Dv * previous);
            gl.End();
            gl.Current().blend = false;
            gl.Current().depthWrite = true;
            previous = f;
          }
        }
      }
    }
  }
  if (flags & kCutEdited) EditHandles(gl, cut, B);
}

}  // namespace

void DrawMachiningGL(GLDrawContext& ctx, QCut& cut, int flags) { DrawMachining(ctx, cut, flags, false); }

void DrawMachiningGLTransparent(GLDrawContext& ctx, QCut& cut, int flags) { DrawMachining(ctx, cut, flags, true); }

// ---- the scene ---------------------------------------------------------------------------------

Matrix Projection::ModelView() const {
  // The bar is first turned about its vertical axis by angle2, then tilted about the screen's
  // horizontal axis by angle1.
  return Multiply(Rotation(angle1, 1, 0, 0), Rotation(angle2, 0, 1, 0));
}

// The usual OpenGL orthographic matrix, mapping the box to -1 to 1 on each axis. With left -10 and
// right 30, x = 30 gives 0.05 * 30 - 0.5 = 1. Opposite sides must differ, or the divisions fail.
Matrix Projection::Ortho() const {
  Matrix m = Identity();
  m[0] = 2 / (right - left);
  m[5] = 2 / (top - bottom);
  m[10] = -2 / (zFar - zNear);
  m[12] = -(right + left) / (right - left);
  m[13] = -(top + bottom) / (top - bottom);
  m[14] = -(zFar + zNear) / (zFar - zNear);
  return m;
}

// Fits the view to the section and the first stretch of the bar, or to the entire bar with
// wholeBar. The aspect is width over height and must be above zero.
Projection FitStartEnd(const QBar& bar, double angle1, double angle2, double aspect, bool wholeBar) {
  Projection p;
  p.angle1 = angle1, p.angle2 = angle2;
  double minX = 0, maxX = bar.W(), minY = 0, maxY = bar.H();
  if (auto* prof = dynamic_cast<const profiles::QProfile*>(bar.profile)) {
    const MEntitiesList& o = prof->outlineEntities;
    if (o.count > 0) minX = o.minX, maxX = o.maxX, minY = o.minY, maxY = o.maxY;
  }
  const Matrix m = p.ModelView();
  const double size = std::max(maxX - minX, maxY - minY);
  double sx0 = 1e300, sx1 = -1e300, sy0 = 1e300, sy1 = -1e300, z0 = 1e300, z1 = -1e300;
  // Three stations: the start, one section size along, and the far end. For a section of 100 by 60
  // and a length of 3000 these are 0, 100 and 3000.
  for (double x : {0.0, std::min(bar.L(), size), bar.L()})
    for (double y : {minY, maxY})
      for (double z : {minX, maxX}) {
        const double wx = m[0] * x + m[4] * y + m[8] * z, wy = m[1] * x + m[5] * y + m[9] * z,
                     wz = m[2] * x + m[6] * y + m[10] * z;
        z0 = std::min(z0, wz), z1 = std::max(z1, wz);
        // The far end has already widened the depth range above, so the bar isn't clipped there,
        // but it doesn't enlarge the visible window. A bar shorter than its section size counts in
        // full.
        if (x > size && !wholeBar) continue;
        sx0 = std::min(sx0, wx), sx1 = std::max(sx1, wx), sy0 = std::min(sy0, wy), sy1 = std::max(sy1, wy);
      }
  // A tenth of the larger extent, plus 1 so that the window can't shrink to nothing.
  const double margin = 0.1 * std::max(sx1 - sx0, sy1 - sy0) + 1;
  sx0 -= margin, sx1 += margin, sy0 -= margin, sy1 += margin;
  const double w = sx1 - sx0, h = sy1 - sy0;
  // Only one direction is widened, evenly on both sides, so the content stays centred and
  // undistorted. A 100 by 100 window at aspect 2 gains 50 left and right and becomes 200 by 100.
  if (w / h < aspect) {
    const double extra = (h * aspect - w) / 2;
    sx0 -= extra, sx1 += extra;
  } else {
    const double extra = (w / aspect - h) / 2;
    sy0 -= extra, sy1 += extra;
  }
  p.left = sx0, p.right = sx1, p.bottom = sy0, p.top = sy1;
  // Eye space looks down -z: near and far are the negated depths.
  p.zNear = -(z1 + 100), p.zFar = -(z0 - 100);
  return p;
}

// Draws a guide of either of the two reference line types and ignores other objects. It has no
// guard: lighting stays off afterwards, so later drawing has to set the state it needs.
void DrawGuideGL(GLDrawContext& ctx, CyberSpace& object, const QBar& bar) {
  Recorder& gl = *ctx.gl;
  if (object.GetType() == OT_QRLINE) {
    // A reference line across the section at its position along the bar.
    auto* line = static_cast<QRLine*>(&object);
    const std::unique_ptr<Pnt3d> at = line->NewPnt3d();
    if (!at) return;
    // The added 65536 keeps guide names clear of the snap names, which end at 16383.
    if (gl.Selecting()) gl.LoadName(static_cast<uint32_t>(line->GetId()) + 65536u, gl.AddOwner({line, 2, 0, 0}));
    gl.Current().lighting = false;
    gl.Color(1, 1, 0);
    gl.Begin(Prim::Lines);
    // A diagonal across the section in the plane x = at->x, running 5 past the corners so that it
    // shows outside the body.
    gl.Vertex3(at->x, -5, -5), gl.Vertex3(at->x, bar.H() + 5, bar.W() + 5);
    gl.End();
  } else if (object.GetType() == OT_QRLINEABS) {
    auto* line = static_cast<QRLineAbs*>(&object);
    if (!line->visible) return;
    if (gl.Selecting()) gl.LoadName(static_cast<uint32_t>(line->GetId()) + 65536u, gl.AddOwner({line, 2, 0, 0}));
    gl.Current().lighting = false;
    gl.Color(1, 0.5f, 0);
    gl.Begin(Prim::Lines);
    gl.Vertex3(line->startPoint.x, line->startPoint.y, line->startPoint.z);
    gl.Vertex3(line->endPoint.x, line->endPoint.y, line->endPoint.z);
    gl.End();
  }
}

Recorder RecordPieceScene(GLDrawContext ctx, QBar& bar, const Projection& projection, const SceneOptions& options) {
  Recorder gl(options.selecting);
  // The context is passed by value, so pointing it at this local recorder leaves the caller's
  // context as it was.
  ctx.gl = &gl;
  gl.LoadIdentity();
  gl.Current().lighting = true;
  auto* profile = dynamic_cast<profiles::QProfile*>(bar.profile);
  (void)projection;
  if (options.drawProfile && profile) {
    // Picking draws the snap primitives first: on a tie of depth with the body they win.
    if (options.selecting) {
      DrawProfileGL(ctx, *profile, kProfileSelection, options.colours);
    } else if (options.useVertexArrays) {
      DrawProfileGLOutline(ctx, *profile, kProfileBody, options.colours);
      // The marker gets its own call after the body, so it still appears when the body call
      // returned early.
      DrawProfileGLOutline(ctx, *profile, kProfileMarker, options.colours);
    } else {
      DrawProfileGL(ctx, *profile, kProfileBody, options.colours);
      DrawProfileGL(ctx, *profile, kProfileMarker, options.colours);
    }
  }
  if (options.drawGuides) {
    // Lines along the bar's sections come first and absolute ones second, whatever their order in
    // the bar's list.
    for (CyberSpace* o : bar.objects)
      if (o->GetType() == OT_QRLINE) DrawGuideGL(ctx, *o, bar);
    for (CyberSpace* o : bar.objects)
      if (o->GetType() == OT_QRLINEABS) DrawGuideGL(ctx, *o, bar);
  }
  if (options.drawMachinings)
    for (QCut* c : bar.cuts) DrawMachiningGL(ctx, *c, kCutDraw);
  // The body, named so that it hides what lies behind it, after what can be picked on its skin.
  if (options.selecting && options.drawProfile && profile) DrawProfileGL(ctx, *profile, kProfileBody, options.colours);
  return gl;
}

}  // namespace preview
