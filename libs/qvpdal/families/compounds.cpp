// Compound profiles (PROFILI.XML): the components of a compound, the compounds made of given
// components, the data of one component, and its master, joint and flags. Panel and glass series
// are handed to the twins of the panel and glass catalogue.
#include "libs/qvpdal/families/compounds.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/engine/generic_query.h"
#include "libs/qvpdal/families/catalogue.h"
#include "libs/qvpdal/families/component_values.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

constexpr uint16_t kText = kSeriesText;
constexpr Slot kComponentsSlot = FamilySlot(99);
constexpr int32_t kGlass = 2;
constexpr int32_t kPanel = 3;

// Hands a panel or glass series to its twin; nullopt for every other series (the profile path).
template <typename F, typename... A>
std::optional<int32_t> Twin(const char* name, const char* series, F* glass, F* panel, A... a) {
  const int32_t kind = dalGet_serie_type(series);
  if (kind != kGlass && kind != kPanel) return std::nullopt;
  F* twin = kind == kGlass ? glass : panel;
  if (!twin) {
    ShowDalComError(name, kErrorFail, kind == kGlass ? "Glass compounds are not served by this library."
                                                     : "Panel compounds are not served by this library.");
    return -1;
  }
  return twin(a...);
}

bool PanelOrGlass(const char* series) {
  const int32_t kind = dalGet_serie_type(series);
  return kind == kGlass || kind == kPanel;
}

// The columns of a component row besides its profile keys (record argument 0).
constexpr Col kComponentColumns[] = {
    DAL_CI16(ComponentRecord, Master, 0, "Master", 0),
    DAL_CR(ComponentRecord, OffsetGiunto, 0, "OffsetGiunto", 0),
    DAL_CR(ComponentRecord, SpessoreGiunto, 0, "SpessoreGiunto", 0),
    DAL_CI16(ComponentRecord, GiuntoAbilitato, 0, "GiuntoAbilitato", kAbs),
    DAL_CI16(ComponentRecord, PrioritaOrizz, 0, "PrioritaOrizz", kAbs),
    DAL_CI16(ComponentRecord, EscludiAcc, 0, "EscludiAcc", kAbs),
    DAL_CI(ComponentRecord, EreditaColore, 0, "EreditaColore", 0),
    DAL_COMPONENT_VALUE_COLUMNS,
};
constexpr Descriptor kComponentRow{.name = "dalTrovaComponenti", .columns = kComponentColumns};

// The placement values of a component, as the update binds them (record argument 0).
constexpr Val kPlacement[] = {DAL_FI(ComponentRecord, EreditaColore, 0), DAL_COMPONENT_VALUES};
// The joint values of a component, as the insert binds them after the two keys.
constexpr Val kJoint[] = {DAL_FI(ComponentRecord, Master, 0),          DAL_FR(ComponentRecord, OffsetGiunto, 0),
                          DAL_FR(ComponentRecord, SpessoreGiunto, 0),  DAL_FI(ComponentRecord, GiuntoAbilitato, 0),
                          DAL_FI(ComponentRecord, PrioritaOrizz, 0),   DAL_FI(ComponentRecord, EscludiAcc, 0)};

// A record text field as a C string (it may fill its field without a terminator).
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size - 1)); }

// Reads the current component row into the record: every column converted, and the profile texts
// found, before the first field is written. `componentKey`: the row names its component.
int32_t ReadComponent(const Recordset& rs, ComponentRecord* record, bool componentKey) {
  std::string series, code, cSeries, cCode;
  if (componentKey) {
    const int32_t key = AsInt32(rs.Field("ProfComponenteId"));
    if (ProfiloDaId(key, series, code) != 1) series.clear(), code.clear();
  }
  const int32_t compostino = AsInt32(rs.Field("ProfCompostinoId"));
  if (ProfiloDaId(compostino, cSeries, cCode) != 1) cSeries.clear(), cCode.clear();
  const void* args[] = {&record};
  ReadColumns(kComponentRow, rs, args);
  if (componentKey) {
    CopyText(series, record->Serie, sizeof record->Serie);
    CopyText(code, record->Codice, sizeof record->Codice);
  }
  CopyText(cSeries, record->SerieCompostino, sizeof record->SerieCompostino);
  CopyText(cCode, record->CodiceCompostino, sizeof record->CodiceCompostino);
  return 1;
}

// The key of a named profile; a name that is not in the catalogue refuses the write.
int32_t RequiredKey(const char* series, const char* code, const char* what) {
  int32_t key = 0;
  if (IdProfilo(series, code, &key) != 1 || key == 0)
    throw DalError(kErrorFail, std::string("The ") + what + " " + (series ? series : "") + "/" + (code ? code : "") +
                                   " is not in the profile catalogue.");
  return key;
}

int32_t KeyOfFields(const char* series, const char* code, const char* what) {
  return RequiredKey(FieldText(series, kText - 1).c_str(), FieldText(code, kText - 1).c_str(), what);
}

// The compostino of a record: none (0) when its texts are empty, else its key.
int32_t CompostinoKey(const ComponentRecord& r) {
  if (r.SerieCompostino[0] == '\0' && r.CodiceCompostino[0] == '\0') return 0;
  return KeyOfFields(r.SerieCompostino, r.CodiceCompostino, "compostino");
}

struct MissingQuery {};

// A query of the family; a missing one ends the export with -1 (caught by WithQueries).
const SqlTemplate& Query(const char* id) {
  const SqlTemplate* t = FindQuery("PROFILI.XML", id);
  if (!t) throw MissingQuery{};
  return *t;
}

// Runs a body whose missing queries give -1 without a report, and whose failures are reported.
template <typename F>
int32_t WithQueries(const char* name, F&& body) {
  return Guarded(name, [&]() -> int32_t {
    try {
      return body();
    } catch (const MissingQuery&) {
      return -1;
    }
  });
}

// The compounds found by the last lookup, ascending, and the position in them.
struct CompoundSet {
  std::vector<int32_t> ids;
  size_t position = 0;
};
CompoundSet& Compounds() {
  static CompoundSet set;
  return set;
}

// A count of one compound's components: -1 when the query is missing, gives no row, or fails.
int32_t ComponentCount(const char* name, const char* query, std::vector<Value> values) {
  return WithQueries(name, [&]() -> int32_t {
    Recordset rs(OpenRows(MainConnection(), Query(query), query, values, false));
    return rs.Eof() ? -1 : AsInt32(rs.Field("CmpnCount"));
  });
}

}  // namespace

namespace qvpdal {

int32_t GetNumComponenti(int32_t compound) {
  return ComponentCount("GetNumComponenti", "GET_CMPN_COUNT", {Value::Int(compound)});
}

int32_t GetNumComponentiUguali(int32_t compound, int32_t component) {
  return ComponentCount("GetNumComponentiUguali", "GET_SAME_CMPN_COUNT", {Value::Int(compound), Value::Int(component)});
}

// Fills the compound set with the compounds made of the given components: every component among
// them (exact: nothing else). Returns the number found, -1 after a failure (the set stays empty).
int32_t TrovaElencoComposti(const ComponentRecord* components, int32_t count, uint8_t exact) {
  CompoundSet& set = Compounds();
  set.ids.clear();
  set.position = 0;
  std::map<int32_t, int32_t> multiplicity, hits;
  const int32_t found = WithQueries("TrovaElencoComposti", [&]() -> int32_t {
    const SqlTemplate& t = Query("GET_PROF_CMPN");
    for (int32_t n = 0; n < count; ++n) {
      const ComponentRecord& r = components[n];
      int32_t key = 0;
      if (IdProfilo(FieldText(r.Serie, sizeof r.Serie).c_str(), FieldText(r.Codice, sizeof r.Codice).c_str(), &key) != 1)
        key = 0;
      ++multiplicity[key];
      Recordset rs(OpenRows(MainConnection(), t, "GET_PROF_CMPN", {Value::Int(key)}, false));
      for (; !rs.Eof(); rs.MoveNext()) ++hits[AsInt32(rs.Field("ProfCompostoId"))];
    }
    return 0;
  });
  if (found < 0) return -1;
  for (const auto& [compound, h] : hits) {
    if (h != count) continue;
    bool enters = false;
    if (exact == 1) {
      enters = GetNumComponenti(compound) == count;
    } else if (multiplicity.size() == static_cast<size_t>(count)) {
      enters = true;
    } else {
      for (const auto& [component, m] : multiplicity)
        if (m > 1 && GetNumComponentiUguali(compound, component) == m) enters = true;
    }
    if (enters) set.ids.push_back(compound);
  }
  return static_cast<int32_t>(set.ids.size());
}

}  // namespace qvpdal

namespace {

// The series and code of the compound at the set's position into the caller's buffers.
int32_t GiveCompound(char* series, char* code) {
  const CompoundSet& set = Compounds();
  if (set.position >= set.ids.size()) return 0;
  std::string s, c;
  ProfiloDaId(set.ids[set.position], s, c);
  if (series) CopyText(s, series, kText, false);
  if (code) CopyText(c, code, kText, false);
  return 1;
}

int32_t FirstCompound(const ComponentRecord* components, int32_t count, char* series, char* code, uint8_t exact) {
  const int32_t found = count > 0 && components ? TrovaElencoComposti(components, count, exact) : 0;
  if (found == 0) return -1;
  Compounds().position = 0;
  return GiveCompound(series, code);
}

}  // namespace

extern "C" {

DAL_EXPORT int32_t dalTrovaComponenti_first(const char* series, const char* code, ComponentRecord* record) {
  if (auto r = Twin("dalTrovaComponenti_first", series, dalTrovaComponentiVetro_first, dalTrovaComponentiPannello_first,
                    series, code, record))
    return *r;
  RenewSlot(kComponentsSlot);
  return WithQueries("dalTrovaComponenti_first", [&]() -> int32_t {
    const SqlTemplate& t = Query("GET_PROF_COMPONENTS");
    if (!record) return -1;
    auto rows = OpenRows(MainConnection(), t, "GET_PROF_COMPONENTS",
                         {BoundedText(series, kText), BoundedText(code, kText)}, true);
    Com()[kComponentsSlot] = std::make_unique<Recordset>(std::move(rows));
    if (Com()[kComponentsSlot]->Eof()) {
      CloseRecordsetSlot(kComponentsSlot);
      return 0;
    }
    return ReadComponent(*Com()[kComponentsSlot], record, true);
  });
}

DAL_EXPORT int32_t dalTrovaComponenti_next(const char* series, ComponentRecord* record, int32_t stop) {
  if (auto r = Twin("dalTrovaComponenti_next", series, dalTrovaComponentiVetro_next, dalTrovaComponentiPannello_next,
                    record, stop))
    return *r;
  return Guarded("dalTrovaComponenti_next", [&]() -> int32_t {
    Recordset& rs = SlotRecordset(kComponentsSlot);
    if (!rs.IsOpen()) throw DalError(kErrorObjectClosed, "Operation is not allowed when the object is closed.");
    if (stop == 0 && !rs.Eof()) rs.MoveNext();
    if (stop != 0 || rs.Eof()) {
      CloseRecordsetSlot(kComponentsSlot);
      return 0;
    }
    return record ? ReadComponent(rs, record, true) : -1;
  });
}

DAL_EXPORT int32_t dalTrovaComposto_first(const ComponentRecord* components, int32_t count, char* series, char* code) {
  return FirstCompound(components, count, series, code, 0);
}

DAL_EXPORT int32_t dalTrovaCompostoEsatto_first(const ComponentRecord* components, int32_t count, char* series,
                                                char* code) {
  return FirstCompound(components, count, series, code, 1);
}

DAL_EXPORT int32_t dalTrovaComposto_next(char* series, char* code, int32_t stop) {
  CompoundSet& set = Compounds();
  if (set.position < set.ids.size()) ++set.position;
  if (stop != 0) set.position = set.ids.size();
  return GiveCompound(series, code);
}

DAL_EXPORT int32_t dalTrovaCompostoEsatto_next(char* series, char* code, int32_t stop) {
  return dalTrovaComposto_next(series, code, stop);
}

DAL_EXPORT int32_t dalNumComponenti(const char* series, const char* code) {
  const char* file = nullptr;
  const char* query = nullptr;
  switch (dalGet_serie_type(series)) {
    case 1: file = "PROFILI.XML", query = "GET_COMPONENTI_ID"; break;
    case kGlass: file = "VETRI.XML", query = "GET_COMPONENTI_VETRO_ID"; break;
    case kPanel: file = "PANNELLI.XML", query = "GET_COMPONENTI_PANNELLO_ID"; break;
    default: return 0;
  }
  DalGenericArray* keys = dalGenericArrayNew(DAL_ARRAY_INT);
  dalGetGeneric(file, query, "ss", "d", series ? series : "", code ? code : "", keys);
  const int32_t n = std::max(dalGenericArraySize(keys), 0);
  dalGenericArrayFree(keys);
  return n;
}

DAL_EXPORT int32_t dalInfoComponente(const char* series, const char* code, const char* componentSeries,
                                     const char* componentCode, ComponentRecord* record) {
  if (auto r = Twin("dalInfoComponente", series, dalInfoComponenteVetro, dalInfoComponentePannello, series, code,
                    componentSeries, componentCode, record))
    return *r;
  const int32_t compound = ProfileKeyOr0(series, code), component = ProfileKeyOr0(componentSeries, componentCode);
  RenewSlot(Slot::Shared);
  return WithQueries("dalInfoComponente", [&]() -> int32_t {
    const SqlTemplate& t = Query("GET_PROF_COMPONENT_INFO");
    if (!record) return -1;
    Com()[Slot::Shared] = std::make_unique<Recordset>(OpenRows(
        MainConnection(), t, "GET_PROF_COMPONENT_INFO", {Value::Int(compound), Value::Int(component)}, true));
    int32_t result = 0;
    if (!Com()[Slot::Shared]->Eof()) {
      result = ReadComponent(*Com()[Slot::Shared], record, false);
      CopyText(BoundedText(componentSeries, kText - 1).s, record->Serie, sizeof record->Serie);
      CopyText(BoundedText(componentCode, kText - 1).s, record->Codice, sizeof record->Codice);
    }
    CloseRecordsetSlot(Slot::Shared);
    return result;
  });
}

DAL_EXPORT int32_t dalSetInfoComponente(const char* series, const char* code, const char* componentSeries,
                                        const char* componentCode, ComponentRecord record) {
  if (auto r = Twin("dalSetInfoComponente", series, dalSetInfoComponenteVetro, dalSetInfoComponentePannello, series,
                    code, componentSeries, componentCode, record))
    return *r;
  return WithQueries("dalSetInfoComponente", [&]() -> int32_t {
    const SqlTemplate& t = Query("UPD_PROF_COMPONENT_INFO");
    std::vector<Value> values = ComponentValues(kPlacement, record);
    values.push_back(Value::Int(RequiredKey(series, code, "compound")));
    values.push_back(Value::Int(RequiredKey(componentSeries, componentCode, "component")));
    return ExecuteAction(MainConnectionToExecute(), t, "UPD_PROF_COMPONENT_INFO", values);
  });
}

DAL_EXPORT int32_t dalInserisciComponenti(const char* series, const char* code, const ComponentRecord* components,
                                          int32_t count) {
  if (auto r = Twin("dalInserisciComponenti", series, dalInserisciComponentiVetro, dalInserisciComponentiPannello,
                    series, code, components, count))
    return *r;
  return WithQueries("dalInserisciComponenti", [&]() -> int32_t {
    const SqlTemplate& t = Query("INS_PROF_CMPN");
    const int32_t compound = RequiredKey(series, code, "compound");
    if (count <= 0 || !components) return 0;
    // All of the list or nothing.
    ScopedTransaction tx(MainConnectionToExecute());
    int32_t stored = 0;
    for (int32_t n = 0; n < count; ++n) {
      const ComponentRecord& r = components[n];
      std::vector<Value> values = {Value::Int(compound), Value::Int(KeyOfFields(r.Serie, r.Codice, "component"))};
      for (Value& v : ComponentValues(kJoint, r)) values.push_back(std::move(v));
      values.push_back(Value::Int(CompostinoKey(r)));
      for (Value& v : ComponentValues(kPlacement, r)) values.push_back(std::move(v));
      stored += ExecuteAction(MainConnectionToExecute(), t, "INS_PROF_CMPN", values);
    }
    tx.Commit();
    return stored;
  });
}

DAL_EXPORT int32_t dalCancellaComponenti(const char* series, const char* code) {
  if (auto r = Twin("dalCancellaComponenti", series, dalCancellaComponentiVetro, dalCancellaComponentiPannello, series,
                    code))
    return *r;
  return WithQueries("dalCancellaComponenti", [&]() -> int32_t {
    return ExecuteAction(MainConnectionToExecute(), Query("DEL_PROF_CMPN"), "DEL_PROF_CMPN",
                         {BoundedText(series, kText), BoundedText(code, kText)});
  });
}

namespace {
constexpr Val kSeriesCode[] = {ArgText(0, kText), ArgText(1, kText)};
constexpr Col kPropCols[] = {{"Composto", Dst::ArgInt, 2}, {"Separa", Dst::ArgInt, 3}};
constexpr Descriptor kGetProp{.name = "dalGetProprietaProfComp", .shape = Shape::SingleRow, .file = "PROFILI.XML",
                              .query = "GET_PROP_PROF_COMP", .slot = Slot::Shared, .values = kSeriesCode,
                              .columns = kPropCols};
constexpr Val kSetPropValues[] = {ArgInt(2), ArgInt(3), ArgText(0, kText), ArgText(1, kText)};
constexpr Descriptor kSetProp{.name = "dalSetProprietaProfComp", .file = "PROFILI.XML", .query = "UPD_PROP_PROF_COMP",
                              .values = kSetPropValues};
constexpr Col kMasterCols[] = {{"Serie", Dst::ArgText, 2, 0, kText}, {"Codice", Dst::ArgText, 3, 0, kText}};
constexpr Descriptor kMaster{.name = "dalTrovaMaster", .shape = Shape::SingleRow, .file = "PROFILI.XML",
                             .query = "GET_MASTER", .slot = Slot::Shared, .open = OpenVia::Cache,
                             .values = kSeriesCode, .columns = kMasterCols};

// A flag of one component: compound key, component key and the value, as given.
int32_t SetComponentFlag(const char* name, const char* query, const char* series, const char* code,
                         const char* componentSeries, const char* componentCode, int32_t value) {
  if (PanelOrGlass(series)) return -1;
  return WithQueries(name, [&]() -> int32_t {
    const SqlTemplate& t = Query(query);
    return ExecuteAction(MainConnectionToExecute(), t, query,
                         {Value::Int(RequiredKey(series, code, "compound")),
                          Value::Int(RequiredKey(componentSeries, componentCode, "component")), Value::Int(value)});
  });
}
}  // namespace

DAL_EXPORT int32_t dalGetProprietaProfComp(const char* series, const char* code, int32_t* composto, int32_t* separa) {
  DAL_RUN(kGetProp, &series, &code, &composto, &separa);
}

DAL_EXPORT int32_t dalSetProprietaProfComp(const char* series, const char* code, int32_t composto, int32_t separa) {
  DAL_RUN(kSetProp, &series, &code, &composto, &separa);
}

DAL_EXPORT int32_t dalTrovaMaster(const char* series, const char* code, char* masterSeries, char* masterCode) {
  if (PanelOrGlass(series)) return -1;
  DAL_RUN(kMaster, &series, &code, &masterSeries, &masterCode);
}

DAL_EXPORT int32_t dalImpostaMaster(const char* series, const char* code, const char* componentSeries,
                                    const char* componentCode) {
  if (PanelOrGlass(series)) return -1;
  return WithQueries("dalImpostaMaster", [&]() -> int32_t {
    const SqlTemplate& clear = Query("UPD_NO_MASTER");
    const SqlTemplate& set = Query("UPD_PROF_MASTER");
    const int32_t compound = RequiredKey(series, code, "compound");
    const int32_t component = RequiredKey(componentSeries, componentCode, "component");
    // The old master is cleared only together with the new one set.
    ScopedTransaction tx(MainConnectionToExecute());
    ExecuteAction(MainConnectionToExecute(), clear, "UPD_NO_MASTER", {Value::Int(compound)});
    const int32_t n =
        ExecuteAction(MainConnectionToExecute(), set, "UPD_PROF_MASTER", {Value::Int(compound), Value::Int(component)});
    tx.Commit();
    return n;
  });
}

DAL_EXPORT int32_t dalImpostaGiunto(const char* series, const char* code, const ComponentRecord* components,
                                    int32_t count) {
  if (PanelOrGlass(series)) return -1;
  return WithQueries("dalImpostaGiunto", [&]() -> int32_t {
    const SqlTemplate& t = Query("UPD_PROF_JOINT");
    if (count <= 0 || !components) return -1;
    const int32_t compound = RequiredKey(series, code, "compound");
    ScopedTransaction tx(MainConnectionToExecute());
    int32_t last = -1;
    for (int32_t n = 0; n < count; ++n) {
      const ComponentRecord& r = components[n];
      last = ExecuteAction(MainConnectionToExecute(), t, "UPD_PROF_JOINT",
                           {Value::Real(r.OffsetGiunto), Value::Real(r.SpessoreGiunto), Value::Int(compound),
                            Value::Int(KeyOfFields(r.Serie, r.Codice, "component"))});
    }
    tx.Commit();
    return last;
  });
}

DAL_EXPORT int32_t dalImpostaPrioritaOrizz(const char* series, const char* code, const char* componentSeries,
                                           const char* componentCode, int32_t value) {
  return SetComponentFlag("dalImpostaPrioritaOrizz", "UPD_PRIOR_ORIZZ", series, code, componentSeries, componentCode,
                          value);
}

DAL_EXPORT int32_t dalImpostaEscludiAcc(const char* series, const char* code, const char* componentSeries,
                                        const char* componentCode, int32_t value) {
  return SetComponentFlag("dalImpostaEscludiAcc", "UPD_ESCLUDI_ACC", series, code, componentSeries, componentCode,
                          value);
}

}  // extern "C"
