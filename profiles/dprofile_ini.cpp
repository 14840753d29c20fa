/*
 * Finds the placement file that applies to a profile and reads the profile's record from it.
 * FindDprofileIni asks the data-access library for the catalogue root, has CustomDprofilePath
 * derive the file path from it, and falls back to the work folder's file at each step that fails.
 * ReadPlacementRecord then fetches the text of one key and leaves the decoding to
 * ParsePlacementRecord. The state of the database connection lives in the global runtime data and
 * outlasts a call.
 */
#include "profiles/dprofile_ini.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/app_log.h"
#include "core/files.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "platform/numbers.h"

namespace profiles {
namespace {
// Limit for rotation, dx and dy in either direction, itself still accepted; the mirror flag is not
// held to it.
constexpr double kLargestPlacementValue = 1e6;
}  // namespace

// "90 1 12.5 -3" gives rotation 90, mirror 1, dx 12.5 and dy -3, while "90" alone leaves the other
// three at 0. `error` is written only on failure, so the caller should pass it in empty.
PlacementRecord ParsePlacementRecord(std::string_view value, std::string* error) {
  PlacementRecord r;
  std::string text(value);
  const char* p = text.c_str();
  const char* end = nullptr;
  auto skip = [&] {
    while (*p == ' ' || *p == '\t') ++p;
  };
  // Reads in the order of the record; a record with one bad value is not applied at all, so a
  // damaged entry never turns or mirrors the section half-way.
  double* reals[] = {&r.rotation, nullptr, &r.dx, &r.dy};
  for (int i = 0; i < 4; ++i) {
    skip();
    if (!*p) break;
    // The null slot at index 1 stands for the mirror flag, which is read as an integer instead of
    // a real.
    if (reals[i]) {
      size_t used = 0;
      double v = platform::ParseRealPrefix(p, &used);
      end = p + used;
      if (end == p) {
        if (error) *error = "not a number: \"" + std::string(p) + "\"";
        return {};
      }
      // Beyond this a record can only be damaged; it would wreck the section's geometry.
      if (!std::isfinite(v) || std::fabs(v) > kLargestPlacementValue) {
        if (error) *error = "value out of range: \"" + std::string(p, static_cast<size_t>(end - p)) + "\"";
        return {};
      }
      *reals[i] = v;
    } else {
      size_t used = 0;
      long v = platform::ParseLongPrefix(p, &used);
      end = p + used;
      if (end == p) {
        if (error) *error = "not a mirror flag: \"" + std::string(p) + "\"";
        // Returns a fresh record rather than `r`: for "90 x 5" the rotation of 90 already read is
        // dropped as well.
        return {};
      }
      r.mirror = static_cast<int>(v);
    }
    p = end;
  }
  return r;
}

// For "C:\LDT\ABC\XY" the last two names form the pattern "ABC\XY"; the text before it, "C:\LDT\",
// becomes the folder. A root without a backslash, or with only a leading one, keeps ".\".
std::string CustomDprofilePath(std::string_view root) {
  std::string r(root);
  size_t last = r.rfind('\\');
  std::string folder = ".\\";
  if (last != std::string::npos && last > 0) {
    std::string n = r.substr(last + 1);
    size_t before = r.rfind('\\', last - 1);
    std::string p = before == std::string::npos ? r.substr(0, last) : r.substr(before + 1, last - before - 1);
    std::string pattern = p + "\\" + n;
    size_t at = r.rfind(pattern);
    if (at != std::string::npos) {
      folder = r.substr(0, at);
      if (folder.empty() || folder.back() != '\\') folder += '\\';
    }
  }
  return folder + kDprofileFileName;
}

std::string FindDprofileIni(std::string_view series, std::string_view code) {
  // The name is appended directly, so WorkFolder must already end in its separator.
  std::string standard = cpdata ? cpdata->WorkFolders.WorkFolder + kDprofileFileName : kDprofileFileName;
  if (!cpdata) return standard;
  using OpenFn = int32_t (*)(const char*);
  using RootFn = int32_t (*)(const char*, const char*, const char*, char*, char*, char*);
  auto open = reinterpret_cast<OpenFn>(cpdata->dal.Entry("dalOpenDatabase"));
  auto rootFn = reinterpret_cast<RootFn>(cpdata->dal.Entry("dalGetLdtRootAndDistributionFamily"));
  // A reference, so the outcome is kept for later calls and an open database is not opened again.
  int32_t& state = cpdata->dal.State;
  if (open) {
    if (state == -1) {
      DebugTrace("QProfile - OpenDatabase2 ");
      state = open("");
      if (state == 0)
        DebugTrace("QProfile - Database già aperto");
      else if (state == 1)
        DebugTrace("QProfile - Database aperto ora");
      else {
        DebugTrace("QProfile - Apetura Database non riuscita");
        // Other results than 0 and 1 are reset to -1, so the next call tries again and the test
        // for a negative state below catches them.
        state = -1;
      }
    } else {
      DebugTrace("QProfile - Database già aperto");
    }
  }
  if (!open || state < 0 || !rootFn) {
    DebugTrace("DPROFILE standard 2 - Database not opened!");
    return standard;
  }
  const std::string& ldt = cpdata->WorkFolders.LdtFolder;
  DebugTrace("Database opened! Looking for custom DPROFILE calling GetLdtRootAndDistributionFamily with");
  DebugTrace(ldt + " | " + std::string(series) + " | " + std::string(code));
  // The library writes at most 260 bytes of root; the other two outputs get room to spare.
  char root[261] = {}, seriesId[261] = {}, familyId[261] = {};
  std::string s(series), c(code);
  // The return value is not used; the root text decides, and an empty one or a folder that does
  // not exist leads to the standard file.
  rootFn(ldt.c_str(), s.c_str(), c.c_str(), root, seriesId, familyId);
  // Ends the text at the array's last element even if all 260 bytes before it were filled.
  root[260] = 0;
  std::string rootText(root);
  if (rootText.empty() || !FolderExists(rootText)) {
    DebugTrace("DPROFILE standard 1 - Root not found: " + rootText);
    return standard;
  }
  std::string custom = CustomDprofilePath(rootText);
  DebugTrace("Custom DPROFILE path: " + custom);
  if (FileExists(custom)) return custom;
  DebugTrace("Custom DPROFILE " + custom + " NOT FOUND: using stardard one!!");
  return standard;
}

PlacementRecord ReadPlacementRecord(std::string_view iniPath, std::string_view series,
                                    std::string_view code, std::string* error) {
  // An absent key yields the empty default, which parses to the empty record without an error.
  return ParsePlacementRecord(ReadIniString(iniPath, series, code, ""), error);
}

}  // namespace profiles
