#pragma once
// The configurator's dialogs without their widgets: fields, checks and effects. The Qt widgets
// in ui/ show these and call their commands; tests drive them directly.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "libs/bvtconf/line_set.h"
#include "libs/bvtconf/parametri.h"

namespace bvtconf {

// Asks for a folder (fileMode false) or an existing "*.xml" file; nullopt when cancelled.
using PathPicker = std::function<std::optional<std::string>(
    const std::string& start, const std::string& title, bool fileMode)>;

// Configuration properties: a configuration's name and its four options.
class ConfigurationProperties {
 public:
  // `set` is used to refuse names already in use; `self` is the configuration being renamed.
  ConfigurationProperties(CConfiguratoreParams& set, const CParametri* self)
      : set_(set), self_(self) {}

  // Dialog start: boxes from `source` (null for New), the target as described by the set's
  // new-configuration flag.
  void Start(CParametri* source);
  // OK: checks the name, stores it and the options in the target. False (after a warning) when
  // the name is empty, GLOBAL, has a hyphen or is already used.
  bool Ok();

  std::string name;
  bool cutModule = false, newLda = false, mrx = false, pvcMachine = false;
  CParametri* target() { return target_; }
  std::unique_ptr<CParametri> TakeFresh() { return std::move(fresh_); }

 private:
  CConfiguratoreParams& set_;
  const CParametri* self_;
  CParametri* target_ = nullptr;
  std::unique_ptr<CParametri> fresh_;
};

// Production-line sheet: one page per line, each a checked list of machines.
class LineSheet {
 public:
  struct Item {
    std::string text;
    bool checked = false;
  };
  struct Page {
    ProductionLine* line = nullptr;
    std::vector<Item> items;
    bool opened = false;
  };

  explicit LineSheet(CProductionLineSet& set) : set_(set) {}

  // Sheet start: pages, the warning on missing machines, modified cleared.
  void Start();
  // Fills a page's list the first time it is shown.
  void OpenPage(int index);
  // Moves the item at `focus` up or down; returns the new focus.
  int MoveUp(int page, int focus);
  int MoveDown(int page, int focus);
  void ToggleItem(int page, int item);
  // Commands of the sheet's menu; the name comes from `askName` (mode 0 new, 1 rename).
  void NewLine();
  void RenameLine();
  void DeleteLine();
  // OK stores the opened pages' machines and saves when modified: 1 (IDOK), or 0 when the save
  // failed and the sheet stays open. Cancel: 2.
  int Ok();
  int Cancel() { return 2; }

  std::function<std::optional<std::string>(int mode, const std::string& current)> askName;
  std::vector<Page> pages;
  int activePage = 0;
  bool modified = false;
  std::string title;
  CProductionLineSet& set() { return set_; }

 private:
  void AddPage(ProductionLine* line);
  void EnsureOneLine();
  CProductionLineSet& set_;
  std::vector<std::string> offered_;
};

// The configurator's main dialog: a tab per configuration, thirteen folder rows of the selected
// configuration and two rows of GLOBAL values.
class ConfiguratorDialog {
 public:
  static constexpr int kRows = 15;
  struct Row {
    std::string label;  // translated key
    std::string key;    // element name the row edits
    std::string text;
    bool visible = false;
  };

  explicit ConfiguratorDialog(CConfiguratoreParams& set) : set_(set) {}

  void Open();
  void SelectTab(int index);
  // Text typed in a row (1..15).
  void EditRow(int row, const std::string& text);
  // Browse button of a row (1..15).
  void BrowseRow(int row);
  void StoreConfiguration(const std::string& elementName);
  void StoreGlobal();

  void New();
  void Copy();
  void Properties();
  void Delete();
  void ViewAll();
  void ViewLines();
  void MoveToSharedFolder();   // windows folder -> shared folder
  void MoveToWindowsFolder();  // shared folder -> windows folder
  void ExportData();
  // Closing commands; each returns true when the dialog ends (with `result`).
  bool Exit();
  bool Ok();
  bool Cancel();

  // Hooks the widget (or a test) provides.
  PathPicker pickPath;
  std::function<bool(ConfigurationProperties&)> runProperties;
  std::function<int(LineSheet&)> runLineSheet;

  std::string title;
  std::string preselectedName;
  std::array<Row, kRows> rows;
  std::vector<std::string> tabs;
  int selectedTab = -1;
  bool tabsVisible = false;
  bool newEnabled = false, copyEnabled = false, deleteEnabled = false,
       propertiesEnabled = false, viewAllEnabled = false;
  bool changed = false;
  bool createdFromLegacy = false;
  bool allKeysShown = false;
  std::string lastFolder;
  int result = 0;
  CConfiguratoreParams& set() { return set_; }
  CParametri* Selected();

 private:
  const CParametri* RowTable() const;
  const CParametri* GlobalTable() const;
  void ShowConfigurationRows(const CParametri* table);
  void FillConfigurationRows();
  void ShowGlobalRows(const CParametri* keysFrom, const CParametri* valuesFrom);
  void SetMenuStates();
  bool SaveSet();
  void ReportTransfer(int code, const char* fileMissingKey, const std::string& detail);
  CConfiguratoreParams& set_;
};

// The dialog calls of the exports: they keep the configuration set and the line set alive
// until the next call of the same kind or until the library is unloaded.
class DialogHost {
 public:
  virtual ~DialogHost() = default;
  // Shows the dialog modally; returns its result (-1 when it cannot be shown).
  virtual int RunConfigurator(ConfiguratorDialog& dialog) = 0;
  virtual int RunLineSheet(LineSheet& sheet) = 0;
};
void SetDialogHost(DialogHost* host);
DialogHost* GetDialogHost();

int RunLoadConfigurator(const char* const* globalKeys, int globalCount,
                        const char* const* configKeys, int configCount, const char* firstName,
                        const char* folder);
int RunLoadConfiguratorLine(const char* folder);
// The objects the last dialog calls left behind (null before any).
CConfiguratoreParams* LastConfigurationSet();
CProductionLineSet* LastLineSet();
void ReleaseDialogObjects();

}  // namespace bvtconf
