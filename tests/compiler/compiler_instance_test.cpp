// The library's start: the program INI it chooses and the route bits of the machine type.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/runtime_data.h"
#include "libs/bvtconf/configurator_client.h"
#include "libs/compiler/compiler_instance.h"
#include "libs/compiler/lda_route.h"
#include "platform/paths.h"
#include "tests/compiler/sample_lot.h"

namespace {

namespace fs = std::filesystem;
using namespace compiler;

TEST(CompilerStart, ProgramIniOfTheWorkingFolder) {
  const fs::path old = fs::current_path();
  const fs::path dir = fs::temp_directory_path() / ("tornix_ini_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::current_path(dir);
  const std::string cwd = fs::current_path().string();
  EXPECT_EQ(ChooseProgramIni(), cwd + "/QVCAM.ini");  // neither file: the older name, defaults
  std::ofstream("Tornix.ini") << "[GENERAL]\r\n";
  EXPECT_EQ(ChooseProgramIni(), cwd + "/Tornix.ini");
  fs::current_path(old);
  fs::remove_all(dir);
}

TEST(CompilerStart, MachineTypeAddsItsRoute) {
  struct Case {
    int flags, machineType, expected;
  };
  for (const Case& c : {Case{0, 2, 0}, Case{kFlagBarList, -1, kFlagBarList | kFlagKwt}, Case{0, -2, kFlagMecal},
                        Case{kFlagKwt | kFlagMecal, 2, kFlagKwt | kFlagMecal}})
    EXPECT_EQ(RouteFlags(c.flags, c.machineType), c.expected) << c.flags << " " << c.machineType;
}

// A call asks each configuration value once; the next call sees an edit made meanwhile.
TEST(CompilerStart, ACallKeepsTheConfigurationsAnswers) {
  const compiler_test::InstalledLot lot(TORNIX_SAMPLES, "answers");
  const fs::path xml = platform::ToHostPath("C:\\ProgramData\\Brevanta\\BVTConf\\BVTConf.xml");
  auto ldaFolder = [] { return cpdata->Configurator->GetConfigurationPath("ID_LDA", "LOT_ONE").value_or("-"); };
  auto edit = [&](const std::string& from, const std::string& to) {
    std::string text;
    ASSERT_TRUE(platform::ReadFileBytes(xml, text));
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    std::ofstream(xml, std::ios::binary | std::ios::trunc) << text.replace(at, from.size(), to);
  };
  {
    const CompilerInstance call;
    ASSERT_TRUE(cpdata->Configurator->IsLoaded());
    EXPECT_EQ(ldaFolder(), "C:\\Lot\\Lda\\");
    edit("<lda_path>C:\\Lot\\Lda\\</lda_path>", "<lda_path>C:\\Lot\\Other\\</lda_path>");
    EXPECT_EQ(ldaFolder(), "C:\\Lot\\Lda\\");
    // The program's own client is not the call's: it sees the edit at once.
    EXPECT_EQ(CConfiguratore2().GetConfigurationPath("ID_LDA", "LOT_ONE").value_or("-"), "C:\\Lot\\Other\\");
  }
  const CompilerInstance next;
  EXPECT_EQ(ldaFolder(), "C:\\Lot\\Other\\");
}

}  // namespace
