// The sampled bounding box, its faces and the relations between boxes.
#include "geom3d/occ_bound_box.h"
#include "geom3d_fixtures.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <Geom_Circle.hxx>
#include <TopExp_Explorer.hxx>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks how COCCBoundBox takes its limits from solids, edge lists and point pairs, and how boxes
// merge and compare. Construction fixes the limits and corners on which the later queries for
// faces, sections and distances rest. Faces are numbered 1 to 6, and the expected values show the
// layout: 1 and 2 lie across X, 5 and 6 across Z.
TEST(Geom3DBoundBox, EmptyAndFromBlock) {
  COCCBoundBox empty;
  EXPECT_DOUBLE_EQ(empty.GetSizeX(), 2e100);
  EXPECT_EQ(empty.ClassifyPoint(0, 0, 0), -1);
  EXPECT_EQ(empty.corners.Length(), 0);
  EXPECT_FALSE(empty.HasVolume());

  COCCBoundBox box(fixtures::Box(10, 20, 30), true, false, false);
  EXPECT_DOUBLE_EQ(box.xMin, 0);
  EXPECT_DOUBLE_EQ(box.xMax, 10);
  EXPECT_DOUBLE_EQ(box.yMax, 20);
  EXPECT_DOUBLE_EQ(box.zMax, 30);
  EXPECT_TRUE(box.corners(5).IsEqual(gp_Pnt(10, 0, 30), 0));
  // The block has 12 edges, and counting them face by face gives 6 * 4 = 24.
  EXPECT_EQ(box.edgeCount, 24);
  EXPECT_EQ(box.ClassifyPoint(0, 0, 0), 0);
  // 2 marks the centre: moving y from 10 to 11 gives 1, and the corner tested above gives 0.
  EXPECT_EQ(box.ClassifyPoint(5, 10, 15), 2);
  EXPECT_EQ(box.ClassifyPoint(5, 11, 15), 1);
  EXPECT_TRUE(box.HasVolume());

  COCCBoundBox zero(fixtures::Box(10, 20, 30, gp_Pnt(5, 5, 5)), true, true, true);
  EXPECT_DOUBLE_EQ(zero.xMin, 5);
  EXPECT_DOUBLE_EQ(zero.xMax, 15);

  // Coincident points leave no corners, while a box flat in Z alone keeps its other sizes.
  COCCBoundBox same(gp_Pnt(1, 1, 1), gp_Pnt(1, 1, 1));
  EXPECT_EQ(same.corners.Length(), 0);
  COCCBoundBox seg(gp_Pnt(0, 0, 0), gp_Pnt(3, 4, 0));
  EXPECT_DOUBLE_EQ(seg.GetSizeY(), 4);
}

TEST(Geom3DBoundBox, ArcMaximumComesFromRefinement) {
  Handle(Geom_Circle) c = new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 5);
  TopTools_ListOfShape edges;
  edges.Append(BRepBuilderAPI_MakeEdge(c, 0, 95 * M_PI / 180).Edge());
  COCCBoundBox box(edges);
  // The maximum sits at 90 degrees, inside the arc. With 100 even steps of 0.95 degrees the
  // nearest sample, at 90.25, gives about 4.99995, which misses 5 by more than this tolerance.
  EXPECT_NEAR(box.yMax, 5, 1e-6);
  EXPECT_GT(box.yMax, 5 * std::cos(95 * M_PI / 180 / 100 / 2));  // better than a coarse sample
  EXPECT_NEAR(box.maxSource.Y(), box.yMax, 1e-12);
  EXPECT_NEAR(box.xMin, 5 * std::cos(95 * M_PI / 180), 1e-9);
}

TEST(Geom3DBoundBox, MergeTakesOtherOnNearTies) {
  COCCBoundBox a(fixtures::Box(1, 1, 1), true, false, false);
  COCCBoundBox b(fixtures::Box(1, 1, 1, gp_Pnt(0.0005, 0, 0)), true, false, false);
  // The true minimum of 0 and 0.0005 is 0, but so small a difference takes the other box's value,
  // so the order of merging matters. The result is the joint edge count, 24 + 24.
  EXPECT_EQ(a.Merge(b), 48);
  EXPECT_DOUBLE_EQ(a.xMin, 0.0005);
  COCCBoundBox empty;
  EXPECT_EQ(empty.Merge(COCCBoundBox()), 0);
  EXPECT_EQ(empty.Merge(b), 24);
  EXPECT_DOUBLE_EQ(empty.xMax, 1.0005);
}

TEST(Geom3DBoundBox, FacesDirectionsAndSections) {
  COCCBoundBox box(fixtures::Box(10, 20, 30), true, false, false);
  EXPECT_EQ(box.GetFaceForDirection(gp_Dir(0, 0, 1)), 6);
  EXPECT_EQ(box.GetFaceForDirection(gp_Dir(0, 0, -1)), 5);
  EXPECT_EQ(box.GetFaceForDirection(gp_Dir(1, 1, 0)), 0);
  double size = 0;
  // The ring around face 2 alternates between Y and Z faces, and size receives the X extent.
  EXPECT_EQ(box.GetSideFaces(2, &size), (std::vector<int>{3, 6, 4, 5}));
  EXPECT_DOUBLE_EQ(size, 10);
  EXPECT_DOUBLE_EQ(box.GetFaceArea(1), 600);
  EXPECT_DOUBLE_EQ(box.GetFaceArea(7), -1);

  TColgp_SequenceOfPnt s = box.GetSectionCorners(gp_Dir(0, 1, 1));
  ASSERT_EQ(s.Length(), 4);
  EXPECT_TRUE(s(1).IsEqual(box.corners(1), 0));
  EXPECT_TRUE(s(2).IsEqual(box.corners(3), 0));
  EXPECT_TRUE(s(4).IsEqual(box.corners(8), 0));
  s = box.GetSectionCorners(gp_Dir(0, 1, -1));
  EXPECT_TRUE(s(1).IsEqual(box.corners(4), 0));
  EXPECT_TRUE(box.GetFaceCorners(9).IsEmpty());
  EXPECT_EQ(COCCBoundBox::GetRemainingFaces({1, 2}, {6}), (std::vector<int>{3, 4, 5}));

  TopTools_ListOfShape flatEdges;
  for (TopExp_Explorer ex(fixtures::Faces(fixtures::Box(4, 4, 1))[4], TopAbs_EDGE); ex.More(); ex.Next())
    flatEdges.Append(ex.Current());
  COCCBoundBox flat(flatEdges);
  EXPECT_FALSE(flat.HasVolume());
  // A box without thickness still has planes for faces 5 and 6, with opposite normals.
  ASSERT_FALSE(flat.GetFacePlane(6).IsNull());
  EXPECT_TRUE(flat.GetFacePlane(6)->Pln().Axis().Direction().IsEqual(gp_Dir(0, 0, 1), 1e-12));
  EXPECT_TRUE(flat.GetFacePlane(5)->Pln().Axis().Direction().IsEqual(gp_Dir(0, 0, -1), 1e-12));

  TColgp_SequenceOfPnt inset = box.GetInsetFaceCorners(6, 1);
  EXPECT_EQ(inset.Length(), 4);
}

TEST(Geom3DBoundBox, RelationsBetweenBoxes) {
  COCCBoundBox a(fixtures::Box(1, 1, 1), true, false, false);
  COCCBoundBox b(fixtures::Box(1, 1, 1, gp_Pnt(3, 0, 0)), true, false, false);
  EXPECT_NEAR(a.GetDistance(b), 2, 1e-12);
  COCCBoundBox c(fixtures::Box(1, 1, 1, gp_Pnt(0.5, 0.5, 0.5)), true, false, false);
  EXPECT_EQ(a.GetDistance(c), 0);
  COCCBoundBox d(fixtures::Box(1, 1, 1, gp_Pnt(2, 2, 2)), true, false, false);
  EXPECT_NEAR(a.GetDistance(d), std::sqrt(3.0), 1e-12);

  double nearOff, farOff;
  ASSERT_TRUE(a.GetFaceOffsets(2, b, nearOff, farOff));
  // Measured outwards from face 2 at x = 1: the other box spans x = 3 to 4, hence 2 and 3.
  EXPECT_NEAR(nearOff, 2, 1e-12);
  EXPECT_NEAR(farOff, 3, 1e-12);
  EXPECT_FALSE(a.GetFaceOffsets(0, b, nearOff, farOff));

  bool sameCorners = false;
  COCCBoundBox a2(fixtures::Box(1, 1, 1), true, false, false);
  EXPECT_TRUE(a.IsEndFaceContained(a2, true, &sameCorners));
  EXPECT_TRUE(sameCorners);
  COCCBoundBox smaller(fixtures::Box(1, 0.5, 0.5, gp_Pnt(0, 0.25, 0.25)), true, false, false);
  EXPECT_TRUE(a.IsEndFaceContained(smaller, true, &sameCorners));
  // The flag is still true from the identical boxes and must be overwritten: smaller spans 0.25 to
  // 0.75 in Y and Z, inside the face but with other corners.
  EXPECT_FALSE(sameCorners);
  EXPECT_FALSE(a.IsEndFaceContained(b, true, &sameCorners));
}

}  // namespace
