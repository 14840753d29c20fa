/*
 * Shows one sketch segment as rows of text and writes typed values back into it. SegmentProperties
 * turns a segment into rows and a typed text into millimetres; the pane fills its tree from those
 * rows and sends each edit through SetValue. The number in a row's data ties the two directions
 * together. A segment arrives through OnDocumentUpdate or Update, is kept as the pointer shown_
 * with a copy in original_, and Fill rebuilds the whole tree after each accepted change. The pane
 * does not own the segment, so it must stay alive until another is shown or the pane is cleared.
 */
#include "ui/properties_pane.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/messages.h"
#include "document/cam_doc.h"
#include "document/doc_edit_limits.h"
#include "platform/numbers.h"

namespace ui {

namespace {
QString Text(const std::string& key) { return QString::fromLatin1(GetMessageText(key).c_str()); }
constexpr int kDataRole = Qt::UserRole;
constexpr int kDescriptionRole = Qt::UserRole + 1;
}  // namespace

double SegmentProperties::Factor() const {
  return unit_ == 0 ? 1.0 : unit_ == 1 ? 0.039370078740157 : 25.4;
}

// Unit 0 shows millimetres with two decimals, the other units four: 25.4 mm reads 1.0000 in unit
// 1.
std::string SegmentProperties::LengthText(double mm) const {
  return unit_ == 0 ? platform::FormatFixed(mm, 2) : platform::FormatFixed(mm * Factor(), 4);
}

std::vector<PropertyRow> SegmentProperties::Rows(const SketchSegment& s) const {
  std::vector<PropertyRow> rows;
  if (s.kind == SketchSegment::kLine) {
    const double v[6] = {s.x1, s.y1, s.z1, s.x2, s.y2, s.z2};
    const char* names[6] = {"X1", "Y1", "Z1", "X2", "Y2", "Z2"};
    const char* descriptions[6] = {"IDS_X1_DESCRITION", "IDS_Y1_DESCRITION", "IDS_Z1_DESCRITION",
                                   "IDS_X2_DESCRITION", "IDS_Y2_DESCRITION", "IDS_Z2_DESCRITION"};
    // The data i + 1 is the place SetValue writes to: X1 is 1 and fields[0], Z2 is 6 and
    // fields[5].
    for (int i = 0; i < 6; ++i)
      rows.push_back({"IDS_GEOMETRY", names[i], LengthText(v[i]), i + 1, true, descriptions[i]});
  }
  // The straight distance between the end points, which for a line is its length: differences of
  // 3, 4 and 0 give 5.
  const double chord = std::sqrt((s.x1 - s.x2) * (s.x1 - s.x2) + (s.y1 - s.y2) * (s.y1 - s.y2) +
                                 (s.z1 - s.z2) * (s.z1 - s.z2));
  if (s.kind == SketchSegment::kLine || s.kind == SketchSegment::kArc) {
    const bool line = s.kind == SketchSegment::kLine;
    if (line) {
      rows.push_back({"IDS_INFO2", GetMessageText("IDS_LENGTH"), LengthText(chord), 0, false, "IDS_LENGTH_DESCRITION"});
    } else {
      rows.push_back({"IDS_INFO2", GetMessageText("IDS_ARC_LENGTH"), LengthText(0), 0, false, "IDS_LENGTH_DESCRITION"});
      rows.push_back({"IDS_INFO2", GetMessageText("IDS_CHORD_LENGTH"), LengthText(chord), 0, false,
                      "IDS_CHORD_DESCRITION"});
    }
    // Extents are end minus start and keep their sign. Only a line's can be typed; an arc gets
    // data 0, which SetValue refuses.
    rows.push_back({"IDS_INFO2", GetMessageText("IDS_DX"), LengthText(s.x2 - s.x1), line ? 10 : 0, line,
                    "IDS_DX_DESCRITION"});
    rows.push_back({"IDS_INFO2", GetMessageText("IDS_DY"), LengthText(s.y2 - s.y1), line ? 11 : 0, line,
                    "IDS_DY_DESCRITION"});
    rows.push_back({"IDS_INFO2", GetMessageText("IDS_DZ"), LengthText(s.z2 - s.z1), line ? 12 : 0, line,
                    "IDS_DZ_DESCRITION"});
  }
  return rows;
}

// Works in three stages: parse and refuse, check the limit, then snapshot and write. Every refusal
// comes before PushUndo, so a rejected text leaves no undo step and no modified flag. A null doc
// skips the undo and the flag, but the segment still changes.
bool SegmentProperties::SetValue(CCAMDoc* doc, SketchSegment& s, int data, const std::string& text) const {
  double typed = 0;
  if (!platform::ParseWholeReal(text, typed)) return false;  // not a number: keep the value
  // This test also guards the array indexes below: data 0 or 7 would otherwise reach outside start
  // or fields.
  const bool editable = s.kind == SketchSegment::kLine && ((data >= 1 && data <= 6) || (data >= 10 && data <= 12));
  if (!editable) return false;
  // Typed values are in display units and the segment is in millimetres: 1 typed in unit 1 becomes
  // about 25.4.
  const double v = typed / Factor();
  const double start[3] = {s.x1, s.y1, s.z1};
  // An extent is checked as the coordinate it leads to: with x1 = 100, a DX of 50 tests 150, not
  // 50.
  const double result = data <= 6 ? v : start[data - 10] + v;
  if (!document::CheckTypedValue(document::TypedField::SketchCoordinate, result, unit_ == 1, text)) return false;
  if (doc) doc->PushUndo("");
  double* fields[6] = {&s.x1, &s.y1, &s.z1, &s.x2, &s.y2, &s.z2};
  // An extent moves the end point and leaves the start where it is: x1 = 100 with DX 50 sets x2 to
  // 150.
  if (data <= 6) *fields[data - 1] = v;
  else if (data == 10) s.x2 = s.x1 + v;
  else if (data == 11) s.y2 = s.y1 + v;
  else s.z2 = s.z1 + v;
  if (doc) doc->SetModifiedFlag(true);
  return true;
}

CCAMPropertiesPane::CCAMPropertiesPane(QWidget* parent) : QWidget(parent) {
  setObjectName("CCAMPropertiesPane");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  kinds_ = new QComboBox;
  kinds_->setObjectName("kinds");
  kinds_->addItem(Text("IDS_NO_SELECTION"));
  layout->addWidget(kinds_);
  // A choice in the list tells the other views, which forget their segment too.
  connect(kinds_, &QComboBox::activated, this, [this](int index) {
    // If this update comes back to the pane, Update sets the list to its first entry, so the
    // chosen index is put back afterwards.
    if (doc_) doc_->UpdateAllViewsEx(this, 0, 0);
    kinds_->setCurrentIndex(index);
  });
  toolbar_ = new QToolBar;
  toolbar_->setObjectName("CPropertiesToolBar");
  toolbar_->setMovable(false);
  toolbar_->setIconSize(QSize(16, 16));
  QAction* expand = toolbar_->addAction(style()->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton),
                                        Text("IDS_EXPAND_ALL"), this, [this] { grid_->expandAll(); });
  // ToolbarAction finds an action by this number, so each action needs its own.
  expand->setData(kPropertiesExpandAll);
  QAction* sorted = toolbar_->addAction(style()->standardIcon(QStyle::SP_FileDialogListView), Text("IDS_SORT_ALPHA"));
  sorted->setData(kPropertiesAlphabetic);
  sorted->setCheckable(true);
  connect(sorted, &QAction::toggled, this, [this](bool on) { SetAlphabetic(on); });
  layout->addWidget(toolbar_);
  grid_ = new QTreeWidget;
  grid_->setObjectName("grid");
  grid_->setColumnCount(2);
  grid_->setHeaderLabels({"Property", "Value"});
  grid_->setHeaderHidden(true);
  grid_->setAlternatingRowColors(true);
  layout->addWidget(grid_, 1);
  description_ = new QLabel;
  description_->setObjectName("description");
  description_->setWordWrap(true);
  description_->setMinimumHeight(40);
  description_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  description_->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(description_);
  connect(grid_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    description_->setText(item ? Text(item->data(0, kDescriptionRole).toString().toStdString()) : QString());
  });
  connect(grid_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    // Fill sets colours and fonts in column 1, which raises this same signal; busy_ keeps those
    // changes from being taken as typed values.
    if (busy_ || column != 1) return;
    const int data = item->data(0, kDataRole).toInt();
    // Applied now, shown after the signal: the item must outlive its own change notification.
    if (shown_ && SegmentProperties(doc_ ? doc_->settings.unit : 0)
                      .SetValue(doc_, *shown_, data, item->text(1).toLatin1().toStdString()))
      emit segmentChanged(shown_);
    // Runs after a refused text too, so the row returns to the value the segment still has.
    QMetaObject::invokeMethod(this, [this] { Fill(); }, Qt::QueuedConnection);
  });
}

QAction* CCAMPropertiesPane::ToolbarAction(int command) const {
  for (QAction* a : toolbar_->actions())
    if (a->data().toInt() == command) return a;
  return nullptr;
}

void CCAMPropertiesPane::SetAlphabetic(bool alphabetic) {
  // Ends the loop between the button and this method: setChecked emits toggled, which calls back
  // here with the value already stored.
  if (alphabetic_ == alphabetic) return;
  alphabetic_ = alphabetic;
  if (QAction* a = ToolbarAction(kPropertiesAlphabetic)) a->setChecked(alphabetic);
  Fill();
}

// Takes the pane off the document's observers. doc_ is a plain pointer, so the document must still
// exist here, or SetDocument(nullptr) must have been called before it went.
CCAMPropertiesPane::~CCAMPropertiesPane() { SetDocument(nullptr); }

void CCAMPropertiesPane::SetDocument(CCAMDoc* doc) {
  if (doc_) doc_->RemoveObserver(this);
  doc_ = doc;
  if (doc_) doc_->AddObserver(this);
}

// The object is read as a segment only under the show hint; other hints from other senders are
// ignored, as their object may be something else.
void CCAMPropertiesPane::OnDocumentUpdate(CCAMDoc&, const void* sender, int hint, intptr_t object) {
  // The sketch tools name their segment with hint 25 and clear with hint 26.
  if (hint == kHintShowSegment && sender != this) {
    Update(sender, hint, reinterpret_cast<SketchSegment*>(object));
    if (object) emit segmentShown();
  } else if (hint == kHintClearSegment || sender == this) {
    Update(sender, hint, nullptr);
  }
}

void CCAMPropertiesPane::Update(const void* sender, int hint, SketchSegment* segment) {
  // The pane's own notice is tested before the hint: it drops the segment but leaves the rows in
  // the grid, unlike the clear hint below.
  if (sender == this) {
    kinds_->setCurrentIndex(0);
    shown_ = nullptr;
    return;
  }
  if (!doc_) return;
  if (hint == kHintClearSegment) {
    shown_ = nullptr;
    kinds_->clear();
    kinds_->addItem(Text("IDS_NO_SELECTION"));
    kinds_->setCurrentIndex(0);
    grid_->clear();
    return;
  }
  if (hint != kHintShowSegment) return;
  shown_ = segment;
  // The copy is taken when a segment is shown and not after an edit, so bold marks add up over
  // several edits.
  if (segment) original_ = *segment;
  // Kinds start at 1 and the table at 0, so a line, kind 2, takes kKinds[1]. Another kind adds no
  // entry to the list, but Fill still runs.
  if (segment && segment->kind >= 1 && segment->kind <= 5) {
    static const char* const kKinds[] = {"IDS_POINT", "IDS_LINE", "IDS_ARC", "IDS_BLADE_HELPER_IN", "IDS_BLADE_HELPER_OUT"};
    kinds_->addItem(Text(kKinds[segment->kind - 1]));
    kinds_->setCurrentIndex(kinds_->count() - 1);
  }
  Fill();
}

// Rebuilds the tree from shown_, deleting all its items. It must not run inside an item's own
// change signal, which is why the grid handler queues it while Edit calls it directly.
void CCAMPropertiesPane::Fill() {
  busy_ = true;
  grid_->clear();
  description_->clear();
  if (!alphabetic_) new QTreeWidgetItem(grid_, {Text("IDS_GENERAL")});
  if (shown_) {
    SegmentProperties props(doc_ ? doc_->settings.unit : 0);
    QTreeWidgetItem* geometry = alphabetic_ ? nullptr : new QTreeWidgetItem(grid_, {Text("IDS_GEOMETRY")});
    QTreeWidgetItem* info = alphabetic_ ? nullptr : new QTreeWidgetItem(grid_, {Text("IDS_INFO2")});
    std::vector<PropertyRow> rows = props.Rows(*shown_);
    // Both sets are formatted in the current unit and compared as text, so a change of unit marks
    // nothing, nor does a change too small to alter the shown digits.
    const std::vector<PropertyRow> before = props.Rows(original_);
    if (alphabetic_)
      std::stable_sort(rows.begin(), rows.end(), [](const PropertyRow& a, const PropertyRow& b) { return a.name < b.name; });
    for (const PropertyRow& r : rows) {
      const QStringList texts{QString::fromLatin1(r.name.c_str()), QString::fromLatin1(r.value.c_str())};
      auto* item = alphabetic_ ? new QTreeWidgetItem(grid_, texts)
                               : new QTreeWidgetItem(r.group == "IDS_GEOMETRY" ? geometry : info, texts);
      item->setData(0, kDataRole, r.data);
      item->setData(0, kDescriptionRole, QString::fromLatin1(r.description.c_str()));
      if (r.editable) item->setFlags(item->flags() | Qt::ItemIsEditable);
      else item->setForeground(1, palette().brush(QPalette::Disabled, QPalette::Text));
      // A value changed since the segment was shown is drawn bold.
      const auto was = std::find_if(before.begin(), before.end(), [&](const PropertyRow& b) { return b.name == r.name; });
      if (was != before.end() && was->value != r.value) {
        QFont bold = item->font(1);
        bold.setBold(true);
        item->setFont(1, bold);
      }
    }
    grid_->expandAll();
  }
  // Only group headers may span both columns. In name order the top-level items are the properties
  // themselves, and spanning would hide their values.
  for (int i = 0; !alphabetic_ && i < grid_->topLevelItemCount(); ++i) grid_->topLevelItem(i)->setFirstColumnSpanned(true);
  grid_->resizeColumnToContents(0);
  busy_ = false;
}

// Takes the same path as typing in the grid, but refills at once, as no item is in the middle of
// its own signal.
bool CCAMPropertiesPane::Edit(int data, const std::string& text) {
  if (!shown_) return false;
  SegmentProperties props(doc_ ? doc_->settings.unit : 0);
  if (!props.SetValue(doc_, *shown_, data, text)) return false;
  emit segmentChanged(shown_);
  Fill();
  return true;
}

}  // namespace ui
