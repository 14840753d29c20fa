/*
 * Stores or clears the password of the current bar and gives a wizard the button that opens this
 * dialog. AddAdvancedButton ties the button to the wizard's page changes and builds a new
 * CImpostAvanzateDlg on each click; its accept checks the two fields, writes to the bar and marks
 * the document as modified. Text is converted from cp1252 for Qt and back again, so the password
 * is compared and stored in cp1252.
 */
#include "ui/setting_dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWizard>
#include <algorithm>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "model/qbar.h"
#include "platform/ui_service.h"
#include "platform/text.h"

namespace ui {

namespace {
QString ToQt(const std::string& cp1252) { return QString::fromStdString(platform::Cp1252ToUtf8(cp1252)); }
std::string FromQt(const QString& text) { return platform::Utf8ToCp1252(text.toStdString()); }
// The edit fields enforce this limit while typing, so accept checks only the minimum.
constexpr int kPasswordMax = 10;
constexpr int kPasswordMin = 4;
}  // namespace

CImpostAvanzateDlg::CImpostAvanzateDlg(CCAMDoc& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
  setObjectName("CImpostAvanzateDlg");
  setWindowTitle(ToQt(GetMessageText("IDS_IMPOSTAZIONI_AVANZATE")));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(ToQt(GetMessageText("IDS_PROTEZIONE_FILE")), this);
  auto* form = new QFormLayout(group);
  auto field = [this](int id) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::number(id));
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(kPasswordMax);
    return e;
  };
  password_ = field(1438);
  confirm_ = field(1449);
  form->addRow(ToQt(GetMessageText("IDS_PASSWORD_DI_MODIFICA")), password_);
  form->addRow(ToQt(GetMessageText("IDS_CONFERMA_PASSWORD")), confirm_);
  layout->addWidget(group);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("OK");
  connect(buttons, &QDialogButtonBox::accepted, this, &CImpostAvanzateDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// Two empty fields clear the password. "abc" is refused as too short, and so is an empty password
// with a filled confirmation. After a refusal the dialog stays open with both fields emptied.
void CImpostAvanzateDlg::accept() {
  const std::string password = FromQt(password_->text()), confirmation = FromQt(confirm_->text());
  const char* refusal = nullptr;
  if (password.size() < kPasswordMin) {
    if (password.empty() && confirmation.empty()) {
      if (doc_.m_currentBar) doc_.m_currentBar->editPassword.clear();
      doc_.SetModifiedFlag(true);
      return QDialog::accept();
    }
    refusal = "IDS_PASSOWRD_CORTA";
  } else if (password == confirmation) {
    if (doc_.m_currentBar) doc_.m_currentBar->editPassword = password;
    doc_.SetModifiedFlag(true);
    return QDialog::accept();
  } else {
    refusal = "IDS_PASSOWRD_CONFERMA_NON_CORRISPONDE";
  }
  platform::Ui().MessageBox(GetMessageText(refusal), "Tornix", platform::MB_OK | platform::MB_ICONEXCLAMATION);
  password_->clear();
  confirm_->clear();
  password_->setFocus();
}

// The handlers keep references to the wizard and the document, so the document must outlive the
// wizard.
void AddAdvancedButton(QWizard& wizard, CCAMDoc& doc, std::vector<int> pages, std::function<bool()> enabled) {
  wizard.setOption(QWizard::HaveCustomButton1, true);
  wizard.setButtonText(QWizard::CustomButton1, ToQt(GetMessageText("IDS_AVANZATE")));
  QAbstractButton* button = wizard.button(QWizard::CustomButton1);
  button->setObjectName("Advanced");
  auto show = [&wizard, button, pages, enabled](int id) {
    const bool here = std::find(pages.begin(), pages.end(), id) != pages.end();
    button->setVisible(here);
    button->setEnabled(here && (!enabled || enabled()));
  };
  QObject::connect(&wizard, &QWizard::currentIdChanged, button, show);
  // The signal comes only with a page change, so the starting state is set by hand. The enabled
  // callback is likewise asked again only when the page changes.
  show(wizard.currentId());
  QObject::connect(&wizard, &QWizard::customButtonClicked, button, [&wizard, &doc](int which) {
    // The signal is shared by all the custom buttons of the wizard.
    if (which != QWizard::CustomButton1) return;
    CImpostAvanzateDlg dialog(doc, &wizard);
    dialog.exec();
  });
}

}  // namespace ui
