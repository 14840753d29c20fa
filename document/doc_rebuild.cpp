// Rebuilding the current piece after a change of its geometry, removing one object of a piece,
// and the redisplay of the current piece.
#include <algorithm>
#include <vector>

#include "core/app_log.h"
#include "document/cam_doc.h"
#include "document/piece_order.h"
#include "ldt/ldt_env.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "platform/ui_service.h"

using document::Presentation;

// An extruded piece is built anew from its section and then cut; an imported solid stays as it is
// and only its machinings and lines are refreshed. Without a piece or profile nothing happens, not
// even a view update.
void CCAMDoc::RicostruisciPezzo() {
  QBar* bar = m_currentBar;
  if (!bar || !bar->profile) return;
  if (!bar->isSolid) {
    ldt::Profiles().BuildExtrusion(*bar->profile);
    m_shapes.ResetMachinedSolid(*bar);
    std::vector<QCut*> building;
    // Runs parallel to building and keeps each machining's index in the piece for the trace. If
    // the middle one of three is muted, at holds 0 and 2, so k = 1 is traced as CUT 2.
    std::vector<size_t> at;
    for (size_t i = 0; i < bar->cuts.size(); ++i)
      if (!bar->cuts[i]->IsMuted()) building.push_back(bar->cuts[i]), at.push_back(i);
    std::vector<const QCut*> cutting;
    m_shapes.CompileCuts(
        building, [&](size_t k) { Present(Presentation::RemoveObject, building[k]); },
        [&](size_t k, bool) {
          DebugTrace("RICOSTRUISCI PEZZO - CUT " + std::to_string(at[k]) +
                     " - cut->RemoveOCC( GetAISContext() );cut->CompileOCC();");
          if (CutsTheSolid(*building[k])) cutting.push_back(building[k]);
        });
    // One Boolean operation for all; a failing one skips only the machinings that fail.
    m_shapes.SubtractCuts(*bar, cutting);
    // The profile is shown only after the subtraction, so the displayed body already has the
    // machinings cut out.
    Present(Presentation::EraseProfile);
    Present(Presentation::ShowProfile);
    for (size_t i = 0; i < bar->cuts.size(); ++i) {
      if (!bar->cuts[i]->IsMuted()) Present(Presentation::ShowObject, bar->cuts[i]);
      DebugTrace("RICOSTRUISCI PEZZO - CUT " + std::to_string(i) +
                 " - if( !cut->IsMuted() );\tcut->DrawOCC( GetAISContext(), DRAW );");
    }
    for (CyberSpace* o : bar->objects)
      if (o->GetType() == OT_QRLINE && static_cast<QRLine*>(o)->shown) Present(Presentation::ShowObject, o);
    if (!app.operationsMode) Present(Presentation::DrawAxes);
  } else {
    std::vector<QCut*> building;
    for (QCut* cut : bar->cuts)
      if (!cut->IsMuted()) building.push_back(cut);
    // No subtraction follows for an imported solid, so each machining can be shown straight from
    // the completion callback.
    m_shapes.CompileCuts(
        building, [&](size_t k) { Present(Presentation::RemoveObject, building[k]); },
        [&](size_t k, bool) { Present(Presentation::ShowObject, building[k]); });
    for (CyberSpace* o : bar->objects)
      if (o->GetType() == OT_QRLINE && static_cast<QRLine*>(o)->shown) {
        Present(Presentation::RemoveObject, o);
        Present(Presentation::ShowObject, o);
      }
  }
  UpdateAllViewsEx(nullptr, document::kHintAll);
}

// The cutPiece setting switches all cutting on or off. Kind 0 needs cutShapeMachining too: with
// that off it is still displayed but removes no material.
bool CCAMDoc::CutsTheSolid(const QCut& cut) const {
  return settings.cutPiece && !cut.IsMuted() && (cut.Lav.kind != 0 || settings.cutShapeMachining);
}

void CCAMDoc::CompileMissingShapes() {
  QBar* bar = m_currentBar;
  if (!bar) return;
  bool built = false;
  // Only unmuted machinings without a cut shape are compiled. CompileCut stands to the right of
  // |=, which does not short-circuit, so it still runs after an earlier success.
  for (QCut* c : bar->cuts)
    if (!c->IsMuted() && m_shapes.Shapes(*c).cutShape.IsNull()) built |= m_shapes.CompileCut(*c);
  // The solid is renewed when a new shape came in or when none exists yet; otherwise the present
  // one is kept.
  if (built || m_shapes.MachinedSolid(*bar).IsNull()) UpdatePieceSolid();
}

// Takes the object out of its piece and destroys it, so the caller's pointer is dead afterwards.
// Kind 1 must be a machining, since it is cast to one, and kind 2 any other object; another value
// deletes nothing. A caller looping over m_selection needs a copy, as the list shrinks here.
void CCAMDoc::DeleteBarObject(int16_t kind, CyberSpace* object, bool erase) {
  if (!object) return;
  QBar* bar = object->bar ? object->bar : m_currentBar;
  if (kind != 1 && kind != 2) {
    platform::Ui().MessageBox("UNISCILAVORAZIONI_PARAMETRO_NON_CORRETTO", "", platform::MB_OK);
    return;
  }
  if (bar) {
    if (kind == 1) {
      auto& cuts = bar->cuts;
      cuts.erase(std::remove(cuts.begin(), cuts.end(), static_cast<QCut*>(object)), cuts.end());
    } else {
      auto& objects = bar->objects;
      objects.erase(std::remove(objects.begin(), objects.end(), object), objects.end());
    }
  }
  // Nothing of the document may keep pointing at the object.
  m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), object), m_selection.end());
  if (m_pSelectedObject == object) m_pSelectedObject = nullptr;
  if (m_newCutReference == object) m_newCutReference = nullptr;
  if (erase) {
    // Display and views are told while the object still exists, because its pointer and id are
    // needed.
    Present(Presentation::RemoveObject, object);
    UpdateAllViewsEx(nullptr, document::kHintObjectDeleted, object->id);
  }
  // The shapes held for this machining are dropped before its address becomes invalid.
  if (kind == 1) m_shapes.Forget(static_cast<QCut*>(object));
  delete object;
}

// Shows what is already compiled and builds nothing. Id 0 stands for the whole piece, another id
// for that object alone if it is found; with redraw false only the views are notified.
void CCAMDoc::RedrawCurrentObject(int objectId, bool redraw, int hint) {
  if (m_currentBar && redraw) {
    if (objectId) {
      if (CyberSpace* o = m_currentBar->FindObject(objectId)) Present(Presentation::ShowObject, o);
    } else {
      Present(Presentation::ShowProfile);
      for (QCut* c : m_currentBar->cuts)
        if (!c->IsMuted()) Present(Presentation::ShowObject, c);
      Present(Presentation::ShowHead);
    }
  }
  UpdateAllViewsEx(nullptr, hint);
}

// A piece that is not ordered is left alone, so its machinings are not given numbers by accident.
void CCAMDoc::RenumberMachinings() {
  if (m_currentBar && document::IsOrdered(*m_currentBar)) document::RenumberCuts(*m_currentBar);
}
