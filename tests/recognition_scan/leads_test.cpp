// Lead-in and lead-out of open scan paths: the face that prolongs an end face beyond its free
// edge, and the ends that get none.
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>

#include <functional>

#include "recognition/scan/face_scan.h"
#include "recognition/scan/leads.h"
#include "scan_solids.h"

using recognition::scan::COCCFaceScan;
using recognition::scan::ScanFace;
using recognition::scan::ScanPath;

namespace {

// The bar with a slot 12 wide and 8 deep from the top, 10 into the bar from its front (y = 0).
TopoDS_Shape FrontSlotBar() {
  return scan_test::Cut(scan_test::Bar(), BRepPrimAPI_MakeBox(gp_Pnt(40, -10, 22), 12, 11, 9).Shape());
}

void Identify(COCCFaceScan& fs, const TopoDS_Shape& solid) {
  Bnd_Box b;
  BRepBndLib::Add(solid, b);
  b.SetGap(0);
  double x1, y1, z1, x2, y2, z2;
  b.Get(x1, y1, z1, x2, y2, z2);
  fs.IdentifyFaces(solid, gp_Pnt(x1, y1, z1), gp_Pnt(x2, y2, z2));
}

// The face whose box is flat on the plane `coordinate` (0 x, 1 y, 2 z) = value, inside the slot.
ScanFace* FaceOnPlane(COCCFaceScan& fs, int coordinate, double value) {
  for (auto& [key, f] : fs.faceMap) {
    Bnd_Box b;
    BRepBndLib::Add(f->face, b);
    double lo[3], hi[3];
    b.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    if (std::fabs(lo[coordinate] - value) < 1e-4 && std::fabs(hi[coordinate] - value) < 1e-4 && lo[0] >= 39.9 &&
        hi[0] <= 52.1 && hi[1] > -10.1)
      return f.get();
  }
  return nullptr;
}

ScanPath MakePath(const std::vector<ScanFace*>& faces, const gp_Dir& axis) {
  ScanPath p;
  p.number = 1;
  p.active = 1;
  p.axisValid = 1;
  p.closed = 0;
  p.axis = gp_Ax1(gp_Pnt(46, -5, 26), axis);
  for (ScanFace* f : faces) {
    p.faces.push_back(f);
    p.faceKeys.push_back(f->key);
  }
  return p;
}

}  // namespace

TEST(LeadInOut, OpenEndsOfAPathGetTheirLeads) {
  struct Case {
    const char* name;
    std::function<TopoDS_Shape()> solid;
    std::vector<std::pair<int, double>> faces;  // planes of the path's faces, in order
    size_t leads;
  };
  const Case cases[] = {
      // The two side walls run out through the bar's front: each gets a lead of 3 beyond it.
      {"front slot", FrontSlotBar, {{0, 40}, {1, -10}, {0, 52}}, 2},
      // A block 2 in front of the bar leaves no room for the mill.
      {"obstacle",
       [] {
         return BRepAlgoAPI_Fuse(FrontSlotBar(), BRepPrimAPI_MakeBox(gp_Pnt(20, 2, 0), 60, 4, 30).Shape()).Shape();
       },
       {{0, 40}, {1, -10}, {0, 52}},
       0},
      // One face without guest faces has nothing it shares with the path.
      {"one face", FrontSlotBar, {{0, 40}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    COCCFaceScan fs;
    Identify(fs, c.solid());
    std::vector<ScanFace*> faces;
    for (auto [coordinate, value] : c.faces) {
      faces.push_back(FaceOnPlane(fs, coordinate, value));
      ASSERT_NE(faces.back(), nullptr) << coordinate << " " << value;
    }
    ScanPath path = MakePath(faces, gp_Dir(0, 0, 1));
    const size_t extra = fs.extraFaces.size();
    std::vector<ScanFace*> leads;
    EXPECT_EQ(recognition::scan::BuildLeadInOut(leads, &path, fs), c.leads > 0 ? 1 : 0);
    ASSERT_EQ(leads.size(), c.leads);
    EXPECT_EQ(path.faces.size(), faces.size() + c.leads);
    EXPECT_EQ(fs.extraFaces.size(), extra + c.leads);
    if (c.leads != 2) continue;
    // The lead-in before the first wall, the lead-out after the last, both 3 x 8 in front of
    // the bar in the planes of their walls.
    EXPECT_EQ(path.faces.front(), leads[0]);
    EXPECT_EQ(path.faces.back(), leads[1]);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_NEAR(leads[i]->area, 24, 1e-6);
      Bnd_Box b;
      BRepBndLib::Add(leads[i]->face, b);
      b.SetGap(0);
      double x1, y1, z1, x2, y2, z2;
      b.Get(x1, y1, z1, x2, y2, z2);
      EXPECT_NEAR(x1, i == 0 ? 40 : 52, 1e-6);
      EXPECT_NEAR(x2, x1, 1e-6);
      EXPECT_NEAR(y1, 0, 1e-6);
      EXPECT_NEAR(y2, 3, 1e-6);
      EXPECT_NEAR(z1, 22, 1e-6);
      EXPECT_NEAR(z2, 30, 1e-6);
      EXPECT_EQ(leads[i]->status, recognition::scan::kStatusBuilt);
      EXPECT_EQ(leads[i]->pathNumber, 1);
    }
  }
}

TEST(LeadInOut, ClosedAndRevolutionPathsGetNone) {
  COCCFaceScan fs;
  Identify(fs, scan_test::CrossHoleBar());
  ScanFace* bore = nullptr;
  for (auto& [key, f] : fs.faceMap)
    if (recognition::scan::IsCylinderScanFace(f.get())) bore = f.get();
  ASSERT_NE(bore, nullptr);
  ScanPath path = MakePath({bore}, bore->direction);
  path.guestFaces.push_back(fs.faceMap.begin()->second.get());
  std::vector<ScanFace*> leads;
  EXPECT_EQ(recognition::scan::BuildLeadInOut(leads, &path, fs), 0);
  path.closed = 1;
  EXPECT_EQ(recognition::scan::BuildLeadInOut(leads, &path, fs), 0);
  EXPECT_TRUE(leads.empty());
  EXPECT_EQ(path.faces.size(), 1u);
}
