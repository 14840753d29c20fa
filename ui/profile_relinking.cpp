/*
 * Points pieces at a profile drawing by storing the upper-cased series and code and deriving the
 * drawing's path from the same two names. RenameProfileInBars does this for matching pieces, after
 * checking once that the new drawing is on disk.
 */
#include "ui/profile_relinking.h"

#include <filesystem>

#include "document/cam_doc.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "profiles/qprofile.h"

namespace ui {

namespace {

// Series "ab" and code "c1" give AB\C1.DXF directly after dxfFolder, which must therefore end in
// its own separator.
std::string DrawingPath(const CCAMDoc& doc, const std::string& series, const std::string& code) {
  return doc.settings.dxfFolder + platform::ToUpper(series) + "\\" + platform::ToUpper(code) + ".DXF";
}

}  // namespace

void LinkPieceProfile(CCAMDoc& doc, QBar& bar, const std::string& series, const std::string& code) {
  if (!bar.profile) return;
  bar.profile->series = platform::ToUpper(series);
  bar.profile->code = platform::ToUpper(code);
  // Only a profiles::QProfile has a drawing path; for another profile type just the names change.
  if (auto* profile = dynamic_cast<profiles::QProfile*>(bar.profile))
    profile->dxfFilePath = platform::ToHostPath(DrawingPath(doc, series, code)).string();
}

int RenameProfileInBars(CCAMDoc& doc, const std::string& oldSeries, const std::string& oldCode,
                        const std::string& newSeries, const std::string& newCode) {
  if (platform::Trim(newSeries).empty() || platform::Trim(newCode).empty()) return 0;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(platform::ToHostPath(DrawingPath(doc, newSeries, newCode)), ec)) return 0;
  int changed = 0;
  for (QBar* bar : doc.m_vBar) {
    if (bar == doc.m_currentBar || !bar->profile) continue;
    if (!platform::EqualsNoCase(bar->profile->series, oldSeries) || !platform::EqualsNoCase(bar->profile->code, oldCode))
      continue;
    LinkPieceProfile(doc, *bar, newSeries, newCode);
    ++changed;
  }
  return changed;
}

}  // namespace ui
