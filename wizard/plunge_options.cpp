/*
 * Converts between a machining's stored plunge settings and the choices shown to a user. Of reads
 * the settings and works out which choices may change; StoreInto writes the choices back but
 * leaves the editable flags out of it.
 */
#include "wizard/plunge_options.h"

#include <algorithm>

#include "core/runtime_data.h"
#include "model/qcut.h"

namespace wizard {

namespace {
constexpr int kFeatureNoPath = 4;
enum { kPath = 0, kIntermediate = 1, kFinal = 2 };
enum : int { kFinishing = 1, kRoughingAndFinishing = 3 };
}  // namespace

PlungeOptions PlungeOptions::Of(const QCut& cut) {
  PlungeOptions o;
  o.alongZ = cut.passModes[kPath] == 1;
  // Stored values count from 1, so 1, 2, 3 become 0, 1, 2; a stored 0 gives -1 and is clamped to
  // 0.
  o.intermediate = std::clamp(cut.passModes[kIntermediate] - 1, 0, 2);
  // A final roughing alone is offered as finishing.
  o.final = cut.passModes[kFinal] == kRoughingAndFinishing ? 1 : 0;
  o.avoidScrews = cut.screwInterference != 0;
  o.pathEditable = !(cpdata && ((cpdata->MachineDescription.Features & kFeatureNoPath) || cpdata->DisableForcingLunestaZpath));
  const bool lavOrProbing = cut.Lav.kind == 0 || cut.IsProbing();
  // A blade qualifies at any depth count, other machinings from 3.
  o.intermediateEditable = !lavOrProbing && (cut.IsBlade() || cut.depthRepeat.countV.offset >= 3);
  o.finalEditable = !lavOrProbing;
  return o;
}

void PlungeOptions::StoreInto(QCut& cut) const {
  cut.passModes[kPath] = alongZ ? 1 : 0;
  cut.passModes[kIntermediate] = static_cast<uint8_t>(std::clamp(intermediate, 0, 2) + 1);
  cut.passModes[kFinal] = final == 1 ? kRoughingAndFinishing : kFinishing;
  cut.screwInterference = avoidScrews ? 1 : 0;
}

}  // namespace wizard
