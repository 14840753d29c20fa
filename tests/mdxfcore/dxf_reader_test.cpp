/*
 * Writes small DXF files, reads them back with the plain, the precision and the 3D reader, and
 * compares the entities in the lists. The table near the top covers single rules of the plain
 * reader; the tests after it cover failures, text fields, moving and turning the drawing, layers
 * and locked files. A result of 0 means success and -1 failure. A failure can still change the
 * list: an empty one receives lines that draw an error message, so tests of failures look at the
 * list as well as at the result.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>

#include "dxf_file.h"
#include "platform/ui_service.h"
#include "test_util.h"

using namespace mdxftest;

namespace {

// Fields are filled by position in the tables below. Type 1 is a line, 2 an arc and 3 a circle,
// and value holds the radius of the last two. A circle also has end points, its leftmost and
// rightmost point: centre (3, 4) and radius 2 give (1, 4) and (5, 4).
struct Expected {
  int type;
  double x1, y1, x2, y2, xc, yc;
  int direction;
  double value;
};

void ExpectEntities(MEntitiesList& list, const std::vector<Expected>& expected) {
  auto got = Entities(list);
  // The sizes must agree before the loop, which uses one index for both lists. The ASSERT leaves
  // only this helper, so the calling test goes on.
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("entity " + std::to_string(i));
    const Expected& x = expected[i];
    EXPECT_EQ(got[i]->type, x.type);
    EXPECT_NEAR(got[i]->x1, x.x1, 1e-6);
    EXPECT_NEAR(got[i]->y1, x.y1, 1e-6);
    EXPECT_NEAR(got[i]->x2, x.x2, 1e-6);
    EXPECT_NEAR(got[i]->y2, x.y2, 1e-6);
    EXPECT_NEAR(got[i]->xc, x.xc, 1e-6);
    EXPECT_NEAR(got[i]->yc, x.yc, 1e-6);
    EXPECT_EQ(got[i]->direction, x.direction);
    EXPECT_NEAR(got[i]->value, x.value, 1e-6);
  }
}

// Without a bulge, group 42 is left out altogether rather than written as 0. The text ends without
// a line break; the caller puts one between the parts.
std::string Vertex(const std::string& x, const std::string& y, const std::string& bulge = "") {
  std::string v = "0\nVERTEX\n8\nP\n10\n" + x + "\n20\n" + y + "\n30\n0";
  if (!bulge.empty()) v += "\n42\n" + bulge;
  return v;
}

// Four corners of a 10 x 10 square, with bulge 1 on the second one. A bulge is the tangent of a
// quarter of the arc's angle, so 1 means a half circle: from (10, 0) to (10, 10) about (10, 5)
// with radius 5.
std::string Polyline(const std::string& flags) {
  return "0\nPOLYLINE\n8\nP\n66\n1\n70\n" + flags + "\n" + Vertex("0", "0") + "\n" +
         Vertex("10", "0", "1") + "\n" + Vertex("10", "10") + "\n" + Vertex("0", "10") +
         "\n0\nSEQEND\n8\nP";
}

// The plainest call: no move to the origin, no layer name or filter, no turning, no view, and
// texts are kept.
int Read(const std::string& path, MEntitiesList& list) {
  return ReadDXF(path.c_str(), nullptr, nullptr, &list, 0, nullptr, nullptr, 0, nullptr, nullptr,
                 nullptr, 0);
}

// The name also becomes the name of the test, so it has to be unique and may hold only letters and
// digits or underscores.
struct ReaderCase {
  const char* name;
  std::string content;
  int result;
  std::vector<Expected> entities;
};

class DxfReaderCases : public ::testing::TestWithParam<ReaderCase> {};

// The list is compared even when the result is already wrong, since both checks can help to find
// the cause.
TEST_P(DxfReaderCases, ReadsAsExpected) {
  TempDir dir;
  std::string path = dir.File("case.dxf");
  WriteText(path, GetParam().content);
  MEntitiesList list;
  EXPECT_EQ(Read(path, list), GetParam().result);
  ExpectEntities(list, GetParam().entities);
}

// Radius 5000, chord 4.
const double kArc5000Angle = std::stod(std::to_string(2 * std::asin(2.0 / 5000) * 180 / M_PI));

// Flag 129 = 128 + 1 is expected to stay open, though its lowest bit is the one that closes the
// first polyline. A negative extrusion negates x: the arc from (15, 0) to (10, 5) becomes one from
// (-10, 5) to (-15, 0) with direction -1. With radius 5000 and chord 4 an arc rises only 4 * 4 /
// (8 * 5000) = 0.0004 above its chord and is read as a line. From 359.995 to 0 degrees is a sweep
// of 0.005, not nearly a full turn back.
INSTANTIATE_TEST_SUITE_P(
    Table, DxfReaderCases,
    ::testing::Values(
        ReaderCase{"ClosedPolylineWithBulge",
                   Dxf({Polyline("1")}),
                   0,
                   {{1, 0, 0, 10, 0, 0, 0, 0, 0},
                    {2, 10, 0, 10, 10, 10, 5, 1, 5},
                    {1, 10, 10, 0, 10, 0, 0, 0, 0},
                    {1, 0, 10, 0, 0, 0, 0, 0, 0}}},
        ReaderCase{"PolylineFlags129DoesNotClose",
                   Dxf({Polyline("129")}),
                   0,
                   {{1, 0, 0, 10, 0, 0, 0, 0, 0},
                    {2, 10, 0, 10, 10, 10, 5, 1, 5},
                    {1, 10, 10, 0, 10, 0, 0, 0, 0}}},
        ReaderCase{"ArcWithNegativeExtrusionIsMirrored",
                   Dxf({"0", "ARC", "8", "P", "10", "10", "20", "0", "40", "5", "50", "0", "51",
                        "90", "210", "0", "220", "0", "230", "-1"}),
                   0,
                   {{2, -10, 5, -15, 0, -10, 0, -1, 5}}},
        ReaderCase{"NearlyStraightArcBecomesLine",
                   Dxf({"0", "ARC", "8", "P", "10", "0", "20", "0", "40", "5000", "50", "0", "51",
                        std::to_string(kArc5000Angle)}),
                   0,
                   {{1, 5000, 0, 5000 * std::cos(kArc5000Angle * 3.141592654 / 180),
                     5000 * std::sin(kArc5000Angle * 3.141592654 / 180), 0, 0, 1, 0}}},
        ReaderCase{"LeadingBlanksAndCrLf",
                   Dxf({"  0", "LINE", "  8", "P", " 10", "1", " 20", "2", " 30", "0", " 11", "4",
                        " 21", "6", " 31", "0"},
                       "\r\n"),
                   0,
                   {{1, 1, 2, 4, 6, 0, 0, 1, 0}}},
        ReaderCase{"FullCircleArcBecomesCircle",
                   Dxf({"0", "ARC", "8", "P", "10", "3", "20", "4", "40", "2", "50", "0", "51",
                        "360"}),
                   0,
                   {{3, 1, 4, 5, 4, 3, 4, 1, 2}}},
        ReaderCase{"TinyArcAcrossZeroStaysTiny",
                   Dxf({"0", "ARC", "8", "P", "10", "0", "20", "0", "40", "10", "50", "359.995",
                        "51", "0"}),
                   0,
                   {{1, 10 * std::cos(359.995 * 3.141592654 / 180),
                     10 * std::sin(359.995 * 3.141592654 / 180), 10, 0, 0, 0, 1, 0}}},
        ReaderCase{"ShortLineIsDropped",
                   Dxf({"0", "LINE", "8", "P", "10", "0", "20", "0", "11", "0.005", "21", "0", "0",
                        "LINE", "8", "P", "10", "0", "20", "0", "11", "1", "21", "0"}),
                   0,
                   {{1, 0, 0, 1, 0, 0, 0, 1, 0}}},
        ReaderCase{"CircleKeepsItsPlace",
                   Dxf({"0", "CIRCLE", "8", "P", "10", "2", "20", "3", "40", "1", "230", "-1"}),
                   0,
                   {{3, 1, 3, 3, 3, 2, 3, 1, 1}}},
        // Names of entities as values (a layer, a comment, the group of a skipped entity) start
        // nothing: only group 0 does, and only group 2 opens the ENTITIES section.
        ReaderCase{"EntityNamesAsValuesStartNothing",
                   Dxf({"999", "LINE", "0", "LWPOLYLINE", "8", "LINE", "10", "7", "20", "7", "11",
                        "9", "21", "9", "0", "LINE", "8", "LINE", "10", "0", "20", "0", "11", "2",
                        "21", "0"}),
                   0,
                   {{1, 0, 0, 2, 0, 0, 0, 1, 0}}},
        ReaderCase{"EntitiesAsAHeaderValueOpensNothing",
                   "0\nSECTION\n2\nHEADER\n999\nENTITIES\n0\nLINE\n8\nP\n10\n5\n20\n5\n11\n8\n21\n5\n"
                   "0\nENDSEC\n" +
                       Dxf({"0", "LINE", "8", "P", "10", "0", "20", "0", "11", "2", "21", "0"}),
                   0,
                   {{1, 0, 0, 2, 0, 0, 0, 1, 0}}},
        ReaderCase{"SectionsAfterEntitiesAreScannedToo",
                   Dxf({"0", "ENDSEC", "0", "SECTION", "2", "OBJECTS", "0", "LINE", "8", "P", "10",
                        "0", "20", "0", "11", "2", "21", "0"}),
                   0,
                   {{1, 0, 0, 2, 0, 0, 0, 1, 0}}}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

TEST(DxfReader, OnlyTextGivesErrorStrokes) {
  TempDir dir;
  std::string path = dir.File("text.dxf");
  WriteText(path, Dxf({"0", "TEXT", "8", "P", "10", "0", "20", "0", "1", "HELLO"}));
  MEntitiesList list;
  // A drawing that holds nothing but text counts as a failure, and the list ends up with lines on
  // layer 0 in place of the text.
  EXPECT_EQ(Read(path, list), -1);
  ASSERT_GT(list.count, 0);
  for (MEntity* e : Entities(list)) {
    EXPECT_EQ(e->type, MENTITY_LINE);
    EXPECT_STREQ(e->layer, "0");
  }
  // The message ends at x 350, and the limits of the list have been computed to match.
  EXPECT_DOUBLE_EQ(list.last->x2, 350);
  EXPECT_DOUBLE_EQ(list.maxX, 350);
}

// A long value line (a comment, a text, a layer name) is one line: the pairs behind it keep
// their places, in every length and with CR LF as well as LF.
TEST(DxfReader, LongValueLinesKeepThePairs) {
  TempDir dir;
  std::string path = dir.File("long.dxf");
  // The lengths pass 512 and 1024 one by one, where a reader with a buffer of such a size would
  // split the line. The rest would then be taken for a group code and every later pair would be
  // shifted. The length of 5000 needs several such pieces.
  std::vector<size_t> lengths;
  for (size_t n = 510; n <= 1030; ++n) lengths.push_back(n);
  lengths.push_back(5000);
  for (size_t n : lengths) {
    for (const char* eol : {"\n", "\r\n"}) {
      // The second character of the line end is the LF of CR LF, or the closing zero of a lone LF,
      // so it tells the two apart.
      SCOPED_TRACE("length " + std::to_string(n) + (eol[1] ? " CR LF" : " LF"));
      std::string longValue(n, 'x');
      WriteText(path, Dxf({"999", longValue, "0", "TEXT", "8", longValue, "10", "1", "20", "2",
                           "1", longValue, "0", "LINE", "8", "P", "10", "0", "20", "0", "11", "5",
                           "21", "0"},
                          eol));
      MEntitiesList list;
      ASSERT_EQ(Read(path, list), 0);
      auto e = Entities(list);
      ASSERT_EQ(e.size(), 2u);
      EXPECT_EQ(e[0]->type, MENTITY_TEXT);
      // The text itself is cut to 255 characters. Only the place of the following pairs is
      // independent of the length.
      EXPECT_EQ(std::string(e[0]->text), std::string(255, 'x'));
      EXPECT_EQ(e[1]->type, MENTITY_LINE);
      EXPECT_EQ(e[1]->x2, 5);
      MEntities3DList list3;
      ASSERT_EQ(ReadDXF3D(path.c_str(), nullptr, nullptr, &list3, 0, nullptr, nullptr, 0, nullptr,
                          nullptr, nullptr, 0, 0),
                0);
      ASSERT_EQ(list3.count, 1);  // the 3D reader keeps no texts
      EXPECT_EQ(list3.first->x2, 5);
    }
  }
}

TEST(DxfReader, FileWithoutEntitiesFails) {
  TempDir dir;
  std::string path = dir.File("header.dxf");
  // The LINE is complete but stands in the HEADER section, so it must not be read as an entity.
  WriteText(path, "0\nSECTION\n2\nHEADER\n0\nLINE\n10\n0\n20\n0\n11\n5\n21\n5\n0\nENDSEC\n0\nEOF\n");
  MEntitiesList list;
  EXPECT_EQ(Read(path, list), -1);
  // Walking the list finds as many entities as its counter says, which shows that the links and
  // the counter agree after the error lines were added.
  EXPECT_EQ(list.EnumEntities(), list.count);  // only the error strokes
}

TEST(DxfReader, TextFields) {
  TempDir dir;
  std::string path = dir.File("texts.dxf");
  // The order of the entities matters: the ARC between the two texts sets group 50 to 30, and
  // SECOND has no groups 50, 72 or 73. It so shows which values carry over from earlier entities.
  WriteText(path, Dxf({"0", "LINE", "8", "P", "10", "0", "20", "0", "11", "5", "21", "0",
                       "0", "TEXT", "8", "T", "10", "1", "20", "2", "1", "FIRST", "50", "45",
                       "72", "1", "73", "2",
                       "0", "ARC", "8", "P", "10", "0", "20", "0", "40", "5", "50", "30", "51", "90",
                       "0", "TEXT", "8", "T", "10", "3", "20", "4", "1", "SECOND",
                       "0", "ATTDEF", "8", "A", "10", "7", "20", "8", "1", "", "3", "", "2", "CODE=4711"}));
  MEntitiesList list;
  ASSERT_EQ(Read(path, list), 0);
  auto e = Entities(list);
  ASSERT_EQ(e.size(), 5u);
  EXPECT_STREQ(e[1]->text, "FIRST");
  EXPECT_EQ(e[1]->value, 45);
  EXPECT_EQ(e[1]->hJustify, 1);
  EXPECT_EQ(e[1]->vJustify, 2);
  EXPECT_STREQ(e[3]->text, "SECOND");
  EXPECT_EQ(e[3]->value, 0);  // no group 50 of its own
  // The justification does carry over from FIRST, unlike the angle, which starts again at 0 for
  // each text.
  EXPECT_EQ(e[3]->hJustify, 1);
  EXPECT_EQ(e[3]->vJustify, 2);
  EXPECT_EQ(e[4]->type, MENTITY_ATTDEF);
  // Groups 1 and 3 are empty here, so the text comes from group 2. GetAttributeTag then finds the
  // entity by the start of its text and returns what follows, 4711.
  EXPECT_STREQ(e[4]->text, "CODE=4711");
  EXPECT_STREQ(list.GetAttributeTag("CODE="), "4711");
}

TEST(DxfReader, PrecisionReader) {
  TempDir dir;
  std::string path = dir.File("precision.dxf");
  WriteText(path, Dxf({"0", "LINE", "8", "P", "10", "0", "20", "0", "11", "0.005", "21", "0",
                       "0", "LINE", "8", "P", "10", "0", "20", "0", "11", "1.5", "21", "0",
                       "0", "ARC", "8", "P", "10", "0", "20", "0", "40", "5000", "50", "0", "51",
                       std::to_string(kArc5000Angle)}));
  MEntitiesList all;
  // The argument before the last is the shortest length to keep; with -1 even the line of 0.005
  // stays, which the plain reader drops. The flat arc of radius 5000 also remains an arc here.
  EXPECT_EQ(ReadDXFPrecision(path.c_str(), nullptr, nullptr, &all, 0, nullptr, nullptr, 0, nullptr,
                             nullptr, nullptr, 0, -1, 0.0001),
            0);
  auto e = Entities(all);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0]->type, MENTITY_LINE);
  EXPECT_EQ(e[2]->type, MENTITY_ARC);
  // The limits still have their starting value, so a caller of this reader has to compute them
  // before using them.
  EXPECT_EQ(all.minX, 1e15);  // no limits computed

  MEntitiesList longOnly;
  // With a shortest length of 2 both lines go, 0.005 and 1.5 long. The arc is about 4 long and
  // stays.
  ReadDXFPrecision(path.c_str(), nullptr, nullptr, &longOnly, 0, nullptr, nullptr, 0, nullptr,
                   nullptr, nullptr, 0, 2, 0.0001);
  ASSERT_EQ(longOnly.count, 1);
  EXPECT_EQ(longOnly.first->type, MENTITY_ARC);

  // A missing file and an empty path both fail, as with the plain reader.
  MEntitiesList missing;
  EXPECT_EQ(ReadDXFPrecision(dir.File("none.dxf").c_str(), nullptr, nullptr, &missing, 0, nullptr,
                             nullptr, 0, nullptr, nullptr, nullptr, 0, -1, 0.0001),
            -1);
  EXPECT_EQ(ReadDXFPrecision("", nullptr, nullptr, &missing, 0, nullptr, nullptr, 0, nullptr,
                             nullptr, nullptr, 0, -1, 0.0001),
            -1);
}

TEST(DxfReader, PrecisionReaderWholeTurns) {
  TempDir dir;
  std::string path = dir.File("turns.dxf");
  WriteText(path, Dxf({"0", "ARC", "8", "P", "10", "3", "20", "4", "40", "2", "50", "0", "51", "360",
                       "0", "ARC", "8", "P", "10", "0", "20", "0", "40", "10", "50", "359.995",
                       "51", "0"}));
  MEntitiesList list;
  ASSERT_EQ(ReadDXFPrecision(path.c_str(), nullptr, nullptr, &list, 0, nullptr, nullptr, 0,
                             nullptr, nullptr, nullptr, 0, -1, 0.0001),
            0);
  // The full turn becomes a circle as in the plain reader, but the arc of 0.005 degrees stays an
  // arc of radius 10 instead of turning into a line.
  ExpectEntities(list, {{3, 1, 4, 5, 4, 3, 4, 1, 2},
                        {2, 10 * std::cos(359.995 * 3.141592654 / 180),
                         10 * std::sin(359.995 * 3.141592654 / 180), 10, 0, 0, 0, 1, 10}});
}

TEST(DxfReader, FailuresAreReported) {
  TempDir dir;
  MEntitiesList list;
  // A drawing already in the list, so that the next two failures can be seen to leave it alone.
  AddLine(list, 0, 0, 1, 1);
  // Empty path: untouched.
  EXPECT_EQ(ReadDXF("", nullptr, nullptr, &list, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0), -1);
  EXPECT_EQ(list.count, 1);
  // Missing file with a drawing already in the list: an error, the drawing kept.
  EXPECT_EQ(Read(dir.File("missing.dxf"), list), -1);
  EXPECT_EQ(list.count, 1);
  // Truncated file: what was read stays, reported as a failure, not post-processed.
  std::string cut = dir.File("cut.dxf");
  // The file stops after a group code 8 without its value. The first LINE is complete by then, the
  // second has no coordinates yet and must not appear.
  WriteText(cut, "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nP\n10\n5\n20\n5\n11\n9\n21\n9\n0\nLINE\n8\n");
  MEntitiesList partial;
  // The 1 after the list asks for a move to the origin. It is left undone on a failure, so x1
  // remains 5.
  EXPECT_EQ(ReadDXF(cut.c_str(), nullptr, nullptr, &partial, 1, nullptr, nullptr, 0, nullptr,
                    nullptr, nullptr, 0),
            -1);
  ASSERT_EQ(partial.count, 1);
  EXPECT_EQ(partial.first->x1, 5);  // not moved to the origin
  // Missing file into an empty list: the error strokes.
  MEntitiesList empty;
  EXPECT_EQ(Read(dir.File("missing.dxf"), empty), -1);
  EXPECT_GT(empty.count, 0);
}

TEST(DxfReader, PostProcessing) {
  TempDir dir;
  std::string path = dir.File("post.dxf");
  WriteText(path, Dxf({"0", "LINE", "8", "P", "10", "10", "20", "20", "11", "30", "21", "25",
                       "0", "TEXT", "8", "P", "10", "12", "20", "22", "1", "LABEL"}));
  MEntitiesList list;
  double minX = 0, minY = 0;
  // The 1 after the list moves the drawing to the origin, and the last 1 deletes the texts. minX
  // and minY receive the lower left corner from before the move, (10, 20), so a caller can move
  // the drawing back. The line from (10, 20) to (30, 25) becomes (0, 0) to (20, 5).
  EXPECT_EQ(ReadDXF(path.c_str(), nullptr, nullptr, &list, 1, nullptr, nullptr, 0, &minX, &minY,
                    nullptr, 1),
            0);
  EXPECT_EQ(minX, 10);
  EXPECT_EQ(minY, 20);
  ASSERT_EQ(list.count, 1);  // the text was deleted
  EXPECT_EQ(list.first->x1, 0);
  EXPECT_EQ(list.first->y1, 0);
  EXPECT_EQ(list.first->x2, 20);

  MEntitiesList viewed;
  // The members are filled by position; the scale comes first and viewTop last. The view is copied
  // into the list, and it takes precedence over the move asked for by the 1 in the call.
  MDXFVIEW view{2.0, 1, 2, 3, 4};
  ReadDXF(path.c_str(), nullptr, nullptr, &viewed, 1, nullptr, nullptr, 0, nullptr, nullptr, &view, 0);
  EXPECT_EQ(viewed.scale, 2.0);
  EXPECT_EQ(viewed.viewTop, 4);
  EXPECT_EQ(viewed.first->x1, 10);  // a given view does not move the drawing
}

TEST(DxfReader, OrientStraightensByOwnSystem) {
  // HOT along +y and INTERN along -x: a quarter turn clockwise straightens it.
  TempDir dir;
  std::string path = dir.File("lcs.dxf");
  WriteText(path, Dxf({"0", "LINE", "8", "P", "10", "0", "20", "0", "11", "0", "21", "20",
                       "0", "ATTDEF", "8", "P", "10", "0", "20", "0", "2", "QV_LCS_ORIG",
                       "0", "ATTDEF", "8", "P", "10", "0", "20", "10", "2", "QV_LCS_HOT",
                       "0", "ATTDEF", "8", "P", "10", "-10", "20", "0", "2", "QV_LCS_INTERN"}));
  MEntitiesList list;
  // The 1 after the layer filter asks for the turn. The system is read from the three ATTDEF
  // entities, whose points lie at (0, 0), (0, 10) and (-10, 0).
  ASSERT_EQ(ReadDXF(path.c_str(), nullptr, nullptr, &list, 0, nullptr, nullptr, 1, nullptr,
                    nullptr, nullptr, 0),
            0);
  MCoordinateSystem own;
  ASSERT_EQ(list.GetLocalCoordinateSystem(&own, nullptr), 1);
  // Turning clockwise by 90 degrees takes (0, 10) to (10, 0) and (-10, 0) to (0, 10). Differences
  // from the origin point are compared, so a shift of the whole drawing would not matter.
  EXPECT_NEAR(own.hotY - own.originY, 0, 1e-6);
  EXPECT_NEAR(own.hotX - own.originX, 10, 1e-6);
  EXPECT_NEAR(own.internX - own.originX, 0, 1e-6);
  EXPECT_NEAR(own.internY - own.originY, 10, 1e-6);
  // The line along the old HOT direction now runs along +x.
  EXPECT_NEAR(std::fabs(list.first->x2 - list.first->x1), 20, 1e-6);
  EXPECT_NEAR(list.first->y2 - list.first->y1, 0, 1e-6);
}

TEST(DxfReader, LayerFilterAndRename) {
  TempDir dir;
  std::string path = dir.File("layers.dxf");
  WriteText(path, Dxf({"0", "LINE", "8", "PROFILE", "10", "0", "20", "0", "30", "0", "11", "5",
                       "21", "0", "31", "0",
                       "0", "LINE", "8", "PROFILE_2", "10", "0", "20", "1", "30", "0", "11", "5",
                       "21", "1", "31", "0",
                       "0", "LINE", "8", "OTHER", "10", "0", "20", "2", "30", "0", "11", "5",
                       "21", "2", "31", "0"}));
  MEntitiesList flat;
  // In the plain reader the filter must match the whole layer name: PROFILE_2 is left out although
  // it begins with PROFILE.
  ReadDXF(path.c_str(), nullptr, nullptr, &flat, 0, nullptr, "PROFILE", 0, nullptr, nullptr, nullptr, 0);
  ASSERT_EQ(flat.count, 1);
  EXPECT_STREQ(flat.first->layer, "PROFILE");

  MEntitiesList renamed;
  // Without a filter every entity gets the new name in full, whatever its layer was.
  ReadDXF(path.c_str(), nullptr, nullptr, &renamed, 0, "NEW", nullptr, 0, nullptr, nullptr, nullptr, 0);
  ASSERT_EQ(renamed.count, 3);
  EXPECT_STREQ(renamed.last->layer, "NEW");

  MEntities3DList solid;
  // The 3D reader takes the filter as the beginning of the name, so PROFILE_2 passes too and only
  // OTHER is left out.
  EXPECT_EQ(ReadDXF3D(path.c_str(), nullptr, nullptr, &solid, 0, "XY", "PROFILE", 0, nullptr,
                      nullptr, nullptr, 0, 0),
            0);
  auto e = Entities(solid);
  ASSERT_EQ(e.size(), 2u);
  // With a filter the new name replaces only the leading characters.
  EXPECT_STREQ(e[0]->layer, "XYOFILE");
  EXPECT_STREQ(e[1]->layer, "XYOFILE_2");
}

TEST(DxfReader, ThreeD) {
  TempDir dir;
  std::string path = dir.File("3d.dxf");
  // The second line runs along z and has no length seen from above. The polyline has three corners
  // at z -3 and is closed by flag 1; its bulge is there to show that this reader draws straight
  // sides.
  WriteText(path, Dxf({"0", "3DFACE", "8", "H", "10", "0", "20", "0", "30", "1", "11", "1", "21",
                       "0", "31", "1", "12", "1", "22", "1", "32", "2", "13", "0", "23", "1", "33",
                       "2",
                       "0", "LINE", "8", "H", "10", "5", "20", "5", "30", "0", "11", "5", "21", "5",
                       "31", "9",
                       "0", "ARC", "8", "H", "10", "0", "20", "0", "40", "5", "50", "0", "51", "90",
                       "0", "POLYLINE", "8", "H", "70", "1",
                       "0", "VERTEX", "8", "H", "10", "0", "20", "0", "30", "-3",
                       "0", "VERTEX", "8", "H", "10", "4", "20", "0", "30", "-3", "42", "1",
                       "0", "VERTEX", "8", "H", "10", "4", "20", "4", "30", "-3",
                       "0", "SEQEND"}));
  MEntities3DList list;
  double x, y, z;
  ASSERT_EQ(ReadDXF3D(path.c_str(), nullptr, nullptr, &list, 0, nullptr, nullptr, 0, &x, &y, &z,
                      0, 1),
            0);
  auto e = Entities(list);
  ASSERT_EQ(e.size(), 4u);  // face, three straight polyline sides; z-parallel line and arc dropped
  EXPECT_EQ(e[0]->type, MENTITY_FACE);
  // The fourth corner has a height of its own, from group 33. It is also the highest point of the
  // drawing, hence maxZ 2.
  EXPECT_EQ(e[0]->z4, 2);
  EXPECT_EQ(e[2]->type, MENTITY_LINE);
  EXPECT_EQ(e[2]->x2, 4);
  EXPECT_EQ(e[2]->y2, 4);
  EXPECT_EQ(e[3]->x2, 0);  // closing side
  // The lowest z comes from the polyline's corners; the face alone would have given 1.
  EXPECT_EQ(z, -3);
  EXPECT_EQ(list.maxZ, 2);

  MEntities3DList keep;
  EXPECT_EQ(ReadDXF3D("", nullptr, nullptr, &keep, 0, nullptr, nullptr, 0, nullptr, nullptr,
                      nullptr, 0, 1),
            -1);
}

TEST(DxfReader, LockedFileAsksRetryOrCancel) {
  TempDir dir;
  std::string path = dir.File("locked.dxf");
  WriteText(path, Dxf({"0", "LINE", "8", "P", "10", "0", "20", "0", "11", "5", "21", "0"}));
  int fd = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  // The braces set every field to zero. This is needed for l_pid, which must be 0 for this kind of
  // lock, and it makes the lock start at the first byte.
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_len = 1;
  // An F_OFD_SETLK lock belongs to the opened file, not to the process, so it also stands against
  // a second open in this same test. An ordinary F_SETLK lock would not hinder the reader here. A
  // write lock needs the file open for writing, hence O_RDWR.
  ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &fl), 0);

  // Shortens the wait between attempts so that the test does not take seconds. The setting is
  // global and is put back to 1000 at the end.
  mdxf::SetLockRetryWait(std::chrono::milliseconds(1));
  auto scripted = std::make_unique<platform::ScriptedUi>();
  // The plain pointer is kept because ownership passes to the scope below, and the recorded boxes
  // are read later. It is valid while the scope lives.
  platform::ScriptedUi* ui = scripted.get();
  ui->QueueAnswer(platform::IDRETRY);
  ui->QueueAnswer(platform::IDCANCEL);
  platform::ScopedUi scope(std::move(scripted));

  MEntitiesList list;
  AddLine(list, 0, 0, 1, 1);
  // The first box is answered with retry, the attempts fail again, and the second is answered with
  // cancel. That makes two boxes, a result of -1 and an unchanged list.
  EXPECT_EQ(Read(path, list), -1);
  EXPECT_EQ(list.count, 1);
  auto boxes = ui->Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "ERROR");
  EXPECT_EQ(boxes[0].text, "File locking failed or SHARE.EXE not loaded\n(file: " + path + ")");
  EXPECT_EQ(boxes[0].style & platform::MB_TYPEMASK, platform::MB_RETRYCANCEL);

  // Once the other holder lets go, the file reads.
  ::close(fd);
  EXPECT_EQ(Read(path, list), 0);
  // The line that was there before plus the one from the file: reading adds to the list and does
  // not empty it first.
  EXPECT_EQ(list.count, 2);
  mdxf::SetLockRetryWait(std::chrono::milliseconds(1000));
}

}  // namespace
