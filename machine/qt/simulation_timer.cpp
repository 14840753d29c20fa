/*
 * Feeds a tick callback from a precise Qt timer with the milliseconds since construction,
 * stretching a period when the tick asks for a hold and ending the run when it returns false.
 */
#include "machine/qt/simulation_timer.h"

namespace machine {

SimulationTimer::SimulationTimer(TickFn tick, int periodMs)
    : tick_(std::move(tick)), period_(periodMs < 1 ? 1 : periodMs) {
  clock_.start();
  timer_.setInterval(period_);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] { OnTimeout(); });
}

void SimulationTimer::Start() {
  holding_ = false;
  // Drops a hold that a pause interrupted, so the first period is normal.
  timer_.setInterval(period_);
  timer_.start();
}

void SimulationTimer::Pause() {
  timer_.stop();
  holding_ = false;
}

bool SimulationTimer::Step() {
  if (timer_.isActive()) return true;
  uint32_t hold = 0;
  const bool more = tick_(Now(), &hold);
  if (!more && finished) finished();
  return more;
}

void SimulationTimer::OnTimeout() {
  uint32_t hold = 0;
  if (!tick_(Now(), &hold)) {
    timer_.stop();
    if (finished) finished();
    return;
  }
  // A hold stretches this period instead of blocking the event loop.
  timer_.setInterval(hold > 0 ? static_cast<int>(hold) : period_);
}

}  // namespace machine
