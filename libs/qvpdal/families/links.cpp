// Accessories linked to profiles (PROFILI.XML).
#include "libs/qvpdal/families/links.h"

#include <cstring>
#include <filesystem>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/engine/translator.h"
#include "libs/qvpdal/families/catalogue.h"
#include "platform/paths.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

constexpr const char* kFile = "PROFILI.XML";
// A `_next` reader has no query and reaches its rows only through the slot, so it must name the
// slot of its `_first`. Listings that share a slot cannot be walked interleaved: finish one before
// starting another.
constexpr Slot kPieceSlot = FamilySlot(122);      // by filter, two profiles, by piece
// A slot of its own lets the insert listing run while a listing in `kPieceSlot` is still being
// read.
constexpr Slot kInsertSlot = FamilySlot(123);     // by filter, the insert listing
constexpr Slot kStyleSlot = FamilySlot(124);
constexpr Slot kStyleDefaultSlot = FamilySlot(125);
constexpr Slot kAccessoryListSlot = FamilySlot(126);
constexpr Slot kDefaultFixingsSlot = FamilySlot(127);  // facade and style defaults
constexpr Slot kFixingCountSlot = FamilySlot(128);
// Compared with two things: the `kind` a caller asks for, and the `Tipo` of a row, where it means
// that `IdAcc` is the id of a profile.
constexpr int32_t kLinkedProfile = 10;

// The descriptions of the links pass through qv_gui.msg beside the host program, loaded once.
void SetUpLinkTexts() {
  // The translator itself is the mark that loading was done. It is set even when the file is
  // missing, so a later call does not look for the file again.
  if (FilterTexts()) return;
  const std::filesystem::path file = platform::ProgramFolder() / "qv_gui.msg";
  FilterTexts() = std::make_unique<MTranslator>(file.string());
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) FilterTexts()->LoadStrings();
}

// Returns the text unchanged while no translator exists. Readers receive this function through
// `Reader`, and it concerns the columns flagged `kTranslate`.
std::string Translate(const std::string& text) { return FilterTexts() ? FilterTexts()->Message(std::string_view(text)) : text; }

// These three shorthands use the field name as the column name too. A column named differently,
// such as "virtual" or "filtro_guid", has to be written out with the longer macro.
#define R(field, flags) DAL_CR(ProfileAccessoryRow, field, 0, #field, flags)
#define I(field) DAL_CI(ProfileAccessoryRow, field, 0, #field, 0)
#define T(field) DAL_CT(ProfileAccessoryRow, field, 0, #field, 0)
// The record type is a parameter because two structs share these fields at offsets of their own. A
// column added here needs a field of that name in both ProfileAccessoryRow and
// ProfileAccessoryRuleRecord, and must be in the result of each query that uses the list.
#define RULE_COLUMNS(Rec)                                                                                            \
  DAL_CT(Rec, Utilizzo, 0, "Utilizzo", 0), DAL_CI(Rec, Tipo, 0, "Tipo", 0), DAL_CT(Rec, Marca, 0, "Marca", 0),       \
      DAL_CT(Rec, Serie, 0, "Serie", 0), DAL_CT(Rec, Codice, 0, "Codice", 0),                                        \
      DAL_CT(Rec, ItemDescr, 0, "ItemDescr", 0), DAL_CT(Rec, Categoria, 0, "Categoria", 0),                          \
      DAL_CT(Rec, Classe, 0, "Classe", 0), DAL_CI(Rec, UnVend, 0, "UnVend", 0),                                      \
      DAL_CI(Rec, NeedColor, 0, "NeedColor", 0), DAL_CI(Rec, NumBase, 0, "NumBase", 0),                              \
      DAL_CI(Rec, Opzionale, 0, "Opzionale", 0), DAL_CI(Rec, DimCalc, 0, "DimCalc", 0),                              \
      DAL_CT(Rec, FormulaL, 0, "FormulaL", 0), DAL_CT(Rec, FormulaH, 0, "FormulaH", 0),                              \
      DAL_CT(Rec, FormulaR, 0, "FormulaR", 0), DAL_CR(Rec, CorrMl, 0, "CorrMl", 0),                                  \
      DAL_CR(Rec, CorrMqL, 0, "CorrMqL", 0), DAL_CR(Rec, CorrMqH, 0, "CorrMqH", 0),                                  \
      DAL_CI(Rec, AngoloDX, 0, "AngoloDX", 0), DAL_CI(Rec, AngoloSX, 0, "AngoloSX", 0),                              \
      DAL_CI(Rec, EreditaColore, 0, "EreditaColore", 0), DAL_CI(Rec, Direzione, 0, "Direzione", 0),                  \
      DAL_CI(Rec, DimRif, 0, "DimRif", 0), DAL_CR(Rec, Step, 0, "Step", 0), DAL_CI(Rec, NumMax, 0, "NumMax", 0),      \
      DAL_CR(Rec, LimInfRange, 0, "LimInfRange", 0), DAL_CR(Rec, LimSupRange, 0, "LimSupRange", 0),                  \
      DAL_CI(Rec, Parametrica, 0, "Parametrica", 0), DAL_CT(Rec, FormulaR2, 0, "FormulaR2", 0),                      \
      DAL_CR(Rec, LimInfRange2, 0, "LimInfRange2", 0), DAL_CR(Rec, LimSupRange2, 0, "LimSupRange2", 0),              \
      DAL_CI(Rec, DimRif2, 0, "DimRif2", 0), DAL_CI(Rec, HaRegole, 0, "HaRegole", 0)

// A row by filter (record argument 0); `lung`: the length's flags (whole in the insert listing).
#define FILTER_COLUMNS(lung)                                                                                \
  RULE_COLUMNS(ProfileAccessoryRow), R(IdProf, kWhole), R(IdAcc, kWhole), T(Filtro), R(Lung, lung),        \
      DAL_CI(ProfileAccessoryRow, Virtual, 0, "virtual", 0), R(IdProf2, kWhole), T(SerieProf2), T(CodiceProf2)
constexpr Col kFilterRow[] = {FILTER_COLUMNS(0)};
constexpr Col kInsertRow[] = {FILTER_COLUMNS(kWhole)};
// `Descr` is flagged for translation, so the entry points that use this list call `SetUpLinkTexts`
// before they run the query.
constexpr Col kPieceRow[] = {R(IdProf, kWhole), R(IdAcc, kWhole),  T(Filtro),
                             DAL_CT(ProfileAccessoryRow, Descr, 0, "Descr", kTranslate),
                             I(GruppoId),       R(Lung, kWhole),   R(peso_min, 0), R(peso_max, 0)};
constexpr Col kStyleRow[] = {R(IdProf, kWhole), R(IdAcc, kWhole), T(Filtro),
                             DAL_CT(ProfileAccessoryRow, Descr, 0, "Descr", kTranslate), I(GruppoId),
                             R(Lung, kWhole)};
// Only `Filtro` is bound, from a column of another name; the other fields of the record get no
// value from this listing.
constexpr Col kStyleDefaultRow[] = {DAL_CT(ProfileAccessoryRow, Filtro, 0, "filtro_guid", 0)};
constexpr Col kRuleRow[] = {RULE_COLUMNS(ProfileAccessoryRuleRecord),
                            DAL_CI(ProfileAccessoryRuleRecord, Virtual, 0, "virtual", 0),
                            DAL_CT(ProfileAccessoryRuleRecord, FormulaDist, 0, "FormulaDist", 0),
                            DAL_CI(ProfileAccessoryRuleRecord, DimRifDist, 0, "DimRifDist", 0)};

// Builds both halves of a listing. With a null query, as for `Shape::Next`, the file is null too,
// and argument 1 is taken as the stop flag; for other shapes -1 means there is none.
// `requiredArgs` is a bit mask: 1 marks argument 0, the record, as required.
constexpr Descriptor Reader(const char* name, Shape shape, const char* query, Slot slot, std::span<const Val> values,
                            std::span<const Col> columns, OpenVia open = OpenVia::Cache) {
  return {.name = name, .shape = shape, .file = query ? kFile : nullptr, .query = query, .slot = slot, .open = open,
          .values = values, .columns = columns, .stopArg = static_cast<int8_t>(shape == Shape::Next ? 1 : -1),
          .requiredArgs = 1, .translate = Translate};
}

// The rows by filter read with the values in arguments 1 onwards and the record in argument 0.
constexpr Val kFive[] = {ArgInt(1), ArgInt(2), ArgInt(3), ArgInt(4), ArgInt(5)};
// The values are bound by position, so the query with two sets of five placeholders needs the
// whole list repeated. Arguments 10, 1, 2, 3, 4 are bound as 10, 1, 2, 3, 4, 10, 1, 2, 3, 4.
constexpr Val kFiveTwice[] = {ArgInt(1), ArgInt(2), ArgInt(3), ArgInt(4), ArgInt(5),
                              ArgInt(1), ArgInt(2), ArgInt(3), ArgInt(4), ArgInt(5)};
// Two profiles: id 1, id 2, value, id 1, id 2, twice.
constexpr Val kTwoProfiles[] = {ArgInt(1), ArgInt(2), ArgInt(3), ArgInt(1), ArgInt(2),
                                ArgInt(1), ArgInt(2), ArgInt(3), ArgInt(1), ArgInt(2)};

// The three queries of one listing, of which `ByKind` picks one per call. They share slot and
// columns, so a single `_next` descriptor can continue whichever was opened.
struct FilterQueries {
  Descriptor profiles, accessories, all;
};
constexpr FilterQueries Filters(const char* name, Slot slot, std::span<const Col> columns) {
  return {Reader(name, Shape::First, "GET_PROF_ACC_COLLEGATI_PROFILI_PIECE_BY_FLITRO", slot, kFive, columns),
          Reader(name, Shape::First, "GET_PROF_ACC_COLLEGATI_PIECE_BY_FLITRO", slot, kFive, columns),
          Reader(name, Shape::First, "GET_PROF_ACC_COLLEGATI_PIECE_BY_FLITRO_ALL", slot, kFiveTwice, columns)};
}
constexpr FilterQueries kByFilter = Filters("dalProfListaAccPieceFltByFiltro_first", kPieceSlot, kFilterRow);
constexpr FilterQueries kByFilterInsert =
    Filters("dalProfListaAccPieceFltByFiltroInsert_first", kInsertSlot, kInsertRow);
// Written out instead of built by `Filters`, because here all three queries take the same ten
// values. Argument 3 is the group, passed after the two profile ids.
constexpr FilterQueries kTwo = {
    Reader("dalProfListaAcc2PieceFltByFiltro_first", Shape::First, "GET_PROF_ACC_COLLEGATI_PROFILI_2PIECE_BY_FLITRO",
           kPieceSlot, kTwoProfiles, kFilterRow),
    Reader("dalProfListaAcc2PieceFltByFiltro_first", Shape::First, "GET_PROF_ACC_COLLEGATI_2PIECE_BY_FLITRO",
           kPieceSlot, kTwoProfiles, kFilterRow),
    Reader("dalProfListaAcc2PieceFltByFiltro_first", Shape::First, "GET_PROF_ACC_COLLEGATI_2PIECE_BY_FLITRO_ALL",
           kPieceSlot, kTwoProfiles, kFilterRow)};
constexpr Descriptor kByFilterNext = Reader("dalProfListaAccPieceFltByFiltro_next", Shape::Next, nullptr, kPieceSlot, {},
                                            kFilterRow);
constexpr Descriptor kInsertNext = Reader("dalProfListaAccPieceFltByFiltroInsert_next", Shape::Next, nullptr,
                                          kInsertSlot, {}, kInsertRow);
// Same slot and columns as `kByFilterNext`; only the name differs.
constexpr Descriptor kTwoNext = Reader("dalProfListaAcc2PieceFltByFiltro_next", Shape::Next, nullptr, kPieceSlot, {},
                                       kFilterRow);

// Kind 10 selects the linked profiles and 0 the accessories; any other number, such as 5 or -1,
// falls through to the query for all.
const Descriptor& ByKind(const FilterQueries& q, int32_t kind) {
  return kind == kLinkedProfile ? q.profiles : kind == 0 ? q.accessories : q.all;
}

// A linked profile's row names the profile by its own code and description.
void LinkedProfileTexts(ProfileAccessoryRow* row) {
  // Rows of other types keep the texts the query gave them. For a linked profile `IdAcc` is a real
  // field holding a profile id, hence the cast to an integer before the lookup.
  if (row->Tipo != kLinkedProfile) return;
  std::string code, descr;
  CodiceDescrProfiloDaId(static_cast<int32_t>(row->IdAcc), code, descr);
  CopyText(code, row->Codice, sizeof row->Codice);
  CopyText(descr, row->ItemDescr, sizeof row->ItemDescr);
}

// Common body of the two by-filter `_first` calls. It turns series and code into a profile id,
// then runs the query chosen by `kind`. The result is -1 when the profile is not found, otherwise
// whatever `Run` returns, where 1 means that a row was read.
int32_t FilterFirst(const FilterQueries& q, const char* series, const char* code, int32_t v1, int32_t kind,
                    ProfileAccessoryRow* row, int32_t* profileId, int32_t v2, int32_t v3, int32_t v4) {
  SetUpLinkTexts();
  int32_t id = 0;
  const bool found = IdProfilo(series, code, &id) == 1;
  // Written before the early return, so the caller gets 0 for an unknown profile and not the old
  // content of its variable.
  if (profileId) *profileId = found ? id : 0;
  if (!found) return -1;
  // The array holds the addresses of the arguments, and its order must match `kFive`: the record
  // is 0, the id 1, and the four values 2 to 5. `kind` is left out because it only chooses the
  // query.
  const void* args[] = {&row, &id, &v1, &v2, &v3, &v4};
  const int32_t r = Run(ByKind(q, kind), args);
  if (r == 1) LinkedProfileTexts(row);
  return r;
}

// `linkedProfiles` must agree with what the `_first` call did, or the texts of linked profiles
// would change source between the first row and the following ones.
int32_t FilterNext(const Descriptor& d, ProfileAccessoryRow* row, int32_t stop, bool linkedProfiles) {
  const void* args[] = {&row, &stop};
  const int32_t r = Run(d, args);
  if (r == 1 && linkedProfiles) LinkedProfileTexts(row);
  return r;
}

// Argument 1 is a style in one listing and a profile id in the others; what they share is one key
// placed right after the record.
constexpr Val kArg1[] = {ArgInt(1)};
constexpr Descriptor kStyleFirst = Reader("dalProfListaAccPieceFltStyle_first", Shape::First,
                                          "GET_PROF_ACC_COLLEGATI_PIECE_STYLE", kStyleSlot, kArg1, kStyleRow);
constexpr Descriptor kStyleNext = Reader("dalProfListaAccPieceFltStyle_next", Shape::Next, nullptr, kStyleSlot, {},
                                         kStyleRow);
// Passes `OpenVia::Direct` where the other listings built by `Reader` keep the default
// `OpenVia::Cache`.
constexpr Descriptor kPieceFirst = Reader("dalProfListaAccPieceFlt_first", Shape::First, "GET_PROF_ACC_COLLEGATI_PIECE",
                                          kPieceSlot, kArg1, kPieceRow, OpenVia::Direct);
constexpr Descriptor kPieceNext = Reader("dalProfListaAccPieceFlt_next", Shape::Next, nullptr, kPieceSlot, {},
                                         kPieceRow);
// Style and facade are bound twice in the same order: style 3 and facade 7 go in as 3, 7, 3, 7.
constexpr Val kStyleDefaultValues[] = {ArgInt(1), ArgInt(2), ArgInt(1), ArgInt(2)};
constexpr Descriptor kStyleDefaultFirst =
    Reader("dalProfListaAccPieceFltStyleDefault_first", Shape::First, "GET_PROF_ACC_COLLEGATI_PIECE_STYLE_DEFAULT",
           kStyleDefaultSlot, kStyleDefaultValues, kStyleDefaultRow);
constexpr Descriptor kStyleDefaultNext = Reader("dalProfListaAccPieceFltStyleDefault_next", Shape::Next, nullptr,
                                                kStyleDefaultSlot, {}, kStyleDefaultRow);
constexpr Descriptor kListFirst = Reader("dalProfListaAcc_first", Shape::First, "GET_PROF_ACC_COLLEGATI",
                                         kAccessoryListSlot, kArg1, kRuleRow);
constexpr Descriptor kListNext = Reader("dalProfListaAcc_next", Shape::Next, nullptr, kAccessoryListSlot, {}, kRuleRow);

// The 32 values of a new link: the rule (argument 2), Opzionale negated, the keys, the accessory.
#define RF(kind, field) DAL_F##kind(ProfileAccessoryRuleRecord, field, 2)
// The order is that of the placeholders of INS_ACC_PROF, so an entry cannot be moved without
// changing the query. The profile id and the accessory id are arguments 0 and 1 and sit at
// positions 27 and 28, between the rule's fields and the three texts that name the accessory.
constexpr Val kAddLink[] = {
    RF(T, Utilizzo),     RF(I, Tipo),         RF(I, NumBase),     RF(I, Opzionale),
    RF(I, DimCalc),      RF(T, FormulaL),     RF(T, FormulaH),    RF(T, FormulaR),
    RF(R, CorrMl),       RF(R, CorrMqL),      RF(R, CorrMqH),     RF(I, AngoloDX),
    RF(I, AngoloSX),     RF(I, EreditaColore), RF(I, Direzione),  RF(I, DimRif),
    RF(R, Step),         RF(I, NumMax),       RF(R, LimInfRange), RF(R, LimSupRange),
    RF(I, Parametrica),  RF(T, FormulaR2),    RF(R, LimInfRange2), RF(R, LimSupRange2),
    RF(I, DimRif2),      RF(T, FormulaDist),  RF(I, DimRifDist),  ArgInt(0),
    ArgInt(1),           RF(T, Marca),        RF(T, Serie),       RF(T, Codice)};
// Index of `Opzionale` in `kAddLink`, counted from 0: Utilizzo 0, Tipo 1, NumBase 2, Opzionale 3.
// It must follow when an entry is inserted before that one, otherwise another value would be
// overwritten.
constexpr size_t kOptionalValue = 3;
constexpr Descriptor kAddLinkD{.name = "dalAggiungiAccSuProf", .file = kFile, .query = "INS_ACC_PROF",
                               .values = kAddLink, .requiredArgs = 0b100};
// Shared by the delete of a link, where the keys are profile and accessory, and the delete of a
// default fixing, where they are facade and profile.
constexpr Val kTwoKeys[] = {ArgInt(0), ArgInt(1)};
constexpr Descriptor kDelLinkD{.name = "dalCancellaAccSuProf", .file = kFile, .query = "DEL_ACC_PROF",
                               .values = kTwoKeys};
constexpr Val kThreeKeys[] = {ArgInt(0), ArgInt(1), ArgInt(2)};
// `Dst::Result` makes the column the return value of the function, so the caller passes no output
// pointer.
constexpr Col kCount[] = {{"NumAccApplicati", Dst::Result}};
constexpr Descriptor kCountD{.name = "dalProfHaAccCollegati", .shape = Shape::SingleRow, .file = kFile,
                             .query = "COUNT_PROF_ACC_COLLEGATI", .slot = Slot::Shared, .values = kThreeKeys,
                             .columns = kCount};

// The default fixings: identifier (argument 0), order, kind (may be null) from argument 0 on.
#define FIXING_COLUMNS(idColumn)                                                                  \
  {idColumn, Dst::ArgText, 0, 0, 255}, {"tipo", Dst::ArgInt, 2}, { "ordine", Dst::ArgInt, 1 }
// The two queries name the identifier column differently, which is why facade and style need
// separate column lists over the same arguments.
constexpr Col kFacadeFixing[] = {FIXING_COLUMNS("filtroguid")};
constexpr Col kStyleFixing[] = {FIXING_COLUMNS("filtro_guid")};
// The first readers take their keys last in the argument list built by FixingsFirst.
constexpr Val kFacadeKeys[] = {ArgInt(3), ArgInt(4), ArgInt(3), ArgInt(3)};
// Positions 0 to 2 are taken by the outputs, so the keys start at 3: the style, then the facade.
constexpr Val kStyleKeys[] = {ArgInt(3), ArgInt(4)};
constexpr Descriptor kFacadeFirst{.name = "dalGet_FacadeDefaultFissaggi_first", .shape = Shape::First, .file = kFile,
                                  .query = "GET_FAC_DEFAULT_FISS", .slot = kDefaultFixingsSlot,
                                  .values = kFacadeKeys, .columns = kFacadeFixing};
constexpr Descriptor kStyleFixFirst{.name = "dalGet_DefaultFissaggiStyle_first", .shape = Shape::First, .file = kFile,
                                    .query = "GET_STYLE_DEFAULT_FISS", .slot = kDefaultFixingsSlot,
                                    .open = OpenVia::Cache, .values = kStyleKeys, .columns = kStyleFixing};
// Argument 3 is the stop flag here, while in the `_first` call the same position holds the first
// key. The slot is shared with the style listing, whose identifier column has another name, so
// this must continue a facade listing and not a style one.
constexpr Descriptor kFacadeNext{.name = "dalGet_FacadeDefaultFissaggi_next", .shape = Shape::Next,
                                 .slot = kDefaultFixingsSlot, .columns = kFacadeFixing, .stopArg = 3};
constexpr Descriptor kStyleFixNext{.name = "dalGet_DefaultFissaggiStyle_next", .shape = Shape::Next,
                                   .slot = kDefaultFixingsSlot, .columns = kStyleFixing, .stopArg = 3};
constexpr Val kFixingWrite[] = {ArgText(0, 255), ArgInt(1), ArgInt(2)};
// Filter X, facade 4 and profile 9 are bound as X, 4, 9, 4, 9. With a single pair in the
// signature, a caller cannot name an old facade and profile that differ from the new ones.
constexpr Val kFixingUpdate[] = {ArgText(0, 255), ArgInt(1), ArgInt(2), ArgInt(1), ArgInt(2)};
constexpr Descriptor kFixingIns{.name = "dalInsFacadeDefaultFissaggi", .file = kFile, .query = "INS_FAC_DEFAULT_FISS",
                                .values = kFixingWrite};
constexpr Descriptor kFixingUpd{.name = "dalUpdFacadeDefaultFissaggi", .file = kFile, .query = "UP_FAC_DEFAULT_FISS",
                                .values = kFixingUpdate};
constexpr Descriptor kFixingDel{.name = "dalDelFacadeDefaultFissaggi", .file = kFile, .query = "DEL_FAC_DEFAULT_FISS",
                                .values = kTwoKeys};
// The filter is bound as text. The longest 32-bit number, -2147483648, has 11 characters and so
// fits the limit of 12.
constexpr Val kFixingCountKeys[] = {ArgInt(0), ArgText(1, 12)};
constexpr Col kFixingCount[] = {{"ContFiss", Dst::Result}};
constexpr Descriptor kFixingCountD{.name = "dalHaFissaggiSerie", .shape = Shape::SingleRow, .file = kFile,
                                   .query = "GET_COUNT_FISS_FILTRO_CHECK", .slot = kFixingCountSlot,
                                   .open = OpenVia::Cache, .values = kFixingCountKeys, .columns = kFixingCount};

}  // namespace

extern "C" {

DAL_EXPORT int32_t dalProfListaAccPieceFltByFiltro_first(const char* series, const char* code, int32_t value1,
                                                         int32_t kind, ProfileAccessoryRow* row, int32_t* profileId,
                                                         int32_t value2, int32_t value3, int32_t value4) {
  // `kind`, `row` and `profileId` stand between the first and second value in the signature;
  // `FilterFirst` keeps this order and sorts the values out for the query.
  return FilterFirst(kByFilter, series, code, value1, kind, row, profileId, value2, value3, value4);
}

DAL_EXPORT int32_t dalProfListaAccPieceFltByFiltro_next(ProfileAccessoryRow* row, int32_t stop) {
  return FilterNext(kByFilterNext, row, stop, true);
}

DAL_EXPORT int32_t dalProfListaAccPieceFltByFiltroInsert_first(const char* series, const char* code, int32_t value1,
                                                               int32_t kind, ProfileAccessoryRow* row,
                                                               int32_t* profileId, int32_t value2, int32_t value3,
                                                               int32_t value4) {
  return FilterFirst(kByFilterInsert, series, code, value1, kind, row, profileId, value2, value3, value4);
}

DAL_EXPORT int32_t dalProfListaAccPieceFltByFiltroInsert_next(ProfileAccessoryRow* row, int32_t stop) {
  return FilterNext(kInsertNext, row, stop, true);
}

// Does not go through `FilterFirst`, since two profiles must be found before the query can run and
// the texts of linked profiles are left as read.
DAL_EXPORT int32_t dalProfListaAcc2PieceFltByFiltro_first(const char* series1, const char* code1, const char* series2,
                                                          const char* code2, int32_t group, int32_t kind,
                                                          ProfileAccessoryRow* row, int32_t* profileId) {
  SetUpLinkTexts();
  int32_t id1 = 0, id2 = 0;
  const bool found1 = IdProfilo(series1, code1, &id1) == 1;
  const bool found2 = IdProfilo(series2, code2, &id2) == 1;
  // Reports the first profile only, and does so even when the second one is missing and the call
  // returns -1.
  if (profileId) *profileId = found1 ? id1 : 0;
  if (!found1 || !found2) return -1;
  DAL_RUN(ByKind(kTwo, kind), &row, &id1, &id2, &group);
}

DAL_EXPORT int32_t dalProfListaAcc2PieceFltByFiltro_next(ProfileAccessoryRow* row, int32_t stop) {
  // False because the `_first` call of this pair does not replace the texts of linked profiles
  // either.
  return FilterNext(kTwoNext, row, stop, false);
}

DAL_EXPORT int32_t dalProfListaAccPieceFltStyle_first(int32_t style, ProfileAccessoryRow* row) {
  // Must come before the query, because the first row is read during the run and its `Descr` is
  // translated then.
  SetUpLinkTexts();
  DAL_RUN(kStyleFirst, &row, &style);
}

DAL_EXPORT int32_t dalProfListaAccPieceFltStyle_next(ProfileAccessoryRow* row, int32_t stop) {
  DAL_RUN(kStyleNext, &row, &stop);
}

DAL_EXPORT int32_t dalProfListaAccPieceFlt_first(int32_t profileId, AccessoryPieceFilterRecord* row) {
  SetUpLinkTexts();
  DAL_RUN(kPieceFirst, &row, &profileId);
}

DAL_EXPORT int32_t dalProfListaAccPieceFlt_next(AccessoryPieceFilterRecord* row, int32_t stop) {
  DAL_RUN(kPieceNext, &row, &stop);
}

DAL_EXPORT int32_t dalProfListaAccPieceFltStyleDefault_first(int32_t style, int32_t facade, ProfileAccessoryRow* row) {
  SetUpLinkTexts();
  DAL_RUN(kStyleDefaultFirst, &row, &style, &facade);
}

DAL_EXPORT int32_t dalProfListaAccPieceFltStyleDefault_next(ProfileAccessoryRow* row, int32_t stop) {
  DAL_RUN(kStyleDefaultNext, &row, &stop);
}

// The unnamed third argument is accepted and not used. The texts are not loaded here, since
// `kRuleRow` has no translated column.
DAL_EXPORT int32_t dalProfListaAcc_first(const char* series, const char* code, int32_t, ProfileAccessoryRuleRecord* row) {
  int32_t id = 0;
  if (IdProfilo(series, code, &id) != 1) return -1;
  DAL_RUN(kListFirst, &row, &id);
}

DAL_EXPORT int32_t dalProfListaAcc_next(ProfileAccessoryRuleRecord* row, int32_t stop) {
  DAL_RUN(kListNext, &row, &stop);
}

// Binds its values by hand instead of using `DAL_RUN`, because one of them has to be altered
// between reading the record and running the insert.
DAL_EXPORT int32_t dalAggiungiAccSuProf(int32_t profileId, int32_t accessoryId, const ProfileAccessoryRuleRecord* row) {
  return Guarded("dalAggiungiAccSuProf", [&]() -> int32_t {
    const SqlTemplate* t = FindQuery(kFile, "INS_ACC_PROF");
    // The null check must precede the reading of the fields: both `Values` and the negation below
    // use the record.
    if (!t || !row) return -1;
    const void* args[] = {&profileId, &accessoryId, &row};
    std::vector<Value> values = Values(kAddLink, args);
    // An `Opzionale` of 1 is stored as -1 and 0 stays 0. Widening to 64 bits first keeps the
    // negation from overflowing at the lowest 32-bit value.
    values[kOptionalValue] = Value::Int(-static_cast<int64_t>(row->Opzionale));  // stored negated
    return ExecuteAction(MainConnectionToExecute(), *t, "INS_ACC_PROF", values);
  });
}

DAL_EXPORT int32_t dalCancellaAccSuProf(int32_t profileId, int32_t accessoryId) {
  DAL_RUN(kDelLinkD, &profileId, &accessoryId);
}

DAL_EXPORT int32_t dalProfHaAccCollegati(int32_t profileId, int32_t kind, int32_t group) {
  DAL_RUN(kCountD, &profileId, &kind, &group);
}

// Looks up the ids of the main profile, the accessory and three further profiles, then tests the
// stored rules for the first two against the facade type and the other three. The result is 1 when
// a rule matches, 0 when there are complete rules but none matches, and -1 when there is no
// complete rule, the request is null or the query is not found.
DAL_EXPORT int32_t dalProfAccCompatibile(const CompatibilityRequest* r) {
  return Guarded("dalProfAccCompatibile", [&]() -> int32_t {
    if (!r) return -1;
    // Reads at most size - 1 characters, so a field that fills its array without a terminating
    // null is not read past its end.
    auto text = [](const char* field, size_t size) { return std::string(field, strnlen(field, size - 1)); };
    auto key = [&](const char* series, const char* code) {
      int32_t id = 0;
      // An empty series skips the lookup, and a failed lookup sets the id back to 0, so both cases
      // give the same "no profile" value.
      if (series[0] == '\0' || IdProfilo(text(series, 30).c_str(), text(code, 30).c_str(), &id) != 1) id = 0;
      return id;
    };
    const int32_t profile = key(r->SerieProfilo, r->CodiceProfilo);
    int32_t accessory = 0;
    // `IdAccessorio` can be null, so it is tested before the call; without it the accessory id is
    // 0 and the rules are still queried.
    if (IdAccessorio == nullptr ||
        IdAccessorio(text(r->MarcaAccessorio, 31).c_str(), text(r->SerieAccessorio, 31).c_str(),
                     text(r->CodiceAccessorio, 31).c_str(), &accessory) != 1)
      accessory = 0;
    const int32_t extra[3] = {key(r->SerieProfilo1, r->CodiceProfilo1), key(r->SerieProfilo2, r->CodiceProfilo2),
                              key(r->SerieProfilo3, r->CodiceProfilo3)};
    const std::string facade = text(r->TipoFacciata, sizeof r->TipoFacciata);
    const SqlTemplate* t = FindQuery(kFile, "PROF_ACC_COMPAT");
    if (!t) return -1;
    Recordset rs(OpenRows(MainConnection(), *t, "PROF_ACC_COMPAT", {Value::Int(profile), Value::Int(accessory)}, false));
    // Rules are groups of three rows: the facade type with the first id, then two more ids; an id of
    // 0 stands for any profile. The first rule that matches decides.
    int32_t result = -1, ids[3] = {0, 0, 0};
    bool facadeMatches = false;
    // `n` runs 0, 1, 2 and starts again, so the grouping rests on the row order of the query
    // alone. One or two rows left over at the end never reach the test and do not change the
    // result.
    for (int n = 0; !rs.Eof(); rs.MoveNext(), n = (n + 1) % 3) {
      ids[n] = AsInt32(rs.Field("ProfId"));
      // The facade type is taken from the first row of a group only; its value in the other two
      // rows is not looked at.
      if (n == 0) facadeMatches = AsText(rs.Field("Tipo_Facciata")) == facade;
      if (n < 2) continue;
      // Ids are compared without regard to position. With the further profiles 7, 12 and 0, a rule
      // of 12, 0, 7 matches: 12 and 7 are both among them and 0 accepts anything. A rule of 12, 0,
      // 8 fails on the 8.
      bool all = facadeMatches;
      for (int32_t id : ids)
        all = all && (id == 0 || id == extra[0] || id == extra[1] || id == extra[2]);
      if (all) return 1;
      result = 0;
    }
    return result;
  });
}

DAL_EXPORT int32_t dalGet_FacadeDefaultFissaggi_first(int32_t facade, char* filter, int32_t* order, int32_t profile,
                                                      int32_t* kind) {
  // The outputs are moved to the front and the keys to the end, so that positions 0 to 2 mean the
  // same in the `_first` and `_next` calls and one column list serves both.
  DAL_RUN(kFacadeFirst, &filter, &order, &kind, &facade, &profile);
}

DAL_EXPORT int32_t dalGet_FacadeDefaultFissaggi_next(char* filter, int32_t* order, int32_t* kind, int32_t stop) {
  DAL_RUN(kFacadeNext, &filter, &order, &kind, &stop);
}

DAL_EXPORT int32_t dalGet_DefaultFissaggiStyle_first(int32_t style, char* filter, int32_t* order, int32_t facade,
                                                     int32_t* kind) {
  DAL_RUN(kStyleFixFirst, &filter, &order, &kind, &style, &facade);
}

DAL_EXPORT int32_t dalGet_DefaultFissaggiStyle_next(char* filter, int32_t* order, int32_t* kind, int32_t stop) {
  DAL_RUN(kStyleFixNext, &filter, &order, &kind, &stop);
}

DAL_EXPORT int32_t dalInsFacadeDefaultFissaggi(const char* filter, int32_t facade, int32_t profile) {
  DAL_RUN(kFixingIns, &filter, &facade, &profile);
}

DAL_EXPORT int32_t dalUpdFacadeDefaultFissaggi(const char* filter, int32_t facade, int32_t profile) {
  DAL_RUN(kFixingUpd, &filter, &facade, &profile);
}

DAL_EXPORT int32_t dalDelFacadeDefaultFissaggi(int32_t facade, int32_t profile) {
  DAL_RUN(kFixingDel, &facade, &profile);
}

// The number is turned into decimal text because the query's key is text. `decimal` has to live
// until the query has run, as `text` points into it, and `text` must be a variable because its
// address is passed on.
DAL_EXPORT int32_t dalHaFissaggiSerie(int32_t facade, int32_t filter) {
  const std::string decimal = std::to_string(filter);
  const char* text = decimal.c_str();
  DAL_RUN(kFixingCountD, &facade, &text);
}

}  // extern "C"
