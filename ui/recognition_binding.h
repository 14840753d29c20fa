#pragma once
// The document's recognition commands bound to the recognition engine.
namespace ui {

// Sets the classic engine of the document's recognition commands and registers them (once).
void InstallRecognition();

}  // namespace ui
