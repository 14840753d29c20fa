#pragma once
// Accessories linked to profiles: rows by filter, by style and by piece, the accessory list of a
// profile, link edits, the compatibility test, and the default fixings of facades and styles.
#include "libs/qvpdal/qvpdal.h"

#ifdef __cplusplus
#include <cstddef>
extern "C" {
#endif

// The rule fields shared by the link records (752 bytes with the 8 bytes after HaRegole).
#define DAL_ACCESSORY_RULE_FIELDS \
  char Utilizzo[256];             \
  int32_t Tipo;                   \
  char Marca[31];                 \
  char Serie[31];                 \
  char Codice[31];                \
  char ItemDescr[101];            \
  char Categoria[30];             \
  char Classe[32];                \
  int32_t UnVend;                 \
  int32_t NeedColor;              \
  int32_t NumBase;                \
  int32_t Opzionale;              \
  int32_t DimCalc;                \
  char FormulaL[26];              \
  char FormulaH[26];              \
  char FormulaR[28];              \
  double CorrMl;                  \
  double CorrMqL;                 \
  double CorrMqH;                 \
  int32_t AngoloDX;               \
  int32_t AngoloSX;               \
  int32_t EreditaColore;          \
  int32_t Direzione;              \
  int32_t DimRif;                 \
  double Step;                    \
  int32_t NumMax;                 \
  double LimInfRange;             \
  double LimSupRange;             \
  int32_t Parametrica;            \
  char FormulaR2[28];             \
  double LimInfRange2;            \
  double LimSupRange2;            \
  int32_t DimRif2;                \
  int32_t HaRegole;               \
  char reserved1[8];

// One linked row (1408 bytes; also the record of the piece lists). Ids are whole numbers in
// doubles. CodiceProf2 is as wide as the other code slots.
typedef struct ProfileAccessoryRow {
  DAL_ACCESSORY_RULE_FIELDS
  double IdProf;
  double IdAcc;
  char Filtro[255];
  char Descr[261];
  int32_t GruppoId;
  double Lung;
  char reserved2[8];
  double peso_min;
  double peso_max;
  char reserved3[4];
  int32_t Virtual;  // column "virtual"
  double IdProf2;
  char SerieProf2[31];
  char CodiceProf2[31];
} ProfileAccessoryRow;
typedef ProfileAccessoryRow AccessoryPieceFilterRecord;

// One accessory of a profile's list with its rule (1056 bytes); read by dalAggiungiAccSuProf.
typedef struct ProfileAccessoryRuleRecord {
  DAL_ACCESSORY_RULE_FIELDS
  char unused[256];
  int32_t Virtual;
  char FormulaDist[28];
  int32_t DimRifDist;
} ProfileAccessoryRuleRecord;

// The question of dalProfAccCompatibile: a profile, an accessory, up to three more profiles (an
// empty series: none) and the facade type.
typedef struct CompatibilityRequest {
  char SerieProfilo[30];
  char CodiceProfilo[30];
  char MarcaAccessorio[31];
  char SerieAccessorio[31];
  char CodiceAccessorio[31];
  char SerieProfilo1[30];
  char CodiceProfilo1[30];
  char SerieProfilo2[30];
  char CodiceProfilo2[30];
  char SerieProfilo3[30];
  char CodiceProfilo3[30];
  char TipoFacciata[51];
} CompatibilityRequest;

// The filter values are integers: kind, direction, group, rules (-1: any); `profileId` may be null.
DAL_EXPORT int32_t dalProfListaAccPieceFltByFiltro_first(const char* series, const char* code, int32_t value1,
                                                         int32_t kind, ProfileAccessoryRow* row, int32_t* profileId,
                                                         int32_t value2, int32_t value3, int32_t value4);
DAL_EXPORT int32_t dalProfListaAccPieceFltByFiltro_next(ProfileAccessoryRow* row, int32_t stop);
DAL_EXPORT int32_t dalProfListaAccPieceFltByFiltroInsert_first(const char* series, const char* code, int32_t value1,
                                                               int32_t kind, ProfileAccessoryRow* row,
                                                               int32_t* profileId, int32_t value2, int32_t value3,
                                                               int32_t value4);
DAL_EXPORT int32_t dalProfListaAccPieceFltByFiltroInsert_next(ProfileAccessoryRow* row, int32_t stop);
// `group`: -1 any.
DAL_EXPORT int32_t dalProfListaAcc2PieceFltByFiltro_first(const char* series1, const char* code1, const char* series2,
                                                          const char* code2, int32_t group, int32_t kind,
                                                          ProfileAccessoryRow* row, int32_t* profileId);
DAL_EXPORT int32_t dalProfListaAcc2PieceFltByFiltro_next(ProfileAccessoryRow* row, int32_t stop);

DAL_EXPORT int32_t dalProfListaAccPieceFltStyle_first(int32_t style, ProfileAccessoryRow* row);
DAL_EXPORT int32_t dalProfListaAccPieceFltStyle_next(ProfileAccessoryRow* row, int32_t stop);
DAL_EXPORT int32_t dalProfListaAccPieceFlt_first(int32_t profileId, AccessoryPieceFilterRecord* row);
DAL_EXPORT int32_t dalProfListaAccPieceFlt_next(AccessoryPieceFilterRecord* row, int32_t stop);
DAL_EXPORT int32_t dalProfListaAccPieceFltStyleDefault_first(int32_t style, int32_t facade, ProfileAccessoryRow* row);
DAL_EXPORT int32_t dalProfListaAccPieceFltStyleDefault_next(ProfileAccessoryRow* row, int32_t stop);

DAL_EXPORT int32_t dalProfListaAcc_first(const char* series, const char* code, int32_t unused,
                                         ProfileAccessoryRuleRecord* row);
DAL_EXPORT int32_t dalProfListaAcc_next(ProfileAccessoryRuleRecord* row, int32_t stop);

// Keys: profile id, accessory id (a profile id for linked profiles).
DAL_EXPORT int32_t dalAggiungiAccSuProf(int32_t profileId, int32_t accessoryId, const ProfileAccessoryRuleRecord* row);
DAL_EXPORT int32_t dalCancellaAccSuProf(int32_t profileId, int32_t accessoryId);
// The links of a profile of a kind and group (-1: any).
DAL_EXPORT int32_t dalProfHaAccCollegati(int32_t profileId, int32_t kind, int32_t group);
DAL_EXPORT int32_t dalProfAccCompatibile(const CompatibilityRequest* request);

// Keys: facade, profile (0: every profile). The filter identifier buffer holds 255 bytes.
DAL_EXPORT int32_t dalGet_FacadeDefaultFissaggi_first(int32_t facade, char* filter, int32_t* order, int32_t profile,
                                                      int32_t* kind);
DAL_EXPORT int32_t dalGet_FacadeDefaultFissaggi_next(char* filter, int32_t* order, int32_t* kind, int32_t stop);
// Keys: style, facade.
DAL_EXPORT int32_t dalGet_DefaultFissaggiStyle_first(int32_t style, char* filter, int32_t* order, int32_t facade,
                                                     int32_t* kind);
DAL_EXPORT int32_t dalGet_DefaultFissaggiStyle_next(char* filter, int32_t* order, int32_t* kind, int32_t stop);
DAL_EXPORT int32_t dalInsFacadeDefaultFissaggi(const char* filter, int32_t facade, int32_t profile);
DAL_EXPORT int32_t dalUpdFacadeDefaultFissaggi(const char* filter, int32_t facade, int32_t profile);
DAL_EXPORT int32_t dalDelFacadeDefaultFissaggi(int32_t facade, int32_t profile);
// The default fixings of a facade with the filter identifier `filter` (its decimal text).
DAL_EXPORT int32_t dalHaFissaggiSerie(int32_t facade, int32_t filter);

// The accessory catalogue's key lookup (weak: 0 for every accessory without the catalogue).
__attribute__((weak)) int32_t IdAccessorio(const char* brand, const char* series, const char* code, int32_t* key);

#ifdef __cplusplus
}  // extern "C"

static_assert(offsetof(ProfileAccessoryRow, Tipo) == 256 && offsetof(ProfileAccessoryRow, Marca) == 260);
static_assert(offsetof(ProfileAccessoryRow, ItemDescr) == 353 && offsetof(ProfileAccessoryRow, Classe) == 484);
static_assert(offsetof(ProfileAccessoryRow, UnVend) == 516 && offsetof(ProfileAccessoryRow, FormulaL) == 536);
static_assert(offsetof(ProfileAccessoryRow, CorrMl) == 616 && offsetof(ProfileAccessoryRow, AngoloDX) == 640);
static_assert(offsetof(ProfileAccessoryRow, Step) == 664 && offsetof(ProfileAccessoryRow, LimInfRange) == 680);
static_assert(offsetof(ProfileAccessoryRow, FormulaR2) == 700 && offsetof(ProfileAccessoryRow, DimRif2) == 744);
static_assert(offsetof(ProfileAccessoryRow, HaRegole) == 748 && offsetof(ProfileAccessoryRow, IdProf) == 760);
static_assert(offsetof(ProfileAccessoryRow, Filtro) == 776 && offsetof(ProfileAccessoryRow, Descr) == 1031);
static_assert(offsetof(ProfileAccessoryRow, GruppoId) == 1292 && offsetof(ProfileAccessoryRow, Lung) == 1296);
static_assert(offsetof(ProfileAccessoryRow, peso_min) == 1312 && offsetof(ProfileAccessoryRow, Virtual) == 1332);
static_assert(offsetof(ProfileAccessoryRow, IdProf2) == 1336 && offsetof(ProfileAccessoryRow, SerieProf2) == 1344);
static_assert(offsetof(ProfileAccessoryRow, CodiceProf2) == 1375 && sizeof(ProfileAccessoryRow) == 1408);
static_assert(offsetof(ProfileAccessoryRuleRecord, Virtual) == 1016 &&
              offsetof(ProfileAccessoryRuleRecord, FormulaDist) == 1020 &&
              offsetof(ProfileAccessoryRuleRecord, DimRifDist) == 1048 && sizeof(ProfileAccessoryRuleRecord) == 1056);
static_assert(offsetof(CompatibilityRequest, MarcaAccessorio) == 60 &&
              offsetof(CompatibilityRequest, SerieProfilo1) == 153 &&
              offsetof(CompatibilityRequest, TipoFacciata) == 333);
#endif
