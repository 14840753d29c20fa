/*
 * Lets the user edit a LotExportForm and hands it to the document code that writes the lot. The
 * member form_ holds the state: Read copies the widgets into it, and Show writes it back together
 * with what is read-only or enabled. Handlers call Read before they change the form, since the
 * Show that follows would otherwise overwrite what the user typed. InstallLotExportDialog has to
 * run before the document code can open the dialog.
 */
#include "ui/add_to_kpx_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "platform/paths.h"
#include "platform/ui_service.h"
#include "ui/qt_ui_service.h"

namespace ui {

namespace {

QString Text(const char* key) { return ToQt(GetMessageText(key)); }

}  // namespace

CAdd2KpxDialog::CAdd2KpxDialog(CCAMDoc& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
  setObjectName("add2KpxDialog");
  setWindowTitle(Text("IDS_ADD_TO_KPX"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  pieceId_ = new QLineEdit;
  ldt_ = new QLineEdit;
  ldt_->setReadOnly(true);
  multiplier_ = new QLineEdit;
  form->addRow(Text("IDS_ID_PEZZO"), pieceId_);
  form->addRow("LDT", ldt_);
  form->addRow(Text("IDS_MOLTIPLICATORE_RIPETIZIONI"), multiplier_);
  layout->addLayout(form);
  without_ = new QCheckBox(Text("IDS_EXPORT_PIECES_WITHOUT_MACHININGS"));
  layout->addWidget(without_);
  auto* group = new QGroupBox(Text("IDS_MODO_CREAZIONE"));
  auto* radios = new QVBoxLayout(group);
  // The position in this array is the mode number given to SetLotExportMode and used by Show to
  // index modes_, so the order must not change on its own.
  const char* labels[3] = {"IDS_CREA_NUOVO_LOTTO", "IDS_AGGIUNGI_NUOVO_PEZZO_A_LOTTO", "IDS_AGGIUNGI_LAV_A_PEZZO_IN_LOTTO"};
  for (int m = 0; m < 3; ++m) {
    modes_[m] = new QRadioButton(Text(labels[m]));
    radios->addWidget(modes_[m]);
    // The signal is clicked and not toggled: Show checks a button from code, which emits toggled
    // but not clicked, so it cannot start this handler again.
    connect(modes_[m], &QRadioButton::clicked, this, [this, m] {
      Read();
      document::SetLotExportMode(form_, m);
      Show();
    });
  }
  layout->addWidget(group);
  auto* lotRow = new QHBoxLayout;
  lot_ = new QLineEdit;
  browse_ = new QPushButton(Text("IDS_SFOGLIA"));
  lotRow->addWidget(lot_);
  lotRow->addWidget(browse_);
  auto* lotForm = new QFormLayout;
  lotForm->addRow(Text("IDS_LOTTO"), lotRow);
  layout->addLayout(lotForm);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // OK is not wired to accept, because OnOk closes the dialog only if the export allows it.
  connect(ok_, &QPushButton::clicked, this, [this] { OnOk(); });
  connect(browse_, &QPushButton::clicked, this, [this] { OnBrowse(); });

  // The form is loaded once the widgets exist, as Show writes to them.
  form_ = document::InitialLotExportForm(doc);
  if (form_.severalPieces) modes_[1]->setText(Text("IDS_AGGIUNGI_PEZZI_A_LOTTO"));
  Show();
}

void CAdd2KpxDialog::Show() {
  pieceId_->setText(ToQt(form_.pieceId));
  pieceId_->setReadOnly(form_.pieceIdReadOnly);
  ldt_->setText(ToQt(form_.ldtName));
  lot_->setText(ToQt(form_.lotName));
  lot_->setReadOnly(form_.lotReadOnly);
  multiplier_->setText(ToQt(form_.multiplier));
  without_->setChecked(form_.withoutMachinings);
  modes_[2]->setEnabled(form_.addMachiningsEnabled);
  // The clamp keeps the index inside the three buttons: a mode of -1 checks the first and 5 the
  // last.
  modes_[std::clamp(form_.mode, 0, 2)]->setChecked(true);
}

// The LDT field is read-only and the mode is set by the radio buttons' handler, so neither is read
// here.
void CAdd2KpxDialog::Read() {
  form_.pieceId = FromQt(pieceId_->text());
  form_.lotName = FromQt(lot_->text());
  form_.multiplier = FromQt(multiplier_->text());
  form_.withoutMachinings = without_->isChecked();
}

void CAdd2KpxDialog::OnBrowse() {
  Read();
  std::string folder = cpdata ? platform::AppendBackslash(cpdata->WorkFolders.KpxFolder) : std::string();
  std::error_code ec;
  // The fallback serves when there is no runtime data, no folder is set or the folder does not
  // exist. It ends in a backslash because the pattern is appended directly, giving
  // "C:\TAK\Lotti\*.kpx".
  if (folder.empty() || !std::filesystem::is_directory(platform::ToHostPath(folder), ec)) folder = "C:\\TAK\\Lotti\\";
  platform::FileChoice choice;
  choice.title = GetMessageText("IDS_ADD_TO_KPX");
  choice.initialPath = folder + "*.kpx";
  choice.defaultExtension = "kpx";
  choice.filter = "TAK file (*.kpx)|*.kpx||";
  // The field shows the short name while the full path is kept in the form. Cancelling leaves both
  // as they were.
  if (const auto chosen = platform::Ui().ChooseFile(choice)) {
    form_.lotName = platform::GetFileTitle(*chosen);
    form_.lotPath = *chosen;
  }
  Show();
}

void CAdd2KpxDialog::OnOk() {
  Read();
  const std::string folder = cpdata ? platform::AppendBackslash(cpdata->ProgramFolder) : std::string();
  const auto outcome = document::WriteLotExport(doc_, form_, folder + "_tmp_data.txt", document::LotConverterPath());
  // On StayOpen the dialog remains with its entries, so the user can correct them and press OK
  // again.
  if (outcome != document::LotExportOutcome::StayOpen) accept();
}

void InstallLotExportDialog() {
  // A new dialog is built for each call, so it starts from InitialLotExportForm and not from
  // earlier entries.
  document::SetLotExportDialog([](CCAMDoc& doc) {
    CAdd2KpxDialog dialog(doc, DialogOwner());
    dialog.exec();
  });
}

}  // namespace ui
