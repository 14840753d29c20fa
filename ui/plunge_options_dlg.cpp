/*
 * Shows a machining's plunge options in a modal form and writes them back on OK. The constructor
 * reads the options from the cut into a local copy and fills the controls from it; accept()
 * collects the controls into that copy and stores it in the cut. Cancelling therefore leaves the
 * cut as it was.
 */
#include "ui/plunge_options_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/messages.h"

namespace ui {
namespace {
QString Text(const char* key) { return QString::fromStdString(GetMessageText(key)); }
}  // namespace

// The cut is held by reference and written in accept(), so it must outlive the dialog.
COpzioniSfondDlg::COpzioniSfondDlg(QCut& cut, QWidget* parent)
    : QDialog(parent), cut_(cut), options_(wizard::PlungeOptions::Of(cut)) {
  setObjectName("COpzioniSfondDlg");
  setWindowTitle(Text("IDS_OPZIONI_SFONDAMENTO"));
  auto* layout = new QVBoxLayout(this);
  auto* path = new QGroupBox(Text("IDS_PERCORSO_MANDRINO"), this);
  auto* pathRow = new QHBoxLayout(path);
  // Both buttons share the group box as parent, which makes Qt treat them as mutually exclusive.
  standard_ = new QRadioButton(Text("IDS_STANDARD"), path);
  alongZ_ = new QRadioButton(Text("IDS_A_ZETA"), path);
  standard_->setObjectName("Standard");
  alongZ_->setObjectName("AlongZ");
  pathRow->addWidget(standard_);
  pathRow->addWidget(alongZ_);
  (options_.alongZ ? alongZ_ : standard_)->setChecked(true);
  // A locked choice still shows its value, so the user sees what applies.
  standard_->setEnabled(options_.pathEditable);
  alongZ_->setEnabled(options_.pathEditable);
  layout->addWidget(path);
  auto* passes = new QGroupBox(Text("IDS_TIPO_SFONDAMENTO_IN_Z"), this);
  auto* form = new QFormLayout(passes);
  intermediate_ = new QComboBox(passes);
  intermediate_->setObjectName("Intermediate");
  // The index in the box is the stored value, so the order of the items must not change. Roughing
  // with finishing is 2 here but 1 in the final box, which has no roughing alone.
  intermediate_->addItems({Text("IDS_FINITURA"), Text("IDS_SGROSSATURA"), Text("IDS_SGROSS_FINITURA")});
  intermediate_->setCurrentIndex(options_.intermediate);
  intermediate_->setEnabled(options_.intermediateEditable);
  final_ = new QComboBox(passes);
  final_->setObjectName("Final");
  final_->addItems({Text("IDS_FINITURA"), Text("IDS_SGROSS_FINITURA")});
  final_->setCurrentIndex(options_.final);
  final_->setEnabled(options_.finalEditable);
  form->addRow(Text("IDS_Z_INTERMEDIE"), intermediate_);
  form->addRow(Text("IDS_Z_FINALE"), final_);
  layout->addWidget(passes);
  auto* clearance = new QGroupBox(Text("IDS_INGOMBRO_LAVORAZIONE"), this);
  auto* clearanceRow = new QHBoxLayout(clearance);
  screws_ = new QCheckBox(Text("IDS_INTERF_VITI_RINFORZO_PVC"), clearance);
  screws_->setObjectName("Screws");
  screws_->setChecked(options_.avoidScrews);
  clearanceRow->addWidget(screws_);
  layout->addWidget(clearance);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(Text("IDS_OK"), this);
  auto* cancel = new QPushButton(Text("IDS_ANNULLA"), this);
  ok->setObjectName("OK");
  cancel->setObjectName("Cancel");
  ok->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &COpzioniSfondDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &COpzioniSfondDlg::reject);
}

// Locked controls are read back as well; the user cannot change them, so they return what the
// constructor set. Storing comes before the base call, so the cut is up to date when exec()
// returns.
void COpzioniSfondDlg::accept() {
  options_.alongZ = alongZ_->isChecked();
  options_.intermediate = intermediate_->currentIndex();
  options_.final = final_->currentIndex();
  options_.avoidScrews = screws_->isChecked();
  options_.StoreInto(cut_);
  QDialog::accept();
}

}  // namespace ui
