#pragma once
// The link to the profile identification database: the section builder asks it whether a
// section is known and records new ones through this interface. The database's own
// implementation lives elsewhere; without one installed nothing is ever found or recorded,
// and nothing is written.
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

#include <string>
#include <vector>

namespace sections {

struct SectionIdentData;

// How a solid's section lies against a stored profile: the rotation bringing it there.
struct PieceAlignmentData {
  gp_Trsf transform;
  double rotationAngle = 0;  // about the bar axis, degrees
  double turnAngle = 0;      // 0 or 180
  double symmetryAngle = 0;  // of the section
  int multipleOfSymmetry = 0;
  int needsTransform = 1;    // 0: the section fits as it lies
  int foundByAlternative = 0;
  int matchedDxf = 0;
  void Reset() { *this = PieceAlignmentData(); }
};

// One side of a comparison: identification data with wires, or a profile DXF.
struct SectionRef {
  const SectionIdentData* data = nullptr;
  TopTools_ListOfShape wires;
  std::string dxfPath;
};

class SectionIdentificationDb {
 public:
  virtual ~SectionIdentificationDb() = default;
  // Fills the candidates (best first) of the section made of `wires`; their number.
  virtual int FindInIdentDb(const TopTools_ListOfShape& wires, SectionIdentData& data) = 0;
  // Records the section under the profile DXF `series`/`title`; true when recorded.
  virtual bool WriteIdentEntry(const std::string& series, const std::string& title,
                               const TopTools_ListOfShape& wires) = 0;
  // Takes the database's write lock, waiting up to `waitMs`; false when another holds it.
  virtual bool Lock(int waitMs) = 0;
  virtual void Unlock() = 0;
  // The series that hold provisional profiles (upper case).
  virtual std::vector<std::string> ProvisionalSeries() { return {}; }
  // Changes of the database for a section of `signature`; false when refused.
  virtual bool StoreSection(const std::string& oldPath, const std::string& text2, const std::string& newPath,
                            const std::string& text4, int mode, const std::string& signature, double extra) {
    (void)oldPath, (void)text2, (void)newPath, (void)text4, (void)mode, (void)signature, (void)extra;
    return false;
  }
  virtual bool RenameProfile(const std::string& oldPath, const std::string& newPath) {
    (void)oldPath, (void)newPath;
    return false;
  }
  virtual bool RemoveProfile(const std::string& folder, const std::string& series, const std::string& title,
                             const std::string& signature) {
    (void)folder, (void)series, (void)title, (void)signature;
    return false;
  }
  virtual bool UpdateSection(const std::string& folder, const std::string& series, const std::string& title,
                             const std::string& signature, double value) {
    (void)folder, (void)series, (void)title, (void)signature, (void)value;
    return false;
  }
  // Compares two sections; true with the alignment of `other` onto `reference`.
  virtual bool CompareSectionPair(const SectionRef& reference, const SectionRef& other, PieceAlignmentData& out) {
    (void)reference, (void)other, (void)out;
    return false;
  }
  virtual bool CompareSectionPairAlternative(const SectionRef& reference, const SectionRef& other,
                                             PieceAlignmentData& out) {
    return CompareSectionPair(reference, other, out);
  }
};

class CProfileSectionBuilder;

// The database may be changed for the builder's section: it is complete and, unless
// `rotationSymmetric` (AUTOMATIC_PIECE_ROTATION_SIMMETRIC) allows it, no polygon.
bool SectionStoreRule(const CProfileSectionBuilder& builder, int rotationSymmetric);
// The first candidate in a provisional series; -1 when none (the candidate count with `count`).
int FindCandidateInIdentDb(const CProfileSectionBuilder& builder, int count);
// A blank name, or one of the provisional series.
bool IsNameInIdentDb(const std::string& name);
// Identifies `shape`, or the identification data's own section shape, again.
int IdentifySectionInIdentDb(CProfileSectionBuilder& builder, const TopoDS_Shape* shape);
// Stores the section (or renames the old profile to the new one when it may not be stored).
int StoreSectionInIdentDb(int candidate, int mode, CProfileSectionBuilder& builder, const std::string& oldPath,
                          const std::string& text2, const std::string& newPath, const std::string& text4,
                          short* outShort, double extra, int rotationSymmetric);
bool RemoveProfileFromIdentDb(const std::string& folder, const std::string& series, const std::string& title,
                              CProfileSectionBuilder& builder, int candidate, int rotationSymmetric);
bool UpdateSectionInIdentDb(const std::string& folder, const std::string& series, const std::string& title,
                            double value, CProfileSectionBuilder& builder, int candidate, int rotationSymmetric);

// The database the builders use; null (the default) finds nothing.
SectionIdentificationDb* InstalledIdentificationDb();
void InstallIdentificationDb(SectionIdentificationDb* db);

}  // namespace sections
