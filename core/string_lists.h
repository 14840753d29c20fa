#pragma once
// Source references for error texts, natural order, and lists of texts.
#include <climits>
#include <string>
#include <string_view>
#include <vector>

// Where an error was raised: method, source file and line.
struct CodeLocation {
  std::string Method;
  std::string File;
  int Line = 0;
};

// `text` alone when the file is empty and the line negative, else "text [file, line N]".
std::string FormatSourceRef(std::string_view text, std::string_view file, int line);
// "context: message" followed by the source reference.
std::string FormatErrorText(std::string_view context, std::string_view message,
                            std::string_view file, int line);
// "method: message".
std::string FormatMethodError(std::string_view method, std::string_view message);

// Natural order: digit runs compared by value, case ignored, white space skipped, underscore
// before every other character. -1, 0 or 1.
int strnatcmp(const char* a, const char* b);
inline int strnatcmp(const std::string& a, const std::string& b) {
  return strnatcmp(a.c_str(), b.c_str());
}
// Sorts in place in natural order (stable for equal items).
void SortStringArrayNatural(std::vector<std::string>& array);

// Pieces of `text` between occurrences of `delimiter` (see the rules in the source).
void TokenizeString(std::string_view delimiter, std::string_view marker,
                    std::vector<std::string>& array, std::string_view text);
// TokenizeString with failures caught: 1 on success, 0 otherwise or without an array.
int TokenizeStringSafe(std::string_view text, std::string_view delimiter, std::string_view marker,
                       std::vector<std::string>* array);
// Items joined; the separator only between non-empty text built so far and the next item.
std::string JoinStringArray(const std::vector<std::string>& array, std::string_view separator,
                            std::string_view def = "");
// Trimmed items separated by a one-character separator; the count.
int SplitString(std::string_view text, std::string_view separator, std::vector<std::string>& array);
// SplitString with each item converted to a real (empty items: 0 when keepEmpty, else skipped).
int SplitStringToReals(std::string_view text, std::string_view separator,
                       std::vector<double>& values, bool keepEmpty);
// Last index of an item equal to `text` without regard to case, -1 when none.
int FindStringNoCase(const std::vector<std::string>& array, std::string_view text);
// Exact match of any item.
bool StringArrayContains(const std::vector<std::string>& array, std::string_view text);
// atoi of the text; always true.
bool StringToInt(std::string_view text, int& value);

// Marker for "no start number" of GetNextFreeNumber.
inline constexpr int kNoStartNumber = INT_MIN;
// The next number not in the used set (see the source for the state it keeps).
int GetNextFreeNumber(int& ok, const std::vector<int>* used, int start = kNoStartNumber);
