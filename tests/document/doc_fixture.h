/*
 * Builds a fresh document for each test, with its questions, dialogs and notifications under the
 * test's control. A test queues answers, runs a command on doc_ and then reads what was asked,
 * shown or reported. Answers come from two separate places: boxes of the document services take
 * them from services_->answers, boxes of the platform from the queue of ui_. The UI is installed
 * globally, so SetUp and TearDown must run as a pair, and derived fixtures that override them have
 * to call these.
 */
#pragma once
// The document tests' fixture: the sample environment of the piece-file tests, a scripted UI,
// scripted document services, an observer that records what the document tells its views,
// and a document holding the sample tool.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/cam_doc.h"
#include "document/command_map.h"
#include "platform/ui_service.h"
#include "tests/ldt/ldt_test_support.h"
#include "platform/paths.h"

namespace doc_test {

namespace fs = std::filesystem;
using ldt_test::SamplesDir;

inline const char* const kSamplePieces[] = {"JAMB", "SASH", "MULLION"};

inline std::string SamplePath(const std::string& name) { return SamplesDir() + "/pieces/" + name + ".ldt"; }

inline std::string ReadAll(const std::string& path) {
  std::string bytes;
  platform::ReadFileBytes(path, bytes);
  return bytes;
}

// Services whose boxes and dialogs answer from queues.
class ScriptedServices : public document::DocServices {
 public:
  int ShowYtaMessageBox(const std::string& text) override { return Next(text); }
  int ShowNtaMessageBox(const std::string& text) override { return Next(text); }
  // The path is filled in even when the answer is cancel, so the caller has to go by the return
  // value.
  int ChangeProfile(CCAMDoc&, std::string& dxfPath) override {
    dxfPath = profilePath;
    return profileAnswer;
  }
  bool OpenEditor(CCAMDoc&, document::Editor editor, CyberSpace* object, int mode) override {
    // Recorded before the answer is given, so a refused editor still appears in editors.
    editors.push_back({editor, object, mode});
    return editorsOpen;
  }
  QCut* JoinMachinings(CCAMDoc& doc, const std::vector<CyberSpace*>& selection) override;
  bool AskPassword(const std::string&) override { return passwordOk; }

  // Both kinds of message box share this queue, in the order they are asked. An empty queue
  // answers IDNO, so an unexpected question declines instead of blocking the test.
  int Next(const std::string& text) {
    asked.push_back(text);
    if (answers.empty()) return platform::IDNO;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }

  struct Opened {
    document::Editor editor;
    CyberSpace* object;
    int mode;
  };
  std::deque<int> answers;
  std::vector<std::string> asked;
  std::vector<Opened> editors;
  std::string profilePath;
  int profileAnswer = document::kChangeProfileCancel;
  bool joinOk = false;
  bool realJoin = false;  // the program's own join
  bool passwordOk = true;
  bool editorsOpen = true;  // false: every editor is refused
};

// The joined machining: a copy of the first selected one, appended to the current piece.
inline QCut* ScriptedServices::JoinMachinings(CCAMDoc& doc, const std::vector<CyberSpace*>& selection) {
  // realJoin takes precedence over joinOk. Otherwise null stands for a failed join, also when the
  // first selected object is not a machining; that check must precede the cast.
  if (realJoin) return DocServices::JoinMachinings(doc, selection);
  if (!joinOk || selection.empty() || selection[0]->GetType() != OT_QCUT) return nullptr;
  auto* joined = new QCut(doc.m_currentBar, *static_cast<QCut*>(selection[0]));
  doc.m_currentBar->AddCut(joined);
  return joined;
}

struct Recorder : document::CDocObserver {
  // hints and objects grow together, so equal indexes belong to one update. Clearing one list
  // alone ends that pairing.
  void OnDocumentUpdate(CCAMDoc&, const void*, int hint, intptr_t object) override {
    hints.push_back(hint);
    objects.push_back(object);
  }
  void OnPresentation(CCAMDoc&, document::Presentation what, CyberSpace* object) override {
    shown.push_back({what, object});
  }
  bool Removed(const CyberSpace* o) const {
    for (const auto& [what, obj] : shown)
      if (what == document::Presentation::RemoveObject && obj == o) return true;
    return false;
  }
  std::vector<int> hints;
  std::vector<intptr_t> objects;
  std::vector<std::pair<document::Presentation, CyberSpace*>> shown;
};

// Owns everything a test touches; the order in which it is built and taken down matters, as the
// parts refer to each other.
class DocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    env_ = std::make_unique<ldt_test::SampleEnvironment>("doc_" + name);
    auto ui = std::make_unique<platform::ScriptedUi>();
    // The plain pointer is taken before the move, as the unique_ptr is empty afterwards.
    ui_ = ui.get();
    old_ = platform::SetUi(std::move(ui));
    dir_ = platform::PrivateTempFolder() / ("doc_test_" + name);  // goes at exit, even after a failed test
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    doc_ = std::make_unique<CCAMDoc>();
    doc_->settings = document::DocSettings{};
    doc_->settings.dxfFolder = env_->DxfFolder();
    doc_->settings.workFolder = env_->Folder();
    doc_->settings.tmpFolder = (dir_ / "tmp").string() + "/";
    services_ = std::make_shared<ScriptedServices>();
    doc_->services = services_;
    doc_->m_tools = ldt_test::OneTool();
    doc_->AddObserver(&rec_);
  }
  void TearDown() override {
    // The document goes first, while its observer, the UI and the sample environment still exist.
    // Putting the old UI back then ends the scripted one, so ui_ is not valid after that.
    doc_.reset();
    platform::SetUi(std::move(old_));
    env_.reset();
    fs::remove_all(dir_);
  }
  // Opens a sample piece; the test fails when it cannot.
  void Open(const std::string& name) {
    ASSERT_TRUE(doc_->OnOpenDocument(SamplePath(name))) << name;
    ASSERT_NE(doc_->m_currentBar, nullptr);
  }
  std::string Scratch(const std::string& name) const { return (dir_ / name).string(); }
  // Searches the boxes kept by the UI for a part of the text, so an earlier message in the same
  // test also counts.
  bool Shown(const std::string& key) const {
    for (const auto& b : ui_->Boxes())
      if (b.text.find(key) != std::string::npos) return true;
    return false;
  }

  std::unique_ptr<ldt_test::SampleEnvironment> env_;
  platform::ScriptedUi* ui_ = nullptr;
  std::unique_ptr<platform::UiService> old_;
  fs::path dir_;
  std::unique_ptr<CCAMDoc> doc_;
  std::shared_ptr<ScriptedServices> services_;
  Recorder rec_;
};

}  // namespace doc_test
