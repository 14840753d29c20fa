// The preparation of one LDT entry's machinings on a small piece made here.
#include <gtest/gtest.h>

#include <functional>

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
  void Variable(const std::string& name, double value, const std::string& text = "") {
    lists::ListVariable v;
    v.name = name;
    v.value = value;
    v.text = text;
    entry_.variables.push_back(v);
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

// The list's variables of a generic piece's entry on its machining and the record made of it.
TEST_F(Preparation, VariablesOfAGenericEntry) {
  struct Case {
    const char* name;
    double value;
    const char* text;
    bool hole;        // the machining is a hole (else a probe)
    int entryIndex;
    std::function<void(const LdaCut&)> check;
  };
  auto tool = std::make_unique<QUtensile>();
  tool->name = "D10";
  tool->diameters[2] = 12;
  tools_.push_back(std::move(tool));
  const Case cases[] = {
      {"[C@]", 270, "", true, 0, [](const LdaCut& r) { EXPECT_EQ(r.angleC, -90); }},
      {"[C@]", -100, "", true, 0, [](const LdaCut& r) { EXPECT_EQ(r.angleC, 260); }},
      {"[A@]", 30, "", true, 0, [](const LdaCut& r) { EXPECT_EQ(r.alpha, -30 - 360); }},
      {"[G@]", 7, "", true, 1, [](const LdaCut& r) { EXPECT_EQ(r.group, 7); }},  // generic: kept
      {"[P@]", 1200, "", true, 0, nullptr},                                          // mismatch
      {"[T$]", 0, "D10#2", true, 0,
       [](const LdaCut& r) { EXPECT_EQ(r.drill, "D10");
         EXPECT_EQ(r.diam, 2); }},
      {"[REF_X]", 15, "", true, 0, [](const LdaCut& r) { EXPECT_EQ(r.x, 115000); }},
      {"(E@)", 3, "", true, 0, [](const LdaCut& r) { EXPECT_EQ(r.svuot, 3); }},
      {"(LAMA_ZERO_DIS@)", 1, "", true, 0, [](const LdaCut& r) { EXPECT_EQ(r.zeroDisengage, 1); }},
      {"[SEP_CUT_OPT@]", 2, "", true, 0, [](const LdaCut& r) { EXPECT_EQ(r.afterSeparation, 2); }},
      {"[SEP_CUT_OPT@]", 3, "", true, 0, nullptr},
      {"(ZD3)", 12, "", true, 0,
       [](const LdaCut& r) { EXPECT_TRUE(r.hasDepthSteps);
         EXPECT_EQ(r.steps[3].depth, -12000); }},
      {"(ZF3@)", 5, "", true, 0, nullptr},  // no depth steps defined
      {"(ZD10)", 12, "", true, 0, nullptr},
      {"[LINKP1@]", 5, "", true, 2, [](const LdaCut& r) { EXPECT_EQ(r.links[0], 5); }},
      {"[LINKP1@]", -5, "", true, 0, nullptr},
      {"[LPDIR2@]", 3, "", true, 0, [](const LdaCut& r) { EXPECT_EQ(r.links[5], 0); }},
      {"[LPDIR1@]", 4, "", true, 0, nullptr},
      {"[PID@]", 4, "", false, 0, [](const LdaCut& r) { EXPECT_EQ(r.links[0], 4); }},
      {"[PDIR@]", 2, "", false, 0, [](const LdaCut& r) { EXPECT_EQ(r.links[0], 0); }},
      {"(V1)", 30, "", true, 0, [](const LdaCut& r) { EXPECT_EQ(r.vars[0], 30000); }},
      {"(V9)", 30, "", true, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
    for (QCut* old : bar_.cuts) delete old;
    bar_.cuts.clear();
    entry_.variables.clear();
    bar_.isGeneric = 1;
    QCut* cut = AddHole(100);
    cut->toolCount = 1;
    cut->tools[0].name = "D10";
    if (!c.hole) cut->Lav.kind = 27;
    Variable(c.name, c.value, c.text);
    entryIndex_ = c.entryIndex;
    const std::string error = Prepare();
    if (!c.check) {
      EXPECT_EQ(error, "ERR_VAR_NON_CORRISPONDENTI\nIDS_PEZZO: P-1\nLDT: PIECE\n");
      continue;
    }
    ASSERT_EQ(error, "");
    ASSERT_EQ(cuts_.size(), 1u);
    c.check(cuts_[0]);
  }
}

// An entry whose only variable is "???" compiles although its variables do not fit.
TEST_F(Preparation, PlaceholderVariableIsNoMismatch) {
  bar_.isGeneric = 1;
  AddHole(100);
  Variable("(V9)", 1);
  EXPECT_NE(Prepare(), "");
  entry_.variables.clear();
  Variable("???", 0);
  EXPECT_EQ(Prepare(), "");
}

}  // namespace
