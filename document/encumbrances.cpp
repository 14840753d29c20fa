/*
 * Works out which stretches of a piece its machinings occupy and writes them as INI-style text.
 * EncumbranceFileText runs the whole path: BuildEncumbrances collects the zones, JoinEncumbrances
 * optionally merges them, and EncumbranceText formats the result. Building goes through the
 * reference lines first and the bar's own references second. Each zone carries its reference, and
 * joining relies on that to keep zones with different origins apart.
 */
#include "document/encumbrances.h"

#include <algorithm>
#include <cstdint>

#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "platform/numbers.h"

namespace document {

namespace {

// Expects zones sorted by xmin. After a join it moves on to the pair behind the joined zone, so a
// chain shrinks by halves: with tolerance 0, 0-10, 10-20, 20-30 and 30-40 become 0-20 and 20-40,
// and the second pass makes 0-40.
void JoinPass(std::vector<CEncumbrance>& z, double tolerance) {
  for (size_t i = 0; i + 1 < z.size();) {
    CEncumbrance& r = z[i];
    const CEncumbrance& s = z[i + 1];
    if (r.xmin < s.xmin && r.xmax + tolerance >= s.xmin && r.xmax < s.xmax) {
      r.xmax = s.xmax;
      z.erase(z.begin() + static_cast<long>(i) + 1);
      ++i;  // the pair after R
    } else if (r.xmin < s.xmin && r.xmax > s.xmax) {
      z.erase(z.begin() + static_cast<long>(i) + 1);
    } else {
      ++i;
    }
  }
}

void JoinGroup(std::vector<CEncumbrance>& z, double tolerance) {
  // Sorting brings equal zones together. Exact duplicates have to go before the passes, which ask
  // for a strictly smaller xmin and would keep both.
  std::stable_sort(z.begin(), z.end(), [](const CEncumbrance& a, const CEncumbrance& b) { return a.xmin < b.xmin; });
  for (size_t i = 0; i + 1 < z.size();) {
    if (z[i].xmin == z[i + 1].xmin && z[i].xmax == z[i + 1].xmax) z.erase(z.begin() + static_cast<long>(i) + 1);
    else ++i;
  }
  JoinPass(z, tolerance);
  JoinPass(z, tolerance);
}

// Square to the bar: enabled, angle C exactly 0, no blade cut.
bool Counts(const QCut& c) { return !c.IsMuted() && c.beta == 0 && !c.IsBlade(); }

// The footprint along the bar, narrowed by 0.04 at both ends.
void Footprint(QCut& c, double& lo, double& hi) {
  // Must run first, since it supplies the boundaries read below. Footprints 10-20 and 20-30 come
  // out as 10.04-19.96 and 20.04-29.96, so joining them takes a tolerance of about 0.08.
  c.ComputeFootprint(1);
  lo = c.Lav.boundary[0] + 0.04;
  hi = c.Lav.boundary[1] - 0.04;
}

// Compares the fraction as written, without reducing it: 1/2 gives 2, but 2/4 gives 0.
int ReferenceOfFraction(const Vector& v) {
  if (v.numerator == 0 && v.denominator == 1) return 1;
  if (v.numerator == 1 && v.denominator == 2) return 2;
  if (v.numerator == 1 && v.denominator == 1) return 3;
  return 0;
}

}  // namespace

std::vector<CEncumbrance> BuildEncumbrances(QBar& bar) {
  std::vector<CEncumbrance> zones;
  for (CyberSpace* o : bar.objects) {
    if (o->GetType() != OT_QRLINE) continue;
    const auto* line = static_cast<const QRLine*>(o);
    if (line->kind == 1) continue;
    for (QCut* c : bar.cuts) {
      MultiVector& x = c->position;
      // A machining whose end is tied to a different line is left out; an end without a reference
      // is accepted.
      if (!Counts(*c) || x.start.reference != line || (x.endV.reference && x.endV.reference != line)) continue;
      double lo, hi;
      Footprint(*c, lo, hi);
      const double offset = x.start.offset;
      const std::unique_ptr<Pnt3d> first = x.FirstRepetitionPnt3d();
      const double fx = first ? first->x : 0;
      auto add = [&](double px) {
        CEncumbrance e;
        e.type = c->screwInterference ? 1 : 0;
        e.reference = 0;
        e.refName = line->name.substr(0, 40);
        // Repetitions are shifted by their distance from the first. With lo 10.04, offset 100, the
        // first point at 100 and this one at 250, xmin is 10.04 + 100 + 150 = 260.04.
        e.xmin = lo + offset + (px - fx);
        e.xmax = hi + offset + (px - fx);
        zones.push_back(e);
      };
      add(fx);
      // Without a first point, or in modes -1 and 0, the single zone just added is the whole
      // result.
      if (!first || x.GetMode() == -1 || x.GetMode() == 0) continue;
      // Index 0 again: the walk is over.
      for (int guard = 0; x.index != 0 && guard < 100000; ++guard) {
        // A null point ends the walk as well, and the guard stops one whose index never returns to
        // 0.
        const std::unique_ptr<Pnt3d> p = x.NextRepetitionPnt3d();
        if (!p) break;
        add(p->x);
      }
    }
  }
  for (QCut* c : bar.cuts) {
    const Vector& start = c->position.start;
    if (!Counts(*c)) continue;
    const CyberSpace* r = start.reference;
    // No reference, a point, or an object standing at x 0 counts as measured from the bar. A
    // machining on a line at x 0 can thus also have a zone under the line's name.
    bool fromBar = !r || r->GetType() == OT_QPOINT3D;
    if (!fromBar) {
      const std::unique_ptr<QPoint3d> at = r->NewQPoint3d();
      fromBar = at && at->x == 0;
    }
    if (!fromBar) continue;
    double lo, hi;
    Footprint(*c, lo, hi);
    CEncumbrance e;
    e.type = c->screwInterference ? 1 : 0;
    e.reference = static_cast<int16_t>(ReferenceOfFraction(start));
    e.xmin = lo + start.offset;
    e.xmax = hi + start.offset;
    zones.push_back(e);
  }
  return zones;
}

void JoinEncumbrances(std::vector<CEncumbrance>& z, double tolerance) {
  // Zones measured from different references (a line by name, the bar's start, middle or end) are
  // different stretches of the bar: each reference is joined by itself, and the zones come out in
  // the order along the bar, as when all were joined together.
  std::vector<std::vector<CEncumbrance>> groups;
  for (const CEncumbrance& e : z) {
    // Groups keep the order in which their references first appear; the stable sort at the end
    // then keeps that order among zones with equal xmin.
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) {
      return g.front().reference == e.reference && g.front().refName == e.refName;
    });
    if (it == groups.end()) groups.push_back({e});
    else it->push_back(e);
  }
  z.clear();
  for (auto& g : groups) {
    JoinGroup(g, tolerance);
    z.insert(z.end(), g.begin(), g.end());
  }
  std::stable_sort(z.begin(), z.end(), [](const CEncumbrance& a, const CEncumbrance& b) { return a.xmin < b.xmin; });
}

std::string EncumbranceFileText(QBar& bar, bool join, double tolerance) {
  std::vector<CEncumbrance> zones = BuildEncumbrances(bar);
  if (join) JoinEncumbrances(zones, tolerance);
  return EncumbranceText(zones);
}

std::string EncumbranceText(const std::vector<CEncumbrance>& zones) {
  // An empty list gives NUM=0 and no sections. Sections are numbered from 1, one above the index.
  std::string out = "[ENCUMBRANCES]\r\nNUM=" + std::to_string(zones.size()) + "\r\n";
  for (size_t n = 0; n < zones.size(); ++n) {
    const CEncumbrance& e = zones[n];
    out += "[ENC_" + std::to_string(n + 1) + "]\r\n";
    out += "TYPE=" + std::to_string(e.type) + "\r\n";
    out += "REF_NAME=" + e.refName.substr(0, 40) + "\r\n";
    out += "REFERENCE=" + std::to_string(e.reference) + "\r\n";
    out += "XMIN=" + platform::FormatFixed(e.xmin, 6) + "\r\n";
    out += "XMAX=" + platform::FormatFixed(e.xmax, 6) + "\r\n";
  }
  return out;
}

}  // namespace document
