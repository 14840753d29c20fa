#pragma once
// Saving the pieces of a document to their own piece files. Every write goes to a temporary
// file beside the target and is renamed over it, so a failed or interrupted save leaves the old
// file as it was; the user is told which file could not be written.
#include <optional>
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

// Stores `bar` at `path` as an LDT package when `package` (ENABLE_ZIP_FORMAT), else as the plain
// piece file; false after the message. A piece without machinings is stored like any other.
bool SavePieceAt(const QBar& bar, const std::string& path, bool package);

// The bytes of the piece file at `path`: a plain piece file as it is, of a package its piece
// member (the member named like the file, else the first piece file it holds). False when the
// file cannot be read or a package holds no piece.
bool ReadPieceFileBytes(const std::string& path, std::string& bytes);

// A save killed half-way leaves its temporary file ".<file name>.XXXXXX" beside the intact
// target. Removes those of `target` (only that pattern, only regular files, only ones not
// changed for `minAgeSeconds`, since a younger one may belong to a save running now) and
// returns how many went. Called at every save and open of a piece file.
int RemoveStaleSaveFiles(const std::string& target, int minAgeSeconds = 60);

// A piece that keeps its machinings in order must do every probing before the machinings that
// use it: false when one comes later.
bool ProbeOrderIsValid(const CCAMDoc& doc);

// With specific codes, the profile's own series and code among them: asked ("Yes" adds them).
void CheckProfileSpecCodes(CCAMDoc& doc);

// The format version of the piece file at `path` (of its piece member for a package); 0 when it
// is no piece file, -1 when there is no file.
int StoredLdtVersion(const std::string& path);

// The save of the current piece over the file at `path`: the question whether to overwrite it
// (a backup copy first with BACKUP_LDT), for a file of an old format whether to update it. The
// path to write, the one the user chose instead, or nothing when the save is not to happen.
std::optional<std::string> ConfirmOverwrite(CCAMDoc& doc, const std::string& path);

// Saves every piece as its own piece file before an output or an export needs them on disk.
// `ldtNames` holds one name per piece (grown to the piece count when shorter); each saved
// piece's entry becomes the title of its file. 1 when every piece was handled, 0 when a folder
// could not be made or the user stopped. Pieces without machinings are not written and keep
// their modified flag.
int SaveAllPieces(CCAMDoc& doc, std::vector<std::string>& ldtNames);

}  // namespace document
