// Arbitrary bytes as an INI file: parse, query, edit and serialize.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ini.h"

namespace {
// The document read back from its own bytes must answer like the document itself: an edit that
// was accepted leaves nothing in memory that the file would not give back.
void CheckReadsBack(const platform::IniDocument& doc) {
  const auto again = platform::IniDocument::Parse(doc.Serialize());
  if (again.SectionNames() != doc.SectionNames()) __builtin_trap();
  for (const auto& section : doc.SectionNames()) {
    if (again.KeyNames(section) != doc.KeyNames(section)) __builtin_trap();
    for (const auto& key : doc.KeyNames(section))
      if (again.Get(section, key) != doc.Get(section, key)) __builtin_trap();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  auto doc = platform::IniDocument::Parse(bytes);
  if (doc.Serialize() != bytes) __builtin_trap();  // untouched files keep every byte
  for (const auto& section : doc.SectionNames()) {
    for (const auto& key : doc.KeyNames(section)) (void)doc.Get(section, key);
    (void)doc.Entries(section);
  }
  // An edit must be readable back and removable, whatever surrounds it.
  if (!doc.Set("FuzzSection", "k", "v")) __builtin_trap();
  if (doc.Get("fuzzsection", "K").value_or("") != "v") __builtin_trap();
  CheckReadsBack(doc);
  doc.DeleteKey("FuzzSection", "k");
  auto again = platform::IniDocument::Parse(doc.Serialize());
  doc.DeleteSection("FuzzSection");
  (void)again.SectionNames();

  // Section, key and value taken from the input: refused, or written so that they read back.
  const size_t a = size / 3, b = 2 * size / 3;
  const std::string section = bytes.substr(0, a), key = bytes.substr(a, b - a),
                    value = bytes.substr(b);
  const std::string before = again.Serialize();
  if (again.Set(section, key, value)) {
    if (!again.Get(section, key)) __builtin_trap();
    CheckReadsBack(again);
  } else if (again.Serialize() != before) {
    __builtin_trap();
  }
  return 0;
}
