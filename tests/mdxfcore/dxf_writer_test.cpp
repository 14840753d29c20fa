/*
 * Builds entity lists in memory, writes them with WriteDXF into a temporary folder and compares
 * the resulting file with text put together from kHeader, records made by Crlf, and kTrailer. A
 * write to an existing file appends to it, so a test that expects one set of records needs a new
 * path or must remove the old file first. Two tests also read the file back with ReadDXF to see
 * that the values survive. Refused writes are checked by their result of -1 and, for a foreign
 * file, by its unchanged content.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "test_util.h"

using namespace mdxftest;

namespace {

const std::string kHeader = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
// An append replaces exactly these bytes: the new records start where the trailer stood, and the
// file still ends with one ENDSEC and one EOF.
const std::string kTrailer = "0\r\nENDSEC\r\n0\r\nEOF\r\n";

// Each item becomes one line ended by CR LF. A DXF group takes two lines, so the items must come
// in pairs of code and value: "8", "T" gives "8\r\nT\r\n".
std::string Crlf(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += std::string(l) + "\r\n";
  return out;
}

const std::string kLineRecord = Crlf({"0", "LINE", "8", "PROFILE", "10", "0.000000", "20",
                                      "0.000000", "30", "0.0", "11", "10.000000", "21", "0.000000",
                                      "31", "0.0"});

// Returns the result of WriteDXF unchanged: 0 after a write, -1 when it refuses. The order of the
// arguments differs from WriteDXF, where the new layer comes before the attributes flag.
int Write(const std::string& path, MEntitiesList& list, int attributes = 0,
          const char* newLayer = nullptr, const char* filter = nullptr) {
  return WriteDXF(path.c_str(), &list, newLayer, attributes, 0, 0, filter);
}

TEST(DxfWriter, OneLineIsByteExact) {
  TempDir dir;
  MEntitiesList list;
  AddLine(list, 0, 0, 10, 0, "PROFILE");
  std::string path = dir.File("one.dxf");
  ASSERT_EQ(Write(path, list), 0);
  EXPECT_EQ(ReadText(path), kHeader + kLineRecord + kTrailer);
  // A second write appends behind the first record, over the old trailer.
  ASSERT_EQ(Write(path, list), 0);
  EXPECT_EQ(ReadText(path), kHeader + kLineRecord + kLineRecord + kTrailer);
}

TEST(DxfWriter, Records) {
  TempDir dir;
  MEntitiesList list;
  // Runs from (5, 0) to (0, 5) around (0, 0) with direction 1, so groups 50 and 51 hold the angles
  // 0 and 90; the end points themselves are not in the record.
  AddArc(list, 5, 0, 0, 5, 0, 0, 5, 1, "A");
  AddTyped(list, MENTITY_TEXT, 1.5, 2, "ABC|123", "T");
  // The 1 and 0 in the second and third place after the layer come out as groups 72 and 73. Such a
  // record also repeats the point (3, 4) in groups 11 and 21, which the plain text before it does
  // not have.
  list.AddEntity(MENTITY_TEXT, 3, 4, 0, 0, 0, 0, 0.0, "J", "T", 0, 1, 0, 0, 0, 0.0, 0, 0);
  AddTyped(list, MENTITY_ATTDEF, 7, 8, "CODE=1", "T");
  // Neither expected file contains a record for the circle: the writer passes over it and still
  // returns 0.
  list.AddEntity(MENTITY_CIRCLE, -1, 0, 1, 0, 0, 0, 1.0, "", "C", 0, 0, 0, 0, 0, 0.0, 0, 0);
  std::string path = dir.File("records.dxf");
  ASSERT_EQ(Write(path, list, 0), 0);
  std::string arc = Crlf({"0", "ARC", "8", "A", "10", "0.000000", "20", "0.000000", "30", "0.0",
                          "40", "5.000000", "50", "0.000000", "51", "90.000000"});
  std::string text = Crlf({"0", "TEXT", "8", "T", "10", "1.500000", "20", "2.000000", "30", "0.0",
                           "40", "3.5", "1", "ABC"});
  std::string justified = Crlf({"0", "TEXT", "8", "T", "10", "3.000000", "20", "4.000000", "30",
                                "0.0", "40", "3.5", "1", "J", "72", "1", "73", "0", "11",
                                "3.000000", "21", "4.000000", "31", "0.0"});
  EXPECT_EQ(ReadText(path), kHeader + arc + text + justified + kTrailer);

  std::string whole = dir.File("whole.dxf");
  ASSERT_EQ(Write(whole, list, 1), 0);
  std::string textWhole = Crlf({"0", "TEXT", "8", "T", "10", "1.500000", "20", "2.000000", "30",
                                "0.0", "40", "3.5", "1", "ABC|123"});
  // The ATTDEF appears only with the attributes flag set. Its text goes into group 2, while groups
  // 1 and 3 stay as empty lines, which must be there to keep codes and values paired.
  std::string attdef = Crlf({"0", "ATTDEF", "8", "T", "10", "7.000000", "20", "8.000000", "30",
                             "0.0", "40", "3.5", "1", "", "3", "", "2", "CODE=1", "70", "0"});
  EXPECT_EQ(ReadText(whole), kHeader + arc + textWhole + justified + attdef + kTrailer);
}

// Without attributes a text loses what follows its last '|'; with them it is written whole.
TEST(DxfWriter, TextsAreCutAtTheirLastBar) {
  // Only the last bar counts, so "A|B|C" keeps "A|B" and "||" keeps "|". With "|LEADING" nothing
  // is left, yet group 1 is still written with an empty value.
  const struct {
    const char* text;
    const char* plain;
  } cases[] = {
      {"ABC|123", "ABC"}, {"A|B|C", "A|B"}, {"NONE", "NONE"}, {"|LEADING", ""},
      {"TRAILING|", "TRAILING"}, {"||", "|"}, {"", ""},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    for (int attributes : {0, 1}) {
      MEntitiesList list;
      AddTyped(list, MENTITY_TEXT, 1, 2, c.text, "T");
      std::string path = dir.File(std::string("bar") + std::to_string(attributes) + ".dxf");
      // The same two names are used for each case; without the removal the write would append and
      // the file would still hold the records of earlier cases.
      std::remove(path.c_str());
      ASSERT_EQ(Write(path, list, attributes), 0);
      EXPECT_EQ(ReadText(path), kHeader + Crlf({"0", "TEXT", "8", "T", "10", "1.000000", "20", "2.000000",
                                                "30", "0.0", "40", "3.5", "1",
                                                attributes ? c.text : c.plain}) + kTrailer);
    }
  }
}

// A line break inside a value would end it early and shift every later line of the file: each
// break (CR LF, CR, LF) is written as one blank, and the file reads back whole.
TEST(DxfWriter, LineBreaksInValuesBecomeBlanks) {
  TempDir dir;
  MEntitiesList list;
  AddTyped(list, MENTITY_TEXT, 1, 2, "TWO\r\nLINES\nAND\rMORE", "LAYER\nX");
  // Written as it stands, this value would put a "0" and a "LINE" on lines of their own, which a
  // reader could take for the start of a new entity.
  AddTyped(list, MENTITY_ATTDEF, 3, 4, "TAG\r\n0\r\nLINE", "T");
  // A break at the end is not trimmed: the layer is expected as "P " with its blank.
  AddLine(list, 0, 0, 10, 0, "P\r\n");
  std::string path = dir.File("breaks.dxf");
  ASSERT_EQ(Write(path, list, 1), 0);
  std::string text = Crlf({"0", "TEXT", "8", "LAYER X", "10", "1.000000", "20", "2.000000", "30",
                           "0.0", "40", "3.5", "1", "TWO LINES AND MORE"});
  std::string attdef = Crlf({"0", "ATTDEF", "8", "T", "10", "3.000000", "20", "4.000000", "30",
                             "0.0", "40", "3.5", "1", "", "3", "", "2", "TAG 0 LINE", "70", "0"});
  std::string line = Crlf({"0", "LINE", "8", "P ", "10", "0.000000", "20", "0.000000", "30", "0.0",
                           "11", "10.000000", "21", "0.000000", "31", "0.0"});
  EXPECT_EQ(ReadText(path), kHeader + text + attdef + line + kTrailer);
}

TEST(DxfWriter, HugeCoordinatesKeepEveryDigit) {
  TempDir dir;
  MEntitiesList list;
  AddLine(list, -1e70, 0, 1e300, 0, "PROFILE");
  std::string path = dir.File("huge.dxf");
  ASSERT_EQ(Write(path, list), 0);
  // With %f, 1e300 needs 301 digits, a point and six decimals, 308 characters plus the closing
  // zero, so 400 is enough for both numbers.
  char x1[400], x2[400];
  std::snprintf(x1, sizeof x1, "%f", -1e70);
  std::snprintf(x2, sizeof x2, "%f", 1e300);
  EXPECT_EQ(ReadText(path), kHeader + Crlf({"0", "LINE", "8", "PROFILE", "10", x1, "20", "0.000000",
                                            "30", "0.0", "11", x2, "21", "0.000000", "31", "0.0"}) +
                                kTrailer);
  MEntitiesList back;
  ASSERT_EQ(ReadDXF(path.c_str(), nullptr, nullptr, &back, 0, nullptr, nullptr, 0, nullptr,
                    nullptr, nullptr, 0),
            0);
  // Exact comparison is meant here: all digits before the point are in the file, so reading them
  // must give the very same double.
  EXPECT_EQ(back.first->x1, -1e70);
  EXPECT_EQ(back.first->x2, 1e300);
}

TEST(DxfWriter, FilterAndNewLayer) {
  TempDir dir;
  MEntitiesList list;
  AddLine(list, 0, 0, 10, 0, "PROFILE");
  AddLine(list, 0, 0, 10, 0, "OTHER");
  std::string path = dir.File("filtered.dxf");
  ASSERT_EQ(Write(path, list, 0, "0", "PROFILE"), 0);
  // The new layer is set in the caller's list too, not just in the file. The entity that the
  // filter leaves out keeps its layer and gets no record.
  EXPECT_STREQ(list.first->layer, "0");
  EXPECT_STREQ(list.last->layer, "OTHER");
  std::string record = kLineRecord;
  record.replace(record.find("PROFILE"), 7, "0");
  EXPECT_EQ(ReadText(path), kHeader + record + kTrailer);
}

TEST(DxfWriter, RefusesWhatItCannotAppendTo) {
  TempDir dir;
  MEntitiesList list;
  AddLine(list, 0, 0, 10, 0, "PROFILE");
  // A DXF of another program (LF line ends): appending would cut its last bytes.
  std::string foreign = dir.File("foreign.dxf");
  std::string content = Dxf({"0", "LINE", "8", "X", "10", "0", "20", "0", "11", "1", "21", "1"});
  WriteText(foreign, content);
  EXPECT_EQ(Write(foreign, list), -1);
  // A refusal must come before anything is changed: the foreign file still has its old content.
  EXPECT_EQ(ReadText(foreign), content);
  // A folder that does not exist.
  EXPECT_EQ(Write(dir.File("no/such/folder.dxf"), list), -1);
  EXPECT_EQ(WriteDXF("", &list, nullptr, 0, 0, 0, nullptr), -1);
}

TEST(DxfWriter, ReadsBackEqual) {
  TempDir dir;
  MEntitiesList list;
  AddLine(list, 1.25, -2.5, 10, 0, "PROFILE");
  AddArc(list, 5, 0, 0, 5, 0, 0, 5, 1, "PROFILE");
  // Starts at angle 0 in (20, 10) and ends at 270 degrees in (10, 0). An arc longer than a half
  // turn shows a mix-up of start and end, which would give the short quarter instead.
  AddArc(list, 20, 10, 10, 0, 10, 10, 10, 1, "PROFILE");  // three quarters
  list.AddEntity(MENTITY_TEXT, 3, 4, 0, 0, 0, 0, 0.0, "LABEL", "T", 0, 2, 1, 0, 0, 0.0, 0, 0);
  std::string path = dir.File("round.dxf");
  ASSERT_EQ(Write(path, list, 1), 0);
  MEntitiesList back;
  ASSERT_EQ(ReadDXF(path.c_str(), nullptr, nullptr, &back, 0, nullptr, nullptr, 0, nullptr,
                    nullptr, nullptr, 0),
            0);
  auto a = Entities(list), b = Entities(back);
  // Must stop the test on a difference, because the loop below uses the indices of a for b as
  // well.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i]->type, b[i]->type);
    EXPECT_STREQ(a[i]->layer, b[i]->layer);
    // Coordinates are written with six decimals, and arc ends have to be worked out again from
    // centre, radius and angles, so equality holds only within a tolerance.
    EXPECT_NEAR(a[i]->x1, b[i]->x1, 1e-5);
    EXPECT_NEAR(a[i]->y1, b[i]->y1, 1e-5);
    // The text has (0, 0) as its second point in the list, but its justified record carries the
    // first point, (3, 4), in groups 11 and 21. The second points therefore need not agree.
    if (a[i]->type != MENTITY_TEXT) {
      EXPECT_NEAR(a[i]->x2, b[i]->x2, 1e-5);
      EXPECT_NEAR(a[i]->y2, b[i]->y2, 1e-5);
    }
    EXPECT_NEAR(a[i]->xc, b[i]->xc, 1e-5);
    EXPECT_NEAR(a[i]->value, b[i]->value, 1e-5);
    EXPECT_STREQ(a[i]->text, b[i]->text);
    EXPECT_EQ(a[i]->hJustify, b[i]->hJustify);
    EXPECT_EQ(a[i]->vJustify, b[i]->vJustify);
  }
}

}  // namespace
