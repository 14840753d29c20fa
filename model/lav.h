#pragma once
// Entry points of the LAV macro language that stand outside a machining: which LAV file a path
// names, and the hook of the shape-macro compiler. A machining reads, computes and evaluates its
// own program (QCut::ParseLav, QCut::EvaluateFormula, QCut::EvaluateLav); the words and keywords
// of the language are in lav_language.h.
#include <string>

// The LAV file to parse for a path: the path itself when it names an existing ".lav" file
// (found in any case), else the LAV compiled from the shape macro of the same name in the shape
// folder, else the path unchanged; empty when a shape macro could not be read or compiled.
std::string ResolveLavFile(const std::string& path, bool compile);
// Writes the LAV of a shape macro file to `lavPath`; 0 when the shape cannot be read, 1 when
// written, -1 when the conversion failed. Installed by the shape-macro library.
using LavShapeCompiler = int (*)(const std::string& shpPath, const std::string& lavPath, bool compile);
void SetLavShapeCompiler(LavShapeCompiler compiler);
