#pragma once
// Small controls the panes, wizard pages and the 3D view share: a combo box, an edit and a
// static text with background and text colours of their own; an edit that reports Enter and
// Escape to its parent; the floating measure box shown beside the cursor while sketching; and
// the host of the piece preview widget.
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <functional>

namespace ui {

// Background and text colours on top of a Qt control.
template <class Base>
class Coloured : public Base {
 public:
  using Base::Base;
  // The new background colour, shown at once.
  void SetBkColor(const QColor& colour) {
    bk_ = colour;
    Apply();
  }
  void SetTextColor(const QColor& colour) {
    text_ = colour;
    Apply();
  }
  QColor BkColor() const { return bk_; }
  QColor TextColor() const { return text_; }

 protected:
  void Apply() {
    QPalette p = this->palette();
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button}) p.setColor(role, bk_);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) p.setColor(role, text_);
    this->setPalette(p);
    this->setAutoFillBackground(true);
    this->update();
  }
  QColor bk_ = Qt::white, text_ = Qt::black;
};

class CColorComboBox : public Coloured<QComboBox> {
 public:
  explicit CColorComboBox(QWidget* parent = nullptr) : Coloured(parent) {}
};

class CColorEdit : public Coloured<QLineEdit> {
 public:
  explicit CColorEdit(QWidget* parent = nullptr) : Coloured(parent) {}
};

// Starts with the button-face background and black text.
class CColorStatic : public Coloured<QLabel> {
 public:
  explicit CColorStatic(QWidget* parent = nullptr);
  // Red text, drawn at once.
  void SetTextRed();
};

// On Enter or Escape the focus leaves every window, the parent is told the key and the focus
// comes back; the edit then handles the key as usual.
class CEnterEdit : public QLineEdit {
  Q_OBJECT
 public:
  enum : int { kKeyMessage = 1290 };
  explicit CEnterEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

 signals:
  // To the parent: Qt::Key_Return or Qt::Key_Escape.
  void keyMessage(int key);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// The measure box of the sketch: a text centred on a point of the host window, in a heavy
// italic fixed-pitch font.
class CFloatingEdit {
 public:
  explicit CFloatingEdit(QWidget* host) : host_(host) {}
  ~CFloatingEdit();
  // Creates the box on the first call; then sizes it to the text and centres it on (x, y).
  void ShowText(const QString& text, int x, int y);
  QLineEdit* Box() const { return box_; }

 private:
  QWidget* host_;
  QPointer<QLineEdit> box_;
};

// The host of the piece preview widget, which the preview library registers. Without it the
// preview cannot be created.
class CTornixPreviewCtrl {
 public:
  using Factory = std::function<QWidget*(QWidget* parent)>;
  static void RegisterFactory(Factory factory);
  // The preview widget in `parent` at `rect` with the object name `name` and the control id
  // `id`; null when no preview library is there.
  static QWidget* Create(const QString& name, const QRect& rect, QWidget* parent, int id);
};

}  // namespace ui
