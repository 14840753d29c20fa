/*
 * Builds the Qt controls of the blade, cut-off and end-machining pages and carries their values to
 * and from the page models. MakePageView picks a view by the identity of the page object and hands
 * any page it does not know to MakePickPageView. Load copies the model into the widgets and Store
 * copies them back; lengths travel as the typed text, without being parsed here. The views hold
 * references and pointers into the CutWizard's pages, so that object must outlive them. The
 * cut-off view also registers itself as the wizard's pick target, which lets a pick in the 3D view
 * change its page.
 */
#include "ui/cut_wizard_views.h"
#include "ui/controls/image_controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "model/qrline.h"
#include "ui/view3d_modes.h"
#include "wizard/cut_wizard.h"

namespace ui {
namespace {

QString Text(const char* key) { return QString::fromStdString(GetMessageText(key)); }
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The parent owns the field, so the views keep plain pointers and delete nothing. A maxLength of 0
// leaves Qt's own limit in place.
QLineEdit* Edit(QWidget* parent, const char* name, int maxLength = 0) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  if (maxLength > 0) e->setMaxLength(maxLength);
  return e;
}

QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->addItems(items);
  return c;
}

// The blade cut: width, height, tolerance, reference corner, orientation and direction.
class BladeView : public WizardPageView {
 public:
  BladeView(wizard::BladePage& page, QWidget* parent) : page_(page), widget_(new QWidget(parent)) {
    widget_->setObjectName("PageLama");
    auto* form = new QFormLayout(widget_);
    form->addRow(new QLabel(Text("IDS_LAMA"), widget_));
    width_ = Edit(widget_, "Width", 31);
    height_ = Edit(widget_, "Height", 31);
    tolerance_ = Edit(widget_, "Tolerance");
    // The model keeps the index, not the label: "1" is stored as 0 and "C" as 4. Reordering the
    // entries would change what a stored corner means.
    corner_ = Combo(widget_, "Corner", {"1", "2", "3", "4", "C"});
    orientation_ = Edit(widget_, "Orientation");
    restricted_ = Combo(widget_, "OrientationChoice", {"0", "90", "180", "270"});
    direction_ = Combo(widget_, "Direction", {Text("IDS_DEFAULT1"), Text("IDS_ORARIO"), Text("IDS_ANTIORARIO")});
    form->addRow(Text("IDS_LARGHEZZA"), width_);
    form->addRow(Text("IDS_ALTEZZA"), height_);
    form->addRow(Text("IDS_TOLLERANZA"), tolerance_);
    form->addRow(Text("IDS_SPIGOLO_DI_RIFERIMENTO"), corner_);
    // Both orientation controls share one form row because Load shows just one of them, the free
    // text or the list of quarter turns.
    auto* turn = new QWidget(widget_);
    auto* turnRow = new QHBoxLayout(turn);
    turnRow->setContentsMargins(0, 0, 0, 0);
    turnRow->addWidget(orientation_);
    turnRow->addWidget(restricted_);
    form->addRow(Text("IDS_ORIENTAMENTO"), turn);
    form->addRow(Text("IDS_SENSO_ESEC"), direction_);
    // The corner that a quarter-turned blade cannot take is told at once (Next refuses it too).
    auto check = [this] {
      if (loading_) return;
      // CornerRefused takes no arguments and judges what the page holds, so the new choice has to
      // be stored first.
      Store();
      page_.CornerRefused();
    };
    // The activated signal comes from the user's choices, not from setCurrentIndex, so filling the
    // lists in Load does not start the check.
    QObject::connect(corner_, &QComboBox::activated, widget_, check);
    QObject::connect(restricted_, &QComboBox::activated, widget_, check);
  }
  QWidget* Widget() override { return widget_; }
  void Load() override {
    loading_ = true;
    width_->setText(Q(page_.width));
    height_->setText(Q(page_.height));
    tolerance_->setText(Q(page_.tolerance));
    // Asked again at each Load, so the visible control follows the page's present state.
    const bool restricted = page_.Restricted();
    orientation_->setVisible(!restricted);
    restricted_->setVisible(restricted);
    // The degree sign is for display only: "45" is shown with the sign after it, and Store strips
    // the sign so that the page gets "45" back.
    orientation_->setText(Q(page_.orientation) + QChar(0x00B0));
    // A negative index leaves the list where it stands, which is its first entry on a fresh list.
    // The next Store then writes that entry's index.
    if (page_.orientationIndex >= 0) restricted_->setCurrentIndex(page_.orientationIndex);
    corner_->setCurrentIndex(page_.corner);
    direction_->setCurrentIndex(std::clamp(page_.direction, 0, 2));
    width_->setFocus();
    width_->selectAll();
    loading_ = false;
  }
  void Store() override {
    page_.width = S(width_->text());
    page_.height = S(height_->text());
    page_.tolerance = S(tolerance_->text());
    QString turn = orientation_->text();
    // Removes every degree sign, so the user may type the angle with or without it.
    turn.remove(QChar(0x00B0));
    page_.orientation = S(turn);
    // Both forms of the orientation are stored, whichever is visible; the page decides which one
    // counts.
    page_.orientationIndex = restricted_->currentIndex();
    // An empty selection has index -1 in Qt and is stored as the first corner, 0.
    page_.corner = corner_->currentIndex() < 0 ? 0 : corner_->currentIndex();
    page_.direction = std::max(0, direction_->currentIndex());
  }

 private:
  wizard::BladePage& page_;
  QWidget* widget_;
  QLineEdit *width_, *height_, *tolerance_, *orientation_;
  QComboBox *corner_, *restricted_, *direction_;
  bool loading_ = false;
};

// The cut-off: complete or partial (its height), tolerance, the complementary cut and the
// execution directions.
class CutoffView : public WizardPageView, public view3d::PickTarget {
 public:
  CutoffView(wizard::CutWizard& sheet, QWidget* parent)
      : sheet_(sheet), page_(sheet.cutoff), widget_(new QWidget(parent)) {
    widget_->setObjectName("PageTaglio");
    auto* form = new QFormLayout(widget_);
    form->addRow(new QLabel(Text("IDS_WIZARD_TAGLIO"), widget_));
    complete_ = Radio("Complete", "IDS_TAGLIO_COMPLETO");
    partial_ = Radio("Partial", "IDS_TAGLIO_PARZIALE");
    // Qt treats radio buttons with the same parent as one exclusive set. The two groups keep them
    // apart; without them, choosing a priority further down would uncheck Complete or Partial.
    auto* kind = new QButtonGroup(widget_);
    kind->addButton(complete_);
    kind->addButton(partial_);
    form->addRow(complete_);
    form->addRow(partial_);
    height_ = Edit(widget_, "Height", 31);
    tolerance_ = Edit(widget_, "Tolerance");
    const QStringList directions{Text("IDS_DEFAULT1"), Text("IDS_ORARIO"), Text("IDS_ANTIORARIO")};
    direction_ = Combo(widget_, "Direction", directions);
    form->addRow(Text("IDS_ALTEZZA"), height_);
    form->addRow(Text("IDS_TOLLERANZA"), tolerance_);
    form->addRow(Text("IDS_SENSO_ESEC"), direction_);
    complementary_ = new QCheckBox(Text("IDS_GENERA_TAGLIO_COMPLEMENTARE"), widget_);
    complementary_->setObjectName("Complementary");
    form->addRow(complementary_);
    first_ = Radio("ComplementaryFirst", "IDS_TAGLIO_COMPL_PRIORITARIO");
    current_ = Radio("CurrentFirst", "IDS_TAGLIO_CORRENTE_PRIORITARIO");
    auto* priority = new QButtonGroup(widget_);
    priority->addButton(first_);
    priority->addButton(current_);
    form->addRow(first_);
    form->addRow(current_);
    complementaryDirection_ = Combo(widget_, "ComplementaryDirection", directions);
    complementaryLabel_ = new QLabel(Text("IDS_SENSO_ESEC"), widget_);
    form->addRow(complementaryLabel_, complementaryDirection_);
    // The clicked signal stays silent when Load calls setChecked, so only the user's own click
    // clears the height.
    QObject::connect(complete_, &QRadioButton::clicked, widget_, [this] {
      height_->clear();
      Enable();
    });
    QObject::connect(partial_, &QRadioButton::clicked, widget_, [this] {
      // Brings back the height that a click on Complete cleared from the field. If the page still
      // holds "25", Complete followed by Partial shows "25" again; with no stored height the field
      // gets "0". A height already in the field is kept.
      if (height_->text().isEmpty()) height_->setText(Q(page_.height.empty() ? "0" : page_.height));
      Enable();
    });
    QObject::connect(complementary_, &QCheckBox::toggled, widget_, [this] { Enable(); });
  }
  ~CutoffView() override {
    // Another view may have taken the slot since this one was loaded, so it is cleared only if it
    // still points here; otherwise the slot would be left dangling or the other view would lose
    // its picks.
    if (view3d::AppPickTargets().wizard == this) view3d::AppPickTargets().wizard = nullptr;
  }
  QWidget* Widget() override { return widget_; }
  // A guide picked while the cut is partial may give its height.
  void OnViewPick(int kind, intptr_t) override {
    CyberSpace* object = view3d::AppPickTargets().pickedObject;
    // The view stays registered after its page is left, so a pick must first be matched with the
    // active page. The type test also makes the cast to QRLine below valid.
    if (sheet_.Ended() || &sheet_.Active() != &page_ || kind != 2 || sheet_.Doc().m_nSelectionFilter != 0 || !object ||
        object->GetType() != OT_QRLINE)
      return;
    // Load refills every widget from the page, so what the user has typed must be stored before
    // the pick is applied or it would be lost.
    Store();
    if (page_.PickGuide(*static_cast<QRLine*>(object))) Load();
  }
  void Load() override {
    // Taken again at each activation, because another page's view may have claimed the slot in
    // between.
    view3d::AppPickTargets().wizard = this;
    (page_.complete ? complete_ : partial_)->setChecked(true);
    complete_->setEnabled(!page_.PartialOnly());
    height_->setText(Q(page_.height));
    tolerance_->setText(Q(page_.tolerance));
    direction_->setCurrentIndex(std::clamp(page_.direction, 0, 2));
    complementaryDirection_->setCurrentIndex(std::clamp(page_.complementaryDirection, 0, 2));
    complementary_->setChecked(page_.complementary);
    (page_.complementaryFirst ? first_ : current_)->setChecked(true);
    // The check box reports only changes of its state, so a Load that leaves it as it was would
    // not refresh the enabling without this call.
    Enable();
    (page_.complete ? static_cast<QWidget*>(complete_) : height_)->setFocus();
  }
  void Store() override {
    page_.complete = complete_->isChecked();
    page_.height = S(height_->text());
    page_.tolerance = S(tolerance_->text());
    page_.direction = std::max(0, direction_->currentIndex());
    // The box keeps its tick when it is disabled. Tick it, then choose Complete: it still reads as
    // checked, but false is stored.
    page_.complementary = complementary_->isChecked() && complementary_->isEnabled();
    page_.complementaryFirst = first_->isChecked();
    page_.complementaryDirection = std::max(0, complementaryDirection_->currentIndex());
  }

 private:
  QRadioButton* Radio(const char* name, const char* key) {
    auto* r = new QRadioButton(Text(key), widget_);
    r->setObjectName(name);
    return r;
  }
  // The height with a partial cut only, the complementary cut with a partial cut of a head
  // square to the bar, its priority and direction with the complementary cut only.
  void Enable() {
    const bool partial = partial_->isChecked();
    // When a guide gives the height, the field is locked even for a partial cut.
    height_->setEnabled(partial && !page_.HeightGuide());
    complementary_->setEnabled(partial && page_.ComplementaryAllowed());
    // Reads the box's enabled state back, so it must follow the call that sets it.
    const bool pair = complementary_->isEnabled() && complementary_->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(first_), static_cast<QWidget*>(current_),
                       static_cast<QWidget*>(complementaryDirection_), static_cast<QWidget*>(complementaryLabel_)})
      w->setEnabled(pair);
  }

  wizard::CutWizard& sheet_;
  wizard::CutoffPage& page_;
  QWidget* widget_;
  QRadioButton *complete_, *partial_, *first_, *current_;
  QLineEdit *height_, *tolerance_;
  QComboBox *direction_, *complementaryDirection_;
  QCheckBox* complementary_;
  QLabel* complementaryLabel_;
};

// The end machinings: the corner (or end) buttons and the lengths typed beside them.
class EndView : public WizardPageView {
 public:
  // Each entry of fields pairs a caption, which also serves as the edit's object name, with the
  // page string that the edit shows and fills.
  EndView(wizard::EndPage& page, const char* name, const QStringList& sides, std::vector<std::pair<const char*, std::string*>> fields,
          QWidget* parent)
      : page_(page), widget_(new QWidget(parent)) {
    widget_->setObjectName(name);
    auto* form = new QFormLayout(widget_);
    form->addRow(new QLabel(Text("IDS_TIPO_INTESTATURA"), widget_));
    auto* row = new QHBoxLayout;
    group_ = new QButtonGroup(widget_);
    // Button ids start at 1: the third button is named "Side3" and has id 3, the number passed to
    // ChooseSide and compared with page_.side.
    for (int i = 0; i < sides.size(); ++i) {
      auto* b = new CImageToggleButton(sides[i], widget_);
      b->autoToggle = true;
      b->setObjectName(QString("Side%1").arg(i + 1));
      // Push buttons in a QDialog are auto-default, so Enter could otherwise press a side button.
      b->setAutoDefault(false);
      group_->addButton(b, i + 1);
      row->addWidget(b);
    }
    form->addRow(row);
    if (sides.size() == 4) form->addRow(new QLabel(Text("IDS_PEZZO_DALL_ALTO"), widget_));
    form->addRow(new QLabel(Text("IDS_QUOTE"), widget_));
    for (const auto& [label, text] : fields) {
      QLineEdit* e = Edit(widget_, label);
      form->addRow(label, e);
      edits_.push_back({e, text});
    }
    // The side reaches the page at the click, which is why Store copies the lengths alone.
    QObject::connect(group_, &QButtonGroup::idClicked, widget_, [this](int id) { page_.ChooseSide(id); });
  }
  QWidget* Widget() override { return widget_; }
  void Load() override {
    // A side without a button, such as 0, gives a null pointer and leaves the buttons as they are.
    if (QAbstractButton* b = group_->button(page_.side)) b->setChecked(true);
    for (auto& [edit, text] : edits_) edit->setText(Q(*text));
    // Calling front() on an empty vector is undefined, so a page without fields skips the focus.
    if (!edits_.empty()) {
      edits_.front().first->setFocus();
      edits_.front().first->selectAll();
    }
  }
  void Store() override {
    for (auto& [edit, text] : edits_) *text = S(edit->text());
  }

 private:
  wizard::EndPage& page_;
  QWidget* widget_;
  QButtonGroup* group_;
  // The string pointers lead into the page itself, so writing through them in Store changes the
  // model directly.
  std::vector<std::pair<QLineEdit*, std::string*>> edits_;
};

}  // namespace

// Compares addresses, so `page` must be a member of this very `sheet`; a copy of a page would fall
// through to the last call. The slice and notch pages share EndView and differ in their sides and
// fields.
std::unique_ptr<WizardPageView> MakePageView(wizard::CutWizard& sheet, wizard::Page& page, QWidget* parent) {
  if (&page == &sheet.blade) return std::make_unique<BladeView>(sheet.blade, parent);
  if (&page == &sheet.cutoff) return std::make_unique<CutoffView>(sheet, parent);
  if (&page == &sheet.slice)
    return std::make_unique<EndView>(sheet.slice, "PageIntestOriz", QStringList{"1", "2", "3", "4"},
                                     std::vector<std::pair<const char*, std::string*>>{
                                         {"X", &sheet.slice.x}, {"W", &sheet.slice.w}, {"A", &sheet.slice.a}},
                                     parent);
  if (&page == &sheet.notch)
    return std::make_unique<EndView>(sheet.notch, "PageIntestL2", QStringList{"REAR", "FRONT"},
                                     std::vector<std::pair<const char*, std::string*>>{{"X", &sheet.notch.x},
                                                                                       {"H", &sheet.notch.h}},
                                     parent);
  return MakePickPageView(sheet, page, parent);
}

}  // namespace ui
