/*
 * Keeps an editable copy of the current piece's parameters and turns it into display rows, cell
 * checks and commands. Update fills the copy from the document and must succeed before edits can
 * reach a piece. Edits, deletions and moves change the copy first and then go through
 * CompileAndApply, which hands the table to the piece only if it compiles and rebuilds the rows
 * either way. Rows hold text only; the parameter behind a row is found again by the Id in its
 * cell. Lengths are stored in millimetres and converted when shown or typed in inches.
 */
#include "document/params/param_list_model.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "core/app_log.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/string_lists.h"
#include "document/cam_doc.h"
#include "document/params/param_commands.h"
#include "model/params/param_compile.h"
#include "model/qbar.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace CAMParam {

// Indexed by ParamColumn, so the entries must stay in the order of that enum. A column added in
// one place needs its counterpart in the other, or titles and editing rules shift to the wrong
// cells.
const ParamColumnLayout kParamColumns[kColumnCount] = {
    {"", 20, 1, false, false},
    {"IDS_PARAM_ID", 50, 0, false, true},
    {"IDS_PARAM_NAME", 100, 0, true, false},
    {"IDS_CONTENT_TYPE", 40, 0, false, true},
    {"IDS_PARAM_CONTENT", 210, 0, true, false},
    {"IDS_PARAM_RESULT", 80, 2, false, false},
    {"IDS_PARAM_CHECK_RANGE", 50, 1, true, false},
    {"IDS_PARAM_MIN", 70, 2, true, false},
    {"IDS_PARAM_MAX", 70, 2, true, false},
    {"IDS_PARAM_DEFAULT", 70, 2, true, false},
    {"IDS_PARAM_STATUS", 100, 0, false, false},
    {"IDS_PARAM_BACK_REFERENCE_LIST", 80, 0, false, true},
    {"IDS_PARAM_BACK_REFERENCE_COUNT", 80, 1, false, true},
    {"IDS_CUT_BACK_REFERENCE_LIST", 80, 0, false, false},
    {"IDS_CUT_BACK_REFERENCE_COUNT", 80, 1, false, true},
    {"IDS_BAR_OBJ_BACK_REFERENCE_LIST", 80, 0, false, false},
    {"IDS_BAR_OBJ_BACK_REFERENCE_COUNT", 80, 1, false, true},
    {"IDS_PARAM_USED", 50, 1, false, false},
};

namespace {

// This is 1 / 25.4, used for display; the way back multiplies by 25.4.
constexpr double kMmToInch = 0.039370078740157;
constexpr const char* kPaneSection = "CAM_PARAM_LIST_PANE";
constexpr const char* kNoDataObject = "Error on retrieve in memory Data object";

std::string TwoLines(const char* first, const char* second) {
  return GetMessageText(first) + "\n" + GetMessageText(second);
}

bool Confirm(const char* key) {
  return platform::Ui().MessageBox(GetMessageText(key), "Tornix", platform::MB_YESNO | platform::MB_ICONQUESTION) ==
         platform::IDYES;
}

std::string StatusKey(unsigned status) {
  switch (status) {
    case kCompiled: return GetMessageText("IDS_PARAM_OK");
    case kConstraintsViolation: return GetMessageText("IDS_PARAM_CONSTRAINTS_VIOLATION");
    case kFormulaError: return GetMessageText("IDS_PARAM_FORMULA_ERROR");
    case kGenericError: return GetMessageText("IDS_PARAM_GENERIC_ERROR");
    default: return "-";
  }
}

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? ";" : "") + items[i];
  return out;
}

// A machining definition is open: names and content kinds must not change under it.
bool MachiningBeingDefined(const CCAMDoc* doc) {
  return doc && (doc->m_nFunction == FUNCTION_LAV || doc->m_nFunction == FUNCTION_LAV_NO_INPUT);
}

}  // namespace

CParamListModel::CParamListModel(std::string iniPath, const void* sender) : ini_(std::move(iniPath)), sender_(sender) {}

void CParamListModel::Tell(const std::string& text) const { platform::Ui().MessageBox(text, "Tornix", platform::MB_OK); }

bool CParamListModel::Refuse(std::string* message, const std::string& text) const {
  if (message) *message = text;
  return false;
}

// Hidden columns appear only when the pane's INI key is 1. The key is read at each call for a
// hidden column, so a change in the INI counts without a new Update.
bool CParamListModel::ColumnShown(int column) const {
  if (column < 0 || column >= kColumnCount) return false;
  return !kParamColumns[column].hidden || ReadIniInt(ini_, kPaneSection, "SHOW_HIDED_COLUMNS", 0) == 1;
}

CParameter* CParamListModel::ParamAt(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
  // Looks the parameter up by the Id in the row, not by position, because rows_ is a snapshot and
  // can lag behind the working table. The result is null when the row is out of range or its Id is
  // no longer found.
  return FindParameterById(working_.Parameters, rows_[row][kColId]);
}

// Inches get four decimals and millimetres two: 25.4 mm is shown as 1 inch with four decimals, or
// as 25.4 with two.
std::string CParamListModel::Real(double mm) const {
  return inches_ ? FormatDecimal(4, mm * kMmToInch) : FormatDecimal(2, mm);
}

// The reverse of Real: 2 typed in inch mode is stored as 50.8 mm.
double CParamListModel::Entered(const std::string& text) const {
  const double v = platform::ParseReal(text);
  return inches_ ? v * 25.4 : v;
}

bool CParamListModel::Update(CCAMDoc* doc) {
  doc_ = doc;
  // Cleared before the checks, so a failed Update leaves no piece that a later apply could write
  // to.
  bar_ = nullptr;
  if (!doc) return DebugTrace("CCAMParamListPane::Update - No Doc ->Exit"), false;
  if (doc->BarCount() == 0) return DebugTrace("CCAMParamListPane::Update - BarVector.Size = 0 ->Exit"), false;
  if (!doc->m_currentBar) return DebugTrace("CCAMParamListPane::Update - currentBar is NULL ->Exit"), false;
  bar_ = doc->m_currentBar;
  inches_ = ReadIniInt(ini_, "GENERAL", "UNIT", 0) == 1;
  title_ = GetMessageText("RIB_PARAMETERS");
  if (!bar_->stepFile.empty()) title_ += " - " + platform::GetFileTitle(bar_->stepFile);
  CopyParameters(working_, bar_->params.Parameters, true);
  // The owner ties the working copy to the piece for the compile, and the references must be built
  // before the rows, whose usage columns read them.
  working_.SetOwner(bar_);
  refs_.SetBar(bar_);
  refs_.BuildAll();
  // Compiled without apply: showing a piece must not create an undo step or mark the document as
  // modified.
  CompileAndApply(true, false);
  if (selected_ < 0 && !rows_.empty()) selected_ = 0;
  return true;
}

// Drops the pointers to a piece that the document no longer lists. Only the pointer value is
// compared, so a deleted piece is never read. The working table keeps its parameters, but with no
// piece the apply step is skipped.
void CParamListModel::ForgetGonePiece() {
  // An undo puts another piece object in the document: the shown one is gone until Update.
  if (!bar_ || (doc_ && std::find(doc_->m_vBar.begin(), doc_->m_vBar.end(), bar_) != doc_->m_vBar.end())) return;
  bar_ = nullptr;
  refs_.SetBar(nullptr);
  working_.SetOwner(nullptr);
}

bool CParamListModel::CompileAndApply(bool reselect, bool apply) {
  ForgetGonePiece();
  const bool ok = CompileParams(working_);
  // The piece is written only if it is still the document's current one. If another piece has
  // become current, the compile still runs and the rows are refreshed, but nothing is stored.
  if (ok && apply && bar_ && doc_ && doc_->m_currentBar == bar_) {
    // The undo snapshot comes before the copy, so that it holds the old table. The references are
    // then built again from the changed piece, and the rebuild and the view update follow.
    doc_->PushUndo(GetMessageText("RIB_PARAMETERS"));
    CopyParameters(bar_->params, working_.Parameters, true);
    doc_->SetModifiedFlag(true);
    refs_.BuildAll();
    ExportPaths();
    doc_->RicostruisciPezzo();
    doc_->UpdateAllViewsEx(sender_, 0);
    // Cleared only after a real apply. When the compile fails the flag stays as it was, so an edit
    // waiting in the working table can still be compiled later.
    compileEnabled_ = false;
  }
  // The Id has to be taken before BuildRows replaces the rows. It lets the selection follow the
  // parameter when its row number changes.
  const std::string id = selected_ >= 0 && selected_ < static_cast<int>(rows_.size()) ? rows_[selected_][kColId] : "";
  BuildRows();
  if (reselect && !id.empty()) SelectById(id);
  // After a deletion the old index may lie past the end; it then becomes -1, meaning no selection.
  if (selected_ >= static_cast<int>(rows_.size())) selected_ = -1;
  return ok;
}

// Makes the rows from scratch in the order of the working table. Apart from that table it depends
// on refs_, on bar_ for the cut and guide numbers, and on inches_, so these must be up to date
// before the call.
void CParamListModel::BuildRows() {
  rows_.clear();
  for (const CParameter* p : working_.Parameters) {
    Row r;
    r[kColId] = p->Id;
    r[kColName] = p->Name;
    r[kColContentType] = p->ContentType == 0 ? "F" : p->ContentType == 1 ? "V" : "??";
    // Only value lists are converted to inches. A formula is shown as it was written, since its
    // text can't be scaled number by number.
    if (p->ContentType == 1 && inches_) {
      std::vector<double> shown;
      for (double v : p->Values) shown.push_back(v * kMmToInch);
      r[kColContent] = FormatNumberList(shown);
    } else {
      r[kColContent] = p->GetContentText();
    }
    // For a value list the suffix marks the result shown as that of element 0.
    r[kColResult] = Real(p->Result) + (p->ContentType == 1 ? " [0]" : "");
    r[kColCheckRange] = p->ConstraintsEnabled ? "*" : "";
    r[kColMin] = Real(p->MinValue);
    r[kColMax] = Real(p->MaxValue);
    r[kColDefault] = Real(p->DefaultValue);
    r[kColStatus] = StatusKey(p->Status);
    std::vector<std::string> users;
    const bool paramsOk = refs_.GetReferencingParams(p->Id, false, users);
    std::vector<std::string> names;
    for (const std::string& id : users)
      if (const CParameter* u = FindParameterById(working_.Parameters, id)) names.push_back(u->Name);
    r[kColParamRefs] = Joined(names);
    // A count of -1 means that the references could not be evaluated, which differs from 0, no
    // users. The cut and guide counts below use the same sign.
    r[kColParamRefCount] = std::to_string(paramsOk ? static_cast<int>(users.size()) : -1);
    int counts[2] = {-1, -1};
    for (int g = 0; g < 2; ++g) {
      std::vector<int> serials;
      const bool okRefs = g == 0 ? refs_.GetReferencingCuts(p->Id, false, serials)
                                 : refs_.GetReferencingGuides(p->Id, false, serials);
      RefPaths keys;
      for (int s : serials) keys.push_back({std::to_string(s)});
      // The references come as serial numbers, which are turned into the texts the user sees
      // through the piece. Without a piece the list stays empty, though the count is still filled
      // in.
      RefPaths numbers = bar_ ? (g == 0 ? CutPathsToText(keys, *bar_) : GuidePathsToText(keys, *bar_)) : RefPaths{};
      std::vector<std::string> list;
      for (const RefPath& n : numbers) list.push_back(n.front());
      r[g == 0 ? kColCutRefs : kColGuideRefs] = Joined(list);
      counts[g] = okRefs ? static_cast<int>(serials.size()) : -1;
      r[g == 0 ? kColCutRefCount : kColGuideRefCount] = std::to_string(counts[g]);
    }
    r[kColUsed] = counts[0] + counts[1] != 0 ? "*" : "";
    rows_.push_back(std::move(r));
  }
}

int CParamListModel::RowImage(size_t row) const {
  const CParameter* p = ParamAt(static_cast<int>(row));
  if (!p) return 0;
  switch (p->Status) {
    case kCompiled: return 3;
    case kConstraintsViolation: return 2;
    case kFormulaError:
    case kGenericError: return 1;
    default: return 0;
  }
}

// When no row has this Id the selection is left as it was.
void CParamListModel::SelectById(const std::string& id) {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i][kColId] == id) selected_ = static_cast<int>(i);
}

bool CParamListModel::CanEditCell(int row, int column, std::string* message) {
  const CParameter* p = ParamAt(row);
  if (!p) return Refuse(message, kNoDataObject);
  // Refused without a message: a read-only or hidden column is no error to report to the user.
  if (column < 0 || column >= kColumnCount || !kParamColumns[column].editable || !ColumnShown(column)) return false;
  // A value list has no range to edit, so its check, minimum and maximum cells are locked. Its
  // default stays editable.
  return !(p->ContentType == 1 && (column == kColCheckRange || column == kColMin || column == kColMax));
}

// Returns the reason why a parameter must not be deleted or change its kind, or an empty text when
// it may. If the references can't be evaluated the answer is also a refusal, as a user might
// exist.
std::string CParamListModel::UsedRefusal(const CParameter& p) {
  const int used = refs_.IsParameterUsed(p.Id, true);
  if (used == 1) return TwoLines("IDS_PARAM_IS_USED", "IDS_PARAM_OPERATION_NOT_ALLOWED");
  if (used < 0) return GetMessageText("IDS_UNABLE_TO_EVALUATE_REFERENCE");
  return {};
}

// Checks an edit without changing the table. On success `text` may come back rewritten, trimmed
// for a name or normalised for a content, and that form is the one to pass on to StoreCell.
bool CParamListModel::ValidateCellEdit(int row, int column, std::string& text, std::string* message) {
  CParameter* p = ParamAt(row);
  if (!p) return Refuse(message, kNoDataObject);
  if (column == kColName) {
    const std::string now(platform::Trim(text));
    // A change of case only, such as "len" to "LEN", is accepted before the other tests; the
    // parameter's own name would otherwise count as taken.
    if (platform::EqualsNoCase(platform::Trim(p->Name), now)) return text = now, true;
    if (MachiningBeingDefined(doc_)) return Refuse(message, TwoLines("IDS_CUT_IN_EDITING", "IDS_PARAM_OPERATION_NOT_ALLOWED"));
    if (!IsNameAvailable(working_.Parameters, now)) return Refuse(message, GetMessageText("IDS_NOT_VALID_PARAMETER_NAME"));
    text = now;
    return true;
  }
  if (column == kColContent) {
    // The text is tried on a copy, so a bad content leaves the parameter intact and the new kind
    // can be compared with the old one.
    CParameter trial(*p);
    if (trial.SetContentText(text, false, 0) < 0) return Refuse(message, GetMessageText("IDS_NOT_VALID_PARAMETER_VALUE"));
    // Another formula or other values of the same kind are allowed at any time. Going from formula
    // to list or back is refused while a machining is being defined or when the parameter is used.
    if (trial.ContentType != p->ContentType) {
      if (MachiningBeingDefined(doc_))
        return Refuse(message, TwoLines("IDS_CUT_IN_EDITING", "IDS_PARAM_OPERATION_NOT_ALLOWED"));
      if (std::string why = UsedRefusal(*p); !why.empty()) return Refuse(message, why);
    }
    text = trial.GetContentText();
    return true;
  }
  // The check, minimum, maximum and default cells pass here whatever their text; StoreCell tests
  // the check mark itself.
  return column >= kColCheckRange && column <= kColDefault;
}

// Writes one cell into the working table, then compiles and applies the whole table. True means
// that the cell was stored, not that the table compiled: after a failed compile the edit stays in
// the working copy and the piece keeps its old table.
bool CParamListModel::StoreCell(int row, int column, const std::string& text) {
  CParameter* p = ParamAt(row);
  const char* context = "CCAMParamListPane::GridCellToData";
  try {
    if (!p)
      throw std::runtime_error(FormatMethodError(
          context, platform::Format("Unable to retrieve parameter object: id = %s",
                                    row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[row][kColId].c_str() : "")));
    const std::string parseError = FormatMethodError(
        context, platform::Format("Text parsing error: row index = %d, column (internal) index = %d", row, column));
    switch (column) {
      case kColName: p->Name = text; break;
      case kColContent: {
        CParameter trial;
        if (trial.SetContentText(text, false, 0) < 0) throw std::runtime_error(parseError);
        // Typed list values are inches in inch mode and become millimetres, so 1 is stored as
        // 25.4. A formula is kept as typed.
        if (inches_)
          for (double& v : trial.Values) v *= 25.4;
        // Copied only after the parse succeeded, so a refused text leaves kind, formula and values
        // as they were.
        p->ContentType = trial.ContentType, p->Formula = trial.Formula, p->Values = trial.Values;
        break;
      }
      case kColCheckRange: {
        const std::string t(platform::Trim(text));
        // Only an asterisk or a blank cell is valid, the same two texts that BuildRows writes.
        if (t != "*" && !t.empty()) throw std::runtime_error(parseError);
        p->ConstraintsEnabled = t == "*";
        break;
      }
      case kColMin: p->MinValue = Entered(text); break;
      case kColMax: p->MaxValue = Entered(text); break;
      case kColDefault: p->DefaultValue = Entered(text); break;
      default: return false;
    }
  } catch (const std::exception& e) {
    DebugTrace(e.what());
    return false;
  }
  compileEnabled_ = true;
  CompileAndApply(false, true);
  Select(row);
  return true;
}

// Adds a parameter with a generated unique name, at the end or at the selected row's index. An
// empty table always takes the append path, as there is no row to select.
bool CParamListModel::AddParameter(bool append, bool ask) {
  if (!bar_) return false;
  if (ask && !Confirm("IDS_CONF_ADD_PARAM_ROW")) return false;
  auto [ok, name] = MakeUniqueParamName("", working_.Parameters);
  if (!ok) return Tell(GetMessageText("IDS_DEFAULT_PARAMS_NAME_ERROR")), false;
  CParameter* added = nullptr;
  if (append || working_.Empty()) {
    added = AppendNewParameter(working_, name, "");
  } else {
    const CParameter* at = ParamAt(selected_);
    if (selected_ < 0) return Tell(GetMessageText("IDS_NONE_PARAM_SELECTED")), false;
    if (!at) return Tell(kNoDataObject), false;
    added = InsertNewParameter(working_, name, "", IndexOfParameterById(working_.Parameters, at->Id));
  }
  const std::string id = added->Id;
  // Compiled but not applied: the new parameter stays in the working copy and reaches the piece
  // with the next successful apply.
  CompileAndApply(false, false);
  SelectById(id);
  return true;
}

bool CParamListModel::DeleteSelectedParameter() {
  if (rows_.empty()) return false;
  const CParameter* p = ParamAt(selected_);
  if (!p) return Tell(GetMessageText("IDS_NONE_PARAM_SELECTED")), false;
  // The references are built again first, so that the usage test does not rest on an older state
  // of the piece.
  refs_.BuildAll();
  if (std::string why = UsedRefusal(*p); !why.empty()) return Tell(why), false;
  if (!Confirm("IDS_CONF_DELETE_PARAM")) return false;
  const int row = selected_;
  RemoveParameterById(working_, p->Id);
  CompileAndApply(false, true);
  // Selects the row above the deleted one: deleting row 3 selects 2, deleting row 0 selects the
  // new row 0, and an emptied list gives -1.
  Select(row > 0 ? row - 1 : 0);
  return true;
}

bool CParamListModel::MoveSelectedUp() {
  const CParameter* p = ParamAt(selected_);
  if (!p) return Tell(GetMessageText("IDS_NONE_PARAM_SELECTED")), false;
  const int i = IndexOfParameterById(working_.Parameters, p->Id);
  // The first parameter can't move up. Returning here avoids an undo step for a move that changes
  // nothing.
  if (i <= 0) return false;
  // The selection follows the moved parameter by its Id, since its row number changes.
  const std::string id = p->Id;
  std::swap(working_.Parameters[i - 1], working_.Parameters[i]);
  CompileAndApply(false, true);
  SelectById(id);
  return true;
}

bool CParamListModel::MoveSelectedDown() {
  const CParameter* p = ParamAt(selected_);
  if (!p) return Tell(GetMessageText("IDS_NONE_PARAM_SELECTED")), false;
  const std::string id = p->Id;
  if (!MoveParameterDown(working_.Parameters, id)) return false;
  CompileAndApply(false, true);
  SelectById(id);
  return true;
}

bool CParamListModel::OpenTableKeepingUsed() {
  if (!bar_) return false;
  // The command changes the piece's table itself; it is taken back so that the change becomes
  // the one undo step of the apply below.
  const CParamTable before(bar_->params);
  if (!MergeParamTableFile(*bar_)) return false;
  // The merged table has to be saved into the working copy before the piece gets its old one back.
  // If the compile then fails, the piece keeps the old table and the merged one remains in the
  // pane.
  CopyParameters(working_, bar_->params.Parameters, true);
  CopyParameters(bar_->params, before.Parameters, true);
  CompileAndApply(false, true);
  Select(0);
  return true;
}

// Saves the working copy, including edits that have not reached the piece. A table that does not
// compile is not written.
bool CParamListModel::SaveTable() { return SaveParamTable(working_); }

void CParamListModel::ExportPaths() {
  // A diagnostic export, done only when EXPORT_REFS is 1 and DEBUG_DIR names an existing folder;
  // otherwise it returns silently and the apply goes on.
  if (ReadIniInt(ini_, kPaneSection, "EXPORT_REFS", 0) != 1 || !bar_) return;
  const std::string dir = ReadIniString(ini_, kPaneSection, "DEBUG_DIR");
  std::error_code ec;
  if (dir.empty() || !std::filesystem::is_directory(platform::ToHostPath(dir), ec)) return;
  const std::string file = (platform::ToHostPath(dir) / "__ParamPaths.txt").string();
  RefPaths paths;
  if (refs_.GetParamPaths(false, paths)) WritePathsFile(ParamPathsToText(paths, bar_->params), file, "ParamRefPaths");
  refs_.GetCutPaths(false, paths);
  WritePathsFile(CutPathsToText(paths, *bar_), file, "CutRefPaths");
  refs_.GetGuidePaths(false, paths);
  WritePathsFile(GuidePathsToText(paths, *bar_), file, "BarObjRefPaths");
}

}  // namespace CAMParam
