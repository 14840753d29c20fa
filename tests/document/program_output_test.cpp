// Output of machine programs from the document: the temporary list at the offsets the compiler
// reads, the refusals before it, and the sample pieces compiled by the compiler library.
#include <optional>

#include "document/program_output.h"
#include "ldt/ldt_reader.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "tests/compiler/sample_lot.h"
#include "tests/document/doc_fixture.h"

namespace doc_test {
namespace {

using compiler_test::At;
using compiler_test::TextAt;

// Answers each value prompt from a queue (cancel when it is empty) and records the prompts.
class ValueUi : public platform::ScriptedUi {
 public:
  std::optional<std::string> AskTextValue(std::string_view prompt, std::string_view, std::string_view) override {
    // The prompt is recorded before the queue is checked, so a question that ends in a cancel is
    // counted too; the cancel case below relies on this.
    prompts.emplace_back(prompt);
    if (values.empty()) return std::nullopt;
    std::string v = values.front();
    values.erase(values.begin());
    return v;
  }
  std::vector<std::string> values, prompts;
};

// Zero stands both for a typed "0" and for text with no usable number. The upper limit is that of
// a signed 16-bit value: 32767 passes, 32768 gives 0, and 70000 gives 0 rather than the 4464 it
// would become if cut to 16 bits.
TEST(Repetitions, LeadingNumberThatFitsTheList) {
  struct Case {
    const char* text;
    int value;
  };
  for (const Case& c : {Case{"1", 1}, {"12 pieces", 12}, {"0", 0}, {"-3", -3}, {"abc", 0}, {"", 0},
                        {"32767", 32767}, {"32768", 0}, {"70000", 0}})
    EXPECT_EQ(document::ParseRepetitions(c.text), c.value) << c.text;
}

class ProgramOutputTest : public DocTest {
 protected:
  // Both raw pointers are taken before the move, because the unique_ptr is empty afterwards. `ui_`
  // is pointed at the new interface as well, so the answers queued and the boxes read through it
  // belong to the one now installed.
  void SetUp() override {
    DocTest::SetUp();
    auto ui = std::make_unique<ValueUi>();
    values_ = ui.get();
    ui_ = ui.get();
    platform::SetUi(std::move(ui));
  }
  // A named guide of the current piece at `offset`; `userGuide` asks for its value at output.
  QRLine* AddGuide(const std::string& name, double offset, bool userGuide) {
    auto* line = new QRLine(doc_->m_currentBar);
    line->name = name;
    line->position.mode = -1;
    line->position.Member(0).offset = offset;
    line->lineFlag = userGuide ? 1 : 0;
    doc_->m_currentBar->AddObject(line);
    return line;
  }
  // Returns the bytes of the list, or the word "cancelled" or "failed", so that a refusal shows up
  // as a wrong size in the caller's first assertion. It builds its own ProgramOutput, and the
  // pieces are passed as pointers to bars that the document must still hold.
  std::string ListBytes(const std::vector<document::ListPiece>& pieces, const document::OutputRibbon& ribbon,
                        document::OutputRoute route = document::OutputRoute::Lda) {
    document::ProgramOutput output(*doc_);
    bool cancelled = false;
    const std::string list = Scratch("list.tmp");
    // The fixed 4 is the value the one-piece test expects back at piece + 706.
    if (!output.WriteList(route, pieces, list, 4, ribbon, cancelled)) return cancelled ? "cancelled" : "failed";
    return ReadAll(list);
  }
  ValueUi* values_ = nullptr;
};

TEST_F(ProgramOutputTest, ListOfOnePieceAtTheOffsetsTheCompilerReads) {
  Open("JAMB");
  AddGuide("HA", 300, false);
  AddGuide("HB", 0, true);
  values_->values = {"450"};
  document::OutputRibbon ribbon;
  ribbon.flipX = true;
  const QBar& bar = *doc_->m_currentBar;
  const std::string b = ListBytes({{&bar, "JAMB-1", "jamb"}}, ribbon);
  // A header of 954 bytes, a piece record of 1226, a block of 780 and one record of 608 for each
  // of the two guides: 4176 bytes. The assertion stops the test before a short list is read past
  // its end.
  ASSERT_EQ(b.size(), 954u + 1226 + 780 + 2 * 608);
  EXPECT_EQ(TextAt(b, 0, 260), "Direct LDA");
  EXPECT_EQ(TextAt(b, 352, 8), "DLW 100");
  EXPECT_EQ(At<int32_t>(b, 434), 0);
  EXPECT_EQ(At<int32_t>(b, 438), 1);
  // The blocks follow one another without gaps, so the piece starts at 954, its ldt block at 2180
  // and the first guide at 2960.
  const size_t piece = 954, ldt = piece + 1226, var = ldt + 780;
  EXPECT_EQ(TextAt(b, piece, 81), "JAMB-1");
  EXPECT_EQ(TextAt(b, piece + 81, 260), bar.profile->series);
  EXPECT_EQ(TextAt(b, piece + 341, 260), bar.profile->code);
  EXPECT_EQ(At<double>(b, piece + 682), bar.length);
  EXPECT_EQ(At<double>(b, piece + 690), bar.endAngle1);
  EXPECT_EQ(At<int32_t>(b, piece + 706), 4);
  EXPECT_EQ(At<int32_t>(b, piece + 710), 1);
  EXPECT_EQ(At<uint8_t>(b, piece + 786), 0);
  EXPECT_EQ(TextAt(b, ldt, 260), "jamb");
  EXPECT_EQ(At<int32_t>(b, ldt + 260), 2);
  EXPECT_EQ(At<int32_t>(b, ldt + 264), 2);
  EXPECT_EQ(At<int16_t>(b, ldt + 268), 0);
  // The flips share one number: X adds 1 and V adds 2, so X alone gives 1 here and both together
  // give 3 in the next test.
  EXPECT_EQ(At<int16_t>(b, ldt + 270), 1);
  EXPECT_EQ(TextAt(b, var, 81), "HA");
  // HA takes its value from its own offset, while HB, whose offset is 0, carries the 450 answered
  // at the prompt.
  EXPECT_EQ(TextAt(b, var + 81, 11), "300");
  EXPECT_EQ(TextAt(b, var + 608, 81), "HB");
  EXPECT_EQ(TextAt(b, var + 608 + 81, 11), "450");
  // One prompt for two guides: HA is not a user guide, so its value is not asked.
  ASSERT_EQ(values_->prompts.size(), 1u);
  EXPECT_NE(values_->prompts[0].find("HB"), std::string::npos);
}

TEST_F(ProgramOutputTest, WorkFileListsAndFlipsAndAPieceWithoutGuides) {
  Open("JAMB");
  document::OutputRibbon ribbon;
  ribbon.flipX = ribbon.flipV = true;
  const std::string b = ListBytes({{doc_->m_currentBar, "000000000001", "jamb"}}, ribbon, document::OutputRoute::Mecal);
  ASSERT_EQ(b.size(), 954u + 1226 + 780);
  EXPECT_EQ(TextAt(b, 0, 260), "Direct KWT");
  EXPECT_EQ(TextAt(b, 352, 8), "DLW 102");
  // The length 6 is given explicitly so that the closing zero byte is compared too; a string built
  // from the literal alone would stop before it.
  EXPECT_EQ(b.substr(954 + 786, 6), std::string("00001\0", 6));
  EXPECT_EQ(At<int32_t>(b, 954 + 1226 + 260), 1);
  // No guide records follow, so the count is 0 here against 2 in the test above, and the list ends
  // after the 780-byte block.
  EXPECT_EQ(At<int32_t>(b, 954 + 1226 + 264), 0);
  EXPECT_EQ(At<int16_t>(b, 954 + 1226 + 270), 3);
}

TEST_F(ProgramOutputTest, CommandsStopBeforeTheCompilerWithTheirReason) {
  // The library name matches no file, so a run that passes the refusals ends at loading. Run
  // returns -1 when it stops before the compiler, 0 when the output fails and 1 when the program
  // is written.
  document::ProgramOutput output(*doc_, "NoSuchCompiler.dll");
  EXPECT_EQ(output.Run(document::OutputRoute::Lda, {}), -1);  // no piece: nothing at all
  EXPECT_TRUE(ui_->Boxes().empty());
  Open("JAMB");
  for (const char* reps : {"0", "-3", "abc", "70000"}) {
    for (auto route : {document::OutputRoute::Lda, document::OutputRoute::Kwt, document::OutputRoute::Mecal}) {
      document::OutputRibbon ribbon;
      ribbon.repetitions = reps;
      EXPECT_EQ(output.Run(route, ribbon), -1) << reps;
      EXPECT_TRUE(Shown("IDS_ERRORE_RIPETIZIONI")) << reps;
    }
  }
  doc_->m_currentBar->isGeneric = 1;
  EXPECT_EQ(output.Run(document::OutputRoute::Lda, {}), -1);
  EXPECT_TRUE(Shown("IDS_LDT_GENERICO_NO_LDADIRETTO"));
  // The mark is taken off again, or the cases below would stop at the same refusal and never reach
  // the guide's value.
  doc_->m_currentBar->isGeneric = 0;
  // Cancelling a guide's value: no compile, no message, no list left behind.
  AddGuide("HB", 0, true);
  // Earlier refusals have already left boxes, so silence is checked by comparing the count before
  // and after.
  const size_t boxes = ui_->Boxes().size();
  EXPECT_EQ(output.Run(document::OutputRoute::Lda, {}), -1);
  EXPECT_EQ(ui_->Boxes().size(), boxes);
  EXPECT_EQ(values_->prompts.size(), 1u);
  // A runaway value: refused with its range, no compile.
  values_->values = {"1e300"};
  EXPECT_EQ(output.Run(document::OutputRoute::Lda, {}), -1);
  EXPECT_TRUE(Shown("IDS_VALUE_OUT_OF_RANGE"));
  // This check has to come before the missing library, which shows this very message.
  EXPECT_FALSE(Shown("IDS_EXPORTATION_ERROR"));
  // A library that is not there: its box, then the failure of the output.
  values_->values = {"10"};
  EXPECT_EQ(output.Run(document::OutputRoute::Lda, {}), 0);
  EXPECT_TRUE(Shown("Failed loading TornixCompiler.dll"));
  EXPECT_TRUE(Shown("IDS_EXPORTATION_ERROR"));
  EXPECT_FALSE(fs::exists(platform::ToHostPath(output.ListPath())));
}

TEST_F(ProgramOutputTest, NamesOfTheListAndTheProgramFollowThePieceFile) {
  Open("JAMB");
  // The mixed case is deliberate input: the file name comes out in lower case with its extension
  // replaced, while the folder keeps its spelling.
  doc_->SetPathName(Scratch("Ldt") + "/Jamb.LDT");
  document::ProgramOutput output(*doc_, "NoSuchCompiler.dll");
  struct Case {
    document::OutputRoute route;
    std::string list, program;
  };
  // The LDA list goes to the temporary folder; the lists of the other two routes go beside the
  // piece file.
  for (const Case& c : {Case{document::OutputRoute::Lda, doc_->settings.tmpFolder + "jamb.tmp", "jamb.lda"},
                        {document::OutputRoute::Kwt, Scratch("Ldt") + "/jamb.tmp", "jamb.ncw"},
                        {document::OutputRoute::Mecal, Scratch("Ldt") + "/jamb.tmp", "jamb.cms"}}) {
    // The result is ignored because the library cannot load; the names are set all the same.
    output.Run(c.route, {});
    EXPECT_EQ(output.ListPath(), c.list);
    EXPECT_EQ(output.OutputName(), c.program);
  }
}

TEST_F(ProgramOutputTest, OnlyEnabledPiecesWithMachiningsEnterAListOfSeveral) {
  Open("JAMB");
  for (const char* name : {"SASH", "MULLION"}) {
    QBar* bar = nullptr;
    ASSERT_EQ(ldt::LoadLDTFile(SamplePath(name), &bar, doc_->m_tools, 1, doc_.get()), 0);
    doc_->AddBar(bar);
  }
  doc_->SetCurrentBar(1);
  // This acts on the current piece, so SASH at index 1 must be made current first. With MULLION
  // emptied below, JAMB is the one piece left to enter.
  doc_->OnEnablePiece(false);
  QBar& mullion = *doc_->m_vBar[2];
  // The list holds plain pointers, so the machinings are deleted before it is cleared.
  for (QCut* cut : mullion.cuts) delete cut;
  mullion.cuts.clear();
  document::ProgramOutput output(*doc_);
  for (auto route : {document::OutputRoute::Lda, document::OutputRoute::Kwt}) {
    const auto pieces = output.EnteringPieces(route);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].bar, doc_->m_vBar[0]);
    const std::string b = ListBytes(pieces, {}, route);
    // The header counts the pieces that entered, 1, not the 3 the document holds.
    EXPECT_EQ(At<int32_t>(b, 438), 1);
    EXPECT_EQ(TextAt(b, 352, 8), "DLW 102");
  }
}

// The sample piece compiled through the compiler library on the sample lot's machine.
TEST_F(ProgramOutputTest, SamplePieceBecomesAnLdaProgram) {
  compiler_test::InstalledLot lot(TORNIX_SAMPLES, "doc_output");
  const std::string piece = lot.Lot("Ldt/JAMB.ldt").string();
  ASSERT_TRUE(doc_->OnOpenDocument(piece));
  doc_->settings.machineName = "LOT_ONE";
  // No library name is passed here, so the default compiler library is loaded and really runs.
  document::ProgramOutput output(*doc_);
  ASSERT_EQ(output.Run(document::OutputRoute::Lda, {}), 1);
  EXPECT_FALSE(fs::exists(platform::ToHostPath(output.ListPath())));
  const std::string b = compiler_test::ReadFile(lot.Lot("Lda/jamb.lda"));
  // The first bar record starts at 64 + 128 = 192 and takes 560 bytes, so the first machining
  // begins at 752, where its name is read 3 bytes in.
  ASSERT_GE(b.size(), 64u + 128u + 560u);
  EXPECT_EQ(b.substr(0, 4), "LDA\x1A");
  EXPECT_EQ(At<int16_t>(b, 50), 1);
  const size_t bar0 = 64 + 128;
  EXPECT_EQ(TextAt(b, bar0, 20), "FRAMES");
  EXPECT_EQ(TextAt(b, bar0 + 20, 20), "W7058");
  EXPECT_EQ(At<int16_t>(b, bar0 + 164), 4);
  EXPECT_EQ(TextAt(b, bar0 + 560 + 3, 13), "HOLE");
}

// A document of the three sample pieces becomes one program of three bars.
TEST_F(ProgramOutputTest, SampleLotOfThreePiecesBecomesOneProgram) {
  compiler_test::InstalledLot lot(TORNIX_SAMPLES, "doc_lot");
  ASSERT_TRUE(doc_->OnOpenDocument(lot.Lot("Ldt/JAMB.ldt").string()));
  for (const char* name : {"SASH", "MULLION"}) {
    QBar* bar = nullptr;
    ASSERT_EQ(ldt::LoadLDTFile(lot.Lot(std::string("Ldt/") + name + ".ldt").string(), &bar, doc_->m_tools, 1,
                               doc_.get()), 0);
    doc_->AddBar(bar);
    doc_->SetBarModified(doc_->BarCount() - 1, false);
  }
  doc_->settings.machineName = "LOT_ONE";
  document::ProgramOutput output(*doc_);
  // One name for each piece, in the order of the document's bars.
  output.ldtNames = {"JAMB", "SASH", "MULLION"};
  ASSERT_EQ(output.Run(document::OutputRoute::Lda, {}), 1);
  // With several pieces the program takes this fixed name instead of one derived from the first
  // piece's file.
  EXPECT_EQ(output.OutputName(), "templda.lda");
  const std::string b = compiler_test::ReadFile(lot.Lot("Lda/templda.lda"));
  ASSERT_GE(b.size(), 64u + 128u + 3 * 560u);
  // The same field holds 1 for the single piece above, so it follows the number of bars.
  EXPECT_EQ(At<int16_t>(b, 50), 3);
  EXPECT_EQ(TextAt(b, 64 + 128, 20), "FRAMES");
}

// Without a user interface the print of the piece becomes a PDF beside the piece file.
TEST_F(ProgramOutputTest, PrintOfThePieceWithoutADisplayIsAPdf) {
  compiler_test::InstalledLot lot(TORNIX_SAMPLES, "doc_print");
  // The lot's own copy is opened because the PDF is written beside the piece file, with its name
  // in lower case.
  ASSERT_TRUE(doc_->OnOpenDocument(lot.Lot("Ldt/JAMB.ldt").string()));
  doc_->settings.machineName = "LOT_ONE";
  document::ProgramOutput output(*doc_);
  ASSERT_EQ(output.Print(), 1);
  EXPECT_FALSE(fs::exists(platform::ToHostPath(output.ListPath())));
  const std::string pdf = compiler_test::ReadFile(lot.Lot("Ldt/jamb.pdf"));
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  doc_->m_currentBar->isGeneric = 1;
  // Printing refuses a generic piece with the same code and message as the direct output.
  EXPECT_EQ(output.Print(), -1);
  EXPECT_TRUE(Shown("IDS_LDT_GENERICO_NO_LDADIRETTO"));
}

}  // namespace
}  // namespace doc_test
