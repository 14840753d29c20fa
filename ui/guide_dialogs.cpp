/*
 * Runs the insertion dialogs of reference guides on top of editors that hold the real state. While
 * open, each dialog registers a hook in the application's pick targets, so clicks in the 3D view
 * reach its editor and the controls are then shown again. Typed text goes to the editor on accept,
 * and in the free guide's dialog also before a pick is taken. The editor's Ok, Finish or Cancel
 * ends the work; ended_ records this, and later picks and rejects are ignored. The accept and
 * reject overrides don't call QDialog's own, so they close nothing themselves.
 */
#include "ui/guide_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "model/points.h"
#include "model/qrline.h"
#include "platform/numbers.h"
#include "ui/copy_machining_dlg.h"
#include "ui/cut_wizard_views.h"
#include "ui/view3d_modes.h"
#include "ui/qt_ui_service.h"
#include "ui/ui_helpers.h"

namespace ui {

namespace {

// The id becomes the object name, which is how CRlineDialog::Control finds the edit. Label and
// edit take columns 0 and 1, leaving column 2 to the origin boxes and anchor buttons.
QLineEdit* AddEdit(QWidget* owner, QGridLayout* grid, int row, const char* label, int id, const std::string& text) {
  auto* edit = new QLineEdit(ToQt(text), owner);
  edit->setObjectName(QString::number(id));
  grid->addWidget(new QLabel(label, owner), row, 0);
  grid->addWidget(edit, row, 1);
  return edit;
}

// The OK button comes back without text because each dialog sets its own. The clicks are connected
// to QDialog's virtual slots, so they reach the accept and reject overrides of the dialog passed
// in.
QPushButton* AddButtons(QDialog& dialog, QVBoxLayout& layout) {
  auto* row = new QHBoxLayout;
  auto* ok = new QPushButton(&dialog);
  ok->setObjectName("1");
  ok->setDefault(true);
  auto* cancel = new QPushButton("IDS_ANNULLA", &dialog);
  cancel->setObjectName("2");
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  layout.addLayout(row);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  return ok;
}

}  // namespace

// A guide picked in the view while the dialog is open may become the edited guide's reference.
struct CRlineDialog::PickHook : view3d::PickTarget {
  PickHook(CRlineDialog& dialog, CCAMDoc& doc) : dialog_(dialog), doc_(doc) {}
  void OnViewPick(int kind, intptr_t) override {
    // The dialog can still exist after its editor has ended; a pick arriving then is dropped.
    if (dialog_.ended_) return;
    CyberSpace* object = view3d::AppPickTargets().pickedObject;
    wizard::GuideEditor& editor = *dialog_.editor_;
    // With no snap mode, only a picked guide that the editor accepts counts; anything else leaves
    // the dialog as it was.
    if (doc_.m_nSnapMode == 0 && kind == 2) {
      if (!object || object->GetType() != OT_QRLINE || !editor.PickGuide(*static_cast<QRLine*>(object))) return;
      doc_.RedrawCurrentObject(editor.Guide().id, true, 3);
    } else {
      // A guide in Y may also measure from a vertex, an edge's middle or a circle's centre.
      const bool asked = (doc_.m_nSnapMode == 16 && kind == 7) || (doc_.m_nSnapMode == 32 && kind == 6) ||
                         (doc_.m_nSnapMode == 128 && kind == 6);
      // A shape kind that doesn't fit the snap mode gives no point, for example kind 7 in mode 32,
      // and the editor isn't touched.
      const auto at = asked ? PickedPoint(doc_, doc_.m_nSnapMode, kind) : std::nullopt;
      if (!at || !editor.PickPoint((*at)[0], (*at)[1], (*at)[2])) return;
    }
    // An accepted pick can change the OK text and the origin state, so both are read from the
    // editor again.
    dialog_.ok_->setText(ToQt(editor.OkText()));
    dialog_.ShowOrigin();
  }
  CRlineDialog& dialog_;
  CCAMDoc& doc_;
};

// The guide's direction is read once and fixes the window name, title, control ids and stored
// position. For a guide in Y the value edits are 1574 and 1575, for one in X 1570 and 1571.
CRlineDialog::CRlineDialog(CCAMDoc& doc, QRLine& guide, QWidget* parent)
    : QDialog(parent),
      editor_(std::make_unique<wizard::GuideEditor>(doc, guide)),
      hook_(std::make_unique<PickHook>(*this, doc)) {
  view3d::AppPickTargets().guideDialog = hook_.get();
  const bool y = editor_->InY();
  setObjectName(y ? "CRlineDialogY" : "CRlineDialogX");
  auto* layout = new QVBoxLayout(this);
  positioned_ = new QRadioButton("IDS_GUIDA_POSIZIONATA", this);
  positioned_->setObjectName("1572");
  named_ = new QRadioButton("IDS_GUIDA_NON_POSIZIONATA", this);
  named_->setObjectName("1573");
  layout->addWidget(positioned_);
  layout->addWidget(named_);
  auto* grid = new QGridLayout;
  value_ = AddEdit(this, grid, 0, "IDS_QUOTA", y ? 1574 : 1570, editor_->value);
  defaultValue_ = AddEdit(this, grid, 1, "IDS_QUOTA_DEFAULT", y ? 1575 : 1571, editor_->defaultValue);
  name_ = AddEdit(this, grid, 2, "IDS_NOME_GUIDA", 1569, editor_->name);
  // Both boxes show the same editor state: box 0 stands beside the value, box 1 beside the default
  // value. For a guide in Y they are hidden, and the two anchor buttons use the same grid cells.
  for (int i = 0; i < 2; ++i) {
    origin_[i] = new QCheckBox(this);
    origin_[i]->setObjectName(QString::number(1566 + i));
    origin_[i]->setVisible(!y);
    grid->addWidget(origin_[i], i, 2);
    // The clicked signal comes from the user only, so the setChecked in ShowOrigin can't toggle
    // the editor back.
    connect(origin_[i], &QCheckBox::clicked, this, [this] {
      editor_->ToggleOrigin();
      ok_->setText(ToQt(editor_->OkText()));
      ShowOrigin();
    });
  }
  if (y) {
    const std::pair<const char*, int> anchors[] = {{"iW", 1106}, {"iH", 1105}};
    for (const auto& [text, id] : anchors) {
      auto* button = new QPushButton(text, this);
      button->setObjectName(QString::number(id));
      grid->addWidget(button, id == 1106 ? 0 : 1, 2);
      connect(button, &QPushButton::clicked, this, [this, width = id == 1106] { editor_->ToggleProfileAnchor(width); });
    }
  }
  layout->addLayout(grid);
  ok_ = AddButtons(*this, *layout);
  TranslateDialogStrings(this);
  setWindowTitle(ToQt(GetMessageText(y ? "IDS_INSERIMENTO_GUIDA_Y" : "IDS_INSERIMENTO_GUIDA_X")));
  (editor_->GetMode() == wizard::GuideEditor::kNamed ? named_ : positioned_)->setChecked(true);
  ShowMode();
  auto mode = [this](int m) {
    editor_->SetMode(m);
    ShowMode();
  };
  // As with the boxes, clicked doesn't fire on the setChecked calls in ShowMode, so SetMode runs
  // once per user choice.
  connect(positioned_, &QRadioButton::clicked, this, [mode] { mode(wizard::GuideEditor::kPositioned); });
  connect(named_, &QRadioButton::clicked, this, [mode] { mode(wizard::GuideEditor::kNamed); });
  // textEdited fires for typing but not for setText, so copying one value into the other doesn't
  // count as an edit.
  for (QLineEdit* e : {value_, defaultValue_, name_})
    connect(e, &QLineEdit::textEdited, this, [this] {
      editor_->Edited();
      ok_->setText(ToQt(editor_->OkText()));
    });
  // Leaving one value edit copies its text into the other.
  connect(value_, &QLineEdit::editingFinished, this, [this] { defaultValue_->setText(value_->text()); });
  // The two copies can't set each other off: setText doesn't emit editingFinished.
  connect(defaultValue_, &QLineEdit::editingFinished, this, [this] { value_->setText(defaultValue_->text()); });
  PlaceToolDialog(*this, parent, y ? "DLGGUIDAY" : "DLGGUIDAX");
}

CRlineDialog::~CRlineDialog() {
  // Cleared only while it still points to this hook; a dialog opened later may have taken the slot
  // and would lose its picks. Left in place, the pointer would dangle once hook_ is destroyed.
  if (view3d::AppPickTargets().guideDialog == hook_.get()) view3d::AppPickTargets().guideDialog = nullptr;
}

// Makes the controls follow the editor's mode: the value is open when positioned, the default
// value and the name when named. Focus is set after the enabling because Qt gives none to a
// disabled widget.
void CRlineDialog::ShowMode() {
  const bool named = editor_->GetMode() == wizard::GuideEditor::kNamed;
  named_->setChecked(named);
  positioned_->setChecked(!named);
  value_->setEnabled(!named);
  defaultValue_->setEnabled(named);
  name_->setEnabled(named);
  (named ? name_ : value_)->setFocus();
  ok_->setText(ToQt(editor_->OkText()));
  ShowOrigin();
}

void CRlineDialog::ShowOrigin() {
  const bool named = editor_->GetMode() == wizard::GuideEditor::kNamed;
  for (int i = 0; i < 2; ++i) {
    origin_[i]->setText(ToQt(editor_->OriginText()));
    origin_[i]->setChecked(editor_->FromReference());
    // Only the box under the edit in use.
    origin_[i]->setEnabled(editor_->OriginEnabled() && (i == 1) == named);
  }
}

// Null when no control has the id as its object name, so the names set in the constructor must
// stay equal to the ids callers use.
QWidget* CRlineDialog::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

// Hands over all three texts whatever the mode, then lets the editor decide. Any result but
// Finished keeps the dialog open and shows the editor's mode again.
void CRlineDialog::accept() {
  editor_->value = FromQt(value_->text());
  editor_->defaultValue = FromQt(defaultValue_->text());
  editor_->name = FromQt(name_->text());
  using R = wizard::GuideEditor::OkResult;
  const R r = editor_->Ok();
  // Members are still written after Ok returns, so closing the dialog within Ok must not delete it
  // at once.
  if (r == R::Finished) {
    // The document closed this dialog.
    ended_ = true;
    return;
  }
  ShowMode();
}

void CRlineDialog::reject() {
  if (ended_) return;
  // Set before Cancel: if the cancelling closes the window, Qt's close handling calls reject
  // again, and the guard above stops a second Cancel.
  ended_ = true;
  editor_->Cancel();
}

struct CRlineWizardAbs::PickHook : view3d::PickTarget {
  explicit PickHook(CRlineWizardAbs& dialog) : dialog_(dialog) {}
  void OnViewPick(int kind, intptr_t) override { dialog_.Picked(kind); }
  CRlineWizardAbs& dialog_;
};

CRlineWizardAbs::CRlineWizardAbs(CCAMDoc& doc, QRLineAbs& line, QWidget* parent)
    : QDialog(parent),
      doc_(doc),
      editor_(std::make_unique<wizard::FreeGuideEditor>(doc, line)),
      picks_(std::make_unique<wizard::FreeGuidePicks>(*editor_, line.number == -1)),
      hook_(std::make_unique<PickHook>(*this)) {
  setObjectName("CRlineWizardAbs");
  auto* layout = new QVBoxLayout(this);
  // What the next pick on the piece gives.
  instruction_ = new QLabel(ToQt(GetMessageText(picks_->Instruction())), this);
  instruction_->setObjectName("1205");
  layout->addWidget(instruction_);
  auto* grid = new QGridLayout;
  // Must be set before ShowPoints, which formats by it.
  unit_ = doc.settings.unit;
  const char* labels[4] = {"W 1", "H 1", "W 2", "H 2"};
  for (int i = 0; i < 4; ++i) edits_[i] = AddEdit(this, grid, i, labels[i], 1500 + i, "");
  ShowPoints();
  layout->addLayout(grid);
  // The key is set before TranslateDialogStrings runs, so that pass sees it.
  AddButtons(*this, *layout)->setText("IDS_FINE");
  TranslateDialogStrings(this);
  setWindowTitle(ToQt(GetMessageText("IDS_OFFSET_X")));
  PlaceToolDialog(*this, parent, "DLGGUIDALIBERA");
  // Registered last, when the label and edits that Picked writes to exist.
  view3d::AppPickTargets().guideDialog = hook_.get();
}

CRlineWizardAbs::~CRlineWizardAbs() {
  if (view3d::AppPickTargets().guideDialog == hook_.get()) view3d::AppPickTargets().guideDialog = nullptr;
}

// The editor keeps millimetres; a non-zero unit shows inches with four decimals, otherwise two are
// shown. A width of 50.8 reads 2.0000 in inches and 50.80 in millimetres.
void CRlineWizardAbs::ShowPoints() {
  const double shown[4] = {editor_->w1, editor_->h1, editor_->w2, editor_->h2};
  for (int i = 0; i < 4; ++i) {
    const double v = unit_ != 0 ? shown[i] / 25.4 : shown[i];
    edits_[i]->setText(ToQt(platform::FormatFixed(v, unit_ != 0 ? 4 : 2)));
  }
}

// Overwrites all four editor values from the texts, so decimals beyond those shown are not kept.
void CRlineWizardAbs::ReadEdits() {
  double* values[4] = {&editor_->w1, &editor_->h1, &editor_->w2, &editor_->h2};
  for (int i = 0; i < 4; ++i) *values[i] = TypedLength(FromQt(edits_[i]->text()), unit_);
}

// Each pick is checked for a position before the edits are read, so a useless pick changes
// nothing. The order then matters: typed text goes into the editor first, the pick replaces its
// part, and ShowPoints writes the result back. Without the read, ShowPoints would wipe what was
// typed.
void CRlineWizardAbs::Picked(int kind) {
  if (ended_) return;
  // A guide across the bar gives its place in the section, any other pick a point of the piece.
  const CyberSpace* object = view3d::AppPickTargets().pickedObject;
  const auto* guide = object && object->GetType() == OT_QRLINE ? static_cast<const QRLine*>(object) : nullptr;
  if (doc_.m_nSnapMode == 0 && kind == 2 && guide && guide->kind == 2) {
    const auto place = guide->NewPnt3d();
    if (!place) return;
    ReadEdits();
    // Only z and y are used; the guide's x has no meaning in the section.
    picks_->Take(place->z, place->y);
  } else {
    const auto at = PickedPoint(doc_, doc_.m_nSnapMode, kind);
    if (!at) return;
    // What was typed in the other point stays.
    ReadEdits();
    picks_->TakeViewPoint((*at)[0], (*at)[1], (*at)[2]);
  }
  ShowPoints();
  instruction_->setText(ToQt(GetMessageText(picks_->Instruction())));
}

// When Finish refuses, ended_ stays false and the dialog goes on taking edits and picks.
void CRlineWizardAbs::accept() {
  ReadEdits();
  if (editor_->Finish()) ended_ = true;
}

void CRlineWizardAbs::reject() {
  if (ended_) return;
  // As in the other dialog, set first so that a nested reject doesn't cancel twice.
  ended_ = true;
  editor_->Cancel();
}

}  // namespace ui
