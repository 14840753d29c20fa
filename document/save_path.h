#pragma once
// Saving the pieces of a document to their own piece files. Every write goes to a temporary
// file beside the target and is renamed over it, so a failed or interrupted save leaves the old
// file as it was; the user is told which file could not be written.
#include <string>
#include <vector>

class CCAMDoc;
class QBar;

namespace document {

// The piece file a piece of a multi-piece document is saved to: `ldtName` when set (".ldt"
// appended when missing; a bare name goes into the series folder of the LDT folder), else the
// piece's name in that folder.
std::string PieceTargetPath(const CCAMDoc& doc, const QBar& bar, const std::string& ldtName);

// Writes `bar` to `path` (replacing it atomically); false after the message that names the file.
// The lock and the edit password of the piece travel with every copy.
bool WritePieceFile(const QBar& bar, const std::string& path);

// Saves every piece as its own piece file before an output or an export needs them on disk.
// `ldtNames` holds one name per piece (grown to the piece count when shorter); each saved
// piece's entry becomes the title of its file. 1 when every piece was handled, 0 when a folder
// could not be made or the user stopped. Pieces without machinings are not written and keep
// their modified flag.
int SaveAllPieces(CCAMDoc& doc, std::vector<std::string>& ldtNames);

}  // namespace document
