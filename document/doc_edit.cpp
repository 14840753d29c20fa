// Deleting and editing the selected objects of the current piece, and the lookups the panes and
// the macro language use.
#include <algorithm>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "document/doc_operation_list.h"
#include "document/piece_order.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "platform/ui_service.h"

using document::Presentation;

namespace {

int Ask(const std::string& text) {
  return platform::Ui().MessageBox(text, "Tornix", platform::MB_YESNO | platform::MB_ICONQUESTION);
}

// The tail is added after the looked-up text as it stands, for example the number of a guide.
void Warn(const std::string& key, const std::string& tail = {}) {
  platform::Ui().MessageBox(GetMessageText(key) + tail, "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
}

bool References(const CyberSpace* holder, const CyberSpace* object) {
  for (int i = 0; i < holder->GetReferenceCount(); ++i)
    if (holder->GetReferenceAt(i) == object) return true;
  return false;
}

// Everything of the piece that is positioned on `object`, through any of its positions.
std::vector<CyberSpace*> Dependents(const QBar& bar, const CyberSpace* object) {
  // Machinings come first in the result, then the other objects. OnEditClear relies on this when
  // it looks at the first entry.
  std::vector<CyberSpace*> out;
  for (QCut* c : bar.cuts)
    if (c != object && References(c, object)) out.push_back(c);
  for (CyberSpace* o : bar.objects)
    if (o != object && References(o, object)) out.push_back(o);
  return out;
}

// A probing is in use while a machining of the piece depends on it.
bool ProbingInUse(const QBar& bar, const QCut& probing) {
  return std::any_of(bar.cuts.begin(), bar.cuts.end(),
                     [&](const QCut* c) { return c != &probing && document::DependsOn(*c, probing); });
}

template <class T>
bool Holds(const std::vector<T*>& list, const CyberSpace* o) {
  return std::find(list.begin(), list.end(), o) != list.end();
}

}  // namespace

// Works in three stages: each selected object is checked, confirmed and taken out or put aside;
// those put aside go once nothing depends on them; the memory is freed at the very end.
void CCAMDoc::OnEditClear() {
  QBar* bar = m_currentBar;
  if (app.busy || !bar || !bar->profile || m_selection.empty()) return;
  PushUndo(GetMessageText("IDS_DELETE"));
  SetModifiedFlag(true);

  const std::vector<CyberSpace*> work = m_selection;
  std::vector<CyberSpace*> doomed;
  // Confirmed objects that others are positioned on: deleted at the end when every one of those
  // went too, else kept.
  std::vector<CyberSpace*> pending;
  bool yesToAll = false;
  const std::string confirm = GetMessageText("IDS_CONFERMA_CANCELLAZIONE");

  auto allSelected = [&](const std::vector<CyberSpace*>& objects) {
    return std::all_of(objects.begin(), objects.end(), [&](CyberSpace* d) { return Holds(work, d); });
  };
  // Unlinks the object from the view and the piece but does not free it. The loops below still
  // compare its pointer, so deletion waits until they are done.
  auto takeOut = [&](CyberSpace* o) {
    Present(Presentation::RemoveObject, o);
    if (o->GetType() == OT_QCUT) {
      document::ForgetCutOperation(*this, static_cast<QCut*>(o));
      bar->cuts.erase(std::remove(bar->cuts.begin(), bar->cuts.end(), static_cast<QCut*>(o)), bar->cuts.end());
      RedrawCurrentObject(0, false, document::kHintAll);
    } else {
      bar->objects.erase(std::remove(bar->objects.begin(), bar->objects.end(), o), bar->objects.end());
      // The reference held for the next machining would otherwise point to a freed object.
      if (m_newCutReference == o) m_newCutReference = nullptr;
      UpdateAllViewsEx(nullptr, document::kHintObjectDeleted, o->id);
    }
    doomed.push_back(o);
  };

  for (CyberSpace* o : work) {
    const int type = o->GetType();
    if (type == OT_QRLINEABS && Holds(bar->objects, o)) {
      if (Ask(confirm + o->GetCaption(2)) == platform::IDYES) takeOut(o);
    } else if (type == OT_QRLINE && Holds(bar->objects, o)) {
      const auto deps = Dependents(*bar, o);
      if (!deps.empty() && !allSelected(deps)) {
        Warn("IDS_RLINE_HAS_CHILDS_NO_DELETE");
        continue;
      }
      if (Ask(confirm + " " + o->GetCaption(2)) != platform::IDYES) continue;
      // Having all dependents selected is not enough to remove the guide now: the user may still
      // refuse one of them, which would then lose its reference.
      if (deps.empty()) takeOut(o);
      else pending.push_back(o);
    } else if (type == OT_QCUT && Holds(bar->cuts, o)) {
      auto* cut = static_cast<QCut*>(o);
      // A machining with both bits set is refused until its 0x2 bit is cleared. That happens
      // further down, when the machining with bit 0x100 measured from it is confirmed for
      // deletion.
      if ((cut->cutFlags & 0x8) && (cut->cutFlags & 0x2)) {
        Warn("IDS_ELIMINA_PRIMA_COMPLEMENTARE");
        continue;
      }
      const std::string question = confirm + " " + o->GetCaption(2) + " ?";
      bool confirmed;
      if (document::IsProbing(*cut)) {
        // Tested against the piece as it is now. A dependent machining deleted earlier in this
        // loop no longer blocks the probing, one that comes later in the selection still does.
        // Probings are asked for one by one, even after "Yes to all".
        if (ProbingInUse(*bar, *cut)) {
          Warn("IDS_TASTATURA_IN_USO");
          continue;
        }
        confirmed = Ask(question) == platform::IDYES;
      } else if (yesToAll) {
        confirmed = true;
      } else if (work.size() == 1) {
        confirmed = Ask(question) == platform::IDYES;
      } else {
        // Only Yes and "Yes to all" confirm: a box closed without an answer deletes nothing.
        const int answer = services->ShowYtaMessageBox(question);
        if (answer == document::kYesToAll) yesToAll = true;
        confirmed = answer == platform::IDYES || answer == document::kYesToAll;
      }
      if (!confirmed) continue;
      // A complementary machining measured from this one is freed from the pair.
      if ((cut->cutFlags & 0x100) && cut->position.start.reference &&
          cut->position.start.reference->GetType() == OT_QCUT) {
        auto* other = static_cast<QCut*>(cut->position.start.reference);
        if (other->cutFlags & 0x8) {
          other->cutFlags &= ~0x2u;
          other->flags &= static_cast<uint16_t>(~CS_MARKED);
        }
      }
      if (cut->IsMarked()) continue;
      // The test comes before the machining leaves the view, so a kept machining stays shown.
      // Guides and machinings positioned on it keep it unless they are deleted too.
      const auto deps = Dependents(*bar, cut);
      if (!deps.empty()) {
        if (!allSelected(deps)) {
          // The number counts the guides of the piece from 1, so the second gives " #2". It stays
          // empty when the first dependent is a machining.
          std::string number;
          int n = 0;
          for (CyberSpace* g : bar->objects) {
            if (g->GetType() != OT_QRLINE) continue;
            ++n;
            if (g == deps.front()) number = " #" + std::to_string(n);
          }
          Warn("IDS_CUT_HAS_CHILD_GUIDE", number);
          continue;
        }
        pending.push_back(cut);
        continue;
      }
      takeOut(cut);
    }
  }
  // Objects whose dependents were all selected go once those dependents have gone.
  for (bool progress = true; progress && !pending.empty();) {
    // Repeats because one removal can free another object. With guide A carrying guide B, whose
    // machining has just gone, the first pass keeps A and removes B, and the second removes A. A
    // pass that removes nothing ends the loop, so whatever is still held remains.
    progress = false;
    for (auto it = pending.begin(); it != pending.end();) {
      const auto deps = Dependents(*bar, *it);
      if (deps.empty()) {
        takeOut(*it);
        it = pending.erase(it);
        progress = true;
      } else {
        ++it;
      }
    }
  }
  for (CyberSpace* kept : pending)
    Warn(kept->GetType() == OT_QCUT ? "IDS_CUT_HAS_CHILD_GUIDE" : "IDS_RLINE_HAS_CHILDS_NO_DELETE");

  for (CyberSpace* o : doomed) {
    // The selection, the selected object and the shape store let go of the pointer before the
    // delete, as none of them may keep it afterwards.
    m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), o), m_selection.end());
    if (m_pSelectedObject == o) m_pSelectedObject = nullptr;
    if (o->GetType() == OT_QCUT) m_shapes.Forget(static_cast<QCut*>(o));
    delete o;
  }
  RenumberMachinings();
  if (m_selection.empty()) UpdateAllViewsEx(nullptr, document::kHintSelectionEmpty);
  if (settings.cutFromSolid || (!bar->isSolid && settings.cutPiece && settings.cutPieceImmediately))
    UpdatePieceSolid();
  UpdateAllViewsEx(nullptr, document::kHintDeleteEnd);
}

void CCAMDoc::UpdatePieceSolid() {
  if (!m_currentBar || m_currentBar->isSolid) return;
  // Starts again from the uncut solid and subtracts the remaining machinings, so the material of a
  // deleted one comes back.
  m_shapes.ResetMachinedSolid(*m_currentBar);
  for (QCut* c : m_currentBar->cuts)
    if (CutsTheSolid(*c)) m_shapes.SubtractCut(*m_currentBar, *c);
}

void CCAMDoc::OnProprieta() {
  if (m_nFunction != FUNCTION_NONE) return;
  if (!m_selection.empty()) {
    CyberSpace* o = m_selection.front();
    switch (o->GetType()) {
      case OT_QCUT: {
        auto* cut = static_cast<QCut*>(o);
        if (cut->IsMuted()) return;
        // Mode 0 is for machine type 1 and machinings with bit 0x8; the others open with -1.
        const int mode = settings.machineType == 1 && (cut->cutFlags & 0x8) ? 0 : -1;
        services->OpenEditor(*this, document::Editor::Machining, cut, mode);
        return;
      }
      case OT_QRLINE: {
        auto* guide = static_cast<QRLine*>(o);
        // Kind 1 opens the Y guide, kind 2 the X guide; another kind opens nothing.
        if (guide->kind == 1) NewRLineY(guide);
        else if (guide->kind == 2) NewRLineX(guide);
        return;
      }
      case OT_QRLINEABS:
        NewRLineAbs(static_cast<QRLineAbs*>(o));
        return;
      default:
        return;
    }
  }
  // Clamps are considered only when no object is selected. Their selection is kept if the editor
  // returns false.
  if (!m_clampSelection.empty() && m_clampSelection.front()->GetType() == OT_QMORSA) {
    if (services->OpenEditor(*this, document::Editor::ClampPositions, nullptr, -1)) m_clampSelection.clear();
  }
}

CyberSpace* CCAMDoc::FindBarObjectById(int barIndex, int id) const {
  // Id 0 never matches, even if an object carries it.
  if (id == 0 || barIndex < 0 || barIndex >= BarCount()) return nullptr;
  const QBar* bar = m_vBar[barIndex];
  if (bar->profile && bar->profile->id == id) return bar->profile;
  for (QCut* c : bar->cuts)
    if (c->id == id) return c;
  for (CyberSpace* o : bar->objects)
    if (o->id == id) return o;
  return nullptr;
}

int CCAMDoc::ResolveCutMode(const QCut* cut) const {
  if (!cut) return -101;
  if (cut->Lav.kind != 1) return cut->Lav.kind;
  // Names are compared on their first 40 characters, and the first tool that matches decides. Tool
  // kind 2 gives 10, kind 4 gives 11; another kind or no matching tool leaves 1.
  const std::string name = cut->tools[0].name.substr(0, 40);
  for (const auto& t : m_tools)
    if (t->name.substr(0, 40) == name) return t->kind == 2 ? 10 : t->kind == 4 ? 11 : 1;
  return 1;
}

// True when no guide is selected. A guide of kind 2, or a missing piece, gives false without
// looking at the machinings.
bool CCAMDoc::IsSelectedGuideFree() const {
  if (!m_pSelectedObject || m_pSelectedObject->GetType() != OT_QRLINE) return true;
  if (static_cast<const QRLine*>(m_pSelectedObject)->kind == 2 || !m_currentBar) return false;
  for (const QCut* c : m_currentBar->cuts) {
    if (c->offsetW.reference == m_pSelectedObject) return false;
    // A machining whose W offset starts from another guide does not hold this one through its H
    // offset; H counts only when W has no guide.
    const bool wIsGuide = c->offsetW.reference && c->offsetW.reference->GetType() == OT_QRLINE;
    if (!wIsGuide && c->offsetH.reference == m_pSelectedObject) return false;
  }
  return true;
}

int CCAMDoc::FindObjectIndex(const CyberSpace* object) const {
  if (!object) return -1;
  // Compares ids instead of pointers, so another object with the same id is found too.
  for (size_t i = 0; i < m_selection.size(); ++i)
    if (m_selection[i]->id == object->id) return static_cast<int>(i);
  return -1;
}
