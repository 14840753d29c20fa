#pragma once
// Reference lines of a bar: the parametric guide QRLine and the free guide QRLineAbs.
#include <string>

#include "multivector.h"
#include "points.h"

class QRLine : public CyberSpace {
 public:
  explicit QRLine(QBar* bar);
  // A guide of `bar` (the source's bar when null) with the source's position and guide data.
  QRLine(const QRLine& other, QBar* bar = nullptr);

  // True for guides placed by name (mode -1, or mode 0 with an unpositioned start).
  bool IsNamedLine() const;

  int IsAbsolute() const override { return 0; }
  CyberSpace* GetReference() const override { return nullptr; }
  int GetReferenceCount() const override { return position.GetReferenceCount(); }
  CyberSpace* GetReferenceAt(int i) const override { return position.GetReferenceAt(i); }
  int GetType() const override { return OT_QRLINE; }
  void Reset() override;
  void SetBar(QBar* newBar) override;
  std::unique_ptr<Pnt3d> NewPnt3d() const override { return position.NewPnt3d(); }
  std::unique_ptr<QPoint3d> NewQPoint3d() const override { return position.NewQPoint3d(); }
  const char* GetClassName() const override { return "QRLine"; }
  int GetInfoLineCount(int infoFlags) const override { return (infoFlags & 1) ? 1 : 0; }
  std::string GetInfoLine(int infoFlags, int index) const override;
  // 1 plus the guides in Y or X before this one in its bar.
  int GetSequenceNumber() const override;

  MultiVector position;
  double angle = 0;
  uint8_t printMarked = 0;
  uint8_t lineFlag = 1;
  uint8_t kind = 0;
  std::string name;
  int32_t number = -1;
  intptr_t treeItem = 0;
  uint8_t shown = 0;
};

class QRLineAbs : public CyberSpace {
 public:
  explicit QRLineAbs(QBar* bar);
  QRLineAbs(const QRLineAbs& other, QBar* bar = nullptr);

  int MoveInSection(double dz, double dy) override;
  int RotateInSection(double angleDeg, double cz, double cy, int mirror) override;
  CyberSpace* GetReference() const override { return nullptr; }
  int GetType() const override { return OT_QRLINEABS; }
  void Reset() override;
  void SetBar(QBar* newBar) override;
  const char* GetClassName() const override { return "QRLineAbs"; }

  QPoint3d startPoint;
  QPoint3d endPoint;
  uint8_t visible = 1;
  int32_t number = -1;
  intptr_t treeItem = 0;
};
