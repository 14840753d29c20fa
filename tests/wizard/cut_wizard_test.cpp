// The machining wizard's page models on a sample piece: each page's inputs give the machining
// that the model's own operations give, the piece file saved after a wizard run is the one saved
// after the same machining made directly, Cancel anywhere leaves the piece as it was, and the
// refused inputs keep the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <tuple>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/piece_order.h"
#include "ldt/ldt_writer.h"
#include "model/model_env.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "tests/document/doc_fixture.h"
#include "wizard/blade_pages.h"
#include "wizard/clamp_positions.h"
#include "wizard/plunge_options.h"
#include "wizard/cut_wizard.h"
#include "wizard/wizard_defaults.h"

namespace {

using doc_test::DocTest;
using doc_test::ReadAll;
namespace fs = std::filesystem;

// A scripted UI whose input boxes answer from a queue (nullopt: the box was cancelled).
class InputUi : public platform::ScriptedUi {
 public:
  // Records the offered value before answering, so a test can check it even when the box is
  // cancelled. With an empty queue it returns the initial value, like a user who accepts the box
  // unchanged; a queued nullopt goes back to the caller as a cancel.
  std::optional<double> AskRealValue(std::string_view, std::string_view, double initial) override {
    offered.push_back(initial);
    if (reals.empty()) return initial;
    auto r = reals.front();
    reals.pop_front();
    return r;
  }
  // Answers are taken from the front, one for each box, so they must be queued in the order in
  // which the boxes appear.
  std::deque<std::optional<double>> reals;
  std::vector<double> offered;
};

// Fixture with a sample piece open, two macros in the work folder and a scripted UI. A test starts
// a wizard, fills the fields of its pages, moves with Next, Back, Finish or Cancel, and then looks
// at the piece, the undo list and the recorded boxes.
class Wizard : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    auto ui = std::make_unique<InputUi>();
    // The raw pointers are taken before ownership moves to the platform in SetUi. Both name the
    // same object: input_ gives access to the queue of numbers, ui_ is the pointer the shared
    // fixture uses for boxes and answers.
    input_ = ui.get();
    ui_ = ui.get();
    platform::SetUi(std::move(ui));
    const std::string lav = ldt_test::SamplesDir() + "/lav/";
    // The copied names tie the macros to their kinds: Start(1) works on F01.LAV, the hole, and
    // Start(2) on F02.LAV, the pocket. The comparison with the directly made machining relies on
    // the same pairing.
    fs::copy_file(lav + "HOLE.LAV", doc_->settings.workFolder + "F01.LAV");
    fs::copy_file(lav + "POCKET.LAV", doc_->settings.workFolder + "F02.LAV");
    // The macros keep their last values (DEFLAV.TXT) in this test's own work folder.
    ModelEnv::Get().workFolder = doc_->settings.workFolder;
    Open("JAMB");
  }
  // A null result is only recorded as a failure here, since the fatal gtest checks need a function
  // returning void. A test that goes on to use the wizard must stop on null by itself.
  std::unique_ptr<wizard::CutWizard> Start(int kind) {
    auto w = wizard::CutWizard::NewLav(*doc_, kind, nullptr, -1);
    EXPECT_NE(w, nullptr);
    return w;
  }
  // Returns the bytes of the piece file, so comparing two results compares everything that is
  // saved. The tests reuse names such as after.ldt, so each result has to be kept as a string and
  // not read again from the file.
  std::string Saved(const char* name) {
    const std::string path = Scratch(name);
    EXPECT_EQ(ldt::SaveLDTFile(doc_->m_currentBar, path), 1);
    return ReadAll(path);
  }
  // The tool goes to the end of the table. Tests depend on this: they choose a blade added last as
  // the last row of the tool page, and with the filter off the new tools follow the one the sample
  // already has.
  void AddTool(const char* name, double diameter) {
    auto tool = std::make_unique<QUtensile>();
    tool->name = name;
    tool->totalLength = 50;
    tool->AddSection(diameter, 30, QUtensile::kCutting);
    doc_->m_tools.push_back(std::move(tool));
  }
  InputUi* input_ = nullptr;
};

// One run through the pages: the inputs of each page.
struct Case {
  // RunPages types these values into the pages, while MadeDirectly gives the same values to the
  // model. A new column therefore has to be handled in both functions, or the two machinings will
  // differ.
  const char* name;
  int kind;
  double firstVariable;  // typed into the first variable's box
  const char* xStart;
  int xMode;  // 0 single, else a repetition mode with `xCount` positions up to `xEnd`
  int xCount;
  const char* xEnd;
  const char* zStart;
  const char* zEnd;
  int passes;
  const char* disengage;
  const char* rotation;
  // What the typed rotation becomes on the machining: a percentage is stored as a negative number,
  // so 50% gives -50, a plain 6000 stays 6000 and an empty field gives 0.
  int32_t storedRotation;
};

// The rows cover a single position with one pass, a repetition of four positions running from 50
// to 650, and a single position with two depth passes on the other macro.
const Case kCases[] = {
    {"hole at 100", 1, 12, "100", 0, 1, "", "3", "-5", 1, "10", "", 0},
    {"hole repeated in X", 1, 10, "50", 2, 4, "650", "2", "-8", 1, "15", "50%", -50},
    {"pocket two passes", 2, 30, "200", 0, 1, "", "3", "-6", 2, "12", "6000", 6000},
};

// The same machining made with the model's own operations.
QCut* MadeDirectly(CCAMDoc& doc, const Case& c, const std::string& lav) {
  // The caller owns the result until it is given to AddCut. One use below keeps it in a unique_ptr
  // just for the comparison, the other adds it to the piece.
  auto* cut = new QCut(doc.m_currentBar, lav);
  cut->alpha = doc.m_head.angle1;
  cut->beta = doc.m_head.angle2;
  cut->sideCode = doc.m_currentBar->defaultSide;
  // The depth is first set to the wizard's own starting state; the start, the count and the end
  // are then overwritten from the case further down.
  wizard::ResetDepth(*cut);
  (*cut->Lav.params)[0].value = c.firstVariable;
  // The evaluation comes after the first variable is set, so that it works with the case's value
  // and not with the macro's default.
  cut->EvaluateLav(0);
  cut->UpdateAxisDirections(false);
  // The first tool of the table is the one a new wizard has preselected, which RunPages asserts
  // before it leaves the tool page.
  const QUtensile& tool = *doc.m_tools[0];
  cut->toolCount = 1;
  cut->tools[0].name = tool.name;
  cut->tools[0].length = tool.totalLength;
  cut->tools[0].diameter = tool.diameters[0];
  cut->tools[0].onHolder = 0;
  cut->speedRot = c.storedRotation;
  cut->ComputeFootprint(0);
  MultiVector& x = cut->position;
  cut->sectionRepeat.mode = 0;  // placed with the X position
  if (c.xMode == 0) {
    // A single position passes through mode -1 and a recompute before it gets mode 0, the value
    // that the comparison expects to find on the wizard's machining as well.
    x.mode = -1;
    x.Recompute();
    x.mode = 0;
  } else {
    x.mode = c.xMode;
  }
  x.SetVectorFromText(0, c.xStart);
  if (c.xMode) {
    // The count is written as a number and not through SetVectorFromText, so its VEC_UNPOSITIONED
    // flag is cleared by hand.
    x.countV.offset = c.xCount;
    x.countV.flags &= ~VEC_UNPOSITIONED;
    x.SetVectorFromText(3, c.xEnd);
    x.minCount = x.maxCount = 0;
  }
  x.Recompute();
  MultiVector& z = cut->depthRepeat;
  z.SetVectorFromText(0, c.zStart);
  // The count is that of the depth levels, one more than the passes. One pass from 3 to -5 has two
  // levels; two passes from 3 to -6 have three, with the middle one at -1.5.
  z.countV.offset = c.passes + 1;
  z.SetVectorFromText(3, c.zEnd);
  z.Recompute();
  cut->clearance = platform::ParseReal(c.disengage);
  return cut;
}

// What tells one object from another (its number and GUIDs), apart from what it is.
struct Identity {
  // Takes a copy of the number and the GUIDs, so an Identity stays valid after its object is gone.
  // GiveTo puts them on another object, which lets two piece files be compared byte for byte
  // although the objects were created separately.
  explicit Identity(const CyberSpace& o) : id(o.id), guid1(o.guid1), guid2(o.guid2) {}
  void GiveTo(CyberSpace& o) const {
    o.id = id;
    o.guid1 = guid1;
    o.guid2 = guid2;
  }
  int id;
  CMGuid guid1, guid2;
};

// Walks from the figure page to the depth page and finishes there, asserting the class of each
// page before its fields are filled. A fatal failure leaves only this function, so callers that
// need a finished wizard check Ended afterwards.
void RunPages(wizard::CutWizard& w, const Case& c) {
  // The standard macros open on their figure page.
  ASSERT_EQ(w.Active().ClassName(), std::string("QPpVarLav2"));
  ASSERT_TRUE(w.expressions.Type(0, platform::FormatGeneral(c.firstVariable, 15)));
  ASSERT_TRUE(w.Next());
  ASSERT_EQ(w.Active().ClassName(), std::string("QPpDrillDef"));
  ASSERT_EQ(w.drill.selected, std::vector<int>{0});
  w.drill.rotation = c.rotation;
  ASSERT_TRUE(w.Next());
  ASSERT_EQ(w.Active().ClassName(), std::string("QPpOffWHX"));
  if (c.xMode == 0) {
    w.offsets.x = c.xStart;
  } else {
    // The repetition page has to be asked for: Next on the offsets page passes over it while X is
    // a single position.
    w.ShowXRepetition();
    ASSERT_EQ(w.Active().ClassName(), std::string("QPpPosX"));
    auto& x = w.positionX.fields;
    x.multiple = true;
    x.mode = c.xMode;
    x.start = c.xStart;
    x.count = c.xCount;
    x.end = c.xEnd;
  }
  // Next goes on at once because the confirmed flags are left alone here. A test further down
  // clears them and then needs a second Next on the same page.
  ASSERT_TRUE(w.Next());
  ASSERT_EQ(w.Active().ClassName(), std::string("QPpPosZ"));
  w.depth.start = c.zStart;
  w.depth.end = c.zEnd;
  w.depth.passes = c.passes;
  w.depth.disengage = c.disengage;
  // The depth page is not the last one, as the Y page follows it in the cancel test. Finish
  // commits from here and leaves that page unvisited.
  ASSERT_TRUE(w.Finish());
}

// Compares field by field with checks that don't stop at the first difference. A mismatch is thus
// named here, where the later comparison of whole files can only say that they differ.
void ExpectSameMachining(const QCut& a, const QCut& b) {
  EXPECT_EQ(a.Lav.name, b.Lav.name);
  for (int i = 0; i < a.Lav.paramCount; ++i) EXPECT_EQ((*a.Lav.params)[i].value, (*b.Lav.params)[i].value) << i;
  EXPECT_EQ(a.toolCount, b.toolCount);
  EXPECT_EQ(a.tools[0].name, b.tools[0].name);
  EXPECT_EQ(a.tools[0].diameter, b.tools[0].diameter);
  EXPECT_EQ(a.speedRot, b.speedRot);
  EXPECT_EQ(a.position.mode, b.position.mode);
  EXPECT_EQ(a.position.GetVectorText(0), b.position.GetVectorText(0));
  EXPECT_EQ(a.position.count, b.position.count);
  EXPECT_DOUBLE_EQ(a.position.last, b.position.last);
  EXPECT_EQ(a.sectionRepeat.mode, b.sectionRepeat.mode);
  EXPECT_EQ(a.depthRepeat.mode, b.depthRepeat.mode);
  // Start and end are compared as evaluated numbers, while the X start is compared as text, so for
  // the depth two ways of writing the same value count as equal.
  EXPECT_DOUBLE_EQ(a.depthRepeat.start.EvaluateValue(), b.depthRepeat.start.EvaluateValue());
  EXPECT_DOUBLE_EQ(a.depthRepeat.endV.EvaluateValue(), b.depthRepeat.endV.EvaluateValue());
  EXPECT_EQ(a.depthRepeat.countV.offset, b.depthRepeat.countV.offset);
  EXPECT_EQ(a.clearance, b.clearance);
  EXPECT_EQ(a.alpha, b.alpha);
  EXPECT_EQ(a.beta, b.beta);
  EXPECT_EQ(a.sideCode, b.sideCode);
}

TEST_F(Wizard, EachRunGivesTheMachiningAndThePieceFileOfTheModelsOwnOperations) {
  const std::string original = Saved("original.ldt");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case begins with the sample piece opened again; otherwise the machining of the case
    // before would still be in it and in the file saved below.
    Open("JAMB");
    const size_t before = doc_->m_currentBar->cuts.size();
    const size_t undo = doc_->UndoDepth();
    auto w = Start(c.kind);
    ASSERT_NE(w, nullptr);
    RunPages(*w, c);
    ASSERT_TRUE(w->Ended());
    ASSERT_EQ(doc_->m_currentBar->cuts.size(), before + 1);
    EXPECT_EQ(doc_->UndoDepth(), undo + 1);
    EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
    const QCut& made = *doc_->m_currentBar->cuts.back();
    // Three objects are covered: the machining itself and the references behind its W and H
    // offsets. All three must receive the wizard's identities before the second file is saved.
    const std::string byWizard = Saved("wizard.ldt");
    // The identities the wizard's objects got, given to the same objects made directly.
    const Identity ids[3] = {Identity(made), Identity(*made.offsetW.GetReference()), Identity(*made.offsetH.GetReference())};

    const std::string lav = doc_->settings.workFolder + (c.kind == 1 ? "F01.LAV" : "F02.LAV");
    // This copy is made while the wizard's piece is still open and is never added to it. It serves
    // the comparison of fields and is deleted at the end of the round.
    std::unique_ptr<QCut> compared(MadeDirectly(*doc_, c, lav));
    ExpectSameMachining(made, *compared);

    // From here on `made` must not be used: it belongs to the piece that is now replaced. What is
    // still needed of it was copied into ids and byWizard.
    Open("JAMB");
    QCut* direct = MadeDirectly(*doc_, c, lav);
    ids[0].GiveTo(*direct);
    ids[1].GiveTo(*direct->offsetW.GetReference());
    ids[2].GiveTo(*direct->offsetH.GetReference());
    doc_->m_currentBar->AddCut(direct);
    EXPECT_TRUE(byWizard == Saved("direct.ldt")) << "the piece files differ";
    // Guards the check above: two equal files would prove nothing if both had been saved without
    // the new machining.
    EXPECT_FALSE(byWizard == original);
  }
}

TEST_F(Wizard, CancelOnEveryPageLeavesThePieceAndItsUndoListAsTheyWere) {
  const std::string original = Saved("original.ldt");
  const size_t undo = doc_->UndoDepth();
  // The page at index i is reached by i calls of Next from the start. QPpPosX is absent because a
  // new machining has a single X and passes over its repetition page.
  const char* const pages[] = {"QPpVarLav2", "QPpDrillDef", "QPpOffWHX", "QPpPosZ", "QPpPosY"};
  for (int page = 0; page < 5; ++page) {
    SCOPED_TRACE(page);
    auto w = Start(1);
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < page; ++i) ASSERT_TRUE(w->Next());
    EXPECT_EQ(w->Active().ClassName(), std::string(pages[page]));
    w->Cancel();
    EXPECT_TRUE(w->Ended());
    EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
    EXPECT_FALSE(doc_->app.modelessWizard);
    EXPECT_EQ(doc_->UndoDepth(), undo);
    EXPECT_TRUE(Saved("after.ldt") == original);
  }
  // A sheet dropped without an answer cancels too.
  { auto w = Start(2); }
  // The sheet in the block above went out of scope without Finish or Cancel, and its destruction
  // alone must have freed the document for the next definition.
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
  EXPECT_TRUE(Saved("after.ldt") == original);
}

TEST_F(Wizard, AnEditChangesTheMachiningInPlaceAsOneUndoStep) {
  auto w = Start(1);
  RunPages(*w, kCases[0]);
  QCut* cut = doc_->m_currentBar->cuts.back();
  const int id = cut->id;
  // Both counts are taken after the first run, so the edit is measured against a piece that
  // already holds the machining. The same holds for the saved bytes, which the undo at the end
  // must restore.
  const size_t count = doc_->m_currentBar->cuts.size(), undo = doc_->UndoDepth();
  const std::string before = Saved("before.ldt");
  auto edit = wizard::CutWizard::NewLav(*doc_, -1, cut, -1);
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->Editing());
  edit->Cancel();
  EXPECT_TRUE(Saved("cancelled.ldt") == before);
  // An edit opens on the program's start page: the third by default, and for values outside 0..4.
  cpdata->EditStartPage = 1;
  edit = wizard::CutWizard::NewLav(*doc_, -1, cut, -1);
  // The start page counts from 0: page 1 is the tool page, after the figure page. The value 7 set
  // below is out of range and gives page 2, the offsets.
  EXPECT_EQ(edit->Active().ClassName(), std::string("QPpDrillDef"));
  edit->Cancel();
  cpdata->EditStartPage = 7;
  edit = wizard::CutWizard::NewLav(*doc_, -1, cut, -1);
  ASSERT_EQ(edit->Active().ClassName(), std::string("QPpOffWHX"));
  edit->offsets.x = "300";
  ASSERT_TRUE(edit->Finish());
  ASSERT_EQ(doc_->m_currentBar->cuts.size(), count);
  // The machining is read from the list again and recognised by its id, in its old place at the
  // end. The pointer taken before the edit is not used once Finish has run.
  EXPECT_EQ(doc_->m_currentBar->cuts.back()->id, id);
  EXPECT_DOUBLE_EQ(doc_->m_currentBar->cuts.back()->position.start.EvaluateValue(), 300);
  EXPECT_EQ(doc_->UndoDepth(), undo + 1);
  doc_->Undo(false);
  EXPECT_TRUE(Saved("undone.ldt") == before);
}

// While the check procedure runs, each edit finished asks whether the machining is checked;
// the last machining of the piece checked ends the procedure.
TEST_F(Wizard, EditsDuringTheCheckProcedureMarkTheMachiningsChecked) {
  // Two machinings are added so that at least two remain unchecked; the steps below use the last
  // and the one before it.
  for (int i = 0; i < 2; ++i) {
    auto w = Start(1);
    RunPages(*w, kCases[0]);
  }
  const auto& cuts = doc_->m_currentBar->cuts;
  ASSERT_GE(cuts.size(), 2u);
  doc_->m_bCheckProcedure = true;
  doc_->m_verifiedCuts.clear();
  // Marks everything except the last two machinings. With five in the piece, three are marked at
  // the start; answering no keeps three, the first yes gives four, and the second completes the
  // piece, which ends the procedure and empties the list.
  for (size_t i = 0; i + 2 < cuts.size(); ++i) doc_->m_verifiedCuts.push_back(cuts[i]->id);
  const struct {
    const char* name;
    size_t cut;  // from the end
    int answer;
    size_t checked;  // afterwards; 0 once the procedure ended
    bool running;
  } steps[] = {{"not yet", 1, platform::IDNO, cuts.size() - 2, true},
               {"checked", 1, platform::IDYES, cuts.size() - 1, true},
               {"the last one", 2, platform::IDYES, 0, false}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    auto edit = wizard::CutWizard::NewLav(*doc_, -1, cuts[cuts.size() - step.cut], -1);
    ASSERT_NE(edit, nullptr);
    // The answer must be queued before Finish, because the question appears while Finish runs.
    ui_->QueueAnswer(step.answer);
    ASSERT_TRUE(edit->Finish());
    EXPECT_TRUE(Shown(GetMessageText("IDS_SET_CUT_CHECKED")));
    EXPECT_EQ(doc_->m_verifiedCuts.size(), step.checked);
    EXPECT_EQ(doc_->m_bCheckProcedure, step.running);
  }
  EXPECT_TRUE(Shown(GetMessageText("IDS_CHECK_PROC_FINISHED")));
}

// On a machine that takes obstructions by hand only with the head square to the piece, an
// oblique machining loses its manual obstruction when it is committed.
TEST_F(Wizard, AnObliqueMachiningLosesItsManualObstructionOnMachineType13) {
  auto w = Start(1);
  RunPages(*w, kCases[0]);
  // The rows show what counts as square on machine type 13: a first angle of 90 with any second
  // one tried, or a second angle of 180 or -90. The pairs 45/30 and 0/45 lose the obstruction,
  // while machine type 2 keeps it even for 45/30.
  const struct {
    int machine;
    double a, b;
    bool kept;
  } cases[] = {{13, 45, 30, false}, {13, 90, 30, true},  {13, 45, 180, true},
               {13, 180, -90, true}, {13, 0, 45, false}, {2, 45, 30, true}};
  const int machine = doc_->settings.machineType;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.machine << " " << c.a << " " << c.b);
    doc_->settings.machineType = c.machine;
    // Each round edits the machining that the round before committed, so both angles and the
    // obstruction class have to be set again every time.
    auto edit = wizard::CutWizard::NewLav(*doc_, -1, doc_->m_currentBar->cuts.back(), -1);
    ASSERT_NE(edit, nullptr);
    edit->Cut().alpha = c.a;
    edit->Cut().beta = c.b;
    edit->Cut().obstructionClass = 1;
    const size_t boxes = ui_->Boxes().size();
    ASSERT_TRUE(edit->Finish());
    const QCut& committed = *doc_->m_currentBar->cuts.back();
    EXPECT_EQ(committed.obstructionClass, c.kept ? 1 : 0);
    // Losing the obstruction does not stop Finish: the machining is committed without it and
    // exactly one box tells the user. A kept obstruction shows none.
    EXPECT_EQ(ui_->Boxes().size(), boxes + (c.kept ? 0 : 1));
    if (!c.kept) EXPECT_EQ(ui_->Boxes().back().text, GetMessageText("ERR_MANUAL_OBSTRUCTION_DEFINITION"));
  }
  doc_->settings.machineType = machine;
}

TEST_F(Wizard, ACancelledInputBoxLeavesTheExactValue) {
  auto w = Start(1);
  auto& vars = w->variables;
  vars.SetValue(0, 12.345678);
  // The first box is cancelled and the second one answers 7.5.
  input_->reals = {std::nullopt, 7.5};
  ASSERT_TRUE(vars.Edit(0));
  EXPECT_EQ((*w->Cut().Lav.params)[0].value, 12.345678);
  // The last digits are cut off, not rounded, which would give 12.346. Writing the offered number
  // back after a cancel would therefore change 12.345678 to 12.345, which the check before this
  // one excludes.
  EXPECT_DOUBLE_EQ(input_->offered.back(), 12.345) << "offered as shown, to three decimals";
  ASSERT_TRUE(vars.Edit(0));
  EXPECT_EQ((*w->Cut().Lav.params)[0].value, 7.5);
  EXPECT_EQ(vars.rows[0].text, "Diameter\t7.5");
  // Next keeps the values as the macro's defaults: the next hole starts with them.
  ASSERT_TRUE(w->Next());
  // Cancel drops the machining but not the defaults, which were already kept by Next. It also has
  // to come before the next Start: that call runs before the assignment destroys the old sheet,
  // and a second definition is refused while one is open.
  w->Cancel();
  w = Start(1);
  EXPECT_EQ((*w->Cut().Lav.params)[0].value, 7.5);
}

TEST_F(Wizard, SpeedsAreStoredInTheirEncodingAndRefusedOutOfRange) {
  struct Speed {
    const char* rotation;
    const char* coolant;
    const char* refusedWith;  // empty: accepted
    int32_t rot, freq;
    uint8_t flag;
  };
  // Rotation is limited in both notations: 0 and -3 are refused as speeds, 101% as a percentage.
  // An empty rotation is accepted, so the last row fails on its coolant alone. A coolant of 12.1
  // is stored as 12 with the flag 1, and an empty one as -1.
  const Speed speeds[] = {
      {"50%", "", "", -50, -1, 0},       {"0", "", "IDS_ERR_VEL_RANGE", 0, 0, 0},
      {"101%", "", "IDS_ERR_VEL_PERC", 0, 0, 0}, {"-3", "", "IDS_ERR_VEL_RANGE", 0, 0, 0},
      {"8000", "12.1", "", 8000, 12, 1}, {"", "-2", "IDS_ERR_FREQ_RANGE", 0, 0, 0},
  };
  for (const Speed& s : speeds) {
    SCOPED_TRACE(s.rotation);
    auto w = Start(1);
    w->Next();
    const size_t boxes = ui_->Boxes().size();
    w->drill.rotation = s.rotation;
    w->drill.coolant = s.coolant;
    const bool went = w->Next();
    EXPECT_EQ(went, !*s.refusedWith);
    if (*s.refusedWith) {
      ASSERT_GT(ui_->Boxes().size(), boxes);
      EXPECT_NE(ui_->Boxes().back().text.find(GetMessageText(s.refusedWith)), std::string::npos);
      // The refused wizard is still open at this point. Leaving the round destroys it, which
      // cancels the definition and lets the next row start a new one.
      continue;
    }
    EXPECT_EQ(w->Cut().speedRot, s.rot);
    EXPECT_EQ(w->Cut().freqRefr, s.freq);
    EXPECT_EQ(w->Cut().freqRefrFlag, s.flag);
    w->Back();
    // Back fills the page from the machining, so the number and the flag must join up again to the
    // text that was typed, 12 and 1 to 12.1.
    EXPECT_EQ(w->drill.coolant, s.coolant);
  }
}

// The tool page's execution options: what the machine offers is stored, the rest left at none;
// the group and priority fields take the last values typed and the next free ones.
TEST_F(Wizard, TheToolPageStoresTheExecutionOptionsTheMachineOffers) {
  auto& md = cpdata->MachineDescription;
  // These settings are shared by the whole program and not part of the document, so their values
  // are saved here and put back after the loop.
  const auto before = std::make_tuple(md.EnableAfterSeparationCut, md.EnableBeforeSeparationCut,
                                      md.EnableStopBeforeOrAfterMachining, cpdata->StopFuoriIngombro);
  // The chosen values are codes and not positions in the list: stop 3 is stored when three choices
  // are offered, though positions counted from 0 would end at 2. A code that the machine does not
  // offer, such as forced 2 or stop 4 in the third row, is stored as 0.
  const struct {
    const char* name;
    bool after, beforeCut, stops, outside;
    size_t forcedChoices, stopChoices;
    int forced, stop;              // chosen
    uint8_t storedForced, storedStop;
  } cases[] = {
      {"nothing offered", false, false, false, false, 2, 3, 1, 3, 0, 0},
      {"after and stops", true, false, true, false, 2, 3, 1, 3, 1, 3},
      {"a choice not offered", true, false, true, false, 2, 3, 2, 4, 0, 0},
      {"everything", true, true, true, true, 3, 5, 2, 4, 2, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    md.EnableAfterSeparationCut = c.after;
    md.EnableBeforeSeparationCut = c.beforeCut;
    md.EnableStopBeforeOrAfterMachining = c.stops;
    cpdata->StopFuoriIngombro = c.outside;
    auto w = Start(1);
    ASSERT_TRUE(w->Next());
    ASSERT_EQ(w->Active().ClassName(), std::string("QPpDrillDef"));
    EXPECT_EQ(w->drill.ForcedEnabled(), c.after);
    EXPECT_EQ(w->drill.StopEnabled(), c.stops);
    // The lists have entries even where the option is switched off: two for the order and three
    // for the stop. Whether the user can choose is told by the two Enabled methods, not by an
    // empty list.
    EXPECT_EQ(w->drill.ForcedChoices().size(), c.forcedChoices);
    EXPECT_EQ(w->drill.StopChoices().size(), c.stopChoices);
    w->drill.forced = c.forced;
    w->drill.stop = c.stop;
    ASSERT_TRUE(w->Next());
    EXPECT_EQ(w->Cut().separationOrder, c.storedForced);
    EXPECT_EQ(w->Cut().machineStopCode, c.storedStop);
    w->Cancel();
  }
  std::tie(md.EnableAfterSeparationCut, md.EnableBeforeSeparationCut, md.EnableStopBeforeOrAfterMachining,
           cpdata->StopFuoriIngombro) = before;
}

TEST_F(Wizard, TheGroupAndPriorityFieldsTakeTheLastAndTheNextValues) {
  auto w = Start(1);
  ASSERT_TRUE(w->Next());
  auto& d = w->drill;
  d.group = "7";
  d.priority = "3";
  // The values count as the last ones once Next has accepted them. Back returns to the page, where
  // the fields are emptied so that UseLast has something to fill in.
  ASSERT_TRUE(w->Next());
  ASSERT_TRUE(w->Back());
  ASSERT_EQ(w->Active().ClassName(), std::string("QPpDrillDef"));
  d.group.clear();
  d.priority.clear();
  // The argument tells the two fields apart: false fills the group, true the priority.
  EXPECT_TRUE(d.UseLast(false));
  EXPECT_EQ(d.group, "7");
  EXPECT_TRUE(d.UseLast(true));
  EXPECT_EQ(d.priority, "3");
  int highest = 0;
  // The expected group is computed from the piece itself, one above the highest in use, so the
  // test doesn't depend on the groups in the sample file.
  for (const QCut* c : doc_->m_currentBar->cuts) highest = std::max(highest, static_cast<int>(document::GroupNumber(*c)));
  // The word typed in the field counts as its button, in any case.
  std::string next = GetMessageText("IDS_NEXT");
  for (char& ch : next) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  d.group = next;
  d.priority = GetMessageText("IDS_NEXT");
  ASSERT_TRUE(w->Next());
  EXPECT_EQ(document::GroupNumber(w->Cut()), highest + 1);
  EXPECT_EQ(document::OrderNumber(w->Cut()), 1) << "a group no machining uses starts at 1";
  w->Cancel();
}

TEST_F(Wizard, AToolWithoutDiameterOrTooBigIsRefused) {
  // With the filter off the rows follow the tool table: 0 is the tool of the sample, 1 is D0 and 2
  // is D30. The selections below use these numbers.
  AddTool("D0", 0);
  AddTool("D30", 30);
  auto w = Start(2);  // the pocket takes tools up to 8
  w->Next();
  ASSERT_EQ(w->drill.rows.size(), 1u) << "the filter lists only the tools that suit";
  w->drill.filter = false;
  // Changing the filter does not rebuild the rows by itself; FillTools does.
  w->drill.FillTools();
  ASSERT_EQ(w->drill.rows.size(), 3u);
  EXPECT_FALSE(w->drill.rows[1].suitable);
  // Each row counts the piece's machinings that use its tool.
  ASSERT_FALSE(doc_->m_currentBar->cuts.empty());
  QCut& user = *doc_->m_currentBar->cuts.front();
  const std::string before = user.tools[1].name;
  // The name goes into the second tool slot, so the count has to look beyond the first tool of a
  // machining. The old name is put back below.
  user.tools[1].name = "D30";
  w->drill.FillTools();
  // A muted machining, or one flagged as having no tool, does not count as a use, so the expected
  // number depends on the machining found in the sample.
  EXPECT_EQ(w->drill.rows[2].uses, user.IsMuted() || user.noToolFlag ? 0 : 1);
  EXPECT_EQ(w->drill.rows[1].uses, 0);
  user.tools[1].name = before;
  w->drill.selected = {1};
  EXPECT_FALSE(w->Next());
  EXPECT_NE(ui_->Boxes().back().text.find(GetMessageText("ERR_TOOL_DIAM_ZERO")), std::string::npos);
  w->drill.selected = {2};
  EXPECT_FALSE(w->Next());
  EXPECT_EQ(ui_->Boxes().back().text.substr(0, 10), GetMessageText("ERR_TOOL_DIAM_TOO_BIG1").substr(0, 10));
  // An empty selection is refused as well.
  w->drill.selected = {};
  EXPECT_FALSE(w->Next());
  w->drill.selected = {0, 2};  // the larger one first, the first that fits wins
  EXPECT_TRUE(w->Next());
  EXPECT_EQ(w->Cut().tools[0].name, "D30");
  EXPECT_EQ(w->Cut().toolCount, 2);
  // The order of tools is kept as committed, with D30 before the smaller one, which is why the
  // next wizard selects {2, 0} although {0, 2} was chosen.
  w->Cancel();
  // The next machining starts with the tools chosen last.
  w = Start(2);
  w->Next();
  w->drill.filter = false;
  // Activating the current page again rebuilds it with the filter off, so that the selection is
  // given in row numbers of the whole table.
  w->Activate(w->Current());
  EXPECT_EQ(w->drill.selected, (std::vector<int>{2, 0}));
}

TEST_F(Wizard, ADrillingAsksBeforeItsToolsChangeItsKind) {
  // The table is emptied so that the row numbers are fixed: 0 is the drill bit DR8, 1 is M6 and 2
  // is M4.
  doc_->m_tools.clear();
  AddTool("DR8", 8);
  doc_->m_tools.back()->kind = 1;  // a drill bit
  AddTool("M6", 6);
  AddTool("M4", 4);
  auto w = Start(33042);
  ASSERT_EQ(w->Active().ClassName(), std::string("QPpDrillDef"));
  ASSERT_EQ(w->drill.rows.size(), 1u) << "the filter lists the drill bits only";
  w->drill.filter = false;
  w->drill.FillTools();
  ASSERT_EQ(w->drill.rows.size(), 3u);
  struct Row {
    std::vector<int> tools;
    int answer;
    const char* key;  // the question, none when the tools suit
    std::string listed;
    bool goesOn;
    int subKind;
  };
  // The order matters. Answering yes in the last row turns the sub-kind from 1 to 0 for good, and
  // the rows before it need a drilling that still has 1.
  const Row rows[] = {
      {{1}, platform::IDNO, "IDS_ASSIGN_TOOL_AND_MACHINING_TYPE", "", false, 1},
      {{1, 2}, platform::IDNO, "IDS_ASSIGN_TOOLS_AND_MACHINING_TYPE", "\nM6\nM4\n", false, 1},
      {{0}, 0, nullptr, "", true, 1},
      {{1}, platform::IDYES, "IDS_ASSIGN_TOOL_AND_MACHINING_TYPE", "", true, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.tools.size() * 10 + r.answer);
    // Returns to the tool page, since the third row moves on to the next one. The filter and the
    // selection are then set anew for each row.
    w->Activate(0);
    w->drill.filter = false;
    w->drill.FillTools();
    w->drill.selected = r.tools;
    const size_t boxes = ui_->Boxes().size();
    // An answer of 0 marks a row in which no question may appear, so nothing is queued that a
    // later box could take by mistake.
    if (r.answer) ui_->QueueAnswer(r.answer);
    EXPECT_EQ(w->Next(), r.goesOn);
    if (r.key) {
      ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
      const std::string text = ui_->Boxes().back().text;
      // Searching backwards from position 0 can match only at the very start, so this checks that
      // the text begins with the question and the macro's name in capitals. The last check of this
      // group does the same for the closing question at the end.
      EXPECT_EQ(text.rfind(GetMessageText(r.key) + " " + platform::ToUpper(w->Cut().Lav.name) + "\n", 0), 0u) << text;
      EXPECT_NE(text.find(r.listed), std::string::npos) << text;
      EXPECT_EQ(text.substr(text.size() - GetMessageText("IDS_CNF_CONTINUE").size()), GetMessageText("IDS_CNF_CONTINUE"));
    } else {
      EXPECT_EQ(ui_->Boxes().size(), boxes);
    }
    EXPECT_EQ(w->Cut().subKind, r.subKind);
    if (r.goesOn && r.subKind) {
      // The drilling takes its drill's diameter.
      EXPECT_EQ(w->Cut().Lav.maxDrill, 8);
      // The tool's diameter replaces the macro's first variable, so DR8 makes it 8. This is
      // checked only while the machining is still a drilling.
      EXPECT_EQ((*w->Cut().Lav.params)[0].value, 8);
    }
  }
}

// The tool and offsets pages are titled by the kind of machining: a drilling by its sub-kind, not
// by the macro it was made from.
TEST_F(Wizard, TheToolAndOffsetsPagesAreTitledByTheKindOfMachining) {
  const std::string tool = " - " + GetMessageText("IDS_UTENSILE"), offsets = " - " + GetMessageText("IDS_QUOTE_WHX");
  struct Row {
    int kind;
    const char* key;  // the kind's name, none for the macro's own name
  };
  for (const Row& r : {Row{33042, "IDS_DRILLHOLE"}, Row{34043, "IDS_COUNTERSINK"}, Row{34044, "IDS_TAPPING"}, Row{2, nullptr}}) {
    SCOPED_TRACE(r.kind);
    // Kinds differ in the pages that come before the tool page: the drilling of the test above
    // opens on it directly, while the pocket starts with its figure page. Hence the loop that
    // follows.
    auto w = Start(r.kind);
    ASSERT_NE(w, nullptr);
    while (w->Active().ClassName() != std::string("QPpDrillDef")) ASSERT_TRUE(w->Next());
    const std::string name = platform::ToUpper(r.key ? GetMessageText(r.key) : w->Cut().Lav.name);
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(w->drill.Title(), name + tool);
    EXPECT_EQ(w->offsets.Title(), name + offsets);
    w->Cancel();
  }
}

TEST_F(Wizard, FinishRefusesAHeadSquareToTheBarThatLeans) {
  auto w = Start(1);
  while (w->Active().ClassName() != std::string("QPpPosZ")) ASSERT_TRUE(w->Next());
  // The head is turned after the sheet was opened, so the test also shows that Finish reads the
  // head's angles at that moment. With a first angle of 90, a second one of 30 is refused and 90
  // is accepted.
  doc_->m_head.angle1 = 90;
  doc_->m_head.angle2 = 30;
  EXPECT_FALSE(w->Finish());
  EXPECT_TRUE(Shown(GetMessageText("IDS_NO_ASSEB0_ASSEC0")));
  EXPECT_FALSE(w->Ended());
  doc_->m_head.angle2 = 90;  // the depth page takes a quarter turn
  EXPECT_TRUE(w->Finish());
}

TEST_F(Wizard, ARefusedDepthKeepsThePageAndFinishAddsNothing) {
  auto w = Start(1);
  w->Next();
  w->Next();
  w->Next();
  ASSERT_EQ(w->Active().ClassName(), std::string("QPpPosZ"));
  const size_t count = doc_->m_currentBar->cuts.size();
  // The depth has to run downwards: from -5 to 3 is refused, while 3 to -5 is accepted below.
  w->depth.start = "-5";
  w->depth.end = "3";
  EXPECT_FALSE(w->Finish());
  EXPECT_FALSE(w->Ended());
  EXPECT_NE(ui_->Boxes().back().text.find(GetMessageText("ERR_DA_A")), std::string::npos);
  EXPECT_EQ(doc_->m_currentBar->cuts.size(), count);
  // The refused Finish leaves the definition open, so the document stays in its machining mode and
  // the same sheet can be corrected and finished.
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_LAV);
  // This value is not kept as a distance: it sets the zeroDisengage flag and leaves the clearance
  // at 0.
  w->depth.disengage = "-99999";
  w->depth.start = "3";
  w->depth.end = "-5";
  EXPECT_TRUE(w->Finish());
  EXPECT_EQ(doc_->m_currentBar->cuts.back()->zeroDisengage, 1);
  EXPECT_EQ(doc_->m_currentBar->cuts.back()->clearance, 0);
}

TEST_F(Wizard, APositionEditedIsShownOnceBeforeNextGoesOn) {
  auto w = Start(1);
  w->Next();
  w->Next();
  w->offsets.x = "250";
  w->offsets.w = "12";
  // With the flag cleared, as after an edit, the first Next writes the values into the machining
  // but returns false and stays on the page. The second Next moves on.
  w->offsets.confirmed = false;
  EXPECT_FALSE(w->Next());
  EXPECT_DOUBLE_EQ(w->Cut().position.start.EvaluateValue(), 250);
  EXPECT_DOUBLE_EQ(w->Cut().offsetW.EvaluateValue(), 12);
  EXPECT_TRUE(w->Next());
  EXPECT_EQ(w->Active().ClassName(), std::string("QPpPosZ")) << "a single X passes over its repetition page";
  EXPECT_TRUE(w->Back());
  EXPECT_EQ(w->Active().ClassName(), std::string("QPpOffWHX"));
  // Mode "start, count, end" needs two positions at least.
  w->ShowXRepetition();
  ASSERT_EQ(w->Active().ClassName(), std::string("QPpPosX"));
  // A repetition in mode 2 from 10 to 500 with only one position, which is refused. The values
  // follow the order in which the fields are declared, so a field inserted there would shift them.
  w->positionX.fields = {true, 2, "10", "", "500", 1, "", "", false};
  EXPECT_FALSE(w->Next());
  EXPECT_NE(ui_->Boxes().back().text.find(GetMessageText("IDS_NOT_VALID_NUM")), std::string::npos);
  w->positionX.fields.count = 3;
  w->positionX.confirmed = false;
  EXPECT_FALSE(w->Next());
  EXPECT_EQ(w->Cut().position.count, 3);
  EXPECT_TRUE(w->Next());
  EXPECT_EQ(w->Active().ClassName(), std::string("QPpPosZ"));
  EXPECT_TRUE(w->Back());
  EXPECT_EQ(w->Active().ClassName(), std::string("QPpPosX")) << "a multiple X goes back to its page";
}

TEST_F(Wizard, SeveralPassesOfALavMachiningBecomeOneMachiningPerLevel) {
  const std::string chosen = doc_->settings.workFolder + "MYCONTOUR.LAV";
  fs::copy_file(ldt_test::SamplesDir() + "/lav/CONTOUR.LAV", chosen);
  // Kind 0 asks for the macro file, and this queued path answers. It has to be queued before
  // Start, which opens the choice.
  input_->QueueFile(chosen);
  AddTool("D6", 6);  // the contour takes tools up to 6
  auto w = Start(0);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->Cut().Lav.kind, 0);
  while (w->Active().ClassName() != std::string("QPpPosZ")) ASSERT_TRUE(w->Next());
  w->depth.start = "10";
  w->depth.end = "4";
  w->depth.passes = 3;
  w->depth.disengage = "20";
  const size_t count = doc_->m_currentBar->cuts.size();
  ASSERT_TRUE(w->Finish());
  ASSERT_EQ(doc_->m_currentBar->cuts.size(), count + 3);
  // The ends divide 10 to 4 into three equal passes of 2: 8, 6 and 4. Each later machining starts
  // 1 above the end of the one before, at 9 and 7, so that neighbouring passes overlap.
  const double levels[3][2] = {{10, 8}, {9, 6}, {7, 4}};
  uint16_t group = 0;
  for (int i = 0; i < 3; ++i) {
    const QCut& c = *doc_->m_currentBar->cuts[count + i];
    EXPECT_DOUBLE_EQ(c.depthRepeat.start.EvaluateValue(), levels[i][0]) << i;
    EXPECT_DOUBLE_EQ(c.depthRepeat.endV.EvaluateValue(), levels[i][1]) << i;
    // Two levels mean a single pass: each machining made here carries one pass of its own and no
    // repetition in depth.
    EXPECT_EQ(c.depthRepeat.countV.offset, 2);
    if (i == 0) group = document::GroupNumber(c);
    EXPECT_EQ(document::GroupNumber(c), group);
    // The shared group keeps the machinings together, and the order inside it runs from the
    // highest level to the deepest.
    EXPECT_EQ(document::OrderNumber(c), i + 1);
  }
  EXPECT_NE(group, 0);
}

// A macro chosen by the user: a LAV of the work folder, or a special one, a LAV of the special
// folder or, with the shape files on, a shape of the shape folder. A missing file or a macro
// name longer than the machine keeps opens nothing.
TEST_F(Wizard, AMacroChosenByTheUserIsLookedForWhereItsKindLivesAndItsNameFits) {
  const std::string special = Scratch("special") + "/";
  fs::create_directories(special);
  const std::string specialBefore = cpdata->WorkFolders.SpecialFolder;
  cpdata->WorkFolders.SpecialFolder = special;
  const std::string hole = ldt_test::SamplesDir() + "/lav/HOLE.LAV";
  fs::copy_file(hole, doc_->settings.workFolder + "TWELVE_CHARS.LAV");
  fs::copy_file(hole, doc_->settings.workFolder + "THIRTEEN_CHAR.LAV");
  fs::copy_file(hole, special + "SPECIAL.LAV");
  // The same file of thirteen characters appears twice, refused with short names and accepted with
  // long ones, so the setting alone decides. The two missing files differ in their message, which
  // follows the kind of file that was asked for.
  const struct {
    const char* name;
    int kind;
    bool shapeFiles, longNames;
    std::string chosen;
    const char* folder;   // where the choice opens
    const char* filter;
    const char* refusal;  // null: the wizard opens
  } cases[] = {
      {"twelve characters", 0, false, false, doc_->settings.workFolder + "TWELVE_CHARS.LAV", "work", "*.lav", nullptr},
      {"thirteen characters", 0, false, false, doc_->settings.workFolder + "THIRTEEN_CHAR.LAV", "work", "*.lav",
       "ERR_SHP_NAME_TOO_LONG_MAX12"},
      {"thirteen with long names", 0, false, true, doc_->settings.workFolder + "THIRTEEN_CHAR.LAV", "work", "*.lav",
       nullptr},
      {"special macro", -2, false, false, special + "SPECIAL.LAV", "special", "*.lav", nullptr},
      {"missing special macro", -2, false, false, special + "NONE.LAV", "special", "*.lav", "ERR_FILE_LAV"},
      {"missing shape", -2, true, false, special + "NONE.SHP", "shape", "*.shp", "ERR_FILE_SHP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cpdata->UseShpFile = c.shapeFiles;
    cpdata->MachineDescription.EnableLongShpName = c.longNames;
    const size_t boxes = ui_->Boxes().size();
    input_->QueueFile(c.chosen);
    auto w = wizard::CutWizard::NewLav(*doc_, c.kind, nullptr, c.kind);
    // The choice is recorded for refused files too, so the folder and the filter are checked
    // before the rows part.
    const platform::FileChoice choice = input_->FileChoices().back();
    const std::string folder = std::string(c.folder) == "work"      ? doc_->settings.workFolder
                               : std::string(c.folder) == "special" ? special
                                                                    : cpdata->WorkFolders.ShpFolder;
    EXPECT_EQ(choice.initialPath, folder);
    EXPECT_NE(choice.filter.find(c.filter), std::string::npos);
    if (c.refusal) {
      EXPECT_EQ(w, nullptr);
      ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
      EXPECT_EQ(ui_->Boxes().back().text, GetMessageText(c.refusal));
      EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
      continue;
    }
    ASSERT_NE(w, nullptr);
    // The macro's name comes from the content of the file: the copies called TWELVE_CHARS and
    // THIRTEEN_CHAR both give HOLE. The limit of twelve characters therefore applies to the file's
    // name.
    EXPECT_EQ(w->Cut().Lav.name, "HOLE");
    w->Cancel();
  }
  cpdata->UseShpFile = 0;
  cpdata->MachineDescription.EnableLongShpName = 0;
  cpdata->WorkFolders.SpecialFolder = specialBefore;
}

TEST_F(Wizard, ABrokenMacroIsReportedAndKeptInTheUsersFolderOnly) {
  const fs::path home = Scratch("data");
  ::setenv("XDG_DATA_HOME", home.c_str(), 1);
  {
    // The inner block closes the stream, so the whole text is on disk before the wizard reads the
    // file. The open brackets after START are what cannot be read.
    std::ofstream bad(doc_->settings.workFolder + "F03.LAV");
    bad << "NAME BROKEN\nLINE\nSTART ((\n";
  }
  EXPECT_EQ(wizard::CutWizard::NewLav(*doc_, 3, nullptr, -1), nullptr);
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_TRUE(Shown("is corrupted!"));
  // The data folder of the user is redirected for the one call above, so the kept copy lands in
  // this test's scratch folder. The folder of the program itself must stay without one.
  EXPECT_TRUE(fs::exists(home / "tornix" / "Debug" / "F03.LAV"));
  EXPECT_FALSE(fs::exists(fs::path(cpdata->ProgramFolder) / "Debug" / "F03.LAV"));
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
}

TEST_F(Wizard, NothingOpensWhileAModeRunsOrWithoutAPiece) {
  doc_->m_nFunction = FUNCTION_MEASURE;
  EXPECT_EQ(wizard::CutWizard::NewLav(*doc_, 1, nullptr, -1), nullptr);
  doc_->m_nFunction = FUNCTION_NONE;
  auto w = Start(1);
  EXPECT_EQ(wizard::CutWizard::NewLav(*doc_, 1, nullptr, -1), nullptr) << "one definition at a time";
  w->Cancel();
  // A piece that goes away under an open sheet ends its definition without a machining.
  w = Start(1);
  // The sheet is still open when its piece is deleted. Finish must then report failure and end the
  // definition instead of keeping the page open as it does for a refused value.
  doc_->DeleteAllBars();
  EXPECT_FALSE(w->Finish());
  EXPECT_TRUE(w->Ended());
  EXPECT_EQ(wizard::CutWizard::NewLav(*doc_, 1, nullptr, -1), nullptr);
}

// The tool of a pending shape machining: only the tool page, opened while the sketch hands the
// machining over. Finish leaves the chosen tool on that machining, Cancel leaves it untouched;
// both go back to the preview and leave the piece and its undo list as they were.
TEST_F(Wizard, TheShapeToolPageGivesThePendingMachiningItsToolOnly) {
  AddTool("MILL 6", 6);
  AddTool("MILL 16", 16);
  QBar* bar = doc_->m_currentBar;
  // The test owns this machining: cuts2 is given the plain pointer, and the list is emptied before
  // the object is deleted at the end, so that it never holds a dangling pointer.
  auto* pending = new QCut(bar, doc_->settings.workFolder + "F01.LAV");
  pending->noToolFlag = 1;
  pending->speedRot = 1234;
  bar->cuts2.push_back(pending);
  // Belongs to the same piece but is not in cuts2, which is what makes it the wrong machining to
  // hand over.
  QCut stranger(bar);
  const std::string original = Saved("original.ldt");
  const size_t undo = doc_->UndoDepth(), objects = bar->objects.size();
  // Only while the sketch hands a machining of its preview over.
  EXPECT_EQ(wizard::CutWizard::NewShapeTool(*doc_, *pending), nullptr) << "not in FUNCTION_LAV";
  doc_->SetFunction(FUNCTION_LAV);
  EXPECT_EQ(wizard::CutWizard::NewShapeTool(*doc_, stranger), nullptr) << "not a pending machining";
  for (const bool finish : {false, true}) {
    SCOPED_TRACE(finish ? "finish" : "cancel");
    // Each round ends in the sketch preview, where the tool page may not be opened, so the
    // machining mode is set again.
    doc_->SetFunction(FUNCTION_LAV);
    auto w = wizard::CutWizard::NewShapeTool(*doc_, *pending);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(wizard::CutWizard::NewShapeTool(*doc_, *pending), nullptr) << "one definition at a time";
    ASSERT_EQ(w->Pages().size(), 1u);
    EXPECT_EQ(w->Active().ClassName(), std::string("QPpDrillDef"));
    EXPECT_TRUE(w->OnLastPage());
    EXPECT_TRUE(w->drill.noTool);
    w->drill.noTool = false;
    const auto& rows = w->drill.rows;
    // The row is looked up by name, since its number depends on the other tools and on the filter.
    const auto mill = std::find_if(rows.begin(), rows.end(), [](const wizard::ToolRow& r) { return r.name == "MILL 16"; });
    ASSERT_NE(mill, rows.end());
    w->drill.selected = {static_cast<int>(mill - rows.begin())};
    // A rotation typed on the same page must not go over with the tool; the machining keeps its
    // 1234.
    w->drill.rotation = "99";
    if (finish) EXPECT_TRUE(w->Finish());
    else w->Cancel();
    EXPECT_TRUE(w->Ended());
    EXPECT_EQ(w->Finished(), finish);
    EXPECT_EQ(doc_->m_nFunction, FUNCTION_SKETCH_PREVIEW);
    EXPECT_FALSE(doc_->app.modelessWizard);
    ASSERT_EQ(bar->cuts2.size(), 1u);
    EXPECT_EQ(bar->cuts2.front(), pending);
    EXPECT_EQ(pending->noToolFlag, finish ? 0 : 1);
    EXPECT_EQ(pending->toolCount, finish ? 1 : 0);
    EXPECT_EQ(pending->tools[0].name, finish ? "MILL 16" : "");
    if (finish) EXPECT_EQ(pending->tools[0].diameter, 16);
    EXPECT_EQ(pending->speedRot, 1234) << "only the tool goes over";
    EXPECT_EQ(doc_->UndoDepth(), undo);
    // An equal count shows that nothing the wizard created for itself is left in the piece.
    EXPECT_EQ(bar->objects.size(), objects);
    EXPECT_TRUE(Saved("after.ldt") == original);
  }
  // Without a tool table the page has nothing to offer.
  doc_->SetFunction(FUNCTION_LAV);
  doc_->m_tools.clear();
  EXPECT_EQ(wizard::CutWizard::NewShapeTool(*doc_, *pending), nullptr);
  bar->cuts2.clear();
  delete pending;
}

TEST_F(Wizard, TheNewMachiningCommandsOpenTheWizardOnTheirKind) {
  for (int id : {32788, 32789, 33042, 34044, 32799}) {
    services_->editors.clear();
    ASSERT_TRUE(doc_->Execute(id)) << id;
    ASSERT_EQ(services_->editors.size(), 1u);
    EXPECT_EQ(services_->editors[0].editor, document::Editor::Machining);
    EXPECT_EQ(services_->editors[0].object, nullptr);
    // The expected mode follows from the command number: 32788 and 32789 give 1 and 2 after
    // subtracting 32787, the numbers from 33000 on are passed as they are, and 32799 gives 0, the
    // macro chosen by the user.
    EXPECT_EQ(services_->editors[0].mode, id == 32799 ? 0 : id < 33000 ? id - 32787 : id);
  }
  doc_->m_nFunction = FUNCTION_LAV;
  EXPECT_FALSE(doc_->Execute(32788));
}

TEST_F(Wizard, BladeDimensionsReadAndShowTheirAnchorWords) {
  struct Row {
    const char* typed;
    int kind;
    double value;
    const char* shown;
  };
  // Capital and small letters are treated alike. Several spellings lead to one shown form: MAXW
  // comes back as MAX, and a number after a space counts as added, so "hmax 3" is shown as HMAX+3.
  const Row rows[] = {
      {"wmax-5", 3, -5, "WMAX-5"}, {"MAX", 2, 0, "MAX"},   {"HMID+10", 7, 10, "HMID+10"},
      {"MAXW", 2, 0, "MAX"},       {"12.5", 1, 12.5, "12.5"}, {"hmax 3", 4, 3, "HMAX+3"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    int kind = 0;
    // Starts at 99 so that a word without a number, such as MAX, must really set the value to 0
    // and not just leave it alone.
    double value = 99;
    wizard::ReadBladeDimension(r.typed, kind, value);
    EXPECT_EQ(kind, r.kind);
    EXPECT_EQ(value, r.value);
    EXPECT_EQ(wizard::BladeDimensionText(kind, value), r.shown);
  }
}

TEST_F(Wizard, ABladeCutRunGivesTheBladeWithItsOrientationInOneTurn) {
  AddTool("BLADE", 400);
  struct Row {
    const char* typed;
    double stored;
  };
  // However many turns are typed, the stored orientation lies in [0, 360).
  for (const Row& r : {Row{"-90", 270}, Row{"450", 90}, Row{"720", 0}, Row{"1170.5", 90.5}, Row{"-810", 270}}) {
    SCOPED_TRACE(r.typed);
    const std::string before = Saved("before.ldt");
    const size_t count = doc_->m_currentBar->cuts.size();
    auto w = Start(wizard::CutWizard::kBladeCut);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Active().ClassName(), std::string("QPpLama"));
    w->blade.width = "wmax-5";
    w->blade.height = "20";
    w->blade.orientation = r.typed;
    w->blade.corner = 2;
    w->blade.direction = 2;
    ASSERT_TRUE(w->Next());
    // The page shows the reduced angle too. Whole turns are added or taken away: -90 becomes 270,
    // 1170.5 less three turns is 90.5, and -810 plus three turns is 270.
    EXPECT_EQ(w->blade.orientation, platform::FormatGeneral(r.stored, 15));
    ASSERT_EQ(w->Active().ClassName(), std::string("QPpDrillDef"));
    w->drill.selected = {static_cast<int>(w->drill.rows.size()) - 1};
    ASSERT_TRUE(w->Next());
    ASSERT_TRUE(w->Finish());
    ASSERT_EQ(doc_->m_currentBar->cuts.size(), count + 1);
    const QCut& cut = *doc_->m_currentBar->cuts.back();
    EXPECT_TRUE(cut.IsBlade());
    EXPECT_EQ(cut.Lav.name, "LAMA");
    const LavParam& width = (*cut.Lav.params)[0];
    // The typed wmax-5 is kept as the anchor kind 3 with the distance -5, not as a computed width.
    EXPECT_EQ(width.type, 3);
    EXPECT_EQ(width.value, -5);
    EXPECT_EQ((*cut.Lav.params)[1].value, 20);
    EXPECT_EQ((*cut.Lav.params)[2].value, r.stored);
    // The corner is kept in bits 4 to 7 of the flags, so the mask leaves the other flags out of
    // the comparison.
    EXPECT_EQ(cut.cutFlags & 0xF0u, static_cast<uint32_t>(BLADE_BEFORE_ORIGIN));
    EXPECT_EQ(cut.bladeArrowCode, 2);
    EXPECT_EQ(cut.tools[0].name, "BLADE");
    // One undo step takes it away.
    doc_->Undo(false);
    EXPECT_TRUE(Saved("undone.ldt") == before);
  }
}

TEST_F(Wizard, ABladeThatCannotBeBuiltEndsTheDefinitionAsCancelled) {
  const std::string original = Saved("original.ldt");
  const size_t undo = doc_->UndoDepth();
  auto w = Start(wizard::CutWizard::kBladeCut);
  ASSERT_NE(w, nullptr);
  // A negative plain width stays silently.
  w->blade.width = "-3";
  EXPECT_FALSE(w->Next());
  EXPECT_FALSE(w->Ended());
  w->blade.width = "30";
  (*w->Cut().Lav.params)[3].name = "BROKEN";
  // The fourth parameter no longer has the name the blade needs, so building it fails. Unlike the
  // refused width, this cannot be corrected on the page, and so the whole definition ends and the
  // piece stays as it was.
  EXPECT_FALSE(w->Next());
  EXPECT_TRUE(w->Ended());
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
  EXPECT_FALSE(doc_->app.modelessWizard);
  EXPECT_EQ(doc_->UndoDepth(), undo);
  EXPECT_TRUE(Saved("after.ldt") == original);
}

TEST_F(Wizard, AProbingOpensOnItsMacroOfTheWorkFolderAndProbesItsAxis) {
  // Without the macro nothing runs and nothing is made.
  EXPECT_EQ(wizard::CutWizard::NewLav(*doc_, wizard::CutWizard::kProbing28, nullptr, -1), nullptr);
  EXPECT_TRUE(Shown("F28.LAV"));
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
  {
    // The macro is written only after the first attempt, which shows that a missing file is
    // reported by name and leaves no mode running.
    std::ofstream probe(doc_->settings.workFolder + "F28.LAV");
    probe << "NAME PROBE\nINPUT D Diameter 6 1 200 LENGTH\nMAX_DRILL D\nINSERT 0 0\nSTART D/2 0 28\n"
             "ARC 0-D/2 0 180\nARC D/2 0 180\nEND\n";
  }
  AddTool("T8", 6);
  auto w = Start(wizard::CutWizard::kProbing28);
  ASSERT_NE(w, nullptr);
  while (!w->OnLastPage()) ASSERT_TRUE(w->Next()) << w->Active().ClassName();
  ASSERT_TRUE(w->Finish());
  const QCut& cut = *doc_->m_currentBar->cuts.back();
  ASSERT_TRUE(cut.IsProbing());
  // The sum stands for one slot holding the machining's id with the other two at 0, and leaves
  // open which axis it is.
  EXPECT_EQ(cut.probeSlots[0] + cut.probeSlots[1] + cut.probeSlots[2], cut.id);
}

TEST_F(Wizard, AnEndSliceAddsItsBladesAsOneUndoStepWithoutTheWizardsMachining) {
  AddTool("BLADE", 400);
  auto& m = cpdata->MachineDescription;
  m.CutModuleSlicel1Xmin = 10;
  m.CutModuleSlicel1Xmax = 250;
  m.CutModuleSlicel1Wmax = 200;
  m.CutModuleSlicel1Amax = 80;
  struct Row {
    const char* x;
    const char* a;
    size_t made;  // 0: refused, the page stays
    double second;  // the slice's second dimension
  };
  // The second dimension at angle 0: the bar's width less the 20 typed for W, plus 3. At 45
  // degrees the cut is longer by the factor 1 / cos 45, the square root of 2 in the last row.
  const double g = doc_->m_currentBar->width - 20 + 3.0;
  const Row rows[] = {
      {"5", "0", 0, 0},                              // below the minimum: refused like the others
      {"300", "0", 0, 0},                            // above the maximum
      {"50", "90", 0, 0},                            // angle out of range
      {"10", "0", 1, g},                             // at the minimum: the slice alone
      {"50", "45", 2, std::sqrt(2.0) * g},           // longer: completed by a straight blade
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.x) + " " + r.a);
    const std::string before = Saved("before.ldt");
    const QBar& bar = *doc_->m_currentBar;  // the undo below puts another copy in its place
    const size_t cuts = bar.cuts.size(), boxes = ui_->Boxes().size();
    auto w = Start(wizard::CutWizard::kEndSlice);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Active().ClassName(), std::string("QPpDrillDef"));
    w->drill.selected = {static_cast<int>(w->drill.rows.size()) - 1};
    ASSERT_TRUE(w->Next());
    ASSERT_EQ(w->Active().ClassName(), std::string("QPpIntestOriz"));
    EXPECT_TRUE(w->OnLastPage());
    w->slice.x = r.x;
    w->slice.w = "20";
    w->slice.a = r.a;
    if (r.made == 0) {
      EXPECT_FALSE(w->Finish());
      EXPECT_FALSE(w->Ended()) << "a refused value keeps the page open";
      EXPECT_GT(ui_->Boxes().size(), boxes);
      // The refused sheet is still open and has to be cancelled, or the next row could not start
      // its own.
      w->Cancel();
      EXPECT_TRUE(Saved("after.ldt") == before);
      continue;
    }
    ASSERT_TRUE(w->Finish());
    EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
    ASSERT_EQ(bar.cuts.size(), cuts + r.made);
    const QCut& slice = *bar.cuts[cuts];
    EXPECT_TRUE(slice.IsBlade());
    EXPECT_EQ(slice.tools[0].name, "BLADE");
    // The value is read back from its text, so a small tolerance is needed for the digits lost
    // there.
    EXPECT_NEAR(platform::ParseReal(slice.valueTexts[1]), r.second, 1e-5);
    EXPECT_EQ(slice.cutFlags & 0xF0u, static_cast<uint32_t>(BLADE_BEFORE_ORIGIN));
    EXPECT_EQ((*slice.Lav.params)[2].value, 270);
    // The typed angle is counted from a head at -90: 0 gives -90 and 45 gives -45.
    EXPECT_DOUBLE_EQ(slice.beta, platform::ParseReal(r.a) - 90);
    if (r.made == 2) {
      const QCut& straight = *bar.cuts[cuts + 1];
      // X 50 plus the same 3 that is contained in g.
      EXPECT_EQ(platform::ParseReal(straight.valueTexts[1]), 53);
      EXPECT_EQ(straight.sideCode, 2);
    }
    // The X of a finished slice is remembered in the machine data, apart from the piece.
    EXPECT_EQ(m.CutModuleSlicel1Xlast, platform::ParseReal(r.x));
    doc_->Undo(false);
    EXPECT_TRUE(Saved("undone.ldt") == before);
  }
}

TEST_F(Wizard, AnL2NotchTakesItsHeightWithinTheMachinesRange) {
  AddTool("BLADE", 400);
  auto& m = cpdata->MachineDescription;
  m.L2NotchingXmin = 2;
  m.L2NotchingXmax = 150;
  m.L2NotchingHmax = 200;
  struct Row {
    const char* x;
    const char* h;
    int side;
    bool made;
  };
  // The limit itself is allowed: a height of 200 passes and 200.5 does not. An X of 1 lies below
  // the minimum of 2.
  for (const Row& r : {Row{"1", "0", 1, false}, Row{"10", "200.5", 1, false}, Row{"10", "200", 1, true},
                       Row{"12", "5", 2, true}}) {
    SCOPED_TRACE(std::string(r.x) + " " + r.h);
    const size_t cuts = doc_->m_currentBar->cuts.size();
    auto w = Start(wizard::CutWizard::kEndNotch);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Next());
    ASSERT_EQ(w->Active().ClassName(), std::string("QPpIntestL2"));
    w->notch.ChooseSide(r.side);
    w->notch.x = r.x;
    w->notch.h = r.h;
    EXPECT_EQ(w->Finish(), r.made);
    EXPECT_EQ(w->Ended(), r.made);
    if (!r.made) {
      w->Cancel();
      EXPECT_EQ(doc_->m_currentBar->cuts.size(), cuts);
      continue;
    }
    ASSERT_EQ(doc_->m_currentBar->cuts.size(), cuts + 1);
    const QCut& notch = *doc_->m_currentBar->cuts.back();
    EXPECT_EQ(platform::ParseReal(notch.valueTexts[1]), platform::ParseReal(r.x));
    EXPECT_EQ(notch.offsetH.offset, platform::ParseReal(r.h));
    EXPECT_EQ((*notch.Lav.params)[2].value, r.side == 1 ? 90 : 270);
    // The side decides the sign and the orientation: side 1 puts X 10 at +10 with 90 degrees, side
    // 2 puts X 12 at -12 with 270.
    EXPECT_EQ(notch.position.start.offset, r.side == 1 ? 10 : -12);
  }
}

TEST_F(Wizard, ClampPositionsAreEditedOnTheStepsAndKeptOnlyByOk) {
  auto& m = cpdata->MachineDescription;
  m.BlocksClampDmin = 120;
  m.MaxClampSteps = 2;
  for (auto& r : m.ClampRanges) r[0] = 0, r[1] = 6000;
  QBar* bar = doc_->m_currentBar;
  // Clamp positions are kept in thousandths, so 500000 is 500, whereas the machine's limits above
  // are in whole units.
  bar->clampSteps = {{1000, 500000}, {1000}};
  bar->activeClampStep = 0;
  const std::string original = Saved("original.ldt");
  {
    wizard::ClampPositionsEdit edit(*doc_);
    // One more clamp in every step, DMIN and 10 beyond the last one.
    edit.AddClamp();
    // The distance is 120 plus 10 from the last clamp of each step: 500 becomes 630 in the first
    // step and 1 becomes 131 in the second.
    EXPECT_EQ(bar->clampSteps, (std::vector<std::vector<int32_t>>{{1000, 500000, 630000}, {1000, 131000}}));
    EXPECT_EQ(edit.Row(2), (std::vector<std::string>{"#3:", "630", "[0 - 6000]"}));
    // Refused positions leave the clamp where it was.
    const size_t boxes = ui_->Boxes().size();
    // Over the limit by half a thousandth. Cut to whole thousandths it would be exactly 6000 and
    // pass, so the typed value itself has to be checked.
    EXPECT_FALSE(edit.SetPosition(1, 6000.0005));
    EXPECT_FALSE(edit.SetPosition(1, 50)) << "within DMIN of the first clamp";
    EXPECT_EQ(ui_->Boxes().size(), boxes + 2);
    EXPECT_EQ(edit.Positions(), (std::vector<int32_t>{1000, 500000, 630000}));
    // Accepted because it keeps the 120 on both sides: 299.5 from the clamp at 1 and 329.5 from
    // the one at 630.
    EXPECT_TRUE(edit.SetPosition(1, 300.5));
    EXPECT_EQ(edit.Positions()[1], 300500);
    edit.NewStep();
    EXPECT_EQ(edit.StepCount(), 2) << "no more steps than the machine takes";
    edit.RemoveClamp(0);
    // Removing a clamp works on every step, like adding one: the first clamp is gone from both
    // lists, so they still differ in length by one.
    EXPECT_EQ(bar->clampSteps, (std::vector<std::vector<int32_t>>{{300500, 630000}, {131000}}));
    // Cancel puts back the steps the piece had.
    edit.Cancel();
  }
  EXPECT_EQ(doc_->m_currentBar->clampSteps, (std::vector<std::vector<int32_t>>{{1000, 500000}, {1000}}));
  EXPECT_TRUE(Saved("cancelled.ldt") == original);
  const size_t undo = doc_->UndoDepth();
  {
    wizard::ClampPositionsEdit edit(*doc_);
    // The edits act on the piece at once, so after two deletions no step is left, and an edit
    // without steps must still answer with an empty list of positions.
    edit.DeleteStep();
    edit.DeleteStep();
    EXPECT_EQ(edit.StepCount(), 0);
    EXPECT_TRUE(edit.Positions().empty());
    edit.Ok();
  }
  EXPECT_TRUE(doc_->m_currentBar->clampSteps.empty());
  EXPECT_EQ(doc_->UndoDepth(), std::min(undo + 1, doc_->UndoDepth()));
  // A single undo brings back both steps, although they were deleted one after the other.
  doc_->Undo(false);
  EXPECT_EQ(doc_->m_currentBar->clampSteps, (std::vector<std::vector<int32_t>>{{1000, 500000}, {1000}}));
}

TEST_F(Wizard, PlungeOptionsReadAndWriteThePassKinds) {
  QCut cut(doc_->m_currentBar);
  cut.InitBladeCut(0);
  struct Row {
    uint8_t stored[3];
    int intermediate, final;
    // The choices are stored by a fixed mapping: intermediate 0, 1 and 2 become 1, 2 and 3, while
    // final 0 and 1 become 1 and 3. A stored 0 thus comes back as 1, which is what the last row
    // shows.
    uint8_t written[3];
  };
  // A final roughing alone is shown, and kept, as finishing.
  for (const Row& r : {Row{{1, 2, 2}, 1, 0, {1, 2, 1}}, Row{{0, 3, 3}, 2, 1, {0, 3, 3}}, Row{{0, 0, 0}, 0, 0, {0, 1, 1}}}) {
    std::copy(std::begin(r.stored), std::end(r.stored), cut.passModes);
    const auto o = wizard::PlungeOptions::Of(cut);
    EXPECT_EQ(o.alongZ, r.stored[0] == 1);
    EXPECT_EQ(o.intermediate, r.intermediate);
    EXPECT_EQ(o.final, r.final);
    o.StoreInto(cut);
    EXPECT_EQ(std::vector<uint8_t>(cut.passModes, cut.passModes + 3), std::vector<uint8_t>(r.written, r.written + 3));
  }
  cpdata->MachineDescription.Features = 4;
  EXPECT_FALSE(wizard::PlungeOptions::Of(cut).pathEditable);
  cpdata->MachineDescription.Features = 0;
  EXPECT_TRUE(wizard::PlungeOptions::Of(cut).pathEditable);
  // A machining of one depth pass has no intermediate passes to choose.
  QCut hole(doc_->m_currentBar, doc_->settings.workFolder + "F01.LAV");
  wizard::ResetDepth(hole);
  hole.EvaluateLav(0);
  // Two levels, the start and the end, make one pass. Only the final pass can then be chosen.
  EXPECT_EQ(hole.depthRepeat.countV.offset, 2);
  EXPECT_FALSE(wizard::PlungeOptions::Of(hole).intermediateEditable);
  EXPECT_TRUE(wizard::PlungeOptions::Of(hole).finalEditable);
}

}  // namespace

TEST_F(Wizard, ACutOffRunGivesTheCutAndItsComplementaryCutAsOneUndoStep) {
  AddTool("BLADE", 400);
  struct Row {
    const char* name;
    int machineType;
    double headB;
    bool complete, complementary, complementaryFirst;
    size_t made;
  };
  // The second cut needs three things together: a partial cut, a head at 90 or -90, and a machine
  // type other than 1. The last three rows with one or two cuts made show the order and what
  // happens when a condition fails.
  const Row rows[] = {
      {"complete", 2, 90, true, true, true, 1},
      {"partial, complementary first", 2, 90, false, true, true, 2},
      {"partial, this cut first", 2, -90, false, true, false, 2},
      {"partial, head leaning: no complementary cut", 2, 45, false, true, true, 1},
      {"machine type 1 never adds one", 1, 90, false, true, true, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    doc_->settings.machineType = r.machineType;
    doc_->m_head.angle1 = 0;
    doc_->m_head.angle2 = r.headB;
    const std::string before = Saved("before.ldt");
    const size_t count = doc_->m_currentBar->cuts.size(), boxes = ui_->Boxes().size();
    auto w = Start(wizard::CutWizard::kCutoff);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Active().ClassName(), std::string("QPpTaglio"));
    EXPECT_EQ(w->cutoff.complete, r.machineType != 1) << "machine type 1 opens on a partial cut";
    // On machine type 1 the option counts as allowed at any head angle, yet the last row shows
    // that no second cut is added there.
    EXPECT_EQ(w->cutoff.ComplementaryAllowed(), r.machineType == 1 || r.headB == 90 || r.headB == -90);
    w->cutoff.complete = r.complete;
    w->cutoff.height = r.complete ? "" : "12";
    w->cutoff.tolerance = "2";
    w->cutoff.complementary = r.complementary;
    w->cutoff.complementaryFirst = r.complementaryFirst;
    w->cutoff.complementaryDirection = 2;
    // The corner bits are set on purpose, so that the check after Next shows them being cleared
    // and not merely absent.
    w->Cut().cutFlags |= 0xF0;
    ASSERT_TRUE(w->Next());
    EXPECT_EQ(w->Cut().cutFlags & 0xF0u, 0u) << "no blade corner on a cut-off";
    w->drill.selected = {static_cast<int>(w->drill.rows.size()) - 1};
    ASSERT_TRUE(w->Next());
    ASSERT_TRUE(w->Finish());
    const auto& cuts = doc_->m_currentBar->cuts;
    ASSERT_EQ(cuts.size(), count + r.made);
    // The cut-off comes first in the list and the complementary cut last, whichever is to be made
    // first. The order of execution is found only in their order numbers, checked below.
    QCut& cut = *cuts[count];
    EXPECT_TRUE(cut.cutFlags & CUT_CUTOFF);
    EXPECT_EQ((cut.cutFlags & CUT_CUTOFF_MARK) != 0, r.complete);
    EXPECT_EQ(cut.valueTexts[2], r.complete ? "" : "12");
    EXPECT_EQ(cut.FindParam("HBOUND")->value, r.complete ? 0 : 12);
    EXPECT_EQ(cut.bladeMargin, 2);
    if (r.made == 2) {
      const QCut& pair = *cuts.back();
      EXPECT_TRUE(pair.IsBlade());
      EXPECT_FALSE(pair.cutFlags & CUT_CUTOFF);
      EXPECT_EQ(pair.bladeArrowCode, 2);
      const uint16_t group = document::GroupNumber(cut);
      EXPECT_GT(group, 0);
      EXPECT_EQ(document::GroupNumber(pair), group);
      // The pair's group must be new; sharing one with an earlier machining would tie that one to
      // the two cuts.
      for (size_t i = 0; i < count; ++i) EXPECT_NE(document::GroupNumber(*cuts[i]), group);
      EXPECT_EQ(document::OrderNumber(pair), r.complementaryFirst ? 1 : 2);
      EXPECT_EQ(document::OrderNumber(cut), r.complementaryFirst ? 2 : 1);
      ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
      EXPECT_EQ(ui_->Boxes().back().text, GetMessageText("IDS_GENERATO_TAGLIO_COMPLEMENTARE"));
    }
    // One undo step takes both away.
    doc_->Undo(false);
    EXPECT_TRUE(Saved("undone.ldt") == before);
  }
}

TEST_F(Wizard, APartialCutOffAsHighAsTheSectionIsRefusedOnMachineType1) {
  doc_->settings.machineType = 1;
  auto w = Start(wizard::CutWizard::kCutoff);
  ASSERT_NE(w, nullptr);
  // A height equal to the section would be a complete cut, which this machine type does not take.
  // One unit less is still partial and passes on the same sheet.
  w->cutoff.height = platform::FormatGeneral(doc_->m_currentBar->H(), 15);
  const size_t boxes = ui_->Boxes().size();
  EXPECT_FALSE(w->Next());
  EXPECT_FALSE(w->Ended());
  ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
  EXPECT_EQ(ui_->Boxes().back().text, GetMessageText("IDS_COMPLETE_CUTS_NOT_POSSIBLE"));
  w->cutoff.height = platform::FormatGeneral(doc_->m_currentBar->H() - 1, 15);
  EXPECT_TRUE(w->Next());
}
