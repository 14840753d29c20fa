/*
 * Holds the parameter tables of pieces and the operations that edit, search, merge and convert
 * them to and from text. A table keeps two lists: raw pointers in working order and the owning
 * pointers that decide lifetime; Adopt fills both, while a view fills just the first. Lookups scan
 * the pointer list and return the first match, and the table operations build on them. Merging
 * joins these parts: it copies the source, finds free names, rewrites the copied formulas by whole
 * words and then appends. The number conversions below also serve the formula compiler.
 */
#include "model/params/param_model.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/guid.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace CAMParam {

namespace {

// EvaluateFunction answers to these same names, so the two must change together. It is asked
// before the parameters are, so a keyword missing here could be given to a parameter that no
// formula would reach.
constexpr const char* kKeywords[] = {"MIN",  "MID",  "MAX",    "WMIN",   "WMID",   "WMAX",  "HMIN",
                                     "HMID", "HMAX", "ANG1SX", "ANG1DX", "ANG2SX", "ANG2DX"};

// Decides both which names are valid and where a word ends when formulas are searched, so a change
// here affects renaming as well.
bool IsNameChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

std::string NewIdText() {
  // The system's UUID text is lower-case.
  return platform::ToLower(CMGuid::New().ToString());
}

std::vector<std::string> NamesOf(const ParamList& list) {
  std::vector<std::string> names;
  names.reserve(list.size());
  for (const CParameter* p : list) names.push_back(p->Name);
  return names;
}

}  // namespace

// ---- CParameter -------------------------------------------------------------------------------

CParameter::CParameter() : Id(NewIdText()) {
  // GUID text is 32 hex digits and 4 hyphens; any other length means that no usable Id was made.
  if (Id.size() != 36) throw std::runtime_error("Unable to convert guid to string");
}

void CParameter::Reset() {
  // The fresh object brings an Id of its own, so the old one is set aside and put back.
  std::string id = std::move(Id);
  *this = CParameter();
  Id = std::move(id);
}

void CParameter::CopyValuesFrom(const CParameter& other) {
  // Result and Status come along with the other fields, so a copy shows the source's last
  // compilation until it is compiled itself.
  std::string id = Id;
  *this = other;
  Id = std::move(id);
}

// Empties the other kind of content, as SetValues does in turn, so a parameter set through these
// two holds one kind at a time.
void CParameter::SetFormula(const std::string& text) {
  ContentType = 0;
  Formula = text;
  Values.clear();
}

void CParameter::SetValues(const std::vector<double>& list) {
  ContentType = 1;
  Values = list;
  Formula.clear();
}

std::string CParameter::GetFormula() const { return ContentType == 0 ? Formula : std::string(); }

// The fallback also covers an empty list, which is how such a parameter still compiles to a
// number.
double CParameter::GetValueAt(int i) const {
  if (ContentType == 1 && i >= 0 && i < static_cast<int>(Values.size())) return Values[i];
  return DefaultValue;
}

int CParameter::SetContentText(const std::string& text, bool useDefault, double def) {
  if (!IsValueListText(text)) {
    SetFormula(text);
    return 0;
  }
  std::vector<double> list;
  int result = 0;
  // Values are gathered in a local list and stored after the loop, so the early return leaves the
  // old content in place. "10;20;" has an empty third item, which counts as unreadable.
  for (const std::string& item : SplitValueList(text)) {
    auto [ok, v] = ParseNumber(item);
    if (!ok) {
      if (!useDefault) return -1;
      v = def;
      result = 1;
    }
    list.push_back(v);
  }
  SetValues(list);
  return result;
}

std::string CParameter::GetContentText() const {
  if (ContentType == 0) return Formula;
  if (ContentType == 1) return FormatNumberList(Values);
  return {};
}

// ---- CParamTable ------------------------------------------------------------------------------

CParamTable::CParamTable(const CParamTable& other) : owner_(other.owner_) {
  CopyParameters(*this, other.Parameters, true);
}

CParamTable& CParamTable::operator=(const CParamTable& other) {
  // Unlike the copy constructor, assignment leaves owner_ alone, so the table stays with its own
  // bar when it takes another table's parameters.
  if (this != &other) CopyParameters(*this, other.Parameters, true);
  return *this;
}

std::string CParamTable::GetParamIdAt(int index, const std::string& defaultText) const {
  if (index < 0 || index >= static_cast<int>(Parameters.size())) return defaultText;
  return Parameters[index]->Id;
}

bool CParamTable::IsValueListParameter(const std::string& name) const {
  const int i = IndexOfParameterByName(Parameters, name);
  return i >= 0 && Parameters[i]->ContentType == 1;
}

CParameter* CParamTable::Adopt(std::unique_ptr<CParameter> p, int index) {
  CParameter* raw = p.get();
  Owned.push_back(std::move(p));
  // An index equal to the size also appends. Owned is filled in order of adoption whatever the
  // index, so positions in the two lists need not agree.
  if (index < 0 || index >= static_cast<int>(Parameters.size()))
    Parameters.push_back(raw);
  else
    Parameters.insert(Parameters.begin() + index, raw);
  return raw;
}

void CParamTable::RemoveAt(size_t position) {
  if (position >= Parameters.size()) return;
  CParameter* p = Parameters[position];
  Parameters.erase(Parameters.begin() + static_cast<std::ptrdiff_t>(position));
  // Searched by address because the two lists may be ordered differently. In a view nothing is
  // found and the parameter lives on with its owner.
  auto owned = std::find_if(Owned.begin(), Owned.end(), [p](const auto& o) { return o.get() == p; });
  if (owned != Owned.end()) Owned.erase(owned);
}

void CParamTable::Clear() {
  Parameters.clear();
  Owned.clear();
}

// ---- names ------------------------------------------------------------------------------------

bool IsFunctionKeyword(std::string_view text) {
  for (const char* k : kKeywords)
    if (platform::EqualsNoCase(text, k)) return true;
  return false;
}

// "Len_1" passes; an empty text, "1Len", "a-b" and "max" do not.
bool IsValidParamName(std::string_view text) {
  if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
  if (!std::all_of(text.begin(), text.end(), IsNameChar)) return false;
  return !IsFunctionKeyword(text);
}

std::pair<bool, std::string> MakeUniqueName(const std::string& base, const std::vector<std::string>& existing) {
  const std::string b = base.empty() ? "Param" : base;
  if (!IsValidParamName(b)) return {false, {}};
  // A number is added even when the base itself is free: "A" gives "A0", or "A1" when "a0" is
  // taken. No keyword ends in a digit, so a candidate cannot turn into one.
  for (unsigned n = 0; n < 100; ++n) {
    std::string candidate = b + std::to_string(n);
    const bool taken = std::any_of(existing.begin(), existing.end(),
                                   [&](const std::string& e) { return platform::EqualsNoCase(e, candidate); });
    if (!taken) return {true, candidate};
  }
  return {false, {}};
}

std::pair<bool, std::string> MakeUniqueParamName(const std::string& base, const ParamList& list) {
  return MakeUniqueName(base, NamesOf(list));
}

bool IsNameAvailable(const ParamList& list, const std::string& name) {
  return IsValidParamName(name) && !HasParameterNamed(list, name);
}

bool HasParameterNamed(const ParamList& list, const std::string& name) {
  return IndexOfParameterByName(list, name) >= 0;
}

// ---- lookups ----------------------------------------------------------------------------------

int FindParameterByName(int first, int last, const ParamList& list, const std::string& name) {
  if (first < 0) first = 0;
  // For an empty list this makes last -1, so the loop does not run.
  if (last < 0 || last >= static_cast<int>(list.size())) last = static_cast<int>(list.size()) - 1;
  for (int i = first; i <= last; ++i)
    if (platform::EqualsNoCase(list[i]->Name, name)) return i;
  return -1;
}

int IndexOfParameterByName(const ParamList& list, const std::string& name) {
  return FindParameterByName(-1, -1, list, name);
}

int IndexOfParameterById(const ParamList& list, const std::string& id) {
  for (size_t i = 0; i < list.size(); ++i)
    if (platform::EqualsNoCase(list[i]->Id, id)) return static_cast<int>(i);
  return -1;
}

CParameter* FindParameterById(const ParamList& list, const std::string& id) {
  const int i = IndexOfParameterById(list, id);
  return i < 0 ? nullptr : list[i];
}

std::string GetParamIdByName(const CParamTable& table, const std::string& name, const std::string& defaultText) {
  const int i = IndexOfParameterByName(table.Parameters, name);
  return i < 0 ? defaultText : table.Parameters[i]->Id;
}

// ---- table operations -------------------------------------------------------------------------

void DeleteParameters(CParamTable& table) { table.Clear(); }

void CopyParameters(CParamTable& table, const ParamList& source, bool keepIds) {
  // The source may be a view of this very table: copy before clearing.
  std::vector<std::unique_ptr<CParameter>> copies;
  // All copies are made before the table is touched, so an exception while copying leaves it as it
  // was. The owner bar does not change.
  copies.reserve(source.size());
  for (const CParameter* s : source) {
    auto p = std::make_unique<CParameter>();
    p->CopyValuesFrom(*s);
    if (keepIds) p->Id = s->Id;
    copies.push_back(std::move(p));
  }
  table.Clear();
  for (auto& p : copies) table.Adopt(std::move(p));
}

CParameter* InsertParameterCopy(const CParameter& source, CParamTable& table, int index) {
  // This copy keeps the source's Id, unlike CopyValuesFrom. Inserted into the source's own table
  // it gives two entries with one Id, and lookups by Id return the first.
  auto p = std::make_unique<CParameter>(source);
  return table.Adopt(std::move(p), index);
}

CParameter* AppendParameterCopy(const CParameter& source, CParamTable& table) {
  return InsertParameterCopy(source, table, -1);
}

CParameter* InsertNewParameter(CParamTable& table, const std::string& name, const std::string& content, int index) {
  auto p = std::make_unique<CParameter>();
  p->Name = name;
  // The content is stored as a formula even when it holds a ";"; SetContentText is the way to
  // enter a value list.
  p->SetFormula(content);
  return table.Adopt(std::move(p), index);
}

CParameter* AppendNewParameter(CParamTable& table, const std::string& name, const std::string& content) {
  return InsertNewParameter(table, name, content, -1);
}

void RemoveParameterAt(CParamTable& table, int position) {
  if (position >= 0) table.RemoveAt(static_cast<size_t>(position));
}

bool RemoveParameterById(CParamTable& table, const std::string& id) {
  const int i = IndexOfParameterById(table.Parameters, id);
  if (i < 0) return false;
  table.RemoveAt(static_cast<size_t>(i));
  return true;
}

bool MoveParameterDown(ParamList& list, const std::string& id) {
  const int i = IndexOfParameterById(list, id);
  if (i < 0 || i + 1 >= static_cast<int>(list.size())) return false;
  // Only the pointers trade places; ownership is unaffected. Since formulas see earlier parameters
  // only, moving one below a formula that uses it makes that formula fail at the next compilation.
  std::swap(list[i], list[i + 1]);
  return true;
}

void CollectParamsNotNamedIn(CParamTable& result, const ParamList& list, const ParamList& other) {
  // Neither list may belong to `result`, which is emptied first. The pointers are then entered
  // without Adopt, so the view is valid only while their owner keeps the parameters.
  result.Clear();
  for (CParameter* p : list)
    if (!HasParameterNamed(other, p->Name)) result.Parameters.push_back(p);
}

void UpdateOrAppendByName(CParamTable& table, const ParamList& source, CParamTable& replaced) {
  replaced.Clear();
  for (const CParameter* s : source) {
    const int i = IndexOfParameterByName(table.Parameters, s->Name);
    if (i >= 0) {
      // The old state is saved with its Id before the overwrite, and the table's parameter keeps
      // its Id and position. If the source repeats a name, the later entry wins and `replaced`
      // also receives the state in between.
      AppendParameterCopy(*table.Parameters[i], replaced);
      table.Parameters[i]->CopyValuesFrom(*s);
    } else {
      auto p = std::make_unique<CParameter>();
      p->CopyValuesFrom(*s);
      table.Adopt(std::move(p));
    }
  }
}

void MergeParameterTables(CParamTable& target, const CParamTable& source, CParamTable* renamed) {
  if (renamed) renamed->Clear();
  CParamTable work;
  // Renaming works on this private copy, so the source stays unchanged. Fresh Ids let the same
  // source be merged twice without repeating an Id.
  CopyParameters(work, source.Parameters, false);
  ParamList renamedView;
  for (CParameter* p : work.Parameters) {
    if (IsValidParamName(p->Name) && !HasParameterNamed(target.Parameters, p->Name)) continue;
    std::vector<std::string> names = NamesOf(target.Parameters);
    // The names still waiting in the copy count as taken too, so a new name cannot collide with a
    // parameter that is appended later.
    for (const CParameter* w : work.Parameters) names.push_back(w->Name);
    auto [ok, newName] = MakeUniqueName(p->Name + "__", names);
    if (!ok) throw std::runtime_error("Unable to compute new param name");
    const std::string oldName = p->Name;
    p->Name = newName;
    // If "L" clashes it becomes "L__0", and a merged formula "L*2" becomes "L__0*2". Formulas
    // already in the target keep referring to the target's own "L".
    RenameInAllFormulas(work.Parameters, oldName, newName);
    renamedView.push_back(p);
  }
  for (const CParameter* p : work.Parameters) {
    // Catches a name that occurs twice in the source without clashing with the target. Entries
    // appended before the throw stay in the target, so a caller that needs all or nothing merges
    // into a copy, as MergeTableBesidePiece does.
    if (HasParameterNamed(target.Parameters, p->Name)) throw std::runtime_error("Duplicate parameter name found");
    AppendParameterCopy(*p, target);
  }
  // The view points into the local copy, so the parameters are copied out before that goes away.
  if (renamed)
    for (const CParameter* p : renamedView) AppendParameterCopy(*p, *renamed);
}

std::vector<size_t> FindNameOccurrences(const CParameter& parameter, const std::string& name, size_t start,
                                        bool caseInsensitive) {
  std::vector<size_t> hits;
  if (parameter.ContentType != 0) return hits;
  std::string n(platform::Trim(name));
  if (n.empty()) return hits;
  std::string f = parameter.Formula;
  if (caseInsensitive) {
    // Positions found in the folded text are used on the original formula, so folding must not
    // change its length.
    n = platform::ToUpper(n);
    f = platform::ToUpper(f);
  }
  // Looking for "L" in "L+LEN*L" gives 0 and 6; the match at 2 is dropped because a name character
  // follows it.
  for (size_t p = f.find(n, start); p != std::string::npos; p = f.find(n, p + n.size())) {
    const bool before = p > 0 && IsNameChar(f[p - 1]);
    const size_t end = p + n.size();
    const bool after = end < f.size() && IsNameChar(f[end]);
    if (!before && !after) hits.push_back(p);
  }
  return hits;
}

int RenameInFormula(bool caseInsensitive, CParameter& parameter, const std::string& oldName,
                    const std::string& newName) {
  const std::vector<size_t> hits = FindNameOccurrences(parameter, oldName, 0, caseInsensitive);
  // The search trimmed the name, so the length to replace must be that of the trimmed name.
  const size_t length = std::string(platform::Trim(oldName)).size();
  std::string f = parameter.Formula;
  // Replacing from the last hit backwards keeps the earlier positions valid when the new name has
  // another length.
  for (auto it = hits.rbegin(); it != hits.rend(); ++it) f.replace(*it, length, newName);
  if (!hits.empty()) parameter.Formula = f;
  return static_cast<int>(hits.size());
}

int RenameInAllFormulas(const ParamList& list, const std::string& oldName, const std::string& newName) {
  int total = 0;
  for (CParameter* p : list) total += RenameInFormula(true, *p, oldName, newName);
  return total;
}

// ---- text conversions -------------------------------------------------------------------------

std::pair<bool, double> ParseNumber(std::string_view text) {
  const std::string_view t = platform::Trim(text);
  if (t.empty()) return {false, 0};
  size_t used = 0;
  const double v = platform::ParseRealPrefix(t, &used);
  // The whole trimmed text must be a number: " 12.5 " reads, "12mm" does not, and neither infinity
  // nor NaN is accepted.
  if (used == 0 || used != t.size() || !std::isfinite(v)) return {false, 0};
  return {true, v};
}

double ParseNumberDefault(std::string_view text, double def) {
  auto [ok, v] = ParseNumber(text);
  return ok ? v : def;
}

std::string FormatDecimal(int decimals, double value) {
  std::string text = platform::FormatFixed(value, decimals);
  // The width counts one digit, the dot and the decimals. With 2 decimals 1.5 gives "1.50"
  // unpadded; with none, 5 gives " 5".
  const size_t width = static_cast<size_t>(decimals + 2);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string FormatNumber(double value) {
  // Three decimals are kept, so a value list is rounded when it is turned into text: 12.34567
  // becomes "12.346".
  std::string text = platform::FormatFixed(value, 3);
  if (text.size() < 5) text.insert(0, 5 - text.size(), ' ');
  return text;
}

// The first flag tells whether the text was recognised, the second is its value.
std::pair<bool, bool> ParseBool(std::string_view text) {
  const std::string_view t = platform::Trim(text);
  if (platform::EqualsNoCase(t, "True")) return {true, true};
  if (platform::EqualsNoCase(t, "False")) return {true, false};
  return {false, false};
}

bool ParseBoolDefault(std::string_view text, bool def) {
  auto [ok, v] = ParseBool(text);
  return ok ? v : def;
}

std::string BoolToText(bool flag) { return flag ? "True" : "False"; }

int ParseIntDefault(std::string_view text) { return platform::ParseInt(text); }

std::vector<std::string> SplitValueList(std::string_view text) {
  std::vector<std::string> items;
  if (text.empty()) return items;
  size_t start = 0;
  for (;;) {
    const size_t semi = text.find(';', start);
    // Items keep their blanks, and empty ones are kept too: "1;;2" gives three items. ParseNumber
    // trims the blank that JoinValueList puts after each semicolon.
    items.emplace_back(text.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start));
    if (semi == std::string_view::npos) break;
    start = semi + 1;
  }
  return items;
}

std::string JoinValueList(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += "; ";
    out += items[i];
  }
  return out;
}

std::string FormatNumberList(const std::vector<double>& values) {
  std::vector<std::string> items;
  items.reserve(values.size());
  for (double v : values) items.push_back(FormatNumber(v));
  return JoinValueList(items);
}

// The semicolon alone tells a list from a formula: "5" is a formula, "5;" a list whose second item
// is empty.
bool IsValueListText(std::string_view text) { return text.find(';') != std::string_view::npos; }

}  // namespace CAMParam

ParamValueText ParseParamValueText(const std::string& text) {
  ParamValueText out;
  const std::string t(platform::Trim(text));
  const size_t open = t.find('['), close = t.find(']');
  // Needs at least one character between the brackets, so "[]" is refused. Text before the opening
  // bracket is ignored.
  if (open == std::string::npos || close == std::string::npos || close < open + 2) return out;
  out.name = std::string(platform::Trim(std::string_view(t).substr(open + 1, close - open - 1)));
  out.code = 0;
  std::string rest;
  for (char c : t.substr(close + 1))
    if (c != ' ' && c != '\t') rest += c;
  // "[Len] 12.5 mm" leaves "12.5mm" and then 12.5; the unit is dropped without conversion. A unit
  // with no number before it is too short to be stripped and ends as code 1.
  if (rest.size() > 2) {
    const std::string tail = rest.substr(rest.size() - 2);
    if (platform::EqualsNoCase(tail, "mm") || platform::EqualsNoCase(tail, "in")) rest.resize(rest.size() - 2);
  }
  // A name with nothing after it counts as parsed, with number 0.
  if (rest.empty()) return out;
  auto [ok, v] = CAMParam::ParseNumber(rest);
  if (ok)
    out.number = v;
  else
    out.code = 1;
  return out;
}

ParamValueText ParseParamValueTextDefault(const std::string& text, double defaultNumber) {
  ParamValueText out = ParseParamValueText(text);
  // The code stays 1, so the caller can still tell that the default was used. Without a bracketed
  // name the number remains 0.
  if (out.code == 1) out.number = defaultNumber;
  return out;
}
