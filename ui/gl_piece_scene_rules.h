#pragma once
// The rules of the plain OpenGL piece scene that need no OpenGL: the GL frame of the scene (x the
// machine X, y the machine Z, z minus the machine Y), the camera, the ruler along the bar, the
// pick-marker bitmaps, the nearest hit of a selection buffer, the arrow of a tool-path segment,
// the segments of the tool path and the marker and axis lines of tool moves.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CToolMove;
struct COperationList;

namespace glscene {

struct Vec3 {
  double x = 0, y = 0, z = 0;
  bool operator==(const Vec3&) const = default;
};

// A machine point (x, y, z) in the GL frame: (x, z, -y).
inline Vec3 GlFramePoint(double x, double y, double z) { return {x, z, -y}; }

// An angle in degrees brought into [-180, 180] by one turn either way.
double FoldAngle180(double degrees);

// The camera of the scene: eye and up, looking at `target`.
struct PieceCamera {
  Vec3 eye, target, up;
  double angleA = 0;  // the elevation as folded
};
// Eye at distance 1000 from `target` at elevation A and azimuth B (degrees). The up vector turns
// over past the vertical: at A = -90 exactly it stays up on the screen, not in a print picture.
PieceCamera CameraFor(double angleA, double angleB, const Vec3& target, bool print);
// A point in the camera's eye frame (x to the right, y up, z towards the eye).
Vec3 EyeFramePoint(const PieceCamera& camera, const Vec3& p);
// The orthographic box (left, right, bottom, top) that shows `points` as the camera sees them,
// widened to the window's aspect (width / height) and grown by `margin` of its size on each side.
std::array<double, 4> FitOrthoBox(const PieceCamera& camera, const std::vector<Vec3>& points, double aspect,
                                  double margin);
// The shift the profile turn is made about: (ym cos(B - 90), zm cos A, ym sin(B - 90)).
Vec3 TurnCentre(double ym, double zm, double angleA, double angleB);
// Machine types that tilt the bar worked from the side (types 9, 10 and 12).
bool TiltsSideBars(int machineType);

// The ruler along the bar: its line from X = 0 to the bar's length and one tick every 100.
struct Ruler {
  Vec3 from, to;                        // the line
  std::vector<std::pair<Vec3, Vec3>> ticks;
};
// Placed by the elevation A (taken in [0, 360)): above the profile's upper Z extent at 0, in
// front at 90, below at 180 and beyond its upper Y extent at 270; none at other elevations.
std::optional<Ruler> RulerFor(double length, double angleA, double profileZmax, double profileYmax);

// The 8 x 8 marker of a picked point for a pick mode, rows bottom first; none when the mode
// shows no marker.
std::optional<std::array<uint8_t, 8>> PickMarkerRows(int pickMode);
// Pick modes whose pick shows the section edge as a band instead of a marker.
inline bool ShowsSectionBand(int pickMode) { return pickMode == 512 || pickMode == 1024 || pickMode == 4096; }

// The first name of the nearest hit record of a selection buffer (the farthest with `farthest`;
// the earlier record on a tie); 0 without hits. Each record: name count n, minimum depth, maximum
// depth, n names.
int PickNearestName(bool farthest, int hitCount, const uint32_t* buffer);
// The same reading no word beyond `bufferWords` (a record cut off there ends the walk).
int PickNearestName(bool farthest, int hitCount, const uint32_t* buffer, size_t bufferWords);

// The arrow of a tool-path segment: its two head strokes of length 20 from `from`, towards `to`
// turned about Z by -0.3 and +0.3 radians. None when the points coincide.
struct ArrowHead {
  Vec3 stroke1, stroke2;  // the strokes' far ends
};
std::optional<ArrowHead> ArrowHeadFor(const Vec3& from, const Vec3& to);

// A record of the tool path: a point (kind 0, GL frame) or a reference to a machining (kind 3).
struct ToolPathRecord {
  int16_t kind = 0;
  Vec3 point;
  int16_t bar = 0, cut = 0;
  int arrow = 0;  // the segment that ends at this point is drawn as an arrow
};
// The records of an operation list: positionings as points (their first three values), machining
// references as references, the selected operations as arrows.
std::vector<ToolPathRecord> ToolPathRecords(const COperationList& ops);

struct PathSegment {
  Vec3 from, to;
  bool arrow = false;
};
// The segments of the tool path: from the first point record on, every point is joined to the
// previous one; a machining reference moves the previous point to the machining's end (`cutEnd`
// answers none for a disabled or missing machining) without a segment. Nothing without a point.
std::vector<PathSegment> ToolPathSegments(const std::vector<ToolPathRecord>& records,
                                          const std::function<std::optional<Vec3>(int bar, int cut)>& cutEnd);

struct ColouredLine {
  Vec3 from, to;
  std::array<float, 3> colour{};
};
// The marker line of each move after the first, at the move before it: turned by its C about Y and
// its B about -Z, 20 long in yellow for a move of kind 0 or move code 2, else 6 long in green.
std::vector<ColouredLine> ToolMoveMarkerLines(const std::vector<CToolMove>& moves);
// The axis line of each move, at its machine point in the GL frame turned by C about Y and -B
// about X, along Z: 20 long for kind 0, else 10; yellow, white, green by kind 0, 1, 2, else red.
std::vector<ColouredLine> ToolMoveAxisLines(const std::vector<CToolMove>& moves);

}  // namespace glscene
