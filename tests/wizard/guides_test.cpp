// Reference guides on a sample piece: each guide command starts its definition (or refuses),
// the dialog's OK applies and then finishes, Cancel leaves the piece as it was, a guide saved
// with the piece comes back byte for byte, and the dimension text shows inches for any unit
// setting but millimetres.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/messages.h"
#include "document/command_map.h"
#include "model/model_env.h"
#include "model/points.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "platform/numbers.h"
#include "tests/document/doc_fixture.h"
#include "wizard/guides.h"

namespace {

using doc_test::DocTest;
using doc_test::ReadAll;
using wizard::GuideEditor;

// Takes reference guides on the SASH sample from the command to the saved file. Starting a guide
// records an opened editor in the test services, and the test then builds the editor object on
// that guide, fills its values and confirms or cancels. Meanwhile m_nFunction holds the running
// mode, which falls back to FUNCTION_NONE once the guide is finished or cancelled. Results are
// read from the bar's object list, from the messages shown and from the bytes of a saved piece.
// The dimension text is tested without a document, on a bar of its own.
class Guides : public DocTest {
 protected:
  // Looked up on each call, so it follows the document when another piece is opened; do not hold
  // the reference across OnOpenDocument.
  QBar& Bar() { return *doc_->m_currentBar; }
  // The cast is unchecked: T must be the class that belongs to the type code, as QRLine does to
  // OT_QRLINE.
  template <class T>
  std::vector<T*> Objects(int type) {
    std::vector<T*> out;
    for (CyberSpace* o : Bar().objects)
      if (o->GetType() == type) out.push_back(static_cast<T*>(o));
    return out;
  }
  // Gives null when no editor was opened and also when the last one holds a free guide, whose type
  // code differs; the free guide test therefore casts the object itself.
  QRLine* OpenedGuide() {
    if (services_->editors.empty()) return nullptr;
    CyberSpace* o = services_->editors.back().object;
    return o && o->GetType() == OT_QRLINE ? static_cast<QRLine*>(o) : nullptr;
  }
  // The bytes of the piece saved to `name`.
  std::string Saved(const std::string& name) {
    doc_->m_pBarToSave = doc_->m_currentBar;
    // A fatal assertion cannot be used in a function that returns a value. With EXPECT, a failed
    // save is reported and m_pBarToSave is still reset below.
    EXPECT_TRUE(doc_->OnSaveDocument(Scratch(name)));
    doc_->m_pBarToSave = nullptr;
    return ReadAll(Scratch(name));
  }
};

TEST_F(Guides, CommandsStartTheirGuidesOrRefuse) {
  Open("SASH");
  const size_t before = Bar().objects.size();
  // The names cross over: the horizontal command defines a guide in Y under mode H, the vertical
  // one a guide in X under mode V.
  struct {
    int command;
    document::Editor editor;
    int mode;
  } cases[] = {{document::ID_GUIDA_ORIZZONTALE, document::Editor::GuideY, FUNCTION_RLINE_H},
               {document::ID_GUIDA_VERTICALE, document::Editor::GuideX, FUNCTION_RLINE_V},
               {document::ID_GUIDA_LIBERA, document::Editor::GuideAbsolute, FUNCTION_RLINE_A}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Emptied so that the count of 1 and editors[0] below belong to this command alone.
    services_->editors.clear();
    EXPECT_TRUE(doc_->Commands().State(*doc_, c.command).enabled);
    EXPECT_TRUE(doc_->Execute(c.command));
    ASSERT_EQ(services_->editors.size(), 1u);
    EXPECT_EQ(services_->editors[0].editor, c.editor);
    EXPECT_EQ(doc_->m_nFunction, c.mode);
    EXPECT_TRUE(doc_->Commands().State(*doc_, c.command).checked);
    // Another mode runs: no command opens anything.
    for (const auto& other : cases) EXPECT_EQ(doc_->Commands().State(*doc_, other.command).enabled, other.mode == c.mode);
    // A free guide is ended by a call of its own, and OpenedGuide would return null for it. In
    // both calls the argument means cancel.
    if (c.mode == FUNCTION_RLINE_A)
      doc_->EndNewRLineAbs(1);
    else
      doc_->InsertGuide(OpenedGuide(), true);
    EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
    EXPECT_EQ(Bar().objects.size(), before);  // cancelled: nothing of it stays
  }
  // The guide in Y wants the head square to the section.
  doc_->m_head.angle2 = -180.00004;
  EXPECT_TRUE(doc_->Commands().State(*doc_, document::ID_GUIDA_ORIZZONTALE).enabled);
  doc_->m_head.angle2 = 179.9;
  EXPECT_FALSE(doc_->Commands().State(*doc_, document::ID_GUIDA_ORIZZONTALE).enabled);
  EXPECT_TRUE(doc_->Commands().State(*doc_, document::ID_GUIDA_VERTICALE).enabled);
  doc_->m_head.angle2 = 0;
  // A generic piece takes no guides; a refused dialog leaves the mode alone.
  Bar().defaultSide = 3;
  EXPECT_FALSE(doc_->Commands().State(*doc_, document::ID_GUIDA_VERTICALE).enabled);
  Bar().defaultSide = 0;
  // The services now refuse to open any dialog, so NewRLineX must return 0 and leave neither a
  // mode nor an object behind.
  services_->editorsOpen = false;
  EXPECT_EQ(doc_->NewRLineX(nullptr), 0);
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
  EXPECT_EQ(Bar().objects.size(), before);
}

TEST_F(Guides, GuideInYGetsItsReferencePointAtTheSectionMiddle) {
  Open("SASH");
  const QProfileBase& p = *Bar().profile;
  ASSERT_EQ(doc_->NewRLineY(nullptr), 1);
  QRLine* guide = OpenedGuide();
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->kind, 1);
  auto* point = dynamic_cast<QPoint3d*>(guide->position.start.reference);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->x, 0);
  EXPECT_DOUBLE_EQ(point->y, (p.ymin + p.ymax) / 2);
  EXPECT_DOUBLE_EQ(point->z, (p.zmin + p.zmax) / 2);
  // Both references lead to one shared point, not to two equal ones.
  EXPECT_EQ(guide->position.endV.reference, point);
  // The point was made along with the guide, and it must be in the piece's own object list.
  EXPECT_NE(std::find(Bar().objects.begin(), Bar().objects.end(), point), Bar().objects.end());
}

TEST_F(Guides, OkAppliesThenFinishesAndTheGuideIsSavedExactly) {
  for (int unit : {0, 1}) {
    SCOPED_TRACE(unit);
    services_->editors.clear();
    ModelEnv::Get().unitInch = unit != 0;
    doc_->settings.unit = unit;
    Open("SASH");
    // Counted after Open, because the sample may bring guides of its own; the new one is then the
    // last in the list.
    const size_t guides = Objects<QRLine>(OT_QRLINE).size();
    ASSERT_EQ(doc_->NewRLineX(nullptr), 1);
    GuideEditor editor(*doc_, *OpenedGuide());
    EXPECT_FALSE(editor.Editing());
    EXPECT_EQ(editor.OkText(), ">>");
    editor.value = "12";
    // The first OK writes the value but keeps the mode running, and the button text changes from
    // ">>" to the finish text. Only the second OK ends the definition.
    EXPECT_EQ(editor.Ok(), GuideEditor::OkResult::Applied);
    EXPECT_EQ(editor.OkText(), GetMessageText("IDS_FINE"));
    EXPECT_EQ(doc_->m_nFunction, FUNCTION_RLINE_V);
    EXPECT_EQ(editor.Ok(), GuideEditor::OkResult::Finished);
    EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
    auto made = Objects<QRLine>(OT_QRLINE);
    ASSERT_EQ(made.size(), guides + 1);
    // Inches are typed in inches and kept in millimetres.
    EXPECT_NEAR(made.back()->position.start.EvaluateValue(), unit ? 12 * 25.4 : 12, 1e-9);
    EXPECT_EQ(made.back()->kind, 2);
    const std::string first = Saved("guide.ldt");
    ASSERT_TRUE(doc_->OnOpenDocument(Scratch("guide.ldt")));
    EXPECT_EQ(Objects<QRLine>(OT_QRLINE).size(), guides + 1);
    // Saving, reading and saving again must give the same bytes, which shows that reading loses
    // nothing that saving writes.
    EXPECT_EQ(Saved("again.ldt"), first);
  }
  // The flag is shared by all tests in the process, and the last pass left it on.
  ModelEnv::Get().unitInch = false;
}

TEST_F(Guides, NamedGuidesNeedANameAndTakeAQuestionMark) {
  Open("SASH");
  ASSERT_EQ(doc_->NewRLineY(nullptr), 1);
  GuideEditor editor(*doc_, *OpenedGuide());
  // A "?" typed into the value of a positioned guide switches to a guide by name.
  editor.value = "?30";
  // This OK only changes the mode; nothing is applied until a default value and a name are given.
  EXPECT_EQ(editor.Ok(), GuideEditor::OkResult::SwitchedToNamed);
  EXPECT_EQ(editor.GetMode(), GuideEditor::kNamed);
  editor.defaultValue = "30";
  // A name made only of a space counts as missing.
  editor.name = " ";
  EXPECT_EQ(editor.Ok(), GuideEditor::OkResult::Refused);
  EXPECT_TRUE(Shown(GetMessageText("IDS_RICHIESTO_PROMPT")));
  editor.name = "SILL";
  EXPECT_EQ(editor.Ok(), GuideEditor::OkResult::Applied);
  EXPECT_EQ(editor.Ok(), GuideEditor::OkResult::Finished);
  QRLine* guide = Objects<QRLine>(OT_QRLINE).back();
  EXPECT_EQ(guide->name, "SILL");
  EXPECT_TRUE(guide->IsNamedLine());
  // Searching backwards from position 0 can match only at the start, so this checks that the text
  // begins with "?".
  EXPECT_EQ(guide->position.start.GetText(false).rfind("?", 0), 0u);
}

TEST_F(Guides, BadValuesAreRefusedAndChangeNothing) {
  Open("SASH");
  ASSERT_EQ(doc_->NewRLineX(nullptr), 1);
  GuideEditor editor(*doc_, *OpenedGuide());
  for (const char* bad : {"", "abc"}) {
    editor.value = bad;
    EXPECT_EQ(editor.Ok(), GuideEditor::OkResult::Refused) << bad;
  }
  EXPECT_TRUE(Shown(GetMessageText("IDS_GUIDA_VALORE_ERRATO")));
  // An automatic piece takes its guides within its first half.
  Bar().lavOrdinateMode = 1;
  // The limit itself is outside the range: exactly half the length is already refused.
  editor.value = platform::FormatGeneral(Bar().length / 2);
  EXPECT_EQ(editor.Ok(), GuideEditor::OkResult::Refused);
  EXPECT_TRUE(Shown(GetMessageText("IDS_AUTOMATIC_LDT_GUIDE_VALUE")));
  // A refusal leaves the definition open, so it has to be ended here.
  editor.Cancel();
}

TEST_F(Guides, CancelOfAnEditRestoresTheGuide) {
  Open("SASH");
  ASSERT_EQ(doc_->NewRLineX(nullptr), 1);
  {
    // The inner scope ends this editor before a second one is built on the same guide. The two OKs
    // apply the value and then finish.
    GuideEditor editor(*doc_, *OpenedGuide());
    editor.value = "40";
    editor.Ok();
    editor.Ok();
  }
  QRLine* guide = Objects<QRLine>(OT_QRLINE).back();
  const std::string before = Saved("before.ldt");
  doc_->m_selection = {guide};
  doc_->OnProprieta();
  // Editing works on the guide in the piece and not on a copy, so Cancel really has something to
  // undo.
  ASSERT_EQ(OpenedGuide(), guide);
  GuideEditor editor(*doc_, *guide);
  EXPECT_TRUE(editor.Editing());
  EXPECT_EQ(editor.value, "40");
  editor.value = "70";
  EXPECT_EQ(editor.Ok(), GuideEditor::OkResult::Applied);
  // Applied values reach the guide at once, before the dialog is finished.
  EXPECT_NEAR(guide->position.start.EvaluateValue(), 70, 1e-9);
  editor.Cancel();
  EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
  EXPECT_NEAR(guide->position.start.EvaluateValue(), 40, 1e-9);
  // Comparing the whole file also catches changes other than the value that Cancel might leave
  // behind.
  EXPECT_EQ(Saved("after.ldt"), before);
}

TEST_F(Guides, FreeGuideJoinsThePieceOnFinish) {
  Open("SASH");
  ASSERT_EQ(doc_->NewRLineAbs(nullptr), 1);
  auto* line = static_cast<QRLineAbs*>(services_->editors.back().object);
  wizard::FreeGuideEditor editor(*doc_, *line);
  // With w and h equal in pairs both ends fall on one point, and Finish refuses. The refusal
  // leaves the editor usable: moving w2 to 25 is enough for the next Finish, and w2 arrives as the
  // z of the end point.
  editor.w1 = editor.w2 = 5;
  editor.h1 = editor.h2 = 7;
  EXPECT_FALSE(editor.Finish());
  EXPECT_TRUE(Shown(GetMessageText("IDS_GUIDA_PUNTI_COINCIDENTI")));
  editor.w2 = 25;
  EXPECT_TRUE(editor.Finish());
  auto lines = Objects<QRLineAbs>(OT_QRLINEABS);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->endPoint.z, 25);
  const std::string first = Saved("free.ldt");
  ASSERT_TRUE(doc_->OnOpenDocument(Scratch("free.ldt")));
  // The free guide comes back (it used to be dropped on reading).
  ASSERT_EQ(Objects<QRLineAbs>(OT_QRLINEABS).size(), 1u);
  EXPECT_EQ(Objects<QRLineAbs>(OT_QRLINEABS)[0]->endPoint.z, 25);
  const std::string second = Saved("free2.ldt");
  // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not the raw file
  // contents.
  EXPECT_TRUE(second == first) << "sizes " << first.size() << " and " << second.size();
}

TEST(GuideDimension, AnyUnitButZeroShowsInches) {
  QBar bar;
  QRLine guide(&bar);
  guide.kind = 2;
  guide.position.mode = 0;
  guide.position.start.SetDirection(1, 0, 0);
  guide.position.start.offset = 254;
  struct {
    int unit;
    const char* text;
  } cases[] = {{0, "254.0"}, {1, "10.0"}, {2, "10.0"}, {-1, "10.0"}};
  // The offset is in millimetres: unit 0 shows 254.0, and any other value, even -1, gives 254 /
  // 25.4 = 10.0.
  for (auto c : cases) EXPECT_EQ(wizard::GuideDimensionText(guide, c.unit), c.text) << c.unit;
  guide.name = "TOP";
  EXPECT_EQ(wizard::GuideDimensionText(guide, 0), "TOP=254.0");
}

}  // namespace

namespace {

// A guide picked while another is edited: one of the same kind becomes its reference once the
// user agrees; the other kind and a guide that refers back are refused.
TEST_F(Guides, APickedGuideOfTheSameKindBecomesTheReference) {
  Open("SASH");
  ASSERT_EQ(doc_->NewRLineX(nullptr), 1);
  QRLine& edited = *OpenedGuide();
  GuideEditor editor(*doc_, edited);
  // These candidates are locals and are not added to the bar's objects by this test.
  QRLine same(&Bar()), other(&Bar()), back(&Bar());
  same.kind = back.kind = 2;
  other.kind = 1;
  // Taking this guide as the reference would close a loop, because it already depends on the
  // edited one.
  back.position.start.SetReference(&edited);
  // The rows build on each other: "declined" must come before "agreed", and "already the
  // reference" holds only because the row before made the link.
  const struct {
    const char* name;
    QRLine* candidate;
    int answer;  // 0: not asked
    bool taken;
    const char* told;
  } picks[] = {{"itself", &edited, 0, false, nullptr},
               {"the other kind", &other, 0, false, "IDS_COULD_LINK_TO_SEL_GUIDE"},
               {"referring back", &back, 0, false, "IDS_COULD_LINK_TO_SEL_GUIDE"},
               {"declined", &same, platform::IDNO, false, "IDS_CONFIRM_LINE_RIF_VLINE"},
               {"agreed", &same, platform::IDYES, true, "IDS_CONFIRM_LINE_RIF_VLINE"},
               {"already the reference", &same, 0, false, nullptr}};
  for (const auto& p : picks) {
    SCOPED_TRACE(p.name);
    const size_t boxes = ui_->Boxes().size();
    // An answer is queued only where a question is expected, so none is left over for a later box.
    if (p.answer) ui_->QueueAnswer(p.answer);
    EXPECT_EQ(editor.PickGuide(*p.candidate), p.taken);
    // Fatal, because the next line reads the last box and needs one to be there.
    ASSERT_EQ(ui_->Boxes().size(), boxes + (p.told ? 1 : 0));
    if (p.told) EXPECT_NE(ui_->Boxes().back().text.find(GetMessageText(p.told)), std::string::npos);
  }
  EXPECT_EQ(edited.position.start.reference, &same);
  EXPECT_EQ(editor.OkText(), ">>") << "the next OK applies the new reference";
  // The links to and from the local guides are dealt with while those guides still exist: they are
  // destroyed before the editor, which was declared earlier.
  back.position.start.SetReference(nullptr);
  editor.Cancel();
}

}  // namespace

namespace {

// The detail line of a guide names its reference guide by kind and number; a guide placed by
// name starts with its name; a guide placed from something else than a guide says nothing.
TEST_F(Guides, DetailLinesNameTheReferenceGuide) {
  Open("SASH");
  auto* y = new QRLine(&Bar());
  auto* x = new QRLine(&Bar());
  y->kind = 1;
  x->kind = 2;
  // Added in this order so that the numbers follow each other, Y first and X next, as checked
  // below.
  Bar().AddObject(y);
  Bar().AddObject(x);
  QPoint3d point(&Bar(), 10, 0, 0);
  QRLine guide(&Bar());
  guide.kind = 2;
  guide.name = "G";
  // Read before any reference is set, so it is the bare value text that the expected lines are put
  // together from.
  const std::string v = guide.position.start.GetText(false);
  const std::string fromY = GetMessageText("IDS_DA_GUIDA_LONG"), fromX = GetMessageText("IDS_X_DA_GUIDA");
  const int ny = y->GetSequenceNumber(), nx = x->GetSequenceNumber();
  EXPECT_EQ(nx, ny + 1);
  // Mode 0 is a positioned guide and -1 a named one. The reference's kind chooses the phrase and
  // its sequence number follows "#". With a point as reference, even the name and value are left
  // out.
  const struct {
    const char* name;
    int mode;
    CyberSpace* reference;
    std::string line;
  } cases[] = {
      {"positioned", 0, nullptr, v},
      {"positioned from a Y guide", 0, y, v + " " + fromY + " #" + std::to_string(ny)},
      {"positioned from an X guide", 0, x, v + " " + fromX + " #" + std::to_string(nx)},
      {"named", -1, nullptr, "G " + v},
      {"named from an X guide", -1, x, "G " + v + " " + fromX + " #" + std::to_string(nx)},
      {"named from a point", -1, &point, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    guide.position.mode = c.mode;
    guide.position.start.SetReference(c.reference);
    // The count stays 1 even in the last row, where the line itself is empty.
    ASSERT_EQ(guide.GetInfoLineCount(1), 1);
    EXPECT_EQ(guide.GetInfoLine(1, 0), c.line);
    // The second column gives the name in both modes, also where the detail line does not show it.
    EXPECT_EQ(guide.GetInfoLine(1, 1), "G");
    EXPECT_EQ(guide.GetInfoLineCount(0), 0);
    EXPECT_EQ(guide.GetInfoLine(0, 0), "");
  }
  // The last row left the guide referring to the local point, so the link is undone before the two
  // are destroyed.
  guide.position.start.SetReference(nullptr);
}

}  // namespace
