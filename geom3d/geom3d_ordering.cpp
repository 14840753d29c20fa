// Point ordering along an axis and into a polygon, arc-or-segment curves, straight edge
// projections and section-edge trimming.
#include "geom3d/geom3d_internal.h"
#include "geom3d/occ_geom3d.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeSegment.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <ShapeAnalysis.hxx>
#include <ShapeAnalysis_Curve.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <cstdio>

using namespace geom3d;
using geom3d::detail::Guard;

// ---- Ordering along an axis

int COCCGeom3D::SortPointsAlongAxis(const gp_Ax1& axis, TColgp_SequenceOfPnt& points,
                                    std::vector<int>* indices, TColgp_SequenceOfPnt* projections,
                                    std::vector<double>* keysOut, std::vector<std::string>* names,
                                    int tieFlag) {
  // Every optional output is cleared before any work, so for an empty sequence or a failed sort
  // these three come back empty instead of holding the caller's old data.
  if (indices) indices->clear();
  if (projections) projections->Clear();
  if (keysOut) keysOut->clear();
  const int n = points.Length();
  std::vector<int> idx;
  std::vector<gp_Pnt> proj;
  std::vector<double> keys;
  const gp_Dir& dir = axis.Direction();
  for (int i = 1; i <= n; ++i) {
    idx.push_back(i);
    proj.push_back(ProjectPointOnAxis(points(i), axis.Location(), dir));
  }
  // Each key is the distance from the first point's projection, made negative when the projection
  // lies against the axis direction. On the X axis, points at 2, 7 and -1 get the keys 0, 5 and
  // -3. The direction is built only for a nonzero distance, because gp_Dir cannot be made from a
  // zero vector.
  for (int i = 0; i < n; ++i) {
    double d = proj[0].Distance(proj[i]);
    if (!RealEqual(4, d, 0)) {
      gp_Dir to(gp_Vec(proj[0], proj[i]));
      if (kPi - to.Angle(dir) <= 0.01) d = -d;
    }
    keys.push_back(d);
  }
  if (n >= 2) {
    std::vector<std::string> work;
    // The names are copied first because the caller's vector is rebuilt in sorted order. A point
    // without a name gets one from its 1-based position, such as PNT_00003. A single point skips
    // this block, so its names stay as passed.
    if (names) {
      for (int i = 1; i <= n; ++i) {
        if (static_cast<int>(names->size()) >= i) {
          work.push_back((*names)[i - 1]);
        } else {
          char buf[32];
          std::snprintf(buf, sizeof buf, "PNT_%05d", i);
          work.push_back(buf);
        }
      }
      names->clear();
    }
    std::vector<int> perm;
    // perm holds 0-based positions in the unsorted arrays, hence the p + 1 when reading the OCC
    // sequence. On -1 the points keep their old order.
    if (SortRealArray(keys, &perm, tieFlag, 4) != n || static_cast<int>(perm.size()) != n) return -1;
    // Keys are rebased so that the first one is 0 and the others are offsets from it: -3, 0, 5
    // become 0, 3, 8.
    const double k0 = keys[0];
    for (double& k : keys) k -= k0;
    TColgp_SequenceOfPnt sorted;
    std::vector<int> idx2;
    std::vector<gp_Pnt> proj2;
    for (int p : perm) {
      idx2.push_back(idx[p]);
      sorted.Append(points(p + 1));
      proj2.push_back(proj[p]);
      if (names) names->push_back(work[p]);
    }
    points = sorted;
    idx.swap(idx2);
    proj.swap(proj2);
  }
  // The indices are the 1-based positions the points had on entry, listed in sorted order.
  if (indices) *indices = idx;
  if (projections)
    for (const gp_Pnt& p : proj) projections->Append(p);
  if (keysOut) *keysOut = keys;
  return n;
}

// ---- Ordering into a polygon

namespace {
bool DirOf(const gp_Pnt& a, const gp_Pnt& b, gp_Dir& d) { return COCCGeom3D::MakeDir(gp_Vec(a, b), d); }
}  // namespace

// Returns 1 when all distinct points were output, otherwise 0. The status describes the layout: -1
// for no input, 0 for a single point, 1 for two points or a line, 2 for a planar set and 3 for
// points that do not share a plane. The reported indices and dropped positions are 1-based
// positions in the input.
int COCCGeom3D::OrderPointsAsPolygon(TColgp_SequenceOfPnt& output, int& status,
                                     const TColgp_SequenceOfPnt& input, std::vector<int>* indices,
                                     std::vector<int>* dropped) const {
  status = -1;
  output.Clear();
  if (indices) indices->clear();
  if (dropped) dropped->clear();
  const int n = input.Length();
  if (n == 0) return 0;
  // Duplicates: the last point of a cluster stays.
  std::vector<gp_Pnt> U;
  // pos maps an entry of U back to its 1-based input position; every later reordering has to go
  // through it to report the right index.
  std::vector<int> pos;
  for (int i = 1; i <= n; ++i) {
    bool dup = false;
    // Looking only at later points is what keeps the last of a cluster. The test chains: with
    // points at 0, 0.0008 and 0.0016, the first is dropped for the second and the second for the
    // third, though the outer two are 0.0016 apart.
    for (int j = i + 1; j <= n && !dup; ++j) dup = input(i).Distance(input(j)) <= 0.001;
    if (dup) {
      if (dropped) dropped->push_back(i);
    } else {
      U.push_back(input(i));
      pos.push_back(i);
    }
  }
  auto emit = [&](const gp_Pnt& p, int position) {
    output.Append(p);
    if (indices) indices->push_back(position);
  };
  const int m = static_cast<int>(U.size());
  if (m <= 3) {
    for (int i = 0; i < m; ++i) emit(U[i], pos[i]);
    // One, two or three points give status 0, 1 or 2, and three points on one line are lowered to
    // 1. They keep their input order, since any order of three points is a valid triangle.
    status = m - 1;
    int code = 0;
    if (m == 3 && LocatePointOnSegment(U[0], U[1], U[2], &code)) status = 1;
    return 1;
  }
  // The plane of the points.
  bool haveE = false, haveN = false;
  gp_Vec E;
  gp_Dir N;
  // The first usable edge gives E and the first later edge not parallel to it gives the normal N.
  // From then on each edge must be perpendicular to N within 0.001 radians; as the edges form a
  // connected chain, that keeps all the points in one plane.
  for (int k = 1; k < m; ++k) {
    gp_Vec e(U[k - 1], U[k]);
    if (RealEqual(4, e.Magnitude(), 0)) continue;
    if (!haveE) {
      E = e;
      haveE = true;
      continue;
    }
    if (!haveN) {
      gp_Vec c;
      if (CrossVectors(E, e, 0.001, c)) {
        N = gp_Dir(c);
        SnapDirComponents(N, 0);
        haveN = true;
      }
      continue;
    }
    double a = gp_Dir(e).Angle(N);
    if (std::fabs(kPi / 2 - a) > 0.001) {
      status = 3;
      output.Clear();
      if (indices) indices->clear();
      return 0;
    }
  }
  if (!haveE) {  // cannot happen after removing duplicates; keep the points as they are
    for (int i = 0; i < m; ++i) emit(U[i], pos[i]);
    status = 0;
    return 1;
  }
  if (!haveN) {
    status = 1;
    TColgp_SequenceOfPnt seq;
    for (const gp_Pnt& p : U) seq.Append(p);
    std::vector<int> order;
    SortPointsAlongAxis(gp_Ax1(U[0], gp_Dir(E)), seq, &order, nullptr, nullptr, nullptr, 1);
    // order refers to positions in U, counted from 1, so two lookups are needed: an order value of
    // 2 means U[1], whose input position is pos[1].
    for (int i = 1; i <= seq.Length(); ++i) emit(seq(i), pos[order[i - 1] - 1]);
    return 1;
  }
  status = 2;
  TColgp_SequenceOfPnt useq;
  for (const gp_Pnt& p : U) useq.Append(p);
  gp_Pnt C;
  GetPointsCentroid(useq, C);
  // N and -N describe the same plane. Fixing the sign of X, when it is not zero, stops the sense
  // of the plane axes from depending on which edges happened to come first.
  if (RealLess(4, N.X(), 0)) N.Reverse();
  Handle(Geom_Plane) plane = new Geom_Plane(C, N);
  const gp_Dir X = plane->Pln().XAxis().Direction(), Y = plane->Pln().YAxis().Direction();

  // Candidates: columns along X, upper chain then lower chain reversed.
  TColgp_SequenceOfPnt alongX = useq;
  std::vector<int> xorder;
  TColgp_SequenceOfPnt xproj;
  std::vector<double> xkeys;
  SortPointsAlongAxis(gp_Ax1(C, X), alongX, &xorder, &xproj, &xkeys, nullptr, 1);
  std::vector<gp_Pnt> cand;
  std::vector<int> candPos;
  std::vector<gp_Pnt> lowerPts;
  std::vector<int> lowerPos;
  size_t i = 0;
  while (i < xorder.size()) {
    size_t j = i;
    TColgp_SequenceOfPnt up, down;
    // The name lists carry the input positions through the sort as text, because
    // SortPointsAlongAxis permutes names together with points. They are turned back into integers
    // after sorting.
    std::vector<std::string> upNames, downNames;
    // A column grows while neighbouring keys differ by at most 0.001, so its total width can
    // exceed 0.001. The j == i test guarantees that each column takes at least one point and the
    // outer loop advances.
    while (j < xorder.size() && (j == i || std::fabs(xkeys[j] - xkeys[j - 1]) <= 0.001)) {
      const gp_Pnt& p = alongX(static_cast<int>(j) + 1);
      const gp_Pnt& pr = xproj(static_cast<int>(j) + 1);
      gp_Dir d;
      // Points on the X line through the centroid count as upper, which also avoids asking for the
      // direction of a zero vector.
      bool isUp = RealEqual(4, p.Distance(pr), 0) || (DirOf(pr, p, d) && d.Angle(Y) <= 0.001);
      (isUp ? up : down).Append(p);
      (isUp ? upNames : downNames).push_back(std::to_string(pos[xorder[j] - 1]));
      ++j;
    }
    const gp_Pnt& colAt = xproj(static_cast<int>(i) + 1);
    if (up.Length() > 0) {
      SortPointsAlongAxis(gp_Ax1(colAt, Y), up, nullptr, nullptr, nullptr, &upNames, 1);
      for (int k = 1; k <= up.Length(); ++k) {
        cand.push_back(up(k));
        candPos.push_back(std::stoi(upNames[k - 1]));
      }
    }
    if (down.Length() > 0) {
      SortPointsAlongAxis(gp_Ax1(colAt, Y.Reversed()), down, nullptr, nullptr, nullptr, &downNames, 1);
      for (int k = 1; k <= down.Length(); ++k) {
        lowerPts.push_back(down(k));
        lowerPos.push_back(std::stoi(downNames[k - 1]));
      }
    }
    i = j;
  }
  // The lower points were gathered left to right, moving away from the axis in each column.
  // Reading them backwards makes the candidate list run out along the top and return along the
  // bottom.
  for (size_t k = lowerPts.size(); k-- > 0;) {
    cand.push_back(lowerPts[k]);
    candPos.push_back(lowerPos[k]);
  }
  const size_t total = cand.size();
  std::vector<bool> placed(total, false);
  // Start: the candidate nearest to the centroid.
  size_t start = 0;
  // The strict comparison keeps the earliest candidate on a tie, so the candidate order built
  // above influences the result.
  for (size_t k = 1; k < total; ++k)
    if (RealLess(4, cand[k].Distance(C), cand[start].Distance(C))) start = k;
  std::vector<gp_Pnt> out{cand[start]};
  std::vector<int> outPos{candPos[start]};
  placed[start] = true;
  size_t placedCount = 1;
  gp_Pnt P = cand[start];
  // The walk goes from the current end P to the nearest unplaced candidate. A is the point before
  // P, and the edge A to P gives the heading used to judge turns.
  while (placedCount < total) {
    const bool haveEdge = out.size() >= 2;
    const gp_Pnt A = haveEdge ? out[out.size() - 2] : P;
    gp_Dir ap;
    const bool apOk = haveEdge && DirOf(A, P, ap);
    long kept = -1;
    // The first pass skips candidates that would fold back over the last edge, within 0.01 radians
    // of a full reversal. The second pass admits them, so they are used only when nothing else is
    // left.
    for (int pass = 0; pass < 2 && kept < 0; ++pass) {
      double best = 1e9;
      for (size_t k = 0; k < total; ++k) {
        if (placed[k]) continue;
        const gp_Pnt& W = cand[k];
        gp_Dir pw;
        const bool pwOk = DirOf(P, W, pw);
        if (pass == 0 && apOk && pwOk && kPi - ap.Angle(pw) <= 0.01) continue;
        double d = W.Distance(P);
        bool take = false;
        // At equal distance, a smaller turn from the current heading is enough to replace the kept
        // candidate, and so is being no farther from the centroid. With turns of 30 and 90
        // degrees, the 30 degree candidate wins over a kept one at 90.
        if (kept >= 0 && RealEqual(4, d, best)) {
          gp_Dir pk;
          if (apOk && pwOk && DirOf(P, cand[kept], pk)) {
            double a1 = ap.Angle(pw) * 180 / kPi, a2 = ap.Angle(pk) * 180 / kPi;
            take = (!RealEqual(4, a1, a2) && a2 > a1) ||
                   RealLessOrEqual(4, W.Distance(C), cand[kept].Distance(C));
          } else {
            take = RealLessOrEqual(4, W.Distance(C), cand[kept].Distance(C));
          }
        } else if (kept < 0 || d < best) {
          take = d < best;
        }
        if (take) {
          kept = static_cast<long>(k);
          best = d;
        }
      }
    }
    // Points between 0.001 and 0.01 apart pass the duplicate filter but can end the walk here. The
    // output then holds the points placed so far and the result is 0. The check also ensures that
    // the segment built below has two distinct ends.
    if (kept < 0 || cand[kept].Distance(P) <= 0.01) break;
    const gp_Pnt K = cand[kept];
    // Remove a crossing of the new edge with an earlier one.
    if (haveEdge) {
      Handle(Geom_Curve) nc(GC_MakeSegment(P, K).Value());
      // The bound leaves out the last edge, which ends at P and so always touches the new one.
      // Other edges sharing an end with the new edge are skipped by the distance test.
      for (size_t w = 1; w + 1 < out.size(); ++w) {
        const gp_Pnt& a = out[w - 1];
        const gp_Pnt& b = out[w];
        if (a.Distance(P) <= 0.01 || b.Distance(P) <= 0.01 || a.Distance(K) <= 0.01 ||
            b.Distance(K) <= 0.01)
          continue;
        Handle(Geom_Curve) oc(GC_MakeSegment(a, b).Value());
        TColgp_SequenceOfPnt hits;
        GetCurveIntersectionPoints(nc, oc, nullptr, hits, true);
        bool cross = false;
        for (int h = 1; h <= hits.Length() && !cross; ++h) {
          const gp_Pnt& x = hits(h);
          // A hit counts as a crossing only when it is more than 0.01 from all four ends, so a
          // mere touch at a corner does not cause a swap.
          cross = x.Distance(a) > 0.01 && x.Distance(b) > 0.01 && x.Distance(P) > 0.01 &&
                  x.Distance(K) > 0.01;
        }
        if (cross) {
          Trace("---> CROSS - SWAP");
          // P trades places with the end of the crossed edge. With a, b, c, P and a new point K, a
          // crossing of a-b by P-K gives a, P, c, b, K. The positions must be swapped too. Since a
          // and b refer into out, the loop must stop here; only one crossing is handled per new
          // point.
          std::swap(out[w], out.back());
          std::swap(outPos[w], outPos.back());
          break;
        }
      }
    }
    out.push_back(K);
    outPos.push_back(candPos[kept]);
    placed[kept] = true;
    ++placedCount;
    P = K;
  }
  for (size_t k = 0; k < out.size(); ++k) emit(out[k], outPos[k]);
  return placedCount == total ? 1 : 0;
}

// ---- Arc or segment through three points

Handle(Geom_TrimmedCurve) COCCGeom3D::MakeArcOrSegment(const gp_Pnt& S, const gp_Pnt& M,
                                                       const gp_Pnt& E) {
  return Guard(Handle(Geom_TrimmedCurve)(), [&]() -> Handle(Geom_TrimmedCurve) {
    // The kernel leaves its status unset for collinear or coincident points: it is asked only
    // when the three points make a real arc.
    const gp_Vec sm(S, M), se(S, E);
    const double scale = sm.Magnitude() * se.Magnitude();
    // The cross product is compared with the product of the lengths, so the limit is on the sine
    // of the angle at S and does not depend on model size. A zero scale means that M or E
    // coincides with S.
    if (scale > 0 && sm.Crossed(se).Magnitude() > 1e-9 * scale) {
      GC_MakeArcOfCircle arc(S, M, E);
      if (arc.IsDone() && !arc.Value().IsNull()) return arc.Value();
    }
    int code = 0;
    const bool aligned = LocatePointOnSegment(S, M, E, &code);
    gp_Pnt a, b;
    // Three points off a common line that gave no arc, or three that coincide, yield a stub of
    // length 0.001 from M along X. GC_MakeSegment needs two distinct points, so M alone would not
    // do.
    if (!aligned || (S.Distance(M) <= 0.001 && M.Distance(E) <= 0.001)) {
      a = M;
      b = PointAtDistance(M, 0.001, gp_Vec(1, 0, 0));
    } else if (code == -1) {
      a = S;
      b = M;
    } else if (code == -2) {
      a = M;
      b = S;
    } else if (code == -3) {
      a = S;
      b = E;
    } else {
      // In the remaining cases the segment spans the two outermost points, so M may be an end: S
      // at 0, E at 3 and M at 5 give 0 to 5. S and E must differ here, because their difference
      // supplies the axis direction.
      TColgp_SequenceOfPnt seq;
      seq.Append(S);
      seq.Append(M);
      seq.Append(E);
      SortPointsAlongAxis(gp_Ax1(S, gp_Dir(gp_Vec(S, E))), seq, nullptr, nullptr, nullptr, nullptr, 1);
      a = seq.First();
      b = seq.Last();
    }
    GC_MakeSegment seg(a, b);
    return seg.IsDone() ? seg.Value() : Handle(Geom_TrimmedCurve)();
  });
}

// ---- Straight projection of an edge along a direction

TopoDS_Edge COCCGeom3D::GetEdgeProjectionSegment(const TopoDS_Edge& edge, const gp_Dir& dir,
                                                 gp_Pnt* segStart, gp_Pnt* segEnd,
                                                 gp_Pnt* projStart, gp_Pnt* projEnd) {
  if (edge.IsNull()) return TopoDS_Edge();
  return Guard(TopoDS_Edge(), [&]() -> TopoDS_Edge {
    double f, l;
    Handle(Geom_Curve) C = BRep_Tool::Curve(edge, f, l);
    if (C.IsNull()) return TopoDS_Edge();
    const gp_Pnt P0 = C->Value(f), Pm = C->Value((f + l) / 2), P1 = C->Value(l);
    const gp_Pln plane(P0, dir);
    TColgp_SequenceOfPnt S;
    if (!ShapeAnalysis_Curve().GetSamplePoints(C, f, l, S)) return TopoDS_Edge();
    // The start, middle and end are added after the samples and the first and last positions are
    // remembered, so their projections can be found again after sorting. The jump back from the
    // last sample is harmless, as only the line matters and the order is rebuilt later.
    S.Append(P0);
    const int posP0 = S.Length();
    S.Append(Pm);
    S.Append(P1);
    const int posP1 = S.Length();
    TColgp_SequenceOfPnt collected;
    std::vector<int> collectedFrom;  // position in S of each collected point
    bool haveR = false;
    gp_Dir R;
    // Both senses are accepted because the sampled path may double back along the same line.
    auto parallelToR = [&](const gp_Dir& d) {
      double a = R.Angle(d);
      return a <= 0.001 || kPi - a <= 0.001;
    };
    for (int j = 1; j < S.Length(); ++j) {
      const gp_Pnt K = ProjectPointOnPlane(plane, S(j)), L = ProjectPointOnPlane(plane, S(j + 1));
      gp_Dir d;
      if (MakeDir(gp_Vec(K, L), d)) {
        if (collected.IsEmpty()) {
          collected.Append(K);
          collectedFrom.push_back(j);
        }
        if (!haveR) {
          R = d;
          haveR = true;
        }
        // One step off the common direction means the projection is not straight, and the caller
        // gets a null edge.
        if (!parallelToR(d)) return TopoDS_Edge();
        collected.Append(L);
        collectedFrom.push_back(j + 1);
      } else if (collected.IsEmpty()) {
        collected.Append(K);
        collectedFrom.push_back(j);
      } else {
        // This step is too short to have a direction, but several such steps can add up. K is
        // therefore compared with the first collected point far enough away to give one, which
        // either sets R or checks the drift against it.
        for (int c = 1; c <= collected.Length(); ++c) {
          gp_Dir dk;
          if (!MakeDir(gp_Vec(collected(c), K), dk)) continue;
          if (!haveR) {
            R = dk;
            haveR = true;
            if (c == 1) {
              collected.Append(K);
              collectedFrom.push_back(j);
            }
          } else if (!parallelToR(dk)) {
            return TopoDS_Edge();
          }
          break;
        }
      }
    }
    if (!haveR || collected.Length() < 2) return TopoDS_Edge();
    std::vector<int> order;
    TColgp_SequenceOfPnt proj;
    SortPointsAlongAxis(gp_Ax1(collected(1), R), collected, &order, &proj, nullptr, nullptr, 1);
    if (proj.Length() < 2) return TopoDS_Edge();
    const gp_Pnt A = proj.First(), B = proj.Last();
    // The ends are handed out before the length check, so a caller still receives them when the
    // projection is too short to become an edge.
    if (segStart) *segStart = A;
    if (segEnd) *segEnd = B;
    if (A.Distance(B) <= 0.001) return TopoDS_Edge();
    if (projStart && projEnd) {
      int s0 = 0, s1 = 0;
      for (size_t k = 0; k < order.size(); ++k) {
        // order counts from 1 within collected, and collectedFrom then leads back to the position
        // in S.
        const int from = collectedFrom[order[k] - 1];
        if (from == posP0 && !s0) s0 = static_cast<int>(k) + 1;
        if (from == posP1 && !s1) s1 = static_cast<int>(k) + 1;
      }
      // The projected start and end are written as a pair or not at all, so the caller's values
      // remain when either was not found.
      if (s0 && s1) {
        *projStart = proj(s0);
        *projEnd = proj(s1);
      }
    }
    BRepBuilderAPI_MakeEdge me(A, B);
    return me.IsDone() ? me.Edge() : TopoDS_Edge();
  });
}

// Narrows a section edge to the parameter range covered by the ends of the face's outer boundary
// edges. False covers both failure and an edge that needs no trimming; in either case out is left
// as it was.
bool COCCGeom3D::TrimSectionEdgeToFace(TopoDS_Edge& out, const TopoDS_Face& face,
                                       const TopoDS_Edge& sectionEdge, const gp_Pln& plane) {
  if (face.IsNull() || sectionEdge.IsNull()) return false;
  return Guard(false, [&] {
    double f, l;
    Handle(Geom_Curve) C = BRep_Tool::Curve(sectionEdge, f, l);
    // On a periodic curve parameters wrap round, so a minimum and maximum would not describe one
    // interval.
    if (C.IsNull() || C->IsPeriodic()) return false;
    const gp_Pnt E0 = C->Value(f), E1 = C->Value(l);
    // The limits start inverted and are always updated together, so they remain at these values
    // only if no boundary point matched.
    double lo = 1e9, hi = -1e9;
    TopoDS_Wire outer = ShapeAnalysis::OuterWire(face);
    if (outer.IsNull()) return false;
    const gp_Dir n = plane.Axis().Direction();
    for (BRepTools_WireExplorer ex(outer, face); ex.More(); ex.Next()) {
      const TopoDS_Edge& e = ex.Current();
      double a, b;
      Handle(Geom_Curve) cw = BRep_Tool::Curve(e, a, b);
      if (cw.IsNull()) continue;
      // A curved boundary edge is replaced by its straight projection along the plane normal when
      // it has one. Otherwise its own curve is used.
      if (!cw->IsKind(STANDARD_TYPE(Geom_Line))) {
        TopoDS_Edge seg = GetEdgeProjectionSegment(e, n);
        if (!seg.IsNull()) {
          Handle(Geom_Curve) sc = BRep_Tool::Curve(seg, a, b);
          if (!sc.IsNull()) cw = sc;
        }
      }
      for (const gp_Pnt& V : {cw->Value(a), cw->Value(b)}) {
        // Each perpendicular foot inside the section range widens the limits. For a range of 0 to
        // 10, feet at 2 and 7 give 2 to 7.
        GeomAPI_ProjectPointOnCurve proj(V, C, f, l);
        if (proj.NbPoints() > 0) {
          for (int k = 1; k <= proj.NbPoints(); ++k) {
            lo = std::min(lo, proj.Parameter(k));
            hi = std::max(hi, proj.Parameter(k));
          }
        } else {
          // A point without a foot can still lie over an end of the section edge. Its projection
          // on the plane is compared with both ends, and a match counts as that end's parameter.
          const gp_Pnt Vp = ProjectPointOnPlane(plane, V);
          if (RealEqual(4, E0.Distance(Vp), 0)) {
            lo = std::min(lo, f);
            hi = std::max(hi, f);
          }
          if (RealEqual(4, E1.Distance(Vp), 0)) {
            lo = std::min(lo, l);
            hi = std::max(hi, l);
          }
        }
      }
    }
    SnapValue(lo, 0);
    SnapValue(hi, 0);
    if (lo >= 1e9 || hi <= -1e9) return false;
    SnapValue(f, 0);
    SnapValue(l, 0);
    if (RealEqual(4, lo, f) && RealEqual(4, hi, l)) return false;
    // The new range goes onto a copy because BRep_Builder edits the underlying edge data, which
    // other shapes may share with sectionEdge.
    TopoDS_Edge copy = CopyEdge(sectionEdge, true);
    if (copy.IsNull()) return false;
    BRep_Builder().Range(copy, lo, hi);
    out = copy;
    return true;
  });
}
