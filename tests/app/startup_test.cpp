// The start-up of the program on the sample installation: its failures, its switches, the main
// window with the sample piece, the single instance.
#include <QApplication>

#include <BRepPrimAPI_MakeBox.hxx>
#include <STEPControl_Writer.hxx>

#include <gmock/gmock.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>

#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QVariant>
#include <iostream>

#include "core/runtime_data.h"
#include "model/geometry/machine_components.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "tests/app/app_fixture.h"
#include "ui/main_frame.h"
#include "ui/shell_document.h"
#include "ui/splash_wnd.h"

namespace app_test {
namespace {

using ::testing::HasSubstr;

// Expected text of the box in three languages. It is compared whole, so a changed line break or
// accent fails the test as much as a changed word.
constexpr const char* kNoMessages =
    "Non riesco a caricare il file messaggi.\nI can't load messages file.\nJe ne trouve pas l'archive des messages.";

// Adds nothing to the fixture and only gives these tests their own suite name. The unnamed
// namespace is reopened further down in this file, so a later block adds one more test to the same
// class.
class StartupTest : public AppFixture {};

TEST_F(StartupTest, MissingMessageFileEndsWithTheThreeLanguageBox) {
  Remove(prog_ / "Tornix.MSG");
  auto app = Make();
  EXPECT_FALSE(app->InitInstance({}));
  EXPECT_EQ(app->ExitCodeOfStartup(), CCAMApp::kExitNoMessageFile);
  // The count is asserted rather than expected because the next lines index the first box, and a
  // wrong count must end the test before that.
  ASSERT_EQ(ui_->Boxes().size(), 1u);
  EXPECT_EQ(ui_->Boxes()[0].text, kNoMessages);
  EXPECT_EQ(ui_->Boxes()[0].caption, "Tornix");
  EXPECT_EQ(ui_->Boxes()[0].style, platform::MB_OK | platform::MB_ICONERROR);
  EXPECT_EQ(app->MainFrame(), nullptr);
  EXPECT_TRUE(started_.empty());
}

// Each case builds its own options instead of calling Make(), because the console text has to be
// caught. A false result together with kExitOk means that the switch has done its work and no
// window is to follow.
TEST_F(StartupTest, ConsoleSwitchesEndWithoutAWindow) {
  struct Case {
    std::vector<std::string> args;
    std::string printed;
  };
  // The third case shows that /machine is applied before the name is printed: the answer is Other,
  // not the installed SAMPLE_ALU.
  const Case cases[] = {{{"/help"}, "Tornix command line HELP"},
                        {{"/return_current_machine"}, "SAMPLE_ALU\n"},
                        {{"/machine:Other", "/return_current_machine"}, "Other\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    std::string printed;
    CCAMApp::Options o;
    o.programFolder = ProgramFolder();
    // The text is appended, so output that arrives in several calls is still seen whole. The
    // string is declared before the program object and therefore outlives the callback that refers
    // to it.
    o.console = [&](const std::string& t) { printed += t; };
    o.showWindow = false;
    CCAMApp app(o);
    EXPECT_FALSE(app.InitInstance(c.args));
    EXPECT_EQ(app.ExitCodeOfStartup(), CCAMApp::kExitOk);
    EXPECT_THAT(printed, HasSubstr(c.printed));
    EXPECT_EQ(app.MainFrame(), nullptr);
  }
}

// Two runs against one stored value: /reset_toolbars has to leave the key in place, and /reset has
// to remove it and end the start-up with kExitOk.
TEST_F(StartupTest, ResetDeletesTheRegistryKeyResetToolbarsDoesNot) {
  auto& reg = platform::Registry::Get(platform::RegistryRoot::CurrentUser);
  const char* key = "Software\\Brevanta s.r.l.\\Tornix\\Workspace50";
  ASSERT_TRUE(reg.SetString(key, "x", "1"));
  {
    // The inner block destroys the first program object before the second is made, so the two runs
    // do not overlap.
    auto app = Make();
    app->InitInstance({"/reset_toolbars", "/galvorn"});
    EXPECT_TRUE(reg.KeyExists(key));
  }
  auto app = Make();
  EXPECT_FALSE(app->InitInstance({"/reset"}));
  EXPECT_EQ(app->ExitCodeOfStartup(), CCAMApp::kExitOk);
  // The check is made one level above the key that was written, so it passes only if the whole
  // Tornix branch went and not just Workspace50.
  EXPECT_FALSE(reg.KeyExists("Software\\Brevanta s.r.l.\\Tornix"));
  EXPECT_THAT(Log(), HasSubstr("Tornix RegKeys deleted!"));
}

TEST_F(StartupTest, IniTemplateReplacesOnlyAMissingIni) {
  fs::rename(prog_ / "Tornix.INI", prog_ / "Tornix.X_");
  {
    auto app = Make();
    app->InitInstance({"/galvorn"});
  }
  EXPECT_TRUE(fs::exists(prog_ / "Tornix.INI"));
  EXPECT_FALSE(fs::exists(prog_ / "Tornix.X_"));
  // The template names a different machine from the INI. If it were taken by mistake, MachineName
  // would read TEMPLATE instead of SAMPLE_ALU.
  WriteFile(prog_ / "Tornix.X_", "[GENERAL]\nMACHINE_NAME=TEMPLATE\n");
  auto app = Make();
  app->InitInstance({"/galvorn"});
  EXPECT_TRUE(fs::exists(prog_ / "Tornix.X_"));
  EXPECT_EQ(cpdata->MachineName, "SAMPLE_ALU");
}

}  // namespace
}  // namespace app_test

namespace app_test {
namespace {

using ::testing::HasSubstr;

// The log lines in the order given, each after the one before.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& lines) {
  // Offset where the next search begins. It moves past each match, so one piece of text cannot
  // serve two entries: for "a b a" and the lines a, a, the matches are at 0 and 4. Other log lines
  // may stand in between.
  size_t at = 0;
  for (const std::string& line : lines) {
    const size_t found = text.find(line, at);
    // ASSERT_NE leaves only this helper, at the first missing line; the calling test goes on. The
    // message carries the offset and the whole log, so the step that is out of order can be found.
    ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << line << "\n" << text;
    at = found + line.size();
  }
}

// The start-up steps of a run on the sample piece, in their order.
std::vector<std::string> SampleSteps(const std::string& prog, const std::string& piece) {
  // The folder must end with its separator, since file names are appended directly: "/x/" gives
  // "/x/Tornix.INI". Entries are matched as substrings, so a log line may hold more text around
  // them. Steps taken before "logs opened" must reach the log too, and the failed database
  // connection is expected and must not keep the start-up from becoming ready.
  return {"Cmdline - Tornix " + piece,
          "Start-up: program folder " + prog,
          "Start-up: command line",
          "Start-up: registry key Software\\Brevanta s.r.l.\\Tornix\\Workspace50",
          "Start-up: program INI " + prog + "Tornix.INI",
          "Start-up: runtime data built",
          "Start-up: single-instance lock taken",
          "Start-up: logs opened",
          "Start-up: settings loaded, configuration SAMPLE_ALU",
          "Start-up: configurator loaded",
          "Start-up: message file " + prog + "Tornix.MSG",
          "Start-up: configuration folders set for SAMPLE_ALU",
          "MachineName = SAMPLE_ALU",
          "WorkDir = C:\\Tornix\\Cam\\",
          "Start-up: profile reference data ready",
          "Start-up: qvpDAL",
          "Start-up: machine description loaded",
          "Start-up: MUtensa bound",
          "Looking for HoraluxPlugin",
          "Start-up: main frame created",
          "File: " + piece,
          "Start-up: document opened: SASH (TUBES RT6040)",
          "Start-up: main window shown",
          "CCAMApp::InitInstance: Database Connection FAILED",
          "Start-up: ready"};
}

// Separate suite for the runs that go beyond the switches, most of them up to a main window or an
// opened document, inside the test process.
class StartupRunTest : public AppFixture {};

TEST_F(StartupRunTest, ReachesTheMainWindowWithTheSamplePiece) {
  const std::string piece = (prog_ / "Ldt" / "SASH.ldt").string();
  {
    auto app = Make();
    // These two assertions guard the dereferences below: without a main frame, the checks on
    // title, status and panes would crash instead of failing.
    ASSERT_TRUE(app->InitInstance({piece}));
    ASSERT_NE(app->MainFrame(), nullptr);
    EXPECT_EQ(app->Document()->PieceName(), "SASH (TUBES RT6040)");
    EXPECT_THAT(app->MainFrame()->windowTitle().toStdString(), HasSubstr("SASH.ldt - Tornix"));
    EXPECT_THAT(app->MainFrame()->StatusPiece()->text().toStdString(), HasSubstr("SASH (TUBES RT6040)"));
    EXPECT_FALSE(app->SplashShown());
    EXPECT_TRUE(ui_->Boxes().empty());
    EXPECT_EQ(cpdata->MachineName, "SAMPLE_ALU");
    EXPECT_EQ(cpdata->WorkFolders.WorkFolder, "C:\\Tornix\\Cam\\");
    // The temporary folder under the user's local data survives the folder update.
    EXPECT_EQ(cpdata->WorkFolders.TmpFolder.rfind((root_ / "data" / "Brevanta" / "Tornix" / "~TMP").string(), 0), 0u)
        << cpdata->WorkFolders.TmpFolder;
    EXPECT_EQ(app->MainFrame()->TreePane()->property("paneId").toInt(), ui::CMainFrame::kTreePaneId);
  }
  // The runtime data lives only as long as the program object, so checks on cpdata belong inside
  // the block above. The log is read after the block because its closing line is written when the
  // program ends.
  EXPECT_EQ(cpdata, nullptr);
  ExpectInOrder(Log(), SampleSteps(ProgramFolder(), piece));
  EXPECT_THAT(Log(), HasSubstr("Tornix ends"));
}

TEST_F(StartupRunTest, FailuresGiveTheirMessageAndExitCode) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::vector<std::string> args;
    int exitCode;
    std::string box;  // empty: no box
    bool valnith;
  };
  const std::string missing = (prog_ / "Ldt" / "NOT_THERE.ldt").string();
  const fs::path conf = root_ / "root" / "C" / "ProgramData" / "Brevanta" / "BVTConf" / "BVTConf.xml";
  // The cases run in this order on one installation, so what one of them prepares is still there
  // for the next. The lambdas refer to local variables and run inside this test only.
  const Case cases[] = {
      {"command-line file missing", [] {}, {missing}, CCAMApp::kExitFileNotFound,
       "Cannot load the piece file.\n" + missing, false},
      {"not a piece file", [&] { WriteFile(prog_ / "Ldt" / "BAD.ldt", "no piece"); },
       {(prog_ / "Ldt" / "BAD.ldt").string()}, CCAMApp::kExitOpenFailed,
       "Cannot load the piece file.\n" + (prog_ / "Ldt" / "BAD.ldt").string(), false},
      // Last: it leaves the installation without a configuration.
      {"missing configuration", [&] { Remove(conf); }, {}, CCAMApp::kExitConfiguration,
       "No machine configuration is available: SAMPLE_ALU", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    // Clears the starts recorded by the case before, so that the comparison at the end of the loop
    // sees this case alone.
    started_.clear();
    // A fresh scripted interface for each case makes the box count start at zero. Ownership moves
    // to the scoped object, so the plain pointer is kept for the checks and is valid only while
    // that object holds the interface.
    auto ui = std::make_unique<platform::ScriptedUi>();
    platform::ScriptedUi* shown = ui.get();
    platform::ScopedUi scoped(std::move(ui));
    auto app = Make();
    EXPECT_FALSE(app->InitInstance(c.args));
    EXPECT_EQ(app->ExitCodeOfStartup(), c.exitCode);
    EXPECT_EQ(app->MainFrame(), nullptr);
    if (c.box.empty()) {
      EXPECT_TRUE(shown->Boxes().empty());
    } else {
      ASSERT_EQ(shown->Boxes().size(), 1u);
      EXPECT_EQ(shown->Boxes()[0].text, c.box);
      // The mask keeps only the button kind, so this proves a plain OK box and leaves the icon
      // unchecked.
      EXPECT_EQ(shown->Boxes()[0].style & platform::MB_TYPEMASK, platform::MB_OK);
    }
    // The whole list is compared, so an unexpected start fails as well as a missing one. Valnith
    // is started only for the missing configuration, not for a bad piece file.
    EXPECT_EQ(started_, c.valnith ? std::vector<std::string>{(prog_ / "Valnith").string()}
                                  : std::vector<std::string>{});
  }
}

TEST_F(StartupRunTest, AutoSavedPieceIsOfferedWhenNoFileIsNamed) {
  const fs::path autosave = root_ / "autosave";
  fs::create_directories(autosave);
  fs::copy_file(prog_ / "Ldt" / "JAMB.ldt", autosave / "A.ldt");
  // The folder goes into the INI before the program is made, as the start-up reads it from there.
  // The value is written with a trailing slash.
  platform::IniWriteString((prog_ / "Tornix.INI").string(), "AUTOSAVE", "FOLDER", autosave.string() + "/");
  // The answer is queued ahead because the question comes up inside InitInstance. The first box is
  // that yes/no question, the second reports the recovery.
  ui_->QueueAnswer(platform::IDYES);
  auto app = Make();
  ASSERT_TRUE(app->InitInstance({}));
  ASSERT_EQ(ui_->Boxes().size(), 2u);
  EXPECT_EQ(ui_->Boxes()[0].style, platform::MB_YESNO | platform::MB_ICONINFORMATION);
  EXPECT_EQ(ui_->Boxes()[1].text, "The automatically saved piece has been recovered.");
  EXPECT_TRUE(app->FileRecovered());
  EXPECT_EQ(app->Document()->PieceName().substr(0, 1), "A");
}

// The program as its own process: a missing configurator library starts Valnith; a second start
// hands its file over; under a virtual display the main window shows the sample piece.
class ProgramRunTest : public AppFixture {
 protected:
  // Valnith is replaced by a stand-in that only leaves a mark.
  void StandInValnith() {
    Remove(prog_ / "Valnith");
    // The script works out its own folder from $0, so the mark lands beside it whatever the
    // working directory of the process that starts it.
    WriteFile(prog_ / "Valnith", "#!/bin/sh\necho started > \"$(dirname \"$0\")/valnith-started\"\n");
    fs::permissions(prog_ / "Valnith", fs::perms::owner_all);
  }
  // Polls every 50 ms and returns as soon as the condition holds. Only the sleeps are counted, so
  // a slow condition stretches the real time; the default of 15000 gives up to 300 checks. The
  // last call after the loop catches a change during the final sleep.
  bool WaitFor(const std::function<bool()>& done, int ms = 15000) {
    for (int waited = 0; waited < ms; waited += 50) {
      if (done()) return true;
      usleep(50 * 1000);
    }
    return done();
  }
};

TEST_F(ProgramRunTest, MissingConfiguratorStartsValnith) {
  StandInValnith();
  Remove(prog_ / "libBVTConf2.so");
  const Run r = RunProgram({(prog_ / "Ldt" / "SASH.ldt").string()});
  EXPECT_EQ(r.exitCode, CCAMApp::kExitConfiguration) << r.output;
  EXPECT_THAT(Log(), HasSubstr("Start-up: configurator library missing"));
  // Valnith runs as a process of its own and may write its mark after the program has already
  // ended, hence the wait instead of a single look.
  EXPECT_TRUE(WaitFor([&] { return fs::exists(prog_ / "valnith-started"); }));
}

TEST_F(ProgramRunTest, SecondStartHandsItsFileOver) {
  platform::SpawnOptions options;
  options.captureOutput = true;
  // Qt's offscreen platform lets the program build its windows on a machine without a display.
  options.env = {{"QT_QPA_PLATFORM", "offscreen"}};
  auto first = platform::Process::Start({(prog_ / "Tornix").string(), (prog_ / "Ldt" / "SASH.ldt").string()}, options);
  ASSERT_NE(first, nullptr);
  // Stops the first process however the test ends, including an early return from a failed
  // assertion. It is declared after the process pointer and so is destroyed before it, while the
  // reference is still valid.
  struct StopAtEnd {
    platform::Process& p;
    ~StopAtEnd() { p.Stop(2000); }
  } stop{*first};
  // The second start must not come earlier: only when the first is ready is it certain to hold the
  // instance lock and to have its document open.
  ASSERT_TRUE(WaitFor([&] { return Log().find("Start-up: ready") != std::string::npos; })) << Log();
  const std::string jamb = (prog_ / "Ldt" / "JAMB.ldt").string();
  const Run second = RunProgram({jamb});
  EXPECT_EQ(second.exitCode, 0) << second.output;
  // The second process can be gone before the first has opened the file it was handed, so the log
  // is polled.
  EXPECT_TRUE(WaitFor([&] { return Log().find("File: " + jamb) != std::string::npos; })) << Log();
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("Start-up: ready"));  // the first's log is kept
  EXPECT_THAT(log, HasSubstr("Hand-over from a second start: " + jamb));
}

// Three stages: a session brought to ready, a signal that kills it, and a new start. The crash
// report must be in the current log after the second stage and in Tornix.log.1 after the third.
TEST_F(ProgramRunTest, ACrashIsLoggedAndTheNextStartKeepsThatLog) {
  platform::SpawnOptions options;
  options.captureOutput = true;
  options.env = {{"QT_QPA_PLATFORM", "offscreen"}};
  auto first = platform::Process::Start({(prog_ / "Tornix").string(), (prog_ / "Ldt" / "SASH.ldt").string()}, options);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(WaitFor([&] { return Log().find("Start-up: ready") != std::string::npos; })) << Log();
  ::kill(first->Pid(), SIGSEGV);
  first->Wait(10000);
  // The leading line break makes sure that the report begins a line of its own and is not glued to
  // whatever was being written at the time of the signal.
  EXPECT_THAT(Log(), HasSubstr("\nFatal signal SIGSEGV (11): the program ends"));
  // The next start writes a new log; the crashed session's stays beside it.
  options.env.push_back({"TORNIX_QUIT_WHEN_SHOWN", "1"});
  // This start names no piece and ends by itself through the variable just added, so Wait returns
  // without a signal being sent.
  auto next = platform::Process::Start({(prog_ / "Tornix").string()}, options);
  ASSERT_NE(next, nullptr);
  next->Wait(20000);
  EXPECT_THAT(Log(), HasSubstr("Start-up: ready"));
  EXPECT_THAT(Log(), ::testing::Not(HasSubstr("Fatal signal")));
  const std::string previous = ReadText(prog_ / "Tornix.log.1");
  EXPECT_THAT(previous, HasSubstr("Fatal signal SIGSEGV"));
  EXPECT_THAT(previous, HasSubstr("SASH.ldt"));
}

TEST_F(ProgramRunTest, MainWindowUnderAVirtualDisplay) {
  const fs::path shot = fs::current_path() / "tornix-main-window.png";
  // Removes a picture left by an earlier run; otherwise the check below could pass on an old file.
  fs::remove(shot);
  const std::string piece = (prog_ / "Ldt" / "SASH.ldt").string();
  const Run r = RunProgram({piece}, {{"TORNIX_SCREENSHOT", shot.string()}, {"TORNIX_QUIT_WHEN_SHOWN", "1"}}, 60000,
                           true);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectInOrder(Log(), SampleSteps(ProgramFolder(), piece));
  std::string png;
  ASSERT_TRUE(platform::ReadFileBytes(shot, png)) << shot;
  // These eight bytes are the signature that opens each PNG file. An empty or truncated file gives
  // a shorter string and simply fails the comparison.
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  std::cout << "Screenshot of the main window: " << shot.string() << "\n";
}

}  // namespace
}  // namespace app_test

namespace app_test {
namespace {

// Stored numbers read the same under any locale: the start-up puts the numeric part back to C.
TEST_F(StartupTest, NumbersInTheCFormUnderACommaLocale) {
  // The locale is built in the test folder and found through LOCPATH, so the machine need not have
  // it installed. The result of localedef is not looked at, because the setlocale assertion just
  // below shows whether it worked.
  const fs::path locales = root_ / "locales";
  fs::create_directories(locales);
  (void)std::system(("localedef -i it_IT -f UTF-8 '" + (locales / "it_IT.UTF-8").string() + "' >/dev/null 2>&1").c_str());
  ::setenv("LOCPATH", locales.c_str(), 1);
  ASSERT_NE(std::setlocale(LC_ALL, "it_IT.UTF-8"), nullptr) << "localedef (Debian package locales)";
  // Checks the starting condition: without a decimal comma in force here, the later check for a
  // point would prove nothing.
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");
  {
    auto app = Make();
    app->InitInstance({"/galvorn"});
    // A null second argument only asks for the current setting and changes nothing.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
  }
  // The locale belongs to the whole process, so it is put back for the tests that run after this
  // one.
  std::setlocale(LC_ALL, "C");
  ::unsetenv("LOCPATH");
}

}  // namespace
}  // namespace app_test

namespace app_test {
namespace {

TEST_F(StartupRunTest, SplashOnlyForAnEmptyCommandLine) {
  {
    auto app = Make(true);
    ASSERT_TRUE(app->InitInstance({}));
    EXPECT_TRUE(app->SplashShown());
    EXPECT_NE(ui::CSplashWnd::Current(), nullptr);
    EXPECT_EQ(app->Document()->PieceCount(), 0);  // a new document
  }
  EXPECT_EQ(ui::CSplashWnd::Current(), nullptr);  // gone with the program
  auto app = Make(true);
  // A single switch is enough to suppress the splash window; the main window still has to be
  // visible.
  ASSERT_TRUE(app->InitInstance({"/nosplash"}));
  EXPECT_FALSE(app->SplashShown());
  EXPECT_EQ(ui::CSplashWnd::Current(), nullptr);
  EXPECT_TRUE(app->MainFrame()->isVisible());
}

// The machine description the program loads brings the machine's parts along: here the tool
// holder, the one part every load reads.
TEST_F(StartupRunTest, TheMachineDescriptionLoadsTheMachinesParts) {
  // Puts a small box where the loader looks for the tool holder. Its dimensions do not matter, as
  // the test only asks whether a shape arrived.
  fs::create_directories(prog_ / "PARTS");
  STEPControl_Writer step;
  step.Transfer(BRepPrimAPI_MakeBox(10, 20, 30).Shape(), STEPControl_AsIs);
  ASSERT_EQ(step.Write((prog_ / "PARTS" / "HSK63.STEP").string().c_str()), IFSelect_RetDone);
  auto app = Make();
  ASSERT_TRUE(app->InitInstance({"/nosplash"})) << Log();
  // The pointer is asserted first because the next line reads through it.
  ASSERT_TRUE(cpdata->MachinePartShapesData);
  EXPECT_FALSE(cpdata->MachinePartShapesData->ToolHolderShape.IsNull());
}

TEST_F(StartupRunTest, MachineSwitchAndFileTogether) {
  const std::string piece = (prog_ / "Ldt" / "JAMB.ldt").string();
  {
    auto app = Make();
    ASSERT_TRUE(app->InitInstance({"/machine:SAMPLE_ALU", piece})) << Log();
    EXPECT_EQ(app->Document()->PathName(), piece);
  }
  // The other configuration is taken before the settings load (which would name SAMPLE_ALU);
  // the sample installs no tool table for it, so its piece does not open.
  auto app = Make();
  EXPECT_FALSE(app->InitInstance({"/machine:SAMPLE_PVC", piece}));
  // The runtime data can still be read after the failed start, since the program object is alive
  // until the end of the test. The work folder confirms that the settings of the other machine
  // were really loaded, not only its name.
  EXPECT_EQ(cpdata->MachineName, "SAMPLE_PVC");
  EXPECT_EQ(cpdata->WorkFolders.WorkFolder, "C:\\Tornix\\CamPvc\\");
}

}  // namespace
}  // namespace app_test

namespace app_test {
namespace {

TEST_F(StartupRunTest, DebugLogLivesOnlyWhileTheProgramRuns) {
  platform::IniWriteString((prog_ / "Tornix.INI").string(), "DEBUG", "ENABLE", "1");
  {
    auto app = Make();
    ASSERT_TRUE(app->InitInstance({"/nosplash"}));
    // The level is not the number from the INI: ENABLE=1 leads to level 2.
    EXPECT_EQ(cpdata->DebugLevel, 2);
    // The log has to be read inside this block, while the program object lives, because a normal
    // end removes the file.
    const std::string debug = ReadText(prog_ / "Debug" / "Debug.log");
    EXPECT_THAT(debug, HasSubstr("Loaded Configurator"));
    EXPECT_THAT(debug, HasSubstr("CCAMApp::InitInstance 14"));
    EXPECT_THAT(debug, HasSubstr("Start-up: single-instance lock taken"));  // the debug log came first
    EXPECT_THAT(ReadText(prog_ / "Debug" / "system_config.txt"), HasSubstr("Kernel: "));
  }
  EXPECT_FALSE(fs::exists(prog_ / "Debug" / "Debug.log"));  // a normal end deletes it
}

}  // namespace
}  // namespace app_test

namespace app_test {
namespace {

TEST_F(StartupRunTest, RecentFilesSurviveTheProgram) {
  const std::string sash = (prog_ / "Ldt" / "SASH.ldt").string(), jamb = (prog_ / "Ldt" / "JAMB.ldt").string();
  {
    auto app = Make();
    ASSERT_TRUE(app->InitInstance({sash}));
    ASSERT_TRUE(app->OpenDocumentFile(jamb));
    ASSERT_TRUE(app->OpenDocumentFile(sash));  // moves up, no second entry
    EXPECT_EQ(app->RecentFiles().Files(), (std::vector<std::string>{sash, jamb}));
  }
  // The file disappears between the two runs, so the second program starts with a stored entry
  // that no longer leads anywhere. The menu still lists both: an entry is dropped only when
  // opening it fails.
  fs::rename(prog_ / "Ldt" / "JAMB.ldt", prog_ / "Ldt" / "GONE.ldt");
  auto app = Make();
  ASSERT_TRUE(app->InitInstance({"/nosplash"}));
  QMenu* menu = app->MainFrame()->RecentMenu();
  ASSERT_EQ(menu->actions().size(), 2);
  // Index 1 is JAMB, because the first run left SASH at the top. The failed opening has to show
  // the box and take the entry off the list.
  menu->actions()[1]->trigger();  // the file that went away
  EXPECT_EQ(app->RecentFiles().Files(), std::vector<std::string>{sash});
  ASSERT_FALSE(ui_->Boxes().empty());
  EXPECT_EQ(ui_->Boxes().back().text, "Cannot load the piece file.\n" + jamb);
  // The same menu pointer is used after the list has changed, so the menu must be updated in place
  // and not replaced. SASH is still the first entry.
  menu->actions()[0]->trigger();
  EXPECT_EQ(app->Document()->PathName(), sash);
}

}  // namespace
}  // namespace app_test

namespace app_test {
namespace {

// Three runs share one registry: the first changes the layout and stores it on ending, the second
// must find it again, the third must come up with the default in spite of the stored state.
TEST_F(StartupRunTest, WorkspaceKeptUnlessToolbarsAreReset) {
  auto& registry = platform::Registry::Get(platform::RegistryRoot::CurrentUser);
  const char* workspace = "Software\\Brevanta s.r.l.\\Tornix\\Workspace50";
  {
    auto app = Make(true);
    ASSERT_TRUE(app->InitInstance({"/nosplash"}));
    // The size differs from the default of 1200 by 800 that the last run expects, so a restored
    // window cannot be confused with a fresh one.
    app->MainFrame()->resize(900, 600);
    app->MainFrame()->GridPane()->setFloating(true);
  }
  EXPECT_TRUE(registry.GetBinary(workspace, "State").has_value());
  {
    auto app = Make(true);
    ASSERT_TRUE(app->InitInstance({"/nosplash"}));
    EXPECT_EQ(app->MainFrame()->size(), QSize(900, 600));
    EXPECT_TRUE(app->MainFrame()->GridPane()->isFloating());
  }
  auto app = Make(true);
  ASSERT_TRUE(app->InitInstance({"/reset_toolbars"}));
  EXPECT_FALSE(app->MainFrame()->GridPane()->isFloating());
  EXPECT_EQ(app->MainFrame()->size(), QSize(1200, 800));
}

}  // namespace
}  // namespace app_test

namespace app_test {
namespace {

// Runs the program through env with the display variables removed, which shows that these switches
// are answered without any window system to connect to.
TEST_F(ProgramRunTest, ConsoleSwitchesWithoutADisplay) {
  for (const char* sw : {"/help", "/return_current_machine"}) {
    platform::SpawnOptions options;
    options.captureOutput = true;
    const platform::RunResult r = platform::Run(
        {"env", "-u", "QT_QPA_PLATFORM", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", (prog_ / "Tornix").string(), sw},
        30000, options);
    EXPECT_EQ(r.exitCode, 0) << sw << r.output;
    // The switch is turned into a std::string so that the text is compared and not the pointer.
    // The line break after SAMPLE_ALU checks that the name ends its line.
    EXPECT_THAT(r.output, HasSubstr(std::string(sw) == "/help" ? "Tornix command line HELP" : "SAMPLE_ALU\n"));
  }
}

}  // namespace
}  // namespace app_test
