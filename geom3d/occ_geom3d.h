#pragma once
// COCCGeom3D: measures, tests and constructions on Open CASCADE shapes for the 3D subsystems.
// Operations on outside shapes catch kernel failures and answer with their failure result.
#include "geom3d/geom3d_records.h"
#include "geom3d/occ_bound_box.h"
#include "geom3d/geom3d_tolerance.h"

#include <Geom_Surface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <IntTools_Context.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax3.hxx>
#include <gp_Cone.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Lin.hxx>
#include <gp_Mat.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>
#include <gp_XYZ.hxx>

#include <TopTools_DataMapOfShapeInteger.hxx>

#include <memory>
#include <string>
#include <vector>

class IntCurvesFace_Intersector;


// Working groups of shapes of a contour operation.
struct ShapeGroupSet {
  std::vector<TopTools_SequenceOfShape> sequences;
  std::vector<TopTools_ListOfShape> lists;
  void Clear() {
    sequences.clear();
    lists.clear();
  }
};

// The tolerance members (UVTEST_PREC .. LINEAR_TOL) and recognition settings come from the base.
class COCCGeom3D : public geom3d::Geom3DSettings {
 public:
  // Takes geom3d::DefaultSettings(): the default recognition INI and FORCE_FACES_RECOG, which
  // geom3d::ConnectRuntimeRecognitionSettings keeps equal to the runtime data's.
  COCCGeom3D();
  // Reads section GEOM3D_PREC of the given recognition INI.
  explicit COCCGeom3D(std::string_view recognitionIni);
  explicit COCCGeom3D(const geom3d::Geom3DSettings& settings);
  virtual ~COCCGeom3D();
  COCCGeom3D(const COCCGeom3D&) = delete;
  COCCGeom3D& operator=(const COCCGeom3D&) = delete;

  const geom3d::Geom3DSettings& Settings() const { return *this; }
  // Replaces the tolerances and recognition settings.
  void SetSettings(const geom3d::Geom3DSettings& settings);

  // ---- Recognition-face record and shape groups
  RecogFaceData recogFace;
  ShapeGroupSet shapeGroups;
  Handle(IntTools_Context) context;

  // Clears the face lists and sets the kind; returns 0.
  int ResetRecogFace(int value);
  // Resets the end data of the record, keeping faces and axis.
  void ResetRecogFaceGeometry();
  void ClearShapeGroups();

  // ---- Value snapping and point tests
  // Sets value to target when they agree at 4 decimals; true when it did.
  static bool SnapValue(double& value, double target);
  // Snaps each component (renormalising the direction after each change).
  static void SnapDirComponents(gp_Dir& dir, double target);
  static void SnapVectorComponents(gp_XYZ& xyz, double target);
  static void SnapVectorComponents(gp_Pnt& p, double target) { SnapVectorComponents(p.ChangeCoord(), target); }
  static void SnapVectorComponents(gp_Vec& v, double target);
  // As SnapVectorComponents at `decimals`; returns the test of the last component.
  static bool SnapXYZComponents(double xyz[3], int decimals, double target);
  static bool SnapXYZComponents(gp_Vec& v, int decimals, double target);
  // True when p lies on the plane and on the `side` half of it.
  bool IsPointOnPlaneSide(const gp_Pnt& p, const PlaneSideRef& ref) const;
  // Classifies p against segment a-b (codes -1, -2, -3, 1, 0); true for every code but 0.
  static bool LocatePointOnSegment(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& p, int* code);

  // ---- Points, vectors and directions
  // P + d * V/|V|; P itself for a zero V.
  static gp_Pnt PointAtDistance(const gp_Pnt& p, double d, const gp_Vec& v);
  static gp_Pnt PointAlongVector(const gp_Pnt& p, double d, const gp_Vec& v);
  static gp_Pnt PointAtRatio(const gp_Pnt& p1, const gp_Pnt& p2, double t);
  // Surface point at relative parameters of the face's UV box; the origin on failure.
  gp_Pnt GetFacePointAtRelativeUV(const TopoDS_Face& face, double u, double v) const;
  // Curve point at ratio t of the edge's parameter range; the origin on failure.
  gp_Pnt GetEdgePointAtRatio(const TopoDS_Edge& edge, double t, bool* found = nullptr) const;
  static bool CrossVectors(const gp_Vec& v1, const gp_Vec& v2, double angTol, gp_Vec& out);
  static bool GetNormalDir(const gp_Vec& v1, const gp_Vec& v2, double angTol, gp_Dir& out);
  static bool MakeDir(const gp_Vec& v, gp_Dir& out);
  static bool GetVectorsAngle(gp_Vec& v1, gp_Vec& v2, double& angle);
  static bool TurnVectorQuarter(const gp_Dir& a, const gp_Vec& v, double angTol, gp_Vec& w);
  static bool AreVectorsParallel(const gp_Vec& v1, const gp_Vec& v2, double angTol);

  // ---- Shape measures
  static double GetLength(const TopoDS_Shape& shape);
  double GetArea(const TopoDS_Shape& shape) const;
  double GetVolume(const TopoDS_Shape& shape) const;
  // Area of the planar face bounded by the wire; 0 when no face can be made.
  double GetWireArea(const TopoDS_Wire& wire) const;
  // Centre of mass: kind 2 surface, 3 volume, other linear; the origin for a null shape.
  gp_Pnt GetCentreOfMass(const TopoDS_Shape& shape, int kind, gp_Pnt& centre) const;
  gp_Pnt GetCentreOfMass(const TopoDS_Shape& shape, int kind) const;
  static double TriangleArea(double a, double b, double c);
  double GetFanArea(const gp_Pnt& centre, const TopTools_SequenceOfShape& edges) const;
  bool GetEdgeBoundingBox(const TopoDS_Edge& edge, gp_Pnt& minCorner, gp_Pnt& maxCorner) const;
  double GetEdgeLoopBoxAndArea(gp_Pnt& minCorner, gp_Pnt& maxCorner,
                               const TopTools_SequenceOfShape& edges, gp_Pnt& centre) const;
  static void GetPointsCentroid(const TColgp_SequenceOfPnt& points, gp_Pnt& out);
  void GetEdgeListCentre(const TopTools_ListOfShape& edges, gp_Pnt& centre,
                         gp_Pnt* midpointCentroid = nullptr, int* wireBuilt = nullptr) const;
  bool IsRegularPolygon(const TopoDS_Shape& shape, const gp_Pnt* reference, int& equalMoments,
                        int* sideCount = nullptr, double* sideLength = nullptr) const;
  double GetCurveLength(const Handle(Geom_Curve)& curve, double t1, double t2) const;
  double GetArcLengthBetweenPoints(const Handle(Geom_Curve)& curve, const double* t1,
                                   const gp_Pnt& p1, const gp_Pnt& p2, const double* t2) const;
  // Number of faces of the shape appended to `faces`; 0 for a null shape.
  int GetShapeFaces(const TopoDS_Shape& shape, TopTools_SequenceOfShape* faces) const;
  // Number of edges of the shape appended to `edges`; 0 for a null shape.
  int GetShapeEdges(const TopoDS_Shape& shape, TopTools_SequenceOfShape* edges,
                    std::vector<int>* hashes, bool needCurve) const;
  // First face listed for key in the ancestor map; false (face nulled) when none.
  bool GetFirstAncestorFace(TopoDS_Face& face, const TopoDS_Shape& key,
                            const TopTools_IndexedDataMapOfShapeListOfShape& map) const;

  // ---- Edge maps, indices, line intersection, hole ends
  // Number of edges in the map; -1 for a null shape or on failure.
  int MapEdgesToFaces(const TopoDS_Shape& shape, TopTools_IndexedDataMapOfShapeListOfShape& map,
                      const TopTools_SequenceOfShape* extra = nullptr) const;
  // Size of `codes` after the hash codes of the outer wire's edges were appended; 0 for a null face
  // or wire.
  int GetOuterWireEdges(const TopoDS_Face& face, std::vector<int>& codes, bool clearFirst) const;
  static bool FindOrAddIndex(std::vector<int>& values, int value, bool add, int* position = nullptr);
  // 1-based position of the same shape (orientation ignored); 0 when absent.
  static int FindShapeIndex(const TopTools_SequenceOfShape& shapes, const TopoDS_Shape& shape);
  // 1-based position of the same shape in the list; 0 when absent.
  static int FindShapeListIndex(const TopTools_ListOfShape& shapes, const TopoDS_Shape& shape);
  // 1 and the meeting point when the lines meet; 0 otherwise.
  int IntersectLines(const gp_Pnt& p1, const gp_Dir& d1, const gp_Pnt& p2, const gp_Dir& d2,
                     gp_Pnt& out) const;
  void GetHoleEndAxis(gp_Pnt& oppositeEnd, gp_Pnt& workingEnd, gp_Dir& workingDir) const;
  // Hash code of a shape with the bound the stored index vectors use.
  static int ShapeHash(const TopoDS_Shape& shape);

  // ---- Arc through three points, segment chaining
  // 1 when a circle through the three points was fitted (out.fitted), else 0.
  int FitArcThroughPoints(const gp_Pnt& p1, const gp_Pnt& p2, const gp_Pnt& p3, ArcFitData& out,
                          gp_Pnt checkPoint) const;
  static void ChainSegmentEnds(gp_Pnt& start1, gp_Pnt& end1, gp_Pnt& start2, gp_Pnt& end2,
                               bool& forward1, bool& forward2, bool& connected, gp_Pnt a1,
                               gp_Pnt a2, gp_Pnt b1, gp_Pnt b2);

  // ---- Undefined point, projections on curves
  static gp_Pnt& SetUndefinedPoint(gp_Pnt& p);
  static gp_Pnt UndefinedPoint();
  static bool IsUndefinedPoint(const gp_Pnt& p);
  bool ProjectPointOnCurve(double& t, const Handle(Geom_Curve)& curve, const gp_Pnt& p, gp_Pnt& q,
                           double* distance, int decimals, double t1, double t2) const;
  bool ProjectPointOnEdge(const gp_Pnt& p, double* distance, const TopoDS_Edge& edge) const;
  bool GetCurveSegmentsContact(double& t2, int& count, const Handle(Geom_Curve)& c1,
                               const Handle(Geom_Curve)& c2, double& t1, double a, double b,
                               double c, double d) const;
  Handle(Geom_Plane) GetCurvePlane(const double* first, Handle(Geom_Plane)& plane,
                                   const Handle(Geom_Curve)& curve, const double* last) const;

  // ---- Basis surfaces and point-side count
  static bool UnwrapTrimmedSurface(Handle(Geom_Surface)& surface);
  Handle(Geom_Surface) GetBasisSurface(const TopoDS_Face& face, bool* trimmed = nullptr) const;
  static bool IsPlaneCylinderSphereOrTorus(const Handle(Geom_Surface)& surface);
  static bool IsPlaneConeSphereOrTorus(const Handle(Geom_Surface)& surface);
  bool ArePointsNearerToFirst(const TColgp_SequenceOfPnt& points, const gp_Pnt& a, const gp_Pnt& b,
                              const TopTools_SequenceOfShape& edges) const;

  // ---- Face sampling and face normals
  TColgp_SequenceOfPnt GetFaceUVCorners(const TopoDS_Face& face) const;
  TColgp_SequenceOfPnt SampleFaceDiagonal(const TopoDS_Face& face, int n) const;
  bool GetFaceCornerPlane(const TopoDS_Face& face, gp_Dir& normal, gp_Pnt& centre) const;
  TColgp_SequenceOfPnt& SampleWirePoints(TColgp_SequenceOfPnt& out, const TopoDS_Wire& wire,
                                         int k) const;
  static TColgp_SequenceOfPnt& ProjectPointsOnPlane(TColgp_SequenceOfPnt& out,
                                                    const TColgp_SequenceOfPnt& points,
                                                    const gp_Pnt& p0, const gp_Dir& normal);
  bool GetFaceNormalByParameters(gp_Dir& normal, const gp_Pnt& p, const TopoDS_Face& face,
                                 gp_Pnt& surfacePoint) const;
  bool GetFaceNormal(const TopoDS_Face& face, double ru, double rv, gp_Dir& normal,
                     gp_Pnt& surfacePoint) const;
  bool GetFaceNormalAtPoint(gp_Dir& normal, const TopoDS_Face& face, const gp_Pnt& p,
                            gp_Pnt& surfacePoint) const;

  // ---- Line and arc recognition of curves
  static double NormalizeRadians(double angle);
  // The arc kind, also in result.arcKind: 2 circular arc, 1 straight, 0 neither, -1 straight
  // samples but no line through the ends, -2 radii disagree, 100 a sample plane not perpendicular
  // to the axis, -1000 not a B-spline or too few samples.
  int GetBSplineArc(const Handle(Geom_Curve)& curve, gp_Dir& axis, CurveArcResult& result,
                    const double* first, const double* last, bool axisGiven, bool strictRadii,
                    double angularTolerance) const;
  // The arc kind as GetBSplineArc gives it (2, 1, 0, -1, -2, 100, -1000), for any curve.
  int GetCurveArc(const Handle(Geom_Curve)& curve, gp_Dir& normal, CurveArcResult& result,
                  const double* first, const double* last, bool normalGiven,
                  double angularTolerance) const;
  // The arc kind as GetBSplineArc gives it (2, 1, 0, -1, -2, 100), for sampled points.
  int GetPointSequenceArc(const TColgp_SequenceOfPnt& points, const gp_Dir& normal,
                          CurveArcResult& result, double angularTolerance) const;

  // ---- Curve intersections and edge trimming (input edges are never changed)
  // Number of intersections (the parameters on each curve in v1 and v2); 0 none or failure.
  int IntersectCurves(const Handle(Geom_Curve)& c1, const Handle(Geom_Curve)& c2, double f1,
                      double l1, double f2, double l2, std::vector<double>& v1,
                      std::vector<double>& v2) const;
  // Number of intersection parameters, negated when the chosen point lies on the kept end (the
  // neighbour already meets there); 0 without parameters or on failure.
  int SelectTrimIntersection(const Handle(Geom_Curve)& curve, double f, double l,
                             const std::vector<double>& params, const TopoDS_Edge& neighbour,
                             int& index, double& newFirst, double& newLast,
                             gp_Pnt* chosen = nullptr, gp_Pnt* startPoint = nullptr,
                             gp_Pnt* endPoint = nullptr, gp_Pnt* removedEnd = nullptr,
                             gp_Pnt* keptEnd = nullptr) const;
  // Bit 1 when `a` was trimmed, bit 2 when `b` was; 0 no usable intersection; -3 neither side
  // usable; -10 - code of b or -20 - code of a (SelectTrimIntersection) when only one side is;
  // -1000 null edge, -2000 no curve or failure.
  int TrimEdgePairAtIntersection(const TopoDS_Edge& a, const TopoDS_Edge& b, TopoDS_Edge& aOut,
                                 TopoDS_Edge& bOut, const TopoDS_Edge& neighbourA,
                                 const TopoDS_Edge& neighbourB) const;
  // Bit 1 when the previous neighbour cut the edge, bit 2 the next one; 0 no usable intersection;
  // -3, -10 - code, -20 - code as TrimEdgePairAtIntersection; -1000 null edge, -2000 no neighbour,
  // -3000 no curve or failure.
  int TrimEdgeBetweenNeighbours(const TopoDS_Edge& middle, const TopoDS_Edge& previous,
                                const TopoDS_Edge& next, TopoDS_Edge& middleOut,
                                TopoDS_Edge& previousOut, TopoDS_Edge& nextOut,
                                const TopoDS_Edge& neighbourPrevious,
                                const TopoDS_Edge& neighbourNext) const;
  void TrimConsecutiveEdges(TopTools_SequenceOfShape& out,
                            const TopTools_SequenceOfShape& edges) const;
  // `ranges` holds u1min, u1max, u2min, u2max, or is null for the whole curves.
  int GetCurveIntersectionPoints(const Handle(Geom_Curve)& c1, const Handle(Geom_Curve)& c2,
                                 const double* ranges, TColgp_SequenceOfPnt& points,
                                 bool clear) const;

  // ---- Shape relations and chain links
  static bool IsSameShape(const TopoDS_Shape& a, const TopoDS_Shape& b);
  static bool GetCommonEdge(const TopoDS_Shape& a, const TopoDS_Shape& b, TopoDS_Edge& edge);
  // 1 with the shared vertex of the two edges; 0 when they share none.
  int GetCommonVertex(const TopoDS_Edge& a, const TopoDS_Edge& b, TopoDS_Vertex& vertex) const;
  // 1 with the vertex that an edge of `a` shares with `e`; 0 when none does.
  int FindEdgeWithCommonVertex(const TopoDS_Shape& a, const TopoDS_Edge& e,
                               TopoDS_Vertex& vertex) const;
  // How many ends of `a` lie on an end of `b` (0 to 2); 1000 when a and b are the same edge; -1
  // null edge, -2 no curve for a (or failure), -3 none for b.
  int CountTouchingEnds(const TopoDS_Edge& a, const TopoDS_Edge& b, double tolerance) const;
  // 1 when `s` attaches at the chain's end (or the chain is empty), -1 at its start, 0 no link;
  // 1000 when `s` is already the chain's first or last face.
  int GetChainLinkByEdge(const TopTools_ListOfShape& chain, const TopoDS_Shape& s) const;
  // 1 when `s` attaches at the chain's end (or the chain is empty), -1 at its start, 0 no link;
  // 1000 when `s` is already the chain's first or last edge.
  int GetChainLinkByVertex(const TopoDS_Shape& s, const TopTools_ListOfShape& chain) const;

  // ---- Line and ray probes
  // Number of points where the line meets the shape (in `points`); -2 null shape, -1 failure.
  int IntersectLineWithShape(const gp_Dir& dir, const gp_Pnt& origin, const TopoDS_Shape& shape,
                             TColgp_SequenceOfPnt& points) const;
  // Number of points where the line from `origin` along `dir` meets the shape.
  int CountLineShapeIntersections(const TopoDS_Shape& shape, const gp_Pnt& origin,
                                  const gp_Dir& dir) const;
  // Number of intersection points appended to `points`.
  int IntersectLineWithShapeEx(const gp_Dir& dir, const gp_Pnt& origin, const TopoDS_Shape& shape,
                               TColgp_SequenceOfPnt* ahead, TColgp_SequenceOfPnt* behind,
                               TColgp_SequenceOfPnt* atOrigin, std::vector<double>* aheadDist,
                               std::vector<double>* behindDist) const;
  bool GetSignedHitDistance(const gp_Pnt& origin, const gp_Dir& dir, const TopoDS_Shape& shape,
                            double& distance) const;
  bool GetRayDepthFromPlane(const TopoDS_Shape& shape, const gp_Pnt& start, const gp_Dir& dir,
                            const Handle(Geom_Plane)& plane, double& depth) const;
  bool ProbeDepthFromPlane(const gp_Dir& a, const gp_Vec& b, const Handle(Geom_Plane)& plane,
                           const TopoDS_Shape& shape, const gp_Pnt& point, double& depth,
                           double x) const;
  bool ProbeDepthExtrapolated(const gp_Dir& a, const TopoDS_Shape& shape, const gp_Vec& b,
                              const Handle(Geom_Plane)& plane, const gp_Pnt& point,
                              double& depth) const;
  bool ProbeFaceNormalSide(const TopoDS_Face& face, const TopoDS_Shape& shape, const gp_Dir& dir,
                           double& distance) const;
  // Material on either side of a section edge, probed along X (see the result codes).
  int ClassifyEdgeSides(const TopoDS_Edge& edge, const TopoDS_Shape& shape, int* countA = nullptr,
                        int* countB = nullptr, int* samples = nullptr) const;

  // ---- Point, line, face and transform queries
  static gp_Pnt ProjectPointOnLine(const gp_Pnt& p, const gp_Pnt& origin, const gp_Dir& dir);
  static gp_Pnt ProjectPointOnAxis(const gp_Pnt& p, const gp_Pnt& origin, const gp_Dir& dir);
  static gp_Pnt ProjectPointOnLin(const gp_Pnt& p, const gp_Lin& line);
  static gp_Pnt ProjectPointOnPlane(const gp_Pln& plane, const gp_Pnt& p);
  static bool IsPointOnLine(const gp_Pnt& p, const gp_Pnt& origin, const gp_Dir& dir,
                            double tolerance, gp_Pnt* projected = nullptr);
  static bool IsPointOnSegment(const gp_Pnt& p, const gp_Pnt& a, const gp_Pnt& b, double tolerance);
  // 1 when the material lies on the side of the face that `v` points away from (odd crossing), -1
  // on the other side, 0 when undetermined.
  int ProbeFaceMaterialSide(const TopoDS_Shape& solid, const gp_Dir& v, const TopoDS_Face& face) const;
  static bool IsIdentityTransform(const gp_Trsf& trsf, bool* hasRotation = nullptr,
                                  bool* hasTranslation = nullptr);
  static bool IsIdentityMatrix(const gp_Mat& m);
  // A copy of the edge with its own geometry (emptyCopy: same geometry, no vertices).
  static TopoDS_Edge CopyEdge(const TopoDS_Edge& edge, bool emptyCopy = false);

  // ---- Surface kind, extents, face shape analysis
  // Fills info by sampling the face's surface; returns the surface code.
  int DetectSurfaceKind(const TopoDS_Face& face, COCCFaceInfo& info) const;
  // Extent of the shape's edges along dir; -1 for a null direction or no edge.
  double GetExtentAlongDirection(const TopoDS_Shape& shape, const gp_Vec& dir, gp_Pnt* maxPoint,
                                 gp_Pnt* minPoint, int decimals) const;
  // As above with the edges at each extreme; mode 1: circular edges only, 2: curved edges only.
  double GetExtentAlongDirectionEx(const TopoDS_Shape& shape, const gp_Vec& dir, gp_Pnt& maxPoint,
                                   gp_Pnt& minPoint, TopoDS_Edge& maxEdge, TopoDS_Edge& minEdge,
                                   TopTools_ListOfShape& maxEdges, TopTools_ListOfShape& minEdges,
                                   int mode) const;
  // Plane, cylinder or cone with its circles, radii and corners; returns info.shapeKind.
  int AnalyzeFaceShape(const TopoDS_Face& face, FaceAxisInfo& info, bool planeOnly,
                       double angularTolerance) const;
  // 1 with the cylinder of a cylindrical (or B-spline cylinder) face, else 0.
  int GetFaceCylinder(const TopoDS_Face& face, double* radius = nullptr, gp_Pnt* location = nullptr,
                      gp_Dir* direction = nullptr, gp_Cylinder* cylinder = nullptr) const;
  // 1 with the normal of a planar face (pointing away from the solid's material when given).
  int GetPlanarFaceNormal(const TopoDS_Shape& solid, const TopoDS_Face& face,
                          gp_Dir* normal = nullptr, gp_Pnt* point = nullptr) const;

  // ---- Axis re-orientation (no exception when the new axis is parallel to X)
  static void SetAx3Direction(gp_Ax3& position, const gp_Dir& dir, double angTol);
  static void SetCylinderAxis(gp_Cylinder& cylinder, const gp_Ax1& axis, double angTol);
  static void SetConeAxis(const gp_Ax1& axis, gp_Cone& cone, double angTol);

  // ---- Point ordering (1-based index lists into the caller's input)
  // Sorts the points along the axis; keys are positions from the first sorted point.
  // Returns the point count, -1 when the sort loses points.
  static int SortPointsAlongAxis(const gp_Ax1& axis, TColgp_SequenceOfPnt& points,
                                 std::vector<int>* indices, TColgp_SequenceOfPnt* projections,
                                 std::vector<double>* keys, std::vector<std::string>* names,
                                 int tieFlag);
  // Vertex order of a simple polygon through coplanar points; status -1, 0, 1, 2, 3.
  int OrderPointsAsPolygon(TColgp_SequenceOfPnt& output, int& status,
                           const TColgp_SequenceOfPnt& input, std::vector<int>* indices = nullptr,
                           std::vector<int>* dropped = nullptr) const;
  // The arc S-M-E, or the segment between the outermost points when no circle exists.
  static Handle(Geom_TrimmedCurve) MakeArcOrSegment(const gp_Pnt& S, const gp_Pnt& M, const gp_Pnt& E);

  // ---- Straight projections and section-edge trimming
  // The projection of the edge on the plane normal to dir through its start, when straight.
  static TopoDS_Edge GetEdgeProjectionSegment(const TopoDS_Edge& edge, const gp_Dir& dir,
                                              gp_Pnt* segStart = nullptr, gp_Pnt* segEnd = nullptr,
                                              gp_Pnt* projStart = nullptr, gp_Pnt* projEnd = nullptr);
  // A copy of the section edge limited to the span of the face's outer wire.
  static bool TrimSectionEdgeToFace(TopoDS_Edge& out, const TopoDS_Face& face,
                                    const TopoDS_Edge& sectionEdge, const gp_Pln& plane);

  // ---- Face placement tests
  bool IsOuterWireOnPlane(const TopoDS_Face& face, const PlaneSideRef& ref) const;
  // Face a seen along the normal of face b falls inside b; percentage of sampled points inside.
  bool IsFaceProjectionInside(const TopoDS_Face& a, const TopoDS_Face& b,
                              double* percentage = nullptr) const;
  // The face is a cone whose axis runs along d through p.
  bool IsConeFaceOnAxis(const gp_Dir& d, const gp_Pnt& p, const TopoDS_Face& face) const;

  // ---- Coaxial cone groups
  // Number of faces collected in `out`; 0 none or failure.
  int CollectCoaxialConeFaces(const gp_Ax1& axis, const TopoDS_Face& start,
                              const TopTools_IndexedDataMapOfShapeListOfShape& map,
                              TopTools_SequenceOfShape& out) const;
  bool GetConeGroupExtent(gp_Pnt& largeEnd, gp_Pnt& smallEnd, const TopoDS_Face& start,
                          const gp_Ax1& axis, const TopTools_IndexedDataMapOfShapeListOfShape& map,
                          double& angle, double& largeRadius, double& smallRadius, double& height,
                          double& pilotLength, bool& reversed) const;
  bool GetFaceSurfaceData(const TopoDS_Face& face, const gp_Ax1& axis,
                          const TopTools_IndexedDataMapOfShapeListOfShape& map,
                          FaceSurfaceData& out) const;
  static bool IsPointedCone(const FaceSurfaceData& data);

  // ---- Face axis and face-direction tests
  // 1 plane (faceDir = normal, axisDir = in-plane X), 2 axial (axisDir = axis, faceDir across
  // it), 0 not determined, -1 null face; both outputs are directions.
  int GetFaceAxis(const TopoDS_Face& face, gp_Dir& faceDir, gp_Dir& axisDir, int* kind = nullptr) const;
  static bool DecodeFaceAxisKind(int kind, bool* plane, bool* cylinder, bool* cone, bool* flat,
                                 bool* cylinderLike, bool* coneLike, bool* ellipticExtrusion);
  // 1 when `d` runs along the face (in a plane's plane, along an axial face's axis), 0 when not, -1
  // when the face has no axis.
  int IsDirectionAlongFace(const TopoDS_Face& face, const gp_Dir& d, int* coneFlag = nullptr) const;
  // As IsDirectionAlongFace, but 0 when the face has no axis; `result` gets GetFaceAxis's code.
  int IsDirectionAlongFaceEx(const TopoDS_Face& face, const gp_Dir& d, gp_Dir* faceDir,
                             gp_Dir* axisDir, int* kind, int* result) const;
  // 1 when `d` makes more than 90 degrees with the direction towards the faces (or up), else 0.
  int IsDirectionAwayFromFaces(const TopTools_ListOfShape& faces, const gp_Dir& d,
                               const TopoDS_Shape& shape, double* angle, const gp_Pnt& p0) const;
  // 1 when `d` makes more than 90 degrees with the direction towards the face, else 0.
  int IsDirectionAgainstFace(const gp_Dir& d, const TopoDS_Face& face,
                             const TopTools_ListOfShape& faces, double* angle,
                             const gp_Pnt& p0) const;
  // 1 when the axis along `d` through `p0` meets the face on the side it points to, else 0.
  int IntersectAxisWithFace(const gp_Dir& d, const TopTools_ListOfShape& faces,
                            const TopoDS_Face& face, const gp_Pnt& p0) const;
  // 2 all faces on one cone, 1 not all conical, -1 mismatch or failure, 0 no face.
  int GetCommonConeData(const TopTools_ListOfShape& faces,
                        const TopTools_IndexedDataMapOfShapeListOfShape& map,
                        FaceSurfaceData& out) const;
  // As GetFaceAxis with a point of the axis (the undefined point where there is none).
  int GetFaceAxisWithPoint(const TopoDS_Face& face, gp_Dir& faceDir, gp_Dir& axisDir,
                           gp_Pnt& axisPoint) const;
  bool IsPlaneParallelToDir(const TopoDS_Face& face, const gp_Dir& d) const;
  // 1 with the diameter and a point of the axis of a cylindrical face, else 0.
  int GetFaceCylinderDiameter(const TopoDS_Face& face, double& diameter, gp_Pnt& axisPoint) const;

  // ---- Face adjacency, chain ends, edge ordering (identity by IsSame)
  // 1 when the shapes share an edge, else 0.
  static int HaveCommonEdge(const TopoDS_Shape& s1, const TopoDS_Shape& s2);
  static TopTools_ListOfShape GetAdjacentFaces(const TopoDS_Face& face, const TopTools_ListOfShape& faces);
  // 1 attach at the end (or empty chain), -1 at the start, 0 no link.
  static int GetFaceSequenceLink(const TopTools_SequenceOfShape& chain, const TopoDS_Face& face);
  // 1 when the edge (touching one of `faces`) attaches at the chain's end or the chain is empty, -1
  // at its start, 0 otherwise.
  int GetEdgeChainLink(const TopTools_SequenceOfShape& chain, const TopTools_SequenceOfShape& faces,
                       const TopoDS_Edge& edge) const;
  // n when reordered (out and order get the chain), 0 already in order or fewer than 3 edges,
  // -1 when the edges do not form one chain; order holds 0-based input positions.
  int OrderConnectedEdges(const TopTools_ListOfShape& edges, TopTools_ListOfShape* out,
                          std::vector<int>* order) const;

  // ---- Trimming of section edge chains (the chain gets trimmed copies)
  // 1 when `first` became x, 2 when `last` did, 0 when r projects outside both parts; -1 no curve
  // or projection, -2 empty range, -3 r undefined.
  int TrimRangeTowardPoint(const gp_Pnt& r, double& first, double& last,
                           const Handle(Geom_Curve)& c, double x) const;
  // 1 when `first` was set to x, 2 when `last` was, 0 when both ends are as near to c2, -1 no curve
  // or no projection.
  int TrimRangeEndNearCurve(double& last, const Handle(Geom_Curve)& c1, const Handle(Geom_Curve)& c2,
                            double& first, double a, double b, double c, double d, double x) const;
  // Number of edges put in `outEdges`; 0 when the chain cannot be trimmed.
  int TrimSectionEdgeChain(const TColgp_SequenceOfPnt& normalPoints,
                           const TColgp_SequenceOfPnt& trimPoints, bool& closed,
                           const TopTools_ListOfShape& edges, const TopTools_SequenceOfShape& faces,
                           TopTools_SequenceOfShape& outEdges, TColgp_SequenceOfPnt& basePoints,
                           TColgp_SequenceOfDir& normals) const;

  // ---- Recognition-face analysis by sections: fills the two ends of recogFace.
  // 2 cone case, 1 section case, 0 no feature face, -1 differing cones.
  int AnalyzeRecogFaceBySections(const TopTools_IndexedDataMapOfShapeListOfShape& edgeFaceMap,
                                 const TColgp_SequenceOfPnt& faceRefPoints, double startDepth,
                                 gp_Pnt firstPoint, gp_Pnt secondPoint);

  // ---- Hole depth and blind-hole decision (working end: 1, or 0 with swapEnds)
  // Always 0.
  static int ResetHoleDepthData(HoleDepthData& data);
  bool ComputeHoleDepth(HoleDepthData& data,
                        const TopTools_IndexedDataMapOfShapeListOfShape& edgeFaces) const;
  // Which side of a contour edge (P1, P2, P3 on the plane) sees the nearer bottom: 1, -1, 0.
  int GetNearerBottomSide(const TopoDS_Face& wall, const TopTools_IndexedDataMapOfShapeListOfShape& map,
                          const gp_Pnt& p1, const gp_Pnt& p2, const gp_Pnt& p3,
                          const Handle(Geom_Plane)& plane, const gp_Dir& d) const;

  // ---- Hole axis from picked faces (state in recogFace.auxInt2 and auxDirs); 1 accepted
  int AddSelectedFaceAxis(const TopoDS_Shape& face);
  // 1 when the axes of the edge's first two faces are accepted, else 0.
  int GetEdgeFacesAxes(const TopTools_IndexedDataMapOfShapeListOfShape& map, const TopoDS_Shape& edge);

  // ---- Contour restart in the middle of its longest line (or circle)
  static bool SplitContourEdge(HoleDepthData& contour);

  // ---- Cone circles and coaxial axes
  // 1 with the two circles of a conical face, else 0.
  int GetConeFaceCircles(const TopoDS_Face& face, gp_Cone* cone, double* smallRadius,
                         double* largeRadius, gp_Dir* axisDir, gp_Pnt* largeCentre) const;
  static bool IsCoaxialWith(const gp_Ax1& axis, const gp_Ax1& other, double angTol, double linTol);

  // ---- Face surface classification and common axis
  // Codes 10, 20, 30 (analytic), 1, 2, 3 (analysed), 100, 200..204 (sampled), 1000, -1000.
  int ClassifyFaceSurface(const TopoDS_Face& face, double* value1, double* value2, gp_Dir* axis,
                          double* normal, double* location, FaceAxisInfo* info) const;
  static bool IsDetectedAxialKind(int code);
  // True when all the faces agree on one axis (given in `axis`).
  bool GetFacesCommonAxis(gp_Dir* axis, const TopTools_SequenceOfShape& faces) const;

  // ---- Faces bordering a face group (the solid's maps are kept per object)
  // 1 when the faces bordering the group have a common axis (in `axis`), else 0.
  int FindAdjacentFacesAxis(const TopTools_ListOfShape& boundaryEdges, TopTools_SequenceOfShape& groupFaces,
                            const TopoDS_Shape& solid, int mode, gp_Dir* axis,
                            TopTools_SequenceOfShape& adjacentFaces);

  // ---- Face-group classification: codes 1, 21, -21, 2, 31, -31, 3, 0
  bool GetStraightEdgeDir(bool& straight, const TopoDS_Edge& edge, gp_Dir& dir,
                          const TopoDS_Vertex* towards) const;
  // 1 axis from the neighbouring faces or the boundary edges' direction; +-21 or +-31 for the axis
  // of the group's faces or of the faces across the boundary (negative when it is not parallel to
  // the boundary edges); 0 none.
  int ClassifyFaceGroup(const TopTools_ListOfShape& boundaryEdges,
                        const TopTools_IndexedDataMapOfShapeListOfShape& edgeFaces,
                        TopTools_SequenceOfShape& groupFaces,
                        const TopTools_IndexedDataMapOfShapeListOfShape& vertexEdges, gp_Dir& axis,
                        TopTools_SequenceOfShape& adjacentFaces, const TopoDS_Shape* solid,
                        int* neighbourFlag, int mode);

  // ---- Winding: 0 outside, 1, 2, 3 inside, -3; -10 too few points
  static int GetPolygonWinding(const gp_Pnt& p, const TColgp_SequenceOfPnt& polygon, const gp_Dir& ref,
                               double* angle = nullptr);
  // As above against a wire, whose polygon is kept until another wire is asked about.
  int GetWireVertexLoop(const TopoDS_Wire& wire, const gp_Pnt& p, double* angle = nullptr);
  // 1 when the wire is convex at the edge, else 0.
  int CheckWireConvexAtEdge(const TopoDS_Wire& wire, const TopoDS_Edge& edge, bool anyEnd);

  // ---- Edges of a face as lines and arcs
  // 1 line, 2 arc or circle, 0 face neither planar nor axial, -1 not straight on the plane,
  // -2 not an arc about the face axis, -1000 null or degenerate input.
  int FitEdgeOnFace(const gp_Dir& axis, const TopoDS_Face& face, const TopoDS_Edge& edge,
                    CurveArcResult& result) const;
  // The edge as an arc about the axis of a cylindrical or conical face.
  bool FitEdgeArcOnAxisFace(gp_Dir* axis, const TopoDS_Face& face, const TopoDS_Edge& edge,
                            CurveArcResult& result, double* radius, bool checkAxis) const;

  // ---- Wire edges in order
  static void GetWireEdges(const TopoDS_Wire& wire, TopTools_ListOfShape& edges);
  // The wire with each edge replaced by the same edge as a face of the map holds it.
  static TopoDS_Wire RebuildWireFromFaceEdges(const TopoDS_Wire& wire,
                                              const TopTools_IndexedDataMapOfShapeListOfShape& edgeFaces);

  // ---- Edge curve classification and comparison
  // 1 line, 2 circle or arc, -1000 null curve, else the code of GetCurveArc.
  int ClassifyCurve(const Handle(Geom_Curve)& curve, double f, double l,
                    Handle(Geom_Curve)* fitted = nullptr, double* fittedFirst = nullptr,
                    double* fittedLast = nullptr, int* approximated = nullptr,
                    int* fullCircle = nullptr) const;
  EdgeCurveInfo GetEdgeCurveInfo(const TopoDS_Edge& edge) const;
  // The classification code; `out` gets an exact line, arc or circle edge (the input itself
  // when its curve already is one).
  int SimplifyEdgeCurve(const TopoDS_Edge& edge, TopoDS_Edge* out = nullptr,
                        int* approximated = nullptr) const;
  // CompareCurveInfos of the two edges; -100 / -200 null first / second edge (or failure), -101 /
  // -201 no curve.
  int CompareEdgeCurves(const EdgeCurveInfo* info1, const TopoDS_Edge& edge1,
                        const TopoDS_Edge& edge2) const;
  // 0 same, 1 B within A, 2 A within B, -1 segments apart, -2 circles or arcs apart,
  // -3 line against circle, -10..-12 / -20..-22 A / B not usable.
  int CompareCurveInfos(const EdgeCurveInfo& a, const EdgeCurveInfo& b) const;

  // ---- Wire from an inexact edge chain
  // The wire, exact lines and arcs put in and gaps bridged; a null shape on failure.
  TopoDS_Shape MakeWireFromEdgeChain(const TopTools_ListOfShape& edges) const;
  // 1 the second edge is replaced by newSecond, 2 the first by newFirst, 0 no replacement,
  // -1 null edge, -2 an edge without curve.
  int BridgeEdgeGap(const TopoDS_Edge& first, const TopoDS_Edge& second, TopoDS_Edge& newSecond,
                    TopoDS_Edge& newFirst, double* gap = nullptr, double* residualGap = nullptr,
                    int* kind = nullptr) const;
  // 1 flagged closed, 2 every gap within tolerance, 0 a gap beyond it, -1 no edge, -2 null.
  int GetWireMaxGap(const TopoDS_Shape& wire, double* maxGap, int* gapIndex, double tolerance) const;

  // ---- Edge and face chains: -m chain of m shapes (others remain), n complete but
  // reordered, 0 complete in input order (or fewer than 2 shapes)
  static void ListToSequence(const TopTools_ListOfShape& list, TopTools_SequenceOfShape* seq);
  // n when the edges were reordered into one chain, 0 already in order (or fewer than 2), -m when
  // only m of them chain (the others go to `rest`).
  int ChainEdges(const TopTools_ListOfShape& edges, TopTools_ListOfShape* chain = nullptr,
                 int* closed = nullptr, TopTools_ListOfShape* rest = nullptr) const;
  // Works on `faces` in place: the faces taken into the chain become null shapes.
  int ChainFaces(TopTools_SequenceOfShape& faces, TopTools_SequenceOfShape* chain = nullptr,
                 int* closed = nullptr, TopTools_SequenceOfShape* rest = nullptr,
                 int* ring = nullptr) const;
  // Number of chains; every edge ends in one of them.
  int SplitEdgesIntoChains(const TopTools_ListOfShape& edges, std::vector<int>* closedFlags,
                           TopTools_SequenceOfShape* wires, TopTools_ListOfShape* rest,
                           std::vector<TopTools_ListOfShape>* chains) const;
  // Number of chains the faces were split into; 0 without faces.
  int SplitFacesIntoChains(const TopTools_SequenceOfShape& faces, std::vector<int>* closedFlags,
                           std::vector<TopTools_SequenceOfShape>* chains,
                           TopTools_SequenceOfShape* rest) const;
  // 1 when the faces share an edge (the same edge or the same line or arc); `ring`: the two
  // faces together close into a ring.
  int FacesShareEdge(const TopoDS_Shape& face1, const TopoDS_Shape& face2, int* ring = nullptr) const;

  // ---- Angles, arc sweeps, marker point
  // Angle from v1 to v2 about ref in (-pi, pi]; flag 1 for 0 or pi (3 decimals).
  static double GetAngleWithRef(const gp_Vec& v1, const gp_Vec& v2, const gp_Dir& ref,
                                double angTol, int* flag = nullptr);
  // The angle in [0, period).
  double NormalizeAngle(double angle, double period) const;
  // The corner of two segments sharing an end (the common point is A's own end).
  bool GetCornerPoints(const gp_Pnt& a1, const gp_Pnt& a2, const gp_Pnt& b1, const gp_Pnt& b2,
                       gp_Pnt& farA, gp_Pnt& common, gp_Pnt& farB) const;
  // Mid point of the arc P1-P2-P3 about centre c turning about ref.
  bool GetArcMidPoint(const gp_Pnt& c, const gp_Pnt& p1, const gp_Pnt& p2, const gp_Pnt& p3,
                      const gp_Dir& ref, gp_Pnt& mid, double* sweep = nullptr) const;
  // Sweep from angle s to angle e (period T) and the arc normal (not unit).
  double GetArcSweepAndNormal(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c, gp_Vec& normal,
                              bool fullTurn, double s, double e, double period,
                              bool* normalMade = nullptr) const;
  bool GetArcNormal(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c, bool reverse,
                    gp_Vec& normal) const;
  // 3 same point, 1 along the direction, 2 on the line within ta, 0 off it.
  static int LocatePointOnAxisLine(const gp_Pnt& p0, const gp_Pnt& p1, const gp_Dir& d, double ta,
                                   double td);
  // Exactly the marker point of points not set yet.
  static bool IsMarkerPoint(double x, double y, double z);

  // ---- Faces of revolution
  // A B-spline face with straight generators: its two boundary circles.
  bool IsCylindricalFace(TopoDS_Face face, CylinderEndsData& out) const;
  // 1 planar (normal), -1 twisted, 0 straight, -11, -100 null, -101..-103 too few samples.
  int GetCurvePlaneNormal(const Handle(Geom_Curve)& curve, gp_Dir* normal, int count,
                          const double* first = nullptr, const double* last = nullptr) const;
  bool AnalyzeFaceIsoCurves(ShapeDirTriple& data, const TopoDS_Face& face) const;
  // Degrees spanned by a face of revolution of the given radius; 0 when unknown.
  double GetFaceSweepAngle(const TopoDS_Face& face, double radius) const;

  // ---- Conic fitting: kinds -1000 failed, 0 none, 1 degenerate, 2 circle, 3 ellipse,
  // 4 parabola, 5 hyperbola
  // The conic through the first five points (their X and Y); returns its kind.
  static int FitConicThroughPoints(ConicData& result, const TColgp_SequenceOfPnt& points);
  // 1 when two fits of samples of the curve in its plane agree (copied into result), else 0.
  int FitConicToCurve(const Handle(Geom_Curve)& curve, ConicData& result, const double* first = nullptr,
                      const double* last = nullptr, const gp_Dir* normal = nullptr) const;
  static bool IsSameConic(const ConicData& a, const ConicData& b);
  static void AssignConicData(ConicData& target, const ConicData& source);

  // ---- Side contact of a quadrilateral P1..P4
  // True when the shapes touch or their distance cannot be computed.
  static bool IsShapeTouching(const TopoDS_Shape& s1, const TopoDS_Shape& s2);
  // 1 one side touches, 2 two opposite sides touch, 0 otherwise; out gets the corners from
  // each touching side on.
  int FindQuadSidesOnShape(const TopoDS_Shape& shape, TColgp_SequenceOfPnt& out, const gp_Pnt& p1,
                           const gp_Pnt& p2, const gp_Pnt& p3, const gp_Pnt& p4) const;

  // ---- Tool bodies (null shapes on bad input)
  // A drill body along dir from centre (+ offset); unbounded on one side for length <= 0.
  TopoDS_Shape MakeCylinderBody(const gp_Pnt& centre, const gp_Dir& dir, double radius, double length,
                                double offset, double radiusDelta, TopoDS_Shape* bottomWire = nullptr,
                                TopoDS_Shape* topWire = nullptr) const;
  // A rounded rectangle in the plane of p0, p1, p2 (a right angle at p1) extruded along dir.
  TopoDS_Shape MakePrismFromPoints(const gp_Dir& dir, const gp_Pnt& p0, const gp_Pnt& p1,
                                   const gp_Pnt& p2, double height, double radius,
                                   double shiftAlongDir, double shiftAlongSide, double extraLength1,
                                   double extraLength2, double extraHeight, double extraRadius,
                                   TopoDS_Shape* bottomWire = nullptr,
                                   TopoDS_Shape* topWire = nullptr) const;

  // ---- End walls of a face along a direction (the face's axis when none is given)
  // 1 a wall at one end, 0 none, -10 walls at both ends, -1 null face, -2 no outer wire,
  // -3 direction does not suit the face, -4 no axis, -5 planar face without direction,
  // -6 no extent.
  int AnalyzeFaceBoundary(const gp_Dir* direction, const TopoDS_Face& face,
                          const TopTools_IndexedDataMapOfShapeListOfShape& edgeFaces,
                          int& startClosed, int& endClosed, double& extent,
                          gp_Pnt* startWall = nullptr, gp_Pnt* endWall = nullptr) const;
  // 1 when `wall` closes the end of `base` along d.
  int IsEndWallOfFace(const TopoDS_Face& wall, const TopoDS_Face& base, const gp_Dir& d) const;

  // ---- Projection on a plane (lines stay lines, circles circles); null on failure
  TopoDS_Wire ProjectWireOnPlane(const Handle(Geom_Plane)& plane, const TopoDS_Wire& wire) const;
  // The projected outer wire with the holes whose projection succeeds.
  TopoDS_Face ProjectFaceOnPlane(const TopoDS_Face& face, const Handle(Geom_Plane)& plane) const;

  // ---- Flattening region of the box end face whose outward normal is d
  // Negative g (lead-in/out), r (tool radius), s (safe distance) take the settings. `done` is 1
  // when the enlarged box was built.
  COCCBoundBox ComputeFlatteningBox(const TopoDS_Shape& solid, COCCBoundBox& box, const gp_Dir& d,
                                    const std::vector<int>* closedFaces, int* done,
                                    FlatteningSideInfo* info, double g, double r, double s);

  // ---- Step division: pairs (start, end) of n equal steps no longer than maxStep
  // Number of steps n (n pairs appended to `values`); 0 when the step or the count is not usable.
  static int SplitIntoSteps(std::vector<double>& values, double length, double first,
                            double maxStep);
  static double GetStepValue(const std::vector<double>& values, int index);

 private:
  bool PickCandidates(gp_Dir out[4]) const;
  // Always 1.
  int FixPickAxis(const gp_Dir& d);
  TopoDS_Shape BuildHoleCrossSection(const TopTools_SequenceOfShape& edges, gp_Pnt& centre) const;
  double SearchSolidDepth(const TopoDS_Shape& section, const gp_Pnt& centre, const gp_Dir& holeDir,
                          const TopoDS_Face& bottom, double rayDepth) const;
  void SectionFacePhase(const TColgp_SequenceOfPnt& facePoints, const Handle(Geom_Plane)& A,
                        const Handle(Geom_Surface)& SA, const Handle(Geom_Surface)& SB,
                        TopTools_ListOfShape& work);
  TopoDS_Shape BuildIsoPrism(const TopoDS_Face& face, const Handle(Geom_Surface)& s,
                             const FaceAxisInfo& info, const gp_Dir& axis) const;
  // As GetFaceAxis: 1 plane, 2 axial face, 0 not determined, -1 null face.
  int FaceAxisCore(const TopoDS_Face& face, gp_Dir& faceDir, gp_Dir& axisDir, int* kind,
                   gp_Pnt* axisPoint) const;
  // Centres of mass of the faces folded into a running midpoint (later faces weigh more).
  gp_Pnt FoldFaceCentres(const TopTools_ListOfShape& faces) const;
  double ExtentScan(const TopoDS_Shape& shape, const gp_Vec& dir, gp_Pnt& maxPoint,
                    gp_Pnt& minPoint, TopoDS_Edge& maxEdge, TopoDS_Edge& minEdge,
                    TopTools_ListOfShape* maxEdges, TopTools_ListOfShape* minEdges, int mode,
                    int angleDecimals, int stepDecimals) const;
  void EmptyWireCache();

  // Chord polygon of the last wire examined by the winding test; per object.
  struct WireCache {
    TColgp_SequenceOfPnt loopPoints;
    gp_Dir loopNormal{1, 0, 0};
    TopoDS_Shape loopWire;
  } wireCache_;

  struct AdjacencyCache {
    TopoDS_Shape solid;
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaceMap, wireFaceMap, edgeWireMap;
    TopTools_SequenceOfShape candidateWires;
    std::vector<char> wireAvailable;
    bool wiresStale = true;
  } adjacency_;

  // Line probes of single faces, prepared once per face and object: the outer boundary and,
  // apart, each inner wire with its box, so that a probe of a face with many holes only
  // classifies against the holes whose box it reaches.
  struct FaceProbe;
  // Number of points where the line meets the face outside its holes (appended); -1 when the
  // intersection fails.
  int IntersectLineWithFace(const gp_Lin& line, const TopoDS_Face& face, TColgp_SequenceOfPnt& points) const;
  const FaceProbe& PrepareFaceProbe(const TopoDS_Face& face) const;
  mutable TopTools_DataMapOfShapeInteger faceProbeIndex_;
  mutable std::vector<std::unique_ptr<FaceProbe>> faceProbes_;
};
