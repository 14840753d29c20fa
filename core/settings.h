#pragma once
// Settings access: the INI readers and writers every subsystem uses, with the buffer limits of the
// profile functions (values of at most 1023 characters, reals of at most 127), the redirect of the
// program INI, whole-section reads, the sorted rewrite and the per-user lookup of the design
// product's INI. Files are Windows-form or host paths (platform::ToHostPath resolves them); reads
// go through the cached parser of platform/ini, so reading many keys parses a file once.
#include <string>
#include <string_view>
#include <vector>

#include "core/guid.h"

// Longest value a text read returns (the 1024-character buffer less its terminator).
inline constexpr size_t kIniValueMax = 1023;

// Value of `key` in `section`, at most 1023 characters; `def` when missing.
std::string ReadIniString(std::string_view file, std::string_view section, std::string_view key,
                          std::string_view def = "");
// Real with '.' or ',' as decimal separator; `def` when missing or empty; 0 for text that does
// not start with a number.
double ReadIniReal(std::string_view file, std::string_view section, std::string_view key,
                   double def);
// Integer with the profile rule of platform::IniReadInt: leading decimal digits with a sign,
// wrapped to 32 bits; 0 when the value does not start with a number; `def` when missing or empty.
int ReadIniInt(std::string_view file, std::string_view section, std::string_view key, int def);
// True when the key exists in the section.
bool IniKeyExists(std::string_view file, std::string_view section, std::string_view key);

// Writers; false when the file cannot be written.
bool WriteIniString(std::string_view file, std::string_view section, std::string_view key,
                    std::string_view value);
bool WriteIniReal(std::string_view file, std::string_view section, std::string_view key,
                  double value);  // "%f"
bool WriteIniInt(std::string_view file, std::string_view section, std::string_view key,
                 int value);      // "%d"
// Removes a key (no effect when missing).
bool DeleteIniKey(std::string_view file, std::string_view section, std::string_view key);

// GENERAL / BRANCH_ID as a GUID; `defaultGuid` when missing or not a GUID.
CMGuid ReadBranchIdFromIni(std::string_view file, const CMGuid& defaultGuid);
bool WriteBranchIdToIni(const CMGuid& guid, std::string_view file);

// Status codes of ReadIniSection.
enum IniSectionStatus : int {
  kIniSectionComplete = 0,      // the section fitted the buffer
  kIniSectionByKeys = 1,        // read key by key (values of at most 1023 characters)
  kIniSectionLargeBuffer = 2,   // the key list needed the 32760-character buffer
  kIniSectionKeysCut = 3,       // even that list was full: keys may be missing
  kIniSectionNoBuffer = -1,
  kIniSectionNoSecondBuffer = -2,
};
// Reads a whole section into parallel key and value vectors (emptied first). The buffer size is
// clamped to 1000..32760; `sorted` orders the keys naturally. Returns the number of keys.
int ReadIniSection(std::string_view file, std::string_view section, std::vector<std::string>& keys,
                   std::vector<std::string>& values, int bufferSize = 8000, bool sorted = false,
                   int* status = nullptr);
// Names of all sections in file order (the whole names that fit 4000 characters; "[]" is not
// listed); their count.
int ReadIniSectionNames(std::string_view file, std::vector<std::string>& names);

// Rewrites an INI file with sections and keys in natural order, lines as "key = value".
// Only files whose name contains ".ini" (any case) are touched. The new file replaces the old one
// atomically, so a failure leaves the file as it was. Returns true when the file was rewritten.
bool SortIniFile(std::string_view file);

// The program INI actually used: the file named by REDIRECT / REALINIFILE of `iniPath` when that
// key is non-empty, else `iniPath`. Followed once: a redirect in the target is not followed.
std::string ResolveIniRedirect(std::string_view iniPath);

namespace windows_alias {
// Profile read of the design product's INI: a name with a backslash is read directly; a bare name
// is looked up in <user app data>\BREVANTA\QV_PRO\ first, then in the Windows folder.
// Same contract as the profile reader: result in `buffer` (at most size-1 characters plus the
// terminator); returns the number of characters copied.
unsigned GetPrivateProfileString(const char* section, const char* key, const char* def,
                                 char* buffer, unsigned size, const char* fileName);
// The file that GetPrivateProfileString reads for `fileName`.
std::string ResolveDesignProductIni(std::string_view fileName);
}  // namespace windows_alias
