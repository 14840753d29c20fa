// The Qt pages of the wizard's three-point blade and special rectangle (picks on the piece),
// vertical end machining and cylindrical facing.
#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <QButtonGroup>
#include <QKeyEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <TopLoc_Location.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <tuple>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "model/qbar.h"
#include "ui/cut_wizard_views.h"
#include "ui/view3d_modes.h"
#include "wizard/cut_wizard.h"

namespace ui {
namespace {

// Holds the one hook shared by all the pages. It is built on first use and stays empty until
// SetWizardSnapHook() fills it.
std::function<void(int)>& SnapHook() {
  static std::function<void(int)> hook;
  return hook;
}

QString Text(const char* key) { return QString::fromStdString(GetMessageText(key)); }
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

QLineEdit* Edit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  return e;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  // Keeps Enter in a dialog from pressing the button by itself.
  b->setAutoDefault(false);
  return b;
}

QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->addItems(items);
  return c;
}

// Enter and Escape in a field run `action` and go no further (not to the sheet's buttons).
class KeysOfField : public QObject {
 public:
  // The filter is a child of `parent` and is deleted with it; installing it is left to the caller.
  KeysOfField(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Both event types are QKeyEvents, which the cast below depends on.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
      return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return QObject::eventFilter(watched, event);
    event->accept();
    // One stroke can arrive first as a ShortcutOverride and then as a KeyPress. Both are
    // swallowed, but the action runs for the second only, so once per press.
    if (event->type() == QEvent::KeyPress) action_();
    return true;
  }

 private:
  std::function<void()> action_;
};

// The position in this list is the page's direction value, 0 to 2, so the order must not change.
QStringList Directions() { return {Text("IDS_DEFAULT1"), Text("IDS_ORARIO"), Text("IDS_ANTIORARIO")}; }

// A page that takes picks from the 3D view while it is shown: it makes the sub-shapes it waits
// for pickable and gives the view back its plain selection when it goes.
class PickingView : public WizardPageView, public view3d::PickTarget {
 public:
  // Only the view's own registration is removed, since a newer page may have taken its place.
  // Snap(0) does nothing if the plain mode is already set.
  ~PickingView() override {
    if (view3d::AppPickTargets().wizard == this) view3d::AppPickTargets().wizard = nullptr;
    Snap(0);
  }

 protected:
  // Shows the page model in the widgets.
  virtual void Show() = 0;
  // Called after the page has changed: the widgets are brought up to date first, then whoever set
  // `refresh` is told.
  void Changed() {
    Show();
    if (refresh) refresh();
  }
  void Snap(int mode) {
    // snap_ holds the last mode this page asked for and starts at 0. Repeated requests are
    // dropped, and a page that never asked for picks leaves the view's mode alone.
    if (mode == snap_) return;
    snap_ = mode;
    SetViewSnapMode(mode);
  }

 private:
  int snap_ = 0;
};

// The three-point blade: the picks arrive from the 3D view while the page waits for them.
class ThreePointView : public PickingView {
 public:
  // The buttons and fields change the page and then call Changed(); the picks come in through
  // OnViewPick() and end the same way. The view keeps references to the page and the document, so
  // both must outlive it.
  ThreePointView(wizard::ThreePointBladePage& page, CCAMDoc& doc, QWidget* parent)
      : page_(page), doc_(doc), widget_(new QWidget(parent)) {
    widget_->setObjectName("PageLama3Punti");
    auto* form = new QFormLayout(widget_);
    auto* reset = Button(widget_, "ResetPoints", Text("IDS_RESET"));
    form->addRow(reset);
    points_ = new QPlainTextEdit(widget_);
    points_->setObjectName("Points");
    points_->setReadOnly(true);
    form->addRow(points_);
    form->addRow(new QLabel(Text("IDS_RIDIMENSIONA"), widget_));
    struct Field {
      const char* name;
      std::string* text;
    };
    // Each field is tied to the page's string it edits. resize_ keeps these pairs, so Show() and
    // Store() can treat the four alike.
    for (const Field& f : {Field{"Left", &page_.left}, Field{"Right", &page_.right}, Field{"Bottom", &page_.bottom},
                           Field{"Top", &page_.top}}) {
      QLineEdit* e = Edit(widget_, f.name);
      form->addRow(f.name, e);
      resize_.push_back({e, f.text});
      // textEdited is sent for typing only, not for the setText() in Show(), so showing the page
      // does not count as an edit.
      QObject::connect(e, &QLineEdit::textEdited, widget_, [this] { page_.ResizeEdited(); });
      // Enter or Escape in a resize field applies the four values at once.
      e->installEventFilter(new KeysOfField(e, [this] {
        // Resize() takes no arguments and works from the page, so the typed texts go there first.
        // Changed() comes last because it overwrites the fields with the page's strings.
        Store();
        page_.Resize();
        Changed();
      }));
    }
    direction_ = Combo(widget_, "Direction", Directions());
    form->addRow(Text("IDS_SENSO_ESEC"), direction_);
    auto* swap = Button(widget_, "SwapSide", Text("IDS_SWAP_SIDE"));
    form->addRow(swap);
    QObject::connect(reset, &QPushButton::clicked, widget_, [this] {
      page_.Reset();
      // The points are gone, so the view has to offer picks again even if the finished cut had
      // switched them off.
      Snap(16);
      Changed();
    });
    // activated is sent for the user's choice only, so setCurrentIndex() in Show() does not lead
    // back here.
    QObject::connect(direction_, &QComboBox::activated, widget_, [this](int i) {
      page_.ChooseDirection(i);
      Changed();
    });
    QObject::connect(swap, &QPushButton::clicked, widget_, [this] {
      page_.SwapSide();
      Changed();
    });
  }
  QWidget* Widget() override { return widget_; }
  void Load() override {
    view3d::AppPickTargets().wizard = this;
    // A page whose points are complete comes back without asking for picks.
    if (!page_.pointsDone) Snap(16);
    Show();
  }
  void Store() override {
    for (auto& [edit, text] : resize_) *text = S(edit->text());
    page_.direction = std::max(0, direction_->currentIndex());
  }
  std::optional<Buttons> OwnButtons() const override {
    // The third button needs both the complete points and the page's nextEnabled; the first two
    // stay off.
    return Buttons{false, false, page_.pointsDone && page_.nextEnabled};
  }

  void OnViewPick(int kind, intptr_t) override {
    // Pick() may change pointsDone, so the earlier value is kept for the comparison below.
    const bool wasDone = page_.pointsDone;
    if (kind == 7) {
      const auto at = PickedPoint(doc_, 16, kind);
      // Without a usable point the page stays as it was and keeps waiting.
      if (!at) return;
      page_.Pick(gp_Pnt((*at)[0], (*at)[1], (*at)[2]));
    } else {
      // A pick of another kind adds no point and only switches nextEnabled on.
      page_.nextEnabled = true;
    }
    // The built cut gives the view back its plain selection; a refused one waits again.
    if (page_.pointsDone != wasDone || !page_.pointsDone) Snap(page_.pointsDone ? 0 : 16);
    Changed();
  }

 private:
  // Writes the page into the widgets and puts the focus on the first resize field, or on the
  // direction while resizing is disabled.
  void Show() override {
    QString prompt = Q(page_.prompt);
    points_->setPlainText(prompt.replace("\r\n", "\n"));
    for (auto& [edit, text] : resize_) {
      edit->setText(Q(*text));
      edit->setEnabled(page_.resizeEnabled);
    }
    direction_->setCurrentIndex(std::clamp(page_.direction, 0, 2));
    (page_.resizeEnabled ? static_cast<QWidget*>(resize_.front().first) : direction_)->setFocus();
  }

  wizard::ThreePointBladePage& page_;
  CCAMDoc& doc_;
  QWidget* widget_;
  QPlainTextEdit* points_;
  std::vector<std::pair<QLineEdit*, std::string*>> resize_;
  QComboBox* direction_;
};

// The vertical end machining: the working side, height and offset, the reversed blade and the
// completing slots.
class VerticalEndView : public WizardPageView {
 public:
  VerticalEndView(wizard::VerticalEndPage& page, const CCAMDoc& doc, QWidget* parent)
      : page_(page), doc_(doc), widget_(new QWidget(parent)) {
    widget_->setObjectName("PageIntestVert");
    auto* form = new QFormLayout(widget_);
    auto* sides = new QHBoxLayout;
    front_ = Button(widget_, "Front", "FRONT");
    rear_ = Button(widget_, "Rear", "REAR");
    // A button group is exclusive by default, so checking one side releases the other, and Load()
    // needs to check just one.
    auto* group = new QButtonGroup(widget_);
    for (QPushButton* b : {front_, rear_}) {
      b->setCheckable(true);
      group->addButton(b);
      sides->addWidget(b);
    }
    form->addRow(sides);
    height_ = Edit(widget_, "Height");
    offset_ = Edit(widget_, "Offset");
    form->addRow(Text("IDS_H_INTEST"), height_);
    form->addRow(Text("IDS_OFFSET_INT"), offset_);
    auto* reverse = Button(widget_, "Reverse", Text("IDS_PERP_LAMA"));
    reverse->setToolTip(Text("IDS_REVERSE_BLADE"));
    form->addRow(reverse);
    form->addRow(new QLabel(Text("IDS_COMPLETE_WITH_SLOTS"), widget_));
    mill_ = new QComboBox(widget_);
    mill_->setObjectName("Mill");
    form->addRow(Text("IDS_UTENSILE"), mill_);
    create_ = Button(widget_, "CreateSlots", Text("IDS_CREATE_SLOTS"));
    reset_ = Button(widget_, "ResetSlots", Text("IDS_RESET_SLOTS"));
    auto* slotRow = new QHBoxLayout;
    slotRow->addWidget(create_);
    slotRow->addWidget(reset_);
    form->addRow(slotRow);
    // Builds the click handler shared by the five buttons. The typed values are stored before the
    // page's method runs, because Load() afterwards replaces the widgets' contents with the page's
    // and would lose them.
    auto act = [this](void (wizard::VerticalEndPage::*what)()) {
      return [this, what] {
        Store();
        (page_.*what)();
        Load();
        if (refresh) refresh();
      };
    };
    QObject::connect(rear_, &QPushButton::clicked, widget_, act(&wizard::VerticalEndPage::ChooseRear));
    QObject::connect(front_, &QPushButton::clicked, widget_, act(&wizard::VerticalEndPage::ChooseFront));
    QObject::connect(reverse, &QPushButton::clicked, widget_, act(&wizard::VerticalEndPage::ReverseBlade));
    QObject::connect(create_, &QPushButton::clicked, widget_, act(&wizard::VerticalEndPage::CreateSlots));
    QObject::connect(reset_, &QPushButton::clicked, widget_, act(&wizard::VerticalEndPage::ResetSlots));
  }
  QWidget* Widget() override { return widget_; }
  void Load() override {
    (page_.rear ? rear_ : front_)->setChecked(true);
    height_->setText(Q(page_.height));
    offset_->setText(Q(page_.offset));
    // The list is rebuilt on each load, so the selection must be set after the items: an index set
    // on an empty list would not hold.
    mill_->clear();
    for (const std::string& m : page_.mills) mill_->addItem(Q(m));
    mill_->setCurrentIndex(page_.mill);
    create_->setEnabled(page_.createEnabled);
    reset_->setEnabled(page_.resetEnabled);
    // Every button handler ends in Load(), so the focus returns to the height after each click,
    // with its text selected for overtyping.
    height_->setFocus();
    height_->selectAll();
  }
  void Store() override {
    page_.height = S(height_->text());
    page_.offset = S(offset_->text());
    // With no mill selected this stores -1; the index is not raised to 0 as the direction is on
    // the three-point page.
    page_.mill = mill_->currentIndex();
  }
  std::optional<Buttons> OwnButtons() const override {
    // The first button is off on machine type 1; the other two follow the page.
    return Buttons{doc_.settings.machineType != 1, page_.nextEnabled, page_.finishEnabled};
  }

 private:
  wizard::VerticalEndPage& page_;
  const CCAMDoc& doc_;
  QWidget* widget_;
  QPushButton *front_, *rear_, *create_, *reset_;
  QLineEdit *height_, *offset_;
  QComboBox* mill_;
};

// The cylindrical facing: the arc, the tool axis, the width and the overlap of the passes.
class FacingView : public WizardPageView {
 public:
  FacingView(wizard::FacingPage& page, QWidget* parent) : page_(page), widget_(new QWidget(parent)) {
    widget_->setObjectName("Page3DMachPath");
    auto* form = new QFormLayout(widget_);
    form->addRow(new QLabel(Text("IDS_ARC_DIMENSIONS"), widget_));
    radius_ = Edit(widget_, "Radius");
    start_ = Edit(widget_, "Start");
    end_ = Edit(widget_, "End");
    axis_ = Combo(widget_, "Axis", {Text("IDS_RADIUS_DIRECTION"), Text("IDS_3AXIS_VERTICAL")});
    width_ = Edit(widget_, "Width");
    QStringList shares;
    // The index times ten is the percentage: entry 3 reads 30%, and the last, entry 9, reads 90%.
    for (int i = 0; i < 10; ++i) shares << QString("%1%").arg(i * 10);
    overlap_ = Combo(widget_, "Overlap", shares);
    form->addRow(Text("IDS_RADIUS"), radius_);
    form->addRow(Text("IDS_START"), start_);
    form->addRow(Text("IDS_END"), end_);
    form->addRow(Text("IDS_TOOL_AXIS_CONTROL"), axis_);
    form->addRow(Text("IDS_WIDTH"), width_);
    form->addRow(overlap_);
    // Tells the page that something was edited, without copying the fields; their values reach the
    // page in Store().
    auto changed = [this] {
      if (loading_) return;
      page_.Changed();
      if (refresh) refresh();
    };
    // Unlike textEdited, textChanged is also sent for setText(), which is why Load() needs the
    // loading_ flag.
    for (QLineEdit* e : {radius_, start_, end_, width_}) QObject::connect(e, &QLineEdit::textChanged, widget_, changed);
    for (QComboBox* c : {axis_, overlap_}) QObject::connect(c, &QComboBox::currentIndexChanged, widget_, changed);
  }
  QWidget* Widget() override { return widget_; }
  void Load() override {
    // Without the flag each setter below could call page_.Changed() while some fields still showed
    // old values.
    loading_ = true;
    radius_->setText(Q(page_.radius));
    start_->setText(Q(page_.start));
    end_->setText(Q(page_.end));
    width_->setText(Q(page_.width));
    axis_->setCurrentIndex(std::clamp(page_.axis, 0, 1));
    // The limits match the ten shares in the list, as 0 to 1 above matches its two entries.
    overlap_->setCurrentIndex(std::clamp(page_.overlap, 0, 9));
    radius_->setFocus();
    radius_->selectAll();
    // Cleared only after the last setter, so that edits count again from here.
    loading_ = false;
  }
  void Store() override {
    // The texts go over as typed; nothing is parsed or checked here.
    page_.radius = S(radius_->text());
    page_.start = S(start_->text());
    page_.end = S(end_->text());
    page_.width = S(width_->text());
    page_.axis = std::max(0, axis_->currentIndex());
    page_.overlap = std::max(0, overlap_->currentIndex());
  }
  std::optional<Buttons> OwnButtons() const override { return Buttons{true, page_.nextEnabled, page_.finishEnabled}; }

 private:
  wizard::FacingPage& page_;
  QWidget* widget_;
  QLineEdit *radius_, *start_, *end_, *width_;
  QComboBox *axis_, *overlap_;
  bool loading_ = false;
};

// The special rectangle: a mode's button starts the picking of the channel's three faces.
class RectangleView : public PickingView {
 public:
  // A mode button puts the page into picking, the picks reach it through OnViewPick(), and the
  // instruction text follows the page after each step. References to the page and the document are
  // kept, so both must outlive the view.
  RectangleView(wizard::SpecialRectanglePage& page, CCAMDoc& doc, QWidget* parent)
      : page_(page), doc_(doc), widget_(new QWidget(parent)) {
    widget_->setObjectName("PageRettCanale");
    auto* form = new QFormLayout(widget_);
    auto* modes = new QHBoxLayout;
    auto* group = new QButtonGroup(widget_);
    for (const auto& [id, key, mode] : {std::tuple{"1447", "IDS_RECT_U_TOP", wizard::SpecialRectanglePage::kUTop},
                                        std::tuple{"1448", "IDS_RECT_U_SIDE", wizard::SpecialRectanglePage::kUSide}}) {
      QPushButton* b = Button(widget_, id, Text(key));
      b->setCheckable(true);
      group->addButton(b);
      modes->addWidget(b);
      QObject::connect(b, &QPushButton::clicked, widget_, [this, mode] {
        // The page enters the mode first, so that Changed() shows the instruction for it.
        page_.StartPicking(mode);
        Snap(kSnapFaces);
        Changed();
      });
    }
    form->addRow(modes);
    instruction_ = new QPlainTextEdit(widget_);
    instruction_->setObjectName("1446");
    instruction_->setReadOnly(true);
    // Lets Tab move on to the next widget instead of being kept by the text box.
    instruction_->setTabChangesFocus(true);
    form->addRow(instruction_);
    // The corner options of the macro's dialog, which this pocket does not use.
    for (const auto& [id, key] : {std::pair{"1444", "IDS_COMPRENDE_RACC"}, std::pair{"1445", "IDS_AGGIUNGI_RACC"}}) {
      auto* r = new QRadioButton(Text(key), widget_);
      r->setObjectName(id);
      r->setEnabled(false);
      form->addRow(r);
    }
  }
  QWidget* Widget() override { return widget_; }
  void Load() override {
    view3d::AppPickTargets().wizard = this;
    // The page's own Load() comes first, as the test on `picking` and the text shown depend on the
    // state it leaves.
    page_.Load();
    if (page_.picking) Snap(kSnapFaces);
    Show();
  }
  // Nothing to copy back: the mode buttons and the picks change the page directly.
  void Store() override {}
  std::optional<Buttons> OwnButtons() const override { return Buttons{false, false, page_.finishEnabled}; }

  void OnViewPick(int kind, intptr_t) override {
    const TopoDS_Shape& shape = view3d::AppPickTargets().picked;
    // The null test must precede ShapeType(), which needs a real shape.
    if (kind == 4 && !shape.IsNull() && shape.ShapeType() == TopAbs_FACE) {
      // The face in the piece's view frame, less the solid's offset.
      const QBar* bar = doc_.m_currentBar;
      gp_Trsf back;
      // With an offset of (100, 0, 0), a face at x = 150 in the view reaches the page at x = 50.
      // Without a current piece the transformation stays the identity. Moved() returns a shifted
      // copy, so the picked shape keeps its place.
      if (bar) back.SetTranslation(gp_Vec(-bar->shapeOffset[0], -bar->shapeOffset[1], -bar->shapeOffset[2]));
      page_.PickFace(TopoDS::Face(shape.Moved(TopLoc_Location(back))));
    } else if (kind == 7) {
      page_.PickVertex();
    } else {
      // Other picks are ignored: no change of mode and no refresh.
      return;
    }
    // The third face ends the picking: the view gives back its plain selection.
    if (!page_.picking) Snap(0);
    Changed();
  }

 private:
  static constexpr int kSnapFaces = 512;
  void Show() override { instruction_->setPlainText(Q(page_.instruction).replace("\r\n", "\n")); }

  wizard::SpecialRectanglePage& page_;
  CCAMDoc& doc_;
  QWidget* widget_;
  QPlainTextEdit* instruction_;
};

}  // namespace

// Replaces the earlier hook; an empty function turns the snap requests off.
void SetWizardSnapHook(std::function<void(int)> hook) { SnapHook() = std::move(hook); }

// Turns the last picked shape into a point in the piece's frame. The result is empty without a
// current piece or a shape, or when the kind and the snap mode yield no point, so callers must
// test it.
std::optional<std::array<double, 3>> PickedPoint(const CCAMDoc& doc, int snapMode, int kind) {
  const TopoDS_Shape& shape = view3d::AppPickTargets().picked;
  const QBar* bar = doc.m_currentBar;
  if (!bar || shape.IsNull()) return std::nullopt;
  std::optional<gp_Pnt> at;
  if (kind == 7) {
    TopExp_Explorer vertices(shape, TopAbs_VERTEX);
    // Takes the first vertex the explorer meets; a picked vertex yields itself. The snap mode
    // plays no part for this kind.
    if (vertices.More()) at = BRep_Tool::Pnt(TopoDS::Vertex(vertices.Current()));
  } else if (kind == 6 && (snapMode == 32 || snapMode == 128) && shape.ShapeType() == TopAbs_EDGE) {
    const BRepAdaptor_Curve curve(TopoDS::Edge(shape));
    if (snapMode == 32) {
      // The middle is that of the parameter range: a half circle running from 0 to pi gives its
      // point at pi/2. On a free-form curve this need not be half the length.
      at = curve.Value((curve.FirstParameter() + curve.LastParameter()) * 0.5);
    } else if (curve.GetType() == GeomAbs_Circle) {
      // Mode 128 asks for the centre, which only circles and nearly circular ellipses have here; a
      // straight edge gives no point.
      at = curve.Circle().Location();
    } else if (curve.GetType() == GeomAbs_Ellipse) {
      const gp_Elips e = curve.Ellipse();
      // The ellipse must be almost a circle by both tests, and the foci are the stricter one.
      // Radii of 10.0005 and 10 differ by 0.0005 only, but the foci lie about 0.2 apart, so it is
      // refused. When it passes, a focus is less than 0.0005 from the centre.
      if (e.Focus1().Distance(e.Focus2()) < 0.001 && e.MajorRadius() - e.MinorRadius() < 0.001) at = e.Focus1();
    }
  }
  if (!at) return std::nullopt;
  // The picked shape includes the piece's offset, which is taken off: x = 150 with an offset of
  // 100 gives 50.
  return std::array<double, 3>{at->X() - bar->shapeOffset[0], at->Y() - bar->shapeOffset[1],
                               at->Z() - bar->shapeOffset[2]};
}

void SetViewSnapMode(int snapMode) {
  // Until a hook is set, the request is dropped without notice.
  if (SnapHook()) SnapHook()(snapMode);
}

// The page is recognised by its address among the sheet's members, so a copy of a page would not
// match. Other pages give nullptr, which the caller must handle. The views refer to the sheet's
// pages, so the sheet must outlive them.
std::unique_ptr<WizardPageView> MakePickPageView(wizard::CutWizard& sheet, wizard::Page& page, QWidget* parent) {
  if (&page == &sheet.threePoint) return std::make_unique<ThreePointView>(sheet.threePoint, sheet.Doc(), parent);
  if (&page == &sheet.verticalEnd) return std::make_unique<VerticalEndView>(sheet.verticalEnd, sheet.Doc(), parent);
  if (&page == &sheet.facing) return std::make_unique<FacingView>(sheet.facing, parent);
  if (&page == &sheet.rectangle) return std::make_unique<RectangleView>(sheet.rectangle, sheet.Doc(), parent);
  if (&page == &sheet.expressions) return MakeExpressionView(sheet.expressions, parent);
  return nullptr;
}

}  // namespace ui
