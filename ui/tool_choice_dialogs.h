#pragma once
// The widgets of the two tool choice dialogs: a mill of the machine's tool table for the
// recognition tool table, and the order of the tools the machinings are arranged by. Their
// rules live in machine/tool_dialogs.h.
#include <QDialog>
#include <functional>
#include <string>

#include "machine/tool_dialogs.h"

class CCAMDoc;
class QListWidget;
class QPushButton;

namespace ui {

class CSelectGearhobTool : public QDialog {
  Q_OBJECT
 public:
  // `hasData` tells whether the recognition data already hold a tool of that name.
  CSelectGearhobTool(const ToolArray& tools, const std::function<bool(const std::string&)>& hasData,
                     QWidget* parent = nullptr);
  const std::string& GetChosenName() const { return choice_.GetChosenName(); }
  QUtensile* Chosen() const { return choice_.Chosen(); }
  QListWidget* List() const { return list_; }
  // OK closes only with a tool chosen.
  void accept() override;

 private:
  machine::GearhobToolChoice choice_;
  QListWidget* list_;
};

class CSelezionaOrdineUtensiliDlg : public QDialog {
  Q_OBJECT
 public:
  // Lists the names of the document's tool order table.
  explicit CSelezionaOrdineUtensiliDlg(CCAMDoc& doc, QWidget* parent = nullptr);
  QListWidget* List() const { return list_; }
  QPushButton* UpButton() const { return up_; }
  QPushButton* DownButton() const { return down_; }
  // OK writes the order back into the table; Cancel leaves it.
  void accept() override;

 private:
  void Refill();
  CCAMDoc& doc_;
  machine::ToolOrderChoice choice_;
  QListWidget* list_;
  QPushButton *up_, *down_;
};

}  // namespace ui
