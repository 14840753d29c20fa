#pragma once
// The two routes that write a text work file instead of an LDA program: KW-T (".ncw", then the
// outside KW-T compiler when the machine asks for it) and MECAL (".cms"). Both read the list and
// prepare the machinings as the LDA route does; they return 1 written, 0 failed, 3 cancelled.
#include <cstdint>
#include <string>
#include <vector>

#include "libs/compiler/lda_format.h"

namespace compiler {

struct CompileArgs;

// The work of CompileLDA in a started library: the front part shared by the routes, then the
// route of the flags and the machine type (KW-T before MECAL before LDA).
int CompileRoute(const CompileArgs& args);

int CompileKWT(const std::string& outputName, const std::string& configuration, const std::string& inputList,
               int32_t flags);
int CompileMCL(const std::string& inputList, const std::string& configuration, const std::string& outputName,
               int32_t flags);

// Machining order within one LDT entry: ascending priority read as an unsigned 16-bit number
// (a negative priority comes last). 1, -1 or 0.
int CompareCutOrder(const LdaCut* first, const LdaCut* second);

// What the last run of a work-file route left beside its result (tests and the benchmark).
struct WorkFileReport {
  std::string workFile;                // host path of the work file written
  std::vector<std::string> compilerArgv;  // the outside compiler's program and arguments, when started
  std::string compilerMessage;         // why the outside compiler failed
  int bars = 0, machinings = 0;
};
const WorkFileReport& LastWorkFileReport();

}  // namespace compiler
