// The standard macros' figure page: what a typed value becomes (keyword, offset, unit), the
// texts the fields show, the figure each macro gets, the dimension checks that keep the page
// and the angle taken from a picked edge.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/runtime_data.h"
#include "model/model_env.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/document/doc_fixture.h"
#include "wizard/cut_wizard.h"

namespace {

namespace fs = std::filesystem;

// Drives the expression page of a cut wizard built on the JAMB sample and checks the cut's
// parameters together with the strings the page makes from them. SetUp copies two sample macros
// into the document's work folder, points the model environment there, and makes sure the wizard
// starts on this page. The tests type through the page or write the parameters directly, and read
// back through Var, which reaches the live parameters of the wizard's cut. The unit setting sits
// in the shared cpdata, so it is saved before each test and put back after it.
class Expressions : public doc_test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    const std::string lav = ldt_test::SamplesDir() + "/lav/";
    fs::copy_file(lav + "HOLE.LAV", doc_->settings.workFolder + "F01.LAV");
    fs::copy_file(lav + "POCKET.LAV", doc_->settings.workFolder + "F02.LAV");
    ModelEnv::Get().workFolder = doc_->settings.workFolder;
    Open("JAMB");
    // Must come before the assertions below: when one of them fails, the test body is skipped but
    // TearDown still runs and writes units_ back.
    units_ = cpdata->Units;
    wizard_ = wizard::CutWizard::NewLav(*doc_, 2, nullptr, 2);
    ASSERT_NE(wizard_, nullptr);
    ASSERT_EQ(wizard_->Active().ClassName(), std::string("QPpVarLav2"));
  }
  void TearDown() override {
    // The wizard was built on the document, so it goes before the base fixture is torn down.
    wizard_.reset();
    cpdata->Units = units_;
    DocTest::TearDown();
  }
  wizard::ExpressionPage& Page() { return wizard_->expressions; }
  // The index is the same as in Type and texts: 0 is the angle, 1 to 3 are the lengths.
  LavParam& Var(int i) { return (*wizard_->Cut().Lav.params)[i]; }
  std::unique_ptr<wizard::CutWizard> wizard_;
  int32_t units_ = 0;
};

TEST_F(Expressions, ATypedValueTakesItsKeywordOffsetAndUnit) {
  struct Case {
    int field;
    const char* typed;
    int type;
    double value;
    const char* shown;
  };
  // The type codes run 1 for a plain number, 2 to 4 for MAX, WMAX and HMAX, 5 to 7 for MID, WMID
  // and HMID, and 0 for the angle. The sign belongs to the offset, so "wmax-3" gives type 3 and
  // value -3; an offset of 0 is not shown. Rows reuse fields, so "hmid" must also clear the -3
  // left by the row before.
  const Case cases[] = {
      {1, "wmax-3", 3, -3, "WMAX-3mm"},
      {1, "hmid", 7, 0, "HMID"},
      {1, "12.5", 1, 12.5, "12.5mm"},
      {2, "max+5", 2, 5, "MAX+5mm"},
      {2, "hmax+1", 4, 1, "HMAX+1mm"},  // never read as MAX
      {2, "wmid", 6, 0, "WMID"},
      {3, "mid-2.25", 5, -2.25, "MID-2.25mm"},
      {3, "abc", 1, 0, "0mm"},  // not a number: 0
      {0, "45", 0, 45, "45\u00B0"},
      {0, "max", 0, 0, "0\u00B0"},  // a plain number takes no keyword
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(Page().Type(c.field, c.typed));
    EXPECT_EQ(Var(c.field).type, c.type);
    EXPECT_DOUBLE_EQ(Var(c.field).value, c.value);
    EXPECT_EQ(Page().texts[c.field], c.shown);
  }
  // An empty editor changes nothing.
  EXPECT_FALSE(Page().Type(0, ""));
  // This is the text left by the last row of the table, so the order of the rows matters here.
  EXPECT_EQ(Page().texts[0], "0\u00B0");
}

TEST_F(Expressions, InchesAreTypedAndShownInInches) {
  cpdata->Units = 1;
  ASSERT_TRUE(Page().Type(1, "1"));
  // The parameter stays in millimetres whatever is typed; only the text goes back to inches.
  EXPECT_DOUBLE_EQ(Var(1).value, 25.4);
  EXPECT_EQ(Page().texts[1], "1in");
  ASSERT_TRUE(Page().Type(2, "max+1"));
  EXPECT_EQ(Page().texts[2], "MAX+1in");
  // The editor gets the expression in lower case and without its unit, a form that Type takes
  // again.
  EXPECT_EQ(Page().EditorText(2), "max+1");
}

TEST_F(Expressions, TheFieldsShowTheLoadedValues) {
  Var(1).value = 0;
  Var(2).type = 4;
  Var(2).value = -7;
  Var(0).value = 45;
  // The parameters were written behind the page's back, so its texts follow only after Load.
  Page().Load();
  EXPECT_EQ(Page().shown, 4);
  EXPECT_EQ(Page().texts[0], "45\u00B0");
  EXPECT_EQ(Page().texts[1], "0");  // a bare 0 until it is edited
  EXPECT_EQ(Page().texts[2], "HMAX-7mm");
  EXPECT_EQ(Page().EditorText(0), "45");
  EXPECT_EQ(Page().FigureLayout().figure, 1123);
  EXPECT_EQ(Page().FigureLayout().fields, 4);
  EXPECT_EQ(Page().FigureLayout().rects[1].x, 80);
  // The rectangle's path is fixed: the radios are off.
  EXPECT_FALSE(Page().pathEnabled);
}

TEST_F(Expressions, TheRectangleChecksKeepThePage) {
  struct Case {
    double v1, v2, v3;
    bool passes;
  };
  // The second value must be above 0 and not exceed the first, and the third must stay below half
  // the second: with 50, 25 is refused and 24 passes.
  for (const Case& c : {Case{50, 60, 4, false}, Case{60, 50, 25, false}, Case{60, 50, 24, true}, Case{60, 0, 4, false}}) {
    SCOPED_TRACE(testing::Message() << c.v1 << " " << c.v2 << " " << c.v3);
    Var(1).value = c.v1, Var(2).value = c.v2, Var(3).value = c.v3;
    // Boxes keeps the earlier messages, so a new one shows only as growth.
    const size_t before = ui_->Boxes().size();
    EXPECT_EQ(wizard_->Next(), c.passes);
    EXPECT_EQ(ui_->Boxes().size() > before, !c.passes);
    if (c.passes) {
      EXPECT_TRUE(wizard_->Back());
    } else {
      EXPECT_EQ(wizard_->Active().ClassName(), std::string("QPpVarLav2"));
      // The typed value stays until it is corrected.
      EXPECT_DOUBLE_EQ(Var(1).value, c.v1);
    }
  }
  // A width given as an expression is not compared with the length.
  Var(1).value = 10;
  // The offset is 0, the same value that was refused in the last row, so it is the keyword that
  // lets the page go.
  ASSERT_TRUE(Page().Type(2, "wmax"));
  EXPECT_TRUE(wizard_->Next());
}

TEST_F(Expressions, ThePageKeepsPathDirectionAndNote) {
  Page().path = 1;
  Page().direction = 2;
  Page().note = std::string(50, 'n');
  ASSERT_TRUE(wizard_->Next());
  EXPECT_EQ(wizard_->Cut().pocketingFlag, 1);
  EXPECT_EQ(wizard_->Cut().bladeArrowCode, 2);
  // A note that is too long is cut to 39 characters and does not hold the page.
  EXPECT_EQ(wizard_->Cut().machiningNote, std::string(39, 'n'));
}

TEST_F(Expressions, APickedEdgeGivesTheAngle) {
  doc_->m_head.angle1 = 90;
  doc_->m_head.angle2 = 0;
  struct Case {
    double dx, dy, dz;
    bool ctrl;
    double angle;
    const char* shown;
  };
  // The angle is kept from 0 up to 360, so (1, -1) gives 315 and not -45. Ctrl turns the direction
  // round: 90 becomes 270.
  const Case cases[] = {
      {1, 0, 0, false, 0, "0\u00B0"},
      {0, 1, 0, false, 90, "90\u00B0"},
      {0, 1, 0, true, 270, "270\u00B0"},
      {1, -1, 0, false, 315, "315\u00B0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const double d[3] = {c.dx, c.dy, c.dz};
    ASSERT_TRUE(Page().PickAngle(d, c.ctrl));
    EXPECT_NEAR(Var(0).value, c.angle, 1e-9);
    EXPECT_EQ(Page().texts[0], c.shown);
  }
}

TEST_F(Expressions, TheMacrosFigures) {
  struct Case {
    const char* file;
    int figure;
    int fields;
    bool served;
  };
  for (const Case& c : {Case{"F01.LAV", 1121, 1, true}, Case{"f31.lav", 1126, 4, true}, Case{"F06.LAV", 1128, 3, true},
                        Case{"F21.LAV", 1134, 3, false}, Case{"F07.LAV", 1133, 3, false}, Case{"MINE.LAV", 1129, 1, false},
                        Case{"F09.LAV", 1129, 4, false}}) {
    SCOPED_TRACE(c.file);
    // Only the name changes between rows while the loaded parameters stay, so the name decides the
    // result. The folder is ignored, and so is case, as "f31.lav" shows. Figure 1129 comes with 1
    // field or with 4, so the figure number alone does not give the field count.
    wizard_->Cut().Lav.fileName = std::string("/work/") + c.file;
    EXPECT_EQ(Page().FigureLayout().figure, c.figure);
    EXPECT_EQ(Page().FigureLayout().fields, c.fields);
    EXPECT_EQ(wizard::ExpressionPage::Serves(wizard_->Cut()), c.served);
  }
}

}  // namespace
