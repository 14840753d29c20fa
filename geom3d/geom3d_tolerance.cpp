/*
 * Builds the toolkit's settings from a recognition INI and holds the process-wide defaults for
 * toolkit objects that get no settings of their own. FromIni starts from the values set in the
 * struct and overrides them key by key; DefaultSettings runs it on the stored INI name, then adds
 * the flag that is kept apart from that INI. The name is guarded by a mutex, while the flag, trace
 * sink and face analysis counter are atomics.
 */
#include "geom3d/geom3d_tolerance.h"

#include "platform/ini.h"
#include "platform/numbers.h"
#include "platform/text.h"

#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace geom3d {

namespace {
// A real setting: the default for a missing or empty value, ',' read as '.'.
double SettingReal(std::string_view ini, std::string_view section, std::string_view key, double def) {
  return platform::ParseIniReal(platform::IniReadString(ini, section, key, ""), def);
}
}  // namespace

Geom3DSettings Geom3DSettings::FromIni(std::string_view ini) {
  Geom3DSettings s;
  if (ini.empty()) return s;
  constexpr std::string_view kSection = "GEOM3D_PREC";
  s.UVTEST_PREC = platform::IniReadInt(ini, kSection, "UVTEST_PREC", s.UVTEST_PREC);
  s.UVTEST_ANGTOL = SettingReal(ini, kSection, "UVTEST_ANGTOL", s.UVTEST_ANGTOL);
  s.RECOG_PREC = platform::IniReadInt(ini, kSection, "RECOG_PREC", s.RECOG_PREC);
  s.RECOG_TOL = SettingReal(ini, kSection, "RECOG_TOL", s.RECOG_TOL);
  s.HOLE_RADIUS_PREC = platform::IniReadInt(ini, kSection, "HOLE_RADIUS_PREC", s.HOLE_RADIUS_PREC);
  s.AXIAL_TOL = SettingReal(ini, kSection, "AXIAL_TOL", s.AXIAL_TOL);
  s.DIGITS_PREC = platform::IniReadInt(ini, kSection, "DIGITS_PREC", s.DIGITS_PREC);
  s.ANGULAR_TOL = SettingReal(ini, kSection, "ANGULAR_TOL", s.ANGULAR_TOL);
  s.LINEAR_TOL = SettingReal(ini, kSection, "LINEAR_TOL", s.LINEAR_TOL);

  // The old section still wins for the upper-semisphere preference until the loader migrates it.
  int oldPrefer = platform::IniReadInt(ini, "AUTO_HOLES_RECOGNITION", "PREFER_UPPER_SEMISPHERE", 0);
  // A zero in the old section counts the same as a missing key, so it cannot switch off a non-zero
  // value in GENERAL.
  s.preferUpperSemisphere =
      oldPrefer ? oldPrefer : platform::IniReadInt(ini, "GENERAL", "PREFER_UPPER_SEMISPHERE", 0);
  s.intelliRadiusRound = platform::IniReadInt(ini, "GENERAL", "INTELLI_RADIUS_ROUND", 1);
  double a1 = SettingReal(ini, "AUTO_HOLES_RECOGNITION", "ADD_DEPTH", 1.0);
  double a2 = SettingReal(ini, "MANUAL_HOLE_RECOGNITION", "ADD_DEPTH", 1.0);
  double a3 = SettingReal(ini, "MANUAL_BLIND_HOLE_RECOGNITION", "ADD_DEPTH", 0.0);
  // The largest margin wins: with only the automatic one set to 0.5 the result is max(0.5, 1.0,
  // 0.0) = 1.0, so going below 1 takes a smaller value in both of the first two sections.
  s.addDepth = std::max(a1, std::max(a2, a3));
  s.flattenToolDiameter = SettingReal(ini, "FLATTENING", "TOOL_DIAM", s.flattenToolDiameter);
  s.flattenSafeLeadInOut = SettingReal(ini, "FLATTENING", "SAFE_LEADINOUT", s.flattenSafeLeadInOut);
  s.flattenSafeDistance = SettingReal(ini, "FLATTENING", "SAFE_DISTANCE", s.flattenSafeDistance);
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

// Returns a copy made under the lock, so the caller's string stays valid when another thread
// replaces the default.
std::string DefaultRecognitionIni() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_defaultIni;
}

void SetDefaultForceFacesRecog(int value) { g_forceFacesRecog.store(value); }
int DefaultForceFacesRecog() { return g_forceFacesRecog.load(); }

// The flag is set after FromIni, whose result leaves it at 0. Name and flag are read one after the
// other, not as one snapshot.
Geom3DSettings DefaultSettings() {
  Geom3DSettings s = Geom3DSettings::FromIni(DefaultRecognitionIni());
  s.forceFacesRecog = DefaultForceFacesRecog();
  return s;
}

void SetTraceSink(TraceSink sink) { g_sink.store(sink); }

void Trace(const char* format, ...) {
  // Loaded once, so the pointer tested is the pointer called even if the sink is changed
  // meanwhile. Without a sink no formatting is done.
  TraceSink sink = g_sink.load();
  if (!sink) return;
  va_list ap;
  va_start(ap, format);
  std::string text = platform::FormatV(format, ap);
  va_end(ap);
  if (text.size() > 2047) text.resize(2047);  // the trace buffer
  // The text is a local string, so the sink must copy whatever it wants to keep after it returns.
  sink(text.c_str());
}

int FaceAnalysisCount() { return g_faceAnalyses.load(); }
void ResetFaceAnalysisCount() { g_faceAnalyses.store(0); }
void CountFaceAnalysis() { g_faceAnalyses.fetch_add(1); }

}  // namespace geom3d
