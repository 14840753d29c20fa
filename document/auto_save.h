#pragma once
// Auto-save: the current piece as an LDT package in the auto-save folder, and a piece list for a
// document of several pieces. It runs on the UI thread (a one-second timer of the main window
// drives AutoSaveClock), so it never reads a piece that is being changed. The new copy is
// written before the old files of the folder are removed, so a failing write still leaves the
// last good auto-save.
#include <string>

#include "document/ldt_package.h"

class CCAMDoc;

namespace document {

// Counts the timer's one-second ticks: a save is due on the (60 x minutes + 1)-th tick and every
// as many ticks after; a due save is skipped while the program is busy or the document holds
// more than one piece (the count starts again in every case).
class AutoSaveClock {
 public:
  explicit AutoSaveClock(int minutes) : minutes_(minutes) {}
  void SetMinutes(int minutes) { minutes_ = minutes; }
  // One tick; true when the save is to run now.
  bool Tick(bool busy, int pieceCount);

 private:
  int minutes_;
  int seconds_ = 0;
};

// Writes the auto-save copy into `folder` (ending in a separator). Nothing while the document is
// busy. The package name is the piece file's title, or the title of its 3D model for a piece
// named "#1", else "Untitled". True when everything due was written.
bool AutoSave(CCAMDoc& doc, const std::string& folder, const PackageSources& sources, const PackageOptions& options);

}  // namespace document
