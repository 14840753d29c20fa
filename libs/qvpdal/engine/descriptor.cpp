#include "libs/qvpdal/engine/descriptor.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <variant>

#include "libs/qvpdal/engine/execute.h"
#include "platform/numbers.h"

namespace qvpdal::desc {

namespace {

template <typename T>
T ArgAs(const void* const* args, uint8_t n) {
  T v;
  std::memcpy(&v, args[n], sizeof v);
  return v;
}

const char* RecordOf(const void* const* args, uint8_t n) { return ArgAs<const char*>(args, n); }

// A converted column, held until the whole row has converted.
using Cell = std::variant<std::string, int32_t, double>;

// The sale unit as the integer field carries it: a whole value as it is, a fractional one as its
// hundredths with the sign inverted (0.5 gives -50), truncated toward zero.
int32_t SaleUnit(double v) {
  const double t = std::trunc(v);
  const double stored = t == v ? t : std::trunc(v * -100.0);
  if (!(stored >= INT32_MIN && stored <= INT32_MAX)) throw DalError(kErrorOverflow, "Overflow.");
  return static_cast<int32_t>(stored);
}

}  // namespace

Value BoundedText(const char* text, size_t size) {
  if (!text) return Value::Text("");
  return Value::Text(std::string_view(text, size > 0 ? strnlen(text, size - 1) : std::strlen(text)));
}

std::vector<Value> Values(std::span<const Val> values, const void* const* args) {
  std::vector<Value> out;
  out.reserve(values.size());
  for (const Val& v : values) {
    switch (v.src) {
      case Src::ArgText: out.push_back(BoundedText(ArgAs<const char*>(args, v.arg), v.size)); break;
      case Src::ArgBarText: {
        Value text = BoundedText(ArgAs<const char*>(args, v.arg), v.size);
        std::replace(text.s.begin(), text.s.end(), '\\', '|');
        out.push_back(std::move(text));
        break;
      }
      case Src::ArgInt: out.push_back(Value::Int(ArgAs<int32_t>(args, v.arg))); break;
      case Src::ArgReal: out.push_back(Value::Real(ArgAs<double>(args, v.arg))); break;
      case Src::ArgFloat: out.push_back(Value::Real(ArgAs<float>(args, v.arg))); break;
      case Src::ArgFlag: out.push_back(Value::Int(ArgAs<uint8_t>(args, v.arg) != 0 ? 1 : 0)); break;
      case Src::ArgFixed:
        out.push_back(Value::Text(platform::FormatFixed(ArgAs<double>(args, v.arg), v.value)));
        break;
      case Src::ArgPositive: out.push_back(Value::Int(ArgAs<int32_t>(args, v.arg) > 0 ? 1 : 0)); break;
      case Src::FieldText:
        // A record field filled to its width has no terminator: its width is the only bound.
        if (v.size == 0) throw DalError(kErrorFail, "A record text field without its width (use DAL_FT).");
        out.push_back(BoundedText(RecordOf(args, v.arg) + v.offset, v.size));
        break;
      case Src::FieldInt: {
        int32_t i;
        std::memcpy(&i, RecordOf(args, v.arg) + v.offset, sizeof i);
        out.push_back(Value::Int(i));
        break;
      }
      case Src::FieldReal: {
        double d;
        std::memcpy(&d, RecordOf(args, v.arg) + v.offset, sizeof d);
        out.push_back(Value::Real(d));
        break;
      }
      case Src::FieldFloat: {
        float f;
        std::memcpy(&f, RecordOf(args, v.arg) + v.offset, sizeof f);
        out.push_back(Value::Real(f));
        break;
      }
      case Src::FieldIdOrNull: {
        int32_t i;
        std::memcpy(&i, RecordOf(args, v.arg) + v.offset, sizeof i);
        out.push_back(i < 0 ? Value::Null() : Value::Int(i));
        break;
      }
      case Src::FieldEmpty: out.push_back(Value::Int(*(RecordOf(args, v.arg) + v.offset) == '\0' ? 1 : 0)); break;
      case Src::FieldSet: out.push_back(Value::Int(*(RecordOf(args, v.arg) + v.offset) != '\0' ? 1 : 0)); break;
      case Src::FieldNonZero: {
        int32_t i;
        std::memcpy(&i, RecordOf(args, v.arg) + v.offset, sizeof i);
        out.push_back(Value::Int(i != 0 ? 1 : 0));
        break;
      }
      case Src::ConstInt: out.push_back(Value::Int(v.value)); break;
      case Src::ConstText: out.push_back(Value::Text(v.text ? v.text : "")); break;
      case Src::FieldBits: {
        const char* first = RecordOf(args, v.arg) + v.offset;
        int32_t bits = 0;
        for (uint16_t k = 0; k < v.size; ++k)
          if (first[k] != 0) bits |= int32_t{1} << (k * v.value);
        out.push_back(Value::Int(bits));
        break;
      }
      case Src::ArgOptional: out.push_back(Value::Int(ArgAs<int32_t>(args, v.arg) != -1 ? 1 : 0)); break;
      case Src::ArgOptionalValue: {
        const int32_t i = ArgAs<int32_t>(args, v.arg);
        out.push_back(Value::Int(i != -1 ? i : 0));
        break;
      }
      // Stands for its condition, which RunBody puts in its place.
      case Src::ArgCondition: out.push_back(BoundedText(ArgAs<const char*>(args, v.arg), 0)); break;
    }
  }
  return out;
}

int32_t ReadColumns(const Descriptor& d, const Recordset& rs, const void* const* args) {
  std::vector<Cell> cells;
  cells.reserve(d.columns.size());
  for (const Col& c : d.columns) {
    if (c.flags & kFixed) {
      if (c.dst == Dst::FieldText || c.dst == Dst::ArgText || c.dst == Dst::ArgTextSized)
        cells.emplace_back(std::string());
      else if (c.dst == Dst::FieldReal || c.dst == Dst::ArgReal)
        cells.emplace_back(static_cast<double>(c.value));
      else
        cells.emplace_back(c.value);
      continue;
    }
    const Value& read = rs.Field(c.name);
    const Value v = read.IsNull() && (c.flags & kNullIsValue) ? Value::Int(c.value) : read;
    const bool nullIsError = (c.flags & kNullIsError) != 0;
    if (c.flags & kSaleUnit) {
      cells.emplace_back(SaleUnit(AsReal(v, nullIsError)));
      continue;
    }
    switch (c.dst) {
      case Dst::FieldText:
      case Dst::ArgText:
      case Dst::ArgTextSized: {
        std::string text = v.IsNull() && (c.flags & kNullIsZero) ? std::string("0") : AsText(v);
        if ((c.flags & kTranslate) && d.translate) text = d.translate(text);
        cells.emplace_back(std::move(text));
        break;
      }
      case Dst::ArgBool: cells.emplace_back(AsInt32(v, nullIsError) != 0 ? 1 : 0); break;
      case Dst::FieldBit:
        cells.emplace_back(static_cast<int32_t>((static_cast<uint16_t>(AsInt16(v, nullIsError)) >> c.size) & 1u));
        break;
      case Dst::FieldInt16:
      case Dst::FieldShort:
      case Dst::ArgShort:
      case Dst::ArgFlag:
      case Dst::ArgInt16: {
        const int32_t i = AsInt16(v, nullIsError);
        cells.emplace_back((c.flags & kAbs) && i < 0 ? -i : i);
        break;
      }
      case Dst::FieldInt:
      case Dst::ArgInt:
      case Dst::Result: {
        int32_t i = AsInt32(v, nullIsError);
        if ((c.flags & kAbs) && i < 0 && i != INT32_MIN) i = -i;
        if ((c.flags & kNegate) && i != INT32_MIN) i = -i;
        cells.emplace_back(i);
        break;
      }
      case Dst::FieldReal:
      case Dst::FieldFloat:
      case Dst::ArgFloat:
      case Dst::ArgReal:
        cells.emplace_back((c.flags & kWhole) ? static_cast<double>(AsInt32(v, nullIsError)) : AsReal(v, nullIsError));
        break;
    }
  }
  int32_t result = 1;
  for (size_t n = 0; n < d.columns.size(); ++n) {
    const Col& c = d.columns[n];
    // A reader that takes its outputs as optional (a `_next` given no record) skips a null one.
    if (c.dst != Dst::Result && ArgAs<const void*>(args, c.arg) == nullptr) continue;
    switch (c.dst) {
      case Dst::FieldText: {
        char* field = const_cast<char*>(RecordOf(args, c.arg)) + c.offset;
        CopyText(std::get<std::string>(cells[n]), field, c.size);
        break;
      }
      case Dst::ArgText:
        CopyText(std::get<std::string>(cells[n]), ArgAs<char*>(args, c.arg), c.size, false);
        break;
      case Dst::ArgTextSized: {
        int32_t size = ArgAs<int32_t>(args, static_cast<uint8_t>(c.size));
        if (size > 0) CopyText(std::get<std::string>(cells[n]), ArgAs<char*>(args, c.arg), size, false);
        break;
      }
      case Dst::FieldInt:
      case Dst::FieldInt16: {
        int32_t i = std::get<int32_t>(cells[n]);
        std::memcpy(const_cast<char*>(RecordOf(args, c.arg)) + c.offset, &i, sizeof i);
        break;
      }
      case Dst::FieldBit:
        *(const_cast<char*>(RecordOf(args, c.arg)) + c.offset) = static_cast<char>(std::get<int32_t>(cells[n]));
        break;
      case Dst::FieldShort: {
        const int16_t i = static_cast<int16_t>(std::get<int32_t>(cells[n]));
        std::memcpy(const_cast<char*>(RecordOf(args, c.arg)) + c.offset, &i, sizeof i);
        break;
      }
      case Dst::FieldReal: {
        double x = std::get<double>(cells[n]);
        std::memcpy(const_cast<char*>(RecordOf(args, c.arg)) + c.offset, &x, sizeof x);
        break;
      }
      case Dst::FieldFloat: {
        const float x = static_cast<float>(std::get<double>(cells[n]));
        std::memcpy(const_cast<char*>(RecordOf(args, c.arg)) + c.offset, &x, sizeof x);
        break;
      }
      case Dst::ArgBool:
        if (uint8_t* p = ArgAs<uint8_t*>(args, c.arg)) *p = static_cast<uint8_t>(std::get<int32_t>(cells[n]));
        break;
      case Dst::ArgInt:
      case Dst::ArgInt16:
        if (int32_t* p = ArgAs<int32_t*>(args, c.arg)) *p = std::get<int32_t>(cells[n]);
        break;
      case Dst::ArgFloat:
        if (float* p = ArgAs<float*>(args, c.arg)) *p = static_cast<float>(std::get<double>(cells[n]));
        break;
      case Dst::ArgShort:
        if (int16_t* p = ArgAs<int16_t*>(args, c.arg)) *p = static_cast<int16_t>(std::get<int32_t>(cells[n]));
        break;
      case Dst::ArgFlag:
        if (uint8_t* p = ArgAs<uint8_t*>(args, c.arg)) *p = std::get<int32_t>(cells[n]) != 0 ? 1 : 0;
        break;
      case Dst::ArgReal:
        if (double* p = ArgAs<double*>(args, c.arg)) *p = std::get<double>(cells[n]);
        break;
      case Dst::Result: result = std::get<int32_t>(cells[n]); break;
    }
  }
  return result;
}

Connection& ConnectionOf(const Descriptor& d, bool execute) {
  if (d.connection) return d.connection();
  if (!d.nodes) return execute ? MainConnectionToExecute() : MainConnection();
  DalComPointers& com = Com();
  if (!com.nodesOpen || !com.nodesConnection) throw DalError(kErrorConnection, "The nodes connection is not open.");
  return *com.nodesConnection;
}

namespace {

bool RequiredArgsPresent(const Descriptor& d, const void* const* args) {
  for (uint8_t n = 0; n < 32; ++n) {
    if ((d.requiredArgs & (1u << n)) && ArgAs<const void*>(args, n) == nullptr) return false;
  }
  return true;
}

void ClearTextOutputs(const Descriptor& d, const void* const* args) {
  for (const Col& c : d.columns) {
    const bool sized = c.dst == Dst::ArgTextSized;
    if (c.dst == Dst::ArgText || sized) {
      char* p = ArgAs<char*>(args, c.arg);
      if (p && (!sized || ArgAs<int32_t>(args, static_cast<uint8_t>(c.size)) > 0)) *p = '\0';
    } else if (c.dst == Dst::FieldText && ArgAs<const void*>(args, c.arg)) {
      std::memset(const_cast<char*>(RecordOf(args, c.arg)) + c.offset, 0, c.size);
    }
  }
}

int32_t ReadRow(const Descriptor& d, const Recordset& rs, const void* const* args) {
  const int32_t result = ReadColumns(d, rs, args);
  if (d.after) d.after(args);
  return result;
}

int32_t RunBody(const Descriptor& d, const void* const* args) {
  if (d.shape == Shape::Next) {
    Recordset& rs = SlotRecordset(d.slot);
    if (!RequiredArgsPresent(d, args)) return d.missing;
    if (!rs.IsOpen()) throw DalError(kErrorObjectClosed, "Operation is not allowed when the object is closed.");
    const bool stop = d.stopArg >= 0 && ArgAs<int32_t>(args, static_cast<uint8_t>(d.stopArg)) != 0;
    if (stop || rs.Eof()) {
      CloseRecordsetSlot(d.slot);
      return 0;
    }
    rs.MoveNext();
    if (rs.Eof()) {
      CloseRecordsetSlot(d.slot);
      return 0;
    }
    return ReadRow(d, rs, args);
  }
  if (d.shape != Shape::Writer && d.slot != Slot::None) RenewSlot(d.slot);
  const SqlTemplate* t = FindQuery(d.file, d.query, d.raw);
  if (!t) return d.missing;
  if (!RequiredArgsPresent(d, args)) return d.missing;
  const std::vector<Value> values = Values(d.values, args);
  if (d.shape == Shape::Writer)
    return ExecuteAction(ConnectionOf(d, true), *t, d.query, values);

  std::vector<SqlTemplate::Fragment> conditions;
  for (size_t n = 0; n < d.values.size(); ++n) {
    const Val& v = d.values[n];
    if (v.src != Src::ArgCondition) continue;
    Condition c = v.condition(ArgAs<const char*>(args, v.arg), v.value);
    conditions.push_back({n, std::move(c.sql), std::move(c.params)});
  }
  Connection& conn = ConnectionOf(d, false);
  std::shared_ptr<const RowSet> rows;
  if (conditions.empty()) {
    rows = OpenRows(conn, *t, d.query, values, d.open == OpenVia::Cache);
  } else {
    auto [sql, params] = t->BindFragments(values, conditions, d.query);
    rows = QueryRendered(conn, sql, params, d.open == OpenVia::Cache);
  }
  std::unique_ptr<Recordset>& slot = Com()[d.slot];
  slot = std::make_unique<Recordset>(std::move(rows));
  if (slot->Eof()) {
    CloseRecordsetSlot(d.slot);
    if (d.clearOnEmpty) ClearTextOutputs(d, args);
    return d.empty;
  }
  int32_t result = ReadRow(d, *slot, args);
  if (d.shape == Shape::SingleRow) CloseRecordsetSlot(d.slot);
  return result;
}

}  // namespace

int32_t Run(const Descriptor& d, const void* const* args) {
  return Guarded(d.name, [&] {
    if (!d.closeOnError) return RunBody(d, args);
    try {
      return RunBody(d, args);
    } catch (...) {
      CloseRecordsetSlot(d.slot);
      throw;
    }
  });
}

int32_t RunUnguarded(const Descriptor& d, const void* const* args) { return RunBody(d, args); }

}  // namespace qvpdal::desc
