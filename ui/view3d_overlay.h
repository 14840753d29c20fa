#pragma once
// What the view draws over the scene: the axis tripods in the window's lower corners, the
// marker of a snapped point, the marked faces and the face under the cursor, the sketch plane
// with its rubber segment, the picked direction's arrow, the bar's direction glyph and the
// setup mode's axis lines. They are presentations of the view only: none can be picked, none
// counts in fit-all, and they change nothing of the document.
#include <AIS_InteractiveObject.hxx>
#include <Graphic3d_ZLayerId.hxx>
#include <Quantity_ColorRGBA.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <array>
#include <map>
#include <optional>
#include <vector>

#include "model/geometry/marked_faces.h"

namespace view3d {

class CViewScene;

// The axis tripods: three arrows (cylinder and cone) with letters at their tips, drawn unlit
// at a window corner with a fixed size in pixels, turning with the camera.
enum class TripodKind {
  World,   // the piece's axes: X red, Y green, Z blue
  Setup,   // the machine's axes in setup mode
  Head,    // the head: yellow and cyan arrows, turned by the head's angles
  Sketch,  // the head's form in the sketch modes: a third, magenta arrow
};

struct TripodArrow {
  gp_Dir direction;
  Quantity_Color colour;
  char letter;
};
// The arrows of a tripod (in the view frame; a bar point (x, y, z) is the view point (x, -z, y));
// the head's turned by -C about Z and 90 - B about Y (degrees).
std::vector<TripodArrow> TripodArrows(TripodKind kind, double headB = 90, double headC = 0);

// The snap marker's 8 x 8 bitmap (rows top down, most significant bit left) for a snap filter:
// one for vertices (0, 16), one for edge middles (32), one for centres (128, 2048, 8192).
std::array<unsigned char, 8> SnapMarkerBitmap(int filter);

// The outline of the direction glyph, in the view frame.
std::vector<gp_Pnt> DirectionGlyphOutline();

// Function modes in which the snap marker and the face highlights show.
bool ShowsSnapMarkers(int functionMode);

// The sketch plane: its four corners in order, and a rubber segment being drawn.
struct SketchPlaneDrawing {
  std::array<gp_Pnt, 4> corners;
  std::optional<std::pair<gp_Pnt, gp_Pnt>> rubber;  // last placed point, cursor point
  bool alignedSnap = false;                         // the rubber is red while an aligned snap holds
};

class CViewOverlay : public MarkedFacePresenter {
 public:
  explicit CViewOverlay(CViewScene& scene);
  ~CViewOverlay() override;
  CViewOverlay(const CViewOverlay&) = delete;
  CViewOverlay& operator=(const CViewOverlay&) = delete;

  // The tripods: none without a piece; the world tripod (setup tripod in setup mode) at the
  // lower left, the head tripod (not in setup mode) at the lower right.
  void SetTripods(bool piece, bool setupMode, double headB, double headC, bool sketchForm);
  // The marker at a snapped point; none when `point` is empty.
  void SetSnapMarker(const std::optional<gp_Pnt>& point, int filter);
  // The face under the cursor, drawn in translucent red; null face for none.
  void SetHighlightedFace(const TopoDS_Face& face);
  void SetSketchPlane(const std::optional<SketchPlaneDrawing>& plane);
  // The arrow of a picked direction at `at`; none when empty.
  void SetDirectionArrow(const std::optional<std::pair<gp_Pnt, gp_Dir>>& arrow);
  void SetDirectionGlyph(bool shown);
  // The dotted axis lines through the origin of setup mode.
  void SetSetupLines(bool shown);

  // Marked faces of the bar (MarkedFacePresenter): shaded in the kind's colour, see-through.
  void Remove(size_t index) override;
  void Show(size_t index, const TopoDS_Face& face, const Quantity_Color& colour) override;

  // What is shown now (null when not), for the view's tests and its callers.
  const Handle(AIS_InteractiveObject)& WorldTripod() const { return world_; }
  const Handle(AIS_InteractiveObject)& HeadTripod() const { return head_; }
  const Handle(AIS_InteractiveObject)& SnapMarker() const { return snap_; }
  const Handle(AIS_InteractiveObject)& HighlightedFace() const { return face_; }
  const Handle(AIS_InteractiveObject)& SketchPlane() const { return sketch_; }
  const Handle(AIS_InteractiveObject)& DirectionArrow() const { return arrow_; }
  const Handle(AIS_InteractiveObject)& DirectionGlyph() const { return glyph_; }
  const Handle(AIS_InteractiveObject)& SetupLines() const { return setupLines_; }
  Handle(AIS_InteractiveObject) MarkedFace(size_t index) const;
  // The layer of the see-through drawings: depth tested against the scene, writing no depth.
  Graphic3d_ZLayerId SeeThroughLayer() const { return seeThrough_; }

 private:
  void Replace(Handle(AIS_InteractiveObject)& slot, const Handle(AIS_InteractiveObject)& object,
               Graphic3d_ZLayerId layer);

  CViewScene& scene_;
  Graphic3d_ZLayerId seeThrough_;
  Handle(AIS_InteractiveObject) world_, head_, snap_, face_, sketch_, arrow_, glyph_, setupLines_;
  std::map<size_t, Handle(AIS_InteractiveObject)> marked_;
  // What the tripods were last drawn for, so that a move of the cursor draws nothing again.
  struct TripodState {
    bool piece = false, setupMode = false, sketchForm = false;
    double headB = 0, headC = 0;
    bool operator==(const TripodState&) const = default;
  };
  std::optional<TripodState> tripods_;
  std::optional<std::pair<gp_Pnt, int>> snapShown_;
  TopoDS_Face faceShown_;
};

}  // namespace view3d
