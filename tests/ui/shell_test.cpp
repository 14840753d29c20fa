// The Qt shell: the UI service's boxes, progress and prompts, the translation helpers, the main
// frame's panes, the splash, the password prompt, the help window and the version texts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "platform/dynlib.h"
#include "ui/about_dlg.h"
#include "ui/file_version_info.h"
#include "ui/main_frame.h"
#include "ui/progress_window.h"
#include "ui/qt_ui_service.h"
#include "ui/small_dialogs.h"
#include "ui/splash_wnd.h"
#include "ui/ui_helpers.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;

// Qualified names such as Qt::WaitCursor still find the namespace, because a lookup before ::
// skips functions. argc, the name and argv are static since QApplication keeps referring to them
// for as long as it lives.
QApplication& Qt() {
  static int argc = 1;
  static char name[] = "ui_shell_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Runs `act` on the modal widget once it is up.
void WhenModal(std::function<void(QWidget*)> act) {
  // Must be called before the call that blocks: the zero timer fires once an event loop runs,
  // which is the dialog's own loop. With no modal widget up yet it arms itself again, so a dialog
  // that opens late is still found. `act` is copied into the timer, but what it captures by
  // reference has to outlive the dialog.
  QTimer::singleShot(0, [act] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) {
      WhenModal(act);
      return;
    }
    act(w);
  });
}

// Gives each test its own folder, message file and runtime data, with the global cpdata pointing
// at that data while the test runs. The texts the tests expect, such as "Machinings" for
// IDS_GRID_PANE, come from the message file written in SetUp.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Qt();
    dir_ = platform::PrivateTempFolder() /  // goes at exit, even after a failed test
           ("tornix-shell-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir_);
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before LoadMessageFile reads it. Each line is a key, a tab and the text.
    std::ofstream(dir_ / "Tornix.MSG") << "IDS_GRID_PANE\tMachinings\nIDS_TITLE\tThe title\nIDS_PASSWORD_NON_CORRETTA\tWrong code\n"
                                          "RIB_FILE\tFile\nIDS_COL\tColumn\n";
    data_ = std::make_unique<CTornixRuntimeData>(dir_.string() + "/", (dir_ / "Tornix.INI").string());
    // The global is set before the messages are loaded. If loading fails, the assertion skips the
    // test body, but TearDown still runs and clears the pointer.
    cpdata = data_.get();
    ASSERT_TRUE(cpdata->LoadMessageFile());
  }
  void TearDown() override {
    // Cleared before the object goes, so the global does not point at freed data.
    cpdata = nullptr;
    data_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
  std::unique_ptr<CTornixRuntimeData> data_;
};

TEST_F(ShellTest, MessageBoxAnswersWithTheWindowsCodes) {
  ui::QtUiService service;
  struct Case {
    unsigned style;
    QMessageBox::StandardButton press;
    int answer;
  };
  // Style, button to press and code expected back. The icon bits are combined in two rows and
  // leave the answer alone: MB_YESNO | MB_ICONQUESTION with No still gives IDNO.
  const Case cases[] = {{platform::MB_OK, QMessageBox::Ok, platform::IDOK},
                        {platform::MB_YESNO | platform::MB_ICONQUESTION, QMessageBox::No, platform::IDNO},
                        {platform::MB_YESNOCANCEL, QMessageBox::Cancel, platform::IDCANCEL},
                        {platform::MB_OKCANCEL | platform::MB_ICONWARNING, QMessageBox::Ok, platform::IDOK},
                        {platform::MB_RETRYCANCEL, QMessageBox::Retry, platform::IDRETRY},
                        {platform::MB_ABORTRETRYIGNORE, QMessageBox::Ignore, platform::IDIGNORE}};
  for (const Case& c : cases) {
    QString shownText, shownTitle;
    WhenModal([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(box, nullptr);
      shownText = box->text();
      shownTitle = box->windowTitle();
      box->button(c.press)->click();
    });
    // The text goes in with é as the single byte E9 and has to appear as the same letter in
    // Unicode. The empty title is replaced by "Tornix".
    EXPECT_EQ(service.MessageBox("Caf\xE9 text", "", c.style), c.answer);
    EXPECT_EQ(shownText, QString::fromUtf8("Café text"));
    EXPECT_EQ(shownTitle, "Tornix");
  }
  // Closed without a button: Cancel where the box has one.
  WhenModal([](QWidget* w) { w->close(); });
  EXPECT_EQ(service.MessageBox("x", "T", platform::MB_YESNOCANCEL), platform::IDCANCEL);
}

TEST_F(ShellTest, ProgressWithLogListExtraButtonAndCancel) {
  ui::QtUiService service;
  // The options go in before ProgressBegin, which builds the window from them: 2 | 4 | 8 brings
  // the list, the extra button and the cancel button checked below.
  service.ProgressSetOptions(2 | 4 | 8, "Details");
  service.ProgressBegin("Loading", 10);
  ui::ProgressWindow* w = service.Progress();
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->Log(), nullptr);
  ASSERT_NE(w->ExtraButton(), nullptr);
  ASSERT_NE(w->CancelButton(), nullptr);
  EXPECT_EQ(w->ExtraButton()->text(), "Details");
  EXPECT_TRUE(service.ProgressStep(3, "first"));
  // The number is a position, not an increment: 3 and then 5 leave the bar at 5, not 8.
  EXPECT_TRUE(service.ProgressStep(5, "second"));
  EXPECT_EQ(w->Bar()->value(), 5);
  ASSERT_EQ(w->Log()->count(), 2);
  EXPECT_EQ(w->Log()->item(1)->text(), "second");
  EXPECT_FALSE(service.ProgressExtraPressed());
  w->ExtraButton()->click();
  // Reading the press uses it up: one click gives true once and then false.
  EXPECT_TRUE(service.ProgressExtraPressed());
  EXPECT_FALSE(service.ProgressExtraPressed());
  w->CancelButton()->click();
  // After the cancel click the next step returns false, which tells the caller to stop. `w` is not
  // used past ProgressEnd, where Progress() becomes null.
  EXPECT_FALSE(service.ProgressStep(6, {}));
  service.ProgressEnd();
  EXPECT_EQ(service.Progress(), nullptr);
  // The next progress has no list unless asked again; texts go to its status line.
  service.ProgressBegin("Plain", 3);
  EXPECT_EQ(service.Progress()->Log(), nullptr);
  EXPECT_EQ(service.Progress()->ExtraButton(), nullptr);
  service.ProgressStep(1, "status");
  EXPECT_EQ(service.Progress()->Status()->text(), "status");
  service.ProgressEnd();
}

TEST_F(ShellTest, BusyCursorNests) {
  ui::QtUiService service;
  service.SetBusy(true);
  service.SetBusy(true);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  service.SetBusy(false);
  // Two calls with true need two with false; after the first the cursor is still there.
  EXPECT_NE(QApplication::overrideCursor(), nullptr);
  service.SetBusy(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  service.SetBusy(false);  // one too many does nothing
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ShellTest, ValuePrompts) {
  // A comma counts as the decimal sign and blanks around the number are dropped. The whole text
  // has to be a number, so "12x" below fails instead of giving 12.
  const std::pair<const char*, double> typed[] = {{"12.5", 12.5}, {" 12,5 ", 12.5}, {"-3", -3}};
  for (const auto& [text, value] : typed) {
    double v = 0;
    EXPECT_TRUE(ui::ParseTypedReal(text, v)) << text;
    EXPECT_DOUBLE_EQ(v, value);
  }
  double v = 0;
  for (const char* bad : {"", "12x", "1.2.3", "abc"}) EXPECT_FALSE(ui::ParseTypedReal(bad, v)) << bad;

  ui::QtUiService service;
  // A refused text asks again; the second text is taken.
  int asked = 0;
  // A named std::function, so that it can arm itself again from inside. The first pass types
  // "twelve" and raises `asked` to 1, which arms the second; that one types "7,25", makes it 2 and
  // stops.
  std::function<void(QWidget*)> answer = [&](QWidget* w) {
    auto* d = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(d, nullptr);
    d->setTextValue(asked++ == 0 ? "twelve" : "7,25");
    d->accept();
    if (asked == 1) WhenModal(answer);
  };
  WhenModal(answer);
  EXPECT_EQ(service.AskRealValue("Length", "", 1.0), std::optional<double>(7.25));
  EXPECT_EQ(asked, 2);
  WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_EQ(service.AskTextValue("Name", "", "A"), std::nullopt);
  WhenModal([](QWidget* w) {
    auto* d = qobject_cast<QInputDialog*>(w);
    EXPECT_EQ(d->textValue(), "A");
    d->setTextValue(QString::fromUtf8("Bé"));
    d->accept();
  });
  // The way back of the message box's conversion: é typed as Unicode returns as the single byte
  // E9.
  EXPECT_EQ(service.AskTextValue("Name", "", "A"), std::optional<std::string>("B\xE9"));
}

TEST_F(ShellTest, FileFiltersAndTranslations) {
  // Label and pattern alternate between the bars. A label that already shows its pattern gets it
  // rewritten with blanks for semicolons; "All" shows none, so (*.*) is added. Pairs are joined
  // with ;; and the closing || adds no entry.
  EXPECT_EQ(ui::ToQtFilter("Tornix Files (*.ldt;*.zud)|*.ldt;*.zud||"), "Tornix Files (*.ldt *.zud)");
  EXPECT_EQ(ui::ToQtFilter("PROGRAM file (*.prg)|*.prg|All|*.*"), "PROGRAM file (*.prg);;All (*.*)");

  QWidget dialog;
  dialog.setWindowTitle("IDS_TITLE");
  auto* label = new QLabel("IDS_GRID_PANE", &dialog);
  auto* plain = new QLabel("not a key", &dialog);
  auto* button = new QPushButton("RIB_FILE", &dialog);
  EXPECT_EQ(ui::TranslateDialogStrings(&dialog), 3);
  EXPECT_EQ(dialog.windowTitle(), "The title");
  EXPECT_EQ(label->text(), "Machinings");
  EXPECT_EQ(plain->text(), "not a key");
  EXPECT_EQ(button->text(), "File");
  QMenu menu("RIB_FILE");
  menu.addAction("IDS_GRID_PANE");
  menu.addMenu("IDS_TITLE")->addAction("IDS_COL");
  // Four texts: the menu's title, its action, the submenu's title and the action inside it, so the
  // translation goes down into submenus.
  EXPECT_EQ(ui::TranslateMenu(&menu), 4);
  EXPECT_EQ(menu.title(), "File");
  EXPECT_EQ(menu.actions()[1]->menu()->actions()[0]->text(), "Column");

  QTreeWidget list;
  ui::SetListColumns(&list, {{"IDS_COL", 80}, {"Name", 0}});
  EXPECT_EQ(list.columnCount(), 2);
  EXPECT_EQ(list.headerItem()->text(0), "Column");
  EXPECT_EQ(list.columnWidth(0), 80);
  // The key finds the column although its header now reads "Column"; a name with no column gives
  // -1.
  EXPECT_EQ(ui::FindListColumn(&list, "IDS_COL"), 0);
  EXPECT_EQ(ui::FindListColumn(&list, "Name"), 1);
  EXPECT_EQ(ui::FindListColumn(&list, "Other"), -1);
  EXPECT_EQ(ui::LoadCursorResource(ui::CursorResource::Wait).shape(), Qt::WaitCursor);
}

TEST_F(ShellTest, MainFramePanesAndLocks) {
  ui::CMainFrame frame({});
  ASSERT_TRUE(frame.CreateDockingWindows());
  frame.DockPanes();
  EXPECT_EQ(frame.GridPane()->windowTitle(), "Machinings");
  EXPECT_EQ(frame.TreePane()->property("paneId").toInt(), 105);
  EXPECT_EQ(frame.dockWidgetArea(frame.TreePane()), Qt::LeftDockWidgetArea);
  EXPECT_EQ(frame.dockWidgetArea(frame.ViewPane()), Qt::RightDockWidgetArea);
  EXPECT_EQ(frame.tabifiedDockWidgets(frame.ViewPane()), QList<QDockWidget*>{frame.GridPane()});
  frame.ResetPanes(false, false);
  for (QDockWidget* p : {frame.TreePane(), frame.GridPane(), frame.ViewPane()}) {
    EXPECT_TRUE(frame.PaneLocked(p));
    EXPECT_FALSE(p->features() & QDockWidget::DockWidgetClosable);
  }
  frame.ResetPanes(true, true);
  for (QDockWidget* p : {frame.TreePane(), frame.GridPane(), frame.ViewPane()}) {
    EXPECT_FALSE(frame.PaneLocked(p));
    EXPECT_TRUE(p->features() & QDockWidget::DockWidgetFloatable);
  }
  EXPECT_EQ(frame.ApplicationLook(), 216);
  EXPECT_EQ(frame.windowTitle(), "Untitled - Tornix");
}

TEST_F(ShellTest, SplashClosesOnInputAndTakesIt) {
  bool closed = false;
  ui::CSplashWnd::ShowSplash([&] { closed = true; });
  ASSERT_NE(ui::CSplashWnd::Current(), nullptr);
  ui::CSplashWnd::ShowSplash();  // only one
  QWidget other;
  other.show();
  QTest::mouseClick(&other, Qt::LeftButton);
  EXPECT_EQ(ui::CSplashWnd::Current(), nullptr);
  EXPECT_TRUE(closed);
  // Without input it goes after three seconds.
  closed = false;
  ui::CSplashWnd::ShowSplash([&] { closed = true; });
  // qWait keeps the event loop going, so the splash's timer can fire. It must still be up at 2.5
  // seconds and be gone by about 4.5.
  QTest::qWait(2500);
  EXPECT_FALSE(closed);
  EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 2000));
}

TEST_F(ShellTest, PasswordPrompt) {
  // The scripted UI records the warning box; a real one would block the click below until
  // answered.
  platform::ScopedUi scoped(std::make_unique<platform::ScriptedUi>());
  auto* shown = static_cast<platform::ScriptedUi*>(&platform::Ui());
  EXPECT_TRUE(ui::CAskPasswordDlg::Matches("", ""));
  EXPECT_FALSE(ui::CAskPasswordDlg::Matches("Secret", "secret"));
  ui::CAskPasswordDlg dialog("Secret", "Admin", "", "Cancel");
  EXPECT_EQ(dialog.FirstLine()->text(), "Admin");
  EXPECT_EQ(dialog.CancelButton()->text(), "Cancel");
  EXPECT_EQ(dialog.windowTitle(), "Tornix");
  EXPECT_EQ(dialog.Entry()->echoMode(), QLineEdit::Password);
  // Case counts, so this is a wrong password: one warning, an emptied entry and a dialog that
  // stays open for the next try.
  dialog.Entry()->setText("secret");
  dialog.OkButton()->click();
  EXPECT_EQ(dialog.result(), 0);  // still open
  EXPECT_TRUE(dialog.Entry()->text().isEmpty());
  ASSERT_EQ(shown->Boxes().size(), 1u);
  EXPECT_EQ(shown->Boxes()[0].text, "Wrong code");
  EXPECT_EQ(shown->Boxes()[0].style, platform::MB_OK | platform::MB_ICONWARNING);
  dialog.Entry()->setText("Secret");
  dialog.OkButton()->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ShellTest, HelpPageBesideItsParent) {
  // A path with .. or an absolute path gives an empty name instead of a file.
  EXPECT_EQ(ui::CHelpDialog::PageFile("../secret.html"), "");
  EXPECT_EQ(ui::CHelpDialog::PageFile("/etc/passwd"), "");
  QWidget parent;
  parent.setGeometry(400, 300, 300, 200);
  parent.show();
  ui::CHelpDialog help(&parent, "QuoteZ.html");
  help.show();
  QApplication::processEvents();
  // Compared are the help window's outer right edge and the parent's inner top left corner.
  // right() is the last pixel inside, hence the + 1: an edge at x = 400 has right() = 399.
  const QPoint origin = parent.mapToGlobal(QPoint(0, 0));
  // Within the frame the window system adds after the move.
  EXPECT_NEAR(help.frameGeometry().right() + 1, origin.x(), 4);
  EXPECT_NEAR(help.frameGeometry().top(), origin.y(), 4);
  EXPECT_LT(help.frameGeometry().left(), origin.x() - 100);
}

TEST_F(ShellTest, VersionTexts) {
  struct Case {
    uint16_t major, minor, sub, build, kind;
    bool withBuild;
    const char* text;
  };
  // The sub number shows only when it is not 0, kind 1 adds BETA and 2 adds ALPHA, and the build
  // appears on request: 5, 2, 1, 123 with kind 1 gives "5.2/1 BETA  Build 123".
  const Case cases[] = {{5, 2, 0, 123, 0, true, "5.2  Build 123"}, {5, 2, 1, 123, 1, true, "5.2/1 BETA  Build 123"},
                        {5, 2, 0, 7, 2, true, "5.2 ALPHA  Build 7"}, {5, 2, 1, 9, 0, false, "5.2/1"},
                        {5, 2, 0, 9, 0, false, "5.2"}};
  for (const Case& c : cases) {
    ui::CFileVersionInfo info;
    info.SetVersion(c.major, c.minor, c.sub, c.build, c.kind);
    EXPECT_EQ(info.FormatVersion(c.withBuild), c.text);
  }
  ui::CFileVersionInfo none;
  EXPECT_FALSE(none.Load("c:\\Tak\\Tak.exe"));
  EXPECT_EQ(none.FormatVersion(true), "");
  EXPECT_EQ(none.GetFileVersionText(), "");
  ui::CFileVersionInfo kernel;
  EXPECT_TRUE(kernel.Load("TKernel.dll"));
  EXPECT_EQ(kernel.GetFileVersionText().substr(0, 2), "7.");
}

}  // namespace

namespace {

TEST_F(ShellTest, FileChoice) {
  std::ofstream(dir_ / "A.ldt") << "x";
  ui::QtUiService service;
  platform::FileChoice choice;
  choice.title = "Open";
  choice.initialPath = dir_.string();
  choice.filter = "Tornix Files (*.ldt;*.zud)|*.ldt;*.zud||";
  QStringList filters;
  WhenModal([&](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(d, nullptr);
    filters = d->nameFilters();
    d->selectFile(QString::fromStdString((dir_ / "A.ldt").string()));
    // QFileDialog makes accept() protected, so the slot is called by name.
    QMetaObject::invokeMethod(d, "accept");
  });
  EXPECT_EQ(service.ChooseFile(choice), std::optional<std::string>((dir_ / "A.ldt").string()));
  EXPECT_EQ(filters, QStringList{"Tornix Files (*.ldt *.zud)"});
  WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_EQ(service.ChooseFile(choice), std::nullopt);
}

TEST_F(ShellTest, AboutBoxWithoutTheLotProgram) {
  const std::vector<std::string> fields = ui::AboutBoxFields();
  ASSERT_EQ(fields.size(), 6u);
  // rfind from position 0 tests for a beginning, so what follows the dash is left open.
  EXPECT_EQ(fields[0].rfind("\nTornix  ver. 5.0.0  Build 0 - ", 0), 0u) << fields[0];
  EXPECT_EQ(fields[3], "");  // lot program
  EXPECT_EQ(fields[4], "");  // its driver
  EXPECT_EQ(fields[5].rfind("OpenCascade 7.", 0), 0u);
  EXPECT_EQ(cpdata->OccVersion.substr(0, 2), "7.");
}

}  // namespace

namespace {

// The service the program installs is the one a shared library of the suite reaches.
TEST_F(ShellTest, LibrariesReachTheInstalledService) {
  platform::ScopedUi scoped(std::make_unique<ui::QtUiService>());
  // `lib` has to stay alive until probe() has returned, as the function's code belongs to the
  // loaded library.
  auto lib = platform::DynLib::Load("TornixUiProbe.dll");
  ASSERT_NE(lib, nullptr);
  auto probe = lib->Function<int (*)()>("TornixUiProbe");
  ASSERT_NE(probe, nullptr);
  QString text;
  WhenModal([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    text = box->text();
    box->button(QMessageBox::Yes)->click();
  });
  EXPECT_EQ(probe(), platform::IDYES);
  EXPECT_EQ(text, "from a library");
}

}  // namespace

namespace {

TEST_F(ShellTest, FolderPicker) {
  fs::create_directories(dir_ / "Work");
  QString opened;
  WhenModal([&](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(d, nullptr);
    opened = d->directory().absolutePath();
    QMetaObject::invokeMethod(d, "accept");
  });
  // Accepting without a selection returns the folder that was opened, with a slash added at the
  // end.
  EXPECT_EQ(ui::BrowseForFolder((dir_ / "Work").string(), "Choose"), (dir_ / "Work").string() + "/");
  EXPECT_EQ(opened.toStdString(), (dir_ / "Work").string());
  // A folder that does not exist opens the current one; cancel gives nothing.
  WhenModal([&](QWidget* w) {
    opened = qobject_cast<QFileDialog*>(w)->directory().absolutePath();
    qobject_cast<QDialog*>(w)->reject();
  });
  EXPECT_EQ(ui::BrowseForFolder((dir_ / "none").string(), "Choose"), "");
  EXPECT_EQ(opened.toStdString(), fs::current_path().string());
}

}  // namespace
