// The guide dialogs' logic and the texts of guides.
#include "wizard/guides.h"

#include <algorithm>
#include <cmath>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "model/points.h"
#include "model/qbar.h"
#include "model/qrline.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "wizard/wizard_pages.h"

namespace wizard {

namespace {

void Tell(const char* key) {
  platform::Ui().MessageBox(GetMessageText(key), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
}

std::string WithoutQuestionMarks(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '?'), text.end());
  return text;
}

double X(const CyberSpace& o) {
  std::unique_ptr<Pnt3d> p = o.NewPnt3d();
  return p ? p->x : 0;
}

}  // namespace

GuideEditor::GuideEditor(CCAMDoc& doc, QRLine& guide) : doc_(doc), guide_(guide), editing_(doc.EditingGuide()) {
  // Only a guide being edited can open in named mode; a new one starts as positioned.
  mode_ = editing_ && guide.IsNamedLine() ? kNamed : kPositioned;
  // The question mark that flags a named default is hidden from the boxes; Ok puts it back in
  // named mode.
  value = defaultValue = WithoutQuestionMarks(guide.position.start.GetText(false));
  name = guide.name;
}

bool GuideEditor::InY() const { return guide_.kind == 1; }

void GuideEditor::SetMode(int mode) {
  mode_ = mode == kNamed ? kNamed : kPositioned;
  confirmed_ = false;
}

std::string GuideEditor::OkText() const { return confirmed_ ? GetMessageText("IDS_FINE") : ">>"; }

GuideEditor::OkResult GuideEditor::Ok() {
  const std::string text = std::string(platform::Trim(mode_ == kNamed ? defaultValue : value)).substr(0, 20);
  if (mode_ == kNamed && platform::Trim(name).empty()) {
    Tell("IDS_RICHIESTO_PROMPT");
    return OkResult::Refused;
  }
  Vector& start = guide_.position.start;
  // A question mark typed in positioned mode makes the guide a named one: "?150" goes into start,
  // but nothing is confirmed, so a further OK is needed to apply it.
  if (mode_ == kPositioned && text.find('?') != std::string::npos) {
    start.SetFromText(text, true);
    mode_ = kNamed;
    confirmed_ = false;
    doc_.RedrawCurrentObject(guide_.id, false, 0);
    return OkResult::SwitchedToNamed;
  }
  QBar* bar = guide_.bar;
  // The text is parsed into a scratch vector first, so a refusal below leaves the guide's own
  // start as it was.
  Vector probe(bar);
  const int parsed = probe.SetFromText(text, mode_ == kNamed);
  if (text.empty() || (mode_ == kPositioned && parsed != 0)) {
    Tell("IDS_GUIDA_VALORE_ERRATO");
    return OkResult::Refused;
  }
  // In this mode the guide must lie in the first half of the bar: with a length of 6000, 2999
  // passes and 3000 is refused.
  if (bar && bar->lavOrdinateMode == 1 && probe.EvaluateValue() >= bar->length / 2) {
    Tell("IDS_AUTOMATIC_LDT_GUIDE_VALUE");
    return OkResult::Refused;
  }
  guide_.position.mode = 0;
  if (mode_ == kNamed) {
    guide_.name = std::string(platform::Trim(name)).substr(0, 40);
    // The stored default carries the question mark: "150" becomes "?150", and text that has one
    // already is kept.
    start.SetFromText(text.find('?') != std::string::npos ? text : "?" + text, true);
  } else {
    start.SetFromText(text, false);
    guide_.name.clear();
  }
  if (InY()) start.SetDirection(0, std::cos(guide_.angle), -std::sin(guide_.angle));
  // A second OK runs through the same checks and writes again before it gets here; with confirmed_
  // still set it skips the redraw and finishes.
  if (!confirmed_) {
    doc_.Present(document::Presentation::ShowObject, &guide_);
    doc_.RedrawCurrentObject(guide_.id, true, document::kHintObjectChanged);
    confirmed_ = true;
    return OkResult::Applied;
  }
  doc_.InsertGuide(&guide_, false);
  return OkResult::Finished;
}

void GuideEditor::Cancel() { doc_.InsertGuide(&guide_, true); }

bool GuideEditor::PickGuide(QRLine& candidate) {
  MultiVector& position = guide_.position;
  if (&candidate == &guide_ || position.start.reference == &candidate) return false;
  // A reference back to this guide would make the two measure from each other.
  const bool circular = candidate.position.start.reference == &guide_ || candidate.position.endV.reference == &guide_;
  if (circular || candidate.kind != guide_.kind) {
    platform::Ui().MessageBox(GetMessageText("IDS_COULD_LINK_TO_SEL_GUIDE"), "", platform::MB_ICONWARNING);
    return false;
  }
  if (!AskAboutGuide(InY() ? "IDS_CONFIRM_LINE_RIF_LLINE" : "IDS_CONFIRM_LINE_RIF_VLINE", candidate)) return false;
  if (!position.start.SetReference(&candidate)) {
    platform::Ui().MessageBox(GetMessageText("IDS_COULD_LINK_TO_SEL_GUIDE"), "", platform::MB_ICONWARNING);
    return false;
  }
  // endV follows only once start has accepted the reference.
  if (InY()) position.endV.SetReference(&candidate);
  // The boxes show the new reference in use.
  stored_ = nullptr;
  confirmed_ = false;
  return true;
}

bool GuideEditor::PickPoint(double x, double y, double z) {
  if (!InY()) return false;
  MultiVector& position = guide_.position;
  // With mode -1 the text becomes "0", so the guide starts with no distance from the picked point.
  if (position.mode == -1) {
    position.mode = 0;
    position.start.SetFromText("0", false);
  }
  // View axes to bar axes: a pick at (100, -20, 30) makes the point (100, 30, 20).
  auto* point = new QPoint3d(guide_.bar, x, z, -y);
  guide_.bar->AddObject(point);
  position.start.SetReference(point);
  position.endV.SetReference(point);
  doc_.UpdateAllViewsEx(nullptr, 0);
  confirmed_ = false;
  return true;
}

void GuideEditor::ToggleProfileAnchor(bool width) {
  Vector& start = guide_.position.start;
  // The present state is read from the reference, by flags or by anchor codes according to its
  // type; with no reference it counts as not relative, so the toggle asks for relative.
  const CyberSpace* ref = start.reference;
  bool relative = false;
  if (ref && ref->GetType() == OT_QPOINT3D) {
    relative = static_cast<const QPoint3d*>(ref)->flags & (width ? PT_REL_W : PT_REL_H);
  } else if (ref && ref->GetType() == OT_QPOINT2D) {
    const auto* p = static_cast<const QPoint2d*>(ref);
    relative = width ? p->zf.GetAnchorCode() == 3 : p->yf.GetAnchorCode() == 2;
  }
  const int state = relative ? 0 : 1;
  // Height goes first and width second; -1 fills the place of the one not being toggled.
  start.SetReferenceRelativeToProfile(width ? -1 : state, width ? state : -1);
  doc_.RedrawCurrentObject(guide_.id, true, 3);
}

std::string GuideEditor::OriginText() const {
  // A reference put aside still gives the text, so the box keeps its label while the guide
  // measures from the origin.
  const CyberSpace* ref = stored_ ? stored_ : guide_.position.start.reference;
  if (ref && ref->GetType() == OT_QRLINE)
    return platform::Format("%s #%d", GetMessageText("IDS_X_DA_GUIDA_CORTO").c_str(), ref->GetSequenceNumber());
  // A reference less than 0.001 along x reads as the origin, which also makes OriginEnabled false.
  if (!ref || X(*ref) < 0.001) return GetMessageText("IDS_DA_ORIGINE");
  return "Ref.: P(x=" + platform::FormatFixed(X(*ref), 1) + ")";
}

bool GuideEditor::OriginEnabled() const { return OriginText() != GetMessageText("IDS_DA_ORIGINE"); }

void GuideEditor::ToggleOrigin() {
  Vector& start = guide_.position.start;
  // The reference moves between start and stored_, so a second toggle restores it. While stored_
  // is set the guide measures from the origin.
  if (stored_) {
    start.SetReference(stored_);
    stored_ = nullptr;
  } else {
    stored_ = start.reference;
    start.SetReference(nullptr);
  }
  confirmed_ = false;
  doc_.RedrawCurrentObject(guide_.id, false, 0);
}

FreeGuideEditor::FreeGuideEditor(CCAMDoc& doc, QRLineAbs& line)
    : w1(line.startPoint.z), h1(line.startPoint.y), w2(line.endPoint.z), h2(line.endPoint.y), doc_(doc), line_(line) {}

bool FreeGuideEditor::Finish() {
  // Checked before anything is written, so a refused line keeps its earlier points.
  if (std::hypot(w2 - w1, h2 - h1) < 1e-6) {
    Tell("IDS_GUIDA_PUNTI_COINCIDENTI");
    return false;
  }
  line_.startPoint.z = w1, line_.startPoint.y = h1;
  line_.endPoint.z = w2, line_.endPoint.y = h2;
  doc_.Present(document::Presentation::ShowObject, &line_);
  doc_.EndNewRLineAbs(0);
  return true;
}

void FreeGuideEditor::Cancel() { doc_.EndNewRLineAbs(1); }

std::string GuideDimensionText(const QRLine& guide, int unit) {
  // Inches for every unit setting but 0: no setting means millimetres multiplied by 25.4.
  const double k = unit != 0 ? 0.039370078740157 : 1.0;
  const CyberSpace* ref = guide.position.start.reference;
  const double x = X(guide);
  // Shown in the view: the dot whatever the user's locale, as the stored files write it.
  if (ref && ref->GetType() == OT_QRLINE) return platform::FormatFixed((x - X(*ref)) * k, 1);
  // A reference to another guide has already taken precedence over the name. At x 254 in inches, a
  // guide named A shows "A=10.0".
  if (!guide.name.empty()) return guide.name + "=" + platform::FormatFixed(x * k, 1);
  return platform::FormatFixed(x * k, 1);
}

}  // namespace wizard
