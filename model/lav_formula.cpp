// The LAV formula evaluator. Its grammar is the language's own and stored macros rely on it:
// operators of one level group to the right, '^' takes everything on its left, functions are
// recognised by the three letters before '[', and a parenthesised lone operand is an error.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lav_language.h"
#include "model_env.h"
#include "model_math.h"
#include "platform/text.h"
#include "platform/numbers.h"
#include "qbar.h"
#include "qcut.h"
#include "qprofile_base.h"

namespace {

struct Cell {
  char op;  // 0 for a number
  double value;
};

// Counts operands, operators and the closing '|' alike: 1+2 takes four cells.
constexpr size_t kMaxCells = 199;
constexpr size_t kMaxBracket = 126;
// Matches the ten characters that ParseLavWords keeps of a parameter name.
constexpr size_t kMaxIdent = 10;
constexpr size_t kMaxNumber = 79;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigitOrPoint(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// The leading number of the text; false when no number could be read.
bool ReadNumber(const std::string& t, double& v) {
  size_t used = 0;
  v = platform::ParseRealPrefix(t, &used);
  return used > 0;
}

}  // namespace

// Types 2 to 7 measure the value from the end or the middle of the bar: type 5 with value 10 on a
// length of 3000 gives 10 + 1500 = 1510. Without a bar the length last stored in formulaContext is
// used, and width and height count as 0.
double QCut::ParamFormulaValue(const LavParam& p) const {
  double L = bar ? bar->length : formulaContext[0];
  double W = bar ? bar->width : 0, H = bar ? bar->height : 0;
  switch (p.type) {
    case 2: return p.value + L;
    case 5: return p.value + L / 2;
    case 3: return p.value + W;
    case 6: return p.value + W / 2;
    case 4: return p.value + H;
    case 7: return p.value + H / 2;
    default: return p.value;
  }
}

LavParam* QCut::FindParam(std::string_view name) {
  if (!Lav.params) return nullptr;
  for (int i = 0; i < Lav.paramCount; ++i)
    if (platform::EqualsNoCase((*Lav.params)[i].name, name)) return &(*Lav.params)[i];
  return nullptr;
}

// Called for its effect on formulaContext, from which ComputeFormula takes the built-in names; the
// result is always 0. Entries 1 to 6 are zeroed before the early returns, so no values of an
// earlier profile remain, while entry 0 keeps the last length when there is no bar.
double QCut::EvaluateFormula() {
  double* c = formulaContext;
  for (int i = 1; i <= 6; ++i) c[i] = 0;
  if (!bar) return 0;
  c[0] = bar->length;
  const QProfileBase* p = bar->profile;
  if (!p) return 0;
  c[1] = p->ymin, c[2] = p->ymax, c[3] = p->zmin, c[4] = p->zmax;
  if (sideCode == 1 || sideCode == 2 || (sideCode == -1 && bar->defaultSide)) {
    p->GetRotatedExtent(c[6], c[5], -Lav.headAngle);
  } else {
    // Absolute values keep both extents positive or zero: alpha 0 gives the sizes of ymin and
    // ymax, alpha 90 those of zmin and zmax.
    double a = alpha * model_math::kPi / 180.0;
    c[5] = std::fabs(std::cos(a) * p->ymin) + std::fabs(std::sin(a) * p->zmin);
    c[6] = std::fabs(std::cos(a) * p->ymax) + std::fabs(std::sin(a) * p->zmax);
  }
  return 0;
}

// An error also returns 0, which is a valid result, so callers must test Lav.formulaError before
// the next call clears it. The temporaries are reset here and not in ComputeFormula, because its
// nested calls share them.
double QCut::EvaluateFormula(std::string_view text) {
  Lav.formulaError = 0;
  Lav.tempCount = 0;
  std::string key;
  double v = ComputeFormula(text, key);
  if (!key.empty()) {
    lastErrorKey = key;
    ShowLavError(key);
    Lav.formulaError = 1;
    return 0;
  }
  return v;
}

// Replaces each function call by a reference to its result, splits the remaining text into cells,
// reorders these into postfix and reduces them to one number. Bracket contents go through the same
// method recursively. Empty text is 0 without an error; a failure fills err and returns 0.
double QCut::ComputeFormula(std::string_view textIn, std::string& err) {
  err.clear();
  if (textIn.empty()) return 0;
  bool plain = true;
  for (char ch : textIn) plain = plain && IsDigitOrPoint(ch);
  if (plain) {
    double v;
    // Text made only of points passes the character test, but holds no number.
    bool digit = textIn.find_first_of("0123456789") != std::string_view::npos;
    if (!digit || !ReadNumber(std::string(textIn), v)) return err = "ERR_VAL_NUM", 0;
    return v;
  }
  std::string t(textIn);
  // The end mark closes the last operand and later empties the operator stack.
  t += '|';
  // Function calls, left to right.
  for (size_t open; (open = t.find('[')) != std::string::npos;) {
    // Depth counting finds the matching bracket, so calls can be nested: SIN[COS[60]] ends at the
    // second ']'.
    size_t close = open + 1;
    for (int depth = 1; close < t.size(); ++close) {
      if (t[close] == '[') ++depth;
      if (t[close] == ']' && --depth == 0) break;
    }
    if (close >= t.size()) return err = "ERR_PAR_QUADRE", 0;
    if (close - open - 1 > kMaxBracket) return err = "ERR_FORMULA_LUNGA", 0;
    double arg = ComputeFormula(std::string_view(t).substr(open + 1, close - open - 1), err);
    if (!err.empty()) return 0;
    int fn = -1;
    // Both the name test and the replacement reach three characters back from the bracket.
    if (open >= 3) {
      std::string_view three = std::string_view(t).substr(open - 3, 3);
      const auto& names = LavReservedNames();
      // The index found selects the function below, and the first match wins, so the order of the
      // reserved names matters.
      for (size_t k = 0; k < names.size() && fn < 0; ++k)
        if (platform::EqualsNoCase(three, std::string_view(names[k]).substr(0, 3))) fn = static_cast<int>(k);
    }
    if (fn < 0) return err = "ERR_FUNZ_SCONOSCIUTA", 0;
    double r;
    // Sine and cosine take degrees, but the arctangent is returned in radians: ATA[1] gives about
    // 0.785. Other reserved names hand their argument back.
    switch (fn) {
      case 0: r = std::sin(arg * model_math::kPi / 180.0); break;
      case 1: r = std::cos(arg * model_math::kPi / 180.0); break;
      case 2: r = std::atan(arg); break;
      case 3: r = std::sqrt(arg); break;
      default: r = arg; break;
    }
    // Slots start at 1 and are used up across nested calls, which leaves 49 function calls for one
    // formula.
    int n = Lav.tempCount + 1;
    if (n >= kLavMaxTemps) return err = "ERR_FUNZ_ECCESSO", 0;
    Lav.tempCount = n;
    Lav.temps[n] = r;
    char ref[16];
    std::snprintf(ref, sizeof ref, "$%02d", n);
    // Cuts from the three letters to the closing bracket: in SIN[30] open is 3 and close is 6, so
    // seven characters become $01.
    t.replace(open - 3, close - open + 4, ref);
  }
  // Cells.
  std::vector<Cell> cells;
  cells.reserve(32);
  std::string ident, number;
  // Turns the pending number or name into a number cell. At most one of the two is filled, and
  // with neither, as after ')', it adds nothing and succeeds.
  auto closeOperand = [&]() -> bool {
    if (!number.empty()) {
      double v;
      if (!ReadNumber(number, v)) return err = "ERR_VAL_NUM_FORMULA", false;
      cells.push_back({0, v});
      number.clear();
    } else if (!ident.empty()) {
      double v = 0;
      bool found = false;
      if (ident.size() == 3 && ident[0] == '$' && std::isdigit(static_cast<unsigned char>(ident[1])) &&
          std::isdigit(static_cast<unsigned char>(ident[2]))) {
        int n = (ident[1] - '0') * 10 + (ident[2] - '0');
        if (n >= 1 && n <= Lav.tempCount) v = Lav.temps[n], found = true;
      }
      if (!found) {
        static const struct { const char* name; int ctx; uint32_t flag; } builtins[] = {
            {"XMIN", -1, 0}, {"XMAX", 0, LAV_USES_LENGTH}, {"YMIN", 1, LAV_USES_PROFILE},
            {"HMIN", 1, LAV_USES_PROFILE}, {"YMAX", 2, LAV_USES_PROFILE}, {"HMAX", 2, LAV_USES_PROFILE},
            {"ZMIN", 3, LAV_USES_PROFILE}, {"WMIN", 3, LAV_USES_PROFILE}, {"ZMAX", 4, LAV_USES_PROFILE},
            {"WMAX", 4, LAV_USES_PROFILE}, {"EXTMIN", 5, LAV_USES_PROFILE},
            {"EXTMAX", 6, LAV_USES_PROFILE}, {"HEXT", 7, LAV_USES_PROFILE},
            {"WEXT", 8, LAV_USES_PROFILE}};
        // Built-in names are tried before parameters; ParseLavWords refuses parameters that would
        // be hidden by them.
        for (const auto& b : builtins) {
          if (!platform::EqualsNoCase(ident, b.name)) continue;
          const double* c = formulaContext;
          // The last two codes are differences: with ymin -20 and ymax 40, HEXT is 60.
          v = b.ctx < 0 ? 0 : b.ctx == 7 ? c[2] - c[1] : b.ctx == 8 ? c[4] - c[3] : c[b.ctx];
          Lav.usageFlags |= b.flag;
          found = true;
          break;
        }
      }
      if (!found) {
        if (const LavParam* p = FindParam(ident)) v = ParamFormulaValue(*p), found = true;
      }
      if (!found) return err = "ERR_VAR_NON_DEF_FORMULA", false;
      cells.push_back({0, v});
      ident.clear();
    }
    return true;
  };
  for (char ch : t) {
    // Digits after a letter belong to the name, so W1 is one identifier.
    if (!ident.empty() && (IsLetter(ch) || IsDigitOrPoint(ch) || ch == '$')) {
      if (ident.size() >= kMaxIdent) return err = "ERR_ID_LUNGO_FORMULA", 0;
      ident += ch;
      continue;
    }
    if (IsLetter(ch) || ch == '$') {
      // There is no implied product and no exponent notation: 2W and 1E5 are both errors.
      if (!number.empty()) return err = "ERR_VAL_NUM_FORMULA", 0;
      ident += ch;
      continue;
    }
    if (IsDigitOrPoint(ch)) {
      if (number.size() >= kMaxNumber) return err = "ERR_VAL_NUM_FORMULA", 0;
      number += ch;
      continue;
    }
    // strchr also finds the terminating zero, so a NUL character needs its own test.
    if (!std::strchr("+-*/()^|", ch) || ch == 0) return err = "ERR_OP_SCONOSCIUTO_FORMULA", 0;
    if (!closeOperand()) return 0;
    cells.push_back({ch, 0});
    if (cells.size() > kMaxCells) return err = "ERR_FORMULA_LUNGA", 0;
  }
  // Operator pass.
  std::vector<Cell> out, stack;
  auto top = [&]() -> char { return stack.empty() ? 0 : stack.back().op; };
  for (const Cell& c : cells) {
    if (!c.op) {
      out.push_back(c);
      continue;
    }
    switch (c.op) {
      case '(':
      case '*':
      case '/':
        // Nothing is popped first, which groups to the right: 8/4/2 is 8/(4/2) = 4.
        stack.push_back(c);
        break;
      case '+':
      case '-':
        // A sign needs an operand before it, so -5 is refused and has to be written 0-5.
        if (out.empty()) return err = "ERR_SINTASSI_FORMULA", 0;
        while (top() == '*' || top() == '/') out.push_back(stack.back()), stack.pop_back();
        stack.push_back(c);
        break;
      case '^':
        if (out.empty()) return err = "ERR_SINTASSI_FORMULA", 0;
        while (top() && std::strchr("*/+-", top())) out.push_back(stack.back()), stack.pop_back();
        // With '^' on the stack a later '+' does not pop it, so the exponent takes what follows:
        // 2+3^2 is 25 and 2^3+1 is 2^4 = 16.
        stack.push_back(c);
        break;
      case ')':
        // A '(' on top means no operator is left inside, so doubled parentheses such as ((1+2))
        // fail as well.
        if (stack.empty() || top() == '(') return err = "ERR_PARENTESI", 0;
        while (!stack.empty() && top() != '(') out.push_back(stack.back()), stack.pop_back();
        if (stack.empty()) return err = "ERR_PARENTESI", 0;
        stack.pop_back();
        break;
      case '|':
        // Catches only a '(' on top; one below an operator, as in (1+2, moves to the output and
        // fails in the reduction.
        if (top() == '(') return err = "ERR_PARENTESI", 0;
        while (!stack.empty()) out.push_back(stack.back()), stack.pop_back();
        break;
      default:
        return err = "ERR_SINTASSI_FORMULA", 0;
    }
  }
  // Reduction passes.
  while (out.size() > 1) {
    // Each pass replaces every number, number, operator triple it meets: 1+2*3 arrives as 1 2 3 *
    // +, becomes 1 6 + and then 7.
    std::vector<Cell> next;
    next.reserve(out.size());
    bool replaced = false;
    for (size_t i = 0; i < out.size();) {
      if (i + 2 < out.size() && !out[i].op && !out[i + 1].op && out[i + 2].op) {
        double a = out[i].value, b = out[i + 1].value, r;
        switch (out[i + 2].op) {
          case '+': r = a + b; break;
          case '-': r = a - b; break;
          case '*': r = a * b; break;
          case '/': r = a / b; break;
          case '^': r = std::pow(a, b); break;
          default: return err = "ERR_SINTASSI_FORMULA", 0;
        }
        next.push_back({0, r});
        i += 3;
        replaced = true;
      } else {
        next.push_back(out[i++]);
      }
    }
    // A pass that reduces nothing would repeat forever; it means a missing operand, as in 3*.
    if (!replaced) return err = "ERR_SINTASSI_FORMULA", 0;
    out.swap(next);
  }
  // A formula of one operator, such as *, skips the passes and is caught here.
  if (out.size() != 1 || out[0].op) return err = "ERR_SINTASSI_FORMULA", 0;
  // A division by zero or a power without a real value has no place in a contour.
  if (!std::isfinite(out[0].value)) return err = "ERR_VAL_NUM_FORMULA", 0;
  return out[0].value;
}
