/*
 * Connects the creation of new pieces to the user: it asks where a piece goes on the table, reads
 * the Ctrl key and loads a model as a piece. InstallNewPieceBindings() stores these as hooks in
 * the document layer, which then needs no knowledge of the widgets. The placement hook passes
 * PlaceOnTable() a callback that runs CPlacementDlg and copies its values back only after OK. The
 * dialog edits a copy of the placement and replaces it once every field has passed.
 */
#include "ui/new_piece_placement.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>
#include <cmath>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/new_piece.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "ui/model3d_commands.h"

namespace ui {

namespace {

// The message texts are in code page 1252, so they pass through UTF-8 to keep accented letters
// right in Qt.
QString Text(const std::string& key) { return QString::fromStdString(platform::Cp1252ToUtf8(GetMessageText(key))); }

// The model of a new piece, chosen with the filter of `kind` first; the first piece it gave
// becomes current (the pieces already on the table stay).
bool OpenModelAsNewPiece(CCAMDoc& doc, int kind) {
  platform::FileChoice choice;
  choice.filter = Model3dFilter(kind);
  choice.initialPath = cpdata ? cpdata->WorkFolders.Model3dFolder : "";
  choice.title = GetMessageText("IDS_3D_PIECE_OPEN");
  const auto chosen = platform::Ui().ChooseFile(choice);
  if (!chosen || chosen->empty()) return false;
  // The folder is remembered before loading, so the next choice starts there even if this model
  // fails to load.
  if (cpdata) cpdata->WorkFolders.Model3dFolder = platform::GetFolder(*chosen);
  // The old count is also the index of the first added piece: with two pieces at 0 and 1, the new
  // one is m_vBar[2]. A load that adds none counts as failure, which keeps that index in range.
  const int before = doc.BarCount();
  if (!LoadModelIntoDocument(doc, *chosen, false) || doc.BarCount() <= before) return false;
  doc.m_currentBar = doc.m_vBar[before];
  return true;
}

}  // namespace

CPlacementDlg::CPlacementDlg(const document::TablePlacement& values, int unit, QWidget* parent)
    : QDialog(parent), values_(values) {
  setObjectName("CPlacementDlg");
  setWindowTitle(Text("IDS_PLACEMENT_TITLE"));
  auto* form = new QFormLayout(this);
  const QString unitText = unit == 1 ? " (inch)" : " (mm)";
  const struct {
    Box box;
    const char* key;
    double value;
  } rows[] = {{kXBase, "IDS_PLACEMENT_X", values.xBase}, {kXOffset, "IDS_PLACEMENT_X_OFFSET", values.xOffset},
              {kY, "IDS_PLACEMENT_Y", values.y}, {kExtraY, "IDS_PLACEMENT_EXTRA_Y", values.extraY},
              {kExtraZ, "IDS_PLACEMENT_EXTRA_Z", values.extraZ}};
  for (const auto& r : rows) {
    // Adding 0.0 turns a negative zero into a plain zero, so the box does not show a minus sign
    // before it.
    numbers_[r.box] = new QLineEdit(QString::fromStdString(platform::FormatGeneral(r.value + 0.0, 10)), this);
    numbers_[r.box]->setObjectName(r.key);
    form->addRow(Text(r.key) + unitText, numbers_[r.box]);
    // Each mode list goes into the form directly after the number it belongs to.
    if (r.box == kXOffset) {
      xMode_ = new QComboBox(this);
      xMode_->setObjectName("xMode");
      xMode_->addItems({Text("IDS_PLACEMENT_X_START"), Text("IDS_PLACEMENT_X_MIDDLE"), Text("IDS_PLACEMENT_X_END")});
      // The list position is the stored xMode itself (0 start, 1 middle, 2 end), so the order of
      // the items must not change.
      xMode_->setCurrentIndex(values.xMode);
      form->addRow(Text("IDS_PLACEMENT_X_MODE"), xMode_);
    } else if (r.box == kY) {
      yMode_ = new QComboBox(this);
      yMode_->setObjectName("yMode");
      // The yMode values 0 and 3 do not match list positions, so they travel as item data. A
      // stored value other than 3 shows the first entry and is read back as 0.
      yMode_->addItem(Text("IDS_PLACEMENT_Y_BAR"), 0);
      yMode_->addItem(Text("IDS_PLACEMENT_Y_BELOW"), 3);
      yMode_->setCurrentIndex(values.yMode == 3 ? 1 : 0);
      form->addRow(Text("IDS_PLACEMENT_Y_MODE"), yMode_);
    }
  }
  name_ = new QLineEdit(QString::fromStdString(platform::Cp1252ToUtf8(values.name)), this);
  name_->setObjectName("name");
  name_->setMaxLength(static_cast<int>(document::kPlacementNameMax));
  form->addRow(Text("IDS_PLACEMENT_NAME"), name_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CPlacementDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

void CPlacementDlg::accept() {
  document::TablePlacement v;
  // The pointers follow the order of the Box enum, since the same index picks both the edit box
  // and its target. A box added to the enum needs its entry here.
  double* fields[kBoxes] = {&v.xBase, &v.xOffset, &v.y, &v.extraY, &v.extraZ};
  for (int i = 0; i < kBoxes; ++i) {
    // The finite check also refuses infinity and not-a-number. Selecting the text lets the next
    // key replace it.
    if (!platform::ParseWholeReal(numbers_[i]->text().toStdString(), *fields[i]) || !std::isfinite(*fields[i])) {
      numbers_[i]->setFocus();
      numbers_[i]->selectAll();
      return;
    }
  }
  v.xMode = xMode_->currentIndex();
  v.yMode = yMode_->currentData().toInt();
  v.name = platform::Utf8ToCp1252(name_->text().toStdString());
  // CheckPlacement() answers with the key of a message, empty when the placement is accepted.
  const std::string fault = document::CheckPlacement(v);
  if (!fault.empty()) {
    platform::Ui().MessageBox(GetMessageText(fault), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
    name_->setFocus();
    return;
  }
  values_ = v;
  QDialog::accept();
}

void InstallNewPieceBindings(QWidget* window) {
  document::NewPieceHooks& hooks = document::NewPieceBindings();
  // The hooks can outlive the window. The QPointer turns null when the window is destroyed, and
  // the dialog then opens without a parent.
  const QPointer<QWidget> parent(window);
  hooks.place = [parent](const std::string& configuration, int unit, document::PlacementRecord& record) {
    return document::PlaceOnTable(configuration, unit, record, [parent](document::TablePlacement& values, int u) {
      CPlacementDlg dialog(values, u, parent.data());
      if (dialog.exec() != QDialog::Accepted) return false;
      values = dialog.Values();
      return true;
    });
  };
  // Asks for the keyboard state at the moment of the call instead of the one left by the last
  // event Qt handled.
  hooks.controlHeld = [] { return QApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); };
  hooks.openModel = OpenModelAsNewPiece;
}

}  // namespace ui
