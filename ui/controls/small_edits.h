#pragma once
// Small controls of single dialogs: a digits-only edit, a self-closing in-place edit, a static
// that toggles a window, runs a dialog or opens a file when clicked, and a hyperlink static.
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <string>

class QDialog;

namespace ui {

// Takes digits only, from the top row or the keypad; the editing keys (Delete, Backspace,
// arrows, Home, End, the clipboard) work as in any edit. What is filtered is the text, not the
// keys, so a pasted or typed sign or decimal point is refused too.
class CNumericEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit CNumericEdit(QWidget* parent = nullptr);
};

// An in-place edit over a field: Enter or leaving it hands the text to `commit` and closes it;
// Escape closes it and hands over nothing. It deletes itself once closed.
class CSmartEdit : public QLineEdit {
  Q_OBJECT
 public:
  CSmartEdit(QWidget* parent, std::function<void(const QString&)> commit);
  bool Cancelled() const { return cancelled_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Close(bool keep);
  std::function<void(const QString&)> commit_;
  bool cancelled_ = false;
  bool closing_ = false;
};

// A static that acts when clicked: shows or hides `toggleWindow`, runs `dialogToRun`, opens
// `filePath` with the desktop (coloured as visited once opened, "Unable to open <path>." when
// it cannot be), then calls `notify`.
class CStaticEx : public QLabel {
  Q_OBJECT
 public:
  explicit CStaticEx(const QString& text, QWidget* parent = nullptr);
  QWidget* toggleWindow = nullptr;
  QDialog* dialogToRun = nullptr;
  QString filePath;
  std::function<void()> notify;
  bool Visited() const { return visited_; }
  // The text colour; the previous one.
  QColor SetColor(const QColor& colour);
  void SetFontSize(int pixels);
  // How files are opened (tests); the default opens them with the desktop.
  static void SetOpener(std::function<bool(const QString&)> opener);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void ShowColours();
  QColor textColor_;
  QColor visitedColor_{0, 128, 192};
  bool visited_ = false;
};

// A hyperlink: blue and underlined, opens `Link()` (the text when not set) when clicked and turns
// purple once opened.
class CStaticLink : public QLabel {
  Q_OBJECT
 public:
  explicit CStaticLink(const QString& text, QWidget* parent = nullptr);
  void SetLink(const QString& link) { link_ = link; }
  QString Link() const { return link_.isEmpty() ? text() : link_; }
  QColor LinkColor() const { return color_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void ShowColour();
  QString link_;
  QColor color_{0, 0, 255};
};

}  // namespace ui
