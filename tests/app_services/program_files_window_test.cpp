// The program archive, setup, generic piece and CAD-driver commands from the ribbon of the
// program's real main window: each reaches its file dialog and its result.
#include <filesystem>

#include "core/messages.h"
#include "document/generic_piece.h"
#include "document/prg_archive.h"
#include "document/setup_file.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/app_services/services_support.h"
#include "ui/add_to_kpx_dlg.h"
#include "ui/ribbon_availability.h"
#include "platform/ini.h"

#include <QLineEdit>
#include <QPushButton>
#include <fstream>

namespace services_test {
namespace {

using namespace document;

// Runs the program's file commands through the ribbon's router and checks the files they write and
// the document they leave. Start must come first, since Doc, Enabled and Run use the application
// and ribbon it sets up. Answers to file dialogs are queued before the command runs, and a modal
// dialog gets its handler beforehand too, because Run does not return while that dialog is open.
class ProgramFilesWindow : public ProgramTest {};

TEST_F(ProgramFilesWindow, AProgramIsSavedClearedAndOpenedFromTheRibbon) {
  Start("JAMB");
  for (int id : std::initializer_list<int>{ID_NEW_PROGRAM, ID_OPEN_PROGRAM, ID_SAVE_PROGRAM, ID_LOAD_SETUP, ID_SAVE_SETUP, ID_NUOVO_GENERICO,
                 ID_GALVORN_INVENTOR, ID_GALVORN_SOLIDWORKS})
    EXPECT_TRUE(ui::CommandShown(id)) << id;
  // Kept to compare with the piece read back from the archive below.
  const size_t cuts = Doc().m_currentBar->cuts.size();
  // Saving wants a started program.
  EXPECT_FALSE(Enabled(ID_SAVE_PROGRAM));
  // Set directly here, this flag alone turns the save command from disabled to enabled.
  Doc().app.programMode = true;
  ASSERT_TRUE(Enabled(ID_SAVE_PROGRAM));
  const std::string prg = ProgramFolder() + "one.prg";
  ui_->QueueFile(prg);
  ASSERT_TRUE(Run(ID_SAVE_PROGRAM));
  ASSERT_TRUE(std::filesystem::exists(prg));
  EXPECT_EQ(ui_->FileChoices().back().filter, "PROGRAM file (*.prg)|*.prg||");

  const std::string setup = ProgramFolder() + "one.setup";
  ui_->QueueFile(setup);
  ASSERT_TRUE(Run(ID_SAVE_SETUP));
  EXPECT_EQ(std::filesystem::file_size(setup), 172u + 296u);

  ASSERT_TRUE(Run(ID_NEW_PROGRAM));
  // With no piece left, the one counted after the open can only come from the archive.
  EXPECT_EQ(Doc().BarCount(), 0);
  ui_->QueueFile(prg);
  ASSERT_TRUE(Run(ID_OPEN_PROGRAM));
  ASSERT_EQ(Doc().BarCount(), 1);
  EXPECT_EQ(Doc().m_currentBar->cuts.size(), cuts);
  EXPECT_EQ(Doc().GetPathName(), prg);

  ui_->QueueFile(setup);
  ASSERT_TRUE(Run(ID_LOAD_SETUP));
  // Loading a setup neither adds nor removes pieces.
  EXPECT_EQ(Doc().BarCount(), 1);
}

TEST_F(ProgramFilesWindow, AGenericPieceAndACancelledCadImportFromTheRibbon) {
  Start("JAMB");
  ASSERT_TRUE(Run(ID_NUOVO_GENERICO));
  ASSERT_EQ(Doc().BarCount(), 1);
  EXPECT_EQ(Doc().m_currentBar->isGeneric, 1);
  EXPECT_TRUE(Doc().m_currentBar->cuts.empty());
  EXPECT_FALSE(Enabled(ID_PROFILE_OPEN));  // a generic piece has no section to open
  // An empty choice plays the user cancelling the file dialog; Run still returns true, so the
  // checks below look at the document instead.
  ui_->QueueFile(std::nullopt);
  ASSERT_TRUE(Run(ID_GALVORN_INVENTOR));
  EXPECT_EQ(ui_->FileChoices().back().title, GetMessageText("IDS_IMPORT_DLW"));
  EXPECT_EQ(Doc().m_currentBar->isGeneric, 1);  // cancelled: the document as it was
}

TEST_F(ProgramFilesWindow, TheLotExportDialogWritesThePieceListForTheConverter) {
  // A converter that does nothing, in the program folder before the program starts.
  const std::string converter = ProgramFolder() + "LDT2KPX";
  {
    // The inner block closes the stream, so the script is complete on disk before it can be run.
    std::ofstream out(converter);
    out << "#!/bin/sh\nexit 0\n";
  }
  // A file made by ofstream has no execute permission.
  std::filesystem::permissions(converter, std::filesystem::perms::owner_all);
  Start("JAMB");
  ASSERT_TRUE(ui::CommandShown(ID_ADD_TO_KPX));
  ASSERT_TRUE(Enabled(ID_ADD_TO_KPX));
  bool shown = false;
  WhenModal([&](QWidget* w) {
    auto* d = qobject_cast<ui::CAdd2KpxDialog*>(w);
    // Any other modal window is dismissed so that Run can return; shown then stays false and the
    // test fails instead of hanging.
    if (!d) return qobject_cast<QDialog*>(w)->reject();
    shown = true;
    d->Multiplier()->setText("0");
    d->OkButton()->click();  // refused: the dialog stays
    EXPECT_TRUE(d->isVisible());
    d->Multiplier()->setText("2");
    d->OkButton()->click();
  });
  ASSERT_TRUE(Run(ID_ADD_TO_KPX));
  EXPECT_TRUE(shown);
  platform::IniClearCache();
  const std::string list = ProgramFolder() + "_tmp_data.txt";
  // One entry despite the multiplier of 2, which appears in that entry's quantity.
  EXPECT_EQ(platform::IniReadString(list, "LDT2KPX", "NUM_PEZZI", ""), "1");
  EXPECT_EQ(platform::IniReadString(list, "PEZZO_1", "QUANTITA", ""), "2");
}

}  // namespace
}  // namespace services_test
