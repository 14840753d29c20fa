#pragma once
// A section taken over from an existing profile drawing, and the piece's solids turned so that
// their section lies as that drawing does.
#include <TopTools_ListOfShape.hxx>

#include <string>

#include "sections/recognised_profile.h"

namespace sections {

class CProfileSectionBuilder;

// The closed wires of a drawing; their number (0 for a missing file).
int LoadDxfWires(std::string path, TopTools_ListOfShape& wires);
// The drawing's wires as the builder's section, largest first; with `identify` the section is
// identified (and recorded when the database does not know it) under the profile path's series
// and code. 0 when the drawing has no wire.
int LoadSectionShapesFromDxf(CProfileSectionBuilder& builder, std::string path, std::string profilePath,
                             int identify, const ProfileLibrarySettings& settings);
// Takes the section over from drawing A when the database knows it, and, when a reference
// drawing B is given, knows both as one entry with one signature.
int ReuseIdentifiedSectionDxf(CProfileSectionBuilder& builder, std::string a, std::string profilePath,
                              std::string b, const ProfileLibrarySettings& settings);
// The builder's work shapes moved so that the first one's section lies as the drawing's; empty
// when they cannot be aligned. The drawing is found whatever the case of its name.
TopTools_ListOfShape LoadPieceDxfShapes(CProfileSectionBuilder& builder, int candidate, std::string path,
                                        const std::string& dxfFolder);

}  // namespace sections
