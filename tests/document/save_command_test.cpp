// The Save command: refused while a machining comes before the probing it uses; over an existing
// file only after the question (a backup first with BACKUP_LDT, another name on No, an old format
// only after its own question); a locked piece never over its own file.
#include "document/save_path.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "tests/document/doc_fixture.h"

namespace doc_test {
namespace {

class SaveCommand : public DocTest {
 protected:
  // A copy of a sample piece as the document's file.
  std::string OpenCopy(const std::string& name) {
    const std::string path = Scratch(name + ".ldt");
    fs::copy_file(SamplePath(name), path);
    EXPECT_TRUE(doc_->OnOpenDocument(path));
    return path;
  }
};

TEST_F(SaveCommand, AMachiningBeforeItsProbingIsNotSaved) {
  const std::string path = OpenCopy("JAMB");
  QBar& bar = *doc_->m_currentBar;
  ASSERT_GE(bar.cuts.size(), 2u);
  QCut& user = *bar.cuts[0];
  QCut& probing = *bar.cuts[1];
  const int kind = probing.Lav.kind;
  probing.Lav.kind = 27;
  probing.probeSlots[0] = 41;
  user.probeLinks[0] = 41;
  bar.lavOrdinateMode = 1;
  user.probeNumber = 1;
  probing.probeNumber = 2;  // the probing comes later
  const std::string before = ReadAll(path);
  doc_->m_currentBar->length += 10;
  EXPECT_FALSE(document::ProbeOrderIsValid(*doc_));
  EXPECT_FALSE(doc_->OnFileSave());
  EXPECT_TRUE(Shown("ERR_TAST_DIPENDENZE"));
  EXPECT_EQ(ReadAll(path), before);
  // In order, or without a fixed order, the piece may be saved.
  std::swap(user.probeNumber, probing.probeNumber);
  EXPECT_TRUE(document::ProbeOrderIsValid(*doc_));
  std::swap(user.probeNumber, probing.probeNumber);
  bar.lavOrdinateMode = 0;
  EXPECT_TRUE(document::ProbeOrderIsValid(*doc_));
  probing.Lav.kind = kind;
}

TEST_F(SaveCommand, OverAnExistingFileOnlyAfterTheQuestion) {
  const std::string path = OpenCopy("SASH");
  doc_->settings.backupLdt = 1;
  const std::string old = ReadAll(path);
  doc_->m_currentBar->length += 10;
  // No, then no other name: nothing written.
  ui_->QueueAnswer(platform::IDNO);
  ui_->QueueFile(std::nullopt);
  EXPECT_FALSE(doc_->OnFileSave());
  EXPECT_TRUE(Shown("IDS_SOVRASCRIVI_LDT"));
  EXPECT_EQ(ReadAll(path), old);
  // No, then another name: that file is written, the old one stays.
  ui_->QueueAnswer(platform::IDNO);
  ui_->QueueFile(Scratch("Other.ldt"));
  EXPECT_TRUE(doc_->OnFileSave());
  EXPECT_EQ(ReadAll(path), old);
  EXPECT_TRUE(fs::exists(Scratch("Other.ldt")));
  // Yes: the old file kept as ".bak", the new one written.
  doc_->SetPathName(path);
  ui_->QueueAnswer(platform::IDYES);
  EXPECT_TRUE(doc_->OnFileSave());
  EXPECT_EQ(ReadAll(Scratch("SASH.bak")), old);
  EXPECT_NE(ReadAll(path), old);
}

TEST_F(SaveCommand, AFileOfAnOldFormatOrNoPieceFileAsksToBeUpdated) {
  const std::string path = OpenCopy("JAMB");
  platform::WriteFileAtomic(path, "not a piece file");
  ui_->QueueAnswer(platform::IDNO);
  EXPECT_FALSE(doc_->OnFileSave());
  EXPECT_TRUE(Shown("IDS_AGGIORNA_VERSIONE_LDT"));
  EXPECT_EQ(ReadAll(path), "not a piece file");
  EXPECT_EQ(document::StoredLdtVersion(path), 0);
  EXPECT_EQ(document::StoredLdtVersion(Scratch("none.ldt")), -1);
  ui_->QueueAnswer(platform::IDYES);
  EXPECT_TRUE(doc_->OnFileSave());
  EXPECT_GE(document::StoredLdtVersion(path), 40);
}

// A piece opened without its edit password: a copy under another name keeps its lock, its own
// file is refused.
TEST_F(SaveCommand, ALockedPieceIsNotWrittenOverItsOwnFile) {
  const std::string path = Scratch("Locked.ldt");
  {
    QBar* bar = nullptr;
    ASSERT_EQ(ldt::LoadLDTFile(SamplePath("SASH"), &bar, doc_->m_tools, 1, doc_.get()), 0);
    bar->editPassword = "secret";
    ASSERT_TRUE(document::WritePieceFile(*bar, path));
    doc_->DeleteBar(bar);
  }
  services_->passwordOk = false;
  ASSERT_TRUE(doc_->OnOpenDocument(path));
  ASSERT_TRUE(doc_->IsBarLocked(0));
  ui_->QueueFile(Scratch("Locked.ldt"));
  ui_->QueueFile(Scratch("Copy.ldt"));
  EXPECT_TRUE(doc_->OnFileSave());
  EXPECT_TRUE(Shown("IDS_IMPOSSIBILE_SOVRASCRIVERE"));
  QBar* copy = nullptr;
  ASSERT_EQ(ldt::LoadLDTFile(Scratch("Copy.ldt"), &copy, doc_->m_tools, 1, doc_.get()), 0);
  EXPECT_EQ(copy->editPassword, "secret");
  doc_->DeleteBar(copy);
}

TEST_F(SaveCommand, TheProfilesOwnCodeJoinsTheSpecificCodesWhenTheUserSays) {
  Open("JAMB");
  QBar& bar = *doc_->m_currentBar;
  bar.ldtValidity = 2;
  bar.customProfiles = {{"OTHER", "C9"}};
  ui_->QueueAnswer(platform::IDNO);
  document::CheckProfileSpecCodes(*doc_);
  EXPECT_EQ(bar.customProfiles.size(), 1u);
  ui_->QueueAnswer(platform::IDYES);
  document::CheckProfileSpecCodes(*doc_);
  ASSERT_EQ(bar.customProfiles.size(), 2u);
  EXPECT_EQ(bar.customProfiles[1].second, bar.profile->code);
  const size_t asked = ui_->Boxes().size();
  document::CheckProfileSpecCodes(*doc_);  // there now: nothing asked
  EXPECT_EQ(ui_->Boxes().size(), asked);
}

}  // namespace
}  // namespace doc_test
