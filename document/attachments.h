#pragma once
// Attachments of a piece: files that travel with its LDT package. The piece keeps their names;
// the files lie in the attachment folder of the temporary folder ("<tmp>attachments/"), apart
// from the piece files and macros the program itself reads there. They are opened with the
// desktop's associated program, never run, and are copied in without execute permission.
#include <string>
#include <vector>

class CCAMDoc;
class QBar;

namespace document {

class Attachments {
 public:
  explicit Attachments(CCAMDoc& doc) : doc_(doc) {}
  // The folder that holds the attached files (ending in a separator).
  std::string Folder() const;
  // Adds the file the user chooses to the current piece (a name already listed is listed again).
  // False when cancelled or the copy failed (the list then unchanged); the chosen folder is
  // remembered in both cases.
  bool OnAddAttachment();
  // Opens the selected attachment when it exists and is listed (names compared exactly).
  bool OnOpenAttachment();
  // Copies the selected attachment to the place the user chooses.
  bool OnSaveAttachmentAs();
  // Removes the first listed entry of the selected attachment's name; the file stays.
  bool OnUnlinkAttachment();

  std::string selected;       // full path of the attachment the tree's menu acts on
  std::string lastFolder;     // the folder of the last attachment dialog
  // Opens a file with its associated program; replaced by the tests.
  bool (*open)(const std::string& hostPath) = nullptr;

 private:
  CCAMDoc& doc_;
};

// The attachments that came with a piece file, appended to `bar`'s list: the names of the
// ATTACHMENTS section of the package's LDT.ini (NUMBER, then ATTACHMENT_0, ATTACHMENT_1, ...),
// their files put in the attachment folder. Only a package brings them: the package itself, or
// the piece file the package import unpacked into the temporary folder (with the LDT.ini beside
// it). A plain piece file elsewhere brings none: an LDT.ini left there by an earlier piece is
// not its own.
void ReadAttachments(CCAMDoc& doc, QBar& bar, const std::string& piecePath);
// The names listed by the ATTACHMENTS section of an LDT.ini's text.
std::vector<std::string> AttachmentNames(const std::string& ldtIniText);

// The host path of an attachment named `name` in `tmpFolder`, or empty when the name is not a
// single file name (a name from a received package or list may be anything).
std::string AttachmentPath(const std::string& tmpFolder, const std::string& name);

}  // namespace document
