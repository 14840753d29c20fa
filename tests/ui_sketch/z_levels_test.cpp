// The special-Z table of a machining and its depth level dialog: the texts of the cells, the
// rows inserted and deleted, the order check, the depth level's texts read and stored, and a
// Cancel that puts back every edit made in the table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "core/messages.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/document/doc_fixture.h"
#include "tests/support/view_test_support.h"
#include "ui/z_levels_dlg.h"

namespace {

using ui::DepthLevelTexts;

TEST(SpecialZTexts, CellsOfTheTable) {
  const struct {
    std::string got, want;
  } cases[] = {
      {ui::SpecialZFeedText(1234, false), "123.4"},
      {ui::SpecialZFeedText(1234, true), "(*)123.4"},
      {ui::SpecialZFeedText(0x40000000 | 800, false), "(*)800"},
      {ui::SpecialZFeedText(0x40000000 | 800, true), "800"},
      {ui::SpecialZFeedText(-50, false), "50%"},
      {ui::SpecialZFeedText(0, true), ""},
      {ui::SpecialZSpeedText(-30), "30%"},
      {ui::SpecialZSpeedText(12000), "12000"},
      {ui::SpecialZSpeedText(0), ""},
      {ui::SpecialZCoolantText(8, 1), "8.1"},
      {ui::SpecialZCoolantText(8, 0), "8"},
      {ui::SpecialZCoolantText(-1, 0), ""},
      {ui::SpecialZDepthText(-12.5, 0), "-12.5 mm"},
      {ui::SpecialZDepthText(-25.4, 1), "-1 in"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

class SpecialZTest : public doc_test::DocTest {
 protected:
  void SetUp() override {
    test_support::TestApplication("ui_z_levels_test");
    DocTest::SetUp();
    Open("SASH");
    ASSERT_FALSE(doc_->m_currentBar->cuts.empty());
    cut_ = doc_->m_currentBar->cuts.front();
    cut_->cutFlags &= ~CUT_BLADE;
    // From 0 in three passes: rows at -5, -10, -15.
    cut_->depthRepeat.start.offset = 0;
    cut_->depthRepeat.countV.offset = 4;
    cut_->depthRepeat.Recompute();
    cut_->depthLevelCount = 1;
    for (int i = 0; i < 3; ++i) cut_->depthLevels[i] = DepthLevel{}, cut_->depthLevels[i].z = -5.0 * (i + 1);
  }
  std::vector<double> Depths() const {
    std::vector<double> z;
    for (int i = 0; i < ui::SpecialZRows(*cut_); ++i) z.push_back(cut_->depthLevels[i].z);
    return z;
  }
  QCut* cut_ = nullptr;
};

TEST_F(SpecialZTest, RowsInsertedAndDeleted) {
  ASSERT_EQ(ui::SpecialZRows(*cut_), 3);
  // The inserted row is a copy of the chosen one.
  ASSERT_TRUE(ui::SpecialZInsert(*cut_, 1));
  EXPECT_EQ(Depths(), (std::vector<double>{-5, -10, -10, -15}));
  EXPECT_FALSE(ui::SpecialZInsert(*cut_, -1));
  while (ui::SpecialZRows(*cut_) < 10) ASSERT_TRUE(ui::SpecialZInsert(*cut_, 0));
  EXPECT_FALSE(ui::SpecialZInsert(*cut_, 0));
  // Deleting down to one pass switches the table off; the only row stays.
  while (ui::SpecialZRows(*cut_) > 1) ASSERT_TRUE(ui::SpecialZDelete(*cut_, 0));
  EXPECT_EQ(cut_->depthLevelCount, 0);
  EXPECT_FALSE(ui::SpecialZDelete(*cut_, 0));
  EXPECT_EQ(ui::SpecialZRows(*cut_), 1);
  // The freed rows are cleared whole.
  EXPECT_EQ(cut_->depthLevels[1].coolingFrequency, 0);
  EXPECT_EQ(cut_->depthLevels[1].z, 0);
}

TEST_F(SpecialZTest, DepthsMustNotRise) {
  const struct {
    std::vector<double> z;
    bool ordered;
  } cases[] = {
      {{-5, -10, -15}, true},
      {{-5, -5, -15}, true},   // equal depths are accepted
      {{-5, -10, -8}, false},  // the last row counts too
      {{2, -10, -15}, false},  // above the repetition's start
  };
  for (const auto& c : cases) {
    for (int i = 0; i < 3; ++i) cut_->depthLevels[i].z = c.z[i];
    EXPECT_EQ(ui::SpecialZOrdered(*cut_), c.ordered) << c.z[0] << " " << c.z[1] << " " << c.z[2];
  }
}

TEST_F(SpecialZTest, DepthLevelTextsStored) {
  const DepthLevel before = cut_->depthLevels[0];
  DepthLevelTexts t = ui::DepthLevelToTexts(*cut_, 0, 0, false);
  EXPECT_EQ(t.z, "-5 mm");
  // A refused percentage stores nothing of the level.
  t.z = "-7 mm";
  t.plunge = "150%";
  EXPECT_EQ(ui::StoreDepthLevel(*cut_, 0, t, 0, false), "ERR_PERC");
  EXPECT_EQ(cut_->depthLevels[0].z, before.z);
  t.plunge = "100%";
  t.rotation = "-3";
  EXPECT_EQ(ui::StoreDepthLevel(*cut_, 0, t, 0, false), "IDS_ERR_VEL_RANGE");
  t.rotation = "9000";
  t.cooling = "2.1";
  t.advance = "(*)123.4";
  EXPECT_EQ(ui::StoreDepthLevel(*cut_, 0, t, 0, false), "");
  const DepthLevel& l = cut_->depthLevels[0];
  EXPECT_EQ(l.z, -7);
  EXPECT_EQ(l.plungeSpeed, -100);
  EXPECT_EQ(l.rotationSpeed, 9000);
  EXPECT_EQ(l.advanceSpeed, 1234);
  EXPECT_EQ(l.coolingFrequency, 2);
  EXPECT_EQ(l.coolingSubFlag, 1);
  t = ui::DepthLevelToTexts(*cut_, 0, 0, false);
  EXPECT_EQ(t.plunge, "100%");
  EXPECT_EQ(t.cooling, "2.1");
  t.cooling = "2.2";
  ASSERT_EQ(ui::StoreDepthLevel(*cut_, 0, t, 0, false), "");
  EXPECT_EQ(cut_->depthLevels[0].coolingSubFlag, 0);
  // Inches: "1 in" is 25.4 mm; out of material clears the speeds a user emptied.
  t.z = "1 in";
  t.inMaterial = false;
  t.rotation = t.plunge = t.advance = t.cooling = "";
  ASSERT_EQ(ui::StoreDepthLevel(*cut_, 0, t, 1, false), "");
  EXPECT_DOUBLE_EQ(cut_->depthLevels[0].z, 25.4);
  EXPECT_EQ(cut_->depthLevels[0].flags & 1u, 1u);
  EXPECT_EQ(cut_->depthLevels[0].rotationSpeed, 0);
  EXPECT_EQ(cut_->depthLevels[0].coolingFrequency, -1);
  // A machining that is no drilling never gets a pause.
  EXPECT_FALSE(ui::PauseApplies(*cut_));
}

// Cancel of the table puts back the rows, the pass count and the switch as they were.
TEST_F(SpecialZTest, CancelPutsTheTableBack) {
  ui::CZSpecialeDlg dialog(*doc_, *cut_, nullptr);
  ASSERT_EQ(dialog.List()->topLevelItemCount(), 3);
  EXPECT_EQ(dialog.List()->topLevelItem(1)->text(0).toStdString(), "-10 mm");
  dialog.SetClickedRow(0);
  dialog.OnInsert();
  dialog.SetClickedRow(3);
  dialog.OnDelete();
  EXPECT_EQ(dialog.List()->topLevelItemCount(), 3);
  // A depth edited in the level dialog.
  QTimer::singleShot(0, [] {
    auto* edit = qobject_cast<ui::CEditZDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(edit, nullptr);
    edit->Edit(1524)->setText("-2");
    edit->accept();
  });
  dialog.SetClickedRow(1);
  dialog.OnEdit();
  EXPECT_EQ(cut_->depthLevels[1].z, -2);
  // Rising depths keep the dialog open.
  const size_t boxes = ui_->Boxes().size();
  dialog.accept();
  ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
  EXPECT_EQ(ui_->Boxes().back().text, GetMessageText("IDS_Z_NON_ORDINATE"));
  EXPECT_EQ(dialog.result(), 0);
  dialog.reject();
  EXPECT_EQ(Depths(), (std::vector<double>{-5, -10, -15}));
  EXPECT_EQ(cut_->depthRepeat.countV.offset, 4);
  EXPECT_EQ(cut_->depthLevelCount, 1);
  // Disabling ends the table with OK.
  ui::CZSpecialeDlg second(*doc_, *cut_, nullptr);
  second.OnDisable();
  EXPECT_EQ(second.result(), QDialog::Accepted);
  EXPECT_EQ(cut_->depthLevelCount, 0);
}

// The depth page's button: a table that is off is filled with evenly spaced depths after a Yes;
// No leaves it off.
TEST_F(SpecialZTest, TheDepthPageFillsATableThatIsOff) {
  cut_->depthLevelCount = 0;
  cut_->depthRepeat.endV.offset = -12;
  cut_->depthRepeat.Recompute();
  ui_->QueueAnswer(platform::IDNO);
  EXPECT_FALSE(ui::RunSpecialZ(*doc_, *cut_, nullptr));
  EXPECT_EQ(cut_->depthLevelCount, 0);
  ui_->QueueAnswer(platform::IDYES);
  QTimer::singleShot(0, [] {
    if (auto* d = qobject_cast<ui::CZSpecialeDlg*>(QApplication::activeModalWidget())) d->accept();
  });
  EXPECT_TRUE(ui::RunSpecialZ(*doc_, *cut_, nullptr));
  EXPECT_EQ(cut_->depthLevelCount, 1);
  EXPECT_EQ(Depths(), (std::vector<double>{-4, -8, -12}));
  EXPECT_EQ(cut_->depthRepeat.endV.offset, -12);
}

}  // namespace
