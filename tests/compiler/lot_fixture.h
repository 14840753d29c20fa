#pragma once
// A test fixture over the installed sample lot: scripted message boxes and dialogs, a progress
// window that cancels when asked to, and the compile that CompileLDA runs, in this process.
#include <gtest/gtest.h>

#include <memory>

#include "libs/compiler/compiler_instance.h"
#include "libs/compiler/lda_route.h"
#include "libs/compiler/workfile_route.h"
#include "platform/ui_service.h"
#include "tests/compiler/cancelling_progress.h"
#include "tests/compiler/sample_lot.h"

namespace compiler_test {

class LotFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    lot_ = std::make_unique<InstalledLot>(TORNIX_SAMPLES, ::testing::UnitTest::GetInstance()->current_test_info()->name());
    auto ui = std::make_unique<platform::ScriptedUi>();
    ui_ = ui.get();
    scopedUi_ = std::make_unique<platform::ScopedUi>(std::move(ui));
    compiler::SetProgressFactory(
        [this](std::string_view, int) { return std::make_unique<CancellingProgress>(cancelAt_); });
  }
  void TearDown() override {
    compiler::SetProgressFactory(nullptr);
    scopedUi_.reset();
    lot_.reset();
  }
  std::filesystem::path Lot(const std::string& rel) const { return lot_->Lot(rel); }
  int Compile(const std::string& list, const std::string& output, const std::string& configuration, int flags) {
    compiler::CompilerInstance instance;
    return compiler::CompileRoute(compiler::CompileArgs{Lot("Prog/" + list).string(), output, configuration, flags});
  }
  // The texts of the message boxes shown so far, each followed by "|".
  std::string Boxes() const {
    std::string all;
    for (const auto& b : ui_->Boxes()) all += b.text + "|";
    return all;
  }

  std::unique_ptr<InstalledLot> lot_;
  platform::ScriptedUi* ui_ = nullptr;
  std::unique_ptr<platform::ScopedUi> scopedUi_;
  int cancelAt_ = -1;
};

}  // namespace compiler_test
