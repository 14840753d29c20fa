// Assemblies split into part files with their index, piece-list files, and the multi-piece and
// folder loads with the load step of every bar.
#include <XCAFApp_Application.hxx>

#include "import3d/explode.h"
#include "import3d/load_steps.h"
#include "import3d/model_files.h"
#include "import3d/piece_import.h"
#include "import3d/step_parts.h"
#include "import3d_fixture.h"
#include "platform/paths.h"
#include "piece_list.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"

using namespace import3d_test;

namespace {

// Covers the way from a STEP assembly to bars in a document. An explode writes one file per
// distinct part and an index into the folder Galvorn; the multi-piece load uses such files, or
// keeps the model whole, and adds bars with quantities. When that load reports a whole model,
// Load3DPieces is the second step that gives the bar its solid. The selector tests then cover
// listing, naming, sorting and extracting parts, and how the selector's answer steers the load.
// Settings, selector and hooks are shared program state, set before the call they influence.
class ExplodeTest : public ImportFixture {
 protected:
  fs::path Galvorn() const { return work / "SysTmp" / "Galvorn"; }
};

TEST_F(ExplodeTest, AssemblyGivesOnePartFilePerPartAndTheIndex) {
  std::vector<std::string> names;
  std::string folder;
  // Four placed parts from three products: the names hold sash twice, while files and index lines
  // exist once per product.
  ASSERT_EQ(import3d::ExplodeStepAssembly(names, Model("frame.stp"), folder), 4);
  EXPECT_EQ(folder, Galvorn().string() + "/");
  EXPECT_EQ(names, (std::vector<std::string>{"sash", "sash", "bar", "post"}));
  // The comparison is byte for byte, including the doubled carriage return that ends each index
  // line. The number after the name is the quantity, so sash has 2.
  EXPECT_EQ(ReadAll(Galvorn() / "index.txt"), "C;frame\r\r\nP;sash;2;\r\r\nP;bar;1;\r\r\nP;post;1;\r\r\n");
  for (const char* part : {"sash.stp", "bar.stp", "post.stp"}) {
    SCOPED_TRACE(part);
    TopoDS_Shape shape;
    std::string message;
    ASSERT_TRUE(import3d::ReadStepFile((Galvorn() / part).string(), shape, message));
    // Each written file must hold a usable solid by itself, not a reference back to the assembly.
    EXPECT_EQ(import3d::CheckSolids(shape), import3d::SolidCheck::Ok);
    EXPECT_TRUE(import3d::IsExplodedPartFile((Galvorn() / part).string()));
  }
  // Only the files it wrote, as it wrote them, pass for single parts without a look inside.
  EXPECT_FALSE(import3d::IsExplodedPartFile(Model("frame.stp")));
  // The name still belongs to a written part but the content no longer does, so the name alone is
  // not enough to pass.
  fs::copy_file(Model("frame.stp"), Galvorn() / "bar.stp", fs::copy_options::overwrite_existing);
  EXPECT_FALSE(import3d::IsExplodedPartFile((Galvorn() / "bar.stp").string()));
  // A second explode starts from an empty folder.
  std::ofstream(Galvorn() / "left_over.stp") << "x";
  // Names are appended to the list, so it is emptied to get 4 again instead of 8.
  names.clear();
  ASSERT_EQ(import3d::ExplodeStepAssembly(names, Model("frame.stp"), folder), 4);
  EXPECT_FALSE(fs::exists(Galvorn() / "left_over.stp"));
}

// Part names from the model never leave the folder, and different parts sharing a name keep
// files of their own.
TEST_F(ExplodeTest, UnsafeAndSharedNamesBecomeSeparateSafeFiles) {
  std::vector<std::string> names;
  std::string folder;
  ASSERT_EQ(import3d::ExplodeStepAssembly(names, Model("unsafe_names.stp"), folder), 5);
  // In "..\evil" both dots and the backslash become underscores, so the name cannot climb out of
  // the folder. The second, different dup gets _2 because the first already owns the file name.
  EXPECT_EQ(names, (std::vector<std::string>{"___evil", "a_b", "my_bar", "dup", "dup_2"}));
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(Galvorn())) files.push_back(e.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"___evil.stp", "a_b.stp", "dup.stp", "dup_2.stp", "index.txt",
                                             "my_bar.stp"}));
  EXPECT_FALSE(fs::exists(work / "SysTmp" / "evil.stp"));
  EXPECT_EQ(ReadAll(Galvorn() / "index.txt"),
            "C;unsafe_names\r\r\nP;___evil;1;\r\r\nP;a_b;1;\r\r\nP;my_bar;1;\r\r\nP;dup;1;\r\r\nP;dup_2;1;\r\r\n");
}

// The model read for the explode does not stay open after it.
TEST_F(ExplodeTest, TheModelReadIsClosedAfterwards) {
  // The application object is shared by the whole process, so the number of open documents is
  // compared with the one before, not with 0.
  const int before = XCAFApp_Application::GetApplication()->NbDocuments();
  std::vector<std::string> names;
  std::string folder;
  ASSERT_EQ(import3d::ExplodeStepAssembly(names, Model("frame.stp"), folder), 4);
  // This model adds one name to the four already in the list, and the result is the length of the
  // list: 5.
  EXPECT_EQ(import3d::ExplodeStepAssembly(names, Model("bar_holes_mitre.stp"), folder), 5);
  EXPECT_EQ(XCAFApp_Application::GetApplication()->NbDocuments(), before);
}

TEST_F(ExplodeTest, OneShapeModelIsNotExplodedAndBrokenModelsGiveNothing) {
  std::vector<std::string> names;
  std::string folder;
  EXPECT_EQ(import3d::ExplodeStepAssembly(names, Model("bar_holes_mitre.stp"), folder), 1);
  EXPECT_EQ(names.size(), 1u);
  // With a single shape there is nothing to split: the name is reported, but the output folder is
  // not even created.
  EXPECT_FALSE(fs::exists(Galvorn()));
  names.clear();
  // Cut off, inconsistent and absent files all end in 0 and leave the names untouched.
  EXPECT_EQ(import3d::ExplodeStepAssembly(names, Model("truncated.stp"), folder), 0);
  EXPECT_EQ(import3d::ExplodeStepAssembly(names, Model("broken_refs.stp"), folder), 0);
  EXPECT_EQ(import3d::ExplodeStepAssembly(names, (work / "none.stp").string(), folder), 0);
  EXPECT_TRUE(names.empty());
}

TEST_F(ExplodeTest, PieceListTakesOnlyPieceLines) {
  // Mixes line endings, a small p, other line kinds and a P without any fields. Only the two
  // complete piece lines may come through.
  std::ofstream(work / "list.txt", std::ios::binary)
      << "C;frame\r\r\np;frame01;4\r\nX;other;2\nP;sash;2;;;;;;;;;;;;;;note 16;x\nP\n";
  const auto lines = import3d::ReadPieceList((work / "list.txt").string());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].name, "frame01");
  EXPECT_EQ(lines[0].quantity, 4);
  EXPECT_EQ(lines[0].notes, "");
  EXPECT_EQ(lines[1].name, "sash");
  EXPECT_EQ(lines[1].quantity, 2);
  // The notes stand far behind the quantity and end at the next semicolon, so the x is not part of
  // them. A line too short to reach that field has empty notes.
  EXPECT_EQ(lines[1].notes, "note 16");
}

// The document as the loader sees it.
class MultiLoadTest : public ExplodeTest {};

TEST_F(MultiLoadTest, AssemblyWithSeparationOffIsOneWholePiece) {
  data->CadImportSettings.EnableSeparateMultiStep = 0;
  Pieces doc;
  // Starts at a value the load does not use, so the check for 1 proves that it was written.
  int whole = -1;
  const std::string path = Model("frame.stp");
  ASSERT_EQ(import3d::Load3DMultiplo(doc, path, whole, false, false), 1);
  EXPECT_EQ(whole, 1);
  ASSERT_EQ(doc.bars.size(), 1u);
  // The first call only decided and made the bar; this one takes its whole flag and brings in the
  // solid.
  ASSERT_TRUE(import3d::Load3DPieces(doc, path, whole));
  QBar& bar = *doc.bars[0];
  EXPECT_EQ(bar.name, "frame");
  EXPECT_EQ(bar.profile->series, "_BND_BOX");
  COCCBoundBox box(import3d::BarSolid(bar), true, false, false);
  // The solid is moved so that it begins at x = 0 and hangs below y = 0.
  EXPECT_NEAR(box.yMax, 0, 1e-6);
  EXPECT_NEAR(box.xMin, 0, 1e-6);
  EXPECT_NEAR(bar.length, 1200, 1e-6);
  // The STEP copy reads back with the same volume.
  TopoDS_Shape copy;
  std::string message;
  ASSERT_TRUE(import3d::ReadStepFile((work / "Tmp" / "frame.stp").string(), copy, message));
  // The tolerance grows with the volume, as an absolute one would be meaningless at this size.
  const double v = Volume(import3d::BarSolid(bar));
  EXPECT_NEAR(Volume(copy), v, v * 1e-9);
}

TEST_F(MultiLoadTest, ExplodedAssemblyLoadsEachPartOnceWithItsQuantity) {
  data->CadImportSettings.EnableSeparateMultiStepWithXde = 1;
  Pieces doc;
  int whole = -1;
  ASSERT_EQ(import3d::Load3DMultiplo(doc, Model("frame.stp"), whole, false, false), 1);
  EXPECT_EQ(whole, 0);
  // Four occurrences become three bars, because the second sash only raises the quantity of the
  // first.
  ASSERT_EQ(doc.bars.size(), 3u);
  const struct {
    const char* name;
    int quantity;
    double length, height, width;
  } expected[] = {{"sash", 2, 800, 60, 70}, {"bar", 1, 1200, 50, 60}, {"post", 1, 900, 40, 40}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].name);
    const QBar& bar = *doc.bars[i];
    EXPECT_EQ(bar.name, expected[i].name);
    EXPECT_EQ(bar.stepFile, std::string(expected[i].name) + ".stp");
    EXPECT_EQ(doc.quantities[i], expected[i].quantity);
    EXPECT_NEAR(bar.length, expected[i].length, 1e-6);
    EXPECT_NEAR(bar.height, expected[i].height, 1e-6);
    EXPECT_NEAR(bar.width, expected[i].width, 1e-6);
    // Length runs along +X, height along -Y and width along +Z, all starting at the origin. The
    // sash spans x 0 to 800, y -60 to 0 and z 0 to 70.
    ExpectExtent(import3d::BarSolid(bar), {0, -expected[i].height, 0, expected[i].length, 0, expected[i].width});
    EXPECT_TRUE(fs::exists(work / "Tmp" / bar.stepFile));
  }
  // One entry per bar, in the order of loading.
  EXPECT_EQ(ReadAll(work / "Tmp" / "LDT.ini"), "[STEP]\r\nsash.stp=sash.stp\r\nbar.stp=bar.stp\r\npost.stp=post.stp\r\n");
}

TEST_F(MultiLoadTest, RefusalsAndQuestions) {
  Pieces doc;
  int whole = 0;
  // Several parts where only single parts are taken.
  EXPECT_EQ(import3d::Load3DMultiplo(doc, Model("frame.stp"), whole, false, true), 0);
  EXPECT_EQ(BoxTexts().back(), "IDS_ASSEMBLIES_WILL_BE_SKIPPED");
  // More parts than the warning count: No leaves the document as it was.
  data->CadImportSettings.MultiStepNumOfPartsForWarning = 3;
  // Three parts do not exceed a limit of 3, so no question is asked: the last box is still the one
  // from the refusal above.
  EXPECT_EQ(import3d::Load3DMultiplo(doc, Model("frame.stp"), whole, false, false), 1);
  EXPECT_EQ(BoxTexts().back(), "IDS_ASSEMBLIES_WILL_BE_SKIPPED");
  // The list holds plain pointers, so clearing it alone would not free the bars.
  for (QBar* b : doc.bars) delete b;
  doc.bars.clear();
  data->CadImportSettings.MultiStepNumOfPartsForWarning = 2;
  // The answer is queued before the load, since the question comes up in the middle of it.
  ui->QueueAnswer(platform::IDNO);
  EXPECT_EQ(import3d::Load3DMultiplo(doc, Model("frame.stp"), whole, false, false), 0);
  // The limit is now 2, and the question names the 3 different parts, not the 4 placed ones.
  EXPECT_EQ(BoxTexts().back(), "IDS_STEP_INCLUDE_PARTS1 3 IDS_STEP_INCLUDE_PARTS2");
  // A model of faces only asks first; No stops.
  ui->QueueAnswer(platform::IDNO);
  EXPECT_EQ(import3d::Load3DMultiplo(doc, Model("faces_only.stp"), whole, false, false), 0);
  EXPECT_EQ(BoxTexts().back(), "IDS_MODEL_IS_NOT_SOLID_CONTINUE_LIMITED_FUNCTIONALITY");
  EXPECT_EQ(import3d::Load3DMultiplo(doc, Model("zero_volume.stp"), whole, false, false), 0);
  EXPECT_EQ(BoxTexts().back(), "IDS_MODEL_SOLID_ZERO_VOLUME");
  EXPECT_EQ(import3d::Load3DMultiplo(doc, Model("truncated.stp"), whole, false, false), 0);
  EXPECT_EQ(BoxTexts().back(), "ERR_READING_STEP_FILE");
  // None of the refused loads may leave a half-made bar behind.
  EXPECT_TRUE(doc.bars.empty());
  data->WorkFolders.DxfFolder = (work / "NoDxf").string() + "/";
  // The profile folder does not exist, so a model that loaded above is now refused.
  EXPECT_EQ(import3d::Load3DMultiplo(doc, Model("frame.stp"), whole, false, false), 0);
  EXPECT_EQ(BoxTexts().back(), "IDS_PERCORSO_PROF_ERRATO");
}

TEST_F(MultiLoadTest, IntoTheCurrentBarReplacesOnlyItsSolid) {
  Pieces doc;
  QBar* bar = doc.NewBar();
  bar->notes = "kept";
  int whole = 0;
  // The fourth argument sends the model into the current bar: no new bar appears, and the notes
  // set before stay.
  ASSERT_EQ(import3d::Load3DMultiplo(doc, Model("bar_holes_mitre.stp"), whole, true, false), 1);
  EXPECT_EQ(doc.bars.size(), 1u);
  EXPECT_EQ(bar->notes, "kept");
  EXPECT_FALSE(import3d::BarSolid(*bar).IsNull());
}

TEST_F(MultiLoadTest, FolderListAndBareFolder) {
  // The second name is the one the copy gets, so one model serves as three files with different
  // names and extensions.
  Model("bar_holes_mitre.stp", "frame01.stp");
  Model("bar_holes_mitre.stp", "frame02.step");
  Model("bar_holes_mitre.stp", "a.b.stp");
  std::ofstream(work / "Models" / "pieces.txt") << "P;frame01;4\nP;missing;1\nX;a.b;1\n";
  {
    Pieces doc;
    // Only frame01 counts. The missing file is reported with its line and does not stop the load,
    // and the X line is no piece line.
    EXPECT_EQ(import3d::LoadModelFolder(doc, (work / "Models").string(), "pieces.txt"), 1);
    ASSERT_EQ(doc.bars.size(), 1u);
    EXPECT_EQ(doc.quantities[0], 4);
    EXPECT_EQ(BoxTexts().back(), "IDS_PIECE_FROM_LINE: P;missing;1 IDS_NOT_FOUND");
  }
  {
    // No list: every STEP file, in name order; "a.b.stp" becomes the bar a_b.
    fs::remove(work / "Models" / "pieces.txt");
    Pieces doc;
    // Both .stp and .step files are taken.
    EXPECT_EQ(import3d::LoadModelFolder(doc, (work / "Models").string(), ""), 3);
    ASSERT_EQ(doc.bars.size(), 3u);
    EXPECT_EQ(doc.bars[0]->name, "a_b");
    EXPECT_EQ(doc.bars[1]->name, "frame01");
    EXPECT_EQ(doc.bars[2]->name, "frame02");
  }
}

TEST_F(MultiLoadTest, SeriesFromTheModelFolder) {
  data->CadImportSettings.PutPieceBndboxInDummySerie = 0;
  // The series is the folder's name in capitals, cut to eight characters: PROFILESYSTEM becomes
  // PROFILES.
  EXPECT_EQ(import3d::SeriesOfModelPath("D:\\Models\\PROFILESYSTEM\\a.stp"), "PROFILES");
  EXPECT_EQ(import3d::SeriesOfModelPath("/m/sash/a.stp"), "SASH");
  // A folder name with a tilde gives no series, and neither does a path without a folder; both
  // fall back to the box series.
  EXPECT_EQ(import3d::SeriesOfModelPath("C:\\x~tmp\\a.stp"), "_BND_BOX");
  EXPECT_EQ(import3d::SeriesOfModelPath("a.stp"), "_BND_BOX");
  data->CadImportSettings.PutPieceBndboxInDummySerie = 1;
  // The setting wins over the folder: the path that gave SASH above now gives the box series.
  EXPECT_EQ(import3d::SeriesOfModelPath("/m/sash/a.stp"), "_BND_BOX");
  EXPECT_EQ(import3d::BarNameOfModelFile("a.b.stp"), "a_b");
}

// The hooks: a section service that names the profile, and the recognition step.
TEST_F(MultiLoadTest, SectionAndRecognitionHooks) {
  struct Section : import3d::SectionProfileProvider {
    // Remembers the path it was asked about and answers with a fixed profile.
    bool ChooseProfile(QBar&, const std::string& modelPath, std::string& dxf, std::vector<std::string>&) override {
      seen = modelPath;
      dxf = dxfPath;
      return true;
    }
    std::string seen, dxfPath;
  };
  // The test keeps its own share, so the remembered path can still be read after the provider is
  // removed.
  auto section = std::make_shared<Section>();
  fs::create_directories(work / "Dxf" / "ID");
  // Four lines that form a closed rectangle of 100 by 60. The file ends in .DXF, while the path
  // the provider returns ends in .dxf.
  std::ofstream(work / "Dxf" / "ID" / "W60.DXF")
      << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n100\n21\n0\n31\n0\n"
         "0\nLINE\n8\n0\n10\n100\n20\n0\n30\n0\n11\n100\n21\n60\n31\n0\n"
         "0\nLINE\n8\n0\n10\n100\n20\n60\n30\n0\n11\n0\n21\n60\n31\n0\n"
         "0\nLINE\n8\n0\n10\n0\n20\n60\n30\n0\n11\n0\n21\n0\n31\n0\n0\nENDSEC\n0\nEOF\n";
  section->dxfPath = (work / "Dxf" / "ID" / "W60.dxf").string();
  import3d::SetSectionProfileProvider(section);
  int recognised = 0;
  data->CadImportSettings.AutomaticPieceRotation = 1;
  data->CadImportSettings.AutomaticFeatureRecognition = 1;
  // An old log with one line is already there, so the check at the end shows that the recognition
  // header stands in front.
  std::ofstream(work / "Prog" / "ProgressDlg.log") << "line\n";
  // The hook gets the position of the bar and the number of bars; one whole model means 0 of 1. It
  // must be removed before the test ends, because it refers to a local counter.
  import3d::SetRecognitionHook([&](QBar&, const TopoDS_Shape& solid, int index, int count) {
    EXPECT_FALSE(solid.IsNull());
    EXPECT_EQ(index, 0);
    EXPECT_EQ(count, 1);
    ++recognised;
  });
  Pieces doc;
  int whole = 0;
  const std::string path = Model("bar_holes_mitre.stp");
  ASSERT_EQ(import3d::Load3DMultiplo(doc, path, whole, false, false), 1);
  ASSERT_TRUE(import3d::Load3DPieces(doc, path, whole));
  import3d::SetSectionProfileProvider(nullptr);
  import3d::SetRecognitionHook({});
  EXPECT_EQ(section->seen, path);
  EXPECT_EQ(recognised, 1);
  EXPECT_EQ(doc.bars[0]->profile->code, "W60");
  // The header is 20 characters long: three tabs, the 15 of the file name, and the line end.
  EXPECT_EQ(ReadAll(work / "Prog" / "ProgressDlg.log").substr(0, 20), "\t\t\tRecognition.log\r\n");
}

}  // namespace

namespace {

class SelectorTest : public MultiLoadTest {
 protected:
  // Runs even when a fatal assertion leaves the test early, so a selector that refers to the
  // test's locals does not outlive it.
  void TearDown() override {
    import3d::SetPartSelector({});
    MultiLoadTest::TearDown();
  }
};

TEST_F(SelectorTest, PartsOfAnAssemblyWithTheirNamesAndOccurrences) {
  // The parts come back where the assembly has them, as the y values show. Names that already
  // differ, such as sash:1 and sash:2, both keep occurrence 1.
  const auto parts = import3d::ListStepParts(Model("frame.stp"));
  ASSERT_EQ(parts.size(), 4u);
  const struct {
    const char* name;
    int occurrence;
    double y;
  } expected[] = {{"sash:1", 1, 0}, {"sash:2", 1, 200}, {"bar:1", 1, 400}, {"post:1", 1, 600}};
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(parts[i].name, expected[i].name);
    EXPECT_EQ(parts[i].occurrence, expected[i].occurrence);
    EXPECT_NEAR(ExtentOf(parts[i].shape).y0, expected[i].y, 1e-6);
  }
  EXPECT_EQ(import3d::ListedParts(parts).size(), 4u);
  data->CadImportSettings.MultiStepFilterMaxdim = 1000;
  // Holds positions in the list, not parts. Of the lengths 800, 800, 1200 and 900 only the bar
  // reaches the limit of 1000.
  EXPECT_EQ(import3d::ListedParts(parts), (std::vector<size_t>{2}));
  EXPECT_TRUE(import3d::ListStepParts(Model("truncated.stp")).empty());
}

// Compression counts only the bars the same load made, never a piece loaded before.
TEST_F(SelectorTest, CompressionRaisesTheQuantityOfBarsOfThisLoadOnly) {
  const auto parts = import3d::ListStepParts(Model("frame.stp"));
  Pieces doc;
  QBar* earlier = doc.NewBar();
  earlier->stepFile = "sash.stp";
  // The earlier bar has the same file name and must stay at quantity 1; the two new sashes are
  // merged into one bar with quantity 2.
  EXPECT_EQ(import3d::LoadParts(doc, parts, {0, 1, 2, 3}, true), 3);
  ASSERT_EQ(doc.bars.size(), 4u);
  EXPECT_EQ(doc.quantities[0], 1);
  EXPECT_EQ(doc.bars[1]->stepFile, "sash.stp");
  EXPECT_EQ(doc.quantities[1], 2);
  EXPECT_EQ(doc.bars[2]->stepFile, "bar.stp");
  EXPECT_EQ(doc.bars[3]->stepFile, "post.stp");
  Pieces plain;
  // Without compression every part gets a bar, and the occurrence number stays in the file name to
  // keep the two sashes apart.
  EXPECT_EQ(import3d::LoadParts(plain, parts, {0, 1}, false), 2);
  EXPECT_EQ(plain.bars[0]->stepFile, "sash_1.stp");
  EXPECT_EQ(plain.bars[1]->stepFile, "sash_2.stp");
}

// Parts sharing a name are numbered with as many digits as their count needs.
TEST_F(SelectorTest, PartsSharingANameAreNumbered) {
  const auto unsafe = import3d::ListStepParts(Model("unsafe_names.stp"));
  std::vector<std::string> names;
  for (const auto& p : unsafe) names.push_back(p.name);
  // Display names keep the unusual characters, which are replaced only when a file is written. The
  // two dup parts are told apart by a number.
  EXPECT_EQ(names, (std::vector<std::string>{"..\\evil:1", "a/b:1", "my bar:1", "dup:1_1", "dup:1_2"}));
  const struct {
    size_t count;
    const char* first;
    const char* last;
  } cases[] = {{1, "Bolt", "Bolt"}, {3, "Bolt_1", "bolt_3"}, {10, "Bolt_01", "bolt_10"}};
  for (const auto& c : cases) {
    std::vector<import3d::StepPartItem> parts(c.count);
    for (size_t i = 0; i < c.count; ++i) {
      // The last part is spelled in small letters: it still belongs to the group, so case is
      // ignored in counting, but it keeps its own spelling.
      parts[i].name = i + 1 == c.count && c.count > 1 ? "bolt" : "Bolt";
      parts[i].occurrence = static_cast<int>(i + 1);
    }
    import3d::UniquePartNames(parts);
    // Three parts need one digit, ten need two, hence _01 up to _10. A single part gets no number.
    EXPECT_EQ(parts.front().name, c.first);
    EXPECT_EQ(parts.back().name, c.last);
  }
}

TEST_F(SelectorTest, SortingGoesAscendingDescendingAndBack) {
  EXPECT_EQ(import3d::NextPartSortState(0), 1);
  EXPECT_EQ(import3d::NextPartSortState(1), -1);
  EXPECT_EQ(import3d::NextPartSortState(-1), 0);
  // ":" reads as a blank (below every letter and digit), case is ignored, equal names keep their order.
  const std::vector<std::string> texts = {"post:1", "Bar", "post1", "bar", "POST 0"};
  EXPECT_EQ(import3d::SortedPartOrder(texts, 0), (std::vector<size_t>{0, 1, 2, 3, 4}));
  // Bar and bar are equal and stay 1, 3. "POST 0" comes before "post 1", and both before "post1",
  // as the blank sorts below the digit.
  EXPECT_EQ(import3d::SortedPartOrder(texts, 1), (std::vector<size_t>{1, 3, 4, 0, 2}));
  // Exactly the ascending order read backwards, so here the equal names are reversed too and 3
  // stands before 1.
  EXPECT_EQ(import3d::SortedPartOrder(texts, -1), (std::vector<size_t>{2, 0, 4, 3, 1}));
}

// Each chosen part becomes a STEP file of its own under a safe name, with the part's solid.
TEST_F(SelectorTest, ExtractedPartsAreStepFilesOfTheirSolids) {
  const auto parts = import3d::ListStepParts(Model("unsafe_names.stp"));
  const fs::path folder = work / "extracted";
  fs::create_directories(folder);
  // Position 9 lies beyond the five parts and is passed over, leaving two targets. The folder has
  // to exist first.
  const std::vector<std::string> targets = import3d::ExtractTargets(parts, {0, 4, 9}, folder.string());
  ASSERT_EQ(targets.size(), 2u);
  // The colon before the occurrence number becomes an underscore like the other characters that
  // are replaced.
  EXPECT_EQ(platform::GetFileName(targets[0]), "___evil_1.stp");
  EXPECT_EQ(platform::GetFileName(targets[1]), "dup_1_2.stp");
  EXPECT_EQ(import3d::ExtractParts(parts, {0, 4, 9}, folder.string()), 2);
  TopoDS_Shape read;
  std::string message;
  ASSERT_TRUE(import3d::ReadStepFile(targets[1], read, message));
  EXPECT_NEAR(ExtentOf(read).x1 - ExtentOf(read).x0, 400, 1e-6);
  // The part is written at its place in the model, not moved back to the origin.
  EXPECT_NEAR(ExtentOf(read).y0, 400, 1e-6);
}

TEST_F(SelectorTest, TheSelectorsAnswerDecidesTheLoad) {
  const struct {
    const char* name;
    int answer;
    int result, whole;
    size_t bars;
  } cases[] = {
      {"loaded", import3d::kSelectorLoaded, 1, 0, 3},
      {"cancelled", import3d::kSelectorCancelled, 0, 0, 0},
      {"whole model", import3d::kSelectorWholeModel, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    size_t offered = 0;
    import3d::StepHeaderTexts header;
    import3d::SetPartSelector([&](import3d::PieceSink& sink, const std::string&, const std::vector<import3d::StepPartItem>& parts,
                                  const import3d::StepHeaderTexts& texts) {
      offered = parts.size();
      header = texts;
      // When the answer is loaded, the selector has already filled the document through the sink.
      // Four parts compressed give the three bars of the first row.
      if (c.answer == import3d::kSelectorLoaded) import3d::LoadParts(sink, parts, {0, 1, 2, 3}, true);
      return c.answer;
    });
    Pieces doc;
    int whole = -1;
    EXPECT_EQ(import3d::Load3DMultiplo(doc, Model("frame.stp"), whole, false, false), c.result);
    EXPECT_EQ(offered, 4u);
    // The file's header as the writer of the model left it.
    EXPECT_EQ(header.name, "Open CASCADE Shape Model");
    EXPECT_EQ(header.authors, "Author ");
    EXPECT_EQ(header.organisations, "Open CASCADE ");
    EXPECT_EQ(header.system, "Open CASCADE 7.6");
    EXPECT_EQ(header.timeStamp, "2026-12-19T18:10:18");
    EXPECT_EQ(doc.bars.size(), c.bars);
    // After a cancelled load the flag has no meaning, so it is compared only when the load
    // succeeded.
    if (c.result) EXPECT_EQ(whole, c.whole);
  }
}

}  // namespace
