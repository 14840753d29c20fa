// The DXF readers: a line-oriented state machine over the ENTITIES of an ASCII DXF file. It
// understands a fixed set of entity names and group codes and skips everything else.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "dxf_file.h"
#include "dxf_io.h"
#include "internal.h"
#include "mcoordinate_system.h"
#include "platform/numbers.h"

using namespace mdxf;

namespace {

enum Kind : int {
  kNone = 0, kLine = 1, kArc = 2, kCircle = 3, kPolyline = 4, kVertex = 5, kAttdef = 7,
  kText = 8, kFace = 10,
};

// Standard and Precision store into list2 and share the 2D group codes; ThreeD stores into list3.
// The flavour must match the list that is set, because the add methods use that pointer unchecked.
enum class Flavour { Standard, Precision, ThreeD };

void DebugOutput(const char* text) {
  if (std::getenv("TORNIX_DEBUG")) std::fprintf(stderr, "%s\n", text);
}

// The trimmed form of a line: no leading or trailing blanks.
char* Trim(char* s) {
  while (*s == ' ' || *s == '\t' || *s == '\r' || *s == '\v' || *s == '\f') ++s;
  // Trailing blanks are cut in place and the result points into the caller's buffer, so it lasts
  // only as long as that buffer is unchanged.
  size_t n = std::strlen(s);
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\r' || s[n - 1] == '\v' ||
                   s[n - 1] == '\f'))
    s[--n] = 0;
  return s;
}

// A group code line; -1 when the line is not a number.
int GroupCode(const char* s) {
  // Six digits at most keep the value well inside an int. A sign also gives -1, a code that no
  // later test matches, so such a pair is read and ignored.
  if (!*s || std::strlen(s) > 6) return -1;
  for (const char* p = s; *p; ++p)
    if (*p < '0' || *p > '9') return -1;
  return platform::ParseInt(s);
}

// An arc whose counter-clockwise sweep from a50 to a51 is a whole turn (0 to 360, -180 to 180),
// or falls short of one by at most `shortfall` degrees. A tiny arc across 0 degrees (359.995
// to 0) has nearly the same angles modulo 360 but is no turn at all.
bool WholeTurn(double a50, double a51, double shortfall) {
  double d = a51 - a50;
  // Without this test two equal angles would give a sweep of 0 below and pass for a whole turn.
  if (std::fabs(d) < 180) return false;
  // From 0 to 360 the remainder is 0, a whole turn. From 359.995 to 0 it is -359.995, which
  // becomes a sweep of 0.005 and fails both tests. From 350 to 10 it is -340, so the sweep is 20.
  double sweep = std::fmod(d, 360.0);
  if (sweep < 0) sweep += 360;
  return sweep < 1e-9 || sweep >= 360 - shortfall;
}

struct Point3 {
  double x = 0, y = 0, z = 0;
};

// State for one pass over one file. Run feeds it pairs, StartEntity resets what the new entity
// needs, Group fills the fields, and Offer stores the entity as soon as it counts as complete.
struct Reader {
  Flavour flavour;
  MEntitiesList* list2 = nullptr;
  MEntities3DList* list3 = nullptr;
  const char* newLayer = nullptr;
  const char* layerFilter = nullptr;
  double minLength = -1;
  double anglePrecision = 0;

  bool entitiesSeen = false;
  int kind = kNone;
  // Set by Run when the next group 0 arrives. Lines, arcs, circles, texts and faces wait for it,
  // since their groups may come in any order.
  bool endFlag = false;
  // Numeric groups taken since the entity began, plus one for the group 0 that ends it. Offer uses
  // it to tell when a vertex is complete.
  int valueCount = 0;
  char layer[256] = {};
  char text[256] = {};
  char tag[256] = {};
  // Numeric slots by group code; they keep their last value until overwritten.
  double slot[240] = {};
  bool rotationSeen = false;
  int hJustify = 0, vJustify = 0;
  // Polyline state.
  int polyFlags = 0;
  // The first vertex is kept for the closing segment, the previous one as the start of the next
  // segment.
  Point3 firstVertex, prevVertex;
  double prevBulge = 0;
  int vertexCount = 0;
  // 3D: entities present when limits were last recomputed by a polyline segment.
  int limitsAt = -1;

  bool ThreeD() const { return flavour == Flavour::ThreeD; }

  // A null filter takes every layer. The 3D reader matches the filter as a prefix, the 2D readers
  // as a whole name.
  bool Accepts(const char* name) const {
    if (!layerFilter) return true;
    return ThreeD() ? StartsWith(name, layerFilter) : SameName(name, layerFilter);
  }

  // The layer the stored entity gets.
  void StoredLayer(char* out) const {
    std::memcpy(out, layer, sizeof layer);
    if (!newLayer) return;
    if (!layerFilter) {
      CopyName(out, newLayer);
      return;
    }
    // With a filter the new name overwrites only the first characters.
    size_t n = strnlen(newLayer, 255), old = std::strlen(out);
    // Layer "WALL_01" with new name "DOOR" becomes "DOOR_01". Layer "AB" is shorter than the new
    // name, so a terminator is set after "DOOR".
    std::memcpy(out, newLayer, n);
    if (n > old) out[n] = 0;
  }

  void Add2D(int type, double x1, double y1, double x2, double y2, double xc, double yc,
             int direction, double value, const char* string, int hj, int vj) {
    char name[256];
    StoredLayer(name);
    list2->AddEntity(type, x1, y1, x2, y2, xc, yc, direction, value, string, name, 0, hj, vj, 0, 0,
                     0.0, 0, 0);
  }

  void Add3D(int type, const Point3& a, const Point3& b, const Point3& c, const Point3& d,
             const char* string) {
    char name[256];
    StoredLayer(name);
    list3->AddEntity(type, a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z, d.x, d.y, d.z, 0, 0, 0, 1,
                     0.0, string, name, 0, 0, 0, 0, 0, 0.0, 0, 0);
  }

  void StoreLine(double x1, double y1, double x2, double y2) {
    if (flavour == Flavour::Precision) {
      double len = Distance(x1, y1, x2, y2);
      // A minLength of -1 turns the test off. A line of exactly minLength is kept, whereas the
      // standard reader needs a length strictly above kNear.
      if (minLength != -1 && !(len >= minLength)) {
        DebugOutput("MDxfCore: LINE->Skipped for dimension");
        return;
      }
    } else if (!(Distance(x1, y1, x2, y2) > kNear)) {
      return;
    }
    Add2D(MENTITY_LINE, x1, y1, x2, y2, 0, 0, 1, 0.0, "", 0, 0);
  }

  // Turns centre, radius and angles in degrees into end points, then decides between arc, circle,
  // line and nothing. The Precision flavour decides by angle span, the standard one by chord
  // length.
  void StoreArc() {
    double r = slot[40], a50 = slot[50], a51 = slot[51], z = slot[230];
    double xc = slot[10], yc = slot[20];
    double sx = xc + r * std::cos(DegToRad(a50)), sy = yc + r * std::sin(DegToRad(a50));
    double ex = xc + r * std::cos(DegToRad(a51)), ey = yc + r * std::sin(DegToRad(a51));
    // Group 230 scales x, so -1 mirrors the arc about the Y axis. Centre (10,0), radius 5, 0 to 90
    // degrees gives centre (-10,0) and points (-15,0) and (-10,5). Mirroring reverses the sense of
    // rotation, so the ends are swapped below: from (-10,5) to (-15,0) is counter-clockwise again.
    xc *= z;
    sx *= z;
    ex *= z;
    int direction = 1;
    if (z < 0) {
      std::swap(sx, ex);
      std::swap(sy, ey);
      direction = -1;
    }
    double c = Distance(sx, sy, ex, ey);
    if (flavour == Flavour::Precision) {
      // The plain difference of the two angles is compared, without reducing it modulo 360.
      if (std::fabs(a50 - a51) > anglePrecision) {
        if (WholeTurn(a50, a51, 1e-9))
          Add2D(MENTITY_CIRCLE, xc - r, yc, xc + r, yc, xc, yc, 1, r, "", 0, 0);
        else
          Add2D(MENTITY_ARC, sx, sy, ex, ey, xc, yc, direction, r, "", 0, 0);
        return;
      }
      DebugOutput("MDxfCore: ARC - converted to LINE for angle span");
      // An arc flattened to its chord must pass the same length test as a real line.
      if (minLength != -1 && !(c >= minLength)) {
        DebugOutput("MDxfCore: ARC->LINE->Skipped for dimension");
        return;
      }
      Add2D(MENTITY_LINE, sx, sy, ex, ey, 0, 0, 1, 0.0, "", 0, 0);
      return;
    }
    if (Near(a50, a51)) {
      // With nearly equal angles the arc is kept as its chord if that is under a thousandth of the
      // radius. A radius of 0 gives 0 < 0 and stores nothing.
      if (1000 * c < r) Add2D(MENTITY_LINE, sx, sy, ex, ey, 0, 0, 1, 0.0, "", 0, 0);
      return;
    }
    // A whole turn (0 to 360): start and end coincide, so the chord test would leave a
    // zero-length line in place of the circle.
    if (WholeTurn(a50, a51, kNear)) {
      Add2D(MENTITY_CIRCLE, xc - r, yc, xc + r, yc, xc, yc, 1, r, "", 0, 0);
      return;
    }
    // An arc needs a chord of at least 0.1 and more than a thousandth of its radius. With radius
    // 2000 a chord of 3 stays an arc (2000 < 3000), while 1.5 becomes a line.
    if (r < 1000 * c && c >= 0.1)
      Add2D(MENTITY_ARC, sx, sy, ex, ey, xc, yc, direction, r, "", 0, 0);
    else
      Add2D(MENTITY_LINE, sx, sy, ex, ey, 0, 0, 1, 0.0, "", 0, 0);
  }

  // The layer is tested here because Offer hands vertices over before its own test. In 3D the
  // bulge is unused and segments are straight.
  void Segment(const Point3& a, const Point3& b, double bulge) {
    if (!Accepts(layer)) return;
    char name[256];
    StoredLayer(name);
    if (ThreeD()) {
      list3->AddEntity(MENTITY_LINE, a.x, a.y, a.z, b.x, b.y, b.z, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                       0.0, "", name, 0, 0, 0, 0, 0, 0.0, 0, 0);
      // The count includes entities that were in the list before this read. ReadDXF3D uses it to
      // rebuild the limits when the file is cut off.
      limitsAt = list3->count;
    } else {
      list2->Connect(a.x, a.y, b.x, b.y, bulge, name);
    }
  }

  // The first vertex is just remembered; each later one adds a segment from its predecessor. A
  // bulge belongs to the segment leaving its vertex, so prevBulge must be used before it is
  // overwritten.
  void StoreVertex() {
    Point3 v{slot[10], slot[20], ThreeD() ? slot[30] : 0};
    if (vertexCount == 0) firstVertex = v;
    else Segment(prevVertex, v, prevBulge);
    prevVertex = v;
    prevBulge = slot[42];
    ++vertexCount;
  }

  void SeqEnd() {
    // Vertices A, B, C with flag 1 have already given A-B and B-C; this adds C-A with the bulge of
    // C.
    if (polyFlags == 1 && vertexCount >= 2) Segment(prevVertex, firstVertex, prevBulge);
    vertexCount = 0;
  }

  // Stores (or drops) the current entity once it is complete.
  void Offer() {
    // Called after each group and again at the next group 0. An entity that is not yet complete
    // returns early and keeps its kind, so that it can be offered again.
    switch (kind) {
      case kLine: case kArc: case kCircle: case kText: case kFace:
        if (!endFlag) return;
        break;
      case kVertex:
        // In 3D, x, y and z make three and the vertex is stored at once. In 2D the z group is not
        // counted, so the third is the bulge or the group 0 that follows.
        if (valueCount < 3) return;
        break;
      case kAttdef:
        // An attribute definition is stored as soon as its tag is known, so its position has to
        // come before group 2.
        if (!tag[0]) return;
        break;
      default:
        return;
    }
    int done = kind;
    // Clearing the kind before storing makes Run skip the entity's remaining groups, so it cannot
    // be stored twice.
    kind = kNone;
    if (done == kVertex) {
      StoreVertex();
      return;
    }
    if (!Accepts(layer)) return;
    if (ThreeD()) {
      Point3 p1{slot[10], slot[20], slot[30]}, p2{slot[11], slot[21], slot[31]};
      Point3 p3{slot[12], slot[22], slot[32]}, p4{slot[13], slot[23], slot[33]};
      switch (done) {
        case kLine:
          if (Distance(p1.x, p1.y, p2.x, p2.y) > kNear) Add3D(MENTITY_LINE, p1, p2, {}, {}, "");
          break;
        case kFace:
          Add3D(MENTITY_FACE, p1, p2, p3, p4, "");
          break;
        case kAttdef:
          Add3D(MENTITY_ATTDEF, p1, {}, {}, {}, tag);
          break;
        default:
          break;  // arcs, circles and texts of 3D drawings are not kept
      }
      return;
    }
    switch (done) {
      case kLine:
        StoreLine(slot[10], slot[20], slot[11], slot[21]);
        break;
      case kArc:
        StoreArc();
        break;
      case kCircle: {
        double r = slot[40], xc = slot[10], yc = slot[20];
        Add2D(MENTITY_CIRCLE, xc - r, yc, xc + r, yc, xc, yc, 1, r, "", 0, 0);
        break;
      }
      case kText:
        // Slot 50 may still hold the start angle of an earlier arc, so it counts as a rotation
        // only if this text brought its own.
        Add2D(MENTITY_TEXT, slot[10], slot[20], 0, 0, 0, 0, 0, rotationSeen ? slot[50] : 0.0, text,
              hJustify, vJustify);
        break;
      case kAttdef:
        Add2D(MENTITY_ATTDEF, slot[10], slot[20], 0, 0, 0, 0, 0, 0.0, tag, 0, 0);
        break;
      default:
        break;
    }
  }

  bool StartEntity(const char* s) {
    // A cheap rejection before the name search; '3' lets 3DFACE through. Names and kinds below are
    // parallel tables, and n must match their length.
    if (!((s[0] >= 'A' && s[0] <= 'Z') || s[0] == '3')) return false;
    static const char* const names2[] = {"LINE", "ARC", "CIRCLE", "POLYLINE", "VERTEX", "SEQEND",
                                         "ATTDEF", "TEXT"};
    static const int kinds2[] = {kLine, kArc, kCircle, kPolyline, kVertex, -1, kAttdef, kText};
    static const char* const names3[] = {"LINE", "ARC", "3DFACE", "CIRCLE", "POLYLINE", "VERTEX",
                                         "SEQEND", "ATTDEF", "TEXT"};
    static const int kinds3[] = {kLine, kArc, kFace, kCircle, kPolyline, kVertex, -1, kAttdef, kText};
    const char* const* names = ThreeD() ? names3 : names2;
    const int* kinds = ThreeD() ? kinds3 : kinds2;
    int n = ThreeD() ? 9 : 8;
    for (int i = 0; i < n; ++i) {
      if (std::strcmp(s, names[i]) != 0) continue;
      int k = kinds[i];
      switch (k) {
        case kLine: case kArc: case kCircle: case kFace:
          layer[0] = 0;
          // The default for entities without group 230; otherwise an arc would inherit the
          // mirroring of an earlier one.
          slot[230] = 1;
          endFlag = false;
          valueCount = 0;
          break;
        case kPolyline:
          layer[0] = 0;
          polyFlags = 0;
          firstVertex = prevVertex = Point3{};
          prevBulge = 0;
          vertexCount = 0;
          break;
        case kVertex:
          // A vertex without a bulge must give a straight segment. The layer is deliberately left
          // alone here, so a vertex without group 8 keeps the one in force from its polyline.
          slot[42] = 0;
          endFlag = false;
          valueCount = 0;
          break;
        case kAttdef:
          layer[0] = 0;
          tag[0] = 0;
          endFlag = false;
          valueCount = 0;
          break;
        case kText:
          layer[0] = 0;
          text[0] = 0;
          rotationSeen = false;
          endFlag = false;
          valueCount = 0;
          break;
        default:  // SEQEND
          // Run has offered the last vertex by now, so the closing segment starts from the right
          // point.
          SeqEnd();
          kind = kNone;
          return true;
      }
      kind = k;
      return true;
    }
    return false;
  }

  // Also guards the index into slot: each code accepted here must stay below 240. Codes left out
  // do not count towards valueCount, which the vertex test in Offer depends on.
  bool Numeric(int g) const {
    if (ThreeD()) return (g >= 10 && g <= 13) || (g >= 20 && g <= 23) || (g >= 30 && g <= 33) || g == 42;
    switch (g) {
      case 10: case 20: case 11: case 21: case 40: case 50: case 51: case 42: case 230:
        return true;
      default:
        return false;
    }
  }

  // Takes one group's value line.
  void Group(int g, const char* value) {
    if (Numeric(g)) {
      slot[g] = platform::ParseReal(value);
      // Infinite or NaN values become 0 so that they cannot spread into the geometry and the
      // limits.
      if (!std::isfinite(slot[g])) slot[g] = 0;
      if (g == 50) rotationSeen = true;
      ++valueCount;
      return;
    }
    switch (g) {
      case 8:
        CopyName(layer, value);
        break;
      case 2:
        CopyName(tag, value);
        break;
      case 1:
        CopyName(text, value);
        break;
      case 70:
        // Vertices carry a group 70 too; taking it would overwrite the polyline's flags before
        // SeqEnd reads them.
        if (kind == kPolyline) polyFlags = platform::ParseInt(value);
        break;
      case 72:
        if (!ThreeD()) hJustify = platform::ParseInt(value);
        break;
      case 73:
        if (!ThreeD()) vJustify = platform::ParseInt(value);
        break;
      default:
        break;
    }
  }

  // Reads the whole file in (group code, value) pairs; false when a value line is missing at the
  // end. Only the value of a group 0 names an entity, and only the value of a group 2 names the
  // ENTITIES section: a layer, text or comment spelling such a name is just a value.
  bool Run(LineReader& lines) {
    std::string buffer, value, name;
    while (lines.Next(buffer)) {
      char* s = Trim(buffer.data());
      // A blank line where a code is expected is skipped alone, without taking a value line with
      // it.
      if (!*s) continue;
      int g = GroupCode(s);
      if (!lines.Next(value)) return false;
      // The trimmed copy is for comparing names. Group gets the untouched line, so blanks in a
      // text reach it.
      name = value;
      char* v = Trim(name.data());
      if (!entitiesSeen) {
        if (g == 2 && std::strcmp(v, "ENTITIES") == 0) entitiesSeen = true;
        continue;
      }
      if (g == 0) {
        if (kind != kNone) {
          // A 2D vertex with x and y but no bulge stands at 2 here; this makes it 3 and lets Offer
          // store it. The finished entity must be offered before StartEntity resets the shared
          // fields.
          ++valueCount;
          endFlag = true;
          Offer();
        }
        // An entity this reader does not take: its groups belong to nothing kept.
        if (!StartEntity(v)) kind = kNone;
        continue;
      }
      if (kind == kNone) continue;
      Group(g, value.c_str());
      Offer();
    }
    // An entity with no group 0 after it is not stored. A file without an ENTITIES section also
    // ends here with true, having added nothing.
    return true;
  }
};

bool EmptyPath(const char* path) { return !path || !*path; }

}  // namespace

extern "C" {

int ReadDXF(const char* path, MPainter* dc, tagRECT* rectangle, MEntitiesList* list, int draw,
            const char* newLayer, const char* layerFilter, int orient, double* minXOut,
            double* minYOut, MDXFVIEW* view, int deleteTexts) {
  if (EmptyPath(path)) return -1;
  std::unique_ptr<MEntitiesList> scratch;
  if (!list) {
    scratch = std::make_unique<MEntitiesList>();
    list = scratch.get();
  }
  // Taken before reading, so that a file that cannot be opened leaves an existing drawing as it
  // was instead of replacing it with the error text.
  bool hadGeometry = list->EnumEntities() > 0;
  DxfFile file;
  bool opened = file.Open(path, DxfFile::Mode::Read);
  bool complete = false;
  if (opened) {
    auto reader = std::make_unique<Reader>();
    reader->flavour = Flavour::Standard;
    reader->list2 = list;
    reader->newLayer = newLayer;
    reader->layerFilter = layerFilter;
    auto lines = std::make_unique<LineReader>(file.Fd());
    complete = reader->Run(*lines);
  }
  file.Close();

  // An unreadable or cut-off file is a failure even when the list already held a drawing.
  int result = opened && complete ? 0 : -1;
  if (!opened && hadGeometry) return -1;
  if (list->EnumEntities() == 0) {
    list->Clear();
    list->CreateText(0, 0, "DXF ERROR", "0", 60, 0, 1);
    result = -1;
  }
  // A cut-off file leaves what was read in the list, without the steps below. A complete file
  // without geometry goes on, so its error text can still be drawn.
  if (!opened || !complete) return result;

  // The minima handed out below describe the drawing as read, so they are taken before it is
  // oriented or moved.
  list->GetLimits(nullptr);
  if (minXOut && minYOut) {
    *minXOut = list->minX;
    *minYOut = list->minY;
  }
  MCoordinateSystem own;
  if (orient && list->GetLocalCoordinateSystem(&own, newLayer)) {
    MCoordinateSystem standard;
    ROTOTRAS placement;
    standard.GetRotoTras(&placement, &own);
    list->OrientAndMove(&placement, newLayer);
  }
  // Skipped on failure, which keeps the error text in the list.
  if (deleteTexts && result == 0) {
    list->DeleteText(nullptr, nullptr);
    list->GetLimits(nullptr);
  }
  if (draw) {
    tagRECT none;
    const tagRECT& rect = rectangle ? *rectangle : none;
    // A given view is taken over as it is; without one the drawing is moved and scaled to fit,
    // which changes the list itself.
    if (view) {
      list->scale = view->scale;
      list->viewLeft = view->left;
      list->viewBottom = view->bottom;
      list->viewRight = view->right;
      list->viewTop = view->top;
    } else {
      list->MoveToOrigin(1);
      list->AutoScale(rect, 90);
    }
    list->Draw(dc, rect, 0, 2, nullptr);
  }
  return result;
}

int ReadDXFPrecision(const char* path, MPainter*, tagRECT*, MEntitiesList* list, int,
                     const char* newLayer, const char* layerFilter, int, double*, double*,
                     MDXFVIEW*, int, double minLength, double anglePrecision) {
  if (EmptyPath(path)) return -1;
  std::unique_ptr<MEntitiesList> scratch;
  if (!list) {
    scratch = std::make_unique<MEntitiesList>();
    list = scratch.get();
  }
  DxfFile file;
  // The destructor of the file drops the lock on each return, so no explicit Close is needed.
  // Unlike ReadDXF, a complete file that yields no entities still returns 0.
  if (!file.Open(path, DxfFile::Mode::Read)) return -1;
  auto reader = std::make_unique<Reader>();
  reader->flavour = Flavour::Precision;
  reader->list2 = list;
  reader->newLayer = newLayer;
  reader->layerFilter = layerFilter;
  reader->minLength = minLength;
  reader->anglePrecision = anglePrecision;
  auto lines = std::make_unique<LineReader>(file.Fd());
  bool complete = reader->Run(*lines);
  return complete ? 0 : -1;
}

int ReadDXF3D(const char* path, MPainter*, tagRECT*, MEntities3DList* list, int,
              const char* newLayer, const char* layerFilter, int, double* minXOut,
              double* minYOut, double* minZOut, int, int deleteTexts) {
  if (EmptyPath(path)) return -1;
  std::unique_ptr<MEntities3DList> scratch;
  if (!list) {
    scratch = std::make_unique<MEntities3DList>();
    list = scratch.get();
  }
  // Serves as in ReadDXF: if the open fails, a list with geometry is returned unchanged.
  bool hadGeometry = list->EnumEntities() > 0;
  DxfFile file;
  bool opened = file.Open(path, DxfFile::Mode::Read);
  bool complete = false;
  int limitsAt = -1;
  if (opened) {
    auto reader = std::make_unique<Reader>();
    reader->flavour = Flavour::ThreeD;
    reader->list3 = list;
    reader->newLayer = newLayer;
    reader->layerFilter = layerFilter;
    auto lines = std::make_unique<LineReader>(file.Fd());
    complete = reader->Run(*lines);
    limitsAt = reader->limitsAt;
  }
  file.Close();
  if (!opened && hadGeometry) return -1;
  if (list->EnumEntities() == 0) {
    list->Clear();
    return -1;
  }
  if (!opened || !complete) {
    // Polyline segments keep the limits up to date as they are added; a cut-off file ends with
    // the limits of what was read up to its last segment.
    if (limitsAt > 0) {
      // The limits are measured on a separate list of the first limitsAt entities. With 8 entities
      // at the last segment and 2 faces after it, the faces do not count. Duplicates are needed
      // because an entity carries its own next link and cannot sit in two lists.
      MEntities3DList part;
      MEntity3D* e = list->first;
      for (int i = 0; i < limitsAt && i < list->count; ++i, e = e->next) part.AddEntity(e->Duplicate(), 0);
      part.GetLimits(nullptr);
      list->minX = part.minX; list->minY = part.minY; list->minZ = part.minZ;
      list->maxX = part.maxX; list->maxY = part.maxY; list->maxZ = part.maxZ;
    }
    return -1;
  }
  list->GetLimits(nullptr);
  // The minima are written only if all three pointers are given.
  if (minXOut && minYOut && minZOut) {
    *minXOut = list->minX;
    *minYOut = list->minY;
    *minZOut = list->minZ;
  }
  if (deleteTexts) {
    list->DeleteText(nullptr, nullptr);
    // Removing texts can shrink the extent, so the limits are computed again; the minima already
    // handed out still include the texts.
    list->GetLimits(nullptr);
  }
  return 0;
}

}  // extern "C"
