#pragma once
// The program's command line: switches are whole arguments, matched without regard to case;
// every other argument belongs to the file to open (a path may hold "/h" or "/print").
#include <string>
#include <vector>

struct TornixCommandLine {
  bool Reset = false;                 // "/reset": delete the registry key and end
  bool Help = false;                  // "/help", "/h", "/?"
  bool Print = false;                 // "/print"
  bool Galvorn = false;               // "/galvorn"
  bool ShowParamsDialog = false;      // "/show_params_dlg"
  bool ShowToolsDialog = false;       // "/show_tools_dlg"
  bool ResetToolbars = false;         // "/reset_toolbars" (also set by "/reset")
  bool RecoverReadOnlyLdt = false;    // "/recover_readonlyldt"
  bool HasMachine = false;            // "/machine:NAME"
  std::string Machine;                // NAME as typed
  bool ReturnCurrentMachine = false;  // "/return_current_machine"
  bool NoSplash = false;              // "/nosplash"
  bool RegSilent = false;             // "/regsilent"
  bool Reg = false;                   // "/reg"
  bool Embedding = false;             // "/embedding", "-embedding", "/automation"
  // The file named on the command line, quotes removed, blank-joined when the shell split it.
  std::string File;
  // Nothing at all was given (shows the splash).
  bool Empty = true;
  // The arguments as given, joined by blanks (for the log).
  std::string Raw;

  static TornixCommandLine Parse(const std::vector<std::string>& args);
};

// The help printed for "/help".
std::string TornixCommandLineHelp();
