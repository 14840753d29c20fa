/*
 * Turns, aligns and shifts the current piece's solid from a modeless dialog and keeps its section
 * drawing in step. Rotate and AlignEdge go through ApplyStep, which folds the move into the
 * tracked axes, derives a new section from the initial one and passes step and section to
 * TransformPiece3D. Commit stores the settings, rebuilds the piece's profile and may overwrite the
 * model file; Restore puts back the solid saved at opening. Both end in Finish, whose closing_
 * flag makes later calls do nothing.
 */
#include "ui/resting_orientation_dlg.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>
#include <gp_Quaternion.hxx>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>

#include "core/messages.h"
#include "core/files.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/doc_observer.h"
#include "import3d/load_steps.h"
#include "import3d/model_files.h"
#include "import3d/piece_import.h"
#include "ldt/ldt_env.h"
#include "libs/mdxfcore/dxf_io.h"
#include "libs/mdxfcore/mentities_list.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "ui/copy_machining_dlg.h"
#include "ui/dialog_position.h"
#include "ui/qt_ui_service.h"
#include "ui/view3d_view.h"

namespace ui {

namespace {

constexpr const char* kPositionSection = "DLGDEFPRO3D";
constexpr const char* kMatrixKeys[12] = {"m11", "m12", "m13", "m14", "m21", "m22",
                                         "m23", "m24", "m31", "m32", "m33", "m34"};

// The one open dialog, or null. Qt clears a QPointer when its object is destroyed, so
// OpenRestingOrientationDialog cannot return a dangling pointer.
QPointer<CDefAppoggio3D>& Current() {
  static QPointer<CDefAppoggio3D> dialog;
  return dialog;
}

QString Msg(const char* key) { return ToQt(GetMessageText(key)); }

bool Near(double a, double b, double tolerance) { return std::abs(a - b) <= tolerance; }

std::string ProgramIniPath() { return cpdata ? cpdata->IniPath : std::string(); }

// Stores the three rows of the matrix, translation in column 4, under keys laid out row by row: r
// = 2, c = 3 gives index 6, which is m23. Without an INI path nothing is written.
void WriteMatrix(const gp_Trsf& t) {
  const std::string ini = ProgramIniPath();
  if (ini.empty()) return;
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 4; ++c)
      platform::IniWriteString(ini, "INITIAL_ROT", kMatrixKeys[(r - 1) * 4 + c - 1], platform::FormatFixed(t.Value(r, c), 6));
}

// The stored matrix is the identity (entries compared as reals, not by their integer part).
bool StoredMatrixIsIdentity() {
  gp_Trsf stored;
  import3d::InitialMatrix(stored);
  // Column 4 must be zero too, so a stored pure shift also counts as not being the identity. The
  // tolerance matches the six decimals that WriteMatrix keeps.
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 4; ++c)
      if (!Near(stored.Value(r, c), r == c ? 1.0 : 0.0, 1e-6)) return false;
  return true;
}

// A small round mark: red while the button can be pressed, grey when it cannot.
QIcon DotIcon() {
  QIcon icon;
  for (const auto& [mode, colour] : {std::pair{QIcon::Normal, QColor(Qt::red)}, std::pair{QIcon::Disabled, QColor(Qt::gray)}}) {
    QPixmap dot(10, 10);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(0, 0, 10, 10);
    icon.addPixmap(dot, mode);
  }
  return icon;
}

// Accepts a decimal comma as well as a point, so "12,5" reads as 12.5.
double EditValue(const QLineEdit* edit) {
  std::string text = edit->text().toStdString();
  for (char& ch : text)
    if (ch == ',') ch = '.';
  return platform::ParseReal(platform::Trim(text));
}

}  // namespace

// Brings an angle in degrees within one full turn, keeping its sign: 450 becomes 90, while -270
// stays -270. Values within 0.001 of 0 or of a full turn become exactly 0, so callers can treat
// them as no rotation.
double NormaliseRestingAngle(double t) {
  while (t > 360 + 1e-3) t -= 360;
  while (t < -360 - 1e-3) t += 360;
  if (Near(t, 0, 1e-3) || Near(std::abs(t), 360, 1e-3)) t = 0;
  return t;
}

// Expresses the piece's total turn as something a flat section can follow: a rotation about X,
// plus a mirror when X now points backwards. If X is neither kept nor reversed, the piece's length
// has left its axis and the result stays not expressible. Example: a +90 turn about X takes Y to
// Z, and measured against minus X that gives an angle of +90.
SectionTurn SectionOrientation(const gp_Dir initial[3], const gp_Dir current[3]) {
  SectionTurn turn;
  const gp_Dir minusX(-1, 0, 0);
  // Unlike the two angles below, this one stays in radians; it is compared with 0 and M_PI within
  // 0.001.
  const double degX = current[0].Angle(initial[0]);
  const double degY = current[1].AngleWithRef(initial[1], minusX) * 180 / M_PI;
  const double degZ = current[2].AngleWithRef(initial[2], minusX) * 180 / M_PI;
  turn.angle = NormaliseRestingAngle(degY);
  const bool kept = degX <= 0.001, reversed = M_PI - degX <= 0.001;
  if (!kept && !reversed) return turn;
  turn.expressible = true;
  if (reversed) {
    // A half turn about Z reverses X and Y: degY is 180 in size, so mirrorH is set and 180 + 180
    // normalises to 0, leaving a mirror alone. A half turn about Y keeps Y and reverses Z, so the
    // other branch sets mirrorV with angle 0.
    if (std::abs(degY) >= 90 - 1e-4) {
      turn.mirrorH = true;
      turn.angle += 180;
    } else if (std::abs(degZ) >= 90 - 1e-4) {
      turn.mirrorV = true;
    }
    turn.angle = NormaliseRestingAngle(turn.angle);
  }
  return turn;
}

// The quaternion built from two vectors is the smallest rotation taking the first onto the second,
// about the axis perpendicular to both. From Y to X that is a quarter turn about minus Z.
gp_Trsf ShortestRotation(const gp_Dir& from, const gp_Dir& to) {
  const gp_Quaternion q{gp_Vec(from), gp_Vec(to)};
  gp_Trsf t;
  t.SetRotation(q);
  return t;
}

CDefAppoggio3D* OpenRestingOrientationDialog() { return Current().data(); }

CDefAppoggio3D::CDefAppoggio3D(CCAMDoc& doc, view3d::CCAMOpenCascadeView* view, QWidget* parent)
    : QDialog(parent), doc_(doc), view_(view), initialSection_(std::make_unique<MEntitiesList>()) {
  setObjectName("CDefAppoggio3D");
  setModal(false);
  setWindowTitle(Msg("IDS_DEFPRO"));
  // Both sets start as the unit axes X, Y and Z. The initial set stays as the reference, and the
  // current set collects every move, so their difference is the total turn since opening.
  for (int i = 0; i < 3; ++i) initialAxes_[i] = currentAxes_[i] = gp_Dir(i == 0, i == 1, i == 2);

  auto* layout = new QVBoxLayout(this);
  auto button = [this](const QString& text, int id, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::number(id));
    return b;
  };
  auto* rotate = new QGroupBox(Msg("IDS_ROTATE"), this);
  auto* rl = new QGridLayout(rotate);
  const char* names[3] = {"X", "W", "H"};
  const int plusIds[3] = {kPlusX, kPlusW, kPlusH}, minusIds[3] = {kMinusX, kMinusW, kMinusH};
  const int stepIds[3] = {kStepX, kStepW, kStepH}, offsetIds[3] = {kOffsetX, kOffsetW, kOffsetH};
  const int alignIds[3] = {kAlignX, kAlignW, kAlignH};
  for (int i = 0; i < 3; ++i) {
    auto* plus = button(QString("+") + names[i], plusIds[i], rotate);
    auto* minus = button(QString("-") + names[i], minusIds[i], rotate);
    steps_[i] = new QLineEdit("90.0", rotate);
    steps_[i]->setObjectName(QString::number(stepIds[i]));
    rl->addWidget(plus, i, 0);
    rl->addWidget(steps_[i], i, 1);
    rl->addWidget(minus, i, 2);
    connect(plus, &QPushButton::clicked, this, [this, i] { Rotate(i, 1); });
    connect(minus, &QPushButton::clicked, this, [this, i] { Rotate(i, -1); });
  }
  layout->addWidget(rotate);
  auto* align = new QGroupBox(Msg("IDS_ALLINEA"), this);
  auto* al = new QHBoxLayout(align);
  for (int i = 0; i < 3; ++i) {
    auto* b = button(QString(names[i]) + " //", alignIds[i], align);
    al->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, i] { StartAlign(i); });
  }
  layout->addWidget(align);
  auto* offsets = new QGroupBox(Msg("IDS_ADD_OFFSET"), this);
  auto* ol = new QGridLayout(offsets);
  for (int i = 0; i < 3; ++i) {
    offsets_[i] = new QLineEdit("0.0", offsets);
    offsets_[i]->setObjectName(QString::number(offsetIds[i]));
    ol->addWidget(new QLabel(names[i], offsets), i, 0);
    ol->addWidget(offsets_[i], i, 1);
  }
  auto* apply = button(Msg("IDS_APPLY"), kApplyOffsets, offsets);
  ol->addWidget(apply, 3, 0, 1, 2);
  keepOffset_ = new QCheckBox(Msg("IDS_PRESERVA_OFFSET"), offsets);
  ol->addWidget(keepOffset_, 4, 0, 1, 2);
  connect(apply, &QPushButton::clicked, this, &CDefAppoggio3D::ApplyOffsets);
  layout->addWidget(offsets);
  auto* automatic = new QGroupBox(Msg("IDS_ROTAZIONE_AUTO"), this);
  auto* autol = new QHBoxLayout(automatic);
  record_ = new QToolButton(automatic);
  record_->setIcon(DotIcon());
  record_->setCheckable(true);
  applyOnLoad_ = new QCheckBox(Msg("IDS_ABILITA"), automatic);
  autol->addWidget(record_);
  autol->addWidget(applyOnLoad_);
  layout->addWidget(automatic);
  modifyModel_ = new QCheckBox(Msg("IDS_MODIFY_STEP"), this);
  layout->addWidget(modifyModel_);
  auto* ok = button("OK", kOk, this);
  ok->setDefault(true);
  layout->addWidget(ok);
  connect(record_, &QToolButton::clicked, this, &CDefAppoggio3D::ToggleRecording);
  connect(applyOnLoad_, &QCheckBox::clicked, this, &CDefAppoggio3D::ToggleApplyOnLoad);
  connect(ok, &QPushButton::clicked, this, &CDefAppoggio3D::accept);

  PlaceDialog(*this, kPositionSection);
  modifyModel_->setChecked(false);
  const bool onLoad = cpdata && cpdata->CadImportSettings.ApplyInitialRotationOn3dLoad;
  applyOnLoad_->setChecked(onLoad);
  // While the stored rotation is applied at load, neither a new recording nor a rewrite of the
  // model file is offered.
  if (onLoad) {
    modifyModel_->setEnabled(false);
    record_->setEnabled(false);
  }
  QBar* bar = doc_.m_currentBar;
  keepOffset_->setChecked(bar && bar->preservePosition);
  if (!cpdata || !cpdata->CadImportSettings.Enable3dWhOffsets) {
    offsets_[1]->setEnabled(false);
    offsets_[2]->setEnabled(false);
  }
  // Only a model read as STEP can be written back, and only for a document of one piece.
  const std::string model = bar ? import3d::BarModelPath(*bar) : std::string();
  if (doc_.BarCount() >= 2 || (!model.empty() && import3d::KindOfModelPath(model) != import3d::ModelKind::Step))
    modifyModel_->setEnabled(false);

  const std::string dxfFolder = doc_.settings.dxfFolder;
  if (bar && bar->profile) {
    // The path is remembered only if the drawing exists and was read without error. While it is
    // empty, BuildRotatedSection returns an empty path, whatever the turn.
    const std::string path = dxfFolder + bar->profile->series + "\\" + bar->profile->code + ".DXF";
    const std::string host = platform::ToHostPath(path).string();
    if (FileExists(host) &&
        ReadDXFPrecision(host.c_str(), nullptr, nullptr, initialSection_.get(), 0, nullptr, nullptr, 0, nullptr,
                         nullptr, nullptr, 0, 0.0001, 0.0001) == 0)
      initialSectionPath_ = host;
  }
  const std::string dummy = cpdata && !cpdata->CadImportSettings.DummySerie.empty() ? cpdata->CadImportSettings.DummySerie
                                                                                    : "_BND_BOX";
  tempSectionPath_ = platform::ToHostPath(dxfFolder + dummy + "\\_TMP_.DXF").string();
  // Restore goes back to this solid. The moves made here build new shapes with copied geometry, so
  // they do not alter it.
  if (bar) initialSolid_ = import3d::BarSolid(*bar);
  view3d::AppPickTargets().dialog = this;
  Current() = this;
}

// Finish has usually cleared both registrations already; this covers a dialog destroyed without
// it. The comparisons keep a newer dialog's registration intact.
CDefAppoggio3D::~CDefAppoggio3D() {
  if (view3d::AppPickTargets().dialog == this) view3d::AppPickTargets().dialog = nullptr;
  if (Current() == this) Current() = nullptr;
}

QWidget* CDefAppoggio3D::Control(int id) const {
  switch (id) {
    case kRecord: return record_;
    case kApplyOnLoad: return applyOnLoad_;
    case kModifyModel: return modifyModel_;
    case kKeepOffset: return keepOffset_;
    case kStepX: return steps_[0];
    case kStepW: return steps_[1];
    case kStepH: return steps_[2];
    case kOffsetX: return offsets_[0];
    case kOffsetW: return offsets_[1];
    case kOffsetH: return offsets_[2];
    // The push buttons have no members; they are found by the object name the constructor gave
    // them, their id in decimal.
    default: return findChild<QPushButton*>(QString::number(id));
  }
}

void CDefAppoggio3D::Rotate(int axis, int sign) {
  // The button alone decides the direction: a step typed as -45 still turns by +45 on the plus
  // button.
  const double value = std::abs(EditValue(steps_[axis]));
  const double angle = sign > 0 ? value : -value;
  const gp_Dir dirs[3] = {gp_Dir(1, 0, 0), gp_Dir(0, 1, 0), gp_Dir(0, 0, 1)};
  step_ = gp_Trsf();
  step_.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), dirs[axis]), angle * M_PI / 180);
  ApplyStep();
}

// Applies step_ to the piece and its section. Without a current piece it returns before the axes
// are touched, so they never record a move that did not happen.
void CDefAppoggio3D::ApplyStep() {
  EndEdgePick();
  QBar* bar = doc_.m_currentBar;
  if (!bar) return;
  const std::string section = BuildRotatedSection(true);
  // Recording can only start before the piece is first moved.
  if (!recording_) record_->setEnabled(false);
  import3d::TransformPiece3D(step_, *bar, true, recording_, recorded_, true, section);
  doc_.SetModifiedFlag(true);
  doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
}

// Writes the section for the present orientation to the temporary DXF and returns its path, or an
// empty string if the turn is not expressible, there is no initial section, or writing fails.
std::string CDefAppoggio3D::BuildRotatedSection(bool updateAxes) {
  if (updateAxes) {
    // In practice only one of the two transforms does anything: Rotate leaves alignment_ as the
    // identity, and AlignEdge sets step_ to it. Clearing alignment_ afterwards keeps the next step
    // from counting it twice.
    for (gp_Dir& d : currentAxes_) d = d.Transformed(step_).Transformed(alignment_);
    alignment_ = gp_Trsf();
  }
  const SectionTurn turn = SectionOrientation(initialAxes_, currentAxes_);
  if (!turn.expressible || initialSectionPath_.empty()) return {};
  // Each section starts from a fresh duplicate of the initial one and gets the whole turn at once.
  // Two steps of 90 therefore give one rotation by 180, and rounding does not build up from step
  // to step.
  MEntitiesList copy;
  initialSection_->Duplicate(&copy);
  if (turn.mirrorH) copy.Mirror(1, nullptr);
  if (turn.mirrorV) copy.Mirror(2, nullptr);
  if (!Near(turn.angle, 0, 1e-4)) copy.Rotate(-turn.angle, nullptr, 0);
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(fs::path(tempSectionPath_).parent_path(), ec);
  // The previous file goes first, so the existence test after WriteDXF cannot succeed on an old
  // section.
  fs::remove(tempSectionPath_, ec);
  if (WriteDXF(tempSectionPath_.c_str(), &copy, nullptr, 1, 0, 0, nullptr) != 0 || !fs::exists(tempSectionPath_, ec))
    return {};
  return tempSectionPath_;
}

void CDefAppoggio3D::StartAlign(int axis) {
  // Pressing another align button during a pick only changes the axis. Entering again would save
  // FUNCTION_PICK as the function to return to.
  if (!picking_) {
    savedFunction_ = doc_.m_nFunction;
    doc_.SetFunction(FUNCTION_PICK);
    selection_.Activate(view_, 6);
    picking_ = true;
  }
  pendingAlign_ = axis;
}

// Does nothing unless a pick is running, so callers may use it freely; ApplyStep calls it again
// after AlignEdge already has.
void CDefAppoggio3D::EndEdgePick() {
  if (!picking_) return;
  picking_ = false;
  selection_.Restore(view_);
  doc_.SetFunction(savedFunction_);
}

void CDefAppoggio3D::OnViewPick(int kind, intptr_t) {
  if (kind == 6 && pendingAlign_ >= 0) {
    TopExp_Explorer edges(view3d::AppPickTargets().picked, TopAbs_EDGE);
    if (edges.More()) {
      try {
        BRepAdaptor_Curve curve(TopoDS::Edge(edges.Current()));
        // A straight edge gives its line's direction; a curved one gives the chord between its
        // ends.
        const gp_Vec along = curve.GetType() == GeomAbs_Line
                                 ? gp_Vec(curve.Line().Direction())
                                 : gp_Vec(curve.Value(curve.FirstParameter()), curve.Value(curve.LastParameter()));
        // A closed curve has a chord of zero length, from which gp_Dir cannot be built. Such an
        // edge is ignored and the pick stays active for another try.
        if (along.Magnitude() > 1e-9) AlignEdge(gp_Dir(along));
      } catch (const Standard_Failure&) {
        // A picked edge without usable geometry changes nothing.
      }
      return;
    }
  }
  EndEdgePick();
}

// Turns the solid so that the picked direction lies along the chosen axis, then lets ApplyStep
// bring the section and the views up to date.
void CDefAppoggio3D::AlignEdge(const gp_Dir& direction) {
  QBar* bar = doc_.m_currentBar;
  if (!bar || pendingAlign_ < 0) return;
  // W points along minus Y here, as it does in TranslateByOffsets.
  const gp_Dir targets[3] = {gp_Dir(1, 0, 0), gp_Dir(0, -1, 0), gp_Dir(0, 0, 1)};
  const gp_Trsf rotation = ShortestRotation(direction, targets[pendingAlign_]);
  // The solid is turned directly below, so the step handed to TransformPiece3D must be the
  // identity or the piece would turn twice. The rotation reaches the tracked axes through
  // alignment_ instead.
  step_ = gp_Trsf();
  alignment_ = rotation;
  // Multiplying on the left puts the new rotation after those already recorded. It has to be added
  // here, since the identity step carries none of it.
  if (recording_) recorded_ = rotation * recorded_;
  import3d::SetBarSolid(*bar, BRepBuilderAPI_Transform(import3d::BarSolid(*bar), rotation, true).Shape());
  EndEdgePick();
  ApplyStep();
  // Reset only now, as AlignEdge needs the axis above; further edge picks then align nothing until
  // StartAlign sets an axis again.
  pendingAlign_ = -1;
}

void CDefAppoggio3D::TranslateByOffsets() {
  QBar* bar = doc_.m_currentBar;
  if (!bar) return;
  gp_Trsf move;
  // Offsets of 10, 5 and 2 for X, W and H move the solid by (10, -5, 2).
  move.SetTranslation(gp_Vec(EditValue(offsets_[0]), -EditValue(offsets_[1]), EditValue(offsets_[2])));
  import3d::SetBarSolid(*bar, BRepBuilderAPI_Transform(import3d::BarSolid(*bar), move, true).Shape());
}

void CDefAppoggio3D::ApplyOffsets() {
  QBar* bar = doc_.m_currentBar;
  if (!bar) return;
  EndEdgePick();
  TranslateByOffsets();
  bar->isSolid = 1;
  // Solid, series and length are read before GiveBarProfile and the first and last put back after
  // it, so the piece keeps its moved shape and its length whatever that call sets.
  const TopoDS_Shape solid = import3d::BarSolid(*bar);
  const std::string series = bar->profile ? bar->profile->series : std::string();
  const double length = bar->length;
  import3d::GiveBarProfile(*bar, series, "");
  bar->length = length;
  import3d::SetBarImportedSolid(*bar, solid);
  // Commit moves the piece by any nonzero offset still in the fields, so a shift already made must
  // not stay there.
  for (QLineEdit* e : offsets_) e->clear();
  doc_.SetModifiedFlag(true);
  doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
}

void CDefAppoggio3D::ToggleRecording() {
  recording_ = !recording_;
  record_->setChecked(recording_);
  // The stored matrix is reset to the identity both when recording starts and when it stops. The
  // recorded turns are written later, by Commit.
  WriteMatrix(gp_Trsf());
  applyOnLoad_->setEnabled(!recording_);
  modifyModel_->setEnabled(!recording_);
}

void CDefAppoggio3D::ToggleApplyOnLoad() {
  const bool on = applyOnLoad_->isChecked();
  if (on) {
    modifyModel_->setChecked(false);
    modifyModel_->setEnabled(false);
    return;
  }
  modifyModel_->setEnabled(true);
  // The setting in cpdata changes only at Commit, so it still shows whether the stored rotation
  // was in force when the box was cleared.
  if (cpdata && cpdata->CadImportSettings.ApplyInitialRotationOn3dLoad && !StoredMatrixIsIdentity())
    platform::Ui().MessageBox(GetMessageText("IDS_CURRENT3DPIECE_IS_ROTATED"), "Tornix",
                              platform::MB_OK | platform::MB_ICONINFORMATION);
}

// Returns false only while a recording is running, which has to be stopped first; the dialog's
// state is then unchanged. A dialog already finished reports true without doing its work again.
bool CDefAppoggio3D::Commit() {
  if (closing_) return true;
  if (recording_) {
    platform::Ui().MessageBox(GetMessageText("IDS_RECORDING_ROTATION"), "Tornix",
                              platform::MB_OK | platform::MB_ICONWARNING);
    return false;
  }
  EndEdgePick();
  QBar* bar = doc_.m_currentBar;
  const bool onLoad = applyOnLoad_->isChecked();
  if (cpdata) {
    cpdata->CadImportSettings.ApplyInitialRotationOn3dLoad = onLoad ? 1 : 0;
    if (const std::string ini = ProgramIniPath(); !ini.empty())
      platform::IniWriteString(ini, "INITIAL_ROT", "APPLY_ON_3DLOAD", onLoad ? "1" : "0");
    if (onLoad) {
      gp_Trsf stored;
      import3d::InitialMatrix(stored);
      // The matrix already stored acts first and the recorded turns after it. After a recording
      // the stored one is the identity, so the product is the recording alone.
      WriteMatrix(recorded_ * stored);
    }
  }
  // The load settings above are kept even when there is no piece to finish.
  if (!bar) {
    Finish();
    return true;
  }
  bar->preservePosition = keepOffset_->isChecked() ? 1 : 0;
  if (EditValue(offsets_[0]) != 0 || EditValue(offsets_[1]) != 0 || EditValue(offsets_[2]) != 0) TranslateByOffsets();
  bar->isSolid = 1;

  const TopoDS_Shape solid = import3d::BarSolid(*bar);
  const std::string series = bar->profile ? bar->profile->series : std::string();
  std::string dxf;
  import3d::SectionProfileProvider* provider = import3d::InstalledSectionProfileProvider();
  if (cpdata && cpdata->CadImportSettings.AutomaticPieceRotation && provider) {
    std::vector<std::string> locked;
    std::string chosen;
    std::string model = import3d::BarModelPath(*bar);
    // A chosen profile counts only if its file exists; otherwise dxf stays empty and
    // GiveBarProfile receives no drawing.
    if (provider->ChooseProfile(*bar, model, chosen, locked) && FileExists(chosen)) dxf = chosen;
  }
  const double length = bar->length;
  import3d::GiveBarProfile(*bar, series, dxf);
  bar->length = length;
  // The piece's own solid is used if it still has one after GiveBarProfile, and the one saved
  // before that call otherwise.
  import3d::SetBarImportedSolid(*bar, import3d::BarSolid(*bar).IsNull() ? solid : import3d::BarSolid(*bar));
  if (bar->profile) ldt::Profiles().BuildExtrusion(*bar->profile);
  import3d::WriteBarStepCopy(*bar);

  const std::string model = import3d::BarModelPath(*bar);
  // Starting a recording disables the box without clearing its tick, hence both tests. The
  // question comes last, so the user is asked only when there is a model path whose file name
  // differs from the piece's stepFile.
  if (modifyModel_->isEnabled() && modifyModel_->isChecked() && !model.empty() &&
      platform::GetFileName(model) != bar->stepFile &&
      platform::Ui().MessageBox(GetMessageText("IDS_OVERWRITE_STEP"), "Tornix",
                                platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES)
    import3d::WriteStepFile(import3d::BarSolid(*bar), model);
  doc_.SetModifiedFlag(true);
  doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
  Finish();
  return true;
}

void CDefAppoggio3D::Restore() {
  if (closing_) return;
  EndEdgePick();
  if (QBar* bar = doc_.m_currentBar; bar && !initialSolid_.IsNull()) {
    import3d::SetBarSolid(*bar, initialSolid_);
    // Takes the place of recorded_, which this call must not touch.
    gp_Trsf none;
    // The solid is already back, so the step is the identity; the call passes the initial
    // section's path along with it.
    import3d::TransformPiece3D(gp_Trsf(), *bar, true, false, none, false, initialSectionPath_);
    if (bar->profile) ldt::Profiles().BuildExtrusion(*bar->profile);
    doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
  }
  Finish();
}

void CDefAppoggio3D::Finish() {
  if (closing_) return;
  // Set before the function is reset, so a call that comes back into Commit, Restore or Finish
  // returns at once.
  closing_ = true;
  if (view3d::AppPickTargets().dialog == this) view3d::AppPickTargets().dialog = nullptr;
  if (Current() == this) Current() = nullptr;
  doc_.ResetFunction();
}

void CDefAppoggio3D::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // Moves after Finish no longer change the remembered position.
  if (!closing_) RememberToolDialogPlace(*this, event->pos(), moved_, kPositionSection);
}

}  // namespace ui
