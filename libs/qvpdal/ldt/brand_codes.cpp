// Fitting brand codes: pairs of a brand and its short code.
#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/qvpdal.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

constexpr uint16_t kBrandText = 30;  // the callers' brand buffers
constexpr uint16_t kCodeText = 10;   // the callers' code buffers

constexpr Val kBrand[] = {ArgText(0, kBrandText)};
constexpr Col kCodeColumn[] = {{"Codifica", Dst::ArgText, 1, 0, kCodeText}};
constexpr Descriptor kGet{.name = "dalGetFitBrandCode", .shape = Shape::SingleRow, .file = "LDT.XML",
                          .query = "GET_FIT_BRAND_CODE", .slot = Slot::Shared, .values = kBrand,
                          .columns = kCodeColumn, .requiredArgs = 1u << 1};
constexpr Col kPair[] = {{"Marca", Dst::ArgText, 0, 0, kBrandText}, {"Codifica", Dst::ArgText, 1, 0, kCodeText}};
constexpr Descriptor kAllFirst{.name = "dalGetFitBrandCodeAll_first", .shape = Shape::First, .file = "LDT.XML",
                               .query = "GET_FIT_BRAND_CODE_ALL", .slot = Slot::FitBrandCodeAll, .columns = kPair,
                               .requiredArgs = 0b11};
constexpr Descriptor kAllNext{.name = "dalGetFitBrandCodeAll_next", .shape = Shape::Next,
                              .slot = Slot::FitBrandCodeAll, .columns = kPair};
constexpr Val kCodeThenBrand[] = {ArgText(1, kCodeText), ArgText(0, kBrandText)};
constexpr Descriptor kInsert{.name = "dalInsertFitBrandCode", .shape = Shape::Writer, .file = "LDT.XML",
                             .query = "INS_FIT_BRAND_CODE", .values = kCodeThenBrand};
constexpr Descriptor kUpdate{.name = "dalUpdateFitBrandCode", .shape = Shape::Writer, .file = "LDT.XML",
                             .query = "UPD_FIT_BRAND_CODE", .values = kCodeThenBrand};
constexpr Descriptor kDelete{.name = "dalDeleteFitBrandCode", .shape = Shape::Writer, .file = "LDT.XML",
                             .query = "DEL_FIT_BRAND_CODE", .values = kBrand};

}  // namespace

extern "C" {

DAL_EXPORT int32_t dalGetFitBrandCode(const char* brand, char* code) {
  const void* args[] = {&brand, &code};
  return Run(kGet, args);
}

DAL_EXPORT int32_t dalGetFitBrandCodeAll_first(char* brand, char* code) {
  const void* args[] = {&brand, &code};
  return Run(kAllFirst, args);
}

DAL_EXPORT int32_t dalGetFitBrandCodeAll_next(char* brand, char* code) {
  const void* args[] = {&brand, &code};
  return Run(kAllNext, args);
}

DAL_EXPORT int32_t dalInsertFitBrandCode(const char* brand, const char* code) {
  const void* args[] = {&brand, &code};
  return Run(kInsert, args);
}

DAL_EXPORT int32_t dalUpdateFitBrandCode(const char* brand, const char* code) {
  const void* args[] = {&brand, &code};
  return Run(kUpdate, args);
}

DAL_EXPORT int32_t dalDeleteFitBrandCode(const char* brand) {
  const void* args[] = {&brand};
  return Run(kDelete, args);
}

}  // extern "C"
