#pragma once
// Hooking-point categories (identifier, name, uses and seven marks) and the profiles and
// accessories that use them.
//
// Text widths (buffers hold the width + 1): identifier 50, name 100, uses 255, series, code and
// brand 30.
#include "libs/qvpdal/qvpdal.h"

#ifdef __cplusplus
extern "C" {
#endif

#define DAL_HOOK_MARKS_OUT                                                                                 \
  int32_t *doubleOnOverlap, int32_t *profileBelow, int32_t *profileAbove, int32_t *profileRight,          \
      int32_t *profileLeft, int32_t *glassOrPanelStop, int32_t *casementOrSliding
#define DAL_HOOK_MARKS_IN                                                                                  \
  int32_t doubleOnOverlap, int32_t profileBelow, int32_t profileAbove, int32_t profileRight, int32_t profileLeft, \
      int32_t glassOrPanelStop, int32_t casementOrSliding

DAL_EXPORT int32_t dalGetCatPtoAgg(const char* id, char* name, char* uses, DAL_HOOK_MARKS_OUT);
DAL_EXPORT int32_t dalGetCatPtoAgg_first(char* id, char* name, char* uses, DAL_HOOK_MARKS_OUT);
DAL_EXPORT int32_t dalGetCatPtoAgg_next(char* id, char* name, char* uses, DAL_HOOK_MARKS_OUT, int32_t stop);
DAL_EXPORT int32_t dalGetCatPtoAggByAcc_first(const char* brand, const char* series, const char* code, char* id);
DAL_EXPORT int32_t dalGetCatPtoAggByAcc_next(char* id, int32_t stop);
DAL_EXPORT int32_t dalGetCatPtoAggByProf_first(const char* series, const char* code, char* id);
DAL_EXPORT int32_t dalGetCatPtoAggByProf_next(char* id, int32_t stop);
DAL_EXPORT int32_t dalInsCatPtoAgg(const char* id, const char* name, const char* uses, DAL_HOOK_MARKS_IN);
DAL_EXPORT int32_t dalUpdCatPtoAgg(const char* id, const char* name, const char* uses, DAL_HOOK_MARKS_IN);
DAL_EXPORT int32_t dalDelCatPtoAgg(const char* id);

DAL_EXPORT int32_t dalGetPtoAggUsersAcc_first(const char* id, char* brand, char* series, char* code);
DAL_EXPORT int32_t dalGetPtoAggUsersAcc_next(const char* id, char* brand, char* series, char* code, int32_t stop);
DAL_EXPORT int32_t dalGetPtoAggUsersProf_first(const char* id, char* series, char* code);
DAL_EXPORT int32_t dalGetPtoAggUsersProf_next(const char* id, char* series, char* code, int32_t stop);
// Links the category to the profile (its series not empty) and to the accessory (its brand not
// empty), together: the count of the last link stored; -1 when none was asked or a failure.
DAL_EXPORT int32_t dalInsPtoAggUser(const char* id, const char* profileSeries, const char* profileCode,
                                    const char* brand, const char* series, const char* code);
DAL_EXPORT int32_t dalDelPtoAggUserAcc(const char* id, const char* brand, const char* series, const char* code);
DAL_EXPORT int32_t dalDelPtoAggUserProf(const char* id, const char* series, const char* code);

#ifdef __cplusplus
}  // extern "C"
#endif
