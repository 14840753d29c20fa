/*
 * Offers a flat C interface in which inputs are plain values or texts, and results come back
 * through pointers or records that the caller owns. The int32_t result tells how the call went: in
 * the single-row reads 1 stands for a row and 0 for none, and a negative number is a failure.
 * Listings come in pairs: the _first call takes the keys and delivers the first row, and the _next
 * call goes on from there without the keys, so it must follow its _first. The records have a fixed
 * layout, which is checked at the end when compiled as C++.
 */
#pragma once
// Values of profiles and series: riporto and sottozoccolo corrections, colour and treatment,
// wind exposure categories, bar lengths, optimisation parameters and times, angles and forms of
// use, facade types, moments of inertia and deflection bands.
//
// Text widths (buffers hold the width + 1): series, code, colour code and treated code 30, colour
// and treatment descriptions 100, exposure category 10, facade type 50.
#include "libs/qvpdal/qvpdal.h"

#ifdef __cplusplus
#include <cstddef>
extern "C" {
#endif

// One use of a profile's form (16 bytes); the use carries a 16-bit value.
typedef struct FormAndUseRow {
  // Eleven characters and the terminator. The 12 bytes end on a multiple of four, so Utilizzo
  // follows without padding.
  char Forma[12];
  // As the only row passed to dalInserisciFormaUtilizzi, a value of 0 means that the profile has a
  // form but no uses.
  int32_t Utilizzo;
} FormAndUseRow;

// The moment-of-inertia parameters of a code (96 bytes) and the general ones (64 bytes).
typedef struct InertiaParams {
  // The key of the lookup, set by the caller. Its 32 bytes are a multiple of eight, so the doubles
  // start right after it: 32 + 8 * 8 = 96 bytes.
  char Codice[32];
  double ModElasticita;
  double FrecciaMaxMont;
  double FrecciaMaxTrvX;
  double FrecciaMaxTrvY;
  double TensNormMax;
  double SafetyCoeff;
  double AmpliCoeff;
  double A;
} InertiaParams;

// The same eight numbers without a code, for the one general set. The names must match those of
// InertiaParams, as one list of columns serves both records.
typedef struct InertiaValues {
  double ModElasticita;
  double FrecciaMaxMont;
  double FrecciaMaxTrvX;
  double FrecciaMaxTrvY;
  double TensNormMax;
  double SafetyCoeff;
  double AmpliCoeff;
  double A;
} InertiaValues;

DAL_EXPORT int32_t dalGetCorrRiporto(const char* series, float* correction);
// Here the series is an output buffer of 31 bytes, not a key as in dalGetCorrRiporto: the listing
// covers all series and tells which one each correction belongs to.
DAL_EXPORT int32_t dalGetCorrRiporto_first(char* series, float* correction);
DAL_EXPORT int32_t dalGetCorrRiporto_next(char* series, float* correction, int32_t stop);
DAL_EXPORT int32_t dalSetCorrRiporto(const char* series, float correction);
DAL_EXPORT int32_t dalGetCorrSottozoccolo(const char* series, float* correction);
DAL_EXPORT int32_t dalGetCorrSottozoccolo_first(char* series, float* correction);
DAL_EXPORT int32_t dalGetCorrSottozoccolo_next(char* series, float* correction, int32_t stop);
DAL_EXPORT int32_t dalSetCorrSottozoccolo(const char* series, float correction);

// The outputs are not in the order of the query's columns; the inherit flag comes last.
DAL_EXPORT int32_t dalGetEreditaColoreProfilo(const char* series, const char* code, char* colourDescr, char* colourCode,
                                              char* treatmentDescr, int32_t* inherit);
DAL_EXPORT int32_t dalGetProfCodiceTratt(const char* series, const char* code, const char* treatment, char* treatedCode);

// The three parameters are integers (zone, site class, roughness); the query takes them in the
// order first, third, second.
DAL_EXPORT int32_t dalGetCatEsp_first(int32_t zone, int32_t siteClass, int32_t roughness, float* seaDistance,
                                      float* altitude, char* category);
DAL_EXPORT int32_t dalGetCatEsp_next(float* seaDistance, float* altitude, char* category, int32_t stop);

// Adds one length with its text. To bring the whole set in line with a list, use dalUpd_pbl, which
// skips lengths that are already stored.
DAL_EXPORT int32_t dalIns_pbl(const char* series, const char* code, float length, const char* text);
DAL_EXPORT int32_t dalDel_pbl_lung(const char* series, const char* code, float length);
DAL_EXPORT int32_t dalDel_pbl(const char* series, const char* code);
// Makes the stored lengths of the profile those of the list: 1 done, -1 nothing changed.
DAL_EXPORT int32_t dalUpd_pbl(const char* series, const char* code, const float* lengths, const char* const* texts,
                              int32_t count);

DAL_EXPORT int32_t dalGetParametriOttimizzazioneProfili(const char* series, const char* code, double* headOffcut,
                                                        double* tailOffcut, double* arcHeadOffcut,
                                                        double* arcTailOffcut);
DAL_EXPORT int32_t dalUpd_par_ottim_prof_code(const char* series, const char* code, double headOffcut,
                                              double tailOffcut, double arcHeadOffcut, double arcTailOffcut);
DAL_EXPORT int32_t dalGetParametriOttimizzazioneTrattamento(const char* treatment, double* headOffcut,
                                                            double* tailOffcut);
DAL_EXPORT int32_t dalGetProfTempoAssemblaggio(const char* series, const char* code, double* assemblyTime);
// Takes no series or code: the cutting time is a single value for the catalogue.
DAL_EXPORT int32_t dalGetTempoTaglioProfili(double* cuttingTime);

DAL_EXPORT int32_t dalGetProfAngles(const char* series, const char* code, float* previous, float* next);
DAL_EXPORT int32_t dalSetProfAngles(const char* series, const char* code, float previous, float next);
DAL_EXPORT int32_t dalGetProfFormaUtilizzo(const char* series, const char* code, char* form, int32_t* use1,
                                           int32_t* use2, int32_t* use3, int32_t* use4, int32_t* use5, int32_t* use6,
                                           int32_t* use7, int32_t* use8, int32_t* use9, int32_t* use10);
DAL_EXPORT int32_t dalSetProfFormaUtilizzo(const char* series, const char* code, const char* form, int32_t use1,
                                           int32_t use2, int32_t use3, int32_t use4, int32_t use5, int32_t use6,
                                           int32_t use7, int32_t use8, int32_t use9, int32_t use10);
DAL_EXPORT int32_t dalTrovaFormaUtilizzi_first(const char* series, const char* code, FormAndUseRow* row);
DAL_EXPORT int32_t dalTrovaFormaUtilizzi_next(FormAndUseRow* row, int32_t stop);
// Replaces the stored uses. Returns the sum of the insert results, the result of the form update
// for a single row with use 0, 0 for an empty list (the uses are then deleted), or -1 for a
// profile not in the catalogue.
DAL_EXPORT int32_t dalInserisciFormaUtilizzi(const char* series, const char* code, const FormAndUseRow* rows,
                                             int32_t count);

DAL_EXPORT int32_t dalGetTipiFacciate_first(const char* key, char* facadeType);
// `unused` is not read; it only keeps the argument positions the same as in the first call.
DAL_EXPORT int32_t dalGetTipiFacciate_next(const char* unused, char* facadeType, int32_t stop);
DAL_EXPORT int32_t dalDelTipiFacciate(const char* key);
DAL_EXPORT int32_t dalInsTipiFacciate(const char* key, const char* facadeType);
// The answer is the result itself; no value is handed out.
DAL_EXPORT int32_t dalIsProfFacciata(const char* series, const char* code);
DAL_EXPORT int32_t dalIsSerieFacciata(const char* series);

// Set Codice before the call. When there is no row the whole record is zeroed, the code included.
DAL_EXPORT int32_t dalParamMomInerzia(InertiaParams* params);
// Updates or inserts by Codice; the caller's record is not changed.
DAL_EXPORT int32_t dalInsParamMomInerzia(const InertiaParams* params);
DAL_EXPORT int32_t dalParamMomInerziaSerr(InertiaValues* values);
DAL_EXPORT int32_t dalParamMomInerziaFreccia_first(int32_t key, double* minL, double* maxL, double* value,
                                                   double* correction);
DAL_EXPORT int32_t dalParamMomInerziaFreccia_next(double* minL, double* maxL, double* value, double* correction,
                                                  int32_t stop);
DAL_EXPORT int32_t dalParamMomInerziaFrecciaInsertRecord(int32_t key, double minL, double maxL, double value,
                                                         double correction);
DAL_EXPORT int32_t dalParamMomInerziaFrecciaDeleteRecord(int32_t key);

#ifdef __cplusplus
}  // extern "C"

// The descriptor tables write straight into these records and C callers share them, so the sizes
// and offsets are pinned here. A field added or moved stops the build instead of shifting data for
// callers built with the old layout.
static_assert(sizeof(FormAndUseRow) == 16 && offsetof(FormAndUseRow, Utilizzo) == 12);
static_assert(sizeof(InertiaParams) == 96 && offsetof(InertiaParams, ModElasticita) == 32 &&
              offsetof(InertiaParams, A) == 88);
// Eight doubles make 64 bytes, with the last one at 7 * 8 = 56.
static_assert(sizeof(InertiaValues) == 64 && offsetof(InertiaValues, A) == 56);
#endif
