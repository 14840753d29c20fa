#pragma once
// The rule execution log (TornixDBRule.log): indented, tagged lines by level, collected and
// written in blocks; and the error texts of the rules engine ("method: message [file, line N]").
#include <string>
#include <string_view>
#include <vector>

namespace TornixDB_RuleProc {

// What the engine's log events carry.
struct CRuleLogMessage {
  int kind = 0;  // 1 information, 2 warning, 3 error
  int level = 0;
  std::string text, method, sourceFile;
  int line = 0;
};

class CRuleExecLog {
 public:
  std::string path;
  int flushThreshold = 0;
  bool noTag = false;
  bool showLevel = false;
  bool showSource = false;
  int maxLevel = -1;
  bool indent = false;
  bool timeStamp = false;
  int baseLevel = 0;

  void AddLine(int level, std::string_view tag, std::string_view text);
  void AddInfo(int level, std::string_view text) { AddLine(level, "   ", text); }
  void AddText(std::string_view text) { AddInfo(0, text); }
  void AddWarning(int level, std::string_view text);
  void AddError(int level, std::string_view text);
  void AddError(std::string_view text) { AddError(0, text); }
  void AddMessage(const CRuleLogMessage& message);
  // Writes the pending lines (the first write of this log replaces the file); false when it
  // cannot, the lines then stay pending.
  bool Flush();
  const std::vector<std::string>& PendingLines() const { return pending_; }
  int WriteCount() const { return writeCount_; }

 private:
  std::vector<std::string> pending_;
  int writeCount_ = 0;
};

// "2024-03-05_14:07:09.123" of the local time.
std::string LogTimestamp();
std::string PrefixTimestamp(bool flag, std::string_view text);
std::string TimestampText(std::string_view text);
std::string FormatTaggedLine(std::string_view tag, std::string_view text);

// text + " [file, line N]" (file without folder) when the file is given or the line is not negative.
std::string FormatErrorLocation(std::string_view text, std::string_view file, int line);
std::string FormatLocatedError(std::string_view method, std::string_view message, std::string_view file, int line);
std::string FormatContextText(std::string_view context, std::string_view message);
// The text after the last backslash (searched from the second character), or the whole text.
std::string GetFileNameFromPath(std::string_view path);

}  // namespace TornixDB_RuleProc
