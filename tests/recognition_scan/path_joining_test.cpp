// Joining scan paths over guest faces and the tests of a closed ring of faces.
#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <memory>
#include <vector>

#include "recognition/scan/face_scan.h"
#include "scan_solids.h"

namespace {

using recognition::scan::COCCFaceScan;
using recognition::scan::FaceLink;
using recognition::scan::ScanFace;
using recognition::scan::ScanPath;

// The order is that of the explorer, and the full-cylinder case relies on it by taking element 0.
// The faces keep the edges they share within the shape, so two faces of one box can still be
// recognised as neighbours.
std::vector<TopoDS_Shape> Faces(const TopoDS_Shape& s) {
  std::vector<TopoDS_Shape> out;
  for (TopExp_Explorer e(s, TopAbs_FACE); e.More(); e.Next()) out.push_back(e.Current());
  return out;
}

// The record of a face: a plane, or a cylinder of the sweep.
std::unique_ptr<ScanFace> Record(const TopoDS_Shape& face, int16_t type, double sweep = 0) {
  // Only shape, type and sweep are filled in; everything else keeps its default, so TestClosed has
  // just these and the order of the path's faces to go by.
  auto f = std::make_unique<ScanFace>();
  f->face = face;
  f->type = type;
  f->sweep = sweep;
  return f;
}

// Half a cylinder of radius 5 along Z, from angle `from`.
TopoDS_Shape HalfCylinder(double from) {
  // The angles are in radians and the height runs from 0 to 10. Every call builds its own edges,
  // so the halves from 0 and from pi lie edge on edge without sharing any edge object.
  Handle(Geom_CylindricalSurface) s = new Geom_CylindricalSurface(gp_Ax3(gp::XOY()), 5);
  return BRepBuilderAPI_MakeFace(s, from, from + M_PI, 0, 10, 1e-7).Face();
}

// The face of the box whose middle point has the coordinate.
TopoDS_Shape BoxFace(const TopoDS_Shape& box, int axis, double value) {
  for (const TopoDS_Shape& f : Faces(box)) {
    Bnd_Box b;
    BRepBndLib::Add(f, b);
    double lo[3], hi[3];
    b.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    // The middle must lie at the value and the face must be flat across the axis. On the 10 cube
    // with axis 1 and value 0, the front spans 0 to 0 and fits, while the top spans 0 to 10, has
    // its middle at 5 and is passed over. The 1e-3 leaves room for the gap a bounding box adds.
    if (std::fabs(0.5 * (lo[axis] + hi[axis]) - value) < 1e-3 && hi[axis] - lo[axis] < 1e-3) return f;
  }
  // A null shape tells the caller that no face lies there.
  return {};
}

}  // namespace

TEST(PathJoining, ClosedRingsOfFaces) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
  const TopoDS_Shape front = BoxFace(box, 1, 0), top = BoxFace(box, 2, 10), back = BoxFace(box, 1, 10),
                     bottom = BoxFace(box, 2, 0);
  // Sewing replaces the coincident straight edges of the halves by common ones. Without it the
  // shared-edge case would be the same as the coincident-edge case, which expects 2 instead of 1.
  BRepBuilderAPI_Sewing sewing;
  sewing.Add(HalfCylinder(0));
  sewing.Add(HalfCylinder(M_PI));
  sewing.Perform();
  const std::vector<TopoDS_Shape> sewn = Faces(sewing.SewedShape());
  // The cases below index sewn[0] and sewn[1], so the test has to stop here if sewing gave another
  // number of faces.
  ASSERT_EQ(sewn.size(), 2u);
  struct Case {
    const char* what;
    std::vector<std::pair<TopoDS_Shape, double>> faces;  // sweep 0: a plane
    // 0 is an open chain, 1 a ring over shared edges or a single full cylinder, 2 a ring whose
    // faces only meet along coincident edges.
    int closed;
  } cases[] = {
      {"two faces along one edge are a chain, not a ring", {{front, 0}, {top, 0}}, 0},
      {"three sides around the bar: the first and last do not meet", {{front, 0}, {top, 0}, {back, 0}}, 0},
      {"four sides around the bar", {{front, 0}, {top, 0}, {back, 0}, {bottom, 0}}, 1},
      {"two half cylinders sharing both straight edges", {{sewn[0], 180}, {sewn[1], 180}}, 1},
      {"two half cylinders meeting along coincident edges", {{HalfCylinder(0), 180}, {HalfCylinder(M_PI), 180}}, 2},
      {"one half cylinder", {{HalfCylinder(0), 180}}, 0},
      {"one full cylinder", {{Faces(BRepPrimAPI_MakeCylinder(5, 10).Shape())[0], 360}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The path holds bare pointers into these records, so they are declared first and outlive it.
    // Growing the vector moves the unique_ptrs, not the records they own.
    std::vector<std::unique_ptr<ScanFace>> records;
    ScanPath path;
    for (const auto& [face, sweep] : c.faces) {
      records.push_back(Record(face, sweep > 0 ? recognition::scan::kTypeCylinder : recognition::scan::kTypePlane, sweep));
      path.faces.push_back(records.back().get());
    }
    EXPECT_EQ(path.TestClosed(), c.closed);
  }
}

// Paths of face records without shapes: only the keys and the order count.
struct KeyPaths {
  std::vector<std::unique_ptr<ScanFace>> faces;
  COCCFaceScan fs;
  // Keys start at 1, and all records up to the asked key are made on the way: F(9) on an empty
  // list creates 1 to 9 and returns the one at index 8. Asking again returns the same record.
  ScanFace* F(int key) {
    while (static_cast<int>(faces.size()) < key) {
      faces.push_back(std::make_unique<ScanFace>());
      faces.back()->key = static_cast<int>(faces.size());
    }
    return faces[static_cast<size_t>(key - 1)].get();
  }
  ScanPath* Path(int number, std::vector<int> keys) {
    auto p = std::make_unique<ScanPath>();
    p->number = number;
    p->active = 1;
    p->axisValid = 1;
    p->axis = gp_Ax1(gp::Origin(), gp::DY());
    for (int k : keys) {
      p->faces.push_back(F(k));
      p->faceKeys.push_back(k);
      // Each face carries the number of its path, which a join has to rewrite for the faces it
      // takes over.
      F(k)->pathNumber = static_cast<int16_t>(number);
    }
    fs.paths.push_back(std::move(p));
    return fs.paths.back().get();
  }
};

std::vector<int> KeysOf(const ScanPath& p) {
  std::vector<int> out;
  for (const ScanFace* f : p.faces) out.push_back(f->key);
  return out;
}

TEST(PathJoining, ThroughAnExtraFace) {
  struct Case {
    const char* what;
    std::vector<int> path, other;  // other empty: the path itself
    // face1 is the path's face next to the extra face, face2 the end face to be brought to the
    // extra face's other side. With path 9, 1 and other 6, 5, face2 = 6 must land directly before
    // 9, so the other path is turned round and the result is 5, 6, 9, 1.
    int face1, face2;
    bool joined;
    std::vector<int> after;
    int closed;
  } cases[] = {
      // Face 9 is the extra face at the path's start, next to face 1.
      {"the extra face between the two ends closes the path", {9, 1, 2, 3}, {}, 1, 3, true, {9, 1, 2, 3}, 1},
      {"a path of two faces and its extra face cannot close", {9, 1}, {}, 1, 1, false, {9, 1}, 0},
      {"faces not at the two ends do not close", {9, 1, 2, 3, 4}, {}, 1, 3, false, {9, 1, 2, 3, 4}, 0},
      {"the other path's last face comes next to the extra face at the start", {9, 1}, {5, 6}, 1, 6, true,
       {5, 6, 9, 1}, 0},
      {"the other path's first face there: it is reversed", {9, 1}, {6, 5}, 1, 6, true, {5, 6, 9, 1}, 0},
      {"at the end, its first face comes next to the extra face", {1, 9}, {6, 5}, 1, 6, true, {1, 9, 6, 5}, 0},
      {"a face of the other path that is not an end of it", {9, 1}, {5, 6, 7}, 1, 6, false, {9, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyPaths k;
    ScanPath* path = k.Path(1, c.path);
    // Passing the same path twice asks for its own two ends to be closed over the extra face.
    ScanPath* other = c.other.empty() ? path : k.Path(2, c.other);
    EXPECT_EQ(k.fs.JoinPathsThroughFace(k.F(9), path, other, k.F(c.face1), k.F(c.face2)), c.joined);
    // A refused join must leave the order of the faces untouched, which the cases with joined =
    // false check here.
    EXPECT_EQ(KeysOf(*path), c.after);
    EXPECT_EQ(path->closed, c.closed);
    if (other != path) {
      // The absorbed path stays in the list and is only switched off; its number is kept in the
      // joinedPaths of the path that took it.
      EXPECT_EQ(other->active, c.joined ? 0 : 1);
      if (c.joined) {
        EXPECT_EQ(path->joinedPaths, std::vector<int32_t>{2});
        for (int key : c.other) EXPECT_EQ(k.F(key)->pathNumber, 1);
      }
    }
  }
}

// A bar 30 x 10 x 10 with a slot 10 wide and 5 deep across it: two walls and the floor.
struct SlotScan {
  COCCFaceScan fs;
  TopoDS_Shape solid;
  ScanFace *wall10 = nullptr, *floor = nullptr, *wall20 = nullptr, *bottom = nullptr, *front = nullptr;
  SlotScan() {
    // The tool sticks out by 1 at both sides and above the top, so that no cutting face coincides
    // with a face of the bar. The slot spans x 10 to 20 and z 5 to 10.
    solid = scan_test::Cut(BRepPrimAPI_MakeBox(30, 10, 10).Shape(),
                           BRepPrimAPI_MakeBox(gp_Pnt(10, -1, 5), gp_Pnt(20, 11, 11)).Shape());
    Bnd_Box b;
    BRepBndLib::Add(solid, b);
    double x1, y1, z1, x2, y2, z2;
    b.Get(x1, y1, z1, x2, y2, z2);
    fs.IdentifyFaces(solid, gp_Pnt(x1, y1, z1), gp_Pnt(x2, y2, z2));
    for (auto& [key, f] : fs.faceMap) {
      const gp_Pnt& m = f->midPoint;
      if (std::fabs(m.X() - 10) < 1e-6 && m.Z() > 5) wall10 = f.get();
      if (std::fabs(m.X() - 20) < 1e-6 && m.Z() > 5) wall20 = f.get();
      if (std::fabs(m.Z() - 5) < 1e-6) floor = f.get();
      if (std::fabs(m.Z()) < 1e-6) bottom = f.get();
      // The slot is only 5 deep, so the side at y = 0 remains one face and a single face has this
      // outward normal.
      if (f->normal.IsEqual(-gp::DY(), 1e-6)) front = f.get();
    }
  }
  ScanPath* Path(std::vector<ScanFace*> faces) {
    auto p = std::make_unique<ScanPath>();
    p->number = static_cast<int32_t>(fs.paths.size() + 1);
    p->active = 1;
    p->axisValid = 1;
    // The axis runs along Y like the edges between the walls and the floor; the last block below
    // uses an edge along X instead.
    p->axis = gp_Ax1(gp::Origin(), gp::DY());
    for (ScanFace* f : faces) {
      p->faces.push_back(f);
      p->faceKeys.push_back(f->key);
      f->pathNumber = static_cast<int16_t>(p->number);
    }
    fs.paths.push_back(std::move(p));
    return fs.paths.back().get();
  }
  // The guest face (the floor unless told) linked to the path end face by their common edge.
  void Link(ScanFace* pathFace, ScanFace* guest = nullptr) {
    if (!guest) guest = floor;
    auto l = std::make_unique<FaceLink>();
    l->pathFace = pathFace;
    l->pathFaceKey = pathFace->key;
    l->guestFace = guest;
    for (TopExp_Explorer a(pathFace->face, TopAbs_EDGE); a.More(); a.Next())
      for (TopExp_Explorer b(guest->face, TopAbs_EDGE); b.More(); b.Next())
        if (a.Current().IsSame(b.Current())) l->edge = a.Current();
    // Links are filed under the guest face's key, which is why the test looks them up by the
    // floor.
    fs.extraFaceLinks[guest->key].push_back(std::move(l));
  }
};

TEST(PathJoining, AGuestFaceCarriesAPathOn) {
  {
    SCOPED_TRACE("the floor between the walls of two paths joins them");
    SlotScan s;
    ASSERT_TRUE(s.wall10 && s.floor && s.wall20);
    ScanPath* a = s.Path({s.wall10});
    ScanPath* b = s.Path({s.wall20});
    // Only the first wall is linked; the second path has to be found from the floor's opposite
    // edge.
    s.Link(s.wall10);
    EXPECT_EQ(s.fs.JoinPaths(), 1);
    ASSERT_EQ(s.fs.extraFaces.size(), 1u);
    const ScanFace* extra = s.fs.Face(s.fs.extraFaces[0]);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->status, recognition::scan::kStatusBuilt);
    EXPECT_TRUE(extra->normal.IsEqual(gp::DZ(), 1e-6));
    // The floor of the slot is 10 along the bar by 10 across it.
    EXPECT_NEAR(extra->area, 100, 1e-3);
    // The extra face goes before wall10, and the other path's wall before that, so the first path
    // ends up with all three faces.
    EXPECT_EQ(a->faces, (std::vector<ScanFace*>{s.wall20, const_cast<ScanFace*>(extra), s.wall10}));
    EXPECT_FALSE(b->active);
    EXPECT_FALSE(a->closed);
    // The link knows its extra face and the path face beyond it.
    const FaceLink& l = *s.fs.extraFaceLinks[s.floor->key][0];
    EXPECT_EQ(l.joinedFace, extra);
    EXPECT_EQ(l.neighbourFace, s.wall20);
  }
  {
    SCOPED_TRACE("the floor between the two ends of one path closes it");
    SlotScan s;
    // The bottom touches neither wall. It stands between them as a third face, since a single face
    // and its extra face cannot close.
    ScanPath* a = s.Path({s.wall10, s.bottom, s.wall20});
    s.Link(s.wall10);
    EXPECT_EQ(s.fs.JoinPaths(), 1);
    // The three faces given and the extra face made from the floor.
    EXPECT_EQ(a->faces.size(), 4u);
    EXPECT_EQ(a->closed, 1);
  }
  {
    SCOPED_TRACE("a path end face across the bar gets no extra face");
    SlotScan s;
    // The floor meets the bar's front along X: across that edge the front runs along Z.
    ScanPath* a = s.Path({s.floor});
    ASSERT_NE(s.front, nullptr);
    // The roles are turned round here: the floor is the path's end face and the front is its
    // guest.
    s.Link(s.floor, s.front);
    EXPECT_EQ(s.fs.JoinPaths(), 0);
    EXPECT_EQ(a->faces.size(), 1u);
  }
}
