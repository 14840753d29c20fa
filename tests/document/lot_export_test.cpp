// The piece-list file of the export to a lot: which pieces go, their quantities and angles.
#include "core/messages.h"
#include "doc_fixture.h"
#include "sample_pieces.h"
#include "document/lot_export.h"
#include "ldt/ldt_reader.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/ini.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "libs/lottara/lot_model.h"
#include "platform/text.h"

namespace doc_test {
namespace {

using document::LotExportOutcome;

// Each test fills an export form, writes the piece list with WriteLotExport and reads keys back
// through Value. An empty last argument still gives Started, so the list can be checked alone; the
// last test passes a converter program and waits for the lot it writes.
class LotExport : public DocTest {
 protected:
  void OpenThree() {
    Open("JAMB");
    AppendSashAndMullion(*doc_);
  }
  std::string Value(const std::string& section, const std::string& key) {
    // Tests write the same list file more than once, so the cached copy has to go before each
    // read. The default text tells a missing key from one that is present but empty.
    platform::IniClearCache();
    return platform::IniReadString(list_, section, key, "<none>");
  }
  std::string list_ = Scratch("_tmp_data.txt");
};

TEST_F(LotExport, OnlyEnabledPiecesWithMachiningsGoWithTheirQuantities) {
  OpenThree();
  doc_->SetBarDisabled(1, true);
  doc_->m_vBar[2]->ClearCutsAndObjects();
  // Piece 1 is disabled and piece 2 has no machinings, so only piece 0 is left. Its quantity 2
  // times the multiplier 3 gives the 6 expected below.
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
  // Sections are numbered from 1 by exported piece, so a single exported piece leaves no second
  // section.
  EXPECT_EQ(Value("PEZZO_2", "ID"), "<none>");
  EXPECT_NE(Value("LDT2KPX", "KPX").find("LOT7.kpx"), std::string::npos);

  // With the check box the piece without machinings goes too, with an empty barcode.
  form.withoutMachinings = true;
  ASSERT_EQ(document::WriteLotExport(*doc_, form, list_, ""), LotExportOutcome::Started);
  // Piece 0 and the emptied piece 2 make two; the disabled piece 1 still stays out.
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
  // The id typed in the form ends up both as the ID and as the barcode.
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

// The converter the export starts turns the list into a lot whose pieces and machinings are the
// document's.
TEST_F(LotExport, TheConverterWritesTheLotOfTheExport) {
  OpenThree();
  const std::filesystem::path root = Scratch("root");
  std::filesystem::create_directories(root / "C" / "Tak" / "Profili");
  std::filesystem::create_directories(root / "C" / "Tak" / "Lotti");
  // The value is copied into a string because a later setenv may invalidate the pointer from
  // getenv. An unset and an empty variable are treated alike and both end as unset.
  const char* oldRoot = std::getenv("TORNIX_ROOT");
  const std::string previousRoot = oldRoot ? oldRoot : "";
  ::setenv("TORNIX_ROOT", root.c_str(), 1);
  // The converter runs without a window, its messages on its error output.
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  document::LotExportForm form = document::InitialLotExportForm(*doc_);
  // The drive path resolves to C/Tak/Lotti below TORNIX_ROOT, which is why those folders are
  // created first.
  form.lotPath = "C:\\Tak\\Lotti\\EXP.KPX";
  form.withoutMachinings = true;
  ASSERT_EQ(document::WriteLotExport(*doc_, form, list_, LDT2KPX_EXE), LotExportOutcome::Started);
  std::unique_ptr<lottara::MLotto> lot;
  // Started does not mean that the lot is already there, so the file is polled: up to 300 tries
  // with 100 ms between them, about 30 seconds.
  for (int i = 0; i < 300 && !lot; ++i) {
    lot = lottara::MLotto::LoadFromFile(form.lotPath);
    if (!lot) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(lot) << "no lot file written";
  // The sizes must agree before the loop uses the bar's index on the lot's pieces.
  ASSERT_EQ(lot->pieces.size(), static_cast<size_t>(doc_->BarCount()));
  for (int i = 0; i < doc_->BarCount(); ++i) {
    const QBar& bar = *doc_->m_vBar[i];
    const lottara::MPezzo& p = *lot->pieces[i];
    SCOPED_TRACE(bar.name);
    EXPECT_EQ(p.code, platform::ToUpper(bar.profile->code));
    EXPECT_EQ(p.series, platform::ToUpper(bar.profile->series));
    EXPECT_NEAR(p.length, bar.length, 1e-3);
    EXPECT_EQ(p.id, Value("PEZZO_" + std::to_string(i + 1), "ID"));
    lottara::MListaLavorazioni own;
    lottara::MListaLavorazioni(*lot).GetListaLavorazioniDiPezzo(&p, &own);
    const std::string name = Value("LDT_" + std::to_string(i + 1), "NOME");
    // A piece whose section names no LDT file has no machining entry in the lot; a named file
    // gives exactly one.
    ASSERT_EQ(own.items.size(), name == "<none>" || name.empty() ? 0u : 1u);
    if (own.items.empty()) continue;
    EXPECT_EQ(own.items[0]->name, platform::GetFileTitle(name));
    // The lot holds at most ten variables per entry: a NUM_VAR of 12 would give 10, a missing key
    // 0.
    const int vars = std::min(10, platform::IniReadInt(list_, "LDT_" + std::to_string(i + 1), "NUM_VAR", 0));
    EXPECT_EQ(own.items[0]->variables.size(), static_cast<size_t>(vars));
  }
  if (previousRoot.empty()) ::unsetenv("TORNIX_ROOT");
  else ::setenv("TORNIX_ROOT", previousRoot.c_str(), 1);
}

}  // namespace
}  // namespace doc_test
