/*
 * Shows the current piece's profile in a fixed-height panel and turns clicks into actions on the
 * document. Refresh copies the profile's names, the preview path and the lock count into members
 * and asks for a repaint; paintEvent draws from those members. Painting and Click take their
 * rectangles from the same Geometry, so what is drawn and what is hit agree. Work outside the
 * panel goes through replaceable functions that may be empty and are tested before use. The
 * document is held as a plain pointer, so it must outlive its use here, and Refresh must run again
 * when the current piece changes.
 */
#include "ui/profile_candidates.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "document/command_map.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"

namespace ui {

namespace {

QString Text(const char* key) { return QString::fromStdString(GetMessageText(key)); }

// Three nested fills make a raised edge: the light one stays visible on the left and top, the dark
// one on the right and bottom, each one pixel wide. This is only a picture, not a widget, so a
// click on it arrives at the panel.
void DrawPanelButton(QPainter& p, const QColor& colour, const QString& text, const QRect& r) {
  const QPalette pal;
  p.fillRect(r, pal.color(QPalette::Light));
  p.fillRect(r.adjusted(1, 1, 0, 0), pal.color(QPalette::Dark));
  p.fillRect(r.adjusted(1, 1, -1, -1), colour);
  p.setPen(pal.color(QPalette::ButtonText));
  p.drawText(r, Qt::AlignCenter, text);
}

}  // namespace

// A QRect built from two points includes both corners, so the preview is 121 pixels square. In a
// panel 300 wide and 200 high at the origin, C is 149 and the preview covers x 89 to 209 and y 76
// to 196.
CandidatePanelGeometry::CandidatePanelGeometry(const QRect& panel, int w) {
  const int L = panel.left(), T = panel.top(), R = panel.right(), B = panel.bottom(), C = (L + R) / 2;
  preview = QRect(QPoint(C - 60, B - 123), QPoint(C + 60, B - 3));
  series = QRect(QPoint(L + w + 12, T + 10), QPoint(C + 5, T + 29));
  // This constructor takes a width and height instead of a second corner; the width is borrowed
  // from the series field so that the two stay aligned.
  code = QRect(L + w + 12, T + 32, series.width(), 20);
  remove = QRect(QPoint(C + 55, T + 11), QPoint(R - 3, T + 29));
  setDefault = QRect(QPoint(C + 55, T + 33), QPoint(R - 3, T + 51));
  previous = QRect(QPoint(L + 5, B - 74), QPoint(L + 33, B - 46));
  next = QRect(QPoint(R - 33, B - 74), QPoint(R - 5, B - 46));
  count = QRect(QPoint(L + 48, T + 58), QPoint(R - 48, T + 74));
  lock = QRect(QPoint(L + 20, T + 58), QPoint(L + 40, T + 78));
}

CProfileCandidatePanel::CProfileCandidatePanel(QWidget* parent) : QWidget(parent) {
  setObjectName("CandidatePanel");
  // Some parts are measured from the top and others from the bottom, so the height keeps them
  // apart: at 200 the count line ends at row 74 and the preview starts at row 76.
  setFixedHeight(kHeight);
  setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  for (QLineEdit** edit : {&series_, &code_}) {
    *edit = new QLineEdit(this);
    (*edit)->setReadOnly(true);
    (*edit)->setAlignment(Qt::AlignCenter);
  }
  series_->setObjectName("series");
  code_->setObjectName("code");
  series_->setText("SERIE");
  code_->setText("CODICE");
}

bool CProfileCandidatePanel::Wanted(const CCAMDoc* doc, bool automaticRotation) {
  return doc && automaticRotation && doc->m_currentBar && !doc->m_currentBar->stepFile.empty();
}

void CProfileCandidatePanel::Refresh(const CCAMDoc* doc) {
  // Click later runs commands on the document through this pointer, which is why the const is
  // dropped.
  doc_ = const_cast<CCAMDoc*>(doc);
  // Without identification every piece has no candidate.
  candidates_ = 0;
  chosen_ = 0;
  const QBar* bar = doc ? doc->m_currentBar : nullptr;
  if (bar && bar->profile) {
    // No separator is added after the folder, so dxfFolder must already end with one.
    previewFile_ = doc->settings.dxfFolder + bar->profile->series + "\\" + bar->profile->code + ".dxf";
    series_->setText(QString::fromStdString(bar->profile->series));
    code_->setText(QString::fromStdString(bar->profile->code));
  } else {
    previewFile_.clear();
    series_->clear();
    code_->clear();
  }
  series_->setEnabled(true);
  code_->setEnabled(true);
  // Calling an empty std::function throws, so the counter is tested first; without a document,
  // piece, profile or counter the count is 0 and no padlock is drawn.
  lockHolders_ = doc && bar && bar->profile && LockHolderCounter() ? LockHolderCounter()(*doc) : 0;
  update();
}

QColor CProfileCandidatePanel::PreviewBackground() const {
  return candidates_ > 0 ? QColor(Qt::white) : QColor(180, 252, 249);
}

QString CProfileCandidatePanel::CountText() const {
  if (candidates_ > 0) return QString("%1  %2  %3").arg(chosen_ + 1).arg(Text("IDS_OF")).arg(candidates_);
  return Text("IDS_NO_PROFILE_CANDIDATES");
}

// The wider of the two translated labels decides, so both fields start in the same column and
// neither label runs into its field.
int CProfileCandidatePanel::LabelWidth() const {
  const QFontMetrics m(font());
  return std::max(m.horizontalAdvance(Text("IDS_SERIE")), m.horizontalAdvance(Text("IDS_CODICE")));
}

CandidatePanelGeometry CProfileCandidatePanel::Geometry() const { return CandidatePanelGeometry(rect(), LabelWidth()); }

void CProfileCandidatePanel::resizeEvent(QResizeEvent*) {
  const CandidatePanelGeometry g = Geometry();
  series_->setGeometry(g.series);
  code_->setGeometry(g.code);
}

void CProfileCandidatePanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette pal = palette();
  const QColor face = pal.color(QPalette::Button);
  p.fillRect(rect(), face);
  const CandidatePanelGeometry g = Geometry();
  // The preview in a sunken frame.
  const QRect frame = g.preview.adjusted(-2, -2, 2, 2);
  p.fillRect(frame, pal.color(QPalette::Dark));
  p.fillRect(frame.adjusted(1, 1, 0, 0), pal.color(QPalette::Light));
  p.fillRect(g.preview, PreviewBackground());
  p.setPen(pal.color(QPalette::WindowText));
  if (!previewFile_.empty())
    p.drawText(g.preview.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWrapAnywhere, code_->text());
  // drawText at a point places the baseline there; adding the ascent puts the top of the text at
  // the given height.
  p.drawText(QPoint(6, 12 + p.fontMetrics().ascent()), Text("IDS_SERIE"));
  p.drawText(QPoint(6, 36 + p.fontMetrics().ascent()), Text("IDS_CODICE"));
  p.drawText(g.count, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
             p.fontMetrics().elidedText(CountText(), Qt::ElideRight, g.count.width()));
  if (candidates_ > 0) {
    DrawPanelButton(p, face, Text("IDS_DELETE"), g.remove);
    DrawPanelButton(p, face, Text("IDS_SET_AS_DEFAULT"), g.setDefault);
  }
  const QColor green(0, 127, 0);
  // Green marks an arrow that has somewhere to go: with three candidates and chosen_ at 0 only the
  // right one is green.
  DrawPanelButton(p, candidates_ >= 2 && chosen_ > 0 ? green : face, "<", g.previous);
  DrawPanelButton(p, candidates_ >= 2 && chosen_ < candidates_ - 1 ? green : face, ">", g.next);
  if (lockHolders_ > 0) {
    // A padlock: other stations work on this piece's entry.
    const QRect body = g.lock.adjusted(2, 8, -2, 0);
    p.setPen(QPen(QColor(160, 0, 0), 2));
    // Qt measures arc angles in sixteenths of a degree, so this is the upper half circle.
    p.drawArc(g.lock.adjusted(5, 1, -5, -8), 0, 180 * 16);
    p.fillRect(body, QColor(160, 0, 0));
  }
}

// The local static is one function shared by all panels; returning a reference lets the program
// assign it.
std::function<bool(CCAMDoc&, QWidget*)>& CProfileCandidatePanel::AssociationOpener() {
  static std::function<bool(CCAMDoc&, QWidget*)> opener;
  return opener;
}

std::function<int(const CCAMDoc&)>& CProfileCandidatePanel::LockHolderCounter() {
  static std::function<int(const CCAMDoc&)> counter;
  return counter;
}

std::function<void(CCAMDoc&, QWidget*)>& CProfileCandidatePanel::SectionLocksOpener() {
  static std::function<void(CCAMDoc&, QWidget*)> opener;
  return opener;
}

// The result tells whether the point was inside the panel, not whether something happened: a click
// while another function is active is swallowed and still gives true.
bool CProfileCandidatePanel::Click(const QPoint& at) {
  if (!rect().contains(at)) return false;
  if (!doc_ || !doc_->m_currentBar || doc_->m_nFunction != FUNCTION_NONE) return true;
  const CandidatePanelGeometry g = Geometry();
  if (g.lock.contains(at)) {
    if (lockHolders_ > 0 && SectionLocksOpener()) {
      SectionLocksOpener()(*doc_, window());
      // The number of holders may have changed while the dialog was open, so it is counted again.
      Refresh(doc_);
    }
    return true;
  }
  // The arrows, delete and set-as-default work on candidates: there are none to step through.
  if (!g.preview.contains(at)) return true;
  // A drawing saved under a provisional series is compared with the library and associated
  // with one of its profiles, or renamed into it.
  if (AssociationOpener() && AssociationOpener()(*doc_, window())) {
  } else if (candidates_ == 0) {
    doc_->Execute(document::ID_PROFILE_OPEN);
  }
  return true;
}

void CProfileCandidatePanel::mousePressEvent(QMouseEvent* e) { Click(e->position().toPoint()); }

}  // namespace ui
