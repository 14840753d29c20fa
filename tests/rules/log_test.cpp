// The rule execution log, line by line and byte by byte, and the error texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/paths.h"
#include "rules/rule_exec_log.h"

using namespace TornixDB_RuleProc;
namespace fs = std::filesystem;

namespace {

std::string Last(const CRuleExecLog& log) { return log.PendingLines().empty() ? "<none>" : log.PendingLines().back(); }

}  // namespace

TEST(RulesLog, LineGrammar) {
  struct Case {
    bool noTag, showLevel, indent;
    int maxLevel, baseLevel, level;
    const char* tag;
    const char* text;
    const char* line;
  };
  const Case cases[] = {
      {false, false, true, -1, 0, 2, "   ", "bar 1", "[   ]        bar 1"},  // tag, two blanks, six of indent
      {false, false, false, -1, 0, 2, "   ", "bar 1", "[   ]  bar 1"},
      {false, true, true, -1, 0, 1, "WRN", "w", "[WRN] << 1 >>    w"},
      {true, false, false, -1, 0, 0, "ERR", "e", " e"},
      {false, false, false, -1, 0, 0, "ERR", "", "[ERR]"},  // empty text: the tag alone
      {false, false, false, -1, 0, 0, "", "t", " t"},       // empty tag: starts with one blank
      {false, false, true, -1, -5, 1, "   ", "x", "[   ]  x"},  // never a negative level
      {false, false, false, 0, 0, 1, "   ", "dropped", "<none>"},
      {false, false, true, 3, 1, 2, "   ", "kept", "[   ]           kept"},
  };
  for (const Case& c : cases) {
    CRuleExecLog log;
    log.noTag = c.noTag;
    log.showLevel = c.showLevel;
    log.indent = c.indent;
    log.maxLevel = c.maxLevel;
    log.baseLevel = c.baseLevel;
    log.AddLine(c.level, c.tag, c.text);
    EXPECT_EQ(Last(log), c.line) << c.text;
  }
}

TEST(RulesLog, WarningsAndErrorsAreLoweredToTheMaxLevel) {
  CRuleExecLog log;
  log.maxLevel = 3;
  log.indent = true;
  log.baseLevel = 1;
  log.AddWarning(12, "w");  // lowered to 3, then 3 + 1 exceeds 3
  EXPECT_EQ(log.PendingLines().size(), 0u);
  log.baseLevel = -1;
  log.AddWarning(12, "w");
  EXPECT_EQ(Last(log), "[WRN]        w");
  log.maxLevel = 0;
  log.baseLevel = 0;
  log.AddError(9, "e");
  EXPECT_EQ(Last(log), "[ERR]  e");
  CRuleLogMessage m{7, 0, "odd", "M::F", "File", 12};
  log.showSource = true;
  log.AddMessage(m);
  EXPECT_EQ(Last(log), "[UKN]  odd \tM::F (File,12)");
}

TEST(RulesLog, TimeStampForm) {
  CRuleExecLog log;
  log.timeStamp = true;
  log.AddInfo(0, "t");
  EXPECT_TRUE(std::regex_match(Last(log), std::regex(R"(\d{4}-\d\d-\d\d_\d\d:\d\d:\d\d\.\d{3} \[   \]  t)"))) << Last(log);
}

TEST(RulesLog, FirstFlushReplacesLaterAppendWithCrLf) {
  fs::path dir = platform::MakePrivateFolder("rules-log");
  const fs::path file = dir / "TornixDBRule.log";
  std::ofstream(file) << "old content\n";
  CRuleExecLog log;
  EXPECT_FALSE(log.Flush());  // no path
  log.path = file.string();
  log.flushThreshold = 3;
  log.AddText("a");
  log.AddText("b");
  EXPECT_EQ(log.WriteCount(), 0);
  log.AddText("c");  // the third pending line writes them
  EXPECT_EQ(log.WriteCount(), 1);
  log.AddText("d");
  EXPECT_TRUE(log.Flush());
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), "[   ]  a\r\n[   ]  b\r\n[   ]  c\r\n[   ]  d\r\n");
  {
    CRuleExecLog lost;
    lost.path = file.string();
    lost.AddText("never written");
  }
  log.path = (dir / "missing" / "x.log").string();
  log.AddText("e");
  EXPECT_FALSE(log.Flush());
  EXPECT_EQ(log.PendingLines().size(), 1u);  // kept for a later try
  fs::remove_all(dir);
}

TEST(RulesLog, ErrorTexts) {
  EXPECT_EQ(FormatLocatedError("CRuleProcStepper::CmdInit", "Unassigned document object", "C:\\src\\RuleProcStepper", 343),
            "CRuleProcStepper::CmdInit: Unassigned document object [RuleProcStepper, line 343]");
  EXPECT_EQ(FormatErrorLocation("t", "", -1), "t");
  EXPECT_EQ(FormatErrorLocation("t", "", 0), "t [, line 0]");
  EXPECT_EQ(FormatContextText("ctx", "msg"), "ctx: msg");
  EXPECT_EQ(GetFileNameFromPath("\\x"), "\\x");
}
