#pragma once
// DPROFILE.INI: the placement record of each profile (section = series, key = code, value =
// "rotation mirror dx dy"), and the lookup of a catalogue's own copy of the file.
#include <string>
#include <string_view>

namespace profiles {

inline constexpr const char* kDprofileFileName = "DPROFILE.INI";

struct PlacementRecord {
  double rotation = 0;  // degrees
  int mirror = 0;
  double dx = 0, dy = 0;
  bool Any() const { return rotation != 0 || mirror != 0 || dx != 0 || dy != 0; }
};

// Reads "rotation mirror dx dy" ("%lg %d %lg %lg"); values not given stay 0. A value that is not
// a number, or out of range, gives the empty record, and `error` (when given) a description.
PlacementRecord ParsePlacementRecord(std::string_view value, std::string* error = nullptr);

// The path of a catalogue's DPROFILE.INI derived from its LDT root folder: the root's text up to
// the last two of its folder names, then "DPROFILE.INI" (".\DPROFILE.INI" when the pattern is
// not found).
std::string CustomDprofilePath(std::string_view root);

// The DPROFILE.INI to use for a profile: the copy of its catalogue found through the data-access
// library when that is bound and has one, else the one of the work folder. Traces each choice.
std::string FindDprofileIni(std::string_view series, std::string_view code);

// Reads the record of (series, code) from `iniPath`; an absent key gives the empty record.
PlacementRecord ReadPlacementRecord(std::string_view iniPath, std::string_view series,
                                    std::string_view code, std::string* error = nullptr);

}  // namespace profiles
