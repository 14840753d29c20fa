/*
 * Shows the model of a machining definition as a modeless tool window, one stacked widget per
 * model page, and carries values both ways between them. ShowActive fills the widgets from the
 * active page and Store writes them back; Next, Back and Finish store first, let the model decide,
 * then show where it stands. While loading_ is raised, signals caused by filling widgets are not
 * taken for user edits, which would clear a page's confirmed flag. Picks in the 3D view arrive
 * through a shared slot that points at the offsets or X page's widgets while that page is shown.
 * The open functions at the end allow one sheet at a time, and closing a sheet cancels a
 * definition that has not ended.
 */
#include "ui/cut_wizard_sheet.h"

#include <QApplication>
#include <algorithm>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QToolButton>
#include <QIcon>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "ui/head_position_dlg.h"
#include "ui/probe_assignment_dlg.h"
#include "core/settings.h"
#include "document/cam_doc.h"
#include "model/multivector.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "platform/ini.h"
#include "platform/process.h"
#include "ui/plunge_options_dlg.h"
#include "ui/z_levels_dlg.h"
#include "ui/program_ini.h"
#include "ui/view3d_modes.h"
#include "ui/occ_control_view.h"
#include "ui/occ_previews.h"

namespace ui {
namespace {

// The QPointer turns null by itself when the sheet is destroyed. Closing deletes the sheet later,
// from the event loop, so this stays set a little past the close and an open function called from
// the closing callback is still refused.
QPointer<CCutWizard> g_open;

// Default for the INI reads below, so that a missing key can be told from a stored coordinate.
// Zero and small negative values are real screen positions and can't serve for that.
constexpr int kUnplaced = -999999;

// Where each page keeps the sheet's place in the program INI, and whether it takes it back on
// every activation (else only the first time it is shown, or never).
struct PagePlace {
  // Compared with the page's ClassName(), so it has to match that text exactly.
  const char* page;
  const char* section;
  // True moves the window each time the page is shown; false moves it once per sheet, which
  // placedPages_ keeps track of.
  bool everyActivation;
  // False means the place is still saved but not read back.
  bool restored = true;
};
// A page without a row keeps no place of its own and the window stays where it is. Rows may share
// a section: QPpIntestOriz and QPpIntestL2 do, so the place left on one is also used by the other.
constexpr PagePlace kPlaces[] = {
    {"QPpDrillDef", "WIZ_PAGE_DRILLDEF", false}, {"QPpIntestOriz", "WIZ_PAGE_INTORIZZ", false},
    {"QPpIntestL2", "WIZ_PAGE_INTORIZZ", false}, {"QPpLama", "WIZ_PAGE_LAMA", false},
    {"QPpTaglio", "WIZ_PAGE_TAGLIO", false},
    {"QPpOffWHX", "WIZ_PAGE_WHX", true},         {"QPpPosX", "WIZ_PAGE_X", true},
    {"QPpPosY", "WIZ_PAGE_Y", true},             {"QPpPosZ", "WIZ_PAGE_Z", true},
    {"QPpVarLav", "WIZ_PAGE_VARLAV", false},     {"QPpLama3Punti", "WIZ_PAGE_LAMA3PNT", false},
    {"QPpIntestVert", "WIZ_PAGE_INTVERT", false}, {"QPpVarLav2", "WIZ_PAGE_VARLAV2", false},
    {"QPpRettSpeciale", "WIZ_PAGE_RETT_SPEC", false, false},
};

// The result points into the static table, so it stays valid; it is null for a page without a row,
// which both callers test.
const PagePlace* PlaceOf(const wizard::Page& page) {
  for (const PagePlace& p : kPlaces)
    if (std::string_view(p.page) == page.ClassName()) return &p;
  return nullptr;
}

QString Text(const char* key) { return QString::fromStdString(GetMessageText(key)); }
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The first of the usual desktop calculators on the PATH; empty when there is none.
QString CalculatorProgram() {
  // The order is the preference: the search stops at the first program found, so with kcalc and
  // xcalc installed kcalc is used.
  for (const char* name : {"gnome-calculator", "kcalc", "qalculate-qt", "qalculate-gtk", "galculator", "mate-calc",
                           "xcalc"}) {
    const QString path = QStandardPaths::findExecutable(name);
    if (!path.isEmpty()) return path;
  }
  return {};
}

// Starts the calculator (the desktop's calculators raise their open window instead of opening
// a second one); the children are kept until they end, so that none is left unreaped.
void StartCalculator(const QString& program) {
  // Ended children are dropped at the next start, not when they end, so the list may hold finished
  // ones in between. A start that fails yields null and adds nothing.
  static std::vector<std::unique_ptr<platform::Process>> started;
  std::erase_if(started, [](const std::unique_ptr<platform::Process>& p) { return !p->Running(); });
  if (auto p = platform::Process::Start({program.toStdString()})) started.push_back(std::move(p));
}

// The names repeat between pages ("Start" and "End" are on the X, Y and Z pages), so a search by
// object name has to begin at the page widget, not at the sheet.
QLineEdit* Edit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  return e;
}

}  // namespace

// Plain handles to the drill page's widgets, which belong to their Qt parents; the struct deletes
// none of them. BuildDrill sets them all before ShowActive or Store uses them.
struct CCutWizard::DrillWidgets {
  QCheckBox* noTool;
  QCheckBox* filter;
  QTableWidget* tools;
  QLineEdit *group, *priority, *rotation, *feed, *plunge, *coolant;
  QPushButton *lastGroup, *nextGroup, *lastPriority, *nextPriority;
  QComboBox *forced, *stop;
  QGroupBox* support;
  QRadioButton *supportNone, *supportCurrent;
};
// The list rows run parallel to the rows of the model's variables page, so a list index is also a
// model index.
struct CCutWizard::VarWidgets {
  QListWidget* list;
  QPushButton* edit;
};
// Shared by the X and Y pages, with one instance each. BuildReferences completes the X instance;
// on the Y instance the reference boxes stay null and picked stays empty.
struct CCutWizard::PosWidgets : view3d::PickTarget {
  QRadioButton *single, *multiple;
  QComboBox* mode;
  QLineEdit *start, *step, *end, *minCount, *maxCount;
  QSpinBox* count;
  QCheckBox* centred;
  // The X page's reference boxes of the start and the end, and its picks.
  QCheckBox *startReference = nullptr, *endReference = nullptr;
  std::function<void(int)> picked;
  // The second argument is not used: the handlers read the picked object from the application's
  // pick targets instead.
  void OnViewPick(int kind, intptr_t) override {
    if (picked) picked(kind);
  }
};
// Handles to the offsets page's widgets, and at the same time the target of picks while that page
// is shown. The sheet puts its address in the application's pick slot, so it must leave the slot
// before it is destroyed.
struct CCutWizard::OffsetWidgets : view3d::PickTarget {
  QLineEdit *w, *h, *x;
  QComboBox* xChoices;  // holds x as its edit
  QCheckBox *applyW, *applyH, *applyX;
  QLabel* reference;
  QPushButton* multiple;
  std::function<void(int)> picked;
  void OnViewPick(int kind, intptr_t) override {
    if (picked) picked(kind);
  }
};
// Handles of the depth page; special, plus and minus are kept because ShowActive enables them
// according to the model.
struct CCutWizard::DepthWidgets {
  QLineEdit *start, *end, *disengage;
  QSpinBox* passes;
  QPushButton *special, *plus, *minus;
};

// Adds one widget to the stack for each model page, in the order of Pages(). PageWidget relies on
// that order to find the pages built here, so a page must not be skipped or added out of turn.
CCutWizard::CCutWizard(std::unique_ptr<wizard::CutWizard> model, QWidget* parent)
    : QDialog(parent, Qt::Tool), model_(std::move(model)), drill_(new DrillWidgets), vars_(new VarWidgets),
      posX_(new PosWidgets), posY_(new PosWidgets), depth_(new DepthWidgets), offsets_(new OffsetWidgets) {
  setObjectName("CutWizard");
  setWindowTitle("CutWizard");
  setModal(false);
  // Covers a close through the window's frame; Close() hides the sheet and deletes it later by
  // itself.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  stack_ = new QStackedWidget(this);
  layout->addWidget(stack_);
  for (wizard::Page* page : model_->Pages()) {
    // A page is first offered to MakePageView; only when that returns nothing is it built by one
    // of the Build methods.
    if (auto view = MakePageView(*model_, *page, this)) {
      // Gives the view a way to have the sheet's buttons worked out again when its own state
      // changes.
      view->refresh = [this] { UpdateButtons(); };
      stack_->addWidget(view->Widget());
      views_[page] = std::move(view);
      continue;
    }
    // Pages are told apart by address. Whatever matches none of the five tests is built as the
    // depth page, so a new page without a view needs a test of its own here.
    QWidget* w = page == &model_->drill       ? BuildDrill()
                 : page == &model_->variables ? BuildVariables()
                 : page == &model_->offsets   ? BuildOffsets()
                 : page == &model_->positionX ? BuildPosition(*posX_, "PageX")
                 : page == &model_->positionY ? BuildPosition(*posY_, "PageY")
                                              : BuildDepth();
    stack_->addWidget(w);
  }
  auto* buttons = new QHBoxLayout;
  // The desktop's calculator, beside the wizard buttons when there is one.
  const QString calculator = CalculatorProgram();
  if (!calculator.isEmpty()) {
    auto* calc = new QToolButton(this);
    calc->setObjectName("Calculator");
    calc->setToolTip("Calculator");
    calc->setIcon(QIcon::fromTheme("accessories-calculator"));
    // An icon theme may lack this icon; the text keeps the button from being blank.
    if (calc->icon().isNull()) calc->setText("=");
    calc->setFixedSize(22, 22);
    buttons->addWidget(calc);
    buttons->addStretch();
    // The path is captured by value because the local variable is gone when the click comes.
    connect(calc, &QToolButton::clicked, this, [calculator] { StartCalculator(calculator); });
  }
  back_ = new QPushButton("<<", this);
  next_ = new QPushButton(">>", this);
  finish_ = new QPushButton(Text("IDS_FINE_WIZARD"), this);
  cancel_ = new QPushButton(Text("IDS_ANNULLA"), this);
  back_->setObjectName("Back");
  next_->setObjectName("Next");
  finish_->setObjectName("Finish");
  cancel_->setObjectName("Cancel");
  for (QPushButton* b : {back_, next_, finish_, cancel_}) {
    // In a QDialog an auto-default button takes the Enter key when it has the focus. Switching
    // that off leaves the choice of the default button to UpdateButtons.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  connect(back_, &QPushButton::clicked, this, &CCutWizard::PressBack);
  connect(next_, &QPushButton::clicked, this, &CCutWizard::PressNext);
  connect(finish_, &QPushButton::clicked, this, &CCutWizard::PressFinish);
  connect(cancel_, &QPushButton::clicked, this, &CCutWizard::reject);
  // Has to come last: it uses the page widgets and the navigation buttons created above.
  ShowActive();
}

// Runs for every way the sheet goes, including deletion by its parent without a close event, so
// the clean-up does not depend on Close() or closeEvent.
CCutWizard::~CCutWizard() {
  // The head position dialog stands the head at this wizard's machining.
  CloseHeadPositionDialog();
  auto& slot = view3d::AppPickTargets().wizard;
  // The slot holds a bare address of one of these structs, which are about to be freed. It is
  // cleared only if it is ours, so that a target set by someone else is kept.
  if (slot == offsets_.get() || slot == posX_.get()) slot = nullptr;
  // The sheet never goes without ending its definition.
  if (model_ && !model_->Ended()) model_->Cancel();
}

// Creates the widgets and connections only; the values come from ShowActive. The table rows run
// parallel to model_->drill.rows, and the third column, without a header text, carries the mark of
// an unsuitable tool.
QWidget* CCutWizard::BuildDrill() {
  auto* page = new QWidget(this);
  page->setObjectName("PageDrillDef");
  auto* v = new QVBoxLayout(page);
  auto& w = *drill_;
  w.noTool = new QCheckBox(Text("IDS_TOOL_NOT_DEF"), page);
  w.filter = new QCheckBox(Text("IDS_FILTRO"), page);
  w.noTool->setObjectName("NoTool");
  w.filter->setObjectName("Filter");
  w.tools = new QTableWidget(0, 4, page);
  w.tools->setObjectName("Tools");
  w.tools->setHorizontalHeaderLabels({Text("IDS_CODICE"), Text("IDS_DIAMETRO"), QString(), Text("103")});
  // With whole rows selected, Store can judge a row by its first cell alone.
  w.tools->setSelectionBehavior(QAbstractItemView::SelectRows);
  w.tools->setEditTriggers(QAbstractItemView::NoEditTriggers);
  w.tools->horizontalHeader()->setStretchLastSection(true);
  v->addWidget(w.noTool);
  v->addWidget(w.filter);
  v->addWidget(w.tools);
  // The first selected row's tool in a small 3D view.
  auto* preview = new COCCControlView(page);
  preview->setObjectName("OCC_TOOL");
  preview->setMinimumHeight(120);
  v->addWidget(preview);
  // selectedItems() gives cells in no promised order, so the lowest row is searched for: with rows
  // 4 and 2 selected, first goes from -1 to 4 and then to 2. Having the preview as context ends
  // the connection together with it.
  connect(w.tools, &QTableWidget::itemSelectionChanged, preview, [this, preview] {
    const auto& rows = model_->drill.rows;
    int first = -1;
    for (const QTableWidgetItem* item : drill_->tools->selectedItems())
      if (first < 0 || item->row() < first) first = item->row();
    const auto& tools = model_->Doc().m_tools;
    // Both indexes are checked because the signal can also come while the table is being refilled,
    // and a row may carry a negative tool index. Anything out of range gives the preview a null
    // tool.
    const bool valid = first >= 0 && first < static_cast<int>(rows.size()) && rows[first].toolIndex >= 0 &&
                       rows[first].toolIndex < static_cast<int>(tools.size());
    ShowToolPreview(*preview, valid ? tools[rows[first].toolIndex].get() : nullptr);
  });
  auto* form = new QFormLayout;
  w.group = Edit(page, "Group");
  w.priority = Edit(page, "Priority");
  w.rotation = Edit(page, "Rotation");
  w.feed = Edit(page, "Feed");
  w.plunge = Edit(page, "Plunge");
  w.coolant = Edit(page, "Coolant");
  // The last and the next group and priority, beside their fields.
  auto orderRow = [this, page](QLineEdit* field, QPushButton*& last, QPushButton*& next, const char* name,
                               bool priorityField) {
    auto* row = new QHBoxLayout;
    row->addWidget(field);
    last = new QPushButton(Text("IDS_LAST"), page);
    next = new QPushButton(Text("IDS_NEXT"), page);
    last->setObjectName(QString("Last") + name);
    next->setObjectName(QString("Next") + name);
    for (QPushButton* b : {last, next}) {
      b->setAutoDefault(false);
      row->addWidget(b);
    }
    // Store comes first: the model works on its own copy of the values, and both fields are
    // rewritten from it afterwards, so text typed but not stored would be lost. A refusal by the
    // model is answered with a beep. The lambda captures by value, since it outlives this call.
    auto use = [this, priorityField](bool lastValue) {
      Store();
      auto& m = model_->drill;
      if (!(lastValue ? m.UseLast(priorityField) : m.UseNext(priorityField))) QApplication::beep();
      drill_->group->setText(Q(m.group));
      drill_->priority->setText(Q(m.priority));
    };
    connect(last, &QPushButton::clicked, this, [use] { use(true); });
    connect(next, &QPushButton::clicked, this, [use] { use(false); });
    return row;
  };
  form->addRow(Text("IDS_INSIEME"), orderRow(w.group, w.lastGroup, w.nextGroup, "Group", false));
  form->addRow(Text("IDS_PRIORITA"), orderRow(w.priority, w.lastPriority, w.nextPriority, "Priority", true));
  form->addRow(Text("IDS_VEL_ROT"), w.rotation);
  form->addRow(Text("IDS_VEL_ASP_PASSO"), w.feed);
  form->addRow(Text("IDS_VEL_SFOND_PERC_RID"), w.plunge);
  form->addRow(Text("IDS_FREQ_REFRIGERAZIONE"), w.coolant);
  w.stop = new QComboBox(page);
  w.stop->setObjectName("Stop");
  w.forced = new QComboBox(page);
  w.forced->setObjectName("Forced");
  form->addRow("Stop", w.stop);
  form->addRow(Text("IDS_FORZA_ESECUZIONE"), w.forced);
  w.support = new QGroupBox(Text("IDS_APPOGGIO_PER_LAVORAZIONE"), page);
  w.support->setObjectName("Support");
  auto* supports = new QHBoxLayout(w.support);
  w.supportNone = new QRadioButton(Text("IDS_NON_DEFINITO"), w.support);
  w.supportCurrent = new QRadioButton(Text("IDS_CORRENTE"), w.support);
  w.supportNone->setObjectName("SupportNone");
  w.supportCurrent->setObjectName("SupportCurrent");
  supports->addWidget(w.supportNone);
  supports->addWidget(w.supportCurrent);
  form->addRow(w.support);
  v->addLayout(form);
  connect(w.noTool, &QCheckBox::toggled, w.tools, [this](bool on) { drill_->tools->setEnabled(!on); });
  // The guard keeps ShowActive's own setChecked from coming back here. Store saves the other
  // fields before the redraw, and the selection is dropped after FillTools because it holds row
  // numbers, which could now point at other tools.
  connect(w.filter, &QCheckBox::toggled, this, [this](bool on) {
    if (loading_) return;
    Store();
    model_->drill.filter = on;
    model_->drill.FillTools();
    model_->drill.selected.clear();
    ShowActive();
  });
  return page;
}

// Values are changed through the model's Edit and go straight into its rows, which is why Store
// has no branch for this page.
QWidget* CCutWizard::BuildVariables() {
  auto* page = new QWidget(this);
  page->setObjectName("PageVarLav");
  auto* v = new QVBoxLayout(page);
  auto* heads = new QHBoxLayout;
  heads->addWidget(new QLabel(Text("IDS_VARIABILE"), page));
  heads->addWidget(new QLabel(Text("IDS_VALORE"), page));
  v->addLayout(heads);
  vars_->list = new QListWidget(page);
  vars_->list->setObjectName("Variables");
  vars_->edit = new QPushButton(Text("IDS_EDIT"), page);
  vars_->edit->setObjectName("EditVariable");
  vars_->edit->setAutoDefault(false);
  v->addWidget(vars_->list);
  v->addWidget(vars_->edit);
  auto edit = [this] {
    // The row is -1 when the list has no current item. It is used as an index only after Edit has
    // returned true.
    const int row = vars_->list->currentRow();
    if (!model_->variables.Edit(row)) return;
    vars_->list->item(row)->setText(Q(model_->variables.rows[row].text));
  };
  connect(vars_->edit, &QPushButton::clicked, this, edit);
  connect(vars_->list, &QListWidget::itemDoubleClicked, this, edit);
  return page;
}

// Builds the X or the Y page into w. The signal handlers keep the address of w, so it has to live
// as long as the page's widgets.
QWidget* CCutWizard::BuildPosition(PosWidgets& w, const char* name) {
  auto* page = new QWidget(this);
  page->setObjectName(name);
  auto* form = new QFormLayout(page);
  w.single = new QRadioButton(Text("IDS_SINGOLO"), page);
  w.multiple = new QRadioButton(Text("IDS_MULTIPLO"), page);
  w.single->setObjectName("Single");
  w.multiple->setObjectName("Multiple");
  auto* kinds = new QHBoxLayout;
  kinds->addWidget(w.single);
  kinds->addWidget(w.multiple);
  form->addRow(kinds);
  // Items carry the mode number as data, since it differs from the index: index 0 is mode 1 and
  // index 4 is mode 5. Code that reads or sets the box goes through that data.
  w.mode = new QComboBox(page);
  w.mode->setObjectName("Mode");
  // Mode 6 (a value list) comes only from a list parameter typed as the start.
  for (int m = 1; m <= 5; ++m) w.mode->addItem(Q(GetMessageText(MultiVector::GetModeText(m))), m);
  form->addRow(w.mode);
  w.start = Edit(page, "Start");
  w.step = Edit(page, "Step");
  w.count = new QSpinBox(page);
  w.count->setObjectName("Count");
  w.count->setRange(1, 999);
  w.end = Edit(page, "End");
  w.minCount = Edit(page, "Min");
  w.maxCount = Edit(page, "Max");
  w.centred = new QCheckBox(Text("IDS_CENTRATO"), page);
  w.centred->setObjectName("Centred");
  form->addRow(Text("IDS_INIZIO"), w.start);
  form->addRow("Step", w.step);
  form->addRow("Num", w.count);
  form->addRow(Text("IDS_FINE"), w.end);
  form->addRow("Min", w.minCount);
  form->addRow("Max", w.maxCount);
  form->addRow(w.centred);
  PosWidgets* pw = &w;
  // The page is chosen by the fifth letter of the name: "PageX" has 'X' at index 4, and any other
  // letter there means Y. A renamed page must keep its letter in that place.
  wizard::PositionPage* model = name[4] == 'X' ? &model_->positionX : &model_->positionY;
  if (model == &model_->positionX) BuildReferences(w);
  // The fields must be stored before EnablePosition, which asks the model, not the widgets, what
  // may be edited.
  auto changed = [this, pw, model] {
    if (loading_) return;
    StorePosition(*pw, *model);
    EnablePosition(*pw);
  };
  // The two radio buttons exclude each other, so the toggled signal of one reports a change in
  // either direction.
  connect(w.single, &QRadioButton::toggled, this, changed);
  connect(w.mode, &QComboBox::currentIndexChanged, this, changed);
  for (QLineEdit* e : {w.start, w.step, w.end, w.minCount, w.maxCount})
    connect(e, &QLineEdit::textEdited, this, [this, model] {
      if (!loading_) model->confirmed = false;
    });
  // Unlike textEdited, which typing alone raises, valueChanged also follows setValue, so without
  // the loading_ test showing the page would clear its confirmation.
  connect(w.count, &QSpinBox::valueChanged, this, [this, model] {
    if (!loading_) model->confirmed = false;
  });
  return page;
}

// Finds the form through the parent of w.start, so it can run only after the fields have been
// created and laid out.
void CCutWizard::BuildReferences(PosWidgets& w) {
  auto* form = static_cast<QFormLayout*>(w.start->parentWidget()->layout());
  w.startReference = new QCheckBox(w.start->parentWidget());
  w.endReference = new QCheckBox(w.start->parentWidget());
  w.startReference->setObjectName("1406");
  w.endReference->setObjectName("1407");
  form->addRow(w.startReference);
  form->addRow(w.endReference);
  wizard::PositionPage* page = &model_->positionX;
  // Uses clicked, not toggled, because clicked doesn't follow setChecked: ShowReferences can then
  // set the box without toggling again. The model decides the resulting state, and the box is
  // redrawn from it.
  connect(w.startReference, &QCheckBox::clicked, this, [this, page] {
    Store();
    page->ToggleStartReference();
    ShowReferences();
  });
  connect(w.endReference, &QCheckBox::clicked, this, [this, page] {
    Store();
    page->ToggleEndReference();
    ShowReferences();
  });
  // The field that has the focus takes the picks, shown light green.
  connect(qApp, &QApplication::focusChanged, this, [this, page](QWidget*, QWidget* now) {
    // Focus going anywhere else, such as to the 3D view for the pick itself, leaves the active
    // field as it was.
    if (now != posX_->start && now != posX_->end) return;
    page->endActive = now == posX_->end;
    ShowActiveField();
  });
  w.picked = [this, page](int kind) {
    // A pick can still arrive after the definition has ended or while another page is active; it
    // is ignored then.
    if (model_->Ended() || &model_->Active() != page) return;
    CyberSpace* object = view3d::AppPickTargets().pickedObject;
    const int snap = model_->Doc().m_nSnapMode;
    // A point of the piece (a vertex, an edge's middle, a circle's centre) or a guide across it.
    const auto point = snap == 16 || snap == 32 || snap == 128 ? PickedPoint(model_->Doc(), snap, kind) : std::nullopt;
    // A guide needs snap mode 0 and a point needs 16, 32 or 128, so a pick is never both. The type
    // test here also makes the cast to QRLine below valid.
    const bool guide = snap == 0 && (kind == 2 || kind == 8) && object && object->GetType() == OT_QRLINE;
    if (!point && !guide) return;
    // Typed values go into the model before the pick changes it, because LoadPosition then
    // overwrites all the fields of the page.
    Store();
    if (point) page->PickPoint((*point)[0], (*point)[1], (*point)[2]);
    else if (!page->PickGuide(*static_cast<QRLine*>(object))) return;
    // Without the flag, the first widget changed by LoadPosition would call StorePosition and
    // write the half-filled page back into the model.
    loading_ = true;
    LoadPosition(*posX_, *page);
    loading_ = false;
    ShowReferences();
    // Puts the focus back on the field the pick went to, with its text selected so that typing
    // replaces it.
    QLineEdit* field = page->endActive ? posX_->end : posX_->start;
    field->setFocus();
    field->selectAll();
  };
}

// Shows the boxes entirely from the model: an empty caption hides a box, and its state and check
// mark come from the page, not from the user's click.
void CCutWizard::ShowReferences() {
  const wizard::PositionPage& page = model_->positionX;
  const auto show = [](QCheckBox* box, const wizard::PositionPage::ReferenceBox& r) {
    box->setText(Q(r.caption));
    box->setVisible(!r.caption.empty());
    box->setEnabled(r.enabled);
    box->setChecked(r.checked);
  };
  show(posX_->startReference, page.StartReference());
  show(posX_->endReference, page.EndReference());
}

// Sets both style sheets each time, so the field that was green before loses its colour.
void CCutWizard::ShowActiveField() {
  const bool end = model_->positionX.endActive;
  const QString green = "QLineEdit { background: rgb(143, 255, 143); }";
  posX_->start->setStyleSheet(end ? QString() : green);
  posX_->end->setStyleSheet(end ? green : QString());
}

// Builds the Z page, and is also what the constructor falls back on for a page it does not
// recognise.
QWidget* CCutWizard::BuildDepth() {
  auto* page = new QWidget(this);
  page->setObjectName("PageZ");
  auto* form = new QFormLayout(page);
  auto& w = *depth_;
  w.start = Edit(page, "Start");
  w.end = Edit(page, "End");
  w.passes = new QSpinBox(page);
  w.passes->setObjectName("Passes");
  w.passes->setRange(1, 999);
  w.disengage = Edit(page, "Disengage");
  form->addRow(Text("IDS_INIZIO"), w.start);
  form->addRow(Text("IDS_FINE"), w.end);
  form->addRow(Text("IDS_SFONDAMENTO"), w.passes);
  form->addRow(Text("IDS_DISIMPEGNO"), w.disengage);
  auto* options = new QPushButton(Text("IDS_OPZIONI_SFONDAMENTO"), page);
  options->setObjectName("PlungeOptions");
  options->setAutoDefault(false);
  form->addRow(options);
  connect(options, &QPushButton::clicked, this, [this] {
    // exec() returns only when the dialog is closed, so a local object is enough.
    COpzioniSfondDlg dialog(model_->Cut(), this);
    dialog.exec();
  });
  // The special-Z table of the passes.
  auto* special = w.special = new QPushButton("...", page);
  special->setObjectName("SpecialZ");
  special->setAutoDefault(false);
  form->addRow(special);
  // A blade cut moved by its thickness along the depth.
  auto* moves = new QHBoxLayout;
  w.plus = new QPushButton("+", page);
  w.minus = new QPushButton("-", page);
  w.plus->setObjectName("1651");
  w.minus->setObjectName("1652");
  for (QPushButton* b : {w.plus, w.minus}) {
    b->setAutoDefault(false);
    moves->addWidget(b);
    // Whether the button moves forward is worked out once, while connecting. Store comes first so
    // that the move starts from the values in the fields, and the drawing is renewed only if the
    // blade did move.
    connect(b, &QPushButton::clicked, this, [this, forward = b == depth_->plus] {
      Store();
      if (model_->depth.MoveBlade(forward)) model_->Doc().RedrawCurrentObject(model_->Cut().id, true, 3);
    });
  }
  form->addRow(Text("IDS_OFFSET_LAMA"), moves);
  connect(special, &QPushButton::clicked, this, [this] {
    // An accepted table counts as confirmation of the page. The page is loaded and shown again in
    // either case, which replaces what the fields held.
    if (RunSpecialZ(model_->Doc(), model_->Cut(), this)) model_->depth.confirmed = true;
    model_->depth.Load();
    ShowActive();
  });
  // The head at the machining, moved there by hand.
  auto* move = new QPushButton(Text("IDS_MUOVI"), page);
  move->setObjectName("MoveHead");
  move->setAutoDefault(false);
  form->addRow(move);
  // This dialog gets the address of the wizard's cut, so both Close() and the destructor close it
  // before the model goes.
  connect(move, &QPushButton::clicked, this, [this] { OpenHeadPositionDialog(model_->Doc(), &model_->Cut(), this); });
  for (QLineEdit* e : {w.start, w.end, w.disengage})
    connect(e, &QLineEdit::textEdited, this, [this] {
      if (!loading_) model_->depth.confirmed = false;
    });
  connect(w.passes, &QSpinBox::valueChanged, this, [this] {
    if (!loading_) model_->depth.confirmed = false;
  });
  return page;
}

QWidget* CCutWizard::BuildOffsets() {
  auto* page = new QWidget(this);
  page->setObjectName("PageWHX");
  auto* form = new QFormLayout(page);
  auto& w = *offsets_;
  w.w = Edit(page, "W");
  w.h = Edit(page, "H");
  w.xChoices = new QComboBox(page);
  w.xChoices->setObjectName("1578");
  w.xChoices->setEditable(true);
  // Text typed into the box is a value for this machining and is not added to the list of choices.
  w.xChoices->setInsertPolicy(QComboBox::NoInsert);
  // The combo box's own editor serves as the X field, so it can be read, set and watched like W
  // and H.
  w.x = w.xChoices->lineEdit();
  w.x->setObjectName("X");
  w.multiple = new QPushButton(Text("IDS_MULTIPLO"), page);
  w.multiple->setObjectName("MultipleX");
  w.multiple->setAutoDefault(false);
  form->addRow(new QLabel("W, H, X = a / b + c", page));
  // The boxes beside the fields say which of them a pick on the piece sets.
  const char* boxNames[3] = {"1580", "1581", "1582"};
  // Pointers to the struct's members, so that the loop can create the boxes and store them there.
  // The fields beside them must exist already, X included.
  QCheckBox** boxes[3] = {&w.applyW, &w.applyH, &w.applyX};
  QLineEdit* fields[3] = {w.w, w.h, w.x};
  for (int i = 0; i < 3; ++i) {
    *boxes[i] = new QCheckBox(page);
    (*boxes[i])->setObjectName(boxNames[i]);
    auto* row = new QHBoxLayout;
    // For X the whole combo box goes into the row, since its editor is a part of it and can't be
    // laid out alone.
    row->addWidget(i == 2 ? static_cast<QWidget*>(w.xChoices) : fields[i]);
    row->addWidget(*boxes[i]);
    form->addRow(i == 0 ? "W" : i == 1 ? "H" : "X", row);
  }
  w.reference = new QLabel(page);
  w.reference->setObjectName("Reference");
  form->addRow(w.reference);
  form->addRow(w.multiple);
  // The probings of the machining under definition, chosen in the probing dialog.
  auto* probing = new QPushButton(Text("IDS_TASTATURA"), page);
  probing->setObjectName("Probing");
  probing->setAutoDefault(false);
  // Without runtime data the button stays disabled. Otherwise the machine must have one of the two
  // probe options and the machining must not itself be a probing; this is decided once, when the
  // page is built.
  const bool probeOptions = cpdata && (cpdata->MachineDescription.EnableProbeOption ||
                                       cpdata->MachineDescription.EnableProbeGroupOption);
  probing->setEnabled(probeOptions && !model_->Cut().IsProbing());
  form->addRow(probing);
  connect(probing, &QPushButton::clicked, this, [this] {
    // Closes the dialog of an earlier click first, so that repeated clicks do not pile up dialogs
    // on the same cut.
    if (probing_) probing_->close();
    probing_ = new CAssegnaTastaturaDlg(model_->Doc(), true, this, &model_->Cut());
    probing_->setAttribute(Qt::WA_DeleteOnClose);
    probing_->show();
  });
  // Handles a pick on the offsets page in one of three ways: a machining or a guide in snap mode
  // 0, a profile point in mode 8192, or another snapped point. The page is redrawn only if the
  // model took something over.
  w.picked = [this](int kind) {
    if (model_->Ended() || &model_->Active() != &model_->offsets) return;
    CCAMDoc& doc = model_->Doc();
    const int snap = doc.m_nSnapMode;
    const bool ctrl = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
    wizard::OffsetsPage& page = model_->offsets;
    // Brings the typed values and the three boxes into the model before the pick is applied, as
    // ShowActive rewrites all of them afterwards.
    Store();
    bool changed = false;
    if (snap == 0 && (kind == 2 || kind == 8)) {
      // A machining's solid gives its position, a guide its reference.
      CyberSpace* object = view3d::AppPickTargets().pickedObject;
      // With no current bar the list is empty and no machining can be copied. The conditional
      // yields a temporary vector, which the reference keeps alive to the end of the block.
      const auto& cuts = doc.m_currentBar ? doc.m_currentBar->cuts : std::vector<QCut*>{};
      if (object && object->GetType() == OT_QCUT && !(cpdata && cpdata->DisableCopyOtherMachiningPos) &&
          std::find(cuts.begin(), cuts.end(), object) != cuts.end())
        changed = page.CopyPosition(*static_cast<QCut*>(object));
      else if (object && object->GetType() == OT_QRLINE)
        changed = page.PickGuide(*static_cast<QRLine*>(object), ctrl);
    } else if (const auto at = PickedPoint(doc, snap, kind)) {
      // PickProfilePoint may turn the point down, so its result decides about the redraw;
      // PickPoint gives no result and is always followed by one.
      if (snap == 8192) {
        changed = page.PickProfilePoint((*at)[0], (*at)[1], (*at)[2]);
      } else {
        page.PickPoint((*at)[0], (*at)[1], (*at)[2], ctrl);
        changed = true;
      }
    }
    if (changed) ShowActive();
  };
  for (QLineEdit* e : {w.w, w.h, w.x})
    connect(e, &QLineEdit::textEdited, this, [this] {
      if (!loading_) model_->offsets.confirmed = false;
    });
  // The values are stored because the model then changes page; ShowActive shows whichever page it
  // made active.
  connect(w.multiple, &QPushButton::clicked, this, [this] {
    Store();
    model_->ShowXRepetition();
    ShowActive();
  });
  return page;
}

// For a page without a view, its index in Pages() is also its index in the stack, as the
// constructor added one widget per page. The result is null for a page the model does not list.
QWidget* CCutWizard::PageWidget(const wizard::Page* page) const {
  if (auto v = views_.find(page); v != views_.end()) return v->second->Widget();
  const auto& pages = model_->Pages();
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i] == page) return stack_->widget(static_cast<int>(i));
  return nullptr;
}

// Takes the states from the model, so the page's fields must have been stored or loaded before.
// The page is found by comparing the address of w with the X instance.
void CCutWizard::EnablePosition(PosWidgets& w) {
  const wizard::PositionPage& page = &w == posX_.get() ? model_->positionX : model_->positionY;
  const bool multi = page.fields.multiple;
  w.mode->setEnabled(multi);
  w.step->setEnabled(page.StepEnabled());
  w.count->setEnabled(page.CountEnabled());
  w.end->setEnabled(page.EndEnabled());
  w.minCount->setEnabled(multi);
  w.maxCount->setEnabled(multi);
  w.centred->setEnabled(multi);
}

// To be called with loading_ raised, as both callers do, because setting the widgets fires the
// same signals as a change by the user.
void CCutWizard::LoadPosition(PosWidgets& w, const wizard::PositionPage& page) {
  const auto& f = page.fields;
  (f.multiple ? w.multiple : w.single)->setChecked(true);
  // A single position shows no mode, hence index -1; StorePosition has to allow for that blank
  // box.
  w.mode->setCurrentIndex(f.multiple ? w.mode->findData(f.mode) : -1);
  w.start->setText(Q(f.start));
  w.step->setText(Q(f.step));
  w.end->setText(Q(f.end));
  w.count->setValue(f.count);
  w.minCount->setText(Q(f.minCount));
  w.maxCount->setText(Q(f.maxCount));
  w.centred->setChecked(f.centred);
  EnablePosition(w);
}

// Copies the widgets into the page. Mode is 0 for a single position; for a multiple one it is the
// number carried by the box. A change of kind or mode clears the confirmation here, while edits of
// the other values clear it through their own signals.
void CCutWizard::StorePosition(PosWidgets& w, wizard::PositionPage& page) {
  auto& f = page.fields;
  const bool wasMultiple = f.multiple;
  const int oldMode = f.mode;
  f.multiple = w.multiple->isChecked();
  f.mode = f.multiple ? (w.mode->currentIndex() >= 0 ? w.mode->currentData().toInt() : 1) : 0;
  // Happens when Multiple is chosen after a single position: the box is blank, so f.mode became 1
  // and the box is now made to show it. The flag stops the index change from calling this method
  // again. Going from single to this state changes mode 0 to 1, so confirmed is cleared at the
  // end.
  if (f.multiple && w.mode->currentIndex() < 0) {
    loading_ = true;
    w.mode->setCurrentIndex(w.mode->findData(1));
    loading_ = false;
  }
  f.start = S(w.start->text());
  f.step = S(w.step->text());
  f.end = S(w.end->text());
  f.count = w.count->value();
  f.minCount = S(w.minCount->text());
  f.maxCount = S(w.maxCount->text());
  f.centred = w.centred->isChecked();
  if (wasMultiple != f.multiple || oldMode != f.mode) page.confirmed = false;
}

void CCutWizard::RestorePlace() {
  const PagePlace* place = PlaceOf(model_->Active());
  const std::string ini = ProgramIni();
  if (!place || !place->restored || ini.empty()) return;
  // insert() reports false when the page is already in the set, so the second showing returns
  // here. Pages restored on every activation skip the set altogether.
  if (!place->everyActivation && !placedPages_.insert(&model_->Active()).second) return;
  const int x = platform::IniReadInt(ini, place->section, "HORIZ_POS", kUnplaced);
  const int y = platform::IniReadInt(ini, place->section, "VERT_POS", kUnplaced);
  // Both coordinates are needed; with one key missing the window is left where it is.
  if (x != kUnplaced && y != kUnplaced) move(x, y);
}

// Called at the start of Store, while the page being left is still the active one, so the place
// goes into the right section. A hidden sheet is skipped, as it has no place the user gave it.
// pos() and move() both refer to the window's frame, so the place comes back unshifted.
void CCutWizard::SavePlace() {
  const PagePlace* place = PlaceOf(model_->Active());
  const std::string ini = ProgramIni();
  if (!place || ini.empty() || !isVisible()) return;
  WriteIniString(ini, place->section, "HORIZ_POS", std::to_string(pos().x()));
  WriteIniString(ini, place->section, "VERT_POS", std::to_string(pos().y()));
}

// Fills the active page's widgets from the model and sets the buttons. It saves nothing, so a
// caller that wants to keep typed values must call Store before.
void CCutWizard::ShowActive() {
  loading_ = true;
  const wizard::Page& page = model_->Active();
  // The offsets and X pages hear the picks of the view while they are shown.
  auto& slot = view3d::AppPickTargets().wizard;
  // On other pages the slot is emptied only if it holds one of this sheet's targets, so a target
  // that belongs to someone else stays.
  if (&page == &model_->offsets) slot = offsets_.get();
  else if (&page == &model_->positionX) slot = posX_.get();
  else if (slot == offsets_.get() || slot == posX_.get()) slot = nullptr;
  RestorePlace();
  stack_->setCurrentWidget(PageWidget(&page));
  setWindowTitle(Q(page.Title()));
  if (auto view = views_.find(&page); view != views_.end()) {
    view->second->Load();
  } else if (&page == &model_->drill) {
    const auto& m = model_->drill;
    auto& w = *drill_;
    w.noTool->setChecked(m.noTool);
    w.filter->setChecked(m.filter);
    w.tools->setRowCount(static_cast<int>(m.rows.size()));
    for (size_t r = 0; r < m.rows.size(); ++r) {
      // The table owns its items and deletes the old one when a cell gets a new item, so refilling
      // needs no clearing first.
      w.tools->setItem(static_cast<int>(r), 0, new QTableWidgetItem(Q(m.rows[r].name)));
      w.tools->setItem(static_cast<int>(r), 1, new QTableWidgetItem(Q(m.rows[r].DiameterText())));
      w.tools->setItem(static_cast<int>(r), 2, new QTableWidgetItem(m.rows[r].suitable ? "" : "(!)"));
      w.tools->setItem(static_cast<int>(r), 3, new QTableWidgetItem(QString::number(m.rows[r].uses)));
    }
    w.tools->clearSelection();
    for (int r : m.selected) w.tools->selectRow(r);
    if (!m.selected.empty()) w.tools->setCurrentCell(m.selected.front(), 0);
    w.tools->setEnabled(!m.noTool);
    w.group->setText(Q(m.group));
    w.priority->setText(Q(m.priority));
    w.rotation->setText(Q(m.rotation));
    w.feed->setText(Q(m.feed));
    w.plunge->setText(Q(m.plunge));
    w.coolant->setText(Q(m.coolant));
    // Refills a box and selects the item carrying value. A value that is not among the choices
    // gives -1 from findData, which max turns into 0, so the first choice is shown.
    const auto fill = [](QComboBox* box, const std::vector<wizard::DrillDefPage::Choice>& choices, int value,
                         bool enabled) {
      box->clear();
      for (const auto& c : choices) box->addItem(Text(c.key), c.value);
      box->setCurrentIndex(std::max(0, box->findData(value)));
      box->setEnabled(enabled);
    };
    fill(w.stop, m.StopChoices(), m.stop, m.StopEnabled());
    fill(w.forced, m.ForcedChoices(), m.forced, m.ForcedEnabled());
    w.support->setVisible(m.SupportShown());
    w.supportCurrent->setEnabled(m.CurrentSupportEnabled());
    (m.support ? w.supportCurrent : w.supportNone)->setChecked(true);
    // One answer of the model governs the group and priority fields together with their four
    // buttons.
    const bool order = m.OrderEnabled();
    for (QWidget* c : std::initializer_list<QWidget*>{w.group, w.priority, w.lastGroup, w.nextGroup, w.lastPriority,
                                                      w.nextPriority})
      c->setEnabled(order);
    w.tools->setFocus();
  } else if (&page == &model_->variables) {
    vars_->list->clear();
    for (const auto& row : model_->variables.rows) vars_->list->addItem(Q(row.text));
    // Makes the first variable current, so that the edit button has a row to work on straight
    // away.
    if (vars_->list->count()) vars_->list->setCurrentRow(0);
    vars_->list->setFocus();
  } else if (&page == &model_->offsets) {
    const auto& m = model_->offsets;
    offsets_->w->setText(Q(m.w));
    offsets_->h->setText(Q(m.h));
    // Clearing the box empties its editor, and the first item added to an empty box becomes
    // current and writes its text there. The model's x is therefore set after the choices are in.
    offsets_->xChoices->clear();
    for (const std::string& choice : m.XChoices()) offsets_->xChoices->addItem(Q(choice));
    offsets_->x->setText(Q(m.x));
    offsets_->applyW->setChecked(m.applyW);
    offsets_->applyH->setChecked(m.applyH);
    offsets_->applyX->setChecked(m.applyX);
    offsets_->reference->setText(Q(m.reference));
    offsets_->xChoices->setEnabled(m.XEnabled());
    offsets_->w->setFocus();
    offsets_->w->selectAll();
  } else if (&page == &model_->positionX || &page == &model_->positionY) {
    PosWidgets& w = &page == &model_->positionX ? *posX_ : *posY_;
    LoadPosition(w, static_cast<const wizard::PositionPage&>(page));
    if (&page == &model_->positionX) {
      // Picks go to the start whenever the page is shown, in step with the focus set below. This
      // must precede ShowActiveField, which colours the field by this flag.
      model_->positionX.endActive = false;
      ShowReferences();
      ShowActiveField();
    }
    w.start->setFocus();
    w.start->selectAll();
  } else {
    // Reached by the page that matched no test above, the depth page.
    const auto& m = model_->depth;
    depth_->start->setText(Q(m.start));
    depth_->end->setText(Q(m.end));
    depth_->passes->setValue(m.passes);
    depth_->disengage->setText(Q(m.disengage));
    depth_->passes->setEnabled(m.PassesEnabled());
    depth_->special->setEnabled(m.SpecialZEnabled());
    depth_->plus->setEnabled(m.MoveBladeEnabled());
    depth_->minus->setEnabled(m.MoveBladeEnabled());
    depth_->start->setFocus();
    depth_->start->selectAll();
  }
  back_->setEnabled(!model_->OnFirstPage());
  next_->setEnabled(!model_->OnLastPage());
  // A new machining is finished once it has a tool and a place.
  const bool early = &page == &model_->drill || &page == &model_->variables || &page == &model_->offsets ||
                     &page == &model_->blade || &page == &model_->cutoff;
  // A machining being edited can be finished from any page; the early pages hold back only a new
  // one.
  finish_->setEnabled(model_->Editing() || !early);
  // Comes after the general rules above, because a page view may replace the three states with its
  // own.
  UpdateButtons();
  loading_ = false;
}

// A view may give its own button states; without them the states set by ShowActive stand. It then
// makes Next the default button, or Finish when Next is disabled, so the Enter key follows the
// buttons.
void CCutWizard::UpdateButtons() {
  if (auto view = views_.find(&model_->Active()); view != views_.end())
    if (const auto own = view->second->OwnButtons()) {
      back_->setEnabled(own->back);
      next_->setEnabled(own->next);
      finish_->setEnabled(own->finish);
    }
  next_->setDefault(next_->isEnabled());
  finish_->setDefault(!next_->isEnabled());
}

// Writes the widgets of the active page into the model. It has to run before the model changes
// page, otherwise the values of the page being left are not kept.
void CCutWizard::Store() {
  SavePlace();
  const wizard::Page& page = model_->Active();
  if (auto view = views_.find(&page); view != views_.end()) {
    view->second->Store();
  } else if (&page == &model_->drill) {
    auto& m = model_->drill;
    auto& w = *drill_;
    m.noTool = w.noTool->isChecked();
    // The list is rebuilt from the table in ascending row order, whatever order the user selected
    // the rows in.
    m.selected.clear();
    for (int r = 0; r < w.tools->rowCount(); ++r)
      if (w.tools->item(r, 0) && w.tools->item(r, 0)->isSelected()) m.selected.push_back(r);
    m.group = S(w.group->text());
    m.priority = S(w.priority->text());
    m.rotation = S(w.rotation->text());
    m.feed = S(w.feed->text());
    m.plunge = S(w.plunge->text());
    m.coolant = S(w.coolant->text());
    // A box without a current item, such as one with no choices, has index -1 and is stored as 0.
    m.stop = w.stop->currentIndex() >= 0 ? w.stop->currentData().toInt() : 0;
    m.forced = w.forced->currentIndex() >= 0 ? w.forced->currentData().toInt() : 0;
    m.support = w.supportCurrent->isChecked() ? 1 : 0;
  } else if (&page == &model_->offsets) {
    auto& m = model_->offsets;
    m.w = S(offsets_->w->text());
    m.h = S(offsets_->h->text());
    m.applyW = offsets_->applyW->isChecked();
    m.applyH = offsets_->applyH->isChecked();
    m.applyX = offsets_->applyX->isChecked();
    // While X is disabled its text is only shown, so the model keeps its own x.
    if (m.XEnabled()) m.x = S(offsets_->x->text());
  } else if (&page == &model_->positionX) {
    StorePosition(*posX_, model_->positionX);
  } else if (&page == &model_->positionY) {
    StorePosition(*posY_, model_->positionY);
  } else if (&page == &model_->depth) {
    auto& m = model_->depth;
    m.start = S(depth_->start->text());
    m.end = S(depth_->end->text());
    m.passes = depth_->passes->value();
    m.disengage = S(depth_->disengage->text());
  }
}

void CCutWizard::PressNext() {
  // Calling this with Next disabled, as on the last page, acts as Finish if that is enabled;
  // otherwise nothing happens.
  if (!next_->isEnabled()) {
    if (finish_->isEnabled()) PressFinish();
    return;
  }
  Store();
  // Remembered because the model can land on another page even when Next() returns false, and that
  // page has to be shown as well.
  const int before = model_->Current();
  const bool moved = model_->Next();
  // A page may end the definition itself (a macro that cannot be built).
  if (model_->Ended()) return Close();
  if (moved || model_->Current() != before) return ShowActive();
  if (auto view = views_.find(&model_->Active()); view != views_.end() && view->second->OwnButtons()) {
    // A page that stays on Next shows what it made of the values.
    view->second->Load();
    UpdateButtons();
  } else if (&model_->Active() == &model_->depth) {
    // The depth page may have put its values back (a shape's one pass).
    ShowActive();
  } else if (auto* e = qobject_cast<QLineEdit*>(focusWidget())) {
    // The page did not change, so the text of the focused field is selected, ready to be typed
    // over.
    e->selectAll();
  }
}

// The values are kept when going back too. If the model refuses, the widgets are left untouched.
void CCutWizard::PressBack() {
  Store();
  if (model_->Back()) ShowActive();
}

// PressNext calls this as well as the button, hence the test of the enabled state. If the model
// neither finishes nor ends the definition, the sheet stays open, and a view with its own buttons
// is loaded again to show the model's values.
void CCutWizard::PressFinish() {
  if (!finish_->isEnabled()) return;
  Store();
  if (model_->Finish() || model_->Ended()) return Close();
  if (auto view = views_.find(&model_->Active()); view != views_.end() && view->second->OwnButtons()) {
    view->second->Load();
    UpdateButtons();
  }
}

// Reached from the Cancel button and from the Escape key, which QDialog sends here. The base
// method is not called: Close() does the hiding and the deletion.
void CCutWizard::reject() {
  model_->Cancel();
  Close();
}

void CCutWizard::closeEvent(QCloseEvent* event) {
  if (!model_->Ended()) model_->Cancel();
  event->accept();
  // For a sheet still visible the base class calls reject(), which already runs Close() and
  // TellClosed(). The call below then finds no callback left; it serves a sheet that was hidden.
  QDialog::closeEvent(event);
  TellClosed();
}

// The sheet is deleted later, not at once, because this runs inside the click handlers of its own
// buttons. It also keeps model_ alive for TellClosed.
void CCutWizard::Close() {
  CloseHeadPositionDialog();
  hide();
  deleteLater();
  TellClosed();
}

// Makes sure the callback runs at most once, although several closing paths lead here. It is taken
// out and cleared before the call, so a close triggered from inside the callback finds nothing to
// call.
void CCutWizard::TellClosed() {
  if (!closed_) return;
  const auto closed = std::move(closed_);
  closed_ = nullptr;
  // True only if the model reports the definition as finished; a cancelled one gives the callback
  // false.
  closed(model_->Finished());
}

namespace {
// Without a parent the application's active window is used, which may be null as well. The sheet
// owns itself from here on and is deleted when it closes, so callers must not delete it.
CCutWizard* ShowSheet(std::unique_ptr<wizard::CutWizard> model, QWidget* parent) {
  if (!parent) parent = QApplication::activeWindow();
  auto* sheet = new CCutWizard(std::move(model), parent);
  g_open = sheet;
  sheet->show();
  sheet->raise();
  return sheet;
}
}  // namespace

// The callback is called in either case: at once with false when no sheet can be opened, else when
// the sheet closes. A caller can therefore put its follow-up work there alone and needn't test the
// result for it.
CCutWizard* OpenShapeToolWizard(CCAMDoc& doc, QCut& pending, std::function<void(bool finished)> ended,
                                QWidget* parent) {
  // While a sheet is open no model is created, so the pending cut is not touched by a second
  // definition.
  auto model = g_open ? nullptr : wizard::CutWizard::NewShapeTool(doc, pending);
  if (!model) {
    if (ended) ended(false);
    return nullptr;
  }
  CCutWizard* sheet = ShowSheet(std::move(model), parent);
  sheet->OnClosed(std::move(ended));
  return sheet;
}

// Opens the wizard for a new machining when object is null, or to edit the given one. It returns
// null when a sheet is already open, when the object is not a machining, or when the model can't
// be created.
CCutWizard* OpenCutWizard(CCAMDoc& doc, CyberSpace* object, int mode, QWidget* parent) {
  if (g_open) return nullptr;
  QCut* edit = object && object->GetType() == OT_QCUT ? static_cast<QCut*>(object) : nullptr;
  if (object && !edit) return nullptr;
  // A new machining with mode 3 passes 3, null and 3; an existing one opened with mode 3 passes
  // -1, the cut and 3. The first number is thus a mode only for a new machining, while the last is
  // passed on in both cases.
  auto model = wizard::CutWizard::NewLav(doc, edit ? -1 : mode, edit, mode);
  if (!model) return nullptr;
  return ShowSheet(std::move(model), parent);
}

// Null when no sheet exists. The pointer should not be kept, since the sheet deletes itself after
// closing.
CCutWizard* OpenedCutWizard() { return g_open.data(); }

}  // namespace ui
