#pragma once
// CProfileSectionBuilder: the working object of the profile-section machinery. It holds the
// options, the projected edges keyed by geometry (so coincident edges find each other), the path
// graph from which closed paths are walked, and the wires of the section.
#include <Geom_Curve.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopTools_SequenceOfShape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <cstdio>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sections/solid_axes.h"

class BRepBuilderAPI_MakeWire;
class COCCGeom3D;

namespace sections {

// ---- Edge buckets
struct EdgeBucketLine {
  int active = 1;
  std::string key;
  unsigned char kind = 1;
  Handle(Geom_Curve) curve;
  double first = 0, last = 0;
  gp_Pnt start, end;
  gp_Pnt foot;
  gp_Dir direction;
};

struct EdgeBucketArc {
  int active = 1;
  std::string key;
  unsigned char kind = 2;
  TopoDS_Shape edge;
  gp_Pnt centre;
  double radius = 0;
  double angle = 0;  // swept angle, degrees
  int fullCircle = 0;
  gp_Pnt start, middle, end;
  // Copies the numeric part (not the flags, key or edge).
  void CopyGeometry(const EdgeBucketArc& from);
};

struct EdgeBucketOther {
  int active = 1;
  unsigned char kind = 0;
  TopoDS_Shape edge;
  Handle(Geom_Curve) curve;
  double first = 0, last = 0;
  gp_Pnt start, end;
};

struct GridPointEntry {
  double rx = 0, ry = 0, rz = 0;
  gp_Pnt exact;
};

struct EdgeBucketMap {
  std::map<std::string, GridPointEntry> points;
  std::map<std::string, std::list<EdgeBucketLine>> lines;
  std::map<std::string, std::list<EdgeBucketArc>> arcs;
  std::list<EdgeBucketOther> others;
  void Clear() {
    points.clear();
    lines.clear();
    arcs.clear();
    others.clear();
  }
};

// ---- Path graph
struct PathEdge {
  unsigned char status = 0;
  unsigned char spare = 0;
  std::string key;
  unsigned char kind = 0;
  unsigned char sideCode = 255;
  TopoDS_Shape edge;
  gp_Pnt p1, p2;
  std::string key1, key2;
};

struct PathVertex {
  int spare = 0;
  int used = 0;
  gp_Pnt point;
  std::string key;
  TopTools_SequenceOfShape edges;
  std::vector<std::string> edgeKeys;
};

using EdgePath = TopTools_SequenceOfShape;

struct EdgePathGraph {
  std::map<std::string, PathEdge> edges;
  std::map<std::string, PathVertex> vertices;
  double tolerance = 0.01;
  double minimumDistance = 1.7976931348623157e308;
  std::vector<std::unique_ptr<EdgePath>> closed, open, null, lost;
  std::vector<std::unique_ptr<BRepBuilderAPI_MakeWire>> wireMakers;
  void Clear();
  EdgePathGraph();
  ~EdgePathGraph();
};

// ---- Metric keys: nearly equal vectors share the text of the first one seen.
struct EdgeKeyEntry {
  std::string text;
  std::vector<double> values;
};

struct EdgeKeyGroup {
  std::map<double, std::list<EdgeKeyEntry>> buckets;
  int keyDecimals = 2;
  int equalityDecimals = 3;
  std::vector<int> perValueDecimals;
  int zeroDecimals = 2;
  int commonPrecision = 1;
  int pointMode = 1;
  void Clear();
  // The key text of `values`: an equal entry's text, or a new entry's.
  std::string FindOrAdd(const std::vector<double>& values);
  bool Equals(const std::vector<double>& a, const std::vector<double>& b) const;
  std::string FormatText(const std::vector<double>& values);
};

struct EdgeKeyIndex {
  EdgeKeyGroup groups[4];  // 0 line feet, 1 line directions, 2 circle centres, 3 vertices
  EdgeKeyIndex() { Clear(); }
  void Clear();
};

// ---- Wires of the section
struct SectionShapeItem {
  TopoDS_Shape wire;
  int closed = 0;
  double perimeter = -1.0;
  double area = -1.0;
  int edgeCount = -1;
  int correctionCount = -1;
};

// An edge of the solid with its kind (1 line, 11 straight B-spline) and parameter range.
struct EdgeRangeItem {
  unsigned char kind = 0;
  TopoDS_Shape edge;
  double first = -1000000.0, last = -1000000.0;
};

// A profile of the identification database that a section may be: its entry key, the series
// and code of its profile DXF and the text that follows the code in the file name (".DXF").
struct IdentCandidate {
  std::string key, series, code, suffix = ".DXF";
};

// The section as the identification database sees it, and the candidates it found.
struct SectionIdentData {
  TopoDS_Shape shape;
  std::vector<double> measures;
  unsigned char stored = 0;
  std::string signature;
  std::string entryKey;  // of the database entry found
  std::vector<IdentCandidate> candidates;  // best first
  void Clear() { *this = SectionIdentData(); }
};

struct TaggedEdge {
  int tag = 0;
  TopoDS_Shape edge;
};

class CProfileSectionBuilder {
 public:
  explicit CProfileSectionBuilder(const void* displayContext = nullptr);
  ~CProfileSectionBuilder();
  CProfileSectionBuilder(const CProfileSectionBuilder&) = delete;
  CProfileSectionBuilder& operator=(const CProfileSectionBuilder&) = delete;

  // Closes the log, restores the default options and clears every result.
  void Reset();
  // Clears the results of a run; the options stay.
  void ClearResults();
  // Opens the text log ("wt" mode 1, "at" mode 2, else "rt"); null for an empty path or failure.
  FILE* OpenLogFile(const std::string& path, int mode);
  void CloseLog();
  std::string GetRecognizedProfileName() const { return recognisedProfileName; }

  // ---- Keys (an empty text: no key)
  std::string MakePointKey(const gp_Pnt& p);
  std::string MakeVertexKey(const gp_Pnt& p);
  std::string MakeDirectionKey(const gp_Dir& d);
  std::string MakeLineKey(const gp_Pnt& p1, const gp_Pnt& p2, gp_Pnt& foot, gp_Dir& direction);
  std::string MakeCircleKey(const gp_Pnt& centre, double radius);

  // ---- Path graph
  // 1 when the edge was added, 0 when an edge of the same key was already there.
  int AddEdgeToGraph(const TopoDS_Shape& edge, int kind, const gp_Pnt& p1, const gp_Pnt& p2);
  PathEdge* EdgeMapLookupSwapped(const std::string& key);
  // The vertex at the other end of the vertex's k-th edge, and that edge; null when none.
  PathVertex* FindOtherEnd(PathVertex& vertex, int k, PathEdge** edge);

  COCCGeom3D& Toolkit() { return *toolkit; }

  // ---- Axes (1 along the global axis, 2 along the other one, else 0)
  int FindAxisAlongY() const;
  int FindAxisAlongZ() const;

  // ---- Bucket insertion: 1 when the key got its first entry. With `merge` a piece that
  // continues a stored one of the same key extends it instead (codeOut gets the merge code).
  int AddLineToBuckets(std::string* keyOut, const gp_Pnt& p1, const gp_Pnt& p2,
                       const Handle(Geom_Curve)& curve, int merge, int* codeOut, double first,
                       double last);
  int AddArcToBuckets(const gp_Pnt& middle, const gp_Pnt& centre, const gp_Pnt& start,
                      const gp_Pnt& end, const TopoDS_Shape* edge, const gp_Pnt* reference,
                      int merge, int* codeOut, std::string* keyOut, double radius, double angle);

  // The 3D view's display context the developer runs draw into; null: nothing is shown.
  const void* displayContext = nullptr;

  // ---- Options
  int metricIds = 1;
  int edgeMergeAtTheEnd = 1;
  int showAutoPosDxf = 0;
  // Where the log drawings of Show Auto Pos DXF go (the dummy series of the profile library).
  std::string logDxfFolder;
  int mergeArcs = 1;
  int mergeOthers = 1;
  unsigned char stepFlag = 0;
  void* statusWindow = nullptr;
  void* elapsedWindow = nullptr;
  double gridStep = 0.01;
  int hashBound = 1318699;
  int sectionsCount = 7;
  int fixedSections = 0;
  int currentAlgorithm = -1;
  int pathStatus = 0;
  int mustRecover = 0;
  int wantRecover = 0;
  int minimumClosedPaths = 1;

  // Progress of a run: called with a status text after each step; false asks to stop.
  std::function<bool(const std::string&)> progress;
  bool Progress(const std::string& text) { return !progress || progress(text); }

  // ---- Results
  std::string lastStatistics;
  TopTools_SequenceOfShape correctionEdges;
  EdgeBucketMap buckets;
  EdgePathGraph graph;
  EdgeKeyIndex keyIndex;
  std::vector<TaggedEdge> taggedEdges;
  std::vector<SectionShapeItem> sectionShapes;
  std::string profileName;
  std::string logPath;
  FILE* logFile = nullptr;
  std::string startVertexKey;
  double spareReal = -1.0;
  std::string savedProfileDxfPath;
  std::string recognisedProfileName;
  TopoDS_Shape solid;
  SolidAxesData axes;
  std::vector<EdgeRangeItem> lineRecords;
  SectionIdentData identification;
  // Outlines of the head and tail faces of the last run that rebuilt them; kept per builder so
  // that two builders never share them.
  TopTools_ListOfShape endFaceEdges;
  // The solids of the piece kept with the builder.
  TopTools_ListOfShape workShapes;
  std::string GetRecognizedProfileDxfPath() const { return savedProfileDxfPath; }
  // The edges of each cut of the last plane-section run, unprojected.
  std::vector<TopTools_SequenceOfShape> shapeGroups;
  // Flags of the section's identification data that the wire building sets.
  unsigned char sectionIncomplete = 0, regularPolygon = 0, polygon = 0;

 private:
  void SetDefaults();
  std::string FormatBucketKey(int group, double a, double b, double c);
  std::unique_ptr<COCCGeom3D> toolkit;
};

// Text of a point key component list: "%.*lf|" per value.
std::string FormatKeyValues(const double* values, int count, int decimals);

// ---- Path walk, clustering and wiring
// Walks the graph into closed, open and null paths; returns the number of closed paths.
int FindDxfPathsSimple(CProfileSectionBuilder& builder);
// 1 closed, 0 open, -1 empty.
int IsClosedEdgeSequence(const EdgePath& path);
// Merges the buckets and registers what survives in the path graph; returns the segment count.
int ClustersMerge(int* elapsedMs, CProfileSectionBuilder& builder, const gp_Dir& normal,
                  int mergeSwitch);
// The edge of an arc entry: its full circle about `normal`, or the arc through its three points.
TopoDS_Shape MakeArcEdge(const EdgeBucketArc& arc, const gp_Dir& normal);
// Inserts the item behind the last one at least as large (by area, else perimeter).
void InsertSectionItem(std::vector<SectionShapeItem>& items, const SectionShapeItem& item);
// Turns every closed path into a wire, kept sorted by decreasing area; returns the item count.
int CreateClosedDxfPaths(CProfileSectionBuilder& builder, int* elapsedMs, const std::string& dxfPath);
// Stretches E to meet W, or gives a bridge edge from W to E; 1 on success.
int SnapEdgeToNeighbour(const TopoDS_Edge& e, const TopoDS_Edge& w, TopoDS_Edge& stretched,
                        TopoDS_Edge& second);

}  // namespace sections
