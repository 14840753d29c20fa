#pragma once
// The taps and thread mills a recognition run may use. Their data (the thread, the pre-hole,
// the extra depth, whether recognition may use the tool) live in the recognition's tool table,
// which is kept by another library: it hands its records in through a source installed at start.
// Without a source every tap is filled with the defaults, which no list keeps.
#include <cstdint>
#include <string>

class QUtensile;

namespace recognition {

struct TapToolRecord {
  int status = -1;  // 1 data found, 0 defaults used, -1 not a tap or mill
  uint8_t valid = 0;
  double pitch = 0;
  double threadDiameter = 0;  // nominal
  double threadLength = 0;    // 0: the tool threads the whole depth
  double prehole = 0;         // the stored pre-hole, whether or not it is drilled
  uint8_t preholeEnabled = 0;
  uint8_t canThread = 0;      // the user lets recognition use it
  uint8_t threadMill = 0;     // a mill that cuts the thread (tool kind 0)
  double addDepth = 0;
  std::string special;        // special tapping macro, empty when none
  const QUtensile* tool = nullptr;
};

// Fills the record from the tool; the status as TapToolRecord has it.
using TapToolSource = int (*)(TapToolRecord& record, const QUtensile* tool);
void SetTapToolSource(TapToolSource source);

// The record of the tool through the installed source, or the defaults without one: status -1
// for no tool or one that is neither a mill nor a tap, else 0 with the tool's diameter, no
// pitch and TAPTOOL_ADD_DEPTH.
int FillTapToolRecord(TapToolRecord& record, const QUtensile* tool);
void FreeTapToolRecord(TapToolRecord* record);

// The diameter drilled before the thread: the stored pre-hole, else the nominal diameter less
// the pitch; 0 when neither is known.
double GetTapPredrillDiameter(const TapToolRecord& record, bool threadMill);

}  // namespace recognition
