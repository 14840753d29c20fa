#include "core/stream_cipher.h"

#include <cstdint>
#include <mutex>
#include <utility>

namespace {
// The key every installation has written its files with.
constexpr const char* kDefaultStoredTextKey = "quilbarost";
std::mutex keyMutex;
std::string installedKey;
}  // namespace

std::string StoredTextKey() {
  std::lock_guard<std::mutex> lock(keyMutex);
  return installedKey.empty() ? std::string(kDefaultStoredTextKey) : installedKey;
}

void SetStoredTextKey(std::string_view key) {
  std::lock_guard<std::mutex> lock(keyMutex);
  installedKey = std::string(key);
}

int Rc4Crypt(void* buffer, int length, std::string_view key) {
  if (!buffer || length <= 0) return length < 0 ? 0 : length;
  uint8_t s[256];
  for (int i = 0; i < 256; ++i) s[i] = static_cast<uint8_t>(i);
  if (!key.empty()) {
    uint8_t j = 0;
    for (int i = 0; i < 256; ++i) {
      j = static_cast<uint8_t>(j + s[i] + static_cast<uint8_t>(key[i % key.size()]));
      std::swap(s[i], s[j]);
    }
  }
  uint8_t i = 0, j = 0;
  auto* p = static_cast<uint8_t*>(buffer);
  for (int n = 0; n < length; ++n) {
    i = static_cast<uint8_t>(i + 1);
    j = static_cast<uint8_t>(j + s[i]);
    std::swap(s[i], s[j]);
    p[n] ^= s[static_cast<uint8_t>(s[i] + s[j])];
  }
  return length;
}

int Rc4Crypt(void* buffer, int length) { return Rc4Crypt(buffer, length, StoredTextKey()); }
