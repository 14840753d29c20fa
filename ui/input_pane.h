#pragma once
// The input pane: the texts the program passes to it, one line each, prefixed with the name of
// the document's function mode at that moment.
#include <QListWidget>
#include <string>

class CCAMDoc;

namespace ui {

// The message key of a function mode's name (empty for modes without a name).
std::string FunctionModeKey(int mode);
// The key of the document's current function mode.
std::string GetFunctionModeName(const CCAMDoc& doc);
// The line shown for `text` in `mode`: the upper-case name, "> ", the text.
std::string InputLine(int mode, const std::string& text);

class CInputPane : public QListWidget {
  Q_OBJECT
 public:
  explicit CInputPane(QWidget* parent = nullptr);
  // Adds a line for `text` (the no-document message when `doc` is null); `doc` becomes the
  // pane's document.
  void AddLine(const CCAMDoc* doc, const std::string& text);
  const CCAMDoc* Document() const { return doc_; }

 private:
  const CCAMDoc* doc_ = nullptr;
};

}  // namespace ui
