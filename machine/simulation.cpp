/*
 * Advances simulations by one tick per call and reports through a view or output values, leaving
 * the timing to the caller. A tick of the path simulation serves waiting clamp frames first, then
 * interpolated steps, then the next tool move, which may itself fill the other two queues. The two
 * steppers count up to 100 and repeat. The play commands guard the state and tie the undo snapshot
 * to the run that pushed it.
 */
#include "machine/simulation.h"

#include <algorithm>
#include <cmath>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "platform/numbers.h"
#include "platform/ui_service.h"

namespace machine {

// Moves, view and clamp list are held by reference and must outlive this object; ticks write clamp
// positions back into the list.
IsoPathSimulation::IsoPathSimulation(const ToolMoves& moves, SimulationView& view,
                                     std::vector<int32_t>& clamps, COperationList* ops,
                                     SimulationLimits limits)
    : moves_(moves), view_(view), clamps_(clamps), ops_(ops), limits_(limits) {}

void IsoPathSimulation::Start(uint32_t nowMs) {
  step_ = 0;
  prev_.reset();
  queue_.clear();
  clampFrames_.clear();
  lastTick_ = nowMs;
  running_ = true;
}

bool IsoPathSimulation::Tick(uint32_t nowMs, uint32_t* holdMs) {
  if (holdMs) *holdMs = 0;
  if (!running_) return false;
  // Two ticks in the same millisecond count as one millisecond apart.
  const uint32_t length = std::max<uint32_t>(1, nowMs - lastTick_);
  // A 10 ms tick gives 100, so 2 mm covered in one tick is 200 mm/s. The unsigned difference above
  // stays right when the millisecond counter wraps.
  const double ticksPerSecond = 1000.0 / length;
  lastTick_ = nowMs;

  // A clamp move finishes before the path goes on. The head stands at the clamp's position in mm
  // plus the grip: 1250000 with a grip of 50 gives 1300.
  if (!clampFrames_.empty()) {
    const ClampFrame f = clampFrames_.front();
    clampFrames_.pop_front();
    if (f.clamp >= 0 && static_cast<size_t>(f.clamp) < clamps_.size()) clamps_[f.clamp] = f.position;
    view_.MoveClamp(f.clamp, f.position, f.position / 1000.0 + limits_.clampGrip);
    if (holdMs) *holdMs = 100;
    return true;
  }
  if (step_ >= moves_.size() && queue_.empty()) {
    End();
    return false;
  }
  if (!queue_.empty()) {
    const CToolMove m = queue_.front();
    queue_.pop_front();
    Show(m, holdMs);
    return true;
  }
  CToolMove move = moves_.moves[step_++];
  if (!prev_ && step_ < moves_.size()) {
    prev_ = move;
    move = moves_.moves[step_++];
  }
  // If either end is no position there is nothing to interpolate: the move is shown at once and
  // the last speeds stay.
  if (prev_ && prev_->IsPosition() && move.IsPosition()) {
    const ToolMoveCoordinates a = prev_->GetCoordinates(), b = move.GetCoordinates();
    const double distance = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) +
                                      (b.z - a.z) * (b.z - a.z));
    // The axes turn together, so the larger of the two changes counts: B by 10 and C by 30 gives
    // 30.
    const double angle = std::max(std::fabs(b.c - a.c), std::fabs(b.b - a.b));
    const double linear = ticksPerSecond * distance, angular = ticksPerSecond * angle;
    double lf = 1.0, af = 1.0;
    const bool feedMove = move.Kind() == CToolMove::kPathPoint;
    if (!feedMove) {
      if (linear > limits_.maxLinearSpeed) lf = linear / limits_.maxLinearSpeed;
    } else {
      const double limit = b.speed * 60;
      if (limit > 0 && linear > limit) lf = linear / limit;
    }
    if (angular > limits_.maxAngularSpeed) af = angular / limits_.maxAngularSpeed;
    // The larger factor splits both motions, so they stay in step: factors 2 and 4 give four
    // ticks.
    const int n = std::max(1, static_cast<int>(std::max(lf, af)));
    linear_ = linear / n;
    angular_ = angular / n;
    view_.SetSpeedText("LIN_SPEED:" + platform::FormatFixed(linear_, 1) + "mm/s ANG_SPEED:" +
                       platform::FormatFixed(angular_, 1) + "\xC2\xB0/s");
    if (n >= 2) {
      for (int w = 1; w < n; ++w) {
        const double f = static_cast<double>(w) / n;
        auto lerp = [f](double u, double v) { return u + (v - u) * f; };
        // The steps carry the target move's index, so Show marks the same operation throughout.
        // With n = 3 they lie at 1/3 and 2/3 of the way.
        queue_.emplace_back(CToolMove::kPosition0, move.Index(), feedMove ? 4 : 2, lerp(a.x, b.x),
                            lerp(a.y, b.y), lerp(a.z, b.z), lerp(a.b, b.b), lerp(a.c, b.c),
                            b.speed, b.secondCode);
      }
      // The move itself ends its run of steps, so the head reaches every point of the path.
      queue_.push_back(move);
      move = queue_.front();
      queue_.pop_front();
    }
  }
  Show(move, holdMs);
  return true;
}

void IsoPathSimulation::Show(const CToolMove& m, uint32_t* holdMs) {
  prev_ = m;
  if (m.IsPosition()) {
    view_.PlaceHead(m);
  } else if (m.Kind() == CToolMove::kCommand) {
    view_.ChangeTool(m.GetCommand().text, m.GetCommand().value);
    if (holdMs) *holdMs = 1000;
  } else if (m.Kind() == CToolMove::kIndexPair) {
    const ToolMoveIndexPair p = m.GetIndexPair();
    // A clamp number past the end grows the list, with new clamps starting at 0. A negative number
    // has no stored position, so its start equals its target and a single frame results.
    if (p.first >= 0 && static_cast<size_t>(p.first) >= clamps_.size()) clamps_.resize(p.first + 1, 0);
    const int32_t from = p.first >= 0 ? clamps_[p.first] : p.second;
    const int32_t d = p.second - from;
    int32_t at = from;
    if (d != 0)
      for (int k = 0; k < 16; ++k) clampFrames_.push_back({p.first, at += d / 16});
    // Integer division loses a rest, so the exact target closes the run: from 0 to 1000 the
    // sixteen steps of 62 reach 992, then 1000 follows.
    clampFrames_.push_back({p.first, p.second});
    // The first frame now, the others one per tick.
    const ClampFrame f = clampFrames_.front();
    clampFrames_.pop_front();
    if (p.first >= 0) clamps_[p.first] = f.position;
    view_.MoveClamp(f.clamp, f.position, f.position / 1000.0 + limits_.clampGrip);
    if (holdMs) *holdMs = 100;
  }
  // Index 0 and indices past the list leave the marks as they are.
  if (ops_ && m.Index() >= 1 && static_cast<size_t>(m.Index()) < ops_->items.size()) {
    for (auto& op : ops_->items) op->state = 0;
    ops_->items[m.Index()]->state = 1;
  }
}

void IsoPathSimulation::End() {
  running_ = false;
  step_ = 0;
  queue_.clear();
  clampFrames_.clear();
  view_.SetSpeedText("");
  view_.Finished();
}

void PathStepper::SetSimStep(int step) { simStep_ = std::clamp(step, 1, 10); }

void PathStepper::Start(int firstRepetitions, int secondRepetitions) {
  step_ = 0;
  countA_ = std::max(0, firstRepetitions);
  countB_ = std::max(0, secondRepetitions);
  repA_ = repB_ = 0;
}

bool PathStepper::Tick(int* position) {
  if (step_ > 100) {
    // A nonzero second count replaces the first: counts 3 and 0 give four runs, 3 and 1 give two.
    if (countA_ == 0 && countB_ == 0) return false;
    if (countB_ == 0) {
      if (countA_ <= repA_) return false;
      ++repA_;
    } else {
      if (countB_ <= repB_) return false;
      ++repB_;
    }
    step_ = 0;
  }
  if (position) *position = std::min(step_, 100);
  step_ += simStep_;
  return true;
}

std::vector<SimCutInfo> BuildSimulationPlan(const std::vector<SimCutInfo>& cuts, int idMachine) {
  std::vector<SimCutInfo> plan;
  // Walked backwards, so machinings of equal clamp step end up in reverse input order. Muted ones
  // drop out before the sides are examined and have no say in them.
  for (auto it = cuts.rbegin(); it != cuts.rend(); ++it)
    if (!it->muted) plan.push_back(*it);
  bool any0 = false, any180 = false;
  for (const SimCutInfo& c : plan) any0 |= c.side == 0, any180 |= c.side == 180;
  const int fill = (idMachine == 0 || idMachine == 1 || any0 || !any180) ? 0 : 180;
  for (SimCutInfo& c : plan)
    if (c.side == -1) c.side = fill;
  // A stable sort: machinings of one step run in a predictable order.
  std::stable_sort(plan.begin(), plan.end(),
                   [](const SimCutInfo& a, const SimCutInfo& b) { return a.clampStep < b.clampStep; });
  return plan;
}

void HeadAnimation::Start(int repetitions) {
  step_ = 0;
  count_ = repetitions < 0 ? 0 : repetitions;
  rep_ = 0;
  x_ = y_ = z_ = 0;
  lifted_ = false;
}

bool HeadAnimation::Tick(bool clampSteps) {
  if (step_ > 100) {
    // One run plus count_ repeats; the step is reset here, so a further tick begins again.
    if (count_ == 0 || count_ <= rep_) {
      step_ = 0;
      return false;
    }
    ++rep_;
    step_ = 0;
  }
  lifted_ = false;
  // Step ranges and the offsets they set; 9 leaves a value as it is.
  struct Row {
    int upTo, x, y, z;
    bool lift;
  };
  static const Row rows[] = {{10, 9, 9, -2, true}, {20, 9, 9, 0, false},  {40, 9, 9, -1, false},
                             {45, 0, 1, 9, false}, {50, 1, 1, 9, false},  {55, 1, 0, 9, false},
                             {60, 1, -1, 9, false}, {65, 0, -1, 9, false}, {70, -1, -1, 9, false},
                             {75, -1, 0, 9, false}, {80, -1, 1, 9, false}, {85, 0, 1, 9, false},
                             {90, 0, 0, 9, false}, {95, 9, 9, -2, false}, {1 << 30, 9, 9, 9, true}};
  // The first row that reaches the step applies: at step 42 X and Y become 0 and 1 while Z keeps
  // the -1 from steps 21 to 40. The last row catches the rest.
  for (const Row& r : rows)
    if (step_ <= r.upTo) {
      if (r.x != 9) x_ = r.x;
      if (r.y != 9) y_ = r.y;
      if (r.z != 9) z_ = r.z;
      lifted_ = r.lift && clampSteps;
      break;
    }
  step_ += simStep_;
  return true;
}

bool SimulationCommands::Play(bool iso, const ToolMoves* moves) {
  // Resuming keeps the mode and snapshot of the interrupted run; a fresh start below records them.
  if (state_ == kPaused) {
    state_ = kRunning;
    if (startTimer) startTimer();
    return true;
  }
  if (state_ == kRunning) return false;
  if (iso && (!moves || moves->moves.empty())) {
    platform::Ui().MessageBox(GetMessageText("SIMU_PATH_MISSING"), "Tornix", platform::MB_OK);
    return false;
  }
  previousMode_ = doc_.m_nFunction;
  pushedDepth_ = 0;
  if (!iso && doc_.m_currentBar) {
    doc_.PushUndo("START_SIMULATION");
    pushedDepth_ = doc_.UndoDepth();
  }
  doc_.m_nFunction = iso ? FUNCTION_SIMULATE_ISO : FUNCTION_SIMULATE_ALL;
  state_ = kRunning;
  if (startTimer) startTimer();
  return true;
}

void SimulationCommands::Pause() {
  if (state_ != kRunning) return;
  if (stopTimer) stopTimer();
  state_ = kPaused;
}

void SimulationCommands::Stop() {
  if (state_ == kStopped) return;
  if (stopTimer) stopTimer();
  state_ = kStopped;
  // Only FUNCTION_TEST_DXF is restored; any other earlier mode ends as FUNCTION_NONE.
  doc_.m_nFunction = previousMode_ == FUNCTION_TEST_DXF ? FUNCTION_TEST_DXF : FUNCTION_NONE;
  // Only the snapshot this simulation pushed, and only while it is still the newest one.
  if (pushedDepth_ > 0 && doc_.UndoDepth() == pushedDepth_) doc_.RevertToUndoSnapshot();
  pushedDepth_ = 0;
}

}  // namespace machine
