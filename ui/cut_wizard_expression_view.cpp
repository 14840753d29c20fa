// The wizard's page of the standard macros: the figure of the shape with its value fields laid
// over it, each edited in place; the milling path, the execution direction, the note and the
// angle taken from an edge picked in the 3D view.
#include <BRepAdaptor_Curve.hxx>
#include <TopoDS.hxx>

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>

#include <array>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "ui/cut_wizard_views.h"
#include "ui/view3d_modes.h"
#include "wizard/cut_wizard.h"

namespace ui {
namespace {

QString Text(const char* key) { return QString::fromStdString(GetMessageText(key)); }
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// PickedPoint() reads the same mode as a request for an edge's midpoint; here only the direction
// of the picked edge is used.
constexpr int kSnapEdges = 32;
constexpr int kPickedEdge = 6;
constexpr int kEditorLength = 10;

// The drawing of a macro's shape: its outline and its number.
QPixmap Figure(int number) {
  QPixmap pixmap(210, 160);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setPen(QPen(Qt::darkBlue, 2));
  // Figures whose number divides by 3 get tight corners, the others wide ones: 6 is drawn with
  // radius 4, 7 with radius 16.
  p.drawRoundedRect(QRect(40, 30, 130, 90), number % 3 == 0 ? 4 : 16, number % 3 == 0 ? 4 : 16);
  p.setPen(Qt::gray);
  p.drawText(QRect(0, 140, 210, 20), Qt::AlignCenter, QString::number(number));
  return pixmap;
}

// The in-place editor of a value field: Enter or leaving it ends with the text, Escape without.
class FieldEditor : public QLineEdit {
 public:
  // The editor is a child of the field and covers it completely. `done` is called once, with the
  // text or with nullopt when the edit is cancelled.
  FieldEditor(QWidget* field, std::function<void(std::optional<std::string>)> done)
      : QLineEdit(field), done_(std::move(done)) {
    setObjectName("FieldEditor");
    setAlignment(Qt::AlignCenter);
    setMaxLength(kEditorLength);
    setGeometry(field->rect());
  }
  void Close(std::optional<std::string> typed) {
    // Hiding a focused editor makes it lose the focus, which calls Close() again through
    // focusOutEvent(). The flag is set before hide() so that this second call returns and done_
    // runs once.
    if (closed_) return;
    closed_ = true;
    hide();
    // Close() runs inside the editor's own event handlers, so the object must live until they have
    // returned.
    deleteLater();
    done_(std::move(typed));
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return Close(S(text()));
    if (event->key() == Qt::Key_Escape) return Close(std::nullopt);
    QLineEdit::keyPressEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    // Leaving the field accepts its text. After Escape the editor is already closed, so this call
    // changes nothing.
    Close(S(text()));
  }
  bool event(QEvent* e) override {
    // Enter and Escape belong to the editor, not to the sheet's buttons.
    if (e->type() == QEvent::ShortcutOverride) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        // Accepting the override makes Qt deliver the key as a normal key press, which
        // keyPressEvent() then handles.
        e->accept();
        return true;
      }
    }
    return QLineEdit::event(e);
  }

 private:
  std::function<void(std::optional<std::string>)> done_;
  bool closed_ = false;
};

// Load() copies the page into the widgets and Store() copies them back. Field edits and angle
// picks both end in Apply(), which stores and moves the page on. The view keeps a reference to the
// page, which must outlive it.
class ExpressionView : public WizardPageView, public view3d::PickTarget {
 public:
  ExpressionView(wizard::ExpressionPage& page, QWidget* parent) : page_(page), widget_(new QWidget(parent)) {
    widget_->setObjectName("PageVarLav2");
    auto* v = new QVBoxLayout(widget_);
    v->addWidget(new QLabel(Text("IDS_PARAMETRI_FIGURA"), widget_));
    area_ = new QWidget(widget_);
    area_->setFixedSize(230, 170);
    figure_ = new QLabel(area_);
    figure_->setObjectName("Figure");
    figure_->move(10, 4);
    // The value fields are buttons that show a text; a click lays a FieldEditor over the one
    // pressed.
    for (int i = 0; i < 4; ++i) {
      auto* f = new QPushButton(area_);
      f->setObjectName(QString("Var%1").arg(i + 1));
      f->setAutoDefault(false);
      f->setStyleSheet("background: white; border: 1px solid gray;");
      QObject::connect(f, &QPushButton::clicked, widget_, [this, i] { BeginEdit(i); });
      fields_[i] = f;
    }
    v->addWidget(area_);
    auto* row = new QHBoxLayout;
    auto* pathBox = new QGroupBox(Text("IDS_PERCORSO"), widget_);
    auto* pathLayout = new QVBoxLayout(pathBox);
    profiling_ = new QRadioButton(Text("IDS_PROFILATURA"), pathBox);
    pocketing_ = new QRadioButton(Text("IDS_SVUOTAMENTO"), pathBox);
    profiling_->setObjectName("Profiling");
    pocketing_->setObjectName("Pocketing");
    pathLayout->addWidget(profiling_);
    pathLayout->addWidget(pocketing_);
    row->addWidget(pathBox);
    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(Text("IDS_SENSO_ESEC"), widget_));
    direction_ = new QComboBox(widget_);
    direction_->setObjectName("Direction");
    direction_->addItems({Text("IDS_DEFAULT1"), Text("IDS_ORARIO"), Text("IDS_ANTIORARIO")});
    side->addWidget(direction_);
    auto* pickBox = new QGroupBox(Text("IDS_PICK_DIMENSIONS"), widget_);
    auto* pickLayout = new QHBoxLayout(pickBox);
    pickAngle_ = new QPushButton("ALAV", pickBox);
    pickAngle_->setObjectName("PickAngle");
    pickAngle_->setAutoDefault(false);
    pickLayout->addWidget(pickAngle_);
    side->addWidget(pickBox);
    row->addLayout(side);
    v->addLayout(row);
    v->addWidget(new QLabel(Text("IDS_NOTE_LAVORAZIONE"), widget_));
    note_ = new QPlainTextEdit(widget_);
    note_->setObjectName("Note");
    note_->setFixedHeight(48);
    v->addWidget(note_);
    QObject::connect(pickAngle_, &QPushButton::clicked, widget_, [this] { StartPick(); });
  }
  // Takes the view out of the pick targets, which would otherwise keep a pointer to a destroyed
  // object.
  ~ExpressionView() override { StopPick(); }
  QWidget* Widget() override { return widget_; }

  void Load() override {
    // A reload drops a pick still being waited for.
    StopPick();
    const auto layout = page_.FigureLayout();
    figure_->setPixmap(Figure(layout.figure));
    figure_->setProperty("bitmap", layout.figure);
    figure_->adjustSize();
    for (int i = 0; i < 4; ++i) {
      QPushButton* f = fields_[i];
      const bool shown = i < layout.fields;
      f->setVisible(shown);
      if (!shown) continue;
      const auto& r = layout.rects[i];
      // The rectangles are relative to the figure, which sits at (10, 4) in the area. One at (50,
      // 60) with height 12 lands at (60, 64) and is raised to height 18.
      f->setGeometry(r.x + 10, r.y + 4, r.w, std::max(r.h, 18));
      f->raise();
    }
    profiling_->setEnabled(page_.pathEnabled);
    pocketing_->setEnabled(page_.pathEnabled);
    (page_.path ? pocketing_ : profiling_)->setChecked(true);
    // An index outside the list is pulled in: 5 selects the last entry, -1 the first.
    direction_->setCurrentIndex(std::clamp(page_.direction, 0, 2));
    note_->setPlainText(Q(page_.note));
    ShowTexts();
    // isVisible() is also false while the page itself is not on screen, so the focus moves only on
    // a shown page.
    for (QPushButton* f : fields_)
      if (f->isVisible()) {
        f->setFocus();
        break;
      }
  }
  void Store() override {
    // With the path choice disabled the page keeps the value it had.
    if (page_.pathEnabled) page_.path = pocketing_->isChecked() ? 1 : 0;
    page_.direction = std::max(0, direction_->currentIndex());
    page_.note = S(note_->toPlainText()).substr(0, 39);
  }

  void OnViewPick(int kind, intptr_t) override {
    // StopPick() clears picking_, so its value is saved first. Whatever arrives ends the waiting,
    // even a pick of the wrong kind, and the button must be pressed again for another try.
    const bool waiting = picking_;
    StopPick();
    if (!waiting || kind != kPickedEdge) return;
    const TopoDS_Shape& shape = view3d::AppPickTargets().picked;
    if (shape.IsNull() || shape.ShapeType() != TopAbs_EDGE) return;
    const BRepAdaptor_Curve curve(TopoDS::Edge(shape));
    // Only a straight edge has a single direction to take an angle from.
    if (curve.GetType() != GeomAbs_Line) return;
    const gp_Dir d = curve.Line().Direction();
    const double direction[3] = {d.X(), d.Y(), d.Z()};
    // The page also learns whether Ctrl is held. If it refuses the direction, nothing is shown or
    // applied.
    if (!page_.PickAngle(direction, QGuiApplication::keyboardModifiers() & Qt::ControlModifier)) return;
    ShowTexts();
    Apply();
  }

 private:
  void ShowTexts() {
    for (int i = 0; i < 4; ++i) fields_[i]->setText(Q(page_.texts[i]));
  }
  // Every edit and pick is applied at once; a refused value keeps the page, told why.
  void Apply() {
    // Next() works on the page, so the widgets are copied into it first.
    Store();
    page_.Next();
    if (refresh) refresh();
  }
  void BeginEdit(int field) {
    // One editor at a time; the flag is cleared when the editor reports back.
    if (editing_) return;
    editing_ = true;
    auto* editor = new FieldEditor(fields_[field], [this, field](std::optional<std::string> typed) {
      editing_ = false;
      // Escape leaves `typed` empty and skips Type(), but Apply() still runs. The fields are
      // rewritten only when the page returns true.
      if (typed && page_.Type(field, *typed)) ShowTexts();
      Apply();
      widget_->window()->setFocus();
    });
    editor->setText(Q(page_.EditorText(field)));
    editor->show();
    editor->setFocus();
    editor->selectAll();
  }
  void StartPick() {
    if (!page_.AnglePickAllowed()) return;
    picking_ = true;
    // OnViewPick() is reached through this pointer.
    view3d::AppPickTargets().wizard = this;
    SetViewSnapMode(kSnapEdges);
  }
  void StopPick() {
    // Load() and the destructor call this unconditionally; without the test they would reset a
    // snap mode that this view never set.
    if (!picking_) return;
    picking_ = false;
    // Another page may have registered itself since, and its registration must stay.
    if (view3d::AppPickTargets().wizard == this) view3d::AppPickTargets().wizard = nullptr;
    SetViewSnapMode(0);
  }

  wizard::ExpressionPage& page_;
  QWidget* widget_;
  QWidget* area_;
  QLabel* figure_;
  std::array<QPushButton*, 4> fields_{};
  QRadioButton *profiling_, *pocketing_;
  QComboBox* direction_;
  QPushButton* pickAngle_;
  QPlainTextEdit* note_;
  bool editing_ = false;
  bool picking_ = false;
};

}  // namespace

std::unique_ptr<WizardPageView> MakeExpressionView(wizard::ExpressionPage& page, QWidget* parent) {
  return std::make_unique<ExpressionView>(page, parent);
}

}  // namespace ui
