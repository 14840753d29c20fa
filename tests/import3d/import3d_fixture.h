/*
 * Gives each test its own throwaway program environment and the helpers to judge what an import
 * left there. SetUp builds the folder tree, points the global cpdata and the UI service at
 * test-owned objects and redirects TMPDIR; TearDown puts all three back before deleting the tree.
 * Tests copy checked-in models in, change the INI through WriteIni, run an import, then compare
 * message texts, volumes and extents. Because cpdata, the UI and the environment belong to the
 * whole process, fixtures cannot overlap within one process.
 */
#pragma once
// A runtime data on a scratch work folder (profiles, temporary folder, program folder, program
// INI), a scripted UI, and the checked-in model fixtures.
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/runtime_data.h"
#include "core/settings_tables.h"
#include "geom3d/occ_bound_box.h"
#include "platform/ini.h"
#include "platform/ui_service.h"

namespace import3d_test {

namespace fs = std::filesystem;

inline std::string Fixture(const std::string& name) {
  return std::string(TORNIX_TEST_DATA) + "/import3d/" + name;
}

// Binary mode keeps CR LF pairs intact, which the exact comparison of LDT.ini relies on. A file
// that cannot be opened reads as an empty string.
inline std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The properties are computed with unit density, so the mass is the volume in model units cubed.
inline double Volume(const TopoDS_Shape& s) {
  GProp_GProps p;
  BRepGProp::VolumeProperties(s, p);
  return p.Mass();
}

class ImportFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be computed before TMPDIR is redirected below, since temp_directory_path reads that
    // variable. Process id and test name keep parallel runs apart.
    work = fs::temp_directory_path() / ("tornix_import3d_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(work);
    for (const char* sub : {"Dxf", "Tmp", "Prog", "Models", "SysTmp"}) fs::create_directories(work / sub);
    // Empty stands for "was not set", and TearDown then unsets the variable.
    savedTmpdir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    ::setenv("TMPDIR", (work / "SysTmp").c_str(), 1);
    std::ofstream(work / "tornix.ini") << "";
    data = std::make_unique<CTornixRuntimeData>((work / "Prog").string() + "/", (work / "tornix.ini").string());
    data->WorkFolders.WorkFolder = work.string() + "/";
    data->WorkFolders.DxfFolder = (work / "Dxf").string() + "/";
    data->WorkFolders.TmpFolder = (work / "Tmp").string() + "/";
    data->ProgramFolder = (work / "Prog").string() + "/";
    data->IniPath = (work / "tornix.ini").string();
    // The multi-part analysis as the program reads it from an INI without the section.
    for (const SettingKey& row : ProgramSettingKeys())
      if (std::string_view(row.Section) == "MULTI_STEP") ApplySettingDefault(row, *data);
    data->CadImportSettings.DummySerie = "_BND_BOX";
    data->CadImportSettings.MaxDxfExtension = 5000;
    data->CadImportSettings.PutPieceBndboxInDummySerie = 1;
    data->CadImportSettings.EnableSeparateMultiStep = 1;
    data->CadImportSettings.MultiStepNumOfPartsForWarning = 30;
    data->CadImportSettings.MultiStepFilterMaxdim = 100;
    // Kept so that TearDown can restore the global before data is freed; cpdata would otherwise
    // dangle.
    previous = cpdata;
    cpdata = data.get();
    platform::IniClearCache();
    auto scripted = std::make_unique<platform::ScriptedUi>();
    // Taken before the move: SetUi receives ownership, and this plain pointer stays usable only
    // until TearDown swaps the UI back.
    ui = scripted.get();
    previousUi = platform::SetUi(std::move(scripted));
  }
  void TearDown() override {
    platform::SetUi(std::move(previousUi));
    cpdata = previous;
    data.reset();
    platform::IniClearCache();
    if (savedTmpdir.empty())
      ::unsetenv("TMPDIR");
    else
      ::setenv("TMPDIR", savedTmpdir.c_str(), 1);
    fs::remove_all(work);
  }
  // A fixture copied into the models folder (under another name when given).
  std::string Model(const std::string& fixture, const std::string& as = "") {
    // The new name may contain subfolders, hence the parent folder is created. Overwriting lets a
    // loop copy the same model again.
    const fs::path target = work / "Models" / (as.empty() ? fixture : as);
    fs::create_directories(target.parent_path());
    fs::copy_file(Fixture(fixture), target, fs::copy_options::overwrite_existing);
    return target.string();
  }
  // Replaces the whole INI. The cache has to be dropped afterwards, or reads could still return
  // the previous text.
  void WriteIni(const std::string& text) {
    std::ofstream(work / "tornix.ini", std::ios::binary) << text;
    platform::IniClearCache();
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : ui->Boxes()) texts.push_back(b.text);
    return texts;
  }

  fs::path work;
  std::unique_ptr<CTornixRuntimeData> data;
  CTornixRuntimeData* previous = nullptr;
  platform::ScriptedUi* ui = nullptr;
  std::unique_ptr<platform::UiService> previousUi;
  std::string savedTmpdir;
};

struct Extent {
  double x0, y0, z0, x1, y1, z1;
};
inline Extent ExtentOf(const TopoDS_Shape& s) {
  COCCBoundBox b(s, true, false, false);
  return {b.xMin, b.yMin, b.zMin, b.xMax, b.yMax, b.zMax};
}
// Compares absolute coordinates, so it checks position as well as size.
inline void ExpectExtent(const TopoDS_Shape& s, const Extent& e) {
  const Extent got = ExtentOf(s);
  EXPECT_NEAR(got.x0, e.x0, 1e-6);
  EXPECT_NEAR(got.y0, e.y0, 1e-6);
  EXPECT_NEAR(got.z0, e.z0, 1e-6);
  EXPECT_NEAR(got.x1, e.x1, 1e-6);
  EXPECT_NEAR(got.y1, e.y1, 1e-6);
  EXPECT_NEAR(got.z1, e.z1, 1e-6);
}

}  // namespace import3d_test
