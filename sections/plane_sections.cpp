// Algorithms 00 and 01: rows of plane cuts across the bar, each accepted only when it spans the
// whole cross-section, projected onto one reference plane.
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GeomProjLib.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <cstdio>

#include "geom3d/geom3d_records.h"
#include "geom3d/occ_bound_box.h"
#include "geom3d/occ_geom3d.h"
#include "core/messages.h"
#include "platform/numbers.h"
#include "platform/reals.h"
#include "platform/ui_service.h"
#include "sections/dxf_section_edges.h"
#include "sections/section_algorithms.h"
#include "sections/section_builder.h"
#include "sections/section_run.h"

namespace sections {
namespace {

using platform::kPi;

// The solid's end faces: the outlines of those at the -X end, then those at the +X end, oblique
// ones projected onto P0. Returns the larger outline count of the two ends.
int CollectEndFaces(CProfileSectionBuilder& b, const TopoDS_Shape& solid, const gp_Pln& p0) {
  // The end tests use the box held in b.axes, so PlaneRow calls this only after Start has
  // succeeded.
  COCCGeom3D& tk = b.Toolkit();
  b.endFaceEdges.Clear();
  TopTools_ListOfShape ends[2];
  int outlines[2] = {0, 0};
  const gp_Dir X(1, 0, 0);
  COCCBoundBox solidBox(b.axes.boxMin, b.axes.boxMax);
  Handle(Geom_Plane) plane = new Geom_Plane(p0);
  for (TopExp_Explorer fx(solid, TopAbs_FACE); fx.More(); fx.Next()) {
    const TopoDS_Face& face = TopoDS::Face(fx.Current());
    Handle(Geom_Surface) s = tk.GetBasisSurface(face);
    if (s.IsNull()) continue;
    gp_Dir normal;
    if (auto p = Handle(Geom_Plane)::DownCast(s); !p.IsNull()) {
      // This is the direction of the surface, not of the oriented face, so it may point into the
      // solid; the angle tests below accept both senses.
      normal = p->Pln().Axis().Direction();
    } else if (s->IsKind(STANDARD_TYPE(Geom_BSplineSurface)) || s->IsKind(STANDARD_TYPE(Geom_BezierSurface)) ||
               s->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)) ||
               s->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion)) ||
               s->IsKind(STANDARD_TYPE(Geom_OffsetSurface))) {
      FaceAxisInfo info;
      if (tk.AnalyzeFaceShape(face, info, false, 0.001) != 1) continue;
      normal = info.normalDir;
    } else {
      continue;
    }
    const double angle = X.Angle(normal);
    // Side walls leave here: their normal is at a right angle to X, as (0, 1, 0) is, so they
    // cannot close an end.
    if (std::fabs(kPi / 2 - angle) <= 0.01) continue;
    COCCBoundBox faceBox(face, true, false, false);
    int end;
    if (solidBox.IsEndFaceContained(faceBox, true, nullptr))
      end = 0;
    else if (solidBox.IsEndFaceContained(faceBox, false, nullptr))
      end = 1;
    else
      continue;
    const bool square = angle <= 0.01 || kPi - angle <= 0.01;
    for (TopExp_Explorer wx(face, TopAbs_WIRE); wx.More(); wx.Next()) {
      const TopoDS_Wire& wire = TopoDS::Wire(wx.Current());
      if (wire.IsNull()) continue;
      bool used = false;
      for (BRepTools_WireExplorer ex(wire); ex.More(); ex.Next()) {
        TopoDS_Edge edge = ex.Current();
        if (edge.IsNull()) continue;
        if (!square) {
          // A projection that throws costs only this edge: Open CASCADE reports it as a
          // Standard_Failure, and the other edges of the wire still go in.
          try {
            double f, l;
            Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);
            if (c.IsNull()) continue;
            Handle(Geom_Curve) pc =
                GeomProjLib::ProjectOnPlane(c, plane, p0.Axis().Direction().Reversed(), Standard_False);
            if (pc.IsNull()) continue;
            edge = BRepBuilderAPI_MakeEdge(pc, f, l).Edge();
          } catch (const Standard_Failure&) {
            continue;
          }
          if (edge.IsNull()) continue;
        }
        ends[end].Append(edge);
        used = true;
      }
      if (used) ++outlines[end];
    }
  }
  b.endFaceEdges.Append(ends[0]);
  b.endFaceEdges.Append(ends[1]);
  return std::max(outlines[0], outlines[1]);
}

// The cut's edges span the solid's box across the bar.
bool SpansSection(const CProfileSectionBuilder& b, const TopTools_ListOfShape& edges) {
  if (edges.IsEmpty()) return false;
  COCCBoundBox box(edges);
  const SolidAxesData& d = b.axes;
  // Each side may differ by less than 1 unit. For a solid from 0 to 100 in Y, a cut that reaches
  // 99.5 passes, while one that reaches only 90, as through a notch, is rejected. X is not
  // compared, because a cut across the bar does not extend over its length.
  auto eq = [](double a, double c) { return std::fabs(a - c) < 1; };
  return eq(box.yMin, d.boxMin.Y()) && eq(box.zMin, d.boxMin.Z()) && eq(box.yMax, d.boxMax.Y()) &&
         eq(box.zMax, d.boxMax.Z());
}

// The two end face options are independent: rebuildEndFaces collects the outlines anew,
// useEndFaces lets them take part as index 0 of the row. With only useEndFaces set, PlaneRow takes
// whatever b.endFaceEdges holds at that point.
struct PlaneRowOptions {
  const char* title;  // "DXF 00 - MIX SEZ"
  int useGlobalAxes = 0;
  int rebuildEndFaces = 0;
  int useEndFaces = 0;
};

int PlaneRow(CProfileSectionBuilder& b, const TopoDS_Shape& solid, const std::string& profileText,
             const PlaneRowOptions& o, int* planesUsed) {
  SectionRun run(b, o.title);
  if (!run.Start(solid, o.useGlobalAxes)) return run.Fail("NO AXES");
  const gp_Pln p0 = run.ReferencePlane();
  const gp_Dir A = run.Axis();
  const gp_Pnt C = b.axes.boxCentre;
  const double L = b.axes.approximateLength;

  int endOutlines = o.rebuildEndFaces ? CollectEndFaces(b, solid, p0) : 0;
  // Each wire of an end face counts as one outline, so a tube with an outer and an inner wire asks
  // for at least 2 closed paths. Without collected end faces the minimum is 1.
  b.minimumClosedPaths = std::max(1, endOutlines);
  int n = b.sectionsCount;
  // Unless the count is fixed, 4 cuts are used when planeFaceCount is less than half of
  // otherPlaneFaceCount: 3 against 8 gives 0.375 and switches, 5 against 8 gives 0.625 and does
  // not. The test for at least 1 guards the division, and the cast keeps the fraction that an
  // integer division would drop.
  if (!b.fixedSections && b.axes.otherPlaneFaceCount >= 1 &&
      double(b.axes.planeFaceCount) / b.axes.otherPlaneFaceCount < 0.5)
    n = 4;
  if (n < 1) n = 1;
  b.sectionsCount = n;
  run.Log("\n\nSezioni = " + std::to_string(n) + "\n\n");

  const double w = L / (n + 1);
  long total = 0, sectionMs = 0;
  const int firstIndex = b.endFaceEdges.IsEmpty() ? 1 : 0;
  for (int i = firstIndex; i <= n; ++i) {
    TopTools_ListOfShape edges;
    if (i == 0) {
      if (!o.useEndFaces) continue;
      edges = b.endFaceEdges;
    } else {
      // The n cuts split the length into n + 1 equal parts, so none falls on an end. For L = 1000
      // and n = 4, w is 200 and the offsets from the centre are -300, -100, 100 and 300. Dividing
      // by 2.0 keeps the half that an even n needs.
      const gp_Pnt at = C.Translated(gp_Vec(A) * ((i - (n + 1) / 2.0) * w));
      const long t0 = SectionClockMs();
      TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(at, A)).Face();
      // Standard_False puts the computation off until Build, so that Approximation can be set
      // first. If the cut fails, edges stays empty and SpansSection turns it down.
      BRepAlgoAPI_Section section(solid, BRep_Tool::Surface(face), Standard_False);
      section.Approximation(Standard_True);
      section.Build();
      if (section.IsDone()) edges = section.SectionEdges();
      sectionMs += SectionClockMs() - t0;
    }
    // Added before the check, so a rejected cut leaves an empty group and the groups stay in step
    // with the cuts tried.
    b.shapeGroups.emplace_back();
    if (!SpansSection(b, edges)) continue;
    char status[64];
    std::snprintf(status, sizeof status, "section  %d  of   %d", i, n);
    if (!b.Progress(status)) return run.Fail("CANCELLED");
    long count = 0;
    for (TopTools_ListOfShape::Iterator it(edges); it.More(); it.Next())
      if (ProjectedEdgeIntake(b, it.Value(), p0, A, 2, false)) {
        ++count;
        b.shapeGroups.back().Append(it.Value());
      }
    total += count;
    char line[32];
    std::snprintf(line, sizeof line, "%02d) %ld\r\n", i, count);
    run.Log(line);
  }
  int result = run.End(total, profileText, sectionMs);
  // Reached only when the run was not stopped early. The value is the number of planes laid out,
  // including those whose cut was rejected.
  if (planesUsed) *planesUsed = n;
  return result;
}

int VariableSection(CProfileSectionBuilder& b, const TopoDS_Shape& solid, TopTools_ListOfShape& shapes,
                    const std::string& profileText, int directEnd, int useGlobalAxes, double position) {
  SectionRun run(b, "DXF 00 - VAR SEZ");
  if (!run.Start(solid, useGlobalAxes)) return run.Fail("NO AXES");
  // position is an absolute X coordinate and goes unchanged into the cutting plane below. A value
  // outside the range brings a warning and ends the run with 0 before anything is cut.
  if (position < 0 || position > b.axes.boxMax.X()) {
    platform::Ui().MessageBox(GetMessageText("IDS_ERROR_SECTION"), GetMessageText("IDS_ATTENZIONE"),
                              platform::MB_OK | platform::MB_ICONWARNING);
    return 0;
  }
  const gp_Pln p0 = run.ReferencePlane();
  const gp_Dir A = run.Axis();
  const gp_Pnt& C = b.axes.boxCentre;
  const std::string at = platform::FormatFixed(position, 6);
  run.Log("\n\nSezione = " + at + "\n\n");
  const long t0 = SectionClockMs();
  TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(position, C.Y(), C.Z()), A)).Face();
  BRepAlgoAPI_Section section(solid, BRep_Tool::Surface(face), Standard_False);
  section.SetFuzzyValue(0.001);
  section.SetRunParallel(Standard_True);
  section.Approximation(Standard_True);
  section.Build();
  const TopTools_ListOfShape edges = section.IsDone() ? section.SectionEdges() : TopTools_ListOfShape();
  const long sectionMs = SectionClockMs() - t0;
  b.shapeGroups.emplace_back();
  if (!b.Progress("Sezione = " + at)) return run.Fail("CANCELLED");
  for (TopTools_ListOfShape::Iterator it(edges); it.More(); it.Next())
    if (ProjectedEdgeIntake(b, it.Value(), p0, A, 2, false)) b.shapeGroups.back().Append(it.Value());
  // A cut at any place may show a partial section: it is kept whatever its extent.
  b.stepFlag = 1;
  int result;
  // With directEnd the steps run here in order, merge, path search, closed paths, in place of
  // run.End. Either way the wires are then read from b.sectionShapes.
  if (directEnd) {
    ClustersMerge(nullptr, b, A, 1);
    FindDxfPaths(b, nullptr);
    result = CreateClosedDxfPaths(b, nullptr, "");
  } else {
    result = run.End(1, profileText, sectionMs);
  }
  b.stepFlag = 0;
  // Items without a wire are skipped, so the caller's list may be shorter than b.sectionShapes.
  for (const SectionShapeItem& item : b.sectionShapes)
    if (!item.wire.IsNull()) shapes.Append(item.wire);
  return result;
}

}  // namespace

int DxfAlgorithm00VarSections(CProfileSectionBuilder& b, const TopoDS_Shape& solid, TopTools_ListOfShape& shapes,
                              std::string profileText, int directEnd, int useAlternativeAxes, int closeLog,
                              double position) {
  shapes.Clear();
  const int result = RunGuarded(b, "DXF 00 - VAR SEZ", closeLog, [&] {
    return VariableSection(b, solid, shapes, profileText, directEnd, useAlternativeAxes, position);
  });
  // Clears the flag also when VariableSection was left between setting and clearing it and
  // RunGuarded still returned.
  b.stepFlag = 0;
  return result;
}

int DxfAlgorithm00MixSections(CProfileSectionBuilder& b, const TopoDS_Shape& solid, std::string profileText,
                              int useAlternativeAxes, int closeLog, int rebuildEndFaces, int useEndFaces,
                              int* planesUsed) {
  // Stays at -1000 when PlaneRow stops early, for want of axes or on a cancel.
  if (planesUsed) *planesUsed = -1000;
  PlaneRowOptions o{"DXF 00 - MIX SEZ", useAlternativeAxes, rebuildEndFaces, useEndFaces};
  int result = RunGuarded(b, "DXF 00 - MIX SEZ", closeLog, [&] { return PlaneRow(b, solid, profileText, o, planesUsed); });
  return result;
}

int DxfAlgorithm01Sections(CProfileSectionBuilder& b, const TopoDS_Shape& solid, std::string profileText,
                           int useGlobalAxes, int closeLog) {
  // With both end face options at 0 the row holds plane cuts only: index 0 is skipped even if
  // b.endFaceEdges has edges in it, and the minimum of closed paths is 1.
  PlaneRowOptions o{"DXF 01 - SEZ", useGlobalAxes, 0, 0};
  return RunGuarded(b, "DXF 01 - SEZ", closeLog, [&] { return PlaneRow(b, solid, profileText, o, nullptr); });
}

}  // namespace sections
