// The preparation of one LDT entry's machinings on a small piece made here.
#include <gtest/gtest.h>

#include "libs/compiler/machining_prep.h"
#include "model/qbar.h"
#include "model/qcut.h"

namespace {

using namespace compiler;

class Preparation : public ::testing::Test {
 protected:
  Preparation() : bar_(nullptr) {
    bar_.length = 1000;
    entry_.name = "PIECE";
  }
  // A hole of 20 mm at `x` along the piece.
  QCut* AddHole(double x) {
    auto* c = new QCut(&bar_, std::string(TORNIX_SAMPLES) + "/lav/HOLE.LAV");
    c->position.mode = 0;
    c->position.start.offset = x;
    c->position.start.SetDirection(1, 0, 0);
    c->EvaluateLav(0);
    bar_.AddCut(c);
    return c;
  }
  std::string Prepare() {
    PrepEntry pe{&bar_, &tools_, &entry_, entryIndex_, "IDS_PEZZO: P-1", false};
    cuts_.clear();
    return PrepareMachinings(settings_, pe, run_, cuts_, used_);
  }

  QBar bar_;
  ToolArray tools_;
  lists::QBinListLDT entry_;
  int entryIndex_ = 0;
  PrepSettings settings_;
  PrepRun run_;
  std::vector<LdaCut> cuts_;
  std::vector<std::string> used_;
};

TEST_F(Preparation, MachiningWithoutItsPlaceIsAnError) {
  AddHole(100);
  ASSERT_EQ(Prepare(), "");
  ASSERT_EQ(cuts_.size(), 1u);
  EXPECT_EQ(cuts_[0].x, 100000);
  AddHole(200)->position.mode = -1;
  EXPECT_EQ(Prepare(), "ERR_LAV_NON_POSIZIONATA\nIDS_PEZZO: P-1\nLDT: PIECE\n");
}

}  // namespace
