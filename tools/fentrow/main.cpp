// Fentrow: one progress window, driven by the client that started it.
#include <QApplication>
#include <string>
#include <vector>

#include "tools/fentrow/fentrow_dlg.h"
#include "tools/fentrow/fentrow_protocol.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::vector<std::string> args;
  for (const QString& a : QCoreApplication::arguments().mid(1)) args.push_back(a.toStdString());

  fentrow::FentrowWindowModel model(fentrow::ParseCommandLine(args), fentrow::SharedIniPath());
  fentrow::CFentrowDlg dialog(model);
  // Without its socket the window still shows its first text and closes by its watchdog.
  dialog.Listen();
  dialog.exec();
  return 0;
}
