#pragma once
// Path and date helpers of the lot data library. Paths are in their Windows form
// ("C:\Tak\Lotti\L1.KPX") or host paths, where "/" separates as "\" does; the two that look at
// the disk map them to host files first.
#include <string>
#include <string_view>

#include "libs/lottara/lottara_api.h"

namespace lottara {

// The text with a backslash appended when its last character is not one (empty stays empty).
LOTTARA_API std::string AddTrailingBackslash(std::string_view text);
// The text without its last character when that is a backslash.
LOTTARA_API std::string RemoveTrailingBackslash(std::string_view text);
// The part after the last backslash, without the last dot and what follows it; a dot before that
// backslash does not count ("C:\a.b\lot" gives "lot").
LOTTARA_API std::string ExtractFileTitle(std::string_view path);
// The name between the last two backslashes ("C:\x\L123\" gives "L123", "C:\x\L123" gives "x").
LOTTARA_API std::string ExtractParentFolderName(std::string_view path);
// The path up to and including its last backslash at a position above 0; the whole path when
// there is none.
LOTTARA_API std::string FolderOfPath(std::string_view path);
// True when the folder exists.
LOTTARA_API bool FolderExists(std::string_view folder);
// True when the path exists and is not a folder.
LOTTARA_API bool IsExistingFile(std::string_view path);
// Today's date with a two-digit year, in the order and with the separator of the user's date
// format (month-day-year, day-month-year or year-month-day).
LOTTARA_API std::string GetLocalDateText();
// The date text for a given day in an order (0 month-day-year, 1 day-month-year, 2
// year-month-day) and separator; the rule GetLocalDateText applies.
LOTTARA_API std::string FormatDateText(int year, int month, int day, int order, std::string_view separator);
// The order and separator a strftime date format ("%d/%m/%y", "%m/%d/%Y", "%Y-%m-%d") gives;
// day-month-year with "/" when the format names no day, month and year.
LOTTARA_API void DateOrderOfFormat(std::string_view format, int& order, std::string& separator);

}  // namespace lottara
