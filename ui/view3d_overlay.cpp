/*
 * Turns plain view state (points, angles, faces, flags) into helper graphics that cannot be
 * picked. A setter packs its data by value into a drawing function inside a COverlayDrawing, and
 * Replace swaps that object into its slot and hands it to the scene; the function itself runs when
 * the presentation is computed. Several setters first compare with what is already shown, so
 * repeated calls during cursor moves cost little. Marked faces sit in a map by index instead of a
 * fixed slot, and they share a see-through layer with the highlighted face and the sketch plane.
 * The scene must outlive the overlay, whose destructor still uses it.
 */
#include "ui/view3d_overlay.h"

#include <BRep_Tool.hxx>
#include <Graphic3d_ArrayOfPoints.hxx>
#include <Graphic3d_ArrayOfPolylines.hxx>
#include <Graphic3d_ArrayOfSegments.hxx>
#include <Graphic3d_ArrayOfTriangles.hxx>
#include <Graphic3d_AspectFillArea3d.hxx>
#include <Graphic3d_AspectLine3d.hxx>
#include <Graphic3d_AspectMarker3d.hxx>
#include <Graphic3d_Group.hxx>
#include <Graphic3d_TransformPers.hxx>
#include <Graphic3d_ZLayerSettings.hxx>
#include <Poly_Triangulation.hxx>
#include <Prs3d_Arrow.hxx>
#include <Prs3d_Presentation.hxx>
#include <Prs3d_Text.hxx>
#include <Prs3d_TextAspect.hxx>
#include <TColStd_HArray1OfByte.hxx>
#include <TopLoc_Location.hxx>
#include <V3d_Viewer.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <functional>

#include "ui/view3d_scene.h"
#include "platform/reals.h"

namespace view3d {

namespace {

using platform::kPi;
constexpr int kTripodCorner = 35;  // pixels from the window's lower corners

// Quantity_TOC_RGB means linear components, so 0.8 looks brighter on screen than 0.8 in sRGB
// would.
Quantity_Color Rgb(double r, double g, double b) { return Quantity_Color(r, g, b, Quantity_TOC_RGB); }

// An overlay drawing: what `draw` adds to the presentation, nothing pickable.
class COverlayDrawing : public AIS_InteractiveObject {
 public:
  using Draw = std::function<void(const Handle(Prs3d_Presentation)&)>;
  // The drawing function outlives the setter that made it, so it has to capture its data by value;
  // a reference to a setter's local would dangle by the time Compute runs.
  COverlayDrawing(Draw draw, bool infinite) : draw_(std::move(draw)), infinite_(infinite) {}
  DEFINE_STANDARD_RTTI_INLINE(COverlayDrawing, AIS_InteractiveObject)

 protected:
  // The display mode is ignored, so a drawing looks the same in whichever mode it is computed.
  void Compute(const Handle(PrsMgr_PresentationManager)&, const Handle(Prs3d_Presentation)& prs,
               const Standard_Integer) override {
    // Compute can run more than once for one object; without the clear, a second run would stack
    // its groups on the first.
    prs->Clear();
    draw_(prs);
    // Outside fit-all: the drawings go with the view, not with the piece.
    if (infinite_) prs->SetInfiniteState(true);
  }
  // The base class requires this method. Leaving it empty creates no sensitive entities, so clicks
  // and detection pass through to the piece behind.
  void ComputeSelection(const Handle(SelectMgr_Selection)&, const Standard_Integer) override {}

 private:
  Draw draw_;
  bool infinite_;
};

// An unlit fill shows its colour exactly as given, whatever the lights or the face's angle, and
// therefore needs no normals in the triangle arrays.
Handle(Graphic3d_AspectFillArea3d) Unlit(const Quantity_ColorRGBA& colour) {
  Handle(Graphic3d_AspectFillArea3d) a = new Graphic3d_AspectFillArea3d();
  a->SetInteriorStyle(Aspect_IS_SOLID);
  a->SetShadingModel(Graphic3d_TypeOfShadingModel_Unlit);
  a->SetInteriorColor(colour);
  a->SetEdgeOff();
  // Blending is switched on only for a colour with alpha below 1; opaque fills such as the tripod
  // arrows stay in the normal opaque pass.
  if (colour.Alpha() < 1) a->SetAlphaMode(Graphic3d_AlphaMode_Blend);
  return a;
}

// The aspect's constructor takes RGB only, which would lose the alpha; hence the second colour
// call and the blend mode for translucent lines.
Handle(Graphic3d_AspectLine3d) Line(const Quantity_ColorRGBA& colour, Aspect_TypeOfLine type, double width) {
  Handle(Graphic3d_AspectLine3d) a = new Graphic3d_AspectLine3d(colour.GetRGB(), type, width);
  a->SetInteriorColor(colour);  // a line's colour, with its alpha
  if (colour.Alpha() < 1) a->SetAlphaMode(Graphic3d_AlphaMode_Blend);
  return a;
}

// Puts all segments in one new group with one aspect. Segments of another colour need a separate
// call, as the sketch plane does for its rubber line.
void AddSegments(const Handle(Prs3d_Presentation)& prs, const std::vector<std::pair<gp_Pnt, gp_Pnt>>& segments,
                 const Handle(Graphic3d_AspectLine3d)& aspect) {
  if (segments.empty()) return;
  // The array's size is fixed at creation and counts vertices, two per segment: the sketch plane's
  // 6 lines need 12.
  Handle(Graphic3d_ArrayOfSegments) lines = new Graphic3d_ArrayOfSegments(static_cast<int>(segments.size() * 2));
  for (const auto& [a, b] : segments) lines->AddVertex(a), lines->AddVertex(b);
  Handle(Graphic3d_Group) g = prs->NewGroup();
  g->SetGroupPrimitivesAspect(aspect);
  g->AddPrimitiveArray(lines);
}

// The triangles of a face's own mesh (the one the shaded piece made), placed.
Handle(Graphic3d_ArrayOfTriangles) FaceTriangles(const TopoDS_Face& face) {
  TopLoc_Location loc;
  // The null test comes first because Triangulation reads the face's underlying shape. It also
  // fills loc, the placement of the mesh within the model.
  const Handle(Poly_Triangulation) mesh = face.IsNull() ? nullptr : BRep_Tool::Triangulation(face, loc);
  // A face that has not been meshed yields null, and so does a mesh without triangles; FaceDrawing
  // passes that null on.
  if (mesh.IsNull() || mesh->NbTriangles() == 0) return nullptr;
  const gp_Trsf place = loc.Transformation();
  // Vertices are not shared between triangles, so the array needs three for each: a mesh of 10
  // triangles takes 30.
  Handle(Graphic3d_ArrayOfTriangles) t = new Graphic3d_ArrayOfTriangles(mesh->NbTriangles() * 3);
  const bool reversed = face.Orientation() == TopAbs_REVERSED;
  for (int i = 1; i <= mesh->NbTriangles(); ++i) {
    int a, b, c;
    mesh->Triangle(i).Get(a, b, c);
    // The mesh follows the surface, not the face's orientation. Swapping two corners, (1, 2, 3) to
    // (1, 3, 2), makes the winding of a reversed face agree with its outer side.
    if (reversed) std::swap(b, c);
    // Mesh nodes are stored in the face's local coordinates and counted from 1; without the
    // transformation a moved face would be drawn at its unplaced position.
    for (int n : {a, b, c}) t->AddVertex(mesh->Node(n).Transformed(place));
  }
  return t;
}

// Reads the triangles now rather than in the drawing function, so the drawing keeps this mesh even
// if the face is meshed again later. Null when the face has no mesh, which makes Replace leave the
// slot empty.
Handle(AIS_InteractiveObject) FaceDrawing(const TopoDS_Face& face, const Quantity_ColorRGBA& colour) {
  Handle(Graphic3d_ArrayOfTriangles) triangles = FaceTriangles(face);
  if (triangles.IsNull()) return nullptr;
  return new COverlayDrawing(
      [triangles, colour](const Handle(Prs3d_Presentation)& prs) {
        Handle(Graphic3d_AspectFillArea3d) a = Unlit(colour);
        // Front and back share one colour and neither is culled, so the face shows from inside the
        // piece as well.
        a->SetDistinguishOff();
        a->SetFaceCulling(Graphic3d_TypeOfBackfacingModel_DoubleSided);
        // In front of the coplanar face of the piece.
        a->SetPolygonOffsets(Aspect_POM_Fill, 0.2f, -1.0f);
        Handle(Graphic3d_Group) g = prs->NewGroup();
        g->SetGroupPrimitivesAspect(a);
        g->AddPrimitiveArray(triangles);
      },
      false);
}

}  // namespace

// ---- pure drawings -------------------------------------------------------------------------

std::vector<TripodArrow> TripodArrows(TripodKind kind, double headB, double headC) {
  const Quantity_Color red = Rgb(0.8, 0, 0), green = Rgb(0, 0.8, 0), blue = Rgb(0, 0, 0.8);
  switch (kind) {
    case TripodKind::World:
      // The bar's axes: its y is the view's Z, its z the view's -Y.
      return {{gp_Dir(1, 0, 0), red, 'X'}, {gp_Dir(0, 0, 1), green, 'Y'}, {gp_Dir(0, -1, 0), blue, 'Z'}};
    case TripodKind::Setup:
      return {{gp_Dir(1, 0, 0), red, 'X'}, {gp_Dir(0, 1, 0), green, 'Y'}, {gp_Dir(0, 0, 1), blue, 'Z'}};
    case TripodKind::Head:
    case TripodKind::Sketch: {
      // At B = 90 and C = 0 both turns are zero and the arrows lie along the view's X and Z. With
      // B = 0 and C = 0 the 90 degree turn about Y sends the X arrow to (0, 0, -1) and the Z arrow
      // to (1, 0, 0).
      gp_Trsf c, b;
      c.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), -headC * kPi / 180);
      b.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 0)), (90 - headB) * kPi / 180);
      // The right factor acts first: the tilt about Y, then the turn about the fixed Z. Swapping
      // the factors gives other directions as soon as both angles count.
      const gp_Trsf turn = c * b;
      std::vector<TripodArrow> arrows{{gp_Dir(1, 0, 0).Transformed(turn), Rgb(0.8, 0.8, 0), 'X'},
                                      {gp_Dir(0, 0, 1).Transformed(turn), Rgb(0, 0.8, 0.8), 'Z'}};
      // The tilt about Y leaves this arrow where it is, so only C moves it: C = 90 turns it from
      // (0, 1, 0) to (1, 0, 0).
      if (kind == TripodKind::Sketch) arrows.push_back({gp_Dir(0, 1, 0).Transformed(turn), Rgb(0.8, 0, 0.8), 'Y'});
      return arrows;
    }
  }
  // Reached only by a value outside the enumeration.
  return {};
}

// A filter not listed here falls through to the square, so each filter value gives some marker.
std::array<unsigned char, 8> SnapMarkerBitmap(int filter) {
  switch (filter) {
    case 32:  // edge middle: a triangle
      return {0x18, 0x18, 0x3C, 0x24, 0x66, 0x42, 0xFF, 0xFF};
    case 128:
    case 2048:
    case 8192:  // centre: a ring with its middle
      return {0x3C, 0x42, 0x81, 0x99, 0x99, 0x81, 0x42, 0x3C};
    default:  // vertex: a square
      return {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF};
  }
}

// The 13 points form two joined arrows along the view's +X and +Y: the tip (0, -90) becomes (0,
// 90, 0) and (90, 0) stays (90, 0, 0). The polyline is left open because both its ends land on
// other strokes.
std::vector<gp_Pnt> DirectionGlyphOutline() {
  static const double points[][2] = {{15, 15},  {15, -55}, {30, -55}, {0, -90},  {-30, -55},
                                     {-15, -55}, {-15, 15}, {55, 15},  {55, 30}, {90, 0},
                                     {55, -30}, {55, -15}, {-15, -15}};
  // Drawn in the plane y = 0 and turned a quarter about X onto the floor.
  std::vector<gp_Pnt> out;
  for (const auto& p : points) out.emplace_back(p[0], -p[1], 0);
  return out;
}

// The setters do not consult this rule, so the caller has to ask it before showing a marker or
// highlight.
bool ShowsSnapMarkers(int mode) {
  switch (mode) {
    case 0: case 1: case 2: case 4: case 5: case 10: case 11: case 16: case 22: case 29: case 30: case 33:
      return true;
    default:
      return false;
  }
}

// ---- the overlay ---------------------------------------------------------------------------

CViewOverlay::CViewOverlay(CViewScene& scene) : scene_(scene), seeThrough_(Graphic3d_ZLayerId_UNKNOWN) {
  const Handle(V3d_Viewer) viewer = scene_.Context()->CurrentViewer();
  // Starts from the settings of the Top layer and changes only the depth rules. Keeping the depth
  // buffer lets the scene hide these drawings where it lies in front; writing none keeps
  // translucent faces from hiding one another.
  Graphic3d_ZLayerSettings s = viewer->ZLayerSettings(Graphic3d_ZLayerId_Top);
  s.SetName("see-through overlay");
  s.SetEnableDepthTest(true);
  s.SetEnableDepthWrite(false);
  s.SetClearDepth(false);
  // Without a layer of its own the overlay falls back to the built-in Top layer, which the
  // destructor must then not remove.
  if (!viewer->AddZLayer(seeThrough_, s)) seeThrough_ = Graphic3d_ZLayerId_Top;
}

// Takes the drawings out of the scene first and the layer last, since some of them are displayed
// in that layer.
CViewOverlay::~CViewOverlay() {
  for (Handle(AIS_InteractiveObject)* slot : {&world_, &head_, &snap_, &face_, &sketch_, &arrow_, &glyph_, &setupLines_})
    if (!slot->IsNull()) scene_.RemoveExtra(*slot, false);
  for (auto& [i, o] : marked_) scene_.RemoveExtra(o, false);
  if (seeThrough_ != Graphic3d_ZLayerId_Top) scene_.Context()->CurrentViewer()->RemoveZLayer(seeThrough_);
}

// The one way a slot changes: the old presentation leaves the scene before its handle is
// overwritten, or it would stay displayed with nothing left to remove it. A null object just
// empties the slot, and the layer then does not matter.
void CViewOverlay::Replace(Handle(AIS_InteractiveObject)& slot, const Handle(AIS_InteractiveObject)& object,
                           Graphic3d_ZLayerId layer) {
  if (!slot.IsNull()) scene_.RemoveExtra(slot, false);
  slot = object;
  if (!slot.IsNull()) scene_.AddExtraPresentation(slot, layer, false);
}

void CViewOverlay::SetTripods(bool piece, bool setupMode, double headB, double headC, bool sketchForm) {
  // The fields follow TripodState's order, with sketchForm before the angles, unlike the
  // parameters.
  const TripodState state{piece, setupMode, sketchForm, headB, headC};
  // An empty tripods_ equals no state, so the first call always goes through. Angles are compared
  // exactly, and any change rebuilds both tripods.
  if (tripods_ == state) return;
  tripods_ = state;
  auto tripod = [](TripodKind kind, double b, double c, Aspect_TypeOfTriedronPosition corner) {
    const std::vector<TripodArrow> arrows = TripodArrows(kind, b, c);
    Handle(AIS_InteractiveObject) o = new COverlayDrawing(
        [arrows](const Handle(Prs3d_Presentation)& prs) {
          // Pixels: a shaft 1.5 wide and 20 long, a cone 4 wide and 10 long.
          for (const TripodArrow& a : arrows) {
            // Each arrow gets its own group because a group carries one fill aspect; the letter
            // goes into another.
            Handle(Graphic3d_Group) g = prs->NewGroup();
            g->SetGroupPrimitivesAspect(Unlit(Quantity_ColorRGBA(a.colour)));
            // The length of 30 includes the cone's 10, which leaves 20 for the shaft. The 1.5 and
            // 4 are passed as radii, the last 8 as the number of facets.
            g->AddPrimitiveArray(Prs3d_Arrow::DrawShaded(gp_Ax1(gp_Pnt(0, 0, 0), a.direction), 1.5, 30, 4, 10, 8));
            // The letter sits 38 along the arrow, 8 beyond the tip at 30.
            Handle(Prs3d_TextAspect) text = new Prs3d_TextAspect();
            text->SetColor(a.colour);
            text->SetHeight(12);
            Prs3d_Text::Draw(prs->NewGroup(), text, TCollection_ExtendedString(a.letter),
                             gp_Pnt(0, 0, 0).Translated(gp_Vec(a.direction) * 38));
          }
        },
        true);
    // The persistence pins the drawing's origin 35 pixels in from both window edges, makes its
    // units pixels and lets it follow only the camera's rotation, so zooming and panning leave it
    // alone.
    o->SetTransformPersistence(new Graphic3d_TransformPers(Graphic3d_TMF_TriedronPers, corner,
                                                           Graphic3d_Vec2i(kTripodCorner, kTripodCorner)));
    return o;
  };
  // The zero angles are placeholders; the world and setup arrows do not depend on them.
  Replace(world_, piece ? tripod(setupMode ? TripodKind::Setup : TripodKind::World, 0, 0, Aspect_TOTP_LEFT_LOWER) : nullptr,
          Graphic3d_ZLayerId_Topmost);
  Replace(head_,
          piece && !setupMode
              ? tripod(sketchForm ? TripodKind::Sketch : TripodKind::Head, headB, headC, Aspect_TOTP_RIGHT_LOWER)
              : nullptr,
          Graphic3d_ZLayerId_Topmost);
}

void CViewOverlay::SetSnapMarker(const std::optional<gp_Pnt>& point, int filter) {
  if (!point) {
    if (snapShown_) Replace(snap_, nullptr, Graphic3d_ZLayerId_Topmost);
    snapShown_.reset();
    return;
  }
  // Tolerance 0 means exactly the same point. The filter is compared by number, so going from 128
  // to 2048 draws again although both give the ring.
  if (snapShown_ && snapShown_->first.IsEqual(*point, 0) && snapShown_->second == filter) return;
  snapShown_ = std::make_pair(*point, filter);
  const std::array<unsigned char, 8> bits = SnapMarkerBitmap(filter);
  const gp_Pnt at = *point;
  Handle(AIS_InteractiveObject) marker = new COverlayDrawing(
      [bits, at](const Handle(Prs3d_Presentation)& prs) {
        // One byte holds one row of 8 pixels, so 8 bytes make the 8 x 8 marker; the aspect's width
        // and height must agree with this size.
        Handle(TColStd_HArray1OfByte) bitmap = new TColStd_HArray1OfByte(0, 7);
        for (int i = 0; i < 8; ++i) bitmap->SetValue(i, bits[i]);
        Handle(Graphic3d_Group) g = prs->NewGroup();
        g->SetGroupPrimitivesAspect(new Graphic3d_AspectMarker3d(Rgb(1, 0, 0), 8, 8, bitmap));
        Handle(Graphic3d_ArrayOfPoints) p = new Graphic3d_ArrayOfPoints(1);
        p->AddVertex(at);
        g->AddPrimitiveArray(p);
      },
      true);
  // Topmost: over everything, whatever lies in front of the point.
  Replace(snap_, marker, Graphic3d_ZLayerId_Topmost);
}

void CViewOverlay::SetHighlightedFace(const TopoDS_Face& face) {
  // IsSame compares the underlying shape and its location but not the orientation, so meeting the
  // same face reversed draws nothing new. Two null faces also count as the same.
  if (face.IsSame(faceShown_) && face.IsNull() == faceShown_.IsNull()) return;
  // Remembered even if the face has no mesh and nothing appears; another call with the same face
  // then returns early.
  faceShown_ = face;
  Replace(face_, face.IsNull() ? nullptr : FaceDrawing(face, Quantity_ColorRGBA(1, 0, 0, 0.7f)), seeThrough_);
}

void CViewOverlay::Show(size_t index, const TopoDS_Face& face, const Quantity_Color& colour) {
  // Creates an empty slot for a new index; for a known one, Replace takes out the earlier drawing,
  // so an index has at most one.
  Handle(AIS_InteractiveObject)& slot = marked_[index];
  Replace(slot, FaceDrawing(face, Quantity_ColorRGBA(colour, 0.5f)), seeThrough_);
  // Keeps null handles out of the map, which lets Remove and the destructor use its entries
  // unchecked. The erase ends the life of `slot`, so nothing may use it afterwards.
  if (slot.IsNull()) marked_.erase(index);
}

// An index that is not marked is ignored, so removing twice does no harm.
void CViewOverlay::Remove(size_t index) {
  auto it = marked_.find(index);
  if (it == marked_.end()) return;
  scene_.RemoveExtra(it->second, false);
  marked_.erase(it);
}

Handle(AIS_InteractiveObject) CViewOverlay::MarkedFace(size_t index) const {
  auto it = marked_.find(index);
  return it == marked_.end() ? Handle(AIS_InteractiveObject)() : it->second;
}

// Nothing is compared here: each call rebuilds the whole drawing, as the rubber line usually moves
// with the cursor.
void CViewOverlay::SetSketchPlane(const std::optional<SketchPlaneDrawing>& plane) {
  if (!plane) {
    Replace(sketch_, nullptr, seeThrough_);
    return;
  }
  const SketchPlaneDrawing p = *plane;
  Replace(sketch_,
          new COverlayDrawing(
              [p](const Handle(Prs3d_Presentation)& prs) {
                const auto& c = p.corners;
                Handle(Graphic3d_ArrayOfTriangles) quad = new Graphic3d_ArrayOfTriangles(6);
                // Two triangles share the diagonal from corner 0 to corner 2, so the corners must
                // run around the quad; in crossed order the fill would not cover it.
                for (int i : {0, 1, 2, 0, 2, 3}) quad->AddVertex(c[i]);
                Handle(Graphic3d_AspectFillArea3d) fill = Unlit(Quantity_ColorRGBA(0, 1, 1, 0.1f));
                fill->SetFaceCulling(Graphic3d_TypeOfBackfacingModel_DoubleSided);
                // The positive offset pushes the fill away from the viewer, the reverse of
                // FaceDrawing, so that geometry lying in the sketch plane wins over it.
                fill->SetPolygonOffsets(Aspect_POM_Fill, 0.2f, 0.4f);
                Handle(Graphic3d_Group) g = prs->NewGroup();
                g->SetGroupPrimitivesAspect(fill);
                g->AddPrimitiveArray(quad);
                auto mid = [](const gp_Pnt& a, const gp_Pnt& b) { return gp_Pnt((a.XYZ() + b.XYZ()) / 2); };
                // Four border lines, then two through the midpoints of opposite sides, crossing in
                // the middle of the plane.
                AddSegments(prs,
                            {{c[0], c[1]}, {c[1], c[2]}, {c[2], c[3]}, {c[3], c[0]},
                             {mid(c[0], c[1]), mid(c[2], c[3])}, {mid(c[1], c[2]), mid(c[3], c[0])}},
                            Line(Quantity_ColorRGBA(1, 1, 1, 0.5f), Aspect_TOL_SOLID, 1));
                if (!p.rubber) return;
                const auto& [from, to] = *p.rubber;
                AddSegments(prs, {{from, to}},
                            Line(p.alignedSnap ? Quantity_ColorRGBA(1, 0, 0, 1) : Quantity_ColorRGBA(1, 1, 1, 1),
                                 Aspect_TOL_SOLID, 1));
              },
              false),
          seeThrough_);
}

void CViewOverlay::SetDirectionArrow(const std::optional<std::pair<gp_Pnt, gp_Dir>>& arrow) {
  if (!arrow) {
    Replace(arrow_, nullptr, Graphic3d_ZLayerId_Top);
    return;
  }
  const gp_Ax1 axis(arrow->first, arrow->second);
  // There is no transform persistence here, so the same numbers as in the tripods are model units
  // and the arrow grows and shrinks with the zoom.
  Replace(arrow_,
          new COverlayDrawing(
              [axis](const Handle(Prs3d_Presentation)& prs) {
                Handle(Graphic3d_Group) g = prs->NewGroup();
                g->SetGroupPrimitivesAspect(Unlit(Quantity_ColorRGBA(1, 1, 0, 1)));
                g->AddPrimitiveArray(Prs3d_Arrow::DrawShaded(axis, 1.5, 30, 4, 10, 8));
              },
              false),
          Graphic3d_ZLayerId_Top);
}

void CViewOverlay::SetDirectionGlyph(bool shown) {
  // Compares the wish with whether the slot is filled; when they already agree there is nothing to
  // do.
  if (shown == !glyph_.IsNull()) return;
  Replace(glyph_,
          shown ? new COverlayDrawing(
                      [](const Handle(Prs3d_Presentation)& prs) {
                        const std::vector<gp_Pnt> outline = DirectionGlyphOutline();
                        // No bounds are given, so all vertices join into a single polyline.
                        Handle(Graphic3d_ArrayOfPolylines) line =
                            new Graphic3d_ArrayOfPolylines(static_cast<int>(outline.size()));
                        for (const gp_Pnt& p : outline) line->AddVertex(p);
                        Handle(Graphic3d_Group) g = prs->NewGroup();
                        g->SetGroupPrimitivesAspect(Line(Quantity_ColorRGBA(0.9f, 0.2f, 0.2f, 1), Aspect_TOL_SOLID, 2));
                        g->AddPrimitiveArray(line);
                      },
                      false)
                : nullptr,
          Graphic3d_ZLayerId_Top);
}

void CViewOverlay::SetSetupLines(bool shown) {
  if (shown == !setupLines_.IsNull()) return;
  Replace(setupLines_,
          shown ? new COverlayDrawing(
                      [](const Handle(Prs3d_Presentation)& prs) {
                        // Half the length: each line runs from -20000 to 20000. The infinite flag
                        // passed below keeps these 40000 units from making a fit-all shrink the
                        // piece to a speck.
                        const double r = 20000;
                        AddSegments(prs,
                                    {{gp_Pnt(-r, 0, 0), gp_Pnt(r, 0, 0)},
                                     {gp_Pnt(0, -r, 0), gp_Pnt(0, r, 0)},
                                     {gp_Pnt(0, 0, -r), gp_Pnt(0, 0, r)}},
                                    Line(Quantity_ColorRGBA(0.7f, 0.7f, 0.7f, 1), Aspect_TOL_DOT, 1));
                      },
                      true)
                : nullptr,
          Graphic3d_ZLayerId_Default);
}

}  // namespace view3d
