#pragma once
// A document of bars for the multi-piece loads: the bars it was given and their quantities.
#include <vector>

#include "import3d/load_steps.h"
#include "model/qbar.h"

namespace import3d_test {

class Pieces : public import3d::PieceSink {
 public:
  ~Pieces() override {
    for (QBar* b : bars) delete b;
  }
  std::vector<QBar*> Bars() const override { return bars; }
  QBar* CurrentBar() const override { return current; }
  void SetCurrentBarPointer(QBar* bar) override { current = bar; }
  QBar* NewBar() override {
    bars.push_back(new QBar);
    quantities.push_back(1);
    return current = bars.back();
  }
  void SetQuantity(QBar* bar, int quantity) override {
    for (size_t i = 0; i < bars.size(); ++i)
      if (bars[i] == bar) quantities[i] = quantity;
  }
  std::vector<QBar*> bars;
  std::vector<int> quantities;
  QBar* current = nullptr;
};

}  // namespace import3d_test
