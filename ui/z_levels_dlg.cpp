// The special-Z table and the depth level dialog.
#include "ui/z_levels_dlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "model/qcut.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "ui/program_ini.h"

namespace ui {

namespace {

// Inches per millimetre. Levels keep their depth in millimetres, so this applies only to shown
// texts; StoreDepthLevel goes back with 25.4.
constexpr double kInch = 0.039370078740157;
// Bit 30 of a feed marks a plain number; without it a positive feed counts tenths. Small negative
// values, the percentages, have this bit set as well (-50 is 0xFFFFFFCE), so a reader has to test
// the sign before the bit.
constexpr int32_t kSpeedAbsolute = 0x40000000;
// Bits of a level's flags. The first is negative in sense: a level with no bits set is in the
// material.
constexpr uint32_t kNoMaterial = 0x01, kDischarge = 0x10;

// The message files and the machining's texts are Windows-1252.
QString ToQt(const std::string& s) { return QString::fromStdString(platform::Cp1252ToUtf8(s)); }
std::string FromQt(const QString& s) { return platform::Utf8ToCp1252(s.toStdString()); }
QString Text(const char* key) { return ToQt(GetMessageText(key)); }

// Without runtime data the unit falls back to 0, millimetres; any other value means inches
// throughout this code.
int Unit() { return cpdata ? cpdata->Units : 0; }
bool Vel2() { return cpdata && cpdata->Vel2Mode != 0; }

// The count lives as a double in the repetition; the cast drops any fraction.
int PassCount(const QCut& cut) { return static_cast<int>(cut.depthRepeat.countV.offset); }
// Changes to the count go through here so that the repetition is recomputed right after its offset
// is set.
void SetPassCount(QCut& cut, int count) {
  cut.depthRepeat.countV.offset = count;
  cut.depthRepeat.Recompute();
}

std::string Lower(std::string s) {
  // tolower is undefined for negative values, which a plain char can give for accented
  // Windows-1252 letters; hence the cast to unsigned char first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Only spaces and tabs go. A blank text has no first character to keep and gives an empty string.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A speed text: empty 0, "n%" minus n (at most 100), else the number; an error key or empty.
std::string ReadSpeed(const std::string& text, int32_t& out, double scale) {
  const std::string t = Trim(text);
  if (t.empty()) {
    out = 0;
    return {};
  }
  // The sign marks a percentage, so the magnitude is negated whatever was typed: "50%" and "-50%"
  // both give -50, "12.7%" gives -12 and "150%" is refused. The scale is not applied here.
  if (t.back() == '%') {
    const double v = platform::ParseReal(t.substr(0, t.size() - 1));
    if (std::fabs(v) > 100) return "ERR_PERC";
    out = -static_cast<int32_t>(std::fabs(v));
    return {};
  }
  // The scale turns the typed number into the stored unit before the fraction is cut: with 10,
  // "12.5" becomes 125; with 1 it becomes 12. On an error `out` keeps its old value.
  const double v = platform::ParseReal(t);
  if (v < 0) return "IDS_ERR_VEL_RANGE";
  out = static_cast<int32_t>(v * scale);
  return {};
}

}  // namespace

// ---- texts and edits -------------------------------------------------------------------------

std::string SpecialZDepthText(double depth, int unit) {
  return unit ? platform::FormatGeneral(depth * kInch, 3) + " in" : platform::FormatGeneral(depth, 3) + " mm";
}

std::string SpecialZSpeedText(int32_t v) {
  if (v == 0) return {};
  // Widened to 64 bits before the sign is turned, because the lowest int32_t has no positive
  // counterpart in 32 bits.
  return v < 0 ? platform::Format("%ld%%", static_cast<long>(-static_cast<int64_t>(v))) : platform::Format("%ld", static_cast<long>(v));
}

std::string SpecialZFeedText(int32_t v, bool workingFeed) {
  if (v == 0) return {};
  // The sign comes before the flag test, since a percentage such as -50 also has the flag's bit
  // set.
  if (v < 0) return platform::Format("%ld%%", static_cast<long>(-static_cast<int64_t>(v)));
  // The "(*)" marks a feed kept in the other form than the machine's current mode. A flagged 300
  // shows as "300" with workingFeed and "(*)300" without; an unflagged 125 shows as "(*)12.5" with
  // it and "12.5" without.
  if (v & kSpeedAbsolute) {
    const std::string n = platform::Format("%ld", static_cast<long>(v & ~kSpeedAbsolute));
    return workingFeed ? n : "(*)" + n;
  }
  const std::string g = platform::FormatGeneral(v / 10.0, 6);
  return workingFeed ? "(*)" + g : g;
}

std::string SpecialZCoolantText(int16_t f, uint16_t decimal) {
  // A negative frequency means that none is set; 0 is a real value and is shown.
  if (f < 0) return {};
  return decimal ? platform::Format("%d.1", f) : platform::Format("%d", f);
}

int SpecialZRows(const QCut& cut) {
  const int passes = PassCount(cut);
  // Five passes give four rows, or five for a blade. The lower bound covers a count of 0, which
  // would give -1; the upper one keeps row numbers within the ten levels that the table handles.
  return std::clamp(cut.IsBlade() ? passes : passes - 1, 0, 10);
}

bool SpecialZInsert(QCut& cut, int row) {
  const int rows = SpecialZRows(cut);
  // Only an existing row can be doubled, so -1 (nothing clicked) and an empty table are refused
  // here, and callers need no check of their own.
  if (row < 0 || row >= rows || rows >= 10) return false;
  SetPassCount(cut, PassCount(cut) + 1);
  // Runs from the end down so that each level is copied before it is overwritten. With rows A B C
  // and row 1, C moves to place 3 and B to place 2, leaving A B B C. `rows` is the number from
  // before the count was raised.
  for (int i = rows; i > row; --i) cut.depthLevels[i] = cut.depthLevels[i - 1];
  return true;
}

bool SpecialZDelete(QCut& cut, int row) {
  const int rows = SpecialZRows(cut);
  // The last remaining row cannot be taken out.
  if (row < 0 || row >= rows || rows <= 1) return false;
  SetPassCount(cut, PassCount(cut) - 1);
  // Two passes leave a single row for anything but a blade, so the table is switched off; the
  // levels themselves still close up below.
  if (PassCount(cut) == 2) cut.depthLevelCount = 0;
  for (int i = row; i + 1 < rows; ++i) cut.depthLevels[i] = cut.depthLevels[i + 1];
  // The rows after the deleted one have moved up, so the old last place holds a stale copy; it is
  // reset to defaults with a coolant frequency of 0.
  DepthLevel cleared;
  cleared.coolingFrequency = 0;
  cut.depthLevels[rows - 1] = cleared;
  return true;
}

bool SpecialZOrdered(const QCut& cut) {
  const int rows = SpecialZRows(cut);
  if (rows == 0) return true;
  // Depths go downwards, so each may equal the one before but not exceed it. From a start of 0,
  // the rows -2, -2, -5 pass, which lets a freshly doubled row stand; -2, -1 fails.
  if (cut.depthLevels[0].z > cut.depthRepeat.start.EvaluateValue(0)) return false;
  // Every row after the first, the last one of a blade's table too.
  for (int i = 1; i < rows; ++i)
    if (cut.depthLevels[i].z > cut.depthLevels[i - 1].z) return false;
  return true;
}

bool PauseApplies(const QCut& cut) {
  // The checks for the pointer and the parameter count must stay ahead of the next line, which
  // reads the first parameter.
  if (cut.Lav.kind != 1 || cut.toolCount != 1 || !cut.Lav.params || cut.Lav.paramCount < 1) return false;
  // Diameters are compared as whole ten-thousandths, so that tiny floating-point differences do
  // not matter: 8 and 8.00001 both give 80000.
  return std::round(cut.tools[0].diameter * 1e4) == std::round((*cut.Lav.params)[0].value * 1e4);
}

DepthLevelTexts DepthLevelToTexts(const QCut& cut, int level, int unit, bool vel2) {
  const DepthLevel& l = cut.depthLevels[level];
  const std::string suffix = unit ? " in" : " mm";
  const double k = unit ? kInch : 1;
  DepthLevelTexts t;
  t.z = platform::FormatGeneral(l.z * k, 6) + suffix;
  const int32_t a = l.advanceSpeed;
  if (a == 0) {
    // A feed of 0 means none is set and shows as an empty field, which ReadSpeed turns back into
    // 0.
    t.advance.clear();
  } else if (vel2 || (a & kSpeedAbsolute)) {
    if (cut.speedAsp < 0 || a < 0) t.advance = platform::Format("%d%%", std::abs(a));
    else if (a & kSpeedAbsolute) t.advance = platform::Format("%ld", static_cast<long>(a & ~kSpeedAbsolute));
    else t.advance = platform::Format("(*)%ld", static_cast<long>(a / 10));
  } else {
    // Here the value is a percentage or tenths: -50 gives "50%", 125 gives "12.5". In the branch
    // above, unflagged tenths are divided as integers, so 1250 gives "(*)125".
    t.advance = a < 0 ? platform::Format("%d%%", std::abs(a)) : platform::FormatGeneral(a / 10.0, 6);
  }
  t.plunge = SpecialZSpeedText(l.plungeSpeed);
  t.rotation = SpecialZSpeedText(l.rotationSpeed);
  // The field stays empty only when the frequency is negative and the decimal flag is clear, the
  // pair that StoreDepthLevel writes for a blank text.
  if (l.coolingFrequency >= 0 || l.coolingSubFlag)
    t.cooling = l.coolingSubFlag ? platform::Format("%d.1", l.coolingFrequency) : platform::Format("%d", l.coolingFrequency);
  if (l.pauseTime != 0) t.pause = platform::Format("%d", l.pauseTime);
  t.inMaterial = !(l.flags & kNoMaterial);
  t.discharge = (l.flags & kDischarge) != 0;
  // Blanked even if the level holds values, because the dialog also disables these two fields; an
  // OK then stores the discharge bit as cleared.
  if (!PauseApplies(cut)) {
    t.pause.clear();
    t.discharge = false;
  }
  return t;
}

std::string StoreDepthLevel(QCut& cut, int level, const DepthLevelTexts& t, int unit, bool vel2) {
  // Everything is read first: a refused text leaves the level as it was.
  DepthLevel l = cut.depthLevels[level];
  std::string z = Lower(t.z);
  // Unit letters are only stripped, wherever they stand and however often; `unit` alone decides
  // the conversion. With inches set, "1 in" is stored as 25.4.
  for (const char* u : {"mm", "in"})
    for (size_t at; (at = z.find(u)) != std::string::npos;) z.erase(at, 2);
  l.z = platform::ParseReal(Trim(z)) * (unit ? 25.4 : 1);
  // The material box is stored inverted: its bit is set when the box is not ticked.
  l.flags = (t.inMaterial ? 0 : kNoMaterial) | (t.discharge ? kDischarge : 0);
  if (Trim(t.cooling).empty()) {
    l.coolingFrequency = -1;
    l.coolingSubFlag = 0;
  } else {
    const double f = platform::ParseReal(Trim(t.cooling));
    // The whole part is the frequency and a decimal of exactly .1 sets the flag: "3.1" gives 3
    // with the flag, "3" gives 3 without it.
    l.coolingFrequency = static_cast<int16_t>(std::trunc(f));
    l.coolingSubFlag = f == std::trunc(f) + 0.1 ? 1 : 0;
  }
  l.pauseTime = static_cast<int16_t>(platform::ParseInt(Trim(t.pause)));
  if (std::string e = ReadSpeed(t.plunge, l.plungeSpeed, 1); !e.empty()) return e;
  if (std::string e = ReadSpeed(t.rotation, l.rotationSpeed, 1); !e.empty()) return e;
  std::string advance = t.advance;
  // The "(*)" is only a display mark and would get in the way of reading the number.
  if (const size_t at = advance.find("(*)"); at != std::string::npos) advance.erase(at, 3);
  // The feed as it was before this edit; it decides below in which form a plain number is stored.
  const int32_t stored = l.advanceSpeed;
  int32_t value = 0;
  const std::string a = Trim(advance);
  // With vel2 a plain number is flagged when the level had no feed or a flagged one; a percentage
  // passes too, as its bit 30 is set. A level holding tenths keeps them: 1250 is shown as
  // "(*)125", and "125" read back gives 1250 again. Percentages, empty texts and anything without
  // vel2 go through ReadSpeed with tenths.
  if (!a.empty() && a.back() != '%' && vel2 && (stored == 0 || (stored & kSpeedAbsolute))) {
    const double v = platform::ParseReal(a);
    if (v < 0) return "IDS_ERR_VEL_RANGE";
    value = static_cast<int32_t>(v) | kSpeedAbsolute;
  } else if (std::string e = ReadSpeed(advance, value, 10); !e.empty()) {
    return e;
  }
  l.advanceSpeed = value;
  cut.depthLevels[level] = l;
  return {};
}

bool RunSpecialZ(CCAMDoc& doc, QCut& cut, QWidget* parent) {
  if (cut.IsBlade()) return false;
  // Blades were turned away above, so this is the number of table rows, before any clamping.
  const int passes = PassCount(cut) - 1;
  if (passes < 2 || passes > 10) return false;
  // depthLevelCount serves as an on/off switch, not as a number of rows: 0 is off and switching on
  // writes 1.
  if (cut.depthLevelCount == 0) {
    if (platform::Ui().MessageBox(GetMessageText("IDS_ABILITA_ZSPECIALE"), "Tornix", platform::MB_YESNO) != platform::IDYES)
      return false;
    const double start = cut.depthRepeat.start.EvaluateValue(0), end = cut.depthRepeat.endV.EvaluateValue(0);
    for (int i = 1; i <= passes; ++i) {
      DepthLevel& l = cut.depthLevels[i - 1];
      // Row i lies i/passes of the way down, so the last one lands on the end. From 0 to -10 in 4
      // rows: -2.5, -5, -7.5, -10.
      l.z = start - (start - end) * i / passes;
      l.rotationSpeed = l.advanceSpeed = 0;
      l.coolingFrequency = -1;
    }
    cut.depthLevelCount = 1;
  }
  CZSpecialeDlg dialog(doc, cut, parent);
  const bool ok = dialog.exec() == QDialog::Accepted;
  // Done after OK and Cancel alike: reject has restored the levels by then, so the end matches
  // whichever table remains. A table that was disabled has count 0 and leaves the end alone.
  if (cut.depthLevelCount != 0 && SpecialZRows(cut) > 0) {
    cut.depthRepeat.endV.offset = cut.depthLevels[SpecialZRows(cut) - 1].z;
    cut.depthRepeat.Recompute();
  }
  return ok;
}

// ---- the depth level dialog --------------------------------------------------------------------

CEditZDialog::CEditZDialog(QCut& cut, int level, QWidget* parent)
    : QDialog(parent), cut_(cut), level_(level), unit_(Unit()), vel2_(Vel2()), pauseApplies_(PauseApplies(cut)) {
  setObjectName("1177");
  setWindowTitle(Text("IDS_EDIT_Z"));
  auto* form = new QFormLayout(this);
  // The number becomes the object name, by which Edit() finds the field later. Fields appear in
  // the form in the order of these calls.
  auto edit = [this, form](int id, const char* label, const char* unitKey) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::number(id));
    auto* row = new QHBoxLayout;
    row->addWidget(e);
    if (unitKey) row->addWidget(new QLabel(Text(unitKey), this));
    form->addRow(Text(label), row);
    return e;
  };
  auto check = [this, form](int id, const char* label) {
    auto* c = new QCheckBox(Text(label), this);
    c->setObjectName(QString::number(id));
    form->addRow(c);
    return c;
  };
  previous_ = edit(1437, "IDS_Z_PRECEDENTE", nullptr);
  previous_->setReadOnly(true);
  z_ = edit(1524, "104", nullptr);
  material_ = check(1519, "IDS_MATERIALE");
  rotation_ = edit(1436, "IDS_VEL_ROT", "IDS_GIRI_MIN");
  // The same test as in DepthLevelToTexts, so the label and unit suit the form in which the feed
  // is shown.
  const bool absolute = vel2_ || (cut.depthLevels[level].advanceSpeed & kSpeedAbsolute);
  advance_ = edit(1438, absolute ? "IDS_VEL_LAVORAZIONE" : "IDS_VEL_ASP_PASSO", absolute ? "IDS_MM_MIN" : "IDS_CENT_GIRO");
  plunge_ = edit(1525, "IDS_VEL_SFOND_PERC_RID", "IDS_MM_MIN");
  cooling_ = edit(1526, "IDS_FREQ_REFRIGERAZIONE", nullptr);
  discharge_ = check(1520, "IDS_SCARICO_MATERIALE");
  pause_ = edit(1522, "IDS_TEMPO_PAUSA", "IDS_MSEC");
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(Text("IDS_OK"), this);
  ok->setObjectName("1");
  ok->setDefault(true);
  auto* cancel = new QPushButton(Text("IDS_ANNULLA"), this);
  cancel->setObjectName("2");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  form->addRow(buttons);
  connect(ok, &QPushButton::clicked, this, &CEditZDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &CEditZDialog::reject);
  // clicked comes from the user's click and not from setChecked, so filling the box below does not
  // run the slot.
  connect(material_, &QCheckBox::clicked, this, &CEditZDialog::OnMaterialClicked);
  // Fill.
  const DepthLevelTexts t = DepthLevelToTexts(cut, level, unit_, vel2_);
  const std::string suffix = unit_ ? " in" : " mm";
  // The first row has no row above it, so the start of the repetition stands in as the previous
  // depth.
  previous_->setText(ToQt(level == 0 ? cut.depthRepeat.GetVectorText(0)
                                     : platform::FormatGeneral(cut.depthLevels[level - 1].z * (unit_ ? kInch : 1), 6) + suffix));
  z_->setText(ToQt(t.z));
  advance_->setText(ToQt(t.advance));
  plunge_->setText(ToQt(t.plunge));
  rotation_->setText(ToQt(t.rotation));
  cooling_->setText(ToQt(t.cooling));
  pause_->setText(ToQt(t.pause));
  material_->setChecked(t.inMaterial);
  discharge_->setChecked(t.discharge);
  pause_->setEnabled(pauseApplies_);
  discharge_->setEnabled(pauseApplies_);
  // Needed because setChecked did not run the slot. It must follow the two setEnabled calls above,
  // which would otherwise enable pause and discharge again.
  if (!t.inMaterial) OnMaterialClicked();
}

// Null when no line edit has that number; the same holds for Check with boxes.
QLineEdit* CEditZDialog::Edit(int id) const { return findChild<QLineEdit*>(QString::number(id)); }
QCheckBox* CEditZDialog::Check(int id) const { return findChild<QCheckBox*>(QString::number(id)); }

void CEditZDialog::OnMaterialClicked() {
  const bool on = material_->isChecked();
  for (QLineEdit* e : {rotation_, advance_, plunge_, cooling_}) {
    // Clearing has an effect on OK: empty speeds are stored as 0 and an empty coolant as -1.
    // Ticking the box again enables the fields but does not bring the texts back.
    if (!on) e->clear();
    e->setEnabled(on);
  }
  if (!on) pause_->clear();
  // Both conditions must hold, so ticking the material box cannot open these fields for a
  // machining they do not apply to. The depth stays editable throughout.
  pause_->setEnabled(on && pauseApplies_);
  discharge_->setEnabled(on && pauseApplies_);
}

void CEditZDialog::accept() {
  DepthLevelTexts t;
  t.z = FromQt(z_->text());
  t.rotation = FromQt(rotation_->text());
  t.advance = FromQt(advance_->text());
  t.plunge = FromQt(plunge_->text());
  t.cooling = FromQt(cooling_->text());
  t.pause = FromQt(pause_->text());
  t.inMaterial = material_->isChecked();
  t.discharge = discharge_->isChecked();
  // StoreDepthLevel hands back a message key when it refuses a text; the dialog then stays open
  // with the texts as typed.
  if (const std::string error = StoreDepthLevel(cut_, level_, t, unit_, vel2_); !error.empty()) {
    platform::Ui().MessageBox(GetMessageText(error), "Tornix", platform::MB_OK);
    return;
  }
  QDialog::accept();
}

// ---- the special-Z table -----------------------------------------------------------------------

CZSpecialeDlg::CZSpecialeDlg(CCAMDoc& doc, QCut& cut, QWidget* parent) : QDialog(parent), doc_(doc), cut_(cut) {
  setObjectName("1173");
  // The state for Cancel is taken before anything can change it. All the levels are copied, not
  // just the rows in use, because inserting and deleting move levels about.
  savedCount_ = cut.depthRepeat.countV.offset;
  savedEnabled_ = cut.depthLevelCount;
  std::copy(std::begin(cut.depthLevels), std::end(cut.depthLevels), savedLevels_);
  setWindowTitle(Text("IDS_Z_SPECIALE"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(Text("101"), this));
  start_ = new QLineEdit(this);
  start_->setObjectName("1517");
  start_->setReadOnly(true);
  top->addWidget(start_);
  layout->addLayout(top);
  list_ = new QTreeWidget(this);
  list_->setObjectName("1516");
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Header texts cut to 19 characters, 29 for the coolant.
  const struct {
    const char* key;
    size_t length;
    int width;
  } columns[] = {{"104", 19, 50}, {"IDS_MAT", 19, 35}, {"IDS_VSFOND", 19, 50},
                 {"IDS_VROT", 19, 50}, {cpdata && cpdata->Vel2Mode ? "IDS_VLAV" : "IDS_VASP", 19, 50},
                 {"IDS_FREQ_REFRIGERAZIONE", 29, 45}, {"IDS_SM", 19, 35}, {"IDS_PAUSA", 19, 50}};
  QStringList headers;
  // The cut is made on the Windows-1252 text, where one byte is one character, so it cannot split
  // an accented letter as it could in UTF-8.
  for (const auto& c : columns) headers << ToQt(GetMessageText(c.key).substr(0, c.length));
  list_->setHeaderLabels(headers);
  list_->setRootIsDecorated(false);
  list_->setAllColumnsShowFocus(true);
  for (int i = 0; i < 8; ++i) list_->setColumnWidth(i, columns[i].width * 2);
  layout->addWidget(list_);
  auto* buttons = new QHBoxLayout;
  auto button = [this, buttons](int id, const char* key, void (CZSpecialeDlg::*slot)()) {
    auto* b = new QPushButton(Text(key), this);
    b->setObjectName(QString::number(id));
    // Push buttons in a Qt dialog are auto-default unless told otherwise, and Enter would then
    // press one of them.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    connect(b, &QPushButton::clicked, this, slot);
  };
  button(1520, "IDS_MODIFICA", &CZSpecialeDlg::OnEdit);
  button(1522, "IDS_INSERISCI", &CZSpecialeDlg::OnInsert);
  button(1521, "IDS_ELIMINA", &CZSpecialeDlg::OnDelete);
  button(1599, "IDS_DISABILITA_ZSPEC", &CZSpecialeDlg::OnDisable);
  button(1, "IDS_OK", &CZSpecialeDlg::accept);
  button(2, "IDS_ANNULLA", &CZSpecialeDlg::reject);
  layout->addLayout(buttons);
  // The clicked row is remembered apart from the list's selection; the edit, insert and delete
  // buttons work from it.
  connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { clicked_ = list_->indexOfTopLevelItem(item); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    clicked_ = list_->indexOfTopLevelItem(item);
    OnEdit();
  });
  // The stored place, else at the right of the main window.
  const std::string ini = ProgramIni();
  // -999999 stands for "nothing stored"; both coordinates must be present for the stored place to
  // be used.
  const int x = ini.empty() ? -999999 : platform::IniReadInt(ini, "DLGZSPECIALE", "HORIZ_POS", -999999);
  const int y = ini.empty() ? -999999 : platform::IniReadInt(ini, "DLGZSPECIALE", "VERT_POS", -999999);
  if (x != -999999 && y != -999999) move(x, y);
  else if (QWidget* w = parent ? parent->window() : nullptr) move(w->geometry().right() - width(), w->geometry().top() + 154);
  else move(300, 200);
  Refill();
  // No row counts as clicked at first, so edit, insert and delete do nothing until the user picks
  // one.
  clicked_ = -1;
}

void CZSpecialeDlg::Refill() {
  // This destroys the items and with them the selection, but clicked_ is a plain number and
  // survives, so the next button press acts on the same place.
  list_->clear();
  start_->setText(ToQt(cut_.depthRepeat.GetVectorText(0)));
  const bool working = cpdata && cpdata->Vel2Mode;
  const int unit = Unit();
  for (int r = 0; r < SpecialZRows(cut_); ++r) {
    const DepthLevel& l = cut_.depthLevels[r];
    auto* item = new QTreeWidgetItem(list_);
    const std::string cells[8] = {SpecialZDepthText(l.z, unit),
                                  GetMessageText((l.flags & kNoMaterial) ? "IDS_NO" : "IDS_SI"),
                                  SpecialZSpeedText(l.plungeSpeed),
                                  SpecialZSpeedText(l.rotationSpeed),
                                  SpecialZFeedText(l.advanceSpeed, working),
                                  SpecialZCoolantText(l.coolingFrequency, l.coolingSubFlag),
                                  GetMessageText((l.flags & kDischarge) ? "IDS_SI" : "IDS_NO"),
                                  l.pauseTime >= 1 ? platform::Format("%d", l.pauseTime) : std::string()};
    for (int c = 0; c < 8; ++c) item->setText(c, ToQt(cells[c]));
  }
  // The machining is compiled before it is shown, so each edit can be seen in the views while the
  // dialog is still open.
  doc_.m_shapes.CompileCut(cut_);
  doc_.Present(document::Presentation::ShowObject, &cut_);
  doc_.UpdateAllViewsEx(nullptr, 0);
}

void CZSpecialeDlg::OnEdit() {
  // The remembered row can lie past the end after rows were deleted, so both bounds are checked.
  if (clicked_ < 0 || clicked_ >= SpecialZRows(cut_)) return;
  CEditZDialog dialog(cut_, clicked_, this);
  dialog.exec();
  Refill();
}

void CZSpecialeDlg::OnInsert() {
  if (SpecialZInsert(cut_, clicked_)) Refill();
}

void CZSpecialeDlg::OnDelete() {
  if (clicked_ < 0) return;
  std::vector<int> rows;
  for (QTreeWidgetItem* item : list_->selectedItems()) rows.push_back(list_->indexOfTopLevelItem(item));
  // The selection counts only when it holds several rows; otherwise the clicked row goes.
  if (rows.size() <= 1) rows = {clicked_};
  // From the last one, so that the rows still to go keep their places.
  std::sort(rows.rbegin(), rows.rend());
  bool any = false;
  // The call stands before `|| any` so that short-circuiting cannot skip it once one row has gone.
  // With all of 4 rows selected, rows 3, 2 and 1 are taken out and row 0 is refused as the last.
  for (int r : rows) any = SpecialZDelete(cut_, r) || any;
  if (any) Refill();
}

void CZSpecialeDlg::OnDisable() {
  cut_.depthLevelCount = 0;
  // Calls the base class directly and so passes over the depth order check, which has no meaning
  // for a table that is off. Changes already made to rows and pass count remain.
  QDialog::accept();
}

void CZSpecialeDlg::accept() {
  // Order is checked only here, so rows may be out of order while editing; the dialog does not
  // close with OK until the depths fall.
  if (!SpecialZOrdered(cut_)) {
    platform::Ui().MessageBox(GetMessageText("IDS_Z_NON_ORDINATE"), "Tornix", platform::MB_OK);
    return;
  }
  QDialog::accept();
}

void CZSpecialeDlg::reject() {
  // Cancel cancels: the table, the pass count and the switch as they were when it opened.
  cut_.depthRepeat.countV.offset = savedCount_;
  // The count was written straight to its offset to restore the exact saved double, so the
  // recomputation has to be called here.
  cut_.depthRepeat.Recompute();
  cut_.depthLevelCount = savedEnabled_;
  std::copy(std::begin(savedLevels_), std::end(savedLevels_), cut_.depthLevels);
  // Refill has already shown the edited machining, so the restored one must be compiled and shown
  // again. Escape and closing the window arrive here too, through QDialog.
  doc_.m_shapes.CompileCut(cut_);
  doc_.Present(document::Presentation::ShowObject, &cut_);
  doc_.UpdateAllViewsEx(nullptr, 0);
  QDialog::reject();
}

void CZSpecialeDlg::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // The first move event is only noted; the place is written from the second one on.
  if (!moved_) {
    moved_ = true;
    return;
  }
  if (const std::string ini = ProgramIni(); !ini.empty()) {
    // Qt gives the event's position without the window frame, whereas move() in the constructor
    // places the frame's corner, so the two are not the same point.
    platform::IniWriteString(ini, "DLGZSPECIALE", "HORIZ_POS", platform::Format("%i", event->pos().x() - 3));
    platform::IniWriteString(ini, "DLGZSPECIALE", "VERT_POS", platform::Format("%i", event->pos().y() - 21));
  }
}

}  // namespace ui
