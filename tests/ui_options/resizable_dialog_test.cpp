// The anchored dialog: each child follows its anchors by the exact size change, a child without
// a bottom-right anchor keeps its size, the dialog keeps at least the size it opened at, the grip
// goes while maximised, and the placement is written as the stored placements have it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSizeGrip>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>

#include "core/runtime_data.h"
#include "platform/ini.h"
#include "tests/ui_options/test_app.h"
#include "ui/controls/resizable_dialog.h"

namespace {

using namespace ui;

QSizeGrip* Grip(const CResizableDialog& d) { return d.findChild<QSizeGrip*>(); }

TEST(ResizableDialog, ChildrenFollowTheirAnchors) {
  options_test::App();
  CResizableDialog dialog;
  dialog.resize(201, 151);
  struct Case {
    Anchor topLeft, bottomRight;
    QRect designed, after;  // after growing by 100 x 50
  };
  const Case cases[] = {
      {ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT, {5, 6, 150, 120}, {5, 6, 250, 170}},
      {ANCHOR_TOP_RIGHT, ANCHOR_NONE, {160, 4, 30, 20}, {260, 4, 30, 20}},
      {ANCHOR_TOP_LEFT, ANCHOR_NONE, {7, 8, 30, 20}, {7, 8, 30, 20}},
      // 50 % of 201 is 100 and of 301 is 150, both truncated: the child moves by 50.
      {ANCHOR_MIDDLE_CENTER, ANCHOR_NONE, {90, 70, 20, 10}, {140, 95, 20, 10}},
      {ANCHOR_BOTTOM_LEFT, ANCHOR_BOTTOM_RIGHT, {5, 130, 190, 15}, {5, 180, 290, 15}},
      {ANCHOR_TOP_CENTER, ANCHOR_BOTTOM_CENTER, {80, 10, 40, 100}, {130, 10, 40, 150}},
  };
  std::vector<QWidget*> children;
  for (const Case& c : cases) {
    auto* w = new QPushButton(&dialog);
    w->setGeometry(c.designed);
    children.push_back(w);
  }
  dialog.show();
  ASSERT_TRUE(dialog.Initialized());
  for (size_t i = 0; i < std::size(cases); ++i) dialog.AddAnchor(children[i], cases[i].topLeft, cases[i].bottomRight);
  dialog.resize(301, 201);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(children[i]->geometry(), cases[i].after) << "case " << i;
  // Back to the opening size, every child is where it was designed.
  dialog.resize(201, 151);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(children[i]->geometry(), cases[i].designed) << "case " << i;
  // Not smaller than at opening.
  dialog.resize(100, 80);
  EXPECT_EQ(dialog.size(), QSize(201, 151));
  EXPECT_EQ(dialog.GripRect().bottomRight(), QPoint(200, 150));
}

TEST(ResizableDialog, DesignedLayoutIsKeptAndTheGripGoesWhileMaximised) {
  options_test::App();
  CResizableDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel("text", &dialog);
  layout->addWidget(label);
  dialog.show();
  const QRect designed = label->geometry();
  EXPECT_EQ(dialog.layout(), nullptr);
  dialog.AddAnchor(label, ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT);
  ASSERT_EQ(dialog.Layouts().size(), 1u);
  EXPECT_TRUE(dialog.Layouts()[0].refresh);
  // The grip is not anchored like a control.
  dialog.AddAnchor(Grip(dialog), ANCHOR_TOP_LEFT);
  EXPECT_EQ(dialog.Layouts().size(), 1u);
  dialog.resize(dialog.size() + QSize(10, 20));
  EXPECT_EQ(label->geometry(), designed.adjusted(0, 0, 10, 20));
  ASSERT_NE(Grip(dialog), nullptr);
  EXPECT_TRUE(Grip(dialog)->isVisible());
  EXPECT_EQ(Grip(dialog)->geometry(), dialog.GripRect());
  dialog.setWindowState(Qt::WindowMaximized);
  EXPECT_FALSE(Grip(dialog)->isVisible());
  dialog.setWindowState(Qt::WindowNoState);
  EXPECT_TRUE(Grip(dialog)->isVisible());
}

TEST(ResizableDialog, PlacementIsWrittenWhenAskedFor) {
  options_test::App();
  const auto ini = std::filesystem::temp_directory_path() / "resizable_dialog_test.ini";
  std::filesystem::remove(ini);
  CTornixRuntimeData data("/tmp/", ini.string());
  CTornixRuntimeData* const previous = cpdata;
  cpdata = &data;
  for (bool save : {false, true}) {
    auto dialog = std::make_unique<CResizableDialog>();
    dialog->savePlacement = save;
    dialog->placementSection = "DLG";
    dialog->placementEntry = "PLACE";
    dialog->setGeometry(40, 50, 200, 100);
    dialog->show();
    dialog.reset();
    platform::IniClearCache();
    EXPECT_EQ(platform::IniReadString(ini.string(), "DLG", "PLACE", "none"), save ? "40,50,240,150,1,0" : "none");
  }
  cpdata = previous;
  std::filesystem::remove(ini);
}

}  // namespace
