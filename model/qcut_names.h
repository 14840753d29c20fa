#pragma once
// The display name of a machining.
#include <string>

class QCut;

// In upper case: a drilling's by its sub-kind (drill hole, tapping, countersink, flow drill),
// else the LAV name.
std::string GetKindName(const QCut& cut);
// The name the machining would have with that sub-kind.
std::string GetKindName(const QCut& cut, int subKind);
