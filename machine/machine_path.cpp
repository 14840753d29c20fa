#include "machine/machine_path.h"

#include <cmath>
#include <numbers>

#include "ldt/machpath_file.h"
#include "model/qcut.h"
#include "platform/binary.h"
#include "platform/paths.h"

namespace machine {

int MachinePath::Write(std::string_view folder) const {
  if (!ldt::IsBareFileName(name)) return 0;
  platform::BinaryWriter out;
  out.FixedText("MACHPATH", 9);
  out.Zeros(3);
  out.I32(kVersion);
  out.Zeros(16);
  for (double r : reserved) out.F64(r);
  out.I32(static_cast<int32_t>(moves.size()));
  out.I16(secondValue);
  out.U16(flags);
  out.Zeros(96);
  for (const CToolMove& m : moves) {
    m.LogMove();
    if (!m.WriteRecord(out)) return 0;
  }
  return platform::WriteFileAtomic(platform::ToHostPath(ldt::MachPathFileName(folder, name)),
                                   out.Data())
             ? 1
             : 0;
}

int MachinePath::Read(std::string_view folder) {
  moves.clear();
  if (!ldt::IsBareFileName(name)) return 0;
  std::string bytes;
  if (!platform::ReadFileBytes(platform::ToHostPath(ldt::MachPathFileName(folder, name)), bytes))
    return 0;
  if (bytes.size() < kHeaderSize) return 0;
  platform::BinaryReader in(bytes);
  const std::string magic = in.Bytes(9);
  in.Skip(3);
  const int32_t version = in.I32();
  if (magic != std::string("MACHPATH\0", 9) || version != kVersion) return 0;
  in.Seek(32);
  for (double& r : reserved) r = in.F64();
  const int32_t count = in.I32();
  secondValue = in.I16();
  flags = in.U16();
  in.Seek(kHeaderSize);
  for (int32_t i = 0; i < count; ++i) {
    CToolMove m;
    if (!m.ReadRecord(in)) return 0;
    moves.push_back(m);
  }
  return 1;
}

int MachinePath::AddRetractMoves(int idMachine, double distance, const RetractFn& retract) {
  if ((idMachine == 2 || idMachine == 7) && !(flags & 1)) {
    if (retract) retract(moves, distance, distance);
    flags |= 1;
  }
  return 1;
}

MachinePath SampleMachiningPath(QCut& cut, const std::string& name) {
  MachinePath path(name);
  // (0, 0, 1) turned about X by minus the inclination, then about Y by the orientation.
  const double i = -cut.alpha * std::numbers::pi / 180, o = cut.beta * std::numbers::pi / 180;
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
