/*
 * Sorts loose end faces into groups that turn around one axis each. CompleteEndsWithShape lets the
 * scan join the faces into chains, finds the record behind each chain shape, and passes each chain
 * to SplitCoaxialFaceRuns, which walks it in order and closes a run where a face does not fit the
 * axis. Groups and axes are filled in step, so index g of one belongs to index g of the other.
 */
#include "recognition/scan/end_groups.h"

#include <TopTools_SequenceOfShape.hxx>

#include <cmath>
#include <optional>
#include <set>

#include "recognition/scan/face_scan.h"

namespace recognition::scan {

namespace {

constexpr double kPi = 3.14159265358979323846;

enum class FaceClass { Axis, Plane, Unusable };

FaceClass ClassOf(const ScanFace* f) {
  if (!f || f->face.IsNull()) return FaceClass::Unusable;
  if (IsCylinderScanFace(f) || IsConeScanFace(f) || GetScanFaceSideCode(f)) return FaceClass::Axis;
  if (IsPlaneScanFace(f) || IsOtherScanFace(f)) return FaceClass::Plane;
  return FaceClass::Unusable;
}

}  // namespace

std::vector<std::vector<ScanFace*>> SplitCoaxialFaceRuns(const std::vector<ScanFace*>& entries,
                                                         std::vector<gp_Dir>* axes) {
  std::vector<std::vector<ScanFace*>> runs;
  if (axes) axes->clear();
  // held keeps the normal of a first plane while no axis is known. A second plane at an angle to
  // it gives the axis as their common perpendicular.
  std::optional<gp_Dir> axis, held;
  size_t start = 0;
  std::set<size_t> excluded;
  auto close = [&](size_t end) {
    std::vector<ScanFace*> run;
    for (size_t k = start; k < end; ++k)
      if (!excluded.count(k)) run.push_back(entries[k]);
    runs.push_back(std::move(run));
    // close is called only while an axis is set, so the optional can be read here.
    if (axes) axes->push_back(*axis);
    start = end;
    axis.reset();
    held.reset();
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    const ScanFace* f = entries[i];
    const FaceClass c = ClassOf(f);
    if (!axis) {
      if (c == FaceClass::Axis) {
        axis = f->direction;
      } else if (c == FaceClass::Plane) {
        gp_Dir d;
        if (!held) held = f->normal;
        else if (COCCGeom3D::GetNormalDir(gp_Vec(*held), gp_Vec(f->normal), 0.001, d)) axis = d;
      } else {
        excluded.insert(i);
        // Forgetting the held normal keeps planes on both sides of an unusable face from forming
        // an axis together.
        held.reset();
      }
      continue;
    }
    bool goesOn = false;
    if (c == FaceClass::Axis) {
      const double a = axis->Angle(f->direction);
      // Axes pointing opposite ways are the same line, so angles near 0 and near pi both continue
      // the run.
      goesOn = a <= 0.001 || a >= kPi - 0.001;
    } else if (c == FaceClass::Plane) {
      goesOn = std::fabs(kPi / 2 - axis->Angle(f->normal)) <= 0.001;
    } else {
      excluded.insert(i);
    }
    // The entry that breaks a run opens the next one's range without taking part in its axis.
    if (!goesOn) close(i);
  }
  // Faces left at the end without an axis, such as parallel planes only, give no run.
  if (axis) close(entries.size());
  return runs;
}

std::vector<std::vector<ScanFace*>> CompleteEndsWithShape(const COCCFaceScan& fs, const std::vector<ScanFace*>& faces,
                                                          std::vector<gp_Dir>* axes) {
  std::vector<std::vector<ScanFace*>> out;
  if (axes) axes->clear();
  TopTools_SequenceOfShape shapes;
  for (const ScanFace* f : faces)
    if (f && !f->face.IsNull()) shapes.Append(f->face);
  std::vector<TopTools_SequenceOfShape> chains;
  if (fs.SplitFacesIntoChains(shapes, nullptr, &chains, nullptr) < 1) return out;
  for (const TopTools_SequenceOfShape& chain : chains) {
    std::vector<ScanFace*> entries;
    for (int i = 1; i <= chain.Length(); ++i)
      for (ScanFace* f : faces)
        if (f && !f->face.IsNull() && f->face.IsSame(chain(i))) {
          // The first record with the same shape is taken, so a face listed twice maps to one
          // record.
          entries.push_back(f);
          break;
        }
    if (entries.empty()) continue;
    std::vector<gp_Dir> local;
    std::vector<std::vector<ScanFace*>> runs = SplitCoaxialFaceRuns(entries, &local);
    if (runs.empty() || (axes && local.size() != runs.size())) continue;
    for (auto& r : runs) out.push_back(std::move(r));
    if (axes) axes->insert(axes->end(), local.begin(), local.end());
  }
  return out;
}

}  // namespace recognition::scan
