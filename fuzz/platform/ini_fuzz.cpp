// Arbitrary bytes as an INI file: parse, query, edit and serialize.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  auto doc = platform::IniDocument::Parse(bytes);
  if (doc.Serialize() != bytes) __builtin_trap();  // untouched files keep every byte
  for (const auto& section : doc.SectionNames()) {
    for (const auto& key : doc.KeyNames(section)) (void)doc.Get(section, key);
    (void)doc.Entries(section);
  }
  // An edit must be readable back and removable, whatever surrounds it.
  doc.Set("FuzzSection", "k", "v");
  if (doc.Get("fuzzsection", "K").value_or("") != "v") __builtin_trap();
  doc.DeleteKey("FuzzSection", "k");
  auto again = platform::IniDocument::Parse(doc.Serialize());
  doc.DeleteSection("FuzzSection");
  (void)again.SectionNames();
  return 0;
}
