/*
 * Puts a header in front of the log a recognition run left behind and, when the settings ask,
 * copies the result to a second folder under a dated name. WriteRecognitionReport drives it: it
 * picks the settings, takes the local time once, has the log rewritten and only then archived, so
 * the copy carries the header too. Text is built with bare LF and turned into CR LF in one place,
 * just before writing. The steps hand back a message instead of showing it, and the first failure
 * ends the work and is shown at the end.
 */
#include "import3d/recognition_log.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/files.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace import3d {

namespace fs = std::filesystem;

namespace {

std::string CountLine(const char* key, long value) {
  return platform::Format("%s = %ld\n", GetMessageText(key).c_str(), value);
}

// Drops a CR only when an LF follows directly; a lone CR stays in the text.
std::string CrLfToLf(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

// Expects LF line ends only: a CR already present would be doubled, which is why the log's old
// lines pass through CrLfToLf first.
std::string LfToCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string LastFolderName(std::string folder) {
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return platform::GetFileName(folder);
}

// Strips spaces and tabs; text made only of these becomes empty, which the caller reads as no path
// set.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Without totals the result stops after the title, the date and one rule. tm_mon counts from 0 and
// tm_year from 1900, so 2 and 125 print as 03 and 2025.
std::string RecognitionLogHeader(const std::tm& now, const RecognitionTotals* totals) {
  const std::string rule(40, '=');
  std::string text = "\t\t\tRecognition.log\n";
  text += platform::Format("\t\t\t%02d-%02d-%04d %02d:%02d:%02d\n", now.tm_mday, now.tm_mon + 1, now.tm_year + 1900,
                           now.tm_hour, now.tm_min, now.tm_sec);
  text += rule + "\n";
  if (!totals) return text;
  text += platform::Format("%s: %s.\n", GetMessageText("IDS_BARS_RULES_COMPUTING").c_str(),
                           GetMessageText("IDS_OPERATION_COMPLETED").c_str());
  text += CountLine("IDS_RUPR_INITIAL_CUTS_COUNT", totals->initialCount);
  text += CountLine("IDS_RUPR_ADDED_CUTS_COUNT", totals->addedCount);
  text += CountLine("IDS_RUPR_DELETED_CUTS_COUNT", totals->deletedCount);
  text += CountLine("IDS_RUPR_UNCHANGED_CUTS_COUNT", totals->unchangedCount);
  text += CountLine("IDS_RUPR_FINAL_CUTS_COUNT", totals->finalCount);
  if (totals->unchangedCount > 0 && !totals->unchangedByPiece.empty()) {
    text += std::string(40, '-') + "\n";
    text += GetMessageText("IDS_RUPR_UNCHANGED_CUTS_DETAIL") + ":\n";
    for (const auto& [title, count] : totals->unchangedByPiece)
      text += platform::Format("\t%s: %s = %u\n", title.c_str(), GetMessageText("IDS_RUPR_UNCHANGED_CUTS_COUNT").c_str(),
                               count);
  }
  return text + rule + "\n";
}

// For the folder "D:\Jobs\Beams\" and 7 March 2025, 09:05:02, the name is
// "Recog_Beams_2025_03_07_09_05_02.log"; the zero padding makes the names of one folder sort by
// time.
std::string RecognitionArchiveName(const std::string& modelFolder, const std::tm& t) {
  return platform::Format("%s_%04d_%02d_%02d_%02d_%02d_%02d.%s", ("Recog_" + LastFolderName(modelFolder)).c_str(),
                          t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, "log");
}

bool WriteRecognitionLogHeader(const std::string& logPath, const std::tm& now, const RecognitionTotals* totals,
                               std::string& message) {
  std::string lines;
  if (!platform::ReadFileBytes(ToDiskPath(logPath), lines)) {
    message = platform::Format("%s: %s\n%s", GetMessageText("IDS_UNABLE_TO_READ_FILE").c_str(),
                               "No such file or directory", logPath.c_str());
    return false;
  }
  // No check is made for an earlier header, so each call adds one: call this once per log.
  const std::string text = RecognitionLogHeader(now, totals) + CrLfToLf(lines);
  std::string error;
  if (!platform::WriteFileAtomic(ToDiskPath(logPath), LfToCrLf(text), &error)) {
    message = platform::Format("%s: %s\n%s", GetMessageText("IDS_UNABLE_TO_SAVE_LOG_FILE").c_str(),
                               error.empty() ? "Generic error" : error.c_str(), logPath.c_str());
    return false;
  }
  return true;
}

bool ArchiveRecognitionLog(const std::string& logPath, const std::string& targetFolder,
                           const std::string& modelFolder, const std::tm& started, std::string& message) {
  if (targetFolder.empty() || !FolderExists(targetFolder)) return true;
  const std::string target = platform::AppendBackslash(targetFolder) + RecognitionArchiveName(modelFolder, started);
  std::error_code ec;
  // The error_code overload reports a failed copy through ec instead of an exception, so it can
  // become a message.
  fs::copy_file(ToDiskPath(logPath), ToDiskPath(target), fs::copy_options::overwrite_existing, ec);
  if (!ec) return true;
  message = platform::Format("%s: %s\n%s\n%s", GetMessageText("IDS_UNABLE_TO_SAVE_LOG_FILE").c_str(),
                             "Copy file error", logPath.c_str(), target.c_str());
  return false;
}

void WriteRecognitionReport(const std::string& programFolder, const RecognitionTotals* totals) {
  const CadImportSettingsData defaults;
  const CadImportSettingsData& s = cpdata ? cpdata->CadImportSettings : defaults;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string log = platform::AppendBackslash(programFolder) + "ProgressDlg.log";
  // Totals reach the header only when the caller has them, the report asks for them and database
  // rules were applied.
  const bool withTotals = totals && s.ProgressReportAddTotals && s.AutoRecogApplyDbRules;
  std::string message;
  bool ok = WriteRecognitionLogHeader(log, local, withTotals ? totals : nullptr, message);
  if (ok && s.ProgressReportCopyTo3dFromFolder && s.EnableLoad3dFromFolder) {
    const std::string modelFolder = cpdata ? cpdata->WorkFolders.Model3dFolder : "";
    // A blank copy path falls back to the model folder. The archive name comes from the model
    // folder in either case.
    const std::string target = Trimmed(s.ProgressReportCopyPath).empty() ? Trimmed(modelFolder)
                                                                         : Trimmed(s.ProgressReportCopyPath);
    ok = ArchiveRecognitionLog(log, target, modelFolder, local, message);
  }
  if (!ok) platform::Ui().MessageBox(message, GetMessageText("IDS_ATTENZIONE"), platform::MB_OK | platform::MB_ICONWARNING);
}

}  // namespace import3d
