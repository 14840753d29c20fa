// Algorithms 02, 05 and 06: the faces across or aslant of the bar swept into prisms along it and
// cut by the reference plane through C - L A, which so receives their outlines.
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <functional>
#include <vector>

#include "geom3d/occ_geom3d.h"
#include "platform/reals.h"
#include "sections/dxf_section_edges.h"
#include "sections/section_algorithms.h"
#include "sections/section_builder.h"
#include "sections/section_run.h"

namespace sections {
namespace {

using platform::kPi;

// The plane P0 of the face-prism algorithms, one bar length before the box centre.
gp_Pln PrismPlane(const CProfileSectionBuilder& b, const gp_Dir& A) {
  // With the box centre at 500 along A and a length of 1000, the plane lies at -500, clear of a
  // bar that runs from 0 to 1000.
  return gp_Pln(b.axes.boxCentre.Translated(gp_Vec(A) * -b.axes.approximateLength), A);
}

// The faces whose plane is not parallel to the bar.
void ForFacesAcross(CProfileSectionBuilder& b, const TopoDS_Shape& solid, const gp_Dir& A,
                    const std::function<void(const TopoDS_Face&)>& visit) {
  COCCGeom3D& tk = b.Toolkit();
  for (TopExp_Explorer ex(solid, TopAbs_FACE); ex.More(); ex.Next()) {
    const TopoDS_Face& face = TopoDS::Face(ex.Current());
    gp_Dir normal, axis;
    // Faces for which the toolkit reports no axis are left out, as their angle to the bar cannot
    // be tested.
    if (tk.GetFaceAxis(face, normal, axis) != 1) continue;
    // A right angle between normal and A means the face runs along the bar, and such faces are
    // skipped within 0.001 radian. End faces and mitred cuts pass.
    if (std::fabs(kPi / 2 - normal.Angle(A)) <= 0.001) continue;
    visit(face);
  }
}

// The shape swept along the bar without end, cut by P0.
TopoDS_Shape CutPrism(const TopoDS_Shape& shape, const gp_Pln& p0, TopTools_ListOfShape* edges) {
  // The first flag makes the prism infinite, so it reaches P0 however far away the shape lies.
  TopoDS_Shape prism = BRepPrimAPI_MakePrism(shape, p0.Axis().Direction().Reversed(), Standard_True, Standard_False,
                                             Standard_True)
                           .Shape();
  // The final False postpones the computation, so that approximation can be switched on before
  // Build runs.
  BRepAlgoAPI_Section section(prism, gp_Pln(p0), Standard_False);
  section.Approximation(Standard_True);
  section.Build();
  if (!section.IsDone()) return {};
  if (edges) *edges = section.SectionEdges();
  return section.Shape();
}

// Arc lengths need to agree only within 0.01 here, and ellipses are tested as possible arcs, since
// a mitred round end yields them. Returns the number of edges taken.
long Intake(CProfileSectionBuilder& b, const TopTools_ListOfShape& edges, const gp_Pln& p0, const gp_Dir& A) {
  long n = 0;
  for (TopTools_ListOfShape::Iterator it(edges); it.More(); it.Next()) n += ProjectedEdgeIntake(b, it.Value(), p0, A, 2, false);
  return n;
}

// Each face's cut goes straight into the buckets, with no uniting beforehand. Both ends of a
// straight bar therefore enter the same outline.
int FacePrisms(CProfileSectionBuilder& b, const TopoDS_Shape& solid, const std::string& name) {
  SectionRun run(b, "DXF 02 - SOLID");
  if (!run.Start(solid, 0)) return run.Fail("NO AXES");
  const gp_Dir A = run.Axis();
  const gp_Pln p0 = PrismPlane(b, A);
  long total = 0;
  ForFacesAcross(b, solid, A, [&](const TopoDS_Face& face) {
    TopTools_ListOfShape edges;
    CutPrism(face, p0, &edges);
    total += Intake(b, edges, p0, A);
  });
  return run.End(total, name, 0);
}

// Unlike FacePrisms, unites the cuts first and enters the edges of the united shape, so
// overlapping outlines are already split against each other at intake.
int FuseMerge(CProfileSectionBuilder& b, const TopoDS_Shape& solid, const std::string& name) {
  SectionRun run(b, "DXF 05 - FUSE-MERGE");
  if (!run.Start(solid, 0)) return run.Fail("NO AXES");
  const gp_Dir A = run.Axis();
  // The axis is read after Start has succeeded, and the plane depends on the axes held by the
  // builder.
  const gp_Pln p0 = PrismPlane(b, A);
  // The cuts dealt to the groups in turn and united there, then the groups united.
  std::vector<TopoDS_Shape> groups(static_cast<size_t>(std::max(1, b.sectionsCount)));
  size_t k = 0;
  ForFacesAcross(b, solid, A, [&](const TopoDS_Face& face) {
    TopoDS_Shape cut = CutPrism(face, p0, nullptr);
    if (cut.IsNull()) return;
    // Deals the cuts out in turn: with 3 groups, cuts 0 to 6 fall into groups 0, 1, 2, 0, 1, 2, 0.
    // The group count is at least 1, which keeps the modulo valid when sectionsCount is 0.
    TopoDS_Shape& g = groups[k++ % groups.size()];
    g = g.IsNull() ? cut : BRepAlgoAPI_Fuse(g, cut).Shape();
  });
  TopoDS_Shape united;
  for (const TopoDS_Shape& g : groups)
    if (!g.IsNull()) united = united.IsNull() ? g : BRepAlgoAPI_Fuse(united, g).Shape();
  TopTools_ListOfShape edges;
  if (!united.IsNull())
    for (TopExp_Explorer ex(united, TopAbs_EDGE); ex.More(); ex.Next()) edges.Append(ex.Current());
  return run.End(Intake(b, edges, p0, A), name, 0);
}

// Takes no edges into the buckets; it collects the outlines as wires of one face on P0 and returns
// their number.
int IntelliSections(CProfileSectionBuilder& b, const TopoDS_Shape& solid, TopoDS_Shape* faceOut) {
  SectionRun run(b, "DXF 06 - INTELLI-SECTS");
  if (!run.Start(solid, 0)) return run.Fail("NO AXES");
  const gp_Dir A = run.Axis();
  const gp_Pln p0 = PrismPlane(b, A);
  b.buckets.Clear();
  BRepBuilderAPI_MakeFace face(p0);
  int wires = 0;
  ForFacesAcross(b, solid, A, [&](const TopoDS_Face& f) {
    // Going wire by wire keeps a face's outer boundary and its holes as separate wires.
    for (TopExp_Explorer wx(f, TopAbs_WIRE); wx.More(); wx.Next()) {
      TopTools_ListOfShape edges;
      CutPrism(wx.Current(), p0, &edges);
      BRepBuilderAPI_MakeWire wire;
      for (TopTools_ListOfShape::Iterator it(edges); it.More(); it.Next())
        if (!it.Value().IsNull()) wire.Add(TopoDS::Edge(it.Value()));
      // Edges that do not connect into one wire are passed over, and the other outlines still
      // count.
      if (!wire.IsDone()) continue;
      face.Add(wire.Wire());
      ++wires;
    }
  });
  // The caller's shape is overwritten even on failure, with a null shape.
  if (faceOut) *faceOut = face.IsDone() ? face.Shape() : TopoDS_Shape();
  return face.IsDone() ? wires : 0;
}

}  // namespace

int DxfAlgorithm02FacePrisms(CProfileSectionBuilder& b, const TopoDS_Shape& solid, std::string name, int closeLog) {
  return RunGuarded(b, "DXF 02 - SOLID", closeLog, [&] { return FacePrisms(b, solid, name); });
}

int DxfAlgorithm05FuseMerge(CProfileSectionBuilder& b, const TopoDS_Shape& solid, std::string name, int closeLog) {
  return RunGuarded(b, "DXF 05 - FUSE-MERGE", closeLog, [&] { return FuseMerge(b, solid, name); });
}

// The result counts wires placed on the face, not edges, and is 0 when the face could not be
// built.
int DxfAlgorithm06IntelliSections(CProfileSectionBuilder& b, const TopoDS_Shape& solid, int closeLog,
                                  TopoDS_Shape* face) {
  return RunGuarded(b, "DXF 06 - INTELLI-SECTS", closeLog, [&] { return IntelliSections(b, solid, face); });
}

}  // namespace sections
