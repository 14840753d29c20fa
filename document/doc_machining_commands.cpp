// Exploding a repetition, the window's dialogs of these commands and
// their rows in the document's command table.
#include "document/doc_machining_commands.h"

#include <algorithm>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/doc_operation_list.h"
#include "document/piece_order.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "platform/ui_service.h"

namespace document {

namespace {

// The holder is built at its first use with the base dialogs, and SetMachiningDialogs never leaves
// it null, so Dialogs() can dereference it without a check.
std::unique_ptr<MachiningDialogs>& Installed() {
  static std::unique_ptr<MachiningDialogs> dialogs = std::make_unique<MachiningDialogs>();
  return dialogs;
}

CommandState On(bool enabled) { return {enabled, false}; }
bool Idle(const CCAMDoc& d) { return d.m_nFunction == FUNCTION_NONE; }
const QBar* Piece(const CCAMDoc& d) { return d.m_currentBar; }
bool HasCuts(const CCAMDoc& d) { return d.m_currentBar && !d.m_currentBar->cuts.empty(); }

// Null for no object and for objects of another type; the cast is done only after the type check.
const QCut* AsCut(const CyberSpace* o) { return o && o->GetType() == OT_QCUT ? static_cast<const QCut*>(o) : nullptr; }

// Without a current piece the count is 0, so the rules that compare against it come out disabled.
int CutCount(const CCAMDoc& d) { return d.m_currentBar ? static_cast<int>(d.m_currentBar->cuts.size()) : 0; }

// Needs an ordered current piece with at least two machinings and exactly one selected object. A
// probing that belongs to a group (group number other than 0) cannot be moved on its own.
CommandState MoveToRule(const CCAMDoc& d) {
  if (!Idle(d) || !Piece(d) || !IsOrdered(*Piece(d)) || CutCount(d) < 2 || d.m_selection.size() != 1) return On(false);
  const QCut* c = AsCut(d.m_selection[0]);
  return On(!c || !IsProbing(*c) || GroupNumber(*c) == 0);
}

// The row has one command for both directions, so the label is chosen here at each query: an
// ordered piece offers the way back to normal, another one the way to ordered. cpdata is tested
// first because it may be null.
CommandState ConvertRule(const CCAMDoc& d) {
  const bool allowed = d.settings.machineType == -1 || (cpdata && cpdata->MachineDescription.EnableFixedOrderLda);
  CommandState s = On(HasCuts(d) && d.BarCount() == 1 && Idle(d) && allowed);
  s.label = Piece(d) && IsOrdered(*Piece(d)) ? "RIB_CONV_IN_LDT_NORM" : "RIB_CONV_IN_LDT_ORD";
  return s;
}

// X of the guide the repetition's start refers to, or 0 when there is no reference, it is no guide
// of kind 2 or its position gives no point. ExplodeRepetition subtracts it because the copies keep
// that reference.
double OriginOf(const MultiVector& repetition) {
  const CyberSpace* ref = repetition.start.GetReference();
  if (!ref || ref->GetType() != OT_QRLINE) return 0;
  const auto* guide = static_cast<const QRLine*>(ref);
  if (guide->kind != 2) return 0;
  const auto p = guide->position.NewPnt3d();
  return p ? p->x : 0;
}

}  // namespace

void MachiningDialogs::ArrangeToolOrder(CCAMDoc&) {}
void MachiningDialogs::EditRapidMove(CCAMDoc&, int) {}

// Null puts the base dialogs back. The previous object is destroyed here, so a reference obtained
// earlier from Dialogs() must not be kept across this call.
void SetMachiningDialogs(std::unique_ptr<MachiningDialogs> dialogs) {
  Installed() = dialogs ? std::move(dialogs) : std::make_unique<MachiningDialogs>();
}
MachiningDialogs& Dialogs() { return *Installed(); }

void ExplodeRepetition(CCAMDoc& doc, QCut& m) {
  QBar* bar = doc.m_currentBar;
  if (!bar) return;
  doc.PushUndo(GetMessageText("IDS_MULTIPLE_EXPLODE"));
  const int barIndex = doc.GetCurrentBarIndex();
  // The exploded machining's record goes first, so that the copies' records name the places
  // the copies take once it is removed.
  ForgetCutOperation(doc, &m);
  // Read once before the loop, as every copy shares the start reference of the source. With the
  // guide at 100 and a repetition point at 350, the copy gets offset 250.
  const double origin = OriginOf(m.position);
  for (auto p = m.position.FirstRepetitionPnt3d(); p;) {
    auto* c = new QCut(bar, m);
    c->position.mode = 0;
    c->position.start.offset = p->x - origin;
    // The fraction is cleared to 0/1, since the offset already holds the point's whole distance; a
    // fraction left from the source would be added on top.
    c->position.start.numerator = 0;
    c->position.start.denominator = 1;
    if (IsOrdered(*bar)) SetOrderNumber(*c, static_cast<uint16_t>(bar->cuts.size() + 1));
    doc.m_shapes.CompileCut(*c);
    doc.Present(Presentation::ShowObject, c);
    // Runs before AddCut on purpose. With 3 machinings, the first copy lands at index 3 and drops
    // to 2 once the source is deleted, which is size - 1 at this moment.
    AppendCutOperation(doc, static_cast<int16_t>(barIndex), static_cast<int16_t>(bar->cuts.size() - 1));
    bar->AddCut(c);
    // Without a repetition along the piece there is one point only, so the loop ends after a
    // single copy instead of asking for a next one.
    if (m.position.mode == -1 || m.position.mode == 0 || m.position.count <= 0) break;
    p = m.position.NextRepetitionPnt3d();
  }
  // The selection and the selected object may point to the source, so both are emptied before it
  // is deleted. `m` must not be used after DeleteBarObject.
  doc.m_selection.clear();
  doc.m_pSelectedObject = nullptr;
  doc.DeleteBarObject(1, &m, true);
  doc.SetModifiedFlag(true);
  // The numbers given in the loop still counted the source; this closes the gap it leaves in an
  // ordered piece.
  RenumberSequence(doc);
}

std::vector<Command> MachiningCommandRows() {
  auto cutsIdle = [](const CCAMDoc& d) { return On(HasCuts(d) && Idle(d)); };
  std::vector<Command> rows = {
      {ID_ABILITA_TUTTE, "IDS_ABILITA_TUTTE", OnEnableAll, cutsIdle, true},
      {ID_DISABILITA_TUTTE, "IDS_DISABILITA_TUTTE", OnDisableAll, cutsIdle, true},
      {ID_DISABILITA_TUTTE_LE_ALTRE, "IDS_DISABILITA_TUTTE_LE_ALTRE", OnDisableAllOthers,
       [](const CCAMDoc& d) {
         // There must be others left to disable: 3 selected of 5 enables the command, 5 of 5 does
         // not.
         const int n = static_cast<int>(d.m_selection.size());
         return On(Idle(d) && n > 0 && n < CutCount(d));
       }, true},
      {ID_INVERTI_ABILITAZIONE, "IDS_INVERTI_ABILITAZIONE", OnInvertEnabling, cutsIdle, true},
      {ID_DIS_TAST_NON_UTILIZZATE, "IDS_DIS_TAST_NON_UTILIZZATE", OnDisableUnusedProbings,
       [](const CCAMDoc& d) {
         return On(Piece(d) && std::any_of(Piece(d)->cuts.begin(), Piece(d)->cuts.end(),
                                           [](const QCut* c) { return IsProbing(*c); }));
       }, true},
      {ID_CONV_LDT_ORDINATO, "RIB_CONV_IN_LDT_ORD", OnConvertOrdered, ConvertRule, true},
      {ID_MOVE_LAV_TO, "IDS_MOVE_LAV_TO", OnMoveCutTo, MoveToRule, true},
      {ID_ORDINA_PER_QUOTA_X, "IDS_QUOTA_X_LAV", OnSortByX, {}, true},
      {ID_ORDINA_PER_UTENSILE, "IDS_UTENSILE", OnSortByTool, {}, true},
      {ID_MULTIPLE_EXPLODE, "IDS_MULTIPLE_EXPLODE",
       [](CCAMDoc& d) {
         if (d.m_selection.empty() || d.m_selection[0]->GetType() != OT_QCUT) return;
         auto* m = static_cast<QCut*>(d.m_selection[0]);
         // Nothing repeats, so it returns before ExplodeRepetition records an undo step and swaps
         // the machining for an equal copy.
         if (m->position.mode == 0 && m->sectionRepeat.mode == 0) return;
         ExplodeRepetition(d, *m);
         d.RedrawCurrentObject(0, true, kHintAll);
       },
       [](const CCAMDoc& d) { return On(d.m_selection.size() == 1 && Idle(d)); }, true},
      {ID_LAV_REVERSE, "RIB_LAV_REVERSE", OnReverseCuts,
       [](const CCAMDoc& d) {
         // One reversible machining in the selection is enough. The type is checked before the
         // cast, because guides can be selected too.
         return On(Idle(d) && std::any_of(d.m_selection.begin(), d.m_selection.end(), [](const CyberSpace* o) {
                     return o->GetType() == OT_QCUT && CanReverse(*static_cast<const QCut*>(o));
                   }));
       }, true},
  };
  for (Command& r : PieceCommandRows()) rows.push_back(std::move(r));
  for (Command& r : OperationListCommandRows()) rows.push_back(std::move(r));
  return rows;
}

}  // namespace document
