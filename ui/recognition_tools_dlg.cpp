/*
 * Runs the dialog in which the user picks the tools that recognition may use and edits the extra
 * data of taps, countersinks and blades. Fill sorts the tool array by kind into two name lists and
 * three tables, and a table row has the same index as its record in the matching vector. A click
 * on a row loads its record into the edit fields, the edit button unlocks them, and saving or
 * deleting asks the user first and then rebuilds the record. The tool list waits for OK, while the
 * match precision is written at the click. Lengths are held in millimetres and converted at the
 * edit fields.
 */
#include "ui/recognition_tools_dlg.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <fstream>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "model/geometry/recognition_tool_data.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "platform/ui_service.h"
#include "recognition/scan/tap_tool_data.h"
#include "recognition/sink_tools.h"
#include "ui/occ_control_view.h"
#include "ui/occ_previews.h"

namespace ui {

namespace {

using recognition::scan::TapToolData;

QString Text(const char* key) { return QString::fromStdString(GetMessageText(key)); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Without runtime data the paths are empty and the unit is millimetres, so the dialog can still be
// built.
std::string RecognitionIni() { return cpdata ? cpdata->RecognitionIniPath : std::string(); }
std::string ProgramIni() { return cpdata ? cpdata->IniPath : std::string(); }
bool Inches() { return cpdata && cpdata->Units != 0; }

// The tool list of the recognition INI; a list older versions kept in the program INI (first
// under the configuration's own section) moves over once.
std::string ReadToolList() {
  std::string list = platform::IniReadString(RecognitionIni(), "TOOLS", "LIST", "");
  // A list already in the recognition INI wins, and the older places are then not looked at.
  if (!list.empty() || ProgramIni().empty()) return list;
  const std::string machine = cpdata ? "TOOLS_" + cpdata->MachineName : std::string("TOOLS_");
  // The configuration's own section comes first; when it holds a list, the common section is
  // neither read nor cleared.
  for (const std::string& section : {machine, std::string("TOOLS")}) {
    list = platform::IniReadString(ProgramIni(), section, "LIST", "");
    if (list.empty()) continue;
    // The new place is written before the old one is cleared, so an interruption in between leaves
    // the list in both rather than in neither.
    platform::IniWriteString(RecognitionIni(), "TOOLS", "LIST", list);
    platform::IniWriteString(ProgramIni(), section, "LIST", "");
    return list;
  }
  return {};
}

// The table starts without rows, and its column count comes from the headers. SetRow puts the mark
// in column 0, the name in column 1 and the values from column 2 on, so the headers have to allow
// for two more columns than there are values.
QTableWidget* Grid(QWidget* parent, const char* name, const QStringList& headers) {
  auto* g = new QTableWidget(0, headers.size(), parent);
  g->setObjectName(name);
  g->setHorizontalHeaderLabels(headers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  // Only the selection mark is the user's to change, by clicking it.
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->verticalHeader()->hide();
  return g;
}

// The mark's text, "1" or "0", is read back later by the click and save handlers, so other texts
// must not be put in column 0. setItem takes ownership of the new item and deletes the one it
// replaces, which lets the same call refresh a row.
void SetRow(QTableWidget* grid, int row, bool selected, const std::string& name, const QColor& colour,
            const std::vector<std::string>& values) {
  grid->setItem(row, 0, new QTableWidgetItem(selected ? "1" : "0"));
  auto* n = new QTableWidgetItem(Q(name));
  n->setForeground(colour);
  grid->setItem(row, 1, n);
  for (size_t i = 0; i < values.size(); ++i) grid->setItem(row, static_cast<int>(i) + 2, new QTableWidgetItem(Q(values[i])));
}

// Used for taps and blades: green for 1, red for 0 and grey for other states. Countersinks have
// their own colours, where 0 is yellow and red stands for -1.
QColor StatusColour(int status) {
  return status == 1 ? QColor(85, 180, 130) : status == 0 ? QColor(250, 86, 78) : QColor(170, 170, 170);
}

// A countersink's state: the colour of its name and the key of its status text.
struct SinkState {
  QColor colour;
  const char* key;
};
SinkState SinkStateOf(int status) {
  switch (status) {
    case 1: return {QColor(85, 180, 130), "IDS_SINK_ALIGNED"};
    case 0: return {QColor(255, 255, 50), "IDS_SINK_TOBEALIGNED"};
    case -1: return {QColor(250, 86, 78), "IDS_SINK_UNDEFINED"};
    default: return {QColor(170, 170, 170), "IDS_NOT_SINK"};
  }
}

// One viewer for the whole program, kept in a function-local static. While it is empty, reports
// open through the desktop.
std::function<void(const std::string&)>& ReportViewer() {
  static std::function<void(const std::string&)> viewer;
  return viewer;
}

// The folder of the reports: the session's own, removed with it at exit, so that the viewer
// still finds the file while it is open.
QTemporaryDir& ReportFolder() {
  static QTemporaryDir folder;
  return folder;
}

std::string Fixed(double v) { return platform::FormatFixed(v, 2); }

// A button that Return does not press: Return must not close the table.
QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

// The layout has no parent yet; the caller has to hand it to addLayout, which takes it over.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  for (QWidget* w : widgets) row->addWidget(w);
  return row;
}

QLineEdit* Edit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  return e;
}

}  // namespace

// The tool array is kept as a pointer, and the records and the preview point at its tools, so it
// has to outlive the dialog. A null array is accepted and gives empty lists.
CFeatRecogTools::CFeatRecogTools(const ToolArray* tools, QWidget* parent) : QDialog(parent), tools_(tools) {
  setObjectName("RecognitionTools");
  setWindowTitle(Text("IDS_TOOLS_USED_BY_WIZARD") + " - " + Q(cpdata ? cpdata->MachineName : std::string()));
  auto* layout = new QGridLayout(this);

  auto* lists = new QGroupBox(Text("IDS_FRESE_PUNTE_LIST"), this);
  auto* ll = new QGridLayout(lists);
  available_ = new QListWidget(lists);
  available_->setObjectName("Available");
  selected_ = new QListWidget(lists);
  selected_->setObjectName("Selected");
  auto* to = new QPushButton(">>", lists);
  to->setObjectName("ToSelected");
  auto* back = new QPushButton("<<", lists);
  back->setObjectName("ToAvailable");
  ll->addWidget(new QLabel(Text("IDS_TOOL_LIST"), lists), 0, 0);
  ll->addWidget(new QLabel(Text("IDS_SELECTED_TOOLS"), lists), 0, 2);
  ll->addWidget(available_, 1, 0, 2, 1);
  ll->addWidget(to, 1, 1);
  ll->addWidget(back, 2, 1);
  ll->addWidget(selected_, 1, 2, 2, 1);
  connect(to, &QPushButton::clicked, this, &CFeatRecogTools::MoveToSelected);
  connect(back, &QPushButton::clicked, this, &CFeatRecogTools::MoveToAvailable);
  layout->addWidget(lists, 0, 0);
  // Follows the current row, so moving through a list with the keyboard updates the preview as
  // well.
  connect(available_, &QListWidget::currentRowChanged, this, [this] { ShowListedTool(available_); });
  connect(selected_, &QListWidget::currentRowChanged, this, [this] { ShowListedTool(selected_); });

  auto* shown = new QVBoxLayout;
  description_ = new QLabel(this);
  description_->setObjectName("ToolDescription");
  description_->setAlignment(Qt::AlignCenter);
  preview_ = new COCCControlView(this);
  preview_->setObjectName("OCC_TOOL");
  preview_->setMinimumSize(160, 160);
  shown->addWidget(description_);
  shown->addWidget(preview_, 1);
  layout->addLayout(shown, 1, 2, 2, 1);

  auto* blades = new QGroupBox(Text("IDS_BLADES_LIST"), this);
  auto* bl = new QVBoxLayout(blades);
  bladeGrid_ = Grid(blades, "Blades", {Text("IDS_SEL"), Text("IDS_UTENSILE"), Text("IDS_DIAM")});
  bl->addWidget(bladeGrid_);
  connect(bladeGrid_, &QTableWidget::cellClicked, this, &CFeatRecogTools::BladeRowClicked);
  layout->addWidget(blades, 1, 0);

  auto* sinks = new QGroupBox(Text("IDS_SINKS_LIST"), this);
  auto* sl = new QVBoxLayout(sinks);
  sinkGrid_ = Grid(sinks, "Sinks", {Text("IDS_SEL"), Text("IDS_UTENSILE"), "[D1]", Text("IDS_ANGLE"), Text("IDS_CONIC")});
  sl->addWidget(sinkGrid_);
  sinkStatus_ = new QLabel(sinks);
  sinkStatus_->setObjectName("SinkStatus");
  sl->addWidget(sinkStatus_);
  auto* sinkData = new QGridLayout;
  const QString sinkLabels[] = {Text("IDS_ANGLE"), Text("IDS_DIAMETRO") + "2", Text("IDS_LUNGHEZZA1") + "1"};
  const char* sinkNames[] = {"SinkAngle", "SinkD2", "SinkL1"};
  // The index set here, 0 for the angle, 1 for D2 and 2 for L1, is the `which` of ChooseSinkValue
  // and SinkValueEdited and the order of the texts in ShowSinkValues. Change them together.
  for (int i = 0; i < 3; ++i) {
    sinkBy_[i] = new QRadioButton(sinkLabels[i], sinks);
    sinkBy_[i]->setObjectName(QString(sinkNames[i]) + "By");
    sinkValue_[i] = Edit(sinks, sinkNames[i]);
    sinkData->addWidget(sinkBy_[i], i, 0);
    sinkData->addWidget(sinkValue_[i], i, 1);
    connect(sinkBy_[i], &QRadioButton::clicked, this, [this, i] { ChooseSinkValue(i); });
    // textEdited reports the user's typing but not setText, so ShowSinkValues can refill the
    // fields without calling this handler again.
    connect(sinkValue_[i], &QLineEdit::textEdited, this, [this, i] { SinkValueEdited(i); });
  }
  sinkShape_ = new QLabel(sinks);
  sinkShape_->setObjectName("SinkShape");
  sinkData->addWidget(sinkShape_, 0, 2);
  sl->addLayout(sinkData);
  sinkEdit_ = Button(sinks, "SinkEdit", Text("IDS_DATAMODIFY"));
  sinkSave_ = Button(sinks, "SinkSave", Text("IDS_SALVA"));
  sinkDelete_ = Button(sinks, "SinkDelete", Text("IDS_DELETE"));
  sinkCone_ = Button(sinks, "SinkCone", Text("IDS_SINK_CONEDATA"));
  QPushButton* report = Button(sinks, "SinkReport", Text("IDS_SINKREPORT"));
  sl->addLayout(Row({sinkEdit_, sinkSave_, sinkDelete_, sinkCone_, report}));
  connect(sinkEdit_, &QPushButton::clicked, this, &CFeatRecogTools::EditSink);
  connect(sinkSave_, &QPushButton::clicked, this, [this] { SaveSink(); });
  connect(sinkDelete_, &QPushButton::clicked, this, &CFeatRecogTools::DeleteSink);
  connect(sinkCone_, &QPushButton::clicked, this, &CFeatRecogTools::SinkConeData);
  connect(sinkGrid_, &QTableWidget::cellClicked, this, &CFeatRecogTools::SinkRowClicked);
  connect(report, &QPushButton::clicked, this, [this] { SinkReport(); });
  layout->addWidget(sinks, 2, 1);

  auto* taps = new QGroupBox(Text("IDS_TAPTOOLS_LIST"), this);
  auto* tl = new QGridLayout(taps);
  tapGrid_ = Grid(taps, "Taps", {Text("IDS_SEL"), Text("IDS_UTENSILE"), "[D1]", "[P]", "[D0]", Text("IDS_FIGURA")});
  connect(tapGrid_, &QTableWidget::cellClicked, this, &CFeatRecogTools::TapRowClicked);
  tl->addWidget(tapGrid_, 0, 0, 1, 4);
  d1_ = Edit(taps, "D1");
  pitch_ = Edit(taps, "Pitch");
  addDepth_ = Edit(taps, "AddDepth");
  prehole_ = Edit(taps, "Prehole");
  special_ = Edit(taps, "Special");
  preholeOn_ = new QCheckBox(Text("IDS_ENABLE_PREHOLE"), taps);
  preholeOn_->setObjectName("PreholeOn");
  specialOn_ = new QCheckBox(Text("IDS_CHECK_SPEC_MASCHIATURA"), taps);
  specialOn_->setObjectName("SpecialOn");
  // The state of tapSave_ serves as the sign that a tap is being edited: ticking the box opens the
  // field in edit mode alone. The button is created further down, so nothing may toggle the box
  // before that.
  connect(specialOn_, &QCheckBox::toggled, this, [this](bool on) { special_->setEnabled(on && tapSave_->isEnabled()); });
  const std::pair<QString, QWidget*> fields[] = {{"D1 " + Text("IDS_DIAM"), d1_},
                                                 {"P " + Text("IDS_THREAD_PITCH"), pitch_},
                                                 {Text("IDS_TAPTOOL_ADD_DEPTH"), addDepth_},
                                                 {"D0 " + Text("IDS_PREHOLE_DIAM"), prehole_}};
  // r counts the layout rows under the table: the four fields take rows 1 to 4, the prehole box 5,
  // the special machining 6, the buttons 7 and the status 8.
  int r = 1;
  for (const auto& [label, w] : fields) {
    tl->addWidget(new QLabel(label, taps), r, 0);
    tl->addWidget(w, r++, 1);
  }
  tl->addWidget(preholeOn_, r++, 1);
  tl->addWidget(specialOn_, r, 0);
  tl->addWidget(special_, r++, 1);
  tapEdit_ = Button(taps, "TapEdit", Text("IDS_DATAMODIFY"));
  tapSave_ = Button(taps, "TapSave", Text("IDS_SALVA"));
  tapDelete_ = Button(taps, "TapDelete", Text("IDS_DELETE"));
  tl->addLayout(Row({tapEdit_, tapSave_, tapDelete_}), r++, 0, 1, 4);
  tapStatus_ = new QLabel(taps);
  tapStatus_->setObjectName("TapStatus");
  tl->addWidget(tapStatus_, r, 0, 1, 4);
  connect(tapEdit_, &QPushButton::clicked, this, &CFeatRecogTools::EditTap);
  connect(tapSave_, &QPushButton::clicked, this, [this] { SaveTap(); });
  connect(tapDelete_, &QPushButton::clicked, this, &CFeatRecogTools::DeleteTap);
  layout->addWidget(taps, 0, 1, 2, 1);

  auto* precision = new QGroupBox(Text("IDS_PRECISION"), this);
  auto* pl = new QHBoxLayout(precision);
  fine_ = new QRadioButton("1/100 mm", precision);
  fine_->setObjectName("Fine");
  coarse_ = new QRadioButton("1/10 mm", precision);
  coarse_->setObjectName("Coarse");
  pl->addWidget(fine_);
  pl->addWidget(coarse_);
  (platform::IniReadInt(RecognitionIni(), "TAPPED_HOLE", "MATCH_PRECISION", 2) == 1 ? coarse_ : fine_)->setChecked(true);
  // Stored at the click, so Cancel does not take it back. 2 means 1/100 mm, also when the key is
  // missing, and 1 means 1/10 mm. The handlers use clicked, which the setChecked above does not
  // emit, so opening the dialog writes nothing.
  auto store = [](int value) {
    platform::IniWriteString(RecognitionIni(), "TAPPED_HOLE", "MATCH_PRECISION", std::to_string(value));
  };
  connect(fine_, &QRadioButton::clicked, this, [store] { store(2); });
  connect(coarse_, &QRadioButton::clicked, this, [store] { store(1); });
  layout->addWidget(precision, 2, 0);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("OK");
  buttons->button(QDialogButtonBox::Ok)->setAutoDefault(false);
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("Cancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &CFeatRecogTools::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons, 3, 1);
  // Everything starts locked. sinkEdit_ is not among the controls of EnableSinkControls and is
  // locked separately until a countersink is clicked.
  EnableTapControls(false);
  EnableSinkControls(false);
  sinkEdit_->setEnabled(false);
  // Has to come last, since Fill uses the lists, tables, preview and description created above.
  Fill(ReadToolList());
}

CFeatRecogTools::~CFeatRecogTools() = default;

// Lets the unique_ptr release a record through the recognition code's own function instead of a
// plain delete.
void CFeatRecogTools::SinkDeleter::operator()(recognition::SinkToolRecord* r) const { recognition::DeleteSinkToolRecord(r); }

// Passing an empty function brings back opening through the desktop.
void CFeatRecogTools::SetReportViewer(std::function<void(const std::string&)> viewer) { ReportViewer() = std::move(viewer); }

// Rebuilds all lists and records, so references to old records are invalid afterwards. `list`
// holds the selected names separated by semicolons; a listed name that no tool of a fitting kind
// bears is dropped.
void CFeatRecogTools::Fill(const std::string& list) {
  ShowTool(nullptr);  // the records it may show go
  available_->clear();
  selected_->clear();
  taps_.clear();
  blades_.clear();
  sinks_.clear();
  tapGrid_->setRowCount(0);
  bladeGrid_->setRowCount(0);
  sinkGrid_->setRowCount(0);
  if (!tools_) return;
  // The added semicolon lets the first name match even if the list does not start with one.
  // Searching for ";T1;" finds T1 in ";T1;T12;" but does not take T12 for it.
  const std::string text = ";" + list;
  // The blade named in the machine description is left out of the dialog altogether. An empty name
  // leaves nothing out.
  const std::string blade = cpdata ? cpdata->MachineDescription.CutModuleBladeName : std::string();
  for (const auto& t : *tools_) {
    if (!t || (!blade.empty() && t->name == blade)) continue;
    // Both kinds are tried as taps. A kind 0 tool without a valid tap record goes on to the name
    // lists below, while such a kind 4 tool is not listed at all.
    if (t->kind == 0 || t->kind == 4) {
      auto record = std::make_unique<TapToolData>(t.get());
      if (record->valid) {
        const int row = tapGrid_->rowCount();
        tapGrid_->insertRow(row);
        // The record has to be in the vector before ShowTapRow, which reads it from there by row
        // number.
        taps_.push_back(std::move(record));
        ShowTapRow(row);
        continue;  // a thread mill is listed with the taps only
      }
    } else if (t->kind == 2) {
      std::unique_ptr<recognition::SinkToolRecord, SinkDeleter> record(new recognition::SinkToolRecord);
      recognition::FillSinkToolRecord(*record, t.get(), 0);
      if (record->valid) {
        sinks_.push_back(std::move(record));
        sinkGrid_->insertRow(sinkGrid_->rowCount());
        ShowSinkRow(sinkGrid_->rowCount() - 1);
      }
    } else if (t->kind == 3) {
      auto record = std::make_unique<RecognitionToolData>(t.get());
      if (record->valid) {
        std::string diameter;
        record->GetDiameterText(diameter);
        const int row = bladeGrid_->rowCount();
        bladeGrid_->insertRow(row);
        // The row is drawn from the record before the record is moved into the vector.
        SetRow(bladeGrid_, row, record->selected, t->name, StatusColour(record->status), {diameter});
        blades_.push_back(std::move(record));
      }
    }
    // Kinds 0 and 1 alone reach the name lists; blades and countersinks appear just in their
    // tables.
    if (t->kind == 0 || t->kind == 1)
      (text.find(";" + t->name + ";") != std::string::npos ? selected_ : available_)->addItem(Q(t->name));
  }
}

// Draws the row from the record and not from the edit fields, so it also puts back the old state
// after a refused change.
void CFeatRecogTools::ShowTapRow(int row) {
  const TapToolData& r = *taps_[static_cast<size_t>(row)];
  recognition::scan::ToolDataTexts texts;
  recognition::scan::FormatToolData(r, Inches(), texts);
  SetRow(tapGrid_, row, r.selected, r.tool->name, StatusColour(r.status),
         {texts.threadDiameter, texts.pitch, texts.prehole, texts.special});
}

// With T1 and T2 selected this gives ";T1;T2;", the form Fill searches. With nothing selected it
// gives ";", so the text is not empty.
std::string CFeatRecogTools::ToolListText() const {
  std::string text = ";";
  for (int i = 0; i < selected_->count(); ++i) text += selected_->item(i)->text().toStdString() + ";";
  return text;
}

void CFeatRecogTools::MoveToSelected() {
  // takeItem passes ownership of the item to the caller and gives null when no row is current;
  // addItem hands it on to the other list.
  if (QListWidgetItem* item = available_->takeItem(available_->currentRow())) selected_->addItem(item);
  // Taking the item out can make a neighbour current and so show it; the preview is cleared after
  // that.
  ShowTool(nullptr);
}

void CFeatRecogTools::MoveToAvailable() {
  if (QListWidgetItem* item = selected_->takeItem(selected_->currentRow())) available_->addItem(item);
  ShowTool(nullptr);
}

// The list holds names only, so the tool is looked up again in the array. No current item, or no
// array, clears the preview.
void CFeatRecogTools::ShowListedTool(const QListWidget* list) {
  const QListWidgetItem* item = list->currentItem();
  ShowTool(item && tools_ ? FindToolByName(*tools_, item->text().toStdString()) : nullptr);
}

QString CFeatRecogTools::Description() const { return description_->text(); }

// The preview keeps a plain pointer, so the caller has to keep the tool alive until another one,
// or null, is shown. originKey names a text telling where the shown shape comes from; null adds
// nothing.
void CFeatRecogTools::ShowTool(const QUtensile* tool, const char* originKey) {
  previewTool_ = tool;
  ShowToolPreview(*preview_, tool);
  if (!tool) {
    description_->clear();
    return;
  }
  static const char* const kKindKeys[] = {"IDS_FRESA", "IDS_PUNTA", "IDS_SINK", "IDS_LAMA", "IDS_MASCHIO"};
  QString text;
  // The kind is the index into the key table. A kind outside 0 to 4 leaves out the word and shows
  // the name alone.
  if (tool->kind >= 0 && tool->kind < 5) text = Text(kKindKeys[tool->kind]) + " ";
  text += Q("[  " + tool->name + "  ]");
  if (originKey) text += " -> ( " + Text(originKey) + " )";
  // The tools that work from one side of the piece say so.
  if (tool->name == platform::IniReadString(RecognitionIni(), "TOOLS", "OPERATOR_SIDE_TOOL", ""))
    text += " " + Text("IDS_OPERATOR_SIDE_TOOL") + " B=-90";
  else if (tool->name == platform::IniReadString(RecognitionIni(), "TOOLS", "MACHINE_SIDE_TOOL", ""))
    text += " " + Text("IDS_MACHINE_SIDE_TOOL") + " B=+90";
  description_->setText(text);
}

// Applies the four edited values to a copy of the tool, so the record and the tool array stay as
// they are until the user saves.
void CFeatRecogTools::ShowSimulatedSink() {
  const int row = CurrentSinkRow();
  if (row < 0) return;
  const recognition::SinkToolRecord& r = *sinks_[static_cast<size_t>(row)];
  // A fresh copy: the one shown before may still be the preview's.
  auto copy = std::make_unique<QUtensile>(*r.tool);
  // Starts from the view in use so that what is not edited, such as the diameter, is carried over.
  recognition::SinkToolView v = r.usedView;
  v.angle = sinkAngle_, v.pointed = sinkPointed_, v.length = sinkLength_, v.tipDiameter = sinkTip_;
  recognition::ApplySinkDataToTool(*copy, v);
  // The preview moves to the new copy first; the assignment below then frees the old one. The
  // other way round the preview could still point at a deleted tool.
  ShowTool(copy.get(), "IDS_SINK_SIMULATOR");
  simulated_ = std::move(copy);
}

// Gives -1 when no row is current or the row has no record, so that callers can index taps_ with
// any other result.
int CFeatRecogTools::CurrentTapRow() const {
  const int row = tapGrid_->currentRow();
  return row >= 0 && row < static_cast<int>(taps_.size()) ? row : -1;
}

// tapEdit_ is not switched here, as it is the way into the edit mode; EditTap checks for a current
// row itself.
void CFeatRecogTools::EnableTapControls(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{d1_, pitch_, addDepth_, prehole_, preholeOn_, specialOn_, tapSave_, tapDelete_})
    w->setEnabled(on);
  special_->setEnabled(on && specialOn_->isChecked());
}

// Loads the clicked tap into the fields and leaves edit mode, which drops values typed but not
// saved. A click in column 0 also flips the mark.
void CFeatRecogTools::TapRowClicked(int row, int column) {
  if (row < 0 || row >= static_cast<int>(taps_.size())) return;
  TapToolData& r = *taps_[static_cast<size_t>(row)];
  EnableSinkControls(false);
  if (column == 0) {
    // Only a tool with stored data keeps a mark.
    const bool mark = tapGrid_->item(row, 0)->text() != "1";
    if (r.status == 1) recognition::scan::SetToolDataSelected(r, mark);
    // Redrawn from the record, so a mark that was refused above does not appear in the table.
    ShowTapRow(row);
  }
  // Locked before the boxes are set below: with tapSave_ disabled, the toggled handler keeps the
  // special field closed.
  EnableTapControls(false);
  recognition::scan::ToolDataTexts texts;
  recognition::scan::FormatToolData(r, Inches(), texts);
  d1_->setText(Q(texts.threadDiameter));
  pitch_->setText(Q(texts.pitch));
  prehole_->setText(Q(texts.prehole));
  addDepth_->setText(Q(texts.addDepth));
  preholeOn_->setChecked(texts.preholeEnabled);
  specialOn_->setChecked(!r.special.empty());
  special_->setText(Q(r.special));
  tapEdit_->setEnabled(r.status == 0 || r.status == 1);
  tapStatus_->setText(Q("[ " + r.tool->name + " ] ") + Text(r.status == 1 ? "IDS_TAPTOOL_DEFINED" : r.status == 0 ? "IDS_TAPTOOL_UNDEFINED" : "IDS_NOT_SINK"));
  ShowTool(r.tool);
}

// Locks the countersink side first, so that one tool at a time is being edited.
void CFeatRecogTools::EditTap() {
  if (CurrentTapRow() < 0) return;
  EnableSinkControls(false);
  EnableTapControls(true);
}

// Returns true once the line is written. After a "no" or a failed write it returns false and
// leaves the fields open with what was typed.
bool CFeatRecogTools::SaveTap() {
  const int row = CurrentTapRow();
  if (row < 0) return false;
  TapToolData& r = *taps_[static_cast<size_t>(row)];
  recognition::scan::ToolDataLine line;
  line.special = specialOn_->isChecked() ? special_->text().trimmed().toStdString() : std::string();
  const std::string ask = GetMessageText("IDS_UTENSILE") + " [ " + r.tool->name + " ]\n\n" + GetMessageText("IDS_DATA_SAVE_QM");
  if (platform::Ui().MessageBox(ask, "Tornix", platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES) return false;
  // The fields show the user's unit and the line takes millimetres: 0.5 typed in inches is stored
  // as 12.7.
  const double unit = Inches() ? 25.4 : 1.0;
  line.threadDiameter = platform::ParseReal(d1_->text().toStdString()) * unit;
  line.pitch = platform::ParseReal(pitch_->text().toStdString()) * unit;
  line.addDepth = platform::ParseReal(addDepth_->text().toStdString()) * unit;
  // The prehole cannot be wider than the thread: with D1 = 10, a D0 of 12 is stored as 10.
  const double d0 = std::min(platform::ParseReal(prehole_->text().toStdString()) * unit, line.threadDiameter);
  // The sign carries the on/off state, so the diameter survives while the prehole is off: 8.5 is
  // stored as 8.5 when ticked and as -8.5 when not.
  line.storedPrehole = preholeOn_->isChecked() ? d0 : -d0;
  line.selected = tapGrid_->item(row, 0)->text() != "0";
  // The special machining is a file name of the configuration's folder, nothing else.
  if (recognition::scan::WriteToolDataLine(r.tool, line) != 6) {
    platform::Ui().MessageBox(GetMessageText("IDS_FIGURA_SPEC_NON_ESISTENTE"), "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
    return false;
  }
  // Read anew from the tool after writing, so that the row shows what was stored and not what was
  // typed.
  r.Build(r.tool);
  ShowTapRow(row);
  EnableTapControls(false);
  return true;
}

void CFeatRecogTools::DeleteTap() {
  const int row = CurrentTapRow();
  if (row < 0) return;
  TapToolData& r = *taps_[static_cast<size_t>(row)];
  const std::string ask = GetMessageText("IDS_UTENSILE") + " [ " + r.tool->name + " ]\n\n" + GetMessageText("IDS_DATA_DELETE_QM");
  if (platform::Ui().MessageBox(ask, "Tornix", platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES) return;
  // Kept aside, because the record is rebuilt from this tool after its data is deleted.
  const QUtensile* tool = r.tool;
  if (recognition::scan::DeleteToolData(r) != 1 || !r.Build(tool)) {
    // Passing the current selection keeps moves between the lists that OK has not stored yet. Fill
    // destroys r, so nothing may use it after this call.
    Fill(ToolListText());  // the row's tool left the table (a thread mill without data)
    return;
  }
  ShowTapRow(row);
  EnableTapControls(false);
}

// A click anywhere in the row shows the blade; the mark changes just for column 0 and for a blade
// with status 1.
void CFeatRecogTools::BladeRowClicked(int row, int column) {
  EnableTapControls(false);
  EnableSinkControls(false);
  if (row < 0 || row >= static_cast<int>(blades_.size())) return;
  RecognitionToolData& b = *blades_[static_cast<size_t>(row)];
  ShowTool(b.tool);
  if (column != 0) return;
  if (b.status != 1) {
    bladeGrid_->item(row, 0)->setText("0");
    return;
  }
  const bool mark = bladeGrid_->item(row, 0)->text() != "1";
  // One blade at most is the recognition's.
  if (mark)
    for (size_t i = 0; i < blades_.size(); ++i)
      if (static_cast<int>(i) != row && blades_[i]->selected) {
        // The tick, the record's flag and the cell are cleared together; the loop looks at the
        // flag to find the blade marked before.
        blades_[i]->ClearTick();
        blades_[i]->selected = 0;
        bladeGrid_->item(static_cast<int>(i), 0)->setText("0");
      }
  mark ? b.SetTick() : b.ClearTick();
  b.selected = mark ? 1 : 0;
  bladeGrid_->item(row, 0)->setText(mark ? "1" : "0");
}

// Mixes two views on purpose: D1 comes from the tool itself, while the mark, the angle and the
// cone flag come from the values in use.
void CFeatRecogTools::ShowSinkRow(int row) {
  const recognition::SinkToolRecord& r = *sinks_[static_cast<size_t>(row)];
  const recognition::SinkToolView& u = r.usedView;
  SetRow(sinkGrid_, row, u.enabled != 0, r.tool->name, SinkStateOf(r.status).colour,
         {Fixed(r.toolView.diameter), platform::FormatGeneral(u.angle), u.pointed ? "1" : "0"});
}

// Also called by SaveSink and DeleteSink with column 1, which reloads the fields without flipping
// the mark.
void CFeatRecogTools::SinkRowClicked(int row, int column) {
  if (row < 0 || row >= static_cast<int>(sinks_.size())) return;
  recognition::SinkToolRecord& r = *sinks_[static_cast<size_t>(row)];
  EnableTapControls(false);
  EnableSinkControls(false);
  if (column == 0) {
    // A countersink whose cone is undefined keeps no mark.
    const bool mark = sinkGrid_->item(row, 0)->text() != "1";
    // For a negative status the record is left alone, and the redraw below shows its unchanged
    // state.
    if (r.status >= 0) recognition::SetSinkToolEnabled(mark ? 1 : 0, r);
    ShowSinkRow(row);
  }
  sinkStatus_->setText(Q("[ " + r.tool->name + " ] ") + Text(SinkStateOf(r.status).key));
  // The values in use; the tool's own where they are all there is.
  const recognition::SinkToolView& v = r.status == -2 ? r.toolView : r.usedView;
  // These four members are the values being edited. Typing, the cone button, the simulated preview
  // and SaveSink work on them, and a click on a row replaces them.
  sinkAngle_ = v.angle, sinkTip_ = v.tipDiameter, sinkLength_ = v.length, sinkPointed_ = v.pointed;
  ShowSinkValues(-1);
  // Comes after EnableSinkControls, which does not touch this button.
  sinkEdit_->setEnabled(r.valid != 0);
  // The countersink as recognition uses it: with the user's cone where one is stored.
  ShowTool(r.derivedTool ? r.derivedTool : r.tool, r.status == 0 ? "IDS_SINK_USER" : nullptr);
}

int CFeatRecogTools::CurrentSinkRow() const {
  const int row = sinkGrid_->currentRow();
  return row >= 0 && row < static_cast<int>(sinks_.size()) ? row : -1;
}

// Of the three value fields just the one whose radio button is checked opens; the other two are
// computed from it.
void CFeatRecogTools::EnableSinkControls(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{sinkBy_[0], sinkBy_[1], sinkBy_[2], sinkSave_, sinkDelete_, sinkCone_})
    w->setEnabled(on);
  for (int i = 0; i < 3; ++i) sinkValue_[i]->setEnabled(on && sinkBy_[i]->isChecked());
}

// setChecked matters when EditSink calls this, since there the user has not pressed the radio
// button.
void CFeatRecogTools::ChooseSinkValue(int which) {
  sinkBy_[which]->setChecked(true);
  for (int i = 0; i < 3; ++i) sinkValue_[i]->setEnabled(i == which);
}

void CFeatRecogTools::EditSink() {
  if (CurrentSinkRow() < 0) return;
  EnableTapControls(false);
  EnableSinkControls(true);
  // Editing starts with the angle, and the preview changes at once to the simulated countersink.
  ChooseSinkValue(0);
  ShowSimulatedSink();
}

// The edits show the values being edited, but for the one the user is typing (`typed`).
void CFeatRecogTools::ShowSinkValues(int typed) {
  // Tip diameter and length are converted, the angle is not. A length of 12.7 mm reads "0.500" in
  // inches and "12.70" in millimetres.
  const double unit = Inches() ? 25.4 : 1.0;
  const int decimals = Inches() ? 3 : 2;
  const std::string texts[] = {platform::FormatGeneral(sinkAngle_), platform::FormatFixed(sinkTip_ / unit, decimals),
                               platform::FormatFixed(sinkLength_ / unit, decimals)};
  // Rewriting the field being typed in would disturb the cursor and the half-typed number. -1
  // refreshes all three.
  for (int i = 0; i < 3; ++i)
    if (i != typed) sinkValue_[i]->setText(Q(texts[i]));
  sinkShape_->setText(Text(sinkPointed_ ? "IDS_SINK_ISCONE" : "IDS_SINK_ISCONETRUNC"));
}

// Takes one typed value, brings it within its bounds and computes the dependent one, with D1 held
// fixed. All of this is in millimetres and degrees.
void CFeatRecogTools::SinkValueEdited(int which) {
  const int row = CurrentSinkRow();
  if (row < 0) return;
  const double diameter = sinks_[static_cast<size_t>(row)]->usedView.diameter;
  const double unit = which == 0 ? 1.0 : Inches() ? 25.4 : 1.0;
  double value = platform::ParseReal(sinkValue_[which]->text().toStdString()) * unit;
  // The bounds of the typed value: the angle from 1 to 150 degrees, D2 below D1, L1 at most
  // the length of the full cone.
  double low = 0.01, high = diameter - 0.01;
  uint8_t pointed = 1, changed = 0;
  if (which == 0) {
    low = 1, high = 150;
  } else if (which == 2) {
    // A local tip and the local flag are used, so that working out the bound leaves sinkTip_ and
    // sinkPointed_ as they are.
    double tip = 0.01;
    high = recognition::ComputeSinkLengthLimit(tip, pointed, changed, diameter, sinkAngle_);
  }
  if (value < low || value > high) {
    // std::clamp needs an upper bound not below the lower one. If the limit for L1 came out as 0,
    // the max would raise it to 0.01 and the value would become 0.01.
    value = std::clamp(value, low, std::max(low, high));
    // The corrected value goes back in the user's unit: an angle typed as 200 turns into "150.00".
    sinkValue_[which]->setText(Q(platform::FormatFixed(which == 0 ? value : value / unit, 2)));
  }
  if (which == 0) {
    // A new angle keeps the length and moves the tip diameter.
    sinkAngle_ = value;
    sinkTip_ = recognition::ComputeSinkTipDiameter(sinkPointed_, sinkLength_, changed, diameter, sinkAngle_);
  } else if (which == 1) {
    // A new tip diameter keeps the angle and moves the length; a tip small enough for
    // IsAtMostTenth makes it a full cone.
    sinkTip_ = value;
    sinkPointed_ = recognition::IsAtMostTenth(value);
    sinkLength_ = recognition::ComputeSinkLengthLimit(sinkTip_, sinkPointed_, changed, diameter, sinkAngle_);
  } else {
    // A new length keeps the angle and moves the tip diameter. The cone flag is cleared first,
    // because the length is now the given value.
    sinkLength_ = value;
    sinkPointed_ = 0;
    sinkTip_ = recognition::ComputeSinkTipDiameter(sinkPointed_, sinkLength_, changed, diameter, sinkAngle_);
  }
  ShowSinkValues(which);
  ShowSimulatedSink();
}

bool CFeatRecogTools::SaveSink() {
  const int row = CurrentSinkRow();
  if (row < 0) return false;
  recognition::SinkToolRecord& r = *sinks_[static_cast<size_t>(row)];
  const std::string ask = GetMessageText("IDS_UTENSILE") + " [ " + r.tool->name + " ]\n\n" + GetMessageText("IDS_DATA_SAVE_QM");
  if (platform::Ui().MessageBox(ask, "Tornix", platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES) return false;
  // Either a small tip or the flag makes it a full cone, which is then stored with a tip of 0.01
  // whatever sinkTip_ holds.
  const uint8_t pointed = recognition::IsAtMostTenth(sinkTip_) || sinkPointed_;
  const bool enabled = sinkGrid_->item(row, 0)->text() != "0";
  if (!recognition::StoreSinkToolData(enabled ? 1 : 0, r, pointed, sinkAngle_, sinkLength_, pointed ? 0.01 : sinkTip_))
    return false;
  // Reached after a successful store only, so a failed one leaves the fields open for another try.
  EnableSinkControls(false);
  SinkRowClicked(row, 1);
  ShowSinkRow(row);
  return true;
}

void CFeatRecogTools::DeleteSink() {
  const int row = CurrentSinkRow();
  if (row < 0) return;
  recognition::SinkToolRecord& r = *sinks_[static_cast<size_t>(row)];
  const std::string ask = GetMessageText("IDS_UTENSILE") + " [ " + r.tool->name + " ]\n\n" + GetMessageText("IDS_DATA_DELETE_QM");
  if (platform::Ui().MessageBox(ask, "Tornix", platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES) return;
  recognition::DeleteSinkToolData(r);
  // Rebuilds the record from its tool, so the row drawn next no longer shows the deleted data.
  recognition::FillSinkToolRecord(r, r.tool, 1);
  ShowSinkRow(row);
  SinkRowClicked(row, 1);
}

// Turns the countersink into a full cone: the angle stays, the tip becomes 0.01 and the length
// follows from D1 and the angle.
void CFeatRecogTools::SinkConeData() {
  const int row = CurrentSinkRow();
  if (row < 0) return;
  recognition::SinkToolRecord& r = *sinks_[static_cast<size_t>(row)];
  uint8_t changed = 0;
  sinkPointed_ = 1;
  sinkTip_ = 0.01;
  // The flag and the tip have to be set before this call, which computes the length from them.
  const double length = recognition::ComputeSinkLengthLimit(sinkTip_, sinkPointed_, changed, r.usedView.diameter, sinkAngle_);
  if (length <= 0) return;
  sinkLength_ = length;
  ShowSinkValues(-1);
  recognition::SetSinkLengths(r, sinkLength_, sinkTip_);
  // Opens the fields again and draws the preview from the new values.
  EditSink();
}

// Lists the countersinks with status 0, setting the tool's own D2, L1 and L2 against those in use.
// It returns true once the file is written and handed to a viewer; path may be null and is filled
// only after the file was written.
bool CFeatRecogTools::SinkReport(std::string* path) {
  std::string text = "\n" + (cpdata ? cpdata->MachineName : std::string()) + " - " + GetMessageText("RIB_TABELLA_UTENSILI") +
                     "\n\n" + GetMessageText("IDS_SINKREPORT_FILE") + "\n\n" + GetMessageText("IDS_SINK_TOBEALIGNED") + "\n\n";
  const std::string d = GetMessageText("IDS_DIAMETRO"), l = GetMessageText("IDS_LUNGHEZZA1");
  const std::string original = GetMessageText("IDS_ORIGINAL"), now = GetMessageText("IDS_NEW");
  int count = 0;
  for (const auto& r : sinks_) {
    if (r->status != 0) continue;
    ++count;
    const recognition::SinkToolView &was = r->toolView, &is = r->usedView;
    text += "\n" + std::string(62, '=') + "\n";
    text += GetMessageText("IDS_SINK") + ":\t[ " + r->tool->name + " ] (" + platform::FormatGeneral(is.angle) + " " +
            GetMessageText("IDS_SINK_DEGREES") + ")\n";
    text += std::string(53, '-') + "\n";
    text += d + "1:\t" + original + "=[" + Fixed(was.diameter) + "]\n";
    const std::pair<std::string, std::pair<double, double>> changes[] = {{d + "2", {was.tipDiameter, is.tipDiameter}},
                                                                         {l + "1", {was.length, is.length}},
                                                                         {l + "2", {was.secondLength, is.secondLength}}};
    for (const auto& [name, values] : changes)
      text += name + ":\t" + original + "=[" + Fixed(values.first) + "] ---> " + now + "=[" + Fixed(values.second) + "]\n";
    text += std::string(62, '=') + "\n\n";
  }
  // Without such a countersink the user is told so and no file is made.
  if (count == 0) {
    platform::Ui().MessageBox(GetMessageText("IDS_NOSINKREPORT"), "Tornix", platform::MB_OK | platform::MB_ICONINFORMATION);
    return false;
  }
  // Each report its own file: one still open in the viewer is not overwritten.
  static int serial = 0;
  if (!ReportFolder().isValid()) return false;
  // The counter lasts as long as the program, like the folder, so a second dialog goes on with
  // SinkReport2.tmp after SinkReport1.tmp.
  const std::string file = ReportFolder().filePath(QString("SinkReport%1.tmp").arg(++serial)).toStdString();
  std::ofstream out(file, std::ios::binary);
  out << text;
  // Closed before the test, because a write error may show up only when the buffer is flushed.
  out.close();
  if (!out) return false;
  if (path) *path = file;
  if (ReportViewer())
    ReportViewer()(file);
  else
    QDesktopServices::openUrl(QUrl::fromLocalFile(Q(file)));
  return true;
}

// Stores the selected names in the INI and in the runtime data, so that both hold the same list
// without a reload. Cancel goes to QDialog::reject and skips this.
void CFeatRecogTools::accept() {
  const std::string list = ToolListText();
  platform::IniWriteString(RecognitionIni(), "TOOLS", "LIST", list);
  if (cpdata) cpdata->CadImportSettings.RecognitionToolList = list;
  SortIniFile(RecognitionIni());
  QDialog::accept();
}

// Blocks until the dialog closes, so the tool array has to stay valid for the whole call.
bool OpenRecognitionTools(const ToolArray* tools, QWidget* parent) {
  CFeatRecogTools dlg(tools, parent);
  return dlg.exec() == QDialog::Accepted;
}

}  // namespace ui
