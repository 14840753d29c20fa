#pragma once
// The edit password of a piece: asked in the password prompt when a protected piece is opened.
#include <string>

#include "ui/save_dialogs_wizard.h"

class QWidget;

namespace ui {

// Asks for the edit password `storedPassword` of a piece; true when it was typed, false when
// the user chose to open the piece read-only.
bool AskEditPassword(const std::string& storedPassword, QWidget* parent = nullptr);

// The document services of the program's windows with the edit-password prompt.
class PasswordServices : public SaveServices {
 public:
  bool AskPassword(const std::string& storedPassword) override;
  // The machining wizard opens here; the other editors as the base opens them.
  bool OpenEditor(CCAMDoc& doc, document::Editor editor, CyberSpace* object, int mode) override;
};

}  // namespace ui
