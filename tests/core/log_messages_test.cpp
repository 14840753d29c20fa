// The application and debug logs, the trace by level, message texts and the language setup.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sstream>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/app_log.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/trace_capture.h"
#include "core/system_info.h"
#include "core_test_support.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/ui_service.h"

namespace core_test {
namespace {

// Drives the log, trace, message and host-information functions through real files in the
// fixture's folder `dir` and compares what they leave behind. Most functions under test are free
// functions that read shared state: Make() supplies the runtime data whose DebugLevel,
// DebugLogFile and Translator steer them. Trace output is caught by a sink, a redirected std::cerr
// or a scripted user interface. Sinks capture locals by reference, so each test that installs one
// removes it again before those locals go away.
class LogTest : public CoreTest {};

TEST_F(LogTest, NamesHeaderAndLines) {
  std::tm t{};
  t.tm_hour = 9;
  t.tm_min = 5;
  // tm counts months from 0, so 2 is March, and years from 1900. The same fixed time goes into the
  // log below, which makes its header predictable.
  t.tm_mon = 2;
  t.tm_mday = 7;
  t.tm_year = 2026 - 1900;
  EXPECT_EQ(CAppLog::FormatCreationTime(t), "09:05 Mar 07, 2026");
  CAppLog log("", Folder(dir), 1, &t);
  ASSERT_FALSE(log.OpenFailed());
  EXPECT_EQ(log.FileName(), "Tornix.log");
  log.WriteLine("first");
  log.WriteValue("count", 42);
  // The log object is still open here, so each write must already have reached the file.
  std::string text = ReadFile(dir / "Tornix.log");
  // rfind with position 0 compares only at the start of the text, so this is a prefix check; the
  // version text after it may vary.
  EXPECT_EQ(text.rfind("Tornix Log\nLog Created: 09:05 Mar 07, 2026\nTornix  ver. ", 0), 0u);
  EXPECT_NE(text.find("Data in program disk!!!"), std::string::npos);
  EXPECT_NE(text.find("Kernel"), std::string::npos);
  EXPECT_EQ(text.find("Undefined"), std::string::npos);
  // The 17 characters are a newline, "first", a newline and "count = 42". The newline stands
  // before each line, so the file ends without one.
  EXPECT_EQ(text.substr(text.size() - 17), "\nfirst\ncount = 42");
  // Mode 1 rewrites the file and keeps no copy.
  CAppLog again("", Folder(dir), 1, &t);
  EXPECT_EQ(ReadFile(dir / "Tornix.log").find("first"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "Tornix1.log"));
  // The INI file holds the rotation index, and mode 1 does not rotate.
  EXPECT_FALSE(fs::exists(dir / "AppLog.INI"));
}

TEST_F(LogTest, RotationKeepsTwentyCopies) {
  // The folder name contains ".log" as well, so putting the number before the first ".log" of the
  // path would give a wrong name.
  fs::path debug = dir / "folder.log" / "Debug";
  // Start 1 finds nothing to copy, start 2 saves start 1 as Debug1.log, and start 21 fills
  // Debug20.log. Start 22 wraps round to number 1. Each log is closed at the end of its pass,
  // before the next start copies it.
  for (int start = 1; start <= 22; ++start) {
    CAppLog log("Debug.log", Folder(debug), 0);
    log.WriteLine("start " + std::to_string(start));
  }
  for (int n = 1; n <= 20; ++n) EXPECT_TRUE(fs::exists(debug / ("Debug" + std::to_string(n) + ".log"))) << n;
  EXPECT_FALSE(fs::exists(debug / "Debug21.log"));
  // The 22nd start copied start 21 over Debug1.log; only the file name got the number.
  EXPECT_NE(ReadFile(debug / "Debug1.log").find("start 21"), std::string::npos);
  // The default of -1 tells a missing index apart from a stored one.
  EXPECT_EQ(ReadIniInt((debug / "AppLog.INI").string(), "OVERWRITE", "LAST_SAVED_INDEX", -1), 1);
  EXPECT_EQ(CAppLog::RotatedPath("C:\\x.log\\Debug.log", 3), "C:\\x.log\\Debug3.log");
}

TEST_F(LogTest, TheApplicationLogKeepsThePreviousSession) {
  const fs::path log = dir / "Tornix.log";
  EXPECT_FALSE(CAppLog::KeepPreviousSession(Folder(dir) + "Tornix.log"));  // none yet
  // In the first pass there is no file to keep. In the second, the first session moves to
  // Tornix.log.1 before the new log is opened. The unnamed CAppLog is destroyed at the end of its
  // statement, so the file is closed before the next move.
  for (const char* session : {"first session", "second session"}) {
    CAppLog::KeepPreviousSession(Folder(dir) + "Tornix.log");
    CAppLog(std::string_view(), Folder(dir), 1).WriteLine(session);
  }
  EXPECT_EQ(CAppLog::PreviousSessionPath("C:\\Tornix\\Tornix.log"), "C:\\Tornix\\Tornix.log.1");
  EXPECT_NE(ReadFile(log).find("second session"), std::string::npos);
  EXPECT_NE(ReadFile(dir / "Tornix.log.1").find("first session"), std::string::npos);
  // One generation only.
  CAppLog::KeepPreviousSession(Folder(dir) + "Tornix.log");
  EXPECT_EQ(ReadFile(dir / "Tornix.log.1").find("first session"), std::string::npos);
  // The previous session is moved, not copied: nothing has opened a new log since the last call,
  // so the name is free.
  EXPECT_FALSE(fs::exists(log));
}

TEST_F(LogTest, AFatalSignalLeavesItsLineInTheLog) {
  struct Case {
    int signal;
    const char* name;
  };
  for (const Case c : {Case{SIGSEGV, "SIGSEGV"}, Case{SIGABRT, "SIGABRT"}, Case{SIGBUS, "SIGBUS"},
                       Case{SIGFPE, "SIGFPE"}, Case{SIGILL, "SIGILL"}}) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir / c.name;
    // Each signal gets its own child process, because the signal has to kill the process that
    // handles it while the test run goes on.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must never return into the test framework. If raise came back, _exit(0) would end
    // the child normally and the WIFSIGNALED check in the parent would fail.
    if (child == 0) {
      // A core size limit of zero keeps the deliberate crashes from leaving core files.
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      CAppLog log(std::string_view(), Folder(folder), 1);
      log.WriteLine("before the fault");
      // The log has to be open and the handler installed before the fault, since the handler
      // writes into this log.
      InstallFatalSignalLog(log);
      if (c.signal == SIGSEGV) {
        // volatile keeps the compiler from dropping a store whose result is not used.
        volatile int* nowhere = nullptr;
        *nowhere = 1;  // a real fault, not only a raised signal
      }
      ::raise(c.signal);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The signal still ends the process with its own default action.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), c.signal);
    const std::string text = ReadFile(folder / "Tornix.log");
    // The signal's line must follow the last ordinary line directly, on a line of its own, even
    // though WriteLine left no newline at the end.
    EXPECT_NE(text.find("before the fault\n" + FatalSignalLine(c.signal)), std::string::npos) << text;
    EXPECT_NE(FatalSignalLine(c.signal).find(c.name), std::string::npos);
  }
  // SIGTERM is not among the fatal signals handled, so it has no line.
  EXPECT_EQ(FatalSignalLine(SIGTERM), "");
}

TEST_F(LogTest, UncreatableLogFails) {
  // A regular file stands where the log's folder should be, so neither the folder nor a log inside
  // it can be created.
  WriteFile(dir / "file", "x");
  CAppLog log("Tornix.log", Folder(dir / "file"), 1);
  EXPECT_TRUE(log.OpenFailed());
}

TEST_F(LogTest, CapturedTracesAreToldLaterInTheirOrder) {
  CTornixRuntimeData& d = Make();
  d.DebugLevel = 1;
  // The first pass checks the route to std::cerr, the second the route to an installed sink.
  for (const bool toSink : {false, true}) {
    std::ostringstream out;
    // std::cerr writes into `out` from here on. The old buffer is kept because it must be put back
    // before `out` is destroyed at the end of the pass.
    std::streambuf* const err = std::cerr.rdbuf(out.rdbuf());
    if (toSink) SetDebugOutputSink([&](std::string_view t) { out << t << '\n'; });
    std::vector<std::function<void()>> later;
    {
      // While this object lives, trace calls add steps to `later` instead of printing. The inner
      // block ends the capture before the steps are run.
      const ScopedTraceCapture capture(&later);
      DebugTrace("one");
      DebugTrace("two\n");
      later.push_back([&] { out << "[box]\n"; });  // a step of the caller's own between them
      DebugTrace("three");
    }
    // Taken before the replay, this shows that nothing was printed during the capture.
    const std::string before = out.str();
    // The sink or the redirected stream is still in place, so the replayed traces take the route
    // chosen for this pass.
    for (auto& step : later) step();
    SetDebugOutputSink(nullptr);
    std::cerr.rdbuf(err);
    EXPECT_EQ(before, "") << toSink;
    // The sink gets the text unchanged and adds its own newline, so "two\n" leaves an empty line.
    // The std::cerr route ends a line only where the newline is missing.
    EXPECT_EQ(out.str(), toSink ? "one\ntwo\n\n[box]\nthree\n" : "one\ntwo\n[box]\nthree\n");
  }
}

TEST_F(LogTest, TraceByLevel) {
  std::vector<std::string> debugger;
  SetDebugOutputSink([&](std::string_view t) { debugger.emplace_back(t); });
  auto owned = std::make_unique<platform::ScriptedUi>();
  // The plain pointer is taken before ownership moves into `scope`; it is needed at the end to
  // read the boxes shown.
  platform::ScriptedUi* ui = owned.get();
  platform::ScopedUi scope(std::move(owned));

  DebugTrace("no data");  // nothing without runtime data
  CTornixRuntimeData& d = Make();
  d.DebugLogFile = std::make_unique<CAppLog>("Debug.log", Folder(dir / "Debug"), 0);
  // Drops what was traced during the setup, so the expected list below starts with the level 1
  // calls.
  debugger.clear();
  d.DebugLevel = 0;
  DebugTrace("level 0");
  DebugTraceReal("r", 1.0);
  // At level 1 the text goes to the debugger sink and not to the log file.
  d.DebugLevel = 1;
  DebugTrace("level 1");
  // With false the label and the value arrive as two entries, with true as the single entry "label
  // value".
  DebugTraceLabeled("value", "label", false);
  DebugTraceLabeled("value", "label", true);
  DebugTracePoint("p", 1, 2, 3);
  DebugTraceXYZ(1, 2, 3);
  DebugTraceLong("n", 7);
  DebugTraceReal("r", 1.23456);
  // Level 2 sends the text to DebugLogFile; the sink no longer sees it.
  d.DebugLevel = 2;
  DebugTrace("level 2");
  WriteDebugLogPair("a", "b");
  WriteDebugLogSpeed(2.5);
  // Null parts are skipped, and the 300 characters are cut to 203.
  WriteDebugLog(nullptr, std::string(300, 'z').c_str(), nullptr, nullptr);
  // Level 3 shows a message box with the text.
  d.DebugLevel = 3;
  DebugTrace("level 3");
  // Level 7 reaches neither the debugger list nor a second box.
  d.DebugLevel = 7;
  DebugTrace("level 7");
  SetDebugOutputSink(nullptr);

  EXPECT_EQ(debugger, (std::vector<std::string>{"level 1", "label", "value", "label value",
                                                "p: pnt(1.0,2.0,3.0)", "X: 1.0, Y: 2.0, Z: 3.0",
                                                "n: 7", "r: 1.235"}));
  std::string log = ReadFile(dir / "Debug" / "Debug.log");
  EXPECT_NE(log.find("\nlevel 2\na - b\nSpeed:2.500000\n" + std::string(203, 'z')), std::string::npos);
  // Together with the search for 203 characters above, this fixes the exact length of the cut.
  EXPECT_EQ(log.find(std::string(204, 'z')), std::string::npos);
  EXPECT_EQ(log.find("level 1"), std::string::npos);
  ASSERT_EQ(ui->Boxes().size(), 1u);
  EXPECT_EQ(ui->Boxes()[0].text, "level 3");
  EXPECT_EQ(ui->Boxes()[0].caption, "Tornix");
}

class MessagesTest : public CoreTest {};

TEST_F(MessagesTest, BothLanguagesAndMissingKeys) {
  EXPECT_EQ(GetMessageText("IDS_YES"), "IDS_YES");  // before any message file
  fs::copy_file(fs::path(TORNIX_SAMPLES) / "config" / "Tornix.MSG", dir / "Tornix.MSG");
  CTornixRuntimeData& d = Make();
  ASSERT_TRUE(d.LoadMessageFile());
  EXPECT_EQ(GetMessageText("IDS_YES"), "Yes");
  // The file's escape sequences come back as a real newline and a real tab.
  EXPECT_EQ(GetMessageText("MSG_TWO_LINES"), "First line\nSecond line\t(tab)");
  // Texts stay in their single-byte code page: the degree sign is the one byte B0, not a UTF-8
  // pair.
  EXPECT_EQ(GetMessageText("MSG_DEGREE"), "90\xB0");
  EXPECT_EQ(GetMessageText("IDS_NOT_THERE"), "IDS_NOT_THERE");

  fs::copy_file(fs::path(TORNIX_SAMPLES) / "config" / "ITA" / "Tornix.MSG", dir / "Tornix.MSG",
                fs::copy_options::overwrite_existing);
  // The file was replaced under the same path, so cached content must be dropped or the English
  // texts could be served again.
  platform::IniClearCache();
  ASSERT_TRUE(d.LoadMessageFile());
  EXPECT_EQ(GetMessageText("IDS_YES"), "S\xEC");
  EXPECT_EQ(GetMessageText("ERR_FILE_LAV"), "Macro di lavorazione");
  EXPECT_EQ(GetMessageText("IDS_NOT_THERE"), "IDS_NOT_THERE");
}

TEST_F(MessagesTest, FallbackFileAndFailure) {
  std::vector<std::string> debugger;
  SetDebugOutputSink([&](std::string_view t) { debugger.emplace_back(t); });
  CTornixRuntimeData& d = Make();
  d.DebugLevel = 1;
  EXPECT_FALSE(d.LoadMessageFile());
  EXPECT_EQ(GetMessageText("IDS_YES"), "IDS_YES");
  // With no Tornix.MSG present, QVCAM.MSG is read. Key and text are parted by blanks, trailing
  // blanks are trimmed, and an empty line or a key without text does not make the load fail.
  WriteFile(dir / "QVCAM.MSG", "IDS_YES  From the design product  \n\nKEYONLY\n");
  EXPECT_TRUE(d.LoadMessageFile());
  EXPECT_EQ(GetMessageText("IDS_YES"), "From the design product");
  SetDebugOutputSink(nullptr);
  ASSERT_FALSE(debugger.empty());
  // The last trace names the file that was really loaded, which here is the fallback.
  EXPECT_EQ(debugger.back(), "Msg file: " + Folder(dir) + "QVCAM.MSG");
  WriteFile(dir / "QVCAM.MSG", "\n\n");
  EXPECT_FALSE(d.LoadMessageFile());
  // A file without any entry fails and also drops the translator of the earlier successful load.
  EXPECT_FALSE(d.Translator);
}

TEST_F(MessagesTest, LanguageSetup) {
  std::string cfg = (fs::path(TORNIX_SAMPLES) / "config" / "LNGSETUP.CFG").string();
  EXPECT_EQ(ReadLanguageSetupFile(cfg), 0);
  // The result is the last column of the row whose name matches #LANGUAGE_NOW: CHINESE gives 1,
  // ENGLISH would give 0.
  WriteFile(dir / "a.cfg", "#LANGUAGE_NOW CHINESE\n#LANGUAGE_BEGIN\nENGLISH ENG 1252 0\nCHINESE CHS 936 1\n#LANGUAGE_END\n");
  EXPECT_EQ(ReadLanguageSetupFile((dir / "a.cfg").string()), 1);
  // The current language named after the block counts too; the last one wins; a bare name gives 0.
  WriteFile(dir / "b.cfg", "#LANGUAGE_BEGIN\nCHINESE CHS 936 1\nKLINGON\n#LANGUAGE_END\n#LANGUAGE_NOW ENGLISH\n#LANGUAGE_NOW CHINESE\n");
  // Had the first name won, ENGLISH would not be found in this table and the result would be 0.
  EXPECT_EQ(ReadLanguageSetupFile((dir / "b.cfg").string()), 1);
  WriteFile(dir / "c.cfg", "#LANGUAGE_NOW KLINGON\n#LANGUAGE_BEGIN\nKLINGON\n#LANGUAGE_END\n");
  EXPECT_EQ(ReadLanguageSetupFile((dir / "c.cfg").string()), 0);
  EXPECT_EQ(ReadLanguageSetupFile((dir / "none.cfg").string()), 0);
}

class SystemInfoTest : public CoreTest {};

TEST_F(SystemInfoTest, HostTextAndDriveD) {
  PcInfo info;
  ASSERT_TRUE(GetPcInfo(info));
  EXPECT_FALSE(info.KernelRelease.empty());
  std::string text = GetWindowsVersionText(info);
  EXPECT_NE(text.find(" Kernel " + info.KernelRelease), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 6), " 64bit");
  EXPECT_EQ(GetStorageType(), 0);
  EXPECT_FALSE(UsesDataDriveD(info));

  // Storage types 2 and 4 use drive D without the embedded flag. The flag counts for type 0 but
  // does not change types 1 and 3.
  struct Case {
    int storage, embedded;
    bool driveD;
  } cases[] = {{0, 0, false}, {0, 1, true}, {1, 1, false}, {2, 0, true}, {4, 0, true}, {3, 1, false}};
  for (const Case& c : cases) {
    PcInfo p;
    p.StorageType = c.storage;
    p.Embedded = c.embedded;
    EXPECT_EQ(UsesDataDriveD(p), c.driveD) << c.storage << " " << c.embedded;
  }
  PcInfo ssd;
  // Type 2 gave true in the table, so the false below can come only from the installed control
  // program.
  ssd.StorageType = 2;
  WriteFile(platform::ToHostPath("C:\\CNC\\kq8r.exe"), "");
  EXPECT_TRUE(IsCncControlInstalled());
  EXPECT_FALSE(UsesDataDriveD(ssd));
  fs::remove(platform::ToHostPath("C:\\CNC\\kq8r.exe"));
}

TEST_F(SystemInfoTest, StorageTypeFromRegistry) {
  auto& reg = platform::Registry::Get(platform::RegistryRoot::LocalMachine);
  // The value is matched without regard to case, and an unknown word gives 0, as a missing value
  // does.
  for (auto [text, type] : std::vector<std::pair<std::string, int>>{{"SSD", 2}, {"hd", 1}, {"Cf", 4}, {"tape", 0}}) {
    reg.SetString("SOFTWARE\\OKAN", "hddtype", text);
    EXPECT_EQ(GetStorageType(), type) << text;
  }
  // Besides testing the missing value, this keeps the setting from reaching later tests.
  reg.DeleteValue("SOFTWARE\\OKAN", "hddtype");
  EXPECT_EQ(GetStorageType(), 0);
}

}  // namespace
}  // namespace core_test
