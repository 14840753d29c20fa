#pragma once
// The recognised section as a profile drawing: its DXF entities, the listing of its wires, and
// the new profile DXF of the profile library (series folder, free code name) recorded in the
// identification database.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class CTornixRuntimeData;
class MEntitiesList;

namespace sections {

class CProfileSectionBuilder;

struct ProfileLibrarySettings {
  std::string dxfFolder;        // root of the profile library
  int longDxfNames = 0;         // code names up to 19 characters instead of 8
  int dummySerieOn = 1;         // always save into the dummy series
  std::string dummySerie = "_BND_BOX";
  std::string dummyDxf = "TMP_0000";
  static ProfileLibrarySettings FromRuntime(const CTornixRuntimeData& data);
};

// The entities of the builder's section: the first wire on "0", the others on "GLVORN_<i>",
// and with `marker` the module attribute at the outer contour's centre of mass. The wire count.
int SectionToDxfEntities(CProfileSectionBuilder& builder, MEntitiesList& list, bool marker);

// The series a section is saved into ("~TMP" and empty series go to the dummy series, long
// ones are cut to 8 characters).
std::string SaveSeries(std::string series, const ProfileLibrarySettings& settings);
// The code names tried for `base`, in order: ABC gives ABC_00, ABC_00..ABC_09, ABC_00..ABC_99,
// ABC000..ABC999 and so on (8 characters at most, 19 with long names). `accept` ends the search
// at the first name it takes; the name taken, empty when none.
std::string ChooseCodeName(std::string base, bool longNames, const std::function<bool(const std::string&)>& accept);

// What ListDxfPaths writes into the library: nothing, the section whatever the database says,
// or only a section that the database does not know.
enum : int { kSaveNever = 0, kSaveAlways = 1, kSaveUnknown = 2 };
// Converts the section, lists it into `listFile`, and as `save` says writes it as a new profile
// DXF of the library under a free name taken while the identification database is locked,
// created so that it never replaces a file. `converted` (optional) gets 1 when converted. 1 when
// saved and recorded; the new file's path in the builder's saved profile DXF path.
int ListDxfPaths(CProfileSectionBuilder& builder, int* converted, std::string series, std::string code, int save,
                 FILE* listFile, int lockTimeoutMs, int pollMs, const ProfileLibrarySettings& settings);
// Saves the section under the series and code of the builder's recognised profile name.
int SaveRecognizedProfileDxf(CProfileSectionBuilder& builder, const ProfileLibrarySettings& settings);

// The file of a profile drawing of the library, found whatever the case of its folder and name
// on disk; the name as given when there is none.
std::string ProfileDxfPath(const std::string& dxfFolder, const std::string& series, const std::string& code);
// A scratch DXF of this process in the temporary folder, unique per call.
std::string ScratchDxfPath();

}  // namespace sections
