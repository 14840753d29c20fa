#pragma once
// Joints of a series, their accessory rules (of the joint, of its spacers and of the spacers of
// mullions) and the joint updates.
#include "libs/qvpdal/qvpdal.h"

#ifdef __cplusplus
#include <cstddef>
extern "C" {
#endif

// One joint (120 bytes).
typedef struct JointRow {
  char Serie[32];
  int32_t Tipo;
  char Gruppo[30];
  char NomeKit[30];
  double OffsetSolaio;
  double Spessore;
  int32_t Abilitato;  // 1 or 0
} JointRow;

// The rule fields of a joint or floor accessory rule, from Tipo on.
#define DAL_JOINT_RULE_FIELDS \
  int32_t Tipo;               \
  char Marca[31];             \
  char Serie[31];             \
  char Codice[31];            \
  char ItemDescr[101];        \
  char Categoria[30];         \
  char Classe[32];            \
  int32_t UnVend;             \
  int32_t NeedColor;          \
  int32_t NumBase;            \
  int32_t Opzionale;          \
  int32_t DimCalc;

// One accessory rule of a joint (560 bytes): the item (an empty brand: a profile) and how it is
// applied. The text fields are as wide as the offsets allow (FormulaH 30, FormulaR 32, FormulaR2
// and FormulaDist 28), so a caller that counts them 26 wide finds its texts at the same places.
typedef struct JointAccessoryRecord {
  char CodiceProf[32];
  DAL_JOINT_RULE_FIELDS
  char FormulaL[26];
  char FormulaH[30];
  double CorrMl;
  double CorrMqL;
  double CorrMqH;
  int32_t AngoloDX;
  int32_t AngoloSX;
  int32_t EreditaColore;
  int32_t Direzione;
  double Step;
  int32_t NumMax;
  int32_t DimRif;
  char FormulaR[32];
  double LimInfRange;
  double LimSupRange;
  int32_t Parametrica;
  char FormulaR2[28];
  double LimInfRange2;
  double LimSupRange2;
  int32_t DimRif2;
  int32_t Virtual;  // column "virtual"
  char FormulaDist[28];
  int32_t DimRifDist;
} JointAccessoryRecord;

// `selector`: the joint type, or any value below 0 for every type of the series.
DAL_EXPORT int32_t dalTrovaGiunto_first(const char* series, int32_t selector, JointRow* joint);
DAL_EXPORT int32_t dalTrovaGiunto_next(JointRow* joint, int32_t stop);
DAL_EXPORT int32_t dalInserisciGiunto(const char* series, int32_t type, const char* group, const char* kit,
                                      double floorOffset, double thickness, int32_t enabled);
DAL_EXPORT int32_t dalInserisciGiuntoDim(const char* series, int32_t type, double floorOffset, double thickness);
DAL_EXPORT int32_t dalModificaGiuntoDim(const char* series, int32_t type, double floorOffset, double thickness);
DAL_EXPORT int32_t dalInserisciGiuntoKit(const char* series, int32_t type, const char* group, const char* kit);
DAL_EXPORT int32_t dalModificaGiuntoKit(const char* series, int32_t type, const char* group, const char* kit);
DAL_EXPORT int32_t dalCancellaGiunto(const char* series, int32_t type);
DAL_EXPORT int32_t dalCancellaGiuntoKit(const char* series, int32_t type);
DAL_EXPORT int32_t dalModificaGiunto(const char* series, int32_t type, const char* group, const char* kit,
                                     double floorOffset, double thickness, int32_t enabled);
DAL_EXPORT int32_t dalAbilitaGiunto(const char* series, int32_t type, int32_t enabled);

DAL_EXPORT int32_t dalAccGiunto_first(const char* series, JointAccessoryRecord* rule);
DAL_EXPORT int32_t dalAccGiunto_next(JointAccessoryRecord* rule, int32_t stop);
DAL_EXPORT int32_t dalAccGiuntoDistanziale_first(const char* series, JointAccessoryRecord* rule);
DAL_EXPORT int32_t dalAccGiuntoDistanziale_next(JointAccessoryRecord* rule, int32_t stop);
DAL_EXPORT int32_t dalAccGiuntoDistanzialeMnt_first(const char* series, JointAccessoryRecord* rule);
DAL_EXPORT int32_t dalAccGiuntoDistanzialeMnt_next(JointAccessoryRecord* rule, int32_t stop);
DAL_EXPORT int32_t dalInserisciAccGiunto(const char* series, const JointAccessoryRecord* rule);
DAL_EXPORT int32_t dalInserisciAccGiuntoDistanziale(const char* series, const JointAccessoryRecord* rule);
DAL_EXPORT int32_t dalInserisciAccGiuntoDistanzialeMnt(const char* series, const JointAccessoryRecord* rule);
// The profile-item rules of the series and its accessory-item rules for the profile codes the
// filter names (empty: every code), together: the rows of the second delete.
DAL_EXPORT int32_t dalCancellaAccGiunto(const char* series, const char* filter);
DAL_EXPORT int32_t dalCancellaAccGiuntoDistanziale(const char* series, const char* filter);
DAL_EXPORT int32_t dalCancellaAccGiuntoDistanzialeMnt(const char* series, const char* filter);

#ifdef __cplusplus
}  // extern "C"

static_assert(offsetof(JointRow, Gruppo) == 36 && offsetof(JointRow, NomeKit) == 66);
static_assert(offsetof(JointRow, OffsetSolaio) == 96 && offsetof(JointRow, Abilitato) == 112 && sizeof(JointRow) == 120);
static_assert(offsetof(JointAccessoryRecord, Tipo) == 32 && offsetof(JointAccessoryRecord, Marca) == 36);
static_assert(offsetof(JointAccessoryRecord, ItemDescr) == 129 && offsetof(JointAccessoryRecord, UnVend) == 292);
static_assert(offsetof(JointAccessoryRecord, FormulaL) == 312 && offsetof(JointAccessoryRecord, FormulaH) == 338);
static_assert(offsetof(JointAccessoryRecord, CorrMl) == 368 && offsetof(JointAccessoryRecord, AngoloDX) == 392);
static_assert(offsetof(JointAccessoryRecord, Step) == 408 && offsetof(JointAccessoryRecord, DimRif) == 420);
static_assert(offsetof(JointAccessoryRecord, FormulaR) == 424 && offsetof(JointAccessoryRecord, LimInfRange) == 456);
static_assert(offsetof(JointAccessoryRecord, Parametrica) == 472 && offsetof(JointAccessoryRecord, FormulaR2) == 476);
static_assert(offsetof(JointAccessoryRecord, LimInfRange2) == 504 && offsetof(JointAccessoryRecord, DimRif2) == 520);
static_assert(offsetof(JointAccessoryRecord, Virtual) == 524 && offsetof(JointAccessoryRecord, FormulaDist) == 528);
static_assert(offsetof(JointAccessoryRecord, DimRifDist) == 556 && sizeof(JointAccessoryRecord) == 560);
#endif
