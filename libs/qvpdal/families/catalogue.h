#pragma once
// Profiles and series of the catalogue: the lookups between series and code and their keys, the
// series kinds, the codes of a series and their writers.
//
// Text widths (buffers without a size argument hold the width + 1): series and code 30,
// description 100, class of use 50, filter identifier 50.
#include "libs/qvpdal/qvpdal.h"

#ifdef __cplusplus
#include <string>
extern "C" {
#endif

// The key of a profile: 1 found (key written), -1 no such profile or a failure. No dal prefix.
DAL_EXPORT int32_t IdProfilo(const char* series, const char* code, int32_t* key);
DAL_EXPORT int32_t dalGetProfileCodeById(int32_t key, char* code);
DAL_EXPORT int32_t dalGetSerieCodeById(int32_t seriesKey, char* series);
DAL_EXPORT int32_t dalGetSerieIdByCode(const char* series);
DAL_EXPORT int32_t dalGetProfLevelId(const char* series, const char* code, int32_t* level, char* useClass);
DAL_EXPORT int32_t dalGetProfFiltroUid(const char* series, const char* code, char* filterUid);

// `unused` is not read.
DAL_EXPORT int32_t dalGet_serie_prof_first(char* series, int32_t unused);
DAL_EXPORT int32_t dalGet_serie_prof_next(char* series, int32_t unused, int32_t stop);
DAL_EXPORT int32_t dalGet_serie_prof_fac_first(char* series, int32_t unused);
DAL_EXPORT int32_t dalGet_serie_prof_fac_next(char* series, int32_t unused, int32_t stop);
// Code and description cut to the sizes given with their buffers.
DAL_EXPORT int32_t dalGet_code_prof_first(const char* series, char* code, int32_t codeSize, char* descr,
                                          int32_t descrSize);
DAL_EXPORT int32_t dalGet_code_prof_next(char* code, int32_t codeSize, char* descr, int32_t descrSize, int32_t stop);
// 1 profile series, 3 panel series, 2 glass series, -1 none of them or a failure.
DAL_EXPORT int32_t dalGet_serie_type(const char* series);
DAL_EXPORT int32_t dalIsSerieLk(const char* series, int32_t* lk);
DAL_EXPORT int32_t dalIns_prof_serie(const char* series);
DAL_EXPORT int32_t dalIns_prof_code(const char* series, const char* code, float width, float height, const char* descr,
                                    double weight, double barLength);
DAL_EXPORT int32_t dalUpd_prof_code(const char* series, const char* code, float width, float height, const char* descr,
                                    double weight, double barLength);
DAL_EXPORT int32_t dalCancellaCodiceProf(const char* series, const char* code);

#ifdef __cplusplus
}  // extern "C"

namespace qvpdal {
// Series and code of a profile key: 1 found, -1 not found or a failure (reported).
int32_t ProfiloDaId(int32_t key, std::string& series, std::string& code);
int32_t CodiceDescrProfiloDaId(int32_t key, std::string& code, std::string& descr);
// The key of a profile, 0 when it is not found (the value the writers bind then).
int32_t ProfileKeyOr0(const char* series, const char* code);
constexpr uint16_t kSeriesText = 31;  // series and code with the terminator
}  // namespace qvpdal
#endif
