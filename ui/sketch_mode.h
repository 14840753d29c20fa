#pragma once
// The sketch on a planar face of the current piece and the shape machining made from it: the
// plane chosen from a picked face, lines, arcs and projected piece edges drawn on it, the
// segments chained into one contour, streamed through the shape driver into a shape file and
// its LAV macro, and the machining of that macro shown as a preview until the sketch is
// finished (the machining joins the piece) or aborted. The whole sketch is one undo step.
#include <AIS_Shape.hxx>
#include <Geom_Plane.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/geometry/machining_solid.h"
#include "ui/properties_pane.h"

class CCAMDoc;
class QCut;

class QWidget;

namespace view3d {
class CCAMOpenCascadeView;
}

namespace ui {

class CRibbonBar;

// Kinds of sketch segments.
enum : int { kSketchLine = 2, kSketchArc = 3, kSketchLeadIn = 4, kSketchLeadOut = 5 };

struct SketchSeg {
  int kind = kSketchLine;
  gp_Pnt start, end, third;  // an arc runs from start through third to end
  Handle(AIS_Shape) shown;
};

class SketchMode {
 public:
  SketchMode(CCAMDoc& doc, std::function<view3d::CCAMOpenCascadeView*()> view);
  ~SketchMode();
  SketchMode(const SketchMode&) = delete;
  SketchMode& operator=(const SketchMode&) = delete;

  CCAMDoc& Doc() const { return doc_; }

  // ---- commands -----------------------------------------------------------------------------
  void Start();            // 32988: choose the plane next
  void ReversePlane();     // 33024
  void DrawLines();        // 32995
  void DrawArcs();         // 33004
  void ProjectGeometry();  // 32994
  void Abort();            // 33020
  void Finish();           // 32996: the pending machining joins the piece
  void ShapeFromSketch();  // 32999
  void SetSide(int side);  // 33001, 33002, 33003 with 1, 0, -1
  void ToSketch();         // 33021: back from the preview to the segments
  void ReversePath();      // 1969
  void ClosePath();        // 1970
  void PickDepth();        // 1971: the depth from a picked vertex next
  void Details();          // 33022: the selected segment's coordinates in the properties pane
  void Trim();             // 32997: the selected segment
  void BladeLeads();       // 33025: adds the blade's lead-in and lead-out, or takes them away
  void ShapeTool();        // 33000: the cut wizard on the pending shape machining
  // The properties pane changed the segment it shows.
  void DetailEdited(SketchSegment* shown);

  // ---- what the view hands over ------------------------------------------------------------
  bool Click(int mode, const TopoDS_Shape& detected, const Handle(AIS_InteractiveObject)& object,
             const std::optional<gp_Pnt>& hit, bool shift, bool ctrl);
  void RightButton();

  // ---- the operations -----------------------------------------------------------------------
  // The sketch plane from the picked face; false (the mode stays 26) for a face that is not flat.
  bool BuildSketchFromFace(const TopoDS_Shape& picked);
  void AddSketchLine(const gp_Pnt& from, const gp_Pnt& to);
  // An arc through the first three clicked points; `shift` chains the next arc from its end.
  void AddSketchArc(bool shift);
  void AddSketchPickPoint(const TopoDS_Shape& shape);
  void CollectSketchSnapPoints();
  // The shape file and the pending machining from the segments (`reversal` 1: the other way).
  bool CreateShapeFromSketch(int reversal);
  bool CreateShapeMachining();
  bool RewriteShapeFile(int side);
  void SetShapeDepthFromVertex(const gp_Pnt& p);

  // ---- the sketch state ---------------------------------------------------------------------
  TopoDS_Shape planeFace;
  Handle(Geom_Plane) plane;
  gp_Dir normal{0, 0, 1};
  gp_Pnt origin, referencePoint, startPoint, endPoint;
  gp_Trsf frame;  // scene to shape frame
  std::vector<gp_Pnt> clicked, snapPoints;
  std::vector<SketchSeg> segments, backup, ordered;
  bool reversed = false;
  int side = 2;
  double toolDiameter = -1;
  std::string shapeToolName, shapeName;
  bool blade = false;
  double bladeZStart = 0, bladeZEnd = 0, bladeZCount = -1;
  std::array<gp_Pnt, 4> frameCorners;
  bool frameValid = false, planeDefined = false;
  // The pending machinings (in the piece's second list) and the shapes their preview shows.
  std::vector<std::pair<QCut*, MachiningShapes>> previews;
  // The pending machining as the cut wizard found it (33000), null when none is being edited.
  std::unique_ptr<QCut> editBackup;
  // The floating input pane's prompt (the main window's).
  std::function<void(const std::string&)> inputText;
  // Where the shape files go: SHP_DIR, TMP_DIR and SPECIAL_DIR (stored paths).
  std::string ShpFolder() const;

 private:
  view3d::CCAMOpenCascadeView* View() const;
  void Show(SketchSeg& s);
  void Hide(SketchSeg& s);
  void ClearList(std::vector<SketchSeg>& list);
  void ClearAll();
  // Makes what the mode picks pickable and hands the view the clicks.
  void Activate(int mode);
  void SyncViewSketch();
  void ReferenceUpdate();
  // `from` chained from `start` into `chained` (segments turned round where met end first), the
  // rest into `strays`; the chain's end point.
  static gp_Pnt Chain(const std::vector<SketchSeg>& from, const gp_Pnt& start, std::vector<SketchSeg>& chained,
                      std::vector<SketchSeg>& strays);
  // A lead point moved along the piece's axis onto the sketch plane, unless the plane leans on
  // both other axes.
  gp_Pnt OntoPlane(const gp_Pnt& p) const;
  // The wizard opened by the shape tool command ended.
  void ShapeWizardEnded(bool finished);
  // The head square to the chosen plane, 500 above its centre.
  void HeadToPlane();
  void ShowPreview(QCut& cut);
  void DropPending();
  void Message(const std::string& text) const;
  void InputText(const std::string& text) const {
    if (inputText) inputText(text);
  }
  void Redraw() const;

  CCAMDoc& doc_;
  std::function<view3d::CCAMOpenCascadeView*()> view_;
  Handle(AIS_Shape) previewShown_;
  SketchSegment detail_;     // what the properties pane shows
  size_t detailed_ = SIZE_MAX;  // the segment it stands for
};

// The one-time message about shapes before the first sketch (dialog 5342): true on OK.
bool ConfirmShapeAcceptance(QWidget* parent);

// The sketch commands on the ribbon, each with the document's rule for it.
void InstallSketchCommands(CRibbonBar& ribbon, std::function<CCAMDoc*()> document,
                           std::function<view3d::CCAMOpenCascadeView*()> view);
// The sketch of the window's document (made on first use); null without a document.
SketchMode* WindowSketch(CRibbonBar& ribbon);

}  // namespace ui
