/*
 * Measures and inspects parts of the 3D piece and shows the result as text, with a drawn dimension
 * where there is a distance. The ribbon command creates one modeless dialog, which registers
 * itself as the view's pick target and puts the document into a measuring or picking function.
 * Each mode sets the document's function, its snap mode and the kind of sub-shape the view offers.
 * A pick then comes back through OnViewPick, where the session turns it into text. CloseInspection
 * undoes these shared settings, so every way of ending the dialog has to pass through it.
 */
#include "ui/measure_dialog.h"

#include <AIS_InteractiveContext.hxx>
#include <AIS_Shape.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Builder.hxx>
#include <Font_BRepFont.hxx>
#include <Font_BRepTextBuilder.hxx>
#include <TopoDS_Compound.hxx>

#include <QAction>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "model/qbar.h"
#include "platform/ini.h"
#include "ui/program_ini.h"
#include "ui/dialog_position.h"
#include "ui/qt_ui_service.h"
#include "ui/ribbon_bar.h"
#include "ui/view3d_view.h"

namespace ui {

namespace {

using Mode = import3d::InspectSession::Mode;

// A QPointer turns null by itself when the dialog is destroyed, so a dialog that deletes itself
// leaves no dangling pointer here.
QPointer<COCCInspectDialog>& Current() {
  static QPointer<COCCInspectDialog> dialog;
  return dialog;
}

// Read afresh for every pick, so a changed unit or ini setting shows in the next result without
// reopening the dialog.
import3d::InspectUnits RuntimeUnits() {
  import3d::InspectUnits u;
  u.inches = cpdata && cpdata->Units == 1;
  u.chinese = GetMessageText("LANGUAGE") == "CHINESE";
  const std::string ini = ProgramIni();
  u.hash = !ini.empty() && platform::IniReadInt(ini, "DLG_INSPECT", "HASH", 0) != 0;
  // Without a recognition ini the digits keep the default of InspectUnits; with one that lacks the
  // key they become 2.
  if (cpdata && !cpdata->RecognitionIniPath.empty())
    u.digits = platform::IniReadInt(cpdata->RecognitionIniPath, "GEOM3D_PREC", "DIGITS_PREC", 2);
  return u;
}

QString Msg(const char* key) { return ToQt(GetMessageText(key)); }

}  // namespace

COCCInspectDialog* OpenInspectDialog() { return Current().data(); }

// The document is held by reference and must outlive the dialog. The view may be null: drawing the
// dimension is then skipped.
COCCInspectDialog::COCCInspectDialog(CCAMDoc& doc, view3d::CCAMOpenCascadeView* view, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), doc_(doc), view_(view) {
  setObjectName("COCCInspectDialog");
  setModal(false);
  // Qt deletes the dialog itself on closing, so it must be created with new and never on the
  // stack.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  tools_ = new QToolBar(this);
  tools_->setObjectName("inspectTools");
  const struct {
    int id;
    const char* key;
    void (COCCInspectDialog::*run)();
  } buttons[] = {{32909, "IDS_CALC_DISTANCE", &COCCInspectDialog::OnDistanceMode},
                 {32910, "", nullptr},
                 {32898, "IDS_EDGE", &COCCInspectDialog::OnEdgeMode},
                 {32901, "IDS_SURFACE", &COCCInspectDialog::OnSurfaceMode}};
  for (const auto& b : buttons) {
    // The separator is an action of the toolbar too, but carries no id. Loops over the actions
    // must expect it.
    if (b.id == 32910) tools_->addSeparator();
    QAction* a = tools_->addAction(b.key[0] ? Msg(b.key) : QString::number(b.id));
    a->setData(b.id);
    a->setObjectName(QString("inspect%1").arg(b.id));
    // 32910 has no function: its button does nothing.
    if (b.run) connect(a, &QAction::triggered, this, b.run);
    if (b.id == 32909) a->setCheckable(true);
  }
  layout->addWidget(tools_);
  result_ = new QPlainTextEdit(this);
  result_->setObjectName("result1625");
  result_->setReadOnly(true);
  result_->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(result_);
  auto* done = new QPushButton(Msg("IDS_FINE"), this);
  done->setObjectName("button1");
  done->setDefault(true);
  connect(done, &QPushButton::clicked, this, &COCCInspectDialog::CloseInspection);
  layout->addWidget(done, 0, Qt::AlignHCenter);
  resize(300, 280);

  PlaceDialog(*this, "DLG_INSPECT");
  // Registration comes before the first mode is entered, so that picks already have a receiver
  // once the view offers vertices.
  view3d::AppPickTargets().dialog = this;
  OnDistanceMode();
}

// The target is cleared only if it is still this dialog; otherwise a late destruction would cut
// off a newer dialog's picks.
COCCInspectDialog::~COCCInspectDialog() {
  if (view3d::AppPickTargets().dialog == this) view3d::AppPickTargets().dialog = nullptr;
}

void COCCInspectDialog::OnDistanceMode() { EnterMode(Mode::Distance); }
void COCCInspectDialog::OnEdgeMode() { EnterMode(Mode::Edge); }
void COCCInspectDialog::OnSurfaceMode() { EnterMode(Mode::Surface); }

// Exactly one row matches a mode. Edge, for example, sets FUNCTION_PICK, snap mode 0 and shape
// type 6, and titles the window with IDS_INSPECT, a colon and IDS_EDGE. A new mode needs a row
// here, or entering it changes nothing but the check mark.
void COCCInspectDialog::EnterMode(Mode mode) {
  const struct {
    Mode mode;
    int function, snap, shapeType;
    const char *caption, *what, *prompt;
  } modes[] = {{Mode::Distance, FUNCTION_MEASURE, 16, 7, "IDS_CALC_DISTANCE", "IDS_SEL_VERTEX", "IDS_SEL_VERTEX"},
               {Mode::Edge, FUNCTION_PICK, 0, 6, "IDS_INSPECT", "IDS_EDGE", "IDS_SEL_EDGE"},
               {Mode::Surface, FUNCTION_PICK, 0, 4, "IDS_INSPECT", "IDS_SURFACE", "IDS_SEL_SURFACE"}};
  for (const auto& m : modes) {
    if (m.mode != mode) continue;
    session_.SetMode(mode);
    doc_.SetFunction(m.function);
    doc_.m_nSnapMode = m.snap;
    doc_.m_nSelectionFilter = 0;
    setWindowTitle(Msg(m.caption) + ": " + Msg(m.what));
    result_->setPlainText(Msg(m.prompt));
    Activate(m.shapeType);
  }
  // A click toggles the checkable button by itself, so clicking it while already measuring
  // distances would uncheck it; setting the state again corrects that. The separator's empty data
  // reads as 0 and is passed over.
  for (QAction* a : tools_->actions())
    if (a->data().toInt() == 32909) a->setChecked(mode == Mode::Distance);
}

void COCCInspectDialog::Activate(int shapeType) { selection_.Activate(view_, shapeType); }

void COCCInspectDialog::RestoreActivation() { selection_.Restore(view_); }

void COCCInspectDialog::OnViewPick(int kind, intptr_t) {
  if (kind != 4 && kind != 6 && kind != 7) return;
  std::pair<gp_Pnt, gp_Pnt> distance;
  // Both points start equal, so a pick that sets no distance leaves a length of 0 and no dimension
  // is drawn below.
  distance.first = distance.second = gp::Origin();
  const std::string text = session_.Picked(kind, view3d::AppPickTargets().picked, gp::Origin(), doc_.m_nSnapMode,
                                           RuntimeUnits(), &distance);
  // A pick that yields no text keeps the previous result in the box and in text_.
  if (text.empty()) return;
  text_ = text;
  // text_ keeps its CR LF line ends for copying out, while the box gets plain LF.
  result_->setPlainText(ToQt(text).replace("\r\n", "\n"));
  if (view_ && distance.first.Distance(distance.second) > 0) {
    // The dimension stays drawn in the view until the piece is drawn again.
    const import3d::DistanceDimension d = import3d::MakeDistanceDimension(
        distance.first, distance.second, import3d::DistancePlaneNormal(distance.first, distance.second),
        cpdata && cpdata->Units == 1);
    BRep_Builder builder;
    TopoDS_Compound lines;
    builder.MakeCompound(lines);
    // Lines of zero length are left out, because an edge cannot be built between coincident points
    // and asking for it would throw.
    for (const auto& line : d.lines)
      if (line[0].Distance(line[1]) > 0) builder.Add(lines, BRepBuilderAPI_MakeEdge(line[0], line[1]).Edge());
    Handle(AIS_Shape) drawing = new AIS_Shape(lines);
    drawing->SetColor(static_cast<Quantity_NameOfColor>(229));
    drawing->SetWidth(2.0);
    view_->Scene().AddExtraPresentation(drawing);
    Font_BRepFont font(NCollection_String("Arial"), Font_FontAspect_Regular, 5.0);
    const TopoDS_Shape text = Font_BRepTextBuilder().Perform(font, NCollection_String(d.text.c_str()), d.textFrame);
    if (!text.IsNull()) view_->Scene().AddExtraPresentation(new AIS_Shape(text));
  }
}

// The flag is set first because the button, reject and accept all lead here; a repeated call must
// not reset a function the document has started since.
void COCCInspectDialog::CloseInspection() {
  if (closing_) return;
  closing_ = true;
  RestoreActivation();
  if (view3d::AppPickTargets().dialog == this) view3d::AppPickTargets().dialog = nullptr;
  // Cleared at once instead of waiting for the destruction, so the command's update rule stops
  // counting this dialog as open.
  if (Current() == this) Current() = nullptr;
  doc_.m_nSnapMode = 0;
  doc_.ResetFunction();
  close();
}

void COCCInspectDialog::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // The first move is the window's creation: the stored position stays.
  if (!savePosition_) {
    savePosition_ = true;
    return;
  }
  if (!closing_) StoreDialogPosition("DLG_INSPECT", event->pos());
}

// The document and the view are asked for at each use, so they may change after installation. The
// ribbon is captured by reference and must outlive the handler.
void InstallMeasureCommand(CRibbonBar& ribbon, std::function<CCAMDoc*()> document,
                           std::function<view3d::CCAMOpenCascadeView*()> view) {
  ribbon.Router().SetHandler(
      32818,
      [document, view, &ribbon] {
        CCAMDoc* d = document();
        if (!d) return;
        // The selection goes first, whatever the command does next.
        if (!d->m_selection.empty()) {
          // The views are told while the selection is still filled, then it is emptied.
          d->UpdateAllViewsEx(nullptr, 7);
          d->m_selection.clear();
          d->m_pSelectedObject = nullptr;
          d->m_bPickPending = false;
        }
        if (COCCInspectDialog* open = Current().data()) {
          // A second use while measuring closes the dialog; during another function nothing.
          if (d->m_nFunction == FUNCTION_MEASURE || d->m_nFunction == FUNCTION_PICK) open->CloseInspection();
          return;
        }
        // A new dialog needs a current piece and an idle document, since its constructor takes
        // over the document's function.
        if (d->m_nFunction != FUNCTION_NONE || !d->m_currentBar) return;
        auto* dialog = new COCCInspectDialog(*d, view(), ribbon.window());
        Current() = dialog;
        dialog->show();
      },
      [document] {
        // Without a document f is -1, which matches no function, and the command is disabled.
        // FUNCTION_PICK alone does not prove measuring, hence the check for an open dialog.
        const CCAMDoc* d = document();
        const int f = d ? d->m_nFunction : -1;
        // Measuring (11, or 10 while the dialog waits for a pick) or no function at all.
        const bool measuring = f == FUNCTION_MEASURE || (f == FUNCTION_PICK && Current());
        return document::CommandState{d && d->m_currentBar != nullptr && (f == FUNCTION_NONE || measuring), measuring};
      },
      true);
}

}  // namespace ui
