// The position records of a piece file packed byte for byte, and the piece-file header check.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include <cstdio>
#include <cstring>
#include <string>

#include "document/ldt_records.h"
#include "model/multivector.h"
#include "model/points.h"
#include "model/qbar.h"
#include "model/params/param_model.h"
#include "model/qcut.h"
#include "model/vector.h"
#include "tests/document/doc_fixture.h"

namespace {

using document::MultiVectorRecord;
using document::VectorRecord;

// The tests check packed records by reading single fields back at fixed byte offsets. The doubles
// start at 4, 12, 20 and so on, which need not be aligned for a double, so the bytes are copied
// out with memcpy instead of being read through a cast pointer. The caller must keep at + 8 within
// N.
template <size_t N>
double F64(const std::array<unsigned char, N>& r, size_t at) {
  double v;
  std::memcpy(&v, r.data() + at, 8);
  return v;
}
template <size_t N>
int32_t I32(const std::array<unsigned char, N>& r, size_t at) {
  int32_t v;
  std::memcpy(&v, r.data() + at, 4);
  return v;
}

struct Records : ::testing::Test {
  void SetUp() override {
    // The order of adoption gives the indexes the tests expect: Width is 0 and Height is 1.
    for (auto [id, name, value] : {std::tuple{"id-a", "Width", 10.0}, std::tuple{"id-b", "Height", 20.0}}) {
      auto p = std::make_unique<CAMParam::CParameter>();
      p->Id = id, p->Name = name, p->Result = value;
      bar.params.Adopt(std::move(p));
    }
  }
  QBar bar{nullptr};
};

TEST_F(Records, AVectorIsPackedFieldByField) {
  Vector v(&bar);
  v.offset = 12.5;
  v.numerator = 1;
  v.denominator = 2;
  v.SetDirection(0, 1, 0);
  v.flags = 0x1234;  // the anchor byte is the low byte
  VectorRecord r;
  // A field that the packing skipped would read back as 0xEE bytes and fail the checks below.
  r.fill(0xEE);
  // The 52 record bytes hold one int32 and six doubles, so the anchor byte has no place in them
  // and comes back as the return value: 0x1234 gives 0x34.
  EXPECT_EQ(document::PackVectorRecord(v, r, bar), 0x34);
  EXPECT_EQ(I32(r, 0), 0);  // no reference
  EXPECT_EQ(F64(r, 4), 12.5);
  EXPECT_EQ(F64(r, 12), 1);
  EXPECT_EQ(F64(r, 20), 2);
  EXPECT_EQ(F64(r, 28), 0);
  EXPECT_EQ(F64(r, 36), 1);
  EXPECT_EQ(F64(r, 44), 0);

  QPoint3d point(&bar);
  point.id = 77;
  v.reference = &point;
  document::PackVectorRecord(v, r, bar);
  EXPECT_EQ(I32(r, 0), 77);
}

TEST_F(Records, AParameterIsStoredAsTheIndexOfItsNameWithoutRegardToCase) {
  struct Case {
    const char* paramId;
    double expected;
  } cases[] = {{"id-b", 1}, {"HEIGHT", 1}, {"width", 0}, {"Depth", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paramId);
    Vector v(&bar);
    // With a denominator of -1 the numerator field at byte 12 carries the parameter's index,
    // stored as a double. The cases match by id, by name in another case, and not at all, which
    // gives -1.
    v.denominator = -1;
    v.paramId = c.paramId;
    VectorRecord r;
    document::PackVectorRecord(v, r, bar);
    EXPECT_EQ(F64(r, 12), c.expected);
    EXPECT_EQ(F64(r, 20), -1);
  }
}

TEST_F(Records, ARepetitionWithTwoCountsLeavesNoUndefinedByte) {
  MultiVector m(&bar);
  m.mode = 2;
  m.start.offset = 5;
  m.start.flags = 0x08;
  m.stepV.flags = 0x02;  // the two counts replace the third member
  m.endV.offset = 99;    // not stored in that case
  m.endV.flags = 0x10;
  m.countV.offset = 7;
  m.countV.flags = 0x20;
  m.minCount = 3;
  m.maxCount = 9;
  MultiVectorRecord r;
  r.fill(0xCC);  // what the caller's buffer held before
  document::PackMultiVectorRecord(r, bar, m);

  // Starting from zeros makes the comparison cover the bytes that no field fills, such as 106 to
  // 109 and 126 to 157.
  MultiVectorRecord expected{};
  expected[0] = 2;
  VectorRecord v;
  document::PackVectorRecord(m.start, v, bar);
  std::memcpy(expected.data() + 2, v.data(), 52);
  document::PackVectorRecord(m.stepV, v, bar);
  std::memcpy(expected.data() + 54, v.data(), 52);
  const double three = 3, nine = 9;
  // The third member's slot begins at 2 + 2 * 52 = 106. The two counts take the places of its
  // offset (106 + 4) and its numerator (106 + 12).
  std::memcpy(expected.data() + 110, &three, 8);
  std::memcpy(expected.data() + 118, &nine, 8);
  document::PackVectorRecord(m.countV, v, bar);
  std::memcpy(expected.data() + 158, v.data(), 52);
  expected[210] = 0x08;
  expected[211] = 0x02;
  expected[212] = 0;
  expected[213] = 0x20;
  EXPECT_EQ(r, expected);

  // Without the mark the third member is stored with its anchor byte; a mode of -1 is 0xFFFF.
  m.stepV.flags = 0x01;
  m.mode = -1;
  document::PackMultiVectorRecord(r, bar, m);
  EXPECT_EQ(F64(r, 106 + 4), 99);
  EXPECT_EQ(r[212], 0x10);
  EXPECT_EQ(r[0], 0xFF);
  EXPECT_EQ(r[1], 0xFF);
}

// A whole header is 512 bytes: 6 + 506 passes, 6 + 500 gives 0. The version follows the signature,
// so 0x00 0x2A reads as 42, and the filler after it may be zeros or text.
TEST(LdtHeader, TheVersionOfAWholeHeaderWithTheSignature) {
  struct Case {
    const char* what;
    std::string bytes;
    int version;
  } cases[] = {
      {"whole header", std::string("LDT\x1A\x00\x2A", 6) + std::string(506, '\0'), 42},
      {"longer file", std::string("LDT\x1A\x00\x30", 6) + std::string(900, 'x'), 0x30},
      {"short file", std::string("LDT\x1A\x00\x2A", 6) + std::string(500, '\0'), 0},
      {"other signature", std::string("LDX\x1A\x00\x2A", 6) + std::string(506, '\0'), 0},
      {"empty", std::string(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);  // the position is now at the end
    EXPECT_EQ(document::IsLdtFileHeader(f), c.version);
    std::fclose(f);
  }
  EXPECT_EQ(document::IsLdtFileHeader(nullptr), 0);
}

}  // namespace

namespace {

class BoundRecords : public doc_test::DocTest {};

// The offset added to a parameter's value comes back from the piece file with its decimals.
TEST_F(BoundRecords, ABoundPositionKeepsTheDecimalsOfItsOffset) {
  Open("SASH");
  QBar& bar = *doc_->m_currentBar;
  ASSERT_FALSE(bar.cuts.empty());
  CAMParam::AppendNewParameter(bar.params, "P", "100");
  ASSERT_EQ(bar.cuts[0]->position.start.SetFromText("[P]+12.5", false), 0);
  const std::string piece = Scratch("BOUND.ldt");
  ASSERT_TRUE(doc_->SaveCurrentPieceTo(piece));
  ASSERT_TRUE(doc_->OnOpenDocument(piece));
  // The position is fetched again through the document, because bar refers to the piece from
  // before the file was opened.
  const Vector& back = doc_->m_currentBar->cuts[0]->position.start;
  EXPECT_EQ(back.offset, 12.5);
  EXPECT_EQ(back.GetText(false), "[P]+12.5");
  // P is 100, so the sum is 100 + 12.5 = 112.5; an offset cut to a whole number would give 112.
  EXPECT_DOUBLE_EQ(back.EvaluateValue(0), 112.5);
}

}  // namespace
