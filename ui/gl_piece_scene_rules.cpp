/*
 * Turns plain values such as angles, points, hit buffers and move lists into the geometry a scene
 * needs, keeping no state between calls. CameraFor builds a camera, EyeFramePoint expresses points
 * in its frame, and FitOrthoBox encloses those results in a view box. Operations pass through
 * ToolPathRecords into ToolPathSegments, and ArrowHeadFor shapes the head for a given pair of
 * ends. The two tool-move functions turn a short stroke by the move's B and then its C angle.
 * Angles are in degrees except inside TurnedAboutZ.
 */
#include "ui/gl_piece_scene_rules.h"

#include <algorithm>
#include <cmath>

#include "ldt/operations.h"
#include "ldt/tool_move.h"
#include "platform/reals.h"
#include "ui/view3d_preview_pick.h"

namespace glscene {

namespace {

constexpr double kRad = platform::kPi / 180.0;

Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(const Vec3& a, double k) { return {a.x * k, a.y * k, a.z * k}; }

// `v` turned by `degrees` about the axis (ax, ay, az), as glRotate turns it.
Vec3 Rotated(const Vec3& v, double degrees, double ax, double ay, double az) {
  // The axis is brought to unit length because the matrix below assumes it, so the caller must not
  // pass a zero axis, which would divide by zero.
  const double len = std::sqrt(ax * ax + ay * ay + az * az);
  ax /= len, ay /= len, az /= len;
  const double c = std::cos(degrees * kRad), s = std::sin(degrees * kRad), t = 1 - c;
  return {(t * ax * ax + c) * v.x + (t * ax * ay - s * az) * v.y + (t * ax * az + s * ay) * v.z,
          (t * ax * ay + s * az) * v.x + (t * ay * ay + c) * v.y + (t * ay * az - s * ax) * v.z,
          (t * ax * az - s * ay) * v.x + (t * ay * az + s * ax) * v.y + (t * az * az + c) * v.z};
}

// Takes radians, unlike Rotated, and leaves z unchanged, so an arrow head keeps the slope of its
// segment.
Vec3 TurnedAboutZ(const Vec3& v, double radians) {
  const double c = std::cos(radians), s = std::sin(radians);
  return {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
}

}  // namespace

// One turn is enough only within [-540, 540]: 270 becomes -90, while 900 would stop at 540. Both
// 180 and -180 stay as they are.
double FoldAngle180(double degrees) {
  if (degrees > 180) degrees -= 360;
  if (degrees < -180) degrees += 360;
  return degrees;
}

PieceCamera CameraFor(double angleA, double angleB, const Vec3& target, bool print) {
  const double a = std::sin(angleA * kRad), b = std::cos(angleA * kRad);
  double c = std::sin(-angleB * kRad);
  const double d = std::cos(-angleB * kRad);
  // Sine of a multiple of 180 degrees leaves a tiny residue in floating point. Zeroing it puts the
  // eye exactly at the target's x for azimuths such as 0 or 180.
  if (std::fabs(c) < 0.00001) c = 0;
  PieceCamera cam;
  cam.angleA = FoldAngle180(angleA);
  const double A = cam.angleA;
  // The test needs the folded angle: an elevation of 270 arrives here as -90, which is upright on
  // the screen but turned over in a print. At +90 both cases are upright.
  const bool upright = print ? (A > -90 && A <= 90) : (A >= -90 && A <= 90);
  cam.up = {0, upright ? 1.0 : -1.0, 0};
  cam.target = target;
  cam.eye = target + Vec3{1000 * b * c, 1000 * a, 1000 * b * d};
  return cam;
}

Vec3 EyeFramePoint(const PieceCamera& camera, const Vec3& p) {
  const auto norm = [](Vec3 v) {
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector is returned unchanged instead of being divided by its zero length.
    return l > 0 ? v * (1 / l) : v;
  };
  const auto cross = [](const Vec3& a, const Vec3& b) {
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  const auto dot = [](const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
  // The look-at frame: side s, up u, forward f.
  const Vec3 f = norm(camera.target - camera.eye);
  // The up vector is generally not perpendicular to the view direction, so this product is shorter
  // than 1 and must be normalised. The next product joins two perpendicular unit vectors and needs
  // no scaling.
  const Vec3 s = norm(cross(f, camera.up));
  const Vec3 u = cross(s, f);
  const Vec3 d = p - camera.eye;
  return {dot(s, d), dot(u, d), -dot(f, d)};
}

std::array<double, 4> FitOrthoBox(const PieceCamera& camera, const std::vector<Vec3>& points, double aspect,
                                  double margin) {
  double left = 0, right = 0, bottom = 0, top = 0;
  bool first = true;
  for (const Vec3& p : points) {
    const Vec3 e = EyeFramePoint(camera, p);
    const double x = e.x, y = e.y;
    // The first point seeds all four limits; otherwise the origin would always be inside the box.
    if (first) left = right = x, bottom = top = y, first = false;
    left = std::min(left, x), right = std::max(right, x);
    bottom = std::min(bottom, y), top = std::max(top, y);
  }
  if (first) return {-1, 1, -1, 1};
  // The lower bound keeps a single point, or points in one line, from giving a zero size and a
  // division by zero below.
  double w = std::max(right - left, 1e-6), h = std::max(top - bottom, 1e-6);
  const double cx = (left + right) / 2, cy = (bottom + top) / 2;
  if (aspect > 0) {
    // Only the short side grows, so nothing is cut off. A 200 x 100 extent at aspect 1 becomes 200
    // x 200, and a margin of 0.1 then makes it 240 x 240, keeping the aspect.
    if (w / h < aspect) w = h * aspect;
    else h = w / aspect;
  }
  w *= 1 + 2 * margin, h *= 1 + 2 * margin;
  return {cx - w / 2, cx + w / 2, cy - h / 2, cy + h / 2};
}

Vec3 TurnCentre(double ym, double zm, double angleA, double angleB) {
  const double phi = (angleB - 90) * kRad;
  return {ym * std::cos(phi), zm * std::cos(angleA * kRad), ym * std::sin(phi)};
}

bool TiltsSideBars(int machineType) { return machineType == 9 || machineType == 10 || machineType == 12; }

std::optional<Ruler> RulerFor(double length, double angleA, double profileZmax, double profileYmax) {
  double a = std::fmod(angleA, 360.0);
  if (a < 0) a += 360;
  // Per placement: which GL axis the ruler is offset along, the line's offset and the ticks' end.
  int axis = 0;
  double at = 0, tick = 0;
  // The comparisons are exact, so an elevation of 89.9 gets no ruler, while -90 was wrapped to 270
  // above and does.
  if (a == 0) axis = 1, at = profileZmax + 30, tick = profileZmax + 25;
  else if (a == 90) axis = 2, at = -30, tick = -25;
  else if (a == 180) axis = 1, at = -30, tick = -25;
  else if (a == 270) axis = 2, at = profileYmax + 30, tick = profileYmax + 25;
  else return std::nullopt;
  const auto place = [axis](double x, double offset) {
    return axis == 1 ? Vec3{x, offset, 0} : Vec3{x, 0, offset};
  };
  Ruler r;
  r.from = place(0, at);
  r.to = place(length, at);
  // The division truncates: a length of 250 gives ticks at 0, 100 and 200, and a length of 300
  // adds one right at the end.
  const int count = 1 + static_cast<int>(length / 100);
  for (int i = 0; i < count; ++i) r.ticks.emplace_back(place(100.0 * i, at), place(100.0 * i, tick));
  return r;
}

std::optional<std::array<uint8_t, 8>> PickMarkerRows(int pickMode) {
  switch (pickMode) {
    case 0: case 32:
      return std::array<uint8_t, 8>{0xC3, 0xE7, 0x7E, 0x3C, 0x3C, 0x7E, 0xE7, 0xC3};
    case 16:
      return std::array<uint8_t, 8>{0xFF, 0xFF, 0xC3, 0xC3, 0xC3, 0xC3, 0xFF, 0xFF};
    case 128: case 2048: case 8192:
      return std::array<uint8_t, 8>{0x3C, 0x7E, 0xC3, 0xC3, 0xC3, 0xC3, 0x7E, 0x3C};
    default:
      return std::nullopt;
  }
}

int PickNearestName(bool farthest, int hitCount, const uint32_t* buffer) {
  // Without a size the walk trusts the counts, as the selection render mode wrote them.
  return PickNearestName(farthest, hitCount, buffer, SIZE_MAX);
}

int PickNearestName(bool farthest, int hitCount, const uint32_t* buffer, size_t bufferWords) {
  // A negative count is how glRenderMode reports an overflowed selection buffer; it is treated as
  // no hit.
  if (!buffer || hitCount <= 0) return 0;
  std::vector<view3d::PickHit> hits;
  size_t at = 0;
  for (int i = 0; i < hitCount; ++i) {
    // The size is tested before subtracting, since unsigned arithmetic would wrap. With 4 words, a
    // record with one name fits exactly, and the next position, 4, ends the walk.
    if (bufferWords < 3 || at > bufferWords - 3) break;
    const uint32_t names = buffer[at];
    if (names > bufferWords - at - 3) break;
    view3d::PickHit h;
    h.minDepth = buffer[at + 1];
    h.maxDepth = buffer[at + 2];
    // A record made with an empty name stack has no name word, so it is kept as a hit with name 0.
    h.name = names > 0 ? buffer[at + 3] : 0;
    hits.push_back(h);
    at += 3 + names;
  }
  return static_cast<int>(view3d::PickedName(hits, farthest));
}

std::optional<ArrowHead> ArrowHeadFor(const Vec3& from, const Vec3& to) {
  // Equal points must leave here, because the length divides below.
  if (from == to) return std::nullopt;
  const Vec3 d = to - from;
  const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // For a segment from the origin to (100, 0, 0) the strokes end near (19.1, -5.9, 0) and (19.1,
  // 5.9, 0): the second is the first turned back by twice 0.3.
  const Vec3 first = TurnedAboutZ(d * (20 / len), -0.3);
  return ArrowHead{from + first, from + TurnedAboutZ(first, 0.6)};
}

std::vector<ToolPathRecord> ToolPathRecords(const COperationList& ops) {
  std::vector<ToolPathRecord> records;
  records.reserve(ops.items.size());
  for (const auto& op : ops.items) {
    ToolPathRecord r;
    // Copied for every operation, including kinds that fill in nothing else. ToolPathSegments
    // tests this number against 0 and 3, so the operation constants must keep matching those
    // values.
    r.kind = op->kind;
    r.arrow = op->state;
    if (op->kind == COperation::kPositioning) {
      const auto v = op->Values();
      r.point = {v[0], v[1], v[2]};
    } else if (op->kind == COperation::kMachiningRef) {
      r.bar = op->BarIndex();
      r.cut = op->CutIndex();
    }
    records.push_back(r);
  }
  return records;
}

std::vector<PathSegment> ToolPathSegments(const std::vector<ToolPathRecord>& records,
                                          const std::function<std::optional<Vec3>(int bar, int cut)>& cutEnd) {
  std::vector<PathSegment> segments;
  size_t start = 0;
  while (start < records.size() && records[start].kind != 0) ++start;
  if (start == records.size()) return segments;
  Vec3 previous = records[start].point;
  for (size_t i = 0; i < records.size(); ++i) {
    if (i == start) continue;
    const ToolPathRecord& r = records[i];
    if (r.kind == 0) {
      segments.push_back({previous, r.point, r.arrow != 0});
      previous = r.point;
    } else if (r.kind == 3 && cutEnd) {
      // With points P and Q around a machining that ends at E, the segment drawn is E to Q; if
      // cutEnd answers none, it is P to Q.
      if (const auto end = cutEnd(r.bar, r.cut)) previous = *end;
    }
  }
  return segments;
}

std::vector<ColouredLine> ToolMoveMarkerLines(const std::vector<CToolMove>& moves) {
  std::vector<ColouredLine> lines;
  // Starting at 1 leaves empty and single-move lists without lines and makes the look back at i -
  // 1 valid.
  for (size_t i = 1; i < moves.size(); ++i) {
    const ToolMoveCoordinates p = moves[i - 1].GetCoordinates();
    const bool big = moves[i].Kind() == 0 || moves[i].GetCoordinates().moveCode == 2;
    // The later move chooses the length, the earlier one supplies angles and position. With B = 90
    // and C = 0 the offset (-20, 0, 0) turns to (0, 20, 0). B must be applied before C, as the two
    // turns do not commute.
    const Vec3 tip = Rotated(Rotated({big ? -20.0 : -6.0, 0, 0}, p.b, 0, 0, -1), p.c, 0, 1, 0);
    const Vec3 at{p.x, p.y, p.z};
    lines.push_back({at, at + tip, big ? std::array<float, 3>{1, 1, 0} : std::array<float, 3>{0, 1, 0}});
  }
  return lines;
}

std::vector<ColouredLine> ToolMoveAxisLines(const std::vector<CToolMove>& moves) {
  std::vector<ColouredLine> lines;
  lines.reserve(moves.size());
  for (const CToolMove& m : moves) {
    const ToolMoveCoordinates c = m.GetCoordinates();
    const Vec3 at = GlFramePoint(c.x, c.y, c.z);
    // The stroke starts along z: with B = 90 and C = 0, a kind 0 move's (0, 0, 20) becomes (0, 20,
    // 0).
    const Vec3 tip = Rotated(Rotated({0, 0, m.Kind() == 0 ? 20.0 : 10.0}, -c.b, 1, 0, 0), c.c, 0, 1, 0);
    std::array<float, 3> colour{1, 0, 0};
    if (m.Kind() == 0) colour = {1, 1, 0};
    else if (m.Kind() == 1) colour = {1, 1, 1};
    else if (m.Kind() == 2) colour = {0, 1, 0};
    lines.push_back({at, at + tip, colour});
  }
  return lines;
}

}  // namespace glscene
