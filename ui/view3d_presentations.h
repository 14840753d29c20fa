#pragma once
// The view's own line drawings: the piece's reference axes, the floor grids, the cross at a
// snapped point and the rubber band. None of them can be picked, and none counts in fit-all.
#include <AIS_InteractiveObject.hxx>
#include <Aspect_TypeOfLine.hxx>
#include <Quantity_Color.hxx>
#include <Quantity_NameOfColor.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <utility>
#include <vector>

namespace view3d {

// A colour given by its number in the older colour enumeration, as stored settings and the
// drawing rules give it. Unknown numbers give white.
Quantity_Color LegacyColour(int number);

// One straight segment of a grid.
using GridSegment = std::pair<gp_Pnt, gp_Pnt>;
enum class GridKind { Generic, Piece, Industrial };
// The lines of a grid under a piece of this length and section; `inches` picks 50.8 spacing.
std::vector<GridSegment> GridLines(GridKind kind, double length, double height, double width,
                                   double rotation, bool inches);

// The two directions of the snap cross for the plane normal `n`.
std::pair<gp_Dir, gp_Dir> CrossDirections(const gp_Dir& n);

// Base of the drawings: line colour and type, no selection, infinite structure.
class CLineDrawing : public AIS_InteractiveObject {
 public:
  DEFINE_STANDARD_RTTI_INLINE(CLineDrawing, AIS_InteractiveObject)
 protected:
  CLineDrawing(const Quantity_Color& colour, Aspect_TypeOfLine type);
  void ComputeSelection(const Handle(SelectMgr_Selection)&, const Standard_Integer) override {}
  // Adds an infinite line through `p` along `d`, or a segment between two points.
  void AddLine(const Handle(Prs3d_Presentation)& prs, const gp_Pnt& p, const gp_Dir& d);
  void AddSegment(const Handle(Prs3d_Presentation)& prs, const gp_Pnt& a, const gp_Pnt& b);
};

class CTornixAxes : public CLineDrawing {
 public:
  CTornixAxes(double height, double width, double rotation);
  DEFINE_STANDARD_RTTI_INLINE(CTornixAxes, CLineDrawing)
  // The axes' origin: the section corner the piece is measured from.
  gp_Pnt Origin() const;
 protected:
  void Compute(const Handle(PrsMgr_PresentationManager)&, const Handle(Prs3d_Presentation)& prs,
               const Standard_Integer mode) override;
 private:
  double height_, width_, rotation_;
};

class CTornixGenericGrid : public CLineDrawing {
 public:
  CTornixGenericGrid(double length, double height, double width, double rotation);
  DEFINE_STANDARD_RTTI_INLINE(CTornixGenericGrid, CLineDrawing)
  std::vector<GridSegment> Lines() const;
 protected:
  CTornixGenericGrid(GridKind kind, double length, double height, double width, double rotation);
  void Compute(const Handle(PrsMgr_PresentationManager)&, const Handle(Prs3d_Presentation)& prs,
               const Standard_Integer mode) override;
 private:
  GridKind kind_;
  double length_, height_, width_, rotation_;
};

class CTornixGrid : public CTornixGenericGrid {
 public:
  CTornixGrid(double length, double height, double width, double rotation)
      : CTornixGenericGrid(GridKind::Piece, length, height, width, rotation) {}
  DEFINE_STANDARD_RTTI_INLINE(CTornixGrid, CTornixGenericGrid)
};

class CTornixGridIndustrial : public CTornixGenericGrid {
 public:
  CTornixGridIndustrial(double length, double height, double width, double rotation)
      : CTornixGenericGrid(GridKind::Industrial, length, height, width, rotation) {}
  DEFINE_STANDARD_RTTI_INLINE(CTornixGridIndustrial, CTornixGenericGrid)
};

class CCrossAxes : public CLineDrawing {
 public:
  CCrossAxes(const gp_Pnt& point, const gp_Dir& normal);
  DEFINE_STANDARD_RTTI_INLINE(CCrossAxes, CLineDrawing)
  const gp_Pnt& Point() const { return point_; }
 protected:
  void Compute(const Handle(PrsMgr_PresentationManager)&, const Handle(Prs3d_Presentation)& prs,
               const Standard_Integer mode) override;
 private:
  gp_Pnt point_;
  gp_Dir normal_;
};

class CRubberBand : public CLineDrawing {
 public:
  CRubberBand(const gp_Pnt& a, const gp_Pnt& b, Quantity_NameOfColor colour);
  CRubberBand(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c, Quantity_NameOfColor colour);
  DEFINE_STANDARD_RTTI_INLINE(CRubberBand, CLineDrawing)
  int Kind() const { return kind_; }
  // False when the points are too close for a segment or an arc (nothing is drawn).
  bool Drawable() const;
 protected:
  void Compute(const Handle(PrsMgr_PresentationManager)&, const Handle(Prs3d_Presentation)& prs,
               const Standard_Integer mode) override;
 private:
  gp_Pnt a_, b_, c_;
  int kind_;
};

}  // namespace view3d
