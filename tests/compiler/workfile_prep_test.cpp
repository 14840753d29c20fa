// What the preparation does otherwise for the work-file routes (KW-T and MECAL) than for the LDA
// route, on one machining of a small generic piece made here.
#include <gtest/gtest.h>

#include "libs/compiler/machining_prep.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"

namespace {

using namespace compiler;

class RoutePreparation : public ::testing::Test {
 protected:
  RoutePreparation() : bar_(nullptr) {
    bar_.length = 1000;
    bar_.isGeneric = 1;
    entry_.name = "GEN";
    hole_ = new QCut(&bar_, std::string(TORNIX_SAMPLES) + "/lav/HOLE.LAV");
    hole_->position.mode = 0;
    hole_->position.start.offset = 100;
    hole_->position.start.SetDirection(1, 0, 0);
    hole_->alpha = 90;
    hole_->clearance = 12.5;
    hole_->subKind = 11;
    hole_->toolCount = 1;
    hole_->tools[0].name = "DRILL-8-EXTRA-LONG-SHANK";  // 24 characters
    hole_->tools[0].diameter = 8.5;
    hole_->tools[0].index = 2;
    hole_->EvaluateLav(0);
    bar_.AddCut(hole_);
    auto tool = std::make_unique<QUtensile>();
    tool->name = hole_->tools[0].name;
    tools_.push_back(std::move(tool));
  }
  // The preparation's error text; its records in `cuts_`.
  std::string Run(PrepRoute route, bool ordered = false) {
    settings_.route = route;
    PrepEntry pe{&bar_, &tools_, &entry_, 1, "IDS_PEZZO: P-1", ordered};
    PrepRun run;
    std::vector<std::string> used;
    cuts_.clear();
    for (QCut* c : bar_.cuts) c->depthRepeat.count = 0;
    return PrepareMachinings(settings_, pe, run, cuts_, used);
  }
  LdaCut Prepare(PrepRoute route, bool ordered = false) {
    EXPECT_EQ(Run(route, ordered), "");
    EXPECT_EQ(cuts_.size(), 1u);
    return cuts_.empty() ? LdaCut{} : cuts_[0];
  }
  void Variable(const char* name, double value) {
    lists::ListVariable v;
    v.name = name;
    v.value = value;
    entry_.variables.push_back(v);
  }

  QBar bar_;
  QCut* hole_ = nullptr;
  PrepSettings settings_ = [] {
    PrepSettings p;
    p.separateGenericGroups = true;
    return p;
  }();
  std::vector<LdaCut> cuts_;
  ToolArray tools_;
  lists::QBinListLDT entry_;
};

TEST_F(RoutePreparation, ToolNameDiameterModeAndDistance) {
  const LdaCut lda = Prepare(PrepRoute::kLda);
  EXPECT_EQ(lda.drill, "DRILL-8-EX");  // 10 characters, the diameter index
  EXPECT_EQ(lda.diam, 2);
  const LdaCut kwt = Prepare(PrepRoute::kKwt);
  EXPECT_EQ(kwt.drill, "DRILL-8-EXTRA-LONG-S");  // 20 characters
  EXPECT_EQ(kwt.diam, 8500);                     // the chosen tool's diameter, as MaxDrill
  EXPECT_EQ(kwt.maxDrill, 8500);
  EXPECT_EQ(kwt.mode, 11);    // the hole's sub-kind: tapping
  EXPECT_EQ(kwt.dis, 12500);  // along a face: the machining's own distance
  const LdaCut mecal = Prepare(PrepRoute::kMecal);
  EXPECT_EQ(mecal.drill, "DRILL-8-EX");
  EXPECT_EQ(mecal.diam, 2);
  EXPECT_EQ(mecal.dis, 12500);
}

TEST_F(RoutePreparation, GroupAndPriority) {
  struct Case {
    PrepRoute route;
    bool ordered, generic;
    uint16_t group, prior;
    int32_t wantGroup;
    int16_t wantPrior;
  } cases[] = {
      // Entry index 1: a separated group becomes group + 200.
      {PrepRoute::kLda, false, true, 7, 0, 207, 1},    // separated on request
      {PrepRoute::kKwt, false, true, 7, 0, 7, 1},      // a generic piece's group stays
      {PrepRoute::kKwt, false, false, 7, 1200, 207, 999},
      {PrepRoute::kKwt, true, false, 7, 0, 7, 0},      // ordered: the machining's own
      {PrepRoute::kMecal, true, false, 7, 0, 207, 1},  // one rule whatever the mode
      {PrepRoute::kMecal, false, true, 7, 1200, 7, 999},
      {PrepRoute::kMecal, true, false, 0, 5, 0, 0},    // no group: none, and priority 0
  };
  for (const Case& k : cases) {
    bar_.isGeneric = k.generic;
    hole_->groupLink = k.group;
    hole_->probeNumber = k.prior;
    const LdaCut c = Prepare(k.route, k.ordered);
    EXPECT_EQ(c.group, k.wantGroup) << int(k.route) << k.ordered << k.generic;
    EXPECT_EQ(c.prior, k.wantPrior) << int(k.route) << k.ordered << k.generic;
  }
}

TEST_F(RoutePreparation, ListVariablesTheWorkFileMachinesDoWithout) {
  hole_->speedAsp = -40;
  hole_->groupLink = 5;
  Variable("(VA@)", 30);
  Variable("[G@]", 0);
  const LdaCut lda = Prepare(PrepRoute::kLda);
  EXPECT_EQ(lda.va, -30);   // the list's feed
  EXPECT_EQ(lda.group, 205);  // [G@] 0 leaves the group
  hole_->groupLink = 5;
  hole_->speedAsp = -40;
  const LdaCut kwt = Prepare(PrepRoute::kKwt);
  EXPECT_EQ(kwt.va, -40);  // the piece's feed
  EXPECT_EQ(kwt.group, 0);  // [G@] 0 clears the group
}

TEST_F(RoutePreparation, RotationKeptAsThePieceLeftIt) {
  hole_->Lav.headAngle = -30;
  EXPECT_EQ(Prepare(PrepRoute::kLda).alphaLav, 330);
  EXPECT_EQ(Prepare(PrepRoute::kKwt).alphaLav, -30);
}

TEST_F(RoutePreparation, MachineRulesOfTheLdaRouteOnly) {
  // A tool the machine does not hold, with the error asked for.
  settings_.giveErrorOnBadTool = true;
  tools_.clear();
  EXPECT_NE(Run(PrepRoute::kLda).find("ERR_TOOL_DIAM_TOO_BIG"), std::string::npos);
  EXPECT_EQ(Run(PrepRoute::kKwt), "");
  EXPECT_EQ(Run(PrepRoute::kMecal), "");
  // A blade cut on a cutting-module machine with an old program version.
  settings_.giveErrorOnBadTool = false;
  settings_.machineType = 1;
  settings_.ldaVersion = 100;
  hole_->cutFlags |= CUT_BLADE;
  EXPECT_NE(Run(PrepRoute::kLda).find("ERR_NEW_LDA_FORMAT_REQUIRED_FOR_BLADE_MACHINING"), std::string::npos);
  EXPECT_EQ(Run(PrepRoute::kKwt), "");
  ASSERT_EQ(cuts_.size(), 1u);
  EXPECT_EQ(cuts_[0].macro, 7);
}

TEST_F(RoutePreparation, NoEngravedTexts) {
  // A shape machining with a text to engrave: the LDA route looks for the letters' macros (not
  // there), the work-file routes write the machining alone.
  delete hole_;
  bar_.cuts.clear();
  auto* shape = new QCut(&bar_, std::string(TORNIX_SAMPLES) + "/lav/CONTOUR.LAV");
  shape->position.mode = 0;
  shape->position.start.offset = 100;
  shape->position.start.SetDirection(1, 0, 0);
  shape->EvaluateLav(0);
  bar_.AddCut(shape);
  ASSERT_EQ(shape->Lav.kind, 0);
  lists::ListVariable text;
  text.name = "[TEXT$]";
  text.text = "AB";
  entry_.variables.push_back(text);
  EXPECT_NE(Run(PrepRoute::kLda), "");
  for (PrepRoute route : {PrepRoute::kKwt, PrepRoute::kMecal}) {
    EXPECT_EQ(Run(route), "");
    EXPECT_EQ(cuts_.size(), 1u);
  }
}

TEST_F(RoutePreparation, HeadTurnedAboutA180) {
  // A 180 and C 90 become A 0 and C -90 on a machine of type 0 only for the work-file routes;
  // A -180 counts as 180 for KW-T alone. Records hold A - 360.
  struct Case {
    const char* angle;
    double value;
    PrepRoute route;
    float alpha, angleC;
  } cases[] = {
      {"[B@]", 90, PrepRoute::kLda, -180, 90},   {"[B@]", 90, PrepRoute::kKwt, -360, -90},
      {"[B@]", 90, PrepRoute::kMecal, -360, -90}, {"[A@]", 180, PrepRoute::kKwt, -360, -90},
      {"[A@]", 180, PrepRoute::kMecal, -540, 90},
  };
  settings_.machineType = 0;
  for (const Case& k : cases) {
    entry_.variables.clear();
    Variable(k.angle, k.value);
    Variable("[C@]", 90);
    hole_->alpha = 90, hole_->beta = 0;
    const LdaCut c = Prepare(k.route);
    EXPECT_EQ(c.alpha, k.alpha) << k.angle << int(k.route);
    EXPECT_EQ(c.angleC, k.angleC) << k.angle << int(k.route);
  }
}

TEST_F(RoutePreparation, DepthStepVariables) {
  // A step beyond the block's ten, and a step's speed before any depth: a mismatch for the LDA
  // route, passed over or taken by the work-file routes.
  for (const char* name : {"(ZM12@)", "(ZD10)", "(ZF2@)"}) {
    entry_.variables.clear();
    Variable(name, 5);
    hole_->depthLevelCount = 0;
    EXPECT_NE(Run(PrepRoute::kLda).find("ERR_VAR_NON_CORRISPONDENTI"), std::string::npos) << name;
    for (PrepRoute route : {PrepRoute::kKwt, PrepRoute::kMecal}) EXPECT_EQ(Run(route), "") << name;
  }
  EXPECT_EQ(hole_->depthLevels[2].plungeSpeed, -5);
}

}  // namespace

namespace {

// KW-T takes every reference line with a name: one without a position needs its list variable,
// one with a position keeps it when the list gives none. The LDA route takes only the lines that
// wait for a named value.
TEST_F(RoutePreparation, NamedReferenceLinesOfKwt) {
  bar_.isGeneric = 0;
  auto* placed = new QRLine(&bar_);
  placed->name = "HINGE";
  placed->kind = 2;
  placed->position.mode = 0;
  placed->position.start.offset = 250;
  bar_.AddObject(placed);
  EXPECT_EQ(Run(PrepRoute::kKwt), "");
  EXPECT_EQ(placed->position.start.offset, 250);
  EXPECT_EQ(Run(PrepRoute::kLda), "");
  Variable("HINGE", 300);
  EXPECT_EQ(Run(PrepRoute::kKwt), "");
  EXPECT_EQ(placed->position.start.offset, 300);
  auto* open = new QRLine(&bar_);
  open->name = "LOCK";
  open->kind = 2;
  open->position.mode = -1;
  bar_.AddObject(open);
  for (PrepRoute route : {PrepRoute::kKwt, PrepRoute::kLda})
    EXPECT_EQ(Run(route), "ERR_VAR_NON_CORRISPONDENTI\nIDS_PEZZO: P-1\nLDT: GEN\n");
}

}  // namespace
