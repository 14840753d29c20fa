#pragma once
// Compilation of a parameter table: every parameter gets its Result and Status.
#include <string>
#include <string_view>
#include <utility>

#include "model/params/param_model.h"

namespace CAMParam {

enum ParamStatus : unsigned {
  kNotCompiled = 0,
  kCompiled = 1,
  kConstraintsViolation = 10,  // out of range (DefaultValue used), or uses such a parameter
  kFormulaError = 100,
  kGenericError = 110,
};

// The value of a function keyword for the table's owner bar; without a bar the lengths and
// angles are `fallback`. False (value 0) for any other name.
std::pair<bool, double> EvaluateFunction(const CParamTable& table, std::string_view name, double fallback);
// Numbers followed by a foot or inch mark (not followed by a digit) in millimetres, "%.2lf".
std::string ConvertImperialNotation(const std::string& formula);

// Compiles the table in list order; a formula may use keywords and earlier parameters only.
// True when every parameter ended with status 1 or 10. Raises nothing.
bool CompileParams(CParamTable& table);

}  // namespace CAMParam
