/*
 * Collects a list's numbered piece names in one pass over its entries.
 */
#include "app/piece_list_file.h"

#include "platform/ini.h"
#include "platform/text.h"

std::map<int, std::string> ReadPieceListNames(const std::string& list) {
  const int count = platform::IniReadInt(list, "COUNT", "NUM_PIECES", 1);
  std::map<int, std::string> named;
  for (const auto& [key, value] : platform::IniSectionEntries(list, "PIECES")) {
    const std::string upper = platform::ToUpper(key);
    // Leaves room for ten digits, as many as the largest int has.
    if (upper.rfind("PIECE_", 0) != 0 || upper.size() > 16) continue;
    const std::string digits = upper.substr(6);
    const int n = platform::IniParseInt(digits);
    // PIECE_07 is refused: 7 prints as "7", not "07".
    if (n >= 1 && n <= count && std::to_string(n) == digits) named.emplace(n, value);
  }
  return named;
}
