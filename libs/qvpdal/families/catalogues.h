/*
 * Declares the C interface to two parallel catalogues, one for panels and one for glass, with
 * matching calls for lookups, listings and writing. Lookups take a series and a code and write
 * numbers through pointers. A listing starts with its `_first` call, which takes the search
 * values, and goes on with the `_next` call of the same name. Its place is kept inside the library
 * and not in a handle, so the first call must come before the next calls, and a second run of the
 * same listing inside the first loses the outer place.
 */
#pragma once
// The panel and glass catalogues: series, codes with their thickness, modules, parameters, surface
// treatments and raw cost.
#include "libs/qvpdal/qvpdal.h"

#ifdef __cplusplus
extern "C" {
#endif

#define DAL_CATALOGUE_CODE 31  // series, codes and treatments: 30 characters
#define DAL_CATALOGUE_TEXT 101 // the description of a code: 100 characters

// Series and code select the row; the four results go through the pointers in the order given.
DAL_EXPORT int32_t dalGet_moduli_pannello(const char* serie, const char* codice, double* multiploL, double* multiploH,
                                          double* tolleranzaL, double* tolleranzaH);
DAL_EXPORT int32_t dalGet_params_pannello(const char* serie, const char* codice, double* spessore, double* ve,
                                          double* vi, double* vc, double* c1, double* c2, double* sce, double* sci);
DAL_EXPORT int32_t dalGet_spessore_pannello(const char* serie, const char* codice, double* spessore);
DAL_EXPORT int32_t dalPanraw(const char* serie, const char* codice, double* costoGrezzo);
// The code buffer has no size argument and must hold DAL_CATALOGUE_CODE characters, in the first
// call and in the next ones.
DAL_EXPORT int32_t dalGet_pan_spessore_first(const char* serie, double spessore, char* codice);
// Takes neither series nor thickness: it goes on with the rows that the first call selected.
DAL_EXPORT int32_t dalGet_pan_spessore_next(char* codice, int32_t stopFlag);
DAL_EXPORT int32_t dalGet_pannelli_between_spessori_first(const char* serie, double spessore1, double spessore2,
                                                          char* codice);
DAL_EXPORT int32_t dalGet_pannelli_between_spessori_next(char* codice, int32_t stopFlag);
// `reserved` is not read, here or in the other calls that have it. It only holds its position in
// front of the stop flag.
DAL_EXPORT int32_t dalGet_ptp_first(const char* serie, const char* codice, char* trattSup, int32_t reserved);
DAL_EXPORT int32_t dalGet_ptp_next(char* trattSup, int32_t reserved, int32_t stopFlag);
// Lists the series without any search value; the buffer must hold DAL_CATALOGUE_CODE characters.
DAL_EXPORT int32_t dalGet_serie_pan_first(char* serie, int32_t reserved);
DAL_EXPORT int32_t dalGet_serie_pan_next(char* serie, int32_t reserved, int32_t stopFlag);
DAL_EXPORT int32_t dalIns_pan_serie(const char* serie);
// The nine numbers are passed on in the order given, and the update takes them in the same order.
DAL_EXPORT int32_t dalIns_pan_code(const char* serie, const char* codice, const char* descrizione, double n1,
                                   double n2, double n3, double n4, double n5, double n6, double n7, double n8,
                                   double n9);
DAL_EXPORT int32_t dalUpd_pan_code(const char* serie, const char* codice, const char* descrizione, double n1,
                                   double n2, double n3, double n4, double n5, double n6, double n7, double n8,
                                   double n9);

DAL_EXPORT int32_t dalGet_gtp_first(const char* serie, const char* codice, char* trattSup, int32_t reserved);
DAL_EXPORT int32_t dalGet_gtp_next(char* trattSup, int32_t reserved, int32_t stopFlag);
// The glass counterpart of the panel series listing. The two keep separate places, so they can run
// side by side.
DAL_EXPORT int32_t dalGet_serie_vetri_first(char* serie, int32_t reserved);
DAL_EXPORT int32_t dalGet_serie_vetri_next(char* serie, int32_t reserved, int32_t stopFlag);
DAL_EXPORT int32_t dalGet_vetri_between_spessori_first(const char* serie, double spessore1, double spessore2,
                                                       char* codice);
DAL_EXPORT int32_t dalGet_vetri_between_spessori_next(char* codice, int32_t stopFlag);
DAL_EXPORT int32_t dalGet_vetri_spessore_first(const char* serie, double spessore, char* codice);
DAL_EXPORT int32_t dalGet_vetri_spessore_next(char* codice, int32_t stopFlag);
DAL_EXPORT int32_t dalGet_moduli_vetro(const char* serie, const char* codice, double* multiploL, double* multiploH,
                                       double* tolleranzaL, double* tolleranzaH);
// The insulating glass value comes back as an int32_t between thickness and VE, while the writers
// below take it as a uint8_t after the raw cost.
DAL_EXPORT int32_t dalGet_params_vetro(const char* serie, const char* codice, double* spessore, int32_t* vetroIsolante,
                                       double* ve, double* vi, double* vc, double* c1, double* c2, double* sce,
                                       double* sci);
DAL_EXPORT int32_t dalGet_spessore_vetro(const char* serie, const char* codice, double* spessore);
DAL_EXPORT int32_t dalGlassraw(const char* serie, const char* codice, double* costoGrezzo);
// Serie, codice, descrizione; spessore, costo grezzo; vetro isolante; VE, VI, VC, C1, C2, SCE, SCI.
DAL_EXPORT int32_t dalIns_glass_code(const char* serie, const char* codice, const char* descrizione, double spessore,
                                     double costoGrezzo, uint8_t isolante, double ve, double vi, double vc, double c1,
                                     double c2, double sce, double sci);
// Takes the same arguments in the same order as the insert, so a caller can use one set of values
// for both.
DAL_EXPORT int32_t dalUpd_glass_code(const char* serie, const char* codice, const char* descrizione, double spessore,
                                     double costoGrezzo, uint8_t isolante, double ve, double vi, double vc, double c1,
                                     double c2, double sce, double sci);
DAL_EXPORT int32_t dalIns_glass_serie(const char* serie);

#ifdef __cplusplus
}  // extern "C"
#endif
