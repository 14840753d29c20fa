#pragma once
// The LDA route: reads the temporary list, loads each LDT into a working piece, checks it against
// its bar, prepares the machinings and writes the LDA program, then optionally splits it between
// two stations and packs it. Returns 1 written, 0 failed, 3 cancelled by the user.
#include <cstdint>
#include <string>
#include <vector>

namespace compiler {

struct CompileArgs {
  std::string inputList;      // full path of the temporary list
  std::string outputName;     // file name of the program
  std::string configuration;  // machine configuration
  int32_t flags = 0;
};

enum CompileFlags : int32_t {
  kFlagBarList = 1, kFlagLdtBesideList = 2, kFlagDirectOutput = 16, kFlagKwt = 256, kFlagMecal = 512,
};

enum CompileResult : int { kCompileFailed = 0, kCompileDone = 1, kCompileCancelled = 3 };

// The front part shared by the routes (steps up to the route choice): configuration name, folders
// and the machine INI. 1 to go on; 0 after its trace.
int PrepareCompile(const CompileArgs& args);

int CompileLdaRoute(const CompileArgs& args);

// What the last run of the route collected beside its result (tests and the benchmark).
struct RouteReport {
  std::vector<std::string> outOfPiece;  // one line per position left out of the piece
  std::string ldaPath;                  // the program written (host form)
  double secondsLoading = 0, secondsPreparing = 0, secondsWriting = 0;
  double secondsFinding = 0, secondsProfiles = 0;  // LDT search, profile built per bar
};
const RouteReport& LastRouteReport();

}  // namespace compiler
