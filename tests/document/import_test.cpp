// Files other than piece files: a DLW list imported through its importer and named as a piece
// file, and the attachments of a plain piece file.
#include <fstream>

#include "doc_fixture.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"

namespace doc_test {
namespace {

// An importer that yields a copy of a sample piece for any list.
class DlwServices : public ScriptedServices {
 public:
  // Loads JAMB through the ordinary piece reader with the document's own tools, whatever list is
  // named; the raw pointer that LoadLDT fills is handed to the caller as its owner.
  std::unique_ptr<QBar> ImportDlw(CCAMDoc& doc, const std::string&, int) override {
    if (fail) return nullptr;
    QBar* bar = nullptr;
    const std::string bytes = ReadAll(SamplePath("JAMB"));
    ldt::LdtArchive archive{SamplePath("JAMB"), bytes, &doc};
    ldt::LoadLDT(archive, nullptr, &bar, doc.m_tools, 1);
    return std::unique_ptr<QBar>(bar);
  }
  bool fail = false;
};

class Import : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    // The test keeps its own typed pointer to the services the document uses, so it can switch
    // `fail` on between two opens.
    dlw_ = std::make_shared<DlwServices>();
    doc_->services = dlw_;
    // The closing slash matters, because the tests build paths by plain concatenation.
    doc_->settings.ldtFolder = Scratch("ldt") + "/";
    fs::create_directories(doc_->settings.ldtFolder);
  }
  std::shared_ptr<DlwServices> dlw_;
};

TEST_F(Import, DlwListIsNamedAfterTheListInTheSeriesFolderOrTheLdtFolder) {
  // With 0 the import only names the piece, so it still counts as modified.
  doc_->settings.saveLdtAfterImportation = 0;
  ASSERT_TRUE(doc_->OnOpenDocument(Scratch("Frame Order.DLW")));
  EXPECT_EQ(doc_->GetPathName(), doc_->settings.ldtFolder + "frame order.ldt");
  EXPECT_TRUE(doc_->IsModified());
  // Created only now: the first import found no such folder and fell back to the LDT folder.
  fs::create_directories(doc_->settings.ldtFolder + "FRAMES");
  ASSERT_TRUE(doc_->OnOpenDocument(Scratch("Frame.dlw")));
  EXPECT_EQ(doc_->GetPathName(), doc_->settings.ldtFolder + "FRAMES\\frame.ldt");
  // A null piece makes the open fail, and the earlier path name stays.
  dlw_->fail = true;
  EXPECT_FALSE(doc_->OnOpenDocument(Scratch("other.dlw")));
  EXPECT_EQ(doc_->GetPathName(), doc_->settings.ldtFolder + "FRAMES\\frame.ldt");
}

TEST_F(Import, DlwSaveAsksBeforeReplacingAPieceFile) {
  const std::string target = doc_->settings.ldtFolder + "frame.ldt";
  std::ofstream(target, std::ios::binary) << "older piece";
  // Refusing the replacement doesn't fail the open: the piece is loaded but remains unsaved.
  ui_->QueueAnswer(platform::IDNO);
  ASSERT_TRUE(doc_->OnOpenDocument(Scratch("frame.dlw")));
  EXPECT_EQ(ReadAll(target), "older piece");
  EXPECT_TRUE(doc_->IsModified());
  ui_->QueueAnswer(platform::IDYES);
  ASSERT_TRUE(doc_->OnOpenDocument(Scratch("frame.dlw")));
  EXPECT_EQ(ReadAll(target), ReadAll(SamplePath("JAMB")));
  EXPECT_FALSE(doc_->IsModified());
}

TEST_F(Import, APlainPieceFileTakesNoAttachmentsOfAnEarlierPackage) {
  fs::create_directories(doc_->settings.tmpFolder);
  std::ofstream(doc_->settings.tmpFolder + "LDT.ini", std::ios::binary)
      << "[ATTACHMENTS]\r\nNUMBER=2\r\nATTACHMENT_0=old.pdf\r\nATTACHMENT_1=older.pdf\r\n";
  // The file was written directly through a stream, so cached ini contents must be dropped first.
  platform::IniClearCache();
  Open("JAMB");
  EXPECT_TRUE(doc_->m_currentBar->textList.empty());
}

}  // namespace
}  // namespace doc_test
