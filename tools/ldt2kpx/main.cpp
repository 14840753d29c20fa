// LDT2KPX: "//file:<piece-list INI>" imports the main program's piece list into a lot file without
// a window; without arguments it shows the DLW folder conversion.
#include <QApplication>
#include <QMessageBox>
#include <cstdlib>
#include <memory>

#include "core/messages.h"
#include "libs/lottara/lot_model.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "tools/ldt2kpx/dlw2kpx_dlg.h"
#include "tools/ldt2kpx/import_list.h"

namespace {

// OK boxes and the one OK/Cancel question of the import.
class Ldt2kpxUi : public platform::HeadlessUi {
 public:
  // Texts arrive in code page 1252 and Qt needs Unicode, hence the conversion. In the question,
  // closing the box counts as Cancel, because only the Ok button gives IDOK.
  int MessageBox(std::string_view text, std::string_view caption, unsigned style) override {
    const QString title = QString::fromStdString(platform::Cp1252ToUtf8(caption));
    const QString body = QString::fromStdString(platform::Cp1252ToUtf8(text));
    if ((style & platform::MB_TYPEMASK) == platform::MB_OKCANCEL)
      return QMessageBox::question(nullptr, title, body, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok
                 ? platform::IDOK : platform::IDCANCEL;
    QMessageBox::warning(nullptr, title, body);
    return platform::IDOK;
  }
};

// A variable that is set but empty does not count. The test comes before QApplication is made, as
// its constructor ends the program when no display can be reached.
bool HasDisplay() {
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(var); value && *value) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string commandLine;
  // Arguments are joined with single blanks, so a path the shell split at a blank comes together
  // again.
  for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
  std::unique_ptr<QApplication> app;
  // The Qt boxes need a running application object, so they are installed only along with it.
  if (HasDisplay()) {
    app = std::make_unique<QApplication>(argc, argv);
    platform::SetUi(std::make_unique<Ldt2kpxUi>());
  }
  const std::string folder = platform::ProgramFolder().string() + "/";
  MTranslator translator(folder + "LDT2KPX.msg");
  // Missing texts are reported but do not stop the program.
  if (translator.LoadStrings() <= 0)
    platform::Ui().MessageBox("DLW2KPX - Caricamento delle stringhe fallito", "LDT2KPX",
                              platform::MB_OK | platform::MB_ICONEXCLAMATION);
  lottara::SetTranslator(&translator);
  if (!commandLine.empty()) {
    ldt2kpx::MImportaLista importer(&translator);
    // The importer returns 1 for success, which is turned into exit code 0 here.
    return importer.ImportFromIni(ldt2kpx::IniPathOfCommandLine(commandLine)) ? 0 : 1;
  }
  if (!app) return 1;
  ldt2kpx::CDLW2KPXDlg dialog(&translator, folder + "DLW2KPX.INI");
  dialog.exec();
  return 0;
}
