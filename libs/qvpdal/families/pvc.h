#pragma once
// PVC corrections: glazing-bead length corrections, the welding correction, the correction step of
// a profile and the film-coated treatments.
#include "libs/qvpdal/qvpdal.h"

#ifdef __cplusplus
extern "C" {
#endif

DAL_EXPORT int32_t dalCountCorrFermavetriPVC(void);
DAL_EXPORT int32_t dalGetCorrFermavetriPVC_first(int32_t* pkId, double* minLen, double* maxLen, int32_t* direction,
                                                 int32_t* treatment, double* correction);
DAL_EXPORT int32_t dalGetCorrFermavetriPVC_next(int32_t* pkId, double* minLen, double* maxLen, int32_t* direction,
                                                int32_t* treatment, double* correction, int32_t stopFlag);
DAL_EXPORT int32_t dalGetCorrFermavetriPVCbyPkId(int32_t pkId, double* minLen, double* maxLen, int32_t* direction,
                                                 int32_t* treatment, double* correction);
DAL_EXPORT int32_t dalGetProfStepCorrezioni(const char* serie, const char* codice, double* step);
DAL_EXPORT int32_t dalGetTrattPellicolatoPVC(const char* treatment, uint8_t* coated);
DAL_EXPORT int32_t dalNewCorrFermavetriPVC(double minLen, double maxLen, int32_t direction, int32_t treatment,
                                           double correction);
DAL_EXPORT int32_t dalUpdCorrFermavetriPVC(int32_t pkId, double minLen, double maxLen, int32_t direction,
                                           int32_t treatment, double correction);
DAL_EXPORT int32_t dalDelCorrFermavetriPVC(int32_t pkId);
DAL_EXPORT int32_t dalInsCorrPVC(double correction);
DAL_EXPORT int32_t dalUpdCorrPVC(double correction);

#ifdef __cplusplus
}  // extern "C"
#endif
