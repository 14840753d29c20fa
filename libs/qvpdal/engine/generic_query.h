#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "libs/qvpdal/qvpdal.h"

// The result arrays of dalGetGeneric: one kind each, recognised at run time by their tag.
struct DalGenericArray {
  static constexpr uint32_t kMagic = 0x47414c44;  // "DLAG"
  uint32_t magic = kMagic;
  int32_t kind = 0;
  std::vector<int32_t> ints;
  std::vector<double> reals;
  std::vector<std::string> texts;
};
