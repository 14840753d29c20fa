// The accessory catalogue: one descriptor per export; the exports that first look up an id (the
// accessory, the brand-and-series pair, a treatment, a colour) or walk a list of items add their
// glue around the same descriptors.
#include "libs/qvpdal/families/accessories.h"

#include <string>
#include <string_view>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/engine/translator.h"
#include "libs/qvpdal/families/accessory_categories.h"
#include "platform/paths.h"
#include "platform/ui_service.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

// The query files in which the descriptors' query ids are looked up. An id is found only together
// with its file, so moving a query to another file means changing the constant in its descriptor.
constexpr const char* kAcc = "ACCESSORI.XML";
constexpr const char* kFilters = "FILTRI.XML";
constexpr const char* kColours = "TRATTCOL.XML";
constexpr const char* kStock = "STOCK.XML";

// Slots of the catalogue's reader families (and of the id lookups, which keep theirs to the call).
constexpr Slot kIdAccSlot = FamilySlot(40), kIdPairSlot = FamilySlot(41), kFilterIdSlot = FamilySlot(42),
               kBrandSlot = FamilySlot(43), kSeriesSlot = FamilySlot(44), kMsSlot = FamilySlot(45),
               kClassSlot = FamilySlot(46), kAccallSlot = FamilySlot(47), kCatSpecSlot = FamilySlot(48),
               kGaskSlot = FamilySlot(49), kMlSlot = FamilySlot(50), kMqSlot = FamilySlot(51),
               kPieceSlot = FamilySlot(52), kColSlot = FamilySlot(53), kGlassSlot = FamilySlot(54),
               kPanSlot = FamilySlot(55), kProfSlot = FamilySlot(56), kVarSlot = FamilySlot(57),
               kOtherClassSlot = FamilySlot(58), kFilterGroupSlot = FamilySlot(59), kLinkedSlot = FamilySlot(60),
               kSorbelSlot = FamilySlot(61), kColNameSlot = FamilySlot(62), kColTypeSlot = FamilySlot(63),
               kTreatClassSlot = FamilySlot(64);

// Widths of the texts the arguments and buffers carry (the columns' widths and the terminator).
constexpr uint16_t kBrand = 30, kSeries = 31, kCode = 31, kTreatment = 21, kColour = 31, kClass = 31,
                   kFilterCode = 37, kFilterDescr = 101, kStockCode = 51, kLong = 256, kName = 26;

// The filter descriptions pass through the message file beside the program ("qv_gui.msg").
std::string TranslateFilter(const std::string& text) {
  // The table is held by reference, so the one created here stays in FilterTexts() for later calls
  // until DeleteTextTables() drops it; the next call then loads the file afresh. When the file
  // cannot be read, the table stays empty but exists, so there is no second attempt and each
  // description comes back as it was given.
  auto& table = FilterTexts();
  if (!table) {
    table = std::make_unique<MTranslator>((platform::ProgramFolder() / "qv_gui.msg").string());
    table->LoadStrings();
  }
  // This overload returns a string of its own, not a pointer into the table, so the result
  // outlives a later deletion of the table.
  return table->Message(std::string_view(text));
}

// Builds the opening half of a walk. The slot ties it to the NextOf() descriptor that continues
// the walk, so both must name the same one. The last parameter is -1 unless a descriptor passes
// another value, as dalAccmq_first and dalGetClasseTratt_first do with 0.
constexpr Descriptor Reader(const char* name, const char* file, const char* query, Slot slot, OpenVia open,
                            std::span<const Val> values, std::span<const Col> columns, int32_t missing = -1) {
  return {.name = name, .shape = Shape::First, .file = file, .query = query, .slot = slot, .open = open,
          .values = values, .columns = columns, .missing = missing, .translate = TranslateFilter};
}
// A continuing descriptor has no file, query or values: its rows can come only from what the
// `_first` on the same slot has opened. stopArg is the position of the caller's stop argument,
// which follows the outputs: 1 after a single row or text, 3 after three separate outputs.
constexpr Descriptor NextOf(const char* name, Slot slot, std::span<const Col> columns, int8_t stopArg) {
  return {.name = name, .shape = Shape::Next, .slot = slot, .columns = columns, .stopArg = stopArg,
          .translate = TranslateFilter};
}
// For queries that answer with one row. In this file Slot::Shared is used by such lookups only; a
// walk has a family slot, because its reader must still be there when the next call comes. The
// last parameter is 0 except for the two lookups of ids in the accessory file, which pass -1.
constexpr Descriptor Lookup(const char* name, const char* file, const char* query, Slot slot, OpenVia open,
                            std::span<const Val> values, std::span<const Col> columns, int32_t empty = 0) {
  return {.name = name, .shape = Shape::SingleRow, .file = file, .query = query, .slot = slot, .open = open,
          .values = values, .columns = columns, .empty = empty, .translate = TranslateFilter};
}
// Takes the descriptor by value and returns the changed copy, so it can wrap Reader() inside a
// constexpr definition. It is meant for a query without values, whose text is used unformatted.
constexpr Descriptor Raw(Descriptor d) {
  d.raw = true;
  return d;
}
// Bit n of the mask stands for argument n, counted from 0 in the order of the export's parameters.
// For series and code at positions 1 and 2 the mask is 2 + 4 = 6. The mask is replaced, not
// extended, so a descriptor wrapped twice would keep only the outer one.
constexpr Descriptor Required(Descriptor d, uint32_t args) {
  d.requiredArgs = args;
  return d;
}

// The 0 after the argument number is the field offset, which matters only for columns stored in a
// struct. The exports get no length for such a buffer, so the caller must provide at least `size`
// bytes, the terminator included: 30 for a brand, 256 for a text of width kLong.
constexpr Col ArgTextCol(const char* column, uint8_t arg, uint16_t size, uint8_t flags = 0) {
  return {column, Dst::ArgText, arg, 0, size, flags};
}
constexpr Col ArgIntCol(const char* column, uint8_t arg, uint8_t flags = 0) { return {column, Dst::ArgInt, arg, 0, 0, flags}; }

// ---- Accessory rows.
#define ACC_T(f, n) DAL_CT(AccessoryRow, f, n, #f, 0)
// A NULL sale unit is read as 1, not as 0, so that a row without one still counts as sold singly.
#define ACC_SALE_UNIT(n) DAL_CIV(AccessoryRow, UnVend, n, "UnVend", kSaleUnit | kNullIsValue, 1)
// n is the position of the row pointer among the export's arguments: 0 in the list exports, 3 in
// dalTrovaAccInfo. The macro itself gives twelve columns; the thirteenth is ACC_VIRTUAL, which
// each user appends, and with the two of ACC_TIMES the full lists reach 12 + 2 + 1 = 15. ACC_T
// takes the column name from the field name, so renaming a field of the struct also changes the
// column that is looked for.
#define ACC_13(n)                                                                                          \
  ACC_T(Marca, n), ACC_T(Serie, n), ACC_T(Codice, n), ACC_T(Categoria, n), ACC_T(Descrizione, n),          \
      ACC_T(GruppoStampa, n), ACC_SALE_UNIT(n), DAL_CI(AccessoryRow, UnMis, n, "UnMis", 0),                \
      DAL_CI(AccessoryRow, FlagTratt, n, "FlagTratt", kAbs), ACC_T(Filtro, n), ACC_T(DescrFiltro, n),       \
      DAL_CI(AccessoryRow, Sostituisci, n, "Sostituisci", kAbs)
// The field has a trailing underscore because `virtual` is a C++ keyword. Field and column
// therefore differ, and ACC_T, which makes one from the other, cannot be used.
#define ACC_VIRTUAL(n) DAL_CI(AccessoryRow, virtual_, n, "virtual", 0)
#define ACC_TIMES(n) \
  DAL_CR(AccessoryRow, TempoMontaggio, n, "TempoMontaggio", 0), DAL_CR(AccessoryRow, TempoLavorazione, n, "TempoLavorazione", 0)
// One array serves both `_first` and `_next` of a list, because the row is argument 0 in each of
// them.
constexpr Col kAcc15[] = {ACC_13(0), ACC_TIMES(0), ACC_VIRTUAL(0)};
constexpr Col kAcc13[] = {ACC_13(0), ACC_VIRTUAL(0)};
// The same columns as kAcc13, but for an export that takes brand, series and code before the row.
constexpr Col kAccInfoCols[] = {ACC_13(3), ACC_VIRTUAL(3)};
// The eleven columns of the accessories of a brand and series.
#define ACC_MS(n)                                                                                                 \
  ACC_T(Marca, n), ACC_T(Serie, n), ACC_T(Codice, n), ACC_T(Categoria, n), ACC_T(Descrizione, n),                 \
      ACC_T(GruppoStampa, n), ACC_SALE_UNIT(n), DAL_CI(AccessoryRow, FlagTratt, n, "FlagTratt", kAbs),            \
      DAL_CI(AccessoryRow, UnMis, n, "UnMis", 0), ACC_T(Filtro, n), ACC_T(DescrFiltro, n)
// dalGetAccMs_first has brand, series and an unused number before the row, hence 3; its `_next`
// starts with the row, hence 0. The two arrays must otherwise stay alike, as they read rows of the
// same query.
constexpr Col kMsFirstCols[] = {ACC_MS(3)};
constexpr Col kMsNextCols[] = {ACC_MS(0)};
// Glass, panel and profile lists: their own unit of measure.
#define ACC_FOR(unit, filter) \
  ACC_T(Serie, 0), ACC_T(Codice, 0), DAL_CT(AccessoryRow, Descrizione, 0, "Descr", 0), ACC_T(GruppoStampa, 0), \
      DAL_CIV(AccessoryRow, UnMis, 0, nullptr, kFixed, unit) filter, ACC_VIRTUAL(0)
// The leading comma is part of the macro, so that the filter columns can be left out without a
// stray comma. Written directly as the argument of ACC_FOR, the commas would split it into several
// arguments. Glass and panels pass nothing and get six columns; profiles pass this and get eight.
#define COMMA_FILTER , ACC_T(Filtro, 0), ACC_T(DescrFiltro, 0)
// The unit of measure has no column: it is a constant of the list, 11 for glass, 12 for panels and
// 10 for profiles. The description comes from a column named Descr, unlike in the accessory lists.
constexpr Col kGlassCols[] = {ACC_FOR(11, )};
constexpr Col kPanelCols[] = {ACC_FOR(12, )};
constexpr Col kProfileCols[] = {ACC_FOR(10, COMMA_FILTER)};
// Items that are not accessories: brand and category empty, sale unit 1, no treatment.
constexpr Col kNonAccCols[] = {{nullptr, Dst::FieldText, 2, offsetof(AccessoryRow, Marca), sizeof(AccessoryRow::Marca), kFixed},
                               DAL_CT(AccessoryRow, Serie, 2, "Serie", 0),
                               DAL_CT(AccessoryRow, Codice, 2, "Codice", 0),
                               {nullptr, Dst::FieldText, 2, offsetof(AccessoryRow, Categoria), sizeof(AccessoryRow::Categoria), kFixed},
                               DAL_CT(AccessoryRow, Descrizione, 2, "Descrizione", 0),
                               DAL_CIV(AccessoryRow, UnVend, 2, nullptr, kFixed, 1),
                               DAL_CIV(AccessoryRow, FlagTratt, 2, nullptr, kFixed, 0),
                               DAL_CT(AccessoryRow, GruppoStampa, 2, "GruppoStampa", 0),
                               DAL_CI(AccessoryRow, UnMis, 2, "UnMis", 0),
                               DAL_CT(AccessoryRow, Filtro, 2, "Filtro", 0),
                               DAL_CT(AccessoryRow, DescrFiltro, 2, "DescrFiltro", 0)};

// The numbers are positions in the export's parameter list; the order of the entries is the order
// of the placeholders in the query. This array fits every export that begins with brand, series
// and code. One that puts something before them needs its own, as kFlagKeys does.
constexpr Val kBrandSeriesCode[] = {ArgText(0, kBrand), ArgText(1, kSeries), ArgText(2, kCode)};
// The list exports take the row first and the selection second, so the selection is argument 1.
constexpr Val kSelection1[] = {ArgText(1, kBrand)};
// The selection of dalAccallCatSpec is not bound as one plain text: CategoryCondition turns it
// into a condition that goes into the statement.
constexpr Val kCategories[] = {ArgCondition(1, CategoryCondition)};

// ---- Ids, brands, series, classes of use.
constexpr Col kIdCol3[] = {ArgIntCol("pkId", 3)};
// The three arrays read the same column and differ only in where the id goes: after brand, series
// and code (3), after brand and series (2), or after a single code (1).
constexpr Col kIdCol2[] = {ArgIntCol("pkId", 2)};
constexpr Col kIdCol1[] = {ArgIntCol("pkId", 1)};
constexpr Val kBrandSeries[] = {ArgText(0, kBrand), ArgText(1, kSeries)};
// The exports that need the id of an accessory go on only when this lookup returns exactly 1; any
// other result makes them return -1 before their own query is opened.
constexpr Descriptor kIdAccessorio =
    Lookup("IdAccessorio", kAcc, "GET_ACC_ID", kIdAccSlot, OpenVia::Cache, kBrandSeriesCode, kIdCol3, -1);
constexpr Descriptor kIdMarcaSerie =
    Lookup("IdMarcaSerie", kAcc, "GET_MARCASERIE_ID", kIdPairSlot, OpenVia::Direct, kBrandSeries, kIdCol2, -1);

constexpr Val kFilterId[] = {ArgText(0, kFilterCode)};
// For a sized text the last number is not a width but the position of the argument that holds the
// buffer's size. Here Descr goes to argument 1 with its size in argument 2, and GruppoId,
// delivered as text, to argument 3 with its size in argument 4. Putting a width there would make
// the engine take an unrelated argument for the size.
constexpr Col kFilterIdCols[] = {{"Descr", Dst::ArgTextSized, 1, 0, 2, kTranslate}, {"GruppoId", Dst::ArgTextSized, 3, 0, 4}};
constexpr Descriptor kFiltroDaId =
    Lookup("FiltroDaId", kAcc, "GET_FILTER_FROM_ID", kFilterIdSlot, OpenVia::Direct, kFilterId, kFilterIdCols);

constexpr Col kLevelCols[] = {ArgIntCol("LevelID", 3), ArgTextCol("ClasseUso", 4, kClass)};
// The mask covers series and code but not the brand, nor the two outputs.
constexpr Descriptor kLevelId = Required(
    Lookup("dalGetAccLevelId", kAcc, "GET_ACC_LEVELID", Slot::Shared, OpenVia::Direct, kBrandSeriesCode, kLevelCols),
    (1u << 1) | (1u << 2));

constexpr Col kBrandCol[] = {ArgTextCol("Marca", 0, kBrand)};
constexpr Descriptor kBrandFirst =
    Raw(Reader("dalGetAccMarca_first", kAcc, "GET_ACC_BRANDS", kBrandSlot, OpenVia::Direct, {}, kBrandCol));
constexpr Descriptor kBrandNext = NextOf("dalGetAccMarca_next", kBrandSlot, kBrandCol, 1);

constexpr Val kBrand0[] = {ArgText(0, kBrand)};
// The brand comes before the series in dalGetAccSerie_first only, so the output is argument 1
// there and argument 0 in the `_next`.
constexpr Col kSeriesFirstCol[] = {ArgTextCol("Serie", 1, kSeries)};
constexpr Col kSeriesNextCol[] = {ArgTextCol("Serie", 0, kSeries)};
constexpr Descriptor kSeriesFirst =
    Reader("dalGetAccSerie_first", kAcc, "GET_ACC_SERIES", kSeriesSlot, OpenVia::Direct, kBrand0, kSeriesFirstCol);
constexpr Descriptor kSeriesNext = NextOf("dalGetAccSerie_next", kSeriesSlot, kSeriesNextCol, 1);

// Argument 4 is not a parameter of the export. dalGetAccMs_first has four parameters, 0 to 3, and
// appends the id of the brand-and-series pair that it has just looked up. The caller's unused
// number, argument 2, is not bound.
constexpr Val kMsValues[] = {ArgText(0, kBrand), ArgText(1, kSeries), ArgInt(4)};
constexpr Descriptor kMsFirst =
    Reader("dalGetAccMs_first", kAcc, "GET_ACC_BS", kMsSlot, OpenVia::Direct, kMsValues, kMsFirstCols);
constexpr Descriptor kMsNext = NextOf("dalGetAccMs_next", kMsSlot, kMsNextCols, 1);

constexpr Col kUsesSaleUnit[] = {ArgIntCol("UsaUnVend", 3)};
constexpr Descriptor kUsaUnVend = Lookup("dalGetAccUsaUnVend", kAcc, "GET_ACC_USA_UN_VEND", Slot::Shared,
                                         OpenVia::Cache, kBrandSeriesCode, kUsesSaleUnit);

constexpr Col kClassCols[] = {ArgTextCol("ClasseUso", 0, kClass), ArgIntCol("LevelId", 1), ArgIntCol("MaxOrderLevel", 2)};
constexpr Descriptor kClassFirst =
    Reader("dalGetClasseUsoAccessori_first", kAcc, "GET_CLASSE_USO_ACC", kClassSlot, OpenVia::Cache, {}, kClassCols);
// Three outputs come before the stop argument, so its position is 3.
constexpr Descriptor kClassNext = NextOf("dalGetClasseUsoAccessori_next", kClassSlot, kClassCols, 3);

// dalGetFlagSostituisci has its output first, which moves brand, series and code to the positions
// 1 to 3.
constexpr Val kFlagKeys[] = {ArgText(1, kBrand), ArgText(2, kSeries), ArgText(3, kCode)};
constexpr Col kFlagCol[] = {ArgIntCol("Sostituisci", 0)};
// On the slot of the full list: a call during that walk ends it.
constexpr Descriptor kFlagSostituisci =
    Lookup("dalGetFlagSostituisci", kAcc, "ACCSOSTITUISCI", kAccallSlot, OpenVia::Direct, kFlagKeys, kFlagCol);

// ---- Accessory lists.
// A failure of a list's `_next` ends the list.
constexpr Descriptor EndingOnError(Descriptor d) {
  // Works on a copy, so only the descriptor that is wrapped gets the setting. The list macro
  // applies it to the `_next` half alone.
  d.closeOnError = true;
  return d;
}
// Defines both halves of a list at once: var kAccall with stem "dalAccall" gives kAccallFirst and
// kAccallNext, named "dalAccall_first" and "dalAccall_next". Slot and columns are passed once and
// used twice, so the halves cannot drift apart. `next` is the name of a function that wraps the
// second descriptor.
#define ACC_LIST_OF(var, stem, query, slot, values, cols, missing, next)                                     \
  constexpr Descriptor var##First = Reader(stem "_first", kAcc, query, slot, OpenVia::Direct, values, cols, missing); \
  constexpr Descriptor var##Next = next(NextOf(stem "_next", slot, cols, 1));
// Changes nothing; it exists because ACC_LIST_OF needs a function to call. The glass, panel and
// profile lists use it and so keep the default behaviour after a failed `_next`.
constexpr Descriptor AsIs(Descriptor d) { return d; }
#define ACC_LIST(var, stem, query, slot, values, cols, missing) \
  ACC_LIST_OF(var, stem, query, slot, values, cols, missing, EndingOnError)
// Each list has a slot of its own, so walks of different lists can be under way at the same time.
// Two rows of this table differ on purpose from their neighbours: dalAccallCatSpec takes
// kCategories instead of the plain selection, and dalAccmq passes 0 where the others pass -1.
ACC_LIST(kAccall, "dalAccall", "ACCALL", kAccallSlot, kSelection1, kAcc15, -1)
ACC_LIST(kCatSpec, "dalAccallCatSpec", "ACCALLCATSPEC", kCatSpecSlot, kCategories, kAcc15, -1)
ACC_LIST(kGask, "dalAccgask", "ACCGASK", kGaskSlot, kSelection1, kAcc13, -1)
ACC_LIST(kMl, "dalAccml", "ACCML", kMlSlot, kSelection1, kAcc13, -1)
ACC_LIST(kMq, "dalAccmq", "ACCMQ", kMqSlot, kSelection1, kAcc13, 0)
ACC_LIST(kPiece, "dalAccpiece", "ACCPIECE", kPieceSlot, kSelection1, kAcc13, -1)
ACC_LIST_OF(kGlass, "dalAccglass", "ACCGLASS", kGlassSlot, kSelection1, kGlassCols, -1, AsIs)
ACC_LIST_OF(kPan, "dalAccpan", "ACCPAN", kPanSlot, kSelection1, kPanelCols, -1, AsIs)
ACC_LIST_OF(kProf, "dalAccprof", "ACCPROF", kProfSlot, kSelection1, kProfileCols, -1, AsIs)

// ---- Colours of an accessory, raw cost.
#define COL_ROW(n)                                                                                       \
  DAL_CT(AccessoryColourRow, TrattSup, n, "TrattSup", 0),                                               \
      DAL_CT(AccessoryColourRow, CodiceAccTrattato, n, "CodiceAccTrattato", 0),                         \
      DAL_CT(AccessoryColourRow, Colore, n, "Colore", 0), DAL_CT(AccessoryColourRow, CodiceAccCol, n, "CodiceAccCol", 0), \
      DAL_CT(AccessoryColourRow, Descr, n, "Descr", 0), DAL_CI(AccessoryColourRow, DefTratt, n, "DefTratt", 0), \
      DAL_CI(AccessoryColourRow, DefCol, n, "DefCol", 0)
constexpr Col kColFirstCols[] = {COL_ROW(3)};
// The row moves from argument 3, behind brand, series and code, to argument 0, as the `_next` does
// not take the keys again.
constexpr Col kColNextCols[] = {COL_ROW(0)};
constexpr Descriptor kColFirst =
    Reader("dalAcccol_first", kAcc, "ACCCOL", kColSlot, OpenVia::Direct, kBrandSeriesCode, kColFirstCols);
constexpr Descriptor kColNext = NextOf("dalAcccol_next", kColSlot, kColNextCols, 1);

constexpr Col kRawCol[] = {{"Costo_grezzo", Dst::ArgReal, 3}};
constexpr Descriptor kRaw = Lookup("dalAccraw", kAcc, "ACCRAW", Slot::Shared, OpenVia::Direct, kBrandSeriesCode, kRawCol);

// ---- Standard variables: the two readers share their slot.
#define VAR_ROW(n)                                                                                               \
  DAL_CT(StandardVariableRow, nome, n, "nome", 0), DAL_CT(StandardVariableRow, descrizione, n, "descrizione", 0), \
      DAL_CI(StandardVariableRow, nozero, n, "nozero", 0), DAL_CI(StandardVariableRow, noedit, n, "noedit", 0),   \
      DAL_CT(StandardVariableRow, valore, n, "valore", 0),                                                       \
      DAL_CI(StandardVariableRow, predefinito, n, "predefinito", 0),                                             \
      DAL_CT(StandardVariableRow, variabile_standard_eq, n, "variabile_standard_eq", 0)
constexpr Val kVarName[] = {ArgText(0, kName)};
constexpr Val kVarNameKey[] = {ArgText(0, kName), ArgInt(1)};
// Although the export takes a whole StandardVariableRow, this walk has a single column and
// delivers only variabile_standard_eq. The other fields are filled by the walk of
// dalGet_Var_first.
constexpr Col kVarEqFirstCols[] = {DAL_CT(StandardVariableRow, variabile_standard_eq, 1, "variabile_standard_eq", 0)};
constexpr Col kVarEqNextCols[] = {DAL_CT(StandardVariableRow, variabile_standard_eq, 0, "variabile_standard_eq", 0)};
constexpr Col kVarFirstCols[] = {VAR_ROW(2)};
constexpr Col kVarNextCols[] = {VAR_ROW(0)};
// Because both walks use kVarSlot, opening one takes the slot from the other. A `_next` must
// therefore follow the `_first` of its own pair: the two queries deliver different columns, and a
// caller that needs both has to finish one walk before it starts the other.
constexpr Descriptor kVarEqFirst = Required(
    Reader("dalGet_VarEq_first", kAcc, "GET_VAR_EQ", kVarSlot, OpenVia::Cache, kVarName, kVarEqFirstCols), 1u << 1);
constexpr Descriptor kVarEqNext = Required(NextOf("dalGet_VarEq_next", kVarSlot, kVarEqNextCols, 1), 1u << 0);
// The required argument is the row, which stands at 2 after name and key. In both `_next` exports
// it is argument 0, so their mask is 1.
constexpr Descriptor kVarFirst = Required(
    Reader("dalGet_Var_first", kAcc, "GET_VAR", kVarSlot, OpenVia::Direct, kVarNameKey, kVarFirstCols), 1u << 2);
constexpr Descriptor kVarNext = Required(NextOf("dalGet_Var_next", kVarSlot, kVarNextCols, 1), 1u << 0);
// The value comes before the key here although the export takes the key first: the statement's
// first placeholder is the new value, its second the key. Sorting the entries by argument number
// would bind the two the wrong way round.
constexpr Val kUpdVarValues[] = {ArgText(1, kLong), ArgInt(0)};
// Built without the helpers because a writer returns no rows: it needs neither a slot nor columns.
constexpr Descriptor kUpdVar{.name = "dalUpdVar", .shape = Shape::Writer, .file = kAcc, .query = "VAR_UPD_VAR_EQ",
                             .values = kUpdVarValues};

// ---- Accessory information.
constexpr Val kFstKeys[] = {ArgText(0, kBrand), ArgText(1, kSeries), ArgText(2, kCode), ArgText(3, kTreatment)};
constexpr Col kFstCol[] = {ArgTextCol("CodiceAccTrattato", 4, kCode)};
constexpr Descriptor kFst = Lookup("dalGet_fst", kAcc, "GET_FST", Slot::Shared, OpenVia::Cache, kFstKeys, kFstCol);
constexpr Val kFstcKeys[] = {ArgText(0, kBrand), ArgText(1, kSeries), ArgText(2, kCode), ArgText(3, kTreatment),
                             ArgText(4, kColour)};
// The struct's field `code` takes the column CodiceAccTrattato, so here the names of field and
// column differ. Both fields belong to argument 5, which the mask below makes required.
constexpr Col kFstcCols[] = {DAL_CT(AccessoryTreatedCodes, code, 5, "CodiceAccTrattato", 0),
                             DAL_CT(AccessoryTreatedCodes, CodiceAccCol, 5, "CodiceAccCol", 0)};
constexpr Descriptor kFstc = Required(
    Lookup("dalGet_fstc", kAcc, "GET_FSTC", Slot::Shared, OpenVia::Direct, kFstcKeys, kFstcCols), 1u << 5);

// Position 4 is the accessory's id, which the export appends behind its own arguments; it is not a
// parameter. Both users of this array must place it there, and dalHaAccCollegati, with only three
// parameters, passes a null pointer at 3 to do so.
constexpr Val kAccKey4[] = {ArgInt(4)};
constexpr Col kOtherClassFirst[] = {ArgTextCol("AltraClasse", 3, kClass)};
constexpr Col kOtherClassNext[] = {ArgTextCol("AltraClasse", 0, kClass)};
constexpr Descriptor kOtherClassesFirst = Reader("dalListaAccAltreClassi_first", kAcc, "GET_ACC_ALTRE_CLASSI",
                                                 kOtherClassSlot, OpenVia::Direct, kAccKey4, kOtherClassFirst);
constexpr Descriptor kOtherClassesNext = NextOf("dalListaAccAltreClassi_next", kOtherClassSlot, kOtherClassNext, 1);

// The column is not stored in an argument: its value becomes the return value of the export, which
// has no output parameter.
constexpr Col kSubstCol[] = {{"Sostituisci", Dst::Result}};
constexpr Descriptor kSubst =
    Lookup("dalSostituisciAccessorio", kAcc, "GET_ACC_SUBST", Slot::Shared, OpenVia::Direct, kBrandSeriesCode, kSubstCol);
constexpr Descriptor kAccInfo = Required(
    Lookup("dalTrovaAccInfo", kAcc, "GET_ACC_INFO", Slot::Shared, OpenVia::Cache, kBrandSeriesCode, kAccInfoCols), 1u << 3);
// The markers in the statement are positional, so a value that the query uses several times must
// be listed once for each place. Series and code are given three times, which makes six values
// from two arguments; a change in the number of placeholders in the query has to be matched here.
constexpr Val kNonAccKeys[] = {ArgText(0, kSeries), ArgText(1, kCode), ArgText(0, kSeries),
                               ArgText(1, kCode),   ArgText(0, kSeries), ArgText(1, kCode)};
constexpr Descriptor kNonAccInfo = Required(
    Lookup("dalTrovaNonAccInfo", kAcc, "GET_NON_ACC_INFO", Slot::Shared, OpenVia::Cache, kNonAccKeys, kNonAccCols),
    1u << 2);

// ---- Filters.
constexpr Descriptor kApplied[3] = {
    Lookup("dalFiltriApplicati", kFilters, "IS_APPL_FILTER", Slot::Shared, OpenVia::Cache, {}, {}),
    Lookup("dalFiltriApplicati", kFilters, "IS_APPL_FILTER_FIT", Slot::Shared, OpenVia::Cache, {}, {}),
    Lookup("dalFiltriApplicati", kFilters, "IS_APPL_FILTER_PROF", Slot::Shared, OpenVia::Cache, {}, {})};
constexpr Val kFilterCode0[] = {ArgText(0, kFilterCode)};
// kTranslate sends the description through the message file before it reaches the caller's buffer;
// the group id is delivered as it is.
constexpr Col kDescrCols[] = {ArgTextCol("Descr", 1, kFilterDescr, kTranslate), ArgIntCol("GruppoId", 2)};
constexpr Descriptor kDescrFiltro =
    Lookup("dalGetDescrFiltro", kFilters, "GET_FLT_DESCR", Slot::Shared, OpenVia::Cache, kFilterCode0, kDescrCols);
constexpr Val kGroup0[] = {ArgInt(0)};
// In the `_first` the group is argument 0 and pushes both texts one place back; in the `_next`
// they start at 0 and the stop argument is 2.
constexpr Col kByGroupFirst[] = {ArgTextCol("Codice", 1, kFilterCode), ArgTextCol("Descr", 2, kFilterDescr, kTranslate)};
constexpr Col kByGroupNext[] = {ArgTextCol("Codice", 0, kFilterCode), ArgTextCol("Descr", 1, kFilterDescr, kTranslate)};
constexpr Descriptor kByGroupFirstD = Reader("dalGetFiltroPerTipo_first", kFilters, "GET_FLT_BYGROUP",
                                             kFilterGroupSlot, OpenVia::Direct, kGroup0, kByGroupFirst);
constexpr Descriptor kByGroupNextD = NextOf("dalGetFiltroPerTipo_next", kFilterGroupSlot, kByGroupNext, 2);
// The values are read from fields of the struct that argument 0 points to, and kItemCols writes
// the answer into the same struct. An item is thus input and output at once, and its keys are not
// overwritten by the columns.
constexpr Val kItemFit[] = {DAL_FT(FilterLookupItem, key1, 0), DAL_FT(FilterLookupItem, key2, 0),
                            DAL_FT(FilterLookupItem, key3, 0)};
// A profile is looked up with two keys only; key1 of such an item is not bound.
constexpr Val kItemProf[] = {DAL_FT(FilterLookupItem, key2, 0), DAL_FT(FilterLookupItem, key3, 0)};
constexpr Col kItemCols[] = {DAL_CT(FilterLookupItem, Filtro, 0, "Filtro", 0),
                             DAL_CT(FilterLookupItem, DescrFiltro, 0, "DescrFiltro", kTranslate),
                             DAL_CI(FilterLookupItem, TipoFiltro, 0, "TipoFiltro", 0)};
constexpr Descriptor kItemFitD =
    Lookup("dalTrovaFiltroPerCodice", kFilters, "APPL_FILTER_FIT", Slot::Shared, OpenVia::Cache, kItemFit, kItemCols);
constexpr Descriptor kItemProfD =
    Lookup("dalTrovaFiltroPerCodice", kFilters, "APPL_FILTER_PROF", Slot::Shared, OpenVia::Cache, kItemProf, kItemCols);

// ---- Linked accessories.
constexpr Col kLinkedCount[] = {{"NumAccCollegati", Dst::Result}};
// The count becomes the return value, so 0 means that the accessory exists but has nothing linked
// to it, while -1 comes from the export when the accessory's id was not found.
constexpr Descriptor kHasLinked = Lookup("dalHaAccCollegati", kAcc, "COUNT_ACC_COLLEGATI", Slot::Shared,
                                         OpenVia::Direct, kAccKey4, kLinkedCount);
#define RULE_T(f, n) DAL_CT(AccessoryRuleRow, f, n, #f, 0)
#define RULE_I(f, n) DAL_CI(AccessoryRuleRow, f, n, #f, 0)
#define RULE_R(f, n) DAL_CR(AccessoryRuleRow, f, n, #f, 0)
// n is the position of the row and `parent` that of the separate number that receives
// SostituisciPadre, which is not a field of the struct. A NULL does not always become zero: type
// and sale unit are then 1, and the two angles are 9000.
#define RULE_ROW(n, parent)                                                                                       \
  DAL_CIV(AccessoryRuleRow, Tipo, n, "Tipo", kNullIsValue, 1), RULE_T(Marca, n), RULE_T(Serie, n),              \
      RULE_T(Codice, n), RULE_T(ItemDescr, n), RULE_T(Categoria, n), RULE_T(Classe, n),                         \
      DAL_CIV(AccessoryRuleRow, UnVend, n, "UnVend", kNullIsValue, 1),                                          \
      DAL_CI(AccessoryRuleRow, NeedColor, n, "NeedColor", kNegate), RULE_I(NumBase, n),                         \
      DAL_CI(AccessoryRuleRow, Opzionale, n, "Opzionale", kAbs), RULE_I(DimCalc, n), RULE_T(FormulaL, n),      \
      RULE_T(FormulaH, n), RULE_T(FormulaR, n), RULE_R(CorrMl, n), RULE_R(CorrMqL, n), RULE_R(CorrMqH, n),      \
      DAL_CIV(AccessoryRuleRow, AngoloDX, n, "AngoloDX", kNullIsValue, 9000),                                   \
      DAL_CIV(AccessoryRuleRow, AngoloSX, n, "AngoloSX", kNullIsValue, 9000), RULE_I(EreditaColore, n),         \
      RULE_I(Direzione, n), RULE_I(DimRif, n), RULE_R(Step, n), RULE_I(NumMax, n), RULE_R(LimInfRange, n),     \
      RULE_R(LimSupRange, n), RULE_I(Parametrica, n), RULE_T(FormulaR2, n), RULE_R(LimInfRange2, n),           \
      RULE_R(LimSupRange2, n), RULE_I(DimRif2, n), RULE_T(FormulaDist, n), RULE_I(DimRifDist, n),              \
      ArgIntCol("SostituisciPadre", parent)
// Five parameters come before the appended id in dalListaAccCollegati_first, hence 5 and not the 4
// of kAccKey4.
constexpr Val kAccKey5[] = {ArgInt(5)};
// In the `_first`, row and parent flag follow brand, series and code (3 and 4); in the `_next`
// they come first (0 and 1), with the stop argument after them at 2.
constexpr Col kLinkedFirstCols[] = {RULE_ROW(3, 4)};
constexpr Col kLinkedNextCols[] = {RULE_ROW(0, 1)};
constexpr Descriptor kLinkedFirst = Reader("dalListaAccCollegati_first", kAcc, "GET_ACC_COLLEGATI", kLinkedSlot,
                                           OpenVia::Direct, kAccKey5, kLinkedFirstCols);
// The row is required through the mask because the export does not test it itself. The `_first`
// needs no mask: its export refuses a null row before it looks up the id.
constexpr Descriptor kLinkedNext = Required(NextOf("dalListaAccCollegati_next", kLinkedSlot, kLinkedNextCols, 2), 1u << 0);

// ---- Colour and treatment ids, stock codes, treated accessories of one profile system.
constexpr Val kCode0[] = {ArgText(0, kColour)};
constexpr Val kTreatment0[] = {ArgText(0, kTreatment)};
// Both id lookups put the id into argument 1. Their exports set it to 0 beforehand, so a code
// without a row ends with the id 0.
constexpr Descriptor kColourId =
    Lookup("GetColorIdByCode", kColours, "GET_COL_ID_BYCODE", Slot::Shared, OpenVia::Direct, kCode0, kIdCol1);
constexpr Descriptor kTreatmentId =
    Lookup("GetTrattSupIdByCode", kColours, "GET_ST_ID_BYCODE", Slot::Shared, OpenVia::Direct, kTreatment0, kIdCol1);

// Fittings: (brand, series, code, treatment, colour, out, treatment id, colour id).
constexpr Val kFitTC[] = {ArgText(0, kBrand), ArgText(1, kSeries), ArgText(2, kCode), ArgInt(6), ArgInt(7)};
// The finish is bound by its id, not by its text: argument 6 is the treatment id and 7 the colour
// id, both appended by the export. The texts at 3 and 4 serve only to find them.
constexpr Val kFitT[] = {ArgText(0, kBrand), ArgText(1, kSeries), ArgText(2, kCode), ArgInt(6)};
constexpr Val kFitRaw[] = {ArgText(0, kBrand), ArgText(1, kSeries), ArgText(2, kCode)};
constexpr Col kStockFit[] = {ArgTextCol("CodiceMag", 5, kStockCode)};
// The order is a contract with GetStockCodeFit, which picks by index: 0 for treatment and colour,
// 1 for a treatment alone, 2 for the raw item. Each entry has to come with the value array that
// has as many values as its query has placeholders.
constexpr Descriptor kStockFitD[3] = {
    Lookup("GetStockCodeFit", kStock, "GET_STOCKCODE_TCFIT", Slot::Shared, OpenVia::Direct, kFitTC, kStockFit),
    Lookup("GetStockCodeFit", kStock, "GET_STOCKCODE_TFIT", Slot::Shared, OpenVia::Direct, kFitT, kStockFit),
    Lookup("GetStockCodeFit", kStock, "GET_STOCKCODE_RAWFIT", Slot::Shared, OpenVia::Direct, kFitRaw, kStockFit)};
// Glass and panels: (series, code, treatment, out, treatment id).
constexpr Val kTwoT[] = {ArgText(0, kSeries), ArgText(1, kCode), ArgInt(4)};
constexpr Val kTwo[] = {ArgText(0, kSeries), ArgText(1, kCode)};
constexpr Col kStockTwo[] = {ArgTextCol("CodiceMag", 3, kStockCode)};
// Index 0 is the treated item and 1 the plain one; StockCodeTwo relies on this order for glass and
// panels alike.
constexpr Descriptor kStockGlaD[2] = {
    Lookup("GetStockCodeGla", kStock, "GET_STOCKCODE_TGLA", Slot::Shared, OpenVia::Direct, kTwoT, kStockTwo),
    Lookup("GetStockCodeGla", kStock, "GET_STOCKCODE_GLA", Slot::Shared, OpenVia::Direct, kTwo, kStockTwo)};
constexpr Descriptor kStockPanD[2] = {
    Lookup("GetStockCodePan", kStock, "GET_STOCKCODE_TPAN", Slot::Shared, OpenVia::Direct, kTwoT, kStockTwo),
    Lookup("GetStockCodePan", kStock, "GET_STOCKCODE_PAN", Slot::Shared, OpenVia::Direct, kTwo, kStockTwo)};
// Profiles: (series, code, t1, t2, c1, c2, length, out, t1 id, t2 id, c1 id, c2 id).
constexpr Val kProfTC[] = {ArgText(0, kSeries), ArgText(1, kCode), ArgReal(6), ArgInt(9), ArgInt(8), ArgInt(11), ArgInt(10)};
// The ids are bound in the order second treatment (9), first treatment (8). kProfTC goes on in the
// same way with the second colour (11) and the first (10). This follows the placeholders of the
// queries and not the order of the arguments, so it must not be put in ascending order.
constexpr Val kProfT[] = {ArgText(0, kSeries), ArgText(1, kCode), ArgReal(6), ArgInt(9), ArgInt(8)};
constexpr Val kProfRaw[] = {ArgText(0, kSeries), ArgText(1, kCode), ArgReal(6)};
constexpr Col kStockProf[] = {ArgTextCol("CodiceMag", 7, kStockCode)};
// Same order as for the fittings: 0 with colours, 1 with treatments only, 2 raw. The length,
// argument 6, is bound in each of the three.
constexpr Descriptor kStockProfD[3] = {
    Lookup("GetStockCodeProf", kStock, "GET_STOCKCODE_TCPROF", Slot::Shared, OpenVia::Direct, kProfTC, kStockProf),
    Lookup("GetStockCodeProf", kStock, "GET_STOCKCODE_TPROF", Slot::Shared, OpenVia::Direct, kProfT, kStockProf),
    Lookup("GetStockCodeProf", kStock, "GET_STOCKCODE_RAWPROF", Slot::Shared, OpenVia::Direct, kProfRaw, kStockProf)};

// The unused numbers still take up positions. In the `_first` treatment and treated code are 3 and
// 5, with an unused number at 4; in the `_next` they are 0 and 2, and the stop argument is 4 after
// the second unused number.
constexpr Col kSorbelFirstCols[] = {ArgTextCol("TrattSup", 3, kTreatment), ArgTextCol("CodiceAccTrattato", 5, kCode)};
constexpr Col kSorbelNextCols[] = {ArgTextCol("TrattSup", 0, kTreatment), ArgTextCol("CodiceAccTrattato", 2, kCode)};
constexpr Descriptor kSorbelFirst =
    Reader("dalSorbel400_first", "SB400.XML", "SB400", kSorbelSlot, OpenVia::Direct, kBrandSeriesCode, kSorbelFirstCols);
constexpr Descriptor kSorbelNext = NextOf("dalSorbel400_next", kSorbelSlot, kSorbelNextCols, 4);

// ---- Colours and treatments.
constexpr Col kColNameCols[] = {DAL_CT(ColourNameRow, Codice, 0, "Codice", 0), DAL_CT(ColourNameRow, Descr, 0, "Descr", 0),
                                DAL_CS(ColourNameRow, Tipo, 0, "Tipo", kNullIsError)};
// A NULL type is treated as an error and not read as 0, so a caller never gets a made-up type. The
// row is argument 0 in `_first` and `_next`, so one array serves both.
constexpr Col kColTypeCols[] = {DAL_CT(ColourTypeRow, Descr, 0, "Descr", 0), DAL_CS(ColourTypeRow, Tipo, 0, "Tipo", kNullIsError)};
constexpr Descriptor kColNamesFirst =
    Raw(Reader("dalColnames_first", kColours, "COLNAMES", kColNameSlot, OpenVia::Cache, {}, kColNameCols));
constexpr Descriptor kColNamesNext = NextOf("dalColnames_next", kColNameSlot, kColNameCols, 1);
constexpr Descriptor kColTypesFirst =
    Raw(Reader("dalColtypes_first", kColours, "COLTYPES", kColTypeSlot, OpenVia::Cache, {}, kColTypeCols));
constexpr Descriptor kColTypesNext = NextOf("dalColtypes_next", kColTypeSlot, kColTypeCols, 1);
constexpr Val kSelection0[] = {ArgText(0, kClass)};
// The last number is again the position of the size argument: name at 1 and size at 2 in the
// `_first`, 0 and 1 in the `_next`, where no selection comes first.
constexpr Col kTreatClassFirst[] = {{"Nome", Dst::ArgTextSized, 1, 0, 2}};
constexpr Col kTreatClassNext[] = {{"Nome", Dst::ArgTextSized, 0, 0, 1}};
constexpr Descriptor kTreatClassFirstD = Reader("dalGetClasseTratt_first", kColours, "GET_CLASSETRATT",
                                                kTreatClassSlot, OpenVia::Cache, kSelection0, kTreatClassFirst, 0);
constexpr Descriptor kTreatClassNextD = NextOf("dalGetClasseTratt_next", kTreatClassSlot, kTreatClassNext, 2);
constexpr Val kText0[] = {ArgText(0, kColour)};
// Used for colours and for colour types. The exports take no buffer size, so the caller's buffer
// must hold 256 bytes.
constexpr Col kRgb[] = {ArgTextCol("RgbOrTexture", 1, kLong)};
constexpr Descriptor kColNameRgb = Lookup("dalGetColNameRgbOrTexture", kColours, "GET_COLNAME_RGBTEXTURE",
                                          Slot::Shared, OpenVia::Cache, kText0, kRgb);
constexpr Descriptor kColTypeRgb = Lookup("dalGetColTypeRgbOrTexture", kColours, "GET_COLTYPE_RGBTEXTURE",
                                          Slot::Shared, OpenVia::Cache, kText0, kRgb);
// The key is a treatment's description, not its code, hence the greater width of 101.
constexpr Val kTreatDescr[] = {ArgText(0, kFilterDescr)};
constexpr Col kTreatCode[] = {ArgTextCol("CodiceTratt", 1, kTreatment)};
// The mask is 1 + 2 = 3: the key and the output buffer are both required.
constexpr Descriptor kCodiceTratt = Required(Lookup("dalGet_CodiceTratt", kColours, "GET_CODICETRATT", Slot::Shared,
                                                    OpenVia::Cache, kTreatDescr, kTreatCode),
                                             (1u << 0) | (1u << 1));
constexpr Col kTdscCol[] = {ArgTextCol("DescrExt", 1, kLong)};
// kGroup0 is borrowed here only because it binds the integer argument 0; in this lookup that is
// the key of a description, not a filter group. Changing the array for the filters would change
// this query too.
constexpr Descriptor kTdsc = Lookup("dalGet_tdsc", kColours, "GET_TDSC", Slot::Shared, OpenVia::Direct, kGroup0, kTdscCol);

// Null and the empty string are treated alike: both mean that the argument was not given.
bool Present(const char* text) { return text && *text; }

// The id of a code through its lookup; 0 when the code is absent. False when the lookup failed.
bool IdOf(int32_t (*lookup)(const char*, int32_t*), const char* code, int32_t& id) {
  id = 0;
  // A code that is not given costs no query and succeeds with id 0. A code that is given but has
  // no row also succeeds with 0, because the lookups clear the id before they run. Only a negative
  // result counts as a failure, so the caller cannot tell an unknown code from a missing one by
  // the id alone.
  return !Present(code) || lookup(code, &id) >= 0;
}

void ClearText(char* buffer) {
  if (buffer) *buffer = '\0';
}

}  // namespace

extern "C" {

// ---- Ids, brands, series, classes of use.
DAL_EXPORT int32_t IdAccessorio(const char* brand, const char* series, const char* code, int32_t* id) {
  // DAL_RUN gets the address of each parameter, in the order of the signature, and the argument
  // numbers in the descriptors count these addresses from 0. Adding, removing or moving a
  // parameter therefore means renumbering the values, columns, stop argument and mask of its
  // descriptor.
  DAL_RUN(kIdAccessorio, &brand, &series, &code, &id);
}

DAL_EXPORT int32_t FiltroDaId(const char* filterId, char* description, int32_t descriptionSize, char* group,
                              int32_t groupSize) {
  DAL_RUN(kFiltroDaId, &filterId, &description, &descriptionSize, &group, &groupSize);
}

DAL_EXPORT int32_t dalGetAccLevelId(const char* brand, const char* series, const char* code, int32_t* levelId,
                                    char* classOfUse) {
  DAL_RUN(kLevelId, &brand, &series, &code, &levelId, &classOfUse);
}

DAL_EXPORT int32_t dalGetAccMarca_first(char* brand) {
  DAL_RUN(kBrandFirst, &brand);
}
DAL_EXPORT int32_t dalGetAccMarca_next(char* brand, int32_t stop) {
  DAL_RUN(kBrandNext, &brand, &stop);
}
DAL_EXPORT int32_t dalGetAccSerie_first(const char* brand, char* series) {
  DAL_RUN(kSeriesFirst, &brand, &series);
}
DAL_EXPORT int32_t dalGetAccSerie_next(char* series, int32_t stop) {
  DAL_RUN(kSeriesNext, &series, &stop);
}

DAL_EXPORT int32_t dalGetAccMs_first(const char* brand, const char* series, int32_t unused, AccessoryRow* row) {
  // Tested first, so that a null row costs no lookup.
  if (!row) return -1;
  int32_t pair = 0;
  // The descriptor expects an output argument to be a pointer parameter and so takes the address
  // of that pointer. A local pointer to `pair` stands in for the parameter that an export would
  // have.
  int32_t* pairOut = &pair;
  const void* idArgs[] = {&brand, &series, &pairOut};
  // No pair of that brand and series: nothing to list, and a walk under way goes on.
  if (Run(kIdMarcaSerie, idArgs) != 1 || pair == 0) return 0;
  // The pair id is appended as argument 4, where kMsValues reads it as a plain integer. That is
  // why its own address is passed here and not that of pairOut.
  DAL_RUN(kMsFirst, &brand, &series, &unused, &row, &pair);
}
DAL_EXPORT int32_t dalGetAccMs_next(AccessoryRow* row, int32_t stop) {
  DAL_RUN(kMsNext, &row, &stop);
}

DAL_EXPORT int32_t dalGetAccUsaUnVend(const char* brand, const char* series, const char* code, int32_t* usesSaleUnit) {
  DAL_RUN(kUsaUnVend, &brand, &series, &code, &usesSaleUnit);
}

DAL_EXPORT int32_t dalGetClasseUsoAccessori_first(char* classOfUse, int32_t* levelId, int32_t* maxOrderLevel) {
  DAL_RUN(kClassFirst, &classOfUse, &levelId, &maxOrderLevel);
}
DAL_EXPORT int32_t dalGetClasseUsoAccessori_next(char* classOfUse, int32_t* levelId, int32_t* maxOrderLevel,
                                                 int32_t stop) {
  DAL_RUN(kClassNext, &classOfUse, &levelId, &maxOrderLevel, &stop);
}

DAL_EXPORT int32_t dalGetFlagSostituisci(int32_t* flag, const char* brand, const char* series, const char* code) {
  DAL_RUN(kFlagSostituisci, &flag, &brand, &series, &code);
}

// ---- Accessory lists.
#define ACC_LIST_EXPORTS(stem, var)                                                \
  DAL_EXPORT int32_t stem##_first(AccessoryRow* row, const char* selection) {      \
    if (!row) return -1;                                                           \
    DAL_RUN(var##First, &row, &selection);                                         \
  }                                                                                \
  DAL_EXPORT int32_t stem##_next(AccessoryRow* row, int32_t stop) {                \
    if (!row) return -1;                                                           \
    DAL_RUN(var##Next, &row, &stop);                                               \
  }
// The second name must be the one given to ACC_LIST for the same list: dalAccall with kAccall
// makes dalAccall_first run kAccallFirst. A null row returns -1 before the engine is reached, in
// the `_next` even when stop is set, so a caller that wants to end a walk early must still pass a
// row.
ACC_LIST_EXPORTS(dalAccall, kAccall)
ACC_LIST_EXPORTS(dalAccallCatSpec, kCatSpec)
ACC_LIST_EXPORTS(dalAccgask, kGask)
ACC_LIST_EXPORTS(dalAccml, kMl)
ACC_LIST_EXPORTS(dalAccmq, kMq)
ACC_LIST_EXPORTS(dalAccpiece, kPiece)
ACC_LIST_EXPORTS(dalAccglass, kGlass)
ACC_LIST_EXPORTS(dalAccpan, kPan)
ACC_LIST_EXPORTS(dalAccprof, kProf)
#undef ACC_LIST_EXPORTS

// ---- Colours of an accessory, raw cost.
DAL_EXPORT int32_t dalAcccol_first(const char* brand, const char* series, const char* code, AccessoryColourRow* row) {
  if (!row) return -1;
  DAL_RUN(kColFirst, &brand, &series, &code, &row);
}
DAL_EXPORT int32_t dalAcccol_next(AccessoryColourRow* row, int32_t stop) {
  // As in the lists above, a null row is refused before the stop argument is looked at, so
  // stopping needs a row as well.
  if (!row) return -1;
  DAL_RUN(kColNext, &row, &stop);
}
DAL_EXPORT int32_t dalAccraw(const char* brand, const char* series, const char* code, double* rawCost) {
  DAL_RUN(kRaw, &brand, &series, &code, &rawCost);
}

// ---- Standard variables.
DAL_EXPORT int32_t dalGet_VarEq_first(const char* selection, StandardVariableRow* row) {
  DAL_RUN(kVarEqFirst, &selection, &row);
}
DAL_EXPORT int32_t dalGet_VarEq_next(StandardVariableRow* row, int32_t stop) {
  DAL_RUN(kVarEqNext, &row, &stop);
}
DAL_EXPORT int32_t dalGet_Var_first(const char* selection, int32_t key, StandardVariableRow* row) {
  DAL_RUN(kVarFirst, &selection, &key, &row);
}
DAL_EXPORT int32_t dalGet_Var_next(StandardVariableRow* row, int32_t stop) {
  DAL_RUN(kVarNext, &row, &stop);
}
DAL_EXPORT int32_t dalUpdVar(int32_t key, const char* value) {
  DAL_RUN(kUpdVar, &key, &value);
}

// ---- Accessory information.
DAL_EXPORT int32_t dalGet_fst(const char* brand, const char* series, const char* code, const char* treatment,
                              char* treatedCode, int32_t unused) {
  // The argument array is written out because this export calls RunUnguarded() itself: the
  // exception has to be seen here before Guarded() turns it into a result.
  const void* args[] = {&brand, &series, &code, &treatment, &treatedCode, &unused};
  // A failure is told in a box of its own first, then reported as every other (both through the
  // library's boxes, which the settings can keep quiet).
  return Guarded("dalGet_fst", [&] {
    try {
      return RunUnguarded(kFst, args);
    } catch (const DalError& e) {
      DalMessageBox(ComErrorText(e.Code()), "dalGet_fst", platform::MB_OK | platform::MB_ICONINFORMATION);
      // Passing the exception on lets Guarded() report it and choose the return value. Without
      // this the lambda would end with no value to return. Only a DalError gets the extra box;
      // other exceptions go straight to Guarded().
      throw;
    }
  });
}
DAL_EXPORT int32_t dalGet_fstc(const char* brand, const char* series, const char* code, const char* treatment,
                               const char* colour, AccessoryTreatedCodes* codes) {
  DAL_RUN(kFstc, &brand, &series, &code, &treatment, &colour, &codes);
}

DAL_EXPORT int32_t dalListaAccAltreClassi_first(const char* brand, const char* series, const char* code,
                                                char* otherClass) {
  int32_t id = 0;
  // Anything but 1 means there is no usable id, whether the accessory is unknown or the lookup
  // failed. As this comes before the list's own query is opened, a walk already under way on the
  // list's slot is left alone.
  if (IdAccessorio(brand, series, code, &id) != 1) return -1;
  DAL_RUN(kOtherClassesFirst, &brand, &series, &code, &otherClass, &id);
}
DAL_EXPORT int32_t dalListaAccAltreClassi_next(char* otherClass, int32_t stop) {
  DAL_RUN(kOtherClassesNext, &otherClass, &stop);
}

DAL_EXPORT int32_t dalSostituisciAccessorio(const char* brand, const char* series, const char* code) {
  // The result is the column Sostituisci itself and not just a found or not-found code.
  DAL_RUN(kSubst, &brand, &series, &code);
}
DAL_EXPORT int32_t dalTrovaAccInfo(const char* brand, const char* series, const char* code, AccessoryRow* row) {
  DAL_RUN(kAccInfo, &brand, &series, &code, &row);
}
DAL_EXPORT int32_t dalTrovaNonAccInfo(const char* series, const char* code, AccessoryRow* row) {
  DAL_RUN(kNonAccInfo, &series, &code, &row);
}

// ---- Filters.
DAL_EXPORT int32_t dalFiltriApplicati(int32_t what) {
  // Keeps the index inside the three entries of kApplied: 0 is the general test, 1 the one for
  // fittings and 2 the one for profiles.
  if (what < 0 || what > 2) return -1;
  // These descriptors have neither values nor columns, so no argument is ever read and a null list
  // is enough.
  return Run(kApplied[what], nullptr);
}

DAL_EXPORT int32_t dalGetDescrFiltro(const char* code, char* description, int32_t* group) {
  // Without a code no query is run. Both outputs are cleared, so a caller that ignores the result
  // does not go on with the description and group of an earlier call.
  if (!Present(code)) {
    ClearText(description);
    if (group) *group = 0;
    return 0;
  }
  DAL_RUN(kDescrFiltro, &code, &description, &group);
}

DAL_EXPORT int32_t dalGetFiltroPerTipo_first(int32_t group, char* code, char* description) {
  DAL_RUN(kByGroupFirstD, &group, &code, &description);
}
DAL_EXPORT int32_t dalGetFiltroPerTipo_next(char* code, char* description, int32_t stop) {
  DAL_RUN(kByGroupNextD, &code, &description, &stop);
}

DAL_EXPORT int32_t dalTrovaFiltroPerCodice(FilterLookupItem* items, int32_t count) {
  if (!items || count <= 0) return 0;
  bool profiles = false;
  // A single item of kind 10 decides the test for the whole batch. Kinds 2, 3 and 10 together use
  // test 0, the general one; kinds 2 and 3 alone use test 1, for fittings only.
  for (int32_t i = 0; i < count; ++i) profiles |= items[i].kind == 10;
  // A failed test is a failure, not "filters applied".
  const int32_t applied = dalFiltriApplicati(profiles ? 0 : 1);
  // 0 means that no filters are applied and the items are left untouched; a negative result is
  // handed on unchanged.
  if (applied <= 0) return applied;
  // The per-item lookups are used only with a query file that has them. One query stands for both:
  // when it is absent the whole batch ends with 0, the fittings included.
  if (!FindQuery(kFilters, "APPL_FILTER_PROF")) return 0;
  int32_t found = 0;
  for (int32_t i = 0; i < count; ++i) {
    FilterLookupItem* item = &items[i];
    // Kinds 1 to 4 are looked up as fittings by three keys and kind 10 as a profile by two. For
    // other kinds d is null, which the next step has to catch before it is dereferenced.
    const Descriptor* d = item->kind >= 1 && item->kind <= 4 ? &kItemFitD : item->kind == 10 ? &kItemProfD : nullptr;
    if (!d) {
      // An item of no known kind has no filter to look up.
      CLogging::GetInstance().LogWarning("dalTrovaFiltroPerCodice: item " + std::to_string(i) + " of kind " +
                                         std::to_string(item->kind) + " skipped");
      continue;
    }
    // Argument 0 of both descriptors is a pointer to the item, so the array holds the address of
    // the local pointer, not the item's own address.
    const void* args[] = {&item};
    const int32_t r = Run(*d, args);
    // The first failure ends the batch with -1 and no count; items handled before it keep the
    // filters already written into them.
    if (r < 0) return -1;
    // Only items with a filter are counted. Three items with the results 1, 0 and 1 give 2, so a
    // total below `count` is not a failure.
    if (r == 1) ++found;
  }
  return found;
}

// ---- Linked accessories.
DAL_EXPORT int32_t dalHaAccCollegati(const char* brand, const char* series, const char* code) {
  int32_t id = 0;
  if (IdAccessorio(brand, series, code, &id) != 1) return -1;
  // The null pointer only fills position 3, so that the id lands at 4, where kAccKey4 expects it.
  // Dropping it would move the id to 3.
  DAL_RUN(kHasLinked, &brand, &series, &code, nullptr, &id);
}
DAL_EXPORT int32_t dalListaAccCollegati_first(const char* brand, const char* series, const char* code,
                                              AccessoryRuleRow* row, int32_t* replacesParent) {
  if (!row) return -1;
  int32_t id = 0;
  if (IdAccessorio(brand, series, code, &id) != 1) return -1;
  // The id comes after the five parameters, at position 5 as in kAccKey5.
  DAL_RUN(kLinkedFirst, &brand, &series, &code, &row, &replacesParent, &id);
}
DAL_EXPORT int32_t dalListaAccCollegati_next(AccessoryRuleRow* row, int32_t* replacesParent, int32_t stop) {
  DAL_RUN(kLinkedNext, &row, &replacesParent, &stop);
}

// ---- Colour and treatment ids, stock codes, the treated accessories of one profile system.
DAL_EXPORT int32_t GetColorIdByCode(const char* code, int32_t* id) {
  // Cleared before the query, so an unknown code leaves 0 and not an old value. IdOf() depends on
  // this to tell apart codes that have an id and those that have none.
  if (id) *id = 0;
  DAL_RUN(kColourId, &code, &id);
}
DAL_EXPORT int32_t GetTrattSupIdByCode(const char* code, int32_t* id) {
  if (id) *id = 0;
  DAL_RUN(kTreatmentId, &code, &id);
}

DAL_EXPORT int32_t GetStockCodeFit(const char* brand, const char* series, const char* code, const char* treatment,
                                   const char* colour, char* stockCode) {
  int32_t treatmentId = 0, colourId = 0;
  // A failed id lookup (reported) would select the stock code of another finish.
  if (!IdOf(GetTrattSupIdByCode, treatment, treatmentId) || !IdOf(GetColorIdByCode, colour, colourId)) return -1;
  // The buffer is cleared only after both ids are known: when an id lookup fails, the caller's old
  // text stays and -1 tells of the failure. From here on, a query without a row leaves an empty
  // code.
  ClearText(stockCode);
  // The choice goes by the texts, not by the ids. A colour without a treatment still takes entry
  // 0, with treatment id 0; a treatment that has no id takes entry 1 with id 0 and does not fall
  // back to the raw item.
  DAL_RUN(kStockFitD[Present(colour) ? 0 : Present(treatment) ? 1 : 2], &brand, &series, &code, &treatment, &colour,
          &stockCode, &treatmentId, &colourId);
}

namespace {
// The reference to an array of exactly two makes the compiler refuse a table of another size, such
// as the three entries for fittings.
int32_t StockCodeTwo(const Descriptor (&d)[2], const char* series, const char* code, const char* treatment,
                     char* stockCode) {
  int32_t treatmentId = 0;
  if (!IdOf(GetTrattSupIdByCode, treatment, treatmentId)) return -1;
  ClearText(stockCode);
  // Here the id decides, unlike in GetStockCodeFit: a treatment that is given but unknown has the
  // id 0 and so selects entry 1, the code of the untreated item.
  DAL_RUN(d[treatmentId != 0 ? 0 : 1], &series, &code, &treatment, &stockCode, &treatmentId);
}
}  // namespace

DAL_EXPORT int32_t GetStockCodeGla(const char* series, const char* code, const char* treatment, char* stockCode) {
  return StockCodeTwo(kStockGlaD, series, code, treatment, stockCode);
}
DAL_EXPORT int32_t GetStockCodePan(const char* series, const char* code, const char* treatment, char* stockCode) {
  return StockCodeTwo(kStockPanD, series, code, treatment, stockCode);
}

DAL_EXPORT int32_t GetStockCodeProf(const char* series, const char* code, const char* treatment1,
                                    const char* treatment2, const char* colour1, const char* colour2, double length,
                                    char* stockCode) {
  int32_t t1 = 0, t2 = 0, c1 = 0, c2 = 0;
  // A treatment or colour counts only with its partner.
  const bool treated = Present(treatment1) && Present(treatment2);
  // A profile has two sides to finish. With colour1 alone this is false, so that colour is not
  // even looked up and its id stays 0.
  const bool coloured = Present(colour1) && Present(colour2);
  // The lookups run only for a complete pair, and the first that fails stops the rest. Ids of
  // pairs that do not count stay 0.
  if (treated && (!IdOf(GetTrattSupIdByCode, treatment1, t1) || !IdOf(GetTrattSupIdByCode, treatment2, t2))) return -1;
  if (coloured && (!IdOf(GetColorIdByCode, colour1, c1) || !IdOf(GetColorIdByCode, colour2, c2))) return -1;
  ClearText(stockCode);
  // Colours win over treatments: two colours without treatments take entry 0 with both treatment
  // ids 0. One treatment without its partner, and no colours, takes entry 2, the raw profile. The
  // four ids follow stockCode (7) at the positions 8 to 11, which the value arrays count on.
  DAL_RUN(kStockProfD[coloured ? 0 : treated ? 1 : 2], &series, &code, &treatment1, &treatment2, &colour1, &colour2,
          &length, &stockCode, &t1, &t2, &c1, &c2);
}

DAL_EXPORT int32_t dalSorbel400_first(const char* brand, const char* series, const char* code, char* treatment,
                                      int32_t unused1, char* treatedCode, int32_t unused2) {
  DAL_RUN(kSorbelFirst, &brand, &series, &code, &treatment, &unused1, &treatedCode, &unused2);
}
DAL_EXPORT int32_t dalSorbel400_next(char* treatment, int32_t unused1, char* treatedCode, int32_t unused2,
                                     int32_t stop) {
  DAL_RUN(kSorbelNext, &treatment, &unused1, &treatedCode, &unused2, &stop);
}

// ---- Colours and treatments.
DAL_EXPORT int32_t dalColnames_first(ColourNameRow* row) {
  if (!row) return -1;
  DAL_RUN(kColNamesFirst, &row);
}
DAL_EXPORT int32_t dalColnames_next(ColourNameRow* row, int32_t stop) {
  if (!row) return -1;
  DAL_RUN(kColNamesNext, &row, &stop);
}
DAL_EXPORT int32_t dalColtypes_first(ColourTypeRow* row) {
  if (!row) return -1;
  DAL_RUN(kColTypesFirst, &row);
}
DAL_EXPORT int32_t dalColtypes_next(ColourTypeRow* row, int32_t stop) {
  if (!row) return -1;
  DAL_RUN(kColTypesNext, &row, &stop);
}
DAL_EXPORT int32_t dalGetClasseTratt_first(const char* selection, char* className, int32_t size) {
  // Writing the terminator needs at least one byte, hence the test of the size. When no class is
  // found, the caller is left with an empty name and not the one from an earlier call.
  if (className && size > 0) *className = '\0';
  DAL_RUN(kTreatClassFirstD, &selection, &className, &size);
}
DAL_EXPORT int32_t dalGetClasseTratt_next(char* className, int32_t size, int32_t stop) {
  DAL_RUN(kTreatClassNextD, &className, &size, &stop);
}
DAL_EXPORT int32_t dalGetColNameRgbOrTexture(const char* colour, char* rgbOrTexture) {
  DAL_RUN(kColNameRgb, &colour, &rgbOrTexture);
}
DAL_EXPORT int32_t dalGetColTypeRgbOrTexture(const char* colourType, char* rgbOrTexture) {
  DAL_RUN(kColTypeRgb, &colourType, &rgbOrTexture);
}
DAL_EXPORT int32_t dalGet_CodiceTratt(const char* key, char* treatmentCode) {
  DAL_RUN(kCodiceTratt, &key, &treatmentCode);
}
DAL_EXPORT int32_t dalGet_tdsc(int32_t key, char* description, int32_t unused) {
  DAL_RUN(kTdsc, &key, &description, &unused);
}

}  // extern "C"
