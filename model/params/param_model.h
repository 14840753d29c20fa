#pragma once
// Piece parameters: the parameter record, the table of one piece, names, lookups, table
// operations, merge with renaming and the small text conversions the parameter code shares.
// Names are compared without regard to case everywhere.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QBar;

namespace CAMParam {

// One parameter: a formula over keywords and earlier parameters, or a list of numbers.
struct CParameter {
  // A fresh `Id`; throws std::runtime_error when no GUID can be made.
  CParameter();

  std::string Id;             // 36-character GUID text
  int ContentType = 0;        // 0 formula, 1 value list; other values never compile
  std::string Formula;
  std::vector<double> Values;
  std::string Name;
  bool ConstraintsEnabled = false;
  double MinValue = 0, MaxValue = 0, DefaultValue = 0;
  double Result = 0;          // computed by CompileParams; not stored in files
  unsigned Status = 0;        // 0, 1, 10, 100 or 110 (see CompileParams)

  // Every field but the Id cleared.
  void Reset();
  // Every field but the Id taken from `other`.
  void CopyValuesFrom(const CParameter& other);
  void SetFormula(const std::string& text);
  void SetValues(const std::vector<double>& list);
  // The formula of a formula parameter, else empty.
  std::string GetFormula() const;
  // Values[i] of a value list, else DefaultValue.
  double GetValueAt(int i) const;
  // A text with ";" becomes a value list: -1 (unchanged) when an item does not read, unless
  // `useDefault`, which puts `def` in its place and gives 1; otherwise 0. Any other text is the
  // formula (0).
  int SetContentText(const std::string& text, bool useDefault, double def);
  // The formula, or the numbers joined by "; ".
  std::string GetContentText() const;
};

using ParamList = std::vector<CParameter*>;

// The parameters of one piece. `Parameters` is the order of compilation, display and file;
// `Owned` holds what this table deletes. A view table points at another table's parameters
// and owns none. Copying a table copies its parameters with their Ids (the copy owns them).
class CParamTable {
 public:
  explicit CParamTable(QBar* owner = nullptr) : owner_(owner) {}
  ~CParamTable() = default;
  CParamTable(const CParamTable& other);
  CParamTable& operator=(const CParamTable& other);

  QBar* Owner() const { return owner_; }
  void SetOwner(QBar* owner) { owner_ = owner; }
  size_t Size() const { return Parameters.size(); }
  bool Empty() const { return Parameters.empty(); }
  CParameter& At(size_t i) const { return *Parameters[i]; }

  // Id at a position; `defaultText` outside the list.
  std::string GetParamIdAt(int index, const std::string& defaultText) const;
  // The named parameter exists and is a value list.
  bool IsValueListParameter(const std::string& name) const;
  // A new parameter owned by this table, entered in both lists at `index` (-1 appends).
  CParameter* Adopt(std::unique_ptr<CParameter> p, int index = -1);
  // Forgets the entry at `position`; deletes it when owned.
  void RemoveAt(size_t position);
  // Empties both lists, deleting the owned parameters.
  void Clear();

  ParamList Parameters;
  std::vector<std::unique_ptr<CParameter>> Owned;

 private:
  QBar* owner_ = nullptr;
};

// --- names
bool IsFunctionKeyword(std::string_view text);
bool IsValidParamName(std::string_view text);
// The first free of base+"0" .. base+"99" (an empty base is "Param"); false when the base is
// not a valid name or all are taken.
std::pair<bool, std::string> MakeUniqueName(const std::string& base, const std::vector<std::string>& existing);
std::pair<bool, std::string> MakeUniqueParamName(const std::string& base, const ParamList& list);
bool IsNameAvailable(const ParamList& list, const std::string& name);
bool HasParameterNamed(const ParamList& list, const std::string& name);

// --- lookups (-1 or null when absent)
// Searches positions first..last; -1 for first means 0, -1 for last the last position.
int FindParameterByName(int first, int last, const ParamList& list, const std::string& name);
int IndexOfParameterByName(const ParamList& list, const std::string& name);
int IndexOfParameterById(const ParamList& list, const std::string& id);
CParameter* FindParameterById(const ParamList& list, const std::string& id);
std::string GetParamIdByName(const CParamTable& table, const std::string& name, const std::string& defaultText);

// --- table operations
void DeleteParameters(CParamTable& table);
// Replaces the table's parameters by copies of `source`; the source Ids when `keepIds`.
void CopyParameters(CParamTable& table, const ParamList& source, bool keepIds);
CParameter* AppendParameterCopy(const CParameter& source, CParamTable& table);
CParameter* InsertParameterCopy(const CParameter& source, CParamTable& table, int index);
CParameter* AppendNewParameter(CParamTable& table, const std::string& name, const std::string& content);
CParameter* InsertNewParameter(CParamTable& table, const std::string& name, const std::string& content, int index);
void RemoveParameterAt(CParamTable& table, int position);
bool RemoveParameterById(CParamTable& table, const std::string& id);
// Swaps the parameter with the next one; false when last or absent.
bool MoveParameterDown(ParamList& list, const std::string& id);
// `result` (a view) := the parameters of `list` whose names `other` lacks.
void CollectParamsNotNamedIn(CParamTable& result, const ParamList& list, const ParamList& other);
// Same-named parameters of `table` take the source's fields (their old state copied into
// `replaced`); the others of `source` are appended with fresh Ids.
void UpdateOrAppendByName(CParamTable& table, const ParamList& source, CParamTable& replaced);
// Appends `source` to `target` with fresh Ids, renaming clashes to name+"__"+n and rewriting
// the merged formulas; the renamed ones are copied into `renamed` when given. Throws
// std::runtime_error ("Unable to compute new param name", "Duplicate parameter name found").
void MergeParameterTables(CParamTable& target, const CParamTable& source, CParamTable* renamed);
// Whole-word occurrences of `name` in a formula parameter, from `start`.
std::vector<size_t> FindNameOccurrences(const CParameter& parameter, const std::string& name, size_t start,
                                        bool caseInsensitive);
int RenameInFormula(bool caseInsensitive, CParameter& parameter, const std::string& oldName,
                    const std::string& newName);
int RenameInAllFormulas(const ParamList& list, const std::string& oldName, const std::string& newName);

// --- text conversions (numbers always with ".")
std::pair<bool, double> ParseNumber(std::string_view text);
double ParseNumberDefault(std::string_view text, double def);
// "%5.3lf".
std::string FormatNumber(double value);
// "%<decimals+2>.<decimals>lf".
std::string FormatDecimal(int decimals, double value);
// "True"/"False" in any case, blanks around allowed.
std::pair<bool, bool> ParseBool(std::string_view text);
bool ParseBoolDefault(std::string_view text, bool def);
std::string BoolToText(bool flag);
int ParseIntDefault(std::string_view text);
std::vector<std::string> SplitValueList(std::string_view text);
std::string JoinValueList(const std::vector<std::string>& items);
std::string FormatNumberList(const std::vector<double>& values);
bool IsValueListText(std::string_view text);

}  // namespace CAMParam

// A bound value text "[name] number [mm|in]": code 0 parsed, 1 name but no readable number,
// -1 no bracketed name.
struct ParamValueText {
  int code = -1;
  std::string name;
  double number = 0;
};
ParamValueText ParseParamValueText(const std::string& text);
// As above; with code 1 the number is `defaultNumber`.
ParamValueText ParseParamValueTextDefault(const std::string& text, double defaultNumber);
