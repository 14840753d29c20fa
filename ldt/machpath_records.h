#pragma once
// The move values of a machine path as the model keeps them, coded to and from the 112-byte move
// records of the .machpath file.
#include <string>
#include <string_view>
#include <vector>

namespace ldt {

struct MoveValues {
  int kind = 0;
  double end[3] = {0, 0, 0};
  double angles[4] = {0, 0, 0, 0};
  double speed = 0;
};

std::vector<MoveValues> DecodeMoveRecords(std::string_view bytes);
std::string EncodeMoveRecords(const std::vector<MoveValues>& moves);

}  // namespace ldt
