// Thermal transmittance: the reference tables (profiles, materials, shutter resistances, variants,
// Uw limits) and the shading lists.
#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/families/thermal.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

// Ties exported C functions to named queries by way of constexpr descriptors. A descriptor lists
// the values a query takes and the columns it gives back, both bound to function arguments by
// index. Its wrapper passes the addresses of its arguments to DAL_RUN in that order, so indexes,
// masks and argument lists have to change together. Single-row lookups use Slot::Shared. A list
// keeps its place in a slot of its own between calls: _first opens it with the query and _next
// carries on from there, so _first has to be called before _next.
constexpr const char* kFile = "TERMOTRASM.XML";
constexpr uint16_t kCode = 31;  // a series or code: 30 characters
// Each list has its own slot number, so several lists can be open at once. Reusing a number, here
// or among 219 to 224 in thermal_values.cpp, would let one list replace the rows of another.
constexpr Slot kMaterials = FamilySlot(197);
constexpr Slot kRsh = FamilySlot(198);
constexpr Slot kVariants = FamilySlot(199);
constexpr Slot kUw = FamilySlot(214);
constexpr Slot kShading[] = {FamilySlot(215), FamilySlot(216), FamilySlot(217), FamilySlot(218)};

// Serves both lookups below, whose arguments 0 and 1 are serie and codice. The order of the
// entries is the order in which the query gets its values.
constexpr Val kSerieCode[] = {ArgText(0, kCode), ArgText(1, kCode)};
constexpr Val kSerie[] = {ArgText(0, kCode)};
constexpr Col kLine[] = {{"LineaEstetica", Dst::ArgText, 2, 0, DAL_TT_LINE}};
// Bit i of requiredArgs stands for argument i, so 0b111 asks for serie, codice and the output
// pointer.
constexpr Descriptor kGetLine{.name = "dalGetLineaEsteticaTermoTrasmittanzaBySerieCode", .shape = Shape::SingleRow,
                              .file = kFile, .query = "GET_LINEA_ESTETICA_TT_BY_SERIE_CODE", .slot = Slot::Shared,
                              .values = kSerieCode, .columns = kLine, .requiredArgs = 0b111};
constexpr Col kBreak[] = {{"b_taglio_termico", Dst::ArgReal, 2}};
constexpr Descriptor kGetBreak{.name = "dalGetTaglioTermicoProfilo", .shape = Shape::SingleRow, .file = kFile,
                               .query = "GET_TAGLIO_TERMICO_PROF", .slot = Slot::Shared, .values = kSerieCode,
                               .columns = kBreak, .requiredArgs = 0b111};
// Outputs start at 1 because serie is argument 0. The caller's two text buffers must have room for
// DAL_TT_TEXT, the size MaterialOf in thermal_values.cpp gives them.
constexpr Col kMaterial[] = {{"IdMateriale", Dst::ArgInt, 1},
                             {"Descrizione", Dst::ArgText, 2, 0, DAL_TT_TEXT},
                             {"KeyId", Dst::ArgText, 3, 0, DAL_TT_TEXT}};
// All four arguments are required, so a caller that wants just the id must still supply both text
// buffers.
constexpr Descriptor kGetMaterial{.name = "dalGetMaterialeBySerie", .shape = Shape::SingleRow, .file = kFile,
                                  .query = "GET_MATERIALE_BY_SERIE", .slot = Slot::Shared, .open = OpenVia::Cache,
                                  .values = kSerie, .columns = kMaterial, .requiredArgs = 0b1111};

// A list reader pair `<base>_first`/`<base>_next`: its query, slot, columns.
#define LIST_PAIR(base, query_id, list_slot, cols, required, stop)                                              \
  constexpr Descriptor base##_first_d{.name = #base "_first", .shape = Shape::First, .file = kFile,             \
                                      .query = query_id, .slot = list_slot, .columns = cols,                    \
                                      .requiredArgs = required};                                                \
  constexpr Descriptor base##_next_d {                                                                          \
    .name = #base "_next", .shape = Shape::Next, .slot = list_slot, .columns = cols, .stopArg = stop            \
  }

// The same columns serve _first and _next, because neither has an input ahead of its outputs.
// stopFlag follows the last output, so stopArg equals the number of columns: 2 here, 1 for the
// variants, 3 for the Uw limits.
constexpr Col kMaterialRow[] = {{"KeyId", Dst::ArgText, 0, 0, DAL_TT_TEXT}, {"PkId", Dst::ArgInt, 1}};
LIST_PAIR(dalGetMaterialeList, "GET_MATERIALE_LIST", kMaterials, kMaterialRow,
          0b11, 2);
constexpr Col kRshRow[] = {{"KeyId", Dst::ArgText, 0, 0, DAL_TT_TEXT}, {"Rsh", Dst::ArgReal, 1}};
LIST_PAIR(dalGetRshFactorList, "GET_RSH_LIST", kRsh, kRshRow, 0b11, 2);
constexpr Col kVariantRow[] = {{"Variante", Dst::ArgText, 0, 0, DAL_TT_VARIANT}};
LIST_PAIR(dalGetTermotrasmVariantiList, "GET_VARIANT_LIST", kVariants,
          kVariantRow, 0b1, 1);
constexpr Col kUwRow[] = {{"Descrizione", Dst::ArgText, 0, 0, DAL_TT_TEXT},
                          {"TrasmTermica", Dst::ArgReal, 1},
                          {"UgMax", Dst::ArgReal, 2}};
LIST_PAIR(dalGetUwFactorList, "GET_UW_LIST", kUw, kUwRow, 0b111, 3);
// One row layout for the four shading lists, which differ in query and slot.
constexpr Col kShadingRow[] = {{"KeyId", Dst::ArgText, 0, 0, DAL_TT_TEXT}, {"Valore", Dst::ArgInt, 1}};
LIST_PAIR(dalGetSchermaturaColoreList, "GET_SCHERMATURA_COLORE_LIST",
          kShading[0], kShadingRow, 0b11, 2);
LIST_PAIR(dalGetSchermaturaFattoreSolareGList,
          "GET_SCHERMATURA_FATTORESOLAREG_LIST", kShading[1], kShadingRow, 0b11, 2);
LIST_PAIR(dalGetSchermaturaPosizioneList,
          "GET_SCHERMATURA_POSIZIONE_LIST", kShading[2], kShadingRow, 0b11, 2);
LIST_PAIR(dalGetSchermaturaTrasparenzaList,
          "GET_SCHERMATURA_TRASPARENZA_LIST", kShading[3], kShadingRow, 0b11, 2);

// A write: three values go in and no column comes out.
constexpr Val kFactor[] = {ArgText(0, DAL_TT_TEXT), ArgReal(1), ArgReal(2)};
constexpr Descriptor kInsFactor{.name = "dalInsTTFactor", .file = kFile, .query = "INS_FACTOR", .values = kFactor};
// The query order differs from the argument order: idMateriale, argument 1, is bound first and
// serie, argument 0, second. Sorting the entries by index would swap the two values in the
// statement.
constexpr Val kMaterialOfSerie[] = {ArgInt(1), ArgText(0, kCode)};
// Mask 1 covers serie alone, as idMateriale is passed by value and cannot be null.
constexpr Descriptor kUpdMaterial{.name = "dalUpdMaterialeBySerie", .file = kFile, .query = "UPD_MATERIALE_BY_SERIE",
                                  .values = kMaterialOfSerie, .requiredArgs = 1, .missing = 0};
constexpr Val kTauRhoKeys[] = {ArgInt(0), ArgInt(1)};
constexpr Col kTauRho[] = {{"Trasmittanza", Dst::ArgReal, 2}, {"Riflettanza", Dst::ArgReal, 3}};
// 0b1100 marks arguments 2 and 3, the two output pointers; the ids before them are plain integers.
constexpr Descriptor kGetTauRho{.name = "dalGetSchermaturaTauRho", .shape = Shape::SingleRow, .file = kFile,
                                .query = "GET_SCHERMATURA_TAURHO", .slot = Slot::Shared, .values = kTauRhoKeys,
                                .columns = kTauRho, .requiredArgs = 0b1100};

}  // namespace

// The wrappers hand the addresses of their arguments to the descriptor of their name.
#define LIST_EXPORT(name, params, ...)   \
  DAL_EXPORT int32_t name params {    \
    DAL_RUN(name##_d, __VA_ARGS__);     \
  }

extern "C" {

DAL_EXPORT int32_t dalGetLineaEsteticaTermoTrasmittanzaBySerieCode(const char* serie, const char* codice,
                                                                   char* lineaEstetica) {
  // Pointer parameters are passed by address too, so &serie is a const char**. The position in
  // this list is the index that values, columns and requiredArgs refer to.
  DAL_RUN(kGetLine, &serie, &codice, &lineaEstetica);
}

DAL_EXPORT int32_t dalGetTaglioTermicoProfilo(const char* serie, const char* codice, double* bTaglioTermico) {
  DAL_RUN(kGetBreak, &serie, &codice, &bTaglioTermico);
}

DAL_EXPORT int32_t dalGetMaterialeBySerie(const char* serie, int32_t* idMateriale, char* descrizione, char* keyId) {
  DAL_RUN(kGetMaterial, &serie, &idMateriale, &descrizione, &keyId);
}

// The macro appends _d to the name, so it must be a LIST_PAIR base plus _first or _next, or it
// will not compile. In a _next function stopFlag comes last, at the index stopArg gives: 2 for
// keyId, pkId, stopFlag.
LIST_EXPORT(dalGetMaterialeList_first, (char* keyId, int32_t* pkId), &keyId, &pkId)
LIST_EXPORT(dalGetMaterialeList_next, (char* keyId, int32_t* pkId, int32_t stopFlag), &keyId, &pkId, &stopFlag)
LIST_EXPORT(dalGetRshFactorList_first, (char* keyId, double* rsh), &keyId, &rsh)
LIST_EXPORT(dalGetRshFactorList_next, (char* keyId, double* rsh, int32_t stopFlag), &keyId, &rsh, &stopFlag)
LIST_EXPORT(dalGetTermotrasmVariantiList_first, (char* variante), &variante)
LIST_EXPORT(dalGetTermotrasmVariantiList_next, (char* variante, int32_t stopFlag), &variante, &stopFlag)
LIST_EXPORT(dalGetUwFactorList_first, (char* descrizione, double* trasmTermica, double* ugMax), &descrizione,
         &trasmTermica, &ugMax)
LIST_EXPORT(dalGetUwFactorList_next, (char* descrizione, double* trasmTermica, double* ugMax, int32_t stopFlag),
         &descrizione, &trasmTermica, &ugMax, &stopFlag)
LIST_EXPORT(dalGetSchermaturaColoreList_first, (char* keyId, int32_t* valore), &keyId, &valore)
LIST_EXPORT(dalGetSchermaturaColoreList_next, (char* keyId, int32_t* valore, int32_t stopFlag), &keyId, &valore,
         &stopFlag)
LIST_EXPORT(dalGetSchermaturaFattoreSolareGList_first, (char* keyId, int32_t* valore), &keyId, &valore)
LIST_EXPORT(dalGetSchermaturaFattoreSolareGList_next, (char* keyId, int32_t* valore, int32_t stopFlag), &keyId,
         &valore, &stopFlag)
LIST_EXPORT(dalGetSchermaturaPosizioneList_first, (char* keyId, int32_t* valore), &keyId, &valore)
LIST_EXPORT(dalGetSchermaturaPosizioneList_next, (char* keyId, int32_t* valore, int32_t stopFlag), &keyId, &valore,
         &stopFlag)
LIST_EXPORT(dalGetSchermaturaTrasparenzaList_first, (char* keyId, int32_t* valore), &keyId, &valore)
LIST_EXPORT(dalGetSchermaturaTrasparenzaList_next, (char* keyId, int32_t* valore, int32_t stopFlag), &keyId, &valore,
         &stopFlag)

DAL_EXPORT int32_t dalInsTTFactor(const char* key, double first, double second) {
  DAL_RUN(kInsFactor, &key, &first, &second);
}

DAL_EXPORT int32_t dalUpdMaterialeBySerie(const char* serie, int32_t idMateriale) {
  DAL_RUN(kUpdMaterial, &serie, &idMateriale);
}

DAL_EXPORT int32_t dalGetSchermaturaTauRho(int32_t idColore, int32_t idTrasparenza, double* trasmittanza,
                                           double* riflettanza) {
  DAL_RUN(kGetTauRho, &idColore, &idTrasparenza, &trasmittanza, &riflettanza);
}

}  // extern "C"
