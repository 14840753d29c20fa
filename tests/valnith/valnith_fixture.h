#pragma once
// A private machine: drives, shell folders and program folder in a temporary tree, the stand-in
// configurator, and a scripted UI that records the boxes shown.
#include <QApplication>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/dynlib.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/ui_service.h"
#include "tools/valnith/valnith_checks.h"

namespace valnith_test {

namespace fs = std::filesystem;

// The one Qt application of a test program; it lives until the process ends.
inline QApplication& App() {
  static int argc = 1;
  static char name[] = "valnith_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

class ValnithFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "valnith-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    ::setenv("TORNIX_ROOT", (root_ / "tornix").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    program_ = root_ / "prog";
    fs::create_directories(program_);
    platform::IniClearCache();
    ui_ = new platform::ScriptedUi;
    scopedUi_ = std::make_unique<platform::ScopedUi>(std::unique_ptr<platform::UiService>(ui_));
    if (!useFake_) return;
    fake_ = platform::DynLib::Load("FakeBVTConf2.dll");
    ASSERT_TRUE(fake_);
    SetList(std::string(1, '\0'));
    fake_->Function<void (*)(int)>("FakeConf_SetThrow")(0);
  }
  void TearDown() override {
    scopedUi_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // A file at a Windows-form or host path.
  fs::path Write(const std::string& path, const std::string& content = "") {
    const fs::path host = platform::ToHostPath(path);
    fs::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary) << content;
    return host;
  }
  void Folder(const std::string& path) { fs::create_directories(platform::ToHostPath(path)); }
  static std::string Fixture(const char* name) {
    std::string bytes;
    platform::ReadFileBytes(fs::path(TORNIX_TEST_DATA) / "valnith" / name, bytes);
    return bytes;
  }
  // The configurator file in the common application data folder, and the work folders of M1
  // (with its tool table) and M2 (without).
  void StandardConfigurations() {
    Write((platform::CommonAppData() / "Brevanta" / "BVTConf" / "BVTConf.xml").string(), Fixture("bvtconf.xml"));
    Write("C:\\Machines\\M1\\tools.txt", "T1\r\n");
    Folder("C:\\Machines\\M2");
  }
  // The names the stand-in configurator lists (zero-separated, with the final extra zero).
  void SetList(const std::string& names) {
    fake_->Function<void (*)(const char*, int)>("FakeConf_SetList")(names.data(), int(names.size()));
  }
  // The main program in the program folder, with its INI.
  std::string MainProgram() {
    Write((program_ / "Tornix").string(), "#!/bin/sh\n");
    return (program_ / "Tornix.ini").string();
  }
  std::unique_ptr<valnith::ValnithChecks> Make(const char* library = "FakeBVTConf2.dll",
                                               valnith::MachineTable table = valnith::DefaultMachineTable()) {
    return std::make_unique<valnith::ValnithChecks>(std::make_unique<valnith::CConfiguratore2>(library),
                                                    program_, std::move(table));
  }

  bool useFake_ = true;  // cleared by fixtures that bind the real configurator
  fs::path root_;
  fs::path program_;
  platform::ScriptedUi* ui_ = nullptr;
  std::unique_ptr<platform::ScopedUi> scopedUi_;
  std::unique_ptr<platform::DynLib> fake_;
};

}  // namespace valnith_test
