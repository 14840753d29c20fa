#pragma once
// The identification database behind the section builder's interface: lookups, records and
// comparisons on the database files of the current DXF folder.
#include <functional>

#include "sections/identification/ident_db_files.h"
#include "sections/section_identification.h"

namespace sections {

class IdentificationDbAdapter : public SectionIdentificationDb {
 public:
  // `places` is asked at every use, so that a change of configuration is followed.
  explicit IdentificationDbAdapter(std::function<IdentDbPlaces()> places = IdentDbPlaces::FromRuntime);
  int FindInIdentDb(const TopTools_ListOfShape& wires, SectionIdentData& data) override;
  bool WriteIdentEntry(const std::string& series, const std::string& title, const TopTools_ListOfShape& wires) override;
  bool Lock(int waitMs) override;
  void Unlock() override;
  std::vector<std::string> ProvisionalSeries() override;
  bool CompareSectionPair(const SectionRef& reference, const SectionRef& other, PieceAlignmentData& out) override;

 private:
  std::function<IdentDbPlaces()> places_;
};

// Installs one adapter on the runtime's folders as the builders' database (once).
void InstallIdentificationDbOfRuntime();

}  // namespace sections
