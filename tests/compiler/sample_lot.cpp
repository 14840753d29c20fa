/*
 * Builds the sample lists of pieces and bars in memory and installs a complete lot under a
 * temporary root, so that compiler tests run on a private copy of the samples. The constructor
 * saves two of the lists into the program folder, from where the load test hands one to the
 * compiler library. While an installed lot lives, the working folder and two environment variables
 * of the whole process point into it; the destructor puts them back, so nested lots must end in
 * reverse order. The two byte helpers make produced programs comparable between runs.
 */
#include "tests/compiler/sample_lot.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <tuple>

#include "libs/compiler/tornix_compiler.h"
#include "platform/dynlib.h"
#include "platform/ini.h"
#include "platform/paths.h"

namespace compiler_test {

namespace fs = std::filesystem;

namespace {

lists::QBinListLDT Ldt(const std::string& name) {
  lists::QBinListLDT l;
  l.name = name;
  return l;
}

lists::QBinEdtBar Entry(const std::string& name, const std::string& series, const std::string& code,
                        double length) {
  lists::QBinEdtBar e;
  e.name = name;
  e.series = series;
  e.code = code;
  e.length = length;
  e.quantity = 1;
  // Entry angles are in whole degrees here, whereas the pieces inside a bar take thousandths of a
  // degree (90000 below).
  e.ang1Sx = e.ang1Dx = 90;
  e.orientation = 0xFF;
  return e;
}

}  // namespace

lists::BinList PieceList() {
  lists::BinList list = lists::BinList::Make(false);
  for (auto [name, series, code, length, ldt] :
       {std::tuple{"JAMB-1", "FRAMES", "W7058", 1850.0, "JAMB"}, {"SASH-1", "TUBES", "RT6040", 1200.0, "SASH"},
        {"MULLION-1", "ANGLES", "L5030", 2400.0, "MULLION"}}) {
    lists::QBinEdtBar e = Entry(name, series, code, length);
    e.ldts = {Ldt(ldt)};
    list.entries.push_back(e);
  }
  return list;
}

lists::BinList RepeatedPieceList(int n) {
  const lists::BinList three = PieceList();
  lists::BinList list = lists::BinList::Make(false);
  for (int i = 0; i < n; ++i) {
    lists::QBinEdtBar e = three.entries[static_cast<size_t>(i % 3)];
    // The index makes the name unique: piece 4 is a copy of entry 4 % 3 = 1 and becomes SASH-1-4.
    e.name += "-" + std::to_string(i);
    list.entries.push_back(e);
  }
  return list;
}

lists::BinList BarList() {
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

InstalledLot::InstalledLot(const std::string& samples, const std::string& tag) {
  root_ = platform::PrivateTempFolder() / ("tornix_lot_" + tag);  // goes at exit, even after a failed test
  fs::remove_all(root_);
  const fs::path lot = samples + "/lot";
  const fs::path c = root_ / "C";
  fs::create_directories(c / "ProgramData/Brevanta/BVTConf");
  fs::copy_file(lot / "BVTConf.xml", c / "ProgramData/Brevanta/BVTConf/BVTConf.xml");
  fs::create_directories(c / "Lot/Cam");
  for (const auto& f : fs::directory_iterator(samples + "/lav")) fs::copy_file(f, c / "Lot/Cam" / f.path().filename());
  fs::copy_file(samples + "/tools/TOOLS.TXT", c / "Lot/Cam/TOOLS.TXT");
  fs::copy_file(samples + "/profiles/DPROFILE.INI", c / "Lot/Cam/DPROFILE.INI");
  fs::create_directories(c / "Lot/Ldt");
  for (const char* n : {"JAMB", "SASH", "MULLION"})
    fs::copy_file(samples + "/pieces/" + n + ".ldt", c / "Lot/Ldt" / (std::string(n) + ".ldt"));
  fs::copy(samples + "/profiles/Dxf", c / "Lot/Dxf", fs::copy_options::recursive);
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
  // An unset variable and an empty one both leave an empty string, so the flag tells them apart.
  // The value is copied before setenv, which may invalidate the pointer from getenv.
  hadRoot_ = old != nullptr;
  oldRoot_ = old ? old : "";
  setenv("TORNIX_ROOT", root_.c_str(), 1);
  // The user's own data folder too (the package's temporary folder, the progress window's INI).
  const char* data = getenv("XDG_DATA_HOME");
  hadData_ = data != nullptr;
  oldData_ = data ? data : "";
  setenv("XDG_DATA_HOME", (root_ / "home").c_str(), 1);
  platform::IniClearCache();
}

InstalledLot::~InstalledLot() {
  fs::current_path(oldCwd_);
  if (hadRoot_) setenv("TORNIX_ROOT", oldRoot_.c_str(), 1);
  else unsetenv("TORNIX_ROOT");
  if (hadData_) setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  platform::IniClearCache();
  // The working folder has already left the tree at this point, and the error code overload keeps
  // a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

std::string LoadCompileUnload(const InstalledLot& lot, int rounds) {
  const std::string list = lot.Lot("Prog/pieces.tmp").string();
  const fs::path program = lot.Lot("Lda/PIECES.lda");
  std::string first;
  for (int i = 0; i < rounds; ++i) {
    const std::string round = "round " + std::to_string(i) + ": ";
    auto lib = platform::DynLib::Load("TornixCompiler.dll");
    if (!lib) return round + "the library did not load";
    auto present = lib->Function<TornixPresent_t>("TornixPresent");
    auto compile = lib->Function<CompileLDA_t>("CompileLDA");
    if (!present || !compile || present() != 170) return round + "exports missing";
    if (compile(list.c_str(), "PIECES.lda", "LOT_ONE", 0) != 1) return round + "the compile failed";
    const std::string bytes = WithoutRunInfo(ReadFile(program));
    if (i == 0) first = bytes;
    // Round 0 is compared with itself, so only the emptiness test can fail there.
    if (bytes.empty() || bytes != first) return round + "another program";
    // Without this, a later round that wrote nothing would find the old program and pass; with the
    // file gone ReadFile gives an empty string, which fails the check above.
    fs::remove(program);
  }
  return "";
}

// A file that cannot be opened gives an empty string, not an error, so callers must check for
// emptiness where that matters.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Blanks bytes 64 to 126, which takes a program of at least 127 bytes; a shorter one comes back
// unchanged.
std::string WithoutRunInfo(std::string program) {
  if (program.size() >= 64 + 63) std::fill(program.begin() + 64, program.begin() + 64 + 63, '\0');
  return program;
}

}  // namespace compiler_test
