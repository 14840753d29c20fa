#pragma once
// The user commands on parameter table files: open into a table, save a table, and open for a
// piece keeping the parameters its machinings and guide lines use.
#include <string>

class QBar;

namespace CAMParam {

class CParamTable;

// Asks for a table file; on success the target's parameters are replaced by the file's,
// which must compile (checked without a piece: keywords are 0). False when cancelled or refused.
bool OpenParamTable(CParamTable& target);
// Compiles the table, asks for a file and writes it.
bool SaveParamTable(CParamTable& table);
// Opens a table for `bar`: used parameters keep their Ids and take the new content of their
// namesakes, the other parameters of the file follow. False (the bar unchanged) when cancelled,
// refused or not compilable.
bool MergeParamTableFile(QBar& bar);

// The INI that keeps the last folder (the program INI when empty).
void SetParamCommandsIni(const std::string& iniPath);

}  // namespace CAMParam

class CCAMDoc;

namespace CAMParam {

// The parameter commands of the main window need a document with a current piece.
bool PieceParamCommandsEnabled(const CCAMDoc& doc);
// Opens a table for the current piece keeping the used parameters (one undo step) and rebuilds
// the piece.
bool ImportPieceParamTable(CCAMDoc& doc);
// Saves the current piece's table to a file the user chooses.
bool ExportPieceParamTable(CCAMDoc& doc);

}  // namespace CAMParam
