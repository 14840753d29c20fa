/*
 * Turns edges, a wire or faces picked in the 3D view into a contour, lets the user check the side
 * it is entered from, and has the machining made on acceptance. SelectEdge or SelectShape empties
 * the chain in picks_ and starts a pick; the view then reports to OnPickPoint and OnViewPick,
 * which add to the chain and redraw it. End builds the contour and opens the confirmation, where
 * Invert turns the side over and Accept finishes. The page is picking while the document's
 * function says so and confirming while the accept button is shown, so no separate state has to be
 * kept in step.
 */
#include "ui/recognition_wizard_page3.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRep_Builder.hxx>
#include <Prs3d_Drawer.hxx>
#include <Quantity_Color.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "document/doc_observer.h"
#include "model/geometry/discharge_cuts.h"
#include "platform/ui_service.h"
#include "recognition/recognition_run.h"
#include "recognition/scan/contour_picks.h"
#include "ui/recognition_wizard_widgets.h"

namespace ui {

namespace {

using recognition::scan::ContourPicks;

using wizard_detail::Button;
using wizard_detail::Text;

QLabel* Centred(QWidget* parent, const char* key) {
  auto* l = new QLabel(Text(key), parent);
  l->setAlignment(Qt::AlignCenter);
  l->setWordWrap(true);
  return l;
}

}  // namespace

// The view comes as a function instead of a pointer. The page keeps references to the document and
// the run, so both must outlive it.
CFeatRecogPage3::CFeatRecogPage3(CCAMDoc& doc, recognition::RecognitionRun& run, ViewSource view, QWidget* parent)
    : QWidget(parent), doc_(doc), run_(run), picks_(std::make_unique<ContourPicks>(run)), pick_(doc, *this, std::move(view)) {
  setObjectName("Page3");
  auto* l = new QVBoxLayout(this);
  auto* group = new QGroupBox(Text("IDS_CREATE_MANUAL_SHAPE_CONTOUR"), this);
  auto* g = new QVBoxLayout(group);
  auto* row = new QHBoxLayout;
  QPushButton* wire = Button(group, "WireToShape", "IDS_WIRE_TO_SHAPE");
  QPushButton* edge = Button(group, "SelectEdge", "IDS_SELECT_EDGE");
  QPushButton* shape = Button(group, "SelectShape", "IDS_SELECT_SHAPE");
  QPushButton* end = Button(group, "End", "IDS_END");
  for (QPushButton* b : {wire, edge, shape, end}) row->addWidget(b);
  g->addLayout(row);
  g->addWidget(Centred(group, "IDS_SHIFT_EDGE"));
  l->addWidget(group);
  result_ = new QPlainTextEdit(this);
  result_->setObjectName("Result3");
  result_->setReadOnly(true);
  l->addWidget(result_);
  direction_ = Centred(this, "IDS_CONTROLLA_VERSO_LAVORAZIONE");
  direction_->setObjectName("Direction");
  direction_->setStyleSheet("color: rgb(255, 0, 0); font-size: 24px");
  l->addWidget(direction_);
  auto* side = new QHBoxLayout;
  invert_ = Button(this, "Invert", "IDS_INVERTI_VERSO");
  accept_ = Button(this, "Accept", "IDS_ACCETTA_VERSO");
  side->addWidget(invert_);
  side->addWidget(accept_);
  l->addLayout(side);
  l->addWidget(Centred(this, "IDS_PRESS_ESC_TO_ABORT_SELECTION"));
  connect(wire, &QPushButton::clicked, this, &CFeatRecogPage3::WireToShape);
  connect(edge, &QPushButton::clicked, this, &CFeatRecogPage3::SelectEdge);
  connect(shape, &QPushButton::clicked, this, &CFeatRecogPage3::SelectShape);
  connect(end, &QPushButton::clicked, this, &CFeatRecogPage3::End);
  connect(invert_, &QPushButton::clicked, this, &CFeatRecogPage3::Invert);
  connect(accept_, &QPushButton::clicked, this, &CFeatRecogPage3::Accept);
  // Must come after the direction label and both buttons exist, as it uses all three.
  HideConfirmation();
}

// The wizard cleared the view on closing; the view may be gone by now.
CFeatRecogPage3::~CFeatRecogPage3() = default;

// Read from the document, so picking also ends for this page when something else changes the
// document's function.
bool CFeatRecogPage3::Picking() const { return doc_.m_nFunction == FUNCTION_PICK; }
// Tests whether the button was hidden explicitly, not whether it is visible on screen, so a
// pending confirmation still counts while the page itself is not shown.
bool CFeatRecogPage3::Confirming() const { return !accept_->isHidden(); }

// Adds a translated text on a new line below what is there. The keys that picks_ returns for each
// pick are reported this way too.
void CFeatRecogPage3::Line(const char* key) {
  result_->setPlainText(result_->toPlainText() + "\r\n" + Text(key));
}

// For a contour that can't be turned over the warning about the direction is left out, and the
// invert button shows but is disabled; accepting is still needed.
void CFeatRecogPage3::ShowConfirmation(bool invertible) {
  direction_->setVisible(invertible);
  invert_->show();
  invert_->setEnabled(invertible);
  accept_->show();
}

void CFeatRecogPage3::HideConfirmation() {
  direction_->hide();
  invert_->hide();
  invert_->setEnabled(true);
  accept_->hide();
}

void CFeatRecogPage3::Activate() {
  result_->clear();
  HideConfirmation();
}

// Starts an empty chain of the given kind. The Shift state goes back to false because a new pick
// of shapes starts with faces. The side drawing isn't removed here: Accept and Abort clear it
// themselves.
void CFeatRecogPage3::ResetPicking(int kind) {
  picks_->Reset(kind);
  shiftSwap_ = false;
  pick_.Clear(chainObjects_);
}

bool CFeatRecogPage3::Leave() {
  // An open confirmation is named first, since it has to be answered before the page can be left,
  // whether or not a pick is running.
  const char* refusal = Confirming() ? "IDS_PLEASE_CHECK_DIRECTION" : Picking() ? "IDS_PRESS_ESC_TO_ABORT_SELECTION" : nullptr;
  if (refusal) {
    platform::Ui().MessageBox(GetMessageText(refusal), "Tornix", platform::MB_OK | platform::MB_ICONINFORMATION);
    return false;
  }
  EndPick();
  ResetPicking(ContourPicks::kEdges);
  return true;
}

void CFeatRecogPage3::StartPick(int shapeType) { pick_.Start(shapeType); }

void CFeatRecogPage3::EndPick() { pick_.End(); }

void CFeatRecogPage3::SelectEdge() {
  if (Picking()) return;
  // The kind is set before the pick starts, because OnViewPick decides by it what a picked edge
  // means.
  ResetPicking(ContourPicks::kEdges);
  result_->setPlainText("-> " + Text("IDS_SELECT_EDGE"));
  StartPick(TopAbs_EDGE);
}

void CFeatRecogPage3::SelectShape() {
  if (Picking()) return;
  ResetPicking(ContourPicks::kShapes);
  result_->setPlainText("-> " + Text("IDS_SELECT_SHAPE"));
  StartPick(TopAbs_FACE);
}

// Doesn't reset the chain and may be used while a pick is running: it only changes what can be
// picked. The wire is used when the chain is one of edges; in a chain of faces OnViewPick ignores
// it.
void CFeatRecogPage3::WireToShape() { StartPick(TopAbs_WIRE); }

void CFeatRecogPage3::ShiftChanged(bool down) {
  // Key repeat sends the same state again and again while Shift is held; only a real change
  // restarts the pick, and only in a chain of faces.
  if (picks_->Kind() != ContourPicks::kShapes || !Picking() || down == shiftSwap_) return;
  shiftSwap_ = down;
  StartPick(down ? TopAbs_EDGE : TopAbs_FACE);
}

void CFeatRecogPage3::OnPickPoint(const gp_Pnt& point, const gp_Dir& projection) { pick_.SetPickLine(point, projection); }

void CFeatRecogPage3::OnViewPick(int wParam, intptr_t) {
  const TopoDS_Shape picked = view3d::AppPickTargets().picked;
  const bool shapes = picks_->Kind() == ContourPicks::kShapes;
  // The line is taken for every pick, even those that don't use it, so an old one can't be applied
  // to a later face.
  const std::optional<gp_Lin> line = pick_.TakePickLine();
  const gp_Lin* pickLine = line ? &*line : nullptr;
  auto first = [&](TopAbs_ShapeEnum kind) { return picks_->OwnShape(WizardPagePick::FirstPicked(kind)); };
  // The parameter is the shape type of what was picked. A branch that handles the pick returns; a
  // face while edges are being picked, or an empty shape, falls through to the end of the
  // function.
  if (wParam == TopAbs_FACE && shapes) {
    const TopoDS_Shape face = first(TopAbs_FACE);
    if (!face.IsNull()) {
      Line(picks_->AddFace(TopoDS::Face(face), pickLine).c_str());
      ShowChain();
      return;
    }
  } else if (wParam == TopAbs_WIRE && !shapes) {
    if (!picked.IsNull()) {
      // Only the first wire of the picked shape is used. The pick goes on even when SetWire
      // refuses it, and the old chain then stays drawn.
      TopExp_Explorer ex(picked, TopAbs_WIRE);
      if (ex.More() && picks_->SetWire(TopoDS::Wire(ex.Current()))) ShowChain();
      return;
    }
  } else if (wParam == TopAbs_WIRE) {
    return;  // a wire changes nothing of a chain of faces
  } else if (wParam == TopAbs_EDGE) {
    const TopoDS_Shape edge = first(TopAbs_EDGE);
    if (!edge.IsNull()) {
      Line((shapes ? picks_->AddShapeEdge(TopoDS::Edge(edge)) : picks_->AddEdge(TopoDS::Edge(edge))).c_str());
      ShowChain();
      return;
    }
  }
  // Any other pick ends the picking, unless Shift is held.
  if (!(QApplication::keyboardModifiers() & Qt::ShiftModifier)) EndPick();
}

void CFeatRecogPage3::ShowChain() {
  // The chain is drawn afresh from picks_ after each change, as one compound, so the drawing
  // always matches the edges and shapes held there.
  pick_.Clear(chainObjects_);
  BRep_Builder builder;
  TopoDS_Compound chain;
  builder.MakeCompound(chain);
  for (const TopoDS_Edge& e : picks_->Edges()) builder.Add(chain, e);
  for (const TopoDS_Shape& s : picks_->Shapes()) builder.Add(chain, s);
  pick_.Show(chain, Quantity_Color(0, 1, 1, Quantity_TOC_RGB), 3, chainObjects_);
}

void CFeatRecogPage3::ShowSide() {
  pick_.Clear(sideObjects_);
  // The contour drawn where the machining enters, with a marker at its point.
  BRep_Builder builder;
  TopoDS_Compound edges;
  builder.MakeCompound(edges);
  gp_Trsf moved;
  // On side 1 the contour is drawn moved by the depth along the side direction: direction (0, 0,
  // -1) and depth 20 move it by (0, 0, -20). On the other side it stays where it was picked. Moved
  // returns a placed copy, so the edges in picks_ are unchanged.
  if (picks_->Side() == 1) moved.SetTranslation(gp_Vec(picks_->SideDirection()) * picks_->Depth());
  for (const TopoDS_Edge& e : picks_->Edges()) builder.Add(edges, e.Moved(TopLoc_Location(moved)));
  pick_.Show(edges, Quantity_Color(Quantity_NOC_ORANGE), 3, sideObjects_);
  pick_.Show(BRepBuilderAPI_MakeVertex(picks_->SidePoint()).Vertex(), Quantity_Color(Quantity_NOC_GREEN), 10, sideObjects_);
}

// Returns false when no contour came out of the chain, with the reason written to the page if
// there is one. Otherwise the confirmation opens, and a flat contour gets no choice of side.
bool CFeatRecogPage3::BuildAndShow() {
  std::string message;
  const ContourPicks::BuildResult r = picks_->Build(message);
  if (r == ContourPicks::kFailed) {
    if (!message.empty()) Line(message.c_str());
    return false;
  }
  flat_ = r == ContourPicks::kFlat;
  ShowConfirmation(!flat_);
  ShowSide();
  return true;
}

void CFeatRecogPage3::End() {
  flat_ = false;
  if (!Picking() || Confirming()) return;
  if (!picks_->Edges().empty() || !picks_->Shapes().empty()) {
    // After a successful build only the pick ends: the chain must stay in picks_ because Invert
    // and Accept work on it. With an empty chain or a failed build everything is reset instead.
    if (BuildAndShow()) {
      EndPick();
      return;
    }
  }
  Line("IDS_END");
  result_->setPlainText(result_->toPlainText() + "\r\n\r\n");
  ResetPicking(ContourPicks::kEdges);
  EndPick();
  doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
}

void CFeatRecogPage3::Invert() {
  // A flat contour has no other side to turn to.
  if (!Confirming() || flat_) return;
  picks_->Invert();
  ShowSide();
}

void CFeatRecogPage3::Accept() {
  if (!Confirming()) return;
  if (beforeAccept) beforeAccept();
  HideConfirmation();
  // The counters belong to the whole run, so they are noted beforehand to tell whether this
  // contour raised one. If the five-axis count goes from 2 to 3, the message asks for a five-axis
  // machine; the four-axis count is looked at only after that.
  const int five = run_.needFiveAxisCount, four = run_.needFourAxisCount;
  std::string report;
  const int made = picks_->Accept(flat_, report);
  if (!report.empty()) result_->setPlainText(result_->toPlainText() + QString::fromStdString(report));
  if (made == 1) {
    Line("IDS_SHAPE_CREATED");
    result_->setPlainText(result_->toPlainText() + "\r\n");
  } else {
    Line(run_.needFiveAxisCount > five ? "IDS_ERROR_NEED_5AXIS_MACHINE"
         : run_.needFourAxisCount > four ? "IDS_ERROR_NEED_4AXIS_MACHINE"
                                          : "IDS_NOT_VALID_PATH");
  }
  if (run_.dischargeCuts && run_.dischargeCuts->IsValid()) run_.dischargeCuts->DeleteDischargedCuts({}, nullptr, nullptr);
  pick_.Clear(sideObjects_);
  ResetPicking(ContourPicks::kEdges);
  EndPick();
  // The owner is told after the picks and drawings are cleared, and only when a machining was
  // made; the views are refreshed in either case.
  if (made == 1 && onCreated) onCreated();
  doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
}

// Drops the confirmation, the chain and both drawings, whatever state the page is in, then gives
// the document back the wizard's own function.
void CFeatRecogPage3::Abort() {
  HideConfirmation();
  result_->clear();
  pick_.Clear(sideObjects_);
  ResetPicking(ContourPicks::kEdges);
  EndPick();
  doc_.SetFunction(FUNCTION_WIZ_RECOG);
  doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
}

}  // namespace ui
