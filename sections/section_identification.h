#pragma once
// The link to the profile identification database: the section builder asks it whether a
// section is known and records new ones through this interface. The database's own
// implementation lives elsewhere; without one installed nothing is ever found or recorded,
// and nothing is written.
#include <TopTools_ListOfShape.hxx>
#include <gp_Trsf.hxx>

#include <string>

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

// The database the builders use; null (the default) finds nothing.
SectionIdentificationDb* InstalledIdentificationDb();
void InstallIdentificationDb(SectionIdentificationDb* db);

}  // namespace sections
