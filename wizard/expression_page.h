#pragma once
// The page of the standard macros: a figure of the machining's shape with up to four value
// fields over it, one per variable. A length may be typed as an expression tied to the bar
// ("MAX", "WMAX", "HMAX", "MID", "WMID", "HMID" with a signed offset); every edit is applied at
// once. The page also chooses the milling path, the execution direction and a short note, and
// can take the machining's angle from a picked edge.
#include <array>
#include <string>

#include "wizard/wizard_pages.h"

namespace wizard {

class ExpressionPage : public Page {
 public:
  using Page::Page;
  const char* ClassName() const override { return "QPpVarLav2"; }
  std::string Title() const override;
  void Load() override;
  Leave Next() override;

  // The standard macro number of a machining's LAV file ("F05.LAV" 5), 0 for other files.
  static int StandardKind(const QCut& cut);
  // Whether this page is the kind page of `cut`.
  static bool Serves(const QCut& cut);

  // Where the figure and the fields stand, in pixels of the unscaled page.
  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  struct Layout {
    int figure = 0;  // the bitmap's number
    int fields = 0;  // fields 1..fields shown
    std::array<Rect, 4> rects{};
  };
  Layout FigureLayout() const;

  // The texts of the value fields (fields past the variables stay empty) and how many show a
  // variable.
  std::array<std::string, 4> texts;
  int shown = 0;
  // The text a field's in-place editor opens with: lower case, without unit and degree sign.
  std::string EditorText(int field) const;
  // The editor of `field` (0..3) closed with `typed`: the variable takes its keyword and value,
  // the field its new text. False when nothing changed (empty text, no such variable).
  bool Type(int field, const std::string& typed);
  // An edge picked for the angle: its direction in the view's frame; with `ctrl` turned by 180.
  // False when the machining takes no angle.
  bool PickAngle(const double direction[3], bool ctrl);
  bool AnglePickAllowed() const { return StandardKind(Cut()) != 1; }

  bool pathEnabled = true;
  int path = 0;       // 0 profiling, 1 pocketing
  int direction = 0;  // default, clockwise, counter-clockwise
  std::string note;

 private:
  std::string LoadedText(int index) const;
  std::string TypedText(int index) const;
  bool CheckDimensions() const;
};

}  // namespace wizard
