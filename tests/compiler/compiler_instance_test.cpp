// The library's start: the program INI it chooses and the route bits of the machine type.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "libs/compiler/compiler_instance.h"
#include "libs/compiler/lda_route.h"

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

}  // namespace
