// Rows of identical machinings evenly spaced along the bar become one machining repeated in X
// (start, step, count); machinings alone in their group lose it; shape machinings follow their
// changed file.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "document/cam_doc.h"
#include "document/doc_machining_commands.h"
#include "model/qbar.h"
#include "model/model_env.h"
#include "model/qcut.h"
#include "platform/paths.h"

namespace document {

namespace {

// Equal when the difference is below 0.0001: 0.00005 gives floor(0.5) = 0 and passes, 0.0002 gives
// 2 and fails.
bool Same(double a, double b) { return std::floor(10000 * std::fabs(a - b)) == 0; }

// A machining without a base point counts as lying at X 0.
double X(const QCut& c) {
  const auto p = c.NewBasePnt3d();
  return p ? p->x : 0;
}

bool SameParam(const QCut& a, const QCut& b, int i) { return Same(a.Lav.values[i], b.Lav.values[i]); }

// `b` matches the reference `a` in everything but X.
bool Identical(const QCut& a, const QCut& b) {
  // Every test here can only refuse. A machining whose absolute point can't be computed matches
  // nothing.
  if (a.Lav.kind != b.Lav.kind) return false;
  const auto pa = a.NewAbsolutePnt3d(), pb = b.NewAbsolutePnt3d();
  if (!pa || !pb || !Same(pa->y, pb->y) || !Same(pa->z, pb->z)) return false;
  if (!Same(a.alpha, b.alpha) || !Same(a.beta, b.beta)) return false;
  // Only `b` is tested for a group, because FindIdenticalCuts has already turned away a grouped
  // reference.
  if (b.groupLink != 0 || a.probeNumber != b.probeNumber) return false;
  if (a.tools[0].name != b.tools[0].name || !Same(a.Lav.headAngle, b.Lav.headAngle)) return false;
  if (!SameParam(a, b, 0)) return false;
  const int kind = a.Lav.kind;
  if ((kind == 3 || kind == 5) && !(SameParam(a, b, 1) && SameParam(a, b, 2))) return false;
  if ((kind == 2 || kind == 4) && !(SameParam(a, b, 1) && SameParam(a, b, 2) && SameParam(a, b, 3))) return false;
  if (kind == 0 && a.Lav.fileName != b.Lav.fileName) return false;
  // Whatever the kind, the values in use must agree too: a valueCount of 3 compares values 1 and
  // 2, value 0 having been compared above.
  for (int i = 1; i <= 3; ++i)
    if (a.Lav.valueCount > i && !SameParam(a, b, i)) return false;
  return true;
}

// The result starts with the reference itself, so a size of 1 means no partner was found. It is
// empty when the reference belongs to a group.
std::vector<QCut*> FindIdenticalCuts(size_t index, const std::vector<QCut*>& cuts) {
  std::vector<QCut*> out;
  const QCut& ref = *cuts[index];
  if (ref.groupLink != 0) return out;
  out.push_back(cuts[index]);
  for (size_t i = 0; i < cuts.size(); ++i)
    if (i != index && Identical(ref, *cuts[i])) out.push_back(cuts[i]);
  return out;
}

// The chain of machinings that follow `from` at exactly `step` along X, each found from the one
// before.
std::vector<QCut*> FindEvenRow(const QCut* from, const std::vector<QCut*>& cuts, double step) {
  // `from` is not part of the row. The caller passes only positive steps that differ from 0 by the
  // tolerance of Same, so X rises with each link and the walk ends. With machinings at 0, 100, 200
  // and 350, a step of 100 gives the row 100, 200.
  std::vector<QCut*> row;
  for (const QCut* m = from; m;) {
    const double x = X(*m);
    const auto next = std::find_if(cuts.begin(), cuts.end(), [&](const QCut* n) {
      const double d = X(*n) - x;
      return n != m && d >= 0 && Same(d, step);
    });
    m = next == cuts.end() ? nullptr : *next;
    if (m) row.push_back(const_cast<QCut*>(m));
  }
  return row;
}

// Leaves a bare number in the vector: the parameter id is emptied and the fraction becomes 0/1, so
// that only the offset carries the value.
void SetPlain(Vector& v, double value) {
  v.paramId.clear();
  v.offset = value;
  v.numerator = 0;
  v.denominator = 1;
}

}  // namespace

// Returns how many repeated machinings were made. `index` counts within the eligible machinings,
// not within `cuts`; a negative one or one past the end makes nothing. The machinings merged away
// are taken out of the caller's `cuts`.
int GroupCuts(CCAMDoc& doc, int index, std::vector<QCut*>& cuts, bool show) {
  int made = 0;
  for (;;) {
    // Rebuilt on each turn, because grouping shortens `cuts` and gives the base mode 3, which
    // takes it out of the eligible ones. Each group thus uses up at least two, and the restart at
    // index 0 can't go on forever.
    std::vector<QCut*> eligible;
    for (QCut* c : cuts)
      if (!c->IsMuted() && c->position.mode == 0) eligible.push_back(c);
    if (index < 0 || index >= static_cast<int>(eligible.size())) break;
    std::vector<QCut*> same = FindIdenticalCuts(static_cast<size_t>(index), eligible);
    std::stable_sort(same.begin(), same.end(), [](const QCut* a, const QCut* b) { return X(*a) < X(*b); });
    bool grouped = false;
    while (same.size() >= 2) {
      QCut* base = same.front();
      double bestStep = 0;
      std::vector<QCut*> best;
      // Tries the distance from the base to each other machining as the step and keeps the longest
      // row; on a tie the shorter step wins, since `same` is sorted by X. For X 0, 100, 150, 200,
      // 300 the step 100 finds three followers and 150 only two, so the base gets step 100 and
      // count 4.
      for (QCut* other : same) {
        const double d = X(*other) - X(*base);
        if (other == base || Same(d, 0) || d < 0) continue;
        std::vector<QCut*> row = FindEvenRow(base, same, d);
        if (row.size() > best.size()) best = std::move(row), bestStep = d;
      }
      // Nothing lies ahead of the base, only machinings at its own X, which can't form a row.
      if (best.empty()) break;
      base->position.mode = 3;
      SetPlain(base->position.stepV, bestStep);
      SetPlain(base->position.countV, static_cast<double>(best.size() + 1));
      // The old display goes before the shape is compiled again with its repetition.
      doc.Present(Presentation::RemoveObject, base);
      doc.m_shapes.CompileCut(*base);
      if (show) doc.Present(Presentation::ShowObject, base);
      for (QCut* gone : best) {
        // Both lists drop the pointer before DeleteBarObject gets the machining, so no later
        // comparison reads it.
        same.erase(std::remove(same.begin(), same.end(), gone), same.end());
        cuts.erase(std::remove(cuts.begin(), cuts.end(), gone), cuts.end());
        doc.DeleteBarObject(1, gone, true);
      }
      // The base is still at the front, as only followers were erased. What remains may form
      // another row.
      same.erase(same.begin());
      ++made;
      grouped = true;
    }
    index = grouped ? 0 : index + 1;
  }
  return made;
}

void ClearSingleCutGroups(CCAMDoc& doc) {
  QBar* bar = doc.m_currentBar;
  if (!bar) return;
  std::map<uint16_t, int> members;
  // All members are counted before any link is cleared, so the clearing below can't alter the
  // counts.
  for (const QCut* c : bar->cuts) ++members[c->groupLink];
  uint16_t highest = 0;
  for (QCut* c : bar->cuts) {
    // `highest` starts at 0, so machinings without a group are passed over here.
    if (c->groupLink <= highest) continue;
    highest = c->groupLink;
    if (members[highest] == 1) {
      c->groupLink = 0;
      c->probeNumber = 0;
    }
  }
}

namespace {

// Reads the machining's LAV again from where the piece reader finds a shape's, the parameter
// values of the same names kept; false when no file reads.
bool ReloadLav(QCut& cut) {
  const ModelEnv& env = ModelEnv::Get();
  const std::string file = cut.Lav.fileName;
  // Saved by name before ParseLav reads the parameters again. A parameter that changed its place
  // in the file keeps its value, and one with a new name takes the file's.
  std::map<std::string, double> kept;
  if (cut.Lav.params)
    for (int i = 0; i < cut.Lav.paramCount; ++i) kept[(*cut.Lav.params)[i].name] = (*cut.Lav.params)[i].value;
  const int kind = cut.Lav.kind;
  bool read = false;
  // The first folder whose file reads wins. Folder and file name are joined as they stand, so the
  // folder strings must end with a separator.
  for (const std::string& folder : {env.specialFolder, env.workFolder, env.workFolder + "SPECIAL\\"})
    if (!folder.empty() && (read = cut.ParseLav(folder + file) == 1)) break;
  if (!read) return false;
  for (int i = 0; i < cut.Lav.paramCount; ++i) {
    const auto k = kept.find((*cut.Lav.params)[i].name);
    if (k != kept.end()) (*cut.Lav.params)[i].value = k->second;
  }
  // Evaluated only after the kept values are back, so that the outline follows them and not the
  // file's defaults.
  cut.EvaluateLav(0);
  cut.Lav.kind = kind;  // still a shape machining, whatever its outline looks like
  return true;
}

}  // namespace

// Does nothing while another interaction runs. Only the part of `text` after the last backslash is
// compared, with both the LAV's name and its file name.
void OnShapeChanged(CCAMDoc& doc, const std::string& text) {
  if (doc.m_nFunction != FUNCTION_NONE || !doc.m_currentBar) return;
  const size_t slash = text.find_last_of('\\');
  const std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
  for (QCut* c : doc.m_currentBar->cuts) {
    if (c->Lav.kind != 0 || (c->Lav.name != name && c->Lav.fileName != name)) continue;
    doc.Present(Presentation::RemoveObject, c);
    // When no file reads, the compile is skipped, but a machining that isn't muted is still shown
    // again.
    if (ReloadLav(*c)) doc.m_shapes.CompileCut(*c);
    if (!c->IsMuted()) doc.Present(Presentation::ShowObject, c);
  }
  doc.UpdateAllViewsEx(nullptr, kHintAll);
}

}  // namespace document
