#include "profiles/bar_shape.h"

#include "model/qbar.h"

namespace profiles {

BarShapeValues ReadBarShapeValues(const QBar* bar) {
  BarShapeValues v;
  if (!bar) return v;
  v.bend = bar->bendAngle;
  v.offsetLeft = bar->cutOffsetLeft;
  v.offsetRight = bar->cutOffsetRight;
  v.length = bar->length;
  // The bar keeps its angles as: angle 1 far end, angle 1 start, angle 2 far end, angle 2 start.
  v.angleTR = bar->endAngle1;
  v.angleTL = bar->endAngle2;
  v.angleBR = bar->endAngle3;
  v.angleBL = bar->endAngle4;
  v.height = bar->height;
  v.width = bar->width;
  // The bar's placement in the machine is kept in the order x, z, y.
  v.posX = bar->shapeOffset[0];
  v.posZ = bar->shapeOffset[1];
  v.posY = bar->shapeOffset[2];
  return v;
}

}  // namespace profiles
