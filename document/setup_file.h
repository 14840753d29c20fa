#pragma once
// The .setup file (the bars placed together on the machine table, each with its placement) and
// the start of a document's operation list.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class CCAMDoc;
class COperation;
struct COperationList;

namespace document {

constexpr size_t kSetupHeaderSize = 172;
constexpr int32_t kSetupVersion = 100;

struct SetupHeader {
  std::string when;           // local time, a blank, local date
  std::string user;           // at most 20 characters, not terminated when 20 long
  std::string computer;       // at most 15
  int32_t machineType = 0;
  std::string configuration;  // at most 19
  int32_t barCount = 0;
  int32_t version = kSetupVersion;
};

// The header's 172 bytes, zero-filled.
std::string EncodeSetupHeader(const SetupHeader& header);
// False when fewer than 172 bytes are given. Texts are read within their fields only.
bool DecodeSetupHeader(std::string_view bytes, SetupHeader& header);

// What the operation list needs of the program: the station count of the machining processor.
// Unset, there is one station.
struct ProgramHooks {
  std::function<int()> stationCount;
};
ProgramHooks& Program();
// The document's operation list: the one its commands edit (SetOperationListLookup); without
// that lookup, a list kept here per document.
COperationList& OperationsOf(CCAMDoc& doc);

// The first record of an operation list: the station count and each station's position.
COperation StationRecord();
// Empties the document and starts its operation list with the station record (only when no
// list has been started).
void StartOperationList(CCAMDoc& doc);

// The setup of the document's bars as its file holds it.
std::string EncodeSetup(const CCAMDoc& doc);
// Writes the document's bars to `path`: 1 written, 0 when the file cannot be created or written.
int SaveSetup(CCAMDoc& doc, const std::string& path);
// Reads a setup into the document: 1 loaded, 0 on failure (after a message). The header is
// checked (version, configuration) before the machine configuration changes; on any failure
// the configuration and the document stay as they were.
int LoadSetup(CCAMDoc& doc, const std::string& path);

// Commands 1867 and 1868: ask for a setup and load it (asking to save a changed document
// first), ask for a name and save.
void OnLoadSetup(CCAMDoc& doc);
void OnSaveSetup(CCAMDoc& doc);

// How a setup switches the machine configuration: true when `name` (machine type `type`) is
// usable and now selected. Unset, only the configuration in use is accepted.
using ConfigurationSwitch = std::function<bool(const std::string& name, int type)>;
void SetConfigurationSwitch(ConfigurationSwitch change);

}  // namespace document
