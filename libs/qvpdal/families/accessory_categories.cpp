#include "libs/qvpdal/families/accessory_categories.h"

#include <string_view>

namespace qvpdal {

namespace {
constexpr size_t kCategoryWidth = 29;  // the column Categoria

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}
}  // namespace

std::vector<std::string> CategoryCodes(const char* list) {
  std::vector<std::string> codes;
  std::string_view rest = list ? std::string_view(list) : std::string_view();
  if (Trim(rest).empty()) return codes;
  while (true) {
    const size_t comma = rest.find(',');
    std::string_view code = Trim(rest.substr(0, comma));
    if (code.size() >= 2 && code.front() == '\'' && code.back() == '\'') code = code.substr(1, code.size() - 2);
    if (code.empty() || code.size() > kCategoryWidth || code.find_first_of("'\";") != std::string_view::npos)
      throw DalError(kErrorFail, "The category selection is not a list of category codes: " + std::string(list));
    codes.emplace_back(code);
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  return codes;
}

desc::Condition CategoryCondition(const char* list, int32_t) {
  desc::Condition c;
  for (std::string& code : CategoryCodes(list)) {
    c.sql += c.sql.empty() ? "Categoria IN (?" : ", ?";
    c.params.push_back(Value::Text(code));
  }
  c.sql = c.sql.empty() ? "1 = 0" : c.sql + ")";
  return c;
}

}  // namespace qvpdal
