// PVC corrections (PVC.XML).
#include "libs/qvpdal/families/pvc.h"

#include "libs/qvpdal/engine/descriptor.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

constexpr const char* kFile = "PVC.XML";
constexpr Slot kCorrections = FamilySlot(239);
constexpr uint16_t kCode = 31;

constexpr Col kCount[] = {{"RecNumber", Dst::Result, 0, 0, 0, kNullIsError}};
constexpr Descriptor kCountD{.name = "dalCountCorrFermavetriPVC", .shape = Shape::SingleRow, .file = kFile,
                             .query = "COUNT_CORR_FV", .slot = Slot::Shared, .columns = kCount};
// A correction row into the outputs from argument `n` on (the key first when `withKey`).
#define CORRECTION_COLUMNS(n)                                                                         \
  Col{"min_len", Dst::ArgReal, n}, Col{"max_len", Dst::ArgReal, n + 1}, Col{"direction", Dst::ArgInt, n + 2}, \
      Col{"treatment", Dst::ArgInt, n + 3}, Col{"correction", Dst::ArgReal, n + 4}
constexpr Col kRowWithKey[] = {{"PkId", Dst::ArgInt, 0}, CORRECTION_COLUMNS(1)};
constexpr Descriptor kFirst{.name = "dalGetCorrFermavetriPVC_first", .shape = Shape::First, .file = kFile,
                            .query = "GET_CORR_FV", .slot = kCorrections, .columns = kRowWithKey};
constexpr Descriptor kNext{.name = "dalGetCorrFermavetriPVC_next", .shape = Shape::Next, .slot = kCorrections,
                           .columns = kRowWithKey, .stopArg = 6};
constexpr Val kKey[] = {ArgInt(0)};
constexpr Col kRowByKey[] = {CORRECTION_COLUMNS(1)};
constexpr Descriptor kByKey{.name = "dalGetCorrFermavetriPVCbyPkId", .shape = Shape::SingleRow, .file = kFile,
                            .query = "GET_CORR_FV_BYPKID", .slot = Slot::Shared, .values = kKey, .columns = kRowByKey};
constexpr Val kProfile[] = {ArgText(0, kCode), ArgText(1, kCode)};
constexpr Col kStep[] = {{"StepCorrezioni", Dst::ArgReal, 2}};
constexpr Descriptor kGetStep{.name = "dalGetProfStepCorrezioni", .shape = Shape::SingleRow, .file = kFile,
                              .query = "GET_STEP_CORREZIONI", .slot = Slot::Shared, .values = kProfile,
                              .columns = kStep};
constexpr Val kTreatment[] = {ArgText(0, kCode)};
constexpr Col kCoated[] = {{"coated", Dst::ArgBool, 1}};
constexpr Descriptor kGetCoated{.name = "dalGetTrattPellicolatoPVC", .shape = Shape::SingleRow, .file = kFile,
                                .query = "GET_TRATT_PELLICOLATO", .slot = Slot::Shared, .open = OpenVia::Cache,
                                .values = kTreatment, .columns = kCoated, .requiredArgs = 1};

// The writers answer -1 for a missing query: 0 would read as "nothing to change".
constexpr Val kNewRow[] = {ArgReal(0), ArgReal(1), ArgInt(2), ArgInt(3), ArgReal(4)};
constexpr Descriptor kNew{.name = "dalNewCorrFermavetriPVC", .file = kFile, .query = "INS_NEW_CORR_FV",
                          .values = kNewRow};
constexpr Val kUpdRow[] = {ArgReal(1), ArgReal(2), ArgInt(3), ArgInt(4), ArgReal(5), ArgInt(0)};
constexpr Descriptor kUpd{.name = "dalUpdCorrFermavetriPVC", .file = kFile, .query = "UPD_CORR_FV", .values = kUpdRow};
constexpr Descriptor kDel{.name = "dalDelCorrFermavetriPVC", .file = kFile, .query = "DEL_CORR_FV", .values = kKey};
constexpr Val kWelding[] = {ArgFixed(0, 2)};
constexpr Descriptor kInsWelding{.name = "dalInsCorrPVC", .file = kFile, .query = "INS_COR_SALD_PVC",
                                 .values = kWelding};
constexpr Descriptor kUpdWelding{.name = "dalUpdCorrPVC", .file = kFile, .query = "UP_COR_SALD_PVC",
                                 .values = kWelding};

}  // namespace

extern "C" {

DAL_EXPORT int32_t dalCountCorrFermavetriPVC(void) { return Run(kCountD, nullptr); }

DAL_EXPORT int32_t dalGetCorrFermavetriPVC_first(int32_t* pkId, double* minLen, double* maxLen, int32_t* direction,
                                                 int32_t* treatment, double* correction) {
  DAL_RUN(kFirst, &pkId, &minLen, &maxLen, &direction, &treatment, &correction);
}

DAL_EXPORT int32_t dalGetCorrFermavetriPVC_next(int32_t* pkId, double* minLen, double* maxLen, int32_t* direction,
                                                int32_t* treatment, double* correction, int32_t stopFlag) {
  DAL_RUN(kNext, &pkId, &minLen, &maxLen, &direction, &treatment, &correction, &stopFlag);
}

DAL_EXPORT int32_t dalGetCorrFermavetriPVCbyPkId(int32_t pkId, double* minLen, double* maxLen, int32_t* direction,
                                                 int32_t* treatment, double* correction) {
  DAL_RUN(kByKey, &pkId, &minLen, &maxLen, &direction, &treatment, &correction);
}

DAL_EXPORT int32_t dalGetProfStepCorrezioni(const char* serie, const char* codice, double* step) {
  DAL_RUN(kGetStep, &serie, &codice, &step);
}

DAL_EXPORT int32_t dalGetTrattPellicolatoPVC(const char* treatment, uint8_t* coated) {
  DAL_RUN(kGetCoated, &treatment, &coated);
}

DAL_EXPORT int32_t dalNewCorrFermavetriPVC(double minLen, double maxLen, int32_t direction, int32_t treatment,
                                           double correction) {
  DAL_RUN(kNew, &minLen, &maxLen, &direction, &treatment, &correction);
}

DAL_EXPORT int32_t dalUpdCorrFermavetriPVC(int32_t pkId, double minLen, double maxLen, int32_t direction,
                                           int32_t treatment, double correction) {
  DAL_RUN(kUpd, &pkId, &minLen, &maxLen, &direction, &treatment, &correction);
}

DAL_EXPORT int32_t dalDelCorrFermavetriPVC(int32_t pkId) {
  DAL_RUN(kDel, &pkId);
}

DAL_EXPORT int32_t dalInsCorrPVC(double correction) {
  DAL_RUN(kInsWelding, &correction);
}

DAL_EXPORT int32_t dalUpdCorrPVC(double correction) {
  DAL_RUN(kUpdWelding, &correction);
}

}  // extern "C"
