#pragma once
// The rule list dialog's "Apply selected rules" bound to the rules engine.
namespace ui {

// Installs the engine's checkers and executors and the dialog's handler (once).
void InstallRulesEngine();

}  // namespace ui
