#pragma once
// What the configurator needs to know of the machine PC: whether it keeps its data on drive D.
// A small stand-in until the application core's system information is shared with this library.
namespace bvtconf {

struct PcInfo {
  int storageType = 0;      // 0 unknown, 1 hard disk, 2 SSD, 4 CompactFlash
  bool embedded = false;    // embedded edition of the operating system
  int majorVersion = 0;
  int minorVersion = 0;
  int servicePack = 0;
};

// Gathered afresh at each call. Never asks the user anything.
PcInfo GetPcInfo();
// The "hddtype" text of the machine's registry key: "hd" 1, "ssd" 2, "cf" 4, otherwise 0.
int GetStorageType();
// True when the machine PC keeps its data on drive D.
bool UsesDataDriveD(const PcInfo& info);
inline bool UsesDataDriveD() { return UsesDataDriveD(GetPcInfo()); }

}  // namespace bvtconf
