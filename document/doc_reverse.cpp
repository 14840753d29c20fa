// Turning the selected machinings to the opposite side of the piece.
#include <string>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "document/doc_machining_commands.h"
#include "document/doc_services.h"
#include "model/qcut.h"
#include "platform/ui_service.h"

namespace document {

// Kind 0 is never turned. A blade must stand at exactly 0 or 180, so one at 45 is refused, while
// other kinds pass at any alpha.
bool CanReverse(const QCut& cut) {
  return cut.Lav.kind != 0 && (!cut.IsBlade() || cut.alpha == 0 || cut.alpha == 180);
}

void OnReverseCuts(CCAMDoc& doc) {
  if (!doc.m_currentBar) return;
  doc.PushUndo(GetMessageText("RIB_LAV_REVERSE"));
  // One message at most per command; the other machinings are still turned.
  bool told = false;
  auto tell = [&](const char* key) {
    if (told) return;
    told = true;
    platform::Ui().MessageBox(GetMessageText(key), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
  };
  bool changed = false;
  // The loop walks a copy, so calls that change the selection while a machining is turned cannot
  // upset the iteration.
  for (CyberSpace* o : std::vector<CyberSpace*>(doc.m_selection)) {
    if (o->GetType() != OT_QCUT) continue;
    auto& cut = *static_cast<QCut*>(o);
    if (cut.IsBlade() && cut.alpha != 0 && cut.alpha != 180) {
      tell("IDS_CANT_REVERSE_BLADE_CUTS");
    } else if (!CanReverse(cut)) {
      // Tilted blades were taken by the branch before, so what gets here is a machining of kind 0.
      tell("IDS_CANT_REVERSE_SHAPE_CUTS");
    } else if (doc.services->ReverseCutSide(doc, cut)) {
      changed = true;
      doc.Present(Presentation::RemoveObject, &cut);
      doc.Present(Presentation::ShowObject, &cut);
    }
  }
  if (changed) doc.SetModifiedFlag(true);
  doc.UpdateAllViewsEx(nullptr, kHintAll);
}

}  // namespace document
