// The preparation of one LDT entry's machinings on a small piece made here.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "libs/compiler/machining_prep.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"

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

// Y and Z must be set as X must: a position still waiting for its value is no place.
TEST_F(Preparation, UnsetYOrZIsAnError) {
  for (int member = 0; member < 4; ++member) {
    SCOPED_TRACE(member);
    for (QCut* old : bar_.cuts) delete old;
    bar_.cuts.clear();
    QCut* c = AddHole(100);
    ASSERT_EQ(Prepare(), "");
    c->sectionRepeat.mode = c->depthRepeat.mode = 0;
    Vector* unset[] = {&c->sectionRepeat.start, &c->depthRepeat.start, &c->offsetW, &c->offsetH};
    unset[member]->flags |= VEC_UNPOSITIONED;
    EXPECT_EQ(Prepare(), "ERR_LAV_NON_POSIZIONATA\nIDS_PEZZO: P-1\nLDT: PIECE\n");
  }
}

// A position the record cannot hold is refused, never written as another one.
TEST_F(Preparation, PositionsOutOfTheRecordsRangeAreRefused) {
  for (double x : {std::nan(""), HUGE_VAL, 1e300, 3e6}) {
    SCOPED_TRACE(x);
    for (QCut* old : bar_.cuts) delete old;
    bar_.cuts.clear();
    bar_.length = 1e9;
    AddHole(x);
    settings_.stopOnOutOfPiece = 2;
    EXPECT_EQ(Prepare(), "ERR_VALORE_FUORI_LIMITI\nIDS_PEZZO: P-1\nLDT: PIECE\n");
    EXPECT_TRUE(cuts_.empty());
  }
}

// Out of the piece means more than 5 mm beyond an end, the machining's own extent counted (a
// hole of 20 mm reaches 10 mm either side).
TEST_F(Preparation, OutOfPieceMarginIsFiveMillimetres) {
  for (const auto& [x, kept] : {std::pair{-14.9, true}, {-15.1, false}, {1014.9, true}, {1015.1, false}}) {
    SCOPED_TRACE(x);
    for (QCut* old : bar_.cuts) delete old;
    bar_.cuts.clear();
    run_ = PrepRun{};
    AddHole(x)->sideCode = 0;  // along the piece's length only
    ASSERT_EQ(Prepare(), "");
    EXPECT_EQ(cuts_.size(), kept ? 1u : 0u);
    EXPECT_EQ(run_.outOfPiece.size(), kept ? 0u : 1u);
  }
}

// The Reference byte: 3 for a repetition, 1 anchored to the piece length (code 1) or past its
// half, 2 otherwise; 16 added to a computed one.
TEST_F(Preparation, ReferenceByteFollowsTheXAnchor) {
  struct Case {
    int anchor;
    double numerator;
    int reference;
  };
  for (const Case& k : {Case{0, 0, 2 + 16}, Case{1, 0, 1 + 16}, Case{2, 0, 2 + 16}, Case{0, 0.75, 1 + 16}}) {
    SCOPED_TRACE(k.anchor);
    for (QCut* old : bar_.cuts) delete old;
    bar_.cuts.clear();
    QCut* c = AddHole(100);
    c->position.start.SetAnchorCode(k.anchor);
    c->position.start.numerator = k.numerator;
    c->position.start.denominator = 1;
    ASSERT_EQ(Prepare(), "");
    ASSERT_EQ(cuts_.size(), 1u);
    EXPECT_EQ(cuts_[0].reference, k.reference);
  }
}

// Dis: the distance from the position to the profile (without a profile the machining's own).
TEST_F(Preparation, DistanceToTheProfileIsWritten) {
  QCut* c = AddHole(100);
  c->clearance = 7.5;
  ASSERT_EQ(Prepare(), "");
  ASSERT_EQ(cuts_.size(), 1u);
  EXPECT_EQ(cuts_[0].dis, Micro(c->GetDistanceToProfile()));
  EXPECT_EQ(cuts_[0].dis, 7500);
}

// A mirrored entry on a piece that allows mirrors: along X the position comes from the other end
// and the rotation turns (180 minus itself); across the section the offset and angle A turn.
TEST_F(Preparation, MirroredEntries) {
  struct Case {
    int symmetry, mirror;
    int32_t x;
    float alphaLav, alpha;
    int32_t z;
  };
  // The hole at X 100 of 1000, H 20, rotation 30, angle A 60.
  for (const Case& k : {Case{0, 1, 100000, 30, 60 - 360, 20000}, Case{2, 0, 100000, 30, 60 - 360, 20000},
                        Case{2, 1, 900000, 150, 60 - 360, 20000}, Case{3, 2, 100000, 30, -60 - 360, -20000},
                        Case{5, 3, 900000, 150, -60 - 360, -20000}}) {
    SCOPED_TRACE(testing::Message() << k.symmetry << " " << k.mirror);
    for (QCut* old : bar_.cuts) delete old;
    bar_.cuts.clear();
    QCut* c = AddHole(100);
    c->offsetH.offset = 20;
    c->Lav.headAngle = 30;
    c->alpha = 60;
    bar_.symmetryMode = static_cast<int16_t>(k.symmetry);
    bar_.symmetryMirror = static_cast<int16_t>(k.mirror);
    ASSERT_EQ(Prepare(), "");
    ASSERT_EQ(cuts_.size(), 1u);
    EXPECT_EQ(cuts_[0].x, k.x);
    EXPECT_EQ(cuts_[0].alpha, k.alpha);
    EXPECT_EQ(cuts_[0].z, k.z);
    if (k.symmetry != 5) EXPECT_EQ(cuts_[0].alphaLav, k.alphaLav);
  }
  // An offset measured from an object of the profile cannot be moved to the opposite face.
  for (QCut* old : bar_.cuts) delete old;
  bar_.cuts.clear();
  QCut* c = AddHole(100);
  QCut* other = AddHole(300);
  c->offsetH.SetReference(other);
  bar_.symmetryMode = 2;
  bar_.symmetryMirror = 2;
  EXPECT_EQ(Prepare(), "ERR_SPECCHIO_NON_POSSIBILE\nIDS_PEZZO: P-1\nLDT: PIECE\n");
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
      {"[REF_X$]", 0, "mid", true, 0, [](const LdaCut& r) { EXPECT_EQ(r.x, 600000); }},  // 1000 / 2 + 100
      {"[REF_X$]", 0, "END", true, 0, nullptr},
      {"(E@)", 3, "", true, 0, [](const LdaCut& r) { EXPECT_EQ(r.svuot, 3); }},
      {"(STEP_Z@)", 4, "", true, 0, [](const LdaCut& r) { EXPECT_EQ(r.stepCount, 5); }},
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
    cut->depthRepeat.mode = 3;  // the depth repeated (once)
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

// The list's depth, Z reference height and step count make the machining's Z repetition; its
// depth steps but the last are measured from that height.
TEST_F(Preparation, DepthReferenceHeightAndStepsOfAGenericEntry) {
  bar_.isGeneric = 1;
  QCut* c = AddHole(100);
  c->depthRepeat.mode = 2;  // a count of positions from start to end
  c->depthLevelCount = 5;
  for (int i = 0; i < 5; ++i) c->depthLevels[i].z = -2.0 * (i + 1);
  const double diameter = c->Lav.values[0];
  Variable("(STEP_Z@)", 4);
  Variable("(D)", 20);
  Variable("(ZH)", -5);
  ASSERT_EQ(Prepare(), "");
  ASSERT_EQ(cuts_.size(), 1u);
  const LdaCut& r = cuts_[0];
  EXPECT_EQ(c->Lav.values[0], diameter);  // the macro's own values stay
  EXPECT_EQ(r.stepCount, 5);
  EXPECT_EQ(r.step, -6250);  // from 5 down to -20 in four steps
  ASSERT_TRUE(r.hasDepthSteps);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.steps[i].depth, -2000 * (i + 1) - 5000) << i;
  EXPECT_EQ(r.steps[4].depth, -10000);
}

// A named machining takes its place from the list: "<name>_(X)", "<name>_(Y)".
TEST_F(Preparation, NamedMachiningTakesItsPlaceFromTheList) {
  QCut* c = AddHole(0);
  c->label = "LOCK";
  c->position.mode = -1;
  EXPECT_EQ(Prepare(), "ERR_VAR_NON_CORRISPONDENTI\nIDS_PEZZO: P-1\nLDT: PIECE\n");
  Variable("LOCK_(X)", 420);
  ASSERT_EQ(Prepare(), "");
  ASSERT_EQ(cuts_.size(), 1u);
  EXPECT_EQ(cuts_[0].x, 420000);
}

// Heads of types other than 0 and 1 reach A 180 with C 90 as A 0 with C -90, turned by 180.
TEST_F(Preparation, HeadTurnedOverOnOtherMachineTypes) {
  for (int type : {1, 2}) {
    SCOPED_TRACE(type);
    for (QCut* old : bar_.cuts) delete old;
    bar_.cuts.clear();
    entry_.variables.clear();
    bar_.isGeneric = 1;
    settings_.machineType = type;
    AddHole(100);
    Variable("[A@]", -180);
    Variable("[C@]", 90);
    ASSERT_EQ(Prepare(), "");
    ASSERT_EQ(cuts_.size(), 1u);
    EXPECT_EQ(cuts_[0].angleC, type == 1 ? 90 : -90);
    EXPECT_EQ(cuts_[0].alphaLav, type == 1 ? 0 : 180);
  }
}

// Machine types 13 and 17 with the head across the section (A 0, C 90) centre the Y span.
TEST_F(Preparation, CentredSpanAcrossTheSectionOnTypes13And17) {
  for (int type : {2, 13, 17}) {
    SCOPED_TRACE(type);
    for (QCut* old : bar_.cuts) delete old;
    bar_.cuts.clear();
    settings_.machineType = type;
    QCut* c = AddHole(100);
    c->alpha = 0;
    c->beta = 90;
    c->Lav.extents[2] = -4;
    c->Lav.extents[3] = 10;
    ASSERT_EQ(Prepare(), "");
    EXPECT_EQ(cuts_[0].minY, type == 2 ? -10000 : 10000);
    EXPECT_EQ(cuts_[0].maxY, type == 2 ? 4000 : -10000);
  }
}

// Blade rules of machine types 0 and 1: across the section the machine's blade takes over, with
// cleared parameters and angle C reversed by REVERSEQ; an older program format refuses blades.
TEST_F(Preparation, BladeRulesOfTheCutModule) {
  auto blade = std::make_unique<QUtensile>();
  blade->name = "QBLADE";
  blade->diameters[0] = 300;
  tools_.push_back(std::move(blade));
  auto* c = new QCut(&bar_);
  c->InitBladeCut(0);
  c->position.mode = 0;
  c->position.start.offset = 500;
  c->position.start.SetDirection(1, 0, 0);
  c->Lav.headAngle = 90;
  c->beta = 30;
  c->toolCount = 1;
  c->tools[0].name = "SAW1";
  c->valueTexts[0] = "12.5";
  bar_.AddCut(c);
  settings_.bladeDescription = "Blade cut";
  settings_.machineType = 1;
  settings_.ldaVersion = 100;
  EXPECT_EQ(Prepare(), "ERR_NEW_LDA_FORMAT_REQUIRED_FOR_BLADE_MACHINING\nIDS_PEZZO: P-1\nLDT: PIECE\n");
  settings_.ldaVersion = 102;
  settings_.reverseQ = true;
  ASSERT_EQ(Prepare(), "");
  ASSERT_EQ(cuts_.size(), 1u);
  EXPECT_EQ(cuts_[0].macro, 7);
  EXPECT_EQ(cuts_[0].drill, "QBLADE");
  EXPECT_EQ(cuts_[0].maxDrill, 300000);
  EXPECT_EQ(cuts_[0].angleC, -30);
  EXPECT_EQ(cuts_[0].lav, "F07.LAV");
  EXPECT_EQ(cuts_[0].nameLav, "Blade cut");
  EXPECT_EQ(cuts_[0].minX, -cuts_[0].maxX);  // centred on the blade
  EXPECT_EQ(cuts_[0].minY, -cuts_[0].maxY);
  EXPECT_EQ(c->valueTexts[0], "0.000000");
  EXPECT_TRUE(run_.slicing);  // a blade of a piece that is not generic
  // A blade that no longer evaluates would be missing from the program.
  c->Lav.paramCount = 0;
  const std::string error = Prepare();
  EXPECT_EQ(error.rfind("ERR_CARICAMENTO_LAV: ", 0), 0u) << error;
  EXPECT_NE(error.find("\nIDS_PEZZO: P-1\nLDT: PIECE\n"), std::string::npos) << error;
  EXPECT_TRUE(cuts_.empty());
}

// A text variable engraves its letters with the letter macros of the special folder, a pitch
// apart and centred on the shape machining; a blank is "-".
TEST_F(Preparation, TextIsEngravedLetterByLetter) {
  namespace fs = std::filesystem;
  const fs::path special = fs::temp_directory_path() / ("tornix_letters_" + std::to_string(::getpid()));
  fs::create_directories(special);
  for (const char* letter : {"a", "b", "-"})
    std::ofstream(special / (std::string("Web_10_") + letter + ".lav"))
        << "NAME " << letter << "\r\nINSERT 0 0\r\nSTART 2 0 0\r\nARC 0-2 0 180\r\nARC 2 0 180\r\nEND\r\n";
  settings_.specialFolder = special.string() + "/";
  QCut* shape = AddHole(100);
  ASSERT_TRUE(shape->ParseLav((special / "Web_10_a.lav").string()));
  shape->EvaluateLav(0);
  ASSERT_EQ(shape->Lav.kind, 0);
  Variable("[TEXT$]", 0, "Ab a");
  ASSERT_EQ(Prepare(), "");
  ASSERT_EQ(cuts_.size(), 4u);
  // Four letters of 8 mm centred: from 100 - 16.
  const char* lavs[] = {"Web_10_a", "Web_10_b", "Web_10_-", "Web_10_a"};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(cuts_[k].lav, lavs[k]) << k;
    EXPECT_EQ(cuts_[k].x, 84000 + 8000 * k) << k;
  }
  struct Case {
    const char* text;
    std::string error;
  };
  for (const Case& c : {Case{"a!", "IDS_SHAPE_LETTER_NOT_MANAGED: !"},
                        Case{"z", "IDS_SHAPE_LETTER_FILE_NOT_FOUND: " + settings_.specialFolder + "Web_10_z.lav"}}) {
    for (QCut* old : bar_.cuts) delete old;
    bar_.cuts.clear();
    shape = AddHole(100);
    shape->ParseLav((special / "Web_10_a.lav").string());
    shape->EvaluateLav(0);
    entry_.variables.clear();
    Variable("[TEXT$]", 0, c.text);
    EXPECT_EQ(Prepare(), c.error);
  }
  fs::remove_all(special);
}

// Without the tool on the machine, GIVE_ERROR_ON_BAD_TOOL names the tool and the machining.
TEST_F(Preparation, MissingToolIsAnErrorWhenAsked) {
  QCut* c = AddHole(100);
  c->toolCount = 1;
  c->tools[0].name = "D99";
  ASSERT_EQ(Prepare(), "");  // by default the machining goes without a tool
  EXPECT_EQ(cuts_[0].drill, "");
  settings_.giveErrorOnBadTool = true;
  run_ = PrepRun{};
  EXPECT_EQ(Prepare(), "ERR_TOOL_DIAM_TOO_BIG\nIDS_UTENSILE: D99 - IDS_LAVORAZIONE: 1\nIDS_PEZZO: P-1\nLDT: PIECE");
}

// A variable that makes the LAV fail to evaluate fails the entry: the machining would be lost.
TEST_F(Preparation, LavThatNoLongerEvaluatesFailsTheEntry) {
  namespace fs = std::filesystem;
  const fs::path lav = fs::temp_directory_path() / ("tornix_div_" + std::to_string(::getpid()) + ".LAV");
  std::ofstream(lav) << "NAME DIV\r\nINPUT D Diameter 20 1 200 LENGTH\r\nINSERT 0 0\r\nSTART 10/D 0 1\r\n"
                        "ARC 0-10/D 0 180\r\nARC 10/D 0 180\r\nEND\r\n";
  bar_.isGeneric = 1;
  QCut* c = AddHole(100);
  ASSERT_TRUE(c->ParseLav(lav.string()));
  ASSERT_TRUE(c->EvaluateLav(0));
  Variable("(V1)", 0);  // a division by zero
  const std::string error = Prepare();
  fs::remove(lav);
  EXPECT_EQ(error.rfind("ERR_CARICAMENTO_LAV: ", 0), 0u) << error;
  EXPECT_NE(error.find("\nIDS_PEZZO: P-1\nLDT: PIECE\n"), std::string::npos) << error;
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

// A generic piece's guides placed by name: the one along the piece takes its point from "[X]",
// "[H]", "[W]" as drawn (the placed profile mirrored and turned), the one across it starts at 0.
TEST_F(Preparation, GenericGuidesArePlacedFromTheList) {
  struct Case {
    int mirrored;
    double rotation;
    double x, h, w;
  };
  // Drawn 0..40 wide (W) and 0..60 high (H); placed turned by 90 it spans 0..60 W, 0..40 H.
  for (const Case& k : {Case{0, 0, 100, 20, 30}, Case{1, 0, 900, 20, 10}, Case{0, 90, 100, 30, 40}}) {
    SCOPED_TRACE(testing::Message() << k.mirrored << " " << k.rotation);
    QBar bar(nullptr);
    bar.length = 1000;
    bar.isGeneric = 1;
    auto* profile = new QProfileBase(&bar);
    profile->mirrored = k.mirrored;
    profile->rotationValue = k.rotation;
    profile->rotationCentre[0] = 20, profile->rotationCentre[1] = 30;
    if (k.rotation == 90) profile->zmax = 60, profile->ymax = 40;
    else profile->zmax = 40, profile->ymax = 60;
    bar.profile = profile;
    auto* point = new QPoint3d(&bar, 5, 5, 5);
    point->flags |= PT_REL_W;
    bar.AddObject(point);
    auto* along = new QRLine(&bar);
    along->kind = 1;
    along->position.mode = -1;
    along->position.start.reference = point;
    bar.AddObject(along);
    auto* across = new QRLine(&bar);
    across->kind = 2;
    across->position.mode = -1;
    across->position.start.offset = 7;
    bar.AddObject(across);
    entry_.variables.clear();
    Variable("[X]", 100);
    Variable("[H]", 20);
    Variable("[W]", 30);
    PrepEntry pe{&bar, &tools_, &entry_, 0, "IDS_PEZZO: P-1", false};
    ASSERT_EQ(PrepareMachinings(settings_, pe, run_, cuts_, used_), "");
    EXPECT_NEAR(point->x, k.x, 1e-9);
    EXPECT_NEAR(point->y, k.h, 1e-9);
    EXPECT_NEAR(point->z, k.w, 1e-9);
    EXPECT_EQ(point->flags & PT_REL_W, 0);
    EXPECT_FALSE(along->IsNamedLine());
    EXPECT_EQ(along->position.start.reference, point);
    EXPECT_FALSE(across->IsNamedLine());
    EXPECT_EQ(across->position.start.offset, 0);
    // Each of the three missing is a mismatch.
    entry_.variables.pop_back();
    along->position.mode = -1;
    EXPECT_EQ(PrepareMachinings(settings_, pe, run_, cuts_, used_),
              "ERR_VAR_NON_CORRISPONDENTI\nIDS_PEZZO: P-1\nLDT: PIECE\n");
  }
}


// A macro that reads the profile is worked out again for the record: the profile may have
// changed since the machining was last evaluated.
TEST_F(Preparation, MacroReadingTheProfileIsEvaluatedAgain) {
  namespace fs = std::filesystem;
  const fs::path lav = fs::temp_directory_path() / ("tornix_wmax_" + std::to_string(::getpid()) + ".LAV");
  std::ofstream(lav) << "NAME WIDE\r\nINPUT D Diameter 20 1 200 LENGTH\r\nINSERT 0 0\r\nSTART WMAX 0 1\r\n"
                        "ARC 0-WMAX 0 180\r\nARC WMAX 0 180\r\nEND\r\n";
  QCut* c = AddHole(100);
  const bool parsed = c->ParseLav(lav.string());
  fs::remove(lav);
  ASSERT_TRUE(parsed);
  ASSERT_TRUE(c->EvaluateLav(0));
  ASSERT_NE(c->Lav.usageFlags & LAV_USES_PROFILE, 0u);
  const double before = c->Lav.extents[1];
  auto* profile = new QProfileBase(&bar_);
  profile->zmax = before + 8;
  bar_.profile = profile;
  ASSERT_EQ(Prepare(), "");
  ASSERT_EQ(cuts_.size(), 1u);
  EXPECT_EQ(cuts_[0].maxX, Micro(before + 8));
}

// With twisting allowed, a machining's X and Y repetitions run along its twisted directions.
TEST_F(Preparation, TwistedMachiningRepeatsAlongItsTurnedDirection) {
  for (bool allowed : {false, true}) {
    SCOPED_TRACE(allowed);
    for (QCut* old : bar_.cuts) delete old;
    bar_.cuts.clear();
    settings_.enableTwistXy = allowed;
    QCut* c = AddHole(100);
    c->alpha = 0, c->beta = 0;
    c->twistAngle1 = 9000;  // a quarter turn, in hundredths of a degree
    ASSERT_EQ(Prepare(), "");
    ASSERT_EQ(cuts_.size(), 1u);
    EXPECT_EQ(cuts_[0].x, allowed ? 0 : 100000);
    EXPECT_EQ(cuts_[0].z, allowed ? 100000 : 0);  // H
  }
}


// A machining on the generic side takes its axes from its head angles again, and its position's
// own section coordinates (here from its reference point) move it across the section.
TEST_F(Preparation, GenericSideMachiningTakesItsAxesAndItsSectionPlace) {
  for (int side : {0, 3}) {
    SCOPED_TRACE(side);
    for (QCut* old : bar_.cuts) delete old;
    bar_.cuts.clear();
    auto* point = new QPoint3d(&bar_, 0, 20, 30);
    bar_.AddObject(point);
    QCut* c = AddHole(100);
    c->alpha = 0, c->beta = 0;
    c->sideCode = side;
    ASSERT_TRUE(c->position.start.SetReference(point));
    c->position.start.SetDirection(0, 1, 0);  // stored across the piece
    ASSERT_EQ(Prepare(), "");
    ASSERT_EQ(cuts_.size(), 1u);
    EXPECT_EQ(cuts_[0].x, side == 3 ? 100000 : 0);
    EXPECT_EQ(cuts_[0].y, side == 3 ? 30000 : 0);  // W
    EXPECT_EQ(cuts_[0].z, side == 3 ? 20000 : 0);  // H
  }
}

// A generic piece's machinings are drawn as the profile is drawn: they turn with its placement.
TEST_F(Preparation, GenericMachiningsTurnWithThePlacedProfile) {
  for (double rotation : {0.0, 90.0}) {
    SCOPED_TRACE(rotation);
    for (QCut* old : bar_.cuts) delete old;
    bar_.cuts.clear();
    delete bar_.profile;
    auto* profile = new QProfileBase(&bar_);
    profile->rotationValue = rotation;
    bar_.profile = profile;
    bar_.isGeneric = 1;
    QCut* c = AddHole(100);
    c->alpha = 90;
    ASSERT_EQ(Prepare(), "");
    ASSERT_EQ(cuts_.size(), 1u);
    EXPECT_EQ(cuts_[0].alpha, rotation == 0 ? 90 - 360 : 180 - 360);
  }
}

}  // namespace
