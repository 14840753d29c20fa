/*
 * Works out the outline that both ends of a bar show along X, in three ways that can be compared
 * by result and time. RunHeadTailTest sorts the faces with ClassifyHeadTailFaces, then takes the
 * head and after it the tail: faces become flat shapes at or beyond the end, then prisms along X,
 * then one fused body, and last the edges where a plane cuts that body. The fusing, extruding and
 * section helpers turn Open CASCADE failures into a null shape or an empty list, which the later
 * steps accept. The HeadTailRun gathers everything for the two text functions at the end.
 */
#include "ui/head_tail_tests.h"

#include <BOPTools_AlgoTools3D.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_FindPlane.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <IntTools_Context.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_SequenceOfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pln.hxx>
#include <gp_Quaternion.hxx>

#include <algorithm>
#include <cmath>

#include "core/time_process.h"
#include "geom3d/geom3d_records.h"
#include "geom3d/occ_bound_box.h"
#include "geom3d/occ_geom3d.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace ui {

namespace {

// Radians, about 0.06 degrees: the tolerance for calling a direction parallel or square to X.
constexpr double kAngular = 0.001;
// The offsets must keep the cut inside the prism. With the head end at X = 0, tests 1 and 2
// project onto X = -100 and extrude to -700, test 3 extrudes from 0 to -600, and the cut at -300
// meets both.
constexpr double kPlaneOffset = 100, kExtrusion = 600, kSectionOffset = 300, kFuzzy = 0.001;

bool ZeroAt4(double v) { return std::floor(std::abs(v) * 1e4 + 0.5) == 0; }

// Angle() lies between 0 and pi, so opposite directions are near pi and count as parallel too. An
// axis may therefore point either way along the bar.
bool Parallel(const gp_Dir& a, const gp_Dir& b) {
  const double angle = a.Angle(b);
  return angle <= kAngular || angle >= M_PI - kAngular;
}

const gp_Dir kX(1, 0, 0);

// Which of the lists a face with no plane of its own goes to, by the material along X: 0 head,
// 1 tail, -1 none.
int LineTest(const COCCGeom3D& geom, const TopoDS_Face& face, const TopoDS_Shape& solid) {
  gp_Pnt p;
  gp_Pnt2d uv;
  Handle(IntTools_Context) context = new IntTools_Context;
  // A nonzero result means that no inner point was found; the middle of the face's parameter range
  // stands in for it.
  if (BOPTools_AlgoTools3D::PointInFace(face, p, uv, context) != 0) p = geom.GetFacePointAtRelativeUV(face, 0.5, 0.5);
  TColgp_SequenceOfPnt points;
  // Without hits nothing is known to cover the face, and it goes to the head list.
  if (geom.IntersectLineWithShape(gp_Dir(-1, 0, 0), p, solid, points) <= 0 || points.IsEmpty()) return 0;
  bool plus = false, minus = false;
  for (int i = 1; i <= points.Length() && !(plus && minus); ++i) {
    gp_Vec v(p, points(i));
    const double length = v.Magnitude();
    // The line also meets the face at p itself. That hit has no direction, and dividing by its
    // length of zero would fail.
    if (ZeroAt4(length)) continue;
    v.Divide(length);
    if (!ZeroAt4(v.X()) && v.X() > 0) plus = true;
    if (!ZeroAt4(v.X()) && v.X() < 0) minus = true;
  }
  // Material on the larger X side alone means the face looks to the head. With p at X = 100 and
  // hits at 100 and 500, only plus is set and the result is 0; a hit at 20 instead sets only minus
  // and gives 1. Hits on both sides mean the face is covered both ways. This test comes first, so
  // a face with neither flag is a head face as well.
  if (!minus) return 0;
  if (!plus) return 1;
  return -1;
}

// Shapes that are not faces and faces without a projection are left out, so the result can be
// shorter than the input and its positions do not match.
TopTools_SequenceOfShape ProjectFacesOnPlane(const COCCGeom3D& geom, const std::vector<TopoDS_Shape>& faces,
                                             const Handle(Geom_Plane)& plane) {
  TopTools_SequenceOfShape out;
  for (const TopoDS_Shape& f : faces) {
    if (f.ShapeType() != TopAbs_FACE) continue;
    const TopoDS_Face projected = geom.ProjectFaceOnPlane(TopoDS::Face(f), plane);
    if (!projected.IsNull()) out.Append(projected);
  }
  return out;
}

// Fuses arguments and tools once; a single shape is the result by itself.
TopoDS_Shape FuseAll(const TopTools_ListOfShape& shapes, bool refine, bool fuzzy, bool parallel) {
  if (shapes.IsEmpty()) return {};
  // A lone shape skips the fuse, because the operation needs at least one argument and one tool;
  // it is not refined either.
  if (shapes.Size() == 1) return shapes.First();
  TopTools_ListOfShape arguments, tools;
  arguments.Append(shapes.First());
  bool first = true;
  for (const TopoDS_Shape& s : shapes) {
    if (first) {
      first = false;
      continue;
    }
    tools.Append(s);
  }
  try {
    BRepAlgoAPI_Fuse fuse;
    fuse.SetArguments(arguments);
    fuse.SetTools(tools);
    if (fuzzy) fuse.SetFuzzyValue(kFuzzy);
    fuse.SetRunParallel(parallel);
    fuse.Build();
    if (!fuse.IsDone()) return {};
    // Merges split edges but leaves the faces as they are: the first flag is for edges, the second
    // for faces.
    if (refine) fuse.SimplifyResult(true, false);
    return fuse.Shape();
  } catch (const Standard_Failure&) {
    return {};
  }
}

// Fuses two shapes without a fuzzy value. A null result tells the caller that the fuse failed, so
// that it can keep the shapes it had.
TopoDS_Shape Fuse2(const TopoDS_Shape& a, const TopoDS_Shape& b, bool parallel) {
  try {
    BRepAlgoAPI_Fuse fuse;
    TopTools_ListOfShape arguments, tools;
    arguments.Append(a);
    tools.Append(b);
    fuse.SetArguments(arguments);
    fuse.SetTools(tools);
    fuse.SetRunParallel(parallel);
    fuse.Build();
    if (!fuse.IsDone() || fuse.Shape().IsNull()) return {};
    return fuse.Shape();
  } catch (const Standard_Failure&) {
    return {};
  }
}

// The sign of dx picks the side: negative goes out past the head, positive past the tail.
TopoDS_Shape Extrude(const TopoDS_Shape& s, double dx) {
  try {
    BRepPrimAPI_MakePrism prism(s, gp_Vec(dx, 0, 0));
    return prism.IsDone() ? prism.Shape() : TopoDS_Shape();
  } catch (const Standard_Failure&) {
    return {};
  }
}

// The extrusions of every face of every shape of the sequence.
TopTools_ListOfShape ExtrudeFaces(const TopTools_SequenceOfShape& shapes, double dx) {
  // A fused projection can be a compound of several faces, so the faces are looked up inside each
  // shape. Those that fail to extrude are left out.
  TopTools_ListOfShape out;
  for (const TopoDS_Shape& s : shapes)
    for (TopExp_Explorer f(s, TopAbs_FACE); f.More(); f.Next())
      if (TopoDS_Shape p = Extrude(f.Current(), dx); !p.IsNull()) out.Append(p);
  return out;
}

// An empty list stands for a null body, a failed section and a plane that misses the body alike.
std::vector<TopoDS_Shape> SectionEdges(const TopoDS_Shape& body, const TopoDS_Shape& tool, bool approximate, bool refine) {
  std::vector<TopoDS_Shape> edges;
  if (body.IsNull()) return edges;
  try {
    // The false puts off the computation until Build(), since the approximation, fuzzy value and
    // parallel flag have to be set before it.
    BRepAlgoAPI_Section section(body, tool, false);
    section.Approximation(approximate);
    section.SetFuzzyValue(kFuzzy);
    section.SetRunParallel(true);
    section.Build();
    if (!section.IsDone()) return edges;
    if (refine) section.SimplifyResult(true, false);
    for (TopExp_Explorer e(section.Shape(), TopAbs_EDGE); e.More(); e.Next()) edges.push_back(e.Current());
  } catch (const Standard_Failure&) {
  }
  return edges;
}

// The bounded face reaches 3000 from `at` in both directions of the plane, and its section is
// approximated and has its edges merged. The other form cuts with an unlimited plane and keeps the
// edges as they come.
std::vector<TopoDS_Shape> CutBeyondEnd(const TopoDS_Shape& body, const gp_Pnt& at, const gp_Dir& normal, bool boundedFace) {
  if (boundedFace) {
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(at, normal), -3000, 3000, -3000, 3000).Face();
    return SectionEdges(body, face, true, true);
  }
  return SectionEdges(body, BRepBuilderAPI_MakeFace(gp_Pln(at, normal)).Face(), false, false);
}

// Projections of the faces fused into groups one face at a time; then the groups fused.
TopoDS_Shape FuseProjectedFaces(const COCCGeom3D& geom, TopTools_SequenceOfShape& projected,
                                const Handle(Geom_Plane)& plane, const std::vector<TopoDS_Shape>& faces) {
  std::vector<TopoDS_Shape> groups;
  for (const TopoDS_Shape& f : faces) {
    if (f.IsNull() || f.ShapeType() != TopAbs_FACE) continue;
    const TopoDS_Face p = geom.ProjectFaceOnPlane(TopoDS::Face(f), plane);
    if (p.IsNull()) continue;
    projected.Append(p);
    // The projection is fused into each group that accepts it. It starts a group of its own only
    // when no fuse worked, so more than one group means that some fuse failed.
    int merged = 0;
    for (TopoDS_Shape& g : groups)
      if (TopoDS_Shape fused = Fuse2(g, p, true); !fused.IsNull()) {
        g = fused;
        ++merged;
      }
    if (groups.empty() || merged == 0) groups.push_back(p);
  }
  if (groups.empty()) return {};
  TopoDS_Shape fused = groups.front();
  // A group that cannot be joined is passed over, and the shape fused so far is kept.
  for (size_t i = 1; i < groups.size(); ++i)
    if (TopoDS_Shape f = Fuse2(fused, groups[i], true); !f.IsNull()) fused = f;
  return fused;
}

// Test 3's extrusions: end faces square to X moved onto the end plane, the others projected.
TopTools_ListOfShape EndFaceExtrusions(const COCCGeom3D& geom, const std::vector<TopoDS_Shape>& faces,
                                       const Handle(Geom_Plane)& plane, double endX, double dx) {
  TopTools_ListOfShape out;
  for (const TopoDS_Shape& s : faces) {
    const TopoDS_Face& face = TopoDS::Face(s);
    TopoDS_Shape piece;
    BRepBuilderAPI_FindPlane find(face);
    if (find.Found() && Parallel(find.Plane()->Axis().Direction(), kX)) {
      gp_Pnt at = find.Plane()->Location();
      COCCGeom3D::SnapVectorComponents(at, 0.0);
      gp_Trsf move;
      // With the end at X = 0, a face at X = 12 moves by -12. It keeps its exact outline, which a
      // projection would have to rebuild.
      move.SetTranslation(gp_Vec(endX - at.X(), 0, 0));
      // The true asks for a copy of the geometry, so the face of the solid stays where it is.
      piece = BRepBuilderAPI_Transform(face, move, true).Shape();
    } else {
      // Test 3 puts its plane on the end itself, so projected faces start at the same X as the
      // moved ones and the prisms line up.
      piece = geom.ProjectFaceOnPlane(face, plane);
    }
    if (piece.IsNull()) continue;
    if (TopoDS_Shape p = Extrude(piece, dx); !p.IsNull()) out.Append(p);
  }
  return out;
}

// Appends shape by shape and leaves `more` as it was, because the run keeps the separate
// projections beside the joined ones.
void Join(TopTools_SequenceOfShape& into, const TopTools_SequenceOfShape& more) {
  for (const TopoDS_Shape& s : more) into.Append(s);
}

int NullEdges(const std::vector<TopoDS_Shape>& edges) {
  // -1 says that there were no edges to look at, as opposed to 0, where all of them have a curve.
  if (edges.empty()) return -1;
  int nulls = 0;
  for (const TopoDS_Shape& e : edges) {
    if (e.IsNull()) {
      ++nulls;
      continue;
    }
    double f = 0, l = 0;
    // An edge can exist without a 3D curve; it counts as null here because there is no curve to
    // draw.
    if (BRep_Tool::Curve(TopoDS::Edge(e), f, l).IsNull()) ++nulls;
  }
  return nulls;
}

}  // namespace

HeadTailFaces ClassifyHeadTailFaces(const TopoDS_Shape& solid) {
  HeadTailFaces out;
  if (solid.IsNull()) return out;
  COCCGeom3D geom;
  COCCBoundBox box(solid, true, false, false);
  for (TopExp_Explorer it(solid, TopAbs_FACE); it.More(); it.Next()) {
    const TopoDS_Face& face = TopoDS::Face(it.Current());
    Handle(Geom_Surface) surface = geom.GetBasisSurface(face);
    // The cast gives null for other surfaces. From here on a null plane means that the face is not
    // flat, unless the analysis below finds it to be.
    Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(surface);
    bool skip = false;
    // Skips when both values agree: a cylinder along X (true, true) or a cone not along X (false,
    // false). A cylinder across the bar and a cone along it stay and are sorted by LineTest.
    auto axial = [&skip](const gp_Dir& axis, bool cylinder) {
      // Holes along the bar are not seen from its ends; cones along it are looked at.
      if (cylinder == Parallel(axis, kX)) skip = true;
    };
    if (plane.IsNull()) {
      if (auto cyl = Handle(Geom_CylindricalSurface)::DownCast(surface); !cyl.IsNull()) {
        axial(cyl->Axis().Direction(), true);
      } else if (auto cone = Handle(Geom_ConicalSurface)::DownCast(surface); !cone.IsNull()) {
        axial(cone->Axis().Direction(), false);
      } else {
        // Surfaces of other types are analysed by shape: kind 1 is treated as a plane, 2 as a
        // cylinder and 3 as a cone. Other kinds stay without a plane and go to LineTest.
        FaceAxisInfo info;
        geom.AnalyzeFaceShape(face, info, false, 0.01);
        if (info.shapeKind == 1)
          plane = new Geom_Plane(info.centre, info.normalDir);
        else if (info.shapeKind == 2 || info.shapeKind == 3)
          axial(info.axisDir, info.shapeKind == 2);
      }
    }
    if (skip) continue;
    if (!plane.IsNull()) {
      const gp_Dir normal = plane->Axis().Direction();
      // A face whose normal is square to X is seen edge-on from both ends and would project to a
      // line. A normal 0.01 degrees off square (0.00017 rad) is still skipped, one 0.1 degrees off
      // (0.0017 rad) is not.
      if (std::abs(M_PI / 2 - normal.Angle(kX)) <= kAngular) continue;
      COCCBoundBox faceBox(face, true, false, false);
      // The head is asked first and `continue` ends the search, so a face accepted for both ends
      // is listed once, as head.
      if (box.IsEndFaceContained(faceBox, true, nullptr)) {
        out.head.push_back(face);
        continue;
      }
      if (box.IsEndFaceContained(faceBox, false, nullptr)) {
        out.tail.push_back(face);
        continue;
      }
    }
    // Tilted or inner planes and the curved faces that were kept end up here. A result of -1 puts
    // the face in no list.
    const int side = LineTest(geom, face, solid);
    if (side == 0) out.quasiHead.push_back(face);
    else if (side == 1) out.quasiTail.push_back(face);
  }
  return out;
}

HeadTailRun RunHeadTailTest(int variant, const TopoDS_Shape& solid) {
  HeadTailRun run;
  run.variant = variant;
  if (solid.IsNull()) return run;
  COCCGeom3D geom;
  if (variant != 2) {
    try {
      Handle(HLRBRep_Algo) hlr = new HLRBRep_Algo;
      hlr->Add(solid);
      // The view direction is -X, with Z as the X axis of the projected picture.
      hlr->Projector(HLRAlgo_Projector(gp_Ax2(gp_Pnt(-100, 0, 0), gp_Dir(-1, 0, 0), gp_Dir(0, 0, 1))));
      hlr->Update();
      hlr->Hide();
      run.outline = HLRBRep_HLRToShape(hlr).VCompound();
      if (!run.outline.IsNull()) {
        gp_Quaternion q;
        // The shortest turn from -X to Z, which is 90 degrees about Y.
        q.SetRotation(gp_Vec(-1, 0, 0), gp_Vec(0, 0, 1));
        gp_Trsf turn;
        turn.SetRotation(q);
        run.turnedOutline = BRepBuilderAPI_Transform(run.outline, turn, true).Shape();
        for (TopExp_Explorer e(run.turnedOutline, TopAbs_EDGE); e.More(); e.Next())
          run.turnedOutlineEdges += !e.Current().IsNull();
      }
    } catch (const Standard_Failure&) {
      // The outline is an extra: when it fails, the faces, bodies and edges below are still
      // computed.
      run.outline.Nullify();
    }
  }

  uint32_t t0 = 0, t1 = 0, t2 = 0, t3 = 0;
  // The stamps are chained, the end of one stage being the start of the next. Building the box and
  // the planes after t1 therefore counts as head time.
  MakeTimeStamp("", &t0);
  run.faces = ClassifyHeadTailFaces(solid);
  MakeTimeStamp("", &t1);
  run.facesTime = FormatElapsedTime("FACES", t0, t1);
  run.facesMs = t1 - t0;

  COCCBoundBox box(solid, true, false, false);
  const double far = variant == 3 ? 0 : kPlaneOffset;
  Handle(Geom_Plane) headPlane = new Geom_Plane(gp_Pnt(box.xMin - far, box.yMin, box.zMin), gp_Dir(-1, 0, 0));
  Handle(Geom_Plane) tailPlane = new Geom_Plane(gp_Pnt(box.xMax + far, box.yMax, box.zMax), gp_Dir(1, 0, 0));
  const gp_Pnt headCut(box.xMin - kSectionOffset, box.yMin, box.zMin), tailCut(box.xMax + kSectionOffset, box.yMax, box.zMax);

  // One routine serves both ends: the references below pick the run's fields for the chosen side,
  // so results are written straight into `run`. It needs the sorted faces and both planes.
  auto end = [&](bool head) {
    const auto& faces = head ? run.faces.head : run.faces.tail;
    const auto& quasi = head ? run.faces.quasiHead : run.faces.quasiTail;
    const Handle(Geom_Plane)& plane = head ? headPlane : tailPlane;
    const double dx = head ? -kExtrusion : kExtrusion;
    TopoDS_Shape& body = head ? run.headBody : run.tailBody;
    TopTools_SequenceOfShape& joined = head ? run.headProjection : run.tailProjection;
    TopTools_SequenceOfShape& own = head ? run.headProjected : run.tailProjected;
    TopTools_SequenceOfShape& other = head ? run.quasiHeadProjected : run.quasiTailProjected;
    if (variant == 1) {
      own = ProjectFacesOnPlane(geom, faces, plane);
      other = ProjectFacesOnPlane(geom, quasi, plane);
      Join(joined, own);
      Join(joined, other);
      // `head` is passed as the refine flag, so edges are merged on the head body but not on the
      // tail body.
      body = FuseAll(ExtrudeFaces(joined, dx), head, true, true);
    } else if (variant == 2) {
      const TopoDS_Shape a = FuseProjectedFaces(geom, own, plane, faces);
      const TopoDS_Shape b = FuseProjectedFaces(geom, other, plane, quasi);
      // Both projections are fused when both exist, otherwise the one that exists is taken. If
      // there is none, nothing is joined and the body stays null.
      TopoDS_Shape projection = !a.IsNull() && !b.IsNull() ? Fuse2(a, b, true) : !a.IsNull() ? a : b;
      if (!projection.IsNull()) joined.Append(projection);
      for (const TopoDS_Shape& p : ExtrudeFaces(joined, dx)) body = body.IsNull() ? p : Fuse2(body, p, false);
    } else {
      // Test 3 goes straight from faces to prisms, so the projection sequences of the run stay
      // empty.
      std::vector<TopoDS_Shape> all(faces);
      all.insert(all.end(), quasi.begin(), quasi.end());
      body = FuseAll(EndFaceExtrusions(geom, all, plane, head ? box.xMin : box.xMax, dx), false, true, true);
    }
    const bool bounded = variant == 1 && head;
    // The cut is parallel to the end plane. A null body simply gives no edges.
    auto edges = CutBeyondEnd(body, head ? headCut : tailCut, plane->Axis().Direction(), bounded);
    (head ? run.headEdges : run.tailEdges) = std::move(edges);
  };
  end(true);
  MakeTimeStamp("", &t2);
  run.headTime = FormatElapsedTime("H-DXF", t1, t2);
  run.headMs = t2 - t1;
  end(false);
  MakeTimeStamp("", &t3);
  run.tailTime = FormatElapsedTime("T-DXF", t2, t3);
  run.tailMs = t3 - t2;
  // Counted after the last stamp, so that it does not add to the tail time.
  run.headNull = NullEdges(run.headEdges);
  run.tailNull = NullEdges(run.tailEdges);
  return run;
}

std::string HeadTailReport(const HeadTailRun& run, const std::string& profileName) {
  const char* titles[3] = {"Simply_Projections. Test_1 on ( %s )\r\n\r\n", "Recursive_Fusion_Projections. Test_2 on ( %s )\r\n\r\n",
                           "Smart_Projections. Test_3 on ( %s )\r\n\r\n"};
  // The clamp keeps the index inside the three titles: variant 0 uses the first one, variant 9 the
  // third.
  const std::string title = platform::Format(titles[std::clamp(run.variant, 1, 3) - 1], profileName.c_str());
  // Stages of 120, 340 and 310 ms give 770, shown once more as 0.77 seconds. The casts to long
  // match the %ld of the formats.
  const long total = static_cast<long>(run.facesMs) + static_cast<long>(run.headMs) + static_cast<long>(run.tailMs);
  const std::string totals =
      platform::Format("Total Time = [ %ld + %ld + %ld = %ld millisec = ", static_cast<long>(run.facesMs),
                       static_cast<long>(run.headMs), static_cast<long>(run.tailMs), total) +
      platform::FormatFixed(total / 1000.0, 3) + " sec ]";
  const auto& f = run.faces;
  return title +
         platform::Format("[Faces] Head+QuasiH=[%ld+%ld]=[%ld], Tail+QuasiT=[%ld+%ld]=[%ld]\r\n\r\n",
                          static_cast<long>(f.head.size()), static_cast<long>(f.quasiHead.size()),
                          static_cast<long>(f.head.size() + f.quasiHead.size()), static_cast<long>(f.tail.size()),
                          static_cast<long>(f.quasiTail.size()), static_cast<long>(f.tail.size() + f.quasiTail.size())) +
         run.facesTime + "\r\n\r\n" + run.headTime + "\r\n\r\n" + run.tailTime + "\r\n\r\n" + totals;
}

std::string HeadTailEdgeCounts(const HeadTailRun& run) {
  const int head = static_cast<int>(run.headEdges.size()), tail = static_cast<int>(run.tailEdges.size());
  if (run.variant == 1) return platform::Format("Head [ %d edges ],   Tail [ %d edges ]", head, tail);
  if (run.variant == 3)
    return platform::Format("Head [ %d edges,  %d null ],   Tail [ %d edges,  %d null ]", head, run.headNull, tail,
                            run.tailNull);
  return {};
}

}  // namespace ui
