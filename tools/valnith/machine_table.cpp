/*
 * Supplies the built-in machine folders, one inner list for each family of machines.
 * CheckMachineSoftware walks a list in order and leaves it at the first row that has a tool table,
 * so the order of rows decides which machine is reported.
 */
#include "tools/valnith/valnith_checks.h"

namespace valnith {

namespace {

// A model tried on drive C:, then on drive D:.
std::vector<MachineFolder> OnBothDrives(std::initializer_list<std::pair<const char*, const char*>> models) {
  std::vector<MachineFolder> rows;
  for (const auto& [name, folder] : models) {
    rows.push_back({name, std::string("C:\\") + folder + "\\CAM\\"});
    rows.push_back({name, std::string("D:\\") + folder + "\\CAM\\"});
  }
  return rows;
}

}  // namespace

const MachineTable& DefaultMachineTable() {
  // Built once, at the first call, and kept until the program ends, so the reference stays valid.
  // The compact centres are listed for drive C: only.
  static const MachineTable table = {
      OnBothDrives({{"Profile centre PC 3", "PC3"}, {"Profile centre PC 4", "PC4"},
                    {"Profile centre PC 5", "PC5"}}),
      OnBothDrives({{"Bar centre BC 100", "BC100"}, {"Bar centre BC 200", "BC200"},
                    {"Bar centre BC 300", "BC300"}, {"Bar centre BC 400", "BC400"}}),
      OnBothDrives({{"Saw line SL 1", "SL1"}}),
      {{"Compact centre CT 1", "C:\\CT1\\CAM\\"}, {"Compact centre CT 2", "C:\\CT2\\CAM\\"}},
      OnBothDrives({{"Machining centre MC 01", "MC01"}, {"Machining centre MC 02", "MC02"},
                    {"Machining centre MC 03", "MC03"}, {"Machining centre MC 04", "MC04"},
                    {"Machining centre MC 05", "MC05"}, {"Machining centre MC 06", "MC06"},
                    {"Machining centre MC 07", "MC07"}, {"Machining centre MC 08", "MC08"},
                    {"Machining centre MC 09", "MC09"}, {"Machining centre MC 10", "MC10"},
                    {"Machining centre MC 11", "MC11"}, {"Machining centre MC 12", "MC12"}}),
      OnBothDrives({{"Door centre DC 1", "DC1"}, {"Door centre DC 2", "DC2"}}),
  };
  return table;
}

}  // namespace valnith
