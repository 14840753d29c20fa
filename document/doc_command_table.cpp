// The rows of the document's command table: each command id with its handler and the rule that
// enables (and checks) its menu item or ribbon button.
#include <algorithm>
#include <cmath>

#include "document/cam_doc.h"
#include "document/bar_fragments.h"
#include "document/command_map.h"
#include "document/doc_angles.h"
#include "document/doc_machining_commands.h"
#include "document/piece_lists.h"
#include "document/piece_order.h"
#include "ldt/tool_tables.h"
#include "platform/ui_service.h"
#include "core/messages.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"

using namespace document;

namespace {

CommandState On(bool enabled, bool checked = false) { return {enabled, checked}; }

bool Idle(const CCAMDoc& d) { return d.m_nFunction == FUNCTION_NONE; }
bool HasPiece(const CCAMDoc& d) { return d.m_currentBar != nullptr; }
// Gives 0 without a piece, the same value as a piece on side 0, so rules that want side 0 also
// test HasPiece.
int Side(const CCAMDoc& d) { return d.m_currentBar ? d.m_currentBar->defaultSide : 0; }

// The type is tested before the cast, so other objects give null. The pointer itself must not be
// null.
const QCut* AsCut(const CyberSpace* o) { return o->GetType() == OT_QCUT ? static_cast<const QCut*>(o) : nullptr; }

// The parameter picks the state looked for: the enable command asks for muted machinings, the
// disable command for unmuted ones. A selection holding both kinds enables both commands.
bool AnySelectedCut(const CCAMDoc& d, bool muted) {
  return std::any_of(d.m_selection.begin(), d.m_selection.end(), [&](const CyberSpace* o) {
    const QCut* c = AsCut(o);
    return c && c->IsMuted() == muted;
  });
}

// The empty test is needed because all_of is true for an empty range and would offer grouping with
// nothing selected.
bool OnlyCutsSelected(const CCAMDoc& d) {
  return !d.m_selection.empty() &&
         std::all_of(d.m_selection.begin(), d.m_selection.end(), [](const CyberSpace* o) { return AsCut(o); });
}

// Moving earlier or later takes exactly one selected object and a piece with at least two
// machinings, either ordered or with the operations mode on. A probing that already belongs to a
// group is refused; a probing with group number 0 may move alone.
CommandState OrderRule(const CCAMDoc& d) {
  if (!Idle(d) || !HasPiece(d) || d.m_selection.size() != 1) return On(false);
  const QBar& bar = *d.m_currentBar;
  if (!(IsOrdered(bar) || d.app.operationsMode) || bar.cuts.size() < 2) return On(false);
  const QCut* c = AsCut(d.m_selection[0]);
  return On(!c || !IsProbing(*c) || GroupNumber(*c) == 0);
}

// Three selected machinings of kind 29, none in a group yet, whose order numbers lie at most 2
// apart. Numbers 4, 5 and 6 give 6 - 4 = 2 and enable the command; 4, 5 and 7 give 3 and do not.
CommandState ProbeGroupRule(const CCAMDoc& d) {
  if (!Idle(d) || !HasPiece(d) || !IsOrdered(*d.m_currentBar) || d.m_selection.size() != 3) return On(false);
  int lo = 1 << 20, hi = -1;
  for (const CyberSpace* o : d.m_selection) {
    const QCut* c = AsCut(o);
    if (!c || c->Lav.kind != 29 || GroupNumber(*c) != 0) return On(false);
    lo = std::min<int>(lo, OrderNumber(*c));
    hi = std::max<int>(hi, OrderNumber(*c));
  }
  return On(hi - lo <= 2);
}

// The check mark is worked out apart from the enabling, so the button still shows the working side
// while it is greyed. Side 3 is the generic piece without a section, which has no front or rear to
// choose.
CommandState SideRule(const CCAMDoc& d, int side) {
  return On(HasPiece(d) && (d.settings.features & 2) && d.m_nFunction != FUNCTION_SIMULATE && Side(d) != 3,
            Side(d) == side);
}

// Turn 0 does not depend on enable180, so a piece already turned to 180 can be brought back where
// the setting is off. Both turns want working side 0.
CommandState TurnRule(const CCAMDoc& d, int turn) {
  const bool on = HasPiece(d) && Idle(d) && !d.app.programMode && Side(d) == 0 && (turn == 0 || d.settings.enable180);
  return On(on, SectionTurn(d.m_currentBar) == turn);
}

// The version counts for machine types 0 and 1 alone: type 1 with version 101 is old, with 102 it
// is not, and type 5 is not old at any version.
bool OldLda(const CCAMDoc& d) {
  return (d.settings.machineType == 0 || d.settings.machineType == 1) && d.settings.ldaVersion < 102;
}

bool PieceWithProfile(const CCAMDoc& d) { return HasPiece(d) && d.m_currentBar->profile; }

// The conditions the B and C angle boxes share; each row then adds its own setting and the blade
// case.
bool HeadBoxUsable(const CCAMDoc& d) {
  return PieceWithProfile(d) && d.m_head.present && d.m_nFunction != FUNCTION_SIMULATE && Side(d) != 3;
}

// Looks at m_pSelectedObject, not at the selection list. On machine type 1 a blade being edited
// closes the B box, whatever enableB says, and opens the C box even when enableC is off.
bool EditingBlade(const CCAMDoc& d) {
  const QCut* c = d.m_pSelectedObject ? AsCut(d.m_pSelectedObject) : nullptr;
  return d.settings.machineType == 1 && c && c->IsBlade();
}

// Snaps: the mode a pick snaps to; the 3D view makes the matching sub-shapes pickable.
bool SnapBlockedMode(int mode) {
  // The number tested is the document's function mode, m_nFunction, and not one of the snap modes.
  // The listed modes take no snapped point.
  return mode == 0 || mode == 3 || mode == 10 || mode == 12 || mode == 13 || mode == 14 || mode == 16;
}

CommandState PointSnapRule(const CCAMDoc& d, int mode, bool profilePoints) {
  // Computed before the first exit, so each return carries it and the active snap stays checked
  // while its button is disabled.
  const bool checked = d.m_nSnapMode == mode;
  if (d.m_vBar.empty() || !HasPiece(d)) return On(false, checked);
  // The wizard pages that take a snapped point are not part of the program yet.
  if (d.app.modelessWizard && d.m_nFunction == FUNCTION_LAV) return On(false, checked);
  if (Side(d) == 3 || SnapBlockedMode(d.m_nFunction)) return On(false, checked);
  // The snap to profile points needs a profile that has reference points, and it is also refused
  // in function mode 2, where the other point snaps stay available.
  if (profilePoints && (d.m_nFunction == 2 || !d.m_currentBar->profile ||
                        d.m_currentBar->profile->referencePoints.empty()))
    return On(false, checked);
  return On(true, checked);
}

// Face snaps work from a list of allowed modes, where point snaps work from a list of blocked
// ones. Modes 1, 2 and 4 are on no blocked list, so there both families can be enabled together.
CommandState FaceSnapRule(const CCAMDoc& d, int mode) {
  const int f = d.m_nFunction;
  return On(HasPiece(d) && Side(d) != 3 && (f == 1 || f == 2 || f == 4), d.m_nSnapMode == mode);
}

// Builds a whole row from the snap mode. The mode is captured by value because the handlers live
// on in the table after this call. Modes 512 and 1024 follow the face rule, the others the point
// rule. Mode 2048 is a toggle: choosing it again goes back to 0, whereas choosing another active
// mode again leaves it active.
Command Snap(int id, const char* key, int mode) {
  const bool face = mode == 512 || mode == 1024;
  return {id, key,
          [mode](CCAMDoc& d) { d.m_nSnapMode = mode == 2048 && d.m_nSnapMode == 2048 ? 0 : mode; },
          [mode, face](const CCAMDoc& d) {
            return face ? FaceSnapRule(d, mode) : PointSnapRule(d, mode, mode == 8192);
          }};
}

// The guide commands: a piece with a profile and a head, outside the check procedure, with no
// other mode than the command's own; the guide in Y also wants the head square to the section.
CommandState GuideRule(const CCAMDoc& d, int mode, bool squareHead) {
  // Rounded to four decimals so that small calculation errors do not block the guide: 179.99999
  // becomes 180 and 0.00003 becomes 0, and both count as square. An angle of 0.001 stays as it is
  // and does not.
  const double a2 = std::round(d.m_head.angle2 * 10000) / 10000;
  const bool square = !squareHead || a2 == 0 || std::fabs(a2) == 180;
  // The command's own mode is accepted next to idle, so its button stays enabled and checked while
  // the guide is being placed.
  return On(PieceWithProfile(d) && !d.m_bCheckProcedure && (Idle(d) || d.m_nFunction == mode) && d.m_head.present &&
                Side(d) != 3 && square,
            d.m_nFunction == mode);
}

// Working side 0, the side of the profile (neither front nor rear).
void OnSide(CCAMDoc& d) {
  // The side stays fixed while one of the function modes 1 to 9 is running.
  if (d.m_vBar.empty() || !d.m_currentBar || (d.m_nFunction >= 1 && d.m_nFunction <= 9)) return;
  d.m_currentBar->defaultSide = 0;
  if (Idle(d) && d.m_head.present && d.m_currentBar->profile) {
    // The head follows the section turn: 0 + 90 gives 90 for an unturned piece, 180 + 90 gives 270
    // for a turned one. This happens in idle only; in the other modes let through above, the side
    // changes and the head keeps its angles.
    d.m_head.angle1 = SectionTurn(d.m_currentBar) + 90;
    d.m_head.angle2 = 0;
  }
  d.RedrawCurrentObject(0, true, kHintEditedChanged);
}

// The tool tables read again: new tools join, the held ones stay as they are.
void OnAggiornaUtensili(CCAMDoc& d) {
  // A result of 1 selects the first text, any other result the second, so there is a message in
  // each case.
  const int result = ldt::LoadMachineTools(d.settings.workFolder, d.m_tools, &d, 0);
  platform::Ui().MessageBox(GetMessageText(result == 1 ? "IDS_TOOLTAB_UPDATED" : "IDS_SOLO_NUOVI_UTENSILI"), "Tornix",
                            platform::MB_OK);
}

// The handlers and rules capture no document; they get it as an argument, which lets one table
// serve whichever document is asking. A rule is a pure test on a const document and returns both
// the enabled and the checked state. Keep the tests in a rule in their order: HasPiece stands
// before each use of m_currentBar, since the pointer can be null.
std::vector<Command> BaseRows() {
  return {
      // Life cycle.
      {ID_PREFERENZE, "IDS_PREFERENZE", [](CCAMDoc& d) { d.services->OpenEditor(d, Editor::Options, nullptr, 0); }, {}},
      {ID_KEYBOARD_SHORTCUTS, "IDS_KEYBOARD_SHORTCUTS",
       [](CCAMDoc& d) { d.services->OpenEditor(d, Editor::KeyboardShortcuts, nullptr, 0); }, {}},
      // Undo and redo.
      {ID_EDIT_UNDO, "RIB_UNDO", [](CCAMDoc& d) { d.Undo(true); }, [](const CCAMDoc& d) { return On(d.CanUndo()); },
       true},
      {ID_EDIT_REDO, "RIB_REDO", [](CCAMDoc& d) { d.Redo(); }, [](const CCAMDoc& d) { return On(d.CanRedo()); },
       true},
      // Deleting and editing the selection.
      {ID_EDIT_CLEAR, "IDS_ELIMINA", [](CCAMDoc& d) { d.OnEditClear(); },
       [](const CCAMDoc& d) { return On(!d.m_selection.empty() && Idle(d)); }, true},
      {ID_PROPRIETA, "IDS_PROPRIETA", [](CCAMDoc& d) { d.OnProprieta(); }, {}},
      // Working side and section turn.
      {ID_REAR, "IDS_REAR", [](CCAMDoc& d) { d.OnRear(); }, [](const CCAMDoc& d) { return SideRule(d, 2); }},
      {ID_FRONT, "IDS_FRONT", [](CCAMDoc& d) { d.OnFront(); }, [](const CCAMDoc& d) { return SideRule(d, 1); }},
      {ID_ROTPEZZO_0, "IDS_ROTPEZZO_0", [](CCAMDoc& d) { d.OnRotateToZero(); },
       [](const CCAMDoc& d) { return TurnRule(d, 0); }, true},
      {ID_ROTPEZZO_180, "IDS_ROTPEZZO_180", [](CCAMDoc& d) { d.OnRotate180(); },
       [](const CCAMDoc& d) { return TurnRule(d, 180); }, true},
      // Profile.
      {ID_PROFILE_OPEN, "IDS_PROFILE_OPEN", [](CCAMDoc& d) { d.OnProfileOpen(); },
       [](const CCAMDoc& d) {
         // Never over an open wizard or dialog, and not for a generic piece, which has no section.
         const bool generic = d.BarCount() > 0 && d.m_currentBar && d.m_currentBar->defaultSide == 3;
         // The DXF test mode is let through besides idle, so a profile can be opened from there
         // too.
         return On((Idle(d) || d.m_nFunction == FUNCTION_TEST_DXF) && !d.app.modelessWizard && !d.app.modelessDialog &&
                   !d.m_bCheckProcedure && !generic);
       },
       true},
      // Piece and machining state.
      {ID_ABILITA_PEZZO, "IDS_ABILITA_PEZZO", [](CCAMDoc& d) { d.OnEnablePiece(true); },
       [](const CCAMDoc& d) { return On(Idle(d) && d.BarCount() >= 2 && d.IsBarDisabled(d.GetCurrentBarIndex())); }},
      {ID_DISABILITA_PEZZO, "IDS_DISABILITA_PEZZO", [](CCAMDoc& d) { d.OnEnablePiece(false); },
       [](const CCAMDoc& d) { return On(Idle(d) && d.BarCount() >= 2 && !d.IsBarDisabled(d.GetCurrentBarIndex())); }},
      {ID_ELIMINA_PEZZO, "IDS_ELIMINA_PEZZO", [](CCAMDoc& d) { d.OnDeletePiece(); },
       [](const CCAMDoc& d) { return On(Idle(d) && d.BarCount() >= 2); }},
      {ID_ABILITA_LAV, "IDS_ABILITA_LAV", [](CCAMDoc& d) { d.OnEnableMachinings(); },
       [](const CCAMDoc& d) { return On(HasPiece(d) && Idle(d) && AnySelectedCut(d, true)); }, true},
      {ID_DISABILITA_LAV, "IDS_DISABILITA_LAV", [](CCAMDoc& d) { d.OnDisableMachinings(); },
       [](const CCAMDoc& d) { return On(HasPiece(d) && Idle(d) && AnySelectedCut(d, false)); }, true},
      {ID_PULISCI_PEZZO, "RIB_PULISCI_PEZZO", [](CCAMDoc& d) { d.OnClearMachinings(); },
       [](const CCAMDoc& d) {
         // Either list is enough: a piece with guides and no machinings can be cleared as well.
         return On(Idle(d) && HasPiece(d) && !d.m_bCheckProcedure &&
                   (!d.m_currentBar->objects.empty() || !d.m_currentBar->cuts.empty()));
       }, true},
      {ID_CHECK_PROCEDURE, "IDS_CHECK_PROCEDURE", [](CCAMDoc& d) { d.OnCheckProcedure(); },
       [](const CCAMDoc& d) { return On(Idle(d) && HasPiece(d) && !d.m_currentBar->cuts.empty(), d.m_bCheckProcedure); }},
      // Order, groups and joining.
      {ID_ANTICIPA_LAV, "IDS_ANTICIPA_LAV", [](CCAMDoc& d) { d.OnMoveEarlier(); }, OrderRule, true},
      {ID_POSTICIPA_LAV, "IDS_POSTICIPA_LAV", [](CCAMDoc& d) { d.OnMoveLater(); }, OrderRule, true},
      {ID_CREA_GRUPPO, "IDS_CREA_GRUPPO", [](CCAMDoc& d) { d.OnCreateGroup(); },
       [](const CCAMDoc& d) { return On(Idle(d) && HasPiece(d) && !IsOrdered(*d.m_currentBar) && OnlyCutsSelected(d)); }, true},
      {ID_ELIMINA_GRUPPO, "IDS_ELIMINA_GRUPPO", [](CCAMDoc& d) { d.OnDeleteGroup(); },
       [](const CCAMDoc& d) { return On(Idle(d) && HasPiece(d) && !IsOrdered(*d.m_currentBar) && !d.m_selection.empty()); }, true},
      {ID_PROBE_GROUP, "RIB_PROBE_GROUP", [](CCAMDoc& d) { d.OnProbeGroup(); }, ProbeGroupRule, true},
      {ID_UNISCI_LAVORAZIONI, "IDS_UNISCI_LAVORAZIONI", [](CCAMDoc& d) { d.OnJoinMachinings(); },
       [](const CCAMDoc& d) {
         // The rule checks the number of selected objects but not their types, so the handler
         // cannot take it for granted that they are machinings.
         return On(Idle(d) && !d.m_bCheckProcedure && !d.app.machiningWizard &&
                   (d.m_selection.size() == 2 || d.m_selection.size() == 4));
       }, true},
      // Snaps and the plain pointer.
      Snap(ID_TOOL_END, "IDS_TOOL_END", 16),
      Snap(ID_TOOL_MID, "IDS_TOOL_MID", 32),
      Snap(ID_TOOL_CENTER, "IDS_TOOL_CENTER", 128),
      Snap(ID_TOOL_PERP, "IDS_TOOL_PERP", 512),
      Snap(ID_TOOL_PAR, "IDS_TOOL_PAR", 1024),
      Snap(ID_TOOL_QUADRANT, "IDS_TOOL_QUADRANT", 2048),
      Snap(ID_TOOL_QV_PRO, "IDS_TOOL_QV_PRO", 8192),
      {ID_PUNTATORE, "IDS_PUNTATORE", [](CCAMDoc& d) { d.m_nSnapMode = 0; },
       [](const CCAMDoc& d) { return On(true, d.m_nSnapMode == 0); }},
      {ID_SIDE, "IDS_SIDE", OnSide,
       [](const CCAMDoc& d) {
         return On(HasPiece(d) && d.m_nFunction != FUNCTION_SIMULATE && d.m_nFunction >= 0 && Side(d) != 3, Side(d) == 0);
       }},
      {ID_AGGIORNA_UTENSILI, "IDS_AGGIORNA_UTENSILI", OnAggiornaUtensili,
       [](const CCAMDoc& d) { return On(!d.m_vBar.empty()); }},
      // Reference guides.
      {ID_GUIDA_ORIZZONTALE, "IDS_GUIDA_ORIZZONTALE", [](CCAMDoc& d) { d.NewRLineY(nullptr); },
       [](const CCAMDoc& d) { return GuideRule(d, FUNCTION_RLINE_H, true); }},
      {ID_GUIDA_VERTICALE, "IDS_GUIDA_VERTICALE", [](CCAMDoc& d) { d.NewRLineX(nullptr); },
       [](const CCAMDoc& d) { return GuideRule(d, FUNCTION_RLINE_V, false); }},
      {ID_GUIDA_LIBERA, "IDS_GUIDA_LIBERA", [](CCAMDoc& d) { d.NewRLineAbs(nullptr); },
       [](const CCAMDoc& d) { return GuideRule(d, FUNCTION_RLINE_A, false); }},
      // Mirror.
      {ID_SPECCHIA_LDT, "IDS_SPECCHIA_LDT", [](CCAMDoc& d) { d.OnMirror(); },
       [](const CCAMDoc& d) {
         // Both lists must hold something: machinings without objects are not enough. Idle is not
         // asked for here, but an open modeless wizard blocks the command.
         return On(HasPiece(d) && !d.app.modelessWizard && !d.m_bCheckProcedure && !d.m_currentBar->cuts.empty() &&
                   !d.m_currentBar->objects.empty() && Side(d) != 3);
       }, true},
      // Length, cut angles and the head.
      {ID_LENGTH, "IDS_LUNGHEZZA", [](CCAMDoc& d) { d.OnLengthChange(); }, {}, true},
      {ID_ANG1SX, "ANG1SX_CHANGE", [](CCAMDoc& d) { d.OnAngleChange(ID_ANG1SX); }, {}, true},
      {ID_ANG2SX, "ANG2SX_CHANGE", [](CCAMDoc& d) { d.OnAngleChange(ID_ANG2SX); }, {}, true},
      {ID_ANG1DX, "ANG1DX_CHANGE", [](CCAMDoc& d) { d.OnAngleChange(ID_ANG1DX); }, {}, true},
      {ID_ANG2DX, "ANG2DX_CHANGE", [](CCAMDoc& d) { d.OnAngleChange(ID_ANG2DX); }, {}, true},
      {ID_ANGOLO_B, "B", [](CCAMDoc& d) { d.OnAngoloB(); },
       [](const CCAMDoc& d) { return On(HeadBoxUsable(d) && !EditingBlade(d) && d.settings.enableB); }},
      {ID_ANGOLO_C, "C", [](CCAMDoc& d) { d.OnAngoloC(); },
       [](const CCAMDoc& d) { return On(HeadBoxUsable(d) && (EditingBlade(d) || d.settings.enableC)); }},
      {ID_HEAD_OPPOSITE, "RIB_OPPOSTOPER", [](CCAMDoc& d) { d.OnHeadFace(ID_HEAD_OPPOSITE); }, {}},
      {ID_HEAD_OPERATOR, "RIB_LATOOPER", [](CCAMDoc& d) { d.OnHeadFace(ID_HEAD_OPERATOR); }, {}},
      {ID_HEAD_TOP, "RIB_SUP", [](CCAMDoc& d) { d.OnHeadFace(ID_HEAD_TOP); }, {}},
      {ID_HEAD_BOTTOM, "RIB_SUB", [](CCAMDoc& d) { d.OnHeadFace(ID_HEAD_BOTTOM); }, {}},
      // Machining editing.
      {ID_LAMA, "IDS_LAMA", [](CCAMDoc& d) { d.OnLama(); },
       [](const CCAMDoc& d) {
         // Machine types 0 and 1 need side 1 or 2 and an ldaVersion of at least 102. On the other
         // types neither test applies, so the blade is offered on side 0 as well.
         const bool old = d.settings.machineType == 0 || d.settings.machineType == 1;
         return On(PieceWithProfile(d) && Idle(d) && !d.m_bCheckProcedure &&
                   (!old || ((Side(d) == 1 || Side(d) == 2) && !OldLda(d))));
       }, true},
      {ID_WIZARD_TAGLIO, "IDS_WIZARD_TAGLIO", [](CCAMDoc& d) { d.OnWizardTaglio(); },
       [](const CCAMDoc& d) {
         // Unlike the blade row, side 1 or 2 is required here on each machine type; the version
         // still matters for types 0 and 1 alone.
         return On(PieceWithProfile(d) && Idle(d) && !d.m_bCheckProcedure && (Side(d) == 1 || Side(d) == 2) && !OldLda(d));
       }, true},
      {ID_DUPLICA_LAV, "RIB_LAV_DUPLICA", [](CCAMDoc& d) { d.OnDuplicaLav(); },
       [](const CCAMDoc& d) {
         return On(!d.m_selection.empty() && Idle(d) && !d.m_bCheckProcedure && !d.app.machiningWizard);
       }, true},
      {ID_COPIA_LAV, "IDS_COPIA_LAV", [](CCAMDoc& d) { d.OnCopiaLav(); },
       [](const CCAMDoc& d) {
         // At least one unmuted machining must be selected. A selection of guides or of muted
         // machinings can be duplicated but not copied.
         return On(!d.m_selection.empty() && Idle(d) && !d.m_bCheckProcedure && !d.app.machiningWizard &&
                   AnySelectedCut(d, false));
       }, true},
      {ID_SPOSTA_LAV, "RIB_LAV_SPOSTA", [](CCAMDoc& d) { d.OnSpostaLav(); },
       [](const CCAMDoc& d) { return On(!d.m_selection.empty() && Idle(d) && !d.app.machiningWizard); }, true},
      {ID_DEFPRO, "IDS_DEFPRO", [](CCAMDoc& d) { d.OnDefPro(); },
       [](const CCAMDoc& d) {
         // A solid piece can be redefined only while it is empty, that is without objects and
         // machinings; a piece that is not solid can be redefined with its machinings in place.
         return On(HasPiece(d) && Idle(d) &&
                   !(d.m_currentBar->isSolid && (!d.m_currentBar->objects.empty() || !d.m_currentBar->cuts.empty())));
       }, true},
      {ID_MUTE_LAV, "", [](CCAMDoc& d) { d.OnMuteLav(); }, {}, true},
      // Other piece files and piece lists.
      {ID_INSERISCI_LDT, "RIB_INSERISCI_LDT", [](CCAMDoc& d) { d.OnInserisciLdt(); },
       [](const CCAMDoc& d) { return On(Idle(d) && HasPiece(d)); }, true},
      {ID_LOAD_GVPL, "RIB_CARICA", [](CCAMDoc& d) { OnLoadGvplList(d); },
       [](const CCAMDoc& d) { return On(Idle(d) && d.BarCount() == 0); }},
      {ID_SAVE_GVPL, "RIB_SALVA", [](CCAMDoc& d) { OnSaveGvplList(d); },
       [](const CCAMDoc& d) { return On(Idle(d) && d.BarCount() >= 2); }},
      {ID_MAKE_FRAGMENTS, "", [](CCAMDoc& d) { OnMakeFragments(d); },
       [](const CCAMDoc& d) { return On(Idle(d) && d.BarCount() >= 1); }},
  };
}

// The new-machining commands: each opens the machining wizard on its kind (the standard macros
// 32788 to 32798, the three drillings, a LAV file chosen by the user).
CommandState NewMachiningRule(const CCAMDoc& d) {
  // The vector test guards against a document without pieces, PieceWithProfile against a current
  // piece that has no section to work on.
  return On(Idle(d) && !d.m_vBar.empty() && PieceWithProfile(d) && !d.m_bCheckProcedure);
}

// The null object tells the editor there is no existing machining to edit; compare OnProprieta,
// which passes the selected one. The kind travels in the editor's mode argument.
void OpenNewMachining(CCAMDoc& d, int kind) { d.services->OpenEditor(d, Editor::Machining, nullptr, kind); }

void AddNewMachiningRows(std::vector<Command>& rows) {
  // Indexed by kind - 1, so the empty texts belong to kinds 7, 9, 10 and 11. Keep the position of
  // each entry when changing the list, as it ties the text to the command id.
  static const char* const labels[11] = {"IDS_FORO", "IDS_TASCA", "IDS_ASOLA", "IDS_TESTA_DI_MORTO", "IDS_SCARICO",
                                         "IDS_ASOLAP", "", "IDS_ARCO", "", "", ""};
  // Kind 1 gets id 32787 + 1 = 32788 and kind 11 gets 32798. Each lambda holds its own copy of the
  // kind; a reference would dangle once the loop is over.
  for (int kind = 1; kind <= 11; ++kind)
    rows.push_back({32787 + kind, labels[kind - 1], [kind](CCAMDoc& d) { OpenNewMachining(d, kind); }, NewMachiningRule, true});
  // For these three the command id itself is passed on as the kind, so changing an id here also
  // changes what the editor receives.
  for (int id : {33042, 34043, 34044})
    rows.push_back({id, id == 33042 ? "IDS_DRILLHOLE" : id == 34043 ? "IDS_COUNTERSINK" : "IDS_TAPPING",
                    [id](CCAMDoc& d) { OpenNewMachining(d, id); }, NewMachiningRule, true});
  rows.push_back({32799, "IDS_LAV_DA_FILE",
                  [](CCAMDoc& d) {
                    // On machine types 17 and 18 the command stays enabled but does nothing, as
                    // the rule does not look at the machine type.
                    if (d.settings.machineType != 17 && d.settings.machineType != 18) OpenNewMachining(d, 0);
                  },
                  NewMachiningRule, true});
  // Opens the same kind 0 as the row above, without the machine type test, and is refused while a
  // modeless wizard is open.
  rows.push_back({1319, "", [](CCAMDoc& d) { OpenNewMachining(d, 0); },
                  [](const CCAMDoc& d) { return On(NewMachiningRule(d).enabled && !d.app.modelessWizard); }, true});
}

// Joins the three sources in a fixed order: the base rows, the new-machining rows, then those of
// the machining commands.
std::vector<Command> Rows() {
  std::vector<Command> rows = BaseRows();
  AddNewMachiningRows(rows);
  for (Command& r : MachiningCommandRows()) rows.push_back(std::move(r));
  return rows;
}

}  // namespace

namespace {
// Built on first use, so the rows do not depend on the order in which static objects of the
// program are initialised. Later additions replace the content of this same object.
CommandMap& Table() {
  static CommandMap map(Rows());
  return map;
}
}  // namespace

// Adds rows or replaces existing ones. A row whose id is already present takes the place of the
// old one and keeps its position; a new id goes to the end. Since the list is updated row by row,
// the later of two rows with the same id in one call wins.
void document::AddCommandRows(std::vector<Command> rows) {
  std::vector<Command> all = Table().All();
  for (Command& r : rows) {
    auto same = std::find_if(all.begin(), all.end(), [&](const Command& c) { return c.id == r.id; });
    if (same != all.end()) *same = std::move(r);
    else all.push_back(std::move(r));
  }
  // The map is rebuilt whole and assigned to the same object. A reference obtained from Commands()
  // sees the new rows, but pointers to single rows must not be kept across this call.
  Table() = CommandMap(std::move(all));
}

const CommandMap& CCAMDoc::Commands() { return Table(); }
