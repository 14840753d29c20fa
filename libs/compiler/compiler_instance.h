#pragma once
// The library's start and end around one export call: its own runtime data (program INI chosen,
// settings and messages read, configurator client made) for the duration of the call.
#include <string>

#include "model/lav_file_cache.h"
#include "platform/host_path_scope.h"

namespace compiler {

class CompilerInstance {
 public:
  CompilerInstance();
  ~CompilerInstance();
  CompilerInstance(const CompilerInstance&) = delete;
  CompilerInstance& operator=(const CompilerInstance&) = delete;
  const std::string& IniPath() const { return iniPath_; }

 private:
  // A call maps the same few files thousands of times; its folders are not renamed meanwhile.
  const platform::HostPathScope paths_;
  // Nor are the LAV macros its pieces use edited meanwhile: each is read once.
  const LavFileScope lavFiles_;
  std::string iniPath_;
};

// The program INI: "D:\Tornix\Tornix.ini" on a PC that keeps its data on drive D, else
// "Tornix.ini" of the working folder, else "QVCAM.ini" there.
std::string ChooseProgramIni();

// The route of the flags and the machine type (-1 KWT, -2 MECAL): the flags with the route's bit.
int RouteFlags(int flags, int machineType);

}  // namespace compiler
