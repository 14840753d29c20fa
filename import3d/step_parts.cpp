/*
 * Turns the candidate parts of a STEP model into bars or into separate STEP files. The list that
 * ListStepParts returns is what the other steps work on: ListedParts narrows it to indexes, and
 * LoadParts and the extraction functions take such indexes, so the vector must keep its order
 * while they are in use. Loading and extraction both name files through PartFileName. The selector
 * callback is also held here, for the whole process.
 */
#include "import3d/step_parts.h"

#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <cmath>
#include <map>

#include "core/files.h"
#include "core/runtime_data.h"
#include "geom3d/occ_bound_box.h"
#include "import3d/load_steps.h"
#include "import3d/model_files.h"
#include "import3d/piece_import.h"
#include "import3d/step_analysis.h"
#include "import3d/xde_document.h"
#include "model/qbar.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "profiles/bar_shape.h"

namespace import3d {

namespace {

// The function-local static is built on first use, so a selector can be installed even while other
// globals are initialising. Until then it is an empty std::function, which must be tested before
// it is called.
PartSelector& Selector() {
  static PartSelector selector;
  return selector;
}

}  // namespace

std::vector<StepPartItem> ListStepParts(const std::string& path, StepHeaderTexts* header) {
  // The lock covers reading, transfer and analysis, because OpenCASCADE's data exchange keeps
  // process-wide state. A caller must not hold this mutex already: std::mutex is not recursive.
  std::lock_guard<std::mutex> lock(DataExchangeMutex());
  STEPControl_Reader reader;
  std::string message;
  if (!ReadStepModel(path, reader, message)) return {};
  try {
    // Read before the analysis, so the header texts can be filled even when the returned list is
    // empty.
    if (header) ReadStepHeaderTexts(reader.StepModel(), *header);
    return AnalyseStepModel(reader, path, StepAnalysisOptions::FromSettings()).Chosen();
  } catch (const Standard_Failure&) {
    return {};
  }
}

void UniquePartNames(std::vector<StepPartItem>& parts) {
  std::map<std::string, int> totals;
  // All totals are taken before any name changes, since the padding width depends on the final
  // count. `occurrence` must already be set, counted without regard to case as here.
  for (const StepPartItem& p : parts) ++totals[platform::ToUpper(p.name)];
  for (StepPartItem& p : parts) {
    const int c = totals[platform::ToUpper(p.name)];
    if (c < 2) continue;
    const int digits = static_cast<int>(std::to_string(c).size());
    p.name = platform::Format("%s_%0*ld", p.name.c_str(), digits, static_cast<long>(p.occurrence));
  }
}

int NextPartSortState(int state) { return state == 0 ? 1 : state == 1 ? -1 : 0; }

std::vector<size_t> SortedPartOrder(const std::vector<std::string>& texts, int state) {
  std::vector<size_t> order(texts.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (state == 0) return order;
  std::vector<std::string> keys;
  for (const std::string& t : texts) {
    std::string k = platform::ToUpper(t);
    // With ":" as a blank, "A:2" sorts before "A1" (0x20 against 0x31); left alone, 0x3A would put
    // it after.
    std::replace(k.begin(), k.end(), ':', ' ');
    keys.push_back(std::move(k));
  }
  std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) {
    return std::lexicographical_compare(keys[a].begin(), keys[a].end(), keys[b].begin(), keys[b].end(),
                                        [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
  });
  if (state < 0) std::reverse(order.begin(), order.end());
  return order;
}

std::vector<size_t> ListedParts(const std::vector<StepPartItem>& parts) {
  const CadImportSettingsData defaults;
  const CadImportSettingsData& s = cpdata ? cpdata->CadImportSettings : defaults;
  std::vector<size_t> listed;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (AbsoluteVolume(parts[i].shape) < 0.00001) continue;
    if (!s.MultiStepDisableSmallpartsFilter) {
      COCCBoundBox box(parts[i].shape, true, false, false);
      const double limit = s.MultiStepFilterMaxdim;
      // A part is dropped only when all three extents are below the limit: with a limit of 10, 5 x
      // 5 x 9 goes but 5 x 5 x 200 stays.
      if (box.GetSizeX() < limit && box.GetSizeY() < limit && box.GetSizeZ() < limit) continue;
    }
    listed.push_back(i);
  }
  return listed;
}

std::string PartFileName(const std::string& name, bool compress) {
  std::string cut = name;
  if (compress)
    if (const size_t colon = cut.rfind(':'); colon != std::string::npos) cut.resize(colon);
  return SafePartFileName(cut) + ".stp";
}

// With `compress`, BOLT:1, BOLT:2 and BOLT:3 share one file name: the first creates a bar stored
// with count 1, the next two raise its quantity to 2 and 3, and the result is 1. Names without a
// colon, such as BOLT_1 and BOLT_2, stay separate bars. Shapes are not compared.
int LoadParts(PieceSink& doc, const std::vector<StepPartItem>& parts, const std::vector<size_t>& chosen, bool compress) {
  // Only the bars this call makes are compared: a bar loaded before with the same file name is
  // another piece, whatever its name.
  std::map<std::string, std::pair<QBar*, int>> made;
  const std::string tmp = cpdata ? platform::AppendBackslash(cpdata->WorkFolders.TmpFolder) : std::string();
  int created = 0;
  for (size_t index : chosen) {
    if (index >= parts.size()) continue;
    const StepPartItem& part = parts[index];
    const std::string file = PartFileName(part.name, compress);
    if (compress) {
      auto found = made.find(platform::ToLower(file));
      if (found != made.end()) {
        doc.SetQuantity(found->second.first, ++found->second.second);
        continue;
      }
    }
    QBar* bar = doc.NewBar();
    // A null bar ends the loop; the bars made so far stay and are counted.
    if (!bar) break;
    SetBarSolid(*bar, part.shape);
    bar->stepFile = file;
    if (!bar->solids) bar->solids = std::make_shared<profiles::BarSolids>();
    bar->solids->modelPath = tmp + file;
    made[platform::ToLower(file)] = {bar, 1};
    ++created;
  }
  return created;
}

std::vector<std::string> ExtractTargets(const std::vector<StepPartItem>& parts, const std::vector<size_t>& chosen,
                                        const std::string& folder) {
  std::vector<std::string> targets;
  for (size_t i : chosen)
    if (i < parts.size()) targets.push_back(platform::AppendBackslash(folder) + PartFileName(parts[i].name, false));
  return targets;
}

int ExtractParts(const std::vector<StepPartItem>& parts, const std::vector<size_t>& chosen, const std::string& folder) {
  // ExtractTargets skips indexes out of range, so they are removed here first to keep `valid` and
  // `targets` parallel: of {0, 7, 2} with three parts, {0, 2} remains and targets[1] belongs to
  // part 2.
  std::vector<size_t> valid;
  for (size_t i : chosen)
    if (i < parts.size()) valid.push_back(i);
  const std::vector<std::string> targets = ExtractTargets(parts, valid, folder);
  int written = 0;
  for (size_t k = 0; k < valid.size(); ++k) written += WriteStepFile(parts[valid[k]].shape, targets[k]) ? 1 : 0;
  return written;
}

void SetPartSelector(PartSelector selector) { Selector() = std::move(selector); }
const PartSelector& InstalledPartSelector() { return Selector(); }

}  // namespace import3d
