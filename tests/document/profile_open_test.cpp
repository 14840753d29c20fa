// Opening a profile DXF for the current or a new piece: name limits, the piece it builds, and
// the re-read of a piece that follows its profile, which never drops unsaved edits unasked.
#include "doc_fixture.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"

namespace doc_test {
namespace {

using document::ID_PROFILE_OPEN;

class ProfileOpen : public DocTest {
 protected:
  std::string Dxf(const std::string& series, const std::string& code) {
    return env_->DxfFolder() + series + "/" + code + ".DXF";
  }
};

TEST_F(ProfileOpen, NamesAreCheckedForLengthAndBlanks) {
  struct Case {
    bool longNames;
    std::string series, code;
    const char* refusal;  // null when accepted
  } cases[] = {
      {false, "SAMPLE", "RECT40X40", "IDS_DXF_MAX_8_CHAR"},
      {true, "SAMPLE", std::string(20, 'C'), "IDS_DXF_MAX_19_CHAR"},
      {false, "SAMPLE", "A B", "\"A B\""},
      {false, "LONGSERIES", "R1", "IDS_SERIE_MAX_8_CHAR"},
      {true, "SAMPLE", "RECT40X40", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    doc_->OnNewDocument(false);
    doc_->m_tools = ldt_test::OneTool();
    doc_->settings.enableLongDxfName = c.longNames;
    ui_->QueueFile(Dxf(c.series, c.code));
    ASSERT_TRUE(doc_->Execute(ID_PROFILE_OPEN));
    if (c.refusal) {
      EXPECT_TRUE(Shown(c.refusal));
      EXPECT_EQ(doc_->BarCount(), 0);
    } else {
      ASSERT_EQ(doc_->BarCount(), 1);
    }
  }
}

TEST_F(ProfileOpen, ANewDocumentGetsAPieceOfTheDefaultLength) {
  doc_->settings.enableLongDxfName = 1;
  ui_->QueueFile(Dxf("SAMPLE", "RECT40X40"));
  doc_->Execute(ID_PROFILE_OPEN);
  ASSERT_EQ(doc_->BarCount(), 1);
  const QBar& bar = *doc_->m_currentBar;
  ASSERT_NE(bar.profile, nullptr);
  EXPECT_EQ(bar.length, 1000);
  EXPECT_EQ(bar.endAngle1, 90);
  EXPECT_EQ(bar.endAngle4, 90);
  EXPECT_NEAR(bar.width, 40, 1e-9);
  EXPECT_EQ(doc_->settings.lastSerie, "SAMPLE");
  EXPECT_TRUE(doc_->IsModified());
  // The same profile again changes nothing; a drawing that cannot be read keeps the section.
  QProfileBase* section = bar.profile;
  ui_->QueueFile(Dxf("SAMPLE", "RECT40X40"));
  doc_->Execute(ID_PROFILE_OPEN);
  EXPECT_EQ(doc_->m_currentBar->profile, section);
  ui_->QueueFile(Dxf("SAMPLE", "NONE"));
  doc_->Execute(ID_PROFILE_OPEN);
  EXPECT_TRUE(Shown("ERR_CREATE_PROFILE"));
  EXPECT_EQ(doc_->m_currentBar->profile, section);
}

TEST_F(ProfileOpen, APieceReadAgainForItsNewProfileKeepsUnsavedEditsUnlessSaved) {
  const std::string path = Scratch("jamb.ldt");
  fs::copy_file(SamplePath("JAMB"), path);
  ASSERT_TRUE(doc_->OnOpenDocument(path));
  QBar* bar = doc_->m_currentBar;
  bar->rotateWithProfile = 1;  // the piece follows its profile: a change reads the file again
  doc_->SetRibbonText(document::ID_LENGTH, "1500");
  doc_->Execute(document::ID_LENGTH);
  ASSERT_TRUE(doc_->IsModified());
  services_->profilePath = Dxf("TUBES", "RT6040");
  services_->profileAnswer = 1;
  ui_->QueueAnswer(platform::IDNO);
  doc_->Execute(ID_PROFILE_OPEN);
  EXPECT_TRUE(Shown("IDS_NEED_TO_SAVE"));
  EXPECT_EQ(doc_->m_currentBar->length, 1500);  // nothing re-read, nothing lost
  EXPECT_EQ(doc_->m_currentBar->profile->code, "W7058");
  EXPECT_EQ(ReadAll(path), ReadAll(SamplePath("JAMB")));
  // Yes saves first; the file read again holds the edit.
  ui_->QueueAnswer(platform::IDYES);
  doc_->Execute(ID_PROFILE_OPEN);
  EXPECT_NE(ReadAll(path), ReadAll(SamplePath("JAMB")));
  EXPECT_EQ(doc_->m_currentBar->profile->code, "RT6040");
  EXPECT_EQ(doc_->m_currentBar->cuts.size(), 4u);
  EXPECT_TRUE(doc_->IsModified());  // the piece now differs from its file by its section
}

TEST_F(ProfileOpen, TestAnswerEntersTheProfileTest) {
  Open("MULLION");
  services_->profilePath = Dxf("SAMPLE", "RECT60X80");
  services_->profileAnswer = document::kChangeProfileTest;
  doc_->settings.enableLongDxfName = 1;
  doc_->Execute(ID_PROFILE_OPEN);
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_TEST_DXF);
  EXPECT_EQ(doc_->m_strProfileCode, "L5030");
  EXPECT_EQ(doc_->m_currentBar->profile->code, "RECT60X80");
  // The test step puts the previous profile back and remembers the tested one.
  services_->profileAnswer = document::kChangeProfileCancel;
  doc_->ReloadCurrentProfile();
  EXPECT_EQ(doc_->m_currentBar->profile->code, "L5030");
  EXPECT_EQ(doc_->m_strProfileCode, "RECT60X80");
}

}  // namespace
}  // namespace doc_test
