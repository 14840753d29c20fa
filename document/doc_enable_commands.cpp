// Enabling and disabling the current piece's machinings in bulk, keeping the probings that
// enabled machinings still depend on.
#include <algorithm>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "document/doc_machining_commands.h"
#include "document/piece_order.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/ui_service.h"

namespace document {

namespace {

// Matches by id rather than by pointer.
bool Selected(const CCAMDoc& doc, const QCut& cut) {
  return std::any_of(doc.m_selection.begin(), doc.m_selection.end(),
                     [&](const CyberSpace* o) { return o->GetId() == cut.GetId(); });
}

// Each bulk change is one undo step.
QBar* Begin(CCAMDoc& doc, const char* key) {
  // Without a current piece no undo step is recorded. Otherwise the snapshot is taken before the
  // caller changes anything.
  if (!doc.m_currentBar) return nullptr;
  doc.PushUndo(GetMessageText(key));
  return doc.m_currentBar;
}

void StillNeeded() {
  platform::Ui().MessageBox(GetMessageText("ERR_DISAB_TAST_DIPENDENZE"), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
}

}  // namespace

// True when `cut` refers to `probing`, by link id or by group number. `second` widens the search
// from the first three probe references to all six.
bool UsesProbing(const QCut& cut, const QCut& probing, bool second) {
  // The link id sits in the one slot its direction chose; any probe reference may name it.
  const int32_t link = probing.probeSlots[0] + probing.probeSlots[1] + probing.probeSlots[2];
  // A link of 0 means the probing has none, and it must not match an empty reference. Slots of 0,
  // 57, 0 add up to link 57.
  for (int i = 0; link != 0 && i < (second ? 6 : 3); ++i)
    if (cut.probeLinks[i] == link) return true;
  return cut.angularGroup != 0 && static_cast<uint16_t>(cut.angularGroup) == GroupNumber(probing);
}

// The shape is compiled before it is shown, so the display gets the machining's current values.
void EnableCut(CCAMDoc& doc, QCut& cut) {
  cut.muted = 0;
  doc.m_shapes.CompileCut(cut);
  doc.Present(Presentation::ShowObject, &cut);
  doc.SetModifiedFlag(true);
}

void DisableCut(CCAMDoc& doc, QCut& cut) {
  cut.muted = 1;
  doc.Present(Presentation::RemoveObject, &cut);
  doc.SetModifiedFlag(true);
}

// Looks for another enabled machining that uses the probing. With `second` set, probings no longer
// count as users, so one that only other probings refer to is reported as not needed.
bool ProbingNeeded(const QBar& bar, const QCut& probing, bool second) {
  return std::any_of(bar.cuts.begin(), bar.cuts.end(), [&](const QCut* c) {
    return c != &probing && !c->IsMuted() && (!second || !IsProbing(*c)) &&
           UsesProbing(*c, probing, second);
  });
}

void OnEnableAll(CCAMDoc& doc) {
  if (QBar* bar = Begin(doc, "IDS_ABILITA_TUTTE"))
    for (QCut* c : bar->cuts)
      if (c->IsMuted()) EnableCut(doc, *c);
  doc.UpdateAllViewsEx(nullptr, kHintAll);
}

void OnDisableAll(CCAMDoc& doc) {
  if (QBar* bar = Begin(doc, "IDS_DISABILITA_TUTTE")) {
    // Machinings go off first and probings after them, so no probing is switched off while a
    // machining that may use it is still enabled. That is why ProbingNeeded is not asked here.
    for (QCut* c : bar->cuts)
      if (!c->IsMuted() && !IsProbing(*c)) DisableCut(doc, *c);
    for (QCut* c : bar->cuts)
      if (!c->IsMuted()) DisableCut(doc, *c);
  }
  doc.UpdateAllViewsEx(nullptr, kHintAll);
}

void OnDisableAllOthers(CCAMDoc& doc) {
  QBar* bar = Begin(doc, "IDS_DISABILITA_TUTTE_LE_ALTRE");
  if (!bar) return;
  // Machinings are settled in this first pass, so that ProbingNeeded in the second pass judges the
  // probings against the machinings that stay enabled.
  for (QCut* c : bar->cuts) {
    if (IsProbing(*c)) continue;
    const bool selected = Selected(doc, *c);
    if (selected && c->IsMuted()) {
      EnableCut(doc, *c);
      doc.services->EnableProbingsOf(doc, *c);
    } else if (!selected && !c->IsMuted()) {
      DisableCut(doc, *c);
    }
  }
  for (QCut* c : bar->cuts) {
    if (!IsProbing(*c)) continue;
    const bool selected = Selected(doc, *c);
    if (selected && c->IsMuted()) {
      EnableCut(doc, *c);
    } else if (!selected && !c->IsMuted()) {
      // The walk stops here; what it changed so far stays.
      if (ProbingNeeded(*bar, *c, false)) return StillNeeded();
      DisableCut(doc, *c);
    }
  }
  doc.UpdateAllViewsEx(nullptr, kHintAll);
}

void OnInvertEnabling(CCAMDoc& doc) {
  QBar* bar = Begin(doc, "IDS_INVERTI_ABILITAZIONE");
  if (!bar) return;
  // One pass in list order: when a probing is tested, the machinings before it are already
  // inverted and those after it are not yet.
  for (QCut* c : bar->cuts) {
    if (c->IsMuted()) {
      EnableCut(doc, *c);
      if (!IsProbing(*c)) doc.services->EnableProbingsOf(doc, *c);
    } else if (IsProbing(*c) && ProbingNeeded(*bar, *c, false)) {
      return StillNeeded();
    } else {
      DisableCut(doc, *c);
    }
  }
  doc.UpdateAllViewsEx(nullptr, kHintAll);
}

void OnDisableUnusedProbings(CCAMDoc& doc) {
  // Asks with `second` set, so all six references of the enabled machinings protect a probing,
  // while references from other probings do not.
  if (QBar* bar = Begin(doc, "IDS_DIS_TAST_NON_UTILIZZATE"))
    for (QCut* c : bar->cuts)
      if (IsProbing(*c) && !c->IsMuted() && !ProbingNeeded(*bar, *c, true)) DisableCut(doc, *c);
  doc.UpdateAllViewsEx(nullptr, kHintAll);
}

}  // namespace document
