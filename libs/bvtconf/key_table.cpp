#include "libs/bvtconf/key_table.h"

namespace bvtconf {

namespace {

struct KeyEntry {
  const char* id;
  const char* element;
  bool legacy;  // converted in labels of the legacy INI too
};

constexpr KeyEntry kKeys[] = {
    {"ID_WORK", "work_path", true},       {"ID_DXF", "dxf_path", true},
    {"ID_LDT", "ldt_path", true},         {"ID_EDT", "edt_path", true},
    {"ID_EDO", "edo_path", true},         {"ID_LDA", "lda_path", true},
    {"ID_SPECIAL", "special_path", true}, {"ID_MACHINE", "machine_path", true},
    {"ID_KPX", "kpx_path", true},         {"ID_KPRF", "kprf_path", true},
    {"ID_CUTTING", "cut_module", true},   {"ID_MRX", "mrx", false},
    {"ID_PVC", "pvc_machine", false},     {"ID_CLAMP", "clamp_path", true},
    {"ID_BLOCK", "block_path", true},
};

std::string Convert(std::string_view id, bool legacy) {
  for (const auto& entry : kKeys) {
    if (id == entry.id && (entry.legacy || !legacy)) return entry.element;
  }
  return std::string(id);
}

}  // namespace

std::string KeyForId(std::string_view id) { return Convert(id, false); }
std::string KeyForLegacyLabel(std::string_view label) { return Convert(label, true); }

bool IsFolderKey(std::string_view key) {
  return key.find("path") != std::string_view::npos || key.find("file") != std::string_view::npos;
}

bool IsFileKey(std::string_view key) { return key.find("_file") != std::string_view::npos; }

std::string WithTrailingSeparator(std::string_view folder) {
  std::string text(folder);
  if (text.empty() || text.back() == '\\' || text.back() == '/') return text;
  text += text.front() == '/' ? '/' : '\\';
  return text;
}

std::string StoredValue(std::string_view key, std::string_view value) {
  // Files and options are stored as typed; only folders end with a separator.
  return IsFolderKey(key) && !IsFileKey(key) ? WithTrailingSeparator(value) : std::string(value);
}

}  // namespace bvtconf
