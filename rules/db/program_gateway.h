#pragma once
// The program's own gateway to the rules database, kept by the runtime data, and its connection
// at start-up.
#include <string>

class CTornixRuntimeData;

namespace TornixDB {

class CTornixDBGateway;

// The gateway of the runtime data (made on first use; one of the process when there is none).
CTornixDBGateway& ProgramGateway();
// Connects the program's gateway when the rules database is enabled: settings of TornixDB.ini,
// version check, execution mode, login; then translates the lookups. False when the database is
// disabled or the connection failed (the reason traced and, for the user, in `message`).
bool ConnectTornixDB(CTornixRuntimeData& data, std::string* message = nullptr);

}  // namespace TornixDB
