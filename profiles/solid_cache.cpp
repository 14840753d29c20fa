/*
 * Keeps built bar solids and profile drawings in two process-wide lists, so that later pieces can
 * copy them. A caller makes a key from the profile before building, looks it up, and on a miss
 * builds and stores the result under that same key. Drawings go through one call that looks up,
 * reads and stores by itself, accepting an entry only while the file's state is unchanged. Each
 * list has its own mutex, and lookups copy their result out before releasing it.
 */
#include "profiles/solid_cache.h"

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <list>
#include <mutex>
#include <type_traits>
#include <utility>

#include "libs/mdxfcore/dxf_io.h"
#include "platform/paths.h"
#include "profiles/qprofile.h"

namespace profiles {
namespace {

// Bars of a few dozen profiles and lengths at once; each entry holds only shapes.
constexpr size_t kKept = 64;

// Entries by key, the most recently used first, at most kKept of them.
template <class Value>
struct Recent {
  // Find leaves the locking to its caller, because the pointer it returns is good only while no
  // other thread can change the list. Put and Clear lock for themselves and must not be called
  // with it held.
  std::mutex mutex;
  std::list<std::pair<std::string, Value>> entries;

  // The entry of `key` that `usable` accepts, moved to the front; null when none. Under `mutex`.
  template <class Usable>
  Value* Find(const std::string& key, Usable usable) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      if (it->first != key || !usable(it->second)) continue;
      entries.splice(entries.begin(), entries, it);
      return &entries.front().second;
    }
    return nullptr;
  }
  void Put(const std::string& key, Value value) {
    std::lock_guard lock(mutex);
    // An older entry of the same key goes first, so a key occurs once and one pop_back is enough
    // to hold the limit.
    for (auto it = entries.begin(); it != entries.end(); ++it)
      if (it->first == key) {
        entries.erase(it);
        break;
      }
    entries.emplace_front(key, std::move(value));
    if (entries.size() > kKept) entries.pop_back();
  }
  void Clear() {
    std::lock_guard lock(mutex);
    entries.clear();
  }
};

Recent<BarSolids>& TheCache() {
  // Allocated once and never deleted, so it can still be used while other static objects are
  // destroyed at exit.
  static auto* c = new Recent<BarSolids>;
  return *c;
}

// The drawings read last, by host path, with the file state they were read at.
struct Drawing {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{}, changed{};
  std::shared_ptr<MEntitiesList> outline;
  double offsetX = 0, offsetY = 0;
  // The change time is compared too, since a program can set the modification time back after
  // writing.
  bool Same(const struct stat& st) const {
    return device == st.st_dev && inode == st.st_ino && size == st.st_size &&
           modified.tv_sec == st.st_mtim.tv_sec && modified.tv_nsec == st.st_mtim.tv_nsec &&
           changed.tv_sec == st.st_ctim.tv_sec && changed.tv_nsec == st.st_ctim.tv_nsec;
  }
};

Recent<Drawing>& TheDrawings() {
  static auto* d = new Recent<Drawing>;
  return *d;
}

class KeyWriter {
 public:
  template <class T>
  void Add(const T& v) {
    // Structs could bring padding bytes of no fixed value, and pointers would put addresses in the
    // key.
    static_assert(std::is_arithmetic_v<T>);
    out_.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  void Add(const char* text) {
    // The length goes in front of the characters, so that neighbouring texts cannot run together:
    // "ab", "c" and "a", "bc" give different bytes.
    const size_t n = std::strlen(text);
    Add(n);
    out_.append(text, n);
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

}  // namespace

std::string SolidCacheKey(const QProfile& p, bool fillDxf, bool brepAlgoApi) {
  const BarSolids& now = p.Solids();
  if (!now.filledSolids.empty() || !now.filledNames.empty()) return {};
  KeyWriter k;
  const BarShapeValues v = p.BarValues();
  for (double d : {v.length, v.bend, v.angleTR, v.angleTL, v.angleBR, v.angleBL, v.offsetLeft, v.offsetRight,
                   v.height, v.width, v.posX, v.posY, v.posZ, p.extentMinX, p.extentMinY, p.extentMaxX,
                   p.extentMaxY, p.internalAngle})
    k.Add(d);
  k.Add(p.fromQvPro);
  k.Add(p.galvornFlag);
  k.Add(fillDxf);
  k.Add(brepAlgoApi);
  k.Add(p.outlineEntities.count);
  const MEntity* e = p.outlineEntities.first;
  for (int i = 0; i < p.outlineEntities.count && e; ++i, e = e->next) {
    k.Add(e->type);
    k.Add(e->layer);
    for (double d : {e->x1, e->y1, e->x2, e->y2, e->xc, e->yc, e->value, e->lineWidth}) k.Add(d);
    for (int n : {e->direction, e->hJustify, e->vJustify, e->penStyle, e->colour, e->selected, e->chained}) k.Add(n);
    k.Add(e->text);
  }
  return k.Take();
}

bool FindCachedSolids(const std::string& key, BarSolids& to) {
  auto& c = TheCache();
  std::lock_guard lock(c.mutex);
  const BarSolids* kept = c.Find(key, [](const BarSolids&) { return true; });
  // Copied under the lock, as a Put from another thread may drop the entry.
  if (kept) to = *kept;
  return kept != nullptr;
}

void CacheSolids(const std::string& key, const BarSolids& solids) { TheCache().Put(key, solids); }

int ReadProfileDrawing(const std::string& path, MEntitiesList& outline, double& offsetX, double& offsetY) {
  const std::string host = platform::ToHostPath(path).string();
  struct stat st {};
  // Taken before the read, so that a write during it shows up as a difference afterwards.
  const bool known = ::stat(host.c_str(), &st) == 0;
  auto& d = TheDrawings();
  if (known) {
    std::lock_guard lock(d.mutex);
    if (const Drawing* kept = d.Find(host, [&](const Drawing& k) { return k.Same(st); })) {
      kept->outline->Duplicate(&outline);
      offsetX = kept->offsetX;
      offsetY = kept->offsetY;
      return 0;
    }
  }
  tagRECT rect{};
  const int rc = ReadDXF(path.c_str(), nullptr, &rect, &outline, 1, nullptr, nullptr, 0, &offsetX, &offsetY, nullptr, 1);
  struct stat after {};
  // Kept only when the file stood still while it was read.
  if (rc != 0 || !known || ::stat(host.c_str(), &after) != 0) return rc;
  Drawing kept;
  kept.device = st.st_dev, kept.inode = st.st_ino, kept.size = st.st_size;
  kept.modified = st.st_mtim, kept.changed = st.st_ctim;
  if (!kept.Same(after)) return rc;
  kept.outline = std::make_shared<MEntitiesList>();
  outline.Duplicate(kept.outline.get());
  kept.offsetX = offsetX, kept.offsetY = offsetY;
  // Two threads may miss and read the same file at once; the later Put replaces the earlier entry.
  d.Put(host, std::move(kept));
  return rc;
}

void ClearSolidCache() {
  TheCache().Clear();
  TheDrawings().Clear();
}

}  // namespace profiles
