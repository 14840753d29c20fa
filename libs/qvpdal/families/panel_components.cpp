// Compound panels (PANNELLI.XML) and compound glasses (VETRI.XML): one body serves both
// catalogues, which differ only in their query file, query ids and key column.
#include "libs/qvpdal/families/panel_components.h"

#include <cstring>
#include <vector>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/families/component_values.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

// Up to 29 characters count. The lookups, the list and delete parameters and FieldText all use
// this limit, so change them together with the record's fields.
constexpr size_t kText = 30;  // Serie and Codice of the record, with the terminator

// What tells a panel export from its glass twin.
struct Catalogue {
  // Also passed to FindQuery with each query id below, so an id is looked up only within its own
  // catalogue's file.
  const char* file;
  const char* idQuery;
  const char* fromIdQuery;
  const char* listQuery;
  const char* infoQuery;
  // Bound with the component values first, then the compound's key and the component's key.
  const char* updQuery;
  // Bound the other way round from the update: the compound's key, the component's key, then the
  // values.
  const char* insQuery;
  const char* delQuery;
  const char* componentKey;  // the column of the component's key in the list
  const char* idName;        // the names of the lookups' reports
  const char* fromIdName;
  const char* what;          // for messages
  // Panels and glasses have different slots, so a list of each can be open at once. A second list
  // of the same catalogue replaces the first.
  Slot slot;                 // the list's slot
};

// The initialisers are positional and nearly all plain strings, so two swapped entries would still
// compile. Keep them in the field order of Catalogue.
constexpr Catalogue kPanels{"PANNELLI.XML", "GET_PANNELLO_ID", "GET_PANNELLO_FROM_ID", "GET_PANNELLO_COMPONENTS",
                            "GET_PROF_COMPONENT_PANNELLO_INFO", "UPD_PROF_COMPONENT_PANNELLO_INFO",
                            "INS_PANNELLO_CMPN", "DEL_PANNELLO_CMPN", "PannelloComponenteId", "IdPannello",
                            "PannelloDaId", "panel", FamilySlot(254)};
constexpr Catalogue kGlasses{"VETRI.XML", "GET_VETRO_ID", "GET_VETRO_FROM_ID", "GET_VETRO_COMPONENTS",
                             "GET_PROF_COMPONENT_VETRO_INFO", "UPD_PROF_COMPONENT_VETRO_INFO", "INS_VETRO_CMPN",
                             "DEL_VETRO_CMPN", "VetroComponenteId", "IdVetro", "VetroDaId", "glass",
                             FamilySlot(255)};

// The sixteen component values (record argument 0), read and bound in record order.
constexpr Col kValueColumns[] = {DAL_COMPONENT_VALUE_COLUMNS};
// Carries only the column table, with no query of its own. ReadColumns uses it on recordsets that
// the list and info functions have already opened.
constexpr Descriptor kValueRow{.name = "ComponentValues", .columns = kValueColumns};
constexpr Val kValues[] = {DAL_COMPONENT_VALUES};

constexpr Val kSeriesCode[] = {ArgText(0, kText), ArgText(1, kText)};
constexpr Val kKey[] = {ArgInt(0)};
// Argument 2 is the third pointer handed over by IdOf, the caller's key.
constexpr Col kKeyOut[] = {{"pkId", Dst::ArgInt, 2}};
// The lookups hold their recordset for the call alone: they run inside the component list.
constexpr Descriptor IdLookup(const Catalogue& c) {
  return {.name = c.idName, .shape = Shape::SingleRow, .file = c.file, .query = c.idQuery, .slot = Slot::None,
          .open = OpenVia::Cache, .values = kSeriesCode, .columns = kKeyOut, .empty = -1};
}
constexpr Descriptor kIdPannello = IdLookup(kPanels);
constexpr Descriptor kIdVetro = IdLookup(kGlasses);

// Returns 1 when the key is found, and -1 when the query is missing or no row matches. Both texts
// are read into locals first, so a throw on the second field leaves the caller's strings
// unchanged. The recordset is a local object and occupies no slot.
int32_t FromId(const Catalogue& c, int32_t key, std::string& series, std::string& code) {
  return Guarded(c.fromIdName, [&]() -> int32_t {
    const SqlTemplate* t = FindQuery(c.file, c.fromIdQuery);
    if (!t) return -1;
    Recordset rs(OpenRows(MainConnection(), *t, c.fromIdQuery, {Value::Int(key)}, true));
    if (rs.Eof()) return -1;
    std::string s = AsText(rs.Field("Serie")), k = AsText(rs.Field("Codice"));
    series = std::move(s);
    code = std::move(k);
    return 1;
  });
}

int32_t IdOf(const Catalogue& c, const char* series, const char* code, int32_t* key) {
  // The descriptor is chosen by the address of the catalogue, not its contents. Pass the two
  // constants by reference: a copy of kPanels would select the glass lookup.
  DAL_RUN(&c == &kPanels ? kIdPannello : kIdVetro, &series, &code, &key);
}

// The key of a panel or glass, 0 when it is not in the catalogue.
int32_t KeyOr0(const Catalogue& c, const char* series, const char* code) {
  int32_t key = 0;
  // Any result other than 1 counts as not found, including a failed lookup. The key is reset
  // because nothing here relies on what the lookup left in it.
  if (IdOf(c, series, code, &key) != 1) key = 0;
  return key;
}

// A record text field as a C string (it may fill its field without a terminator).
std::string FieldText(const char* field) { return std::string(field, strnlen(field, kText - 1)); }

// Reads the current row of a list: every value converted and the component's texts found before
// the first field is written.
int32_t ReadListed(const Catalogue& c, const Recordset& rs, ComponentRecord* record) {
  const int32_t key = AsInt32(rs.Field(c.componentKey));
  std::string series, code;
  // A component whose key has no catalogue entry doesn't end the list. Its row is still delivered
  // with its values, and both texts are empty.
  if (FromId(c, key, series, code) != 1) series.clear(), code.clear();
  ComponentRecord staged;
  // Starting from the caller's bytes keeps whatever the columns and the two texts don't overwrite.
  std::memcpy(&staged, record, sizeof staged);
  ComponentRecord* p = &staged;
  // The column table addresses the record as argument 0, and arguments are passed by address,
  // hence a pointer to the record pointer.
  const void* args[] = {&p};
  ReadColumns(kValueRow, rs, args);
  CopyText(series, staged.Serie, sizeof staged.Serie);
  CopyText(code, staged.Codice, sizeof staged.Codice);
  std::memcpy(record, &staged, sizeof staged);
  return 1;
}

// A missing query gives -1 without a report.
const SqlTemplate* Query(const Catalogue& c, const char* id) { return FindQuery(c.file, id); }

// Returns 1 with the first row, 0 when the compound has no components, and -1 for a missing query
// or a null record. After a 1 the recordset stays in the catalogue's slot for ListNext.
int32_t ListFirst(const Catalogue& c, const char* name, const char* series, const char* code,
                  ComponentRecord* record) {
  // Done before the checks, so even a call that ends in -1 has renewed the slot.
  RenewSlot(c.slot);
  return Guarded(name, [&]() -> int32_t {
    const SqlTemplate* t = Query(c, c.listQuery);
    if (!t || !record) return -1;
    Com()[c.slot] = std::make_unique<Recordset>(OpenRows(MainConnection(), *t, c.listQuery,
                                                         {BoundedText(series, kText), BoundedText(code, kText)},
                                                         true));
    if (Com()[c.slot]->Eof()) {
      CloseRecordsetSlot(c.slot);
      return 0;
    }
    return ReadListed(c, *Com()[c.slot], record);
  });
}

int32_t ListNext(const Catalogue& c, const char* name, ComponentRecord* record, int32_t stop) {
  return Guarded(name, [&]() -> int32_t {
    Recordset& rs = SlotRecordset(c.slot);
    if (!rs.IsOpen()) throw DalError(kErrorObjectClosed, "Operation is not allowed when the object is closed.");
    // The current row was already delivered by the previous call, so the move comes before the
    // read. With two rows, the first call gives row 1, the next moves to row 2 and returns 1, and
    // the one after reaches the end, closes the slot and returns 0.
    if (stop == 0 && !rs.Eof()) rs.MoveNext();
    // A non-zero stop shares the exit with the end of the rows: the list closes without reading
    // further.
    if (stop != 0 || rs.Eof()) {
      CloseRecordsetSlot(c.slot);
      return 0;
    }
    // A null record gives -1 after the move, so the list stays open but has already advanced past
    // the previous row.
    return record ? ReadListed(c, rs, record) : -1;
  });
}

int32_t Info(const Catalogue& c, const char* name, const char* series, const char* code,
             const char* componentSeries, const char* componentCode, ComponentRecord* record) {
  // A name that isn't found becomes key 0 and is still bound to the query, unlike in Insert, which
  // refuses it. The lookups run before the shared slot is renewed.
  const int32_t compound = KeyOr0(c, series, code), component = KeyOr0(c, componentSeries, componentCode);
  RenewSlot(Slot::Shared);
  return Guarded(name, [&]() -> int32_t {
    const SqlTemplate* t = Query(c, c.infoQuery);
    if (!t || !record) return -1;
    Com()[Slot::Shared] = std::make_unique<Recordset>(
        OpenRows(MainConnection(), *t, c.infoQuery, {Value::Int(compound), Value::Int(component)}, true));
    int32_t result = 0;
    // Without a row the result stays 0 and the caller's record isn't touched.
    if (!Com()[Slot::Shared]->Eof()) {
      ComponentRecord staged;
      std::memcpy(&staged, record, sizeof staged);
      ComponentRecord* p = &staged;
      const void* args[] = {&p};
      ReadColumns(kValueRow, *Com()[Slot::Shared], args);
      // The texts come from the arguments, since the caller has already named the component. No
      // reverse lookup is needed as in ReadListed.
      CopyText(BoundedText(componentSeries, kText).s, staged.Serie, sizeof staged.Serie);
      CopyText(BoundedText(componentCode, kText).s, staged.Codice, sizeof staged.Codice);
      std::memcpy(record, &staged, sizeof staged);
      result = 1;
    }
    // Closed whether or not a row was found: only one row is read and no later call continues from
    // it.
    CloseRecordsetSlot(Slot::Shared);
    return result;
  });
}

int32_t SetInfo(const Catalogue& c, const char* name, const char* series, const char* code,
                const char* componentSeries, const char* componentCode, const ComponentRecord& record) {
  const int32_t compound = KeyOr0(c, series, code), component = KeyOr0(c, componentSeries, componentCode);
  return Guarded(name, [&]() -> int32_t {
    const SqlTemplate* t = Query(c, c.updQuery);
    if (!t) return -1;
    std::vector<Value> values = ComponentValues(kValues, record);
    // The order matters: with sixteen values, the compound's key is parameter 17 and the
    // component's key is parameter 18.
    values.push_back(Value::Int(compound));
    values.push_back(Value::Int(component));
    return ExecuteAction(MainConnectionToExecute(), *t, c.updQuery, values);
  });
}

int32_t Insert(const Catalogue& c, const char* name, const char* series, const char* code,
               const ComponentRecord* components, int32_t count) {
  const int32_t compound = KeyOr0(c, series, code);
  const SqlTemplate* t = Query(c, c.insQuery);
  // Checked before the count, so an unknown compound gives -1 even for an empty list.
  if (!t || compound == 0) return -1;
  // Returns before the pointer check, so null components are accepted when the count is zero or
  // negative.
  if (count <= 0) return 0;
  return Guarded(name, [&]() -> int32_t {
    if (!components) throw DalError(kErrorPointer, "No components were given.");
    // All of the list or nothing: a component that is not in the catalogue refuses the list.
    ScopedTransaction tx(MainConnectionToExecute());
    int32_t stored = 0;
    for (int32_t n = 0; n < count; ++n) {
      const ComponentRecord& r = components[n];
      const std::string s = FieldText(r.Serie), k = FieldText(r.Codice);
      const int32_t component = KeyOr0(c, s.c_str(), k.c_str());
      // The throw leaves the block before Commit. If the second of three components is unknown,
      // the row already inserted for the first is not kept.
      if (component == 0)
        throw DalError(kErrorFail, std::string("The component ") + s + "/" + k + " is not in the " + c.what +
                                       " catalogue.");
      // Keys go first here: parameters 1 and 2, with the sixteen values following as 3 to 18.
      std::vector<Value> values = {Value::Int(compound), Value::Int(component)};
      for (Value& v : ComponentValues(kValues, r)) values.push_back(std::move(v));
      // Adds up the results of the single inserts. The sum is returned only after the commit.
      stored += ExecuteAction(MainConnectionToExecute(), *t, c.insQuery, values);
    }
    tx.Commit();
    return stored;
  });
}

// Binds the compound's texts directly and looks up no key, so a name missing from the catalogue is
// not refused before the query runs.
int32_t Delete(const Catalogue& c, const char* name, const char* series, const char* code) {
  return Guarded(name, [&]() -> int32_t {
    const SqlTemplate* t = Query(c, c.delQuery);
    if (!t) return -1;
    return ExecuteAction(MainConnectionToExecute(), *t, c.delQuery,
                         {BoundedText(series, kText), BoundedText(code, kText)});
  });
}

}  // namespace

namespace qvpdal {
// Passes on the lookup's own result, so callers must test for 1 before using the key. KeyOr0 does
// this for the functions above.
int32_t IdPannello(const char* series, const char* code, int32_t* key) { return IdOf(kPanels, series, code, key); }
int32_t IdVetro(const char* series, const char* code, int32_t* key) { return IdOf(kGlasses, series, code, key); }
int32_t PannelloDaId(int32_t key, std::string& series, std::string& code) { return FromId(kPanels, key, series, code); }
int32_t VetroDaId(int32_t key, std::string& series, std::string& code) { return FromId(kGlasses, key, series, code); }
}  // namespace qvpdal

extern "C" {

DAL_EXPORT int32_t dalTrovaComponentiPannello_first(const char* series, const char* code, ComponentRecord* record) {
  return ListFirst(kPanels, "dalTrovaComponentiPannello_first", series, code, record);
}
// A caller that abandons the list early should pass a non-zero stop, which closes the recordset in
// the slot.
DAL_EXPORT int32_t dalTrovaComponentiPannello_next(ComponentRecord* record, int32_t stop) {
  return ListNext(kPanels, "dalTrovaComponentiPannello_next", record, stop);
}
DAL_EXPORT int32_t dalInfoComponentePannello(const char* series, const char* code, const char* componentSeries,
                                             const char* componentCode, ComponentRecord* record) {
  return Info(kPanels, "dalInfoComponentePannello", series, code, componentSeries, componentCode, record);
}
// The record is passed by value, so callers must agree on its exact size and layout. It is only
// read, and nothing is returned through it.
DAL_EXPORT int32_t dalSetInfoComponentePannello(const char* series, const char* code, const char* componentSeries,
                                                const char* componentCode, ComponentRecord record) {
  return SetInfo(kPanels, "dalSetInfoComponentePannello", series, code, componentSeries, componentCode, record);
}
// The count is a number of records, not bytes.
DAL_EXPORT int32_t dalInserisciComponentiPannello(const char* series, const char* code,
                                                  const ComponentRecord* components, int32_t count) {
  return Insert(kPanels, "dalInserisciComponentiPannello", series, code, components, count);
}
DAL_EXPORT int32_t dalCancellaComponentiPannello(const char* series, const char* code) {
  return Delete(kPanels, "dalCancellaComponentiPannello", series, code);
}

DAL_EXPORT int32_t dalTrovaComponentiVetro_first(const char* series, const char* code, ComponentRecord* record) {
  return ListFirst(kGlasses, "dalTrovaComponentiVetro_first", series, code, record);
}
DAL_EXPORT int32_t dalTrovaComponentiVetro_next(ComponentRecord* record, int32_t stop) {
  return ListNext(kGlasses, "dalTrovaComponentiVetro_next", record, stop);
}
// Uses the same shared slot as the panel version, but holds it only until the call returns its
// single row.
DAL_EXPORT int32_t dalInfoComponenteVetro(const char* series, const char* code, const char* componentSeries,
                                          const char* componentCode, ComponentRecord* record) {
  return Info(kGlasses, "dalInfoComponenteVetro", series, code, componentSeries, componentCode, record);
}
DAL_EXPORT int32_t dalSetInfoComponenteVetro(const char* series, const char* code, const char* componentSeries,
                                             const char* componentCode, ComponentRecord record) {
  return SetInfo(kGlasses, "dalSetInfoComponenteVetro", series, code, componentSeries, componentCode, record);
}
DAL_EXPORT int32_t dalInserisciComponentiVetro(const char* series, const char* code, const ComponentRecord* components,
                                               int32_t count) {
  return Insert(kGlasses, "dalInserisciComponentiVetro", series, code, components, count);
}
DAL_EXPORT int32_t dalCancellaComponentiVetro(const char* series, const char* code) {
  return Delete(kGlasses, "dalCancellaComponentiVetro", series, code);
}

}  // extern "C"
