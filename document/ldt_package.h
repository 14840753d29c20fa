#pragma once
// The LDT package: a zip archive with the piece file and what another installation needs to
// open it (machine and series markers, profile drawings, LAV macros and their shapes, machine
// paths, tool table, profile reference data, encumbrances, the information file LDT.ini,
// attachments, the piece parameter table and the clamp file).
//
// Every package gets an LDT.ini of its own, made from the piece being written alone. Members
// are stored by bare file names; a second, different file under a name already stored is kept
// apart under a name of its own ("W7058~2.dxf"). The archive is written beside the target and
// renamed over it, so a failed save leaves the old file.
#include <ctime>
#include <functional>
#include <string>
#include <vector>

class QBar;

namespace document {

// Which members go in ([LDTZIP] of the program INI; all on by default).
struct PackageOptions {
  bool machine = true, serie = true, file3d = true, dxf = true, lav = true, shp = true, tools = true,
       dprofile = true, encumbrance = true;
  // [ENCUMBRANCE] JOIN and UNION_TOLERANCE.
  bool joinEncumbrances = true;
  double unionTolerance = 30;
  // From the runtime data when there is one.
  static PackageOptions Current();
};

// Where the members come from.
struct PackageSources {
  std::string tmpFolder, workFolder, specialFolder, shapeFolder, dxfFolder;  // each ending in a separator
  std::string machineName;
  std::string version;           // "%d.%d/%d"; the TORNIX section is left out when empty
  std::string build;             // the fourth number of the version
  std::string computer, user;
  std::time_t now = 0;           // the time the package says it was made
  std::string clampXml, blockXml;  // the clamp layout and clamp block files of the machine
  // The clamp steps of the piece being written (clamp X positions in thousandths of a
  // millimetre per step); when empty, those of the clamp file the piece was opened with. A
  // clamp file member when there are any.
  std::vector<std::vector<int>> clampSteps;
  // From the runtime data and the system (the clock now).
  static PackageSources Current();
};

// True for a name that is one file name: no folder part, not "." or "..", no drive letter, no
// control character. Names read from a received package or list must pass before they are used.
bool IsSingleFileName(const std::string& name);

// The text of a fresh LDT.ini for `bar`.
std::string PackageInfoText(const QBar& bar, const PackageSources& sources, const PackageOptions& options);

// Writes the package of `bar` at `path` (replacing it). False after a message when the piece
// cannot be encoded or the archive cannot be created, written or closed; the old file stays.
bool SaveLdtPackage(const QBar& bar, const std::string& path, const PackageSources& sources,
                    const PackageOptions& options);

// The piece parameter table as its XML file (root ParametersTable).
std::string ParamTableXml(const QBar& bar);

// The member names of a package and their contents, in archive order; false when it is no zip.
struct PackageMember {
  std::string name, bytes;
};
bool ReadPackageMembers(const std::string& hostPath, std::vector<PackageMember>& members);

}  // namespace document
