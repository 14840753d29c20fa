/*
 * Shows the subfolders of one root folder as a two-level tree and keeps the lower-case name of the
 * chosen one in selectedSeries_. FillSeries rebuilds the tree with its signals blocked, then sets
 * the current item, and SelectionChanged derives the name from that item's label. Names are
 * handled in code page 1252 and converted from and to UTF-8 at the file system and at Qt's labels.
 */
#include "ui/controls/series_tree.h"

#include <QApplication>
#include <QStyle>
#include <algorithm>
#include <filesystem>

#include "core/string_lists.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace ui {

namespace {

// Takes off one separator at most: "C:\" becomes "C:".
std::string WithoutTrailingBackslash(std::string text) {
  if (!text.empty() && (text.back() == '\\' || text.back() == '/')) text.pop_back();
  return text;
}

QString Q(const std::string& cp1252) { return QString::fromStdString(platform::Cp1252ToUtf8(cp1252)); }

QTreeWidgetItem* InsertSeriesItem(QTreeWidgetItem* parent, QTreeWidget* tree, const std::string& text) {
  const QStringList label{Q(WithoutTrailingBackslash(text))};
  auto* item = parent ? new QTreeWidgetItem(parent, label) : new QTreeWidgetItem(tree, label);
  item->setIcon(0, QApplication::style()->standardIcon(QStyle::SP_DirIcon));
  return item;
}

}  // namespace

CTreeSerieCtrl::CTreeSerieCtrl(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setRootIsDecorated(true);
  connect(this, &QTreeWidget::currentItemChanged, this, [this] { SelectionChanged(); });
}

void CTreeSerieCtrl::FillSeries(const std::string& root, const std::string& wanted,
                                const std::vector<std::string>* excluded) {
  rootFolder_ = WithoutTrailingBackslash(root);
  {
    QSignalBlocker block(this);
    clear();
  }
  QTreeWidgetItem* top = InsertSeriesItem(nullptr, this, root);
  std::string want = wanted;
  // The last character goes whatever it is, so `wanted` must be a full path ending in a separator,
  // or empty to choose the root item.
  if (!want.empty()) want.pop_back();
  want = platform::ToUpper(platform::ToSlashes(want));
  const std::string base = platform::AppendBackslash(rootFolder_);
  std::vector<std::string> folders;
  std::error_code ec;
  // With `ec`, a folder that cannot be opened yields no entries instead of an exception, leaving
  // the root item alone.
  for (const auto& entry : std::filesystem::directory_iterator(platform::ToHostPath(base), ec)) {
    if (!entry.is_directory(ec)) continue;
    const std::string name = platform::Utf8ToCp1252(entry.path().filename().string());
    const bool skip = excluded && std::any_of(excluded->begin(), excluded->end(),
                                              [&](const std::string& e) { return platform::EqualsNoCase(e, name); });
    if (!skip) folders.push_back(base + name);
  }
  SortStringArrayNatural(folders);
  QTreeWidgetItem* chosen = nullptr;
  setUpdatesEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  {
    QSignalBlocker block(this);
    for (const std::string& path : folders) {
      QTreeWidgetItem* item = InsertSeriesItem(top, this, platform::GetFileName(path));
      if (!chosen && platform::ToUpper(platform::ToSlashes(path)) == want) chosen = item;
    }
  }
  QApplication::restoreOverrideCursor();
  setUpdatesEnabled(true);
  top->setExpanded(true);
  setCurrentItem(chosen ? chosen : top);
  // Run directly as well, so the name is right even if setCurrentItem signals no change.
  SelectionChanged();
}

void CTreeSerieCtrl::SelectionChanged() {
  const QTreeWidgetItem* item = currentItem();
  selectedSeries_ = item ? platform::ToLower(platform::Utf8ToCp1252(item->text(0).toStdString())) : std::string();
  // The root item's label is trimmed the same way as rootFolder_, so choosing it leaves the name
  // empty.
  if (selectedSeries_ == platform::ToLower(rootFolder_) || selectedSeries_ == "tutte le serie") selectedSeries_.clear();
}

}  // namespace ui
