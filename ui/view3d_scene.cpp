/*
 * Keeps an Open CASCADE interactive context in step with the current piece of one document.
 * Document events arrive through OnDocumentUpdate and OnPresentation, which build, restyle or drop
 * presentations held by object id, so that an object that has gone is noticed by a failed lookup.
 * Mouse input runs the other way: Click changes the document's selection and sends a hint, and the
 * colours change when that hint comes back to OnDocumentUpdate. What can be picked depends on a
 * stack of selection levels and on the snap mode, which takes over from the levels while it is not
 * zero. Most methods leave the redraw to the caller, so that several changes cost one
 * UpdateCurrentViewer.
 */
#include "ui/view3d_scene.h"

#include <AIS_ListOfInteractive.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRep_Tool.hxx>
#include <Prs3d_LineAspect.hxx>
#include <Prs3d_PointAspect.hxx>
#include <Prs3d_ShadingAspect.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_ListOfInteger.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include <algorithm>
#include <cmath>

#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "profiles/bar_shape.h"
#include "profiles/qmorsa.h"
#include "ui/view3d_guides.h"

namespace view3d {

namespace {

// Select and Deselect send these two hints with the object's id, and OnDocumentUpdate passes them
// on to Highlight.
constexpr int kHintHighlight = 1;
constexpr int kHintNormal = 2;

int SolidMode(TopAbs_ShapeEnum kind) { return AIS_Shape::SelectionMode(kind); }

}  // namespace

ViewSettings ViewSettings::FromRuntimeData() {
  ViewSettings s;
  // Without runtime data the settings keep the defaults of their type.
  if (!cpdata) return s;
  const CTornixRuntimeData& d = *cpdata;
  for (int i = 0; i < 3; ++i) {
    s.background1[i] = d.ViewBackgroundColor1[i];
    s.background2[i] = d.ViewBackgroundColor2[i];
    s.profileColour[i] = d.ProfileColor[i];
  }
  s.animateRotation = d.AnimateRotation != 0;
  s.enableRaytracing = d.EnableRaytracing != 0;
  s.useOpenGlHilight = d.UseOpenglHilight != 0;
  s.noHighlightSelection = d.NoHighlightSelection != 0;
  s.showClamps = d.ShowClamps != 0;
  s.zoomOnMousePointer = d.ZoomOnMousePointer != 0;
  s.zoomReverseWheel = d.ZoomReverseWheel != 0;
  s.zoomWheelSpeed = d.ZoomWheelSpeed;
  s.cutShapeMachining = d.CutShapeMachining != 0;
  return s;
}

// The first matching test wins, so the order is the rule. Kinds 27, 28 and 29 come first and
// ignore the white and second marks: kind 27 drawn with kDrawWhite is still yellow.
Quantity_Color MachiningColour(const QCut& cut, int flags, bool markSwitch) {
  const bool high = flags & kDrawHighlighted;
  const int kind = cut.Lav.kind;
  auto rgb = [](double r, double g, double b) { return Quantity_Color(r, g, b, Quantity_TOC_RGB); };
  if (kind == 27 || kind == 28) return high ? rgb(1, 0, 0) : rgb(1, 1, 0);
  if (kind == 29) return high ? rgb(1, 0, 0) : rgb(0, 1, 0);
  // Tested before the white mark, so a highlighted machining with both marks is red, not cyan.
  if (high && (flags & kDrawSecondMark)) return rgb(1, 0, 0);
  if ((flags & kDrawWhite) && !high) return rgb(1, 1, 1);
  // Only highlighted machinings get this far with the white mark, since the line above has
  // returned for the others.
  if (flags & kDrawWhite) return rgb(0, 1, 1);
  if (high && markSwitch && !cut.excluded) return rgb(1, 0.7, 0.7);
  if (high) return rgb(1, 0, 0);
  if (flags & kDrawSecondMark) return rgb(0, 1, 0);
  if (markSwitch && !cut.excluded) return rgb(1, 1, 1);
  return rgb(0, 0, 1);
}

// Modes 16, 8192 and 0 take a vertex, 32 the middle of an edge, 128 and 2048 the centre of a round
// edge. Any other pairing of shape and mode gives no point.
std::optional<gp_Pnt> SnapPointOf(const TopoDS_Shape& shape, int snapMode, double barLength,
                                  bool anyEdgeMiddle) {
  if (shape.IsNull()) return std::nullopt;
  try {
    if (shape.ShapeType() == TopAbs_VERTEX && (snapMode == 16 || snapMode == 8192 || snapMode == 0))
      return BRep_Tool::Pnt(TopoDS::Vertex(shape));
    if (shape.ShapeType() != TopAbs_EDGE) return std::nullopt;
    BRepAdaptor_Curve curve(TopoDS::Edge(shape));
    if (snapMode == 32) {
      const double first = curve.FirstParameter(), last = curve.LastParameter();
      // Leaves out curves whose parameter range is symmetric about zero, such as -1.5 to 1.5. A
      // full circle from 0 to 2 pi has the sum 6.28, so it passes and gives the point opposite its
      // start.
      if (std::fabs(first + last) < 0.0001 && curve.GetType() != GeomAbs_Line) return std::nullopt;
      // This is the middle of the parameter range. On a straight edge it is also the middle of the
      // length; on other curves the two can differ.
      const gp_Pnt mid = curve.Value((first + last) / 2);
      // Unless any edge is allowed, the middle counts only on the two end planes of the bar, X = 0
      // and X = barLength.
      if (anyEdgeMiddle || mid.X() == 0 || mid.X() == barLength) return mid;
      return std::nullopt;
    }
    if (snapMode == 128 || snapMode == 2048) {
      if (curve.GetType() == GeomAbs_Circle) return curve.Circle().Location();
      if (curve.GetType() == GeomAbs_Ellipse) {
        const gp_Elips e = curve.Ellipse();
        // An ellipse whose foci and radii agree within 0.001 is treated as a circle; a real
        // ellipse has no snap centre.
        if (e.Focus1().Distance(e.Focus2()) < 0.001 && std::fabs(e.MajorRadius() - e.MinorRadius()) < 0.001)
          return e.Location();
      }
    }
  } catch (const Standard_Failure&) {
  }
  return std::nullopt;
}

// Shortens a step d so that the clamp at p stays dmin away from its neighbours. With p = 500000,
// left = 300000 and dmin = 120000, a step of -100000 would end at 400000, below the limit of
// 420000, so -80000 is returned. A missing neighbour sets no limit on its side.
int LimitClampMove(int p, int d, std::optional<int> left, std::optional<int> right, int dmin) {
  if (d < 1 && left && p + d < *left + dmin) return *left + dmin - p;
  if (d > 0 && right && p + d > *right - dmin) return *right - dmin - p;
  return d;
}

CViewScene::CViewScene(CCAMDoc& doc, const Handle(V3d_Viewer)& viewer, ViewSettings settings)
    : doc_(doc), settings_(settings), context_(new AIS_InteractiveContext(viewer)) {
  context_->HighlightStyle()->SetColor(LegacyColour(412));
  context_->SelectionStyle()->SetColor(LegacyColour(412));
  // Registered last, when the context exists, because updates may arrive from here on. The
  // document gets a bare pointer, so the destructor has to take it back.
  doc_.AddObserver(this);
}

CViewScene::~CViewScene() {
  // Done first, so that no document event reaches a scene that is being taken down.
  doc_.RemoveObserver(this);
  RemoveAllPresentations();
  // RemoveAllPresentations spares the extras and needs the list to know them, so they go
  // afterwards.
  for (const Handle(AIS_InteractiveObject)& o : extras_) context_->Remove(o, false);
  extras_.clear();
}

QBar* CViewScene::Bar() const { return doc_.m_currentBar; }

// Looks the id up in the current bar each time instead of keeping a pointer; null means that the
// machining is no longer there.
QCut* CViewScene::CutById(int id) const {
  if (const QBar* bar = Bar())
    for (QCut* c : bar->cuts)
      if (c->GetId() == id) return c;
  return nullptr;
}

// The type is checked as well, because the bar's object list can hold other things than guides.
CyberSpace* CViewScene::GuideById(int id) const {
  if (const QBar* bar = Bar())
    for (CyberSpace* o : bar->objects)
      if (o->GetId() == id && (o->GetType() == OT_QRLINE || o->GetType() == OT_QRLINEABS)) return o;
  return nullptr;
}

// Removes the presentations whose id the current bar no longer has. Erasing hands back the next
// iterator, so the loops advance by hand only past entries that stay.
void CViewScene::DropStale() {
  for (auto it = machinings_.begin(); it != machinings_.end();) {
    if (CutById(it->first)) {
      ++it;
      continue;
    }
    for (const Handle(AIS_Shape)& o : {it->second.solid, it->second.points})
      if (!o.IsNull()) context_->Remove(o, false);
    it = machinings_.erase(it);
    // The shown solid still has this machining cut out of it. The flag puts the rebuild off to the
    // end of OnDocumentUpdate, so several removals cost one.
    solidStale_ = true;
  }
  for (auto it = guides_.begin(); it != guides_.end();) {
    if (GuideById(it->first)) {
      ++it;
      continue;
    }
    if (!it->second.plate.IsNull()) context_->Remove(it->second.plate, false);
    for (const Handle(AIS_Shape)& o : it->second.corners) context_->Remove(o, false);
    it = guides_.erase(it);
  }
}

// ---- document ------------------------------------------------------------------------------

void CViewScene::OnDocumentUpdate(CCAMDoc&, const void* sender, int hint, intptr_t object) {
  // The sender test skips the scene's own broadcast from EndClampDrag. Select, Deselect and
  // ClearSelection pass a null sender so that their hints do get through.
  if (sender == this || !Bar()) return;
  // Another piece made current, or the objects of this one replaced (undo, redo): nothing shown
  // may stand for an object that went.
  if (axesBar_ != Bar() && (hint == document::kHintAll || hint == document::kHintPiecesLoaded)) {
    // axesBar_ is the bar the axes were last drawn for. RemoveAllPresentations sets it to null, so
    // after it a whole-document hint leads here even for the same bar.
    RedisplayPiece();
    return;
  }
  // Comes before the hints are handled, so that restyling meets only ids that still exist.
  DropStale();
  switch (hint) {
    case kHintHighlight:
      Highlight(static_cast<int>(object), true);
      break;
    case kHintNormal:
      Highlight(static_cast<int>(object), false);
      break;
    case document::kHintSelectionEmpty:
      for (auto& [id, m] : machinings_)
        if (m.flags & kDrawHighlighted)
          if (QCut* cut = CutById(id)) ShowMachining(*cut, 0);
      // The flags are cleared first because StyleGuide takes the colour from them.
      for (auto& [id, g] : guides_)
        if (g.flags & kDrawHighlighted) g.flags = 0, StyleGuide(g);
      // An update without the highlight flag takes the marking off a clamp that was being dragged.
      // clamps_ and shownClamps_ are parallel: index i is the same clamp in both.
      for (size_t i = 0; i < shownClamps_.size(); ++i)
        shownClamps_[i]->UpdatePresentation(*clamps_[i], profiles::kClampKeepPosition, profiles::kClampUpdateOnly);
      break;
    default:
      break;
  }
  if (solidStale_) ShowPieceSolid();
  context_->UpdateCurrentViewer();
}

// Carries out single requests and does not redraw the viewer. Adding or removing a machining just
// marks the solid as stale; the next OnDocumentUpdate cuts it again.
void CViewScene::OnPresentation(CCAMDoc&, document::Presentation what, CyberSpace* object) {
  using document::Presentation;
  switch (what) {
    case Presentation::RemoveAll:
      RemoveAllPresentations();
      break;
    case Presentation::RemoveObject:
      if (object && object->GetType() == OT_QCUT) RemoveMachining(*static_cast<QCut*>(object)), solidStale_ = true;
      if (object) RemoveGuide(*object);
      break;
    case Presentation::ShowObject:
      // The rebuild flag is set because the machining's data may have changed since its shapes
      // were made.
      if (object && object->GetType() == OT_QCUT) ShowMachining(*static_cast<QCut*>(object), 0, true), solidStale_ = true;
      if (object && (object->GetType() == OT_QRLINE || object->GetType() == OT_QRLINEABS)) ShowGuide(*object);
      break;
    case Presentation::EraseProfile:
      if (!piece_.IsNull()) context_->Remove(piece_, false);
      piece_.Nullify();
      break;
    case Presentation::ShowProfile:
      ShowPieceSolid();
      break;
    case Presentation::ShowClamps:
      ShowClamps();
      break;
    case Presentation::DrawAxes:
      DrawAxes();
      break;
    case Presentation::ShowHead:
      break;  // the machine head has presentations of its own
  }
}

// ---- presentations -------------------------------------------------------------------------

void CViewScene::RemoveAllPresentations() {
  // The saved levels hold handles to objects that are about to go. A caller that wants the same
  // depth afterwards must read SelectionLevel first, as RedisplayPiece does.
  levels_.clear();
  snapMode_ = 0;
  // The presenters take down their own shapes before the sweep below goes through what is still
  // displayed.
  for (auto& c : clamps_) c->Remove();
  clamps_.clear();
  shownClamps_.clear();
  // The extras are not the piece's: they stay.
  AIS_ListOfInteractive shown;
  // The context fills a separate list, so removing objects in the loop does not disturb the
  // iteration.
  context_->DisplayedObjects(shown);
  for (const Handle(AIS_InteractiveObject)& o : shown)
    if (!HasExtra(o)) context_->Remove(o, false);
  machinings_.clear();
  guides_.clear();
  piece_.Nullify();
  others_.clear();
  axes_.Nullify();
  grid_.Nullify();
  originVertex_.Nullify();
  snapPoint_.reset();
  hoveredFace_.Nullify();
  dragged_ = nullptr;
  axesBar_ = nullptr;
  solidStale_ = false;
}

void CViewScene::RedisplayPiece() {
  // Read before RemoveAllPresentations empties the level stack.
  const int level = SelectionLevel();
  RemoveAllPresentations();
  QBar* bar = Bar();
  if (!bar) return;
  for (QCut* c : bar->cuts)
    if (!c->IsMuted()) ShowMachining(*c, 0, true);
  for (CyberSpace* o : bar->objects) {
    if (o->GetType() == OT_QRLINE && static_cast<QRLine*>(o)->shown) ShowGuide(*o);
    if (o->GetType() == OT_QRLINEABS && static_cast<QRLineAbs*>(o)->visible) ShowGuide(*o);
  }
  ShowPieceSolid();
  DrawAxes();
  if (settings_.showClamps) ShowClamps();
  // Opens as many levels over the new presentations as there were over the old ones, so that later
  // calls of DisabilitaSelezioneOCC still find their match.
  for (int i = 0; i < level; ++i) AbilitaSelezioneOCC();
  context_->UpdateCurrentViewer();
}

// Gives the solid to show: the document's own result if it has one, else the profile minus the
// filled volumes of its machinings. When nothing can be cut or the cut fails, the plain profile
// comes back; the result is null only without a profile solid.
TopoDS_Shape CViewScene::BuildMachinedSolid(const QBar& bar) {
  if (!bar.solids || bar.solids->profileSolid.IsNull()) return {};
  // The document's machined solid when it has taken something away: the one piece it works on.
  const TopoDS_Shape& kept = doc_.m_shapes.MachinedSolid(bar);
  // IsSame holds when both share the same geometry and placement, which means that nothing has
  // been taken away yet.
  if (!kept.IsNull() && !kept.IsSame(bar.solids->profileSolid)) return kept;
  std::vector<const MachiningShapes*> all;
  MachiningBuildOptions filled;
  filled.filled = 1;
  // Filled solids of their own: the shown shapes may be walls only.
  std::vector<MachiningShapes> solids(bar.cuts.size());
  for (size_t i = 0; i < bar.cuts.size(); ++i) {
    QCut& c = *bar.cuts[i];
    // Machinings of kind 0 take part only when the cutShapeMachining setting asks for them.
    if (c.IsMuted() || (c.Lav.kind == 0 && !settings_.cutShapeMachining)) continue;
    try {
      if (BuildMachiningShapes(c, solids[i], filled).status == MachiningBuild::Built) all.push_back(&solids[i]);
    } catch (const Standard_Failure&) {
      // A machining the kernel cannot build is left out of the cut.
    }
  }
  if (all.empty()) return bar.solids->profileSolid;
  TopoDS_Shape cut;
  try {
    cut = BuildMachinedPiece(bar.solids->profileSolid, all);
  } catch (const Standard_Failure&) {
  }
  return cut.IsNull() ? bar.solids->profileSolid : cut;
}

void CViewScene::ShowOtherPieces() {
  // The old ones go before the mode is tested, so leaving program mode clears the other pieces
  // from the view.
  for (const Handle(AIS_Shape)& o : others_) context_->Remove(o, false);
  others_.clear();
  if (!doc_.app.programMode) return;
  for (const QBar* other : doc_.m_vBar) {
    if (other == Bar() || !other->solids || other->solids->profileSolid.IsNull()) continue;
    const TopoDS_Shape& kept = doc_.m_shapes.MachinedSolid(*other);
    Handle(AIS_Shape) shown = new AIS_Shape(kept.IsNull() ? other->solids->profileSolid : kept);
    shown->SetDisplayMode(AIS_Shaded);
    shown->SetColor(Quantity_Color(0.6, 0.6, 0.7, Quantity_TOC_RGB));
    shown->SetMaterial(Graphic3d_NameOfMaterial_Plastified);
    context_->Display(shown, AIS_Shaded, 0, false);
    // Displaying with selection mode 0 makes an object pickable, so it is switched off again; the
    // other pieces are there to be seen, not clicked.
    context_->Deactivate(shown);
    others_.push_back(shown);
  }
}

void CViewScene::ShowPieceSolid() {
  QBar* bar = Bar();
  if (!piece_.IsNull()) context_->Remove(piece_, false);
  piece_.Nullify();
  ShowOtherPieces();
  if (!bar || !bar->solids || bar->solids->profileSolid.IsNull()) return;
  // Cleared only past the test for a profile, so a bar without a solid stays stale and is tried
  // again at the next update.
  solidStale_ = false;
  const TopoDS_Shape solid = BuildMachinedSolid(*bar);
  piece_ = new AIS_Shape(solid);
  piece_->SetDisplayMode(AIS_Shaded);
  piece_->SetColor(Quantity_Color(settings_.profileColour[0], settings_.profileColour[1],
                                  settings_.profileColour[2], Quantity_TOC_RGB));
  piece_->SetMaterial(Graphic3d_NameOfMaterial_Plastified);
  piece_->Attributes()->SetFaceBoundaryDraw(true);
  piece_->Attributes()->SetFaceBoundaryAspect(new Prs3d_LineAspect(Quantity_NOC_BLACK, Aspect_TOL_SOLID, 1));
  context_->Display(piece_, AIS_Shaded, 0, false);
  context_->Deactivate(piece_);
  // The piece itself can be picked only inside a selection level, with no snap mode and with the
  // noHighlightSelection setting, the same condition that ActivateLevelObjects uses.
  if (SelectionLevel() > 0 && snapMode_ == 0 && settings_.noHighlightSelection)
    context_->Activate(piece_, SolidMode(TopAbs_COMPOUND));
}

// Shows a machining or restyles the one already shown. Without rebuild the shapes are kept and
// just the colours change, which makes highlighting cheap. The flags replace the old ones, so 0
// takes a highlight off.
void CViewScene::ShowMachining(QCut& cut, int flags, bool rebuild) {
  auto it = machinings_.find(cut.GetId());
  if (cut.IsMuted()) {
    if (it != machinings_.end()) RemoveMachining(cut);
    return;
  }
  if (it == machinings_.end()) {
    it = machinings_.emplace(cut.GetId(), Machining{}).first;
    // A new entry has no shapes yet, so they are built whatever the caller asked for.
    rebuild = true;
  }
  Machining& m = it->second;
  if (rebuild) {
    // The document's shapes when it has built them; else shapes for display only, which leave
    // the machining as it is.
    const MachiningShapes& built = doc_.m_shapes.Shapes(cut);
    if (!built.cutShape.IsNull()) {
      m.shapes = built;
    } else {
      try {
        BuildMachiningShapes(cut, m.shapes);
      } catch (const Standard_Failure&) {
        // The shapes stay as they were: a kernel failure must not end the program.
      }
    }
    // Pointers to the handles, because they must become null in the entry itself: the null tests
    // below then create new presentations from the new shapes.
    for (Handle(AIS_Shape)* o : {&m.solid, &m.points}) {
      if (!o->IsNull()) context_->Remove(*o, false);
      o->Nullify();
    }
  }
  // The entry stays without a presentation, and its shapes are not tried again until a caller asks
  // for a rebuild.
  if (m.shapes.cutShape.IsNull()) return;
  const Quantity_Color colour = MachiningColour(cut, flags, false);
  m.flags = flags;
  if (m.points.IsNull() && !m.shapes.cutPoints.IsNull()) {
    m.points = new AIS_Shape(m.shapes.cutPoints);
    m.points->Attributes()->SetPointAspect(new Prs3d_PointAspect(Aspect_TOM_POINT, colour, 1.0));
    context_->Display(m.points, 0, 0, false);
    context_->Deactivate(m.points);
  } else if (!m.points.IsNull()) {
    m.points->Attributes()->PointAspect()->SetColor(colour);
    context_->Redisplay(m.points, false);
  }
  if (m.solid.IsNull()) {
    m.solid = new AIS_Shape(m.shapes.cutShape);
    m.solid->SetDisplayMode(AIS_Shaded);
    m.solid->SetMaterial(Graphic3d_NameOfMaterial_Plastified);
    m.solid->Attributes()->SetFaceBoundaryDraw(true);
    m.solid->SetColor(colour);
    m.solid->SetTransparency(0.9);
    m.solid->Attributes()->SetFaceBoundaryAspect(new Prs3d_LineAspect(colour, Aspect_TOL_SOLID, 1));
    context_->Display(m.solid, AIS_Shaded, 0, false);
    // Outside a selection level nothing of the piece can be picked.
    context_->Deactivate(m.solid);
    if (SelectionLevel() > 0 && snapMode_ == 0) context_->Activate(m.solid, 0);
    return;
  }
  // Reached only for a solid that was already displayed. A new one has its style set before
  // Display and returns above.
  context_->SetColor(m.solid, colour, false);
  context_->SetTransparency(m.solid, (flags & kDrawTransparent) ? 1.0 : 0.9, false);
  m.solid->Attributes()->FaceBoundaryAspect()->SetColor(colour);
  // The boundary colour was changed in the drawer, past the context, so the object is redisplayed
  // to bring it into the picture.
  context_->Redisplay(m.solid, false);
}

// The given flags replace those of each shown machining, so a highlight is lost unless the flags
// contain it.
void CViewScene::RestyleMachinings(int flags) {
  DropStale();
  for (auto& [id, m] : machinings_)
    if (QCut* cut = CutById(id)) ShowMachining(*cut, flags);
  context_->UpdateCurrentViewer();
}

// Does not touch the piece's solid, where the cut remains visible; OnPresentation marks it as
// stale for that.
void CViewScene::RemoveMachining(const QCut& cut) {
  auto it = machinings_.find(cut.GetId());
  if (it == machinings_.end()) return;
  for (const Handle(AIS_Shape)& o : {it->second.solid, it->second.points})
    if (!o.IsNull()) context_->Remove(o, false);
  machinings_.erase(it);
}

void CViewScene::DrawAxes() {
  QBar* bar = Bar();
  if (!axes_.IsNull()) context_->Remove(axes_, false);
  if (!grid_.IsNull()) context_->Remove(grid_, false);
  axes_.Nullify();
  grid_.Nullify();
  // Recorded even when it is null: OnDocumentUpdate compares it with the current bar to notice
  // that another piece has been made current.
  axesBar_ = bar;
  if (!bar) return;
  // A bar without a profile counts as not rotated, which puts the axes at the zero point.
  const double rotation = bar->profile ? bar->profile->rotationValue : 0;
  axes_ = new CTornixAxes(bar->H(), bar->W(), rotation);
  grid_ = new CTornixGrid(bar->L(), bar->H(), bar->W(), rotation);
  for (const Handle(AIS_InteractiveObject)& o : {Handle(AIS_InteractiveObject)(axes_), Handle(AIS_InteractiveObject)(grid_)}) {
    context_->Display(o, 0, 0, false);
    context_->Deactivate(o);
  }
}

void CViewScene::ShowClamps() {
  for (auto& c : clamps_) c->Remove();
  clamps_.clear();
  shownClamps_.clear();
  if (!cpdata) return;
  for (QMorsa* clamp : cpdata->ClampViews) {
    // A null clamp is left out of both lists, so their indexes still agree.
    if (!clamp) continue;
    auto presenter = std::make_unique<ui::AisClampPresenter>(context_);
    clamp->UpdatePresentation(*presenter, profiles::kClampKeepPosition, 0);
    for (const Handle(AIS_Shape)& s : presenter->Shown()) context_->Deactivate(s);
    clamps_.push_back(std::move(presenter));
    shownClamps_.push_back(clamp);
  }
}

Handle(AIS_Shape) CViewScene::PresentationOf(const QCut& cut) const {
  auto it = machinings_.find(cut.GetId());
  return it == machinings_.end() ? Handle(AIS_Shape)() : it->second.solid;
}

Handle(AIS_Shape) CViewScene::PointsOf(const QCut& cut) const {
  auto it = machinings_.find(cut.GetId());
  return it == machinings_.end() ? Handle(AIS_Shape)() : it->second.points;
}

// The pointer leads into the map entry and ends with it, when the machining is removed or the
// whole display is cleared.
const MachiningShapes* CViewScene::ShapesOf(const QCut& cut) const {
  auto it = machinings_.find(cut.GetId());
  return it == machinings_.end() ? nullptr : &it->second.shapes;
}

void CViewScene::ShowGuide(CyberSpace& guide, int flags) {
  const QBar* bar = Bar();
  if (!bar || (guide.GetType() != OT_QRLINE && guide.GetType() != OT_QRLINEABS)) return;
  // A guide is built anew each time; taking the old one out first keeps its shapes from staying
  // behind in the view.
  RemoveGuide(guide);
  Guide g;
  g.flags = flags;
  TopoDS_Shape shape;
  if (guide.GetType() == OT_QRLINE) {
    GuideShapes built = BuildGuideShapes(static_cast<const QRLine&>(guide), *bar);
    shape = built.plate;
    for (const gp_Pnt& p : built.corners) {
      Handle(AIS_Shape) v = new AIS_Shape(BRepBuilderAPI_MakeVertex(p).Shape());
      v->Attributes()->SetPointAspect(new Prs3d_PointAspect(Aspect_TOM_POINT, Quantity_NOC_GREEN, 1.0));
      g.corners.push_back(v);
    }
  } else {
    shape = BuildGuideShape(static_cast<const QRLineAbs&>(guide));
  }
  // A guide without a position shows nothing, but keeps its place.
  if (!shape.IsNull()) {
    g.plate = new AIS_Shape(shape);
    g.plate->SetDisplayMode(AIS_Shaded);
    g.plate->SetMaterial(Graphic3d_NameOfMaterial_Plastified);
    g.plate->Attributes()->SetFaceBoundaryDraw(true);
    g.plate->Attributes()->SetFaceBoundaryAspect(new Prs3d_LineAspect(Quantity_NOC_GREEN, Aspect_TOL_SOLID, 1));
  }
  Guide& shown = guides_[guide.GetId()] = std::move(g);
  // Styled before it is displayed, so StyleGuide just sets the attributes and leaves out the
  // redisplay.
  StyleGuide(shown);
  for (const Handle(AIS_Shape)& o : shown.corners) {
    context_->Display(o, 0, 0, false);
    context_->Deactivate(o);
  }
  if (!shown.plate.IsNull()) {
    context_->Display(shown.plate, AIS_Shaded, 0, false);
    context_->Deactivate(shown.plate);
    if (SelectionLevel() > 0 && snapMode_ == 0) context_->Activate(shown.plate, 0);
  }
}

void CViewScene::StyleGuide(Guide& g) {
  if (g.plate.IsNull()) return;
  const Quantity_Color colour = (g.flags & kDrawHighlighted) ? Quantity_Color(Quantity_NOC_RED) : Quantity_Color(Quantity_NOC_GREEN);
  g.plate->SetColor(colour);
  // A hidden guide's plate is made fully transparent but stays displayed; its corner points are
  // erased in SetGuidesHidden instead.
  g.plate->SetTransparency(guidesHidden_ ? 1.0 : 0.9);
  g.plate->Attributes()->FaceBoundaryAspect()->SetColor(colour);
  if (context_->IsDisplayed(g.plate)) context_->Redisplay(g.plate, false);
}

void CViewScene::RemoveGuide(const CyberSpace& guide) {
  auto it = guides_.find(guide.GetId());
  if (it == guides_.end()) return;
  if (!it->second.plate.IsNull()) context_->Remove(it->second.plate, false);
  for (const Handle(AIS_Shape)& o : it->second.corners) context_->Remove(o, false);
  guides_.erase(it);
}

void CViewScene::SetGuidesHidden(bool hidden) {
  guidesHidden_ = hidden;
  for (auto& [id, g] : guides_) {
    StyleGuide(g);
    for (const Handle(AIS_Shape)& o : g.corners) hidden ? context_->Erase(o, false) : context_->Display(o, false);
  }
  context_->UpdateCurrentViewer();
}

Handle(AIS_Shape) CViewScene::PresentationOfGuide(const CyberSpace& guide) const {
  auto it = guides_.find(guide.GetId());
  return it == guides_.end() ? Handle(AIS_Shape)() : it->second.plate;
}

// Goes from the presentation to the id and from there to the bar, so a plate whose guide has gone
// gives null. Corner points do not lead to a guide.
CyberSpace* CViewScene::GuideOf(const Handle(AIS_InteractiveObject)& object) const {
  if (object.IsNull()) return nullptr;
  for (const auto& [id, g] : guides_)
    if (g.plate == object) return GuideById(id);
  return nullptr;
}

// Compares solids only; the point presentations are deactivated and stand for nothing that can be
// clicked.
QCut* CViewScene::MachiningOf(const Handle(AIS_InteractiveObject)& object) const {
  if (object.IsNull()) return nullptr;
  for (const auto& [id, m] : machinings_)
    if (m.solid == object) return CutById(id);
  return nullptr;
}

// ---- selection levels ----------------------------------------------------------------------

CViewScene::Activation CViewScene::CurrentActivation() const {
  Activation a;
  AIS_ListOfInteractive shown;
  context_->DisplayedObjects(shown);
  for (const Handle(AIS_InteractiveObject)& o : shown) {
    TColStd_ListOfInteger modes;
    context_->ActivatedModes(o, modes);
    std::vector<int> list(modes.begin(), modes.end());
    a.emplace_back(o, std::move(list));
  }
  return a;
}

void CViewScene::DeactivateAll() {
  AIS_ListOfInteractive shown;
  context_->DisplayedObjects(shown);
  for (const Handle(AIS_InteractiveObject)& o : shown) context_->Deactivate(o);
  context_->RemoveFilters();
}

// Objects removed since the record was made are passed over. Those displayed after it stay
// unpickable, because DeactivateAll has just switched them off and the record does not name them.
void CViewScene::Restore(const Activation& activation) {
  DeactivateAll();
  for (const auto& [o, modes] : activation) {
    if (!context_->IsDisplayed(o)) continue;
    for (int m : modes) context_->Activate(o, m);
  }
}

void CViewScene::ActivateLevelObjects() {
  for (const auto& [id, m] : machinings_)
    if (!m.solid.IsNull()) context_->Activate(m.solid, 0);
  for (const auto& [id, g] : guides_)
    if (!g.plate.IsNull()) context_->Activate(g.plate, 0);
  if (settings_.showClamps)
    for (const auto& c : clamps_)
      for (const Handle(AIS_Shape)& s : c->Shown()) context_->Activate(s, 0);
  context_->HighlightStyle()->SetColor(LegacyColour(412));
  // With this setting the bare piece can be picked too, and the automatic highlighting is off so
  // that it does not light up under the pointer.
  if (settings_.noHighlightSelection && !piece_.IsNull()) {
    context_->Activate(piece_, SolidMode(TopAbs_COMPOUND));
    context_->SetAutomaticHilight(false);
  }
}

void CViewScene::AbilitaSelezioneOCC() {
  if (!Bar()) return;
  // Saved before DeactivateAll, which would otherwise leave nothing but empty mode lists to save.
  levels_.push_back(CurrentActivation());
  context_->ClearDetected(false);
  DeactivateAll();
  ActivateLevelObjects();
}

// Closes the newest level and puts back what could be picked before it opened. After two openings,
// the first closing returns to the state of level one and the second to that of no level.
void CViewScene::DisabilitaSelezioneOCC() {
  if (levels_.empty()) return;
  Activation previous = std::move(levels_.back());
  levels_.pop_back();
  context_->ClearDetected(false);
  Restore(previous);
  // Undoes what ActivateLevelObjects may have switched off, but not before the last level is
  // closed.
  if (levels_.empty()) context_->SetAutomaticHilight(true);
  context_->UpdateCurrentViewer();
}

// ---- snaps ---------------------------------------------------------------------------------

void CViewScene::SetSnapMode(int mode) {
  // Mode 2048 works as a toggle: choosing it a second time goes back to the pointer.
  if (mode == 2048 && snapMode_ == 2048) mode = 0;
  // Taken before snapMode_ changes, because the pointer branch rebuilds the activation only when a
  // snap is really being left.
  const bool wasSnapping = snapMode_ != 0;
  snapMode_ = mode;
  if (!originVertex_.IsNull()) context_->Remove(originVertex_, false);
  originVertex_.Nullify();
  snapPoint_.reset();
  hoveredFace_.Nullify();
  context_->ClearSelected(false);
  context_->ClearDetected(false);
  if (mode == 0) {
    if (wasSnapping) {
      // The pointer: what the selection level lets the user pick.
      DeactivateAll();
      // Highlighting stays off only when the setting asks for it and a level is open.
      context_->SetAutomaticHilight(!settings_.noHighlightSelection || levels_.empty());
      if (!levels_.empty()) ActivateLevelObjects();
    }
    context_->UpdateCurrentViewer();
    return;
  }
  // Without a piece the mode is remembered, but nothing is made pickable for it.
  if (piece_.IsNull()) return;
  DeactivateAll();
  context_->SetAutomaticHilight(true);
  switch (mode) {
    case 16: {
      context_->Activate(piece_, SolidMode(TopAbs_VERTEX));
      // The piece need not have a vertex at the zero point, so one is added to make the origin
      // itself a snap target. It lasts until the next mode change.
      originVertex_ = new AIS_Shape(BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 0)).Shape());
      context_->Display(originVertex_, 0, 0, false);
      context_->Deactivate(originVertex_);
      context_->Activate(originVertex_, SolidMode(TopAbs_VERTEX));
      break;
    }
    // Middles and centres are not shapes of their own; SnapPointOf works them out from the edge
    // under the pointer.
    case 32:
    case 128:
    case 2048:
      context_->Activate(piece_, SolidMode(TopAbs_EDGE));
      break;
    case 512:
    case 1024:
      context_->Activate(piece_, SolidMode(TopAbs_FACE));
      break;
    default:
      context_->Activate(piece_, SolidMode(TopAbs_VERTEX));
      break;
  }
  context_->UpdateCurrentViewer();
}

// ---- picking -------------------------------------------------------------------------------

void CViewScene::Hover(const Handle(V3d_View)& view, int x, int y) {
  snapPoint_.reset();
  hoveredFace_.Nullify();
  context_->MoveTo(x, y, view, false);
  if (!context_->HasDetected() || snapMode_ == 0) return;
  const TopoDS_Shape detected = context_->DetectedShape();
  if (!detected.IsNull() && detected.ShapeType() == TopAbs_FACE) {
    hoveredFace_ = TopoDS::Face(detected);
    return;
  }
  const QBar* bar = Bar();
  snapPoint_ = SnapPointOf(context_->DetectedShape(), snapMode_, bar ? bar->L() : 0, anyEdgeMiddle_);
}

void CViewScene::Select(CyberSpace* object, bool add) {
  // Sends the empty-selection hint first, which takes the highlight off the objects selected until
  // now.
  if (!add) ClearSelection();
  if (std::find(doc_.m_selection.begin(), doc_.m_selection.end(), object) == doc_.m_selection.end())
    doc_.m_selection.push_back(object);
  // The main selected object is the one picked first; adding others does not change it.
  doc_.m_pSelectedObject = doc_.m_selection.front();
  doc_.UpdateAllViewsEx(nullptr, kHintHighlight, object->GetId());
}

void CViewScene::Deselect(CyberSpace* object) {
  auto& sel = doc_.m_selection;
  sel.erase(std::remove(sel.begin(), sel.end(), object), sel.end());
  // When the first object is taken out, the next in order becomes the main one.
  doc_.m_pSelectedObject = sel.empty() ? nullptr : sel.front();
  doc_.UpdateAllViewsEx(nullptr, kHintNormal, object->GetId());
}

void CViewScene::ClearSelection() {
  // Nothing is sent when there is nothing to clear. A dragged clamp counts as something, because
  // its highlight goes with the same hint.
  if (doc_.m_selection.empty() && !doc_.m_pSelectedObject && !dragged_) return;
  doc_.m_selection.clear();
  doc_.m_pSelectedObject = nullptr;
  dragged_ = nullptr;
  doc_.UpdateAllViewsEx(nullptr, document::kHintSelectionEmpty);
}

void CViewScene::Highlight(int id, bool on) {
  if (machinings_.count(id)) {
    if (QCut* cut = CutById(id)) ShowMachining(*cut, on ? kDrawHighlighted : 0);
    return;
  }
  if (auto it = guides_.find(id); it != guides_.end()) {
    it->second.flags = on ? kDrawHighlighted : 0;
    StyleGuide(it->second);
  }
}

// Returns true when something lay under the pointer, even if the selection did not change.
bool CViewScene::Click(const Handle(V3d_View)& view, int x, int y, bool shift, bool ctrl) {
  if (!Bar()) return false;
  context_->MoveTo(x, y, view, false);
  if (!context_->HasDetected()) {
    if (!shift && !ctrl) ClearSelection();
    return false;
  }
  // A machining on the piece's face lies as near as the face: it wins over the bare piece, and
  // with Ctrl a clamp does.
  const Handle(AIS_InteractiveObject) picked = context_->DetectedInteractive();
  QCut* cut = nullptr;
  CyberSpace* guide = nullptr;
  int clamp = -1;
  // Goes through all that was detected and keeps the first machining, guide and clamp found. A
  // machining then beats a guide, and both beat a clamp.
  for (context_->InitDetected(); context_->MoreDetected(); context_->NextDetected()) {
    if (!cut) cut = MachiningOf(context_->DetectedCurrentObject());
    if (!guide) guide = GuideOf(context_->DetectedCurrentObject());
    if (ctrl && clamp < 0)
      for (size_t i = 0; i < shownClamps_.size(); ++i)
        if (shownClamps_[i]->OwnsShape(context_->DetectedCurrentShape())) clamp = static_cast<int>(i);
  }
  if (CyberSpace* object = cut ? static_cast<CyberSpace*>(cut) : guide) {
    // A plain or Shift click on a selected object changes nothing, Ctrl takes it out. With A and B
    // selected, Ctrl on A leaves B, and a plain click on C leaves C alone.
    const bool selected = std::find(doc_.m_selection.begin(), doc_.m_selection.end(), object) != doc_.m_selection.end();
    if (selected) {
      if (ctrl) Deselect(object);
    } else {
      Select(object, shift || ctrl);
    }
    return true;
  }
  if (clamp >= 0) {
    // Must come before dragged_ is set, because it sets dragged_ to null.
    ClearSelection();
    dragged_ = shownClamps_[clamp];
    dragged_->UpdatePresentation(*clamps_[clamp], profiles::kClampKeepPosition,
                                 profiles::kClampHighlighted | profiles::kClampUpdateOnly);
    // Makes the first call of DragClampTo record the starting point instead of moving the clamp.
    dragPoint_.reset();
    return true;
  }
  // The bare piece: a click on it clears the selection unless a key keeps it.
  if (picked == piece_ && settings_.noHighlightSelection && !shift && !ctrl) ClearSelection();
  return true;
}

void CViewScene::DragClampTo(const gp_Pnt& hit) {
  if (!dragged_) return;
  if (!dragPoint_) {
    dragPoint_ = hit;
    return;
  }
  size_t index = 0;
  while (index < shownClamps_.size() && shownClamps_[index] != dragged_) ++index;
  if (index == shownClamps_.size()) return;
  const int p = dragged_->position;
  std::optional<int> left, right;
  for (const QMorsa* c : shownClamps_) {
    if (c == dragged_) continue;
    // The nearest clamp on each side is the neighbour. One at the same position counts for both
    // sides.
    if (c->position <= p && (!left || c->position > *left)) left = c->position;
    if (c->position >= p && (!right || c->position < *right)) right = c->position;
  }
  // A missing or non-positive minimum distance is replaced by 120.
  double dmin = cpdata ? cpdata->MachineDescription.BlocksClampDmin : 0;
  if (dmin <= 0) dmin = 120;
  // Clamp positions are whole thousandths of the view's unit, so a step of 12.3456 becomes 12345.
  // dmin is scaled in the same way.
  const int d = LimitClampMove(p, static_cast<int>((hit.X() - dragPoint_->X()) * 1000), left, right,
                               static_cast<int>(dmin * 1000));
  dragged_->UpdatePresentation(*clamps_[index], p + d, profiles::kClampUpdateOnly | profiles::kClampMove);
  // The next step is measured from this point, so d is the step since the last call and not the
  // whole drag.
  dragPoint_ = hit;
  context_->UpdateCurrentViewer();
}

// Ends the drag: redraws the clamp without its highlight, writes the positions of the shown clamps
// into the machine data and has the document store them.
void CViewScene::EndClampDrag() {
  if (!dragged_) return;
  for (size_t i = 0; i < shownClamps_.size(); ++i) {
    if (shownClamps_[i] == dragged_)
      dragged_->UpdatePresentation(*clamps_[i], profiles::kClampKeepPosition, profiles::kClampUpdateOnly);
    // The machine data has a fixed number of places, so clamps beyond them are not written.
    if (cpdata && i < std::size(cpdata->MachineDescription.ClampPositions)) cpdata->MachineDescription.ClampPositions[i] = shownClamps_[i]->position;
  }
  dragged_ = nullptr;
  dragPoint_.reset();
  doc_.StoreClampPositions();
  // Sent in the scene's own name, so its OnDocumentUpdate ignores it while other observers can
  // react.
  doc_.UpdateAllViewsEx(this, document::kHintAll);
}

// ---- extra presentations -------------------------------------------------------------------

bool CViewScene::HasExtra(const Handle(AIS_InteractiveObject)& object) const {
  return !object.IsNull() && std::find(extras_.begin(), extras_.end(), object) != extras_.end();
}

// Adding the same object twice keeps one list entry and displays it again, in the new layer. The
// extras are switched off for picking, and redraw = false lets a caller group several changes.
void CViewScene::AddExtraPresentation(const Handle(AIS_InteractiveObject)& object, Graphic3d_ZLayerId layer,
                                      bool redraw) {
  if (object.IsNull()) return;
  if (!HasExtra(object)) extras_.push_back(object);
  object->SetZLayer(layer);
  if (context_->IsDisplayed(object))
    context_->Redisplay(object, false);
  else
    context_->Display(object, false);
  context_->SetZLayer(object, layer);
  context_->Deactivate(object);
  if (redraw) context_->UpdateCurrentViewer();
}

// Computes the drawing again after its content has changed; false means that the object was not
// added as an extra.
bool CViewScene::UpdateExtra(const Handle(AIS_InteractiveObject)& object, bool redraw) {
  if (!HasExtra(object)) return false;
  context_->Redisplay(object, false);
  context_->Deactivate(object);
  if (redraw) context_->UpdateCurrentViewer();
  return true;
}

// Sets a new placement without computing the drawing again, which suits a change of position
// alone. The placement replaces the previous one and is not added to it.
bool CViewScene::MoveExtra(const Handle(AIS_InteractiveObject)& object, const gp_Trsf& placement, bool redraw) {
  if (!HasExtra(object)) return false;
  context_->SetLocation(object, TopLoc_Location(placement));
  if (redraw) context_->UpdateCurrentViewer();
  return true;
}

void CViewScene::RemoveExtra(const Handle(AIS_InteractiveObject)& object, bool redraw) {
  // An object that is not an extra is left alone, so this cannot take away a presentation of the
  // piece.
  if (!HasExtra(object)) return;
  extras_.erase(std::find(extras_.begin(), extras_.end(), object));
  context_->Remove(object, false);
  if (redraw) context_->UpdateCurrentViewer();
}

}  // namespace view3d
