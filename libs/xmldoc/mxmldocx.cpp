/*
 * Parses XML files into a Xerces DOM, walks and edits the tree, and serializes it back to disk.
 * Load and CreateDocument first release the earlier document, then set the root and clear the
 * cursor, so a caller places the cursor with FindElement or SetCursor before FindChild or ChildAt
 * can go on from it. Those two pick the current item, which ReadItem copies out as 8-bit text.
 * Root, cursor and item point into the document and die with it. DOM names and texts pass through
 * ToXml and ToAnsi.
 */
#include "libs/xmldoc/mxmldocx.h"

#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <cstdio>

#include "libs/xmldoc/xml_text.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"

using namespace xercesc;

namespace xmldoc {

namespace {

// Entity expansions allowed in one file: plenty for hand-written files, far below what an
// exponential entity bomb needs.
constexpr XMLSize_t kEntityExpansionLimit = 10000;

// Only the four XML white space characters count as blank, so a non-breaking space is content.
// Null and empty text are blank too.
bool IsBlankText(const XMLCh* text) {
  for (const XMLCh* p = text; p && *p; ++p) {
    if (*p != u' ' && *p != u'\t' && *p != u'\r' && *p != u'\n') return false;
  }
  return true;
}

// Drops the indentation between elements, so that a pretty-printed file is written back exactly
// as it was read instead of gaining a blank line per element at each save.
void StripIndentation(DOMNode* node) {
  // The children are scanned once before any is dropped, because the blank text in front of the
  // first element can only be judged when that element is known. A leaf such as <a>  </a> has no
  // child element and keeps its spaces.
  bool hasElementChild = false;
  for (DOMNode* c = node->getFirstChild(); c; c = c->getNextSibling()) {
    if (c->getNodeType() == DOMNode::ELEMENT_NODE) hasElementChild = true;
  }
  for (DOMNode* c = node->getFirstChild(); c;) {
    // The next sibling is fetched first, because releasing c destroys its links.
    DOMNode* next = c->getNextSibling();
    if (c->getNodeType() == DOMNode::ELEMENT_NODE) {
      StripIndentation(c);
    } else if (hasElementChild && c->getNodeType() == DOMNode::TEXT_NODE &&
               IsBlankText(c->getNodeValue())) {
      // removeChild only detaches the node; release gives it back to the document.
      node->removeChild(c)->release();
    }
    c = next;
  }
}

// Needs no test of the node type: hasAttributes is false for text and comment nodes.
bool HasChildWithAttributes(const DOMNode* node) {
  for (DOMNode* c = node->getFirstChild(); c; c = c->getNextSibling()) {
    if (c->hasAttributes()) return true;
  }
  return false;
}

// Text counts as a child node here: <a><b>1</b></a> gives true for a, <a><b/></a> gives false.
bool HasChildElementWithChildren(const DOMNode* node) {
  for (DOMNode* c = node->getFirstChild(); c; c = c->getNextSibling()) {
    if (c->getNodeType() == DOMNode::ELEMENT_NODE && c->hasChildNodes()) return true;
  }
  return false;
}

std::string ExceptionText(const XMLCh* message) { return ToAnsi(message); }

// The serializer puts an empty line around each child of the document element; drop the empty
// lines between a tag's end and the next tag, so the file reads as one element per line.
std::string DropBlankLinesBetweenTags(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // In ">", CR LF, CR LF, "  <b>" the first CR LF is skipped and the second copied, leaving one
    // line break and the indentation. With more empty lines the test matches again, as out still
    // ends in '>', so the whole run shrinks to one line break.
    if (text.compare(i, 4, "\r\n\r\n") == 0 && !out.empty() && out.back() == '>') {
      size_t next = i + 4;
      while (next < text.size() && (text[next] == ' ' || text[next] == '\t')) ++next;
      // When other text follows, both line breaks stay, since they belong to that text.
      if (next == text.size() || text[next] == '<' || text.compare(next, 2, "\r\n") == 0) {
        i += 1;  // skip one CR LF: the loop copies the other
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace

// Keeps the text of the first report only; later ones often just follow from it. Nothing is
// thrown, so Load has to ask SawErrors after parsing. Line and column are cast because their width
// depends on how Xerces was built.
void DOMErrorReporter::Note(const char* kind, const SAXParseException& e) {
  if (!sawErrors_) {
    firstError_ = platform::Format("%s at line %llu, column %llu: %s", kind,
                                   static_cast<unsigned long long>(e.getLineNumber()),
                                   static_cast<unsigned long long>(e.getColumnNumber()),
                                   ToAnsi(e.getMessage()).c_str());
  }
  sawErrors_ = true;
}

void DOMErrorReporter::error(const SAXParseException& e) { Note("error", e); }
void DOMErrorReporter::fatalError(const SAXParseException& e) { Note("fatal error", e); }
void DOMErrorReporter::resetErrors() {
  sawErrors_ = false;
  firstError_.clear();
}

MXmlDocX::MXmlDocX() {
  try {
    KeepXmlPlatform();
    XMLPlatformUtils::Initialize();
    // Set right after Initialize and before the lookup that may still fail, so the destructor
    // calls Terminate exactly when this object's Initialize succeeded.
    platformReady_ = true;
    impl_ = DOMImplementationRegistry::getDOMImplementation(u"Core");
  } catch (...) {
    impl_ = nullptr;
  }
  // The object stays usable without an implementation: Load, Save and CreateDocument test impl_
  // and return an error code.
  if (impl_ == nullptr) std::fputs("Failed to instantiate an XML DOM.\n", stdout);
}

// The document has to go before Terminate, which may shut down the library that its memory belongs
// to.
MXmlDocX::~MXmlDocX() {
  ReleaseDocument();
  errorReporter_.reset();
  if (platformReady_) XMLPlatformUtils::Terminate();
}

// Clears each pointer into the document together with it, so none dangles. Item name and value are
// copies and stay readable.
void MXmlDocX::ReleaseDocument() {
  if (doc_ != nullptr) doc_->release();
  doc_ = nullptr;
  root_ = nullptr;
  cursor_ = nullptr;
  currentItem_ = nullptr;
  loaded_ = false;
}

// With a comment before <cfg>, FirstChild makes the comment the root and DocumentElement makes it
// cfg. The rule is read only here, so SetRootRule takes effect at the next Load or CreateDocument.
void MXmlDocX::SetRootFromDocument() {
  root_ = doc_->getFirstChild();
  if (rootRule_ == RootRule::DocumentElement) root_ = doc_->getDocumentElement();
  cursor_ = nullptr;
  currentItem_ = nullptr;
}

// The old document is released before the file is read, so a failed Load leaves no document at
// all.
int MXmlDocX::Load(std::string_view path) {
  filePath_ = std::string(path);
  ReleaseDocument();
  lastError_.clear();
  declaredEncoding_.clear();
  if (impl_ == nullptr) {
    lastError_ = "no XML DOM implementation";
    return -1;
  }
  std::string bytes;
  if (!platform::ReadFileBytes(platform::ToHostPath(path), bytes)) {
    lastError_ = "cannot read the file";
    return -1;
  }

  XercesDOMParser parser;
  // Val_Auto validates only when the document brings a grammar, so plain files need just be
  // well-formed.
  parser.setValidationScheme(XercesDOMParser::Val_Auto);
  // Without namespace processing a prefix is simply part of the element name, and searches must
  // give it.
  parser.setDoNamespaces(false);
  parser.setDoSchema(false);
  parser.setValidationSchemaFullChecking(false);
  // Entities are expanded in place, so no reference nodes turn up between the texts.
  parser.setCreateEntityReferenceNodes(false);
  // The file is outside input: never fetch an external DTD or entity it names.
  parser.setLoadExternalDTD(false);
  parser.setDisableDefaultEntityResolution(true);
  SecurityManager security;
  security.setEntityExpansionLimit(kEntityExpansionLimit);
  parser.setSecurityManager(&security);
  // A fresh reporter for each load keeps an earlier file's errors out of this one.
  errorReporter_ = std::make_unique<DOMErrorReporter>();
  parser.setErrorHandler(errorReporter_.get());

  const std::u16string systemId = ToXml(path);
  // The last argument leaves the buffer with us: the source only points at bytes, which must live
  // until parse returns. The system id is the name the parser knows this input by.
  MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(),
                           systemId.c_str(), false);
  try {
    // Needs its own handler, because Xerces does not derive OutOfMemoryException from
    // XMLException.
    parser.parse(source);
  } catch (const OutOfMemoryException&) {
    lastError_ = "out of memory";
  } catch (const XMLException& e) {
    lastError_ = ExceptionText(e.getMessage());
  } catch (const DOMException& e) {
    lastError_ = ExceptionText(e.getMessage());
  } catch (...) {
    lastError_ = "unexpected parser failure";
  }
  // Reported errors do not throw, so they are picked up here; an exception's text takes
  // precedence. Plain errors, such as a breach of the file's own DTD, fail the load as well as
  // fatal ones.
  if (lastError_.empty() && errorReporter_->SawErrors()) lastError_ = errorReporter_->FirstError();
  if (!lastError_.empty()) return -1;

  // Takes ownership from the parser, which would otherwise destroy the document at the end of this
  // function.
  doc_ = parser.adoptDocument();
  if (doc_ == nullptr || doc_->getFirstChild() == nullptr) {
    ReleaseDocument();
    lastError_ = "empty document";
    return -1;
  }
  declaredEncoding_ = ToAnsi(doc_->getXmlEncoding());
  StripIndentation(doc_);
  SetRootFromDocument();
  loaded_ = true;
  return 0;
}

// Writes into memory only and fills bytes just when the result is 0. It returns -2 when there is
// no writer and -1 when writing fails.
int MXmlDocX::Serialize(std::string& bytes) {
  DOMImplementation* ls = DOMImplementationRegistry::getDOMImplementation(u"LS");
  if (ls == nullptr) {
    lastError_ = "no XML writer";
    return -2;
  }
  DOMLSSerializer* writer = static_cast<DOMImplementationLS*>(ls)->createLSSerializer();
  DOMLSOutput* output = static_cast<DOMImplementationLS*>(ls)->createLSOutput();
  MemBufFormatTarget target;
  int result = 0;
  try {
    DOMConfiguration* config = writer->getDomConfig();
    if (config->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true)) {
      config->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
    }
    writer->setNewLine(u"\r\n");
    output->setByteStream(&target);
    // The output encoding is fixed, so a file that declared UTF-8 is written back as windows-1252.
    // DeclaredEncoding still gives what the loaded file said.
    output->setEncoding(u"windows-1252");
    doc_->setXmlVersion(u"1.0");
    if (!writer->write(doc_, output)) {
      lastError_ = "the document cannot be written";
      result = -1;
    }
  } catch (const XMLException& e) {
    lastError_ = ExceptionText(e.getMessage());
    result = -1;
  } catch (const DOMException& e) {
    lastError_ = ExceptionText(e.getMessage());
    result = -1;
  } catch (...) {
    lastError_ = "unexpected writer failure";
    result = -1;
  }
  // Reached after success and failure alike, as the handlers above do not return. The output only
  // refers to target, a local object that frees itself.
  output->release();
  writer->release();
  if (result == 0) {
    bytes = DropBlankLinesBetweenTags(
        std::string(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen()));
  }
  return result;
}

int MXmlDocX::Save(std::string_view path) {
  lastError_.clear();
  if (impl_ == nullptr || doc_ == nullptr) {
    lastError_ = "no document to write";
    return -2;
  }
  platform::Ui().SetBusy(true);
  std::string bytes;
  int result = Serialize(bytes);
  // The file is touched only once the whole document has been serialized, so a writer failure
  // never reaches the disk.
  if (result == 0) {
    std::string error;
    if (!platform::WriteFileAtomic(platform::ToHostPath(path), bytes, &error)) {
      lastError_ = error.empty() ? "the file cannot be written" : error;
      result = -1;
    }
  }
  platform::Ui().SetBusy(false);
  return result;
}

// The document is released even when Save failed, and its changes are lost with it.
int MXmlDocX::SaveAndRelease(std::string_view path) {
  const int result = Save(path);
  ReleaseDocument();
  return result;
}

// The old document is already gone when a name that XML forbids makes this return -1. IsLoaded
// stays false for a created document; HasDocument is the test for it.
int MXmlDocX::CreateDocument(std::string_view rootName) {
  lastError_.clear();
  if (impl_ == nullptr) return -1;
  ReleaseDocument();
  try {
    doc_ = impl_->createDocument(nullptr, ToXml(rootName).c_str(), nullptr);
  } catch (const DOMException& e) {
    lastError_ = ExceptionText(e.getMessage());
    doc_ = nullptr;
    return -1;
  }
  SetRootFromDocument();
  return 0;
}

// Only elements with the wanted name are counted: among a, b, a the name "a" with n = 1 gives the
// third child. On -1 the cursor stays where it was; the current item is not changed in either
// case.
int MXmlDocX::FindElement(DOMNode* parent, std::string_view name, int n) {
  if (parent == nullptr || n < 0) return -1;
  const std::u16string wanted = ToXml(name);
  int count = 0;
  for (DOMNode* c = parent->getFirstChild(); c; c = c->getNextSibling()) {
    if (c->getNodeType() != DOMNode::ELEMENT_NODE) continue;
    if (!XMLString::equals(c->getNodeName(), wanted.c_str())) continue;
    if (count++ == n) {
      cursor_ = static_cast<DOMElement*>(c);
      return 0;
    }
  }
  return -1;
}

// Shared search of FindChild and FindChildWithContent. On -1 both cursor and current item stay as
// they were. Success returns n, so callers must compare with -1 and not with 0.
int MXmlDocX::FindChildImpl(std::string_view name, int n, bool emptyIsMissing) {
  if (cursor_ == nullptr || n < 0) return -1;
  const std::u16string wanted = ToXml(name);
  int count = 0;
  DOMElement* found = nullptr;
  for (DOMNode* c = cursor_->getFirstChild(); c; c = c->getNextSibling()) {
    if (c->getNodeType() != DOMNode::ELEMENT_NODE) continue;
    if (!XMLString::equals(c->getNodeName(), wanted.c_str())) continue;
    if (count++ == n) {
      found = static_cast<DOMElement*>(c);
      break;
    }
  }
  if (found == nullptr) return -1;
  if (emptyIsMissing && !found->hasChildNodes() && !found->hasAttributes()) return -1;
  currentItem_ = found;
  // A leaf such as <q>5</q> leaves the cursor on its parent, so its siblings can be read one after
  // another. For <p><q>5</q></p> the cursor moves to p, the next search runs inside p, and Up is
  // needed before going on to p's siblings.
  if (found->hasAttributes() || HasChildWithAttributes(found) ||
      HasChildElementWithChildren(found)) {
    cursor_ = found;
  }
  return n;
}

int MXmlDocX::FindChild(std::string_view name, int n) { return FindChildImpl(name, n, false); }

int MXmlDocX::FindChildWithContent(std::string_view name, int n) {
  return FindChildImpl(name, n, true);
}

// Unlike FindChild, <p><q>5</q></p> leaves the cursor on the parent here, because neither p nor q
// has attributes; <p id="1"/> moves it. A loop over n must therefore call Up after each descent.
int MXmlDocX::ChildAt(int n) {
  if (cursor_ == nullptr || n < 0) return -1;
  int count = 0;
  for (DOMNode* c = cursor_->getFirstChild(); c; c = c->getNextSibling()) {
    if (c->getNodeType() != DOMNode::ELEMENT_NODE) continue;
    if (count++ != n) continue;
    auto* found = static_cast<DOMElement*>(c);
    currentItem_ = found;
    if (found->hasAttributes() || HasChildWithAttributes(found)) cursor_ = found;
    return 0;
  }
  return -1;
}

// Stops at the document element, whose parent is the document node and not an element. The current
// item is kept.
int MXmlDocX::Up() {
  if (cursor_ == nullptr) return -1;
  DOMNode* parent = cursor_->getParentNode();
  if (parent == nullptr || parent->getNodeType() != DOMNode::ELEMENT_NODE) return -1;
  cursor_ = static_cast<DOMElement*>(parent);
  return 0;
}

// Takes a snapshot: later changes to the tree show only after another call, except for the value
// that SetItemText stores itself.
int MXmlDocX::ReadItem() {
  if (currentItem_ == nullptr) return -1;
  itemName_ = ToAnsi(currentItem_->getNodeName());
  itemType_ = currentItem_->getNodeType();
  itemValue_ = NodeText(currentItem_);
  return 0;
}

int MXmlDocX::SetItemText(std::string_view text) {
  if (currentItem_ == nullptr) return -1;
  itemValue_ = std::string(text);
  // Replaces all children of the item, nested elements included, by one text.
  currentItem_->setTextContent(ToXml(text).c_str());
  return 0;
}

// Accepts only a direct child of the root, so the root itself and deeper elements are refused. The
// current item is cleared because it may lie inside the removed element.
int MXmlDocX::RemoveCursor() {
  if (cursor_ == nullptr || root_ == nullptr || cursor_->getParentNode() != root_) return -1;
  root_->removeChild(cursor_)->release();
  if (currentItem_ != nullptr) currentItem_ = nullptr;
  cursor_ = nullptr;
  return 0;
}

int MXmlDocX::ReplaceCursor(DOMElement* element) {
  if (element == nullptr || cursor_ == nullptr || root_ == nullptr ||
      cursor_->getParentNode() != root_) {
    return -1;
  }
  // Replacing the cursor by itself would release the element that is to stay.
  if (element != cursor_) {
    try {
      // replaceChild hands back the old element, detached, to be released here. An element of
      // another document makes it throw, and the cursor then stays.
      root_->replaceChild(element, cursor_)->release();
    } catch (const DOMException& e) {
      lastError_ = ExceptionText(e.getMessage());
      return -1;
    }
  }
  cursor_ = element;
  currentItem_ = nullptr;
  return 0;
}

// The new element belongs to the document but has no parent yet; the caller inserts or releases
// it.
DOMElement* MXmlDocX::CreateElement(std::string_view name, std::string_view text) {
  if (doc_ == nullptr) return nullptr;
  try {
    DOMElement* element = doc_->createElement(ToXml(name).c_str());
    if (!text.empty()) element->appendChild(doc_->createTextNode(ToXml(text).c_str()));
    return element;
  } catch (const DOMException& e) {
    lastError_ = ExceptionText(e.getMessage());
    return nullptr;
  }
}

DOMElement* MXmlDocX::AppendElement(DOMNode* parent, std::string_view name, std::string_view text) {
  if (parent == nullptr) return nullptr;
  DOMElement* element = CreateElement(name, text);
  if (element == nullptr) return nullptr;
  try {
    parent->appendChild(element);
  } catch (const DOMException& e) {
    lastError_ = ExceptionText(e.getMessage());
    // The parent refused the element, and nobody else holds it, so it is released here.
    element->release();
    return nullptr;
  }
  return element;
}

DOMElement* GetLastChildElement(const DOMNodeList* list) {
  if (list == nullptr) return nullptr;
  // Counts from the length down to 1 and uses i - 1, because the unsigned index could never fall
  // below 0 to end the loop.
  for (XMLSize_t i = list->getLength(); i > 0; --i) {
    DOMNode* node = list->item(i - 1);
    if (node->getNodeType() == DOMNode::ELEMENT_NODE) return static_cast<DOMElement*>(node);
  }
  return nullptr;
}

DOMElement* FindChildElement(const DOMNodeList* list, std::string_view name, int index,
                             bool ignoreCase) {
  if (list == nullptr || index < 0) return nullptr;
  int count = 0;
  for (XMLSize_t i = 0; i < list->getLength(); ++i) {
    DOMNode* node = list->item(i);
    if (node->getNodeType() != DOMNode::ELEMENT_NODE) continue;
    // Names are compared as 8-bit text here, while FindElement compares the 16-bit form.
    // Characters outside the code page have become '?' in tag.
    const std::string tag = NodeName(node);
    const bool same = ignoreCase ? platform::EqualsNoCase(tag, name) : tag == name;
    if (same && count++ == index) return static_cast<DOMElement*>(node);
  }
  return nullptr;
}

std::string NodeName(const DOMNode* node) {
  return node ? ToAnsi(node->getNodeName()) : std::string();
}

// An element's text joins that of its descendants: <a>x<b>y</b></a> gives "xy". A document node
// has null text content, which becomes an empty string.
std::string NodeText(const DOMNode* node) {
  if (node == nullptr) return {};
  if (node->getNodeType() == DOMNode::COMMENT_NODE) return ToAnsi(node->getNodeValue());
  return ToAnsi(node->getTextContent());
}

}  // namespace xmldoc
