#pragma once
// The parameter table file that lies beside a piece file: "<folder><title>_Params.xml". The
// piece-file reader merges it into the piece it reads; the file format lives in a layer above,
// which registers its reader here.
#include <string>

class QBar;

namespace CAMParam {

class CParamTable;

// Reads a table file, appending to `table`; false when it does not read.
using TableFileReader = bool (*)(CParamTable& table, const std::string& path);
void SetTableFileReader(TableFileReader reader);

std::string TableFileBesidePiece(const std::string& piecePath);
// Merges the file beside `piecePath` into the bar's table (into an empty one with `replace`):
// 1 merged, 0 no such file (or no reader), -1 it did not read or merge (the table unchanged).
int MergeTableBesidePiece(QBar& bar, const std::string& piecePath, bool replace = false);

}  // namespace CAMParam
