#pragma once
// Kit accessory rules: the rows of a kit's items with their formulas, eight formula ranges tied to
// profiles, and the kit's and its group's data. One record serves the readers by profile series
// and by accessory series.
#include "libs/qvpdal/qvpdal.h"

#ifdef __cplusplus
#include <cstddef>
extern "C" {
#endif

#define DAL_KIT_RANGE(n)   \
  int32_t DimRif##n;       \
  char FormulaR##n[32];    \
  double LimInfRange##n;   \
  double LimSupRange##n;   \
  char ProfCode##n[52];

// One rule (2688 bytes, no gaps: every double at a multiple of 8). A text of width N holds N-1
// characters. The readers leave FlagTratt and the kit extras (colore_coper .. codice_param) as the
// caller passed them.
typedef struct KitAccessoryRuleRow {
  char Gruppo[30];
  char NomeKit[30];
  int32_t Tipo;
  char Marca[31];
  char Serie[31];
  char Codice[31];
  char ItemDescr[103];
  int32_t NumBase;
  int32_t Opzionale;  // as its absolute value
  int32_t DimCalc;
  char FormulaL[26];
  char FormulaH[26];
  char KitRGB[260];
  double CorrMl;
  double CorrMqL;
  double CorrMqH;
  int32_t AngoloDX;
  int32_t AngoloSX;
  int32_t EreditaColore;
  int32_t Direzione;
  char FormulaDist[28];
  int32_t DimRifDist;
  double Step;
  int32_t NumMax;
  // Range 1; ranges 2 to 8 repeat its five fields with their number.
  int32_t DimRif;
  char FormulaR[32];
  double LimInfRange;
  double LimSupRange;
  char ProfCode1[52];  // the range's profile as "series\code"
  DAL_KIT_RANGE(2)
  DAL_KIT_RANGE(3)
  DAL_KIT_RANGE(4)
  DAL_KIT_RANGE(5)
  DAL_KIT_RANGE(6)
  DAL_KIT_RANGE(7)
  DAL_KIT_RANGE(8)
  int32_t Parametrica;
  char KitDescr[100];
  int32_t FlagTratt;
  int32_t Apertura;
  int32_t DefFlg;
  char Descrizione[256];
  int32_t GrpType;
  int32_t SerieProfFlg;
  char GrpKitDescr[256];
  int32_t GrpKitType;
  int32_t IDItem;
  int32_t condparam;
  // Kit extras.
  char colore_coper[100];
  char colore_maniglia[100];
  char colore_ferr[100];
  char sicurezza[104];
  double l_vano_min;
  double l_vano_max;
  double h_vano_min;
  double h_vano_max;
  double peso_max;
  int32_t macro_PkId;
  char valore_param[31];
  char codice_param[53];
  int32_t TipoAnta;
  int32_t CodiceMacro;
} KitAccessoryRuleRow;
// The kit readers' name of the same record.
typedef KitAccessoryRuleRow KitRuleRow;

// The rules of the kits of a group (text 1) whose item is of a panel, profile or glass series (text 2).
DAL_EXPORT int32_t dalGet_kitna_first(const char* gruppo, const char* serie, KitAccessoryRuleRow* row);
DAL_EXPORT int32_t dalGet_kitna_next(KitAccessoryRuleRow* row, int32_t stop);
// The rules of the kits of a group (text 1) whose accessory is of a series (text 2).
DAL_EXPORT int32_t dalGet_kitsa_first(const char* gruppo, const char* serieAcc, KitAccessoryRuleRow* row);
DAL_EXPORT int32_t dalGet_kitsa_next(KitAccessoryRuleRow* row, int32_t stop);
// The items of a kit named by its name (the selection); the series is the first of the accessory,
// panel, profile and glass series given; a NULL type reads 1.
DAL_EXPORT int32_t dalKit_first(KitRuleRow* row, const char* selection);
DAL_EXPORT int32_t dalKit_next(KitRuleRow* row, int32_t stop);
// The items of a kit of a group with every field of the record, the kit's service data included.
DAL_EXPORT int32_t dalGet_kitsat_first(const char* gruppo, const char* nomeKit, KitRuleRow* row);
DAL_EXPORT int32_t dalGet_kitsat_next(KitRuleRow* row, int32_t stop);

#ifdef __cplusplus
}  // extern "C"

static_assert(sizeof(KitAccessoryRuleRow) == 2688);
static_assert(offsetof(KitAccessoryRuleRow, Tipo) == 60 && offsetof(KitAccessoryRuleRow, Marca) == 64);
static_assert(offsetof(KitAccessoryRuleRow, ItemDescr) == 157 && offsetof(KitAccessoryRuleRow, NumBase) == 260);
static_assert(offsetof(KitAccessoryRuleRow, KitRGB) == 324 && offsetof(KitAccessoryRuleRow, CorrMl) == 584);
static_assert(offsetof(KitAccessoryRuleRow, FormulaDist) == 624 && offsetof(KitAccessoryRuleRow, Step) == 656);
static_assert(offsetof(KitAccessoryRuleRow, DimRif) == 668 && offsetof(KitAccessoryRuleRow, LimInfRange) == 704);
static_assert(offsetof(KitAccessoryRuleRow, ProfCode1) == 720 && offsetof(KitAccessoryRuleRow, DimRif2) == 772);
static_assert(offsetof(KitAccessoryRuleRow, LimInfRange2) == 808 && offsetof(KitAccessoryRuleRow, DimRif8) == 1396);
static_assert(offsetof(KitAccessoryRuleRow, ProfCode8) == 1448 && offsetof(KitAccessoryRuleRow, Parametrica) == 1500);
static_assert(offsetof(KitAccessoryRuleRow, FlagTratt) == 1604 && offsetof(KitAccessoryRuleRow, Descrizione) == 1616);
static_assert(offsetof(KitAccessoryRuleRow, GrpKitDescr) == 1880 && offsetof(KitAccessoryRuleRow, condparam) == 2144);
static_assert(offsetof(KitAccessoryRuleRow, colore_coper) == 2148 && offsetof(KitAccessoryRuleRow, l_vano_min) == 2552);
static_assert(offsetof(KitAccessoryRuleRow, macro_PkId) == 2592 && offsetof(KitAccessoryRuleRow, codice_param) == 2627);
static_assert(offsetof(KitAccessoryRuleRow, TipoAnta) == 2680 && offsetof(KitAccessoryRuleRow, CodiceMacro) == 2684);
#endif
