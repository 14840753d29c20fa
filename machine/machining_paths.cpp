/*
 * Builds the tool centre's path of a machining from its contour. MachiningToolPath splits the
 * contour into chains, takes the pass depths, and then drills, follows or clears each chain;
 * closed outlines are cleared along rings offset inwards, which come from a cache shared between
 * calls. Placing turns local contour points into bar coordinates for each repetition, and
 * PathWriter collects the moves. Walking the repetitions moves a cursor inside the QCut, so a
 * WalkCursor must be alive around such a walk to put it back.
 */
#include "machine/machining_paths.h"

#include <BRepAdaptor_CompCurve.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <BRepBndLib.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <string>

#include "model/lav_contour.h"
#include "model/model_env.h"
#include "model/qcut.h"
#include "platform/numbers.h"

namespace machine {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kMaxRings = 200;

using Ring = std::vector<gp_XY>;

// The repetition walks keep their cursor in the machining: a path built from it leaves them as
// they were.
class WalkCursor {
 public:
  // Restoring in the destructor covers the early returns as well. The object keeps a reference, so
  // the cut must outlive it, and copying is barred because each copy would restore the cursor
  // again.
  explicit WalkCursor(QCut& cut) : cut_(cut) {
    for (int i = 0; i < 3; ++i) saved_[i] = Save(Walk(i));
  }
  ~WalkCursor() {
    for (int i = 0; i < 3; ++i) Restore(Walk(i), saved_[i]);
  }
  WalkCursor(const WalkCursor&) = delete;
  WalkCursor& operator=(const WalkCursor&) = delete;

 private:
  struct Cursor {
    int index, count;
    double first, last, step;
  };
  MultiVector& Walk(int i) { return i == 0 ? cut_.position : (i == 1 ? cut_.sectionRepeat : cut_.depthRepeat); }
  static Cursor Save(const MultiVector& v) { return {v.index, v.count, v.first, v.last, v.step}; }
  static void Restore(MultiVector& v, const Cursor& c) {
    v.index = c.index, v.count = c.count, v.first = c.first, v.last = c.last, v.step = c.step;
  }
  QCut& cut_;
  Cursor saved_[3];
};

double Rad(double deg) { return deg * kPi / 180; }

void AddArc(Ring& points, const LavContourElement& e, double chord) {
  double s = std::atan2(e.sy - e.cy, e.sx - e.cx), t = std::atan2(e.ey - e.cy, e.ex - e.cx);
  // atan2 gives angles within half a turn either side of zero, so an arc across that seam needs a
  // full turn added. Counter-clockwise from 170 to -170 degrees, the end becomes 190 and the sweep
  // 20, not -340.
  if (!e.clockwise && t < s) t += 2 * kPi;
  if (e.clockwise && s < t) s += 2 * kPi;
  const double sweep = t - s, r = std::fabs(e.radius);
  int n = 1;
  // A chord spanning the angle 2a lies r(1 - cos a) from its arc at most, which gives the largest
  // step. For r = 10 and chord = 0.05 the step is about 0.2 rad, so a quarter circle takes 8
  // pieces. An arc no larger than the chord tolerance becomes one piece.
  if (r > chord) n = static_cast<int>(std::ceil(std::fabs(sweep) / (2 * std::acos(1 - chord / r))));
  n = std::clamp(n, 1, 720);
  for (int k = 1; k < n; ++k) {
    const double a = s + sweep * k / n;
    points.emplace_back(e.cx + r * std::cos(a), e.cy + r * std::sin(a));
  }
  // The element's own end point is used rather than a computed one, so rounding cannot open a gap
  // to the next element or spoil the closed test.
  points.emplace_back(e.ex, e.ey);
}

struct Chain {
  Ring points;
  bool drilled = false;
};

// The pen's strokes of the contour, each a run of points (arcs as chords); the same contour
// the machining's solid is made of.
std::vector<Chain> Chains(const QCut& cut, double chord) {
  const double q = ModelEnv::Get().shpRenderQuality > 0 ? ModelEnv::Get().shpRenderQuality : 5.0;
  std::vector<Chain> out;
  for (const LavContourElement& e : InterpretLavContour(cut.Lav, 0.3 / q)) {
    if (e.kind == LavContourElement::Move) {
      // A pen move opens a new chain holding one point. If nothing is drawn from there, the chain
      // stays a single point and is drilled.
      out.emplace_back();
      out.back().points.emplace_back(e.ex, e.ey);
      continue;
    }
    if (out.empty()) out.emplace_back();
    Chain& c = out.back();
    // One drilled element marks the whole chain, which keeps a closed outline from being cleared.
    if (e.segKind == SEG_DRILL) c.drilled = true;
    const gp_XY start(e.sx, e.sy), end(e.ex, e.ey);
    // The start is added only when the chain does not already end there, so joined elements share
    // one point instead of repeating it.
    if (c.points.empty() || (c.points.back() - start).Modulus() > 1e-6) c.points.push_back(start);
    if ((end - start).Modulus() < 1e-9) continue;
    if (e.kind == LavContourElement::Line) c.points.push_back(end);
    else AddArc(c.points, e, chord);
  }
  std::erase_if(out, [](const Chain& c) { return c.points.empty(); });
  return out;
}

// Four points are the least for a closed shape: a triangle with its first point repeated at the
// end.
bool IsClosed(const Ring& r) { return r.size() >= 4 && (r.front() - r.back()).Modulus() < 1e-3; }

Ring RingPoints(const TopoDS_Wire& wire, double chord) {
  Ring out;
  BRepAdaptor_CompCurve curve(wire);
  GCPnts_QuasiUniformDeflection sample(curve, chord);
  // An empty result makes OffsetRings stop with the rings it already has.
  if (!sample.IsDone()) return out;
  for (int i = 1; i <= sample.NbPoints(); ++i) {
    const gp_Pnt p = sample.Value(i);
    out.emplace_back(p.X(), p.Y());
  }
  // The first point is repeated when the sampling did not return to it, so the tool goes all the
  // way round the ring.
  if (!out.empty() && (out.front() - out.back()).Modulus() > 1e-6) out.push_back(out.front());
  return out;
}

Bnd_Box BoxOf(const TopoDS_Shape& s) {
  Bnd_Box b;
  BRepBndLib::Add(s, b);
  return b;
}

// The rings that clear a closed outline, outermost first: the outline offset inwards by the
// tool radius, then by a further step each, until nothing is left. `plunge` is where the tool
// goes down: the outline's centre when it lies within the first ring, else the innermost ring's
// first point. No ring: the tool is as wide as the outline and drills its centre.
std::vector<Ring> OffsetRings(const Ring& outline, double r, double step, double chord, gp_XY& plunge) {
  std::vector<Ring> rings;
  BRepBuilderAPI_MakePolygon polygon;
  // The last point repeats the first and is left out; Close adds the edge back to the start.
  for (size_t i = 0; i + 1 < outline.size(); ++i) polygon.Add(gp_Pnt(outline[i].X(), outline[i].Y(), 0));
  polygon.Close();
  if (!polygon.IsDone()) return rings;
  BRepBuilderAPI_MakeFace makeFace(polygon.Wire(), Standard_True);
  if (!makeFace.IsDone()) return rings;
  const TopoDS_Face face = makeFace.Face();
  GProp_GProps g;
  BRepGProp::SurfaceProperties(face, g);
  const gp_Pnt centre = g.CentreOfMass();
  // Set before any ring is tried, so that when none fits the caller still drills the centre.
  plunge = {centre.X(), centre.Y()};
  double xmin, ymin, zmin, xmax, ymax, zmax;
  BoxOf(face).Get(xmin, ymin, zmin, xmax, ymax, zmax);
  TopoDS_Face first;
  double sense = -1;
  try {
    for (int k = 0; k < kMaxRings; ++k) {
      // With a radius of 5 and a step of 6, a square of 50 gets rings at 5, 11, 17 and 23 inside
      // the wall; 29 is past the middle and ends the loop.
      const double d = r + k * step;
      Ring one;
      TopoDS_Wire wire;
      // Without a tool radius the first ring is the outline itself, and no offset is computed.
      if (d < 1e-6) {
        one = outline;
        wire = polygon.Wire();
      } else {
        BRepOffsetAPI_MakeOffset offset(face, GeomAbs_Arc);
        offset.Perform(sense * d);
        if (k == 0 && offset.IsDone() && !offset.Shape().IsNull()) {
          // The inside of a face is one sign or the other depending on its orientation.
          double a, b, c, e, f, h;
          BoxOf(offset.Shape()).Get(a, b, c, e, f, h);
          // A box larger than the outline's shows that the offset went outwards. The sign is
          // turned round once, on the first ring, and kept for the later ones.
          if (e - a > xmax - xmin + 1e-6 || f - b > ymax - ymin + 1e-6) {
            sense = -sense;
            offset.Perform(sense * d);
          }
        }
        if (!offset.IsDone() || offset.Shape().IsNull()) break;
        TopExp_Explorer ex(offset.Shape(), TopAbs_WIRE);
        if (!ex.More()) break;
        wire = TopoDS::Wire(ex.Current());
        // A collapsed offset may come back as anything: a ring must lie the offset inside.
        double a, b, c, e, f, h;
        BoxOf(wire).Get(a, b, c, e, f, h);
        const double tol = 1e-3 + chord;
        if (a < xmin + d - tol || e > xmax - d + tol || b < ymin + d - tol || f > ymax - d + tol) break;
        one = RingPoints(wire, chord);
      }
      if (one.size() < 3) break;
      if (k == 0) {
        // The first ring bounds where the tool centre may go, so it is kept as a face for the test
        // of the plunge point.
        BRepBuilderAPI_MakeFace inner(wire, Standard_True);
        if (inner.IsDone()) first = inner.Face();
      }
      rings.push_back(std::move(one));
      // Without a positive step each further pass would give the same ring again, up to kMaxRings
      // times.
      if (step <= 0) break;
    }
  } catch (const Standard_Failure&) {
    // The offsets made so far are the rings.
  }
  if (rings.empty()) return rings;
  bool inside = false;
  if (!first.IsNull()) {
    // The centre of mass of an L-shaped outline can lie outside the outline, and plunging there
    // would cut the wrong material. The innermost ring's first point is used then, which is also
    // where the clearing starts.
    BRepClass_FaceClassifier classify(first, gp_Pnt2d(plunge.X(), plunge.Y()), 1e-6);
    inside = classify.State() == TopAbs_IN;
  }
  if (!inside) plunge = rings.back().front();
  return rings;
}

// The offsets are the costly part and a bar repeats its macros: the rings of the outlines seen
// last are kept, by outline, tool radius, step and chord.
std::vector<Ring> ClearingRings(const Ring& outline, double r, double step, double chord, gp_XY& plunge) {
  struct Entry {
    std::vector<Ring> rings;
    gp_XY plunge;
  };
  static std::mutex mutex;
  static std::map<std::string, Entry> cache;
  // Numbers enter the key with six decimals, so outlines that agree to that precision share an
  // entry. Everything that shapes the rings must be part of the key.
  std::string key = platform::FormatFixed(r, 6) + " " + platform::FormatFixed(step, 6) + " " + platform::FormatFixed(chord, 6);
  for (const gp_XY& p : outline) key += " " + platform::FormatFixed(p.X(), 6) + "," + platform::FormatFixed(p.Y(), 6);
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = cache.find(key); it != cache.end()) {
      // The plunge point is stored with the rings because a hit skips the code that would work it
      // out.
      plunge = it->second.plunge;
      return it->second.rings;
    }
  }
  // The offsets are computed without the lock, so other threads are not held up. Two threads may
  // compute the same outline; the later one then stores an equal result.
  std::vector<Ring> rings = OffsetRings(outline, r, step, chord, plunge);
  std::lock_guard<std::mutex> lock(mutex);
  // At 256 entries the whole cache is dropped. Callers hold copies of the rings, so this does not
  // affect them.
  if (cache.size() >= 256) cache.clear();
  cache[key] = {rings, plunge};
  return rings;
}

// Local points of the contour (its plane, z out of the material) to the bar's frame relative
// to the base point, at every repetition, as the machining's solid is placed.
class Placing {
 public:
  explicit Placing(QCut& cut) {
    const ModelEnv& env = ModelEnv::Get();
    // At an inclination of 90 or 270 the orientation is ignored, which also lets the twist below
    // apply to such cuts.
    const double b = (cut.alpha == 90 || cut.alpha == 270) ? 0 : cut.beta;
    double head = cut.Lav.headAngle;
    if ((env.machineType == 13 || env.machineType == 17) && std::fabs(b) > 90) head += 180;
    gp_Trsf turn;
    if (cut.Lav.kind != 28 && cut.Lav.kind != 29) turn.SetRotation(gp::OZ(), Rad(head));
    gp_Trsf tilt, spin;
    tilt.SetRotation(gp::OX(), Rad(90 - cut.alpha));
    spin.SetRotation(gp::OZ(), Rad(b));
    // The rightmost factor acts first: the contour is turned in its own plane, then tilted about
    // X, then spun about Z. Another order would give a different placing.
    orient_ = spin * tilt * turn;
    const bool twist = env.enableTwistXy && b == 0 && (cut.twistAngle1 != 0 || cut.twistAngle2 != 0);
    const auto B = cut.NewBasePnt3d();
    const auto E = cut.depthRepeat.NewPnt3d();
    const double ex = E ? E->x : 0, ey = E ? E->y : 0, ez = E ? E->z : 0;
    auto po = cut.position.FirstRepetitionPnt3d();
    while (po) {
      auto ps = cut.sectionRepeat.FirstRepetitionPnt3d();
      while (ps) {
        // The view frame's point of the solid, then back to the bar's frame.
        const double vx = ps->x + po->x + ex;
        const double vy = -(ps->z + B->z + ez + (twist ? po->z : 0));
        const double vz = ps->y + B->y + ey + (twist ? po->y : 0);
        // A repetition with a coordinate that is not finite is left out, so Count can be lower
        // than the number of steps walked.
        if (std::isfinite(vx) && std::isfinite(vy) && std::isfinite(vz)) at_.emplace_back(vx - B->x, vy, vz);
        // The walk goes on only while the vector repeats and its index is not 0; a vector that
        // does not repeat gives one placing.
        if (!(cut.sectionRepeat.mode > 0 && cut.sectionRepeat.index != 0)) break;
        ps = cut.sectionRepeat.NextRepetitionPnt3d();
      }
      if (!(cut.position.mode > 0 && cut.position.index != 0)) break;
      po = cut.position.NextRepetitionPnt3d();
    }
    baseY_ = B->y;
    baseZ_ = B->z;
  }
  size_t Count() const { return at_.size(); }
  // `z` is positive out of the material, and `repetition` must be below Count.
  gp_XYZ Point(size_t repetition, const gp_XY& p, double z) const {
    gp_XYZ v(p.X(), p.Y(), z);
    orient_.Transforms(v);
    v += at_[repetition];
    // Back from the view frame: its z is the bar's height, and its y is the bar's z reversed. The
    // base added in the constructor is taken off again, so a section offset of 30 in y comes out
    // as 30 whatever the base is.
    return {v.X(), v.Z() - baseY_, -v.Y() - baseZ_};
  }

 private:
  gp_Trsf orient_;
  std::vector<gp_XYZ> at_;
  double baseY_ = 0, baseZ_ = 0;
};

class PathWriter {
 public:
  PathWriter(double b, double c) : b_(b), c_(c) {}
  // Class 7 has no colour of its own in SegmentColour, so unless highlighted a rapid keeps the
  // previous one.
  void Rapid(const gp_XYZ& p) { Add(CToolMove::kPosition0, 2, p, 7); }
  void Feed(const gp_XYZ& p) { Add(CToolMove::kPathPoint, 1, p, 0); }
  std::vector<CToolMove> moves;

 private:
  void Add(uint16_t kind, int32_t code, const gp_XYZ& p, int16_t segmentClass) {
    moves.emplace_back(kind, 0, code, p.X(), p.Y(), p.Z(), b_, c_, 0.0, segmentClass);
  }
  double b_, c_;
};

}  // namespace

std::vector<double> PassDepths(QCut& cut) {
  WalkCursor keep(cut);
  auto first = cut.depthRepeat.FirstRepetitionPnt3d();
  auto last = cut.depthRepeat.LastRepetitionPnt3d();
  double D = 0;
  if (first && last) D = std::hypot(first->x - last->x, first->y - last->y, first->z - last->z);
  // Written as a negated comparison so that NaN also falls back to 0.01.
  if (!(D >= 0.01) || !std::isfinite(D)) D = 0.01;
  const int n = cut.depthRepeat.count - 1;
  std::vector<double> out;
  if (cut.depthLevelCount == 0) {
    // A count of 4 gives 3 passes, so a depth of 30 is cut at 10, 20 and 30. A count of 1 or less
    // still gives one pass at full depth.
    const int passes = std::clamp(n, 1, 1000);
    for (int k = 1; k <= passes; ++k) out.push_back(D * k / passes);
    return out;
  }
  // Depth levels: each machines from the level before it to its own, unless it has no material.
  const double z0 = cut.depthRepeat.start.EvaluateValue(0);
  double prev = z0;
  for (int i = 0; i < std::min(std::max(n, 0), 10); ++i) {
    const DepthLevel& level = cut.depthLevels[i];
    // The deeper end of the level counts: from a start of 0, levels at -5 and -12 give depths 5
    // and 12. A skipped level adds no depth but still moves `prev` on.
    if (!(level.flags & 0x1)) out.push_back(std::max(std::fabs(prev - z0), std::fabs(level.z - z0)));
    prev = level.z;
  }
  std::sort(out.begin(), out.end());
  // unique compares neighbours only, so the sort has to come first.
  out.erase(std::unique(out.begin(), out.end(), [](double a, double b) { return std::fabs(a - b) < 1e-6; }), out.end());
  return out;
}

double ToolRadius(const QCut& cut) {
  if (cut.toolCount > 0 && cut.tools[0].diameter > 0) return cut.tools[0].diameter / 2;
  return std::fabs(cut.Lav.maxDrill) / 2;
}

std::vector<CToolMove> MachiningToolPath(QCut& cut, double b, double c, const PathSettings& s) {
  if (cut.IsMuted() || cut.IsBlade() || cut.Lav.kind == -1 || cut.Lav.SaveCompiled.empty()) return {};
  const std::vector<Chain> chains = Chains(cut, s.chord);
  if (chains.empty()) return {};
  const std::vector<double> depths = PassDepths(cut);
  if (depths.empty()) return {};
  WalkCursor keep(cut);
  const Placing place(cut);
  const double r = ToolRadius(cut), clear = cut.clearance > 0 ? cut.clearance : s.clearance;
  // The lower limit keeps the rings moving inwards when the tool has no radius; with a radius of 5
  // and the default setting the step is 6.
  const double step = std::max(2 * r * s.stepOver, 0.1);
  PathWriter w(b, c);
  for (const Chain& chain : chains) {
    const bool point = chain.points.size() == 1;
    const PathShape shape = point ? PathShape::Drill
                            : (IsClosed(chain.points) && !chain.drilled && cut.Lav.kind != 0 ? PathShape::Clear
                                                                                            : PathShape::Follow);
    gp_XY plunge = chain.points.front();
    std::vector<Ring> rings;
    // The rings depend on the chain alone, so they are made once and reused for each repetition
    // and depth.
    if (shape == PathShape::Clear) rings = ClearingRings(chain.points, r, step, s.chord, plunge);
    for (size_t rep = 0; rep < place.Count(); ++rep) {
      for (double depth : depths) {
        // Follows the last point fed to, so that the closing rapid leaves from above the place
        // where the cut ended.
        gp_XY at = plunge;
        auto feed = [&](const gp_XY& p) {
          w.Feed(place.Point(rep, p, -depth));
          at = p;
        };
        w.Rapid(place.Point(rep, plunge, clear));
        feed(plunge);
        // Starts at 1 because the plunge already went to point 0. A drilled point runs neither
        // loop, which leaves a plunge and a retract.
        if (shape == PathShape::Follow)
          for (size_t i = 1; i < chain.points.size(); ++i) feed(chain.points[i]);
        // The rings from the inside out, the last one at the wall.
        for (auto ring = rings.rbegin(); ring != rings.rend(); ++ring)
          for (const gp_XY& p : *ring) feed(p);
        w.Rapid(place.Point(rep, at, clear));
      }
    }
  }
  return std::move(w.moves);
}

}  // namespace machine
