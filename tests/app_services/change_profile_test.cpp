// The profile-open command on an edited piece opens the change-profile dialog through the
// program's window: the piece file's validity and specific codes are edited in place, Cancel
// puts them back, and the profile chosen (OK in native-code mode, or the test) is loaded.
#include <gmock/gmock.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/command_map.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "tests/app_services/services_support.h"
#include "ui/change_profile_dlg.h"
#include "ui/controls/series_tree.h"
#include "ui/small_dialogs.h"
#include "ui/piece_codes_dlg.h"

namespace services_test {
namespace {

using ui::CCambiaProfiloDlg;
using ui::CCodiciSpecificiDlg;

std::vector<std::string> Codes(const QBar& bar) {
  std::vector<std::string> out;
  for (const CProfiloCustom& c : bar.customProfiles) out.push_back(c.first + "/" + c.second);
  return out;
}

// Selects series and code in the dialog's tree and list.
void Choose(CCambiaProfiloDlg& d, const QString& series, const QString& code) {
  const auto items = d.SeriesTree()->findItems(series, Qt::MatchFixedString | Qt::MatchRecursive);
  ASSERT_EQ(items.size(), 1);
  d.SeriesTree()->setCurrentItem(items.front());
  const auto codes = d.CodeList()->findItems(code, Qt::MatchStartsWith);
  ASSERT_EQ(codes.size(), 1);
  d.CodeList()->setCurrentItem(codes.front());
  ASSERT_EQ(d.SelectedCode(), code.toUpper().toStdString());
}

class ChangeProfileTest : public ProgramTest {
 protected:
  // Runs the profile-open command with `act` on the dialog; false when no dialog opened.
  bool OpenDialog(std::function<void(CCambiaProfiloDlg&)> act) {
    bool opened = false;
    WhenModal([&](QWidget* w) {
      auto* d = qobject_cast<CCambiaProfiloDlg*>(w);
      if (!d) return qobject_cast<QDialog*>(w)->reject();
      opened = true;
      act(*d);
      if (d->isVisible()) d->reject();
    });
    Run(document::ID_PROFILE_OPEN);
    return opened;
  }
  // The mullion is guarded by its edit password: the test knows it.
  void StartMullion() {
    WhenModal([](QWidget* w) {
      auto* d = qobject_cast<ui::CAskPasswordDlg*>(w);
      if (!d) return qobject_cast<QDialog*>(w)->reject();
      d->Entry()->setText("mull1");
      d->OkButton()->click();
    });
    Start("MULLION");
  }
  // Runs "..." of the change-profile dialog with `act` on the specific codes dialog it opens;
  // false when none opened.
  bool EditCodes(CCambiaProfiloDlg& d, std::function<void(CCodiciSpecificiDlg&)> act) {
    bool opened = false;
    std::function<void()> wait;
    wait = [&] {
      auto* codes = qobject_cast<CCodiciSpecificiDlg*>(QApplication::activeModalWidget());
      if (!codes) return QTimer::singleShot(0, wait);
      opened = true;
      act(*codes);
      if (codes->isVisible()) codes->reject();
    };
    QTimer::singleShot(0, wait);
    d.Button(CCambiaProfiloDlg::kEditList)->click();
    return opened;
  }
  static std::vector<std::string> Rows(const CCodiciSpecificiDlg& c) {
    std::vector<std::string> out;
    for (int i = 0; i < c.List()->topLevelItemCount(); ++i)
      out.push_back(c.List()->topLevelItem(i)->text(0).toStdString() + "/" + c.List()->topLevelItem(i)->text(1).toStdString());
    return out;
  }
  std::string Dxf(const std::string& series, const std::string& file) {
    return cpdata->WorkFolders.DxfFolder + series + "\\" + file;
  }
  QBar& Bar() { return *Doc().m_currentBar; }
  std::string Profile() { return Bar().profile->series + "/" + Bar().profile->code; }
};

TEST_F(ChangeProfileTest, CancelPutsTheValidityAndTheSpecificCodesBack) {
  Start("JAMB");
  const int mode = Bar().ldtValidity;
  const std::vector<std::string> codes = Codes(Bar());
  ASSERT_FALSE(codes.empty());
  ASSERT_TRUE(OpenDialog([&](CCambiaProfiloDlg& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Change profile");
    // The piece's own code is selected: nothing to add, test or take over.
    for (int id : {CCambiaProfiloDlg::kTestButton, CCambiaProfiloDlg::kAddSpecific, CCambiaProfiloDlg::kNativeSpecific})
      EXPECT_FALSE(d.Button(id)->isEnabled()) << id;
    d.Radio(CCambiaProfiloDlg::kAllCodes)->click();
    EXPECT_EQ(Bar().ldtValidity, 0);
    EXPECT_TRUE(Bar().customProfiles.empty());
    d.reject();
  }));
  EXPECT_EQ(Bar().ldtValidity, mode);
  EXPECT_EQ(Codes(Bar()), codes);
  EXPECT_EQ(Profile(), "FRAMES/W7058");
}

TEST_F(ChangeProfileTest, AModeOutOfRangeIsTheNativeCode) {
  StartMullion();
  Bar().ldtValidity = 3;
  ASSERT_TRUE(OpenDialog([&](CCambiaProfiloDlg& d) {
    EXPECT_TRUE(d.Radio(CCambiaProfiloDlg::kNativeCode)->isChecked());
    d.reject();
  }));
  EXPECT_EQ(Bar().ldtValidity, 1);
}

TEST_F(ChangeProfileTest, AddingACodeInNativeModeKeepsTheCurrentCodeFirst) {
  StartMullion();
  ASSERT_EQ(Bar().ldtValidity, 1);
  ASSERT_TRUE(OpenDialog([&](CCambiaProfiloDlg& d) {
    Choose(d, "TUBES", "RT6040");
    ASSERT_TRUE(d.Button(CCambiaProfiloDlg::kAddSpecific)->isEnabled());
    ui_->QueueAnswer(platform::IDYES);
    d.Button(CCambiaProfiloDlg::kAddSpecific)->click();
    EXPECT_TRUE(d.Radio(CCambiaProfiloDlg::kSpecificCodes)->isChecked());
    EXPECT_FALSE(d.Button(CCambiaProfiloDlg::kAddSpecific)->isEnabled());
    EXPECT_TRUE(d.Button(CCambiaProfiloDlg::kNativeSpecific)->isEnabled());
    d.accept();
  }));
  EXPECT_EQ(Bar().ldtValidity, 2);
  EXPECT_EQ(Codes(Bar()), (std::vector<std::string>{"ANGLES/L5030", "TUBES/RT6040"}));
  // OK in specific-codes mode loads nothing.
  EXPECT_EQ(Profile(), "ANGLES/L5030");
  EXPECT_TRUE(Doc().IsModified());
}

// OK in native-code mode loads the chosen profile; the test loads it and starts the profile test
// from the piece's previous code.
TEST_F(ChangeProfileTest, OkInNativeCodeModeLoadsTheChosenProfile) {
  StartMullion();
  ASSERT_TRUE(OpenDialog([&](CCambiaProfiloDlg& d) {
    Choose(d, "TUBES", "RT6040");
    d.accept();
  }));
  EXPECT_EQ(Profile(), "TUBES/RT6040");
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
}

TEST_F(ChangeProfileTest, TestingANewCodeLoadsItAndKeepsThePreviousOne) {
  StartMullion();
  ASSERT_TRUE(OpenDialog([&](CCambiaProfiloDlg& d) {
    Choose(d, "TUBES", "RT6040");
    ASSERT_TRUE(d.Button(CCambiaProfiloDlg::kTestButton)->isEnabled());
    d.Button(CCambiaProfiloDlg::kTestButton)->click();
  }));
  EXPECT_EQ(Profile(), "TUBES/RT6040");
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_TEST_DXF);
  EXPECT_EQ(Doc().m_strProfileSeries + "/" + Doc().m_strProfileCode, "ANGLES/L5030");
  Doc().m_nFunction = FUNCTION_NONE;
}

TEST_F(ChangeProfileTest, TakingOverASpecificCodeChangesTheSectionAndCancelPutsItBack) {
  Start("JAMB");
  const double length = Bar().length;
  ASSERT_TRUE(OpenDialog([&](CCambiaProfiloDlg& d) {
    d.Radio(CCambiaProfiloDlg::kAllCodes)->click();
    ui_->QueueAnswer(platform::IDYES);
    Choose(d, "TUBES", "RT6040");
    d.Button(CCambiaProfiloDlg::kAddSpecific)->click();
    d.Button(CCambiaProfiloDlg::kNativeSpecific)->click();
    EXPECT_EQ(Profile(), "TUBES/RT6040");
    EXPECT_EQ(Bar().length, length);
    d.reject();
  }));
  EXPECT_EQ(Profile(), "FRAMES/W7058");
  EXPECT_EQ(Bar().length, length);
}

// "..." edits the piece's specific codes: the own pair first, files added as series/code, the
// own pair kept, and OK stores the rows in their order.
TEST_F(ChangeProfileTest, TheSpecificCodesDialogEditsThePiecesCodes) {
  StartMullion();
  cpdata->EnableLongDxfName = 0;
  ASSERT_TRUE(Bar().customProfiles.empty());
  ASSERT_TRUE(OpenDialog([&](CCambiaProfiloDlg& d) {
    ASSERT_TRUE(EditCodes(d, [&](CCodiciSpecificiDlg& c) {
      EXPECT_EQ(Bar().ldtValidity, 2);
      EXPECT_EQ(c.windowTitle().toStdString(), GetMessageText("IDS_CODICI_SPECIFICI"));
      EXPECT_EQ(Rows(c), std::vector<std::string>{"ANGLES/L5030"});
      ui_->QueueFile(Dxf("TUBES", "rt6040.dxf"));
      c.Button(CCodiciSpecificiDlg::kAdd)->click();
      ui_->QueueFile(Dxf("FRAMES", "W7058.dxf"));
      c.Button(CCodiciSpecificiDlg::kAdd)->click();
      // The same file again stops without a word.
      const size_t boxes = ui_->Boxes().size();
      ui_->QueueFile(Dxf("TUBES", "RT6040.dxf"));
      c.Button(CCodiciSpecificiDlg::kAdd)->click();
      EXPECT_EQ(ui_->Boxes().size(), boxes);
      EXPECT_EQ(Rows(c), (std::vector<std::string>{"ANGLES/L5030", "FRAMES/W7058", "TUBES/RT6040"}));
      // The own pair stays.
      c.List()->setCurrentItem(c.List()->topLevelItem(0));
      c.Button(CCodiciSpecificiDlg::kDelete)->click();
      EXPECT_EQ(c.List()->topLevelItemCount(), 3);
      c.List()->setCurrentItem(c.List()->topLevelItem(1));
      c.Button(CCodiciSpecificiDlg::kDelete)->click();
      EXPECT_EQ(Rows(c), (std::vector<std::string>{"ANGLES/L5030", "TUBES/RT6040"}));
      c.findChild<QPushButton*>("OK")->click();
    }));
    EXPECT_TRUE(d.Radio(CCambiaProfiloDlg::kSpecificCodes)->isChecked());
    EXPECT_EQ(Codes(Bar()), (std::vector<std::string>{"ANGLES/L5030", "TUBES/RT6040"}));
    d.accept();
  }));
  EXPECT_EQ(Bar().ldtValidity, 2);
  EXPECT_EQ(Codes(Bar()), (std::vector<std::string>{"ANGLES/L5030", "TUBES/RT6040"}));
  EXPECT_TRUE(Doc().IsModified());
}

TEST_F(ChangeProfileTest, TheSpecificCodesDialogRefusesBadFileNames) {
  StartMullion();
  struct Case {
    int longNames;
    std::string path, message;
  };
  const std::vector<Case> cases = {
      {0, "C:\\Dxf\\SERIE50\\ABCDEFGHI.dxf", GetMessageText("IDS_DXF_MAX_8_CHAR")},
      {0, "C:\\Dxf\\SERIE5000\\ABC.dxf", GetMessageText("IDS_SERIE_MAX_8_CHAR")},
      {1, "C:\\Dxf\\S\\ABCDEFGHIJKLMNOPQRST.dxf", GetMessageText("IDS_DXF_MAX_19_CHAR")},
      {1, "C:\\Dxf\\SERIESSERIESSERIESSE\\A.dxf", GetMessageText("IDS_SERIE_MAX_19_CHAR")},
      {1, "C:\\Dxf\\MY SERIES\\A.dxf",
       GetMessageText("IDS_DXF_NAME_WITH_SPACE") + "\n" + GetMessageText("IDS_DXF") + ": \"C:\\Dxf\\MY SERIES\\A.dxf\""},
  };
  ASSERT_TRUE(OpenDialog([&](CCambiaProfiloDlg& d) {
    ASSERT_TRUE(EditCodes(d, [&](CCodiciSpecificiDlg& c) {
      for (const Case& k : cases) {
        cpdata->EnableLongDxfName = k.longNames;
        const size_t boxes = ui_->Boxes().size();
        EXPECT_FALSE(c.AddFile(k.path)) << k.path;
        ASSERT_EQ(ui_->Boxes().size(), boxes + 1) << k.path;
        EXPECT_EQ(ui_->Boxes().back().text, k.message);
      }
      // Within the limits: the series is the folder, the code the name without ".dxf".
      cpdata->EnableLongDxfName = 0;
      EXPECT_TRUE(c.AddFile("C:\\Dxf\\SERIE50\\ABC123.dxf"));
      EXPECT_EQ(Rows(c).back(), "SERIE50/ABC123");
    }));
    d.reject();
  }));
}

// Cancel with several rows keeps the pairs and the document's state; one row or none, and
// "Delete all", take the piece back to its native code.
TEST_F(ChangeProfileTest, CancelAndDeleteAllInTheSpecificCodesDialog) {
  StartMullion();
  ASSERT_FALSE(Doc().IsModified());
  ASSERT_TRUE(OpenDialog([&](CCambiaProfiloDlg& d) {
    ASSERT_TRUE(EditCodes(d, [&](CCodiciSpecificiDlg& c) {
      EXPECT_TRUE(c.AddFile(Dxf("TUBES", "RT6040.dxf")));
      EXPECT_TRUE(c.AddFile(Dxf("FRAMES", "W7058.dxf")));
      c.findChild<QPushButton*>("Cancel")->click();
    }));
    EXPECT_TRUE(Bar().customProfiles.empty());
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Bar().ldtValidity, 2);
    ASSERT_TRUE(EditCodes(d, [&](CCodiciSpecificiDlg& c) { c.findChild<QPushButton*>("Cancel")->click(); }));
    EXPECT_EQ(Bar().ldtValidity, 1);
    EXPECT_TRUE(d.Radio(CCambiaProfiloDlg::kNativeCode)->isChecked());
    Bar().customProfiles = {{"ANGLES", "L5030"}, {"TUBES", "RT6040"}};
    ASSERT_TRUE(EditCodes(d, [&](CCodiciSpecificiDlg& c) {
      c.Button(CCodiciSpecificiDlg::kDeleteAll)->click();
      EXPECT_FALSE(c.isVisible());
    }));
    EXPECT_TRUE(Bar().customProfiles.empty());
    EXPECT_EQ(Bar().ldtValidity, 1);
    EXPECT_TRUE(Doc().IsModified());
    d.reject();
  }));
}

}  // namespace
}  // namespace services_test
