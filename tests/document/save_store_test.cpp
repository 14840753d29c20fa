// Storing the document's piece: the LDT package with ENABLE_ZIP_FORMAT, the plain piece file
// without it, and the left-overs of a save killed half-way cleared at the next save or open.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "document/ldt_package.h"
#include "document/save_path.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/document/doc_fixture.h"

namespace doc_test {
namespace {

class SaveStore : public DocTest {
 protected:
  bool Store(const std::string& path) {
    doc_->m_pBarToSave = doc_->m_currentBar;
    const bool ok = doc_->OnSaveDocument(path);
    doc_->m_pBarToSave = nullptr;
    return ok;
  }
  // The piece read back through a document of its own.
  double ReopenedLength(const std::string& path, size_t* cuts = nullptr) {
    CCAMDoc other;
    other.settings = doc_->settings;
    other.services = services_;
    other.m_tools = ldt_test::OneTool();
    if (!other.OnOpenDocument(path) || !other.m_currentBar) return -1;
    if (cuts) *cuts = other.m_currentBar->cuts.size();
    return other.m_currentBar->length;
  }
  void Age(const fs::path& file) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
};

TEST_F(SaveStore, TheZipFormatStoresAPackageThatOpensAgainAndThePlainFormatAPieceFile) {
  Open("SASH");
  doc_->m_currentBar->length += 125;
  const double length = doc_->m_currentBar->length;
  for (int zip : {1, 0}) {
    SCOPED_TRACE(zip);
    doc_->settings.enableZipFormat = zip;
    const std::string target = Scratch(zip ? "Zipped.ldt" : "Plain.ldt");
    ASSERT_TRUE(Store(target));
    const std::string bytes = ReadAll(target);
    EXPECT_EQ(bytes.substr(0, zip ? 2 : 3), zip ? "PK" : "LDT");
    if (zip) {
      std::vector<document::PackageMember> members;
      ASSERT_TRUE(document::ReadPackageMembers(target, members));
      bool piece = false;
      for (const auto& m : members) piece = piece || m.name == "Zipped.ldt";
      EXPECT_TRUE(piece);
    }
    EXPECT_FALSE(doc_->IsBarModified(0));
    EXPECT_DOUBLE_EQ(ReopenedLength(target), length);
  }
}

TEST_F(SaveStore, APieceWithoutMachiningsIsStoredToo) {
  Open("JAMB");
  for (QCut* cut : doc_->m_currentBar->cuts) delete cut;
  doc_->m_currentBar->cuts.clear();
  for (int zip : {1, 0}) {
    doc_->settings.enableZipFormat = zip;
    const std::string target = Scratch("Empty" + std::to_string(zip) + ".ldt");
    ASSERT_TRUE(Store(target)) << zip;
    size_t cuts = 99;
    EXPECT_GT(ReopenedLength(target, &cuts), 0) << zip;
    EXPECT_EQ(cuts, 0u);
  }
}

// Only the temporaries of that target, of our naming, old enough not to be a save running now.
TEST_F(SaveStore, LeftOversOfAKilledSaveGoAtTheNextSaveOrOpen) {
  Open("SASH");
  doc_->settings.enableZipFormat = 1;
  const std::string target = Scratch("piece.ldt");
  ASSERT_TRUE(Store(target));
  struct Case {
    const char* name;
    bool aged, folder, stays;
  } cases[] = {
      {".piece.ldt.Ab3xZ9", true, false, false},   // ours, stale
      {".piece.ldt.q0W2e4", false, false, true},   // ours, but changed just now
      {".piece.ldt.Ab3xZ", true, false, true},     // five letters: not mkstemp's
      {".piece.ldt.Ab3xZ9x", true, false, true},   // seven
      {".piece.ldt.Ab-xZ9", true, false, true},    // not a letter or digit
      {".other.ldt.Ab3xZ9", true, false, true},    // another target's
      {"piece.ldt.Ab3xZ9", true, false, true},     // no leading dot
      {".piece.ldt.Dir123", true, true, true},     // a folder
  };
  for (const std::string when : {"save", "open"}) {
    SCOPED_TRACE(when);
    for (const Case& c : cases) {
      const fs::path p = dir_ / c.name;
      if (c.folder) fs::create_directories(p);
      else platform::WriteFileAtomic(p, "half");
      Age(p);
      if (!c.aged) fs::last_write_time(p, fs::file_time_type::clock::now());
    }
    if (when == "save") ASSERT_TRUE(Store(target));
    else ASSERT_GT(ReopenedLength(target), 0);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(dir_ / c.name), c.stays) << c.name;
  }
}

// A real save killed half-way: its temporary file is found and removed, the target kept.
TEST_F(SaveStore, TheTemporaryOfASaveKilledHalfWayIsRemovedAtTheNextOpen) {
  Open("SASH");
  const std::string target = Scratch("piece.ldt");
  doc_->settings.enableZipFormat = 1;
  ASSERT_TRUE(Store(target));
  auto leftOvers = [&] {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().rfind(".piece.ldt.", 0) == 0) found.push_back(e.path());
    return found;
  };
  for (int round = 0; round < 400 && leftOvers().empty(); ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        doc_->m_pBarToSave = doc_->m_currentBar;
        doc_->OnSaveDocument(target);
      }
    }
    ::usleep(static_cast<useconds_t>(200 + round * 37 % 3000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  }
  const auto found = leftOvers();
  ASSERT_FALSE(found.empty()) << "no save was caught half-way";
  for (const fs::path& p : found) Age(p);
  EXPECT_GT(ReopenedLength(target), 0);
  EXPECT_TRUE(leftOvers().empty());
}

// A piece saved under a new name passes through the save wizard: cancelling it saves nothing and
// asks for no file; its proposed path is where the file dialog starts.
TEST_F(SaveStore, SaveUnderANewNameStartsWithTheWizard) {
  struct Wizard : ScriptedServices {
    std::optional<std::string> RunSaveWizard(CCAMDoc&, bool settingsOnly) override {
      ++runs;
      if (settingsOnly) return std::nullopt;
      return proposed;
    }
    std::optional<std::string> proposed;
    int runs = 0;
  };
  auto wizard = std::make_shared<Wizard>();
  doc_->services = wizard;
  Open("SASH");
  doc_->SetPathName("");
  EXPECT_FALSE(doc_->OnFileSave());
  EXPECT_EQ(wizard->runs, 1);
  EXPECT_TRUE(ui_->FileChoices().empty());

  wizard->proposed = Scratch("Proposed.ldt");
  ui_->QueueFile(Scratch("Chosen.ldt"));
  EXPECT_TRUE(doc_->OnFileSave());
  ASSERT_EQ(ui_->FileChoices().size(), 1u);
  EXPECT_EQ(ui_->FileChoices()[0].initialPath, Scratch("Proposed.ldt"));
  EXPECT_TRUE(fs::exists(Scratch("Chosen.ldt")));
  EXPECT_EQ(doc_->GetPathName(), Scratch("Chosen.ldt"));
}

}  // namespace
}  // namespace doc_test
