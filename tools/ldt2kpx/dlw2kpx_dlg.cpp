/*
 * Lets the user choose an input and an output folder, then stores both and runs the conversion on
 * OK. The edit fields are the one place that holds the current folders: the constructor fills them
 * from the settings, Pick replaces one, and accept reads both back. Qt strings are converted to
 * and from CP1252 by Q and S wherever text passes between the widgets and the rest.
 */
#include "tools/ldt2kpx/dlw2kpx_dlg.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <tuple>

#include "core/messages.h"
#include "libs/lottara/lot_helpers.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "tools/ldt2kpx/import_list.h"

namespace ldt2kpx {

namespace {

QString Q(const std::string& cp1252) { return QString::fromStdString(platform::Cp1252ToUtf8(cp1252)); }
std::string S(const QString& text) { return platform::Utf8ToCp1252(text.toStdString()); }

std::optional<std::string> PlatformFolderDialog(const std::string& title, const std::string& start) {
  const QString chosen = QFileDialog::getExistingDirectory(nullptr, Q(title), Q(start));
  // Qt reports a cancelled dialog as an empty string.
  if (chosen.isEmpty()) return std::nullopt;
  return S(chosen);
}

}  // namespace

// The translator is kept as a plain pointer and used again by Pick and accept, so it must outlive
// the dialog. It may be null.
CDLW2KPXDlg::CDLW2KPXDlg(const MTranslator* translator, std::string settingsFile, QWidget* parent)
    : QDialog(parent), translator_(translator), settingsFile_(std::move(settingsFile)),
      picker_(PlatformFolderDialog) {
  setWindowTitle("DLW2KPX ver 1.3");
  auto* grid = new QGridLayout(this);
  input_ = new QLineEdit(Q(platform::IniReadString(settingsFile_, "GENERAL", "IN_PATH", "C:\\")));
  output_ = new QLineEdit(Q(platform::IniReadString(settingsFile_, "GENERAL", "OUT_PATH", "C:\\Tak\\Lotti\\")));
  input_->setObjectName("4006");
  output_->setObjectName("4008");
  int row = 0;
  // Each pass fills two grid rows: label in row 0 with field and button in row 1, then rows 2 and
  // 3, which leaves row 4 for the OK and Cancel buttons.
  for (auto [label, edit, id] : {std::tuple{"ID_STATIC_PATH_FROM_LISTA", input_, "4007"},
                                 std::tuple{"ID_STATIC_PATH_TO", output_, "4009"}}) {
    grid->addWidget(new QLabel(Q(Text(label))), row++, 0, 1, 2);
    auto* browse = new QPushButton(Q(Text("ID_BUTTON_PATH")));
    browse->setObjectName(id);
    grid->addWidget(edit, row, 0);
    grid->addWidget(browse, row++, 1);
    // The captures copy the pointers, as the loop's bindings are gone when the click arrives;
    // label points to a string literal and stays valid.
    connect(browse, &QPushButton::clicked, this, [this, edit = edit, label = label] { Pick(edit, label); });
  }
  auto* buttons = new QDialogButtonBox;
  buttons->addButton(Q(Text("ID_BUTTON_OK")), QDialogButtonBox::AcceptRole);
  buttons->addButton(Q(Text("ID_BUTTON_CANCEL")), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  grid->addWidget(buttons, row, 0, 1, 2);
}

// Without a translator the key itself becomes the visible text.
std::string CDLW2KPXDlg::Text(const char* key) const {
  return translator_ ? translator_->Message(key) : std::string(key);
}

void CDLW2KPXDlg::Pick(QLineEdit* edit, const char* titleKey) {
  const std::string current = lottara::RemoveTrailingBackslash(S(edit->text()));
  // A folder that does not exist is passed on as an empty start. The trailing backslash is taken
  // off for this test and put back on the chosen folder.
  const std::string start = lottara::FolderExists(current) ? current : std::string();
  if (const auto chosen = picker_(Text(titleKey), start)) edit->setText(Q(lottara::AddTrailingBackslash(*chosen)));
}

void CDLW2KPXDlg::accept() {
  const std::string in = S(input_->text()), out = S(output_->text());
  // Both paths are stored before the conversion starts, so they are kept whatever its outcome.
  // Cancel stores nothing.
  platform::IniWriteString(settingsFile_, "GENERAL", "IN_PATH", in);
  platform::IniWriteString(settingsFile_, "GENERAL", "OUT_PATH", out);
  MImportaLista importer(translator_);
  importer.ConvertDlwFolder(in, out);
  // The base call closes the dialog, so the window stays open until the conversion has returned.
  QDialog::accept();
}

}  // namespace ldt2kpx
