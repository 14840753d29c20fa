#pragma once
// The work done on a machining when its definition is committed, after it has entered the piece:
// the guides of a generic piece, the split of several depth passes into one machining each.
class CCAMDoc;
class QBar;
class QCut;

namespace wizard {

// On a generic piece (working side 3) the machining is placed from the piece's axis lines: the
// last guide in X measures its position along the bar, the last guide in Y its section repetition.
void ReferenceGenericGuides(const QBar& bar, QCut& cut);
// A LAV machining of more than two depth levels becomes one machining per pass, kept together in
// a group of its own (told and left whole when it has a group already).
void SplitMultiZLevels(CCAMDoc& doc, QCut& cut);
// A blade cut of more than two depth levels becomes one cut per level at depth 0, each moved
// along the machining's depth direction by its share of the depth less the blade's thickness.
void SplitMultiZSteps(CCAMDoc& doc, QCut& cut);
// Both splits as the commit of a machining runs them.
void SplitDepthLevels(CCAMDoc& doc, QCut& cut);

}  // namespace wizard
