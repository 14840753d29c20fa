#pragma once
// The solids of the bars built last, by everything they are built from: pieces of one profile
// with the same bar values (a package, a merge, the same piece opened again) share them instead
// of building them again.
#include <string>

#include "profiles/bar_shape.h"

class MEntitiesList;

namespace profiles {

class QProfile;

// The key of the solids `profile` builds now with the given switches: its outline, extents,
// profile flags and bar values, byte for byte. Empty when the build depends on more (the bar
// already holds filled solids that the build would cut again).
std::string SolidCacheKey(const QProfile& profile, bool fillDxf, bool brepAlgoApi);

// Copies the solids kept under `key` into `to`; false when none are.
bool FindCachedSolids(const std::string& key, BarSolids& to);
void CacheSolids(const std::string& key, const BarSolids& solids);
// Builds and keeps the solids of a bar of `values` with the section of `dxfPath`, as reading a
// piece of them builds them, so that the reading finds them kept. Meant for worker threads: it
// shows no message, numbers no object of the program and runs only while tracing is off and no
// profile database library is bound. False when nothing was kept (tracing on, a library bound,
// a drawing that cannot be read or is incomplete).
bool BuildSolidsAhead(const std::string& dxfPath, const BarShapeValues& values);
// Reads the outline of the profile drawing at `path` as ReadDXF does for a profile (0 when read),
// kept by the file's identity, size and modification time: the pieces of one profile read their
// drawing once, a drawing changed since is read again.
int ReadProfileDrawing(const std::string& path, MEntitiesList& outline, double& offsetX, double& offsetY);

// Forgets every kept solid and drawing (tests).
void ClearSolidCache();

}  // namespace profiles
