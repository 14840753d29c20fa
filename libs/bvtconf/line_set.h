#pragma once
// Production lines: named, ordered lists of machines (configuration names), kept as
// `configuration_line` elements of the configuration file.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <xercesc/dom/DOMElement.hpp>

namespace xmldoc { class MXmlDocX; }

namespace bvtconf {

struct ProductionLine {
  std::string name;
  std::vector<std::string> machines;
};

// Machine names of a `configuration_line` element in file order (a `machine` without a `name`
// is skipped).
std::vector<std::string> ReadLineMachines(xmldoc::MXmlDocX& doc, xercesc::DOMElement* line);

// Names of the configurations that are offered as machines, in file order: not GLOBAL, and
// `mrx` absent or exactly "no" (any other value, even "No" or an empty one, is an MRX machine).
std::vector<std::string> OfferedConfigurationNames(xmldoc::MXmlDocX& doc);

class CProductionLineSet {
 public:
  // `folder` empty: the configuration folder is found (FindConfigPath).
  explicit CProductionLineSet(std::string_view folder = {});

  void Append(std::unique_ptr<ProductionLine> line) { lines.push_back(std::move(line)); }
  ProductionLine* At(int index);
  bool DeleteAt(int index);
  void Clear() { lines.clear(); }

  // Fills the set from BVTConf.xml of the folder (no lines when it is missing or unreadable).
  void LoadLines();
  // Replaces the file's line elements by the set's, keeping everything else of the file.
  // Reports failures to the user; false then.
  bool SaveLines();
  // Configurations of the file that may be machines of a line (not GLOBAL, `mrx` "no" or absent).
  std::vector<std::string> OfferedMachines() const;
  // Machine names of the lines that name no offered machine (ignoring case), in line order.
  std::vector<std::string> MissingMachines() const;
  static bool LineContains(const ProductionLine& line, std::string_view name);

  std::string folder;  // host path ending with '/'
  std::vector<std::unique_ptr<ProductionLine>> lines;
};

}  // namespace bvtconf
