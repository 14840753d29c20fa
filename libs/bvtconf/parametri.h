#pragma once
// The configurator's model in memory: one configuration (CParametri), the configuration set
// (CConfiguratoreParams) with the document of the configuration file and the four key tables.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <xercesc/dom/DOMElement.hpp>

#include "libs/bvtconf/config_file.h"
#include "libs/xmldoc/mxmldocx.h"

namespace bvtconf {

inline constexpr int kSlotCount = 31;
inline constexpr int kRowSlots = 13;         // folder slots, one dialog row each
inline constexpr int kFirstOptionSlot = 13;  // cut_module, lda_version, mrx, pvc_machine, ...
inline constexpr char kGlobalName[] = "GLOBAL";

class CParametri {
 public:
  std::string name;
  std::array<std::string, kSlotCount> keys;
  std::array<std::string, kSlotCount> values;

  // First slot holding `key`, or -1.
  int SlotOf(std::string_view key) const;
  // Number of slots from 0 up to the first empty key.
  int FilledKeys() const;
};

class CConfiguratoreParams {
 public:
  // `folder` empty: the configuration folder is found (FindConfigPath).
  explicit CConfiguratoreParams(std::string_view folder = {});
  ~CConfiguratoreParams();

  // Builds the key tables from the caller's lists (null: left out) and fills the configurations
  // from BVTConf.xml, or from the legacy INI when the file is missing.
  void Load(const std::vector<std::string>* globalKeys, const std::vector<std::string>* configKeys);
  // Extends the full key tables with every key the file holds (file present).
  void BuildFullTables();
  // Second phase of the legacy import: full tables and a new document from the INI.
  void ImportLegacy();
  // Writes the document to BVTConf.xml (falling back to the shared folder when the configuration
  // folder is not writable) and reads it back. Reports failures to the user; false then.
  bool Save();

  // The configuration of that name, or null; its index in `configurations` in `index`.
  CParametri* Find(std::string_view name, int* index = nullptr);
  // True when a configuration other than `except` is called `name` (GLOBAL counts as taken).
  bool NameTaken(std::string_view name, const CParametri* except = nullptr) const;

  // A `configuration` element for `config`: `name` first, then every slot whose key and value
  // are both set, in slot order.
  xercesc::DOMElement* BuildElement(const CParametri& config);
  // Appends BuildElement(config) to the root; false without a document.
  bool AppendElement(const CParametri& config);

  std::string ConfigFile() const { return ConfigFileIn(configFolder); }
  std::string LegacyIni() const { return FileIn(windowsFolder, kLegacyIniName); }
  bool FileWasUnreadable() const { return fileState == FileState::Unreadable; }

  int newConfigurationFlag = 0;
  xmldoc::MXmlDocX document;
  std::string configFolder;   // host path ending with '/'
  std::string windowsFolder;  // folder of the legacy INI
  std::vector<std::unique_ptr<CParametri>> configurations;

  std::unique_ptr<CParametri> globalRecord;
  std::unique_ptr<CParametri> configTemplate;
  std::unique_ptr<CParametri> fullGlobal;
  std::unique_ptr<CParametri> fullTemplate;

  FileState fileState = FileState::Missing;
  std::string loadError;  // why BVTConf.xml could not be read

 private:
  void BuildKeyTables(const std::vector<std::string>* globalKeys,
                      const std::vector<std::string>* configKeys);
  void LoadFromFile();
  void ImportLegacyFirstPhase();
  void TakeLinesFromFile();
};

// Labels and values of the legacy INI section `section`: LABELn (cut to 15) and PATHn (cut to
// 259) for n = 1..31, the label converted to its key.
struct LegacyEntry {
  std::string key;
  std::string value;
};
std::vector<LegacyEntry> ReadLegacySection(const std::string& ini, const std::string& section);
// The legacy cutting-module option: slot 13 cut_module yes/no, slot 14 lda_version "101".
void SetLegacyCutting(CParametri& config, std::string_view path);

}  // namespace bvtconf
