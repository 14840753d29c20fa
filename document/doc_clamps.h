#pragma once
// The clamps of the current piece's active clamp step, and the order in which shown clamps move
// from one layout to another.
#include <cstdint>
#include <vector>

namespace document {

// Indexes of the clamps in the order they move from layout `from` to layout `to`: from the last
// to the first when the clamps move towards higher X, else from the first. Empty when the
// layouts have different numbers of clamps (the clamps are drawn again instead).
std::vector<int> ClampMoveOrder(const std::vector<int32_t>& from, const std::vector<int32_t>& to);

}  // namespace document
