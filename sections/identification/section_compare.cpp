/*
 * Decides whether two sections are the same profile and works out the movement that carries the
 * first onto the second. BuildSectionDescriptor turns an outline into a ring of vertices and edge
 * midpoints measured from the centroid. CompareSectionPair starts at the points farthest from the
 * centroid, lets Walk match the rings forwards and backwards, and derives rotation and mirror from
 * the chosen start. When both directions match equally often, the inner wires go through the same
 * function with tie-breaking switched off.
 */
#include "sections/identification/section_compare.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepGProp.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <filesystem>

#include "geom3d/occ_geom3d.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/reals.h"
#include "sections/dxf_section_edges.h"
#include "sections/identification/ident_lookup.h"
#include "sections/section_builder.h"

namespace sections {
namespace {

using platform::RealEqual;
using platform::RealGreater;
using platform::RoundToDecimals;
constexpr double kPi = 3.14159265358979323846;

const gp_Dir kAxis(1, 0, 0);

double SignedAngle(const gp_Vec& u, const gp_Vec& v) {
  if (u.Magnitude() < 1e-12 || v.Magnitude() < 1e-12) return 0;
  return u.AngleWithRef(v, gp_Vec(kAxis));
}

gp_Pnt Projected(const gp_Pnt& p) { return gp_Pnt(0, p.Y(), p.Z()); }

// The drawing's wires; the first is the outer contour.
TopTools_ListOfShape DrawingWires(const std::string& path) {
  TopTools_ListOfShape wires;
  if (path.empty()) return wires;
  // Stored paths keep their Windows form and another case than the file's on disk.
  const std::string host = platform::ToHostPath(path).string();
  std::error_code ec;
  if (!std::filesystem::exists(host, ec)) return wires;
  CProfileSectionBuilder reader;
  ReadDxfEdges(reader, host, nullptr, wires, 1);
  return wires;
}

}  // namespace

std::string SectionElement::KeyText() const {
  return platform::FormatFixed(distance, 1) + "|" + platform::FormatFixed(length, 2) + "|" + kind + "|";
}

// Either test is enough. Distances 12.26 and 12.34 both print as 12.3 and match although they
// differ by 0.08; 12.34 and 12.36 print differently but lie within a tolerance of 0.02. The kind
// must agree in both.
bool SectionElement::Matches(const SectionElement& o, double t) const {
  if (KeyText() == o.KeyText()) return true;
  if (RealGreater(4, std::fabs(length - o.length), t)) return false;
  if (RealGreater(4, std::fabs(distance - o.distance), t)) return false;
  return kind == o.kind;
}

// True only means that a shape was found; elements can still be empty, which valid tells. A shape
// passed in wins over the drawing, which is then not read.
bool BuildSectionDescriptor(SectionDescriptor& d, const TopoDS_Shape& shape, const std::string& dxfPath) {
  d = SectionDescriptor();
  d.shape = shape;
  if (d.shape.IsNull()) {
    const TopTools_ListOfShape wires = DrawingWires(dxfPath);
    if (!wires.IsEmpty()) d.shape = wires.First();
  }
  if (d.shape.IsNull()) return false;
  GProp_GProps props;
  BRepGProp::LinearProperties(d.shape, props);
  const gp_Pnt centre = props.CentreOfMass();
  d.projectedCentre = Projected(centre);
  d.length = RoundToDecimals(3, props.Mass());
  double sx, sy, sz;
  props.StaticMoments(sx, sy, sz);
  d.staticMoments[0] = RoundToDecimals(3, sx);
  d.staticMoments[1] = RoundToDecimals(3, sy);
  d.staticMoments[2] = RoundToDecimals(3, sz);
  props.PrincipalProperties().Moments(d.principalMoments[0], d.principalMoments[1], d.principalMoments[2]);
  for (double& m : d.principalMoments) m = RoundToDecimals(3, m);

  // The edges in wire order (exploration order for other shapes).
  std::vector<TopoDS_Edge> edges;
  if (d.shape.ShapeType() == TopAbs_WIRE)
    for (BRepTools_WireExplorer ex(TopoDS::Wire(d.shape)); ex.More(); ex.Next()) edges.push_back(ex.Current());
  if (edges.empty())
    for (TopExp_Explorer ex(d.shape, TopAbs_EDGE); ex.More(); ex.Next()) edges.push_back(TopoDS::Edge(ex.Current()));
  COCCGeom3D tk;
  const gp_Vec reference(-1, 0, 0);
  // The second pass runs only when the first gives no positive area. It swaps the ends of the
  // first edge, and the edges that follow then join in the opposite sense. With both rings run in
  // the same sense, a backward match in CompareSectionPair means a mirrored section.
  for (d.pass = 1; d.pass <= 2; ++d.pass) {
    d.elements.clear();
    d.contour.clear();
    double area1 = 0, area2 = 0;
    d.farthest = -1;
    d.farthestPoint = gp_Pnt(0, 0, 0);
    d.farthestIndex = -1;
    gp_Pnt sp(0, 0, 0), ep(0, 0, 0);
    int counter = 0;
    for (const TopoDS_Edge& edge : edges) {
      double f, l;
      Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);
      if (c.IsNull()) continue;
      // The curve's parameters ignore the edge's orientation, so start and end may be the wrong
      // way round until the joins below.
      gp_Pnt S = c->Value(f), M = c->Value((f + l) / 2), E = c->Value(l);
      const double le = tk.GetLength(edge);
      ++counter;
      if (d.pass > 1 && counter == 1) std::swap(S, E);
      bool front = false;
      // Joins the edge to the one handled before it: touching that one's end continues the ring at
      // the back, touching its start extends it at the front. The shared point is taken over, so
      // gaps up to 0.001 vanish.
      if (counter > 1) {
        if (ep.Distance(S) <= 0.001) {
          S = ep;
        } else if (sp.Distance(S) <= 0.001) {
          S = E, E = sp, front = true;
        } else if (ep.Distance(E) <= 0.001) {
          E = S, S = ep;
        } else if (sp.Distance(E) <= 0.001) {
          E = sp, front = true;
        }
      }
      sp = S, ep = E;
      const gp_Vec vs(centre, S), vm(centre, M), ve(centre, E);
      const GeomAbs_CurveType type = BRepAdaptor_Curve(edge).GetType();
      std::string kind;
      switch (type) {
        case GeomAbs_Line: kind = "1"; break;
        case GeomAbs_Circle: kind = "2"; break;
        case GeomAbs_BSplineCurve: kind = "7"; break;
        case GeomAbs_Ellipse: kind = "3"; break;
        case GeomAbs_Parabola: kind = "4"; break;
        case GeomAbs_Hyperbola: kind = "5"; break;
        default: break;
      }
      // Other curve kinds give no element, but their ends are already kept in sp and ep, so the
      // next edge still joins.
      if (kind.empty()) continue;
      if (kind == "2") {
        const double r = BRepAdaptor_Curve(edge).Circle().Radius();
        // A full circle has no corners, so it is entered as two vertices and two half arcs, all at
        // distance r. For r = 10 that is (10, 0, "0") and (10, 31.42, "2"), twice. The area added
        // is that of the square through the four points.
        if (RealEqual(4, 2 * kPi * r, le)) {
          const gp_Pnt pts[4] = {centre.Translated(gp_Vec(0, 0, r)), centre.Translated(gp_Vec(0, -r, 0)),
                                 centre.Translated(gp_Vec(0, 0, -r)), centre.Translated(gp_Vec(0, r, 0))};
          area1 += 2 * r * r;
          if (platform::RealGreaterOrEqual(4, r, d.farthest)) d.farthest = r, d.farthestPoint = Projected(pts[0]);
          for (int k = 0; k < 4; ++k) {
            d.elements.push_back(k % 2 == 0 ? SectionElement{r, 0, "0"} : SectionElement{r, le / 2, "2"});
            d.contour.push_back(Projected(pts[k]));
          }
          d.farthestIndex = static_cast<int>(d.elements.size()) - 1;
          continue;
        }
      }
      const double ds = RoundToDecimals(2, vs.Magnitude()), dm = RoundToDecimals(2, vm.Magnitude()),
                   de = RoundToDecimals(2, ve.Magnitude());
      const double len = RoundToDecimals(2, le);
      // Triangles from the centroid with their normal along -X add to area1, those along +X to
      // area2; the difference tells the sense of the walk. Parallel vectors span no area and have
      // no normal to measure.
      auto triangle = [&](const gp_Vec& a, const gp_Vec& b) {
        if (a.IsParallel(b, 0.001)) return;
        const gp_Vec cross = a.Crossed(b);
        const double area = cross.Magnitude() / 2;
        if (cross.Angle(reference) >= kPi - 0.001) area2 += area;
        else area1 += area;
      };
      // A distance that rounds to 0 is left out, since IsParallel raises an exception on a null
      // vector.
      if (ds > 0 && dm > 0) triangle(vs, vm);
      if (dm > 0 && de > 0) triangle(vm, ve);
      int which = 0;
      const bool sFar = platform::RealGreaterOrEqual(4, ds, d.farthest),
                 mFar = platform::RealGreaterOrEqual(4, dm, d.farthest);
      if (sFar && (!mFar || platform::RealGreaterOrEqual(4, ds, dm))) {
        d.farthest = ds, d.farthestPoint = Projected(S), which = 1;
      } else if (mFar) {
        d.farthest = dm, d.farthestPoint = Projected(M), which = 2;
      }
      const SectionElement vertex{ds, 0, "0"}, element{dm, len, kind};
      if (!front) {
        d.elements.push_back(vertex);
        d.elements.push_back(element);
        d.contour.push_back(Projected(S));
        d.contour.push_back(Projected(M));
        const int count = static_cast<int>(d.elements.size());
        if (which == 1) d.farthestIndex = count - 1;
        if (which == 2) d.farthestIndex = count;
      } else {
        d.elements.insert(d.elements.begin(), {vertex, element});
        d.contour.insert(d.contour.begin(), {Projected(S), Projected(M)});
        // An insertion at the front pushes the older elements back by two, so a farthest index of
        // 5 becomes 7 unless this edge takes it over.
        if (which == 1) d.farthestIndex = 1;
        else if (which == 2) d.farthestIndex = 2;
        else if (d.farthestIndex > 0) d.farthestIndex += 2;
      }
    }
    if (area1 - area2 > 0) break;
  }
  if (d.pass > 2) d.pass = 3;
  // Every element as far out as the farthest one is a possible start. A square of side 10 has
  // corners at 7.07 and midpoints at 5, which gives the starts 1, 3, 5 and 7.
  for (size_t j = 0; j < d.elements.size(); ++j)
    if (RealEqual(4, d.elements[j].distance, d.farthest)) {
      d.startIndices.push_back(static_cast<int>(j) + 1);
      d.startPoints.push_back(d.contour[j]);
    }
  d.valid = !d.elements.empty();
  return true;
}

void SectionPairResult::ToAlignment(PieceAlignmentData& out) const {
  out.Reset();
  out.transform = transform;
  out.rotationAngle = rotationDeg;
  out.turnAngle = mirrorDeg;
  out.symmetryAngle = symmetryStepDeg;
  out.multipleOfSymmetry = rotationIsSymmetryStep;
  out.needsTransform = needsTransform;
}

namespace {

// Forward (step +1) or backward (-1) walk of A from `i` against B from `j`.
bool Walk(const SectionDescriptor& a, const SectionDescriptor& b, int i, int j, int step) {
  // Both rings must have the same number of elements, and i and j are 1-based. B always runs
  // forwards: with n = 8, j goes 7, 8, 1 while a backward i goes 2, 1, 8.
  const int n = static_cast<int>(a.elements.size());
  for (int k = 0; k < n; ++k) {
    if (!a.elements[static_cast<size_t>(i - 1)].Matches(b.elements[static_cast<size_t>(j - 1)], 0.02)) return false;
    i += step;
    if (i > n) i = 1;
    if (i < 1) i = n;
    j = j % n + 1;
  }
  return true;
}

int ResolveTieByInnerWires(SectionPairResult& result, const TopTools_ListOfShape& wiresA,
                           const TopTools_ListOfShape& wiresB) {
  SectionMatchData setA, setB;
  setA.FillAndOrder(wiresA);
  setB.FillAndOrder(wiresB);
  if (setA.items.size() != setB.items.size()) return -1;
  // Item 0 is the outline that has just tied. The first inner pair that matches more often in one
  // direction settles it; round holes match equally both ways and are passed over. The last
  // argument 1 switches tie-breaking off and so stops further recursion.
  for (size_t i = 1; i < setA.items.size(); ++i) {
    SectionPairResult r;
    if (CompareSectionPair(r, setA.items[i].shape, setB.items[i].shape, "", "", nullptr, nullptr, 1)) {
      result = r;
      return 1;
    }
  }
  return 0;
}

}  // namespace

int CompareSectionPair(SectionPairResult& result, const TopoDS_Shape& shapeA, const TopoDS_Shape& shapeB,
                       const std::string& fileA, const std::string& fileB, const TopTools_ListOfShape* wiresA,
                       const TopTools_ListOfShape* wiresB, int noTieBreak) {
  result = SectionPairResult();
  SectionDescriptor a, b;
  if (!BuildSectionDescriptor(a, shapeA, fileA) || !BuildSectionDescriptor(b, shapeB, fileB)) return 0;
  if (a.startIndices.empty() || a.startIndices.size() != b.startIndices.size() ||
      a.elements.size() != b.elements.size() || b.farthestIndex < 1)
    return 0;
  int forward = 0, backward = 0, firstForward = -1, firstBackward = -1;
  // B stays at its farthest element while A tries each start, so a section with rotational
  // symmetry scores several times: a square gives 4 forwards and 4 backwards.
  for (size_t k = 0; k < a.startIndices.size(); ++k) {
    if (Walk(a, b, a.startIndices[k], b.farthestIndex, 1) && forward++ == 0) firstForward = static_cast<int>(k);
    if (Walk(a, b, a.startIndices[k], b.farthestIndex, -1) && backward++ == 0) firstBackward = static_cast<int>(k);
  }
  result.candidateCount = static_cast<int>(a.startIndices.size());
  result.severalCandidates = result.candidateCount >= 2;
  if (forward == 0 && backward == 0) return 0;
  int chosen;
  if (forward != backward) {
    result.reversed = backward == 0 || forward > backward ? 0 : 1;
    chosen = result.reversed ? firstBackward : firstForward;
  } else {
    if (noTieBreak) return 0;
    TopTools_ListOfShape la = wiresA ? *wiresA : DrawingWires(fileA), lb = wiresB ? *wiresB : DrawingWires(fileB);
    const int tie = la.Size() > 1 && lb.Size() > 1 ? ResolveTieByInnerWires(result, la, lb) : 0;
    if (tie == 1) return 1;
    // A different number of wires means different sections. With 0 the forward match is kept, and
    // tieUnresolved tells the caller that the direction was not settled.
    if (tie < 0) return 0;
    result = SectionPairResult();
    result.candidateCount = static_cast<int>(a.startIndices.size());
    result.severalCandidates = result.candidateCount >= 2;
    result.reversed = 0;
    chosen = firstForward;
    result.tieUnresolved = 1;
    result.tiedMatches = forward;
  }
  gp_Pnt referenceA = a.startPoints[static_cast<size_t>(chosen)];
  gp_Vec dB(b.projectedCentre, b.farthestPoint);
  // The rotation is applied before the mirror, which flips Y, so it must aim at the flipped
  // target: a dB of (3, 4) in Y and Z is aimed at as (-3, 4), and the mirror brings it back.
  if (result.reversed) dB.SetY(-dB.Y());
  const double* pa = a.principalMoments;
  const double* pb = b.principalMoments;
  result.symmetric = RealEqual(0, pa[0], pb[0]) && RealEqual(0, pa[1], pa[2]) && RealEqual(0, pb[1], pb[2]) &&
                     RealEqual(0, pa[1], pb[1]) && RealEqual(0, pa[2], pb[2]);
  const double step = result.symmetric && result.candidateCount >= 3 ? 360.0 / result.candidateCount : 0;
  // The starts of such a section are equivalent, so the one needing the smallest turn is taken;
  // 400 lies above any angle that can occur.
  if (step > 0 && !noTieBreak) {
    double bound = 400;
    for (const gp_Pnt& p : a.startPoints) {
      const double angle = std::fabs(SignedAngle(gp_Vec(a.projectedCentre, p), dB)) * 180 / kPi;
      if (angle < bound) bound = angle, referenceA = p;
    }
  }
  const gp_Vec dA(a.projectedCentre, referenceA);
  gp_Trsf mirror;
  if (result.reversed) {
    mirror.SetMirror(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)));
    result.mirrorDeg = 180;
  }
  const double angle = SignedAngle(dA, dB);
  result.rotationDeg = angle * 180 / kPi;
  gp_Trsf rotation;
  if (!RealEqual(4, angle, 0)) rotation.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), kAxis), angle);
  result.transform = mirror * rotation;
  if (step > 0) {
    result.symmetryStepDeg = step;
    // With a step of 90 a rotation of 180 gives q = 2 and the flag 1, while 45 gives 0.5 and the
    // flag 0.
    const double q = result.rotationDeg / step;
    result.rotationIsSymmetryStep = RealEqual(3, q, std::round(q)) ? 1 : 0;
  }
  result.samePosition = RealEqual(0, a.staticMoments[1], b.staticMoments[1]) &&
                        RealEqual(0, a.staticMoments[2], b.staticMoments[2]);
  // Finds the point of B lying on A's first point and compares both rings from there. When all
  // points coincide within 0.001 the section need not move, whatever rotation was found above.
  const size_t m = a.contour.size();
  if (m >= 2 && m == b.contour.size()) {
    size_t s = m;
    for (size_t k = 0; k < m && s == m; ++k)
      if (a.contour[0].Distance(b.contour[k]) <= 0.001) s = k;
    bool all = s < m;
    for (size_t k = 0; k < m && all; ++k) all = a.contour[k].Distance(b.contour[(k + s) % m]) <= 0.001;
    if (all) result.needsTransform = 0;
  }
  return 1;
}

}  // namespace sections
