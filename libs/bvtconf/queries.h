#pragma once
// The configuration queries behind the exports of both generations. `folder` is the folder of
// BVTConf.xml (Windows form or host path); null or empty: the folder the library finds itself.
// Value results live in one library buffer that the next value query overwrites.
#include <string>
#include <string_view>
#include <vector>

namespace bvtconf {

inline constexpr int kValueBufferSize = 260;
inline constexpr int kDefaultListSize = 4096;

// The configuration folder a query works in.
std::string QueryFolder(const char* folder);
// Writes names as a double-zero-terminated list into `buffer` of `size` bytes, stopping at the
// last whole name that fits; returns the bytes before the final zero.
int WriteNameList(const std::vector<std::string>& names, char* buffer, int size);

int ListConfigurations(char* buffer, int size, const char* traceText, const char* folder);
int ListLines(char* buffer, int size, const char* folder);
int ListLineMachines(char* buffer, int size, const char* lineName, const char* folder);
const char* ConfigurationPath(const char* configName, const char* id, const char* folder);
const char* ConfigValue(const char* configName, const char* key, const char* folder);
int SetConfigurationPathValue(const char* configName, const char* id, const char* value,
                              const char* folder);
int SetConfigValue(const char* configName, const char* key, const char* value, const char* folder);
const char* ConfigNameOf(const char* key, const char* value, const char* folder);

}  // namespace bvtconf
