#pragma once
// The LAV macro language: word splitting, keywords and reserved names.
#include <string>
#include <string_view>
#include <vector>

struct LavKeyword {
  const char* name;
  int operands;  // INPUT: 5 (6 with LENGTH)
  int code;      // 0 for NAME and INPUT, which make no statement
  unsigned mask;
};

// The keyword of that word (any case), or null.
const LavKeyword* FindLavKeyword(std::string_view word);
// The keyword of a statement code, or null.
const LavKeyword* FindLavKeywordByCode(int code);
// The 18 reserved names in their fixed order (functions first).
const std::vector<std::string>& LavReservedNames();
bool IsLavReservedName(std::string_view name);

// Splits a LAV file into its words: lines of at most 1023 characters, '&' comment lines, the
// separators blank, tab, comma, CR, LF and control-6, double quotes, 0xFF ending a line, words
// of at most 127 characters. An empty word is never stored, not even a quoted empty text; the
// last word of a file without a final line break is kept.
std::vector<std::string> SplitLavWords(std::string_view text);
