#pragma once
// The sketch's shape tool command opens the machining wizard on the pending shape machining.
namespace ui {

// Gives the sketch the machining wizard's sheet as its shape-tool wizard (again, after a test
// replaced it).
void InstallShapeWizardOpener();

}  // namespace ui
