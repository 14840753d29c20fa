// The step-by-step rule processing against a document and a confirm dialog of the test's own:
// the answers, the question before the rules run again on a bar, a run that cannot start, an
// engine error in the middle of a run, a log that cannot be written.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "core/messages.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "rules/engine/exp_checkers.h"
#include "rules/engine/rule_proc_stepper.h"
#include "tests/rules/rule_fixtures.h"

namespace {

using namespace TornixDB_Rule;
using namespace TornixDB_RuleProc;
using rules_test::CutAt;

struct Dialog : CIRuleProcConfirmDialog {
  CIRuleProcConfirmHandler* handler = nullptr;
  bool armed = false;
  std::string group, rule;
  void SetConfirmHandler(CIRuleProcConfirmHandler* h) override { handler = h; }
  void SetTitle(const std::string&) override {}
  void SetStatusText(const std::string&) override {}
  void SetGroupAndRule(const std::string& g, const std::string& r) override { group = g, rule = r; }
  void ArmAnswers(bool a) override { armed = a; }
};

struct Host : CRuleProcStepperHost {
  Dialog dialog;
  bool inFunction = false, refuse = false;
  std::deque<int> reapplyAnswers;
  std::vector<std::string> questions, messages;
  std::vector<std::vector<QCut*>> shown;
  int reverts = 0;
  std::function<void(QBar&, CRuleCondCheckerGroupList&, CRuleActionsProcGroupList&)> load;

  CIRuleProcConfirmDialog* OpenRuleDebugDialog() override {
    if (refuse || inFunction) return nullptr;
    inFunction = true;
    return &dialog;
  }
  bool InRuleDebugFunction() const override { return inFunction; }
  void EndRuleDebugFunction() override { inFunction = false; }
  int AskReapply(const std::string& text, bool) override {
    questions.push_back(text);
    if (reapplyAnswers.empty()) return 6;
    const int a = reapplyAnswers.front();
    reapplyAnswers.pop_front();
    return a;
  }
  void ShowSelection(const std::vector<QCut*>& cuts) override { shown.push_back(cuts); }
  void ClearSelection() override {}
  void RebuildCurrentPiece() override {}
  void ExecuteActions(CSemanticRuleWalker& walker) override { walker.DoActions(); }
  void LoadRuleGroups(QBar& bar, CRuleCondCheckerGroupList& groups, CRuleActionsProcGroupList& actions) override {
    if (load) load(bar, groups, actions);
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void OpenLogFile(const std::string&) override {}
  void RevertBars() override { ++reverts; }
};

class StepperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallRuleEngine();
    for (QBar* b : {&bar1, &bar2})
      for (double x : {100.0, 500.0, 900.0}) CutAt(*b, x);
    // Every cut with X above 0 is deleted, one at a time.
    host.load = [this](QBar&, CRuleCondCheckerGroupList& groups, CRuleActionsProcGroupList& actions) {
      rules_test::AddDeleteRule(groups, actions, 13, 0.0, false)->rule.targetMaxCount = targetMax;
    };
    stepper.host = &host;
    stepper.confirmMode = true;
  }
  void TearDown() override {
    SetExpCheckerFactory(nullptr);
    SetActionExecFactory(nullptr);
  }
  // Answers each wait with the next answer until the run ends; the number of waits.
  int Run(std::vector<QBar*> bars, std::deque<int> answers) {
    stepper.bars = std::move(bars);
    stepper.confirmMode = true;
    stepper.Start();
    int waits = 0;
    while (stepper.State().state == 2 && waits < 100) {
      EXPECT_TRUE(host.dialog.armed);
      ++waits;
      int a = answers.empty() ? kAnswerCancel : answers.front();
      if (!answers.empty()) answers.pop_front();
      host.dialog.handler->ProcessConfirmUISelection(&a);
    }
    return waits;
  }
  QBar bar1, bar2;
  Host host;
  CRuleProcStepper stepper;
  int targetMax = 0;
};

// Each answer at a waiting selection: apply goes on to the next one, apply-all runs the rest
// without waiting, skip leaves the cuts and the next selection is another one, cancel ends.
TEST_F(StepperTest, AnswersAtEachSelection) {
  struct Case {
    std::deque<int> answers;
    int max;
    int waits;
    size_t left;
  } cases[] = {{{1, 1, 1}, 0, 3, 0}, {{2}, 0, 1, 0}, {{3, 3, 3}, 0, 3, 3}, {{4}, 0, 1, 3},
               // Skipped selections count as applications of a rule with at most two.
               {{3, 3, 3}, 2, 2, 3}, {{1, 3}, 2, 2, 2}};
  for (Case& c : cases) {
    for (QCut* cut : bar1.cuts) delete cut;
    bar1.cuts.clear();
    for (double x : {100.0, 500.0, 900.0}) CutAt(bar1, x);
    RulesAppliedMark(bar1) = 0;
    targetMax = c.max;
    host.shown.clear();
    EXPECT_EQ(Run({&bar1}, c.answers), c.waits) << c.answers.front();
    EXPECT_EQ(bar1.cuts.size(), c.left) << c.answers.front();
    // A skipped selection never comes back.
    for (size_t i = 1; i < host.shown.size(); ++i) EXPECT_NE(host.shown[i], host.shown[i - 1]);
    EXPECT_EQ(stepper.State().state, 0);
    EXPECT_FALSE(host.inFunction);
    EXPECT_EQ(host.dialog.handler, nullptr);
    EXPECT_EQ(RulesAppliedMark(bar1) != 0, c.left < 3);
    EXPECT_TRUE(host.messages.empty()) << host.messages.front();
  }
}

// Confirmation off from the first selection: every bar without another wait.
TEST_F(StepperTest, ApplyAllRunsEveryBar) {
  EXPECT_EQ(Run({&bar1, &bar2}, {2}), 1);
  EXPECT_TRUE(bar1.cuts.empty());
  EXPECT_TRUE(bar2.cuts.empty());
  EXPECT_FALSE(host.inFunction);
}

// A bar the rules already changed is asked about, with its index counted from 1 as everywhere
// else: No passes over that bar only, Cancel ends the whole run.
TEST_F(StepperTest, ReapplyQuestion) {
  struct Case {
    std::deque<int> answers;
    size_t left1, left2;
    int waits;
  } cases[] = {{{7}, 3, 0, 1}, {{2}, 3, 3, 0}, {{6}, 0, 0, 1}};
  for (Case& c : cases) {
    for (QBar* b : {&bar1, &bar2}) {
      for (QCut* cut : b->cuts) delete cut;
      b->cuts.clear();
      for (double x : {100.0, 500.0, 900.0}) CutAt(*b, x);
      RulesAppliedMark(*b) = b == &bar1;
    }
    host.questions.clear();
    host.reapplyAnswers = c.answers;
    EXPECT_EQ(Run({&bar1, &bar2}, {2}), c.waits);
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0].rfind(GetMessageText("IDS_BAR_INDEX") + " = 1: ", 0), 0u) << host.questions[0];
    EXPECT_EQ(bar1.cuts.size(), c.left1);
    EXPECT_EQ(bar2.cuts.size(), c.left2);
    EXPECT_FALSE(host.inFunction);
  }
}

TEST_F(StepperTest, AStartWithoutItsDialogSaysWhy) {
  host.refuse = true;
  EXPECT_EQ(Run({&bar1}, {}), 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].rfind("CRuleProcStepper::Start: Stepper start error: (CRuleProcStepper::CmdInit: "
                                   "Unable to create confirm dialog object",
                                   0),
            0u)
      << host.messages[0];
  EXPECT_EQ(host.reverts, 0);
  EXPECT_EQ(bar1.cuts.size(), 3u);
}

// A rule the engine cannot run ends the run with its message; the bars go back as they were.
TEST_F(StepperTest, AnEngineErrorEndsTheRunAndRevertsTheBars) {
  for (QCut* cut : bar2.cuts) delete cut;
  bar2.cuts.clear();
  for (int i = 0; i < 40; ++i) CutAt(bar2, 2000.0 - 10 * i);
  host.load = [](QBar& bar, CRuleCondCheckerGroupList& groups, CRuleActionsProcGroupList& actions) {
    CRuleCondChecker* checker = rules_test::AddDeleteRule(groups, actions, 13, 0.0, false, bar.cuts.size() > 3 ? 3 : 1);
    rules_test::AddCompareX(*checker, 1, 13, 0);
  };
  Run({&bar1, &bar2}, {2});
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find("UI Selection process error: ("), std::string::npos) << host.messages[0];
  EXPECT_NE(host.messages[0].find("59280"), std::string::npos) << host.messages[0];
  EXPECT_EQ(host.reverts, 1);
  EXPECT_FALSE(host.inFunction);
  EXPECT_EQ(stepper.State().state, 0);
}

TEST_F(StepperTest, ALogThatCannotBeWrittenIsSaid) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("stepper_log_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "TornixDBRule.log");  // a folder where the file should go
  stepper.log.path = (folder / "TornixDBRule.log").string();
  Run({&bar1}, {2});
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].rfind(GetMessageText("IDS_UNABLE_TO_SAVE_FILE") + ": ", 0), 0u) << host.messages[0];
  EXPECT_NE(host.messages[0].find(stepper.log.path), std::string::npos);
  std::filesystem::remove_all(folder);
}

}  // namespace
