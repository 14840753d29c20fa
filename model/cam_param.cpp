/*
 * Looks up parameters by name or id, works out those given by formulas and reads a bracketed name
 * with its value from text. Names and ids compare without regard to case, and the first match
 * wins. Compiling writes its results into the value field, from which other formulas and
 * GetListValue read them.
 */
#include "cam_param.h"

#include <cstdlib>

#include "msolver.h"
#include "platform/text.h"
#include "platform/numbers.h"

namespace CAMParam {

std::string CParamTable::GetParamIdByName(const std::string& name, const std::string& def) const {
  for (const auto& p : params)
    if (platform::EqualsNoCase(p.name, name)) return p.id;
  return def;
}

const CAMParameter* FindByLeadingId(const std::vector<CAMParameter>& params, const std::string& id) {
  for (const auto& p : params)
    if (platform::EqualsNoCase(p.id, id)) return &p;
  return nullptr;
}

// An index outside the list, or a kind other than 1, falls back to the single value.
double GetListValue(const CAMParameter& p, int index) {
  if (p.kind == 1 && index >= 0 && index < static_cast<int>(p.values.size())) return p.values[index];
  return p.value;
}

bool CompileParams(CParamTable& table) {
  auto& ps = table.params;
  // Solve formulas repeatedly until nothing changes: a formula can use parameters after it.
  std::vector<bool> done(ps.size());
  for (size_t i = 0; i < ps.size(); ++i) done[i] = ps[i].formula.empty();
  // A pass with progress settles at least one formula, so size + 1 passes suffice. With A = B + 1
  // standing before B = 2, the first pass skips A and solves B, the second gives A = 3.
  for (size_t pass = 0; pass <= ps.size(); ++pass) {
    bool progress = false, pending = false;
    for (size_t i = 0; i < ps.size(); ++i) {
      if (done[i]) continue;
      MSolver s;
      s.SetFormula(ps[i].formula, true);
      bool blocked = false;
      for (size_t guard = 0; guard <= ps.size(); ++guard) {
        auto unknown = s.GetFirstUnknownVariable();
        if (!unknown) break;
        std::string n(platform::Trim(*unknown));
        size_t k = 0;
        while (k < ps.size() && !platform::EqualsNoCase(ps[k].name, n)) ++k;
        // A name that no parameter has fails the whole table; results written before that stay.
        if (k == ps.size()) return false;
        if (!done[k]) {
          blocked = true;
          break;
        }
        s.SetVariable(n, ps[k].value);
      }
      if (blocked) {
        pending = true;
        continue;
      }
      if (s.Solve() != 1) return false;
      ps[i].value = s.result;
      done[i] = true;
      progress = true;
    }
    if (!pending) return true;
    if (!progress) return false;  // formulas that depend on each other
  }
  return false;
}

void CopyParameters(std::vector<CAMParameter>& target, const std::vector<CAMParameter>& source) {
  target = source;
}

// Text "[L] 12.5" gives name L, value 12.5 and 1; "[L]" alone gives def and 0; "12.5" without
// brackets gives -1.
int ParseParamValueTextDefault(const std::string& text, std::string& name, double& value,
                               double def) {
  std::string t(platform::Trim(text));
  size_t open = t.find('['), close = t.find(']');
  if (open != 0 || close == std::string::npos || close < open) return -1;
  name = std::string(platform::Trim(std::string_view(t).substr(1, close - 1)));
  if (name.empty()) return -1;
  std::string rest;
  for (char c : t.substr(close + 1))
    if (c != ' ') rest += c;
  if (rest.empty()) {
    value = def;
    return 0;
  }
  size_t used = 0;
  value = platform::ParseRealPrefix(rest, &used);
  if (used == 0 || used < rest.size()) return -1;
  return 1;
}

}  // namespace CAMParam
