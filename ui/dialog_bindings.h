#pragma once
// Puts the dialogs made in separate parts of the program where their hosts look for them: the
// rules-database page in the options sheet, the specific codes editor in the change-profile
// dialog, the multiple-tool dialog in the tool change of several machinings. Called once at start-up.
namespace ui {
void InstallDialogBindings();
}
