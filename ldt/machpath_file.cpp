#include "ldt/machpath_file.h"

#include "core/files.h"
#include "ldt/machpath_records.h"
#include "model/cmachpath.h"
#include "platform/paths.h"

namespace ldt {

bool IsBareFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("\\/:") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

std::string MachPathFileName(std::string_view folder, std::string_view name) {
  return AddTrailingBackslash(folder) + std::string(name) + ".machpath";
}

bool ReadMachPath(std::string_view folder, CMachPath& path) {
  path.moves.clear();
  if (!IsBareFileName(path.name)) return false;
  std::string bytes;
  if (!platform::ReadFileBytes(platform::ToHostPath(MachPathFileName(folder, path.name)), bytes))
    return false;
  for (const MoveValues& v : DecodeMoveRecords(bytes)) {
    MachPathMove m;
    m.kind = v.kind;
    for (int i = 0; i < 3; ++i) m.end[i] = v.end[i];
    for (int i = 0; i < 4; ++i) m.angles[i] = v.angles[i];
    m.value5 = v.speed;
    path.moves.push_back(m);
  }
  return true;
}

bool WriteMachPath(std::string_view folder, const CMachPath& path) {
  if (!IsBareFileName(path.name)) return false;
  std::vector<MoveValues> moves;
  for (const MachPathMove& m : path.moves) {
    MoveValues v;
    v.kind = m.kind;
    for (int i = 0; i < 3; ++i) v.end[i] = m.end[i];
    for (int i = 0; i < 4; ++i) v.angles[i] = m.angles[i];
    v.speed = m.value5;
    moves.push_back(v);
  }
  return platform::WriteFileAtomic(platform::ToHostPath(MachPathFileName(folder, path.name)),
                                   EncodeMoveRecords(moves));
}

}  // namespace ldt
