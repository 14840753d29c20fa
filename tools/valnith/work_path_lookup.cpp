/*
 * Locates the configurator's XML file and reads the work folder of one configuration from it
 * through the Xerces DOM. The one-argument GetConfigurationWorkPath joins the two steps, passing
 * the path from FindConfiguratorXml to the lookup. A missing file, a failed load and a Xerces
 * exception all end in an empty result, so callers have one case to test.
 */
#include "tools/valnith/work_path_lookup.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLException.hpp>

#include "core/system_info.h"
#include "libs/xmldoc/mxmldocx.h"
#include "libs/xmldoc/xml_text.h"
#include "platform/paths.h"

namespace valnith {

namespace fs = std::filesystem;
using namespace xercesc;

namespace {

// The error_code form makes a missing or unreadable path count as "no file" instead of throwing.
bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// The only descendant element named `tag` of `element`, or null when there is none or several.
DOMElement* SingleDescendant(DOMElement* element, const char* tag) {
  // The converted tag is kept in a local because the call below takes a bare pointer into it. The
  // search covers all depths, so a second element of that tag nested deeper also makes the result
  // null.
  const std::u16string name = xmldoc::ToXml(tag);
  DOMNodeList* list = element->getElementsByTagName(reinterpret_cast<const XMLCh*>(name.c_str()));
  if (!list || list->getLength() != 1) return nullptr;
  return dynamic_cast<DOMElement*>(list->item(0));
}

}  // namespace

fs::path ConfiguratorWindowsFolder() {
  if (CurrentPcUsesDataDriveD()) return platform::ToHostPath("D:\\WINDOWS");
  return platform::WindowsFolder();
}

fs::path FindConfiguratorXml() {
  // The file in the Windows folder wins; the shared one is looked at only when the first is
  // absent.
  const fs::path inWindows = platform::ResolveCase(ConfiguratorWindowsFolder() / "bvtconf.xml");
  if (IsFile(inWindows)) return inWindows;
  const fs::path shared =
      platform::ResolveCase(platform::CommonAppData() / "Brevanta" / "bvtconf" / "bvtconf.xml");
  if (IsFile(shared)) return shared;
  return {};
}

std::string GetConfigurationWorkPath(std::string_view name, const fs::path& xmlFile) {
  if (xmlFile.empty() || !IsFile(xmlFile)) return {};
  std::string result;
  try {
    xmldoc::MXmlDocX doc;
    doc.SetRootRule(xmldoc::MXmlDocX::RootRule::DocumentElement);
    if (!doc.HasImplementation() || doc.Load(xmlFile.string()) != 0 || !doc.Document()) return {};
    DOMElement* root = doc.Document()->getDocumentElement();
    if (!root) return {};
    const std::u16string tag = xmldoc::ToXml("configuration");
    DOMNodeList* configurations = root->getElementsByTagName(reinterpret_cast<const XMLCh*>(tag.c_str()));
    // The length of a live list walks the whole document: take it once.
    const XMLSize_t count = configurations ? configurations->getLength() : 0;
    for (XMLSize_t i = 0; i < count; ++i) {
      auto* configuration = dynamic_cast<DOMElement*>(configurations->item(i));
      if (!configuration) continue;
      // A configuration without a single name is nobody's: it must not lend its folder.
      DOMElement* nameElement = SingleDescendant(configuration, "name");
      if (!nameElement || xmldoc::ToAnsi(nameElement->getTextContent()) != name) continue;
      // A matching name without a single work_path does not end the search. If two configurations
      // are both named "A" and the first has no work_path, the folder of the second is returned. A
      // work_path that is present but blank does end it.
      if (DOMElement* work = SingleDescendant(configuration, "work_path")) {
        result = xmldoc::ToAnsi(work->getTextContent());
        break;
      }
    }
  } catch (const XMLException&) {
  } catch (const DOMException&) {
  }
  return result;
}

std::string GetConfigurationWorkPath(std::string_view name) {
  return GetConfigurationWorkPath(name, FindConfiguratorXml());
}

}  // namespace valnith
