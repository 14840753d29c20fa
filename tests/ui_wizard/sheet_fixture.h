#pragma once
// The fixture of the offscreen tests of the machining wizard's sheet: the sample jamb open, the
// standard hole and pocket macros and a macro of the user's own in the work folder.
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <string>

#include "ldt/ldt_writer.h"
#include "model/model_env.h"
#include "tests/document/doc_fixture.h"
#include "tests/support/view_test_support.h"
#include "ui/cut_wizard_sheet.h"

namespace sheet_driving {

class SheetTest : public doc_test::DocTest {
 protected:
  void SetUp() override {
    test_support::TestApplication("ui_wizard_test");
    DocTest::SetUp();
    const std::string lav = ldt_test::SamplesDir() + "/lav/";
    const std::string work = doc_->settings.workFolder;
    std::filesystem::copy_file(lav + "HOLE.LAV", work + "F01.LAV");
    std::filesystem::copy_file(lav + "POCKET.LAV", work + "F02.LAV");
    std::filesystem::copy_file(lav + "CONTOUR.LAV", work + "MYCONTOUR.LAV");
    // The macros keep their last values (DEFLAV.TXT) in this test's own work folder.
    ModelEnv::Get().workFolder = work;
    Open("JAMB");
  }
  // The sheet of a new machining of `kind`, shown.
  ui::CCutWizard* Start(int kind) {
    ui::CCutWizard* sheet = ui::OpenCutWizard(*doc_, nullptr, kind);
    EXPECT_NE(sheet, nullptr);
    if (sheet) EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet));
    return sheet;
  }
  std::string Saved() {
    const std::string path = Scratch("piece.ldt");
    EXPECT_EQ(ldt::SaveLDTFile(doc_->m_currentBar, path), 1);
    return doc_test::ReadAll(path);
  }
};

}  // namespace sheet_driving
