/*
 * Implements the anchored scalar and the section and bar points, all of them CyberSpace objects. A
 * stored number may be an offset: GetValue and NewPnt3d add the bar length or a profile extent on
 * reading, so an anchored point follows the bar when its size changes. Float keeps its anchor as a
 * code in the flag word, QPoint2d holds two such Floats, and QPoint3d has a separate bit for each
 * axis.
 */
#include "points.h"

#include <cmath>
#include <cstdio>

#include "core/reals.h"
#include "model_env.h"
#include "model_math.h"
#include "qbar.h"
#include "qprofile_base.h"
#include "platform/numbers.h"

// ---------- Float ----------

Float::Float(QBar* bar_) : CyberSpace(bar_) {}

Float::Float(QBar* bar_, double v, int anchorCode) : CyberSpace(bar_), value(v) {
  SetAnchorCode(anchorCode);
}

int Float::GetAnchorCode() const {
  // The code is not stored in bit order: flag bits 4 and 5 are its low part and flag bit 3 its
  // high bit. Flags 0x18 read as low 1 and high 1, which is code 5.
  int low = (flags >> 4) & 3;
  int high = (flags >> 3) & 1;
  return low | (high << 2);
}

void Float::SetAnchorCode(int code) {
  // The old bits go first because the new ones are merely or-ed in. Code 7 sets 0x30 and then
  // 0x08.
  flags &= ~CS_ANCHOR_MASK;
  flags |= static_cast<uint16_t>((code & 3) << 4);
  if (code & 4) flags |= 0x08;
}

double Float::GetValue() const {
  // Without a bar, or without a profile for the section anchors, the raw value is returned.
  switch (GetAnchorCode()) {
    case 1:
      return bar ? value + bar->length : value;
    case 2:
      return bar && bar->profile ? value + bar->profile->ymax : value;
    case 3:
      return bar && bar->profile ? value + bar->profile->zmax : value;
    case 7:
      // This anchor lies one section width below zmin: with zmin 0 and zmax 60 it is -60, so a
      // value of 5 gives -55.
      return bar && bar->profile ? value + 2 * bar->profile->zmin - bar->profile->zmax : value;
    default:
      return value;
  }
}

std::unique_ptr<Float> Float::operator+=(double v) {
  value += v;
  return std::make_unique<Float>(bar, value, GetAnchorCode());
}
std::unique_ptr<Float> Float::operator-=(double v) {
  value -= v;
  return std::make_unique<Float>(bar, value, GetAnchorCode());
}
Float Float::Subtract(double d) {
  value -= d;
  return Float(bar, value, GetAnchorCode());
}
std::unique_ptr<Float> Float::operator*=(double v) {
  value *= v;
  return std::make_unique<Float>(bar, value, GetAnchorCode());
}

void Float::Reset() {
  value = 0;
  flags &= ~CS_ANCHOR_MASK;
}

// ---------- QPoint2d ----------

QPoint2d::QPoint2d(QBar* bar_) : CyberSpace(bar_), zf(bar_), yf(bar_) {
  // The other constructors delegate here, so the members of a copied point refer to the copy and
  // not to its source.
  zf.container = yf.container = this;
}

QPoint2d::QPoint2d(QBar* bar_, double z, double y) : QPoint2d(bar_) {
  zf.value = z;
  yf.value = y;
}

QPoint2d::QPoint2d(const QPoint2d& other) : QPoint2d(other.bar) {
  flags = other.flags;
  zf.value = other.zf.value;
  yf.value = other.yf.value;
  zf.SetAnchorCode(other.zf.GetAnchorCode());
  yf.SetAnchorCode(other.yf.GetAnchorCode());
}

int QPoint2d::MoveInSection(double dz, double dy) {
  zf.value += dz;
  yf.value += dy;
  return 1;
}

void QPoint2d::Rotate(double a, double cz, double cy) {
  if (a == 0) return;
  // Subtracting the centre from the raw value before reading it gives the absolute distance: raw
  // -10 anchored to a zmax of 60, with cz 20, becomes -30 and reads as 30. Both distances are read
  // before either result is written, and the anchors are cleared because the results are already
  // absolute.
  zf.value -= cz;
  yf.value -= cy;
  double dz = zf.GetValue(), dy = yf.GetValue();
  zf.SetAnchorCode(0);
  yf.SetAnchorCode(0);
  zf.value = cz + dz * std::cos(a) - dy * std::sin(a);
  yf.value = cy + dy * std::cos(a) + dz * std::sin(a);
}

int QPoint2d::RotateInSection(double angleDeg, double cz, double cy, int mirror) {
  if (mirror) {
    // Mirrors the absolute position, 50 about 20 giving -10, so the anchor must go as well.
    zf.value = 2 * cz - zf.GetValue();
    zf.SetAnchorCode(0);
  }
  Rotate(angleDeg * model_math::kPi / 180.0, cz, cy);
  return 1;
}

std::unique_ptr<Pnt3d> QPoint2d::NewPnt3d() const {
  return std::make_unique<Pnt3d>(0, yf.GetValue(), zf.GetValue());
}

std::unique_ptr<QPoint3d> QPoint2d::NewQPoint3d() const {
  return std::make_unique<QPoint3d>(bar, 0, yf.GetValue(), zf.GetValue());
}

void QPoint2d::SetBar(QBar* b) {
  bar = b;
  // The scalars read length and profile through their own `bar`, so they have to change together
  // with the point.
  zf.SetBar(b);
  yf.SetBar(b);
}

void QPoint2d::Reset() {
  zf.Reset();
  yf.Reset();
}

// ---------- QPoint3d ----------

QPoint3d::QPoint3d(QBar* bar_) : CyberSpace(bar_) {}

QPoint3d::QPoint3d(QBar* bar_, double x_, double y_, double z_)
    : CyberSpace(bar_), x(x_), y(y_), z(z_) {}

QPoint3d::QPoint3d(const QPoint3d& other) : CyberSpace(other.bar) {
  flags = other.flags;
  x = other.x, y = other.y, z = other.z;
}

int QPoint3d::MoveInSection(double dz, double dy) {
  z += dz;
  y += dy;
  return 1;
}

int QPoint3d::RotateInSection(double angleDeg, double cz, double cy, int mirror) {
  if (mirror) {
    double rot = bar && bar->profile ? bar->profile->rotationValue : 0;
    // Chooses the axis to mirror: z when the profile's rotation less the angle is exactly 0 or
    // 180, otherwise y. Rotation 90 with angle 0 flips y.
    double d = rot - angleDeg;
    if (d == 0 || d == 180)
      z = 2 * cz - z;
    else
      y = 2 * cy - y;
  }
  QPoint2d p(bar, z, y);
  p.Rotate(angleDeg * model_math::kPi / 180.0, cz, cy);
  z = p.zf.GetValue();
  y = p.yf.GetValue();
  return 1;
}

std::unique_ptr<Pnt3d> QPoint3d::NewPnt3d() const {
  auto p = std::make_unique<Pnt3d>(x, y, z);
  // The bits are tested one by one and may combine. An x of -100 with PT_REL_L on a length of 3000
  // gives 2900.
  if ((flags & PT_REL_L) && bar) p->x += bar->length;
  if ((flags & PT_REL_H) && bar && bar->profile) p->y += bar->profile->ymax;
  if ((flags & PT_REL_W) && bar && bar->profile) p->z += bar->profile->zmax;
  return p;
}

std::unique_ptr<QPoint3d> QPoint3d::NewQPoint3d() const {
  // The new point gets absolute coordinates and none of the source's anchor bits, which keeps an
  // anchor from being added twice.
  auto p = NewPnt3d();
  return std::make_unique<QPoint3d>(bar, p->x, p->y, p->z);
}

std::string QPoint3d::GetCaption(int) const {
  double v = x;
  // Converted from millimetres to inches before rounding, so that the precision applies to the
  // unit shown.
  if (ModelEnv::Get().unitInch) v *= 0.039370078740157;
  return platform::FormatGeneral(RoundToUnitPrecision(v), 15);
}

// The flag word is left alone, so a point with anchor bits then stands exactly on its anchors.
void QPoint3d::Reset() { x = y = z = 0; }

bool QPoint3d::IsEqual(const QPoint3d& o) const {
  return bar == o.bar && flags == o.flags && x == o.x && y == o.y && z == o.z;
}

// ---------- rounding ----------

double RoundToUnitPrecision(double x) { return TruncateReal(x, ModelEnv::Get().unitInch ? 1 : 0); }

void ConvertAnchorCodeToPointBits(CyberSpace* o) {
  if (!o) return;
  // Read before the mask is cleared, which erases it. Only the low two bits count, and code 0 sets
  // no point bit.
  int code = (o->flags >> 4) & 3;
  o->flags &= ~CS_ANCHOR_MASK;
  if (code == 1) o->flags |= PT_REL_L;
  if (code == 2) o->flags |= PT_REL_H;
  if (code == 3) o->flags |= PT_REL_W;
}
