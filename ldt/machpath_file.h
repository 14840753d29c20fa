#pragma once
// The .machpath file of a machine-path machining: its moves as 112-byte records, one after the
// other, in the machine-path folder under the path's name.
#include <string>
#include <string_view>

class CMachPath;

namespace ldt {

// The file of path `name` in `folder`.
std::string MachPathFileName(std::string_view folder, std::string_view name);
// Clears `path` and reads its file back; false when the file cannot be read (a trailing partial
// record is dropped, the complete ones stay).
bool ReadMachPath(std::string_view folder, CMachPath& path);
// Writes the moves of `path`; false when the file cannot be written (the old one then stays).
bool WriteMachPath(std::string_view folder, const CMachPath& path);

}  // namespace ldt
