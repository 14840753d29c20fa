/*
 * Edits the RTCP choice and the retract distance held in cpdata, and registers the command that
 * opens the dialog. The constructor builds the controls and fills them from cpdata; accept checks
 * the distance, hands the RTCP choice to the document's tool paths, stores both values and writes
 * their keys. The stored distance is in millimetres, and only the edit field uses inches when
 * those are the chosen units.
 */
#include "ui/setting_dialogs_post.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/messages.h"
#include "core/option_settings.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "machine/doc_machine.h"
#include "platform/numbers.h"
#include "platform/ui_service.h"
#include "ui/qt_ui_service.h"
#include "ui/ribbon_layout.h"
#include "ui/ui_helpers.h"

namespace ui {

namespace {
constexpr double kMmToInch = 0.039370078740157;
bool Inches() { return cpdata && cpdata->Units == 1; }
}  // namespace

CPostSettingsDlg::CPostSettingsDlg(CCAMDoc* doc, QWidget* parent) : QDialog(parent), doc_(doc) {
  setObjectName("CPostSettingsDlg");
  auto* layout = new QVBoxLayout(this);
  auto* gcode = new QGroupBox("IDS_GCODE_GENERATION", this);
  auto* gl = new QVBoxLayout(gcode);
  rtcp_ = new QRadioButton("IDS_RTCP_GCODE", gcode);
  rtcp_->setObjectName("1295");
  noRtcp_ = new QRadioButton("IDS_NO_RTCP_GCODE", gcode);
  noRtcp_->setObjectName("1296");
  gl->addWidget(rtcp_);
  gl->addWidget(noRtcp_);
  layout->addWidget(gcode);
  auto* repositioning = new QGroupBox("IDS_TOOL_REPOSITIONING", this);
  auto* rl = new QHBoxLayout(repositioning);
  rl->addWidget(new QLabel("IDS_RETRACT_DISTANCE", repositioning));
  distance_ = new QLineEdit(repositioning);
  distance_->setObjectName("1297");
  rl->addWidget(distance_);
  layout->addWidget(repositioning);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("OK");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("Cancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &CPostSettingsDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // The controls were created with message ids as their texts, so this has to run after the last
  // of them exists.
  TranslateDialogStrings(this);
  setWindowTitle(ToQt(GetMessageText("IDS_POST_SETTINGS")));

  const int16_t rtcp = cpdata ? cpdata->PostUseRtcp : 0;
  (rtcp == 0 ? noRtcp_ : rtcp_)->setChecked(true);
  const double mm = cpdata ? cpdata->PostRetractDistance : 10.0;
  // A stored 10 mm shows as 10.00, or as 0.3937 in inches. The exact text is kept so that accept
  // can tell whether the user changed it.
  shown_ = QString::fromStdString(Inches() ? platform::FormatFixed(mm * kMmToInch, 4) : platform::FormatFixed(mm, 2));
  distance_->setText(shown_);
}

void CPostSettingsDlg::accept() {
  double typed = 0;
  // Checked before anything is stored, so a refused value leaves the settings and the document
  // untouched.
  if (!ParseTypedReal(FromQt(distance_->text()), typed)) {
    platform::Ui().MessageBox(GetMessageText("IDS_VALORE_NON_VALIDO"), "Tornix",
                              platform::MB_OK | platform::MB_ICONEXCLAMATION);
    distance_->setFocus();
    return;
  }
  if (!cpdata) return QDialog::accept();
  const int16_t rtcp = noRtcp_->isChecked() ? 0 : 1;
  if (doc_) {
    machine::DocMachine& m = machine::MachineOf(*doc_);
    // Rapid moves built with the other setting no longer match the program written.
    if (m.toolPaths.movesBuilt && rtcp != cpdata->PostUseRtcp)
      platform::Ui().MessageBox(GetMessageText("IDS_RICALCOLARE_PERCORSO_G0"), "Tornix",
                                platform::MB_OK | platform::MB_ICONEXCLAMATION);
    m.toolPaths.rtcp = rtcp == 1;
  }
  // Stored only now because the comparison with the built moves needs the old value.
  cpdata->PostUseRtcp = rtcp;
  // The distance shown is rounded: left as shown, it keeps its stored value.
  if (distance_->text() != shown_) cpdata->PostRetractDistance = Inches() ? typed * 25.4 : typed;
  WriteProgramKeys(*cpdata, {{"POST_SETTINGS", "USE_RTCP"}, {"POST_SETTINGS", "RETRACT_DISTANCE"}});
  QDialog::accept();
}

void RegisterPostSettingsCommand(CommandRouter& router, std::function<CCAMDoc*()> document) {
  router.SetHandler(
      1907,
      [document] {
        // The document is asked for at each call, not at registration, and may be null; the dialog
        // then changes only the stored settings.
        CPostSettingsDlg dialog(document ? document() : nullptr, DialogOwner());
        dialog.exec();
      },
      [document] {
        const CCAMDoc* d = document ? document() : nullptr;
        // The state is true without a document, or when the document has no function in progress.
        return document::CommandState{!d || d->m_nFunction == FUNCTION_NONE};
      });
}

}  // namespace ui
