#pragma once
// The edges and faces a user picks on the solid for a shape contour the automatic recognition
// did not find: an edge chain (edges joined end to end, or a whole wire) or a chain of faces
// (with single edges between them), analysed into a contour direction with its two sides, one of
// which the user confirms before the machining is made. Shapes are told apart by the shape
// itself (IsSame), never by a hash.
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Dir.hxx>
#include <gp_Lin.hxx>
#include <gp_Pnt.hxx>

#include <functional>
#include <string>
#include <vector>

namespace recognition {
class RecognitionRun;
}

namespace recognition::scan {

class ContourPicks {
 public:
  enum Kind { kEdges = 0, kShapes = 1 };
  // What End gave: no contour, a contour with two sides to choose from, or a flat one.
  enum BuildResult { kFailed = 0, kSided = 1, kFlat = 2 };

  explicit ContourPicks(RecognitionRun& run);

  // Empties the chains and the side; `kind` is the way of collecting that follows.
  void Reset(int kind);
  int Kind() const { return kind_; }

  // A picked shape is the run solid's own sub-shape of the same place (the view may show a
  // copy of the solid); null when the solid has none.
  TopoDS_Shape OwnShape(const TopoDS_Shape& picked) const;

  // Edge mode. Each returns the message key of the outcome.
  std::string AddEdge(const TopoDS_Edge& edge);
  // The wire's edges as the faces hold them replace the chain; the face of its first edge
  // becomes the reference face. False for a wire of no face of the solid.
  bool SetWire(const TopoDS_Wire& wire);
  // Shape mode: a face (with the line the user clicked along, when known) and, with Shift, an
  // edge between faces.
  std::string AddFace(const TopoDS_Face& face, const gp_Lin* pickLine);
  std::string AddShapeEdge(const TopoDS_Edge& edge);

  const std::vector<TopoDS_Edge>& Edges() const { return edges_; }
  // The shapes of the chain in shape mode (faces and edges), in chain order.
  const std::vector<TopoDS_Shape>& Shapes() const { return shapes_; }

  // Analyses the chain; on kFailed `message` holds the key to show ("" for none).
  BuildResult Build(std::string& message);
  // The side the machining is made from; Invert turns to the other one.
  void Invert();
  int Side() const { return side_; }
  gp_Pnt SidePoint() const;
  gp_Dir SideDirection() const;
  double Depth() const { return depth_; }
  // The contour's plane face that the machining is made on (null when none).
  const TopoDS_Face& ContourFace() const { return contourFace_; }

  // Makes the machining of the confirmed contour: 1 when made. `report` receives the maker's
  // text. Without a maker installed, the contour goes to the face-contour recogniser.
  int Accept(bool flat, std::string& report);

  // The maker of a confirmed contour (the engine's shape-contour entry), installed at start.
  using Maker = std::function<int(RecognitionRun&, const ContourPicks&, bool flat, std::string& report)>;
  static void SetMaker(Maker maker);

 private:
  bool DirectionOfEdges(gp_Dir& dir);
  bool Extremes(const gp_Dir& dir, gp_Pnt& low, gp_Pnt& high) const;
  void FindContourFace();

  RecognitionRun& run_;
  int kind_ = kEdges;
  std::vector<TopoDS_Edge> edges_;
  std::vector<TopoDS_Shape> shapes_;
  std::vector<gp_Pnt> points_;  // per entry of shapes_: where the face was clicked, or undefined
  TopoDS_Face reference_;
  TopoDS_Face contourFace_;
  gp_Pnt ends_[2];
  gp_Dir dir_{0, 0, 1};
  int side_ = 0;
  double depth_ = 0;
  bool built_ = false;
};

}  // namespace recognition::scan
