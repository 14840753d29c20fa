#pragma once
// The probing assignment: which probings of the current piece a machining (or the selected
// machinings) takes its X, W and H references from, or a whole probing group with its angular
// correction; with the averaged option a second probing per direction is averaged with the first.
#include <cstdint>
#include <string>
#include <vector>

class CCAMDoc;
class QCut;

namespace wizard {

class ProbeAssignment {
 public:
  // The lists: the probing of X, W and H, the group, and the averaged X, W and H.
  enum List { kX, kW, kH, kGroup, kAverageX, kAverageW, kAverageH, kLists };
  struct Entry {
    std::string text;
    int32_t data = 0;
  };

  // `averaged`: the dialog with the averaged lists. Fills and preselects the lists. With a
  // `target` (the wizard's machining under definition) the choices are for it alone, else for
  // the machinings selected.
  ProbeAssignment(CCAMDoc& doc, bool averaged, QCut* target = nullptr);

  bool Averaged() const { return averaged_; }
  // The value an OK stores for a list: its entry's data, -1 without a selection.
  int32_t Data(int list) const;
  bool HasChoice(int list) const { return selected[list] > 0; }

  // The interlocks of a changed list and of the angular box.
  void Changed(int list);
  void AngularClicked();
  // Stores the choices into the targets; false (after its message) when a chosen probing comes
  // after a target in an ordered piece.
  bool Ok();

  std::vector<Entry> lists[kLists];
  int selected[kLists];
  bool enabled[kLists];
  bool angular = false;

 private:
  std::string ProbingLabel(const QCut& probing) const;
  std::string GroupLabel(int group) const;
  // The label of the probing whose id is `link`; empty when none.
  std::string LinkLabel(int32_t link) const;
  void Select(int list, int32_t link);
  void SelectNone(int list) { selected[list] = 0; }
  void Fill();
  void Preselect();
  std::vector<QCut*> Targets() const;

  CCAMDoc& doc_;
  bool averaged_;
  QCut* target_;
};

}  // namespace wizard
