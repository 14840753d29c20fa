/*
 * Reads and writes parameter tables as XML, with a version element and a list of parameters under
 * the root. Saving builds a document in memory, turns it into text and then writes the file in one
 * go. Loading parses the file into a separate table and copies the parameters over only when the
 * whole read succeeded. The element functions work on any parent node, so the same parameter
 * format can be placed in another document. Failures, including standard exceptions during file
 * work, come back as false.
 */
#include "document/params/param_table_file.h"

#include <exception>
#include <filesystem>

#include "libs/xmldoc/mxmldocx.h"
#include "libs/xmldoc/xml_text.h"
#include "model/params/param_beside.h"
#include "platform/paths.h"
#include "platform/text.h"

using xercesc::DOMElement;
using xercesc::DOMNode;

namespace CAMParam {

namespace {

std::string NameOf(const DOMNode* n) { return xmldoc::ToAnsi(n->getNodeName()); }
std::string TextOf(const DOMNode* n) { return xmldoc::ToAnsi(n->getTextContent()); }

bool IsElementNamed(const DOMNode* n, const char* name) {
  return n && n->getNodeType() == DOMNode::ELEMENT_NODE && NameOf(n) == name;
}

// Looks at direct children only and returns the first match, so an equal name deeper in the tree
// is not found.
const DOMNode* FirstChildNamed(const DOMNode* parent, const char* name) {
  for (const DOMNode* c = parent->getFirstChild(); c; c = c->getNextSibling())
    if (IsElementNamed(c, name)) return c;
  return nullptr;
}

bool Append(xmldoc::MXmlDocX* document, DOMNode* parent, const char* name, const std::string& text) {
  return document->AppendElement(parent, name, text) != nullptr;
}

// Works one character at a time, so the ampersand of an inserted entity is not escaped again.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The document as the XML library's pretty-printer lays it out: two blanks per level, a blank
// line between the children of the root element, an element holding only text on one line.
void Serialize(const DOMNode* n, int depth, std::string& out) {
  const std::string indent(static_cast<size_t>(depth) * 2, ' ');
  const std::string name = NameOf(n);
  bool hasElements = false;
  for (const DOMNode* c = n->getFirstChild(); c; c = c->getNextSibling())
    hasElements |= c->getNodeType() == DOMNode::ELEMENT_NODE;
  // An element without child elements ends the recursion, as a short empty tag when it has no
  // text. Text that stands beside child elements is not written.
  if (!hasElements) {
    const std::string text = TextOf(n);
    // The text is held in code page 1252 and converted to UTF-8, to agree with the encoding
    // declared in the header. Escaping afterwards is harmless, since the bytes of a multi-byte
    // UTF-8 character never equal an ASCII sign.
    out += indent + (text.empty() ? "<" + name + "/>\n" : "<" + name + ">" + Escaped(platform::Cp1252ToUtf8(text)) + "</" + name + ">\n");
    return;
  }
  out += indent + "<" + name + ">\n";
  for (const DOMNode* c = n->getFirstChild(); c; c = c->getNextSibling()) {
    if (c->getNodeType() != DOMNode::ELEMENT_NODE) continue;
    if (depth == 0) out += "\n";
    Serialize(c, depth + 1, out);
  }
  if (depth == 0) out += "\n";
  out += indent + "</" + name + ">\n";
}

bool BuildDocument(xmldoc::MXmlDocX& doc, const ParamList& list) {
  if (doc.CreateDocument("ParametersTable") != 0) return false;
  DOMNode* root = doc.Root();
  // Both children are required by ReadParamTableXml, which refuses a file without FileVersion or
  // Parameters.
  return Append(&doc, root, "FileVersion", "0") && WriteParametersElement(&doc, list, root);
}

// The reader handed to SetTableFileReader appends: parameters already in the table are kept.
bool ReadTableFileHook(CParamTable& table, const std::string& path) { return LoadParamTableFile(table, path, true); }

}  // namespace

bool WriteParamValues(const std::vector<double>& values, xmldoc::MXmlDocX* document, DOMNode* parent) {
  if (!document || !parent) return false;
  DOMElement* list = document->AppendElement(parent, "ParamValues");
  if (!list) return false;
  for (double v : values)
    if (!Append(document, list, "ParamValue", FormatNumber(v))) return false;
  return true;
}

// The old values are gone even when this fails. A text that is not a number counts as 0, but a
// child element with another name makes the whole list invalid.
bool ReadParamValues(const DOMNode* element, std::vector<double>& values) {
  values.clear();
  if (!IsElementNamed(element, "ParamValues")) return false;
  for (const DOMNode* c = element->getFirstChild(); c; c = c->getNextSibling()) {
    if (c->getNodeType() != DOMNode::ELEMENT_NODE) continue;
    if (NameOf(c) != "ParamValue") return false;
    values.push_back(ParseNumberDefault(TextOf(c), 0));
  }
  return true;
}

bool WriteParameterElement(xmldoc::MXmlDocX* document, const CParameter& p, DOMNode* parent) {
  if (!document || !parent) return false;
  // The element is built detached and joined to the parent only at the end, so a failure halfway
  // leaves no incomplete parameter in the document.
  DOMElement* e = document->CreateElement("Parameter");
  if (!e) return false;
  bool ok = Append(document, e, "Id", p.Id) && Append(document, e, "Name", p.Name) &&
            Append(document, e, "ConstraintsEnabled", BoolToText(p.ConstraintsEnabled)) &&
            Append(document, e, "MinValue", FormatNumber(p.MinValue)) &&
            Append(document, e, "MaxValue", FormatNumber(p.MaxValue)) &&
            Append(document, e, "DefaultValue", FormatNumber(p.DefaultValue)) &&
            Append(document, e, "ContentType", std::to_string(p.ContentType));
  DOMElement* content = ok ? document->CreateElement("Content") : nullptr;
  if (!content) return false;
  // A content type other than 0 or 1 is written with an empty Content element.
  if (p.ContentType == 0) ok = Append(document, content, "Formula", p.Formula);
  if (p.ContentType == 1) ok = WriteParamValues(p.Values, document, content);
  if (!ok) return false;
  e->appendChild(content);
  parent->appendChild(e);
  return true;
}

// Needs all eight child elements, in any order; one missing makes it fail, with the fields read so
// far already set. Unreadable numbers fall back to 0 and an unreadable flag to false.
bool ReadParameterElement(const DOMNode* element, CParameter& p) {
  p.Id.clear();
  p.Reset();
  if (!IsElementNamed(element, "Parameter")) return false;
  const char* names[] = {"Id", "Name", "ConstraintsEnabled", "MinValue", "MaxValue", "DefaultValue", "ContentType", "Content"};
  const DOMNode* found[8] = {};
  for (int i = 0; i < 8; ++i) {
    found[i] = FirstChildNamed(element, names[i]);
    if (!found[i]) return false;
    const std::string text = i < 7 ? TextOf(found[i]) : std::string();
    switch (i) {
      case 0: p.Id = text; break;
      case 1: p.Name = text; break;
      case 2: p.ConstraintsEnabled = ParseBoolDefault(text, false); break;
      case 3: p.MinValue = ParseNumberDefault(text, 0); break;
      case 4: p.MaxValue = ParseNumberDefault(text, 0); break;
      case 5: p.DefaultValue = ParseNumberDefault(text, 0); break;
      case 6: p.ContentType = ParseIntDefault(text); break;
      default: break;
    }
  }
  const DOMNode* content = found[7];
  // The type decides what Content must hold. For a type other than 0 or 1 nothing more is read and
  // the parameter is accepted with the content that Reset left.
  if (p.ContentType == 0) {
    const DOMNode* formula = FirstChildNamed(content, "Formula");
    if (!formula) return false;
    p.Formula = TextOf(formula);
  } else if (p.ContentType == 1) {
    // The last child element of Content is taken as the value list; ReadParamValues then refuses
    // it if it has another name.
    const DOMNode* last = nullptr;
    for (const DOMNode* c = content->getFirstChild(); c; c = c->getNextSibling())
      if (c->getNodeType() == DOMNode::ELEMENT_NODE) last = c;
    if (!last || !ReadParamValues(last, p.Values)) return false;
  }
  return true;
}

bool WriteParametersElement(xmldoc::MXmlDocX* document, const ParamList& list, DOMNode* parent) {
  if (!document || !parent) return false;
  DOMElement* e = document->AppendElement(parent, "Parameters");
  if (!e) return false;
  for (const CParameter* p : list)
    if (!WriteParameterElement(document, *p, e)) return false;
  return true;
}

bool ReadParametersElement(const DOMNode* element, CParamTable& table, bool append) {
  if (!append) table.Clear();
  if (!IsElementNamed(element, "Parameters")) return false;
  for (const DOMNode* c = element->getFirstChild(); c; c = c->getNextSibling()) {
    if (c->getNodeType() != DOMNode::ELEMENT_NODE) continue;
    auto p = std::make_unique<CParameter>();
    // A parameter that can't be read is skipped and the rest still load: of three with one lacking
    // its MinValue, two arrive and the result is true.
    if (ReadParameterElement(c, *p)) table.Adopt(std::move(p));
  }
  return true;
}

// An empty text means that the document could not be built; a valid table, even without
// parameters, gives at least the header and the root.
std::string ParamTableXmlText(const ParamList& list) {
  xmldoc::MXmlDocX doc;
  if (!BuildDocument(doc, list)) return {};
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n";
  Serialize(doc.Root(), 0, out);
  return out;
}

bool WriteParamTableXml(const CParamTableFile& file) {
  if (file.path.empty() || !file.table) return false;
  try {
    // The whole text is ready before the file is touched, so a failure while building it leaves an
    // existing file as it was.
    const std::string text = ParamTableXmlText(file.table->Parameters);
    return !text.empty() && platform::WriteFileAtomic(platform::ToHostPath(file.path), text);
  } catch (const std::exception&) {
    return false;
  }
}

bool ReadParamTableXml(const CParamTableFile& file, bool append) {
  if (!file.table) return false;
  // Cleared before the path is checked, so without `append` a failed read leaves an empty table
  // rather than the old one.
  if (!append) file.table->Clear();
  try {
    std::error_code ec;
    if (file.path.empty() || !std::filesystem::exists(platform::ToHostPath(file.path), ec)) return false;
    xmldoc::MXmlDocX doc;
    doc.SetRootRule(xmldoc::MXmlDocX::RootRule::DocumentElement);
    if (doc.Load(file.path) != 0) return false;
    const DOMNode* root = doc.Root();
    if (!IsElementNamed(root, "ParametersTable")) return false;
    const DOMNode* version = FirstChildNamed(root, "FileVersion");
    // The version must be present, but its value does not change how the file is read.
    if (!version) return false;
    (void)ParseIntDefault(TextOf(version));
    const DOMNode* parameters = FirstChildNamed(root, "Parameters");
    return parameters && ReadParametersElement(parameters, *file.table, append);
  } catch (const std::exception&) {
    return false;
  }
}

bool SaveParamTableFile(const CParamTable& table, const std::string& path) {
  CParamTable copy(table);
  return WriteParamTableXml({&copy, path});
}

// The file goes into a local table first, so with `append` a failed load adds nothing. Without it
// the target is cleared at once and stays empty on failure.
bool LoadParamTableFile(CParamTable& table, const std::string& path, bool append) {
  if (!append) table.Clear();
  CParamTable read;
  if (!ReadParamTableXml({&read, path}, false)) return false;
  for (const CParameter* p : read.Parameters) AppendParameterCopy(*p, table);
  return true;
}

void RegisterParamTableReader() { SetTableFileReader(&ReadTableFileHook); }

bool SaveTableBesidePiece(const CParamTable& table, const std::string& piecePath) {
  const std::string file = TableFileBesidePiece(piecePath);
  std::error_code ec;
  // An empty table creates no file where none exists. If there is one it is overwritten, or it
  // would go on listing parameters the piece no longer has.
  if (table.Empty() && !std::filesystem::exists(platform::ToHostPath(file), ec)) return true;
  return SaveParamTableFile(table, file);
}

}  // namespace CAMParam
