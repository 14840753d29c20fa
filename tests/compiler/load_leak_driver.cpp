// Loads the compiler library, compiles the sample lot's list of pieces and unloads it again, the
// given number of times in one process (run under a leak checker). Exit 0 when every round
// compiled the program of the first.
#include <cstdio>
#include <cstdlib>

#include "tests/compiler/sample_lot.h"

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 100;
  compiler_test::InstalledLot lot(TORNIX_SAMPLES, "leak");
  const std::string error = compiler_test::LoadCompileUnload(lot, rounds);
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("%d rounds, one program\n", rounds);
  return 0;
}
