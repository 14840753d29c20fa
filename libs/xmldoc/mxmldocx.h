#pragma once
// MXmlDocX: a thin wrapper over the Xerces-C DOM with cursor-style navigation. It parses one XML
// file into a document (or creates one with a named root), walks it through a cursor element and
// a current item, and writes it back. Texts in and out are 8-bit Windows-1252.
//
// Two users with slightly different needs share it:
// - the profile and clamp readers: FindChildWithContent (an empty leaf counts as missing) and Save
//   (the document stays in memory);
// - the configurator: FindChild (an empty leaf is found, with an empty value), ChildAt, Up,
//   SetItemText, RemoveCursor, ReplaceCursor and SaveAndRelease.
#include <xercesc/dom/DOM.hpp>
#include <xercesc/sax/ErrorHandler.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace xmldoc {

// Error handler given to the parser: warnings are ignored, errors and fatal errors are counted
// and the first one is kept as text.
class DOMErrorReporter : public xercesc::ErrorHandler {
 public:
  void warning(const xercesc::SAXParseException&) override {}
  void error(const xercesc::SAXParseException& e) override;
  void fatalError(const xercesc::SAXParseException& e) override;
  void resetErrors() override;
  bool SawErrors() const { return sawErrors_; }
  const std::string& FirstError() const { return firstError_; }

 private:
  void Note(const char* kind, const xercesc::SAXParseException& e);
  bool sawErrors_ = false;
  std::string firstError_;
};

class MXmlDocX {
 public:
  // Which node of the document is the root: its first child (whatever it is), or the document
  // element (so a comment or doctype before the root element does not hide the content).
  enum class RootRule { FirstChild, DocumentElement };

  MXmlDocX();
  virtual ~MXmlDocX();
  MXmlDocX(const MXmlDocX&) = delete;
  MXmlDocX& operator=(const MXmlDocX&) = delete;

  void SetRootRule(RootRule rule) { rootRule_ = rule; }

  // Parses a file (Windows-form or host path) into the document: 0, or -1 when it cannot be read
  // or parsed (LastError() says why). External DTDs and entities are never fetched.
  int Load(std::string_view path);
  // Writes the whole document (windows-1252, pretty-printed, CR LF) through a temporary file and a
  // rename; the document stays. 0; -1 when writing failed (LastError()); -2 without a document or
  // a DOM implementation. The old file is left untouched on failure.
  int Save(std::string_view path);
  // Save, then release the document: a caller that goes on must Load again.
  int SaveAndRelease(std::string_view path);
  // Replaces the document by a new one holding only the root element `rootName`. 0, -1 on error.
  int CreateDocument(std::string_view rootName);

  // Cursor := the n-th (from 0) child element of `parent` named `name`. 0 or -1.
  int FindElement(xercesc::DOMNode* parent, std::string_view name, int n);
  // Current item := the n-th child element of the cursor named `name`; the cursor descends into
  // it when it is structured (a child element with children of its own, or attributes).
  // Returns n, or -1 when there is none.
  int FindChild(std::string_view name, int n);
  // As FindChild, but an element with neither child nodes nor attributes counts as missing.
  int FindChildWithContent(std::string_view name, int n);
  // Current item := the n-th child element of the cursor, whatever its name; the cursor descends
  // only when attributes make it structured. 0 or -1.
  int ChildAt(int n);
  // Cursor := its parent; -1 when it has none.
  int Up();
  // Item name, type and value from the current item (a comment gives its node value, anything
  // else its whole text content). 0, or -1 without a current item.
  int ReadItem();
  int ReadValue() { return ReadItem(); }
  // Sets the text content of the current item (and the item value). 0 or -1.
  int SetItemText(std::string_view text);
  // Removes the cursor element from the root's children; cursor := none. 0 or -1.
  int RemoveCursor();
  // Puts `element` in the place of the cursor among the root's children (moving it when it is
  // already in the tree); cursor := element. 0 or -1.
  int ReplaceCursor(xercesc::DOMElement* element);

  // Building blocks for writers: a new element of this document, holding `text` when not empty.
  xercesc::DOMElement* CreateElement(std::string_view name, std::string_view text = {});
  // Appends a new child element `name` with `text` to `parent`; returns it (null on error).
  xercesc::DOMElement* AppendElement(xercesc::DOMNode* parent, std::string_view name,
                                     std::string_view text = {});

  const std::string& FilePath() const { return filePath_; }
  const std::string& ItemName() const { return itemName_; }
  const std::string& ItemValue() const { return itemValue_; }
  int ItemType() const { return itemType_; }
  bool IsLoaded() const { return loaded_; }
  bool HasImplementation() const { return impl_ != nullptr; }
  bool HasDocument() const { return doc_ != nullptr; }
  const std::string& LastError() const { return lastError_; }
  // Encoding named by the XML declaration of the loaded file ("" when none was declared).
  const std::string& DeclaredEncoding() const { return declaredEncoding_; }

  xercesc::DOMDocument* Document() const { return doc_; }
  xercesc::DOMNode* Root() const { return root_; }
  xercesc::DOMElement* Cursor() const { return cursor_; }
  void SetCursor(xercesc::DOMElement* element) { cursor_ = element; }
  xercesc::DOMElement* CurrentItem() const { return currentItem_; }

 private:
  void ReleaseDocument();
  void SetRootFromDocument();
  int FindChildImpl(std::string_view name, int n, bool emptyIsMissing);
  int Serialize(std::string& bytes);

  std::string filePath_;
  std::string itemName_;
  std::string itemValue_;
  int itemType_ = 0;
  xercesc::DOMImplementation* impl_ = nullptr;
  std::unique_ptr<DOMErrorReporter> errorReporter_;
  xercesc::DOMDocument* doc_ = nullptr;  // owned
  xercesc::DOMNode* root_ = nullptr;
  xercesc::DOMElement* cursor_ = nullptr;
  xercesc::DOMElement* currentItem_ = nullptr;
  bool loaded_ = false;
  bool platformReady_ = false;
  RootRule rootRule_ = RootRule::FirstChild;
  std::string lastError_;
  std::string declaredEncoding_;
};

// The last element node of a node list; null for a null list or one without elements.
xercesc::DOMElement* GetLastChildElement(const xercesc::DOMNodeList* list);
// The index-th element of a node list whose tag name equals `name` (ignoring case when asked).
xercesc::DOMElement* FindChildElement(const xercesc::DOMNodeList* list, std::string_view name,
                                      int index = 0, bool ignoreCase = false);
// Tag name and text content of a node as 8-bit text.
std::string NodeName(const xercesc::DOMNode* node);
std::string NodeText(const xercesc::DOMNode* node);

}  // namespace xmldoc
