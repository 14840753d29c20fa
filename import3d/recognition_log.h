#pragma once
// The report of a recognition run: "ProgressDlg.log" in the program folder gets a header (title,
// date, optional rule totals) in front of the lines the progress window wrote, and may be
// archived beside the 3D models as "Recog_<folder>_<date and time>.log".
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace import3d {

// The rule totals of a run (only when database rules were applied during recognition).
struct RecognitionTotals {
  int initialCount = 0, addedCount = 0, deletedCount = 0, unchangedCount = 0, finalCount = 0;
  // Per piece that owns unchanged machinings, in order of first appearance: title and count.
  std::vector<std::pair<std::string, unsigned>> unchangedByPiece;
};

// The header lines, each followed by LF (written as CR LF in text mode).
std::string RecognitionLogHeader(const std::tm& now, const RecognitionTotals* totals);

// "Recog_<last folder of the model folder>_YYYY_MM_DD_hh_mm_ss.log".
std::string RecognitionArchiveName(const std::string& modelFolder, const std::tm& started);

// Rewrites the log with its header in front (CR LF line ends); false with the message to show.
bool WriteRecognitionLogHeader(const std::string& logPath, const std::tm& now, const RecognitionTotals* totals,
                               std::string& message);

// Copies the log to the archived name in `targetFolder` (overwriting); a missing target folder
// copies nothing and is no failure. False with the message to show.
bool ArchiveRecognitionLog(const std::string& logPath, const std::string& targetFolder,
                           const std::string& modelFolder, const std::tm& started, std::string& message);

// The whole report after a run, as the settings ask: the header, the archived copy; the message
// of a failure is shown.
void WriteRecognitionReport(const std::string& programFolder, const RecognitionTotals* totals);

}  // namespace import3d
