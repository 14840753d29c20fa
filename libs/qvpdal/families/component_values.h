#pragma once
// The sixteen placement values of a component (record argument 0, a ComponentRecord) in record
// order: the compound profiles and the compound panels and glasses read and bind the same ones.
#include <span>
#include <vector>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/families/compounds.h"

// The values' columns, from Type to CorrectionDelta90.
#define DAL_COMPONENT_VALUE_COLUMNS                                                                 \
  DAL_CI(ComponentRecord, Type, 0, "Type", 0), DAL_CI(ComponentRecord, Reference, 0, "Reference", 0), \
      DAL_CR(ComponentRecord, Offset, 0, "Offset", 0), DAL_CR(ComponentRecord, Correction, 0, "Correction", 0), \
      DAL_CR(ComponentRecord, MinLimit, 0, "MinLimit", 0),                                          \
      DAL_CR(ComponentRecord, CorrectionL, 0, "CorrectionL", 0),                                    \
      DAL_CR(ComponentRecord, CorrectionH, 0, "CorrectionH", 0),                                    \
      DAL_CR(ComponentRecord, Force90DegAngles, 0, "Force90DegAngles", 0),                          \
      DAL_CR(ComponentRecord, Correction90, 0, "Correction90", 0),                                  \
      DAL_CR(ComponentRecord, Offset_X, 0, "Offset_X", 0), DAL_CR(ComponentRecord, Offset_Y, 0, "Offset_Y", 0), \
      DAL_CI(ComponentRecord, MirrorH, 0, "MirrorH", 0), DAL_CI(ComponentRecord, MirrorV, 0, "MirrorV", 0), \
      DAL_CF(ComponentRecord, Angle, 0, "Angle", 0),                                                \
      DAL_CR(ComponentRecord, CorrectionDelta, 0, "CorrectionDelta", 0),                            \
      DAL_CR(ComponentRecord, CorrectionDelta90, 0, "CorrectionDelta90", 0)

// The same values as the writers bind them.
#define DAL_COMPONENT_VALUES                                                                          \
  DAL_FI(ComponentRecord, Type, 0), DAL_FI(ComponentRecord, Reference, 0), DAL_FR(ComponentRecord, Offset, 0), \
      DAL_FR(ComponentRecord, Correction, 0), DAL_FR(ComponentRecord, MinLimit, 0),                    \
      DAL_FR(ComponentRecord, CorrectionL, 0), DAL_FR(ComponentRecord, CorrectionH, 0),                \
      DAL_FR(ComponentRecord, Force90DegAngles, 0), DAL_FR(ComponentRecord, Correction90, 0),          \
      DAL_FR(ComponentRecord, Offset_X, 0), DAL_FR(ComponentRecord, Offset_Y, 0),                      \
      DAL_FI(ComponentRecord, MirrorH, 0), DAL_FI(ComponentRecord, MirrorV, 0), DAL_FF(ComponentRecord, Angle, 0), \
      DAL_FR(ComponentRecord, CorrectionDelta, 0), DAL_FR(ComponentRecord, CorrectionDelta90, 0)

namespace qvpdal {

// The values `vals` of one record (argument 0) to bind.
inline std::vector<Value> ComponentValues(std::span<const desc::Val> vals, const ComponentRecord& r) {
  const ComponentRecord* p = &r;
  const void* args[] = {&p};
  return desc::Values(vals, args);
}

}  // namespace qvpdal
