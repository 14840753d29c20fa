#pragma once
// The vertical end machining: the wizard's blade squares one end of the piece down to a height,
// from the front or the rear side, and may be completed by two milled slots where the blade
// cannot reach. The slots wait beside the draft and enter the piece with it at Finish.
#include <memory>
#include <string>
#include <vector>

#include "model/cyberspace.h"
#include "wizard/wizard_pages.h"

namespace wizard {

class VerticalEndPage : public Page {
 public:
  explicit VerticalEndPage(CutWizard& sheet);
  ~VerticalEndPage() override;
  const char* ClassName() const override { return "QPpIntestVert"; }
  std::string Title() const override;
  void Load() override;
  // Builds the end machining and stays.
  Leave Next() override;
  // Builds it once more; the sheet then commits it with its slots.
  Leave Finish() override;
  Leave Back() override { return Leave::Go; }
  void BeforeCommit() override;

  void ChooseRear();
  void ChooseFront();
  void ReverseBlade();
  // The two slots of the chosen mill; none when no tool has that name.
  void CreateSlots();
  void ResetSlots();

  std::string height, offset;   // as the fields show them
  std::vector<std::string> mills;  // the mills of the tool list, in list order
  int mill = -1;
  bool rear = true, reversed = false;
  bool createEnabled = false, resetEnabled = false;
  bool nextEnabled = true, finishEnabled = false;
  const std::vector<std::unique_ptr<QCut>>& Slots() const { return slots_; }

 private:
  // The texts of the machining (millimetres, "mm" or "in" after them) into the fields.
  void ShowTexts();
  void Build();
  // One slot: its X start, W offset, head angle, length parameter and the mill's diameter.
  std::unique_ptr<QCut> Slot(double x, double w, double alpha, double second, double diameter) const;

  // The reference points that making the slots added to the piece: kept aside with them (and
  // going after them).
  std::vector<std::unique_ptr<CyberSpace>> slotObjects_;
  std::vector<std::unique_ptr<QCut>> slots_;
  bool filled_ = false;
};

}  // namespace wizard
