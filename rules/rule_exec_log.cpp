/*
 * Queues formatted log lines in memory and writes them in blocks, and builds the engine's error
 * texts. The other Add methods end in AddLine, which filters, formats, traces and queues a line
 * and calls Flush once the threshold is reached. Lines still pending when the log object goes are
 * not written, so its owner has to call Flush at the end.
 */
#include "rules/rule_exec_log.h"

#include <sys/time.h>

#include <cstdio>
#include <ctime>

#include "core/app_log.h"
#include "core/files.h"
#include "platform/text.h"

namespace TornixDB_RuleProc {

void CRuleExecLog::AddLine(int level, std::string_view tag, std::string_view text) {
  // The base is added before the filter: with baseLevel 2 and maxLevel 3, level 1 is kept as 3 and
  // level 2 is dropped as 4.
  level += baseLevel;
  if (level < 0) level = 0;
  if (maxLevel >= 0 && level > maxLevel) return;
  std::string line;
  if (!noTag && !tag.empty()) line = "[" + std::string(tag) + "]";
  // Without the level display, a tag is followed by two blanks and a missing tag leaves one; with
  // indent, level 2 puts six more before the text.
  if (!text.empty()) {
    if (!line.empty()) line += ' ';
    if (showLevel) line += platform::Format("<< %d >>", level);
    line += ' ';
    if (indent) line.append(static_cast<size_t>(3 * level), ' ');
    line += text;
  }
  if (timeStamp) line = LogTimestamp() + " " + line;
  DebugTraceIfReady(line + "\n");
  pending_.push_back(std::move(line));
  // A threshold of 0 leaves writing to explicit Flush calls. After a failed write the queue stays
  // full, so each further line tries again.
  if (flushThreshold > 0 && static_cast<int>(pending_.size()) >= flushThreshold) Flush();
}

// Lowered to maxLevel so that, with a baseLevel of 0, the filter in AddLine cannot drop a warning
// for being too detailed.
void CRuleExecLog::AddWarning(int level, std::string_view text) {
  if (maxLevel >= 0 && level > maxLevel) level = maxLevel;
  AddLine(level, "WRN", text);
}

void CRuleExecLog::AddError(int level, std::string_view text) {
  if (maxLevel >= 0 && level > maxLevel) level = maxLevel;
  AddLine(level, "ERR", text);
}

void CRuleExecLog::AddMessage(const CRuleLogMessage& m) {
  std::string text = m.text;
  if (showSource) text += " " + platform::Format("\t%s (%s,%d)", m.method.c_str(), m.sourceFile.c_str(), m.line);
  switch (m.kind) {
    case 1: AddInfo(m.level, text); break;
    case 2: AddWarning(m.level, text); break;
    case 3: AddError(m.level, text); break;
    // An unknown kind is still logged, but its level is not lowered, so the filter can drop it.
    default: AddLine(m.level, "UKN", text); break;
  }
}

bool CRuleExecLog::Flush() {
  if (path.empty()) return false;
  // The count rises only after a complete write, so a failed first attempt is followed by another
  // that starts the file afresh.
  FILE* f = std::fopen(ToDiskPath(path).c_str(), writeCount_ == 0 ? "wb" : "ab");
  if (!f) return false;
  bool ok = true;
  for (const std::string& line : pending_) {
    // The text mode of the Windows program: every line ends with CR LF.
    if (std::fwrite(line.data(), 1, line.size(), f) != line.size() || std::fwrite("\r\n", 1, 2, f) != 2) ok = false;
  }
  // fclose stands first so that the file is closed even after a failed write; buffered data may
  // also fail only here.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) return false;
  ++writeCount_;
  pending_.clear();
  return true;
}

std::string LogTimestamp() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm tm{};
  localtime_r(&tv.tv_sec, &tm);
  return platform::Format("%04ld-%02ld-%02ld_%02ld:%02ld:%02ld%c%03ld", long(tm.tm_year + 1900), long(tm.tm_mon + 1),
                          long(tm.tm_mday), long(tm.tm_hour), long(tm.tm_min), long(tm.tm_sec), '.',
                          long(tv.tv_usec / 1000));
}

std::string PrefixTimestamp(bool flag, std::string_view text) {
  return flag ? LogTimestamp() + " " + std::string(text) : std::string(text);
}

std::string TimestampText(std::string_view text) { return PrefixTimestamp(true, text); }

std::string FormatTaggedLine(std::string_view tag, std::string_view text) {
  std::string line;
  if (!tag.empty()) line = "[" + std::string(tag) + "]";
  if (!text.empty()) line += " " + std::string(text);
  return PrefixTimestamp(true, line);
}

// Only backslashes separate folders, so a path with forward slashes comes back whole.
std::string GetFileNameFromPath(std::string_view path) {
  if (path.size() < 2) return std::string(path);
  size_t pos = path.find_last_of('\\');
  if (pos == std::string_view::npos || pos == 0) return std::string(path);
  return std::string(path.substr(pos + 1));
}

std::string FormatErrorLocation(std::string_view text, std::string_view file, int line) {
  if (file.empty() && line < 0) return std::string(text);
  return platform::Format("%s [%s, line %d]", std::string(text).c_str(), GetFileNameFromPath(file).c_str(), line);
}

std::string FormatLocatedError(std::string_view method, std::string_view message, std::string_view file, int line) {
  return FormatErrorLocation(std::string(method) + ": " + std::string(message), file, line);
}

// The empty file and line -1 make FormatErrorLocation leave out the brackets, giving "context:
// message".
std::string FormatContextText(std::string_view context, std::string_view message) {
  return FormatLocatedError(context, message, "", -1);
}

}  // namespace TornixDB_RuleProc
