// Every call the document makes of the windows is answered by the program's services, never by
// the do-nothing answers of the base class: each virtual is overridden, and each call, made
// through the base class on the program's own object, shows the program's behaviour.
#include <gmock/gmock.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QKeyEvent>
#include <QPushButton>
#include <type_traits>

#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/app_services/services_support.h"
#include "ui/clamp_positions_dlg.h"
#include "ui/program_services.h"
#include "ui/options_sheet.h"
#include "ui/small_dialogs.h"

namespace services_test {
namespace {

using document::DocServices;
using document::Editor;
using ui::ProgramServices;

// A member named on the derived class has the derived class's type only when it overrides.
#define OVERRIDDEN(f) \
  static_assert(!std::is_same_v<decltype(&ProgramServices::f), decltype(&DocServices::f)>, #f " is not overridden")
OVERRIDDEN(ShowYtaMessageBox);
OVERRIDDEN(ShowNtaMessageBox);
OVERRIDDEN(OpenEditor);
OVERRIDDEN(ChangeProfile);
OVERRIDDEN(AskPassword);
OVERRIDDEN(JoinMachinings);
OVERRIDDEN(ImportDlw);
OVERRIDDEN(LoadProgram);
OVERRIDDEN(LoadStepModel);
OVERRIDDEN(LoadPieceModel);
OVERRIDDEN(WriteAppLog);
OVERRIDDEN(CloseModelessInput);
OVERRIDDEN(RunSaveWizard);
OVERRIDDEN(EnableProbingsOf);
#undef OVERRIDDEN

// Presses the button of a box whose text is `label`.
void PressButton(QWidget* w, const QString& label) {
  auto* box = qobject_cast<QDialog*>(w);
  ASSERT_NE(box, nullptr);
  for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
    if (b->text() == label) return b->click();
  ADD_FAILURE() << "no button " << label.toStdString();
  box->reject();
}

void Key(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

class ServicesTest : public ProgramTest {};

TEST_F(ServicesTest, TheProgramInstallsItsServices) {
  Start();
  EXPECT_NE(dynamic_cast<ProgramServices*>(Doc().services.get()), nullptr);
}

TEST_F(ServicesTest, BoxesWithAButtonForAllTheQuestions) {
  Start();
  DocServices& s = *Doc().services;
  WhenModal([](QWidget* w) { PressButton(w, "Yes to all"); });
  EXPECT_EQ(s.ShowYtaMessageBox("Delete?"), document::kYesToAll);
  WhenModal([](QWidget* w) { PressButton(w, "No to all"); });
  EXPECT_EQ(s.ShowNtaMessageBox("Save?"), document::kNoToAll);
  WhenModal([](QWidget* w) { PressButton(w, "Cancel"); });
  EXPECT_EQ(s.ShowNtaMessageBox("Save?"), platform::IDCANCEL);
  // Closed without a button, or left with Escape: cancel, in both boxes.
  WhenModal([](QWidget* w) { w->close(); });
  EXPECT_EQ(s.ShowYtaMessageBox("Delete?"), platform::IDCANCEL);
  WhenModal([](QWidget* w) { Key(w, Qt::Key_Escape); });
  EXPECT_EQ(s.ShowYtaMessageBox("Delete?"), platform::IDCANCEL);
  WhenModal([](QWidget* w) { w->close(); });
  EXPECT_EQ(s.ShowNtaMessageBox("Save?"), platform::IDCANCEL);
  // Enter answers yes.
  WhenModal([](QWidget* w) { Key(w, Qt::Key_Return); });
  EXPECT_EQ(s.ShowNtaMessageBox("Save?"), platform::IDYES);
}

TEST_F(ServicesTest, EditorsOpenOrAreRefusedWithAMessage) {
  Start();
  DocServices& s = *Doc().services;
  auto& program = dynamic_cast<ProgramServices&>(s);
  // The copy and move dialogs and the keyboard shortcuts are the program's.
  for (Editor e : {Editor::MoveDialog, Editor::CopyDialog}) {
    EXPECT_TRUE(s.OpenEditor(Doc(), e, nullptr, 0));
    ASSERT_NE(program.ModelessDialog(), nullptr);
    EXPECT_TRUE(program.ModelessDialog()->isVisible());
    s.CloseModelessInput();
    QCoreApplication::processEvents();
    EXPECT_EQ(program.ModelessDialog(), nullptr);
  }
  bool shown = false;
  WhenModal([&](QWidget* w) {
    shown = qobject_cast<ui::CKeyboardShortcutsDlg*>(w) != nullptr;
    qobject_cast<QDialog*>(w)->reject();
  });
  EXPECT_TRUE(s.OpenEditor(Doc(), Editor::KeyboardShortcuts, nullptr, 0));
  EXPECT_TRUE(shown);
  shown = false;
  WhenModal([&](QWidget* w) {
    shown = qobject_cast<ui::CPreferenzeSheet*>(w) != nullptr;
    qobject_cast<QDialog*>(w)->reject();
  });
  EXPECT_TRUE(s.OpenEditor(Doc(), Editor::Options, nullptr, 0));
  EXPECT_TRUE(shown);
  shown = false;
  WhenModal([&](QWidget* w) {
    shown = qobject_cast<ui::CPosMorseDlg*>(w) != nullptr;
    qobject_cast<QDialog*>(w)->reject();
  });
  EXPECT_TRUE(s.OpenEditor(Doc(), Editor::ClampPositions, nullptr, 0));
  EXPECT_TRUE(shown);
  // The others are told, not silently dropped: guides without their object, the resting
  // orientation on a piece without a solid. (The machining wizard and the profile definition
  // have their own tests.)
  const Editor refused[] = {Editor::GuideY, Editor::GuideX, Editor::GuideAbsolute, Editor::Resting3D};
  for (Editor e : refused) {
    SCOPED_TRACE(static_cast<int>(e));
    const size_t boxes = ui_->Boxes().size();
    EXPECT_FALSE(s.OpenEditor(Doc(), e, nullptr, 0));
    ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
    EXPECT_THAT(ui_->Boxes().back().text, ::testing::HasSubstr("not available"));
  }
}

TEST_F(ServicesTest, ImportsAreRefusedWithAMessage) {
  Start();
  DocServices& s = *Doc().services;
  const size_t boxes = ui_->Boxes().size();
  EXPECT_EQ(s.ImportDlw(Doc(), "/x/piece.dlw", 1), nullptr);
  EXPECT_FALSE(s.LoadProgram(Doc(), "/x/program.prg"));
  EXPECT_FALSE(s.LoadStepModel(Doc(), "/x/model.stp"));
  EXPECT_EQ(ui_->Boxes().size(), boxes + 3);
  // Nothing selected joins nothing; the document tells the user that the union is not possible.
  Doc().m_selection.clear();
  EXPECT_EQ(s.JoinMachinings(Doc(), Doc().m_selection), nullptr);
}

TEST_F(ServicesTest, PasswordLogAndSaveWizardAreThePrograms) {
  Start();
  DocServices& s = *Doc().services;
  WhenModal([](QWidget* w) {
    auto* dialog = qobject_cast<ui::CAskPasswordDlg*>(w);
    ASSERT_NE(dialog, nullptr);
    dialog->Entry()->setText("secret");
    dialog->OkButton()->click();
  });
  EXPECT_TRUE(s.AskPassword("secret"));
  WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_FALSE(s.AskPassword("secret"));
  s.WriteAppLog("a line of the services");
  EXPECT_THAT(Log(), ::testing::HasSubstr("a line of the services"));
  // The save wizard asks (the base would propose the folder without a question).
  bool asked = false;
  WhenModal([&](QWidget* w) {
    asked = true;
    qobject_cast<QDialog*>(w)->reject();
  });
  EXPECT_EQ(s.RunSaveWizard(Doc(), false), std::nullopt);
  EXPECT_TRUE(asked);
}

TEST_F(ServicesTest, EnablingAMachiningOffersItsMutedProbings) {
  Start();
  QBar& bar = *Doc().m_currentBar;
  ASSERT_GE(bar.cuts.size(), 2u);
  QCut& cut = *bar.cuts[0];
  QCut& probing = *bar.cuts[1];
  probing.Lav.kind = 27;
  probing.probeSlots[0] = 4711;
  probing.muted = 1;
  cut.probeLinks[0] = 4711;
  ui_->QueueAnswer(platform::IDNO);
  Doc().services->EnableProbingsOf(Doc(), cut);
  EXPECT_TRUE(probing.IsMuted());
  ui_->QueueAnswer(platform::IDYES);
  Doc().services->EnableProbingsOf(Doc(), cut);
  EXPECT_FALSE(probing.IsMuted());
  ASSERT_GE(ui_->Boxes().size(), 2u);
  EXPECT_EQ(ui_->Boxes().back().style & platform::MB_TYPEMASK, platform::MB_YESNO);
  // Nothing to ask once they are enabled.
  const size_t boxes = ui_->Boxes().size();
  Doc().services->EnableProbingsOf(Doc(), cut);
  EXPECT_EQ(ui_->Boxes().size(), boxes);
}

}  // namespace
}  // namespace services_test
