// Attachments: kept in their own folder without execute permission, listed as often as added,
// opened only when listed under the exact name, and packed with the piece.
#include <fstream>

#include "document/attachments.h"
#include "document/ldt_package.h"
#include "model/qbar.h"
#include "tests/document/doc_fixture.h"

namespace doc_test {
namespace {

std::string opened;
bool RecordOpen(const std::string& path) {
  opened = path;
  return true;
}

TEST_F(DocTest, AttachmentsAddOpenUnlinkAndTravelInThePackage) {
  Open("JAMB");
  document::Attachments attachments(*doc_);
  attachments.open = RecordOpen;
  const std::string source = Scratch("Drawing.pdf");
  {
    std::ofstream out(source);
    out << "%PDF- drawing";
  }
  fs::permissions(source, fs::perms::owner_all);
  ui_->QueueFile(std::nullopt);
  EXPECT_FALSE(attachments.OnAddAttachment());
  EXPECT_TRUE(attachments.lastFolder.empty());
  for (int i = 0; i < 2; ++i) {
    ui_->QueueFile(source);
    ASSERT_TRUE(attachments.OnAddAttachment());
  }
  EXPECT_EQ(doc_->m_currentBar->textList, (std::vector<std::string>{"Drawing.pdf", "Drawing.pdf"}));
  EXPECT_EQ(attachments.lastFolder, Scratch(""));
  const fs::path kept = attachments.Folder() + "Drawing.pdf";
  ASSERT_TRUE(fs::exists(kept));
  EXPECT_EQ(fs::status(kept).permissions() & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec),
            fs::perms::none);

  // Packed with the piece under its name.
  document::PackageSources sources;
  sources.tmpFolder = doc_->settings.tmpFolder;
  ASSERT_TRUE(document::SaveLdtPackage(*doc_->m_currentBar, Scratch("p.ldt"), sources, {}));
  std::vector<document::PackageMember> members;
  ASSERT_TRUE(document::ReadPackageMembers(Scratch("p.ldt"), members));
  bool packed = false;
  for (const auto& m : members) packed |= m.name == "Drawing.pdf" && m.bytes == "%PDF- drawing";
  EXPECT_TRUE(packed);

  // Opened only under the listed name.
  attachments.selected = attachments.Folder() + "drawing.pdf";
  std::ofstream(attachments.selected) << "other";
  EXPECT_FALSE(attachments.OnOpenAttachment());
  attachments.selected = kept.string();
  EXPECT_TRUE(attachments.OnOpenAttachment());
  EXPECT_EQ(opened, kept.string());
  // Unlinking removes the first entry only; the file stays.
  EXPECT_TRUE(attachments.OnUnlinkAttachment());
  EXPECT_EQ(doc_->m_currentBar->textList.size(), 1u);
  EXPECT_TRUE(fs::exists(kept));
}

TEST(AttachmentNames, NamesFromOutsideStayInTheAttachmentFolder) {
  EXPECT_EQ(document::AttachmentPath("/t/", "../../etc/passwd"), "");
  EXPECT_EQ(document::AttachmentPath("/t/", "C:\\x.exe"), "");
  EXPECT_EQ(document::AttachmentPath("/t/", "a.pdf"), "/t/attachments/a.pdf");
}

}  // namespace
}  // namespace doc_test
