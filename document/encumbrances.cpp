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
  std::stable_sort(z.begin(), z.end(), [](const CEncumbrance& a, const CEncumbrance& b) { return a.xmin < b.xmin; });
  for (size_t i = 0; i + 1 < z.size();) {
    if (z[i].xmin == z[i + 1].xmin && z[i].xmax == z[i + 1].xmax) z.erase(z.begin() + static_cast<long>(i) + 1);
    else ++i;
  }
  JoinPass(z, tolerance);
  JoinPass(z, tolerance);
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
