// The face scan on small bar solids: face records, the faces the section explains, the paths
// over the faces of milled features, and the side from which they are approached.
#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS_Shell.hxx>

#include <functional>

#include "recognition/scan/face_scan.h"
#include "recognition/scan/end_groups.h"
#include "recognition/scan/wall_path.h"
#include "scan_solids.h"

using recognition::scan::COCCFaceScan;
using recognition::scan::ScanFace;
using recognition::scan::ScanPath;

namespace {

void Box(const TopoDS_Shape& s, gp_Pnt& lo, gp_Pnt& hi) {
  Bnd_Box b;
  BRepBndLib::Add(s, b);
  b.SetGap(0);
  double x1, y1, z1, x2, y2, z2;
  b.Get(x1, y1, z1, x2, y2, z2);
  lo = gp_Pnt(x1, y1, z1);
  hi = gp_Pnt(x2, y2, z2);
}

// Steps 1 to 5 of the scan on the solid, with the section contour of the plain bar.
void Scan(COCCFaceScan& fs, const TopoDS_Shape& solid, bool withSection = true) {
  fs.Reset();
  if (withSection) ASSERT_TRUE(fs.LoadDxfPaths(scan_test::HeadSection(scan_test::Bar()), "BAR", -30));
  gp_Pnt lo, hi;
  Box(solid, lo, hi);
  fs.IdentifyFaces(solid, lo, hi);
  fs.SelectMachinings();
  fs.BuildMachiningPaths();
  fs.CompleteMachiningPaths();
  fs.JoinPaths();
}

// Steps 1 to 3 with the section of the solid itself.
void SelectWithOwnSection(COCCFaceScan& fs, const TopoDS_Shape& solid) {
  fs.LoadDxfPaths(scan_test::HeadSection(solid), "OWN", -30);
  gp_Pnt lo, hi;
  Box(solid, lo, hi);
  fs.IdentifyFaces(solid, lo, hi);
  fs.SelectMachinings();
}

// The active paths that lie neither at the head nor at the tail.
std::vector<ScanPath*> MidPaths(COCCFaceScan& fs) {
  std::vector<ScanPath*> out;
  for (auto& p : fs.paths)
    if (p->active && p->side == 0) out.push_back(p.get());
  return out;
}

bool Along(const gp_Dir& d, const gp_Dir& axis) { return d.IsParallel(axis, 1e-6); }

}  // namespace

TEST(FaceScanRecords, ResetEmptiesEveryListAndKeepsTheSection) {
  COCCFaceScan fs;
  for (int round = 0; round < 2; ++round) {
    Scan(fs, scan_test::PocketBar());
    EXPECT_FALSE(fs.faceMap.empty());
    fs.Reset();
    EXPECT_TRUE(fs.faceMap.empty());
    EXPECT_TRUE(fs.paths.empty() && fs.headPaths.empty() && fs.tailPaths.empty());
    EXPECT_TRUE(fs.candidateFaces.empty() && fs.machiningFaces.empty() && fs.extraFaceLinks.empty());
    EXPECT_TRUE(COCCGeom3D::IsUndefinedPoint(fs.boxMin) && COCCGeom3D::IsUndefinedPoint(fs.boxMax));
    EXPECT_EQ(fs.scanReady, 0);
    EXPECT_FALSE(fs.dxfPaths.paths.empty());
  }
}

TEST(FaceScanClassification, KindsNormalsAndAnglesOfTheFaces) {
  COCCFaceScan fs;
  Scan(fs, scan_test::PocketBar());
  // Six bar faces, four pocket walls and the bottom are planes; four rounded corners.
  EXPECT_EQ(fs.planeFaces.size(), 11u);
  EXPECT_EQ(fs.cylinderFaces.size(), 4u);
  EXPECT_EQ(fs.faceMap.size(), 15u);
  for (int key : fs.cylinderFaces) {
    const ScanFace* f = fs.Face(key);
    EXPECT_NEAR(f->radius, 3, 1e-6);
    EXPECT_NEAR(f->sweep, 90, 0.01);
    EXPECT_NEAR(f->angleZ == 0 ? 0 : std::min(f->angleZ, 180 - f->angleZ), 0, 1e-6);
  }
  // Normals point out of the material: the pocket bottom looks up, the head face back along X.
  int bottoms = 0;
  for (int key : fs.planeFaces) {
    const ScanFace* f = fs.Face(key);
    if (std::fabs(f->midPoint.Z() - 20) < 1e-6) {
      ++bottoms;
      EXPECT_TRUE(f->normal.IsEqual(gp_Dir(0, 0, 1), 1e-6));
    }
    if (std::fabs(f->midPoint.X()) < 1e-6) EXPECT_TRUE(f->normal.IsEqual(gp_Dir(-1, 0, 0), 1e-6));
  }
  EXPECT_EQ(bottoms, 1);
}

TEST(FaceScanClassification, TheSameFaceMetTwiceIsOneRecord) {
  COCCFaceScan fs;
  const TopoDS_Shape bar = scan_test::Bar();
  gp_Pnt lo, hi;
  Box(bar, lo, hi);
  fs.IdentifyFaces(bar, lo, hi);
  const TopoDS_Shape first = fs.Face(1)->face;
  int k1 = 0, k2 = 0;
  ScanFace* again = fs.AddFace(first, &k1);
  ScanFace* reversed = fs.AddFace(first.Reversed(), &k2);
  EXPECT_EQ(k1, 1);
  EXPECT_EQ(k2, 1);
  EXPECT_EQ(again, fs.Face(1));
  EXPECT_EQ(reversed, fs.Face(1));
  EXPECT_EQ(fs.faceMap.size(), 6u);
  EXPECT_EQ(fs.planeFaces.size(), 6u);
}

TEST(FaceScanClassification, MinimumAreaMakesSmallFacesTooSmall) {
  struct Case {
    double minArea;
    size_t tooSmall;
  } cases[] = {{-0.1, 0}, {600.0, 0}, {600.00009, 0}, {600.001, 2}, {2000.5, 4}};
  // The bar's faces: 2 of 600 (20 x 30), 2 of 2000, 2 of 3000; within 0.0001 an area equals the
  // minimum, which does not make it too small.
  for (const Case& c : cases) {
    COCCFaceScan fs;
    fs.minFaceArea = c.minArea;
    const TopoDS_Shape bar = scan_test::Bar();
    gp_Pnt lo, hi;
    Box(bar, lo, hi);
    fs.IdentifyFaces(bar, lo, hi);
    EXPECT_EQ(fs.tooSmallFaces.size(), c.tooSmall) << c.minArea;
  }
}

TEST(FaceScanSelection, FacesOnTheSectionAreMachiningFacesAndTheRestCandidates) {
  struct Case {
    bool section;
    size_t machining, candidates;
  } cases[] = {{true, 4, 11}, {false, 0, 15}};
  for (const Case& c : cases) {
    COCCFaceScan fs;
    Scan(fs, scan_test::PocketBar(), c.section);
    EXPECT_EQ(fs.machiningFaces.size(), c.machining) << c.section;
    EXPECT_EQ(fs.candidateFaces.size(), c.candidates) << c.section;
    for (int key : fs.machiningFaces) EXPECT_EQ(fs.Face(key)->level, 0);
  }
}

TEST(FaceScanSelection, ACylinderAlongTheBarOutsideTheSectionIsDeferred) {
  // A groove of radius 5 along the whole top of the bar: its face runs along X and the section
  // of the plain bar has no arc for it.
  const TopoDS_Shape grooved = scan_test::Cut(
      scan_test::Bar(), BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(-1, -10, scan_test::kHeight), gp_Dir(1, 0, 0)), 5, 102).Shape());
  COCCFaceScan fs;
  Scan(fs, grooved);
  ASSERT_EQ(fs.deferredFaces.size(), 1u);
  const ScanFace* f = fs.Face(fs.deferredFaces[0]);
  EXPECT_EQ(f->status, recognition::scan::kStatusDeferred);
  EXPECT_EQ(fs.deferredPathCount, 1);
  EXPECT_EQ(f->pathNumber, static_cast<int>(fs.paths.size()));

  // With the groove in the section its face is explained by it.
  COCCFaceScan withArc;
  SelectWithOwnSection(withArc, grooved);
  EXPECT_TRUE(withArc.deferredFaces.empty());
  // The groove, the two parts of the top, the bottom and the two sides.
  EXPECT_EQ(withArc.machiningFaces.size(), 6u);
}

TEST(FaceScanPaths, MilledFeaturesGiveTheirPaths) {
  struct Case {
    const char* name;
    std::function<TopoDS_Shape()> solid;
    size_t faces;
    gp_Dir axis;
    int closed;
    size_t checkFaces, guestFaces;
  } cases[] = {
      {"pocket", scan_test::PocketBar, 8, gp_Dir(0, 0, 1), 1, 1, 0},
      {"cross hole", scan_test::CrossHoleBar, 1, gp_Dir(0, 1, 0), 1, 0, 0},
      {"open slot", scan_test::OpenSlotBar, 3, gp_Dir(0, 1, 0), 0, 0, 0},
      // Closed over the front, its guest face.
      {"pocket reaching into the front face", scan_test::GuestPocketBar, 6, gp_Dir(0, 0, 1), 1, 1, 1},
  };
  for (const Case& c : cases) {
    COCCFaceScan fs;
    Scan(fs, c.solid());
    // The head and the tail faces are paths of their own ends.
    ASSERT_EQ(fs.headPaths.size(), 1u) << c.name;
    ASSERT_EQ(fs.tailPaths.size(), 1u) << c.name;
    EXPECT_EQ(fs.headPaths[0]->faces.front()->position, 'W') << c.name;
    EXPECT_EQ(fs.headPaths[0]->faces.front()->terminalSide, -3) << c.name;
    EXPECT_EQ(fs.tailPaths[0]->faces.front()->terminalSide, 3) << c.name;
    const std::vector<ScanPath*> mid = MidPaths(fs);
    ASSERT_EQ(mid.size(), 1u) << c.name;
    const ScanPath& p = *mid[0];
    EXPECT_EQ(p.faces.size(), c.faces) << c.name;
    EXPECT_TRUE(p.axisValid && Along(p.axis.Direction(), c.axis)) << c.name;
    EXPECT_EQ(p.closed, c.closed) << c.name;
    EXPECT_EQ(p.checkFaces.size(), c.checkFaces) << c.name;
    EXPECT_EQ(p.guestFaces.size(), c.guestFaces) << c.name;
    for (const ScanFace* f : p.faces) EXPECT_EQ(f->pathNumber, p.number) << c.name;
  }
}

TEST(FaceScanPaths, ListedPathsNameTheirFaces) {
  COCCFaceScan fs;
  Scan(fs, scan_test::CrossHoleBar());
  const std::vector<std::string> lines = fs.ListPaths();
  ASSERT_EQ(lines.size(), fs.paths.size());
  EXPECT_EQ(lines[0].rfind("PERCORSO [1]", 0), 0u);
  EXPECT_NE(lines[0].find(" [T]"), std::string::npos);  // the head face lies on the bar's end
}

TEST(FaceScanSides, ThePocketIsOpenUpwards) {
  COCCFaceScan fs;
  Scan(fs, scan_test::PocketBar());
  ScanPath& ring = *MidPaths(fs).at(0);
  struct Case {
    gp_Dir d;
    int code, reversed;
  } cases[] = {{gp_Dir(0, 0, 1), -1, 0}, {gp_Dir(0, 0, -1), 1, 1}};
  for (const Case& c : cases) {
    int reversed = -5;
    EXPECT_EQ(recognition::scan::GetFacesDirectionAndPoint(fs, c.d, ring.faces, fs.solid, &reversed, 0.01), c.code);
    EXPECT_EQ(reversed, c.reversed);
  }
  EXPECT_EQ(recognition::scan::GetFacesDirectionAndPoint(fs, gp_Dir(0, 0, 1), {}, fs.solid, nullptr, 0.01), -1001);
  EXPECT_EQ(recognition::scan::GetFacesDirectionAndPoint(fs, gp_Dir(0, 0, 1), ring.faces, TopoDS_Shape(), nullptr, 0.01), -1002);
}

TEST(FaceScanChains, EndFaceClassesDoNotDependOnAnotherAnalyser) {
  // Two analysers with different boxes, interleaved: each answers as it does alone.
  const TopoDS_Shape shortBar = scan_test::Bar(50), longBar = scan_test::Bar(100);
  COCCFaceScan a, b;
  gp_Pnt lo, hi;
  Box(shortBar, lo, hi);
  a.IdentifyFaces(shortBar, lo, hi);
  Box(longBar, lo, hi);
  b.IdentifyFaces(longBar, lo, hi);
  auto tailCode = [](COCCFaceScan& fs) {
    for (auto& [key, f] : fs.faceMap) {
      char letter;
      int code;
      if (fs.ClassifyEndFace(TopoDS::Face(f->face), letter, code) && code > 0) return code;
    }
    return 0;
  };
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(tailCode(a), 3);
    EXPECT_EQ(tailCode(b), 3);
  }
}

TEST(FaceScanChains, AWalkOverTwentyThousandFacesNeedsNoDeepStack) {
  // A strip of 20 000 quads, each sharing an edge with the next: a walk through it goes 20 000
  // faces deep.
  constexpr int n = 20000;
  const TopoDS_Shell shell = scan_test::Strip(n);
  COCCFaceScan fs;
  fs.IdentifyFaces(shell, gp_Pnt(0, 0, 0), gp_Pnt(n, 1, 0));
  ASSERT_EQ(fs.faceMap.size(), static_cast<size_t>(n));
  std::vector<int> keys;
  const int first = fs.KeyOf(TopExp_Explorer(shell, TopAbs_FACE).Current());
  EXPECT_EQ(fs.WalkAdjacentFaces(ShapeAnalysis::OuterWire(TopoDS::Face(fs.GetFaceShape(first))), first, keys, true,
                                 nullptr, 0),
            n);
  // Depth first: the strip comes out in its own order.
  for (int i = 1; i < n; ++i) ASSERT_LT(fs.Face(keys[i - 1])->midPoint.X(), fs.Face(keys[i])->midPoint.X());
}

TEST(FaceScanWalls, TheOpenSideOfASlotGetsItsWalls) {
  COCCFaceScan fs;
  Scan(fs, scan_test::OpenSlotBar());
  ScanPath* slot = MidPaths(fs).at(0);
  const size_t faces = fs.faceMap.size();
  std::unique_ptr<ScanPath> wall(recognition::scan::BuildBoxWallPath(fs, slot));
  ASSERT_NE(wall, nullptr);
  // Open upwards: four walls around the slot's box (12 along X, the bar's 20 across), facing in.
  EXPECT_TRUE(wall->axis.Direction().IsEqual(gp_Dir(0, 0, 1), 1e-9));
  EXPECT_NEAR(wall->axis.Location().Z(), scan_test::kHeight, 1e-6);
  ASSERT_EQ(wall->faces.size(), 4u);
  EXPECT_EQ(fs.faceMap.size(), faces + 4);
  EXPECT_EQ(wall->sourceFaces.size(), 3u);
  const gp_Pnt centre(56, -10, 0);
  for (const ScanFace* f : wall->faces) {
    EXPECT_EQ(f->pathNumber, wall->number);
    EXPECT_TRUE(f->normal.IsNormal(gp_Dir(0, 0, 1), 1e-9));
    // The normal points from the wall towards the box's middle.
    EXPECT_GT(gp_Vec(f->midPoint, gp_Pnt(centre.X(), centre.Y(), f->midPoint.Z())).Dot(gp_Vec(f->normal)), 0);
  }
  EXPECT_NEAR(wall->area, 2 * (12 * 8) + 2 * (20 * 8), 1e-6);
}

TEST(FaceScanWalls, PathsThatAreNoBoxOfPlanesGetNone) {
  COCCFaceScan fs;
  Scan(fs, scan_test::PocketBar());
  EXPECT_EQ(recognition::scan::BuildBoxWallPath(fs, MidPaths(fs).at(0)), nullptr);  // rounded corners, closed
  EXPECT_EQ(recognition::scan::BuildBoxWallPath(fs, nullptr), nullptr);
}

TEST(FaceScanEndGroups, ChainsAreCutIntoRunsOfOneAxis) {
  // Hand-made records: only kind, axis and normal count.
  auto face = [](int16_t type, gp_Dir d) {
    auto f = std::make_unique<ScanFace>();
    f->type = type;
    f->direction = f->normal = d;
    f->face = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 0, 1, 0, 1).Face();
    return f;
  };
  const gp_Dir X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
  const int16_t cyl = recognition::scan::kTypeCylinder, cone = recognition::scan::kTypeCone,
                plane = recognition::scan::kTypePlane, none = recognition::scan::kTypeAxisNoSide;
  struct Case {
    const char* name;
    std::vector<std::pair<int16_t, gp_Dir>> faces;
    std::vector<std::vector<int>> runs;  // indexes into the faces
    std::vector<gp_Dir> axes;
  } cases[] = {
      {"empty", {}, {}, {}},
      {"one cylinder", {{cyl, X}}, {{0}}, {X}},
      {"perpendicular planes, then one along, then one across",
       {{plane, Y}, {plane, Z}, {plane, gp_Dir(0, 1, 1)}, {plane, X}},
       {{0, 1, 2}},
       {X}},
      {"parallel planes", {{plane, Z}, {plane, Z}}, {}, {}},
      {"axes X, X, Z, Y", {{cyl, X}, {cyl, X}, {cone, Z}, {cyl, Y}}, {{0, 1}, {2, 3}}, {X, Y}},
      {"an unusable face ends the run", {{cyl, X}, {none, X}, {cyl, Y}}, {{0}, {2}}, {X, Y}},
  };
  for (const Case& c : cases) {
    std::vector<std::unique_ptr<ScanFace>> owned;
    std::vector<ScanFace*> entries;
    for (const auto& [type, d] : c.faces) {
      owned.push_back(face(type, d));
      entries.push_back(owned.back().get());
    }
    std::vector<gp_Dir> axes{X};
    const auto runs = recognition::scan::SplitCoaxialFaceRuns(entries, &axes);
    ASSERT_EQ(runs.size(), c.runs.size()) << c.name;
    ASSERT_EQ(axes.size(), c.axes.size()) << c.name;
    for (size_t r = 0; r < runs.size(); ++r) {
      ASSERT_EQ(runs[r].size(), c.runs[r].size()) << c.name << " run " << r;
      for (size_t k = 0; k < runs[r].size(); ++k) EXPECT_EQ(runs[r][k], entries[c.runs[r][k]]) << c.name;
      EXPECT_TRUE(axes[r].IsParallel(c.axes[r], 1e-9)) << c.name << " run " << r;
    }
  }
}

TEST(FaceScanEndGroups, TheFreeFacesOfAnEndAreGroupedByTheirChains) {
  // The pocket's walls and corners: one chain, one axis along Z.
  COCCFaceScan fs;
  Scan(fs, scan_test::PocketBar());
  ScanPath& ring = *MidPaths(fs).at(0);
  std::vector<gp_Dir> axes;
  const auto groups = recognition::scan::CompleteEndsWithShape(fs, ring.faces, &axes);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].size(), 8u);
  ASSERT_EQ(axes.size(), 1u);
  EXPECT_TRUE(axes[0].IsParallel(gp_Dir(0, 0, 1), 1e-6));
  EXPECT_TRUE(recognition::scan::CompleteEndsWithShape(fs, {}, &axes).empty());
  EXPECT_TRUE(axes.empty());
}

TEST(FaceScanQueries, FacesNoFeatureUsedAreCollected) {
  COCCFaceScan fs;
  Scan(fs, scan_test::PocketBar());
  ScanPath& ring = *MidPaths(fs).at(0);
  std::vector<ScanFace*> faces;
  // Nothing recognised yet: the head, the tail and the ring.
  EXPECT_EQ(recognition::scan::CollectUnrecognisedPathFaces(faces, fs), 10);
  for (ScanFace* f : ring.faces) f->recogState = 1;
  ring.faces[0]->recogState = 2;  // left to the end cuts: not a machining of its own
  ring.featureFaceCount = -1;
  faces.clear();
  EXPECT_EQ(recognition::scan::CollectUnrecognisedPathFaces(faces, fs), 3);
  EXPECT_EQ(ring.featureFaceCount, 7);
}

TEST(FaceScanQueries, CylindersOfTheSectionAlongASegment) {
  const TopoDS_Shape grooved = scan_test::Cut(
      scan_test::Bar(), BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(-1, -10, scan_test::kHeight), gp_Dir(1, 0, 0)), 5, 102).Shape());
  COCCFaceScan fs;
  SelectWithOwnSection(fs, grooved);
  const gp_Pnt a(0, -10, 30), b(100, -10, 30);
  struct Case {
    gp_Pnt from, to;
    double radius;
    int count;
  } cases[] = {{a, b, 5, 1},       {a, b, 4, 0},  {a, b, 0.00001, -1}, {a, a, 5, -2},
               {a, gp_Pnt(0, 10, 30), 5, 0}, {gp_Pnt(200, -10, 30), gp_Pnt(300, -10, 30), 5, 0}};
  for (const Case& c : cases) EXPECT_EQ(recognition::scan::CountCoaxialCylinders(fs, c.from, c.to, c.radius), c.count) << c.radius;
}

TEST(FaceScanQueries, APathFromAFaceGroupTakesItsCommonAxis) {
  COCCFaceScan fs;
  Scan(fs, scan_test::PocketBar());
  ScanPath& ring = *MidPaths(fs).at(0);
  std::unique_ptr<ScanPath> p(recognition::scan::BuildPathFromFaceGroup(nullptr, fs, ring.faces));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->axis.Direction().IsParallel(gp_Dir(0, 0, 1), 1e-6));
  EXPECT_EQ(p->faces.size(), 8u);
  EXPECT_EQ(p->number, static_cast<int>(fs.paths.size()) + 1);
  // Two walls facing each other have no common axis.
  std::vector<ScanFace*> walls;
  for (ScanFace* f : ring.faces)
    if (recognition::scan::IsPlaneScanFace(f) && f->normal.IsParallel(gp_Dir(1, 0, 0), 1e-6)) walls.push_back(f);
  ASSERT_EQ(walls.size(), 2u);
  EXPECT_EQ(recognition::scan::BuildPathFromFaceGroup(nullptr, fs, walls), nullptr);
  EXPECT_EQ(recognition::scan::BuildPathFromFaceGroup(nullptr, fs, {}), nullptr);
}
