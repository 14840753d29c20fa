#pragma once
// The sample lot of samples/lot installed under a data root of its own, with its piece and bar
// lists, for the compile route tests; the program folder is the working folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/runtime_data.h"
#include "libs/compiler/compiler_instance.h"
#include "libs/compiler/lda_route.h"
#include "libs/compiler/progress.h"
#include "libs/compiler/workfile_route.h"
#include "platform/ini.h"
#include "platform/ui_service.h"
#include "print/lists/bin_list.h"

namespace sample_lot {

using namespace compiler;
namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
template <class T>
inline T At(const std::string& b, size_t offset) {
  T v{};
  std::memcpy(&v, b.data() + offset, sizeof v);
  return v;
}
inline std::string TextAt(const std::string& b, size_t offset, size_t width) {
  std::string s = b.substr(offset, width);
  return s.substr(0, s.find('\0'));
}

inline const std::string kSamples = TORNIX_SAMPLES;

inline lists::QBinListLDT Ldt(const std::string& name) {
  lists::QBinListLDT l;
  l.name = name;
  return l;
}

inline lists::QBinEdtBar Entry(const std::string& name, const std::string& series, const std::string& code,
                        double length) {
  lists::QBinEdtBar e;
  e.name = name;
  e.series = series;
  e.code = code;
  e.length = length;
  e.quantity = 1;
  e.ang1Sx = e.ang1Dx = 90;
  e.orientation = 0xFF;
  return e;
}

// The list of pieces of the sample lot: one piece of each sample LDT.
inline lists::BinList PieceList() {
  lists::BinList list = lists::BinList::Make(false);
  for (auto [name, series, code, length] :
       {std::tuple{"JAMB-1", "FRAMES", "W7058", 1850.0}, {"SASH-1", "TUBES", "RT6040", 1200.0},
        {"MULLION-1", "ANGLES", "L5030", 2400.0}}) {
    lists::QBinEdtBar e = Entry(name, series, code, length);
    e.ldts = {Ldt(name == std::string("JAMB-1") ? "JAMB" : name == std::string("SASH-1") ? "SASH" : "MULLION")};
    list.entries.push_back(e);
  }
  return list;
}

// The list of bars: one bar of the frame profile with two jambs.
inline lists::BinList BarList() {
  lists::BinList list = lists::BinList::Make(true);
  lists::QBinEdtBar bar = Entry("BAR-A", "FRAMES", "W7058", 6000);
  for (const char* name : {"JAMB-A", "JAMB-B"}) {
    lists::QBinListPieces p;
    p.name = name;
    p.length = 1850;
    p.ang1Dx = p.ang1Sx = 90000;
    p.ldts = {Ldt("JAMB")};
    bar.pieces.push_back(p);
  }
  list.entries = {bar};
  return list;
}

class FakeProgress : public ProgressWindow {
 public:
  explicit FakeProgress(int cancelAt) : cancelAt_(cancelAt) {}
  void Start() override {}
  void Update(int, std::string_view) override {}
  bool IsAborted() override { return cancelAt_ >= 0 && asked_++ >= cancelAt_; }
  void Stop() override {}

 private:
  int cancelAt_, asked_ = 0;
};

// A data root holding the sample lot's installation, and the program folder as working folder.
class SampleLot : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tornix_lot_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    const fs::path lot = kSamples + "/lot";
    const fs::path c = root_ / "C";
    fs::create_directories(c / "ProgramData/Brevanta/BVTConf");
    fs::copy_file(lot / "BVTConf.xml", c / "ProgramData/Brevanta/BVTConf/BVTConf.xml");
    fs::create_directories(c / "Lot/Cam");
    for (const auto& f : fs::directory_iterator(kSamples + "/lav")) fs::copy_file(f, c / "Lot/Cam" / f.path().filename());
    fs::copy_file(kSamples + "/tools/TOOLS.TXT", c / "Lot/Cam/TOOLS.TXT");
    fs::copy_file(kSamples + "/profiles/DPROFILE.INI", c / "Lot/Cam/DPROFILE.INI");
    fs::create_directories(c / "Lot/Ldt");
    for (const char* n : {"JAMB", "SASH", "MULLION"})
      fs::copy_file(kSamples + "/pieces/" + n + ".ldt", c / "Lot/Ldt" / (std::string(n) + ".ldt"));
    fs::copy(kSamples + "/profiles/Dxf", c / "Lot/Dxf", fs::copy_options::recursive);
    fs::copy(lot / "one", c / "Lot/One", fs::copy_options::recursive);
    fs::copy(lot / "two", c / "Lot/Two", fs::copy_options::recursive);
    fs::copy(lot / "kwt", c / "Lot/Kwt", fs::copy_options::recursive);
    fs::copy(lot / "mecal", c / "Lot/Mecal", fs::copy_options::recursive);
    for (const char* f : {"Lda", "Lda/V1", "Lda/V2", "Special", "Prog"}) fs::create_directories(c / "Lot" / f);
    fs::copy_file(lot / "Tornix.ini", c / "Lot/Prog/Tornix.ini");
    PieceList().Save(c / "Lot/Prog/pieces.tmp");
    BarList().Save(c / "Lot/Prog/bars.tmp");
    oldCwd_ = fs::current_path();
    fs::current_path(c / "Lot/Prog");
    const char* old = getenv("TORNIX_ROOT");
    oldRoot_ = old ? old : "";
    setenv("TORNIX_ROOT", root_.c_str(), 1);
    platform::IniClearCache();
    auto ui = std::make_unique<platform::ScriptedUi>();
    ui_ = ui.get();
    scopedUi_ = std::make_unique<platform::ScopedUi>(std::move(ui));
    SetProgressFactory([this](std::string_view, int) { return std::make_unique<FakeProgress>(cancelAt_); });
  }
  void TearDown() override {
    SetProgressFactory(nullptr);
    scopedUi_.reset();
    fs::current_path(oldCwd_);
    if (oldRoot_.empty()) unsetenv("TORNIX_ROOT"); else setenv("TORNIX_ROOT", oldRoot_.c_str(), 1);
    platform::IniClearCache();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path Lot(const std::string& rel) const { return root_ / "C/Lot" / rel; }
  // The export's work, in this process.
  int Compile(const std::string& list, const std::string& output, const std::string& configuration, int flags) {
    CompilerInstance instance;
    return CompileRoute(CompileArgs{Lot("Prog/" + list).string(), output, configuration, flags});
  }
  std::string Boxes() const {
    std::string all;
    for (const auto& b : ui_->Boxes()) all += b.text + "|";
    return all;
  }
  // The program against its golden file, the information block (date, user, computer) left out.
  void CheckGolden(const fs::path& program, const std::string& goldenName) {
    const fs::path golden = kSamples + "/lot/golden/" + goldenName;
    std::string bytes = ReadFile(program);
    ASSERT_GE(bytes.size(), 192u);
    std::fill(bytes.begin() + 64, bytes.begin() + 64 + 63, '\0');
    if (getenv("TORNIX_WRITE_GOLDEN")) std::ofstream(golden, std::ios::binary) << bytes;
    EXPECT_EQ(bytes, ReadFile(golden)) << goldenName << " differs from its golden file";
  }

  fs::path root_, oldCwd_;
  std::string oldRoot_;
  platform::ScriptedUi* ui_ = nullptr;
  std::unique_ptr<platform::ScopedUi> scopedUi_;
  int cancelAt_ = -1;
};

}  // namespace sample_lot
