#include "lav_file_cache.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <type_traits>
#include <unordered_map>

namespace {

// Only trivially destructible state at namespace level: a library holding its own copy of this
// code may be unloaded at any time, and the scope owns what has a destructor.
static_assert(std::is_trivially_destructible_v<std::mutex>);
std::mutex ownerMutex;
std::atomic<bool> ownerSet{false};  // whether `owner` is set, read without the mutex
LavFileScope* owner = nullptr;

}  // namespace

class LavFileScope::Cache {
 public:
  std::shared_mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<const LavFileWords>> files;
};

LavFileScope::LavFileScope() {
  std::lock_guard lock(ownerMutex);
  if (owner) return;
  cache_ = std::make_shared<Cache>();
  owner = this;
  ownerSet.store(true, std::memory_order_release);
}

LavFileScope::~LavFileScope() {
  std::lock_guard lock(ownerMutex);
  if (owner != this) return;
  owner = nullptr;
  ownerSet.store(false, std::memory_order_release);
}

std::shared_ptr<LavFileScope::Cache> LavFileScope::Current() {
  if (!ownerSet.load(std::memory_order_acquire)) return nullptr;
  std::lock_guard lock(ownerMutex);
  return owner ? owner->cache_ : nullptr;
}

std::shared_ptr<const LavFileWords> LavFileScope::Find(Cache& cache, const std::string& key) {
  std::shared_lock lock(cache.mutex);
  const auto it = cache.files.find(key);
  return it == cache.files.end() ? nullptr : it->second;
}

void LavFileScope::Keep(Cache& cache, const std::string& key, std::shared_ptr<const LavFileWords> words) {
  std::unique_lock lock(cache.mutex);
  cache.files.emplace(key, std::move(words));
}

void LavFileScope::ForgetAll() {
  const std::shared_ptr<Cache> cache = Current();
  if (!cache) return;
  std::unique_lock lock(cache->mutex);
  cache->files.clear();
}
