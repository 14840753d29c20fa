#pragma once
// The wall path of a path of planar faces aligned with the axes: the side of the path's box
// that is open (no face of the path on it and no material beyond it) and the four walls standing
// on the box sides around it, as a new path along the open side's outward normal.
namespace recognition::scan {

class COCCFaceScan;
struct ScanPath;

// A new path owned by the caller, or null when the path does not qualify. The walls are new
// faces of the analyser; the source path's faces become the new path's source faces.
ScanPath* BuildBoxWallPath(COCCFaceScan& faceScan, ScanPath* path);

}  // namespace recognition::scan
