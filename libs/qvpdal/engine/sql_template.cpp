/*
 * Turns a printf-style query text into SQL with ? markers plus the values to bind to them. Compile
 * cuts the text into pieces and records one Placeholder per conversion, with a piece's index
 * naming its placeholder; both lists follow the order of the text. Render joins the pieces again,
 * and the Bind functions convert the caller's values in that same order, so markers and values
 * line up. Placeholders inside quotes are bound as formatted text, and values in LIKE patterns are
 * escaped.
 */
#include "libs/qvpdal/engine/sql_template.h"

#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <locale.h>

#include "libs/qvpdal/engine/dal_error.h"
#include "platform/numbers.h"

namespace qvpdal {

namespace {

// Parses one conversion at text[pos] == '%'; returns its length, 0 for "%%", throws when unusable.
size_t ParseConversion(std::string_view text, size_t pos, Placeholder& out) {
  // For "%-5ld" this collects "-5", skips the l, and yields kind Int, format "%-5lld" and a length
  // of 5.
  size_t i = pos + 1;
  if (i < text.size() && text[i] == '%') return 0;
  std::string flagsWidth;
  while (i < text.size() && std::string_view("-+ #0'").find(text[i]) != std::string_view::npos)
    flagsWidth += text[i++];
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') flagsWidth += text[i++];
  if (i < text.size() && text[i] == '.') {
    flagsWidth += text[i++];
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') flagsWidth += text[i++];
  }
  if (i < text.size() && text[i] == '*')
    throw DalError(kErrorFail, "Query text: a placeholder with '*' cannot take a bound value.");
  // Length modifiers carry no meaning once values are bound.
  while (i < text.size() && std::string_view("hlLqjztI").find(text[i]) != std::string_view::npos) {
    // I64 and I32 are taken whole; otherwise their first digit would be read as the conversion
    // character.
    if (text[i] == 'I' && text.substr(i, 3) == "I64") i += 3;
    else if (text[i] == 'I' && text.substr(i, 3) == "I32") i += 3;
    else ++i;
  }
  if (i >= text.size()) throw DalError(kErrorFail, "Query text: a placeholder is cut off at the end.");
  const char conv = text[i];
  if (std::string_view("diouxXc").find(conv) != std::string_view::npos) {
    out.kind = ValueKind::Int;
    // The format is given ll because integers are passed to it as long long. %c is treated as a
    // number, so 65 gives "65" and not "A".
    out.format = "%" + flagsWidth + "ll" + (conv == 'c' ? 'd' : conv);
  } else if (std::string_view("eEfFgGaA").find(conv) != std::string_view::npos) {
    out.kind = ValueKind::Real;
    out.format = "%" + flagsWidth + conv;
  } else if (conv == 's' || conv == 'S') {
    out.kind = ValueKind::Text;
    out.format = "%" + flagsWidth + "s";
  } else {
    throw DalError(kErrorFail, std::string("Query text: unsupported placeholder %") + conv + ".");
  }
  out.original = std::string(text.substr(pos, i + 1 - pos));
  return i + 1 - pos;
}

template <typename T>
std::string FormatC(const std::string& format, T value) {
  // Changes the locale of the calling thread alone; it must be put back before returning.
  locale_t previous = uselocale(platform::CNumericLocale());
  char buffer[512];
  int n = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
  std::string out;
  if (n >= 0 && static_cast<size_t>(n) < sizeof buffer) {
    out.assign(buffer, static_cast<size_t>(n));
  } else if (n >= 0) {
    // snprintf reports the length needed without the terminator. A result of 600 characters does
    // not fit the buffer, so it is printed again into 601 bytes and cut back to 600. A negative
    // result gives an empty string.
    out.resize(static_cast<size_t>(n) + 1);
    std::snprintf(out.data(), out.size(), format.c_str(), value);
    out.resize(static_cast<size_t>(n));
  }
  uselocale(previous);
  return out;
}

DalError Mismatch() { return DalError(kErrorTypeMismatch, "Type mismatch."); }

// The cast matters because isalnum is undefined for negative char values, such as accented letters
// where char is signed.
bool IdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The SQL so far ends with the keyword LIKE (or ILIKE): what comes next is a pattern.
bool EndsWithLike(std::string_view sql) {
  while (!sql.empty() && std::isspace(static_cast<unsigned char>(sql.back()))) sql.remove_suffix(1);
  if (sql.size() < 4) return false;
  std::string_view word = sql.substr(sql.size() - 4);
  for (size_t n = 0; n < 4; ++n) {
    if (std::toupper(static_cast<unsigned char>(word[n])) != "LIKE"[n]) return false;
  }
  sql.remove_suffix(4);
  if (!sql.empty() && std::toupper(static_cast<unsigned char>(sql.back())) == 'I') sql.remove_suffix(1);
  // What precedes the keyword must not be part of an identifier: "name ILIKE" counts, "UNLIKE" and
  // "a_like" do not.
  return sql.empty() || !IdentifierChar(sql.back());
}

// The template goes on with an ESCAPE clause of its own at `pos`.
bool EscapeFollows(std::string_view text, size_t pos) {
  while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
  // Relies on pos not being beyond the end of the text, or the subtraction would wrap.
  if (text.size() - pos < 6) return false;
  for (size_t n = 0; n < 6; ++n) {
    if (std::toupper(static_cast<unsigned char>(text[pos + n])) != "ESCAPE"[n]) return false;
  }
  // Requires the word to end here, so "ESCAPED" is not taken for the clause.
  return text.size() - pos == 6 || !IdentifierChar(text[pos + 6]);
}

// The SQL receives a single backslash between the quotes. It must stay the same character that
// EscapeLike puts in front of wildcards.
constexpr const char* kLikeEscape = " ESCAPE '\\'";

// A value of a LIKE pattern, escaped to match as written; "%" alone stays the pattern of all.
Value EscapeLike(Value v) {
  // The text 50%_a becomes 50\%\_a. NULL passes through unchanged.
  if (v.kind != Value::Kind::Text || v.s == "%") return v;
  std::string out;
  out.reserve(v.s.size());
  for (char c : v.s) {
    if (c == '\\' || c == '%' || c == '_') out += '\\';
    out += c;
  }
  v.s = std::move(out);
  return v;
}

}  // namespace

Value ConvertForPlaceholder(const Placeholder& p, const Value& v) {
  using K = Value::Kind;
  // NULL stays NULL for each kind of placeholder, before any format or mismatch check.
  if (v.kind == K::Null) return v;
  if (p.like) {
    // Converts first through a copy with the flag off, then escapes, so the escaping sees the
    // formatted text and is applied once.
    Placeholder plain = p;
    plain.like = false;
    return EscapeLike(ConvertForPlaceholder(plain, v));
  }
  if (p.inLiteral || p.kind == ValueKind::Text) {
    switch (p.kind) {
      case ValueKind::Text:
        // A plain %s returns the value as it is; a format such as "%.3s" is applied, turning
        // "ABCDE" into "ABC".
        if (v.kind == K::Text) return p.format == "%s" ? v : Value::Text(FormatC(p.format, v.s.c_str()));
        if (v.kind == K::Int) return Value::Text(FormatC("%lld", static_cast<long long>(v.i)));
        return Value::Text(FormatC("%.15g", v.d));
      case ValueKind::Int:
        // The placeholder stood inside quotes, so the number is bound as text with its format:
        // '%05d' with 42 gives "00042".
        if (v.kind == K::Int) return Value::Text(FormatC(p.format, static_cast<long long>(v.i)));
        // llround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        if (v.kind == K::Real) return Value::Text(FormatC(p.format, static_cast<long long>(std::llround(v.d))));
        throw Mismatch();
      case ValueKind::Real:
        if (v.kind == K::Real) return Value::Text(FormatC(p.format, v.d));
        if (v.kind == K::Int) return Value::Text(FormatC(p.format, static_cast<double>(v.i)));
        throw Mismatch();
    }
  }
  // Outside quotes the number itself is bound and flags or width have no effect: %05d with 42
  // binds 42.
  if (p.kind == ValueKind::Int) {
    if (v.kind == K::Int) return v;
    if (v.kind == K::Real) return Value::Int(std::llround(v.d));
    throw Mismatch();
  }
  if (v.kind == K::Real) return v;
  if (v.kind == K::Int) return Value::Real(static_cast<double>(v.i));
  throw Mismatch();
}

SqlTemplate SqlTemplate::Compile(std::string_view text, bool raw) {
  SqlTemplate t;
  // Raw text is kept as one piece with its % signs untouched; having no placeholders, it makes
  // Bind accept just an empty value list.
  if (raw) {
    t.pieces_.push_back({Piece::Sql, std::string(text)});
    t.sql_ = std::string(text);
    return t;
  }
  std::string sql;
  auto flushSql = [&] {
    if (!sql.empty()) t.pieces_.push_back({Piece::Sql, std::move(sql)});
    // A moved-from string has unspecified content, so it is cleared before being filled again.
    sql.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '%') {
      Placeholder p{};
      size_t length = ParseConversion(text, i, p);
      if (length == 0) {
        sql += '%';
        i += 2;
        continue;
      }
      p.inLiteral = false;
      // Must be tested before flushSql, which empties the text that EndsWithLike looks at.
      p.like = EndsWithLike(sql) && !EscapeFollows(text, i + length);
      flushSql();
      // The index is the list size before the push below, so the two pushes have to stay together
      // and in this order.
      t.pieces_.push_back({Piece::Param, p.original, static_cast<int>(t.placeholders_.size())});
      t.placeholders_.push_back(p);
      i += length;
      // Starts the next SQL piece, so "LIKE %s" becomes "LIKE ? ESCAPE '\'".
      if (p.like) sql += kLikeEscape;
      continue;
    }
    if (c != '\'') {
      sql += c;
      ++i;
      continue;
    }
    // A string literal: split it into its texts and placeholders.
    struct Part { bool param; std::string text; Placeholder p; };
    std::vector<Part> parts;
    std::string current;
    size_t j = i + 1;
    while (j < text.size()) {
      if (text[j] == '\'') {
        if (j + 1 < text.size() && text[j + 1] == '\'') {
          // Stays doubled because the text is put back between quotes later.
          current += "''";
          j += 2;
          continue;
        }
        break;
      }
      if (text[j] == '%') {
        Placeholder p{};
        size_t length = ParseConversion(text, j, p);
        if (length == 0) {
          current += '%';
          j += 2;
          continue;
        }
        p.inLiteral = true;
        if (!current.empty()) parts.push_back({false, std::move(current), {}});
        current.clear();
        parts.push_back({true, {}, p});
        j += length;
        continue;
      }
      current += text[j++];
    }
    if (!current.empty()) parts.push_back({false, std::move(current), {}});
    // Moves past the closing quote, so that the ESCAPE test below looks at what follows the
    // literal.
    i = j < text.size() ? j + 1 : j;
    bool anyParam = false;
    for (const Part& part : parts) anyParam |= part.param;
    const bool like = anyParam && EndsWithLike(sql) && !EscapeFollows(text, i);
    // Just the values are marked for escaping; wildcards written in the template keep working. In
    // LIKE '%s%%' the value a_b matches as written, followed by anything.
    for (Part& part : parts) part.p.like = like && part.param;
    if (!anyParam) {
      // A literal without placeholders rejoins the running SQL, with %% already reduced to %.
      sql += '\'';
      for (const Part& part : parts) sql += part.text;
      sql += '\'';
      continue;
    }
    flushSql();
    // A literal that is one placeholder becomes a bare ?, without its quotes, since a marker
    // inside quotes would be plain text. The piece keeps the quoted form for a partial render.
    if (parts.size() == 1) {
      Placeholder p = parts[0].p;
      t.pieces_.push_back({Piece::Param, "'" + p.original + "'", static_cast<int>(t.placeholders_.size()), true});
      t.placeholders_.push_back(p);
      if (like) sql += kLikeEscape;
      continue;
    }
    // Mixed literals become a concatenation: 'A%sB' turns into ('A' || ? || 'B'). The parentheses
    // keep it one operand of the surrounding expression.
    t.pieces_.push_back({Piece::LiteralOpen, "("});
    for (size_t k = 0; k < parts.size(); ++k) {
      if (k > 0) t.pieces_.push_back({Piece::LiteralText, " || "});
      if (parts[k].param) {
        t.pieces_.push_back(
            {Piece::Param, "'" + parts[k].p.original + "'", static_cast<int>(t.placeholders_.size()), true});
        t.placeholders_.push_back(parts[k].p);
      } else {
        t.pieces_.push_back({Piece::LiteralText, "'" + parts[k].text + "'"});
      }
    }
    t.pieces_.push_back({Piece::LiteralClose, ")"});
    if (like) sql += kLikeEscape;
  }
  flushSql();
  // Needs the last run of SQL flushed first. The null argument renders each placeholder as a
  // marker.
  t.sql_ = t.Render(nullptr);
  return t;
}

std::string SqlTemplate::Render(const std::vector<bool>* bound) const {
  std::string out;
  for (const Piece& piece : pieces_) {
    if (piece.kind == Piece::Param) {
      // Without a list each placeholder counts as bound. A list must have a flag for each
      // placeholder, as it is indexed directly; a false flag puts the template's own text back.
      const bool use = !bound || (*bound)[static_cast<size_t>(piece.index)];
      if (use) {
        out += '?';
      } else if (piece.wholeLiteral) {
        out += piece.text;  // the literal as written, quotes included
      } else {
        out += piece.text;
      }
    } else {
      out += piece.text;
    }
  }
  return out;
}

std::string SqlTemplate::RenderPartial(const std::vector<bool>& bound) const { return Render(&bound); }

std::vector<Value> SqlTemplate::Bind(const std::vector<Value>& values, std::string_view queryId) const {
  // The counts must match exactly, since values are paired with placeholders by position alone.
  if (values.size() != placeholders_.size()) {
    throw DalError(kErrorFail, "Query " + std::string(queryId) + " has " + std::to_string(placeholders_.size()) +
                                   " placeholders for " + std::to_string(values.size()) + " values.");
  }
  std::vector<Value> out;
  out.reserve(values.size());
  for (size_t n = 0; n < values.size(); ++n) out.push_back(ConvertForPlaceholder(placeholders_[n], values[n]));
  return out;
}

std::vector<Value> SqlTemplate::BindPartial(const std::vector<bool>& bound, const std::vector<Value>& values) const {
  std::vector<Value> out;
  for (size_t n = 0; n < placeholders_.size() && n < bound.size(); ++n) {
    // `values` is indexed by placeholder number, not packed: flags true, false, true take values 0
    // and 2. The result then fits the markers of RenderPartial for the same flags.
    if (bound[n]) out.push_back(ConvertForPlaceholder(placeholders_[n], values[n]));
  }
  return out;
}

std::pair<std::string, std::vector<Value>> SqlTemplate::BindFragments(const std::vector<Value>& values,
                                                                    const std::vector<Fragment>& fragments,
                                                                    std::string_view queryId) const {
  // Also checks the count, so the caller passes a value even for a placeholder that a fragment
  // replaces; that value is dropped below.
  std::vector<Value> bound = Bind(values, queryId);
  std::vector<const Fragment*> at(placeholders_.size(), nullptr);
  for (const Fragment& f : fragments) {
    // A fragment inserts SQL, which inside quotes would be mere literal text, so just an unquoted
    // text placeholder may take one. Indexes count from 0, the message from 1.
    if (f.index >= placeholders_.size() || placeholders_[f.index].inLiteral ||
        placeholders_[f.index].kind != ValueKind::Text)
      throw DalError(kErrorFail, "Query " + std::string(queryId) + ": placeholder " + std::to_string(f.index + 1) +
                                     " must be a %s outside quotes, to take a condition.");
    // Points into the caller's list; if two fragments name the same placeholder, the later one is
    // used.
    at[f.index] = &f;
  }
  std::string sql;
  for (const Piece& piece : pieces_) {
    if (piece.kind != Piece::Param) {
      sql += piece.text;
    } else if (const Fragment* f = at[static_cast<size_t>(piece.index)]) {
      sql += f->sql;
    } else {
      sql += '?';
    }
  }
  std::vector<Value> params;
  params.reserve(bound.size());
  // Follows the order of the markers in the text. If placeholder 0 takes "a = ? AND b = ?" with
  // two values, these come first and the value of placeholder 1 becomes the third.
  for (size_t n = 0; n < bound.size(); ++n) {
    if (at[n]) {
      params.insert(params.end(), at[n]->params.begin(), at[n]->params.end());
    } else {
      params.push_back(std::move(bound[n]));
    }
  }
  return {std::move(sql), std::move(params)};
}

}  // namespace qvpdal
