// Fillings (RIEMPIMENTI.XML): the catalogue and its two searches, one filling per call, the delete
// and the writers.
#include "libs/qvpdal/families/fillings.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/families/catalogue.h"
#include "platform/numbers.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace qvpdal {

// Reads and writes fillings and their accessories, and splits a DXF path into the series and code
// used to look up a profile. A first call renews its slot, runs the query and leaves the recordset
// there; the matching next call moves that recordset on and closes it at the end or on a stop, so
// it needs a first call before it. ReadFilling and ReadAccessory convert their columns before they
// write the caller's record, so a failing conversion leaves no half-written row. Glass values
// travel as one text separated by '|', so the accessory and combination functions assemble their
// values in code, while the simpler writers use descriptors.
bool SplitProfileDxfPath(std::string_view path, std::string& serie, std::string& codice) {
  std::string p(path.substr(0, 255));
  const size_t dot = p.rfind('.');
  if (dot != std::string::npos) {
    std::string ext = p.substr(dot + 1);
    // The lambda takes an unsigned char because toupper is undefined for negative values, which
    // plain char can hold for accented letters.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Only a DXF ending, in upper or lower case, is cut off; a code that contains a dot, as in
    // S1\P10.5, keeps it.
    if (ext == "DXF") p.resize(dot);
  }
  const size_t slash = p.rfind('\\');
  // Without a backslash there is no series folder, so even P10.dxf yields two empty texts. The
  // result is true here as well: callers have to look at the texts, not at the result.
  if (slash == std::string::npos) {
    serie.clear();
    codice.clear();
    return true;
  }
  codice = p.substr(slash + 1);
  p.resize(slash);
  const size_t folder = p.rfind('\\');
  // For lib\S1\P10.dxf the code is P10 and p is now lib\S1, so the series is S1. For S1\P10.dxf no
  // backslash is left and the whole remainder is the series.
  serie = folder == std::string::npos ? p : p.substr(folder + 1);
  return true;
}

}  // namespace qvpdal

namespace {

constexpr const char* kFile = "RIEMPIMENTI.XML";
// One slot per list, so that the catalogue and the two searches each keep their own position.
constexpr Slot kCatalogue = FamilySlot(240);
constexpr Slot kByDescription = FamilySlot(241);
constexpr Slot kByValues = FamilySlot(242);

// A useful space as its two-decimal text; one that does not fit its field is refused.
std::string TwoDecimals(const Value& v, size_t room) {
  const std::string text = platform::FormatFixed(AsReal(v), 2);
  // The room includes the terminator: "24.50" needs 6. A text too long is refused rather than cut,
  // because a number missing its last digits would still look like a valid one.
  if (text.size() + 1 > room) throw DalError(kErrorOverflow, "The useful space " + text + " does not fit its field.");
  return text;
}

// Up to seven numbers separated by '|' (a run of separators is one); the missing keep theirs.
void ParseGlassValues(std::string_view text, float* values) {
  size_t at = 0;
  for (int k = 0; k < 7; ++k) {
    // Skipping separators first is what joins a run of them: "4.00||16.00|" sets values[0] to 4
    // and values[1] to 16, and the next search finds nothing and ends the loop with the other five
    // untouched.
    at = text.find_first_not_of('|', at);
    if (at == std::string_view::npos) break;
    // The last number may lack its '|'; find then gives npos and the minimum brings the end back
    // to the text's length.
    const size_t end = std::min(text.find('|', at), text.size());
    values[k] = static_cast<float>(platform::ParseRealPrefix(text.substr(at, end - at)));
    at = end;
  }
}

// Seven glass values as the database keeps them: each at two decimals, each followed by '|'.
std::string GlassValueList(const float* values) {
  std::string out;
  // The array must hold seven floats. 4, 16 and 4 followed by zeros become
  // "4.00|16.00|4.00|0.00|0.00|0.00|0.00|". The accessory search uses this text as part of its
  // key, so a change of format here would no longer match rows already stored.
  for (int k = 0; k < 7; ++k) out += platform::FormatFixed(values[k], 2) + "|";
  return out;
}

std::string WithBackslashes(std::string text) {
  // Bead codes are stored with '|' where the caller expects a backslash; dalPut_riemp_comb makes
  // the opposite exchange when it stores profile paths.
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
  // sizeof does not evaluate its operand, so this is valid even when row is null.
  const std::string space = TwoDecimals(rs.Field("SpazioUtile"), sizeof row->SpazioUtile);
  const std::string space2 = TwoDecimals(rs.Field("SpazioUtile2"), sizeof row->SpazioUtile2);
  const std::string bead = WithBackslashes(AsText(rs.Field("CodiceFermavetro")));
  const std::string bead2 = WithBackslashes(AsText(rs.Field("CodiceFermavetro2")));
  const int32_t beadType = AsInt32(rs.Field("TypeFermavetri"));
  // Only the catalogue asks for Tipologia. For the two searches the column is not read and the
  // member keeps what the caller had in it.
  const std::string type = withType ? AsText(rs.Field("Tipologia")) : "";
  // A next call with a null row gets this far: the list has moved on and the columns were
  // converted, so a bad value still raises its error, but nothing is written.
  if (!row) return;
  CopyText(codice, row->Codice, sizeof row->Codice);
  CopyText(descr, row->Descrizione, sizeof row->Descrizione);
  CopyText(ird, row->IRD, sizeof row->IRD);
  row->Tolleranza = tolerance;
  CopyText(serie, row->SerieProfilo, sizeof row->SerieProfilo);
  row->SpessoreVetro = thickness;
  // Numbers missing from the text leave the record's old ones in place, so a caller that reuses
  // one record for several rows may see those of an earlier row.
  ParseGlassValues(info, row->InfoVetri);
  CopyText(space, row->SpazioUtile, sizeof row->SpazioUtile);
  CopyText(space2, row->SpazioUtile2, sizeof row->SpazioUtile2);
  CopyText(bead, row->CodiceFermavetro, sizeof row->CodiceFermavetro);
  // The second bead code goes to the member that matches the bead type, 1 or 2; with any other
  // type neither is written. The member not chosen is not cleared here, which is why
  // dalGet_lista_riemp_next empties both beforehand.
  if (beadType == 1) CopyText(bead2, row->CodiceFermavetro2Tipo1, sizeof row->CodiceFermavetro2Tipo1);
  if (beadType == 2) CopyText(bead2, row->CodiceFermavetro2Tipo2, sizeof row->CodiceFermavetro2Tipo2);
  if (withType) CopyText(type, row->Tipologia, sizeof row->Tipologia);
}

// A first call: the filling of the first row, 0 for none (the list is then closed).
int32_t First(Slot slot, const char* query, bool raw, bool cache, const std::vector<Value>& values, FillingRow* row,
              bool withType) {
  // The slot is renewed before the checks, so this happens even for a call that then returns -1.
  RenewSlot(slot);
  const SqlTemplate* t = FindQuery(kFile, query, raw);
  if (!t || !row) return -1;
  // A reference to the slot's own pointer: the recordset stored through it outlives this call, and
  // Next finds it there.
  std::unique_ptr<Recordset>& held = Com()[slot];
  held = std::make_unique<Recordset>(OpenRows(MainConnection(), *t, query, values, cache));
  // An empty result closes the slot at once, so the caller need not make a stopping call after a
  // 0.
  if (held->Eof()) {
    CloseRecordsetSlot(slot);
    return 0;
  }
  ReadFilling(*held, row, withType);
  return 1;
}

// A next call: the following row through `read`, 0 at the end or when stopped (the list closed).
template <typename Read>
int32_t NextRow(Slot slot, int32_t stop, Read read) {
  Recordset& rs = SlotRecordset(slot);
  // Calling next with no open list is raised as an error, which keeps it distinct from the 0 that
  // marks the end.
  if (!rs.IsOpen()) throw DalError(kErrorObjectClosed, "Operation is not allowed when the object is closed.");
  // Any nonzero stop closes the list without reading another row. The end is tested before moving,
  // since the recordset must not be moved past it.
  if (rs.Eof() || stop != 0) {
    CloseRecordsetSlot(slot);
    return 0;
  }
  // The recordset still stands on the row delivered by the previous call, so it moves first and
  // reads afterwards. With three rows, first gives row 1, two next calls give rows 2 and 3, and
  // the third returns 0.
  rs.MoveNext();
  if (rs.Eof()) {
    CloseRecordsetSlot(slot);
    return 0;
  }
  read(rs);
  return 1;
}

int32_t Next(Slot slot, FillingRow* row, int32_t stop, bool withType) {
  // The record type is known only to this lambda, so NextRow can serve fillings and accessories
  // alike.
  return NextRow(slot, stop, [&](const Recordset& rs) { ReadFilling(rs, row, withType); });
}

constexpr Slot kAccessories = FamilySlot(253);
using A = FillingAccessoryRow;

// One accessory of the current row: every column converted first (the rule columns may not be
// NULL), the group's description and value looked up, then the record written.
void ReadAccessory(const Recordset& rs, FillingAccessoryRow* row) {
  auto text = [&](const char* c) { return AsText(rs.Field(c)); };
  // whole and real pass true to refuse NULL. The glass thickness, the treatment flag and the group
  // id are read further down without it.
  auto whole = [&](const char* c) { return AsInt32(rs.Field(c), true); };
  auto real = [&](const char* c) { return AsReal(rs.Field(c), true); };
  A a;
  std::memset(&a, 0, sizeof a);
  const std::string code = text("CodiceRiempimento"), info = text("InfoVetri").substr(0, 255);
  const float thickness = static_cast<float>(AsReal(rs.Field("SpessoreVetro")));
  const std::string space = TwoDecimals(rs.Field("SpazioUtile"), sizeof a.SpazioUtile);
  const std::string space2 = TwoDecimals(rs.Field("SpazioUtile2"), sizeof a.SpazioUtile2);
  // A NULL Tipo counts as 1, so it is tested before the conversion.
  const int32_t tipo = rs.Field("Tipo").IsNull() ? 1 : AsInt32(rs.Field("Tipo"));
  const std::string marca = text("Marca"), serie = text("Serie"), codice = text("Codice"), item = text("ItemDescr");
  const int32_t numBase = whole("NumBase"), opzionale = whole("Opzionale"), dimCalc = whole("DimCalc");
  const std::string fl = text("FormulaL"), fh = text("FormulaH"), fr = text("FormulaR"), fd = text("FormulaDist");
  const double corrMl = real("CorrMl"), corrMqL = real("CorrMqL"), corrMqH = real("CorrMqH");
  const int32_t dx = whole("AngoloDX"), sx = whole("AngoloSX"), colour = whole("EreditaColore"),
                direction = whole("Direzione"), dimRif = whole("DimRif"), dimRifDist = whole("DimRifDist");
  const double step = real("Step");
  const int32_t numMax = whole("NumMax");
  const double inf = real("LimInfRange"), sup = real("LimSupRange");
  const int32_t parametric = whole("Parametrica");
  const std::string fr2 = text("FormulaR2");
  const double inf2 = real("LimInfRange2"), sup2 = real("LimSupRange2");
  const int32_t dimRif2 = whole("DimRif2"), treatment = AsInt32(rs.Field("Flag_Tratt_Sup")),
                group = AsInt32(rs.Field("GruppoId")), preset = whole("Predefinito");
  std::string groupText;
  std::optional<int32_t> groupValue;
  // Group 0 means no group and skips the lookup.
  if (group != 0) {
    if (const SqlTemplate* t = FindQuery("KIT.XML", "GET_DESCR_GRUPPO")) {
      // This recordset is a local one and not in a slot, so the lookup does not disturb the
      // accessory list being read. If the group has no row, the text stays empty and the value
      // unset.
      Recordset g(OpenRows(MainConnection(), *t, "GET_DESCR_GRUPPO", {Value::Int(group)}, false));
      if (!g.Eof()) {
        groupText = AsText(g.Field("Descrizione"));
        groupValue = AsInt32(g.Field("Valore"));
      }
    }
  }
  // The check comes after the conversions and the group lookup, so a null row still advances the
  // list and still reports a bad column.
  if (!row) return;
  CopyText(code, row->CodiceRiempimento, sizeof row->CodiceRiempimento);
  row->SpessoreVetro = thickness;
  ParseGlassValues(info, row->InfoVetri);
  CopyText(space, row->SpazioUtile, sizeof row->SpazioUtile);
  CopyText(space2, row->SpazioUtile2, sizeof row->SpazioUtile2);
  row->Tipo = tipo;
  CopyText(marca, row->Marca, sizeof row->Marca);
  CopyText(serie, row->Serie, sizeof row->Serie);
  CopyText(codice, row->Codice, sizeof row->Codice);
  CopyText(item, row->ItemDescr, sizeof row->ItemDescr);
  row->NumBase = numBase;
  // Undoes the sign that PutAccessory gives the value: 1 is stored as -1 and comes back as 1. A
  // value stored as positive comes back unchanged.
  row->Opzionale = opzionale < 0 ? -opzionale : opzionale;
  row->DimCalc = dimCalc;
  CopyText(fl, row->FormulaL, sizeof row->FormulaL);
  CopyText(fh, row->FormulaH, sizeof row->FormulaH);
  CopyText(fr, row->FormulaR, sizeof row->FormulaR);
  row->CorrMl = corrMl;
  row->CorrMqL = corrMqL;
  row->CorrMqH = corrMqH;
  row->AngoloDX = dx;
  row->AngoloSX = sx;
  row->EreditaColore = colour;
  row->Direzione = direction;
  row->DimRif = dimRif;
  row->Step = step;
  row->NumMax = numMax;
  row->LimInfRange = inf;
  row->LimSupRange = sup;
  row->Parametrica = parametric;
  CopyText(fr2, row->FormulaR2, sizeof row->FormulaR2);
  row->LimInfRange2 = inf2;
  row->LimSupRange2 = sup2;
  row->DimRif2 = dimRif2;
  // Also returned without its sign. PutAccessory does not send this flag, so a record read and
  // written back does not carry it along.
  row->Flag_Tratt_Sup = treatment < 0 ? -treatment : treatment;
  // Written even without a group, so a reused record loses the description of the previous row.
  CopyText(groupText, row->DescrGruppo, sizeof row->DescrGruppo);
  CopyText(fd, row->FormulaDist, sizeof row->FormulaDist);
  row->Predefinito = preset;
  row->DimRifDist = dimRifDist;
  // Unlike the description, the value is written only when the group's row was found; otherwise
  // the member keeps what the caller had there.
  if (groupValue) row->ValoreGruppo = *groupValue;
}

// The accessory writer's values in statement order (the group's description last, for the second
// statement); the caller's record is only read.
constexpr Val kAccessoryValues[] = {
    DAL_FT(A, CodiceRiempimento, 0), ConstInt(0) /* thickness */, ConstText("") /* glass values */, DAL_FT(A, SpazioUtile, 0),
    DAL_FT(A, SpazioUtile2, 0),      DAL_FI(A, Tipo, 0),          DAL_FT(A, Marca, 0), DAL_FT(A, Serie, 0),
    DAL_FT(A, Codice, 0),            DAL_FT(A, ItemDescr, 0),     DAL_FI(A, NumBase, 0), ConstInt(0) /* optional */,
    DAL_FI(A, DimCalc, 0),           DAL_FT(A, FormulaL, 0),      DAL_FT(A, FormulaH, 0), DAL_FT(A, FormulaR, 0),
    DAL_FR(A, CorrMl, 0),            DAL_FR(A, CorrMqL, 0),       DAL_FR(A, CorrMqH, 0), DAL_FI(A, AngoloDX, 0),
    DAL_FI(A, AngoloSX, 0),          DAL_FI(A, EreditaColore, 0), DAL_FI(A, Direzione, 0), DAL_FI(A, DimRif, 0),
    DAL_FR(A, Step, 0),              DAL_FI(A, NumMax, 0),        DAL_FR(A, LimInfRange, 0), DAL_FR(A, LimSupRange, 0),
    DAL_FI(A, Parametrica, 0),       DAL_FT(A, FormulaR2, 0),     DAL_FR(A, LimInfRange2, 0),
    DAL_FR(A, LimSupRange2, 0),      DAL_FI(A, DimRif2, 0),       DAL_FT(A, FormulaDist, 0), DAL_FI(A, DimRifDist, 0),
    DAL_FI(A, Predefinito, 0),       DAL_FT(A, DescrGruppo, 0)};

int32_t PutAccessory(const FillingAccessoryRow* row) {
  if (!row) return -1;
  // strnlen stops at the member's size, so a description that fills it without a terminator is
  // still read correctly.
  const std::string group(row->DescrGruppo, strnlen(row->DescrGruppo, sizeof row->DescrGruppo));
  // A single space counts as no group, just like an empty text.
  const bool grouped = !group.empty() && group != " ";
  const char* id = grouped ? "PUT_ACC_RIEMP_2" : "PUT_ACC_RIEMP";
  const SqlTemplate* t = FindQuery(kFile, id);
  if (!t) return -1;
  const void* args[] = {&row};
  // The constant list supplies placeholders at positions 1, 2 and 11, which the lines below
  // replace by index. Inserting a value into kAccessoryValues shifts those numbers and index 4 as
  // well.
  std::vector<Value> values = Values(kAccessoryValues, args);
  // The statement without a group takes one value less. Dropping the last one works only as long
  // as DescrGruppo closes the list.
  if (!grouped) values.pop_back();
  values[1] = Value::Real(static_cast<double>(row->SpessoreVetro));
  values[2] = Value::Text(GlassValueList(row->InfoVetri));
  // Position 4 is SpazioUtile2. dalGet_acc_riemp_first formats a space of 0 as "0.00", so storing
  // that text lets a search with 0 match an accessory written without a second space.
  if (values[4].s.empty()) values[4] = Value::Text("0.00");  // a copy: the caller's record stays
  // Widened before the sign changes, because the smallest 32-bit integer has no positive
  // counterpart in 32 bits.
  values[11] = Value::Int(-static_cast<int64_t>(row->Opzionale));  // stored negated, read back as its absolute value
  return ExecuteAction(MainConnectionToExecute(), *t, id, values);
}

// Text limits are taken from the members of FillingRow, so resizing a member there also moves the
// limit of the writers.
constexpr Val kCode[] = {ArgText(0, sizeof(FillingRow::Codice))};
constexpr Descriptor kDel{.name = "dalDel_riemp", .file = kFile, .query = "DEL_RIEMP", .values = kCode};
// Here the value order equals the argument order of dalPut_riemp: code, description, bead type,
// thickness, type.
constexpr Val kPut[] = {ArgText(0, sizeof(FillingRow::Codice)), ArgText(1, sizeof(FillingRow::Descrizione)),
                        ArgInt(2), ArgReal(3), ArgInt(4)};
constexpr Descriptor kPutD{.name = "dalPut_riemp", .file = kFile, .query = "PUT_RIEMP", .values = kPut};
constexpr Val kPutProf[] = {ArgText(0, sizeof(FillingRow::Codice)), ArgText(1, sizeof(FillingRow::SerieProfilo))};
constexpr Descriptor kPutProfD{.name = "dalPut_riemp_prof", .file = kFile, .query = "PUT_RIEMP_PROF",
                               .values = kPutProf};

// Leaves 255 characters for the path, the same length at which SplitProfileDxfPath cuts.
constexpr size_t kPathRoom = 256;  // a profile path, with its terminator
constexpr size_t kSpaceRoom = 12;  // a useful space of a combination as text

// The profile key of a DXF path, 0 when the path names no profile of the catalogue.
int32_t ProfileKeyOfPath(const std::string& path) {
  std::string serie, codice;
  // The result is ignored: a path without a backslash leaves both texts empty, and the lookup is
  // made with those.
  SplitProfileDxfPath(path, serie, codice);
  return ProfileKeyOr0(serie.c_str(), codice.c_str());
}

}  // namespace

extern "C" {

DAL_EXPORT int32_t dalGet_lista_riemp_first(FillingRow* row) {
  // The catalogue is the one list that passes true for raw, cache and withType; its next call must
  // pass the same withType, or Tipologia would be filled for the first row only.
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
    // The description is limited to the size of its member in FillingRow. No Tipologia is read,
    // here or in the matching next call.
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
    // The values follow the parameters: series, typology, then the lower and the upper thickness.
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

DAL_EXPORT int32_t dalGet_acc_riemp_first(const char* codice, float spessoreVetro, float info1, float info2,
                                          float info3, float info4, float info5, float info6, float info7,
                                          float spazioUtile, float spazioUtile2, FillingAccessoryRow* row) {
  return Guarded("dalGet_acc_riemp_first", [&]() -> int32_t {
    RenewSlot(kAccessories);
    const SqlTemplate* t = FindQuery(kFile, "GET_ACC_RIEMP");
    if (!t || !row) return -1;
    // Gathers the seven separate parameters into the array that GlassValueList walks.
    const float info[7] = {info1, info2, info3, info4, info5, info6, info7};
    // Glass values and spaces are compared as text, so they are formatted just as they are stored:
    // a space of 24 is searched as "24.00".
    const std::vector<Value> key = {BoundedText(codice, sizeof(A::CodiceRiempimento)), Value::Real(spessoreVetro),
                                    Value::Text(GlassValueList(info)), Value::Text(platform::FormatFixed(spazioUtile, 2)),
                                    Value::Text(platform::FormatFixed(spazioUtile2, 2))};
    std::vector<Value> values = key;
    // The statement takes the five key values twice, so ten are sent, the second five in the same
    // order as the first.
    values.insert(values.end(), key.begin(), key.end());
    std::unique_ptr<Recordset>& slot = Com()[kAccessories];
    slot = std::make_unique<Recordset>(OpenRows(MainConnection(), *t, "GET_ACC_RIEMP", values, true));
    if (slot->Eof()) {
      CloseRecordsetSlot(kAccessories);
      return 0;
    }
    // The recordset stays in its slot after this row, ready for dalGet_acc_riemp_next.
    ReadAccessory(*slot, row);
    return 1;
  });
}

DAL_EXPORT int32_t dalGet_acc_riemp_next(FillingAccessoryRow* row, int32_t stopFlag) {
  return Guarded("dalGet_acc_riemp_next", [&] {
    // Shares the moving, stopping and closing rules of the filling lists; only the row reader
    // differs.
    return NextRow(kAccessories, stopFlag, [&](const Recordset& rs) { ReadAccessory(rs, row); });
  });
}

DAL_EXPORT int32_t dalPut_acc_riemp(const FillingAccessoryRow* row) {
  return Guarded("dalPut_acc_riemp", [&] { return PutAccessory(row); });
}

DAL_EXPORT int32_t dalDel_riemp(const char* codice) {
  DAL_RUN(kDel, &codice);
}

DAL_EXPORT int32_t dalPut_riemp(const char* codice, const char* descrizione, int32_t typeFermavetri,
                                float spessoreVetro, int32_t tipo) {
  // ArgReal reads a double through the argument's address. The float is widened into a double
  // first, since its own address would offer four bytes where eight are read.
  const double thickness = spessoreVetro;
  DAL_RUN(kPutD, &codice, &descrizione, &typeFermavetri, &thickness, &tipo);
}

DAL_EXPORT int32_t dalPut_riemp_prof(const char* codiceRiempimento, const char* serieProfilo) {
  DAL_RUN(kPutProfD, &codiceRiempimento, &serieProfilo);
}

DAL_EXPORT int32_t dalPut_riemp_comb(const char* codice, float spessoreVetro, float info1, float info2, float info3,
                                     float info4, float info5, float info6, float info7, float spazioUtile,
                                     float spazioUtile2, const char* percorsoProfilo1, const char* percorsoProfilo2,
                                     int32_t tipo) {
  return Guarded("dalPut_riemp_comb", [&]() -> int32_t {
    const SqlTemplate* t = FindQuery(kFile, "PUT_RIEMP_COMB");
    if (!t) return -1;  // before any profile is looked up
    const float info[7] = {info1, info2, info3, info4, info5, info6, info7};
    // Both paths are cut to their room once, so the profile lookup and the stored text work from
    // the same characters.
    const std::string path1 = BoundedText(percorsoProfilo1, kPathRoom).s;
    const std::string path2 = BoundedText(percorsoProfilo2, kPathRoom).s;
    // The keys are found while the paths still have backslashes, which SplitProfileDxfPath needs
    // to find the series. A path that names no profile gives key 0 and does not stop the write.
    const int32_t key1 = ProfileKeyOfPath(path1), key2 = ProfileKeyOfPath(path2);
    // Takes its own copy of the path and changes only that: S1\P10.dxf is stored as S1|P10.dxf.
    auto stored = [](std::string path) {
      std::replace(path.begin(), path.end(), '\\', '|');
      return Value::Text(std::move(path));
    };
    // Ten values in statement order. TwoDecimals refuses a space of more than 11 characters by
    // throwing, so in that case the statement is not run at all.
    const std::vector<Value> values = {BoundedText(codice, sizeof(FillingRow::Codice)),
                                       Value::Real(spessoreVetro),
                                       Value::Text(GlassValueList(info)),
                                       Value::Text(TwoDecimals(Value::Real(spazioUtile), kSpaceRoom)),
                                       Value::Text(TwoDecimals(Value::Real(spazioUtile2), kSpaceRoom)),
                                       stored(path1),
                                       stored(path2),
                                       Value::Int(key1),
                                       Value::Int(key2),
                                       Value::Int(tipo)};
    return ExecuteAction(MainConnectionToExecute(), *t, "PUT_RIEMP_COMB", values);
  });
}

}  // extern "C"
