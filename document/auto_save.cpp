/*
 * Decides when an auto-save is due and writes it. The clock only counts and answers; its caller
 * then starts the save. The save collects the name of each file it has written, and the cleanup at
 * the end spares exactly those names, so whatever is written to the folder must be entered in that
 * set.
 */
#include "document/auto_save.h"

#include <filesystem>
#include <set>

#include "core/app_log.h"
#include "document/cam_doc.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "platform/paths.h"

namespace document {

namespace fs = std::filesystem;

// With minutes_ = 1, ticks 1 to 60 raise the count to 60 and tick 61 resets it and reports. Zero
// or negative minutes hold the count where it stands.
bool AutoSaveClock::Tick(bool busy, int pieceCount) {
  if (minutes_ <= 0) return false;
  if (seconds_ < minutes_ * 60) {
    ++seconds_;
    return false;
  }
  seconds_ = 0;
  return !busy && pieceCount <= 1;
}

bool AutoSave(CCAMDoc& doc, const std::string& folder, const PackageSources& sources, const PackageOptions& options) {
  if (doc.app.busy || folder.empty()) return false;
  const fs::path host = platform::ToHostPath(folder);
  std::error_code ec;
  fs::create_directories(host, ec);
  std::set<std::string> written;
  bool ok = true;
  const QBar* bar = doc.m_currentBar;
  if (bar && bar->profile && !bar->cuts.empty()) {
    std::string name = platform::GetFileTitle(doc.GetPathName());
    if (name.empty() || (name == "#1" && !bar->stepFile.empty())) name = platform::GetFileTitle(bar->stepFile);
    if (name.empty() || !IsSingleFileName(name)) name = "Untitled";
    const std::string file = name + ".ldt";
    // The caller's sources are const, so a copy takes the clamp steps of this piece.
    PackageSources withSteps = sources;
    withSteps.clampSteps.assign(bar->clampSteps.begin(), bar->clampSteps.end());
    if (SaveLdtPackage(*bar, platform::JoinWindows(folder, file), withSteps, options)) {
      written.insert(file);
      DebugTrace("Salvato LDT: " + platform::JoinWindows(folder, file));
    } else {
      DebugTrace("AutoSave: Unable to open output file");
      ok = false;
    }
  }
  if (doc.BarCount() >= 2) {
    std::string list = "[COUNT]\r\nNUM_PIECES=" + std::to_string(doc.BarCount()) + "\r\n[PIECES]\r\n";
    for (int i = 0; i < doc.BarCount(); ++i) {
      const QBar* piece = doc.m_vBar[i];
      std::string entry = piece->name.empty() ? std::string() : piece->name + ".LDT";
      // A piece without a name is listed by its model key, and the model is copied from the
      // temporary folder next to the list. The key must be a single file name because it becomes
      // part of a path.
      if (entry.empty() && piece->profile && IsSingleFileName(piece->profile->stepKey)) {
        entry = piece->profile->stepKey;
        std::string bytes;
        if (platform::ReadFileBytes(platform::ToHostPath(sources.tmpFolder + entry), bytes) &&
            platform::WriteFileAtomic(host / entry, bytes))
          written.insert(entry);
      }
      // Numbering starts at 1, and a piece with no entry still gets its line, so PIECE_3 stays the
      // third piece.
      list += "PIECE_" + std::to_string(i + 1) + "=" + entry + "\r\n";
    }
    if (platform::WriteFileAtomic(host / "autosave.piecelist", list)) written.insert("autosave.piecelist");
    else ok = false;
  }
  // Only now the older copies go; a failed write above leaves them.
  if (ok)
    for (const auto& entry : fs::directory_iterator(host, ec))
      if (entry.is_regular_file() && !written.count(entry.path().filename().string())) fs::remove(entry.path(), ec);
  return ok;
}

}  // namespace document
