#pragma once
// The sample lot installed under a data root of its own (drive C of the lot's configurations),
// with the program folder as working folder for as long as the object lives.
#include <cstdint>
#include <filesystem>
#include <string>

#include "print/lists/bin_list.h"
#include "tests/support/record_bytes.h"

namespace compiler_test {

// The list of pieces of the sample lot: one piece of each sample LDT.
lists::BinList PieceList();
// The list of bars: one bar of the frame profile with two jambs.
lists::BinList BarList();
// A list of `n` pieces, the three sample pieces in turn (benchmarks).
lists::BinList RepeatedPieceList(int n);

class InstalledLot {
 public:
  // `samples` is the samples folder; `tag` makes the root unique beside other runs.
  InstalledLot(const std::string& samples, const std::string& tag);
  ~InstalledLot();
  InstalledLot(const InstalledLot&) = delete;
  InstalledLot& operator=(const InstalledLot&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  // A path of the lot's installation ("Lda/PIECES.lda").
  std::filesystem::path Lot(const std::string& rel) const { return root_ / "C/Lot" / rel; }

 private:
  std::filesystem::path root_, oldCwd_;
  std::string oldRoot_, oldData_;
  bool hadRoot_ = false, hadData_ = false;
};

// Loads the library, compiles the list of pieces on the one-station machine and unloads it,
// `rounds` times; every round must give the program of the first. Empty, or what went wrong.
std::string LoadCompileUnload(const InstalledLot& lot, int rounds);

std::string ReadFile(const std::filesystem::path& p);
// The program with its information block (date, user, computer) zeroed, as the golden files
// hold it.
std::string WithoutRunInfo(std::string program);

using test_support::At;
using test_support::TextAt;

}  // namespace compiler_test
