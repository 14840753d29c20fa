// Reads arbitrary bytes as BVTConf.xml through every reader of the configurator.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "libs/bvtconf/line_set.h"
#include "libs/bvtconf/parametri.h"
#include "libs/bvtconf/queries.h"
#include "platform/paths.h"

namespace {

// Each input overwrites one fixed file, which the free query functions read first and two loading
// objects read after them. The folder is made once, on the first call, and the environment
// variables are set in the same step, so they already point into it when the first reader runs.
std::string Folder() {
  static const std::string folder = [] {
    // In the process's private folder, removed when the fuzzer exits.
    const std::string dir = platform::MakePrivateFolder("bvtconf-fuzz").string();
    setenv("TORNIX_ROOT", dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    // The trailing slash lets a file name be appended directly, as is done for BVTConf.xml.
    return dir + "/";
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = Folder();
  const std::string file = folder + "BVTConf.xml";
  {
    // The enclosing block closes the stream, so the bytes have left its buffer before a reader
    // opens the file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  char buffer[512];
  bvtconf::ListConfigurations(buffer, sizeof buffer, nullptr, folder.c_str());
  bvtconf::ListLines(buffer, sizeof buffer, folder.c_str());
  bvtconf::ListLineMachines(buffer, sizeof buffer, "L", folder.c_str());
  bvtconf::ConfigurationPath("M1", "ID_CUTTING", folder.c_str());
  bvtconf::ConfigNameOf("mrx", "no", folder.c_str());

  bvtconf::CConfiguratoreParams set(folder);
  std::vector<std::string> global = {"ID_DXF", "ID_LDT"};
  std::vector<std::string> config = {"ID_WORK", "ID_LDT", "ID_CUTTING"};
  set.Load(&global, &config);
  set.BuildFullTables();

  bvtconf::CProductionLineSet lines(folder);
  lines.LoadLines();
  lines.MissingMachines();
  return 0;
}
