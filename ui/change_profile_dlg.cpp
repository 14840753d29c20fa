/*
 * Lets the user pick a profile drawing by series and code and apply it to the document's current
 * bar. Choosing a series refills the code list and drops the chosen code; choosing a code decides
 * which buttons are usable and draws its preview. Changes of validity and of the specific codes go
 * straight to the bar, so the constructor keeps copies from which reject() restores them. accept()
 * and the test button leave a path for the caller and close with different results. A current bar
 * must exist for as long as the dialog is open.
 */
#include "ui/change_profile_dlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMoveEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "libs/mdxfcore/dxf_io.h"
#include "libs/mdxfcore/qt/qpainter_device.h"
#include "model/qprofile_base.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "profiles/dprofile_ini.h"
#include "ui/controls/dxf_outline_static.h"
#include "ui/controls/series_tree.h"
#include "ui/program_ini.h"
#include "ui/qt_ui_service.h"
#include "ui/ui_helpers.h"

namespace ui {

namespace {

constexpr const char* kPlaceSection = "DLGPOS_PROFDLG";
// Marks a position that was not saved. Negative coordinates can be real on a desktop with several
// screens, so the marker lies far outside them.
constexpr int kUnplaced = -999999;

// One editor is shared by all the dialogs. It is empty until SetSpecificCodesEditor() is called,
// so EditList() tests it before running it.
std::function<void(CCAMDoc&, QWidget*)>& SpecificCodesEditor() {
  static std::function<void(CCAMDoc&, QWidget*)> editor;
  return editor;
}

// The code a list entry names: upper case, without its ".DXF".
std::string CodeOfEntry(const std::string& entry) {
  std::string code = platform::ToUpper(entry);
  // The length is tested first because size() - 4 would wrap round for a shorter name. "p10.dxf"
  // becomes "P10", and a plain "p10" becomes "P10" as well.
  if (code.size() >= 4 && code.compare(code.size() - 4, 4, ".DXF") == 0) code.resize(code.size() - 4);
  return code;
}

// The name must be longer than the extension, since a bare ".dxf" would give an empty code.
bool IsDxfName(const std::string& name) {
  return name.size() > 4 && platform::EqualsNoCase(name.substr(name.size() - 4), ".dxf");
}

}  // namespace

// ---- dialog --------------------------------------------------------------------------------

void CCambiaProfiloDlg::SetSpecificCodesEditor(std::function<void(CCAMDoc&, QWidget*)> editor) {
  SpecificCodesEditor() = std::move(editor);
}

CCambiaProfiloDlg::CCambiaProfiloDlg(CCAMDoc& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
  setObjectName("CCambiaProfiloDlg");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  layout->addLayout(top);

  auto* current = new QGroupBox("IDS_PROFILO_CORRENTE", this);
  auto* cl = new QGridLayout(current);
  currentCode_ = new QLineEdit(current);
  currentSeries_ = new QLineEdit(current);
  currentCode_->setReadOnly(true);
  currentSeries_->setReadOnly(true);
  cl->addWidget(new QLabel("IDS_CODICE", current), 0, 0);
  cl->addWidget(currentCode_, 0, 1);
  cl->addWidget(new QLabel("IDS_SERIE", current), 1, 0);
  cl->addWidget(currentSeries_, 1, 1);
  currentPreview_ = new MViewDXFStatic(current);
  cl->addWidget(currentPreview_, 2, 0, 1, 2);
  top->addWidget(current);

  auto* fresh = new QGroupBox("IDS_NUOVO_PROFILO", this);
  auto* fl = new QGridLayout(fresh);
  tree_ = new CTreeSerieCtrl(fresh);
  codes_ = new QListWidget(fresh);
  codes_->setSortingEnabled(true);
  selectedPreview_ = new MViewDXFStatic(fresh);
  fl->addWidget(tree_, 0, 0);
  fl->addWidget(codes_, 0, 1);
  fl->addWidget(selectedPreview_, 0, 2);
  test_ = new QPushButton("IDS_TEST_NUOVO_CODICE", fresh);
  add_ = new QPushButton("IDS_AGGIUNGI_COD_SPEC", fresh);
  native_ = new QPushButton("IDS_COD_SPEC_NATIVO", fresh);
  fl->addWidget(test_, 1, 0);
  fl->addWidget(new QLabel("IDS_ESCAPE_PER_TORNARE", fresh), 1, 1);
  fl->addWidget(add_, 2, 0);
  fl->addWidget(native_, 2, 1);
  top->addWidget(fresh);

  auto* validity = new QGroupBox("IDS_VALIDITA_LDT", this);
  auto* vl = new QHBoxLayout(validity);
  nativeCode_ = new QRadioButton("IDS_CODICE_NATIVO", validity);
  allCodes_ = new QRadioButton("IDS_TUTTI_CODICI", validity);
  specificCodes_ = new QRadioButton("IDS_CODICI_SPECIFICI", validity);
  editList_ = new QPushButton("...", validity);
  vl->addWidget(nativeCode_);
  vl->addWidget(allCodes_);
  vl->addWidget(specificCodes_);
  vl->addWidget(editList_);
  layout->addWidget(validity);

  auto* buttons = new QHBoxLayout;
  removeSolid_ = new QPushButton("IDS_RIMUOVI_SOLIDO", this);
  auto* ok = new QPushButton("IDS_OK", this);
  auto* cancel = new QPushButton("IDS_ANNULLA", this);
  ok->setObjectName("OK");
  cancel->setObjectName("Cancel");
  ok->setDefault(true);
  buttons->addWidget(removeSolid_);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // The captions set so far are message keys, so this runs once the last widget has been created.
  TranslateDialogStrings(this);
  setWindowTitle(ToQt(GetMessageText("IDS_CAMBIA_PROFILO")));

  // Where the user left it, else (300, 200).
  const std::string ini = ProgramIni();
  // Both coordinates are needed: if either is absent, or there is no ini file, the default place
  // is used.
  const int x = ini.empty() ? kUnplaced : platform::IniReadInt(ini, kPlaceSection, "HORIZ_POS", kUnplaced);
  const int y = ini.empty() ? kUnplaced : platform::IniReadInt(ini, kPlaceSection, "VERT_POS", kUnplaced);
  if (x == kUnplaced || y == kUnplaced)
    move(300, 200);
  else
    move(x, y);

  QBar& bar = *doc_.m_currentBar;
  const std::string series = bar.profile ? bar.profile->series : std::string();
  const std::string code = bar.profile ? bar.profile->code : std::string();
  currentCode_->setText(ToQt(code));
  currentSeries_->setText(ToQt(series));
  if (bar.profile) {
    const std::string own = doc_.settings.dxfFolder + series + "\\" + code + ".dxf";
    std::error_code ec;
    // The path is built with backslashes and has to be converted before the file system is asked.
    // With the error code, a failed query counts as no file instead of throwing.
    if (std::filesystem::is_regular_file(platform::ToHostPath(own), ec))
      currentPreview_->SetDXFFile(own, bar.profile->mirrored, 0, bar.profile->rotationValue, 1);
  }
  // After a test the selection resumes from the profile that was tested, which the document
  // remembers. The flag is used up here, so that it does not affect a later opening.
  if (doc_.m_nFunction == FUNCTION_TEST_DXF) {
    selectedSeries_ = platform::ToUpper(doc_.m_strProfileSeries);
    selectedCode_ = platform::ToUpper(doc_.m_strProfileCode);
    doc_.m_nFunction = FUNCTION_NONE;
  } else {
    selectedSeries_ = platform::ToUpper(series);
    selectedCode_ = platform::ToUpper(code);
  }

  connect(tree_, &QTreeWidget::currentItemChanged, this, &CCambiaProfiloDlg::SeriesChosen);
  connect(codes_, &QListWidget::itemSelectionChanged, this, &CCambiaProfiloDlg::CodeChosen);
  connect(test_, &QPushButton::clicked, this, &CCambiaProfiloDlg::TestNewCode);
  connect(add_, &QPushButton::clicked, this, &CCambiaProfiloDlg::AddSpecificCode);
  connect(native_, &QPushButton::clicked, this, &CCambiaProfiloDlg::MakeNativeSpecific);
  connect(nativeCode_, &QRadioButton::clicked, this, [this] { ModeChosen(1); });
  connect(allCodes_, &QRadioButton::clicked, this, [this] { ModeChosen(0); });
  connect(specificCodes_, &QRadioButton::clicked, this, [this] { ModeChosen(2); });
  connect(editList_, &QPushButton::clicked, this, &CCambiaProfiloDlg::EditList);
  connect(removeSolid_, &QPushButton::clicked, this, &CCambiaProfiloDlg::RemoveSolid);
  connect(ok, &QPushButton::clicked, this, &CCambiaProfiloDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CCambiaProfiloDlg::reject);

  // The series and the code the selection starts from.
  const std::string startCode = selectedCode_;
  // This ends in SeriesChosen(), which clears selectedCode_; the copy in startCode is what the
  // search below relies on.
  FillSeries();
  // An entry matches if it begins with the start code. An empty start code therefore matches the
  // first entry of the list.
  for (int i = 0; i < codes_->count(); ++i)
    if (CodeOfEntry(codes_->item(i)->text().toStdString()).rfind(startCode, 0) == 0) {
      codes_->setCurrentRow(i);
      break;
    }
  // The piece's own code selected leaves the three buttons off.
  CodeChosen();

  // A validity outside 0 to 2 becomes 1 before the copy is taken, so Cancel also restores a value
  // in range.
  if (bar.ldtValidity < 0 || bar.ldtValidity > 2) bar.ldtValidity = 1;
  ShowMode();
  savedMode_ = bar.ldtValidity;
  savedCodes_ = bar.customProfiles;
  savedSeries_ = series;
  savedCode_ = code;
  removeSolid_->setEnabled(bar.isSolid != 0);
}

QPushButton* CCambiaProfiloDlg::Button(int control) const {
  switch (control) {
    case kTestButton: return test_;
    case kAddSpecific: return add_;
    case kNativeSpecific: return native_;
    case kEditList: return editList_;
    case kRemoveSolid: return removeSolid_;
    default: return nullptr;
  }
}

QRadioButton* CCambiaProfiloDlg::Radio(int control) const {
  switch (control) {
    case kNativeCode: return nativeCode_;
    case kAllCodes: return allCodes_;
    case kSpecificCodes: return specificCodes_;
    default: return nullptr;
  }
}

void CCambiaProfiloDlg::FillSeries() {
  const std::string& folder = doc_.settings.dxfFolder;
  {
    // Filling the tree would otherwise run SeriesChosen() for rows that become current on the way.
    // It is called once, after the signals are released.
    QSignalBlocker block(tree_);
    tree_->FillSeries(folder, folder + selectedSeries_ + "\\", nullptr);
  }
  SeriesChosen();
}

void CCambiaProfiloDlg::SeriesChosen() {
  selectedSeries_ = platform::ToUpper(tree_->GetSelectedSerie());
  // Without the block, clear() could run CodeChosen() on a half-filled list. The code, preview and
  // buttons are therefore reset by hand at the end.
  QSignalBlocker block(codes_);
  codes_->clear();
  if (!selectedSeries_.empty()) {
    std::error_code ec;
    const auto folder = platform::ToHostPath(doc_.settings.dxfFolder + selectedSeries_);
    // With the error code, a folder that cannot be opened gives an empty range, and so an empty
    // list, instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
      if (entry.is_regular_file(ec) && IsDxfName(entry.path().filename().string()))
        codes_->addItem(ToQt(entry.path().filename().string()));
  }
  selectedCode_.clear();
  selectedPreview_->SetDXFFile({}, 0, 0, 0, 0);
  test_->setEnabled(false);
  add_->setEnabled(false);
  native_->setEnabled(false);
}

// The series is appended directly, so the folder setting must end with a separator: "D:\DXF\" with
// "S1" and "P10" gives "D:\DXF\S1\P10.dxf".
std::string CCambiaProfiloDlg::SelectedPath() const {
  return doc_.settings.dxfFolder + selectedSeries_ + "\\" + selectedCode_ + ".dxf";
}

// Series and code must both match, as the same code may occur in several series.
bool CCambiaProfiloDlg::AlreadyListed() const {
  for (const CProfiloCustom& c : doc_.m_currentBar->customProfiles)
    if (c.first == selectedSeries_ && c.second == selectedCode_) return true;
  return false;
}

// A test needs a document that has a path and a piece with at least one entry in cuts.
bool CCambiaProfiloDlg::CanTest() const {
  return !doc_.GetPathName().empty() && !doc_.m_currentBar->cuts.empty();
}

void CCambiaProfiloDlg::CodeChosen() {
  QListWidgetItem* item = codes_->currentItem();
  // An item can stay current after it has been deselected, so its selection is checked as well.
  selectedCode_ = item && item->isSelected() ? CodeOfEntry(item->text().toStdString()) : std::string();
  const QBar& bar = *doc_.m_currentBar;
  const bool isCurrent = selectedCode_ == currentCode_->text().toStdString() &&
                         selectedSeries_ == currentSeries_->text().toStdString();
  if (isCurrent || selectedCode_.empty()) {
    test_->setEnabled(false);
    add_->setEnabled(false);
    native_->setEnabled(false);
  } else {
    if (!bar.isSolid) test_->setEnabled(true);
    // The two buttons exclude each other: a code is first added to the list, and only a listed
    // code can be made the native one.
    const bool listed = AlreadyListed();
    add_->setEnabled(!listed);
    native_->setEnabled(listed);
  }
  // Comes last because it overrides whatever was decided above for the test button.
  if (!CanTest()) test_->setEnabled(false);
  if (selectedCode_.empty()) {
    selectedPreview_->SetDXFFile({}, 0, 0, 0, 0);
    return;
  }
  // Mirroring and rotation come from the placement record of the chosen profile, whereas the
  // preview of the current one uses the values held by the piece.
  const profiles::PlacementRecord place = profiles::ReadPlacementRecord(
      profiles::FindDprofileIni(selectedSeries_, selectedCode_), selectedSeries_, selectedCode_);
  selectedPreview_->SetDXFFile(SelectedPath(), place.mirror, 0, place.rotation, 1);
}

// setChecked() does not emit clicked(), so showing the mode never runs ModeChosen(). The values
// are 0 for all codes, 1 for the native code and 2 for the specific ones.
void CCambiaProfiloDlg::ShowMode() {
  const int mode = doc_.m_currentBar->ldtValidity;
  nativeCode_->setChecked(mode == 1);
  allCodes_->setChecked(mode == 0);
  specificCodes_->setChecked(mode == 2);
}

void CCambiaProfiloDlg::AddSpecificCode() {
  QBar& bar = *doc_.m_currentBar;
  if (selectedCode_.empty()) return;
  if (bar.ldtValidity == 2) {
    if (AlreadyListed()) {
      platform::Ui().MessageBox(GetMessageText("IDS_CODICE_GIA_PRESENTE"), "Tornix",
                                platform::MB_OK | platform::MB_ICONINFORMATION);
      return;
    }
  } else {
    // Adding a code switches the piece to specific codes, so the user is asked first; any answer
    // but Yes leaves it untouched. With native S1/P10 and S1/P20 chosen, Yes sets validity 2 and
    // adds both pairs to the list.
    if (platform::Ui().MessageBox(GetMessageText("IDS_IMPOSTA_CODICI_SPECIFICI"), "Tornix",
                                  platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
      return;
    bar.ldtValidity = 2;
    // The native code stays valid.
    bar.customProfiles.push_back({currentSeries_->text().toStdString(), currentCode_->text().toStdString()});
  }
  bar.customProfiles.push_back({selectedSeries_, selectedCode_});
  ShowMode();
  doc_.SetModifiedFlag(true);
  // The selection has not changed, so CodeChosen() does not run by itself; the buttons are set
  // here to the state of a listed code.
  add_->setEnabled(false);
  native_->setEnabled(true);
}

void CCambiaProfiloDlg::MakeNativeSpecific() {
  if (selectedCode_.empty()) return;
  // When the replacement fails, the method returns before any of the displayed values change.
  if (!doc_.m_currentBar->isSolid && !doc_.ReplaceCurrentProfileNow(SelectedPath())) {
    platform::Ui().MessageBox(GetMessageText("ERR_CREATE_PROFILE"), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
    return;
  }
  doc_.RedrawCurrentObject(0, true, document::kHintAll);
  native_->setEnabled(false);
  test_->setEnabled(false);
  // CodeChosen() compares the selection with these two fields, so from here on the chosen profile
  // counts as the current one.
  currentCode_->setText(ToQt(selectedCode_));
  currentSeries_->setText(ToQt(selectedSeries_));
}

void CCambiaProfiloDlg::ModeChosen(int mode) {
  QBar& bar = *doc_.m_currentBar;
  // Compared before the assignment below, because afterwards the two values would always be equal.
  // Clicking the mode already in force does not mark the document as modified.
  if (bar.ldtValidity != mode) doc_.SetModifiedFlag(true);
  bar.ldtValidity = mode;
  if (mode == 2) {
    ShowMode();
    EditList();
    return;
  }
  // The other two modes use no list, so it is dropped; reject() can still restore it from
  // savedCodes_.
  bar.customProfiles.clear();
  ShowMode();
}

void CCambiaProfiloDlg::EditList() {
  // The button can be pressed in any mode, and editing the list implies specific codes.
  doc_.m_currentBar->ldtValidity = 2;
  ShowMode();
  if (SpecificCodesEditor()) SpecificCodesEditor()(doc_, this);
  // The editor works on the document itself, so the mode is read again when it returns.
  ShowMode();
}

void CCambiaProfiloDlg::TestNewCode() {
  if (selectedCode_.empty()) return;
  resultPath_ = doc_.settings.dxfFolder + selectedSeries_ + "\\" + selectedCode_ + ".dxf";
  // Closes without passing through accept() or reject(), so the changes already made to the piece
  // stay in place.
  done(kTest);
}

void CCambiaProfiloDlg::RemoveSolid() {
  if (!doc_.m_currentBar->isSolid) return;
  // Takes effect at once and is not among the things that reject() restores.
  doc_.RemoveImportedSolid();
  removeSolid_->setEnabled(false);
}

void CCambiaProfiloDlg::accept() {
  QBar& bar = *doc_.m_currentBar;
  // The question is asked only if specific codes apply and the chosen one is not listed.
  // AddSpecificCode() then finds validity 2 and does not ask a second time.
  if (bar.ldtValidity == 2 && !selectedCode_.empty() && !AlreadyListed() &&
      platform::Ui().MessageBox(GetMessageText("IDS_AGGIUNGI_COD_SPEC"), "Tornix",
                                platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES)
    AddSpecificCode();
  // Only validity 1 replaces the profile: with S1/P20 chosen the caller gets its path, while
  // validity 0 or 2 gives an empty one.
  resultPath_ = bar.ldtValidity == 1 && !selectedCode_.empty() ? SelectedPath() : std::string();
  doc_.m_nFunction = FUNCTION_NONE;
  done(kOk);
}

// Also reached through Escape, which QDialog turns into reject().
void CCambiaProfiloDlg::reject() {
  QBar& bar = *doc_.m_currentBar;
  bar.ldtValidity = savedMode_;
  bar.customProfiles = savedCodes_;
  // The section is loaded again only if it differs from the one at opening, as it does after
  // MakeNativeSpecific().
  const bool changed = !bar.profile || bar.profile->series != savedSeries_ || bar.profile->code != savedCode_;
  // Without a saved code there is no drawing to return to, and a piece with a solid is left as it
  // is.
  if (!bar.isSolid && changed && !savedCode_.empty())
    doc_.ReplaceCurrentProfileNow(doc_.settings.dxfFolder + savedSeries_ + "\\" + savedCode_ + ".dxf",
                                  doc_.m_dProfileTestLength);
  doc_.RedrawCurrentObject(0, true, document::kHintAll);
  doc_.m_nFunction = FUNCTION_NONE;
  done(kCancel);
}

void CCambiaProfiloDlg::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // The first move is the placement, not the user's.
  if (!placed_) {
    placed_ = true;
    return;
  }
  const std::string ini = ProgramIni();
  // Moves made while the dialog is hidden are not recorded.
  if (ini.empty() || !isVisible()) return;
  // The event gives the position without the window frame, while move() counts the frame, hence
  // the subtraction: (303, 219) is saved as 300 and 200.
  platform::IniWriteString(ini, kPlaceSection, "HORIZ_POS", std::to_string(event->pos().x() - 3));
  platform::IniWriteString(ini, kPlaceSection, "VERT_POS", std::to_string(event->pos().y() - 19));
}

}  // namespace ui
