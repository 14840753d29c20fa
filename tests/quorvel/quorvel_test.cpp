// Quorvel: the output path, the conversion through the stand-in SAT reader plug-in, cancelling,
// the dialog and the program's exit code and messages.
#include <gtest/gtest.h>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/process.h"
#include "platform/ui_service.h"
#include "tools/quorvel/quorvel_dlg.h"
#include "tools/quorvel/sat_to_step.h"

namespace {

namespace fs = std::filesystem;
using quorvel::Conversion;

// The volume expected from a model whose content is "box", 6000; the "two" model adds a further
// 125 to it.
constexpr double kBoxVolume = 10.0 * 20.0 * 30.0;

// Qt keeps references to argc and argv for the life of the application object, so all three are
// static. The object is built on the first call, so tests without widgets never create one.
QApplication& App() {
  static int argc = 1;
  static char name[] = "quorvel_test";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

// A fresh folder whose path holds blanks and ".sat".
class QuorvelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart. Tests within one process
    // share this path, which is why SetUp clears it before creating the folders.
    root_ = fs::temp_directory_path() / ("quorvel test " + std::to_string(::getpid()));
    // A conversion that replaced the first ".sat" it found would change "models.sat" and miss the
    // folder, so each test that compares output paths also covers that mistake.
    folder_ = root_ / "models.sat" / "Lot One";
    fs::remove_all(root_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string Model(const std::string& name, const std::string& content) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed to a reader.
    std::ofstream(folder_ / name) << content << "\n";
    return (folder_ / name).string();
  }
  // Every file of the folder but the models.
  std::vector<std::string> Written() const {
    // Directories are listed as well as files, so a folder named "blocked.stp" appears in the
    // result. Only the three spellings of the extension tested below count as models.
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder_)) {
      const std::string ext = e.path().extension().string();
      if (ext != ".sat" && ext != ".SAT" && ext != ".Sat") out.push_back(e.path().filename().string());
    }
    // Directory iteration has no defined order; sorting lets callers compare against a fixed list.
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path root_, folder_;
};

// The STEP file read back as one shape.
TopoDS_Shape ReadStep(const std::string& path) {
  STEPControl_Reader reader;
  // An unreadable file gives a null shape, which callers can test with IsNull.
  if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return {};
  // The transfer builds the shapes that OneShape returns, so it has to come first. Several roots
  // come back as one compound.
  reader.TransferRoots();
  return reader.OneShape();
}

double Volume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  // No density is set, so the mass of the properties equals the volume.
  BRepGProp::VolumeProperties(shape, props);
  return props.Mass();
}

int Solids(const TopoDS_Shape& shape) {
  int n = 0;
  // The explorer descends through compounds, so solids are counted at whatever depth the STEP
  // reader nests them.
  for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) ++n;
  return n;
}

// An empty result means the path is not a SAT file. That includes "/data/.sat", which has no name
// before the extension, and "m.sat.bak", where ".sat" is not last.
TEST(QuorvelPaths, OnlyTheExtensionBecomesStpInAnyCase) {
  struct Case {
    const char* sat;
    const char* step;
  } cases[] = {
      {"/data/m.sat", "/data/m.stp"},
      {"/data/m.SAT", "/data/m.stp"},
      {"/data/m.Sat", "/data/m.stp"},
      {"/data/x.sat/y.SAT.d/Model One.sat", "/data/x.sat/y.SAT.d/Model One.stp"},
      {"C:\\Lot\\a.sat\\Part.SAT", "C:\\Lot\\a.sat\\Part.stp"},
      {"/data/x.sat/model.txt", ""},
      {"/data/m.sat.bak", ""},
      {"/data/.sat", ""},
      {"m", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(quorvel::StepPathFor(c.sat), c.step) << c.sat;
}

TEST(QuorvelPaths, TitleAndCommandLine) {
  EXPECT_EQ(quorvel::TitleFor("C:\\Lot\\Part One.sat"), "Part One.sat");
  EXPECT_EQ(quorvel::TitleFor("/tmp/a.sat/b.sat"), "b.sat");
  // A separator in first position is not a place to cut: the title stays "\b.sat" whole.
  EXPECT_EQ(quorvel::TitleFor("\\b.sat"), "\\b.sat");
  EXPECT_EQ(quorvel::TitleFor("b.sat"), "b.sat");
  const char* argv[] = {"Quorvel", "/tmp/my", "models/Part", "One.sat"};
  // The program name is skipped and the rest joined with one blank each, which restores a path
  // that was split at single blanks. With only the program name the result is empty.
  EXPECT_EQ(quorvel::JoinArguments(4, argv), "/tmp/my models/Part One.sat");
  EXPECT_EQ(quorvel::JoinArguments(1, argv), "");
}

TEST_F(QuorvelTest, WritesTheReadersSolidsAsStep) {
  struct Case {
    const char* name;
    const char* content;
    double volume;
    int solids;
  } cases[] = {{"Box One.sat", "box", kBoxVolume, 1}, {"BOX.SAT", "box", kBoxVolume, 1},
               {"Two Bodies.Sat", "two", kBoxVolume + 125.0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Conversion result = quorvel::Convert(Model(c.name, c.content), QUORVEL_TEST_SAT);
    ASSERT_EQ(result.outcome, Conversion::kWritten) << quorvel::MessageOf(result);
    EXPECT_EQ(fs::path(result.stepPath).parent_path(), folder_);
    const TopoDS_Shape shape = ReadStep(result.stepPath);
    ASSERT_FALSE(shape.IsNull());
    // The tolerance is relative: 6000 allows a difference of 0.000006.
    EXPECT_NEAR(Volume(shape), c.volume, c.volume * 1e-9);
    EXPECT_EQ(Solids(shape), c.solids);
  }
  // The three models differ in their stems, so each keeps its own STEP file: "Box One.stp",
  // "BOX.stp" and "Two Bodies.stp".
  EXPECT_EQ(Written().size(), 3u);  // no part files left beside them
}

// A reader name that cannot be found and a library that is no SAT reader, such as the C library,
// share one outcome and one message key. A file that reads but holds no bodies is told apart from
// one that cannot be read.
TEST_F(QuorvelTest, FailuresSayWhyAndWriteNothing) {
  struct Case {
    const char* name;
    const char* content;
    const char* reader;
    Conversion::Outcome outcome;
    const char* key;
  } cases[] = {
      {"empty.sat", "empty", QUORVEL_TEST_SAT, Conversion::kNoRoots, "ERR_CANT_READ_SAT_FILE"},
      {"garbage.sat", "ACIS?", QUORVEL_TEST_SAT, Conversion::kReadError, "ERR_READING_3D_FILE"},
      {"box.sat", "box", "QuorvelNoSuchReader", Conversion::kNoReader, "ERR_QUORVEL_NO_SAT_READER"},
      {"box.sat", "box", "libc.so.6", Conversion::kNoReader, "ERR_QUORVEL_NO_SAT_READER"},
      {"box.txt", "box", QUORVEL_TEST_SAT, Conversion::kNotSat, "ERR_QUORVEL_NOT_SAT"},
      {"blocked.sat", "box", QUORVEL_TEST_SAT, Conversion::kFailed, "ERR_QUORVEL_STEP_WRITE"},
  };
  fs::create_directory(folder_ / "blocked.stp");  // the STEP file cannot take its name
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.reader);
    const Conversion result = quorvel::Convert(Model(c.name, c.content), c.reader);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.messageKey, c.key);
    EXPECT_FALSE(quorvel::MessageOf(result).empty());
  }
  // A source that does not exist counts as a read error, just like unreadable content.
  const Conversion missing = quorvel::Convert((folder_ / "missing.sat").string(), QUORVEL_TEST_SAT);
  EXPECT_EQ(missing.outcome, Conversion::kReadError);
  // Both names were there before the conversions: the blocking folder and the text model, which
  // Written does not filter out. The absence of "box.stp" shows that the reader failures wrote
  // nothing.
  EXPECT_EQ(Written(), (std::vector<std::string>{"blocked.stp", "box.txt"}));  // no part file
}

TEST_F(QuorvelTest, TheRoutineShowsItsFailureAndAnswersEmpty) {
  auto scripted = std::make_unique<platform::ScriptedUi>();
  // The plain pointer must be taken before the move, which leaves the unique_ptr null. It is used
  // only while scope is alive.
  auto* ui = scripted.get();
  platform::ScopedUi scope(std::move(scripted));
  const std::string sat = Model("box.sat", "box");
  ::setenv("QUORVEL_SAT_READER", "QuorvelNoSuchReader", 1);
  // This call takes no reader argument; the name comes from the environment and must show up in
  // the message box.
  EXPECT_EQ(quorvel::ConvertSatToStep(sat), "");
  ASSERT_EQ(ui->Boxes().size(), 1u);
  EXPECT_NE(ui->Boxes()[0].text.find("QuorvelNoSuchReader"), std::string::npos);
  ::setenv("QUORVEL_SAT_READER", QUORVEL_TEST_SAT, 1);
  // The same process now succeeds, so the variable is looked up per call and not remembered from
  // the first one.
  EXPECT_EQ(quorvel::ConvertSatToStep(sat), (folder_ / "box.stp").string());
  // A path without the SAT extension comes back unchanged. "box.txt" was never created here, so
  // the file need not exist, and the box count below stays at one.
  EXPECT_EQ(quorvel::ConvertSatToStep((folder_ / "box.txt").string()), (folder_ / "box.txt").string());
  ::unsetenv("QUORVEL_SAT_READER");
  EXPECT_EQ(ui->Boxes().size(), 1u);
}

TEST_F(QuorvelTest, CancelEndsTheWorkerAndLeavesNoFile) {
  const std::string sat = Model("slow.sat", "slow");
  std::atomic<bool> stop{false};
  Conversion result;
  const auto start = std::chrono::steady_clock::now();
  // The worker writes result through the reference, so it may be read only after the join.
  std::thread worker([&] { result = quorvel::Convert(sat, QUORVEL_TEST_SAT, &stop); });
  // The pause gives the worker time to get into the slow model before the flag is raised.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  stop = true;
  worker.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(result.outcome, Conversion::kCancelled);
  // Cancelling is the user's own choice, so unlike the failures it has no message to show.
  EXPECT_TRUE(quorvel::MessageOf(result).empty());
  EXPECT_TRUE(Written().empty());

  // Stopped before the STEP transfer: still nothing written.
  stop = true;
  // The flag is already set when Convert starts, and this model would otherwise convert, so the
  // outcome can come only from checking the flag.
  EXPECT_EQ(quorvel::Convert(Model("box.sat", "box"), QUORVEL_TEST_SAT, &stop).outcome, Conversion::kCancelled);
  EXPECT_TRUE(Written().empty());
}

TEST_F(QuorvelTest, TheDialogConvertsAndItsCancelWorks) {
  // Qt requires the application object to exist before the first widget is built.
  App();
  {
    quorvel::CQuorvelDlg dialog(Model("Box One.sat", "box"), QUORVEL_TEST_SAT);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Box One.sat");
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.Result().outcome, Conversion::kWritten);
    EXPECT_TRUE(fs::exists(folder_ / "Box One.stp"));
  }
  // Written would list this STEP file, and the last check of the test expects an empty folder.
  fs::remove(folder_ / "Box One.stp");
  quorvel::CQuorvelDlg dialog(Model("slow.sat", "slow"), QUORVEL_TEST_SAT);
  int seen = 0;
  // The timer has to be armed before exec, which blocks until the dialog closes; its event loop
  // fires the callback. The position is read before reject, while the conversion is still under
  // way.
  QTimer::singleShot(300, &dialog, [&] {
    seen = dialog.Position();
    dialog.reject();
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_GT(seen, 0);  // the bar moved while the worker ran
  EXPECT_EQ(dialog.Result().outcome, Conversion::kCancelled);
  EXPECT_TRUE(Written().empty());
}

TEST_F(QuorvelTest, TheProgramAnswersByExitCode) {
  const std::string sat = Model("Part One.SAT", "box");
  platform::SpawnOptions options;
  options.captureOutput = true;
  options.searchPath = false;
  options.workingDirectory = TORNIX_SAMPLES "/config";  // its message file
  // The reader entry must stay last, because the second run replaces it through env.back(). The
  // empty display variables make the program run without a screen.
  options.env = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QUORVEL_SAT_READER", QUORVEL_TEST_SAT}};

  // The path in pieces, as a command line split at its blanks.
  const fs::path part = folder_ / "Part";
  // "Part" and "One.SAT" arrive as two arguments and are joined to "Part One.SAT", so the output
  // is "Part One.stp". The blanks in the folder names stay inside the first argument.
  auto run = platform::Run({QUORVEL_EXE, part.string(), "One.SAT"}, 60000, options);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NEAR(Volume(ReadStep((folder_ / "Part One.stp").string())), kBoxVolume, kBoxVolume * 1e-9);

  options.env.back().second = "QuorvelNoSuchReader";
  run = platform::Run({QUORVEL_EXE, sat}, 60000, options);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("No SAT reader is installed"), std::string::npos) << run.output;

  // A missing path and a failed conversion both exit with 1; only the output tells them apart.
  run = platform::Run({QUORVEL_EXE}, 60000, options);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("usage"), std::string::npos) << run.output;
}

}  // namespace
