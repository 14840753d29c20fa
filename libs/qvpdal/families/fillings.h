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

// One accessory of a filling (816 bytes).
typedef struct FillingAccessoryRow {
  char CodiceRiempimento[36];
  float SpessoreVetro;
  float InfoVetri[7];
  char SpazioUtile[10];
  char SpazioUtile2[10];
  int32_t Tipo;
  char Marca[31];
  char Serie[31];
  char Codice[31];
  char ItemDescr[103];
  int32_t NumBase;
  int32_t Opzionale;
  int32_t DimCalc;
  char FormulaL[26];
  char FormulaH[26];
  char FormulaR[32];
  double CorrMl;
  double CorrMqL;
  double CorrMqH;
  int32_t AngoloDX;
  int32_t AngoloSX;
  int32_t EreditaColore;
  int32_t Direzione;
  int32_t DimRif;
  double Step;
  int32_t NumMax;
  double LimInfRange;
  double LimSupRange;
  int32_t Parametrica;
  char FormulaR2[28];
  double LimInfRange2;
  double LimSupRange2;
  int32_t DimRif2;
  int32_t Flag_Tratt_Sup;
  char DescrGruppo[255];
  char FormulaDist[29];
  int32_t Predefinito;
  int32_t DimRifDist;
  int32_t ValoreGruppo;  // the value of the accessory's group (the writer does not read it)
} FillingAccessoryRow;

DAL_EXPORT int32_t dalGet_acc_riemp_first(const char* codice, float spessoreVetro, float info1, float info2,
                                          float info3, float info4, float info5, float info6, float info7,
                                          float spazioUtile, float spazioUtile2, FillingAccessoryRow* row);
DAL_EXPORT int32_t dalGet_acc_riemp_next(FillingAccessoryRow* row, int32_t stopFlag);
DAL_EXPORT int32_t dalPut_acc_riemp(const FillingAccessoryRow* row);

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
// A filling combined with two profiles, given by the paths of their DXF files (folder\series\code.DXF):
// code, glass thickness, the seven glass values, the two useful spaces, the two paths, the kind.
DAL_EXPORT int32_t dalPut_riemp_comb(const char* codice, float spessoreVetro, float info1, float info2, float info3,
                                     float info4, float info5, float info6, float info7, float spazioUtile,
                                     float spazioUtile2, const char* percorsoProfilo1, const char* percorsoProfilo2,
                                     int32_t tipo);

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
static_assert(sizeof(FillingAccessoryRow) == 816);
static_assert(offsetof(FillingAccessoryRow, SpazioUtile2) == 78);
static_assert(offsetof(FillingAccessoryRow, Tipo) == 88);
static_assert(offsetof(FillingAccessoryRow, ItemDescr) == 185);
static_assert(offsetof(FillingAccessoryRow, NumBase) == 288);
static_assert(offsetof(FillingAccessoryRow, FormulaR) == 352);
static_assert(offsetof(FillingAccessoryRow, CorrMl) == 384);
static_assert(offsetof(FillingAccessoryRow, DimRif) == 424);
static_assert(offsetof(FillingAccessoryRow, Step) == 432);
static_assert(offsetof(FillingAccessoryRow, LimInfRange) == 448);
static_assert(offsetof(FillingAccessoryRow, FormulaR2) == 468);
static_assert(offsetof(FillingAccessoryRow, DimRif2) == 512);
static_assert(offsetof(FillingAccessoryRow, DescrGruppo) == 520);
static_assert(offsetof(FillingAccessoryRow, FormulaDist) == 775);
static_assert(offsetof(FillingAccessoryRow, Predefinito) == 804);
static_assert(offsetof(FillingAccessoryRow, ValoreGruppo) == 812);

namespace qvpdal {
// The series (the folder holding the file) and code (the file name less a final ".DXF") of a
// profile's DXF path; false for a null argument.
bool SplitProfileDxfPath(std::string_view path, std::string& serie, std::string& codice);
}  // namespace qvpdal
#endif
