// The properties pane: the rows of a line and an arc, edits that move the end point with an undo
// snapshot, and typed texts that are not numbers refused.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTreeWidget>

#include "core/messages.h"

#include "tests/ui_panes/panes_fixture.h"
#include "tests/ui_panes/reference_picture.h"
#include "ui/properties_pane.h"

namespace panes_test {
namespace {

using ui::SegmentProperties;
using ui::SketchSegment;

// Drives the properties of a sketch segment at two levels: SegmentProperties alone, for the row
// texts and unit conversion, and the whole pane, for edits, undo, signals, sorting and its
// picture. The pane is handed a pointer to the test's own segment through Update and writes
// accepted edits straight into it, so the segment must outlive its display. An accepted edit
// changes the segment, adds one undo snapshot and emits segmentChanged; a refused one leaves the
// value as it was.
std::string ValueOf(const std::vector<ui::PropertyRow>& rows, const std::string& name) {
  for (const auto& r : rows)
    if (r.name == name) return r.value;
  // No expected value is "?", so a missing row fails its comparison instead of passing as an empty
  // text.
  return "?";
}

TEST(SegmentPropertiesTest, LineAndArcRows) {
  // The argument picks the display unit: 0 gives millimetres with two decimals, 1 gives inches
  // with four.
  SegmentProperties mm(0), inch(1);
  SketchSegment line{SketchSegment::kLine, 0, 0, 0, 30, 40, 0};
  const auto rows = mm.Rows(line);
  // The ends are 30 and 40 apart, so the length is sqrt(900 + 1600) = 50.
  EXPECT_EQ(ValueOf(rows, GetMessageText("IDS_LENGTH")), "50.00");
  EXPECT_EQ(ValueOf(rows, GetMessageText("IDS_DX")), "30.00");
  EXPECT_EQ(ValueOf(rows, GetMessageText("IDS_DY")), "40.00");
  EXPECT_EQ(ValueOf(rows, "X2"), "30.00");
  SketchSegment arc{SketchSegment::kArc, 0, 0, 0, 30, 40, 0};
  for (const auto& r : mm.Rows(arc)) EXPECT_FALSE(r.editable) << r.name;
  EXPECT_EQ(ValueOf(mm.Rows(arc), GetMessageText("IDS_ARC_LENGTH")), "0.00");
  // The chord depends on the end points alone, so it stays 50 although the arc length of this
  // segment is 0.
  EXPECT_EQ(ValueOf(mm.Rows(arc), GetMessageText("IDS_CHORD_LENGTH")), "50.00");
  SketchSegment in{SketchSegment::kLine, 25.4, 0, 0, 0, 0, 0};
  EXPECT_EQ(ValueOf(inch.Rows(in), "X1"), "1.0000");
  // Typed values are in the display unit but stored in millimetres: 2 inches become 2 * 25.4 =
  // 50.8. Property 1 is X1.
  EXPECT_TRUE(inch.SetValue(nullptr, in, 1, "2"));
  EXPECT_NEAR(in.x1, 50.8, 1e-9);
}

TEST_F(PanesTest, PropertyEditsTakeAnUndoSnapshotAndRefuseTextsThatAreNotNumbers) {
  Open("JAMB");
  ui::CCAMPropertiesPane pane;
  pane.SetDocument(doc_.get());
  SketchSegment line{SketchSegment::kLine, 0, 0, 0, 30, 40, 0};
  pane.Update(nullptr, ui::kHintShowSegment, &line);
  EXPECT_EQ(pane.Kinds()->currentText().toStdString(), GetMessageText("IDS_LINE"));
  const size_t undo = doc_->UndoDepth();
  // The whole text must be a number: a decimal comma or a trailing letter refuses it, and no
  // leading part such as 12 is taken.
  for (const char* bad : {"abc", "", "1,5", "12x"}) {
    EXPECT_FALSE(pane.Edit(4, bad)) << bad;
    EXPECT_EQ(line.x2, 30) << bad;  // not set to 0
  }
  // Runaway numbers are refused with the range named.
  for (const char* runaway : {"1e300", "nan", "inf", "-1e9"}) {
    // Counted anew on each pass, so every refused text must raise exactly one message box.
    const size_t boxes = ui_->Boxes().size();
    EXPECT_FALSE(pane.Edit(4, runaway)) << runaway;
    EXPECT_EQ(line.x2, 30) << runaway;
    ASSERT_EQ(ui_->Boxes().size(), boxes + 1) << runaway;
    EXPECT_EQ(ui_->Boxes().back().text, "IDS_VALUE_OUT_OF_RANGE") << "the range message";
  }
  // X1 is 0, so this DX would put X2 at 30010; the range applies to the resulting coordinate too.
  EXPECT_FALSE(pane.Edit(10, "30010"));  // DX taking X2 past the range
  // None of the refused edits above may leave a snapshot or mark the document modified.
  EXPECT_EQ(doc_->UndoDepth(), undo);
  EXPECT_FALSE(doc_->IsModified());
  EXPECT_TRUE(pane.Edit(10, "10"));  // DX
  EXPECT_EQ(line.x2, 10);
  EXPECT_EQ(doc_->UndoDepth(), undo + 1);
  EXPECT_TRUE(doc_->IsModified());
  // Hint 26 leaves only the no-selection entry and an empty grid.
  pane.Update(nullptr, ui::kHintClearSegment, nullptr);
  EXPECT_EQ(pane.Kinds()->count(), 1);
  EXPECT_EQ(pane.Grid()->topLevelItemCount(), 0);
  EXPECT_EQ(pane.Shown(), nullptr);
  pane.SetDocument(nullptr);
}

QTreeWidgetItem* FindRow(QTreeWidget* grid, const QString& name) {
  // Property rows sit below group items unless sorted by name, so the search has to be recursive;
  // column 0 holds the name.
  const auto found = grid->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0);
  return found.isEmpty() ? nullptr : found[0];
}

TEST_F(PanesTest, PropertiesShowTheirDescriptionsMarkChangedValuesAndSortByName) {
  Open("JAMB");
  ui::CCAMPropertiesPane pane;
  pane.SetDocument(doc_.get());
  SketchSegment line{SketchSegment::kLine, 0, 0, 0, 30, 40, 0};
  pane.Update(nullptr, ui::kHintShowSegment, &line);
  QTreeWidgetItem* x1 = FindRow(pane.Grid(), "X1");
  ASSERT_NE(x1, nullptr);
  pane.Grid()->setCurrentItem(x1);
  EXPECT_EQ(pane.Description()->text().toStdString(), GetMessageText("IDS_X1_DESCRITION"));
  // An accepted edit tells the sketch and marks the changed values bold.
  QSignalSpy changed(&pane, &ui::CCAMPropertiesPane::segmentChanged);
  // Property 4 is X2, so only its row turns bold and X1 stays plain.
  ASSERT_TRUE(pane.Edit(4, "10"));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_TRUE(FindRow(pane.Grid(), "X2")->font(1).bold());
  EXPECT_FALSE(FindRow(pane.Grid(), "X1")->font(1).bold());
  EXPECT_FALSE(pane.Edit(4, "x"));
  EXPECT_EQ(changed.count(), 1);
  // Name order: no groups, the properties sorted; the toolbar button shows the state.
  QAction* alpha = pane.ToolbarAction(ui::kPropertiesAlphabetic);
  ASSERT_NE(alpha, nullptr);
  alpha->trigger();
  EXPECT_TRUE(pane.Alphabetic());
  EXPECT_TRUE(alpha->isChecked());
  QStringList names;
  for (int i = 0; i < pane.Grid()->topLevelItemCount(); ++i) names << pane.Grid()->topLevelItem(i)->text(0);
  QStringList sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(names, sorted);
  EXPECT_TRUE(names.contains("X1"));
  alpha->trigger();
  EXPECT_EQ(pane.Grid()->topLevelItemCount(), 3);  // general, geometry, information
  ASSERT_NE(pane.ToolbarAction(ui::kPropertiesExpandAll), nullptr);
  pane.Grid()->collapseAll();
  // Everything is collapsed first, so the expanded group can only come from this command.
  pane.ToolbarAction(ui::kPropertiesExpandAll)->trigger();
  EXPECT_TRUE(pane.Grid()->topLevelItem(1)->isExpanded());
  pane.SetDocument(nullptr);
}

TEST_F(PanesTest, ChoosingAKindTellsTheViewsAndKeepsTheChoice) {
  Open("JAMB");
  ui::CCAMPropertiesPane pane;
  pane.SetDocument(doc_.get());
  doc_test::Recorder seen;
  doc_->AddObserver(&seen);
  SketchSegment line{SketchSegment::kLine, 0, 0, 0, 30, 40, 0};
  pane.Update(nullptr, ui::kHintShowSegment, &line);
  ASSERT_EQ(pane.Kinds()->count(), 2);
  // Emitting activated directly does not move the combo box itself, so the index checked below is
  // the pane's own doing.
  pane.Kinds()->activated(1);
  ASSERT_FALSE(seen.hints.empty());
  EXPECT_EQ(seen.hints.back(), 0);
  EXPECT_EQ(pane.Kinds()->currentIndex(), 1);
  EXPECT_EQ(pane.Shown(), nullptr);  // the pane's own update forgets the segment
  // The recorder is a local, so it must leave the document's observers before it goes out of
  // scope.
  doc_->RemoveObserver(&seen);
  pane.SetDocument(nullptr);
}

TEST_F(PanesTest, PropertiesPaneLooksLikeItsReferencePicture) {
  Open("SASH");
  ui::CCAMPropertiesPane props;
  props.SetDocument(doc_.get());
  SketchSegment line{SketchSegment::kLine, 0, 0, 0, 30, 40, 0};
  props.Update(nullptr, ui::kHintShowSegment, &line);
  ExpectLooksLikeReference(props, TORNIX_RIBBON_REFERENCE_DIR, "properties_line");
  props.SetDocument(nullptr);
}

}  // namespace
}  // namespace panes_test
