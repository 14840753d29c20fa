// LdtPeek32's answers against what the project's own LDT decoder reads from the same bytes: the
// sample pieces and files made by the project's writer.
#include <gtest/gtest.h>

#include "tests/support/packed_fields.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ldt/ldt_format.h"
#include "libs/utilities/ldtpeek32/ldtpeek32.h"
#include "platform/text.h"
#include "tests/ldtpeek32/ldt_bytes.h"
#include "tests/platform/test_support.h"

namespace fs = std::filesystem;

namespace {

// One guide in the form the comparison needs: the name cut to 39 characters and the two whole
// numbers already truncated, so ExpectGuides can ask for plain equality on them.
struct Guide {
  std::string name;
  int32_t first, second;
  double third;
};

// What the decoded file says the header queries must answer.
struct Expected {
  // The kind starts at 1 and becomes 2 when the piece has at least one usable guide. A generic
  // file gets 3 when cutCountWord is above 1, and 4 otherwise.
  int version = 0, ordered = 0, kind = 1;
  std::string series, code, text1, text2;
  // Fit questions are compared with these uncut texts; series and code hold the shorter form, at
  // most 19 characters, that basic info returns.
  std::string fullSeries, fullCode;  // as the header holds them
  int symmetry = 0, machiningCode = 0;
  int mode = 0;
  // True from version 36 on. For older files the limits returned by the query are not compared.
  bool limits = false;
  int32_t minLength = 0, maxLength = 0;
  std::vector<Guide> vertical, horizontal;
  bool figure = false;
  s_figura fig{};
  bool firstBlockIsCodes = false;
  // Counted from the first CODS block wherever it stands, while the pairs below are filled only
  // when that block is the first of all blocks.
  int numCustom = 0;
  std::vector<std::pair<std::string, std::string>> pairs;  // of the first code block
  bool probing = false;
};

// Decodes the bytes with the project's reader and reduces the result to the queries' own terms:
// texts cut to size, numbers truncated, one kind worked out. The steps are ordered, because the
// figure and the custom count depend on the kind and mode settled before them.
Expected FromReader(const std::string& bytes) {
  const ldt::LdtReadResult r = ldt::ReadLdtBytes(bytes);
  // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function returning
  // void. After a failed read the rest still runs on whatever the result holds.
  EXPECT_EQ(r.status, ldt::ReadStatus::Ok) << r.error;
  const ldt::LdtFile& f = r.file;
  const ldt::LdtHeader& h = f.header;
  Expected e;
  e.version = h.version;
  e.ordered = h.ordered == 1;
  e.fullSeries = h.series, e.fullCode = h.code;
  // The cuts leave room for a terminating zero: 19 characters for a field of 20, 39 for the 40 of
  // text1 and 159 for the 160 of text2.
  e.series = h.series.substr(0, 19);
  e.code = h.code.substr(0, 19);
  e.text1 = h.description.substr(0, 39);
  e.text2 = h.notes.substr(0, 159);
  e.symmetry = h.symmetry;
  e.machiningCode = h.machiningCode;
  e.mode = h.validity;
  e.limits = h.version >= 36;
  e.minLength = h.minLength;
  e.maxLength = h.maxLength;
  if (h.generic) e.kind = h.cutCountWord > 1 ? 3 : 4;
  if (e.kind == 1) {
    for (const ldt::LdtUnit& u : f.units) {
      // A unit that does not decode as a line is passed over, and so is a line with lineByte 0, an
      // empty name or a kind other than 1 and 2. In WrittenPiece this drops SWITCHED-OFF and
      // OTHER-KIND.
      const auto line = ldt::DecodeRLine(u, h.version);
      if (!line || line->lineByte == 0 || line->name.empty() || (line->kind != 1 && line->kind != 2))
        continue;
      Guide g{line->name.substr(0, 39), 0, 0, 0};
      if (line->old) {
        const auto& v = line->oldRep.v[0];
        // The cast drops the fraction toward zero and does not round: 12.9 becomes 12 and -7.9
        // becomes -7. The third value stays a double.
        g.first = static_cast<int32_t>(v.second), g.second = static_cast<int32_t>(v.third);
        g.third = v.offset;
      } else {
        const auto& v = line->rep.v[0];
        g.first = static_cast<int32_t>(v.numerator), g.second = static_cast<int32_t>(v.denominator);
        g.third = v.offset;
      }
      (line->kind == 2 ? e.vertical : e.horizontal).push_back(g);
    }
    if (!e.vertical.empty() || !e.horizontal.empty()) e.kind = 2;
  }
  // Only kind 4 has a figure, taken from the first machining. Old and new layouts keep their
  // machinings in separate lists; if both were filled, the new one below would overwrite this one.
  if (e.kind == 4 && !f.oldCuts.empty()) {
    const ldt::OldCut& c = f.oldCuts.front();
    e.figure = true;
    e.fig.first = c.z.v[3].offset;
    e.fig.second = c.lavRotation;
    e.fig.count = static_cast<int16_t>(std::min<size_t>(c.lavValues.size(), 20));
    for (int i = 0; i < e.fig.count; ++i) e.fig.values[i] = c.lavValues[i], e.fig.kinds[i] = c.lavTypes[i];
  }
  if (e.kind == 4 && !f.cuts.empty()) {
    const ldt::LdtCut& c = f.cuts.front();
    e.figure = true;
    e.fig.first = c.z.v[3].offset;
    e.fig.second = c.lavRotation;
    // The stored count may be larger than the 20 values a machining carries, so it is clamped
    // before it bounds the loop: 25 gives 20, and a negative count gives 0.
    e.fig.count = static_cast<int16_t>(std::clamp<int>(c.lavCount, 0, 20));
    for (int i = 0; i < e.fig.count; ++i) e.fig.values[i] = c.lavValues[i], e.fig.kinds[i] = c.lavTypes[i];
  }
  if (!f.blocks.empty() && f.blocks.front().tag == "CODS") {
    e.firstBlockIsCodes = true;
    e.pairs = ldt::DecodeSpecificCodes(f.blocks.front().body);
  }
  // The search stops at the first CODS block. With a NOTE block in front, as in
  // other-block-first.ldt, the custom count is still taken from the codes although
  // firstBlockIsCodes is false and pairs is empty.
  for (const ldt::TaggedBlock& b : f.blocks)
    if (b.tag == "CODS") {
      // The number is worked out from the size of the block and the version, not from the decoded
      // pairs, so the two need not be equal.
      e.numCustom = static_cast<int>(ldt::SpecificCodeRoom(h.version, b.body.size()));
      break;
    }
  if (e.mode != 2 || h.version < 36) e.numCustom = 0;
  // One machining of kind 27, 28 or 29 is enough. WrittenPiece has one of kind 28, which the v100
  // variant removes to get the opposite answer.
  for (const ldt::LdtCut& c : f.cuts) e.probing = e.probing || (c.kind >= 27 && c.kind <= 29);
  return e;
}

// The result of _GetLdtInfo2/3/4 for one series and code, from the decoded file.
int ExpectedFit(const Expected& e, const std::string& series, const std::string& code) {
  // Answers 0 for a fit, 1 for no fit and -2 when the codes are not in the first block. Versions
  // below 25 and mode 0 accept every series and code, so this test must come before the others.
  if (e.version < 25 || e.mode == 0) return 0;
  if (e.mode == 1)
    return platform::EqualsNoCase(e.fullSeries, series) && platform::EqualsNoCase(e.fullCode, code)
               ? 0
               : 1;
  // Mode 2 below version 36 skips this branch and ends at 1, the same answer as a pair that is not
  // listed. Both halves of a pair must match, without regard to case.
  if (e.mode == 2 && e.version >= 36) {
    if (!e.firstBlockIsCodes) return -2;
    for (const auto& [s, c] : e.pairs)
      if (platform::EqualsNoCase(s, series) && platform::EqualsNoCase(c, code)) return 0;
  }
  return 1;
}

// The names arrive as rows of 40 characters and the values as a parallel array, with index i
// meaning the same guide in both and in want.
void ExpectGuides(const std::vector<Guide>& want, int16_t n, const char (*names)[40],
                  const s_guide_values* values) {
  // A fatal check, so that a wrong count leaves this function before the loop compares entries
  // that were not filled. The caller carries on afterwards.
  ASSERT_EQ(n, static_cast<int16_t>(want.size()));
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(names[i], want[i].name);
    EXPECT_EQ(test_support::Field(values[i].first), want[i].first);
    EXPECT_EQ(test_support::Field(values[i].second), want[i].second);
    EXPECT_DOUBLE_EQ(test_support::Field(values[i].third), want[i].third);
  }
}

// Puts every query to one file and compares the answers with FromReader's. The file must already
// hold exactly these bytes, since the queries open it by path while the reader works on the
// string.
void ExpectPeekAgrees(const fs::path& file, const std::string& bytes) {
  SCOPED_TRACE(file.filename().string());
  const Expected e = FromReader(bytes);
  const std::string path = file.string();
  const char* p = path.c_str();

  // Starting values that no right answer can equal make a query that leaves its outputs alone fail
  // the comparison.
  int version = -1, ordered = -1;
  EXPECT_EQ(_GetLdtFileVersion(p, &version, &ordered), 0);
  EXPECT_EQ(version, e.version);
  EXPECT_EQ(ordered, e.ordered);

  SERIECODICE2 basic{};
  EXPECT_EQ(_GetLdtBasicInfo(p, &basic), 0);
  EXPECT_EQ(basic.serie, e.series);
  EXPECT_EQ(basic.codice, e.code);

  // The header's own series and code, every pair of the code block, and a stranger.
  std::vector<std::pair<std::string, std::string>> asks = {{e.fullSeries, e.fullCode},
                                                           {"NOSUCH", "X"}};
  for (const auto& pair : e.pairs) asks.push_back(pair);
  // Only the return value depends on the pair asked about. Texts, kind, guides, limits and figure
  // are expected in full for the stranger as well, and also when the result is 1 or -2.
  for (const auto& [series, code] : asks) {
    SCOPED_TRACE(series + " " + code);
    char text1[40], text2[160];
    int kind = 0, a = -1, b = -1;
    s_guide guides{};
    s_figura fig{};
    s_limiti limits{7, 7, 7};
    EXPECT_EQ(_GetLdtInfo3(p, series.c_str(), code.c_str(), text1, text2, &kind, &a, &b, &fig,
                           &guides, &limits),
              ExpectedFit(e, series, code));
    EXPECT_EQ(text1, e.text1);
    EXPECT_EQ(text2, e.text2);
    EXPECT_EQ(a, e.symmetry);
    EXPECT_EQ(b, e.machiningCode);
    EXPECT_EQ(kind, e.kind);
    if (e.limits) {
      EXPECT_EQ(test_support::Field(limits.first), e.minLength);
      EXPECT_EQ(test_support::Field(limits.second), e.maxLength);
      // The flag is 1 only when the maximum is above the minimum, as with 400 and 2600; equal
      // limits give 0.
      EXPECT_EQ(test_support::Field(limits.flag), e.maxLength > e.minLength ? 1 : 0);
    }
    ExpectGuides(e.vertical, guides.numVertical, guides.verticalNames, guides.verticalValues);
    ExpectGuides(e.horizontal, guides.numHorizontal, guides.horizontalNames, guides.horizontalValues);
    if (e.figure) {
      EXPECT_DOUBLE_EQ(test_support::Field(fig.first), test_support::Field(e.fig.first));
      EXPECT_DOUBLE_EQ(test_support::Field(fig.second), test_support::Field(e.fig.second));
      ASSERT_EQ(test_support::Field(fig.count), test_support::Field(e.fig.count));
      for (int i = 0; i < e.fig.count; ++i) {
        EXPECT_DOUBLE_EQ(test_support::Field(fig.values[i]), test_support::Field(e.fig.values[i]));
        EXPECT_EQ(test_support::Field(fig.kinds[i]), test_support::Field(e.fig.kinds[i]));
      }
    }
  }

  // The codes listed for the header's series.
  if (e.firstBlockIsCodes && e.mode == 2 && e.version >= 36) {
    // The count must cover every pair of the series even if it exceeds the 16 rows offered, hence
    // the second bound in the comparing loop. In WrittenPiece SERIES-TWELVE and series-twelve both
    // match, giving 2, and ALT-CODE-LONG is listed as ALT-CODE.
    int count = 0, kind = 0;
    char codes[16][20] = {};
    EXPECT_EQ(_GetLdtInfo1Ex(p, e.fullSeries.c_str(), &count, codes, 16, nullptr, nullptr, &kind,
                           nullptr, nullptr, nullptr), 0);
    std::vector<std::string> want;
    for (const auto& [s, c] : e.pairs)
      if (platform::EqualsNoCase(s, e.fullSeries)) want.push_back(c.substr(0, 8));
    ASSERT_EQ(count, static_cast<int>(want.size()));
    for (size_t i = 0; i < want.size() && i < 16; ++i) EXPECT_EQ(codes[i], want[i]);
  }

  EXPECT_EQ(_GetNumCustom(p), e.numCustom);
  if (e.numCustom > 0 && e.firstBlockIsCodes) {
    // The list calls are given no length, so the buffers are sized from the expected custom count
    // beforehand.
    std::vector<SERIECODICE> list(static_cast<size_t>(e.numCustom));
    std::vector<SERIECODICE2> list2(static_cast<size_t>(e.numCustom));
    EXPECT_EQ(_GetCustomList(p, list.data()), 0);
    EXPECT_EQ(_GetCustomList2(p, list2.data()), 0);
    for (size_t i = 0; i < e.pairs.size() && i < list.size(); ++i) {
      // The older record holds 8 characters of each text, the newer one 19.
      EXPECT_EQ(list[i].serie, e.pairs[i].first.substr(0, 8));
      EXPECT_EQ(list[i].codice, e.pairs[i].second.substr(0, 8));
      EXPECT_EQ(list2[i].serie, e.pairs[i].first.substr(0, 19));
      EXPECT_EQ(list2[i].codice, e.pairs[i].second.substr(0, 19));
    }
  }

  // Starts as the opposite of the expected answer, so an untouched flag is noticed. Below version
  // 100 the query returns -10 and the flag is not looked at.
  bool probing = !e.probing;
  EXPECT_EQ(_GetLdtProbeInfo(p, &probing), e.version < 100 ? -10 : 0);
  if (e.version >= 100) EXPECT_EQ(probing, e.probing);
}

TEST(LdtPeekAgainstReader, SamplePieces) {
  int seen = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(TORNIX_SAMPLES) / "pieces")) {
    if (!platform::EqualsNoCase(entry.path().extension().string(), ".ldt")) continue;
    ++seen;
    ExpectPeekAgrees(entry.path(), platform_test::ReadFile(entry.path()));
  }
  // Keeps the test from passing on an empty folder, where the loop would compare nothing.
  EXPECT_GE(seen, 3);
}

// Stores first, second and third as numerator, denominator and offset, the fields FromReader takes
// them back from.
ldt::LdtUnit Line(int32_t id, uint8_t lineByte, uint8_t kind, const std::string& name,
                  double first, double second, double third) {
  ldt::RLineBody l;
  l.rep.v[0].offset = third;
  l.rep.v[0].numerator = first;
  l.rep.v[0].denominator = second;
  l.rep.v[0].dx = 1;
  l.angle = 1.5707963267948966;
  l.lineByte = lineByte;
  l.kind = kind;
  l.name = name;
  return ldt::EncodeRLine(id, 0, l);
}

ldt::LdtCut Machining(int32_t id, int16_t kind) {
  ldt::LdtCut c;
  c.id = id;
  c.kind = kind;
  c.sidePlus1 = 1;
  c.lavName = "F01";
  c.z.v[3].offset = 12.75;
  c.lavRotation = -33.5;
  // All 20 values are filled but only three are counted, so a figure read from this machining must
  // stop after 0, 1.5 and 3.
  c.lavCount = 3;
  for (int i = 0; i < 20; ++i) c.lavValues[i] = 1.5 * i, c.lavTypes[i] = static_cast<int16_t>(i % 3);
  return c;
}

// Builds the piece that the variants change. Its contents aim at the edges: a description over 39
// characters, fractions that must be cut, lines to be skipped and one series written in two cases.
ldt::LdtFile WrittenPiece(int version) {
  ldt::LdtFile f;
  ldt::LdtHeader& h = f.header;
  h.version = static_cast<uint8_t>(version);
  h.description = "Transom with a description long enough to fill its field";
  h.series = "SERIES-TWELVE";
  h.code = "CODE-WITH-NINETEEN";
  h.notes = "Notes";
  h.validity = 2;
  h.minLength = 400;
  h.maxLength = 2600;
  h.symmetry = 4;
  h.machiningCode = 31;
  h.ordered = 1;
  f.units.push_back(ldt::EncodeFloat(1, 0, 900.0));
  f.units.push_back(Line(2, 1, 2, "VERTICAL-A", 12.9, -7.9, 45.125));
  // Expected back as 0 and -300000; the second would not fit in 16 bits.
  f.units.push_back(Line(3, 1, 1, "HORIZONTAL-A", 0.5, -300000.75, -1.0));
  f.units.push_back(Line(4, 0, 2, "SWITCHED-OFF", 1, 2, 3));
  f.units.push_back(Line(5, 1, 3, "OTHER-KIND", 1, 2, 3));
  f.units.push_back(Line(6, 1, 2, "VERTICAL-B-WITH-A-NAME-OF-39-CHARACTERS", -2.5, 8, 0.25));
  f.cuts = {Machining(10, 1), Machining(11, 5), Machining(12, 28)};
  f.blocks.push_back({"CODS", ldt::EncodeSpecificCodes({{"SERIES-TWELVE", "ALT-CODE-LONG"},
                                                        {"OTHER", "O1"},
                                                        {"series-twelve", "LOWER"}},
                                                       version)});
  return f;
}

TEST(LdtPeekAgainstReader, FilesOfTheProjectsWriter) {
  platform_test::TempDir dir;
  struct Variant {
    const char* name;
    int version;
    void (*adjust)(ldt::LdtFile&);
  };
  const std::vector<Variant> variants = {
      {"v105.ldt", 105, [](ldt::LdtFile&) {}},
      {"v104.ldt", 104, [](ldt::LdtFile&) {}},
      {"v100.ldt", 100, [](ldt::LdtFile& f) { f.cuts.pop_back(); }},
      {"v40-mode1.ldt", 40, [](ldt::LdtFile& f) { f.header.validity = 1; f.blocks.clear(); }},
      {"generic-one.ldt", 105,
       [](ldt::LdtFile& f) { f.header.generic = 1; f.cuts.resize(1); }},
      {"generic-many.ldt", 105,
       [](ldt::LdtFile& f) { f.header.generic = 1; f.cuts[0].lavCount = 25; }},
      {"generic-v104.ldt", 104,
       [](ldt::LdtFile& f) { f.header.generic = 1; f.cuts.resize(1); f.cuts[0].lavCount = 25; }},
      {"mode0.ldt", 105, [](ldt::LdtFile& f) { f.header.validity = 0; }},
      {"full-width.ldt", 105,
       [](ldt::LdtFile& f) {  // texts that fill their fields, without a terminator
         // Series and code come back cut to 19 characters, the notes to 159 and the guide name to
         // 39. Mode 1 also compares the header's own series and code in their uncut form.
         f.header.series = std::string(20, 'S');
         f.header.code = std::string(20, 'C');
         f.header.validity = 1;
         f.header.notes = std::string(170, 'n');
         f.units.push_back(Line(7, 1, 1, std::string(40, 'G'), 1, 2, 3));
       }},
      {"no-codes.ldt", 105, [](ldt::LdtFile& f) { f.header.validity = 2; f.blocks.clear(); }},
      {"other-block-first.ldt", 105,
       [](ldt::LdtFile& f) { f.blocks.insert(f.blocks.begin(), {"NOTE", std::string(8, 'n')}); }},
  };
  for (const Variant& v : variants) {
    // A fresh piece for each variant, so one variant's changes cannot reach the next.
    ldt::LdtFile f = WrittenPiece(v.version);
    v.adjust(f);
    const std::string bytes = ldt::WriteLdtBytes(f);
    ASSERT_FALSE(bytes.empty()) << v.name;
    const fs::path file = dir / v.name;
    platform_test::WriteFile(file, bytes);
    ExpectPeekAgrees(file, bytes);
  }
}

// The hand-built files of the header-query tests, old layouts included, read by both.
TEST(LdtPeekAgainstReader, HandBuiltFiles) {
  platform_test::TempDir dir;
  // The versions lie on both sides of the limits used above: 24 is below 25 and fits everything,
  // 39 and 40 have limits but no probe answer, 104 and 105 answer all queries.
  for (int version : {24, 39, 40, 104, 105}) {
    for (bool generic : {false, true}) {
      ldt_test::Piece p;
      p.version = version;
      p.guides = {{2, "GUIDA_V1", 12.7, -3.9, 45.25}, {1, "GUIDA_H1", 100.2, 200.9, 0.5}};
      p.machinings = {1, 28};
      p.codes = "SER1 C1\r\nSER2 C2\nser1 LONGCODE123\r\n";
      // Room for three entries: 120 bytes from version 105 on, 60 before it.
      p.codesSize = 3 * (version >= 105 ? 40 : 20);
      if (generic) {
        p.figureFlag = 1;
        // A single machining replaces the two, because a figure is expected only for kind 4, which
        // a cutCountWord above 1 rules out.
        p.machinings = {3};
        p.figure.first = 7.25;
        p.figure.second = 90;
        for (int i = 0; i < 4; ++i) p.figure.values.push_back({i + 0.5, static_cast<int16_t>(i)});
      }
      const std::string bytes = ldt_test::BuildLdt(p);
      const fs::path file = dir / ("v" + std::to_string(version) + (generic ? "g" : "") + ".ldt");
      platform_test::WriteFile(file, bytes);
      ExpectPeekAgrees(file, bytes);
    }
  }
}

}  // namespace
