// The LDT folder of a profile under a base folder (PROFILI.XML, GET_PROF_LDT_ROOT).
#include <filesystem>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/qvpdal.h"
#include "platform/paths.h"

using namespace qvpdal;

namespace {
constexpr size_t kProfileText = 31;  // series and code: the Profili columns' width with the terminator

// A stored root names a folder below the base folder: relative, without a drive, and never
// climbing above where it starts ("a\..\b" is fine, "..\etc" is not).
bool StaysBelow(const std::string& root) {
  if (root.empty() || root.front() == '\\' || root.front() == '/' || root.find(':') != std::string::npos) return false;
  int depth = 0;
  size_t start = 0;
  while (start <= root.size()) {
    size_t end = root.find_first_of("\\/", start);
    if (end == std::string::npos) end = root.size();
    const std::string_view part(root.data() + start, end - start);
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return true;
}
}  // namespace

extern "C" {

DAL_EXPORT int32_t dalGetLdtRootAndDistributionFamily2(const char* baseFolder, const char* series, const char* code,
                                                       char* root, char* seriesId, char* familyId, char* extra) {
  for (char* b : {root, seriesId, familyId, extra}) {
    if (b) *b = '\0';
  }
  RenewSlot(Slot::Shared);
  return desc::Guarded("dalGetLdtRootAndDistributionFamily2", [&]() -> int32_t {
    const SqlTemplate* t = FindQuery("PROFILI.XML", "GET_PROF_LDT_ROOT");
    if (!t) return -1;
    if (!series || !code) return -1;
    Com()[Slot::Shared] = std::make_unique<Recordset>(
        OpenRows(MainConnection(), *t, "GET_PROF_LDT_ROOT", {desc::BoundedText(series, kProfileText), desc::BoundedText(code, kProfileText)}, true));
    Recordset& rs = *Com()[Slot::Shared];
    if (rs.Eof()) {
      CloseRecordsetSlot(Slot::Shared);
      return 0;
    }
    std::string text = AsText(rs.Field("ldt_root"));
    CloseRecordsetSlot(Slot::Shared);
    for (char& c : text) {
      if (c == '|') c = '\\';
    }
    if (text.empty()) return 1;
    // A root that would lead out of the base folder is no root of it: the profile has none then.
    if (!StaysBelow(text)) return 1;
    std::string base = baseFolder ? baseFolder : "";
    if (base.empty()) {
      if (root) CopyText(text, root, 260, false);
      return 1;
    }
    const bool baseEndsWithSeparator = base.back() == '\\' || base.back() == '/';
    std::string path = base;
    if (!baseEndsWithSeparator) path += '\\';
    path += text;
    if (baseEndsWithSeparator) {
      if (path.back() != '\\') path += '\\';
    } else if (path.back() == '\\') {
      path.pop_back();
    }
    if (path.size() > 259) return 1;
    // The folder is tested where it is, without moving the process's working folder.
    std::error_code ec;
    if (std::filesystem::is_directory(platform::ToHostPath(platform::ToSlashes(path)), ec) && root) CopyText(path, root, 260, false);
    return 1;
  });
}

DAL_EXPORT int32_t dalGetLdtRootAndDistributionFamily(const char* baseFolder, const char* series, const char* code,
                                                      char* root, char* seriesId, char* familyId) {
  return dalGetLdtRootAndDistributionFamily2(baseFolder, series, code, root, seriesId, familyId, nullptr);
}

}  // extern "C"
