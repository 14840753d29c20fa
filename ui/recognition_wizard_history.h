#pragma once
// The recognition wizard's own undo and redo. What the wizard finds stays out of the piece until
// Finish, so its steps cannot be the document's: each step keeps the wizard's found machinings as
// they were, as copies it owns, and an undo puts those back in place of the ones found since.
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "model/qcut.h"
#include "recognition/recognition_run.h"

namespace ui {

// One found machining kept aside: the machining, the reference the user chose for it and, when
// the run staged it, what the run knows of it (its machining member is set again when it returns).
struct FoundEntry {
  std::unique_ptr<QCut> cut;
  int reference = 0;
  std::optional<recognition::RecognitionRun::Staged> staged;
};
using FoundState = std::vector<FoundEntry>;

class WizardHistory {
 public:
  // A change is made to the state `before`; the states that could be redone go. At most
  // `levels` steps are kept (at least one), the oldest going first.
  void Push(FoundState before, size_t levels);
  // The state before the last change in place of `state`, which Redo gives back; false (nothing
  // changed) when there is none.
  bool Undo(FoundState& state);
  bool Redo(FoundState& state);
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  void Clear();

 private:
  std::vector<FoundState> undo_, redo_;
};

}  // namespace ui
