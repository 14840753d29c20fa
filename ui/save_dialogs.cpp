#include "ui/save_dialogs.h"

#include <QGroupBox>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "platform/text.h"

namespace ui {

namespace {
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
  Button(model_.CheckedControl())->setChecked(true);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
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

AutoSaveTimer::AutoSaveTimer(std::function<CCAMDoc*()> document, int minutes, std::string folder, QObject* parent)
    : QObject(parent), document_(std::move(document)), clock_(minutes), folder_(std::move(folder)) {
  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

bool AutoSaveTimer::Tick() {
  CCAMDoc* doc = document_ ? document_() : nullptr;
  if (!clock_.Tick(doc ? doc->app.busy : true, doc ? doc->BarCount() : 0) || !doc) return false;
  document::AutoSave(*doc, folder_, document::PackageSources::Current(), document::PackageOptions::Current());
  return true;
}

}  // namespace ui
