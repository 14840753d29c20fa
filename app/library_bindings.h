#pragma once
// The companion libraries loaded by name at start-up: the tool library MUtensa and the design
// database's data-access library qvpDAL, with their entry points kept in the runtime data.
#include <string>
#include <string_view>
#include <vector>

class CTornixRuntimeData;

// Loads "MUTENSA.DLL" and binds CheckToolEx2 and GetBestTool; one error box when the library or
// an entry is missing (the binding then stays empty). False in that case.
bool BindToolLibrary(CTornixRuntimeData& data);

// Finds qvpDAL through the design product's INI ("SYSTEM" "START_PATH"), loads it and binds its
// entries. Nothing happens when it is loaded already or QVPRO DO_NOT_CONNECT is set. A library
// without dalUpdLdtAccessoriFromSpecCode stays loaded but is not usable.
void BindQVPDAL(CTornixRuntimeData& data);
// The library counts as usable: loaded and dalOpenDatabase bound.
bool QvpDalUsable(const CTornixRuntimeData& data);

// The names BindQVPDAL binds, in order.
const std::vector<std::string>& QvpDalEntryNames();

// A temporary folder under the user's local application data ("Brevanta\Tornix\~TMP\", or the
// first free "~TMPn\" of the variable temporary folders); empty when none can be made.
std::string SetupTempFolder(const CTornixRuntimeData& data);
