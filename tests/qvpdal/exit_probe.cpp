// Loads libqvpDAL.so the way a host program does, runs one query and ends: the exit code tells the
// test whether the query ran (0) and the signal whether the library's unload crashed.
// Usage: qvpdal_exit_probe <library> <steps>, steps a word of letters run in order:
//   c  switch the recordset cache on     q  run a query (dalGet_ver)
//   x  dalCloseDatabase                 u  dlclose the library
#include <dlfcn.h>
#include <link.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define PROBE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PROBE_UNDER_ASAN 1
#endif
#endif

namespace {
// Under the address sanitizer the libraries that came in with the probed one stay mapped when
// it is unloaded (the probed library itself still unloads): the leak check at exit then sees
// what the ODBC driver manager keeps in its globals, instead of blocks nothing points to.
void PinDependencies([[maybe_unused]] void* library) {
#ifdef PROBE_UNDER_ASAN
  link_map* self = nullptr;
  if (dlinfo(library, RTLD_DI_LINKMAP, &self) != 0 || !self) return;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* probed) {
        const char* name = info->dlpi_name;
        if (name && *name && std::strcmp(name, static_cast<const char*>(probed)) != 0)
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      self->l_name);
#endif
}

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
  PinDependencies(library);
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
