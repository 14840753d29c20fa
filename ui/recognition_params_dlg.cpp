/*
 * Builds two dialogs that edit the recognition settings held in cpdata: a newer one with grouped
 * check boxes and an older one with a checkable strategy list. Both add the open-side lists and a
 * property grid that works on its own data object. The constructors copy the settings into the
 * controls, and nothing goes back until OK calls accept, which runs Store. Store moves the
 * controls into cpdata, has WriteKeys write the keys listed by Keys to the recognition INI file,
 * and saves the grid's data. A Store that returns false keeps the dialog open.
 */
#include "ui/recognition_params_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/messages.h"
#include "core/settings.h"
#include "core/runtime_data.h"
#include "core/settings_tables.h"
#include "platform/numbers.h"
#include "platform/ui_service.h"
#include "ui/property_list.h"
#include "ui/recognition_params_grid.h"

namespace ui {

namespace {

QString Text(const char* key) { return QString::fromStdString(GetMessageText(key)); }

using Field = int32_t CadImportSettingsData::*;
// Ties one check box to one integer setting. The member pointer lets the constructor and Store
// reach the value without code for each flag, while section and key find the row that writes it to
// the INI file.
struct FlagRow {
  const char* section;
  const char* key;
  const char* label;  // message key; a "N - " prefix numbers the strategies
  const char* prefix;
  Field field;
  // Indexes both kGroups and the layout array in the constructor, so it has to stay within 0 to 5
  // unless both grow.
  int group;  // 0 strategies, 1 after recognition, 2 complete cuts, 3 heads, 4 shapes, 5 blade cuts
};

// A new row gets its check box, its place in Store and its entry in Keys from this table alone. It
// also needs a matching row in RecognitionSettingKeys, or its value changes in memory but
// WriteKeys passes over it. Within a group the boxes appear in table order.
const FlagRow kFlags[] = {
    {"AUTORECOG", "MID_PIECE_FEATURES", "IDS_MID_PIECE_FEATURES", "1 - ", &CadImportSettingsData::AutoRecogMidPieceFeatures, 0},
    {"AUTORECOG", "SLOT_END_MILLING", "IDS_SLOT_END_MILLING", "2 - ", &CadImportSettingsData::AutoRecogSlotEndMilling, 0},
    {"AUTORECOG", "COMPLETE_CUTS", "IDS_COMPLETE_CUTS", "3 - ", &CadImportSettingsData::AutoRecogCompleteCuts, 0},
    {"AUTORECOG", "NOTCHING", "IDS_NOTCHING", "4 - ", &CadImportSettingsData::AutoRecogNotching, 0},
    {"AUTORECOG", "COMPLETE_ENDS_WITH_SHAPE", "IDS_COMPLETE_ENDS_WITH_SHAPE", "5 - ", &CadImportSettingsData::AutoRecogCompleteEndsWithShape, 0},
    {"AUTORECOG", "COMPLETE_CUT_MODULE_CUTS", "IDS_COMPLETE_CUT_MODULE_CUTS", "6 - ", &CadImportSettingsData::AutoRecogCompleteCutModuleCuts, 0},
    {"AUTORECOG", "ALIGNEDHOLES_JOIN", "IDS_JOIN_ALIGNED_HOLES", "A - ", &CadImportSettingsData::AutoRecogAlignedholesJoin, 1},
    {"AUTORECOG", "APPLY_DB_RULES", "IDS_APPLY_DB_RULES", "B - ", &CadImportSettingsData::AutoRecogApplyDbRules, 1},
    {"AUTORECOG", "IDENTIFY_PATTERN", "IDS_PATTERN_IDENTIFY", "C - ", &CadImportSettingsData::AutoRecogIdentifyPattern, 1},
    {"AUTORECOG", "DONT_CREATE_GROUP_PRIORITIES", "IDS_DONT_CREATE_GROUP_PRIORITY", "D - ", &CadImportSettingsData::AutoRecogDontCreateGroupPriorities, 1},
    {"AUTORECOG", "REFER_ALL_TO_GUIDE_AT_MIN", "IDS_REF_ALL_TO_GUIDE_AT_MIN", "E - ", &CadImportSettingsData::AutoRecogReferAllToGuideAtMin, 1},
    {"AUTORECOG", "REFER_ALL_TO_GUIDE_AT_MAX", "IDS_REF_ALL_TO_GUIDE_AT_MAX", "F - ", &CadImportSettingsData::AutoRecogReferAllToGuideAtMax, 1},
    {"AUTORECOG", "CLEAN_BEFORE_AUTO_RECOG", "IDS_CLEAN_BEFORE_AUTO_RECOG", "", &CadImportSettingsData::AutoRecogCleanBeforeAutoRecog, 1},
    {"COMPLETE_CUT", "FRONT_REAR_AVOID", "IDS_FRONT_REAR_AVOID", "", &CadImportSettingsData::CompleteCutFrontRearAvoid, 2},
    {"GENERAL", "HAS_FRONT_REAR_TOOLHEAD", "IDS_FRONT_REAR_HEAD", "", &CadImportSettingsData::HasFrontRearToolhead, 3},
    {"GENERAL", "HAS_BOTTOM_TOOLHEAD", "IDS_BOTTOM_HEAD", "", &CadImportSettingsData::HasLowerToolhead, 3},
    {"GALVORN", "SHP_CREATION_ENABLE", "IDS_ABILITA_CREAZIONE_FIGURE_SHP", "", &CadImportSettingsData::ShpCreationEnable, 4},
    {"CUT_DATA", "CREATE_INTERMEDIATE_CUTS", "IDS_CREATE_INTERMEDIATE_CUTS", "", &CadImportSettingsData::CutDataCreateIntermediateCuts, 5},
    {"CUT_DATA", "DONT_SKIP_CUT_CRATION", "IDS_DONT_SKIP_CUT_CREATION", "", &CadImportSettingsData::CutDataDontSkipCutCration, 5},
};
// The two drop-down lists of the complete cuts' open sides, from the settings; the secondary
// side is chosen only when the default one is the top side.
void MakeOpenSides(QWidget* parent, const CadImportSettingsData& s, bool withNone, QComboBox*& open,
                   QComboBox*& secondary) {
  open = new QComboBox(parent);
  open->setObjectName("DEFAULT_OPEN_SIDE");
  open->addItems({Text("IDS_TOP_SIDE"), Text("IDS_MACHINE_SIDE"), Text("IDS_USER_SIDE")});
  // The default side is stored as the list index itself: 0 top, 1 machine, 2 user. A value outside
  // that range is clamped, so 7 shows the user side and -1 the top.
  open->setCurrentIndex(std::clamp<int>(s.CompleteCutDefaultOpenSide, 0, 2));
  secondary = new QComboBox(parent);
  secondary->setObjectName("SECONDARY_OPEN_SIDE");
  secondary->addItems({Text("IDS_MACHINE_SIDE"), Text("IDS_USER_SIDE")});
  if (withNone) secondary->addItem(QString());
  // The secondary side is stored one higher than its index: 1 is machine, 2 is user and, where the
  // blank item exists, 3 is none. A stored 0 gives -1, which selects the blank item or, without
  // one, nothing. A stored 3 in the list without a blank gives index 2, past its two items, and
  // again selects nothing.
  const int side = s.CompleteCutSecondaryOpenSide - 1;
  secondary->setCurrentIndex(side >= 0 && side < secondary->count() ? side : withNone ? 2 : -1);
  // Set by hand because the signal is connected only afterwards and reports later changes, not the
  // starting index.
  secondary->setEnabled(open->currentIndex() == 0);
  QObject::connect(open, qOverload<int>(&QComboBox::currentIndexChanged), secondary,
                   [secondary](int index) { secondary->setEnabled(index <= 0); });
}

// Each key as its loader reads it.
void WriteKeys(const std::vector<std::pair<std::string, std::string>>& keys) {
  // The values are taken from cpdata, not from the controls, so callers assign the settings first
  // and make sure that cpdata is set. A pair without a row in the table is skipped silently.
  const std::vector<SettingKey>& table = RecognitionSettingKeys();
  for (const auto& [section, key] : keys)
    if (const SettingKey* row = FindSettingKey(table, section, key)) WriteSetting(*row, *cpdata, cpdata->RecognitionIniPath);
}

// The grid of the recognition values, filled from the runtime data.
CPropertyListCtrl* MakeGrid(QWidget* parent, std::unique_ptr<CMyStaticPropertyItemManager>& items,
                            std::unique_ptr<CMyData>& data) {
  // The items and the data belong to the calling dialog through the two references, while the grid
  // belongs to its Qt parent. Edits reach cpdata only when Store fetches them with GetData and
  // then calls Save.
  items = std::make_unique<CMyStaticPropertyItemManager>();
  data = std::make_unique<CMyData>(*cpdata);
  items->SetData(*data);
  auto* grid = new CPropertyListCtrl(parent);
  grid->InsertItems(*items);
  grid->setMinimumWidth(320);
  return grid;
}

QDialogButtonBox* OkCancel(QDialog* dlg) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("OK");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("Cancel");
  // accept is virtual, so this connection runs the override in the dialog class, and OK therefore
  // goes through Store before anything closes. Cancel goes to reject and stores nothing.
  QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
  return buttons;
}

// The order is that of FlagRow::group; moving a title here without renumbering the flags puts them
// under the wrong heading.
constexpr const char* kGroups[] = {"IDS_AUTO_RECOG_STRATEGY_SEQUENCE", "IDS_ENABLED_POST_RECOG_STRATEGIES",
                                   "IDS_COMPLETE_CUTS", "IDS_MACHINING_DIRECTION", "IDS_SHAPE",
                                   "IDS_BLADE_DIM_CHECK_CUTS_AND_NOTCHING"};

}  // namespace

std::vector<std::pair<std::string, std::string>> CFeatRecogParamsDlg2::Keys() {
  std::vector<std::pair<std::string, std::string>> keys;
  for (const FlagRow& r : kFlags) keys.emplace_back(r.section, r.key);
  // These settings have controls built by hand instead of a row in kFlags. Store assigns each of
  // them as well; one that is assigned there but not listed here would not be written by
  // WriteKeys.
  keys.emplace_back("COMPLETE_CUT", "DEFAULT_OPEN_SIDE");
  keys.emplace_back("COMPLETE_CUT", "SECONDARY_OPEN_SIDE");
  keys.emplace_back("GENERAL", "MACHINING_DIRECTION_CAPABILITY");
  keys.emplace_back("GENERAL", "PREFER_UPPER_SEMISPHERE");
  keys.emplace_back("CUT_DATA", "CUSTOM_CUT_STEP");
  return keys;
}

CFeatRecogParamsDlg2::CFeatRecogParamsDlg2(QWidget* parent) : QDialog(parent) {
  setObjectName("RecognitionParams");
  std::string title = "Galvorn " + GetMessageText("IDS_RECOGNITION_PARAMS");
  if (cpdata && !cpdata->MachineName.empty()) title += " - " + cpdata->MachineName;
  setWindowTitle(QString::fromStdString(title));
  CadImportSettingsData none;
  const CadImportSettingsData& s = cpdata ? cpdata->CadImportSettings : none;
  auto* layout = new QGridLayout(this);
  QVBoxLayout* groups[6];
  for (int g = 0; g < 6; ++g) {
    auto* box = new QGroupBox(Text(kGroups[g]), this);
    groups[g] = new QVBoxLayout(box);
    // Six boxes fill two columns and three rows: group 3 lands in row 1, column 1, and group 5 in
    // row 2, column 1. The property grid takes column 2 beside all three rows, and the buttons go
    // in row 3.
    layout->addWidget(box, g / 2, g % 2);
  }
  for (const FlagRow& r : kFlags) {
    auto* check = new QCheckBox(QString(r.prefix) + Text(r.label), this);
    check->setObjectName(r.key);
    check->setChecked(s.*r.field != 0);
    groups[r.group]->addWidget(check);
    // Keeps the box next to its member pointer, so that Store can walk flags_ without looking up
    // widgets by name.
    flags_.push_back({r.section, r.key, r.field, check});
  }
  MakeOpenSides(this, s, true, openSide_, secondarySide_);
  groups[2]->addWidget(new QLabel(Text("IDS_CCUT_DEFAULT_OPEN_DIRECTION"), this));
  groups[2]->addWidget(openSide_);
  groups[2]->addWidget(new QLabel(Text("IDS_CCUT_SECONDARY_OPEN_DIRECTION"), this));
  groups[2]->addWidget(secondarySide_);
  const char* axisKeys[3] = {"IDS_3AXIS", "IDS_4AXIS", "IDS_5AXIS"};
  // Button i stands for i + 3 axes, so index 0 is 3 axes and index 2 is 5. Store applies the same
  // offset in reverse.
  for (int i = 0; i < 3; ++i) {
    axes_[i] = new QRadioButton(Text(axisKeys[i]), this);
    axes_[i]->setObjectName(QString("Axes%1").arg(i + 3));
    axes_[i]->setChecked(s.MachiningDirectionCapability == i + 3);
    groups[3]->addWidget(axes_[i]);
  }
  // A stored value outside 3 to 5 matched none of the buttons, so 5 axes is chosen. One button is
  // thus checked from the start, and Store will find a value to save.
  if (s.MachiningDirectionCapability < 3 || s.MachiningDirectionCapability > 5) axes_[2]->setChecked(true);
  // Radio buttons exclude each other among those with the same parent. A separate box for this
  // pair keeps its choice independent of the axis buttons in the surrounding group.
  auto* preferred = new QGroupBox(Text("IDS_PREFERRED_VERSUS"), this);
  auto* pl = new QVBoxLayout(preferred);
  fromUpper_ = new QRadioButton(Text("IDS_FROM_UPPER"), preferred);
  fromUpper_->setObjectName("FROM_UPPER");
  towardsCentre_ = new QRadioButton(Text("IDS_TOWARDS_CENTER"), preferred);
  towardsCentre_->setObjectName("TO_CENTER");
  (s.PreferUpperSemisphere ? fromUpper_ : towardsCentre_)->setChecked(true);
  pl->addWidget(fromUpper_);
  pl->addWidget(towardsCentre_);
  groups[3]->addWidget(preferred);
  cutStep_ = new QLineEdit(QString::fromStdString(platform::FormatGeneral(s.CutDataCustomCutStep)), this);
  cutStep_->setObjectName("CUSTOM_CUT_STEP");
  groups[5]->addWidget(new QLabel(Text("IDS_STEP"), this));
  groups[5]->addWidget(cutStep_);
  layout->addWidget(OkCancel(this), 3, 0, 1, 2);
  grid_ = MakeGrid(this, gridItems_, gridData_);
  layout->addWidget(grid_, 0, 2, 3, 1);
}

CFeatRecogParamsDlg2::~CFeatRecogParamsDlg2() = default;

// Returns false without touching the settings when the step is refused, and accept then leaves the
// dialog open.
bool CFeatRecogParamsDlg2::Store() {
  if (!cpdata) return false;
  // Every value is checked before anything is stored.
  double step = 0;
  // The step is checked first, because the assignments below change cpdata at once and are not
  // undone. Zero is accepted and a negative number is refused; focus returns to the field for
  // correction.
  if (!platform::ParseWholeReal(cutStep_->text().trimmed().toStdString(), step) || step < 0) {
    platform::Ui().MessageBox(GetMessageText("IDS_RECOG_PARAM_BAD_STEP"), GetMessageText("IDS_RECOGNITION_PARAMS"),
                              platform::MB_OK | platform::MB_ICONEXCLAMATION);
    cutStep_->setFocus();
    return false;
  }
  CadImportSettingsData& s = cpdata->CadImportSettings;
  for (const Flag& f : flags_) s.*f.field = f.box->isChecked() ? 1 : 0;
  s.CompleteCutDefaultOpenSide = static_cast<int16_t>(openSide_->currentIndex());
  // Reverses the offset of MakeOpenSides: machine is saved as 1, user as 2 and the blank item as
  // 3. A setting of 0 is shown as blank and so comes back as 3. The side is saved even while its
  // list is disabled.
  s.CompleteCutSecondaryOpenSide = static_cast<int16_t>(secondarySide_->currentIndex() + 1);
  for (int i = 0; i < 3; ++i)
    if (axes_[i]->isChecked()) s.MachiningDirectionCapability = static_cast<int16_t>(i + 3);
  s.PreferUpperSemisphere = fromUpper_->isChecked() ? 1 : 0;
  s.CutDataCustomCutStep = step;
  // Has to follow the assignments above, since WriteKeys writes what cpdata holds at this moment.
  WriteKeys(Keys());
  // A cell still open for editing has to hand over its value before GetData reads the items, or
  // the last entry would be missed.
  grid_->CommitInPlaceValue();
  gridItems_->GetData(*gridData_);
  gridData_->Save(*cpdata);
  return true;
}

void CFeatRecogParamsDlg2::accept() {
  // Closing depends on Store, so an Accepted result means that it returned true.
  if (Store()) QDialog::accept();
}

namespace {

// The strategies of the older dialog, in its order.
struct Strategy {
  // No section is kept here because Keys lists all of these strategies under AUTORECOG.
  const char* key;
  const char* label;
  Field field;
};
// Row i of the list widget is entry i of this table, and Store relies on that. The widget must
// therefore not be sorted or hold other items.
const Strategy kOlderStrategies[] = {
    {"FEATURE_IN_SUP", "IDS_FEAT_IN_SUP", &CadImportSettingsData::AutoRecogFeatureInSup},
    {"AUTO_HOLES", "IDS_AUTO_HOLES", &CadImportSettingsData::AutoRecogAutoHoles},
    {"SLOT_END_MILLING", "IDS_SLOT_END_MILLING", &CadImportSettingsData::AutoRecogSlotEndMilling},
    {"COMPLETE_CUTS", "IDS_COMPLETE_CUTS", &CadImportSettingsData::AutoRecogCompleteCuts},
    {"COMPLETE_CUT_MODULE_CUTS", "IDS_COMPLETE_CUT_MODULE_CUTS", &CadImportSettingsData::AutoRecogCompleteCutModuleCuts},
    {"NOTCHING", "IDS_NOTCHING", &CadImportSettingsData::AutoRecogNotching},
};

}  // namespace

std::vector<std::pair<std::string, std::string>> CFeatRecogParamsDlg::Keys() {
  // Written out by hand, not built from kOlderStrategies: a strategy added to that table needs its
  // key here too, or its change stays in memory and is not written to the file.
  return {{"AUTORECOG", "CLEAN_BEFORE_AUTO_RECOG"}, {"AUTORECOG", "FEATURE_IN_SUP"},
          {"AUTORECOG", "AUTO_HOLES"},              {"AUTORECOG", "COMPLETE_CUTS"},
          {"AUTORECOG", "COMPLETE_CUT_MODULE_CUTS"}, {"AUTORECOG", "NOTCHING"},
          {"AUTORECOG", "SLOT_END_MILLING"},        {"COMPLETE_CUT", "DEFAULT_OPEN_SIDE"},
          {"COMPLETE_CUT", "SECONDARY_OPEN_SIDE"}};
}

CFeatRecogParamsDlg::CFeatRecogParamsDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("OlderRecognitionParams");
  setWindowTitle(QString::fromStdString("Galvorn " + GetMessageText("IDS_RECOGNITION_PARAMS")));
  CadImportSettingsData none;
  const CadImportSettingsData& s = cpdata ? cpdata->CadImportSettings : none;
  auto* layout = new QGridLayout(this);
  auto* sequence = new QGroupBox(Text("IDS_AUTO_RECOG_STRATEGY_SEQUENCE"), this);
  auto* sl = new QVBoxLayout(sequence);
  strategies_ = new QListWidget(sequence);
  strategies_->setObjectName("Strategies");
  for (const Strategy& st : kOlderStrategies) {
    auto* item = new QListWidgetItem(Text(st.label), strategies_);
    // The key is attached to the item for identification only; Store goes by row number and does
    // not read it.
    item->setData(Qt::UserRole, QString(st.key));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(s.*st.field ? Qt::Checked : Qt::Unchecked);
  }
  sl->addWidget(strategies_);
  clean_ = new QCheckBox(Text("IDS_CLEAN_BEFORE_AUTO_RECOG"), sequence);
  clean_->setObjectName("CLEAN_BEFORE_AUTO_RECOG");
  clean_->setChecked(s.AutoRecogCleanBeforeAutoRecog != 0);
  sl->addWidget(clean_);
  layout->addWidget(sequence, 0, 0);
  auto* cuts = new QGroupBox(Text("IDS_COMPLETE_CUTS"), this);
  auto* cl = new QVBoxLayout(cuts);
  // This list is made without the blank item, so a stored secondary side of 3 appears as no
  // selection, with index -1.
  MakeOpenSides(cuts, s, false, openSide_, secondarySide_);
  cl->addWidget(new QLabel(Text("IDS_CCUT_DEFAULT_OPEN_DIRECTION"), cuts));
  cl->addWidget(openSide_);
  cl->addWidget(new QLabel(Text("IDS_CCUT_SECONDARY_OPEN_DIRECTION"), cuts));
  cl->addWidget(secondarySide_);
  layout->addWidget(cuts, 1, 0);
  grid_ = MakeGrid(this, gridItems_, gridData_);
  layout->addWidget(grid_, 0, 1, 2, 1);
  layout->addWidget(OkCancel(this), 2, 0, 1, 2);
}

CFeatRecogParamsDlg::~CFeatRecogParamsDlg() = default;

bool CFeatRecogParamsDlg::Store() {
  if (!cpdata) return false;
  grid_->CommitInPlaceValue();
  gridItems_->GetData(*gridData_);
  // The grid is saved before the other controls are read, so if Save fails, the strategies, the
  // sides and their INI keys have not been changed by this call and the dialog stays open.
  if (!gridData_->Save(*cpdata)) return false;
  CadImportSettingsData& s = cpdata->CadImportSettings;
  // The count comes from the widget but also indexes kOlderStrategies, which is valid because the
  // constructor adds exactly one item for each entry.
  for (int i = 0; i < strategies_->count(); ++i)
    s.*kOlderStrategies[i].field = strategies_->item(i)->checkState() == Qt::Checked ? 1 : 0;
  s.AutoRecogCleanBeforeAutoRecog = clean_->isChecked() ? 1 : 0;
  s.CompleteCutDefaultOpenSide = static_cast<int16_t>(openSide_->currentIndex());
  // "None" has no item here: a side the list cannot show stays as it was.
  if (secondarySide_->currentIndex() >= 0)
    s.CompleteCutSecondaryOpenSide = static_cast<int16_t>(secondarySide_->currentIndex() + 1);
  WriteKeys(Keys());
  // Sorting comes after WriteKeys, so that keys just added to the file are put in order too.
  SortIniFile(cpdata->RecognitionIniPath);
  // This is a notice, not a check: the settings are already saved when it appears, and Store still
  // returns true. Either of the two strategies is enough to bring it up.
  if (cpdata->MachineDescription.IdMachine == 1 && (s.AutoRecogCompleteCuts || s.AutoRecogNotching))
    platform::Ui().MessageBox(GetMessageText("IDS_LUNESTA_CUT_MACHININGS_NOT_MANAGED"), GetMessageText("IDS_RECOGNITION_PARAMS"),
                              platform::MB_OK | platform::MB_ICONINFORMATION);
  return true;
}

void CFeatRecogParamsDlg::accept() {
  if (Store()) QDialog::accept();
}

bool OpenOlderRecognitionParams(QWidget* parent) {
  CFeatRecogParamsDlg dlg(parent);
  // exec blocks until the dialog closes, so the dialog can live on the stack. True tells the
  // caller that the settings were stored; Cancel gives false.
  return dlg.exec() == QDialog::Accepted;
}

bool OpenRecognitionParams(QWidget* parent) {
  CFeatRecogParamsDlg2 dlg(parent);
  return dlg.exec() == QDialog::Accepted;
}

}  // namespace ui
