// Kits (KIT.XML): groups, collections, kits by series and selection, fitting-kit series and the
// user-default value.
#include "libs/qvpdal/families/kits.h"

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

constexpr const char* kFile = "KIT.XML";
// One slot for each _first and _next pair: both descriptors of a pair must name the same one,
// since it is the only link between the two calls.
constexpr Slot kGroups = FamilySlot(243);
constexpr Slot kCollection = FamilySlot(244);
constexpr Slot kBySerie = FamilySlot(245);
constexpr Slot kFittingSeries = FamilySlot(246);
constexpr Slot kItemSeries = FamilySlot(247);

// A column entry reads: column name, kind of target, index of the argument, offset, text width.
// The index counts the addresses given to DAL_RUN from 0, so it must change whenever an exported
// function's argument list does.
constexpr Col kGroupAt0[] = {{"Gruppo", Dst::ArgText, 0, 0, DAL_KIT_NAME}};
// No values are listed because this query takes none from the caller.
constexpr Descriptor kGroupsFirst{.name = "dalGetGruppiKit_first", .shape = Shape::First, .file = kFile,
                                  .query = "GET_GRUPPI_KIT", .slot = kGroups, .columns = kGroupAt0, .raw = true};
// The stop flag is found by its index, here 1, right after the single output. The output sits at
// index 0 in both functions, so both use the same column table.
constexpr Descriptor kGroupsNext{.name = "dalGetGruppiKit_next", .shape = Shape::Next, .slot = kGroups,
                                 .columns = kGroupAt0, .stopArg = 1};
// Shared by the collection reader and the reader by item, whose selection integer is argument 0 in
// both.
constexpr Val kFirstInt[] = {ArgInt(0)};
// The same two columns are needed twice because the _first function has the collection at index 0,
// which moves its outputs to 1 and 2. In _next they are at 0 and 1, with the stop flag at 2.
constexpr Col kPairAt1[] = {{"Gruppo", Dst::ArgText, 1, 0, DAL_KIT_NAME}, {"NomeKit", Dst::ArgText, 2, 0, DAL_KIT_NAME}};
constexpr Col kPairAt0[] = {{"Gruppo", Dst::ArgText, 0, 0, DAL_KIT_NAME}, {"NomeKit", Dst::ArgText, 1, 0, DAL_KIT_NAME}};
constexpr Descriptor kCollectionFirst{.name = "dalGetGroupsCollection_first", .shape = Shape::First, .file = kFile,
                                      .query = "GET_GROUP_COLLECTION", .slot = kCollection, .values = kFirstInt,
                                      .columns = kPairAt1};
constexpr Descriptor kCollectionNext{.name = "dalGetGroupsCollection_next", .shape = Shape::Next, .slot = kCollection,
                                     .columns = kPairAt0, .stopArg = 2};

// The argument is the index of the first of five consecutive outputs: 11 gives 11 to 15 for
// _first, and 0 gives 0 to 4 for _next, whose stop flag is then 5. The group is read from
// GruppoKit here, not from Gruppo as in the other tables.
#define KIT_COLUMNS(n)                                                                                          \
  Col{"GruppoKit", Dst::ArgText, n, 0, DAL_KIT_NAME}, Col{"NomeKit", Dst::ArgText, n + 1, 0, DAL_KIT_NAME},      \
      Col{"Descr", Dst::ArgText, n + 2, 0, DAL_KIT_DESCR}, Col{"Predefinito", Dst::ArgInt, n + 3},               \
      Col{"Opzionale", Dst::ArgInt, n + 4}
constexpr Col kKitAt11[] = {KIT_COLUMNS(11)};
constexpr Col kKitAt0[] = {KIT_COLUMNS(0)};
// Names no file, query or values, because KitsBySerie opens the recordset itself and uses this
// descriptor only to read the columns. The slot must still match the one KitsBySerie fills, as the
// _next descriptor reads from it.
constexpr Descriptor kBySerieFirst{.name = "dalGetKitBySerieEtc_first", .slot = kBySerie, .columns = kKitAt11};
constexpr Descriptor kBySerieNext{.name = "dalGetKitBySerieEtc_next", .shape = Shape::Next, .slot = kBySerie,
                                  .columns = kKitAt0, .stopArg = 5};

// The two types are arguments 0 and 1, sent in that order.
constexpr Val kTwoInts[] = {ArgInt(0), ArgInt(1)};
// One output at three possible indexes: 2 after two selection integers, 1 after one, and 0 in the
// _next functions, which have no selection. The last table therefore serves both series readers.
constexpr Col kSerieAt2[] = {{"SerieProf", Dst::ArgText, 2, 0, DAL_KIT_SERIE}};
constexpr Col kSerieAt1[] = {{"SerieProf", Dst::ArgText, 1, 0, DAL_KIT_SERIE}};
constexpr Col kSerieAt0[] = {{"SerieProf", Dst::ArgText, 0, 0, DAL_KIT_SERIE}};
constexpr Descriptor kFittingFirst{.name = "dalGetSeriesAccKit_first", .shape = Shape::First, .file = kFile,
                                   .query = "GET_SERIE_FITTKIT", .slot = kFittingSeries, .values = kTwoInts,
                                   .columns = kSerieAt2};
constexpr Descriptor kFittingNext{.name = "dalGetSeriesAccKit_next", .shape = Shape::Next, .slot = kFittingSeries,
                                  .columns = kSerieAt0, .stopArg = 1};
// Reads the same SerieProf column as the reader above but keeps its own slot, so the two walks do
// not disturb each other.
constexpr Descriptor kItemFirst{.name = "dalGetSeriesAccByIDItemKit_first", .shape = Shape::First, .file = kFile,
                                .query = "GET_SERIE_FITTKIT_BY_IDITEM", .slot = kItemSeries, .values = kFirstInt,
                                .columns = kSerieAt1};
constexpr Descriptor kItemNext{.name = "dalGetSeriesAccByIDItemKit_next", .shape = Shape::Next, .slot = kItemSeries,
                               .columns = kSerieAt0, .stopArg = 1};

// Hinge, threshold and thickness kits: the four values every row has, into arguments 0 to 3.
#define KIT_HEAD                                                                                          \
  Col{"Gruppo", Dst::ArgText, 0, 0, DAL_KIT_NAME}, Col{"NomeKit", Dst::ArgText, 1, 0, DAL_KIT_NAME},       \
      Col{"Opzionale", Dst::ArgInt, 2}, Col{"Predefinito", Dst::ArgInt, 3}
// The default hinge reader and the hinge reader by series have separate slots, so one can be
// walked inside the other.
constexpr Slot kHingeDefault = FamilySlot(248);
constexpr Slot kHinge = FamilySlot(249);
constexpr Slot kThreshold = FamilySlot(250);
constexpr Slot kThickness = FamilySlot(251);
// These inputs stand after the four KIT_HEAD outputs in the argument list, hence 4 and 5.
constexpr Val kTwoIntsAt4[] = {ArgInt(4), ArgInt(5)};
// The series ids are both given and returned by _first: inputs at 4 and 5, outputs at 6 and 7. The
// _next function has no inputs, so its outputs move down to 4 and 5 and its stop flag is 6.
constexpr Col kHingeDefaultFirstCols[] = {KIT_HEAD, {"SerieId1", Dst::ArgInt, 6}, {"SerieId2", Dst::ArgInt, 7}};
constexpr Col kHingeDefaultNextCols[] = {KIT_HEAD, {"SerieId1", Dst::ArgInt, 4}, {"SerieId2", Dst::ArgInt, 5}};
constexpr Descriptor kHingeDefaultFirst{.name = "dalGet_kit_cerniere_default_first", .shape = Shape::First,
                                        .file = kFile, .query = "GET_KIT_CERNIERE", .slot = kHingeDefault,
                                        .values = kTwoIntsAt4, .columns = kHingeDefaultFirstCols};
constexpr Descriptor kHingeDefaultNext{.name = "dalGet_kit_cerniere_default_next", .shape = Shape::Next,
                                       .slot = kHingeDefault, .columns = kHingeDefaultNextCols, .stopArg = 6};
// Four consecutive outputs from the given index on. For hinges, 10 gives 10 to 13 in _first and 8
// gives 8 to 11 in _next. The threshold reader uses the same tail from 7 and from 6.
#define HINGE_TAIL(n)                                                                                     \
  Col{"IdProf1", Dst::ArgInt, n}, Col{"IdProf2", Dst::ArgInt, n + 1}, Col{"GrpType", Dst::ArgInt, n + 2},  \
      Col{"Descrizione", Dst::ArgText, n + 3, 0, DAL_KIT_TEXT}
// The order is that of the query's parameters, not of the arguments: both types first, then the
// second series (6), then the first series (4). Sorting the list by index would swap the two
// series without any error at compile time.
constexpr Val kHingeValues[] = {ArgInt(8), ArgInt(9), ArgText(6, DAL_KIT_SERIE), ArgText(4, DAL_KIT_SERIE)};
constexpr Col kHingeFirstCols[] = {KIT_HEAD, HINGE_TAIL(10)};
// The tail starts at 8 because _next still carries four unused arguments at 4 to 7. The stop flag
// follows the tail at 12.
constexpr Col kHingeNextCols[] = {KIT_HEAD, HINGE_TAIL(8)};
constexpr Descriptor kHingeFirst{.name = "dalGet_kit_cerniere_first", .shape = Shape::First, .file = kFile,
                                 .query = "GET_KIT_CERNIERE_BY_SERIE", .slot = kHinge, .values = kHingeValues,
                                 .columns = kHingeFirstCols};
constexpr Descriptor kHingeNext{.name = "dalGet_kit_cerniere_next", .shape = Shape::Next, .slot = kHinge,
                                .columns = kHingeNextCols, .stopArg = 12};
// Again in query order: the number at 6 goes first, then the second series at 5 and the first at
// 4.
constexpr Val kThresholdValues[] = {ArgInt(6), ArgText(5, DAL_KIT_SERIE), ArgText(4, DAL_KIT_SERIE)};
// The tail takes 7 to 10, so the two extra outputs follow at 11 and 12. NumAnte is thus read back
// into an argument of its own and does not overwrite the input at 6.
constexpr Col kThresholdFirstCols[] = {KIT_HEAD, HINGE_TAIL(7), {"NumAnte", Dst::ArgInt, 11}, {"Riporto", Dst::ArgInt, 12}};
// One index lower throughout than in _first, since the numeric input is gone while the two unused
// texts at 4 and 5 remain.
constexpr Col kThresholdNextCols[] = {KIT_HEAD, HINGE_TAIL(6), {"NumAnte", Dst::ArgInt, 10}, {"Riporto", Dst::ArgInt, 11}};
constexpr Descriptor kThresholdFirst{.name = "dalGet_kit_soglia_first", .shape = Shape::First, .file = kFile,
                                     .query = "GET_KIT_SOGLIA_BY_SERIE", .slot = kThreshold,
                                     .values = kThresholdValues, .columns = kThresholdFirstCols};
constexpr Descriptor kThresholdNext{.name = "dalGet_kit_soglia_next", .shape = Shape::Next, .slot = kThreshold,
                                    .columns = kThresholdNextCols, .stopArg = 12};
// Six consecutive outputs: 7 to 12 in _first and 6 to 11 in _next, which leaves 12 for the stop
// flag.
#define THICKNESS_TAIL(n)                                                                                  \
  Col{"IdProf1", Dst::ArgInt, n}, Col{"GrpType", Dst::ArgInt, n + 1},                                        \
      Col{"Descrizione", Dst::ArgText, n + 2, 0, DAL_KIT_TEXT}, Col{"NumeroKit", Dst::ArgInt, n + 3},         \
      Col{"NumeroAnte", Dst::ArgInt, n + 4}, Col{"LineaEstetica", Dst::ArgText, n + 5, 0, DAL_KIT_TEXT}
// The number comes before the series in the query, although the series comes first in the argument
// list. Argument 5 is not sent.
constexpr Val kThicknessValues[] = {ArgInt(6), ArgText(4, DAL_KIT_SERIE)};
constexpr Col kThicknessFirstCols[] = {KIT_HEAD, THICKNESS_TAIL(7)};
constexpr Col kThicknessNextCols[] = {KIT_HEAD, THICKNESS_TAIL(6)};
// The one descriptor here that asks for its rows through the cache. Its name also differs from
// that of the exported function that runs it.
constexpr Descriptor kThicknessFirst{.name = "dalGet_kit_spessori_rs", .shape = Shape::First, .file = kFile,
                                     .query = "GET_KIT_SPESSORI_BY_SERIE", .slot = kThickness,
                                     .open = OpenVia::Cache, .values = kThicknessValues,
                                     .columns = kThicknessFirstCols};
constexpr Descriptor kThicknessNext{.name = "dalGet_kit_spessori_next", .shape = Shape::Next, .slot = kThickness,
                                    .columns = kThicknessNextCols, .stopArg = 12};

using L = KitListRow;
constexpr Slot kKitList = FamilySlot(252);
// These columns go into fields of the record at argument 0. The record has that index in both
// functions, so one table serves _first and _next without shifting.
#define KIT_LIST_COLUMNS                                                                                    \
  DAL_CT(L, Gruppo, 0, "Gruppo", 0), DAL_CT(L, NomeKit, 0, "NomeKit", 0), DAL_CT(L, Descr, 0, "Descr", 0),    \
      DAL_CI(L, ArtOpz, 0, "ArtOpz", 0), DAL_CI(L, ArtTratt, 0, "ArtTratt", 0),                              \
      DAL_CI(L, ArtFilter, 0, "ArtFilter", 0), DAL_CT(L, Descrizione, 0, "Descrizione", 0),                  \
      DAL_CI(L, GrpType, 0, "GrpType", 0), DAL_CI(L, Predefinito, 0, "Predefinito", 0),                      \
      DAL_CI(L, TipoAnta, 0, "TipoAnta", 0), DAL_CI(L, CodiceMacro, 0, "CodiceMacro", 0)
constexpr Col kKitListCols[] = {KIT_LIST_COLUMNS};
// The one selection text is sent twice, once bounded as a kit name and once as a series. Both
// entries must stay, since the query takes its values by position.
constexpr Val kSelectionTwice[] = {ArgText(1, DAL_KIT_NAME), ArgText(1, DAL_KIT_SERIE)};
constexpr Descriptor kKitListFirst{.name = "dalKit_lst_first", .shape = Shape::First, .file = kFile,
                                   .query = "KIT_LST", .slot = kKitList, .values = kSelectionTwice,
                                   .columns = kKitListCols, .requiredArgs = 1};
constexpr Descriptor kKitListNext{.name = "dalKit_lst_next", .shape = Shape::Next, .slot = kKitList,
                                  .columns = kKitListCols, .stopArg = 1};
constexpr Val kKeyValue[] = {ArgText(0, DAL_KIT_KEY), ArgInt(1)};
// Names no columns and no slot: nothing is read back and no recordset is left for a later call.
constexpr Descriptor kUserSet{.name = "dalSet_kit_user", .file = kFile, .query = "SET_KIT_USER_DEFAULT",
                              .values = kKeyValue};

constexpr Val kKey[] = {ArgText(0, DAL_KIT_KEY)};
constexpr Col kDefault[] = {{"prdfnt", Dst::ArgInt, 1}};
// 1 when the key has a value, 0 when it has none (the value's absence is an answer of its own).
constexpr Descriptor kUserGet{.name = "dalGet_kit_user", .shape = Shape::SingleRow, .file = kFile,
                              .query = "GET_KIT_USER_DEFAULT", .slot = Slot::Shared, .values = kKey,
                              .columns = kDefault};
constexpr Descriptor kUserDel{.name = "dalDel_kit_user", .file = kFile, .query = "DEL_KIT_USER_DEFAULT",
                              .values = kKey};

// Built by hand because the values must be repeated, reduced to 0 or 1 and in one case zeroed,
// while the descriptors in this file pass arguments as they are. `args` holds the addresses of the
// exported function's arguments in their order, which the column indexes 11 to 15 rely on. Returns
// -1 when the query or one of the two texts is missing, 0 when there is no row, and otherwise what
// ReadColumns gives.
int32_t KitsBySerie(const char* serie, const char* macchina, int32_t kind, int32_t n1, int32_t n2, int32_t n3,
                    int32_t s7, int32_t s8, int32_t s9, int32_t s10, int32_t selector, const void* const* args) {
  RenewSlot(kBySerie);
  const SqlTemplate* t = FindQuery(kFile, "GET_KIT_BY_SERIE_ETC");
  if (!t || !serie || !macchina) return -1;
  // Must come before the value list is built. For kind 6 the numbers 2, 1 and 3 are all sent as 0,
  // in each of their eight places.
  if (kind == 6) n1 = n2 = n3 = 0;
  // Only the low byte decides: 2 and -1 both become 1, while 256 becomes 0.
  auto sw = [](int32_t v) { return Value::Int((v & 0xFF) != 0 ? 1 : 0); };
  // Turns the selector into three flags of which at most one is set: 2 gives 0, 1, 0, and a value
  // outside 1 to 3 gives 0, 0, 0.
  const Value sel1 = Value::Int(selector == 1), sel2 = Value::Int(selector == 2), sel3 = Value::Int(selector == 3);
  // Twenty-five values matched by position. The repeats are needed because each place in the query
  // takes its own value: the first two numbers go in twice, the third four times, and each switch
  // and selector flag twice. The machine text is last, although it is the second argument.
  const std::vector<Value> values = {BoundedText(serie, DAL_KIT_SERIE), Value::Int(kind), Value::Int(n1), Value::Int(n1),
                                     Value::Int(n2), Value::Int(n2), Value::Int(n3), Value::Int(n3), Value::Int(n3),
                                     Value::Int(n3), sw(s7), sw(s7), sw(s8), sw(s8), sw(s9), sw(s9), sw(s10), sw(s10),
                                     sel1, sel1, sel2, sel2, sel3, sel3, BoundedText(macchina, DAL_KIT_KEY)};
  std::unique_ptr<Recordset>& slot = Com()[kBySerie];
  // Kept in the slot so that the _next function can go on from it. The row read below is not
  // stepped past, because _next moves before it reads.
  slot = std::make_unique<Recordset>(OpenRows(MainConnection(), *t, "GET_KIT_BY_SERIE_ETC", values, false));
  // With no rows the slot is closed here, and the caller's outputs are not written.
  if (slot->Eof()) {
    CloseRecordsetSlot(kBySerie);
    return 0;
  }
  return ReadColumns(kBySerieFirst, *slot, args);
}

}  // namespace

extern "C" {

DAL_EXPORT int32_t dalGetGruppiKit_first(char* gruppo) {
  // The macro gets the address of each argument, so for a text output that is the address of the
  // caller's pointer. The order of this list defines the indexes used in the descriptor tables,
  // here and in every function below.
  DAL_RUN(kGroupsFirst, &gruppo);
}

DAL_EXPORT int32_t dalGetGruppiKit_next(char* gruppo, int32_t stopFlag) {
  DAL_RUN(kGroupsNext, &gruppo, &stopFlag);
}

DAL_EXPORT int32_t dalGetGroupsCollection_first(int32_t collezione, char* gruppo, char* nomeKit) {
  // The collection is argument 0, which puts the outputs at 1 and 2.
  DAL_RUN(kCollectionFirst, &collezione, &gruppo, &nomeKit);
}

DAL_EXPORT int32_t dalGetGroupsCollection_next(char* gruppo, char* nomeKit, int32_t stopFlag) {
  DAL_RUN(kCollectionNext, &gruppo, &nomeKit, &stopFlag);
}

DAL_EXPORT int32_t dalGetKitBySerieEtc_first(const char* serie, const char* macchina, int32_t kind, int32_t numAnte,
                                             int32_t apertura, int32_t dimensione, int32_t maniglia, int32_t cerniera,
                                             int32_t soglia, int32_t anta, int32_t selettore, char* gruppoKit,
                                             char* nomeKit, char* descr, int32_t* predefinito, int32_t* opzionale) {
  // The five outputs must stay at 11 to 15, where KIT_COLUMNS(11) writes. An argument added before
  // them would shift every target.
  const void* args[] = {&serie,   &macchina, &kind,     &numAnte,  &apertura, &dimensione, &maniglia, &cerniera,
                        &soglia, &anta,     &selettore, &gruppoKit, &nomeKit, &descr,      &predefinito, &opzionale};
  return Guarded("dalGetKitBySerieEtc_first", [&] {
    // Here numAnte, apertura and dimensione become the three numbers that kind 6 zeroes, and
    // maniglia, cerniera, soglia and anta become the four switches.
    return KitsBySerie(serie, macchina, kind, numAnte, apertura, dimensione, maniglia, cerniera, soglia, anta,
                       selettore, args);
  });
}

DAL_EXPORT int32_t dalGetKitBySerieEtc_next(char* gruppoKit, char* nomeKit, char* descr, int32_t* predefinito,
                                            int32_t* opzionale, int32_t stopFlag) {
  // The outputs start at 0 because the selection is not repeated: the open recordset already
  // reflects it.
  DAL_RUN(kBySerieNext, &gruppoKit, &nomeKit, &descr, &predefinito, &opzionale, &stopFlag);
}

DAL_EXPORT int32_t dalGetSeriesAccKit_first(int32_t tipo1, int32_t tipo2, char* serieProf) {
  DAL_RUN(kFittingFirst, &tipo1, &tipo2, &serieProf);
}

DAL_EXPORT int32_t dalGetSeriesAccKit_next(char* serieProf, int32_t stopFlag) {
  DAL_RUN(kFittingNext, &serieProf, &stopFlag);
}

DAL_EXPORT int32_t dalGetSeriesAccByIDItemKit_first(int32_t idItem, char* serieProf) {
  DAL_RUN(kItemFirst, &idItem, &serieProf);
}

DAL_EXPORT int32_t dalGetSeriesAccByIDItemKit_next(char* serieProf, int32_t stopFlag) {
  DAL_RUN(kItemNext, &serieProf, &stopFlag);
}

DAL_EXPORT int32_t dalGet_kit_cerniere_default_first(char* gruppo, char* nomeKit, int32_t* opzionale,
                                                     int32_t* predefinito, int32_t serieId1, int32_t serieId2,
                                                     int32_t* outSerieId1, int32_t* outSerieId2) {
  // The ids passed by value select the rows, and the last two pointers receive the ids of the row
  // found.
  DAL_RUN(kHingeDefaultFirst, &gruppo, &nomeKit, &opzionale, &predefinito, &serieId1, &serieId2, &outSerieId1,
          &outSerieId2);
}

DAL_EXPORT int32_t dalGet_kit_cerniere_default_next(char* gruppo, char* nomeKit, int32_t* opzionale,
                                                    int32_t* predefinito, int32_t* serieId1, int32_t* serieId2,
                                                    int32_t stopFlag) {
  DAL_RUN(kHingeDefaultNext, &gruppo, &nomeKit, &opzionale, &predefinito, &serieId1, &serieId2, &stopFlag);
}

DAL_EXPORT int32_t dalGet_kit_cerniere_first(char* gruppo, char* nomeKit, int32_t* opzionale, int32_t* predefinito,
                                             const char* serie1, int32_t ignored1, const char* serie2, int32_t ignored2,
                                             int32_t tipo1, int32_t tipo2, int32_t* idProf1, int32_t* idProf2,
                                             int32_t* grpType, char* descrizione) {
  // The ignored arguments are not sent to the query but must stay in the list: dropping the first
  // would move tipo1 from 8 to 7 and break the value and column tables.
  DAL_RUN(kHingeFirst, &gruppo, &nomeKit, &opzionale, &predefinito, &serie1, &ignored1, &serie2, &ignored2, &tipo1,
          &tipo2, &idProf1, &idProf2, &grpType, &descrizione);
}

DAL_EXPORT int32_t dalGet_kit_cerniere_next(char* gruppo, char* nomeKit, int32_t* opzionale, int32_t* predefinito,
                                            const char* ignored1, int32_t ignored2, const char* ignored3,
                                            int32_t ignored4, int32_t* idProf1, int32_t* idProf2, int32_t* grpType,
                                            char* descrizione, int32_t stopFlag) {
  // The four ignored arguments are placeholders that keep the outputs at 8 to 11. Changing them
  // between calls does not change the rows, which were selected by _first.
  DAL_RUN(kHingeNext, &gruppo, &nomeKit, &opzionale, &predefinito, &ignored1, &ignored2, &ignored3, &ignored4, &idProf1,
          &idProf2, &grpType, &descrizione, &stopFlag);
}

DAL_EXPORT int32_t dalGet_kit_soglia_first(char* gruppo, char* nomeKit, int32_t* opzionale, int32_t* predefinito,
                                           const char* serie1, const char* serie2, int32_t numAnte, int32_t* idProf1,
                                           int32_t* idProf2, int32_t* grpType, char* descrizione, int32_t* outNumAnte,
                                           int32_t* riporto) {
  // numAnte at 6 is the selection and outNumAnte at 11 the value of the row, so the caller can
  // pass both without one replacing the other.
  DAL_RUN(kThresholdFirst, &gruppo, &nomeKit, &opzionale, &predefinito, &serie1, &serie2, &numAnte, &idProf1, &idProf2,
          &grpType, &descrizione, &outNumAnte, &riporto);
}

DAL_EXPORT int32_t dalGet_kit_soglia_next(char* gruppo, char* nomeKit, int32_t* opzionale, int32_t* predefinito,
                                          const char* ignored1, const char* ignored2, int32_t* idProf1,
                                          int32_t* idProf2, int32_t* grpType, char* descrizione, int32_t* numAnte,
                                          int32_t* riporto, int32_t stopFlag) {
  // The two ignored texts hold places 4 and 5, so the profile ids start at 6 and the stop flag
  // ends up at 12.
  DAL_RUN(kThresholdNext, &gruppo, &nomeKit, &opzionale, &predefinito, &ignored1, &ignored2, &idProf1, &idProf2,
          &grpType, &descrizione, &numAnte, &riporto, &stopFlag);
}

DAL_EXPORT int32_t dalGet_kit_spessori_first(char* gruppo, char* nomeKit, int32_t* opzionale, int32_t* predefinito,
                                             const char* serie, int32_t ignored, int32_t numeroAnte, int32_t* idProf1,
                                             int32_t* grpType, char* descrizione, int32_t* numeroKit,
                                             int32_t* outNumeroAnte, char* lineaEstetica) {
  // numeroAnte at 6 and serie at 4 select the rows. The unused integer between them only keeps the
  // indexes in step.
  DAL_RUN(kThicknessFirst, &gruppo, &nomeKit, &opzionale, &predefinito, &serie, &ignored, &numeroAnte, &idProf1,
          &grpType, &descrizione, &numeroKit, &outNumeroAnte, &lineaEstetica);
}

DAL_EXPORT int32_t dalGet_kit_spessori_next(char* gruppo, char* nomeKit, int32_t* opzionale, int32_t* predefinito,
                                            const char* ignored1, int32_t ignored2, int32_t* idProf1, int32_t* grpType,
                                            char* descrizione, int32_t* numeroKit, int32_t* numeroAnte,
                                            char* lineaEstetica, int32_t stopFlag) {
  // Places 4 and 5 are again unused, so the six outputs of the tail run from 6 to 11.
  DAL_RUN(kThicknessNext, &gruppo, &nomeKit, &opzionale, &predefinito, &ignored1, &ignored2, &idProf1, &grpType,
          &descrizione, &numeroKit, &numeroAnte, &lineaEstetica, &stopFlag);
}

DAL_EXPORT int32_t dalKit_lst_first(KitListRow* row, const char* selection) {
  // The record is argument 0, as the column table expects, and the selection is argument 1, which
  // the value list reads twice.
  DAL_RUN(kKitListFirst, &row, &selection);
}

DAL_EXPORT int32_t dalKit_lst_next(KitListRow* row, int32_t stopFlag) {
  DAL_RUN(kKitListNext, &row, &stopFlag);
}

DAL_EXPORT int32_t dalSet_kit_user(const char* key, int32_t value) {
  // The key goes to the query first and the value second, in the same order as the arguments.
  DAL_RUN(kUserSet, &key, &value);
}

DAL_EXPORT int32_t dalGet_kit_user(const char* key, int32_t* prdfnt) {
  // The result and the output answer different questions: the return value tells whether the key
  // has a value, and prdfnt receives that value. A stored 0 is therefore distinct from no value.
  DAL_RUN(kUserGet, &key, &prdfnt);
}

DAL_EXPORT int32_t dalDel_kit_user(const char* key) {
  // Sends the same key, bounded to the same width, as the get and set functions, so the three
  // address the same entry.
  DAL_RUN(kUserDel, &key);
}

}  // extern "C"
