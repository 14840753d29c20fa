#pragma once
// What the program knows of the PC: operating system, embedded system, storage type, and from
// these whether the machine PC keeps its data on drive D:.
#include <cstdint>
#include <optional>
#include <string>

struct PcInfo {
  // Windows version numbers; zero on this system (the kernel fields below describe it).
  int32_t Major = 0;
  int32_t Minor = 0;
  int32_t Build = 0;
  uint16_t ServicePack = 0;
  int32_t Embedded = 0;     // 1 on an embedded system (setting "embedded" of HKLM SOFTWARE\OKAN\)
  int32_t StorageType = 0;  // 0 not specified, 1 hard disk, 2 SSD, 4 CompactFlash
  // The host system: distribution name (os-release PRETTY_NAME) and kernel release.
  std::string Distribution;
  std::string KernelRelease;
  int32_t KernelMajor = 0;
  int32_t KernelMinor = 0;
  int32_t KernelPatch = 0;
};

// Fills the record afresh. Always succeeds here: the host system is always known.
bool GetPcInfo(PcInfo& info);
// "hddtype" of HKLM SOFTWARE\OKAN\ without regard to case: "hd" 1, "ssd" 2, "cf" 4, else 0.
int GetStorageType();
// The embedded flag of HKLM SOFTWARE\OKAN\ ("embedded" = 1).
bool IsEmbeddedWindows();
// Fills the version fields of the record from the host; true when known.
bool DetectWindowsVersion(PcInfo& info);
// "<distribution> <Embedded or empty> Kernel <release>" followed by " 64bit" or " 32bit".
std::string GetWindowsVersionText(const PcInfo& info);
// True when the PC keeps its data on drive D: (by storage type and embedded flag), never when the
// CNC control program is installed.
bool UsesDataDriveD(const PcInfo& info);
// "C:\CNC\kq8r.exe" exists.
bool IsCncControlInstalled();
// GetPcInfo then UsesDataDriveD.
bool CurrentPcUsesDataDriveD();
// Processor brand text (/proc/cpuinfo "model name"), empty when unknown.
std::string GetProcessorBrand();

// Tests: a record that GetPcInfo returns instead of asking the host (nullopt restores).
void SetPcInfoOverride(std::optional<PcInfo> info);
