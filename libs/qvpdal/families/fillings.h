#pragma once
// Fillings: the glass or panel that closes an opening; the catalogue, its searches and writers.
#include <stddef.h>

#include "libs/qvpdal/qvpdal.h"

#ifdef __cplusplus
#include <string>
#include <string_view>
extern "C" {
#endif

// One filling (612 bytes).
typedef struct FillingRow {
  char Codice[33];
  char Descrizione[256];
  char IRD[23];
  float Tolleranza;
  char SerieProfilo[32];
  float SpessoreVetro;
  float InfoVetri[7];
  char SpazioUtile[10];   // "%.2lf"
  char SpazioUtile2[10];  // "%.2lf"
  char CodiceFermavetro[51];
  char CodiceFermavetro2Tipo1[51];
  char CodiceFermavetro2Tipo2[58];
  char Tipologia[51];
} FillingRow;

DAL_EXPORT int32_t dalGet_lista_riemp_first(FillingRow* row);
DAL_EXPORT int32_t dalGet_lista_riemp_next(FillingRow* row, int32_t stopFlag);
DAL_EXPORT int32_t dalGet_lista_riemp_bydescr_first(const char* descrizione, FillingRow* row);
DAL_EXPORT int32_t dalGet_lista_riemp_bydescr_next(FillingRow* row, int32_t stopFlag);
DAL_EXPORT int32_t dalGet_lista_riemp_byvalues_first(const char* serieProfilo, const char* tipologia, double spessoreMin,
                                                     double spessoreMax, FillingRow* row);
DAL_EXPORT int32_t dalGet_lista_riemp_byvalues_next(FillingRow* row, int32_t stopFlag);
DAL_EXPORT int32_t dalDel_riemp(const char* codice);
// Codice, descrizione; the glazing-bead type; the glass thickness; the filling's kind.
DAL_EXPORT int32_t dalPut_riemp(const char* codice, const char* descrizione, int32_t typeFermavetri,
                                float spessoreVetro, int32_t tipo);
DAL_EXPORT int32_t dalPut_riemp_prof(const char* codiceRiempimento, const char* serieProfilo);

#ifdef __cplusplus
}  // extern "C"

static_assert(sizeof(FillingRow) == 612);
static_assert(offsetof(FillingRow, IRD) == 289);
static_assert(offsetof(FillingRow, Tolleranza) == 312);
static_assert(offsetof(FillingRow, SerieProfilo) == 316);
static_assert(offsetof(FillingRow, SpessoreVetro) == 348);
static_assert(offsetof(FillingRow, InfoVetri) == 352);
static_assert(offsetof(FillingRow, SpazioUtile) == 380);
static_assert(offsetof(FillingRow, SpazioUtile2) == 390);
static_assert(offsetof(FillingRow, CodiceFermavetro) == 400);
static_assert(offsetof(FillingRow, CodiceFermavetro2Tipo1) == 451);
static_assert(offsetof(FillingRow, CodiceFermavetro2Tipo2) == 502);
static_assert(offsetof(FillingRow, Tipologia) == 560);

namespace qvpdal {
// The series (the folder holding the file) and code (the file name less a final ".DXF") of a
// profile's DXF path; false for a null argument.
bool SplitProfileDxfPath(std::string_view path, std::string& serie, std::string& codice);
}  // namespace qvpdal
#endif
