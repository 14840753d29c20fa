#pragma once
// The XML query files of the SQL folder: each file is parsed once per process and kept; a query is
// the one element whose tag name is its identifier, and its SQL text is the element's text content.
#include <optional>
#include <string>
#include <string_view>

namespace xercesc_3_2 { class DOMDocument; }

namespace qvpdal {

// Starts and stops the XML parser platform (library load and unload).
bool StartXmlPlatform();
void StopXmlPlatform();

// The folder prefix of the query files (SQL_PATH of [SYSTEM], a plain prefix).
const std::string& SqlFolder();
void SetSqlFolder(std::string_view folder);

// The parsed document of a file (names compared without case), or null when it cannot be parsed.
xercesc_3_2::DOMDocument* FindXmlSqlDocument(std::string_view fileName);
// The SQL text (Windows-1252) of a query, or nullopt when the file, the id or its text is missing,
// or the id names more than one element.
std::optional<std::string> GetXmlSqlQuery(std::string_view fileName, std::string_view queryId);

// Parses a document from memory and answers a query of it, without the cache (fuzzing, tests).
std::optional<std::string> QueryFromXmlText(std::string_view xml, std::string_view queryId);

// Empties the cache (unload; tests).
void ClearQueryFileCache();

}  // namespace qvpdal
