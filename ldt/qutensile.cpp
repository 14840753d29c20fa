/*
 * Builds a tool's stack of sections from a tool-library record, compares and finds tools by name,
 * and counts their use in a piece. Sections are appended from the tip up, and the 3D and collision
 * code relies on that order. The record is kept beside the values derived from it, because the
 * tool library's check is given the record itself. That check goes through one function pointer
 * shared by all tools.
 */
#include "ldt/qutensile.h"

#include <algorithm>
#include <cstring>

#include "ldt/ldt_env.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/text.h"

namespace {
CheckToolEx2Fn g_check = nullptr;

// A name that fills its whole field has no closing zero, so the search is limited to the field's
// width.
std::string RecordText(const char* field, size_t width) {
  return std::string(field, strnlen(field, width));
}
}  // namespace

void SetToolCheckFunction(CheckToolEx2Fn fn) { g_check = fn; }

QUtensile::QUtensile(CCAMDoc* d) : doc(d) {}

QUtensile::QUtensile(CCAMDoc* d, const ToolListRecord& r) : doc(d) {
  SetRecord(r);
  name = RecordText(r.name, sizeof r.name);
  angleHead = RecordText(r.angleHead, sizeof r.angleHead);
  totalLength = r.totalLength;
  kind = r.kind;
  keptInt = r.value84;
  keptReal1 = r.value88;
  keptReal2 = r.value92;
  tipExtension = kind == kToolBlade ? r.value92 : 0;
  constexpr double kTiny = 1e-7;
  // The second holder takes part of the total length only when it has a diameter.
  double secondLength = r.value76 > kTiny ? r.value80 : 0;
  double cutting = 0;
  for (int i = 0; i < 3; ++i)
    if (r.stepDiameter[i] > kTiny) {
      AddSection(r.stepDiameter[i], r.stepLength[i], kCutting);
      cutting += r.stepLength[i];
    }
  // The shank gets what the other parts leave: a total of 150 with a mount of 40, a second holder
  // of 20 and cutting steps of 30 leaves 60. The cutting steps must therefore be summed first.
  if (r.shankDiameter > kTiny)
    AddSection(r.shankDiameter, r.totalLength - r.mountLength - secondLength - cutting, kShank);
  if (r.mountDiameter > kTiny) AddSection(r.mountDiameter, r.mountLength, kHolder);
  // The second holder is kept in its own fields, not as a section, so the mount stays the last
  // entry of the stack.
  if (r.value76 > kTiny) {
    holder2Diameter = r.value76;
    holder2Length = r.value80;
  }
}

// Written out because the record is held by a unique_ptr and has to be duplicated. A new field
// must be added to this list, or copies lose it.
QUtensile::QUtensile(const QUtensile& o)
    : name(o.name), totalLength(o.totalLength), sectionCount(o.sectionCount),
      diameters(o.diameters), lengths(o.lengths), tipExtension(o.tipExtension),
      holder2Diameter(o.holder2Diameter), holder2Length(o.holder2Length), useCount(o.useCount),
      sectionKinds(o.sectionKinds), kind(o.kind), keptInt(o.keptInt), keptReal1(o.keptReal1),
      keptReal2(o.keptReal2), angleHead(o.angleHead), doc(o.doc) {
  if (o.record_) SetRecord(*o.record_);
}

QUtensile::~QUtensile() = default;

void QUtensile::SetRecord(const ToolListRecord& r) { record_ = std::make_unique<ToolListRecord>(r); }

bool QUtensile::AddSection(double diameter, double length, int sectionKind) {
  if (sectionCount >= kMaxSections) return false;
  diameters[sectionCount] = diameter;
  lengths[sectionCount] = length;
  sectionKinds[sectionCount] = sectionKind;
  ++sectionCount;
  return true;
}

// Lengths and diameters are compared exactly, without tolerance. Tool kind, tip extension, second
// holder and record play no part.
int QUtensile::IsEqual(const QUtensile& o) const {
  if (!ToolNamesMatch(name, o.name) || totalLength != o.totalLength ||
      sectionCount != o.sectionCount)
    return 0;
  for (int i = 0; i < sectionCount; ++i)
    if (diameters[i] != o.diameters[i] || lengths[i] != o.lengths[i] ||
        sectionKinds[i] != o.sectionKinds[i])
      return 0;
  return 1;
}

int QUtensile::CheckWithToolLibrary(int angle1000, int second, int machiningKind,
                                    int diameterIndex, int option, double size) const {
  // The order of the tests matters: a tool without a record gives 1 even when the machine id is
  // -1.
  if (!record_) return 1;
  const int machineId = ldt::Settings().machineId;
  if (machineId == -1) return 0;
  if (!g_check) return 1;
  // `size` moves to fifth place here; the bound function's order differs from this method's.
  return g_check(machineId, angle1000, second, machiningKind, size, record_.get(), diameterIndex,
                 option);
}

bool ToolNamesMatch(std::string_view a, std::string_view b) {
  a = a.substr(0, std::min<size_t>(a.size(), 40));
  b = b.substr(0, std::min<size_t>(b.size(), 40));
  return platform::CompareNoCase(a, b) == 0;
}

QUtensile* FindToolByName(const ToolArray& tools, std::string_view name) {
  for (const auto& t : tools)
    if (t && t->GetType() == QUtensile::kTypeCode && ToolNamesMatch(t->name, name)) return t.get();
  return nullptr;
}

// A null bar sets the counts to 0. A machining that names the tool in two slots counts twice, and
// unlike in FindToolByName the case of the letters matters.
void UpdateToolUseCounts(ToolArray& tools, const QBar* bar) {
  for (auto& t : tools) {
    if (!t || t->GetType() != QUtensile::kTypeCode) continue;
    int count = 0;
    if (bar)
      for (const QCut* c : bar->cuts) {
        if (!c || c->IsMuted() || c->noToolFlag) continue;
        for (const auto& e : c->tools)
          if (!e.name.empty() && e.name == t->name) ++count;
      }
    t->useCount = count;
  }
}
