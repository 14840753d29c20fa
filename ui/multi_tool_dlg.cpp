/*
 * Builds the dialog that picks one tool section for several machinings and checks the input before
 * handing it back. The constructor lays out the fields and calls FillToolList(), which queries the
 * document for suitable sections and keeps them in rows_; each list item carries its index into
 * that vector. Unlocking or typing a diameter changes maxDiameter_ and fills the list again.
 * accept() turns the selected row and the speed texts into choice_ and result_, and Choose() wraps
 * the whole run for callers. Lengths are held in millimetres and converted only for display and
 * typing.
 */
#include "ui/multi_tool_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "ldt/qutensile.h"
#include "model/points.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "ui/qt_ui_service.h"

namespace ui {

namespace {

constexpr double kMmToInch = 0.039370078740157;

// Without runtime data the dialog works in millimetres.
bool Inches() { return cpdata && cpdata->Units == 1; }

QString Msg(const char* key) { return ToQt(GetMessageText(key)); }

}  // namespace

CMultiDrillDef::CMultiDrillDef(CCAMDoc& doc, int family, double maxDiameter, double angle1, double angle2,
                               QWidget* parent)
    : QDialog(parent), doc_(doc), family_(family), maxDiameter_(maxDiameter), angle1_(angle1), angle2_(angle2) {
  setObjectName("CMultiDrillDef");
  setWindowTitle(Msg("IDS_MULTIPLE_TOOL_DEF"));
  auto* grid = new QGridLayout(this);
  auto* kind = new QLineEdit(Msg(family ? "IDS_LAMA" : "IDS_FRESA"));
  kind->setReadOnly(true);
  kind->setObjectName("1631");
  grid->addWidget(new QLabel(Msg("IDS_TIPO_UTENSILE")), 0, 0);
  grid->addWidget(kind, 0, 1);
  // The text is made from the millimetre value with more decimals in inches, as the unit is
  // coarser: 12.7 mm reads 0.5000 in inches and 12.70 in millimetres.
  diameter_ = new QLineEdit(ToQt(platform::FormatFixed(Shown(maxDiameter_), Inches() ? 4 : 2)));
  diameter_->setReadOnly(true);
  diameter_->setObjectName("1630");
  change_ = new QCheckBox(Msg("IDS_ENABLE_CHANGE_DIAM"));
  change_->setObjectName("1690");
  grid->addWidget(new QLabel(Msg("IDS_MAXDIAM")), 1, 0);
  grid->addWidget(diameter_, 1, 1);
  grid->addWidget(change_, 1, 2);

  grid->addWidget(new QLabel(Msg("IDS_UTENSILI_COMPATIBILI")), 2, 0, 1, 3);
  list_ = new QTreeWidget;
  list_->setObjectName("1006");
  list_->setRootIsDecorated(false);
  list_->setAllColumnsShowFocus(true);
  list_->setSelectionMode(cpdata && cpdata->SingleToolSelection ? QAbstractItemView::SingleSelection
                                                                 : QAbstractItemView::ExtendedSelection);
  list_->setHeaderLabels({Msg("IDS_CODICE"), Msg("IDS_DIAMETRO"), QString(), Msg("103")});
  grid->addWidget(list_, 3, 0, 1, 3);

  const char* labels[4][2] = {{"Velocita' Rotazione", "giri/min"},
                              {"Velocita' Asportaz. Passo", "cent/giro"},
                              {"Velocita' Sfondamento/Perc. Rid", "mm/min"},
                              {"Freq. di refrigerazione", "cicli/min"}};
  // The row order is a contract with accept(), which parses speeds_[i] as fields[i]; move a label
  // and its field kind together.
  for (int i = 0; i < 4; ++i) {
    speeds_[i] = new QLineEdit;
    speeds_[i]->setObjectName(QString::number(601 + i));
    grid->addWidget(new QLabel(labels[i][0]), 4 + i, 0);
    grid->addWidget(speeds_[i], 4 + i, 1);
    grid->addWidget(new QLabel(labels[i][1]), 4 + i, 2);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &CMultiDrillDef::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CMultiDrillDef::reject);
  grid->addWidget(buttons, 8, 0, 1, 3);
  // Both connections use signals that only the user's action sends. ChangeToggled() can therefore
  // call setChecked() and setText() without setting off itself or DiameterTyped().
  connect(change_, &QCheckBox::clicked, this, [this] { ChangeToggled(); });
  connect(diameter_, &QLineEdit::textEdited, this, [this] { DiameterTyped(); });
  FillToolList();
}

double CMultiDrillDef::Shown(double mm) const { return Inches() ? mm * kMmToInch : mm; }

void CMultiDrillDef::FillToolList() {
  list_->clear();
  // The old indexes lose their meaning once rows_ is replaced, so the list is cleared and filled
  // in step with it.
  rows_ = machine::CompatibleToolSections(doc_, family_, maxDiameter_, angle1_, angle2_);
  for (size_t r = 0; r < rows_.size(); ++r) {
    const QUtensile& t = *doc_.m_tools[rows_[r].tool];
    const double d = RoundToUnitPrecision(Shown(t.diameters[rows_[r].section]));
    auto* item = new QTreeWidgetItem(list_, {ToQt(t.name), ToQt(platform::FormatGeneral(d, 15)), QString(),
                                             QString::number(t.useCount)});
    // The index is stored in the item, so accept() finds the section without relying on the item's
    // position or on the rounded diameter text.
    item->setData(0, Qt::UserRole, static_cast<int>(r));
  }
}

// The field's read-only state, not the check box, tells which way to go. The first click unlocks
// the field and remembers the limit; the next one locks it and puts the remembered limit back.
// unlockedThisRun_ stays set after locking, so accept() still asks for confirmation.
void CMultiDrillDef::ChangeToggled() {
  if (diameter_->isReadOnly()) {
    diameter_->setReadOnly(false);
    remembered_ = maxDiameter_;
    unlockedThisRun_ = true;
    return;
  }
  diameter_->setReadOnly(true);
  // The limit is restored first because both the text and the list below are made from
  // maxDiameter_.
  maxDiameter_ = remembered_;
  diameter_->setText(ToQt(platform::FormatFixed(Shown(maxDiameter_), Inches() ? 4 : 2)));
  change_->setChecked(false);
  FillToolList();
}

// Runs on each edit, so typing 12 lists the tools for 1 and then for 12. In inches 0.5 becomes
// 12.7 mm. A value of zero or less keeps the previous limit and list.
void CMultiDrillDef::DiameterTyped() {
  double v = platform::ParseReal(FromQt(diameter_->text()));
  if (Inches()) v *= 25.4;
  if (v <= 0) return;
  maxDiameter_ = v;
  FillToolList();
}

// Each check that fails returns before QDialog::accept(), which leaves the dialog open with the
// user's input. choice_ and result_ are written only after all checks have passed.
void CMultiDrillDef::accept() {
  const auto selected = list_->selectedItems();
  if (selected.isEmpty()) {
    platform::Ui().MessageBox(GetMessageText("IDS_ERR_SELECT_TOOL"), "Tornix", platform::MB_OK);
    return;
  }
  bool adapt = false;
  if (unlockedThisRun_) {
    if (platform::Ui().MessageBox(GetMessageText("IDS_MAXDIAM_CHANGED"), "Tornix", platform::MB_OKCANCEL) !=
        platform::IDOK)
      return;
    adapt = true;
  }
  const int vel2 = cpdata ? cpdata->Vel2Mode : 0;
  const machine::SpeedField fields[4] = {machine::SpeedField::Rotation, machine::SpeedField::Feed,
                                         machine::SpeedField::Plunge, machine::SpeedField::Frequency};
  machine::SpeedValue values[4];
  for (int i = 0; i < 4; ++i) {
    values[i] = machine::ParseSpeedText(FromQt(speeds_[i]->text()), fields[i], vel2);
    if (!values[i].errorKey.empty()) {
      platform::Ui().MessageBox(GetMessageText(values[i].errorKey), "Tornix", platform::MB_OK);
      return;
    }
  }
  // choice_ holds a single section, so exactly one row must be selected to go on.
  if (selected.size() != 1) return;
  const auto& row = rows_[selected.front()->data(0, Qt::UserRole).toInt()];
  choice_.tool = row.tool;
  choice_.section = row.section;
  choice_.adaptSize = adapt;
  choice_.tech.spindleSpeed = static_cast<int32_t>(values[0].value);
  choice_.tech.feed = values[1].value;
  choice_.tech.plungeFeed = static_cast<int32_t>(values[2].value);
  choice_.tech.coolingFrequency = static_cast<int32_t>(values[3].value);
  choice_.tech.frequencyFlag = values[3].mark ? 1 : 0;
  // Section 2 of tool 5 gives 2 * 65536 + 5 = 131077. The packing can be undone only while the
  // tool index fits in 16 bits.
  result_ = row.section * 65536 + row.tool;
  QDialog::accept();
}

// Escape and closing the window also come through here in Qt, so they leave -1 as the Cancel
// button does.
void CMultiDrillDef::reject() {
  result_ = -1;
  QDialog::reject();
}

std::optional<machine::CommonToolChoice> CMultiDrillDef::Choose(CCAMDoc& doc, int family, double maxDiameter,
                                                                double angle1, double angle2) {
  CMultiDrillDef dialog(doc, family, maxDiameter, angle1, angle2, DialogOwner());
  // The dialog lives on this stack frame; the choice is copied into the optional before it is
  // destroyed.
  if (dialog.exec() != QDialog::Accepted || dialog.ResultCode() < 0) return std::nullopt;
  return dialog.Choice();
}

}  // namespace ui
