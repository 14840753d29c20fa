// Quorvel: converts the SAT model named by the command line into a STEP file beside it.
// Exit code 0 when the STEP file was written, 1 otherwise.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/text.h"
#include "platform/ui_service.h"
#include "tools/quorvel/quorvel_dlg.h"
#include "tools/quorvel/sat_to_step.h"

namespace {

// Quorvel shows only OK boxes.
class QuorvelUi : public platform::HeadlessUi {
 public:
  int MessageBox(std::string_view text, std::string_view caption, unsigned) override {
    QMessageBox::warning(nullptr, QString::fromStdString(platform::Cp1252ToUtf8(caption)),
                         QString::fromStdString(platform::Cp1252ToUtf8(text)));
    return platform::IDOK;
  }
};

// Decides between the dialog and a plain run on the console; a variable that is set but empty
// counts as absent.
bool HasDisplay() {
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(var);
    if (value && *value) return true;
  }
  return false;
}

// A conversion without a message text shows no box. Cancelling is noted on stderr, and every
// outcome other than kWritten gives 1.
int Report(const quorvel::Conversion& c) {
  const std::string text = quorvel::MessageOf(c);
  if (!text.empty()) platform::Ui().MessageBox(text, "Quorvel", platform::MB_OK | platform::MB_ICONERROR);
  if (c.outcome == quorvel::Conversion::kCancelled) std::fputs("Quorvel: cancelled\n", stderr);
  return c.outcome == quorvel::Conversion::kWritten ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string satPath = quorvel::JoinArguments(argc, argv);
  if (satPath.empty()) {
    std::fputs("usage: Quorvel <SAT file>\n", stderr);
    return 1;
  }
  // Without a display the conversion runs right here on the main thread, with no stop flag passed,
  // and no Qt object is created.
  if (!HasDisplay()) return Report(quorvel::Convert(satPath, quorvel::ReaderName()));
  QApplication app(argc, argv);
  platform::SetUi(std::make_unique<QuorvelUi>());
  quorvel::CQuorvelDlg dialog(satPath, quorvel::ReaderName());
  dialog.exec();
  // The value of exec is not needed, as the outcome is in the dialog's result. Reading it here is
  // in order because both ways of closing join a running worker first.
  return Report(dialog.Result());
}
