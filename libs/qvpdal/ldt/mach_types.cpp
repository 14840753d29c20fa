// Machine types and machining information, with descriptions through TipiLavorazioni.msg.
#include <filesystem>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/settings.h"
#include "libs/qvpdal/engine/translator.h"
#include "libs/qvpdal/qvpdal.h"
#include "platform/paths.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

// Hook given to the descriptors below for their kTranslate columns. While no table exists the
// stored text passes through unchanged.
std::string Translate(const std::string& text) {
  const auto& table = MachTypeTexts();
  return table ? table->Message(std::string_view(text)) : text;
}

// The text table is set up by the opening exports while it is absent.
void SetUpMachTypeTexts() {
  // An existing table is kept even when its file was absent at set-up, so a file that appears
  // later is not loaded while that table lives.
  if (MachTypeTexts()) return;
  std::string folder = GetPrivateProfileString("SYSTEM", "START_PATH", "", 260);
  // No table is created here, so the next opening call tries again.
  if (folder.empty()) return;
  std::string path = (platform::ToHostPath(folder) / "TipiLavorazioni.msg").string();
  // 259 characters plus the terminator fill 260 bytes; a longer path leaves the texts
  // untranslated.
  if (path.size() > 259) return;
  MachTypeTexts() = std::make_unique<MTranslator>(path);
  // With the error code, a file system error makes is_regular_file answer false instead of
  // throwing, and the table then stays without loaded strings.
  std::error_code ec;
  if (std::filesystem::is_regular_file(platform::ToHostPath(path), ec)) MachTypeTexts()->LoadStrings();
}

// `n` is the index of the MachInfo pointer in the export's argument array. Each column name is
// also the name of the member it fills, so both must change together.
#define MACH_COLUMNS(n)                                                                             \
  DAL_CI16(MachInfo, TipoLav, n, "TipoLav", 0), DAL_CT(MachInfo, DescrTipo, n, "DescrTipo", kTranslate), \
      DAL_CI16(MachInfo, CodLav, n, "CodLav", 0), DAL_CT(MachInfo, Descr, n, "Descr", kTranslate),   \
      DAL_CI16(MachInfo, TelAnta, n, "TelAnta", 0), DAL_CI16(MachInfo, Mano, n, "Mano", 0),          \
      DAL_CI16(MachInfo, Apertura, n, "Apertura", 0)

// Two column sets are needed because the record is argument 1 after a code or type, but argument 0
// where it stands alone.
constexpr Col kInfoArg1[] = {MACH_COLUMNS(1)};
constexpr Col kInfoArg0[] = {MACH_COLUMNS(0)};
constexpr Val kInt0[] = {ArgInt(0)};

// requiredArgs is a bit mask by argument index: 1u << 1 marks argument 1, the record pointer. The
// code in argument 0 is the query's single value.
constexpr Descriptor kByCode{.name = "dalGetMachInfoByCode", .shape = Shape::SingleRow, .file = "LDT.XML",
                             .query = "GET_MACH_INFO_BYCODE", .slot = Slot::Shared, .values = kInt0,
                             .columns = kInfoArg1, .requiredArgs = 1u << 1, .translate = Translate};
constexpr Descriptor kByTypeFirst{.name = "dalGetMachInfoByType_first", .shape = Shape::First, .file = "LDT.XML",
                                  .query = "GET_MACH_INFO_BYTYPE", .slot = Slot::MachInfoByType, .values = kInt0,
                                  .columns = kInfoArg1, .requiredArgs = 1u << 1, .translate = Translate};
// Has no file or query of its own: it goes on with the slot that the first call opened, so both
// descriptors must name the same slot. The record is argument 0 here, hence the mask 1.
constexpr Descriptor kByTypeNext{.name = "dalGetMachInfoByType_next", .shape = Shape::Next,
                                 .slot = Slot::MachInfoByType, .columns = kInfoArg0, .requiredArgs = 1,
                                 .translate = Translate};
// Both exports of this pair take (type, description) in the same order, so one column set serves
// first and next. The description buffer needs 256 bytes.
constexpr Col kTypeColumns[] = {{"TipoLav", Dst::ArgInt16, 0, 0, 0, 0},
                                {"DescrTipo", Dst::ArgText, 1, 0, 256, kTranslate}};
constexpr Descriptor kTypeAllFirst{.name = "dalGetMachTypeAll_first", .shape = Shape::First, .file = "LDT.XML",
                                   .query = "GET_MACH_TYPE_ALL", .slot = Slot::MachTypeAll, .columns = kTypeColumns,
                                   .translate = Translate};
constexpr Descriptor kTypeAllNext{.name = "dalGetMachTypeAll_next", .shape = Shape::Next, .slot = Slot::MachTypeAll,
                                  .columns = kTypeColumns, .translate = Translate};
constexpr Descriptor kFullFirst{.name = "dalGetMachTypeFullAll_first", .shape = Shape::First, .file = "LDT.XML",
                                .query = "GET_MACH_TYPE_FULL", .slot = Slot::MachTypeFull, .columns = kInfoArg0,
                                .requiredArgs = 1, .translate = Translate};
constexpr Descriptor kFullNext{.name = "dalGetMachTypeFullAll_next", .shape = Shape::Next, .slot = Slot::MachTypeFull,
                               .columns = kInfoArg0, .requiredArgs = 1, .translate = Translate};

}  // namespace

extern "C" {

DAL_EXPORT int32_t dalGetMachInfoByCode(int32_t code, MachInfo* info) {
  SetUpMachTypeTexts();
  // The array holds the address of each argument variable, so entry 1 points to the pointer
  // `info`, not to the record. The order must match the indices used in the descriptor.
  const void* args[] = {&code, &info};
  return Run(kByCode, args);
}

DAL_EXPORT int32_t dalGetMachInfoByType_first(int32_t type, MachInfo* info) {
  SetUpMachTypeTexts();
  const void* args[] = {&type, &info};
  return Run(kByTypeFirst, args);
}

DAL_EXPORT int32_t dalGetMachInfoByType_next(MachInfo* info) {
  // No text set-up here: a next call relies on the first call having done it.
  const void* args[] = {&info};
  return Run(kByTypeNext, args);
}

DAL_EXPORT int32_t dalGetMachTypeAll_first(int32_t* type, char* description) {
  SetUpMachTypeTexts();
  const void* args[] = {&type, &description};
  return Run(kTypeAllFirst, args);
}

DAL_EXPORT int32_t dalGetMachTypeAll_next(int32_t* type, char* description) {
  const void* args[] = {&type, &description};
  return Run(kTypeAllNext, args);
}

DAL_EXPORT int32_t dalGetMachTypeFullAll_first(MachInfo* info) {
  SetUpMachTypeTexts();
  const void* args[] = {&info};
  return Run(kFullFirst, args);
}

DAL_EXPORT int32_t dalGetMachTypeFullAll_next(MachInfo* info) {
  const void* args[] = {&info};
  return Run(kFullNext, args);
}

}  // extern "C"
