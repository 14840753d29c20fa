#pragma once
// The settings that loading pieces changes, for loads run on worker threads.
#include "ldt/ldt_reader.h"

namespace ldt {

// True when applying `effects` would change nothing.
bool LoadEffectsInForce(const LoadEffects& effects);

// The settings that loads change (ApplyLoadEffects, and the model while it evaluates): taken
// before loads run on other threads, compared and put back after.
struct LoadSettingsState {
  int modelLavOrdinate = 0, modelParamYZ = 0;
  double headAngleA = 0, headAngleB = 0;
  int lavOrdinate = 0, paramYZ = 0, clamps = 0;  // of the runtime data, when there is one
  static LoadSettingsState Current();
  void Restore() const;
  bool operator==(const LoadSettingsState&) const = default;
};

}  // namespace ldt
