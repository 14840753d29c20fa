// The dialogs around saving: the LDT version for this run, the repair dialog's turns and mirror
// read from the file, and the save wizard's proposed names and folders.
#include <fstream>

#include "core/runtime_data.h"
#include "document/save_dialogs.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "tests/document/doc_fixture.h"

namespace doc_test {
namespace {

// A click only chooses; OK puts the choice in force for the run, Cancel leaves the version.
TEST_F(DocTest, LdtVersionChosenOnOkForThisRunOnly) {
  using D = document::LdtVersionDialog;
  const struct {
    int start, click;
    bool ok;
    int checked, after;
  } cases[] = {
      {0, D::kTornix40, true, D::kTornix50, 104},
      {0, D::kTornix40, false, D::kTornix50, 0},
      {104, D::kTornix50, true, D::kTornix40, 105},
      {104, D::kTornix50, false, D::kTornix40, 104},
      {103, D::kTornix40, true, D::kTornix31, 104},
      {104, D::kTornix31, true, D::kTornix40, 104},  // disabled in the form: chooses nothing
  };
  for (const auto& c : cases) {
    cpdata->OldLdtFormat = c.start;
    D dialog;
    EXPECT_EQ(dialog.CheckedControl(), c.checked) << c.start;
    dialog.Click(c.click);
    EXPECT_EQ(cpdata->OldLdtFormat, c.start);
    if (c.ok) dialog.Ok();
    EXPECT_EQ(cpdata->OldLdtFormat, c.after) << c.start << " " << c.click << " " << c.ok;
  }
}

TEST_F(DocTest, RepairTurnsAndMirrorsTheFileAndCancelReadsItAsStored) {
  Open("JAMB");
  document::LdtRepairDialog dialog(*doc_);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(dialog.Turn());
  EXPECT_EQ(dialog.Orientation(), 1);
  EXPECT_TRUE(dialog.Mirror());
  dialog.Turn();
  EXPECT_EQ(dialog.Orientation(), 18);
  EXPECT_EQ(doc_->BarCount(), 1);
  EXPECT_EQ(doc_->GetPathName(), SamplePath("JAMB"));
  dialog.Cancel();
  EXPECT_EQ(dialog.Orientation(), 0);
  EXPECT_FALSE(doc_->IsModified());
  // Without a file nothing is read and no undo step is stored.
  doc_->SetPathName("");
  const size_t undo = doc_->UndoDepth();
  EXPECT_FALSE(dialog.Turn());
  EXPECT_EQ(doc_->UndoDepth(), undo);
}

TEST(SaveWizardNames, ProposedNamesAndFreeProgressive) {
  EXPECT_EQ(document::ProposedLdtName(12, "AB", "45", true, "3"), "0120ABS045T03");
  EXPECT_EQ(document::ProposedLdtName(7, "000", "", false, ""), "007000");
  const fs::path dir = fs::temp_directory_path() / ("wizard_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const char* p : {"00", "01"}) std::ofstream(dir / ("007000" + std::string(p) + ".ldt")) << "x";
  EXPECT_EQ(document::FirstFreeProgressive(dir.string() + "/", 7, "000", "", false, "00"), "02");
  fs::remove_all(dir);
}

TEST_F(DocTest, GenericPiecesAndMixedSeriesAreFiledFlat) {
  Open("JAMB");
  QBar& bar = *doc_->m_currentBar;
  const std::string ldt = Scratch("Ldt") + "/";
  fs::create_directories(ldt);
  bar.customProfiles = {{bar.profile->series, "C1"}};
  EXPECT_EQ(document::LdtFilingFolder(bar, ldt, true), ldt + bar.profile->series + "\\");
  bar.customProfiles.push_back({"OTHER", "C2"});
  EXPECT_EQ(document::LdtFilingFolder(bar, ldt, true), ldt);
  bar.customProfiles.clear();
  bar.isGeneric = 1;
  EXPECT_EQ(document::LdtFilingFolder(bar, ldt, true), ldt);
}

}  // namespace
}  // namespace doc_test
