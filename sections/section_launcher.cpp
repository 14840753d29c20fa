// The automatic section: algorithm 00 swept over cut counts within a time limit, algorithm 07
// as the fallback.
#include "sections/section_launcher.h"
#include "sections/section_matching.h"

#include <BRepBuilderAPI_Transform.hxx>

#include "core/app_log.h"
#include "platform/ini.h"
#include "geom3d/occ_bound_box.h"
#include "sections/section_algorithms.h"
#include "sections/section_builder.h"
#include "sections/section_identification.h"

namespace sections {
namespace {

// Held without ownership: nothing here deletes it, so whoever installs a database keeps it alive
// until another pointer, or null, replaces it.
SectionIdentificationDb* gIdentificationDb = nullptr;

}  // namespace

SectionIdentificationDb* InstalledIdentificationDb() { return gIdentificationDb; }
void InstallIdentificationDb(SectionIdentificationDb* db) { gIdentificationDb = db; }

int IsSectionIdentified(const CProfileSectionBuilder& b) { return b.identification.candidates.empty() ? 0 : 1; }

// Candidates are cleared before the checks, so with no database or an empty section none from an
// earlier run stay behind and the result is 0.
int IdentifySection(CProfileSectionBuilder& b) {
  b.identification.candidates.clear();
  SectionIdentificationDb* db = InstalledIdentificationDb();
  if (!db || b.sectionShapes.empty()) return 0;
  TopTools_ListOfShape wires;
  for (const SectionShapeItem& item : b.sectionShapes) wires.Append(item.wire);
  return db->FindInIdentDb(wires, b.identification);
}

void ReadSectionSettings(SolidSectionRequest& r, const std::string& programIni, const std::string& recognitionIni) {
  r.timeoutSeconds = platform::IniReadInt(programIni, "DXF_RECOG", "RECOG_TIMEOUT_SEC", 30);
  r.excludeHeadTailFaces = platform::IniReadInt(recognitionIni, "GENERAL", "EXCLUDE_HEAD_TAIL_FACES", 0);
}

// A setting of 30 gives 30000 ms; 0 or a negative one gives 180000 ms.
long SectionTimeLimitMs(int seconds) { return (seconds <= 0 ? 180L : static_cast<long>(seconds)) * 1000L; }

// Runs the sweep, then the fallback, and leaves the section found in b.sectionShapes. The cut
// count is put back at the end, the recovery flags are zeroed and the solid is released. With an
// identification name, a run succeeds when it yields a section and the database finds it too.
// Cancelling skips the fallback, but running out of time still leads to it.
int DxfAlgorithm00LauncherEx(CProfileSectionBuilder& b, const TopoDS_Shape& solid, std::string name, int* value,
                             int* attempts, int stepsDown, int stepsUp, int axesFlag, int closeLogFlag,
                             const LauncherControl& c) {
  auto now = [&] { return c.clock ? c.clock() : SectionClockMs(); };
  const long start = now();
  const int remembered = b.sectionsCount;
  b.mustRecover = 0;
  b.wantRecover = 1;
  int runs = 0, found = 0, foundValue = 0;
  bool stop = false, cancelled = false;
  const bool identify = !name.empty();
  b.solid = solid;
  int reported = -1000;

  // One run of 00; true when the search is over (found, out of time or cancelled).
  auto attempt = [&](int sign, int axes, int rebuild, int useEnds) {
    const int result = DxfAlgorithm00MixSections(b, solid, name, axes, closeLogFlag, rebuild, useEnds, &reported);
    ++runs;
    // Success is tested before cancel and time, so a run that ends late with a section still
    // counts. The limit is checked between runs and does not interrupt one.
    if (identify ? (result > 0 && IdentifySection(b) > 0) : result > 0) {
      found = 1;
      foundValue = sign * reported;
      return true;
    }
    if (c.cancelled && c.cancelled()) return cancelled = true;
    if (now() - start > c.timeLimitMs) return stop = true;
    return false;
  };
  for (int sign : {+1, -1}) {
    b.mustRecover = sign < 0 ? 1 : 0;
    b.sectionsCount = remembered;
    const bool first = runs == 0;
    // The last two flags can be set for the very first run alone, and not even there when head and
    // tail faces are excluded.
    if (attempt(sign, axesFlag, first && !c.excludeHeadTailFaces, sign > 0 && !c.excludeHeadTailFaces)) break;
    bool over = false;
    // From 7 with three steps each way, this loop tries 6, 4, 2 and the next one 8, 9, 10. Going
    // down ends at 1 at the latest, going up at 20.
    for (int k = remembered - 1, n = 0; !over && k >= 1 && n < stepsDown; k -= 2, ++n) {
      b.sectionsCount = k;
      over = attempt(sign, 1, 0, 0);
    }
    for (int k = remembered + 1, n = 0; !over && k <= 20 && n < stepsUp; ++k, ++n) {
      b.sectionsCount = k;
      over = attempt(sign, 1, 0, 0);
    }
    if (over) break;
  }
  bool byFallback = false;
  if (!found && !cancelled && (identify || c.fallbackAlways)) {
    // The sweep may have ended on another count, so algorithm 07 gets the caller's.
    b.sectionsCount = remembered;
    const int result = DxfAlgorithm07IntelliEdges(b, solid, name, 0, 1);
    ++runs;
    found = identify ? (result > 0 && IdentifySection(b) > 0) : result > 0;
    byFallback = found != 0;
    DebugTrace(found ? "--- ALGO 07 OK!!! ---" : "--- ALGO 07 FAILURE!!! ---");
  }
  b.sectionsCount = remembered;
  b.mustRecover = b.wantRecover = 0;
  b.solid.Nullify();
  // The sign tells the pass: 6 reported in the second pass gives -6. A section found by the
  // fallback gives 0.
  if (value) *value = found && !byFallback ? foundValue : 0;
  if (attempts) *attempts = runs;
  if (c.wasCancelled) *c.wasCancelled = cancelled;
  if (c.byFallback) *c.byFallback = byFallback;
  return found;
}

int DxfAlgorithm00Launcher(CProfileSectionBuilder& b, const TopoDS_Shape& solid, std::string name, int* value,
                           int* attempts, int stepsDown, int stepsUp, int axesFlag, int closeLogFlag) {
  // Default control: 30 seconds, no cancel, and algorithm 07 just when a name is given.
  LauncherControl c;
  return DxfAlgorithm00LauncherEx(b, solid, name, value, attempts, stepsDown, stepsUp, axesFlag, closeLogFlag, c);
}

namespace {

// A section the database knows: the drawing that fits as the solid lies, else the first one
// with the turn that brings the solid onto it.
void TakeKnownProfile(CProfileSectionBuilder& b, const std::string& dxfFolder, SolidSectionResult& r) {
  if (b.identification.candidates.empty()) return;
  std::string path;
  PieceAlignmentData a;
  if (FindAlignedCandidate(path, b, &a, dxfFolder) >= 0 && !path.empty()) {
    r.profileDxfPath = path;
    return;
  }
  // The product below applies the existing alignment first, then the inverse: if the comparison
  // turns the drawing by 30 degrees, the solid is turned by -30 after being laid on its axes.
  if (ComputeCandidateAlignment(path, -1, b, a, 0, 1, dxfFolder) && !path.empty()) {
    r.profileDxfPath = path;
    // The comparison carries the drawing onto the solid's section; the solid goes the other way.
    r.alignment = a.transform.Inverted() * r.alignment;
  }
}

}  // namespace

SolidSectionResult FindSolidSection(const TopoDS_Shape& solid, const SolidSectionRequest& request) {
  SolidSectionResult r;
  CProfileSectionBuilder b;
  if (solid.IsNull()) {
    r.code = SolidSectionCode::NoAxes;
    r.message = "IDS_SECTION_NO_AXES";
    return r;
  }
  gp_Trsf alignment;
  // Must run before the axes state is read: a state below 1 ends the search.
  AlignPiece(alignment, nullptr, b, solid, 1);
  if (b.axes.state < 1) {
    r.code = SolidSectionCode::NoAxes;
    r.message = "IDS_SECTION_NO_AXES";
    return r;
  }
  r.alignment = alignment;
  // The copy flag keeps the caller's geometry untouched; the box and the sweep work on the aligned
  // copy.
  const TopoDS_Shape aligned = BRepBuilderAPI_Transform(solid, alignment, Standard_True).Shape();
  COCCBoundBox box(aligned, true, false, false);
  r.xMin = box.xMin;
  r.xMax = box.xMax;
  b.sectionsCount = request.sections;
  LauncherControl c;
  c.timeLimitMs = SectionTimeLimitMs(request.timeoutSeconds);
  c.clock = request.clock;
  c.cancelled = request.cancelled;
  c.fallbackAlways = true;
  c.excludeHeadTailFaces = request.excludeHeadTailFaces;
  bool cancelled = false, byFallback = false;
  c.wasCancelled = &cancelled;
  c.byFallback = &byFallback;
  const int found = DxfAlgorithm00LauncherEx(b, aligned, request.identificationName, &r.value, &r.attempts, 3, 3, 0,
                                             1, c);
  if (found) {
    for (const SectionShapeItem& item : b.sectionShapes) r.wires.Append(item.wire);
    if (request.saveUnknownProfile) {
      ListDxfPaths(b, nullptr, request.series, request.code.empty() ? request.library.dummyDxf : request.code,
                   kSaveUnknown, nullptr, 1000, 10, request.library);
      // With no path recorded by ListDxfPaths, the candidates of the database are tried for a
      // drawing.
      r.profileDxfPath = b.GetRecognizedProfileDxfPath();
      if (r.profileDxfPath.empty()) TakeKnownProfile(b, request.library.dxfFolder, r);
    }
    r.code = byFallback ? SolidSectionCode::FoundByFallback : SolidSectionCode::Found;
    r.message = byFallback ? "IDS_SECTION_FOUND_FALLBACK" : "IDS_SECTION_FOUND";
  } else if (cancelled) {
    r.code = SolidSectionCode::Cancelled;
    r.message = "IDS_SECTION_CANCELLED";
  } else {
    r.code = SolidSectionCode::NotFound;
    r.message = "IDS_SECTION_NOT_FOUND";
  }
  return r;
}

}  // namespace sections
