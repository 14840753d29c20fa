// The face-scan and head/tail commands of the section test dialog.
#include <AIS_InteractiveContext.hxx>
#include <AIS_Shape.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <Quantity_Color.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cmath>

#include "core/app_log.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "geom3d/occ_bound_box.h"
#include "import3d/piece_import.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "recognition/contours.h"
#include "recognition/notching.h"
#include "recognition/recognition_run.h"
#include "recognition/scan/scan_pipeline.h"
#include "sections/section_launcher.h"
#include "sections/section_builder.h"
#include "ui/head_tail_tests.h"
#include "ui/qt_ui_service.h"
#include "ui/section_test_dlg.h"
#include "ui/view3d_overlay.h"
#include "ui/view3d_scene.h"
#include "ui/view3d_view.h"

namespace ui {

namespace {

using recognition::scan::ScanFace;
using recognition::scan::ScanPath;

// The values of the face-scan commands that outlive the dialog.
struct ScanState {
  // Index into scanner_.paths of the path drawn in the highlight colour; -1 when there is none.
  int highlightedPath = -1;
  // Key of the face whose data and arrow were last asked for; 0 means no face is bound.
  int boundFace = 0;
  bool firstScan = true;
  bool firstHeadTail[3] = {true, true, true};
};
// One instance serves the whole process, so a dialog opened later starts with the values the last
// one left. DrawPath therefore checks its index against the paths of the present scan.
ScanState& State() {
  static ScanState state;
  return state;
}

void Trace(const char* step) {
  if (cpdata) DebugTrace(std::string("---------------------------- FACES_SCAN: ") + step);
}

const Quantity_Color kPathColour(Quantity_NOC_GREEN), kHighlightColour(Quantity_NOC_RED), kLeadColour(Quantity_NOC_ORANGE);

// The tolerance absorbs rounding in the sweep: 359.9995 degrees counts as a full turn, 359.99 does
// not.
bool FullCylinder(const ScanFace* f) {
  return recognition::scan::IsCylinderScanFace(f) && f->sweep >= 360 - 1e-3;
}

// Decides in OnBindToFace whether a face is described by its normal and its B and C angles or by
// an axis.
bool FlatKind(const ScanFace* f) { return recognition::scan::IsPlaneScanFace(f) || recognition::scan::IsOtherScanFace(f); }

std::string Vector3(const char* label, const gp_Dir& d) {
  return std::string(label) + " = " + platform::FormatFixed(d.X(), 3) + "  " + platform::FormatFixed(d.Y(), 3) + "  " +
         platform::FormatFixed(d.Z(), 3);
}

// Tests the type field directly and takes null, because the end cut search calls it on faces it
// has not checked yet.
bool FlatRecord(const ScanFace* f) { return f && (f->type == 1 || f->type == 10); }

}  // namespace

void CDialogTestDxfPos::ClearFaceScanTexts() {
  for (QLabel* text : faceTexts_) text->clear();
  pathsText_->setText("Percorsi");
  facesText_->setText("Facce");
  paths_->clear();
  faces_->clear();
}

// Removes the objects without redrawing the viewer, so the caller must update it once afterwards.
// The list ends empty and DrawPath sizes it again.
void CDialogTestDxfPos::ClearPathDrawings() {
  AIS_InteractiveContext* context = Context();
  for (auto& list : pathObjects_)
    for (const Handle(AIS_InteractiveObject)& o : list)
      if (context) context->Remove(o, false);
  pathObjects_.clear();
}

// Redraws one path in the given colour: its old objects leave the context first, so a change of
// colour replaces the drawing instead of laying a second one over it. An index outside the scan
// does nothing.
void CDialogTestDxfPos::DrawPath(int index, const Quantity_Color& colour) {
  if (index < 0 || index >= static_cast<int>(scanner_.paths.size())) return;
  // pathObjects_ runs parallel to scanner_.paths, one list of objects for each path, so it must
  // have its full size before it is indexed.
  if (pathObjects_.size() < scanner_.paths.size()) pathObjects_.resize(scanner_.paths.size());
  AIS_InteractiveContext* context = Context();
  for (const Handle(AIS_InteractiveObject)& o : pathObjects_[index])
    if (context) context->Remove(o, false);
  pathObjects_[index].Clear();
  for (const TopoDS_Shape& f : scanner_.paths[index]->FaceShapes()) Display(f, colour, 1, 1, &pathObjects_[index]);
}

// The old drawings go first in both cases, so hiding is just a redraw that stops early.
// dxfDrawings_ also holds the extra faces and the end cut shapes, which disappear with the
// contours.
void CDialogTestDxfPos::ShowDxfPaths(bool shown) {
  AIS_InteractiveContext* context = Context();
  for (const Handle(AIS_InteractiveObject)& o : dxfDrawings_)
    if (context) context->Remove(o, false);
  dxfDrawings_.Clear();
  if (!shown || !context) return;
  gp_Trsf offset;
  // The shift of 30 towards negative X applies to the located copy that Moved returns; the wire
  // kept by the scanner stays where it is.
  offset.SetTranslation(gp_Vec(-30, 0, 0));
  for (const auto& p : scanner_.dxfPaths.paths)
    if (!p.wire.IsNull()) Display(p.wire.Moved(TopLoc_Location(offset)), Quantity_NOC_MAGENTA1, 0, 2, &dxfDrawings_);
}

// Takes the section contours of the bar's solid, then runs the scanner's stages in a fixed order
// on the state that Reset has emptied, and finally lists and draws the paths. The other face
// commands work on what this leaves in scanner_.
void CDialogTestDxfPos::OnScanFaces() {
  Trace("INI");
  // Paths are about to be renumbered, so the old index must not be used to restore a colour.
  State().highlightedPath = -1;
  ClearFaceScanTexts();
  extraFaces_->setEnabled(false);
  QBar* bar = doc_.m_currentBar;
  if (!bar || !bar->profile) return;
  const TopoDS_Shape solid = import3d::BarSolid(*bar);
  if (solid.IsNull()) return;

  Trace("1 = DXF");
  TopTools_ListOfShape dxfShapes;
  sections::CProfileSectionBuilder builder;
  int value = 0, attempts = 0;
  // Only a result above 0 gives contours, and of those only closed items with a wire are passed
  // on.
  if (sections::DxfAlgorithm00Launcher(builder, solid, "", &value, &attempts, 3, 3, 0, 1) > 0)
    for (const sections::SectionShapeItem& item : builder.sectionShapes)
      if (item.closed && !item.wire.IsNull()) dxfShapes.Append(item.wire);
  // A scan without contours is still allowed when the profile has a series or a code; it stops
  // only when all three are empty.
  if (dxfShapes.IsEmpty() && bar->profile->series.empty() && bar->profile->code.empty()) return;
  scanFaces_->setEnabled(false);
  if (State().firstScan) State().firstScan = false;
  // The drawings are indexed by path, so they are dropped before Reset discards the paths they
  // belong to.
  ClearPathDrawings();

  scanner_.Reset();
  scanner_.LoadDxfPaths(dxfShapes, bar->profile->code, -30);
  Trace("2 = FACE IDENTIIFY");
  COCCBoundBox box(solid, true, false, false);
  scanner_.IdentifyFaces(solid, gp_Pnt(box.xMin, box.yMin, box.zMin), gp_Pnt(box.xMax, box.yMax, box.zMax));
  Trace("3 = SELECT MACHININGS");
  scanner_.SelectMachinings();
  Trace("4 = BUILD MACHINING PATHS");
  scanner_.BuildMachiningPaths();
  Trace("5 = COMPLETE MACHINING PATHS");
  scanner_.CompleteMachiningPaths();

  long faceCount = 0;
  for (const std::string& line : scanner_.ListPaths()) paths_->addItem(ToQt(line));
  // This is the sum over the paths, so a face that belongs to two paths counts twice.
  for (const auto& p : scanner_.paths) faceCount += static_cast<long>(p->faces.size());
  pathsText_->setText(ToQt(platform::Format("Paths=%ld Faces=%ld", static_cast<long>(scanner_.paths.size()), faceCount)));
  // The button was switched off at the start and comes back only if this scan found links to extra
  // faces.
  if (!scanner_.extraFaceLinks.empty()) extraFaces_->setEnabled(true);
  Trace("N = DRAW");
  for (int i = 0; i < static_cast<int>(scanner_.paths.size()); ++i) DrawPath(i, kPathColour);
  if (showDxf_->isChecked()) ShowDxfPaths(true);
  if (Context()) Context()->UpdateCurrentViewer();
  scanFaces_->setEnabled(true);
  Trace("END");
}

void CDialogTestDxfPos::OnShowDxfPaths() {
  ShowDxfPaths(showDxf_->isChecked());
  if (Context()) Context()->UpdateCurrentViewer();
}

// Lists the faces of the chosen path, moves the highlight to it and then selects its first face,
// which fills the face texts through OnSelchangeFaces and OnBindToFace.
void CDialogTestDxfPos::OnSelchangePaths() {
  const int index = paths_->currentRow();
  if (index < 0 || index >= static_cast<int>(scanner_.paths.size())) return;
  const ScanPath& path = *scanner_.paths[index];
  faces_->clear();
  for (const ScanFace* f : path.faces)
    if (f) faces_->addItem(ToQt(std::to_string(f->key) + (f->terminal ? " [T]" : "")));
  facesText_->setText(ToQt(platform::Format("Facce [%ld]", static_cast<long>(faces_->count()))));
  // The previous path gets its normal colour back before the new one is highlighted. In this
  // order, choosing the same path again still leaves it red.
  if (State().highlightedPath >= 0) DrawPath(State().highlightedPath, kPathColour);
  DrawPath(index, kHighlightColour);
  State().highlightedPath = index;
  if (Context()) Context()->UpdateCurrentViewer();
  if (faces_->count() > 0) {
    {
      // Selecting the row would let the list emit its own signals; they are blocked so that the
      // call below is the one that handles the selection.
      const QSignalBlocker block(faces_);
      faces_->setCurrentRow(0);
    }
    OnSelchangeFaces();
  }
}

void CDialogTestDxfPos::OnSelchangeFaces() {
  QListWidgetItem* item = faces_->currentItem();
  if (!item) return;
  QString line = item->text();
  // Drops the terminal mark that OnSelchangePaths appends: "125 [T]" is cut to "125 " and then
  // trimmed to "125", which OnBindToFace can read as a key.
  if (const int t = line.indexOf("[T]"); t > 0) line = line.left(t);
  faceNumber_->setText(line.trimmed());
  OnBindToFace();
}

// Looks up the face by the number in the edit field, fills the six texts and points the arrow
// along its normal. It serves both the button and the face list.
void CDialogTestDxfPos::OnBindToFace() {
  if (view_) {
    // The arrow goes before any check, so unbinding or a number without a usable face leaves none
    // on screen.
    view_->Overlay().SetDirectionArrow(std::nullopt);
    if (Context()) Context()->UpdateCurrentViewer();
  }
  const int number = static_cast<int>(platform::ParseLongPrefix(platform::Trim(faceNumber_->text().toStdString())));
  // A second press on the same number unbinds the face.
  if (number == State().boundFace) {
    State().boundFace = 0;
    return;
  }
  State().boundFace = number;
  const ScanFace* f = scanner_.Face(number);
  if (!f || f->face.IsNull() || f->face.ShapeType() != TopAbs_FACE) return;
  gp_Dir normal;
  gp_Pnt at;
  if (!scanner_.GetFaceNormal(TopoDS::Face(f->face), 0.5, 0.5, normal, at)) return;
  namespace rs = recognition::scan;
  std::string kind;
  // The order matters: a full cylinder also passes the plain cylinder test, so it has to be asked
  // for first. The type numbers are consulted only when no test has matched.
  if (rs::IsPlaneScanFace(f)) kind = "sup.piana";
  else if (FullCylinder(f)) kind = "sup.cil.completa";
  else if (rs::IsCylinderScanFace(f)) kind = "sup.cilindrica";
  else if (rs::IsConeScanFace(f)) kind = "sup.conica";
  else if (rs::IsOtherScanFace(f)) kind = "sup.con_normale";
  else if (rs::GetScanFaceSideCode(f)) kind = "sup.con_asse";
  else kind = f->type == 1000 ? "sup.sconosciuta" : f->type == -1000 ? "sup.con_errori" : "GENERIC_ERROR";
  const bool flat = FlatKind(f);
  // Excludes flat faces, so the vector text shows either an axis or a normal, and stays empty for
  // a face that is neither.
  const bool axial = !flat && (rs::IsCylinderScanFace(f) || rs::IsConeScanFace(f) || rs::GetScanFaceSideCode(f));
  faceTexts_[0]->setText(ToQt(platform::Format("Perc.%d / ", f->pathNumber) + kind));
  std::string sub = f->terminal ? "sup. terminale " : "";
  if (f->position != ' ' && f->position != 0) sub += std::string("[") + f->position + "]";
  faceTexts_[1]->setText(ToQt(sub));
  std::string arc;
  // Two equal radii give one diameter and different ones give both: radii 10 and 10 with a sweep
  // of 90 show D[20.00] S[90.00°], radii 10 and 15 show D[20.00/30.00]. Without a positive second
  // radius the text stays empty.
  if (f->radius2 > 0) {
    const std::string sweep = " S[" + platform::FormatFixed(f->sweep, 2) + "\xC2\xB0]";
    arc = f->radius2 == f->radius ? "D[" + platform::FormatFixed(2 * f->radius, 2) + "]" + sweep
                                  : "D[" + platform::FormatFixed(2 * f->radius, 2) + "/" +
                                        platform::FormatFixed(2 * f->radius2, 2) + "]" + sweep;
  }
  // The degree sign was written as its two UTF-8 bytes, hence the explicit UTF-8 conversion.
  faceTexts_[2]->setText(QString::fromUtf8(arc.c_str()));
  std::string area = platform::FormatFixed(f->area, 3) + " mm^2";
  if (recognition::scan::IsTooSmallScanFace(const_cast<ScanFace*>(f), scanner_.minFaceArea, scanner_)) area += "too_small";
  faceTexts_[3]->setText(ToQt(area));
  faceTexts_[4]->setText(ToQt(axial ? Vector3("A", f->direction) : flat ? Vector3("N", f->normal) : std::string()));
  faceTexts_[5]->setText(flat ? QString::fromUtf8(("B=" + platform::FormatFixed(f->angleB, 2) + "\xC2\xB0, C=" +
                                                   platform::FormatFixed(f->angleC, 2) + "\xC2\xB0")
                                                      .c_str())
                              : QString());
  if (view_) {
    view_->Overlay().SetDirectionArrow(std::make_pair(at, normal));
    if (Context()) Context()->UpdateCurrentViewer();
  }
}

// The first press joins the paths, which can change them, so the path list is filled again and the
// extra faces are drawn. extraFacesDone_ keeps later presses from repeating the join; they only
// list the keys.
void CDialogTestDxfPos::OnExtraFaces() {
  if (scanner_.extraFaces.empty() && !extraFacesDone_) {
    scanner_.JoinPaths();
    extraFacesDone_ = true;
    paths_->clear();
    for (const std::string& line : scanner_.ListPaths()) paths_->addItem(ToQt(line));
    for (int key : scanner_.extraFaces) {
      const TopoDS_Shape face = scanner_.GetFaceShape(key);
      if (!face.IsNull()) scanner_.MapEdgesToFaces(face, edgeFaces_);
      Display(face, kLeadColour, 1, 1, &dxfDrawings_);
    }
    // The scanner gets the map only after the loop has added the edges of the extra faces to it.
    scanner_.edgeFaceMap = edgeFaces_;
    if (Context()) Context()->UpdateCurrentViewer();
    if (scanner_.extraFaces.empty()) return;
  }
  faces_->clear();
  for (int key : scanner_.extraFaces) faces_->addItem(QString::number(key));
  facesText_->setText(ToQt(platform::Format("Extra [%ld]", static_cast<long>(scanner_.extraFaces.size()))));
}

// Runs the recognition on the selected path alone. It needs the wizard's run to work on, so
// without one, or with an inactive or empty path, nothing happens.
void CDialogTestDxfPos::OnCreatePathMachining() {
  const int index = paths_->currentRow();
  if (!wizardRun_ || index < 0 || index >= static_cast<int>(scanner_.paths.size())) return;
  ScanPath& path = *scanner_.paths[index];
  if (!path.active || path.faces.empty()) return;
  const gp_Pnt centre = COCCGeom3D::PointAtRatio(scanner_.boxMin, scanner_.boxMax, 0.5);
  recognition::scan::Recog_Any(nullptr, &path, *wizardRun_, scanner_, centre, nullptr);
  doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
}

// Fills shapes and flags in step, one flag for each shape. Returns 1 when the search ran, even if
// it found nothing, 0 without head and tail paths, -1 without a solid and -2 without a wizard run;
// callers draw only above 0. A faceNumber of 0 takes all the faces, a positive one just the face
// with that key.
int CDialogTestDxfPos::CollectEndCutShapes(std::vector<int>& flags, std::vector<TopoDS_Shape>& shapes, int faceNumber) {
  auto box = [](const char* text, int icon) {
    platform::Ui().MessageBox(text, "Tornix", platform::MB_OK | icon);
  };
  if (!wizardRun_) {
    box("MANCA RIFERIMENTO AL WIZARD!", platform::MB_ICONERROR);
    return -2;
  }
  const TopoDS_Shape solid = CurrentSolid();
  if (solid.IsNull()) {
    box("PEZZO INDFEFINITO O VUOTO!", platform::MB_ICONERROR);
    return -1;
  }
  if (scanner_.headPaths.empty() && scanner_.tailPaths.empty()) {
    box("PROBABILMENTE FACESSCAN NON E' STATO LANCIATO!", platform::MB_ICONWARNING);
    return 0;
  }
  recognition::RecognitionRun& run = *wizardRun_;
  run.headTailFaces.clear();
  struct Collected {
    ScanFace* face;
    int side;
    gp_Vec direction;
  };
  std::vector<Collected> collected;
  auto collect = [&](const std::vector<ScanPath*>& group, int side) {
    for (ScanPath* p : group) {
      if (!p) continue;
      for (ScanFace* f : p->faces) {
        // Each face is kept, but only one accepted as a head or tail face gets a direction. The
        // others, and all of them when a single face is asked for, keep the zero vector.
        gp_Dir out(1, 0, 0);
        gp_Vec direction(0, 0, 0);
        if (faceNumber == 0 && FlatRecord(f) && !f->face.IsNull() &&
            recognition::CheckHeadTailFace(nullptr, run, solid, TopoDS::Face(f->face), out, nullptr))
          direction = gp_Vec(out);
        collected.push_back({f, side, direction});
      }
    }
  };
  collect(scanner_.headPaths, -1);
  collect(scanner_.tailPaths, 1);
  const bool avoid = cpdata && cpdata->CadImportSettings.CompleteCutFrontRearAvoid;
  for (Collected& c : collected) {
    // Must come before the gp_Dir below, whose constructor throws on a vector of zero length.
    if (c.direction.Magnitude() < 1e-4) continue;
    const gp_Dir d(c.direction);
    // With the setting on, a direction straight along the bar, such as (1, 0, 0), leaves the face
    // unmarked and so open to the notch search; (0.707, 0.707, 0) goes on to the next test.
    if (avoid && std::abs(d.Y()) < 0.001 && std::abs(d.Z()) < 0.001) continue;
    // State 2 takes the face out of the notch search below. A direction at right angles to the bar
    // has no X part and does not mark it.
    if (std::abs(d.X()) >= 1e-4) c.face->recogState = 2;
  }
  for (Collected& c : collected) {
    ScanFace* f = c.face;
    if (!f || f->face.IsNull()) continue;
    if (faceNumber > 0 && f->key != faceNumber) continue;
    if (f->recogState < 1 && FlatRecord(f)) {
      std::vector<TopoDS_Shape> notches;
      int status = 0, sideCode = 0, cuts = 0;
      recognition::FindNotching_2(solid, &notches, run, TopoDS::Face(f->face), 1, nullptr, &status, &sideCode, &cuts);
      for (const TopoDS_Shape& n : notches) {
        shapes.push_back(n);
        // The notch search gives no plane records of its cuts.
        flags.push_back(-1);
      }
      // A later command on the same scan then passes this face over instead of collecting its
      // notches again.
      if (!notches.empty()) f->recogState = 2;
    }
    // Reached only after the wanted face, since the others were skipped above; a face listed in
    // two paths is thus handled once.
    if (faceNumber > 0) break;
  }
  return 1;
}

// Blue means flag 1 and a section with edges, green means flag 0 and none, orange is everything
// else. The -1 that CollectEndCutShapes gives is therefore drawn orange whatever the section
// finds.
void CDialogTestDxfPos::ShowEndCutShapes(const std::vector<TopoDS_Shape>& shapes, const std::vector<int>& flags) {
  const TopoDS_Shape solid = CurrentSolid();
  for (size_t i = 0; i < shapes.size(); ++i) {
    if (shapes[i].IsNull()) continue;
    bool edges = false;
    TopoDS_Shape section;
    // A failed section counts as one without edges, so the shape is still drawn and the loop goes
    // on.
    try {
      BRepAlgoAPI_Section cut(shapes[i], solid);
      section = cut.Shape();
      edges = TopExp_Explorer(section, TopAbs_EDGE).More();
    } catch (const Standard_Failure&) {
    }
    const int flag = i < flags.size() ? flags[i] : -1;
    const Quantity_Color colour = flag == 1 && edges ? Quantity_Color(Quantity_NOC_BLUE1)
                                  : flag == 0 && !edges ? Quantity_Color(Quantity_NOC_GREEN)
                                                        : kLeadColour;
    Display(shapes[i], colour, 1, 3, &dxfDrawings_);
  }
  if (Context()) Context()->UpdateCurrentViewer();
}

void CDialogTestDxfPos::OnEndCuts() {
  std::vector<int> flags;
  std::vector<TopoDS_Shape> shapes;
  if (CollectEndCutShapes(flags, shapes, 0) > 0) ShowEndCutShapes(shapes, flags);
}

// Same search as OnEndCuts, limited to the face in the number field; a number of 0 covers all the
// faces.
void CDialogTestDxfPos::OnFaceNotch() {
  std::vector<int> flags;
  std::vector<TopoDS_Shape> shapes;
  const int number = static_cast<int>(platform::ParseLongPrefix(platform::Trim(faceNumber_->text().toStdString())));
  if (CollectEndCutShapes(flags, shapes, number) > 0) ShowEndCutShapes(shapes, flags);
}

// RunHeadTailTest does the projection on the solid; this method reports the outcome and draws its
// outlines, faces, projections and edges.
void CDialogTestDxfPos::OnTestHeadTail(int variant) {
  QBar* bar = doc_.m_currentBar;
  if (!bar || !bar->profile) return;
  const TopoDS_Shape solid = import3d::BarSolid(*bar);
  if (solid.IsNull()) return;
  scanFaces_->setEnabled(false);
  // Variants count from 1 and the array from 0, so variant 3 uses element 2; the clamp keeps the
  // index inside the array.
  bool& first = State().firstHeadTail[std::clamp(variant, 1, 3) - 1];
  if (first) first = false;
  const HeadTailRun run = RunHeadTailTest(variant, solid);
  const std::string report = HeadTailReport(run, bar->profile->code);
  DebugTrace(report);
  platform::Ui().MessageBox(report, "Tornix", platform::MB_OK | platform::MB_ICONINFORMATION);
  // Head in warm, tail in cold colours; the outline along the bar in grey.
  const Quantity_Color head(Quantity_NOC_RED), quasiHead(Quantity_NOC_ORANGE), tail(Quantity_NOC_BLUE1),
      quasiTail(Quantity_NOC_CYAN1), section(Quantity_NOC_GREEN);
  Display(run.outline, Quantity_NOC_GRAY50, 1, 1);
  Display(run.turnedOutline, section, 1, 1);
  // Pairs of pointer and colour avoid copying the face lists; they stay valid because run lives
  // until the end of the method.
  const std::pair<const std::vector<TopoDS_Shape>*, Quantity_Color> lists[4] = {
      {&run.faces.head, head}, {&run.faces.quasiHead, quasiHead}, {&run.faces.tail, tail}, {&run.faces.quasiTail, quasiTail}};
  for (const auto& [list, colour] : lists)
    for (const TopoDS_Shape& f : *list) Display(f, colour, 1, 1);
  for (const TopoDS_Shape& s : run.headProjection) Display(s, head, 0, 5);
  for (const TopoDS_Shape& s : run.tailProjection) Display(s, tail, 0, 5);
  for (const TopoDS_Shape& e : run.headEdges) Display(e, section, 0, 3);
  for (const TopoDS_Shape& e : run.tailEdges) Display(e, section, 0, 3);
  if (Context()) Context()->UpdateCurrentViewer();
  // The viewer is updated first, so the drawing is already visible behind this second message,
  // which appears only if there are counts to show.
  if (const std::string counts = HeadTailEdgeCounts(run); !counts.empty()) {
    DebugTrace(counts);
    platform::Ui().MessageBox(counts, "Tornix", platform::MB_OK | platform::MB_ICONINFORMATION);
  }
}

}  // namespace ui
