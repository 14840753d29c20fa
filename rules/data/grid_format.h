#pragma once
// Cell texts of the rules grids: a table value written by its column's kind (text, boolean,
// integer, real, image index) with the column's format and null text, and the split of a text
// at a separator that the boolean formats ("Yes|No") use.
#include <string>
#include <string_view>
#include <vector>

#include "rules/data/db_value.h"

namespace BVT_Lib {

enum GridColumnKind : int { kGridText = 0, kGridBool = 1, kGridInt = 2, kGridReal = 3, kGridImage = 4 };

// The text of a value in a column of that kind. `format`: for booleans the true and false texts
// joined by "|", for numbers a format with one %-placeholder (an unusable one falls back to the
// plain number). A NULL shows the null value. A value that is not of the kind throws
// DbValueConversionError.
std::string FormatGridValue(int kind, std::string_view format, const DbValue& nullValue, const DbValue& value);

// Splits the text at every separator; a text equal to the marker gives nothing, a trailing
// separator one empty piece. Throws std::invalid_argument for no result or an empty separator.
void StringArray_FromStream(std::string_view text, std::string_view separator, std::string_view marker,
                            std::vector<std::string>* result);

// A value as a boolean the way the variant conversion takes it; NULL gives the default, a text
// that is neither "True"/"False" nor a number throws DbValueConversionError.
bool DBValue_ToBool(const DbValue* value, bool def);

// A number written with a printf format of one number placeholder, whatever the process locale;
// false (and nothing written) when the format is not exactly one placeholder of that kind.
bool FormatWholeNumber(std::string_view format, long value, std::string& out);
bool FormatRealNumber(std::string_view format, double value, std::string& out);

}  // namespace BVT_Lib
