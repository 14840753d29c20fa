/*
 * Runs a modeless dialog that builds a DXF drawing from faces picked on a solid and can make it
 * the current bar's profile. Three parallel entity lists carry the work: the existing drawing, its
 * corner marks, and an initially empty one. Every picked edge is added to all three, and the radio
 * buttons decide which list the preview paints and saving writes. The ribbon command opens at most
 * one dialog at a time, which registers itself as the view's pick target and must release that and
 * the document's pick function when it finishes.
 */
#include "ui/dxf_from_solid_dlg.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/doc_observer.h"
#include "import3d/piece_import.h"
#include "ldt/ldt_env.h"
#include "libs/mdxfcore/dxf_io.h"
#include "libs/mdxfcore/mentities_list.h"
#include "libs/mdxfcore/qt/qpainter_device.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "profiles/qprofile.h"
#include "ui/program_ini.h"
#include "ui/dialog_position.h"
#include "ui/qt_ui_service.h"
#include "ui/ribbon_bar.h"
#include "ui/view3d_view.h"

namespace ui {

namespace {

constexpr const char* kPositionSection = "DLG_DXF_FROM_SOLID";

// The QPointer turns null by itself when the dialog is destroyed, so it can't dangle.
QPointer<CCreateDXFFromSolid>& Current() {
  static QPointer<CCreateDXFFromSolid> dialog;
  return dialog;
}

QString Msg(const char* key) { return ToQt(GetMessageText(key)); }

// Paints the dialog's chosen drawing fitted into its rectangle.
class DrawingPreview : public QWidget {
 public:
  // The list is fetched through the callback at each paint, so a repaint is enough to follow a
  // changed radio button.
  DrawingPreview(std::function<MEntitiesList&()> list, QWidget* parent) : QWidget(parent), list_(std::move(list)) {
    setMinimumSize(220, 160);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    MEntitiesList& list = list_();
    // An empty list has no extent to fit, so the white background is all that is painted.
    if (list.count == 0) return;
    tagRECT r;
    r.left = 0, r.top = 0, r.right = width() - 1, r.bottom = height() - 1;
    // Picks add lines between paints, so the limits are computed again before scaling.
    list.GetLimits();
    list.AutoScale(r, 90);
    MQPainterDevice device(&painter);
    list.Draw(&device, r, 0, 2, nullptr);
  }

 private:
  std::function<MEntitiesList&()> list_;
};

// Segments of a curved edge by the arc drawing quality of the program INI.
int CurveSegments() {
  const std::string ini = ProgramIni();
  // With no INI file or no key the quality is 0, which falls to the default of 3 segments below.
  const int quality = ini.empty() ? 0 : platform::IniReadInt(ini, "OpenGL", "ARC_RENDER_QUALITY", 0);
  switch (quality) {
    case 1: return 4;
    case 2: return 6;
    case 3: return 8;
    case 4: return 10;
    default: return 3;
  }
}

}  // namespace

CCreateDXFFromSolid* OpenDxfFromSolidDialog() { return Current().data(); }

CCreateDXFFromSolid::CCreateDXFFromSolid(CCAMDoc& doc, view3d::CCAMOpenCascadeView* view, QWidget* parent)
    : QDialog(parent), doc_(doc), view_(view), full_(std::make_unique<MEntitiesList>()),
      marks_(std::make_unique<MEntitiesList>()), none_(std::make_unique<MEntitiesList>()) {
  setObjectName("CCreateDXFFromSolid");
  setModal(false);
  // Closing destroys the dialog, so whoever opens it must not delete it.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Msg("IDS_CREA_DXF_DA_SOLIDO"));
  auto* layout = new QGridLayout(this);
  // The callback reads the radio buttons, which must therefore exist before the first paint.
  preview_ = new DrawingPreview([this]() -> MEntitiesList& { return Chosen(); }, this);
  layout->addWidget(preview_, 0, 0, 4, 1);
  auto* select = new QPushButton(Msg("IDS_SELECT_FACE"), this);
  select->setObjectName("selectFace");
  layout->addWidget(select, 0, 1, 1, 2);
  auto* group = new QGroupBox(Msg("IDS_BOUNDARY"), this);
  auto* gl = new QVBoxLayout(group);
  const char* keys[3] = {"IDS_LEAVE_FULL_BOUNDARY", "IDS_TINY_BOUNDARY_MARKS", "IDS_NO_BOUNDARY_AT_ALL"};
  for (int i = 0; i < 3; ++i) {
    boundary_[i] = new QRadioButton(Msg(keys[i]), group);
    gl->addWidget(boundary_[i]);
    connect(boundary_[i], &QRadioButton::toggled, preview_, qOverload<>(&QWidget::update));
  }
  boundary_[0]->setChecked(true);
  layout->addWidget(group, 1, 1, 1, 2);
  series_ = new QLineEdit(this);
  code_ = new QLineEdit(this);
  layout->addWidget(new QLabel(Msg("IDS_SERIE"), this), 2, 1);
  layout->addWidget(series_, 2, 2);
  layout->addWidget(new QLabel(Msg("IDS_CODICE"), this), 3, 1);
  layout->addWidget(code_, 3, 2);
  changeCurrent_ = new QCheckBox(Msg("IDS_CHANGE_CURRENT_DXF"), this);
  layout->addWidget(changeCurrent_, 4, 0, 1, 3);
  auto* save = new QPushButton(Msg("IDS_SAVE"), this);
  save->setObjectName("save");
  auto* cancel = new QPushButton(Msg("IDS_ANNULLA"), this);
  cancel->setObjectName("cancel");
  layout->addWidget(save, 5, 1);
  layout->addWidget(cancel, 5, 2);
  connect(select, &QPushButton::clicked, this, &CCreateDXFFromSolid::OnSelectFace);
  connect(save, &QPushButton::clicked, this, &CCreateDXFFromSolid::Save);
  connect(cancel, &QPushButton::clicked, this, &CCreateDXFFromSolid::Cancel);

  PlaceDialog(*this, kPositionSection);

  // The current profile's drawing frames the picked edges; the marks are its corners.
  const QBar* bar = doc_.m_currentBar;
  if (bar && bar->profile) {
    series_->setText(ToQt(bar->profile->series));
    code_->setText(ToQt(bar->profile->code));
    // Only a QProfile has a drawing file and an outline; for another kind of profile just the
    // series and code are filled in.
    if (auto* profile = dynamic_cast<const profiles::QProfile*>(bar->profile)) {
      const std::string path = platform::ToHostPath(profile->dxfFilePath).string();
      tagRECT r{0, 0, 100, 100};
      // With no path or a failed read (-1), the list is emptied of anything half read and takes
      // the profile's stored outline instead.
      if (path.empty() || ReadDXF(path.c_str(), nullptr, &r, full_.get(), 0, nullptr, nullptr, 0, nullptr, nullptr,
                                  nullptr, 1) == -1) {
        full_->Clear();
        const_cast<profiles::QProfile*>(profile)->outlineEntities.Duplicate(full_.get());
      }
    }
  }
  full_->GetLimits();
  if (full_->count > 0) {
    // Each mark is two arms a thirtieth of the drawing's size, at the origin and at the opposite
    // corner. With a maximum of 60 by 90 the arms are 2 and 3 long, starting from (0,0) and
    // (60,90).
    const double w = full_->maxX, h = full_->maxY;
    marks_->CreateLine(0, 0, w / 30, 0, nullptr, 0, 0, 1, 0.0);
    marks_->CreateLine(0, 0, 0, h / 30, nullptr, 0, 0, 1, 0.0);
    marks_->CreateLine(w, h, w - w / 30, h, nullptr, 0, 0, 1, 0.0);
    marks_->CreateLine(w, h, w, h - h / 30, nullptr, 0, 0, 1, 0.0);
  }
  changeCurrent_->setChecked(true);
  view3d::AppPickTargets().dialog = this;
}

// Repeats the release done in Finish for a dialog destroyed without it, for instance by its
// parent. The comparisons leave another dialog's registration alone.
CCreateDXFFromSolid::~CCreateDXFFromSolid() {
  if (view3d::AppPickTargets().dialog == this) view3d::AppPickTargets().dialog = nullptr;
  if (Current() == this) Current() = nullptr;
}

QWidget* CCreateDXFFromSolid::Control(int id) const {
  switch (id) {
    case kPreview: return preview_;
    case kFullBoundary: return boundary_[0];
    case kBoundaryMarks: return boundary_[1];
    case kNoBoundary: return boundary_[2];
    case kSeries: return series_;
    case kCode: return code_;
    case kChangeCurrent: return changeCurrent_;
    // The buttons are not kept as fields, so these names must match the object names set in the
    // constructor.
    case kSave: return findChild<QPushButton*>("save");
    case kCancel: return findChild<QPushButton*>("cancel");
    case kSelectFace: return findChild<QPushButton*>("selectFace");
    default: return nullptr;
  }
}

int CCreateDXFFromSolid::Boundary() const { return boundary_[1]->isChecked() ? 1 : boundary_[2]->isChecked() ? 2 : 0; }

MEntitiesList& CCreateDXFFromSolid::Chosen() const {
  const int b = Boundary();
  return b == 1 ? *marks_ : b == 2 ? *none_ : *full_;
}

void CCreateDXFFromSolid::OnSelectFace() {
  // Finish resets this function; until then the ribbon command is not offered, as it needs
  // FUNCTION_NONE.
  doc_.SetFunction(FUNCTION_PICK);
  selection_.Activate(view_, 4);
}

void CCreateDXFFromSolid::OnViewPick(int kind, intptr_t) {
  if (kind == 4) {
    // Only the first face found in the picked shape is used; a shape without faces adds nothing.
    TopExp_Explorer faces(view3d::AppPickTargets().picked, TopAbs_FACE);
    if (faces.More()) AddFaceEdges(TopoDS::Face(faces.Current()));
  }
  preview_->update();
}

// Walks all wires of the face, inner ones included. Lines accumulate over successive picks.
void CCreateDXFFromSolid::AddFaceEdges(const TopoDS_Face& face) {
  const int segments = CurveSegments();
  auto add = [this](const gp_Pnt& p, const gp_Pnt& q) {
    // Projects along X and mirrors Y: the point (5, 20, 30) becomes (-20, 30). Filling all three
    // lists lets the boundary choice change after picking without losing edges.
    for (MEntitiesList* list : {full_.get(), marks_.get(), none_.get()})
      list->CreateLine(-p.Y(), p.Z(), -q.Y(), q.Z(), nullptr, 0, 0, 1, 0.0);
  };
  for (TopExp_Explorer wires(face, TopAbs_WIRE); wires.More(); wires.Next())
    for (BRepTools_WireExplorer edges(TopoDS::Wire(wires.Current())); edges.More(); edges.Next()) {
      const TopoDS_Edge& edge = edges.Current();
      // An edge without a curve gives the adaptor nothing to evaluate.
      if (!BRep_Tool::IsGeometric(edge)) continue;
      BRepAdaptor_Curve curve(edge);
      const double f = curve.FirstParameter(), l = curve.LastParameter();
      if (curve.GetType() == GeomAbs_Line) {
        add(curve.Value(f), curve.Value(l));
        continue;
      }
      // Equal parameter steps make chords whose ends lie on the curve: with 8 segments a full
      // circle becomes an octagon.
      const double step = (l - f) / segments;
      for (int i = 0; i < segments; ++i) add(curve.Value(f + i * step), curve.Value(f + (i + 1) * step));
    }
  preview_->update();
}

bool CCreateDXFFromSolid::Save() {
  const std::string series(platform::Trim(series_->text().toStdString())), code(platform::Trim(code_->text().toStdString()));
  // The limit counts UTF-8 bytes, so an accented letter takes two. Without runtime data the short
  // limit applies.
  const size_t limit = cpdata && cpdata->EnableLongDxfName == 1 ? 19 : 8;
  // Returning false leaves the dialog open, so the names can be corrected.
  auto refuse = [](const char* key) {
    platform::Ui().MessageBox(GetMessageText(key), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
    return false;
  };
  if (series.empty() || series.size() > limit) return refuse("IDS_WRONG_SERIE_NAME");
  if (code.empty() || code.size() > limit) return refuse("IDS_WRONG_CODE_NAME");
  // The folder is joined without a separator, so the setting must end in one. Series "A1" and code
  // "B2" give A1\B2.DXF below it.
  const std::string path = doc_.settings.dxfFolder + series + "\\" + code + ".DXF";
  namespace fs = std::filesystem;
  const fs::path file = platform::ToHostPath(path);
  // With an error code these calls report failure through it instead of throwing.
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (fs::exists(file, ec)) {
    if (platform::Ui().MessageBox(GetMessageText("IDS_OVERWRITE_DXF"), "Tornix",
                                  platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
      return refuse("IDS_CHOOSE_DIFFERENT_SERIE_CODE");
    fs::remove(file, ec);
  }
  WriteDXF(file.string().c_str(), &Chosen(), "0", 0, 0, 0, nullptr);
  QBar* bar = doc_.m_currentBar;
  if (changeCurrent_->isChecked() && bar) {
    // A null result keeps the bar's present profile and leaves the document unmodified. The
    // extrusion is built before the redraw that needs it.
    if (QProfileBase* fresh = ldt::Profiles().FromDxf(bar, file.string())) {
      bar->SetProfile(fresh);
      ldt::Profiles().BuildExtrusion(*fresh);
      doc_.RedrawCurrentObject(0, true, document::kHintAll);
      doc_.SetModifiedFlag(true);
    }
  }
  Finish();
  return true;
}

void CCreateDXFFromSolid::Cancel() { Finish(); }

// The flag makes a second call harmless and stops moves during closing from being stored. Deletion
// on close is deferred, so clearing Current() here lets a new dialog open at once.
void CCreateDXFFromSolid::Finish() {
  if (closing_) return;
  closing_ = true;
  selection_.Restore(view_);
  if (view3d::AppPickTargets().dialog == this) view3d::AppPickTargets().dialog = nullptr;
  if (Current() == this) Current() = nullptr;
  doc_.ResetFunction();
  close();
}

void CCreateDXFFromSolid::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // The first move is taken as the initial placing and not stored; later ones are.
  if (!movedOnce_) {
    movedOnce_ = true;
    return;
  }
  if (!closing_) StoreDialogPosition(kPositionSection, event->pos());
}

void InstallDxfFromSolidCommand(CRibbonBar& ribbon, std::function<CCAMDoc*()> document,
                                std::function<view3d::CCAMOpenCascadeView*()> view) {
  // Asks for the document on each call, so the answer follows a change of document. It needs an
  // idle document and a current bar with a profile and a solid.
  auto offered = [document] {
    const CCAMDoc* d = document();
    const QBar* bar = d ? d->m_currentBar : nullptr;
    return d && d->m_nFunction == FUNCTION_NONE && bar && bar->profile && !import3d::BarSolid(*bar).IsNull();
  };
  ribbon.Router().SetHandler(
      32903,
      [document, view, offered, &ribbon] {
        // The conditions are tested again when the command runs, and a dialog already open makes
        // it do nothing.
        if (Current() || !offered()) return;
        auto* dialog = new CCreateDXFFromSolid(*document(), view(), ribbon.window());
        Current() = dialog;
        dialog->show();
      },
      [offered] { return document::CommandState{offered()}; }, true);
}

}  // namespace ui
