// Mirroring the current piece along its length: the piece of the other hand.
#include <cmath>
#include <utility>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "platform/text.h"
#include "platform/ui_service.h"

using document::Presentation;

namespace {

bool IsGuideOrPoint(const CyberSpace* o) {
  return o && (o->GetType() == OT_QRLINE || o->GetType() == OT_QPOINT3D);
}

// A position measured from the start of the bar becomes one measured from its end.
void MirrorFromStart(Vector& v) {
  v.offset = -v.offset;
  if (std::fabs(v.denominator) < 0.01) v.denominator = 1;
  v.numerator = v.denominator - v.numerator;
}

// A guide or point is mirrored itself, so a start measured from it only changes sign. A start with
// a reference of another type stays as it is.
void MirrorStart(Vector& v) {
  if (!v.reference) MirrorFromStart(v);
  else if (IsGuideOrPoint(v.reference)) v.offset = -v.offset, v.numerator = -v.numerator;
}

// Swaps 0x10 with 0x80 and 0x20 with 0x40. It must return after the first hit: 0x10 turned into
// 0x80 would otherwise meet the last pair and be turned back.
void MirrorBladeBits(uint32_t& flags) {
  static const std::pair<uint32_t, uint32_t> partners[] = {{0x10, 0x80}, {0x20, 0x40}, {0x40, 0x20}, {0x80, 0x10}};
  for (auto [bit, partner] : partners)
    if (flags & bit) {
      flags = (flags & ~bit) | partner;
      return;
    }
}

}  // namespace

void CCAMDoc::OnMirror() {
  QBar* bar = m_currentBar;
  if (!bar) return;
  if (platform::Ui().MessageBox(GetMessageText("IDS_CONFERMA_SPECCHIO"), "Tornix",
                                platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
    return;
  // The undo step is taken after the confirmation and before the first change, so it holds the
  // unmirrored piece.
  PushUndo(GetMessageText("IDS_SPECCHIA_LDT"));
  m_selection.clear();
  UpdateAllViewsEx(nullptr, document::kHintAll);
  bar->symmetryMode = 0;
  bar->machiningCode = 0;
  bar->symmetryMirror = 0;
  // Guides and points go before the machinings, whose directions and parameters are evaluated
  // further down against the references already in their new places.
  for (CyberSpace* o : bar->objects) {
    if (o->GetType() == OT_QRLINE) {
      auto* guide = static_cast<QRLine*>(o);
      if (guide->kind == 2) guide->position.start.Mirror();
      Present(Presentation::ShowObject, guide);
    } else if (o->GetType() == OT_QPOINT3D) {
      auto* p = static_cast<QPoint3d*>(o);
      // On a piece 6000 long, a point at 1000 moves to 5000.
      p->x = bar->length - p->x;
    }
  }
  // True when the settings have the machinings cut from the piece's solid; the separate rebuilding
  // of each machining's shape below is then skipped.
  const bool solidCutAnyway = (!bar->isSolid && settings.cutPiece) || (bar->isSolid && settings.cutFromSolid);
  for (QCut* cut : bar->cuts) {
    MirrorStart(cut->position.start);
    // The step is a distance and not a position, so it only changes sign: a row advancing by 50
    // now advances by -50.
    cut->position.stepV.offset = -cut->position.stepV.offset;
    cut->position.stepV.numerator = -cut->position.stepV.numerator;
    cut->beta = -cut->beta;
    if (cut->Lav.params) {
      auto& params = *cut->Lav.params;
      for (int i = 0; i < cut->Lav.paramCount; ++i) {
        if (!platform::EqualsNoCase(params[i].name, "ALPHALAV")) continue;
        double& v = params[i].value;
        // An angle of 30 becomes -30 for a blade or kind 7 and 150 otherwise. Kind 31 also
        // subtracts its third parameter: 30 with 90 there gives 60.
        if (cut->IsBlade() || cut->Lav.kind == 7) v = -v;
        else if (cut->Lav.kind == 31) v = 180 - v - (cut->Lav.paramCount > 2 ? params[2].value : 0);
        else v = 180 - v;
        // `v` refers to the parameter itself; the parallel value array has to be brought level
        // before EvaluateLav runs.
        if (i < cut->Lav.valueCount) cut->Lav.values[i] = v;
      }
    }
    if (cut->cutFlags & 0x8) {
      if (cut->sideCode == 1) cut->sideCode = 2;
      else if (cut->sideCode == 2) cut->sideCode = 1;
    } else if (cut->IsBlade()) {
      MirrorBladeBits(cut->cutFlags);
    }
    cut->UpdateAxisDirections(false);
    cut->EvaluateLav(0);
    // The end follows its own reference if it has one. Without one it is a signed distance when
    // the start has a reference, and otherwise a position from the start of the bar.
    if (cut->position.mode != 0) {
      Vector& end = cut->position.endV;
      if (end.reference) {
        if (IsGuideOrPoint(end.reference)) end.offset = -end.offset, end.numerator = -end.numerator;
      } else if (cut->position.start.reference) {
        end.offset = -end.offset, end.numerator = -end.numerator;
      } else {
        MirrorFromStart(end);
      }
    }
    if (!cut->IsMuted() && !solidCutAnyway) {
      Present(Presentation::RemoveObject, cut);
      m_shapes.CompileCut(*cut);
      Present(Presentation::ShowObject, cut);
    }
  }
  // The two ends trade places, and their cut angles go with them.
  std::swap(bar->endAngle1, bar->endAngle2);
  std::swap(bar->endAngle3, bar->endAngle4);
  RicostruisciPezzo();
  SetModifiedFlag(true);
  UpdateAllViewsEx(nullptr, document::kHintAll);
}
