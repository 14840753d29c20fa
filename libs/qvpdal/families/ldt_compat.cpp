/*
 * Splits a compatibility list into series and code pairs, then builds an SQL condition from them.
 * The condition carries its texts as parameters in the order of their placeholders, so the SQL and
 * the parameter list must grow together.
 */
#include "libs/qvpdal/families/ldt_compat.h"

#include <string_view>

#include "libs/qvpdal/engine/sql_template.h"

namespace qvpdal {

std::vector<std::pair<std::string, std::string>> CompatibilityEntries(const char* list) {
  std::vector<std::pair<std::string, std::string>> out;
  if (!list) return out;
  std::string_view rest(list);
  while (!rest.empty()) {
    const size_t end = rest.find(':');
    // Without a further ':' `end` is npos, so the entry is all the remaining text and the loop
    // ends.
    const std::string_view entry = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (entry.empty()) continue;
    const size_t start = entry.find_first_not_of('|');
    const std::string_view series =
        start == std::string_view::npos ? std::string_view() : entry.substr(start, entry.find('|', start) - start);
    // The code: the last (length - series - 1) characters of the entry.
    const size_t codeLength = entry.size() > series.size() + 1 ? entry.size() - series.size() - 1 : 0;
    out.emplace_back(std::string(series), std::string(entry.substr(entry.size() - codeLength)));
  }
  return out;
}

bool HasCompatibilityEntries(const char* list) { return !CompatibilityEntries(list).empty(); }

desc::Condition CompatibilityCondition(const char* list, int32_t variant) {
  static const SqlTemplate kProfile1 =
      SqlTemplate::Compile("(SerieProfilo1 LIKE '%s' AND CodiceProfilo1 LIKE '%s')");
  static const SqlTemplate kProfile2 =
      SqlTemplate::Compile("(SerieProfilo2 LIKE '%s' AND CodiceProfilo2 LIKE '%s')");
  const SqlTemplate& one = variant == 2 ? kProfile2 : kProfile1;
  desc::Condition c;
  // "A|1:B|2" gives two tests joined by OR and the parameters A, 1, B, 2.
  for (const auto& [series, code] : CompatibilityEntries(list)) {
    if (!c.sql.empty()) c.sql += " OR ";
    c.sql += one.Sql();
    for (Value& v : one.Bind({Value::Text(series), Value::Text(code)}, "compatibility list"))
      c.params.push_back(std::move(v));
  }
  if (variant == 3) c.sql += (c.sql.empty() ? "" : " OR ") + std::string("(SerieProfilo1 = '' AND CodiceProfilo1 = '' AND Direzione = 1)");
  // A list without entries filters nothing (the readers choose their unfiltered query for it).
  if (c.sql.empty()) c.sql = "1 = 1";
  // The parentheses keep the OR chain together when the condition is joined to others with AND.
  c.sql = "(" + c.sql + ")";
  return c;
}

}  // namespace qvpdal
