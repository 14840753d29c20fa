/*
 * Holds the pages of the options sheet, which MakeOptionsPage creates by key. They share one
 * cycle: the constructor builds the controls, Load copies the runtime data into them, Validate,
 * where a page has one, checks the typed text and can refuse, and Apply copies the controls back
 * and writes the page's INI keys. The runtime data is common to all pages, so one page's Apply can
 * change what another works with, as the unit of length does for the default lengths. Small
 * helpers at the top create, name and lay out the controls.
 */
#include "ui/options_pages.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QSignalBlocker>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/files.h"
#include "core/messages.h"
#include "core/option_settings.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "document/cam_doc.h"
#include "libs/bvtconf/configurator_client.h"
#include "model/qbar.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "ui/machine_components_dlg.h"
#include "ui/main_frame.h"
#include "ui/options_dbconf.h"
#include "ui/qt_ui_service.h"

namespace ui {

namespace {

// A function-local static is built on first use, so a chooser can be installed at any time, even
// during static initialisation. While it is empty, Choose opens the colour dialog.
ColourChooser& Chooser() {
  static ColourChooser chooser;
  return chooser;
}

QString Text(const char* key) { return ToQt(GetMessageText(key)); }

// Uses the decimal id as the object name, by which findChild can reach the control. It returns the
// same pointer with its own type, so that creating, naming and assigning fit one expression.
template <class T>
T* Named(T* w, int id) {
  w->setObjectName(QString::number(id));
  return w;
}

// `parent` and `layout` may belong to different widgets: adding the box to a layout moves it to
// the widget that the layout sits on.
QCheckBox* Check(QWidget* parent, QBoxLayout* layout, int id, const char* key) {
  auto* c = Named(new QCheckBox(Text(key), parent), id);
  layout->addWidget(c);
  return c;
}

// When `layout` is that of a group box, Qt makes the box the button's parent. Radio buttons are
// exclusive per parent, so each group chooses on its own although the callers pass the page as
// parent for all of them.
QRadioButton* Radio(QWidget* parent, QBoxLayout* layout, int id, const char* key) {
  auto* r = Named(new QRadioButton(Text(key), parent), id);
  layout->addWidget(r);
  return r;
}

// The layout returned sits on the new box, so whatever is added to it lands inside the box and not
// directly on the page.
QVBoxLayout* Group(QWidget* parent, QBoxLayout* layout, const char* key) {
  auto* box = new QGroupBox(Text(key), parent);
  layout->addWidget(box);
  return new QVBoxLayout(box);
}

// The edit comes first and its caption stands behind it, like a unit. Only the edit is returned;
// the row and the label belong to the layout and the parent.
QLineEdit* LabelledEdit(QWidget* parent, QBoxLayout* layout, int id, const char* key) {
  auto* row = new QHBoxLayout;
  auto* e = Named(new QLineEdit(parent), id);
  e->setMaximumWidth(80);
  row->addWidget(e);
  row->addWidget(new QLabel(Text(key), parent));
  row->addStretch();
  layout->addLayout(row);
  return e;
}

void Warn(const std::string& text) {
  platform::Ui().MessageBox(text, "Tornix", platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

// The program's main window, null when there is none (a test of the page alone).
CMainFrame* ProgramFrame() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* frame = qobject_cast<CMainFrame*>(w)) return frame;
  return nullptr;
}

// Maps a 0..1 component to 0..255: 0.5 gives 127.5, rounded to 128, and values outside the range
// are clamped, so 1.2 gives 255.
int Component(double v) { return std::clamp(static_cast<int>(std::lround(v * 255.0)), 0, 255); }

}  // namespace

// An empty function brings the colour dialog back.
void SetColourChooser(ColourChooser chooser) { Chooser() = std::move(chooser); }

// On failure it shows the limits itself and leaves `value` untouched, so callers preset a fallback
// and need only set the focus. Both limits are included.
bool TypedIntegerInRange(const QString& text, int low, int high, int& value) {
  const std::string all = FromQt(text);
  const std::string_view typed = platform::Trim(all);
  size_t used = 0;
  const long v = platform::ParseLongPrefix(typed, &used);
  // The parser stops at the first character that is not part of a number, so its length is
  // compared with the whole text: "12x" uses 2 of 3 characters and is refused. Blanks around the
  // number are trimmed and allowed.
  if (!typed.empty() && used == typed.size() && v >= low && v <= high) {
    value = static_cast<int>(v);
    return true;
  }
  Warn(platform::Format(GetMessageText("IDS_INTERO_FUORI_LIMITI").c_str(), low, high));
  return false;
}

// ---- configuration ---------------------------------------------------------------------------

namespace {
// The page's folders: control, caption, configurator identifier.
struct FolderRow {
  int id;
  const char* key;
  const char* identifier;
};
// The order must match the arrays of edits in the constructor and in ShowFolders, which are
// indexed in parallel. The DXF row has to stay last, because ShowFolders fills the first five in a
// loop and treats that one apart.
constexpr FolderRow kFolderRows[] = {{1174, "IDS_PERCORSO_LAVORO", "ID_WORK"},
                                     {1170, "IDS_PERCORSO_LDT", "ID_LDT"},
                                     {1171, "IDS_PERCORSO_LDA", "ID_LDA"},
                                     {1173, "IDS_PERCORSO_SPECIAL", "ID_SPECIAL"},
                                     {1175, "IDS_PERCORSO_DESCRIZIONE_MACCHINA", "ID_MACHINE"},
                                     {1172, "IDS_PERCORSO_DXF", "ID_DXF"}};
// Folders are shown without their trailing backslash; Validate puts it back.
QString Folder(const std::string& path) { return ToQt(RemoveTrailingBackslash(path)); }
}  // namespace

CConfigurazionePage::CConfigurazionePage(CTornixRuntimeData& data, QWidget* parent)
    : COptionsPage("IDS_CONFIGURAZIONE", parent),
      data_(data),
      configurator_(std::make_unique<CConfiguratore2>(data.ConfigurationXmlFolder)) {
  setObjectName("CConfigurazionePage");
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  names_ = Named(new QComboBox(this), 1212);
  row->addWidget(names_, 1);
  auto* open = Named(new QPushButton(Text("IDS_APRI_CONFIGURATORE"), this), 1213);
  row->addWidget(open);
  layout->addLayout(row);
  auto* grid = new QGridLayout;
  // Addresses of the members, so that the loop can create each edit and store it in its member, in
  // the order of kFolderRows.
  QLineEdit** edits[] = {&work_, &ldt_, &lda_, &special_, &machine_, &dxf_};
  for (int i = 0; i < 6; ++i) {
    grid->addWidget(new QLabel(Text(kFolderRows[i].key), this), i, 0);
    *edits[i] = Named(new QLineEdit(this), kFolderRows[i].id);
    grid->addWidget(*edits[i], i, 1);
  }
  layout->addLayout(grid);
  layout->addStretch();
  connect(open, &QPushButton::clicked, this, &CConfigurazionePage::OpenConfigurator);
  // `activated` is emitted for a choice by the user and not for setCurrentIndex, so Load and
  // OpenConfigurator have to call ShowFolders themselves.
  connect(names_, &QComboBox::activated, this, [this](int index) {
    selected_ = FromQt(names_->itemText(index));
    ShowFolders(selected_);
  });
  WatchChanges();
}

// Defined here, where CConfiguratore2 is a complete type, as the unique_ptr needs in order to
// delete it.
CConfigurazionePage::~CConfigurazionePage() = default;

// Shows the stored folders first. If the configurator is loaded and knows the current machine
// name, ShowFolders then replaces them with the configurator's own paths; in the other cases the
// stored ones stay visible.
void CConfigurazionePage::Load() {
  const WorkFoldersData& w = data_.WorkFolders;
  work_->setText(Folder(w.WorkFolder));
  ldt_->setText(Folder(w.LdtFolder));
  lda_->setText(Folder(w.LdaFolder));
  special_->setText(Folder(w.SpecialFolder));
  machine_->setText(Folder(w.MachineFolder));
  dxf_->setText(Folder(w.DxfFolder));
  // These two folders have no control on the page. They travel in members from here or from
  // ShowFolders to Validate.
  confFolder_ = RemoveTrailingBackslash(w.ConfigurationFolder);
  prgFolder_ = RemoveTrailingBackslash(w.PrgFolder);
  // The list stays unfilled in this case, and Apply stores nothing.
  if (!configurator_->IsLoaded()) return Warn(GetMessageText("IDS_CONF_DLL_MANCANTE"));
  FillConfigurations();
  selected_ = data_.MachineName;
  int at = -1;
  // Takes the first entry that equals the name, case ignored. Without a match `at` stays -1, which
  // leaves the combo box with no choice.
  for (int i = 0; i < names_->count() && at < 0; ++i)
    if (platform::EqualsNoCase(FromQt(names_->itemText(i)), data_.MachineName)) at = i;
  names_->setCurrentIndex(at);
  // A configuration the configurator does not know has no folders to show.
  if (at >= 0) ShowFolders(selected_);
}

void CConfigurazionePage::FillConfigurations() {
  // Clearing and filling change the current index; the blocker keeps the combo box from signalling
  // those passing states.
  QSignalBlocker block(names_);
  names_->clear();
  for (const std::string& name : configurator_->ListConfigurations()) {
    // A name is listed up to its first blank.
    const std::string shown = name.substr(0, std::min(name.find(' '), CConfiguratore2::kMaxNameLength));
    names_->addItem(ToQt(shown));
  }
}

// Overwrites all the folder fields with the paths of one configuration, including texts the user
// typed.
void CConfigurazionePage::ShowFolders(const std::string& configuration) {
  // A path that the configurator does not give becomes an empty string and so empties its field.
  const auto path = [&](const char* id, const std::string& conf) {
    return configurator_->GetConfigurationPath(id, conf).value_or(std::string());
  };
  QLineEdit* edits[] = {work_, ldt_, lda_, special_, machine_, dxf_};
  // Five and not six: the DXF folder in the last row follows its own rule below.
  for (int i = 0; i < 5; ++i) edits[i]->setText(Folder(path(kFolderRows[i].identifier, configuration)));
  // A configuration without a machine folder of its own uses its work folder. It needs the work
  // field filled first, which the loop above has done.
  if (machine_->text().isEmpty()) machine_->setText(work_->text());
  // One DXF folder for every configuration when the global one names it.
  const std::string global = path("ID_DXF", "GLOBAL");
  dxf_->setText(Folder(global.empty() ? path("ID_DXF", configuration) : global));
  confFolder_ = RemoveTrailingBackslash(path("conf_path", configuration));
  prgFolder_ = RemoveTrailingBackslash(path("prg_path", configuration));
}

// Opens the configurator, then reads everything again, since configurations and paths may be
// different afterwards.
void CConfigurazionePage::OpenConfigurator() {
  if (!configurator_->IsLoaded()) return Warn(GetMessageText("IDS_CONF_DLL_MANCANTE"));
  // ID_DXF stands last so that pop_back removes exactly that one. It is asked for per
  // configuration only while no global DXF folder is set.
  std::vector<std::string> perConfiguration = {"ID_WORK", "ID_LDT", "ID_LDA", "ID_SPECIAL", "ID_MACHINE", "conf_path",
                                               "prg_path", "ID_DXF"};
  if (!configurator_->GetConfigurationPath("ID_DXF", "GLOBAL").value_or(std::string()).empty())
    perConfiguration.pop_back();
  configurator_->LoadConfigurator({"ID_DXF"}, perConfiguration);
  FillConfigurations();
  int at = -1;
  for (int i = 0; i < names_->count() && at < 0; ++i)
    if (platform::EqualsNoCase(FromQt(names_->itemText(i)), selected_)) at = i;
  // When the configuration chosen before is no longer listed, the first one takes its place. With
  // an empty list nothing is selected and the folders stay as they are.
  if (at < 0 && names_->count() > 0) at = 0, selected_ = FromQt(names_->itemText(0));
  names_->setCurrentIndex(at);
  // A configuration the configurator does not know has no folders to show.
  if (at >= 0) ShowFolders(selected_);
  const std::string version = configurator_->GetConfigurationPath("lda_version", selected_).value_or(std::string());
  // Goes straight into the runtime data without waiting for Apply. A configuration that names no
  // version counts as 100.
  data_.MachineDescription.LdaVersion = version.empty() ? 100 : platform::ParseInt(version);
  emit Modified();
}

// Copies the folders into the runtime data and then checks them there. Apply writes its keys from
// that data and does not read the edits again, so it depends on this having run before it.
bool CConfigurazionePage::Validate() {
  WorkFoldersData& w = data_.WorkFolders;
  w.WorkFolder = AddTrailingBackslash(FromQt(work_->text()));
  w.LdtFolder = AddTrailingBackslash(FromQt(ldt_->text()));
  w.LdaFolder = AddTrailingBackslash(FromQt(lda_->text()));
  w.SpecialFolder = AddTrailingBackslash(FromQt(special_->text()));
  w.MachineFolder = AddTrailingBackslash(FromQt(machine_->text()));
  w.DxfFolder = AddTrailingBackslash(FromQt(dxf_->text()));
  w.PrgFolder = AddTrailingBackslash(prgFolder_);
  w.ConfigurationFolder = AddTrailingBackslash(confFolder_);
  // The pairs hold pointers to the folders just assigned. The first folder that does not exist is
  // reported and ends the check; the archives and configurations folders are not among those
  // tested.
  const std::pair<const std::string*, const char*> checks[] = {
      {&w.DxfFolder, "IDS_PERCORSO_PROF_ERRATO"},       {&w.WorkFolder, "IDS_PERCORSO_LAVORO_ERRATO"},
      {&w.LdtFolder, "IDS_PERCORSO_LDT_ERRATO"},        {&w.LdaFolder, "IDS_PERCORSO_LDA_ERRATO"},
      {&w.SpecialFolder, "IDS_PERCORSO_SPECIAL_ERRATO"}, {&w.MachineFolder, "IDS_PERCORSO_DESCR_MACCHINA_ERRATO"}};
  for (const auto& [folder, key] : checks)
    if (!FolderExists(*folder)) {
      platform::Ui().MessageBox(GetMessageText(key), "Tornix", platform::MB_OK);
      return false;
    }
  return true;
}

void CConfigurazionePage::Apply() {
  // Without the configurator, or without a configuration it knows, nothing is stored.
  if (!configurator_->IsLoaded() || names_->currentIndex() < 0) return;
  // The folders are already in place from Validate; only the name is still missing from the
  // runtime data before the keys are written.
  data_.MachineName = FromQt(names_->currentText());
  WriteProgramKeys(data_, {{"GENERAL", "MACHINE_NAME"},
                           {"CAM", "PROF_DIR"},
                           {"CAM", "LDT_DIR"},
                           {"CAM", "LDA_DIR"},
                           {"CAM", "WORK_DIR"},
                           {"CAM", "SPECIAL_DIR"},
                           {"CAM", "MACHINE_DIR"}});
  // The archives and configurations folders have no loader row of their own.
  WriteIniString(data_.IniPath, "CAM", "PRG_DIR", data_.WorkFolders.PrgFolder);
  WriteIniString(data_.IniPath, "CAM", "CONF_DIR", data_.WorkFolders.ConfigurationFolder);
  SortIniFile(data_.IniPath);
  // The profile reference file of the work folder: the last conversion's errors kept aside.
  const std::string work = data_.WorkFolders.WorkFolder;
  // The folders are kept in the program's own path form, which std::filesystem needs converted to
  // a path on disk.
  const auto host = [](const std::string& p) { return ToDiskPath(p); };
  std::error_code ec;
  // An error file left by an earlier conversion is renamed first. A DPROFILE.ERR found further
  // down therefore comes from the conversion made in this call. Errors of the renaming are
  // ignored.
  if (FileExists(work + "DPROFILE.ERR")) {
    std::filesystem::remove(host(work + "DPROFILE.ERR.TXT"), ec);
    std::filesystem::rename(host(work + "DPROFILE.ERR"), host(work + "DPROFILE.ERR.TXT"), ec);
  }
  // The old DEFPRO.TXT is converted only while there is no DPROFILE.INI, so an existing reference
  // file is not overwritten.
  if (!FileExists(work + "DPROFILE.INI") && FileExists(work + "DEFPRO.TXT"))
    ConvertDefproToDprofile(work, data_.WorkFolders.DxfFolder);
  // Opening the temporary stream creates an empty file and closes it at once, so that one exists
  // even when there was nothing to convert.
  if (!FileExists(work + "DPROFILE.INI")) std::ofstream(host(work + "DPROFILE.INI"), std::ios::binary);
  // The error file exists here only if the conversion reported something; the user may then open
  // it with the desktop's own program.
  if (FileExists(work + "DPROFILE.ERR") &&
      platform::Ui().MessageBox(GetMessageText("IDS_ERR_DEF_PRO_CONV"), "Tornix",
                                platform::MB_YESNO | platform::MB_ICONINFORMATION) == platform::IDYES)
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(host(work + "DPROFILE.ERR").string())));
}

// ---- general ---------------------------------------------------------------------------------

CGeneralePage::CGeneralePage(CTornixRuntimeData& data, QWidget* parent)
    : COptionsPage("IDS_GENERALE", parent), data_(data) {
  setObjectName("CGeneralePage");
  auto* layout = new QVBoxLayout(this);
  compatible_ = Check(this, layout, 1185, "IDS_COMP_QVPRO");
  longDxf_ = Check(this, layout, 1408, "IDS_ENABLE_LONG_DXF_NAMES");
  backup_ = Check(this, layout, 1186, "IDS_BACKUP_LDT");
  // Both radio buttons go into this group's layout, which makes them exclusive with each other.
  QVBoxLayout* rotation = Group(this, layout, "IDS_ROTAZIONE_LDT");
  rotate1_ = Radio(this, rotation, 1317, "IDS_ROT_LDT_1");
  rotate2_ = Radio(this, rotation, 1318, "IDS_ROT_LDT_2");
  serieFolder_ = Check(this, layout, 1731, "IDS_CREA_CARTELLA_SERIE_IN_LDT");
  autoSave_ = Check(this, layout, 1187, "IDS_AUTOSAVE_EVERY");
  minutes_ = LabelledEdit(this, layout, 1382, "IDS_MINUTES");
  undo_ = LabelledEdit(this, layout, 1398, "IDS_MAX_UNDO_LEVELS");
  auto* reg = Named(new QPushButton(Text("IDS_REGISTER_TORNIX"), this), 1292);
  layout->addWidget(reg, 0, Qt::AlignLeft);
  layout->addStretch();
  // Registers the program again with the desktop; its result is not waited for.
  connect(reg, &QPushButton::clicked, this, [this] {
    QProcess::startDetached(QString::fromStdString(platform::ToHostPath(data_.ProgramFolder + "Tornix").string()),
                            {"/reg"});
  });
  WatchChanges();
}

// The two radio buttons show one flag: 2 is checked when the piece turns with the profile, 1
// otherwise. Only one needs checking, because the group unchecks the other.
void CGeneralePage::Load() {
  compatible_->setChecked(data_.CompQvPro != 0);
  longDxf_->setChecked(data_.EnableLongDxfName != 0);
  backup_->setChecked(data_.BackupLdt != 0);
  (data_.RotateLdtWithProfile ? rotate2_ : rotate1_)->setChecked(true);
  serieFolder_->setChecked(data_.CreateSerieFolderInLdtpath != 0);
  autoSave_->setChecked(data_.AutoSaveEnabled);
  minutes_->setText(QString::number(data_.AutoSaveMinutes));
  undo_->setText(QString::number(data_.UndoLevelsNumber));
}

bool CGeneralePage::Validate() {
  // Receives the parsed numbers but is not used; only the range check matters here. Apply parses
  // the texts again.
  int v = 0;
  // The auto-save thread waits this many minutes between saves: 0 would save on every tick.
  if (!TypedIntegerInRange(undo_->text(), 1, 20, v)) return undo_->setFocus(), false;
  if (!TypedIntegerInRange(minutes_->text(), 1, 32767, v)) return minutes_->setFocus(), false;
  return true;
}

void CGeneralePage::Apply() {
  // Fallbacks that stay in force if a text does not parse, since TypedIntegerInRange leaves its
  // output alone on failure.
  int undo = 2, minutes = 10;
  TypedIntegerInRange(undo_->text(), 1, 20, undo);
  TypedIntegerInRange(minutes_->text(), 1, 32767, minutes);
  data_.CompQvPro = compatible_->isChecked();
  data_.EnableLongDxfName = longDxf_->isChecked();
  data_.BackupLdt = backup_->isChecked();
  data_.RotateLdtWithProfile = !rotate1_->isChecked();
  data_.CreateSerieFolderInLdtpath = serieFolder_->isChecked();
  data_.AutoSaveEnabled = autoSave_->isChecked();
  // The upper limit of 32767 is the largest int16_t, so the cast cannot change a number that
  // passed the check.
  data_.AutoSaveMinutes = static_cast<int16_t>(minutes);
  data_.UndoLevelsNumber = static_cast<int16_t>(undo);
  WriteProgramKeys(data_, {{"GENERAL", "UNDO_LEVELS_NUMBER"},
                           {"GENERAL", "COMP_QV_PRO"},
                           {"GENERAL", "ENABLE_LONG_DXF_NAME"},
                           {"GENERAL", "BACKUP_LDT"},
                           {"GENERAL", "ROTATE_LDT_WITH_PROFILE"},
                           {"GENERAL", "CREATE_SERIE_FOLDER_IN_LDTPATH"},
                           {"AUTOSAVE", "ENABLE"},
                           {"AUTOSAVE", "TIMESPAN"}});
}

// ---- user interface --------------------------------------------------------------------------

const std::vector<const char*>& CViewsPage::SavedPlaceSections() {
  // The sections whose two position keys ResetWorkspace rewrites. A dialog that keeps its place
  // under another section is not reset until that section is listed here.
  static const std::vector<const char*> sections = {
      "TASTATURADLG",     "DLG_AXISVIEW",     "DLGPOS_PROFDLG",    "DLGCOPIALAV",       "DLG_DXF_FROM_SOLID",
      "DLGDEFPRO3D",      "DLGDEFPRO",        "DLGPOS_FEATURERECOGNITION", "DLGPOS_IMWIZARD", "DLGMOVEG0",
      "DLG_INSPECT",      "DLGPOSDRILL",      "DLG_PROGRESS",      "DLGRIPARALDT",      "DLGZSPECIALE",
      "WIZ_PAGE_3DMACHPATH", "WIZ_PAGE_DRILLDEF", "WIZ_PAGE_INTORIZZ", "WIZ_PAGE_INTVERT", "WIZ_PAGE_LAMA",
      "WIZ_PAGE_LAMA3PNT", "WIZ_PAGE_WHX",    "WIZ_PAGE_X",        "WIZ_PAGE_Y",        "WIZ_PAGE_Z",
      "WIZ_PAGE_TAGLIO",  "WIZ_PAGE_VARLAV",  "WIZ_PAGE_VARLAV2"};
  return sections;
}

CViewsPage::CViewsPage(CTornixRuntimeData& data, QWidget* parent)
    : COptionsPage("IDS_INTERFACCIA_UTENTE", parent), data_(data) {
  setObjectName("CViewsPage");
  auto* layout = new QVBoxLayout(this);
  docking_ = Check(this, layout, 1407, "IDS_ENABLE_PANEL_DOCKING");
  grid_ = Check(this, layout, 1595, "IDS_ENABLE_GRID_EDITING");
  rotation_ = Check(this, Group(this, layout, "IDS_TREEVIEW"), 1733, "IDS_SHOW_PIECE_ROTATION");
  mouse3d_ = Check(this, layout, 1638, "IDS_ENABLE_3D_CONTROLLER");
  zoomCursor_ = Check(this, layout, 1008, "IDS_ZOOM_ON_CURSOR");
  reverseWheel_ = Check(this, layout, 1007, "IDS_REVERSE_WHEEL");
  noCopy_ = Check(this, Group(this, layout, "IDS_MODIFICA_LAVORAZIONE"), 1399, "IDS_DISABLE_COPY_POSITION");
  wizardPlace_ = Named(new QComboBox(this), 1491);
  // The position in this list is the number stored in CutWizardPositionMode, 0 for the saved
  // position up to 4 for bottom left. New entries belong at the end, or settings already stored
  // would change their meaning.
  for (const char* key : {"IDS_SAVED_POSITION", "IDS_TOP_LEFT", "IDS_TOP_RIGHT", "IDS_BOTTOM_RIGHT", "IDS_BOTTOM_LEFT"})
    wizardPlace_->addItem(Text(key));
  Group(this, layout, "IDS_CUT_WIZARD_POSITION")->addWidget(wizardPlace_);
  auto* reset = Named(new QPushButton(Text("IDS_RESET_WORKSPACE"), this), 1001);
  layout->addWidget(reset, 0, Qt::AlignLeft);
  layout->addStretch();
  connect(reset, &QPushButton::clicked, this, &CViewsPage::ResetWorkspace);
  WatchChanges();
}

void CViewsPage::Load() {
  docking_->setChecked(data_.DockablePanels != 0);
  grid_->setChecked(data_.EnableGridEditing != 0);
  rotation_->setChecked(data_.VisualizzaAppoggio != 0);
  mouse3d_->setChecked(data_.InitSpaceMouse != 0);
  zoomCursor_->setChecked(data_.ZoomOnMousePointer != 0);
  reverseWheel_->setChecked(data_.ZoomReverseWheel != 0);
  noCopy_->setChecked(data_.DisableCopyOtherMachiningPos != 0);
  // A stored number outside 0..4 is brought to the nearest entry, so the combo box always has a
  // choice for Apply to read.
  wizardPlace_->setCurrentIndex(std::clamp<int>(data_.CutWizardPositionMode, 0, 4));
}

void CViewsPage::Apply() {
  // Has to come before the assignment below, which would make both sides equal. The user is told
  // because a change of this setting needs a restart.
  if (mouse3d_->isChecked() != (data_.InitSpaceMouse != 0)) Warn(GetMessageText("IDS_OCCORRE_RIAVVIARE_TORNIX"));
  // Remembered for the comparison after the keys are written: the panes are rebuilt only when
  // docking was really switched.
  const bool wasDockable = data_.DockablePanels != 0;
  data_.InitSpaceMouse = mouse3d_->isChecked();
  data_.EnableGridEditing = grid_->isChecked();
  data_.ZoomReverseWheel = reverseWheel_->isChecked();
  data_.ZoomOnMousePointer = zoomCursor_->isChecked();
  data_.VisualizzaAppoggio = rotation_->isChecked();
  data_.DisableCopyOtherMachiningPos = noCopy_->isChecked();
  data_.CutWizardPositionMode = static_cast<int16_t>(wizardPlace_->currentIndex());
  data_.DockablePanels = docking_->isChecked();
  WriteProgramKeys(data_, {{"3DWARE", "INIT"},
                           {"GENERAL", "ENABLE_GRID_EDITING"},
                           {"Rendering", "ZOOM_REVERSE_WHEEL"},
                           {"Rendering", "ZOOM_ON_MOUSE_POINTER"},
                           {"GENERAL", "VISUALIZZA_APPOGGIO"},
                           {"GENERAL", "DISABLE_COPY_OTHER_MACHINING_POS"},
                           {"CUTWIZARD", "POSITION_MODE"},
                           {"MainView", "DOCKABLE_PANELS"}});
  // Nothing happens without a main window; the setting is then only stored. Switching docking off
  // also passes true as the first argument of ResetPanes, as ResetWorkspace does.
  if (wasDockable != (data_.DockablePanels != 0))
    if (auto* frame = ProgramFrame()) frame->ResetPanes(!data_.DockablePanels, data_.DockablePanels != 0);
}

// Works at once on the INI file and the open window, independent of Apply. It uses the docking
// state in force, not the box on the page, which may not have been applied yet.
void CViewsPage::ResetWorkspace() {
  for (const char* section : SavedPlaceSections()) {
    WriteIniString(data_.IniPath, section, "HORIZ_POS", "-999999");
    WriteIniString(data_.IniPath, section, "VERT_POS", "-999999");
  }
  // Run once after all the sections are written and not once for each.
  SortIniFile(data_.IniPath);
  if (auto* frame = ProgramFrame()) {
    frame->ResetPanes(true, data_.DockablePanels != 0);
    frame->RecalcPaneLayout();
  }
}

// ---- rendering -------------------------------------------------------------------------------

namespace {
// Maps the row of the page to its array of three doubles. The constructor reads and Apply writes
// through the same pointer, so the two cannot disagree about the rows; rows 0 and 1 are the
// backgrounds, 2 the profile, and any other number the step model.
double* RuntimeColour(CTornixRuntimeData& d, int which) {
  switch (which) {
    case 0: return d.ViewBackgroundColor1;
    case 1: return d.ViewBackgroundColor2;
    case 2: return d.ProfileColor;
    default: return d.StepModelColor;
  }
}
}  // namespace

// The colours are read here and not in Load; until Apply, Choose changes only this copy. `doc` may
// be null, and Apply then skips redrawing.
CRenderOptionsPage::CRenderOptionsPage(CTornixRuntimeData& data, CCAMDoc* doc, QWidget* parent)
    : COptionsPage("IDS_RENDER_OPTIONS", parent), data_(data), doc_(doc) {
  setObjectName("CRenderOptionsPage");
  // Components as 0..255 integers: rounded, so that a stored component reads back unchanged.
  for (int w = 0; w < 4; ++w)
    for (int c = 0; c < 3; ++c) colours_[w][c] = Component(RuntimeColour(data_, w)[c]);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // These arrays run in parallel with the rows of colours_ and RuntimeColour, so an entry has to
  // move in all of them together.
  const int buttonIds[4] = {1215, 1219, 1216, 1224}, swatchIds[4] = {1217, 1220, 1218, 1223};
  const char* keys[4] = {"IDS_COLORE_SFONDO", "IDS_COLORE_SFONDO2", "IDS_EXTRUDED_PIECE", "IDS_SOLID_PIECE"};
  for (int w = 0; w < 4; ++w) {
    buttons_[w] = Named(new QPushButton(Text(keys[w]), this), buttonIds[w]);
    swatches_[w] = Named(new QPushButton(this), swatchIds[w]);
    swatches_[w]->setFlat(true);
    swatches_[w]->setFixedSize(48, 20);
    swatches_[w]->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(buttons_[w], w, 0);
    grid->addWidget(swatches_[w], w, 1);
    // The button and its swatch open the same choice. `w` is captured by value because the loop
    // variable is gone when the click comes.
    connect(buttons_[w], &QPushButton::clicked, this, [this, w] { Choose(w); });
    connect(swatches_[w], &QPushButton::clicked, this, [this, w] { Choose(w); });
  }
  layout->addLayout(grid);
  blended_ = Check(this, layout, 1307, "IDS_SFUMATO");
  // Captures by reference, which is fine as it is only called inside this constructor. The group
  // gives each slider its caption.
  auto slider = [&](int id, const char* key, int low, int high) {
    auto* s = Named(new QSlider(Qt::Horizontal, this), id);
    s->setRange(low, high);
    s->setTickPosition(QSlider::TicksBelow);
    s->setPageStep(1);
    Group(this, layout, key)->addWidget(s);
    return s;
  };
  arc_ = slider(1221, "IDS_ARC_RENDER_QUALITY", 0, 4);
  shape_ = slider(1222, "IDS_SHP_RENDER_QUALITY", 1, 10);
  spindle_ = Check(this, layout, 1199, "IDS_SHOW_SPINDLE_STRUCT");
  machine_ = Check(this, layout, 1200, "IDS_SHOW_MACHINE");
  clamps_ = Check(this, layout, 1732, "IDS_SHOW_CLAMPS");
  animate_ = Check(this, layout, 1201, "IDS_ANIMATED_ROTATION");
  angles_ = Check(this, Group(this, layout, "IDS_ANGOLI_PEZZO"), 1402, "IDS_ENABLE_ALL_PIECE_CUTS_EDITING");
  layout->addStretch();
  // The second background colour counts only for a blended background, so its two controls follow
  // the box.
  connect(blended_, &QCheckBox::toggled, buttons_[1], &QWidget::setEnabled);
  connect(blended_, &QCheckBox::toggled, swatches_[1], &QWidget::setEnabled);
  WatchChanges();
}

QColor CRenderOptionsPage::Colour(int which) const {
  return QColor(colours_[which][0], colours_[which][1], colours_[which][2]);
}

// The swatches are flat buttons without text; the style sheet's background is what shows the
// colour, in the "#rrggbb" form that name() returns.
void CRenderOptionsPage::ShowSwatches() {
  for (int w = 0; w < 4; ++w)
    swatches_[w]->setStyleSheet(QString("background-color: %1; border: 1px solid black;").arg(Colour(w).name()));
}

void CRenderOptionsPage::Load() {
  arc_->setValue(data_.ArcRenderQuality);
  shape_->setValue(data_.ShpRenderQuality);
  spindle_->setChecked(data_.ShowSpindleStruct != 0);
  machine_->setChecked(data_.ShowMachine != 0);
  clamps_->setChecked(data_.ShowClamps != 0);
  const int id = data_.MachineDescription.IdMachine;
  // For machines 13 and 17 the box is shown whatever ShowClampsPanel says. A hidden box still
  // holds the loaded value, so Apply writes it back unchanged.
  clamps_->setVisible(data_.ShowClampsPanel != 0 || id == 13 || id == 17);
  blended_->setChecked(data_.BlendedBackground != 0);
  // Set here as well, because `toggled` is not emitted when the box already had the loaded state.
  buttons_[1]->setEnabled(blended_->isChecked());
  swatches_[1]->setEnabled(blended_->isChecked());
  animate_->setChecked(data_.AnimateRotation != 0);
  angles_->setChecked(data_.DontForceAnglesWithValidQvProLcs != 0);
  ShowSwatches();
}

// Both ways of choosing end in an optional that is empty when the user cancels. The new colour
// goes into colours_ and the swatch, and the runtime data waits for Apply.
void CRenderOptionsPage::Choose(int which) {
  const bool background = which < 2;
  const QColor current = Colour(which);
  std::optional<QColor> chosen;
  if (Chooser()) {
    chosen = Chooser()(current, background);
  } else {
    // The custom colours offered: shades of blue for the backgrounds, greys for the pieces.
    for (int i = 0; i < 16; ++i)
      QColorDialog::setCustomColor(i, background ? QColor(4 * i, 7 * i, 15 * i) : QColor(15 * i, 15 * i, 15 * i));
    const QColor c = QColorDialog::getColor(current, this, buttons_[which]->text());
    // A cancelled dialog returns an invalid colour, which leaves `chosen` empty.
    if (c.isValid()) chosen = c;
  }
  // Choosing the same background again leaves the page unmodified. For a piece colour even the
  // same choice counts as a change.
  if (!chosen || (background && *chosen == current)) return;
  colours_[which][0] = chosen->red();
  colours_[which][1] = chosen->green();
  colours_[which][2] = chosen->blue();
  ShowSwatches();
  emit Modified();
}

// Changes the runtime data first, because the redrawing that follows has to find the new colours
// there.
void CRenderOptionsPage::Apply() {
  // The reverse of Component: 128 / 255.0 is about 0.50196, which the next opening of the page
  // rounds back to 128.
  for (int w = 0; w < 4; ++w)
    for (int c = 0; c < 3; ++c) RuntimeColour(data_, w)[c] = colours_[w][c] / 255.0;
  data_.BlendedBackground = blended_->isChecked();
  data_.ArcRenderQuality = arc_->value();
  data_.ShpRenderQuality = shape_->value();
  data_.ShowSpindleStruct = spindle_->isChecked();
  data_.ShowMachine = machine_->isChecked();
  data_.ShowClamps = clamps_->isChecked();
  data_.AnimateRotation = animate_->isChecked();
  data_.DontForceAnglesWithValidQvProLcs = angles_->isChecked();
  // Without a current bar, or with one that has no profile, there is nothing to erase and show
  // again.
  if (doc_ && doc_->m_currentBar && doc_->m_currentBar->profile) {
    // The profile is shown again in its new colour.
    doc_->Present(document::Presentation::EraseProfile);
    doc_->Present(document::Presentation::ShowProfile);
  }
  // Comes after the profile was shown again, so that the views are updated with it.
  if (doc_) doc_->UpdateAllViewsEx(nullptr, 3);
  WriteProgramKeys(data_, {{"OpenGL", "ARC_RENDER_QUALITY"}, {"OpenGL", "SHP_RENDER_QUALITY"},
                           {"OpenGL", "OGLBK1_R"},           {"OpenGL", "OGLBK1_G"},
                           {"OpenGL", "OGLBK1_B"},           {"OpenGL", "OGLBK2_R"},
                           {"OpenGL", "OGLBK2_G"},           {"OpenGL", "OGLBK2_B"},
                           {"OpenGL", "PROFILE_R"},          {"OpenGL", "PROFILE_G"},
                           {"OpenGL", "PROFILE_B"},          {"OpenGL", "STEP_R"},
                           {"OpenGL", "STEP_G"},             {"OpenGL", "STEP_B"},
                           {"Rendering", "SHOW_SPINDLE_STRUCT"}, {"Rendering", "SHOW_MACHINE"},
                           {"Rendering", "SHOW_CLAMPS"},     {"OpenGL", "BLENDED_BACKGROUND"},
                           {"OpenGL", "ANIMATE_ROTATION"},   {"GENERAL", "DONT_FORCE_ANGLES_WITH_VALID_QVPRO_LCS"}});
}

// ---- units -----------------------------------------------------------------------------------

CUnitaMisuraPage::CUnitaMisuraPage(CTornixRuntimeData& data, QWidget* parent)
    : COptionsPage("IDS_UNITA_DI_MISURA", parent), data_(data) {
  setObjectName("CUnitaMisuraPage");
  auto* layout = new QVBoxLayout(this);
  // The units and the speeds sit in two group boxes, which keeps the two pairs of radio buttons
  // from unchecking each other.
  QVBoxLayout* units = Group(this, layout, "IDS_UNITA_DI_MISURA");
  mm_ = Radio(this, units, 1248, "IDS_UNITA_MM");
  inches_ = Radio(this, units, 1186, "IDS_UNITA_INCHES");
  auto* speedBox = new QGroupBox(this);
  layout->addWidget(speedBox);
  auto* speeds = new QVBoxLayout(speedBox);
  removal_ = Radio(this, speeds, 1989, "IDS_VELOCITA_ASPORTAZIONE");
  machining_ = Radio(this, speeds, 1990, "IDS_VELOCITA_LAVORAZIONE");
  layout->addStretch();
  WatchChanges();
}

// Any stored unit other than 1 is shown as millimetres, and any speed mode other than 1 as removal
// speed, so one button of each pair is checked in every case.
void CUnitaMisuraPage::Load() {
  (data_.Units == 1 ? inches_ : mm_)->setChecked(true);
  (data_.Vel2Mode == 1 ? machining_ : removal_)->setChecked(true);
  // A machine without this feature greys out the speed pair. The checked button still tells the
  // stored mode, so Apply writes the same choice back.
  const bool feedRate = data_.MachineDescription.EnableFeedRate != 0;
  removal_->setEnabled(feedRate);
  machining_->setEnabled(feedRate);
}

void CUnitaMisuraPage::Apply() {
  // Takes effect for the whole program at once. The default machining page compares this value
  // with the unit its lengths were shown in.
  data_.Units = inches_->isChecked() ? 1 : 0;
  data_.Vel2Mode = removal_->isChecked() ? 0 : 1;
  WriteProgramKeys(data_, {{"GENERAL", "UNIT"}, {"CAM", "VEL2_MODE"}});
}

// ---- simulation ------------------------------------------------------------------------------

CSimulationPage::CSimulationPage(CTornixRuntimeData& data, QWidget* parent)
    : COptionsPage("IDS_SIMULAZIONE", parent), data_(data) {
  setObjectName("CSimulationPage");
  auto* layout = new QVBoxLayout(this);
  collision_ = Check(this, layout, 1518, "IDS_COLLISION_CHECK_ENABLED");
  stop_ = Check(this, layout, 1482, "IDS_STOP_SIM_ON_COLLISION");
  beforeSave_ = Check(this, layout, 1481, "IDS_SIM_BEFORE_SAVE");
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(Text("IDS_SIM_SPEED"), this));
  step_ = Named(new QLineEdit(this), 1563);
  step_->setMaximumWidth(60);
  row->addWidget(step_);
  // The arrows move the step between 1 and 10; larger steps (up to 20) are typed.
  auto arrow = [&](Qt::ArrowType type, const char* name, int delta) {
    auto* b = new QToolButton(this);
    b->setArrowType(type);
    b->setObjectName(name);
    // While the arrow is held down, `clicked` is repeated and the number goes on changing.
    b->setAutoRepeat(true);
    row->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, delta] {
      const int v = platform::ParseInt(FromQt(step_->text()));
      // Upwards 9 gives 10, while 10 and a typed 15 stay; zero or a negative number gives 1.
      // Downwards 15 drops straight to 10, 2 gives 1, and 1 stays.
      const int next = delta > 0 ? (v < 10 ? std::max(v + 1, 1) : v) : (v > 1 ? std::min(v - 1, 10) : v);
      step_->setText(QString::number(next));
      emit Modified();
    });
  };
  arrow(Qt::UpArrow, "1564Up", 1);
  arrow(Qt::DownArrow, "1564Down", -1);
  row->addStretch();
  layout->addLayout(row);
  layout->addStretch();
  connect(collision_, &QCheckBox::toggled, this, &CSimulationPage::CollisionToggled);
  WatchChanges();
}

// Stopping on a collision and simulating before saving need collision detection. Switching it off
// unchecks and disables both; switching it on again restores the stored values, not ticks made
// since the page was loaded.
void CSimulationPage::CollisionToggled(bool on) {
  stop_->setEnabled(on);
  beforeSave_->setEnabled(on);
  stop_->setChecked(on && data_.StopSimOnCollision);
  beforeSave_->setChecked(on && data_.SimBeforeSave);
}

void CSimulationPage::Load() {
  collision_->setChecked(data_.CollisionDetectionEnabled);
  // Called directly, because setChecked emits nothing when the box already had that state and the
  // two dependent boxes would then not be set.
  CollisionToggled(data_.CollisionDetectionEnabled);
  step_->setText(QString::number(data_.SimStep));
}

// Covers the typed steps, which may go up to 20 although the arrows stop at 10.
bool CSimulationPage::Validate() {
  int v = 0;
  if (TypedIntegerInRange(step_->text(), 1, 20, v)) return true;
  step_->setFocus();
  return false;
}

void CSimulationPage::Apply() {
  // The step used if the text does not parse; Validate normally refuses such a text first.
  int step = 1;
  TypedIntegerInRange(step_->text(), 1, 20, step);
  data_.CollisionDetectionEnabled = collision_->isChecked();
  // With collision detection off both boxes are unchecked, so they are stored as off too.
  data_.StopSimOnCollision = stop_->isChecked();
  data_.SimBeforeSave = beforeSave_->isChecked();
  data_.SimStep = step;
  WriteProgramKeys(data_, {{"Simulation", "ENABLE_COLLISION_DETECTION"},
                           {"Simulation", "STOP_SIM_ON_COLLISION"},
                           {"Simulation", "SIM_BEFORE_SAVE"},
                           {"Simulation", "SIM_STEP"}});
}

// ---- compilation -----------------------------------------------------------------------------

CCompilationParamPage::CCompilationParamPage(CTornixRuntimeData& data, QWidget* parent)
    : COptionsPage("IDS_COMPILATION", parent), data_(data) {
  setObjectName("CCompilationParamPage");
  auto* layout = new QVBoxLayout(this);
  chooseLda_ = Check(this, layout, 1646, "IDS_CHOOSE_LDA_NAME");
  // The buttons appear in the order skip, compile, stop, which differs from the stored numbers;
  // Load and Apply do the mapping.
  QVBoxLayout* outside = Group(this, layout, "IDS_OUT_OF_PIECE_MACHININGS");
  skip_ = Radio(this, outside, 1644, "IDS_SKIP_OOP_MACHININGS");
  compile_ = Radio(this, outside, 1643, "IDS_COMPILE_OOP_MACHININGS");
  stop_ = Radio(this, outside, 1645, "IDS_STOP_COMPILATION_AND_GIVE_ERROR");
  badTool_ = Check(this, layout, 1022, "IDS_GIVE_ERROR_ON_BAD_TOOL");
  layout->addStretch();
  WatchChanges();
}

void CCompilationParamPage::Load() {
  // The box asks the opposite of what is stored: checked means that the name is chosen, which is 0
  // in DontChooseLdaName. Apply turns it round again.
  chooseLda_->setChecked(data_.DontChooseLdaName == 0);
  badTool_->setChecked(data_.GiveErrorOnBadTool != 0);
  // Another stored value checks none of the three.
  for (QRadioButton* r : {skip_, stop_, compile_}) r->setAutoExclusive(false), r->setChecked(false);
  // The index is the stored number: 0 skip, 1 stop, 2 compile. Apply uses the same three.
  // Exclusivity is off at this point because Qt will not uncheck the checked button of an
  // exclusive group.
  QRadioButton* chosen[] = {skip_, stop_, compile_};
  if (data_.StopCompilationOnOutOfPiece >= 0 && data_.StopCompilationOnOutOfPiece <= 2)
    chosen[data_.StopCompilationOnOutOfPiece]->setChecked(true);
  // Switched on again only after the choice is made, so that from here on the user can have just
  // one of them checked.
  for (QRadioButton* r : {skip_, stop_, compile_}) r->setAutoExclusive(true);
}

void CCompilationParamPage::Apply() {
  // Starts from the stored number, so an unknown value, which checks no button, survives an Apply
  // that the user did not touch.
  int outside = data_.StopCompilationOnOutOfPiece;
  if (skip_->isChecked()) outside = 0;
  if (stop_->isChecked()) outside = 1;
  if (compile_->isChecked()) outside = 2;
  const int dontChoose = chooseLda_->isChecked() ? 0 : 1;
  // The question comes only when one of these two settings really changes. Answering No leaves the
  // page without storing anything, the bad-tool box included; a change of that box alone is stored
  // without a question.
  if (outside != data_.StopCompilationOnOutOfPiece || dontChoose != data_.DontChooseLdaName) {
    if (platform::Ui().MessageBox(GetMessageText("IDS_WARNING_COMPILATION_PARAMETER"), "Tornix",
                                  platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
      return;
    data_.StopCompilationOnOutOfPiece = outside;
    data_.DontChooseLdaName = dontChoose;
  }
  data_.GiveErrorOnBadTool = badTool_->isChecked();
  WriteProgramKeys(data_, {{"COMPILATION", "STOP_COMPILATION_ON_OUT_OF_PIECE"},
                           {"COMPILATION", "DONT_CHOOSE_LDA_NAME"},
                           {"COMPILATION", "GIVE_ERROR_ON_BAD_TOOL"}});
}

// ---- default machining ----------------------------------------------------------------------

namespace {
constexpr double kMmToInch = 0.039370078740157;
// A stored length in the unit shown: half away from zero at 2 decimals for millimetres, 4 else.
QString ShownLength(double mm, int unit) {
  // Lengths are stored in millimetres. For inches 10 mm gives 0.393701.
  const double v = unit == 0 ? mm : unit == 1 ? mm * kMmToInch : mm * 25.4;
  const double scale = unit == 0 ? 100.0 : 10000.0;
  // Adding half a step with the sign of the value and cutting off the rest rounds away from zero:
  // -1.236 becomes -123.6, then -124.1, is cut to -124 and shown as -1.24. For 10 mm in inches
  // 3937.008 gives 0.3937.
  const double rounded = std::trunc(v * scale + (v < 0 ? -0.5 : 0.5)) / scale;
  return QString::fromStdString(platform::FormatGeneral(rounded));
}
}  // namespace

CDefaultLavPage::CDefaultLavPage(CTornixRuntimeData& data, QWidget* parent)
    : COptionsPage("IDS_DEFAULT_LAVORAZIONE", parent), data_(data) {
  setObjectName("CDefaultLavPage");
  auto* layout = new QVBoxLayout(this);
  QVBoxLayout* path = Group(this, layout, "IDS_PERCORSO_MANDRINO");
  standard_ = Radio(this, path, 1250, "IDS_STANDARD");
  zeta_ = Radio(this, path, 1252, "IDS_A_ZETA");
  QVBoxLayout* passes = Group(this, layout, "IDS_TIPO_SFONDAMENTO_IN_Z");
  // Builds one captioned combo box in the layout given. The order of `keys` decides the index that
  // Load sets and Apply reads.
  auto combo = [this](QBoxLayout* l, int id, const char* label, std::initializer_list<const char*> keys) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Text(label), this));
    auto* c = Named(new QComboBox(this), id);
    for (const char* k : keys) c->addItem(Text(k));
    row->addWidget(c);
    row->addStretch();
    l->addLayout(row);
    return c;
  };
  // The three entries stand for the stored numbers 1, 2 and 3.
  mid_ = combo(passes, 1201, "IDS_Z_INTERMEDIE", {"IDS_FINITURA", "IDS_SGROSSATURA", "IDS_SGROSS_FINITURA"});
  // This list has no entry for the middle number: its two entries are stored as 1 and 3.
  end_ = combo(passes, 1202, "IDS_Z_FINALE", {"IDS_FINITURA", "IDS_SGROSS_FINITURA"});
  QVBoxLayout* sizes = Group(this, layout, "IDS_QUOTE_PROPOSTE");
  start_ = LabelledEdit(this, sizes, 1552, "IDS_INIZIO");
  finish_ = LabelledEdit(this, sizes, 1553, "IDS_FINE");
  addDepth_ = LabelledEdit(this, sizes, 1555, "IDS_ADD_DEPTH");
  clearance_ = LabelledEdit(this, sizes, 1554, "IDS_DISIMPEGNO");
  auto* bladeBox = Group(this, layout, "IDS_BLADE_EXEC_DIRECTION");
  blade_ = Named(new QComboBox(this), 1400);
  blade_->addItem(Text("IDS_ORARIO"));
  blade_->addItem(Text("IDS_ANTIORARIO"));
  bladeBox->addWidget(blade_);
  machine_ = Named(new QLineEdit(this), 1401);
  // Shown for information, since the blade direction above is kept in the machine's settings and
  // not in the program's.
  machine_->setReadOnly(true);
  layout->addWidget(machine_);
  layout->addStretch();
  WatchChanges();
}

// Sets everything but the four lengths. Those depend on the unit in force and are filled by
// showEvent when the page comes into view.
void CDefaultLavPage::Load() {
  // The spindle path can be chosen only when the bit of value 4 in Features is clear and
  // DisableForcingLunestaZpath is 0. Otherwise the buttons only show the stored path.
  const bool pathFree = (data_.MachineDescription.Features & 4) == 0 && data_.DisableForcingLunestaZpath == 0;
  standard_->setEnabled(pathFree);
  zeta_->setEnabled(pathFree);
  (data_.Percorso ? zeta_ : standard_)->setChecked(true);
  // The stored number is one more than the index; a stored 0 would give -1 and is clamped to the
  // first entry.
  mid_->setCurrentIndex(std::clamp<int>(data_.SgrossMid - 1, 0, 2));
  // Any number other than 3 is shown as the first entry.
  end_->setCurrentIndex(data_.SgrossEnd == 3 ? 1 : 0);
  blade_->setCurrentIndex(std::clamp(data_.BladeExecDirection - 1, 0, 1));
  machine_->setText(ToQt(data_.MachineName));
}

void CDefaultLavPage::showEvent(QShowEvent* event) {
  COptionsPage::showEvent(event);
  // The lengths in the unit in force now (the units page may have changed it).
  shownUnit_ = data_.Units;
  // The order start, finish, additional depth, clearance fixes the indexes 0 to 3 of shown_, which
  // Apply names one by one.
  const double stored[4] = {data_.StdDa, data_.StdA, data_.StdAddiz, data_.StdDis};
  QLineEdit* edits[4] = {start_, finish_, addDepth_, clearance_};
  for (int i = 0; i < 4; ++i) {
    // The exact text is kept so that Apply can tell an untouched field from an edited one.
    shown_[i] = ShownLength(stored[i], shownUnit_);
    edits[i]->setText(shown_[i]);
  }
}

// Accepts any number, negative ones included, and stops at the first field that is not one. There
// is no range check.
bool CDefaultLavPage::Validate() {
  for (QLineEdit* e : {start_, finish_, addDepth_, clearance_}) {
    double v = 0;
    if (!ParseTypedReal(FromQt(e->text()), v)) {
      Warn(GetMessageText("IDS_VALORE_NON_VALIDO"));
      e->setFocus();
      return false;
    }
  }
  return true;
}

void CDefaultLavPage::Apply() {
  std::vector<ProgramKey> keys;
  // If the unit was changed after the lengths were shown, their texts are still in the old unit
  // and reading them in the new one would falsify them. The lengths and their keys are then left
  // out, and the rest of the page is applied.
  if (shownUnit_ == data_.Units) {
    // A length whose text is the one shown keeps its stored value: the text is rounded.
    const auto stored = [this](QLineEdit* e, int which, double current) {
      // Without this test 10 mm shown as 0.3937 inches would come back as 9.99998 mm, and each
      // Apply could shift the value a little.
      if (e->text() == shown_[which]) return current;
      double v = 0;
      ParseTypedReal(FromQt(e->text()), v);
      // Converts inches back to the millimetres that are stored.
      return data_.Units != 0 ? v * 25.4 : v;
    };
    data_.StdAddiz = stored(addDepth_, 2, data_.StdAddiz);
    // A positive additional depth goes beyond the bottom of the piece: confirmed first, and
    // nothing of the page is written without it.
    if (data_.StdAddiz > 0 && platform::Ui().MessageBox(GetMessageText("IDS_ADD_DEPTH"), "Tornix",
                                                        platform::MB_OKCANCEL | platform::MB_ICONQUESTION) != platform::IDOK)
      return;
    data_.StdDa = stored(start_, 0, data_.StdDa);
    data_.StdA = stored(finish_, 1, data_.StdA);
    data_.StdDis = stored(clearance_, 3, data_.StdDis);
    keys = {{"CAM", "STD_ADDIZ"}, {"CAM", "STD_DA"}, {"CAM", "STD_A"}, {"CAM", "STD_DIS"}};
  }
  // With this bit set the path is not the user's to choose, so neither the value nor its key is
  // written.
  if ((data_.MachineDescription.Features & 4) == 0) {
    data_.Percorso = zeta_->isChecked() ? 1 : 0;
    keys.push_back({"CAM", "PERCORSO"});
  }
  data_.SgrossMid = static_cast<uint8_t>(mid_->currentIndex() + 1);
  // The counterpart of Load: the second entry is stored as 3, the first as 1.
  data_.SgrossEnd = end_->currentIndex() == 1 ? 3 : 1;
  keys.push_back({"CAM", "SGROSS_MID"});
  keys.push_back({"CAM", "SGROSS_END"});
  WriteProgramKeys(data_, keys);
  data_.BladeExecDirection = blade_->currentIndex() + 1;
  // Written by a call of its own because it goes to the machine's settings, while the keys
  // gathered above go to the program's.
  WriteMachineKeys(data_, {{"CAM", "BLADE_EXEC_DIRECTION"}});
}

// ---- 3D import -------------------------------------------------------------------------------

CGalvornPage::CGalvornPage(CTornixRuntimeData& data, QWidget* parent) : COptionsPage("RIB_GALVORN", parent), data_(data) {
  setObjectName("CGalvornPage");
  auto* layout = new QVBoxLayout(this);
  QVBoxLayout* multi = Group(this, layout, "IDS_MULTIPEZZO");
  separate_ = Check(this, multi, 1749, "IDS_ABILITA_SEPARAZIONE_MULTIPEZZO");
  noFilter_ = Check(this, multi, 1340, "IDS_DISABILITA_FILTRO_PARTI_PICCOLE");
  maxSize_ = LabelledEdit(this, multi, 1341, "IDS_ESTENSIONE_MAX_FILTRATA");
  QVBoxLayout* support = Group(this, layout, "IDS_APPOGGIO_AUTOMATICO");
  rotate_ = Check(this, support, 1343, "IDS_ABILITA_APPOGGIO_AUTOMATICO");
  dummySerie_ = Check(this, support, 1068, "IDS_PUT_DXF_IN_DUMMY_SERIE_FOLDER");
  recognition_ = Check(this, Group(this, layout, "IDS_FEATURE_RECOGNITION"), 1342, "IDS_AUTO_LAUNCH_RECOGNITION");
  layout->addStretch();
  // Automatic rotation requires the dummy series folder, so switching it on checks that box and
  // locks it. Switching it off only unlocks the box and leaves its tick.
  connect(rotate_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) dummySerie_->setChecked(true);
    dummySerie_->setEnabled(!on);
  });
  // The maximum size has a meaning only while small parts are filtered.
  connect(noFilter_, &QCheckBox::toggled, maxSize_, [this](bool off) { maxSize_->setEnabled(!off); });
  WatchChanges();
}

void CGalvornPage::Load() {
  const CadImportSettingsData& c = data_.CadImportSettings;
  separate_->setChecked(c.EnableSeparateMultiStep != 0);
  noFilter_->setChecked(c.MultiStepDisableSmallpartsFilter != 0);
  // Rounded to one decimal and remembered, so that a stored 12.34, shown as 12.3, is not replaced
  // by 12.3 when the field is left alone.
  maxSizeShown_ = QString::fromStdString(platform::FormatFixed(c.MultiStepFilterMaxdim, 1));
  maxSize_->setText(maxSizeShown_);
  maxSize_->setEnabled(!noFilter_->isChecked());
  // Set before the rotation box on purpose: checking that one runs the handler above, which may
  // still force this box on. In the other order a stored 0 would uncheck it again.
  dummySerie_->setChecked(c.PutPieceBndboxInDummySerie != 0);
  rotate_->setChecked(c.AutomaticPieceRotation != 0);
  // Repeats what the handler does, because `toggled` is silent when the rotation box already had
  // the loaded state.
  dummySerie_->setEnabled(!rotate_->isChecked());
  recognition_->setChecked(c.AutomaticFeatureRecognition != 0);
}

bool CGalvornPage::Validate() {
  // Only tests that the text is a number, also while the field is disabled; Apply parses it again.
  double v = 0;
  if (ParseTypedReal(FromQt(maxSize_->text()), v)) return true;
  Warn(GetMessageText("IDS_VALORE_NON_VALIDO"));
  maxSize_->setFocus();
  return false;
}

void CGalvornPage::Apply() {
  // A reference into the runtime data, so each assignment below takes effect at once.
  CadImportSettingsData& c = data_.CadImportSettings;
  c.EnableSeparateMultiStep = separate_->isChecked();
  c.MultiStepDisableSmallpartsFilter = noFilter_->isChecked();
  // A comma is the decimal point, as the INI reader takes it; the size shown rounded stays as
  // stored while its text is untouched.
  if (maxSize_->text() != maxSizeShown_) ParseTypedReal(FromQt(maxSize_->text()), c.MultiStepFilterMaxdim);
  c.AutomaticPieceRotation = rotate_->isChecked();
  c.PutPieceBndboxInDummySerie = dummySerie_->isChecked();
  c.AutomaticFeatureRecognition = recognition_->isChecked();
  WriteProgramKeys(data_, {{"GENERAL", "ENABLE_SEPARATE_MULTI_STEP"},
                           {"MULTI_STEP", "DISABLE_SMALLPARTS_FILTER"},
                           {"MULTI_STEP", "FILTER_MAXDIM"},
                           {"GALVORN", "AUTOMATIC_PIECE_ROTATION"},
                           {"GALVORN", "PUT_PIECE_BNDBOX_IN_DUMMY_SERIE"},
                           {"GALVORN", "AUTOMATIC_FEATURE_RECOGNITION"}});
}

// ---- machine configuration -------------------------------------------------------------------

CConfMacchinaPage::CConfMacchinaPage(CTornixRuntimeData& data, QWidget* parent)
    : COptionsPage("IDS_CONFMACCHINA", parent), data_(data) {
  setObjectName("CConfMacchinaPage");
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  name_ = Named(new QLineEdit(this), 1428);
  name_->setReadOnly(true);
  row->addWidget(name_);
  auto* open = Named(new QPushButton("...", this), 1023);
  row->addWidget(open);
  layout->addLayout(row);
  noSupport_ = Check(this, layout, 1728, "IDS_DISABILITA_APPOGGIO_PEZZO");
  auto* components = Named(new QPushButton(Text("IDS_MODIFICA_CONF_MACCHINA"), this), 1429);
  layout->addWidget(components, 0, Qt::AlignLeft);
  layout->addStretch();
  connect(components, &QPushButton::clicked, this, [this] {
    // Editing the components can be disallowed; the click then does nothing.
    if (!data_.EnableEditMachineini) return;
    CComponenteDlg dialog(data_, this);
    // Runs modally and returns when the dialog is closed, so the dialog can live on the stack with
    // this page as parent.
    dialog.exec();
  });
  connect(open, &QPushButton::clicked, this, [this] {
    // Makes sure of the separator before the name is added, then converts to a path on disk, which
    // the desktop opens with its own program for such files.
    const auto path = platform::ToHostPath(platform::AppendBackslash(data_.WorkFolders.MachineFolder) + "machine.ini");
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())));
  });
  WatchChanges();
}

void CConfMacchinaPage::Load() {
  name_->setText(ToQt(data_.MachineName));
  noSupport_->setChecked(data_.CadImportSettings.DisablePieceSupport != 0);
}

void CConfMacchinaPage::Apply() { data_.CadImportSettings.DisablePieceSupport = noSupport_->isChecked(); }

// ---- the pages of the sheet ------------------------------------------------------------------

COptionsPage* MakeOptionsPage(const std::string& key, CTornixRuntimeData& data, CCAMDoc* doc) {
  // Each key is also the caption key that the page passes to COptionsPage, so the two must be
  // changed together. Pages are created without a parent being given, so the caller has to place
  // or delete them. The result can be null, for an unknown key and for the machine page when
  // editing is disallowed, and callers must test for it. Only the rendering page takes the
  // document.
  if (key == "IDS_CONFIGURAZIONE") return new CConfigurazionePage(data);
  if (key == "IDS_GENERALE") return new CGeneralePage(data);
  if (key == "IDS_INTERFACCIA_UTENTE") return new CViewsPage(data);
  if (key == "IDS_RENDER_OPTIONS") return new CRenderOptionsPage(data, doc);
  if (key == "IDS_UNITA_DI_MISURA") return new CUnitaMisuraPage(data);
  if (key == "IDS_DEFAULT_LAVORAZIONE") return new CDefaultLavPage(data);
  if (key == "IDS_SIMULAZIONE") return new CSimulationPage(data);
  if (key == "IDS_CONFMACCHINA") return data.EnableEditMachineini ? new CConfMacchinaPage(data) : nullptr;
  if (key == "IDS_COMPILATION") return new CCompilationParamPage(data);
  if (key == "IDS_QVPDBCONF") return new CQVPDBConfPage(data);
  if (key == "RIB_GALVORN") return new CGalvornPage(data);
  return nullptr;
}

}  // namespace ui
