// A stand-in configurator library with the exported names and signatures of the newer
// generation, plus a few controls for the tests.
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#define FAKE_API extern "C" __attribute__((visibility("default")))

namespace {
std::string list(1, '\0');  // names, each zero-terminated, then one more zero
int loadCalls = 0;
int throwing = 0;
std::string lastKeys;
const void* lastFolder = reinterpret_cast<const void*>(1);

int WriteList(char* buffer, size_t room) {
  if (list.size() > room) return -1;
  std::memcpy(buffer, list.data(), list.size());
  return int(list.size()) - 1;
}
}  // namespace

FAKE_API void FakeConf_SetList(const char* names, int length) { list.assign(names, size_t(length)); }
FAKE_API void FakeConf_SetThrow(int on) { throwing = on; }
FAKE_API int FakeConf_LoadCalls() { return loadCalls; }
FAKE_API const char* FakeConf_LastKeys() { return lastKeys.c_str(); }
FAKE_API int FakeConf_LastFolderWasNull() { return lastFolder == nullptr; }

FAKE_API int LoadConfigurator(const char* const* globalKeys, int globalCount,
                              const char* const* configKeys, int configCount, const char* folder) {
  ++loadCalls;
  lastFolder = folder;
  lastKeys.clear();
  for (int i = 0; i < globalCount; ++i) lastKeys += std::string(globalKeys[i]) + ",";
  lastKeys += "|";
  for (int i = 0; i < configCount; ++i) lastKeys += std::string(configKeys[i]) + ",";
  if (throwing) throw std::runtime_error("configurator failed");
  return 1;
}

FAKE_API int GetConfigurationsList(char* buffer, const char* folder) {
  lastFolder = folder;
  return WriteList(buffer, 4096);
}

#ifdef FAKE_WITH_EX
FAKE_API int GetConfigurationsListEx(char* buffer, int size, const char* folder) {
  lastFolder = folder;
  if (size < 2) return 0;
  if (list.size() <= size_t(size)) return WriteList(buffer, size_t(size));
  // Cut at a whole name, still ending with two zeros.
  size_t end = 0;
  while (end < list.size()) {
    const size_t next = list.find('\0', end) + 1;
    if (next + 1 > size_t(size)) break;
    end = next;
  }
  std::memcpy(buffer, list.data(), end);
  buffer[end] = '\0';
  return int(end);
}
#endif

FAKE_API const char* GetConfigurationPath(const char*, const char*, const char* folder) {
  lastFolder = folder;
  if (throwing) throw std::runtime_error("configurator failed");
  return nullptr;
}

FAKE_API const char* GetConfigVal(const char*, const char*, const char*) { return nullptr; }
FAKE_API const char* GetConfiguratorVersion() { return "Configuratore v3.5/1"; }
FAKE_API int SetConfigurationPath(const char*, const char*, const char*, const char*) { return 0; }
