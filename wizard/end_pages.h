#pragma once
// The end machinings of the machining wizard: the wizard's machining only lends its tool; each
// accepted page adds new blade machinings to the piece (one undo step) and the definition then
// ends without the wizard's own machining.
#include <string>

#include "wizard/wizard_pages.h"

namespace wizard {

class EndPage : public Page {
 public:
  using Page::Page;
  Leave Next() override;
  Leave Finish() override { return Next(); }
  bool CommitsDraft() const override { return false; }

  int side = 1;  // the end corner (or end) chosen
  // Chooses the corner or end: the document shows the piece from the rear or the front side.
  virtual void ChooseSide(int value) = 0;

 protected:
  // False, after its message, when a typed value lies out of its range.
  virtual bool Check() = 0;
  // Adds the page's machinings to the piece.
  virtual void Make() = 0;
  // A new plain blade of the piece with the depth, repetitions and tool of an end machining.
  QCut* NewBlade() const;
  // Appends a finished blade to the piece and shows it.
  void Add(QCut* blade) const;
  // Formats and reads the page's lengths: "%.2f mm", "%.4f in" in inch mode.
  static std::string LengthText(double mm);
  static double TypedLength(const std::string& text);
  bool InRange(double v, double min, double max, const char* key) const;
};

// The slice of one end corner of the piece, seen from above (four corners).
class SlicePage : public EndPage {
 public:
  using EndPage::EndPage;
  const char* ClassName() const override { return "QPpIntestOriz"; }
  std::string Title() const override;
  void Load() override;
  void ChooseSide(int value) override;
  std::string x, w, a;

 protected:
  bool Check() override;
  void Make() override;

 private:
  bool loaded_ = false;
};

// The L2 notch at the rear (1) or front (2) end.
class NotchPage : public EndPage {
 public:
  using EndPage::EndPage;
  const char* ClassName() const override { return "QPpIntestL2"; }
  std::string Title() const override;
  void Load() override;
  void ChooseSide(int value) override;
  std::string x, h;

 protected:
  bool Check() override;
  void Make() override;

 private:
  bool loaded_ = false;
};

}  // namespace wizard
