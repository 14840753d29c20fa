/*
 * Shows the configurator's dialog models as modal Qt widgets. QtDialogHost first makes sure a
 * QApplication exists, then puts Qt message boxes in place of a headless interface while the
 * dialog runs. User actions call the model, and Refresh or Rebuild then copies the model's state
 * back into the widgets, with signals blocked so that the copying is not taken for user input. The
 * models open further dialogs through callbacks that capture the widget, so these must not be
 * called once the widget is gone.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "libs/bvtconf/translator.h"
#include "libs/bvtconf/ui/qt_dialog_host.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace bvtconf::ui {

namespace {

// The models hold Windows-1252 text and Qt holds Unicode: Q converts on the way into a widget, and
// A on the way back.
QString Q(std::string_view ansi) { return QString::fromStdString(platform::Cp1252ToUtf8(ansi)); }
std::string A(const QString& text) { return platform::Utf8ToCp1252(text.toStdString()); }
QString T(std::string_view key) { return Q(Msg(key)); }

// Message boxes of the configurator when the calling program installed no interface of its own.
class QtUi : public platform::HeadlessUi {
 public:
  int MessageBox(std::string_view text, std::string_view caption, unsigned style) override {
    QMessageBox box(QApplication::activeWindow());
    box.setText(Q(text));
    box.setWindowTitle(Q(caption));
    switch (style & platform::MB_ICONMASK) {
      case platform::MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
      case platform::MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
      case platform::MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
      case platform::MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    }
    // Pairs each Qt button with the Windows id the caller expects, so one table both builds the
    // box and translates the answer.
    struct Answer { QMessageBox::StandardButton button; int id; };
    std::vector<Answer> answers;
    switch (style & platform::MB_TYPEMASK) {
      case platform::MB_OKCANCEL:
        answers = {{QMessageBox::Ok, platform::IDOK}, {QMessageBox::Cancel, platform::IDCANCEL}};
        break;
      case platform::MB_YESNO:
        answers = {{QMessageBox::Yes, platform::IDYES}, {QMessageBox::No, platform::IDNO}};
        break;
      case platform::MB_YESNOCANCEL:
        answers = {{QMessageBox::Yes, platform::IDYES}, {QMessageBox::No, platform::IDNO},
                   {QMessageBox::Cancel, platform::IDCANCEL}};
        break;
      // A lone OK also serves button types not listed above.
      default: answers = {{QMessageBox::Ok, platform::IDOK}};
    }
    QMessageBox::StandardButtons buttons;
    for (const auto& a : answers) buttons |= a.button;
    box.setStandardButtons(buttons);
    const int pressed = box.exec();
    for (const auto& a : answers) {
      if (pressed == a.button) return a.id;
    }
    // Reached when exec() returns none of the offered buttons. A box with a choice then answers
    // IDCANCEL, even a yes/no box that has no such button; a lone OK answers IDOK.
    return answers.size() > 1 ? platform::IDCANCEL : platform::IDOK;
  }
};

class QtDialogHost : public DialogHost {
 public:
  int RunConfigurator(ConfiguratorDialog& dialog) override {
    if (!EnsureApplication()) return -1;
    // Declared before the widget, so the widget is destroyed first and the previous interface
    // returns only after that.
    UiGuard ui;
    ConfiguratorWidget widget(dialog);
    widget.exec();
    // The return value of exec() is not needed: the widget closes through done() with this same
    // model result. -1 above means that no widgets can be shown.
    return dialog.result;
  }
  int RunLineSheet(LineSheet& sheet) override {
    if (!EnsureApplication()) return -1;
    UiGuard ui;
    LineSheetWidget widget(sheet);
    // Translates Qt's codes, where Accepted is 1 and Rejected 0, to 1 and 2.
    return widget.exec() == QDialog::Accepted ? 1 : 2;
  }

 private:
  struct UiGuard {
    UiGuard() {
      // Replaces only a headless interface; one of another kind set by the calling program stays.
      // QtUi itself derives from HeadlessUi, so the second test keeps a nested dialog from
      // installing it again.
      if (dynamic_cast<platform::HeadlessUi*>(&platform::Ui()) != nullptr &&
          dynamic_cast<QtUi*>(&platform::Ui()) == nullptr) {
        previous = platform::SetUi(std::make_unique<QtUi>());
        installed = true;
      }
    }
    ~UiGuard() {
      // Without the flag, a guard that installed nothing would hand its null `previous` to SetUi.
      if (installed) platform::SetUi(std::move(previous));
    }
    std::unique_ptr<platform::UiService> previous;
    bool installed = false;
  };

  static bool EnsureApplication() {
    // With no application at all the cast gives null and the next test fails too, so control
    // reaches the creation below.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) return true;
    if (QCoreApplication::instance() != nullptr) return false;  // a program without widgets
    // QApplication keeps references to argc and argv, so they must live as long as it does. The
    // application is created once and not deleted, and later dialogs find it through instance().
    static int argc = 1;
    static char name[] = "BVTConf";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return app != nullptr;
  }
};

// Returns no value when the user cancels, so the caller can tell that from a chosen path.
std::optional<std::string> PickPath(QWidget* owner, const std::string& start,
                                     const std::string& title, bool fileMode) {
  if (fileMode) {
    const QString file = QFileDialog::getOpenFileName(owner, Q(title), Q(platform::GetFolder(start)),
                                                      "*.xml");
    if (file.isEmpty()) return std::nullopt;
    return A(file);
  }
  // Trailing separators are removed but the last character stays: "/data//" becomes "/data", while
  // "/" remains the root.
  std::string folder = start;
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  const QString chosen = QFileDialog::getExistingDirectory(owner, Q(title), Q(folder));
  if (chosen.isEmpty()) return std::nullopt;
  return A(chosen);
}

}  // namespace

void InstallQtDialogHost() {
  // Static because SetDialogHost receives only a pointer, which must stay valid after this
  // function returns.
  static QtDialogHost host;
  SetDialogHost(&host);
}

// ---- Configuration properties ----

ConfigurationPropertiesWidget::ConfigurationPropertiesWidget(ConfigurationProperties& model,
                                                             QWidget* parent)
    : QDialog(parent), model_(model) {
  setWindowTitle(T("IDD_CONFIGURATION_DIALOG"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(T("ID_CONFIGURATION_NAME")));
  name_ = new QLineEdit(Q(model.name));
  layout->addWidget(name_);
  cut_ = new QCheckBox(T("ID_CHECK_CUTTING_MODULE"));
  lda_ = new QCheckBox(T("ID_CHECK_NEW_LDA"));
  mrx_ = new QCheckBox(T("ID_CHECK_MRX"));
  pvc_ = new QCheckBox(T("ID_CHECK_PVC_MACHINE"));
  // Copies only the starting state; nothing goes back to the model before accept().
  cut_->setChecked(model.cutModule);
  lda_->setChecked(model.newLda);
  mrx_->setChecked(model.mrx);
  pvc_->setChecked(model.pvcMachine);
  for (auto* box : {cut_, lda_, mrx_, pvc_}) layout->addWidget(box);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(T("ID_BUTTON_OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(T("ID_BUTTON_CANCEL"));
  // QDialog::accept is virtual, so the connection reaches the override below, which can refuse to
  // close.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// The entries go into the model first because Ok() judges the model. When it refuses, the dialog
// stays open and the model keeps what was entered.
void ConfigurationPropertiesWidget::accept() {
  model_.name = A(name_->text());
  model_.cutModule = cut_->isChecked();
  model_.newLda = lda_->isChecked();
  model_.mrx = mrx_->isChecked();
  model_.pvcMachine = pvc_->isChecked();
  if (model_.Ok()) QDialog::accept();
}

// ---- Production-line sheet ----

LineSheetWidget::LineSheetWidget(LineSheet& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setWindowTitle(Q(model.title));
  auto* layout = new QVBoxLayout(this);
  auto* menuBar = new QMenuBar(this);
  QMenu* menu = menuBar->addMenu(T("ID_MENU_LINE"));
  // Mode 0 asks for the name of a new line, any other mode for a changed name. `ok` separates a
  // cancelled prompt, which returns no value, from an empty name that was confirmed.
  model_.askName = [this](int mode, const std::string& current) -> std::optional<std::string> {
    const QString key = mode == 0 ? T("ID_LINE_NEW") : T("ID_LINE_RENAME");
    bool ok = false;
    const QString text = QInputDialog::getText(this, key, key, QLineEdit::Normal, Q(current), &ok);
    if (!ok) return std::nullopt;
    return A(text);
  };
  // Each menu command rebuilds all pages, even after a cancelled prompt, because the page handlers
  // hold indexes fixed when the pages were built.
  connect(menu->addAction(T("ID_LINE_NEW")), &QAction::triggered, this, [this] {
    model_.NewLine();
    Rebuild();
  });
  connect(menu->addAction(T("ID_LINE_DELETE")), &QAction::triggered, this, [this] {
    model_.DeleteLine();
    Rebuild();
  });
  connect(menu->addAction(T("ID_LINE_RENAME")), &QAction::triggered, this, [this] {
    model_.RenameLine();
    Rebuild();
  });
  layout->setMenuBar(menuBar);
  tabs_ = new QTabWidget;
  layout->addWidget(tabs_);
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    // Qt reports -1 when no tab is current, and that must not become the active page.
    if (index < 0) return;
    model_.activePage = index;
    FillPage(index, 0);
  });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  Rebuild();
}

void LineSheetWidget::Rebuild() {
  // Removing and adding tabs changes the current one. Unblocked, those signals would overwrite
  // model_.activePage before it is used at the end of this method.
  QSignalBlocker block(tabs_);
  while (tabs_->count() > 0) {
    // removeTab only detaches the page, so it must be deleted separately or each rebuild would
    // leave the old pages behind.
    QWidget* page = tabs_->widget(0);
    tabs_->removeTab(0);
    page->deleteLater();
  }
  // The pointers refer to lists on the pages just given up for deletion. The loop below fills the
  // vector in page order, so lists_[i] shows model_.pages[i].
  lists_.clear();
  for (size_t i = 0; i < model_.pages.size(); ++i) {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    auto* list = new QListWidget;
    row->addWidget(list);
    auto* side = new QVBoxLayout;
    auto* up = new QPushButton(QString::fromUtf8("\u25B2"));
    auto* down = new QPushButton(QString::fromUtf8("\u25BC"));
    side->addWidget(up);
    side->addStretch();
    side->addWidget(down);
    row->addLayout(side);
    const int index = static_cast<int>(i);
    // The model moves the item first and returns the row to focus; FillPage then shows the new
    // order with that row selected. Without a selection currentRow() passes -1 to the model.
    connect(up, &QPushButton::clicked, this, [this, index, list] {
      FillPage(index, model_.MoveUp(index, list->currentRow()));
    });
    connect(down, &QPushButton::clicked, this, [this, index, list] {
      FillPage(index, model_.MoveDown(index, list->currentRow()));
    });
    connect(list, &QListWidget::itemChanged, this, [this, index, list](QListWidgetItem* item) {
      model_.ToggleItem(index, list->row(item));
    });
    lists_.push_back(list);
    tabs_->addTab(page, Q(model_.pages[i].line->name));
  }
  tabs_->setCurrentIndex(model_.activePage);
  // Needed because the blocked currentChanged signal does not fill the page.
  FillPage(model_.activePage, 0);
}

void LineSheetWidget::FillPage(int index, int focus) {
  // Also covers a sheet without pages, where no list exists to fill.
  if (index < 0 || index >= static_cast<int>(lists_.size())) return;
  // Must come before the items are read, so that the list shows them as OpenPage leaves them.
  model_.OpenPage(index);
  QListWidget* list = lists_[index];
  // The entries are already in the list when their check state is set. Unblocked, each would emit
  // itemChanged, and ToggleItem would act on the model while its items are being read.
  QSignalBlocker block(list);
  list->clear();
  for (const auto& item : model_.pages[index].items) {
    auto* entry = new QListWidgetItem(Q(item.text), list);
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    entry->setCheckState(item.checked ? Qt::Checked : Qt::Unchecked);
  }
  list->setCurrentRow(focus);
}

void LineSheetWidget::accept() {
  if (model_.Ok() == 1) QDialog::accept();
}

// ---- Main dialog ----

ConfiguratorWidget::ConfiguratorWidget(ConfiguratorDialog& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setWindowTitle(Q(model.title));
  auto* layout = new QVBoxLayout(this);
  auto* menuBar = new QMenuBar(this);
  // Adds a menu entry whose handler runs the action and then Refresh, since a command can change
  // tabs, rows and enabled entries alike. The inner lambda copies `action` because the parameter
  // ends with this call.
  auto command = [this](QMenu* menu, const char* key, auto action) {
    QAction* a = menu->addAction(T(key));
    connect(a, &QAction::triggered, this, [this, action] {
      action();
      Refresh();
    });
    return a;
  };
  QMenu* configMenu = menuBar->addMenu(T("ID_MENU_CONFIGURATION"));
  new_ = command(configMenu, "ID_CONFIGURATION_NEW", [this] { model_.New(); });
  copy_ = command(configMenu, "ID_CONFIGURATION_COPY", [this] { model_.Copy(); });
  delete_ = command(configMenu, "ID_CONFIGURATION_DELETE", [this] { model_.Delete(); });
  properties_ = command(configMenu, "ID_CONFIGURATION_PROPERTIES", [this] { model_.Properties(); });
  configMenu->addSeparator();
  command(configMenu, "ID_APP_EXIT", [this] {
    // done() ends the modal loop but does not destroy the widget, so the Refresh that follows
    // still has valid widgets.
    if (model_.Exit()) done(model_.result);
  });
  QMenu* viewMenu = menuBar->addMenu(T("ID_MENU_VIEW"));
  viewAll_ = command(viewMenu, "ID_VIEW_ALL", [this] { model_.ViewAll(); });
  command(viewMenu, "ID_VIEW_LINE", [this] { model_.ViewLines(); });
  QMenu* dataMenu = menuBar->addMenu(T("ID_MENU_MANU"));
  command(dataMenu, "ID_WIN2CMNDATA", [this] { model_.MoveToSharedFolder(); });
  command(dataMenu, "ID_CMNDATA2WIN", [this] { model_.MoveToWindowsFolder(); });
  command(dataMenu, "ID_EXPDATA", [this] { model_.ExportData(); });
  layout->setMenuBar(menuBar);

  tabs_ = new QTabBar;
  layout->addWidget(tabs_);
  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    model_.SelectTab(index);
    Refresh();
  });
  auto* grid = new QGridLayout;
  // The model's row calls count from 1 while rows_ and model_.rows count from 0: the row with n =
  // 1 is rows_[0].
  for (int n = 1; n <= ConfiguratorDialog::kRows; ++n) {
    RowWidgets row{new QLabel, new QLineEdit, new QPushButton(T("ID_BUTTON_SFOGLIA"))};
    grid->addWidget(row.label, n, 0);
    grid->addWidget(row.edit, n, 1);
    grid->addWidget(row.browse, n, 2);
    // textEdited reports typing but not setText, so Refresh does not come back here. No Refresh
    // follows, which leaves the field alone while the user types.
    connect(row.edit, &QLineEdit::textEdited, this,
            [this, n](const QString& text) { model_.EditRow(n, A(text)); });
    connect(row.browse, &QPushButton::clicked, this, [this, n] {
      model_.BrowseRow(n);
      Refresh();
    });
    rows_.push_back(row);
  }
  layout->addLayout(grid);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(T("ID_BUTTON_OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(T("ID_BUTTON_CANCEL"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  model_.pickPath = [this](const std::string& start, const std::string& title, bool fileMode) {
    return PickPath(this, start, title, fileMode);
  };
  model_.runProperties = [this](ConfigurationProperties& props) {
    ConfigurationPropertiesWidget dialog(props, this);
    return dialog.exec() == QDialog::Accepted;
  };
  model_.runLineSheet = [this](LineSheet& sheet) {
    LineSheetWidget dialog(sheet, this);
    // The same codes as RunLineSheet: 1 accepted, 2 otherwise.
    return dialog.exec() == QDialog::Accepted ? 1 : 2;
  };
  Refresh();
}

void ConfiguratorWidget::Refresh() {
  {
    // Without the block, clearing and refilling the tabs would call SelectTab with passing indexes
    // and start Refresh again from within itself.
    QSignalBlocker block(tabs_);
    while (tabs_->count() > 0) tabs_->removeTab(0);
    for (const auto& name : model_.tabs) tabs_->addTab(Q(name));
    tabs_->setCurrentIndex(model_.selectedTab);
    tabs_->setVisible(model_.tabsVisible);
  }
  for (int n = 0; n < ConfiguratorDialog::kRows; ++n) {
    const auto& row = model_.rows[n];
    QSignalBlocker block(rows_[n].edit);
    rows_[n].label->setText(Q(row.label));
    // Compared in the model's encoding. Setting an equal text again would move the cursor to the
    // end of the field.
    if (A(rows_[n].edit->text()) != row.text) rows_[n].edit->setText(Q(row.text));
    for (QWidget* w : {static_cast<QWidget*>(rows_[n].label), static_cast<QWidget*>(rows_[n].edit),
                       static_cast<QWidget*>(rows_[n].browse)}) {
      w->setVisible(row.visible);
    }
  }
  new_->setEnabled(model_.newEnabled);
  copy_->setEnabled(model_.copyEnabled);
  delete_->setEnabled(model_.deleteEnabled);
  properties_->setEnabled(model_.propertiesEnabled);
  viewAll_->setEnabled(model_.viewAllEnabled);
}

void ConfiguratorWidget::accept() {
  // When Ok() refuses, the dialog simply stays open.
  if (model_.Ok()) done(model_.result);
}

// Escape and the window's close button arrive here as well as the Cancel button, so the model can
// keep the dialog open in each case.
void ConfiguratorWidget::reject() {
  if (model_.Cancel()) done(model_.result);
}

}  // namespace bvtconf::ui
