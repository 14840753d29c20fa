/*
 * Two modal helpers built in code. The password prompt keeps the expected text and routes OK
 * through its own accept(), so it can close as accepted only after Matches() agrees; the other
 * button rejects at once. The help window resolves its page name once, in the constructor, and
 * shows either that file or a message with the name. It takes its place beside the parent each
 * time it is shown.
 */
#include "ui/small_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>

#include "core/messages.h"
#include "platform/paths.h"
#include "platform/ui_service.h"
#include "ui/qt_ui_service.h"
#include "ui/ui_helpers.h"

namespace ui {

CAskPasswordDlg::CAskPasswordDlg(std::string expected, std::string firstLine, std::string secondLine,
                                 std::string cancelText, QWidget* parent)
    : QDialog(parent), expected_(std::move(expected)) {
  setWindowTitle("IDS_ASK_PASSWORD");
  auto* layout = new QVBoxLayout(this);
  first_ = new QLabel("IDS_FILE_PROTETTO", this);
  second_ = new QLabel("IDS_PASSWORD_DI_MODIFICA", this);
  entry_ = new QLineEdit(this);
  entry_->setEchoMode(QLineEdit::Password);
  entry_->setAlignment(Qt::AlignCenter);
  layout->addWidget(first_);
  layout->addWidget(second_);
  layout->addWidget(entry_);
  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton("IDS_OK", this);
  ok_->setDefault(true);
  cancel_ = new QPushButton("IDS_READ_ONLY", this);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &CAskPasswordDlg::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // Translation runs over the finished widgets, so it must come after they hold their keys and
  // before the caller's texts. An empty caller text leaves the standard wording in place.
  TranslateDialogStrings(this);
  setWindowTitle("Tornix");
  if (!firstLine.empty()) first_->setText(ToQt(firstLine));
  if (!secondLine.empty()) second_->setText(ToQt(secondLine));
  if (!cancelText.empty()) cancel_->setText(ToQt(cancelText));
}

bool CAskPasswordDlg::Matches(const std::string& entered, const std::string& expected) {
  return entered == expected;
}

// Overrides the slot OK is connected to. The base accept() is reached only on a match; otherwise
// the dialog stays open with an empty field for another try.
void CAskPasswordDlg::accept() {
  const std::string entered = FromQt(entry_->text());
  if (Matches(entered, expected_)) {
    QDialog::accept();
    return;
  }
  entry_->clear();
  platform::Ui().MessageBox(GetMessageText("IDS_PASSWORD_NON_CORRETTA"), "Tornix",
                            platform::MB_OK | platform::MB_ICONWARNING);
}

CHelpDialog::CHelpDialog(QWidget* parent, std::string page) : QDialog(parent), page_(std::move(page)) {
  setWindowTitle("Tornix");
  auto* layout = new QVBoxLayout(this);
  browser_ = new QTextBrowser(this);
  layout->addWidget(browser_);
  const std::string file = PageFile(page_);
  if (!file.empty())
    browser_->setSource(QUrl::fromLocalFile(QString::fromStdString(file)));
  else
    browser_->setPlainText(ToQt(GetMessageText("IDS_HELP_PAGE_MISSING") + ": " + page_));
  auto* ok = new QPushButton("OK", this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignRight);
  resize(420, 480);
}

// Rejects separators and any "..", so "a/b.htm" and even "a..b.htm" give an empty result. With the
// error_code overload a failed file query counts as missing instead of throwing.
std::string CHelpDialog::PageFile(const std::string& page) {
  if (page.empty() || page.find('/') != std::string::npos || page.find('\\') != std::string::npos ||
      page.find("..") != std::string::npos)
    return {};  // a page name, never a path
  const std::filesystem::path p = platform::ResolveCase(platform::ProgramFolder() / "Help" / page);
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec) ? p.string() : std::string();
}

void CHelpDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (QWidget* p = parentWidget()) {
    // The frame width includes the window border: a parent area starting at x 600 and a 430 wide
    // frame put the dialog at x 170.
    const QPoint topLeft = p->mapToGlobal(p->rect().topLeft());
    move(topLeft.x() - frameGeometry().width(), topLeft.y());
  }
}

}  // namespace ui
