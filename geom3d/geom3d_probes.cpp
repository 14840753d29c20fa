// Line and ray probes against shapes.
#include "geom3d/geom3d_internal.h"
#include "geom3d/geom3d_face_probe.h"

#include <BRep_Tool.hxx>
#include <IntCurvesFace_Intersector.hxx>
#include <BRepBndLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <ElCLib.hxx>
#include <Precision.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS.hxx>
#include <LocOpe_CurveShapeIntersector.hxx>
#include <LocOpe_PntFace.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>
#include <vector>

using namespace geom3d;
using geom3d::detail::Guard;
using geom3d::detail::kNoValue;

namespace {
// Unit direction from `from` to `to`, cleaned; false when the points coincide at 4 decimals.
bool HitDir(const gp_Pnt& from, const gp_Pnt& to, gp_Dir& d) {
  return COCCGeom3D::MakeDir(gp_Vec(from, to), d);
}
// The angle between two directions lies in 0..pi, so a hit counts as ahead when it deviates by at
// most 0.01 rad, about 0.57 degrees. The slack absorbs the rounding in a direction built from two
// computed points.
bool Ahead(const gp_Dir& line, const gp_Dir& hit) { return line.Angle(hit) <= 0.01; }
bool Behind(const gp_Dir& line, const gp_Dir& hit) { return kPi - line.Angle(hit) <= 0.01; }

// The faces of the shape probed last on this thread with their boxes (tolerance and a margin
// added): a probe hands the intersector only the faces its line passes through the box of. The
// faces keep their order, so the hits come out as from the whole shape.
struct FaceBoxes {
  // Holding the shape itself keeps its data alive, so its identity can't pass to a new shape while
  // it serves as the cache key.
  TopoDS_Shape shape;
  std::vector<std::pair<TopoDS_Shape, Bnd_Box>> faces;
};

// The same shape with the same faces (a compound may have grown since).
bool SameFaces(const FaceBoxes& boxes, const TopoDS_Shape& shape) {
  // IsEqual compares the underlying data, location and orientation, so a moved or reversed copy of
  // the same shape gets boxes of its own.
  if (!boxes.shape.IsEqual(shape)) return false;
  // The walk compares face identities in exploration order and computes no box, so a repeated
  // probe pays for the exploration alone.
  size_t i = 0;
  for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next(), ++i)
    if (i >= boxes.faces.size() || !boxes.faces[i].first.IsEqual(ex.Current())) return false;
  // Catches a shape that has lost faces: with 5 cached and 4 left, the four may all match, yet i
  // ends at 4 and the boxes are rebuilt.
  return i == boxes.faces.size();
}

// The cache holds one shape per thread. The reference returned is good until the next call on that
// thread with a different shape, which refills the same object. A build broken off by an exception
// leaves a short face list, which SameFaces rejects next time.
const FaceBoxes& BoxesOf(const TopoDS_Shape& shape) {
  thread_local FaceBoxes last;
  if (SameFaces(last, shape)) return last;
  last.shape = shape;
  last.faces.clear();
  for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
    Bnd_Box box;
    BRepBndLib::Add(ex.Current(), box);
    // The margin keeps a line that grazes a face's rim, or runs along a flat face's thin box, from
    // being ruled out by rounding.
    box.Enlarge(1e-3);
    last.faces.emplace_back(ex.Current(), box);
  }
  return last;
}

// Shapes of up to this many faces are handed to the kernel's probe whole.
constexpr size_t kFewFaces = 16;
}  // namespace

// Treats the line as infinite both ways, so hits behind origin are reported too and callers sort
// them out by direction. Returns -2 for a null shape, -1 when the intersection fails, else the
// number of points. A point on an edge shared by two faces can come out twice, as nothing here
// merges equal hits.
int COCCGeom3D::IntersectLineWithShape(const gp_Dir& dir, const gp_Pnt& origin,
                                       const TopoDS_Shape& shape,
                                       TColgp_SequenceOfPnt& points) const {
  points.Clear();
  if (shape.IsNull()) return -2;
  if (shape.ShapeType() == TopAbs_FACE) {
    // A single face: its prepared intersector, so that big faces are not rebuilt per probe.
    return Guard(-1, [&] { return IntersectLineWithFace(gp_Lin(origin, dir), TopoDS::Face(shape), points); });
  }
  return Guard(-1, [&] {
    const FaceBoxes& boxes = BoxesOf(shape);
    if (boxes.faces.size() <= kFewFaces) {
      LocOpe_CurveShapeIntersector inter;
      inter.Init(gp_Ax1(origin, dir), shape);
      if (!inter.IsDone()) return -1;
      const int n = inter.NbPoints();
      for (int i = 1; i <= n; ++i) points.Append(inter.Point(i).Pnt());
      return std::max(n, 0);
    }
    // Only the faces whose box the line passes through, each with its prepared probe (a face
    // with many holes is not prepared again per probe); the hits in order along the line.
    const gp_Lin line(origin, dir);
    std::vector<std::pair<double, gp_Pnt>> hits;
    for (const auto& [face, box] : boxes.faces) {
      // A void box tells nothing about where the face is and would read as missed by every line,
      // so such a face goes to the intersector regardless.
      if (!box.IsVoid() && box.IsOut(line)) continue;
      TColgp_SequenceOfPnt onFace;
      // One failing face fails the whole probe, since a hit list with a face left out would
      // mislead callers that count or order the hits.
      if (IntersectLineWithFace(line, TopoDS::Face(face), onFace) < 0) return -1;
      // The parameter is the signed distance from origin along dir, negative behind it, which
      // makes it usable as the sort key.
      for (int i = 1; i <= onFace.Length(); ++i) hits.emplace_back(ElCLib::Parameter(line, onFace(i)), onFace(i));
    }
    // Hits with equal parameters keep the order of their faces, so the result is the same from run
    // to run.
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& hit : hits) points.Append(hit.second);
    return static_cast<int>(hits.size());
  });
}

// Narrows the infinite line to a ray: hits at the origin have no direction and drop out, hits
// behind fail the angle test. A result of 0 can therefore mean that the line did meet the shape,
// but not ahead. Codes below zero come through from IntersectLineWithShape.
int COCCGeom3D::CountLineShapeIntersections(const TopoDS_Shape& shape, const gp_Pnt& origin,
                                            const gp_Dir& dir) const {
  TColgp_SequenceOfPnt hits;
  int n = IntersectLineWithShape(dir, origin, shape, hits);
  if (n <= 0) return n;
  int count = 0;
  for (int i = 1; i <= hits.Length(); ++i) {
    gp_Dir hd;
    if (!HitDir(origin, hits(i), hd)) continue;
    if (Ahead(dir, hd) && RealLessOrEqual(2, origin.Distance(hits(i)), 100000)) ++count;
  }
  return count;
}

// Splits the hits by side of the origin; each output may be null. The return value counts all
// hits, those at the origin included, so it can exceed the ahead and behind counts. The outputs
// are cleared first and stay empty when there is no hit or the probe fails.
int COCCGeom3D::IntersectLineWithShapeEx(const gp_Dir& dir, const gp_Pnt& origin,
                                         const TopoDS_Shape& shape, TColgp_SequenceOfPnt* ahead,
                                         TColgp_SequenceOfPnt* behind,
                                         TColgp_SequenceOfPnt* atOrigin,
                                         std::vector<double>* aheadDist,
                                         std::vector<double>* behindDist) const {
  if (ahead) ahead->Clear();
  if (behind) behind->Clear();
  if (atOrigin) atOrigin->Clear();
  if (aheadDist) aheadDist->clear();
  if (behindDist) behindDist->clear();
  TColgp_SequenceOfPnt hits;
  int n = IntersectLineWithShape(dir, origin, shape, hits);
  if (n <= 0) return n;
  TColgp_SequenceOfPnt a, b, o;
  std::vector<double> ad;
  std::deque<double> bd;
  for (int i = 1; i <= hits.Length(); ++i) {
    const gp_Pnt& x = hits(i);
    gp_Dir hd;
    if (!HitDir(origin, x, hd)) {
      o.Append(x);
      continue;
    }
    double deg = dir.Angle(hd) * 180 / kPi;
    double dist = origin.Distance(x);
    // The hits lie on the line, so their angle is close to 0 or 180 degrees and splitting at 90
    // leaves wide room for rounding.
    if (RealGreater(4, deg, 90)) {
      // Prepending turns the order along the line into nearest first. With hits at -5, -2, 3 and 8
      // the behind list becomes -2, -5 with distances 2, 5, while the ahead list is 3, 8 by plain
      // appending. The distances must be pushed at the same end as the points to stay paired.
      b.Prepend(x);
      bd.push_front(dist);
    } else if (RealLess(4, deg, 90)) {
      a.Append(x);
      ad.push_back(dist);
    }
  }
  if (ahead) *ahead = a;
  if (behind) *behind = b;
  if (atOrigin) *atOrigin = o;
  if (aheadDist) *aheadDist = ad;
  if (behindDist) behindDist->assign(bd.begin(), bd.end());
  return n;
}

// Finds the hit nearest to origin on either side and gives its distance, negative when it lies
// behind. On false, distance is -kNoValue.
bool COCCGeom3D::GetSignedHitDistance(const gp_Pnt& origin, const gp_Dir& dir,
                                      const TopoDS_Shape& shape, double& distance) const {
  distance = -kNoValue;
  TColgp_SequenceOfPnt hits;
  if (IntersectLineWithShape(dir, origin, shape, hits) <= 0) return false;
  double best = kNoValue;
  for (int i = 1; i <= hits.Length(); ++i) {
    double d = origin.Distance(hits(i));
    // A hit at the origin can't be beaten, and it has no direction to take a sign from, so it ends
    // the search at once.
    if (RealEqual(2, d, 0)) {
      distance = 0;
      return true;
    }
    gp_Dir hd;
    if (!HitDir(origin, hits(i), hd)) continue;
    bool ah = Ahead(dir, hd), be = Behind(dir, hd);
    // best carries a sign, so its size is compared. Hits at -5, -2 and 3 give -5, then -2, and 3
    // is refused because 3 > 2. On a tie the later hit wins.
    if ((ah || be) && RealLessOrEqual(2, d, std::fabs(best))) best = be ? -d : d;
  }
  if (best < kNoValue) {
    distance = best;
    return true;
  }
  return false;
}

// Measures from the plane, not from start: start merely places the line, and a hit behind it still
// counts if it is on the side of the plane that dir points to. The smallest such distance is
// returned; on false, depth is -1.
bool COCCGeom3D::GetRayDepthFromPlane(const TopoDS_Shape& shape, const gp_Pnt& start,
                                      const gp_Dir& dir, const Handle(Geom_Plane)& plane,
                                      double& depth) const {
  depth = -1;
  if (plane.IsNull()) return false;
  TColgp_SequenceOfPnt hits;
  if (IntersectLineWithShape(dir, start, shape, hits) <= 0) return false;
  const gp_Pln pln = plane->Pln();
  double best = kNoValue;
  for (int i = 1; i <= hits.Length(); ++i) {
    const gp_Pnt& x = hits(i);
    gp_Pnt y = ProjectPointOnPlane(pln, x);
    double e = x.Distance(y);
    // A hit in the plane itself has no depth, and no direction from its foot point either.
    if (RealEqual(3, e, 0)) continue;
    gp_Dir yx;
    if (!HitDir(y, x, yx)) continue;
    // The step from foot point to hit is perpendicular to the plane, so dir has to follow the
    // plane's normal, in either sense, within 0.01 rad. A slanted ray finds no depth at all.
    if (!Ahead(dir, yx) || Behind(dir, yx)) continue;
    if (e <= best) best = e;
  }
  if (best < kNoValue) {
    depth = best;
    return true;
  }
  return false;
}

// Casts against a, from the point's foot on the plane shifted by x along b. The shift moves the
// line off a boundary that passes through the point, where a hit would be ambiguous.
bool COCCGeom3D::ProbeDepthFromPlane(const gp_Dir& a, const gp_Vec& b,
                                     const Handle(Geom_Plane)& plane, const TopoDS_Shape& shape,
                                     const gp_Pnt& point, double& depth, double x) const {
  depth = -1;
  if (plane.IsNull()) return false;
  gp_Dir ray = a.Reversed();
  SnapDirComponents(ray, 0);
  gp_Pnt q = ProjectPointOnPlane(plane->Pln(), point);
  return GetRayDepthFromPlane(shape, PointAlongVector(q, x, b), ray, plane, depth);
}

bool COCCGeom3D::ProbeDepthExtrapolated(const gp_Dir& a, const TopoDS_Shape& shape,
                                        const gp_Vec& b, const Handle(Geom_Plane)& plane,
                                        const gp_Pnt& point, double& depth) const {
  double d1, d2;
  // Both offset probes must find a hit. They write to d1 and d2, so depth keeps the caller's value
  // when either fails.
  if (!ProbeDepthFromPlane(a, b, plane, shape, point, d1, 0.01)) return false;
  if (!ProbeDepthFromPlane(a, b, plane, shape, point, d2, 0.02)) return false;
  depth = d2 - (std::fabs(d2 - d1) / 0.01) * 0.02;
  return true;
}

// Probes from two points just off the middle of the face, 0.01 and 0.02 along its normal, and
// takes the nearest hit of each with a sign for ahead or behind. On false, distance is kNoValue.
bool COCCGeom3D::ProbeFaceNormalSide(const TopoDS_Face& face, const TopoDS_Shape& shape,
                                     const gp_Dir& dir, double& distance) const {
  distance = kNoValue;
  gp_Dir n;
  gp_Pnt p;
  if (!GetFaceNormal(face, 0.5, 0.5, n, p)) return false;
  SnapVectorComponents(p, 0);
  SnapDirComponents(n, 0);
  double val[2];
  for (int k = 0; k < 2; ++k) {
    gp_Pnt probe = PointAlongVector(p, k == 0 ? 0.01 : 0.02, gp_Vec(n));
    TColgp_SequenceOfPnt hits;
    if (IntersectLineWithShape(dir, probe, shape, hits) <= 0) return false;
    double best = kNoValue;
    for (int i = 1; i <= hits.Length(); ++i) {
      double d = probe.Distance(hits(i));
      // A hit at the probe point itself is passed over here, unlike in GetSignedHitDistance, where
      // it settles the result as 0.
      if (RealEqual(2, d, 0)) continue;
      gp_Dir hd;
      if (!HitDir(probe, hits(i), hd)) continue;
      bool ah = Ahead(dir, hd), be = Behind(dir, hd);
      if ((ah || be) && RealLessOrEqual(2, d, std::fabs(best))) best = be ? -d : d;
    }
    if (best >= kNoValue) return false;
    val[k] = best;
  }
  auto sign = [](double v) { return RealEqual(4, v, 0) ? 0 : (v > 0 ? 1 : -1); };
  int sa = sign(val[0]), sb = sign(val[1]);
  // Both probes must see the shape on the same side. Values such as 3 and -2 give signs 1 and -1,
  // product -1, and no side is reported.
  if (sa * sb < 0) return false;
  int s = sa != 0 ? sa : sb;
  distance = std::fabs(val[1] - (std::fabs(val[1] - val[0]) / 0.01) * 0.02) * s;
  return true;
}

// Tests on which side of an edge the shape is met by lines along X. Below zero: -1 null shape, -2
// null edge, -3 no curve or an exception, -10 a curve with corners, -100 no hit on either side.
// Otherwise 0 means both sides were always hit, 1 that one side was, and higher values count gaps.
// The outputs are optional and stay -1 on the early exits.
int COCCGeom3D::ClassifyEdgeSides(const TopoDS_Edge& edge, const TopoDS_Shape& shape, int* countA,
                                  int* countB, int* samples) const {
  if (countA) *countA = -1;
  if (countB) *countB = -1;
  if (samples) *samples = -1;
  if (shape.IsNull()) return -1;
  if (edge.IsNull()) return -2;
  return Guard(-3, [&] {
    double first, last;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, first, last);
    if (c.IsNull()) return -3;
    // Any curve at least tangent-continuous can be probed; smoother ones (C2, C3) included.
    if (c->Continuity() == GeomAbs_C0) return -10;
    // One hundredth of the range, so the factors below are percentages: for a range of 0 to 5 the
    // samples fall at 0.5, 2.5 and 4.5, clear of the ends where neighbouring edges interfere.
    const double h = (last - first) / 100;
    const gp_Dir x(1, 0, 0);
    int missA = 0, missB = 0;
    std::vector<int> listA, listB;
    for (double frac : {10.0, 50.0, 90.0}) {
      gp_Pnt p;
      gp_Vec v;
      c->D1(first + frac * h, p, v);
      gp_Dir m;
      if (!GetNormalDir(gp_Vec(x), v, 0.001, m)) continue;
      for (int side = 0; side < 2; ++side) {
        gp_Pnt probe = PointAlongVector(p, side == 0 ? -0.01 : 0.01, gp_Vec(m));
        TColgp_SequenceOfPnt hits;
        // A failed probe returns a negative code and is counted as a miss, like a line that meets
        // nothing.
        int n = IntersectLineWithShape(x, probe, shape, hits);
        int hit = n > 0 ? 1 : 0;
        (side == 0 ? listA : listB).push_back(hit);
        if (!hit) ++(side == 0 ? missA : missB);
      }
    }
    if (countA) *countA = missA;
    if (countB) *countB = missB;
    if (samples) *samples = 3;
    if (missA == 3 && missB == 3) return -100;
    if (missA == 0 && missB == 0) return 0;
    if (missA == 0 || missB == 0) return 1;
    // Counts unbroken stretches of misses: 0,0,1 is one stretch, 0,1,0 is two.
    auto runs = [](const std::vector<int>& l) {
      int r = 0;
      for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == 0 && (i == 0 || l[i - 1] == 1)) ++r;
      return r;
    };
    int ra = runs(listA), rb = runs(listB);
    // From here the counts change meaning, from missed samples to stretches of misses. Lists 0,0,1
    // and 0,1,0 both have two misses, but give 1 and 2 and a result of 3.
    if (countA) *countA = ra;
    if (countB) *countB = rb;
    return ra + rb;
  });
}



// Builds a face's intersectors once and finds them again by face. The reference outlasts later
// additions because faceProbes_ holds pointers, so growing it doesn't move the probes. A build
// that throws leaves nothing behind, as the probe is stored last.
const COCCGeom3D::FaceProbe& COCCGeom3D::PrepareFaceProbe(const TopoDS_Face& face) const {
  if (const int* at = faceProbeIndex_.Seek(face)) return *faceProbes_[*at];
  auto probe = std::make_unique<FaceProbe>();
  const TopoDS_Face plain = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
  const TopoDS_Wire outerWire = BRepTools::OuterWire(plain);
  BRep_Builder b;
  int wires = 0;
  for (TopoDS_Iterator it(plain); it.More(); it.Next()) ++wires;
  if (outerWire.IsNull() || wires <= 8) {
    // Few wires: the face as it is.
    probe->outer = std::make_unique<IntCurvesFace_Intersector>(plain, Precision::PConfusion());
  } else {
    // An empty copy keeps the surface and location but no wires. With the outer wire alone, the
    // main intersector tests one boundary however many holes there are.
    TopoDS_Face outer = TopoDS::Face(plain.EmptyCopied());
    b.Add(outer, outerWire);
    probe->outer = std::make_unique<IntCurvesFace_Intersector>(outer, Precision::PConfusion());
    for (TopoDS_Iterator it(plain); it.More(); it.Next()) {
      if (it.Value().ShapeType() != TopAbs_WIRE || it.Value().IsSame(outerWire)) continue;
      FaceProbe::Hole h;
      BRepBndLib::Add(it.Value(), h.box);
      h.box.Enlarge(Precision::Confusion() * 10);
      TopoDS_Face region = TopoDS::Face(plain.EmptyCopied());
      // A hole's wire runs against the outer boundary; reversed, it bounds the hole's inside as a
      // face of its own. A point classed as inside this region is thus a point in the hole.
      b.Add(region, it.Value().Reversed());
      h.inside = std::make_unique<IntCurvesFace_Intersector>(region, Precision::PConfusion());
      probe->holes.push_back(std::move(h));
    }
    if (probe->holes.size() > 16) {
      Bnd_Box all;
      for (const FaceProbe::Hole& h : probe->holes) all.Add(h.box);
      double lo[3], hi[3];
      all.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
      // The holes are sorted along the axis on which they spread furthest, as that leaves the
      // fewest candidates near a given point.
      for (int k = 1; k < 3; ++k)
        if (hi[k] - lo[k] > hi[probe->axis] - lo[probe->axis]) probe->axis = k;
      for (size_t i = 0; i < probe->holes.size(); ++i) {
        double a[3], z[3];
        probe->holes[i].box.Get(a[0], a[1], a[2], z[0], z[1], z[2]);
        probe->byLow.emplace_back(a[probe->axis], i);
        // The longest hole box limits how far below a point a box can begin and still reach it;
        // the range search in IntersectLineWithFace relies on this.
        probe->longestHole = std::max(probe->longestHole, z[probe->axis] - a[probe->axis]);
      }
      std::sort(probe->byLow.begin(), probe->byLow.end());
    }
  }
  faceProbes_.push_back(std::move(probe));
  faceProbeIndex_.Bind(face, static_cast<int>(faceProbes_.size()) - 1);
  return *faceProbes_.back();
}

// Appends to points without clearing them and returns how many were added, or -1 on failure. The
// line is first cut with the face as if it had no separate holes, then points falling in a hole
// are dropped.
int COCCGeom3D::IntersectLineWithFace(const gp_Lin& line, const TopoDS_Face& face,
                                      TColgp_SequenceOfPnt& points) const {
  const FaceProbe& probe = PrepareFaceProbe(face);
  probe.outer->Perform(line, -Precision::Infinite(), Precision::Infinite());
  if (!probe.outer->IsDone()) return -1;
  int n = 0;
  for (int i = 1; i <= probe.outer->NbPnt(); ++i) {
    const gp_Pnt p = probe.outer->Pnt(i);
    // Whether a hole whose box holds the point cuts it away (any of them: the order is of no
    // account).
    auto cuts = [&](const FaceProbe::Hole& h) {
      if (h.box.IsOut(p)) return false;
      h.inside->Perform(line, -Precision::Infinite(), Precision::Infinite());
      // The line can cross a curved surface more than once, so the crossing must also coincide
      // with p. A point on the hole's rim is not strictly inside and stays a hit.
      for (int k = 1; k <= h.inside->NbPnt(); ++k)
        if (h.inside->State(k) == TopAbs_IN && h.inside->Pnt(k).Distance(p) <= Precision::Confusion()) return true;
      return false;
    };
    bool cutAway = false;
    if (!probe.byLow.empty()) {
      // Only the holes whose box may reach the point along the axis; by index, as a walk
      // through them all takes them.
      const double at = probe.axis == 0 ? p.X() : probe.axis == 1 ? p.Y() : p.Z();
      // A box holding the point starts no lower than its coordinate less the longest box. At 50
      // with a longest box of 4, the lows from 46 to 50 are looked at; one starting at 45 ends by
      // 49.
      auto first = std::lower_bound(probe.byLow.begin(), probe.byLow.end(),
                                    std::pair{at - probe.longestHole, size_t{0}});
      // holes.size() is above every index, so a hole that begins exactly at the point's coordinate
      // is still included.
      auto last = std::upper_bound(first, probe.byLow.end(), std::pair{at, probe.holes.size()});
      std::vector<size_t> near;
      for (auto it = first; it != last; ++it) near.push_back(it->second);
      std::sort(near.begin(), near.end());
      for (size_t k = 0; k < near.size() && !cutAway; ++k) cutAway = cuts(probe.holes[near[k]]);
    } else {
      for (const FaceProbe::Hole& h : probe.holes)
        if ((cutAway = cuts(h))) break;
    }
    if (cutAway) continue;
    points.Append(p);
    ++n;
  }
  return n;
}
