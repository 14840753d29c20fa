#include "libs/qvpdal/engine/query_files.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <list>
#include <memory>
#include <vector>

#include "platform/paths.h"
#include "platform/text.h"

namespace qvpdal {

using namespace xercesc_3_2;

namespace {

std::string g_sqlFolder;

// Validation problems are ignored; only a document that is not well-formed fails.
class FatalOnly : public ErrorHandler {
 public:
  void warning(const SAXParseException&) override {}
  void error(const SAXParseException&) override {}
  void fatalError(const SAXParseException&) override { failed = true; }
  void resetErrors() override { failed = false; }
  bool failed = false;
};

// Entity expansions allowed in one query file: far below what an entity bomb needs.
constexpr XMLSize_t kEntityExpansionLimit = 10000;

struct CacheElem {
  std::string fileName;  // as the first lookup wrote it
  std::unique_ptr<FatalOnly> errors;
  std::unique_ptr<SecurityManager> security;
  std::unique_ptr<XercesDOMParser> parser;
  DOMDocument* document = nullptr;
};

std::list<CacheElem>& Cache() {
  static std::list<CacheElem> cache;
  return cache;
}

bool g_platformStarted = false;

// A query file never reaches out: no external DTD, no external entity (a local file or a URL),
// and a bounded number of entity expansions. Internal entities are still replaced by their text.
std::unique_ptr<XercesDOMParser> MakeParser(FatalOnly& errors, SecurityManager& security) {
  auto parser = std::make_unique<XercesDOMParser>();
  parser->setDoNamespaces(false);
  parser->setDoSchema(false);
  parser->setValidationSchemaFullChecking(false);
  parser->setValidationScheme(XercesDOMParser::Val_Auto);
  parser->setCreateEntityReferenceNodes(false);
  parser->setLoadExternalDTD(false);
  parser->setDisableDefaultEntityResolution(true);
  security.setEntityExpansionLimit(kEntityExpansionLimit);
  parser->setSecurityManager(&security);
  parser->setErrorHandler(&errors);
  return parser;
}

// A query file's name names a file of the query folder: no absolute path, no drive, no "..".
bool InQueryFolder(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find(':') != std::string_view::npos)
    return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// Reads a query file: a regular file in the query folder (or a folder below it), reached without
// following a symbolic link below the query folder, so that no link leads out of it. The folder
// itself may be a link.
bool ReadQueryFile(const std::filesystem::path& folder, const std::filesystem::path& file, std::string& bytes) {
  const std::filesystem::path relative = file.lexically_relative(folder);
  std::vector<std::string> parts;
  for (const auto& part : relative) {
    if (part.empty() || part == ".") continue;
    if (part == "..") return false;
    parts.push_back(part.string());
  }
  if (parts.empty()) return false;
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (size_t n = 0; dir >= 0 && n + 1 < parts.size(); ++n) {
    const int next = ::openat(dir, parts[n].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(dir);
    dir = next;
  }
  if (dir < 0) return false;
  const int fd = ::openat(dir, parts.back().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  ::close(dir);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  bytes.clear();
  char buffer[1 << 16];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return ok;
}

std::optional<std::string> QueryOf(DOMDocument* document, std::string_view queryId) {
  if (!document || queryId.empty() || queryId.size() > 255) return std::nullopt;
  std::string id(queryId);
  XMLCh* tag = XMLString::transcode(id.c_str());
  DOMNodeList* list = document->getElementsByTagName(tag);
  XMLString::release(&tag);
  if (!list || list->getLength() != 1) return std::nullopt;
  const XMLCh* text = list->item(0)->getTextContent();
  if (!text || !*text) return std::nullopt;
  TranscodeToStr utf8(text, "UTF-8");
  std::string sql = platform::Utf8ToCp1252(reinterpret_cast<const char*>(utf8.str()));
  if (sql.empty()) return std::nullopt;
  return sql;
}

}  // namespace

bool StartXmlPlatform() {
  if (g_platformStarted) return true;
  try {
    XMLPlatformUtils::Initialize("en_US");
  } catch (...) {
    return false;
  }
  g_platformStarted = true;
  XMLCh core[8];
  XMLString::transcode("Core", core, 7);
  return DOMImplementationRegistry::getDOMImplementation(core) != nullptr;
}

void StopXmlPlatform() {
  if (!g_platformStarted) return;
  ClearQueryFileCache();
  XMLPlatformUtils::Terminate();
  g_platformStarted = false;
}

const std::string& SqlFolder() { return g_sqlFolder; }
void SetSqlFolder(std::string_view folder) { g_sqlFolder = std::string(folder.substr(0, 259)); }

void ClearQueryFileCache() { Cache().clear(); }

DOMDocument* FindXmlSqlDocument(std::string_view fileName) {
  if (!StartXmlPlatform()) return nullptr;
  for (CacheElem& e : Cache()) {
    if (platform::EqualsNoCase(e.fileName, fileName)) return e.document;
  }
  const std::string joined = g_sqlFolder + std::string(fileName);
  if (!InQueryFolder(fileName) || fileName.size() > 259 || joined.size() > 259) return nullptr;
  CacheElem e;
  e.fileName = std::string(fileName);
  e.errors = std::make_unique<FatalOnly>();
  e.security = std::make_unique<SecurityManager>();
  e.parser = MakeParser(*e.errors, *e.security);
  const std::filesystem::path folder = g_sqlFolder.empty() ? std::filesystem::path(".") : platform::ToHostPath(g_sqlFolder);
  // Read here and parsed from memory: the parser never opens a path or a URL itself.
  std::string bytes;
  if (!ReadQueryFile(folder, platform::ToHostPath(joined), bytes)) return nullptr;
  MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), "query-file", false);
  try {
    e.parser->parse(source);
  } catch (...) {
    return nullptr;
  }
  e.document = e.parser->getDocument();
  if (e.errors->failed || !e.document || !e.document->getDocumentElement()) return nullptr;
  Cache().push_front(std::move(e));
  return Cache().front().document;
}

std::optional<std::string> GetXmlSqlQuery(std::string_view fileName, std::string_view queryId) {
  return QueryOf(FindXmlSqlDocument(fileName), queryId);
}

std::optional<std::string> QueryFromXmlText(std::string_view xml, std::string_view queryId) {
  if (!StartXmlPlatform()) return std::nullopt;
  FatalOnly errors;
  SecurityManager security;
  auto parser = MakeParser(errors, security);
  MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(), "query-file", false);
  try {
    parser->parse(source);
  } catch (...) {
    return std::nullopt;
  }
  DOMDocument* document = parser->getDocument();
  if (errors.failed || !document || !document->getDocumentElement()) return std::nullopt;
  return QueryOf(document, queryId);
}

}  // namespace qvpdal
