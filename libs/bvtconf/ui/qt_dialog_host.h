#pragma once
// Qt widgets of the configurator's dialogs, over the UI-free classes of dialogs.h.
#include <QDialog>

#include "libs/bvtconf/dialogs.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;
class QTabWidget;

namespace bvtconf::ui {

// Makes the exports' dialog calls show these widgets (creating the Qt application when the
// calling program has none).
void InstallQtDialogHost();

class ConfigurationPropertiesWidget : public QDialog {
 public:
  ConfigurationPropertiesWidget(ConfigurationProperties& model, QWidget* parent = nullptr);
  void accept() override;

 private:
  ConfigurationProperties& model_;
  QLineEdit* name_;
  QCheckBox *cut_, *lda_, *mrx_, *pvc_;
};

class LineSheetWidget : public QDialog {
 public:
  LineSheetWidget(LineSheet& model, QWidget* parent = nullptr);
  void accept() override;

 private:
  void Rebuild();
  void FillPage(int index, int focus);
  LineSheet& model_;
  QTabWidget* tabs_;
  std::vector<QListWidget*> lists_;
};

class ConfiguratorWidget : public QDialog {
 public:
  ConfiguratorWidget(ConfiguratorDialog& model, QWidget* parent = nullptr);
  void accept() override;
  void reject() override;

 private:
  void Refresh();
  ConfiguratorDialog& model_;
  QTabBar* tabs_;
  struct RowWidgets {
    QLabel* label;
    QLineEdit* edit;
    QPushButton* browse;
  };
  std::vector<RowWidgets> rows_;
  QAction *new_, *copy_, *delete_, *properties_, *viewAll_;
};

}  // namespace bvtconf::ui
