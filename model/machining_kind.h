#pragma once
// The kinds a hole machining takes by its tool: drill bit, plain hole, countersink, tap.
#include <cstdint>

// The tool kind a hole's sub-kind needs (-1: none): drill 1, plain hole 0, countersink 2, tap 4.
int ToolKindOfSubKind(int subKind);
// The hole sub-kind that suits a tool kind (0: unspecified).
uint8_t SubKindOfToolKind(int toolKind);
