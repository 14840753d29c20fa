/*
 * Turns the argument list into a TornixCommandLine in one pass and builds the help text. Each
 * argument is tried as "/machine:" first, then against the table kFlags, and what matches neither
 * is set aside. Those leftovers are joined and cleaned into File only after the pass, so switches
 * may stand before, between or after the parts of a path.
 */
#include "app/command_line.h"

#include "platform/text.h"

namespace {

// The switches that only set a flag, by their lower-case text.
struct FlagSwitch {
  // Must be lower case: Parse compares it with the lowered argument, so a capital here would never
  // match.
  const char* text;
  bool TornixCommandLine::*flag;
  // A second flag set along with the first, or nullptr.
  bool TornixCommandLine::*also;
};
// Whole texts are compared, so "/reg" cannot catch "/regsilent" and the order of the entries does
// not matter.
constexpr FlagSwitch kFlags[] = {
    {"/reset", &TornixCommandLine::Reset, &TornixCommandLine::ResetToolbars},
    {"/help", &TornixCommandLine::Help, nullptr},
    {"/h", &TornixCommandLine::Help, nullptr},
    {"/?", &TornixCommandLine::Help, nullptr},
    {"/print", &TornixCommandLine::Print, nullptr},
    {"/galvorn", &TornixCommandLine::Galvorn, nullptr},
    {"/show_params_dlg", &TornixCommandLine::ShowParamsDialog, nullptr},
    {"/show_tools_dlg", &TornixCommandLine::ShowToolsDialog, nullptr},
    {"/reset_toolbars", &TornixCommandLine::ResetToolbars, nullptr},
    {"/recover_readonlyldt", &TornixCommandLine::RecoverReadOnlyLdt, nullptr},
    {"/return_current_machine", &TornixCommandLine::ReturnCurrentMachine, nullptr},
    {"/nosplash", &TornixCommandLine::NoSplash, nullptr},
    {"/regsilent", &TornixCommandLine::RegSilent, nullptr},
    {"/reg", &TornixCommandLine::Reg, nullptr},
    {"/embedding", &TornixCommandLine::Embedding, nullptr},
    {"-embedding", &TornixCommandLine::Embedding, nullptr},
    {"/automation", &TornixCommandLine::Embedding, nullptr},
    {"-automation", &TornixCommandLine::Embedding, nullptr},
};

}  // namespace

TornixCommandLine TornixCommandLine::Parse(const std::vector<std::string>& args) {
  TornixCommandLine c;
  std::vector<std::string> rest;
  for (const std::string& arg : args) {
    if (!c.Raw.empty()) c.Raw += ' ';
    c.Raw += arg;
    if (arg.empty()) continue;
    c.Empty = false;
    const std::string lower = platform::ToLower(arg);
    // Tested as a prefix because the name follows in the same argument: "/MACHINE:Abc" gives "Abc"
    // from position 9. A bare "/machine:" still sets HasMachine, with an empty name.
    if (lower.rfind("/machine:", 0) == 0) {
      c.HasMachine = true;
      c.Machine = arg.substr(9);  // as typed: the folder update matches it without regard to case
      continue;
    }
    bool matched = false;
    for (const FlagSwitch& f : kFlags) {
      if (lower != f.text) continue;
      c.*f.flag = true;
      if (f.also) c.*f.also = true;
      matched = true;
      break;
    }
    // A mistyped switch lands here too and becomes part of File.
    if (!matched) rest.push_back(arg);
  }
  for (const std::string& part : rest) {
    if (!c.File.empty()) c.File += ' ';
    c.File += part;
  }
  // Quotes go after the joining, since a pair may span two arguments: "C:\My and part.ldt" become
  // C:\My part.ldt.
  std::string unquoted;
  for (char ch : c.File)
    if (ch != '"') unquoted += ch;
  c.File = std::string(platform::Trim(unquoted));
  return c;
}

std::string TornixCommandLineHelp() {
  const char* bar = "#######################################################################";
  std::string out = "\n";
  out += std::string(bar) + "\n";
  out += "###                    Tornix command line HELP                    ###\n";
  out += std::string(bar) + "\n";
  out += "Tornix /reg                       register Tornix\n";
  out += "Tornix /regsilent                 register Tornix silently\n";
  out += "Tornix /reset                     reset toolbar and MRU\n";
  out += "Tornix /nosplash                  start Tornix without showing splash\n";
  out += "Tornix /machine:NAME              select NAME machine configuration\n";
  out += "Tornix /return_current_machine    return last selected configuration\n";
  return out;
}
