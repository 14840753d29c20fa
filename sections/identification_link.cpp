// What the profile dialogs and the tree may change in the identification database for the
// builder's section, with a fresh identification after every accepted change.
#include <algorithm>

#include "core/files.h"
#include "platform/text.h"
#include "sections/section_builder.h"
#include "sections/section_identification.h"

namespace sections {
namespace {

// Hands on the section's signature only when the index names a candidate in the list; -1 or one
// past the end gives an empty text.
std::string SignatureFor(const CProfileSectionBuilder& b, int candidate) {
  const bool valid = candidate >= 0 && candidate < static_cast<int>(b.identification.candidates.size());
  return valid ? b.identification.signature : std::string();
}

}  // namespace

// An incomplete section is never stored. Polygons, regular or not, pass only when the caller
// declares them rotationSymmetric; other sections pass without it.
bool SectionStoreRule(const CProfileSectionBuilder& b, int rotationSymmetric) {
  return !b.sectionIncomplete && (rotationSymmetric || (!b.regularPolygon && !b.polygon));
}

// Returns the first candidate of a provisional series. When there is none, count chooses the
// answer: 0 gives -1, anything else the list's size, so with 3 candidates the result is 3, which
// SignatureFor treats as no candidate.
int FindCandidateInIdentDb(const CProfileSectionBuilder& b, int count) {
  SectionIdentificationDb* db = InstalledIdentificationDb();
  const std::vector<std::string> series = db ? db->ProvisionalSeries() : std::vector<std::string>();
  const auto& list = b.identification.candidates;
  for (size_t i = 0; i < list.size(); ++i)
    if (std::find(series.begin(), series.end(), platform::ToUpper(list[i].series)) != series.end())
      return static_cast<int>(i);
  return count ? static_cast<int>(list.size()) : -1;
}

bool IsNameInIdentDb(const std::string& name) {
  const std::string n = platform::ToUpper(platform::Trim(name));
  // A blank name counts as present, even without a database.
  if (n.empty()) return true;
  SectionIdentificationDb* db = InstalledIdentificationDb();
  if (!db) return false;
  for (const std::string& s : db->ProvisionalSeries())
    if (platform::ToUpper(s) == n) return true;
  return false;
}

int IdentifySectionInIdentDb(CProfileSectionBuilder& b, const TopoDS_Shape* shape) {
  SectionIdentificationDb* db = InstalledIdentificationDb();
  const TopoDS_Shape& s = shape ? *shape : b.identification.shape;
  if (!db || s.IsNull()) return 0;
  TopTools_ListOfShape wires;
  // The list keeps its own copy of the shape handle, since s may refer to the very identification
  // record that is handed over in the call.
  wires.Append(s);
  return db->FindInIdentDb(wires, b.identification);
}

int StoreSectionInIdentDb(int candidate, int mode, CProfileSectionBuilder& b, const std::string& oldPath,
                          const std::string& text2, const std::string& newPath, const std::string& text4,
                          short* outShort, double extra, int rotationSymmetric) {
  // outShort stays at -1 on a refusal and becomes 0 once the database has accepted the change.
  if (outShort) *outShort = -1;
  SectionIdentificationDb* db = InstalledIdentificationDb();
  if (!db) return 0;
  const std::string oldUpper = platform::ToUpper(oldPath), newUpper = platform::ToUpper(newPath);
  if (SectionStoreRule(b, rotationSymmetric)) {
    if (!db->StoreSection(oldUpper, text2, newUpper, text4, mode, SignatureFor(b, candidate), extra)) return 0;
    IdentifySectionInIdentDb(b, nullptr);
    if (outShort) *outShort = 0;
    return 1;
  }
  // A section that the rule keeps out can still have its profile renamed, except in mode 2. The
  // same parent folder name and file title in both paths leave nothing to rename.
  if (mode == 2) return 0;
  if (ExtractParentFolderName(oldUpper) == ExtractParentFolderName(newUpper) &&
      ExtractFileTitle(oldUpper) == ExtractFileTitle(newUpper))
    return 0;
  const bool renamed = db->RenameProfile(oldUpper, newUpper);
  if (renamed && outShort) *outShort = 0;
  return renamed ? 1 : 0;
}

bool RemoveProfileFromIdentDb(const std::string& folder, const std::string& series, const std::string& title,
                              CProfileSectionBuilder& b, int candidate, int rotationSymmetric) {
  SectionIdentificationDb* db = InstalledIdentificationDb();
  if (b.sectionIncomplete || !db || !SectionStoreRule(b, rotationSymmetric)) return false;
  db->RemoveProfile(folder, series, title, SignatureFor(b, candidate));
  // The identification is refreshed only when the removal started from a listed candidate.
  if (candidate >= 0 && candidate < static_cast<int>(b.identification.candidates.size()))
    IdentifySectionInIdentDb(b, nullptr);
  return true;
}

bool UpdateSectionInIdentDb(const std::string& folder, const std::string& series, const std::string& title,
                            double value, CProfileSectionBuilder& b, int candidate, int rotationSymmetric) {
  SectionIdentificationDb* db = InstalledIdentificationDb();
  // A section outside the store rule has nothing to update and counts as success; false is left
  // for a missing database or a refused update.
  if (b.sectionIncomplete || !SectionStoreRule(b, rotationSymmetric)) return true;
  if (!db || !db->UpdateSection(folder, series, title, SignatureFor(b, candidate), value)) return false;
  IdentifySectionInIdentDb(b, nullptr);
  return true;
}

}  // namespace sections
