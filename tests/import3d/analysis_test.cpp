// The analysis of multi-part STEP models: which shapes become parts, their names, and the options
// of section MULTI_STEP; through the multi-piece load as the program runs it.
#include <STEPControl_Reader.hxx>

#include <algorithm>

#include "core/app_log.h"
#include "import3d/load_steps.h"
#include "import3d/model_files.h"
#include "import3d/step_analysis.h"
#include "import3d/step_parts.h"
#include "import3d_fixture.h"
#include "piece_list.h"
#include "step_models.h"

using namespace import3d_test;

namespace {

// Runs multi-part STEP models through the analysis and compares the chosen parts as one line of
// names joined by bars, where an empty line means that no part was chosen. The models come from
// the shared set, are built as assembly trees, or are written and then changed as STEP text.
// Options are read from the runtime settings at the moment of the analysis, so a test sets them
// first. The fixture collects debug output in one string, which the trace tests search, and the
// last test takes the same parts through the multi-piece load.
std::string Names(const std::vector<import3d::StepPartItem>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : "|") + p.name;
  return out;
}

class AnalysisTest : public ImportFixture {
 protected:
  // The sink goes in after the base set-up and captures this, so it must be gone before the
  // fixture is destroyed.
  void SetUp() override {
    ImportFixture::SetUp();
    SetDebugOutputSink([this](std::string_view text) { trace += std::string(text) + "\n"; });
  }
  // Sink and selector are program-wide and may refer to the fixture or to locals of a test, so
  // both are removed before the base tears down.
  void TearDown() override {
    SetDebugOutputSink({});
    import3d::SetPartSelector({});
    ImportFixture::TearDown();
  }
  std::string ModelPath(const std::string& name) { return (work / "Models" / name).string(); }
  // The lock is held from the reading to the end of the analysis, as both work on the same reader.
  // A failed read is only recorded, because a fatal assertion cannot be used in a function that
  // returns a value.
  import3d::StepAnalysis Analyse(const std::string& path) {
    std::lock_guard<std::mutex> lock(import3d::DataExchangeMutex());
    STEPControl_Reader reader;
    std::string message;
    EXPECT_TRUE(import3d::ReadStepModel(path, reader, message)) << path;
    return import3d::AnalyseStepModel(reader, path, import3d::StepAnalysisOptions::FromSettings());
  }
  // The frame of a window: a sub-assembly of two sashes and a bar beside it.
  std::string NestedFrame() {
    // One sash product is placed twice and the window as a whole is raised by 1000, so a solid's
    // place comes from two nested moves.
    const std::string path = ModelPath("nested.stp");
    StepTree tree;
    const TDF_Label sash = tree.Part("sash", Block(800, 60, 70));
    const TDF_Label bar = tree.Part("bar", Block(1200, 50, 60));
    const TDF_Label window = tree.Assembly("window");
    tree.Place(window, sash, gp_Vec(0, 0, 0), "sash:1");
    tree.Place(window, sash, gp_Vec(0, 200, 0), "sash:2");
    const TDF_Label frame = tree.Assembly("frame");
    tree.Place(frame, window, gp_Vec(0, 0, 1000), "window:1");
    tree.Place(frame, bar, gp_Vec(0, 400, 0), "bar:1");
    tree.Write(path);
    return path;
  }
  std::string trace;
};

TEST_F(AnalysisTest, PartsAndTheirNamesByModelAndOptions) {
  const std::string frame = Model("frame.stp");
  const std::string nested = NestedFrame();
  const std::string twins = ModelPath("twins.stp");
  // A plain compound has no assembly structure, so the names can come only from the solids. The
  // text edit gives both the name A, and the analysis has to number them.
  WritePlainStep(CompoundOf({Block(500, 20, 20), Block(600, 20, 20)}), twins);
  EditStepText(twins, "MANIFOLD_SOLID_BREP\\(''", "MANIFOLD_SOLID_BREP('A'");
  // An occurrence that names nothing takes its product's name; a product without one the file's.
  const std::string unnamed = ModelPath("unnamed.stp");
  fs::copy_file(frame, unnamed);
  // Empties the first sash and the bar occurrence. The sash still has its product name, but the
  // bar's product is blanked as well, which leaves it the file name "unnamed".
  EditStepText(unnamed, "NEXT_ASSEMBLY_USAGE_OCCURRENCE\\('1','sash:1',''", "NEXT_ASSEMBLY_USAGE_OCCURRENCE('','',''");
  EditStepText(unnamed, "NEXT_ASSEMBLY_USAGE_OCCURRENCE\\('3','bar:1',''", "NEXT_ASSEMBLY_USAGE_OCCURRENCE('','',''");
  EditStepText(unnamed, "PRODUCT\\('bar','bar'", "PRODUCT(' ',''");
  const struct {
    const char* name;
    std::string path;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*options)(CadImportSettingsData&);
    const char* parts;
  } cases[] = {
      {"assembly", frame, [](CadImportSettingsData&) {}, "sash:1|sash:2|bar:1|post:1"},
      {"sub-assembly", nested, [](CadImportSettingsData&) {}, "sash:1|sash:2|bar:1"},
      {"sub-assembly, compounds offered", nested, [](CadImportSettingsData& s) { s.MultiStepCompound = 1; },
       "sash:1|sash:2|bar:1|[ window:1 ]"},
      {"flat", frame, [](CadImportSettingsData& s) { s.MultiStepAssemblymode = 0; }, "sash:1|sash:2|bar:1|post:1"},
      {"flat, long way", nested,
       [](CadImportSettingsData& s) {
         // Without assembly mode, the short and the long loop must reach the same solids under the
         // same names.
         s.MultiStepAssemblymode = 0;
         s.MultiStepShortloop = 0;
       },
       "sash:1|sash:2|bar:1"},
      {"solids not admitted", frame, [](CadImportSettingsData& s) { s.MultiStepSolid = 0; }, ""},
      {"loose solids sharing a name", twins, [](CadImportSettingsData&) {}, "A_1|A_2"},
      {"manifold solids off", twins, [](CadImportSettingsData& s) { s.MultiStepManifold = 0; }, ""},
      {"unnamed occurrences", unnamed, [](CadImportSettingsData&) {}, "sash|sash:2|unnamed|post:1"},
      {"one solid", Model("bar_holes_mitre.stp"), [](CadImportSettingsData&) {}, ""},
      {"faces only", Model("faces_only.stp"), [](CadImportSettingsData&) {}, ""},
  };
  // Each case starts from these values again, so the options of one case do not leak into the
  // next.
  const CadImportSettingsData defaults = data->CadImportSettings;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    data->CadImportSettings = defaults;
    c.options(data->CadImportSettings);
    EXPECT_EQ(Names(Analyse(c.path).Chosen()), c.parts);
  }
}

// The solids of a sub-assembly are placed where the whole model has them, once each.
TEST_F(AnalysisTest, SolidsOfASubAssemblyKeepTheirPlaceInTheModel) {
  const auto parts = Analyse(NestedFrame()).Chosen();
  ASSERT_EQ(parts.size(), 3u);
  // Sashes: 0 and 200 in y from the window, 1000 in z from the window's own place. The bar hangs
  // directly in the frame and stays at z = 0.
  const double y[] = {0, 200, 400}, z[] = {1000, 1000, 0};
  for (size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(parts[i].name);
    EXPECT_NEAR(ExtentOf(parts[i].shape).y0, y[i], 1e-6);
    EXPECT_NEAR(ExtentOf(parts[i].shape).z0, z[i], 1e-6);
  }
}

TEST_F(AnalysisTest, TheTraceIsWrittenOnlyWithLog) {
  // The first run leaves the log option untouched; the second turns it on, and only then may the
  // trace appear.
  Analyse(Model("frame.stp"));
  EXPECT_EQ(trace.find("MATCHES:"), std::string::npos);
  data->CadImportSettings.MultiStepLog = 1;
  // Admitting shells puts the star in front of the shell line expected below, next to the one for
  // solids.
  data->CadImportSettings.MultiStepShell = 1;
  // Only printed: the model is read from its real path, while the trace shows this folder.
  data->WorkFolders.Model3dFolder = "D:\\Models\\";
  Analyse(Model("frame.stp"));
  // The model has three different solids, and four products because the frame itself is one.
  EXPECT_NE(trace.find("MATCHES:    1) MANIFOLD [ 3 ],   2) PROD[ 4 ],  3) REPRESENTATION [ 3 ]\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("LOAD 3D FILE ---> frame   [ D:\\Models\\ ]\n"), std::string::npos);
  EXPECT_NE(trace.find("  TopAbs_COMPOUND  =  0\n  TopAbs_COMPSOLID =  0\n* TopAbs_SOLID     =  10\n"
                       "* TopAbs_SHELL     =  0\n  TopAbs_FACE      =  0\n"),
            std::string::npos);
  EXPECT_NE(trace.find("Legenda: * = shapes ammesse in riconoscimento .\n"), std::string::npos);
}

TEST_F(AnalysisTest, ThePieceSelectorTraceCountsTheTypesOfItsParts) {
  // The third part keeps its null shape and must be counted as unknown instead of being skipped.
  std::vector<import3d::StepPartItem> parts(3);
  parts[0].shape = parts[1].shape = Block(1, 2, 3);
  const std::string dashes(60, '-');
  EXPECT_EQ(import3d::PieceSelectorTrace(parts),
            dashes + "\nPIECE SELECTOR\n" + dashes +
                "\nTopAbs_COMPOUND  [0]\nTopAbs_COMPSOLID [0]\nTopAbs_SOLID     [2]\nTopAbs_SHELL     [0]\n"
                "TopAbs_FACE      [0]\nTopAbs_WIRE      [0]\nTopAbs_EDGE      [0]\nTopAbs_VERTEX    [0]\n"
                "TopAbs_SHAPE     [0]\nTopAbs_UNKNOWN   [1]\n" +
                dashes);
}

// The multi-piece load offers the analysis' parts; a model of one part goes on whole.
TEST_F(AnalysisTest, TheLoadOffersTheAnalysedParts) {
  std::string offered;
  int shown = 0;
  // Records what is offered and answers with the whole model, so the load goes on with a single
  // piece and sets whole to 1.
  import3d::SetPartSelector([&](import3d::PieceSink&, const std::string&, const std::vector<import3d::StepPartItem>& parts,
                                const import3d::StepHeaderTexts&) {
    ++shown;
    offered = Names(parts);
    return import3d::kSelectorWholeModel;
  });
  data->DebugLevel = 1;
  Pieces doc;
  int whole = 0;
  ASSERT_EQ(import3d::Load3DMultiplo(doc, NestedFrame(), whole, false, false), 1);
  EXPECT_EQ(offered, "sash:1|sash:2|bar:1");
  EXPECT_EQ(whole, 1);
  EXPECT_NE(trace.find("Tornato da CStepPieceSelectorDlg"), std::string::npos);
  ASSERT_EQ(import3d::Load3DMultiplo(doc, Model("bar_holes_mitre.stp"), whole, false, false), 1);
  // The one-part model never reached the selector, so the count is still 1, yet it added the
  // second bar.
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(doc.bars.size(), 2u);
}

}  // namespace
