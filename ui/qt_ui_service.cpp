/*
 * Shows the platform's messages, file choices, progress and prompts with Qt widgets, or hands them
 * to a headless service when there is no display. Texts arrive in Windows-1252 and pass through
 * ToQt before a widget gets them, and each dialog looks up its parent with DialogOwner as it
 * opens. The progress calls share one window: options are set first, ProgressBegin uses them up,
 * ProgressStep feeds the window and ProgressEnd destroys it. MessageBox and SetBusy share the
 * busy_ count, which decides whether the wait cursor returns after a box.
 */
#include "ui/qt_ui_service.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "ui/controls/file_dialogs.h"
#include "ui/progress_window.h"

namespace ui {

QString ToQt(std::string_view cp1252) {
  const std::string utf8 = platform::Cp1252ToUtf8(cp1252);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQt(const QString& text) { return platform::Utf8ToCp1252(text.toStdString()); }

bool HasDisplay() {
  // Qt knows the platform name only once the application object exists; before that the name is
  // empty and would count as a display.
  const QString name = QGuiApplication::platformName();
  return name != "offscreen" && name != "minimal";
}

std::unique_ptr<platform::UiService> MakeProgramUi() {
  if (HasDisplay()) return std::make_unique<QtUiService>();
  return std::make_unique<platform::HeadlessUi>(platform::HeadlessUi::Sink{}, platform::HeadlessUi::kCancel);
}

QWidget* DialogOwner() {
  // The modal dialog comes first, so that a box raised from inside it lies above it and takes its
  // input. With no window at all the result is null and the dialog opens without a parent.
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  if (QWidget* w = QApplication::activeWindow()) return w;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->inherits("QMainWindow")) return w;
  return nullptr;
}

QString ToQtFilter(std::string_view filter) {
  // "Name (*.a;*.b)|*.a;*.b||" splits into the name, the patterns and two empty parts. The first
  // pair gives "Name (*.a *.b)"; the second has an empty name and ends the loop. Qt separates
  // patterns with spaces, not semicolons.
  QStringList parts = ToQt(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString name = parts[i].trimmed();
    QString patterns = parts[i + 1].trimmed();
    if (name.isEmpty()) break;
    patterns.replace(';', ' ');
    // Qt takes the patterns from the parentheses, so a list already written in the name is cut off
    // before the real one is added.
    out << (name.contains('(') ? name.left(name.indexOf('(')).trimmed() : name) + " (" + patterns + ")";
  }
  return out.join(";;");
}

bool ParseTypedReal(std::string_view text, double& value) {
  std::string t(platform::Trim(text));
  // "1,5" is read as 1.5, and so "1,234" is 1.234: a comma never groups thousands.
  for (char& c : t)
    if (c == ',') c = '.';
  return platform::ParseWholeReal(t, value);
}

// Constructor and destructor are defined here because the header only declares ProgressWindow, and
// its unique_ptr needs the whole type to delete it.
QtUiService::QtUiService() = default;
QtUiService::~QtUiService() = default;

int QtUiService::MessageBox(std::string_view text, std::string_view caption, unsigned style) {
  QMessageBox box(DialogOwner());
  box.setWindowTitle(ToQt(caption.empty() ? std::string_view("Tornix") : caption));
  box.setText(ToQt(text));
  switch (style & platform::MB_ICONMASK) {
    case platform::MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case platform::MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case platform::MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case platform::MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
  }
  // Buttons in the Windows order, each with its answer code.
  std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;
  switch (style & platform::MB_TYPEMASK) {
    case platform::MB_OKCANCEL: buttons = {{QMessageBox::Ok, platform::IDOK}, {QMessageBox::Cancel, platform::IDCANCEL}}; break;
    case platform::MB_ABORTRETRYIGNORE:
      buttons = {{QMessageBox::Abort, platform::IDABORT}, {QMessageBox::Retry, platform::IDRETRY},
                 {QMessageBox::Ignore, platform::IDIGNORE}};
      break;
    case platform::MB_YESNOCANCEL:
      buttons = {{QMessageBox::Yes, platform::IDYES}, {QMessageBox::No, platform::IDNO},
                 {QMessageBox::Cancel, platform::IDCANCEL}};
      break;
    case platform::MB_YESNO: buttons = {{QMessageBox::Yes, platform::IDYES}, {QMessageBox::No, platform::IDNO}}; break;
    case platform::MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, platform::IDRETRY}, {QMessageBox::Cancel, platform::IDCANCEL}}; break;
    default: buttons = {{QMessageBox::Ok, platform::IDOK}}; break;
  }
  QMessageBox::StandardButtons set;
  for (auto& b : buttons) set |= b.first;
  box.setStandardButtons(set);
  // The default button is held in the style as an index shifted left by 8 bits: 0x100 gives 1,
  // which is No in a Yes/No box. An index past the last button falls back to the first.
  const size_t def = ((style & platform::MB_DEFMASK) >> 8);
  box.setDefaultButton(buttons[def < buttons.size() ? def : 0].first);
  // Closing the box with Escape or its frame gives Cancel where there is one, else the default.
  const int closed = platform::DefaultAnswer(style);
  // The wait cursor is lifted while the user answers. SetBusy sets one override cursor however
  // deep the nesting, so one restore here and one set afterwards keep the two in balance.
  QApplication::restoreOverrideCursor();
  box.exec();
  if (busy_ > 0) QApplication::setOverrideCursor(Qt::WaitCursor);
  QAbstractButton* clicked = box.clickedButton();
  // Every listed button was added to the box, so a null clicked button matches none of them and
  // falls through to the Cancel search, then to the default answer.
  for (auto& b : buttons)
    if (clicked == box.button(b.first)) return b.second;
  for (auto& b : buttons)
    if (b.second == platform::IDCANCEL) return b.second;
  return closed;
}

std::optional<std::string> QtUiService::ChooseFile(const platform::FileChoice& choice) {
  QString initial;
  if (!choice.initialPath.empty()) initial = QString::fromStdString(platform::ToHostPath(choice.initialPath).string());
  const QString filter = ToQtFilter(choice.filter);
  std::unique_ptr<QFileDialog> dialog = MakeFileDialog(choice, initial, filter);
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
  return dialog->selectedFiles().front().toStdString();
}

std::unique_ptr<QFileDialog> MakeFileDialog(const platform::FileChoice& choice, const QString& initial,
                                            const QString& filter) {
  if (!choice.save) {
    // Drawings are chosen with their outline shown; a name typed without extension is completed
    // from the filter's extensions when it has no default one.
    if (filter.contains("*.dxf", Qt::CaseInsensitive))
      return std::make_unique<CPreviewFileDlg>(DialogOwner(), ToQt(choice.title), initial, filter);
    if (choice.defaultExtension.empty())
      return std::make_unique<CMultiExtFilterFileDialog>(DialogOwner(), ToQt(choice.title), initial, filter, true);
  }
  auto dialog = std::make_unique<QFileDialog>(DialogOwner(), ToQt(choice.title), initial, filter);
  // A file to save need not exist yet, whereas a file to open must.
  dialog->setAcceptMode(choice.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setFileMode(choice.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!choice.defaultExtension.empty()) {
    // Qt wants the bare suffix, so "*.dxf" is reduced to "dxf".
    std::string ext = choice.defaultExtension;
    while (!ext.empty() && (ext.front() == '*' || ext.front() == '.')) ext.erase(0, 1);
    dialog->setDefaultSuffix(QString::fromStdString(ext));
  }
  return dialog;
}

void QtUiService::ProgressSetOptions(int flags, std::string_view extraButton) {
  // Both options are kept for the next ProgressBegin only, which clears them, so they have to be
  // set again before each window.
  flags_ = flags;
  extraButton_ = std::string(extraButton);
}

void QtUiService::ProgressBegin(std::string_view text, int range) {
  progress_ = std::make_unique<ProgressWindow>(DialogOwner(), ToQt(text), range, flags_, ToQt(extraButton_));
  flags_ = 0;
  extraButton_.clear();
  progress_->show();
  QApplication::processEvents();
}

bool QtUiService::ProgressStep(int position, std::string_view text) {
  // Without a window the caller is told to go on, so its loop works the same with or without one.
  if (!progress_) return true;
  progress_->Step(position, ToQt(text));
  // Events are handled before the flag is read, so a cancel click waiting in the queue already
  // counts in this step.
  QApplication::processEvents();
  return !progress_->Cancelled();
}

void QtUiService::ProgressEnd() { progress_.reset(); }

bool QtUiService::ProgressExtraPressed() { return progress_ && progress_->TakeExtraPressed(); }

void QtUiService::SetBusy(bool busy) {
  if (busy) {
    // Calls nest: after true, true, false the cursor is still busy, and the next false restores
    // it. A false at zero is ignored, so the count never goes negative.
    if (busy_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (busy_ > 0) {
    if (--busy_ == 0) QApplication::restoreOverrideCursor();
  }
}

std::optional<double> QtUiService::AskRealValue(std::string_view prompt, std::string_view caption,
                                                double initial) {
  QString text = QString::fromStdString(platform::FormatGeneral(initial, 15));
  for (;;) {
    bool ok = false;
    // The typed text is also the next initial text, so after a refused entry the user corrects it
    // instead of starting again. Only Cancel or a valid number ends the loop.
    text = QInputDialog::getText(DialogOwner(), ToQt(caption.empty() ? "Tornix" : caption), ToQt(prompt),
                                 QLineEdit::Normal, text, &ok);
    if (!ok) return std::nullopt;
    double value = 0;
    if (ParseTypedReal(FromQt(text), value)) return value;
    QApplication::beep();
  }
}

std::optional<std::string> QtUiService::AskTextValue(std::string_view prompt, std::string_view caption,
                                                     std::string_view initial) {
  bool ok = false;
  const QString text = QInputDialog::getText(DialogOwner(), ToQt(caption.empty() ? "Tornix" : caption),
                                             ToQt(prompt), QLineEdit::Normal, ToQt(initial), &ok);
  // Cancel gives no value, while OK on an empty field gives an empty string; callers can tell the
  // two apart.
  if (!ok) return std::nullopt;
  return FromQt(text);
}

}  // namespace ui
