#pragma once
// The rules of the simulations, one tick at a time, without a timer or a window: the head
// following the tool moves (ISO path simulation), the step of a machining's own simulation, and
// the play, pause and stop commands over the document. A timer driver calls Tick; a view shows
// what SimulationView receives.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ldt/operations.h"
#include "machine/tool_paths.h"

class CCAMDoc;
class QCut;

namespace machine {

constexpr int FUNCTION_SIMULATE_ISO = 19;

// What the simulation shows; the view implements it, the tests record it.
class SimulationView {
 public:
  virtual ~SimulationView() = default;
  virtual void PlaceHead(const CToolMove&) {}
  // The head on a machining of the machining simulation: its angles, at (x, y, z) of its path.
  virtual void PlaceHeadOnMachining(const QCut&, double /*x*/, double /*y*/, double /*z*/) {}
  virtual void ChangeTool(const std::string& /*name*/, int /*number*/) {}
  // The head at a clamp being moved, clamp `clamp` at `position` (thousandths).
  virtual void MoveClamp(int /*clamp*/, int32_t /*position*/, double /*headX*/) {}
  virtual void SetSpeedText(const std::string&) {}
  virtual void Finished() {}
};

struct SimulationLimits {
  double maxLinearSpeed = 966.0;   // mm/s
  double maxAngularSpeed = 135.0;  // degrees/s
  int32_t clampGrip = 0;           // mm added to the head's X at a clamp
};

// The head along the tool moves, with the speeds limited against the measured tick length.
class IsoPathSimulation {
 public:
  IsoPathSimulation(const ToolMoves& moves, SimulationView& view, std::vector<int32_t>& clamps,
                    COperationList* ops = nullptr, SimulationLimits limits = {});

  // Starts from the first move; `nowMs` is the time of the start (the first tick measures
  // from it).
  void Start(uint32_t nowMs);
  // One tick at time `nowMs`; false once the simulation has ended. `holdMs` receives how long the
  // shown move keeps the head still (tool change, clamp frame), 0 otherwise.
  bool Tick(uint32_t nowMs, uint32_t* holdMs = nullptr);
  bool Running() const { return running_; }
  size_t Step() const { return step_; }
  // The last tick's speeds (mm/s, degrees/s) as shown.
  double LinearSpeed() const { return linear_; }
  double AngularSpeed() const { return angular_; }

 private:
  void Show(const CToolMove& m, uint32_t* holdMs);
  void End();
  const ToolMoves& moves_;
  SimulationView& view_;
  std::vector<int32_t>& clamps_;
  COperationList* ops_;
  SimulationLimits limits_;
  size_t step_ = 0;
  uint32_t lastTick_ = 0;
  std::optional<CToolMove> prev_;
  std::deque<CToolMove> queue_;
  struct ClampFrame {
    int clamp;
    int32_t position;
  };
  std::deque<ClampFrame> clampFrames_;
  bool running_ = false;
  double linear_ = 0, angular_ = 0;
};

// The steps of a machining's simulation along its path: positions 0, s, 2s, ... up to 100 for
// each repetition.
class PathStepper {
 public:
  // The step per tick; kept within 1..10 (a step of 0 would never advance).
  void SetSimStep(int step);
  int SimStep() const { return simStep_; }
  void Start(int firstRepetitions, int secondRepetitions);
  // One tick: false when the machining and its repetitions are done. `position` receives the
  // path position to show.
  bool Tick(int* position);

 private:
  int simStep_ = 1;
  int step_ = 0;
  int countA_ = 0, countB_ = 0, repA_ = 0, repB_ = 0;
};

// The head's animation around a machining that has no path to follow: per step the head's
// offsets X, Y, Z (-2..1) as the step table gives them, and whether the head is lifted for a
// clamp step change.
class HeadAnimation {
 public:
  void SetSimStep(int step) { simStep_ = step < 1 ? 1 : (step > 10 ? 10 : step); }
  void Start(int repetitions);
  // One tick: false when the machining and its repetitions are done.
  bool Tick(bool pieceHasClampSteps);
  int X() const { return x_; }
  int Y() const { return y_; }
  int Z() const { return z_; }
  bool Lifted() const { return lifted_; }
  int StepValue() const { return step_; }

 private:
  int simStep_ = 1, step_ = 0, count_ = 0, rep_ = 0;
  int x_ = 0, y_ = 0, z_ = 0;
  bool lifted_ = false;
};

// One machining of the automatic simulation of a piece.
struct SimCutInfo {
  int cut = 0;       // index in the piece's machining list
  int side = -1;     // 0 or 180 degrees, -1 undetermined
  int clampStep = 0;
  bool muted = false;
};
// The order of the automatic simulation: the active machinings, undetermined sides resolved
// (0 on machine types 0 and 1, or when any machining works from 0 or none from 180; else 180),
// by clamp step; machinings of the same step keep their order. Empty: none active.
std::vector<SimCutInfo> BuildSimulationPlan(const std::vector<SimCutInfo>& cuts, int idMachine);

// Play, pause and stop over the document: the state, the timer and the undo snapshot that the
// machining simulation pushes at its start.
class SimulationCommands {
 public:
  enum State : int16_t { kStopped = 0, kPaused = 1, kRunning = 2 };
  explicit SimulationCommands(CCAMDoc& doc) : doc_(doc) {}

  std::function<void()> startTimer, stopTimer;

  // Machining simulation (mode 13) or, with `iso`, the ISO path simulation (mode 19) of `moves`
  // (false with no moves: "SIMU_PATH_MISSING" is shown). Play while paused resumes.
  bool Play(bool iso = false, const ToolMoves* moves = nullptr);
  void Pause();
  // Stops and puts the piece back from the snapshot this simulation pushed, if it did.
  void Stop();
  // The simulation reached its end: as Stop.
  void Finish() { Stop(); }
  State state() const { return state_; }

 private:
  CCAMDoc& doc_;
  State state_ = kStopped;
  int previousMode_ = 0;
  // Undo depth right after the simulation's own snapshot; 0 when it pushed none.
  size_t pushedDepth_ = 0;
};

}  // namespace machine
