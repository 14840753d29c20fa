#pragma once
// The blade pages of the machining wizard: the blade cut (a rectangle cut by the saw blade).
#include <cstdint>
#include <string>

#include "wizard/wizard_pages.h"

struct LavParam;

// The flag asking for the complementary cut of a cut-off.
constexpr uint32_t CUT_COMPLEMENTARY = 0x2;

class QRLine;

namespace wizard {

// The text of a blade dimension as the page shows it: the number, or its anchor word ("MAX",
// "WMAX", "HMAX", "MID", "WMID", "HMID") with the signed number after it.
std::string BladeDimensionText(int kind, double value);
// Reads a blade dimension typed by the user: the anchor word found (in any case, the first of
// WMAX, HMAX, MAX, WMID, HMID, MID) gives the kind (else 1), the leading number of what is
// left the value.
void ReadBladeDimension(const std::string& text, int& kind, double& value);
// An orientation brought into [0, 360).
double ReduceOrientation(double degrees);

class BladePage : public Page {
 public:
  using Page::Page;
  const char* ClassName() const override { return "QPpLama"; }
  void Load() override;
  Leave Next() override;

  // Whether the orientation is chosen among 0, 90, 180 and 270 (machine type 1).
  bool Restricted() const;
  // The reference corners 1 to 4 and "C" (index 4), and the corner that a quarter-turned blade
  // cannot take on machine type 1: true after its message.
  bool CornerRefused() const;

  std::string width, height, tolerance, orientation;
  int orientationIndex = 0;  // the restricted choice, -1 none
  int corner = 0;            // 0..3 the corners 1 to 4, 4 the centre
  int direction = 0;         // default, clockwise, counter-clockwise

 private:
  LavParam* Param(const char* name) const;
};

// The cut-off: a complete or a partial cut (its height typed), the tolerance, the complementary
// cut with its priority, and the execution directions.
class CutoffPage : public Page {
 public:
  using Page::Page;
  const char* ClassName() const override { return "QPpTaglio"; }
  void Load() override;
  Leave Next() override;
  // Machine type 1 cuts off partially only.
  bool PartialOnly() const;
  // Whether the complementary cut may be asked for with the partial cut: the head's second angle
  // must stand square (any angle on machine type 1).
  bool ComplementaryAllowed() const;

  // A guide picked while the cut is partial: a horizontal guide along the bar gives the height
  // after the user agrees (told when it is not along the bar). False when nothing changed.
  bool PickGuide(QRLine& guide);
  // The height guide, null when the height is typed.
  const QRLine* HeightGuide() const;

  bool complete = true;
  std::string height, tolerance;
  bool complementary = false;
  bool complementaryFirst = true;
  int direction = 1, complementaryDirection = 1;
};

}  // namespace wizard
