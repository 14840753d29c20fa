#pragma once
// The scan path whose machinings the scan pipeline is making, as the feature makers see it: its
// approach side, its axis and its faces. The scan pipeline sets the run's `currentPath` for the
// time it makes a path's machinings; the classic pipeline leaves it null.
#include <gp_Dir.hxx>

namespace recognition {

// The side code of a path whose approach side is not decided yet.
constexpr int kSideCodeUnset = -1000;

class CurrentScanPath {
 public:
  virtual ~CurrentScanPath() = default;
  // 0 free on both sides, +-1 one side, +-2 material on both sides, kSideCodeUnset.
  virtual int SideCode() const = 0;
  virtual void SetSideCode(int code) = 0;
  virtual gp_Dir AxisDirection() const = 0;
  virtual void SetAxisDirection(const gp_Dir& direction) = 0;
  // The approach side of the path's faces along `direction` against the piece's solid (the face
  // scan's code); `reversed` is set when `direction` points into the material.
  virtual int FacesDirection(const gp_Dir& direction, bool& reversed) = 0;
  // Marks the path's faces as discarded: no feature is made of them.
  virtual void DiscardFaces() = 0;
};

// The path is closed in by material on both sides along its axis.
inline bool IsSideCodeTwo(const CurrentScanPath& path) {
  return path.SideCode() == 2 || path.SideCode() == -2;
}

}  // namespace recognition
