#pragma once
// The cylindrical facing: the machine path of a zig-zag along the piece over an arc of its
// section, one tool move per degree, in passes that overlap by a chosen share of the tool.
#include <string>

#include "wizard/wizard_pages.h"

namespace wizard {

class FacingPage : public Page {
 public:
  using Page::Page;
  const char* ClassName() const override { return "QPp3DMachPath"; }
  std::string Title() const override;
  void Load() override;
  // Writes the path and stays; Finish then ends the definition.
  Leave Next() override;
  Leave Finish() override;
  Leave Back() override { return Leave::Go; }
  // Any change of a field: the path must be written again before Finish.
  void Changed();

  std::string radius, start, end, width;
  int axis = 0;     // 0 the tool along the radius, 1 a vertical tool
  int overlap = 1;  // tenths: 0% to 90%
  bool nextEnabled = true, finishEnabled = false;

 private:
  bool filled_ = false;
};

}  // namespace wizard
