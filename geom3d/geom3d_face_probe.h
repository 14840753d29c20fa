#pragma once
// Prepared line probe of one face (see COCCGeom3D::PrepareFaceProbe).
#include "geom3d/occ_geom3d.h"

#include <Bnd_Box.hxx>
#include <IntCurvesFace_Intersector.hxx>

#include <memory>
#include <utility>
#include <vector>

struct COCCGeom3D::FaceProbe {
  std::unique_ptr<IntCurvesFace_Intersector> outer;  // the face bounded by its outer wire only
  struct Hole {
    Bnd_Box box;
    std::unique_ptr<IntCurvesFace_Intersector> inside;  // the region the inner wire cuts away
  };
  std::vector<Hole> holes;
  // For faces of many holes: the holes by the low end of their box along the face's longest
  // axis, and the longest box along it (empty: look through them all).
  int axis = 0;
  double longestHole = 0;
  std::vector<std::pair<double, size_t>> byLow;
};
