// The recognition report: the header of "ProgressDlg.log", its rule totals and the archived copy.
#include "import3d/recognition_log.h"
#include "import3d_fixture.h"

using namespace import3d_test;

namespace {

// Checks the header put in front of the recognition log, the name of the archived copy, and the
// work on real files. Moment gives the tests one fixed time, 5 March 2024 14:07:09, with the year
// counted from 1900 and the month from 0 as std::tm requires. The first two tests compare strings
// only; the last writes a log, adds the header, archives the result and then removes the log to
// see the failure.
std::tm Moment() {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 14;
  t.tm_min = 7;
  t.tm_sec = 9;
  return t;
}

TEST(RecognitionLogTest, HeaderWithAndWithoutTotals) {
  const std::string rule(40, '='), head = "\t\t\tRecognition.log\n\t\t\t05-03-2024 14:07:09\n" + rule + "\n";
  EXPECT_EQ(import3d::RecognitionLogHeader(Moment(), nullptr), head);
  // The values are initial, added, deleted, unchanged and final counts, and they agree: 10 + 3 - 2
  // = 11.
  import3d::RecognitionTotals totals{10, 3, 2, 0, 11, {}};
  const std::string block =
      "IDS_BARS_RULES_COMPUTING: IDS_OPERATION_COMPLETED.\n"
      "IDS_RUPR_INITIAL_CUTS_COUNT = 10\nIDS_RUPR_ADDED_CUTS_COUNT = 3\nIDS_RUPR_DELETED_CUTS_COUNT = 2\n"
      "IDS_RUPR_UNCHANGED_CUTS_COUNT = 0\nIDS_RUPR_FINAL_CUTS_COUNT = 11\n";
  // With no unchanged cuts the detail block is left out entirely.
  EXPECT_EQ(import3d::RecognitionLogHeader(Moment(), &totals), head + block + rule + "\n");
  totals.unchangedCount = 5;
  totals.unchangedByPiece = {{"sash", 3}, {"bar", 2}};
  const std::string detail = std::string(40, '-') +
                             "\nIDS_RUPR_UNCHANGED_CUTS_DETAIL:\n\tsash: IDS_RUPR_UNCHANGED_CUTS_COUNT = 3\n"
                             "\tbar: IDS_RUPR_UNCHANGED_CUTS_COUNT = 2\n";
  std::string withDetail = block;
  // "COUNT = 0" occurs once, in the unchanged line, because the initial count starts with 1.
  withDetail.replace(withDetail.find("COUNT = 0"), 9, "COUNT = 5");
  EXPECT_EQ(import3d::RecognitionLogHeader(Moment(), &totals), head + withDetail + detail + rule + "\n");
}

TEST(RecognitionLogTest, ArchivedNameFromTheLastModelFolder) {
  EXPECT_EQ(import3d::RecognitionArchiveName("D:\\Models", Moment()), "Recog_Models_2024_03_05_14_07_09.log");
  // A trailing slash does not count as an empty folder name, and the case of the name is kept.
  EXPECT_EQ(import3d::RecognitionArchiveName("/data/models/", Moment()), "Recog_models_2024_03_05_14_07_09.log");
}

class RecognitionReportTest : public ImportFixture {};

TEST_F(RecognitionReportTest, LogGetsItsHeaderInFrontWithCrLfAndIsArchived) {
  const fs::path log = work / "Prog" / "ProgressDlg.log";
  // The mixed line ends are deliberate input: a lone \n must become \r\n, and an existing \r\n
  // must not gain a second \r.
  std::ofstream(log, std::ios::binary) << "first\r\nsecond\n";
  std::string message;
  ASSERT_TRUE(import3d::WriteRecognitionLogHeader(log.string(), Moment(), nullptr, message)) << message;
  EXPECT_EQ(ReadAll(log), "\t\t\tRecognition.log\r\n\t\t\t05-03-2024 14:07:09\r\n" + std::string(40, '=') +
                              "\r\nfirst\r\nsecond\r\n");
  ASSERT_TRUE(import3d::ArchiveRecognitionLog(log.string(), (work / "Models").string(), "D:\\Models", Moment(), message));
  EXPECT_EQ(ReadAll(work / "Models" / "Recog_Models_2024_03_05_14_07_09.log"), ReadAll(log));
  // A missing target folder copies nothing and is no failure.
  EXPECT_TRUE(import3d::ArchiveRecognitionLog(log.string(), (work / "none").string(), "D:\\Models", Moment(), message));
  fs::remove(log);
  EXPECT_FALSE(import3d::WriteRecognitionLogHeader(log.string(), Moment(), nullptr, message));
  // The prefix is 24 characters long; the rest of the message is not compared.
  EXPECT_EQ(message.substr(0, 24), "IDS_UNABLE_TO_READ_FILE:");
}

}  // namespace
