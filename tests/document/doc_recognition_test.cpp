// The recognition commands of the document over a fake engine: which pieces are recognised,
// what is kept when a run fails or is stopped, the messages of a batch and the busy document.
#include <BRepPrimAPI_MakeBox.hxx>

#include <algorithm>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "doc_fixture.h"
#include "document/doc_recognition.h"
#include "ldt/ldt_reader.h"
#include "model/qbar.h"
#include "model/qcut.h"

namespace doc_test {
namespace {

constexpr int kScanCommand = 32896, kClassicCommand = 32897;

class DocRecognitionTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    document::RegisterRecognitionCommands();
    cpdata->CadImportSettings.AutoRecogCleanBeforeAutoRecog = 1;
    document::SetPieceSolidSource([](const CCAMDoc&, const QBar&) { return BRepPrimAPI_MakeBox(10, 10, 10).Shape(); });
    document::SetRecognitionEngine([this](document::RecognitionJob& job) { return Engine(job); });
  }
  void TearDown() override {
    document::SetPieceSolidSource({});
    document::SetRecognitionEngine({});
    DocTest::TearDown();
  }
  // The fake run: one new machining per piece, or the outcome the test asks for.
  document::RecognitionJobResult Engine(document::RecognitionJob& job) {
    pieces.push_back(job.piece);
    interactive.push_back(job.interactive);
    enabledWhileRunning = doc_->Commands().State(*doc_, kScanCommand).enabled;
    document::RecognitionJobResult r;
    job.piece->cuts.push_back(new QCut(job.piece));
    r.staged = 1;
    r.warnings = {"IDS_ERROR_NEED_5AXIS_MACHINE"};
    if (pieces.size() == failAt) {
      r.failed = true;
      r.message = "IDS_RECOG_KERNEL_FAILURE";
    }
    if (!job.progress(1, 8, "IDS_AUTO_HOLES")) r.cancelled = true;
    return r;
  }
  void AddPieces(int n) {
    for (int i = 0; i < n; ++i) {
      QBar* bar = nullptr;
      ASSERT_EQ(ldt::LoadLDTFile(SamplePath("SASH"), &bar, doc_->m_tools, 1, doc_.get()), ldt::kLoadOk);
      doc_->AddBar(bar);
    }
  }
  size_t Boxes(const std::string& key) const {
    size_t n = 0;
    for (const auto& b : ui_->Boxes()) n += b.text.find(GetMessageText(key)) != std::string::npos;
    return n;
  }

  std::vector<QBar*> pieces;
  std::vector<int> interactive;
  size_t failAt = 0;
  bool enabledWhileRunning = true;
};

TEST_F(DocRecognitionTest, TheCurrentPieceOrAllPieces) {
  struct Case {
    int answer;  // to "all pieces?"
    std::vector<int> recognised;
    int mode;
  };
  const Case cases[] = {
      {platform::IDYES, {0, 2}, 0},  // the second piece is disabled
      {platform::IDNO, {1}, 1},      // the current piece only
      {platform::IDCANCEL, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Open("JAMB");
    AddPieces(2);
    doc_->SetBarDisabled(1, true);
    doc_->SetCurrentBar(1);
    std::vector<size_t> before;
    for (QBar* b : doc_->m_vBar) before.push_back(b->cuts.size());
    pieces.clear();
    interactive.clear();
    const size_t shown = Boxes("IDS_ERROR_NEED_5AXIS_MACHINE");
    ui_->QueueAnswer(c.answer);
    ASSERT_TRUE(doc_->Execute(kClassicCommand));
    ASSERT_EQ(pieces.size(), c.recognised.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_EQ(pieces[i], doc_->m_vBar[static_cast<size_t>(c.recognised[i])]);
      EXPECT_EQ(interactive[i], c.mode);
      // Cleaned first: only the recognised machining is left.
      EXPECT_EQ(pieces[i]->cuts.size(), 1u);
    }
    EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
    EXPECT_EQ(ui_->BusyDepth(), 0);
    // The refusals of the batch are shown once at its end.
    EXPECT_EQ(Boxes("IDS_ERROR_NEED_5AXIS_MACHINE") - shown, c.recognised.empty() ? 0u : 1u);
    // One undo step, on the piece that was current.
    doc_->SetCurrentBar(1);
    EXPECT_TRUE(doc_->CanUndo());
  }
}

TEST_F(DocRecognitionTest, AFailedOrStoppedRunLeavesThePieceAsItWas) {
  Open("JAMB");
  AddPieces(1);
  const size_t second = doc_->m_vBar[1]->cuts.size();
  const QCut* kept = doc_->m_vBar[1]->cuts.front();
  failAt = 2;
  ui_->QueueAnswer(platform::IDYES);
  ASSERT_TRUE(doc_->Execute(kScanCommand));
  EXPECT_EQ(doc_->m_vBar[0]->cuts.size(), 1u);
  ASSERT_EQ(doc_->m_vBar[1]->cuts.size(), second);
  EXPECT_EQ(doc_->m_vBar[1]->cuts.front(), kept);
  EXPECT_EQ(Boxes("IDS_RECOG_KERNEL_FAILURE"), 1u);
  // Cancel in the progress window: the piece keeps what it had, the run goes no further.
  pieces.clear();
  failAt = 0;
  doc_->SetCurrentBar(0);
  ui_->QueueAnswer(platform::IDNO);
  ui_->SetCancelAtStep(1);
  const size_t now = doc_->m_currentBar->cuts.size();
  ASSERT_TRUE(doc_->Execute(kClassicCommand));
  EXPECT_EQ(pieces.size(), 1u);
  EXPECT_EQ(doc_->m_currentBar->cuts.size(), now);
}

TEST_F(DocRecognitionTest, NoOtherCommandWhileARunGoesAndNoneWithoutASolid) {
  Open("JAMB");
  ASSERT_TRUE(doc_->Commands().State(*doc_, kScanCommand).enabled);
  ASSERT_TRUE(doc_->Execute(kScanCommand));
  EXPECT_FALSE(enabledWhileRunning);
  document::SetPieceSolidSource({});
  EXPECT_FALSE(doc_->Commands().State(*doc_, kScanCommand).enabled);
  EXPECT_FALSE(doc_->Commands().State(*doc_, kClassicCommand).enabled);
}

}  // namespace
TEST_F(DocRecognitionTest, TheScanBatchListsItsPiecesAndWritesItsReport) {
  int reports = 0;
  document::SetRecognitionReportWriter([&](CCAMDoc&) { ++reports; });
  cpdata->CadImportSettings.ProgressWithList = 1;
  Open("JAMB");
  AddPieces(1);
  ui_->QueueAnswer(platform::IDYES);
  ASSERT_TRUE(doc_->Execute(kScanCommand));
  EXPECT_EQ(reports, 1);
  // Each piece's line between two rules of '='.
  const std::vector<std::string> texts = ui_->ProgressTexts();
  const std::string rule(39, '='), line = "> " + GetMessageText("IDS_PEZZO") + " - " + doc_->m_vBar[1]->stepFile + " ";
  const auto at = std::find(texts.begin(), texts.end(), line);
  ASSERT_NE(at, texts.end());
  ASSERT_TRUE(at != texts.begin() && at + 1 != texts.end());
  EXPECT_EQ(*(at - 1), rule);
  EXPECT_EQ(*(at + 1), rule);
  // The classic command writes no report.
  ui_->QueueAnswer(platform::IDYES);
  ASSERT_TRUE(doc_->Execute(kClassicCommand));
  EXPECT_EQ(reports, 1);
  document::SetRecognitionReportWriter({});
}

// On a single piece the progress counts as far as the pipeline run reports: the scan pipeline up
// to 10, the classic one (also standing in for a missing scan pipeline) up to 8.
TEST_F(DocRecognitionTest, TheSinglePieceProgressSpansWhatThePipelineReports) {
  struct Case {
    int command;
    bool scanPipeline;
    int range;
  };
  const Case cases[] = {{kScanCommand, true, 10}, {kScanCommand, false, 8}, {kClassicCommand, true, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command * 10 + c.scanPipeline);
    if (c.scanPipeline)
      document::SetScanRecognitionEngine([](document::RecognitionJob& job) {
        for (int step = 1; step <= 10; ++step) job.progress(step, 10, "IDS_AUTO_HOLES");
        return document::RecognitionJobResult{};
      });
    Open("JAMB");
    ASSERT_TRUE(doc_->Execute(c.command));
    document::SetScanRecognitionEngine({});
    EXPECT_EQ(ui_->Range(), c.range);
    const std::vector<int> positions = ui_->ProgressPositions();
    ASSERT_FALSE(positions.empty());
    EXPECT_LE(*std::max_element(positions.begin(), positions.end()), ui_->Range());
  }
}

}  // namespace doc_test
