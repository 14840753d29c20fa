#pragma once
// The face scan of a solid: a record of every face with its kind, the faces the profile section
// already explains, and the machining paths that run over chains of adjacent faces, completed
// with guest faces and joined. The scan pipeline drives the steps in this order:
//   Reset, LoadDxfPaths, IdentifyFaces, SelectMachinings, BuildMachiningPaths,
//   CompleteMachiningPaths, JoinPaths, ListPaths.
//
// A face is known by its key: its 1-based index in the analyser's map of face shapes, where two
// shapes are the same face only when they are the same shape (never by a hash code, so distinct
// faces never merge). Keys stay valid until the next Reset.
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax1.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "geom3d/occ_geom3d.h"

namespace recognition::scan {

// Type codes of a scanned face.
enum ScanFaceType : int16_t {
  kTypeBsplinePlane = 1,
  kTypePlane = 10,
  kTypeBsplineCylinder = 2,
  kTypeCylinder = 20,
  kTypeBsplineCone = 3,
  kTypeCone = 30,
  kTypeValidNormal = 100,
  kTypeAxisNoSide = 200,
  kTypeAxisSide2 = 201,
  kTypeAxisSide1 = 202,
  kTypeAxisSideM2 = 203,
  kTypeAxisSideM1 = 204,
  kTypeUnknown = 1000,
  kTypeError = -1000,
};

// Status values of a scanned face.
enum ScanFaceStatus : int16_t {
  kStatusMachining = 0,   // explained by the section: machined as a feature of its own
  kStatusNormal = 1,
  kStatusBuilt = 2,       // built by the analyser (extra face)
  kStatusGuest = 3,       // guest face accepted by the completion
  kStatusGuestHost = 4,   // path end face that received a guest face
  kStatusUnknown = -1,
  kStatusError = -1000,
  kStatusTooSmall = -10,
  kStatusClosingArc = -11,
  kStatusDeferred = 32000,
};

struct ScanFace {
  ScanFace() { Init(); }
  void Init();

  int16_t recogState;  // 0 not used, 1 used by a feature, -2 discarded, 2 left to the end cuts
  int16_t status;
  int16_t type;
  int16_t level;       // index of the matching section contour; 32000 deferred; -1000 none
  int16_t pathNumber, pathNumber2;
  uint8_t terminal;
  int16_t terminalSide;
  char position;
  double angleB, angleC, angleZ, angleY, angleX;
  double sweep, area, radius, radius2;
  gp_Dir direction, normal;
  gp_Pnt location, midPoint;
  TopoDS_Shape face;
  int key;  // the analyser's key of the face
};

struct ScanPath {
  ScanPath() { Reset(); }
  void Reset();

  uint8_t facingValid, facingFlag;
  double facingLength, facingToolDiameter;
  gp_Pnt facingStart, facingEnd;
  int16_t featureFaceCount;
  int32_t number;
  uint8_t featureMade, active;
  std::vector<int32_t> joinedPaths;
  int16_t side;      // -1 head, +1 tail, 0 neither
  int16_t sideCode;  // approach side (0, +-1, +-2), -1000 not set
  int32_t closed, axisValid;
  gp_Ax1 axis{gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)};
  double area;
  int32_t startFaceKey;
  std::vector<int32_t> endFaceKeys, faceKeys;
  std::vector<ScanFace*> faces, guestFaces, extraFaceList, checkFaces, sourceFaces;

  std::vector<TopoDS_Shape> FaceShapes() const;
  // 0 open; a ring whose first and last faces meet along a common (1) or a coincident (2)
  // edge; a single face turning a full revolution (1).
  int TestClosed() const;
};

// A guest face next to a path end face.
struct FaceLink {
  void Reset();
  int32_t pathFaceKey = 0;
  ScanFace* pathFace = nullptr;
  ScanFace* guestFace = nullptr;
  TopoDS_Shape edge;
  int32_t joinedKey = 0;
  ScanFace* joinedFace = nullptr;
  ScanFace* neighbourFace = nullptr;
  TopoDS_Shape edge2;
};

// One contour of the profile section, as line and arc traces in the plane x = 0.
struct DxfLine {
  gp_Pnt a, b;
};
struct DxfArc {
  gp_Pnt centre, start, mid, end;
  double radius = 0;
  bool full = false;
};
struct VirtualPath {
  int valid = 0;
  std::string name;
  TopoDS_Wire wire;
  double area = 0;
  std::vector<double> signature;  // length (3 decimals), then area (1 decimal)
  std::vector<DxfLine> lines;
  std::vector<DxfArc> arcs;
  double FirstValue() const { return valid ? signature.front() : 0; }
};
struct VirtualPathSet {
  int sourceKind = 0;  // 0 empty, 1 wires given by the caller, 2 read from a DXF
  std::string name;
  std::vector<VirtualPath> paths;
  void Clear() {
    sourceKind = 0;
    name.clear();
    paths.clear();
  }
};

// The neighbours a chain of faces may take in.
struct ChainFilter {
  ChainFilter() { Reset(); }
  void Reset() {
    convexEdges = 0;
    skipPlanes = skipCylinders = skipCones = 1;
    tangentJoins = alongAxis = coaxial = 0;
  }
  int convexEdges, skipPlanes, skipCylinders, skipCones, tangentJoins;
  gp_Ax1 axis{gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)};
  int alongAxis, coaxial;
};

// The common axis of a group of faces, fed one face at a time.
class GroupAxisAccumulator {
 public:
  // 1 when the face agrees with the axis or just set it, else 0.
  int Add(const ScanFace* face);
  // 1 when an axis was found and no face disagreed.
  int Read(gp_Dir& axis, int* mismatchCount = nullptr) const;

 private:
  gp_Dir axis_{1, 0, 0}, n1_{1, 0, 0};
  int planes_ = 0, mismatches_ = 0;
  bool found_ = false;
};

bool IsTooSmallScanFace(ScanFace* face, double minArea, const COCCGeom3D& geom);
bool IsPlaneScanFace(const ScanFace* f);
bool IsCylinderScanFace(const ScanFace* f);
bool IsConeScanFace(const ScanFace* f);
bool IsOtherScanFace(const ScanFace* f);
bool GetScanFaceSideCode(const ScanFace* f, int* side = nullptr);

class COCCFaceScan : public COCCGeom3D {
 public:
  COCCFaceScan();
  ~COCCFaceScan() override;

  // Returns the analyser to the empty state; the section contours stay.
  void Reset();

  // ---- Step 1: the section contours, from the section's wires (or edges, chained into wires).
  // False when no contour could be made.
  bool LoadDxfPaths(const TopTools_ListOfShape& shapes, const std::string& name, double xOffset);

  // ---- Step 2: every face of the solid; the number of records.
  int IdentifyFaces(const TopoDS_Shape& solid, const gp_Pnt& boxMin, const gp_Pnt& boxMax);
  // Classifies and files one face; the record (the first one when the face is known already),
  // null when none could be made. `key` receives its key (0 without a record).
  ScanFace* AddFace(const TopoDS_Shape& face, int* key = nullptr);
  // A new record of the face; the caller owns it.
  std::unique_ptr<ScanFace> ClassifyFace(const TopoDS_Face& face) const;

  // ---- Step 3: faces on the section's contours; the count of contour entries no face matched.
  int SelectMachinings();
  // ---- Step 4: the number of paths.
  int BuildMachiningPaths();
  // ---- Step 5: closed test, guest faces and joins across refused tangent walks.
  int CompleteMachiningPaths();
  // Carries the paths over their guest faces with extra faces; the number of extra faces built.
  int JoinPaths();
  // The extra faces of one guest face, one per link to a path end face; the number built.
  int JoinExtraFace(int guestKey, std::vector<std::unique_ptr<FaceLink>>& links);
  // The planar extra face inside `guest` next to the edge it shares with the path end face, up
  // to the guest's far edge; `neighbour` a face of a path of the same axis beyond that edge,
  // `farEdge` the extra face's edge opposite the shared one, `side` the side (-1 head, +1 tail)
  // of a path found beyond it. True when the face was made and registered (`newFace`).
  bool BuildExtraFace(ScanFace* guest, ScanFace* pathFace, const TopoDS_Shape& edge, ScanFace*& newFace,
                      ScanFace*& neighbour, TopoDS_Shape& farEdge, int16_t* side);
  // Merges `other` into `path` through the extra face (face1 of `path` next to it, face2 of
  // `other` beyond it), or closes `path` when `other` is `path`; true on success.
  bool JoinPathsThroughFace(ScanFace* newFace, ScanPath* path, ScanPath* other, ScanFace* face1, ScanFace* face2);
  // One description per path.
  std::vector<std::string> ListPaths() const;

  // ---- Chains
  int WalkAdjacentFaces(const TopoDS_Wire& wire, int key, std::vector<int>& keys, bool recurse,
                        const ChainFilter* filter, int depth);
  int BuildFaceChain(std::vector<int>& chain, const TopoDS_Wire& wire, int start,
                     std::vector<int>& levelOne, const ChainFilter* filter);
  // True when the face touches the head or tail plane of the box; its letter and signed code.
  bool ClassifyEndFace(const TopoDS_Face& face, char& letter, int& code);

  // ---- Queries
  ScanFace* Face(int key) const;
  int KeyOf(const TopoDS_Shape& face) const;
  TopoDS_Shape GetFaceShape(int key) const;
  bool IsFreeFace(const ScanFace* f);
  // The path of a plane face that closes it (a face adjacent to the path whose normal runs along
  // the path's axis); null when none.
  ScanPath* FindPathForPlaneFace(const ScanFace* face);

  double minFaceArea = -0.1;  // [GALVORN] FACESMAP_MINAREA of the program INI
  // The length of a lead ([OPEN_SHAPES] EXTRA_LENGTH) and the smallest mill ([SHAPE] MIN_DIAM),
  // of which half is the free space a lead needs besides its length.
  double leadLength = 3.0, leadMinDiameter = 5.0;

  std::map<int, std::unique_ptr<ScanFace>> faceMap;
  std::map<int, std::vector<std::unique_ptr<FaceLink>>> extraFaceLinks;
  std::vector<int> walkEdgeKeys, walkHitKeys, errFaces, unknownFaces, validNormalFaces,
      validAxisFaces, tooSmallFaces, planeFaces, cylinderFaces, coneFaces, machiningFaces,
      candidateFaces, invalidAxisFaces, extraFaces, secondPathFaces, deferredFaces;
  std::vector<std::unique_ptr<ScanPath>> paths, addedPaths;
  std::vector<ScanPath*> headPaths, tailPaths;
  int unclassifiedCount = 0;
  int deferredPathCount = 0;
  TopTools_IndexedDataMapOfShapeListOfShape edgeFaceMap;
  TopoDS_Shape solid;
  gp_Pnt boxMin, boxMax;
  VirtualPathSet dxfPaths;
  int scanReady = 0;
  std::vector<std::string> log;

 private:
  ScanPath* MakePath(const std::vector<int>& chain, const std::vector<int>& levelOne, int start,
                     const char* tag, bool axisValid, const gp_Ax1& axis);
  bool FindChainDirection(const std::vector<int>& chain, size_t from, const gp_Dir& n, gp_Ax1& axis) const;
  void SortFacesBySection(std::vector<int>& keys, const gp_Pnt& centre) const;
  bool Accepts(const ScanFace& current, const TopoDS_Wire& wire, const TopoDS_Edge& edge,
               const ScanFace& next, const ChainFilter& filter);
  bool TangentJoin(const TopoDS_Edge& edge, const ScanFace& curved, const gp_Dir& planeNormal) const;
  bool IsPathClosed(const ScanPath& path) const;
  // Appends the faces of `from` (after `through`, when given) to `into`; `from` is left inactive.
  void MergePaths(ScanPath& into, ScanPath& from, ScanFace* through);
  void Trace(std::string line) { log.push_back(std::move(line)); }

  TopTools_IndexedMapOfShape faceIndex_;
  // The box the end planes were last built for.
  gp_Pnt endBoxMin_, endBoxMax_;
  gp_Pnt endCorners_[8];
};

// Approach side of a group of faces along `direction` (codes -1001, -1002, 0, +-1, +-2).
int GetFacesDirectionAndPoint(const COCCGeom3D& geom, const gp_Dir& direction,
                              const std::vector<ScanFace*>& faces, const TopoDS_Shape& shape,
                              int* reversed, double offset);

// Appends the faces of the active paths (their source faces for the added paths) that no
// feature used (state 0 or below, or 2); the number appended. A path's `featureFaceCount` counts
// its used faces when it had none.
int CollectUnrecognisedPathFaces(std::vector<ScanFace*>& faces, COCCFaceScan& faceScan);

// Cylinders of the section (machining faces) of `radius` along X whose axis runs within the
// segment; -1 for a radius not above 0, -2 for a null segment, 0 for a segment not along X.
int CountCoaxialCylinders(const COCCFaceScan& faceScan, const gp_Pnt& from, const gp_Pnt& to, double radius);

// A new path over the faces (owned by the caller) along `direction`, or along the faces' common
// axis when no direction is given; null for no faces or no common axis.
ScanPath* BuildPathFromFaceGroup(const gp_Dir* direction, COCCFaceScan& faceScan, const std::vector<ScanFace*>& faces);

}  // namespace recognition::scan
