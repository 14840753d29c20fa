/*
 * Converts between Windows-1252 and the UTF-16 of Xerces, by way of UTF-8 in both directions, and
 * keeps one initialisation of the library for the process. The converters call KeepXmlPlatform
 * themselves, so they work before any document exists; a mutex guards the flag that pairs
 * Initialize with Terminate.
 */
#include "libs/xmldoc/xml_text.h"

#include <mutex>

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>

#include "platform/text.h"

namespace xmldoc {

namespace {

// A local static is built on first use, so a conversion made during static initialisation still
// finds a working mutex.
std::mutex& KeptMutex() {
  static std::mutex m;
  return m;
}
bool kept = false;

}  // namespace

void KeepXmlPlatform() {
  // Setting the library up is costly; one initialisation kept until ReleaseXmlPlatform keeps the
  // counted ones of each document cheap.
  std::lock_guard<std::mutex> lock(KeptMutex());
  if (kept) return;
  xercesc::XMLPlatformUtils::Initialize();
  kept = true;
}

void ReleaseXmlPlatform() {
  std::lock_guard<std::mutex> lock(KeptMutex());
  if (!kept) return;
  kept = false;
  xercesc::XMLPlatformUtils::Terminate();
}

std::string ToAnsi(const XMLCh* text) {
  if (text == nullptr || *text == 0) return {};
  KeepXmlPlatform();
  xercesc::TranscodeToStr utf8(text, xercesc::XMLString::stringLen(text), "UTF-8");
  return platform::Utf8ToCp1252(
      std::string_view(reinterpret_cast<const char*>(utf8.str()), utf8.length()));
}

std::u16string ToXml(std::string_view ansi) {
  if (ansi.empty()) return {};
  KeepXmlPlatform();
  const std::string utf8 = platform::Cp1252ToUtf8(ansi);
  xercesc::TranscodeFromStr wide(reinterpret_cast<const XMLByte*>(utf8.data()), utf8.size(),
                                 "UTF-8");
  return std::u16string(wide.str(), wide.length());
}

XmlTranscodedString& XmlTranscodedString::operator=(const XMLCh* text) {
  // Text from this object's own Xml() changes nothing; converting it again could not add anything.
  if (text == xml_.c_str()) return *this;
  xml_ = text ? std::u16string(text) : std::u16string();
  // The two forms may differ: xml_ keeps characters that are '?' in ansi_.
  ansi_ = ToAnsi(xml_.c_str());
  return *this;
}

XmlTranscodedString& XmlTranscodedString::operator=(const char* text) {
  if (text == ansi_.c_str()) return *this;
  ansi_ = text ? text : "";
  xml_ = ToXml(ansi_);
  return *this;
}

}  // namespace xmldoc
