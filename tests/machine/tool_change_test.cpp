// The tool change of several machinings: the sections offered, the speed texts, and the tool
// given to holes with the questions about their kind and size.
#include <gtest/gtest.h>

#include "ldt/ldt_writer.h"
#include "ldt/qutensile.h"
#include "machine/doc_machine.h"
#include "machine/tool_change.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/document/doc_fixture.h"

namespace {

using namespace machine;
// Answer codes that the tests queue in services_->answers. kYesToAll settles a question for the
// holes that follow as well, so one queued entry can serve several cuts.
constexpr int kYes = 6, kNo = 7, kYesToAll = 106;

// A percentage comes back negative, so "50%" gives -50 and can be told from an absolute 50. An
// empty text is not an error: it gives 0 for the rotation and -1 for the frequency. A feed of 12
// becomes 120 when vel2 is 0, and 1073741836, which is 2^30 + 12, when vel2 is 1.
TEST(SpeedTexts, EveryFieldAndItsErrors) {
  struct Case {
    const char* text;
    SpeedField field;
    int vel2;
    double value;
    const char* error;
    bool mark;
  } cases[] = {
      {"", SpeedField::Rotation, 0, 0, "", false},
      {"", SpeedField::Frequency, 0, -1, "", false},
      {"50%", SpeedField::Rotation, 0, -50, "", false},
      {"0%", SpeedField::Rotation, 0, 0, "IDS_ERR_VEL_PERC", false},
      {"101%", SpeedField::Plunge, 0, 0, "IDS_ERR_VEL_PERC", false},
      {"12", SpeedField::Feed, 0, 120, "", false},
      {"12", SpeedField::Feed, 1, 1073741836, "", false},
      {"-3", SpeedField::Rotation, 0, -3, "IDS_ERR_VEL_RANGE", false},
      {"abc", SpeedField::Plunge, 0, 0, "IDS_ERR_VEL_RANGE", false},
      {"12.1", SpeedField::Frequency, 0, 12, "", true},
      {"12", SpeedField::Frequency, 0, 12, "", false},
      {"-1", SpeedField::Frequency, 0, -1, "IDS_ERR_FREQ_RANGE", false},
      {"8000", SpeedField::Rotation, 0, 8000, "", false},
  };
  for (const Case& c : cases) {
    const SpeedValue v = ParseSpeedText(c.text, c.field, c.vel2);
    EXPECT_EQ(v.errorKey, c.error) << c.text;
    // The value is compared only when the parser reports no error, so the value column of the
    // error rows, such as the -3 of the rotation, has no effect on the result.
    if (v.errorKey.empty()) EXPECT_EQ(v.value, c.value) << c.text;
    EXPECT_EQ(v.mark, c.mark) << c.text;
  }
}

// Works on the current bar of a real piece. Holes are added to that bar and tools to the
// document's table, and the tests address the tools by the index that Tool returns.
class CommonTool : public doc_test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    Open("SASH");
    bar_ = doc_->m_currentBar;
    // The table starts empty so that the first Tool call returns 0. TheSectionsThatSuit compares
    // against such fixed indexes.
    doc_->m_tools.clear();
  }
  // Adds a hole of diameter d to the bar. The diameter is parameter 0 of the machining and is set
  // before EvaluateLav, so the evaluation already works with it.
  QCut* Hole(double d) {
    auto* c = new QCut(bar_, ldt_test::SamplesDir() + "/lav/HOLE.LAV");
    c->Lav.kind = 1;
    (*c->Lav.params)[0].value = d;
    c->EvaluateLav(0);
    bar_->AddCut(c);
    return c;
  }
  // Appends a tool and returns its index. The diameters become cutting sections in the given
  // order, so the position in the list is also the section index.
  int Tool(const char* name, int kind, std::initializer_list<double> diameters) {
    auto t = std::make_unique<QUtensile>();
    t->name = name, t->kind = kind, t->totalLength = 90, t->angleHead = "None";
    for (double d : diameters) t->AddSection(d, 30, QUtensile::kCutting);
    doc_->m_tools.push_back(std::move(t));
    return static_cast<int>(doc_->m_tools.size()) - 1;
  }
  // Reads the parameter that Hole sets, so it shows whether the machining itself was resized,
  // apart from the diameter noted with its tool.
  static double Diameter(const QCut* c) { return (*c->Lav.params)[0].value; }
  QBar* bar_ = nullptr;
};

TEST_F(CommonTool, TheSectionsThatSuit) {
  Tool("DRILL8", 1, {8, 6});
  Tool("MILL", 0, {10, 0.05, 12});
  Tool("BLADE", 3, {300});
  Tool("PROBE", 5, {4});
  // The wanted diameter lies 0.0005 above the drill's 8 mm and the drill is still offered, so the
  // comparison has a tolerance.
  auto rows = CompatibleToolSections(*doc_, 0, 8.0005, 90, 0);
  std::vector<std::pair<int, int>> got;
  for (const auto& r : rows) got.push_back({r.tool, r.section});
  // The drill only at the maximum diameter, the mill without its tiny section, no blade or probe.
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 2}}));
  // Family 3 offers the blade alone, at table index 2, although its 300 mm is far from the 8 mm
  // asked for.
  rows = CompatibleToolSections(*doc_, 3, 8, 90, 0);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].tool, 2);
}

TEST_F(CommonTool, ADrillAsksBeforeANarrowHoleOnly) {
  QCut* narrow = Hole(6);
  QCut* wide = Hole(10);
  const int drill = Tool("DRILL8", 1, {8});
  // The kind question once for all, then the size question for the 6 mm hole.
  services_->answers = {kYesToAll, kYes};
  CommonToolChoice choice;
  choice.tool = drill;
  choice.tech.spindleSpeed = 3000;
  ASSERT_TRUE(ApplyCommonTool(*doc_, {narrow, wide}, choice));
  ASSERT_EQ(services_->asked.size(), 2u);
  // The two questions are told apart by a mark in their text: a line break in the kind question
  // and a # in the size question.
  EXPECT_NE(services_->asked[0].find("\r\n"), std::string::npos);
  EXPECT_NE(services_->asked[1].find("#"), std::string::npos);
  for (QCut* c : {narrow, wide}) {
    // The 10 mm hole ends at 8 as well. It is wider than the drill, so it is resized without a
    // size question.
    EXPECT_EQ(Diameter(c), 8);
    EXPECT_EQ(c->subKind, 1);  // a drill hole now
    EXPECT_EQ(c->toolCount, 1);
    EXPECT_EQ(c->tools[0].name, "DRILL8");
    EXPECT_EQ(c->tools[0].diameter, 8);
    EXPECT_EQ(c->speedRot, 3000);
  }
  // Uses are counted per machining, so one command on two holes adds 2.
  EXPECT_EQ(doc_->m_tools[drill]->useCount, 2);
}

TEST_F(CommonTool, NoToTheKindQuestionLeavesThatHoleAlone) {
  QCut* kept = Hole(6);
  QCut* changed = Hole(6);
  const int drill = Tool("DRILL8", 1, {8});
  // Answers are taken in order. The No ends the first hole at its kind question, with no size
  // question after it, so the two Yes are left for the kind and the size of the second hole.
  services_->answers = {kNo, kYes, kYes};
  CommonToolChoice choice;
  choice.tool = drill;
  // A hole left out by a No does not make the command fail: the result is still true.
  ASSERT_TRUE(ApplyCommonTool(*doc_, {kept, changed}, choice));
  EXPECT_EQ(Diameter(kept), 6);
  EXPECT_EQ(kept->subKind, 0);
  EXPECT_EQ(Diameter(changed), 8);
}

TEST_F(CommonTool, ACountersinkWidensTheHoleAndPlacesTheChamfer) {
  QCut* hole = Hole(8);
  const int burr = Tool("BURR12", 2, {12});
  // The chamfer box is answered through ui_, while the yes or no questions take their answers from
  // services_, so the two queues are filled separately.
  ui_->QueueAnswer(platform::IDOK);  // the chamfer box keeps its default of 3
  services_->answers = {kYes};
  CommonToolChoice choice;
  choice.tool = burr;
  ASSERT_TRUE(ApplyCommonTool(*doc_, {hole}, choice));
  EXPECT_EQ(Diameter(hole), 12);
  EXPECT_EQ(hole->subKind, 10);
  // The sum uses the diameter from before the change. With the new 12 mm it would be 3 + 1 - 12 /
  // 2 = -2 instead of 0.
  EXPECT_EQ(hole->depthRepeat.Member(0).offset, 0);  // 3 + 1 - 8 / 2
  EXPECT_EQ(hole->depthRepeat.Member(3).offset, -4);
}

TEST_F(CommonTool, ToolsForHolesOnlyAreRefusedForOtherMachinings) {
  QCut* hole = Hole(8);
  QCut* other = bar_->cuts[0];
  // The refusals below need a machining that is not a hole, so the test stops here if the sample
  // piece begins with one.
  ASSERT_NE(other->Lav.kind, 1);
  for (auto [kind, key] : {std::pair{1, "IDS_FOR_DRILL_TOOL_MUSTBE_HOLES"}, std::pair{4, "IDS_FOR_DRILL_TOOL_MUSTBE_HOLES"},
                           std::pair{2, "IDS_ERR_SVASATORE"}}) {
    CommonToolChoice choice;
    choice.tool = Tool("T", kind, {8});
    EXPECT_EQ(CommonToolRefusal(*doc_, {hole, other}, choice), key);
    EXPECT_FALSE(ApplyCommonTool(*doc_, {hole, other}, choice));
    EXPECT_EQ(Diameter(hole), 8);
    // The tool has the same 8 mm as the hole, so the tool count is what shows that nothing was
    // assigned. One unsuitable machining refuses the whole selection, including the hole that
    // would have fitted.
    EXPECT_EQ(hole->toolCount, 0);
  }
}

// The command: the choice of the dialog, one undo step for the change.
TEST_F(CommonTool, TheCommandIsOneUndoStep) {
  RegisterMachineCommands();
  QCut* a = Hole(6);
  QCut* b = Hole(6);
  // Both holes get the same direction, and the dialog callback below expects to receive this alpha
  // of 90.
  a->alpha = b->alpha = 90, a->beta = b->beta = 0;
  const int mill = Tool("MILL10", 0, {10});
  int asked = 0;
  SetCommonToolDialog([&](CCAMDoc&, int family, double, double a1, double) -> std::optional<CommonToolChoice> {
    ++asked;
    EXPECT_EQ(family, 0);
    EXPECT_EQ(a1, 90);
    CommonToolChoice c;
    c.tool = mill;
    return c;
  });
  // Adding the holes may already have marked the document, so the flag is cleared to make
  // IsModified below speak for the command alone.
  doc_->SetModifiedFlag(false);
  std::string before;
  ASSERT_TRUE(ldt::EncodeLDT(*doc_->m_currentBar, before));
  doc_->m_selection = {a, b};
  services_->answers = {kYesToAll, kYesToAll};
  ASSERT_TRUE(doc_->Execute(ID_MODIFICA_UTENSILE));
  // The callback holds references to locals of this test, so it is taken out before they go out of
  // scope.
  SetCommonToolDialog(nullptr);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(doc_->IsModified());
  EXPECT_EQ(doc_->m_currentBar->cuts.back()->tools[0].name, "MILL10");
  ASSERT_TRUE(doc_->CanUndo());
  // A single undo has to bring back both holes. If the command had pushed a step per hole, the
  // encoded piece would still differ from the one taken before.
  doc_->Undo(true);
  std::string after;
  ASSERT_TRUE(ldt::EncodeLDT(*doc_->m_currentBar, after));
  EXPECT_EQ(after, before);
}

}  // namespace
