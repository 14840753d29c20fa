// Options and version of the design database (DB.XML), and the SQL folder refresh.
#include <cstring>

#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/query_files.h"
#include "libs/qvpdal/engine/settings.h"
#include "libs/qvpdal/qvpdal.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

constexpr Col kVerColumns[] = {{"Versione", Dst::ArgTextSized, 0, 0, /*size argument*/ 1}};
// Only bit 0 is set in requiredArgs, so the buffer is required while the size is not.
constexpr Descriptor kGetVer{.name = "dalGet_ver", .shape = Shape::SingleRow, .file = "DB.XML", .query = "GET_VER",
                             .slot = Slot::Shared, .open = OpenVia::Cache, .columns = kVerColumns,
                             .requiredArgs = 1u << 0};

constexpr Val kOptionValues[] = {ArgText(0)};
// The numbers after the destinations are positions in the args array of dalGet_Option: 1 is the
// value, 2 the description and 3 the item. Position 0, the name, is the bound value.
constexpr Col kOptionColumns[] = {{"Valore", Dst::ArgReal, 1},
                                  {"Descr", Dst::ArgText, 2, 0, 256},
                                  {"Item", Dst::ArgText, 3, 0, 256}};
constexpr Descriptor kGetOption{.name = "dalGet_Option", .shape = Shape::SingleRow, .file = "DB.XML",
                                .query = "GET_OPTION", .slot = Slot::Shared, .open = OpenVia::Cache,
                                .values = kOptionValues, .columns = kOptionColumns,
                                .requiredArgs = 0b1111};

}  // namespace

extern "C" {

DAL_EXPORT int32_t dalGet_ver(char* buffer, int32_t size) {
  // Holds the addresses of the parameters in the order the descriptor counts them, so a changed
  // order here needs the same change in the tables above. The addresses are good only while this
  // call runs.
  const void* args[] = {&buffer, &size};
  return Run(kGetVer, args);
}

DAL_EXPORT int32_t dalGet_Option(const char* name, double* value, char* description, char* item) {
  const void* args[] = {&name, &value, &description, &item};
  return Run(kGetOption, args);
}

DAL_EXPORT int32_t dalRefreshSQLPrivateProfile(char* buffer) {
  std::string folder = GetPrivateProfileString("SYSTEM", "SQL_PATH", "", 255);
  // The copy includes the closing zero, so the caller's buffer must have room for the whole folder
  // and one byte more. A null buffer skips the copy but still refreshes the folder.
  if (buffer) std::memcpy(buffer, folder.c_str(), folder.size() + 1);
  SetSqlFolder(folder);
  return 1;
}

}  // extern "C"
