#pragma once
// The compile's use of the data-access library bound in the runtime data: the database opened
// once per run, the LDT root of a profile from the catalogue, the database closed when this run
// opened it.
#include <string>

struct DalBinding;

namespace compiler {

class CompileDatabase {
 public:
  explicit CompileDatabase(DalBinding& dal) : dal_(dal) {}
  ~CompileDatabase() { Close(); }
  CompileDatabase(const CompileDatabase&) = delete;
  CompileDatabase& operator=(const CompileDatabase&) = delete;

  // Opens the database when the library offers it and nobody has; the state tells who did.
  void Open();
  // The folder to search the profile's LDTs in: the catalogue's root for it when that is an
  // existing folder, else `ldtFolder`.
  std::string LdtRoot(const std::string& ldtFolder, const std::string& series, const std::string& code) const;
  // The same with its trace line kept in `trace` instead of told, for telling it later.
  std::string LdtRoot(const std::string& ldtFolder, const std::string& series, const std::string& code,
                      std::string& trace) const;
  // Closes the database when this run opened it.
  void Close();

 private:
  DalBinding& dal_;
  bool openedHere_ = false;
};

}  // namespace compiler
