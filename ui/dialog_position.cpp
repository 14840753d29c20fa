/*
 * Reads and writes a dialog's place in its own section of the program INI; with an empty INI path
 * nothing is stored and the fixed default place is used.
 */
#include "ui/dialog_position.h"

#include <QWidget>
#include <string>

#include "platform/ini.h"
#include "ui/program_ini.h"

namespace ui {

namespace {
constexpr int kUnplaced = -999999;
}

void PlaceDialog(QWidget& dialog, const char* section) {
  int x = kUnplaced, y = kUnplaced;
  if (const std::string ini = ProgramIni(); !ini.empty()) {
    x = platform::IniReadInt(ini, section, "HORIZ_POS", kUnplaced);
    y = platform::IniReadInt(ini, section, "VERT_POS", kUnplaced);
  }
  // One missing coordinate discards the other too, so a dialog is not placed half by a stored
  // value.
  if (x == kUnplaced || y == kUnplaced) x = 300, y = 200;
  dialog.move(x, y);
}

void StoreDialogPosition(const char* section, const QPoint& position) {
  const std::string ini = ProgramIni();
  if (ini.empty()) return;
  platform::IniWriteString(ini, section, "HORIZ_POS", std::to_string(position.x() - 3));
  platform::IniWriteString(ini, section, "VERT_POS", std::to_string(position.y() - 19));
}

}  // namespace ui
