#pragma once
// Parametric position: from a reference object, a distance along a unit direction, the distance
// being an offset plus a fraction of an anchor (L, W, H, -C, -H, -W) or a piece parameter's value.
#include <memory>
#include <string>

#include "cyberspace.h"

class QPoint2d;

class Vector : public CyberSpace {
 public:
  explicit Vector(QBar* bar);

  // Anchor code in flag bits 3 to 5 (0 L, 1 L, 2 W, 3 L, 4 H, 5 -C, 6 -H, 7 -W).
  int GetAnchorCode() const { return (flags >> 3) & 7; }
  void SetAnchorCode(int code);
  // Stores the direction turned about X, then about Y (radians), normalised.
  void SetDirection(double x, double y, double z, double angleX = 0, double angleY = 0);
  // Sets the reference (null clears it). Refused (false) for the vector itself, its containers
  // and any object whose references lead back to the vector's container.
  bool SetReference(CyberSpace* object);
  // The distance along `dir`; `index` picks an element of a list-valued parameter.
  double EvaluateValue(int index = 0) const;
  // The anchor value A that the fraction applies to.
  double AnchorValue() const;
  bool IsParameterMode() const;
  // Changes how a point reference stores its coordinates (relative to H and/or W) without moving
  // it; -1 leaves that coordinate alone. 1 when the reference is a point.
  int SetReferenceRelativeToProfile(int relativeToH, int relativeToW);
  // Mirrors the position within the range of its anchor.
  void Mirror();
  bool IsEqual(const Vector& other) const;
  // Copies bar, values, text, direction and reference; identity and flag word stay.
  void CopyFrom(const Vector& other);
  // Display text ("H MAX+5 mm"), at most 256 characters.
  std::string GetText(bool withUnits) const;
  // Reads a typed position: 0 when set, 1 when not a position (or marked as not given).
  int SetFromText(const std::string& text, bool unpositionedAllowed);
  std::unique_ptr<QPoint2d> NewQPoint2d() const;
  std::unique_ptr<QPoint2d> NewReferenceQPoint2d() const;

  int RotateInSection(double angleDeg, double cz, double cy, int mirror) override;
  int IsAbsolute() const override { return 0; }
  CyberSpace* GetReference() const override { return reference; }
  int GetType() const override { return OT_VECTOR; }
  void Reset() override;
  std::unique_ptr<Pnt3d> NewPnt3d() const override;
  std::unique_ptr<QPoint3d> NewQPoint3d() const override;
  const char* GetClassName() const override { return "Vector"; }

  double dir[3] = {0, 0, 0};
  CyberSpace* reference = nullptr;
  double offset = 0;
  double numerator = 0;
  double denominator = 1;
  std::string paramId;
};
