/*
 * Copies the selected machinings of the current bar and runs the dialog that asks how. Request
 * condenses the controls into a CopyRequest, and CopySelectedMachinings carries it out without
 * reading a widget, so it also works without the dialog. A face picked in the 3D view arrives in
 * OnViewPick, which fills in the distance and queues accept. The document's selection is the
 * shared input: the constructor derives from it what is enabled, and the copying reads it again. A
 * running pick has to be ended before the dialog goes, and accept and reject both reset the
 * document function that the constructor sets.
 */
#include "ui/copy_machining_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPushButton>
#include <QRadioButton>
#include <AIS_InteractiveContext.hxx>
#include <StdSelect_FaceFilter.hxx>
#include <algorithm>
#include <cmath>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "document/cam_doc.h"
#include "document/doc_operation_list.h"
#include "document/piece_order.h"
#include "model/qbar.h"
#include "model/points.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "ui/program_ini.h"
#include "ui/qt_ui_service.h"
#include "ui/ui_helpers.h"
#include "ui/view3d_view.h"

namespace ui {

namespace {

constexpr const char* kCopySection = "DLGCOPIALAV";
// Stands for "no stored coordinate". Zero or a small negative number would not do, since a window
// left of the main screen has a negative x.
constexpr int kUnplaced = -999999;

std::string LengthText(double value, int unit) {
  // Values are held in millimetres; any unit other than 0 shows inches, so 25.4 gives "1 in".
  return platform::FormatGeneral(unit != 0 ? value / 25.4 : value, 6) + (unit != 0 ? " in" : " mm");
}

// Keeps the order of the selection, which matters because the first machining decides the face
// mode. Other selected objects, such as a guide, are skipped.
std::vector<QCut*> SelectedCuts(const CCAMDoc& doc) {
  std::vector<QCut*> cuts;
  for (CyberSpace* o : doc.m_selection)
    if (o->GetType() == OT_QCUT) cuts.push_back(static_cast<QCut*>(o));
  return cuts;
}

// The guide all the selected machinings are placed from along X; null when they differ.
QRLine* SharedGuide(const std::vector<QCut*>& cuts) {
  if (cuts.empty()) return nullptr;
  CyberSpace* guide = cuts.front()->position.start.reference;
  if (!guide || guide->GetType() != OT_QRLINE) return nullptr;
  for (const QCut* c : cuts)
    if (c->position.start.reference != guide) return nullptr;
  return static_cast<QRLine*>(guide);
}

// A new position along X is offered for one machining, for machinings that stand at one place,
// or for machinings placed from one guide.
bool NewPositionOffered(const std::vector<QCut*>& cuts) {
  if (cuts.size() <= 1 || SharedGuide(cuts)) return true;
  const Vector& first = cuts.front()->position.start;
  return std::all_of(cuts.begin(), cuts.end(), [&](const QCut* c) {
    const Vector& v = c->position.start;
    // The fractions are compared part by part, so 1/2 and 2/4 count as different places.
    return v.offset == first.offset && v.numerator == first.numerator && v.denominator == first.denominator;
  });
}

// Mirrors a row by changing the sign of both its ends. The denominator stays as it is, since
// negating it too would cancel the change: offset 10 with 1/2 becomes -10 with -1/2.
void NegateRow(MultiVector& row) {
  for (Vector* v : {&row.start, &row.endV}) {
    v->offset = -v->offset;
    v->numerator = -v->numerator;
  }
}

void ClearValue(Vector& v) {
  v.offset = 0;
  v.numerator = 0;
  // A neutral fraction is 0/1; a zero denominator would leave it undefined.
  v.denominator = 1;
}

// Turns by half a circle and keeps the result from -90 up to but not including 270, for inputs
// from -90 to below 450: 0 gives 180, 90 gives -90, 180 gives 0.
double TurnedAlpha(double alpha) {
  alpha += 180;
  return alpha >= 270 ? alpha - 360 : alpha;
}

// Changes a copy that is not yet in the bar's list of machinings. The cases are tried in order: a
// side of the bar, a mirrored copy on a profile point, a mirrored copy on a point of its own, and
// last a plain shift along the depth. The face mode comes from the first selected machining and is
// applied to each copy.
void PlaceOnOppositeFace(QCut& copy, int faceMode, const CopyRequest& r) {
  copy.twistAngle1 = -copy.twistAngle1;
  copy.twistAngle2 = -copy.twistAngle2;
  if (faceMode == 1 || faceMode == 2) {
    // The other side of the bar: the same place along the bar, seen from the other end.
    copy.alpha = TurnedAlpha(copy.alpha);
    copy.UpdateAxisDirections(false);
    // 3 minus the code swaps 1 and 2; other codes stay untouched.
    if (copy.sideCode == 1 || copy.sideCode == 2) copy.sideCode = 3 - copy.sideCode;
    NegateRow(copy.sectionRepeat);
    Vector& x = copy.position.start;
    // A position measured from a guide only changes sign. One measured along the bar also needs
    // the complement of its fraction: 1/4 plus 10 becomes 3/4 minus 10, so on a length of 1000 the
    // place 260 becomes 740, which is 260 from the other end.
    if (x.reference && !x.reference->IsAbsolute()) {
      x.offset = -x.offset;
      x.numerator = -x.numerator;
    } else {
      x.offset = -x.offset;
      // The complement below needs a usable denominator: 0/0 with offset 100 becomes 1/1 with
      // offset -100.
      if (std::fabs(x.denominator) < 0.01) x.denominator = 1;
      x.numerator = x.denominator - x.numerator;
    }
    copy.Lav.headAngle = 360 - copy.Lav.headAngle;
  } else if (r.mirror && copy.profilePointIndex != 0) {
    copy.alpha += 180;
    copy.UpdateAxisDirections(false);
    NegateRow(copy.sectionRepeat);
    const double* depth = copy.depthRepeat.start.dir;
    // The third component of the depth direction goes to W and the second to H. With a distance of
    // 50 and a depth of (0, 0, -1), W changes by -50 and H stays.
    copy.offsetW.offset += r.distance * depth[2];
    copy.offsetH.offset += r.distance * depth[1];
    copy.Lav.headAngle = 360 - copy.Lav.headAngle;
  } else if (r.mirror) {
    // The mirrored copy stands on a point of its own at the machining's base, moved across the
    // section by the distance along the depth.
    QPoint3d* point = copy.NewBaseQPoint3d().release();
    // The point was released from its smart pointer, so from here on the bar holds it. It joins
    // the bar before the offsets refer to it.
    copy.bar->AddObject(point);
    if (r.keepWH) {
      // Moving the point back by the offsets leaves base plus offset where it was: with a W offset
      // of 5 the point goes to -5 and the kept 5 cancels that. The offsets must be evaluated here,
      // before their reference changes to this point.
      point->MoveInSection(-copy.offsetW.EvaluateValue(), -copy.offsetH.EvaluateValue());
    } else {
      ClearValue(copy.offsetW);
      ClearValue(copy.offsetH);
    }
    copy.offsetW.SetReference(point);
    copy.offsetH.SetReference(point);
    copy.alpha = TurnedAlpha(copy.alpha);
    copy.UpdateAxisDirections(false);
    NegateRow(copy.sectionRepeat);
    // Read after the update for the turned alpha; keep this order.
    const double* depth = copy.depthRepeat.start.dir;
    point->MoveInSection(r.distance * depth[2], r.distance * depth[1]);
    copy.Lav.headAngle = 360 - copy.Lav.headAngle;
  } else {
    // Both ends shift by the same amount, so the depth range keeps its length: 0 to -20 with a
    // distance of 50 becomes -50 to -70.
    copy.depthRepeat.start.offset -= r.distance;
    copy.depthRepeat.endV.offset -= r.distance;
  }
  // Only a warning; the copy is made in either case.
  if (copy.tools[0].onHolder)
    platform::Ui().MessageBox(GetMessageText("IDS_SEL_UTENSILE_OPPOSTO"), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
}

}  // namespace

// Call it after the dialog's other controls exist: their texts are message keys until the
// translation here runs over the dialog. The buttons reach the dialog's own accept and reject,
// because both are virtual.
void FinishToolDialog(QDialog& dialog, QVBoxLayout& layout, const char* titleKey) {
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton("IDS_OK", &dialog);
  auto* cancel = new QPushButton("IDS_ANNULLA", &dialog);
  ok->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout.addLayout(buttons);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  TranslateDialogStrings(&dialog);
  dialog.setWindowTitle(ToQt(GetMessageText(titleKey)));
}

void PlaceToolDialog(QDialog& dialog, QWidget* parent, const char* section) {
  const std::string ini = ProgramIni();
  const int x = ini.empty() ? kUnplaced : platform::IniReadInt(ini, section, "HORIZ_POS", kUnplaced);
  const int y = ini.empty() ? kUnplaced : platform::IniReadInt(ini, section, "VERT_POS", kUnplaced);
  // Settles the size first, since the default place is computed from the dialog's width: a parent
  // 1200 wide and a dialog 400 wide give x = 800.
  dialog.adjustSize();
  if (x != kUnplaced && y != kUnplaced)
    dialog.move(x, y);
  else if (parent)
    dialog.move(parent->mapToGlobal(QPoint(parent->width() - dialog.width(), 32)));
  else
    dialog.move(300, 200);
}

void RememberToolDialogPlace(const QDialog& dialog, const QPoint& position, bool& placed, const char* section) {
  // While the dialog is hidden `placed` falls back to false, so the first move after each showing
  // is skipped again and the program's own placing is not stored as the user's.
  if (!placed || !dialog.isVisible()) {
    placed = dialog.isVisible();
    return;
  }
  const std::string ini = ProgramIni();
  if (ini.empty()) return;
  WriteIniString(ini, section, "HORIZ_POS", std::to_string(position.x() - 3));
  WriteIniString(ini, section, "VERT_POS", std::to_string(position.y() - 21));
}

double TypedLength(const std::string& text, int unit) {
  const double value = platform::ParseRealPrefix(platform::Trim(text));
  if (!std::isfinite(value)) return 0;
  // The unit comes from the setting, not from the text: "10 mm" typed while working in inches
  // gives 254.
  return unit != 0 ? value * 25.4 : value;
}

// Looks at the first machining only. The side code is checked together with the angles, where
// turning alpha by 180 and negating beta means the same side. The angles are compared exactly. A
// copy turned from alpha 0 to 180 with beta still 90 changes from mode 1 to mode 2.
int CopyFaceMode(const CCAMDoc& doc) {
  const std::vector<QCut*> cuts = SelectedCuts(doc);
  if (cuts.empty()) return 0;
  const QCut& c = *cuts.front();
  if (c.sideCode == 1 || (c.alpha == 0 && c.beta == 90) || (c.alpha == 180 && c.beta == -90)) return 1;
  if (c.sideCode == 2 || (c.alpha == 0 && c.beta == -90) || (c.alpha == 180 && c.beta == 90)) return 2;
  return 0;
}

QRLine* CommonGuide(const CCAMDoc& doc) {
  // Counts all selected objects, not just machinings: one machining selected together with its
  // guide makes two, so that guide is found and copied.
  return doc.m_selection.size() == 1 ? nullptr : SharedGuide(SelectedCuts(doc));
}

// Works in three stages: a shared guide is copied first because the copies refer to it, then each
// machining is copied, placed, added and shown, and last the solid and the views are refreshed
// once for all. Without a current bar nothing happens and 0 is returned.
int CopySelectedMachinings(CCAMDoc& doc, const CopyRequest& r) {
  QBar* bar = doc.m_currentBar;
  if (!bar) return 0;
  const int faceMode = CopyFaceMode(doc);
  // A separate list, because joining overwrites the document's selection while the loop is
  // running.
  const std::vector<QCut*> cuts = SelectedCuts(doc);
  // One new guide for machinings that all stand on one: the copies stand on the new one.
  QRLine* newGuide = nullptr;
  if (r.mode == CopyRequest::kAlongX)
    if (QRLine* guide = CommonGuide(doc)) {
      newGuide = new QRLine(*guide, bar);
      if (r.offsetX) {
        newGuide->position.start.offset += r.x;
      } else {
        newGuide->position.start.SetFromText(r.xText, false);
        // A typed position is absolute, so the new guide must not stay tied to the reference it
        // took over from the old one.
        newGuide->position.start.SetReference(nullptr);
      }
      // Cutting at 38 characters leaves room for the suffix, so the name never exceeds 40.
      if (!newGuide->name.empty()) newGuide->name = newGuide->name.substr(0, 38) + "_1";
      bar->AddObject(newGuide);
      doc.Present(document::Presentation::ShowObject, newGuide);
    }
  int made = 0;
  for (QCut* cut : cuts) {
    auto* copy = new QCut(bar, *cut);
    const bool probed = cut->probeLinks[0] || cut->probeLinks[1] || cut->probeLinks[2] || cut->angularGroup;
    // Asked separately for each machining that has probe links or an angular group. Any answer but
    // yes clears these in the copy only; the original keeps them.
    if (probed && platform::Ui().MessageBox(GetMessageText("IDS_COPIA_LINK_TAST"), "Tornix",
                                            platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES) {
      std::fill(std::begin(copy->probeLinks), std::end(copy->probeLinks), 0);
      copy->angularGroup = 0;
      copy->angularGroupFlags = 0;
    }
    switch (r.mode) {
      case CopyRequest::kOppositeFace: PlaceOnOppositeFace(*copy, faceMode, r); break;
      case CopyRequest::kAlongX:
        if (newGuide) {
          newGuide->Mark();
          copy->position.start.SetReference(newGuide);
        } else if (r.offsetX) {
          copy->position.start.offset += r.x;
        } else {
          copy->position.start.SetFromText(r.xText, false);
        }
        break;
      case CopyRequest::kAlongW: copy->offsetW.offset += r.w; break;
      case CopyRequest::kAlongH: copy->offsetH.offset += r.h; break;
    }
    copy->EvaluateLav(1);
    bar->AddCut(copy);
    if (document::IsOrdered(*bar)) {
      document::SetGroupNumber(*copy, 0);
      // The list already includes the copy here: after four earlier machinings its order number is
      // 5, while the operation below gets the zero-based index 4.
      document::SetOrderNumber(*copy, static_cast<uint16_t>(bar->cuts.size()));
    }
    // An open program archive lists the copy among its operations.
    if (doc.app.programMode)
      document::AppendCutOperation(doc, static_cast<int16_t>(doc.GetCurrentBarIndex()),
                                   static_cast<int16_t>(bar->cuts.size() - 1));
    doc.m_shapes.CompileCut(*copy);
    doc.Present(document::Presentation::ShowObject, copy);
    ++made;
    if (r.join) {
      // The drilling and its copy become one machining through both faces.
      doc.m_selection = {cut, copy};
      doc.OnJoinMachinings();
    }
  }
  // Done once after the loop instead of for each copy. A bar that is not solid is also updated
  // when both cutting settings are on.
  if (doc.settings.cutFromSolid || (!bar->isSolid && doc.settings.cutPiece && doc.settings.cutPieceImmediately))
    doc.UpdatePieceSolid();
  doc.m_selection.clear();
  doc.SetModifiedFlag(true);
  doc.UpdateAllViewsEx(nullptr, document::kHintAll);
  return made;
}

// ---- the dialog ----------------------------------------------------------------------------

CCopiaLav::CCopiaLav(CCAMDoc& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
  setObjectName("CCopiaLav");
  const int unit = doc.settings.unit;
  // Without a parent there is no view, and picking a face then has no effect.
  if (parent) view_ = parent->findChild<view3d::CCAMOpenCascadeView*>();
  const auto edit = [this](int id) {
    auto* e = new QLineEdit(this);
    // The number as object name is what Control looks up.
    e->setObjectName(QString::number(id));
    return e;
  };
  const auto radio = [this](int id, const char* key) {
    auto* b = new QRadioButton(key, this);
    b->setObjectName(QString::number(id));
    // All radio buttons share one parent, and Qt would treat them as a single group. The mode and
    // the kind of X value are two independent choices, so the handlers keep each group exclusive
    // themselves.
    b->setAutoExclusive(false);
    return b;
  };
  const auto check = [this](int id, const char* key) {
    auto* b = new QCheckBox(key, this);
    b->setObjectName(QString::number(id));
    return b;
  };
  face_ = radio(1374, "IDS_FACCIA_OPPOSTA");
  distanceLabel_ = new QLabel("IDS_DISTANZA", this);
  distanceLabel_->setObjectName("1379");
  distance_ = edit(1371);
  pick_ = new QPushButton("IDS_SELEZIONA_FACCIA", this);
  pick_->setObjectName("1372");
  pick_->setCheckable(true);
  mirror_ = check(1373, "IDS_MIRROR_LAV");
  keepWH_ = check(1370, "IDS_PRESERVE_WH");
  alongX_ = radio(1375, "IDS_LUNGO_X");
  x_ = edit(1378);
  position_ = new QComboBox(this);
  position_->setObjectName("1419");
  position_->setEditable(true);
  offset_ = radio(1377, "IDS_OFFSET");
  newPosition_ = radio(1376, "IDS_NUOVA_QUOTA");
  alongW_ = radio(1380, "IDS_LUNGO_W");
  w_ = edit(1383);
  alongH_ = radio(1384, "IDS_LUNGO_H");
  h_ = edit(1387);
  auto* joining = new QGroupBox("IDS_UNIONE_LAVORAZIONI", this);
  join_ = check(1750, "IDS_UNISCI_OGNI_FORO_CON_SUA_COPIA");
  (new QVBoxLayout(joining))->addWidget(join_);
  auto* grid = new QGridLayout;
  grid->addWidget(face_, 0, 0);
  grid->addWidget(distanceLabel_, 0, 1);
  grid->addWidget(distance_, 0, 2);
  grid->addWidget(pick_, 0, 3);
  grid->addWidget(mirror_, 1, 1);
  grid->addWidget(keepWH_, 1, 2);
  grid->addWidget(alongX_, 2, 0);
  grid->addWidget(offset_, 2, 1);
  grid->addWidget(newPosition_, 2, 2);
  // The position's choices stand in the place of the offset.
  grid->addWidget(x_, 3, 1, 1, 2);
  grid->addWidget(position_, 3, 1, 1, 2);
  grid->addWidget(alongW_, 4, 0);
  grid->addWidget(new QLabel("IDS_OFFSET", this), 4, 1);
  grid->addWidget(w_, 4, 2);
  grid->addWidget(alongH_, 5, 0);
  grid->addWidget(new QLabel("IDS_OFFSET", this), 5, 1);
  grid->addWidget(h_, 5, 2);
  grid->addWidget(joining, 6, 0, 1, 4);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  FinishToolDialog(*this, *layout, "IDS_COPIA_LAV");
  // Puts the document into copy mode; accept and reject end it with ResetFunction.
  doc_.SetFunction(FUNCTION_COPY_LAV);

  position_->addItems({"MIN", "MID", "MAX"});
  if (const QBar* bar = doc.m_currentBar)
    for (size_t i = 0; i < bar->params.Size(); ++i) position_->addItem(ToQt("[" + bar->params.At(i).Name + "]"));
  const std::vector<QCut*> cuts = SelectedCuts(doc);
  // The first machining that rules a copy out disables it.
  if (std::any_of(cuts.begin(), cuts.end(), [](const QCut* c) { return c->alpha != 90 && c->alpha != 270; }))
    alongW_->setEnabled(false);
  // W asks for alpha 90 or 270 throughout and H for 0 or 180, so a mixed selection disables both.
  if (std::any_of(cuts.begin(), cuts.end(), [](const QCut* c) { return c->alpha != 0 && c->alpha != 180; }))
    alongH_->setEnabled(false);
  if (std::any_of(cuts.begin(), cuts.end(), [](const QCut* c) { return c->Lav.kind != 1; })) join_->setEnabled(false);
  // What the selection permits: the opposite face for machinings of one depth direction, none a
  // blade; along the bar for single positions whose guide is selected with them.
  doc_.UpdateSelectionFlags();
  copyFace_ = doc_.m_bCopyFlag;
  copyAlong_ = doc_.m_bCopyWithGuideFlag;
  face_->setEnabled(copyFace_);
  alongX_->setEnabled(copyAlong_);
  for (QWidget* w : std::initializer_list<QWidget*>{x_, position_, offset_, newPosition_, w_, h_}) w->setEnabled(false);
  // The opposite face wins when both kinds of copy are possible. With neither, a message appears
  // and OK later makes no copy.
  if (copyFace_) {
    face_->setChecked(true);
  } else if (copyAlong_) {
    alongX_->setChecked(true);
    EnableAlongX();
    EnableFaceControls(false);
  } else {
    EnableFaceControls(false);
    alongW_->setEnabled(false);
    alongH_->setEnabled(false);
    platform::Ui().MessageBox(GetMessageText("ERR_NESSUNA_COPIA_POSSIBILE"), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
  }
  mirror_->setChecked(true);
  keepWH_->setChecked(true);
  offset_->setChecked(true);
  faceMode_ = CopyFaceMode(doc);
  profilePoint_ = !cuts.empty() && cuts.front()->profilePointIndex != 0;
  // A copy on a profile point gets no point of its own, so there is no choice about its W and H
  // offsets.
  if (profilePoint_) keepWH_->setEnabled(false);
  // On a side of the bar the opposite face follows from the side.
  if (faceMode_ != 0)
    for (QWidget* w : std::initializer_list<QWidget*>{pick_, distance_, mirror_}) w->setEnabled(false);
  const QString zero = ToQt(LengthText(0, unit));
  for (QLineEdit* e : {distance_, x_, w_, h_}) e->setText(zero);
  position_->setEditText(zero);
  for (QRadioButton* mode : {face_, alongX_, alongW_, alongH_})
    connect(mode, &QRadioButton::clicked, this, [this, mode] { ChooseMode(mode); });
  for (QRadioButton* kind : {offset_, newPosition_})
    connect(kind, &QRadioButton::clicked, this, [this, kind] {
      // Clicking a button that is already on would switch it off, as Qt's exclusivity is disabled;
      // setting both states here turns it back on. setChecked emits no clicked signal, so this
      // handler is not entered again.
      offset_->setChecked(kind == offset_);
      newPosition_->setChecked(kind == newPosition_);
      ShowXField();
    });
  connect(pick_, &QPushButton::clicked, this, &CCopiaLav::PickFace);
  ShowXField();
  // The dialog opens on the offset along X, and the focus on the distance.
  distance_->setFocus();
  PlaceToolDialog(*this, parent, kCopySection);
}

// The application's pick target must not keep pointing at a destroyed dialog.
CCopiaLav::~CCopiaLav() { EndPick(); }

void CCopiaLav::EnableFaceControls(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{keepWH_, mirror_, distance_, distanceLabel_, pick_}) w->setEnabled(on);
}

void CCopiaLav::EnableAlongX() {
  x_->setEnabled(true);
  position_->setEnabled(true);
  offset_->setEnabled(true);
  // A new position is offered for one object, for machinings that stand at one place, or for
  // machinings placed from one guide.
  const std::vector<QCut*> cuts = SelectedCuts(doc_);
  newPosition_->setEnabled(doc_.m_selection.size() == 1 || NewPositionOffered(cuts) || CommonGuide(doc_));
}

void CCopiaLav::ChooseMode(QRadioButton* mode) {
  // A pick left running would still make a copy when a face is clicked, though the user has moved
  // to another mode.
  EndPick();
  for (QRadioButton* other : {face_, alongX_, alongW_, alongH_}) other->setChecked(other == mode);
  EnableFaceControls(mode == face_);
  // The call above enables the face controls as a block, so the limits found in the constructor
  // have to be applied again, here and in the next line.
  if (mode == face_ && faceMode_ != 0)
    for (QWidget* w : std::initializer_list<QWidget*>{pick_, distance_, mirror_}) w->setEnabled(false);
  if (mode == face_ && profilePoint_) keepWH_->setEnabled(false);
  for (QWidget* w : std::initializer_list<QWidget*>{x_, position_, offset_, newPosition_}) w->setEnabled(false);
  if (mode == alongX_) EnableAlongX();
  w_->setEnabled(mode == alongW_);
  h_->setEnabled(mode == alongH_);
}

void CCopiaLav::ShowXField() {
  x_->setVisible(offset_->isChecked());
  position_->setVisible(!offset_->isChecked());
  // The offset's text is carried into the position field at each call, replacing what stood there;
  // nothing is carried back.
  position_->setEditText(x_->text());
}

QWidget* CCopiaLav::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

// Collects all values whatever the mode; the copying uses those that belong to it. With no mode
// button checked the result is a copy along X.
CopyRequest CCopiaLav::Request() const {
  const int unit = doc_.settings.unit;
  CopyRequest r;
  r.mode = face_->isChecked()     ? CopyRequest::kOppositeFace
           : alongW_->isChecked() ? CopyRequest::kAlongW
           : alongH_->isChecked() ? CopyRequest::kAlongH
                                  : CopyRequest::kAlongX;
  r.distance = TypedLength(FromQt(distance_->text()), unit);
  // On a side of the bar the mirror box is disabled but may still be checked, so its state is
  // ignored there.
  r.mirror = faceMode_ == 0 && mirror_->isChecked();
  r.keepWH = keepWH_->isChecked();
  r.join = join_->isEnabled() && join_->isChecked();
  r.offsetX = offset_->isChecked();
  r.x = TypedLength(FromQt(x_->text()), unit);
  // Kept as text, because it may be a word such as MID or a bracketed parameter name and not just
  // a number.
  r.xText = FromQt(position_->currentText());
  r.w = TypedLength(FromQt(w_->text()), unit);
  r.h = TypedLength(FromQt(h_->text()), unit);
  return r;
}

void CCopiaLav::PickFace() {
  // The button works as a toggle: a second click during a pick ends it.
  if (picking_ || !view_) {
    EndPick();
    return;
  }
  // Planar faces of the piece alone are picked; the view measures the distance to the one picked.
  selection_.Activate(view_, TopAbs_FACE);
  // The handle is kept as a member because the context needs this same filter object to remove it
  // again.
  planes_ = new StdSelect_FaceFilter(StdSelect_Plane);
  view_->Scene().Context()->AddFilter(planes_);
  // The same number that OnViewPick expects as its first argument.
  doc_.m_nSelectionFilter = 4096;
  view3d::AppPickTargets().dialog = this;
  picking_ = true;
  pick_->setChecked(true);
}

// May be called repeatedly: without a running pick it does no more than deregister the dialog. It
// undoes only its own settings, so another dialog's target or another selection filter stays in
// place.
void CCopiaLav::EndPick() {
  if (view3d::AppPickTargets().dialog == this) view3d::AppPickTargets().dialog = nullptr;
  if (!picking_) return;
  picking_ = false;
  pick_->setChecked(false);
  if (doc_.m_nSelectionFilter == 4096) doc_.m_nSelectionFilter = 0;
  // The view is held by a QPointer, which turns null if the view is destroyed first; there is then
  // no context to restore.
  if (!view_) return;
  if (!planes_.IsNull()) view_->Scene().Context()->RemoveFilter(planes_);
  planes_.Nullify();
  selection_.Restore(view_);
}

void CCopiaLav::OnViewPick(int wParam, intptr_t lParam) {
  // Ignores other messages and distances that are zero or negative.
  if (wParam != 4096 || lParam <= 0) return;
  const double mm = static_cast<double>(lParam) / 1000;
  // A value of 12500 is 12.5 mm, shown as 12.5 or, in inches, as 0.492126. Request reads the
  // distance back from this text, so it carries the same rounding.
  distance_->setText(ToQt(platform::FormatGeneral(doc_.settings.unit != 0 ? mm * 0.039370078740157 : mm, 6)));
  ShowXField();
  // The copy is made once the view has finished with the pick.
  QMetaObject::invokeMethod(this, &CCopiaLav::accept, Qt::QueuedConnection);
}

void CCopiaLav::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  RememberToolDialogPlace(*this, event->pos(), placed_, kCopySection);
}

void CCopiaLav::accept() {
  // Ends the pick first, so the view's normal selection is restored before the copying changes the
  // document and the scene.
  EndPick();
  if (copyFace_ || copyAlong_) CopySelectedMachinings(doc_, Request());
  doc_.ResetFunction();
}

// Leaves the document unchanged, but still has to undo the pick and the copy mode.
void CCopiaLav::reject() {
  EndPick();
  doc_.ResetFunction();
}

}  // namespace ui
