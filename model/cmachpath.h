#pragma once
// The free machine path of a machine-path machining, as far as the model reads it: a name and
// its moves' end values. The document's path editor derives its full path from this class.
#include <memory>
#include <string>
#include <vector>

// End values of one move of a path.
struct MachPathMove {
  int kind = 0;                     // kinds 0, 1 and 4 carry angles
  double end[3] = {0, 0, 0};        // end point relative to the machining's base point
  double angles[4] = {0, 0, 0, 0};
  double value5 = 0;
};

class CMachPath {
 public:
  CMachPath() = default;
  explicit CMachPath(std::string name_) : name(std::move(name_)) {}
  virtual ~CMachPath() = default;
  // A copy of the same class.
  virtual std::unique_ptr<CMachPath> Clone() const { return std::make_unique<CMachPath>(*this); }
  virtual int GetMoveCount() const { return static_cast<int>(moves.size()); }
  // The last move, or false when the path has none.
  virtual bool GetLastMove(MachPathMove& move) const {
    if (moves.empty()) return false;
    move = moves.back();
    return true;
  }

  std::string name;
  std::vector<MachPathMove> moves;
};
