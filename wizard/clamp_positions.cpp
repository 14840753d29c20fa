/*
 * Edits the clamp steps of the current bar in place, so a change is on the piece before the user
 * confirms it. The constructor copies the bar's steps and the machine's model paths, the editing
 * methods alter the live data and redraw through Show, and Ok or Cancel ends the edit. An object
 * destroyed without either cancels itself. Positions are stored in thousandths of a millimetre,
 * while SetPosition and Row use millimetres. The document needs a current bar throughout.
 */
#include "wizard/clamp_positions.h"

#include <algorithm>
#include <cmath>

#include "core/files.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "model/qbar.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace wizard {

namespace {

const MachineDescriptionData& Machine() {
  static const MachineDescriptionData defaults{};
  return cpdata ? cpdata->MachineDescription : defaults;
}

// Clamp `c`'s range in millimetres.
std::pair<int, int> Range(int c) {
  if (c < 0 || c >= MachineDescriptionData::kClampRanges) return {0, 6000};
  return {Machine().ClampRanges[c][0], Machine().ClampRanges[c][1]};
}

// Returns the live setting itself, so assigning to it takes effect at once; cpdata must not be
// null.
std::string& ModelPath(bool block) {
  return block ? cpdata->MachineDescription.BlockXmlPath : cpdata->MachineDescription.ClampXmlPath;
}

std::string ModelFolder(bool block) {
  return block ? cpdata->WorkFolders.BlockFolder : cpdata->WorkFolders.ClampFolder;
}

void Warn(const std::string& text) { platform::Ui().MessageBox(text, "", platform::MB_ICONWARNING); }

}  // namespace

ClampPositionsEdit::ClampPositionsEdit(CCAMDoc& doc)
    : doc_(doc), originalSteps_(doc.m_currentBar->clampSteps), originalActive_(doc.m_currentBar->activeClampStep) {
  if (cpdata) originalModels_[0] = ModelPath(false), originalModels_[1] = ModelPath(true);
  QBar& bar = *doc_.m_currentBar;
  // The originals were copied before this correction, so Cancel puts back even an index that was
  // out of range. With 3 steps, 7 becomes 2.
  if (!bar.clampSteps.empty())
    bar.activeClampStep = static_cast<int16_t>(std::clamp<int>(bar.activeClampStep, 0, StepCount() - 1));
}

ClampPositionsEdit::~ClampPositionsEdit() {
  if (!ended_) Cancel();
}

int ClampPositionsEdit::StepCount() const { return static_cast<int>(doc_.m_currentBar->clampSteps.size()); }
int ClampPositionsEdit::Current() const { return doc_.m_currentBar->activeClampStep; }

// The pointer leads into clampSteps, so do not use it after a step is added or removed.
std::vector<int32_t>* ClampPositionsEdit::Step() {
  QBar& bar = *doc_.m_currentBar;
  return bar.clampSteps.empty() ? nullptr : &bar.clampSteps[bar.activeClampStep];
}

std::vector<int32_t> ClampPositionsEdit::Positions() const {
  const QBar& bar = *doc_.m_currentBar;
  return bar.clampSteps.empty() ? std::vector<int32_t>{} : bar.clampSteps[bar.activeClampStep];
}

// A stored 1500500 is shown as 1500.5; a row the step lacks makes at() throw.
std::vector<std::string> ClampPositionsEdit::Row(int row) const {
  const auto positions = Positions();
  const auto [low, high] = Range(row);
  return {platform::Format("#%d:", row + 1), platform::FormatGeneral(positions.at(row) / 1000.0, 15),
          platform::Format("[%d - %d]", low, high)};
}

// The other clamps are compared first, then the range, and nothing is written until both pass. A
// distance of exactly dmin is accepted. The stored value is cut to whole thousandths: 12.3456 mm
// becomes 12345.
bool ClampPositionsEdit::SetPosition(int row, double mm) {
  std::vector<int32_t>* step = Step();
  if (!step || row < 0 || row >= static_cast<int>(step->size())) return false;
  const double dmin = Machine().BlocksClampDmin;
  for (size_t c = 0; c < step->size(); ++c)
    if (static_cast<int>(c) != row && std::fabs((*step)[c] / 1000.0 - mm) < dmin) {
      Warn(GetMessageText("IDS_MORSE_TROPPO_VICINE") + platform::Format("  DMIN=%g", dmin));
      return false;
    }
  const auto [low, high] = Range(row);
  // NaN passes the distance comparisons above, so it has to be caught here.
  if (!std::isfinite(mm) || mm < low || mm > high) {
    Warn(GetMessageText("IDS_QUOTA_MORSA_NON_VALIDA"));
    return false;
  }
  (*step)[row] = static_cast<int32_t>(mm * 1000);
  Show();
  return true;
}

void ClampPositionsEdit::AddClamp() {
  QBar& bar = *doc_.m_currentBar;
  if (bar.clampSteps.empty()) {
    bar.clampSteps.emplace_back();
    bar.activeClampStep = 0;
  }
  // Each step gets its new clamp 10 mm beyond the minimum distance from its last one: with dmin
  // 100 and a last clamp at 500 mm, 610 mm. A step without clamps starts at 0.
  const double dmin = Machine().BlocksClampDmin;
  for (auto& step : bar.clampSteps)
    step.push_back(step.empty() ? 0 : static_cast<int32_t>((step.back() / 1000.0 + dmin + 10) * 1000));
  Show();
}

void ClampPositionsEdit::RemoveClamp(int row) {
  if (row < 0) return;
  for (auto& step : doc_.m_currentBar->clampSteps)
    if (row < static_cast<int>(step.size())) step.erase(step.begin() + row);
  Show();
}

void ClampPositionsEdit::PreviousStep() {
  if (Current() > 0) --doc_.m_currentBar->activeClampStep;
  Show();
}

void ClampPositionsEdit::NextStep() {
  if (Current() + 1 < StepCount()) ++doc_.m_currentBar->activeClampStep;
  Show();
}

void ClampPositionsEdit::NewStep() {
  QBar& bar = *doc_.m_currentBar;
  const std::vector<int32_t>* step = Step();
  if (!step || step->empty() || StepCount() >= Machine().MaxClampSteps) return;
  // Copied before the push, which may move the storage that step points into.
  const std::vector<int32_t> copy = *step;
  bar.clampSteps.push_back(copy);
  bar.activeClampStep = static_cast<int16_t>(StepCount() - 1);
  Show();
}

void ClampPositionsEdit::DeleteStep() {
  QBar& bar = *doc_.m_currentBar;
  const std::vector<int32_t>* step = Step();
  if (!step || step->empty()) return;
  bar.clampSteps.erase(bar.clampSteps.begin() + bar.activeClampStep);
  // The step before the deleted one becomes current; the index stays 0 when the first is deleted,
  // also when no step is left.
  bar.activeClampStep = static_cast<int16_t>(std::max(0, Current() - 1));
  Show();
}

std::vector<std::string> ClampPositionsEdit::Models(bool block) const {
  std::vector<std::string> names;
  if (!cpdata || ListFolderFiles(ModelFolder(block), "*.xml", names) < 0) return {};
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return platform::ToUpper(a) < platform::ToUpper(b);
  });
  return names;
}

std::string ClampPositionsEdit::CurrentModel(bool block) const {
  if (!cpdata) return {};
  const std::string current = ExtractFileTitle(ModelPath(block));
  for (const std::string& name : Models(block))
    if (platform::EqualsNoCase(ExtractFileTitle(name), current)) return name;
  return {};
}

// The live path changes at once; Ok writes the choice to Machine.ini through KeepModels, and
// Cancel restores the old path.
void ClampPositionsEdit::ChooseModel(bool block, const std::string& file) {
  if (!cpdata || file.empty()) return;
  ModelPath(block) = platform::AppendBackslash(ModelFolder(block)) + file;
  Show();
}

void ClampPositionsEdit::Show() {
  doc_.DeleteClamps();
  doc_.UpdateAllViewsEx(nullptr, 0);
}

void ClampPositionsEdit::Ok() {
  ended_ = true;
  QBar& bar = *doc_.m_currentBar;
  const auto edited = bar.clampSteps;
  const int16_t active = bar.activeClampStep;
  // Moving to another step alone is no edit: it makes no undo entry, though the new index stays.
  if (edited != originalSteps_) {
    // The snapshot holds the steps as they were before the dialog.
    bar.clampSteps = originalSteps_;
    bar.activeClampStep = originalActive_;
    doc_.PushUndo(GetMessageText("IDS_EDIT_POSMORSE"));
    // The current bar is read again after PushUndo, and the edited steps go back into it once the
    // snapshot is taken.
    QBar& now = *doc_.m_currentBar;
    now.clampSteps = edited;
    now.activeClampStep = active;
    now.clampsChanged = 1;
    doc_.SetModifiedFlag(true);
  }
  if (cpdata) {
    KeepModels();
    const auto positions = Positions();
    MachineDescriptionData& m = cpdata->MachineDescription;
    // Only the current step goes to the machine data, and the count is capped at the array's size
    // so that the copy cannot overrun it.
    m.ClampsNumber = static_cast<int16_t>(std::min<size_t>(positions.size(), std::size(m.ClampPositions)));
    std::copy_n(positions.begin(), m.ClampsNumber, m.ClampPositions);
    cpdata->ShowClamps = 1;
  }
  doc_.settings.showClamps = 1;
  Show();
}

void ClampPositionsEdit::KeepModels() {
  const std::string ini = platform::AppendBackslash(cpdata->WorkFolders.MachineFolder) + "Machine.ini";
  for (const bool block : {false, true}) {
    const std::string& path = ModelPath(block);
    // As an index, false is the clamp path and true the block path; an unchanged one is not
    // written. A changed model marks the clamps as changed even when the steps are the same.
    if (path == originalModels_[block]) continue;
    doc_.m_currentBar->clampsChanged = 1;
    const std::string name = ExtractFileTitle(path);
    (block ? cpdata->MachineDescription.XmlBlockName : cpdata->MachineDescription.XmlClampName) = name;
    WriteIniString(ini, "CLAMPS", block ? "XML_BLOCK_NAME" : "XML_CLAMP_NAME", name);
  }
}

void ClampPositionsEdit::Cancel() {
  ended_ = true;
  const bool models = cpdata && (ModelPath(false) != originalModels_[0] || ModelPath(true) != originalModels_[1]);
  if (models) ModelPath(false) = originalModels_[0], ModelPath(true) = originalModels_[1];
  QBar& bar = *doc_.m_currentBar;
  // With neither models, steps nor index changed, there is nothing to put back or redraw.
  if (!models && bar.clampSteps == originalSteps_ && bar.activeClampStep == originalActive_) return;
  bar.clampSteps = originalSteps_;
  bar.activeClampStep = originalActive_;
  Show();
}

}  // namespace wizard
