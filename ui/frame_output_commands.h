#pragma once
// The main window's output commands: the LDA program, the KW-T and MECAL work files through the
// compiler library (with the library's progress window and its cancel), the repetitions box,
// and the old compile command. Each tells the user what became of the program.
#include <functional>
#include <string>

class CCAMDoc;

namespace ui {

class CMainFrame;
class CRibbonBar;

enum : int {
  ID_COMPILA_LDA = 1235,
  ID_COMPILA_KWT = 1238,
  ID_COMPILA_MECAL = 1239,
  ID_RIPETIZIONI = 1233,
  ID_LEGACY_COMPILE = 1321,
};

// The text shown after an output command of compiler result `result`: the path of the program
// written (`outputName` in `folder`), or nothing when the command told the user already
// (stopped, failed, cancelled).
std::string OutputResultText(int result, const std::string& folder, const std::string& outputName);

// Puts the handlers and update rules of the output commands on the ribbon's router; `document`
// gives the open document (null when none). The run hook of the launch scripts:
// TORNIX_RUN_COMMANDS (command ids, comma-separated) are clicked once the window is shown and a
// piece is open, as the user would click them.
void InstallOutputCommands(CMainFrame& frame, CRibbonBar& ribbon, std::function<CCAMDoc*()> document);

}  // namespace ui
