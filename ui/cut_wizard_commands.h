#pragma once
// The machining commands that open the machining wizard on a kind of their own: the blade cut,
// the three probings and the end machinings.
namespace ui {

// Adds their rows to the document's command table (once).
void InstallCutWizardCommands();

}  // namespace ui
