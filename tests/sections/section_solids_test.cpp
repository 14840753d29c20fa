// Sections of bar solids made here by extruding the sample profiles' drawings: the axes and the
// alignment, the algorithms' sections against the drawn outline, bucket insertion, and the
// launcher's sweep, time limit, fallback and cancel.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <Bnd_Box.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <GCPnts_UniformAbscissa.hxx>
#include <ShapeFix_Face.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Quaternion.hxx>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "geom3d/occ_geom3d.h"
#include "sections/dxf_section_edges.h"
#include "sections/section_algorithms.h"
#include "sections/section_builder.h"
#include "sections/section_launcher.h"
#include "platform/ui_service.h"
#include "sections/solid_axes.h"
#include "section_fixtures.h"

using namespace sections;

namespace {

// Tests pick profiles by position, and some rely on wire counts: entry 0 must give two wires and
// entry 2 three, since literal counts such as 2 and 6 are asserted below. A new profile belongs at
// the end.
const char* kProfiles[] = {"TUBES/RT6040.DXF", "ANGLES/L5030.DXF", "FRAMES/W7058.DXF"};
constexpr double kLength = 1000;

TopTools_ListOfShape ProfileWires(const std::string& name) {
  return sectiontest::ReadWires(std::string(TORNIX_SAMPLES) + "/profiles/Dxf/" + name);
}

// The third argument of the transform asks for copied geometry, so the moved wires share none with
// the source, which the caller still compares against.
TopTools_ListOfShape Moved(const TopTools_ListOfShape& wires, const gp_Trsf& t) {
  TopTools_ListOfShape out;
  for (TopTools_ListOfShape::Iterator it(wires); it.More(); it.Next())
    out.Append(BRepBuilderAPI_Transform(it.Value(), t, Standard_True).Shape());
  return out;
}

// Each default switches its step off in MakeBar. The steps run in the order of the fields, so
// holesAt is given in the coordinates of the bar before the shift.
struct Bar {
  double mitreDegrees = 0;        // head cut about Z
  std::vector<double> holesAt;    // holes along Z through the bar, at these X
  gp_Vec shift{0, 0, 0};
};

// Works from the extruded outline by boolean cuts and moves the result last. With the default Bar
// the plain extrusion is returned.
TopoDS_Shape MakeBar(const TopTools_ListOfShape& wires, const Bar& bar = {}) {
  TopoDS_Shape solid = sectiontest::Extrude(wires, kLength);
  if (bar.mitreDegrees != 0) {
    gp_Trsf r;
    r.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), bar.mitreDegrees * M_PI / 180);
    // The box ends at x = 0, so after the turn about the origin that side becomes the mitre plane.
    // At 45 degrees the bar keeps the points with x + y >= 0: at y = -50 it starts at x = 50.
    TopoDS_Shape cutter = BRepPrimAPI_MakeBox(gp_Pnt(-400, -200, -200), 400, 400, 400).Shape();
    solid = BRepAlgoAPI_Cut(solid, BRepBuilderAPI_Transform(cutter, r).Shape()).Shape();
  }
  for (double x : bar.holesAt) {
    // Radius 3, from z = -100 up to z = 200, so the drill passes through the bar in Z. Its centre
    // is fixed at y = -10, and a profile without material there would get no hole.
    TopoDS_Shape hole = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, -10, -100), gp_Dir(0, 0, 1)), 3, 300).Shape();
    solid = BRepAlgoAPI_Cut(solid, hole).Shape();
  }
  if (bar.shift.Magnitude() > 0) {
    gp_Trsf t;
    t.SetTranslation(bar.shift);
    solid = BRepBuilderAPI_Transform(solid, t, Standard_True).Shape();
  }
  return solid;
}

// Sorting makes the comparison independent of the order in which the wires were found, and the
// absolute value makes it independent of the sign of the area. Areas and lengths are sorted in
// separate calls, so the same index in both lists need not mean the same wire.
std::vector<double> Sorted(const TopTools_ListOfShape& wires, bool area) {
  COCCGeom3D tk;
  std::vector<double> v;
  for (TopTools_ListOfShape::Iterator it(wires); it.More(); it.Next())
    v.push_back(area ? std::fabs(tk.GetWireArea(TopoDS::Wire(it.Value()))) : tk.GetLength(it.Value()));
  std::sort(v.begin(), v.end());
  return v;
}

// One shape for all wires makes a distance measured to it the distance to the nearest wire.
TopoDS_Compound Compound(const TopTools_ListOfShape& shapes) {
  TopoDS_Compound c;
  BRep_Builder bb;
  bb.MakeCompound(c);
  for (TopTools_ListOfShape::Iterator it(shapes); it.More(); it.Next()) bb.Add(c, it.Value());
  return c;
}

// Largest distance from points along the edges of `from` to the shape `to`.
double DirectedHausdorff(const TopTools_ListOfShape& from, const TopoDS_Shape& to) {
  double worst = 0;
  for (TopTools_ListOfShape::Iterator it(from); it.More(); it.Next())
    for (TopExp_Explorer ex(it.Value(), TopAbs_EDGE); ex.More(); ex.Next()) {
      BRepAdaptor_Curve c(TopoDS::Edge(ex.Current()));
      // Thirteen points per edge with both ends included, evenly spaced in the curve's parameter.
      // A deviation lying wholly between two points is not seen.
      for (int i = 0; i <= 12; ++i) {
        gp_Pnt p = c.Value(c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * i / 12);
        BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(p).Vertex(), to);
        if (d.IsDone()) worst = std::max(worst, d.Value());
      }
    }
  return worst;
}

TopTools_ListOfShape ResultWires(const CProfileSectionBuilder& b) {
  TopTools_ListOfShape out;
  for (const SectionShapeItem& item : b.sectionShapes) out.Append(item.wire);
  return out;
}

// The size check must come first, because the loop indexes both lists by the length of the
// source's. A failed ASSERT leaves this function only; the calling test goes on with its next
// line.
void ExpectSameOutline(const TopTools_ListOfShape& source, const TopTools_ListOfShape& result) {
  ASSERT_EQ(source.Size(), result.Size());
  auto a1 = Sorted(source, true), a2 = Sorted(result, true);
  auto p1 = Sorted(source, false), p2 = Sorted(result, false);
  for (size_t i = 0; i < a1.size(); ++i) {
    // The tolerance is relative to the source value: an area of 600 may differ by 0.0006.
    EXPECT_NEAR(a2[i], a1[i], a1[i] * 1e-6);
    EXPECT_NEAR(p2[i], p1[i], p1[i] * 1e-6);
  }
  // Area and length say nothing of position, so distances are taken too, and in both directions. A
  // result lacking one side would still lie wholly on the source, and only the distance from
  // source to result would show the gap.
  EXPECT_LT(DirectedHausdorff(source, Compound(result)), 0.01);
  EXPECT_LT(DirectedHausdorff(result, Compound(source)), 0.01);
}

gp_Trsf Rotation(const gp_Dir& axis, double degrees) {
  gp_Trsf t;
  t.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), axis), degrees * M_PI / 180);
  return t;
}

// Reads the rotation part alone, so a translation in t has no effect. The sign is dropped, as the
// same turn can be given about the opposite axis.
double RotationAngle(const gp_Trsf& t) {
  gp_Vec axis;
  double angle = 0;
  t.GetRotation().GetVectorAndAngle(axis, angle);
  return std::fabs(angle);
}

}  // namespace

namespace {

// A tube with a plate on its head: no cut spans the plate, so no run of 00 succeeds.
TopoDS_Shape PlatedTube() {
  // The plate is 5 thick in X and 100 by 100 in Y and Z, so it sets the solid's limits across the
  // bar. The regular cuts, the first at x = 125, meet only the tube.
  TopoDS_Shape tube = MakeBar(ProfileWires(kProfiles[0]));
  TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(0, -80, -20), 5, 100, 100).Shape();
  return BRepAlgoAPI_Fuse(tube, plate).Shape();
}

}  // namespace

// ---- Axes and alignment

TEST(SolidAxes, BarAlongXIsAlignedAlready) {
  for (const char* name : kProfiles) {
    SCOPED_TRACE(name);
    CProfileSectionBuilder b;
    TopoDS_Shape bar = MakeBar(ProfileWires(name));
    EXPECT_EQ(FindSolidAxes(b, bar, nullptr), 1);
    EXPECT_EQ(b.axes.state, 1);
    EXPECT_EQ(b.axes.quasiCube, 0);
    EXPECT_TRUE(b.axes.foundX.IsParallel(gp_Dir(1, 0, 0), 1e-9));
    // The length is an estimate, so anything from 990 to 1010 passes.
    EXPECT_NEAR(b.axes.approximateLength, kLength, kLength * 0.01);
    // A bar lying as drawn stays as it is.
    gp_Trsf t;
    CProfileSectionBuilder c;
    EXPECT_EQ(AlignPiece(t, nullptr, c, bar, 1), 0);
    // The call above returned 0, yet xRotated is 1: this flag alone does not tell that the piece
    // was turned.
    EXPECT_EQ(c.axes.xRotated, 1);
    EXPECT_EQ(c.axes.zRotated, 0);
  }
}

TEST(SolidAxes, AlignmentRecoversTheRotation) {
  // The shifts check that position does not disturb the angle found. The case of 0.02 degrees must
  // still count as a rotation, while the next test has 0.005 degrees count as none, so the
  // threshold lies between the two.
  struct Case {
    gp_Dir axis;
    double degrees;
    gp_Vec shift;
  } cases[] = {{gp_Dir(0, 0, 1), 30, gp_Vec(0, 0, 0)},
               {gp_Dir(0, 1, 0), -20, gp_Vec(120, -40, 7)},
               {gp_Dir(1, 1, 1), 17, gp_Vec(-3, 5, 250)},
               {gp_Dir(0, 0, 1), 0.02, gp_Vec(0, 0, 0)}};
  for (const char* name : kProfiles) {
    TopoDS_Shape bar = MakeBar(ProfileWires(name));
    // The reference is how the unrotated bar gets laid, not the identity, so a turn that the
    // alignment gives to every bar cancels out in the residual.
    CProfileSectionBuilder ref;
    gp_Trsf t0;
    AlignPiece(t0, nullptr, ref, bar, 1);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(c.degrees));
      gp_Trsf move = Rotation(c.axis, c.degrees);
      gp_Trsf shift;
      shift.SetTranslation(c.shift);
      // In a product of transformations the right one acts first: the bar is rotated about the
      // origin and then shifted. Swapped, the shift itself would be rotated.
      move = shift * move;
      TopoDS_Shape placed = BRepBuilderAPI_Transform(bar, move, Standard_True).Shape();
      CProfileSectionBuilder b;
      gp_Trsf t;
      EXPECT_EQ(AlignPiece(t, nullptr, b, placed, 1), 1);
      EXPECT_EQ(b.axes.state, 2);
      // The alignment undoes the rotation: it lays the piece as the unrotated one lies.
      gp_Trsf residual = t * Rotation(c.axis, c.degrees) * t0.Inverted();
      // If t = t0 * R^-1 the product is a pure identity in rotation. The limit is in radians and
      // well below the smallest case: 0.02 degrees is about 0.00035, so a rotation left undone
      // there would fail.
      EXPECT_LT(RotationAngle(residual), 1e-6);
    }
  }
}

TEST(SolidAxes, TinyTiltIsNoRotationAndReversedXIsTurned) {
  TopoDS_Shape bar = MakeBar(ProfileWires(kProfiles[0]));
  {
    CProfileSectionBuilder b;
    gp_Trsf t;
    // Over a length of 1000 this tilt moves the far end by about 0.09. The return value 0 means
    // that no rotation was needed.
    EXPECT_EQ(AlignPiece(t, nullptr, b, BRepBuilderAPI_Transform(bar, Rotation(gp_Dir(0, 0, 1), 0.005)).Shape(), 1), 0);
  }
  {
    CProfileSectionBuilder b;
    gp_Trsf t;
    // After the half turn the bar still lies along X but points the other way, so finalX has to be
    // turned back to +X.
    TopoDS_Shape turned = BRepBuilderAPI_Transform(bar, Rotation(gp_Dir(0, 0, 1), 180)).Shape();
    AlignPiece(t, nullptr, b, turned, 0);
    EXPECT_TRUE(b.axes.finalX.IsEqual(gp_Dir(1, 0, 0), 1e-9));
    EXPECT_EQ(b.axes.state, 2);
    EXPECT_EQ(RotationAngle(t), 0);  // rotate = 0 leaves the transformation alone
  }
}

TEST(SolidAxes, ShapeWithoutVolumeHasNoAxes) {
  TopoDS_Shape face = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 0, 10, 0, 10).Face();
  CProfileSectionBuilder b;
  // The failure is followed upwards: the axis search returns 0 and leaves the state at 0,
  // alignment and algorithm 00 then return 0 as well, and FindSolidSection turns it into its own
  // code and message instead of a plain "not found".
  EXPECT_EQ(FindSolidAxes(b, face, nullptr), 0);
  EXPECT_EQ(b.axes.state, 0);
  gp_Trsf t;
  EXPECT_EQ(AlignPiece(t, nullptr, b, face, 1), 0);
  EXPECT_EQ(b.axes.state, 0);
  EXPECT_EQ(DxfAlgorithm00MixSections(b, face, "", 0, 1, 1, 1, nullptr), 0);
  SolidSectionResult r = FindSolidSection(face, {});
  EXPECT_EQ(r.code, SolidSectionCode::NoAxes);
  EXPECT_EQ(r.message, "IDS_SECTION_NO_AXES");
}

TEST(SolidAxes, QuasiCubeAndGlobalAxes) {
  CProfileSectionBuilder b;
  TopoDS_Shape block = BRepPrimAPI_MakeBox(100, 80, 60).Shape();
  FindSolidAxes(b, block, nullptr);
  // With sides of 100, 80 and 60 no direction stands out as the length, whereas the bars of the
  // first test get 0 here. The result of FindSolidAxes is not checked, as only the flag matters.
  EXPECT_EQ(b.axes.quasiCube, 1);
  EXPECT_EQ(FindGlobalSolidAxes(b, block), 1);
  // The section's Y runs against the global Y. The drawing mapping has the same turn, where a
  // drawing x of 50 becomes y = -50.
  EXPECT_TRUE(b.axes.finalY.IsEqual(gp_Dir(0, -1, 0), 1e-12));
  // 3661000 = 3600000 + 60000 + 1000. The milliseconds are written even when they are 0.
  EXPECT_EQ(FormatSectionElapsedTime(0, 3661000, "L"), "[L]  3661000 ms = 1 h, 1 m, 1 s, 0 ms");
  // Below one hour the hours are left out: 65500 = 60000 + 5000 + 500.
  EXPECT_EQ(FormatSectionElapsedTime(0, 65500, "L"), "[L]  65500 ms = 1 m, 5 s, 500 ms");
}

// ---- Algorithms

namespace {

// The values are positions and not the algorithms' numbers. A trace prints the integer, so "algo
// 6" in a failure message means A07.
enum class Algo { A00, A01, A02, A03, A04, A05, A07 };

// Gives the differing signatures one form. Each call returns the number of wires, with 0 for no
// section, which lets the table compare it with the drawing's wire count.
int RunAlgorithm(Algo a, CProfileSectionBuilder& b, const TopoDS_Shape& solid) {
  switch (a) {
    case Algo::A00: return DxfAlgorithm00MixSections(b, solid, "", 0, 1, 1, 1, nullptr);
    case Algo::A01: return DxfAlgorithm01Sections(b, solid, "", 0, 1);
    case Algo::A02: return DxfAlgorithm02FacePrisms(b, solid, "", 1);
    case Algo::A05: return DxfAlgorithm05FuseMerge(b, solid, "", 1);
    case Algo::A03: return DxfAlgorithm03AllEdges(b, solid, "", 1);
    case Algo::A04: return DxfAlgorithm04Rays(b, solid, "", 1);
    case Algo::A07: return DxfAlgorithm07IntelliEdges(b, solid, "", 0, 1);
  }
  return 0;
}

}  // namespace

TEST(SectionAlgorithms, TableOfSolids) {
  // Holes at k L/8 are hit by each of the 7 cuts; at 3 L/16 and 13 L/16 by none.
  const std::vector<double> noCut = {kLength * 3 / 16, kLength * 13 / 16};
  // The cuts lie at 125, 250 and so on to 875, while the holes at 187.5 and 812.5 reach only 3 to
  // each side, so the cuts pass them by. A Bar in braces reads mitre, holes, shift. A01 and A05
  // have no row for profile 1, so the table says nothing about that pairing.
  struct Row {
    int profile;
    Bar bar;
    Algo algo;
    bool found;
  } rows[] = {
      {0, {}, Algo::A00, true},
      {1, {}, Algo::A00, true},
      {2, {}, Algo::A00, true},
      {0, {}, Algo::A01, true},
      {2, {}, Algo::A01, true},
      {0, {}, Algo::A07, true},
      {1, {}, Algo::A07, true},
      {2, {}, Algo::A07, true},
      {2, {0, {}, gp_Vec(0, 30, -12)}, Algo::A00, true},
      {0, {0, {}, gp_Vec(0, 30, -12)}, Algo::A07, true},
      {0, {45, {}, {}}, Algo::A00, true},
      {2, {45, {}, {}}, Algo::A00, true},
      {1, {30, {}, {}}, Algo::A00, true},
      {2, {45, {}, {}}, Algo::A01, true},
      {0, {45, {}, {}}, Algo::A07, true},
      {2, {45, {}, {}}, Algo::A07, true},
      {0, {0, noCut, {}}, Algo::A01, true},
      {0, {0, noCut, {}}, Algo::A00, true},
      {0, {}, Algo::A03, true},
      {1, {}, Algo::A03, true},
      {2, {}, Algo::A03, true},
      {0, {45, {}, {}}, Algo::A03, true},
      {0, {}, Algo::A04, true},
      {1, {}, Algo::A04, true},
      {2, {}, Algo::A04, true},
      {2, {0, {}, gp_Vec(0, 30, -12)}, Algo::A04, true},
      {0, {}, Algo::A02, true},
      {1, {}, Algo::A02, true},
      {2, {}, Algo::A02, true},
      {2, {45, {}, {}}, Algo::A02, true},
      {0, {}, Algo::A05, true},
      {2, {}, Algo::A05, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(kProfiles[row.profile]) + " algo " + std::to_string(int(row.algo)) + " mitre " +
                 std::to_string(row.bar.mitreDegrees) + " holes " + std::to_string(row.bar.holesAt.size()));
    TopTools_ListOfShape source = ProfileWires(kProfiles[row.profile]);
    TopoDS_Shape solid = MakeBar(source, row.bar);
    CProfileSectionBuilder b;
    int result = RunAlgorithm(row.algo, b, solid);
    if (!row.found) {
      EXPECT_EQ(result, 0);
      continue;
    }
    EXPECT_EQ(result, static_cast<int>(source.Size()));
    gp_Trsf shift;
    // 02 to 05 project onto the plane through B - L X; the others onto x = 0.
    const bool far = row.algo != Algo::A00 && row.algo != Algo::A01 && row.algo != Algo::A07;
    // Read after the run, because the run fills b.axes. A box centre at x = 500 with an estimated
    // length of 1000 gives x = -500. A wrong plane would fail the distance check, which measures
    // in X as well.
    const double x = far ? b.axes.boxCentre.X() - b.axes.approximateLength : 0;
    // Only the Y and Z of the bar's shift carry over to the outline, since X is set by the
    // projection plane.
    shift.SetTranslation(gp_Vec(x, row.bar.shift.Y(), row.bar.shift.Z()));
    ExpectSameOutline(Moved(source, shift), ResultWires(b));
    // Whatever a run changes in these options meanwhile, they must read like this afterwards. The
    // kernel failure test below checks the same with other starting values.
    EXPECT_EQ(b.edgeMergeAtTheEnd, 1);
    EXPECT_EQ(b.sectionsCount, 7);
    EXPECT_EQ(b.minimumClosedPaths, 1);
  }
}

TEST(SectionAlgorithms, DocumentedFailures) {
  // No cut spans the plate on the tube's head; a sphere has no face along its axis.
  const TopoDS_Shape plated = PlatedTube(), sphere = BRepPrimAPI_MakeSphere(50).Shape();
  // The rows point at the local shapes above, which therefore have to outlive the loop.
  const struct {
    const TopoDS_Shape* solid;
    Algo algo;
  } rows[] = {{&plated, Algo::A01}, {&sphere, Algo::A07}, {&sphere, Algo::A03}};
  for (const auto& row : rows) {
    CProfileSectionBuilder b;
    EXPECT_EQ(RunAlgorithm(row.algo, b, *row.solid), 0) << int(row.algo);
  }
  CProfileSectionBuilder b;
  // Asking for recovery does not help either: algorithm 00 must still return 0 for the plated
  // tube.
  b.wantRecover = 1;
  EXPECT_EQ(RunAlgorithm(Algo::A00, b, plated), 0);
}

TEST(SectionAlgorithms, ProjectedWiresForTheEyeLeaveTheOptions) {
  CProfileSectionBuilder b;
  // Set to 0, because the other tests find 1 after a run; an option forced to 1 on the way out
  // would otherwise go unnoticed here.
  b.edgeMergeAtTheEnd = 0;
  TopoDS_Shape face;
  EXPECT_EQ(DxfAlgorithm06IntelliSections(b, MakeBar(ProfileWires(kProfiles[2])), 1, &face), 6);  // 3 wires, 2 ends
  EXPECT_FALSE(face.IsNull());
  EXPECT_EQ(b.edgeMergeAtTheEnd, 0);
  EXPECT_TRUE(b.buckets.lines.empty());
}

TEST(SectionAlgorithms, SectionAtOnePlace) {
  const TopTools_ListOfShape source = ProfileWires(kProfiles[0]);
  const TopoDS_Shape bar = MakeBar(source, {0, {300}, {}});
  auto ui = std::make_unique<platform::ScriptedUi>();
  // ScopedUi takes over the object, so the plain pointer is kept beforehand to read the recorded
  // boxes. It is used only while the scope lives.
  platform::ScriptedUi* scripted = ui.get();
  platform::ScopedUi scope(std::move(ui));
  // The last two places, -1 and 1001, lie just off the two ends of the bar and are refused. Places
  // 100 and 700 lie on either side of the hole at 300.
  const struct {
    double at;
    int directEnd;
    int wires;
  } rows[] = {{100, 1, 2}, {100, 0, 2}, {700, 1, 2}, {-1, 1, 0}, {kLength + 1, 0, 0}};
  for (const auto& r : rows) {
    CProfileSectionBuilder b;
    TopTools_ListOfShape shapes;
    EXPECT_EQ(DxfAlgorithm00VarSections(b, bar, shapes, "", r.directEnd, 1, 1, r.at), r.wires) << r.at;
    EXPECT_EQ(shapes.Size(), r.wires);
    // The source is compared unmoved although the cut was at 100 or 700, so the wires must come
    // back projected onto the drawing's plane.
    if (r.wires) ExpectSameOutline(source, shapes);
    EXPECT_EQ(b.stepFlag, 0);
  }
  EXPECT_EQ(scripted->Boxes().size(), 2u);  // one box per refused position
  // Through the hole the walls are open: the cut shows two pieces that do not span the bar,
  // and they are kept all the same.
  CProfileSectionBuilder b;
  TopTools_ListOfShape shapes;
  // The plane x = 300 contains the hole's axis, so the pierced walls are open from y = -13 to -7.
  // The return value 2 equals that of a good cut; only sectionIncomplete tells the two apart.
  EXPECT_EQ(DxfAlgorithm00VarSections(b, bar, shapes, "", 1, 1, 1, 300), 2);
  EXPECT_EQ(b.sectionIncomplete, 1);
}

TEST(SectionAlgorithms, RaysEndOnAFlatCut) {
  // A sheet 0.0001 thick: the grid step from the corners would be 0.000025, millions of rays.
  CProfileSectionBuilder b;
  // The sheet is 50 wide, and steps of 0.000025 across it would be 2000000. The assertion accepts
  // any count, zero included: the point is that the call comes back.
  TopoDS_Shape sheet = BRepPrimAPI_MakeBox(gp_Pnt(0, -50, 0), 1000, 50, 0.0001).Shape();
  EXPECT_GE(DxfAlgorithm04Rays(b, sheet, "", 1), 0);
}

TEST(SectionAlgorithms, KernelFailureEndsTheRunAndRestoresTheOptions) {
  TopoDS_Shape bar = MakeBar(ProfileWires(kProfiles[0]));
  CProfileSectionBuilder b;
  b.edgeMergeAtTheEnd = 0;
  b.sectionsCount = 5;
  // The exception comes out of a callback in the middle of the run, and the algorithm has to catch
  // it and return 0. The return type is spelled out because a lambda that only throws would be
  // deduced as void.
  b.progress = [](const std::string&) -> bool { throw Standard_Failure("test failure"); };
  EXPECT_EQ(DxfAlgorithm00MixSections(b, bar, "", 0, 1, 1, 1, nullptr), 0);
  EXPECT_EQ(b.edgeMergeAtTheEnd, 0);
  EXPECT_EQ(b.sectionsCount, 5);
  EXPECT_EQ(b.minimumClosedPaths, 1);
}

TEST(SectionAlgorithms, EndFacesBelongToTheirBuilder) {
  CProfileSectionBuilder a, other;
  TopoDS_Shape tube = MakeBar(ProfileWires(kProfiles[0])), frame = MakeBar(ProfileWires(kProfiles[2]));
  EXPECT_GT(DxfAlgorithm00MixSections(a, tube, "", 0, 1, 1, 1, nullptr), 0);
  const int tubeEdges = a.endFaceEdges.Size();
  EXPECT_GT(tubeEdges, 0);
  // The second builder runs between the two readings of a.endFaceEdges, so end faces kept in
  // storage common to all builders would change the count.
  EXPECT_GT(DxfAlgorithm00MixSections(other, frame, "", 0, 1, 1, 1, nullptr), 0);
  EXPECT_EQ(a.endFaceEdges.Size(), tubeEdges);
  // The tube's end faces show two outlines: a run on them alone needs both.
  EXPECT_EQ(DxfAlgorithm00MixSections(a, tube, "", 0, 1, 0, 1, nullptr), 2);
}

TEST(SectionAlgorithms, OuterContourMustReachTheSolidsSignedLimits) {
  // The outline spans y from 10 to 50. With a limit of -10 it falls short of the solid, yet 10 and
  // -10 have the same magnitude, so a comparison of absolute values would wrongly accept it.
  for (double solidYMin : {-10.0, 10.0}) {
    CProfileSectionBuilder b;
    // The axes are filled in by hand, as there is no solid from which to find them.
    b.axes.state = 1;
    b.axes.boxMin = gp_Pnt(0, solidYMin, 0);
    b.axes.boxMax = gp_Pnt(100, 50, 40);
    const gp_Pnt c[4] = {gp_Pnt(0, 10, 0), gp_Pnt(0, 50, 0), gp_Pnt(0, 50, 40), gp_Pnt(0, 10, 40)};
    for (int i = 0; i < 4; ++i) DxfSectionEdgeIntake(b, BRepBuilderAPI_MakeEdge(c[i], c[(i + 1) % 4]).Edge());
    // The order matters: the intake above collects the edges, the merge prepares them, the path
    // search finds the loops, and only then can wires be made. Each step works on what the one
    // before left in the builder.
    ClustersMerge(nullptr, b, gp_Dir(1, 0, 0), 1);
    FindDxfPathsSimple(b);
    const int wires = CreateClosedDxfPaths(b, nullptr, "");
    EXPECT_EQ(wires, solidYMin > 0 ? 1 : 0) << solidYMin;
    EXPECT_EQ(b.sectionIncomplete, solidYMin > 0 ? 0 : 1);
  }
}

// ---- Bucket insertion

TEST(BucketInsertion, MergesOnRequestOnly) {
  const gp_Pnt p0(0, 0, 0), p10(0, 10, 0), p20(0, 20, 0);
  {
    CProfileSectionBuilder b;
    int code = 0;
    // The return value is 1 for the first line under a key and 0 when the key is already there,
    // merged or not. The merge itself is told by the code, -1 here and 1 after the second line.
    EXPECT_EQ(b.AddLineToBuckets(nullptr, p0, p10, nullptr, 1, &code, 0, 10), 1);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(b.AddLineToBuckets(nullptr, p10, p20, nullptr, 1, &code, 0, 10), 0);
    ASSERT_EQ(b.buckets.lines.size(), 1u);
    const auto& list = b.buckets.lines.begin()->second;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NEAR(list.front().start.Distance(list.front().end), 20, 1e-9);
    EXPECT_EQ(code, 1);
  }
  {
    CProfileSectionBuilder b;
    EXPECT_EQ(b.AddLineToBuckets(nullptr, p0, p10, nullptr, 0, nullptr, 0, 10), 1);
    // The lines touch and are collinear, so they share a key, but with the merge argument at 0
    // both stay as separate entries.
    EXPECT_EQ(b.AddLineToBuckets(nullptr, p10, p20, nullptr, 0, nullptr, 0, 10), 0);
    EXPECT_EQ(b.buckets.lines.begin()->second.size(), 2u);
  }
  {
    CProfileSectionBuilder b;
    const gp_Pnt c(0, 0, 0), s(0, 5, 0), m(0, 0, 5), e(0, -5, 0), m2(0, 0, -5);
    std::string key;
    // Start and end are the same point and the sweep is 0.005 degrees short of 360, which still
    // counts as a full circle.
    EXPECT_EQ(b.AddArcToBuckets(m, c, s, s, nullptr, nullptr, 1, nullptr, &key, 5, 359.995), 1);
    EXPECT_EQ(b.buckets.arcs[key].front().fullCircle, 1);
    CProfileSectionBuilder h;
    const gp_Pnt ref(-1, 0, 0);
    h.AddArcToBuckets(m, c, s, e, nullptr, &ref, 1, nullptr, &key, 5, 180);
    // The two halves, through z = 5 and z = -5, would make a whole circle, and the merge argument
    // is 1 in both calls. The first has a reference point and the second none, which is enough to
    // keep them apart.
    EXPECT_EQ(h.AddArcToBuckets(m2, c, e, s, nullptr, nullptr, 1, nullptr, &key, 5, 180), 0);
    EXPECT_EQ(h.buckets.arcs[key].size(), 2u);  // no reference point: never merged
  }
}

// ---- Launcher

TEST(SectionLauncher, SweepOrderTimeLimitAndFallback) {
  TopoDS_Shape solid = PlatedTube();
  // With a step of 0 time stands still, so the whole list of counts runs, twice over. In the
  // second case each reading adds 10 s to the clock.
  struct Case {
    long stepMs;  // the fake clock's advance per reading
    bool fallback;
    std::vector<int> counts;
  } cases[] = {
      {0, false, {7, 6, 4, 2, 8, 9, 10, 7, 6, 4, 2, 8, 9, 10}},
      {10000, true, {7, 6, 4, 2}},  // 30 s limit passed after the fourth run
  };
  for (const Case& c : cases) {
    CProfileSectionBuilder b;
    std::vector<int> counts;
    b.progress = [&](const std::string& text) {
      // Tests for a text that begins with this prefix. The count read from the builder at that
      // moment is the one the launcher has set for the run.
      if (text.rfind("(DXF 00", 0) == 0) counts.push_back(b.sectionsCount);
      return true;
    };
    long t = 0;
    LauncherControl control;
    control.timeLimitMs = SectionTimeLimitMs(30);
    control.clock = [&] { return t += c.stepMs; };
    control.fallbackAlways = c.fallback;
    // Starts at 99 so that a launcher which never writes the value fails the check for 0.
    int value = 99, attempts = 0;
    DxfAlgorithm00LauncherEx(b, solid, "", &value, &attempts, 3, 3, 0, 1, control);
    EXPECT_EQ(counts, c.counts);
    // The fallback counts as an attempt but is not a run of 00, so it is missing from counts: 4 +
    // 1 = 5.
    EXPECT_EQ(attempts, static_cast<int>(c.counts.size()) + (c.fallback ? 1 : 0));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(b.sectionsCount, 7);
    EXPECT_EQ(b.wantRecover, 0);
  }
  int file = 0;
  // A missing key leaves 30 s, but a key of zero or below means 180 s, not "no time" and not the
  // default.
  for (const auto& [text, limit] : std::vector<std::pair<std::string, long>>{
           {"[DXF_RECOG]\nRECOG_TIMEOUT_SEC=0\n", 180000}, {"[DXF_RECOG]\nRECOG_TIMEOUT_SEC=-3\n", 180000},
           {"[DXF_RECOG]\nRECOG_TIMEOUT_SEC=12\n", 12000}, {"[OTHER]\n", 30000}}) {
    // One file per case: the INI reader may keep what it read of a file.
    const std::string ini = testing::TempDir() + "/sections_launcher" + std::to_string(++file) + ".ini";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // it is read.
    std::ofstream(ini) << text;
    SolidSectionRequest request;
    ReadSectionSettings(request, ini, ini);
    EXPECT_EQ(SectionTimeLimitMs(request.timeoutSeconds), limit) << text;
    std::remove(ini.c_str());
  }
  EXPECT_EQ(SectionTimeLimitMs(0), 180000);
  EXPECT_EQ(SectionTimeLimitMs(-4), 180000);
}

TEST(SectionLauncher, FindsTheSectionOfAPlacedBar) {
  TopTools_ListOfShape source = ProfileWires(kProfiles[2]);
  TopoDS_Shape bar = MakeBar(source, {0, {kLength / 2}, {}});  // the middle cut crosses a hole
  gp_Trsf move = Rotation(gp_Dir(0, 0, 1), 25);
  SolidSectionResult plain = FindSolidSection(bar, {});
  SolidSectionResult r = FindSolidSection(BRepBuilderAPI_Transform(bar, move, Standard_True).Shape(), {});
  ASSERT_EQ(r.code, SolidSectionCode::Found);
  EXPECT_EQ(r.message, "IDS_SECTION_FOUND");
  // The 7 cuts meet the hole in the middle: its edges lie on open paths, which leave the closed
  // outlines complete.
  EXPECT_EQ(r.value, 7);
  // Measured along the aligned piece. In global X a bar turned by 25 degrees would spread its
  // length over only about 906, plus a share of its width.
  EXPECT_NEAR(r.xMax - r.xMin, kLength, 1e-6);
  ASSERT_EQ(plain.code, SolidSectionCode::Found);
  ExpectSameOutline(plain.wires, r.wires);
  EXPECT_TRUE(r.profileDxfPath.empty());  // saved only when asked
  // Asked to save it: a profile drawing that gives the same section back.
  const std::filesystem::path library = std::filesystem::path(testing::TempDir()) / "sections_launcher_library";
  // Begins without the folder, so that drawings left by an earlier run have no bearing on the file
  // name expected below.
  std::filesystem::remove_all(library);
  SolidSectionRequest save;
  save.saveUnknownProfile = true;
  save.library.dxfFolder = library.string();
  save.code = "W7058";
  r = FindSolidSection(bar, save);
  ASSERT_FALSE(r.profileDxfPath.empty());
  EXPECT_EQ(std::filesystem::path(r.profileDxfPath).filename(), "W7058_00.DXF");
  ExpectSameOutline(plain.wires, sectiontest::ReadWires(r.profileDxfPath));
  std::filesystem::remove_all(library);
}

TEST(SectionLauncher, FallsBackToFacesAndCancels) {
  TopoDS_Shape solid = PlatedTube();
  SolidSectionRequest request;
  int polls = 0;
  // True at the second poll only, so one positive answer must be enough to end the search; later
  // polls would say false again.
  request.cancelled = [&] { return ++polls == 2; };
  SolidSectionResult r = FindSolidSection(solid, request);
  EXPECT_EQ(r.code, SolidSectionCode::Cancelled);
  EXPECT_EQ(r.attempts, 2);
  request.cancelled = nullptr;
  long t = 0;
  // Any two readings are at least 40 s apart, so the time is already up at the first check after a
  // run.
  request.clock = [&] { return t += 40000; };
  r = FindSolidSection(solid, request);
  EXPECT_EQ(r.attempts, 2);  // one run of 00 past the limit, then 07
}
