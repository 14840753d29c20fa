#pragma once
// The stored reference ids of a decoded piece file, one slot each: the four vectors of every
// reference line's unit and the repetition and offset vectors of every machining record. The
// reference tests and the fuzzer rewrite them to reach the reader's link resolution.
#include <vector>

#include "ldt/ldt_format.h"

namespace ldt_test {

struct Slot {
  int unit = -1;  // index of the unit, or -1
  int cut = -1;   // index of the machining record, or -1
  int member = 0;
};

inline std::vector<ldt::PackedVector*> CutRefs(ldt::LdtCut& c) {
  std::vector<ldt::PackedVector*> out;
  for (ldt::PackedMultiVector* m : {&c.x, &c.y, &c.z})
    for (ldt::PackedVector& v : m->v) out.push_back(&v);
  if (c.refPoint == 0) out.push_back(&c.w), out.push_back(&c.h);
  return out;
}

// No slots below version 40: only the current layout is written again.
inline std::vector<Slot> Slots(ldt::LdtFile& f) {
  std::vector<Slot> out;
  if (f.header.version < 40) return out;
  for (size_t i = 0; i < f.units.size(); ++i)
    if (f.units[i].type == ldt::kTypeRLine && ldt::DecodeRLine(f.units[i], f.header.version))
      for (int k = 0; k < 4; ++k) out.push_back({static_cast<int>(i), -1, k});
  for (size_t i = 0; i < f.cuts.size(); ++i)
    for (size_t k = 0; k < CutRefs(f.cuts[i]).size(); ++k)
      out.push_back({-1, static_cast<int>(i), static_cast<int>(k)});
  return out;
}

inline void SetRef(ldt::LdtFile& f, const Slot& s, int32_t id) {
  if (s.cut >= 0) {
    CutRefs(f.cuts[s.cut])[s.member]->refId = id;
    return;
  }
  ldt::LdtUnit& u = f.units[s.unit];
  ldt::RLineBody body = *ldt::DecodeRLine(u, f.header.version);
  body.rep.v[s.member].refId = id;
  u = ldt::EncodeRLine(u.id, u.flags, body);
}

// The ids a reference may name: every stored unit and machining, the built-in guide, none.
inline std::vector<int32_t> StoredIds(const ldt::LdtFile& f) {
  std::vector<int32_t> ids{0, -2};
  for (const ldt::LdtUnit& u : f.units) ids.push_back(u.id);
  for (const ldt::LdtCut& c : f.cuts) ids.push_back(c.id);
  return ids;
}

}  // namespace ldt_test
