// The `_first`/`_next` readers of the LDT accessory rows of one kind: data, fitting data and façade
// data. Each pair is five descriptors (user, added, filtered, all rows; next) generated from
// schema/families/ldt_readers.py; the compatibility list becomes a condition of bound values.
#include "libs/qvpdal/families/ldt_readers.h"

#include "libs/qvpdal/families/ldt_compat.h"

using namespace qvpdal;
using namespace qvpdal::desc;

namespace {

constexpr Descriptor First(const char* name, const char* query, Slot slot, OpenVia open, std::span<const Val> values,
                           std::span<const Col> columns) {
  return {.name = name, .shape = Shape::First, .file = "LDT.XML", .query = query, .slot = slot, .open = open,
          .values = values, .columns = columns, .requiredArgs = 1u << 0};
}
constexpr Descriptor Missing() { return {}; }
constexpr Descriptor Next(const char* name, Slot slot, std::span<const Col> columns) {
  return {.name = name, .shape = Shape::Next, .slot = slot, .columns = columns, .stopArg = 1, .requiredArgs = 1u << 0};
}

#include "libs/qvpdal/families/ldt_readers_table.inc"

// The query of a `_first` call: mode 0 the user rows, 1 the added rows, any other all rows, through
// the compatibility list when the pair has a filtered query and the list holds an entry.
const Descriptor& Pick(const Descriptor (&reader)[5], int32_t mode, const char* compatList) {
  if (mode == 0) return reader[0];
  if (mode == 1) return reader[1];
  if (reader[2].query && HasCompatibilityEntries(compatList)) return reader[2];
  return reader[3];
}

}  // namespace

extern "C" {

#define DAL_READER_Filter(stem, reader)                                                                          \
  DAL_EXPORT int32_t stem##_first(LdtAccessoryRow* row, const char* compatList, int32_t mode, uint8_t flag) { \
    DAL_RUN(Pick(reader, mode, compatList), &row, &compatList, &mode, &flag);                                  \
  }
#define DAL_READER_Value(stem, reader)                                                                 \
  DAL_EXPORT int32_t stem##_first(LdtAccessoryRow* row, const char* compatList, int32_t mode, uint8_t flag, \
                                  int32_t value) {                                                     \
    DAL_RUN(Pick(reader, mode, compatList), &row, &compatList, &mode, &flag, &value);                  \
  }
#define DAL_READER_Mode(stem, reader)                                                 \
  DAL_EXPORT int32_t stem##_first(LdtAccessoryRow* row, int32_t mode, uint8_t flag) { \
    DAL_RUN(Pick(reader, mode, nullptr), &row, &mode, &flag);                          \
  }
#define DAL_READER(sig, stem, reader)                                  \
  DAL_READER_##sig(stem, reader)                                       \
  DAL_EXPORT int32_t stem##_next(LdtAccessoryRow* row, int32_t stop) { \
    DAL_RUN(reader[4], &row, &stop);                                   \
  }
LDT_READERS(DAL_READER)
#undef DAL_READER

}  // extern "C"
