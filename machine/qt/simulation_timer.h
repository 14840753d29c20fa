#pragma once
// Drives a simulation's tick rules from a Qt timer: one tick per period, a tick may ask to hold
// the head still for a while (tool change, clamp frame), the run ends when the tick says so.
#include <QElapsedTimer>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace machine {

class SimulationTimer {
 public:
  // `tick(nowMs, holdMs)` returns false at the end of the simulation.
  using TickFn = std::function<bool(uint32_t nowMs, uint32_t* holdMs)>;
  SimulationTimer(TickFn tick, int periodMs = 10);

  void Start();
  void Pause();
  // One tick while paused (or stopped); false when the simulation has ended.
  bool Step();
  bool Active() const { return timer_.isActive() || holding_; }
  // Milliseconds since the driver was made (the clock the ticks get).
  uint32_t Now() const { return static_cast<uint32_t>(clock_.elapsed()); }

  std::function<void()> finished;

 private:
  void OnTimeout();
  TickFn tick_;
  int period_;
  QTimer timer_;
  QElapsedTimer clock_;
  bool holding_ = false;
};

}  // namespace machine
