/*
 * Shows a message box of the UI service as a modal Qt dialog, translating the style bits into
 * icon, buttons and default button, and the button pressed back into the service's answer code.
 */
#include "tools/valnith/qt_ui.h"

#include <QMessageBox>

#include "platform/text.h"

namespace valnith {

int QtUi::MessageBox(std::string_view text, std::string_view caption, unsigned style) {
  using platform::IDCANCEL;
  QMessageBox box;
  // The service's texts are in code page 1252, while fromStdString expects UTF-8.
  box.setWindowTitle(QString::fromStdString(platform::Cp1252ToUtf8(caption)));
  box.setText(QString::fromStdString(platform::Cp1252ToUtf8(text)));
  switch (style & platform::MB_ICONMASK) {
    case platform::MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case platform::MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case platform::MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case platform::MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct Answer { QMessageBox::StandardButton button; int id; };
  std::vector<Answer> answers;
  switch (style & platform::MB_TYPEMASK) {
    case platform::MB_OKCANCEL: answers = {{QMessageBox::Ok, platform::IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case platform::MB_YESNOCANCEL:
      answers = {{QMessageBox::Yes, platform::IDYES}, {QMessageBox::No, platform::IDNO}, {QMessageBox::Cancel, IDCANCEL}};
      break;
    case platform::MB_YESNO: answers = {{QMessageBox::Yes, platform::IDYES}, {QMessageBox::No, platform::IDNO}}; break;
    case platform::MB_RETRYCANCEL:
      answers = {{QMessageBox::Retry, platform::IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
      break;
    case platform::MB_ABORTRETRYIGNORE:
      answers = {{QMessageBox::Abort, platform::IDABORT}, {QMessageBox::Retry, platform::IDRETRY},
                 {QMessageBox::Ignore, platform::IDIGNORE}};
      break;
    default: answers = {{QMessageBox::Ok, platform::IDOK}}; break;
  }
  QMessageBox::StandardButtons buttons;
  for (const Answer& a : answers) buttons |= a.button;
  box.setStandardButtons(buttons);
  // The default button's index sits in the bits from 8 up: 0x100 gives 1, which is No in a Yes/No
  // box. The index is capped at the last button, so a lone OK is always the default.
  const size_t def = std::min<size_t>((style & platform::MB_DEFMASK) >> 8, answers.size() - 1);
  box.setDefaultButton(answers[def].button);
  const int pressed = box.exec();
  for (const Answer& a : answers)
    if (pressed == a.button) return a.id;
  // Reached when the result matches none of the offered buttons.
  return platform::DefaultAnswer(style);
}

}  // namespace valnith
