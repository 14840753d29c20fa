// An LDA program given to the station splitter: split whatever it holds, or refused with its
// message; nothing is written outside the two station folders and the program's own.
#include <filesystem>
#include <fstream>

#include "fuzz/outside/outside_fuzz.h"
#include "libs/utilities/stationsplitter/station_splitter.h"
#include "platform/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const std::string ini = [] {
    const fs::path dir = outside_fuzz::Scratch();
    fs::create_directories(dir / "v1");
    fs::create_directories(dir / "v2");
    const std::string path = (dir / "Machine.ini").string();
    std::ofstream(path) << "[STATIONSPLITTER]\r\nENABLE=1\r\nLDA1_PATH=" << (dir / "v1").string()
                        << "/\r\nLDA2_PATH=" << (dir / "v2").string()
                        << "/\r\nFILTER_NOT_OPTIMIZED_LIST=0\r\nV2_OUTPUT_LDA_OPTIMIZED=0\r\n"
                        << "[TOOLS_LAYOUT]\r\nT1=V1\r\nT2=V2\r\nTX=X\r\nTOOLTENCHR=V2\r\n";
    return path;
  }();
  const std::string lda = outside_fuzz::WriteInput("prog.lda", outside_fuzz::Bytes(data, size));
  stationsplitter::Splitter splitter(ini);
  splitter.Run(lda);
  for (const auto& e : fs::directory_iterator(outside_fuzz::Scratch())) {
    const std::string name = e.path().filename().string();
    if (e.is_directory() ? name != "v1" && name != "v2" : name.rfind("prog", 0) != 0 && name != "Machine.ini")
      std::abort();
  }
  return 0;
}
