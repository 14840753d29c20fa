/*
 * Turns a machining into solids placed in view coordinates and subtracts such solids from the bar.
 * Build picks a flat profile by the machining's kind, or a box for a blade, extrudes it along
 * local -Z, turns it about the local origin and copies it to the repetitions of position and
 * section. A build refused on the way leaves the earlier shapes in place. CompileOCC may change
 * the cut and writes derived values back, while BuildMachiningShapes restores the walk cursor and
 * drops those values. BuildMachinedPiece collects the solids from the stored shapes and cuts them
 * from the bar.
 */
#include "machining_solid.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GCE2d_MakeSegment.hxx>
#include <GProp_GProps.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <ShapeFix_Face.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "core/files.h"
#include "core/reals.h"
#include "model/cmachpath.h"
#include "model/lav_contour.h"
#include "model/model_env.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/reals.h"
#include "platform/threads.h"

namespace {

using platform::kPi;
double Rad(double deg) { return deg * kPi / 180.0; }

// Traces the text of a refused build's key (only while the program's settings exist).
void TraceKey(const std::string& key) {
  if (!key.empty()) ModelTrace(ModelMessage(key));
}

// ------------------------------------------------------------------ the profile of a machining

// The profile in the local frame: a closed wire with its face, or open edges.
struct LocalProfile {
  TopoDS_Shape wire;  // wire, or compound of edges
  TopoDS_Face face;   // null when the profile has none
  std::string errorKey;
  bool refused = false;  // impossible parameters: keep the previous shapes
  std::optional<double> contourLength;  // of a free contour
};

gp_Pnt P(double x, double y) { return gp_Pnt(x, y, 0); }

// Builds a closed wire from edges; adds the face when `withFace`.
class WireMaker {
 public:
  // A side of no length is skipped instead of failing the wire. RoundedRectangle relies on this
  // when the corner radius is half the height: the vertical sides shrink to a point and the two
  // quarter arcs meet there.
  void Line(gp_Pnt a, gp_Pnt b) {
    if (a.Distance(b) > Precision::Confusion()) Add(BRepBuilderAPI_MakeEdge(a, b));
  }
  // Arc through three points.
  void Arc(gp_Pnt a, gp_Pnt m, gp_Pnt b) {
    GC_MakeArcOfCircle arc(a, m, b);
    if (arc.IsDone()) Add(BRepBuilderAPI_MakeEdge(arc.Value()));
    else ok_ = false;
  }
  // Arc by its start, start tangent and end.
  void ArcTangent(gp_Pnt a, gp_Vec t, gp_Pnt b) {
    GC_MakeArcOfCircle arc(a, t, b);
    if (arc.IsDone()) Add(BRepBuilderAPI_MakeEdge(arc.Value()));
    else ok_ = false;
  }
  // Arc of the circle (centre c, radius r) from angle a0 to a1 (radians, either sense).
  void ArcAbout(double cx, double cy, double r, double a0, double a1) {
    // The middle angle fixes which way round the arc runs, so the caller chooses the sense by the
    // order and size of the angles. From 90 to 240 degrees the arc passes 165; from 90 to -120 it
    // would pass -15, on the other side of the circle.
    double am = (a0 + a1) / 2;
    Arc(P(cx + r * std::cos(a0), cy + r * std::sin(a0)), P(cx + r * std::cos(am), cy + r * std::sin(am)),
        P(cx + r * std::cos(a1), cy + r * std::sin(a1)));
  }
  // Succeeds only for a closed wire that also bounds a face. The wire is stored before the face is
  // tried, so after false the profile may be half filled; the callers then return a fresh refused
  // profile instead.
  bool Finish(LocalProfile& out) {
    if (!ok_ || !wire_.IsDone()) return false;
    TopoDS_Wire w = wire_.Wire();
    if (!w.Closed()) return false;
    out.wire = w;
    BRepBuilderAPI_MakeFace face(w, Standard_False);
    if (!face.IsDone()) return false;
    out.face = face.Face();
    return true;
  }

 private:
  // Errors stick in ok_: one edge that cannot be made or joined fails the whole profile in Finish,
  // so the drawing functions need no check after each step. Edges must be added in path order,
  // since each has to join the wire built so far.
  void Add(BRepBuilderAPI_MakeEdge&& e) {
    if (!e.IsDone()) {
      ok_ = false;
      return;
    }
    wire_.Add(e.Edge());
    if (!wire_.IsDone()) ok_ = false;
  }
  BRepBuilderAPI_MakeWire wire_;
  bool ok_ = true;
};

// A refused profile makes Build return Kept with this key before it touches the shapes. With trace
// false the key is still returned but no message is traced, as for sizes of zero or less.
LocalProfile Refused(const char* key, bool trace = true) {
  LocalProfile p;
  p.refused = true;
  p.errorKey = key;
  if (trace) TraceKey(key);
  return p;
}

// Two half circles rather than one full one, because an arc through three points needs distinct
// ends.
LocalProfile Circle(double R) {
  LocalProfile p;
  WireMaker w;
  w.Arc(P(R, 0), P(0, R), P(-R, 0));
  w.Arc(P(-R, 0), P(0, -R), P(R, 0));
  if (!w.Finish(p)) return Refused("IDS_HOLE_PARAMS_OUT_OF_RANGE");
  return p;
}

// Rectangle of sides p2 (X) by p3 (Y) about the origin with corner radius r.
LocalProfile RoundedRectangle(double p2, double p3, double r, const char* key) {
  LocalProfile p;
  // a and b are half the straight lengths between the corner arcs. Sides 40 by 20 with radius 5
  // give a = 15, b = 5, X = 20 and Y = 10, so the first corner runs from (20, 5) to (15, 10). The
  // outline goes counter-clockwise, and each arc starts along the side before it.
  const double a = (p2 - 2 * r) / 2, b = (p3 - 2 * r) / 2, X = p2 / 2, Y = p3 / 2;
  WireMaker w;
  w.Line(P(X, -b), P(X, b));
  w.ArcTangent(P(X, b), gp_Vec(0, 1, 0), P(a, Y));
  w.Line(P(a, Y), P(-a, Y));
  w.ArcTangent(P(-a, Y), gp_Vec(-1, 0, 0), P(-X, b));
  w.Line(P(-X, b), P(-X, -b));
  w.ArcTangent(P(-X, -b), gp_Vec(0, -1, 0), P(-a, -Y));
  w.Line(P(-a, -Y), P(a, -Y));
  w.ArcTangent(P(a, -Y), gp_Vec(1, 0, 0), P(X, -b));
  if (!w.Finish(p)) return Refused(key);
  return p;
}

LocalProfile Slot(double p2, double p3) {
  if (!(p3 > 0) || !(p2 > 0)) return Refused("IDS_SLOT_PARAMS_OUT_OF_RANGE", false);
  // A slot has its length along X and cannot be shorter than its width. Equal values are accepted:
  // both straight parts vanish and the four quarter arcs form a circle.
  if (p2 < p3) return Refused("IDS_SLOT_PARAMS_OUT_OF_RANGE");
  return RoundedRectangle(p2, p3, p3 / 2, "IDS_SLOT_PARAMS_OUT_OF_RANGE");
}

LocalProfile Rectangle(double p2, double p3, double r) {
  const char* key = "IDS_RECT_PARAMS_OUT_OF_RANGE";
  if (2 * r > p3 || 2 * r > p2) return Refused(key);
  // A radius of exactly half the height is a slot, so it takes the slot's checks and error key.
  if (2 * r == p3) return Slot(p2, p3);
  // Sharp corners are built with radius 0.1, so the limits are tested again below with the new
  // radius: a height of 0.15 passes the first test with radius 0 but is refused here, since 2 *
  // 0.1 is larger.
  if (!(r > 0)) r = 0.1;
  if (!(p3 > 0) || !(p2 > 0)) return Refused(key, false);
  if (p3 < 2 * r || 2 * r > p2) return Refused(key);
  return RoundedRectangle(p2, p3, r, key);
}

// Circle of diameter p3 with a channel of width p4 down to p2 below the circle's top.
LocalProfile Keyhole(double p2, double p3, double p4) {
  const double R1 = p3 / 2, R2 = p4 / 2;
  if (!(R1 > 0) || !(R2 > 0) || !(R2 < R1)) return Refused("IDS_KEYHOLE_PARAMS_OUT_OF_RANGE");
  // h is how far below the centre the channel meets the circle, c the height of the centre of the
  // channel's round end. With p2 = 30, p3 = 20 and p4 = 10, h is 8.66 and c is 15 - 30 = -15; the
  // outline reaches from 10 down to -15 - 5 = -20, which is 30 in all.
  const double h = std::sqrt(R1 * R1 - R2 * R2), c = R1 + R2 - p2;
  // The round end has to start below the point where the channel leaves the circle; otherwise the
  // channel would have no straight sides.
  if (!(c < -h)) return Refused("IDS_KEYHOLE_PARAMS_OUT_OF_RANGE");
  LocalProfile p;
  WireMaker w;
  const double aLeft = std::atan2(-h, -R2), aRight = std::atan2(-h, R2);
  // atan2 gives the left meeting point a negative angle, -120 degrees in the example of 30, 20 and
  // 10. Adding a full turn makes it 240, so the arc runs from the top down the left side and not
  // back over the right.
  w.ArcAbout(0, 0, R1, kPi / 2, aLeft < 0 ? aLeft + 2 * kPi : aLeft);
  w.Line(P(-R2, -h), P(-R2, c));
  w.Arc(P(-R2, c), P(0, c - R2), P(R2, c));
  w.Line(P(R2, c), P(R2, -h));
  w.ArcAbout(0, 0, R1, aRight, kPi / 2);
  if (!w.Finish(p)) return Refused("IDS_KEYHOLE_PARAMS_OUT_OF_RANGE");
  return p;
}

// Rectangle from x = -(p2 - r) to 0, width 2r, closed by a half circle on +X.
LocalProfile HalfSlot(double p2, double p3) {
  const double r = p3 / 2;
  if (!(r > 0) || !(p2 - r > 0)) return Refused("IDS_SLOT_PARAMS_OUT_OF_RANGE");
  LocalProfile p;
  WireMaker w;
  // The overall length stays p2, since the half circle adds r beyond the origin: p2 = 40 and p3 =
  // 10 give a rectangle from -35 to 0 and a round end up to 5.
  const double x0 = -(p2 - r);
  w.Line(P(0, r), P(x0, r));
  w.Line(P(x0, r), P(x0, -r));
  w.Line(P(x0, -r), P(0, -r));
  w.Arc(P(0, -r), P(r, 0), P(0, r));
  if (!w.Finish(p)) return Refused("IDS_SLOT_PARAMS_OUT_OF_RANGE");
  return p;
}

// Ring sector of inner radius |p2| and width |p4| from -90 degrees through p3 degrees.
LocalProfile ArcSlot(double p2, double p3, double p4) {
  const double ri = std::fabs(p2), wdt = std::fabs(p4), rc = ri + wdt / 2, ro = ri + wdt;
  if (!(ri > 0) || !(wdt > 0) || !(std::fabs(p3) > 0) || !(std::fabs(p3) < 360))
    return Refused("IDS_SLOT_PARAMS_OUT_OF_RANGE");
  // s is the sense of the sweep. It turns the caps so that they bulge beyond the ends of the ring
  // for a negative p3 as well. With p2 = 20, p4 = 10 and p3 = 90 the radii are 20, 25 and 30, and
  // the end cap about (25, 0) goes from (30, 0) over (25, 5) to (20, 0).
  const double a0 = Rad(-90), a1 = Rad(-90 + p3), s = p3 > 0 ? 1 : -1;
  LocalProfile p;
  WireMaker w;
  w.ArcAbout(0, 0, ro, a0, a1);
  // End cap about the centre line's end, from the outer to the inner side.
  w.ArcAbout(rc * std::cos(a1), rc * std::sin(a1), wdt / 2, a1, a1 + s * kPi);
  w.ArcAbout(0, 0, ri, a1, a0);
  w.ArcAbout(rc * std::cos(a0), rc * std::sin(a0), wdt / 2, a0 + s * kPi, a0 + s * 2 * kPi);
  if (!w.Finish(p)) return Refused("IDS_SLOT_PARAMS_OUT_OF_RANGE");
  return p;
}

// Markers made of loose lines: the result is a compound without a face, so its extrusion gives
// surfaces and no solid, and nothing is cut from the bar for it. Each pair must have distinct
// ends, because the edge is taken without a check.
LocalProfile OpenPolyline(std::initializer_list<std::pair<gp_Pnt, gp_Pnt>> lines) {
  LocalProfile p;
  BRep_Builder bb;
  TopoDS_Compound c;
  bb.MakeCompound(c);
  for (const auto& [a, b] : lines) bb.Add(c, BRepBuilderAPI_MakeEdge(a, b).Edge());
  p.wire = c;
  return p;
}

// A drawn edge of a free contour: its ends and its share of the signed area of the loop it
// closes (counter-clockwise positive).
struct ContourEdge {
  TopoDS_Edge edge;
  gp_Pnt a, b;
  double area = 0;
};

// Ends closer than the contour's thousandths meet.
bool Meet(const gp_Pnt& a, const gp_Pnt& b) { return a.Distance(b) < 2e-3; }

// Splits the chains of the contour into simple closed loops at every point where a chain comes
// back to an earlier point of its own; false when a chain stays open.
bool SimpleLoops(const std::vector<ContourEdge>& edges, std::vector<std::vector<size_t>>& loops) {
  // The chain works as a stack of edges not yet in a loop. For A-B, B-C, C-B, B-A the third edge
  // comes back to B and takes edges 1 and 2 off as a loop; the fourth continues from edge 0 at B
  // and closes the loop of edges 0 and 3. Once the chain is empty the next edge may start
  // anywhere.
  std::vector<size_t> chain;
  for (size_t i = 0; i < edges.size(); ++i) {
    if (!chain.empty() && !Meet(edges[chain.back()].b, edges[i].a)) return false;
    chain.push_back(i);
    // The search runs from the newest edge back, so the smallest loop is split off first and the
    // loops found are simple ones.
    for (size_t k = chain.size(); k-- > 0;)
      if (Meet(edges[chain[k]].a, edges[i].b)) {
        loops.emplace_back(chain.begin() + static_cast<long>(k), chain.end());
        chain.resize(k);
        break;
      }
  }
  return chain.empty() && !loops.empty();
}

// The face of a contour drawn as one path that touches itself, like the outline of the slot a
// tool cuts along a closed path (outer side, a half turn about the start, inner side, a half
// turn back): its simple `loops`, filled where they wind about a point (the tool's circle at
// the start winds twice and adds nothing). Null unless that gives one face.
TopoDS_Face TouchingLoopsFace(const std::vector<ContourEdge>& edges, const std::vector<std::vector<size_t>>& loops) {
  struct Loop {
    TopoDS_Wire wire;
    TopoDS_Face face;
    double area = 0;
    int parent = -1, winding = 0;
  };
  std::vector<Loop> all;
  for (const auto& idx : loops) {
    BRepBuilderAPI_MakeWire mw;
    Loop l;
    for (size_t i : idx) mw.Add(edges[i].edge), l.area += edges[i].area;
    // A closing gap within the thousandths of the contour is bridged.
    const gp_Pnt& end = edges[idx.back()].b;
    const gp_Pnt& start = edges[idx.front()].a;
    if (end.Distance(start) > Precision::Confusion()) mw.Add(BRepBuilderAPI_MakeEdge(end, start).Edge());
    // A single loop that does not close, gives no face or has no area makes the whole result null;
    // a partial face is not returned.
    if (!mw.IsDone() || !mw.Wire().Closed()) return {};
    l.wire = mw.Wire();
    BRepBuilderAPI_MakeFace mf(gp_Pln(gp::XOY()), l.wire, Standard_True);
    if (!mf.IsDone() || RealEqual(4, l.area, 0.0)) return {};
    l.face = mf.Face();
    all.push_back(l);
  }
  // Loops do not cross: a loop lies in another when a point of it off the other's edges does.
  auto inside = [&](const std::vector<size_t>& idx, const Loop& outer) {
    // The middle of an edge is tested, as its ends may be the very points where the loops touch. A
    // middle that lies on the outer loop's edge decides nothing, so the next edge is tried; if
    // every one lies there, the loop does not count as inside.
    for (size_t i : idx) {
      BRepAdaptor_Curve c(edges[i].edge);
      const gp_Pnt m = c.Value((c.FirstParameter() + c.LastParameter()) / 2);
      const TopAbs_State st = BRepClass_FaceClassifier(outer.face, m, 1e-6).State();
      if (st != TopAbs_ON) return st == TopAbs_IN;
    }
    return false;
  };
  // The parent is the smallest of the larger loops that contain this one. The strict area
  // comparison also keeps two loops from becoming each other's parent, which would make the
  // winding walk below endless.
  for (size_t j = 0; j < all.size(); ++j)
    for (size_t i = 0; i < all.size(); ++i)
      if (i != j && std::fabs(all[i].area) > std::fabs(all[j].area) && inside(loops[j], all[i]) &&
          (all[j].parent < 0 || std::fabs(all[i].area) < std::fabs(all[all[j].parent].area)))
        all[j].parent = static_cast<int>(i);
  // Sums the senses of a loop and of the loops around it, 1 for counter-clockwise and -1 for
  // clockwise. An outer side of 1 with an inner side of -1 gives 0, a hole; a circle of 1 within
  // the outer side gives 2, which is filled like its surroundings.
  auto winding = [&](int i) {
    int w = 0;
    for (; i >= 0; i = all[i].parent) w += all[i].area > 0 ? 1 : -1;
    return w;
  };
  for (Loop& l : all) l.winding = winding(static_cast<int>(&l - all.data()));
  auto filledAround = [&](const Loop& l) { return l.parent >= 0 && all[l.parent].winding != 0; };
  int outer = -1;
  // The outer border is a filled loop with nothing filled around it. Two such loops would need two
  // faces, so the result is null then.
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].winding != 0 && !filledAround(all[i])) {
      if (outer >= 0) return {};
      outer = static_cast<int>(i);
    }
  if (outer < 0) return {};
  BRepBuilderAPI_MakeFace mf(gp_Pln(gp::XOY()), all[outer].wire, Standard_True);
  // Only empty loops directly within a filled one become holes. Loops that are filled inside
  // filled ground add no border.
  for (const Loop& l : all)
    if (l.winding == 0 && filledAround(l)) mf.Add(l.wire);
  if (!mf.IsDone()) return {};
  // The loops keep the sense in which they were drawn, so the wires are turned to put the material
  // between the border and the holes. The result is checked as a whole before it is given out.
  ShapeFix_Face fix(mf.Face());
  fix.FixOrientation();
  fix.Perform();
  const TopoDS_Face face = fix.Face();
  return BRepCheck_Analyzer(face).IsValid() ? face : TopoDS_Face();
}

// The free contour: the edges of the interpreted contour, exactly as it is drawn but with true
// arcs. A contour whose edges close into wires also gets faces (used for filled solids).
LocalProfile FreeContour(const QCut& cut) {
  LocalProfile p;
  // A render quality of zero or less counts as 5, which hands 0.3 / 5 = 0.06 to the interpreter.
  const double q = ModelEnv::Get().shpRenderQuality > 0 ? ModelEnv::Get().shpRenderQuality : 5.0;
  BRep_Builder bb;
  TopoDS_Compound edges;
  bb.MakeCompound(edges);
  Handle(TopTools_HSequenceOfShape) seq = new TopTools_HSequenceOfShape;
  std::vector<ContourEdge> drawn;
  for (const LavContourElement& e : InterpretLavContour(cut.Lav, 0.3 / q)) {
    if (e.kind == LavContourElement::Move) continue;
    const gp_Pnt a = P(e.sx, e.sy), b = P(e.ex, e.ey);
    if (RealEqual(4, a.Distance(b), 0.0)) continue;
    TopoDS_Edge edge;
    // The chord's share of the area; an arc adds its circular segment.
    double area = (a.X() * b.Y() - b.X() * a.Y()) / 2;
    if (e.kind == LavContourElement::Line) {
      BRepBuilderAPI_MakeEdge me(a, b);
      if (me.IsDone()) edge = me.Edge();
    } else {
      double s = std::atan2(e.sy - e.cy, e.sx - e.cx), t = std::atan2(e.ey - e.cy, e.ex - e.cx);
      // atan2 jumps at 180 degrees, so one angle is raised by a full turn to make the sweep follow
      // the drawn sense. Counter-clockwise from 170 to -170 becomes 170 to 190 with its middle at
      // 180; without this the middle would be 0, on the far side.
      if (!e.clockwise && t < s) t += 2 * kPi;
      if (e.clockwise && s < t) s += 2 * kPi;
      double m = (s + t) / 2;
      gp_Pnt mid = P(e.cx + e.radius * std::cos(m), e.cy + e.radius * std::sin(m));
      // A mid point on the chord is a straight edge.
      gp_Vec ab(a, b), am(a, mid);
      if (ab.Crossed(am).Magnitude() < 1e-7 * std::max(1.0, ab.SquareMagnitude())) {
        BRepBuilderAPI_MakeEdge me(a, b);
        if (me.IsDone()) edge = me.Edge();
      } else {
        GC_MakeArcOfCircle arc(a, mid, b);
        if (arc.IsDone()) {
          BRepBuilderAPI_MakeEdge me(arc.Value());
          if (me.IsDone()) edge = me.Edge();
        }
        const double sweep = t - s;
        // The segment's area carries the sign of the sweep, so clockwise arcs subtract. A
        // counter-clockwise half circle of radius 10 adds 100 * pi / 2 = 157.08.
        area += e.radius * e.radius * (sweep - std::sin(sweep)) / 2;
      }
    }
    // An edge that cannot be made is reported and left out, and the rest of the contour is still
    // used.
    if (edge.IsNull()) {
      ModelMessageBox("LAV MakeEdge error");
      continue;
    }
    bb.Add(edges, edge);
    seq->Append(edge);
    drawn.push_back({edge, a, b, area});
  }
  p.wire = edges;
  GProp_GProps g;
  BRepGProp::LinearProperties(edges, g);
  p.contourLength = seq->IsEmpty() ? 0 : g.Mass();
  // Closed loops of the contour become faces.
  if (!seq->IsEmpty()) {
    Handle(TopTools_HSequenceOfShape) wires;
    // Edges are joined by the distance of their ends, since each was made on its own and shares no
    // vertex with its neighbour.
    ShapeAnalysis_FreeBounds::ConnectEdgesToWires(seq, 1e-6, Standard_False, wires);
    BRep_Builder fb;
    TopoDS_Compound faces;
    fb.MakeCompound(faces);
    int n = 0;
    bool allClosed = true;
    for (int i = 1; i <= wires->Length(); ++i) {
      TopoDS_Wire w = TopoDS::Wire(wires->Value(i));
      if (!w.Closed()) {
        allClosed = false;
        continue;
      }
      BRepBuilderAPI_MakeFace mf(w, Standard_False);
      if (mf.IsDone() && BRepCheck_Analyzer(mf.Face()).IsValid()) fb.Add(faces, mf.Face()), ++n;
    }
    // One path that touches itself gives no face of its own, or a wrong one.
    std::vector<std::vector<size_t>> loops;
    // Needs a single wire whose drawn order splits into at least two loops. Otherwise a face is
    // set only when exactly one valid face came out and no wire stayed open; two separate closed
    // outlines leave the profile without a face, and it is extruded as edges.
    if (wires->Length() == 1 && SimpleLoops(drawn, loops) && loops.size() > 1) {
      p.face = TouchingLoopsFace(drawn, loops);
    } else if (n == 1 && allClosed) {
      TopExp_Explorer ex(faces, TopAbs_FACE);
      p.face = TopoDS::Face(ex.Current());
    }
  }
  return p;
}

// ------------------------------------------------------------------ values of the machining

double ParamValue(const QCut& cut, int i, bool resolved) {
  // A parameter that does not exist reads as 0, which the profile functions refuse where a size is
  // needed.
  if (!cut.Lav.params || i >= cut.Lav.paramCount) return 0;
  const LavParam& p = (*cut.Lav.params)[i];
  return resolved ? cut.ParamFormulaValue(p) : p.value;
}

bool BladeThickness(const QCut& cut, double& t) {
  // The preset 6 stays when the cut has no tool or no tool table is set. Build ignores the return
  // value and works with whatever t holds.
  t = 6;
  const ModelTools* tools = ModelEnv::Get().tools;
  if (cut.toolCount < 1 || !tools) return false;
  return tools->BladeThickness(cut.tools[0].name, cut.tools[0].index, t);
}

TopoDS_Shape Moved(const TopoDS_Shape& s, const gp_Trsf& t) { return s.Moved(TopLoc_Location(t)); }

gp_Trsf Translation(double x, double y, double z) {
  gp_Trsf t;
  t.SetTranslation(gp_Vec(x, y, z));
  return t;
}

gp_Trsf Rotation(const gp_Dir& axis, double deg) {
  gp_Trsf t;
  t.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), axis), Rad(deg));
  return t;
}

// Extrudes along -Z, so a positive depth goes down from the surface and a negative one up. A face
// gives a solid; a wire gives only its walls, which MachiningSolids does not pick up. Null when
// the extrusion fails.
TopoDS_Shape Prism(const TopoDS_Shape& s, double depth) {
  BRepPrimAPI_MakePrism prism(s, gp_Vec(0, 0, -depth), Standard_False, Standard_True);
  return prism.IsDone() ? prism.Shape() : TopoDS_Shape();
}

TopoDS_Compound MakeCompound() {
  BRep_Builder b;
  TopoDS_Compound c;
  b.MakeCompound(c);
  return c;
}

// Depth of the machining and the number of its passes.
void DepthOf(QCut& cut, double& D, int& n) {
  auto first = cut.depthRepeat.FirstRepetitionPnt3d();
  auto last = cut.depthRepeat.LastRepetitionPnt3d();
  // The depth is the distance between the first and the last repetition. The negated comparison
  // below also catches a value that is no number, which a plain less-than would let through.
  D = 0;
  if (first && last)
    D = std::sqrt((first->x - last->x) * (first->x - last->x) + (first->y - last->y) * (first->y - last->y) +
                  (first->z - last->z) * (first->z - last->z));
  // The depth does not depend on the sense of the axis; a null depth still cuts the surface.
  if (!(D >= 0.01)) D = 0.01;
  n = cut.depthRepeat.count - 1;
}

// The local solid of the machining, before orientation and placement.
TopoDS_Shape DepthSolid(QCut& cut, const TopoDS_Shape& source) {
  double D;
  int n;
  DepthOf(cut, D, n);
  if (cut.depthLevelCount == 0 && n == 1) return Prism(source, D);
  // Several passes become equal slices stacked downwards: D = 30 and n = 3 give slices of 10 whose
  // tops are at 0, -10 and -20.
  if (cut.depthLevelCount == 0 && n >= 2) {
    TopoDS_Shape one = Prism(source, D / n);
    if (one.IsNull()) return one;
    TopoDS_Compound c = MakeCompound();
    BRep_Builder b;
    for (int i = 0; i < n; ++i) b.Add(c, Moved(one, Translation(0, 0, -i * D / n)));
    return c;
  }
  TopoDS_Compound c = MakeCompound();
  BRep_Builder b;
  const double z0 = cut.depthRepeat.start.EvaluateValue(0);
  double prev = z0;
  // Reads at most 10 levels. Without levels, and with no pass to make, the loop does not run and
  // the compound stays empty; it is not null, so Build goes on with it.
  const int levels = std::min<int>(std::max(n, 0), 10);
  for (int i = 0; i < levels; ++i) {
    const DepthLevel& lv = cut.depthLevels[i];
    // Each level's prism spans from the previous height to its own. From z0 = 0, levels at -5 and
    // -12 give heights of -5 and -7; the negative extrusion goes up from the level, so the prisms
    // fill 0 to -5 and -5 to -12.
    double hgt = lv.z - prev;
    if (RealEqual(4, hgt, 0.0)) hgt = 0.01;
    const bool noMaterial = (lv.flags & 0x1) != 0;
    if (!noMaterial) {
      TopoDS_Shape pr = Prism(source, hgt);
      if (!pr.IsNull()) b.Add(c, Moved(pr, Translation(0, 0, lv.z - z0)));
    }
    // Moves on for a level without material as well, so that the next prism starts at the right
    // height.
    prev = lv.z;
  }
  return c;
}

}  // namespace

// ------------------------------------------------------------------ machine path

bool BuildMachPathShape(const QCut& cut, TopoDS_Shape& shape, void*) {
  // False without moves, for a path with no two distinct points and for a box without extent; the
  // shape is written only on success.
  if (!cut.Lav.machPath || cut.Lav.machPath->moves.empty()) return false;
  const auto& moves = cut.Lav.machPath->moves;
  auto base = cut.NewBasePnt3d();
  const double* off = cut.bar ? cut.bar->shapeOffset : nullptr;
  gp_Trsf move = Translation((off ? off[0] : 0) + base->x, (off ? off[1] : 0) - base->z,
                             (off ? off[2] : 0) + base->y);
  auto view = [](const MachPathMove& m) { return gp_Pnt(m.end[0], -m.end[2], m.end[1]); };
  TopoDS_Shape s;
  // From the threshold on the path is shown as its bounding box instead of one edge per move.
  // Negating z swaps its limits: z from 5 to 20 becomes a view y from -20.1 to -5, margin
  // included.
  if (static_cast<int>(moves.size()) >= ModelEnv::Get().machPathBoxThreshold) {
    double lo[3] = {10000, 10000, 10000}, hi[3] = {-10000, -10000, -10000};
    for (const MachPathMove& m : moves)
      for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], m.end[i]), hi[i] = std::max(hi[i], m.end[i]);
    // The margin goes on the low side of each view axis (the view's y is the bar's -z).
    gp_Pnt c(lo[0] - 0.1, -hi[2] - 0.1, lo[1] - 0.1), d(hi[0], -lo[2], hi[1]);
    if (c.Distance(d) < Precision::Confusion() || d.X() - c.X() <= 0 || d.Y() - c.Y() <= 0 || d.Z() - c.Z() <= 0)
      return false;
    s = BRepPrimAPI_MakeBox(c, d).Shape();
  } else {
    BRepBuilderAPI_MakeWire w;
    for (size_t i = 0; i + 1 < moves.size(); ++i) {
      gp_Pnt a = view(moves[i]), b = view(moves[i + 1]);
      if (a.Distance(b) > Precision::Confusion()) w.Add(BRepBuilderAPI_MakeEdge(a, b).Edge());
    }
    if (!w.IsDone()) return false;
    s = w.Wire();
  }
  shape = Moved(s, move);
  return true;
}

// ------------------------------------------------------------------ the build

namespace {

// The values a build finds besides the shapes.
struct Derived {
  std::optional<double> contourLength;
  std::optional<std::array<double, 3>> faceCentre;
  std::optional<std::array<std::array<double, 3>, 5>> bladeCorners;
};

// The repetition walks are a cursor kept in the cut: a build that must not change the cut puts
// them back as they were.
class WalkGuard {
 public:
  // Saves the cursor fields of the three repetitions and nothing else. Changes to directions or to
  // the evaluated program would survive the guard, so Build makes those only when derive is set.
  explicit WalkGuard(QCut& cut) : saved_{Save(cut.position), Save(cut.sectionRepeat), Save(cut.depthRepeat)}, cut_(cut) {}
  ~WalkGuard() {
    Restore(cut_.position, saved_[0]);
    Restore(cut_.sectionRepeat, saved_[1]);
    Restore(cut_.depthRepeat, saved_[2]);
  }
  WalkGuard(const WalkGuard&) = delete;
  WalkGuard& operator=(const WalkGuard&) = delete;

 private:
  struct Cursor {
    int index, count;
    double first, last, step;
  };
  static Cursor Save(const MultiVector& v) { return {v.index, v.count, v.first, v.last, v.step}; }
  static void Restore(MultiVector& v, const Cursor& c) {
    v.index = c.index, v.count = c.count, v.first = c.first, v.last = c.last, v.step = c.step;
  }
  Cursor saved_[3];
  QCut& cut_;
};

// The build proper. With `derive` the cut's program is evaluated and its twist directions set
// first (the document's build); without, the cut is taken as last derived.
MachiningBuildResult Build(QCut& cut, MachiningShapes& shapes, void* context, const MachiningBuildOptions& options,
                           bool derive, Derived& derived) {
  MachiningBuildResult result;
  if (cut.IsMuted()) return result;
  const ModelEnv& env = ModelEnv::Get();
  const int kind = cut.Lav.kind;
  if (kind == -1) {
    TopoDS_Shape s;
    if (BuildMachPathShape(cut, s, context)) {
      shapes.cutShape = s;
      result.status = MachiningBuild::Built;
    }
    return result;
  }
  // A negative option leaves the choice to the environment's setting. Unfilled machinings are
  // built from wires and have no solids to cut with.
  const bool filled = options.filled >= 0 ? options.filled != 0 : env.enableFilledMachinings != 0;
  const bool blade = cut.IsBlade();
  const bool cutoff = (cut.cutFlags & CUT_CUTOFF) != 0;
  const double p1 = ParamValue(cut, 0, true);
  const double p2 = cut.Lav.paramCount < 2 ? 0 : ParamValue(cut, 1, true);
  const double p3 = cut.Lav.paramCount < 3 ? 0 : ParamValue(cut, 2, true);
  // The fourth parameter is taken as stored for every kind, without evaluating a formula; kinds 4
  // and 31 take their second and third that way too.
  const double p4 = ParamValue(cut, 3, false);
  const double raw2 = ParamValue(cut, 1, false), raw3 = ParamValue(cut, 2, false);

  try {
    LocalProfile prof;
    bool freeContour = false;
    TopoDS_Shape local;  // the solid in the local frame
    double corners[5][3] = {};
    bool hasCorners = false;
    if (blade) {
      if (derive) cut.EvaluateLav(0);
      double t;
      BladeThickness(cut, t);
      double bw = cut.Lav.bladeW > 0 ? cut.Lav.bladeW : 0.1;
      double bh = cut.Lav.bladeH > 0 ? cut.Lav.bladeH : 0.1;
      // The blade's width lies along local Y and its height along local X. The turn by the head
      // angle further down subtracts 90 degrees to match.
      const double X0 = -cut.Lav.bladeY, Y0 = cut.Lav.bladeX;
      TopoDS_Shape box;
      if (cutoff) {
        if (cut.segments.size() < 3) {
          result.status = MachiningBuild::Kept;
          result.errorKey = "IDS_BLADE_PARAMS_OUT_OF_RANGE";
          TraceKey(result.errorKey);
          return result;
        }
        const LavSegment& s0 = *cut.segments[0];
        const LavSegment& s2 = *cut.segments[2];
        gp_Pnt a(s0.sx, s0.sy, s0.sz), b(s2.sx, s2.sy, s2.sz + t);
        // The two corners may come in either order on each axis, so they are sorted. An extent of
        // zero is refused because the toolkit cannot make a box without volume.
        gp_Pnt lo(std::min(a.X(), b.X()), std::min(a.Y(), b.Y()), std::min(a.Z(), b.Z()));
        gp_Pnt hi(std::max(a.X(), b.X()), std::max(a.Y(), b.Y()), std::max(a.Z(), b.Z()));
        if (!(hi.X() - lo.X() > 0) || !(hi.Y() - lo.Y() > 0) || !(hi.Z() - lo.Z() > 0)) {
          result.status = MachiningBuild::Kept;
          result.errorKey = "IDS_BLADE_PARAMS_OUT_OF_RANGE";
          TraceKey(result.errorKey);
          return result;
        }
        box = BRepPrimAPI_MakeBox(lo, hi).Shape();
      } else {
        // For several passes the box starts at z = t, which the shift by -D - t below turns into a
        // bottom at -D.
        double z = cut.depthRepeat.countV.EvaluateValue(0) > 1 ? t : 0;
        double at = std::fabs(t) > 0 ? std::fabs(t) : 0.1;
        box = BRepPrimAPI_MakeBox(gp_Pnt(X0, Y0, z), bh, bw, at).Shape();
      }
      double c4[4][2] = {{X0, Y0}, {X0 + bh, Y0}, {X0 + bh, Y0 + bw}, {X0, Y0 + bw}};
      // Slot 2 is left free here; it is filled after placement with the middle between corners 1
      // and 3.
      const int slots[4] = {0, 1, 3, 4};
      for (int i = 0; i < 4; ++i) corners[slots[i]][0] = c4[i][0], corners[slots[i]][1] = c4[i][1];
      hasCorners = true;
      const int k = static_cast<int>(cut.depthRepeat.countV.EvaluateValue(0));
      double D;
      int n;
      DepthOf(cut, D, n);
      if (cut.depthLevelCount != 0 || k < 1) {
        local = MakeCompound();
      } else if (k == 1) {
        local = box;
      } else {
        // Spreads k boxes evenly, the lowest with its bottom at -D and the highest ending at the
        // surface. For a box that starts at t, with D = 20, t = 4 and k = 3, the bottoms lie at
        // -20, -12 and -4.
        TopoDS_Shape moved = Moved(box, Translation(0, 0, -D - t));
        TopoDS_Compound c = MakeCompound();
        BRep_Builder b;
        b.Add(c, moved);
        for (int i = 1; i < k; ++i) b.Add(c, Moved(moved, Translation(0, 0, i * (D - t) / (k - 1))));
        local = c;
      }
    } else {
      switch (kind) {
        case 1:
          if (!(p1 / 2 > 0)) prof = Refused("IDS_HOLE_PARAMS_OUT_OF_RANGE");
          else prof = Circle(p1 / 2);
          break;
        case 2: prof = Rectangle(p2, p3, p4); break;
        case 3: prof = Slot(p2, p3); break;
        case 4: prof = Keyhole(raw2, raw3, p4); break;
        case 5: prof = HalfSlot(p2, p3); break;
        case 31: prof = ArcSlot(raw2, raw3, p4); break;
        case 25:
        case 27:
          prof = OpenPolyline({{P(-20, 0), P(0, 0)}, {P(0, 0), P(-10, 10)}, {P(0, 0), P(-10, -10)}});
          break;
        case 28:
        case 29:
          prof = OpenPolyline({{P(-8, -8), P(8, 8)}, {P(8, 8), P(0, 0)}, {P(0, 0), P(-8, 8)}, {P(-8, 8), P(8, -8)}});
          break;
        default:
          // A macro of its own kind whose file is gone is shown as a plain circle.
          if (kind != 0 && !FileExists(env.workFolder + cut.Lav.fileName)) {
            double r = ParamValue(cut, 0, false) / 2;
            prof = Circle(r < 0.01 ? 5 : r);
            break;
          }
          if (cut.Lav.SaveCompiled.empty()) {
            ModelTrace(" Lav.SaveCompiled.size() = 0");
            result.errorKey = "IDS_LAV_NOT_COMPILED";
            return result;
          }
          prof = FreeContour(cut);
          freeContour = true;
          derived.contourLength = prof.contourLength;
          break;
      }
      if (prof.refused) {
        result.status = MachiningBuild::Kept;
        result.errorKey = prof.errorKey;
        return result;
      }
      // These two profiles are drawn towards -Y; the quarter turn puts the keyhole's channel and
      // the start of the ring sector on +X. Wire and face are turned together so that they still
      // match.
      if (kind == 4 || kind == 31) {
        gp_Trsf r = Rotation(gp::DZ(), 90);
        prof.wire = Moved(prof.wire, r);
        if (!prof.face.IsNull()) prof.face = TopoDS::Face(Moved(prof.face, r));
      }
      const TopoDS_Shape& source = (filled && !prof.face.IsNull()) ? TopoDS_Shape(prof.face) : prof.wire;
      if (kind == 1 && cut.subKind == 11) {
        double D;
        int n;
        DepthOf(cut, D, n);
        TopoDS_Compound c = MakeCompound();
        BRep_Builder b;
        b.Add(c, Prism(source, D));
        Handle(Geom_CylindricalSurface) cyl = new Geom_CylindricalSurface(gp_Ax3(gp::XOY()), ParamValue(cut, 0, false) / 2);
        // A straight line in the cylinder's angle and height is a helix. The angle runs to pi * D,
        // which is D / 2 turns, so the pitch is 2: a depth of 10 gets 5 turns.
        GCE2d_MakeSegment seg(gp_Pnt2d(0, 0), gp_Pnt2d(kPi * D, -D));
        if (seg.IsDone() && cyl->Radius() > 0) {
          BRepBuilderAPI_MakeEdge me(seg.Value(), cyl);
          if (me.IsDone()) {
            TopoDS_Edge helix = me.Edge();
            // The edge so far has only its curve on the cylinder's surface; this adds the curve in
            // space that display and other operations need.
            BRepLib::BuildCurves3d(helix);
            b.Add(c, helix);
          }
        }
        local = c;
      } else {
        local = DepthSolid(cut, source);
      }
    }
    if (local.IsNull()) {
      result.status = MachiningBuild::Kept;
      result.errorKey = "IDS_MACHINING_SOLID_FAILED";
      TraceKey(result.errorKey);
      return result;
    }

    auto kept = [&](const char* key) {
      result.status = MachiningBuild::Kept;
      result.errorKey = key;
      TraceKey(result.errorKey);
      return result;
    };
    // Orientation about the local origin.
    if (!std::isfinite(cut.alpha) || !std::isfinite(cut.beta) || !std::isfinite(cut.Lav.headAngle))
      return kept("IDS_MACHINING_SOLID_FAILED");
    // At 90 or 270 the axis is vertical, and beta is dropped so that it does not turn the profile
    // about its own axis.
    const double b = (cut.alpha == 90 || cut.alpha == 270) ? 0 : cut.beta;
    double head = cut.Lav.headAngle;
    if ((env.machineType == 13 || env.machineType == 17) && std::fabs(b) > 90) head += 180;
    gp_Trsf orient;
    if (blade) {
      if (!cutoff) orient = Rotation(gp::DZ(), head - 90);
    } else if (kind != 28 && kind != 29) {
      orient = Rotation(gp::DZ(), head);
    }
    // Each factor goes on the left, so the head turn acts first, then the tilt, then the turn
    // about Z. At alpha = 90 there is no tilt and the machining goes down -Z; at alpha = 0 the
    // tilt of 90 degrees points it along +Y.
    orient = Rotation(gp::DX(), 90 - cut.alpha) * orient;
    orient = Rotation(gp::DZ(), b) * orient;

    // Twist of the repetition axes.
    const bool twist = env.enableTwistXy && b == 0 && (cut.twistAngle1 != 0 || cut.twistAngle2 != 0);
    if (twist && derive) {
      // The twist angles are in hundredths of a degree: 150 means 1.5 degrees. With both at zero
      // the directions lie at 0 and 90 degrees, at right angles to each other.
      double t1 = Rad(cut.twistAngle1 / 100.0), t2 = Rad(90 - cut.twistAngle2 / 100.0);
      cut.position.start.SetDirection(std::cos(t1), std::sin(t1), 0, Rad(-cut.alpha), Rad(b));
      cut.sectionRepeat.start.SetDirection(std::cos(t2), std::sin(t2), 0, Rad(-cut.alpha), Rad(b));
    }

    // Placement at every repetition.
    auto B = cut.NewBasePnt3d();
    auto E = cut.depthRepeat.NewPnt3d();
    const double ex = E ? E->x : 0, ey = E ? E->y : 0, ez = E ? E->z : 0;
    const double* off = cut.bar ? cut.bar->shapeOffset : nullptr;
    const double ox = off ? off[0] : 0, oy = off ? off[1] : 0, oz = off ? off[2] : 0;
    TopoDS_Compound placed = MakeCompound(), points = MakeCompound();
    BRep_Builder bb;
    std::optional<gp_Trsf> facePlace;
    int count = 0;
    auto po = cut.position.FirstRepetitionPnt3d();
    while (po) {
      auto ps = cut.sectionRepeat.FirstRepetitionPnt3d();
      while (ps) {
        gp_Vec v;
        if (!twist)
          v = gp_Vec(ps->x + po->x + ex, -(ps->z + B->z + ez), ps->y + B->y + ey);
        else
          v = gp_Vec(ps->x + po->x + ex, -(po->z + B->z + ps->z + ez), po->y + B->y + ps->y + ey);
        v += gp_Vec(ox, oy, oz);
        // A position that is no number would give a shape no one can use.
        if (!std::isfinite(v.X()) || !std::isfinite(v.Y()) || !std::isfinite(v.Z()))
          return kept("IDS_MACHINING_SOLID_FAILED");
        gp_Trsf at;
        at.SetTranslation(v);
        gp_Trsf whole = at * orient;
        bb.Add(placed, Moved(local, whole));
        bb.Add(points, BRepBuilderAPI_MakeVertex(gp_Pnt(v.X(), v.Y(), v.Z())).Vertex());
        ++count;
        // Later matches overwrite earlier ones, so the face and the blade corners go to the last
        // placement whose section index is 0.
        if (cut.sectionRepeat.GetCurrentRepetitionIndex() == 0) facePlace = whole;
        // The next repetition is asked for only while the mode is positive and the index is not 0;
        // a repetition without a mode is thus placed once.
        if (!(cut.sectionRepeat.mode > 0 && cut.sectionRepeat.index != 0)) break;
        ps = cut.sectionRepeat.NextRepetitionPnt3d();
      }
      if (!(cut.position.mode > 0 && cut.position.index != 0)) break;
      po = cut.position.NextRepetitionPnt3d();
    }

    // Finish: only now is anything stored.
    shapes.cutShape = placed;
    shapes.cutPoints = points;
    if (!prof.face.IsNull()) {
      // Stored together with the flag, which lets IsPointInsideExtrusion leave out the faces of
      // free contours.
      shapes.cutFace = facePlace ? Moved(prof.face, *facePlace) : TopoDS_Shape(prof.face);
      shapes.faceOfFreeContour = freeContour;
    } else if (!shapes.cutFace.IsNull() && facePlace) {
      shapes.cutFace = Moved(shapes.cutFace, *facePlace);
    }
    if (hasCorners) {
      // Without any placement the corners are still turned, but stay at the origin.
      gp_Trsf whole = facePlace ? *facePlace : orient;
      auto& bc = derived.bladeCorners.emplace();
      for (int i : {0, 1, 3, 4}) {
        gp_Pnt q = gp_Pnt(corners[i][0], corners[i][1], corners[i][2]).Transformed(whole);
        bc[i] = {q.X(), q.Y(), q.Z()};
      }
      for (int k = 0; k < 3; ++k) bc[2][k] = (bc[1][k] + bc[3][k]) / 2;
    }
    if (kind == 0 && !blade && count > 0) {
      GProp_GProps g;
      BRepGProp::SurfaceProperties(placed, g);
      gp_Pnt c = g.CentreOfMass();
      const double* d = cut.depthRepeat.start.dir;
      // The depth direction in view coordinates. The centre of all placed surfaces is projected
      // along it onto the plane through the base point; a direction of zero length gives no plane
      // and leaves the centre unset.
      gp_Vec n(d[0], -d[2], d[1]);
      if (n.Magnitude() > 1e-12) {
        gp_Pln plane(gp_Pnt(B->x, -B->z, B->y), gp_Dir(n));
        gp_Vec cv(plane.Location(), c);
        gp_Pnt pr = c.Translated(-gp_Vec(plane.Axis().Direction()) * cv.Dot(gp_Vec(plane.Axis().Direction())));
        derived.faceCentre = std::array<double, 3>{pr.X(), pr.Y(), pr.Z()};
      }
    }
    result.status = MachiningBuild::Built;
    result.placedCount = count;
    return result;
  } catch (const Standard_Failure& f) {
    result.status = MachiningBuild::Kept;
    result.errorKey = "IDS_MACHINING_SOLID_FAILED";
    TraceKey(result.errorKey);
    return result;
  }
}

}  // namespace

// Only values the build found are written, so the others keep what the cut held. The contour
// length is written even when a later step of the build fails, as it is known before the
// extrusion.
MachiningBuildResult CompileOCC(QCut& cut, MachiningShapes& shapes, void* context,
                                const MachiningBuildOptions& options) {
  Derived d;
  const MachiningBuildResult result = Build(cut, shapes, context, options, true, d);
  if (d.contourLength) cut.Lav.contourLength = *d.contourLength;
  if (d.faceCentre) std::copy(d.faceCentre->begin(), d.faceCentre->end(), cut.Lav.faceCentre);
  if (d.bladeCorners)
    for (int i = 0; i < 5; ++i) std::copy((*d.bladeCorners)[i].begin(), (*d.bladeCorners)[i].end(), cut.bladeCorners[i]);
  return result;
}

MachiningBuildResult BuildMachiningShapes(const QCut& cut, MachiningShapes& shapes, const MachiningBuildOptions& options) {
  // Only the walk cursor is touched, and the guard puts it back.
  QCut& walked = const_cast<QCut&>(cut);
  // The guard restores the cursor when Build has returned, also on an exception. Until then the
  // cut's cursor moves, so the same cut must not be walked from another thread at the same time.
  WalkGuard guard(walked);
  Derived unused;
  return Build(walked, shapes, nullptr, options, false, unused);
}

// ------------------------------------------------------------------ the machined piece

std::vector<TopoDS_Shape> MachiningSolids(const MachiningShapes& shapes) {
  std::vector<TopoDS_Shape> out;
  if (shapes.cutShape.IsNull()) return out;
  // Walls, helices and marker lines are passed over, as only solids can be subtracted. Stacked
  // passes and repetitions give one entry each.
  for (TopExp_Explorer ex(shapes.cutShape, TopAbs_SOLID); ex.More(); ex.Next()) out.push_back(ex.Current());
  return out;
}

bool IsPointInsideExtrusion(const QCut& cut, const MachiningShapes& shapes, const QCut& other) {
  // A closed free contour's face serves the cut only: it is no profile face of the machining.
  if (shapes.cutFace.IsNull() || shapes.faceOfFreeContour || !cut.bar) return false;
  const double* d = cut.depthRepeat.start.dir;
  // Points against the depth direction in view coordinates, with the larger of the bar's width and
  // height as its length. A base point on the skin of the extrusion, within 1e-6, does not count
  // as inside.
  gp_Vec dir(-d[0], d[2], -d[1]);
  if (dir.Magnitude() < 1e-12) return false;
  dir.Normalize();
  dir *= std::max(cut.bar->width, cut.bar->height);
  try {
    BRepPrimAPI_MakePrism prism(shapes.cutFace, dir);
    if (!prism.IsDone()) return false;
    double p[3];
    other.GetBaseViewPoint(p);
    BRepClass3d_SolidClassifier classify(prism.Shape(), gp_Pnt(p[0], p[1], p[2]), 1e-6);
    return classify.State() == TopAbs_IN;
  } catch (const Standard_Failure&) {
    return false;
  }
}

double ShapeVolume(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return 0;
  GProp_GProps g;
  BRepGProp::VolumeProperties(shape, g);
  return g.Mass();
}

// Cuts all solids in one operation and gives a null shape when it fails; machinedVolume is then
// left unwritten, so callers should test the shape first. Null entries are skipped. With nothing
// to cut, the bar itself comes back with a volume of 0.
TopoDS_Shape BuildMachinedPiece(const TopoDS_Shape& barSolid,
                                const std::vector<const MachiningShapes*>& machinings,
                                double* machinedVolume) {
  if (barSolid.IsNull()) return {};
  TopTools_ListOfShape args, tools;
  args.Append(barSolid);
  for (const MachiningShapes* m : machinings)
    if (m)
      for (const TopoDS_Shape& s : MachiningSolids(*m)) tools.Append(s);
  if (tools.IsEmpty()) {
    if (machinedVolume) *machinedVolume = 0;
    return barSolid;
  }
  try {
    BRepAlgoAPI_Cut cut;
    cut.SetArguments(args);
    cut.SetTools(tools);
    cut.SetRunParallel(platform::WorkerThreads() > 1 ? Standard_True : Standard_False);
    cut.Build();
    if (!cut.IsDone() || cut.HasErrors()) return {};
    TopoDS_Shape result = cut.Shape();
    // The volume is the difference between the bar and the result, so overlapping machinings are
    // counted once and parts outside the bar not at all.
    if (machinedVolume) *machinedVolume = ShapeVolume(barSolid) - ShapeVolume(result);
    return result;
  } catch (const Standard_Failure&) {
    return {};
  }
}

// Cuts one machining after the other, each from the result of the last. One that fails is passed
// over and the solid before it is kept, so a single bad shape does not cost the whole piece as it
// does in the joint cut. A null bar comes back null.
TopoDS_Shape BuildMachinedPieceByMachining(const TopoDS_Shape& barSolid,
                                           const std::vector<const MachiningShapes*>& machinings) {
  TopoDS_Shape solid = barSolid;
  for (const MachiningShapes* m : machinings) {
    if (solid.IsNull()) break;
    TopoDS_Shape next;
    try {
      next = BuildMachinedPiece(solid, {m});
    } catch (const Standard_Failure&) {
    }
    if (!next.IsNull()) solid = next;
  }
  return solid;
}
