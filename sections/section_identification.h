#pragma once
// The link to the profile identification database: the section builder asks it whether a
// section is known and records new ones through this interface. The database's own
// implementation lives elsewhere; without one installed nothing is ever found or recorded,
// and nothing is written.
#include <TopTools_ListOfShape.hxx>

#include <string>

namespace sections {

struct SectionIdentData;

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
};

// The database the builders use; null (the default) finds nothing.
SectionIdentificationDb* InstalledIdentificationDb();
void InstallIdentificationDb(SectionIdentificationDb* db);

}  // namespace sections
