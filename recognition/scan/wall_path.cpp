/*
 * Rebuilds an open path of planar faces as the four walls of an axis-aligned box. The faces are
 * grouped by normal and matched to the sides of their common bounding box; sides holding faces,
 * and free ones with material beyond them, count as occupied. Of the sides still free, the one
 * with the smallest extent becomes the open side, and walls are made on the four sides around it.
 * Null means that the path does not fit this form. The wall faces are added to the scan, while the
 * new path is only returned and belongs to the caller.
 */
#include "recognition/scan/wall_path.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <Bnd_Box.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/reals.h"
#include "recognition/recognition_records.h"
#include "recognition/scan/face_scan.h"

namespace recognition::scan {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Box sides 1..6: -X, +X, -Y, +Y, -Z, +Z.
gp_Dir SideNormal(int s) {
  // Odd sides lie at the low end of their axis: side 4 gives axis 1 and +1, which is +Y.
  const double v = (s % 2) ? -1.0 : 1.0;
  const int axis = (s - 1) / 2;
  return gp_Dir(axis == 0 ? v : 0, axis == 1 ? v : 0, axis == 2 ? v : 0);
}
int Opposite(int s) { return s % 2 ? s + 1 : s - 1; }
// The sides other than s and its opposite, ordered so that neighbours share an edge of the box.
// The first two that become walls supply the end face keys.
std::array<int, 4> Around(int s) {
  if (s <= 2) return {3, 6, 4, 5};
  if (s <= 4) return {1, 5, 2, 6};
  return {1, 3, 2, 4};
}

struct Box {
  double lo[3], hi[3];
  double Size(int s) const { return hi[(s - 1) / 2] - lo[(s - 1) / 2]; }
  double Plane(int s) const { return s % 2 ? lo[(s - 1) / 2] : hi[(s - 1) / 2]; }
  // The side whose plane holds p within 0.01 (0 none).
  int SideOf(const gp_Pnt& p, const gp_Dir& n) const {
    // Parallel holds for both senses of the normal, so only the position separates -X from +X.
    // Coord counts from 1: side 3 reads coordinate 2, which is Y.
    for (int s = 1; s <= 6; ++s)
      if (n.IsParallel(SideNormal(s), 0.01) && std::fabs(p.Coord((s + 1) / 2) - Plane(s)) <= 0.01) return s;
    return 0;
  }
  // The four corners of side s, in order around it.
  std::array<gp_Pnt, 4> Corners(int s) const {
    const int a = (s - 1) / 2, b = (a + 1) % 3, c = (a + 2) % 3;
    std::array<gp_Pnt, 4> out;
    const double u[4] = {lo[b], hi[b], hi[b], lo[b]}, v[4] = {lo[c], lo[c], hi[c], hi[c]};
    for (int i = 0; i < 4; ++i) {
      double xyz[3];
      xyz[a] = Plane(s), xyz[b] = u[i], xyz[c] = v[i];
      out[static_cast<size_t>(i)] = gp_Pnt(xyz[0], xyz[1], xyz[2]);
    }
    return out;
  }
  gp_Pnt Centre(int s) const {
    gp_XYZ c(0, 0, 0);
    for (const gp_Pnt& p : Corners(s)) c += p.XYZ();
    return gp_Pnt(c / 4);
  }
};

}  // namespace

ScanPath* BuildBoxWallPath(COCCFaceScan& fs, ScanPath* path) {
  if (!path || !path->axisValid || path->closed || path->faces.empty()) return nullptr;
  const std::vector<ScanFace*> faces = path->faces;
  std::vector<gp_Dir> normals;
  std::vector<std::vector<ScanFace*>> groups;
  Bnd_Box bounds;
  for (ScanFace* f : faces) {
    if (!f || f->face.IsNull() || !IsPlaneScanFace(f)) return nullptr;
    const bool aligned = f->normal.IsParallel(gp_Dir(1, 0, 0), 0.01) || f->normal.IsParallel(gp_Dir(0, 1, 0), 0.01) ||
                         f->normal.IsParallel(gp_Dir(0, 0, 1), 0.01);
    if (!aligned) return nullptr;
    size_t g = 0;
    // Normals have to agree or stand at 90 or 180 degrees. Opposite normals do not agree, so two
    // walls facing each other form two groups.
    for (; g < normals.size(); ++g) {
      const double a = f->normal.Angle(normals[g]) * 180 / kPi;
      if (platform::RealEqual(4, a, 0)) break;
      if (!platform::RealEqual(4, a, 90) && !platform::RealEqual(4, a, 180)) return nullptr;
    }
    if (g == normals.size()) {
      normals.push_back(f->normal);
      groups.emplace_back();
    }
    groups[g].push_back(f);
    // Measured on the exact geometry without tolerances, so that the box planes fall on the faces
    // and SideOf can find them within 0.01.
    BRepBndLib::AddOptimal(f->face, bounds, false, false);
  }
  if (groups.empty() || groups.size() > 3) return nullptr;
  Box box;
  bounds.Get(box.lo[0], box.lo[1], box.lo[2], box.hi[0], box.hi[1], box.hi[2]);
  std::vector<int> occupied;
  auto occupy = [&](int s) {
    if (s && std::find(occupied.begin(), occupied.end(), s) == occupied.end()) occupied.push_back(s);
  };
  for (size_t g = 0; g < groups.size(); ++g) {
    int side = 0;
    // Parallel faces at different depths, such as a step, lie on different sides or on none, and
    // the path is refused.
    for (const ScanFace* f : groups[g]) {
      const int s = box.SideOf(f->midPoint, f->normal);
      if (s == 0 || (side && s != side)) return nullptr;
      side = s;
    }
    occupy(side);
  }
  // Check faces can only add occupied sides; one that lies on no side is ignored.
  for (const ScanFace* f : path->checkFaces)
    if (f) occupy(box.SideOf(f->midPoint, f->normal));
  // One side per axis is enough. Faces all in one plane span a box without thickness and end here.
  for (int s : {1, 3, 5})
    if (!platform::RealGreater(4, box.Size(s), 0)) return nullptr;
  const gp_Dir axis = path->axis.Direction();
  // The side the path axis points to. Neither it nor its opposite can become the open side.
  int h = 0;
  for (int s = 1; s <= 6 && !h; ++s)
    if (axis.IsParallel(SideNormal(s), 0.01) && !axis.IsOpposite(SideNormal(s), 0.01)) h = s;
  if (!h) return nullptr;
  std::vector<int> free;
  for (int s = 1; s <= 6; ++s)
    if (std::find(occupied.begin(), occupied.end(), s) == occupied.end() && s != h && s != Opposite(h)) free.push_back(s);
  // A free side beyond which the piece has material is closed.
  for (auto it = free.rbegin(); it != free.rend();) {
    const int s = *it;
    if (!platform::RealGreater(4, box.Size(s), 0)) return nullptr;
    const gp_Pnt c = box.Centre(s);
    bool closed = false;
    for (const gp_Pnt& corner : box.Corners(s)) {
      const gp_Vec in(corner, c);
      // The start point is moved 0.01 from the corner towards the centre, which keeps the line off
      // the box edge and the walls that meet there. A hit from one corner is enough to close the
      // side.
      const gp_Pnt p = corner.Translated(in.Magnitude() > 0 ? in.Normalized() * 0.01 : gp_Vec());
      if (fs.CountLineShapeIntersections(fs.solid, p, SideNormal(s)) > 0) closed = true;
      if (closed) break;
    }
    if (closed) {
      occupy(s);
      // erase returns the place after the removed side; as a reverse iterator that stands for the
      // side before it, the next one in this backward walk.
      it = std::reverse_iterator(free.erase(std::next(it).base()));
    } else {
      ++it;
    }
  }
  if (free.empty()) return nullptr;
  // With free sides of extent 40 and 12 the second is chosen; on a tie the lower side number
  // stays.
  int open = free.front();
  for (int s : free)
    if (platform::RealLess(4, box.Size(s), box.Size(open))) open = s;
  if (!platform::RealGreater(4, box.Size(open), 0)) return nullptr;

  // The walls on the four sides around the open one, facing into the box.
  auto wall = std::make_unique<ScanPath>();
  // With 7 paths in the scan this one becomes 8. It is not appended here, so a further call before
  // the caller does so would give the same number.
  wall->number = static_cast<int32_t>(fs.paths.size() + 1);
  wall->sourceFaces = faces;
  for (int s : Around(open)) {
    const std::array<gp_Pnt, 4> c = box.Corners(s);
    BRepBuilderAPI_MakePolygon polygon(c[0], c[1], c[2], c[3], true);
    if (!polygon.IsDone()) return nullptr;
    // The reversed normal turns the wall into the box, and the last argument keeps the face inside
    // the wire whichever way the corners run.
    BRepBuilderAPI_MakeFace face(gp_Pln(c[0], SideNormal(s).Reversed()), polygon.Wire(), true);
    if (!face.IsDone()) return nullptr;
    int key = 0;
    ScanFace* f = fs.AddFace(face.Face(), &key);
    // A face the scan does not take is counted and left out, so the path can have fewer than four
    // walls.
    if (!f) {
      ++fs.unclassifiedCount;
      continue;
    }
    char buf[96];
    // AddFace can hand back a face that already belongs to a path. The message needs its old
    // number, so it is written before the new path takes the face over.
    if (f->pathNumber < 1)
      std::snprintf(buf, sizeof buf, "---> B. percorso [ %d ] NUOVO in faccia [ %d ]", wall->number, key);
    else
      std::snprintf(buf, sizeof buf, "---> B. percorso [ %d ] già inserito in faccia [ %d ]", f->pathNumber, key);
    fs.log.push_back(buf);
    f->pathNumber = static_cast<int16_t>(wall->number);
    f->status = kStatusBuilt;
    const double b = GetBAngle(f->normal);
    // A negative angle is raised by a full turn first: -90 becomes 270. The C angle is then
    // computed from the normalised B.
    f->angleB = NormalizeBAngle(b < 0 ? b + 360 : b);
    f->angleC = NormalizeCAngle(GetCAngle(f->normal, f->angleB));
    if (wall->startFaceKey < 0) wall->startFaceKey = key;
    if (wall->endFaceKeys.size() < 2) wall->endFaceKeys.push_back(key);
    wall->faceKeys.push_back(key);
    wall->area += std::max(0.0, f->area);
    wall->faces.push_back(f);
  }
  // The new axis starts at the centre of the open side and points out of the box, square to the
  // axis of the path passed in.
  wall->axis = gp_Ax1(box.Centre(open), SideNormal(open));
  wall->axisValid = 1;
  return wall.release();
}

}  // namespace recognition::scan
