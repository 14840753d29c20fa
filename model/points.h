#pragma once
// Scalars and points of the bar: Float, QPoint2d, QPoint3d and the plain value Pnt3d.
#include <memory>
#include <string>

#include "cyberspace.h"

// Plain absolute x, y, z value that every position computation returns.
class Pnt3d {
 public:
  Pnt3d() = default;
  Pnt3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
  virtual ~Pnt3d() = default;
  virtual void Clear() { x = y = z = 0; }
  virtual int Query() const { return 0; }
  virtual int GetType() const { return OT_PNT3D; }
  virtual const char* GetClassName() const { return "Pnt3d"; }
  void Translate(double dx, double dy, double dz) { x += dx, y += dy, z += dz; }

  double x = 0, y = 0, z = 0;
};

// A scalar that may be anchored to the bar length or a side of the profile section.
class Float : public CyberSpace {
 public:
  explicit Float(QBar* bar);
  Float(QBar* bar, double value, int anchorCode);

  // The absolute value (the stored offset plus the anchor's value).
  double GetValue() const;
  // The 3-bit anchor code kept in flag bits 3 to 5.
  int GetAnchorCode() const;
  void SetAnchorCode(int code);
  // Change the raw value; each returns a new Float of the same bar and anchor with the new value.
  std::unique_ptr<Float> operator+=(double v);
  std::unique_ptr<Float> operator-=(double v);
  std::unique_ptr<Float> operator*=(double v);
  // Lowers the value by d in place; the returned Float (same bar and anchor, new identity) is a
  // temporary the callers may drop.
  Float Subtract(double d);

  CyberSpace* GetReference() const override { return nullptr; }
  int GetType() const override { return OT_FLOAT; }
  void Reset() override;
  const char* GetClassName() const override { return "Float"; }

  double value = 0;
};

// A point of the section plane: Z member first, then Y.
class QPoint2d : public CyberSpace {
 public:
  explicit QPoint2d(QBar* bar);
  QPoint2d(QBar* bar, double z, double y);
  // New identity; the source's bar, flag word, raw values and the members' anchor codes (the
  // copy must stand for the same reference point when L, W or H change).
  QPoint2d(const QPoint2d& other);

  int MoveInSection(double dz, double dy) override;
  // Turns about (cz, cy) by an angle in radians; the result is unanchored.
  void Rotate(double angleRad, double cz, double cy);
  int RotateInSection(double angleDeg, double cz, double cy, int mirror) override;
  std::unique_ptr<Pnt3d> NewPnt3d() const override;
  std::unique_ptr<QPoint3d> NewQPoint3d() const override;
  void SetBar(QBar* newBar) override;
  CyberSpace* GetReference() const override { return nullptr; }
  int GetType() const override { return OT_QPOINT2D; }
  void Reset() override;
  const char* GetClassName() const override { return "QPoint2d"; }

  Float zf;
  Float yf;
};

// A point of the bar with three independent anchor bits.
class QPoint3d : public CyberSpace {
 public:
  explicit QPoint3d(QBar* bar);
  QPoint3d(QBar* bar, double x, double y, double z);
  // New identity; bar, flag word and x, y, z of the source.
  QPoint3d(const QPoint3d& other);

  int MoveInSection(double dz, double dy) override;
  int RotateInSection(double angleDeg, double cz, double cy, int mirror) override;
  std::unique_ptr<Pnt3d> NewPnt3d() const override;
  std::unique_ptr<QPoint3d> NewQPoint3d() const override;
  std::string GetCaption(int captionFlags) const override;
  CyberSpace* GetReference() const override { return nullptr; }
  int GetType() const override { return OT_QPOINT3D; }
  void Reset() override;
  const char* GetClassName() const override { return "QPoint3d"; }
  // Same bar, same flag word and exactly equal raw coordinates.
  bool IsEqual(const QPoint3d& other) const;
  static bool IsEqual(const QPoint3d& a, const QPoint3d& b) { return a.IsEqual(b); }

  double x = 0, y = 0, z = 0;
};

// Display rounding of a length: cut to 4 decimals in inch mode, else to 3, after a nudge of
// 0.01 in the last kept decimal.
double RoundToUnitPrecision(double x);

// Whether a reference found by the reference-point queries may be asked for its position: a
// set reference always may.
inline bool IsReferenceReadable() { return true; }

// Turns the Float-style anchor code of a stored point's flag word into the three point bits.
void ConvertAnchorCodeToPointBits(CyberSpace* object);
