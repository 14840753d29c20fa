#pragma once
// What a left click in the 3D view does outside the plain selection: the pick targets that
// pages and dialogs register while they wait for a pick, the placing modes (a picked shape kind
// or a direction goes to the target), the direction picks that turn the piece, the sketch modes
// (points on the sketch plane, snapped to earlier points or aligned with the last one) and the
// distance pick of the machining copy. The selection modes end in the scene's own click.
#include <AIS_Shape.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <V3d_View.hxx>
#include <gp_Dir.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CCAMDoc;
class CyberSpace;
class QCut;
class QRLine;

namespace view3d {

class CViewScene;

// The message a waiting page receives for a pick: wParam the shape kind (4 face ... 8 other
// shape, 0 the bare piece) or 4096 with a distance in thousandths in lParam.
inline constexpr int WM_VIEW_PICK = 1287;

// A page or dialog that waits for a pick of the 3D view.
class PickTarget {
 public:
  virtual ~PickTarget() = default;
  // The click as a view point and the view's projection direction, before the pick message.
  virtual void OnPickPoint(const gp_Pnt& point, const gp_Dir& projection) { (void)point, (void)projection; }
  virtual void OnViewPick(int wParam, intptr_t lParam) = 0;
};

// The application's five pick-target slots; a page stores itself while it waits and clears its
// slot when it closes.
struct PickTargets {
  PickTarget* wizard = nullptr;
  PickTarget* importedRecognition = nullptr;
  PickTarget* dialog = nullptr;
  PickTarget* auxiliary = nullptr;
  PickTarget* guideDialog = nullptr;
  TopoDS_Shape picked;  // the sub-shape of the last pick, stored before the target hears of it
  CyberSpace* pickedObject = nullptr;  // the machining or guide whose presentation was picked, if any
};
PickTargets& AppPickTargets();

// ---- pure rules -------------------------------------------------------------------------------

// The line through window point (x, y) along the view's projection direction.
gp_Lin GetMouseRay(const Handle(V3d_View)& view, int x, int y);

// What a placing mode posts for a picked shape under a selection filter: the wParam, or none
// when nothing is posted (direction filters are not posts).
std::optional<int> PlacingPost(int filter, TopAbs_ShapeEnum kind);

// The head's first and second angle of a unit direction in degrees: B in (-90, 270] about the
// bar's axis, measured from +Z; C in [-90, 90] the tilt towards the bar's axis (0 below 1e-6).
double GetBAngle(const gp_Dir& d);
double GetCAngle(const gp_Dir& d, double firstAngle);

// The piece turn and the second head angle a picked direction asks for.
struct PickedRotation {
  double r = 0;  // before the profile's rotation is added
  double c = 0;
};
struct DirectionRules {
  bool bRange0To180 = false;  // the head's B range is exactly 0..180
  int unitMode = 0;           // the unit setting of TruncateReal
  bool rearSide = false;      // the bar's working side is 2
  bool shift = false;
};
PickedRotation PickedDirectionRotation(gp_Dir direction, const DirectionRules& rules);
// Turns the document's piece to the rotation of `direction`.
void ApplyPickedDirection(CCAMDoc& doc, const gp_Dir& direction, bool shift);

// The direction a picked face gives under filter 512 or 1024: planes their normal (turned 90
// degrees about X with 1024), B-spline faces the cross product of the diagonals, cylinders and
// cones their axis when `axesToo`. None with `message` set to the kernel type's text for a
// surface that gives none.
std::optional<gp_Dir> FaceDirection(const TopoDS_Face& face, int filter, bool axesToo, std::string* message);
// The direction of an absolute reference line from its two points (0, y2 - y1, z1 - z2), turned
// 90 degrees about X with filter 512.
gp_Dir GuideDirection(const gp_Pnt& p1, const gp_Pnt& p2, int filter);

// Moves `point` onto the first of `points` nearer than `pixels` of the view; true when it did.
bool SnapToPoint(const Handle(V3d_View)& view, gp_Pnt& point, const std::vector<gp_Pnt>& points, double pixels);
// Per axis takes the reference's coordinate when the point lies within `pixels` of it; the
// aligned flag of an axis is set only when the plane's normal is not parallel to it. True when
// any flag is set.
bool SnapAligned(const Handle(V3d_View)& view, gp_Pnt& point, const gp_Pnt& reference, double pixels,
                 const gp_Dir& planeNormal, bool aligned[3]);

// The distance in thousandths from `base` along `direction` to the face's surface, when the
// line meets it exactly once.
std::optional<int> CopyDistance(const gp_Pnt& base, const gp_Dir& direction, const TopoDS_Face& face);

// The reference line, with Shift also the machinings of its bar measured from it (position or
// either offset) and, recursively, the lines placed on it.
void CollectGuideDependents(QRLine& line, bool shift, std::vector<CyberSpace*>& out);
// Adds a picked reference line to the document's selection, highlighted; a parametric line with
// Shift brings its dependents along, an absolute one comes alone.
void AddGuideToSelection(CCAMDoc& doc, CyberSpace& guide, bool shift);

// ---- the sketch of the sketch modes ------------------------------------------------------------

struct SketchSegment {
  gp_Pnt p1, p2;
  Handle(AIS_Shape) edge, start, end;  // shown in the view
};
struct SketchState {
  std::optional<gp_Pln> plane;
  gp_Pnt rayOrigin;
  std::vector<gp_Pnt> placed;      // placed points, in order
  std::vector<gp_Pnt> snapPoints;  // points later points snap to
  std::vector<gp_Pnt> arcPoints;   // the points handed to the arc construction
  std::vector<gp_Pnt> projected;   // points projected from picked shapes
  std::vector<SketchSegment> segments;
  gp_Pnt current;
  bool aligned[3] = {false, false, false};
  int currentSegment = -1;
  int dragSegment = -1;
  int dragKind = 0;  // 2 the segment's first point, 4 its second
  std::optional<double> depth;
};

// ---- the click ---------------------------------------------------------------------------------

class CViewModes {
 public:
  CViewModes(CCAMDoc& doc, CViewScene& scene) : doc_(doc), scene_(scene) {}
  CViewModes(const CViewModes&) = delete;
  CViewModes& operator=(const CViewModes&) = delete;

  // A left click at (x, y) in the current mode. False when the click did nothing.
  bool Click(const Handle(V3d_View)& view, int x, int y, bool shift, bool ctrl);

  // A left double click: with Shift on a custom machining its shape file opens in the program of
  // its kind, else the selected object's properties. False when nothing happened.
  bool DoubleClick(bool shift);
  // How a file is opened with the program of its kind (replaced by the tests).
  std::function<bool(const std::string& hostPath)> openFile;

  SketchState& Sketch() { return sketch_; }
  // A sketch that takes the clicks of the sketch modes instead of the view's own sketch: the
  // mode, the detected sub-shape and object (null when none), the click's hit of the sketch
  // plane in the line and arc modes (snapped; none without a plane), Shift and Ctrl. True when
  // the click did something.
  std::function<bool(int mode, const TopoDS_Shape& detected, const Handle(AIS_InteractiveObject)& object,
                     const std::optional<gp_Pnt>& hit, bool shift, bool ctrl)>
      sketchClick;
  // The right button pressed in a sketch mode (26 to 35), when a sketch takes the clicks.
  std::function<void()> sketchRightButton;
  // True when the right button went to the sketch.
  bool RightButton(int mode) {
    if (!sketchRightButton || mode < 26 || mode > 35) return false;
    // A copy: the sketch may hand the view a new one, or none, while it runs.
    const auto rightButton = sketchRightButton;
    rightButton();
    return true;
  }
  // A message box the last click asked for (unsupported surfaces); empty when none.
  const std::string& LastMessage() const { return message_; }

 private:
  bool Placing(const Handle(V3d_View)& view, int x, int y, bool shift);
  bool Selecting(const Handle(V3d_View)& view, int x, int y, bool shift, bool ctrl);
  bool Sketching(const Handle(V3d_View)& view, int x, int y, bool ctrl);
  bool CopyPick();
  // The ray's hit of the sketch plane, snapped; none without a plane or a hit.
  std::optional<gp_Pnt> SketchHit(const Handle(V3d_View)& view, int x, int y);
  void AddSegment(const gp_Pnt& a, const gp_Pnt& b);
  void ShowSegment(SketchSegment& s);
  // The detected face turns the piece to its direction; false (with the surface's message) when
  // the face gives none.
  bool DirectionPick(int filter, bool axesToo, bool shift, bool toIdle);
  // The direction pick is over: filter 0, selection opened again, the selected machining rebuilt.
  void EndDirectionPick(bool toIdle);
  void Message(const std::string& text);

  CCAMDoc& doc_;
  CViewScene& scene_;
  SketchState sketch_;
  std::string message_;
  TopoDS_Shape detected_;
  Handle(AIS_InteractiveObject) detectedObject_;
};

}  // namespace view3d
