#pragma once
// Formula solver over named real variables, by text substitution; angles in degrees.
// Used by the piece parameters, whose formulas name other parameters.
#include <optional>
#include <string>
#include <vector>

class MSolver {
 public:
  MSolver() = default;
  virtual ~MSolver() = default;

  // An empty text leaves the formula unchanged; with `upper` a-z become A-Z.
  void SetFormula(const std::string& text, bool upper = true);
  const std::string& GetFormula() const { return formula_; }
  // Trims and upper-cases the name; an existing name gets the new value, a new one is appended.
  void SetVariable(std::string name, double value);
  // The first name the formula uses that is neither a variable nor a function, or nullopt.
  std::optional<std::string> GetFirstUnknownVariable();
  // 1 with `result` set, -1 for an invalid formula, an unknown name, a value that cannot be
  // printed (not finite, or longer than 255 characters) or a text that cannot be reduced. A
  // missing operand counts as 0 and a division by 0 gives 0, each with a trace line naming the
  // formula. The formula text is left as it was.
  int Solve();
  static void GetFunctionNames(std::vector<std::string>& names);

  double result = 0;

 private:
  bool CheckFormula() const;
  int Reduce(std::string& text) const;
  bool EvaluateFlat(std::string text, double& value) const;
  int ApplyOperator(std::string& text, const char* ops) const;
  bool ApplyFunctions(std::string& text) const;
  // A trace line naming the formula, for a value read as 0 where the text gave none.
  void TraceZero(const char* what) const;

  std::string formula_;
  std::vector<std::string> names_;
  std::vector<double> values_;
};
