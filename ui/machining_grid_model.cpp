/*
 * Turns the machinings of the current piece into rows of display text and turns text typed into a
 * cell back into changes of the machining. FillRow formats one machining, and Rebuild, Refresh,
 * ApplyEdit and DoubleClick go through it, so a cell's format is decided in one place. Rows
 * remember machining ids rather than positions, so sorting them leaves the piece alone and
 * CutOfRow still finds the right machining. The absolute switch decides how X, W, H and the Z
 * limits are shown and how typed X, W and H values are read. An edit is tried on copies and
 * checked first, then written, after which the program is evaluated again and the views are told.
 */
#include "ui/machining_grid_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "document/doc_edit_limits.h"
#include "document/doc_observer.h"
#include "document/doc_services.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/numbers.h"
#include "platform/ui_service.h"

namespace ui {

namespace {

constexpr const char* kUndoText = "IDS_GRID_CUT_EDITING";
constexpr int kFeedOtherUnit = 1 << 30;  // a feed stored in the unit of the other speed mode

bool IsProbe(const QCut& c) { return IsProbing(c); }

std::string Int(long v) { return std::to_string(v); }

// The k-th (1-based) entry of the machining's LAV parameter table, null when it has none.
LavParam* LavParamAt(QCut& c, int k) {
  // k counts from 1 while the table counts from 0, so k = 1 reads element 0 and k = paramCount the
  // last one.
  if (!c.Lav.params || k < 1 || k > c.Lav.paramCount) return nullptr;
  return &(*c.Lav.params)[k - 1];
}
double LavParamValue(QCut& c, int k) {
  const LavParam* p = LavParamAt(c, k);
  // A missing parameter reads as 0, so the limit checks on V1 and V2 in ApplyEdit compare against
  // 0 in that case. They still look the target parameter up separately before writing.
  return p ? p->value : 0;
}
// The X, W or H vector a column shows, and the coordinate of a point along that column's axis.
Vector& PositionVector(QCut& m, int column) {
  // Any column other than X and W falls through to the H vector, so callers must have narrowed the
  // column to X, W or H first.
  return column == kColX ? m.position.start : column == kColW ? m.offsetW : m.offsetH;
}
const Vector& PositionVector(const QCut& m, int column) { return PositionVector(const_cast<QCut&>(m), column); }
// The W column runs along z and H along y, the same pairing FillRow uses for the absolute cells.
double AlongColumn(const Pnt3d& p, int column) { return column == kColX ? p.x : column == kColW ? p.z : p.y; }

// The share of the absolute coordinate shown in column X, W or H that is not the vector's own
// distance: its reference point and what the repetitions add along that axis. Typing an absolute
// value sets the vector's distance to the value less this share.
double AbsoluteShare(const QCut& m, int column) {
  const Vector& v = PositionVector(m, column);
  const auto shown = m.NewAbsolutePnt3d();
  const auto own = v.NewPnt3d();
  const auto ref = v.NewReferencePnt3d();
  if (!shown || !own || !ref) return 0;
  // Example: the cell shows 130 and the vector's point lies at 130 with its reference at 100. Its
  // own distance is 30 and the share is 130 - 30 = 100, so typing 150 stores 150 - 100 = 50.
  return AlongColumn(*shown, column) - (AlongColumn(*own, column) - AlongColumn(*ref, column));
}

// Vector::CopyFrom keeps the target's flag word; a typed text decides its anchor and whether it
// is positioned.
void TakeTypedVector(Vector& target, const Vector& typed) {
  target.CopyFrom(typed);
  target.SetAnchorCode(typed.GetAnchorCode());
  // Just the VEC_UNPOSITIONED bit comes from the typed vector; the target's other flag bits stay
  // as they were.
  target.flags = static_cast<uint16_t>((target.flags & ~VEC_UNPOSITIONED) | (typed.flags & VEC_UNPOSITIONED));
}

bool SetLavParam(QCut& c, int k, double v) {
  LavParam* p = LavParamAt(c, k);
  if (!p) return false;
  p->value = v;
  return true;
}

// The rotation angle of a machining: the head angle its program carries.
double RotationAngle(const QCut& c) {
  // Whole turns are taken off, so 450 is shown as 90. Negative angles pass through unchanged.
  double a = c.Lav.headAngle;
  while (a >= 360) a -= 360;
  return a;
}

bool EndsWithPercent(const std::string& t) { return !t.empty() && t.back() == '%'; }

std::string Trim(const std::string& t) {
  size_t b = t.find_first_not_of(" \t"), e = t.find_last_not_of(" \t");
  // A text of nothing but blanks has no first character to keep and becomes empty; without this
  // test the substr start would be out of range.
  return b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
}

// Numeric sort key of a cell: its leading number, texts without one after every number.
double NumericKey(const std::string& t, bool& has) {
  size_t used = 0;
  // The trim matters because AngleText pads on the left: "   90" must still give 90. A cell such
  // as "AUTO" uses no characters, so has becomes false.
  const double v = platform::ParseRealPrefix(Trim(t), &used);
  has = used > 0;
  return v;
}

}  // namespace

bool IsProbing(const QCut& c) { return c.Lav.kind >= 27 && c.Lav.kind <= 29; }

std::string MachiningName(const QCut& c) { return !c.label.empty() ? c.label : c.Lav.name; }

GridOptions GridOptionsOf(const CCAMDoc& doc) {
  GridOptions o;
  o.inches = doc.settings.unit != 0;
  o.chinese = doc.settings.chinese;
  o.enableC = doc.settings.enableC != 0;
  o.machineType = doc.settings.machineType;
  return o;
}

std::string MachiningGridModel::LengthText(double v, const GridOptions& o) {
  // The value is always in millimetres here. 25.4 gives "1.0000" in inches and "25.40" otherwise.
  return o.inches ? platform::FormatFixed(v / 25.4, 4) : platform::FormatFixed(v, 2);
}

std::string MachiningGridModel::AngleText(double v, const GridOptions& o) {
  std::string t = platform::FormatGeneral(v, 6);
  // Padding to five characters comes before the degree sign is added, so 90 becomes three blanks,
  // "90" and then the sign. The sign is the single byte B0, not a UTF-8 sequence.
  if (t.size() < 5) t.insert(0, 5 - t.size(), ' ');
  return o.chinese ? t : t + "\xB0";
}

int MachiningGridModel::KindPicture(const QCut& c) {
  // A muted machining takes the second index of its pair. The two are not a fixed distance apart:
  // most pairs differ by 17, but 15 goes with 33 and 16 with 32, so a new kind needs both numbers
  // written out.
  const bool off = c.IsMuted();
  auto pick = [off](int on, int disabled) { return off ? disabled : on; };
  switch (c.Lav.kind) {
    case 0: return pick(0, 17);
    case 1:
      switch (c.subKind) {
        case 10: return pick(1, 18);
        case 11: return pick(2, 19);
        case 1: return pick(3, 20);
        default: return pick(4, 21);
      }
    case 2: return pick(5, 22);
    case 3: return pick(6, 23);
    case 4: return pick(7, 24);
    case 5: return pick(8, 25);
    case 31: return pick(9, 26);
    case 6: return pick(10, 27);
    case 7: return pick(11, 28);
    case 27: return pick(12, 29);
    case 28: return pick(13, 30);
    case 29: return pick(14, 31);
    case -1: return pick(16, 32);
    default: return c.Lav.kind > 7 && c.Lav.kind != 17 ? pick(15, 33) : -1;
  }
}

int MachiningGridModel::SidePicture(double t, double s) {
  // The angles are compared exactly, so 89.99 gets no picture. Two angle pairs can describe one
  // side: t = 90 with s = 0 and t = -90 with s = 180 both give picture 0.
  if ((t == 90 && s == 0) || (t == -90 && s == 180)) return 0;
  if ((t == -90 && s == 0) || (t == 90 && s == 180)) return 1;
  if (t == 0 || t == 180) {
    if (s == 180) return 3;
    if (s == 0) return 4;
    if (s == 90) return 5;
    if (s == 270 || s == -90) return 6;
  }
  return -1;
}

bool MachiningGridModel::IsNumericText(const std::string& t) {
  // This looks at the characters, not their order: "1-2" passes. That is why ApplyEdit asks for
  // ParseWholeReal as well where it uses this test. It also keeps out spellings such as "1e3".
  return t.find_first_not_of("-0123456789.") == std::string::npos;
}

// The columns for number, check, kind and side get no text and keep an empty header. The suffix on
// X, W and H follows the absolute switch, so headers have to be fetched again after BeforeSort
// toggles it.
std::array<std::string, kGridColumns> MachiningGridModel::Headers() const {
  std::array<std::string, kGridColumns> h;
  const std::string suffix =
      " (" + GetMessageText(absolute ? "IDS_ABSOLUTE_COORD_DESC" : "IDS_OFFSET_COORD_DESC") + ")";
  h[kColName] = GetMessageText("IDS_LAVORAZIONE");
  h[kColB] = "B";
  h[kColC] = "C";
  h[kColX] = "X" + suffix;
  h[kColW] = "W" + suffix;
  h[kColH] = "H" + suffix;
  h[kColY] = "Y";
  h[kColZFrom] = GetMessageText("IDS_Z_DA");
  h[kColZTo] = GetMessageText("IDS_Z_A");
  h[kColSteps] = GetMessageText("IDS_STEP").substr(0, 4);
  h[kColAngle] = GetMessageText("IDS_ANG").substr(0, 4);
  h[kColV1] = "V1";
  h[kColV2] = "V2";
  h[kColV3] = "V3";
  h[kColTools] = GetMessageText("IDS_UTENSILE").substr(0, 4);
  h[kColGroup] = "G";
  h[kColSubGroup] = "P";
  h[kColRotSpeed] = GetMessageText("IDS_VROT");
  h[kColFeed] = GetMessageText("IDS_VASP");
  h[kColPlunge] = GetMessageText("IDS_VSFOND");
  h[kColCoolant] = GetMessageText("IDS_REFR");
  h[kColLinks] = "0";
  return h;
}

void MachiningGridModel::Rebuild(const CCAMDoc& doc) {
  // The rows are about to return to the piece's own order, so the remembered sort is dropped too.
  // The next BeforeSort on a sortable column therefore starts ascending.
  lastSortedColumn = 0;
  sortDirection = 0;
  rows_.clear();
  const QBar* bar = doc.m_currentBar;
  if (!bar) return;
  rows_.reserve(bar->cuts.size());
  // In this mode the number column shows the stored probeNumber and the rows follow the piece's
  // order, with probing operations left among the others.
  if (bar->lavOrdinateMode == 1) {
    for (const QCut* c : bar->cuts) rows_.push_back(FillRow(doc, *c, c->probeNumber));
    return;
  }
  // Machinings first, probing operations after them; each class numbered on its own.
  for (int pass = 0; pass < 2; ++pass) {
    int n = 0;
    for (const QCut* c : bar->cuts)
      if (IsProbe(*c) == (pass == 1)) rows_.push_back(FillRow(doc, *c, ++n));
  }
}

GridRow MachiningGridModel::FillRow(const CCAMDoc& doc, const QCut& cut, int number) const {
  const GridOptions o = GridOptionsOf(doc);
  const QBar* bar = doc.m_currentBar;
  const bool ordered = bar && bar->lavOrdinateMode != 0;
  GridRow r;
  // The id is what ties the row to its machining from here on; the number in column 0 is display
  // text.
  r.id = cut.id;
  r.disabled = cut.IsMuted();
  auto& c = r.cells;
  const int kind = cut.Lav.kind;
  c[kColNumber] = Int(number);
  const bool ticked = std::find(doc.m_verifiedCuts.begin(), doc.m_verifiedCuts.end(), cut.id) !=
                      doc.m_verifiedCuts.end();
  c[kColCheck] = ticked ? "1" : "0";
  if (const int k = KindPicture(cut); k >= 0) c[kColKind] = Int(k);
  c[kColName] = MachiningName(cut);
  const double s = cut.alpha, t = cut.beta;
  if (const int p = SidePicture(t, s); p >= 0) c[kColSide] = Int(p);
  // B is alpha less 90, brought into the range above -180: alpha 0 gives -90, alpha 270 gives 180,
  // and alpha -90 gives -180, which becomes 180.
  double b = s - 90;
  if (b <= -180) b += 360;
  c[kColB] = AngleText(b, o);
  if (o.enableC) {
    const bool autoC = (o.machineType == 2 || o.machineType == 7 || o.machineType == 16) &&
                       (s == 90 || s == 270 || s == -90) && t == 0;
    c[kColC] = autoC ? "AUTO" : AngleText(t, o);
  }
  // Without an absolute point the row falls back to the vectors' own texts, the same ones shown
  // when absolute is off.
  std::unique_ptr<Pnt3d> first = absolute ? cut.NewAbsolutePnt3d() : nullptr;
  if (first) {
    // The mark goes with position.mode > 0, the state in which CanEdit turns the X cell down.
    c[kColX] = LengthText(first->x, o) + (cut.position.mode > 0 ? " MULT" : "");
    c[kColW] = LengthText(first->z, o);
    c[kColH] = LengthText(first->y, o);
    c[kColZFrom] = LengthText(cut.depthRepeat.start.EvaluateValue(), o);
    c[kColZTo] = LengthText(cut.depthRepeat.endV.EvaluateValue(), o);
  } else {
    c[kColX] = cut.position.GetVectorText(0);
    c[kColW] = cut.offsetW.GetText(false);
    c[kColH] = cut.offsetH.GetText(false);
    c[kColZFrom] = cut.depthRepeat.start.GetText(false);
    c[kColZTo] = cut.depthRepeat.endV.GetText(false);
  }
  c[kColY] = cut.sectionRepeat.GetVectorText(0);
  // Except for blades the stored count is one more than the steps shown: a stored 4 reads as 3.
  // ApplyEdit adds the one back, so both places must change together.
  const int steps = static_cast<int>(cut.depthRepeat.countV.offset) - (cut.IsBlade() ? 0 : 1);
  c[kColSteps] = Int(steps);
  // An empty cell has a meaning from here to V3: CanEdit refuses to open an empty angle or value
  // cell, so leaving it blank also locks it.
  if (kind != 1 && kind != 28 && kind != 29) c[kColAngle] = AngleText(RotationAngle(cut), o);
  if (kind != 27 && kind != 28 && kind != 29) {
    const bool autoValues = (cut.machiningFlagWord & 0x100) != 0 ||
                            ((cut.cutFlags & CUT_BLADE) && (cut.cutFlags & CUT_CUTOFF));
    const int n = cut.Lav.valueCount;
    if (autoValues)
      c[kColV1] = "AUTO";
    else if (kind == 30 && n > 0)
      c[kColV1] = Int(static_cast<long>(cut.Lav.values[0]));
    else if (kind != 0 && n > 0)
      c[kColV1] = LengthText(cut.Lav.values[0], o);
    if (n > 1) c[kColV2] = autoValues ? "AUTO" : LengthText(cut.Lav.values[1], o);
    if (n > 2 && !cut.IsBlade()) c[kColV3] = LengthText(cut.Lav.values[2], o);
  }
  if (cut.toolCount > 0) {
    if (cut.noToolFlag) {
      c[kColTools] = "?";
    } else {
      // At most eight tools are listed, joined by semicolons: two tools named A and B read "A;B".
      for (int i = 0; i < cut.toolCount && i < 8; ++i)
        c[kColTools] += (i ? ";" : "") + cut.tools[i].name;
    }
  }
  // Outside an ordered piece a probing operation keeps its group and sub-group cells blank, even
  // when the fields hold numbers.
  if (!(IsProbe(cut) && !ordered)) {
    if (cut.groupLink > 0) c[kColGroup] = Int(cut.groupLink);
    if (cut.probeNumber > 0) c[kColSubGroup] = Int(cut.probeNumber);
  }
  // The sign carries the meaning: 1200 is a plain speed, -80 is shown as "80%", and 0 leaves the
  // cell empty. The plunge speed below uses the same coding.
  const int v = cut.speedRot;
  if (v > 0) c[kColRotSpeed] = Int(v);
  if (v < 0) c[kColRotSpeed] = Int(-v) + "%";
  const double f = cut.speedAsp;
  // Magnitudes below 0.0001 count as no feed and leave the cell empty.
  if (static_cast<long>(std::fabs(f) * 10000) != 0) {
    const long i = static_cast<long>(f);
    if (f < 0) {
      c[kColFeed] = Int(static_cast<long>(std::fabs(f))) + "%";
    } else {
      const bool other = (i & kFeedOtherUnit) != 0;
      // A feed with the marker bit is a whole number once the bit is masked off. One without it is
      // stored times ten, so 15000 is shown as 1500, rounded to three decimals.
      const std::string plain = other ? Int(i & ~kFeedOtherUnit)
                                      : platform::FormatGeneral(std::round(f / 10 * 1000) / 1000, 15);
      // The star marks the feed whose unit is not the one vel2Mode selects: with mode 0 the feeds
      // carrying the bit are starred, with another mode those without it.
      const bool starred = (o.vel2Mode == 0) == other;
      c[kColFeed] = (starred ? "(*)" : "") + plain;
    }
  }
  const int p = cut.speedSfond;
  if (p > 0) c[kColPlunge] = Int(p);
  if (p < 0) c[kColPlunge] = Int(-p) + "%";
  // -1 stands for no coolant and leaves the cell empty. The flag adds ".1", so a stored 5 with the
  // flag reads "5.1".
  if (cut.freqRefr != -1) c[kColCoolant] = Int(cut.freqRefr) + (cut.freqRefrFlag ? ".1" : "");
  return r;
}

void MachiningGridModel::Refresh(const CCAMDoc& doc, const std::vector<int>& ids) {
  if (!doc.m_currentBar) return;
  for (int id : ids) {
    const int row = RowOfId(id);
    if (row < 0) continue;
    // The row keeps its place and its number, which is read back from the cell, so a sorted table
    // stays sorted as the user left it.
    for (const QCut* c : doc.m_currentBar->cuts)
      if (c->id == id) rows_[row] = FillRow(doc, *c, std::atoi(rows_[row].cells[kColNumber].c_str()));
  }
}

int MachiningGridModel::RowOfId(int id) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].id == id) return static_cast<int>(i);
  return -1;
}

QCut* MachiningGridModel::CutOfRow(const CCAMDoc& doc, int row) const {
  if (!doc.m_currentBar || row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
  // The search goes by id because after a sort the row index no longer matches the position in the
  // piece. The pointer belongs to the piece and must not be kept past its removal there.
  for (QCut* c : doc.m_currentBar->cuts)
    if (c->id == rows_[row].id) return c;
  return nullptr;
}

bool MachiningGridModel::CanEdit(const CCAMDoc& doc, int row, int column, std::string& startText) const {
  startText.clear();
  QCut* m = CutOfRow(doc, row);
  if (!m || m->IsMuted() || (doc.app.modelessWizard && doc.app.machiningWizard)) return false;
  // CutOfRow has already checked the row, but column indexes the cells directly, so callers must
  // pass 0 to 25.
  const std::string& text = rows_[row].cells[column];
  if (column >= kColAngle && column <= kColV3 && text.empty()) return false;
  if ((column == kColGroup || column == kColSubGroup) && doc.m_currentBar->lavOrdinateMode) return false;
  switch (column) {
    case kColNumber: case kColCheck: case kColKind: case kColSide: case kColTools: case kColLinks:
      return false;
    case kColX: if (m->position.mode > 0) return false; break;
    case kColY: if (m->sectionRepeat.mode > 0) return false; break;
    default: break;
  }
  if (column == kColX || column == kColW || column == kColH) {
    // The vector's own text, in absolute mode with its reference point (and what the
    // repetitions add along the axis) added: the value the cell shows.
    Vector copy(m->bar);
    TakeTypedVector(copy, PositionVector(*m, column));
    if (absolute) copy.offset += AbsoluteShare(*m, column);
    startText = copy.GetText(true);
  }
  return true;
}

EditOutcome MachiningGridModel::ApplyEdit(CCAMDoc& doc, int row, int column, const std::string& typed,
                                          const void* sender) {
  QCut* m = CutOfRow(doc, row);
  if (!m) return EditOutcome::Refused;
  const int id = m->id;
  const GridOptions o = GridOptionsOf(doc);
  const std::string text = Trim(typed);
  const bool numeric = !text.empty() && IsNumericText(text);
  double v = 0;
  const bool isNumber = platform::ParseWholeReal(text, v);
  // Lengths are kept in millimetres: 2 typed in inches becomes 50.8. Only the V columns use w; the
  // vector columns parse the text themselves.
  const double w = o.inches ? v * 25.4 : v;
  // Takes the snapshot of the state before the change; the machining pointer stays valid (the
  // snapshot is a copy of the current piece).
  auto snapshot = [&] { doc.PushUndo(kUndoText); };
  // Refused is the starting value, so a plain break means the text was turned down. In the common
  // tail Accepted and Restored fill the row again from the machining, Cleared empties the cell,
  // and Refused leaves the row's texts as they are.
  EditOutcome out = EditOutcome::Refused;
  auto accept = [&] { out = EditOutcome::Accepted; doc.SetModifiedFlag(true); };
  // A value outside its range is refused with the range named; the cell shows the old value.
  auto outOfRange = [&](document::TypedField field, double value) {
    if (document::CheckTypedValue(field, value, o.inches, text)) return false;
    out = EditOutcome::Restored;
    return true;
  };

  switch (column) {
    case kColX: case kColW: case kColH: {
      Vector& vec = PositionVector(*m, column);
      // The text is parsed into a copy that begins with the current anchor and flags, so a text
      // that fails to parse or lies out of range never reaches the machining.
      Vector trial(m->bar);
      TakeTypedVector(trial, vec);
      if (trial.SetFromText(text, false) != 0) break;
      if (outOfRange(document::TypedField::Position, trial.EvaluateValue())) break;
      // The share has to be measured before vec is overwritten, since it is worked out from the
      // points of the machining as it stands. The range check above was made on the value as
      // typed, before the share comes off.
      const double share = absolute ? AbsoluteShare(*m, column) : 0;
      if (column == kColH) snapshot();
      TakeTypedVector(vec, trial);
      vec.offset -= share;
      accept();
      break;
    }
    case kColY: {
      Vector trial(m->bar);
      TakeTypedVector(trial, m->sectionRepeat.start);
      if (trial.SetFromText(text, false) != 0) break;
      if (outOfRange(document::TypedField::Position, trial.EvaluateValue())) break;
      TakeTypedVector(m->sectionRepeat.start, trial);
      accept();
      break;
    }
    case kColZFrom: case kColZTo: {
      Vector& vec = column == kColZFrom ? m->depthRepeat.start : m->depthRepeat.endV;
      Vector trial(m->bar);
      TakeTypedVector(trial, vec);
      if (trial.SetFromText(text, false) != 0) break;
      if (outOfRange(document::TypedField::Position, trial.EvaluateValue())) break;
      // The typed limit is paired with the stored other one. With a start of 0 and an end of -10,
      // typing -12 as the start would put the end above it, so the old value comes back. Blades
      // are exempt from this check.
      const double from = column == kColZFrom ? trial.EvaluateValue() : m->depthRepeat.start.EvaluateValue();
      const double to = column == kColZTo ? trial.EvaluateValue() : m->depthRepeat.endV.EvaluateValue();
      if (!m->IsBlade() && to > from) { out = EditOutcome::Restored; break; }  // deeper than its start
      snapshot();
      TakeTypedVector(vec, trial);
      // Giving a blade a start value also raises its count to at least 2.
      if (m->IsBlade() && column == kColZFrom && m->depthRepeat.countV.offset < 2.0)
        m->depthRepeat.countV.offset = 2.0;
      accept();
      break;
    }
    case kColSteps:
      // The cheap tests come first: a text that is no number, or is not above zero, is refused
      // without the range being checked or a snapshot taken.
      if (!numeric || !isNumber || v <= 0 || outOfRange(document::TypedField::Steps, v)) break;
      snapshot();
      if (m->Lav.kind != 0 && !IsProbe(*m)) {
        // A blade takes a count above 2 just when its start value is above 0. With a start of 0,
        // typing 4 changes nothing, and refilling the row shows the count that was kept.
        if (!m->IsBlade()) m->depthRepeat.countV.offset = v + 1;
        else if (v <= 2 || m->depthRepeat.start.EvaluateValue() > 0) m->depthRepeat.countV.offset = v;
      }
      accept();
      break;
    case kColB: case kColC: {
      if (!numeric || !isNumber || outOfRange(document::TypedField::HeadAngle, v)) break;
      // On machine type 1 a blade has its B cell cleared but does take a typed C.
      const bool bladeOnType1 = o.machineType == 1 && m->IsBlade();
      if ((column == kColB && bladeOnType1) || (column == kColC && !(o.enableSpinC || bladeOnType1))) {
        out = EditOutcome::Cleared;
        break;
      }
      snapshot();
      if (m->SetVariableValue(column == kColB ? 105 : 106, 0, v) == 0)
        platform::Ui().MessageBox(GetMessageText("IDS_NOT_VALID_PARAMETER_VALUE"), "Tornix", platform::MB_OK);
      accept();
      break;
    }
    case kColAngle: {
      if (m->Lav.kind == 1 || m->Lav.kind < 0 || !numeric || !isNumber) break;
      if (outOfRange(document::TypedField::HeadAngle, v)) break;
      if (IsProbe(*m)) {
        // A probing operation takes quarter turns only, and none while it is in use. This path
        // puts the cell back itself and returns, so no snapshot is taken, nothing is evaluated and
        // no view is told.
        const bool allowed = v == -90 || v == 0 || v == 90 || v == 180 || v == 270 || v == 360;
        if (m->IsProbeUsed() || !allowed) {
          if (m->IsProbeUsed())
            platform::Ui().MessageBox(GetMessageText("IDS_TASTATURA_IN_USO"), "Tornix", platform::MB_OK);
          rows_[row].cells[column] = AngleText(RotationAngle(*m), o);
          return EditOutcome::Restored;
        }
      }
      if (o.machineType == 1 && m->IsBlade()) {
        bool near = false;
        // The cast drops the fraction, so an angle counts as a quarter turn when it is less than
        // 0.001 away: 90.0005 gives 0 and passes, 90.002 gives 2 and does not. 360 and -90 are not
        // in the list and are refused.
        for (double k : {0.0, 90.0, 180.0, 270.0}) near = near || static_cast<long>(1000 * std::fabs(v - k)) == 0;
        if (!near) break;
      }
      snapshot();
      // The head angle lives in the ALPHALAV parameter when the program has one.
      bool set = false;
      if (m->Lav.params)
        for (int i = 0; i < m->Lav.paramCount && !set; ++i)
          if ((*m->Lav.params)[i].name == "ALPHALAV") (*m->Lav.params)[i].value = v, set = true;
      // Without an ALPHALAV parameter the angle goes to parameter 3 for a blade and 1 for the
      // rest, if the table reaches that far. The headAngle field is set as well because
      // RotationAngle reads that one for the cell.
      if (!set) SetLavParam(*m, m->IsBlade() ? 3 : 1, v);
      m->Lav.headAngle = v;
      accept();
      break;
    }
    case kColV1: case kColV2: case kColV3: {
      if (!numeric || !isNumber || w <= 0 || outOfRange(document::TypedField::Dimension, w)) break;
      const int kind = m->Lav.kind;
      // target is the parameter number to write, and 0 means the value breaks a limit or the kind
      // has no such parameter. V1 goes to 1 or 2, V2 to 2 or 3, and V3 to 4.
      int target = 0;
      if (column == kColV3) {
        target = 4;
      } else if (m->IsBlade()) {
        target = column == kColV1 ? 1 : 2;
      } else if (column == kColV1) {
        // V1 may not fall below parameter 3. For kind 2 with parameter 3 at 10, typing 12 writes
        // parameter 2 and typing 8 leaves target at 0. Kinds 3 and 4 also refuse an equal value.
        const double p3 = LavParamValue(*m, 3);
        if (kind == 1) target = 1;
        else if (kind == 31) target = 2;
        else if ((kind == 2 || kind == 5) && w >= p3) target = 2;
        else if ((kind == 3 || kind == 4) && w > p3) target = 2;
      } else {
        // V2 is held against V1's parameter 2. With 20 there, kinds 2, 3 and 5 take up to 20. Kind
        // 4 wants a value outside the span of parameters 2 and 4: with 20 and 30 it takes 15 or 35
        // and refuses 25.
        const double p2 = LavParamValue(*m, 2), p4 = LavParamValue(*m, 4);
        if ((kind == 2 || kind == 3 || kind == 5) && w <= p2) target = 3;
        else if (kind == 4 && (w < p2 || w > p4)) target = 3;
        else if (kind == 31) target = 3;
      }
      // This comes before the snapshot so that a refused value leaves no empty undo step.
      if (!target || !LavParamAt(*m, target)) break;
      snapshot();
      SetLavParam(*m, target, w);
      // Blades keep the value as text too, in millimetres with six decimals, at index 0 for V1 and
      // 1 for V2.
      if (m->IsBlade() && column != kColV3) m->valueTexts[column - kColV1] = platform::FormatFixed(w, 6);
      accept();
      break;
    }
    case kColGroup:
      if (isNumber && v > 0 && v < 100) {
        snapshot();
        // A machining that had no group yet starts at sub-number 1; one that moves between groups
        // keeps its sub-number.
        if (m->groupLink == 0) m->probeNumber = 1;
        m->groupLink = static_cast<uint16_t>(v);
        accept();
      } else {
        out = EditOutcome::Cleared;
      }
      break;
    case kColSubGroup:
      if ((m->groupLink > 0 || doc.m_currentBar->lavOrdinateMode) && isNumber && v > 0 && v < 1000) {
        snapshot();
        m->probeNumber = static_cast<uint16_t>(v);
        accept();
      } else {
        out = EditOutcome::Cleared;
      }
      break;
    case kColRotSpeed: case kColPlunge: {
      int stored = 0;
      if (EndsWithPercent(text)) {
        const long n = platform::ParseLongPrefix(text);
        if (n < 1 || n > 100) { out = EditOutcome::Cleared; break; }
        // A percentage is stored as a negative number, "50%" as -50, which FillRow turns back into
        // "50%".
        stored = static_cast<int>(-n);
      } else {
        size_t used = 0;
        const long n = platform::ParseLongPrefix(text, &used);
        // A typed 0 or trailing characters clear the cell. An empty text gets past this test and
        // is accepted for the rotation speed, while the plunge column turns it down two lines
        // further on.
        if (n < 0 || (!text.empty() && (n == 0 || used != text.size()))) { out = EditOutcome::Cleared; break; }
        if (outOfRange(document::TypedField::Speed, static_cast<double>(n))) break;
        if (column == kColPlunge && text.empty()) { out = EditOutcome::Cleared; break; }
        stored = static_cast<int>(n);
      }
      if (column == kColPlunge) {
        snapshot();
        m->speedSfond = stored;
      } else {
        m->speedRot = stored;
      }
      accept();
      break;
    }
    case kColFeed: {
      std::string t = text;
      // FillRow may have put the "(*)" mark in front of the feed, so it is removed before parsing
      // and the shown text can be entered again as it is.
      for (size_t at; (at = t.find("(*)")) != std::string::npos;) t.erase(at, 3);
      t = Trim(t);
      if (EndsWithPercent(t)) {
        const double n = platform::ParseRealPrefix(t);
        if (n < 1 || n > 100) { out = EditOutcome::Cleared; break; }
        snapshot();
        m->speedAsp = -n;
        accept();
        break;
      }
      double f = 0;
      if (!platform::ParseWholeReal(t, f) || f <= 0) { out = EditOutcome::Cleared; break; }
      if (outOfRange(document::TypedField::Speed, f)) break;
      snapshot();
      const bool otherUnit = m->speedAsp != 0 ? (static_cast<long>(m->speedAsp) & kFeedOtherUnit) != 0
                                              : o.vel2Mode == 1;
      // The marker bit needs a whole number, so the other unit loses its fraction: 1500 becomes
      // 1500 + 1073741824 = 1073743324. In the own unit it is stored times ten, as 15000.
      m->speedAsp = otherUnit ? static_cast<double>(static_cast<long>(f) | kFeedOtherUnit) : f * 10;
      accept();
      break;
    }
    case kColCoolant: {
      if (text.empty()) { m->freqRefr = -1; out = EditOutcome::Accepted; break; }
      // Negative numbers skip the range check because they mean no coolant and are stored as -1.
      if (!numeric || !isNumber || (v >= 0 && outOfRange(document::TypedField::Coolant, v))) break;
      snapshot();
      const long n = static_cast<long>(v);
      m->freqRefr = n < 0 ? -1 : static_cast<int32_t>(n);
      // The decimal is a flag, not a fraction: 5.1 stores 5 with the flag set, 5.2 stores 5
      // without it.
      m->freqRefrFlag = n >= 0 && v == static_cast<double>(n) + 0.1;
      if (n < 0) out = EditOutcome::Cleared;
      else accept();
      // accept was not called for a negative number, since the cell is to end up empty, so the
      // document is marked as modified here.
      if (n < 0) doc.SetModifiedFlag(true);
      break;
    }
    default:
      return EditOutcome::Refused;  // the typed text stays until the row is filled again
  }

  // Common tail: evaluate the program, show the row again and tell the other views.
  if (QCut* again = CutOfRow(doc, row); again && again->id == id) {
    again->EvaluateLav(0);
    if (out == EditOutcome::Accepted || out == EditOutcome::Restored) {
      const int number = std::atoi(rows_[row].cells[kColNumber].c_str());
      rows_[row] = FillRow(doc, *again, number);
    }
    doc.Present(document::Presentation::ShowObject, again);
  }
  // Clearing touches the row's text alone and the machining keeps its stored value, so the next
  // fill of this row shows that value again.
  if (out == EditOutcome::Cleared) rows_[row].cells[column].clear();
  doc.UpdateAllViewsEx(sender, document::kHintAll);
  return out;
}

const std::vector<GridMenuEntry>& GridMenu(bool ordered) {
  // Both lists are built once and live until the program ends, so callers may hold on to the
  // returned reference.
  static const std::vector<GridMenuEntry> plain = {
      {57643, "RIB_UNDO"}, {57644, "RIB_REDO"}, {0, ""},
      {32809, "IDS_PROPRIETA"}, {32832, "IDS_MODIFICA_UTENSILE"}, {0, ""},
      {32940, "IDS_CREA_GRUPPO"}, {32941, "IDS_ELIMINA_GRUPPO"}, {0, ""},
      {57632, "IDS_ELIMINA"}, {32856, "IDS_COPIA_LAV"}, {0, ""},
      {32958, "IDS_MULTIPLE_EXPLODE"}, {0, ""},
      {32918, "IDS_UNISCI_LAVORAZIONI"}, {0, ""},
      {32932, "IDS_ABILITA_LAV"}, {32933, "IDS_DISABILITA_LAV"}, {32953, "IDS_DISABILITA_TUTTE_LE_ALTRE"}, {0, ""},
      {32943, "IDS_ASSEGNA_TASTATURA"}, {32955, "IDS_DIS_TAST_NON_UTILIZZATE"}, {0, ""},
      {1208, "IDS_SIMULA"}};
  static const std::vector<GridMenuEntry> ordered_ = {
      {32928, "IDS_ANTICIPA_LAV"}, {32929, "IDS_POSTICIPA_LAV"}, {32945, "IDS_MOVE_LAV_TO"}, {0, ""},
      {-1, "IDS_ORDINA_PER"}, {32948, "IDS_QUOTA_X_LAV"}, {32946, "IDS_UTENSILE"}, {-2, ""}, {0, ""},
      {32809, "IDS_PROPRIETA"}, {32832, "IDS_MODIFICA_UTENSILE"}, {57632, "IDS_ELIMINA"}, {32856, "IDS_COPIA_LAV"}, {0, ""},
      {32958, "IDS_MULTIPLE_EXPLODE"}, {0, ""},
      {32918, "IDS_UNISCI_LAVORAZIONI"}, {0, ""},
      {32933, "IDS_DISABILITA_LAV"}, {32953, "IDS_DISABILITA_TUTTE_LE_ALTRE"}, {0, ""},
      {32943, "IDS_ASSEGNA_TASTATURA"}, {32955, "IDS_DIS_TAST_NON_UTILIZZATE"}, {0, ""},
      {1208, "IDS_SIMULA"}};
  return ordered ? ordered_ : plain;
}

int MachiningGridModel::WizardPage(const QCut& c, int col) {
  const bool multi = c.position.mode > 0;
  // These machinings show columns such as the tools and speeds on page 0, where the others use
  // page 1, so each later page sits one lower here: Y is on page 4 instead of 5.
  if (c.Lav.kind == 1 && c.subKind != 0) {
    if (col == kColX && multi) return 2;
    if (col >= kColX && col <= kColH) return 1;
    if (col == kColY) return 4;
    if (col >= kColZFrom && col <= kColSteps) return 3;
    if (col == kColKind || col == kColName || (col >= kColAngle && col <= kColTools) || (col >= kColRotSpeed && col <= kColCoolant))
      return 0;
    return -1;
  }
  // This test has to stand before the range from X to H, which includes X and would otherwise send
  // a repeated position to page 2.
  if (col == kColX && multi) return 3;
  if (col >= kColX && col <= kColH) return 2;
  if (col == kColY) return 5;
  if (col >= kColZFrom && col <= kColSteps) return 4;
  if (col == kColKind || col == kColName || (col >= kColAngle && col <= kColV3)) return 0;
  if (col == kColTools || (col >= kColRotSpeed && col <= kColCoolant)) return 1;
  return -1;
}

bool MachiningGridModel::DoubleClick(CCAMDoc& doc, int row, int column) {
  QCut* m = CutOfRow(doc, row);
  if (!m || (doc.app.modelessWizard && doc.app.machiningWizard)) return false;
  auto& ticked = doc.m_verifiedCuts;
  if (column == kColCheck) {
    if (!doc.m_bCheckProcedure) return false;
    const auto at = std::find(ticked.begin(), ticked.end(), m->id);
    if (at != ticked.end()) ticked.erase(at);
    else ticked.push_back(m->id);
    doc.Present(document::Presentation::ShowObject, m);
    // The procedure ends once each machining of the piece has its id in the list, whatever rows
    // are shown. The ticks are then dropped and the views updated with no sender, while an
    // unfinished check just refills this row.
    const bool all = std::all_of(doc.m_currentBar->cuts.begin(), doc.m_currentBar->cuts.end(), [&](const QCut* c) {
      return std::find(ticked.begin(), ticked.end(), c->id) != ticked.end();
    });
    if (all) {
      doc.m_bCheckProcedure = false;
      platform::Ui().MessageBox(GetMessageText("IDS_CHECK_PROC_FINISHED"), "Tornix", platform::MB_OK);
      ticked.clear();
      doc.UpdateAllViewsEx(nullptr, document::kHintAll);
    } else {
      rows_[row] = FillRow(doc, *m, std::atoi(rows_[row].cells[kColNumber].c_str()));
    }
    return true;
  }
  if (column == kColSide || column == kColB || column == kColC || m->IsMuted()) return false;
  if (doc.services) doc.services->OpenEditor(doc, document::Editor::Machining, m, WizardPage(*m, column));
  return true;
}

SortOrder MachiningGridModel::BeforeSort(const CCAMDoc& doc, int column, bool ctrl) {
  if (ctrl && (column == kColX || column == kColW || column == kColH)) {
    absolute = !absolute;
    // The X, W, H and Z texts depend on the switch, so the rows are filled again. Rebuild also
    // drops the sort, and kSortNone tells the caller not to sort on this click.
    Rebuild(doc);
    return kSortNone;
  }
  if (column == kColSide) return kSortNone;
  const bool text = column == kColName || column == kColTools;
  // Repeated clicks on one column alternate: the first sorts up, the second down, the third up
  // again. Another column starts upwards.
  if (column == lastSortedColumn && sortDirection >= 1) {
    sortDirection = -1;
    return text ? kSortTextDown : kSortNumDown;
  }
  sortDirection = 1;
  lastSortedColumn = column;
  return text ? kSortTextUp : kSortNumUp;
}

void MachiningGridModel::Sort(int column, SortOrder order) {
  if (order == kSortNone || column < 0 || column >= kGridColumns) return;
  const bool numeric = order == kSortNumUp || order == kSortNumDown;
  const bool down = order == kSortTextDown || order == kSortNumDown;
  // Sorting down swaps the two operands instead of negating the result, which keeps the comparison
  // strict for equal cells, so these stay in their previous order. The swap mirrors the whole
  // order: "AUTO" comes after the numbers going up and before them going down.
  std::stable_sort(rows_.begin(), rows_.end(), [&](const GridRow& a, const GridRow& b) {
    const std::string& x = (down ? b : a).cells[column];
    const std::string& y = (down ? a : b).cells[column];
    if (!numeric) return x < y;
    bool hx = false, hy = false;
    const double vx = NumericKey(x, hx), vy = NumericKey(y, hy);
    if (hx != hy) return hx;  // texts without a number after every number
    return hx ? vx < vy : x < y;
  });
}

}  // namespace ui
