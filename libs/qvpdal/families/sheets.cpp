// Technical sheets, their openings, kit blocks and kits, and their shape-use pairs and profiles.
#include "libs/qvpdal/families/sheets.h"

#include <optional>
#include <string>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

using V = SchedTecVano;
using K = SchedTecKit;
using P = SchedTecProf;
constexpr const char* kFile = "SCHEDTEC.XML";
constexpr Slot kSheets = FamilySlot(225);
constexpr Slot kOpenings = FamilySlot(226);
constexpr Slot kBlocks = FamilySlot(227);
constexpr Slot kPairs = FamilySlot(228);
constexpr Slot kKits = FamilySlot(229);
constexpr Slot kProfiles = FamilySlot(230);
constexpr uint16_t kName = DAL_SHEET_NAME;

// The opening key of the record argument `n`, in record order.
#define OPENING_KEY(n)                                                                                    \
  DAL_FI(V, CodiceMacro, n), DAL_FI(V, NumeroAnte, n), DAL_FT(V, CodicePRM, n), DAL_FI(V, TipoAnta, n),     \
      DAL_FI(V, TelaioBattente, n), DAL_FI(V, TelaioScorrevole, n), DAL_FI(V, ConOvaline, n),               \
      DAL_FI(V, ConDoghe, n)

constexpr Col kSheetRow[] = {{"Nome", Dst::ArgText, 0, 0, kName}, {"Descrizione", Dst::ArgText, 2, 0, DAL_SHEET_TEXT}};
constexpr Descriptor kSheetFirst{.name = "dalGet_lista_schedTec_first", .shape = Shape::First, .file = kFile,
                                 .query = "GET_SCHEDTEC", .slot = kSheets, .columns = kSheetRow, .raw = true};
constexpr Descriptor kSheetNext{.name = "dalGet_lista_schedTec_next", .shape = Shape::Next, .slot = kSheets,
                                .columns = kSheetRow, .stopArg = 4};

constexpr Val kSheet[] = {ArgText(0, kName)};
#define OPENING_COLUMNS(n)                                                                                      \
  DAL_CI(V, PkId, n, "PkId", 0), DAL_CI16(V, CodiceMacro, n, "CodiceMacro", 0),                                  \
      DAL_CI16(V, NumeroAnte, n, "NumeroAnte", 0), DAL_CT(V, CodicePRM, n, "CodicePRM", 0),                      \
      DAL_CI16(V, TipoAnta, n, "TipoAnta", 0), DAL_CI16(V, TelaioBattente, n, "TelaioBattente", 0),              \
      DAL_CI16(V, TelaioScorrevole, n, "TelaioScorrevole", 0), DAL_CI16(V, ConOvaline, n, "ConOvaline", 0),      \
      DAL_CI16(V, ConDoghe, n, "ConDoghe", 0)
constexpr Col kOpeningFirstCols[] = {OPENING_COLUMNS(1)};
constexpr Descriptor kOpeningFirst{.name = "dalGet_lista_schedTec_vano_first", .shape = Shape::First, .file = kFile,
                                   .query = "GET_ST_VANO_BYSTNAME", .slot = kOpenings, .values = kSheet,
                                   .columns = kOpeningFirstCols, .requiredArgs = 0b11};
constexpr Col kOpeningNextCols[] = {OPENING_COLUMNS(0)};
constexpr Descriptor kOpeningNext{.name = "dalGet_lista_schedTec_vano_next", .shape = Shape::Next, .slot = kOpenings,
                                  .columns = kOpeningNextCols, .stopArg = 1};

constexpr Val kKeyAndSheet[] = {OPENING_KEY(1), ArgText(0, kName)};
constexpr Col kBlockFirstCols[] = {{"IdVano", Dst::ArgInt16, 2},
                                   {"IdBlocco", Dst::ArgInt16, 3},
                                   {"Descr", Dst::ArgText, 4, 0, DAL_SHEET_BLOCK}};
constexpr Descriptor kBlocksOfOpening{.name = "dalGet_lista_schedTec_bloccoKit_first", .shape = Shape::First,
                                      .file = kFile, .query = "GET_ST_BLCKITVANO_BYSTNAME", .slot = kBlocks,
                                      .values = kKeyAndSheet, .columns = kBlockFirstCols};
constexpr Descriptor kBlocksOfSheet{.name = "dalGet_lista_schedTec_bloccoKit_first", .shape = Shape::First,
                                    .file = kFile, .query = "GET_ST_BLCKITALL_BYSTNAME", .slot = kBlocks,
                                    .values = kSheet, .columns = kBlockFirstCols};
constexpr Col kBlockNextCols[] = {{"IdVano", Dst::ArgInt16, 0},
                                  {"IdBlocco", Dst::ArgInt16, 1},
                                  {"Descr", Dst::ArgText, 2, 0, DAL_SHEET_BLOCK}};
constexpr Descriptor kBlocksNext{.name = "dalGet_lista_schedTec_bloccoKit_next", .shape = Shape::Next,
                                 .slot = kBlocks, .columns = kBlockNextCols, .stopArg = 3};

constexpr Val kSheetDescr[] = {ArgText(0, kName), ArgText(1, DAL_SHEET_TEXT)};
constexpr Val kRename[] = {ArgText(1, kName), ArgText(0, kName)};
constexpr Descriptor kInsSheet{.name = "dalIns_schedTec", .file = kFile, .query = "INS_SCHEDTEC", .values = kSheetDescr};
constexpr Descriptor kRenSheet{.name = "dalRen_schedTec", .file = kFile, .query = "REN_SCHEDTEC", .values = kRename};
constexpr Descriptor kDelSheet{.name = "dalDel_schedTec", .file = kFile, .query = "DEL_SCHEDTEC", .values = kSheet};
constexpr Descriptor kDelOpening{.name = "dalDel_schedTec_vano", .file = kFile, .query = "DEL_SCHEDTEC_VANO",
                                 .values = kKeyAndSheet, .requiredArgs = 0b10};
constexpr Val kBlockKey[] = {OPENING_KEY(1), ArgText(0, kName), ArgInt(2)};
constexpr Descriptor kDelBlock{.name = "dalDel_schedTec_bloccoKit", .file = kFile, .query = "DEL_SCHEDTEC_BLOCCOKIT",
                               .values = kBlockKey, .requiredArgs = 0b10};
constexpr Val kBlockDescr[] = {ArgText(3, DAL_SHEET_BLOCK), ArgText(0, kName), OPENING_KEY(1), ArgInt(2)};
constexpr Descriptor kSetBlockDescr{.name = "dalSetDescrBlkKit", .file = kFile, .query = "UPD_DESCR_BLKKIT",
                                    .values = kBlockDescr, .requiredArgs = 0b10};

// Pairs, kits and profiles.
constexpr Col kPairFirstCols[] = {{"Forma", Dst::ArgInt16, 1}, {"Utilizzo", Dst::ArgInt16, 2}};
constexpr Descriptor kPairFirst{.name = "dalGet_lista_schedTec_fu_first", .shape = Shape::First, .file = kFile,
                                .query = "GET_ST_FU_BYSTNAME", .slot = kPairs, .values = kSheet,
                                .columns = kPairFirstCols};
constexpr Col kPairNextCols[] = {{"Forma", Dst::ArgInt16, 0}, {"Utilizzo", Dst::ArgInt16, 1}};
constexpr Descriptor kPairNext{.name = "dalGet_lista_schedTec_fu_next", .shape = Shape::Next, .slot = kPairs,
                               .columns = kPairNextCols, .stopArg = 2};
#define KIT_COLUMNS(n)                                                                                   \
  DAL_CI16(K, BloccoKitId, n, "BloccoKitId", 0), DAL_CT(K, Descr, n, "Descr", 0),                         \
      DAL_CT(K, GruppoKit, n, "GruppoKit", 0), DAL_CT(K, Kit, n, "Kit", 0)
constexpr Col kKitFirstCols[] = {KIT_COLUMNS(3)};
constexpr Val kKitOfBlock[] = {OPENING_KEY(1), ArgInt(2), ArgText(0, kName)};
constexpr Descriptor kKitsAll{.name = "dalGet_lista_schedTec_kit_first", .shape = Shape::First, .file = kFile,
                              .query = "GET_ST_KITALL_BYSTNAME", .slot = kKits, .values = kKeyAndSheet,
                              .columns = kKitFirstCols, .requiredArgs = 0b1010};
constexpr Descriptor kKitsOfBlock{.name = "dalGet_lista_schedTec_kit_first", .shape = Shape::First, .file = kFile,
                                  .query = "GET_ST_KIT_BYSTNAME", .slot = kKits, .values = kKitOfBlock,
                                  .columns = kKitFirstCols, .requiredArgs = 0b1010};
constexpr Col kKitNextCols[] = {KIT_COLUMNS(0)};
constexpr Descriptor kKitsNext{.name = "dalGet_lista_schedTec_kit_next", .shape = Shape::Next, .slot = kKits,
                               .columns = kKitNextCols, .stopArg = 1};
#define PROF_COLUMNS(n)                                                                                  \
  DAL_CI16(P, Forma, n, "Forma", 0), DAL_CI16(P, Utilizzo, n, "Utilizzo", 0), DAL_CT(P, Serie, n, "Serie", 0), \
      DAL_CT(P, Codice, n, "Codice", 0)
constexpr Col kProfFirstCols[] = {PROF_COLUMNS(1)};
constexpr Descriptor kProfFirst{.name = "dalGet_lista_schedTec_prof_first", .shape = Shape::First, .file = kFile,
                                .query = "GET_SCHEDTEC_PROF", .slot = kProfiles, .values = kSheet,
                                .columns = kProfFirstCols, .requiredArgs = 0b10};
constexpr Col kProfNextCols[] = {PROF_COLUMNS(0)};
constexpr Descriptor kProfNext{.name = "dalGet_lista_schedTec_prof_next", .shape = Shape::Next, .slot = kProfiles,
                               .columns = kProfNextCols, .stopArg = 1};

constexpr Val kPairIns[] = {ArgInt(1), ArgInt(2), ArgText(0, kName)};
constexpr Val kPairKey[] = {ArgText(0, kName), ArgInt(1), ArgInt(2)};
constexpr Descriptor kInsPair{.name = "dalIns_schedTec_fu", .file = kFile, .query = "INS_SCHEDTEC_FU",
                              .values = kPairIns};
constexpr Descriptor kDelPair{.name = "dalDel_schedTec_fu", .file = kFile, .query = "DEL_SCHEDTEC_FU",
                              .values = kPairKey};
constexpr Val kProfKey[] = {ArgText(0, kName), ArgInt(1), ArgInt(2), ArgText(3, sizeof(P::Serie)),
                            ArgText(4, sizeof(P::Codice))};
constexpr Descriptor kDelProf{.name = "dalDel_schedTec_prof", .file = kFile, .query = "DEL_SCHEDTEC_PROF",
                              .values = kProfKey};
constexpr Val kKitKey[] = {OPENING_KEY(1), ArgText(0, kName), DAL_FI(K, BloccoKitId, 2), DAL_FT(K, GruppoKit, 2),
                           DAL_FT(K, Kit, 2)};
constexpr Descriptor kDelKit{.name = "dalDel_schedTec_kit", .file = kFile, .query = "DEL_SCHEDTEC_KIT",
                             .values = kKitKey, .requiredArgs = 0b110};

const SqlTemplate& Query(const char* id) {
  const SqlTemplate* t = FindQuery(kFile, id);
  if (!t) throw DalError(kErrorFail, std::string("The query ") + id + " is missing.");
  return *t;
}

// A single value of the first row of a query, 16 bits wide; nullopt without a row.
std::optional<int32_t> FirstNumber(Connection& c, const char* id, const std::vector<Value>& values, const char* column) {
  Recordset rs(OpenRows(c, Query(id), id, values, false));
  if (rs.Eof()) return std::nullopt;
  return AsInt16(rs.Field(column));
}

// The opening is looked up, stored and read back in one transaction: never twice, its key known.
int32_t InsertOpening(const char* sheet, SchedTecVano* vano) {
  const SqlTemplate* ins = FindQuery(kFile, "INS_SCHEDTEC_VANO");
  if (!ins || !FindQuery(kFile, "GET_ST_VANO_ID") || !vano) return -1;
  Connection& c = MainConnectionToExecute();
  ScopedTransaction tx(c);
  const void* args[] = {&sheet, &vano};
  const std::vector<Value> key = Values(kKeyAndSheet, args);
  if (FirstNumber(c, "GET_ST_VANO_ID", key, "PkId")) return -1;  // the sheet has that key
  const int32_t n = ExecuteAction(c, *ins, "INS_SCHEDTEC_VANO", key);
  int32_t id = 0;
  if (n != 0) id = FirstNumber(c, "GET_ST_VANO_ID", key, "PkId").value_or(0);
  tx.Commit();
  if (n != 0) vano->PkId = id;
  return n;
}

// A kit without a block gets a new one, described as the kit; the block, its number and the kit
// are stored together.
int32_t InsertKit(const char* sheet, const SchedTecVano* vano, SchedTecKit* kit) {
  if (!vano || !kit) return -1;
  const SqlTemplate* ins = FindQuery(kFile, "INS_SCHEDTEC_KIT");
  if (!ins) return -1;
  Connection& c = MainConnectionToExecute();
  ScopedTransaction tx(c);
  const void* args[] = {&sheet, &vano};
  const std::vector<Value> key = Values(kKeyAndSheet, args);
  int32_t block = kit->BloccoKitId;
  if (block == 0) {
    std::vector<Value> values = {BoundedText(kit->Descr, sizeof kit->Descr)};
    values.insert(values.end(), key.begin(), key.end());
    if (ExecuteAction(c, Query("INS_SCHEDTEC_BLOCCOKIT"), "INS_SCHEDTEC_BLOCCOKIT", values) != 1) return -1;
    block = FirstNumber(c, "GET_ST_BLOCCOKIT_LASTID", key, "LastId").value_or(0);
    if (block == 0) return -1;
  }
  std::vector<Value> values = {BoundedText(kit->GruppoKit, sizeof kit->GruppoKit), BoundedText(kit->Kit, sizeof kit->Kit)};
  values.insert(values.end(), key.begin(), key.end());
  values.push_back(Value::Int(block));
  const int32_t n = ExecuteAction(c, *ins, "INS_SCHEDTEC_KIT", values);
  tx.Commit();
  kit->BloccoKitId = block;
  return n;
}

// A profile under its pair, the pair made first when the sheet lacks it.
int32_t InsertProfile(const char* sheet, int32_t forma, int32_t utilizzo, const char* serie, const char* codice) {
  const SqlTemplate* prof = FindQuery(kFile, "INS_SCHEDTEC_PROF");
  if (!prof || !FindQuery(kFile, "GET_ST_FU")) return -1;
  Connection& c = MainConnectionToExecute();
  ScopedTransaction tx(c);
  const Value name = BoundedText(sheet, kName);
  if (!FirstNumber(c, "GET_ST_FU", {name, Value::Int(forma), Value::Int(utilizzo)}, "Forma")) {
    const int32_t n = ExecuteAction(c, Query("INS_SCHEDTEC_FU"), "INS_SCHEDTEC_FU",
                                    {Value::Int(forma), Value::Int(utilizzo), name});
    if (n != 1) return n;  // no such sheet: nothing stored
  }
  const int32_t n = ExecuteAction(c, *prof, "INS_SCHEDTEC_PROF",
                                  {BoundedText(serie, sizeof(P::Serie)), BoundedText(codice, sizeof(P::Codice)), name,
                                   Value::Int(forma), Value::Int(utilizzo)});
  tx.Commit();
  return n;
}

}  // namespace

#define SHEET_EXPORT(name, descriptor, params, ...) \
  DAL_EXPORT int32_t name params {                   \
    DAL_RUN(descriptor, __VA_ARGS__);                \
  }

extern "C" {

SHEET_EXPORT(dalGet_lista_schedTec_first, kSheetFirst,
             (char* name, int32_t unused1, char* description, int32_t unused2), &name, &unused1, &description, &unused2)
SHEET_EXPORT(dalGet_lista_schedTec_next, kSheetNext,
             (char* name, int32_t unused1, char* description, int32_t unused2, int32_t stopFlag), &name, &unused1,
             &description, &unused2, &stopFlag)
SHEET_EXPORT(dalGet_lista_schedTec_vano_first, kOpeningFirst, (const char* sheet, SchedTecVano* vano), &sheet, &vano)
SHEET_EXPORT(dalGet_lista_schedTec_vano_next, kOpeningNext, (SchedTecVano* vano, int32_t stopFlag), &vano, &stopFlag)

DAL_EXPORT int32_t dalGet_lista_schedTec_bloccoKit_first(const char* sheet, const SchedTecVano* vano, int32_t* idVano,
                                                         int32_t* idBlocco, char* descr) {
  DAL_RUN(vano ? kBlocksOfOpening : kBlocksOfSheet, &sheet, &vano, &idVano, &idBlocco, &descr);
}

SHEET_EXPORT(dalGet_lista_schedTec_bloccoKit_next, kBlocksNext,
             (int32_t* idVano, int32_t* idBlocco, char* descr, int32_t stopFlag), &idVano, &idBlocco, &descr, &stopFlag)
SHEET_EXPORT(dalIns_schedTec, kInsSheet, (const char* sheet, const char* description), &sheet, &description)
SHEET_EXPORT(dalRen_schedTec, kRenSheet, (const char* sheet, const char* newName), &sheet, &newName)
SHEET_EXPORT(dalDel_schedTec, kDelSheet, (const char* sheet), &sheet)

DAL_EXPORT int32_t dalIns_schedTec_vano(const char* sheet, SchedTecVano* vano) {
  return Guarded("dalIns_schedTec_vano", [&] { return InsertOpening(sheet, vano); });
}

SHEET_EXPORT(dalDel_schedTec_vano, kDelOpening, (const char* sheet, const SchedTecVano* vano), &sheet, &vano)
SHEET_EXPORT(dalDel_schedTec_bloccoKit, kDelBlock, (const char* sheet, const SchedTecVano* vano, int32_t block),
             &sheet, &vano, &block)
SHEET_EXPORT(dalSetDescrBlkKit, kSetBlockDescr,
             (const char* sheet, const SchedTecVano* vano, int32_t block, const char* descr), &sheet, &vano, &block,
             &descr)
SHEET_EXPORT(dalGet_lista_schedTec_fu_first, kPairFirst, (const char* sheet, int32_t* forma, int32_t* utilizzo),
             &sheet, &forma, &utilizzo)
SHEET_EXPORT(dalGet_lista_schedTec_fu_next, kPairNext, (int32_t* forma, int32_t* utilizzo, int32_t stopFlag), &forma,
             &utilizzo, &stopFlag)

DAL_EXPORT int32_t dalGet_lista_schedTec_kit_first(const char* sheet, const SchedTecVano* vano, int32_t block,
                                                   SchedTecKit* kit) {
  DAL_RUN(block == 0 ? kKitsAll : kKitsOfBlock, &sheet, &vano, &block, &kit);
}

SHEET_EXPORT(dalGet_lista_schedTec_kit_next, kKitsNext, (SchedTecKit* kit, int32_t stopFlag), &kit, &stopFlag)
SHEET_EXPORT(dalGet_lista_schedTec_prof_first, kProfFirst, (const char* sheet, SchedTecProf* prof), &sheet, &prof)
SHEET_EXPORT(dalGet_lista_schedTec_prof_next, kProfNext, (SchedTecProf* prof, int32_t stopFlag), &prof, &stopFlag)
SHEET_EXPORT(dalIns_schedTec_fu, kInsPair, (const char* sheet, int32_t forma, int32_t utilizzo), &sheet, &forma,
             &utilizzo)
SHEET_EXPORT(dalDel_schedTec_fu, kDelPair, (const char* sheet, int32_t forma, int32_t utilizzo), &sheet, &forma,
             &utilizzo)
SHEET_EXPORT(dalDel_schedTec_prof, kDelProf,
             (const char* sheet, int32_t forma, int32_t utilizzo, const char* serie, const char* codice), &sheet,
             &forma, &utilizzo, &serie, &codice)
SHEET_EXPORT(dalDel_schedTec_kit, kDelKit, (const char* sheet, const SchedTecVano* vano, const SchedTecKit* kit),
             &sheet, &vano, &kit)

DAL_EXPORT int32_t dalIns_schedTec_kit(const char* sheet, const SchedTecVano* vano, SchedTecKit* kit) {
  return Guarded("dalIns_schedTec_kit", [&] { return InsertKit(sheet, vano, kit); });
}

DAL_EXPORT int32_t dalIns_schedTec_prof(const char* sheet, int32_t forma, int32_t utilizzo, const char* serie,
                                        const char* codice) {
  return Guarded("dalIns_schedTec_prof", [&] { return InsertProfile(sheet, forma, utilizzo, serie, codice); });
}

}  // extern "C"
