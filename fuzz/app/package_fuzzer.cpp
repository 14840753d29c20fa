// LDT and DLZ packages from outside: whatever the archive holds, nothing is written outside the
// folders the import owns, and nothing crashes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/package_import.h"
#include "core/runtime_data.h"
#include "fuzz/outside/outside_fuzz.h"
#include "platform/ui_service.h"

namespace {

namespace fs = std::filesystem;

using outside_fuzz::SilentUi;

// Each input is stored under both package names in turn and imported, and after each import the
// tree is searched for stray files. One Machine serves the whole process, so files extracted from
// earlier inputs stay in place and are checked again. Its constructor has to run before the first
// import, because it points the global cpdata and the work folders at a directory inside the
// scratch folder.
struct Machine {
  fs::path root;
  std::unique_ptr<CTornixRuntimeData> data;
  Machine() {
    root = outside_fuzz::Scratch() / "inner";
    fs::create_directories(root);
    platform::SetUi(std::make_unique<SilentUi>());
    data = std::make_unique<CTornixRuntimeData>(root.string() + "/", (root / "Tornix.INI").string());
    cpdata = data.get();
    WorkFoldersData& w = cpdata->WorkFolders;
    w.TmpFolder = (root / "tmp").string() + "/";
    w.WorkFolder = (root / "work").string() + "/";
    w.DxfFolder = (root / "dxf").string() + "/";
    w.SpecialFolder = (root / "special").string() + "/";
    w.ShpFolder = (root / "shp").string() + "/";
    cpdata->LdtZipExtractDxffile = cpdata->LdtZipExtractLavfile = cpdata->LdtZipExtractShpfile = 1;
    cpdata->LdtZipExtractTools = cpdata->LdtZipExtractDprofile = 1;
    cpdata->LdtZipOverwriteDxffile = cpdata->LdtZipOverwriteLavfile = 1;
  }
  // Every file lies in a folder of the import, or is the package itself.
  void CheckContained() const {
    // The walk starts one level above root, so a member that climbs out with a single ".." is
    // still found. For such a file the relative path begins with "..", which matches no allowed
    // name, while root/tmp/a.dxf gives "tmp" and passes.
    for (const auto& e : fs::recursive_directory_iterator(root.parent_path())) {
      if (e.is_directory()) continue;
      const fs::path rel = fs::relative(e.path(), root);
      const std::string first = rel.begin()->string();
      if (first == "tmp" || first == "work" || first == "dxf" || first == "special" || first == "shp" ||
          first == "in.ldt" || first == "in.dlz")
        continue;
      std::abort();  // a member escaped its folder
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static Machine machine;
  for (const char* name : {"in.ldt", "in.dlz"}) {
    const fs::path package = machine.root / name;
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // the import opens it.
    std::ofstream(package, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes), size);
    std::string result;
    // The fourth character tells the formats apart: "in.ldt" has 'l' there, "in.dlz" has 'd'.
    if (name[3] == 'l')
      ImportLdtPackage(package.string(), result, true);
    else
      ImportDlzPackage(package.string(), result);
    machine.CheckContained();
  }
  return 0;
}
