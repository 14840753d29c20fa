#pragma once
// Floor and roof kits of a series and type (the plain and the changed set) and the accessory rules
// of floors and roofs.
#include "libs/qvpdal/families/joints.h"

#ifdef __cplusplus
extern "C" {
#endif

// One floor or roof kit (124 bytes).
typedef struct FloorRoofKitRow {
  char Serie[60];
  int32_t Tipo;
  char Gruppo[30];
  char NomeKit[30];
} FloorRoofKitRow;

// One accessory rule of a floor or roof (568 bytes).
typedef struct FloorRoofAccessoryRuleRow {
  int32_t TipoSolaio;
  char CodiceProf[32];
  DAL_JOINT_RULE_FIELDS
  char FormulaL[26];
  char FormulaH[26];
  char FormulaR[26];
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
  char FormulaR2[26];
  double LimInfRange2;
  double LimSupRange2;
  int32_t DimRif2;
  char FormulaDist[26];
  int32_t DimRifDist;
} FloorRoofAccessoryRuleRow;

// The values are typed: series (text), type (integer), group and kit (texts).
DAL_EXPORT int32_t dalTrovaSolaio_first(const char* series, int32_t type, FloorRoofKitRow* kit);
DAL_EXPORT int32_t dalTrovaSolaio_next(FloorRoofKitRow* kit, int32_t stop);
DAL_EXPORT int32_t dalTrovaSolaioMod_first(const char* series, int32_t type, FloorRoofKitRow* kit);
DAL_EXPORT int32_t dalTrovaSolaioMod_next(FloorRoofKitRow* kit, int32_t stop);
DAL_EXPORT int32_t dalInserisciSolaio(const char* series, int32_t type);
DAL_EXPORT int32_t dalInserisciSolaioMod(const char* series, int32_t type);
DAL_EXPORT int32_t dalInserisciSolaioKit(const char* series, int32_t type, const char* group, const char* kit);
DAL_EXPORT int32_t dalInserisciSolaioModKit(const char* series, int32_t type, const char* group, const char* kit);
DAL_EXPORT int32_t dalModificaSolaio(const char* series, int32_t type, const char* group, const char* kit);
DAL_EXPORT int32_t dalModificaSolaioMod(const char* series, int32_t type, const char* group, const char* kit);
DAL_EXPORT int32_t dalCancellaSolaio(const char* series, int32_t type);
DAL_EXPORT int32_t dalCancellaSolaioMod(const char* series, int32_t type);

DAL_EXPORT int32_t dalAccSolaio_first(const char* key, FloorRoofAccessoryRuleRow* rule);
DAL_EXPORT int32_t dalAccSolaio_next(FloorRoofAccessoryRuleRow* rule, int32_t stop);
DAL_EXPORT int32_t dalInserisciAccSolaio(const char* key, const FloorRoofAccessoryRuleRow* rule);
// The rules of a key, of one floor type, whose profile codes the filter names (a LIKE, as written).
DAL_EXPORT int32_t dalCancellaAccSolaio(const char* key, int32_t floorType, const char* profileCodes);

#ifdef __cplusplus
}  // extern "C"

static_assert(offsetof(FloorRoofKitRow, Tipo) == 60 && offsetof(FloorRoofKitRow, NomeKit) == 94 &&
              sizeof(FloorRoofKitRow) == 124);
static_assert(offsetof(FloorRoofAccessoryRuleRow, CodiceProf) == 4 && offsetof(FloorRoofAccessoryRuleRow, Tipo) == 36);
static_assert(offsetof(FloorRoofAccessoryRuleRow, FormulaR) == 368 && offsetof(FloorRoofAccessoryRuleRow, CorrMl) == 400);
static_assert(offsetof(FloorRoofAccessoryRuleRow, Step) == 448 && offsetof(FloorRoofAccessoryRuleRow, LimInfRange) == 464);
static_assert(offsetof(FloorRoofAccessoryRuleRow, FormulaR2) == 484 && offsetof(FloorRoofAccessoryRuleRow, DimRif2) == 528);
static_assert(offsetof(FloorRoofAccessoryRuleRow, FormulaDist) == 532 && offsetof(FloorRoofAccessoryRuleRow, DimRifDist) == 560);
static_assert(sizeof(FloorRoofAccessoryRuleRow) == 568);
#endif
