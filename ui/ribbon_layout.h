#pragma once
// The command bar without a widget: its categories, panels and elements as a table, the states
// of their commands (the document's command table, or a handler the frame or the view
// registers) and the triggering that refuses a disabled command. Also the fixed list of the
// keyboard shortcuts dialog.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "document/command_map.h"

class CCAMDoc;

namespace ui {

struct RibbonItem {
  enum Kind { kCategory, kPanel, kButton, kEdit, kCheck, kSeparator, kLabel };
  Kind kind;
  int id;           // command id (0 for categories, panels, separators, labels)
  const char* key;  // message key of the label (a literal text for labels)
};

// The bar in its order: a category, its panels, each panel's elements.
const std::vector<RibbonItem>& RibbonLayout();

struct RibbonPanel {
  std::string key;
  std::vector<RibbonItem> items;
};
struct RibbonCategory {
  std::string key;
  std::vector<RibbonPanel> panels;
};
std::vector<RibbonCategory> RibbonCategories();

// Commands that are not the document's: run and updated by the frame or the view.
class CommandRouter {
 public:
  using Update = std::function<document::CommandState()>;
  void SetHandler(int id, std::function<void()> run, Update update = {});
  // The state of a command: the document's rule, else the registered handler's; a command
  // nobody handles is disabled.
  document::CommandState State(const CCAMDoc* doc, int id) const;
  // Runs the command when it is enabled; false (nothing run) otherwise.
  bool Trigger(CCAMDoc* doc, int id) const;

 private:
  struct Handler {
    std::function<void()> run;
    Update update;
  };
  std::map<int, Handler> handlers_;
};

struct ShortcutRow {
  const char* keys;         // empty for a separator row
  const char* description;  // message key
};
const std::vector<ShortcutRow>& KeyboardShortcutRows();

}  // namespace ui
