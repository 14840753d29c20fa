// Links between the records of a piece file: the stored object ids of the sample pieces are
// rewritten record by record, and whatever the reader keeps must point only at objects of the
// piece it returns.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "ldt_fixture.h"
#include "ldt_reference_slots.h"
#include "platform/binary.h"
#include "sample_pieces.h"

namespace {

using namespace ldt;
using namespace ldt_test;

// Every reference of the piece's lines and machinings is empty or an object of the piece.
::testing::AssertionResult NoDanglingReferences(const QBar& bar) {
  std::set<const CyberSpace*> alive(bar.objects.begin(), bar.objects.end());
  alive.insert(bar.cuts.begin(), bar.cuts.end());
  alive.insert(bar.guide);
  if (bar.profile)
    for (int i = 1; QPoint3d* p = bar.profile->GetReferencePoint(i); ++i) alive.insert(p);
  auto check = [&](const Vector& v, const CyberSpace& holder) -> ::testing::AssertionResult {
    if (v.reference && !alive.count(v.reference))
      return ::testing::AssertionFailure() << "object " << holder.id << " refers to a deleted object";
    return ::testing::AssertionSuccess();
  };
  for (const CyberSpace* o : bar.objects) {
    if (o->GetType() != OT_QRLINE) continue;
    const MultiVector& m = static_cast<const QRLine*>(o)->position;
    for (const Vector* v : {&m.start, &m.stepV, &m.endV, &m.countV})
      if (auto r = check(*v, *o); !r) return r;
  }
  for (const QCut* c : bar.cuts) {
    for (const MultiVector* m : {&c->position, &c->sectionRepeat, &c->depthRepeat})
      for (const Vector* v : {&m->start, &m->stepV, &m->endV, &m->countV})
        if (auto r = check(*v, *c); !r) return r;
    for (const Vector* v : {&c->offsetW, &c->offsetH})
      if (auto r = check(*v, *c); !r) return r;
  }
  return ::testing::AssertionSuccess();
}

class LdtReferences : public LdtReaderWriter {
 protected:
  void SetUp() override {
    LdtReaderWriter::SetUp();
    env_->Install(false);  // no bar solids: hundreds of loads
  }
  // Loads `f`, checks the piece it gives and saves it again.
  void LoadChecked(const LdtFile& f, const std::string& what) {
    SCOPED_TRACE(what);
    QBar* read = nullptr;
    const int code = Load(WriteLdtBytes(f), &read);
    std::unique_ptr<QBar> owner(read);
    if (!read) return;
    EXPECT_TRUE(NoDanglingReferences(*read)) << "code " << code;
    std::string again;
    EncodeLDT(*read, again);
  }
};

// A machining dropped for a reference that cannot be resolved takes with it every machining
// that refers to it; a reference line that refers to it ends the load with code 4.
TEST_F(LdtReferences, RewrittenReferenceIdsLeaveNoDanglingLinks) {
  constexpr int32_t kMissing = 987654;
  for (const auto& sample : SamplePieces()) {
    SCOPED_TRACE(sample.name);
    std::string bytes;
    ASSERT_TRUE(platform::ReadFileBytes(SamplesDir() + "/pieces/" + sample.name + ".ldt", bytes));
    const LdtReadResult read = ReadLdtBytes(bytes);
    ASSERT_EQ(read.status, ReadStatus::Ok);
    LdtFile base = read.file;
    const std::vector<Slot> slots = Slots(base);
    // Each reference to each machining, to the built-in guide and to no stored object.
    std::vector<int32_t> targets{-2, kMissing};
    for (const LdtCut& c : base.cuts) targets.push_back(c.id);
    for (size_t s = 0; s < slots.size(); ++s)
      for (int32_t id : targets) {
        LdtFile f = base;
        SetRef(f, slots[s], id);
        LoadChecked(f, "slot " + std::to_string(s) + " -> " + std::to_string(id));
      }
    // A machining dropped for a missing id while another record refers to it.
    for (size_t victim = 0; victim < base.cuts.size(); ++victim)
      for (size_t s = 0; s < slots.size(); ++s) {
        if (slots[s].cut == static_cast<int>(victim)) continue;
        LdtFile f = base;
        SetRef(f, {-1, static_cast<int>(victim), 0}, kMissing);
        SetRef(f, slots[s], base.cuts[victim].id);
        LoadChecked(f, "cut " + std::to_string(victim) + " dropped, slot " + std::to_string(s));
      }
  }
}

// The cases of the rewrites above with known answers.
TEST_F(LdtReferences, ReferencesToADroppedMachiningAreUnresolvable) {
  std::unique_ptr<QBar> bar(NewBar("RECT60X80", 1000));
  QCut* a = AddLavCut(bar.get(), "HOLE.LAV", 100, 10, 90, "D8");
  QCut* b = AddLavCut(bar.get(), "HOLE.LAV", 200, 10, 90, "D8");
  AddLavCut(bar.get(), "HOLE.LAV", 300, 10, 90, "D8");
  b->position.start.SetReference(a);
  LdtFile base = ReadLdtBytes(Encode(*bar)).file;
  auto* line = new QRLine(bar.get());
  line->kind = 2;
  line->position.start.SetReference(a);
  bar->AddObject(line);
  LdtFile withLine = ReadLdtBytes(Encode(*bar)).file;
  struct Case {
    const char* what;
    LdtFile file;
    int code;
    size_t cuts;
  } cases[] = {{"the first machining refers to no stored object; the second to it", base, kLoadOk, 1},
               {"and a reference line refers to it too", withLine, kLoadLinks, 1}};
  for (Case& k : cases) {
    SCOPED_TRACE(k.what);
    k.file.cuts[0].x.v[1].refId = 987654;
    // Loaded in place of a piece, which the new one replaces whatever the result.
    QBar* read = new QBar(nullptr);
    ASSERT_EQ(Load(WriteLdtBytes(k.file), &read), k.code);
    std::unique_ptr<QBar> owner(read);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->cuts.size(), k.cuts);
    EXPECT_EQ(info_.droppedCuts, 2);
    EXPECT_TRUE(NoDanglingReferences(*read));
  }
}

// The points the reader makes for a machining (its offset references when the file names none)
// number on from above every stored id: a later record's id stays its own.
TEST_F(LdtReferences, SuppliedPointsCannotTakeTheIdOfALaterRecord) {
  std::unique_ptr<QBar> bar(NewBar("RECT60X80", 1000));
  for (double x : {100, 200, 300}) AddLavCut(bar.get(), "HOLE.LAV", x, 10, 90, "D8");
  LdtFile f = ReadLdtBytes(Encode(*bar)).file;
  // No stored units and no offset references: the reader supplies the offset points.
  f.units.clear();
  for (LdtCut& c : f.cuts)
    for (PackedVector* v : CutRefs(c)) v->refId = 0;
  auto load = [&](std::vector<int32_t>& pointIds) {
    cyberSpaceCount = 0;
    QBar* read = nullptr;
    ASSERT_EQ(Load(WriteLdtBytes(f), &read), kLoadOk);
    std::unique_ptr<QBar> owner(read);
    ASSERT_EQ(read->cuts.size(), 3u);
    std::set<int32_t> ids;
    pointIds.clear();
    for (const CyberSpace* o : read->objects) {
      EXPECT_TRUE(ids.insert(o->id).second) << o->id;
      pointIds.push_back(o->id);
    }
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_TRUE(ids.insert(read->cuts[i]->id).second) << read->cuts[i]->id;
      EXPECT_EQ(read->cuts[i]->id, f.cuts[i].id);
    }
  };
  for (size_t i = 0; i < 3; ++i) f.cuts[i].id = static_cast<int32_t>(i + 1);
  std::vector<int32_t> points;
  load(points);
  ASSERT_EQ(points.size(), 6u);
  // The later records now carry the ids that the first one's points were given.
  f.cuts[1].id = points[0];
  f.cuts[2].id = points[1];
  load(points);
}

// Ids near the top of the range (INT32_MAX from a crafted file) are renumbered: objects made
// afterwards still get positive ids of their own, and the links between machinings hold.
TEST_F(LdtReferences, StoredIdsThatWouldOverflowTheCounterAreRenumbered) {
  std::unique_ptr<QBar> bar(NewBar("RECT60X80", 1000));
  for (double x : {100, 200}) AddLavCut(bar.get(), "HOLE.LAV", x, 10, 90, "D8");
  LdtFile f = ReadLdtBytes(Encode(*bar)).file;
  ASSERT_EQ(f.cuts.size(), 2u);
  f.cuts[0].id = INT32_MAX;
  f.cuts[1].id = INT32_MAX - 1;
  // The second machining is placed from the first.
  f.cuts[1].x.v[0].refId = INT32_MAX;
  cyberSpaceCount = 0;
  QBar* read = nullptr;
  ASSERT_EQ(Load(WriteLdtBytes(f), &read), kLoadOk);
  std::unique_ptr<QBar> owner(read);
  ASSERT_EQ(read->cuts.size(), 2u);
  bool linked = false;
  for (const MultiVector* m : {&read->cuts[1]->position, &read->cuts[1]->sectionRepeat, &read->cuts[1]->depthRepeat})
    for (const Vector* v : {&m->start, &m->stepV, &m->endV, &m->countV}) linked |= v->reference == read->cuts[0];
  EXPECT_TRUE(linked);
  EXPECT_TRUE(NoDanglingReferences(*read));
  std::set<int32_t> ids;
  for (const QCut* c : read->cuts) EXPECT_TRUE(ids.insert(c->id).second) << c->id;
  for (const CyberSpace* o : read->objects) EXPECT_TRUE(ids.insert(o->id).second) << o->id;
  for (int32_t id : ids) EXPECT_GT(id, 0);
  const QCut later(read);
  EXPECT_GT(later.id, 0);
  EXPECT_FALSE(ids.count(later.id));
}

}  // namespace
