#pragma once
// A position that may repeat: start, step, count and end members and a mode.
#include <memory>
#include <string>

#include "vector.h"

class QPoint2d;

class MultiVector : public CyberSpace {
 public:
  explicit MultiVector(QBar* bar);

  // Mode as reported: -1, 0, 1, 2, 3, 4 (minimum step), 5 (maximum step), 6.
  int GetMode() const;
  static const char* GetModeText(int mode);
  // Recomputes the walk and returns the first position (null when not positioned).
  std::unique_ptr<Pnt3d> FirstRepetitionPnt3d();
  // The position of repetition `index`, advancing it (0 after the last); null when done.
  std::unique_ptr<Pnt3d> NextRepetitionPnt3d();
  std::unique_ptr<Pnt3d> LastRepetitionPnt3d();
  // The values of FirstRepetitionPnt3d without a position.
  void Recompute();
  int GetCurrentRepetitionIndex() const;
  std::string GetVectorText(int part) const;
  int SetVectorFromText(int part, const std::string& text);
  std::string GetDescription() const;
  std::unique_ptr<QPoint2d> FirstRepetitionQPoint2d();
  bool IsEqual(const MultiVector& other) const;
  std::unique_ptr<Pnt3d> NewEndPnt3d() const { return endV.NewPnt3d(); }
  // Copies the members (values, directions, texts, references), mode and limits; identity stays.
  void CopyFrom(const MultiVector& other);
  // Members by part number: 0 start, 1 step, 2 count, 3 end.
  Vector& Member(int part);
  const Vector& Member(int part) const;

  int RotateInSection(double angleDeg, double cz, double cy, int mirror) override;
  int IsAbsolute() const override { return 0; }
  CyberSpace* GetReference() const override { return start.GetReference(); }
  int GetReferenceCount() const override;
  CyberSpace* GetReferenceAt(int index) const override;
  int GetType() const override { return OT_MULTIVECTOR; }
  void Reset() override;
  void SetBar(QBar* newBar) override;
  std::unique_ptr<Pnt3d> NewPnt3d() const override { return start.NewPnt3d(); }
  std::unique_ptr<QPoint3d> NewQPoint3d() const override { return start.NewQPoint3d(); }
  std::unique_ptr<Pnt3d> NewReferencePnt3d() const override { return start.NewReferencePnt3d(); }
  std::unique_ptr<QPoint3d> NewReferenceQPoint3d() const override {
    return start.NewReferenceQPoint3d();
  }
  const char* GetClassName() const override { return "MultiVector"; }

  int index = 0;
  int count = 0;
  double first = 0;
  double last = 0;
  double step = 0;
  int mode = -1;
  Vector start;
  Vector stepV;
  Vector countV;
  Vector endV;
  int minCount = 0;
  int maxCount = 0;

 private:
  // Modes 1 to 3 of the first-repetition computation; false when the walk has no positions.
  void ComputeRow(bool correctReferences);
  double ReferenceCorrection() const;
};
