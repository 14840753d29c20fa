/*
 * Moves the machining head's selectors, by button or by a sweep driven tick by tick. SweepKindOf
 * picks the sweep from the cut, Start resets the counter, and a running Tick has the dialog place
 * the head before it advances the selectors. The caller owns the selectors and passes them in, so
 * the sweep itself keeps just its kind, step and running state.
 */
#include "wizard/head_position.h"

#include <algorithm>

#include "model/cmachpath.h"
#include "model/qcut.h"

namespace wizard {

void ApplyButton(HeadSelectors& s, HeadButton button) {
  switch (button) {
    case HeadButton::XMinus: s.x = -1; break;
    case HeadButton::XPlus: s.x = 1; break;
    case HeadButton::Centre: s.x = s.z = s.y = 0; break;
    case HeadButton::YPlus: s.y = 1; break;
    case HeadButton::YMinus: s.y = -1; break;
    case HeadButton::ZMinus: s.z = -1; break;
    case HeadButton::ZPlus: s.z = 1; break;
    case HeadButton::ZDis: s.z = -2; break;
    case HeadButton::Ins: s.x = 0, s.z = 1, s.y = -2; break;
    case HeadButton::Blade1: s.position = 0; break;
    case HeadButton::Blade2: s.position = 30; break;
    case HeadButton::BladeCentre: s.position = 50; break;
    case HeadButton::Blade3: s.position = 70; break;
    case HeadButton::Blade4: s.position = 100; break;
  }
}

SweepKind SweepKindOf(const QCut& cut) {
  if (cut.IsBlade() || cut.Lav.kind == -1) return kSweepBlade;
  if (cut.Lav.kind == 0 && cut.Lav.machPath) return kSweepPath;
  return kSweepDrill;
}

void HeadSweep::Start(SweepKind kind, HeadSelectors& s, int simStep) {
  kind_ = kind;
  // A step of 0 would leave the counter standing still and the sweep would not end.
  step_ = std::max(1, simStep);
  s.counter = 0;
  s.position = 0;
  s.repetition = 1;
  running_ = true;
}

namespace {

// The drilling sweep's selectors at counter c: the depths, then once round the position.
void DrillSelectors(HeadSelectors& s, unsigned c) {
  struct Row {
    unsigned upTo;
    int x, y;
  };
  // From 41 to 90 z is left alone, so at small steps the round keeps the -1 set before it. Counter
  // 48, for example, falls in the row up to 50 and gives x 1, y 1.
  if (c <= 10) s.z = -2;
  else if (c <= 20) s.z = 0;
  else if (c <= 40) s.z = -1;
  else if (c > 90) s.z = 0;
  static constexpr Row kRound[] = {{45, 0, 1},  {50, 1, 1},   {55, 1, 0},  {60, 1, -1}, {65, 0, -1},
                                   {70, -1, -1}, {75, -1, 0}, {80, -1, 1}, {85, 0, 1},  {90, 0, 0}};
  if (c <= 40 || c > 90) return;
  for (const Row& r : kRound)
    if (c <= r.upTo) {
      s.x = r.x, s.y = r.y;
      return;
    }
}

}  // namespace

void HeadSweep::Tick(HeadSelectors& s, bool collisionActive, bool collision, bool stopOnCollision, int depthPositions,
                     const Actions& actions) {
  if (!running_) return;
  const bool hit = collisionActive && collision;
  if (hit && stopOnCollision) {
    running_ = false;
    return;
  }
  const unsigned limit = kind_ == kSweepPath ? 1000 : 100;
  if (s.counter > limit) {
    // With three depth positions the blade runs passes 1, 2 and 3, the counter going back to 0
    // between them.
    if (kind_ == kSweepBlade && depthPositions > s.repetition) {
      ++s.repetition;
      s.counter = 0;
    } else {
      running_ = false;
    }
    if (hit && actions.tellCollision) actions.tellCollision();
  }
  // The selectors set by the previous tick are placed here. At step 1 a blade reaches position 100
  // as the counter moves to 102, so the tick that ends the sweep still has to place that position.
  if (actions.place) actions.place();
  switch (kind_) {
    case kSweepBlade:
      if (s.counter <= limit) {
        s.position = static_cast<int>(s.counter);
        s.counter += 2 * step_;
      }
      break;
    case kSweepPath:
      if (s.counter <= limit) {
        s.position = static_cast<int>(s.counter);
        s.counter += step_;
      }
      break;
    case kSweepDrill:
      DrillSelectors(s, s.counter);
      s.counter += step_;
      break;
  }
}

std::vector<std::string> EncumbranceKeys(const QCut& cut) {
  std::vector<std::string> keys = {"IDS_NON_DEF_DRILL", "IDS_NULLO"};
  const bool square = (cut.alpha == 0 || cut.alpha == 180) && (cut.beta == 90 || cut.beta == -90);
  if (!square)
    for (const char* k : {"IDS_UTENSILE", "IDS_PUTEN1", "IDS_PUTEN2", "IDS_MANDRINO", "IDS_STRUTTURA"}) keys.push_back(k);
  return keys;
}

bool EncumbranceEditable(const QCut& cut, bool optionOn, bool defining, int machineType) {
  if (!optionOn || !defining) return false;
  if (machineType != 13) return true;
  const double a = cut.alpha, b = cut.beta;
  const bool pair = (a == 0 || a == 180) && (b == 90 || b == -90);
  const bool oblique = a != 90 && a != 270 && b != 0 && b != 180 && b != -180;
  // Alpha 45 with beta 90 is refused; alpha 90 with beta 45 is allowed, and so is alpha 0 with
  // beta 90, which pair exempts.
  return !(oblique && !pair);
}

}  // namespace wizard
