#pragma once
// Block files by series and line and their sashes and PRM types, the PRM type names, production
// flows, the flow and location of customer orders, and trolley configurations.
//
// Text widths (buffers hold the width + 1): file path 259, description 255, PRM type 50, flow code
// 50, flow description 100, location 100.
#include "libs/qvpdal/qvpdal.h"

#ifdef __cplusplus
extern "C" {
#endif

// `type` 2 takes the selectors by `subType` (1, 2: A, B, C; 3: B, C; other: C), 1 takes A, any
// other type none. The file path comes with backslashes.
DAL_EXPORT int32_t dalGetBlkFileNameBySerieLineaTipoEtc_first(const char* series, const char* line, int32_t type,
                                                              int32_t subType, int32_t a, int32_t b, int32_t c,
                                                              char* fileName, char* descr);
DAL_EXPORT int32_t dalGetBlkFileNameBySerieLineaTipoEtc_next(char* fileName, char* descr, int32_t stop);
DAL_EXPORT int32_t dalGetBlkNumAnteTipoPRMIdBySerieLinea_first(const char* series, const char* line, int32_t type,
                                                               int32_t* sashes, int32_t* prmTypeId);
DAL_EXPORT int32_t dalGetBlkNumAnteTipoPRMIdBySerieLinea_next(int32_t* sashes, int32_t* prmTypeId, int32_t stop);
// 1 found (the name written), 0 none, -1 a failure.
DAL_EXPORT int32_t dalGetTipiPRMFullName(int32_t pkId, char* fullName);
DAL_EXPORT int32_t dalGetTipiPRMPkId(const char* fullName);

DAL_EXPORT int32_t dalGetFlussoProduttivo_first(char* code, char* descr);
DAL_EXPORT int32_t dalGetFlussoProduttivo_next(char* code, char* descr, int32_t stop);
DAL_EXPORT int32_t dalGetStrFlussoProduttivo(const char* structureFile, char* flow);
DAL_EXPORT int32_t dalGetCommessaFlussoProduttivo(const char* key1, const char* key2, char* flow);
DAL_EXPORT int32_t dalGetCommessaUbicazione(const char* key1, const char* key2, char* location);

// Flags are 1 for any stored value but 0.
DAL_EXPORT int32_t dalGetConfigurazioneCarrello(const char* key, int32_t* trolleys, int32_t* compartments,
                                                int32_t* piecesPerCompartment, uint8_t* separateByType,
                                                uint8_t* trolleyPerType, uint8_t* balancing, int32_t* frameTrolleys,
                                                int32_t* frameCompartments, uint8_t* separateFramesSashes,
                                                uint8_t* separateByOrder, int16_t* mullionType, int16_t* transomType,
                                                int16_t* bandType, int16_t* bottomRailType, int16_t* rebateChangeType,
                                                int16_t* verticalOverlapType, int16_t* glazingBeadType,
                                                int16_t* panelBeadType, int16_t* ovalSlatType);

#ifdef __cplusplus
}  // extern "C"

#include <string>
namespace qvpdal {
// A file path as the library keeps it: every backslash a "|"; and back.
std::string StoredPath(const char* path, size_t width);
std::string ShownPath(std::string stored);
}  // namespace qvpdal
#endif
