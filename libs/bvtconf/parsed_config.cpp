#include "libs/bvtconf/parsed_config.h"

#include <memory>
#include <mutex>
#include <type_traits>

#include "libs/xmldoc/mxmldocx.h"
#include "platform/paths.h"

namespace bvtconf {

namespace {

struct Parsed {
  std::string path, bytes;
  xmldoc::MXmlDocX doc;
};

// Only trivially destructible state at namespace scope: the library may be unloaded; the kept
// document goes when it is (or at exit), and nothing is kept after that.
static_assert(std::is_trivially_destructible_v<std::mutex>);
std::mutex parsedMutex;
Parsed* parsed = nullptr;
bool unloaded = false;

__attribute__((destructor)) void ReleaseParsed() {
  std::lock_guard lock(parsedMutex);
  delete parsed;
  parsed = nullptr;
  unloaded = true;
}

}  // namespace

FileState WithConfigFile(const std::string& path, const std::function<void(xmldoc::MXmlDocX&)>& use) {
  std::string bytes;
  const bool read = platform::ReadFileBytes(path, bytes);
  std::lock_guard lock(parsedMutex);
  if (read && parsed && parsed->path == path && parsed->bytes == bytes) {
    use(parsed->doc);
    return FileState::Loaded;
  }
  delete parsed;
  parsed = nullptr;
  auto fresh = std::make_unique<Parsed>();
  const FileState state = LoadConfigFile(fresh->doc, path, nullptr);
  if (state != FileState::Loaded) return state;
  use(fresh->doc);
  // Kept only when the file did not change while it was parsed.
  std::string after;
  if (read && !unloaded && platform::ReadFileBytes(path, after) && after == bytes) {
    fresh->path = path;
    fresh->bytes = std::move(bytes);
    parsed = fresh.release();
  }
  return FileState::Loaded;
}

void ForgetConfigFile() {
  std::lock_guard lock(parsedMutex);
  delete parsed;
  parsed = nullptr;
}

}  // namespace bvtconf
