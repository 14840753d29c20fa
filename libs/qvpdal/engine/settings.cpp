/*
 * Reads settings from ini files and emits trace lines. A lookup resolves the ini name to a host
 * path, traces it when the name is bare, then reads the value and cuts it. Trace lines go to one
 * process-wide sink if installed, else to stderr when the environment variable is set.
 */
#include "libs/qvpdal/engine/settings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/ini.h"
#include "platform/paths.h"

namespace qvpdal {

namespace {
TraceSink& Sink() {
  static TraceSink sink;
  return sink;
}
}  // namespace

void SetTraceSink(TraceSink sink) { Sink() = std::move(sink); }

void Trace(std::string_view line) {
  if (Sink()) {
    Sink()(line);
  } else if (std::getenv("QVPDAL_TRACE")) {
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
}

std::string ResolveIniPath(std::string_view iniName) {
  // Either kind of slash marks a path.
  if (iniName.find('\\') != std::string_view::npos || iniName.find('/') != std::string_view::npos)
    return platform::ToHostPath(iniName).string();
  return platform::ResolveProductIni(iniName).string();
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    size_t size, std::string_view iniName) {
  const bool bare = iniName.find('\\') == std::string_view::npos && iniName.find('/') == std::string_view::npos;
  const std::string path = ResolveIniPath(iniName);
  if (bare) {
    std::string line = "windows_alias::GetPrivateProfileString: " + path + " [" + std::string(section) + "]" +
                       std::string(key) + "\n";
    Trace(line.substr(0, 1023));
  }
  std::string value = platform::IniReadString(path, section, key, def);
  // Handled apart because size - 1 would wrap around. A size of 255 keeps at most 254 bytes.
  if (size == 0) return {};
  if (value.size() > size - 1) value.resize(size - 1);
  return value;
}

}  // namespace qvpdal
