/*
 * Builds a PcInfo from a registry text and the running kernel's version, then derives from it
 * whether data is kept on drive D. GetPcInfo leaves `embedded` and `servicePack` at their
 * defaults.
 */
#include "libs/bvtconf/system_info.h"

#include <sys/utsname.h>

#include <cstdio>
#include <filesystem>

#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace bvtconf {

int GetStorageType() {
  auto value = platform::Registry::Get(platform::RegistryRoot::LocalMachine)
                   .GetString("SOFTWARE\\OKAN\\", "hddtype");
  if (!value) return 0;
  std::string text = value->substr(0, 32);
  if (platform::EqualsNoCase(text, "hd")) return 1;
  if (platform::EqualsNoCase(text, "ssd")) return 2;
  if (platform::EqualsNoCase(text, "cf")) return 4;
  return 0;
}

PcInfo GetPcInfo() {
  PcInfo info;
  info.storageType = GetStorageType();
  // The host system is always a known one: its kernel version stands in for the Windows version.
  utsname name{};
  if (uname(&name) == 0) {
    // A release such as "5.15.0" gives 5 and 15; numbers that do not parse stay 0.
    std::sscanf(name.release, "%d.%d", &info.majorVersion, &info.minorVersion);
  }
  return info;
}

bool UsesDataDriveD(const PcInfo& info) {
  std::error_code ec;
  // This file overrules the storage type. With `ec`, a failed lookup counts as no file instead of
  // throwing.
  if (std::filesystem::is_regular_file(platform::ToHostPath("C:\\CNC\\kq8r.exe"), ec)) return false;
  switch (info.storageType) {
    case 0: return info.embedded;
    case 2: return !(info.majorVersion == 5 && info.minorVersion == 1 && info.servicePack == 3 &&
                     info.embedded);
    case 4: return true;
    default: return false;
  }
}

}  // namespace bvtconf
