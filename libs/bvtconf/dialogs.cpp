/*
 * Carries out the commands of the configurator's main dialog, its properties box and its
 * production-line sheet, without any widgets. An exported call loads a configuration set or line
 * set into a file-level owner, builds a dialog object on it by reference and hands that to the
 * host, which shows it and calls back into the commands. An edit in the main dialog goes from the
 * row texts into the selected record and then into the XML document, while the file is written
 * only by a save. Configurations, tabs and the selected index must stay in step, as must lines and
 * pages, because they are matched by position.
 */
#include "libs/bvtconf/dialogs.h"

#include <xercesc/dom/DOM.hpp>

#include <algorithm>

#include "libs/bvtconf/bvtconf_exports.h"
#include "libs/bvtconf/key_table.h"
#include "libs/bvtconf/translator.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace bvtconf {

namespace {

constexpr char kCaption[] = "BVTConf";

// Returns the button pressed, so callers compare it with the IDYES or IDOK of the style they asked
// for.
int Ask(const std::string& text, unsigned style) {
  return platform::Ui().MessageBox(text, kCaption, style);
}

void Tell(const std::string& text, unsigned icon) {
  platform::Ui().MessageBox(text, kCaption, platform::MB_OK | icon);
}

}  // namespace

// ---- Configuration properties ----

void ConfigurationProperties::Start(CParametri* source) {
  cutModule = newLda = mrx = pvcMachine = false;
  if (source != nullptr) {
    auto is = [&](int slot, const char* key) {
      // An option counts only when its slot holds the expected key, so a record with other keys in
      // these slots reads as "no" instead of taking an unrelated value.
      return source->keys[slot] == key ? source->values[slot] : std::string();
    };
    cutModule = is(kFirstOptionSlot, "cut_module") == "yes";
    // This is a text comparison: "102" is greater than "101" and ticks the box, "101" does not,
    // and an empty value does not either. Ok() writes back exactly these two texts.
    newLda = source->keys[kFirstOptionSlot + 1] == "lda_version" &&
             source->values[kFirstOptionSlot + 1] > "101";
    mrx = is(kFirstOptionSlot + 2, "mrx") == "yes";
    pvcMachine = is(kFirstOptionSlot + 3, "pvc_machine") == "yes";
  }
  if (set_.newConfigurationFlag) {
    fresh_ = std::make_unique<CParametri>();
    target_ = fresh_.get();
  } else {
    target_ = source;
  }
  // Only New arrives here without a name, and it starts with the new LDA ticked. Copy and
  // Properties set the name before Start, so they keep what the source says.
  if (name.empty()) newLda = true;
}

// Works on a copy of the name, so a refused one stays in the box as typed. Spaces become
// underscores before the check for duplicates: "Saw 2" is compared, and then stored, as "Saw_2".
bool ConfigurationProperties::Ok() {
  std::string typed = name;
  const bool bad = typed.empty() || platform::EqualsNoCase(typed, "GLOBAL") ||
                   typed.find('-') != std::string::npos;
  for (char& c : typed) {
    if (c == ' ') c = '_';
  }
  // Every lookup takes the first configuration of a name: a second one could never be edited.
  if (bad || set_.NameTaken(typed, self_)) {
    Tell(Msg("ID_NOME_CONFIGURAZIONE_ERRATO"), platform::MB_ICONWARNING);
    return false;
  }
  name = typed;
  if (target_ == nullptr) return true;
  // From here on the target is written directly. In Properties that is the live record, so the
  // caller must have remembered the old name to find its XML element.
  target_->name = typed;
  const int s = kFirstOptionSlot;
  target_->keys[s] = "cut_module";
  target_->values[s] = cutModule ? "yes" : "no";
  target_->keys[s + 1] = "lda_version";
  target_->values[s + 1] = newLda ? "102" : "101";
  target_->keys[s + 2] = "mrx";
  target_->values[s + 2] = mrx ? "yes" : "no";
  target_->keys[s + 3] = "pvc_machine";
  target_->values[s + 3] = pvcMachine ? "yes" : "no";
  return true;
}

// ---- Production-line sheet ----

void LineSheet::AddPage(ProductionLine* line) {
  Page page;
  page.line = line;
  pages.push_back(std::move(page));
}

// Keeps the rule that the sheet has at least one page, at start and after the last line is
// deleted. It leaves `modified` alone, so the placeholder line by itself does not cause a save.
void LineSheet::EnsureOneLine() {
  if (!set_.lines.empty()) return;
  auto line = std::make_unique<ProductionLine>();
  line->name = "Linea";
  set_.Append(std::move(line));
  AddPage(set_.lines.back().get());
  activePage = static_cast<int>(pages.size()) - 1;
}

void LineSheet::Start() {
  Translator(true);
  title = Msg("ID_MENU_LINE") + " " + Msg("ID_VIEW_LINE");
  pages.clear();
  for (auto& line : set_.lines) AddPage(line.get());
  activePage = 0;
  EnsureOneLine();
  // OpenPage adds these names to a page's list, so they must be collected before the first page is
  // opened.
  offered_ = set_.OfferedMachines();
  const auto missing = set_.MissingMachines();
  if (!missing.empty()) {
    std::string text = Msg("ID_MSG_MACCHINE_NON_TROVATE") + "\n";
    for (const auto& name : missing) text += name + "\n";
    Tell(text, platform::MB_ICONWARNING);
  }
  // Cleared last, so nothing done while the sheet was being filled counts as a user's change.
  modified = false;
}

void LineSheet::OpenPage(int index) {
  if (index < 0 || index >= static_cast<int>(pages.size())) return;
  Page& page = pages[index];
  if (page.opened) return;
  // Set before filling, and tested by Ok() to tell a page whose list is real from one still empty.
  // A second visit returns early and so keeps the user's order and ticks.
  page.opened = true;
  page.items.clear();
  // The line's own machines come first, ticked and in their stored order, then the offered ones it
  // lacks. With B, A in the line and A, B, C offered, the list is B, A, C with C unticked.
  for (const auto& machine : page.line->machines) page.items.push_back({machine, true});
  for (const auto& name : offered_) {
    if (!CProductionLineSet::LineContains(*page.line, name)) page.items.push_back({name, false});
  }
}

// Returns where the item now is, so the caller can keep it focused: focus 2 swaps with 1 and gives
// 1. At the top, or with a bad index, the focus comes back unchanged and the sheet is not marked
// modified.
int LineSheet::MoveUp(int page, int focus) {
  if (page < 0 || page >= static_cast<int>(pages.size())) return focus;
  auto& items = pages[page].items;
  if (focus <= 0 || focus >= static_cast<int>(items.size())) return focus;
  std::swap(items[focus], items[focus - 1]);
  modified = true;
  return focus - 1;
}

// The mirror of MoveUp. The test on `focus + 1` stops the last item, which has nothing below it to
// swap with.
int LineSheet::MoveDown(int page, int focus) {
  if (page < 0 || page >= static_cast<int>(pages.size())) return focus;
  auto& items = pages[page].items;
  if (focus < 0 || focus + 1 >= static_cast<int>(items.size())) return focus;
  std::swap(items[focus], items[focus + 1]);
  modified = true;
  return focus + 1;
}

void LineSheet::ToggleItem(int page, int item) {
  if (page < 0 || page >= static_cast<int>(pages.size())) return;
  auto& items = pages[page].items;
  if (item < 0 || item >= static_cast<int>(items.size())) return;
  items[item].checked = !items[item].checked;
  modified = true;
}

void LineSheet::NewLine() {
  if (!askName) return;
  auto typed = askName(0, {});
  if (!typed) return;
  auto line = std::make_unique<ProductionLine>();
  line->name = *typed;
  set_.Append(std::move(line));
  // Ownership has passed to the set, so the pointer is taken from the set's last entry; the local
  // `line` is empty by now.
  AddPage(set_.lines.back().get());
  activePage = static_cast<int>(pages.size()) - 1;
  OpenPage(activePage);
  modified = true;
}

void LineSheet::RenameLine() {
  if (!askName || activePage < 0 || activePage >= static_cast<int>(pages.size())) return;
  auto typed = askName(1, pages[activePage].line->name);
  if (!typed) return;
  pages[activePage].line->name = *typed;
  modified = true;
}

void LineSheet::DeleteLine() {
  if (activePage < 0 || activePage >= static_cast<int>(pages.size())) return;
  if (Ask(MsgWith("ID_MSG_ELIMINA", pages[activePage].line->name),
          platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES) {
    return;
  }
  // The page index is also the line's index in the set. Both are removed at the same position, the
  // page first, so that no page is left pointing to a deleted line.
  const int index = activePage;
  pages.erase(pages.begin() + index);
  set_.DeleteAt(index);
  modified = true;
  // The line that followed moves into the freed place and becomes active. Deleting the last of
  // three gives min(2, 1) = 1; deleting the only one gives -1, which is set to 0 before a
  // placeholder page is added.
  activePage = std::min(index, static_cast<int>(pages.size()) - 1);
  if (activePage < 0) activePage = 0;
  EnsureOneLine();
}

int LineSheet::Ok() {
  for (auto& page : pages) {
    // An unopened page has an empty list, and storing it would wipe the line's machines.
    if (!page.opened) continue;
    page.line->machines.clear();
    for (const auto& item : page.items) {
      // The order of the ticked items becomes the line's machine order, which is how MoveUp and
      // MoveDown take effect.
      if (item.checked) page.line->machines.push_back(item.text);
    }
  }
  if (modified && !set_.SaveLines()) return 0;
  return 1;
}

// ---- Main dialog ----

CParametri* ConfiguratorDialog::Selected() {
  if (selectedTab < 0 || selectedTab >= static_cast<int>(set_.configurations.size())) {
    return nullptr;
  }
  return set_.configurations[selectedTab].get();
}

// Gives the full table once all keys are shown, and otherwise, or when no full table was built,
// the template. The result can be null, which callers have to allow for.
const CParametri* ConfiguratorDialog::RowTable() const {
  if (allKeysShown && set_.fullTemplate) return set_.fullTemplate.get();
  return set_.configTemplate.get();
}

const CParametri* ConfiguratorDialog::GlobalTable() const {
  if (allKeysShown && set_.fullGlobal) return set_.fullGlobal.get();
  return set_.globalRecord.get();
}

void ConfiguratorDialog::SetMenuStates() {
  const bool any = !set_.configurations.empty();
  copyEnabled = deleteEnabled = propertiesEnabled = any;
  viewAllEnabled = any && !allKeysShown;
  newEnabled = set_.configTemplate != nullptr;
}

// Row n shows slot n of the selected record. StoreConfiguration reads the rows back into the
// record, so this must run after the selection changes and before anything is stored.
void ConfiguratorDialog::FillConfigurationRows() {
  const CParametri* config = Selected();
  for (int n = 0; n < kRowSlots; ++n) rows[n].text = config ? config->values[n] : std::string();
}

void ConfiguratorDialog::ShowConfigurationRows(const CParametri* table) {
  for (int n = 0; n < kRowSlots; ++n) {
    const std::string key = table ? table->keys[n] : std::string();
    rows[n].key = key;
    rows[n].label = key.empty() ? std::string() : Msg(key);
    // Depends on `tabsVisible`, so callers set that first; without tabs the rows stay hidden even
    // when they have keys.
    rows[n].visible = tabsVisible && !key.empty();
  }
}

void ConfiguratorDialog::ShowGlobalRows(const CParametri* keysFrom, const CParametri* valuesFrom) {
  for (int i = 0; i < 2; ++i) {
    Row& row = rows[kRowSlots + i];
    row.key = keysFrom ? keysFrom->keys[i] : std::string();
    row.label = row.key.empty() ? std::string() : Msg(row.key);
    row.text = valuesFrom ? valuesFrom->values[i] : std::string();
    row.visible = !row.key.empty();
  }
}

void ConfiguratorDialog::Open() {
  Translator(true);
  // Comes first because the title, the test for the file and later saves use this folder.
  if (set_.configFolder.empty()) set_.configFolder = FindConfigPath();
  title = platform::Format("%s (%s...)", BVTCONF_VERSION_TEXT,
                           set_.configFolder.substr(0, 15).c_str());
  allKeysShown = false;
  SetMenuStates();
  tabs.clear();
  for (const auto& config : set_.configurations) tabs.push_back(config->name);
  selectedTab = tabs.empty() ? -1 : 0;
  for (size_t i = 0; i < tabs.size(); ++i) {
    // Names are compared exactly and the first match wins; without one the first tab stays
    // selected.
    if (!preselectedName.empty() && tabs[i] == preselectedName) {
      selectedTab = static_cast<int>(i);
      break;
    }
  }
  tabsVisible = !tabs.empty();
  ShowConfigurationRows(set_.configTemplate.get());
  FillConfigurationRows();
  ShowGlobalRows(set_.globalRecord.get(), set_.globalRecord.get());
  changed = createdFromLegacy = false;
  set_.newConfigurationFlag = 0;
  if (set_.FileWasUnreadable()) {
    // Shown once here; the set refuses to overwrite the file it could not read.
    Tell(set_.loadError, platform::MB_ICONERROR);
  } else if (FileExists(set_.ConfigFile())) {
    set_.BuildFullTables();
  } else {
    set_.ImportLegacy();
    // Marked as changed so that OK saves the import, and as created here so that Cancel deletes
    // the file again.
    changed = createdFromLegacy = true;
  }
  // Repeated because the steps above may have altered the records since the rows were first
  // filled.
  if (!set_.configurations.empty()) FillConfigurationRows();
  if (set_.fullGlobal) {
    rows[kRowSlots].text = set_.fullGlobal->values[0];
    rows[kRowSlots + 1].text = set_.fullGlobal->values[1];
  }
}

void ConfiguratorDialog::SelectTab(int index) {
  if (index < 0 || index >= static_cast<int>(tabs.size())) return;
  selectedTab = index;
  FillConfigurationRows();
}

// `elementName` is the name the element has in the document now, which after a rename differs from
// the record's own. When no such element exists, the record is still updated and the document
// stays as it was.
void ConfiguratorDialog::StoreConfiguration(const std::string& elementName) {
  CParametri* config = Selected();
  if (config == nullptr) return;
  const CParametri* full = set_.fullTemplate ? set_.fullTemplate.get() : set_.configTemplate.get();
  if (full != nullptr) {
    // Copies keys up to the first empty one, which ends the table. Values are then taken from the
    // rows for the row slots alone, so the options in later slots keep theirs.
    for (int slot = 0; slot < kSlotCount && !full->keys[slot].empty(); ++slot) {
      config->keys[slot] = full->keys[slot];
    }
  }
  for (int n = 0; n < kRowSlots; ++n) config->values[n] = StoredValue(config->keys[n], rows[n].text);
  // The search also places the document's cursor on the element it finds, and ReplaceCursor acts
  // on that cursor; nothing that moves it may come between the two.
  if (FindNamed(set_.document, "configuration", elementName) == nullptr) return;
  set_.document.ReplaceCursor(set_.BuildElement(*config));
}

void ConfiguratorDialog::StoreGlobal() {
  // Both global records are kept equal, so switching between the short and full view does not
  // bring back an old value.
  for (CParametri* record : {set_.globalRecord.get(), set_.fullGlobal.get()}) {
    if (record == nullptr) continue;
    for (int i = 0; i < 2; ++i) {
      record->values[i] = StoredValue(record->keys[i], rows[kRowSlots + i].text);
    }
  }
  if (!set_.fullGlobal) return;
  // A copy is used so that the element gets the GLOBAL name without renaming the table itself.
  CParametri global = *set_.fullGlobal;
  global.name = kGlobalName;
  if (FindNamed(set_.document, "configuration", kGlobalName) != nullptr) {
    set_.document.ReplaceCursor(set_.BuildElement(global));
    return;
  }
  // A file without GLOBAL would drop the values typed into the global rows at the next save.
  const bool anyValue = std::any_of(global.values.begin(), global.values.end(),
                                    [](const std::string& value) { return !value.empty(); });
  xercesc::DOMNode* root = set_.document.Root();
  if (!anyValue || root == nullptr) return;
  if (xercesc::DOMElement* element = set_.BuildElement(global)) {
    // Puts GLOBAL in front of the existing elements. With an empty root the first child is null,
    // and insertBefore then appends.
    root->insertBefore(element, root->getFirstChild());
  }
}

// Rows count from 1 and the array from 0. A row beyond the configuration rows edits a GLOBAL
// value, which works even when no configuration is selected.
void ConfiguratorDialog::EditRow(int row, const std::string& text) {
  if (row < 1 || row > kRows) return;
  rows[row - 1].text = text;
  if (row > kRowSlots) {
    StoreGlobal();
    changed = true;
    return;
  }
  CParametri* config = Selected();
  if (config == nullptr) return;
  if (config->keys[row - 1].empty() && set_.configTemplate) {
    config->keys[row - 1] = set_.configTemplate->keys[row - 1];
  }
  StoreConfiguration(config->name);
  changed = true;
}

void ConfiguratorDialog::BrowseRow(int row) {
  if (row < 1 || row > kRows || !pickPath) return;
  Row& r = rows[row - 1];
  // Browsing starts at the row's current path, or at the last folder picked when the row is empty.
  const std::string start = r.text.empty() ? lastFolder : r.text;
  if (row > kRowSlots) {
    auto chosen = pickPath(start, Msg(r.key), false);
    if (!chosen) return;
    r.text = *chosen;
    lastFolder = *chosen;
    StoreGlobal();
    changed = true;
    return;
  }
  CParametri* config = Selected();
  if (config == nullptr) return;
  if (config->keys[row - 1].empty() && set_.configTemplate) {
    config->keys[row - 1] = set_.configTemplate->keys[row - 1];
  }
  const CParametri* full = set_.fullTemplate ? set_.fullTemplate.get() : set_.configTemplate.get();
  const std::string key = full ? full->keys[row - 1] : r.key;
  auto chosen = pickPath(start, Msg(key), IsFileKey(key));
  if (!chosen) return;
  r.text = *chosen;
  lastFolder = *chosen;
  StoreConfiguration(config->name);
  changed = true;
}

void ConfiguratorDialog::New() {
  if (!runProperties || !set_.configTemplate) return;
  ConfigurationProperties props(set_, nullptr);
  // Raised just for the time of the properties box and lowered before any return; left at 1, a
  // later Properties would fill a fresh record instead of the selected one.
  set_.newConfigurationFlag = 1;
  props.Start(nullptr);
  const bool ok = runProperties(props);
  set_.newConfigurationFlag = 0;
  if (!ok) return;
  auto config = props.TakeFresh();
  if (!config) return;
  const CParametri* table = RowTable();
  for (int n = 0; n < kRowSlots; ++n) config->keys[n] = table ? table->keys[n] : std::string();
  // The element is built before the record is moved into the set, because afterwards `config` is
  // null.
  set_.AppendElement(*config);
  set_.configurations.push_back(std::move(config));
  tabs.push_back(props.name);
  tabsVisible = true;
  selectedTab = static_cast<int>(tabs.size()) - 1;
  ShowConfigurationRows(table);
  FillConfigurationRows();
  copyEnabled = deleteEnabled = propertiesEnabled = true;
  if (const CParametri* global = GlobalTable()) ShowGlobalRows(global, global);
  changed = true;
}

void ConfiguratorDialog::Copy() {
  CParametri* source = Selected();
  if (source == nullptr || !runProperties) return;
  ConfigurationProperties props(set_, nullptr);
  // Start() sees a name and so keeps the source's LDA option. With no record passed as `self`, the
  // copy cannot keep the source's name.
  props.name = source->name;
  set_.newConfigurationFlag = 1;
  props.Start(source);
  const bool ok = runProperties(props);
  set_.newConfigurationFlag = 0;
  if (!ok) return;
  auto config = props.TakeFresh();
  if (!config) return;
  for (int n = 0; n < kRowSlots; ++n) {
    config->keys[n] = source->keys[n];
    config->values[n] = source->values[n];
  }
  set_.AppendElement(*config);
  const std::string name = config->name;
  set_.configurations.push_back(std::move(config));
  tabs.push_back(name);
  selectedTab = static_cast<int>(tabs.size()) - 1;
  FillConfigurationRows();
  // Replaces the element just appended with one built from the table's keys and the rows, which
  // were refilled for the new tab beforehand.
  StoreConfiguration(name);
  changed = true;
}

void ConfiguratorDialog::Properties() {
  CParametri* config = Selected();
  if (config == nullptr || !runProperties) return;
  const std::string oldName = config->name;
  ConfigurationProperties props(set_, config);
  props.name = oldName;
  props.Start(config);
  if (!runProperties(props)) return;
  tabs[selectedTab] = config->name;
  FillConfigurationRows();
  // The record already has its new name but the document still has the old one, so the element is
  // looked up by the old name and replaced by one with the new.
  StoreConfiguration(oldName);
  changed = true;
}

void ConfiguratorDialog::Delete() {
  CParametri* config = Selected();
  if (config == nullptr) return;
  if (Ask(MsgWith("ID_MSG_ELIMINA", config->name), platform::MB_YESNO | platform::MB_ICONQUESTION) !=
      platform::IDYES) {
    return;
  }
  // Copied because the erase below destroys the record that `config` points to.
  const std::string name = config->name;
  set_.configurations.erase(set_.configurations.begin() + selectedTab);
  tabs.erase(tabs.begin() + selectedTab);
  if (FindNamed(set_.document, "configuration", name) != nullptr) set_.document.RemoveCursor();
  if (set_.configurations.empty()) {
    copyEnabled = deleteEnabled = propertiesEnabled = viewAllEnabled = false;
    if (!allKeysShown) {
      set_.fullTemplate.reset();
      set_.fullGlobal.reset();
    }
    tabsVisible = false;
    selectedTab = -1;
    for (int n = 0; n < kRowSlots; ++n) rows[n].visible = false;
  } else {
    selectedTab = 0;
    FillConfigurationRows();
  }
  // `Selected()` is now the first remaining configuration, or null if none is left. Its rows were
  // refilled above, so the deleted one's texts are not stored in it.
  if (CParametri* selected = Selected()) StoreConfiguration(selected->name);
  changed = true;
}

// On failure `changed` stays true, and callers rely on that to keep the dialog open and the edits
// pending.
bool ConfiguratorDialog::SaveSet() {
  if (!set_.Save()) return false;
  changed = false;
  // The file now holds what the user saved: Cancel must no longer remove it.
  createdFromLegacy = false;
  return true;
}

void ConfiguratorDialog::ViewAll() {
  if (changed) {
    if (Ask(Msg("ID_MSG_SALVA"), platform::MB_OKCANCEL | platform::MB_ICONQUESTION) ==
        platform::IDOK) {
      SaveSet();
    }
    // Still true when the user declined or the save failed; the short view then stays as it was.
    if (changed) return;
    // The save reloaded the document: the full tables are rebuilt from the file.
    set_.BuildFullTables();
  }
  allKeysShown = true;
  if (set_.configurations.empty()) {
    tabsVisible = false;
    for (int n = 0; n < kRowSlots; ++n) rows[n].visible = false;
  } else {
    SelectTab(selectedTab < 0 ? 0 : selectedTab);
    const CParametri* full = set_.fullTemplate.get();
    for (int n = 0; n < kRowSlots; ++n) {
      const std::string key = full ? full->keys[n] : std::string();
      rows[n].key = key;
      rows[n].visible = IsFolderKey(key);
      rows[n].label = rows[n].visible ? Msg(key) : std::string();
    }
  }
  ShowGlobalRows(set_.fullGlobal.get(), set_.fullGlobal.get());
  viewAllEnabled = false;
  if (CParametri* selected = Selected()) StoreConfiguration(selected->name);
  StoreGlobal();
}

void ConfiguratorDialog::ViewLines() {
  // The lines have a set of their own, separate from the configurations and dropped on return. It
  // is declared before the sheet, which refers to it and must not outlive it.
  auto lines = std::make_unique<CProductionLineSet>(set_.configFolder);
  lines->LoadLines();
  LineSheet sheet(*lines);
  sheet.Start();
  if (runLineSheet) runLineSheet(sheet);
}

// Without changes it closes at once with IDNO. Otherwise Yes closes only if the save succeeds, No
// closes without saving, and any other answer keeps the dialog open.
bool ConfiguratorDialog::Exit() {
  if (!changed) {
    result = platform::IDNO;
    return true;
  }
  switch (Ask(Msg("ID_MSG_SALVA"), platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION)) {
    case platform::IDYES:
      if (!SaveSet()) return false;
      result = platform::IDYES;
      return true;
    case platform::IDNO:
      result = platform::IDNO;
      return true;
    default:
      return false;
  }
}

bool ConfiguratorDialog::Ok() {
  if (changed && !SaveSet()) return false;
  result = platform::IDOK;
  return true;
}

bool ConfiguratorDialog::Cancel() {
  if (createdFromLegacy) DeleteFileRetry(set_.ConfigFile());
  result = platform::IDCANCEL;
  return true;
}

// ---- Data transfer between the Windows folder and the shared folder ----

void ConfiguratorDialog::ReportTransfer(int code, const char* fileMissingKey,
                                        const std::string& detail) {
  if (code == 0) {
    Tell(Msg("ID_PROCESS_COMPLETED"), platform::MB_ICONINFORMATION);
  } else if (fileMissingKey != nullptr) {
    Tell(Msg(fileMissingKey), platform::MB_ICONERROR);
  } else {
    Tell(MsgWith("ID_ERROR_CREATING_XML_FILE", kConfigFileName) + detail, platform::MB_ICONERROR);
  }
}

void ConfiguratorDialog::MoveToSharedFolder() {
  if (Ask(Msg("ID_R_U_SURE"), platform::MB_YESNO | platform::MB_ICONINFORMATION) !=
      platform::IDYES) {
    return;
  }
  const std::string source = ConfigFileIn(SystemWindowsFolder());
  if (!FileExists(source)) return ReportTransfer(1, "ID_ERROR_FILE_NOT_FOUND", {});
  const std::string shared = SharedConfigFolder(true);
  if (!CanWriteIn(shared)) return ReportTransfer(2, nullptr, " *1");
  if (MoveFileRetry(source, shared + kConfigFileName) != 0) return ReportTransfer(3, nullptr, " *1");
  // Changed only after the move has succeeded, so a failed transfer leaves later saves going to
  // the folder used before.
  set_.configFolder = shared;
  // The file there now is the installation's own, not one the legacy import made: Cancel keeps it.
  createdFromLegacy = false;
  ReportTransfer(0, nullptr, {});
}

void ConfiguratorDialog::MoveToWindowsFolder() {
  if (Ask(Msg("ID_R_U_SURE"), platform::MB_YESNO | platform::MB_ICONINFORMATION) !=
      platform::IDYES) {
    return;
  }
  const std::string shared = SharedConfigFolder(false);
  // The shared folder's last character is its separator, which is cut off before asking for the
  // folder above. Both levels are checked, so a missing folder gets a different message from a
  // missing file.
  const std::string brevanta = platform::GetFolder(shared.substr(0, shared.size() - 1));
  if (!FolderExists(brevanta) || !FolderExists(shared)) {
    return ReportTransfer(1, "ID_ERROR_FOLDER_NOT_FOUND", {});
  }
  const std::string source = ConfigFileIn(shared);
  if (!FileExists(source)) return ReportTransfer(3, "ID_ERROR_FILE_NOT_FOUND", {});
  const std::string windows = SystemWindowsFolder();
  if (!CanWriteIn(windows) || MoveFileRetry(source, windows + kConfigFileName) != 0) {
    return ReportTransfer(4, nullptr, " *2");
  }
  set_.configFolder = windows;
  createdFromLegacy = false;
  ReportTransfer(0, nullptr, {});
}

void ConfiguratorDialog::ExportData() {
  if (!pickPath) return;
  auto chosen = pickPath(lastFolder, Msg("ID_EXPDATA"), false);
  if (!chosen) return;
  lastFolder = *chosen;
  std::string source = ConfigFileIn(SystemWindowsFolder());
  // The Windows folder has priority; the shared folder is tried only when the file is not there.
  if (!FileExists(source)) {
    const std::string shared = SharedConfigFolder(false);
    const std::string brevanta = platform::GetFolder(shared.substr(0, shared.size() - 1));
    if (!FolderExists(brevanta) || !FolderExists(shared)) {
      return ReportTransfer(1, "ID_ERROR_FOLDER_NOT_FOUND", {});
    }
    source = ConfigFileIn(shared);
    if (!FileExists(source)) return ReportTransfer(3, "ID_ERROR_FILE_NOT_FOUND", {});
  }
  const std::string target = HostFolder(*chosen) + kConfigFileName;
  // A copy that failed ten times is an error, not a completed process.
  if (CopyWithRetries(source, target) != 0) return ReportTransfer(4, nullptr, {});
  ReportTransfer(0, nullptr, {});
}

// ---- Dialog calls of the exports ----

namespace {

// Borrowed, not owned: the host must stay alive until another one, or null, is set.
DialogHost* g_host = nullptr;
// The objects of the last dialog calls; they go with the library when it is unloaded. Nothing
// else may release them then: the holders may already be destroyed.
std::unique_ptr<CConfiguratoreParams> g_set;
std::unique_ptr<CProductionLineSet> g_lines;

std::vector<std::string> CopyKeys(const char* const* keys, int count) {
  std::vector<std::string> out;
  if (keys == nullptr) return out;
  // A null entry becomes an empty text instead of being skipped, so later keys keep their
  // positions.
  for (int i = 0; i < count; ++i) out.emplace_back(keys[i] ? keys[i] : "");
  return out;
}

}  // namespace

void SetDialogHost(DialogHost* host) { g_host = host; }
DialogHost* GetDialogHost() { return g_host; }
CConfiguratoreParams* LastConfigurationSet() { return g_set.get(); }
CProductionLineSet* LastLineSet() { return g_lines.get(); }

// Pointers obtained earlier from LastConfigurationSet and LastLineSet are invalid after this.
void ReleaseDialogObjects() {
  g_set.reset();
  g_lines.reset();
}

int RunLoadConfigurator(const char* const* globalKeys, int globalCount,
                        const char* const* configKeys, int configCount, const char* firstName,
                        const char* folder) {
  // The previous set is destroyed before the new one is built, so a pointer kept from an earlier
  // call ends here.
  g_set.reset();
  g_set = std::make_unique<CConfiguratoreParams>(folder ? folder : "");
  // The caller's key texts are only read: the element names live in the set's own tables.
  const auto global = CopyKeys(globalKeys, globalCount);
  const auto config = CopyKeys(configKeys, configCount);
  g_set->Load(global.empty() ? nullptr : &global, config.empty() ? nullptr : &config);
  // Tested after loading: without a host the call gives -1, but the loaded set can still be had
  // from LastConfigurationSet.
  if (g_host == nullptr) return -1;
  ConfiguratorDialog dialog(*g_set);
  // Must be set before Open(), which picks the first tab from it.
  if (firstName) dialog.preselectedName = firstName;
  dialog.Open();
  return g_host->RunConfigurator(dialog);
}

int RunLoadConfiguratorLine(const char* folder) {
  g_lines.reset();
  g_lines = std::make_unique<CProductionLineSet>(folder ? folder : "");
  g_lines->LoadLines();
  if (g_host == nullptr) return -1;
  // The sheet lives only for this call, while the line set it refers to stays in `g_lines` until
  // the next such call or a release.
  LineSheet sheet(*g_lines);
  sheet.Start();
  return g_host->RunLineSheet(sheet);
}

}  // namespace bvtconf
