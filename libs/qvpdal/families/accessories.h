#pragma once
// The accessory catalogue: accessories of brands and series, their lists, colours and treatments,
// standard variables, filters, linked accessories and stock codes.
//
// Results as the other readers: 1 a row, 0 no (further) row, -1 a missing query or a failure
// already reported; writers and counts give their numbers. Text buffers without a size argument
// must hold the documented width (the column's width and the terminator): longer values are cut.
#include "libs/qvpdal/qvpdal.h"

#ifdef __cplusplus
extern "C" {
#endif

// The full row of an accessory (440 bytes). Texts include their terminator.
typedef struct AccessoryRow {
  char Marca[30];
  char Serie[31];
  char Codice[31];
  char Categoria[30];
  char Descrizione[101];
  int32_t UnVend;  // whole sale unit, or its hundredths negated (0.5 is -50)
  int32_t FlagTratt;
  char GruppoStampa[31];
  int32_t UnMis;   // 1 piece, 2 linear metre, 3 square metre, 4 gasket; 10 profile, 11 glass, 12 panel
  char Filtro[37];
  char DescrFiltro[101];
  int32_t Sostituisci;
  double TempoMontaggio;
  double TempoLavorazione;
  int32_t virtual_;  // the column "virtual"
} AccessoryRow;

// A treatment and colour of an accessory (224 bytes).
typedef struct AccessoryColourRow {
  char TrattSup[21];
  char CodiceAccTrattato[31];
  char Colore[31];
  char CodiceAccCol[31];
  char Descr[102];
  int32_t DefTratt;
  int32_t DefCol;
} AccessoryColourRow;

// A standard variable; variabile_standard_eq holds up to 255 characters.
typedef struct StandardVariableRow {
  char nome[26];
  char descrizione[54];
  int32_t nozero;
  int32_t noedit;
  char valore[104];
  int32_t predefinito;
  char variabile_standard_eq[256];
} StandardVariableRow;

// The treated and coloured codes of an accessory; CodiceAccCol holds up to 30 characters.
typedef struct AccessoryTreatedCodes {
  char code[31];
  char CodiceAccCol[31];
} AccessoryTreatedCodes;

// One item of the filter lookup (244 bytes): kind 1-4 a fitting (three keys), 10 a profile
// (second and third key); the filter fields are written when a filter applies.
typedef struct FilterLookupItem {
  int32_t kind;
  char key1[31];
  char key2[31];
  char key3[34];
  int32_t TipoFiltro;
  char Filtro[37];
  char DescrFiltro[103];
} FilterLookupItem;

// A linked accessory and the rules of its application (528 bytes).
typedef struct AccessoryRuleRow {
  int32_t Tipo;
  char Marca[31];
  char Serie[31];
  char Codice[31];
  char ItemDescr[101];
  char Categoria[30];
  char Classe[32];
  int32_t UnVend;
  int32_t NeedColor;
  int32_t NumBase;
  int32_t Opzionale;
  int32_t DimCalc;
  char FormulaL[26];
  char FormulaH[26];
  char FormulaR[28];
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
  char FormulaDist[28];
  int32_t DimRifDist;
} AccessoryRuleRow;

// A colour (134 bytes) and a colour type (32 bytes).
typedef struct ColourNameRow {
  char Codice[31];
  char Descr[101];
  int16_t Tipo;
} ColourNameRow;
typedef struct ColourTypeRow {
  char Descr[30];
  int16_t Tipo;
} ColourTypeRow;

// Ids, brands, series, classes of use. Class of use: 31 bytes; brand 30, series and code 31.
DAL_EXPORT int32_t IdAccessorio(const char* brand, const char* series, const char* code, int32_t* id);
// The filter of an id: description (translated) and group, each into a buffer of `size` bytes.
DAL_EXPORT int32_t FiltroDaId(const char* filterId, char* description, int32_t descriptionSize, char* group,
                              int32_t groupSize);
DAL_EXPORT int32_t dalGetAccLevelId(const char* brand, const char* series, const char* code, int32_t* levelId,
                                    char* classOfUse);
DAL_EXPORT int32_t dalGetAccMarca_first(char* brand);
DAL_EXPORT int32_t dalGetAccMarca_next(char* brand, int32_t stop);
DAL_EXPORT int32_t dalGetAccSerie_first(const char* brand, char* series);
DAL_EXPORT int32_t dalGetAccSerie_next(char* series, int32_t stop);
DAL_EXPORT int32_t dalGetAccMs_first(const char* brand, const char* series, int32_t unused, AccessoryRow* row);
DAL_EXPORT int32_t dalGetAccMs_next(AccessoryRow* row, int32_t stop);
DAL_EXPORT int32_t dalGetAccUsaUnVend(const char* brand, const char* series, const char* code, int32_t* usesSaleUnit);
DAL_EXPORT int32_t dalGetClasseUsoAccessori_first(char* classOfUse, int32_t* levelId, int32_t* maxOrderLevel);
DAL_EXPORT int32_t dalGetClasseUsoAccessori_next(char* classOfUse, int32_t* levelId, int32_t* maxOrderLevel,
                                                 int32_t stop);
// Whether the accessory has a row; the substitution flag goes to `flag` when it is not null.
DAL_EXPORT int32_t dalGetFlagSostituisci(int32_t* flag, const char* brand, const char* series, const char* code);

// Lists of accessories by brand (the selection: a brand, "%" for every brand).
DAL_EXPORT int32_t dalAccall_first(AccessoryRow* row, const char* selection);
DAL_EXPORT int32_t dalAccall_next(AccessoryRow* row, int32_t stop);
// The categories: a list of category codes separated by commas, each optionally in single quotes.
DAL_EXPORT int32_t dalAccallCatSpec_first(AccessoryRow* row, const char* categories);
DAL_EXPORT int32_t dalAccallCatSpec_next(AccessoryRow* row, int32_t stop);
DAL_EXPORT int32_t dalAccgask_first(AccessoryRow* row, const char* selection);
DAL_EXPORT int32_t dalAccgask_next(AccessoryRow* row, int32_t stop);
DAL_EXPORT int32_t dalAccml_first(AccessoryRow* row, const char* selection);
DAL_EXPORT int32_t dalAccml_next(AccessoryRow* row, int32_t stop);
DAL_EXPORT int32_t dalAccmq_first(AccessoryRow* row, const char* selection);
DAL_EXPORT int32_t dalAccmq_next(AccessoryRow* row, int32_t stop);
DAL_EXPORT int32_t dalAccpiece_first(AccessoryRow* row, const char* selection);
DAL_EXPORT int32_t dalAccpiece_next(AccessoryRow* row, int32_t stop);

// Colours and treatments of an accessory; accessories for glass, panels and profiles; raw cost.
DAL_EXPORT int32_t dalAcccol_first(const char* brand, const char* series, const char* code, AccessoryColourRow* row);
DAL_EXPORT int32_t dalAcccol_next(AccessoryColourRow* row, int32_t stop);
DAL_EXPORT int32_t dalAccglass_first(AccessoryRow* row, const char* selection);
DAL_EXPORT int32_t dalAccglass_next(AccessoryRow* row, int32_t stop);
DAL_EXPORT int32_t dalAccpan_first(AccessoryRow* row, const char* selection);
DAL_EXPORT int32_t dalAccpan_next(AccessoryRow* row, int32_t stop);
DAL_EXPORT int32_t dalAccprof_first(AccessoryRow* row, const char* selection);
DAL_EXPORT int32_t dalAccprof_next(AccessoryRow* row, int32_t stop);
DAL_EXPORT int32_t dalAccraw(const char* brand, const char* series, const char* code, double* rawCost);

// Standard variables: by name pattern (and group key); the equivalent of a variable by key.
DAL_EXPORT int32_t dalGet_VarEq_first(const char* selection, StandardVariableRow* row);
DAL_EXPORT int32_t dalGet_VarEq_next(StandardVariableRow* row, int32_t stop);
DAL_EXPORT int32_t dalGet_Var_first(const char* selection, int32_t key, StandardVariableRow* row);
DAL_EXPORT int32_t dalGet_Var_next(StandardVariableRow* row, int32_t stop);
DAL_EXPORT int32_t dalUpdVar(int32_t key, const char* value);

// Accessory information. Treated code: 31 bytes; other class: 31 bytes.
DAL_EXPORT int32_t dalGet_fst(const char* brand, const char* series, const char* code, const char* treatment,
                              char* treatedCode, int32_t unused);
DAL_EXPORT int32_t dalGet_fstc(const char* brand, const char* series, const char* code, const char* treatment,
                               const char* colour, AccessoryTreatedCodes* codes);
DAL_EXPORT int32_t dalListaAccAltreClassi_first(const char* brand, const char* series, const char* code,
                                                char* otherClass);
DAL_EXPORT int32_t dalListaAccAltreClassi_next(char* otherClass, int32_t stop);
DAL_EXPORT int32_t dalSostituisciAccessorio(const char* brand, const char* series, const char* code);
DAL_EXPORT int32_t dalTrovaAccInfo(const char* brand, const char* series, const char* code, AccessoryRow* row);
DAL_EXPORT int32_t dalTrovaNonAccInfo(const char* series, const char* code, AccessoryRow* row);

// Filters. Code: 37 bytes, description (translated): 101 bytes.
DAL_EXPORT int32_t dalFiltriApplicati(int32_t what);
DAL_EXPORT int32_t dalGetDescrFiltro(const char* code, char* description, int32_t* group);
DAL_EXPORT int32_t dalGetFiltroPerTipo_first(int32_t group, char* code, char* description);
DAL_EXPORT int32_t dalGetFiltroPerTipo_next(char* code, char* description, int32_t stop);
DAL_EXPORT int32_t dalTrovaFiltroPerCodice(FilterLookupItem* items, int32_t count);

// Linked accessories.
DAL_EXPORT int32_t dalHaAccCollegati(const char* brand, const char* series, const char* code);
DAL_EXPORT int32_t dalListaAccCollegati_first(const char* brand, const char* series, const char* code,
                                              AccessoryRuleRow* row, int32_t* replacesParent);
DAL_EXPORT int32_t dalListaAccCollegati_next(AccessoryRuleRow* row, int32_t* replacesParent, int32_t stop);

// Colour and treatment ids, stock codes (51 bytes), treated accessories of a profile system.
DAL_EXPORT int32_t GetColorIdByCode(const char* code, int32_t* id);
DAL_EXPORT int32_t GetTrattSupIdByCode(const char* code, int32_t* id);
DAL_EXPORT int32_t GetStockCodeFit(const char* brand, const char* series, const char* code, const char* treatment,
                                   const char* colour, char* stockCode);
DAL_EXPORT int32_t GetStockCodeGla(const char* series, const char* code, const char* treatment, char* stockCode);
DAL_EXPORT int32_t GetStockCodePan(const char* series, const char* code, const char* treatment, char* stockCode);
DAL_EXPORT int32_t GetStockCodeProf(const char* series, const char* code, const char* treatment1,
                                    const char* treatment2, const char* colour1, const char* colour2, double length,
                                    char* stockCode);
DAL_EXPORT int32_t dalSorbel400_first(const char* brand, const char* series, const char* code, char* treatment,
                                      int32_t unused1, char* treatedCode, int32_t unused2);
DAL_EXPORT int32_t dalSorbel400_next(char* treatment, int32_t unused1, char* treatedCode, int32_t unused2,
                                     int32_t stop);

// Colours and treatments. Texts: RGB or texture 256 bytes, treatment code 21, description 256.
DAL_EXPORT int32_t dalColnames_first(ColourNameRow* row);
DAL_EXPORT int32_t dalColnames_next(ColourNameRow* row, int32_t stop);
DAL_EXPORT int32_t dalColtypes_first(ColourTypeRow* row);
DAL_EXPORT int32_t dalColtypes_next(ColourTypeRow* row, int32_t stop);
DAL_EXPORT int32_t dalGetClasseTratt_first(const char* selection, char* className, int32_t size);
DAL_EXPORT int32_t dalGetClasseTratt_next(char* className, int32_t size, int32_t stop);
DAL_EXPORT int32_t dalGetColNameRgbOrTexture(const char* colour, char* rgbOrTexture);
DAL_EXPORT int32_t dalGetColTypeRgbOrTexture(const char* colourType, char* rgbOrTexture);
DAL_EXPORT int32_t dalGet_CodiceTratt(const char* key, char* treatmentCode);
DAL_EXPORT int32_t dalGet_tdsc(int32_t key, char* description, int32_t unused);

#ifdef __cplusplus
}  // extern "C"

#include <cstddef>
static_assert(sizeof(AccessoryRow) == 440 && offsetof(AccessoryRow, UnVend) == 224 &&
                  offsetof(AccessoryRow, GruppoStampa) == 232 && offsetof(AccessoryRow, UnMis) == 264 &&
                  offsetof(AccessoryRow, Filtro) == 268 && offsetof(AccessoryRow, DescrFiltro) == 305 &&
                  offsetof(AccessoryRow, Sostituisci) == 408 && offsetof(AccessoryRow, TempoMontaggio) == 416 &&
                  offsetof(AccessoryRow, virtual_) == 432,
              "AccessoryRow layout");
static_assert(sizeof(AccessoryColourRow) == 224 && offsetof(AccessoryColourRow, Descr) == 114 &&
                  offsetof(AccessoryColourRow, DefTratt) == 216 && offsetof(AccessoryColourRow, DefCol) == 220,
              "AccessoryColourRow layout");
static_assert(offsetof(StandardVariableRow, nozero) == 80 && offsetof(StandardVariableRow, valore) == 88 &&
                  offsetof(StandardVariableRow, predefinito) == 192 &&
                  offsetof(StandardVariableRow, variabile_standard_eq) == 196,
              "StandardVariableRow layout");
static_assert(offsetof(AccessoryTreatedCodes, CodiceAccCol) == 31, "AccessoryTreatedCodes layout");
static_assert(sizeof(FilterLookupItem) == 244 && offsetof(FilterLookupItem, key3) == 66 &&
                  offsetof(FilterLookupItem, TipoFiltro) == 100 && offsetof(FilterLookupItem, Filtro) == 104 &&
                  offsetof(FilterLookupItem, DescrFiltro) == 141,
              "FilterLookupItem layout");
static_assert(sizeof(AccessoryRuleRow) == 528 && offsetof(AccessoryRuleRow, UnVend) == 260 &&
                  offsetof(AccessoryRuleRow, CorrMl) == 360 && offsetof(AccessoryRuleRow, AngoloDX) == 384 &&
                  offsetof(AccessoryRuleRow, Step) == 408 && offsetof(AccessoryRuleRow, NumMax) == 416 &&
                  offsetof(AccessoryRuleRow, LimInfRange) == 424 && offsetof(AccessoryRuleRow, Parametrica) == 440 &&
                  offsetof(AccessoryRuleRow, FormulaR2) == 444 && offsetof(AccessoryRuleRow, LimInfRange2) == 472 &&
                  offsetof(AccessoryRuleRow, DimRif2) == 488 && offsetof(AccessoryRuleRow, FormulaDist) == 492 &&
                  offsetof(AccessoryRuleRow, DimRifDist) == 520,
              "AccessoryRuleRow layout");
static_assert(sizeof(ColourNameRow) == 134 && offsetof(ColourNameRow, Tipo) == 132 && sizeof(ColourTypeRow) == 32 &&
                  offsetof(ColourTypeRow, Tipo) == 30,
              "colour row layouts");
#endif
