/*
 * Evaluates a formula by rewriting its text until one number is left. Solve checks the characters,
 * then Reduce puts printed values in place of variable names and collapses brackets from the
 * inside out, and EvaluateFlat works off the operators of a text without brackets. Each
 * intermediate result goes back into the text, printed with 30 decimals. GetFirstUnknownVariable
 * runs the same Reduce and looks for a name in what it leaves behind.
 */
#include "msolver.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "model_env.h"
#include "platform/numbers.h"
#include "platform/reals.h"

namespace {

// Pi/180 cut to nine decimals, so SIN(30) comes out slightly below 0.5; more digits would change
// computed values.
constexpr double kDeg = 0.017453292;
using platform::kPi;
// The position is the case number in ApplyFunction, and ApplyFunctions loops over exactly nine.
// ACOS, ASIN and ATAN stand before COS, SIN and TAN because the names are found as plain
// substrings: COS would otherwise match inside ACOS.
const char* const kFunctions[] = {"ACOS", "ASIN", "ATAN", "COS", "SIN", "TAN", "PI", "SQRT", "ABS"};
constexpr size_t kMaxPrinted = 255;
constexpr size_t kMaxText = 16384;

bool IsDigitOrPoint(char c) { return (c >= '0' && c <= '9') || c == '.'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Fixed notation with 30 decimals; false when the value has no such form or is too long.
bool Print(double v, std::string& out) {
  if (!std::isfinite(v)) return false;
  std::string text = platform::FormatFixed(v, 30);
  if (text.size() > kMaxPrinted) return false;
  out = std::move(text);
  return true;
}

// The number at the start of the text as the C library reads it; 0 when none stands there,
// which `found` then tells.
double ReadNumber(std::string_view t, bool& found) {
  size_t used = 0;
  double v = platform::ParseRealPrefix(t, &used);
  found = used > 0;
  return v;
}

// PI is a factor applied to its argument, so PI(2) gives about 6.283.
double ApplyFunction(int f, double x) {
  switch (f) {
    case 0: return std::acos(x) / kDeg;
    case 1: return std::asin(x) / kDeg;
    case 2: return std::atan(x) / kDeg;
    case 3: return std::cos(x * kDeg);
    case 4: return std::sin(x * kDeg);
    case 5: return std::tan(x * kDeg);
    case 6: return x * kPi;
    case 7: return std::sqrt(x);
    default: return std::fabs(x);
  }
}

}  // namespace

void MSolver::SetFormula(const std::string& text, bool upper) {
  if (text.empty()) return;
  formula_ = text;
  if (upper)
    for (char& c : formula_)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

void MSolver::SetVariable(std::string name, double value) {
  size_t b = name.find_first_not_of(' '), e = name.find_last_not_of(' ');
  if (b == std::string::npos) return;
  name = name.substr(b, e - b + 1);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) {
      values_[i] = value;
      return;
    }
  names_.push_back(name);
  values_.push_back(value);
}

void MSolver::GetFunctionNames(std::vector<std::string>& names) {
  for (const char* f : kFunctions) names.emplace_back(f);
}

bool MSolver::CheckFormula() const {
  int open = 0, close = 0;
  for (char c : formula_) {
    bool ok = std::isalnum(static_cast<unsigned char>(c)) || std::strchr(" *+-./_()", c);
    if (!ok || c == 0) return false;
    if (c == '(') ++open;
    if (c == ')') ++close;
  }
  // Only the numbers of brackets are compared; ")(" passes here and fails in Reduce.
  return open == close;
}

// Applies the leftmost operator of the group and writes the result over it and its operands.
// Returns 1 when one was applied, -3 when none is left, -1 when the result cannot be printed or
// the text grows too long.
int MSolver::ApplyOperator(std::string& text, const char* ops) const {
  std::string t;
  for (char c : text)
    if (c != ' ') t += c;
  text = t;
  bool two = std::strlen(ops) == 4;  // "**//"
  size_t pos = std::string::npos, oplen = two ? 2 : 1;
  // Starts at 1 so that a leading sign stays part of the first number: in -5+3 the operator found
  // is the plus.
  for (size_t i = 1; i < t.size(); ++i) {
    if (two) {
      if (i + 1 < t.size() && ((t[i] == '*' && t[i + 1] == '*') || (t[i] == '/' && t[i + 1] == '/'))) {
        pos = i;
        break;
      }
    } else if (t[i] == ops[0] || t[i] == ops[1]) {
      pos = i;
      break;
    }
  }
  if (pos == std::string::npos) return -3;
  char op = t[pos];
  size_t ls = pos;
  while (ls > 0 && IsDigitOrPoint(t[ls - 1])) --ls;
  // A minus belongs to the left operand only at the start or after something that is not a number:
  // -2**2 gives 4, while in 2-3*4 the product takes 3, not -3.
  if (ls > 0 && t[ls - 1] == '-' && (ls - 1 == 0 || !IsDigitOrPoint(t[ls - 2]))) --ls;
  size_t re = pos + oplen;
  // The first character after the operator is taken whatever it is, which lets in a sign: 2*-3
  // reads -3.
  if (re < t.size()) ++re;
  while (re < t.size() && IsDigitOrPoint(t[re])) ++re;
  // A missing operand counts as 0 and a division by (nearly) 0 gives 0: stored piece parameters
  // rely on both, so they are traced rather than refused.
  bool found;
  double a = ReadNumber(std::string_view(t).substr(ls, pos - ls), found);
  if (!found) TraceZero("missing operand taken as 0");
  double b = ReadNumber(std::string_view(t).substr(pos + oplen, re - pos - oplen), found);
  if (!found) TraceZero("missing operand taken as 0");
  double r;
  // a//b is the b-th root of a: 8//3 gives about 2.
  if (two)
    r = op == '*' ? std::pow(a, b) : std::pow(a, 1.0 / b);
  else if (op == '*')
    r = a * b;
  else if (op == '/') {
    if (std::fabs(b) <= 1e-10) TraceZero("division by zero gives 0");
    r = std::fabs(b) <= 1e-10 ? 0 : a / b;
  } else if (op == '+')
    r = a + b;
  else
    r = a - b;
  std::string printed;
  if (!Print(r, printed)) return -1;
  text = t.substr(0, ls) + printed + t.substr(re);
  return text.size() > kMaxText ? -1 : 1;
}

bool MSolver::EvaluateFlat(std::string text, double& value) const {
  // The order of the groups is the precedence: 2+3*4 becomes 2+12 in the second pass and 14 in the
  // third.
  for (const char* ops : {"**//", "*/", "+-"}) {
    int r;
    std::string before;
    do {
      before = text;
      r = ApplyOperator(text, ops);
      // An operator with no left operand and a negative result gives back the same text
      // ("+-5"); it would be applied forever.
      if (r == 1 && text == before) {
        TraceZero("cannot be reduced");
        return false;
      }
    } while (r == 1);
    if (r == -1) return false;
  }
  bool found;
  value = ReadNumber(text, found);
  if (!found) TraceZero("no number left, taken as 0");
  return true;
}

bool MSolver::ApplyFunctions(std::string& text) const {
  for (int f = 0; f < 9; ++f) {
    const char* name = kFunctions[f];
    size_t n = std::strlen(name), pos;
    while ((pos = text.find(name)) != std::string::npos) {
      size_t a = pos + n;
      if (a < text.size() && text[a] == '(') break;
      size_t e = a;
      if (e < text.size()) ++e;
      while (e < text.size() && IsDigitOrPoint(text[e])) ++e;
      // Without a number after it the argument is 0: "(1)+PI*2" gives 1.
      bool found;
      double x = ReadNumber(std::string_view(text).substr(a, e - a), found);
      if (!found) TraceZero("function argument taken as 0");
      std::string printed;
      if (!Print(ApplyFunction(f, x), printed)) return false;
      text = text.substr(0, pos) + printed + text.substr(e);
    }
  }
  return true;
}

// On failure the text stays as far reduced as it got; GetFirstUnknownVariable reads it in that
// state.
int MSolver::Reduce(std::string& text) const {
  auto isBefore = [](char c) { return std::strchr(" (*+-/", c) != nullptr; };
  auto isAfter = [](char c) { return std::strchr(")*+-/", c) != nullptr; };
  for (size_t v = 0; v < names_.size(); ++v) {
    const std::string& name = names_[v];
    std::string printed;
    if (!Print(values_[v], printed)) return -1;
    size_t from = 0, pos;
    while ((pos = text.find(name, from)) != std::string::npos) {
      size_t end = pos + name.size(), k = end;
      while (k < text.size() && text[k] == ' ') ++k;
      // Only whole names are replaced, so a variable L leaves LA alone.
      bool whole = (pos == 0 || isBefore(text[pos - 1])) && (k == text.size() || isAfter(text[k]));
      if (!whole) {
        from = pos + 1;
        continue;
      }
      // A negative value needs no brackets: 5-X with X = -3 becomes 5--3.000..., which
      // ApplyOperator reads as 5 minus -3.
      text = text.substr(0, pos) + printed + text.substr(k);
      from = pos + printed.size();
      if (text.size() > kMaxText) return -1;
    }
  }
  // Function names are blanked out in a copy, so a capital that remains belongs to an unknown
  // name.
  std::string probe = text;
  for (const char* f : kFunctions) {
    size_t n = std::strlen(f), pos;
    while ((pos = probe.find(f)) != std::string::npos) probe.replace(pos, n, std::string(n, '0'));
  }
  for (char c : probe)
    if (IsUpper(c)) return -1;
  size_t close;
  // The first closing bracket and the nearest opening one before it enclose a text without
  // brackets, as EvaluateFlat needs.
  while ((close = text.find(')')) != std::string::npos) {
    size_t open = text.rfind('(', close);
    if (open == std::string::npos) return -1;
    double v;
    if (!EvaluateFlat(text.substr(open + 1, close - open - 1), v)) return -1;
    std::string printed;
    if (!Print(v, printed)) return -1;
    text = text.substr(0, open) + printed + text.substr(close + 1);
    if (!ApplyFunctions(text)) return -1;
  }
  // ApplyFunctions runs only after a bracket has collapsed, so SQRT4 without brackets still has
  // its letters here and is refused.
  for (char c : text)
    if (IsUpper(c)) return -1;
  return 1;
}

void MSolver::TraceZero(const char* what) const {
  ModelTrace("MSolver: " + formula_ + ": " + what);
}

int MSolver::Solve() {
  if (!CheckFormula()) return -1;
  std::string text = formula_;
  double v;
  if (Reduce(text) != 1 || !EvaluateFlat(text, v)) return -1;
  // Written only on success; after -1 the earlier result still stands.
  result = v;
  return 1;
}

std::optional<std::string> MSolver::GetFirstUnknownVariable() {
  if (!CheckFormula()) return std::nullopt;
  std::string text = formula_;
  if (Reduce(text) == 1) return std::nullopt;
  auto isStart = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
  auto isPart = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ' ';
  };
  for (size_t i = 0; i < text.size();) {
    if (!isStart(text[i])) {
      ++i;
      continue;
    }
    size_t e = i;
    while (e < text.size() && isPart(text[e])) ++e;
    std::string ident = text.substr(i, e - i);
    i = e;
    if (e < text.size() && text[e] == '(') continue;
    size_t b = ident.find_first_not_of(' '), l = ident.find_last_not_of(' ');
    std::string trimmed = ident.substr(b, l - b + 1);
    bool known = false;
    for (const auto& n : names_) known = known || n == trimmed;
    if (!known) return ident;
  }
  return std::nullopt;
}
