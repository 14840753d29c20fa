/*
 * Gives configurator tests a fresh set of folders and small builders for the XML they read. Item
 * text goes into Config as its children, Config text goes into Xml as the body, and WriteShared or
 * WriteIni puts the result on disk. A test writes its files first and then calls the library,
 * which finds them through the environment set by the fixture's constructor.
 */
#pragma once
// A private data root per test: the Windows folder, the shared folder and the registry all live
// in a temporary folder, and message boxes are scripted.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "platform/ini.h"
#include "platform/ui_service.h"
#include "tests/platform/test_support.h"

namespace bvtconf_test {

using platform_test::ReadFile;
using platform_test::WriteFile;

inline std::string Sample() { return ReadFile(TORNIX_SAMPLES "/bvtconf/BVTConf.xml"); }

inline std::string Xml(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"no\" ?>\r\n"
         "<brevanta_configurator>\r\n" + body + "</brevanta_configurator>\r\n";
}

inline std::string Config(const std::string& name, const std::string& children = {}) {
  return "  <configuration>\r\n    <name>" + name + "</name>\r\n" + children +
         "  </configuration>\r\n";
}

// Key and value are inserted as they are, so a caller must pass text that needs no XML escaping.
inline std::string Item(const std::string& key, const std::string& value) {
  return "    <" + key + ">" + value + "</" + key + ">\r\n";
}

class ConfigFixture : public ::testing::Test {
 protected:
  ConfigFixture() {
    setenv("TORNIX_ROOT", root_.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_.path() / "config").c_str(), 1);
    // The cache is cleared after the environment is set, so INI text cached under an earlier
    // test's root cannot answer for this one.
    platform::IniClearCache();
    auto ui = std::make_unique<platform::ScriptedUi>();
    // The plain pointer is taken before ownership moves into scoped_; it is valid only as long as
    // scoped_ keeps the object.
    ui_ = ui.get();
    scoped_ = std::make_unique<platform::ScopedUi>(std::move(ui));
  }
  // The destructor body runs before the members are destroyed, so the temporary folder still
  // exists while the cache is cleared.
  ~ConfigFixture() override { platform::IniClearCache(); }

  std::filesystem::path Shared() const { return root_.path() / "C/ProgramData/Brevanta/BVTConf"; }
  std::filesystem::path Windows() const { return root_.path() / "C/WINDOWS"; }
  std::filesystem::path SharedFile() const { return Shared() / "BVTConf.xml"; }
  // The host folder text the library uses for the shared folder.
  std::string SharedText() const { return Shared().string() + "/"; }
  void WriteShared(const std::string& bytes) { WriteFile(SharedFile(), bytes); }
  void WriteIni(const std::string& text) { WriteFile(Windows() / "BREVANTA.INI", text); }

  platform_test::TempDir root_;
  platform::ScriptedUi* ui_;
  std::unique_ptr<platform::ScopedUi> scoped_;
};

}  // namespace bvtconf_test
