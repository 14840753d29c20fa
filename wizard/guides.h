#pragma once
// Reference guides: the insertion dialogs' logic, headless (the window's dialogs in ui/ bind
// their controls to it), and the texts that guides show.
#include <string>

class CCAMDoc;
class CyberSpace;
class QRLine;
class QRLineAbs;

namespace wizard {

// The dialog of a guide in Y or X, on the guide the document's NewRLineY or NewRLineX made
// current. OK first applies the typed values (the view shows them), a second OK finishes;
// Cancel ends with the guide as it was (a new one is dropped).
class GuideEditor {
 public:
  GuideEditor(CCAMDoc& doc, QRLine& guide);

  enum Mode { kPositioned = 0, kNamed = 1 };
  enum class OkResult { Refused, SwitchedToNamed, Applied, Finished };

  QRLine& Guide() const { return guide_; }
  bool Editing() const { return editing_; }
  bool InY() const;
  int GetMode() const { return mode_; }
  // The radio buttons; any change means the next OK applies again.
  void SetMode(int mode);
  // Edit texts: the value (positioned), the default value (named) and the name.
  std::string value, defaultValue, name;
  // Call after any typed change.
  void Edited() { confirmed_ = false; }
  bool Confirmed() const { return confirmed_; }
  // The OK button's text: ">>" before an apply, the finish text after.
  std::string OkText() const;
  OkResult Ok();
  void Cancel();
  // A guide picked in the view: one of the same kind becomes the reference the guide is measured
  // from, after the user agrees. A guide that refers to this one, or one of the other kind, is
  // refused (told). False when nothing changed.
  bool PickGuide(QRLine& candidate);
  // A point of the piece picked for a guide in Y (the view's frame less the solid's offset):
  // it joins the bar as a point and becomes the reference. False for a guide in X.
  bool PickPoint(double x, double y, double z);
  // "iW" / "iH": the reference point measures its width or height from the profile's side, or
  // no longer does.
  void ToggleProfileAnchor(bool width);
  // The "da Origine" boxes of a guide in X: the reference they name (put aside while the guide
  // measures from the origin), whether they can be used, whether the reference is in use.
  std::string OriginText() const;
  bool OriginEnabled() const;
  bool FromReference() const { return stored_ == nullptr; }
  void ToggleOrigin();

 private:
  CCAMDoc& doc_;
  QRLine& guide_;
  bool editing_;
  int mode_ = kPositioned;
  bool confirmed_ = false;
  CyberSpace* stored_ = nullptr;
};

// The free guide's dialog: the two section points of the line, each by its width (the bar's z)
// and height (the bar's y).
class FreeGuideEditor {
 public:
  FreeGuideEditor(CCAMDoc& doc, QRLineAbs& line);
  QRLineAbs& Line() const { return line_; }
  double w1, h1, w2, h2;
  // False (the user was told) when the two points coincide.
  bool Finish();
  void Cancel();

 private:
  CCAMDoc& doc_;
  QRLineAbs& line_;
};

// The dimension a marked guide in X shows: one decimal of its distance from the guide it refers to,
// else its name "=" its position (or the position alone). Any unit setting but 0 shows inches.
std::string GuideDimensionText(const QRLine& guide, int unit);

}  // namespace wizard
