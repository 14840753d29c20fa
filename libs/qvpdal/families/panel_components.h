#pragma once
// Compound panels and compound glasses: the components of a compound, in the record of the
// compound profiles (declared with them in compounds.h), and the key lookups of the two catalogues.
#include "libs/qvpdal/families/compounds.h"

#ifdef __cplusplus
#include <string>

namespace qvpdal {
// Series and code of a panel or glass to its key: 1 with the key written, -1 when there is no
// such panel (the key left as it was), the query is missing or the lookup fails (reported).
int32_t IdPannello(const char* series, const char* code, int32_t* key);
int32_t IdVetro(const char* series, const char* code, int32_t* key);
// A key to its series and code: 1 with both written, -1 as above (both left as they were).
int32_t PannelloDaId(int32_t key, std::string& series, std::string& code);
int32_t VetroDaId(int32_t key, std::string& series, std::string& code);
}  // namespace qvpdal
#endif
