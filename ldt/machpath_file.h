#pragma once
// The .machpath file of a machine-path machining: its moves as 112-byte records, one after the
// other, in the machine-path folder under the path's name.
#include <string>
#include <string_view>

class CMachPath;

namespace ldt {

// A name a piece file gives for a file of the work folders (a LAV, a machine path, a model):
// a bare file name, never a path.
bool IsBareFileName(std::string_view name);

// The file of path `name` in `folder`.
std::string MachPathFileName(std::string_view folder, std::string_view name);
// Clears `path` and reads its file back; false when the file cannot be read or the path's name
// is no bare file name (a trailing partial record is dropped, the complete ones stay).
bool ReadMachPath(std::string_view folder, CMachPath& path);
// Writes the moves of `path`; false when its name is no bare file name or the file cannot be
// written (the old one then stays).
bool WriteMachPath(std::string_view folder, const CMachPath& path);

}  // namespace ldt
