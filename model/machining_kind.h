#pragma once
// The kinds a hole machining takes by its tool: drill bit, plain hole, countersink, tap.
#include <cstdint>
#include <string>

class QCut;

// The tool kind a hole's sub-kind needs (-1: none): drill 1, plain hole 0, countersink 2, tap 4.
int ToolKindOfSubKind(int subKind);
// The hole sub-kind that suits a tool kind (0: unspecified).
uint8_t SubKindOfToolKind(int toolKind);
// The machining's kind as the user reads it, with the hole sub-kind `subKind`: drill hole,
// tapping, countersink or flow drill for a hole, else its macro's name; in upper case.
std::string MachiningKindName(const QCut& cut, int subKind);
