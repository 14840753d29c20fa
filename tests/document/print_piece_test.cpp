// Printing the piece: when the command is offered, and the piece shown afterwards is the one
// stored in its file.
#include <functional>

#include "document/program_output.h"
#include "ldt/ldt_reader.h"
#include "model/qbar.h"
#include "tests/compiler/sample_lot.h"
#include "tests/document/doc_fixture.h"

namespace doc_test {
namespace {

// Starts from the one state in which the command is offered, then breaks one condition at a time.
// Each undo is checked as well, so every case begins from that state again and a refusal can only
// come from its own condition.
TEST_F(DocTest, PrintIsOfferedForOneSavedPieceOnly) {
  Open("JAMB");
  doc_->SetBarModified(0, false);
  EXPECT_TRUE(document::ProgramOutput::PrintEnabled(*doc_));
  const struct {
    const char* what;
    std::function<void()> set, undo;
  } cases[] = {
      {"modified", [&] { doc_->SetBarModified(0, true); }, [&] { doc_->SetBarModified(0, false); }},
      {"generic", [&] { doc_->m_currentBar->isGeneric = 1; }, [&] { doc_->m_currentBar->isGeneric = 0; }},
      {"wizard open", [&] { doc_->app.modelessWizard = true; }, [&] { doc_->app.modelessWizard = false; }},
  };
  for (const auto& c : cases) {
    c.set();
    EXPECT_FALSE(document::ProgramOutput::PrintEnabled(*doc_)) << c.what;
    c.undo();
    EXPECT_TRUE(document::ProgramOutput::PrintEnabled(*doc_)) << c.what;
  }
  QBar* second = nullptr;
  ASSERT_EQ(ldt::LoadLDTFile(SamplePath("SASH"), &second, doc_->m_tools, 1, doc_.get()), 0);
  doc_->AddBar(second);
  EXPECT_FALSE(document::ProgramOutput::PrintEnabled(*doc_));  // two pieces
}

TEST_F(DocTest, AfterThePrintThePieceIsTheStoredOne) {
  compiler_test::InstalledLot lot(TORNIX_SAMPLES, "doc_print_reload");
  ASSERT_TRUE(doc_->OnOpenDocument(lot.Lot("Ldt/JAMB.ldt").string()));
  const double stored = doc_->m_currentBar->length;
  // Changes the length in memory only, so the stored value can come back only if the piece is read
  // from its file again.
  doc_->m_currentBar->length = stored + 321;
  doc_->settings.machineName = "LOT_ONE";
  document::ProgramOutput output(*doc_);
  ASSERT_EQ(output.Print(), 1);
  // The current piece is taken from the document again, since a pointer kept from before Print may
  // no longer be the piece shown.
  ASSERT_NE(doc_->m_currentBar, nullptr);
  EXPECT_DOUBLE_EQ(doc_->m_currentBar->length, stored);
  EXPECT_EQ(doc_->BarCount(), 1);
}

}  // namespace
}  // namespace doc_test
