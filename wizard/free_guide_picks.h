#pragma once
// The free guide's two points taken from picks in the view: the first pick sets both points, the
// next the second point (the line is complete), a further one starts a new first point.
#include "wizard/guides.h"

namespace wizard {

class FreeGuidePicks {
 public:
  // `fresh`: a new guide without points; an existing one has both.
  FreeGuidePicks(FreeGuideEditor& editor, bool fresh) : editor_(editor), state_(fresh ? kNoPoint : kBothPoints) {}
  // A point of the bar picked, in the view's frame less the solid's offset: its section
  // coordinates (W the view's z, H its -y) go to the point that is expected.
  void TakeViewPoint(double x, double y, double z);
  // The point of the section given by its height and width.
  void Take(double h, double w);
  // True once a pick has completed the line.
  bool Complete() const { return state_ == kBothPoints; }
  // The message key of the instruction for the next pick.
  const char* Instruction() const { return state_ == kFirstPoint ? "IDS_SECONDO_PUNTO" : "IDS_PRIMO_PUNTO"; }

 private:
  enum State { kNoPoint = -1, kBothPoints = 0, kFirstPoint = 1 };
  FreeGuideEditor& editor_;
  State state_;
};

}  // namespace wizard
