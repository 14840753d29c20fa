#pragma once
// A query text of the query files is a printf-style template. It is compiled once into SQL with a
// parameter marker for every placeholder, so that no value is ever pasted into a statement:
// - outside string literals: %d / %i (integer), %f / %e / %g (real), %s (text) become '?';
// - a literal that is exactly one placeholder ('%s', '%d') becomes one text parameter;
// - a literal that mixes text and placeholders ('%s%%') becomes a concatenation ('' || ? || '%');
// - %% is a percent sign. A raw template (a query used unformatted) is taken as it stands;
// - the pattern of a LIKE gets ESCAPE '\' (unless the template has an ESCAPE of its own), and a
//   value bound into it has its '\', '%' and '_' escaped: a value is matched as it is written. The
//   one exception is the value "%" alone, which stands for every value.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/odbc/odbc.h"

namespace qvpdal {

using platform::odbc::Value;

enum class ValueKind : uint8_t { Int, Real, Text };

struct Placeholder {
  ValueKind kind;
  std::string original; // the conversion as written, "%d", "%5.2f", "%ld"
  std::string format;   // the same for this engine's formatting: int as "ll", real as double
  bool inLiteral;       // stands inside a string literal: always bound as text
  bool like = false;    // part of a LIKE pattern: its text value is escaped
};

class SqlTemplate {
 public:
  // Compiles a template; throws DalError (kErrorFail) for a conversion the engine cannot bind.
  static SqlTemplate Compile(std::string_view text, bool raw = false);

  const std::vector<Placeholder>& Placeholders() const { return placeholders_; }
  // The SQL with every placeholder as a marker.
  const std::string& Sql() const { return sql_; }
  // The SQL with only the chosen placeholders as markers, the others left as written.
  std::string RenderPartial(const std::vector<bool>& bound) const;
  // Parameter values for a full value list, checked and converted for each placeholder's kind.
  std::vector<Value> Bind(const std::vector<Value>& values, std::string_view queryId) const;
  // The same for the chosen placeholders only (values given in placeholder order).
  std::vector<Value> BindPartial(const std::vector<bool>& bound, const std::vector<Value>& values) const;

  // A condition that the library builds (a list of alternatives), put in the place of one text
  // placeholder outside literals: its SQL with markers of its own, and their values.
  struct Fragment {
    size_t index;
    std::string sql;
    std::vector<Value> params;
  };
  // The statement and its parameters with the fragments in their places; the other placeholders
  // are bound from `values` as by Bind().
  std::pair<std::string, std::vector<Value>> BindFragments(const std::vector<Value>& values,
                                                           const std::vector<Fragment>& fragments,
                                                           std::string_view queryId) const;

 private:
  struct Piece {
    enum Kind : uint8_t { Sql, Param, LiteralOpen, LiteralText, LiteralClose } kind;
    std::string text;     // Sql / LiteralText: the text; Param: the original placeholder text
    int index = -1;       // Param: placeholder index
    bool wholeLiteral = false;
  };
  std::string Render(const std::vector<bool>* bound) const;
  std::vector<Piece> pieces_;
  std::vector<Placeholder> placeholders_;
  std::string sql_;
};

// One value converted for a placeholder (text formatting uses the C locale).
Value ConvertForPlaceholder(const Placeholder& p, const Value& v);

}  // namespace qvpdal
