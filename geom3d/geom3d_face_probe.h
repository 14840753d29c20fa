#pragma once
// Prepared line probe of one face (see COCCGeom3D::PrepareFaceProbe).
#include "geom3d/occ_geom3d.h"

#include <Bnd_Box.hxx>
#include <IntCurvesFace_Intersector.hxx>

#include <memory>
#include <vector>

struct COCCGeom3D::FaceProbe {
  std::unique_ptr<IntCurvesFace_Intersector> outer;  // the face bounded by its outer wire only
  struct Hole {
    Bnd_Box box;
    std::unique_ptr<IntCurvesFace_Intersector> inside;  // the region the inner wire cuts away
  };
  std::vector<Hole> holes;
};
