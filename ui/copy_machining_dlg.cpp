#include "ui/copy_machining_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "document/cam_doc.h"
#include "document/piece_order.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "ui/program_ini.h"
#include "ui/qt_ui_service.h"
#include "ui/ui_helpers.h"

namespace ui {

namespace {

constexpr const char* kCopySection = "DLGCOPIALAV";
constexpr int kUnplaced = -999999;

std::string LengthText(double value, int unit) {
  return platform::FormatGeneral(unit != 0 ? value / 25.4 : value, 6) + (unit != 0 ? " in" : " mm");
}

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
    return v.offset == first.offset && v.numerator == first.numerator && v.denominator == first.denominator;
  });
}

void NegateRow(MultiVector& row) {
  for (Vector* v : {&row.start, &row.endV}) {
    v->offset = -v->offset;
    v->numerator = -v->numerator;
  }
}

double TurnedAlpha(double alpha) {
  alpha += 180;
  return alpha >= 270 ? alpha - 360 : alpha;
}

void PlaceOnOppositeFace(QCut& copy, int faceMode, const CopyRequest& r) {
  copy.twistAngle1 = -copy.twistAngle1;
  copy.twistAngle2 = -copy.twistAngle2;
  if (faceMode == 1 || faceMode == 2) {
    // The other side of the bar: the same place along the bar, seen from the other end.
    copy.alpha = TurnedAlpha(copy.alpha);
    copy.UpdateAxisDirections(false);
    if (copy.sideCode == 1 || copy.sideCode == 2) copy.sideCode = 3 - copy.sideCode;
    NegateRow(copy.sectionRepeat);
    Vector& x = copy.position.start;
    if (x.reference && !x.reference->IsAbsolute()) {
      x.offset = -x.offset;
      x.numerator = -x.numerator;
    } else {
      x.offset = -x.offset;
      if (std::fabs(x.denominator) < 0.01) x.denominator = 1;
      x.numerator = x.denominator - x.numerator;
    }
    copy.Lav.headAngle = 360 - copy.Lav.headAngle;
  } else if (r.mirror && copy.profilePointIndex != 0) {
    copy.alpha += 180;
    copy.UpdateAxisDirections(false);
    NegateRow(copy.sectionRepeat);
    const double* depth = copy.depthRepeat.start.dir;
    copy.offsetW.offset += r.distance * depth[2];
    copy.offsetH.offset += r.distance * depth[1];
    copy.Lav.headAngle = 360 - copy.Lav.headAngle;
  } else {
    copy.depthRepeat.start.offset -= r.distance;
    copy.depthRepeat.endV.offset -= r.distance;
  }
  if (copy.tools[0].onHolder)
    platform::Ui().MessageBox(GetMessageText("IDS_SEL_UTENSILE_OPPOSTO"), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
}

}  // namespace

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
  dialog.adjustSize();
  if (x != kUnplaced && y != kUnplaced)
    dialog.move(x, y);
  else if (parent)
    dialog.move(parent->mapToGlobal(QPoint(parent->width() - dialog.width(), 32)));
  else
    dialog.move(300, 200);
}

void RememberToolDialogPlace(const QDialog& dialog, const QPoint& position, bool& placed, const char* section) {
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
  return unit != 0 ? value * 25.4 : value;
}

int CopyFaceMode(const CCAMDoc& doc) {
  const std::vector<QCut*> cuts = SelectedCuts(doc);
  if (cuts.empty()) return 0;
  const QCut& c = *cuts.front();
  if (c.sideCode == 1 || (c.alpha == 0 && c.beta == 90) || (c.alpha == 180 && c.beta == -90)) return 1;
  if (c.sideCode == 2 || (c.alpha == 0 && c.beta == -90) || (c.alpha == 180 && c.beta == 90)) return 2;
  return 0;
}

int CopySelectedMachinings(CCAMDoc& doc, const CopyRequest& r) {
  QBar* bar = doc.m_currentBar;
  if (!bar) return 0;
  const int faceMode = CopyFaceMode(doc);
  const std::vector<QCut*> cuts = SelectedCuts(doc);
  // One new guide for machinings that all stand on one: the copies stand on the new one.
  QRLine* newGuide = nullptr;
  if (r.mode == CopyRequest::kAlongX)
    if (QRLine* guide = SharedGuide(cuts)) {
      newGuide = new QRLine(*guide, bar);
      if (r.offsetX) {
        newGuide->position.start.offset += r.x;
      } else {
        newGuide->position.start.SetFromText(r.xText, false);
        newGuide->position.start.SetReference(nullptr);
      }
      if (!newGuide->name.empty()) newGuide->name = newGuide->name.substr(0, 38) + "_1";
      bar->AddObject(newGuide);
      doc.Present(document::Presentation::ShowObject, newGuide);
    }
  int made = 0;
  for (QCut* cut : cuts) {
    auto* copy = new QCut(bar, *cut);
    const bool probed = cut->probeLinks[0] || cut->probeLinks[1] || cut->probeLinks[2] || cut->angularGroup;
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
      document::SetOrderNumber(*copy, static_cast<uint16_t>(bar->cuts.size()));
    }
    doc.m_shapes.CompileCut(*copy);
    doc.Present(document::Presentation::ShowObject, copy);
    ++made;
  }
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
  const auto edit = [this](int id) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::number(id));
    return e;
  };
  const auto radio = [this](int id, const char* key) {
    auto* b = new QRadioButton(key, this);
    b->setObjectName(QString::number(id));
    b->setAutoExclusive(false);
    return b;
  };
  const auto check = [this](int id, const char* key) {
    auto* b = new QCheckBox(key, this);
    b->setObjectName(QString::number(id));
    return b;
  };
  face_ = radio(1374, "IDS_FACCIA_OPPOSTA");
  distance_ = edit(1371);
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
  join_ = check(1750, "IDS_UNISCI_OGNI_FORO_CON_SUA_COPIA");
  // Joining is not part of this program yet.
  join_->setEnabled(false);
  auto* grid = new QGridLayout;
  grid->addWidget(face_, 0, 0);
  grid->addWidget(new QLabel("IDS_DISTANZA", this), 0, 1);
  grid->addWidget(distance_, 0, 2);
  grid->addWidget(mirror_, 1, 1);
  grid->addWidget(keepWH_, 1, 2);
  grid->addWidget(alongX_, 2, 0);
  grid->addWidget(offset_, 2, 1);
  grid->addWidget(newPosition_, 2, 2);
  grid->addWidget(x_, 3, 1);
  grid->addWidget(position_, 3, 2);
  grid->addWidget(alongW_, 4, 0);
  grid->addWidget(w_, 4, 1);
  grid->addWidget(alongH_, 5, 0);
  grid->addWidget(h_, 5, 1);
  grid->addWidget(join_, 6, 0, 1, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  FinishToolDialog(*this, *layout, "IDS_COPIA_LAV");
  doc_.SetFunction(FUNCTION_COPY_LAV);

  position_->addItems({"MIN", "MID", "MAX"});
  const std::vector<QCut*> cuts = SelectedCuts(doc);
  for (const QCut* c : cuts) {
    if (c->alpha != 90 && c->alpha != 270) alongW_->setEnabled(false);
    if (c->alpha != 0 && c->alpha != 180) alongH_->setEnabled(false);
  }
  sharedGuide_ = SharedGuide(cuts) != nullptr;
  newPosition_->setEnabled(NewPositionOffered(cuts));
  face_->setChecked(true);
  mirror_->setChecked(true);
  keepWH_->setChecked(true);
  offset_->setChecked(true);
  faceMode_ = CopyFaceMode(doc);
  // On a side of the bar the opposite face follows from the side; elsewhere the mirror needs
  // the machining's profile point.
  const bool generalFace = faceMode_ == 0;
  distance_->setEnabled(generalFace);
  mirror_->setEnabled(generalFace && !cuts.empty() && cuts.front()->profilePointIndex != 0);
  mirror_->setChecked(mirror_->isEnabled());
  keepWH_->setEnabled(false);
  const QString zero = ToQt(LengthText(0, unit));
  for (QLineEdit* e : {distance_, x_, w_, h_}) e->setText(zero);
  position_->setEditText(zero);
  for (QRadioButton* mode : {face_, alongX_, alongW_, alongH_})
    connect(mode, &QRadioButton::clicked, this, [this, mode] {
      for (QRadioButton* other : {face_, alongX_, alongW_, alongH_}) other->setChecked(other == mode);
      ShowMode();
    });
  for (QRadioButton* kind : {offset_, newPosition_})
    connect(kind, &QRadioButton::clicked, this, [this, kind] {
      offset_->setChecked(kind == offset_);
      newPosition_->setChecked(kind == newPosition_);
      ShowMode();
    });
  ShowMode();
  PlaceToolDialog(*this, parent, kCopySection);
}

void CCopiaLav::ShowMode() {
  const bool face = face_->isChecked(), x = alongX_->isChecked();
  distance_->setEnabled(face && faceMode_ == 0);
  x_->setEnabled(x);
  position_->setEnabled(x);
  offset_->setEnabled(x);
  w_->setEnabled(alongW_->isChecked());
  h_->setEnabled(alongH_->isChecked());
  x_->setVisible(offset_->isChecked());
  position_->setVisible(!offset_->isChecked());
}

QWidget* CCopiaLav::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

CopyRequest CCopiaLav::Request() const {
  const int unit = doc_.settings.unit;
  CopyRequest r;
  r.mode = face_->isChecked()     ? CopyRequest::kOppositeFace
           : alongW_->isChecked() ? CopyRequest::kAlongW
           : alongH_->isChecked() ? CopyRequest::kAlongH
                                  : CopyRequest::kAlongX;
  r.distance = TypedLength(FromQt(distance_->text()), unit);
  r.mirror = mirror_->isEnabled() && mirror_->isChecked();
  r.offsetX = offset_->isChecked();
  r.x = TypedLength(FromQt(x_->text()), unit);
  r.xText = FromQt(position_->currentText());
  r.w = TypedLength(FromQt(w_->text()), unit);
  r.h = TypedLength(FromQt(h_->text()), unit);
  return r;
}

void CCopiaLav::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  RememberToolDialogPlace(*this, event->pos(), placed_, kCopySection);
}

void CCopiaLav::accept() {
  CopySelectedMachinings(doc_, Request());
  doc_.ResetFunction();
}

void CCopiaLav::reject() { doc_.ResetFunction(); }

}  // namespace ui
