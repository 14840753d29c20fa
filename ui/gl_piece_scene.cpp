/*
 * Draws pieces with fixed-function OpenGL, either for display or for picking by name.
 * RenderPieceScene settles the viewing angles, sets the light and camera, and hands over to the
 * selection or the normal scene; model parts are first recorded and then replayed at their bar's
 * origin. Display functions need a current context with compatibility features. The picture
 * functions make an offscreen one themselves, and picture, point and pick all take their
 * projection from PictureBox. Drawing order matters, since later parts blend over earlier ones or
 * switch off the depth test.
 */
#include "ui/gl_piece_scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QOpenGLFramebufferObject>
#include <algorithm>
#include <cmath>

#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "libs/mdxfcore/mentities_list.h"
#include "machine/doc_machine.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "platform/dynlib.h"
#include "profiles/qprofile.h"
#include "ui/preview_scene.h"
#include "ui/preview_widget.h"

namespace glscene {

namespace {

// Null covers a missing bar, a bar without profile and a profile of another kind; callers treat
// all three as nothing to measure or draw.
profiles::QProfile* ProfileOf(const QBar* bar) {
  return bar ? dynamic_cast<profiles::QProfile*>(bar->profile) : nullptr;
}

// Where a bar lies in the scene: its origin point in the GL frame.
Vec3 BarOrigin(const QBar& bar) { return GlFramePoint(bar.shapeOffset[0], bar.shapeOffset[1], bar.shapeOffset[2]); }

void Vertex(const Vec3& p) { glVertex3d(p.x, p.y, p.z); }

// Opens its own primitive, so it must not be called between glBegin and glEnd.
void Line(const Vec3& a, const Vec3& b) {
  glBegin(GL_LINES);
  Vertex(a), Vertex(b);
  glEnd();
}

// A nonzero setting selects the face-by-face drawing; without runtime data the vertex arrays are
// used.
bool UseDrawGL() { return cpdata && cpdata->DontUseVertexBuffer != 0; }

// The preview's drawing context for the model drawings of this scene.
preview::GLDrawContext DrawContext(const PieceRenderContext& ctx, preview::Recorder& gl) {
  // The context points at the caller's recorder and must not be used after it is gone.
  preview::GLDrawContext c;
  c.gl = &gl;
  c.pDoc = ctx.doc.doc;
  c.nSnapMode = ctx.doc.pickMode;
  c.dViewAngle1 = ctx.angleA;
  c.dViewAngle2 = ctx.angleB;
  c.bPrinting = ctx.print;
  c.ctrl = ctx.doc.ctrl;
  c.functionMode = ctx.doc.functionMode;
  c.pieceCount = ctx.doc.doc ? ctx.doc.doc->BarCount() : 0;
  return c;
}

// Records one model drawing and plays it into the current context at `at`.
void Draw(const PieceRenderContext& ctx, bool selection, const Vec3& at,
          const std::function<void(preview::GLDrawContext&)>& draw) {
  // Nothing reaches OpenGL while draw runs; it fills the recorder, and the replay below does the
  // drawing.
  preview::Recorder gl(selection);
  preview::GLDrawContext c = DrawContext(ctx, gl);
  draw(c);
  // The replay sets the lighting of each batch; the scene's own state goes on after it.
  const GLboolean lit = glIsEnabled(GL_LIGHTING);
  // The translation must be in place before the replay and is undone after it, so consecutive
  // drawings do not add up their offsets.
  glPushMatrix();
  glTranslated(at.x, at.y, at.z);
  if (selection) preview::ReplaySelection(gl);
  else preview::ReplayScene(gl);
  glPopMatrix();
  if (lit) glEnable(GL_LIGHTING);
  else glDisable(GL_LIGHTING);
}

// The profile of `bar` in a draw mode: the face-by-face drawing or the vertex arrays'.
void DrawProfile(const PieceRenderContext& ctx, QBar& bar, int mode, bool arrays, bool selection = false,
                 const std::optional<Vec3>& at = std::nullopt) {
  profiles::QProfile* profile = ProfileOf(&bar);
  if (!profile) return;
  // An explicit position replaces the bar's origin; the four-sides drawing passes zero because its
  // matrix already holds the place.
  Draw(ctx, selection, at.value_or(BarOrigin(bar)), [&](preview::GLDrawContext& c) {
    if (arrays) preview::DrawProfileGLOutline(c, *profile, mode);
    else preview::DrawProfileGL(c, *profile, mode);
  });
}

void DrawMachinings(const PieceRenderContext& ctx, const std::vector<QCut*>& cuts, const QBar& at, int mode,
                    bool selection, const QCut* except = nullptr) {
  // The excepted cut is left out so that NormalScene can draw it once, later, in its edited form.
  Draw(ctx, selection, BarOrigin(at), [&](preview::GLDrawContext& c) {
    for (QCut* cut : cuts)
      if (cut != except) preview::DrawMachiningGL(c, *cut, mode);
  });
}

// The type test comes first, as the cast to QRLine is valid only after it.
bool IsGuideInX(const CyberSpace* o) {
  return o->GetType() == OT_QRLINE && static_cast<const QRLine*>(o)->kind == 2;
}

// Objects above type 256 of the bar: its guides (guides in X left out in the end view A 0, B 90).
void DrawObjects(const PieceRenderContext& ctx, QBar& bar, bool selection, const CyberSpace* except) {
  // The angles are compared exactly, so a view turned even slightly away from the end still shows
  // the guides in X.
  const bool endView = ctx.angleA == 0 && ctx.angleB == 90;
  Draw(ctx, selection, BarOrigin(bar), [&](preview::GLDrawContext& c) {
    for (CyberSpace* o : bar.objects) {
      if (o == except || o->GetType() <= 256 || (endView && IsGuideInX(o))) continue;
      preview::DrawGuideGL(c, *o, bar);
    }
  });
}

// Operations list mode shows all bars of the document; otherwise the list holds the current bar or
// is empty.
std::vector<QBar*> ShownBars(const SceneDocument& d) {
  if (!d.doc) return {};
  if (d.operationsListMode) return d.doc->m_vBar;
  return d.doc->m_currentBar ? std::vector<QBar*>{d.doc->m_currentBar} : std::vector<QBar*>{};
}

int WorkingSide(const QBar& bar) { return bar.defaultSide; }

// The corner overlay list placed at window point (x, y) at depth 0.05.
void PlaceOverlay(unsigned list, double x, double y, const std::function<void()>& turn = {}) {
  // List 0 means that the overlay was never made. The current matrices turn the window point into
  // a scene point, which keeps the overlay in its corner however the camera stands. OpenGL counts
  // y from the bottom, so (35, 35) is near the lower left.
  if (!list) return;
  GLdouble model[16], proj[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, proj);
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLdouble wx = 0, wy = 0, wz = 0;
  // Matrices that cannot be inverted give no scene point, and the overlay is left out.
  if (gluUnProject(x, y, 0.05, model, proj, viewport, &wx, &wy, &wz) != GL_TRUE) return;
  glPushMatrix();
  glTranslated(wx, wy, wz);
  // Turned after the move, so the list rotates about its own origin and stays in its corner.
  if (turn) turn();
  glCallList(list);
  glPopMatrix();
}

// Uses the view and the document without a test; the caller must have both.
void DrawOverlays(PieceRenderContext& ctx, const QBar& bar) {
  PieceView& v = *ctx.view;
  if (WorkingSide(bar) == 3) {
    PlaceOverlay(v.cornerList, 35, 35);
    if (v.secondSceneList) glCallList(v.secondSceneList);
    // Records in the view that the side overlay has been drawn and is no longer waiting.
    v.sideOverlayDrawn = true;
    v.sideOverlayPending = false;
    return;
  }
  PlaceOverlay(v.cornerList, 35, 35);
  const CCAMDoc::HeadState head = ctx.doc.doc->m_head;
  // The lower right corner: a viewport 800 wide gives x = 765. OpenGL applies the last rotation
  // first, so the list is tilted about X by angle1 and then turned about Z by -angle2.
  PlaceOverlay(v.secondCornerList, ctx.viewportWidth - 35, 35, [&] {
    glRotated(-head.angle2, 0, 0, 1);
    glRotated(head.angle1, 1, 0, 0);
  });
  if (v.sceneList) glCallList(v.sceneList);
}

// Calls must come in pairs. Depth writing is off in between so that a translucent face does not
// hide what is drawn behind it later; switching off sets fixed values and does not restore an
// earlier blend state.
void Translucent(bool on) {
  if (on) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
}

void DrawRuler(const PieceRenderContext& ctx, const QBar& bar) {
  const profiles::QProfile* p = ProfileOf(&bar);
  // A missing profile counts as zero height and width; RulerFor may also decline, and then no
  // ruler is drawn.
  const auto ruler = RulerFor(bar.L(), ctx.angleA, p ? p->zmax : 0, p ? p->ymax : 0);
  if (!ruler) return;
  glColor3f(0, 0, 0);
  glBegin(GL_LINES);
  // GL_LINES takes the vertices in twos, so the base line and each tick are separate strokes.
  Vertex(ruler->from), Vertex(ruler->to);
  for (const auto& [a, b] : ruler->ticks) Vertex(a), Vertex(b);
  glEnd();
}

// The section edge of the edge index along the bar, as a translucent red band.
void DrawSectionBand(PieceRenderContext& ctx, const QBar& bar) {
  const profiles::QProfile* p = ProfileOf(&bar);
  if (!p || ctx.doc.edgeIndex < 0) return;
  const MEntity* e = p->outlineEntities.first;
  // Index 0 is the first entity and index 2 is reached by two steps. The check after the loop
  // drops an index beyond the end of the list.
  for (int i = 0; i < ctx.doc.edgeIndex && e; ++i) e = e->next;
  if (!e || ctx.doc.edgeIndex >= p->outlineEntities.count) return;
  if (ctx.view && ctx.view->setEndClipPlanes) ctx.view->setEndClipPlanes(true);
  Translucent(true);
  glColor4f(1, 0, 0, 0.25f);
  const double L = bar.L();
  glBegin(GL_QUADS);
  // A section point (x, y) lies at GL (X, y, x).
  glVertex3d(0, e->y1, e->x1), glVertex3d(L, e->y1, e->x1);
  glVertex3d(L, e->y2, e->x2), glVertex3d(0, e->y2, e->x2);
  glEnd();
  Translucent(false);
  // The end planes must not go on cutting what is drawn after the band.
  if (ctx.view) {
    glDisable(GL_CLIP_PLANE1);
    glDisable(GL_CLIP_PLANE2);
  }
}

void DrawPickMarker(PieceRenderContext& ctx, const QBar& bar) {
  const SceneDocument& d = ctx.doc;
  // The marker needs both a picked point and an active function. Some pick modes show the section
  // band in its place, and modes without a bitmap show nothing.
  if (!d.pickedPoint || d.functionMode == 0) return;
  if (ShowsSectionBand(d.pickMode)) {
    DrawSectionBand(ctx, bar);
    return;
  }
  const auto rows = PickMarkerRows(d.pickMode);
  if (!rows) return;
  glPushMatrix();
  glTranslated(d.pickedPoint->x, d.pickedPoint->y, d.pickedPoint->z);
  // Without the depth test the marker stays visible even when the point lies behind or inside the
  // piece.
  glDisable(GL_DEPTH_TEST);
  glColor4f(1, 0, 0, 1);
  // The raster position takes over the current colour when it is set, so glColor must come before
  // it.
  glRasterPos3d(0, 0, 0);
  // A row of 8 pixels is one byte. With the default alignment of 4, OpenGL would look for the next
  // row four bytes further on.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The origin (4, 4) centres the 8 by 8 bitmap on the point.
  glBitmap(8, 8, 4, 4, 0, 0, rows->data());
  glEnable(GL_DEPTH_TEST);
  glPopMatrix();
}

// Returns the section's middle as (y, z): y from 0 to 60 and z from -20 to 80 give (30, 30).
// Without a profile it is (0, 0).
std::pair<double, double> ProfileMiddle(const QBar* bar) {
  const profiles::QProfile* p = ProfileOf(bar);
  if (!p) return {0, 0};
  return {(p->ymin + p->ymax) / 2, (p->zmin + p->zmax) / 2};
}

void GlassSquare(double y, double x0, double x1, double z0, double z1) {
  glBegin(GL_TRIANGLES);
  glVertex3d(x0, y, z0), glVertex3d(x1, y, z0), glVertex3d(x1, y, z1);
  glVertex3d(x0, y, z0), glVertex3d(x1, y, z1), glVertex3d(x0, y, z1);
  glEnd();
}

void DrawGlass(const PieceRenderContext& ctx, const QBar& bar, bool arrow) {
  const GlassData& g = ctx.doc.glass;
  if (!g.defined) return;
  const auto [ym, zm] = ProfileMiddle(&bar);
  const double L = bar.L(), n = g.side, w = g.inset;
  glPushMatrix();
  // Section z lies on GL y and section y on GL z, hence the swapped order. The rotation that
  // follows then turns about the lengthwise axis through the section's middle.
  glTranslated(0, zm, ym);
  glRotated(g.angle, 1, 0, 0);
  if (!arrow) {
    Translucent(true);
    glColor4f(0, 1, 1, 0.1f);
    // Two parallel sheets 4 apart stand for the pane. With L = 1000, inset 50 and side 1, each
    // spans x from 50 to 950 and z from -50 to -950; side -1 puts it on the positive side.
    GlassSquare(2, w, L - w, -n * w, -n * (L - w));
    GlassSquare(-2, w, L - w, -n * w, -n * (L - w));
    Translucent(false);
  } else {
    // The arrow stands 100 units out on the side away from the pane, which extends towards -n.
    glTranslated(0, 0, 100 * n);
    glLineWidth(2);
    glColor3f(1, 0, 0);
    // The side and the direction decide together: seen from the opposite side, the same direction
    // value gives the reverse arrow.
    const bool forward = (n > 0 && g.direction == 1) || (n < 0 && g.direction == 0);
    const double from = forward ? L / 4 : 3 * L / 4, to = forward ? 3 * L / 4 : L / 4;
    // The head strokes run back from the tip. For L = 1000 a forward arrow goes from 250 to 750,
    // with strokes ending at x = 675 and z = 40 and -40.
    const double back = forward ? -75 : 75;
    glBegin(GL_LINES);
    glVertex3d(from, 1, 0), glVertex3d(to, 1, 0);
    glVertex3d(to, 1, 0), glVertex3d(to + back, 1, 40);
    glVertex3d(to, 1, 0), glVertex3d(to + back, 1, -40);
    glEnd();
    glLineWidth(1);
  }
  glPopMatrix();
}

void DrawMeasure(const SceneDocument& d) {
  if (d.functionMode != FUNCTION_MEASURE || !d.measured) return;
  const auto [p1, p2] = *d.measured;
  // The marks and the measured line are to show through the piece, so the depth test is off until
  // they are drawn.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glColor3f(0, 0, 0);
  // Marks each end with a cross of three strokes, 10 units long, along the axes.
  for (const Vec3& p : {p1, p2}) {
    Line({p.x - 5, p.y, p.z}, {p.x + 5, p.y, p.z});
    Line({p.x, p.y - 5, p.z}, {p.x, p.y + 5, p.z});
    Line({p.x, p.y, p.z - 5}, {p.x, p.y, p.z + 5});
  }
  glLineWidth(2);
  glColor3f(0, 0.9f, 0);
  Line(p2, p1);
  glLineWidth(1);
  glEnable(GL_DEPTH_TEST);
  Translucent(true);
  glColor4f(1, 1, 1, 0.4f);
  const auto rect = [](const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& e) {
    glBegin(GL_QUADS);
    Vertex(a), Vertex(b), Vertex(c), Vertex(e);
    glEnd();
  };
  // When the points share a coordinate, the rectangle they span in that plane is shaded. For (0,
  // 0, 0) and (0, 30, 40) the corners are (0, 0, 0), (0, 30, 0), (0, 30, 40) and (0, 0, 40). The
  // comparison is exact.
  if (p1.x == p2.x) rect(p1, {p1.x, p2.y, p1.z}, p2, {p1.x, p1.y, p2.z});
  if (p1.y == p2.y) rect(p1, {p2.x, p1.y, p1.z}, p2, {p1.x, p1.y, p2.z});
  if (p1.z == p2.z) rect(p1, {p2.x, p1.y, p1.z}, p2, {p1.x, p2.y, p1.z});
  Translucent(false);
  glEnable(GL_LIGHTING);
}

void SelectionScene(PieceRenderContext& ctx, QBar& bar) {
  const SceneDocument& d = ctx.doc;
  const int mode = d.pickMode;
  // The name stack must hold an entry before a name can be loaded into it, so a 0 is pushed first
  // and popped at the end.
  glInitNames();
  glPushName(0);
  // In modes 512 and 1024 the end planes cut both profile passes; in the other modes the first
  // pass is drawn whole and only the body is cut.
  const bool clipFirst = mode == 512 || mode == 1024;
  const auto clip = [&] {
    if (ctx.view && ctx.view->setEndClipPlanes) ctx.view->setEndClipPlanes(true);
  };
  if (clipFirst) clip();
  DrawProfile(ctx, bar, preview::kProfileSelection, false, true);
  if (!clipFirst) clip();
  DrawProfile(ctx, bar, preview::kProfileBody, false, true);
  glDisable(GL_CLIP_PLANE1);
  glDisable(GL_CLIP_PLANE2);
  // Machinings can be picked in mode 0 only, guides also in modes 512 and 1024 unless the view
  // hides them. The end planes are off by now, so neither is cut.
  if (mode == 0 && !bar.cuts.empty())
    for (QBar* b : d.doc->m_vBar) DrawMachinings(ctx, b->cuts, *b, preview::kCutDraw, true);
  if ((mode == 0 || mode == 512 || mode == 1024) && !bar.objects.empty() && !(ctx.view && ctx.view->hideObjects))
    DrawObjects(ctx, bar, true, nullptr);
  glPopName();
}

void NormalScene(PieceRenderContext& ctx, QBar& bar) {
  const SceneDocument& d = ctx.doc;
  CCAMDoc& doc = *d.doc;
  const bool arrays = !UseDrawGL();
  // Holding shift suspends the section display, and the profiles are then drawn as solid bodies
  // again.
  const bool sections = d.sectionDisplay && !d.shift;
  const std::vector<QBar*> shown = ShownBars(d);
  if (ctx.view) DrawOverlays(ctx, bar);
  if (!sections)
    for (QBar* b : shown) DrawProfile(ctx, *b, preview::kProfileBody, arrays);
  glDisable(GL_LIGHTING);
  if (!(d.functionMode == FUNCTION_SIMULATE_ALL && d.hideMachiningsInSimulation)) {
    // The edited cut is passed as the exception here and drawn separately further down.
    for (QBar* b : shown)
      if (!bar.cuts.empty()) DrawMachinings(ctx, b->cuts, *b, preview::kCutDraw, false, d.editedCut);
    if (!bar.cuts2.empty()) DrawMachinings(ctx, bar.cuts2, bar, preview::kCutDraw | preview::kCutListed, false);
  }
  if (ctx.view && ctx.view->sceneList) glCallList(ctx.view->sceneList);
  // The transparent bodies come after the solid parts and machinings, so that they blend over what
  // is already in the picture.
  if (sections || WorkingSide(bar) == 3) {
    for (QBar* b : doc.m_vBar) DrawProfile(ctx, *b, preview::kProfileBody | preview::kProfileTransparent, arrays);
    if (d.fourSidesDisplay) {
      glPushMatrix();
      const Vec3 o = BarOrigin(bar);
      glTranslated(o.x, o.y, o.z);
      // Each step moves one bar length on and turns 90 degrees, and the steps add up. With L =
      // 1000 the copies start at (1000, 0), (1000, 1000) and (0, 1000) from the bar's origin and
      // close a square with the bar itself.
      for (int i = 0; i < 3; ++i) {
        glTranslated(bar.L(), 0, 0);
        glRotated(90, 0, 0, 1);
        DrawProfile(ctx, bar, preview::kProfileBody | preview::kProfileTransparent, arrays, false, Vec3{});
      }
      glPopMatrix();
    }
  }
  // Drawn at the cut's own bar, which need not be the current one. During simulation it looks like
  // any other cut; otherwise the edited flag is added.
  if (d.editedCut && d.editedCut->bar) {
    const int mode = (d.functionMode == FUNCTION_SIMULATE || d.functionMode == FUNCTION_SIMULATE_ALL)
                         ? preview::kCutDraw : preview::kCutDraw | preview::kCutEdited;
    DrawMachinings(ctx, {const_cast<QCut*>(d.editedCut)}, *d.editedCut->bar, mode, false);
  }
  int named = 0;
  if (!bar.objects.empty()) {
    if (ctx.view) {
      if (!ctx.view->hideObjects) DrawObjects(ctx, bar, false, d.editedObject);
    } else {
      // A print picture shows only the marked guides in X, each under a name of its own.
      for (CyberSpace* o : bar.objects) {
        if (!IsGuideInX(o) || !static_cast<QRLine*>(o)->printMarked) continue;
        // Set before the drawing so that it applies to this guide; numbering starts at 0 and skips
        // guides that are not drawn.
        ctx.currentName = named++;
        Draw(ctx, false, BarOrigin(bar), [&](preview::GLDrawContext& c) { preview::DrawGuideGL(c, *o, bar); });
      }
    }
  }
  // The ruler is for prints in which no marked guide was drawn; named is still 0 when a view is
  // present or nothing was marked.
  if (WorkingSide(bar) != 3 && ctx.print && named == 0) DrawRuler(ctx, bar);
  DrawPickMarker(ctx, bar);
  const bool hasBars = doc.BarCount() > 0;
  if ((d.ctrl || d.pickMode == 8192 || d.functionMode == FUNCTION_DEFPRO) && hasBars)
    DrawProfile(ctx, bar, preview::kProfileMarker, arrays);
  if (d.fourSidesDisplay && hasBars) {
    DrawGlass(ctx, bar, false);
    if (d.ctrl) DrawGlass(ctx, bar, true);
  }
  if (hasBars && d.markerMoves && !d.markerMoves->empty()) DrawToolPath(d);
  DrawMeasure(d);
}

}  // namespace

// Collects the display state into a snapshot that points into the document and its machine. Build
// it anew for each drawing and do not keep it beyond a change to either.
SceneDocument SceneDocumentOf(CCAMDoc& doc) {
  SceneDocument d;
  d.doc = &doc;
  d.functionMode = doc.m_nFunction;
  d.pickMode = doc.m_nSelectionFilter;
  d.operationsListMode = doc.app.operationsMode;
  d.shift = doc.app.shift;
  d.ctrl = doc.app.ctrl;
  // The type is tested before the cast, and a selected cut counts as edited only in FUNCTION_LAV.
  if (doc.m_pSelectedObject && doc.m_pSelectedObject->GetType() == OT_QCUT && doc.m_nFunction == FUNCTION_LAV)
    d.editedCut = static_cast<const QCut*>(doc.m_pSelectedObject);
  // A document whose machine state was never made has no tool path yet.
  if (const auto* m = dynamic_cast<const machine::DocMachine*>(doc.m_machine.get())) {
    d.markerMoves = &m->toolPaths.toolMoves.moves;
    d.toolPath = ToolPathRecords(m->toolPaths.operations);
  }
  return d;
}

// Multiplies onto the current matrix, so the caller saves and restores it.
void SetupPieceCamera(PieceRenderContext& ctx) {
  QBar* bar = ctx.doc.doc ? ctx.doc.doc->m_currentBar : nullptr;
  const auto [ym, zm] = ProfileMiddle(bar);
  // Placed ahead of gluLookAt, the turn acts on the finished view: the picture rotates about the
  // projected section centre, not about the scene origin.
  if (ctx.turn != 0) {
    const Vec3 t = TurnCentre(ym, zm, ctx.angleA, ctx.angleB);
    glTranslated(t.x, t.y, t.z);
    glRotated(ctx.turn, 0, 0, 1);
    glTranslated(-t.x, -t.y, -t.z);
  }
  const Vec3 target = ctx.view && ctx.view->target ? *ctx.view->target : Vec3{};
  const PieceCamera cam = CameraFor(ctx.angleA, ctx.angleB, target, ctx.print);
  // CameraFor may change angle A; it is written back because later steps, such as the end view
  // test and the ruler, read it from the context.
  ctx.angleA = cam.angleA;
  gluLookAt(cam.eye.x, cam.eye.y, cam.eye.z, cam.target.x, cam.target.y, cam.target.z, cam.up.x, cam.up.y, cam.up.z);
  if (bar && ctx.doc.doc && TiltsSideBars(ctx.doc.doc->settings.machineType) && WorkingSide(*bar) == 0) {
    glTranslated(ym, zm, 0);
    // Coming after gluLookAt, this tilts the piece itself. A head angle of 90 gives no tilt, and
    // 60 gives 30 degrees about negative X.
    glRotated(90 - ctx.doc.doc->m_head.angle1, -1, 0, 0);
    glRotated(ctx.turn, -1, 0, 0);
    glTranslated(-ym, -zm, 0);
  }
}

void RenderPieceScene(PieceRenderContext& ctx, bool selection) {
  if (ctx.view && ctx.view->hasCamera) {
    ctx.angleA = ctx.view->angleA;
    ctx.angleB = ctx.view->angleB;
    ctx.turn = ctx.view->turn;
  }
  CCAMDoc* doc = ctx.doc.doc;
  QBar* bar = doc ? doc->m_currentBar : nullptr;
  // Nothing is drawn and no GL state is touched without a bar that has a profile.
  if (!doc || doc->BarCount() == 0 || !ProfileOf(bar)) return;
  const int profileTurn = ProfileOf(bar)->pieceTurn;
  // When the profile's turn differs from the context's, the view is mirrored to match: A 30 and B
  // 60 become -30 and 120. The view is then asked to repaint.
  if (profileTurn != ctx.turn) {
    ctx.angleA = -ctx.angleA;
    ctx.angleB = 180 - ctx.angleB;
    ctx.turn = profileTurn;
    if (ctx.view && ctx.view->invalidate) ctx.view->invalidate();
  }
  glPushMatrix();
  const GLfloat ambient[4] = {0.4f, 0.4f, 0.4f, 1}, diffuse[4] = {0.55f, 0.55f, 0.55f, 1};
  const GLfloat specular[4] = {0.4f, 0.4f, 0.4f, 1}, position[4] = {10000, 5000, 13000, 1};
  glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT1, GL_SPECULAR, specular);
  // OpenGL transforms a light position by the matrix current at this call. Set before the camera,
  // the light keeps its place relative to the viewer as the piece turns.
  glLightfv(GL_LIGHT1, GL_POSITION, position);
  glEnable(GL_LIGHT1);
  glEnable(GL_LIGHTING);
  // Inner faces can be seen at open ends and through cuts, so back faces need lighting too.
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  SetupPieceCamera(ctx);
  if (selection) SelectionScene(ctx, *bar);
  else NormalScene(ctx, *bar);
  glEnable(GL_LIGHTING);
  glPopMatrix();
  // Clearing alone would keep the capacity; shrink_to_fit asks for the memory to be released.
  ctx.scratch.clear();
  ctx.scratch.shrink_to_fit();
}

void DrawToolMoveMarkers(const SceneDocument& doc) {
  if (!doc.markerDisplay || !doc.markerMoves) return;
  glDisable(GL_LIGHTING);
  for (const ColouredLine& l : ToolMoveMarkerLines(*doc.markerMoves)) {
    glColor3f(l.colour[0], l.colour[1], l.colour[2]);
    Line(l.from, l.to);
  }
  glEnable(GL_LIGHTING);
}

void DrawToolMoveAxes(const SceneDocument& doc) {
  if (!doc.axisMoves) return;
  glDisable(GL_LIGHTING);
  for (const ColouredLine& l : ToolMoveAxisLines(*doc.axisMoves)) {
    glColor3f(l.colour[0], l.colour[1], l.colour[2]);
    Line(l.from, l.to);
  }
  glEnable(GL_LIGHTING);
}

// The head strokes start at from, so the arrow's tip is there and not at to. No head, no arrow:
// the line is then left out as well.
void DrawToolMoveArrow(const Vec3& from, const Vec3& to) {
  const auto head = ArrowHeadFor(from, to);
  if (!head) return;
  glLineWidth(3);
  glColor3f(1, 0, 0);
  glBegin(GL_LINES);
  Vertex(from), Vertex(to);
  Vertex(from), Vertex(head->stroke1);
  Vertex(from), Vertex(head->stroke2);
  glEnd();
  glLineWidth(1);
}

void DrawToolPath(const SceneDocument& doc) {
  CCAMDoc* d = doc.doc;
  // Gives ToolPathSegments the end point of a cut by its indexes, or nothing if an index is out of
  // range, the cut is muted or it has no end point.
  const auto cutEnd = [d](int barIndex, int cutIndex) -> std::optional<Vec3> {
    if (!d || barIndex < 0 || barIndex >= d->BarCount()) return std::nullopt;
    const QBar* bar = d->m_vBar[barIndex];
    if (cutIndex < 0 || cutIndex >= static_cast<int>(bar->cuts.size())) return std::nullopt;
    QCut* cut = bar->cuts[cutIndex];
    if (cut->IsMuted()) return std::nullopt;
    // The call hands over a new point, which the unique_ptr frees on return.
    const std::unique_ptr<Pnt3d> end = cut->NewPathEndPnt3dOnBar();
    if (!end) return std::nullopt;
    return Vec3{end->x, end->y, end->z};
  };
  const std::vector<PathSegment> segments = ToolPathSegments(doc.toolPath, cutEnd);
  if (segments.empty()) return;
  glDisable(GL_LIGHTING);
  for (const PathSegment& s : segments) {
    if (s.arrow) {
      DrawToolMoveArrow(s.from, s.to);
    } else {
      glColor3f(1, 1, 1);
      Line(s.from, s.to);
    }
  }
  glEnable(GL_LIGHTING);
}

void DrawViewToolPath(CCAMDoc& doc) {
  const SceneDocument d = SceneDocumentOf(doc);
  DrawToolMoveMarkers(d);
  DrawToolMoveAxes(d);
  if (doc.BarCount() > 0 && d.markerMoves && !d.markerMoves->empty()) DrawToolPath(d);
}

// Repeats the conditions under which DrawViewToolPath draws, without drawing; a change to one must
// be made in the other.
bool ViewDrawsToolMoves(CCAMDoc& doc) {
  const SceneDocument d = SceneDocumentOf(doc);
  const auto some = [](const std::vector<CToolMove>* moves) { return moves && !moves->empty(); };
  return (d.markerDisplay && some(d.markerMoves)) || some(d.axisMoves) || (doc.BarCount() > 0 && some(d.markerMoves));
}

void DrawWithMatrices(const float projection[16], const float modelView[16], const std::function<void()>& draw) {
  // The attributes include the matrix mode but not the matrices, which are pushed separately. draw
  // must leave the matrix stacks balanced, or the pops below restore the wrong entries.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadMatrixf(projection);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadMatrixf(modelView);
  draw();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
}

// ---- the memory bitmap ----------------------------------------------------------------------

BitmapDevice::BitmapDevice() = default;

BitmapDevice::~BitmapDevice() {
  // A framebuffer can only be deleted while its context is current, so it is released here, before
  // the members are destroyed.
  if (fbo && context.makeCurrent(&surface)) {
    fbo.reset();
    context.doneCurrent();
  }
}

QSurfaceFormat BitmapPixelFormat() {
  QSurfaceFormat f;
  f.setRenderableType(QSurfaceFormat::OpenGL);
  // Matrix stacks, display lists and selection mode do not exist in a core profile.
  f.setProfile(QSurfaceFormat::CompatibilityProfile);
  f.setRedBufferSize(8);
  f.setGreenBufferSize(8);
  f.setBlueBufferSize(8);
  f.setAlphaBufferSize(0);
  f.setDepthBufferSize(32);
  f.setStencilBufferSize(8);
  f.setStereo(false);
  f.setSwapBehavior(QSurfaceFormat::SingleBuffer);
  return f;
}

bool SetBitmapPixelFormat(BitmapDevice& device) {
  platform::KeepGlDriverLoadedUnderSanitizer();
  const auto tryFormat = [&](const QSurfaceFormat& format) {
    // Destroyed first because a surface takes its format at creation; the second attempt would
    // otherwise keep the surface of the first. On success the context stays current for the
    // caller.
    device.surface.destroy();
    device.surface.setFormat(format);
    device.surface.create();
    device.context.setFormat(format);
    return device.surface.isValid() && device.context.create() && device.context.makeCurrent(&device.surface);
  };
  device.fallback = false;
  if (tryFormat(BitmapPixelFormat())) return true;
  device.fallback = true;
  // The second attempt starts from the application's default format but still demands the
  // compatibility profile; device.fallback records that it was used.
  QSurfaceFormat fallback = QSurfaceFormat::defaultFormat();
  fallback.setProfile(QSurfaceFormat::CompatibilityProfile);
  return tryFormat(fallback);
}

namespace {

// Uses the same inputs as SetupPieceCamera, so the box is fitted for the camera that will draw.
PieceCamera PictureCamera(const PieceRenderContext& ctx) {
  const Vec3 target = ctx.view && ctx.view->target ? *ctx.view->target : Vec3{};
  return CameraFor(ctx.angleA, ctx.angleB, target, ctx.print);
}

// The bitmap made current with a framebuffer of the size; null when it cannot be made.
std::unique_ptr<BitmapDevice> MakeBitmap(int width, int height) {
  // Failure at any step returns null, and the unique_ptr cleans up the partly made device. On
  // success the framebuffer is bound and ready to draw into.
  if (width <= 0 || height <= 0) return nullptr;
  auto device = std::make_unique<BitmapDevice>();
  if (!SetBitmapPixelFormat(*device)) return nullptr;
  QOpenGLFramebufferObjectFormat f;
  // A framebuffer object has no depth buffer by default, and the scene relies on the depth test.
  f.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
  device->fbo = std::make_unique<QOpenGLFramebufferObject>(width, height, f);
  if (!device->fbo->isValid() || !device->fbo->bind()) return nullptr;
  return device;
}

// The orthographic box of the picture around the shown bars as the camera sees them.
std::array<double, 4> PictureBox(const PieceRenderContext& ctx, int width, int height) {
  std::vector<Vec3> corners;
  for (QBar* b : ShownBars(ctx.doc)) {
    const profiles::QProfile* p = ProfileOf(b);
    // The largest absolute extent serves for both axes: y from -10 to 60 and z from 0 to 80 give s
    // = 80, so the corners lie 120 either side of the origin.
    const double s = p ? std::max({std::fabs(p->ymin), std::fabs(p->ymax), std::fabs(p->zmin), std::fabs(p->zmax)}) : 0;
    const Vec3 o = BarOrigin(*b);
    for (double x : {0.0, b->L()})
      for (double y : {-s - 40, s + 40})
        for (double z : {-s - 40, s + 40}) corners.push_back({o.x + x, o.y + y, o.z + z});
  }
  // The cast keeps the aspect ratio from being cut to a whole number by integer division.
  return FitOrthoBox(PictureCamera(ctx), corners, double(width) / height, 0.05);
}

void PictureProjection(const PieceRenderContext& ctx, int width, int height) {
  const auto box = PictureBox(ctx, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The near plane is negative, so parts behind the eye point are drawn as well.
  glOrtho(box[0], box[1], box[2], box[3], -10000, 10000);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void PrepareDrawing(const PieceRenderContext& ctx, int width, int height) {
  glViewport(0, 0, width, height);
  glClearColor(1, 1, 1, 1);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  // Keeps normals at unit length under scaling, which the lighting needs.
  glEnable(GL_NORMALIZE);
  PictureProjection(ctx, width, height);
}

}  // namespace

QImage RenderPiecePicture(PieceRenderContext& ctx, int width, int height) {
  const auto device = MakeBitmap(width, height);
  if (!device) return {};
  PrepareDrawing(ctx, width, height);
  RenderPieceScene(ctx, false);
  // The bitmap has no alpha: blended drawing must not leave a coverage that the picture would
  // read as transparency.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  // Only alpha is writable here, and the clear colour set in PrepareDrawing has alpha 1, so the
  // colours stay and each pixel becomes opaque.
  glClear(GL_COLOR_BUFFER_BIT);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glFinish();
  // The image is read while the framebuffer and its context still exist; both go with the device
  // on return.
  QImage image = device->fbo->toImage();
  device->fbo->release();
  return image;
}

std::pair<double, double> PicturePoint(const PieceRenderContext& ctx, int width, int height, const Vec3& point) {
  const auto box = PictureBox(ctx, width, height);
  const Vec3 e = EyeFramePoint(PictureCamera(ctx), point);
  // Image y counts down from the top, hence box[3] - e.y. With a box of -100 to 100 by -50 to 50
  // and a picture of 400 by 200, the eye point (50, 25) lands on (300, 50).
  return {(e.x - box[0]) / (box[1] - box[0]) * width, (box[3] - e.y) / (box[3] - box[2]) * height};
}

std::optional<int> PickPiecePicture(PieceRenderContext& ctx, int width, int height, int x, int y, int box) {
  const auto device = MakeBitmap(width, height);
  if (!device) return std::nullopt;
  PrepareDrawing(ctx, width, height);
  // Saved because the pick matrix has to stand in front of the projection: it is loaded first and
  // this one multiplied on after it.
  GLdouble projection[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  std::vector<GLuint> buffer(1 << 16);
  // The buffer must be given before selection mode is entered.
  glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
  glRenderMode(GL_SELECT);
  GLint viewport[4] = {0, 0, width, height};
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Aims at the pixel's centre and turns y over for OpenGL: in a picture 200 high, y = 10 becomes
  // 189.5.
  gluPickMatrix(x + 0.5, height - (y + 0.5), box, box, viewport);
  glMultMatrixd(projection);
  glMatrixMode(GL_MODELVIEW);
  RenderPieceScene(ctx, true);
  // Leaving selection mode returns the number of hit records, or -1 if the buffer was too small;
  // PickNearestName receives that value as it is.
  const GLint hits = glRenderMode(GL_RENDER);
  device->fbo->release();
  return PickNearestName(cpdata && cpdata->InvertedZbuffer, hits, buffer.data(), buffer.size());
}

}  // namespace glscene
