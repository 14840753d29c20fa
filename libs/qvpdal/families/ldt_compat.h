#pragma once
// The compatibility list of the LDT readers: entries "series|code" separated by ':', turned into a
// condition on a profile's series and code with bound values.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "libs/qvpdal/engine/descriptor.h"

namespace qvpdal {

// The (series, code) of each entry, empty entries skipped. The series is the text up to the first
// '|' after any leading '|'; the code is what follows that '|' ("A|B|C" gives "A" and "B|C").
std::vector<std::pair<std::string, std::string>> CompatibilityEntries(const char* list);
// True when the list holds at least one entry (a list of separators only holds none).
bool HasCompatibilityEntries(const char* list);
// The condition of the list: variant 1 tests profile 1, 2 profile 2, 3 profile 1 where rows
// without a profile 1 and with Direzione 1 pass too. Series and code match as written through
// LIKE, the lone "%" standing for every value.
desc::Condition CompatibilityCondition(const char* list, int32_t variant);

}  // namespace qvpdal
