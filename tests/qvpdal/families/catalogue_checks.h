#pragma once
// Checks shared by the tests of the profile catalogue, links, blocks, contacts and joints: texts that
// try to change SQL, and caller records and buffers with guard bytes on both sides.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/qvpdal/families/caller_guard.h"

#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/engine/query_files.h"

namespace qvpdal::test {

// Points the query folder where no query file is: every query is then missing.
inline void WithoutQueryFiles(const std::string& folder) {
  SetSqlFolder(folder + "/");
  ClearCompiledQueries();
  ClearQueryFileCache();
}

// Quotes, statement ends, comments, LIKE wildcards, backslashes and 8-bit text.
inline const std::vector<std::string>& HostileTexts() {
  static const std::vector<std::string> texts = {
      "O'Neil", "a;b", "x' OR '1'='1", "'; DELETE FROM Profili; --", "-- c", "/* c */", "%", "a%b", "_x", "%%d %s",
      "back\\slash\\", "\xe8\xe0\xf9 8-bit"};
  return texts;
}


// A text buffer of N bytes between guards.
template <size_t N>
struct GuardedText : Guarded<char[N]> {
  char* get() { return this->value; }
  std::string str() const { return std::string(this->value, strnlen(this->value, N)); }
};

}  // namespace qvpdal::test
