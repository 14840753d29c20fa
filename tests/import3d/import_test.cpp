// One model file into one bar: kinds by name, reading, conversions, placement and sizes, the
// profile and LDT.ini, the failures that leave the bar as it was, and the rigid transform.
#include <BRepPrimAPI_MakeBox.hxx>
#include <STEPControl_Writer.hxx>
#include <gp_Ax1.hxx>

#include <cmath>
#include <regex>

#include "import3d/model_files.h"
#include "import3d/piece_import.h"
#include "import3d_fixture.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "profiles/bar_shape.h"

using namespace import3d_test;
using import3d::ModelKind;

namespace {

// Only what follows the last dot of the last path component counts, with backslash accepted as a
// separator: "C:\x.stp.d\a.txt" is no model although a folder name contains .stp. A bare ".stp"
// has no stem and is refused too.
TEST(ModelKindTest, TheFinalExtensionDecidesInAnyCase) {
  const struct {
    const char* path;
    ModelKind kind;
  } cases[] = {
      {"C:\\Models\\frame.STEP", ModelKind::Step}, {"/m/a.stp", ModelKind::Step},
      {"part.iges", ModelKind::Iges},              {"PART.IGS", ModelKind::Iges},
      {"C:\\x.stp.d\\a.sat", ModelKind::Sat},      {"C:\\x.stp.d\\a.txt", ModelKind::None},
      {"a.stp.bak", ModelKind::None},              {".stp", ModelKind::None},
      {"noext", ModelKind::None},
  };
  for (const auto& c : cases) EXPECT_EQ(import3d::KindOfModelPath(c.path), c.kind) << c.path;
  // The extension is replaced by a lower-case .stp while folder and stem keep their case.
  EXPECT_EQ(import3d::StepPathOf("C:\\M\\Part.IGES"), "C:\\M\\Part.stp");
}

TEST(StepEntitiesTest, KeywordsCountWithoutOverlapAndCaseSensitively) {
  // The text mixes near misses: FACETED with one T and with two, a keyword inside a quoted product
  // name, and a lower-case spelling.
  const std::string text =
      "#1=FACETED_BREP('x');#2=FACETTED_BREP_SHAPE_REPRESENTATION();#3=PRODUCT('MANIFOLD_SOLID_BREP');"
      "#4=MANIFOLD_SOLID_BREP('');#5=manifold_solid_brep();";
  EXPECT_EQ(import3d::CountStepEntitiesInText(text, 11), 1);
  EXPECT_EQ(import3d::CountStepEntitiesInText(text, 12), 2);
  EXPECT_EQ(import3d::CountStepEntitiesInText(text, 5), 1);
  EXPECT_EQ(import3d::CountStepEntitiesInText("", 2), 0);
}

TEST(PartNameTest, NamesBecomeSingleSafeFileNames) {
  // Each replaced character gives one underscore, so two dots and a backslash become three.
  // Slashes and blanks go the same way, brackets and parentheses survive, and an empty name falls
  // back to "part".
  EXPECT_EQ(import3d::SafePartFileName("..\\evil"), "___evil");
  EXPECT_EQ(import3d::SafePartFileName("a/b c"), "a_b_c");
  EXPECT_EQ(import3d::SafePartFileName("W(70)[2]"), "W(70)[2]");
  EXPECT_EQ(import3d::SafePartFileName(""), "part");
}

class Import3DFileTest : public ImportFixture {};

// Covers the whole successful path: the copied model is read, placed and measured, a profile is
// made from its box and the result is recorded in LDT.ini.
TEST_F(Import3DFileTest, StepBarIsPlacedSizedAndGetsItsBoundingBoxProfile) {
  QBar bar;
  const std::string path = Model("bar_holes_mitre.stp", "Bar_Holes.STP");
  ASSERT_TRUE(import3d::Import3DFile("FRAMES", "NONE", &bar, path.c_str())) << ::testing::PrintToString(BoxTexts());
  EXPECT_NEAR(bar.length, 1000, 1e-6);
  EXPECT_NEAR(bar.height, 60, 1e-6);
  EXPECT_NEAR(bar.width, 100, 1e-6);
  EXPECT_EQ(bar.isSolid, 1);
  // The model's name keeps its case.
  EXPECT_EQ(bar.stepFile, "Bar_Holes.STP");
  // A placed bar starts at X = 0, has its top at Y = 0 and grows towards positive Z. Length,
  // height and width are therefore the X, Y and Z extents.
  ExpectExtent(import3d::BarSolid(bar), {0, -60, 0, 1000, 0, 100});
  // IsSame compares identity and location, not geometry, so the imported solid has to be the
  // placed one.
  EXPECT_TRUE(import3d::BarImportedSolid(bar).IsSame(import3d::BarSolid(bar)));
  // Two through holes of radius 25 in a height of 60 remove about 235619, and the mitre, a 100 by
  // 100 right triangle, removes 300000. From the full 6000000 about 5464381 remains.
  const double holes = 2 * M_PI * 25 * 60, mitre = 100 * 100 / 2.0 * 60;
  EXPECT_NEAR(Volume(import3d::BarSolid(bar)), 1000 * 60 * 100 - holes - mitre, 1e-3);
  ASSERT_NE(bar.profile, nullptr);
  EXPECT_EQ(bar.profile->series, "FRAMES");
  // Width comes first, then height, each padded to three digits: 100 and 60 give 100x060.
  EXPECT_EQ(bar.profile->code, "100x060");
  EXPECT_EQ(bar.profile->stepKey, "Bar_Holes.STP");
  EXPECT_TRUE(fs::exists(work / "Dxf" / "FRAMES" / "100x060.dxf"));
  EXPECT_EQ(ReadAll(work / "Tmp" / "LDT.ini"), "[STEP]\r\nBar_Holes.STP=Bar_Holes.STP\r\n");
  EXPECT_TRUE(ui->Boxes().empty());
}

// The model lies at (10, 20, 30) to (1010, 80, 130). Kept there, its length reads 1010 rather than
// 1000, while height and width remain extents. The quarter turn sends X to Y, which exchanges 1000
// and 60. The eighth turn makes both section extents (60 + 100) * 0.707107, about 113.137.
TEST_F(Import3DFileTest, PlacementKeptPositionAndInitialMatrix) {
  const struct {
    const char* name;
    bool keep;
    const char* ini;
    double length, height, width;
  } cases[] = {
      {"placed", false, "", 1000, 60, 100},
      {"kept in position: the length is the largest X", true, "", 1010, 60, 100},
      {"quarter turn about Z before placement", false,
       "[INITIAL_ROT]\nm11=0\nm12=-1\nm21=1\nm22=0\n", 60, 1000, 100},
      // The entries are reals, as the resting orientation dialog writes them.
      {"eighth turn about X", false,
       "[INITIAL_ROT]\nm22=0.707107\nm23=-0.707107\nm32=0.707107\nm33=0.707107\n", 1000, 113.137085, 113.137085},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteIni(c.ini);
    // The matrix is applied only in cases that supply INI text. Entries left out act as in the
    // identity: the quarter turn gives no m33, yet the width stays 100.
    data->CadImportSettings.ApplyInitialRotationOn3dLoad = *c.ini ? 1 : 0;
    QBar bar;
    bar.preservePosition = c.keep;
    ASSERT_TRUE(import3d::Import3DFile("S", "C", &bar, Model("bar_holes_mitre.stp").c_str()));
    // The box of a solid turned off the axes is a little larger than the solid.
    EXPECT_NEAR(bar.length, c.length, 1e-3);
    EXPECT_NEAR(bar.height, c.height, 1e-3);
    EXPECT_NEAR(bar.width, c.width, 1e-3);
    if (c.keep) ExpectExtent(import3d::BarSolid(bar), {10, 20, 30, 1010, 80, 130});
  }
}

// The drawing is found by series folder and code, and its Y range of 50 is stretched to the
// solid's 60.
TEST_F(Import3DFileTest, AProfileDrawingNarrowerThanTheSolidIsWidened) {
  std::ofstream(work / "tornix.ini") << "";
  fs::create_directories(work / "Dxf" / "SER");
  // A 100 x 50 rectangle: the bar's height of 60 wins, its width stays 100.
  std::ofstream(work / "Dxf" / "SER" / "P50.DXF")
      << "0\nSECTION\n2\nENTITIES\n"
         "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n100\n21\n0\n31\n0\n"
         "0\nLINE\n8\n0\n10\n100\n20\n0\n30\n0\n11\n100\n21\n50\n31\n0\n"
         "0\nLINE\n8\n0\n10\n100\n20\n50\n30\n0\n11\n0\n21\n50\n31\n0\n"
         "0\nLINE\n8\n0\n10\n0\n20\n50\n30\n0\n11\n0\n21\n0\n31\n0\n"
         "0\nENDSEC\n0\nEOF\n";
  QBar bar;
  ASSERT_TRUE(import3d::Import3DFile("SER", "P50", &bar, Model("bar_holes_mitre.stp").c_str()));
  EXPECT_NEAR(bar.height, 60, 1e-6);
  EXPECT_NEAR(bar.profile->ymax - bar.profile->ymin, 60, 1e-6);
  // The given code is kept; no name is generated from the box as it is when the profile is
  // missing.
  EXPECT_EQ(bar.profile->code, "P50");
}

// A failed read says why and leaves the bar exactly as it was.
TEST_F(Import3DFileTest, ModelsThatCannotBecomeAPieceLeaveTheBarAsItWas) {
  std::ofstream(work / "Models" / "notes.txt") << "not a model";
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {Model("truncated.stp"), "ERR_READING_STEP_FILE"},
      {Model("zero_volume.stp"), "IDS_MODEL_SOLID_ZERO_VOLUME"},
      {Model("faces_only.stp"), "IDS_MODEL_HAS_NO_SOLID"},
      {(work / "Models" / "missing.stp").string(), "ERR_READING_STEP_FILE"},
      {(work / "Models" / "notes.txt").string(),
       "\"" + (work / "Models" / "notes.txt").string() + "\"\nFile type not managed yet!"},
      {Model("truncated.stp", "broken.igs"), "ERR_READING_IGES_FILE"},
      // Files whose entities fail their checks would crash the kernel's transfer.
      {Model("broken_refs.stp"), "ERR_READING_STEP_FILE"},
      {Model("cut_off.igs"), "ERR_READING_IGES_FILE"},
  };
  // The reader is chosen by name, not content: a STEP file called broken.igs has to fail with the
  // IGES message.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    QBar bar;
    // A recognisable solid, file name and length are put in first, so that any partial write by
    // the failed import shows up.
    const TopoDS_Shape before = BRepPrimAPI_MakeBox(10, 20, 30).Shape();
    import3d::SetBarSolid(bar, before);
    bar.stepFile = "old.stp";
    bar.length = 123;
    // The scripted UI collects boxes over the whole loop, so each case counts from here and must
    // add exactly one.
    const size_t shown = ui->Boxes().size();
    EXPECT_FALSE(import3d::Import3DFile("S", "C", &bar, c.path.c_str()));
    ASSERT_EQ(ui->Boxes().size(), shown + 1);
    EXPECT_EQ(ui->Boxes().back().text, c.message);
    // Identity is checked, because an equal copy of the solid would already mean that the bar had
    // been touched.
    EXPECT_TRUE(import3d::BarSolid(bar).IsSame(before));
    EXPECT_EQ(bar.stepFile, "old.stp");
    EXPECT_EQ(bar.length, 123);
    EXPECT_EQ(bar.profile, nullptr);
  }
  // Checked once after the loop: none of the failures may have recorded a model.
  EXPECT_FALSE(fs::exists(work / "Tmp" / "LDT.ini"));
}

// The bar refers to the converted part.stp, not to the IGES file it came from. This model has no
// holes or mitre, so its volume is the full 1000 x 60 x 100.
TEST_F(Import3DFileTest, IgesModelIsConvertedToStepBesideIt) {
  QBar bar;
  const std::string path = Model("bar.igs", "part.iges");
  ASSERT_TRUE(import3d::Import3DFile("S", "C", &bar, path.c_str())) << ::testing::PrintToString(BoxTexts());
  EXPECT_TRUE(fs::exists(work / "Models" / "part.stp"));
  EXPECT_EQ(bar.stepFile, "part.stp");
  EXPECT_NEAR(Volume(import3d::BarSolid(bar)), 1000.0 * 60 * 100, 1e-3);
  ExpectExtent(import3d::BarSolid(bar), {0, -60, 0, 1000, 0, 100});
}

// Writes one after the other share the writer: a solid written again at another place (a part
// file, then its bar's copy) is written whole at that place.
TEST_F(Import3DFileTest, TheSameSolidWrittenTwiceAtTwoPlaces) {
  // Moved returns a shape that shares the box's geometry and differs only in location. A writer
  // that remembered the geometry alone would repeat the first position or leave the body out.
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(100, 20, 30).Shape();
  gp_Trsf move;
  move.SetTranslation(gp_Vec(0, -500, 7));
  const struct {
    const char* file;
    TopoDS_Shape shape;
    Extent extent;
  } cases[] = {{"first.stp", box, {0, 0, 0, 100, 20, 30}},
               {"moved.stp", box.Moved(TopLoc_Location(move)), {0, -500, 7, 100, -480, 37}},
               {"again.stp", box, {0, 0, 0, 100, 20, 30}}};
  // All three files are written before any is read, and the unmoved box comes last to show that
  // the move leaves no trace in the shared writer.
  for (const auto& c : cases) ASSERT_TRUE(import3d::WriteStepFile(c.shape, (work / c.file).string())) << c.file;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TopoDS_Shape read;
    std::string message;
    ASSERT_TRUE(import3d::ReadStepFile((work / c.file).string(), read, message));
    EXPECT_NEAR(Volume(read), 100.0 * 20 * 30, 1e-6);
    ExpectExtent(read, c.extent);
  }
}

// The files are those the kernel's own writer makes of the same shapes, byte for byte but for
// the time they were written and the writer's running count of products.
TEST_F(Import3DFileTest, StepFilesAreTheKernelWritersOwn) {
  // Blanks out the two parts that differ between runs: the quoted time stamp and the running
  // number after the translator name. The second pattern matches the text "translator 7.6" only,
  // so it has to follow the kernel version in use.
  const auto withoutTime = [](std::string text) {
    text = std::regex_replace(text, std::regex("'[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}'"), "'T'");
    return std::regex_replace(text, std::regex("translator 7\\.6 [0-9]+"), "translator");
  };
  gp_Trsf move;
  move.SetTranslation(gp_Vec(0, -500, 7));
  TopoDS_Shape mitred;
  std::string message;
  ASSERT_TRUE(import3d::ReadStepFile(Fixture("bar_holes_mitre.stp"), mitred, message));
  // One shape carries a location of its own, the other is a solid read from a file with holes and
  // a mitre.
  const TopoDS_Shape shapes[] = {BRepPrimAPI_MakeBox(100, 20, 30).Shape().Moved(TopLoc_Location(move)), mitred};
  for (const TopoDS_Shape& shape : shapes) {
    ASSERT_TRUE(import3d::WriteStepFile(shape, (work / "ours.stp").string()));
    // A new kernel writer for each shape gives a reference free of anything left from earlier
    // transfers.
    STEPControl_Writer kernel;
    kernel.Transfer(shape, STEPControl_AsIs);
    kernel.Write((work / "kernel.stp").c_str());
    EXPECT_EQ(withoutTime(ReadAll(work / "ours.stp")), withoutTime(ReadAll(work / "kernel.stp")));
  }
}

class SatTest : public ImportFixture {
 protected:
  // A converter script in the program folder that runs `body` with the SAT path as $1.
  void InstallConverter(const std::string& body) {
    // This is the place below the program folder where FindSatConverter is expected to find the
    // converter.
    fs::create_directories(work / "Prog" / "QRVL");
    const fs::path script = work / "Prog" / "QRVL" / "Quorvel";
    std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
    // Without the execute permission the script could not be started. Installing again simply
    // replaces the body.
    fs::permissions(script, fs::perms::owner_all);
  }
};

TEST_F(SatTest, WithoutAConverterTheImportSaysSoAndChangesNothing) {
  // The scratch program folder holds no converter here, so a hit can only come from elsewhere on
  // the machine, and the missing-converter case cannot then be tested.
  if (!import3d::FindSatConverter(data->ProgramFolder).empty()) GTEST_SKIP() << "a converter is installed";
  QBar bar;
  const std::string sat = (work / "Models" / "frame.sat").string();
  std::ofstream(sat) << "SAT";
  EXPECT_FALSE(import3d::Import3DFile("S", "C", &bar, sat.c_str()));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"IDS_SAT_CONVERTER_MISSING"});
  EXPECT_FALSE(fs::exists(work / "Models" / "frame.stp"));
  EXPECT_TRUE(import3d::BarSolid(bar).IsNull());
}

// A STEP file left by an earlier conversion is never taken for the output of this one.
TEST_F(SatTest, OnlyAFreshConversionCounts) {
  const std::string sat = (work / "Models" / "frame.sat").string();
  std::ofstream(sat) << "SAT";
  const struct {
    const char* name;
    std::string script;
    bool converted;
  } cases[] = {
      {"fails, stale output beside", "exit 1", false},
      {"exits 0 but writes nothing new", "exit 0", false},
      {"writes the STEP file", "cp '" + Fixture("bar_holes_mitre.stp") + "' \"${1%.sat}.stp\"", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every round starts with an output file already present, so its mere existence proves nothing
    // about the conversion.
    Model("bar_holes_mitre.stp", "frame.stp");
    // The copy has just been stamped with the current time; setting it back an hour lets a newly
    // written file be told from the old one.
    fs::last_write_time(work / "Models" / "frame.stp", fs::file_time_type::clock::now() - std::chrono::hours(1));
    InstallConverter(c.script);
    std::string step, message;
    const auto result = import3d::ConvertSatToStep(sat, import3d::FindSatConverter(data->ProgramFolder), step, message);
    // Exit code 0 is not enough: the second script succeeds but leaves the old file, and that must
    // count as failed. The third uses cp, which stamps its output with the current time.
    EXPECT_EQ(result == import3d::SatResult::Converted, c.converted) << message;
    if (c.converted) EXPECT_EQ(step, (work / "Models" / "frame.stp").string());
    if (!c.converted) EXPECT_EQ(message, "IDS_CONVERSIONE_FALLITA");
  }
  // The path reaches the converter as one argument, blanks and quotes included.
  const std::string odd = (work / "Models" / "my \"odd\" frame.sat").string();
  std::ofstream(odd) << "SAT";
  InstallConverter("cp '" + Fixture("bar_holes_mitre.stp") + "' \"${1%.sat}.stp\"");
  QBar bar;
  EXPECT_TRUE(import3d::Import3DFile("S", "C", &bar, odd.c_str())) << ::testing::PrintToString(BoxTexts());
  EXPECT_EQ(bar.stepFile, "my \"odd\" frame.stp");
}

class TransformTest : public ImportFixture {};

// Follows one bar through a turn, a shift that placement cancels, and the same shift with the
// position kept.
TEST_F(TransformTest, QuarterTurnAboutXSwapsHeightAndWidthAndAccumulates) {
  QBar bar;
  ASSERT_TRUE(import3d::Import3DFile("S", "C", &bar, Model("bar_holes_mitre.stp").c_str()));
  gp_Trsf a, b, accumulated;
  a.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), M_PI / 2);
  b.SetTranslation(gp_Vec(5, 0, 0));
  // A quarter turn about X maps (y, z) to (-z, y), so Y 0 to -60 and Z 0 to 100 become Y -100 to 0
  // and Z -60 to 0. Placement then lifts Z by 60 to give the extent below.
  import3d::TransformPiece3D(a, bar, true, true, accumulated, true, "");
  ExpectExtent(import3d::BarSolid(bar), {0, -100, 0, 1000, 0, 60});
  EXPECT_NEAR(bar.height, 100, 1e-6);
  EXPECT_NEAR(bar.width, 60, 1e-6);
  EXPECT_NEAR(bar.length, 1000, 1e-6);
  // The new section gets a box profile in the dummy series set by the fixture, again with the
  // width first: 60 and 100 give 060x100.
  EXPECT_EQ(bar.profile->series, "_BND_BOX");
  EXPECT_EQ(bar.profile->code, "060x100");
  import3d::TransformPiece3D(b, bar, false, true, accumulated, false, "");
  // Multiply puts the earlier transform on the right, so the turn acts first and the shift second.
  // The expected matrix holds only a and b; the moves made by placement must not enter the
  // accumulated one.
  gp_Trsf expected = b;
  expected.Multiply(a);
  // gp_Trsf indices start at 1, and column 4 holds the translation.
  for (int r = 1; r <= 3; ++r)
    for (int col = 1; col <= 4; ++col) EXPECT_NEAR(accumulated.Value(r, col), expected.Value(r, col), 1e-12);
  // Placed again: the translation does not move the piece off the support.
  ExpectExtent(import3d::BarSolid(bar), {0, -100, 0, 1000, 0, 60});

  // With the position kept, the shift of 5 shows in X. The length stays 1000 here and does not
  // become the largest X, 1005.
  bar.preservePosition = 1;
  import3d::TransformPiece3D(b, bar, false, false, accumulated, false, "");
  ExpectExtent(import3d::BarSolid(bar), {5, -100, 0, 1005, 0, 60});
  EXPECT_NEAR(bar.length, 1000, 1e-6);
}

}  // namespace
