// Bar fragments: pieces laid on stock bars of 2000 mm and the remaining ends added as pieces.
#include "core/messages.h"
#include "document/bar_fragments.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "tests/document/doc_fixture.h"

namespace doc_test {
namespace {

TEST(BarFragments, PiecesLaidOnStockBarsOfTheirProfile) {
  struct Case {
    std::vector<document::PieceToLay> pieces;
    std::vector<std::vector<double>> offsets;  // per stock bar
    std::vector<double> fragments;             // remaining length per stock bar
  };
  const Case cases[] = {
      {{{"S", "A", 900, 1}, {"S", "A", 900, 1}}, {{0, 905}}, {186}},
      {{{"S", "A", 600, 4}}, {{0, 605, 1210}, {0}}, {181, 1391}},
      {{{"S", "A", 100, 1}, {"S", "B", 100, 1}, {"S", "A", 100, 1}}, {{0}, {0}, {0}}, {1891, 1891, 1891}},
      {{{"S", "A", 100, 0}, {"S", "A", 1996, 1}}, {{0}}, {-5}},
  };
  for (const Case& c : cases) {
    std::vector<document::StockBar> bars;
    document::LayOutOnStockBars(c.pieces, bars);
    ASSERT_EQ(bars.size(), c.offsets.size());
    for (size_t b = 0; b < bars.size(); ++b) {
      std::vector<double> offsets;
      for (const auto& laid : bars[b].pieces) offsets.push_back(laid.offset);
      EXPECT_EQ(offsets, c.offsets[b]);
      EXPECT_DOUBLE_EQ(bars[b].FragmentLength(), c.fragments[b]);
    }
  }
}

TEST_F(DocTest, FragmentsBecomePiecesOfTheDocument) {
  Open("JAMB");
  doc_->m_currentBar->length = 900;
  std::vector<document::StockBar> bars;
  EXPECT_EQ(document::MakeFragments(*doc_, bars, {2}), 1);
  ASSERT_EQ(doc_->BarCount(), 2);
  const QBar& fragment = *doc_->m_vBar[1];
  EXPECT_DOUBLE_EQ(fragment.length, 186);
  EXPECT_EQ(fragment.name, GetMessageText("IDS_SPEZZONE"));
  ASSERT_NE(fragment.profile, nullptr);
  EXPECT_EQ(fragment.profile->code, doc_->m_vBar[0]->profile->code);
  EXPECT_EQ(doc_->GetCurrentBarIndex(), 0);
}

}  // namespace
}  // namespace doc_test

namespace doc_test {
namespace {

// The command lays every piece again on stock bars of its own: fragments of an earlier run are
// not laid, and no earlier stock bar gets a second fragment.
TEST_F(DocTest, RunTwiceTheCommandMakesNoDuplicateFragments) {
  Open("JAMB");
  doc_->m_currentBar->length = 600;
  doc_->Extras(0).quantity = 3;
  ASSERT_TRUE(doc_->Execute(document::ID_MAKE_FRAGMENTS));
  ASSERT_EQ(doc_->BarCount(), 2);
  EXPECT_TRUE(doc_->Extras(1).fragment);
  EXPECT_DOUBLE_EQ(doc_->Extras(1).stockOffset, 1815);
  EXPECT_DOUBLE_EQ(doc_->m_vBar[1]->length, 181);
  EXPECT_DOUBLE_EQ(doc_->Extras(0).stockOffset, 1210);  // the last of its three copies
  ASSERT_TRUE(doc_->Execute(document::ID_MAKE_FRAGMENTS));
  ASSERT_EQ(doc_->BarCount(), 3);
  EXPECT_DOUBLE_EQ(doc_->m_vBar[2]->length, 181);
  // A piece of 1996 alone fills its stock bar: no fragment of negative length.
  doc_->m_vBar[0]->length = 1996;
  doc_->Extras(0).quantity = 1;
  ASSERT_TRUE(doc_->Execute(document::ID_MAKE_FRAGMENTS));
  EXPECT_EQ(doc_->BarCount(), 3);
}

}  // namespace
}  // namespace doc_test
