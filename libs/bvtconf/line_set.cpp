#include "libs/bvtconf/line_set.h"

#include <xercesc/dom/DOM.hpp>

#include "libs/bvtconf/config_file.h"
#include "libs/bvtconf/parsed_config.h"
#include "libs/bvtconf/translator.h"
#include "libs/xmldoc/mxmldocx.h"
#include "platform/text.h"
#include "platform/ui_service.h"

using xercesc::DOMElement;
using xercesc::DOMNode;

namespace bvtconf {

std::vector<std::string> ReadLineMachines(xmldoc::MXmlDocX& doc, DOMElement* line) {
  std::vector<std::string> machines;
  for (int m = 0;; ++m) {
    doc.SetCursor(line);
    if (doc.FindChild("machine", m) < 0) break;
    if (doc.Cursor() == line) continue;  // nothing to descend into: no `name`
    if (doc.FindChild("name", 0) >= 0 && doc.ReadItem() == 0) machines.push_back(doc.ItemValue());
  }
  doc.SetCursor(line);
  return machines;
}

CProductionLineSet::CProductionLineSet(std::string_view folderText)
    : folder(folderText.empty() ? FindConfigPath() : HostFolder(folderText)) {}

ProductionLine* CProductionLineSet::At(int index) {
  return index >= 0 && index < static_cast<int>(lines.size()) ? lines[index].get() : nullptr;
}

bool CProductionLineSet::DeleteAt(int index) {
  if (index < 0 || index >= static_cast<int>(lines.size())) return false;
  lines.erase(lines.begin() + index);
  return true;
}

void CProductionLineSet::LoadLines() {
  lines.clear();
  xmldoc::MXmlDocX doc;
  if (LoadConfigFile(doc, ConfigFileIn(folder), nullptr) != FileState::Loaded) return;
  std::string name;
  for (int k = 0;; ++k) {
    DOMElement* element = ElementAt(doc, "configuration_line", k, &name);
    if (element == nullptr) break;
    if (name == "GLOBAL") continue;
    auto line = std::make_unique<ProductionLine>();
    line->name = name;
    line->machines = ReadLineMachines(doc, element);
    lines.push_back(std::move(line));
  }
}

bool CProductionLineSet::SaveLines() {
  auto report = [](const std::string& text) {
    platform::Ui().MessageBox(text, "BVTConf", platform::MB_OK | platform::MB_ICONERROR);
  };
  if (!CanWriteIn(folder)) {
    const std::string fallback = SharedConfigFolder(true);
    if (!CanWriteIn(fallback)) {
      report(MsgWith("ID_ERROR_CREATING_XML_FILE", ConfigFileIn(folder)) + " *5");
      return false;
    }
    folder = fallback;
  }
  const std::string file = ConfigFileIn(folder);
  xmldoc::MXmlDocX doc;
  std::string error;
  switch (LoadConfigFile(doc, file, &error)) {
    case FileState::Loaded: break;
    case FileState::Missing: doc.CreateDocument(kLegacyRootName); break;
    case FileState::Unreadable: report(error); return false;
  }
  DOMNode* root = doc.Root();
  for (DOMNode* c = root->getFirstChild(); c;) {
    DOMNode* next = c->getNextSibling();
    if (c->getNodeType() == DOMNode::ELEMENT_NODE && xmldoc::NodeName(c) == "configuration_line") {
      root->removeChild(c)->release();
    }
    c = next;
  }
  for (const auto& line : lines) {
    DOMElement* element = doc.AppendElement(root, "configuration_line");
    doc.AppendElement(element, "name", line->name);
    for (const auto& machine : line->machines) {
      if (machine.empty()) continue;
      doc.AppendElement(doc.AppendElement(element, "machine"), "name", machine);
    }
  }
  const int saved = doc.Save(file);
  ForgetConfigFile();
  if (saved != 0) {
    report(MsgWith("ID_ERROR_CREATING_XML_FILE", file) + " *5");
    return false;
  }
  return true;
}

std::vector<std::string> OfferedConfigurationNames(xmldoc::MXmlDocX& doc) {
  std::vector<std::string> names;
  std::string name;
  for (int k = 0;; ++k) {
    DOMElement* element = ElementAt(doc, "configuration", k, &name);
    if (element == nullptr) break;
    std::string mrx = "no";
    ReadKey(doc, element, "mrx", &mrx);
    if (name != "GLOBAL" && mrx == "no") names.push_back(name);
  }
  return names;
}

std::vector<std::string> CProductionLineSet::OfferedMachines() const {
  xmldoc::MXmlDocX doc;
  if (LoadConfigFile(doc, ConfigFileIn(folder), nullptr) != FileState::Loaded) return {};
  return OfferedConfigurationNames(doc);
}

std::vector<std::string> CProductionLineSet::MissingMachines() const {
  const auto offered = OfferedMachines();
  std::vector<std::string> missing;
  for (const auto& line : lines) {
    for (const auto& machine : line->machines) {
      bool found = false;
      for (const auto& name : offered) found = found || platform::EqualsNoCase(name, machine);
      if (!found) missing.push_back(machine);
    }
  }
  return missing;
}

bool CProductionLineSet::LineContains(const ProductionLine& line, std::string_view name) {
  for (const auto& machine : line.machines) {
    if (platform::EqualsNoCase(machine, name)) return true;
  }
  return false;
}

}  // namespace bvtconf
