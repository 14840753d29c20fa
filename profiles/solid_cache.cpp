#include "profiles/solid_cache.h"

#include <cstring>
#include <list>
#include <mutex>
#include <type_traits>
#include <utility>

#include "profiles/qprofile.h"

namespace profiles {
namespace {

// Bars of a few dozen profiles and lengths at once; each entry holds only shapes.
constexpr size_t kKept = 64;

struct Cache {
  std::mutex mutex;
  std::list<std::pair<std::string, BarSolids>> entries;  // the most recently used first
};

Cache& TheCache() {
  static auto* c = new Cache;
  return *c;
}

class KeyWriter {
 public:
  template <class T>
  void Add(const T& v) {
    static_assert(std::is_arithmetic_v<T>);
    out_.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  void Add(const char* text) {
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
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  for (auto it = c.entries.begin(); it != c.entries.end(); ++it) {
    if (it->first != key) continue;
    c.entries.splice(c.entries.begin(), c.entries, it);
    to = c.entries.front().second;
    return true;
  }
  return false;
}

void CacheSolids(const std::string& key, const BarSolids& solids) {
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  for (auto it = c.entries.begin(); it != c.entries.end(); ++it)
    if (it->first == key) {
      c.entries.erase(it);
      break;
    }
  c.entries.emplace_front(key, solids);
  if (c.entries.size() > kKept) c.entries.pop_back();
}

void ClearSolidCache() {
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  c.entries.clear();
}

}  // namespace profiles
