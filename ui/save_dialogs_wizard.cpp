/*
 * Leads the user through up to four pages that fill a draft in the wizard's model and end in a
 * proposed file path. The pages register their widgets by number in one table owned by the wizard
 * and look them up there again, also from signal handlers. Values are loaded in initializePage and
 * return to the model in validatePage or directly from a widget's signal. Page 0 takes its
 * successor from the model, page 2 goes on to page 3 when a machining type is set, and accept lets
 * the model finish before the window closes.
 */
#include "ui/save_dialogs_wizard.h"

#include <algorithm>
#include <tuple>

#include <QButtonGroup>
#include <QSignalBlocker>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWizardPage>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "model/qprofile_base.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "ui/brand_codes_dlg.h"
#include "ui/setting_dialogs.h"

namespace ui {

namespace {

QString Text(const char* key) { return QString::fromStdString(platform::Cp1252ToUtf8(GetMessageText(key))); }
// Qs and Cp convert the model's code page 1252 texts to Qt strings and back; a text loaded with
// one must be stored with the other.
QString Qs(const std::string& cp1252) { return QString::fromStdString(platform::Cp1252ToUtf8(cp1252)); }
std::string Cp(const QString& text) { return platform::Utf8ToCp1252(text.toStdString()); }

// Symmetry radio id → the mode it stores.
const std::map<int, int> kSymmetryMode = {
    {document::kSymNone, 0},   {document::kSymAutomatic, 1},  {document::kSymTurnable, 2},
    {document::kSym2None, 0},  {document::kSym2Automatic, 1}, {document::kSymTurnX, 2},
    {document::kSymTurnV, 3},  {document::kSymTurnXV, 4},     {document::kSymAutomaticTurnV, 5},
};

}  // namespace

// One page: builds its controls into the wizard's table and reads/writes the model.
class SavePage : public QWizardPage {
 public:
  SavePage(CSaveWizard& w, int page) : w_(w), page_(page) {}
  // Registers the widget and returns it with its own type, so it can be created, registered and
  // laid out in one expression. The table is shared by the four pages, so a number used twice
  // would replace the earlier entry. It does not own the widgets; their Qt parents do.
  template <typename T>
  T* Add(int id, T* widget) {
    w_.controls_[id] = widget;
    return widget;
  }
  QWidget* At(int id) const { return w_.Control(id); }
  // The cast is unchecked: T must fit the type that was passed to Add, and the number must be
  // registered.
  template <typename T>
  T* As(int id) const {
    return static_cast<T*>(At(id));
  }
  document::SaveWizard& M() const { return w_.model_; }

  // The symmetry radios of this page, enabled as the model says, the stored mode checked.
  void ShowSymmetry(const std::vector<int>& ids) {
    // The pages use different radios for the same mode: mode 2 is kSymTurnable on page 1 and
    // kSymTurnX on page 2. Each page therefore passes its own ids, within which a mode occurs
    // once, so at most one radio matches the draft.
    const std::vector<int> on = M().EnabledSymmetry(page_);
    for (int id : ids) {
      auto* r = As<QRadioButton>(id);
      r->setEnabled(std::find(on.begin(), on.end(), id) != on.end());
      r->setChecked(kSymmetryMode.at(id) == M().draft.symmetry && r->isEnabled());
    }
  }
  void StoreSymmetry(const std::vector<int>& ids) {
    // With no radio checked the draft keeps the mode it had.
    for (int id : ids)
      if (As<QRadioButton>(id)->isChecked()) M().draft.symmetry = kSymmetryMode.at(id);
  }
  QGroupBox* SymmetryGroup(std::initializer_list<std::pair<int, const char*>> radios) {
    auto* group = new QGroupBox(Text("IDS_GESTIONE_SIMMETRIE"), this);
    auto* l = new QVBoxLayout(group);
    // A button group is exclusive by default, so checking one radio releases the others; the group
    // box owns it.
    auto* exclusive = new QButtonGroup(group);
    for (const auto& [id, key] : radios) {
      auto* r = Add(id, new QRadioButton(Text(key), group));
      exclusive->addButton(r);
      l->addWidget(r);
    }
    return group;
  }

  CSaveWizard& w_;
  int page_;
};

namespace {

// Edits the texts, the validity and the length limits. The fields wait for validatePage, but a
// validity click reaches the model at once because the rotate box depends on the answer.
class Page0 : public SavePage {
 public:
  explicit Page0(CSaveWizard& w) : SavePage(w, 0) {
    auto* l = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* description = Add(1194, new QLineEdit(this));
    description->setMaxLength(39);
    auto* notes = Add(1195, new QPlainTextEdit(this));
    form->addRow(Text("IDS_DESCRIZIONE"), description);
    form->addRow(Text("IDS_NOTE"), notes);
    auto* series = Add(1321, new QLineEdit(this));
    auto* code = Add(1320, new QLineEdit(this));
    series->setReadOnly(true);
    code->setReadOnly(true);
    form->addRow(Text("IDS_SERIE"), series);
    form->addRow(Text("IDS_CODICE"), code);
    l->addLayout(form);
    auto* validity = new QGroupBox(Text("IDS_VALIDITA_LDT"), this);
    auto* vl = new QHBoxLayout(validity);
    auto* exclusive = new QButtonGroup(validity);
    for (const auto& [id, key, mode] : {std::tuple{1190, "IDS_CODICE_NATIVO", 1}, {1191, "IDS_TUTTI_CODICI", 0},
                                        {1192, "IDS_CODICI_SPECIFICI", 2}}) {
      auto* r = Add(id, new QRadioButton(Text(key), validity));
      exclusive->addButton(r);
      vl->addWidget(r);
      // A structured binding cannot be captured by a lambda before C++20, so the mode is copied
      // into a plain local.
      const int m = mode;
      connect(r, &QRadioButton::clicked, this, [this, m] { Choose(m); });
    }
    l->addWidget(validity);
    l->addWidget(Add(1181, new QCheckBox(Text("IDS_RUOTACONDXF"), this)));
    auto* limits = new QGroupBox(Text("IDS_LIMITI_LUNG_PEZZO"), this);
    auto* ll = new QFormLayout(limits);
    ll->addRow(Text("IDS_MINIMA"), Add(1188, new QLineEdit(limits)));
    ll->addRow(Text("IDS_MASSIMA"), Add(1189, new QLineEdit(limits)));
    l->addWidget(limits);
  }
  void initializePage() override {
    const document::SaveWizard::Draft& d = M().draft;
    As<QLineEdit>(1194)->setText(Qs(d.description));
    As<QPlainTextEdit>(1195)->setPlainText(Qs(d.notes));
    const auto [minText, maxText] = M().LimitTexts();
    As<QLineEdit>(1188)->setText(QString::fromStdString(minText));
    As<QLineEdit>(1189)->setText(QString::fromStdString(maxText));
    // Validity 1 checks 1190 and 2 checks 1192; 0 and any other value fall to 1191.
    As<QRadioButton>(d.validity == 1 ? 1190 : d.validity == 2 ? 1192 : 1191)->setChecked(true);
    for (int id : {1190, 1191, 1192, 1188, 1189}) At(id)->setEnabled(!M().Generic());
    // setChecked above emits no clicked signal, so the rotate box has to be brought up to date by
    // this direct call.
    Choose(d.validity);
  }
  bool validatePage() override {
    // The limits come first because they are the one input that can be refused: on false the page
    // stays and none of the draft fields below has been touched.
    if (!M().SetLimits(Cp(As<QLineEdit>(1188)->text()), Cp(As<QLineEdit>(1189)->text()))) {
      platform::Ui().MessageBox(GetMessageText("IDS_LIMITI_LUNG_PEZZO"), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
      return false;
    }
    M().draft.description = Cp(As<QLineEdit>(1194)->text());
    M().draft.notes = Cp(As<QPlainTextEdit>(1195)->toPlainText());
    // A disabled box is shown unchecked, so storing it regardless would overwrite the draft's
    // value with 0.
    if (M().RotateEnabled()) M().draft.rotateWithDxf = As<QCheckBox>(1181)->isChecked() ? 1 : 0;
    next_ = M().NextFromPage0();
    return true;
  }
  // QWizard also asks for the next page before this one is validated, to choose between Next and
  // Finish. Returning 1 while next_ is negative keeps page 0 from counting as the last page.
  int nextId() const override { return next_ >= 0 ? next_ : 1; }

 private:
  // A validity radio chooses; the specific codes are dropped only when the wizard finishes.
  void Choose(int validity) {
    // The model must have the new validity before RotateEnabled is asked, or the box would show
    // the state of the previous choice.
    M().ChooseValidity(validity);
    auto* rotate = As<QCheckBox>(1181);
    rotate->setEnabled(M().RotateEnabled());
    rotate->setChecked(M().RotateEnabled() && M().draft.rotateWithDxf);
  }
  int next_ = -1;
};

class Page1 : public SavePage {
 public:
  explicit Page1(CSaveWizard& w) : SavePage(w, 1) {
    auto* l = new QVBoxLayout(this);
    l->addWidget(SymmetryGroup({{document::kSymNone, "IDS_NON_GESTITA"},
                                {document::kSymAutomatic, "IDS_AUTOMATICA"},
                                {document::kSymTurnable, "IDS_LAV_RIBALTABILE"}}));
  }
  void initializePage() override {
    ShowSymmetry({document::kSymNone, document::kSymAutomatic, document::kSymTurnable});
    // Only a checked automatic radio is left alone. A stored mode 2, for example, is first marked
    // as turnable by ShowSymmetry and then moves to kSymNone, provided that radio is enabled.
    if (!As<QRadioButton>(document::kSymAutomatic)->isChecked() && At(document::kSymNone)->isEnabled())
      As<QRadioButton>(document::kSymNone)->setChecked(true);
  }
  bool validatePage() override {
    // When kSymNone is disabled the draft's mode is left as it was, whatever the radios show.
    if (At(document::kSymNone)->isEnabled())
      StoreSymmetry({document::kSymNone, document::kSymAutomatic, document::kSymTurnable});
    return true;
  }
  int nextId() const override { return -1; }
};

// Type, code and symmetry depend on each other in that order: a new type refills the code list,
// and a new code renews the symmetry radios.
class Page2 : public SavePage {
 public:
  explicit Page2(CSaveWizard& w) : SavePage(w, 2) {
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(Text("IDS_SELEZIONA_TIPO_LAVORAZIONE"), this));
    auto* types = Add(1451, new QComboBox(this));
    l->addWidget(types);
    auto* list = Add(1458, new QTreeWidget(this));
    list->setColumnCount(2);
    list->setHeaderLabels({Text("IDS_CODICE"), Text("IDS_DESCRIZIONE")});
    list->setColumnWidth(0, 40);
    list->setColumnWidth(1, 250);
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    l->addWidget(list);
    l->addWidget(SymmetryGroup({{document::kSym2None, "IDS_NON_GESTITA"},
                                {document::kSym2Automatic, "IDS_AUTOMATICA"},
                                {document::kSymTurnX, "IDS_LAV_RIB_X"},
                                {document::kSymTurnV, "IDS_LAV_RIB_V"},
                                {document::kSymTurnXV, "IDS_LAV_RIB_XV"},
                                {document::kSymAutomaticTurnV, "IDS_AUTOM_RIB_V"}}));
    // activated comes only from the user, so filling the combo in initializePage does not choose a
    // type.
    connect(types, &QComboBox::activated, this, [this](int index) {
      M().ChooseType(As<QComboBox>(1451)->itemData(index).toInt());
      FillCodes();
    });
    // Unlike activated, this signal also follows changes made by the program, such as the clearing
    // and reselecting in FillCodes. An empty selection is therefore ignored instead of being read
    // as a code.
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] {
      const auto items = As<QTreeWidget>(1458)->selectedItems();
      if (items.isEmpty()) return;
      M().ChooseCode(items.front()->data(0, Qt::UserRole).toInt());
      ShowSymmetry(kIds);
    });
  }
  void initializePage() override {
    auto* types = As<QComboBox>(1451);
    types->clear();
    types->addItem(Text("IDS_NON_DEFINITO"), 0);
    for (const auto& [type, description] : M().MachiningTypes()) types->addItem(Qs(description), type);
    // findData gives -1 for a type that is not listed; max turns that into 0, the undefined entry
    // added first.
    types->setCurrentIndex(std::max(0, types->findData(M().Type())));
    FillCodes();
  }
  bool validatePage() override {
    StoreSymmetry(kIds);
    bool toPage3 = false;
    return M().LeavePage2(toPage3);
  }
  // Type 0 makes this the last page; any other type leads on to the file name.
  int nextId() const override { return M().Type() != 0 ? 3 : -1; }

 private:
  void FillCodes() {
    auto* list = As<QTreeWidget>(1458);
    list->clear();
    if (M().Type() != 0)
      for (const document::DesignCode& c : M().CodesOfType(M().Type())) {
        // Code 7 is displayed as 007, while the user role keeps the plain number for ChooseCode.
        auto* item = new QTreeWidgetItem(list, {QString::asprintf("%03d", c.code), Qs(c.description)});
        item->setData(0, Qt::UserRole, c.code);
        if (c.code == M().draft.machiningCode) item->setSelected(true);
      }
    // Needed even though the selection handler does the same: without a matching code nothing is
    // selected and the handler would not renew the radios.
    ShowSymmetry(kIds);
  }
  inline static const std::vector<int> kIds = {document::kSym2None,  document::kSym2Automatic,
                                              document::kSymTurnX,  document::kSymTurnV,
                                              document::kSymTurnXV, document::kSymAutomaticTurnV};
};

// Edits the parts of the proposed file name, which live in the model. After most changes Show
// reloads the widgets from there, so parts the model adjusted itself appear as well.
class Page3 : public SavePage {
 public:
  explicit Page3(CSaveWizard& w) : SavePage(w, 3) {
    auto* l = new QFormLayout(this);
    auto* brand = Add(1445, new QComboBox(this));
    auto* brandRow = new QHBoxLayout;
    brandRow->addWidget(brand, 1);
    auto* brandCodes = Add(1390, new QPushButton("...", this));
    brandRow->addWidget(brandCodes);
    l->addRow(Text("IDS_MARCA_ACCESSORIO"), brandRow);
    connect(brandCodes, &QPushButton::clicked, this, [this] {
      CCodiciMarcaAccessoriDlg dialog(this);
      dialog.exec();
      // The dialog may have changed the brands, so the list is read again and the choice falls
      // back to the first entry. setCurrentIndex does not emit activated, so the model is told
      // separately; the empty code is the one that entry carries.
      FillBrands();
      As<QComboBox>(1445)->setCurrentIndex(0);
      M().ChooseBrand("");
      Show();
    });
    auto* interaxis = Add(1447, new QLineEdit(this));
    interaxis->setMaxLength(3);
    l->addRow(Text("IDS_INTERASSE"), interaxis);
    l->addRow(Add(1443, new QCheckBox(Text("IDS_USO_TESTINA"), this)));
    auto* progressive = Add(1448, new QLineEdit(this));
    progressive->setMaxLength(2);
    auto* row = new QHBoxLayout;
    row->addWidget(progressive);
    auto* free = Add(1460, new QPushButton("...", this));
    row->addWidget(free);
    l->addRow(Text("IDS_PROGRESSIVO"), row);
    auto* group = new QGroupBox(Text("IDS_NOMEFILE_PROPOSTO"), this);
    auto* gl = new QVBoxLayout(group);
    auto* proposed = Add(1446, new QLabel(group));
    proposed->setStyleSheet("color: rgb(0, 0, 127);");
    gl->addWidget(proposed);
    l->addRow(group);
    connect(brand, &QComboBox::activated, this, [this](int index) {
      M().ChooseBrand(As<QComboBox>(1445)->itemData(index).toString().toStdString());
      Show();
    });
    // textEdited fires for typing but not for setText, so Show can write the field back without
    // starting this handler again.
    connect(interaxis, &QLineEdit::textEdited, this, [this](const QString& text) {
      M().name.interaxis = text.toStdString();
      M().NameChanged();
      Show();
    });
    connect(As<QCheckBox>(1443), &QCheckBox::toggled, this, [this](bool on) {
      M().name.head = on;
      M().NameChanged();
      Show();
    });
    connect(progressive, &QLineEdit::textEdited, this, [this](const QString& text) {
      M().name.progressive = text.toStdString();
      // A typed progressive refreshes just the label: NameChanged is not called and the other
      // fields are not reloaded.
      As<QLabel>(1446)->setText(QString::fromStdString(M().ProposedName()));
    });
    connect(free, &QPushButton::clicked, this, [this] {
      M().NameChanged();
      Show();
    });
  }
  void initializePage() override {
    auto* brand = FillBrands();
    int at = 0;
    for (int i = 1; i < brand->count(); ++i) {
      std::string code = brand->itemData(i).toString().toStdString();
      // Codes are padded to three characters before comparing, so "7" matches a stored "007". The
      // size test keeps the unsigned subtraction from wrapping for longer codes. Entry 0 is
      // skipped, and of several matches the last one wins.
      if (std::string(code.size() < 3 ? 3 - code.size() : 0, '0') + code == M().name.brand) at = i;
    }
    brand->setCurrentIndex(at);
    // With no matching brand the name must agree with the first entry now shown, so it gets "000".
    if (at == 0) M().name.brand = "000";
    const bool interaxis = M().InteraxisEnabled();
    At(1447)->setEnabled(interaxis);
    // A disabled field must not leave an old value in the name.
    if (!interaxis) M().name.interaxis.clear();
    Show();
  }
  int nextId() const override { return -1; }

 private:
  QComboBox* FillBrands() {
    auto* brand = As<QComboBox>(1445);
    brand->clear();
    brand->addItem(Text("IDS_NESSUNA"), QString());
    for (const auto& [name, code] : M().Brands()) brand->addItem(Qs(name), QString::fromStdString(code));
    return brand;
  }
  void Show() {
    As<QLineEdit>(1447)->setText(QString::fromStdString(M().name.interaxis));
    // setChecked emits toggled, whose handler calls NameChanged and Show again; the blocker stops
    // that loop.
    QSignalBlocker block(At(1443));
    As<QCheckBox>(1443)->setChecked(M().name.head);
    As<QLineEdit>(1448)->setText(QString::fromStdString(M().name.progressive));
    As<QLabel>(1446)->setText(QString::fromStdString(M().ProposedName()));
  }
};

}  // namespace

CSaveWizard::CSaveWizard(CCAMDoc& doc, const document::DesignCatalogue& catalogue, bool settingsOnly, int unit,
                         QWidget* parent)
    : QWizard(parent), model_(doc, catalogue, settingsOnly, unit) {
  setObjectName("SaveWizard");
  setWindowTitle(Text(model_.CaptionKey()));
  setOption(QWizard::NoBackButtonOnStartPage);
  // Each page's constructor already writes into controls_, so the pages are created in the body,
  // after the members exist. The wizard owns them from here on.
  setPage(kPage0, new Page0(*this));
  setPage(kPage1, new Page1(*this));
  setPage(kPage2, new Page2(*this));
  setPage(kPage3, new Page3(*this));
  AddAdvancedButton(*this, doc, {kPage1, kPage2}, [this] { return model_.AdvancedEnabled(); });
  // Must follow setPage, because Page0 registers these two fields. Without a current bar or
  // profile they stay empty.
  if (doc.m_currentBar && doc.m_currentBar->profile) {
    static_cast<QLineEdit*>(Control(1321))->setText(Qs(doc.m_currentBar->profile->series));
    static_cast<QLineEdit*>(Control(1320))->setText(Qs(doc.m_currentBar->profile->code));
  }
}

QWidget* CSaveWizard::Control(int id) const {
  // Uses find because operator[] would insert a null entry for an unknown number.
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

void CSaveWizard::accept() {
  // Only page 3 edits a name; finishing on page 1 or 2 passes an empty one.
  const std::string name = currentId() == kPage3 ? model_.ProposedName() + ".ldt" : std::string();
  // The LDT folder must exist; the wizard stays open when it does not.
  if (!model_.Finish(name)) return;
  QWizard::accept();
}

std::optional<std::string> RunSaveWizard(CCAMDoc& doc, bool settingsOnly, QWidget* parent) {
  if (!doc.m_currentBar) return std::nullopt;
  // The wizard is given a reference, so the catalogue is declared first and destroyed after it.
  const std::unique_ptr<document::DesignCatalogue> catalogue = document::OpenDesignCatalogue();
  CSaveWizard wizard(doc, *catalogue, settingsOnly, cpdata ? cpdata->Units : 0, parent);
  // A cancelled run and a settings-only run both return nothing, so the caller cannot tell them
  // apart.
  if (wizard.exec() != QDialog::Accepted || wizard.Model().SettingsOnly()) return std::nullopt;
  return wizard.Path();
}

std::optional<std::string> SaveServices::RunSaveWizard(CCAMDoc& doc, bool settingsOnly) {
  // The ui:: is essential: unqualified, the name would find this member and call itself forever.
  return ui::RunSaveWizard(doc, settingsOnly);
}

}  // namespace ui
