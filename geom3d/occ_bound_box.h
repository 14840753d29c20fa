/*
 * Declares a box that keeps three layers of data: the extremes, the corners derived from them and
 * the face planes derived from the corners. The scan methods and Merge refresh the first two,
 * while planes are made on demand, which is why several queries are not const. Faces are passed
 * around by number, with 0 standing for no face.
 */
#pragma once
// COCCBoundBox: axis-aligned box sampled from edge curves, with its corners 1..8 and
// faces 1..6 (-X, +X, -Y, +Y, -Z, +Z).
#include <Geom_Plane.hxx>
#include <TColgp_SequenceOfPnt.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax1.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>

#include <vector>

class COCCBoundBox {
 public:
  COCCBoundBox();
  explicit COCCBoundBox(const TopTools_ListOfShape& edges);
  COCCBoundBox(const gp_Pnt& p1, const gp_Pnt& p2);
  // The extremes are always initialised here, whatever `reset` says.
  COCCBoundBox(const TopoDS_Shape& shape, bool reset, bool keepSources, bool zeroBased);

  void Reset(int mode);
  int SetFromEdges(const TopTools_ListOfShape& edges);
  int SetFromShape(const TopoDS_Shape& shape, bool reset);
  int SetFromShapeZero(const TopoDS_Shape& shape, bool reset);
  int SetFromShapeZeroTracked(const TopoDS_Shape& shape, bool reset);
  // Widens the box by the edge; 1 when sampled, 0 when skipped.
  int AddEdge(const TopoDS_Edge& edge);
  // Has to follow any direct change of the extremes, since face and centre-of-face queries read
  // the corners.
  void RebuildCorners();
  int Merge(const COCCBoundBox& other);
  // -1 outside, 0 boundary, 1 inside, 2 inside and within 0.001 of the centre.
  int ClassifyPoint(double x, double y, double z) const;

  gp_Pnt GetMinCorner() const { return gp_Pnt(xMin, yMin, zMin); }
  gp_Pnt GetMaxCorner() const { return gp_Pnt(xMax, yMax, zMax); }
  double GetSizeX() const;
  double GetSizeY() const;
  double GetSizeZ() const;
  gp_Pnt GetCentre() const;
  gp_Pnt GetSecondCorner(bool* found) const;
  gp_Pnt GetCornersMidpoint(int a, int b, bool* found) const;

  // The corners of each face run round its outline, so neighbours in the sequence share a box edge
  // and the points can be joined as they come.
  TColgp_SequenceOfPnt GetMinXFaceCorners() const { return Corners({1, 2, 3, 4}); }
  TColgp_SequenceOfPnt GetMaxXFaceCorners() const { return Corners({5, 6, 7, 8}); }
  TColgp_SequenceOfPnt GetMinYFaceCorners() const { return Corners({1, 4, 5, 8}); }
  TColgp_SequenceOfPnt GetMaxYFaceCorners() const { return Corners({2, 7, 6, 3}); }
  TColgp_SequenceOfPnt GetMinZFaceCorners() const { return Corners({1, 2, 7, 8}); }
  TColgp_SequenceOfPnt GetMaxZFaceCorners() const { return Corners({3, 6, 5, 4}); }
  // Each diagonal set is the rectangle through two opposite box edges parallel to the named axis.
  // X1 joins the edge at yMin, zMax with the one at yMax, zMin; X2 joins the other two.
  TColgp_SequenceOfPnt GetDiagonalCornersX1() const { return Corners({4, 2, 7, 5}); }
  TColgp_SequenceOfPnt GetDiagonalCornersX2() const { return Corners({1, 3, 6, 8}); }
  TColgp_SequenceOfPnt GetDiagonalCornersY1() const { return Corners({2, 6, 5, 1}); }
  TColgp_SequenceOfPnt GetDiagonalCornersY2() const { return Corners({3, 7, 8, 4}); }
  TColgp_SequenceOfPnt GetDiagonalCornersZ1() const { return Corners({4, 6, 7, 1}); }
  TColgp_SequenceOfPnt GetDiagonalCornersZ2() const { return Corners({3, 5, 8, 2}); }

  TColgp_SequenceOfPnt GetFaceCorners(int face) const;
  gp_Pnt GetFaceCentre(int face, bool* found) const;
  bool BuildFacePlanes();
  bool HasVolume();
  Handle(Geom_Plane) GetFacePlane(int face);
  gp_Ax1 GetFaceAxis(int face, bool* found);
  int GetFaceForDirection(const gp_Dir& dir);
  Handle(Geom_Plane) GetFacePlaneForDirection(const gp_Dir& dir, int* face);
  int FindFaceOnBoxPlane(const TopoDS_Face& face);
  std::vector<int> GetSideFaces(int face, double* size) const;
  std::vector<int> GetSideFacesForDirection(const gp_Dir& dir, double* size);
  static std::vector<int> GetRemainingFaces(const std::vector<int>& a, const std::vector<int>& b);
  double GetFaceArea(int face) const;
  double GetSizeAlongFace(int face) const;
  TColgp_SequenceOfPnt GetSectionCorners(gp_Dir dir);
  TColgp_SequenceOfPnt GetInsetFaceCorners(int face, double inset) const;
  double GetDistance(const COCCBoundBox& other) const;
  // The other box is not const because its face planes are rebuilt as well.
  bool GetFaceOffsets(int face, COCCBoundBox& other, double& nearOffset, double& farOffset);
  bool IsEndFaceContained(const COCCBoundBox& other, bool minEnd, bool* sameCorners) const;

  double xMin, xMax, yMin, yMax, zMin, zMax;
  TColgp_SequenceOfPnt corners;
  // Index is the face number less 1. Reset clears the planes and BuildFacePlanes overwrites them;
  // AddEdge and Merge do not touch them, so call BuildFacePlanes before using planes of a box
  // widened since.
  Handle(Geom_Plane) facePlanes[6];
  // Merge takes 0 to mean an empty box.
  int edgeCount = 0;
  // Curve points that last moved a minimum or a maximum. After an untracked scan they still hold
  // the reset values of -1e100 and 1e100.
  gp_Pnt minSource;
  gp_Pnt maxSource;

 private:
  TColgp_SequenceOfPnt Corners(std::initializer_list<int> idx) const;
  int ScanZero(const TopoDS_Shape& shape, bool reset, bool track);
  int SampleEdge(const TopoDS_Edge& edge, bool zeroBased, bool track, bool initFromFirst);
};

// True when p lies within `tolerance` of the plane.
bool IsPointNearPlane(const gp_Pln& plane, const gp_Pnt& p, double tolerance);
