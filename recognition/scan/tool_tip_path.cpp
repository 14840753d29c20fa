/*
 * Turns picked faces and edges into a sampled tool path. AddSurface and AddEdge collect connected
 * picks, Compute offsets the surfaces and keeps the offset start edges, Trim puts these into chain
 * order, and Generate samples them into the moves of a new QCut. path_, offsetFaces_ and
 * pickedFaces_ run in step, one entry per path edge; whoever reorders one has to reorder all
 * three, because Generate finds the picked face by the index of the path edge. Compute starts the
 * path anew, so an earlier Trim is lost with it.
 */
#include "recognition/scan/tool_tip_path.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepLib.hxx>
#include <BRepOffset_Offset.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <memory>

#include "geom3d/occ_geom3d.h"
#include "model/cmachpath.h"
#include "model/points.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/numbers.h"
#include "recognition/recognition_records.h"

namespace recognition::scan {

namespace {

bool Zero4(double v) { return std::fabs(v) < 5e-5; }

gp_Pnt UndefinedPoint() {
  gp_Pnt p;
  return COCCGeom3D::SetUndefinedPoint(p);
}

bool Holds(const TopTools_SequenceOfShape& list, const TopoDS_Shape& s) {
  return COCCGeom3D::FindShapeIndex(list, s) >= 1;
}

}  // namespace

std::vector<double> SampleParameters(double first, double last, double length, int steps, double chord,
                                     double radius, const std::function<gp_Pnt(double)>& pointAt) {
  std::vector<double> out;
  const double range = last - first;
  if (chord > 0 && length > 0 && range > 0) {
    // The number of parts need not be whole: range 0 to 10, length 10 and chord 3 give a step of 3
    // and the parameters 3, 6, 9 and 10.
    double parts = length / chord;
    // With radius 5 and chord 5 the angle is 60 degrees, so a half circle gets 3 steps. The cap at
    // 1.0 keeps asin defined for a chord longer than the diameter.
    if (radius > 0) {
      // Each chord of the arc is the chord: its angle is 2 asin(c / 2R).
      const double angle = 2 * std::asin(std::min(1.0, chord / (2 * radius)));
      parts = length / (angle * radius);
    }
    const double step = range / parts;
    // The start itself is not put out; each pass adds the end of its step.
    double u = first;
    // A bounded walk: a step too small for the range ends at its last point.
    for (int guard = 0; guard < 1000000; ++guard) {
      double next = u + step;
      // A step ending within the tolerance of the last point is stretched to it, which avoids a
      // tiny extra step.
      if (next >= last || Zero4(next - last)) {
        out.push_back(last);
        break;
      }
      // Equal parameter steps need not give equal distances, so a step that comes out too long is
      // tried at 0.9, 0.8 and so on down to 0.1 of its size. When none of these fits, the full
      // step stays.
      if (pointAt && pointAt(u).Distance(pointAt(next)) > chord) {
        for (int k = 1; k <= 9; ++k) {
          const double shorter = u + step * (10 - k) / 10.0;
          if (pointAt(u).Distance(pointAt(shorter)) <= chord) {
            next = shorter;
            break;
          }
        }
      }
      out.push_back(next);
      u = next;
    }
    return out;
  }
  // Range 0 to 10 in 5 steps gives 1, 3, 5, 7 and 9, so neither end is sampled; fewer than 1 step
  // means 50.
  const int n = steps < 1 ? 50 : steps;
  for (int k = 0; k < n; ++k) out.push_back(first + (k + 0.5) * range / n);
  return out;
}

std::vector<double> SampleEdge(const TopoDS_Edge& edge, int steps, double chord) {
  // Without a curve there is nothing to evaluate, so such an edge yields no samples.
  if (!BRep_Tool::IsGeometric(edge)) return {};
  BRepAdaptor_Curve c(edge);
  const double length = GCPnts_AbscissaPoint::Length(c);
  const double radius = c.GetType() == GeomAbs_Circle ? c.Circle().Radius() : 0;
  return SampleParameters(c.FirstParameter(), c.LastParameter(), length, steps, chord, radius,
                          [&c](double u) { return c.Value(u); });
}

void ToolTipPath::Clear() {
  surfaces_.Clear();
  starts_.Clear();
  ends_.Clear();
  points_.Clear();
  path_.Clear();
  offsetFaces_.Clear();
  pickedFaces_.Clear();
}

std::string ToolTipPath::AddSurface(const TopoDS_Face& face, const gp_Pnt& point) {
  if (Holds(surfaces_, face)) return "IDS_FACE_ALREADY_EXISTING";
  const int link = COCCGeom3D::GetFaceSequenceLink(surfaces_, face);
  if (link == 0) return "IDS_SHAPES_NOT_CONNECTED";
  // The link names the end of the chain that the face touches: -1 puts it in front, any other
  // non-zero value at the back.
  if (link == -1) {
    surfaces_.Prepend(face);
    points_.Prepend(point);
  } else {
    surfaces_.Append(face);
    points_.Append(point);
  }
  return "IDS_FACE_FOUND";
}

std::string ToolTipPath::AddEdge(int list, const TopoDS_Edge& edge) {
  // Any value but kEndEdges selects the start edges.
  TopTools_SequenceOfShape& edges = list == kEndEdges ? ends_ : starts_;
  if (Holds(edges, edge)) return "IDS_EDGE_ALREADY_EXISTING";
  const int link = geom_.GetEdgeChainLink(edges, surfaces_, edge);
  if (link == 0) return "IDS_EDGES_NOT_CONNECTED";
  if (link == -1) {
    edges.Prepend(edge);
    points_.Prepend(UndefinedPoint());
  } else {
    edges.Append(edge);
    points_.Append(UndefinedPoint());
  }
  return "IDS_EDGE_FOUND";
}

std::string ToolTipPath::Compute(double radius) {
  // Only a negative radius takes the default of 1.5; 0 is used as given.
  if (radius < 0) radius = 1.5;
  path_.Clear();
  offsetFaces_.Clear();
  pickedFaces_.Clear();
  std::string status;
  auto range = [](const char* head, double f, double l) {
    return std::string(head) + " F=" + platform::FormatFixed(f, 5) + ", L=" + platform::FormatFixed(l, 5) + ". ";
  };
  for (int i = 1; i <= surfaces_.Length(); ++i) {
    const TopoDS_Face& face = TopoDS::Face(surfaces_(i));
    // The map holds an edge once even if the face uses it twice, as with a seam, so no start edge
    // is offset twice.
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(face, TopAbs_EDGE, edges);
    std::vector<TopoDS_Edge> attack;
    for (int k = 1; k <= edges.Extent(); ++k)
      if (Holds(starts_, edges(k))) attack.push_back(TopoDS::Edge(edges(k)));
    if (attack.empty()) continue;
    // A kernel failure ends the work on this face only: edges already added stay in the path and
    // the next surface is still tried.
    try {
      BRepOffset_Offset offset(face, radius, Standard_True, GeomAbs_Arc);
      const TopoDS_Face shifted = offset.Face();
      for (const TopoDS_Edge& a : attack) {
        const TopoDS_Shape generated = offset.Generated(a);
        if (generated.IsNull() || generated.ShapeType() != TopAbs_EDGE) {
          status += "ERROR! ---> curva NULL";
          continue;
        }
        const TopoDS_Edge moved = TopoDS::Edge(generated);
        // Derives a 3D curve from the edge's curve on the offset face. Generate samples in space,
        // so an edge that keeps only its 2D curve is reported but left out of the path.
        BRepLib::BuildCurve3d(moved, 0.00001, GeomAbs_C1, 14, 0);
        double f = 0, l = 0;
        if (!BRep_Tool::Curve(moved, f, l).IsNull()) {
          path_.Append(moved);
          offsetFaces_.Append(shifted);
          pickedFaces_.Append(face);
          status += range("OK.", f, l);
        } else if (!BRep_Tool::CurveOnSurface(moved, shifted, f, l).IsNull()) {
          status += range("WARN_2D!", f, l);
        } else {
          status += "ERROR! ---> curva NULL";
        }
      }
    } catch (const Standard_Failure&) {
      status += "ERROR! ---> curva NULL";
    }
  }
  return status;
}

bool ToolTipPath::Trim() {
  if (path_.IsEmpty()) return false;
  TopTools_ListOfShape edges, ordered;
  for (const TopoDS_Shape& e : path_) edges.Append(e);
  std::vector<int> order;
  const int r = geom_.OrderConnectedEdges(edges, &ordered, &order);
  if (r < 0) return false;
  // 0 leaves the lists as they are and still counts as success.
  if (r == 0) return true;
  TopTools_SequenceOfShape path, offsets, picked;
  // The order counts from 0, the sequences from 1. The new lists are filled completely before the
  // old ones are replaced, as each entry is fetched by its old index.
  for (int k : order) {
    path.Append(path_(k + 1));
    offsets.Append(offsetFaces_(k + 1));
    picked.Append(pickedFaces_(k + 1));
  }
  path_ = path;
  offsetFaces_ = offsets;
  pickedFaces_ = picked;
  return true;
}

QCut* ToolTipPath::Generate(QBar& bar, int steps, double chord, const std::string& name, Moves& out) const {
  out = Moves();
  if (path_.IsEmpty()) return nullptr;
  // Every early return frees the cut; after the release at the end it belongs to the caller.
  auto cut = std::make_unique<QCut>(&bar);
  cut->InitMachPathCut(name);
  CMachPath& moves = *cut->Lav.machPath;
  bool haveOrigin = false;
  gp_Pnt origin;
  for (int i = 1; i <= path_.Length(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(path_(i));
    const TopoDS_Face& picked = TopoDS::Face(pickedFaces_(i));
    if (!BRep_Tool::IsGeometric(edge)) continue;
    BRepAdaptor_Curve curve(edge);
    gp_Dir faceDir, axisDir;
    gp_Pnt axisPoint;
    const bool axial = geom_.GetFaceAxisWithPoint(picked, faceDir, axisDir, axisPoint) == 2 &&
                       !COCCGeom3D::IsUndefinedPoint(axisPoint);
    const std::vector<double> samples = SampleEdge(edge, steps, chord);
    for (size_t s = 0; s < samples.size(); ++s) {
      const double u = samples[s];
      const gp_Pnt p = curve.Value(u);
      gp_Vec d;
      // This direction is square to both the axis and the line from the sample to it, so the
      // section plane contains the axis and cuts the face along its profile.
      if (axial) d = gp_Vec(p, axisPoint).Crossed(gp_Vec(axisDir));
      // Still zero for a face that is not axial or a sample on the axis; the tangent of the path
      // serves instead.
      if (d.Magnitude() < 1e-9) {
        gp_Pnt q;
        curve.D1(u, q, d);
      }
      // Where the tangent vanishes too, the chord to the next sample, or to the previous one at
      // the end, takes its place. Its sign does not matter, as it is only the normal of a plane.
      if (d.Magnitude() < 1e-9 && samples.size() > 1) {
        const size_t j = s + 1 < samples.size() ? s + 1 : s - 1;
        d = gp_Vec(p, curve.Value(samples[j]));
      }
      double xyz[3] = {d.X(), d.Y(), d.Z()};
      // Tiny components are cleared so that a nearly axis-parallel direction gives an exactly
      // aligned plane. A vector left at zero has no direction, and its sample is skipped.
      for (double& v : xyz)
        if (Zero4(v)) v = 0;
      d = gp_Vec(xyz[0], xyz[1], xyz[2]);
      if (d.Magnitude() < 1e-9) continue;
      // The face across the path at the sample: its cut runs from the path down to the depth.
      TopoDS_Edge across;
      try {
        BRepAlgoAPI_Section section(picked, gp_Pln(p, gp_Dir(d)), Standard_True);
        TopExp_Explorer ex(section.Shape(), TopAbs_EDGE);
        if (ex.More()) across = TopoDS::Edge(ex.Current());
      } catch (const Standard_Failure&) {
        continue;
      }
      if (across.IsNull() || !BRep_Tool::IsGeometric(across)) continue;
      BRepAdaptor_Curve c(across);
      switch (c.GetType()) {
        case GeomAbs_Line: ++out.lines; break;
        case GeomAbs_Circle: ++out.circles; break;
        case GeomAbs_Ellipse: ++out.ellipses; break;
        default: ++out.others; break;
      }
      gp_Pnt n = c.Value(c.FirstParameter()), m = c.Value(c.LastParameter());
      // Makes n the end near the path and m the one at depth.
      if (m.Distance(p) < n.Distance(p)) std::swap(n, m);
      const double w = n.Distance(m);
      if (Zero4(w)) continue;
      // The depth is laid off from the path point, not from the face: with p at (0, 2, 0), n at
      // (0, 0, 0) and m at (0, 0, -8), t is (0, 2, -8) and the axis points back along +Z.
      const gp_Pnt t = p.Translated(gp_Vec(n, m).Normalized() * w);
      const gp_Dir axis(gp_Vec(t, p));
      out.minDepth = std::min(out.minDepth, w);
      out.maxDepth = std::max(out.maxDepth, w);
      if (!haveOrigin) {
        origin = t;
        haveOrigin = true;
      }
      MachPathMove move;
      move.kind = 1;
      // Moves are relative to the first depth point and in the order X, Z, -Y, so a point 5
      // further in Y gets -5 as its third value.
      move.end[0] = t.X() - origin.X();
      move.end[1] = t.Z() - origin.Z();
      move.end[2] = -(t.Y() - origin.Y());
      move.angles[0] = GetBAngle(axis);
      move.angles[1] = GetCAngle(axis, move.angles[0]);
      moves.moves.push_back(move);
      ++out.count;
    }
  }
  // Leaves before the reference point is added, so a path without usable samples puts none into
  // the bar's objects.
  if (!haveOrigin) return nullptr;
  // The machining is placed at the first depth point, measured from a point of the bar at 0.
  auto* reference = new QPoint3d(&bar, 0, 0, 0);
  bar.objects.push_back(reference);
  cut->position.mode = 0;
  cut->position.start.SetReference(reference);
  // The origin taken off the moves comes back here as offsets, with the same exchange of axes.
  cut->position.start.offset = origin.X();
  cut->offsetH.offset = origin.Z();
  cut->offsetW.offset = -origin.Y();
  cut->UpdateAxisDirections(true);
  return cut.release();
}

}  // namespace recognition::scan
