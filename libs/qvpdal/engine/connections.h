#pragma once
// The library's connections and the results that live from one exported call to the next:
// the main, nodes, bar-warehouse and mobile connections, the main connection string, the shared
// recordset of the single-row readers and one reader slot per `_first`/`_next` family.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "libs/qvpdal/engine/recordset.h"
#include "platform/odbc/odbc.h"

namespace qvpdal {

using platform::odbc::Connection;

// Reader slots. A family's `_first` and `_next` name the same slot; families that must end each
// other's iterations share one. The export families of libs/qvpdal/families/ take theirs from
// ranges of their own, so that no two of them edit this list: FamilySlot(n) with n in
// 0-95 for the LDT, fitting, façade and accessory readers, 96-191 for the profile catalogue,
// links, blocks, contacts and joints, 192-287 for kits, panels, glass, sheets, jobs and lots.
enum class Slot : uint16_t {
  None,            // the statement needs no slot (writers)
  Shared,          // the single-row readers
  NodesShared,
  LdtDataAll,      // dalGetLdtDataAll_first/_next
  LdtSpecCodes,    // dalGetLdtSpecCodes_first/_next
  LdtSpecCodesIntersect,
  LdtHasSpecCodes,
  LdtList,
  LdtVars,         // dalGetLdtAccessoriVARS_first/_next
  FitBrandCodeAll,
  MachInfoByType,
  MachTypeAll,
  MachTypeFull,
  Mobile,          // MobileRecordset
  FamilyBase = 32,
  Count = FamilyBase + 288
};
constexpr Slot FamilySlot(uint16_t n) { return static_cast<Slot>(static_cast<uint16_t>(Slot::FamilyBase) + n); }
static_assert(static_cast<uint16_t>(FamilySlot(287)) < static_cast<uint16_t>(Slot::Count));

struct DalComPointers {
  std::shared_ptr<Connection> nodesConnection;
  std::shared_ptr<Connection> mainConnection;
  std::shared_ptr<Connection> warehouseConnection;
  std::string mainConnectionString;  // at most 1023 characters
  std::shared_ptr<Connection> mobileConnection;
  std::array<std::unique_ptr<Recordset>, static_cast<size_t>(Slot::Count)> slots;
  bool mainOpen = false;
  bool nodesOpen = false;
  bool warehouseOpen = false;

  std::unique_ptr<Recordset>& operator[](Slot s) { return slots[static_cast<size_t>(s)]; }
};

DalComPointers& Com();

// Releases what the slot holds and puts a new, closed recordset there.
void RenewSlot(Slot slot);
// Closes the slot's recordset when open, releases it and empties the slot.
void CloseRecordsetSlot(Slot slot);
// The slot's recordset; an empty slot is the "invalid pointer" error.
Recordset& SlotRecordset(Slot slot);

// The main connection; throws the connection error when it is not open.
Connection& MainConnection();
// The same for running a statement or a transaction on the connection itself: the invalid
// pointer when it is not open.
Connection& MainConnectionToExecute();

// The connection strings built from QvpDbConn.ini (folder START_PATH of QV_PRO.INI) with their
// bracketed tokens expanded. False when no string is configured. Throws DalError when a token
// refers back to itself.
bool BuildDbConnectionString(std::string& out);
bool BuildNodesConnectionString(std::string& out);
// Token expansion alone: `[KEY]` or `[SECTION:KEY]` of QV_PRO.INI (nodes: always a key of SYSTEM).
// A token whose value is empty stays as written; nested tokens are expanded; a cycle throws.
std::string ExpandConnectionTokens(std::string_view text, bool nodes);

// Opens a connection and, for a fresh SQLite database, creates the schema.
std::shared_ptr<Connection> OpenDesignConnection(const std::string& connectionString);
// The schema DDL of a dialect (the files under libs/qvpdal/schema/).
std::string_view SchemaDdl(platform::odbc::Dialect dialect);
// Runs the dialect's DDL on a connection (a fresh database).
void CreateSchema(Connection& connection);
// Closes and empties every reader slot.
void CloseAllSlots();

}  // namespace qvpdal
