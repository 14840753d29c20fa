#pragma once
// Fields of a machining record that the machining object has no member for: they travel with the
// machining (its first GUID, which the undo copy keeps) so that a piece read and written again
// keeps them. Machinings never read from a file have the defaults.
#include <cstdint>
#include <string>

class QCut;

namespace ldt {

struct CutFileFields {
  uint8_t priority = 0;
  uint8_t zeroDisengage = 0;
  uint8_t stopCode = 0;
  uint8_t screwInterference = 0;
  uint8_t obstruction = 0;
  uint8_t compilerRef = 0;
  uint8_t separationOrder = 0;
  uint16_t cutFlagWord = 0;  // record offset 760
  std::string note;          // 40
  bool operator==(const CutFileFields&) const = default;
};

// The fields of `cut` (defaults when none were stored).
CutFileFields GetCutFileFields(const QCut& cut);
void SetCutFileFields(const QCut& cut, const CutFileFields& fields);
// Forgets the fields of a machining that is deleted for good.
void ForgetCutFileFields(const QCut& cut);

}  // namespace ldt
