#pragma once
// The machining table of the current piece without any widget: the rows' texts as the grid pane
// shows them, the edit rules of its cells and its sorting. The model only reads the piece while it
// fills; every change goes through ApplyEdit, which takes an undo snapshot first.
#include <array>
#include <string>
#include <vector>

class CCAMDoc;
class QBar;
class QCut;

namespace ui {

constexpr int kGridColumns = 26;

enum GridColumn : int {
  kColNumber = 0, kColCheck = 1, kColKind = 2, kColName = 3, kColSide = 4, kColB = 5, kColC = 6,
  kColX = 7, kColW = 8, kColH = 9, kColY = 10, kColZFrom = 11, kColZTo = 12, kColSteps = 13,
  kColAngle = 14, kColV1 = 15, kColV2 = 16, kColV3 = 17, kColTools = 18, kColGroup = 19,
  kColSubGroup = 20, kColRotSpeed = 21, kColFeed = 22, kColPlunge = 23, kColCoolant = 24,
  kColLinks = 25,
};

// The options the table reads (from the program and machine settings).
struct GridOptions {
  bool inches = false;       // UNIT: lengths shown and typed in inches
  bool chinese = false;      // angles without the degree sign
  bool enableC = true;       // ENABLE_C
  bool enableSpinC = false;  // ENABLE_SPIN_C
  int machineType = 2;       // IDMACHINE
  int vel2Mode = 0;          // VEL2_MODE
};
GridOptions GridOptionsOf(const CCAMDoc& doc);

// The name a machining is shown with in the panes: its label, else its program's name.
std::string MachiningName(const QCut& cut);
// Probing operations (kinds 27 to 29).
bool IsProbing(const QCut& cut);

struct GridRow {
  int id = 0;              // the machining's serial id
  bool disabled = false;   // shown greyed
  std::array<std::string, kGridColumns> cells;
};

// Sort orders of the before-sort event.
enum SortOrder : int { kSortNone = 0, kSortTextUp = 1, kSortTextDown = 2, kSortNumUp = 3, kSortNumDown = 4 };

// What an edit did to the cell.
enum class EditOutcome { Accepted, Refused, Cleared, Restored };

// One entry of the grid's context menu: a command id with its text key; id 0 is a separator, id
// -1 starts the "sort by" submenu and id -2 ends it.
struct GridMenuEntry {
  int id;
  const char* key;
};
// The context menu of a plain piece, or of an ordered piece.
const std::vector<GridMenuEntry>& GridMenu(bool ordered);

class MachiningGridModel {
 public:
  // Length and angle texts of the table.
  static std::string LengthText(double value, const GridOptions& o);
  static std::string AngleText(double value, const GridOptions& o);
  // Kind and side picture indices (-1: no picture).
  static int KindPicture(const QCut& cut);
  static int SidePicture(double tilt, double side);
  // Every character is one of "-0123456789." (empty counts as numeric).
  static bool IsNumericText(const std::string& text);

  std::array<std::string, kGridColumns> Headers() const;
  // The rows of the document's current piece (none without one).
  void Rebuild(const CCAMDoc& doc);
  // One machining's cells; `number` is its column-0 number. Reads the piece only.
  GridRow FillRow(const CCAMDoc& doc, const QCut& cut, int number) const;
  // Fills the rows of these machining ids again (the others keep their texts).
  void Refresh(const CCAMDoc& doc, const std::vector<int>& ids);

  const std::vector<GridRow>& Rows() const { return rows_; }
  int RowOfId(int id) const;  // -1 when absent
  // The machining of the current piece shown in `row`, null when none.
  QCut* CutOfRow(const CCAMDoc& doc, int row) const;

  // Whether the cell may be edited; the text to start the edit with goes to `startText`.
  bool CanEdit(const CCAMDoc& doc, int row, int column, std::string& startText) const;
  // Applies a typed text to the machining of `row`; accepted edits leave one undo snapshot
  // (except the X, W, Y and rotation-speed columns) and tell the other views (sender `sender`).
  EditOutcome ApplyEdit(CCAMDoc& doc, int row, int column, const std::string& text,
                        const void* sender);

  // The wizard page a double click on `column` opens (-1: the wizard's own choice).
  static int WizardPage(const QCut& cut, int column);
  // A double click: column 1 ticks or unticks the machining while the check procedure runs (the
  // procedure ends when every machining is ticked); columns 4 to 6 and disabled machinings do
  // nothing; any other column opens the machining in its wizard. True when something happened.
  bool DoubleClick(CCAMDoc& doc, int row, int column);

  // The before-sort event: toggles the coordinates with Ctrl on X, W, H (rebuilding the rows)
  // and answers the order the column sorts in.
  SortOrder BeforeSort(const CCAMDoc& doc, int column, bool ctrl);
  // Sorts the rows (stable) by a column; the rows keep their ids.
  void Sort(int column, SortOrder order);

  bool absolute = true;
  int lastSortedColumn = 0;
  int sortDirection = 0;

 private:
  std::vector<GridRow> rows_;
};

}  // namespace ui
