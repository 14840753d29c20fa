/*
 * Runs the developer dialog for trying section recognition on the document's current bar:
 * whole-solid section algorithms, piece positioning, and a section cut at a chosen x position.
 * Opening it takes a copy of the bar's solid and its bounding box, which set the slider range and
 * serve the variable section, while the algorithm buttons ask the document for the solid again on
 * each click. A run goes through a fresh section builder that takes its options from the dialog
 * and gives back statistics or shapes. The position field is the hub of the variable section:
 * slider and snapshot list write into it, and its change signal redraws the markers. Objects put
 * into the 3D view are kept in lists so that clearing or closing can take them out again.
 */
#include "ui/section_test_dlg.h"

#include <AIS_InteractiveContext.hxx>
#include <AIS_Shape.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Quantity_Color.hxx>
#include <TopoDS.hxx>

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <filesystem>
#include <initializer_list>

#include "core/files.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/doc_observer.h"
#include "geom3d/occ_bound_box.h"
#include "import3d/load_steps.h"
#include "import3d/piece_import.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "sections/section_algorithms.h"
#include "sections/section_builder.h"
#include "sections/section_identification.h"
#include "sections/section_matching.h"
#include "sections/solid_axes.h"
#include "ui/qt_ui_service.h"
#include "ui/view3d_overlay.h"
#include "ui/view3d_scene.h"
#include "ui/view3d_view.h"

namespace ui {

namespace {

// Holds the one registered dialog. The QPointer does not own it and turns null by itself when the
// dialog is destroyed, so a stale pointer is not handed out.
QPointer<CDialogTestDxfPos>& Current() {
  static QPointer<CDialogTestDxfPos> dialog;
  return dialog;
}

// The order is fixed by OnDxf(), which takes the list row plus 1 as the algorithm number: row 0
// runs case 1, row 6 runs case 7. A new entry needs its case there and a larger array size.
const char* const kAlgorithmNames[7] = {"1. Sections - final merge", "2. Solid projection", "3. All the edges",
                                    "4. Ray-intersect 1",        "5. OCC fuse for merge", "6. Intelli - Sections",
                                    "7. Intelli - Edges"};

QLabel* CentredText(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

// Gives null when no dialog is open, including the time between a dialog's close and its deletion,
// because closeEvent() already takes it out of Current().
CDialogTestDxfPos* OpenedSectionTestDialog() { return Current().data(); }

// Closes a dialog that is still open before making the new one, so that one is registered at a
// time. The returned dialog deletes itself on close: callers must not delete it, and should ask
// OpenedSectionTestDialog() later rather than keep the pointer.
CDialogTestDxfPos* OpenSectionTestDialog(CCAMDoc& doc, view3d::CCAMOpenCascadeView* view, QWidget* parent,
                                         recognition::RecognitionRun* wizardRun,
                                         const TopTools_IndexedDataMapOfShapeListOfShape* edgeFaces) {
  if (CDialogTestDxfPos* open = Current().data()) open->close();
  auto* dialog = new CDialogTestDxfPos(doc, view, parent, wizardRun, edgeFaces);
  Current() = dialog;
  dialog->show();
  return dialog;
}

// The order matters: BuildLayout() creates the widgets and connects their signals, so the settings
// after it can already call handlers. initialised_ is set last and holds back the drawing in
// UpdateVariableSection() until the box and the slider are ready.
CDialogTestDxfPos::CDialogTestDxfPos(CCAMDoc& doc, view3d::CCAMOpenCascadeView* view, QWidget* parent,
                                     recognition::RecognitionRun* wizardRun,
                                     const TopTools_IndexedDataMapOfShapeListOfShape* edgeFaces)
    : QDialog(parent), doc_(doc), view_(view), wizardRun_(wizardRun) {
  setObjectName("CDialogTestDxfPos");
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("TEST DXF, AUTO-Posizionamento e SCANFACES   (ATTENZIONE!!! E' MODELESS!!!)");
  // The map is copied, so the caller's may go away after the call; the wizard run is kept as a
  // pointer.
  if (edgeFaces) edgeFaces_ = *edgeFaces;
  BuildLayout();

  ClearFaceScanTexts();
  extraFaces_->setEnabled(false);
  // These boxes are hidden in BuildLayout(), yet SetupSectionBuilder() reads them, so checking
  // them here makes merging, metric IDs and the log file the defaults.
  for (QCheckBox* box : {logFile_, metricIds_, mergeArcs_, mergeOthers_}) box->setChecked(true);
  sections_->setText("7");
  for (const char* name : kAlgorithmNames) algorithms_->addItem(name);
  algorithms_->setCurrentRow(0);
  // Fills the label whether or not setting the row has already sent its signal; a second call just
  // writes the same text.
  OnSelchangeAlgorithms();
  // Fallback range for a dialog opened without a solid; the box below replaces it.
  slider_->setRange(0, 1000);
  sliderPosition_ = 0;
  if (QBar* bar = doc_.m_currentBar) {
    solid_ = import3d::BarSolid(*bar);
    // A bar without a model path of its own falls back to its step file; the title taken from the
    // result names the log files.
    modelFile_ = import3d::BarModelPath(*bar).empty() ? bar->stepFile : import3d::BarModelPath(*bar);
    modelTitle_ = ExtractFileTitle(modelFile_);
  }
  if (!solid_.IsNull()) {
    COCCBoundBox box(solid_, true, false, false);
    boxMin_ = gp_Pnt(box.xMin, box.yMin, box.zMin);
    boxMax_ = gp_Pnt(box.xMax, box.yMax, box.zMax);
    boxCentre_ = gp_Pnt((box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2, (box.zMin + box.zMax) / 2);
    hasPiece_ = true;
    // The casts cut toward zero, so a box from -0.4 to 5999.7 gives a slider from 0 to 5999.
    slider_->setRange(static_cast<int>(box.xMin), static_cast<int>(box.xMax));
    sliderPosition_ = static_cast<int>(box.xMin);
    slider_->setValue(sliderPosition_);
    // Ticks fall at quarters of the length, 1500 apart for a box 6000 long. The lower bound of 1
    // covers pieces shorter than 4, where the cast would give 0.
    slider_->setTickInterval(std::max(1, static_cast<int>((box.xMax - box.xMin) / 4)));
    slider_->setTickPosition(QSlider::TicksBelow);
  }
  sliderMax_->setText(QString::number(slider_->maximum()));
  {
    // Without the blocker the new text would run OnChangeSliderEdit() while the dialog is still
    // being set up.
    const QSignalBlocker block(sliderEdit_);
    sliderEdit_->setText(QString::number(sliderPosition_));
  }
  snapshotsList_->clear();
  initialised_ = true;
}

// Compares before clearing, because Qt deletes a closed dialog later, from the event loop: by then
// a newer dialog may be registered, and its entry must stay. The drawn objects are taken out here
// while the handles to them still exist.
CDialogTestDxfPos::~CDialogTestDxfPos() {
  if (Current() == this) Current() = nullptr;
  ClearSnapshots(false);
  ClearPathDrawings();
  ShowDxfPaths(false);
}

// Unregisters at once instead of waiting for the deferred deletion, so a dialog that is closing is
// no longer found as the open one.
void CDialogTestDxfPos::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  if (Current() == this) Current() = nullptr;
}

// Builds the four groups and connects their controls. Buttons and check boxes get their numeric id
// as object name, and Control() finds the buttons by that name, so a button made without the
// helper would not be found there.
void CDialogTestDxfPos::BuildLayout() {
  auto* layout = new QGridLayout(this);
  auto button = [this](const char* text, int id, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::number(id));
    return b;
  };
  auto checkBox = [](const char* text, int id, QWidget* parent) {
    auto* b = new QCheckBox(text, parent);
    b->setObjectName(QString::number(id));
    return b;
  };

  // "DXF originale"
  auto* original = new QGroupBox("DXF originale", this);
  auto* ol = new QGridLayout(original);
  metricIds_ = checkBox("metric ID", kMetricIds, original);
  logFile_ = checkBox("log file", kLogFile, original);
  mergeArcs_ = checkBox("merge arcs", kMergeArcs, original);
  mergeOthers_ = checkBox("merge others", kMergeOthers, original);
  // Hidden but still in use: their checked state feeds SetupSectionBuilder().
  for (QCheckBox* b : {metricIds_, logFile_, mergeArcs_, mergeOthers_}) b->hide();
  algorithms_ = new QListWidget(original);
  algorithmText_ = CentredText("", original);
  auto* dxf = button("DXF", kDxf, original);
  auto* mix = button("DXF-mix", kDxfMix, original);
  sections_ = new QLineEdit(original);
  sections_->setAlignment(Qt::AlignCenter);
  auto* pos = button("POS", kPos, original);
  auto* log = button("LOG", kLog, original);
  results_ = new QPlainTextEdit(original);
  results_->setReadOnly(true);
  status_ = CentredText("", original);
  ol->addWidget(algorithms_, 0, 0, 4, 1);
  ol->addWidget(algorithmText_, 0, 1, 1, 2);
  ol->addWidget(dxf, 1, 1);
  ol->addWidget(mix, 1, 2);
  ol->addWidget(sections_, 2, 1);
  ol->addWidget(new QLabel("sects", original), 2, 2);
  ol->addWidget(pos, 3, 1);
  ol->addWidget(log, 3, 2);
  ol->addWidget(results_, 4, 0, 1, 3);
  ol->addWidget(status_, 5, 0, 1, 3);
  connect(algorithms_, &QListWidget::currentRowChanged, this, &CDialogTestDxfPos::OnSelchangeAlgorithms);
  connect(dxf, &QPushButton::clicked, this, &CDialogTestDxfPos::OnDxf);
  connect(mix, &QPushButton::clicked, this, &CDialogTestDxfPos::OnDxfMix);
  connect(pos, &QPushButton::clicked, this, &CDialogTestDxfPos::OnPos);
  connect(log, &QPushButton::clicked, this, &CDialogTestDxfPos::OnLog);
  layout->addWidget(original, 0, 0);

  // "DXF Variable Section"
  auto* variable = new QGroupBox("DXF Variable Section ", this);
  auto* vl = new QGridLayout(variable);
  slider_ = new QSlider(Qt::Horizontal, variable);
  percent_ = CentredText("", variable);
  sliderEdit_ = new QLineEdit(variable);
  sliderEdit_->setAlignment(Qt::AlignCenter);
  // Limits typing to whole numbers without giving a range; the slider does the clamping when
  // OnChangeSliderEdit() passes the number on.
  sliderEdit_->setValidator(new QIntValidator(sliderEdit_));
  sliderMax_ = CentredText("", variable);
  auto* snapshot = button("Snapshot", kSnapshot, variable);
  snapshotText_ = CentredText("", variable);
  snapshotsList_ = new QListWidget(variable);
  // Rows are sorted as text, so "1000" stands before "500". A row number is therefore no index
  // into snapshots_, which keeps the order in which snapshots were taken.
  snapshotsList_->setSortingEnabled(true);
  auto* remove = button("Delete", kDelete, variable);
  auto* write = button("DXF_write", kDxfWrite, variable);
  auto* clear = button("CLEAR", kClear, variable);
  vl->addWidget(slider_, 0, 0, 1, 3);
  vl->addWidget(percent_, 1, 0);
  vl->addWidget(sliderEdit_, 1, 1);
  vl->addWidget(sliderMax_, 1, 2);
  vl->addWidget(snapshot, 2, 0);
  vl->addWidget(snapshotText_, 2, 1);
  vl->addWidget(snapshotsList_, 3, 0, 3, 2);
  vl->addWidget(remove, 3, 2);
  vl->addWidget(write, 4, 2);
  vl->addWidget(clear, 5, 2);
  // Listens to the release and not to value changes, so dragging does not redraw, and setValue()
  // calls from code do not come back through this handler.
  connect(slider_, &QSlider::sliderReleased, this, &CDialogTestDxfPos::OnSliderReleased);
  connect(sliderEdit_, &QLineEdit::textChanged, this, &CDialogTestDxfPos::OnChangeSliderEdit);
  connect(snapshotsList_, &QListWidget::currentRowChanged, this, &CDialogTestDxfPos::OnSelchangeSnapshots);
  connect(snapshot, &QPushButton::clicked, this, &CDialogTestDxfPos::OnSnapshot);
  connect(write, &QPushButton::clicked, this, &CDialogTestDxfPos::OnDxfWrite);
  connect(clear, &QPushButton::clicked, this, [this] { ClearSnapshots(true); });
  layout->addWidget(variable, 1, 0);

  // "Faces Scan Pezzo"
  auto* scan = new QGroupBox("Faces Scan Pezzo", this);
  auto* sl = new QGridLayout(scan);
  scanFaces_ = button("Scan Faces", kScanFaces, scan);
  showDxf_ = checkBox("Mostra DXF", kShowDxf, scan);
  extraFaces_ = button("Extra Faces", kExtraFaces, scan);
  pathsText_ = CentredText("Percorsi", scan);
  paths_ = new QListWidget(scan);
  facesText_ = CentredText("Facce", scan);
  faces_ = new QListWidget(scan);
  faceNumber_ = new QLineEdit(scan);
  faceNumber_->setAlignment(Qt::AlignCenter);
  auto* bind = button("Bind to Face ->", kBindToFace, scan);
  auto* data = new QGroupBox(scan);
  auto* dl = new QGridLayout(data);
  const char* labels[6] = {"Percorso/Tipo", "Sottotipo", "Diam/Sweep", "Area", "Asse o Normale", "Angoli B e C"};
  for (int i = 0; i < 6; ++i) {
    faceTexts_[i] = CentredText("", data);
    dl->addWidget(new QLabel(labels[i], data), i, 0);
    dl->addWidget(faceTexts_[i], i, 1);
  }
  auto* machining = button("Create Path Mach.", kPathMachining, scan);
  auto* endCuts = button("Intestature", kEndCuts, scan);
  auto* notch = button("<- Face Notch", kFaceNotch, scan);
  sl->addWidget(scanFaces_, 0, 0);
  sl->addWidget(showDxf_, 0, 1);
  sl->addWidget(extraFaces_, 0, 2);
  sl->addWidget(pathsText_, 1, 0);
  sl->addWidget(facesText_, 1, 1);
  sl->addWidget(paths_, 2, 0, 3, 1);
  sl->addWidget(faces_, 2, 1, 3, 1);
  sl->addWidget(faceNumber_, 2, 2);
  sl->addWidget(bind, 3, 2);
  sl->addWidget(data, 5, 0, 1, 3);
  sl->addWidget(machining, 6, 0);
  sl->addWidget(endCuts, 6, 1);
  sl->addWidget(notch, 6, 2);
  connect(scanFaces_, &QPushButton::clicked, this, &CDialogTestDxfPos::OnScanFaces);
  // clicked is sent for the user's action but not for setChecked(), so code can change the box
  // without starting OnShowDxfPaths().
  connect(showDxf_, &QCheckBox::clicked, this, &CDialogTestDxfPos::OnShowDxfPaths);
  connect(extraFaces_, &QPushButton::clicked, this, &CDialogTestDxfPos::OnExtraFaces);
  connect(paths_, &QListWidget::currentRowChanged, this, &CDialogTestDxfPos::OnSelchangePaths);
  connect(faces_, &QListWidget::currentRowChanged, this, &CDialogTestDxfPos::OnSelchangeFaces);
  connect(bind, &QPushButton::clicked, this, &CDialogTestDxfPos::OnBindToFace);
  connect(machining, &QPushButton::clicked, this, &CDialogTestDxfPos::OnCreatePathMachining);
  connect(endCuts, &QPushButton::clicked, this, &CDialogTestDxfPos::OnEndCuts);
  connect(notch, &QPushButton::clicked, this, &CDialogTestDxfPos::OnFaceNotch);
  layout->addWidget(scan, 0, 1, 2, 1);

  // "Test HT"
  auto* ht = new QGroupBox("Test HT", this);
  auto* hl = new QHBoxLayout(ht);
  auto* ht1 = button("Test HT 1", kTestHT1, ht);
  auto* ht2 = button("Test HT 2", kTestHT2, ht);
  auto* ht3 = button("T HT-M 3", kTestHT3, ht);
  ht2->hide();
  hl->addWidget(ht1);
  hl->addWidget(ht2);
  hl->addWidget(ht3);
  connect(ht1, &QPushButton::clicked, this, [this] { OnTestHeadTail(1); });
  connect(ht2, &QPushButton::clicked, this, [this] { OnTestHeadTail(2); });
  connect(ht3, &QPushButton::clicked, this, [this] { OnTestHeadTail(3); });
  layout->addWidget(ht, 2, 0, 1, 2);
}

// Maps a control id to its widget. Ids outside the switch are looked up as push buttons by object
// name, so the result is null for an id that belongs to no button.
QWidget* CDialogTestDxfPos::Control(int id) const {
  switch (id) {
    case kMetricIds: return metricIds_;
    case kLogFile: return logFile_;
    case kMergeArcs: return mergeArcs_;
    case kMergeOthers: return mergeOthers_;
    case kAlgorithms: return algorithms_;
    case kAlgorithmText: return algorithmText_;
    case kSections: return sections_;
    case kResults: return results_;
    case kStatus: return status_;
    case kSlider: return slider_;
    case kPercent: return percent_;
    case kSliderEdit: return sliderEdit_;
    case kSliderMax: return sliderMax_;
    case kSnapshotText: return snapshotText_;
    case kSnapshots: return snapshotsList_;
    case kShowDxf: return showDxf_;
    case kPathsText: return pathsText_;
    case kPaths: return paths_;
    case kFacesText: return facesText_;
    case kFaces: return faces_;
    case kFaceNumber: return faceNumber_;
    case kFacePath: return faceTexts_[0];
    case kFaceSubtype: return faceTexts_[1];
    case kFaceDiameter: return faceTexts_[2];
    case kFaceArea: return faceTexts_[3];
    case kFaceAxis: return faceTexts_[4];
    case kFaceAngles: return faceTexts_[5];
    default: return findChild<QPushButton*>(QString::number(id));
  }
}

// The pointer is borrowed from the scene and is null without a view; users of it here check for
// that or hand it on to a builder.
AIS_InteractiveContext* CDialogTestDxfPos::Context() const {
  return view_ ? view_->Scene().Context().get() : nullptr;
}

// Adds a shape to the view without redrawing, so a caller can add many and update the viewer once
// at the end. Display mode 0 is wireframe and 1 is shaded; the selection mode of -1 keeps the
// object from being picked. Callers that must remove the object later pass a list in "into", since
// no other handle is kept here. A missing context or a null shape is skipped.
void CDialogTestDxfPos::Display(const TopoDS_Shape& shape, const Quantity_Color& colour, int mode, double width,
                                AIS_ListOfInteractive* into) {
  AIS_InteractiveContext* context = Context();
  if (!context || shape.IsNull()) return;
  Handle(AIS_Shape) object = new AIS_Shape(shape);
  object->SetColor(colour);
  object->SetWidth(width);
  context->Display(object, mode, -1, false);
  if (into) into->Append(object);
}

// Reads the bar afresh at each call, so a run after OnPos() works on the solid the bar has then,
// not on the solid_ taken at opening. A null shape means there is no current bar or it has no
// solid.
TopoDS_Shape CDialogTestDxfPos::CurrentSolid() const {
  const QBar* bar = doc_.m_currentBar;
  return bar ? import3d::BarSolid(*bar) : TopoDS_Shape();
}

// Joins the program folder, the log folders and the model title with the suffix: title "beam" and
// suffix "_3.LOGDXF" give "beam_3.LOGDXF" in LOG_DXF. An empty result means the program folder is
// unknown, and the caller then opens no log.
std::string CDialogTestDxfPos::LogPath(const std::string& suffix) const {
  const std::string program = cpdata ? platform::ToHostPath(cpdata->ProgramFolder).string() : std::string();
  if (program.empty()) return {};
  namespace fs = std::filesystem;
  return (fs::path(program) / "LOG_FILES" / "LOG_DXF" / (modelTitle_ + suffix)).string();
}

// ---- "DXF originale" ------------------------------------------------------------------------

void CDialogTestDxfPos::SetupSectionBuilder(const std::string& logSuffix, bool forceLog,
                                            sections::CProfileSectionBuilder& builder) {
  builder.Reset();
  builder.progress = [this](const std::string& text) {
    status_->setText(ToQt(text));
    // The run blocks the event loop, so the label is painted directly; otherwise the text would
    // show up after the run.
    status_->repaint();
    return true;
  };
  builder.mergeArcs = mergeArcs_->isChecked() ? 1 : 0;
  builder.mergeOthers = mergeOthers_->isChecked() ? 1 : 0;
  builder.metricIds = metricIds_->isChecked() ? 1 : 0;
  builder.sectionsCount = static_cast<int>(platform::ParseLongPrefix(sections_->text().toStdString()));
  builder.showAutoPosDxf = 1;
  builder.edgeMergeAtTheEnd = 1;
  builder.fixedSections = 1;
  if (!logFile_->isChecked() && !forceLog) return;
  const std::string path = LogPath(logSuffix);
  if (path.empty()) return;
  // With an error code the call reports a failure instead of throwing, so an unwritable folder
  // does not stop the run.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // Without its folder the run goes on without a log.
  if (!ec) builder.OpenLogFile(path, 1);
}

void CDialogTestDxfPos::ClearTestResultTexts() {
  results_->clear();
  status_->clear();
  // Painted at once, so that old results are gone from the screen while the next run is still
  // working.
  results_->repaint();
  status_->repaint();
}

void CDialogTestDxfPos::ShowBuilderResults(const sections::CProfileSectionBuilder& builder) {
  results_->setPlainText(ToQt(builder.lastStatistics));
}

void CDialogTestDxfPos::OnSelchangeAlgorithms() {
  algorithmText_->setText(ToQt(platform::Format("DXF alg %ld", static_cast<long>(algorithms_->currentRow() + 1))));
}

// Runs the algorithm of the selected row on the bar's present solid. The number also goes into the
// log name, so the third row writes to "_3.LOGDXF" and the algorithms do not share a log.
void CDialogTestDxfPos::OnDxf() {
  ClearTestResultTexts();
  const TopoDS_Shape solid = CurrentSolid();
  if (solid.IsNull()) return;
  // With no row selected currentRow() is -1, which makes n 0: the switch then runs nothing.
  const int n = algorithms_->currentRow() + 1;
  sections::CProfileSectionBuilder builder(Context());
  SetupSectionBuilder(platform::Format("_%0d", n) + ".LOGDXF", false, builder);
  TopoDS_Shape face;
  switch (n) {
    case 1: sections::DxfAlgorithm01Sections(builder, solid, modelFile_, 1, 1); break;
    case 2: sections::DxfAlgorithm02FacePrisms(builder, solid, modelFile_, 1); break;
    case 3: sections::DxfAlgorithm03AllEdges(builder, solid, modelFile_, 1); break;
    case 4: sections::DxfAlgorithm04Rays(builder, solid, modelFile_, 1); break;
    case 5: sections::DxfAlgorithm05FuseMerge(builder, solid, modelFile_, 1); break;
    case 6: sections::DxfAlgorithm06IntelliSections(builder, solid, 1, &face); break;
    case 7: sections::DxfAlgorithm07IntelliEdges(builder, solid, modelFile_, 0, 1); break;
    default: break;
  }
  ShowBuilderResults(builder);
}

// Runs the mixed algorithm whatever row is selected, with a log suffix of its own.
void CDialogTestDxfPos::OnDxfMix() {
  ClearTestResultTexts();
  const TopoDS_Shape solid = CurrentSolid();
  if (solid.IsNull()) return;
  sections::CProfileSectionBuilder builder(Context());
  SetupSectionBuilder("_MIX.LOGDXF", false, builder);
  int planes = -1000;
  sections::DxfAlgorithm00MixSections(builder, solid, modelFile_, 0, 1, 1, 1, &planes);
  ShowBuilderResults(builder);
}

// Computes the aligning transform and applies it to the bar itself, not just to the drawing. The
// bar is changed, the document marked as modified and the views refreshed when AlignPiece()
// succeeds; otherwise the statistics are the sole result.
void CDialogTestDxfPos::OnPos() {
  ClearTestResultTexts();
  QBar* bar = doc_.m_currentBar;
  const TopoDS_Shape solid = CurrentSolid();
  if (!bar || solid.IsNull()) return;
  sections::CProfileSectionBuilder builder(Context());
  SetupSectionBuilder(".LOGPOS", false, builder);
  gp_Trsf trsf;
  if (sections::AlignPiece(trsf, nullptr, builder, solid, 1)) {
    gp_Trsf unused;
    import3d::TransformPiece3D(trsf, *bar, true, false, unused, false, "");
    doc_.SetModifiedFlag(true);
    doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
  }
  ShowBuilderResults(builder);
}

// Searches the axes of the solid for the sake of the log and the statistics; no transform is
// applied to the bar afterwards.
void CDialogTestDxfPos::OnLog() {
  ClearTestResultTexts();
  const TopoDS_Shape solid = CurrentSolid();
  if (solid.IsNull()) return;
  sections::CProfileSectionBuilder builder(Context());
  SetupSectionBuilder(".LOGLOG", true, builder);
  int elapsed = 0;
  sections::FindSolidAxes(builder, solid, &elapsed);
  ShowBuilderResults(builder);
}

// ---- Variable section -----------------------------------------------------------------------

void CDialogTestDxfPos::OnSliderReleased() {
  sliderPosition_ = slider_->value();
  sliderEdit_->setText(QString::number(sliderPosition_));
}

// Runs at each change of the text, whether typed or set by code. The slider clamps the number:
// typing 9999 with a maximum of 6000 moves it to 6000, and UpdateVariableSection() reads that
// value back into sliderPosition_, while the field keeps what was typed.
void CDialogTestDxfPos::OnChangeSliderEdit() {
  sliderPosition_ = static_cast<int>(platform::ParseLongPrefix(sliderEdit_->text().toStdString()));
  slider_->setValue(sliderPosition_);
  UpdateVariableSection();
}

// Brings the slider and the markers back to the position of the selected snapshot. The row text is
// the position itself, so no lookup in snapshots_ is needed.
void CDialogTestDxfPos::OnSelchangeSnapshots() {
  QListWidgetItem* item = snapshotsList_->currentItem();
  // Clearing the list also reports a row change, and then there is no current item.
  if (!item) return;
  snapshotText_->setText(item->text());
  sliderEdit_->setText(item->text());
  sliderPosition_ = item->text().toInt();
  slider_->setValue(sliderPosition_);
}

// Removes the arrow and the cutting rectangle without redrawing; the caller updates the viewer.
// The handle is dropped as well, so the next call does not remove the same object twice.
void CDialogTestDxfPos::HideMarkers() {
  if (!view_) return;
  view_->Overlay().SetDirectionArrow(std::nullopt);
  if (AIS_InteractiveContext* context = Context(); context && !sectionRectangle_.IsNull())
    context->Remove(sectionRectangle_, false);
  sectionRectangle_.Nullify();
}

// Redraws the markers for the slider's position: the ruler if it is missing, the percentage, an
// arrow on the piece's edge and a translucent rectangle in the cutting plane.
void CDialogTestDxfPos::UpdateVariableSection() {
  if (!initialised_) return;
  const double xmin = boxMin_.X(), xmax = boxMax_.X(), ymin = boxMin_.Y(), ymax = boxMax_.Y();
  const double zmin = boxMin_.Z(), zmax = boxMax_.Z();
  // The ruler stays between calls and is drawn when its list is empty, which is the case the first
  // time and after ClearSnapshots().
  if (hasPiece_ && ruler_.IsEmpty()) {
    Display(BRepBuilderAPI_MakeEdge(gp_Pnt(static_cast<int>(xmin), ymin, zmax), gp_Pnt(static_cast<int>(xmax), ymin, zmax)).Edge(),
            Quantity_NOC_BLACK, 1, 3, &ruler_);
    // Gives 17 marks, since both ends count. On a piece 6000 long they are 375 apart, and k = 0,
    // 4, 8, 12 and 16 are the taller ones, 1500 apart.
    for (int k = 0; k <= 16; ++k) {
      const double x = xmin + k * (xmax - xmin) / 16;
      const bool major = k % 4 == 0;
      const double h = major ? 10 : 5;
      Display(BRepBuilderAPI_MakeEdge(gp_Pnt(x, ymin, zmax - h), gp_Pnt(x, ymin, zmax + h)).Edge(),
              major ? Quantity_Color(Quantity_NOC_BLUE1) : Quantity_Color(Quantity_NOC_GRAY50), 0, major ? 5 : 1, &ruler_);
    }
  }
  // Takes the clamped value from the slider, since the field may hold a number outside its range.
  sliderPosition_ = slider_->value();
  const int maximum = slider_->maximum();
  // Measured against the maximum and not the width of the range: position 1500 of 6000 is 25 %.
  // The test avoids dividing by zero, and a piece whose box ends at or below x = 0 shows "ERR".
  percent_->setText(maximum > 0 ? ToQt(platform::FormatFixed(100.0 * sliderPosition_ / maximum, 1) + " %") : "ERR");
  if (!hasPiece_ || !view_) return;
  // The old rectangle must go before sectionRectangle_ takes the new one, or its handle would be
  // lost and it would stay in the view.
  HideMarkers();
  const double p = sliderPosition_;
  view_->Overlay().SetDirectionArrow(std::make_pair(gp_Pnt(p, ymin, zmax), gp_Dir(0, 0, 1)));
  // The rectangle reaches beyond the box by 2.7 times its y width on each side, in y and in z: a
  // piece 100 wide gets a margin of 270.
  const double h = 2.7 * std::abs(ymin - ymax);
  BRepBuilderAPI_MakePolygon rectangle(gp_Pnt(p, ymin - h, zmax + h), gp_Pnt(p, ymin - h, zmin - h),
                                       gp_Pnt(p, ymax + h, zmin - h), gp_Pnt(p, ymax + h, zmax + h), Standard_True);
  if (AIS_InteractiveContext* context = Context(); context && rectangle.IsDone()) {
    Handle(AIS_Shape) face = new AIS_Shape(BRepBuilderAPI_MakeFace(rectangle.Wire(), true).Shape());
    face->SetColor(Quantity_NOC_YELLOW);
    face->SetTransparency(0.7);
    context->Display(face, 1, -1, false);
    sectionRectangle_ = face;
  }
  if (Context()) Context()->UpdateCurrentViewer();
}

// Draws the snapshot's shapes moved along the bar to where they were cut: position 1500 on a box
// starting at x = 200 shifts them by 1300. In y they move by twice the box's lower bound, so -50
// gives -100. The transform works on copies, so the stored shapes stay unmoved, and the displayed
// list is filled for ClearSnapshots().
void CDialogTestDxfPos::ShowSnapshot(SectionSnapshot& snapshot) {
  if (snapshot.shapes.IsEmpty()) return;
  gp_Trsf move;
  move.SetTranslation(gp_Vec(snapshot.position - boxMin_.X(), 2 * boxMin_.Y(), 0));
  for (const TopoDS_Shape& s : snapshot.shapes)
    Display(BRepBuilderAPI_Transform(s, move, true).Shape(), Quantity_NOC_BLUE1, 0, 3, &snapshot.displayed);
  if (Context()) Context()->UpdateCurrentViewer();
}

// Cuts solid_ at the slider's position, and draws and lists the result if the algorithm reports a
// count above zero. Taking the same position twice gives two snapshots and two rows with the same
// text.
void CDialogTestDxfPos::OnSnapshot() {
  snapshotText_->clear();
  ClearTestResultTexts();
  if (!doc_.m_currentBar || solid_.IsNull()) return;
  // This builder gets no view context; ShowSnapshot() draws the shapes instead and records the
  // objects, so that they can be removed later.
  sections::CProfileSectionBuilder builder;
  SetupSectionBuilder(".LOGDXF_VAR", false, builder);
  sliderPosition_ = slider_->value();
  TopTools_ListOfShape shapes;
  if (sections::DxfAlgorithm00VarSections(builder, solid_, shapes, "", 1, 1, 1, sliderPosition_) <= 0) return;
  auto snapshot = std::make_unique<SectionSnapshot>();
  snapshot->position = sliderPosition_;
  snapshot->shapes = shapes;
  ShowSnapshot(*snapshot);
  snapshots_.push_back(std::move(snapshot));
  const QString text = QString::number(sliderPosition_);
  snapshotsList_->addItem(text);
  const auto found = snapshotsList_->findItems(text, Qt::MatchExactly);
  // Among rows with equal text the last one found is selected.
  if (!found.isEmpty()) snapshotsList_->setCurrentItem(found.back());
  // Called directly because no signal comes if that row was already the current one.
  OnSelchangeSnapshots();
}

// Cuts at the slider's position, then gives the bar the profile name found and the transform that
// goes with it. With no name found the bar stays as it is. SetupSectionBuilder() is not used, so
// the dialog's options, progress text and log do not apply to this run.
void CDialogTestDxfPos::OnDxfWrite() {
  QBar* bar = doc_.m_currentBar;
  if (!bar || solid_.IsNull()) return;
  // On the heap because it outlives the call: writeBuilder_ takes it over at the end.
  auto builder = std::make_unique<sections::CProfileSectionBuilder>(Context());
  TopTools_ListOfShape shapes;
  sliderPosition_ = slider_->value();
  const int found = sections::DxfAlgorithm00VarSections(*builder, solid_, shapes, modelFile_, 0, 1, 1, sliderPosition_);
  // Comes before the check of the result, so snapshots, list and ruler are cleared even when the
  // run finds nothing; in that case the earlier writeBuilder_ is kept.
  ClearSnapshots(true);
  if (found < 1) return;
  const std::string dxfFolder = doc_.settings.dxfFolder;
  const sections::SectionIdentData& id = builder->identification;
  std::string name;
  gp_Trsf transform;
  // Without candidates, or with stored equal to 1, the builder's own profile name is used and the
  // transform stays the identity, which is what a new gp_Trsf holds.
  if (id.candidates.empty() || id.stored == 1) {
    name = platform::Trim(builder->GetRecognizedProfileName());
  } else {
    sections::PieceAlignmentData alignment;
    std::string path;
    // Works in two stages: the candidate's alignment gives a first name and transform, and the
    // match against its drawing replaces them if it succeeds. If the match fails, the first pair
    // stands; if this first stage fails, the name stays empty and the bar is not touched.
    if (sections::ComputeCandidateAlignment(path, 0, *builder, alignment, -1, 0, dxfFolder)) {
      name = path;
      transform = alignment.transform;
      sections::PieceAlignmentData matched;
      std::string text;
      if (sections::MatchSectionWithDxf(transform, text, *builder, path, matched, dxfFolder)) {
        // An empty text from the match keeps the candidate's path as the name, while the transform
        // is still replaced.
        name = text.empty() ? name : text;
        transform = matched.transform;
      }
    }
  }
  if (!name.empty()) {
    gp_Trsf unused;
    import3d::TransformPiece3D(transform, *bar, true, false, unused, false, name);
    doc_.SetModifiedFlag(true);
    doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
  }
  // Kept with its identification data until the next write or the dialog's end.
  writeBuilder_ = std::move(builder);
}

// Takes the snapshots, the ruler and the markers out of the view and redraws once. The destructor
// passes false, since the list widget goes away with the dialog anyway.
void CDialogTestDxfPos::ClearSnapshots(bool resetList) {
  if (resetList) snapshotsList_->clear();
  AIS_InteractiveContext* context = Context();
  // The objects have to leave the context before the lists are emptied, because those lists hold
  // the handles needed to remove them. Without a context there is nothing to remove and the lists
  // are just emptied.
  if (context) {
    for (auto& s : snapshots_)
      for (const Handle(AIS_InteractiveObject)& o : s->displayed) context->Remove(o, false);
    for (const Handle(AIS_InteractiveObject)& o : ruler_) context->Remove(o, false);
  }
  snapshots_.clear();
  // An empty ruler list is also the sign for UpdateVariableSection() to draw the ruler again.
  ruler_.Clear();
  HideMarkers();
  if (context) context->UpdateCurrentViewer();
}

}  // namespace ui
