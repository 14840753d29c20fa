#pragma once
// The command bar without a widget: the application menu, the categories with their panels and
// elements, the buttons of the tab row and the quick-access defaults as tables; the settings that
// add or leave out elements; the states of the commands (the document's command table, or a
// handler the frame or the view registers) and the triggering that refuses a disabled command.
// Also the fixed list of the keyboard shortcuts dialog.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "document/command_map.h"

class CCAMDoc;

namespace platform {
class Registry;
}

namespace ui {

// What the bar's content depends on, read once when it is built.
struct RibbonConditions {
  bool captionMode = false;        // old caption bar: the bar draws the window caption
  int configurations = 1;          // machine configurations in the configuration list
  bool hideShapePanel = false;     // [RIBBON] HIDE_SHAPE_PANEL
  bool hideProbePanel = false;     // [RIBBON] HIDE_PROBE_PANEL
  bool showClampsPanel = false;    // [GENERAL] SHOW_CLAMPS_PANEL
  bool horaluxConnected = false;   // plug-ins connected at start-up
  bool vistrelConnected = false;
  int simStep = 1;                 // [Simulation] SIM_STEP, kept within 1..10
  bool stationSplitter = false;    // StationSplitter.dll in the program folder
  bool pieceList = false;          // [Galvorn] ABILITA_GESTIONE_PIECE_LIST
  bool load3dFromFolder = false;   // [GENERAL] ENABLE_LOAD3D_FROM_FOLDER
  bool solidworksImport = false;   // [GALVORN] SHOW_SOLIDWORKS_IMPORT_COMMAND
  bool inventorImport = false;     // [GALVORN] SHOW_INVENTOR_IMPORT_COMMAND
  std::string iniPath;             // the program INI the speed slider writes; empty: none

  // The program INI's keys (defaults when missing) and the program folder's station splitter;
  // the configuration count and the plug-ins are the caller's.
  static RibbonConditions Read(const std::string& iniPath, const std::string& programFolder,
                               int windowsVersion = 100);
};

enum class RibbonCondition : unsigned char {
  kAlways,
  kManyConfigurations,
  kShapePanel,
  kProbePanel,
  kClampsPanel,
  kLiveLink,
  kStationSplitter,
  kPieceList,
  kLoad3dFromFolder,
  kSolidworksImport,
  kInventorImport,
};
bool Holds(const RibbonConditions& c, RibbonCondition when);

// Tooltip of an element whose tooltip is its own label.
inline constexpr const char* kLabelTip = "\x01";

struct RibbonItem {
  enum Kind {
    kCategory,   // small, large: the image strips; colour: the tab colour (0 none)
    kPanel,      // small: the panel icon; a panel without elements repeats the earlier one of its name
    kAxesPanel,  // the axes panel, built again in each category that lists it
    kButton,     // large image index >= 0: a large button
    kGroup,      // a row of icon-only buttons up to kGroupEnd
    kGroupEnd,
    kSplit,      // a default-command drop-down: its own command and the kSubItem rows after it
    kMenu,       // a menu button: the kSubItem rows after it
    kSubItem,
    kEdit,       // plain edit box, width 60
    kSpinEdit,   // edit box with spin buttons, range min..max
    kCheck,
    kSlider,     // width 70, range min..max
    kLabel,      // key: a literal text
    kSeparator,
  };
  Kind kind;
  int id = 0;
  const char* key = "";          // message key of the label; "" for icon-only elements
  int small = -1, large = -1;    // image indices in the category's strips
  // nullptr: not set (the label shows); kLabelTip: the label; else message keys, "A+B" joined by
  // one blank.
  const char* tip = nullptr;
  const char* description = "";  // message keys, "A|B" joined by an empty line
  RibbonCondition when = RibbonCondition::kAlways;
  int min = 0, max = 0;          // spin and slider ranges
  bool centre = false;           // panels: the centre column is centred vertically
  int colour = 0;

  constexpr RibbonItem When(RibbonCondition c) const { RibbonItem r = *this; r.when = c; return r; }
  constexpr RibbonItem Centred() const { RibbonItem r = *this; r.centre = true; return r; }
};

// The bar in its order: categories, their panels, each panel's elements.
const std::vector<RibbonItem>& RibbonLayout();

// One element of a panel with the rows it holds (the sub-items of a split or menu button, the
// buttons of a group).
struct RibbonElement {
  RibbonItem item;
  std::vector<RibbonItem> children;
};
struct RibbonPanel {
  std::string key;
  int icon = -1;
  bool centre = false;
  std::vector<RibbonElement> elements;
};
struct RibbonCategory {
  std::string key;
  int smallStrip = 0, largeStrip = 0, colour = 0;
  std::vector<RibbonPanel> panels;
};
// The categories as the conditions build them: panels and elements whose condition does not
// hold are left out; repeated and axes panels are filled in.
std::vector<RibbonCategory> RibbonCategories(const RibbonConditions& c = {});

// The application menu (its menu buttons with their sub-items, separators, the bottom button),
// the buttons at the right end of the tab row and the quick-access toolbar's default commands.
std::vector<RibbonElement> ApplicationMenu();
enum : int { kRecentFilesWidth = 300, kAppExitCommand = 57665, kAppMenuSmallStrip = 115, kAppMenuLargeStrip = 114,
             kPanelImageStrip = 113 };
const std::vector<RibbonItem>& TabRowButtons();
const std::vector<int>& QuickAccessDefault();

// The application button's size: 45 x 45 in caption mode, else 48 x 24 at 96 dots per inch and
// smaller in proportion at higher densities (truncated).
struct ButtonSize {
  int width, height;
};
ButtonSize ApplicationButtonSize(bool captionMode, double dpiX, double dpiY);

// First start of this release (FIRST40_LAUNCH_DONE of [CAM] is 0 or missing): the earlier
// release's workspace key is exported to "Saved31Workspace.reg" in the program folder and
// emptied; then the flag is set. Later starts touch nothing. True when the key was exported.
using RegistryExporter =
    std::function<int(const std::string& rootName, const std::string& key, const std::string& file)>;
bool FirstLaunchWorkspaceReset(const std::string& iniPath, const std::string& programFolder,
                               platform::Registry& registry, const RegistryExporter& exporter);
// Where the bar keeps the user's quick-access arrangement.
inline constexpr const char* kQuickAccessKey = "Software\\Brevanta s.r.l.\\Tornix\\Workspace50\\QuickAccessToolbar";

// The texts of an element: label, tooltip (the label when not set) and description.
std::string ElementLabel(const RibbonItem& item);
std::string ElementTip(const RibbonItem& item);
std::string ElementDescription(const RibbonItem& item);

// Commands that are not the document's: run and updated by the frame or the view.
class CommandRouter {
 public:
  using Update = std::function<document::CommandState()>;
  // `first`: the handler runs in place of the document's command of the same id.
  void SetHandler(int id, std::function<void()> run, Update update = {}, bool first = false);
  bool HasHandler(int id) const { return handlers_.count(id) != 0; }
  // The state of a command: the document's rule, else the registered handler's; a command
  // nobody handles is disabled.
  document::CommandState State(const CCAMDoc* doc, int id) const;
  // Runs the command when it is enabled; false (nothing run) otherwise.
  bool Trigger(CCAMDoc* doc, int id) const;

 private:
  struct Handler {
    std::function<void()> run;
    Update update;
    bool first = false;
  };
  bool DocumentRuns(const CCAMDoc* doc, int id) const;
  std::map<int, Handler> handlers_;
};

struct ShortcutRow {
  const char* keys;         // empty for a separator row
  const char* description;  // message key
};
const std::vector<ShortcutRow>& KeyboardShortcutRows();
// Width of the shortcuts list's description column: 340 pixels at 96 dots per inch.
int ShortcutDescriptionWidth(double dpiX);

}  // namespace ui
