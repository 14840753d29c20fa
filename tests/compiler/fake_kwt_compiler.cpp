// A stand-in for the outside KW-T compiler: appends its arguments to the file named by
// TORNIX_FAKE_KWT_LOG (a line "argc N", then one argument per line) and writes every output
// named by an "o=", "o1=", "o2=" or "o3=" argument. TORNIX_FAKE_KWT_MODE "fail" ends with 3 and
// writes nothing; "silent" ends with 0 and writes nothing.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (const char* log = std::getenv("TORNIX_FAKE_KWT_LOG")) {
    std::ofstream out(log, std::ios::app | std::ios::binary);
    out << "argc " << argc << "\n";
    for (int i = 0; i < argc; ++i) out << argv[i] << "\n";
  }
  const char* mode = std::getenv("TORNIX_FAKE_KWT_MODE");
  if (mode && std::strcmp(mode, "fail") == 0) return 3;
  if (mode && std::strcmp(mode, "silent") == 0) return 0;
  std::string work;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "w=", 2) == 0) work = argv[i] + 2;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const size_t eq = a.find('=');
    const std::string key = a.substr(0, eq);
    if (eq == std::string::npos || (key != "o" && key != "o1" && key != "o2" && key != "o3")) continue;
    std::ofstream(a.substr(eq + 1), std::ios::binary) << "compiled from " << work << "\n";
  }
  return 0;
}
