// Values of profiles and series (PROFILI.XML; exposure categories in PRESSIONEVENTO.XML).
#include "libs/qvpdal/families/profile_values.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/families/catalogue.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

// Sizes count the terminator, so 31 holds a series or code of 30 characters. The same constants
// bound the texts sent to the queries and the text columns written into callers' buffers, so
// raising one also asks larger buffers of the callers.
constexpr uint16_t kCode = 31;
constexpr uint16_t kDescr = 101;
constexpr uint16_t kName = 51;
// GET_CATESP_FROM_PARAM is the one query below that comes from another file; Need() searches this
// file alone.
constexpr const char* kFile = "PROFILI.XML";

// A listing's first and next descriptors must name the same slot: the next descriptors carry no
// file or query, so the slot is what ties them to the rows that the first call opened. The two
// correction families have a slot each, so their listings do not share one.
constexpr Slot kRiportoSlot = FamilySlot(112);
constexpr Slot kSottozoccoloSlot = FamilySlot(113);
constexpr Slot kColourSlot = FamilySlot(114);
constexpr Slot kExposureSlot = FamilySlot(115);
constexpr Slot kFormUsesSlot = FamilySlot(116);
constexpr Slot kFacadeTypesSlot = FamilySlot(117);
constexpr Slot kDeflectionSlot = FamilySlot(118);

// A Val table lists a query's parameters in the order the query takes them, and the number is the
// position of the argument in the exported function. The two orders often differ, so a table has
// to be changed together with the query's SQL and the function's signature.
constexpr Val kSeries[] = {ArgText(0, kCode)};
constexpr Val kSeriesCode[] = {ArgText(0, kCode), ArgText(1, kCode)};

// One correction family: the single-row reader, the listing and the writer.
struct Correction {
  Descriptor get, first, next, set;
};
// The new correction (argument 1) is bound ahead of the series (argument 0), the reverse of the
// signature.
constexpr Val kCorrSet[] = {ArgFloat(1), ArgText(0, kCode)};
// Builds the tables and descriptors of one family by pasting names. With Name CorrRiporto and STEM
// "RIPORTO" it defines kCorrRiporto, whose reader is reported as "dalGetCorrRiporto" and runs
// GET_CORR_RIPORTO, while the listing runs GET_CORR_RIPORTO_ALL. In the single-row reader argument
// 0 is the key, so only argument 1 is written; in the listing argument 0 is an output and receives
// Serie. The stop argument follows these two, at position 2.
#define CORRECTION(Name, column, STEM, listSlot)                                                                        \
  constexpr Col k##Name##One[] = {{column, Dst::ArgFloat, 1}};                                                      \
  constexpr Col k##Name##Row[] = {{"Serie", Dst::ArgText, 0, 0, kCode}, {column, Dst::ArgFloat, 1}};                \
  constexpr Correction k##Name{                                                                                     \
      {.name = "dalGet" #Name, .shape = Shape::SingleRow, .file = kFile, .query = "GET_CORR_" STEM,                 \
       .slot = Slot::Shared, .values = kSeries, .columns = k##Name##One},                                           \
      {.name = "dalGet" #Name "_first", .shape = Shape::First, .file = kFile, .query = "GET_CORR_" STEM "_ALL",     \
       .slot = listSlot, .columns = k##Name##Row},                                                                      \
      {.name = "dalGet" #Name "_next", .shape = Shape::Next, .slot = listSlot, .columns = k##Name##Row, .stopArg = 2}, \
      {.name = "dalSet" #Name, .file = kFile, .query = "SET_CORR_" STEM, .values = kCorrSet}};
CORRECTION(CorrRiporto, "CorrRiporto", "RIPORTO", kRiportoSlot)
CORRECTION(CorrSottozoccolo, "CorrSottozoccolo", "SOTTOZOCCOLO", kSottozoccoloSlot)

constexpr Col kColour[] = {{"EreditaColore", Dst::ArgInt, 5},
                           {"ColDes", Dst::ArgText, 2, 0, kDescr},
                           {"CodCol", Dst::ArgText, 3, 0, kCode},
                           {"TrattDes", Dst::ArgText, 4, 0, kDescr}};
// requiredArgs is a bit mask over argument positions: 1 marks argument 0 (the series), 0b11 the
// first two, 0b100 the third. Here the code is not marked. Columns go to arguments by number and
// not by table order, so EreditaColore, listed first, ends in the last argument. The name given
// here differs from that of the exported function, dalGetEreditaColoreProfilo.
constexpr Descriptor kColourD{.name = "dalGet_Eredita_Profilo", .shape = Shape::SingleRow, .file = kFile,
                              .query = "GET_PROF_EREDITA_COLORE", .slot = kColourSlot, .open = OpenVia::Cache,
                              .values = kSeriesCode, .columns = kColour, .requiredArgs = 1};
constexpr Val kTreatKeys[] = {ArgText(0, kCode), ArgText(1, kCode), ArgText(2, kCode)};
// Arguments 0 to 2 are the keys, so the treated code is written to the fourth argument.
constexpr Col kTreated[] = {{"CodiceProfTrattato", Dst::ArgText, 3, 0, kCode}};
constexpr Descriptor kTreatedD{.name = "dalGetProfCodiceTratt", .shape = Shape::SingleRow, .file = kFile,
                               .query = "GET_PROF_CODE_TRATT", .slot = Slot::Shared, .open = OpenVia::Cache,
                               .values = kTreatKeys, .columns = kTreated};

// Arguments 1 and 2 change places here: a call with zone 3, site class 2 and roughness 4 binds 3,
// 4, 2. Putting the table in signature order would swap class and roughness in the query without
// any type error, as all three are integers.
constexpr Val kExposureKeys[] = {ArgInt(0), ArgInt(2), ArgInt(1)};
constexpr Col kExposure3[] = {{"DistMare", Dst::ArgFloat, 3}, {"AltSLM", Dst::ArgFloat, 4},
                              {"Codice", Dst::ArgText, 5, 0, 11}};
// The same columns as kExposure3, moved down by three: the next call has no key arguments, so the
// sea distance is argument 0 instead of 3. A column added to one table has to be added to the
// other with the matching shift.
constexpr Col kExposure0[] = {{"DistMare", Dst::ArgFloat, 0}, {"AltSLM", Dst::ArgFloat, 1},
                              {"Codice", Dst::ArgText, 2, 0, 11}};
constexpr Descriptor kExposureFirst{.name = "dalGetCatEsp_first", .shape = Shape::First, .file = "PRESSIONEVENTO.XML",
                                    .query = "GET_CATESP_FROM_PARAM", .slot = kExposureSlot, .values = kExposureKeys,
                                    .columns = kExposure3};
// The zone, class and roughness are not passed again; the rows are those selected by
// dalGetCatEsp_first. The stop argument comes after the three outputs, at position 3.
constexpr Descriptor kExposureNext{.name = "dalGetCatEsp_next", .shape = Shape::Next, .slot = kExposureSlot,
                                   .columns = kExposure0, .stopArg = 3};

// The order is length, text, series, code. dalUpd_pbl builds the parameter lists of INS_PROF_BL
// and DEL_PBL_LUNG by hand, so a change of order in this table or the next has to be made there as
// well.
constexpr Val kInsBar[] = {ArgFloat(2), ArgText(3, kName), ArgText(0, kCode), ArgText(1, kCode)};
constexpr Descriptor kInsBarD{.name = "dalIns_pbl", .file = kFile, .query = "INS_PROF_BL", .values = kInsBar};
// Unlike the insert, this query takes the keys first and the length last.
constexpr Val kDelBarLength[] = {ArgText(0, kCode), ArgText(1, kCode), ArgFloat(2)};
constexpr Descriptor kDelBarLengthD{.name = "dalDel_pbl_lung", .file = kFile, .query = "DEL_PBL_LUNG",
                                    .values = kDelBarLength};
// Takes only series and code, so no single length can be picked out with it; kDelBarLengthD is the
// descriptor for that.
constexpr Descriptor kDelBarsD{.name = "dalDel_pbl", .file = kFile, .query = "DEL_PBL", .values = kSeriesCode};

constexpr Col kOptim[] = {{"scarto_testa", Dst::ArgReal, 2}, {"scarto_coda", Dst::ArgReal, 3},
                          {"scarto_testa_arco", Dst::ArgReal, 4}, {"scarto_coda_arco", Dst::ArgReal, 5}};
constexpr Descriptor kOptimD{.name = "dalGetParametriOttimizzazioneProfili", .shape = Shape::SingleRow, .file = kFile,
                             .query = "GET_PROF_PARM_OTTIM", .slot = Slot::Shared, .open = OpenVia::Cache,
                             .values = kSeriesCode, .columns = kOptim, .requiredArgs = 0b11};
// The four new values come first (arguments 2 to 5) and the keys last, whereas the reader above
// binds only the keys and writes to the same four positions.
constexpr Val kOptimSet[] = {ArgReal(2), ArgReal(3), ArgReal(4), ArgReal(5), ArgText(0, kCode), ArgText(1, kCode)};
constexpr Descriptor kOptimSetD{.name = "dalUpd_par_ottim_prof_code", .file = kFile, .query = "UPD_PAR_OTTIM_PROF_CODE",
                                .values = kOptimSet};
constexpr Val kTreatment[] = {ArgText(0, kCode)};
constexpr Col kTreatOptim[] = {{"cr_scarto_testa", Dst::ArgReal, 1}, {"cr_scarto_coda", Dst::ArgReal, 2}};
// Keyed by the treatment alone, so the outputs start at argument 1. There are two offcuts here,
// against four for a profile.
constexpr Descriptor kTreatOptimD{.name = "dalGetParametriOttimizzazioneTrattamento", .shape = Shape::SingleRow,
                                  .file = kFile, .query = "GET_TRATT_PARM_OTTIM", .slot = Slot::Shared,
                                  .open = OpenVia::Cache, .values = kTreatment, .columns = kTreatOptim,
                                  .requiredArgs = 1};
constexpr Col kAssembly[] = {{"TempoAssemblaggio", Dst::ArgReal, 2}};
constexpr Descriptor kAssemblyD{.name = "dalGetProfTempoAssemblaggio", .shape = Shape::SingleRow, .file = kFile,
                                .query = "GET_PROF_TEMPO_ASSEMBLAGGIO", .slot = Slot::Shared, .values = kSeriesCode,
                                .columns = kAssembly, .requiredArgs = 0b11};
constexpr Col kCutting[] = {{"TempoTaglio", Dst::ArgReal, 0}};
// Has no values table: the query takes no parameters, and the single output is argument 0.
constexpr Descriptor kCuttingD{.name = "dalGetTempoTaglioProfili", .shape = Shape::SingleRow, .file = kFile,
                               .query = "GET_TEMPO_TAGLIO_PROFILI", .slot = Slot::Shared, .columns = kCutting};

constexpr Col kAngles[] = {{"AngoloPrev", Dst::ArgFloat, 2}, {"AngoloNext", Dst::ArgFloat, 3}};
constexpr Descriptor kAnglesD{.name = "dalGetProfAngles", .shape = Shape::SingleRow, .file = kFile,
                              .query = "GET_PROF_ANGOLI", .slot = Slot::Shared, .open = OpenVia::Cache,
                              .values = kSeriesCode, .columns = kAngles};
// The reader's outputs become inputs at the same positions, 2 and 3, and are bound ahead of the
// keys.
constexpr Val kAnglesSet[] = {ArgFloat(2), ArgFloat(3), ArgText(0, kCode), ArgText(1, kCode)};
constexpr Descriptor kAnglesSetD{.name = "dalSetProfAngles", .file = kFile, .query = "SET_PROF_ANGOLI",
                                 .values = kAnglesSet};
// Utilizzo number n goes to argument n + 2, because series, code and form hold positions 0 to 2:
// Utilizzo1 is argument 3 and Utilizzo10 argument 12. The width of 12 for Forma is that of the
// field in FormAndUseRow, terminator included.
constexpr Col kFormUses[] = {{"Forma", Dst::ArgText, 2, 0, 12}, {"Utilizzo1", Dst::ArgInt, 3},
                             {"Utilizzo2", Dst::ArgInt, 4},      {"Utilizzo3", Dst::ArgInt, 5},
                             {"Utilizzo4", Dst::ArgInt, 6},      {"Utilizzo5", Dst::ArgInt, 7},
                             {"Utilizzo6", Dst::ArgInt, 8},      {"Utilizzo7", Dst::ArgInt, 9},
                             {"Utilizzo8", Dst::ArgInt, 10},     {"Utilizzo9", Dst::ArgInt, 11},
                             {"Utilizzo10", Dst::ArgInt, 12}};
constexpr Descriptor kFormUsesD{.name = "dalGetProfFormaUtilizzo", .shape = Shape::SingleRow, .file = kFile,
                                .query = "GET_PROF_FORMA_UTILIZZO", .slot = Slot::Shared, .values = kSeriesCode,
                                .columns = kFormUses, .requiredArgs = 0b11};
// Thirteen parameters: the form, the ten uses in order, then the two keys. As the ten uses have
// one type, a slip in the numbering would compile and store a use in its neighbour's column.
constexpr Val kFormUsesSet[] = {ArgText(2, 12), ArgInt(3),  ArgInt(4),  ArgInt(5),         ArgInt(6),
                                ArgInt(7),      ArgInt(8),  ArgInt(9),  ArgInt(10),        ArgInt(11),
                                ArgInt(12),     ArgText(0, kCode), ArgText(1, kCode)};
// The mask also marks the form (bit 2), which is an input here; in the reader it is an output and
// is left unmarked.
constexpr Descriptor kFormUsesSetD{.name = "dalSetProfFormaUtilizzo", .file = kFile, .query = "SET_PROF_FORMA_UTILIZZO",
                                   .values = kFormUsesSet, .requiredArgs = 0b111};
// These columns fill fields of one record instead of separate arguments. The number is the
// position of the record pointer: 2 after series and code in the first call, 0 in the next call,
// where the keys are gone.
constexpr Col kFormUse2[] = {DAL_CI16(FormAndUseRow, Utilizzo, 2, "Utilizzo", 0),
                             DAL_CT(FormAndUseRow, Forma, 2, "Forma", 0)};
constexpr Col kFormUse0[] = {DAL_CI16(FormAndUseRow, Utilizzo, 0, "Utilizzo", 0),
                             DAL_CT(FormAndUseRow, Forma, 0, "Forma", 0)};
// 0b100 marks argument 2, the record that the columns are written into; series and code are not
// marked.
constexpr Descriptor kFormUseFirst{.name = "dalTrovaFormaUtilizzi_first", .shape = Shape::First, .file = kFile,
                                   .query = "GET_PROF_FORMA_USES", .slot = kFormUsesSlot, .open = OpenVia::Cache,
                                   .values = kSeriesCode, .columns = kFormUse2, .requiredArgs = 0b100};
// The record has moved to position 0, so its bit in the mask is now 1.
constexpr Descriptor kFormUseNext{.name = "dalTrovaFormaUtilizzi_next", .shape = Shape::Next, .slot = kFormUsesSlot,
                                  .columns = kFormUse0, .stopArg = 1, .requiredArgs = 1};

constexpr Val kKey[] = {ArgText(0, kName)};
constexpr Col kFacade1[] = {{"tipo_facciata", Dst::ArgText, 1, 0, kName}};
// Both calls of this listing can use kFacade1, because the next call keeps a placeholder at
// position 0 and the facade type stays argument 1. The other listings that take keys need two
// tables.
constexpr Descriptor kFacadeFirst{.name = "dalGetTipiFacciate_first", .shape = Shape::First, .file = kFile,
                                  .query = "GET_TIPI_FACCIATE", .slot = kFacadeTypesSlot, .values = kKey,
                                  .columns = kFacade1};
constexpr Descriptor kFacadeNext{.name = "dalGetTipiFacciate_next", .shape = Shape::Next, .slot = kFacadeTypesSlot,
                                 .columns = kFacade1, .stopArg = 2};
constexpr Descriptor kFacadeDel{.name = "dalDelTipiFacciate", .file = kFile, .query = "DEL_TIPI_FACCIATE",
                                .values = kKey};
// The facade type is bound before the key, the reverse of the signature.
constexpr Val kFacadeIns[] = {ArgText(1, kName), ArgText(0, kName)};
constexpr Descriptor kFacadeInsD{.name = "dalInsTipiFacciate", .file = kFile, .query = "INS_TIPI_FACCIATE",
                                 .values = kFacadeIns};
// There are no columns: nothing is copied out, and the answer is the call's result, that is,
// whether a row was found.
constexpr Descriptor kIsProfFacade{.name = "dalIsProfFacciata", .shape = Shape::SingleRow, .file = kFile,
                                   .query = "IS_PROF_FACCIATA", .slot = Slot::Shared, .values = kSeriesCode};
// The one argument is bound twice because the query takes two parameters, the first at the width
// of a code and the second at the width of a name.
constexpr Val kSeriesTwice[] = {ArgText(0, kCode), ArgText(0, kName)};
constexpr Descriptor kIsSerieFacade{.name = "dalIsSerieFacciata", .shape = Shape::SingleRow, .file = kFile,
                                    .query = "IS_SERIE_FACCIATA", .slot = Slot::Shared, .values = kSeriesTwice};

// The eight numeric columns, written once for both records. Record selects whose field is filled,
// so ModElasticita lands at offset 32 of InertiaParams but at offset 0 of InertiaValues. Both
// structs therefore have to keep the same field names.
#define INERTIA_COLUMNS(Record)                                                                                 \
  DAL_CR(Record, ModElasticita, 0, "ModElasticita", 0), DAL_CR(Record, FrecciaMaxMont, 0, "FrecciaMaxMont", 0), \
      DAL_CR(Record, FrecciaMaxTrvX, 0, "FrecciaMaxTrvX", 0),                                                   \
      DAL_CR(Record, FrecciaMaxTrvY, 0, "FrecciaMaxTrvY", 0), DAL_CR(Record, TensNormMax, 0, "TensNormMax", 0), \
      DAL_CR(Record, SafetyCoeff, 0, "SafetyCoeff", 0), DAL_CR(Record, AmpliCoeff, 0, "AmpliCoeff", 0),         \
      DAL_CR(Record, A, 0, "A", 0)
// The key is read from the same record that receives the result. Codice is not among the columns,
// so after a hit the record still holds the code it was asked with.
constexpr Val kInertiaCode[] = {DAL_FT(InertiaParams, Codice, 0)};
constexpr Col kInertiaCols[] = {INERTIA_COLUMNS(InertiaParams)};
constexpr Descriptor kInertiaD{.name = "dalParamMomInerzia", .shape = Shape::SingleRow, .file = kFile,
                               .query = "GET_MOM_INERZIA", .slot = Slot::Shared, .values = kInertiaCode,
                               .columns = kInertiaCols, .requiredArgs = 1};
constexpr Col kInertiaSerrCols[] = {INERTIA_COLUMNS(InertiaValues)};
// Takes no key; requiredArgs marks the record that is written.
constexpr Descriptor kInertiaSerrD{.name = "dalParamMomInerziaSerr", .shape = Shape::SingleRow, .file = kFile,
                                   .query = "GET_MOM_INERZIA_SERR", .slot = Slot::Shared, .columns = kInertiaSerrCols,
                                   .requiredArgs = 1};
// Used for both UPD_MOM_INERZIA and INS_MOM_INERZIA by dalInsParamMomInerzia, so the two queries
// must take the parameters in this one order: the eight numbers, then the code.
constexpr Val kInertiaSet[] = {DAL_FR(InertiaParams, ModElasticita, 0), DAL_FR(InertiaParams, FrecciaMaxMont, 0),
                               DAL_FR(InertiaParams, FrecciaMaxTrvX, 0), DAL_FR(InertiaParams, FrecciaMaxTrvY, 0),
                               DAL_FR(InertiaParams, TensNormMax, 0),    DAL_FR(InertiaParams, SafetyCoeff, 0),
                               DAL_FR(InertiaParams, AmpliCoeff, 0),     DAL_FR(InertiaParams, A, 0),
                               DAL_FT(InertiaParams, Codice, 0)};
constexpr Val kBandKey[] = {ArgInt(0)};
// In the first call the key is argument 0 and the four numbers follow at 1 to 4. kBand0 holds the
// same columns one position lower, for the next call that has no key.
constexpr Col kBand1[] = {{"MinL", Dst::ArgReal, 1}, {"MaxL", Dst::ArgReal, 2}, {"FValue", Dst::ArgReal, 3},
                          {"Correction", Dst::ArgReal, 4}};
constexpr Col kBand0[] = {{"MinL", Dst::ArgReal, 0}, {"MaxL", Dst::ArgReal, 1}, {"FValue", Dst::ArgReal, 2},
                          {"Correction", Dst::ArgReal, 3}};
constexpr Descriptor kBandFirst{.name = "dalParamMomInerziaFreccia_first", .shape = Shape::First, .file = kFile,
                                .query = "GET_MOM_INERZIA_FRECCIA", .slot = kDeflectionSlot, .open = OpenVia::Cache,
                                .values = kBandKey, .columns = kBand1};
constexpr Descriptor kBandNext{.name = "dalParamMomInerziaFreccia_next", .shape = Shape::Next, .slot = kDeflectionSlot,
                               .columns = kBand0, .stopArg = 4};
// The key goes last in the insert although it is the first argument. The numbers keep the order of
// the columns read above: MinL, MaxL, FValue, Correction.
constexpr Val kBandIns[] = {ArgReal(1), ArgReal(2), ArgReal(3), ArgReal(4), ArgInt(0)};
constexpr Descriptor kBandInsD{.name = "dalParamMomInerziaFrecciaInsertRecord", .file = kFile,
                               .query = "INS_MOM_INERZIA_FRECCIA", .values = kBandIns};
constexpr Descriptor kBandDelD{.name = "dalParamMomInerziaFrecciaDeleteRecord", .file = kFile,
                               .query = "DEL_MOM_INERZIA_FRECCIA", .values = kBandKey};

// Gives null when the query is not found. The functions that run several queries fetch them all
// through this before they open a transaction, so a missing one ends the call with -1 and no write
// begun.
const SqlTemplate* Need(const char* id) { return FindQuery(kFile, id); }

}  // namespace

extern "C" {

// DAL_RUN gets the addresses of the arguments in signature order, and the tables pick them by that
// position. Adding or moving a parameter in one of these wrappers means renumbering its
// descriptor's values, columns, stopArg and requiredArgs.
DAL_EXPORT int32_t dalGetCorrRiporto(const char* series, float* c) { DAL_RUN(kCorrRiporto.get, &series, &c); }
DAL_EXPORT int32_t dalGetCorrRiporto_first(char* series, float* c) { DAL_RUN(kCorrRiporto.first, &series, &c); }
DAL_EXPORT int32_t dalGetCorrRiporto_next(char* series, float* c, int32_t stop) {
  DAL_RUN(kCorrRiporto.next, &series, &c, &stop);
}
DAL_EXPORT int32_t dalSetCorrRiporto(const char* series, float c) { DAL_RUN(kCorrRiporto.set, &series, &c); }
DAL_EXPORT int32_t dalGetCorrSottozoccolo(const char* series, float* c) { DAL_RUN(kCorrSottozoccolo.get, &series, &c); }
DAL_EXPORT int32_t dalGetCorrSottozoccolo_first(char* series, float* c) { DAL_RUN(kCorrSottozoccolo.first, &series, &c); }
DAL_EXPORT int32_t dalGetCorrSottozoccolo_next(char* series, float* c, int32_t stop) {
  DAL_RUN(kCorrSottozoccolo.next, &series, &c, &stop);
}
DAL_EXPORT int32_t dalSetCorrSottozoccolo(const char* series, float c) { DAL_RUN(kCorrSottozoccolo.set, &series, &c); }

DAL_EXPORT int32_t dalGetEreditaColoreProfilo(const char* series, const char* code, char* colourDescr, char* colourCode,
                                              char* treatmentDescr, int32_t* inherit) {
  DAL_RUN(kColourD, &series, &code, &colourDescr, &colourCode, &treatmentDescr, &inherit);
}

DAL_EXPORT int32_t dalGetProfCodiceTratt(const char* series, const char* code, const char* treatment,
                                         char* treatedCode) {
  DAL_RUN(kTreatedD, &series, &code, &treatment, &treatedCode);
}

// Starts the listing and delivers its first row; later rows come from dalGetCatEsp_next, which
// relies on the slot filled here.
DAL_EXPORT int32_t dalGetCatEsp_first(int32_t zone, int32_t siteClass, int32_t roughness, float* seaDistance,
                                      float* altitude, char* category) {
  DAL_RUN(kExposureFirst, &zone, &siteClass, &roughness, &seaDistance, &altitude, &category);
}

DAL_EXPORT int32_t dalGetCatEsp_next(float* seaDistance, float* altitude, char* category, int32_t stop) {
  DAL_RUN(kExposureNext, &seaDistance, &altitude, &category, &stop);
}

DAL_EXPORT int32_t dalIns_pbl(const char* series, const char* code, float length, const char* text) {
  DAL_RUN(kInsBarD, &series, &code, &length, &text);
}

DAL_EXPORT int32_t dalDel_pbl_lung(const char* series, const char* code, float length) {
  DAL_RUN(kDelBarLengthD, &series, &code, &length);
}

DAL_EXPORT int32_t dalDel_pbl(const char* series, const char* code) { DAL_RUN(kDelBarsD, &series, &code); }

// Compares the stored lengths with the wanted ones and writes only the difference. With 6, 6.5 and
// 6.5 stored and 6, 7 and 7 wanted, it deletes 6.5 once, inserts 7 once with the text of the first
// 7, and leaves 6 alone. A length in both lists keeps its stored row, so the text passed with it
// is not written.
DAL_EXPORT int32_t dalUpd_pbl(const char* series, const char* code, const float* lengths, const char* const* texts,
                              int32_t count) {
  return Guarded("dalUpd_pbl", [&]() -> int32_t {
    const SqlTemplate* get = Need("GET_PROF_BL");
    const SqlTemplate* ins = Need("INS_PROF_BL");
    const SqlTemplate* del = Need("DEL_PBL_LUNG");
    if (!get || !ins || !del) return -1;
    // A null list or a count of zero or less gives an empty vector, and then all the stored
    // lengths of the profile are deleted.
    const std::vector<float> wanted(lengths, lengths + (lengths && count > 0 ? count : 0));
    // The lengths are compared as the floats they are given and stored as.
    ScopedTransaction tx(MainConnectionToExecute());
    // The rows are read after the transaction has begun, so the comparison and the writes based on
    // it belong together.
    Recordset rs(OpenRows(MainConnection(), *get, "GET_PROF_BL",
                          {BoundedText(series, kCode), BoundedText(code, kCode)}, false));
    std::vector<float> stored;
    // Without the cast an equal length could look different: 6.1 read as a double is not equal to
    // 6.1f, but cast to float it is. The whole listing is copied out before the first delete, so
    // the deletes do not alter what is being walked.
    for (; !rs.Eof(); rs.MoveNext()) stored.push_back(static_cast<float>(AsReal(rs.Field("Lung"))));
    auto has = [](const std::vector<float>& v, float x) { return std::find(v.begin(), v.end(), x) != v.end(); };
    std::vector<float> removed;
    for (float s : stored) {
      // The delete goes by length and not by row, so one call serves for a length that is stored
      // twice; `removed` prevents the second.
      if (has(wanted, s) || has(removed, s)) continue;
      ExecuteAction(MainConnectionToExecute(), *del, "DEL_PBL_LUNG",
                    {BoundedText(series, kCode), BoundedText(code, kCode), Value::Real(s)});
      removed.push_back(s);
    }
    std::vector<float> added;
    for (size_t i = 0; i < wanted.size(); ++i) {
      // The test is against the lengths as they were before the deletes. That is sound because a
      // wanted length is never deleted in the loop above. `added` drops repeats within the
      // caller's list, so the first entry wins.
      if (has(stored, wanted[i]) || has(added, wanted[i])) continue;
      // Texts run parallel to the lengths, so texts[i] must exist for each i below count unless
      // the whole array is null; then a null text is passed for each length.
      ExecuteAction(MainConnectionToExecute(), *ins, "INS_PROF_BL",
                    {Value::Real(wanted[i]), BoundedText(texts ? texts[i] : nullptr, kName), BoundedText(series, kCode),
                     BoundedText(code, kCode)});
      added.push_back(wanted[i]);
    }
    // Committed once, after both loops, so that a failure between a delete and an insert does not
    // leave half of the change behind.
    tx.Commit();
    return 1;
  });
}

DAL_EXPORT int32_t dalGetParametriOttimizzazioneProfili(const char* series, const char* code, double* headOffcut,
                                                        double* tailOffcut, double* arcHeadOffcut,
                                                        double* arcTailOffcut) {
  DAL_RUN(kOptimD, &series, &code, &headOffcut, &tailOffcut, &arcHeadOffcut, &arcTailOffcut);
}

DAL_EXPORT int32_t dalUpd_par_ottim_prof_code(const char* series, const char* code, double headOffcut,
                                              double tailOffcut, double arcHeadOffcut, double arcTailOffcut) {
  DAL_RUN(kOptimSetD, &series, &code, &headOffcut, &tailOffcut, &arcHeadOffcut, &arcTailOffcut);
}

DAL_EXPORT int32_t dalGetParametriOttimizzazioneTrattamento(const char* treatment, double* headOffcut,
                                                            double* tailOffcut) {
  DAL_RUN(kTreatOptimD, &treatment, &headOffcut, &tailOffcut);
}

DAL_EXPORT int32_t dalGetProfTempoAssemblaggio(const char* series, const char* code, double* assemblyTime) {
  DAL_RUN(kAssemblyD, &series, &code, &assemblyTime);
}

DAL_EXPORT int32_t dalGetTempoTaglioProfili(double* cuttingTime) { DAL_RUN(kCuttingD, &cuttingTime); }

DAL_EXPORT int32_t dalGetProfAngles(const char* series, const char* code, float* previous, float* next) {
  DAL_RUN(kAnglesD, &series, &code, &previous, &next);
}

DAL_EXPORT int32_t dalSetProfAngles(const char* series, const char* code, float previous, float next) {
  DAL_RUN(kAnglesSetD, &series, &code, &previous, &next);
}

DAL_EXPORT int32_t dalGetProfFormaUtilizzo(const char* series, const char* code, char* form, int32_t* use1,
                                           int32_t* use2, int32_t* use3, int32_t* use4, int32_t* use5, int32_t* use6,
                                           int32_t* use7, int32_t* use8, int32_t* use9, int32_t* use10) {
  DAL_RUN(kFormUsesD, &series, &code, &form, &use1, &use2, &use3, &use4, &use5, &use6, &use7, &use8, &use9, &use10);
}

DAL_EXPORT int32_t dalSetProfFormaUtilizzo(const char* series, const char* code, const char* form, int32_t use1,
                                           int32_t use2, int32_t use3, int32_t use4, int32_t use5, int32_t use6,
                                           int32_t use7, int32_t use8, int32_t use9, int32_t use10) {
  DAL_RUN(kFormUsesSetD, &series, &code, &form, &use1, &use2, &use3, &use4, &use5, &use6, &use7, &use8, &use9, &use10);
}

// Delivers one form and use per call, whereas dalGetProfFormaUtilizzo returns the form and ten
// uses from a single row.
DAL_EXPORT int32_t dalTrovaFormaUtilizzi_first(const char* series, const char* code, FormAndUseRow* row) {
  DAL_RUN(kFormUseFirst, &series, &code, &row);
}

DAL_EXPORT int32_t dalTrovaFormaUtilizzi_next(FormAndUseRow* row, int32_t stop) { DAL_RUN(kFormUseNext, &row, &stop); }

// Replaces the uses of a profile and sets its form. There are three outcomes: an empty list clears
// the uses and returns 0; one row with use 0 sets the form alone and returns the result of that
// update; otherwise the rows are inserted and the sum of the insert results is returned.
DAL_EXPORT int32_t dalInserisciFormaUtilizzi(const char* series, const char* code, const FormAndUseRow* rows,
                                             int32_t count) {
  return Guarded("dalInserisciFormaUtilizzi", [&]() -> int32_t {
    const SqlTemplate* del = Need("DEL_PROF_UTILIZZI");
    const SqlTemplate* form = Need("SET_PROF_FORMA");
    const SqlTemplate* ins = Need("INS_PROF_USES");
    if (!del || !form || !ins) return -1;
    // The profile is looked up first: nothing is deleted for one that is not in the catalogue.
    int32_t id = 0;
    // The id is needed by INS_PROF_USES, which is keyed by it, while the delete and the form
    // update go by series and code. An id of 0 is refused like a failed lookup.
    if (IdProfilo(series, code, &id) != 1 || id == 0) return -1;
    const Value s = BoundedText(series, kCode), c = BoundedText(code, kCode);
    ScopedTransaction tx(MainConnectionToExecute());
    ExecuteAction(MainConnectionToExecute(), *del, "DEL_PROF_UTILIZZI", {s, c});
    // An empty list still commits, as the delete is the wanted effect. The form is left as it was,
    // because there is no row to take one from.
    if (count <= 0 || !rows) {
      tx.Commit();
      return 0;
    }
    // The form belongs to the profile and not to a use, so it is taken from the first row; the
    // Forma of later rows is ignored.
    const int32_t formSet = ExecuteAction(MainConnectionToExecute(), *form, "SET_PROF_FORMA",
                                          {BoundedText(rows[0].Forma, sizeof rows[0].Forma), s, c});
    // A lone row with use 0 means "form without uses". The exception holds for a count of exactly
    // 1: in a longer list a use of 0 is inserted like the others.
    if (count == 1 && rows[0].Utilizzo == 0) {
      tx.Commit();
      return formSet;
    }
    int32_t stored = 0;
    // Repeated uses are not filtered out, so each row of the list leads to one insert.
    for (int32_t n = 0; n < count; ++n)
      stored += ExecuteAction(MainConnectionToExecute(), *ins, "INS_PROF_USES",
                              {Value::Int(id), Value::Int(rows[n].Utilizzo)});
    tx.Commit();
    return stored;
  });
}

DAL_EXPORT int32_t dalGetTipiFacciate_first(const char* key, char* facadeType) { DAL_RUN(kFacadeFirst, &key, &facadeType); }

// The first parameter is not read by the descriptor. It keeps the facade type at position 1 and
// stop at position 2, which kFacadeNext depends on.
DAL_EXPORT int32_t dalGetTipiFacciate_next(const char* unused, char* facadeType, int32_t stop) {
  DAL_RUN(kFacadeNext, &unused, &facadeType, &stop);
}

DAL_EXPORT int32_t dalDelTipiFacciate(const char* key) { DAL_RUN(kFacadeDel, &key); }

DAL_EXPORT int32_t dalInsTipiFacciate(const char* key, const char* facadeType) {
  DAL_RUN(kFacadeInsD, &key, &facadeType);
}

DAL_EXPORT int32_t dalIsProfFacciata(const char* series, const char* code) { DAL_RUN(kIsProfFacade, &series, &code); }

DAL_EXPORT int32_t dalIsSerieFacciata(const char* series) { DAL_RUN(kIsSerieFacade, &series); }

// The record is both input and output: the caller sets Codice, and the numbers are filled in
// beside it.
DAL_EXPORT int32_t dalParamMomInerzia(InertiaParams* params) {
  const void* args[] = {&params};
  const int32_t r = Run(kInertiaD, args);
  // Only the result 0 clears the record; a negative result does not reach the memset. The code is
  // wiped as well, so it has to be set again before the record is reused for another lookup.
  if (r == 0) {
    // No row: an empty code and zeros, as the caller's record tells "not found".
    std::memset(params, 0, sizeof *params);
  }
  return r;
}

// Updates the row of the code when there is one and inserts it otherwise, so callers need not know
// which applies. The result is that of the write.
DAL_EXPORT int32_t dalInsParamMomInerzia(const InertiaParams* params) {
  return Guarded("dalInsParamMomInerzia", [&]() -> int32_t {
    if (!params) return -1;
    const SqlTemplate* upd = Need("UPD_MOM_INERZIA");
    const SqlTemplate* ins = Need("INS_MOM_INERZIA");
    if (!upd || !ins) return -1;
    // The test and the write in one transaction; a failed test writes nothing.
    ScopedTransaction tx(MainConnectionToExecute());
    // The lookup goes through a copy holding only the code, because dalParamMomInerzia overwrites
    // its record with the stored numbers or with zeros. The caller's values must survive until
    // they are bound below.
    InertiaParams probe = {};
    std::memcpy(probe.Codice, params->Codice, sizeof probe.Codice);
    const int32_t found = dalParamMomInerzia(&probe);
    // A failed lookup must not be taken for "no row", or the insert could add a second row for a
    // code that exists. The return comes before Commit.
    if (found < 0) return -1;
    // The tables expect the address of each argument, so this is the address of the pointer, just
    // as the DAL_RUN wrappers pass it.
    const void* args[] = {&params};
    const int32_t n = ExecuteAction(MainConnectionToExecute(), found == 1 ? *upd : *ins,
                                    found == 1 ? "UPD_MOM_INERZIA" : "INS_MOM_INERZIA", Values(kInertiaSet, args));
    tx.Commit();
    return n;
  });
}

DAL_EXPORT int32_t dalParamMomInerziaSerr(InertiaValues* values) { DAL_RUN(kInertiaSerrD, &values); }

DAL_EXPORT int32_t dalParamMomInerziaFreccia_first(int32_t key, double* minL, double* maxL, double* value,
                                                   double* correction) {
  DAL_RUN(kBandFirst, &key, &minL, &maxL, &value, &correction);
}

// Continues the bands of the key given to dalParamMomInerziaFreccia_first; the key is not passed
// again.
DAL_EXPORT int32_t dalParamMomInerziaFreccia_next(double* minL, double* maxL, double* value, double* correction,
                                                  int32_t stop) {
  DAL_RUN(kBandNext, &minL, &maxL, &value, &correction, &stop);
}

// Runs the insert query directly, without the lookup that dalInsParamMomInerzia does first.
DAL_EXPORT int32_t dalParamMomInerziaFrecciaInsertRecord(int32_t key, double minL, double maxL, double value,
                                                         double correction) {
  DAL_RUN(kBandInsD, &key, &minL, &maxL, &value, &correction);
}

// The key is the only parameter, so a single band cannot be named by its limits.
DAL_EXPORT int32_t dalParamMomInerziaFrecciaDeleteRecord(int32_t key) { DAL_RUN(kBandDelD, &key); }

}  // extern "C"
