// Each configurator widget opens and closes (offscreen).
#include <QApplication>
#include <QTimer>

#include "libs/bvtconf/ui/qt_dialog_host.h"
#include "tests/bvtconf/bvtconf_fixture.h"

namespace bvtconf_test {
namespace {

using namespace bvtconf;

// exec blocks until the dialog closes, so the closing is queued beforehand: a timer of zero fires
// once the dialog's own event loop runs. With the dialog as its context, the callback cannot run
// after the dialog is destroyed.
int Exec(QDialog& dialog) {
  QTimer::singleShot(0, &dialog, [&dialog] {
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
  });
  return dialog.exec();
}

class QtDialogsTest : public ConfigFixture {
 protected:
  // QApplication keeps references to argc and argv, so they must live as long as it does, hence
  // the statics. A process may have only one instance, so an existing one is reused.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "bvtconf_qt_test";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  }
};

TEST_F(QtDialogsTest, EachDialogOpensAndCloses) {
  WriteShared(Sample());
  CConfiguratoreParams set;
  std::vector<std::string> global = {"ID_DXF"}, config = {"ID_WORK", "ID_LDT"};
  set.Load(&global, &config);
  {
    // The model is declared before the widget that refers to it, so the widget is destroyed first.
    ConfiguratorDialog model(set);
    model.Open();
    ui::ConfiguratorWidget widget(model);
    Exec(widget);
    // Closing by reject leaves 2 in the model, the same value that the exported call returns
    // below.
    EXPECT_EQ(model.result, 2);
  }
  {
    ConfigurationProperties model(set, nullptr);
    model.name = "SAMPLE_ALU";
    model.Start(set.configurations[0].get());
    ui::ConfigurationPropertiesWidget widget(model);
    EXPECT_EQ(Exec(widget), QDialog::Rejected);
  }
  {
    CProductionLineSet lines;
    lines.LoadLines();
    LineSheet model(lines);
    model.Start();
    ui::LineSheetWidget widget(model);
    EXPECT_EQ(Exec(widget), QDialog::Rejected);
  }
  EXPECT_EQ(ReadFile(SharedFile()), Sample());
}

TEST_F(QtDialogsTest, ExportedDialogCallShowsTheConfigurator) {
  WriteShared(Sample());
  ui::InstallQtDialogHost();
  // The dialog is created inside the call below, so it can only be found among the visible
  // top-level widgets.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialog->reject();
    }
  });
  const char* keys[] = {"ID_WORK"};
  EXPECT_EQ(RunLoadConfigurator(nullptr, 0, keys, 1, nullptr, nullptr), 2);
  // Takes the host out again, so that it does not stay installed for tests that run later in the
  // process.
  SetDialogHost(nullptr);
}

}  // namespace
}  // namespace bvtconf_test
