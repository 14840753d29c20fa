#pragma once
// Substitution and removal of profiles, the node check of series, fixings of nodes, and the
// versions of the catalogue archives.
//
// Text widths (buffers hold the width + 1): series and code 30, system supplier 13, version 50,
// version number 11.
#include "libs/qvpdal/qvpdal.h"

#ifdef __cplusplus
extern "C" {
#endif

DAL_EXPORT int32_t dalListaProfDaSost_first(const char* series, char* code);
DAL_EXPORT int32_t dalListaProfDaSost_next(char* code, int32_t stop);
// 1 when the mark's absolute value is 1; `mark` (may be null) gets the absolute value.
DAL_EXPORT int32_t dalSostituisciProfilo(const char* series, const char* code, int32_t* mark);
// The absolute value of the no-notching value, also into `value` (may be null); 0 without a row.
DAL_EXPORT int32_t dalNoSpuntaturaProfilo(const char* series, const char* code, int32_t* value);
DAL_EXPORT int32_t dalIns_NoMsgCamereDiverse(const char* series1, const char* code1, const char* series2,
                                             const char* code2);
// Removes the compounds the profile takes part in, with their component rows: the rows of the last
// compound removed; 0 when it is in none; -1 for a profile not in the catalogue or a failure
// (nothing removed).
DAL_EXPORT int32_t dalTotalRemoveProfile(const char* series, const char* code);

DAL_EXPORT int32_t dalGetNodiCheckAcc_first(char* series, int32_t* check);
DAL_EXPORT int32_t dalGetNodiCheckAcc_next(char* series, int32_t* check, int32_t stop);
DAL_EXPORT int32_t dalIsNodoCheckAcc(const char* series, int32_t* check);
DAL_EXPORT int32_t dalSetNodiCheckAcc(const char* series, int32_t check);
DAL_EXPORT int32_t dalGet_Fissaggi_From_Node(int32_t nodeType, int32_t profileId, const char* series,
                                             int32_t adjacentProfileId, int32_t accessoryId, int32_t side);
DAL_EXPORT int32_t dalIns_Fissaggi_From_Node(int32_t nodeType, int32_t profileId, int32_t adjacentProfileId,
                                             int32_t accessoryId, int32_t side, float step, const char* series,
                                             int32_t quantity);

DAL_EXPORT int32_t dalGet_versione_archivi_first(char* supplier, char* version, char* number);
DAL_EXPORT int32_t dalGet_versione_archivi_next(char* supplier, char* version, char* number, int32_t stop);

#ifdef __cplusplus
}  // extern "C"

#include <vector>
namespace qvpdal {
// Appends the compounds that the profile is a component or the compostino of; returns 1 when the
// second list has rows, 0 when not, -1 after a failure (reported).
int32_t GetCompoundIdList(int32_t profileId, std::vector<int32_t>& list);
}  // namespace qvpdal
#endif
