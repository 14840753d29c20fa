#pragma once
// The clamp positions of the current piece, step by step, as the clamp positions dialog edits
// them: every change is shown on the piece at once, OK keeps them as one undo step and Cancel
// puts back the steps the piece had.
#include <cstdint>
#include <string>
#include <vector>

class CCAMDoc;

namespace wizard {

class ClampPositionsEdit {
 public:
  explicit ClampPositionsEdit(CCAMDoc& doc);
  ~ClampPositionsEdit();
  ClampPositionsEdit(const ClampPositionsEdit&) = delete;
  ClampPositionsEdit& operator=(const ClampPositionsEdit&) = delete;

  int StepCount() const;
  int Current() const;
  // The clamps of the current step (thousandths of a millimetre); empty without steps.
  std::vector<int32_t> Positions() const;
  // The list's three columns of clamp `row`: "#n:", the position in millimetres, its range.
  std::vector<std::string> Row(int row) const;

  // A typed position of clamp `row` (millimetres): false, after its message, when it lies out of
  // the clamp's range or too near another clamp; the clamp then keeps its position.
  bool SetPosition(int row, double mm);
  // One more clamp in every step (the first step made when there is none), and clamp `row`
  // taken out of every step that has one.
  void AddClamp();
  void RemoveClamp(int row);
  void PreviousStep();
  void NextStep();
  // A copy of the current step after the last one (up to the machine's most steps), and the
  // current step deleted.
  void NewStep();
  void DeleteStep();

  // The clamp (`block` false) or block models: the ".xml" files of their folder, and the one
  // the machine uses (empty when it is none of them).
  std::vector<std::string> Models(bool block) const;
  std::string CurrentModel(bool block) const;
  // The clamps shown with the model `file` of that folder; OK keeps it in the machine's settings.
  void ChooseModel(bool block, const std::string& file);

  // Keeps the edited steps (one undo step when they changed) and the chosen models, and shows
  // the clamps.
  void Ok();
  // Puts back the steps the piece had.
  void Cancel();

 private:
  std::vector<int32_t>* Step();
  void Show();
  // The chosen models into the machine's settings.
  void KeepModels();
  CCAMDoc& doc_;
  std::vector<std::vector<int32_t>> originalSteps_;
  int16_t originalActive_;
  // The machine's clamp and block model files when the dialog opened.
  std::string originalModels_[2];
  bool ended_ = false;
};

}  // namespace wizard
