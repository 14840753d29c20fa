#pragma once
// What the 3D view shows of the document and how it is picked: the presentations of the
// current piece (profile or machined solid, machinings, clamps, axes, grid), the nested
// selection levels and the snap modes expressed as selection modes of the interactive context,
// the pick of a machining into the document's selection and the snapped point under the cursor.
// Needs no window: the view widget draws what this holds.
#include <AIS_InteractiveContext.hxx>
#include <AIS_Shape.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <V3d_View.hxx>
#include <V3d_Viewer.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "document/doc_observer.h"
#include "model/geometry/machining_solid.h"
#include "ui/clamp_presentation.h"
#include "ui/view3d_presentations.h"

class CCAMDoc;
class QBar;
class QCut;
class QMorsa;

namespace view3d {

// The program settings the view reads (program INI through the runtime data; these defaults
// without one).
struct ViewSettings {
  double background1[3] = {40 / 255.0, 70 / 255.0, 150 / 255.0};
  double background2[3] = {192 / 255.0, 192 / 255.0, 192 / 255.0};
  double profileColour[3] = {200 / 255.0, 200 / 255.0, 200 / 255.0};
  bool animateRotation = true;
  bool enableRaytracing = false;
  bool useOpenGlHilight = true;
  bool noHighlightSelection = true;
  bool showClamps = false;
  bool zoomOnMousePointer = true;
  bool zoomReverseWheel = false;
  int zoomWheelSpeed = 10;
  bool cutShapeMachining = false;  // free contours (kind 0) are taken away from the solid too
  static ViewSettings FromRuntimeData();
};

// Display flags of a machining's presentation.
enum : int {
  kDrawHighlighted = 0x100,
  kDrawSecondMark = 0x1000,
  kDrawUpdateOnly = 0x10000,
  kDrawTransparent = 0x20000,
  kDrawWhite = 0x40000,
  kDrawPlainWhileHeld = 0x2000,  // the machinings while F4 is held: plain colours
};
// The colour of a machining drawn with these flags (fractions of full intensity).
Quantity_Color MachiningColour(const QCut& cut, int flags, bool markSwitch);

// The point a hovered sub-shape snaps to under a snap mode (16 and 8192 vertices, 32 edge
// middles, 128 circle centres); none when the shape gives no point. An edge middle counts only
// on an end face (X exactly 0 or `barLength`) unless `anyEdgeMiddle`.
std::optional<gp_Pnt> SnapPointOf(const TopoDS_Shape& shape, int snapMode, double barLength,
                                  bool anyEdgeMiddle);

// The move `d` (thousandths) of a clamp at `p`, cut so that it stays at least `dmin` from the
// neighbour it moves towards (the positions of the neighbours; none when absent).
int LimitClampMove(int p, int d, std::optional<int> left, std::optional<int> right, int dmin);

class CViewScene : public document::CDocObserver {
 public:
  CViewScene(CCAMDoc& doc, const Handle(V3d_Viewer)& viewer, ViewSettings settings = ViewSettings::FromRuntimeData());
  ~CViewScene() override;
  CViewScene(const CViewScene&) = delete;
  CViewScene& operator=(const CViewScene&) = delete;

  const Handle(AIS_InteractiveContext)& Context() const { return context_; }
  const ViewSettings& Settings() const { return settings_; }
  CCAMDoc& Doc() { return doc_; }

  // ---- document ------------------------------------------------------------------------
  void OnDocumentUpdate(CCAMDoc& doc, const void* sender, int hint, intptr_t object) override;
  void OnPresentation(CCAMDoc& doc, document::Presentation what, CyberSpace* object) override;

  // ---- presentations -------------------------------------------------------------------
  // Everything of the current piece again: solid, machinings, axes, grid, clamps; selection
  // opened again at the level it had. Without a piece the context is emptied.
  void RedisplayPiece();
  // The piece's solid: the machined solid (the profile solid less its machinings).
  void ShowPieceSolid();
  void ShowOtherPieces();
  // Builds the machining's shapes when it has none (or `rebuild`) and shows them.
  void ShowMachining(QCut& cut, int flags = 0, bool rebuild = false);
  void RemoveMachining(const QCut& cut);
  // Every shown machining again with `flags` (its shapes kept).
  void RestyleMachinings(int flags);
  // A reference guide (QRLine or QRLineAbs): a see-through plate or segment, red when
  // highlighted, green otherwise; hidden guides keep their presentation, fully see-through.
  void ShowGuide(CyberSpace& guide, int flags = 0);
  void RemoveGuide(const CyberSpace& guide);
  void SetGuidesHidden(bool hidden);
  bool GuidesHidden() const { return guidesHidden_; }
  Handle(AIS_Shape) PresentationOfGuide(const CyberSpace& guide) const;
  void DrawAxes();
  void ShowClamps();
  // The machined piece: the document's when it has cut one, else the bar's solid less the solids
  // of its machinings that are not muted (free contours only with `cutShapeMachining`). Null
  // when the piece has no solid.
  TopoDS_Shape BuildMachinedSolid(const QBar& bar);

  const Handle(AIS_Shape)& PieceSolid() const { return piece_; }
  // With an operation list open, the other pieces on the machine table, each greyed and not
  // pickable, in the document's order.
  const std::vector<Handle(AIS_Shape)>& OtherPieces() const { return others_; }
  Handle(AIS_Shape) PresentationOf(const QCut& cut) const;
  const MachiningShapes* ShapesOf(const QCut& cut) const;
  // The machining a presentation belongs to; null when none.
  QCut* MachiningOf(const Handle(AIS_InteractiveObject)& object) const;
  // The guide a presentation belongs to; null when none.
  CyberSpace* GuideOf(const Handle(AIS_InteractiveObject)& object) const;
  const Handle(CTornixAxes)& Axes() const { return axes_; }
  const Handle(CTornixGenericGrid)& Grid() const { return grid_; }
  const std::vector<std::unique_ptr<ui::AisClampPresenter>>& Clamps() const { return clamps_; }
  size_t MachiningCount() const { return machinings_.size(); }
  // The position markers of a machining (one vertex per placed position); null when none.
  Handle(AIS_Shape) PointsOf(const QCut& cut) const;

  // ---- selection levels ------------------------------------------------------------------
  // Raises the level: only the piece's machinings, guides and (with SHOW_CLAMPS) clamps can be
  // picked, as whole shapes; with NO_HIGHLIGHT_SELECTION also the solid, with automatic
  // highlighting off. Nothing without a piece.
  void AbilitaSelezioneOCC();
  // Lowers it again, back to what could be picked before the raise. Never below 0.
  void DisabilitaSelezioneOCC();
  int SelectionLevel() const { return static_cast<int>(levels_.size()); }

  // ---- snaps -------------------------------------------------------------------------------
  // Sets the snap mode and makes the piece's sub-shapes of that mode pickable (0: the pointer,
  // back to the selection level).
  void SetSnapMode(int mode);
  int SnapMode() const { return snapMode_; }

  // ---- picking -------------------------------------------------------------------------------
  // The cursor moved to window point (x, y): detection and the snap point under it.
  void Hover(const Handle(V3d_View)& view, int x, int y);
  const std::optional<gp_Pnt>& SnapPoint() const { return snapPoint_; }
  // Edge middles snap anywhere along the bar, not only on its end faces (setup mode).
  void SetAnyEdgeMiddle(bool any) { anyEdgeMiddle_ = any; }
  // The face of the piece under the cursor in the face snap modes; null when none.
  const TopoDS_Face& HoveredFace() const { return hoveredFace_; }
  // A left click at (x, y) in a selection mode: the detected machining joins or leaves the
  // document's selection by the keys held; a click on nothing clears it. True when something
  // was detected.
  bool Click(const Handle(V3d_View)& view, int x, int y, bool shift, bool ctrl);
  // The clamp chosen by a Ctrl-click; null when none.
  QMorsa* DraggedClamp() const { return dragged_; }
  // The dragged clamp follows the mouse ray's hit `hit` of the plane y = 0 (the first call after
  // the Ctrl-click only stores it), kept BLOCKS_CLAMP_DMIN from its neighbours.
  void DragClampTo(const gp_Pnt& hit);
  // The button went up: the clamp is drawn normally again and every clamp's position goes to the
  // runtime clamp position table, in clamp order.
  void EndClampDrag();

  // ---- extra presentations -------------------------------------------------------------------
  // Objects other parts of the program draw in this view (the machining head, the simulation).
  // They stay shown while the piece is redisplayed or removed, can never be picked, and are
  // gone only by RemoveExtra (or the scene's end). Adding an object already added only shows it
  // again in `layer`. `redraw` false leaves the viewer's update to the caller.
  void AddExtraPresentation(const Handle(AIS_InteractiveObject)& object,
                            Graphic3d_ZLayerId layer = Graphic3d_ZLayerId_Default, bool redraw = true);
  // Computes the object's presentation again after its own data changed; false when not added.
  bool UpdateExtra(const Handle(AIS_InteractiveObject)& object, bool redraw = true);
  // Places the object by `placement` without computing it again (a head following the tool
  // path); false when not added.
  bool MoveExtra(const Handle(AIS_InteractiveObject)& object, const gp_Trsf& placement, bool redraw = true);
  void RemoveExtra(const Handle(AIS_InteractiveObject)& object, bool redraw = true);
  bool HasExtra(const Handle(AIS_InteractiveObject)& object) const;
  const std::vector<Handle(AIS_InteractiveObject)>& Extras() const { return extras_; }

 private:
  struct Machining {
    MachiningShapes shapes;
    Handle(AIS_Shape) solid;
    Handle(AIS_Shape) points;
    int flags = 0;
  };
  QBar* Bar() const;
  // The objects of the current piece by id: an undo replaces the objects of a piece by copies
  // with the same ids, so the scene keeps ids and never a pointer into the piece.
  QCut* CutById(int id) const;
  CyberSpace* GuideById(int id) const;
  // Forgets the presentations whose object the current piece no longer has.
  void DropStale();
  void RemoveAllPresentations();
  // Activation of every displayed object, to restore on lowering.
  using Activation = std::vector<std::pair<Handle(AIS_InteractiveObject), std::vector<int>>>;
  Activation CurrentActivation() const;
  void Restore(const Activation& activation);
  void DeactivateAll();
  void ActivateLevelObjects();
  void Select(CyberSpace* object, bool add);
  void Deselect(CyberSpace* object);
  void ClearSelection();
  void Highlight(int id, bool on);

  CCAMDoc& doc_;
  ViewSettings settings_;
  Handle(AIS_InteractiveContext) context_;
  Handle(AIS_Shape) piece_;
  std::vector<Handle(AIS_Shape)> others_;
  std::map<int, Machining> machinings_;  // by machining id
  struct Guide {
    Handle(AIS_Shape) plate;
    std::vector<Handle(AIS_Shape)> corners;
    int flags = 0;
  };
  std::map<int, Guide> guides_;  // by guide id
  bool guidesHidden_ = false;
  void StyleGuide(Guide& g);
  Handle(CTornixAxes) axes_;
  Handle(CTornixGenericGrid) grid_;
  std::vector<std::unique_ptr<ui::AisClampPresenter>> clamps_;
  std::vector<QMorsa*> shownClamps_;
  std::vector<Activation> levels_;
  int snapMode_ = 0;
  Handle(AIS_Shape) originVertex_;
  std::optional<gp_Pnt> snapPoint_;
  TopoDS_Face hoveredFace_;
  bool anyEdgeMiddle_ = false;
  QMorsa* dragged_ = nullptr;
  std::optional<gp_Pnt> dragPoint_;
  const QBar* axesBar_ = nullptr;  // the piece shown (compared, never followed)
  bool solidStale_ = false;        // a machining changed: the machined solid follows
  std::vector<Handle(AIS_InteractiveObject)> extras_;
};

}  // namespace view3d
