// The piece-list file of the export to a lot: which pieces go, their quantities and angles.
#include "core/messages.h"
#include "doc_fixture.h"
#include "sample_pieces.h"
#include "document/lot_export.h"
#include "ldt/ldt_reader.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/ini.h"

namespace doc_test {
namespace {

using document::LotExportOutcome;

class LotExport : public DocTest {
 protected:
  void OpenThree() {
    Open("JAMB");
    AppendSashAndMullion(*doc_);
  }
  std::string Value(const std::string& section, const std::string& key) {
    platform::IniClearCache();
    return platform::IniReadString(list_, section, key, "<none>");
  }
  std::string list_ = Scratch("_tmp_data.txt");
};

TEST_F(LotExport, OnlyEnabledPiecesWithMachiningsGoWithTheirQuantities) {
  OpenThree();
  doc_->SetBarDisabled(1, true);
  doc_->m_vBar[2]->ClearCutsAndObjects();
  doc_->Extras(0).quantity = 2;
  document::LotExportForm form = document::InitialLotExportForm(*doc_);
  EXPECT_TRUE(form.severalPieces);
  EXPECT_FALSE(form.addMachiningsEnabled);
  form.multiplier = "3";
  form.lotName = "LOT7";
  ASSERT_EQ(document::WriteLotExport(*doc_, form, list_, ""), LotExportOutcome::Started);
  EXPECT_EQ(Value("LDT2KPX", "NUM_PEZZI"), "1");
  EXPECT_EQ(Value("PEZZO_1", "QUANTITA"), "6");
  EXPECT_EQ(Value("PEZZO_1", "CODICE"), "W7058");
  EXPECT_EQ(Value("PEZZO_2", "ID"), "<none>");
  EXPECT_NE(Value("LDT2KPX", "KPX").find("LOT7.kpx"), std::string::npos);

  // With the check box the piece without machinings goes too, with an empty barcode.
  form.withoutMachinings = true;
  ASSERT_EQ(document::WriteLotExport(*doc_, form, list_, ""), LotExportOutcome::Started);
  EXPECT_EQ(Value("LDT2KPX", "NUM_PEZZI"), "2");
  EXPECT_EQ(Value("PEZZO_2", "BARCODE"), "");

  // A multiplier below 1 keeps the dialog open.
  form.multiplier = "0";
  EXPECT_EQ(document::WriteLotExport(*doc_, form, list_, ""), LotExportOutcome::StayOpen);
  EXPECT_TRUE(Shown(GetMessageText("IDS_ERRORE_RIPETIZIONI")));
}

TEST_F(LotExport, ASinglePieceWithoutAFileHasNoLdtSection) {
  Open("JAMB");
  doc_->SetPathName("");
  document::LotExportForm form = document::InitialLotExportForm(*doc_);
  form.pieceId = "P1";
  ASSERT_EQ(document::WriteLotExport(*doc_, form, list_, ""), LotExportOutcome::Started);
  EXPECT_EQ(Value("PEZZO_1", "ID"), "P1");
  EXPECT_EQ(Value("PEZZO_1", "BARCODE"), "P1");
  EXPECT_EQ(Value("LDT_1", "NOME"), "<none>");
  // Without machinings and without the check box nothing is exported.
  doc_->m_currentBar->ClearCutsAndObjects();
  EXPECT_EQ(document::WriteLotExport(*doc_, form, list_, ""), LotExportOutcome::Closed);
  EXPECT_TRUE(Shown(GetMessageText("IDS_PIECE_WITHOUT_MACHININGS")));
}

}  // namespace
}  // namespace doc_test
