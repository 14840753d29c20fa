#include "core/system_info.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>
#include <mutex>

#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/numbers.h"

namespace {
std::mutex overrideMutex;
std::optional<PcInfo> pcInfoOverride;

constexpr const char* kOkanKey = "SOFTWARE\\OKAN";

std::string OsReleaseName() {
  for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
      std::string v = line.substr(12);
      if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
      return v;
    }
  }
  return "Linux";
}
}  // namespace

void SetPcInfoOverride(std::optional<PcInfo> info) {
  std::lock_guard<std::mutex> lock(overrideMutex);
  pcInfoOverride = std::move(info);
}

int GetStorageType() {
  auto value = platform::Registry::Get(platform::RegistryRoot::LocalMachine).GetString(kOkanKey, "hddtype");
  if (!value) return 0;
  if (platform::EqualsNoCase(*value, "hd")) return 1;
  if (platform::EqualsNoCase(*value, "ssd")) return 2;
  if (platform::EqualsNoCase(*value, "cf")) return 4;
  return 0;
}

bool IsEmbeddedWindows() {
  auto& reg = platform::Registry::Get(platform::RegistryRoot::LocalMachine);
  if (auto d = reg.GetDword(kOkanKey, "embedded")) return *d != 0;
  if (auto s = reg.GetString(kOkanKey, "embedded")) return platform::ParseInt(*s) != 0;
  return false;
}

bool DetectWindowsVersion(PcInfo& info) {
  utsname u{};
  if (uname(&u) != 0) return false;
  info.KernelRelease = u.release;
  int parts[3] = {0, 0, 0};
  platform::ParseDottedIntegers(u.release, parts, 3);
  info.KernelMajor = parts[0];
  info.KernelMinor = parts[1];
  info.KernelPatch = parts[2];
  info.Distribution = OsReleaseName();
  return true;
}

bool GetPcInfo(PcInfo& info) {
  {
    std::lock_guard<std::mutex> lock(overrideMutex);
    if (pcInfoOverride) {
      info = *pcInfoOverride;
      return true;
    }
  }
  info = PcInfo{};
  info.StorageType = GetStorageType();
  info.Embedded = IsEmbeddedWindows() ? 1 : 0;
  DetectWindowsVersion(info);
  return true;
}

std::string GetWindowsVersionText(const PcInfo& info) {
  std::string text = platform::Format("%s %s Kernel %s", info.Distribution.c_str(),
                                      info.Embedded ? "Embedded" : "", info.KernelRelease.c_str());
  text += sizeof(void*) == 8 ? " 64bit" : " 32bit";
  return text;
}

bool IsCncControlInstalled() {
  std::error_code ec;
  return platform::fs::exists(platform::ToHostPath("C:\\CNC\\kq8r.exe"), ec);
}

bool UsesDataDriveD(const PcInfo& info) {
  bool result = false;
  switch (info.StorageType) {
    case 0: result = info.Embedded != 0; break;
    case 2:
      result = !(info.Major == 5 && info.Minor == 1 && info.ServicePack == 3 && info.Embedded);
      break;
    case 4: result = true; break;
    default: result = false; break;
  }
  return result && !IsCncControlInstalled();
}

bool CurrentPcUsesDataDriveD() {
  // Only the storage marks decide: the system's name and kernel are not read for it.
  PcInfo info{};
  {
    std::lock_guard<std::mutex> lock(overrideMutex);
    if (pcInfoOverride) return UsesDataDriveD(*pcInfoOverride);
  }
  info.StorageType = GetStorageType();
  info.Embedded = IsEmbeddedWindows() ? 1 : 0;
  return UsesDataDriveD(info);
}

std::string GetProcessorBrand() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("model name", 0) != 0) continue;
    size_t colon = line.find(':');
    if (colon != std::string::npos) return std::string(platform::Trim(line.substr(colon + 1)));
  }
  return {};
}
