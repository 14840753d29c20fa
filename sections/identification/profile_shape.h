#pragma once
// A profile drawing of the library measured for comparison with a piece's provisional drawing:
// its outer wire, bounding box, edge length and principal moments, and its rest values of
// DPROFILE.INI. The comparison tells whether the piece may be associated with it.
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <string>

namespace sections {

struct CDxfProfileShape {
  int loaded = 0;
  std::string series, code, extension;
  TopoDS_Shape shape;
  gp_Pnt centre, projectedCentre;
  double width = 0, height = 0;  // bounding box along Y and Z
  double length = 0;
  double moments[3] = {0, 0, 0};
  double rest[2] = {0, 0};
  std::string path;

  // Loads <dxfFolder><series>\<code><extension>; rest values from `dprofileIni` (may be empty).
  bool Load(const std::string& dxfFolder, const std::string& dprofileIni, std::string series, std::string code,
            const std::string& extension);
};

// The comparison of a provisional drawing with a library one: -2 not both loaded, -1 other sizes
// or measures, -3 a rest value not zero, 0 or 1 to be verified (0 with the turn or mirror that
// carries one onto the other), 10 the same section in the same place.
struct ProfileAssociationCheck {
  int result = -2;
  bool mirrored = false, rotated = false;
};
ProfileAssociationCheck CheckProfileAssociation(const CDxfProfileShape& provisional, const CDxfProfileShape& library,
                                                int decimals);

}  // namespace sections
