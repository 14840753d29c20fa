// Processes, run-time libraries, the single-instance lock and the UI service.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <filesystem>

#include "platform/dynlib.h"
#include "platform/named_lock.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/ui_service.h"

using namespace platform;

TEST(Process, ArgumentsReachTheChildWhole) {
  SpawnOptions opt;
  opt.captureOutput = true;
  // The printf program repeats its format for each remaining argument, so each one ends in its own
  // bar and a split argument would show an extra bar. $HOME and * come back unexpanded, which
  // shows that no shell has touched the list.
  auto r = platform::Run({"printf", "%s|", "a b", "$HOME", "; rm -rf x", "*"}, 5000, opt);
  ASSERT_TRUE(r.started) << r.error;
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "a b|$HOME|; rm -rf x|*|");
}

TEST(Process, ExitCodesEnvironmentAndFolder) {
  // The code is the one the child passed to exit, not the raw wait status, which would be 768 (3
  // shifted left by 8 bits).
  EXPECT_EQ(platform::Run({"sh", "-c", "exit 3"}).exitCode, 3);
  SpawnOptions opt;
  opt.captureOutput = true;
  opt.env = {{"TORNIX_X", "42"}};
  opt.workingDirectory = "/";
  // Here the child is itself a shell, so it expands $TORNIX_X from the environment it was given,
  // and pwd shows the folder it was started in.
  auto r = platform::Run({"sh", "-c", "echo $TORNIX_X; pwd"}, 5000, opt);
  EXPECT_EQ(r.output, "42\n/\n");
}

TEST(Process, TimeOutStopsTheChild) {
  const auto start = std::chrono::steady_clock::now();
  auto r = platform::Run({"sleep", "30"}, 100);
  EXPECT_TRUE(r.started);
  EXPECT_TRUE(r.timedOut);
  // The bound lies well under the child's 30 seconds, so the test passes only if Run returns
  // without waiting for sleep to finish by itself, and it leaves ample room above the 100 ms limit
  // for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(Process, WaitAndState) {
  auto p = Process::Start({"sleep", "0.2"});
  ASSERT_TRUE(p);
  EXPECT_TRUE(ProcessExists(p->Pid()));
  // A limit of 0 only polls, and the result tests false while the child still sleeps. The next
  // call waits until the child ends and gives its exit code, 0.
  EXPECT_FALSE(p->Wait(0));
  EXPECT_EQ(p->Wait(5000), 0);
  EXPECT_FALSE(p->Running());
}

TEST(Process, MissingProgramIsAnError) {
  std::string error;
  // A program that cannot be executed is reported by Start itself, with a message, and not as a
  // child that started and then failed. An empty argument list does not start either.
  EXPECT_FALSE(Process::Start({"/no/such/program"}, {}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(platform::Run({}).started);
}

TEST(DynLib, LooksUpWindowsNamesAsSharedLibraries) {
  // The .dll ending is dropped and the stem gets the lib prefix and .so. The last candidate has no
  // folder, which leaves the search to the dynamic loader.
  const auto c = DynLib::Candidates("MUtensa.dll");
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].filename(), "libMUtensa.so");
  EXPECT_EQ(c[1].parent_path().filename(), "lib");
  EXPECT_EQ(c[2], "libMUtensa.so");
  EXPECT_EQ(DynLib::Candidates("/opt/x/libY.so")[0], "/opt/x/libY.so");
  // the case of the stored name does not matter beside the executable
  const auto folder = ProgramFolder();
  const auto lib = folder / "libTornixCaseProbe.so";
  // The probe is a copy of a real library because it is loaded below, not just looked up.
  // Overwriting lets the test run again after an earlier run stopped before the removal.
  std::filesystem::copy_file("/lib/x86_64-linux-gnu/libm.so.6", lib,
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(DynLib::Candidates("TORNIXCASEPROBE.DLL")[0], lib);
  EXPECT_TRUE(DynLib::Load("tornixcaseprobe.dll"));
  std::filesystem::remove(lib);

  std::string error;
  EXPECT_FALSE(DynLib::Load("NoSuchLibrary.dll", &error));
  EXPECT_FALSE(error.empty());
  auto m = DynLib::Load("/lib/x86_64-linux-gnu/libm.so.6");  // a path is loaded as given
  ASSERT_TRUE(m) << "libm";
  using Cos = double (*)(double);
  // A symbol carries no type, so the pointer type named here must match the library's function
  // exactly.
  EXPECT_DOUBLE_EQ(m->Function<Cos>("cos")(0.0), 1.0);
  EXPECT_EQ(m->Symbol("no_such_symbol_here"), nullptr);
}

TEST(DynLib, VersionedFilesStandInForTheDevelopmentName) {
  // libm.so is only the development package's linker script; the run-time file is libm.so.6.
  const auto c = DynLib::Candidates("m");
  EXPECT_NE(std::find_if(c.begin(), c.end(), [](const auto& p) { return p.filename() == "libm.so.6"; }), c.end());
  EXPECT_TRUE(DynLib::Load("m"));
  // Numbers only after the name, highest version first, one file per name.
  const auto dir = std::filesystem::temp_directory_path() / ("dynlib-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "a");
  std::filesystem::create_directories(dir / "b");
  for (const char* f : {"a/libfoo.so.0", "a/libfoo.so.1.2", "a/libfoo.so.1", "a/libfoo.so.x", "a/libfoo.so.0.bak",
                        "a/libfoo.so.", "a/libfoobar.so.3", "b/libfoo.so.1.2", "b/libfoo.so.10"})
    std::ofstream(dir / f) << "";
  // Version outranks folder order: 10 leads although it lies in the second folder. For 1.2,
  // present in both, the folder listed first wins. The longer 1.2 comes before 1, names with
  // anything but numbers after .so. are dropped, and the missing folder is skipped without an
  // error.
  const auto found = DynLib::VersionedFiles({dir / "a", dir / "b", dir / "missing"}, "libfoo.so");
  const std::vector<std::filesystem::path> expected{dir / "b/libfoo.so.10", dir / "a/libfoo.so.1.2",
                                                     dir / "a/libfoo.so.1", dir / "a/libfoo.so.0"};
  EXPECT_EQ(found, expected);
  std::filesystem::remove_all(dir);
}

TEST(NamedLock, SecondHolderSeesTheFirst) {
  const std::string name = "TornixTestMutex-" + std::to_string(::getpid());
  {
    NamedLock first(name);
    EXPECT_TRUE(first.Held());
    EXPECT_FALSE(first.AlreadyExisted());
    // flock locks belong to the open file: a second open in this process conflicts like a second
    // process would
    NamedLock second(name);
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.AlreadyExisted());
  }
  // Both earlier locks ended with the block, so the name is free again. A lock file that is merely
  // present does not count as held; the flock on it decides.
  NamedLock again(name);
  EXPECT_TRUE(again.Held());
  std::filesystem::remove(again.File());  // the program leaves its lock file
}

TEST(UiService, DefaultAnswersFollowTheBoxStyle) {
  struct Case { unsigned style; int answer; };
  // MB_DEFBUTTON2 and MB_DEFBUTTON3 pick the second or third button of the set, and without them
  // the first is the answer. Icon bits must not disturb this: Yes/No with button 2 and a question
  // icon still gives IDNO.
  const Case cases[] = {
      {MB_OK, IDOK}, {MB_OKCANCEL, IDOK}, {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO, IDYES}, {MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL}, {MB_RETRYCANCEL, IDRETRY},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultAnswer(c.style), c.answer) << c.style;
  EXPECT_EQ(IDOK, 1);
  EXPECT_EQ(IDCANCEL, 2);
  EXPECT_EQ(IDYES, 6);
  EXPECT_EQ(IDNO, 7);
}

TEST(UiService, HeadlessLogsAndScriptedRecords) {
  std::vector<std::string> lines;
  {
    // Ui() reaches this object until the scope ends. The callback writes to lines, which is
    // declared outside the block and so outlives it.
    ScopedUi scope(std::make_unique<HeadlessUi>([&](std::string_view t) { lines.emplace_back(t); }));
    EXPECT_EQ(Ui().MessageBox("Overwrite?", "Tornix", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_FALSE(Ui().ChooseFile({}));
  }
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Tornix: Overwrite?");

  auto scripted = std::make_unique<ScriptedUi>();
  // Ownership moves into the scope below, so this plain pointer is valid only while that scope
  // lives.
  ScriptedUi* s = scripted.get();
  ScopedUi scope(std::move(scripted));
  s->QueueAnswer(IDRETRY);
  s->QueueFile(std::string("/tmp/x.ldt"));
  s->SetCancelAtStep(3);
  EXPECT_EQ(Ui().MessageBox("Locked", "", MB_RETRYCANCEL), IDRETRY);
  // The single queued answer was used up by the first box, so this one falls back to its default
  // button, the second, which is Cancel.
  EXPECT_EQ(Ui().MessageBox("Again", "", MB_RETRYCANCEL | MB_DEFBUTTON2), IDCANCEL);
  EXPECT_EQ(Ui().ChooseFile({}), "/tmp/x.ldt");
  Ui().ProgressBegin("Compiling", 5);
  EXPECT_TRUE(Ui().ProgressStep(1));
  // Step 3 is the cancel point, so it returns false, yet its position is still recorded below.
  EXPECT_FALSE(Ui().ProgressStep(3));
  Ui().SetBusy(true);
  ASSERT_EQ(s->Boxes().size(), 2u);
  EXPECT_EQ(s->Boxes()[1].text, "Again");
  EXPECT_EQ(s->ProgressPositions(), (std::vector<int>{1, 3}));
  EXPECT_EQ(s->Range(), 5);
  EXPECT_EQ(s->BusyDepth(), 1);
}

TEST(UiService, ReachesTheBoxesOfSharedLibraries) {
  auto scripted = std::make_unique<ScriptedUi>();
  ScriptedUi* s = scripted.get();
  ScopedUi scope(std::move(scripted));
  s->QueueAnswer(IDNO);
  // The scripted service is installed and its answer queued before the library shows its box. The
  // box must arrive at this same object: with a separate service inside the library, neither the
  // IDNO nor the recorded text would turn up here.
  auto lib = DynLib::Load("TornixUiProbe.dll");
  ASSERT_TRUE(lib);
  auto probe = lib->Function<int (*)()>("TornixUiProbe");
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe(), IDNO);
  ASSERT_EQ(s->Boxes().size(), 1u);
  EXPECT_EQ(s->Boxes()[0].text, "from a library");
}
