// The end of a scan run: the document's mode while it works, what it shows of each step, a stop
// asked for on the way, the machinings a feature makes redundant, and the closing step's rules,
// repeated machinings and reference guides.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/messages.h"
#include "model/points.h"
#include "model/qrline.h"
#include "recognition/piece_marks.h"
#include "recognition/scan/scan_closing.h"
#include "scan_fixture.h"

namespace {

using recognition::scan::COCCFaceScan;
using recognition::scan::PieceRulesOutcome;
using recognition::scan::ScanDocumentServices;
using scan_test::ScanFixture;

// The services a test installs, taken out again at its end.
struct InstalledServices {
  explicit InstalledServices(ScanDocumentServices s) { recognition::scan::SetScanDocumentServices(std::move(s)); }
  ~InstalledServices() { recognition::scan::SetScanDocumentServices({}); }
};

// The bar with a pocket 40 x 20, 10 deep, on its top.
void CutPocket(ScanFixture& fx) {
  fx.solid = scan_test::Cut(fx.solid, scan_test::ToolBox(gp_Pnt(300, -40, 70), 40, 20, 20, 5));
}

struct Shown {
  int position;
  std::string text;
};

// Records the progress the run shows; false (stop) at `stopAt`.
void RecordProgress(recognition::RecognitionRun& run, std::vector<Shown>& shown, int stopAt = -1) {
  run.progress = [&shown, stopAt](int position, int, std::string_view text) {
    shown.push_back({position, std::string(text)});
    return position != stopAt;
  };
}

int RunScan(ScanFixture& fx, COCCFaceScan& fs, std::vector<Shown>* shown = nullptr, int stopAt = -1) {
  recognition::RecognitionRun& r = fx.Prepare();
  if (shown) RecordProgress(r, *shown, stopAt);
  recognition::scan::ScanRunOptions o;
  o.section = [&fx](const TopoDS_Shape&) { return fx.section; };
  return recognition::scan::AutomaticFeatureRecognition_2(r, fs, 0, o);
}

bool Logged(const recognition::RecognitionRun& run, const std::string& line) {
  return std::find(run.Log().begin(), run.Log().end(), line) != run.Log().end();
}

}  // namespace

TEST(ScanClosing, TheDocumentIsInTheRecognitionsModeWhileTheRunWorks) {
  struct Case {
    int modeBefore;  // 23: a command over many pieces holds the mode itself
  } cases[] = {{recognition::scan::kFunctionNone}, {recognition::scan::kFunctionAutoRecog}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modeBefore);
    ScanFixture fx("scan_closing_mode");
    CutPocket(fx);
    int mode = c.modeBefore;
    std::vector<int> set;
    ScanDocumentServices s;
    s.setInteractionMode = [&](QBar&, int m) {
      set.push_back(m);
      return std::exchange(mode, m);
    };
    InstalledServices installed(s);
    COCCFaceScan fs;
    std::vector<int> duringSteps;
    recognition::RecognitionRun& r = fx.Prepare();
    r.progress = [&](int position, int, std::string_view) {
      if (position == 2) duringSteps.push_back(mode);
      return true;
    };
    recognition::scan::ScanRunOptions o;
    o.section = [&fx](const TopoDS_Shape&) { return fx.section; };
    EXPECT_EQ(recognition::scan::AutomaticFeatureRecognition_2(r, fs, 0, o), 1);
    EXPECT_EQ(duringSteps, std::vector<int>{recognition::scan::kFunctionAutoRecog});
    EXPECT_EQ(set, (std::vector<int>{recognition::scan::kFunctionAutoRecog, c.modeBefore}));
    EXPECT_EQ(mode, c.modeBefore);
  }
}

// A stop asked for at any step leaves the piece as it was: nothing staged, nothing added, and
// the run says it was stopped, so that the command puts back what it set aside.
TEST(ScanClosing, AStoppedRunLeavesThePieceAsItWas) {
  struct Case {
    const char* what;
    int stopAt;
  } cases[] = {{"the face scan", 1}, {"the mid-piece step", 2}, {"the complete cuts, after the pocket", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScanFixture fx("scan_closing_stop");
    cpdata->CadImportSettings.AutoRecogCompleteCuts = 1;
    scan_test::AddBlade(fx);
    CutPocket(fx);
    fx.bar->autoProcessingState = 7;
    fx.bar->markedFaceKinds = {3};
    COCCFaceScan fs;
    std::vector<Shown> shown;
    EXPECT_EQ(RunScan(fx, fs, &shown, c.stopAt), 0);
    EXPECT_TRUE(fx.run->Outcome().cancelled);
    EXPECT_FALSE(fx.run->Outcome().failed);
    EXPECT_TRUE(fx.bar->cuts.empty());
    EXPECT_TRUE(fx.bar->cuts2.empty());
    EXPECT_TRUE(fx.run->staged.empty());
    EXPECT_EQ(fx.bar->autoProcessingState, 7);
    EXPECT_EQ(fx.bar->markedFaceKinds, std::vector<uint16_t>{3});
    EXPECT_EQ(recognition::RecognisedMark(*fx.bar), 0);
  }
}

// With the progress window's list, each recognising step tells how many machinings it found.
TEST(ScanClosing, EachStepTellsWhatItFound) {
  struct Case {
    bool list;
    std::vector<std::pair<int, int>> found;  // position, count
  } cases[] = {{true, {{2, 1}, {5, 2}}}, {false, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    ScanFixture fx("scan_closing_counts");
    cpdata->CadImportSettings.ProgressWithList = c.list;
    cpdata->CadImportSettings.AutoRecogCompleteCuts = 1;
    scan_test::AddBlade(fx);
    CutPocket(fx);
    fx.solid = scan_test::MitreTail(fx.solid);
    fx.section = scan_test::HeadSection(fx.solid);
    COCCFaceScan fs;
    std::vector<Shown> shown;
    EXPECT_EQ(RunScan(fx, fs, &shown), 3);
    const std::string prefix = " - " + GetMessageText("IDS_NUM_LAV_TROVATE") + " : ";
    std::vector<std::pair<int, int>> found;
    for (const Shown& s : shown)
      if (s.text.rfind(prefix, 0) == 0) found.emplace_back(s.position, std::stoi(s.text.substr(prefix.size())));
    EXPECT_EQ(found, c.found);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().position, 10);
    EXPECT_EQ(shown.back().text, "");
  }
}

// A staged machining that a new feature discharged goes with the call that made the feature;
// while one of the piece's own machinings is marked too, the closing step deals with both.
TEST(ScanClosing, AFeatureTakesTheMachiningsItDischargesAtOnce) {
  struct Case {
    const char* what;
    bool pieceMarked;
    size_t stagedAfter;  // the feature's machining, and the discharged one when it waits
  } cases[] = {{"only staged machinings marked", false, 1}, {"one of the piece's own marked too", true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScanFixture fx("scan_closing_discharge");
    CutPocket(fx);
    cpdata->CadImportSettings.AutoRecogMidPieceFeatures = 0;
    cpdata->CadImportSettings.AutoRecogAutoHoles = 1;  // the scan runs, its paths left alone
    cpdata->CadImportSettings.AutoRecogFeatureInSup = 0;
    COCCFaceScan fs;
    RunScan(fx, fs);
    recognition::RecognitionRun& run = *fx.run;
    if (c.pieceMarked) {
      auto* own = new QCut(fx.bar.get());
      own->dischargeMark = 1;
      fx.bar->cuts.push_back(own);
    }
    auto* discharged = new QCut(fx.bar.get());
    discharged->dischargeMark = 1;
    run.Stage(discharged, recognition::RecognisedFeature{});
    recognition::scan::ScanPath* pocket = scan_test::PocketPath(fs);
    ASSERT_NE(pocket, nullptr);
    pocket->sideCode = -1;  // open upwards
    EXPECT_EQ(recognition::scan::Recog_Any(nullptr, pocket, run, fs, gp_Pnt(500, -30, 40), nullptr), 1);
    EXPECT_EQ(fx.bar->cuts2.size(), c.stagedAfter);
    EXPECT_EQ(run.staged.size(), c.stagedAfter);
    for (const auto& s : run.staged) EXPECT_NE(std::find(fx.bar->cuts2.begin(), fx.bar->cuts2.end(), s.cut), fx.bar->cuts2.end());
  }
}

// A second scan of a piece that keeps its machinings finds the pocket it has already: the
// closing step discharges the repeat.
TEST(ScanClosing, AMachiningThePieceHasAlreadyIsNotAddedAgain) {
  ScanFixture fx("scan_closing_repeat");
  CutPocket(fx);
  COCCFaceScan first;
  EXPECT_EQ(RunScan(fx, first), 1);
  ASSERT_EQ(fx.bar->cuts.size(), 1u);
  COCCFaceScan second;
  EXPECT_EQ(RunScan(fx, second), 0);
  EXPECT_EQ(fx.bar->cuts.size(), 1u);
  EXPECT_TRUE(fx.bar->cuts2.empty());
}

TEST(ScanClosing, RulesOfThePiece) {
  struct Case {
    const char* what;
    bool connected;
    bool ok;
    size_t reportBefore;  // lines already in the document's rule report
    std::string reportLine;  // the line the run adds (empty: none)
    std::vector<std::string> progress;  // the texts at position 9 after the step's own
  };
  const std::string modified = GetMessageText("IDS_RUPR_MODIFIED_CUTS_COUNT"),
                    added = GetMessageText("IDS_RUPR_ADDED_CUTS_COUNT"),
                    deleted = GetMessageText("IDS_RUPR_DELETED_CUTS_COUNT"),
                    unchanged = GetMessageText("IDS_RUPR_UNCHANGED_CUTS_COUNT"),
                    loaded = GetMessageText("IDS_RUPR_LOADED_LDT_FILES");
  const std::string counts = " - " + modified + " = 1, " + added + " = 2, " + deleted + " = 3";
  const Case cases[] = {
      {"no rules database", false, true, 0, "", {}},
      {"the counts of what the rules did", true, true, 0, "",
       {counts, unchanged + " = 4", loaded + ":",
        "1   A.LDT", "2   B.LDT"}},
      {"a failure is reported with the piece's profile", true, false, 0,
       GetMessageText("IDS_BAR_INDEX") + "=3, SAMPLE - RECT60X80", {counts, unchanged + " = 4"}},
      {"twenty lines are enough", true, false, 20, "...", {counts, unchanged + " = 4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScanFixture fx("scan_closing_rules");
    CadImportSettingsData& o = cpdata->CadImportSettings;
    o.ProgressWithList = true;
    o.ProgressReportShowModifiedCuts = o.ProgressReportShowAddedCuts = o.ProgressReportShowDeletedCuts = 1;
    o.ProgressReportShowUnchangedCuts = o.ProgressReportShowLoadedLdt = 1;
    std::vector<std::string> report(c.reportBefore, "earlier piece");
    int applied = 0;
    ScanDocumentServices s;
    s.rulesConnected = [&] { return c.connected; };
    s.applyRules = [&](QBar&) {
      ++applied;
      PieceRulesOutcome r;
      r.ok = c.ok;
      r.modified = 1, r.added = 2, r.deleted = 3, r.unchanged = 4;
      if (c.ok) r.loadedLdt = {"A.LDT", "B.LDT"};
      return r;
    };
    s.ruleReport = [&](QBar&) { return &report; };
    s.pieceIndex = [](const QBar&) { return 3; };
    InstalledServices installed(s);
    recognition::RecognitionRun& run = fx.Prepare();
    std::vector<Shown> shown;
    RecordProgress(run, shown);
    recognition::scan::ApplyScanRules(run, true);
    EXPECT_TRUE(Logged(run, "Invocato ApplyDBRules"));
    EXPECT_EQ(Logged(run, "ApplyDBRules - non DB_connesso"), !c.connected);
    EXPECT_EQ(applied, c.connected ? 1 : 0);
    ASSERT_EQ(report.size(), c.reportBefore + (c.reportLine.empty() ? 0 : 1));
    if (!c.reportLine.empty()) EXPECT_EQ(report.back(), c.reportLine);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].text, "IDS_APPLY_DB_RULES");
    std::vector<std::string> texts;
    for (size_t i = 1; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].position, 9);
      texts.push_back(shown[i].text);
    }
    EXPECT_EQ(texts, c.progress);
  }
}

// The machinings referred to a guide at one end of the bar stay where they were.
TEST(ScanClosing, AllMachiningsReferToTheGuideAtAnEnd) {
  struct Case {
    bool atEnd;
    const char* name;
  } cases[] = {{false, "RECOG_REF_MIN"}, {true, "RECOG_REF_MAX"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScanFixture fx("scan_closing_guides");
    QBar& bar = *fx.bar;
    std::vector<CyberSpace*> shownObjects;
    ScanDocumentServices s;
    s.showObject = [&](QBar&, CyberSpace& o) { shownObjects.push_back(&o); };
    InstalledServices installed(s);
    // A drilling at x 320, and a blade cut placed from a point at x 950.
    auto* drill = new QCut(&bar);
    drill->position.start.SetDirection(1, 0, 0);
    drill->position.start.offset = 320;
    auto* point = new QPoint3d(&bar, 950, 0, 0);
    bar.AddObject(point);
    auto* blade = new QCut(&bar);
    blade->cutFlags |= 1;
    blade->position.start.SetDirection(1, 0, 0);
    blade->position.start.SetReference(point);
    bar.cuts = {drill, blade};
    for (int pass = 0; pass < 2; ++pass) {
      recognition::scan::ReferAllToGuide(bar, c.atEnd);
      size_t guides = 0;
      for (const CyberSpace* o : bar.objects)
        if (o->GetType() == OT_QRLINE && static_cast<const QRLine*>(o)->name == c.name) ++guides;
      EXPECT_EQ(guides, 1u) << pass;  // the second pass finds the guide the first made
      EXPECT_EQ(shownObjects.size(), 1u);
      for (const auto& [cut, x] : {std::pair{drill, 320.0}, {blade, 950.0}}) {
        EXPECT_EQ(cut->position.start.reference, shownObjects.front());
        EXPECT_EQ(cut->position.endV.reference, shownObjects.front());
        EXPECT_NEAR(recognition::scan::AlongBar(cut->position.start), x, 1e-9);
      }
    }
  }
}
