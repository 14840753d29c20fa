// An outside shape driver for the binding's tests: it answers with its own name and keeps a log
// of the calls in the file that TORNIX_FAKE_DRIVER_LOG names.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
void Log(const char* text) {
  if (const char* path = std::getenv("TORNIX_FAKE_DRIVER_LOG")) {
    if (FILE* f = std::fopen(path, "a")) {
      std::fputs(text, f);
      std::fputc('\n', f);
      std::fclose(f);
    }
  }
}
}  // namespace

extern "C" {
__attribute__((visibility("default"))) int ShapeDrv_INI_DataReset() { Log("reset"); return 0; }
__attribute__((visibility("default"))) int ShapeDrv_INI_ShapePath(const char*, int) { Log("path"); return 0; }
__attribute__((visibility("default"))) int ShapeDrv_INI_LavPaths(const char*, const char*, const char* sep) {
  Log(sep);
  return 0;
}
__attribute__((visibility("default"))) int ShapeDrv_INI_MaxDiam(double, int) { Log("diam"); return 0; }
__attribute__((visibility("default"))) int ShapeDrv_INI_SideRef(int) { Log("side"); return 0; }
__attribute__((visibility("default"))) int ShapeDrv_SEQ_Begin(char* name, int, const char*, int, int, int) {
  std::strcpy(name, "OUTSIDE1");
  Log("begin");
  return 0;
}
__attribute__((visibility("default"))) int ShapeDrv_SEQ_Line(double, double, double, double, double, int) {
  Log("line");
  return 0;
}
__attribute__((visibility("default"))) int ShapeDrv_SEQ_End(int, int, int, int) { Log("end"); return 7; }
}
