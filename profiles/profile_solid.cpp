// The Open CASCADE shape of the whole bar: the extruded section (or a skin when the section does
// not close), trimmed at both ends by the bar's end cuts.
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <cstdio>

#include "core/app_log.h"
#include "core/runtime_data.h"
#include "geom3d/occ_geom3d.h"
#include "model/points.h"
#include "model/qbar.h"
#include "profiles/qprofile.h"
#include "profiles/solid_cache.h"
#include "sections/dxf_section_edges.h"
#include "sections/section_builder.h"
#include "platform/reals.h"

namespace profiles {
namespace {

using platform::kPi;

using sections::DxfPointFromSection;
using sections::SectionPointFromDxf;

bool FillDxf() { return cpdata && cpdata->FillDxf != 0; }
bool UseBrepAlgoApi() { return cpdata && cpdata->UseBrepalgoApi != 0; }

// Section point (u, v) placed at distance x along the bar; the section plane itself is x = 0 in
// bar coordinates.
gp_Pnt OnBar(double x, double u, double v) {
  gp_Pnt p = SectionPointFromDxf(u, v);
  p.SetX(x);
  return p;
}

// The middle point of a drawing arc (counter-clockwise from its first to its second point).
void ArcMiddle(const MEntity& e, double& u, double& v) {
  // The angles come from atan2, so an arc passing the 180 degree direction has a negative
  // difference. From 90 to 270 degrees, a2 is -90, the sweep -180 becomes 180 and the middle lies
  // at 180. Coinciding end points count as a full turn.
  double a1 = std::atan2(e.y1 - e.yc, e.x1 - e.xc), a2 = std::atan2(e.y2 - e.yc, e.x2 - e.xc);
  double sweep = a2 - a1;
  if (sweep <= 0) sweep += 2 * kPi;
  double r = std::hypot(e.x1 - e.xc, e.y1 - e.yc), am = a1 + sweep / 2;
  u = e.xc + r * std::cos(am);
  v = e.yc + r * std::sin(am);
}

// The edge of one outline entity in the section plane; null for other types or degenerate ones.
TopoDS_Edge EntityEdge(const MEntity& e) {
  // Lines up to 0.01 long are dropped. An arc is built through three distinct points, its middle
  // telling which of the two arcs between the end points is meant. Circles yield no edge here;
  // BuildEdgeSkin makes theirs itself.
  gp_Pnt p1 = SectionPointFromDxf(e.x1, e.y1), p2 = SectionPointFromDxf(e.x2, e.y2);
  if (e.type == MENTITY_LINE) {
    if (p1.Distance(p2) <= 0.01) return {};
    return BRepBuilderAPI_MakeEdge(p1, p2).Edge();
  }
  if (e.type == MENTITY_ARC) {
    double mu, mv;
    ArcMiddle(e, mu, mv);
    gp_Pnt pm = SectionPointFromDxf(mu, mv);
    if (p1.Distance(pm) <= 0 || pm.Distance(p2) <= 0 || p1.Distance(p2) <= 0) return {};
    GC_MakeArcOfCircle arc(p1, pm, p2);
    if (!arc.IsDone()) return {};
    return BRepBuilderAPI_MakeEdge(arc.Value()).Edge();
  }
  return {};
}

// Crossings of the ray from (u, v) towards +u with one outline entity: lines by the half-open
// rule, arcs (counter-clockwise from the first to the second point) and circles by their circle.
int RayCrossings(const MEntity& e, double u, double v) {
  if (e.type == MENTITY_LINE) {
    // A vertex shared by two lines counts once: at v = 5, a line from y 0 to 5 gives none and the
    // next from 5 to 10 gives one. Horizontal lines drop out too, which keeps the division below
    // from having a zero divisor.
    if ((e.y1 > v) == (e.y2 > v)) return 0;
    const double x = e.x1 + (v - e.y1) * (e.x2 - e.x1) / (e.y2 - e.y1);
    return x > u ? 1 : 0;
  }
  if (e.type != MENTITY_ARC && e.type != MENTITY_CIRCLE) return 0;
  const double r = std::hypot(e.x1 - e.xc, e.y1 - e.yc), dy = v - e.yc;
  // A ray that just touches the circle counts as no crossing, leaving the parity unchanged.
  if (std::fabs(dy) >= r) return 0;
  const double dx = std::sqrt(r * r - dy * dy);
  int n = 0;
  for (double x : {e.xc - dx, e.xc + dx}) {
    if (x <= u) continue;
    if (e.type == MENTITY_CIRCLE) {
      ++n;
      continue;
    }
    const double a1 = std::atan2(e.y1 - e.yc, e.x1 - e.xc), a2 = std::atan2(e.y2 - e.yc, e.x2 - e.xc);
    // Measures the crossing from the arc's start. For an arc from -90 to 90 degrees the sweep is
    // 180: the right crossing lies at 90 and counts, the left one at 270 and does not.
    double sweep = a2 - a1, at = std::atan2(v - e.yc, x - e.xc) - a1;
    if (sweep <= 0) sweep += 2 * kPi;
    if (at < 0) at += 2 * kPi;
    if (at <= sweep) ++n;
  }
  return n;
}

// Turns and revolves a face or an edge compound onto the bend of the bar.
TopoDS_Shape Revolve(const TopoDS_Shape& s, const BarShapeValues& v, double angleIntern, double maxX,
                     double maxY) {
  // The bend must not be zero, since `reach` divides by its half-angle tangent; callers use Prism
  // for that case. The section is first tilted by half the bend so that it points at the axis,
  // then swept through the whole bend. For length 2000 and bend 60, `reach` is 1000 / tan 30,
  // about 1732.
  const double a = v.bend / 2 * kPi / 180, half = v.length / 2, reach = half / std::tan(a);
  gp_Trsf turn;
  gp_Ax1 axis;
  // The inside direction picks the section side nearest the axis as the fixed edge, so the bar
  // length is the chord there and the outer side becomes longer. The tilt sign, axis position and
  // axis direction belong together; changing one alone would stop the far end from landing at x =
  // length.
  if (angleIntern == 90) {
    turn.SetRotation(gp_Ax1(gp_Pnt(0, -maxX, 0), gp_Dir(0, 0, 1)), a);
    axis = gp_Ax1(gp_Pnt(half, -maxX - reach, 0), gp_Dir(0, 0, -1));
  } else if (angleIntern == 180) {
    turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 0)), -a);
    axis = gp_Ax1(gp_Pnt(half, 0, -reach), gp_Dir(0, 1, 0));
  } else if (angleIntern == 270) {
    turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), -a);
    axis = gp_Ax1(gp_Pnt(half, reach, 0), gp_Dir(0, 0, 1));
  } else {
    turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, maxY), gp_Dir(0, 1, 0)), a);
    axis = gp_Ax1(gp_Pnt(half, 0, reach + maxY), gp_Dir(0, -1, 0));
  }
  TopoDS_Shape turned = BRepBuilderAPI_Transform(s, turn, true).Shape();
  return BRepPrimAPI_MakeRevol(turned, axis, v.bend * kPi / 180).Shape();
}

TopoDS_Shape Prism(const TopoDS_Shape& s, double L) {
  return BRepPrimAPI_MakePrism(s, gp_Vec(L, 0, 0), false, true).Shape();
}

bool ValidFace(const TopoDS_Shape& face) {
  return !face.IsNull() && BRepCheck_Analyzer(face).IsValid();
}

// The outer face with the face of each other wire subtracted.
TopoDS_Shape FaceMinusHoles(const TopoDS_Wire& outer, const TopTools_ListOfShape& wires) {
  // Every wire other than `outer` is treated as a hole, whatever its nesting. A failed cut gives a
  // null shape, which the caller takes as failure.
  TopoDS_Shape face = BRepBuilderAPI_MakeFace(outer, false).Face();
  for (TopTools_ListOfShape::Iterator it(wires); it.More(); it.Next()) {
    if (it.Value().IsSame(outer)) continue;
    TopoDS_Face hole = BRepBuilderAPI_MakeFace(TopoDS::Wire(it.Value()), false).Face();
    if (hole.IsNull()) continue;
    BRepAlgoAPI_Cut cut(face, hole);
    if (!cut.IsDone()) return {};
    face = cut.Shape();
  }
  // The cut leaves a compound: its single face is the section.
  int faces = 0;
  TopoDS_Shape single;
  for (TopExp_Explorer ex(face, TopAbs_FACE); ex.More(); ex.Next()) ++faces, single = ex.Current();
  // One face is returned by itself, none as a null shape, and several as the whole compound.
  return faces == 1 ? single : faces == 0 ? TopoDS_Shape() : face;
}

}  // namespace

// Looks for arcs and circles alone, so an empty outline counts as straight.
bool QProfile::OutlineIsStraight() const {
  const MEntity* e = outlineEntities.first;
  for (int i = 0; i < outlineEntities.count; ++i, e = e->next)
    if (e->type == MENTITY_ARC || e->type == MENTITY_CIRCLE) return false;
  return true;
}

// On a failed cut the result still holds the uncut solid, so the bar keeps a shape. The filled
// solids are trimmed as well only when UseBrepAlgoApi() is on.
void QProfile::StoreWithEndCuts(const TopoDS_Shape& solid) {
  BarShapeValues v = BarValues();
  EndCutResult r =
      CutBarEnds(solid, v, fromQvPro != 0, internalAngle, UseBrepAlgoApi(), &Solids().filledSolids);
  Solids().profileSolid = r.solid;
}

void QProfile::MoveBarShape(const double offset[3]) {
  // First: in a document the extrusion builds the solid again.
  BuildExtrusion();
  // The shift is applied to the finished shapes as a location and is not recorded here, so a later
  // rebuild returns them to the unshifted place.
  gp_Trsf move;
  move.SetTranslation(gp_Vec(offset[0], offset[1], offset[2]));
  const TopLoc_Location at(move);
  BarSolids& solids = Solids();
  if (!solids.profileSolid.IsNull()) solids.profileSolid.Move(at);
  for (TopoDS_Shape& filled : solids.filledSolids)
    if (!filled.IsNull()) filled.Move(at);
}

// Looks for finished solids under a key and builds them on a miss. An empty key turns off both
// lookup and storing. Reference points are shown on a hit too, because the skipped build would
// have done it.
void QProfile::CompileOCC(ProfilePresenter* presenter, int) {
  const std::string key = SolidCacheKey(*this, FillDxf(), UseBrepAlgoApi());
  if (!key.empty() && FindCachedSolids(key, Solids())) {
    ShowReferencePoints(presenter);
    return;
  }
  BuildSolids(presenter);
  if (!key.empty()) CacheSolids(key, Solids());
}

// Tries the representations in turn. With `galvornFlag` set, CompileOCC_ExtrudeSOLID comes first
// and its 0 leads on to the general path. A straight outline without bend, offsets or filling
// needs no Boolean cut, since BuildSkinFaces puts each corner on the cut directly. Otherwise come
// filled wires if asked for, then one closed face, and last a skin swept from the edges.
void QProfile::BuildSolids(ProfilePresenter* presenter) {
  const BarShapeValues v = BarValues();
  const bool straight = OutlineIsStraight();
  if (galvornFlag) {
    if (CompileOCC_ExtrudeSOLID(presenter)) return;
  } else if (straight && v.bend == 0 && v.offsetLeft == 0 && v.offsetRight == 0 && !FillDxf()) {
    BuildSkinFaces(presenter);
    ShowReferencePoints(presenter);
    return;
  }
  Solids().profileSolid.Nullify();
  TopoDS_Shape solid;
  if (FillDxf()) {
    DebugTrace("QProfile::CompileOCC bFillDxf = TRUE");
    TopTools_ListOfShape wires;
    std::vector<std::string> names;
    {
      sections::CProfileSectionBuilder builder;
      sections::DxfEntitiesToEdges(builder, outlineEntities, wires, &names, 1);
    }
    Solids().filledSolids.clear();
    Solids().filledNames.clear();
    BRep_Builder bb;
    TopoDS_Compound compound;
    bool any = false;
    int k = 0, i = 0;
    for (TopTools_ListOfShape::Iterator it(wires); it.More(); it.Next(), ++i) {
      // Relies on DxfEntitiesToEdges giving one name per wire, in the same order.
      const std::string& name = names[static_cast<size_t>(i)];
      const std::string next = static_cast<size_t>(i + 1) < names.size() ? names[i + 1] : "";
      // Numbers the wires within a run of equal names, which must therefore be adjacent. Names A,
      // A, B become A_1, A_2 and B: a name that stands alone gets no suffix.
      ++k;
      // Caught per wire, so one that cannot be filled does not cost the others.
      try {
        TopoDS_Face face = BRepBuilderAPI_MakeFace(TopoDS::Wire(it.Value()), false).Face();
        if (face.IsNull()) continue;
        TopoDS_Shape filled = v.bend == 0 ? Prism(face, v.length) : Revolve(face, v, internalAngle, extentMaxX, extentMaxY);
        if (!any) bb.MakeCompound(compound), any = true;
        bb.Add(compound, filled);
        Solids().filledSolids.push_back(filled);
        char label[300];
        if (k <= 1 && name != next)
          std::snprintf(label, sizeof label, "%s", name.c_str());
        else
          std::snprintf(label, sizeof label, "%s_%d", name.c_str(), k);
        Solids().filledNames.push_back(label);
      } catch (const Standard_Failure&) {
      }
      if (name != next) k = 0;
    }
    // Without a single filled solid, `solid` stays null and the outline path below takes over.
    if (any) solid = compound;
  }
  if (solid.IsNull()) {
    BRepBuilderAPI_MakeWire maker;
    TopTools_ListOfShape edges;
    const MEntity* e = outlineEntities.first;
    for (int i = 0; i < outlineEntities.count; ++i, e = e->next) {
      try {
        TopoDS_Edge edge = EntityEdge(*e);
        if (!edge.IsNull()) edges.Append(edge);
      } catch (const Standard_Failure&) {
      }
    }
    try {
      // Adding the edges as a list lets the maker connect them in whatever order they were drawn.
      // Separate loops, such as an outline with a hole, do not form one wire and end up in the
      // edge skin.
      if (!edges.IsEmpty()) maker.Add(edges);
      // IsDone() has to be tested first, because Wire() throws on an unfinished maker.
      if (!edges.IsEmpty() && maker.IsDone() && BRep_Tool::IsClosed(maker.Wire())) {
        BRepBuilderAPI_MakeFace face(maker.Wire(), false);
        // A self-crossing outline gives a face the kernel builds but cannot use.
        if (face.IsDone() && ValidFace(face.Face())) solid = Prism(face.Face(), v.length);
      }
    } catch (const Standard_Failure&) {
      solid.Nullify();
    }
    // Last resort for open, disconnected or invalid outlines: walls without end faces, turned
    // outward before the end cuts.
    if (solid.IsNull()) solid = OrientedOutward(BuildEdgeSkin());
  }
  StoreWithEndCuts(solid);
  ShowReferencePoints(presenter);
}

// Makes one four-cornered wall per outline line, without end faces. The corners come from GetCutX,
// so the walls are already trimmed and must not go through StoreWithEndCuts.
void QProfile::BuildSkinFaces(ProfilePresenter*) {
  Solids().profileSolid.Nullify();
  BRep_Builder bb;
  TopoDS_Compound compound;
  bb.MakeCompound(compound);
  const double L = BarValues().length;
  const MEntity* e = outlineEntities.first;
  for (int i = 0; i < outlineEntities.count; ++i, e = e->next) {
    if (e->type != MENTITY_LINE) continue;
    const double x1 = e->x1, y1 = e->y1, x2 = e->x2, y2 = e->y2;
    try {
      // A bar of practically no length would give walls of zero area, so the section's lines are
      // stored as plain edges.
      if (std::fabs(L) < 1e-4) {
        gp_Pnt a = SectionPointFromDxf(x1, y1), b = SectionPointFromDxf(x2, y2);
        if (a.Distance(b) > 0) bb.Add(compound, BRepBuilderAPI_MakeEdge(a, b).Edge());
        continue;
      }
      // GetCutX gives negated positions, hence the minus signs; end 2 is the start and 1 the far
      // end. The order start, start, far, far runs round the wall without crossing itself.
      gp_Pnt p1 = OnBar(-GetCutX(x1, y1, 2), x1, y1), p2 = OnBar(-GetCutX(x2, y2, 2), x2, y2);
      gp_Pnt p3 = OnBar(-GetCutX(x2, y2, 1), x2, y2), p4 = OnBar(-GetCutX(x1, y1, 1), x1, y1);
      if (p1.Distance(p2) <= 0.01) continue;
      BRepBuilderAPI_MakePolygon poly(p1, p2, p3, p4, true);
      if (!poly.IsDone()) continue;
      // Restricted to planes: a wall whose four corners are not coplanar yields no face and is
      // left out.
      BRepBuilderAPI_MakeFace face(poly.Wire(), true);
      if (face.IsDone()) bb.Add(compound, face.Face());
    } catch (const Standard_Failure&) {
    }
  }
  Solids().profileSolid = OrientedOutward(compound);
}

// Sweeps the loose outline edges, straight or round the bend, so the outline need not be closed.
// If the sweep fails, the flat edges are returned so that something can still be shown.
TopoDS_Shape QProfile::BuildEdgeSkin() {
  BRep_Builder bb;
  TopoDS_Compound compound;
  bb.MakeCompound(compound);
  const MEntity* e = outlineEntities.first;
  for (int i = 0; i < outlineEntities.count; ++i, e = e->next) {
    // Applies to circles too: their two stored points must lie apart, as they divide the circle in
    // two.
    if (std::hypot(e->x2 - e->x1, e->y2 - e->y1) <= 0.01) continue;
    try {
      if (e->type == MENTITY_CIRCLE) {
        gp_Pnt c = SectionPointFromDxf(e->xc, e->yc);
        gp_Pnt p1 = SectionPointFromDxf(e->x1, e->y1), p2 = SectionPointFromDxf(e->x2, e->y2);
        gp_Circ circ(gp_Ax2(c, gp_Dir(1, 0, 0)), c.Distance(p1));
        // The arcs from p1 to p2 and from p2 to p1 together make the full circle; the axis along
        // the bar puts it in the section plane.
        bb.Add(compound, BRepBuilderAPI_MakeEdge(circ, p1, p2).Edge());
        bb.Add(compound, BRepBuilderAPI_MakeEdge(circ, p2, p1).Edge());
      } else {
        TopoDS_Edge edge = EntityEdge(*e);
        if (!edge.IsNull()) bb.Add(compound, edge);
      }
    } catch (const Standard_Failure&) {
    }
  }
  BarShapeValues v = BarValues();
  try {
    if (v.bend == 0) return Prism(compound, v.length);
    return Revolve(compound, v, internalAngle, extentMaxX, extentMaxY);
  } catch (const Standard_Failure&) {
    return compound;
  }
}

// Whether a point of the section (drawing coordinates) lies in the profile's material: inside an
// odd number of its outlines.
bool QProfile::InMaterial(double u, double v) const {
  // In a round tube, a ray from the hole crosses the inner and outer circle once each, 2 and so
  // outside the material. From the wall it crosses 1 or 3 times, which is odd.
  int crossings = 0;
  const MEntity* e = outlineEntities.first;
  for (int i = 0; i < outlineEntities.count; ++i, e = e->next) crossings += RayCrossings(*e, u, v);
  return crossings % 2 == 1;
}

// The walls of a skin face away from the material, whatever the direction each outline was drawn
// in: the side the light falls on, a face picked for a direction and the sign of the volume follow.
TopoDS_Shape QProfile::OrientedOutward(const TopoDS_Shape& skin) const {
  BRep_Builder bb;
  TopoDS_Compound out;
  bb.MakeCompound(out);
  bool any = false;
  for (TopExp_Explorer ex(skin, TopAbs_FACE); ex.More(); ex.Next()) {
    TopoDS_Face face = TopoDS::Face(ex.Current());
    BRepAdaptor_Surface surface(face);
    // Samples the normal at the middle of the face's parameter range, away from its edges.
    const double um = (surface.FirstUParameter() + surface.LastUParameter()) / 2;
    const double vm = (surface.FirstVParameter() + surface.LastVParameter()) / 2;
    BRepLProp_SLProps props(surface, um, vm, 1, 1e-7);
    if (props.IsNormalDefined()) {
      gp_Dir n = props.Normal();
      // The surface normal ignores the face's orientation flag, so a reversed face needs it
      // flipped by hand.
      if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
      const gp_Pnt at = props.Value();
      double u0, v0, u1, v1;
      DxfPointFromSection(at, u0, v0);
      // Steps 0.01 along the normal and maps both points back to the drawing. If the step ends in
      // material, the face looks inward and is reversed. A normal along the bar hardly moves the
      // section point, so below 1e-6 the face is left as it is.
      DxfPointFromSection(at.Translated(gp_Vec(n) * 0.01), u1, v1);
      if (std::hypot(u1 - u0, v1 - v0) > 1e-6 && InMaterial(u1, v1)) face.Reverse();
    }
    bb.Add(out, face);
    any = true;
  }
  // A shape without faces, such as the edges of a zero-length bar, is returned unchanged rather
  // than as an empty compound.
  return any ? TopoDS_Shape(out) : skin;
}

// Repeats points 1 to 8 at both bar ends, giving up to 16 as missing ones are skipped. The point's
// z becomes minus the bar's y and its y the bar's z. The ends are taken as square at 0 and L.
std::vector<gp_Pnt> QProfile::ReferencePointsOnBar() const {
  std::vector<gp_Pnt> points;
  if (!fromQvPro) return points;
  const double L = bar ? bar->length : 0;
  for (double x : {0.0, L})
    for (int i = 1; i <= 8; ++i)
      if (refPoint[i]) points.emplace_back(x, -refPoint[i]->z, refPoint[i]->y);
  return points;
}

void QProfile::ShowReferencePoints(ProfilePresenter* presenter) const {
  if (presenter && fromQvPro) presenter->ShowReferencePoints(ReferencePointsOnBar());
}

// Returns 1 once the solid is stored, or 0 when the outline gives no usable face, upon which
// BuildSolids goes on with its other methods.
int QProfile::CompileOCC_ExtrudeSOLID(ProfilePresenter* presenter) {
  DebugTrace("QProfile::CompileOCC_ExtrudeSOLID");
  Solids().profileSolid.Nullify();
  const BarShapeValues v = BarValues();
  TopTools_ListOfShape wires;
  {
    sections::CProfileSectionBuilder builder;
    sections::DxfEntitiesToEdges(builder, outlineEntities, wires, nullptr, 1);
  }
  if (wires.IsEmpty()) return 0;
  TopoDS_Shape prism;
  try {
    // The outer boundary is the path that encloses the most; the builder's order is by layer.
    COCCGeom3D toolkit;
    TopoDS_Wire outer;
    // Starts below zero so that even a wire of zero area is accepted; on equal areas the earlier
    // wire stays.
    double largest = -1;
    for (TopTools_ListOfShape::Iterator it(wires); it.More(); it.Next()) {
      TopoDS_Wire w = TopoDS::Wire(it.Value());
      double area = toolkit.GetWireArea(w);
      if (area > largest) largest = area, outer = w;
    }
    TopoDS_Shape face = FaceMinusHoles(outer, wires);
    // Raising here sends an unusable face through the same handler as a kernel failure, so both
    // return 0.
    if (face.IsNull() || !ValidFace(face)) Standard_Failure::Raise("face");
    prism = Prism(face, v.length);
  } catch (const Standard_Failure&) {
    DebugTrace("CompileOCC_ExtrudeSOLID Faild DXF extrusion");
    return 0;
  }
  StoreWithEndCuts(prism);
  ShowReferencePoints(presenter);
  return 1;
}

}  // namespace profiles
