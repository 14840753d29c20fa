// The program's main window driven as a user drives it, under a virtual display: the window, the
// document and the 3D view the program itself uses. Every box is answered from the answers the
// test queues in the UI service beforehand, the password prompt by typing into it; nothing waits
// for a person.
#include <gmock/gmock.h>

#include <QApplication>
#include <QDockWidget>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <functional>
#include <thread>

#include "app/program_window.h"
#include "core/messages.h"
#include "document/cam_doc.h"
#include "document/save_path.h"
#include "model/qbar.h"
#include "tests/app/app_fixture.h"
#include "ui/machining_grid_model.h"
#include "ui/machining_grid_pane.h"
#include "ui/main_frame.h"
#include "ui/shell_document.h"
#include "ui/small_dialogs.h"

namespace app_window_test {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

class AppWindowTest : public app_test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    // The program's own lock: a second start of the installed program hands over to this window.
    lockName_ = "TornixMutex";
    frameCreated_ = [this](ui::CMainFrame& frame) { view_ = ShowView3d(frame, nullptr); };
    sash_ = (prog_ / "Ldt" / "SASH.ldt").string();
    jamb_ = (prog_ / "Ldt" / "JAMB.ldt").string();
    original_ = ReadText(sash_);
  }
  void TearDown() override {
    app_.reset();
    AppFixture::TearDown();
  }

  // The program started on SASH, its window shown.
  void Start() {
    app_ = Make(true);
    ASSERT_TRUE(app_->InitInstance({sash_}));
    ASSERT_NE(app_->MainFrame(), nullptr);
    ASSERT_NE(view_, nullptr) << "no 3D view: not on an X display";
    QApplication::processEvents();
  }
  ui::CMainFrame& Frame() { return *app_->MainFrame(); }
  CCAMDoc& Doc() { return *app_->Document()->Doc(); }
  ui::CCAMGridPane& Grid() { return *qobject_cast<ui::CCAMGridPane*>(Frame().GridPane()->widget()); }
  // The File menu's entry `index` (0 New, 1 Open).
  void FileMenu(int index) { Frame().menuBar()->actions().first()->menu()->actions().at(index)->trigger(); }

  // An edit typed into the machining grid: the group of the first machining.
  void Edit() {
    ASSERT_EQ(Grid().ApplyCellText(0, ui::kColGroup, "5"), ui::EditOutcome::Accepted);
    ASSERT_TRUE(Doc().IsModified());
  }
  std::string FirstGroupCell() {
    QTableWidgetItem* item = Grid().item(0, ui::kColGroup);
    return item ? item->text().toStdString() : std::string();
  }
  // Expects the save question about SASH as the last box shown.
  void ExpectSaveQuestion(size_t boxesBefore) {
    const auto boxes = ui_->Boxes();
    ASSERT_GT(boxes.size(), boxesBefore);
    const auto& question = boxes[boxesBefore];
    EXPECT_EQ(question.text, "SASH.ldt  " + GetMessageText("IDS_SAVE_CHANGES"));
    EXPECT_THAT(question.text, HasSubstr("Save the changes?"));
    EXPECT_EQ(question.style & platform::MB_TYPEMASK, platform::MB_YESNOCANCEL);
  }
  // Runs `work` on another thread while the window goes on handling its events.
  static void WhileTheWindowRuns(const std::function<void()>& work) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
      work();
      done = true;
    });
    while (!done) QApplication::processEvents(QEventLoop::AllEvents, 20);
    worker.join();
    QApplication::processEvents();
  }

  // The ways a user replaces the open document, each with the file it opens ("" for a new one).
  struct Replacement {
    const char* name;
    std::function<void(AppWindowTest&)> run;
    bool opensJamb;
  };
  static std::vector<Replacement> Replacements() {
    return {
        {"File New", [](AppWindowTest& t) { t.FileMenu(0); }, false},
        {"File Open",
         [](AppWindowTest& t) {
           t.ui_->QueueFile(t.jamb_);
           t.FileMenu(1);
         },
         true},
        {"a recent file",
         [](AppWindowTest& t) {
           const QList<QAction*> recent = t.Frame().RecentMenu()->actions();
           for (QAction* a : recent)
             if (a->text().endsWith(QString::fromStdString(t.jamb_))) return a->trigger();
           ADD_FAILURE() << "JAMB is not among the recent files";
         },
         true},
        {"a dropped file",
         [](AppWindowTest& t) {
           QMimeData data;
           data.setUrls({QUrl::fromLocalFile(QString::fromStdString(t.jamb_))});
           QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
           // Straight to the window: without a drag in progress the application would not pass it on.
           static_cast<QObject&>(t.Frame()).event(&drop);
           EXPECT_TRUE(drop.isAccepted());
         },
         true},
        {"a second start",
         [](AppWindowTest& t) {
           Run second;
           WhileTheWindowRuns([&] { second = t.RunProgram({t.jamb_}); });
           EXPECT_EQ(second.exitCode, 0) << second.output;
         },
         true},
    };
  }

  std::unique_ptr<CCAMApp> app_;
  view3d::CCAMOpenCascadeView* view_ = nullptr;
  std::string sash_, jamb_, original_;
};

TEST_F(AppWindowTest, EveryWayOfReplacingAnEditedPieceAsksFirst) {
  Start();
  // JAMB among the recent files, SASH open again.
  ASSERT_TRUE(app_->OpenDocumentFile(jamb_));
  ASSERT_TRUE(app_->OpenDocumentFile(sash_));
  for (const Replacement& r : Replacements()) {
    SCOPED_TRACE(r.name);
    Edit();
    // Cancel: everything as it was, the edit included.
    size_t before = ui_->Boxes().size();
    ui_->QueueAnswer(platform::IDCANCEL);
    r.run(*this);
    ExpectSaveQuestion(before);
    EXPECT_EQ(Doc().GetPathName(), sash_);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(FirstGroupCell(), "5");
    EXPECT_TRUE(Frame().isVisible());
    // No: the edit is dropped, the file stays as it was.
    before = ui_->Boxes().size();
    ui_->QueueAnswer(platform::IDNO);
    r.run(*this);
    ExpectSaveQuestion(before);
    EXPECT_EQ(Doc().GetPathName(), r.opensJamb ? jamb_ : std::string());
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(ReadText(sash_), original_);
    ASSERT_TRUE(app_->OpenDocumentFile(sash_));  // unmodified: no question
    EXPECT_NE(FirstGroupCell(), "5");
  }
}

TEST_F(AppWindowTest, ClosingAsksAndYesSaves) {
  Start();
  Edit();
  // Cancel keeps the window and the edit.
  size_t before = ui_->Boxes().size();
  ui_->QueueAnswer(platform::IDCANCEL);
  EXPECT_FALSE(Frame().close());
  ExpectSaveQuestion(before);
  EXPECT_TRUE(Frame().isVisible());
  EXPECT_TRUE(Doc().IsModified());
  EXPECT_EQ(FirstGroupCell(), "5");
  // A function still running keeps the window without a question.
  Doc().m_nFunction = FUNCTION_SIMULATE_ALL;
  before = ui_->Boxes().size();
  EXPECT_FALSE(Frame().close());
  ASSERT_EQ(ui_->Boxes().size(), before + 1);
  EXPECT_EQ(ui_->Boxes().back().style & platform::MB_TYPEMASK, platform::MB_OK);
  Doc().m_nFunction = FUNCTION_NONE;
  // Yes saves (over the piece's own file, which the program asks about too).
  before = ui_->Boxes().size();
  ui_->QueueAnswer(platform::IDYES);
  ui_->QueueAnswer(platform::IDYES);
  FileMenu(0);
  ExpectSaveQuestion(before);
  EXPECT_NE(ReadText(sash_), original_);
  ASSERT_TRUE(app_->OpenDocumentFile(sash_));
  EXPECT_EQ(FirstGroupCell(), "5");
  // No closes.
  Edit();
  before = ui_->Boxes().size();
  ui_->QueueAnswer(platform::IDNO);
  EXPECT_TRUE(Frame().close());
  ExpectSaveQuestion(before);
  EXPECT_FALSE(Frame().isVisible());
}

TEST_F(AppWindowTest, AProtectedPieceAsksForItsEditPassword) {
  Start();
  const std::string locked = (prog_ / "Ldt" / "LOCKED.ldt").string();
  Doc().m_currentBar->editPassword = "Secret";
  ASSERT_TRUE(document::SavePieceAt(*Doc().m_currentBar, locked, false));
  Doc().m_currentBar->editPassword.clear();
  struct Case {
    std::vector<std::string> typed;  // each typed into the prompt, then OK
    bool readOnly;                   // the prompt's read-only button at the end
  };
  for (const Case& c : {Case{{"secret", "Secret"}, false}, Case{{"wrong"}, true}}) {
    SCOPED_TRACE(c.typed.back());
    int prompts = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* prompt = qobject_cast<ui::CAskPasswordDlg*>(QApplication::activeModalWidget());
      if (!prompt) return;
      answer.stop();
      ++prompts;
      for (const std::string& text : c.typed) {
        prompt->Entry()->setText(QString::fromStdString(text));
        prompt->OkButton()->click();
      }
      if (c.readOnly) prompt->CancelButton()->click();
    });
    answer.start(20);
    const size_t before = ui_->Boxes().size();
    ui_->QueueFile(locked);
    FileMenu(1);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(Doc().GetPathName(), locked);
    EXPECT_EQ(Doc().IsBarLocked(Doc().GetCurrentBarIndex()), c.readOnly);
    // One warning for each wrong code; the prompt stayed open after it.
    const auto boxes = ui_->Boxes();
    const size_t wrong = c.readOnly ? c.typed.size() : c.typed.size() - 1;
    EXPECT_EQ(boxes.size() - before, wrong);
  }
}

}  // namespace
}  // namespace app_window_test
