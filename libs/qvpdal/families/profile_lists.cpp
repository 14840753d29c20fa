// Lists of the profile catalogue (PROFILI.XML; the aesthetic lines of blocks in STRBLK.XML).
#include "libs/qvpdal/families/profile_lists.h"

#include "libs/qvpdal/engine/descriptor.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

// Buffer sizes of text values, each with one place for the terminator: 51 holds 50 characters.
// They must agree with the widths given in profile_lists.h, since callers size their buffers by
// those.
constexpr uint16_t kName = 51;   // dimensions, lines, families, classes, types
constexpr uint16_t kCode = 31;   // series and codes
constexpr uint16_t kDescr = 101;
constexpr uint16_t kForm = 12;

// Each listing has its own slot, and the _first and _next descriptors of a listing must name the
// same one: _next carries no query and goes on with what _first left in the slot.
constexpr Slot kDimensionsSlot = FamilySlot(100);
constexpr Slot kDimensionsBySeriesSlot = FamilySlot(101);
constexpr Slot kProfilesByDimensionSlot = FamilySlot(102);
constexpr Slot kLinesSlot = FamilySlot(103);
constexpr Slot kLinesBySeriesSlot = FamilySlot(104);  // by series and by blocks
constexpr Slot kLinesByCodeSlot = FamilySlot(105);
constexpr Slot kFamiliesSlot = FamilySlot(106);
constexpr Slot kSeriesOfFamilySlot = FamilySlot(107);
// One slot for the profile, panel and glass descriptions alike; they read a single row and have no
// _next that would need the slot afterwards.
constexpr Slot kDescriptionsSlot = FamilySlot(108);
constexpr Slot kUseClassesSlot = FamilySlot(109);
constexpr Slot kBlockTypesSlot = FamilySlot(110);
constexpr Slot kPrmTypesSlot = FamilySlot(111);

// A reader pair from its two descriptors' common parts.
constexpr Descriptor First(const char* name, const char* query, Slot slot, std::span<const Val> values,
                           std::span<const Col> columns, uint32_t required = 0, const char* file = "PROFILI.XML") {
  // `required` is a bit mask over the positions of the argument list, bit n standing for argument
  // n: 0b10 asks for argument 1 alone. The way of opening is left at its default here, so a reader
  // that needs another one has to be written out in full, as kLinesByCodeFirst is.
  return {.name = name, .shape = Shape::First, .file = file, .query = query, .slot = slot, .values = values,
          .columns = columns, .requiredArgs = required};
}
// There is no file, query or input value, because the rows come from the slot. `stop` is the
// position of the stop argument; as that argument comes last, it equals the number of
// out-parameters before it.
constexpr Descriptor Next(const char* name, Slot slot, std::span<const Col> columns, int8_t stop) {
  return {.name = name, .shape = Shape::Next, .slot = slot, .columns = columns, .stopArg = stop};
}

// The first number after the Dst kind is the argument's position in the call, so a column is
// declared again for each position it can have: 0 where the buffer leads the list, 2 where series
// and line come before it.
constexpr Col kDimension0[] = {{"Dimensione", Dst::ArgText, 0, 0, kName}};
constexpr Col kDimension2[] = {{"Dimensione", Dst::ArgText, 2, 0, kName}};
// Values are listed in the order the query takes them, each with the position of its argument and
// its buffer size.
constexpr Val kSeriesLine[] = {ArgText(0, kCode), ArgText(1, kName)};
constexpr Descriptor kDimFirst = First("dalGetDimensioneProfili_first", "GET_DIMENSIONE_PROF", kDimensionsSlot, {},
                                       kDimension0);
constexpr Descriptor kDimNext = Next("dalGetDimensioneProfili_next", kDimensionsSlot, kDimension0, 1);
// Bits 0 and 1 require series and line. The dimension buffer is argument 2 here, hence
// kDimension2.
constexpr Descriptor kDimBySeriesFirst =
    First("dalGetDimensioneProfiliBySerieLinea_first", "GET_DIMENSIONE_PROF_BY_SERIE_LINEA", kDimensionsBySeriesSlot,
          kSeriesLine, kDimension2, 0b11);
// The inputs are gone from the argument list of _next, so the dimension moves from position 2 to 0
// and stop takes position 1.
constexpr Descriptor kDimBySeriesNext =
    Next("dalGetDimensioneProfiliBySerieLinea_next", kDimensionsBySeriesSlot, kDimension0, 1);

// The 23 columns of a profile of a dimension, from out-parameter `n` on.
#define PROFILE_ROW(n)                                                                                           \
  {"PkId", Dst::ArgInt, n}, {"Codice", Dst::ArgText, n + 1, 0, kCode}, {"Descr", Dst::ArgText, n + 2, 0, kDescr}, \
      {"ClasseUso", Dst::ArgText, n + 3, 0, kName}, {"LevelId", Dst::ArgInt, n + 4},                             \
      {"Forma", Dst::ArgText, n + 5, 0, kForm}, {"Utilizzo1", Dst::ArgInt, n + 6},                               \
      {"Utilizzo2", Dst::ArgInt, n + 7}, {"Utilizzo3", Dst::ArgInt, n + 8}, {"Utilizzo4", Dst::ArgInt, n + 9},   \
      {"Utilizzo5", Dst::ArgInt, n + 10}, {"Utilizzo6", Dst::ArgInt, n + 11},                                    \
      {"Utilizzo7", Dst::ArgInt, n + 12}, {"Utilizzo8", Dst::ArgInt, n + 13},                                    \
      {"Utilizzo9", Dst::ArgInt, n + 14}, {"Utilizzo10", Dst::ArgInt, n + 15}, {"LMIN", Dst::ArgReal, n + 16},   \
      {"LMAX", Dst::ArgReal, n + 17}, {"HMIN", Dst::ArgReal, n + 18}, {"HMAX", Dst::ArgReal, n + 19},           \
      {"Predefinito", Dst::ArgInt, n + 20}, {"TutteDimens", Dst::ArgInt, n + 21},                                \
  {                                                                                                              \
    "bloccaggio_vetro", Dst::ArgInt, n + 22                                                                      \
  }
// The same row at two offsets: after series, line and dimension the columns fill arguments 3 to
// 25, and without them arguments 0 to 22. LMIN, for example, is argument 3 + 16 = 19 in _first and
// 16 in _next.
constexpr Col kProfileRow3[] = {PROFILE_ROW(3)};
constexpr Col kProfileRow0[] = {PROFILE_ROW(0)};
constexpr Val kSeriesLineDim[] = {ArgText(0, kCode), ArgText(1, kName), ArgText(2, kName)};
// 0b111 requires the three inputs, arguments 0 to 2; the out-parameters from 3 on are not in the
// mask.
constexpr Descriptor kByDimFirst = First("dalGetProfBySerieLineaDim_first", "GET_PROF_BY_SERIE_LINEA_DIM",
                                         kProfilesByDimensionSlot, kSeriesLineDim, kProfileRow3, 0b111);
// The 23 columns take positions 0 to 22, which puts stop at 23. A column added to PROFILE_ROW
// moves this number too.
constexpr Descriptor kByDimNext = Next("dalGetProfBySerieLineaDim_next", kProfilesByDimensionSlot, kProfileRow0, 23);

// Position 0 serves the full listing and the _next calls, 1 the listing by series, and 3 the
// listing by blocks, where series, doorWindow and block come first.
constexpr Col kLine0[] = {{"LineaEstetica", Dst::ArgText, 0, 0, kName}};
constexpr Col kLine1[] = {{"LineaEstetica", Dst::ArgText, 1, 0, kName}};
constexpr Col kLine3[] = {{"LineaEstetica", Dst::ArgText, 3, 0, kName}};
constexpr Val kSeries[] = {ArgText(0, kCode)};
constexpr Val kSeriesBlock[] = {ArgText(0, kCode), ArgInt(1), ArgInt(2)};
constexpr Descriptor kLinesFirst = First("dalGetLineaEsteticaProfili_first", "GET_LINEA_ESTETICA_PROF", kLinesSlot, {},
                                         kLine0);
constexpr Descriptor kLinesNext = Next("dalGetLineaEsteticaProfili_next", kLinesSlot, kLine0, 1);
// The mask 1 is bit 0: only the series is required.
constexpr Descriptor kLinesBySeriesFirst = First("dalGetLineaEsteticaBySerie_first", "GET_LINEA_ESTETICA_BY_SERIE",
                                                 kLinesBySeriesSlot, kSeries, kLine1, 1);
// Reads another file than its neighbours but shares the slot of the listing by series. Both yield
// a single LineaEstetica column, which is why one _next descriptor can serve the two; a column
// added to one listing only would break that. Starting either listing takes the slot from the
// other.
constexpr Descriptor kLinesByBlocksFirst =
    First("dalGetLineaEsteticaByBlocks_first", "GET_LINEAESTETICA_BY_SERIE_DOORWIN_BLOCCHI", kLinesBySeriesSlot,
          kSeriesBlock, kLine3, 1, "STRBLK.XML");
constexpr Descriptor kLinesBySeriesNext = Next("dalGetLineaEsteticaBySerie_next", kLinesBySeriesSlot, kLine0, 1);
constexpr Val kSeriesCode[] = {ArgText(0, kCode), ArgText(1, kCode)};
// The flag goes through a uint8_t pointer, unlike the int32_t numbers of the other lists. Behind
// series and code the pair sits at arguments 2 and 3, and in _next at 0 and 1.
constexpr Col kLineMain2[] = {{"LineaEstetica", Dst::ArgText, 2, 0, kName},
                              {"LineaEsteticaPrincipale", Dst::ArgFlag, 3}};
constexpr Col kLineMain0[] = {{"LineaEstetica", Dst::ArgText, 0, 0, kName},
                              {"LineaEsteticaPrincipale", Dst::ArgFlag, 1}};
// Written out because it opens through OpenVia::Cache, which First() has no parameter for. The
// mask 0b1111 also covers the two out-parameters, line and isMain, not just series and code.
constexpr Descriptor kLinesByCodeFirst{.name = "dalGetLineaEsteticaBySerieCode_first", .shape = Shape::First,
                                       .file = "PROFILI.XML", .query = "GET_LINEA_ESTETICA_BY_SERIE_CODE",
                                       .slot = kLinesByCodeSlot, .open = OpenVia::Cache, .values = kSeriesCode,
                                       .columns = kLineMain2, .requiredArgs = 0b1111};
constexpr Descriptor kLinesByCodeNext = Next("dalGetLineaEsteticaBySerieCode_next", kLinesByCodeSlot, kLineMain0, 2);

// With no inputs in front, the out-parameters have the same positions in _first and _next, so both
// descriptors use this one array.
constexpr Col kFamily[] = {{"Famiglia", Dst::ArgText, 0, 0, kName}, {"TipoFamigliaId", Dst::ArgInt, 1}};
constexpr Descriptor kFamiliesFirst = First("dalGetFamigliaProfili_first", "GET_FAMIGLIA_PROF", kFamiliesSlot, {},
                                            kFamily);
constexpr Descriptor kFamiliesNext = Next("dalGetFamigliaProfili_next", kFamiliesSlot, kFamily, 2);
constexpr Col kSeriesFamily[] = {{"Serie", Dst::ArgText, 0, 0, kCode}, {"Famiglia", Dst::ArgText, 1, 0, kName}};
// Argument 1 is read as the query's value and is also the target of the Famiglia column in
// kSeriesFamily. The caller's text is therefore replaced once a row is read; a caller that still
// needs the name asked for must keep a copy.
constexpr Val kFamilyIn[] = {ArgText(1, kName)};
// 0b10 requires the family, argument 1. Argument 0, the series, is output only and stays out of
// the mask.
constexpr Descriptor kSeriesOfFamilyFirst = First("dalGetSerieByFamigliaProfili_first", "GET_SERIE_BY_FAMIGLIA_PROF",
                                                  kSeriesOfFamilySlot, kFamilyIn, kSeriesFamily, 0b10);
constexpr Descriptor kSeriesOfFamilyNext = Next("dalGetSerieByFamigliaProfili_next", kSeriesOfFamilySlot,
                                                kSeriesFamily, 2);

constexpr Col kDescr2[] = {{"Descr", Dst::ArgText, 2, 0, kDescr}};
// Common form of the three descriptions: series and code in, the text out as argument 2, one row
// and so no _next. The mask 1 requires the series only; the code is not in it.
constexpr Descriptor Description(const char* name, const char* query, OpenVia open) {
  return {.name = name, .shape = Shape::SingleRow, .file = "PROFILI.XML", .query = query, .slot = kDescriptionsSlot,
          .open = open, .values = kSeriesCode, .columns = kDescr2, .requiredArgs = 1};
}
// The three differ in name, query and way of opening; only the profile's goes through the cache.
// The names of the profile and glass descriptors carry underscores that the exported functions
// lack, so a search for one spelling misses the other.
constexpr Descriptor kProfileDescr = Description("dalGet_Descrizione_Profilo", "GET_PROF_DESCRIPTION", OpenVia::Cache);
constexpr Descriptor kPanelDescr = Description("dalGetDescrizionePannello", "GET_PANEL_DESCRIPTION", OpenVia::Direct);
constexpr Descriptor kGlassDescr = Description("dalGet_Descrizione_Vetro", "GET_GLASS_DESCRIPTION", OpenVia::Direct);

// Used by _first and _next alike, as there are no inputs; the three columns leave position 3 for
// stop.
constexpr Col kUseClass[] = {{"ClasseUso", Dst::ArgText, 0, 0, kName},
                             {"LevelId", Dst::ArgInt, 1},
                             {"MaxOrderLevel", Dst::ArgInt, 2}};
constexpr Descriptor kUseClassFirst = First("dalGetClasseUsoProfili_first", "GET_CLASSE_USO_PROF", kUseClassesSlot, {},
                                            kUseClass);
constexpr Descriptor kUseClassNext = Next("dalGetClasseUsoProfili_next", kUseClassesSlot, kUseClass, 3);

// Block types and PRM types have rows of the same form, a text and its PkId, but the column names
// differ, so each needs its own array.
constexpr Col kBlockType[] = {{"TipoBlocco", Dst::ArgText, 0, 0, kName}, {"PkId", Dst::ArgInt, 1}};
constexpr Col kPrmType[] = {{"TipoPRM", Dst::ArgText, 0, 0, kName}, {"PkId", Dst::ArgInt, 1}};
constexpr Descriptor kBlockTypeFirst = First("dalGetTipoBlocchiProfili_first", "GET_TIPO_BLOCCO_PROF", kBlockTypesSlot,
                                             {}, kBlockType);
constexpr Descriptor kBlockTypeNext = Next("dalGetTipoBlocchiProfili_next", kBlockTypesSlot, kBlockType, 2);
constexpr Descriptor kPrmTypeFirst = First("dalGetTipoPRM_first", "GET_TIPO_PRM", kPrmTypesSlot, {}, kPrmType);
constexpr Descriptor kPrmTypeNext = Next("dalGetTipoPRM_next", kPrmTypesSlot, kPrmType, 2);

// Takes the addresses of the parameters declared by DAL_PROFILE_BY_DIMENSION_OUT, so it works only
// inside a function that has them under these names. The order must stay that of PROFILE_ROW:
// columns find their argument by position, and a swap here would send a value to the wrong
// parameter.
#define PROFILE_ROW_ARGS                                                                                     \
  &pkId, &code, &descr, &useClass, &levelId, &form, &use1, &use2, &use3, &use4, &use5, &use6, &use7, &use8, \
      &use9, &use10, &lMin, &lMax, &hMin, &hMax, &isDefault, &allDimensions, &glassClamping

}  // namespace

extern "C" {

DAL_EXPORT int32_t dalGetDimensioneProfili_first(char* dimension) {
  // Every argument is passed by address, in the order of the parameters; the positions in the
  // descriptors count along this list. For an out-parameter that makes a pointer to the caller's
  // pointer.
  DAL_RUN(kDimFirst, &dimension);
}

// Goes on with the listing that dalGetDimensioneProfili_first began, so that call has to come
// first. The other _next functions depend on their _first in the same way.
DAL_EXPORT int32_t dalGetDimensioneProfili_next(char* dimension, int32_t stop) {
  DAL_RUN(kDimNext, &dimension, &stop);
}

DAL_EXPORT int32_t dalGetDimensioneProfiliBySerieLinea_first(const char* series, const char* line, char* dimension) {
  DAL_RUN(kDimBySeriesFirst, &series, &line, &dimension);
}

DAL_EXPORT int32_t dalGetDimensioneProfiliBySerieLinea_next(char* dimension, int32_t stop) {
  DAL_RUN(kDimBySeriesNext, &dimension, &stop);
}

DAL_EXPORT int32_t dalGetProfBySerieLineaDim_first(const char* series, const char* line, const char* dimension,
                                                   DAL_PROFILE_BY_DIMENSION_OUT) {
  // The inputs are arguments 0 to 2, which is why the row is described by PROFILE_ROW(3).
  DAL_RUN(kByDimFirst, &series, &line, &dimension, PROFILE_ROW_ARGS);
}

DAL_EXPORT int32_t dalGetProfBySerieLineaDim_next(DAL_PROFILE_BY_DIMENSION_OUT, int32_t stop) {
  // The row leads the list here, matching PROFILE_ROW(0), and stop follows as argument 23.
  DAL_RUN(kByDimNext, PROFILE_ROW_ARGS, &stop);
}

DAL_EXPORT int32_t dalGetLineaEsteticaProfili_first(char* line) {
  DAL_RUN(kLinesFirst, &line);
}

DAL_EXPORT int32_t dalGetLineaEsteticaProfili_next(char* line, int32_t stop) {
  DAL_RUN(kLinesNext, &line, &stop);
}

DAL_EXPORT int32_t dalGetLineaEsteticaBySerie_first(const char* series, char* line) {
  DAL_RUN(kLinesBySeriesFirst, &series, &line);
}

DAL_EXPORT int32_t dalGetLineaEsteticaByBlocks_first(const char* series, int32_t doorWindow, int32_t block, char* line) {
  // doorWindow and block stand between the series and the buffer, so the line is argument 3.
  DAL_RUN(kLinesByBlocksFirst, &series, &doorWindow, &block, &line);
}

DAL_EXPORT int32_t dalGetLineaEsteticaBySerie_next(char* line, int32_t stop) {
  DAL_RUN(kLinesBySeriesNext, &line, &stop);
}

DAL_EXPORT int32_t dalGetLineaEsteticaByBlocks_next(char* line, int32_t stop) {
  // The forward is enough because both listings keep their rows in kLinesBySeriesSlot. It also
  // means the two cannot be walked in turns: with a listing by series under way, a start by blocks
  // makes both _next functions return lines by blocks.
  return dalGetLineaEsteticaBySerie_next(line, stop);
}

DAL_EXPORT int32_t dalGetLineaEsteticaBySerieCode_first(const char* series, const char* code, char* line,
                                                        uint8_t* isMain) {
  DAL_RUN(kLinesByCodeFirst, &series, &code, &line, &isMain);
}

DAL_EXPORT int32_t dalGetLineaEsteticaBySerieCode_next(char* line, uint8_t* isMain, int32_t stop) {
  DAL_RUN(kLinesByCodeNext, &line, &isMain, &stop);
}

DAL_EXPORT int32_t dalGetFamigliaProfili_first(char* family, int32_t* familyType) {
  DAL_RUN(kFamiliesFirst, &family, &familyType);
}

DAL_EXPORT int32_t dalGetFamigliaProfili_next(char* family, int32_t* familyType, int32_t stop) {
  DAL_RUN(kFamiliesNext, &family, &familyType, &stop);
}

// `family` is not const because it is written as well as read: pass a buffer of the full 51 bytes
// even when the name asked for is short, and never a string literal.
DAL_EXPORT int32_t dalGetSerieByFamigliaProfili_first(char* series, char* family) {
  DAL_RUN(kSeriesOfFamilyFirst, &series, &family);
}

DAL_EXPORT int32_t dalGetSerieByFamigliaProfili_next(char* series, char* family, int32_t stop) {
  DAL_RUN(kSeriesOfFamilyNext, &series, &family, &stop);
}

// `descr` needs room for 101 bytes, the size given in kDescr2; the panel and glass descriptions
// use the same column.
DAL_EXPORT int32_t dalGetDescrizioneProfilo(const char* series, const char* code, char* descr) {
  DAL_RUN(kProfileDescr, &series, &code, &descr);
}

DAL_EXPORT int32_t dalGetDescrizionePannello(const char* series, const char* code, char* descr) {
  DAL_RUN(kPanelDescr, &series, &code, &descr);
}

DAL_EXPORT int32_t dalGetDescrizioneVetro(const char* series, const char* code, char* descr) {
  DAL_RUN(kGlassDescr, &series, &code, &descr);
}

DAL_EXPORT int32_t dalGetClasseUsoProfili_first(char* useClass, int32_t* levelId, int32_t* maxOrderLevel) {
  DAL_RUN(kUseClassFirst, &useClass, &levelId, &maxOrderLevel);
}

DAL_EXPORT int32_t dalGetClasseUsoProfili_next(char* useClass, int32_t* levelId, int32_t* maxOrderLevel, int32_t stop) {
  DAL_RUN(kUseClassNext, &useClass, &levelId, &maxOrderLevel, &stop);
}

DAL_EXPORT int32_t dalGetTipoBlocchiProfili_first(char* blockType, int32_t* pkId) {
  DAL_RUN(kBlockTypeFirst, &blockType, &pkId);
}

DAL_EXPORT int32_t dalGetTipoBlocchiProfili_next(char* blockType, int32_t* pkId, int32_t stop) {
  DAL_RUN(kBlockTypeNext, &blockType, &pkId, &stop);
}

DAL_EXPORT int32_t dalGetTipoPRM_first(char* prmType, int32_t* pkId) {
  DAL_RUN(kPrmTypeFirst, &prmType, &pkId);
}

DAL_EXPORT int32_t dalGetTipoPRM_next(char* prmType, int32_t* pkId, int32_t stop) {
  DAL_RUN(kPrmTypeNext, &prmType, &pkId, &stop);
}

}  // extern "C"
