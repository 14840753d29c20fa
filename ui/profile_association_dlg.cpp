/*
 * Lets the user compare the current piece's drawing with a drawing of the library and says whether
 * the two may be associated or the piece's drawing renamed. exec calls Prepare, which loads the
 * provisional shape first and then fills the series tree; from there control runs through
 * OnSeriesSelected, FillCodeList and ShowLibraryProfile to CheckAssociation and finally
 * CheckRename. The two loaded shapes, the selected series and code and the read-only and done
 * flags are shared by these steps. CheckRename has to come last, because it can withdraw an
 * association that CheckAssociation has just offered.
 */
#include "ui/profile_association_dlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "profiles/dprofile_ini.h"
#include "sections/identification/ident_db_adapter.h"
#include "sections/identification/ident_db_files.h"
#include "sections/identification/ident_lookup.h"
#include "ui/controls/dxf_outline_static.h"
#include "ui/controls/series_tree.h"
#include "ui/qt_ui_service.h"
#include "ui/ui_helpers.h"

namespace ui {

namespace {

// Names are compared and built into paths in this trimmed, capital form, so blanks or small
// letters in an edit make no difference.
std::string Upper(const QString& text) { return platform::ToUpper(platform::Trim(text.toStdString())); }

QLineEdit* ReadOnlyEdit(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  e->setAlignment(Qt::AlignCenter);
  return e;
}

// Typed letters become capitals.
QLineEdit* UpperEdit(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setAlignment(Qt::AlignCenter);
  // textEdited comes only from the user's typing, so the setText below does not start this handler
  // again. setText also moves the cursor to the end, hence the saved position, which matters when
  // a letter is typed in the middle.
  QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
    if (t == t.toUpper()) return;
    const int at = e->cursorPosition();
    e->setText(t.toUpper());
    e->setCursorPosition(at);
  });
  return e;
}

// The error_code form makes an unreadable path count as absent instead of throwing, and a folder
// with that name does not count as a file.
bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(platform::ToHostPath(path), ec);
}

}  // namespace

// Only the series decides; the code plays no part. A piece without a profile or series is not
// provisional.
bool IsProvisionalProfile(const CCAMDoc& doc) {
  const QBar* bar = doc.m_currentBar;
  if (!bar || !bar->profile || bar->profile->series.empty()) return false;
  const auto series = sections::IdentificationDbAdapter().ProvisionalSeries();
  return std::find(series.begin(), series.end(), platform::ToUpper(bar->profile->series)) != series.end();
}

// Builds and connects the controls but loads nothing about the piece; that waits for Prepare,
// which exec runs before the window is shown.
CAssociaProfiloDlg::CAssociaProfiloDlg(CCAMDoc& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
  setObjectName("CAssociaProfiloDlg");
  // The same precision rounds the displayed sizes and is handed to the shape comparison, so it
  // affects more than the text.
  if (cpdata) decimals_ = cpdata->CadImportSettings.BndboxPrecision;
  auto* layout = new QHBoxLayout(this);

  auto* provisional = new QGroupBox("IDS_PROFILO_PROVVISORIO", this);
  auto* pl = new QGridLayout(provisional);
  provSize_ = new QLabel("150 x 100", provisional);
  provisionalPreview_ = new MViewDXFStatic(provisional);
  provisionalPreview_->setMinimumSize(150, 100);
  provSeries_ = new QLabel(provisional);
  provCode_ = new QLabel(provisional);
  pl->addWidget(provSize_, 0, 0, 1, 3);
  pl->addWidget(provisionalPreview_, 1, 0, 1, 3);
  pl->addWidget(new QLabel("IDS_SERIE", provisional), 2, 0);
  pl->addWidget(new QLabel("/", provisional), 2, 1);
  pl->addWidget(new QLabel("IDS_CODICE", provisional), 2, 2);
  pl->addWidget(provSeries_, 3, 0);
  pl->addWidget(provCode_, 3, 2);
  layout->addWidget(provisional);

  auto* existing = new QGroupBox("IDS_PROFILO_ESISTENTE", this);
  auto* el = new QGridLayout(existing);
  libSize_ = new QLabel("180 x 98", existing);
  libraryPreview_ = new MViewDXFStatic(existing);
  libraryPreview_->setMinimumSize(180, 98);
  tree_ = new CTreeSerieCtrl(existing);
  codes_ = new QListWidget(existing);
  // The list sorts items as they are added, so rows do not follow the directory order and have to
  // be looked up after filling.
  codes_->setSortingEnabled(true);
  newSeries_ = UpperEdit(existing);
  newSeriesButton_ = new QPushButton("IDS_NEW_SERIE", existing);
  el->addWidget(libSize_, 0, 0, 1, 2);
  el->addWidget(libraryPreview_, 1, 0, 1, 2);
  el->addWidget(new QLabel("IDS_SERIE", existing), 2, 0);
  el->addWidget(new QLabel("IDS_CODICE", existing), 2, 1);
  el->addWidget(tree_, 3, 0);
  el->addWidget(codes_, 3, 1);
  el->addWidget(newSeries_, 4, 0);
  el->addWidget(newSeriesButton_, 4, 1);
  layout->addWidget(existing);

  auto* right = new QVBoxLayout;
  auto* assoc = new QGroupBox("IDS_ASSOCIA_PROFILI", this);
  auto* al = new QGridLayout(assoc);
  fromSeriesA_ = ReadOnlyEdit(assoc);
  fromCodeA_ = ReadOnlyEdit(assoc);
  toSeries_ = ReadOnlyEdit(assoc);
  toCode_ = ReadOnlyEdit(assoc);
  associate_ = new QPushButton("IDS_ASSOCIA", assoc);
  associate_->setEnabled(false);
  associationText_ = new QLabel(assoc);
  restingText_ = new QLabel(assoc);
  // At most one of these squares shows at a time: 0 for an association still to be verified, 1 for
  // a possible one, 2 for a refused one.
  for (int i = 0; i < 3; ++i) {
    bitmaps_[i] = new QLabel(assoc);
    bitmaps_[i]->setFixedSize(24, 24);
    bitmaps_[i]->hide();
  }
  bitmaps_[0]->setStyleSheet("background: rgb(255,200,0)");
  bitmaps_[1]->setStyleSheet("background: rgb(0,170,0)");
  bitmaps_[2]->setStyleSheet("background: rgb(210,0,0)");
  al->addWidget(new QLabel("IDS_ASSOCIA", assoc), 0, 0);
  al->addWidget(fromSeriesA_, 0, 1);
  al->addWidget(fromCodeA_, 0, 2);
  al->addWidget(new QLabel("IDS_TO", assoc), 1, 0);
  al->addWidget(toSeries_, 1, 1);
  al->addWidget(toCode_, 1, 2);
  auto* marks = new QHBoxLayout;
  for (QLabel* b : bitmaps_) marks->addWidget(b);
  marks->addWidget(restingText_, 1);
  al->addLayout(marks, 2, 0, 1, 3);
  al->addWidget(associate_, 3, 0);
  al->addWidget(associationText_, 3, 1, 1, 2);
  right->addWidget(assoc);

  auto* ren = new QGroupBox("IDS_RINOMINA_PROFILO_PROVVISORIO", this);
  auto* rl = new QGridLayout(ren);
  fromSeriesR_ = ReadOnlyEdit(ren);
  fromCodeR_ = ReadOnlyEdit(ren);
  intoSeries_ = ReadOnlyEdit(ren);
  newCode_ = UpperEdit(ren);
  rename_ = new QPushButton("IDS_RINOMINA", ren);
  renameText_ = new QLabel(ren);
  rl->addWidget(new QLabel("IDS_RINOMINA", ren), 0, 0);
  rl->addWidget(fromSeriesR_, 0, 1);
  rl->addWidget(fromCodeR_, 0, 2);
  rl->addWidget(new QLabel("IDS_INTO", ren), 1, 0);
  rl->addWidget(intoSeries_, 1, 1);
  rl->addWidget(newCode_, 1, 2);
  rl->addWidget(rename_, 2, 0);
  rl->addWidget(renameText_, 2, 1, 1, 2);
  right->addWidget(ren);
  exit_ = new QPushButton("IDS_EXIT", this);
  exit_->setDefault(true);
  right->addStretch();
  right->addWidget(exit_);
  layout->addLayout(right);
  // Must follow the creation of the controls, whose texts are message keys up to this point.
  TranslateDialogStrings(this);

  connect(tree_, &QTreeWidget::currentItemChanged, this, &CAssociaProfiloDlg::OnSeriesSelected);
  connect(codes_, &QListWidget::itemSelectionChanged, this, [this] { ShowLibraryProfile(true); });
  // textChanged also fires when the program sets the text, unlike textEdited, so code that fills
  // this edit has to block its signals to avoid an early check.
  connect(newCode_, &QLineEdit::textChanged, this, [this] { CheckRename(true); });
  connect(newSeriesButton_, &QPushButton::clicked, this, &CAssociaProfiloDlg::OnNewSeries);
  connect(exit_, &QPushButton::clicked, this, &CAssociaProfiloDlg::OnExit);
  connect(rename_, &QPushButton::clicked, this, &CAssociaProfiloDlg::OnRenameProfile);
  connect(associate_, &QPushButton::clicked, this, &CAssociaProfiloDlg::OnAssociateProfile);
  // Enter in the new-series edit makes the series instead of closing.
  connect(newSeries_, &QLineEdit::returnPressed, this, &CAssociaProfiloDlg::OnNewSeries);
}

QWidget* CAssociaProfiloDlg::Control(int id) const {
  switch (id) {
    case kProvisionalPreview: return provisionalPreview_;
    case kLibraryPreview: return libraryPreview_;
    case kSeriesTree: return tree_;
    case kCodeList: return codes_;
    case kNewCode: return newCode_;
    case kRename: return rename_;
    case kNewSeries: return newSeries_;
    case kNewSeriesButton: return newSeriesButton_;
    case kAssociate: return associate_;
    case kAssociationText: return associationText_;
    case kRestingText: return restingText_;
    case kRenameText: return renameText_;
    case kProvisionalSize: return provSize_;
    case kLibrarySize: return libSize_;
    case kToSeries: return toSeries_;
    case kToCode: return toCode_;
    case kIntoSeries: return intoSeries_;
    default: return nullptr;
  }
}

// The longest series or code name accepted, 19 or 8 characters; without runtime data the short
// limit holds.
int CAssociaProfiloDlg::NameLength() const { return cpdata && cpdata->EnableLongDxfName == 1 ? 19 : 8; }

std::vector<std::string> CAssociaProfiloDlg::ProvisionalSeries() const {
  return sections::IdentificationDbAdapter().ProvisionalSeries();
}

// Joins the parts as they are: dxfFolder has to end with its separator and `ext` has to bring its
// dot. Series "S1", code "P10" and ".DXF" give the folder followed by "S1\P10.DXF". File access
// passes the result through ToHostPath first.
std::string CAssociaProfiloDlg::Path(const std::string& series, const std::string& code, const std::string& ext) const {
  return doc_.settings.dxfFolder + series + "\\" + code + ext;
}

// Sizes come in millimetres. Unit 1 converts to inches and gets two more decimals to make up for
// the larger unit: 50 by 30 with one decimal is "50.0  x  30.0" in unit 0 and "1.969 x 1.181" in
// unit 1.
std::string CAssociaProfiloDlg::FormatProfileSize(double width, double height, int decimals, int unit) {
  if (unit == 0) return platform::FormatFixed(width, decimals) + "  x  " + platform::FormatFixed(height, decimals);
  const double f = unit == 1 ? 0.039370078740157 : 25.4;
  return platform::FormatFixed(width * f, decimals + 2) + " x " + platform::FormatFixed(height * f, decimals + 2);
}

// A piece without a usable drawing gives a warning and the result 0, the same as a rejected
// dialog, and the window never opens.
int CAssociaProfiloDlg::exec() {
  if (!Prepare()) {
    platform::Ui().MessageBox(GetMessageText("ACCESS_DXF_DATABASE_ERROR_1"), "Tornix",
                              platform::MB_OK | platform::MB_ICONWARNING);
    return 0;
  }
  return QDialog::exec();
}

bool CAssociaProfiloDlg::Prepare() {
  // The model keeps no list of candidate drawings: the piece's own drawing is its one reference.
  const QBar* bar = doc_.m_currentBar;
  if (!bar || !bar->profile || bar->profile->series.empty() || bar->profile->code.empty()) return false;
  // The limits are set before the code is filled in, because QLineEdit cuts a text to the maximum
  // length in force.
  newSeries_->setMaxLength(NameLength());
  newCode_->setMaxLength(NameLength());
  libraryPreview_->SetDXFFile({}, 0, 0, 0, 0);
  associationText_->clear();
  renameText_->clear();
  restingText_->clear();
  ShowProvisional(bar->profile->series, bar->profile->code);
  {
    // Blocked so that CheckRename does not run yet: no library series has been chosen at this
    // point.
    QSignalBlocker block(newCode_);
    newCode_->setText(ToQt(provisionalCode_));
  }
  libSize_->clear();
  // Comes after ShowProvisional, since selecting a series can lead straight to a comparison with
  // the provisional shape. The piece's own series is opened, and its own code is preselected
  // through the new-code edit.
  FillSeriesTree(provisionalSeries_);
  // A database lock left behind by another station: look and compare, change nothing.
  std::string holder;
  sections::IdentDbFiles files(sections::IdentDbPlaces::FromRuntime());
  // A missing, zero or negative setting falls back to 5.
  const int timeout = cpdata && cpdata->CadImportSettings.IdentDbTimeout > 0 ? cpdata->CadImportSettings.IdentDbTimeout : 5;
  // Both tests must answer exactly 1, so a lock held by another station that is still recent does
  // not make the dialog read-only.
  if (files.IsDatabaseLockedByOther(&holder, false) == 1 && sections::IsLockOlderThan(holder, timeout, 2) == 1) {
    const sections::LockHolderParts parts = sections::ParseLockHolder(holder, false);
    platform::Ui().MessageBox(parts.user + " @ " + parts.pc + "\n" + GetMessageText("IDS_LOCKING_DATABASE") + "\n" +
                                  GetMessageText("IDS_MANUALLY_UNLOCK_DATABASE") + "\n\n" +
                                  GetMessageText("IDS_CANNOT_MANAGE_SHARED_DXF"),
                              "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
    readOnly_ = 1;
  }
  // The checks run by FillSeriesTree above may already have enabled buttons, so they are switched
  // off here. Later checks look at readOnly_ themselves and do not enable them again.
  if (readOnly_)
    for (QWidget* w : std::initializer_list<QWidget*>{newSeriesButton_, newSeries_, newCode_, rename_, associate_})
      w->setEnabled(false);
  setWindowTitle(ToQt(GetMessageText(readOnly_ ? "IDS_SHOW_COMPARE_PROFILES" : "IDS_ASSOCIA_RINOMINA_PROFILO")));
  return true;
}

void CAssociaProfiloDlg::ShowProvisional(const std::string& series, const std::string& code) {
  provisionalSeries_ = platform::ToUpper(series);
  provisionalCode_ = platform::ToUpper(code);
  const auto provisional = ProvisionalSeries();
  const bool isProvisional =
      std::find(provisional.begin(), provisional.end(), provisionalSeries_) != provisional.end();
  // A pale yellow background marks a drawing from a provisional series; one from an ordinary
  // series stays white.
  provisionalPreview_->SetBackColor(isProvisional ? QColor(255, 255, 192) : QColor(Qt::white));
  provisionalPreview_->SetDXFFile(Path(provisionalSeries_, provisionalCode_, provisionalExt_), 0, 0, 0, 0);
  const QString s = ToQt(provisionalSeries_), c = ToQt(provisionalCode_);
  provSeries_->setText(s);
  provCode_->setText(c);
  for (QLineEdit* e : {fromSeriesA_, fromSeriesR_}) e->setText(s);
  for (QLineEdit* e : {fromCodeA_, fromCodeR_}) e->setText(c);
  const std::string dprofile = doc_.settings.workFolder + profiles::kDprofileFileName;
  // The shape is kept for CheckAssociation, not just for the size text, which stays empty when
  // loading fails.
  provSize_->setText(provisionalShape_.Load(doc_.settings.dxfFolder, dprofile, provisionalSeries_, provisionalCode_,
                                            provisionalExt_)
                         ? ToQt(FormatProfileSize(provisionalShape_.width, provisionalShape_.height, decimals_,
                                                  cpdata ? cpdata->Units : 0))
                         : QString());
}

// Offers the series folders other than the provisional ones, "~RECOVER", the empty ones and those
// with names over the length limit. `series` is opened in the tree and is let through even when
// empty, but not when its name is too long.
void CAssociaProfiloDlg::FillSeriesTree(const std::string& series) {
  std::vector<std::string> excluded = ProvisionalSeries();
  excluded.push_back("~RECOVER");
  const std::string& folder = doc_.settings.dxfFolder;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(platform::ToHostPath(folder), ec)) {
    if (!e.is_directory(ec)) continue;
    const std::string name = e.path().filename().string();
    std::error_code ec2;
    // A series just made is empty and still has to be offered for the rename into it.
    const bool wanted = platform::EqualsNoCase(name, series);
    if ((!wanted && std::filesystem::is_empty(e.path(), ec2)) || static_cast<int>(name.size()) > NameLength())
      excluded.push_back(name);
  }
  {
    // Filling the tree changes its current item; with the signals blocked, the selection is
    // handled once, by the call below, when the tree is complete.
    QSignalBlocker block(tree_);
    tree_->FillSeries(folder, folder + series + "\\", &excluded);
  }
  OnSeriesSelected();
}

// Clears all that belonged to the previous library drawing before listing the new series, so no
// old size, message or enabled association button survives when the series has no matching code.
void CAssociaProfiloDlg::OnSeriesSelected() {
  selectedSeries_ = platform::ToUpper(tree_->GetSelectedSerie());
  libraryPreview_->SetDXFFile({}, 0, 0, 0, 0);
  associate_->setEnabled(false);
  associationText_->clear();
  renameText_->clear();
  restingText_->clear();
  toSeries_->setText(ToQt(selectedSeries_));
  intoSeries_->setText(ToQt(selectedSeries_));
  toCode_->clear();
  libSize_->clear();
  ShowBitmap(-1);
  // The code in the rename edit is looked for in the new series, so a drawing of the same name is
  // compared at once.
  FillCodeList(selectedSeries_, Upper(newCode_->text()), true);
}

void CAssociaProfiloDlg::FillCodeList(const std::string& series, const std::string& code, bool warnings) {
  // setCurrentRow would otherwise reach ShowLibraryProfile through the selection signal with
  // warnings on; the direct call below passes on the caller's `warnings` instead.
  QSignalBlocker block(codes_);
  codes_->clear();
  if (series.empty()) return;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(platform::ToHostPath(doc_.settings.dxfFolder + series), ec)) {
    const std::string name = e.path().filename().string();
    // The extension is compared in capitals, so ".dxf" files are listed too. Items keep the full
    // file name, which is why the search below adds ".DXF" to the code: "P10" finds "p10.dxf".
    if (e.is_regular_file(ec) && platform::ToUpper(e.path().extension().string()) == ".DXF")
      codes_->addItem(ToQt(name));
  }
  if (code.empty()) return;
  for (int i = 0; i < codes_->count(); ++i)
    if (platform::EqualsNoCase(codes_->item(i)->text().toStdString(), code + ".DXF")) {
      codes_->setCurrentRow(i);
      ShowLibraryProfile(warnings);
      return;
    }
}

void CAssociaProfiloDlg::ShowLibraryProfile(bool warnings) {
  const QListWidgetItem* item = codes_->currentItem();
  selectedCode_.clear();
  // The current item counts only while it is also selected; otherwise the code stays empty.
  if (item && item->isSelected()) {
    selectedCode_ = platform::ToUpper(item->text().toStdString());
    // Takes the extension off again: "P10.DXF" has 7 characters and is cut to the 3 of "P10".
    if (selectedCode_.size() >= 4 && selectedCode_.compare(selectedCode_.size() - 4, 4, ".DXF") == 0)
      selectedCode_.resize(selectedCode_.size() - 4);
  }
  libraryPreview_->SetDXFFile(Path(selectedSeries_, selectedCode_, ".dxf"), 0, 0, 0, 0);
  toSeries_->setText(ToQt(selectedSeries_));
  intoSeries_->setText(ToQt(selectedSeries_));
  const std::string dprofile = doc_.settings.workFolder + profiles::kDprofileFileName;
  if (libraryShape_.Load(doc_.settings.dxfFolder, dprofile, selectedSeries_, selectedCode_, ".DXF")) {
    // The target code is filled in only when the shape has loaded. CheckRename reads this edit and
    // skips its search for an existing association when it is empty.
    toCode_->setText(ToQt(selectedCode_));
    libSize_->setText(
        ToQt(FormatProfileSize(libraryShape_.width, libraryShape_.height, decimals_, cpdata ? cpdata->Units : 0)));
  } else {
    toCode_->clear();
    libSize_->clear();
  }
  CheckAssociation(warnings);
}

void CAssociaProfiloDlg::ShowBitmap(int which) {
  // A number outside 0 to 2, such as the -1 used by the callers, hides all three.
  for (int i = 0; i < 3; ++i) bitmaps_[i]->setVisible(i == which);
}

// Sets button, coloured square and text from the comparison result: below 0 is refused, 0 and 1
// are left for the user to verify, and above 1 is possible unless both sides are the same drawing.
// Returns the plain result, which does not show the same-drawing refusal.
int CAssociaProfiloDlg::CheckAssociation(bool warnings) {
  const sections::ProfileAssociationCheck check =
      sections::CheckProfileAssociation(provisionalShape_, libraryShape_, decimals_);
  lastCheck_ = check.result;
  restingText_->clear();
  // Once a rename is done, or in read-only mode, the verdict is still shown but the association
  // button stays off.
  const bool offered = !readOnly_ && !renameDone_;
  std::string message;
  if (check.result < 0) {
    associate_->setEnabled(false);
    ShowBitmap(2);
    message = "IDS_ASSOCIAZ_NON_CONSENTITA";
    if (check.result == -3) restingText_->setText(ToQt(GetMessageText("IDS_APPOGGIO_NON_ZERO")));
  } else if (check.result <= 1) {
    associate_->setEnabled(offered);
    ShowBitmap(0);
    message = "IDS_ASSOCIAZ_TOBEVERIFIED";
    const char* turn = check.mirrored && check.rotated ? "IDS_DXF_MIRROR_AND_ROTATION"
                       : check.mirrored                ? "IDS_DXF_MIRROR"
                       : check.rotated                 ? "IDS_DXF_ROTATION"
                                                       : nullptr;
    // The hint about a mirrored or rotated drawing goes with result 0 only; result 1 shows the
    // general text alone.
    if (check.result == 0 && turn) restingText_->setText(ToQt(GetMessageText(turn)));
  } else if (selectedSeries_ == provisionalSeries_ && selectedCode_ == provisionalCode_) {
    associate_->setEnabled(false);
    ShowBitmap(-1);
    message = "IDS_ASSOCIAZ_NON_CONSENTITA_SAMEDXF";
  } else {
    associate_->setEnabled(offered);
    ShowBitmap(1);
    message = "IDS_ASSOCIAZ_POSSIBILE";
  }
  // `warnings` silences the message only; the button and the square are set either way.
  associationText_->setText(warnings ? ToQt(GetMessageText(message)) : QString());
  CheckRename(warnings);
  return check.result;
}

// Judges the rename from the texts in the edits, and also takes back the association when both
// drawings are already linked in the identification database.
void CAssociaProfiloDlg::CheckRename(bool warnings) {
  const std::string fromSeries = Upper(fromSeriesR_->text()), fromCode = Upper(fromCodeR_->text());
  const std::string intoSeries = Upper(intoSeries_->text()), newCode = Upper(newCode_->text());
  const bool same = fromSeries == intoSeries && fromCode == newCode;
  const std::string toSeries = Upper(toSeries_->text()), toCode = Upper(toCode_->text());
  sections::IdentLookupDb db(sections::IdentDbPlaces::FromRuntime());
  // The library drawing already an alternative of the provisional one's stored shape.
  const std::string group = db.FindProfileGroup(fromSeries, fromCode, ".DXF");
  if (!group.empty() && !toCode.empty()) {
    std::vector<std::string> keys, values;
    db.ReadGroupEntries(group, keys, values);
    std::string fromLetters, toLetters;
    // Each entry key yields letters. When the entries naming the two drawings have the same
    // letters, they already stand for one shape: if both give "A", the association is withdrawn,
    // unless the two are one and the same drawing.
    for (size_t i = 0; i < keys.size(); ++i) {
      std::string letters;
      if (!sections::MatchEntryKey(keys[i], "", nullptr, &letters)) continue;
      const std::string v = platform::ToUpper(values[i]);
      if (v.find(fromSeries + "\\" + fromCode + ".DXF") != std::string::npos) fromLetters = letters;
      if (v.find(toSeries + "\\" + toCode + ".DXF") != std::string::npos) toLetters = letters;
    }
    if (!fromLetters.empty() && fromLetters == toLetters && !(fromSeries == toSeries && fromCode == toCode)) {
      associate_->setEnabled(false);
      associationText_->setText(warnings ? ToQt(GetMessageText("IDS_WARN_ALREADY_ASSIGNED_DXF")) : QString());
    }
  }
  const bool stored = !db.FindProfileGroup(intoSeries, newCode, ".DXF").empty();
  const bool exists = !intoSeries.empty() && !newCode.empty() && FileExists(Path(intoSeries, newCode, ".DXF"));
  std::string text;
  // The rename is barred as already assigned only when the target is both stored in the database
  // and present as a file. With just one of the two it stays possible, with a warning if the file
  // exists, unless source and target are the same name.
  if (!stored || !exists) {
    if (same) {
      text = "IDS_RINOMINA_NON_CONSENTITA_SAMEDXF";
      rename_->setEnabled(false);
    } else {
      if (exists) text = "IDS_WARN_ALREADY_EXISTING_DXF";
      // An association already made in this dialog rules out a rename, just as renameDone_ rules
      // out an association.
      rename_->setEnabled(!readOnly_ && !associationDone_);
    }
  } else {
    rename_->setEnabled(false);
    text = "IDS_WARN_ALREADY_ASSIGNED_DXF";
  }
  renameText_->setText(warnings && !text.empty() ? ToQt(GetMessageText(text)) : QString());
}

void CAssociaProfiloDlg::OnNewSeries() {
  std::string name = Upper(newSeries_->text());
  if (name.empty()) return;
  // Blanks inside the name become underscores, so "ser 1" makes the folder "SER_1".
  std::replace(name.begin(), name.end(), ' ', '_');
  // size() counts UTF-8 bytes while the edit's limit counts characters, so with the limit of 8 a
  // name of eight letters, one of them accented, is refused here.
  if (static_cast<int>(name.size()) > NameLength()) {
    platform::Ui().MessageBox(GetMessageText("IDS_SERIE_MAX_8_CHAR"), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
    return;
  }
  const auto folder = platform::ToHostPath(doc_.settings.dxfFolder + name);
  std::error_code ec;
  // A series that already exists needs no question; it is simply selected in the tree below.
  if (!std::filesystem::is_directory(folder, ec)) {
    const std::string ask = GetMessageText("IDS_CREA_NUOVA_SERIE") + " \"" + name + "\"";
    if (platform::Ui().MessageBox(ask, "Tornix", platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
      return;
    if (!std::filesystem::create_directory(folder, ec)) {
      platform::Ui().MessageBox(ask + " ---> " + GetMessageText("IDS_ERRORE"), "Tornix",
                                platform::MB_OK | platform::MB_ICONERROR);
      return;
    }
  }
  newSeries_->setText(ToQt(name));
  // Passing the name keeps the new, still empty folder in the tree and selects it as the rename
  // target.
  FillSeriesTree(name);
}

void CAssociaProfiloDlg::OnExit() {
  // Exit is the default button, so Enter pressed in the new-series edit can arrive here as well;
  // it then makes the series and the dialog stays open.
  if (newSeries_->hasFocus()) return OnNewSeries();
  doc_.UpdateAllViewsEx(nullptr, 0);
  accept();
}

}  // namespace ui
