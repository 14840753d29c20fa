#pragma once
// Where the machining head stands at one machining while the user moves it there by hand: the
// head-position selectors (start, centre or end along X and across in Y, the heights in Z, the
// place along a blade cut or a path), the buttons that set them, the sweep that steps the head
// through a fixed sequence of them, and the machining's manual encumbrance choice. Headless: the
// dialog places the head after each change and reports what its placement met.
#include <functional>
#include <string>
#include <vector>

class QCut;

namespace wizard {

// The selectors the head placement reads (the arguments of the machining's tool-path point).
struct HeadSelectors {
  int x = 0;         // -1 start, 0 none, 1 end along the machining
  int z = 0;         // -1 approach (full depth), -2 exit (disengaged), else neither
  int y = 0;         // -1 start, 0 none, 1 end across the machining
  int position = 0;  // 0..100 along a blade, 0..1000 (tenths of a percent) along a path
  unsigned counter = 0;  // the sweep's step counter
  int repetition = 0;    // the depth pass of a blade sweep (1 and more), 0 none
  // The percentage of the run the placement takes.
  double Percentage(bool onPath) const { return onPath ? position / 10.0 : position; }
};

// The dialog's buttons.
enum class HeadButton { XMinus, XPlus, Centre, YPlus, YMinus, ZMinus, ZPlus, ZDis, Ins, Blade1, Blade2, BladeCentre,
                        Blade3, Blade4 };
void ApplyButton(HeadSelectors& s, HeadButton button);

// The three sweeps, by their timer identifiers.
enum SweepKind : int { kSweepBlade = 100, kSweepDrill = 101, kSweepPath = 102 };
// A blade cut or a machine-path machining sweeps along its run, a LAV machining with a path
// along its path, any other around its position.
SweepKind SweepKindOf(const QCut& cut);

class HeadSweep {
 public:
  // What a tick asks of the dialog, in the order the tick asks it.
  struct Actions {
    std::function<void()> tellCollision;  // a collision was found in this run
    std::function<void()> place;          // the head at the machining where the selectors are
  };
  // `simStep` is the simulation step per tick (SIM_STEP, at least 1).
  void Start(SweepKind kind, HeadSelectors& s, int simStep);
  bool Running() const { return running_; }
  void Stop() { running_ = false; }
  SweepKind Kind() const { return kind_; }
  // One tick: the head placed where the selectors stand, then the selectors moved on. A tick past
  // the sweep's end stops it (a blade sweep starts its next depth pass instead while the
  // machining has `depthPositions` beyond it) and tells a collision, still placing the head.
  // `collisionActive`: collision detection is on for this simulation; `collision`: a placement
  // met something since the sweep started; with `stopOnCollision` that stops the sweep before
  // the head moves again.
  void Tick(HeadSelectors& s, bool collisionActive, bool collision, bool stopOnCollision, int depthPositions,
            const Actions& actions);

 private:
  SweepKind kind_ = kSweepDrill;
  int step_ = 1;
  bool running_ = false;
};

// The entries of the encumbrance list (message keys): a head square to a side machining offers
// only "not defined" and "none".
std::vector<std::string> EncumbranceKeys(const QCut& cut);
// Whether the user may change the encumbrance: the machine option on, a machining being defined,
// and on machine type 13 only for the angles that machine can take by hand.
bool EncumbranceEditable(const QCut& cut, bool optionOn, bool defining, int machineType);

}  // namespace wizard
