#pragma once
// The page models of the machining wizard: what each page shows of the machining under
// definition and how it reads the user's input back. Headless: the window's pages only copy
// these fields to and from their controls.
#include <string>
#include <vector>

class CCAMDoc;
class CyberSpace;
class MultiVector;
class QCut;
class QRLine;
struct LavParam;

namespace wizard {

class CutWizard;

// Asks whether the picked guide becomes the machining's reference: the question of `key`, the
// guide's number and, for a named guide, its name.
bool AskAboutGuide(const char* key, const QRLine& guide);

// What a page answers to Back, Next and Finish.
enum class Leave { Stay, Go };

class Page {
 public:
  explicit Page(CutWizard& sheet) : sheet_(sheet) {}
  virtual ~Page() = default;
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;
  // The class name the debug log gives the page.
  virtual const char* ClassName() const = 0;
  // Fills the page from the machining (every activation).
  virtual void Load() = 0;
  // Checks the page and stores it into the machining; Stay keeps the page (its message shown).
  virtual Leave Next() = 0;
  // Back stores without the checks that only guard going on.
  virtual Leave Back() { return Next(); }
  // Finish runs the checks of Next; `Go` lets the sheet end the definition.
  virtual Leave Finish() { return Next(); }
  // The page's title in the sheet's caption.
  virtual std::string Title() const;
  // Whether Finish on this page commits the wizard's machining (else the page made its own).
  virtual bool CommitsDraft() const { return true; }
  // Finish has been accepted: the page adds what it made besides the draft (the undo step is
  // already stored; the draft follows).
  virtual void BeforeCommit() {}

 protected:
  QCut& Cut() const;
  CCAMDoc& Doc() const;
  CutWizard& sheet_;
};

// One row of the tool list: a usable diameter of a tool of the machine's table.
struct ToolRow {
  std::string name;
  double diameter = 0;
  int toolIndex = 0;      // index in the document's tool table
  int diameterIndex = 0;  // section of the tool
  bool suitable = true;
  int uses = 0;  // machinings of the current bar with this tool
  std::string DiameterText() const;
};

// The tool, execution order and speeds of the machining.
class DrillDefPage : public Page {
 public:
  using Page::Page;
  const char* ClassName() const override { return "QPpDrillDef"; }
  std::string Title() const override;
  void Load() override;
  Leave Next() override;

  // Fills `rows` from the document's tool table (the filter drops unsuitable rows).
  void FillTools();
  std::vector<ToolRow> rows;
  std::vector<int> selected;  // indexes into rows, in list order
  bool filter = true;
  bool noTool = false;
  std::string group, priority, rotation, feed, plunge, coolant;

  // The execution options: forced execution around the separation cut (0 none, 1 after, 2
  // before), the machine stop (0 none, 1 before, 3 after, 2 and 4 the same outside the
  // footprint) and the support of the piece (0 not defined, 1 at the bar's current rotation).
  int forced = 0, stop = 0, support = 0;
  struct Choice {
    int value;
    const char* key;
  };
  std::vector<Choice> ForcedChoices() const;
  std::vector<Choice> StopChoices() const;
  bool ForcedEnabled() const;
  bool StopEnabled() const;
  bool SupportShown() const;
  bool CurrentSupportEnabled() const;
  // Group and priority are typed (else the piece orders its machinings itself).
  bool OrderEnabled() const;
  // The last or the next group (`priorityField` false) or priority into its field, as its
  // buttons and the words "IDS_LAST" and "IDS_NEXT" typed in it give it. False when there is
  // no last value (the field is emptied) or the buttons do not apply.
  bool UseLast(bool priorityField);
  bool UseNext(bool priorityField);

 private:
  // A field's "IDS_LAST" or "IDS_NEXT" replaced by its value; false when it has none.
  bool ResolveWords();
  int loadedSupport_ = 0;
  bool CheckOrder();
  void StoreOptions();
  bool CheckSpeeds();
  bool CheckTools();
  // A drilling whose chosen tools are not of its kind becomes a plain machining of its macro
  // when the user agrees.
  bool AcceptKindChange(const std::vector<ToolRow>& chosen) const;
};

// The LAV variables of the machining, edited one at a time.
class VarLavPage : public Page {
 public:
  using Page::Page;
  const char* ClassName() const override { return "QPpVarLav"; }
  std::string Title() const override;
  void Load() override;
  Leave Next() override;

  struct Row {
    int index = 0;  // variable index in the macro's table
    std::string description;
    std::string text;  // "%.40s\t%.15lg"
  };
  std::vector<Row> rows;
  // The value the input box offers for a row (unit, rounding).
  double OfferedValue(int row) const;
  // The input box on `row`: a typed value is stored; a cancelled box leaves the variable as it
  // was. False when `row` is not a row.
  bool Edit(int row);
  // Stores `typed` (in the program's unit) into the variable of `row`.
  void SetValue(int row, double typed);

 private:
  std::string RowText(int index) const;
};

// The W and H offsets in the section and the X start along the bar, typed as position texts.
class OffsetsPage : public Page {
 public:
  using Page::Page;
  const char* ClassName() const override { return "QPpOffWHX"; }
  std::string Title() const override;
  void Load() override;
  Leave Next() override;
  Leave Back() override;
  // Stores the texts; the X start only while the X position is single.
  void Apply();
  // Whether the X text is the X start (a multiple X is edited on its own page).
  bool XEnabled() const { return xEnabled_; }
  // What the X field offers: the X start, the bar's ends and middle, the piece's parameters.
  std::vector<std::string> XChoices() const;

  std::string w, h, x;
  bool confirmed = true;
  // Which of W, H and the X start a pick sets, and the X start's reference as the box tells it.
  bool applyW = true, applyH = true, applyX = true;
  std::string reference;
  // A point picked on the piece (a vertex, an edge's middle, a circle's centre), in the view's
  // frame less the solid's offset: it becomes a point of the piece that the checked offsets are
  // measured from. With `ctrl` a machining on a profile reference point keeps that reference and
  // takes the point's distances from it.
  void PickPoint(double x, double y, double z, bool ctrl);
  // A vertex picked while the profile's reference points are offered (same frame): the W and H
  // offsets measured from the profile point under it. False when none lies within 0.1.
  bool PickProfilePoint(double x, double y, double z);
  // Another machining of the piece picked: after the user agrees, its placement copied as the
  // apply boxes choose. False when nothing changed.
  bool CopyPosition(const QCut& source);
  // A guide picked: along the bar it becomes the W and H offsets' reference, across it the X
  // start's (with `ctrl` the machining stays where it is). False when nothing changed.
  bool PickGuide(QRLine& guide, bool ctrl);

 private:
  // The fields after a pick changed the machining; the next Next applies and stays.
  void ShowChanged();
  bool xEnabled_ = true;
};

// The repetition fields shared by the X, Y and Z pages.
struct RepetitionFields {
  bool multiple = false;
  int mode = 0;  // 1..6 while multiple
  std::string start, step, end;
  int count = 1;  // the count list's number (passes on the Z page)
  std::string minCount, maxCount;
  bool centred = false;
};

// X and Y positions of the machining: the repetition along the bar or across it.
class PositionPage : public Page {
 public:
  PositionPage(CutWizard& sheet, bool alongX) : Page(sheet), alongX_(alongX) {}
  const char* ClassName() const override { return alongX_ ? "QPpPosX" : "QPpPosY"; }
  std::string Title() const override;
  void Load() override;
  Leave Next() override;
  Leave Back() override;
  Leave Finish() override;
  // Which fields the mode enables.
  bool StepEnabled() const;
  bool CountEnabled() const;
  bool EndEnabled() const;

  RepetitionFields fields;
  // Cleared by every edit: the next Next applies and stays once.
  bool confirmed = true;

  // The X page's reference boxes of the start and the end: their captions (an empty one hides
  // the box) and whether they can be unchecked. A box is checked while its vector keeps its
  // reference.
  struct ReferenceBox {
    std::string caption;
    bool enabled = true;
    bool checked = true;
  };
  ReferenceBox StartReference() const;
  ReferenceBox EndReference() const;
  // Which field a pick on the X page fills: the end while set, else the start.
  bool endActive = false;
  // A guide across the bar picked on the X page: once the user agrees, the active field is
  // measured from it (the end follows the start when the start already is). False when nothing
  // changed.
  bool PickGuide(QRLine& guide);
  // A point picked on the piece on the X page (a vertex, an edge's middle, a circle's centre; in
  // the view's frame less the solid's offset): a new point of the piece that the active field is
  // measured from, as a guide would be.
  void PickPoint(double x, double y, double z);
  // The reference boxes clicked: the reference put aside (the start then counts from the bar's
  // origin, the end from a new point at the origin) or given back.
  void ToggleStartReference();
  void ToggleEndReference();

 private:
  MultiVector& Repetition() const;
  // The picked guide or point becomes the active field's reference (the end on the start's own
  // reference follows the start).
  void TakeReference(CyberSpace& object);
  ReferenceBox BoxOf(const CyberSpace* reference) const;
  bool Store();
  bool alongX_;
  // The references a reference box put aside.
  bool startSaved_ = false, endSaved_ = false;
  CyberSpace* savedStart_ = nullptr;
  CyberSpace* savedEnd_ = nullptr;
  // The origin point the end box gave the end.
  CyberSpace* origin_ = nullptr;
};

// The depth passes: start, end, passes and the disengage height.
class DepthPage : public Page {
 public:
  using Page::Page;
  const char* ClassName() const override { return "QPpPosZ"; }
  std::string Title() const override;
  void Load() override;
  Leave Next() override;
  Leave Back() override;
  Leave Finish() override;

  std::string start, end, disengage;
  int passes = 1;
  bool confirmed = true;

  // The pass list can be changed (not for a probing, a blade on machine type 1 or a machining
  // made from a shape, which takes one pass).
  bool PassesEnabled() const;
  // The special-Z button applies (not for a probing, a blade on machine type 1, a macro of the
  // user's own or kind 31).
  bool SpecialZEnabled() const;
  // The plus and minus buttons of a blade cut of at most one pass: the point that its X start
  // and its W and H offsets share moved by the blade's thickness along the depth, forward or
  // back. False when they do not apply or share no point.
  bool MoveBlade(bool forward);
  bool MoveBladeEnabled() const;

 private:
  bool Store(bool check);
  // False (after its message, the passes put back to one) for a shape machining of several.
  bool OnePassForShape();
};

// A machining made from a shape file: a macro of the user's own whose name has a shape file in
// the shape folder.
bool IsShapeMachining(const QCut& cut);
// A blade cut's thickness: its tool's section at the machining's tool data index, or `fallback`
// when the tool is not in the table or that section does not cut.
double BladeThickness(const CCAMDoc& doc, const QCut& cut, double fallback);

}  // namespace wizard
