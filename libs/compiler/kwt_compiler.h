#pragma once
// The call of the outside KW-T compiler on a written work file. It is started from an argument
// vector (no shell, so blanks and quotes in paths reach it as they are), waited for, and judged
// by its exit code and by the output files it must have written.
//
// Arguments, one each, with P the work file and O the LDA folder followed by the output name
// without ".ncw":
//   SIMPLE_CALL:  "w=P", "o=P with .ncw replaced by .SIMPLE_CALL_EXT"
//   otherwise:    "w=P", "t=TOOL_TABLE", "c=CONFIG", "m=NCM_FILE", "p1=POSTPROCESSOR1",
//                 "o1=O.OUT_EXT1", "p2=POSTPROCESSOR2", "o2=O.OUT_EXT2", "p3=POSTPROCESSOR3",
//                 "o3=O.OUT_EXT3"
// The outputs it must write: "o=" of the simple call; o1, and o2 and o3 when their
// postprocessor is configured.
#include <string>
#include <vector>

struct MachineDescriptionData;

namespace compiler {

struct KwtCall {
  std::string program;                 // COMPILER_FILENAME as configured
  std::vector<std::string> arguments;  // without the program
  std::string commandLine;             // the arguments as one text, for the log and the trace
  std::vector<std::string> outputs;    // host paths of the files it must write
};

// `workFile` and `ldaFolder` as the route holds them (stored form), `outputName` as the caller
// gave it.
KwtCall BuildKwtCall(const MachineDescriptionData& machine, const std::string& workFile,
                     const std::string& outputName, const std::string& ldaFolder);

// Runs the compiler to its end. Empty when it ended with 0 and wrote its outputs; else the
// message: "ERROR_FILE_NOT_FOUND" for a program that is not there, else "Errore in chiamata
// KWT.exe" and the reason.
std::string RunKwtCompiler(const KwtCall& call);

}  // namespace compiler
