// Every reader and writer of numbers in stored files, run as a Qt program runs: in the user's
// locale, here one whose decimal point is a comma. The locale is built into a temporary folder
// (LOCPATH), so the test needs no root.
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/settings.h"
#include "core/string_lists.h"
#include "geom3d/geom3d_tolerance.h"
#include "ldt/ldt_fixture.h"
#include "ldt/tool_tables.h"
#include "ldt/sample_pieces.h"
#include "mdxfcore/test_util.h"
#include "model/cam_param.h"
#include "model/model_fixture.h"
#include "model/msolver.h"
#include "model/points.h"
#include "model/vector.h"
#include "platform/binary.h"
#include "profiles/dprofile_ini.h"
#include "stroke_font.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace {

namespace fs = std::filesystem;

// Puts the whole process into the comma locale before the first test and back into "C" after the
// last. The locale is process-wide state, so no test here sets it for itself.
class CommaLocale : public ::testing::Environment {
 public:
  void SetUp() override {
    // The process id keeps runs at the same time from sharing, and deleting, one folder.
    dir_ = fs::temp_directory_path() / ("tornix_locale_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    const std::string command =
        "localedef -i it_IT -f UTF-8 '" + (dir_ / "it_IT.UTF-8").string() + "' >/dev/null 2>&1";
    (void)std::system(command.c_str());  // warnings give a non-zero status; the locale tells
    ::setenv("LOCPATH", dir_.c_str(), 1);
    // LOCPATH has to be set before this call, since the C library looks there for a folder with
    // the locale's name. A failure is fatal, so the tests do not go on in a locale with a decimal
    // point.
    ASSERT_NE(std::setlocale(LC_ALL, "it_IT.UTF-8"), nullptr)
        << "cannot build it_IT.UTF-8 with localedef (Debian package locales)";
  }
  void TearDown() override {
    std::setlocale(LC_ALL, "C");
    // With an error code, remove_all reports a failed deletion there and does not throw during
    // cleanup.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

 private:
  fs::path dir_;
};

// The variable exists for its initialiser, which registers the environment before main starts the
// tests. GoogleTest takes ownership of the object and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new CommaLocale);

// A folder that lives as long as the object, so it is removed even when an ASSERT leaves the test
// early. Tests in one process get the same path, which works because they run one after another.
struct TempFolder {
  TempFolder() : path(fs::temp_directory_path() / ("tornix_comma_" + std::to_string(::getpid()))) {
    fs::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string File(const char* name) const { return (path / name).string(); }
  fs::path path;
};

std::string ReadAll(const std::string& path) {
  std::string bytes;
  platform::ReadFileBytes(path, bytes);
  return bytes;
}

// Without this the other tests would prove nothing.
TEST(CommaLocaleTest, TheLocaleWritesACommaAndTheModuleDoesNot) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
  // Fatal, because the checks below show nothing about the locale unless the C library itself
  // writes a comma.
  ASSERT_STREQ(buffer, "1,5");
  EXPECT_EQ(platform::FormatFixed(1.5, 3), "1.500");
  EXPECT_EQ(platform::FormatGeneral(0.25), "0.25");
  EXPECT_EQ(platform::ParseReal("12.5"), 12.5);
  EXPECT_EQ(platform::Format("%.2f %g", 1.5, 0.125), "1.50 0.125");
}

class CommaLocaleModel : public ::testing::Test, public ModelFixtureBase {};

TEST_F(CommaLocaleModel, FormulasVectorsAndCaptions) {
  QCut cut(bar.get());
  cut.EvaluateFormula();
  // Number parsing that follows the locale would stop at the point and take 1.5 as 1, so the
  // result 3 shows that the fraction was read.
  EXPECT_EQ(cut.EvaluateFormula("1.5*2"), 3);
  EXPECT_EQ(cut.Lav.formulaError, 0);

  MSolver solver;
  solver.SetFormula("1.5*2+0.25");
  ASSERT_EQ(solver.Solve(), 1);
  EXPECT_DOUBLE_EQ(solver.result, 3.25);

  Vector v(bar.get());
  // The text holds a fraction and an offset: 1/2 gives the denominator 2, and 2.5 after the space
  // is the offset. Text without a slash, as in 7.75, is offset alone.
  ASSERT_EQ(v.SetFromText("1/2 2.5", false), 0);
  EXPECT_EQ(v.denominator, 2);
  EXPECT_EQ(v.offset, 2.5);
  ASSERT_EQ(v.SetFromText("7.75", false), 0);
  EXPECT_EQ(v.offset, 7.75);
  EXPECT_EQ(v.GetText(false).find(','), std::string::npos) << v.GetText(false);

  QPoint3d p(bar.get(), 12.5, 0, 0);
  EXPECT_EQ(p.GetCaption(0), "12.5");

  std::vector<double> values;
  // The list separator is a semicolon, so splitting and decimal reading are tested apart from each
  // other.
  SplitStringToReals("1.5;2.25", ";", values, false);
  EXPECT_EQ(values, (std::vector<double>{1.5, 2.25}));

  const ParamValueText bound = ParseParamValueTextDefault("[Depth]+2.5", 0);
  ASSERT_EQ(bound.code, 0);
  // The bracketed name is kept out of the number: of "[Depth]+2.5" only 2.5 arrives here, with
  // code 0 for success.
  EXPECT_EQ(bound.number, 2.5);
}

TEST(CommaLocaleReaders, PlacementsDrillListsAndGlyphs) {
  std::string error;
  // The fields are rotation, mirror, dx and dy, in that order. The fractions are halves and
  // quarters, which a double holds exactly, so plain equality is enough here.
  const profiles::PlacementRecord r = profiles::ParsePlacementRecord("90.5 1 2.25 -3.75", &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(r.rotation, 90.5);
  EXPECT_EQ(r.mirror, 1);
  EXPECT_EQ(r.dx, 2.25);
  EXPECT_EQ(r.dy, -3.75);

  auto tools = ldt::ParseDrillList("A\n100.5\n8.5\n30.25\n*\n", false);
  // Fatal, since the next checks index the first tool; the drill list describes one tool, closed
  // by the asterisk.
  ASSERT_EQ(tools.size(), 1u);
  EXPECT_EQ(tools[0]->totalLength, 100.5);
  EXPECT_EQ(tools[0]->diameters[0], 8.5);
  EXPECT_EQ(tools[0]->lengths[0], 30.25);

  // "0,6-1.5,4;...": the comma separates column and row, the point is a decimal point.
  const auto& y = mdxf::GlyphStrokes('Y');
  ASSERT_FALSE(y.empty());
  EXPECT_EQ(y[0].c1, 0);
  EXPECT_EQ(y[0].r1, 6);
  EXPECT_EQ(y[0].c2, 1.5);
  EXPECT_EQ(y[0].r2, 4);
}

TEST(CommaLocaleDxf, ReadAndWriteKeepTheDecimals) {
  TempFolder dir;
  const std::string in = dir.File("in.dxf");
  // The strings alternate between DXF group code and value: 10 and 20 carry the start point of the
  // line, 11 and 21 its end.
  mdxftest::WriteText(in, mdxftest::Dxf({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "8", "P",
                                         "10", "12.5", "20", "7.25", "11", "20.5", "21", "0.75",
                                         "0", "ENDSEC", "0", "EOF"}));
  MEntitiesList list;
  ASSERT_EQ(ReadDXF(in.c_str(), nullptr, nullptr, &list, 0, nullptr, nullptr, 0, nullptr, nullptr,
                    nullptr, 0),
            0);
  auto e = mdxftest::Entities(list);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0]->x1, 12.5);
  EXPECT_EQ(e[0]->y1, 7.25);
  EXPECT_EQ(e[0]->x2, 20.5);
  EXPECT_EQ(e[0]->y2, 0.75);

  const std::string out = dir.File("out.dxf");
  ASSERT_EQ(WriteDXF(out.c_str(), &list, nullptr, 0, 0, 0, nullptr), 0);
  const std::string text = ReadAll(out);
  // The line ends are part of the search, so the whole value must match: exactly six decimals and
  // nothing around them. With a comma 12.5 would be written as 12,500000, which the last check
  // would find.
  EXPECT_NE(text.find("\r\n12.500000\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n7.250000\r\n"), std::string::npos);
  EXPECT_EQ(text.find(",500000"), std::string::npos);
}

TEST(CommaLocaleIni, RealsAreWrittenAndReadWithAPoint) {
  TempFolder dir;
  const std::string ini = dir.File("settings.ini");
  platform::IniClearCache();
  ASSERT_TRUE(WriteIniReal(ini, "S", "K", 1.5));
  EXPECT_NE(ReadAll(ini).find("K=1.500000"), std::string::npos) << ReadAll(ini);
  // Clearing the cache between writing and reading makes the value come from the file and not from
  // memory.
  platform::IniClearCache();
  EXPECT_EQ(ReadIniReal(ini, "S", "K", 0), 1.5);

  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // FromIni opens the file. LINEAR_TOL is written with a comma on purpose and must still be read
  // as 0.02.
  std::ofstream(dir.File("recog.ini"), std::ios::binary)
      << "[GEOM3D_PREC]\r\nRECOG_TOL=0.05\r\nLINEAR_TOL=0,02\r\n[FLATTENING]\r\nTOOL_DIAM=12.5\r\n";
  platform::IniClearCache();
  const auto s = geom3d::Geom3DSettings::FromIni(dir.File("recog.ini"));
  EXPECT_EQ(s.RECOG_TOL, 0.05);
  EXPECT_EQ(s.LINEAR_TOL, 0.02);
  EXPECT_EQ(s.flattenToolDiameter, 12.5);
}

using CommaLocaleLdt = ldt_test::LdtReaderWriter;

// Goes through the stored bytes in both directions: a piece built in code must encode to them, and
// a piece loaded from them must encode to them again. FirstDifference gives -1 when both texts are
// equal.
TEST_F(CommaLocaleLdt, SamplePiecesRoundTripByteForByte) {
  for (const auto& sample : ldt_test::SamplePieces()) {
    SCOPED_TRACE(sample.name);
    std::unique_ptr<QBar> built(sample.build());
    const std::string first = Encode(*built);
    std::string stored;
    ASSERT_TRUE(platform::ReadFileBytes(std::string(TORNIX_SAMPLES) + "/pieces/" + sample.name + ".ldt",
                                        stored));
    EXPECT_EQ(ldt_test::FirstDifference(stored, first), -1);
    QBar* read = nullptr;
    ASSERT_EQ(Load(stored, &read, sample.name + ".ldt"), ldt::kLoadOk);
    // Takes over the loaded piece at once, so it is freed at the end of each round.
    std::unique_ptr<QBar> owner(read);
    EXPECT_EQ(ldt_test::FirstDifference(Encode(*read), stored), -1);
  }
}

}  // namespace
