/*
 * Looks for an XML parameter table next to a piece file and merges it into the bar's own table,
 * reading it through a function pointer that must be registered first.
 */
#include "model/params/param_beside.h"

#include <exception>
#include <filesystem>

#include "model/params/param_model.h"
#include "model/qbar.h"
#include "platform/paths.h"

namespace CAMParam {

namespace {
TableFileReader g_reader = nullptr;
}

void SetTableFileReader(TableFileReader reader) { g_reader = reader; }

std::string TableFileBesidePiece(const std::string& piecePath) {
  const std::string name = platform::GetFileName(piecePath);
  // The last dot ends the title, so "a.b.nc" leads to "a.b_Params.xml".
  const size_t dot = name.rfind('.');
  const std::string title = dot == std::string::npos ? name : name.substr(0, dot);
  return piecePath.substr(0, piecePath.size() - name.size()) + title + "_Params.xml";
}

int MergeTableBesidePiece(QBar& bar, const std::string& piecePath, bool replace) {
  if (!g_reader || piecePath.empty()) return 0;
  const std::string file = TableFileBesidePiece(piecePath);
  // With an error code the query does not throw; a path that cannot be examined counts as no file.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(platform::ToHostPath(file), ec)) return 0;
  CParamTable read;
  if (!g_reader(read, file)) return -1;
  // Merged into a copy: a failed merge leaves the piece's table as it was.
  CParamTable merged(bar.params);
  if (replace) merged.Clear();
  try {
    MergeParameterTables(merged, read, nullptr);
  } catch (const std::exception&) {
    return -1;
  }
  // Copies the parameters with their Ids; the table keeps its owner.
  bar.params = merged;
  return 1;
}

}  // namespace CAMParam
