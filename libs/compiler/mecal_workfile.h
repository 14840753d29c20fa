#pragma once
// The MECAL work file (".cms"): one line per bar and one or two lines per machining, each
// "#<name>" followed by blank-separated KEY=value fields, reals with two decimals, lines ending
// in CR LF. The writers append to a text that the route writes out (and checks).
#include <string>

#include "ldt/qutensile.h"
#include "libs/compiler/lda_format.h"

namespace compiler {

// The bar line.
void WriteMclBarLine(std::string& out, const LdaBar& bar);

// The lines of one machining; `keepProfileRotation` is the program INI's
// NON_RICHIEDE_INVERSIONE_ROTAZIONE_PROFILO. Empty on success; else the reason the format cannot
// carry the machining (nothing is appended then).
std::string WriteMclWorkLines(std::string& out, const ToolArray& tools, const LdaBar& bar, const LdaCut& cut,
                              bool keepProfileRotation);

}  // namespace compiler
