// Kit accessory rules (KIT.XML): by the series of the kit's item and by the series of its
// accessory. Both readers copy a row the same way; the profile of each range is found by its key.
#include "libs/qvpdal/families/kit_rules.h"

#include <cstring>
#include <span>
#include <string>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/families/catalogue.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

using R = KitAccessoryRuleRow;
// Each reader pair keeps its open recordset in a slot of its own between _first and _next, so
// walks by different pairs can overlap. A second _first of the same pair replaces the recordset
// the running walk was reading.
constexpr Slot kByItemSeries = FamilySlot(256);
constexpr Slot kByAccessorySeries = FamilySlot(257);

// The number is pasted into both the field and the column name: 2 gives FormulaR2, LimInfRange2,
// LimSupRange2 and DimRif2. Range 1 has no number in its names, so it is written out in
// DAL_RULE_COLS. The range's profile is not a plain column: CopyRow looks it up by key.
#define DAL_RANGE_COLS(n)                                     \
  DAL_CT(R, FormulaR##n, 0, "FormulaR" #n, 0), DAL_CR(R, LimInfRange##n, 0, "LimInfRange" #n, 0), \
      DAL_CR(R, LimSupRange##n, 0, "LimSupRange" #n, 0), DAL_CI(R, DimRif##n, 0, "DimRif" #n, 0)

// The columns every rule row gives (record argument 0), but the series and the brand.
#define DAL_RULE_COLS                                                                                                  \
  DAL_CT(R, Gruppo, 0, "Gruppo", 0), DAL_CT(R, NomeKit, 0, "NomeKit", 0),                                          \
      DAL_CT(R, Codice, 0, "Codice", 0), DAL_CT(R, ItemDescr, 0, "ItemDescr", 0), DAL_CI(R, NumBase, 0, "NumBase", 0), \
      DAL_CI(R, Opzionale, 0, "Opzionale", kAbs), DAL_CI(R, DimCalc, 0, "DimCalc", 0),                                 \
      DAL_CT(R, FormulaL, 0, "FormulaL", 0), DAL_CT(R, FormulaH, 0, "FormulaH", 0), DAL_CR(R, CorrMl, 0, "CorrMl", 0), \
      DAL_CR(R, CorrMqL, 0, "CorrMqL", 0), DAL_CR(R, CorrMqH, 0, "CorrMqH", 0), DAL_CI(R, AngoloDX, 0, "AngoloDX", 0), \
      DAL_CI(R, AngoloSX, 0, "AngoloSX", 0), DAL_CI(R, EreditaColore, 0, "EreditaColore", 0),                          \
      DAL_CI(R, Direzione, 0, "Direzione", 0), DAL_CI(R, Parametrica, 0, "Parametrica", 0),                            \
      DAL_CT(R, FormulaDist, 0, "FormulaDist", 0), DAL_CI(R, DimRifDist, 0, "DimRifDist", 0),                          \
      DAL_CR(R, Step, 0, "Step", 0), DAL_CI(R, NumMax, 0, "NumMax", 0), DAL_CT(R, FormulaR, 0, "FormulaR", 0),         \
      DAL_CI(R, DimRif, 0, "DimRif", 0), DAL_CR(R, LimInfRange, 0, "LimInfRange", 0),                                  \
      DAL_CR(R, LimSupRange, 0, "LimSupRange", 0), DAL_RANGE_COLS(2), DAL_RANGE_COLS(3), DAL_RANGE_COLS(4),           \
      DAL_RANGE_COLS(5), DAL_RANGE_COLS(6), DAL_RANGE_COLS(7), DAL_RANGE_COLS(8),                                      \
      DAL_CT(R, KitDescr, 0, "KitDescr", 0), DAL_CI(R, Apertura, 0, "Apertura", 0), DAL_CI(R, DefFlg, 0, "DefFlg", 0), \
      DAL_CT(R, Descrizione, 0, "Descrizione", 0), DAL_CI(R, GrpType, 0, "GrpType", 0),                                \
      DAL_CI(R, SerieProfFlg, 0, "SerieProfFlg", 0), DAL_CT(R, GrpKitDescr, 0, "GrpKitDescr", 0),                      \
      DAL_CT(R, KitRGB, 0, "KitRGB", 0), DAL_CI(R, GrpKitType, 0, "GrpKitType", 0), DAL_CI(R, IDItem, 0, "IDItem", 0),  \
      DAL_CI(R, TipoAnta, 0, "TipoAnta", 0),                                                                           \
      DAL_CI(R, CodiceMacro, 0, "CodiceMacro", 0)

// Kept apart from DAL_RULE_COLS because the kit reader needs its own rule for a NULL Tipo and
// leaves condparam alone.
#define DAL_RULE_TIPO DAL_CI(R, Tipo, 0, "Tipo", 0), DAL_CI(R, condparam, 0, "condparam", 0)

// Neither brand nor series is listed here: CopyRow empties the one and picks the other from
// kItemSeries.
constexpr Col kItemColumns[] = {DAL_RULE_COLS, DAL_RULE_TIPO};
// The record's Serie is filled from the column SerieAcc here, while the service reader fills it
// from Serie.
constexpr Col kAccessoryColumns[] = {DAL_RULE_COLS, DAL_RULE_TIPO, DAL_CT(R, Marca, 0, "Marca", 0),
                                     DAL_CT(R, Serie, 0, "SerieAcc", 0)};
// The kit reader: a NULL type is 1, the parameter condition is not read.
constexpr Col kKitColumns[] = {DAL_RULE_COLS, Col{"Tipo", Dst::FieldInt, 0, offsetof(R, Tipo), 4, kNullIsValue, 1},
                               DAL_CT(R, Marca, 0, "Marca", 0)};
// The service reader: every field, the kit's service data too.
constexpr Col kServiceColumns[] = {
    DAL_RULE_COLS, DAL_RULE_TIPO, DAL_CT(R, Marca, 0, "Marca", 0), DAL_CT(R, Serie, 0, "Serie", 0),
    DAL_CI(R, FlagTratt, 0, "FlagTratt", kAbs), DAL_CT(R, colore_coper, 0, "colore_coper", 0),
    DAL_CT(R, colore_maniglia, 0, "colore_maniglia", 0), DAL_CT(R, colore_ferr, 0, "colore_ferr", 0),
    DAL_CT(R, sicurezza, 0, "sicurezza", 0), DAL_CR(R, l_vano_min, 0, "l_vano_min", 0),
    DAL_CR(R, l_vano_max, 0, "l_vano_max", 0), DAL_CR(R, h_vano_min, 0, "h_vano_min", 0),
    DAL_CR(R, h_vano_max, 0, "h_vano_max", 0), DAL_CR(R, peso_max, 0, "peso_max", 0),
    DAL_CI(R, macro_PkId, 0, "macro_PkId", 0), DAL_CT(R, valore_param, 0, "valore_param", 0),
    DAL_CT(R, codice_param, 0, "codice_param", 0)};
// The row descriptors hold just a name and columns. Opening and stepping are done by First and
// Next below, so no query, slot or stop argument is given.
constexpr Descriptor kItemRow{.name = "dalGet_kitna", .columns = kItemColumns};
constexpr Descriptor kAccessoryRow{.name = "dalGet_kitsa", .columns = kAccessoryColumns};
constexpr Descriptor kKitRow{.name = "dalKit", .columns = kKitColumns};
constexpr Descriptor kServiceRow{.name = "dalGet_kitsat", .columns = kServiceColumns};

// The order is the precedence: with SeriePan NULL, SerieProf "A" and SerieVetri "B" the record
// gets "A".
constexpr const char* kItemSeries[] = {"SeriePan", "SerieProf", "SerieVetri"};
constexpr const char* kKitSeries[] = {"SerieAcc", "SeriePan", "SerieProf", "SerieVetri"};

// What tells the readers apart.
struct Reader {
  // The name looked up in KIT.XML, also handed to OpenRows.
  const char* query;
  const char* firstName;
  const char* nextName;
  Slot slot;
  // CopyRow also compares this address with &kItemRow to decide whether to empty the brand, so a
  // copy of that descriptor would not behave the same.
  const Descriptor* row;
  std::span<const char* const> series;  // the first of these that is not NULL, when the row has no one series
  bool byDefault;                        // a default kit (Predefinito 1) sets DefFlg
  int pairs;                             // how often the query takes the two selection texts
  bool viaCache;
};
// Three pairs send six values: group, series, group, series, group, series.
constexpr Reader kByItem{"GET_KITNA", "dalGet_kitna_first", "dalGet_kitna_next", kByItemSeries, &kItemRow,
                         kItemSeries, true, 3, true};
// The empty series list means that Serie comes through the columns and CopyRow must not overwrite
// it.
constexpr Reader kByAccessory{"GET_KITSA", "dalGet_kitsa_first", "dalGet_kitsa_next", kByAccessorySeries,
                              &kAccessoryRow, {}, false, 1, true};
// Zero pairs is the special case of a query with one value, the selection alone.
constexpr Reader kKit{"KIT", "dalKit_first", "dalKit_next", FamilySlot(258), &kKitRow, kKitSeries, true, 0, false};
// The second text of the pair is a kit name here, not a series.
constexpr Reader kService{"GET_KITSAT", "dalGet_kitsat_first", "dalGet_kitsat_next", FamilySlot(259), &kServiceRow,
                          {}, false, 1, true};

constexpr size_t kText = 31;  // the selection texts: a group or a series

// Copies the current row: every column converted and every range's profile found before the
// caller's record is written, so a failure leaves it as it was.
int32_t CopyRow(const Reader& reader, const Recordset& rs, R* row) {
  // The copy starts from the caller's record, so fields that the descriptor does not read go back
  // unchanged. Without it the final copy would overwrite them with indeterminate bytes.
  R staged;
  std::memcpy(&staged, row, sizeof staged);
  // ReadColumns takes the addresses of the arguments, as the exported functions pass them. The
  // record argument is itself a pointer, hence the address of a pointer to the staged copy.
  R* p = &staged;
  const void* args[] = {&p};
  ReadColumns(*reader.row, rs, args);
  if (!reader.series.empty()) {
    // Stays empty when every listed column is NULL, which clears Serie instead of leaving the
    // series of the previous row.
    std::string series;
    for (const char* column : reader.series) {
      const Value& v = rs.Field(column);
      if (v.IsNull()) continue;  // only NULL is missing: an empty series wins
      series = AsText(v);
      break;
    }
    CopyText(series, staged.Serie, sizeof staged.Serie);
  }
  // This reader's columns give no brand, so one left in the record by an earlier read must not
  // pass for this row's.
  if (reader.row == &kItemRow) staged.Marca[0] = '\0';
  // Must follow ReadColumns, which writes DefFlg from its own column: DefFlg 0 with Predefinito 1
  // ends as 1, and any other Predefinito leaves the column's value.
  if (reader.byDefault && AsInt32(rs.Field("Predefinito")) == 1) staged.DefFlg = 1;
  // Maps the loop index to the numbered fields: index 0 is ProfCode1 and index 7 is ProfCode8. The
  // pointers go into the staged copy, so a lookup that throws halfway leaves the caller's record
  // whole.
  char* const profiles[] = {staged.ProfCode1, staged.ProfCode2, staged.ProfCode3, staged.ProfCode4,
                            staged.ProfCode5, staged.ProfCode6, staged.ProfCode7, staged.ProfCode8};
  for (int n = 0; n < 8; ++n) {
    const int32_t key = AsInt32(rs.Field("IdProfCode" + std::to_string(n + 1)));
    // A key of 0 means no profile to look up. The range's ProfCode is not cleared, so it keeps the
    // text the caller passed in.
    if (key == 0) continue;
    std::string series, code;
    ProfiloDaId(key, series, code);
    // A range whose profile is not found keeps what the record held.
    if (!series.empty() && !code.empty()) CopyText(series + "\\" + code, profiles[n], sizeof staged.ProfCode1);
  }
  // The one write to the caller's record, after every step that can fail.
  std::memcpy(row, &staged, sizeof staged);
  return 1;
}

// Opens the reader's query and delivers its first row. Returns 1 with a row, 0 when there is none,
// and -1 when the query is not found or the record is null. The slot is renewed before any check,
// so a call that ends in -1 has touched it too.
int32_t First(const Reader& reader, const char* gruppo, const char* serie, R* row) {
  RenewSlot(reader.slot);
  return Guarded(reader.firstName, [&]() -> int32_t {
    const SqlTemplate* t = FindQuery("KIT.XML", reader.query);
    if (!t || !row) return -1;
    std::vector<Value> values;
    // The values are matched to the query by position, so the count and order of the pairs must
    // agree with its text in KIT.XML.
    for (int k = 0; k < reader.pairs; ++k) {
      values.push_back(BoundedText(gruppo, kText));
      values.push_back(BoundedText(serie, kText));
    }
    // With no pairs the second text is not used at all.
    if (reader.pairs == 0) values.push_back(BoundedText(gruppo, kText));
    std::unique_ptr<Recordset>& slot = Com()[reader.slot];
    // Stored in the slot before the first test, because Next finds the recordset there and not
    // through anything the caller holds.
    slot = std::make_unique<Recordset>(OpenRows(MainConnection(), *t, reader.query, values, reader.viaCache));
    // An empty result closes the slot at once, so the caller need not end the walk with a stop
    // call.
    if (slot->Eof()) {
      CloseRecordsetSlot(reader.slot);
      return 0;
    }
    return CopyRow(reader, *slot, row);
  });
}

// Steps to the next row and copies it, or ends the walk. A nonzero stop closes the slot and
// returns 0 without touching the record, which is how a caller leaves before the last row.
int32_t Next(const Reader& reader, R* row, int32_t stop) {
  return Guarded(reader.nextName, [&]() -> int32_t {
    Recordset& rs = SlotRecordset(reader.slot);
    // A recordset that is not open is raised as an error, so it cannot be mistaken for the normal
    // end, which returns 0.
    if (!rs.IsOpen()) throw DalError(kErrorObjectClosed, "Operation is not allowed when the object is closed.");
    if (stop == 0 && !rs.Eof()) rs.MoveNext();
    // Tested after the move, so the call that steps off the last row also closes the slot. With
    // three rows, _first and two _next calls return 1 and the third _next returns 0.
    if (stop != 0 || rs.Eof()) {
      CloseRecordsetSlot(reader.slot);
      return 0;
    }
    // A null record is noticed after the move: the call returns -1, the slot stays open and that
    // row is passed over.
    return row ? CopyRow(reader, rs, row) : -1;
  });
}

}  // namespace

extern "C" {

DAL_EXPORT int32_t dalGet_kitna_first(const char* gruppo, const char* serie, KitAccessoryRuleRow* row) {
  return First(kByItem, gruppo, serie, row);
}
DAL_EXPORT int32_t dalGet_kitna_next(KitAccessoryRuleRow* row, int32_t stop) { return Next(kByItem, row, stop); }
DAL_EXPORT int32_t dalGet_kitsa_first(const char* gruppo, const char* serieAcc, KitAccessoryRuleRow* row) {
  return First(kByAccessory, gruppo, serieAcc, row);
}
DAL_EXPORT int32_t dalGet_kitsa_next(KitAccessoryRuleRow* row, int32_t stop) { return Next(kByAccessory, row, stop); }
// The record comes first here, unlike in the other _first functions. The empty second text only
// fills First's parameter.
DAL_EXPORT int32_t dalKit_first(KitRuleRow* row, const char* selection) { return First(kKit, selection, "", row); }
DAL_EXPORT int32_t dalKit_next(KitRuleRow* row, int32_t stop) { return Next(kKit, row, stop); }
DAL_EXPORT int32_t dalGet_kitsat_first(const char* gruppo, const char* nomeKit, KitRuleRow* row) {
  return First(kService, gruppo, nomeKit, row);
}
DAL_EXPORT int32_t dalGet_kitsat_next(KitRuleRow* row, int32_t stop) { return Next(kService, row, stop); }

}  // extern "C"
