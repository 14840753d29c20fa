// Fillings (RIEMPIMENTI.XML): the catalogue and its two searches, one filling per call, the delete
// and the writers.
#include "libs/qvpdal/families/fillings.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "platform/numbers.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace qvpdal {

bool SplitProfileDxfPath(std::string_view path, std::string& serie, std::string& codice) {
  std::string p(path.substr(0, 255));
  const size_t dot = p.rfind('.');
  if (dot != std::string::npos) {
    std::string ext = p.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (ext == "DXF") p.resize(dot);
  }
  const size_t slash = p.rfind('\\');
  if (slash == std::string::npos) {
    serie.clear();
    codice.clear();
    return true;
  }
  codice = p.substr(slash + 1);
  p.resize(slash);
  const size_t folder = p.rfind('\\');
  serie = folder == std::string::npos ? p : p.substr(folder + 1);
  return true;
}

}  // namespace qvpdal

namespace {

constexpr const char* kFile = "RIEMPIMENTI.XML";
constexpr Slot kCatalogue = FamilySlot(240);
constexpr Slot kByDescription = FamilySlot(241);
constexpr Slot kByValues = FamilySlot(242);

// A useful space as its two-decimal text; one that does not fit its field is refused.
std::string TwoDecimals(const Value& v, size_t room) {
  const std::string text = platform::FormatFixed(AsReal(v), 2);
  if (text.size() + 1 > room) throw DalError(kErrorOverflow, "The useful space " + text + " does not fit its field.");
  return text;
}

std::string WithBackslashes(std::string text) {
  std::replace(text.begin(), text.end(), '|', '\\');
  return text;
}

// One filling of the current row: every column converted first, then the record written.
void ReadFilling(const Recordset& rs, FillingRow* row, bool withType) {
  const std::string codice = AsText(rs.Field("Codice"));
  const std::string descr = AsText(rs.Field("Descrizione"));
  const std::string ird = AsText(rs.Field("IRD"));
  const float tolerance = static_cast<float>(AsReal(rs.Field("Tolleranza")));
  const std::string serie = AsText(rs.Field("SerieProfilo"));
  const float thickness = static_cast<float>(AsReal(rs.Field("SpessoreVetro")));
  const std::string info = AsText(rs.Field("InfoVetri")).substr(0, 255);
  const std::string space = TwoDecimals(rs.Field("SpazioUtile"), sizeof row->SpazioUtile);
  const std::string space2 = TwoDecimals(rs.Field("SpazioUtile2"), sizeof row->SpazioUtile2);
  const std::string bead = WithBackslashes(AsText(rs.Field("CodiceFermavetro")));
  const std::string bead2 = WithBackslashes(AsText(rs.Field("CodiceFermavetro2")));
  const int32_t beadType = AsInt32(rs.Field("TypeFermavetri"));
  const std::string type = withType ? AsText(rs.Field("Tipologia")) : "";
  if (!row) return;
  CopyText(codice, row->Codice, sizeof row->Codice);
  CopyText(descr, row->Descrizione, sizeof row->Descrizione);
  CopyText(ird, row->IRD, sizeof row->IRD);
  row->Tolleranza = tolerance;
  CopyText(serie, row->SerieProfilo, sizeof row->SerieProfilo);
  row->SpessoreVetro = thickness;
  // Up to seven numbers separated by '|' (a run of separators is one); the missing keep theirs.
  size_t at = 0;
  for (int k = 0; k < 7; ++k) {
    at = info.find_first_not_of('|', at);
    if (at == std::string::npos) break;
    const size_t end = std::min(info.find('|', at), info.size());
    row->InfoVetri[k] = static_cast<float>(platform::ParseRealPrefix(std::string_view(info).substr(at, end - at)));
    at = end;
  }
  CopyText(space, row->SpazioUtile, sizeof row->SpazioUtile);
  CopyText(space2, row->SpazioUtile2, sizeof row->SpazioUtile2);
  CopyText(bead, row->CodiceFermavetro, sizeof row->CodiceFermavetro);
  if (beadType == 1) CopyText(bead2, row->CodiceFermavetro2Tipo1, sizeof row->CodiceFermavetro2Tipo1);
  if (beadType == 2) CopyText(bead2, row->CodiceFermavetro2Tipo2, sizeof row->CodiceFermavetro2Tipo2);
  if (withType) CopyText(type, row->Tipologia, sizeof row->Tipologia);
}

// A first call: the filling of the first row, 0 for none (the list is then closed).
int32_t First(Slot slot, const char* query, bool raw, bool cache, const std::vector<Value>& values, FillingRow* row,
              bool withType) {
  RenewSlot(slot);
  const SqlTemplate* t = FindQuery(kFile, query, raw);
  if (!t || !row) return -1;
  std::unique_ptr<Recordset>& held = Com()[slot];
  held = std::make_unique<Recordset>(OpenRows(MainConnection(), *t, query, values, cache));
  if (held->Eof()) {
    CloseRecordsetSlot(slot);
    return 0;
  }
  ReadFilling(*held, row, withType);
  return 1;
}

int32_t Next(Slot slot, FillingRow* row, int32_t stop, bool withType) {
  Recordset& rs = SlotRecordset(slot);
  if (!rs.IsOpen()) throw DalError(kErrorObjectClosed, "Operation is not allowed when the object is closed.");
  if (rs.Eof() || stop != 0) {
    CloseRecordsetSlot(slot);
    return 0;
  }
  rs.MoveNext();
  if (rs.Eof()) {
    CloseRecordsetSlot(slot);
    return 0;
  }
  ReadFilling(rs, row, withType);
  return 1;
}

constexpr Val kCode[] = {ArgText(0, sizeof(FillingRow::Codice))};
constexpr Descriptor kDel{.name = "dalDel_riemp", .file = kFile, .query = "DEL_RIEMP", .values = kCode};
constexpr Val kPut[] = {ArgText(0, sizeof(FillingRow::Codice)), ArgText(1, sizeof(FillingRow::Descrizione)),
                        ArgInt(2), ArgReal(3), ArgInt(4)};
constexpr Descriptor kPutD{.name = "dalPut_riemp", .file = kFile, .query = "PUT_RIEMP", .values = kPut};
constexpr Val kPutProf[] = {ArgText(0, sizeof(FillingRow::Codice)), ArgText(1, sizeof(FillingRow::SerieProfilo))};
constexpr Descriptor kPutProfD{.name = "dalPut_riemp_prof", .file = kFile, .query = "PUT_RIEMP_PROF",
                               .values = kPutProf};

}  // namespace

extern "C" {

DAL_EXPORT int32_t dalGet_lista_riemp_first(FillingRow* row) {
  return Guarded("dalGet_lista_riemp_first", [&] { return First(kCatalogue, "GET_RIEMP", true, true, {}, row, true); });
}

DAL_EXPORT int32_t dalGet_lista_riemp_next(FillingRow* row, int32_t stopFlag) {
  return Guarded("dalGet_lista_riemp_next", [&] {
    // The next filling's second glazing-bead code goes to one slot only: both start empty.
    if (row) {
      std::memset(row->CodiceFermavetro2Tipo1, 0, sizeof row->CodiceFermavetro2Tipo1);
      std::memset(row->CodiceFermavetro2Tipo2, 0, sizeof row->CodiceFermavetro2Tipo2);
    }
    return Next(kCatalogue, row, stopFlag, true);
  });
}

DAL_EXPORT int32_t dalGet_lista_riemp_bydescr_first(const char* descrizione, FillingRow* row) {
  return Guarded("dalGet_lista_riemp_bydescr_first", [&] {
    return First(kByDescription, "GET_RIEMP_BYDESCR", false, false,
                 {BoundedText(descrizione, sizeof(FillingRow::Descrizione))}, row, false);
  });
}

DAL_EXPORT int32_t dalGet_lista_riemp_bydescr_next(FillingRow* row, int32_t stopFlag) {
  return Guarded("dalGet_lista_riemp_bydescr_next", [&] { return Next(kByDescription, row, stopFlag, false); });
}

DAL_EXPORT int32_t dalGet_lista_riemp_byvalues_first(const char* serieProfilo, const char* tipologia, double spessoreMin,
                                                     double spessoreMax, FillingRow* row) {
  return Guarded("dalGet_lista_riemp_byvalues_first", [&] {
    return First(kByValues, "GET_RIEMP_BYVALUES", false, false,
                 {BoundedText(serieProfilo, sizeof(FillingRow::SerieProfilo)),
                  BoundedText(tipologia, sizeof(FillingRow::Tipologia)), Value::Real(spessoreMin),
                  Value::Real(spessoreMax)},
                 row, false);
  });
}

DAL_EXPORT int32_t dalGet_lista_riemp_byvalues_next(FillingRow* row, int32_t stopFlag) {
  return Guarded("dalGet_lista_riemp_byvalues_next", [&] { return Next(kByValues, row, stopFlag, false); });
}

DAL_EXPORT int32_t dalDel_riemp(const char* codice) {
  const void* args[] = {&codice};
  return Run(kDel, args);
}

DAL_EXPORT int32_t dalPut_riemp(const char* codice, const char* descrizione, int32_t typeFermavetri,
                                float spessoreVetro, int32_t tipo) {
  const double thickness = spessoreVetro;
  const void* args[] = {&codice, &descrizione, &typeFermavetri, &thickness, &tipo};
  return Run(kPutD, args);
}

DAL_EXPORT int32_t dalPut_riemp_prof(const char* codiceRiempimento, const char* serieProfilo) {
  const void* args[] = {&codiceRiempimento, &serieProfilo};
  return Run(kPutProfD, args);
}

}  // extern "C"
