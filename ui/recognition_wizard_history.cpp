/*
 * Holds states on two stacks; Undo and Redo are one exchange run in opposite directions, swapping
 * the caller's state with the newest one kept.
 */
#include "ui/recognition_wizard_history.h"

#include <algorithm>

namespace ui {

void WizardHistory::Push(FoundState before, size_t levels) {
  // With levels 3 and three steps held, the oldest goes before the new one enters.
  levels = std::max<size_t>(1, levels);
  while (undo_.size() >= levels) undo_.erase(undo_.begin());
  undo_.push_back(std::move(before));
  redo_.clear();
}

namespace {

bool Exchange(std::vector<FoundState>& from, std::vector<FoundState>& to, FoundState& state) {
  if (from.empty()) return false;
  to.push_back(std::move(state));
  state = std::move(from.back());
  from.pop_back();
  return true;
}

}  // namespace

bool WizardHistory::Undo(FoundState& state) { return Exchange(undo_, redo_, state); }

bool WizardHistory::Redo(FoundState& state) { return Exchange(redo_, undo_, state); }

void WizardHistory::Clear() {
  undo_.clear();
  redo_.clear();
}

}  // namespace ui
