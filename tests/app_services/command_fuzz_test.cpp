// A seeded run of random commands, selections, value edits, undos and redos through the real
// main window's command router on the three sample pieces: nothing crashes, and after every step
// the document is back in its plain mode or a dialog is open that will end the interaction.
// TORNIX_FUZZ_SEED picks another seed, TORNIX_FUZZ_TRACE prints each step, TORNIX_FUZZ_VIEW puts
// the 3D view in the window as well.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QTimer>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>

#include "document/command_map.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/app_services/services_support.h"
#include "ui/probe_assignment_dlg.h"
#include "ui/cut_wizard_sheet.h"
#include "ui/measure_dialog.h"
#include "ui/program_services.h"

namespace services_test {
namespace {

using namespace document;

constexpr int kSteps = 2000;

// Commands that leave the program or start outside programs: not for an unattended run.
const std::set<int> kLeftOut = {
    1981,   // the machine INI in the associated editor
    57665,  // application exit
    57607,  // print: the printer dialog of the system
};

// Modes that stay on by design until the user ends them with the same command or a key.
bool ModeWithItsOwnEnd(int mode) {
  return mode == FUNCTION_SIMULATE || mode == FUNCTION_SIMULATE_ALL || mode == 19 /* the ISO path simulation */ ||
         mode == FUNCTION_TEST_DXF || mode == FUNCTION_HORALUX_MOVE;
}

class CommandFuzzTest : public ProgramTest {
 protected:
  std::vector<int> Commands() {
    std::set<int> ids;
    for (const Command& c : CCAMDoc::Commands().All()) ids.insert(c.id);
    for (QAction* a : ribbon_->findChildren<QAction*>())
      if (a->data().toInt() > 0) ids.insert(a->data().toInt());
    std::vector<int> out;
    for (int id : ids)
      if (!kLeftOut.count(id)) out.push_back(id);
    return out;
  }
};

TEST_F(CommandFuzzTest, RandomCommandsNeverCrashOrStick) {
  unsigned seed = 20261219;
  if (const char* s = std::getenv("TORNIX_FUZZ_SEED")) seed = static_cast<unsigned>(std::strtoul(s, nullptr, 10));
  const bool trace = std::getenv("TORNIX_FUZZ_TRACE") != nullptr;
  // The 3D view and the simulation bar in the window too: slower, for runs by hand.
  const bool withView = std::getenv("TORNIX_FUZZ_VIEW") != nullptr;
  std::cerr << "command fuzz seed " << seed << std::endl;
  RecordProperty("seed", static_cast<int>(seed));
  std::mt19937 rng(seed);
  // Any modal window (a wizard, a file dialog, a box of the program's own) is dismissed.
  QTimer dismiss;
  QObject::connect(&dismiss, &QTimer::timeout, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
  });
  dismiss.start(5);
  const char* pieces[] = {"JAMB", "SASH", "MULLION"};
  int step = 0;
  for (const char* piece : pieces) {
    app_.reset();
    Start(piece, withView);
    auto& services = dynamic_cast<ui::ProgramServices&>(*Doc().services);
    const std::vector<int> commands = Commands();
    ASSERT_GT(commands.size(), 50u);
    for (int local = 0; local < kSteps / 3 + (piece == pieces[2] ? kSteps % 3 : 0); ++local, ++step) {
      // Answers of the boxes of this step: from the seed.
      for (int i = 0; i < 4; ++i)
        ui_->QueueAnswer(std::array{platform::IDYES, platform::IDNO, platform::IDCANCEL, platform::IDOK}[rng() % 4]);
      std::string what;
      const unsigned kind = rng() % 20;
      // A new or closed document gets its piece back, so that the run goes on on a piece.
      if (!Doc().m_currentBar && !services.ModelessDialog())
        ASSERT_TRUE(app_->OpenDocumentFile((prog_ / "Ldt" / (std::string(piece) + ".ldt")).string()));
      QBar* bar = Doc().m_currentBar;
      if (QDialog* open = services.ModelessDialog(); open && kind < 8) {
        what = "end the open dialog";
        if (rng() % 2) open->accept(); else open->reject();
      } else if (kind < 4 && bar) {
        Doc().m_selection.clear();
        const size_t n = bar->cuts.empty() ? 0 : rng() % 4;
        for (size_t i = 0; i < n; ++i) {
          CyberSpace* c = bar->cuts[rng() % bar->cuts.size()];
          if (std::find(Doc().m_selection.begin(), Doc().m_selection.end(), c) == Doc().m_selection.end())
            Doc().m_selection.push_back(c);
        }
        what = "select " + std::to_string(Doc().m_selection.size());
      } else if (kind < 6) {
        what = "undo";
        Run(ID_EDIT_UNDO);
      } else if (kind < 7) {
        what = "redo";
        Run(ID_EDIT_REDO);
      } else if (kind < 9) {
        const int boxes[] = {ID_LENGTH, ID_ANG1SX, ID_ANG2SX, ID_ANG1DX, ID_ANG2DX};
        const int id = boxes[rng() % 5];
        const std::string value = std::to_string(id == ID_LENGTH ? 400 + rng() % 2600 : 30 + rng() % 121);
        what = "edit " + std::to_string(id) + " = " + value;
        Doc().SetRibbonText(id, value);
        Run(id);
      } else {
        // One of the commands the window offers now.
        std::vector<int> enabled;
        for (int id : commands)
          if (Enabled(id)) enabled.push_back(id);
        const int id = enabled.empty() ? ID_EDIT_UNDO : enabled[rng() % enabled.size()];
        what = "command " + std::to_string(id);
        Run(id);
      }
      QCoreApplication::processEvents();
      if (trace) std::cerr << step << " " << piece << ": " << what << " -> mode " << Doc().m_nFunction << std::endl;
      const int mode = Doc().m_nFunction;
      const bool dialog = services.ModelessDialog() != nullptr || ui::OpenedCutWizard() != nullptr ||
                          ui::OpenInspectDialog() != nullptr || ui::OpenedProbeAssignment() != nullptr;
      if (mode != FUNCTION_NONE && !dialog && !ModeWithItsOwnEnd(mode)) {
        ADD_FAILURE() << "seed " << seed << ", step " << step << " on " << piece << ": after " << what
                      << " the program is in mode " << mode << " with no dialog open";
        Doc().ResetFunction();
      }
      // A mode of its own is ended the way the user ends it: its stop command, or the same
      // command again.
      if (ModeWithItsOwnEnd(mode) && rng() % 2) {
        const int stop = mode == FUNCTION_SIMULATE       ? machine::ID_SIMULA
                         : mode == FUNCTION_HORALUX_MOVE ? machine::ID_SIMULA_COLLEGAMENTO
                         : mode == FUNCTION_TEST_DXF     ? 0
                                                         : machine::ID_SIM_STOP;
        if (stop == 0 || !Run(stop)) Doc().ResetFunction();
        QCoreApplication::processEvents();
      }
      if (Doc().app.modelessDialog && !dialog) {
        ADD_FAILURE() << "seed " << seed << ", step " << step << " on " << piece << ": after " << what
                      << " the modeless-dialog flag is set with no dialog";
        Doc().app.modelessDialog = false;
      }
    }
  }
}

}  // namespace
}  // namespace services_test
