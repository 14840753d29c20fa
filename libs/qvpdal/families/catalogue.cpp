// Profiles and series: identifiers, series kinds, codes and their writers (PROFILI.XML).
#include "libs/qvpdal/families/catalogue.h"

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

// The width of 31 counts the terminator, so a series or code has at most 30 characters. The same
// figure bounds the text arguments bound to the queries and the text written into buffers that
// come without a size.
constexpr uint16_t kText = kSeriesText;
// A listing keeps its open recordset in a slot between calls, and its First and Next descriptors
// must name the same one. The three listings have different slots, so a caller can walk the codes
// of a series while a series listing is still open.
constexpr Slot kSerieProfSlot = FamilySlot(96);
constexpr Slot kSerieProfFacSlot = FamilySlot(97);
constexpr Slot kCodeProfSlot = FamilySlot(98);

// The order of the entries is the order in which the query's parameters are bound. The number in
// an entry is the position of the argument in the export, counted from 0.
constexpr Val kSeriesCode[] = {ArgText(0, kText), ArgText(1, kText)};
constexpr Val kSeries[] = {ArgText(0, kText)};
constexpr Val kKey[] = {ArgInt(0)};

// Position 2 is the key pointer of IdProfilo, after series and code.
constexpr Col kKeyOut[] = {{"pkId", Dst::ArgInt, 2}};
// The key lookups hold their recordset for the call only: they run inside other exports' listings.
constexpr Descriptor kIdProfilo{.name = "IdProfilo", .shape = Shape::SingleRow, .file = "PROFILI.XML",
                                .query = "GET_PROF_ID", .slot = Slot::None, .open = OpenVia::Cache,
                                .values = kSeriesCode, .columns = kKeyOut, .empty = -1};

constexpr Col kCodeOut[] = {{"Codice", Dst::ArgText, 1, 0, kText}};
constexpr Descriptor kCodeById{.name = "dalGetProfileCodeById", .shape = Shape::SingleRow, .file = "PROFILI.XML",
                               .query = "GET_PROF_CODE_BY_ID", .slot = Slot::Shared, .values = kKey,
                               .columns = kCodeOut};
constexpr Col kSerieOut[] = {{"Serie", Dst::ArgText, 1, 0, kText}};
constexpr Descriptor kSerieById{.name = "dalGetSerieCodeById", .shape = Shape::SingleRow, .file = "PROFILI.XML",
                                .query = "GET_SERIE_CODE_BY_ID", .slot = Slot::Shared, .values = kKey,
                                .columns = kSerieOut};
// The key goes out as the return value of the export, which has no output argument; kKeyOut writes
// through a pointer instead.
constexpr Col kSerieKey[] = {{"pkid", Dst::Result}};
constexpr Descriptor kSerieIdByCode{.name = "dalGetSerieIdByCode", .shape = Shape::SingleRow, .file = "PROFILI.XML",
                                    .query = "GET_SERIE_ID_BY_CODE", .slot = Slot::Shared, .open = OpenVia::Cache,
                                    .values = kSeries, .columns = kSerieKey};
// The use class needs a buffer of 51: 50 characters and the terminator.
constexpr Col kLevelOut[] = {{"LevelID", Dst::ArgInt, 2}, {"ClasseUso", Dst::ArgText, 3, 0, 51}};
// requiredArgs is a bit mask over the argument positions: 0b11 sets bits 0 and 1, so it names
// series and code. kUid binds the same two values without setting the mask.
constexpr Descriptor kLevel{.name = "dalGetProfLevelId", .shape = Shape::SingleRow, .file = "PROFILI.XML",
                            .query = "GET_PROF_LEVELID", .slot = Slot::Shared, .values = kSeriesCode,
                            .columns = kLevelOut, .requiredArgs = 0b11};
constexpr Col kUidOut[] = {{"FiltroUID", Dst::ArgText, 2, 0, 51}};
constexpr Descriptor kUid{.name = "dalGetProfFiltroUid", .shape = Shape::SingleRow, .file = "PROFILI.XML",
                          .query = "GET_PROF_UID", .slot = Slot::Shared, .values = kSeriesCode, .columns = kUidOut};

// One column list serves the First and the Next descriptors of both series listings, because the
// series buffer is argument 0 in all four exports.
constexpr Col kSerieList[] = {{"Serie", Dst::ArgText, 0, 0, kText}};
constexpr Descriptor kSerieProfFirst{.name = "dalGet_serie_prof_first", .shape = Shape::First, .file = "PROFILI.XML",
                                     .query = "GET_SERIE_PROF", .slot = kSerieProfSlot, .columns = kSerieList,
                                     .raw = true};
// A Next descriptor has no file and no query: it goes on with the recordset that the First
// descriptor left in the slot, so the first call must come before it. The stop flag is argument 2
// because the unused argument still takes position 1.
constexpr Descriptor kSerieProfNext{.name = "dalGet_serie_prof_next", .shape = Shape::Next, .slot = kSerieProfSlot,
                                    .columns = kSerieList, .stopArg = 2};
constexpr Descriptor kSerieFacFirst{.name = "dalGet_serie_prof_fac_first", .shape = Shape::First,
                                    .file = "PROFILI.XML", .query = "GET_SERIE_PROF_FAC", .slot = kSerieProfFacSlot,
                                    .columns = kSerieList, .raw = true};
constexpr Descriptor kSerieFacNext{.name = "dalGet_serie_prof_fac_next", .shape = Shape::Next,
                                   .slot = kSerieProfFacSlot, .columns = kSerieList, .stopArg = 2};

// For a sized text the last number is the position of the argument that holds the buffer size. The
// code goes to argument 1 with its size in 2, the description to argument 3 with its size in 4.
constexpr Col kCodeFirstCols[] = {{"Codice", Dst::ArgTextSized, 1, 0, 2}, {"Descr", Dst::ArgTextSized, 3, 0, 4}};
// The next export has no series argument, so each position is one lower than in kCodeFirstCols:
// buffers at 0 and 2, sizes at 1 and 3, which leaves 4 for the stop flag.
constexpr Col kCodeNextCols[] = {{"Codice", Dst::ArgTextSized, 0, 0, 1}, {"Descr", Dst::ArgTextSized, 2, 0, 3}};
constexpr Descriptor kCodeFirst{.name = "dalGet_code_prof_first", .shape = Shape::First, .file = "PROFILI.XML",
                                .query = "GET_CODE_PROF", .slot = kCodeProfSlot, .values = kSeries,
                                .columns = kCodeFirstCols, .requiredArgs = 1};
constexpr Descriptor kCodeNext{.name = "dalGet_code_prof_next", .shape = Shape::Next, .slot = kCodeProfSlot,
                               .columns = kCodeNextCols, .stopArg = 4};

constexpr Col kLkOut[] = {{"Lk", Dst::ArgInt16, 1, 0, 0, kAbs}};
constexpr Descriptor kLk{.name = "dalIsSerieLk", .shape = Shape::SingleRow, .file = "PROFILI.XML",
                         .query = "GET_SERIE_CHECK_LK", .slot = Slot::Shared, .open = OpenVia::Cache,
                         .values = kSeries, .columns = kLkOut};

// The writers name no slot and no columns, since they leave no recordset open and hand no field
// back.
constexpr Descriptor kInsSerie{.name = "dalIns_prof_serie", .file = "PROFILI.XML", .query = "INS_PROF_SER",
                               .values = kSeries};
// The series is argument 0 but is bound last: the order is 1, 2, 3, 4, 5, 6, 0. Sorting the
// entries by argument would shift each value to another parameter of the query. Width and height
// are float in the export and weight and bar length are double, so the kinds ArgFloat and ArgReal
// must change together with the signature.
constexpr Val kInsCode[] = {ArgText(1, kText), ArgFloat(2), ArgFloat(3), ArgText(4, 101), ArgReal(5), ArgReal(6),
                            ArgText(0, kText)};
constexpr Descriptor kInsCodeD{.name = "dalIns_prof_code", .file = "PROFILI.XML", .query = "INS_PROF_COD",
                               .values = kInsCode};
// The update binds the new values first, arguments 2 to 6, and then series and code. The arguments
// are those of the insert, but the order differs, so the two lists can't be merged.
constexpr Val kUpdCode[] = {ArgFloat(2), ArgFloat(3), ArgText(4, 101), ArgReal(5), ArgReal(6), ArgText(0, kText),
                            ArgText(1, kText)};
constexpr Descriptor kUpdCodeD{.name = "dalUpd_prof_code", .file = "PROFILI.XML", .query = "UPD_PROF",
                               .values = kUpdCode};
constexpr Descriptor kDelCode{.name = "dalCancellaCodiceProf", .file = "PROFILI.XML", .query = "DEL_PROF_CODE",
                              .values = kSeriesCode};

// Series and code, or code and description, of a profile key: a recordset for the call alone.
int32_t TwoTextsOfKey(const char* name, const char* query, bool viaCache, int32_t key, const char* first,
                      const char* second, std::string& a, std::string& b) {
  // Guarded turns a failure inside the body into a reported error under the given name, with -1 as
  // the result.
  return Guarded(name, [&]() -> int32_t {
    const SqlTemplate* t = FindQuery("PROFILI.XML", query);
    if (!t) return -1;
    // The recordset is a local object and uses no slot, so it ends with the call and leaves the
    // caller's open listings and the shared slot alone.
    Recordset rs(OpenRows(MainConnection(), *t, query, {Value::Int(key)}, viaCache));
    // A key without a row returns here, before either output string is touched.
    if (rs.Eof()) return -1;
    // Both fields are read into locals before the outputs are assigned. If reading the second one
    // fails, the caller's strings keep their old contents instead of holding half a result.
    std::string x = AsText(rs.Field(first)), y = AsText(rs.Field(second));
    a = std::move(x);
    b = std::move(y);
    return 1;
  });
}

}  // namespace

namespace qvpdal {

// This lookup opens through the cache, while CodiceDescrProfiloDaId opens its query directly.
int32_t ProfiloDaId(int32_t key, std::string& series, std::string& code) {
  return TwoTextsOfKey("ProfiloDaId", "GET_PROF_FROM_ID", true, key, "Serie", "Codice", series, code);
}

int32_t CodiceDescrProfiloDaId(int32_t key, std::string& code, std::string& descr) {
  return TwoTextsOfKey("CodiceDescrProfiloDaId", "GET_CODICE_DESCR_PROF_FROM_ID", false, key, "Codice", "Descr", code,
                       descr);
}

// Any result other than 1 sets the key back to 0, whatever the call may have left in it. An
// unknown profile gives -1 from IdProfilo and therefore 0 here, so callers can't tell a missing
// profile from a failure.
int32_t ProfileKeyOr0(const char* series, const char* code) {
  int32_t key = 0;
  if (IdProfilo(series, code, &key) != 1) key = 0;
  return key;
}

}  // namespace qvpdal

extern "C" {

// The addresses go to DAL_RUN in the order of the parameters, and that order is the numbering the
// descriptors use: series 0, code 1, key 2. Inserting or moving a parameter means renumbering the
// descriptor. DAL_RUN also supplies the return statement.
DAL_EXPORT int32_t IdProfilo(const char* series, const char* code, int32_t* key) {
  DAL_RUN(kIdProfilo, &series, &code, &key);
}

DAL_EXPORT int32_t dalGetProfileCodeById(int32_t key, char* code) {
  DAL_RUN(kCodeById, &key, &code);
}

DAL_EXPORT int32_t dalGetSerieCodeById(int32_t seriesKey, char* series) {
  DAL_RUN(kSerieById, &seriesKey, &series);
}

DAL_EXPORT int32_t dalGetSerieIdByCode(const char* series) {
  DAL_RUN(kSerieIdByCode, &series);
}

DAL_EXPORT int32_t dalGetProfLevelId(const char* series, const char* code, int32_t* level, char* useClass) {
  DAL_RUN(kLevel, &series, &code, &level, &useClass);
}

DAL_EXPORT int32_t dalGetProfFiltroUid(const char* series, const char* code, char* filterUid) {
  DAL_RUN(kUid, &series, &code, &filterUid);
}

// The unused argument is passed on only so that the positions match the parameter list; no entry
// of the descriptor refers to it.
DAL_EXPORT int32_t dalGet_serie_prof_first(char* series, int32_t unused) {
  DAL_RUN(kSerieProfFirst, &series, &unused);
}

DAL_EXPORT int32_t dalGet_serie_prof_next(char* series, int32_t unused, int32_t stop) {
  DAL_RUN(kSerieProfNext, &series, &unused, &stop);
}

DAL_EXPORT int32_t dalGet_serie_prof_fac_first(char* series, int32_t unused) {
  DAL_RUN(kSerieFacFirst, &series, &unused);
}

DAL_EXPORT int32_t dalGet_serie_prof_fac_next(char* series, int32_t unused, int32_t stop) {
  DAL_RUN(kSerieFacNext, &series, &unused, &stop);
}

DAL_EXPORT int32_t dalGet_code_prof_first(const char* series, char* code, int32_t codeSize, char* descr,
                                          int32_t descrSize) {
  DAL_RUN(kCodeFirst, &series, &code, &codeSize, &descr, &descrSize);
}

DAL_EXPORT int32_t dalGet_code_prof_next(char* code, int32_t codeSize, char* descr, int32_t descrSize, int32_t stop) {
  DAL_RUN(kCodeNext, &code, &codeSize, &descr, &descrSize, &stop);
}

// Asks up to three queries in turn, and the first one with a row decides the kind. A series found
// both as panel and as glass gives 3, because the panel query runs before the glass query.
DAL_EXPORT int32_t dalGet_serie_type(const char* series) {
  RenewSlot(Slot::Shared);
  return Guarded("dalGet_serie_type", [&]() -> int32_t {
    const std::vector<Value> values = {BoundedText(series, kText)};
    // The order of the pairs is the priority, not the order of the numbers: profile 1, panel 3,
    // glass 2.
    for (auto [query, kind] : {std::pair{"GET_SERIE_TYPE_PROF", 1}, {"GET_SERIE_TYPE_PAN", 3}, {"GET_SERIE_TYPE_GLASS", 2}}) {
      const SqlTemplate* t = FindQuery("PROFILI.XML", query);
      // A missing query ends the whole search with -1, even if a later query might have found the
      // series.
      if (!t) {
        CloseRecordsetSlot(Slot::Shared);
        return -1;
      }
      Com()[Slot::Shared] = std::make_unique<Recordset>(OpenRows(MainConnection(), *t, query, values, true));
      // The answer must be taken before the slot is closed on the next line, since the recordset
      // is gone after that.
      const bool found = !Com()[Slot::Shared]->Eof();
      CloseRecordsetSlot(Slot::Shared);
      if (found) return kind;
    }
    return -1;
  });
}

DAL_EXPORT int32_t dalIsSerieLk(const char* series, int32_t* lk) {
  DAL_RUN(kLk, &series, &lk);
}

DAL_EXPORT int32_t dalIns_prof_serie(const char* series) {
  DAL_RUN(kInsSerie, &series);
}

DAL_EXPORT int32_t dalIns_prof_code(const char* series, const char* code, float width, float height, const char* descr,
                                    double weight, double barLength) {
  DAL_RUN(kInsCodeD, &series, &code, &width, &height, &descr, &weight, &barLength);
}

DAL_EXPORT int32_t dalUpd_prof_code(const char* series, const char* code, float width, float height, const char* descr,
                                    double weight, double barLength) {
  DAL_RUN(kUpdCodeD, &series, &code, &width, &height, &descr, &weight, &barLength);
}

DAL_EXPORT int32_t dalCancellaCodiceProf(const char* series, const char* code) {
  DAL_RUN(kDelCode, &series, &code);
}

}  // extern "C"
