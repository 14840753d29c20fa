#pragma once
// Result records that callers build and the geometry toolkit fills.
#include <Geom_Curve.hxx>
#include <Geom_Plane.hxx>
#include <TColgp_SequenceOfDir.hxx>
#include <TColgp_SequenceOfPnt.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopTools_SequenceOfShape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <array>
#include <memory>
#include <vector>

#include <math_Matrix.hxx>

// Circle fitted through three points.
struct ArcFitData {
  int fitted = 0;          // the circular segment has an area greater than 0
  int normalFound = 0;     // the plane normal of the three points exists
  int pointsCoincide = 0;
  int collinear = 0;
  gp_Pnt point1, point2, point3;
  gp_Pnt checkPoint;
  gp_Pnt centre;
  gp_Dir arcAxis{1, 0, 0};
  double radius = 0;
  double sweepAngle = 0;   // radians
  double chordLength = 0;
  double segmentArea = 0;
};

// Shape of one face: plane, cylinder or cone.
struct FaceAxisInfo {
  int shapeKind = -1000;   // -1000 undefined, 0 not recognised, 1 plane, 2 cylinder, 3 cone
  bool swappedUV = false;  // the circular sections run along U
  gp_Pnt centre{0, 0, 0};
  gp_Pnt facePoint{0, 0, 0};
  gp_Dir axisDir{1, 0, 0};
  gp_Dir normalDir{1, 0, 0};
  double apexAngle = 0;    // degrees, full cone angle
  double axisAngle = 0;    // degrees
  double radius1 = 0;      // larger radius
  double radius2 = 0;      // smaller radius
  gp_Pnt centre1, centre2; // axisDir points from centre2 to centre1
  gp_Pnt arcMid1, arcMid2;
  gp_Pnt corner1, corner2, corner3, corner4;
  double side12 = 0, side34 = 0, side13 = 0, side24 = 0;
};

// Surface kind found by sampling a face.
struct COCCFaceInfo {
  int surfaceCode = -1000;  // 0 flat, +-10 cone-like, +-20 cylinder-like, 30 closed/sphere, -1000, -10000
  bool swappedUV = false;
  gp_Dir axisDir{1, 0, 0};
  gp_Pnt axisPoint1{0, 0, 0}, axisPoint2{0, 0, 0};
  bool axisValid = false;
  gp_Pnt planePoint{0, 0, 0};
  gp_Dir planeNormal{1, 0, 0};
  bool planeFound = false;
  std::array<ArcFitData, 6> circleFits{};
};

// Line or circle that replaces a curve.
struct CurveArcResult {
  int arcKind = -1000;
  Handle(Geom_Curve) curve;
  double first = 0;
  double last = 0;
  bool sameSense = false;
  void Reset() { *this = CurveArcResult(); }
};

// Hole record of the recognition engine, filled by the hole-depth computation.
struct HoleDepthData {
  Handle(Geom_Plane) endPlane;
  TopTools_SequenceOfShape contourEdges;
  TopTools_SequenceOfShape wallFaces;
  gp_Dir holeDir;
  std::vector<int> edgeForward;
  std::vector<int> edgeSide;
  std::vector<int> edgeClass;
  int winding = 0;
  double chosenDiameter = 0;
  double minPositiveDiameter = -1;
  double minNegativeDiameter = -1;
  bool endFound = false;
  bool isBlind = false;
  double blindDepth = -1;
  double depth = -1;
  double extraDepth = 0;
};

// One iso curve of a face.
struct ShapeDirEntry {
  char name[8] = {0};
  double parameter = 0;
  Handle(Geom_Curve) curve;
  gp_Dir normal{1, 0, 0};
  int planeCode = -1000;
  double length = -1;
};

// Iso-curve analysis of a face: entries v1, v2, u1, u2.
struct ShapeDirTriple {
  bool valid = false, parallelPlanes = false, allStraight = false, skewPlanes = false;
  bool vIsosPlanar = false, uIsosPlanar = false;
  std::array<ShapeDirEntry, 4> entries{};
};

// Conic fitted through points of a curve.
struct ConicData {
  ConicData() { Reset(true); }
  ConicData(const ConicData&) = delete;
  ConicData& operator=(const ConicData&) = delete;
  ~ConicData();
  void Reset(bool fresh);

  Handle(Geom_Curve) curve;
  double first = 0, last = 0;
  gp_Dir curveNormal{1, 0, 0}, planeNormal{1, 0, 0};
  int firstGiven = 0, lastGiven = 0, normalGiven = 0;
  int inPlane = -1;
  int kind = 0;
  int canonical = 0;
  double coefficients[6] = {0};
  double matrixForm[6] = {0};
  std::unique_ptr<math_Matrix> conicMatrix;
  std::unique_ptr<math_Matrix> secondOrderMatrix;
  double conicDeterminant = 0, secondOrderDeterminant = 0, trace = 0, discriminant = 0;
};

// The recognised feature (hole, slot, pocket) with its faces, axis and two ends.
struct RecogFaceData {
  int kind = 0;
  int auxInt1 = 0, auxInt2 = 0;
  double auxValue = 0;
  gp_Dir axisDir{1, 0, 0};
  gp_Pnt axisPoint1{0, 0, 0};
  gp_Pnt axisPoint2{0, 0, 0};
  std::array<gp_Dir, 6> auxDirs{gp_Dir(1, 0, 0), gp_Dir(1, 0, 0), gp_Dir(1, 0, 0),
                                gp_Dir(1, 0, 0), gp_Dir(1, 0, 0), gp_Dir(1, 0, 0)};
  TopTools_ListOfShape faceList1;
  TColgp_SequenceOfPnt facePoints;
  TopTools_ListOfShape faceList2, faceList3;
  TopTools_ListOfShape featureFaces;
  TopTools_SequenceOfShape featureShapes;
  bool isCone = false;
  bool swapEnds = false;
  bool endFound = false;
  double startDepth = 0;
  double nominalDepth = -1;
  TColgp_SequenceOfPnt sectionPoints;
  TColgp_SequenceOfDir sectionDirs;
  TopTools_SequenceOfShape sectionShapes;
  TopTools_SequenceOfShape endEdges[2];
  TColgp_SequenceOfPnt endPoints1[2], endPoints2[2];
  std::vector<int> endIndices[2];
  double endHalfSize[2] = {0, 0};
  gp_Pnt endPoint[2];
  gp_Dir endDir[2] = {gp_Dir(1, 0, 0), gp_Dir(1, 0, 0)};
  gp_Pnt endRefPoint[2];
  gp_Pnt endMarkPoint[2];
  Handle(Geom_Plane) endPlane1[2], endPlane2[2];
};

// Cone data of a group of coaxial conical faces (a countersink, a drill point).
struct FaceSurfaceData {
  bool valid = false;
  gp_Pnt largeEndPoint{0, 0, 0};
  gp_Pnt smallEndPoint{0, 0, 0};
  double coneAngle = -1;      // degrees, 180 for a flat ring
  double largeRadius = -1;
  double smallRadius = -1;
  double height = -1;
  double smallDiameter = -1;
  double pilotLength = -1;    // coaxial cylinder of the small radius below the group; 0 none
  bool reversed = false;      // small-to-large runs against the given axis direction
  void Clear();
};

// Half of a plane on the side of `side` from the line through `origin` perpendicular to it.
struct PlaneSideRef {
  Handle(Geom_Plane) plane;
  gp_Pnt origin;
  gp_Dir side;
};

// Line or circle classification of one edge.
struct EdgeCurveInfo {
  int kind = 0;                     // 1 line, 2 circle or arc; anything else: not classified
  Handle(Geom_Curve) curve;         // the edge's own curve
  double first = 0, last = 0;
  Handle(Geom_Curve) fittedCurve;   // the Geom_Line or Geom_Circle found
  double fittedFirst = 0, fittedLast = 0;
  int approximated = 0;             // found by approximation, not by the curve type
  int fullCircle = 0;
};

// The two boundary circles of a face of revolution with straight generators.
struct CylinderEndsData {
  gp_Pnt centre1{0, 0, 0};
  gp_Pnt centre2{0, 0, 0};
  gp_Dir axis{0, 0, 1};             // from centre1 to centre2
  double radius1 = 0;
  double radius2 = 0;
};

// Side extensions of the face milling of a box end face.
struct FlatteningSideInfo {
  int cornerClosed = 0;
  double toolDiameter = 0;
  double extension1 = 0;
  double span13 = 0;                // extent of the box between sides 1 and 3
  double extension3 = 0;
  double extension2 = 0;
  double span24 = 0;
  double extension4 = 0;
};
