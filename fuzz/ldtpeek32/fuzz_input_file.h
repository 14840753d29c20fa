#pragma once
// The readers under test take file paths: each input is written to one temporary file.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace fuzz_support {

// The path of the process's input file, holding `data`; empty when it cannot be written.
inline std::string WriteInputFile(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    char tmpl[] = "/tmp/tornix-fuzz-XXXXXX";
    const int fd = mkstemp(tmpl);
    if (fd >= 0) close(fd);
    return std::string(tmpl);
  }();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return {};
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path;
}

}  // namespace fuzz_support
