// Hooking-point categories and their users (PTOAGG.XML).
#include "libs/qvpdal/families/hooking_points.h"

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

constexpr const char* kFile = "PTOAGG.XML";
constexpr uint16_t kId = 51;
constexpr uint16_t kName = 101;
constexpr uint16_t kUses = 256;
constexpr uint16_t kCode = 31;
constexpr Slot kCategoriesSlot = FamilySlot(129);
constexpr Slot kByAccessorySlot = FamilySlot(130);
constexpr Slot kByProfileSlot = FamilySlot(131);
constexpr Slot kAccessoryUsersSlot = FamilySlot(132);
constexpr Slot kProfileUsersSlot = FamilySlot(133);

// The category's columns from its name on, into the arguments from `n` on.
#define CATEGORY_COLUMNS(n)                                                                                   \
  {"NomeCategoria", Dst::ArgText, n, 0, kName}, {"Utilizzi", Dst::ArgText, n + 1, 0, kUses},                  \
      {"DoppioSuRiporto", Dst::ArgInt, n + 2}, {"ProfiloInBasso", Dst::ArgInt, n + 3},                        \
      {"ProfiloInAlto", Dst::ArgInt, n + 4}, {"ProfiloADestra", Dst::ArgInt, n + 5},                          \
      {"ProfiloASinistra", Dst::ArgInt, n + 6}, {"FermaVFermaP", Dst::ArgInt, n + 7}, {"BattScorr", Dst::ArgInt, n + 8}
constexpr Val kIdValue[] = {ArgText(0, kId)};
constexpr Col kOne[] = {CATEGORY_COLUMNS(1)};
constexpr Descriptor kGetOne{.name = "dalGetCatPtoAgg", .shape = Shape::SingleRow, .file = kFile,
                             .query = "GET_CAT_PTO_AGG", .slot = Slot::Shared, .values = kIdValue, .columns = kOne};
constexpr Col kAll[] = {{"IdPuntoAggancio", Dst::ArgText, 0, 0, kId}, CATEGORY_COLUMNS(1)};
constexpr Descriptor kAllFirst{.name = "dalGetCatPtoAgg_first", .shape = Shape::First, .file = kFile,
                               .query = "GET_CAT_PTO_AGG_ALL", .slot = kCategoriesSlot, .columns = kAll};
constexpr Descriptor kAllNext{.name = "dalGetCatPtoAgg_next", .shape = Shape::Next, .slot = kCategoriesSlot,
                              .columns = kAll, .stopArg = 10};
constexpr Val kAccessory[] = {ArgText(0, kCode), ArgText(1, kCode), ArgText(2, kCode)};
constexpr Col kId3[] = {{"IdPuntoAggancio", Dst::ArgText, 3, 0, kId}};
constexpr Col kId2[] = {{"IdPuntoAggancio", Dst::ArgText, 2, 0, kId}};
constexpr Col kId0[] = {{"IdPuntoAggancio", Dst::ArgText, 0, 0, kId}};
constexpr Descriptor kByAccFirst{.name = "dalGetCatPtoAggByAcc_first", .shape = Shape::First, .file = kFile,
                                 .query = "GET_ID_BYACC", .slot = kByAccessorySlot, .values = kAccessory,
                                 .columns = kId3};
constexpr Descriptor kByAccNext{.name = "dalGetCatPtoAggByAcc_next", .shape = Shape::Next, .slot = kByAccessorySlot,
                                .columns = kId0, .stopArg = 1};
constexpr Val kProfile[] = {ArgText(0, kCode), ArgText(1, kCode)};
constexpr Descriptor kByProfFirst{.name = "dalGetCatPtoAggByProf_first", .shape = Shape::First, .file = kFile,
                                  .query = "GET_ID_BYPROF", .slot = kByProfileSlot, .values = kProfile,
                                  .columns = kId2};
constexpr Descriptor kByProfNext{.name = "dalGetCatPtoAggByProf_next", .shape = Shape::Next, .slot = kByProfileSlot,
                                 .columns = kId0, .stopArg = 1};
constexpr Val kInsCategory[] = {ArgText(0, kId), ArgText(1, kName), ArgText(2, kUses), ArgInt(3), ArgInt(4),
                                ArgInt(5),       ArgInt(6),         ArgInt(7),         ArgInt(8), ArgInt(9)};
constexpr Val kUpdCategory[] = {ArgText(1, kName), ArgText(2, kUses), ArgInt(3), ArgInt(4), ArgInt(5),
                                ArgInt(6),         ArgInt(7),         ArgInt(8), ArgInt(9), ArgText(0, kId)};
constexpr Descriptor kIns{.name = "dalInsCatPtoAgg", .file = kFile, .query = "INS_CAT_PTO_AGG", .values = kInsCategory};
constexpr Descriptor kUpd{.name = "dalUpdCatPtoAgg", .file = kFile, .query = "UPD_CAT_PTO_AGG", .values = kUpdCategory};
constexpr Descriptor kDel{.name = "dalDelCatPtoAgg", .file = kFile, .query = "DEL_CAT_PTO_AGG", .values = kIdValue};

constexpr Col kAccUsers[] = {{"MarcaAcc", Dst::ArgText, 1, 0, kCode}, {"SerieAcc", Dst::ArgText, 2, 0, kCode},
                             {"CodiceAcc", Dst::ArgText, 3, 0, kCode}};
constexpr Descriptor kAccUsersFirst{.name = "dalGetPtoAggUsersAcc_first", .shape = Shape::First, .file = kFile,
                                    .query = "GET_PTO_AGG_USERS_ACC", .slot = kAccessoryUsersSlot, .values = kIdValue,
                                    .columns = kAccUsers};
constexpr Descriptor kAccUsersNext{.name = "dalGetPtoAggUsersAcc_next", .shape = Shape::Next,
                                   .slot = kAccessoryUsersSlot, .columns = kAccUsers, .stopArg = 4};
constexpr Col kProfUsers[] = {{"SerieProf", Dst::ArgText, 1, 0, kCode}, {"CodiceProf", Dst::ArgText, 2, 0, kCode}};
constexpr Descriptor kProfUsersFirst{.name = "dalGetPtoAggUsersProf_first", .shape = Shape::First, .file = kFile,
                                     .query = "GET_PTO_AGG_USERS_PROF", .slot = kProfileUsersSlot,
                                     .values = kIdValue, .columns = kProfUsers};
constexpr Descriptor kProfUsersNext{.name = "dalGetPtoAggUsersProf_next", .shape = Shape::Next,
                                    .slot = kProfileUsersSlot, .columns = kProfUsers, .stopArg = 3};
constexpr Val kDelAccUser[] = {ArgText(0, kId), ArgText(1, kCode), ArgText(2, kCode), ArgText(3, kCode)};
constexpr Descriptor kDelAcc{.name = "dalDelPtoAggUserAcc", .file = kFile, .query = "DEL_PTO_AGG_USER_ACC",
                             .values = kDelAccUser};
constexpr Val kDelProfUser[] = {ArgText(0, kId), ArgText(1, kCode), ArgText(2, kCode)};
constexpr Descriptor kDelProf{.name = "dalDelPtoAggUserProf", .file = kFile, .query = "DEL_PTO_AGG_USER_PROF",
                              .values = kDelProfUser};

}  // namespace

extern "C" {

#define MARKS &doubleOnOverlap, &profileBelow, &profileAbove, &profileRight, &profileLeft, &glassOrPanelStop, \
              &casementOrSliding

DAL_EXPORT int32_t dalGetCatPtoAgg(const char* id, char* name, char* uses, DAL_HOOK_MARKS_OUT) {
  DAL_RUN(kGetOne, &id, &name, &uses, MARKS);
}
DAL_EXPORT int32_t dalGetCatPtoAgg_first(char* id, char* name, char* uses, DAL_HOOK_MARKS_OUT) {
  DAL_RUN(kAllFirst, &id, &name, &uses, MARKS);
}
DAL_EXPORT int32_t dalGetCatPtoAgg_next(char* id, char* name, char* uses, DAL_HOOK_MARKS_OUT, int32_t stop) {
  DAL_RUN(kAllNext, &id, &name, &uses, MARKS, &stop);
}
DAL_EXPORT int32_t dalGetCatPtoAggByAcc_first(const char* brand, const char* series, const char* code, char* id) {
  DAL_RUN(kByAccFirst, &brand, &series, &code, &id);
}
DAL_EXPORT int32_t dalGetCatPtoAggByAcc_next(char* id, int32_t stop) { DAL_RUN(kByAccNext, &id, &stop); }
DAL_EXPORT int32_t dalGetCatPtoAggByProf_first(const char* series, const char* code, char* id) {
  DAL_RUN(kByProfFirst, &series, &code, &id);
}
DAL_EXPORT int32_t dalGetCatPtoAggByProf_next(char* id, int32_t stop) { DAL_RUN(kByProfNext, &id, &stop); }
DAL_EXPORT int32_t dalInsCatPtoAgg(const char* id, const char* name, const char* uses, DAL_HOOK_MARKS_IN) {
  DAL_RUN(kIns, &id, &name, &uses, MARKS);
}
DAL_EXPORT int32_t dalUpdCatPtoAgg(const char* id, const char* name, const char* uses, DAL_HOOK_MARKS_IN) {
  DAL_RUN(kUpd, &id, &name, &uses, MARKS);
}
DAL_EXPORT int32_t dalDelCatPtoAgg(const char* id) { DAL_RUN(kDel, &id); }

DAL_EXPORT int32_t dalGetPtoAggUsersAcc_first(const char* id, char* brand, char* series, char* code) {
  DAL_RUN(kAccUsersFirst, &id, &brand, &series, &code);
}
DAL_EXPORT int32_t dalGetPtoAggUsersAcc_next(const char* id, char* brand, char* series, char* code, int32_t stop) {
  DAL_RUN(kAccUsersNext, &id, &brand, &series, &code, &stop);
}
DAL_EXPORT int32_t dalGetPtoAggUsersProf_first(const char* id, char* series, char* code) {
  DAL_RUN(kProfUsersFirst, &id, &series, &code);
}
DAL_EXPORT int32_t dalGetPtoAggUsersProf_next(const char* id, char* series, char* code, int32_t stop) {
  DAL_RUN(kProfUsersNext, &id, &series, &code, &stop);
}

DAL_EXPORT int32_t dalInsPtoAggUser(const char* id, const char* profileSeries, const char* profileCode,
                                    const char* brand, const char* series, const char* code) {
  return Guarded("dalInsPtoAggUser", [&]() -> int32_t {
    const bool profile = profileSeries && profileSeries[0] != '\0';
    const bool accessory = brand && brand[0] != '\0';
    const SqlTemplate* insProfile = profile ? FindQuery(kFile, "INS_PTO_AGG_USER_PROF") : nullptr;
    const SqlTemplate* insAccessory = accessory ? FindQuery(kFile, "INS_PTO_AGG_USER_ACC") : nullptr;
    if (!insProfile && !insAccessory) return -1;
    // Both links or neither.
    ScopedTransaction tx(MainConnectionToExecute());
    int32_t result = -1;
    const Value key = BoundedText(id, kId);
    if (insProfile)
      result = ExecuteAction(MainConnectionToExecute(), *insProfile, "INS_PTO_AGG_USER_PROF",
                             {key, BoundedText(profileSeries, kCode), BoundedText(profileCode, kCode)});
    if (insAccessory)
      result = ExecuteAction(MainConnectionToExecute(), *insAccessory, "INS_PTO_AGG_USER_ACC",
                             {key, BoundedText(brand, kCode), BoundedText(series, kCode), BoundedText(code, kCode)});
    tx.Commit();
    return result;
  });
}

DAL_EXPORT int32_t dalDelPtoAggUserAcc(const char* id, const char* brand, const char* series, const char* code) {
  DAL_RUN(kDelAcc, &id, &brand, &series, &code);
}
DAL_EXPORT int32_t dalDelPtoAggUserProf(const char* id, const char* series, const char* code) {
  DAL_RUN(kDelProf, &id, &series, &code);
}

}  // extern "C"
