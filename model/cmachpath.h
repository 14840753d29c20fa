#pragma once
// The free machine path of a machine-path machining: a named list of tool moves.
#include <string>
#include <vector>

struct CToolMove {
  int kind = 0;                  // 0, 1 and 4 carry angles
  double end[3] = {0, 0, 0};     // end point relative to the machining's base point
  double angles[4] = {0, 0, 0, 0};
  double value5 = 0;
};

class CMachPath {
 public:
  CMachPath() = default;
  explicit CMachPath(std::string name_) : name(std::move(name_)) {}
  int GetMoveCount() const { return static_cast<int>(moves.size()); }

  std::string name;
  std::vector<CToolMove> moves;
};
