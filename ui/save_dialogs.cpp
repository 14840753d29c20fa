/*
 * Shows the dialogs for choosing an LDT version and repairing an LDT, guards the repair with an
 * access code, and runs the timed auto-save. The dialogs hold only widgets: clicks and the final
 * OK or Cancel go to a model object that does the work. The repair command asks for a code first,
 * opens the repair dialog only after a match, and keeps the unlock in a file-level flag until Lock
 * clears it. The auto-save asks for the current document at each tick and so keeps no document
 * pointer in between.
 */
#include "ui/save_dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "ui/program_ini.h"

namespace ui {

namespace {

// Message texts come in code page 1252, while fromStdString reads UTF-8, so accented letters would
// break without the conversion.
QString Text(const char* key) { return QString::fromStdString(platform::Cp1252ToUtf8(GetMessageText(key))); }

bool repairUnlocked = false;  // for the rest of the run once a code was accepted

// Index i ties this list to the captions and to buttons_ in LdtVersionDlg, so all three must keep
// the same order.
constexpr int kControls[3] = {document::LdtVersionDialog::kTornix31, document::LdtVersionDialog::kTornix40,
                              document::LdtVersionDialog::kTornix50};
}

LdtVersionDlg::LdtVersionDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromStdString(platform::Cp1252ToUtf8(GetMessageText("IDS_AMMINISTRATORE"))));
  auto* group = new QGroupBox("Salva LDT in versione:", this);
  auto* inner = new QVBoxLayout(group);
  const char* captions[3] = {"Tornix31 - 100", "Tornix40 - 104", "Tornix50 - 105"};
  for (int i = 0; i < 3; ++i) {
    buttons_[i] = new QRadioButton(captions[i], group);
    inner->addWidget(buttons_[i]);
    const int control = kControls[i];
    connect(buttons_[i], &QRadioButton::clicked, this, [this, control] { model_.Click(control); });
  }
  buttons_[0]->setEnabled(false);
  // setChecked emits no clicked signal, so showing the model's choice does not call Click again.
  // Button gives null for a number outside kControls, so the model must report one of the three.
  Button(model_.CheckedControl())->setChecked(true);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(box, &QDialogButtonBox::accepted, this, [this] {
    model_.Ok();
    accept();
  });
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(box);
}

QRadioButton* LdtVersionDlg::Button(int control) const {
  for (int i = 0; i < 3; ++i)
    if (kControls[i] == control) return buttons_[i];
  return nullptr;
}

CPassFunzioneDlg::CPassFunzioneDlg(std::vector<AccessCode> codes, QWidget* parent)
    : QDialog(parent), codes_(std::move(codes)) {
  setWindowTitle("Tornix");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(Text("IDS_PASSWORD"), this));
  entry_ = new QLineEdit(this);
  entry_->setObjectName("edit1565");
  entry_->setEchoMode(QLineEdit::Password);
  entry_->setAlignment(Qt::AlignCenter);
  layout->addWidget(entry_);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(box, &QDialogButtonBox::accepted, this, &CPassFunzioneDlg::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(box);
}

// Overrides the slot that OK is connected to, so the dialog closes as accepted only through the
// QDialog::accept below. With an empty codes_ nothing could match, which is why Run opens the
// prompt only when there are codes.
void CPassFunzioneDlg::accept() {
  const std::string typed = entry_->text().toStdString();
  bool ok = false;
  // Check stands left of the ||, so a match already found does not skip the remaining calls;
  // swapping the operands would.
  for (const AccessCode& code : codes_) ok = code.Check(typed) || ok;  // every code is tried: the same time
  if (ok) {
    QDialog::accept();
    return;
  }
  entry_->clear();
  platform::Ui().MessageBox(GetMessageText("IDS_PASSWORD_NON_CORRETTA"), "Tornix",
                            platform::MB_OK | platform::MB_ICONWARNING);
}

CRiparaLDTDlg::CRiparaLDTDlg(CCAMDoc& doc, QWidget* parent) : QDialog(parent), model_(doc) {
  setWindowTitle(Text("IDS_RIPARA_LDT"));
  auto* layout = new QVBoxLayout(this);
  auto* clean = new QGroupBox(Text("IDS_PULISCI_LDT"), this);
  auto* cleanLayout = new QVBoxLayout(clean);
  remove_ = new QPushButton(Text("IDS_ELIMINA_RIF_NON_UTILIZZATI"), clean);
  cleanLayout->addWidget(remove_);
  auto* changed = new QGroupBox(Text("IDS_DXF_MODIFICATO"), this);
  auto* changedLayout = new QHBoxLayout(changed);
  turn_ = new QPushButton(Text("IDS_ROT90"), changed);
  mirror_ = new QPushButton(Text("IDS_MIRROR"), changed);
  changedLayout->addWidget(turn_);
  changedLayout->addWidget(mirror_);
  layout->addWidget(clean);
  layout->addWidget(changed);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(box, &QDialogButtonBox::accepted, this, &CRiparaLDTDlg::accept);
  connect(box, &QDialogButtonBox::rejected, this, &CRiparaLDTDlg::reject);
  layout->addWidget(box);
  connect(turn_, &QPushButton::clicked, this, [this] { model_.Turn(); });
  connect(mirror_, &QPushButton::clicked, this, [this] { model_.Mirror(); });
  connect(remove_, &QPushButton::clicked, this, [this] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    model_.RemoveUnusedReferences();
    QApplication::restoreOverrideCursor();
  });
  doc.RedrawCurrentObject(0, true, document::kHintAll);
  // Where the user left it; -999999 says no place was stored.
  const std::string ini = ProgramIni();
  int x = ini.empty() ? -999999 : platform::IniReadInt(ini, "DLGRIPARALDT", "HORIZ_POS", -999999);
  int y = ini.empty() ? -999999 : platform::IniReadInt(ini, "DLGRIPARALDT", "VERT_POS", -999999);
  // Both coordinates must be stored: with x = 120 and no y, the dialog goes to 300, 200 rather
  // than mixing a stored value with a default.
  if (x == -999999 || y == -999999) {
    x = 300;
    y = 200;
  }
  move(x, y);
}

QPushButton* CRiparaLDTDlg::Button(int control) const {
  switch (control) {
    case kRemoveUnused: return remove_;
    case kTurn: return turn_;
    case kMirror: return mirror_;
    default: return nullptr;
  }
}

void CRiparaLDTDlg::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  const std::string ini = ProgramIni();
  // The first move is the placement above, not the user's.
  if (!placed_) {
    placed_ = true;
    return;
  }
  if (ini.empty()) return;
  // An event position of 303, 221 is stored as 300, 200, and the constructor passes the stored
  // pair to move unchanged.
  platform::IniWriteString(ini, "DLGRIPARALDT", "HORIZ_POS", std::to_string(event->pos().x() - 3));
  platform::IniWriteString(ini, "DLGRIPARALDT", "VERT_POS", std::to_string(event->pos().y() - 21));
}

void CRiparaLDTDlg::accept() {
  model_.Ok();
  QDialog::accept();
}

// Escape and the title bar's close button also end here, so the model's Cancel runs for them too,
// not just for the Cancel button.
void CRiparaLDTDlg::reject() {
  model_.Cancel();
  QDialog::reject();
}

std::vector<AccessCode> LdtRepairCommand::Codes(const std::string& iniPath) {
  std::vector<AccessCode> codes;
  if (iniPath.empty()) return codes;
  for (const char* key : {"REPAIR_ACCESS_HASH", "ADMIN_ACCESS_HASH"}) {
    AccessCode code = AccessCode::FromIni(iniPath, key);
    // Keys that are not set are dropped, so an empty result means that no code is configured;
    // Enabled and Run rely on that.
    if (code.Enabled()) codes.push_back(code);
  }
  return codes;
}

bool LdtRepairCommand::Enabled(const CCAMDoc& doc, const std::string& iniPath) {
  // After an unlock the INI no longer matters: the command stays available even if the codes are
  // removed, until Lock.
  return document::LdtRepairEnabled(doc) && (repairUnlocked || !Codes(iniPath).empty());
}

void LdtRepairCommand::Run(CCAMDoc& doc, const std::string& iniPath, QWidget* parent) {
  // The old value is put back at the end instead of false, so a caller that was already busy stays
  // busy. The dialogs run their own event loop, in which the auto-save timer still fires and hands
  // this flag to its clock.
  const bool wasBusy = doc.app.busy;
  doc.app.busy = true;
  if (!repairUnlocked) {
    std::vector<AccessCode> codes = Codes(iniPath);
    // Without codes there is no prompt, the flag stays false and Run ends without showing
    // anything.
    if (!codes.empty()) {
      CPassFunzioneDlg prompt(std::move(codes), parent);
      repairUnlocked = prompt.exec() == QDialog::Accepted;
    }
  }
  if (repairUnlocked) {
    CRiparaLDTDlg dialog(doc, parent);
    dialog.exec();
  }
  doc.app.busy = wasBusy;
}

bool LdtRepairCommand::Unlocked() { return repairUnlocked; }
void LdtRepairCommand::Lock() { repairUnlocked = false; }

AutoSaveTimer::AutoSaveTimer(std::function<CCAMDoc*()> document, int minutes, std::string folder, QObject* parent)
    : QObject(parent), document_(std::move(document)), clock_(minutes), folder_(std::move(folder)) {
  // The beat is one second whatever `minutes` is; the interval is counted by clock_. Nothing fires
  // until Start.
  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

bool AutoSaveTimer::Tick() {
  CCAMDoc* doc = document_ ? document_() : nullptr;
  // The clock is called before the null test so that it sees each tick. With no document it is
  // told busy and zero bars, and the trailing !doc keeps AutoSave from a null pointer.
  if (!clock_.Tick(doc ? doc->app.busy : true, doc ? doc->BarCount() : 0) || !doc) return false;
  document::AutoSave(*doc, folder_, document::PackageSources::Current(), document::PackageOptions::Current());
  return true;
}

}  // namespace ui
