#include "libs/bvtconf/parametri.h"

#include <xercesc/dom/DOM.hpp>

#include "libs/bvtconf/key_table.h"
#include "libs/bvtconf/parsed_config.h"
#include "libs/bvtconf/translator.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "platform/ui_service.h"

using xercesc::DOMElement;
using xercesc::DOMNode;

namespace bvtconf {

int CParametri::SlotOf(std::string_view key) const {
  for (int i = 0; i < kSlotCount; ++i) {
    if (keys[i] == key) return i;
  }
  return -1;
}

int CParametri::FilledKeys() const {
  int n = 0;
  while (n < kSlotCount && !keys[n].empty()) ++n;
  return n;
}

std::vector<LegacyEntry> ReadLegacySection(const std::string& ini, const std::string& section) {
  std::vector<LegacyEntry> entries(kSlotCount);
  for (int n = 1; n <= kSlotCount; ++n) {
    std::string label = platform::IniReadString(ini, section, platform::Format("LABEL%d", n));
    if (label.size() > 15) label.resize(15);
    if (label.empty()) continue;
    std::string path = platform::IniReadString(ini, section, platform::Format("PATH%d", n));
    if (path.size() > 259) path.resize(259);
    entries[n - 1] = {KeyForLegacyLabel(label), path};
  }
  return entries;
}

void SetLegacyCutting(CParametri& config, std::string_view path) {
  config.keys[kFirstOptionSlot] = "cut_module";
  config.values[kFirstOptionSlot] = path == "TRUE" ? "yes" : "no";
  config.keys[kFirstOptionSlot + 1] = "lda_version";
  config.values[kFirstOptionSlot + 1] = "101";
}

CConfiguratoreParams::CConfiguratoreParams(std::string_view folder) {
  configFolder = folder.empty() ? FindConfigPath() : HostFolder(folder);
  windowsFolder = LegacyIniFolder();
  document.SetRootRule(xmldoc::MXmlDocX::RootRule::DocumentElement);
}

CConfiguratoreParams::~CConfiguratoreParams() {
  while (!configurations.empty()) configurations.pop_back();
}

CParametri* CConfiguratoreParams::Find(std::string_view name, int* index) {
  for (size_t i = 0; i < configurations.size(); ++i) {
    if (configurations[i]->name == name) {
      if (index) *index = static_cast<int>(i);
      return configurations[i].get();
    }
  }
  return nullptr;
}

bool CConfiguratoreParams::NameTaken(std::string_view name, const CParametri* except) const {
  if (name == kGlobalName) return true;
  for (const auto& config : configurations) {
    if (config.get() != except && config->name == name) return true;
  }
  return false;
}

void CConfiguratoreParams::BuildKeyTables(const std::vector<std::string>* globalKeys,
                                          const std::vector<std::string>* configKeys) {
  globalRecord.reset();
  configTemplate.reset();
  if (globalKeys && !globalKeys->empty()) {
    globalRecord = std::make_unique<CParametri>();
    for (size_t i = 0; i < globalKeys->size() && i < kSlotCount; ++i) {
      globalRecord->keys[i] = KeyForId((*globalKeys)[i]);
    }
  }
  if (configKeys && !configKeys->empty()) {
    configTemplate = std::make_unique<CParametri>();
    int option = kFirstOptionSlot;
    for (size_t i = 0; i < configKeys->size(); ++i) {
      const std::string key = KeyForId((*configKeys)[i]);
      if (IsFolderKey(key)) {
        if (i < kSlotCount) configTemplate->keys[i] = key;
      } else if (option < kSlotCount) {
        configTemplate->keys[option++] = key;
      }
    }
  }
}

void CConfiguratoreParams::Load(const std::vector<std::string>* globalKeys,
                                const std::vector<std::string>* configKeys) {
  BuildKeyTables(globalKeys, configKeys);
  configurations.clear();
  loadError.clear();
  fileState = LoadConfigFile(document, ConfigFile(), &loadError);
  if (fileState == FileState::Missing) {
    ImportLegacyFirstPhase();
  } else if (fileState == FileState::Loaded) {
    LoadFromFile();
  }
}

void CConfiguratoreParams::LoadFromFile() {
  std::string name;
  for (int k = 0;; ++k) {
    DOMElement* element = ElementAt(document, "configuration", k, &name);
    if (element == nullptr) break;
    CParametri* target = nullptr;
    std::unique_ptr<CParametri> config;
    if (name == kGlobalName) {
      if (!globalRecord) continue;
      globalRecord->name = kGlobalName;
      target = globalRecord.get();
    } else {
      if (!configTemplate) continue;
      config = std::make_unique<CParametri>(*configTemplate);
      config->name = name;
      target = config.get();
    }
    for (int slot = 0; slot < kSlotCount; ++slot) {
      if (target->keys[slot].empty()) continue;
      std::string value;
      if (ReadKey(document, element, target->keys[slot], &value)) target->values[slot] = value;
    }
    if (config) configurations.push_back(std::move(config));
  }
}

void CConfiguratoreParams::BuildFullTables() {
  fullTemplate.reset();
  fullGlobal.reset();
  if (!document.HasDocument()) return;
  if (configTemplate) {
    fullTemplate = std::make_unique<CParametri>(*configTemplate);
    for (auto& config : configurations) {
      std::string name;
      for (int k = 0;; ++k) {
        DOMElement* element = ElementAt(document, "configuration", k, &name);
        if (element == nullptr) break;
        if (name != config->name) continue;
        std::vector<std::pair<std::string, std::string>> children;
        for (int i = 0; i < kSlotCount; ++i) {
          document.SetCursor(element);
          if (document.ChildAt(i) != 0) break;
          document.ReadItem();
          if (document.ItemName() != "name") {
            children.emplace_back(document.ItemName(), document.ItemValue());
          }
        }
        document.SetCursor(element);
        // Extend the full template by the tags it lacks.
        int option = kFirstOptionSlot;
        for (const auto& [tag, text] : children) {
          int slot = 0;
          while (slot < kSlotCount && !fullTemplate->keys[slot].empty() &&
                 fullTemplate->keys[slot] != tag) {
            ++slot;
          }
          if (slot >= kSlotCount || fullTemplate->keys[slot] == tag) continue;
          if (IsFolderKey(tag)) {
            fullTemplate->keys[slot] = tag;
          } else if (option < kSlotCount) {
            fullTemplate->keys[option++] = tag;
          }
        }
        // Fill the configuration's slots.
        option = kFirstOptionSlot;
        for (const auto& [tag, text] : children) {
          const int slot = fullTemplate->SlotOf(tag);
          if (slot < 0) continue;
          if (IsFolderKey(tag) && slot < kRowSlots) {
            config->keys[slot] = tag;
            config->values[slot] = text;
          } else if (option < kSlotCount) {
            config->keys[option] = tag;
            config->values[option] = text;
            ++option;
          }
        }
      }
    }
  }
  if (globalRecord) {
    fullGlobal = std::make_unique<CParametri>(*globalRecord);
    DOMElement* element = FindNamed(document, "configuration", globalRecord->name);
    if (element != nullptr) {
      // The caller's keys keep their slots (the dialog's global rows are bound to slots 0 and
      // 1); the element's other children take the free slots in file order.
      for (int i = 1; i <= kSlotCount; ++i) {
        document.SetCursor(element);
        if (document.ChildAt(i) != 0) break;
        document.ReadItem();
        const std::string& tag = document.ItemName();
        int slot = fullGlobal->SlotOf(tag);
        if (slot < 0) slot = fullGlobal->SlotOf("");
        if (slot < 0) break;
        fullGlobal->keys[slot] = tag;
        fullGlobal->values[slot] = document.ItemValue();
      }
      document.SetCursor(element);
    }
  }
}

void CConfiguratoreParams::ImportLegacyFirstPhase() {
  const std::string ini = LegacyIni();
  for (const std::string& section : platform::IniSectionNames(ini)) {
    const auto entries = ReadLegacySection(ini, section);
    if (section == kGlobalName) {
      if (!globalRecord) continue;
      globalRecord->name = kGlobalName;
      const int filled = globalRecord->FilledKeys();
      for (int slot = 0; slot < filled; ++slot) {
        for (const auto& entry : entries) {
          if (!entry.key.empty() && entry.key == globalRecord->keys[slot]) {
            globalRecord->values[slot] = entry.value;
          }
        }
      }
      continue;
    }
    if (!configTemplate) continue;
    auto config = std::make_unique<CParametri>(*configTemplate);
    config->name = section;
    const int filled = configTemplate->FilledKeys();
    for (int slot = 0; slot < filled; ++slot) {
      for (const auto& entry : entries) {
        if (entry.key.empty()) continue;
        if (entry.key == configTemplate->keys[slot]) {
          config->values[slot] = entry.value;
        } else if (entry.key == "cut_module") {
          SetLegacyCutting(*config, entry.value);
        }
      }
    }
    configurations.push_back(std::move(config));
  }
}

void CConfiguratoreParams::ImportLegacy() {
  const std::string ini = LegacyIni();
  fullTemplate.reset();
  fullGlobal.reset();
  if (configTemplate) {
    fullTemplate = std::make_unique<CParametri>(*configTemplate);
    for (auto& config : configurations) {
      for (const auto& entry : ReadLegacySection(ini, config->name)) {
        if (entry.key.empty()) continue;
        if (entry.key == "cut_module") {
          SetLegacyCutting(*config, entry.value);
          continue;
        }
        int slot = 0;
        while (slot < kSlotCount && !fullTemplate->keys[slot].empty() &&
               fullTemplate->keys[slot] != entry.key) {
          ++slot;
        }
        if (slot >= kSlotCount) continue;
        if (fullTemplate->keys[slot] == entry.key) {
          config->keys[slot] = entry.key;
          config->values[slot] = entry.value;
        } else if (slot < 10) {
          fullTemplate->keys[slot] = entry.key;
          config->keys[slot] = entry.key;
          config->values[slot] = entry.value;
        }
      }
    }
  }
  if (globalRecord) {
    fullGlobal = std::make_unique<CParametri>(*globalRecord);
    if (!globalRecord->name.empty()) {
      for (const auto& entry : ReadLegacySection(ini, globalRecord->name)) {
        if (entry.key.empty() || fullGlobal->SlotOf(entry.key) >= 0) continue;
        const int slot = fullGlobal->SlotOf("");
        if (slot < 0) break;
        fullGlobal->keys[slot] = entry.key;
        fullGlobal->values[slot] = entry.value;
      }
    }
  }
  document.CreateDocument(kLegacyRootName);
  fileState = FileState::Missing;
  loadError.clear();
  if (fullGlobal) {
    CParametri global = *fullGlobal;
    global.name = kGlobalName;
    AppendElement(global);
  }
  for (const auto& config : configurations) AppendElement(*config);
}

DOMElement* CConfiguratoreParams::BuildElement(const CParametri& config) {
  DOMElement* element = document.CreateElement("configuration");
  if (element == nullptr) return nullptr;
  document.AppendElement(element, "name", config.name);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (config.keys[slot].empty() || config.values[slot].empty()) continue;
    document.AppendElement(element, config.keys[slot], config.values[slot]);
  }
  return element;
}

bool CConfiguratoreParams::AppendElement(const CParametri& config) {
  if (document.Root() == nullptr) return false;
  DOMElement* element = BuildElement(config);
  if (element == nullptr) return false;
  document.Root()->appendChild(element);
  return true;
}

void CConfiguratoreParams::TakeLinesFromFile() {
  // The line sheet writes the file with a document of its own: keep the lines it saved.
  xmldoc::MXmlDocX current;
  if (LoadConfigFile(current, ConfigFile(), nullptr) != FileState::Loaded) return;
  DOMNode* root = document.Root();
  if (root == nullptr) return;
  for (DOMNode* c = root->getFirstChild(); c;) {
    DOMNode* next = c->getNextSibling();
    if (c->getNodeType() == DOMNode::ELEMENT_NODE && xmldoc::NodeName(c) == "configuration_line") {
      root->removeChild(c)->release();
    }
    c = next;
  }
  for (DOMNode* c = current.Root()->getFirstChild(); c; c = c->getNextSibling()) {
    if (c->getNodeType() == DOMNode::ELEMENT_NODE && xmldoc::NodeName(c) == "configuration_line") {
      root->appendChild(document.Document()->importNode(c, true));
    }
  }
}

bool CConfiguratoreParams::Save() {
  auto report = [](const std::string& path, const char* code) {
    platform::Ui().MessageBox(MsgWith("ID_ERROR_CREATING_XML_FILE", path) + code, "BVTConf",
                              platform::MB_OK | platform::MB_ICONERROR);
  };
  if (fileState == FileState::Unreadable) {
    // Never replace a file that could not be read by what little was understood of it.
    platform::Ui().MessageBox(loadError, "BVTConf", platform::MB_OK | platform::MB_ICONERROR);
    return false;
  }
  if (!document.HasDocument()) return false;
  if (!CanWriteIn(configFolder)) {
    const std::string oldFile = ConfigFile();
    const std::string fallback = SharedConfigFolder(true);
    if (!CanWriteIn(fallback)) {
      report(oldFile, " *3");
      return false;
    }
    configFolder = fallback;
  }
  TakeLinesFromFile();
  const std::string file = ConfigFile();
  const int saved = document.Save(file);
  ForgetConfigFile();
  if (saved != 0) {
    report(file, " *4");
    return false;
  }
  fileState = LoadConfigFile(document, file, &loadError);
  return fileState == FileState::Loaded;
}

}  // namespace bvtconf
