#pragma once
// The post-processor settings (command 1907): G-code with or without RTCP and the retract
// distance of a tool repositioning, kept in section POST_SETTINGS of the program INI.
#include <QDialog>
#include <functional>

class CCAMDoc;
class QLineEdit;
class QRadioButton;

namespace ui {

class CommandRouter;

class CPostSettingsDlg : public QDialog {
  Q_OBJECT
 public:
  // `doc` may be null (no document open).
  explicit CPostSettingsDlg(CCAMDoc* doc, QWidget* parent = nullptr);
  QRadioButton* WithRtcp() const { return rtcp_; }       // 1295
  QRadioButton* WithoutRtcp() const { return noRtcp_; }  // 1296
  QLineEdit* Distance() const { return distance_; }      // 1297

 public slots:
  // A distance that is no number is refused and the dialog stays.
  void accept() override;

 private:
  CCAMDoc* doc_;
  QRadioButton *rtcp_, *noRtcp_;
  QLineEdit* distance_;
  QString shown_;
};

// Command 1907: the dialog over the shown document, enabled while no function runs.
void RegisterPostSettingsCommand(CommandRouter& router, std::function<CCAMDoc*()> document);

}  // namespace ui
