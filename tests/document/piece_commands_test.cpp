// The piece and machining commands through the command table: state, order and groups, join,
// mirror, working side and turn, ribbon boxes and the machining editing commands.
#include "doc_fixture.h"
#include "document/piece_order.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "piece_state.h"

namespace doc_test {
namespace {

using namespace document;

// Runs commands by id through the document, as the menu and ribbon would, and checks the piece,
// the head, the undo depth and the message boxes afterwards. A test sets the selection and
// settings first and queues the answers to questions before Execute, since the answers are used up
// in order. Bar() looks up the current piece on each call, so it follows a change of the current
// piece or an undo.
class PieceCommands : public DocTest {
 protected:
  QBar& Bar() { return *doc_->m_currentBar; }
  bool Enabled(int id) { return doc_->Commands().State(*doc_, id).enabled; }
  bool Checked(int id) { return doc_->Commands().State(*doc_, id).checked; }
};

TEST_F(PieceCommands, DeletingAPieceMakesTheNextOrThePreviousCurrent) {
  Open("JAMB");
  EXPECT_FALSE(Enabled(ID_ELIMINA_PEZZO));  // one piece
  EXPECT_FALSE(Enabled(ID_DISABILITA_PEZZO));
  QBar* b = doc_->NewBar();
  QBar* c = doc_->NewBar();
  // The list is now the opened piece, b and c, with b current, so deleting it moves c into index
  // 1.
  doc_->SetCurrentBar(1);
  ASSERT_TRUE(doc_->Execute(ID_ELIMINA_PEZZO));
  EXPECT_EQ(doc_->m_currentBar, c);  // the following piece takes the place
  // c is now the last of two, so its deletion leaves just the opened piece, which has to become
  // current.
  ASSERT_TRUE(doc_->Execute(ID_ELIMINA_PEZZO));
  EXPECT_EQ(doc_->BarCount(), 1);
  EXPECT_NE(doc_->m_currentBar, nullptr);
  EXPECT_NE(doc_->m_currentBar, b);
  // The last piece of the list: the previous one becomes current.
  QBar* d = doc_->NewBar();
  doc_->SetCurrentBar(1);
  ASSERT_EQ(doc_->m_currentBar, d);
  doc_->Execute(ID_ELIMINA_PEZZO);
  EXPECT_EQ(doc_->GetCurrentBarIndex(), 0);
}

TEST_F(PieceCommands, EnableAndDisablePieceAndMachinings) {
  Open("SASH");
  // A second piece is needed because the command is disabled while the list has only one.
  doc_->NewBar();
  ASSERT_TRUE(doc_->Execute(ID_DISABILITA_PEZZO));
  EXPECT_TRUE(doc_->IsBarDisabled(0));
  EXPECT_FALSE(doc_->IsModified());  // no change to save
  EXPECT_TRUE(Enabled(ID_ABILITA_PEZZO));
  ASSERT_TRUE(doc_->Execute(ID_ABILITA_PEZZO));
  EXPECT_FALSE(doc_->IsBarDisabled(0));
  // Active first, muted second: both commands are enabled.
  QCut* pocket = Bar().cuts[0];
  QCut* tap = Bar().cuts[1];
  doc_->m_selection = {pocket, tap};
  EXPECT_TRUE(Enabled(ID_ABILITA_LAV));
  EXPECT_TRUE(Enabled(ID_DISABILITA_LAV));
  // Enabling acts on the muted tap; unlike disabling a piece, this marks the document as modified.
  doc_->Execute(ID_ABILITA_LAV);
  EXPECT_FALSE(tap->IsMuted());
  EXPECT_TRUE(doc_->IsModified());
}

TEST_F(PieceCommands, DisablingStopsAtAProbingThatAnActiveMachiningNeeds) {
  Open("SASH");
  QCut* a = Bar().cuts[0];
  QCut* p = Bar().cuts[1];
  QCut* b = Bar().cuts[2];
  // The second machining is made active first, as a muted one would give the command nothing to
  // refuse.
  p->muted = 0;
  p->Lav.kind = 28;
  p->probeSlots[1] = 55;
  // The number 55 in both the slot and the link makes b depend on the probing p.
  b->probeLinks[1] = 55;
  doc_->m_selection = {a, p, b};
  // The selection is handled in order: a is muted, then p is refused because b is active and needs
  // it. The run ends there, so b stays active and a is not restored.
  doc_->Execute(ID_DISABILITA_LAV);
  EXPECT_TRUE(a->IsMuted());
  EXPECT_FALSE(p->IsMuted());
  EXPECT_FALSE(b->IsMuted());
  EXPECT_TRUE(Shown("ERR_DISAB_TAST_DIPENDENZE"));
}

TEST_F(PieceCommands, ClearMachiningsAsksForAllThenForTheCurrentPiece) {
  Open("JAMB");
  // The second piece gets a machining of its own, so that a wrong clearing of all pieces would
  // show in its count.
  doc_->NewBar()->AddCut(new QCut(doc_->m_vBar[1]));
  doc_->SetCurrentBar(0);
  ui_->QueueAnswer(platform::IDNO);   // not all pieces
  ui_->QueueAnswer(platform::IDYES);  // the current one
  ASSERT_TRUE(doc_->Execute(ID_PULISCI_PEZZO));
  EXPECT_TRUE(Bar().cuts.empty());
  EXPECT_EQ(doc_->m_vBar[1]->cuts.size(), 1u);
  EXPECT_EQ(ui_->Boxes().size(), 2u);
  // With the machinings gone, the command may remain enabled only if the piece still has objects
  // to clear.
  EXPECT_FALSE(Enabled(ID_PULISCI_PEZZO) && Bar().objects.empty());
}

TEST_F(PieceCommands, CheckProcedureClearsTheVerifiedMarks) {
  Open("JAMB");
  ASSERT_TRUE(doc_->Execute(ID_CHECK_PROCEDURE));
  EXPECT_TRUE(Checked(ID_CHECK_PROCEDURE));
  doc_->m_verifiedCuts = {Bar().cuts[0]->id};
  // This answer is for the second run, which switches the mode off and drops the ids of the
  // verified machinings.
  ui_->QueueAnswer(platform::IDYES);
  doc_->Execute(ID_CHECK_PROCEDURE);
  EXPECT_FALSE(doc_->m_bCheckProcedure);
  EXPECT_TRUE(doc_->m_verifiedCuts.empty());
}

TEST_F(PieceCommands, MovingEarlierAndLaterInAnOrderedPiece) {
  Open("SASH");
  Bar().lavOrdinateMode = 1;
  // Moves change the order numbers, so the numbers have to match the list order before the first
  // move.
  RenumberCuts(Bar());
  QCut* first = Bar().cuts[0];
  QCut* second = Bar().cuts[1];
  doc_->m_selection = {first};
  // The command is enabled even for the first machining; it is the run itself that finds nothing
  // to do.
  ASSERT_TRUE(Enabled(ID_ANTICIPA_LAV));
  doc_->Execute(ID_ANTICIPA_LAV);  // already first: nothing, no snapshot
  EXPECT_EQ(doc_->UndoDepth(), 0u);
  doc_->m_selection = {second};
  // The list goes from first, second, third to second, first, third, and the order number follows
  // the new place.
  doc_->Execute(ID_ANTICIPA_LAV);
  EXPECT_EQ(Bar().cuts[0], second);
  EXPECT_EQ(OrderNumber(*second), 1);
  EXPECT_EQ(doc_->UndoDepth(), 1u);
  // The move back restores the old order but takes its own snapshot, so the depth is now 2.
  doc_->Execute(ID_POSTICIPA_LAV);
  EXPECT_EQ(Bar().cuts[1], second);
  doc_->m_selection = {Bar().cuts[2]};
  // The depth stays at 2, since a move past the end takes no snapshot.
  doc_->Execute(ID_POSTICIPA_LAV);  // already last
  EXPECT_EQ(doc_->UndoDepth(), 2u);
}

TEST_F(PieceCommands, MovingAcrossAProbingItDependsOnIsRefused) {
  Open("SASH");
  Bar().lavOrdinateMode = 1;
  RenumberCuts(Bar());
  QCut* probing = Bar().cuts[1];
  QCut* user = Bar().cuts[2];
  probing->Lav.kind = 27;
  probing->probeSlots[0] = 9;
  // The user reads what the probing at index 1 provides, so moving it one place earlier would put
  // it ahead of the probing. The refusal comes before any snapshot.
  user->probeLinks[0] = 9;
  doc_->m_selection = {user};
  doc_->Execute(ID_ANTICIPA_LAV);
  EXPECT_TRUE(Shown("IDS_PROBE_DEPENDENCY"));
  EXPECT_EQ(Bar().cuts[2], user);
  EXPECT_EQ(doc_->UndoDepth(), 0u);
}

TEST_F(PieceCommands, NewGroupTakesTheLowestFreeNumberAndIsRefusedWhenNoneIsLeft) {
  Open("JAMB");  // holes in group 1, the slot in none
  QCut* slot = Bar().cuts[3];
  doc_->m_selection = {Bar().cuts[0]};
  doc_->Execute(ID_CREA_GRUPPO);
  EXPECT_TRUE(Shown("IDS_CUT_ALREADY_BELONG_TO_GROUP"));
  doc_->m_selection = {slot};
  ASSERT_TRUE(Enabled(ID_CREA_GRUPPO));
  doc_->Execute(ID_CREA_GRUPPO);
  // Group 1 belongs to the holes, so 2 is the lowest free number, and the slot is first in its new
  // group.
  EXPECT_EQ(GroupNumber(*slot), 2);
  EXPECT_EQ(OrderNumber(*slot), 1);
  // Every number from 1 to 99 in use: refused, nothing merged into group 1.
  for (uint16_t g = 3; g <= 99; ++g) {
    auto* c = new QCut(&Bar(), *slot);
    SetGroupNumber(*c, g);
    Bar().AddCut(c);
  }
  auto* loose = new QCut(&Bar(), *slot);
  // The copy carries the slot's group 2 and must be taken out of it, or the refusal would be the
  // one for machinings already in a group.
  SetGroupNumber(*loose, 0);
  Bar().AddCut(loose);
  const size_t depth = doc_->UndoDepth();
  doc_->m_selection = {loose};
  doc_->Execute(ID_CREA_GRUPPO);
  EXPECT_EQ(GroupNumber(*loose), 0);
  EXPECT_TRUE(Shown("IDS_NO_MORE_GROUPS_AVAILABLE"));
  EXPECT_EQ(doc_->UndoDepth(), depth);
}

TEST_F(PieceCommands, DeletingAGroupAsksPerMachining) {
  Open("JAMB");
  doc_->m_selection = {Bar().cuts[0], Bar().cuts[1]};
  // One question is asked for each selected machining, in selection order: the first leaves the
  // group and the second keeps number 1.
  ui_->QueueAnswer(platform::IDYES);
  ui_->QueueAnswer(platform::IDNO);
  ASSERT_TRUE(doc_->Execute(ID_ELIMINA_GRUPPO));
  EXPECT_EQ(GroupNumber(*Bar().cuts[0]), 0);
  EXPECT_EQ(GroupNumber(*Bar().cuts[1]), 1);
}

TEST_F(PieceCommands, ProbeGroupNeedsThreeCloseUngroupedThreePointProbings) {
  Open("JAMB");
  Bar().lavOrdinateMode = 1;
  RenumberCuts(Bar());
  std::vector<CyberSpace*> three(Bar().cuts.begin(), Bar().cuts.begin() + 3);
  // Only these three get kind 29; the machining at index 3 keeps its own kind for the negative
  // case below.
  for (CyberSpace* o : three) static_cast<QCut*>(o)->Lav.kind = 29;
  doc_->m_selection = three;
  EXPECT_TRUE(Enabled(ID_PROBE_GROUP));
  // Three are still selected, but one of them is not a three-point probing, which is enough to
  // disable the command.
  doc_->m_selection = {three[0], three[1], Bar().cuts[3]};
  EXPECT_FALSE(Enabled(ID_PROBE_GROUP));
  doc_->m_selection = three;
  doc_->Execute(ID_PROBE_GROUP);
  EXPECT_EQ(GroupNumber(*static_cast<QCut*>(three[2])), 1);
}

TEST_F(PieceCommands, JoinReplacesTheSelectedMachiningsOrKeepsThem) {
  Open("JAMB");
  doc_->m_selection = {Bar().cuts[0], Bar().cuts[1]};
  // The join service refuses by default here. Execute still returns true and the snapshot was
  // taken before the attempt, so the depth is 1 although the selection and the machinings are
  // kept.
  ASSERT_TRUE(doc_->Execute(ID_UNISCI_LAVORAZIONI));
  EXPECT_TRUE(Shown("IDS_UNION_NOT_POSSIBLE"));
  EXPECT_EQ(doc_->m_selection.size(), 2u);
  EXPECT_EQ(doc_->UndoDepth(), 1u);
  services_->joinOk = true;
  doc_->Execute(ID_UNISCI_LAVORAZIONI);
  EXPECT_EQ(Bar().cuts.size(), 3u);
  // The selection must be emptied on success, because the machinings it pointed to have been
  // replaced.
  EXPECT_TRUE(doc_->m_selection.empty());
}

TEST_F(PieceCommands, CompareMachiningSpans) {
  Open("MULLION");
  QCut* a = Bar().cuts[0];
  // The result names the absent side: 1 when the first machining is null, 2 when the second is,
  // and -1 when both are.
  EXPECT_EQ(CompareMachiningSpans(nullptr, nullptr), -1);
  EXPECT_EQ(CompareMachiningSpans(a, nullptr), 2);
  EXPECT_EQ(CompareMachiningSpans(nullptr, a), 1);
}

TEST_F(PieceCommands, MirrorTwiceGivesThePieceBack) {
  Open("JAMB");
  doc_->settings.undoLevels = 5;
  Bar().endAngle2 = 60;
  ui_->QueueAnswer(platform::IDNO);
  ASSERT_TRUE(doc_->Execute(ID_SPECCHIA_LDT));
  EXPECT_EQ(doc_->UndoDepth(), 0u);  // No changes nothing
  QCut* slot = Bar().cuts[3];        // X from the bar's start
  QCut* hole = Bar().cuts[0];        // X from the hinge guide
  // The old values are saved because the mirror changes the machinings in place. The slot is
  // placed by a fraction of the bar, the hole by an offset from a guide, so the two follow
  // different rules.
  const double x = slot->position.start.numerator, holeOffset = hole->position.start.offset;
  ui_->QueueAnswer(platform::IDYES);
  doc_->Execute(ID_SPECCHIA_LDT);
  EXPECT_EQ(Bar().endAngle1, 60);  // left and right swapped
  EXPECT_EQ(Bar().endAngle2, 45);
  // The guide is mirrored along with the piece, so the distance from it only changes sign.
  EXPECT_EQ(hole->position.start.offset, -holeOffset);
  // A fraction is counted from the other end after the mirror: 0.25 would become 0.75.
  EXPECT_EQ(slot->position.start.numerator, 1 - x);
  EXPECT_TRUE(doc_->IsModified());
  // Once the machinings took their directions, two more mirrors give the same piece.
  const PieceState mirrored = StateOf(Bar());
  for (int i = 0; i < 2; ++i) {
    ui_->QueueAnswer(platform::IDYES);
    doc_->Execute(ID_SPECCHIA_LDT);
  }
  EXPECT_TRUE(SameState(StateOf(Bar()), mirrored));
}

TEST_F(PieceCommands, MirrorTurnsTheLavAngleByKind) {
  Open("SASH");
  QCut* pocket = Bar().cuts[0];
  // The parameter table may not exist yet, so it has to be made before entry 0 is written.
  pocket->Lav.EnsureParamTable();
  (*pocket->Lav.params)[0].name = "ALPHALAV";
  (*pocket->Lav.params)[0].value = 30;
  // The count must be at least 1, or the entry just written would lie outside the parameters in
  // use.
  pocket->Lav.paramCount = std::max(pocket->Lav.paramCount, 1);
  QCut* drain = Bar().cuts[2];
  // Bit 0x10 is expected to become 0x80 while 0x20 stays where it is, so the two are set together.
  drain->cutFlags |= CUT_BLADE | 0x10 | 0x20;
  Bar().AddObject(new QPoint3d(&Bar(), 100, 0, 0));
  ui_->QueueAnswer(platform::IDYES);
  ASSERT_TRUE(doc_->Execute(ID_SPECCHIA_LDT));
  // A working angle is mirrored about the vertical: 180 - 30 = 150.
  EXPECT_EQ((*pocket->Lav.params)[0].value, 150);
  EXPECT_EQ(drain->cutFlags & 0xF0, 0x80u | 0x20u);  // only 0x10 moved
  // The point was added last, so it is the back of the list, and its X of 100 is now counted from
  // the other end.
  EXPECT_EQ(static_cast<QPoint3d*>(Bar().objects.back())->x, Bar().length - 100);
}

TEST_F(PieceCommands, RearAndFrontSetTheHeadOrTurnThePiece) {
  // Machine 2, and machine 13 with shift held, keep angle1 at 0 and use -90 for the rear and 90
  // for the front. Machines 13 and 17 without shift turn angle1 to 180 and the sign of angle2
  // flips with it. The side is 2 for the rear and 1 for the front in each case.
  struct Case {
    int machine;
    bool shift;
    int command;
    double angle1, angle2;
    int side;
  } cases[] = {
      {2, false, ID_REAR, 0, -90, 2},
      {2, false, ID_FRONT, 0, 90, 1},
      {13, true, ID_REAR, 0, -90, 2},    // the piece turned by its own turn only
      {13, false, ID_REAR, 180, 90, 2},  // turned over
      {17, false, ID_FRONT, 180, -90, 1},
  };
  Open("SASH");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine * 100000 + c.command);
    doc_->settings.machineType = c.machine;
    doc_->app.shift = c.shift;
    // The side and the head are reset for each case, so that a command that did nothing could not
    // pass on the values of the case before.
    Bar().defaultSide = 0;
    doc_->m_head = {};
    ASSERT_TRUE(doc_->Execute(c.command));
    EXPECT_EQ(doc_->m_head.angle1, c.angle1);
    EXPECT_EQ(doc_->m_head.angle2, c.angle2);
    EXPECT_EQ(Bar().defaultSide, c.side);
    EXPECT_TRUE(Checked(c.command));
  }
  doc_->m_nFunction = FUNCTION_SIMULATE;
  EXPECT_FALSE(Enabled(ID_REAR));
  doc_->m_nFunction = 5;  // enabled but does nothing
  Bar().defaultSide = 0;
  EXPECT_TRUE(doc_->Execute(ID_FRONT));
  EXPECT_EQ(Bar().defaultSide, 0);
}

TEST_F(PieceCommands, SectionTurnTo180AndBack) {
  Open("SASH");
  Bar().defaultSide = 0;
  // An angle other than zero is needed to see the sign change: 30 becomes -30 at 180 and 30 again
  // at 0.
  doc_->m_head.angle2 = 30;
  EXPECT_TRUE(Checked(ID_ROTPEZZO_0));
  ASSERT_TRUE(doc_->Execute(ID_ROTPEZZO_180));
  EXPECT_EQ(Bar().profile->pieceTurn, 180);
  EXPECT_EQ(doc_->m_head.angle2, -30);
  EXPECT_TRUE(Checked(ID_ROTPEZZO_180));
  doc_->settings.machineType = 17;
  doc_->Execute(ID_ROTPEZZO_0);
  EXPECT_EQ(Bar().profile->pieceTurn, 0);
  EXPECT_EQ(doc_->m_head.angle2, 30);  // negated on every machine
  doc_->settings.enable180 = 0;
  EXPECT_FALSE(Enabled(ID_ROTPEZZO_180));
}

TEST_F(PieceCommands, LengthAndAngleBoxes) {
  doc_->settings.undoLevels = 10;
  Open("SASH");
  const double length = Bar().length;
  // A negative length is refused and the old one kept.
  doc_->SetRibbonText(ID_LENGTH, "-5");
  doc_->Execute(ID_LENGTH);
  EXPECT_EQ(Bar().length, length);
  EXPECT_EQ(doc_->UndoDepth(), 1u);  // the snapshot is taken all the same
  // Unit 1 reads the box in inches while the bar stores millimetres, so 1000 becomes 1000 * 25.4 =
  // 25400.
  doc_->settings.unit = 1;
  // Applying the box must also end the editing state, which goes back to -1.
  doc_->app.editedRibbonBox = ID_LENGTH;
  doc_->SetRibbonText(ID_LENGTH, "1000");
  doc_->Execute(ID_LENGTH);
  EXPECT_DOUBLE_EQ(Bar().length, 25400);
  EXPECT_EQ(doc_->app.editedRibbonBox, -1);
  EXPECT_TRUE(doc_->IsModified());
  // The current value of an angle: a snapshot, no change.
  doc_->SetModifiedFlag(false);
  doc_->SetRibbonText(ID_ANG1SX, "90");
  const size_t depth = doc_->UndoDepth();
  doc_->Execute(ID_ANG1SX);
  EXPECT_EQ(doc_->UndoDepth(), depth + 1);
  EXPECT_FALSE(doc_->IsModified());
  doc_->SetRibbonText(ID_ANG2DX, "45");
  doc_->Execute(ID_ANG2DX);
  // The boxes do not map to the fields by number: ID_ANG2DX writes endAngle4.
  EXPECT_EQ(Bar().endAngle4, 45);
}

TEST_F(PieceCommands, BAngleIsLimitedOrWrappedAndShownInOneTurn) {
  // The head angle is the typed B plus 90, and the limits apply to that sum. Typing 100 gives 190,
  // which is cut to 120 (shown as 120 - 90 = 30) or, with limits of a full turn, wrapped to -170.
  // There -170 - 90 = -260 is shown as 100, one turn further.
  struct Case {
    double minB, maxB;
    const char* typed;
    double angle1;
    const char* shown;
  } cases[] = {
      {-120, 120, "100", 120, "30.00\xB0"},
      {-180, 180, "100", -170, "100.00\xB0"},
      {-180, 180, "-30", 60, "-30.00\xB0"},
  };
  Open("SASH");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    doc_->settings.minB = c.minB, doc_->settings.maxB = c.maxB;
    doc_->SetRibbonText(ID_ANGOLO_B, c.typed);
    ASSERT_TRUE(doc_->Execute(ID_ANGOLO_B));
    EXPECT_EQ(doc_->m_head.angle1, c.angle1);
    EXPECT_EQ(doc_->RibbonText(ID_ANGOLO_B), c.shown);
  }
}

TEST_F(PieceCommands, CAngleRulesByMachineType) {
  // Machines 7 and 13 settle on quarter turns in these cases, while machine 2 takes the typed 40
  // as it is. On machine 13 the same 45 gives 0 or 90 by the spin state, and 200 gives -90 with
  // angle1 at 90 and the spin state 1, but 180 with both at 0.
  struct Case {
    int machine, spin;
    double angle1;
    const char* typed;
    double angle2;
  } cases[] = {
      {7, 0, 90, "85", 0},   {7, 0, 90, "30", 90},   {7, 0, 90, "-3", -90},
      {13, 0, 90, "45", 0},  {13, 1, 90, "45", 90},  {13, 1, 90, "200", -90},
      {13, 0, 0, "200", 180}, {2, 0, 0, "40", 40},
  };
  Open("SASH");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.machine) + " " + c.typed);
    doc_->settings.machineType = c.machine;
    doc_->app.cSpinState = c.spin;
    doc_->m_head.angle1 = c.angle1;
    // Each case starts from a C of 0, so a result cannot depend on the angle left by the case
    // before.
    doc_->m_head.angle2 = 0;
    doc_->SetRibbonText(ID_ANGOLO_C, c.typed);
    ASSERT_TRUE(doc_->Execute(ID_ANGOLO_C));
    EXPECT_EQ(doc_->m_head.angle2, c.angle2);
  }
}

TEST_F(PieceCommands, HeadOnAFace) {
  // The face sets angle1: 90 for the top and 270 for the bottom. The operator and opposite faces
  // swap 0 and 180 between machine 2 and machines 13 and 17. On machine 13 the keys choose angle2
  // for the top: shift gives -90, shift with ctrl gives 180.
  struct Case {
    int machine, command;
    bool shift, ctrl;
    double angle1, angle2;
  } cases[] = {
      {2, ID_HEAD_TOP, false, false, 90, 0},      {13, ID_HEAD_TOP, true, true, 90, 180},
      {13, ID_HEAD_TOP, true, false, 90, -90},    {2, ID_HEAD_BOTTOM, false, false, 270, 0},
      {13, ID_HEAD_OPERATOR, false, false, 180, 180}, {2, ID_HEAD_OPERATOR, false, false, 0, 0},
      {17, ID_HEAD_OPPOSITE, true, false, 0, 180}, {2, ID_HEAD_OPPOSITE, false, false, 180, 0},
  };
  Open("SASH");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine * 10000 + c.command);
    doc_->settings.machineType = c.machine;
    doc_->app.shift = c.shift, doc_->app.ctrl = c.ctrl;
    doc_->m_head = {};
    // Starting from 5 shows that the command writes angle2 even where the expected value is 0.
    doc_->m_head.angle2 = 5;
    doc_->Execute(c.command);
    EXPECT_EQ(doc_->m_head.angle1, c.angle1);
    EXPECT_EQ(doc_->m_head.angle2, c.angle2);
  }
}

TEST_F(PieceCommands, TheHeadFollowsATurnOfThePiece) {
  // A relative step is added to angle1, except at the quarter turn, which is where angle1 less the
  // piece turn equals 270 up to a full turn: 90 - 180 = -90 counts as 270. There the step can flip
  // the side and leave the angle alone. An absolute angle replaces angle1, and whether it also
  // sets or clears the side depends on the machine.
  struct Case {
    int machine, turn;
    double angle1;
    bool reversed, relative;
    double angle, angle1After;
    bool reversedAfter;
  } cases[] = {
      {2, 0, 270, false, true, 10, 270, true},    // at the quarter turn a step flips the side
      {2, 0, 270, true, true, -10, 270, false},   // and back
      {2, 180, 90, false, true, 10, 90, true},    // counted from the piece turn
      {2, 0, 270, true, true, 10, 280, true},     // a flipped head turns on
      {2, 0, 90, false, true, 10, 100, false},
      {7, 0, 90, true, false, 270, 270, false},   // absolute 270 clears the side
      {8, 0, 90, false, false, -90, -90, true},   // -90 sets it
      {16, 0, 90, false, false, -90, -90, true},
      {2, 0, 90, false, false, -90, -90, false},  // other machines keep it
  };
  Open("SASH");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.machine << " " << c.turn << " " << c.angle1 << " " << c.angle);
    doc_->settings.machineType = c.machine;
    Bar().profile->pieceTurn = c.turn;
    doc_->m_head.angle1 = c.angle1;
    doc_->m_head.reversed = c.reversed;
    EXPECT_EQ(doc_->RotateHeadWithPiece(c.relative, c.angle), 1);
    EXPECT_EQ(doc_->m_head.angle1, c.angle1After);
    EXPECT_EQ(doc_->m_head.reversed, c.reversedAfter);
  }
  // Turning the piece takes the same way.
  doc_->settings.machineType = 16;
  Bar().profile->pieceTurn = 0;
  // The side is cleared first, so that the true expected below can only come from turning the
  // piece.
  doc_->m_head.reversed = false;
  ASSERT_TRUE(doc_->RotatePiece(-90));
  EXPECT_TRUE(doc_->m_head.reversed);
  // Without a head nothing moves; without a profile either, and then the answer is 0.
  doc_->m_head.present = false;
  // A missing head is not a failure: the answer is still 1 and angle1 keeps its -90.
  EXPECT_EQ(doc_->RotateHeadWithPiece(false, 10), 1);
  EXPECT_EQ(doc_->m_head.angle1, -90);
  QProfileBase* profile = Bar().profile;
  Bar().profile = nullptr;
  EXPECT_EQ(doc_->RotateHeadWithPiece(false, 10), 0);
  // The profile is put back, so the bar is whole again when the fixture takes the document down.
  Bar().profile = profile;
}

TEST_F(PieceCommands, RibbonBoxesShowTheHead) {
  Open("SASH");
  // The B box shows angle1 - 90, so 0 reads as -90, while the C box shows angle2 unchanged.
  doc_->m_head.angle1 = 0;  // B -90
  doc_->m_head.angle2 = 45;
  doc_->UpdateRibbonBoxes();
  EXPECT_EQ(doc_->RibbonText(ID_ANGOLO_B), "-90.00\xB0");
  EXPECT_EQ(doc_->RibbonText(ID_ANGOLO_C), "45.00\xB0");
  // With this setting the text has no degree sign, as the next expected value shows.
  doc_->settings.chinese = true;
  doc_->m_head.angle1 = 270;  // B 180, shown -180 when the head is reversed
  doc_->m_head.reversed = true;
  doc_->UpdateRibbonBoxes();
  EXPECT_EQ(doc_->RibbonText(ID_ANGOLO_B), "-180.00");
  // A vertical head on machine type 2 gets an automatic C.
  doc_->settings.machineType = 2;
  doc_->m_head.angle1 = 90;
  doc_->UpdateRibbonBoxes();
  EXPECT_EQ(doc_->RibbonText(ID_ANGOLO_C), "AUTO");
  // Refreshing the boxes changes the head as well: the automatic C resets the 45 from above to 0.
  EXPECT_EQ(doc_->m_head.angle2, 0);
}

TEST_F(PieceCommands, DuplicateCopyMoveAndMute) {
  Open("JAMB");
  const size_t before = Bar().cuts.size();
  // The selection mixes a guide with machinings out of list order. Copies are appended in
  // selection order, so the second copy matches index 3 and not index 1.
  doc_->m_selection = {Bar().objects.back(), Bar().cuts[0], Bar().cuts[3], Bar().cuts[1]};
  ASSERT_TRUE(doc_->Execute(ID_DUPLICA_LAV));
  ASSERT_EQ(Bar().cuts.size(), before + 3);  // the guide is not a machining
  EXPECT_EQ(Bar().cuts[before]->Lav.fileName, Bar().cuts[0]->Lav.fileName);
  EXPECT_EQ(Bar().cuts[before + 1]->Lav.fileName, Bar().cuts[3]->Lav.fileName);
  ASSERT_TRUE(doc_->Execute(ID_EDIT_UNDO));  // one snapshot undoes all three
  EXPECT_EQ(Bar().cuts.size(), before);
  // The selection is built again from the list, because the undo may have replaced the machinings
  // it held.
  doc_->m_selection = {Bar().cuts[0]};
  doc_->Execute(ID_COPIA_LAV);
  doc_->Execute(ID_DEFPRO);  // a modeless dialog is open: only the snapshot
  EXPECT_EQ(services_->editors.size(), 1u);
  EXPECT_EQ(services_->editors[0].editor, Editor::CopyDialog);
  // The copy and the command after it took one snapshot each, although only the copy opened an
  // editor.
  EXPECT_EQ(doc_->UndoDepth(), 2u);
  doc_->Execute(ID_MUTE_LAV);
  EXPECT_TRUE(Bar().cuts[0]->IsMuted());
}

TEST_F(PieceCommands, BladeCommandsNeedASideAndANewLdaOnOldMachines) {
  Open("SASH");
  doc_->settings.machineType = 0;
  doc_->settings.ldaVersion = 100;
  // The side is set from the start, so that the version alone decides between disabled at 100 and
  // enabled at 102.
  Bar().defaultSide = 1;
  EXPECT_FALSE(Enabled(ID_LAMA));
  EXPECT_FALSE(Enabled(ID_WIZARD_TAGLIO));
  doc_->settings.ldaVersion = 102;
  EXPECT_TRUE(Enabled(ID_LAMA));
  doc_->Execute(ID_WIZARD_TAGLIO);
  ASSERT_EQ(services_->editors.size(), 1u);
  // The cut wizard opens an editor just as other commands do and is told apart by its mode of -4.
  EXPECT_EQ(services_->editors[0].mode, -4);
}

}  // namespace
}  // namespace doc_test
