// The exports of the accessory rows: per-kind inserts, deletes and counts, and the rows of every
// kind at once (reader, writer, count), the delete by specific code and the key check.
#include "libs/qvpdal/ldt/ldt_kinds.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

// Widths of the texts that the arguments carry (the row fields of the same meaning).
constexpr uint16_t kMachine = sizeof(LdtAccessoryRow::Macchina);
constexpr uint16_t kCode = sizeof(LdtAccessoryRow::CodiceProfilo1);
constexpr uint16_t kLdt = sizeof(LdtAccessoryRow::Ldt);

#define R0T(f) DAL_FT(LdtAccessoryRow, f, 0)
#define R0I(f) DAL_FI(LdtAccessoryRow, f, 0)
#define R0R(f) DAL_FR(LdtAccessoryRow, f, 0)

constexpr Val kAllValues[] = {
    R0T(SerieProfilo1), R0T(CodiceProfilo1), R0T(SerieProfilo2), R0T(CodiceProfilo2), R0T(Marca), R0T(Serie),
    R0T(Codice), R0I(Quantita), R0T(Ldt), R0T(Ldt2), R0I(TipoNodo), R0I(Direzione), R0R(Lung), R0I(TipoLav),
    R0T(Quota), R0T(Quota2), R0T(Quota3), R0R(Offset), R0R(Step), R0I(Apertura), R0T(Marca2), R0T(Serie2),
    R0T(Codice2), ConstInt(0), R0T(SerieProfilo3), R0T(CodiceProfilo3), R0T(Ldt3), ConstInt(0),
    R0I(PrioritaCerniera), R0T(Quota4), R0T(SerieProfilo4), R0T(CodiceProfilo4), R0T(Ldt4), R0I(Disabled),
    R0R(Offset1), R0R(Step1), R0I(Quantita1), R0R(LMIN), R0R(LMAX), R0R(LStep), R0R(HMIN), R0R(HMAX), R0R(HStep),
    R0T(Tabella), R0T(Tabella1), R0T(Descrizione), R0T(Macchina), R0T(Gammista), R0I(Lk)};
constexpr Descriptor kSetAll{.name = "dalSetLdtDataAll", .shape = Shape::Writer, .file = "LDT.XML",
                             .query = "INS_DATA_ALL", .values = kAllValues, .requiredArgs = 1};

// Every field of the row from the column of the same name (argument n is the row).
#define ROW_COLUMNS(n)                                                                                         \
  DAL_CI(LdtAccessoryRow, PkId, n, "PkId", 0), DAL_CI(LdtAccessoryRow, CodCompatLink, n, "CodCompatLink", 0),   \
      DAL_CT(LdtAccessoryRow, SerieProfilo1, n, "SerieProfilo1", 0),                                           \
      DAL_CT(LdtAccessoryRow, CodiceProfilo1, n, "CodiceProfilo1", 0),                                         \
      DAL_CT(LdtAccessoryRow, SerieProfilo2, n, "SerieProfilo2", 0),                                           \
      DAL_CT(LdtAccessoryRow, CodiceProfilo2, n, "CodiceProfilo2", 0),                                         \
      DAL_CT(LdtAccessoryRow, SerieProfilo3, n, "SerieProfilo3", 0),                                           \
      DAL_CT(LdtAccessoryRow, CodiceProfilo3, n, "CodiceProfilo3", 0),                                         \
      DAL_CT(LdtAccessoryRow, SerieProfilo4, n, "SerieProfilo4", 0),                                           \
      DAL_CT(LdtAccessoryRow, CodiceProfilo4, n, "CodiceProfilo4", 0), DAL_CT(LdtAccessoryRow, Marca, n, "Marca", 0), \
      DAL_CT(LdtAccessoryRow, Serie, n, "Serie", 0), DAL_CT(LdtAccessoryRow, Codice, n, "Codice", 0),           \
      DAL_CT(LdtAccessoryRow, Marca2, n, "Marca2", 0), DAL_CT(LdtAccessoryRow, Serie2, n, "Serie2", 0),         \
      DAL_CT(LdtAccessoryRow, Codice2, n, "Codice2", 0), DAL_CT(LdtAccessoryRow, Ldt, n, "Ldt", 0),             \
      DAL_CT(LdtAccessoryRow, Ldt2, n, "Ldt2", 0), DAL_CT(LdtAccessoryRow, Ldt3, n, "Ldt3", 0),                 \
      DAL_CT(LdtAccessoryRow, Ldt4, n, "Ldt4", 0), DAL_CT(LdtAccessoryRow, Quota, n, "Quota", 0),               \
      DAL_CT(LdtAccessoryRow, Quota2, n, "Quota2", 0), DAL_CT(LdtAccessoryRow, Quota3, n, "Quota3", 0),         \
      DAL_CT(LdtAccessoryRow, Quota4, n, "Quota4", 0), DAL_CI(LdtAccessoryRow, TipoNodo, n, "TipoNodo", 0),     \
      DAL_CI(LdtAccessoryRow, Apertura, n, "Apertura", 0), DAL_CI(LdtAccessoryRow, Direzione, n, "Direzione", 0), \
      DAL_CR(LdtAccessoryRow, Lung, n, "Lung", 0), DAL_CR(LdtAccessoryRow, Offset, n, "Offset", 0),             \
      DAL_CR(LdtAccessoryRow, Offset1, n, "Offset1", 0), DAL_CR(LdtAccessoryRow, Step, n, "Step", 0),           \
      DAL_CR(LdtAccessoryRow, Step1, n, "Step1", 0), DAL_CI(LdtAccessoryRow, TipoLav, n, "TipoLav", 0),         \
      DAL_CI(LdtAccessoryRow, PrioritaCerniera, n, "PrioritaCerniera", 0),                                     \
      DAL_CR(LdtAccessoryRow, HMIN, n, "HMIN", 0), DAL_CR(LdtAccessoryRow, HMAX, n, "HMAX", 0),                 \
      DAL_CR(LdtAccessoryRow, HStep, n, "HStep", 0), DAL_CR(LdtAccessoryRow, LMIN, n, "LMIN", 0),               \
      DAL_CR(LdtAccessoryRow, LMAX, n, "LMAX", 0), DAL_CR(LdtAccessoryRow, LStep, n, "LStep", 0),               \
      DAL_CT(LdtAccessoryRow, Tabella, n, "Tabella", 0), DAL_CT(LdtAccessoryRow, Tabella1, n, "Tabella1", 0),   \
      DAL_CI(LdtAccessoryRow, Quantita, n, "Quantita", 0), DAL_CI(LdtAccessoryRow, Quantita1, n, "Quantita1", 0), \
      DAL_CI(LdtAccessoryRow, Disabled, n, "Disabled", 0), DAL_CT(LdtAccessoryRow, Macchina, n, "Macchina", 0), \
      DAL_CT(LdtAccessoryRow, Descrizione, n, "Descrizione", 0),                                               \
      DAL_CT(LdtAccessoryRow, Gammista, n, "Gammista", 0), DAL_CI(LdtAccessoryRow, Lk, n, "Lk", 0)

constexpr Col kRowColumnsArg1[] = {ROW_COLUMNS(1)};
constexpr Col kRowColumnsArg0[] = {ROW_COLUMNS(0)};

// The reader of every kind: (code, row, origin, flag); the query by code, origin and kind filter.
#define R1T(f) DAL_FT(LdtAccessoryRow, f, 1)
#define R1I(f) DAL_FI(LdtAccessoryRow, f, 1)
#define CODE4 ArgText(0, kLdt), ArgText(0, kLdt), ArgText(0, kLdt), ArgText(0, kLdt), DAL_FNZ(LdtAccessoryRow, PkId, 1), \
              DAL_FNZ(LdtAccessoryRow, PkId, 1), R1I(PkId)
constexpr Val kAllNoCode[] = {ArgFlag(3), ConstInt(0), R1T(Macchina)};
constexpr Val kAllNoCodeLav[] = {ArgFlag(3), ConstInt(0), R1T(Macchina), R1I(TipoLav)};
constexpr Val kOriginNoCode[] = {ArgInt(2), ArgFlag(3), ConstInt(0), R1T(Macchina)};
constexpr Val kOriginNoCodeLav[] = {ArgInt(2), ArgFlag(3), ConstInt(0), R1T(Macchina), R1I(TipoLav)};
constexpr Val kAllCode[] = {CODE4, ArgFlag(3), ConstInt(0), R1T(Macchina)};
constexpr Val kAllCodeLav[] = {CODE4, ArgFlag(3), ConstInt(0), R1T(Macchina), R1I(TipoLav)};
constexpr Val kOriginCode[] = {CODE4, ArgInt(2), ArgFlag(3), ConstInt(0), R1T(Macchina)};
constexpr Val kOriginCodeLav[] = {CODE4, ArgInt(2), ArgFlag(3), ConstInt(0), R1T(Macchina), R1I(TipoLav)};

constexpr Descriptor ReaderAll(const char* query, std::span<const Val> values) {
  return {.name = "dalGetLdtDataAll_first", .shape = Shape::First, .file = "LDT.XML", .query = query,
          .slot = Slot::LdtDataAll, .open = OpenVia::Cache, .values = values, .columns = kRowColumnsArg1,
          .requiredArgs = 1u << 1};
}
// [code given][origin is 2][kind filter]
constexpr Descriptor kGetAll[2][2][2] = {
    {{ReaderAll("GET_DATA_USER_OR_ADDED", kOriginNoCode), ReaderAll("GET_DATA_USER_OR_ADDED_LAV", kOriginNoCodeLav)},
     {ReaderAll("GET_DATA_ALL", kAllNoCode), ReaderAll("GET_DATA_ALL_LAV", kAllNoCodeLav)}},
    {{ReaderAll("GET_LDT_DATA_USER_OR_ADDED", kOriginCode), ReaderAll("GET_LDT_DATA_USER_OR_ADDED_LAV", kOriginCodeLav)},
     {ReaderAll("GET_LDT_DATA_ALL", kAllCode), ReaderAll("GET_LDT_DATA_ALL_LAV", kAllCodeLav)}}};
constexpr Descriptor kGetAllNext{.name = "dalGetLdtDataAll_next", .shape = Shape::Next, .slot = Slot::LdtDataAll,
                                 .columns = kRowColumnsArg0, .stopArg = 1};

// The count of every kind: (machine, tipoLav, scope, flag).
constexpr Val kCountAll[] = {ArgFlag(3), ConstInt(0), ArgText(0, kMachine)};
constexpr Val kCountAllLav[] = {ArgFlag(3), ConstInt(0), ArgText(0, kMachine), ArgInt(1)};
constexpr Val kCountScope[] = {ArgInt(2), ArgFlag(3), ConstInt(0), ArgText(0, kMachine)};
constexpr Val kCountScopeLav[] = {ArgInt(2), ArgFlag(3), ConstInt(0), ArgText(0, kMachine), ArgInt(1)};
constexpr Col kRecNumber[] = {{"RecNumber", Dst::Result}};
constexpr Descriptor CountAll(const char* query, std::span<const Val> values) {
  return {.name = "dalCountLdtDataAll", .shape = Shape::SingleRow, .file = "LDT.XML", .query = query,
          .slot = Slot::Shared, .open = OpenVia::Cache, .values = values, .columns = kRecNumber,
          .requiredArgs = 1u << 0};
}
constexpr Descriptor kCountAllDesc[2][2] = {
    {CountAll("COUNT_DATA_USER_OR_ADDED", kCountScope), CountAll("COUNT_DATA_USER_OR_ADDED_LAV", kCountScopeLav)},
    {CountAll("COUNT_DATA_ALL", kCountAll), CountAll("COUNT_DATA_ALL_LAV", kCountAllLav)}};

// Delete by specific code: (firstText, kindCode, secondText).
#define SPEC4 ArgText(2, kCode), ArgText(2, kCode), ArgText(2, kCode), ArgText(2, kCode)
constexpr Val kDelSpec[] = {SPEC4, ArgText(0, kMachine)};
constexpr Val kDelSpecLav[] = {SPEC4, ArgText(0, kMachine), ArgInt(1)};
constexpr Descriptor kDelSpecDesc[2] = {
    {.name = "dalDelLdtAccFromSpecCode", .shape = Shape::Writer, .file = "LDT.XML", .query = "DEL_LDTACC_COD_SPEC",
     .values = kDelSpec},
    {.name = "dalDelLdtAccFromSpecCode", .shape = Shape::Writer, .file = "LDT.XML",
     .query = "DEL_LDTACC_COD_SPEC_LAV", .values = kDelSpecLav}};

constexpr Val kPkIdNumberValues[] = {ArgInt(0)};
constexpr Col kPkIdNumberColumns[] = {{"PkIdNumber", Dst::Result}};
constexpr Descriptor kCheckPkIdNumber{.name = "dalCheckPkIdNumber", .shape = Shape::SingleRow, .file = "LDT.XML",
                                      .query = "CHECK_PKID_NUMBER", .slot = Slot::Shared,
                                      .values = kPkIdNumberValues, .columns = kPkIdNumberColumns};

}  // namespace

namespace qvpdal {
int32_t GetLdtDataAllFirst(const char* code, LdtAccessoryRow* row, int32_t origin, uint8_t flag) {
  const void* args[] = {&code, &row, &origin, &flag};
  const bool lav = row && row->TipoLav != 0;
  return Run(kGetAll[code ? 1 : 0][origin == 2 ? 1 : 0][lav ? 1 : 0], args);
}
}  // namespace qvpdal

extern "C" {

DAL_EXPORT int32_t dalGetLdtDataAll_first(const char* code, LdtAccessoryRow* row, int32_t origin, uint8_t flag) {
  return GetLdtDataAllFirst(code, row, origin, flag);
}

DAL_EXPORT int32_t dalGetLdtDataAll_next(LdtAccessoryRow* row, int32_t stop) {
  const void* args[] = {&row, &stop};
  return Run(kGetAllNext, args);
}

DAL_EXPORT int32_t dalSetLdtDataAll(const LdtAccessoryRow* row) {
  const void* args[] = {&row};
  return Run(kSetAll, args);
}

DAL_EXPORT int32_t dalCountLdtDataAll(const char* machine, int32_t tipoLav, int32_t scope, uint8_t flag) {
  const void* args[] = {&machine, &tipoLav, &scope, &flag};
  return Run(kCountAllDesc[scope == 2 ? 1 : 0][tipoLav != 0 ? 1 : 0], args);
}

DAL_EXPORT int32_t dalDelLdtAccFromSpecCode(const char* firstText, int32_t kindCode, const char* secondText) {
  const void* args[] = {&firstText, &kindCode, &secondText};
  return Run(kDelSpecDesc[kindCode != 0 ? 1 : 0], args);
}

DAL_EXPORT int32_t dalCheckPkIdNumber(int32_t candidateNumber) {
  const void* args[] = {&candidateNumber};
  return Run(kCheckPkIdNumber, args);
}

#define DAL_KIND(Kind)                                                                        \
  DAL_EXPORT int32_t dalSetLdtData##Kind(const LdtAccessoryRow* row, int32_t added) {         \
    return SetLdtData(KindByName(#Kind), row, added);                                         \
  }                                                                                           \
  DAL_EXPORT int32_t dalDelLdtData##Kind(const LdtAccessoryRow* row) {                        \
    return DelLdtData(KindByName(#Kind), row);                                                \
  }                                                                                           \
  DAL_EXPORT int32_t dalCountLdtData##Kind(const LdtAccessoryRow* row, int32_t all, uint8_t flag) { \
    return CountLdtData(KindByName(#Kind), row, all, flag);                                   \
  }
DAL_KIND(Tfix)
DAL_KIND(Hndl)
DAL_KIND(Drain)
DAL_KIND(Cj)
DAL_KIND(AdjBlk)
DAL_KIND(Hinge)
DAL_KIND(Lock)
DAL_KIND(SideCut)
DAL_KIND(Ventilation)
DAL_KIND(LockingPoint)
DAL_KIND(CentralOverlap)
DAL_KIND(Reinforcement)
DAL_KIND(SideArm)
DAL_KIND(Others)
#undef DAL_KIND

#define DAL_FACADE(Kind)                                                              \
  DAL_EXPORT int32_t dalSetLdtData##Kind(const LdtAccessoryRow* row, int32_t added) { \
    return SetLdtData(KindByName(#Kind), row, added);                                 \
  }
DAL_FACADE(FacMlnAnch)
DAL_FACADE(FacPreFix)
DAL_FACADE(FacDrnSht)
DAL_FACADE(FacTfix)
DAL_FACADE(FacDrain)
DAL_FACADE(FacUnitAnch)
DAL_FACADE(FacOthersForUnit)
#undef DAL_FACADE

}  // extern "C"
