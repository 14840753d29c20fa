#pragma once
// The piece scene drawn with plain fixed-function OpenGL calls into the current context (a
// compatibility-profile context: a window's, the 3D view's own or an offscreen bitmap's): the
// bars' profiles, machinings and guides, the ruler of a print picture, the picked-point marker or
// the picked section edge, the glass pane, the measured pair of points and the tool path, with
// the scene's camera. In selection mode it draws the named profile section for a GL_SELECT pick.
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ui/gl_piece_scene_rules.h"

class CCAMDoc;
class CToolMove;
class CyberSpace;
class QCut;
class QOpenGLFramebufferObject;

namespace glscene {

// The glass data of a profile: the pane's plane, the side it lies on, its inset and direction.
struct GlassData {
  bool defined = false;
  double angle = 0;  // degrees about X
  int side = 1;      // +1 or -1
  double inset = 0;
  int direction = 0;  // 0 or 1
};

// The document as the scene reads it: the program's document and the interaction state that the
// scene draws (the pick, the measure, the display switches), filled by the window that draws.
struct SceneDocument {
  CCAMDoc* doc = nullptr;
  int functionMode = 0;
  int pickMode = 0;
  std::optional<Vec3> pickedPoint;  // GL frame
  int edgeIndex = -1;               // the picked section edge among the profile's edges
  bool sectionDisplay = false, fourSidesDisplay = false, markerDisplay = false;
  bool operationsListMode = false;
  bool shift = false, ctrl = false;
  std::optional<std::pair<Vec3, Vec3>> measured;  // the two points of the measure mode
  const QCut* editedCut = nullptr;                // the machining being edited
  const CyberSpace* editedObject = nullptr;
  bool hideMachiningsInSimulation = false;        // the display conditions of mode 13
  GlassData glass;                                // of the current profile
  // The two move lists (markers, axes; null for none) and the tool path's records.
  const std::vector<CToolMove>* markerMoves = nullptr;
  const std::vector<CToolMove>* axisMoves = nullptr;
  std::vector<ToolPathRecord> toolPath;
};
// The scene's document over `doc`: its mode, its pick filter, the machine's tool moves and its
// operation list as the tool path (the selected operations as arrows).
SceneDocument SceneDocumentOf(CCAMDoc& doc);

// The drawing window's side: its stored camera, target, display lists (0: none), the switch that
// hides objects and the end clip planes of the bar.
struct PieceView {
  bool hasCamera = false;
  double angleA = 0, angleB = 90;
  int turn = 0;
  std::optional<Vec3> target;
  unsigned cornerList = 0, secondCornerList = 0, rotatedCornerList = 0, sceneList = 0, secondSceneList = 0;
  bool hideObjects = false;
  std::function<void(bool on)> setEndClipPlanes;
  std::function<void()> invalidate;
  // Set and cleared after the working-side-3 overlays were drawn.
  bool sideOverlayDrawn = false, sideOverlayPending = true;
};

// One drawing surface's render context.
struct PieceRenderContext {
  SceneDocument doc;
  PieceView* view = nullptr;
  double angleA = 0, angleB = 90;  // elevation and azimuth, degrees
  int turn = 0;                    // the profile turn the angles were computed for
  bool print = false;
  int currentName = 0;             // the name the next guide of a print picture takes
  int viewportWidth = 0;           // for the right corner overlay
  std::vector<uint8_t> scratch;    // freed at the end of each drawing
};

// The whole scene into the current context (`selection`: the named profile section only).
void RenderPieceScene(PieceRenderContext& ctx, bool selection);
// The model-view camera (first step of RenderPieceScene).
void SetupPieceCamera(PieceRenderContext& ctx);
// Marker lines of the first move list, axis lines of the second.
void DrawToolMoveMarkers(const SceneDocument& doc);
void DrawToolMoveAxes(const SceneDocument& doc);
// The tool path of the document and the arrow of one segment.
void DrawToolPath(const SceneDocument& doc);
void DrawToolMoveArrow(const Vec3& from, const Vec3& to);

// What the 3D view draws of the document's tool moves: the markers, the axes and, once tool moves
// are built, the tool path (the view's frame is the GL frame of the scene).
void DrawViewToolPath(CCAMDoc& doc);
// Whether that drawing has anything to draw now.
bool ViewDrawsToolMoves(CCAMDoc& doc);
// Draws with the fixed-function pipeline inside another renderer's frame: its projection and
// model-view (column-major) loaded, every state put back afterwards.
void DrawWithMatrices(const float projection[16], const float modelView[16], const std::function<void()>& draw);

// A memory bitmap to draw the scene into: an offscreen surface with a framebuffer object.
struct BitmapDevice {
  QOffscreenSurface surface;
  QOpenGLContext context;
  std::unique_ptr<QOpenGLFramebufferObject> fbo;
  bool fallback = false;  // the requested format was refused; the platform's default was taken
  BitmapDevice();
  ~BitmapDevice();
};
// The bitmap's pixel format: 24 colour bits without alpha, 32 depth bits and 8 stencil bits in a
// compatibility profile (accumulation buffers have no counterpart here). When the request is
// refused the platform's default format is taken. True when a context exists.
bool SetBitmapPixelFormat(BitmapDevice& device);
// The requested format.
QSurfaceFormat BitmapPixelFormat();

// A picture of the piece scene (print picture: no view, print flag set, the camera's angles and
// target from the context) of `width` x `height` pixels on white, the bars fitted with a margin.
// Null when no bitmap can be made.
QImage RenderPiecePicture(PieceRenderContext& ctx, int width, int height);
// Where a GL-frame point lies in that picture (window pixels, Y downwards).
std::pair<double, double> PicturePoint(const PieceRenderContext& ctx, int width, int height, const Vec3& point);
// The name a GL_SELECT pick of the same picture gives at window point (x, y) (Y downwards) with
// a pick box of `box` pixels; 0 without a hit, none without a bitmap.
std::optional<int> PickPiecePicture(PieceRenderContext& ctx, int width, int height, int x, int y, int box = 4);

}  // namespace glscene
