/*
 * Connects the document's two requests to the user, the edit password and the editor windows, to
 * modal prompts and to the machining wizard, with DialogOwner() as parent when the caller gives
 * none.
 */
#include "ui/password_service.h"

#include "ui/cut_wizard_sheet.h"
#include "ui/qt_ui_service.h"
#include "ui/small_dialogs.h"

namespace ui {

bool AskEditPassword(const std::string& storedPassword, QWidget* parent) {
  // The prompt's own texts: "protected file", "edit password" and the read-only button.
  CAskPasswordDlg dialog(storedPassword, {}, {}, {}, parent ? parent : DialogOwner());
  dialog.setObjectName("askPasswordDlg");
  // Closing the prompt in any way other than acceptance counts as read-only.
  return dialog.exec() == QDialog::Accepted;
}

bool PasswordServices::AskPassword(const std::string& storedPassword) { return AskEditPassword(storedPassword); }

bool PasswordServices::OpenEditor(CCAMDoc& doc, document::Editor editor, CyberSpace* object, int mode) {
  if (editor == document::Editor::Machining) return OpenCutWizard(doc, object, mode, DialogOwner()) != nullptr;
  return SaveServices::OpenEditor(doc, editor, object, mode);
}

}  // namespace ui
