/*
 * Moves a machining path between memory and its file, adds its retract moves once, and can rebuild
 * a path by sampling a cut's geometry. The flags word travels with the file, so what was already
 * done to the moves is known after reading them back.
 */
#include "machine/machine_path.h"

#include <cmath>
#include <numbers>

#include "ldt/machpath_file.h"
#include "model/qcut.h"

namespace machine {

int MachinePath::Write(std::string_view folder) const {
  ldt::MachPathHeader header;
  for (int i = 0; i < 3; ++i) header.reserved[i] = reserved[i];
  header.flags = flags;
  header.secondValue = secondValue;
  return ldt::WriteMachPathFile(folder, name, header, moves) ? 1 : 0;
}

int MachinePath::Read(std::string_view folder) {
  ldt::MachPathHeader header;
  const bool ok = ldt::ReadMachPathFile(folder, name, header, moves);
  // The header values are copied even when the read failed, so the caller must check the result
  // before using them.
  for (int i = 0; i < 3; ++i) reserved[i] = header.reserved[i];
  flags = header.flags;
  secondValue = header.secondValue;
  return ok ? 1 : 0;
}

int MachinePath::AddRetractMoves(int idMachine, double distance, const RetractFn& retract) {
  if ((idMachine == 2 || idMachine == 7) && !(flags & 1)) {
    if (retract) retract(moves, distance, distance);
    // The bit is set even when no `retract` was given; later calls then leave the moves alone.
    flags |= 1;
  }
  return 1;
}

Rgb SegmentColour(int segmentClass, bool highlighted, Rgb previous) {
  if (highlighted) return {1, 0, 0};
  switch (segmentClass) {
    case 0: return {0, 0, 1};
    case 1: return {0.5f, 0, 1};
    case 2:
    case 5: return {1, 0, 1};
    case 6: return {0, 1, 1};
    case 3:
    case 4: return {0.5f, 0.5f, 1};
    default: return previous;
  }
}

MachinePath SampleMachiningPath(QCut& cut, const std::string& name) {
  MachinePath path(name);
  // (0, 0, 1) turned about X by minus the inclination, then about Y by the orientation.
  const double i = -cut.alpha * std::numbers::pi / 180, o = cut.beta * std::numbers::pi / 180;
  // With an inclination of 90 and an orientation of 0, i is -90 degrees, y1 is 1 and z1 is 0, so
  // the direction is (0, 1, 0).
  const double y1 = -std::sin(i), z1 = std::cos(i);
  const double xv = z1 * std::sin(o), yv = y1, zv = z1 * std::cos(o);
  const auto base = cut.NewBasePnt3d();
  for (int k = 0; k < 100; ++k) {
    const auto p = cut.GetToolPathPnt3d(0, 0, 0, k, 0, 0);
    path.moves.emplace_back(p->x - base->x, p->y - base->y, p->z - base->z, xv, yv, zv, 0.0);
  }
  return path;
}

}  // namespace machine
