// Auto-save: when the timer's ticks make a save due, and what the save leaves in its folder.
#include <fstream>
#include <set>

#include "document/auto_save.h"
#include "ldt/ldt_reader.h"
#include "model/qbar.h"
#include "tests/document/doc_fixture.h"

namespace doc_test {
namespace {

// With a period of 1 the due ticks are 61 and 122, so the count starts over at each due save. The
// third, 183, falls in the busy span 151 to 189 and is dropped, not postponed: a pending save
// would show up at tick 190, and the next regular one, 244, lies beyond the loop.
TEST(AutoSaveClock, DueEveryPeriodPlusOneTickAndSkippedWhenNotAllowed) {
  document::AutoSaveClock clock(1);
  std::vector<int> due;
  for (int tick = 1; tick <= 200; ++tick) {
    const bool busy = tick > 150 && tick < 190;  // the third due save falls while busy
    if (clock.Tick(busy, 1)) due.push_back(tick);
  }
  EXPECT_EQ(due, (std::vector<int>{61, 122}));  // 183 skipped, the count started again
  // Passing 2 as the second argument keeps an idle clock of the same period from coming due within
  // 200 ticks.
  document::AutoSaveClock several(1);
  for (int tick = 1; tick <= 200; ++tick) EXPECT_FALSE(several.Tick(false, 2));
  document::AutoSaveClock off(0);
  for (int tick = 1; tick <= 200; ++tick) EXPECT_FALSE(off.Tick(false, 0));
}

class AutoSaveTest : public DocTest {
 protected:
  // The base runs first because doc_ and env_ come from it. folder_ ends in a slash since the
  // tests append bare file names, and it must exist before Files() iterates over it.
  void SetUp() override {
    DocTest::SetUp();
    folder_ = Scratch("AutoSaved") + "/";
    sources_.tmpFolder = doc_->settings.tmpFolder;
    sources_.workFolder = env_->Folder();
    sources_.dxfFolder = env_->DxfFolder();
    fs::create_directories(folder_);
  }
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_)) names.insert(e.path().filename().string());
    return names;
  }
  std::string folder_;
  document::PackageSources sources_;
  document::PackageOptions options_;
};

TEST_F(AutoSaveTest, NewCopyFirstThenTheOldFilesGo) {
  Open("JAMB");
  std::ofstream(folder_ + "OLD.ldt") << "older auto-save";
  ASSERT_TRUE(document::AutoSave(*doc_, folder_, sources_, options_));
  EXPECT_EQ(Files(), (std::set<std::string>{"JAMB.ldt"}));
  // The copy cannot be written (a folder stands in its place): the older files stay.
  fs::remove(folder_ + "JAMB.ldt");
  std::ofstream(folder_ + "OLD.ldt") << "older auto-save";
  // The folder is given content because an empty one could still be removed or replaced by a
  // rename, and the save would then succeed.
  fs::create_directories(folder_ + "JAMB.ldt/inside");
  EXPECT_FALSE(document::AutoSave(*doc_, folder_, sources_, options_));
  EXPECT_EQ(ReadAll(folder_ + "OLD.ldt"), "older auto-save");
}

TEST_F(AutoSaveTest, NothingWhileBusyAndAPieceListForSeveralPieces) {
  Open("JAMB");
  doc_->app.busy = true;
  EXPECT_FALSE(document::AutoSave(*doc_, folder_, sources_, options_));
  EXPECT_TRUE(Files().empty());
  doc_->app.busy = false;
  QBar* second = nullptr;
  ASSERT_EQ(ldt::LoadLDTFile(SamplePath("SASH"), &second, doc_->m_tools, 1, doc_.get()), 0);
  second->name = "SASH-1";
  doc_->AddBar(second);
  ASSERT_TRUE(document::AutoSave(*doc_, folder_, sources_, options_));
  // The second piece gets no file of its own here; the list names it, using the name set before
  // AddBar.
  EXPECT_EQ(Files(), (std::set<std::string>{"JAMB.ldt", "autosave.piecelist"}));
  const std::string list = ReadAll(folder_ + "autosave.piecelist");
  EXPECT_NE(list.find("[COUNT]\r\nNUM_PIECES=2\r\n[PIECES]\r\nPIECE_1="), std::string::npos) << list;
  EXPECT_NE(list.find("PIECE_2=SASH-1.LDT\r\n"), std::string::npos) << list;
}

}  // namespace
}  // namespace doc_test
