#pragma once
// Host paths kept for the length of a job that maps the same few names thousands of times.
#include <memory>

namespace platform {

// While one lives, ToHostPath keeps the host path of each name that maps to an existing file or
// folder by an absolute path, and gives it again without looking at the disk. The scope made
// first owns the cache, for every thread of this copy of the platform code, and drops it as it
// ends; scopes made while it lives add nothing. Names of files that do not exist yet are mapped
// each time; a file renamed while the scope lives keeps its old name.
class HostPathScope {
 public:
  HostPathScope();
  ~HostPathScope();
  HostPathScope(const HostPathScope&) = delete;
  HostPathScope& operator=(const HostPathScope&) = delete;

  struct Cache;
  // The cache of the scope that owns one, null when none does.
  static std::shared_ptr<Cache> Current();

 private:
  std::shared_ptr<Cache> cache_;
};

}  // namespace platform
