#pragma once
// Where the configuration file lives, how it is read, and the file routines with retries.
// Folder texts are host paths ending with '/'.
#include <functional>
#include <string>
#include <string_view>

#include <xercesc/dom/DOMElement.hpp>

namespace xmldoc { class MXmlDocX; }

namespace bvtconf {

inline constexpr char kConfigFileName[] = "BVTConf.xml";
inline constexpr char kLegacyIniName[] = "BREVANTA.INI";
inline constexpr char kLegacyRootName[] = "brevanta_configurator";

// A folder text (Windows form or host path) as a host folder path ending with '/'.
std::string HostFolder(std::string_view folder);
// The configuration folder. Without an argument: the Windows folder when it holds BVTConf.xml
// or the PC keeps its data on drive D, else the shared folder (created). With a folder: that
// folder when it holds BVTConf.xml and is writable, else the shared folder.
std::string FindConfigPath(std::string_view folder = {});
// The shared folder "Brevanta/BVTConf" of the common application data, created when asked.
std::string SharedConfigFolder(bool create);
// The system's Windows folder, and the folder of the legacy INI (drive D on such PCs).
std::string SystemWindowsFolder();
std::string LegacyIniFolder();
// A file of `folder` by name, matched without regard to case when the exact name is missing.
std::string FileIn(std::string_view folder, std::string_view name);
std::string ConfigFileIn(std::string_view folder);

bool FileExists(std::string_view path);
bool FolderExists(std::string_view path);
// Creates the folder when missing; false when it cannot.
bool EnsureFolder(std::string_view path);
// Write test: creates and deletes "temp.xml" in the folder.
bool CanWriteIn(std::string_view folder);

// File routines with the results the callers check.
void Wait(int hundredths);
int CopyFileBlocks(std::string_view source, std::string_view target);   // 0, 1 short, 2 src, 3 dst
int DeleteFileRetry(std::string_view path);                             // 0, 1 locked, 2 missing
int CopyWithRetries(std::string_view source, std::string_view target);  // as copy; 2/3 empty path
int MoveFileRetry(std::string_view source, std::string_view target);    // copy result, 4 not deleted

enum class FileState { Loaded, Missing, Unreadable };
// Loads BVTConf.xml into `doc`. Unreadable covers malformed XML and files that are not
// Windows-1252; `error` then says why, naming the file.
FileState LoadConfigFile(xmldoc::MXmlDocX& doc, const std::string& path, std::string* error);

// Walking a loaded file. The k-th `configuration` (or `configuration_line`) element of the root
// and the text of its first `name` child; null after the last one.
xercesc::DOMElement* ElementAt(xmldoc::MXmlDocX& doc, const char* tag, int k, std::string* name);
// The first element of that tag whose name equals `name` (case-sensitive), or null.
xercesc::DOMElement* FindNamed(xmldoc::MXmlDocX& doc, const char* tag, std::string_view name);
// Text of the first child `key` of a configuration element; false when it has none. The current
// item is left on that child.
bool ReadKey(xmldoc::MXmlDocX& doc, xercesc::DOMElement* config, std::string_view key,
             std::string* value);

// Debug traces ("BVTCONF:exit ..."): to stderr when TORNIX_TRACE is set, or to a sink of tests.
void Trace(std::string_view text);
void SetTraceSink(std::function<void(std::string_view)> sink);

}  // namespace bvtconf
