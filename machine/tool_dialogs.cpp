/*
 * Keeps the state behind two tool dialogs: a pick from the mills still without data, and a
 * reorderable list of tool names. The first borrows pointers, so the tools must outlive it; the
 * second works on copies until Accept writes them back.
 */
#include "machine/tool_dialogs.h"

#include <utility>

namespace machine {

GearhobToolChoice::GearhobToolChoice(const ToolArray& tools,
                                     const std::function<bool(const std::string&)>& hasData) {
  for (const auto& t : tools)
    if (t && t->GetType() == QUtensile::kTypeCode && t->kind == 0 && !(hasData && hasData(t->name)))
      listed_.push_back(t.get());
}

void GearhobToolChoice::Select(int index) {
  // An invalid index leaves the earlier choice in place.
  if (index < 0 || index >= static_cast<int>(listed_.size())) return;
  chosen_ = listed_[index];
  chosenName_ = chosen_->name;
}

ToolOrderChoice::ToolOrderChoice(const std::vector<std::string>& table) {
  for (const std::string& name : table)
    if (!name.empty()) items_.push_back(name);
}

void ToolOrderChoice::MoveUp() {
  if (selected_ <= 0) return;
  std::swap(items_[selected_], items_[selected_ - 1]);
  --selected_;
}

void ToolOrderChoice::MoveDown() {
  if (selected_ < 0 || selected_ + 1 >= static_cast<int>(items_.size())) return;
  std::swap(items_[selected_], items_[selected_ + 1]);
  ++selected_;
}

// The table keeps its size: slots A, empty, B with B moved up become B, A, empty.
void ToolOrderChoice::Accept(std::vector<std::string>& table) const {
  for (size_t i = 0; i < items_.size() && i < table.size(); ++i) {
    if (items_[i].empty()) break;
    table[i] = items_[i];
  }
  // The slots after the packed names are emptied: kept, a name moved forward would be listed twice.
  for (size_t i = items_.size(); i < table.size(); ++i) table[i].clear();
}

}  // namespace machine
