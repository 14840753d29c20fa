#pragma once
// Coaxial hole machinings of one diameter with no material between them become one machining
// through all of them, as far as the union depth allows. Holes that fit in no chain stay
// machinings of their own.
namespace recognition {

class RecognitionRun;

// The number of chains joined. `strict`: the holes must touch, no depth limit; `sortedAlongX`:
// only holes across the bar axis at equal X.
int JoinAlignedHoles(RecognitionRun& run, int strict, int sortedAlongX);

}  // namespace recognition
