#pragma once
// The OpenGL piece preview's scene: the profile's body, its flat outline, orientation marker and
// reference frame, the profile's pickable snap primitives with their selection names, the
// machinings' contours, walls, passes and blade bodies, and the reference lines. The drawing
// code speaks a small fixed-function vocabulary (begin/vertex/end, colour, name, matrix stack,
// render state) to a recorder; the preview widget replays what was recorded through OpenGL and
// the pick tests the same primitives, so both see one scene.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CCAMDoc;
class CyberSpace;
class QBar;
class QCut;
namespace profiles {
class QProfile;
}

namespace preview {

enum class Prim { Points, Lines, LineStrip, LineLoop, Triangles, TriangleStrip, Quads, Polygon };

struct Vertex {
  double x = 0, y = 0, z = 0;        // world coordinates (the modelview applied)
  float r = 0, g = 0, b = 0, a = 1;  // colour
  double nx = 0, ny = 0, nz = 0;     // normal, world
};

// Render state of one batch.
struct State {
  bool lighting = true;
  bool blend = false;
  bool depthWrite = true;
  bool polygonOffset = false;
  bool wireframe = false;  // polygons drawn as lines
  bool stipple = false;    // dashed lines (factor 2, 0x3333)
  float lineWidth = 1;
  float pointSize = 1;
  // Material of lit primitives (ambient and diffuse; specular 0.7 grey, shininess 35).
  std::array<float, 4> material{0.8f, 0.8f, 0.8f, 1};
};

// One begin/end block: its primitive, vertices, state and, in the selection render mode, the
// selection name on top of the stack and the entry of the scene's name table.
struct Batch {
  Prim prim = Prim::Lines;
  std::vector<Vertex> vertices;
  State state;
  uint32_t name = 0;
  bool named = false;
  int owner = -1;  // index in the scene's owner table, -1 none
};

// What a name stands for beyond its 32 bits: the object and its repetition indices, so that
// colliding names still pick the right object.
struct NameOwner {
  const void* object = nullptr;
  int kind = 0;  // 1 profile entity, 2 reference line, 4 machining
  int ip = 0, is = 0;
};

using Matrix = std::array<double, 16>;  // column-major, as OpenGL
Matrix Identity();
Matrix Multiply(const Matrix& a, const Matrix& b);

// The recorder: the drawing operations' OpenGL, kept as batches.
class Recorder {
 public:
  explicit Recorder(bool selecting) : selecting_(selecting) {}
  bool Selecting() const { return selecting_; }

  void Begin(Prim prim);
  void Vertex3(double x, double y, double z);
  void End();
  void Color(float r, float g, float b, float a = 1) { colour_ = {r, g, b, a}; }
  void Normal(double x, double y, double z) { normal_ = {x, y, z}; }
  void Material(float r, float g, float b, float a) { state_.material = {r, g, b, a}; }
  void LoadName(uint32_t name, int owner = -1) {
    name_ = name;
    named_ = true;
    owner_ = owner;
  }
  void PushMatrix() { stack_.push_back(modelView_); }
  void PopMatrix();
  void Translate(double x, double y, double z);
  void Rotate(double degrees, double x, double y, double z);
  void LoadIdentity() { modelView_ = Identity(); }
  const Matrix& ModelView() const { return modelView_; }
  State& Current() { return state_; }
  // Owners of the names of this recording.
  int AddOwner(const NameOwner& owner) {
    owners_.push_back(owner);
    return static_cast<int>(owners_.size()) - 1;
  }

  const std::vector<Batch>& Batches() const { return batches_; }
  const std::vector<NameOwner>& Owners() const { return owners_; }
  int MatrixDepth() const { return static_cast<int>(stack_.size()); }

 private:
  bool selecting_;
  Matrix modelView_ = Identity();
  std::vector<Matrix> stack_;
  State state_;
  std::array<float, 4> colour_{1, 1, 1, 1};
  std::array<double, 3> normal_{0, 0, 1};
  uint32_t name_ = 0;
  bool named_ = false;
  int owner_ = -1;
  bool inside_ = false;
  Batch current_;
  std::vector<Batch> batches_;
  std::vector<NameOwner> owners_;
};

// The record every drawing operation receives.
struct GLDrawContext {
  Recorder* gl = nullptr;
  CCAMDoc* pDoc = nullptr;
  int nSnapMode = 0;
  double dViewAngle1 = 0, dViewAngle2 = 0;
  bool bPrinting = false;
  double labelSize = 1;
  bool ctrl = false;          // the Control key is down
  bool markSwitch = false;    // the document's mark switch
  int functionMode = 0;       // the document's interaction mode
  int pieceCount = 0;
};

// Colours of the options (fractions of full intensity).
struct ProfileColours {
  std::array<double, 3> body{200 / 255.0, 200 / 255.0, 200 / 255.0};
  std::array<double, 3> highlighted{200 / 255.0, 200 / 255.0, 200 / 255.0};
  std::array<double, 3> printed{1, 1, 1};
  std::array<double, 3> background1{40 / 255.0, 70 / 255.0, 150 / 255.0};
  std::array<double, 3> background2{192 / 255.0, 192 / 255.0, 192 / 255.0};
  static ProfileColours FromRuntimeData();
};

// Profile drawing flags.
enum : int {
  kProfileBody = 1,
  kProfileSelection = 4,
  kProfileTransparent = 8,
  kProfileKeepName = 128,
  kProfileHighlighted = 256,
  kProfileMarker = 512,
};

// The grey of the body's edges: black-or-white against the backgrounds in the end view, else 0.3.
double EdgeGrey(const GLDrawContext& ctx, const ProfileColours& colours);
// The profile's body face by face from its solid's face list (`QProfile::DrawGL`).
void DrawProfileGL(GLDrawContext& ctx, profiles::QProfile& profile, int flags,
                   const ProfileColours& colours = ProfileColours::FromRuntimeData());
// The same from the prepared vertex arrays (`QProfile::DrawGLOutline`).
void DrawProfileGLOutline(GLDrawContext& ctx, profiles::QProfile& profile, int flags,
                          const ProfileColours& colours = ProfileColours::FromRuntimeData());
// The orientation marker and the reference frame of a profile with a mark system.
void DrawProfileOrientation(GLDrawContext& ctx, profiles::QProfile& profile);
void DrawProfileReferenceFrame(GLDrawContext& ctx, profiles::QProfile& profile);
// The pickable snap primitives of the profile for the context's snap mode.
void DrawProfileSelection(GLDrawContext& ctx, profiles::QProfile& profile);

// Quadrant rules of the snap names.
int SegmentQuadrant(double dx, double dy);
int AngleQuadrant(double degrees);

// Machining drawing flags.
enum : int {
  kCutDraw = 0x1,
  kCutEdited = 0x2,
  kCutPlainName = 0x4,
  kCutSelected = 0x100,
  kCutListed = 0x1000,
};
// The machining's contour, walls, passes or blade body at each repetition (`QCut::DrawGL`).
void DrawMachiningGL(GLDrawContext& ctx, QCut& cut, int flags);
// The lighter pass beside a transparent solid: labels, arrows, names and edit handles only.
void DrawMachiningGLTransparent(GLDrawContext& ctx, QCut& cut, int flags);
// The printed labels of a machining, one per repetition: its number in the bar's list, with the
// repetition counter for a repeated machining ("3/1", "3/2" ...); none when not marked for view.
std::vector<std::string> MachiningLabels(QCut& cut);
// The selection name of repetition (ip, is) of the machining of this id.
inline uint32_t MachiningName(int id, int ip, int is) {
  return static_cast<uint32_t>(id) + static_cast<uint32_t>((ip + 1) * 16 + is) * 4096u;
}

// The preview's projection: orthographic bounds and the turn of the view.
struct Projection {
  double left = -1, right = 1, bottom = -1, top = 1, zNear = -1, zFar = 1;
  double angle1 = 0, angle2 = 0;  // turn about X, then about Y (degrees)
  Matrix ModelView() const;
  Matrix Ortho() const;
};
// Bounds that show the bar's start end (or, with `wholeBar`, all of it) turned by the angles,
// with a margin, for a window of this width / height.
Projection FitStartEnd(const QBar& bar, double angle1, double angle2, double aspect, bool wholeBar = false);

// A guide of the bar: a reference line across the section at its position, a free guide as its
// segment (when visible); other objects draw nothing.
void DrawGuideGL(GLDrawContext& ctx, CyberSpace& object, const QBar& bar);

// The preview scene of a piece: the profile body (or the selection drawing when picking), the
// reference lines and the machinings of the bar.
struct SceneOptions {
  bool selecting = false;
  bool useVertexArrays = true;  // DrawGLOutline, else DrawGL (DONT_USE_VERTEX_BUFFER)
  bool drawProfile = true;
  bool drawMachinings = true;
  bool drawGuides = true;
  ProfileColours colours = ProfileColours::FromRuntimeData();
};
Recorder RecordPieceScene(GLDrawContext ctx, QBar& bar, const Projection& projection, const SceneOptions& options);

}  // namespace preview
