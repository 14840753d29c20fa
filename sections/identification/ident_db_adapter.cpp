/*
 * Puts the section builder's identification interface on top of the database files. Each operation
 * on the files makes its own IdentLookupDb from places_(), so no state but that function lasts
 * between calls. The lock still spans calls because it stands in the lock file under the station's
 * identity. Lookups and WriteIdentEntry leave locking to the caller, whereas RenameProfile and
 * RemoveProfile take and release the lock themselves.
 */
#include "sections/identification/ident_db_adapter.h"

#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>

#include "core/runtime_data.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "sections/identification/ident_lookup.h"
#include "sections/identification/section_compare.h"
#include "sections/section_builder.h"

namespace sections {
namespace {

// One wire stands for itself; several become one compound, so that the signature is taken over the
// whole set.
TopoDS_Shape SectionShapeOf(const TopTools_ListOfShape& wires) {
  if (wires.Size() == 1) return wires.First();
  TopoDS_Compound c;
  BRep_Builder b;
  b.MakeCompound(c);
  for (TopTools_ListOfShape::Iterator it(wires); it.More(); it.Next()) b.Add(c, it.Value());
  return c;
}

}  // namespace

IdentificationDbAdapter::IdentificationDbAdapter(std::function<IdentDbPlaces()> places) : places_(std::move(places)) {}

int IdentificationDbAdapter::FindInIdentDb(const TopTools_ListOfShape& wires, SectionIdentData& data) {
  data.candidates.clear();
  if (wires.IsEmpty()) return 0;
  IdentLookupDb db(places_());
  IdentLookup record;
  const int found = db.FindInIdentDb(&wires, record, SectionShapeOf(wires));
  data.shape = wires.First();
  data.measures = record.signature;
  data.signature = FormatSignatureEntry(record.signature);
  // The key is group and letters, such as N_12|B; it stays empty when no stored drawing matched.
  data.entryKey = record.matchedLetters.empty() ? std::string() : record.groupKey + "|" + record.matchedLetters;
  for (const IdentDxfCandidate& c : record.candidates) data.candidates.push_back({c.key, c.series, c.base, c.extension});
  return std::max(found, 0);
}

bool IdentificationDbAdapter::WriteIdentEntry(const std::string& series, const std::string& title,
                                              const TopTools_ListOfShape& wires) {
  if (wires.IsEmpty()) return false;
  IdentLookupDb db(places_());
  IdentLookup record;
  // WriteToIdentDb searches with the record's own shape when no search was made before, so the
  // shape has to be set first.
  record.shape = SectionShapeOf(wires);
  return db.WriteToIdentDb(record, platform::ToUpper(series), platform::ToUpper(title), &wires) == 1;
}

bool IdentificationDbAdapter::Lock(int waitMs) {
  IdentLookupDb db(places_());
  db.EnsureFiles();
  // A timeout of zero would be refused without a try; raised to 1 ms, Lock(0) still tries at least
  // once.
  return db.Files().WaitForDatabaseLock(std::max(waitMs, 1), 10) == 1;
}

void IdentificationDbAdapter::Unlock() { IdentLookupDb(places_()).Files().ReleaseDatabaseLock(); }

std::vector<std::string> IdentificationDbAdapter::ProvisionalSeries() {
  IdentLookupDb db(places_());
  std::vector<std::string> series;
  for (const std::string& key : platform::IniKeyNames(db.Files().DatabaseFile(), "PROVISIONAL_SERIE"))
    series.push_back(platform::ToUpper(platform::Trim(key)));
  // The dummy series counts without being written: a read leaves the shared file alone.
  std::string dummy = cpdata ? cpdata->CadImportSettings.DummySerie : std::string();
  if (dummy.empty()) dummy = "_BND_BOX";
  dummy = platform::ToUpper(dummy);
  if (std::find(series.begin(), series.end(), dummy) == series.end()) series.push_back(dummy);
  return series;
}

bool IdentificationDbAdapter::RenameProfile(const std::string& oldPath, const std::string& newPath) {
  IdentLookupDb db(places_());
  if (!db.Files().WaitForDatabaseLock(1000, 10)) return false;
  const int changed = db.RepointProfileEntries(SeriesOfDrawingPath(oldPath), CodeOfDrawingPath(oldPath),
                                               SeriesOfDrawingPath(newPath), CodeOfDrawingPath(newPath));
  // The lock is not counted: this frees it also when the caller had taken it before.
  db.Files().ReleaseDatabaseLock();
  return changed > 0;
}

bool IdentificationDbAdapter::RemoveProfile(const std::string&, const std::string& series, const std::string& title,
                                            const std::string&) {
  IdentLookupDb db(places_());
  if (!db.Files().WaitForDatabaseLock(1000, 10)) return false;
  int removed = 0;
  // A profile can have entries in several groups, hence the search after each removal; a pass that
  // deletes nothing must end the loop, or the same group would be found again without end.
  for (std::string group; !(group = db.FindProfileGroup(series, title)).empty();) {
    const int n = db.RemoveProfileEntries(group, series, title);
    if (n <= 0) break;
    removed += n;
  }
  db.Files().ReleaseDatabaseLock();
  return removed > 0;
}

bool IdentificationDbAdapter::CompareSectionPair(const SectionRef& reference, const SectionRef& other,
                                                 PieceAlignmentData& out) {
  out.Reset();
  const TopoDS_Shape a = other.wires.IsEmpty() ? TopoDS_Shape() : other.wires.First();
  const TopoDS_Shape b = reference.wires.IsEmpty() ? TopoDS_Shape() : reference.wires.First();
  SectionPairResult r;
  const TopTools_ListOfShape* wiresA = other.wires.Size() > 1 ? &other.wires : nullptr;
  const TopTools_ListOfShape* wiresB = reference.wires.Size() > 1 ? &reference.wires : nullptr;
  // The qualified name reaches the free function, which the member of the same name would hide.
  if (!sections::CompareSectionPair(r, a, b, other.dxfPath, reference.dxfPath, wiresA, wiresB, 0)) return false;
  r.ToAlignment(out);
  return true;
}

void InstallIdentificationDbOfRuntime() {
  // Static, so that the installed pointer stays valid after the function returns.
  static IdentificationDbAdapter adapter;
  InstallIdentificationDb(&adapter);
}

}  // namespace sections
