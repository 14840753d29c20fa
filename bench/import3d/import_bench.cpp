// The import of an assembly of 1, 10 and 100 bars (split into part files, each part read, placed,
// profiled and copied), beside the kernel's bare read and transfer of the same file. Time per bar
// and the process's peak memory.
#include <BRepPrimAPI_MakeBox.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/runtime_data.h"
#include "import3d/load_steps.h"
#include "model/qbar.h"
#include "platform/ui_service.h"

namespace {

namespace fs = std::filesystem;

// Sets up the process-wide state the import works with: a private folder tree, a silent user
// interface and the global cpdata. The struct owns the runtime data and cpdata only points to it,
// so the pointer is cleared before the member is destroyed.
struct Machine {
  fs::path root;
  std::unique_ptr<CTornixRuntimeData> data;
  Machine() {
    // The process id keeps the folders of benchmarks running at the same time apart.
    root = fs::temp_directory_path() / ("tornix-import3d-bench-" + std::to_string(::getpid()));
    for (const char* sub : {"Dxf", "Tmp", "Sys"}) fs::create_directories(root / sub);
    ::setenv("TMPDIR", (root / "Sys").c_str(), 1);
    platform::SetUi(std::make_unique<platform::HeadlessUi>([](std::string_view) {}));
    data = std::make_unique<CTornixRuntimeData>(root.string() + "/", (root / "Tornix.INI").string());
    cpdata = data.get();
    // The work folders are stored with a closing slash, unlike the paths that fs::path builds.
    cpdata->WorkFolders.DxfFolder = (root / "Dxf").string() + "/";
    cpdata->WorkFolders.TmpFolder = (root / "Tmp").string() + "/";
    CadImportSettingsData& s = cpdata->CadImportSettings;
    s.EnableSeparateMultiStep = s.EnableSeparateMultiStepWithXde = 1;
    // The generated assemblies stay below the two larger limits: at most 100 parts against 1000,
    // and a longest bar of 500 + 99 = 599 against 5000.
    s.MultiStepFilterMaxdim = 100;
    s.MultiStepNumOfPartsForWarning = 1000;
    s.MaxDxfExtension = 5000;
    s.DummySerie = "_BND_BOX";
  }
  ~Machine() {
    cpdata = nullptr;
    // With an error code, remove_all reports a file system failure without throwing out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

// The first call builds the environment and program exit removes it. Assembly comes through here
// when it writes its first file, so cpdata is set before BM_Import starts loading.
Machine& TheMachine() {
  static Machine machine;
  return machine;
}

// An assembly of `n` distinct bars, written once per size.
std::string Assembly(int n) {
  static std::map<int, std::string> files;
  auto found = files.find(n);
  if (found != files.end()) return found->second;
  Handle(TDocStd_Document) doc;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
  Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  TDF_Label assembly = tool->NewShape();
  TDataStd_Name::Set(assembly, "frame");
  for (int i = 0; i < n; ++i) {
    // The length grows by 1 with each bar, so no two parts have the same shape. The false adds the
    // box as a plain part, not to be broken up into an assembly.
    TDF_Label part = tool->AddShape(BRepPrimAPI_MakeBox(500.0 + i, 60, 80).Shape(), false);
    const std::string name = "bar" + std::to_string(i);
    TDataStd_Name::Set(part, name.c_str());
    gp_Trsf t;
    // Bars 60 wide placed every 100 along Y leave gaps of 40, so they never touch; bar 2 starts at
    // y 200.
    t.SetTranslation(gp_Vec(0, 100.0 * i, 0));
    TDataStd_Name::Set(tool->AddComponent(assembly, part, TopLoc_Location(t)), (name + ":1").c_str());
  }
  // Components were added after the assembly label was made, so its compound shape has to be
  // brought up to date before the transfer.
  tool->UpdateAssemblies();
  const std::string path = (TheMachine().root / ("frame" + std::to_string(n) + ".stp")).string();
  STEPCAFControl_Writer writer;
  writer.Transfer(doc, STEPControl_AsIs);
  writer.Write(path.c_str());
  return files[n] = path;
}

// Collects the pieces of one import and owns them until it is destroyed. The newest bar counts as
// the current one, and the calls that set a quantity or another current bar have no effect.
class Pieces : public import3d::PieceSink {
 public:
  ~Pieces() override {
    for (QBar* b : bars) delete b;
  }
  std::vector<QBar*> Bars() const override { return bars; }
  QBar* CurrentBar() const override { return bars.empty() ? nullptr : bars.back(); }
  void SetCurrentBarPointer(QBar*) override {}
  QBar* NewBar() override {
    bars.push_back(new QBar);
    return bars.back();
  }
  void SetQuantity(QBar*, int) override {}
  std::vector<QBar*> bars;
};

// On Linux ru_maxrss is in kilobytes, so 204800 shows as 200. It is the high-water mark of the
// whole process and never falls, so a run's figure includes the peaks of the runs before it.
void PeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_BareTransfer(benchmark::State& state) {
  const std::string path = Assembly(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    STEPCAFControl_Reader reader;
    reader.ReadFile(path.c_str());
    Handle(TDocStd_Document) doc;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    benchmark::DoNotOptimize(reader.Transfer(doc));
    // Closing the document in each pass keeps the application from gathering open documents over
    // the iterations.
    XCAFApp_Application::GetApplication()->Close(doc);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  PeakMemory(state);
}

void BM_Import(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string path = Assembly(n);
  for (auto _ : state) {
    // Declared inside the loop, so every pass starts without bars, and deleting them counts
    // towards the measured time.
    Pieces doc;
    int whole = 0;
    // A load that reports success must also have produced exactly one bar per part, or the run is
    // marked as failed.
    if (!import3d::Load3DMultiplo(doc, path, whole, false, false) || static_cast<int>(doc.bars.size()) != n)
      state.SkipWithError("import failed");
  }
  state.SetItemsProcessed(state.iterations() * n);
  PeakMemory(state);
}

}  // namespace

BENCHMARK(BM_BareTransfer)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
