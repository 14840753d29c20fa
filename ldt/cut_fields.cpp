/*
 * Keeps extra file fields for machinings in one process-wide map, keyed by the bytes of the
 * machining's first GUID. Get, set and forget each hold the same mutex for the whole lookup or
 * change, and the getter returns a copy.
 */
#include "ldt/cut_fields.h"

#include <map>
#include <mutex>

#include "model/qcut.h"

namespace ldt {
namespace {

using Key = std::array<uint8_t, 16>;

struct Registry {
  std::mutex mutex;
  std::map<Key, CutFileFields> fields;
};

Registry& Get() {
  static Registry r;
  return r;
}

}  // namespace

CutFileFields GetCutFileFields(const QCut& cut) {
  Registry& r = Get();
  std::lock_guard lock(r.mutex);
  auto it = r.fields.find(cut.guid1.Bytes());
  return it == r.fields.end() ? CutFileFields{} : it->second;
}

void SetCutFileFields(const QCut& cut, const CutFileFields& f) {
  Registry& r = Get();
  std::lock_guard lock(r.mutex);
  // Defaults are stored as no entry, which reads back the same and keeps the map small.
  if (f == CutFileFields{})
    r.fields.erase(cut.guid1.Bytes());
  else
    r.fields[cut.guid1.Bytes()] = f;
}

void ForgetCutFileFields(const QCut& cut) {
  Registry& r = Get();
  std::lock_guard lock(r.mutex);
  r.fields.erase(cut.guid1.Bytes());
}

}  // namespace ldt
