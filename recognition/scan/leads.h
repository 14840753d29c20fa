#pragma once
// Lead-in and lead-out of an open scan path: a short face that prolongs an end face of the path
// beyond its free edge, so that the mill enters and leaves the material outside the piece.
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_SequenceOfShape.hxx>

#include <vector>

namespace recognition::scan {

class COCCFaceScan;
struct ScanFace;
struct ScanPath;

// Puts the new face before the path's first face or after its last one, whichever `endFace`
// is; false (nothing changed) when it is neither, or the path is not active or empty.
bool AddFaceToPathEnd(ScanPath* path, ScanFace* endFace, int key, ScanFace* newFace);

// The far edges of the faces that path completion joined into the face of `key`, each once.
TopTools_SequenceOfShape& CollectFacesByTag(COCCFaceScan& faceScan, TopTools_SequenceOfShape& edges, int key);

// The edges that bound the face (its outer wire in order, then the edges joined to it), each
// once; the map is emptied first when `clear` is set. Returns the number of edges added.
int CollectFaceEdgeKeys(TopTools_IndexedMapOfShape& edges, const ScanFace* face, COCCFaceScan& faceScan, bool clear);

// The lead faces of an open path, put into the face scan and at the path's ends: `faces` is
// emptied and receives them; 1 when at least one was made. The lead is the face scan's
// `leadLength` long and needs the free space of half `leadMinDiameter` more.
int BuildLeadInOut(std::vector<ScanFace*>& faces, ScanPath* path, COCCFaceScan& faceScan);

}  // namespace recognition::scan
