/*
 * Turns the machinings of a piece into the sequence the machine follows, in two passes.
 * BuildOperationList walks the operations, keeps track of where the head last stood, and puts
 * positionings, tool changes and clamp layouts in front of each machining that has a path.
 * BuildToolMoves then expands that list into moves, splitting turns of the head and shifting
 * machining positions by their origin. Both passes find machinings by piece and cut, and both
 * update the caller's clamp positions as layouts are reached.
 */
#include "machine/tool_paths.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace machine {

namespace {

// Two bytes of count and two of gap come before the positions, hence the 4 taken off the block.
constexpr size_t kMaxClampsInOperation = (COperation::kBlockSize - 4) / 4;

Point MovePoint(const CToolMove& m, const Point& origin) {
  const ToolMoveCoordinates c = m.GetCoordinates();
  return {c.x + origin.x, c.y + origin.y, c.z + origin.z};
}

std::unique_ptr<COperation> Positioning(const Point& p, double b, double c) {
  return std::make_unique<COperation>(std::array<double, 5>{p.x, p.y, p.z, b, c});
}

// The machinings by piece and machining index, the first of equal ones kept: a lookup per
// operation would otherwise walk the whole list.
class MachiningIndex {
 public:
  // emplace leaves an existing key alone, which is what keeps the first of equals. The pointers
  // refer into ms, so the vector must not change while the index lives.
  explicit MachiningIndex(const std::vector<MachiningPath>& ms) {
    byKey_.reserve(ms.size());
    for (const MachiningPath& m : ms) byKey_.emplace(Key(m.piece, m.cut), &m);
  }
  const MachiningPath* Find(const COperation& op) const {
    const auto it = byKey_.find(Key(op.BarIndex(), op.CutIndex()));
    return it == byKey_.end() ? nullptr : it->second;
  }

 private:
  static uint64_t Key(int piece, int cut) {
    return static_cast<uint64_t>(static_cast<uint32_t>(piece)) << 32 | static_cast<uint32_t>(cut);
  }
  std::unordered_map<uint64_t, const MachiningPath*> byKey_;
};

// Where the head stands between two machinings.
struct HeadAt {
  Point point;
  double b = 0, c = 0;
  std::string tool;
  bool valid = false;
};

class ListBuilder {
 public:
  ListBuilder(const MachineProcessor& p, std::vector<int32_t>& clamps, const OperationSettings& s)
      : p_(p), clamps_(clamps), settings_(s) {}

  std::vector<std::unique_ptr<COperation>> out;
  std::unique_ptr<COperation> pendingClamps;

  // Connects two machinings that use the same tool: go to the travel height, let a waiting clamp
  // layout happen, cross to the new start at that height, then go to the start itself. Nothing is
  // added when position and angles already agree and no layout waits.
  void SameTool(const HeadAt& prev, const Point& s, double bn, double cn) {
    const Point& pp = prev.point;
    const double clearance = std::max(p_.SafeHeight(prev.tool, prev.b, pp.y),
                                      p_.SafeHeight(prev.tool, bn, s.y));
    const double approach = p_.ApproachHeight(prev.tool, s.y);
    if (s == pp && bn == prev.b && cn == prev.c && !pendingClamps) return;
    // The travel height is the start's own y unless a clamp is in the way between the two x
    // positions, which asks for the larger of both safe heights. A change of angle replaces either
    // with the approach height.
    double travel = s.y;
    for (int32_t clamp : clamps_)
      if (p_.ClampInTheWay(clamp / 1000.0, pp.x, s.x)) travel = clearance;
    if (bn != prev.b || cn != prev.c) travel = approach;
    out.push_back(Positioning({pp.x, travel, pp.z}, prev.b, prev.c));
    if (pendingClamps) {
      // The first clamp that moves; -1 when none does, then the layout has nothing to do.
      const int k = FirstMovedClamp(*pendingClamps);
      if (k >= 0) {
        const double x = (clamps_[k] + settings_.clampGrip) / 1000.0;
        out.push_back(Positioning({x, travel, pp.z}, prev.b, prev.c));
        TakeClamps();
      }
      pendingClamps.reset();
    }
    out.push_back(Positioning({s.x, travel, s.z}, bn, cn));
    out.push_back(Positioning(s, bn, cn));
  }

  // Connects to a machining with another tool: go to height h, turn to the change angles, change,
  // then cross at h to the new start. The steps are gathered first so that repeats can be dropped.
  void ToolChange(const HeadAt& prev, const Point& s, double bn, double cn,
                  const std::string& tool, int16_t piece, int16_t cut) {
    const Point& pp = prev.point;
    double h = 0, bt = 0, ct = 0;
    p_.ToolChangePosition(tool, pp.y, h, bt, ct);
    std::vector<std::unique_ptr<COperation>> c;
    c.push_back(Positioning(pp, prev.b, prev.c));
    c.push_back(Positioning({pp.x, h, pp.z}, prev.b, prev.c));
    c.push_back(Positioning({pp.x, h, pp.z}, bt, ct));
    c.push_back(std::make_unique<COperation>(tool, piece, cut));
    // A clamp layout waiting for the next connection moves the clamps while the tool changes.
    if (pendingClamps) {
      if (FirstMovedClamp(*pendingClamps) >= 0) {
        c.push_back(std::make_unique<COperation>(*pendingClamps));
        ReachClamps();
      }
      pendingClamps.reset();
    }
    c.push_back(Positioning({pp.x, h, pp.z}, bt, ct));
    c.push_back(Positioning({s.x, h, s.z}, bn, cn));
    c.push_back(Positioning(s, bn, cn));
    const COperation* last = nullptr;
    for (auto& op : c) {
      // If the head already stands at h with the change angles, the first three positionings are
      // equal and one remains. The two around the tool change stay, since the change lies between
      // them.
      if (last && op->IsEqual(*last)) continue;
      last = op.get();
      out.push_back(std::move(op));
    }
  }

 private:
  // A clamp that the current positions do not have yet counts as moved.
  int FirstMovedClamp(const COperation& op) const {
    const std::vector<int32_t> to = ClampPositions(op);
    for (size_t k = 0; k < to.size(); ++k)
      if (k >= clamps_.size() || clamps_[k] != to[k]) return static_cast<int>(k);
    return -1;
  }
  void TakeClamps() {
    out.push_back(std::make_unique<COperation>(*pendingClamps));
    ReachClamps();
  }
  void ReachClamps() {
    const std::vector<int32_t> to = ClampPositions(*pendingClamps);
    if (clamps_.size() < to.size()) clamps_.resize(to.size(), 0);
    std::copy(to.begin(), to.end(), clamps_.begin());
  }

  const MachineProcessor& p_;
  std::vector<int32_t>& clamps_;
  const OperationSettings& settings_;
};

}  // namespace

Point MachiningPath::Start() const { return moves.empty() ? origin : MovePoint(moves.front(), origin); }
Point MachiningPath::End() const { return moves.empty() ? origin : MovePoint(moves.back(), origin); }

// i must lie in 0..180; the negated test also turns away NaN, and b and c are then left untouched.
// With o at 100, an i of 120 gives b 60 and c 370, wrapped to 10, while an i of 60 gives b 60 and
// c 190. At most one turn of 360 is taken off c.
bool ConvertAngles(double i, double o, double& b, double& c) {
  if (!(i >= 0 && i <= 180)) return false;
  if (i > 90) {
    c = o + 270;
    b = 180 - i;
  } else if (i == 90) {
    c = o + 270;
    b = 90;
  } else {
    c = o + 90;
    b = i;
  }
  if (c >= 360) c -= 360;
  return true;
}

COperation ClampOperation(const std::vector<int32_t>& positions) {
  COperation op = COperation::Start();
  const size_t n = std::min(positions.size(), kMaxClampsInOperation);
  const auto count = static_cast<int16_t>(n);
  std::memcpy(op.data1.data(), &count, sizeof count);
  for (size_t k = 0; k < n; ++k) std::memcpy(op.data1.data() + 4 + 4 * k, &positions[k], 4);
  return op;
}

std::vector<int32_t> ClampPositions(const COperation& op) {
  int16_t count = 0;
  std::memcpy(&count, op.data1.data(), sizeof count);
  // A negative count reads as none and a too large one is cut to the capacity, so the copies stay
  // inside the block.
  const size_t n = std::clamp<size_t>(count < 0 ? 0 : static_cast<size_t>(count), 0, kMaxClampsInOperation);
  std::vector<int32_t> v(n);
  for (size_t k = 0; k < n; ++k) std::memcpy(&v[k], op.data1.data() + 4 + 4 * k, 4);
  return v;
}

void BuildOperationList(COperationList& ops, int pieceIndex,
                        const std::vector<MachiningPath>& machinings, const MachineProcessor& p,
                        std::vector<int32_t>& clamps, const OperationSettings& settings) {
  bool hasMachinings = false;
  for (const auto& op : ops.items) hasMachinings |= op->kind == COperation::kMachiningRef;
  // A list that already has machining references keeps its own selection and order; only one
  // without them is filled from the enabled machinings of the piece.
  if (!hasMachinings)
    for (const MachiningPath& m : machinings)
      if (m.enabled && m.piece == pieceIndex)
        ops.items.push_back(std::make_unique<COperation>(static_cast<int16_t>(pieceIndex),
                                                         static_cast<int16_t>(m.cut)));
  if (ops.items.empty()) return;
  const MachiningIndex index(machinings);
  ListBuilder b(p, clamps, settings);
  b.out.reserve(ops.items.size());
  HeadAt prev;
  for (size_t i = 0; i < ops.items.size(); ++i) {
    std::unique_ptr<COperation>& op = ops.items[i];
    if (op->kind == COperation::kStart) {
      if (i == 0) {
        // A layout at the head of the list tells where the clamps stand at the start, so it
        // replaces the caller's positions. Later ones wait for the next machining with a path, and
        // a newer one replaces one still waiting.
        clamps = ClampPositions(*op);
        b.out.push_back(std::move(op));
      } else {
        b.pendingClamps = std::move(op);
      }
      continue;
    }
    if (op->kind != COperation::kMachiningRef) {
      b.out.push_back(std::move(op));
      continue;
    }
    const MachiningPath* m = index.Find(*op);
    // A machining without a path has nothing for the head to reach.
    if (!m || !m->enabled || m->moves.empty()) {
      b.out.push_back(std::move(op));
      continue;
    }
    const Point s = m->Start();
    // No earlier position is known for the first machining, so the head is taken to be at the safe
    // height over its start. prev.tool is still empty, so a named tool leads to a tool change.
    if (!prev.valid) {
      prev.point = {s.x, p.SafeHeight(m->tool, m->startB, s.y), s.z};
      prev.b = m->startB;
      prev.c = m->startC;
      prev.valid = true;
    }
    if (prev.tool == m->tool)
      b.SameTool(prev, s, m->startB, m->startC);
    else
      b.ToolChange(prev, s, m->startB, m->startC, m->tool, op->BarIndex(), op->CutIndex());
    b.out.push_back(std::move(op));
    prev.point = m->End();
    prev.b = m->endB;
    prev.c = m->endC;
    prev.tool = m->tool;
  }
  if (prev.valid) {
    const Point up{prev.point.x, p.SafeHeight(prev.tool, prev.b, prev.point.y), prev.point.z};
    b.out.push_back(Positioning(up, prev.b, prev.c));
    b.out.push_back(Positioning(up, 0, 0));
  }
  // A layout still waiting has no machining left to serve and is dropped.
  b.pendingClamps.reset();
  ops.items = std::move(b.out);
}

// A positive speed or feed of the machining replaces the tool's, a negative one is a percentage of
// it, and zero takes the tool's own. With tool speed 6000 and feed 5, machining values of -80 and
// -50 give speed 4800, factor 5 x 10 x 0.5 = 25 and feed 25 x 4800 / 1000 = 120.
ToolChangeValues ToolChangeFor(const MachiningPath& m, const ToolValues& t) {
  ToolChangeValues v;
  v.toolNumber = t.number;
  if (m.spindleSpeed > 0)
    v.spindleSpeed = m.spindleSpeed;
  else if (m.spindleSpeed < 0 && t.spindleSpeed != 0)
    v.spindleSpeed = static_cast<int32_t>(std::lround(t.spindleSpeed * std::fabs(m.spindleSpeed) / 100.0));
  else
    v.spindleSpeed = t.spindleSpeed;
  if (m.feed > 0)
    v.feedFactor = m.feed;
  else if (m.feed < 0 && t.feed != 0)
    v.feedFactor = t.feed * 10.0 * std::fabs(m.feed) / 100.0;
  else
    v.feedFactor = t.feed * 10.0;
  v.feed = v.feedFactor * v.spindleSpeed / 1000.0;
  if (t.kind == 3)
    v.thirdValue = 0;
  else if (m.thirdValue > 0)
    v.thirdValue = m.thirdValue;
  else if (m.thirdValue < 0 && t.thirdValue != 0)
    v.thirdValue = std::fabs(m.thirdValue) * t.thirdValue / 100.0;
  else
    v.thirdValue = t.thirdValue;
  v.firstValue = m.firstValue > 0 ? m.firstValue : static_cast<int16_t>(t.firstValue);
  v.secondValue = t.secondValue;
  return v;
}

namespace {

class MoveBuilder {
 public:
  MoveBuilder(const MachineProcessor& p, bool rtcp, ToolMoves& into) : r(into), p_(p), rtcp_(rtcp) {
    r.moves.clear();
    r.toolChanges.clear();
  }
  ToolMoves& r;

  void Reserve(size_t n) {
    r.moves.reserve(n);
    r.toolChanges.reserve(n);
  }
  // The move gets an empty entry in toolChanges at its own index; the two lists must grow together
  // for the indices to match.
  void Append(CToolMove m) {
    r.moves.push_back(std::move(m));
    r.toolChanges.emplace_back();
    if (r.moves.back().IsPosition()) lastMotion_ = r.moves.size() - 1;
  }
  void AppendToolChange(CToolMove m, const ToolChangeValues& v) {
    r.moves.push_back(std::move(m));
    r.toolChanges.push_back(v);
    tool_ = v;
    hasTool_ = true;
  }

  // A positioning, with the head's turn split into steps of at most one degree.
  void Position(int32_t index, const CToolMove& to) {
    if (lastMotion_ != kNone) {
      CToolMove from = r.moves[lastMotion_];
      CToolMove target = to;
      // Without rtcp the steps are interpolated in the processor's converted coordinates and then
      // converted back, using the values of the latest tool change. With rtcp the coordinates are
      // used as they are.
      if (!rtcp_) {
        p_.Convert(from, hasTool_ ? &tool_ : nullptr);
        p_.Convert(target, hasTool_ ? &tool_ : nullptr);
      }
      ToolMoveCoordinates a = from.GetCoordinates();
      const ToolMoveCoordinates b = target.GetCoordinates();
      // From 10 to 350 the start becomes 370, so the head turns back 20 degrees instead of 340
      // forward.
      if (b.b - a.b > 180) a.b += 360;
      const int n = std::max(static_cast<int>(std::trunc(std::fabs(b.b - a.b))),
                             static_cast<int>(std::trunc(std::fabs(b.c - a.c))));
      // The loop stops before n because the target itself is appended afterwards, unconverted: a
      // turn of 3 degrees gives two steps in between.
      for (int w = 1; w < n; ++w) {
        const double f = static_cast<double>(w) / n;
        auto lerp = [f](double u, double v) { return u + (v - u) * f; };
        CToolMove mid(CToolMove::kPosition4, index, 2, lerp(a.x, b.x), lerp(a.y, b.y),
                      lerp(a.z, b.z), lerp(a.b, b.b), lerp(a.c, b.c), kMaxLinearSpeed, 7);
        if (!rtcp_) p_.ConvertBack(mid, hasTool_ ? &tool_ : nullptr);
        Append(mid);
      }
    }
    Append(to);
  }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  const MachineProcessor& p_;
  bool rtcp_;
  size_t lastMotion_ = kNone;
  ToolChangeValues tool_;
  bool hasTool_ = false;
};

}  // namespace

ToolMoves BuildToolMoves(const COperationList& ops, const std::vector<MachiningPath>& machinings,
                         const MachineProcessor& p, bool rtcp, std::vector<int32_t>& clamps) {
  ToolMoves moves;
  BuildToolMoves(ops, machinings, p, rtcp, clamps, moves);
  return moves;
}

void BuildToolMoves(const COperationList& ops, const std::vector<MachiningPath>& machinings,
                    const MachineProcessor& p, bool rtcp, std::vector<int32_t>& clamps, ToolMoves& moves) {
  MoveBuilder b(p, rtcp, moves);
  const MachiningIndex index(machinings);
  size_t expected = ops.items.size();
  for (const MachiningPath& m : machinings) expected += m.moves.size();
  // The head's turns between positionings come in steps of a degree.
  double lastB = 0, lastC = 0;
  for (const auto& op : ops.items) {
    if (op->kind != COperation::kPositioning) continue;
    const auto v = op->Values();
    // Only a guess for the room: a turn beyond two rounds (or no number) counts as two rounds.
    const double turn = std::max(std::fabs(v[3] - lastB), std::fabs(v[4] - lastC));
    expected += static_cast<size_t>(turn >= 0 && turn < 720 ? turn : 720);
    lastB = v[3], lastC = v[4];
  }
  b.Reserve(expected);
  bool firstClamps = true;
  for (size_t n = 0; n < ops.items.size(); ++n) {
    const COperation& op = *ops.items[n];
    const auto i = static_cast<int32_t>(n);
    switch (op.kind) {
      case COperation::kPositioning: {
        const auto v = op.Values();
        b.Position(i, CToolMove(CToolMove::kPosition0, i, 2, v[0], v[1], v[2], v[3], v[4],
                                kMaxLinearSpeed, 7));
        break;
      }
      case COperation::kNamedStep: {
        ToolValues tool;
        p.LookUpTool(op.Text(), tool);
        MachiningPath none;
        COperation ref(op.Value1(), op.Value2());
        const MachiningPath* m = index.Find(ref);
        b.AppendToolChange(CToolMove(i, op.Text(), tool.number), ToolChangeFor(m ? *m : none, tool));
        break;
      }
      case COperation::kStart: {
        const std::vector<int32_t> to = ClampPositions(op);
        if (clamps.size() < to.size()) clamps.resize(to.size(), 0);
        for (size_t k = 0; k < to.size(); ++k) {
          // The first layout sends a move for each of its clamps, even one that seems to be in
          // place; later layouts send only those that change.
          if (!firstClamps && clamps[k] == to[k]) continue;
          b.Append(CToolMove::ClampMove(i, static_cast<int16_t>(k), to[k]));
          clamps[k] = to[k];
        }
        firstClamps = false;
        break;
      }
      case COperation::kMachiningRef: {
        const MachiningPath* m = index.Find(op);
        if (!m || !m->enabled) break;
        for (const CToolMove& src : m->moves) {
          if (!src.IsPosition()) {
            b.Append(src);
            continue;
          }
          // The positions are relative to the machining's origin and take the index of this
          // operation. They are not split, but the last one becomes the start of the next
          // positioning.
          const ToolMoveCoordinates c = src.GetCoordinates();
          b.Append(CToolMove(src.Kind(), i, c.moveCode, c.x + m->origin.x, c.y + m->origin.y,
                             c.z + m->origin.z, c.b, c.c, c.speed, c.secondCode));
        }
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace machine
