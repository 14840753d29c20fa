#pragma once
// What a view, a pane or the automation layer registers with the document to hear of its
// changes: the hints of UpdateAllViewsEx, and the presentation requests of single objects
// (the 3D view carries them out; the headless document only announces them).
#include <cstdint>

class CCAMDoc;
class CyberSpace;

namespace document {

// Hint numbers of UpdateAllViewsEx.
enum Hint : int {
  kHintAll = 0,
  kHintObjectChanged = 3,   // object: serial id of the machining or guide
  kHintObjectAdded = 4,     // object: its identifier
  kHintObjectDeleted = 5,   // object: its identifier
  kHintDeleteEnd = 6,
  kHintSelectionEmpty = 7,
  kHintEditedChanged = 8,
  kHintTurnStarts = 11,
  kHintHeadAtRest = 12,
  kHintPiecesLoaded = 20,
  kHintAxesRedrawn = 21,
  kHintViewDirection = 23,
  kHintHideHead = 27,
  kHintShowHead = 28,
};

// Presentation requests for one object of the current piece.
enum class Presentation {
  RemoveAll,      // every presentation of the context
  RemoveObject,   // a machining's or guide's presentation
  ShowObject,     // (re)build and show a machining or guide
  EraseProfile,
  ShowProfile,
  ShowHead,
  ShowClamps,
  DrawAxes,
};

// An observer unregisters itself (CCAMDoc::RemoveObserver) before it is destroyed; the document
// tells nobody while it is destroyed.
class CDocObserver {
 public:
  virtual ~CDocObserver() = default;
  // UpdateAllViewsEx(sender, hint, object): `object` is an identifier for the hints that name
  // one, else 0.
  virtual void OnDocumentUpdate(CCAMDoc& doc, const void* sender, int hint, intptr_t object) = 0;
  // A presentation request; `object` is null for the requests about the whole piece.
  virtual void OnPresentation(CCAMDoc& doc, Presentation what, CyberSpace* object) {
    (void)doc, (void)what, (void)object;
  }
};

}  // namespace document
