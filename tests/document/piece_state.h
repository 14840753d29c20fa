/*
 * Turns a piece into a plain value that a test can take at two moments and compare. StateOf
 * encodes the bar, reads the bytes back and keeps the header, units and machining records, then
 * adds values taken from the live objects. SameState goes through two such values in a fixed order
 * and returns at the first difference, so its message points to one place. A state keeps no
 * pointer to the bar, which may be changed or replaced in between.
 */
#pragma once
// The state of a piece, object for object: the records the piece file would hold for it (header,
// every unit, every machining record) and the live fields the file does not carry. Two equal
// states mean the piece would behave and save the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ldt/ldt_format.h"
#include "ldt/ldt_writer.h"
#include "model/qbar.h"
#include "model/qcut.h"

namespace doc_test {

// The defaulted comparison takes in a new member by itself, but StateOf fills the struct by
// position, so the order of the members matters.
struct ObjectState {
  int type = 0, id = 0;
  std::string className;
  bool operator==(const ObjectState&) const = default;
};

// Filled by position like ObjectState. The angles are compared exactly, without a tolerance.
struct CutState {
  int id = 0;
  std::string record;  // the machining record of the piece file
  int muted = 0, group = 0, order = 0, kind = 0;
  double alpha = 0, beta = 0;
  bool operator==(const CutState&) const = default;
};

// Has no comparison of its own: a field added here goes unnoticed until SameState checks it too.
struct PieceState {
  std::string header;
  std::vector<ldt::LdtUnit> units;
  std::vector<ObjectState> objects;
  std::vector<CutState> cuts;
  double length = 0, angles[4] = {0, 0, 0, 0};
  int side = 0, ordered = 0;
};

inline PieceState StateOf(const QBar& bar) {
  PieceState s;
  std::string bytes;
  // EXPECT and not ASSERT, because the ASSERT macros cannot be used in a function that returns a
  // value. After a failure the state is still built, from whatever was encoded.
  EXPECT_TRUE(ldt::EncodeLDT(bar, bytes));
  ldt::LdtReadResult read = ldt::ReadLdtBytes(bytes);
  EXPECT_EQ(read.status, ldt::ReadStatus::Ok);
  s.header = bytes.substr(0, 512);
  s.units = read.file.units;
  for (const CyberSpace* o : bar.objects) s.objects.push_back({o->GetType(), o->id, o->GetClassName()});
  for (size_t i = 0; i < bar.cuts.size(); ++i) {
    const QCut& c = *bar.cuts[i];
    // Machining i of the bar is paired with record i of the file. If the file holds fewer, the
    // record stays empty instead of being read out of range.
    CutState cs{c.id, i < read.file.cuts.size() ? ldt::EncodeCut(read.file.cuts[i], read.file.header.version) : "",
                c.muted, c.groupLink, c.probeNumber, c.Lav.kind, c.alpha, c.beta};
    s.cuts.push_back(cs);
  }
  s.length = bar.length;
  s.angles[0] = bar.endAngle1, s.angles[1] = bar.endAngle2, s.angles[2] = bar.endAngle3, s.angles[3] = bar.endAngle4;
  s.side = bar.defaultSide;
  s.ordered = bar.lavOrdinateMode;
  return s;
}

// Compares two states object for object; the first difference names the object.
inline ::testing::AssertionResult SameState(const PieceState& a, const PieceState& b) {
  if (a.header != b.header) return ::testing::AssertionFailure() << "header differs";
  if (a.length != b.length || a.side != b.side || a.ordered != b.ordered)
    return ::testing::AssertionFailure() << "piece values differ";
  for (int i = 0; i < 4; ++i)
    if (a.angles[i] != b.angles[i]) return ::testing::AssertionFailure() << "cut angle " << i << " differs";
  // The sizes are compared before the loop, which indexes both lists with the same i.
  if (a.units.size() != b.units.size())
    return ::testing::AssertionFailure() << "units " << a.units.size() << " vs " << b.units.size();
  for (size_t i = 0; i < a.units.size(); ++i)
    if (!(a.units[i] == b.units[i])) {
      auto r = ::testing::AssertionFailure() << "unit " << i << " (id " << a.units[i].id << " vs " << b.units[i].id
                                             << ", type " << a.units[i].type << ", flags " << a.units[i].flags
                                             << " vs " << b.units[i].flags << ")";
      // Only the common length is searched. Bodies of 12 and 16 bytes with the same first 12 are
      // reported by size; equal sizes in the message mean that the difference is in the id, type
      // or flags.
      for (size_t k = 0; k < std::min(a.units[i].body.size(), b.units[i].body.size()); ++k)
        if (a.units[i].body[k] != b.units[i].body[k]) return r << " body byte " << k;
      return r << " body size " << a.units[i].body.size() << " vs " << b.units[i].body.size();
    }
  if (a.objects != b.objects) return ::testing::AssertionFailure() << "object list differs";
  if (a.cuts.size() != b.cuts.size())
    return ::testing::AssertionFailure() << "machinings " << a.cuts.size() << " vs " << b.cuts.size();
  for (size_t i = 0; i < a.cuts.size(); ++i)
    if (!(a.cuts[i] == b.cuts[i])) {
      auto r = ::testing::AssertionFailure() << "machining " << i << " (id " << a.cuts[i].id << ")";
      const std::string &ra = a.cuts[i].record, &rb = b.cuts[i].record;
      for (size_t k = 0; k < std::min(ra.size(), rb.size()); ++k)
        if (ra[k] != rb[k]) return r << " record byte " << k;
      // Reached when the common part of the records is equal, for example when only alpha differs.
      return r << " fields";
    }
  return ::testing::AssertionSuccess();
}

}  // namespace doc_test
