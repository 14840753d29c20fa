#pragma once
// The machining wizard's sheet, headless: one definition of a machining of the current piece
// (a new one or an edit), worked on a draft copy, so that nothing of the piece changes until
// Finish. Finish commits the draft as one undo step; Cancel drops it and leaves the piece and
// its undo list as they were.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "wizard/blade_pages.h"
#include "wizard/end_pages.h"
#include "wizard/expression_page.h"
#include "wizard/facing_page.h"
#include "wizard/channel_rectangle.h"
#include "wizard/three_point_blade.h"
#include "wizard/vertical_end.h"
#include "wizard/wizard_pages.h"

class CCAMDoc;
class CyberSpace;
class QBar;
class QCut;
class Vector;

namespace wizard {

class CutWizard {
 public:
  ~CutWizard();
  CutWizard(const CutWizard&) = delete;
  CutWizard& operator=(const CutWizard&) = delete;

  // Opens a definition on the current piece: `kind` as the new-machining commands pass it
  // (1..11 the standard macros, 33042/34043/34044 the drillings, 0 a LAV file chosen by the
  // user, kSpecialFile, kSpecialRectangle), or an edit of `edit`. Null when nothing was opened
  // (no piece, a mode running, the file refused or broken; the user has been told).
  static std::unique_ptr<CutWizard> NewLav(CCAMDoc& doc, int kind, QCut* edit, int mode);
  // The tool of the sketch's pending shape machining `pending` (in the piece's second list),
  // opened while the sketch hands it over (FUNCTION_LAV): the tool page alone, ended by Finish.
  // Finish leaves the chosen tools on `pending`, for the sketch to make the shape anew with them;
  // Cancel leaves it as it was. Either way the document goes back to the sketch's preview and
  // the piece, its undo list and its machinings stay as they were. Null when nothing opened (no
  // tool table, another definition running).
  static std::unique_ptr<CutWizard> NewShapeTool(CCAMDoc& doc, QCut& pending);
  // True for the kinds this wizard defines.
  static bool Serves(int kind);
  // The kinds of the probing commands (their macro F27, F28 or F29 of the work folder) and of
  // the blade cut.
  static constexpr int kProbing27 = -27, kProbing28 = -28, kProbing29 = -29;
  static constexpr int kBladeCut = -3, kCutoff = -4, kEndSlice = -7, kEndNotch = -9;
  static constexpr int kThreePointBlade = -5, kVerticalEnd = -6, kCylindricalFacing = -8;
  static constexpr int kShapeTool = -100;
  // A rectangular pocket emptying a channel, from three faces picked on the piece.
  static constexpr int kSpecialRectangle = -10;
  // A shape file (with the USE_SHP_FILE setting) or a macro of the special folder, chosen by the
  // user.
  static constexpr int kSpecialFile = -2;
  // The kinds whose machining is a blade cut.
  static bool IsBladeKind(int kind) {
    return kind == kBladeCut || kind == kCutoff || kind == kThreePointBlade || kind == kVerticalEnd || IsEndKind(kind);
  }
  // The kinds whose page makes blades of its own from the wizard's tool.
  static bool IsEndKind(int kind) { return kind == kEndSlice || kind == kEndNotch; }
  static bool IsProbingKind(int kind) { return kind <= kProbing27 && kind >= kProbing29; }

  CCAMDoc& Doc() const { return doc_; }
  // The machining under definition: a draft, not in the piece until Finish.
  QCut& Cut() const { return *draft_; }
  bool Editing() const { return original_ != nullptr; }
  // The machining of the piece being edited, null for a new one.
  const QCut* Original() const { return original_; }
  int Kind() const { return kind_; }

  // The pages of this definition, in order, and the active one.
  const std::vector<Page*>& Pages() const { return pages_; }
  int Current() const { return current_; }
  Page& Active() const { return *pages_[current_]; }
  bool OnFirstPage() const { return current_ == 0; }
  bool OnLastPage() const { return current_ + 1 == static_cast<int>(pages_.size()); }
  // Moves to the page at `index` and loads it.
  void Activate(int index);

  // The wizard buttons. Next and Back return whether the active page changed; Finish whether
  // the definition ended (committed).
  bool Next();
  bool Back();
  bool Finish();
  void Cancel();
  // The offsets page's "multiple": its texts stored, then the X repetition page.
  void ShowXRepetition();
  // A reference point that a page made for the draft: kept aside with the draft until Finish.
  void Supply(CyberSpace* object) { supplied_.push_back(object); }
  // A supplied object the draft no longer uses, deleted.
  void Withdraw(CyberSpace* object);
  // A new reference point of the draft (supplied) for `vectors`; the supplied objects they
  // referred to before are withdrawn.
  void Rereference(std::initializer_list<Vector*> vectors, CyberSpace* point);
  // Ended by Finish or Cancel.
  bool Ended() const { return ended_; }
  // Ended by Finish.
  bool Finished() const { return ended_ && finished_; }

  DrillDefPage drill{*this};
  OffsetsPage offsets{*this};
  VarLavPage variables{*this};
  ExpressionPage expressions{*this};
  PositionPage positionX{*this, true};
  PositionPage positionY{*this, false};
  DepthPage depth{*this};
  BladePage blade{*this};
  CutoffPage cutoff{*this};
  SlicePage slice{*this};
  NotchPage notch{*this};
  ThreePointBladePage threePoint{*this};
  VerticalEndPage verticalEnd{*this};
  FacingPage facing{*this};
  SpecialRectanglePage rectangle{*this};

  // False (after its message) while the head stands square to the bar with a leaning second
  // angle, which the machine cannot reach unless its C axis is forced.
  bool HeadAllowsFinish() const;

 private:
  CutWizard(CCAMDoc& doc, int kind, QCut* draft, QCut* original);
  void Prepare();
  // A new machining of the current piece from `path` (null when the file is broken; told).
  static std::unique_ptr<QCut> LoadMacro(CCAMDoc& doc, const std::string& path);
  void ChoosePages();
  // The page an edit opens on: the program's setting (0 to 4), else the third page.
  int EditStartPage() const;
  // The page that Next (+1) or Back (-1) reaches from `from`: a single X position passes over the
  // X repetition page between the offsets and the depth.
  int Step(int from, int direction) const;
  // The complementary cut a committed cut-off asks for, appended to the piece after it.
  void AddComplementaryCut(QCut& source);
  // Ends the definition: the draft committed (`cancel` false) or dropped.
  void EndNewLav(bool cancel);
  // On a machine that takes obstructions by hand only at square heads, an oblique machining's
  // manual obstruction is dropped (told).
  void CheckManualObstruction(QCut& cut) const;
  // During the check procedure an edited machining is marked checked when the user says so; the
  // last one ends the procedure.
  void MarkChecked(const QCut& cut);
  // The shape's tool ended: the draft's tools given to the pending machining unless cancelled.
  void EndShapeTool(bool cancel);

  // The reference points that making the draft added to the piece: kept aside until Finish.
  void TakeSuppliedObjects(size_t before);

  // True (the definition cancelled) when the piece of the draft is no longer the current one.
  bool PieceGone();

  CCAMDoc& doc_;
  QBar* bar_;
  // The working side and the head when the definition opened: a page may turn them, Cancel
  // and the undo step give them back.
  int sideBefore_;
  double headBefore_[2];
  bool finished_ = false;
  std::vector<CyberSpace*> supplied_;
  int kind_;
  // The caller's wizard mode: a positive one (a standard macro of the ribbon) shows the figure
  // page of the macro's variables.
  int mode_ = -1;
  std::unique_ptr<QCut> draft_;
  QCut* original_;
  std::vector<Page*> pages_;
  int current_ = 0;
  bool ended_ = false;
};

// The macro file of a standard kind: "F%02d.LAV" (kind 8: "F31.LAV") in the work folder, else
// in the special folder.
std::string StandardLavPath(const CCAMDoc& doc, int kind);
// Where a LAV file that cannot be read is kept for the support: the user's log folder.
std::string BrokenLavFolder();

}  // namespace wizard
