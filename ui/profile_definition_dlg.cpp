/*
 * Turns and mirrors a profile's section and sets the glass and hot side marks in its drawing,
 * applying each step to the current piece at once. Orientation steps pass through ChangeSteps to
 * ApplyProfileDefinition, which writes a record to an ini file; glass side steps pass through
 * WriteReferenceSystems, which rewrites the DXF itself. Both paths end in RebuildProfile, which
 * can give the piece a new profile object, so Profile() is asked again instead of being kept. The
 * first rewrite leaves a backup beside the drawing: OK deletes it, while Cancel copies it back and
 * runs the orientation path again.
 */
#include "ui/profile_definition_dlg.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>
#include <initializer_list>

#include "core/files.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/doc_observer.h"
#include "ldt/ldt_env.h"
#include "libs/mdxfcore/dxf_io.h"
#include "libs/mdxfcore/mentities_list.h"
#include "model/qbar.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "profiles/dprofile_ini.h"
#include "profiles/qprofile.h"
#include "sections/identification/ident_lookup.h"
#include "ui/controls/dxf_outline_static.h"
#include "ui/copy_machining_dlg.h"
#include "ui/dialog_position.h"
#include "ui/qt_ui_service.h"

namespace ui {

namespace {

constexpr const char* kPositionSection = "DLGDEFPRO";
// Written into each drawing whose reference attributes are set here, after any earlier one has
// been deleted.
constexpr const char* kTag = "Tornix_TAGGED";

QString Msg(const char* key) { return ToQt(GetMessageText(key)); }

void Warn(const std::string& text) {
  platform::Ui().MessageBox(text, "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
}

void AddAttribute(MEntitiesList& list, const char* tag, double x, double y) {
  list.AddEntity(MENTITY_ATTDEF, x, y, x, y, 0, 0, 0.0, tag, "", 0, 0, 0, 0, 0, 0.0, 0, 0);
}

// The drawing written beside its file and put in its place: a failed write leaves the old one.
bool ReplaceDrawing(const std::string& hostPath, MEntitiesList& list) {
  namespace fs = std::filesystem;
  // The temporary file is in the drawing's own folder, so the final rename stays on one volume and
  // needs no copying.
  const fs::path file(hostPath), temp(hostPath + ".new");
  std::error_code ec;
  fs::remove(temp, ec);
  if (WriteDXF(temp.string().c_str(), &list, nullptr, 1, 0, 0, nullptr) != 0) {
    fs::remove(temp, ec);
    return false;
  }
  // std::filesystem::rename replaces an existing target; if it fails, the temporary file goes and
  // the old drawing stays in place.
  fs::rename(temp, file, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
}

}  // namespace

// Brings an angle into the range from 0 up to but not including 360. fmod keeps the sign, so -90
// becomes 270 after the addition, and 725 becomes 5. The last test catches a tiny negative value,
// for which adding 360 rounds to exactly 360. Infinities and NaN give 0.
double NormaliseProfileAngle(double angle) {
  if (!std::isfinite(angle)) return 0;
  angle = std::fmod(angle, 360.0);
  if (angle < 0) angle += 360;
  if (angle >= 360) angle -= 360;
  return angle;
}

// The fields are separated by single blanks in the order angle, mirror, dx, dy: an angle of 90,
// mirrored, with offsets -0.0 and 12.5, gives "90 1 0 12.5".
std::string FormatProfileRecord(double angle, int mirror, double dx, double dy) {
  // Offsets that are a rounding away from zero are written as 0, not as -0.
  auto real = [](double v) { return platform::FormatGeneral(v == 0 ? 0.0 : v, 15); };
  return real(angle) + " " + std::to_string(mirror) + " " + real(dx) + " " + real(dy);
}

// Replaces the drawing's reference attributes in memory; writing the file is left to the caller.
// An angle other than the four quarter turns is refused before the list is touched.
bool SetReferenceSystems(MEntitiesList& list, int glass, bool invert) {
  if (glass != 0 && glass != 90 && glass != 180 && glass != 270) return false;
  list.GetLimits(nullptr);
  // Copied before the marks are deleted and added, so the corners used below are those of the
  // drawing as it was passed in.
  const double x0 = list.minX, y0 = list.minY, x1 = list.maxX, y1 = list.maxY;
  list.DeleteLocalCoordinateSystem(nullptr);
  for (const char* tag : {"VC_START", "VC_END", "HC_START", "HC_END", kTag}) list.DeleteAttributes(nullptr, tag);
  AddAttribute(list, kTag, 5, 5);
  struct Set {
    double hot[2], intern[2], start[2], end[2];
  };
  // Gives 0 to 3 because of the test at the top; any other angle would read past the tables.
  const int q = glass / 90;
  // By glass angle: without and with the hot/cold inversion.
  const Set plain[4] = {{{10, 0}, {0, 10}, {x1, y0}, {x0, y1}},
                        {{0, 10}, {-10, 0}, {x1, y0}, {x0, y1}},
                        {{-10, 0}, {0, -10}, {x1, y0}, {x0, y1}},
                        {{0, -10}, {10, 0}, {x1, y0}, {x0, y1}}};
  // The hot point is the same as in the plain table, 10 units out in the glass direction, but the
  // intern point is on the opposite side. The start and end points lie on an axis through the
  // origin instead of at opposite corners. For glass 270 the hot point is (0, -10), the intern
  // point (-10, 0), and the line runs from (x1, 0) to (x0, 0).
  const Set inverted[4] = {{{10, 0}, {0, -10}, {0, y0}, {0, y1}},
                           {{0, 10}, {10, 0}, {x0, 0}, {x1, 0}},
                           {{-10, 0}, {0, 10}, {0, y1}, {0, y0}},
                           {{0, -10}, {-10, 0}, {x1, 0}, {x0, 0}}};
  const Set& s = invert ? inverted[q] : plain[q];
  // Angles 0 and 180 use the VC pair, 90 and 270 the HC pair. Both pairs were deleted above, so a
  // change of angle does not leave the other one behind.
  const bool vertical = q == 0 || q == 2;
  AddAttribute(list, "QV_LCS_ORIG", 0, 0);
  AddAttribute(list, "QV_LCS_HOT", s.hot[0], s.hot[1]);
  AddAttribute(list, "QV_LCS_INTERN", s.intern[0], s.intern[1]);
  AddAttribute(list, vertical ? "VC_START" : "HC_START", s.start[0], s.start[1]);
  AddAttribute(list, vertical ? "VC_END" : "HC_END", s.end[0], s.end[1]);
  return true;
}

CDefProDlg::CDefProDlg(CCAMDoc& doc, QWidget* parent) : CResizableDialog(parent), doc_(doc) {
  setObjectName("CDefProDlg");
  setModal(false);
  setWindowTitle(Msg("IDS_DEFPRO"));
  // These copies remain usable after RebuildProfile has replaced the profile object. Without a
  // QProfile the members keep their defaults and the path stays empty.
  if (const profiles::QProfile* p = Profile()) {
    angle_ = p->placementRotation;
    mirror_ = p->placementMirror;
    dxfPath_ = p->dxfFilePath;
    seriesText_ = p->series;
    codeText_ = p->code;
  }

  auto* layout = new QGridLayout(this);
  preview_ = new MViewDXFStatic(this);
  preview_->setMinimumSize(250, 250);
  layout->addWidget(preview_, 0, 0, 12, 1);
  auto* ok = new QPushButton(Msg("IDS_OK"), this);
  // Control() finds the two buttons by these object names, so a change here must be made there
  // too.
  ok->setObjectName("1");
  ok->setDefault(true);
  auto* cancel = new QPushButton(Msg("IDS_ANNULLA"), this);
  cancel->setObjectName("2");
  layout->addWidget(ok, 0, 1, 1, 2);
  layout->addWidget(cancel, 1, 1, 1, 2);
  angleEdit_ = new QLineEdit(this);
  angleEdit_->setAlignment(Qt::AlignRight);
  spin_ = new QSpinBox(this);
  spin_->setRange(-1000, 1000);
  spin_->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  spin_->setFixedWidth(20);
  layout->addWidget(angleEdit_, 2, 1);
  layout->addWidget(spin_, 2, 2);
  rotate90_ = new QPushButton(QString::fromUtf8("+90°"), this);
  rotate180_ = new QPushButton(QString::fromUtf8("+180°"), this);
  layout->addWidget(rotate90_, 3, 1);
  layout->addWidget(rotate180_, 3, 2);
  mirrorBox_ = new QCheckBox(Msg("IDS_MIRROR"), this);
  layout->addWidget(mirrorBox_, 4, 1, 1, 2);
  series_ = new QLineEdit(this);
  code_ = new QLineEdit(this);
  series_->setReadOnly(true);
  code_->setReadOnly(true);
  layout->addWidget(new QLabel(Msg("IDS_SERIE"), this), 5, 1, 1, 2);
  layout->addWidget(series_, 6, 1, 1, 2);
  layout->addWidget(new QLabel(Msg("IDS_CODICE"), this), 7, 1, 1, 2);
  layout->addWidget(code_, 8, 1, 1, 2);
  auto* glassGroup = new QGroupBox(Msg("IDS_GLASS_SIDE"), this);
  auto* gl = new QVBoxLayout(glassGroup);
  rotateGlass_ = new QPushButton(Msg("IDS_RUOTA_VETRO"), glassGroup);
  invertBox_ = new QCheckBox(Msg("IDS_INVERTI_CALDOFREDDO"), glassGroup);
  gl->addWidget(rotateGlass_);
  gl->addWidget(invertBox_);
  layout->addWidget(glassGroup, 9, 1, 3, 2);
  layout->setColumnStretch(0, 1);
  layout->setRowStretch(11, 1);

  connect(ok, &QPushButton::clicked, this, &CDefProDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CDefProDlg::reject);
  connect(rotate90_, &QPushButton::clicked, this, &CDefProDlg::OnRotate90);
  connect(rotate180_, &QPushButton::clicked, this, &CDefProDlg::OnRotate180);
  connect(mirrorBox_, &QCheckBox::clicked, this, &CDefProDlg::OnMirror);
  connect(rotateGlass_, &QPushButton::clicked, this, &CDefProDlg::OnRotateGlass);
  connect(invertBox_, &QCheckBox::clicked, this, &CDefProDlg::OnInvertHotCold);
  // The spin gives only a direction: its own value goes back to 0 after every step.
  connect(spin_, &QSpinBox::valueChanged, this, [this](int value) {
    if (value == 0) return;
    const QSignalBlocker block(spin_);
    spin_->setValue(0);
    OnDeltaposSpin(value);
  });
  angleEdit_->installEventFilter(this);

  PlaceDialog(*this, kPositionSection);
  series_->setText(ToQt(seriesText_));
  code_->setText(ToQt(codeText_));
  preview_->SetDXFFile(HostDxfPath(), mirror_, 0, angle_, 1);
  mirrorBox_->setChecked(mirror_ != 0);
  ShowAngle(2);
  // Taken before the user can change anything; reject goes back to these values.
  initialAngle_ = angle_;
  initialMirror_ = mirror_;

  // The same condition makes ApplyProfileDefinition return early, so these controls would have no
  // effect on the piece. The glass side controls are not locked by it.
  if (HasMachinings()) {
    angleEdit_->setReadOnly(true);
    for (QWidget* w : std::initializer_list<QWidget*>{mirrorBox_, rotate90_, rotate180_, spin_}) w->setEnabled(false);
  }
  doc_.RedrawCurrentObject(1, false, document::kHintAll);
  const profiles::QProfile* p = Profile();
  // Reference systems made elsewhere are not this dialog's to rewrite.
  if (p && p->fromQvPro && !p->tagged) {
    rotateGlass_->setEnabled(false);
    invertBox_->setEnabled(false);
  }
  // Profiles of the identification database keep their orientation.
  bool identified = p && p->galvornFlag;
  // The database is searched only when the flag has not already decided and runtime data exists; a
  // single shadow copy of the drawing is enough.
  if (!identified && p && cpdata) {
    sections::IdentLookupDb db(sections::IdentDbPlaces::FromRuntime());
    std::vector<std::string> copies;
    db.ListShadowCopies(HostDxfPath(), nullptr, &copies, false);
    identified = !copies.empty();
  }
  if (identified) {
    angleEdit_->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{mirrorBox_, rotate90_, rotate180_, spin_}) w->setEnabled(false);
  }
}

CDefProDlg::~CDefProDlg() = default;

bool CDefProDlg::OnInitDialog() {
  CResizableDialog::OnInitDialog();
  AddAnchor(preview_, ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT);
  // Only direct children are anchored: the glass side controls belong to their group box and move
  // with it.
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w != preview_) AddAnchor(w, ANCHOR_TOP_RIGHT);
  return true;
}

QWidget* CDefProDlg::Control(int id) const {
  switch (id) {
    case kOk: return findChild<QPushButton*>("1");
    case kCancel: return findChild<QPushButton*>("2");
    case kPreview: return preview_;
    case kAngle: return angleEdit_;
    case kSpin: return spin_;
    case kRotate90: return rotate90_;
    case kRotate180: return rotate180_;
    case kMirror: return mirrorBox_;
    case kSeries: return series_;
    case kCode: return code_;
    case kRotateGlass: return rotateGlass_;
    case kInvertHotCold: return invertBox_;
    default: return nullptr;
  }
}

// Gives null without a current piece or when its profile is of another type, so callers test the
// result.
profiles::QProfile* CDefProDlg::Profile() const {
  QBar* bar = doc_.m_currentBar;
  return bar ? dynamic_cast<profiles::QProfile*>(bar->profile) : nullptr;
}

bool CDefProDlg::HasMachinings() const {
  const QBar* bar = doc_.m_currentBar;
  return bar && (!bar->cuts.empty() || !bar->cuts2.empty());
}

std::string CDefProDlg::HostDxfPath() const {
  return dxfPath_.empty() ? std::string() : platform::ToHostPath(dxfPath_).string();
}

// The backup shares the drawing's folder and stem, with .bak as its extension; an empty drawing
// path gives an empty backup path.
std::string CDefProDlg::BackupPath() const {
  std::filesystem::path p(HostDxfPath());
  return p.empty() ? std::string() : p.replace_extension(".bak").string();
}

// The field is more than a display: ApplyProfileDefinition reads the angle back from it, so the
// decimals given here are the precision applied. A typed 45.678 shown with two decimals is applied
// as 45.68.
void CDefProDlg::ShowAngle(int decimals) {
  angleEdit_->setText(ToQt(platform::FormatFixed(angle_, decimals) + " "));
}

// Common end of every orientation step. The angle must be shown before the apply, which would
// otherwise read the previous one from the field.
void CDefProDlg::ChangeSteps(int decimals) {
  angle_ = NormaliseProfileAngle(angle_);
  ShowAngle(decimals);
  preview_->SetDXFFile(HostDxfPath(), mirror_, 0, angle_, 1);
  ApplyProfileDefinition();
}

void CDefProDlg::OnRotate90() {
  angle_ += 90;
  ChangeSteps(2);
}

void CDefProDlg::OnRotate180() {
  angle_ += 180;
  ChangeSteps(1);
}

// Only the sign of delta counts, each step being 5 degrees; from 355 a step up gives 360, which is
// normalised to 0.
void CDefProDlg::OnDeltaposSpin(int delta) {
  angle_ += delta > 0 ? 5 : -5;
  ChangeSteps(2);
}

void CDefProDlg::OnMirror() {
  mirror_ = mirror_ ? 0 : 1;
  // setChecked does not emit clicked, the signal this slot is connected to, so it does not call
  // itself again.
  mirrorBox_->setChecked(mirror_ != 0);
  ChangeSteps(2);
  update();
}

void CDefProDlg::OnReturn() {
  angle_ = platform::ParseReal(angleEdit_->text().left(9).toStdString());
  ChangeSteps(2);
}

bool CDefProDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && qobject_cast<QLineEdit*>(watched)) {
      // The key is the angle's, not the default button's.
      if (!angleEdit_->isReadOnly() && angleEdit_->isEnabled()) OnReturn();
      // The key is consumed even when the field is locked, so Enter there does not press the
      // default OK button.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Saves the orientation and rebuilds the piece's profile from it; does nothing for a piece with
// machinings. The record is written before the rebuild, which clears the ini cache and loads the
// profile again. A failed write only warns, and the rest still runs.
void CDefProDlg::ApplyProfileDefinition() {
  QBar* bar = doc_.m_currentBar;
  profiles::QProfile* profile = Profile();
  if (!bar || !profile || HasMachinings()) return;
  // The displayed angle is the one applied.
  angle_ = NormaliseProfileAngle(platform::ParseReal(angleEdit_->text().left(9).toStdString()));
  double minX = 0, minY = 0;
  TransformProfileSection(HostDxfPath(), mirror_, angle_, minX, minY);
  // The negated minimum moves the turned section's lower left corner to the origin: a minX of
  // -12.5 gives a dx of 12.5.
  const double dx = -minX, dy = -minY;
  const std::string ini = profiles::FindDprofileIni(seriesText_, codeText_);
  if (!platform::IniWriteString(ini, seriesText_, codeText_, FormatProfileRecord(angle_, mirror_, dx, dy)))
    Warn(GetMessageText("IDS_READONLY_DPROFILEINI"));
  if (profile->fromQvPro) {
    const double d = angle_ - profile->placementRotation;
    // The profile still holds its old placement here, so d is the turn just made. A quarter turn
    // can also appear as 270 or -270 when it passes 0: from 270 to 0, d is -270. Other turns leave
    // the end angles alone.
    if (d == 90 || d == -90 || d == 270 || d == -270) {
      std::swap(bar->endAngle1, bar->endAngle3);
      std::swap(bar->endAngle2, bar->endAngle4);
    }
    // Tested separately from the turn, so when both have changed this exchange works on the angles
    // already swapped above.
    if (mirror_ != profile->placementMirror) {
      std::swap(bar->endAngle1, bar->endAngle2);
      std::swap(bar->endAngle3, bar->endAngle4);
    }
  }
  RebuildProfile();
}

// Loads the profile from its drawing again and gives it to the piece. If loading fails the old
// profile stays, yet the document is still marked as modified and redrawn.
void CDefProDlg::RebuildProfile() {
  QBar* bar = doc_.m_currentBar;
  if (!bar) return;
  // Without this the reload could use cached ini values from before the record was written.
  platform::IniClearCache();
  if (QProfileBase* fresh = ldt::Profiles().FromDxf(bar, HostDxfPath())) {
    bar->SetProfile(fresh);
    if (auto* p = dynamic_cast<profiles::QProfile*>(fresh)) {
      bar->width = p->extentMaxX - p->extentMinX;
      bar->height = p->extentMaxY - p->extentMinY;
    }
    ldt::Profiles().BuildExtrusion(*fresh);
  }
  doc_.SetModifiedFlag(true);
  doc_.RedrawCurrentObject(1, true, document::kHintAll);
}

void CDefProDlg::OnRotateGlass() {
  const profiles::QProfile* p = Profile();
  if (!p) return;
  if (!p->fromQvPro) {
    WriteReferenceSystems(180);
    return;
  }
  if (!p->tagged) return;
  // A glass_ of -1 means no angle has been written yet, so the first click starts from the
  // profile's own angle and later ones add 90. A rotation of 90 with a hot angle of 270 makes 360,
  // which wraps to 0; the next click gives 90.
  int glass = glass_ == -1 ? static_cast<int>(p->placementRotation + p->angleHot) : glass_ + 90;
  if (glass > 270 || glass < 0) glass = ((glass % 360) + 360) % 360;
  // Stored only after a successful write, so a refused click does not advance the angle.
  if (WriteReferenceSystems(glass)) glass_ = static_cast<int16_t>(glass);
}

void CDefProDlg::OnInvertHotCold() {
  // Set before the write because WriteReferenceSystems reads invert_; that is why a refusal has to
  // turn it back.
  invert_ = invertBox_->isChecked() ? 1 : 0;
  int glass = glass_;
  // Before any glass angle was chosen the profile's own one is kept.
  if (glass == -1) {
    const profiles::QProfile* p = Profile();
    if (!p) return;
    // The double remainder also brings negative sums into range: -90 becomes 270.
    glass = !p->fromQvPro ? 180 : ((static_cast<int>(p->placementRotation + p->angleHot) % 360) + 360) % 360;
  }
  if (!WriteReferenceSystems(glass)) {
    // Refused: the drawing keeps its reference systems and the box shows them.
    const QSignalBlocker block(invertBox_);
    invert_ = invert_ ? 0 : 1;
    invertBox_->setChecked(invert_ != 0);
    return;
  }
  glass_ = static_cast<int16_t>(glass);
}

// Rewrites the drawing with new reference systems and rebuilds the profile. All tests, the reading
// and the backup come before the file is replaced, so a false result leaves the drawing as it was.
bool CDefProDlg::WriteReferenceSystems(int glass) {
  const profiles::QProfile* p = Profile();
  if (!p) return false;
  if (p->fromQvPro) {
    const double ref = p->angleHot;
    if (!p->tagged || (ref != 0 && ref != 90 && ref != 180 && ref != 270)) return false;
  }
  if (glass != 0 && glass != 90 && glass != 180 && glass != 270) return false;
  const std::string path = HostDxfPath();
  MEntitiesList drawing;
  if (path.empty() || ReadDXFPrecision(path.c_str(), nullptr, nullptr, &drawing, 0, nullptr, nullptr, 0, nullptr,
                                       nullptr, nullptr, 0, 0.0001, 0.0001) != 0)
    return false;
  // The drawing as it was before this dialog first changed it, for Cancel.
  if (!backedUp_) {
    std::error_code ec;
    // Made once per dialog: a second copy would overwrite the original drawing with one already
    // changed. An old .bak file is replaced, and if the copy fails the drawing is not touched.
    std::filesystem::copy_file(path, BackupPath(), std::filesystem::copy_options::overwrite_existing, ec);
    backedUp_ = !ec;
    if (ec) return false;
  }
  if (!SetReferenceSystems(drawing, glass, invert_ != 0) || !ReplaceDrawing(path, drawing)) return false;
  RebuildProfile();
  return true;
}

// The steps were applied as they were made, so only the backup has to go. closing_ makes a second
// call return at once.
void CDefProDlg::accept() {
  if (closing_) return;
  closing_ = true;
  std::error_code ec;
  if (backedUp_) std::filesystem::remove(BackupPath(), ec);
  doc_.RedrawCurrentObject(1, false, document::kHintAll);
  doc_.ResetFunction();
}

// The drawing is restored first because the apply below measures the section and rebuilds the
// profile from that file.
void CDefProDlg::reject() {
  if (closing_) return;
  closing_ = true;
  namespace fs = std::filesystem;
  std::error_code ec;
  if (backedUp_ && fs::exists(BackupPath(), ec)) {
    fs::copy_file(BackupPath(), HostDxfPath(), fs::copy_options::overwrite_existing, ec);
    // Deleted only after a successful copy; otherwise the backup still holds the drawing from
    // before the changes.
    if (!ec) fs::remove(BackupPath(), ec);
  }
  angle_ = initialAngle_;
  mirror_ = initialMirror_;
  preview_->SetDXFFile(HostDxfPath(), mirror_, 0, angle_, 1);
  mirrorBox_->setChecked(mirror_ != 0);
  // Must come before the apply, which takes its angle from this field and not from angle_.
  ShowAngle(1);
  ApplyProfileDefinition();
  // With machinings the apply leaves the profile: the restored drawing is read here.
  if (HasMachinings() && backedUp_) RebuildProfile();
  doc_.RedrawCurrentObject(1, false, document::kHintAll);
  doc_.ResetFunction();
}

void CDefProDlg::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // Moves that arrive once the dialog is closing are not remembered as its place.
  if (!closing_) RememberToolDialogPlace(*this, event->pos(), moved_, kPositionSection);
}

}  // namespace ui
