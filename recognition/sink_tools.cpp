/*
 * Derives the cone of each countersink tool from its steps, lets values stored in the ini file
 * override it, and decides whether the cone can cut a given countersunk hole. FillSinkToolRecord
 * is the centre: it reads the tool's own view, then the stored fields, works out length or tip
 * from the other, and builds two reshaped copies of the tool. The matching and formatting
 * functions only read those views, so a record has to be filled first. BuildRecognitionToolLists
 * fills records for a run's tools and keeps the usable ones, which the lists own until they are
 * cleared.
 */
#include "recognition/sink_tools.h"

#include <cmath>
#include <numbers>

#include "core/messages.h"
#include "core/reals.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "ldt/qutensile.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "recognition/recognition_records.h"

namespace recognition {

namespace {

constexpr int kMillKind = 0;
constexpr int kSinkKind = 2;
constexpr int kBladeKind = 3;
constexpr int kTapKind = 4;
constexpr double kDeg = 180.0 / std::numbers::pi;
constexpr double kTipLength = 0.01;

bool Zero4(double v) { return EqualAt(v, 0, 4); }
// Turns a value that counts as zero at 4 digits into an exact 0, so that the sign tests after it
// are not decided by rounding noise.
double Z4(double v) { return Zero4(v) ? 0 : v; }
// Within these limits half the angle lies between 0.5 and 75 degrees, which keeps the tangents and
// sines taken by the callers positive and finite.
bool AngleInRange(double angle) { return angle >= 1 && angle <= 150; }

std::string MainIni() { return cpdata ? cpdata->RecognitionIniPath : std::string(); }
std::string OldIni() { return cpdata ? cpdata->MachineRecognitionIniPath : std::string(); }

void Release(QUtensile*& tool) {
  delete tool;
  tool = nullptr;
}

// "enabled angle pointed length tip" (integer, real, integer, real, real): fields read from the left
// up to the first that is not a number; returns how many were read.
int ParseSinkFields(std::string_view text, uint8_t& enabled, double& angle, uint8_t& pointed, double& length,
                    double& tip) {
  // `used` is how many characters the last parse consumed, and 0 means no number was there. "1
  // 90.00 0" therefore returns 3 and "1 90.00 0 3.00 4.00" returns 5.
  size_t used = 0;
  const long e = platform::ParseLongPrefix(text, &used);
  if (used == 0) return 0;
  enabled = e != 0;
  text.remove_prefix(used);
  angle = platform::ParseRealPrefix(text, &used);
  if (used == 0) return 1;
  text.remove_prefix(used);
  const long p = platform::ParseLongPrefix(text, &used);
  if (used == 0) return 2;
  pointed = p != 0;
  text.remove_prefix(used);
  length = platform::ParseRealPrefix(text, &used);
  if (used == 0) return 3;
  text.remove_prefix(used);
  tip = platform::ParseRealPrefix(text, &used);
  return used == 0 ? 4 : 5;
}

}  // namespace

// Full cone angle from the right triangle of half the diameter difference and the length. D = 10,
// d = 0, L = 5 gives w = 5, r = 7.071 and 2 * 45 = 90 degrees. A tip of 0 is accepted as a sharp
// point.
double ComputeSinkAngle(double D, double d, double L) {
  if (!Zero4(d) && d <= 0) return -3;
  if (Zero4(L) || L < 0) return -2;
  if (EqualAt(D, d, 4) || d > D) return -1;
  const double w = (D - d) / 2;
  const double r = std::sqrt(w * w + L * L);
  if (r <= 0) return r;
  return 2 * std::acos(L / r) * kDeg;
}

double SinkAngleOfCone(double w, double h) {
  if (Zero4(h) || h < 0) return -1;
  return 2 * std::acos(h / std::sqrt((w / 2) * (w / 2) + h * h)) * kDeg;
}

bool IsAtMostTenth(double x) { return EqualAt(x, 0.1, 4) || x < 0.1; }

// Tip left after going down L along the cone: D = 10, angle 90 and L = 3 give 10 - 2 * 3 * 1 = 4.
// For a pointed tool L is an output instead, replaced by the full cone length.
double ComputeSinkTipDiameter(uint8_t& pointed, double& L, uint8_t& changed, double D, double angle) {
  changed = 0;
  if (D <= 0 || Zero4(D)) return -3;
  if (!AngleInRange(angle)) return -2;
  const double t = std::tan(angle / 2 / kDeg);
  auto pointedLength = [&] {
    const double l = (D / 2) / t;
    if (!EqualAt(l, L, 4)) changed = 1;
    L = l;
    return kTipLength;
  };
  if (pointed) return pointedLength();
  if (L <= 0) return -1;
  const double d = D - 2 * L * t;
  // A remaining tip of 0.1 or less turns the tool into a pointed one. With D = 10 and angle 90, L
  // = 4.97 leaves 0.06, so L becomes 5 and the tip 0.01.
  if (d > 0.1) return d;
  if (D / 2 <= 0) return -1;
  pointed = 1;
  pointedLength();
  changed = 1;
  return kTipLength;
}

// The reverse of ComputeSinkTipDiameter: the length at which the cone narrows to the tip. D = 10,
// tip = 4 and angle 90 give w = 3, slant s = 4.243 and length 3. A pointed tool is measured down
// to diameter 0, although its tip is reported as 0.01.
double ComputeSinkLengthLimit(double& tip, uint8_t& pointed, uint8_t& changed, double D, double angle) {
  changed = 0;
  if (D <= 0 || Zero4(D)) return -3;
  if (!AngleInRange(angle)) return -2;
  double used = tip;
  if (pointed) {
    if (!EqualAt(tip, kTipLength, 4) || tip > 0.1) changed = 1;
    tip = kTipLength;
    used = 0;
  } else if (IsAtMostTenth(tip)) {
    pointed = 1, changed = 1;
    tip = kTipLength;
    used = 0;
  }
  const double w = (D - used) / 2;
  if (w <= 0) return -1;
  const double s = w / std::sin(angle / 2 / kDeg);
  return std::sqrt(s * s - w * w);
}

// With `release` 0 the two owned tools are forgotten without being deleted, so that value suits
// only records that hold none, such as one just created.
void ResetSinkToolRecord(SinkToolRecord& r, uint8_t release) {
  if (release) {
    Release(r.derivedTool);
    Release(r.derivedToolCopy);
  }
  r = SinkToolRecord{};
  r.status = -1;
}

void DeleteSinkToolRecord(SinkToolRecord* r) {
  if (!r) return;
  ResetSinkToolRecord(*r, 1);
  delete r;
}

bool ApplySinkDataToTool(QUtensile& t, const SinkToolView& used) {
  bool inserted = false;
  if (t.sectionCount == 3) {
    // Steps 1 and 2 move up to 2 and 3, from the top down so that neither is overwritten before it
    // is copied. This frees slot 1 for the tip, which takes the kind of step 0. The caller must
    // make sure there is room for the extra section.
    for (int i = 3; i > 1; --i) {
      t.diameters[i] = t.diameters[i - 1];
      t.lengths[i] = t.lengths[i - 1];
      t.sectionKinds[i] = t.sectionKinds[i - 1];
    }
    t.sectionKinds[1] = t.sectionKinds[0];
    t.sectionCount = 4;
    inserted = true;
  }
  t.diameters[0] = used.diameter;
  t.lengths[0] = used.length;
  t.diameters[1] = used.tipDiameter;
  t.lengths[1] = kTipLength;
  return inserted;
}

bool GetSinkToolDataKey(const SinkToolRecord& r, const QUtensile* tool, std::string& section, std::string& key) {
  section.clear();
  key.clear();
  if (!tool) tool = r.tool;
  if (!tool) return false;
  section = "TOOLSDATA_" + (cpdata ? cpdata->MachineName : std::string());
  // Values are looked up by tool name, so a renamed tool no longer finds what was stored for it.
  key = tool->name;
  return true;
}

int ReadSinkToolData(double& angle, uint8_t& pointed, const SinkToolRecord& r, uint8_t& enabled, double& length,
                     double& tip, const QUtensile* tool) {
  angle = length = tip = -1.0;
  pointed = enabled = 0;
  std::string section, key;
  if (!GetSinkToolDataKey(r, tool, section, key)) return -1;
  std::string value = ReadIniString(MainIni(), section, key, "");
  // A value present only in the machine's older file is moved to the main one and blanked at its
  // source. The paths must differ, or the second write would erase the first.
  if (value.empty() && !OldIni().empty() && OldIni() != MainIni()) {
    value = ReadIniString(OldIni(), section, key, "");
    if (!value.empty()) {
      WriteIniString(MainIni(), section, key, value);
      WriteIniString(OldIni(), section, key, "");
    }
  }
  return ParseSinkFields(platform::Trim(value), enabled, angle, pointed, length, tip);
}

int WriteSinkToolData(const SinkToolRecord& r, int enabled, int pointed, double angle, double length, double tip) {
  std::string section, key;
  if (!GetSinkToolDataKey(r, nullptr, section, key)) return -1;
  // The field order and the blanks must match ParseSinkFields. Two decimals are kept, which is why
  // later comparisons with these values also round to 2.
  const std::string value = std::string(enabled ? "1 " : "0 ") + platform::FormatFixed(RoundTo(angle, 2), 2) +
                            (pointed ? " 1 " : " 0 ") + platform::FormatFixed(RoundTo(length, 2), 2) + " " +
                            platform::FormatFixed(RoundTo(tip, 2), 2);
  return WriteIniString(MainIni(), section, key, value) ? 5 : 0;
}

int DeleteSinkToolData(const SinkToolRecord& r) {
  std::string section, key;
  if (!GetSinkToolDataKey(r, nullptr, section, key)) return -1;
  return DeleteIniKey(MainIni(), section, key) ? 1 : 0;
}

// Works only when all five fields are already stored, since the other four are written back with
// the new flag. The status and the derived tools stay as they are.
bool SetSinkToolEnabled(uint8_t enabled, SinkToolRecord& r) {
  double angle, length, tip;
  uint8_t pointed, oldEnabled;
  if (ReadSinkToolData(angle, pointed, r, oldEnabled, length, tip, nullptr) != 5) return false;
  if (WriteSinkToolData(r, enabled, pointed, angle, length, tip) != 5) return false;
  r.toolView.enabled = r.usedView.enabled = enabled ? 1 : 0;
  return true;
}

bool StoreSinkToolData(uint8_t enabled, SinkToolRecord& r, uint8_t pointed, double angle, double length, double tip) {
  if (!r.valid || !r.tool) return false;
  if (WriteSinkToolData(r, enabled, pointed, angle, length, tip) != 5) return false;
  // The tool pointer is passed by value, so it survives the reset of the record it came from.
  // Refilling brings status, views and derived tools in line with what was just written.
  return FillSinkToolRecord(r, r.tool, 1);
}

bool SetSinkLengths(SinkToolRecord& r, double step0Length, double step1Diameter) {
  // Only the copy is changed; derivedTool keeps the shape computed by FillSinkToolRecord.
  if (!r.derivedToolCopy) return false;
  r.derivedToolCopy->lengths[0] = step0Length;
  r.derivedToolCopy->diameters[1] = step1Diameter;
  return true;
}

bool FillSinkToolRecord(SinkToolRecord& r, const QUtensile* tool, uint8_t release) {
  ResetSinkToolRecord(r, release);
  if (!tool || tool->kind != kSinkKind || tool->sectionCount < 3) {
    r.status = -3;
    return false;
  }
  const int n = tool->sectionCount;
  SinkToolView& tv = r.toolView;
  tv.enabled = 1;
  // Picks which of the first two steps is the cone. Lengths of 0.01 and 5 with keptInt 0 select
  // step 1, and with more than three steps the other one then supplies the tip diameter.
  const bool second = tool->lengths[1] > 0.1 && tool->keptInt == 0;
  tv.diameter = tool->diameters[second ? 1 : 0];
  tv.length = tool->lengths[second ? 1 : 0];
  if (n > 3) {
    tv.tipDiameter = tool->diameters[second ? 0 : 1];
    tv.secondLength = tool->lengths[second ? 0 : 1];
  } else {
    r.threeSteps = 1;
  }
  const double tipUsed = n > 3 ? tv.tipDiameter : tool->diameters[n - 2];
  const double angle = tv.diameter > 0 ? ComputeSinkAngle(tv.diameter, tipUsed, tv.length) : -4;
  if (tv.diameter <= 0 || tv.length <= 0 || tv.tipDiameter < 0 || tv.secondLength < 0 || angle <= 0) {
    r.status = -2;
    return false;
  }
  tv.angle = angle;
  tv.pointed = IsAtMostTenth(tipUsed);
  r.addDepth = cpdata ? cpdata->CadImportSettings.AutoHoleAddDepth : 1.0;

  double sAngle, length, tip;
  uint8_t pointed, enabled;
  const int read = ReadSinkToolData(sAngle, pointed, r, enabled, length, tip, tool);
  const bool stored = read == 5 && AngleInRange(sAngle);
  // Without a complete stored set and a valid angle the tool's own cone is used, but disabled, so
  // BuildRecognitionToolLists will not keep it.
  if (!stored) sAngle = tv.angle, pointed = tv.pointed, enabled = 0;
  if (length <= 0 && tip <= 0) length = tv.length;
  uint8_t changed = 0;
  // A positive length wins and the tip is recomputed from it; a stored tip counts only when there
  // is no such length.
  if (length <= 0)
    length = ComputeSinkLengthLimit(tip, pointed, changed, tv.diameter, sAngle);
  else
    tip = ComputeSinkTipDiameter(pointed, length, changed, tv.diameter, sAngle);
  if (!stored)
    r.status = -1;
  else
    r.status = EqualAt(length, tv.length, 2) && EqualAt(tip, tv.tipDiameter, 2) ? 1 : 0;
  r.usedView = SinkToolView{enabled, sAngle, pointed, tv.diameter, length, tip, kTipLength};
  r.tool = tool;

  r.derivedTool = new QUtensile(*tool);
  // ApplySinkDataToTool may add a section, so a tool already at the maximum is refused. Its status
  // and views stay filled while `valid` remains 0.
  if (r.derivedTool->sectionCount >= QUtensile::kMaxSections) {
    Release(r.derivedTool);
    return false;
  }
  ApplySinkDataToTool(*r.derivedTool, r.usedView);
  r.derivedToolCopy = new QUtensile(*r.derivedTool);
  r.valid = 1;
  return true;
}

namespace {
bool Inches() { return cpdata && cpdata->Units != 0; }
std::string Length(double v) {
  return Inches() ? platform::FormatFixed(v * 0.039370078740157, 3) : platform::FormatFixed(v, 2);
}
}  // namespace

std::string FormatSinkAngle(double angle) {
  std::string text;
  FormatRealToString(text, 0, angle);
  return text;
}

int FormatSinkToolRecord(SinkToolTexts& t, uint8_t& pointed, bool toolView, const SinkToolRecord& r) {
  t = SinkToolTexts{};
  // Status -2 is set before the used view is filled, so the tool's view is the only one with
  // anything to show.
  const bool tool = toolView || r.status == -2;
  if (!tool && (r.status < -1 || r.status > 1)) return r.status;
  const SinkToolView& v = tool ? r.toolView : r.usedView;
  pointed = v.pointed;
  t.angle = FormatSinkAngle(v.angle);
  t.diameter = Length(v.diameter);
  t.length = Length(v.length);
  t.tipDiameter = Length(v.tipDiameter);
  t.fourthLength = Length(v.secondLength);
  return r.status;
}

int FormatSinkToolSummary(std::string& diameter, std::string& pointed, const SinkToolRecord& r, std::string& angle) {
  diameter = Length(r.usedView.diameter);
  // For other statuses `angle` and `pointed` keep whatever the caller had in them.
  if (r.status == 0 || r.status == 1) {
    angle = FormatSinkAngle(r.usedView.angle);
    pointed = GetMessageText(r.usedView.pointed ? "IDS_SI" : "IDS_NO");
  }
  return r.status;
}

bool MatchSinkToolToHole(double& depth, const SinkToolRecord& r, uint8_t& partial, double& diameter, double D1,
                         double D2, double g, double H) {
  const SinkToolView& u = r.usedView;
  if (r.status < 0 || !u.enabled) return false;
  // A pointed tip counts as diameter 0 here, not as the stored 0.01.
  const double Dt = Z4(u.diameter), dt = u.pointed ? 0 : Z4(u.tipDiameter), Lt = Z4(u.length), At = Z4(u.angle);
  D1 = Z4(D1), D2 = Z4(D2), g = Z4(g), H = Z4(H);
  if (D1 <= 0 || D2 < 0 || Z4(D1 - D2) <= 0) return false;
  if (!EqualAt(RoundTo(SinkAngleOfCone(D1 - D2, g), 2), At, 4)) return false;
  if (Dt <= 0 || dt < 0 || Z4(Dt - dt) <= 0 || Lt <= 0 || dt > D2) return false;
  double p = 0;
  if (Dt >= D1) {
    partial = 0;
    if (Lt < g) return false;
    // The tool covers the whole cone, so it sinks until its own diameter D2 reaches the bottom of
    // the cone; p is the part of the tool below that. Dt = 20, dt = 0, Lt = 10 on a hole with D1 =
    // 10, D2 = 6, g = 2 gives p = 3 and depth 5. A positive H must have room for p.
    p = (D2 - dt) * Lt / (Dt - dt);
    if (H > 0 && p > H) return false;
    depth = p + g;
    if (Z4(Lt - depth) < 0) return false;
    diameter = Dt;
  } else {
    partial = 1;
    // The tool is narrower than the hole's top, so it goes deeper than the cone by addDepth at
    // most, and by no more than its length or 0.9 of H allows. Dt = 8, dt = 0, Lt = 4, D1 = 10, D2
    // = 6, g = 2 and addDepth 1 without a limit H give p = 1, depth 3 and diameter 10 + 8 * 1 / 4
    // = 12.
    p = Lt - g;
    if (H > 0 && p >= H) p = 0.9 * H;
    if (r.addDepth > 0 && r.addDepth <= p) p = r.addDepth;
    if (r.addDepth <= 0) p = 0;
    depth = p + g;
    if (Z4(Lt - depth) < 0) return false;
    diameter = D1 + (Dt - dt) * p / Lt;
  }
  depth = Z4(depth), diameter = Z4(diameter);
  return depth > 0 && diameter > 0;
}

RecognitionToolLists::~RecognitionToolLists() { ClearRecognitionToolLists(*this); }

void ClearRecognitionToolLists(RecognitionToolLists& lists) {
  // Each kind of record has its own way of being freed. The tools that the countersink records
  // refer to are not deleted, only their derived copies.
  for (SinkToolRecord* r : lists.sinkTools) DeleteSinkToolRecord(r);
  for (TapToolRecord* r : lists.tapTools) FreeTapToolRecord(r);
  for (RecognitionToolData* r : lists.bladeTools) delete r;
  lists.sinkTools.clear();
  lists.tapTools.clear();
  lists.bladeTools.clear();
}

// The countersink records keep plain pointers into `tools`, so that array must outlive the lists
// or the lists must be rebuilt when it changes.
int BuildRecognitionToolLists(RecognitionToolLists& lists, const ToolArray* tools) {
  ClearRecognitionToolLists(lists);
  if (tools) {
    for (const auto& t : *tools) {
      if (t->kind == kMillKind || t->kind == kTapKind) {
        auto* r = new TapToolRecord;
        if (FillTapToolRecord(*r, t.get()) > 0 && r->canThread)
          lists.tapTools.push_back(r);
        else
          FreeTapToolRecord(r);
      } else if (t->kind == kSinkKind) {
        auto* r = new SinkToolRecord;
        FillSinkToolRecord(*r, t.get(), 0);
        // Only status 0 or 1 passes, meaning that the user's values are stored, and they must also
        // be enabled.
        if (r->status < 0 || !r->usedView.enabled)
          DeleteSinkToolRecord(r);
        else
          lists.sinkTools.push_back(r);
      } else if (t->kind == kBladeKind) {
        auto* r = new RecognitionToolData(t.get());
        if (r->status > 0 && r->selected)
          lists.bladeTools.push_back(r);
        else
          delete r;
      }
    }
  }
  if (!lists.bladeTools.empty() && lists.bladeTools.front()->valid && lists.bladeTools.front()->tool) {
    const std::string key = lists.bladeTools.front()->tool->name + "_CUSTOM_USABLE_RADIUS";
    lists.usableBladeRadius = ReadIniInt(MainIni(), "CUT_DATA", key, 0);
  }
  return static_cast<int>(lists.sinkTools.size() + lists.tapTools.size() + lists.bladeTools.size());
}

const QUtensile* FirstBladeTool(const RecognitionToolLists& lists) {
  if (lists.bladeTools.empty() || !lists.bladeTools.front()->valid) return nullptr;
  return lists.bladeTools.front()->tool;
}

}  // namespace recognition
