/*
 * Lets a test turn a piece into bytes, patch or cut them, and load them again. SetUp creates the
 * sample environment and swaps in the scripted UI before the test body builds a piece; TearDown
 * puts the previous UI back and deletes the folder. Encode and Load exchange the bytes in memory,
 * and the free functions read single fields or compare results.
 */
#pragma once
// The fixture of the reader and writer tests: the sample environment, a scripted UI, one tool,
// a scratch folder, and byte helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "ldt_test_support.h"
#include "platform/ui_service.h"

namespace ldt_test {

using namespace ldt;
namespace fs = std::filesystem;

// The caller must keep at + 4 within the string, as nothing here checks it. Copying allows a field
// at an odd offset.
inline int32_t I32At(const std::string& b, size_t at) {
  int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
inline uint16_t U16At(const std::string& b, size_t at) {
  uint16_t v;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}
inline int16_t I16At(const std::string& b, size_t at) { return static_cast<int16_t>(U16At(b, at)); }
inline double F64At(const std::string& b, size_t at) {
  double v;
  std::memcpy(&v, b.data() + at, 8);
  return v;
}

// The first offset where two byte strings differ, or -1.
inline long FirstDifference(const std::string& a, const std::string& b) {
  // When one string is a prefix of the other, the shorter length is returned: "ab" against "abc"
  // gives 2.
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

// Same position values and references to objects of the same id.
inline bool SamePosition(const MultiVector& a, const MultiVector& b) {
  const Vector* va[4] = {&a.start, &a.stepV, &a.endV, &a.countV};
  const Vector* vb[4] = {&b.start, &b.stepV, &b.endV, &b.countV};
  if (a.mode != b.mode) return false;
  for (int i = 0; i < 4; ++i) {
    if (va[i]->offset != vb[i]->offset || va[i]->numerator != vb[i]->numerator ||
        va[i]->denominator != vb[i]->denominator || va[i]->flags != vb[i]->flags)
      return false;
    for (int k = 0; k < 3; ++k)
      if (std::fabs(va[i]->dir[k] - vb[i]->dir[k]) > 1e-12) return false;
    // No reference counts as id 0. Ids are compared because the two pieces hold different objects.
    const int ia = va[i]->reference ? va[i]->reference->id : 0;
    const int ib = vb[i]->reference ? vb[i]->reference->id : 0;
    if (ia != ib) return false;
  }
  return true;
}

class LdtReaderWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    env_ = std::make_unique<SampleEnvironment>(
        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    auto ui = std::make_unique<platform::ScriptedUi>();
    // Ownership goes to the UI service below; ui_ is a plain view, usable until TearDown.
    ui_ = ui.get();
    old_ = platform::SetUi(std::move(ui));
    tools_ = OneTool();
    // The process id keeps test processes that run at the same time apart.
    dir_ = fs::temp_directory_path() / ("ldt_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    platform::SetUi(std::move(old_));
    env_.reset();
    fs::remove_all(dir_);
  }
  std::string Encode(const QBar& bar) {
    std::string bytes;
    EXPECT_TRUE(EncodeLDT(bar, bytes));
    return bytes;
  }
  int Load(const std::string& bytes, QBar** bar, const std::string& name = "piece.ldt") {
    // The bytes are not written to this path, but a clamp file beside it is found by its name.
    path_ = (dir_ / name).string();
    LdtArchive ar{path_, bytes, nullptr};
    return LoadLDT(ar, nullptr, bar, tools_, 1, 0, {}, 0, &info_);
  }
  // The small piece of the format: 3 Floats, 2 points, 1 reference line, no machinings.
  QBar* SmallPiece() {
    QBar* bar = NewBar("RECT60X80", 1000);
    for (double v : {1.5, 2.5, 3.5}) bar->AddObject(new Float(bar, v, 0));
    auto* p1 = new QPoint3d(bar, 0, 10, 20);
    auto* p2 = new QPoint3d(bar, 0, 30, 40);
    bar->AddObject(p1);
    bar->AddObject(p2);
    AddSectionLine(bar, "G1", 5, p1);
    return bar;
  }

  std::unique_ptr<SampleEnvironment> env_;
  platform::ScriptedUi* ui_ = nullptr;
  std::unique_ptr<platform::UiService> old_;
  ToolArray tools_;
  fs::path dir_;
  std::string path_;
  LdtLoadInfo info_;
};

}  // namespace ldt_test
