#pragma once
// The fields and rules of the two tool choice dialogs, without their widgets: a mill for the
// recognition tool table, and the order of the tools the machinings are arranged by.
#include <functional>
#include <string>
#include <vector>

#include "ldt/qutensile.h"

namespace machine {

class GearhobToolChoice {
 public:
  // The mills of `tools` that have no recognition data yet (`hasData` tells, by tool name).
  GearhobToolChoice(const ToolArray& tools, const std::function<bool(const std::string&)>& hasData);
  const std::vector<QUtensile*>& Listed() const { return listed_; }
  void Select(int index);
  // OK closes only with a tool chosen.
  bool Accept() const { return chosen_ != nullptr; }
  const std::string& GetChosenName() const { return chosenName_; }
  QUtensile* Chosen() const { return chosen_; }

 private:
  std::vector<QUtensile*> listed_;
  QUtensile* chosen_ = nullptr;
  std::string chosenName_;
};

class ToolOrderChoice {
 public:
  // The non-empty names of the table, in slot order.
  explicit ToolOrderChoice(const std::vector<std::string>& table);
  const std::vector<std::string>& Items() const { return items_; }
  int Selected() const { return selected_; }
  void Select(int index) { selected_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1; }
  void MoveUp();
  void MoveDown();
  // Writes the order back packed from slot 0 and empties the slots after it.
  void Accept(std::vector<std::string>& table) const;

 private:
  std::vector<std::string> items_;
  int selected_ = -1;
};

}  // namespace machine
