/*
 * Backs the recognition parameters' property grid with one constant table that ties a row to its
 * title, item id, INI key, kind and runtime field. Values travel from the runtime data into
 * display texts, through the property items and back, and are then written to the recognition INI.
 * The item id links a property item to its table row, and the row's index links it to its text.
 * The manager's SetData comes after its constructor has built the items, and GetData has to run
 * before Save, because Save reads the texts and not the grid.
 */
#include "ui/recognition_params_grid.h"

#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "core/settings_tables.h"
#include "platform/numbers.h"
#include "platform/ui_service.h"

namespace ui {

namespace {

// The kind decides both the unit suffix and the conversion: Length gets a suffix and is converted,
// Number is converted but shown bare, Angle gets a degree sign and stays as it is. YesNo and Text
// rows have a null value pointer and are handled apart.
enum class Kind { Length, Number, Angle, YesNo, Text };

// Ids have gaps, so an id is not an index: id 13 sits at index 4. The first row has to open a
// category, since the later rows join the category opened last.
struct Row {
  const char* category;  // the title of the category the row opens, or null
  const char* name;
  int id;
  const char* section;
  const char* key;
  Kind kind;
  double CadImportSettingsData::*value;
};

using S = CadImportSettingsData;
// The rows in display order, which is also the order the keys are written in.
constexpr Row kRows[CMyData::kCount] = {
    {"IDS_GENERAL", "IDS_MIN_DIAM", 1, "GENERAL", "MIN_DIAM", Kind::Length, &S::MinDiam},
    {nullptr, "IDS_MAX_DIAM", 2, "GENERAL", "MAX_DIAM", Kind::Length, &S::MaxDiam},
    {nullptr, "IDS_MIN_DEPTH", 3, "GENERAL", "MIN_DEPTH", Kind::Length, &S::MinDepth},
    {nullptr, "IDS_MAX_DEPTH", 4, "GENERAL", "MAX_DEPTH", Kind::Length, &S::MaxDepth},
    {"IDS_AUTO_HOLES", "IDS_START_DEPTH", 13, "AUTO_HOLES_RECOGNITION", "START_DEPTH", Kind::Length, &S::AutoHoleStartDepth},
    {nullptr, "IDS_ADD_DEPTH", 14, "AUTO_HOLES_RECOGNITION", "ADD_DEPTH", Kind::Length, &S::AutoHoleAddDepth},
    {nullptr, "IDS_MAX_STEP_DEPTH", 15, "AUTO_HOLES_RECOGNITION", "MAX_STEP_DEPTH", Kind::Length, &S::AutoHoleMaxStepDepth},
    {nullptr, "IDS_SAFE_DIST", 16, "AUTO_HOLES_RECOGNITION", "SAFE_DISTANCE", Kind::Length, &S::AutoHoleSafeDistance},
    {"IDS_MANUAL_HOLE", "IDS_START_DEPTH", 21, "MANUAL_HOLE_RECOGNITION", "START_DEPTH", Kind::Length, &S::ManualHoleStartDepth},
    {nullptr, "IDS_ADD_DEPTH", 22, "MANUAL_HOLE_RECOGNITION", "ADD_DEPTH", Kind::Length, &S::ManualHoleAddDepth},
    {nullptr, "IDS_MAX_STEP_DEPTH", 23, "MANUAL_HOLE_RECOGNITION", "MAX_STEP_DEPTH", Kind::Length, &S::ManualHoleMaxStepDepth},
    {nullptr, "IDS_SAFE_DIST", 24, "MANUAL_HOLE_RECOGNITION", "SAFE_DISTANCE", Kind::Length, &S::ManualHoleSafeDistance},
    {"IDS_MANUAL_BLIND_HOLE", "IDS_START_DEPTH", 31, "MANUAL_BLIND_HOLE_RECOGNITION", "START_DEPTH", Kind::Length,
     &S::ManualBlindHoleStartDepth},
    {nullptr, "IDS_ADD_DEPTH", 32, "MANUAL_BLIND_HOLE_RECOGNITION", "ADD_DEPTH", Kind::Length, &S::ManualBlindHoleAddDepth},
    {nullptr, "IDS_MAX_STEP_DEPTH", 33, "MANUAL_BLIND_HOLE_RECOGNITION", "MAX_STEP_DEPTH", Kind::Length,
     &S::ManualBlindHoleMaxStepDepth},
    {nullptr, "IDS_SAFE_DIST", 34, "MANUAL_BLIND_HOLE_RECOGNITION", "SAFE_DISTANCE", Kind::Length,
     &S::ManualBlindHoleSafeDistance},
    {"IDS_MACHINING_UNION", "IDS_MIDDIAGONAL_DISTANCE", 41, "UNION", "CHECK_MID_DIAGONAL_DISTANCE", Kind::YesNo, nullptr},
    {nullptr, "IDS_COAXIALITY_TOLERANCE", 42, "UNION", "COAXIALITY_TOLERANCE", Kind::Number, &S::UnionCoaxialityTolerance},
    {nullptr, "IDS_DIRECTION_TOLERANCE", 43, "UNION", "DIRECTION_TOLERANCE", Kind::Number, &S::UnionDirectionTolerance},
    {nullptr, "IDS_DIAMETER_TOLERANCE", 44, "UNION", "DIAMETER_TOLERANCE", Kind::Number, &S::UnionDiameterTolerance},
    {nullptr, "IDS_MAX_DEPTH", 45, "UNION", "MAX_DEPTH", Kind::Number, &S::UnionMaxDepth},
    {"IDS_ANGLE_PRECISION", "IDS_B_ANGLE", 51, "RECOGNITION", "B_ANGLE_PRECISION", Kind::Angle, &S::BAnglePrecision},
    {nullptr, "IDS_C_ANGLE", 52, "RECOGNITION", "C_ANGLE_PRECISION", Kind::Angle, &S::CAnglePrecision},
    {"IDS_COMPLETE_CUTS", "IDS_ADD_DEPTH", 63, "COMPLETE_CUT", "ADD_DEPTH", Kind::Length, &S::CompleteCutAddDepth},
    {nullptr, "IDS_SAFE_DIST", 64, "COMPLETE_CUT", "SAFE_DISTANCE", Kind::Length, &S::CompleteCutSafeDistance},
    {"IDS_SHAPE", "IDS_MIN_DIAM_SHP", 72, "SHAPE", "MIN_DIAM", Kind::Length, &S::ShapeMinDiam},
    {nullptr, "IDS_MAX_DIAM_SHP", 73, "SHAPE", "MAX_DIAM", Kind::Length, &S::ShapeMaxDiam},
    {nullptr, "IDS_OPENSHAPE_EXTRALENGTH", 74, "OPEN_SHAPES", "EXTRA_LENGTH", Kind::Length, &S::OpenShapeExtraLength},
    {"IDS_SLOT_END_MILLING", "IDS_TOOL_NAME", 81, "SLOT_END_MILLING", "TOOL_NAME", Kind::Text, nullptr},
    {nullptr, "IDS_MAX_DEPTH_X_SIDE", 82, "SLOT_END_MILLING", "MAX_DEPTH_X_SIDE", Kind::Length,
     &S::SlotEndMillingMaxDepthXSide},
};

// The two factors are rounded, so their product falls just short of 1. A value sent to inches and
// back would drift, which is why Save skips unchanged texts.
constexpr double kMmToInch = 0.039370078740157;
constexpr double kInchToMm = 25.4;
// In millimetres, like the stored value it is compared with.
constexpr double kMinCutSafeDistance = 3.0;

bool Converted(Kind k) { return k == Kind::Length || k == Kind::Number; }

// Gives -1 for an id outside the table, which SetData and GetData use to pass over an item.
int RowOfId(int id) {
  for (int i = 0; i < CMyData::kCount; ++i)
    if (kRows[i].id == id) return i;
  return -1;
}

}  // namespace

// A stored 25.4 mm Length reads about 1 with " in" in an inch configuration, and 25.4 with " mm"
// otherwise.
CMyData::CMyData(const CTornixRuntimeData& data) {
  const S& s = data.CadImportSettings;
  const bool inch = data.Units != 0;
  for (int i = 0; i < kCount; ++i) {
    const Row& r = kRows[i];
    // The yes/no row keeps an empty text here; its state travels in checkMidDiagonal.
    if (r.kind == Kind::YesNo) continue;
    if (r.kind == Kind::Text) {
      texts[i] = s.SlotEndMillingToolName;
      continue;
    }
    const double v = s.*r.value * (inch && Converted(r.kind) ? kMmToInch : 1.0);
    texts[i] = platform::FormatGeneral(v);
    if (r.kind == Kind::Length) texts[i] += inch ? " in" : " mm";
    if (r.kind == Kind::Angle) texts[i] += "\u00B0";
  }
  checkMidDiagonal = s.UnionCheckMidDiagonalDistance;
  // Taken once all the texts are complete with their suffixes, because Save compares whole texts.
  shown = texts;
}

// Converts the edited texts first, then applies the lower limit, then writes the INI from the
// runtime data. It returns true in all cases, also when the limit changed a value.
bool CMyData::Save(CTornixRuntimeData& data) const {
  S& s = data.CadImportSettings;
  const bool inch = data.Units != 0;
  for (int i = 0; i < kCount; ++i) {
    const Row& r = kRows[i];
    if (r.kind == Kind::Text) s.SlotEndMillingToolName = texts[i];
    // A text left as it was shown keeps the value behind it.
    if (!r.value || texts[i] == shown[i]) continue;
    // The text can still end in its unit or degree sign, hence the parse of a leading number. In
    // inches, "0.5 in" becomes 0.5 * 25.4 = 12.7 mm.
    s.*r.value = platform::ParseRealPrefix(texts[i]) * (inch && Converted(r.kind) ? kInchToMm : 1.0);
  }
  s.UnionCheckMidDiagonalDistance = checkMidDiagonal;
  // Tested after the conversion and also for an unedited value: 0.1 in becomes 2.54 mm and is
  // raised to 3 mm.
  if (s.CompleteCutSafeDistance < kMinCutSafeDistance) {
    s.CompleteCutSafeDistance = kMinCutSafeDistance;
    platform::Ui().MessageBox(GetMessageText("IDS_CUT_SAFE_DIST_SET_TO_MINSAFEVALUE"), "Tornix",
                              platform::MB_OK | platform::MB_ICONWARNING);
  }
  // WriteSetting takes the values from the runtime data, so this has to follow the changes above.
  // A row whose section and key are not in the table is skipped.
  const std::vector<SettingKey>& table = RecognitionSettingKeys();
  for (const Row& r : kRows)
    if (const SettingKey* key = FindSettingKey(table, r.section, r.key)) WriteSetting(*key, data, data.RecognitionIniPath);
  SortIniFile(data.RecognitionIniPath);
  return true;
}

// Builds the items without values; SetData fills them in. A row with a null category title is
// added to the category opened before it.
CMyStaticPropertyItemManager::CMyStaticPropertyItemManager() {
  CPropertyItemCategory* category = nullptr;
  for (const Row& r : kRows) {
    if (r.category) category = AddCategory(GetMessageText(r.category));
    if (r.kind == Kind::YesNo)
      category->Add(std::make_unique<CPropertyItemListYesNo>(GetMessageText(r.name), r.id));
    else
      category->Add(std::make_unique<CPropertyItemString>(GetMessageText(r.name), r.id));
  }
}

// The item's class picks the source: the index for the yes/no item, the row's text for a string
// item.
void CMyStaticPropertyItemManager::SetData(const CMyData& data) {
  for (const auto& c : categories)
    for (const auto& item : c->items) {
      const int row = RowOfId(item->id);
      if (row < 0) continue;
      if (auto* yesNo = dynamic_cast<CPropertyItemListYesNo*>(item.get())) yesNo->selectedIndex = data.checkMidDiagonal;
      else if (auto* text = dynamic_cast<CPropertyItemString*>(item.get())) text->value = data.texts[row];
    }
}

// Reverses SetData and leaves data.shown alone, so that Save can still tell the edited texts from
// the untouched ones.
void CMyStaticPropertyItemManager::GetData(CMyData& data) const {
  for (const auto& c : categories)
    for (const auto& item : c->items) {
      const int row = RowOfId(item->id);
      if (row < 0) continue;
      if (auto* yesNo = dynamic_cast<const CPropertyItemListYesNo*>(item.get())) data.checkMidDiagonal = yesNo->selectedIndex;
      else if (auto* text = dynamic_cast<const CPropertyItemString*>(item.get())) data.texts[row] = text->value;
    }
}

}  // namespace ui
