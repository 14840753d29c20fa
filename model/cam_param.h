#pragma once
// Piece parameters of a bar: named values, value lists and formulas over other parameters.
#include <string>
#include <vector>

class QBar;

namespace CAMParam {

struct CAMParameter {
  std::string id;            // identifier, unique in the table
  std::string name;          // name shown and typed ("[name]" in position texts)
  int kind = 0;              // 0 value, 1 value list
  double value = 0;
  std::vector<double> values;  // the list of a value-list parameter
  std::string formula;       // empty, or a formula over other parameters' names
};

class CParamTable {
 public:
  explicit CParamTable(QBar* owner = nullptr) : owner_(owner) {}
  QBar* Owner() const { return owner_; }
  void SetOwner(QBar* owner) { owner_ = owner; }
  // The identifier of the parameter with that name (case-insensitive), or `def`.
  std::string GetParamIdByName(const std::string& name, const std::string& def) const;

  std::vector<CAMParameter> params;

 private:
  QBar* owner_ = nullptr;
};

// The parameter whose identifier equals `id` (case-insensitive), or null.
const CAMParameter* FindByLeadingId(const std::vector<CAMParameter>& params, const std::string& id);
// The index-th value of a value list (kind 1, index inside), else the parameter's value.
double GetListValue(const CAMParameter& p, int index);
// Evaluates the formulas of the table in dependence order; false when one cannot be solved.
bool CompileParams(CParamTable& table);
void CopyParameters(std::vector<CAMParameter>& target, const std::vector<CAMParameter>& source);
// Splits "[name]+5" into the name and the offset (`def` when no number follows);
// negative result when the text is not a parameter reference.
int ParseParamValueTextDefault(const std::string& text, std::string& name, double& value,
                               double def = 0);

}  // namespace CAMParam
