// Thermal transmittance values: glass edges, panels, profile combinations (with the default of a
// series), glasses with their edge on the frame material, mullions and transoms.
#include <cmath>
#include <string>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "libs/qvpdal/families/thermal.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

// Looks up transmittance values, partly through descriptors run by DAL_RUN and partly through
// hand-written functions run inside Guarded. The hand-written ones cover what a single descriptor
// does not: profile combinations, which fall back to a second query, and glasses, which add a
// second lookup for their edge. Lookups by series first turn the series into a material id with
// dalGetMaterialeBySerie and then call the lookup by id. Lists keep their rows in a slot between
// _first and _next; for profiles the caller must also hand the last result code back to _next.
constexpr const char* kFile = "TERMOTRASM.XML";
constexpr uint16_t kCode = DAL_TT_CODE;
constexpr Slot kPsiList = FamilySlot(219);
constexpr Slot kPsiByKey = FamilySlot(220);
constexpr Slot kProfiles = FamilySlot(221);
constexpr Slot kGlassTreated = FamilySlot(222);
constexpr Slot kGlassAll = FamilySlot(223);
constexpr Slot kOverProfiles = FamilySlot(224);

// Shared by _first and _next, since neither has an input before its outputs.
constexpr Col kPsiRow[] = {{"Descrizione", Dst::ArgText, 0, 0, DAL_TT_TEXT}, {"TrasmLineare", Dst::ArgReal, 1}};
constexpr Descriptor kPsiListFirst{.name = "dalGetPsiFactorVetriList_first", .shape = Shape::First, .file = kFile,
                                   .query = "GET_PSIVETRI_LIST", .slot = kPsiList, .columns = kPsiRow,
                                   .requiredArgs = 0b11};
constexpr Descriptor kPsiListNext{.name = "dalGetPsiFactorVetriList_next", .shape = Shape::Next, .slot = kPsiList,
                                  .columns = kPsiRow, .stopArg = 2};
constexpr Val kKey[] = {ArgInt(0)};
// The output is argument 1 here because the key is argument 0. _next takes no key, so its own
// column array puts the same output at 0 and the stop flag at 1.
constexpr Col kPsiFirstCol[] = {{"TrasmLineare", Dst::ArgReal, 1}};
constexpr Descriptor kPsiFirst{.name = "dalGetPsiFactorVetri_first", .shape = Shape::First, .file = kFile,
                               .query = "GET_PSIVETRI", .slot = kPsiByKey, .values = kKey, .columns = kPsiFirstCol};
constexpr Col kPsiNextCol[] = {{"TrasmLineare", Dst::ArgReal, 0}};
constexpr Descriptor kPsiNext{.name = "dalGetPsiFactorVetri_next", .shape = Shape::Next, .slot = kPsiByKey,
                              .columns = kPsiNextCol, .stopArg = 1};

constexpr Val kPanel[] = {ArgText(0, kCode), ArgText(1, kCode)};
// Adds the treatment, argument 2, to the two values of the plain query. The output columns stay at
// 3 and 4 for both, because both descriptors are run with the same five arguments.
constexpr Val kPanelTreated[] = {ArgText(0, kCode), ArgText(1, kCode), ArgText(2, kCode)};
constexpr Col kPanelCols[] = {{"TrasmittanzaTermica", Dst::ArgReal, 3}, {"TrasmittanzaLineare", Dst::ArgReal, 4}};
// Bit 2, trattamento, is required although this query does not bind it, so a caller without a
// treatment passes an empty text, not null.
constexpr Descriptor kPanelPlain{.name = "dalGetTermoTrasmPannelli", .shape = Shape::SingleRow, .file = kFile,
                                 .query = "GET_TTPANNELLI", .slot = Slot::Shared, .values = kPanel,
                                 .columns = kPanelCols, .requiredArgs = 0b11111};
constexpr Descriptor kPanelTreatedD{.name = "dalGetTermoTrasmPannelli", .shape = Shape::SingleRow, .file = kFile,
                                    .query = "GET_TTPANNELLI_TRATT", .slot = Slot::Shared, .values = kPanelTreated,
                                    .columns = kPanelCols, .requiredArgs = 0b11111};

// Glasses of a group up to a thickness.
constexpr Col kTreatedFirstCols[] = {
    {"Serie", Dst::ArgText, 4, 0, kCode},      {"Codice", Dst::ArgText, 5, 0, kCode},
    {"Trattamento", Dst::ArgText, 6, 0, kCode}, {"TrasmittanzaTermica", Dst::ArgReal, 7},
    {"TrasmittanzaLineare", Dst::ArgReal, 8},  {"Costo", Dst::ArgReal, 9},
    {"Spessore", Dst::ArgReal, 10}};
// The columns of _first moved down by four, because _next lacks the four inputs: Serie goes from 4
// to 0, Spessore from 10 to 6. A column added to one array has to be added to the other, and the
// masks and stopArg adjusted.
constexpr Col kTreatedNextCols[] = {
    {"Serie", Dst::ArgText, 0, 0, kCode},      {"Codice", Dst::ArgText, 1, 0, kCode},
    {"Trattamento", Dst::ArgText, 2, 0, kCode}, {"TrasmittanzaTermica", Dst::ArgReal, 3},
    {"TrasmittanzaLineare", Dst::ArgReal, 4},  {"Costo", Dst::ArgReal, 5},
    {"Spessore", Dst::ArgReal, 6}};
constexpr Val kTreatedValues[] = {ArgReal(0), ArgInt(1), ArgFlag(2), ArgFlag(3)};
// The mask sets bits 4 to 10, the seven output pointers. Bits 0 to 3 are clear because the
// thickness, key and flags are passed by value.
constexpr Descriptor kTreatedFirst{.name = "dalGetTermoTrasmVetriAllTratt_first", .shape = Shape::First,
                                   .file = kFile, .query = "GET_TTVETRIALL_TRATT", .slot = kGlassTreated,
                                   .values = kTreatedValues, .columns = kTreatedFirstCols,
                                   .requiredArgs = 0b11111110000};
constexpr Descriptor kTreatedNext{.name = "dalGetTermoTrasmVetriAllTratt_next", .shape = Shape::Next,
                                  .slot = kGlassTreated, .columns = kTreatedNextCols, .stopArg = 7};
// Without the treatment there are two inputs and six outputs, so the outputs run from 2 to 7 here
// and from 0 to 5 in _next, where stopFlag is argument 6.
constexpr Col kAllFirstCols[] = {{"Serie", Dst::ArgText, 2, 0, kCode},   {"Codice", Dst::ArgText, 3, 0, kCode},
                                 {"TrasmittanzaTermica", Dst::ArgReal, 4}, {"TrasmittanzaLineare", Dst::ArgReal, 5},
                                 {"Costo", Dst::ArgReal, 6},              {"Spessore", Dst::ArgReal, 7}};
constexpr Col kAllNextCols[] = {{"Serie", Dst::ArgText, 0, 0, kCode},   {"Codice", Dst::ArgText, 1, 0, kCode},
                                {"TrasmittanzaTermica", Dst::ArgReal, 2}, {"TrasmittanzaLineare", Dst::ArgReal, 3},
                                {"Costo", Dst::ArgReal, 4},              {"Spessore", Dst::ArgReal, 5}};
constexpr Val kAllValues[] = {ArgReal(0), ArgInt(1)};
constexpr Descriptor kAllFirst{.name = "dalGetTermoTrasmVetriAll_first", .shape = Shape::First, .file = kFile,
                               .query = "GET_TTVETRIALL", .slot = kGlassAll, .values = kAllValues,
                               .columns = kAllFirstCols, .requiredArgs = 0b11111100};
constexpr Descriptor kAllNext{.name = "dalGetTermoTrasmVetriAll_next", .shape = Shape::Next, .slot = kGlassAll,
                              .columns = kAllNextCols, .stopArg = 6};

// Despite its name, this array also serves _next: there are no inputs, so the outputs have the
// same indexes in both.
constexpr Col kOverProfilesFirst[] = {{"PkId", Dst::ArgInt, 0},
                                      {"KeyId", Dst::ArgText, 1, 0, DAL_TT_TEXT},
                                      {"Trasmlineare", Dst::ArgReal, 2}};
constexpr Descriptor kOverFirst{.name = "dalGetTrasmLineareMontantiTraversiSuProfili_first", .shape = Shape::First,
                                .file = kFile, .query = "GET_TLINEARE_MONTANTI_TRAVERSI_SU_PROFILI",
                                .slot = kOverProfiles, .columns = kOverProfilesFirst, .requiredArgs = 0b111};
constexpr Descriptor kOverNext{.name = "dalGetTrasmLineareMontantiTraversiSuProfili_next", .shape = Shape::Next,
                               .slot = kOverProfiles, .columns = kOverProfilesFirst, .stopArg = 3};
// The thickness is bound twice, as the fourth and fifth value, because the query takes it in two
// places. A spessore of 24 arrives as 24, 24, while the function still has a single argument for
// it.
constexpr Val kOverGlassValues[] = {ArgInt(0), ArgFlag(1), ArgFlag(2), ArgReal(3), ArgReal(3)};
constexpr Col kOverGlassCol[] = {{"TrasmLineare", Dst::ArgReal, 4}};
constexpr Descriptor kOverGlass{.name = "dalGetTrasmLineareMontantiTraversiSuVetriById", .shape = Shape::SingleRow,
                                .file = kFile, .query = "GET_TLINEARE_MONTANTI_TRAVERSI_SU_VETRI",
                                .slot = Slot::Shared, .values = kOverGlassValues, .columns = kOverGlassCol,
                                .requiredArgs = 1u << 4};
constexpr Val kEdgeValues[] = {ArgInt(0), ArgFlag(1), ArgFlag(2)};
constexpr Col kEdgeCol[] = {{"TrasmLineare", Dst::ArgReal, 3}};
constexpr Descriptor kEdge{.name = "dalGetTrasmLineareVetriById", .shape = Shape::SingleRow, .file = kFile,
                           .query = "GET_TLINEARE_VETRI", .slot = Slot::Shared, .values = kEdgeValues,
                           .columns = kEdgeCol, .requiredArgs = 1u << 3};

// Profile combinations: 3 a row with a formula, 1 without, 2 the default row of the series.
struct ProfileRow {
  double u = 0, m = 0, q = 0;
  std::string variant;
};
// Copies the current row, so the caller must have checked Eof first. The default row of a series
// is read through the same four columns, and StoreProfileRow then drops what does not apply to it.
ProfileRow ReadProfileRow(const Recordset& rs) {
  ProfileRow r;
  r.u = AsReal(rs.Field("TrasmittanzaTermica"));
  r.variant = AsText(rs.Field("Variante"));
  r.m = AsReal(rs.Field("m_Formula"));
  r.q = AsReal(rs.Field("q_Formula"));
  return r;
}
// Writes one row to the caller and derives the result code, which is also what _next expects back
// as previous. The row is taken by value, so blanking parts of it does not touch the caller's
// copy.
int32_t StoreProfileRow(ProfileRow r, bool isDefault, double* u, char* variant, double* m, double* q) {
  // A default row counts for its transmittance alone: variant and formula coefficients go out as
  // empty and zero, whatever the row holds.
  if (isDefault) r.variant.clear(), r.m = 0, r.q = 0;
  if (u) *u = r.u;
  CopyText(r.variant, variant, DAL_TT_VARIANT, false);
  if (m) *m = r.m;
  if (q) *q = r.q;
  // Either coefficient makes a formula: m = 0.5 with q = 0 gives 3, and so does m = 0 with q =
  // 1.2. Both zero gives 1. The default test comes first, so such a row gives 2.
  return isDefault ? 2 : (r.m != 0.0 || r.q != 0.0) ? 3 : 1;
}

// Opens the list for a combination of 1 to 10 profiles and returns its first row. Returns -1 for
// unusable arguments or a query that is not found, 0 when neither the combination nor a default
// has a row, otherwise the code from StoreProfileRow. The recordset stays in kProfiles for
// ProfilesNext.
int32_t ProfilesFirst(const char* const* serie, const char* const* codici, int32_t count, double* u, char* variant,
                      double* m, double* q, int32_t tipo) {
  // Runs before the arguments are checked, so a call that ends in -1 has already given up the list
  // of an earlier _first.
  RenewSlot(kProfiles);
  const SqlTemplate* t = FindQuery(kFile, "GET_TTPROFILI");
  // The upper limit of 10 matches the number of places filled per direction below; a longer
  // combination is refused, not cut short.
  if (!t || !serie || !codici || count < 1 || count > 10 || !u || !variant || !m || !q) return -1;
  std::vector<Value> values;
  // 2 directions of 10 places with 4 values each, plus tipo: 2 * 10 * 4 + 1 = 81.
  values.reserve(81);
  // Binds the combination once as given and once back to front. With count 3 the second pass reads
  // positions 2, 1, 0.
  for (int reversed = 0; reversed < 2; ++reversed) {
    for (int i = 0; i < 10; ++i) {
      // Past the end the reversed index goes negative, for instance 3 - 1 - 3 = -1 at i = 3. It is
      // not used then, as the i < count tests below pick the empty text.
      const int at = reversed ? count - 1 - i : i;
      // Unused places get an empty text, so the number of values is 81 whatever the count.
      const Value s = i < count ? BoundedText(serie[at], kCode) : Value::Text("");
      const Value c = i < count ? BoundedText(codici[at], kCode) : Value::Text("");
      // Series and code are each bound twice, in the order the query takes them. The first place
      // fills values 0 to 3, the reversed pass starts at 40 and tipo is value 80.
      values.insert(values.end(), {s, s, c, c});
    }
  }
  values.push_back(Value::Int(tipo));
  // A reference into the slot, so the recordset made here outlives this call and is the one
  // ProfilesNext walks.
  std::unique_ptr<Recordset>& slot = Com()[kProfiles];
  slot = std::make_unique<Recordset>(OpenRows(MainConnection(), *t, "GET_TTPROFILI", values, false));
  bool isDefault = false;
  // No row for the combination: the same slot is refilled from the default query. That query
  // depends on the first series alone; the codes, the other series and tipo play no part.
  if (slot->Eof()) {
    const SqlTemplate* d = FindQuery(kFile, "GET_TTPROFILI_DEFAULT");
    if (!d) {
      // Closing the slot before leaving keeps an empty recordset from staying behind as if a list
      // were open.
      CloseRecordsetSlot(kProfiles);
      return -1;
    }
    const Value first = BoundedText(serie[0], kCode);
    slot = std::make_unique<Recordset>(OpenRows(MainConnection(), *d, "GET_TTPROFILI_DEFAULT", {first, first}, false));
    if (slot->Eof()) {
      CloseRecordsetSlot(kProfiles);
      return 0;
    }
    isDefault = true;
  }
  return StoreProfileRow(ReadProfileRow(*slot), isDefault, u, variant, m, q);
}

// Moves to the next row of the list opened by ProfilesFirst. previous must be the code the last
// call returned, since the slot does not record whether its rows are defaults. Returns 0 and
// closes the slot at the end of the rows, on a stop request, or when previous is not 1, 2 or 3, as
// after a 0 or -1.
int32_t ProfilesNext(int32_t previous, double* u, char* variant, double* m, double* q, int32_t stop) {
  if (previous != 1 && previous != 2 && previous != 3) {
    CloseRecordsetSlot(kProfiles);
    return 0;
  }
  Recordset& rs = SlotRecordset(kProfiles);
  // With previous from 1 to 3 a list is expected to be open; calling without one is an error, not
  // an end of list.
  if (!rs.IsOpen()) throw DalError(kErrorObjectClosed, "Operation is not allowed when the object is closed.");
  // rs refers to the recordset in the slot, so it must not be used once the slot is closed; each
  // closing branch returns at once.
  if (rs.Eof() || stop != 0) {
    CloseRecordsetSlot(kProfiles);
    return 0;
  }
  // _first has already delivered the current row, so the move comes before the read.
  rs.MoveNext();
  if (rs.Eof()) {
    CloseRecordsetSlot(kProfiles);
    return 0;
  }
  // 2 in means 2 out: the rows of a default list stay marked as default to the end.
  return StoreProfileRow(ReadProfileRow(rs), previous == 2, u, variant, m, q);
}

// A glass, and the linear transmittance of its edge on the frame material of a series.
int32_t Glass(const char* serie, const char* codice, const char* trattamento, const char* serieMateriale,
              double* u, double* psi, uint8_t* isolante, double* costo, double* spessore, uint8_t* bassoEmissivo,
              uint8_t* intercalare) {
  RenewSlot(Slot::Shared);
  // A null or empty treatment selects the plain query, but null is still refused below, so "no
  // treatment" has to be passed as an empty text.
  const bool treated = trattamento && *trattamento;
  const char* id = treated ? "GET_TTVETRI_TRATT" : "GET_TTVETRI";
  const SqlTemplate* t = FindQuery(kFile, id);
  // u and psi must be given; the other five outputs may be null and are then skipped.
  if (!t || !serie || !codice || !trattamento || !serieMateriale || !u || !psi) return -1;
  std::vector<Value> values = {BoundedText(serie, kCode), BoundedText(codice, kCode)};
  if (treated) values.push_back(BoundedText(trattamento, kCode));
  // The row is held in a local recordset, not in the slot, so the shared slot can be closed right
  // away and is free for the edge lookup at the end, which uses it too.
  Recordset rs(OpenRows(MainConnection(), *t, id, values, false));
  CloseRecordsetSlot(Slot::Shared);
  if (rs.Eof()) return 0;
  // The whole row is read into locals before any output is written, so a failure while reading
  // leaves the caller's variables as they were.
  const double transmittance = AsReal(rs.Field("TrasmittanzaTermica"));
  const bool insulating = AsInt32(rs.Field("VetroIsolante")) != 0;
  const double cost = AsReal(rs.Field("Costo"));
  const double thickness = AsReal(rs.Field("Spessore"));
  // Without a treatment, && stops before the column is read, so both flags are 0 and the edge
  // lookup runs with 0, 0.
  const uint8_t lowE = treated && AsInt32(rs.Field("BassoEmissivo")) != 0;
  const uint8_t spacer = treated && AsInt32(rs.Field("Intercalare")) != 0;
  *u = transmittance;
  if (isolante) *isolante = insulating;
  if (costo) *costo = cost;
  if (spessore) *spessore = thickness;
  if (bassoEmissivo) *bassoEmissivo = lowE;
  if (intercalare) *intercalare = spacer;
  // Insulating glass with a series given takes psi and the result from the edge lookup. If the
  // series has no material, that is -1, although u and the optional outputs are already written.
  // Other glass, or an empty serieMateriale, gets psi 0 and result 1.
  if (insulating && *serieMateriale) return dalGetTrasmLineareVetriBySerie(serieMateriale, lowE, spacer, psi);
  *psi = 0.0;
  return 1;
}

// The material of a series, for the lookups by series; 0 when it has none or it cannot be read.
bool MaterialOf(const char* serie, int32_t& id) {
  // Neither text is used; the buffers are there because dalGetMaterialeBySerie requires all its
  // pointers.
  char descrizione[DAL_TT_TEXT] = "", key[DAL_TT_TEXT] = "";
  id = 0;
  return dalGetMaterialeBySerie(serie, &id, descrizione, key) == 1;
}

}  // namespace

extern "C" {

DAL_EXPORT int32_t dalGetPsiFactorVetriList_first(char* descrizione, double* trasmLineare) {
  DAL_RUN(kPsiListFirst, &descrizione, &trasmLineare);
}

DAL_EXPORT int32_t dalGetPsiFactorVetriList_next(char* descrizione, double* trasmLineare, int32_t stopFlag) {
  DAL_RUN(kPsiListNext, &descrizione, &trasmLineare, &stopFlag);
}

DAL_EXPORT int32_t dalGetPsiFactorVetri_first(int32_t key, double* trasmLineare) {
  DAL_RUN(kPsiFirst, &key, &trasmLineare);
}

DAL_EXPORT int32_t dalGetPsiFactorVetri_next(double* trasmLineare, int32_t stopFlag) {
  DAL_RUN(kPsiNext, &trasmLineare, &stopFlag);
}

DAL_EXPORT int32_t dalGetTermoTrasmPannelli(const char* serie, const char* codice, const char* trattamento,
                                            double* trasmittanza, double* trasmLineare) {
  // The descriptor is picked per call. Both take the same argument list, treatment included, which
  // keeps the output indexes equal.
  DAL_RUN(trattamento && *trattamento ? kPanelTreatedD : kPanelPlain, &serie, &codice, &trattamento, &trasmittanza,
          &trasmLineare);
}

DAL_EXPORT int32_t dalGetTermoTrasmProfili_first(const char* const* serie, const char* const* codici, int32_t count,
                                                 double* trasmittanza, char* variante, double* m, double* q,
                                                 int32_t tipo) {
  // Guarded gets the exported name and the work as a lambda; ProfilesFirst chooses between two
  // queries at run time, which one descriptor does not express.
  return Guarded("dalGetTermoTrasmProfili_first",
                 [&] { return ProfilesFirst(serie, codici, count, trasmittanza, variante, m, q, tipo); });
}

DAL_EXPORT int32_t dalGetTermoTrasmProfili_next(int32_t previous, double* trasmittanza, char* variante, double* m,
                                                double* q, int32_t stopFlag) {
  return Guarded("dalGetTermoTrasmProfili_next",
                 [&] { return ProfilesNext(previous, trasmittanza, variante, m, q, stopFlag); });
}

DAL_EXPORT int32_t dalGetTermoTrasmVetri(const char* serie, const char* codice, const char* trattamento,
                                         const char* serieMateriale, double* trasmittanza, double* trasmLineare,
                                         uint8_t* isolante, double* costo, double* spessore, uint8_t* bassoEmissivo,
                                         uint8_t* intercalare) {
  return Guarded("dalGetTermoTrasmVetri", [&] {
    return Glass(serie, codice, trattamento, serieMateriale, trasmittanza, trasmLineare, isolante, costo, spessore,
                 bassoEmissivo, intercalare);
  });
}

DAL_EXPORT int32_t dalGetTermoTrasmVetriAllTratt_first(double spessoreMax, int32_t key, uint8_t bassoEmissivo,
                                                       uint8_t intercalare, char* serie, char* codice,
                                                       char* trattamento, double* trasmittanza, double* trasmLineare,
                                                       double* costo, double* spessore) {
  // Written as a negated comparison so that NaN is refused along with zero and negative limits;
  // spessoreMax <= 0.0 would let NaN through. The return comes before DAL_RUN, so a list already
  // open is left alone.
  if (!(spessoreMax > 0.0)) return -1;
  DAL_RUN(kTreatedFirst, &spessoreMax, &key, &bassoEmissivo, &intercalare, &serie, &codice, &trattamento, &trasmittanza,
          &trasmLineare, &costo, &spessore);
}

DAL_EXPORT int32_t dalGetTermoTrasmVetriAllTratt_next(char* serie, char* codice, char* trattamento,
                                                      double* trasmittanza, double* trasmLineare, double* costo,
                                                      double* spessore, int32_t stopFlag) {
  DAL_RUN(kTreatedNext, &serie, &codice, &trattamento, &trasmittanza, &trasmLineare, &costo, &spessore, &stopFlag);
}

DAL_EXPORT int32_t dalGetTermoTrasmVetriAll_first(double spessoreMax, int32_t key, char* serie, char* codice,
                                                  double* trasmittanza, double* trasmLineare, double* costo,
                                                  double* spessore) {
  // The same test as for the treated glasses, NaN included.
  if (!(spessoreMax > 0.0)) return -1;
  DAL_RUN(kAllFirst, &spessoreMax, &key, &serie, &codice, &trasmittanza, &trasmLineare, &costo, &spessore);
}

DAL_EXPORT int32_t dalGetTermoTrasmVetriAll_next(char* serie, char* codice, double* trasmittanza,
                                                 double* trasmLineare, double* costo, double* spessore,
                                                 int32_t stopFlag) {
  DAL_RUN(kAllNext, &serie, &codice, &trasmittanza, &trasmLineare, &costo, &spessore, &stopFlag);
}

DAL_EXPORT int32_t dalGetTrasmLineareMontantiTraversiSuProfili_first(int32_t* pkId, char* keyId,
                                                                     double* trasmLineare) {
  DAL_RUN(kOverFirst, &pkId, &keyId, &trasmLineare);
}

DAL_EXPORT int32_t dalGetTrasmLineareMontantiTraversiSuProfili_next(int32_t* pkId, char* keyId, double* trasmLineare,
                                                                    int32_t stopFlag) {
  DAL_RUN(kOverNext, &pkId, &keyId, &trasmLineare, &stopFlag);
}

DAL_EXPORT int32_t dalGetTrasmLineareMontantiTraversiSuVetriById(int32_t idMateriale, uint8_t first, uint8_t second,
                                                                 double spessore, double* trasmLineare) {
  DAL_RUN(kOverGlass, &idMateriale, &first, &second, &spessore, &trasmLineare);
}

DAL_EXPORT int32_t dalGetTrasmLineareMontantiTraversiSuVetriBySerie(const char* serie, uint8_t first, uint8_t second,
                                                                    double spessore, double* trasmLineare) {
  int32_t material = 0;
  // Any result but 1 from the material lookup ends here with -1, so a series without a material
  // looks the same to the caller as a failed read.
  if (!MaterialOf(serie, material)) return -1;
  return dalGetTrasmLineareMontantiTraversiSuVetriById(material, first, second, spessore, trasmLineare);
}

DAL_EXPORT int32_t dalGetTrasmLineareVetriById(int32_t idMateriale, uint8_t bassoEmissivo, uint8_t intercalare,
                                               double* trasmLineare) {
  DAL_RUN(kEdge, &idMateriale, &bassoEmissivo, &intercalare, &trasmLineare);
}

// Also the last step of Glass, which passes the flags of the glass row and returns this result as
// its own. The material id is copied to a local before the second lookup, as both lookups use the
// shared slot.
DAL_EXPORT int32_t dalGetTrasmLineareVetriBySerie(const char* serie, uint8_t bassoEmissivo, uint8_t intercalare,
                                                  double* trasmLineare) {
  int32_t material = 0;
  if (!MaterialOf(serie, material)) return -1;
  return dalGetTrasmLineareVetriById(material, bassoEmissivo, intercalare, trasmLineare);
}

}  // extern "C"
