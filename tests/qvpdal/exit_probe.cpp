// Loads libqvpDAL.so the way a host program does, runs one query and ends: the exit code tells the
// test whether the query ran (0) and the signal whether the library's unload crashed.
// Usage: qvpdal_exit_probe <library> <steps>, steps a word of letters run in order:
//   c  switch the recordset cache on     q  run a query (dalGet_ver)
//   x  dalCloseDatabase                 u  dlclose the library
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {
template <typename F>
F Bind(void* library, const char* name) {
  return reinterpret_cast<F>(dlsym(library, name));
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 10;
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 11;
  }
  auto open = Bind<int32_t (*)(const char*)>(library, "dalOpenDatabase");
  auto close = Bind<int32_t (*)()>(library, "dalCloseDatabase");
  auto version = Bind<int32_t (*)(char*, int32_t)>(library, "dalGet_ver");
  auto cache = Bind<int32_t (*)()>(library, "dalEnableRecordsetCache");
  if (!open || !close || !version || !cache) return 12;
  if (open("") != 1) return 13;
  for (const char* step = argv[2]; *step; ++step) {
    char text[16] = {0};
    switch (*step) {
      case 'c': if (cache() != 0) return 14; break;
      case 'q': if (version(text, sizeof text) != 1) return 15; break;
      case 'x': if (close() != 1) return 16; break;
      case 'u': if (dlclose(library) != 0) return 17; break;
      default: return 18;
    }
  }
  return 0;
}
