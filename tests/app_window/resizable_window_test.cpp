// The profile definition dialog opened from the ribbon and resized: the preview grows by the
// size change, the column of controls keeps to the right edge, and the dialog does not get
// smaller than it opened.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QAbstractButton>
#include <QLabel>

#include "app/program_window.h"
#include "document/cam_doc.h"
#include "model/qbar.h"
#include "tests/app/app_fixture.h"
#include "ui/main_frame.h"
#include "ui/profile_definition_dlg.h"
#include "ui/ribbon_bar.h"
#include "ui/shell_document.h"

namespace {

class ResizableWindowTest : public app_test::AppFixture {};

// The geometry is recorded before the first resize, and each later check compares against that
// record, so no pixel position is written into the test. The dialog is grown first and then asked
// to go below its opening size.
TEST_F(ResizableWindowTest, ProfileDefinitionKeepsItsControlsAnchored) {
  auto app = Make(true);
  ASSERT_TRUE(app->InitInstance({(prog_ / "Ldt" / "SASH.ldt").string()}));
  QApplication::processEvents();
  auto* ribbon = app->MainFrame()->findChild<ui::CRibbonBar*>();
  ASSERT_NE(ribbon, nullptr);
  ribbon->RefreshStates();
  const auto actions = ribbon->ActionsOf(1286);
  ASSERT_FALSE(actions.empty());
  // Triggering a disabled action does nothing, so this check separates a ribbon state problem from
  // a dialog that fails to open.
  ASSERT_TRUE(actions.front()->isEnabled());
  actions.front()->trigger();
  QApplication::processEvents();
  auto* dialog = app->MainFrame()->findChild<ui::CDefProDlg*>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isVisible());
  ASSERT_TRUE(dialog->Initialized());

  using C = ui::CDefProDlg;
  QWidget* preview = dialog->Control(C::kPreview);
  QWidget* glass = dialog->findChild<QGroupBox*>();
  ASSERT_NE(glass, nullptr);
  std::vector<QWidget*> column = {dialog->Control(C::kOk), dialog->Control(C::kCancel), dialog->Control(C::kAngle),
                                  dialog->Control(C::kSpin), dialog->Control(C::kRotate90),
                                  dialog->Control(C::kMirror), dialog->Control(C::kCode), glass};
  // Only direct children are taken, because a widget's geometry is relative to its parent: a label
  // inside the group box moves with the box and its own rectangle would not shift by 120.
  for (QLabel* label : dialog->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) column.push_back(label);
  const QSize opened = dialog->size();
  const QRect previewAt = preview->geometry();
  std::vector<QRect> columnAt;
  for (QWidget* w : column) columnAt.push_back(w->geometry());

  dialog->resize(opened + QSize(120, 80));
  QApplication::processEvents();
  ASSERT_EQ(dialog->size(), opened + QSize(120, 80));
  // The top left corner stays and only the right and bottom edges move, by 120 and 80.
  EXPECT_EQ(preview->geometry(), previewAt.adjusted(0, 0, 120, 80));
  for (size_t i = 0; i < column.size(); ++i)
    EXPECT_EQ(column[i]->geometry(), columnAt[i].translated(120, 0)) << column[i]->metaObject()->className();

  // The request is 60 by 40 below the opening size, and the dialog must stop at the opening size,
  // which also brings the preview back to its first rectangle.
  dialog->resize(opened - QSize(60, 40));
  QApplication::processEvents();
  EXPECT_EQ(dialog->size(), opened);
  EXPECT_EQ(preview->geometry(), previewAt);

  qobject_cast<QAbstractButton*>(dialog->Control(C::kCancel))->click();
  // processEvents called outside a running event loop does not deliver deferred deletions, so they
  // are sent here before the search for the dialog.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(app->MainFrame()->findChild<ui::CDefProDlg*>(), nullptr);
}

}  // namespace
