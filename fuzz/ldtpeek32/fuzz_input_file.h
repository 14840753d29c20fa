#pragma once
// The readers under test take file paths: each input is written to one temporary file, in the
// process's private folder (removed when the fuzzer exits).
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/paths.h"

namespace fuzz_support {

// The path of the process's input file, holding `data`; empty when it cannot be written.
inline std::string WriteInputFile(const uint8_t* data, size_t size) {
  static const std::string path = (platform::MakePrivateFolder("tornix-fuzz") / "input").string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return {};
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path;
}

}  // namespace fuzz_support
