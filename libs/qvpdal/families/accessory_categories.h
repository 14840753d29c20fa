#pragma once
// The category list of the accessories listed by category: codes separated by commas, each
// optionally between single quotes ("FERR, 'GUARN'"). It becomes a condition of bound values; any
// other text (an SQL fragment, a quote inside a code) is refused.
#include <cstdint>
#include <string>
#include <vector>

#include "libs/qvpdal/engine/descriptor.h"

namespace qvpdal {

// The codes of the list; throws DalError when the text is not such a list.
std::vector<std::string> CategoryCodes(const char* list);
// "Categoria IN (?, ...)" (no code: no accessory).
desc::Condition CategoryCondition(const char* list, int32_t variant);

}  // namespace qvpdal
