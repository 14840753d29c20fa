#pragma once
// ISO (RS-274) programs of the tool moves, and the ISO output command around them.
#include <cstdio>
#include <functional>
#include <string>

#include "machine/tool_paths.h"

namespace machine {

// An ISO writer writes the moves to the open text file; it returns 1 on failure.
using IsoWriterFn = int (*)(std::FILE* file, const ToolMoves& moves, int, int);

// The two writers: plain (the moves already in machine axes) and with the tool centre point
// kept by the control (RTCP).
struct IsoWriters {
  IsoWriterFn plain = nullptr;
  IsoWriterFn rtcp = nullptr;
};
// Our own writers.
IsoWriters StandardIsoWriters();
int WriteIsoPlain(std::FILE* file, const ToolMoves& moves, int, int);
int WriteIsoRtcp(std::FILE* file, const ToolMoves& moves, int, int);

// The program text of `moves` (what the writers put in the file).
std::string IsoProgramText(const ToolMoves& moves, bool rtcp);
// A tool table of the tools the moves change to, as an RS-274 interpreter reads it.
std::string IsoToolTable(const ToolMoves& moves);

// Output of a program to a chosen file.
struct IsoOutput {
  bool rtcp = false;
  IsoWriters writers = StandardIsoWriters();
  std::string isoDir = "Z:\\";  // the folder offered, updated after every output
  // Asks for the file (offered the proposed name); empty when the user cancelled.
  std::function<std::string(const std::string& proposed)> chooseFile;

  // The name offered for a document of that title.
  std::string ProposedName(const std::string& title) const;
  // Writes `moves`; true when the program is in the file. A file that cannot be opened or a
  // writer failure is told to the user; after a writer failure the partial file is removed.
  bool Run(const std::string& title, const ToolMoves& moves);
};

}  // namespace machine
