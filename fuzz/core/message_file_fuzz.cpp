// Arbitrary bytes as lines of a message file and as a time stamp.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/messages.h"
#include "core/string_lists.h"
#include "core/time_process.h"

// Splits the input at newlines and checks what each parsed line yields, then hands the whole input
// to the time stamp parser and the string comparison. A broken check traps, which the fuzzer
// reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  // Equality lets an empty last line through: "a\n" has size 2, and start reaches 2.
  while (start <= bytes.size()) {
    size_t end = bytes.find('\n', start);
    std::string_view line = bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::string key, text;
    if (MTranslator::ParseLine(line, key, text)) {
      if (key.empty() || key.find_first_of(" \t") != std::string::npos) __builtin_trap();
      if (text.size() > line.size()) __builtin_trap();  // escapes never lengthen a text
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  int y, mo, d, h, mi, s, ms;
  if (ParseTimeStamp(bytes, y, mo, d, h, mi, s, &ms) && (mo < 1 || mo > 12 || ms > 999)) __builtin_trap();
  std::string z(bytes);
  strnatcmp(z.c_str(), "x10");
  return 0;
}
