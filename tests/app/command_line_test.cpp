// Switches are whole arguments: a path that holds a switch's text is a file to open.
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace {

// The defaults let a row stop at its last field of interest. Rows are filled by position, so a new
// field belongs at the end.
struct Case {
  std::vector<std::string> args;
  std::string file;
  bool help = false, print = false, reset = false, resetToolbars = false, machine = false;
  std::string machineName;
  bool empty = false;
};

// Each row gives the arguments and then the expected result. "/reset" sets both Reset and
// ResetToolbars, while "/reset_toolbars" sets the second alone. Empty is expected only for no
// arguments at all: "/nosplash" names no file and sets none of the checked switches, yet is not
// empty.
TEST(CommandLine, SwitchesAreWholeArguments) {
  const Case cases[] = {
      {{}, "", false, false, false, false, false, "", true},
      {{"/home/user/h/PIECE.ldt"}, "/home/user/h/PIECE.ldt"},
      {{"/h"}, "", true},
      {{"/H"}, "", true},
      {{"/?"}, "", true},
      {{"/srv/print/jobs/A.ldt"}, "/srv/print/jobs/A.ldt"},
      {{"/PRINT", "/data/a.ldt"}, "/data/a.ldt", false, true},
      {{"/tmp/reset/x.ldt"}, "/tmp/reset/x.ldt"},
      {{"/reset"}, "", false, false, true, true},
      {{"/reset_toolbars"}, "", false, false, false, true},
      {{"/machine:Line 2"}, "", false, false, false, false, true, "Line 2"},
      {{"/Machine:SAMPLE_ALU", "\"/data/my piece.ldt\""}, "/data/my piece.ldt", false, false, false, false, true,
       "SAMPLE_ALU"},
      // A path the shell split at its blank comes back whole.
      {{"/data/my", "piece.ldt"}, "/data/my piece.ldt"},
      {{"/nosplash"}, ""},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message; the checks do not stop the loop, so later rows still
    // run.
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const TornixCommandLine p = TornixCommandLine::Parse(c.args);
    EXPECT_EQ(p.File, c.file);
    EXPECT_EQ(p.Help, c.help);
    EXPECT_EQ(p.Print, c.print);
    EXPECT_EQ(p.Reset, c.reset);
    EXPECT_EQ(p.ResetToolbars, c.resetToolbars);
    EXPECT_EQ(p.HasMachine, c.machine);
    EXPECT_EQ(p.Machine, c.machineName);
    EXPECT_EQ(p.Empty, c.empty);
  }
}

TEST(CommandLine, HelpText) {
  const std::string help = TornixCommandLineHelp();
  // substr also accepts an empty text, which then fails the comparison instead of being read out
  // of range.
  EXPECT_EQ(help.substr(0, 1), "\n");
  EXPECT_NE(help.find("###                    Tornix command line HELP                    ###\n"), std::string::npos);
  EXPECT_NE(help.find("Tornix /machine:NAME              select NAME machine configuration\n"), std::string::npos);
}

}  // namespace
