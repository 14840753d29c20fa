#pragma once
// What the parameter list pane shows and does, without the widgets: a working copy of the
// current piece's table, its rows and cell texts, the cell editing rules and the commands. A
// change reaches the piece only when the whole working table compiles; each one that does is
// one undo step of the piece.
#include <array>
#include <string>
#include <vector>

#include "model/params/param_references.h"

class CCAMDoc;
class QBar;

namespace CAMParam {

enum ParamColumn : int {
  kColStatusImage, kColId, kColName, kColContentType, kColContent, kColResult, kColCheckRange, kColMin,
  kColMax, kColDefault, kColStatus, kColParamRefs, kColParamRefCount, kColCutRefs, kColCutRefCount,
  kColGuideRefs, kColGuideRefCount, kColUsed, kColumnCount
};

struct ParamColumnLayout {
  const char* titleKey;
  int width;
  int align;      // 0 left, 1 centre, 2 right
  bool editable;
  bool hidden;    // unless SHOW_HIDED_COLUMNS is 1
};
extern const ParamColumnLayout kParamColumns[kColumnCount];

class CParamListModel {
 public:
  using Row = std::array<std::string, kColumnCount>;

  // `iniPath`: the program INI (UNIT, the pane's keys); `sender`: what the document's update
  // names as its sender (the pane).
  explicit CParamListModel(std::string iniPath = {}, const void* sender = nullptr);

  // Refills from the document's current piece; false (nothing shown) without one.
  bool Update(CCAMDoc* doc);
  // Compiles the working table; with `apply` and success the piece takes it (one undo step)
  // and is rebuilt. The rows are rebuilt in every case. True when it compiled.
  bool CompileAndApply(bool reselect, bool apply);

  const std::vector<Row>& Rows() const { return rows_; }
  // Image of a row's status: 0 not compiled, 1 error, 2 range violation, 3 compiled.
  int RowImage(size_t row) const;
  int Selected() const { return selected_; }
  void Select(int row) { selected_ = row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1; }
  bool ColumnShown(int column) const;
  bool CompileEnabled() const { return compileEnabled_; }
  const std::string& Title() const { return title_; }
  const CParamTable& Working() const { return working_; }
  QBar* Piece() const { return bar_; }

  // The list control's questions and notices; `message` gets the text to show, if any.
  bool CanEditCell(int row, int column, std::string* message);
  bool ValidateCellEdit(int row, int column, std::string& text, std::string* message);
  // Stores an accepted edit and applies the table (false when the cell could not be stored).
  bool StoreCell(int row, int column, const std::string& text);

  // Commands; messages go through the UI service.
  bool AddParameter(bool append, bool ask);
  bool DeleteSelectedParameter();
  bool MoveSelectedUp();
  bool MoveSelectedDown();
  bool OpenTableKeepingUsed();
  bool SaveTable();
  bool Compile() { return CompileAndApply(true, true); }

 private:
  void ForgetGonePiece();
  CParameter* ParamAt(int row) const;
  std::string Real(double mm) const;
  double Entered(const std::string& text) const;
  void BuildRows();
  void SelectById(const std::string& id);
  bool Refuse(std::string* message, const std::string& text) const;
  std::string UsedRefusal(const CParameter& p);
  void ExportPaths();
  void Tell(const std::string& text) const;

  std::string ini_;
  const void* sender_;
  CCAMDoc* doc_ = nullptr;
  QBar* bar_ = nullptr;
  CParamTable working_;
  CParamReferences refs_;
  std::vector<Row> rows_;
  int selected_ = -1;
  bool inches_ = false;
  bool compileEnabled_ = false;
  std::string title_;
};

}  // namespace CAMParam
