#pragma once
// The document the main window shows, as far as the shell needs it: name the piece and count
// what it holds.
#include <memory>
#include <string>

class CCAMDoc;

namespace ui {

class ShellDocument {
 public:
  virtual ~ShellDocument() = default;
  // Reads one piece file (Windows or host path); false (and `error`) when it cannot be read.
  virtual bool OpenFile(const std::string& path, std::string* error) = 0;
  // Reads one more piece file and appends its piece (a piece list's later entries).
  virtual bool AppendFile(const std::string& path) = 0;
  // An empty document.
  virtual void NewDocument() = 0;
  // The file the document came from becomes `path` (a package's own path).
  virtual void SetPathName(const std::string& path) = 0;
  // The series of the current piece's profile, empty when none.
  virtual std::string CurrentSeries() const = 0;
  // The current piece's place in a bar list (its barIndex), -1 when none.
  virtual int CurrentBarIndex() const = 0;
  // The file the document came from, empty for a new one.
  virtual std::string PathName() const = 0;
  // The window title part: the file name, or "Untitled".
  virtual std::string Title() const = 0;
  // The open piece's name: the file title with the profile's series and code, empty when none.
  virtual std::string PieceName() const = 0;
  virtual int PieceCount() const = 0;
  virtual int MachiningCount() const = 0;
  // The document core behind the shell, for the 3D view and the panes; null when there is none.
  virtual CCAMDoc* Doc() { return nullptr; }
};

// Over the document core: the piece read whole.
std::unique_ptr<ShellDocument> MakeCamShellDocument();

}  // namespace ui
