// Valnith: finds out why the machine configuration cannot be used and helps to mend it.
#include <QApplication>
#include <filesystem>
#include <memory>

#include "tools/valnith/qt_ui.h"
#include "tools/valnith/valnith_dlg.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::SetUi(std::make_unique<valnith::QtUi>());
  std::error_code ec;
  valnith::ValnithChecks checks(std::make_unique<valnith::CConfiguratore2>(),
                                std::filesystem::current_path(ec));
  valnith::CValnithDlg dialog(checks);
  dialog.exec();
  return 0;
}
