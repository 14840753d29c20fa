/*
 * Turns one recognised feature into staged machinings. CreateFeatureMachinings checks sizes and
 * angles, lets the collision test correct depth and direction, loads the macro of the feature's
 * kind, fills its parameters and depth passes, and picks a tool: from the tap records, the sink
 * records or the external best-tool function. Tapped and countersunk holes may get a pre-drilling,
 * a changed copy of the main cut staged before it. Cuts stay in unique_ptr until Stage takes them,
 * so a refusal on the way frees them. The comparison functions look for equal cuts already on the
 * bar.
 */
#include "recognition/feature_machinings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <gp.hxx>
#include <gp_Ax2.hxx>
#include <gp_Lin.hxx>

#include "core/messages.h"
#include "core/reals.h"
#include "core/runtime_data.h"
#include "ldt/qutensile.h"
#include "model/geometry/discharge_cuts.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/paths.h"
#include "recognition/holes.h"
#include "recognition/recognition_run.h"

namespace recognition {

namespace {

// The depth settings of one group of options, so the depth calculation need not know which kind of
// hole they came from.
struct DepthSection {
  double addDepth, startDepth, maxStep, safeDistance;
};

DepthSection SectionOf(const CadImportSettingsData& o, int cutOrigin) {
  switch (cutOrigin) {
    case kOriginManualHole:
      return {o.ManualHoleAddDepth, o.ManualHoleStartDepth, o.ManualHoleMaxStepDepth, o.ManualHoleSafeDistance};
    case kOriginBlindHole:
      return {o.ManualBlindHoleAddDepth, o.ManualBlindHoleStartDepth, o.ManualBlindHoleMaxStepDepth,
              o.ManualBlindHoleSafeDistance};
    // Any origin other than the two manual ones uses the automatic hole settings.
    default:
      return {o.AutoHoleAddDepth, o.AutoHoleStartDepth, o.AutoHoleMaxStepDepth, o.AutoHoleSafeDistance};
  }
}

bool SizesWithinLimits(const RecognisedFeature& f, double minD, double maxD) {
  // Both limits are inclusive.
  auto in = [&](double v) { return v >= minD && v <= maxD; };
  switch (f.Kind) {
    case kNoFeature: return false;
    case kHole: return in(f.Size1);
    case kPocket:
      // Size2 must not exceed Size1, and the corner radius Size3 must leave a straight part on the
      // shorter side. The radius is held against half the diameter limits: 4 to 20 allows radii
      // from 2 to 10.
      return f.Size2 <= f.Size1 && 2 * f.Size3 < f.Size2 && f.Size3 >= 0.5 * minD && f.Size3 <= 0.5 * maxD;
    case kSlot: return in(f.Size2);
    case kLockSlot: return in(f.Size2) && in(f.Size3);
    // A plain bore passes without a size test; otherwise the second diameter is the one checked.
    case kCountersink: return IsPlainBore(f.HoleData) || in(f.HoleData.secondDiameter);
    case kTapped: return in(f.Aux1);
    default: return true;
  }
}

bool FileExists(const std::string& windowsPath) {
  std::error_code ec;
  // With the error code a path that cannot be examined gives false here, not an exception from the
  // file test.
  return std::filesystem::is_regular_file(platform::ToHostPath(windowsPath), ec);
}

// Parameter values and types of a kind, in LAV order; the count.
int KindParameters(const RecognisedFeature& f, double values[4], int types[4]) {
  // The values are written to the macro by position, so their order here is a contract with the
  // LAV file. Type 0 goes with the rotation and with the second size of an arc, type 1 with the
  // other sizes. An unlisted kind writes nothing and returns 0.
  switch (f.Kind) {
    case kHole:
    case kCountersink:
    case kTapped: values[0] = f.Size1, types[0] = 1; return 1;
    case kPocket:
    case kLockSlot:
      values[0] = f.Rotation, values[1] = f.Size1, values[2] = f.Size2, values[3] = f.Size3;
      types[0] = 0, types[1] = types[2] = types[3] = 1;
      return 4;
    case kSlot:
      values[0] = f.Rotation, values[1] = f.Size1, values[2] = f.Size2;
      types[0] = 0, types[1] = types[2] = 1;
      return 3;
    case kArc:
      values[0] = f.Rotation, values[1] = f.Size1, values[2] = f.Size2, values[3] = f.Size3;
      types[0] = 0, types[1] = 1, types[2] = 0, types[3] = 1;
      return 4;
    default: return 0;
  }
}

void SetParameters(QCut& cut, const double* values, const int* types, int count) {
  if (!cut.Lav.params) return;
  // Stops at the shorter of the two counts, so values the macro has no place for are dropped.
  for (int i = 0; i < count && i < cut.Lav.paramCount; ++i) {
    (*cut.Lav.params)[i].value = values[i];
    (*cut.Lav.params)[i].type = types[i];
  }
}


// Assigns the tool chosen for the request; the cut is marked as having none otherwise.
void AssignTool(RecognitionRun& run, QCut& cut, FeatureToolRequest request) {
  std::string filter = run.options.recog.RecognitionToolList;
  // A list shorter than two characters counts as empty. The filter then becomes a list to avoid,
  // naming the document's tools of kinds 2 and 4, the countersinks and taps, which are chosen by
  // functions of their own.
  if (filter.size() < 2) {
    filter = "#AVOID#";
    if (run.tools)
      for (int kind : {2, 4})
        for (const auto& t : *run.tools)
          if (t->kind == kind) filter += ";" + t->name;
  }
  std::string name;
  // The call also brings the request's B angle into one turn, so the trace below shows the angle
  // that was really asked for.
  const int found = ChooseToolForFeature(name, filter, run, request);
  run.Trace(std::string(44, '#'));
  run.Trace("Chiamata a GetBestTool");
  run.Trace(run.options.toolTable);
  run.Trace("MaxDrill = " + std::to_string(request.MaxDrill));
  run.Trace("ID_Macchina = " + std::to_string(request.MachineId));
  run.Trace("TipoLav = " + std::to_string(request.Kind));
  run.Trace("BAngle = " + std::to_string(request.BAngle));
  run.Trace("Filtro = " + filter);
  run.Trace("Risultato: = " + std::to_string(found));
  run.Trace("Utensile assegnato = " + name);
  run.Trace(std::string(44, '#'));
  // The name must also exist in the document's own tools; one found only by the external function
  // is treated as no tool.
  const QUtensile* tool = (found && run.tools) ? FindToolByName(*run.tools, name) : nullptr;
  if (!tool) {
    run.WarnOnce("IDS_TOOL_NOT_ASSIGNED");
    cut.tools[0] = ToolEntry{};
    cut.toolCount = 0;
    // A missing tool does not refuse the machining: the caller goes on and the cut can be staged
    // with this flag set.
    cut.noToolFlag = 1;
    return;
  }
  cut.tools[0] = ToolEntry{};
  // Names are stored with at most 40 characters, which is why ToolKindOf shortens both sides
  // before it compares them.
  cut.tools[0].name = tool->name.substr(0, 40);
  cut.tools[0].diameter = tool->sectionCount > 0 ? tool->diameters[0] : 0;
  cut.tools[0].length = tool->totalLength;
  cut.tools[0].onHolder = !tool->angleHead.empty() && tool->angleHead != "None";
  cut.toolCount = 1;
  cut.noToolFlag = 0;
}

// Whether a tap's value matches the hole's: within the last digit of MATCH_PRECISION when the
// tolerance is on, else below one unit of it.
bool TapValueMatches(const CadImportSettingsData& o, double a, double b) {
  return o.TappedHoleEnableMatchTolerance ? RealNearlyEqual(o.TappedHoleMatchPrecision, a, b)
                                          : RealEqual(o.TappedHoleMatchPrecision, a, b);
}

}  // namespace

TapChoice ChooseTapTool(const RecognitionRun& run, const RecognisedFeature& f) {
  const CadImportSettingsData& o = run.options.recog;
  // A known pre-drill diameter in Aux4 decides the match; without one the thread diameter in Aux1
  // does. The pitch in Aux2 has to match in both cases.
  const bool byPredrill = RoundTo(f.Aux4, 2) > 0;
  // Indexed by category 1 to 3, with the lower category preferred when the choice is made.
  const TapToolRecord* best[4] = {};
  int category[4] = {};
  for (const TapToolRecord* r : run.toolLists.tapTools) {
    // Records without a tool drop out here, so the caller may dereference the tool of a chosen
    // record.
    if (r->status <= 0 || !r->valid || !r->tool) continue;
    if (!TapValueMatches(o, r->pitch, f.Aux2)) continue;
    if (byPredrill ? !TapValueMatches(o, GetTapPredrillDiameter(*r, r->threadMill), f.Aux4)
                   : !TapValueMatches(o, r->threadDiameter, f.Aux1))
      continue;
    int c = r->threadMill ? 3 : 2;
    // For a through hole a record with thread length 0 moves to category 1, thread mills included,
    // and so comes before the others.
    if (f.IsThrough && EqualAt(r->threadLength, 0, 2)) c = 1;
    best[c] = r;  // a later match replaces an earlier one
    category[c] = c;
  }
  TapChoice choice;
  for (int c = 1; c <= 3 && !choice.record; ++c) {
    if (!best[c]) continue;
    const TapToolRecord& r = *best[c];
    choice.record = &r;
    choice.category = category[c];
    choice.nominal = r.threadDiameter;
    choice.predrill = GetTapPredrillDiameter(r, r.threadMill);
    choice.addDepth = r.addDepth;
    // A through hole in category 2 or 3 gets the length negated, 20 becoming -20; category 1 keeps
    // it as it is.
    choice.threadLength = f.IsThrough && c != 1 ? -r.threadLength : r.threadLength;
    // Only category 3 gives a code of 1, which makes the caller add a pre-drilling even when the
    // record's own pre-hole is off.
    choice.predrillCode = c == 3 ? 1 : -1;
    choice.special = r.special;
  }
  return choice;
}

namespace {

// The companion tool of a tapped or countersunk hole, taken as the document has it.
void SetCompanionTool(QCut& cut, const QUtensile& tool, int kind) {
  // Unlike AssignTool this makes no search and gives no warning. The subKind set here is reset to
  // 0 by MakePredrill in its copy.
  cut.tools[0] = ToolEntry{};
  cut.tools[0].name = tool.name.substr(0, 40);
  cut.tools[0].diameter = tool.diameters[0];
  cut.tools[0].length = tool.totalLength;
  cut.toolCount = 1;
  cut.noToolFlag = 0;
  cut.subKind = static_cast<uint8_t>(kind);
}

// Without the companion's tool only the drilling is made (when it has a diameter).
void StagePredrillAlone(RecognitionRun& run, const QCut& main, const RecognisedFeature& drill,
                        const RecognisedFeature& f, int cutOrigin, double diameter);

// Whether a cone wider than the hole's top meets the piece over the entry: lines along the axis
// from eight points of its rim at the entry.
bool SinkRimMeetsPiece(RecognitionRun& run, const RecognisedFeature& f, double diameter) {
  const gp_Ax2 frame(f.Origin, f.Direction);
  const gp_Vec x(frame.XDirection()), y(frame.YDirection());
  for (int i = 0; i < 8; ++i) {
    // The points lie at 22.5, 67.5 degrees and so on, 45 apart, measured from the X direction of
    // the frame.
    const double a = (i + 0.5) * M_PI / 4;
    const gp_Pnt p = f.Origin.Translated(x * (0.5 * diameter * std::cos(a)) + y * (0.5 * diameter * std::sin(a)));
    for (double w : run.SolidCrossings(gp_Lin(p, f.Direction)))
      if (w > 1e-3) return true;
  }
  return false;
}

// The countersink tool for the hole, with the depth it goes down to and the diameter it makes:
// among the records whose cone makes the hole and, wider than its top, stays clear of the piece,
// the smallest tool that covers the hole's top, else the largest of those that make part of it.
// `predrill` goes off for a hole along the bar whose entry lies on a face at the bar's end.
const QUtensile* ChooseSinkTool(RecognitionRun& run, const RecognisedFeature& f, double& depth, double& diameter,
                                bool& predrill) {
  const HoleSurfaceData& h = f.HoleData;
  predrill = true;
  // The callback may be unset, in which case the pre-drilling stays on.
  if (run.onBarEndFace && f.Direction.IsParallel(gp::DX(), 0.001) && run.onBarEndFace(f.Origin))
    predrill = false;
  const SinkToolRecord* best[2] = {nullptr, nullptr};  // by partial flag
  double bestDepth[2] = {0, 0}, bestDiameter[2] = {0, 0};
  for (const SinkToolRecord* r : run.toolLists.sinkTools) {
    double d = 0, dia = 0;
    uint8_t partial = 0;
    // A record that does not fit the hole, or whose diameter rounds to 0, is passed over.
    if (!MatchSinkToolToHole(d, *r, partial, dia, 2 * h.outerRadius, 2 * h.boreRadius, f.Depth, h.extraDepth) ||
        RoundTo(dia, 4) <= 0)
      continue;
    const double top = 2 * h.outerRadius;
    // Only a cone wider than the hole's top can touch material beside it, so the costlier rim test
    // is limited to that case.
    if (RoundTo(top, 4) > 0 && RoundTo(dia - top, 4) > 0 && SinkRimMeetsPiece(run, f, dia)) continue;
    const int k = partial ? 1 : 0;
    const double diff = RoundTo(dia - bestDiameter[k], 4);
    // Among tools that cover the top, 10 beats 12; among partial ones, 8 beats 6. At equal
    // diameter the later record replaces the earlier.
    if (!best[k] || diff == 0 || (k == 1 ? diff > 0 : diff < 0)) best[k] = r, bestDepth[k] = d, bestDiameter[k] = dia;
  }
  // A partial tool is taken only when none covers the whole top. Depth and diameter are written
  // only when a tool is found.
  const int k = best[0] ? 0 : 1;
  if (!best[k]) return nullptr;
  depth = bestDepth[k], diameter = bestDiameter[k];
  return best[k]->tool;
}

// The pre-drilling of a tapped hole: a copy of the main machining with the drill diameter; null
// when its depth is outside the limits.
QCut* MakePredrill(RecognitionRun& run, const QCut& main, const RecognisedFeature& f, int cutOrigin,
                   double diameter) {
  // The values -1 ask for the added depth from the settings and for no limit. The last pass is
  // negative, so its sign is turned before it is held against the depth limits.
  const DepthPasses passes = ComputeFeatureDepthPasses(run, cutOrigin, f.IsThrough, f.Depth, -1, -1);
  if (-passes.last < run.options.recog.MinDepth || -passes.last > run.options.recog.MaxDepth) return nullptr;
  // The copy brings along position, angles and macro; depth, diameter and tool are then replaced.
  // The caller owns the returned pointer.
  auto* copy = new QCut(run.bar, main);
  SetFeatureDepthRepetition(run, cutOrigin, nullptr, *copy, f.IsThrough, f.Depth, -1, -1);
  // Cuts the diameter to thousandths: 8.4996 becomes 8.499. The nudge of 0.01 keeps 6.8 from
  // becoming 6.799 when its stored value is slightly low.
  const double d = std::trunc(diameter * 1000 + (diameter > 0 ? 0.01 : -0.01)) / 1000;
  const double v[1] = {d};
  const int t[1] = {1};
  SetParameters(*copy, v, t, 1);
  RecognisedFeature drill = f;
  // The request is made for a plain hole, because the feature's own kind would ask for a tapping
  // or countersinking tool.
  drill.Kind = kHole;
  drill.Size1 = d;
  AssignTool(run, *copy, MakeToolRequest(drill, run.options.machineId, run.options.recog.HasLowerToolhead != 0));
  copy->subKind = 0;
  copy->EvaluateLav(0);
  copy->UpdateAxisDirections(true);
  return copy;
}

// `drill` supplies the depth to bore and `f` is the feature recorded with the cut; for a
// countersink they differ. Nothing is staged for a diameter that rounds to 0, a depth outside the
// limits or an equal existing cut.
void StagePredrillAlone(RecognitionRun& run, const QCut& main, const RecognisedFeature& drill,
                        const RecognisedFeature& f, int cutOrigin, double diameter) {
  if (RoundTo(diameter, 4) <= 0) return;
  std::unique_ptr<QCut> alone(MakePredrill(run, main, drill, cutOrigin, diameter));
  if (alone && !FindEqualCut(run, *alone)) run.Stage(alone.release(), f);
}

}  // namespace

// Places the cut at the feature's origin (the piece point (x, z, -y) of the solid point) with
// its head angles.
void PlaceFeatureCut(QCut& cut, const RecognisedFeature& f, double bPrecision, double cPrecision) {
  cut.position.mode = 0;
  cut.position.start.offset = f.Origin.X();
  cut.offsetH.offset = f.Origin.Z();
  cut.offsetW.offset = -f.Origin.Y();
  cut.sectionRepeat.mode = 0;
  cut.alpha = CutAlphaOfB(NormalizeBAngle(f.BAngle, bPrecision));
  // A C angle smaller than the precision becomes exactly 0, so noise from the direction does not
  // turn the head.
  cut.beta = std::fabs(f.CAngle) < cPrecision ? 0 : NormalizeCAngle(f.CAngle, cPrecision);
  cut.sideCode = f.ApproachSide;
  // Must follow the two angles, since the axis directions are renewed for the angles just set.
  cut.UpdateAxisDirections(true);
}

// Works out the passes without touching a cut, so MakePredrill can test the depth before it makes
// a copy. A blind depth of 20 with 2 added gives a total of 22; with a start of 3 and a step of 10
// the count is trunc(2.5) + 2 = 4 and the last value is -22.
DepthPasses ComputeFeatureDepthPasses(const RecognitionRun& run, int cutOrigin, bool isThrough,
                                      double depth, double addDepth, double limit) {
  const DepthSection s = SectionOf(run.options.recog, cutOrigin);
  DepthPasses p;
  p.depth = depth;
  // An added depth of 0 or more is taken as given, 0 included; a negative one asks for the
  // setting.
  if (RoundTo(addDepth, 4) >= 0) {
    p.addDepth = addDepth;
  } else {
    p.addDepth = s.addDepth;
    // With only 2 left beyond the bottom and a setting of 5, 80 percent of the 2 is used, 1.6, so
    // the tool stops short of the limit.
    if (limit >= 0 && limit < s.addDepth) p.addDepth = 0.8 * limit;
  }
  // A through hole gets no added depth, whichever value was found above.
  const double total = depth + (isThrough ? 0 : p.addDepth);
  p.step = s.maxStep;
  // Without a positive step the count is 2, which also avoids a division by zero.
  p.count = s.maxStep > 0 ? static_cast<int>(std::trunc((total + s.startDepth) / s.maxStep)) + 2 : 2;
  p.start = RoundTo(s.startDepth, run.options.digitsPrec);
  p.last = -RoundTo(total, run.options.digitsPrec);
  p.safeDistance = s.safeDistance;
  return p;
}

// Writes the computed passes into the cut. Calling it again simply replaces them, which the tapped
// and countersink branches rely on once their tool is known.
void SetFeatureDepthRepetition(const RecognitionRun& run, int cutOrigin, DepthPasses* values,
                               QCut& cut, bool isThrough, double depth, double addDepth, double limit) {
  const DepthPasses p = ComputeFeatureDepthPasses(run, cutOrigin, isThrough, depth, addDepth, limit);
  cut.depthRepeat.mode = 2;
  cut.depthRepeat.start.offset = p.start;
  cut.depthRepeat.endV.offset = p.last;
  cut.depthRepeat.countV.offset = p.count;
  cut.clearance = p.safeDistance;
  if (values) *values = p;
}

std::string BuildToolFilter(const std::string& filter, const std::string& sep,
                            const std::string& operatorSideTool, const std::string& machineSideTool) {
  std::string side;
  for (const std::string* t : {&operatorSideTool, &machineSideTool})
    if (!t->empty()) side += *t + sep;
  // With no filter to extend, the result is the separator alone, or an avoid list such as
  // "#AVOID#;S1;" for a side tool S1.
  if (filter.size() < 2) return side.empty() ? sep : "#AVOID#" + sep + side;
  std::string out = filter;
  // A filter without the mark is a list of allowed tools, so side tools are taken out of it; one
  // with the mark is a list to avoid, so they are added.
  if (out.find("#AVOID#") == std::string::npos) {
    // Side tools are never chosen by the general choice.
    for (const std::string* t : {&operatorSideTool, &machineSideTool}) {
      if (t->empty()) continue;
      const std::string needle = sep + *t;
      for (size_t at = out.find(needle); at != std::string::npos; at = out.find(needle, at)) {
        const size_t after = at + needle.size();
        // Removes whole names only. With side tool S1, "D6;S1;D8" becomes "D6;D8", while ";S10"
        // stays because the next character is not a separator.
        if (after == out.size() || out.compare(after, sep.size(), sep) == 0) out.erase(at, needle.size());
        else at = after;
      }
    }
  } else if (!side.empty()) {
    // A separator must stand between the last name and the added ones, or the two would run
    // together.
    if (out.size() < sep.size() || out.compare(out.size() - sep.size(), sep.size(), sep) != 0) out += sep;
    out += side;
  }
  return out;
}

int ChooseToolForFeature(std::string& name, const std::string& filter, const RecognitionRun& run,
                         FeatureToolRequest& request) {
  // The angle counts in thousandths of a degree, so -90000 becomes 270000. One turn is added or
  // taken off, and the caller's request is changed.
  if (request.BAngle < 0) request.BAngle += 360000;
  if (request.BAngle >= 360000) request.BAngle -= 360000;
  // A function set on the run goes before the one in the tool library; with neither, the answer is
  // 0, the same as for no tool found.
  BestToolFunction best = run.bestTool;
  if (!best && cpdata) {
    auto it = cpdata->ToolLibrary.Entries.find("GetBestTool");
    if (it != cpdata->ToolLibrary.Entries.end()) best = reinterpret_cast<BestToolFunction>(it->second);
  }
  if (!best) return 0;
  // The buffer starts zeroed, and strnlen limits the read to its size, so a name that fills it
  // completely is still read within bounds.
  char buffer[64] = {};
  const std::string f = BuildToolFilter(filter, ";");
  // Called through the library's own type: a call through another one is undefined.
  const ToolRequest asked{request.MachineId, request.Kind,     request.BAngle,
                          request.CAngle,    request.MaxDrill, request.Flag};
  // Only the low 16 bits of the result count. When they are 0, `name` is left as it was.
  const int r = static_cast<int16_t>(best(buffer, run.options.toolTable.c_str(), &asked, f.c_str()));
  if (r) name.assign(buffer, strnlen(buffer, sizeof buffer));
  return r;
}

// Needs a bar on the run, as it reads both of its cut lists unchecked. The result points into
// those lists and stays owned by the bar.
const QCut* FindEqualCut(const RecognitionRun& run, const QCut& cut) {
  // Folds an angle into 0 to 360, so -90 and 270 compare as equal.
  auto fold = [](double a) {
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360 : a;
  };
  auto same = [&](const QCut& o) {
    // The cut itself, excluded cuts and cuts with a discharge mark do not count as existing.
    if (&o == &cut || o.excluded || o.dischargeMark) return false;
    if (o.Lav.name != cut.Lav.name) return false;
    if (!EqualAt(o.position.start.offset, cut.position.start.offset, 2) ||
        !EqualAt(o.offsetH.offset, cut.offsetH.offset, 2) || !EqualAt(o.offsetW.offset, cut.offsetW.offset, 2))
      return false;
    if (!EqualAt(fold(o.alpha), fold(cut.alpha), 2) || !EqualAt(fold(o.beta), fold(cut.beta), 2)) return false;
    // Compares only the parameters both cuts have; with the same macro name the counts normally
    // agree.
    const int n = std::min(o.Lav.paramCount, cut.Lav.paramCount);
    for (int i = 0; i < n && o.Lav.params && cut.Lav.params; ++i)
      if (!EqualAt((*o.Lav.params)[i].value, (*cut.Lav.params)[i].value, 2)) return false;
    return true;
  };
  for (const auto* list : {&run.bar->cuts2, &run.bar->cuts})
    for (const QCut* o : *list)
      if (o && same(*o)) return o;
  return nullptr;
}

namespace {

// Tool kinds of the document's tool list.
constexpr int kCountersinkTool = 2, kTapTool = 4;

// The kind of the machining's first tool in the document's tool list; -1 when it is not there.
int ToolKindOf(const RecognitionRun& run, const QCut& cut) {
  if (!run.tools || cut.toolCount <= 0) return -1;
  const std::string name = cut.tools[0].name.substr(0, 40);
  for (const auto& t : *run.tools)
    if (t && t->name.substr(0, 40) == name) return t->kind;
  // Also the answer for a cut without a tool, so such a cut is judged by its macro's kind in
  // MatchKindOf.
  return -1;
}

// The kind a machining stands for: its macro's, or the countersink or tapping its tool makes.
int MatchKindOf(const RecognitionRun& run, const QCut& cut) {
  const int tool = ToolKindOf(run, cut);
  // The tool decides first, because the macro's own kind does not tell a countersunk or tapped
  // hole from a plain one.
  return tool == kCountersinkTool ? kCountersink : tool == kTapTool ? kTapped : cut.Lav.kind;
}

double FirstParameter(const QCut& c) { return c.Lav.params && c.Lav.paramCount > 0 ? (*c.Lav.params)[0].value : 0; }

gp_Vec ToolDirection(const QCut& c) {
  double d[3];
  c.GetToolDirection(d);
  return gp_Vec(d[0], d[1], d[2]);
}

}  // namespace

// Tells whether an existing cut already makes this feature, in two steps: the same point, angles
// and first parameter, or else the same axis with depths that meet. Unlike FindEqualCut it can
// match cuts entered at different points.
bool CutsMatch(const RecognitionRun& run, const QCut& existing, const QCut& cut, const RecognisedFeature& feature) {
  const bool sameKind = MatchKindOf(run, cut) == feature.Kind;
  // Base points and tool directions in the view frame, the solid's and so the feature's.
  double a[3], b[3];
  existing.GetBaseViewPoint(a);
  cut.GetBaseViewPoint(b);
  const bool samePoint = EqualAt(a[0], b[0], 2) && EqualAt(a[1], b[1], 2) && EqualAt(a[2], b[2], 2);
  const bool sameParameter = EqualAt(FirstParameter(existing), FirstParameter(cut), 2);
  if (samePoint && EqualAt(existing.alpha, cut.alpha, 2) && EqualAt(existing.beta, cut.beta, 2) && sameParameter)
    return sameKind;
  // The looser test on the axis needs the same kind and a direction to measure against.
  if (!sameKind || feature.Direction.XYZ().Modulus() == 0) return false;
  const gp_Vec dir(feature.Direction);
  const gp_Vec between(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
  const double length = between.Magnitude();
  // Angle raises an exception on a zero vector, so coinciding points skip the test and count as
  // being on the axis.
  if (length > gp::Resolution()) {
    const double angle = between.Angle(dir);
    const bool parallel = angle < 0.01 || angle > M_PI - 0.01;
    // The length times the sine is the distance between the two axes. Points 10 apart at 0.02 rad
    // are about 0.2 off, so the holes are separate.
    if (!parallel && length * std::sin(angle) >= 0.01) return false;
  }
  const gp_Vec d1 = ToolDirection(existing), d2 = ToolDirection(cut);
  // Two cuts on one axis made from opposite sides are not taken as the same.
  if (d1.Magnitude() > gp::Resolution() && d2.Magnitude() > gp::Resolution() && d1.IsOpposite(d2, 0.001)) return false;
  if (!samePoint) {
    const bool along = length > gp::Resolution() && between.Angle(dir) < 0.01;
    const double reach = along ? -existing.depthRepeat.endV.offset : -cut.depthRepeat.endV.offset;
    // The depth must exceed the distance between the points: 10 apart with a depth of 10 or less
    // means two separate holes on one axis.
    if (RoundTo(reach, 4) <= RoundTo(length, 4)) return false;
  }
  // An existing countersink matches without an equal first parameter; other tools need the same
  // one.
  return ToolKindOf(run, existing) == kCountersinkTool || sameParameter;
}

bool IsDuplicateOfExistingCut(const RecognitionRun& run, const QCut& cut, const RecognisedFeature& feature,
                              int* group) {
  // Set first, so the caller reads -1 on every path that finds no match, also when the check is
  // switched off.
  if (group) *group = -1;
  if (!run.options.recog.DeleteDuplicates || !run.bar) return false;
  for (const auto* list : {&run.bar->cuts, &run.bar->cuts2})
    for (const QCut* o : *list)
      if (o && o != &cut && CutsMatch(run, *o, cut, feature)) {
        if (group) *group = o->groupLink;
        return true;
      }
  return false;
}

std::string ResultMessageSuffix(int code) {
  const char* key = code == kAlreadyExisting ? "IDS_ALREADY_EXISTING"
                    : code == kDischarged    ? "IDS_CUT_DISCHARGED"
                    : code == kRefused       ? "IDS_TOOL_NOT_ASSIGNED"
                                             : nullptr;
  // Codes other than these three give an empty text, so the suffix can be appended without a test.
  return key ? " ( " + GetMessageText(key) + " )" : "";
}

std::string FormatFeatureResult(int result, int kind) {
  std::string text = "[ " + GetMessageText(FeatureLabelKey(kind)) + " ] ";
  if (result > 0) return text;
  // Any other code that is not positive gets the message about the tool, whatever the reason for
  // the refusal was.
  const char* key = result == kAlreadyExisting ? "IDS_ALREADY_EXISTING"
                    : result == kDischarged    ? "IDS_CUT_DISCHARGED"
                                               : "IDS_TOOL_NOT_ASSIGNED";
  return text + GetMessageText(key);
}

namespace {

// Where the collision test starts, from the feature's origin: a point of the material the tool
// removes. An arc is tested in the middle of its width at its start; a pocket at the centre of a
// corner arc, since its centre may lie on an island left standing inside it.
gp_Vec CollisionTestShift(const RecognisedFeature& f) {
  // With Size1 = 50 and Size3 = 10 the test starts 55 along the reference direction.
  if (f.Kind == kArc) return gp_Vec(f.RefDirection) * (f.Size3 / 2 + f.Size1);
  if (f.Kind != kPocket) return gp_Vec(0, 0, 0);
  const double larger = std::max(f.Size1, f.Size2), smaller = std::min(f.Size1, f.Size2);
  // A pocket with sharp corners has no radius, so a quarter of its smaller side, at most 0.5,
  // keeps the point inside.
  const double inset = f.Size3 > 0 ? f.Size3 : std::min(0.5, smaller / 4);
  const gp_Vec along(f.RefDirection), across = gp_Vec(f.Direction).Crossed(along);
  if (across.Magnitude() < 1e-9) return gp_Vec(0, 0, 0);
  // A pocket of 40 by 20 with radius 5 is tested 15 along and 5 across from its centre.
  return along * (larger / 2 - inset) + across.Normalized() * (smaller / 2 - inset);
}

}  // namespace

// Takes the feature by value because depth, direction, origin and sizes are rewritten on the way.
// The checks that need no macro file come first, and the number for a group is fetched only once
// nothing can refuse the cut any more.
int CreateFeatureMachinings(RecognitionRun& run, int cutOrigin, RecognisedFeature f) {
  const CadImportSettingsData& o = run.options.recog;
  if (!run.bar) return kRefused;
  if (f.Depth < o.MinDepth || f.Depth > o.MaxDepth) return kRefused;
  if (!SizesWithinLimits(f, o.MinDiam, o.MaxDiam)) return kRefused;
  switch (AnglesOutOfMachine(f.BAngle, f.CAngle, o.MachiningDirectionCapability, o.HasFrontRearToolhead != 0)) {
    // The counters record how many features a machine with more axes could have made; the feature
    // itself is refused.
    case AxisNeed::FiveAxis: ++run.needFiveAxisCount; return kRefused;
    case AxisNeed::FourAxis: ++run.needFourAxisCount; return kRefused;
    case AxisNeed::None: break;
  }
  const std::string macro = FeatureMacro(f.Kind);
  if (macro.empty()) return kRefused;
  const std::string path = run.options.workFolder + macro;
  if (run.currentPath && run.currentPath->SideCode() != kSideCodeUnset) {
    run.Trace("-------------------------------- - T_E_A in F_T_C");
    if (IsSideCodeTwo(*run.currentPath)) {
      run.currentPath->DiscardFaces();
      return kDischarged;
    }
  }

  // Only a feature whose side is still 0 is tested; a side set by the caller is kept, together
  // with its depth and direction.
  if (f.ApproachSide == 0) {
    if (!o.CheckFeatureIntersection) {
      f.ApproachSide = -1;
    } else {
      const gp_Vec shift = CollisionTestShift(f);
      HoleEnds ends;
      const int code = TestFeatureCollision(run, f.Origin.Translated(shift), f.Direction, f.Depth, ends);
      if (code == -20) return kDischarged;
      if (ends.markerSet) f.EndPoint = ends.marker;
      if (code == 1 || code == 2 || code == 10) {
        // The test ran at a shifted point, so its ends are moved back before they become the
        // feature's origin.
        const gp_Vec back = -shift;
        ends.start.Translate(back);
        ends.end.Translate(back);
        f.Depth = ends.start.Distance(ends.end);
        // The direction runs from the end to the start, out of the hole. At depth 0 the old one is
        // kept, since gp_Dir cannot be made from a zero vector.
        if (f.Depth > 0) f.Direction = gp_Dir(gp_Vec(ends.end, ends.start));
        f.Origin = ends.start;
        // The angles derive from the direction and must be renewed with it, before PlaceFeatureCut
        // reads them.
        SetFeatureAngles(f, o.BAnglePrecision, o.CAnglePrecision);
        // Code 10 also corrects the ends but leaves the through flag as it was.
        if (code != 10) f.IsThrough = 1;
        f.ApproachSide = 1;
      } else {
        f.ApproachSide = -1;
      }
    }
  }
  if (!FileExists(path)) {
    // One box per run; the other features only go to the log.
    run.WarnOnce("IDS_FILE_NOT_FOUND");
    run.Trace(GetMessageText("IDS_FILE_NOT_FOUND") + " " + path);
    return kRefused;
  }
  auto owned = std::make_unique<QCut>(run.bar, path);
  QCut* cut = owned.get();
  PlaceFeatureCut(*cut, f, o.BAnglePrecision, o.CAnglePrecision);
  double limit = -1;
  if (!f.IsThrough && f.ApproachSide == 1) {
    const gp_Pnt bottom = f.Origin.Translated(gp_Vec(f.Direction) * -f.Depth);
    // What is left between the bottom of a blind hole and the end point, measured along the axis
    // only. It caps the added depth in ComputeFeatureDepthPasses; -1 means no cap.
    limit = std::fabs(gp_Vec(bottom, f.EndPoint).Dot(gp_Vec(f.Direction)));
  }
  SetFeatureDepthRepetition(run, cutOrigin, nullptr, *cut, f.IsThrough, f.Depth, -1, limit);
  double values[4] = {0, 0, 0, 0};
  int types[4] = {0, 0, 0, 0};
  int count = KindParameters(f, values, types);
  SetParameters(*cut, values, types, count);

  std::unique_ptr<QCut> predrill;
  if (f.Kind == kTapped) {
    if (!f.ContourFlag) return kRefused;
    const TapChoice tap = ChooseTapTool(run, f);
    if (!tap.record) {
      // Without a tap for the thread only its pre-drilling is made.
      StagePredrillAlone(run, *cut, f, f, cutOrigin, f.Aux4);
      return kRefused;
    }
    // The nominal size of the tap replaces the measured one, so the macro gets the thread's
    // diameter and not that of the modelled hole.
    f.Aux1 = tap.nominal, f.Aux3 = tap.predrill, f.Aux5 = tap.addDepth;
    f.Size1 = tap.nominal;
    if (!tap.special.empty() && cpdata) {
      const std::string special = platform::AppendBackslash(cpdata->WorkFolders.SpecialFolder) + tap.special + ".lav";
      // The special macro is loaded before the parameters and passes are written again, because
      // parsing could otherwise discard them.
      if (FileExists(special)) cut->ParseLav(special);
    }
    count = KindParameters(f, values, types);
    SetParameters(*cut, values, types, count);
    SetFeatureDepthRepetition(run, cutOrigin, nullptr, *cut, f.IsThrough, f.Depth, f.Aux5, -1);
    SetCompanionTool(*cut, *tap.record->tool, kTapped);
    // Holds the pitch in hundredths within one byte: 1.25 gives 125, and 3 would give 300 and is
    // held at 255.
    cut->holeSize = static_cast<uint8_t>(std::clamp(f.Aux2 * 100, 0.0, 255.0));
    // The thread mill's pre-drilling, and a tap's when the user keeps its pre-hole on.
    if ((tap.predrillCode >= 1 || tap.record->preholeEnabled) && RoundTo(f.Aux3, 4) > 0)
      predrill.reset(MakePredrill(run, *cut, f, cutOrigin, f.Aux3));
  } else if (f.Kind == kCountersink) {
    // The countersink and the drilling of its bore, from the entry down to the bore's end.
    RecognisedFeature bore = f;
    // The bore is drilled from the entry, so its depth includes the sink: 5 and 20 give 25.
    bore.Depth = f.HoleData.depth + f.HoleData.extraDepth;
    const double boreDiameter = f.HoleData.secondDiameter;
    double sinkDepth = 0, sinkDiameter = 0;
    bool withPredrill = true;
    const QUtensile* sink = ChooseSinkTool(run, f, sinkDepth, sinkDiameter, withPredrill);
    if (!sink) {
      run.WarnOnce("IDS_TOOL_NOT_ASSIGNED");
      // The bore is still drilled, but the result stays a refusal because the countersink itself
      // is missing.
      StagePredrillAlone(run, *cut, bore, f, cutOrigin, boreDiameter);
      return kRefused;
    }
    f.Depth = sinkDepth, f.Size1 = sinkDiameter;
    count = KindParameters(f, values, types);
    SetParameters(*cut, values, types, count);
    // The added depth is an explicit 0 here: going deeper than the chosen depth would widen the
    // cone beyond the diameter worked out for it.
    SetFeatureDepthRepetition(run, cutOrigin, nullptr, *cut, f.IsThrough, f.Depth, 0, -1);
    SetCompanionTool(*cut, *sink, kCountersink);
    if (withPredrill && RoundTo(boreDiameter, 4) > 0)
      predrill.reset(MakePredrill(run, *cut, bore, cutOrigin, boreDiameter));
  } else {
    AssignTool(run, *cut, MakeToolRequest(f, run.options.machineId, o.HasLowerToolhead != 0));
  }
  cut->EvaluateLav(0);
  // Both this return and the next free the main cut and a prepared pre-drilling together.
  if (FindEqualCut(run, *cut)) return kAlreadyExisting;
  if (run.Discharged(f.Kind, cut)) return kDischarged;
  cut->UpdateAxisDirections(true);
  if (predrill) {
    // The pre-drilling comes first in the group of the tapped hole.
    const auto group = static_cast<uint16_t>(run.bar->GetFirstFreeCutNumber());
    // The shared number ties the two cuts together; IsDuplicateOfExistingCut hands it out as the
    // group of a matching cut.
    predrill->groupLink = cut->groupLink = group;
    predrill->featureTag = cut->featureTag = f.Kind == kCountersink ? "IDS_COUNTERSINK" : "IDS_TAPPING";
    run.Stage(predrill.release(), f);
  }
  run.Stage(owned.release(), f);
  return kMachiningCreated;
}

void AssignShapeTool(RecognitionRun& run, QCut& cut, const RecognisedFeature& f, double mill) {
  const CadImportSettingsData& o = run.options.recog;
  // The largest mill the shape allows, tried from the smallest upwards.
  const QUtensile* tool = nullptr;
  // With a minimum of 4 and a mill of 4.3 the tries are 4.0, 4.1, 4.2 and 4.3. Rounding keeps the
  // error of repeated additions from losing the last one. Each success replaces the one before, so
  // the last found stays.
  for (double d = o.ShapeMinDiam; RoundTo(d - mill, 4) <= 0 && run.tools; d += 0.1) {
    // Built anew for each try, as ChooseToolForFeature may change the request it is given.
    FeatureToolRequest request = MakeToolRequest(f, run.options.machineId, o.HasLowerToolhead != 0, d);
    std::string found;
    if (!ChooseToolForFeature(found, o.RecognitionToolList.size() < 2 ? "" : o.RecognitionToolList, run, request))
      continue;
    const QUtensile* t = FindToolByName(*run.tools, found);
    // A tool more than 0.5 below the smallest shape diameter is not accepted, even when the choice
    // names it.
    if (t && t->sectionCount > 0 && t->diameters[0] >= o.ShapeMinDiam - 0.5) tool = t;
  }
  // Cleared in both cases, so a cut without a tool does not keep an earlier entry.
  cut.tools[0] = ToolEntry{};
  if (tool) {
    cut.tools[0].name = tool->name.substr(0, 40);
    cut.tools[0].diameter = tool->diameters[0];
    cut.tools[0].length = tool->totalLength;
    cut.tools[0].onHolder = !tool->angleHead.empty() && tool->angleHead != "None";
    cut.toolCount = 1;
    cut.noToolFlag = 0;
  } else {
    run.WarnOnce("IDS_TOOL_NOT_ASSIGNED");
    cut.toolCount = 0;
    cut.noToolFlag = 1;
  }
}

}  // namespace recognition
