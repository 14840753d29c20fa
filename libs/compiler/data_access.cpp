/*
 * Reaches the data-access library through entries looked up by name and cast to C function types,
 * so a missing entry means the step is skipped. The binding's State steers the flow: Open acts
 * only on -1 and leaves 1, 0 or -1 behind, LdtRoot asks the catalogue only at 0 or 1, and Close
 * sets -1 again after this object's own opening.
 */
#include "libs/compiler/data_access.h"

#include <cstdint>

#include "core/app_log.h"
#include "core/files.h"
#include "core/runtime_data.h"

namespace compiler {
namespace {

using OpenFn = int32_t (*)(const char*);
using CloseFn = int32_t (*)();
using RootFn = int32_t (*)(const char*, const char*, const char*, char*, char*, char*);

}  // namespace

void CompileDatabase::Open() {
  auto open = reinterpret_cast<OpenFn>(dal_.Entry("dalOpenDatabase"));
  if (!open) return;
  // Somebody else holds the database: openedHere_ stays false, so Close will leave it open for
  // them.
  if (dal_.State != -1) {
    DebugTrace("TornixCompiler: Database già aperto");
    return;
  }
  DebugTrace("TornixCompiler: CompileLDA - OpenDatabase2");
  const int32_t result = open("");
  if (result == 1) {
    DebugTrace("TornixCompiler: Database aperto ora");
    dal_.State = 1;
    openedHere_ = true;
  } else if (result == 0) {
    // Lookups are allowed in this state too, but the database does not count as opened here and
    // Close skips it.
    dal_.State = 0;
  } else {
    DebugTrace("TornixCompiler: Apetura Database non riuscita");
    dal_.State = -1;
  }
}

std::string CompileDatabase::LdtRoot(const std::string& ldtFolder, const std::string& series,
                                     const std::string& code) const {
  std::string trace;
  std::string root = LdtRoot(ldtFolder, series, code, trace);
  if (!trace.empty()) DebugTrace(trace);
  return root;
}

std::string CompileDatabase::LdtRoot(const std::string& ldtFolder, const std::string& series,
                                     const std::string& code, std::string& trace) const {
  auto root = reinterpret_cast<RootFn>(dal_.Entry("dalGetLdtRootAndDistributionFamily"));
  if (dal_.State != 0 && dal_.State != 1) {
    trace = "TornixCompiler: No QVPDB connection";
    return ldtFolder;
  }
  if (!root) return ldtFolder;
  char folder[261] = {}, seriesId[2] = {}, familyId[2] = {};
  // Series and code are cut to 20 characters. The two ids are received only because the entry
  // demands buffers for them.
  root(ldtFolder.c_str(), series.substr(0, 20).c_str(), code.substr(0, 20).c_str(), folder, seriesId, familyId);
  // Ends the text inside the buffer even if the library filled it completely.
  folder[260] = '\0';
  const std::string found(folder);
  if (!found.empty() && FileExists(found)) {
    trace = "dalGetLdtRootAndDistributionFamily returned valid root";
    return found;
  }
  trace = "dalGetLdtRootAndDistributionFamily returned non-existing path: " + found;
  return ldtFolder;
}

void CompileDatabase::Close() {
  if (!openedHere_) return;
  // Cleared before the call, so the destructor does nothing after an explicit Close.
  openedHere_ = false;
  if (auto close = reinterpret_cast<CloseFn>(dal_.Entry("dalCloseDatabase"))) close();
  DebugTrace("CloseDatabase");
  dal_.State = -1;
}

}  // namespace compiler
