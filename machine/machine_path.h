#pragma once
// The explicit path of a machine-path machining: its tool moves, read from and written to its
// .machpath file (ldt/machpath_file.h) in the temporary folder.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ldt/tool_move.h"

class QCut;

namespace machine {

class MachinePath {
 public:
  explicit MachinePath(std::string name = {}) : name(std::move(name)) {}
  virtual ~MachinePath() = default;

  // The path's file in `folder`; 1 on success, 0 when the name is no bare file name or the file
  // cannot be written (the old one then stays).
  int Write(std::string_view folder) const;
  // Clears the path and reads its file; 0 when it cannot be opened, is no version-100 machine
  // path or a record is short (the moves read before it stay).
  int Read(std::string_view folder);
  // Lets `retract` add the retract moves once, on machines 2 and 7 only. Always 1.
  using RetractFn = std::function<void(std::vector<CToolMove>&, double, double)>;
  int AddRetractMoves(int idMachine, double distance, const RetractFn& retract);

  double reserved[3] = {0, 0, 0};
  uint16_t flags = 0;  // bit 0: retract moves added
  int16_t secondValue = 0;
  std::string name;    // at most 39 characters
  std::vector<CToolMove> moves;
};

// The colour (red, green, blue) of the segment that ends at a move of segment class
// `segmentClass`: red for a highlighted machining; classes without a colour keep `previous`.
struct Rgb {
  float r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
Rgb SegmentColour(int segmentClass, bool highlighted, Rgb previous);

// The path rebuilt from a machining's geometry: 100 moves along its path, relative to its base
// point, with the tool direction of its inclination and orientation.
MachinePath SampleMachiningPath(QCut& cut, const std::string& name);

}  // namespace machine
