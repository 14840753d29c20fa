#include "libs/compiler/machining_prep.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <tuple>

#include "core/app_log.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/reals.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/numbers.h"

namespace compiler {

int32_t Micro(double mm) { return TruncToInt32(mm * 1000.0); }
std::string Msg(const char* key) { return GetMessageText(key); }

namespace {

bool NameIs(const std::string& a, std::string_view b) { return platform::EqualsNoCase(a, b); }

const lists::ListVariable* FindVariable(const lists::QBinListLDT& entry, std::string_view name) {
  for (const auto& v : entry.variables)
    if (NameIs(v.name, name)) return &v;
  return nullptr;
}

double Wrap360(double a) {
  a = std::fmod(a, 360.0);
  if (a < 0) a += 360.0;
  return a;
}

// A number written after a prefix and before a suffix ("(ZD3)" -> 3); nullopt when the name has
// another form.
std::optional<int> IndexedName(const std::string& name, std::string_view prefix, std::string_view suffix) {
  if (name.size() <= prefix.size() + suffix.size()) return std::nullopt;
  if (!platform::EqualsNoCase(name.substr(0, prefix.size()), prefix)) return std::nullopt;
  if (!platform::EqualsNoCase(name.substr(name.size() - suffix.size()), suffix)) return std::nullopt;
  const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return platform::ParseInt(digits);
}

// A position set to a plain value measured from the piece's start; one without a direction
// takes `x`, `y`, `z`.
void SetPlainValue(MultiVector& position, double value, double x, double y, double z) {
  Vector& s = position.start;
  if (s.dir[0] == 0 && s.dir[1] == 0 && s.dir[2] == 0) s.SetDirection(x, y, z);
  s.reference = nullptr;
  s.offset = value;
  s.numerator = 0;
  s.denominator = 1;
  s.flags &= ~VEC_UNPOSITIONED;
  position.mode = 0;
}

// Not set, or waiting for a value named after its object.
bool WaitsForNamedValue(const MultiVector& position) {
  return position.mode < 0 || (position.start.flags & VEC_UNPOSITIONED) != 0;
}

// List variables the work-file machines do without: they take speeds from the piece and have
// no links, probings, separation cuts, zero disengage, engraved texts or Z speeds.
bool LeftOutOfWorkFiles(const std::string& name) {
  static const char* const names[] = {"(VF@)",     "(VR@)",      "(VA@)",     "(LAMA_ZERO_DIS@)", "[PID@]",
                                      "[PDIR@]",   "[LINKP1@]",  "[LPDIR1@]", "[LINKP2@]",        "[LPDIR2@]",
                                      "[SEP_CUT_OPT@]", "[TEXT$]"};
  for (const char* n : names)
    if (NameIs(name, n)) return true;
  return IndexedName(name, "(ZR", "@)").has_value() || IndexedName(name, "(ZA", "@)").has_value();
}

bool IsProbing(const QCut& c) { return c.Lav.kind >= 27 && c.Lav.kind <= 29; }
bool IsPositioned(const QCut& c) { return c.position.mode >= 0; }
// X, Y and Z all have their values: the X position is set, and neither it, the section (Y)
// position, the depth (Z) position nor the offsets of the base point still wait for a value.
bool IsFullyPositioned(const QCut& c) {
  if (!IsPositioned(c)) return false;
  for (const MultiVector* m : {&c.position, &c.sectionRepeat, &c.depthRepeat})
    if (m->mode >= 0 && (m->start.flags & VEC_UNPOSITIONED)) return false;
  return !(c.offsetW.flags & VEC_UNPOSITIONED) && !(c.offsetH.flags & VEC_UNPOSITIONED);
}
// Millimetres the records can hold in thousandths (and that are numbers at all).
bool FitsRecord(double mm) { return std::isfinite(mm) && std::fabs(mm * 1000.0) <= 2147483647.0; }

class EntryPreparation {
 public:
  EntryPreparation(const PrepSettings& s, PrepEntry& e, PrepRun& run, std::vector<LdaCut>& cuts,
                   std::vector<std::string>& toolsUsed)
      : s_(s), e_(e), run_(run), cuts_(cuts), toolsUsed_(toolsUsed), bar_(*e.piece) {}

  std::string Run() {
    const bool generic = bar_.isGeneric != 0;
    const auto& vars = e_.entry->variables;
    if (!vars.empty() && !generic && FindVariable(*e_.entry, "[X]") && FindVariable(*e_.entry, "[H]") &&
        FindVariable(*e_.entry, "[W]") && (FindVariable(*e_.entry, "[A@]") || FindVariable(*e_.entry, "[B@]")))
      return Fail("ERR_POS_MANCANZA_FLAG_GEN");
    ApplyToGuides(generic);
    std::vector<QCut*> letters;
    for (QCut* c : bar_.cuts) {
      if (IsPositioned(*c) && generic && !vars.empty()) ApplyToMachining(*c);
      // The load turns the machinings of a piece into its profile's placement; a generic
      // piece's stay as drawn until here.
      if (IsPositioned(*c) && generic && bar_.profile && (bar_.profile->rotationValue != 0 || bar_.profile->mirrored)) {
        const QProfileBase& pr = *bar_.profile;
        c->RotateInSection(pr.rotationValue, pr.rotationCentre[0], pr.rotationCentre[1], pr.mirrored);
      }
      ApplyNamedPositions(*c);
      // The work-file machines take no engraved letters.
      if (s_.route == PrepRoute::kLda && IsPositioned(*c) && c->Lav.kind == 0)
        for (const auto& v : vars)
          if (NameIs(v.name, "[TEXT$]") && textError_.empty()) textError_ = Engrave(*c, v.text, letters);
    }
    for (QCut* l : letters) bar_.AddCut(l);
    if (!textError_.empty()) return textError_;
    if (!lavError_.empty()) return lavError_;
    if (mismatch_ && !(vars.size() == 1 && vars[0].name == "???")) return Fail("ERR_VAR_NON_CORRISPONDENTI");
    int m = 0;
    for (QCut* c : bar_.cuts) {
      // A machining without its place would be missing from the program.
      if (!IsFullyPositioned(*c)) return Fail("ERR_LAV_NON_POSIZIONATA");
      const std::string error = Second(*c, m++);
      if (!error.empty()) return error;
    }
    return {};
  }

 private:
  std::string LavError(const QCut& c) const {
    return platform::Format("%s: %s\n%s\nLDT: %s\n", GetMessageText("ERR_CARICAMENTO_LAV").c_str(),
                            c.Lav.fileName.c_str(), e_.owner.c_str(), e_.entry->name.c_str());
  }

  std::string Fail(const char* key) const {
    return platform::Format("%s\n%s\nLDT: %s\n", GetMessageText(key).c_str(), e_.owner.c_str(),
                            e_.entry->name.c_str());
  }

  // A generic piece's guides placed by name: those across the piece start from its start, those
  // along it from their point, which the list places ("[X]", "[H]", "[W]").
  void ApplyToGenericGuides() {
    for (CyberSpace* o : bar_.objects) {
      if (o->GetType() != OT_QRLINE) continue;
      auto* l = static_cast<QRLine*>(o);
      if (!l->IsNamedLine()) continue;
      CyberSpace* point = l->position.start.reference;
      if (l->kind == 2) {
        SetPlainValue(l->position, 0, 1, 0, 0);
      } else if (l->kind == 1 && point && point->GetType() == OT_QPOINT3D) {
        SetPlainValue(l->position, 0, 0, 1, 0);
        l->position.start.reference = point;
        PlaceGuidePoint(*static_cast<QPoint3d*>(point));
      }
    }
  }

  // The list gives the point as drawn; the profile may lie mirrored or turned in the machine.
  void PlaceGuidePoint(QPoint3d& p) {
    double values[3] = {p.x, p.y, p.z};  // X, H, W
    const char* names[3] = {"[X]", "[H]", "[W]"};
    for (int i = 0; i < 3; ++i) {
      if (const lists::ListVariable* v = FindVariable(*e_.entry, names[i])) values[i] = v->value;
      else mismatch_ = true;
    }
    double& x = values[0];
    double& h = values[1];
    double& w = values[2];
    if (const QProfileBase* pr = bar_.profile) {
      // The drawing's range about its centre before the placement, the placed range after it.
      if (pr->mirrored) {
        x = bar_.length - x;
        w = 2 * pr->rotationCentre[0] - w;
      }
      if (pr->rotationValue != 0) {
        const double r = pr->rotationValue * M_PI / 180;
        const double dw = w - pr->rotationCentre[0], dh = h - pr->rotationCentre[1];
        w = (pr->zmin + pr->zmax) / 2 + std::cos(r) * dw - std::sin(r) * dh;
        h = (pr->ymin + pr->ymax) / 2 + std::cos(r) * dh + std::sin(r) * dw;
      }
    }
    p.x = x, p.y = h, p.z = w;
    p.flags &= ~(PT_REL_L | PT_REL_W | PT_REL_H);
  }

  // Guides placed by name take their value from the list.
  void ApplyToGuides(bool generic) {
    if (generic) return ApplyToGenericGuides();
    // KW-T takes every line with a name, whatever its position; the others the lines waiting
    // for a named value.
    const bool kwt = s_.route == PrepRoute::kKwt;
    auto named = [kwt](const QRLine& l) { return kwt ? !l.name.empty() : l.IsNamedLine(); };
    int axisCount[3] = {0, 0, 0};
    for (CyberSpace* o : bar_.objects)
      if (o->GetType() == OT_QRLINE) {
        auto* l = static_cast<QRLine*>(o);
        if (named(*l) && l->kind >= 1 && l->kind <= 2) ++axisCount[l->kind];
      }
    for (CyberSpace* o : bar_.objects) {
      if (o->GetType() != OT_QRLINE) continue;
      auto* l = static_cast<QRLine*>(o);
      if (!named(*l)) continue;
      const lists::ListVariable* v = FindVariable(*e_.entry, l->name.substr(0, 40));
      if (!v && axisCount[1] < 2 && axisCount[2] < 2)
        v = FindVariable(*e_.entry, l->kind == 1 ? "Y" : "X");
      if (v)
        SetPlainValue(l->position, v->value, l->kind == 1 ? 0 : 1, l->kind == 1 ? 1 : 0, 0);
      else if (l->IsNamedLine())
        mismatch_ = true;  // a line with a position of its own keeps it when the list has none
    }
  }

  // The variables of a generic piece's entry.
  void ApplyToMachining(QCut& c) {
    const bool lda = s_.route == PrepRoute::kLda;
    for (const lists::ListVariable& v : e_.entry->variables) {
      const std::string& n = v.name;
      if (!lda && LeftOutOfWorkFiles(n)) continue;
      if (NameIs(n, "[A@]")) {
        c.alpha = -v.value;
      } else if (NameIs(n, "[B@]")) {
        c.alpha = v.value + 90;
      } else if (NameIs(n, "[C@]")) {
        double a = v.value;
        while (a > 90) a -= 360;
        while (a < -90) a += 360;
        c.beta = a;
      } else if (NameIs(n, "(D)") || NameIs(n, "[D]")) {
        c.depthRepeat.endV.offset = -std::fabs(v.value);  // the depth: where the Z repetition ends
      } else if (NameIs(n, "(ZH)")) {
        c.depthRepeat.start.offset = std::fabs(v.value);  // the Z reference height: where it starts
      } else if (NameIs(n, "[REF_X$]")) {
        // The X reference at the middle or the end of the piece.
        const double fraction = NameIs(v.text, "MID") ? 0.5 : NameIs(v.text, "MAX") ? 1 : -1;
        if (fraction < 0) mismatch_ = true;
        else
          for (Vector* x : {&c.position.start, &c.position.endV}) x->numerator = fraction, x->denominator = 1;
      } else if (NameIs(n, "[REF_X]") || (n.size() > 7 && NameIs(n.substr(0, 7), "[REF_X]"))) {
        c.position.start.offset += v.value;
        c.position.endV.offset += v.value;
      } else if (NameIs(n, "(ALAV@)") || NameIs(n, "[ALAV@]")) {
        c.Lav.headAngle = v.value;
        recompile_ = true;
      } else if (NameIs(n, "(STEP_Z@)")) {
        // The depth repeated this many times; a blade's one more pass is added when written.
        const int steps = TruncToInt32(v.value) + (c.IsBlade() ? 0 : 1);
        c.depthRepeat.countV.offset = steps;
        c.depthRepeat.count = steps;
      } else if (NameIs(n, "(E@)")) {
        if (!c.IsBlade()) c.pocketingFlag = TruncToInt32(v.value);
      } else if (NameIs(n, "(LAMA_ZERO_DIS@)")) {
        c.zeroDisengage = static_cast<uint8_t>(TruncToInt32(v.value));
        DebugTrace("Set Zero_Disimpegno = 1");
      } else if (NameIs(n, "[SEP_CUT_OPT@]")) {
        if (v.value == 0 || v.value == 1 || v.value == 2) c.separationOrder = static_cast<uint8_t>(v.value);
        else mismatch_ = true;
      } else if (auto k = DepthStepVariable(n)) {
        ApplyDepthStep(c, *k, v.value);
      } else if (NameIs(n, "[PID@]")) {
        if (!IsProbing(c)) continue;
        if (v.value < 0) mismatch_ = true;
        else c.probeSlots[0] = TruncToInt32(-v.value), c.probeSlots[1] = c.probeSlots[2] = 0;
      } else if (NameIs(n, "[PDIR@]")) {
        if (IsProbing(c)) MoveLink(c.probeSlots, 0, v.value);
      } else if (NameIs(n, "[LINKP1@]") || NameIs(n, "[LINKP2@]")) {
        if (IsProbing(c)) continue;
        if (v.value < 0) mismatch_ = true;
        else c.probeLinks[NameIs(n, "[LINKP1@]") ? 0 : 3] = TruncToInt32(-v.value);
      } else if (NameIs(n, "[LPDIR1@]") || NameIs(n, "[LPDIR2@]")) {
        if (!IsProbing(c)) MoveLink(c.probeLinks, NameIs(n, "[LPDIR1@]") ? 0 : 3, v.value);
      } else if (NameIs(n, "[SHAPE$]")) {
        if (!c.ParseLav(s_.specialFolder + v.text + ".lav")) mismatch_ = true;
      } else if (NameIs(n, "(VF@)")) {
        c.speedSfond = TruncToInt32(-v.value);
      } else if (NameIs(n, "(VR@)")) {
        c.speedRot = TruncToInt32(-v.value);
      } else if (NameIs(n, "(VA@)")) {
        c.speedAsp = TruncToInt32(-v.value);
      } else if (NameIs(n, "[G@]")) {
        if (v.value < 0 || v.value > 99) mismatch_ = true;
        else if (v.value != 0 || !lda) c.groupLink = static_cast<uint16_t>(TruncToInt32(v.value));
      } else if (NameIs(n, "[P@]")) {
        if (v.value < 0 || v.value > 999) mismatch_ = true;
        else if (v.value != 0 || !lda) c.probeNumber = static_cast<uint16_t>(TruncToInt32(v.value));
      } else if (NameIs(n, "[T$]")) {
        ApplyTool(c, v.text);
      } else if (auto k = IndexedName(n, "(V", ")"); k || (k = IndexedName(n, "[V", "]"))) {
        if (*k >= 1 && *k <= c.Lav.valueCount) {
          c.Lav.values[*k - 1] = v.value;
          if (c.IsBlade() && *k <= 2) c.valueTexts[*k - 1] = platform::FormatFixed(v.value);
          recompile_ = true;
        } else {
          mismatch_ = true;
        }
      }
    }
    // Heads that turn C about A 180 reach the same place with A 0 and C the other way; the
    // work-file machines have such heads whatever their type, and KW-T reads A -180 as 180.
    const bool anyType = s_.route != PrepRoute::kLda;
    const bool a180 = c.alpha == 180 || (s_.route == PrepRoute::kKwt && c.alpha == -180);
    if ((anyType || (s_.machineType != 0 && s_.machineType != 1)) && a180 && (c.beta == 90 || c.beta == -90)) {
      c.alpha = 0;
      c.beta = -c.beta;
      c.Lav.headAngle += 180;
    }
    // A machining whose LAV no longer evaluates would be missing from the program.
    if (recompile_ && !c.EvaluateLav(1) && lavError_.empty()) lavError_ = LavError(c);
    recompile_ = false;
  }

  // "(ZD3)", "(ZM3@)", "(ZF3@)", "(ZR3@)", "(ZA3@)": the letter after Z and the step number.
  static std::optional<std::pair<char, int>> DepthStepVariable(const std::string& n) {
    if (auto k = IndexedName(n, "(ZD", ")")) return std::pair{'D', *k};
    for (char letter : {'M', 'F', 'R', 'A'}) {
      const std::string prefix = std::string("(Z") + letter;
      if (auto k = IndexedName(n, prefix, "@)")) return std::pair{letter, *k};
    }
    return std::nullopt;
  }

  void ApplyDepthStep(QCut& c, std::pair<char, int> step, double value) {
    const auto [letter, n] = step;
    // The work-file routes pass over steps the block has no room for, and take a step's values
    // before its depth.
    const bool lda = s_.route == PrepRoute::kLda;
    if (n >= kLdaDepthSteps || (lda && letter != 'D' && c.depthLevelCount == 0)) {
      if (lda) mismatch_ = true;
      return;
    }
    DepthLevel& d = c.depthLevels[n];
    switch (letter) {
      case 'D':
        if (c.depthLevelCount == 0) c.depthLevelCount = 1;
        d.z = -std::fabs(value);
        break;
      case 'M': d.flags = value == 0 ? 1 : 0; break;
      case 'F': d.plungeSpeed = TruncToInt32(-value); break;
      case 'R': d.rotationSpeed = TruncToInt32(-value); break;
      default: d.advanceSpeed = TruncToInt32(-value); break;
    }
  }

  // Direction 1 keeps the link on its first axis, 2 and 3 move it to the second and third.
  void MoveLink(int32_t* links, int first, double direction) {
    if (direction == 1) return;
    if (direction != 2 && direction != 3) {
      mismatch_ = true;
      return;
    }
    const int to = first + static_cast<int>(direction) - 1;
    links[to] = links[first];
    links[first] = 0;
  }

  // The text engraved letter by letter: the machining takes the first letter's LAV, copies of it
  // the later ones, a pitch apart. Empty, or the error.
  std::string Engrave(QCut& c, const std::string& text, std::vector<QCut*>& letters) {
    const std::string t = text.substr(0, 8);
    const double length = static_cast<double>(t.size()) * s_.textPitch;
    const double dx = s_.textHAlignment == 0 ? 0 : s_.textHAlignment == 2 ? -length : -length / 2;
    const double dy = s_.textVAlignment == 0 ? 0 : s_.textVAlignment == 2 ? -s_.textHeight : -s_.textHeight / 2;
    std::vector<std::string> files;
    for (char ch : t) {
      const char letter = ch == ' ' ? '-' : platform::ToLowerAnsi(ch);
      if (letter < '-' || letter >= '{')
        return platform::Format("%s: %c", GetMessageText("IDS_SHAPE_LETTER_NOT_MANAGED").c_str(), ch);
      const std::string file = s_.specialFolder + s_.textPrefix + letter + ".lav";
      if (!FileExists(file))
        return platform::Format("%s: %s", GetMessageText("IDS_SHAPE_LETTER_FILE_NOT_FOUND").c_str(), file.c_str());
      files.push_back(file);
    }
    for (size_t k = 0; k < files.size(); ++k) {
      QCut* target = &c;
      if (k > 0) {
        target = new QCut(&bar_, c);
        target->position.start.offset += static_cast<double>(k) * s_.textPitch;
      }
      if (!target->ParseLav(files[k]) || !target->EvaluateLav(0)) {
        if (k > 0) delete target;
        return platform::Format("%s: %s", GetMessageText("IDS_SHAPE_LETTER_FILE_NOT_INITIALIZED").c_str(),
                                files[k].c_str());
      }
      if (k == 0) {
        c.position.start.offset += dx;
        c.sectionRepeat.start.offset += dy;
      } else {
        letters.push_back(target);
      }
    }
    return {};
  }

  // "<name>_(X)" and "<name>_(Y)" of the list place a named machining.
  void ApplyNamedPositions(QCut& c) {
    if (c.label.empty()) return;
    const std::string name = c.label.substr(0, 36);
    for (auto [position, suffix, y] : {std::tuple{&c.position, "_(X)", 0}, {&c.sectionRepeat, "_(Y)", 1}}) {
      if (!WaitsForNamedValue(*position)) continue;
      if (const lists::ListVariable* v = FindVariable(*e_.entry, name + suffix))
        SetPlainValue(*position, v->value, y ? 0 : 1, y ? 1 : 0, 0);
      else if (position == &c.position || position->mode >= 0)
        mismatch_ = true;  // an unset section position may stay so: its repetition is zero
    }
  }

  void ApplyTool(QCut& c, const std::string& text) {
    const size_t hash = text.find('#');
    const std::string code = text.substr(0, hash);
    const int index = hash == std::string::npos ? 0 : platform::ParseInt(std::string_view(text).substr(hash + 1));
    const QUtensile* tool = ::FindToolByName(*e_.tools, code);
    if (!tool) {
      toolError_ = Fail("ERR_UTENSILE_NON_TROVATO");
      return;
    }
    c.toolCount = 1;
    c.tools[0] = ToolEntry{};
    c.tools[0].name = tool->name;
    c.tools[0].index = static_cast<int16_t>(index);
    c.tools[0].diameter = index >= 0 && index < static_cast<int>(tool->diameters.size()) ? tool->diameters[index] : 0;
  }

  std::string Second(QCut& c, int m) {
    if (!toolError_.empty()) return toolError_;
    const bool probing = IsProbing(c);
    (probing ? run_.probingCount : run_.otherCount)++;
    if (!done_.insert(&c).second) return {};
    // A machining whose LAV did not compile when the piece was read would be left out.
    if (!c.lastErrorKey.empty()) return LavError(c);
    // Tool choice.
    std::vector<std::string> names;
    for (const auto& t : *e_.tools) names.push_back(t->name);
    int listIndex = -1;
    int toolIndex = c.FindFirstAvailableTool(names, &listIndex);
    const bool lda = s_.route == PrepRoute::kLda;
    if (lda && toolIndex < 0 && s_.giveErrorOnBadTool && !c.IsMuted() && c.toolCount > 0 && !c.noToolFlag) {
      std::string line;
      if (c.toolCount == 1)
        line = platform::Format("%s: %s - %s: %d", GetMessageText("IDS_UTENSILE").c_str(), c.tools[0].name.c_str(),
                                GetMessageText("IDS_LAVORAZIONE").c_str(), e_.orderedMode ? m + 1 : run_.otherCount);
      return platform::Format("%s\n%s\n%s\nLDT: %s",
                              GetMessageText(c.Lav.maxDrill > 0 ? "ERR_TOOL_DIAM_TOO_BIG" : "ERR_TOOL_DIAM_NOT_COMPATIB").c_str(),
                              line.c_str(), e_.owner.c_str(), e_.entry->name.c_str());
    }
    // A mirrored entry of a piece that allows it: along X, across the section, or both.
    if (bar_.symmetryMode >= 2 && !MirrorEntry(c)) return Fail("ERR_SPECCHIO_NON_POSSIBILE");
    // A piece symmetric about its middle: machinings of the far half turn the other way (on every
    // route: the work-file machines get the angle as the mirror steps leave it).
    if (bar_.symmetryMode == 1 || bar_.symmetryMode == 5) {
      auto first = c.position.FirstRepetitionPnt3d();
      if (first && first->x > bar_.length / 2) MirrorRotation(c);
    }
    const double rotation = lda ? Wrap360(c.Lav.headAngle) : c.Lav.headAngle;
    if (lda && c.IsBlade() && (s_.machineType == 0 || s_.machineType == 1)) {
      if (s_.ldaVersion < 102) return Fail("ERR_NEW_LDA_FORMAT_REQUIRED_FOR_BLADE_MACHINING");
      const bool across = rotation == 90 || rotation == 270;
      if (!c.IsMuted() && (bar_.isGeneric == 0 || !across)) run_.slicing = true;
      // A blade that no longer evaluates would be missing from the program.
      if (!ApplyBladeRules(c, toolIndex, across)) return LavError(c);
    }
    // Blades, and macros that read the profile, are worked out from the machining's own side.
    if (lda && (c.IsBlade() || (c.Lav.usageFlags & LAV_USES_PROFILE))) {
      const int32_t pieceSide = bar_.defaultSide;
      if (c.sideCode >= 0) bar_.defaultSide = c.sideCode;
      const bool evaluated = c.IsBlade() ? c.EvaluateBladeCut() != 0 : c.EvaluateLav(1) != 0;
      bar_.defaultSide = pieceSide;
      if (!evaluated) return LavError(c);
    }
    const double angleC = (c.alpha == 90 || c.alpha == 270) ? 0 : c.beta;
    // Positions: the X repetition, for each X the Y repetition, with the Z position.
    if (c.sideCode == 3) c.UpdateAxisDirections(false);
    auto base = c.NewBasePnt3d();
    // A twisted machining repeats along its own turned directions.
    const bool twisted = s_.enableTwistXy && angleC == 0 && (c.twistAngle1 != 0 || c.twistAngle2 != 0);
    if (twisted) {
      const double tx = c.twistAngle1 / 100.0 * M_PI / 180, ty = (90 - c.twistAngle2 / 100.0) * M_PI / 180;
      const double turnA = -c.alpha * M_PI / 180, turnC = angleC * M_PI / 180;
      c.position.start.SetDirection(std::cos(tx), std::sin(tx), 0, turnA, turnC);
      c.sectionRepeat.start.SetDirection(std::cos(ty), std::sin(ty), 0, turnA, turnC);
    }
    const bool ownSection = twisted || c.sideCode == 3;
    std::vector<Pnt3d> ys = Repetition(c.sectionRepeat);
    auto z = c.depthRepeat.NewPnt3d();
    const Pnt3d zp = z ? *z : Pnt3d(0, 0, 0);
    std::vector<Pnt3d> positions;
    for (const Pnt3d& x : Repetition(c.position, true))
      for (const Pnt3d& y : ys)
        positions.emplace_back(x.x + y.x + zp.x, base->y + y.y + zp.y + (ownSection ? x.y : 0),
                               base->z + y.z + zp.z + (ownSection ? x.z : 0));
    const double lowX = c.Lav.extents[0], highX = c.Lav.extents[1];
    for (const Pnt3d& p : positions) {
      if (c.sideCode == 0 && angleC == 0) {
        const bool left = p.x + highX + 5 < 0;
        const bool right = p.x + lowX - 5 > bar_.length;
        if (left || right) {
          const char* key = left ? "ERR_LAV_OLTRE_ESTREMO_SX" : "ERR_LAV_OLTRE_ESTREMO_DX";
          const std::string x = lists::FormatListNumber(p.x);
          DebugTrace("Lavorazione fuori pezzo x=" + x);
          if (s_.stopOnOutOfPiece == 1) return Fail(key);
          if (s_.stopOnOutOfPiece != 2) {
            // Dropped, and named in the report at the end of the compile.
            run_.outOfPiece.push_back(platform::Format("%s\n%s\nLDT: %s\nX=%s", GetMessageText(key).c_str(),
                                                       e_.owner.c_str(), e_.entry->name.c_str(), x.c_str()));
            continue;
          }
        }
      }
      if (c.IsMuted()) continue;
      // A position the record cannot hold would be written as another one.
      if (!FitsRecord(p.x) || !FitsRecord(p.y) || !FitsRecord(p.z)) return Fail("ERR_VALORE_FUORI_LIMITI");
      cuts_.push_back(Fill(c, m, probing, toolIndex, rotation, angleC, p));
      run_.probingCuts.push_back(probing);
    }
    return {};
  }

  // The blade of the machine's cut module: across the section a blade whose tool the L2 list
  // does not name takes the blade tool; the blade tool works with cleared parameters and its own
  // sense of angle C. False when the blade no longer evaluates.
  bool ApplyBladeRules(QCut& c, int& toolIndex, bool across) {
    std::string chosen = toolIndex >= 0 ? c.tools[toolIndex].name : "";
    const bool listed = !chosen.empty() && InToolList(s_.l2ToolList, chosen);
    if (across && !listed) {
      if (const QUtensile* blade = ::FindToolByName(*e_.tools, s_.bladeName)) {
        c.toolCount = 1;
        c.tools[0] = ToolEntry{};
        c.tools[0].name = blade->name;
        c.tools[0].diameter = blade->diameters[0];
        toolIndex = 0;
        chosen = blade->name;
      }
    }
    const bool bladeTool = !chosen.empty() && platform::EqualsNoCase(chosen, s_.bladeName);
    if (!bladeTool && !listed) return true;
    c.valueTexts[0] = c.valueTexts[1] = platform::FormatFixed(0.0);
    c.valueTexts[2] = "0";
    if (bladeTool && !listed) {
      if (s_.reverseQ) c.beta = -c.beta;
      else if (s_.q180Minus) c.beta = 180 - c.beta;
    }
    return c.EvaluateBladeCut() != 0;
  }

  // A tool named in a list of names parted by commas, semicolons or blanks.
  static bool InToolList(const std::string& list, const std::string& tool) {
    size_t start = 0;
    while (start < list.size()) {
      const size_t end = list.find_first_of(",; ", start);
      const std::string name = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!name.empty() && platform::EqualsNoCase(name, tool)) return true;
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return false;
  }

  static void NegateVector(Vector& v) {
    v.offset = -v.offset;
    v.numerator = -v.numerator;
  }

  // The entry's mirror (1 along X, 2 across the section, 3 both). Across the section the
  // machining moves to the opposite face; a section offset tied to an object of the profile
  // would have to move to that face's object, which the piece does not carry: false then.
  bool MirrorEntry(QCut& c) {
    const int mode = bar_.symmetryMirror;
    if (mode == 1 || mode == 3) {
      c.position.start.Mirror();
      c.position.endV.Mirror();
      NegateVector(c.position.stepV);
      MirrorRotation(c);
    }
    if (mode == 2 || mode == 3) {
      const double r = bar_.profile ? bar_.profile->rotationValue : 0;
      const double turn = std::fmod(std::fabs(r), 180.0);
      const bool across = turn == 90;
      Vector& offset = across ? c.offsetW : c.offsetH;
      if (offset.GetReference() && !offset.GetReference()->IsAbsolute()) return false;
      NegateVector(offset);
      auto half = [](double d) {
        d = std::fmod(d, 360.0);
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        return d;
      };
      c.alpha = across ? 90 - half(c.alpha - 90) : -half(c.alpha);
      c.UpdateAxisDirections(false);
    }
    return true;
  }

  // The rotation angle mirrored across the section: 180 minus itself (kind 31 also minus its
  // second variable), into 0 up to 360.
  static void MirrorRotation(QCut& c) {
    double a = 180 - c.Lav.headAngle;
    if (c.Lav.kind == 31) a -= c.Lav.values[1];
    if (a < 0) a += 360;
    c.Lav.headAngle = a;
  }

  // The points of a repetition; one zero offset for an unset section repetition.
  static std::vector<Pnt3d> Repetition(MultiVector& rep, bool absolute = false) {
    std::vector<Pnt3d> out;
    for (auto p = rep.FirstRepetitionPnt3d(); p && out.size() < 100000; p = rep.NextRepetitionPnt3d())
      out.emplace_back(p->x, p->y, p->z);
    if (out.empty() && !absolute) out.emplace_back(0, 0, 0);
    return out;
  }

  LdaCut Fill(QCut& c, int m, bool probing, int toolIndex, double rotation, double angleC, const Pnt3d& p) {
    LdaCut r;
    const bool blade = c.IsBlade();
    if (blade) {
      r.macro = 7;
      r.lav = "F07.LAV";
    } else {
      r.macro = static_cast<int16_t>(c.Lav.kind);
      r.lav = platform::GetFileName(c.Lav.fileName);
      const size_t dot = r.lav.rfind('.');
      if (dot != std::string::npos) r.lav.resize(dot);
    }
    r.nameLav = blade && !s_.bladeDescription.empty() ? s_.bladeDescription : c.Lav.name;
    r.alpha = static_cast<float>(c.alpha - 360.0);
    r.angleC = static_cast<float>(c.beta);
    r.x = Micro(p.x);
    r.y = Micro(p.z);  // W
    r.z = Micro(p.y);  // H
    c.depthRepeat.Recompute();
    r.stepCount = c.depthRepeat.count + (blade ? 1 : 0);
    r.step = Micro(c.depthRepeat.step);
    r.head = static_cast<uint8_t>(e_.entry->head >= 1 ? e_.entry->head : 1);
    r.svuot = static_cast<uint8_t>(c.pocketingFlag);
    const bool kwt = s_.route == PrepRoute::kKwt;
    if (toolIndex >= 0) {
      const ToolEntry& t = c.tools[toolIndex];
      r.drill = t.name.substr(0, kwt ? 20 : 10);
      r.diam = t.index;
      AddToolUsed(t.name.substr(0, 5));
    }
    const double ownDiameter = c.Lav.maxDrill;
    const double chosenDiameter = toolIndex >= 0 ? c.tools[toolIndex].diameter : ownDiameter;
    r.maxDrill = Micro(blade || IsLavF07(&c) ? chosenDiameter : ownDiameter);
    if (kwt) {
      // The outside compiler wants the chosen tool's diameter, none without a tool.
      r.maxDrill = r.diam = toolIndex >= 0 ? Micro(c.tools[toolIndex].diameter) : 0;
      r.mode = c.subKind;
    }
    // Along a face the work-file machines take the distance the piece gives the machining; every
    // other record the distance from the position to the profile.
    const bool axisAngle = c.alpha == 0 || c.alpha == 90 || c.alpha == 180 || c.alpha == 270 || c.alpha == 360 ||
                           c.alpha == -90;
    r.dis = Micro(s_.route != PrepRoute::kLda && axisAngle ? c.clearance : c.GetDistanceToProfile());
    double alphaLav = rotation;
    if (s_.route == PrepRoute::kLda && s_.machineType == 13 && std::fabs(angleC) <= 90 && c.alpha == 180 &&
        std::fabs(angleC) == 90)
      alphaLav += 180;
    if (alphaLav >= 360) alphaLav -= 360;
    r.alphaLav = static_cast<float>(alphaLav);
    r.minX = Micro(c.Lav.extents[0]);
    r.maxX = Micro(c.Lav.extents[1]);
    if (blade) {
      // A blade's extents are centred on it.
      const double x = (c.Lav.extents[1] - c.Lav.extents[0]) / 2;
      r.minX = Micro(-x);
      r.maxX = Micro(x);
    }
    double lowY = c.Lav.extents[2], highY = c.Lav.extents[3];
    // Heads of machine types 13 and 17 turned across the section: the span is centred.
    if (s_.route == PrepRoute::kLda && (s_.machineType == 13 || s_.machineType == 17) &&
        (c.alpha == 0 || c.alpha == 180) && (angleC == 90 || angleC == -90)) {
      const double m = std::max(std::fabs(lowY), std::fabs(highY));
      lowY = m;
      highY = -m;
    }
    r.minY = Micro(-highY);
    r.maxY = Micro(-lowY);
    if (blade) {
      const double y = (c.Lav.extents[3] - c.Lav.extents[2]) / 2;
      r.minY = Micro(-y);
      r.maxY = Micro(y);
    }
    const int count = std::min(c.Lav.valueCount, kLdaCutVariables);
    r.numVar = static_cast<int16_t>(std::max(count, 0));
    for (int i = 0; i < count; ++i) r.vars[i] = Micro(c.Lav.values[i] + Anchor(c.Lav.valueTypes[i]));
    r.codCut = static_cast<int16_t>(e_.orderedMode ? m + 1 : (probing ? run_.probingCount : run_.otherCount));
    int group = c.groupLink, prior = c.probeNumber;
    const bool generic = bar_.isGeneric != 0;
    if (s_.route == PrepRoute::kMecal) {
      // One rule whatever the mode: the machine orders by group and priority only.
      if (group >= 1 && group <= 99) {
        if (!generic) group += 100 * (e_.entryIndex + 1);
        if (prior == 0) prior = 1;
        if (prior > 999) prior = 999;
        c.probeNumber = static_cast<uint16_t>(prior);
        r.group = group;
        r.prior = static_cast<int16_t>(prior);
      }
    } else if (e_.orderedMode) {
      r.group = group;
      r.prior = static_cast<int16_t>(prior);
    } else if (group >= 1 && group <= 99) {
      const bool keepGeneric = generic && (s_.route == PrepRoute::kKwt || !s_.separateGenericGroups);
      if (!keepGeneric) group += 100 * (e_.entryIndex + 1);
      if (prior == 0) prior = 1;
      if (prior >= 1000) prior = 999;
      r.group = group;
      r.prior = static_cast<int16_t>(prior);
    }
    r.perc = s_.disableForcingZPath ? c.passModes[0] : 1;
    const uint8_t mid = c.passModes[1], fin = c.passModes[2];
    r.sgrossMid = (mid == 1 || mid == 2 || mid == 3) ? mid : 1;
    r.sgrossEnd = (fin == 1 || fin == 3) ? fin : 1;
    r.vr = c.speedRot;
    r.va = TruncToInt32(c.speedAsp);
    r.vf = c.speedSfond;
    r.sideCode = static_cast<uint8_t>(c.sideCode == 1 ? 2 : c.sideCode == 2 ? 1 : 0);
    if (blade && (c.cutFlags & CUT_CUTOFF_MARK)) r.sideCode += 16;
    r.reference = static_cast<uint8_t>(c.compilerRef != 0 ? c.compilerRef : ComputedReference(c) + 16);
    // The piece file's own flags of the machining; the route keeps those the machine allows.
    r.afterSeparation = c.separationOrder;
    r.manualObstruction = c.obstructionClass;
    r.stop = c.machineStopCode;
    r.zeroDisengage = c.zeroDisengage;
    if (s_.forceCAxis) {
      if (angleC == 90) r.cAxis = r.alpha == 0 ? 1 : 2;
      else if (angleC == -90) r.cAxis = r.alpha == 0 ? 2 : 1;
    }
    // Links hold minus the number given; written back positive, or tied to the entry.
    const int32_t* links = probing ? c.probeSlots : c.probeLinks;
    for (int i = 0; i < (probing ? 3 : 6); ++i)
      r.links[i] = links[i] < 1 ? -links[i] : e_.entryIndex + links[i] * 1000;
    r.ldtName = e_.entry->name;
    if (c.depthLevelCount > 0) {
      r.hasDepthSteps = true;
      r.depthFlag = 1;
      // Every step but the last of the Z repetition is measured from the Z reference height.
      const MultiVector& z = c.depthRepeat;
      const int fromReference = z.mode >= 1 && z.mode <= 3 ? z.count - 1 : 0;
      for (int i = 0; i < kLdaDepthSteps; ++i) {
        const DepthLevel& d = c.depthLevels[i];
        const double depth = d.z - (i < fromReference ? z.first : 0);
        r.steps[i] = LdaDepthStep{Micro(depth), d.rotationSpeed, d.advanceSpeed, d.plungeSpeed,
                                  d.coolingFrequency, static_cast<int16_t>(d.coolingSubFlag),
                                  static_cast<int32_t>(d.flags), d.pauseTime};
      }
    }
    return r;
  }

  double Anchor(int type) const {
    switch (type) {
      case 2: return bar_.length;
      case 5: return bar_.length / 2;
      case 4: return bar_.height;
      case 7: return bar_.height / 2;
      case 3: return bar_.width;
      case 6: return bar_.width / 2;
      default: return 0;
    }
  }

  static int ComputedReference(const QCut& c) {
    if (c.position.mode != 0) return 3;
    const Vector& s = c.position.start;
    if (s.GetAnchorCode() == 1 || (s.denominator > 0 && s.numerator / s.denominator > 0.5)) return 1;
    return 2;
  }

  void AddToolUsed(const std::string& code) {
    for (const auto& t : toolsUsed_)
      if (t == code) return;
    toolsUsed_.push_back(code);
  }

  std::set<const QCut*> done_;
  const PrepSettings& s_;
  PrepEntry& e_;
  PrepRun& run_;
  std::vector<LdaCut>& cuts_;
  std::vector<std::string>& toolsUsed_;
  QBar& bar_;
  bool mismatch_ = false, recompile_ = false;
  std::string toolError_, lavError_, textError_;
};

}  // namespace

std::string PrepareMachinings(const PrepSettings& settings, PrepEntry& entry, PrepRun& run,
                              std::vector<LdaCut>& cuts, std::vector<std::string>& toolsUsed) {
  return EntryPreparation(settings, entry, run, cuts, toolsUsed).Run();
}

}  // namespace compiler
