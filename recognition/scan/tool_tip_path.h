#pragma once
// The tool-tip path of a developer test: machining surfaces and their start and end edges
// picked on the solid, each surface offset by the tool radius, the offset start edges chained
// into the path of the tool tip and sampled into the moves of a machine-path machining.
#include <TColgp_SequenceOfPnt.hxx>
#include <TopTools_SequenceOfShape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>

#include <functional>
#include <string>
#include <vector>

class COCCGeom3D;
class QBar;
class QCut;

namespace recognition::scan {

// The parameters at which an edge of range [first, last] and length `length` is sampled: with
// a chord > 0, steps of that chord (an arc's step made so that its chord is the chord; a step
// whose chord to the previous point comes out longer is shortened in tenths, at most nine
// times), ending at `last`; otherwise the midpoints of `steps` equal parts. `radius` > 0 marks a
// circular edge; `pointAt` gives the curve's point of a parameter.
std::vector<double> SampleParameters(double first, double last, double length, int steps, double chord,
                                     double radius, const std::function<gp_Pnt(double)>& pointAt);
std::vector<double> SampleEdge(const TopoDS_Edge& edge, int steps, double chord);

class ToolTipPath {
 public:
  enum List { kSurfaces = 1, kStartEdges = 2, kEndEdges = 3 };
  explicit ToolTipPath(COCCGeom3D& geom) : geom_(geom) {}

  // A machining surface; `point` is where it was clicked (undefined when not known). The
  // message key of the outcome.
  std::string AddSurface(const TopoDS_Face& face, const gp_Pnt& point);
  // A start (kStartEdges) or end edge (kEndEdges) touching the surfaces; the message key.
  std::string AddEdge(int list, const TopoDS_Edge& edge);
  const TopTools_SequenceOfShape& Surfaces() const { return surfaces_; }
  const TopTools_SequenceOfShape& StartEdges() const { return starts_; }
  const TopTools_SequenceOfShape& EndEdges() const { return ends_; }
  void Clear();

  // Offsets each surface by `radius` and takes the offset start edges as the path; one status
  // text per start edge ("OK. F=..., L=...", "WARN_2D! ...", "ERROR! ---> curva NULL"). Kernel
  // failures of one surface are reported, not thrown.
  std::string Compute(double radius);
  const TopTools_SequenceOfShape& PathEdges() const { return path_; }
  // Puts the path edges into one connected chain; false when they form none.
  bool Trim();

  // The moves along the path as a machine-path machining of `bar` named `name` (not yet in the
  // bar's list); null without a path.
  struct Moves {
    int count = 0;
    double minDepth = 1e10, maxDepth = -1e10;
    long lines = 0, circles = 0, ellipses = 0, others = 0;
  };
  QCut* Generate(QBar& bar, int steps, double chord, const std::string& name, Moves& out) const;

 private:
  COCCGeom3D& geom_;
  TopTools_SequenceOfShape surfaces_, starts_, ends_;
  TColgp_SequenceOfPnt points_;
  TopTools_SequenceOfShape path_, offsetFaces_, pickedFaces_;
};

}  // namespace recognition::scan
