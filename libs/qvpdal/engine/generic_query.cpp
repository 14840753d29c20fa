// Any query of any query file, described at the call by type letters: the values to bind, and
// for a reader the arrays that receive the result's columns by position.
#include "libs/qvpdal/engine/generic_query.h"

#include <cstdarg>

#include "libs/qvpdal/engine/dal_error.h"
#include "libs/qvpdal/engine/descriptor.h"
#include "libs/qvpdal/engine/execute.h"
#include "platform/text.h"

using namespace qvpdal;

namespace {

// Text and parameters are made from the same set of bound placeholders and fit only each other.
struct PlacedStatement {
  std::string sql;
  std::vector<Value> params;
};

// Each letter takes the first still-unfilled placeholder of its kind; placeholders left over stay
// in the text as written.
PlacedStatement PlaceInputs(const SqlTemplate& t, const char* letters, va_list* args, bool queryNames) {
  const auto& placeholders = t.Placeholders();
  std::vector<bool> bound(placeholders.size(), false);
  // Values are kept by placeholder position, not by letter order. With placeholders %s, %d, %s and
  // letters "dss" the integer goes to index 1 and the texts to 0 and 2.
  std::vector<Value> values(placeholders.size());
  int n = 0;
  // The argument list is advanced through the caller's pointer, so dalGetGeneric can go on reading
  // its output arrays right behind the inputs. Each letter must match the type really passed,
  // because va_arg cannot check it.
  for (const char* p = letters ? letters : ""; *p; ++p) {
    ++n;
    const char letter = *p;
    Value v;
    const char* wanted[2] = {nullptr, nullptr};
    char kindName = letter;
    if (letter == 'd' || letter == 'i') {
      v = Value::Int(va_arg(*args, int));
      wanted[0] = "%d";
      wanted[1] = "%i";
      // Used in the error message alone: dalQueryGeneric names both integer letters i,
      // dalGetGeneric names both d.
      kindName = queryNames ? 'i' : 'd';
    } else if (letter == 'f') {
      v = Value::Real(va_arg(*args, double));
      wanted[0] = "%f";
    } else if (letter == 's') {
      const char* text = va_arg(*args, const char*);
      // A null text is bound as an empty string, not as a database null.
      v = Value::Text(text ? text : "");
      wanted[0] = "%s";
    } else {
      throw DalError(0, platform::Format("INPUT Parameter type %c not supported", letter));
    }
    size_t found = placeholders.size();
    for (size_t k = 0; k < placeholders.size(); ++k) {
      if (bound[k]) continue;
      // wanted[0] is set for every letter that gets this far; wanted[1] is set for integers only
      // and must be tested before the comparison.
      if (placeholders[k].original == wanted[0] || (wanted[1] && placeholders[k].original == wanted[1])) {
        found = k;
        break;
      }
    }
    // More letters of a kind than placeholders is an error. With one %s and letters "ss" the
    // message names parameter 2.
    if (found == placeholders.size())
      throw DalError(0, platform::Format("Parameter %i (type %c) not found in SQL!", n, kindName));
    bound[found] = true;
    values[found] = v;
  }
  return {t.RenderPartial(bound), t.BindPartial(bound, values)};
}

// The name under which a failure is reported, cut to 255 bytes; null names count as empty.
std::string ContextLine(const char* format, const char* file, const char* query) {
  std::string line = platform::Format(format, file ? file : "", query ? query : "");
  if (line.size() > 255) line.resize(255);
  return line;
}

// Keeps standard exceptions from crossing the C interface: each is reported once and becomes -1.
// Only a DalError shows its own code and text.
template <typename F>
int32_t GenericGuard(const std::string& name, F&& body) {
  try {
    return body();
  } catch (const DalError& e) {
    ShowDalComError(name, e.Code(), e.what());
  } catch (const std::exception&) {
    ShowDalComError(name, 0, "unknown exception");
  }
  return -1;
}

// Deliberately not a DalError, so GenericGuard reports a bad output array as "unknown exception"
// with code 0.
struct WrongArray : std::exception {};

}  // namespace

extern "C" {

// The caller owns the array and gives it back through dalGenericArrayFree. An unknown kind yields
// null.
DAL_EXPORT DalGenericArray* dalGenericArrayNew(int32_t kind) {
  if (kind != DAL_ARRAY_INT && kind != DAL_ARRAY_REAL && kind != DAL_ARRAY_TEXT) return nullptr;
  auto* a = new DalGenericArray;
  a->kind = kind;
  return a;
}

DAL_EXPORT void dalGenericArrayFree(DalGenericArray* array) {
  if (array && array->magic == DalGenericArray::kMagic) {
    array->magic = 0;
    delete array;
  }
}

// A null or untagged pointer gives -1, so 0 means an array that is really empty.
DAL_EXPORT int32_t dalGenericArraySize(const DalGenericArray* a) {
  if (!a || a->magic != DalGenericArray::kMagic) return -1;
  switch (a->kind) {
    case DAL_ARRAY_INT: return static_cast<int32_t>(a->ints.size());
    case DAL_ARRAY_REAL: return static_cast<int32_t>(a->reals.size());
    default: return static_cast<int32_t>(a->texts.size());
  }
}

// A wrong kind or an index out of range also gives 0, which looks like a stored 0; callers should
// take their bounds from dalGenericArraySize.
DAL_EXPORT int32_t dalGenericArrayInt(const DalGenericArray* a, int32_t i) {
  if (!a || a->magic != DalGenericArray::kMagic || a->kind != DAL_ARRAY_INT || i < 0 ||
      static_cast<size_t>(i) >= a->ints.size())
    return 0;
  return a->ints[static_cast<size_t>(i)];
}

DAL_EXPORT double dalGenericArrayReal(const DalGenericArray* a, int32_t i) {
  if (!a || a->magic != DalGenericArray::kMagic || a->kind != DAL_ARRAY_REAL || i < 0 ||
      static_cast<size_t>(i) >= a->reals.size())
    return 0.0;
  return a->reals[static_cast<size_t>(i)];
}

// The text belongs to the array and is valid until the array is filled again or freed. Null means
// a wrong kind or index.
DAL_EXPORT const char* dalGenericArrayText(const DalGenericArray* a, int32_t i) {
  if (!a || a->magic != DalGenericArray::kMagic || a->kind != DAL_ARRAY_TEXT || i < 0 ||
      static_cast<size_t>(i) >= a->texts.size())
    return nullptr;
  return a->texts[static_cast<size_t>(i)].c_str();
}

// Returns 1 when there are rows, 0 when there are none and -1 after a reported failure. The
// variable arguments are the input values first, then one array for each output letter.
DAL_EXPORT int32_t dalGetGeneric(const char* file, const char* query, const char* inTypes, const char* outTypes, ...) {
  const std::string name = ContextLine("DalGetGeneric (File: %s, Query: %s)", file, query);
  va_list args;
  va_start(args, outTypes);
  int32_t result = GenericGuard(name, [&]() -> int32_t {
    const SqlTemplate* t = FindQuery(file ? file : "", query ? query : "");
    if (!t) throw DalError(0, "Cannot find requested query.");
    // Has to come before the output loop, since both take their arguments from the same list in
    // order.
    PlacedStatement s = PlaceInputs(*t, inTypes, &args, false);
    auto rows = QueryRendered(MainConnection(), s.sql, s.params, true);
    Recordset rs(rows);
    std::vector<DalGenericArray*> arrays;
    for (const char* p = outTypes ? outTypes : ""; *p; ++p) {
      const char letter = *p;
      int32_t kind = 0;
      if (letter == 'd' || letter == 'i') kind = DAL_ARRAY_INT;
      else if (letter == 'f') kind = DAL_ARRAY_REAL;
      else if (letter == 's' || letter == 'm') kind = DAL_ARRAY_TEXT;
      else throw DalError(0, platform::Format("OUTPUT Parameter type %c not supported", letter));
      auto* a = va_arg(args, DalGenericArray*);
      // Tag and kind are checked before the array is touched. Arrays of earlier letters have
      // already been emptied when a later one fails.
      if (!a || a->magic != DalGenericArray::kMagic || a->kind != kind) throw WrongArray();
      a->ints.clear();
      a->reals.clear();
      a->texts.clear();
      if (!rows->rows.empty()) {
        a->ints.reserve(rows->rows.size());
        a->reals.reserve(rows->rows.size());
        a->texts.reserve(rows->rows.size());
      }
      arrays.push_back(a);
    }
    // Taken before the loop, which always leaves the recordset at its end.
    const int32_t result = rs.Eof() ? 0 : 1;
    for (; !rs.Eof(); rs.MoveNext()) {
      for (size_t k = 0; k < arrays.size(); ++k) {
        // Columns go by position: with "sdf" column 0 fills the texts, column 1 the integers and
        // column 2 the reals. Columns beyond the letters are ignored.
        const Value& v = rs.Field(static_cast<int>(k));
        switch (arrays[k]->kind) {
          case DAL_ARRAY_INT: arrays[k]->ints.push_back(AsInt32(v)); break;
          case DAL_ARRAY_REAL: arrays[k]->reals.push_back(AsReal(v)); break;
          default: arrays[k]->texts.push_back(AsText(v)); break;
        }
      }
    }
    return result;
  });
  va_end(args);
  return result;
}

// Returns the records affected, where 0 is a success that changed nothing, or -1 after a reported
// failure.
DAL_EXPORT int32_t dalQueryGeneric(const char* file, const char* query, const char* inTypes, ...) {
  const std::string name = ContextLine("DalQueryGeneric (File: %s, Query: %s)", file, query);
  va_list args;
  va_start(args, inTypes);
  int32_t result = GenericGuard(name, [&]() -> int32_t {
    const SqlTemplate* t = FindQuery(file ? file : "", query ? query : "");
    if (!t) throw DalError(0, "Cannot find requested query.");
    PlacedStatement s = PlaceInputs(*t, inTypes, &args, true);
    return ExecuteRendered(MainConnectionToExecute(), s.sql, s.params);
  });
  va_end(args);
  return result;
}

}  // extern "C"
