#include "libs/bvtconf/configurator_client.h"

#include <charconv>

#include "core/runtime_data.h"
#include "platform/dynlib.h"

CConfiguratore2::CConfiguratore2() {
  library_ = platform::DynLib::Load(BVTCONF2_LIBRARY_NAME ".dll");
  if (!library_) return;
  getPath_ = library_->Function<BVTConf2_GetConfigurationPath_t>("GetConfigurationPath");
  getValue_ = library_->Function<BVTConf2_GetConfigVal_t>("GetConfigVal");
  loaded_ = getPath_ != nullptr;
}

CConfiguratore2::~CConfiguratore2() = default;

std::optional<std::string> CConfiguratore2::GetConfigurationPath(std::string_view key,
                                                                 std::string_view configuration) const {
  if (!loaded_) return std::nullopt;
  const std::string name(configuration.substr(0, 127));
  const std::string id(key);
  const char* value = getPath_(name.c_str(), id.c_str(), nullptr);
  if (!value && getValue_) value = getValue_(name.c_str(), id.c_str(), nullptr);
  if (!value) return std::nullopt;
  return std::string(value);
}

namespace bvtconf {
namespace {

std::string WithBackslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

}  // namespace

bool AggiornaPercorsi(CTornixRuntimeData& data) {
  if (!data.Configurator || !data.Configurator->IsLoaded() || data.MachineName.empty()) return false;
  const CConfiguratore2& conf = *data.Configurator;
  auto work = conf.GetConfigurationPath("ID_WORK", data.MachineName);
  if (!work) return false;
  auto get = [&](const char* key) {
    auto v = conf.GetConfigurationPath(key, data.MachineName);
    return v ? WithBackslash(*v) : std::string();
  };
  WorkFoldersData& f = data.WorkFolders;
  f.WorkFolder = WithBackslash(*work);
  f.LdtFolder = get("ID_LDT");
  f.LdaFolder = get("ID_LDA");
  f.SpecialFolder = get("ID_SPECIAL");
  f.MachineFolder = get("ID_MACHINE");
  f.DxfFolder = get("ID_DXF");
  if (f.DxfFolder.empty()) {
    auto global = conf.GetConfigurationPath("ID_DXF", "GLOBAL");
    if (global) f.DxfFolder = WithBackslash(*global);
  }
  f.TmpFolder = f.WorkFolder + "~TMP\\";
  return true;
}

int ConfiguredLdaVersion(const CTornixRuntimeData& data) {
  if (!data.Configurator) return 0;
  auto v = data.Configurator->GetConfigurationPath("lda_version", data.MachineName);
  if (!v) return 0;
  int n = 0;
  std::from_chars(v->data(), v->data() + v->size(), n);
  return n;
}

}  // namespace bvtconf
