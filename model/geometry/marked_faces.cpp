/*
 * Keeps two parallel lists in step, the faces in `marked` and their kinds in the bar, and drives
 * the view's presenter from them by index.
 */
#include "marked_faces.h"

#include "model/qbar.h"

int MarkedFaceColourNumber(int kind) {
  if (kind < 0 || kind == 2) return 362;
  if (kind == 0) return 412;
  return 229;
}

Quantity_Color MarkedFaceColour(int kind) {
  return Quantity_Color(static_cast<Quantity_NameOfColor>(MarkedFaceColourNumber(kind)));
}

void UpdateMarkedFaces(QBar& bar, MarkedFaces& marked, const TopoDS_Face* face, int code, int kind,
                       MarkedFacePresenter* presenter) {
  if (!bar.doc || bar.facesEnabled == 0) return;
  switch (code) {
    case 0:
    case 3:
      // The displays go before the lists are emptied, because the loop takes its indices from the
      // face list.
      if (presenter)
        for (size_t i = 0; i < marked.faces.size(); ++i) presenter->Remove(i);
      if (code == 0) {
        marked.faces.clear();
        bar.markedFaceKinds.clear();
      }
      break;
    case 1:
      if (presenter)
        for (size_t i = 0; i < marked.faces.size(); ++i) {
          // A face without a recorded kind is shown as kind 0, so a shorter kind list is not read
          // past its end.
          int k = i < bar.markedFaceKinds.size() ? bar.markedFaceKinds[i] : 0;
          presenter->Show(i, marked.faces[i], MarkedFaceColour(k));
        }
      break;
    case 2:
      if (face && !face->IsNull()) {
        marked.faces.push_back(*face);
        bar.markedFaceKinds.push_back(static_cast<uint16_t>(kind));
      }
      break;
    default: break;
  }
}
