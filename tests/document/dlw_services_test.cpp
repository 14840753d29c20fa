// The DLW services of the print routines: the header value and the copy of one bar.
#include <cstring>

#include "document/dlw_services.h"
#include "print/lists/dlw_records.h"
#include "tests/document/doc_fixture.h"

namespace doc_test {
namespace {

// Three bars; bar b has b + 1 piece records, each with one variable record.
std::string ThreeBars(std::vector<std::string>& barBytes) {
  lists::DlwHeader header;
  header.format = "Direct LDA";
  header.versionText = "DLW 102";
  header.barCount = 77;
  header.pieceCount = 3;
  std::string out = lists::Encode(header);
  for (int b = 0; b < 3; ++b) {
    lists::DlwPiece bar;
    bar.id = "BAR-" + std::to_string(b);
    bar.followCount = b + 1;
    std::string bytes = lists::Encode(bar);
    for (int p = 0; p <= b; ++p) {
      lists::DlwMachining piece;
      piece.name = "P" + std::to_string(p);
      piece.variableCount = 1;
      bytes += lists::Encode(piece);
      lists::DlwVariable v;
      v.name = "H";
      v.value = std::to_string(p);
      bytes += lists::Encode(v);
    }
    barBytes.push_back(bytes);
    out += bytes;
  }
  return out;
}

TEST_F(DocTest, OneBarOfAListAndTheErrorsOfABrokenList) {
  std::vector<std::string> bars;
  const std::string list = ThreeBars(bars);
  const std::string source = Scratch("three.dlw"), copy = Scratch("one.dlw");
  platform::WriteFileAtomic(source, list);
  EXPECT_EQ(document::ReadDlwHeader(source), 77);

  ASSERT_TRUE(document::CopyDlwBar(copy, source, 0));
  std::string bytes = ReadAll(copy);
  ASSERT_EQ(bytes.size(), lists::kDlwHeaderSize + bars[0].size());
  int32_t count = 0;
  std::memcpy(&count, bytes.data() + 438, 4);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(bytes.substr(lists::kDlwHeaderSize), bars[0]);
  ASSERT_TRUE(document::CopyDlwBar(copy, source, 2));
  EXPECT_EQ(ReadAll(copy).substr(lists::kDlwHeaderSize), bars[2]);

  // Bar 3 of three, and a list cut inside a variable record: the message, the old copy stays,
  // the document keeps its pieces.
  Open("JAMB");
  EXPECT_FALSE(document::CopyDlwBar(copy, source, 3));
  EXPECT_TRUE(Shown("ERR_READING_DLW_FILE"));
  platform::WriteFileAtomic(source, list.substr(0, list.size() - 100));
  EXPECT_FALSE(document::CopyDlwBar(copy, source, 2));
  EXPECT_EQ(ReadAll(copy).substr(lists::kDlwHeaderSize), bars[2]);
  EXPECT_EQ(doc_->BarCount(), 1);
  platform::WriteFileAtomic(source, list.substr(0, 100));
  EXPECT_EQ(document::ReadDlwHeader(source), 0);
}

}  // namespace
}  // namespace doc_test
