#pragma once
// Section signatures, wire sets and the lookup of a section in the identification database
// (I_DB.DAT): groups of sections of about the same length, a letter code per stored shape with
// its signature entry L0 and its profile drawings L1, L2, ..., and the order in which each
// machine prefers a shape's drawings (I_DBM.DAT, [LAST_SEQ]).
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <string>
#include <vector>

#include "sections/identification/ident_db_files.h"

namespace sections {

// Total edge length (3 decimals) and the three principal moments (1 decimal) of the shape's
// linear properties; the number of measures (0 for a null shape).
int ComputeSectionSignature(const TopoDS_Shape& shape, std::vector<double>& measures, double* area = nullptr);
// "%.3lf | " per measure, trimmed.
std::string FormatSignatureEntry(const std::vector<double>& measures);

// One wire of a section with the measures that tell it from the others.
struct SectionMatchItem {
  TopoDS_Shape shape;
  int isFirst = 0;
  gp_Pnt centre;
  double area = 0;
  std::vector<double> measures;  // length, three principal moments
  gp_Vec offsetFromFirst, offsetFromMean;
  bool IsEqual(const SectionMatchItem& other) const;
};

// The wires of a section in a canonical order (largest area first), compared wire by wire.
struct SectionMatchData {
  std::vector<SectionMatchItem> items;
  int state = -1;  // -1 empty, 1 filled, 2 ordered
  int skipped = 0;
  gp_Pnt centresMean;
  int Fill(const TopTools_ListOfShape& shapes);
  int Order();
  int FillAndOrder(const TopTools_ListOfShape& shapes);
  int IsSameAs(const SectionMatchData& other) const;
};

// ---- Names
bool IsLettersOnly(const std::string& text);
// The next free letter code after the used ones (A, B -> C; Z -> ZA); empty for none.
std::string NextProvisionalLetters(std::vector<std::string>& used);
// True for a signature entry L0, with its letters.
bool GetSignatureEntryLetters(const std::string& key, std::string& letters);
// True when `key` is a drawing entry of `letters` (or of its own leading capitals when empty).
bool MatchEntryKey(const std::string& key, std::string letters, long* number = nullptr,
                   std::string* lettersOut = nullptr, std::string* signatureKey = nullptr);
void SplitFileExtension(const std::string& name, bool withPoint, std::string& base, std::string& extension);
// The items of `first` still in `second`, in first's order, then second's new ones; "A2|A1|".
std::string MergeEntryOrder(const std::string& first, const std::string& second);

// The series (the folder's name) and the code (the file title) of a drawing's path, whichever
// separators it uses.
std::string SeriesOfDrawingPath(const std::string& path);
std::string CodeOfDrawingPath(const std::string& path);

// A profile drawing of a stored shape.
struct IdentDxfCandidate {
  std::string key, series, base, extension;
};

// The state of one lookup and the write that may follow it.
struct IdentLookup {
  TopoDS_Shape shape;
  std::vector<double> signature;
  SectionMatchData matchData;
  bool groupWritten = false, searched = false;
  std::string groupKey, groupLengthText, matchedLetters, newGroupKey, newLetters, nextEntryKey;
  std::vector<double> matchedSignature;
  std::vector<IdentDxfCandidate> candidates;
};

// The database on its files. A lookup never deletes an entry (a drawing on an unreachable
// share is not gone); the files are made at the first write.
class IdentLookupDb {
 public:
  explicit IdentLookupDb(IdentDbPlaces places);
  IdentDbFiles& Files() { return files_; }
  const std::string& DxfFolder() const { return dxfFolder_; }

  // -1 no signature, 0 not identified, else the number of existing drawings of the shape found.
  int FindInIdentDb(const TopTools_ListOfShape* wires, IdentLookup& record, const TopoDS_Shape& shape);
  // Records a new drawing series/code of the record's section; 1 when written.
  int WriteToIdentDb(IdentLookup& record, const std::string& series, const std::string& code,
                     const TopTools_ListOfShape* wires);
  // The group's entries in working order (keys and values); their number.
  int ReadGroupEntries(const std::string& group, std::vector<std::string>& keys, std::vector<std::string>& values);
  // Merges each shape's drawing order of this machine, of [LAST_SEQ] and of the entries; with
  // `write` the merged orders are stored in both files. 0 when the group has no shape.
  int SyncEntryOrder(const std::string& group, std::vector<std::string>* lines, bool write = true);
  int ListGroupEntriesByLetters(const std::string& group, std::vector<std::string>& lines);
  int ListGroupLetters(const std::string& group, std::vector<std::string>& letters,
                       std::vector<std::string>* keys = nullptr);
  std::string DxfPathOf(const std::string& series, const std::string& name) const;
  // Makes the database files that are missing.
  void EnsureFiles();

  // ---- Entries of profile drawings (series, code and extension compared upper case)
  // The first group holding an entry of the drawing; empty when none.
  std::string FindProfileGroup(const std::string& series, const std::string& code, std::string extension = "");
  // Removes the group's entries of the drawing; their number.
  int RemoveProfileEntries(const std::string& group, const std::string& series, const std::string& code);
  // Moves the drawing's entry to `position` among its shape's drawings on this machine; 1 when done.
  int SetProfileRank(const std::string& series, const std::string& code, const std::string& group,
                     const std::string& letters, int position);
  // The entries of the old drawing name the new one (one entry per drawing is kept); the number
  // of entries changed. The files themselves are moved by the caller.
  int RepointProfileEntries(const std::string& oldSeries, const std::string& oldCode, const std::string& newSeries,
                            const std::string& newCode);

  // The rank (0-based) of the drawing's entry among its shape's drawings, with its letters; an
  // empty group is found first. -1 no group, -2 no entry. With `list`, every entry of the drawing
  // as "rank|key|letters|".
  int FindProfileEntry(std::string& group, const std::string& series, const std::string& code,
                       const std::string& extension, std::string& letters, std::vector<std::string>* list = nullptr);
  // 1 when the key existed and was deleted.
  int DeleteDbKey(const std::string& section, const std::string& key);
  // Deletes the drawing files of the group's entries of series/code (of `letters` only, the first
  // one, when given) and their entries: 1 per file deleted plus 2 per entry; -1 for an empty group.
  int DeleteProfileEntries(const std::string& series, const std::string& code, const std::string& group,
                           const std::string& letters);
  // Moves a drawing file: mode 1 to `newPath`, mode 2 to the next free shadow copy of `newPath`
  // (its extension in `extension`). Another extension than .DXF only with `allowNonDxf`. A missing
  // old file loses its entries. 1 when moved.
  int MoveProfileDxfFile(bool allowNonDxf, int mode, const std::string& oldPath, const std::string& newPath,
                         std::string& extension, const std::string& group, const std::string& letters);
  // Moves the drawing and points its entries of the group at the new file (one entry per file
  // is kept); in mode 1 the new drawing's entries of `otherGroup` go. 1 when moved.
  int RelinkProfileDxf(const std::string& oldPath, const std::string& group, const std::string& newPath,
                       const std::string& otherGroup, int mode, const std::string& letters, bool allowNonDxf);
  // The shadow copies CODE<shadow extension><nn> of a drawing (with `checkEntries` only those with
  // an entry) and the next free name; -1 when the drawing or its folder is missing.
  int ListShadowCopies(const std::string& dxfPath, std::string* nextFree, std::vector<std::string>* list,
                       bool checkEntries);
  // 1 when the name's extension is the shadow extension followed by digits.
  int ParseShadowExtension(const std::string& fileName, int& number, std::string& extension) const;

 private:
  IdentDbFiles files_;
  std::string dxfFolder_, shadowExtension_;
  bool filesMade_ = false;
};

}  // namespace sections
