/*
 * Turns points, lines and circles into text keys so that nearly equal geometry gets the same text,
 * and builds the path graph on those keys. With metricIds set, points and lines go through the key
 * groups, which return the text of the first equal vector seen; otherwise they go through a map of
 * points rounded to 0.01. AddEdgeToGraph links edges and vertices by these texts, and FindOtherEnd
 * follows the links from vertex to vertex. Key index, buckets and graph are cleared together,
 * since a key has meaning only beside the entries that produced it.
 */
#include "sections/section_builder.h"

#include <BRepBuilderAPI_MakeWire.hxx>

#include <cmath>
#include <cstdio>

#include "geom3d/occ_geom3d.h"
#include "platform/numbers.h"

namespace sections {
namespace {

double RoundTo(double x, int decimals) {
  double f = std::pow(10.0, decimals);
  return std::round(x * f) / f;
}

// Tests the difference, not the rounded values, with a strict bound: at 3 decimals 1.0 equals
// 1.0009 but not 1.0011.
bool RealEq(int decimals, double a, double b) { return std::fabs(a - b) < std::pow(10.0, -decimals); }

std::string JoinKey(const std::string& a, const std::string& b, const std::string& c,
                    const std::string& d) {
  return a + ":" + b + ":" + c + ":" + d;
}

// The direction, taken in absolute value, equals (x, y, z) at 4 decimals.
bool Along(const gp_Dir& d, double x, double y, double z) {
  return RealEq(4, std::fabs(d.X()), x) && RealEq(4, std::fabs(d.Y()), y) && RealEq(4, std::fabs(d.Z()), z);
}

}  // namespace

void EdgeBucketArc::CopyGeometry(const EdgeBucketArc& f) {
  centre = f.centre;
  radius = f.radius;
  angle = f.angle;
  fullCircle = f.fullCircle;
  start = f.start;
  middle = f.middle;
  end = f.end;
}

// Defined here because the header only declares BRepBuilderAPI_MakeWire, and deleting the
// wireMakers needs the complete type.
EdgePathGraph::EdgePathGraph() = default;
EdgePathGraph::~EdgePathGraph() = default;

void EdgePathGraph::Clear() {
  edges.clear();
  vertices.clear();
  closed.clear();
  open.clear();
  null.clear();
  lost.clear();
  wireMakers.clear();
  tolerance = 0.01;
  minimumDistance = 1.7976931348623157e308;
}

std::string FormatKeyValues(const double* values, int count, int decimals) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    double v = RoundTo(values[i], decimals);
    if (v == 0) v = 0;  // no "-0.00"
    text += platform::FormatFixed(v, decimals) + "|";
  }
  return text;
}

// ---- Metric key groups

void EdgeKeyGroup::Clear() {
  buckets.clear();
  perValueDecimals.clear();
  keyDecimals = 2;
  equalityDecimals = 3;
  zeroDecimals = 2;
  commonPrecision = 1;
  pointMode = 1;
}

void EdgeKeyIndex::Clear() {
  for (EdgeKeyGroup& g : groups) g.Clear();
  // Clearing a group puts it back in point mode, so the direction group must be switched after the
  // loop; otherwise a direction and its reverse would get different keys.
  groups[1].pointMode = 0;
}

bool EdgeKeyGroup::Equals(const std::vector<double>& a, const std::vector<double>& b) const {
  if (a.size() != b.size()) return false;
  if (pointMode) {
    if (commonPrecision) {
      double s = 0;
      for (size_t i = 0; i < a.size(); ++i) s += (a[i] - b[i]) * (a[i] - b[i]);
      return RealEq(equalityDecimals, std::sqrt(s), 0);
    }
    for (size_t i = 0; i < a.size(); ++i) {
      int d = i < perValueDecimals.size() ? perValueDecimals[i] : equalityDecimals;
      if (!RealEq(d, a[i], b[i])) return false;
    }
    return true;
  }
  // Direction mode compares |cos| with 1, so opposite vectors are equal; at 3 decimals a cosine
  // above 0.999 passes, about 2.5 degrees. A length product under 0.01 counts as cosine 0, which
  // avoids the division and makes a zero vector equal to nothing, not even itself.
  double c = 0, na = 0, nb = 0;
  for (size_t i = 0; i < a.size(); ++i) c += a[i] * b[i], na += a[i] * a[i], nb += b[i] * b[i];
  double p = std::sqrt(na) * std::sqrt(nb);
  double f = RealEq(zeroDecimals, p, 0) ? 0 : std::fabs(c) / p;
  return RealEq(equalityDecimals, f, 1);
}

std::string EdgeKeyGroup::FormatText(const std::vector<double>& values) {
  if (!commonPrecision)
    while (perValueDecimals.size() < values.size()) perValueDecimals.push_back(equalityDecimals);
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) {
    int d = commonPrecision ? equalityDecimals : perValueDecimals[i];
    text += FormatKeyValues(&values[i], 1, d);
  }
  return text;
}

std::string EdgeKeyGroup::FindOrAdd(const std::vector<double>& values) {
  double norm = 0, sum = 0;
  for (double v : values) norm += v * v, sum += v;
  norm = std::sqrt(norm);
  double n = norm;
  // The bucket measure has to ignore the sign as Equals does: it is |cos| of the angle to the
  // diagonal (1, 1, 1), so (1, 0, 0) and (-1, 0, 0) both give 0.577 and bucket 0.58. Empty and
  // zero vectors get values outside 0 to 1.
  if (!pointMode) {
    if (values.empty())
      n = -1;
    else if (RealEq(zeroDecimals, norm, 0))
      n = -2;
    else
      n = std::fabs(sum) / (std::sqrt(double(values.size())) * norm);
  }
  double key = RoundTo(n, keyDecimals);
  // Equal vectors whose measure lies on either side of a rounding step land in neighbouring
  // buckets: the neighbours are searched as well, so they still share one key.
  double step = std::pow(10.0, -keyDecimals);
  auto own = buckets.find(key);
  for (double k : {key, key - step, key + step}) {
    // A range of half a step is searched because key - step need not be the very double stored as
    // a key. Example for points: (5.0049, 0, 0) is filed under 5.00; (5.0051, 0, 0) has key 5.01
    // and finds it one step below.
    auto it = buckets.lower_bound(k - step / 2);
    if (it == buckets.end() || std::fabs(it->first - k) > step / 2) continue;
    for (const EdgeKeyEntry& e : it->second)
      if (!e.text.empty() && Equals(e.values, values)) return e.text;
  }
  EdgeKeyEntry entry{FormatText(values), values};
  if (own == buckets.end()) own = buckets.emplace(key, std::list<EdgeKeyEntry>()).first;
  own->second.push_back(entry);
  return entry.text;
}

// ---- Builder

CProfileSectionBuilder::CProfileSectionBuilder(const void* context)
    : displayContext(context), toolkit(std::make_unique<COCCGeom3D>()) {
  Reset();
}

CProfileSectionBuilder::~CProfileSectionBuilder() { Reset(); }

void CProfileSectionBuilder::CloseLog() {
  if (logFile) std::fclose(logFile);
  logFile = nullptr;
  logPath.clear();
}

void CProfileSectionBuilder::SetDefaults() {
  metricIds = 1;
  edgeMergeAtTheEnd = 1;
  showAutoPosDxf = 0;
  mergeArcs = 1;
  mergeOthers = 1;
  stepFlag = 0;
  statusWindow = elapsedWindow = nullptr;
  gridStep = 0.01;
  hashBound = 1318699;
  sectionsCount = 7;
  fixedSections = 0;
  currentAlgorithm = -1;
  pathStatus = 0;
  mustRecover = wantRecover = 0;
  minimumClosedPaths = 1;
}

// Unlike ClearResults, this also drops the solid, its axes and the end face outlines. The display
// context, progress callback and logDxfFolder stay as the caller set them.
void CProfileSectionBuilder::Reset() {
  CloseLog();
  SetDefaults();
  solid.Nullify();
  axes.Clear();
  endFaceEdges.Clear();
  identification.Clear();
  ClearResults();
}

void CProfileSectionBuilder::ClearResults() {
  correctionEdges.Clear();
  buckets.Clear();
  graph.Clear();
  keyIndex.Clear();
  taggedEdges.clear();
  sectionShapes.clear();
  startVertexKey.clear();
  savedProfileDxfPath.clear();
  recognisedProfileName.clear();
  spareReal = -1.0;
  sectionIncomplete = regularPolygon = polygon = 0;
  profileName.clear();
  lineRecords.clear();
  shapeGroups.clear();
}

// The sign is ignored and foundY has precedence: foundZ = (0, -1, 0) gives 2 unless foundY lies
// along Y too.
int CProfileSectionBuilder::FindAxisAlongY() const {
  if (Along(axes.foundY, 0, 1, 0)) return 1;
  return Along(axes.foundZ, 0, 1, 0) ? 2 : 0;
}

int CProfileSectionBuilder::FindAxisAlongZ() const {
  if (Along(axes.foundZ, 0, 0, 1)) return 1;
  return Along(axes.foundY, 0, 0, 1) ? 2 : 0;
}

FILE* CProfileSectionBuilder::OpenLogFile(const std::string& path, int mode) {
  // The old log is closed before the path is checked, so an empty path or a failed open leaves no
  // log open.
  CloseLog();
  if (path.empty()) return nullptr;
  logFile = std::fopen(path.c_str(), mode == 1 ? "w" : mode == 2 ? "a" : "r");
  if (logFile) logPath = path;
  return logFile;
}

std::string CProfileSectionBuilder::FormatBucketKey(int group, double a, double b, double c) {
  return keyIndex.groups[group].FindOrAdd({a, b, c});
}

// Takes the key of the point's own cell if the exact point stored there is within 0.001, else that
// of such a point up to 5 grid steps away on each axis. With x = 1.0049 stored under 1.00, x =
// 1.0051 rounds to 1.01 but still gets the 1.00 key.
std::string CProfileSectionBuilder::MakePointKey(const gp_Pnt& p) {
  const double r[3] = {RoundTo(p.X(), 2), RoundTo(p.Y(), 2), RoundTo(p.Z(), 2)};
  std::string key = FormatKeyValues(r, 3, 2);
  auto near = [&](const std::string& k) {
    auto it = buckets.points.find(k);
    return it != buckets.points.end() && it->second.exact.Distance(p) <= 0.001;
  };
  if (near(key)) return key;
  for (int i = -5; i <= 5; ++i)
    for (int j = -5; j <= 5; ++j)
      for (int k = -5; k <= 5; ++k) {
        if (!i && !j && !k) continue;
        const double n[3] = {r[0] + i * gridStep, r[1] + j * gridStep, r[2] + k * gridStep};
        std::string nk = FormatKeyValues(n, 3, 2);
        if (near(nk)) return nk;
      }
  buckets.points[key] = GridPointEntry{r[0], r[1], r[2], p};
  return key;
}

std::string CProfileSectionBuilder::MakeVertexKey(const gp_Pnt& p) {
  return metricIds ? FormatBucketKey(3, p.X(), p.Y(), p.Z()) : MakePointKey(p);
}

std::string CProfileSectionBuilder::MakeDirectionKey(const gp_Dir& d) {
  return MakePointKey(gp_Pnt(d.X(), d.Y(), d.Z()));
}

std::string CProfileSectionBuilder::MakeLineKey(const gp_Pnt& p1, const gp_Pnt& p2, gp_Pnt& foot,
                                                gp_Dir& direction) {
  if (p1.Distance(p2) <= 0.001) return {};
  gp_Dir d(gp_Vec(p1, p2));
  // Foot of the perpendicular from the origin on the line; the direction kept points from p1
  // towards it, as a ray from p1 finds it.
  double t = -gp_Vec(p1.XYZ()).Dot(gp_Vec(d));
  // For (2, 3, 0) to (5, 3, 0), t is -2, the foot (0, 3, 0) and the kept direction (-1, 0, 0).
  // From the other end t is 5, with the same foot and direction.
  gp_Pnt f = p1.Translated(gp_Vec(d) * t);
  gp_Dir kept = t >= 0 ? d : d.Reversed();
  std::string key;
  if (metricIds) {
    key = FormatBucketKey(0, f.X(), f.Y(), f.Z()) + FormatBucketKey(1, kept.X(), kept.Y(), kept.Z());
  } else {
    // Grid keys tell a direction from its reverse, so the first component that is not 0 at 4
    // decimals is made positive: (-1, 0, 0) becomes (1, 0, 0). The metric branch leaves this to
    // its direction group.
    gp_Dir c = kept;
    auto le = [](double a, double b) { return a < b || RealEq(4, a, b); };
    if (!le(0, c.X()) || (RealEq(4, c.X(), 0) && c.Y() < 0 && !RealEq(4, c.Y(), 0)) ||
        (RealEq(4, c.X(), 0) && RealEq(4, c.Y(), 0) && c.Z() < 0 && !RealEq(4, c.Z(), 0)))
      c.Reverse();
    kept = c;
    key = MakePointKey(f) + MakeDirectionKey(c);
  }
  if (!key.empty()) {
    foot = f;
    direction = kept;
  }
  return key;
}

// The radius is in the key, so concentric circles of 10.00 and 10.50 stay apart. A radius under
// 0.01 gives no key.
std::string CProfileSectionBuilder::MakeCircleKey(const gp_Pnt& centre, double radius) {
  if (RealEq(2, radius, 0)) return {};
  std::string key = metricIds ? FormatBucketKey(2, centre.X(), centre.Y(), centre.Z())
                              : MakePointKey(centre);
  return key + platform::FormatFixed(radius, 2);
}

// The key reads kind:start:end:length; point texts use '|', so ':' splits it cleanly. Kind and
// length tell a chord from the arc over it. An edge already stored in either direction leaves the
// graph unchanged.
int CProfileSectionBuilder::AddEdgeToGraph(const TopoDS_Shape& edge, int kind, const gp_Pnt& p1,
                                           const gp_Pnt& p2) {
  std::string k1 = MakeVertexKey(p1), k2 = MakeVertexKey(p2);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d", kind);
  const std::string len = platform::FormatFixed(toolkit->GetLength(edge), 3);
  std::string key = JoinKey(buf, k1, k2, len);
  if (graph.edges.count(key) || graph.edges.count(JoinKey(buf, k2, k1, len))) return 0;
  PathEdge& e = graph.edges[key];
  e.kind = static_cast<unsigned char>(kind);
  e.key = key;
  e.edge = edge;
  e.p1 = p1;
  e.p2 = p2;
  e.key1 = k1;
  e.key2 = k2;
  for (int end = 0; end < 2; ++end) {
    const std::string& vk = end ? k2 : k1;
    PathVertex& v = graph.vertices[vk];
    if (v.key.empty()) {
      v.key = vk;
      v.point = end ? p2 : p1;
    }
    // A closed edge has one vertex key for both ends; without this check it would be entered there
    // twice.
    bool known = false;
    for (const std::string& s : v.edgeKeys) known = known || s == key;
    if (!known) {
      v.edges.Append(edge);
      v.edgeKeys.push_back(key);
    }
  }
  return 1;
}

// Tries the key as given, then with its two vertex fields exchanged. The pointer leads into a
// std::map node, so adding other edges does not invalidate it; clearing the graph does.
PathEdge* CProfileSectionBuilder::EdgeMapLookupSwapped(const std::string& key) {
  auto it = graph.edges.find(key);
  if (it != graph.edges.end()) return &it->second;
  std::vector<std::string> f;
  size_t from = 0;
  for (size_t at; (at = key.find(':', from)) != std::string::npos; from = at + 1)
    f.push_back(key.substr(from, at - from));
  f.push_back(key.substr(from));
  if (f.size() != 4) return nullptr;
  it = graph.edges.find(JoinKey(f[0], f[2], f[1], f[3]));
  return it == graph.edges.end() ? nullptr : &it->second;
}

PathVertex* CProfileSectionBuilder::FindOtherEnd(PathVertex& v, int k, PathEdge** edgeOut) {
  if (edgeOut) *edgeOut = nullptr;
  if (k < 0 || k >= static_cast<int>(v.edgeKeys.size())) return nullptr;
  PathEdge* e = EdgeMapLookupSwapped(v.edgeKeys[k]);
  if (!e) return nullptr;
  bool d1 = e->key1 != v.key, d2 = e->key2 != v.key;
  // Equal flags mean that both ends lie at v, as on a closed edge, or neither does, so there is no
  // single other end.
  if (d1 == d2) return nullptr;
  auto it = graph.vertices.find(d1 ? e->key1 : e->key2);
  if (it == graph.vertices.end()) return nullptr;
  if (edgeOut) *edgeOut = e;
  return &it->second;
}

}  // namespace sections
