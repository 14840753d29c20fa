/*
 * Loads clamp positions from the machine's INI files and a text file, and finds the stretches
 * along X where a clamp stays clear of the tool. For the latter, BuildDummyClamps sets up trial
 * clamps, MarkDummyClamps flags those the tool hits, and BuildClampZones joins the untouched ones
 * into zones; the three run in this order on one vector. The last functions shift machinings
 * between steps, held as one byte per machining.
 */
#include "machine/clamps.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "core/messages.h"
#include "core/settings.h"
#include "document/doc_clamps.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/ui_service.h"

namespace machine {

namespace {

void Tell(const std::string& text) { platform::Ui().MessageBox(text, "Tornix", platform::MB_OK | platform::MB_ICONERROR); }

}  // namespace

// Every check and the whole reading come before the first write to config, so a false result
// leaves it unchanged.
bool LoadClampPositions(const std::string& drill, double pieceLength, const std::string& cmFile,
                        ClampConfig& config) {
  std::error_code ec;
  if (drill.empty() || !std::filesystem::is_directory(platform::ToHostPath(drill), ec)) {
    Tell(GetMessageText("ERR_PERCORSO_DRILL_CONF_NON_DEF"));
    return false;
  }
  const std::string folder = drill.back() == '/' || drill.back() == '\\' ? drill : drill + "\\";
  const std::string config_ = folder + "CONF\\config.par", param = folder + "CONF\\param.par";
  const int total = ReadIniInt(param, "PARAM", "NUM_MORSE_TOT", 3);
  const int left = ReadIniInt(config_, "ZONE", "NUM_MORSE_SX", 3);
  const double rightFrom = ReadIniReal(param, "PARAM", "X_MIN_LAV_DX", 10000);
  // With a total of 5, a left count of 3 and a limit of 10000, a piece of 12000 needs 5 + 1 = 6
  // values and one of 9000 needs 3 + 1 = 4. Widening before the addition keeps a huge INI value
  // from overflowing ahead of the range check.
  const long long wanted = static_cast<long long>(rightFrom < pieceLength ? total : left) + 1;
  if (wanted < 0 || wanted > kMaxClamps) {
    Tell(GetMessageText("IDS_TROPPE_MORSE"));
    return false;
  }
  const int n = ReadIniInt(config_, "ZONE", "RIFX_SX", 0) + 1;
  const double ref = ReadIniReal(param, "PARAM", "R_X" + std::to_string(n) + "_LF", 0);
  std::string text;
  if (cmFile.empty() || !platform::ReadFileBytes(platform::ToHostPath(cmFile), text)) return false;
  std::vector<long long> values;
  std::istringstream in(text);
  std::string word;
  // The count is tested before a word is read, and whatever follows the wanted values is ignored.
  while (values.size() < static_cast<size_t>(wanted) && in >> word) {
    size_t used = 0;
    const double v = platform::ParseRealPrefix(word, &used);
    // A word that does not start with a number ends the reading, and the count check below then
    // reports the file as incomplete.
    if (used == 0) break;
    // The cast drops the fraction: 12.9 becomes 12.
    values.push_back(static_cast<long long>(v));
  }
  if (values.size() < static_cast<size_t>(wanted)) {
    Tell(GetMessageText("IDS_FILE_CM_INCOMPLETO"));
    return false;
  }
  // The file's values are in thousandths of the INI unit: a reference of 1.5 becomes 1500, and a
  // value of 4000 then gives position 2500.
  config.referenceX = static_cast<int32_t>(ref * 1000);
  config.count = static_cast<int>(wanted);
  // The table only grows, and entries from count on keep their old contents, so readers must go by
  // count.
  if (config.positions.size() < static_cast<size_t>(kClampTableSize)) config.positions.resize(kClampTableSize, 0);
  for (int i = 0; i < config.count; ++i) {
    long long p = values[i] - config.referenceX;
    if (p < -10000000) p = 100000000;  // beyond any bar
    config.positions[i] = static_cast<int32_t>(std::clamp<long long>(p, INT32_MIN, INT32_MAX));
  }
  return true;
}

std::vector<DummyClamp> BuildDummyClamps(double length, const ClampMesh* mesh) {
  std::vector<DummyClamp> out;
  // One clamp per unit of X, reaching 100 beyond both ends: a length of 50 gives x from -100 to
  // 149.
  for (int x = -100; x < length + 100; ++x) {
    DummyClamp d;
    d.x = x;
    d.model.reset(CreateCollisionObject(true));
    if (!d.model) continue;
    const auto X = static_cast<float>(x);
    if (mesh && !mesh->empty()) {
      // Turns the mesh a quarter about X, (x, y, z) to (x, z, -y), and shifts it to the clamp's
      // place.
      for (const auto& t : *mesh)
        d.model->AddTriangle(X + t[0], t[2], -t[1], X + t[3], t[5], -t[4], X + t[6], t[8], -t[7]);
    } else {
      // Without a mesh, two triangles form a flat rectangle across X, with Y from -200 to 100 and
      // Z from -200 to 500.
      d.model->AddTriangle(X, -200, -200, X, -200, 500, X, 100, 500);
      d.model->AddTriangle(X, -200, -200, X, 100, -200, X, 100, 500);
    }
    d.model->Finalize();
    out.push_back(std::move(d));
  }
  return out;
}

void MarkDummyClamps(std::vector<DummyClamp>& dummies, const ToolMoves& moves, const HeadModel& head) {
  CollisionObject* tool = head.Tool();
  if (!tool || dummies.empty()) return;
  // Length plus radius bounds the tool's extent along X whichever way the head is turned.
  const double reach = head.Geometry().toolLength + head.Geometry().toolRadius;
  const double first = dummies.front().x;
  for (const CToolMove& m : moves.moves) {
    if (!m.IsPosition()) continue;
    const ToolMoveCoordinates c = m.GetCoordinates();
    const Matrix4 h = HeadMatrix(c.x, c.y, c.z, c.b, c.c);
    tool->SetTransform(h.data());
    // Only the trial clamps the tool can reach from this point.
    const auto lo = static_cast<long long>(std::floor(c.x - reach - first));
    // Offsets from the first clamp serve as indexes, which relies on clamps one unit apart without
    // gaps. With reach 120, first -100 and c.x 200 the range is 180 to 420, that is x from 80 to
    // 320.
    const auto hi = static_cast<long long>(std::ceil(c.x + reach - first));
    for (long long k = std::max(0LL, lo); k <= hi && k < static_cast<long long>(dummies.size()); ++k) {
      DummyClamp& d = dummies[k];
      // A mark is never taken back, so a clamp already hit skips the costly collision test.
      if (!d.touched && d.model && d.model->Collides(tool)) d.touched = true;
    }
  }
}

std::vector<ClampZone> BuildClampZones(const std::vector<DummyClamp>& dummies, double width) {
  std::vector<ClampZone> zones;
  size_t i = 0;
  while (i < dummies.size()) {
    if (dummies[i].touched) {
      ++i;
      continue;
    }
    ClampZone z;
    z.start = dummies[i].x;
    while (i < dummies.size() && !dummies[i].touched) ++i;
    // The zone ends at the first touched clamp, or at the last clamp of all. For x from 0 to 5
    // with only 2 touched, the zones are 0 to 2 and 3 to 5.
    z.end = i < dummies.size() ? dummies[i].x : dummies.back().x;
    // A zone that is too short stays in the list, marked with -1; a width of 0 or less turns the
    // test off.
    if (width > 0 && std::fabs(z.end - z.start) < width) z.state = -1;
    zones.push_back(z);
  }
  return zones;
}

std::vector<int> ClampMoveOrder(const std::vector<int32_t>& from, const std::vector<int32_t>& to) {
  return document::ClampMoveOrder(from, to);
}

bool MachiningToPreviousStep(std::vector<uint8_t>& steps, size_t index, bool ordered, bool grouped) {
  if (index >= steps.size()) return false;
  if (!ordered) {
    if (grouped) {
      platform::Ui().MessageBox(GetMessageText("IDS_ATTENZIONE_PRIORITA"), "Tornix", platform::MB_OK);
      return false;
    }
    // Step 0 is the first; decrementing it would wrap the byte to 255.
    if (steps[index] == 0) return false;
    --steps[index];
    return true;
  }
  if (steps[index] == 0) return false;
  const uint8_t step = steps[index];
  // Earlier machinings of the same step go along, so that none is left in a later step than this
  // one: {1, 2, 2, 2} with index 2 becomes {1, 1, 1, 2}.
  for (size_t k = 0; k <= index; ++k)
    if (steps[k] == step) --steps[k];
  return true;
}

bool MachiningToNextStep(std::vector<uint8_t>& steps, size_t index, bool ordered, bool grouped,
                         int stepCount) {
  if (index >= steps.size()) return false;
  // The cap of 255 keeps the byte from wrapping. A stepCount of 0 gives -1, and then nothing
  // moves.
  const int last = std::min(stepCount - 1, 255);
  if (!ordered && grouped) {
    platform::Ui().MessageBox(GetMessageText("IDS_ATTENZIONE_PRIORITA"), "Tornix", platform::MB_OK);
    return false;
  }
  if (steps[index] >= last) return false;
  if (!ordered) {
    ++steps[index];
    return true;
  }
  // The following machinings go along, but none past the last step.
  for (size_t k = index; k < steps.size(); ++k)
    if (steps[k] < last) ++steps[k];
  // With three steps, {0, 1, 2, 1} and index 1 have become {0, 2, 2, 2}: the machining already in
  // the last step stayed.
  return true;
}

}  // namespace machine
