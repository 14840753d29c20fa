#include "geom3d/geom3d_tolerance.h"

#include "platform/ini.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace geom3d {

bool RealEqual(int d, double a, double b) {
  double scale = 1.0;
  for (int i = 0; i < std::abs(d); ++i) scale *= 10.0;
  if (d < 0) scale = 1.0 / scale;
  return std::fabs(a - b) * scale < 1.0;
}

double RoundToDecimals(int decimals, double value) {
  if (decimals < 0) return value;
  if (RealEqual(decimals, value, 0.0)) return 0.0;
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed,
                           decimals);
  if (res.ec != std::errc()) return value;
  double out = 0;
  std::from_chars(buf, res.ptr, out);
  return value < 0 ? -out : out;
}

int SortRealArray(std::vector<double>& keys, std::vector<int>* permutation, int flag, int d) {
  const int n = static_cast<int>(keys.size());
  std::vector<int> perm(n);
  for (int i = 0; i < n; ++i) perm[i] = i;
  for (int i = n - 1; i >= 1; --i) {
    for (int p = 0; p < i; ++p) {
      bool swap = flag ? RealGreaterOrEqual(d, keys[p], keys[p + 1])
                       : RealGreater(d, keys[p], keys[p + 1]);
      if (swap) {
        std::swap(keys[p], keys[p + 1]);
        std::swap(perm[p], perm[p + 1]);
      }
    }
  }
  if (permutation) *permutation = perm;
  return n;
}

double ParseCReal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                             text[i] == '\r' || text[i] == '\f' || text[i] == '\v'))
    ++i;
  bool neg = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    neg = text[i] == '-';
    ++i;
  }
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) return 0.0;
  double v = 0;
  auto res = std::from_chars(text.data() + i, text.data() + text.size(), v);
  if (res.ec != std::errc()) return 0.0;
  return neg ? -v : v;
}

double ReadIniReal(std::string_view key, std::string_view iniFile, std::string_view section,
                   double def) {
  std::string text = platform::IniReadString(iniFile, section, key, "");
  if (text.size() > 127) text.resize(127);  // the reader's buffer
  if (text.empty()) return def;
  for (char& c : text)
    if (c == ',') c = '.';
  return ParseCReal(text);
}

Geom3DSettings Geom3DSettings::FromIni(std::string_view ini) {
  Geom3DSettings s;
  if (ini.empty()) return s;
  constexpr std::string_view kSection = "GEOM3D_PREC";
  s.UVTEST_PREC = platform::IniReadInt(ini, kSection, "UVTEST_PREC", s.UVTEST_PREC);
  s.UVTEST_ANGTOL = ReadIniReal("UVTEST_ANGTOL", ini, kSection, s.UVTEST_ANGTOL);
  s.RECOG_PREC = platform::IniReadInt(ini, kSection, "RECOG_PREC", s.RECOG_PREC);
  s.RECOG_TOL = ReadIniReal("RECOG_TOL", ini, kSection, s.RECOG_TOL);
  s.HOLE_RADIUS_PREC = platform::IniReadInt(ini, kSection, "HOLE_RADIUS_PREC", s.HOLE_RADIUS_PREC);
  s.AXIAL_TOL = ReadIniReal("AXIAL_TOL", ini, kSection, s.AXIAL_TOL);
  s.DIGITS_PREC = platform::IniReadInt(ini, kSection, "DIGITS_PREC", s.DIGITS_PREC);
  s.ANGULAR_TOL = ReadIniReal("ANGULAR_TOL", ini, kSection, s.ANGULAR_TOL);
  s.LINEAR_TOL = ReadIniReal("LINEAR_TOL", ini, kSection, s.LINEAR_TOL);

  // The old section still wins for the upper-semisphere preference until the loader migrates it.
  int oldPrefer = platform::IniReadInt(ini, "AUTO_HOLES_RECOGNITION", "PREFER_UPPER_SEMISPHERE", 0);
  s.preferUpperSemisphere =
      oldPrefer ? oldPrefer : platform::IniReadInt(ini, "GENERAL", "PREFER_UPPER_SEMISPHERE", 0);
  s.intelliRadiusRound = platform::IniReadInt(ini, "GENERAL", "INTELLI_RADIUS_ROUND", 1);
  double a1 = ReadIniReal("ADD_DEPTH", ini, "AUTO_HOLES_RECOGNITION", 1.0);
  double a2 = ReadIniReal("ADD_DEPTH", ini, "MANUAL_HOLE_RECOGNITION", 1.0);
  double a3 = ReadIniReal("ADD_DEPTH", ini, "MANUAL_BLIND_HOLE_RECOGNITION", 0.0);
  s.addDepth = std::max(a1, std::max(a2, a3));
  s.flattenToolDiameter = ReadIniReal("TOOL_DIAM", ini, "FLATTENING", s.flattenToolDiameter);
  s.flattenSafeLeadInOut = ReadIniReal("SAFE_LEADINOUT", ini, "FLATTENING", s.flattenSafeLeadInOut);
  s.flattenSafeDistance = ReadIniReal("SAFE_DISTANCE", ini, "FLATTENING", s.flattenSafeDistance);
  return s;
}

namespace {
std::mutex g_mutex;
std::string g_defaultIni;
std::atomic<int> g_forceFacesRecog{0};
std::atomic<TraceSink> g_sink{nullptr};
std::atomic<int> g_faceAnalyses{0};
}  // namespace

void SetDefaultRecognitionIni(std::string path) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_defaultIni = std::move(path);
}

std::string DefaultRecognitionIni() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_defaultIni;
}

void SetDefaultForceFacesRecog(int value) { g_forceFacesRecog.store(value); }
int DefaultForceFacesRecog() { return g_forceFacesRecog.load(); }

Geom3DSettings DefaultSettings() {
  Geom3DSettings s = Geom3DSettings::FromIni(DefaultRecognitionIni());
  s.forceFacesRecog = DefaultForceFacesRecog();
  return s;
}

void SetTraceSink(TraceSink sink) { g_sink.store(sink); }

void Trace(const char* format, ...) {
  TraceSink sink = g_sink.load();
  if (!sink) return;
  char buf[2048];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  sink(buf);
}

int FaceAnalysisCount() { return g_faceAnalyses.load(); }
void ResetFaceAnalysisCount() { g_faceAnalyses.store(0); }
void CountFaceAnalysis() { g_faceAnalyses.fetch_add(1); }

}  // namespace geom3d
