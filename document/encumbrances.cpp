#include "document/encumbrances.h"

#include <algorithm>
#include <cstdint>

#include "platform/numbers.h"

namespace document {

namespace {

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

}  // namespace

void JoinEncumbrances(std::vector<CEncumbrance>& z, double tolerance) {
  auto byX = [](const CEncumbrance& a, const CEncumbrance& b) { return a.xmin < b.xmin; };
  std::stable_sort(z.begin(), z.end(), byX);
  // Zones measured from different references (a line by name, the bar's start, middle or end)
  // are different stretches of the bar: only zones of one reference are joined.
  std::vector<std::vector<CEncumbrance>> groups;
  for (const CEncumbrance& e : z) {
    auto it = std::find_if(groups.begin(), groups.end(), [&](const std::vector<CEncumbrance>& g) {
      return g.front().reference == e.reference && g.front().refName == e.refName;
    });
    if (it == groups.end()) groups.push_back({e});
    else it->push_back(e);
  }
  z.clear();
  for (std::vector<CEncumbrance>& g : groups) {
    for (size_t i = 0; i + 1 < g.size();) {
      if (g[i].xmin == g[i + 1].xmin && g[i].xmax == g[i + 1].xmax) g.erase(g.begin() + static_cast<long>(i) + 1);
      else ++i;
    }
    JoinPass(g, tolerance);
    JoinPass(g, tolerance);
    z.insert(z.end(), g.begin(), g.end());
  }
  std::stable_sort(z.begin(), z.end(), byX);
}

std::string EncumbranceText(const std::vector<CEncumbrance>& zones) {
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
