#pragma once
// The classifier of one face contour: its edges become a chain of line and arc segments, and the
// chain is tested against the shapes that have a machining macro of their own (hole, pocket with
// sharp or rounded corners, slot, lock-cylinder slot, arc slot, tapped hole).
#include <TopoDS_Edge.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cstdint>
#include <vector>

namespace recognition {

// The contour handed to the classifier.
struct SketchContourInput {
  std::vector<TopoDS_Edge> edges;  // in chain order
  gp_Dir direction{0, 0, 1};       // machining direction (normal of the contour plane)
  std::vector<int> wallCodes;      // +1, 0 or -1 per edge; empty when unknown
  uint8_t splitFirstEdge = 0;
  double millDiameter = 0;         // limiting mill; MIN_DIAM when 0 or less
};

struct SketchContourResult {
  uint8_t Recognised = 0;
  int32_t Kind = -2;
  uint8_t RoundedCorners = 0;
  uint8_t Threaded = 0;
  double OuterDiameter = 0, NotchDiameter = 0, BaseDiameter = 0;
  gp_Pnt Centre{0, 0, 0};
  gp_Dir RefDirection{1, 0, 0};
  double Size1 = 0, Size2 = 0, Size3 = 0;
};

// Tolerances and settings of the tests.
struct SketchContourSettings {
  int digits = 2;             // DIGITS_PREC
  double angularTol = 0.01;   // ANGULAR_TOL, radians
  double linearTol = 0.01;    // LINEAR_TOL
  int considerPathClosed = 0; // CONSIDER_PATH_CLOSED
  double minDiam = 3.0;       // MIN_DIAM
  double threadMaxPitch = 3.0;
  double threadCenterTolerance = 0.5;
  int machineId = 2;          // -1: no arc slots
};

class CSketchContour {
 public:
  explicit CSketchContour(const SketchContourSettings& settings = {}) : s_(settings) {}
  virtual ~CSketchContour() = default;

  // The kind (-2, -1, 0 or a feature kind); `result` receives the result block unless the
  // contour is missing.
  int Classify(const SketchContourInput* contour, SketchContourResult* result);

  struct Segment {
    int kind = 1;  // 1 line, 2 arc
    gp_Pnt start, end, mid, centre{0, 0, 0};
    double sweep = 0, radius = 0;
    gp_Dir normal{0, 0, 1};  // arcs: turning from start to end about it
    bool hasNormal = false;
  };
  const std::vector<Segment>& Segments() const { return seg_; }

 private:
  void Reset();
  // 1 built, -1 broken chain or degenerate circle, 0 unsupported curve.
  int BuildSegments();
  bool IsHole();
  bool IsRoundedPocket();
  bool IsPocket(double millDiameter);
  bool IsSlot();
  bool IsLockCylinderSlot();
  bool IsArcSlot();
  bool IsTappedHole();

  bool Eq(double a, double b) const;
  bool Same(const gp_Pnt& a, const gp_Pnt& b) const;
  bool Parallel(const gp_Vec& a, const gp_Vec& b) const;
  bool Perpendicular(const gp_Vec& a, const gp_Vec& b) const;
  double R(double v) const;
  // Four lines at right angles, opposite ones parallel and of equal length.
  bool RectangleSides(const std::vector<const Segment*>& lines, double& shortSide, double& longSide,
                      gp_Vec& dir) const;
  bool LinkEnds(Segment& last, Segment& next) const;
  bool MergeArc(Segment& into, const Segment& next) const;
  int Count(int kind) const;

  SketchContourSettings s_;
  const SketchContourInput* contour_ = nullptr;
  std::vector<Segment> seg_;
  SketchContourResult r_;
};

}  // namespace recognition
