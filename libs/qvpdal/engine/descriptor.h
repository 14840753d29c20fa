#pragma once
// One table row per export: which query it runs, where each value of the statement comes from,
// which slot holds its result, and where each column goes with which conversion. Four generic
// bodies (writer, single-row reader, `_first`, `_next`) run every row; an export is then a one-line
// wrapper that hands the addresses of its arguments to Run(). The format is documented in
// libs/qvpdal/schema/README.md.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "libs/qvpdal/engine/connections.h"
#include "libs/qvpdal/engine/dal_error.h"
#include "libs/qvpdal/engine/logging.h"

namespace qvpdal::desc {

// Where one statement value comes from. `arg` is the 0-based position of the export's argument.
enum class Src : uint8_t {
  ArgText,      // const char* argument (null gives the empty text), cut to `size` - 1 when `size` is set
  ArgBarText,   // as ArgText, every backslash turned into a vertical bar (stored paths)
  ArgInt,       // int32 argument
  ArgReal,      // double argument
  ArgFloat,     // float argument, widened to a double
  ArgFlag,      // one-byte argument: 1 when nonzero, else 0
  ArgFixed,     // double argument as the text of its value at `value` decimals (a key of that precision)
  ArgPositive,  // int32 argument: 1 when greater than 0, else 0
  FieldText,    // text field at `offset` of the record that argument `arg` points to, `size` bytes wide
  FieldInt,     // int32 field
  FieldReal,    // double field
  FieldFloat,   // float field, widened to a double
  FieldSet,     // 1 when the text field is not empty, else 0
  FieldNonZero, // 1 when the int32 field is not 0, else 0
  FieldEmpty,   // 1 when the text field is empty, else 0
  ConstInt,     // the integer `value`
  ConstText,    // the text `text`
  FieldIdOrNull,  // int32 field; a negative value (no id) is SQL NULL
  FieldBits,    // `size` one-byte flags from `offset`: flag k (nonzero) adds 1 << (k * `value`)
  ArgOptional,       // int32 argument: 1 when it is not -1 (the mark of "none"), else 0
  ArgOptionalValue,  // int32 argument: itself, or 0 when it is -1
  ArgCondition,      // text argument turned by `condition` into an SQL condition of bound values;
                     // its placeholder is a %s outside quotes
};

// A condition built from a caller's text, as its SQL (with markers) and the values of its markers.
struct Condition {
  std::string sql;
  std::vector<Value> params;
};
using ConditionFn = Condition (*)(const char* text, int32_t variant);

struct Val {
  Src src;
  uint8_t arg = 0;
  uint16_t offset = 0;
  int32_t value = 0;
  const char* text = nullptr;
  // Texts: the width of the field or buffer the text comes from, with its terminator. The text
  // ends at its first zero byte or at `size` - 1 bytes, whichever comes first: the width of the
  // column it is stored in or compared with. Never read further.
  uint16_t size = 0;
  ConditionFn condition = nullptr;  // ArgCondition: builds the condition, `value` its variant
};

// Where one column of the current row goes.
enum class Dst : uint8_t {
  FieldText,     // text field at `offset` of record argument `arg`, capacity `size`, zero-filled
  FieldInt,      // int32 field
  FieldInt16,    // int32 field carrying a 16-bit value (outside -32768..32767: overflow error)
  FieldReal,     // double field
  FieldFloat,    // float field
  ArgText,       // char* argument: capacity `size` (the documented maximum of the buffer)
  ArgTextSized,  // char* argument: capacity in the int32 argument `size`
  ArgInt,        // int32* argument
  ArgInt16,      // int32* argument carrying a 16-bit value (overflow error outside)
  ArgReal,       // double* argument
  ArgFloat,      // float* argument
  ArgFlag,       // uint8_t* argument: 1 when the 16-bit value is not 0, else 0
  ArgShort,      // int16_t* argument (overflow error outside -32768..32767)
  Result,        // the column's 32-bit value is the export's result
  ArgBool,       // one-byte flag argument: 1 when the column's integer is not 0, else 0 (null skipped)
  FieldBit,      // one-byte flag at `offset`: bit `size` of the column's 16-bit value (1 or 0)
  FieldShort,    // int16 field (outside -32768..32767: overflow error)
};

enum ColFlags : uint16_t {
  kNullIsError = 1,  // NULL is read as the empty text, which fails the conversion
  kTranslate = 2,    // texts pass through the descriptor's text table
  kNullIsZero = 4,   // a NULL text column reads as the number 0, that is the text "0"
  kAbs = 8,          // an integer stored as its absolute value (a yes/no column's -1 gives 1)
  kNegate = 16,      // an integer stored negated
  kSaleUnit = 32,    // the sale unit: a whole value as it is, else its hundredths negated, truncated
  kNullIsValue = 64, // NULL reads as `value` (integers, reals)
  kFixed = 128,      // the column is not read: the field gets `value` (a text field the empty text)
  kWhole = 256,      // real destinations: the value as a 32-bit integer (a half rounds to even)
};

struct Col {
  const char* name;
  Dst dst;
  uint8_t arg = 0;
  uint16_t offset = 0;
  uint16_t size = 0;
  uint16_t flags = 0;
  int32_t value = 0;  // kNullIsValue, kFixed
};

enum class Shape : uint8_t { Writer, SingleRow, First, Next };
enum class OpenVia : uint8_t { Direct, Cache };

struct Descriptor {
  const char* name = nullptr;   // the name of the error reports (usually the export's own)
  Shape shape = Shape::Writer;
  const char* file = nullptr;   // query file, "LDT.XML"
  const char* query = nullptr;  // query id (not for Next)
  Slot slot = Slot::None;       // Shared, or the family's slot
  OpenVia open = OpenVia::Direct;
  std::span<const Val> values = {};
  std::span<const Col> columns = {};
  int8_t stopArg = -1;          // Next: the int32 stop argument, -1 when the family has none
  uint32_t requiredArgs = 0;    // bit n: a null argument n gives the `missing` result silently
  bool raw = false;             // the query text is the statement, unformatted
  int32_t missing = -1;         // result when the query is missing
  int32_t empty = 0;            // result when the statement gives no row
  bool closeOnError = false;    // Next: a failure also ends the iteration (the slot is emptied)
  std::string (*translate)(const std::string&) = nullptr;  // for kTranslate columns
  // Readers: runs on the arguments after every row is stored (values the rows imply).
  void (*after)(const void* const* args) = nullptr;
  // Readers: no row empties the text outputs (the caller's buffers read empty, not stale).
  bool clearOnEmpty = false;
  // The connection the statement runs on, when not the main one (a database of its own).
  Connection& (*connection)() = nullptr;
  bool nodes = false;           // runs on the nodes connection (dalOpenDatabaseNodes), not the main one
};

// The connection a descriptor runs on: for a statement (`execute`) or a query. A nodes connection
// that is not open is the connection error.
Connection& ConnectionOf(const Descriptor& d, bool execute);

// Runs one export: reports a failure under the descriptor's name and returns -1 then.
int32_t Run(const Descriptor& d, const void* const* args);
// The same without the report: a failure throws (for exports that add to the report).
int32_t RunUnguarded(const Descriptor& d, const void* const* args);

// The statement values of a descriptor (exposed for tests and composite exports).
std::vector<Value> Values(std::span<const Val> values, const void* const* args);
// Reads the current row into the outputs: every column converted first, then written.
// Returns the Result column's value when there is one, else 1.
int32_t ReadColumns(const Descriptor& d, const Recordset& rs, const void* const* args);

// A caller's text as a statement value: up to its zero byte, and at most `size` - 1 bytes when
// `size` is not 0 (the width of a record field or a documented buffer). A null text is empty.
Value BoundedText(const char* text, size_t size);

// Runs `body` as an export named `name`: a DalError or a driver failure is reported and gives -1.
template <typename F>
int32_t Guarded(const char* name, F&& body) {
  try {
    return body();
  } catch (const DalError& e) {
    ShowDalComError(name, e.Code(), e.what());
  } catch (const std::exception& e) {
    ShowDalComError(name, kErrorFail, e.what());
  }
  return -1;
}

// Short forms for the tables.
constexpr Val ArgText(uint8_t n, uint16_t size = 0) { return {Src::ArgText, n, 0, 0, nullptr, size}; }
constexpr Val ArgBarText(uint8_t n, uint16_t size = 0) { return {Src::ArgBarText, n, 0, 0, nullptr, size}; }
constexpr Val ArgInt(uint8_t n) { return {Src::ArgInt, n}; }
constexpr Val ArgReal(uint8_t n) { return {Src::ArgReal, n}; }
constexpr Val ArgFloat(uint8_t n) { return {Src::ArgFloat, n}; }
constexpr Val ArgFlag(uint8_t n) { return {Src::ArgFlag, n}; }
constexpr Val ArgFixed(uint8_t n, int32_t decimals) { return {Src::ArgFixed, n, 0, decimals}; }
constexpr Val ArgPositive(uint8_t n) { return {Src::ArgPositive, n}; }
constexpr Val ConstInt(int32_t v) { return {Src::ConstInt, 0, 0, v}; }
constexpr Val ConstText(const char* t) { return {Src::ConstText, 0, 0, 0, t}; }
constexpr Val ArgOptional(uint8_t n) { return {Src::ArgOptional, n}; }
constexpr Val ArgOptionalValue(uint8_t n) { return {Src::ArgOptionalValue, n}; }
constexpr Val ArgCondition(uint8_t n, ConditionFn fn, int32_t variant = 0) {
  return {Src::ArgCondition, n, 0, variant, nullptr, 0, fn};
}

}  // namespace qvpdal::desc

// The body of an export that hands the addresses of its arguments to one descriptor.
#define DAL_RUN(descriptor, ...)             \
  do {                                       \
    const void* dal_args_[] = {__VA_ARGS__}; \
    return ::qvpdal::desc::Run(descriptor, dal_args_); \
  } while (0)

// Fields of a record argument: DAL_FT(LdtAccessoryRow, Ldt, 0) = text field Ldt of argument 0.
#define DAL_FT(Record, field, n) \
  ::qvpdal::desc::Val{::qvpdal::desc::Src::FieldText, n, offsetof(Record, field), 0, nullptr, sizeof(Record::field)}
#define DAL_FI(Record, field, n) ::qvpdal::desc::Val{::qvpdal::desc::Src::FieldInt, n, offsetof(Record, field)}
#define DAL_FR(Record, field, n) ::qvpdal::desc::Val{::qvpdal::desc::Src::FieldReal, n, offsetof(Record, field)}
#define DAL_FF(Record, field, n) ::qvpdal::desc::Val{::qvpdal::desc::Src::FieldFloat, n, offsetof(Record, field)}
#define DAL_FNZ(Record, field, n) ::qvpdal::desc::Val{::qvpdal::desc::Src::FieldNonZero, n, offsetof(Record, field)}
// Consecutive one-byte flags from `first` as one integer: flag k adds 1 << (k * step).
#define DAL_FBITS(Record, first, n, count, step) \
  ::qvpdal::desc::Val{::qvpdal::desc::Src::FieldBits, n, offsetof(Record, first), step, nullptr, count}
#define DAL_FIDNULL(Record, field, n) ::qvpdal::desc::Val{::qvpdal::desc::Src::FieldIdOrNull, n, offsetof(Record, field)}
#define DAL_FEMPTY(Record, field, n) ::qvpdal::desc::Val{::qvpdal::desc::Src::FieldEmpty, n, offsetof(Record, field)}
#define DAL_FSET(Record, field, n) ::qvpdal::desc::Val{::qvpdal::desc::Src::FieldSet, n, offsetof(Record, field)}
// Columns into a record argument.
#define DAL_CT(Record, field, n, column, flags) \
  ::qvpdal::desc::Col{column, ::qvpdal::desc::Dst::FieldText, n, offsetof(Record, field), sizeof(Record::field), flags}
#define DAL_CI(Record, field, n, column, flags) \
  ::qvpdal::desc::Col{column, ::qvpdal::desc::Dst::FieldInt, n, offsetof(Record, field), 4, flags}
#define DAL_CI16(Record, field, n, column, flags) \
  ::qvpdal::desc::Col{column, ::qvpdal::desc::Dst::FieldInt16, n, offsetof(Record, field), 4, flags}
#define DAL_CBIT(Record, field, n, column, bit) \
  ::qvpdal::desc::Col{column, ::qvpdal::desc::Dst::FieldBit, n, offsetof(Record, field), bit, 0}
#define DAL_CR(Record, field, n, column, flags) \
  ::qvpdal::desc::Col{column, ::qvpdal::desc::Dst::FieldReal, n, offsetof(Record, field), 8, flags}
#define DAL_CF(Record, field, n, column, flags) \
  ::qvpdal::desc::Col{column, ::qvpdal::desc::Dst::FieldFloat, n, offsetof(Record, field), 4, flags}
#define DAL_CS(Record, field, n, column, flags) \
  ::qvpdal::desc::Col{column, ::qvpdal::desc::Dst::FieldShort, n, offsetof(Record, field), 2, flags}
// The same with the value of kNullIsValue / kFixed.
#define DAL_CIV(Record, field, n, column, flags, v) \
  ::qvpdal::desc::Col{column, ::qvpdal::desc::Dst::FieldInt, n, offsetof(Record, field), 4, flags, v}
