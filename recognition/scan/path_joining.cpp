// Joining the paths over their guest faces: an extra planar face next to the edge a path end
// shares with a guest face carries the path on, into another path of the same axis or back to
// its own other end; and the tests that tell a closed ring of faces.
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeSegment.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <ShapeAnalysis.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/reals.h"
#include "recognition/recognition_records.h"
#include "recognition/scan/face_scan.h"
#include "recognition/scan/leads.h"

namespace recognition::scan {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Degrees(const gp_Vec& a, const gp_Vec& b) { return a.Angle(b) * 180 / kPi; }

bool ParallelAxes(const ScanPath& a, const ScanPath& b, double tol) {
  const double x = a.axis.Direction().Angle(b.axis.Direction());
  return x <= tol || kPi - x <= tol;
}

std::vector<TopoDS_Edge> WireEdges(const TopoDS_Shape& face) {
  std::vector<TopoDS_Edge> out;
  if (face.IsNull() || face.ShapeType() != TopAbs_FACE) return out;
  const TopoDS_Wire w = ShapeAnalysis::OuterWire(TopoDS::Face(face));
  if (w.IsNull()) return out;
  for (BRepTools_WireExplorer e(w); e.More(); e.Next()) out.push_back(e.Current());
  return out;
}

// The edges' 11 samples agree within 0.01, walked in either sense.
bool CoincidentEdges(const TopoDS_Edge& a, const TopoDS_Edge& b) {
  double fa, la, fb, lb;
  Handle(Geom_Curve) ca = BRep_Tool::Curve(a, fa, la), cb = BRep_Tool::Curve(b, fb, lb);
  if (ca.IsNull() || cb.IsNull() || ca->DynamicType() != cb->DynamicType()) return false;
  gp_Pnt A[11];
  for (int i = 0; i <= 10; ++i) A[i] = ca->Value(fa + i * (la - fa) / 10);
  const gp_Pnt s = cb->Value(fb);
  bool forward;
  if (s.Distance(A[0]) <= 0.01) forward = true;
  else if (s.Distance(A[10]) <= 0.01) forward = false;
  else return false;
  for (int i = 0; i <= 10; ++i) {
    const gp_Pnt p = cb->Value(fb + i * (lb - fb) / 10);
    if (p.Distance(A[forward ? i : 10 - i]) > 0.01) return false;
  }
  return true;
}

bool EdgesTouch(const TopoDS_Edge& a, const TopoDS_Edge& b) {
  for (const TopoDS_Vertex& u : {TopExp::FirstVertex(a), TopExp::LastVertex(a)})
    for (const TopoDS_Vertex& v : {TopExp::FirstVertex(b), TopExp::LastVertex(b)})
      if (!u.IsNull() && !v.IsNull() && BRep_Tool::Pnt(u).Distance(BRep_Tool::Pnt(v)) <= 0.01) return true;
  return false;
}

// The distances from `from` along the ray to where the ray meets the curve (a later meeting
// replaces an earlier one), -1 when it meets none; the curve's range widened by 1 % of its span
// when the first try finds no extremum.
double RayHit(const gp_Pnt& from, const gp_Dir& w, double length, const Handle(Geom_Curve)& curve, double f,
              double l) {
  Handle(Geom_TrimmedCurve) ray = GC_MakeSegment(from, from.Translated(gp_Vec(w) * length)).Value();
  const double r0 = ray->FirstParameter(), r1 = ray->LastParameter();
  GeomAPI_ExtremaCurveCurve ex(ray, curve, r0, r1, f, l);
  if (ex.NbExtrema() == 0) {
    const double widen = 0.01 * (l - f);
    ex.Init(ray, curve, r0, r1, f - widen, l + widen);
  }
  double hit = -1;
  for (int i = 1; i <= ex.NbExtrema(); ++i) {
    if (!platform::RealLessOrEqual(4, ex.Distance(i), 0)) continue;
    gp_Pnt onRay, onCurve;
    ex.Points(i, onRay, onCurve);
    hit = from.Distance(onCurve);
  }
  return hit;
}

struct ExtraEdgeCandidate {
  int isOuter = 0;
  double minDistance = 1e9, maxDistance = -1e9;
  int hitCount = 0;
  TopoDS_Edge edge;
};

}  // namespace

// ALG 01: the first and the last face meet along a common (1) or coincident (2) edge. Two faces
// are next to each other in the chain anyway: they close only by a second meeting edge that does
// not touch the first, as two half-cylinders do.
int ScanPath::TestClosed() const {
  if (faces.empty()) return 0;
  if (faces.size() == 1) {
    const ScanFace* f = faces.front();
    return f && (IsCylinderScanFace(f) || IsConeScanFace(f)) && platform::RealGreaterOrEqual(3, f->sweep, 360) ? 1 : 0;
  }
  if (!faces.front() || !faces.back()) return 0;
  const std::vector<TopoDS_Edge> w1 = WireEdges(faces.front()->face), w2 = WireEdges(faces.back()->face);
  struct Meeting {
    TopoDS_Edge edge;
    int code;
  };
  std::vector<Meeting> common, coincident;
  for (const TopoDS_Edge& a : w1)
    for (const TopoDS_Edge& b : w2) {
      if (a.IsSame(b)) {
        if (std::none_of(common.begin(), common.end(), [&](const Meeting& m) { return m.edge.IsSame(a); }))
          common.push_back({a, 1});
      } else if (CoincidentEdges(a, b)) {
        coincident.push_back({a, 2});
      }
    }
  if (faces.size() >= 3) return !common.empty() ? 1 : !coincident.empty() ? 2 : 0;
  std::vector<Meeting> all = common;
  all.insert(all.end(), coincident.begin(), coincident.end());
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j)
      if (!EdgesTouch(all[i].edge, all[j].edge)) return std::max(all[i].code, all[j].code);
  return 0;
}

bool COCCFaceScan::BuildExtraFace(ScanFace* E, ScanFace* P, const TopoDS_Shape& sharedShape, ScanFace*& newFace,
                                  ScanFace*& neighbour, TopoDS_Shape& farEdge, int16_t* side) {
  newFace = nullptr;
  neighbour = nullptr;
  farEdge.Nullify();
  if (side) *side = 0;
  if (!E || !P || sharedShape.IsNull() || sharedShape.ShapeType() != TopAbs_EDGE) return false;
  const TopoDS_Edge shared = TopoDS::Edge(sharedShape);
  double sf, sl;
  Handle(Geom_Curve) sc = BRep_Tool::Curve(shared, sf, sl);
  if (sc.IsNull() || GetLength(shared) <= 0) return false;
  const gp_Pnt P1 = sc->Value(sf), P2 = sc->Value(sl);
  if (P1.Distance(P2) <= gp::Resolution()) return false;
  // 2. Across the edge, in the guest face's plane; it must run partly along the bar.
  const gp_Vec cross = gp_Vec(P1, P2).Crossed(gp_Vec(E->normal));
  if (cross.Magnitude() <= gp::Resolution()) return false;
  gp_Dir w(cross);
  SnapDirComponents(w, 0);
  if (std::fabs(w.Angle(gp::DX()) - kPi / 2) <= 0.01) return false;
  // 3. Away from the path face.
  const gp_Pnt M = PointAtRatio(P1, P2, 0.5);
  {
    double u1, u2, v1, v2;
    BRepTools::UVBounds(TopoDS::Face(P->face), u1, u2, v1, v2);
    const gp_Pnt C = BRepAdaptor_Surface(TopoDS::Face(P->face)).Value(0.5 * (u1 + u2), 0.5 * (v1 + v2));
    const gp_Vec toC(M, C);
    const double a1 = toC.Magnitude() > gp::Resolution() ? Degrees(gp_Vec(w), toC) : 90;
    const double a2 = std::fabs(Degrees(gp_Vec(w), gp_Vec(P->normal)));
    if (platform::RealEqual(4, a1, 90) ? platform::RealGreaterOrEqual(4, a2, 90) : a1 < 90) w.Reverse();
  }
  // 4-5. The far side of the guest face: the edges the two rays from the shared edge's ends meet,
  // and that meet the shared edge going back.
  const double D = 2 * boxMin.Distance(boxMax);
  const TopoDS_Face guest = TopoDS::Face(E->face);
  const TopoDS_Wire outer = ShapeAnalysis::OuterWire(guest);
  const gp_Pln guestPlane(E->midPoint, E->normal);
  bool haveBest = false;
  ExtraEdgeCandidate best;
  std::vector<ExtraEdgeCandidate> noHits;
  for (TopExp_Explorer wx(guest, TopAbs_WIRE); wx.More(); wx.Next()) {
    const bool isOuter = wx.Current().IsSame(outer);
    for (TopExp_Explorer ex(wx.Current(), TopAbs_EDGE); ex.More(); ex.Next()) {
      const TopoDS_Edge e = TopoDS::Edge(ex.Current());
      double f, l;
      Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
      if (e.IsNull() || e.IsSame(shared) || c.IsNull() || GetLength(e) <= 0) continue;
      if (!isOuter) {
        // Beyond an inner wire the face must not lie below the guest face.
        bool below = false;
        const int i = edgeFaceMap.FindIndex(e);
        for (TopTools_ListIteratorOfListOfShape it(i ? edgeFaceMap(i) : TopTools_ListOfShape()); it.More() && !below;
             it.Next()) {
          if (it.Value().IsSame(guest)) continue;
          const ScanFace* F = Face(KeyOf(it.Value()));
          if (!F) continue;
          const gp_Vec up(ProjectPointOnPlane(guestPlane, F->midPoint), F->midPoint);
          below = up.Magnitude() > gp::Resolution() && platform::RealGreaterOrEqual(4, Degrees(up, gp_Vec(E->normal)), 90);
        }
        if (below) continue;
      }
      const gp_Pnt Pa = c->Value(f), Pb = c->Value(l);
      if (Pa.Distance(P1) <= 0.01 || Pa.Distance(P2) <= 0.01 || Pb.Distance(P1) <= 0.01 || Pb.Distance(P2) <= 0.01)
        continue;
      const gp_Vec toMid(M, PointAtRatio(Pa, Pb, 0.5));
      if (toMid.Magnitude() <= 0 || Degrees(toMid, gp_Vec(w)) > 90) continue;
      const double hits[4] = {RayHit(P1, w, D, c, f, l), RayHit(P2, w, D, c, f, l),
                              RayHit(Pa, w.Reversed(), D, sc, sf, sl), RayHit(Pb, w.Reversed(), D, sc, sf, sl)};
      ExtraEdgeCandidate cand;
      cand.isOuter = isOuter ? 1 : 0;
      cand.edge = e;
      for (double h : hits)
        if (h >= 0) {
          ++cand.hitCount;
          cand.minDistance = std::min(cand.minDistance, h);
          cand.maxDistance = std::max(cand.maxDistance, h);
        }
      if (cand.hitCount == 0) {
        noHits.push_back(cand);
      } else if (cand.hitCount >= 2 && platform::RealLessOrEqual(4, cand.minDistance, best.minDistance)) {
        const double sum = cand.minDistance + cand.maxDistance, bestSum = best.minDistance + best.maxDistance;
        if (!haveBest || platform::RealLess(4, sum, bestSum) || (sum == bestSum && cand.hitCount > best.hitCount)) {
          best = cand;
          haveBest = true;
        }
      }
    }
  }
  // 6. By distance, else the one edge without hits.
  const bool single = !haveBest && noHits.size() == 1;
  if (!haveBest && !single) return false;
  const ExtraEdgeCandidate chosen = haveBest ? best : noHits.front();
  // 7. A face of another path beyond the chosen edge, along the same axis.
  const ScanPath* host = P->pathNumber >= 1 && static_cast<size_t>(P->pathNumber) <= paths.size()
                             ? paths[static_cast<size_t>(P->pathNumber - 1)].get()
                             : nullptr;
  if (host && host->axisValid && !host->closed) {
    const int i = edgeFaceMap.FindIndex(chosen.edge);
    for (TopTools_ListIteratorOfListOfShape it(i ? edgeFaceMap(i) : TopTools_ListOfShape()); it.More(); it.Next()) {
      if (it.Value().IsSame(guest)) continue;
      ScanFace* F = Face(KeyOf(it.Value()));
      if (!F || F->pathNumber < 1 || static_cast<size_t>(F->pathNumber) > paths.size()) continue;
      const ScanPath& other = *paths[static_cast<size_t>(F->pathNumber - 1)];
      if (side && std::abs(other.side) == 1) *side = other.side;
      if (other.axisValid && !other.closed && ParallelAxes(other, *host, 0.001)) {
        neighbour = F;
        break;
      }
    }
  }
  // 8-9. The four edges and the face on them.
  BRepBuilderAPI_MakeWire wire;
  if (single || neighbour) {
    double f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(chosen.edge, f, l);
    const gp_Pnt A = c->Value(f), B = c->Value(l);
    const bool straight = P1.Distance(A) + P2.Distance(B) < P1.Distance(B) + P2.Distance(A);
    const gp_Pnt fromP2 = straight ? B : A, toP1 = straight ? A : B;
    if (fromP2.Distance(P2) <= gp::Resolution() || toP1.Distance(P1) <= gp::Resolution()) return false;
    const TopoDS_Edge s2 = BRepBuilderAPI_MakeEdge(P2, fromP2), s1 = BRepBuilderAPI_MakeEdge(toP1, P1);
    if (neighbour) {
      for (const TopoDS_Edge& e : {chosen.edge, s1, shared, s2}) wire.Add(e);
    } else {
      for (const TopoDS_Edge& e : {shared, s2, chosen.edge, s1}) wire.Add(e);
    }
    farEdge = chosen.edge;
  } else {
    const double len = chosen.isOuter ? chosen.maxDistance : chosen.minDistance;
    const gp_Pnt Q1 = P1.Translated(gp_Vec(w) * len), Q2 = P2.Translated(gp_Vec(w) * len);
    if (len <= gp::Resolution()) return false;
    const TopoDS_Edge far = BRepBuilderAPI_MakeEdge(Q2, Q1);
    for (const TopoDS_Edge& e : {shared, TopoDS_Edge(BRepBuilderAPI_MakeEdge(P2, Q2)), far,
                                 TopoDS_Edge(BRepBuilderAPI_MakeEdge(Q1, P1))})
      wire.Add(e);
    farEdge = far;
  }
  if (!wire.IsDone()) return false;
  BRepBuilderAPI_MakeFace make(wire.Wire(), false);
  if (!make.IsDone()) return false;
  TopoDS_Face face = make.Face();
  Handle(Geom_Surface) s = BRep_Tool::Surface(face);
  if (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)) s = t->BasisSurface();
  if (auto pl = Handle(Geom_Plane)::DownCast(s)) {
    gp_Dir n = pl->Pln().Axis().Direction();
    if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
    if (kPi - n.Angle(E->normal) <= 0.001) {
      face.Reverse();
      Trace(" ***************************** FACE REVERSED!! *********************");
    }
  }
  // 10. The face's record.
  ScanFace* rec = AddFace(face);
  if (!rec) return false;
  rec->status = kStatusBuilt;
  const double b = GetBAngle(rec->normal);
  rec->angleB = NormalizeBAngle(b < 0 ? b + 360 : b);
  rec->angleC = NormalizeCAngle(GetCAngle(rec->normal, rec->angleB));
  newFace = rec;
  return true;
}

bool COCCFaceScan::JoinPathsThroughFace(ScanFace* N, ScanPath* path, ScanPath* other, ScanFace* face1,
                                        ScanFace* face2) {
  if (!N || !path || !other || !face1 || !face2) return false;
  if (!path->active || !other->active || path->closed || other->closed || !path->axisValid || !other->axisValid)
    return false;
  if (!ParallelAxes(*path, *other, 0.001) || path->faceKeys.size() < 2) return false;
  const auto& keys = path->faceKeys;
  const size_t n = keys.size();
  const int k = N->key, k1 = face1->key, k2 = face2->key;
  const int b = keys[0], c = keys[1], d = keys[n - 2], e = keys[n - 1];
  if (k != b && k != e) return false;
  const bool atStart = k == b;
  if (other == path) {
    if (face1 == face2 || path->faces.size() < 3) return false;
    if (const int r = path->TestClosed()) {
      path->closed = 1;
      Trace(" ---- CLOSED ALG 01 [ " + std::to_string(r) + " ]");
      return true;
    }
    // ALG 02: the extra face sits between the path's two ends.
    const bool between = atStart ? ((k1 == c && k2 == e) || (k1 == e && k2 == c))
                                 : ((k1 == b && k2 == d) || (k1 == d && k2 == b));
    if (!between) return false;
    path->closed = 1;
    Trace(" ---- CLOSED ALG 02");
    return true;
  }
  const size_t pos = static_cast<size_t>(std::find(keys.begin(), keys.end(), k1) - keys.begin());
  bool toStart;
  if (atStart && pos == 1) toStart = true;
  else if (atStart && pos == n - 1) toStart = false;
  else if (!atStart && pos == n - 2) toStart = false;
  else if (!atStart && pos == 0) toStart = true;
  else return false;
  if (other->faces.empty() || (other->faces.front() != face2 && other->faces.back() != face2)) return false;
  const bool face2First = other->faces.front() == face2;
  std::vector<ScanFace*> faces = other->faces;
  std::vector<int32_t> otherKeys = other->faceKeys;
  if (faces.size() != otherKeys.size()) {
    otherKeys.clear();
    for (const ScanFace* f : faces) otherKeys.push_back(f->key);
  }
  // face2 comes next to the face that ends the path there.
  if (toStart == face2First) {
    std::reverse(faces.begin(), faces.end());
    std::reverse(otherKeys.begin(), otherKeys.end());
  }
  for (ScanFace* f : faces) f->pathNumber = static_cast<int16_t>(path->number);
  if (toStart) {
    path->faces.insert(path->faces.begin(), faces.begin(), faces.end());
    path->faceKeys.insert(path->faceKeys.begin(), otherKeys.begin(), otherKeys.end());
  } else {
    path->faces.insert(path->faces.end(), faces.begin(), faces.end());
    path->faceKeys.insert(path->faceKeys.end(), otherKeys.begin(), otherKeys.end());
  }
  for (ScanFace* f : other->extraFaceList) {
    f->pathNumber = static_cast<int16_t>(path->number);
    path->extraFaceList.push_back(f);
  }
  path->area += other->area;
  path->joinedPaths.push_back(other->number);
  if (path->TestClosed() > 0) path->closed = 1;
  other->endFaceKeys.clear();
  other->faceKeys.clear();
  other->faces.clear();
  other->guestFaces.clear();
  other->extraFaceList.clear();
  other->active = 0;
  path->active = 1;
  return true;
}

int COCCFaceScan::JoinExtraFace(int guestKey, std::vector<std::unique_ptr<FaceLink>>& links) {
  ScanFace* E = Face(guestKey);
  if (links.empty() || !E) return 0;
  int count = 0;
  char buf[160];
  for (size_t li = 0; li < links.size(); ++li) {
    FaceLink& L = *links[li];
    if (L.joinedKey > 0) continue;
    ScanFace* P = L.pathFace;
    if (!P || P->pathNumber < 1 || static_cast<size_t>(P->pathNumber) > paths.size()) continue;
    ScanPath* path = paths[static_cast<size_t>(P->pathNumber - 1)].get();
    if (!path || !path->active || path->closed || path->faces.empty() ||
        (path->faces.front() != P && path->faces.back() != P))
      continue;
    ScanFace* N = nullptr;
    ScanFace* Q = nullptr;
    TopoDS_Shape far;
    int16_t side = 0;
    bool built = false;
    try {
      built = BuildExtraFace(E, P, L.edge, N, Q, far, &side);
    } catch (const Standard_Failure&) {
      built = false;  // no face for this link; the others are tried
    }
    if (!built || !N) continue;
    ++count;
    const int k = N->key;
    extraFaces.push_back(k);
    L.joinedKey = k;
    L.joinedFace = N;
    if (!Q) {
      if (AddFaceToPathEnd(path, P, k, N)) {
        if (side != 0) {
          auto& list = side < 0 ? headPaths : tailPaths;
          if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
          path->side = side;
        }
        std::snprintf(buf, sizeof buf, " -----> SUCCESS! AGGIUNTA EXTRA FACE IN PERCORSO [%d]", path->number);
        Trace(buf);
      } else {
        std::snprintf(buf, sizeof buf, " -???-> FAIL! NON AGGIUNTA EXTRA FACE IN PERCORSO [%d]", path->number);
        Trace(buf);
        // A face the path cannot take goes, and no list keeps its key.
        faceMap.erase(k);
        extraFaces.pop_back();
        L.joinedKey = 0;
        L.joinedFace = nullptr;
      }
      continue;
    }
    L.neighbourFace = Q;
    L.edge2 = far;
    for (size_t lj = li + 1; lj < links.size(); ++lj) {
      FaceLink& later = *links[lj];
      if (later.pathFace != Q) continue;
      later.joinedKey = k;
      later.joinedFace = N;
      later.neighbourFace = P;
      later.edge2 = L.edge;
      break;
    }
    if (!AddFaceToPathEnd(path, P, k, N)) continue;
    if (Q->pathNumber < 1 || static_cast<size_t>(Q->pathNumber) > paths.size()) continue;
    ScanPath* other = paths[static_cast<size_t>(Q->pathNumber - 1)].get();
    if (JoinPathsThroughFace(N, path, other, P, Q))
      std::snprintf(buf, sizeof buf, " ----------------------> SUCCESS! UNITO PERCORSO [%d] CON [%d], CHIUSO[ %d ]\n",
                    path->number, other->number, path->closed);
    else
      std::snprintf(buf, sizeof buf, " -? ? ? ? ? ? ? ? ? ?--> FAIL! NON UNITO PERCORSO [%d] CON [%d]\n", path->number,
                    other->number);
    Trace(buf);
  }
  return count;
}

int COCCFaceScan::JoinPaths() {
  int count = 0;
  for (auto& [guestKey, links] : extraFaceLinks) count += JoinExtraFace(guestKey, links);
  return count;
}

}  // namespace recognition::scan
