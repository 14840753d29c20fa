// Saving pieces to their files: an interrupted or failed save never loses the old file, the
// multi-piece save names and overwrites as the user answers, and copies keep their lock.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include <functional>

#include "document/ldt_package.h"
#include "document/save_path.h"
#include "ldt/ldt_reader.h"
#include "ldt/ldt_writer.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "tests/document/doc_fixture.h"

namespace doc_test {
namespace {

class SavePath : public DocTest {
 protected:
  // A sample piece read on its own (the document does not hold it).
  QBar* ReadPiece(const std::string& name) {
    QBar* bar = nullptr;
    EXPECT_EQ(ldt::LoadLDTFile(SamplePath(name), &bar, doc_->m_tools, 1, doc_.get()), 0) << name;
    return bar;
  }
  bool Loads(const std::string& path) {
    QBar* bar = nullptr;
    const int code = ldt::LoadLDTFile(path, &bar, doc_->m_tools, 1, doc_.get());
    doc_->DeleteBar(bar);
    return code == 0;
  }
};

// Both writers, the plain piece file and the package: a save killed at any moment leaves the
// old file or the new one, never a missing or partial one.
TEST_F(SavePath, SaveKilledAtRandomMomentsLeavesTheOldOrTheNewFile) {
  Open("SASH");
  QBar& bar = *doc_->m_currentBar;
  document::PackageSources sources;
  sources.tmpFolder = doc_->settings.tmpFolder;
  sources.workFolder = env_->Folder();
  using Writer = std::function<bool(const QBar&, const std::string&)>;
  const Writer writers[] = {
      [](const QBar& b, const std::string& path) { return document::WritePieceFile(b, path); },
      [&](const QBar& b, const std::string& path) { return document::SaveLdtPackage(b, path, sources, {}); }};
  const double lengths[2] = {bar.length, bar.length + 250};
  std::mt19937 random(20261219);
  std::uniform_int_distribution<int> delay(0, 3000);
  for (const Writer& write : writers) {
    const std::string target = Scratch("piece.ldt");
    std::string versions[2];
    for (int v = 0; v < 2; ++v) {
      bar.length = lengths[v];
      ASSERT_TRUE(write(bar, target));
      versions[v] = ReadAll(target);
    }
    ASSERT_NE(versions[0], versions[1]);
    for (int round = 0; round < 200; ++round) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        for (unsigned n = 0;; ++n) {
          bar.length = lengths[n % 2];
          write(bar, target);
        }
      }
      ::usleep(static_cast<useconds_t>(delay(random)));
      ::kill(child, SIGKILL);
      int status = 0;
      ::waitpid(child, &status, 0);
      const std::string now = ReadAll(target);
      ASSERT_TRUE(now == versions[0] || now == versions[1]) << "round " << round << ", " << now.size() << " bytes";
    }
    // Both versions load: the plain file directly, the package through its piece member.
    for (const std::string& version : versions) {
      platform::WriteFileAtomic(Scratch("check.ldt"), version);
      std::vector<document::PackageMember> members;
      if (document::ReadPackageMembers(Scratch("check.ldt"), members)) {
        for (const auto& m : members)
          if (m.name == "piece.ldt") platform::WriteFileAtomic(Scratch("check.ldt"), m.bytes);
      }
      EXPECT_TRUE(Loads(Scratch("check.ldt")));
    }
    bar.length = lengths[0];
  }
}

TEST_F(SavePath, AFailedWriteKeepsTheOldFileAndSaysSo) {
  Open("SASH");
  const std::string target = Scratch("piece.ldt");
  ASSERT_TRUE(document::WritePieceFile(*doc_->m_currentBar, target));
  const std::string old = ReadAll(target);
  doc_->m_currentBar->length += 100;
  // A child whose files may not grow beyond a few bytes: the write fails half-way.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const bool saved = document::WritePieceFile(*doc_->m_currentBar, target);
    ::_exit(!saved && Shown(target) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadAll(target), old);
}

TEST_F(SavePath, EveryPieceIsSavedInItsSeriesFolderWithAnswersToOverwrite) {
  doc_->settings.ldtFolder = Scratch("Ldt") + "/";
  std::vector<std::string> names;
  for (const char* name : kSamplePieces) {
    doc_->AddBar(ReadPiece(name));
    names.push_back(std::string("P") + name);
  }
  QBar* empty = ReadPiece("JAMB");
  for (QCut* cut : empty->cuts) delete cut;
  empty->cuts.clear();
  doc_->AddBar(empty);
  for (int i = 0; i < doc_->BarCount(); ++i) doc_->SetBarModified(i, true);
  names.push_back("EMPTY");

  ASSERT_EQ(document::SaveAllPieces(*doc_, names), 1);
  for (int i = 0; i < 3; ++i) {
    const std::string path = doc_->settings.ldtFolder + doc_->m_vBar[i]->profile->series + "/P" + kSamplePieces[i] + ".ldt";
    EXPECT_TRUE(Loads(path)) << path;
    EXPECT_FALSE(doc_->IsBarModified(i));
    EXPECT_EQ(names[i], std::string("P") + kSamplePieces[i]);
  }
  // Nothing written for the piece without machinings, and it is not taken for saved.
  EXPECT_TRUE(doc_->IsBarModified(3));
  EXPECT_FALSE(fs::exists(doc_->settings.ldtFolder + empty->profile->series + "/EMPTY.ldt"));
  EXPECT_TRUE(services_->asked.empty());

  // Saving again: "Yes to all" at the first existing file answers for the others too.
  services_->answers = {document::kYesToAll};
  ASSERT_EQ(document::SaveAllPieces(*doc_, names), 1);
  EXPECT_EQ(services_->asked.size(), 1u);
  EXPECT_FALSE(doc_->app.busy);

  // No, then no file chosen, then stop: the export ends with 0.
  services_->answers = {platform::IDNO};
  ui_->QueueFile(std::nullopt);
  ui_->QueueAnswer(platform::IDYES);
  EXPECT_EQ(document::SaveAllPieces(*doc_, names), 0);
  EXPECT_TRUE(names[0].empty());
}

TEST_F(SavePath, ACopyOfALockedPieceKeepsItsLockAndPassword) {
  Open("SASH");
  doc_->m_currentBar->editPassword = "secret";
  const std::string copy = Scratch("copy.ldt");
  ASSERT_TRUE(document::WritePieceFile(*doc_->m_currentBar, copy));
  QBar* read = nullptr;
  ASSERT_EQ(ldt::LoadLDTFile(copy, &read, doc_->m_tools, 1, doc_.get()), 0);
  EXPECT_EQ(read->editPassword, "secret");
  doc_->DeleteBar(read);
}

}  // namespace
}  // namespace doc_test
