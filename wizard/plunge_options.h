#pragma once
// The plunge options of a machining: the spindle path, the passes at the intermediate and at
// the final depths, and whether the machining keeps clear of the screws of PVC reinforcements.
class QCut;

namespace wizard {

struct PlungeOptions {
  bool alongZ = false;
  int intermediate = 0;  // 0 finishing, 1 roughing, 2 roughing and finishing
  int final = 0;         // 0 finishing, 1 roughing and finishing
  bool avoidScrews = false;
  // What the machine and the machining let the user change.
  bool pathEditable = true;
  bool intermediateEditable = true;
  bool finalEditable = true;

  static PlungeOptions Of(const QCut& cut);
  // Writes the options into the machining.
  void StoreInto(QCut& cut) const;
};

}  // namespace wizard
