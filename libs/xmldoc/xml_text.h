#pragma once
// 8-bit (Windows-1252) texts to and from the parser's 16-bit texts.
#include <xercesc/util/XercesDefs.hpp>

#include <string>
#include <string_view>

namespace xmldoc {

// Initialises the XML library once for the whole process (later initialisations only count).
void KeepXmlPlatform();
// Undoes KeepXmlPlatform, when it was made: a shared library holding this module calls it as it is
// unloaded, after its last document, or the parser's static data is lost with the library.
void ReleaseXmlPlatform();

// UTF-16 text of the parser as Windows-1252; characters the code page lacks become '?'.
std::string ToAnsi(const XMLCh* text);
// Windows-1252 text as the parser's UTF-16.
std::u16string ToXml(std::string_view ansi);

// One text kept in both forms: 8-bit and the parser's 16-bit.
class XmlTranscodedString {
 public:
  XmlTranscodedString() = default;
  XmlTranscodedString& operator=(const XMLCh* text);
  XmlTranscodedString& operator=(const char* text);
  const char* Ansi() const { return ansi_.c_str(); }
  const XMLCh* Xml() const { return xml_.c_str(); }

 private:
  std::string ansi_;
  std::u16string xml_;
};

}  // namespace xmldoc
