/*
 * Creates, copies, resets and describes the guide lines of a bar. A parametric guide takes its
 * place from a position that may refer to another guide, while a free guide simply holds two end
 * points. Both pass their bar on to the parts they hold, so the bar must be changed through SetBar
 * and not by assigning the field.
 */
#include "qrline.h"

#include "model_env.h"
#include "platform/text.h"
#include "qbar.h"

QRLine::QRLine(QBar* bar_) : CyberSpace(bar_), position(bar_) {
  // Lets code that climbs the containers, such as the self-reference test in Vector::SetReference,
  // arrive at this guide.
  position.container = this;
  number = -1;
  Reset();
}

QRLine::QRLine(const QRLine& o, QBar* bar_) : QRLine(bar_ ? bar_ : o.bar) {
  flags = o.flags;
  position.CopyFrom(o.position);
  // Has to follow CopyFrom, because copying a vector also takes over the source's bar.
  position.SetBar(bar);
  angle = o.angle;
  printMarked = o.printMarked;
  lineFlag = o.lineFlag;
  kind = o.kind;
  name = o.name;
  number = o.number;
}

// Only kinds 1 and 2 are counted: after guides of kind 1, 0 and 2 this one gets 3. Without a bar
// the number is 1.
int QRLine::GetSequenceNumber() const {
  if (!bar) return 1;
  int n = 1;
  for (const CyberSpace* o : bar->objects) {
    if (o == this) break;
    if (o->GetType() == OT_QRLINE && (static_cast<const QRLine*>(o)->kind == 1 || static_cast<const QRLine*>(o)->kind == 2)) ++n;
  }
  return n;
}

// Bit 0 of `infoFlags` switches the text on. Index 0 gives the position, with the number of the
// guide it is measured from, and index 1 gives the bare name.
std::string QRLine::GetInfoLine(int infoFlags, int index) const {
  if (!(infoFlags & 1)) return {};
  if (index == 1) return name;
  if (index != 0) return {};
  const std::string v = position.start.GetText(false);
  const CyberSpace* ref = position.GetReference();
  const QRLine* guide = ref && ref->GetType() == OT_QRLINE ? static_cast<const QRLine*>(ref) : nullptr;
  const std::string from = guide ? ModelMessage(guide->kind == 1 ? "IDS_DA_GUIDA_LONG" : "IDS_X_DA_GUIDA") : "";
  if (IsNamedLine()) {
    if (!ref) return platform::Format("%s %s", name.c_str(), v.c_str());
    // A named line whose reference is something other than a guide has no text.
    if (!guide) return {};
    return platform::Format("%s %s %s #%d", name.c_str(), v.c_str(), from.c_str(), guide->GetSequenceNumber());
  }
  if (guide) return platform::Format("%s %s #%d", v.c_str(), from.c_str(), guide->GetSequenceNumber());
  return v;
}

bool QRLine::IsNamedLine() const {
  return position.mode == -1 || (position.mode == 0 && (position.start.flags & VEC_UNPOSITIONED));
}

// The number is left alone, so a reset guide keeps its identity.
void QRLine::Reset() {
  position.Reset();
  angle = 0;
  printMarked = 0;
  lineFlag = 1;
  kind = 0;
  name.clear();
  treeItem = 0;
  shown = 0;
}

void QRLine::SetBar(QBar* b) {
  bar = b;
  position.SetBar(b);
}

QRLineAbs::QRLineAbs(QBar* bar_) : CyberSpace(bar_), startPoint(bar_), endPoint(bar_) {
  startPoint.container = endPoint.container = this;
  visible = 1;
  number = 0;
  startPoint.Reset();
  endPoint.Reset();
  number = -1;
  treeItem = 0;
}

// The points are copied field by field so that they keep this line as container and its bar. The
// number is not taken over; the copy starts at -1.
QRLineAbs::QRLineAbs(const QRLineAbs& o, QBar* bar_) : QRLineAbs(bar_ ? bar_ : o.bar) {
  flags = o.flags;
  startPoint.flags = o.startPoint.flags;
  startPoint.x = o.startPoint.x, startPoint.y = o.startPoint.y, startPoint.z = o.startPoint.z;
  endPoint.flags = o.endPoint.flags;
  endPoint.x = o.endPoint.x, endPoint.y = o.endPoint.y, endPoint.z = o.endPoint.z;
  visible = o.visible;
  treeItem = o.treeItem;
  number = -1;
}

int QRLineAbs::MoveInSection(double dz, double dy) {
  startPoint.MoveInSection(dz, dy);
  endPoint.MoveInSection(dz, dy);
  return 1;
}

int QRLineAbs::RotateInSection(double angleDeg, double cz, double cy, int mirror) {
  startPoint.RotateInSection(angleDeg, cz, cy, mirror);
  endPoint.RotateInSection(angleDeg, cz, cy, mirror);
  return 1;
}

void QRLineAbs::Reset() {
  visible = 1;
  number = 0;
  startPoint.Reset();
  endPoint.Reset();
}

void QRLineAbs::SetBar(QBar* b) {
  bar = b;
  startPoint.SetBar(b);
  endPoint.SetBar(b);
}
