#pragma once
// The GUID text of the data tables: 8-4-4-4-12 hexadecimal digits without braces or blanks,
// written in lower case, read in either case; and the boolean texts of the data library.
#include <string>
#include <string_view>

#include "core/guid.h"

namespace BVT_Lib {

// Lower-case 36-character text.
std::string GuidToString(const CMGuid& guid);
// Throws std::invalid_argument "CMGuid::FromString: Unable to convert string to guid".
CMGuid GuidFromString(std::string_view text);

std::string BoolToText(bool value);
// "True"/"False" (any case, trimmed); false when the text is neither and `result` is untouched.
bool TextToBool(std::string_view text, bool& result);
// The leading whole number of the text: 1 true, 0 false, else the default.
bool StringToBool(std::string_view text, bool def);
bool ParseBoolDigit(std::string_view text, bool& value);

}  // namespace BVT_Lib
