// The copy-machining dialog and the averaged probing assignment from the real main window: the
// copies the selection permits, the opposite face measured by a pick, each drilling joined with
// its copy; the second probing of each direction averaged with the first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/command_map.h"
#include "document/doc_operation_list.h"
#include "ldt/operations.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "platform/ini.h"
#include "tests/app_services/services_support.h"
#include "tests/ui_wizard/sheet_driving.h"
#include "ui/copy_machining_dlg.h"
#include "ui/view3d_modes.h"

namespace services_test {
namespace {

using sheet_driving::Settle;

// Fixture for tests that drive the dialogs of the running main window. A command opens a dialog,
// which is then found by its object name among the visible top-level widgets, and its controls by
// their numeric ids. The tests change the piece in place, so what a test compares against has to
// be read before the dialog is accepted.
class CopyProbeWindowTest : public ProgramTest {
 protected:
  template <class T = QDialog>
  static T* Shown(const char* name) {
    // A closed dialog can still be among the top-level widgets until it is deleted, so hidden ones
    // are passed over. Null means that none is showing, or that the one found is not a T.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == name && w->isVisible()) return qobject_cast<T*>(w);
    return nullptr;
  }
  ui::CCopiaLav* OpenCopy() {
    // A refused command fails the test but does not stop it. The result can then be null, which is
    // why callers assert on it before use.
    EXPECT_TRUE(Run(document::ID_COPIA_LAV));
    return Shown<ui::CCopiaLav>("CCopiaLav");
  }
  template <class T = QWidget>
  static T* Control(QWidget* dialog, int id) {
    // The object name of a control is its id in decimal. An unknown id, or a control of another
    // type than T, gives null.
    return dialog->findChild<T*>(QString::number(id));
  }
  // A drilling of the piece at one place along the bar, not measured from a guide.
  QCut& SingleDrilling() {
    // Works on the bar's first machining itself, not on a new one, so a loop that calls this again
    // gets the same object back with these fields reset. The cutFlags are not among them, and a
    // caller that changes them has to restore them. The selection is replaced, which also drops a
    // guide added to it earlier.
    QCut& cut = *Doc().m_currentBar->cuts[0];
    cut.Lav.kind = 1;
    cut.position.mode = 0;
    cut.position.start.SetReference(nullptr);
    cut.sectionRepeat.mode = 0;
    Doc().m_selection = {&cut};
    return cut;
  }
};

// The dialog offers the copies that the selection permits, and opens on the first of them.
TEST_F(CopyProbeWindowTest, TheCopyDialogOffersWhatTheSelectionPermits) {
  Start("JAMB");
  QBar& bar = *Doc().m_currentBar;
  auto* guide = new QRLine(&bar);
  guide->kind = 2;
  bar.AddObject(guide);
  // The first five flags set up the selection; the last three say whether the opposite face, the
  // copy along the bar and the joining are expected on offer.
  struct Row {
    const char* name;
    bool blade, repeated, fromGuide, guideSelected, probing;
    bool face, along, join;
  } const rows[] = {
      {"a drilling at one place", false, false, false, false, false, true, true, true},
      {"a repeated drilling", false, true, false, false, false, true, false, true},
      {"measured from a guide not selected", false, false, true, false, false, true, false, true},
      {"measured from a guide selected with it", false, false, true, true, false, true, true, true},
      {"a blade at one place", true, false, false, false, false, false, true, true},
      {"a repeated blade: nothing", true, true, false, false, false, false, false, true},
      {"a probing: nothing", false, false, false, false, true, false, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    QCut& cut = SingleDrilling();
    // Kept because SingleDrilling leaves the flags alone: the blade bit would otherwise carry over
    // into the rows that follow.
    const uint32_t flags = cut.cutFlags;
    if (r.blade) cut.cutFlags |= CUT_BLADE;
    if (r.probing) cut.Lav.kind = 27;
    if (r.repeated) cut.position.mode = 2;
    if (r.fromGuide) cut.position.start.SetReference(guide);
    if (r.guideSelected) Doc().m_selection.push_back(guide);
    // Counted before the dialog opens, since the message about no possible copy comes up while it
    // is opening.
    const size_t boxes = ui_->Boxes().size(), cuts = bar.cuts.size(), objects = bar.objects.size();
    ui::CCopiaLav* dialog = OpenCopy();
    ASSERT_NE(dialog, nullptr);
    // With neither copy permitted the dialog still opens, with one message box and its choices
    // disabled.
    const bool none = !r.face && !r.along;
    ASSERT_EQ(ui_->Boxes().size(), boxes + (none ? 1 : 0));
    if (none) EXPECT_EQ(ui_->Boxes().back().text, GetMessageText("ERR_NESSUNA_COPIA_POSSIBILE"));
    auto* face = Control<QRadioButton>(dialog, 1374);
    auto* along = Control<QRadioButton>(dialog, 1375);
    EXPECT_EQ(face->isEnabled(), r.face);
    EXPECT_EQ(along->isEnabled(), r.along);
    EXPECT_EQ(face->isChecked(), r.face);
    // The opposite face wins when both are permitted: in the first row along is enabled but not
    // checked.
    EXPECT_EQ(along->isChecked(), !r.face && r.along);
    EXPECT_EQ(Control(dialog, 1372)->isEnabled(), r.face) << "the face pick goes with the opposite face";
    // Follows the choice made, not the permission: in the first row the copy along the bar is
    // permitted, yet this control is off because the opposite face is chosen.
    EXPECT_EQ(Control(dialog, 1378)->isEnabled(), !r.face && r.along);
    EXPECT_EQ(Control(dialog, 1750)->isEnabled(), r.join) << "drillings only";
    if (none) EXPECT_FALSE(Control(dialog, 1380)->isEnabled() || Control(dialog, 1384)->isEnabled());
    // Clicking along the bar where it is not permitted leaves the dialog as it was.
    QTest::mouseClick(along, Qt::LeftButton);
    // Where it is permitted the click does take effect, so those rows go on to copy along the bar
    // and the others to the opposite face.
    EXPECT_EQ(along->isChecked(), r.along);
    // Called directly instead of through a button, so it also runs in the rows where no copy is on
    // offer and shows that none is made then.
    dialog->accept();
    Settle();
    EXPECT_EQ(bar.cuts.size(), cuts + (none ? 0 : 1)) << "OK copies what is permitted only";
    EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
    EXPECT_EQ(Shown("CCopiaLav"), nullptr);
    cut.cutFlags = flags;
    cut.position.start.SetReference(nullptr);
    // New machinings and objects are appended, so cutting both lists back to their old lengths
    // removes just what this row added. The machinings go first because a copy can refer to an
    // object made for it.
    while (bar.cuts.size() > cuts) {
      delete bar.cuts.back();
      bar.cuts.pop_back();
    }
    while (bar.objects.size() > objects) {
      delete bar.objects.back();
      bar.objects.pop_back();
    }
  }
}

// The face picked in the 3D view gives the distance to the opposite face, and the copy is made
// at once; a pick that measured nothing keeps the dialog.
TEST_F(CopyProbeWindowTest, AFacePickedInTheViewCopiesToTheOppositeFace) {
  Start("JAMB", true);
  QCut& cut = SingleDrilling();
  cut.sideCode = 0;
  cut.alpha = 90;
  cut.beta = 0;
  const double start = cut.depthRepeat.start.offset, end = cut.depthRepeat.endV.offset;
  const size_t cuts = Doc().m_currentBar->cuts.size();
  // A QPointer turns null when the dialog is deleted, so it can still be tested after the events
  // have been processed.
  QPointer<ui::CCopiaLav> dialog = OpenCopy();
  ASSERT_NE(dialog, nullptr);
  // With this box off the copy is not turned round: it keeps its direction and only its depth
  // offsets move.
  Control<QCheckBox>(dialog, 1373)->setChecked(false);
  QTest::mouseClick(Control(dialog, 1372), Qt::LeftButton);
  EXPECT_TRUE(dialog->Picking());
  EXPECT_EQ(Doc().m_nSelectionFilter, 4096);
  EXPECT_EQ(view3d::AppPickTargets().dialog, dialog.data());
  // The button again ends the pick.
  QTest::mouseClick(Control(dialog, 1372), Qt::LeftButton);
  EXPECT_FALSE(dialog->Picking());
  EXPECT_EQ(Doc().m_nSelectionFilter, 0);
  EXPECT_EQ(view3d::AppPickTargets().dialog, nullptr);
  QTest::mouseClick(Control(dialog, 1372), Qt::LeftButton);
  // A distance of 0 counts as nothing measured: the dialog stays open and no machining is added.
  dialog->OnViewPick(4096, 0);
  Settle();
  ASSERT_FALSE(dialog.isNull());
  EXPECT_EQ(Doc().m_currentBar->cuts.size(), cuts);
  // An open program archive lists the copy among its operations.
  Doc().app.programMode = true;
  COperationList* operations = document::OperationListOf(Doc());
  ASSERT_NE(operations, nullptr);
  const size_t records = operations->items.size();
  dialog->OnViewPick(4096, 40500);
  // The pick comes in thousandths, so 40500 reads 40.5. The field is read before Settle, after
  // which the dialog may be gone.
  EXPECT_EQ(Control<QLineEdit>(dialog, 1371)->text(), "40.5");
  Settle();
  EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
  ASSERT_EQ(Doc().m_currentBar->cuts.size(), cuts + 1);
  const QCut& copy = *Doc().m_currentBar->cuts.back();
  EXPECT_DOUBLE_EQ(copy.depthRepeat.start.offset, start - 40.5);
  EXPECT_DOUBLE_EQ(copy.depthRepeat.endV.offset, end - 40.5);
  ASSERT_EQ(operations->items.size(), records + 1);
  // The copy is appended, so its zero-based index equals the count before it was made.
  EXPECT_EQ(operations->items.back()->CutIndex(), static_cast<int16_t>(cuts));
  Doc().app.programMode = false;
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
  EXPECT_EQ(Doc().m_nSelectionFilter, 0);
  EXPECT_EQ(view3d::AppPickTargets().dialog, nullptr);
}

// Mirrored onto the opposite face, a machining not placed on a profile point stands on a new
// reference point of its own, with its W and H offsets kept or cleared as asked.
TEST_F(CopyProbeWindowTest, AMirroredCopyStandsOnAPointOfItsOwn) {
  Start("JAMB");
  // The first pass leaves its copy and point on the bar. The counts are taken afresh in each pass,
  // and the newest copy and point are at the back.
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    QCut& cut = SingleDrilling();
    cut.sideCode = 0;
    cut.alpha = 90;
    cut.beta = 0;
    cut.profilePointIndex = 0;
    // The angles were assigned directly, so the directions are brought up to date before the base
    // point is read.
    cut.UpdateAxisDirections(false);
    const auto base = cut.NewBasePnt3d();
    const double w = cut.offsetW.EvaluateValue(), h = cut.offsetH.EvaluateValue();
    const size_t objects = Doc().m_currentBar->objects.size();
    ui::CCopiaLav* dialog = OpenCopy();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Control(dialog, 1373)->isEnabled());
    EXPECT_TRUE(Control(dialog, 1370)->isEnabled());
    Control<QCheckBox>(dialog, 1370)->setChecked(keep);
    Control<QLineEdit>(dialog, 1371)->setText("30");
    dialog->accept();
    Settle();
    ASSERT_EQ(Doc().m_currentBar->objects.size(), objects + 1);
    const CyberSpace* point = Doc().m_currentBar->objects.back();
    ASSERT_EQ(point->GetType(), OT_QPOINT3D);
    const QCut& copy = *Doc().m_currentBar->cuts.back();
    EXPECT_EQ(copy.offsetW.reference, point);
    EXPECT_EQ(copy.offsetH.reference, point);
    // 270 and -90 are the same direction; the test fixes which of the two is stored.
    EXPECT_DOUBLE_EQ(copy.alpha, -90) << "turned by a half turn, below 270";
    const auto p = point->NewPnt3d();
    const double* dir = copy.depthRepeat.start.dir;
    // A kept offset is added again from the new point, so the point is set back by it: point plus
    // w gives the base moved 30 along the copy's own depth direction. With the offset cleared, the
    // point itself lies there.
    EXPECT_NEAR(p->z, base->z - (keep ? w : 0) + 30 * dir[2], 1e-9);
    EXPECT_NEAR(p->y, base->y - (keep ? h : 0) + 30 * dir[1], 1e-9);
    EXPECT_EQ(copy.offsetW.EvaluateValue(), keep ? w : 0);
  }
}

// Each drilling joined with its copy further along its axis: one drilling through both.
TEST_F(CopyProbeWindowTest, EachDrillingIsJoinedWithItsCopy) {
  Start("JAMB");
  QCut& cut = SingleDrilling();
  cut.sideCode = 0;
  cut.alpha = 90;
  cut.beta = 0;
  cut.UpdateAxisDirections(false);
  QBar& bar = *Doc().m_currentBar;
  const size_t cuts = bar.cuts.size(), boxes = ui_->Boxes().size();
  const double start = cut.depthRepeat.start.offset, end = cut.depthRepeat.endV.offset;
  ui::CCopiaLav* dialog = OpenCopy();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(Control(dialog, 1750)->isEnabled());
  Control<QCheckBox>(dialog, 1373)->setChecked(false);
  Control<QLineEdit>(dialog, 1371)->setText("20");
  Control<QCheckBox>(dialog, 1750)->setChecked(true);
  dialog->accept();
  Settle();
  EXPECT_EQ(ui_->Boxes().size(), boxes) << "joined without a refusal";
  ASSERT_EQ(bar.cuts.size(), cuts) << "the drilling and its copy became one";
  // Only the address is compared: the original has left the bar, so its depths were read
  // beforehand.
  EXPECT_EQ(std::find(bar.cuts.begin(), bar.cuts.end(), &cut), bar.cuts.end());
  const QCut& joined = *bar.cuts.back();
  EXPECT_EQ(joined.Lav.kind, 1);
  EXPECT_DOUBLE_EQ(joined.depthRepeat.start.offset, start);
  // The copy lies 20 further on, from start - 20 to end - 20. The joined drilling runs from the
  // original's start to the copy's end.
  EXPECT_DOUBLE_EQ(joined.depthRepeat.endV.offset, end - 20);
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
}

// With the averaged option each direction's probing takes a second one beside it, offered once
// the first is chosen.
TEST_F(CopyProbeWindowTest, TheAveragedProbingDialogStoresTheSecondProbingOfEachDirection) {
  Start("JAMB");
  QBar& bar = *Doc().m_currentBar;
  for (const int32_t slot : {4711, 4712}) {
    auto* probing = new QCut(&bar);
    probing->Lav.kind = 27;
    probing->probeSlots[0] = slot;
    bar.cuts.push_back(probing);
  }
  cpdata->MachineDescription.EnableAverageProbeOption = 1;
  QCut* target = bar.cuts[0];
  // Cleared so that the links checked at the end can only come from the dialog.
  std::fill(std::begin(target->probeLinks), std::end(target->probeLinks), 0);
  Doc().m_selection = {target};
  ASSERT_TRUE(Run(32943));
  QPointer<QDialog> dialog = Shown("CAssegnaTastaturaDlg");
  ASSERT_NE(dialog, nullptr);
  auto* single = dialog->findChild<QGroupBox*>("Single");
  auto* averaged = dialog->findChild<QGroupBox*>("Averaged");
  ASSERT_TRUE(single && averaged);
  EXPECT_EQ(single->title().toStdString(), GetMessageText("IDS_SINGOLA"));
  EXPECT_EQ(averaged->title().toStdString(), GetMessageText("IDS_MEDIATA_CON"));
  auto* x = single->findChild<QComboBox*>("1598");
  auto* x2 = averaged->findChild<QComboBox*>("1599");
  ASSERT_TRUE(x && x2 && averaged->findChild<QComboBox*>("1440") && averaged->findChild<QComboBox*>("1441"));
  // One entry ahead of the two probings: index 1 is slot 4711 and index 2 is slot 4712.
  ASSERT_EQ(x2->count(), 3);
  EXPECT_FALSE(x2->isEnabled()) << "nothing to average without a first probing";
  const auto choose = [](QComboBox* list, int index) {
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // signal is sent by hand.
    list->setCurrentIndex(index);
    emit list->activated(index);
  };
  choose(x, 1);
  ASSERT_TRUE(x2->isEnabled());
  choose(x2, 2);
  EXPECT_EQ(x2->currentText(), "#2");
  QTest::mouseClick(dialog->findChild<QPushButton*>("OK"), Qt::LeftButton);
  Settle();
  EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
  EXPECT_EQ(target->probeLinks[0], 4711);
  // The second probing of X is stored three places after its first.
  EXPECT_EQ(target->probeLinks[3], 4712);
  EXPECT_EQ(target->angularGroupFlags, 2) << "the averaged mark of X";
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
  cpdata->MachineDescription.EnableAverageProbeOption = 0;
}

}  // namespace
}  // namespace services_test
