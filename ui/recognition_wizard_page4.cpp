/*
 * Makes a machining path for the tool tip from picked surfaces and edges, and runs trial section
 * and positioning algorithms on the piece. For the path, Pick chooses what the next picks mean,
 * OnViewPick hands them to path_, ComputePathModes enables the ways to follow that have something
 * picked, Follow computes the path, and GenerateMoves turns it into a machining of the current
 * piece. mode_ links these steps, so their order matters. The tests are separate: RunTest sets up
 * one shared section builder from the check boxes, runs the chosen algorithm on the piece's solid
 * and shows its statistics.
 */
#include "ui/recognition_wizard_page4.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <Quantity_Color.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Trsf.hxx>

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "core/files.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/doc_observer.h"
#include "document/doc_recognition.h"
#include "geom3d/occ_geom3d.h"
#include "import3d/piece_import.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/ini.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "recognition/recognition_run.h"
#include "recognition/scan/tool_tip_path.h"
#include "sections/section_algorithms.h"
#include "sections/section_builder.h"
#include "sections/solid_axes.h"

namespace ui {

namespace {

using recognition::scan::ToolTipPath;

// The constructor reads STEPS and OFFS from this section and SaveStepsAndOffset writes them back.
constexpr char kSection[] = "3D_RECOG";

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The texts on this page are UTF-8 literals, not message keys. Auto-default is off so that Enter
// in one of the edit fields doesn't press a button.
QPushButton* Button(QWidget* parent, const char* name, const char* text) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

QLineEdit* Edit(QWidget* parent, const char* name, const std::string& text) {
  auto* e = new QLineEdit(Q(text), parent);
  e->setObjectName(name);
  return e;
}

QLabel* Value(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  return l;
}

// The options all start switched on.
QCheckBox* Check(QWidget* parent, const char* name, const char* text) {
  auto* c = new QCheckBox(QString::fromUtf8(text), parent);
  c->setObjectName(name);
  c->setChecked(true);
  return c;
}

// Asked for at each use, as the program data may not exist; SaveStepsAndOffset writes nothing when
// the path is empty.
std::string RecognitionIni() { return cpdata ? cpdata->RecognitionIniPath : std::string(); }

}  // namespace

// The path calculator works on the run's geometry object, which must exist here and outlive the
// page. The builder is made once and reused by every test, which is why PrepareTestBuilder resets
// it.
CFeatRecogPage4::CFeatRecogPage4(CCAMDoc& doc, recognition::RecognitionRun& run, ViewSource view, QWidget* parent)
    : QWidget(parent), doc_(doc), run_(run), path_(std::make_unique<ToolTipPath>(*run.geom)),
      builder_(std::make_unique<sections::CProfileSectionBuilder>()), pick_(doc, *this, std::move(view)) {
  setObjectName("Page4");
  auto* l = new QHBoxLayout(this);

  // The tool-tip path.
  auto* left = new QVBoxLayout;
  auto* picks = new QGridLayout;
  const char* names[3][2] = {{"SelSurfaces", "Superfici di Lavorazione"},
                             {"SelStartEdges", "Bordi di Attacco"},
                             {"SelEndEdges", "Bordi di Arrivo"}};
  // Pick takes row i as mode i + 1 and uses the mode as an index into its headings, so these modes
  // must keep the values 1, 2 and 3 in this order.
  const int modes[3] = {kSurfaces, kStartEdges, kEndEdges};
  for (int i = 0; i < 3; ++i) {
    QPushButton* b = Button(this, names[i][0], "Seleziona");
    listLabels_[i] = new QLabel(QString::fromUtf8(names[i][1]), this);
    listLabels_[i]->setEnabled(false);
    picks->addWidget(b, i, 0);
    picks->addWidget(listLabels_[i], i, 1);
    // Copied into a constant for each button, as the handler needs the value of this turn of the
    // loop.
    const int mode = modes[i];
    connect(b, &QPushButton::clicked, this, [this, mode] { Pick(mode); });
  }
  left->addLayout(picks);
  QPushButton* compute = Button(this, "ComputePath", "Calcola Percorso Punta Utensile");
  connect(compute, &QPushButton::clicked, this, &CFeatRecogPage4::ComputePathModes);
  left->addWidget(compute);
  const char* follows[4][2] = {{"FollowStart", "Seguire Curve Bordi di Attacco"},
                               {"FollowEnd", "Seguire Curve Bordi di Arrivo"},
                               {"FollowSurfaces", "Seguire Andamento Superfici"},
                               {"FollowOther", "Altro"}};
  for (int i = 0; i < 4; ++i) {
    follow_[i] = Button(this, follows[i][0], follows[i][1]);
    // The follow modes must be consecutive values in the order of the buttons: the third button,
    // at index 2, stands for kFollowStart + 2.
    const int mode = kFollowStart + i;
    connect(follow_[i], &QPushButton::clicked, this, [this, mode] { Follow(mode); });
    left->addWidget(follow_[i]);
  }
  follow_[3]->hide();
  auto* values = new QFormLayout;
  // The texts are 50 steps and an offset of 1.5 when the INI has no entry; the same two values
  // replace unusable input later on.
  steps_ = Edit(this, "Steps", platform::IniReadString(RecognitionIni(), kSection, "STEPS", "50"));
  offset_ = Edit(this, "Offset", platform::IniReadString(RecognitionIni(), kSection, "OFFS", "1.5"));
  chord_ = Edit(this, "Chord", "0");
  values->addRow(QString::fromUtf8("n. tratti x bordo  o ..."), steps_);
  values->addRow(QString::fromUtf8("raggio ut."), offset_);
  values->addRow(QString::fromUtf8("min. distanza cordale (mm)"), chord_);
  minDepth_ = Value(this, "MinDepth");
  maxDepth_ = Value(this, "MaxDepth");
  values->addRow("Min. depth", minDepth_);
  values->addRow("Max. depth", maxDepth_);
  const char* kinds[4][2] = {{"Lines", "Lines"}, {"Circles", "Circles"}, {"Ellipses", "Ellipses"}, {"Others", "Others"}};
  for (int i = 0; i < 4; ++i) {
    kinds_[i] = Value(this, kinds[i][0]);
    values->addRow(kinds[i][1], kinds_[i]);
  }
  moves_ = Value(this, "MoveCount");
  values->addRow("N.Tratti", moves_);
  left->addLayout(values);
  auto* pathRow = new QHBoxLayout;
  QPushButton* generate = Button(this, "GenerateMoves", "Genera Tratti");
  QPushButton* trim = Button(this, "TrimPath", "Ritaglia Percorso");
  connect(generate, &QPushButton::clicked, this, &CFeatRecogPage4::GenerateMoves);
  connect(trim, &QPushButton::clicked, this, &CFeatRecogPage4::TrimPath);
  pathRow->addWidget(generate);
  pathRow->addWidget(trim);
  left->addLayout(pathRow);
  status_ = new QPlainTextEdit(this);
  status_->setObjectName("Status4");
  status_->setReadOnly(true);
  left->addWidget(status_);
  l->addLayout(left);

  // The section tests.
  auto* group = new QGroupBox(QString::fromUtf8("TEST DXF e AUTO-Posizionamento"), this);
  auto* right = new QVBoxLayout(group);
  algorithms_ = new QListWidget(group);
  algorithms_->setObjectName("Algorithms");
  algorithms_->addItems({"1. Sections - final merge", "2. Solid projection", "3. All the edges", "4. Ray-intersect 1",
                         "5. OCC fuse for merge", "6. Intelli - Sections"});
  right->addWidget(algorithms_);
  algorithm_ = Value(group, "AlgorithmLabel");
  right->addWidget(algorithm_);
  connect(algorithms_, &QListWidget::currentRowChanged, this,
          [this](int row) { algorithm_->setText(Q("DXF alg " + std::to_string(row + 1))); });
  // Comes after the connection so that the change from no row to the first one also fills in the
  // label with "DXF alg 1".
  algorithms_->setCurrentRow(0);
  log_ = Check(group, "LogFile", "log file");
  metric_ = Check(group, "MetricId", "metric ID");
  mergeArcs_ = Check(group, "MergeArcs", "merge arcs");
  mergeOthers_ = Check(group, "MergeOthers", "merge others");
  for (QCheckBox* c : {log_, metric_, mergeArcs_, mergeOthers_}) right->addWidget(c);
  auto* count = new QFormLayout;
  sections_ = Edit(group, "Sections", "7");
  count->addRow(QString::fromUtf8("sections /buffers"), sections_);
  right->addLayout(count);
  builderStatus_ = Value(group, "BuilderStatus");
  builderElapsed_ = Value(group, "BuilderElapsed");
  builderStatus_->setWordWrap(true);
  right->addWidget(builderStatus_);
  right->addWidget(builderElapsed_);
  auto* tests = new QGridLayout;
  const char* buttons[4][2] = {{"TestDxf", "DXF"}, {"TestPos", "POS"}, {"TestPosDxf", "POS_DXF to --->"}, {"TestOnlyLog", "ONLY LOG"}};
  for (int i = 0; i < 4; ++i) {
    QPushButton* b = Button(group, buttons[i][0], buttons[i][1]);
    // The button's position is the Test value, so this table and the suffix table in RunTest must
    // follow the order of the enum.
    const Test test = static_cast<Test>(i);
    connect(b, &QPushButton::clicked, this, [this, test] { RunTest(test); });
    tests->addWidget(b, i / 2, i % 2);
  }
  right->addLayout(tests);
  l->addWidget(group);
  // Nothing has been picked yet, so there is no edge or surface to follow.
  ResetFollowModes();
}

// The wizard cleared the view on closing; the view may be gone by now.
CFeatRecogPage4::~CFeatRecogPage4() = default;

void CFeatRecogPage4::Activate() { status_->clear(); }

// Replaces the text or adds to it. Nothing is inserted between two additions, so callers put the
// line break into the text themselves.
void CFeatRecogPage4::Status(const std::string& text, bool replace) {
  status_->setPlainText(replace ? Q(text) : status_->toPlainText() + Q(text));
}

void CFeatRecogPage4::ResetFollowModes() {
  for (QPushButton* b : follow_) b->setEnabled(false);
}

void CFeatRecogPage4::StartPick(int shapeType) { pick_.Start(shapeType); }

void CFeatRecogPage4::EndPick() { pick_.End(); }

// Starts picking for one of the three lists. Items already in path_ stay, so a list can be
// extended by choosing it again. The follow buttons are disabled because they depend on what is
// picked, and ComputePathModes has to be used again afterwards.
void CFeatRecogPage4::Pick(int mode) {
  static const char* heads[] = {"", "-> Seleziona:\r\n    Superfici di Lavorazione\r\n",
                                "-> Seleziona:\r\n    Bordi di Attacco\r\n", "-> Seleziona:\r\n   Bordi di Arrivo\r\n"};
  mode_ = mode;
  // Marks the list being filled: mode 2, the start edges, enables the label at index 1 and
  // disables the other two.
  for (int i = 0; i < 3; ++i) listLabels_[i]->setEnabled(i + 1 == mode);
  ResetFollowModes();
  Status(heads[mode], true);
  StartPick(mode == kSurfaces ? TopAbs_FACE : TopAbs_EDGE);
}

void CFeatRecogPage4::ComputePathModes() {
  for (QLabel* l : listLabels_) l->setEnabled(false);
  // A way to follow is offered only when its own list has something in it, so picking surfaces
  // alone enables the third button but neither of the first two.
  follow_[0]->setEnabled(!path_->StartEdges().IsEmpty());
  follow_[1]->setEnabled(!path_->EndEdges().IsEmpty());
  follow_[2]->setEnabled(!path_->Surfaces().IsEmpty());
  follow_[3]->setEnabled(true);
}

void CFeatRecogPage4::Follow(int mode) {
  // Kept for GenerateMoves, which makes moves only in kFollowStart. A later Pick overwrites it, so
  // the path must be followed again before moves can be generated.
  mode_ = mode;
  if (mode == kFollowStart) ComputeToolTipPath();
}

void CFeatRecogPage4::ShiftChanged(bool down) {
  if (doc_.m_nFunction != FUNCTION_PICK || down == shift_) return;
  shift_ = down;
  pick_.Start(down ? TopAbs_EDGE : TopAbs_FACE);
}

void CFeatRecogPage4::OnPickPoint(const gp_Pnt& point, const gp_Dir& projection) { pick_.SetPickLine(point, projection); }

void CFeatRecogPage4::OnViewPick(int wParam, intptr_t) {
  const std::optional<gp_Lin> line = pick_.TakePickLine();
  auto first = [](TopAbs_ShapeEnum kind) { return WizardPagePick::FirstPicked(kind); };
  if (wParam == TopAbs_FACE) {
    const TopoDS_Shape face = first(TopAbs_FACE);
    if (face.IsNull()) return;
    gp_Pnt point;
    // The point is marked undefined first, so AddSurface can tell a face without a known hit from
    // a real point.
    COCCGeom3D::SetUndefinedPoint(point);
    TColgp_SequenceOfPnt hits;
    // The sequence counts from 1, so hits(1) is the first intersection of the pick line with the
    // face. With no line or no hit the point stays undefined.
    if (line && run_.geom->IntersectLineWithShape(line->Direction(), line->Location(), face, hits) > 0) point = hits(1);
    Status(GetMessageText(path_->AddSurface(TopoDS::Face(face), point)) + "\r\n");
    ShowEdge(face, 1, 0.5, 0, 1);
    return;
  }
  if (wParam == TopAbs_EDGE) {
    // An edge means something only while start or end edges are being collected; otherwise the
    // pick is ignored and picking goes on.
    if (mode_ != kStartEdges && mode_ != kEndEdges) return;
    const TopoDS_Shape edge = first(TopAbs_EDGE);
    if (edge.IsNull()) return;
    const std::string key = path_->AddEdge(mode_, TopoDS::Edge(edge));
    Status(GetMessageText(key) + "\r\n");
    // The key tells whether the edge was accepted; only then is it drawn, green for a start edge
    // and pale blue for an end edge.
    if (key == "IDS_EDGE_FOUND")
      mode_ == kStartEdges ? ShowEdge(edge, 0, 1, 0, 7) : ShowEdge(edge, 0.6, 0.85, 0.9, 7);
    return;
  }
  // Reached when the pick was neither a face nor an edge: it ends the picking, unless Shift is
  // held.
  if (!(QApplication::keyboardModifiers() & Qt::ShiftModifier)) EndPick();
}

// Also empties path_, so surfaces, edges and a computed path are all gone and picking begins from
// nothing. The document gets the wizard's function back before the views redraw.
void CFeatRecogPage4::Abort() {
  status_->clear();
  path_->Clear();
  pick_.Clear(shown_);
  mode_ = kNone;
  EndPick();
  doc_.SetFunction(FUNCTION_WIZ_RECOG);
  doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
}

// Everything the page draws goes into shown_, picks and path alike, so one Clear removes all of
// it. To change the picture the functions clear it and draw what should remain.
void CFeatRecogPage4::ShowEdge(const TopoDS_Shape& shape, double r, double g, double b, int width) {
  pick_.Show(shape, Quantity_Color(r, g, b, Quantity_TOC_RGB), width, shown_);
}

void CFeatRecogPage4::ComputeToolTipPath() {
  // Surfaces or start edges are enough to go on; with neither, the function leaves before it ends
  // the pick or asks the user anything.
  if (path_->Surfaces().IsEmpty() && path_->StartEdges().IsEmpty()) return;
  double radius = platform::ParseReal(S(offset_->text()));
  // Zero is accepted as a radius; only a negative value falls back to 1.5.
  if (radius < 0) radius = 1.5;
  EndPick();
  // The recognised results waiting for Finish go only when the user agrees.
  if (discardPending && !discardPending()) return;
  pick_.Clear(shown_);
  const std::string status = path_->Compute(radius);
  // The path takes the place of the picked shapes in the view; they remain in path_ for another
  // computation with a different radius.
  for (const TopoDS_Shape& e : path_->PathEdges()) ShowEdge(e, 0, 1, 0, 5);
  Status(status);
  doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
}

void CFeatRecogPage4::TrimPath() {
  if (path_->PathEdges().IsEmpty()) return;
  EndPick();
  pick_.Clear(shown_);
  // Trim changes the path held in path_, so the edges are read again afterwards. They are drawn in
  // blue to tell the trimmed path from the computed one, which is green.
  path_->Trim();
  for (const TopoDS_Shape& e : path_->PathEdges()) ShowEdge(e, 0, 0, 1, 5);
}

// Turns the path into a machining of the current piece. It needs a piece, a path that isn't empty
// and the mode kFollowStart; without these only the follow buttons are disabled and Finish is
// enabled.
void CFeatRecogPage4::GenerateMoves() {
  ResetFollowModes();
  QBar* bar = doc_.m_currentBar;
  if (mode_ == kFollowStart && bar && !path_->PathEdges().IsEmpty()) {
    int steps = platform::ParseInt(S(steps_->text()));
    // Fewer than one step per edge can't divide it, so the default of 50 is used.
    if (steps < 1) steps = 50;
    double chord = platform::ParseReal(S(chord_->text()));
    // A negative chord distance is treated as zero, the value the field starts with.
    if (chord <= 0) chord = 0;
    ToolTipPath::Moves moves;
    // A copy of the list, taken because Generate may add objects to the piece. If it held a and b
    // before and a, b and p afterwards, p is the one handed to keepObject.
    const std::vector<CyberSpace*> before = bar->objects;
    if (QCut* cut = path_->Generate(*bar, steps, chord, GetMessageText("Brevanta-3D-Test"), moves)) {
      // The points the machining is measured from stay with it.
      for (CyberSpace* o : bar->objects)
        if (keepObject && std::find(before.begin(), before.end(), o) == before.end()) keepObject(o);
      // The undo step is pushed before the machining joins the piece's list, so that the list is
      // saved without it.
      doc_.PushUndo("Brevanta-3D-Test");
      bar->cuts.push_back(cut);
      // The machining is compiled once it is in the piece and before the views are told, so they
      // find its shape when they redraw.
      doc_.m_shapes.CompileCut(*cut);
      doc_.SetModifiedFlag(true);
      doc_.UpdateAllViewsEx(nullptr, document::kHintAll);
    }
    moves_->setText(Q(std::to_string(moves.count)));
    // Without moves the depth limits have no meaning, so zero is shown. The counts are filled in
    // even when no machining came out, which shows how far the generation got.
    minDepth_->setText(Q(platform::FormatFixed(moves.count ? moves.minDepth : 0, 3)));
    maxDepth_->setText(Q(platform::FormatFixed(moves.count ? moves.maxDepth : 0, 3)));
    const long counts[4] = {moves.lines, moves.circles, moves.ellipses, moves.others};
    for (int i = 0; i < 4; ++i) kinds_[i]->setText(Q(std::to_string(counts[i])));
  }
  if (enableFinish) enableFinish();
}

std::string CFeatRecogPage4::LogPath(const std::string& suffix) const {
  const std::string folder = cpdata ? cpdata->ProgramFolder : std::string();
  const std::string title = doc_.m_currentBar ? ExtractFileTitle(doc_.m_currentBar->stepFile) : std::string();
  // With the program folder C:\PROG, the title PART and the suffix "_2.LOGDXF" this gives
  // C:\PROG\LOG_FILES\LOG_DXF\PART_2.LOGDXF. PrepareTestBuilder converts it to the host's form
  // before it touches the disk.
  return folder + "\\LOG_FILES\\LOG_DXF\\" + title + suffix;
}

// Sets up the shared builder for one test and opens its log if the box is ticked or the test is
// forced to log. The page still owns the builder. Null means the log folder couldn't be made, and
// RunTest then doesn't run the test.
sections::CProfileSectionBuilder* CFeatRecogPage4::PrepareTestBuilder(const std::string& suffix, bool forceLog) {
  sections::CProfileSectionBuilder& b = *builder_;
  // Comes before the options are set, so that nothing from the test before carries over and the
  // reset can't undo the new settings.
  b.Reset();
  b.mergeArcs = mergeArcs_->isChecked() ? 1 : 0;
  b.mergeOthers = mergeOthers_->isChecked() ? 1 : 0;
  b.metricIds = metric_->isChecked() ? 1 : 0;
  b.sectionsCount = platform::ParseInt(S(sections_->text()));
  b.showAutoPosDxf = 1;
  b.edgeMergeAtTheEnd = 1;
  b.fixedSections = 1;
  // The tests run on the user interface's thread, so pending events are handled at each report;
  // otherwise the status label wouldn't repaint until the end.
  b.progress = [this](const std::string& text) {
    builderStatus_->setText(Q(text));
    QCoreApplication::processEvents();
    return true;
  };
  if (!log_->isChecked() && !forceLog) return &b;
  namespace fs = std::filesystem;
  const std::string path = LogPath(suffix);
  const fs::path file = platform::ToHostPath(path);
  std::error_code ec;
  // A folder that already exists isn't an error; only a real failure sets the code.
  fs::create_directories(file.parent_path(), ec);
  if (ec) return nullptr;
  b.OpenLogFile(file.string(), 1);
  return &b;
}

// Runs one test on the solid of the current piece. Only the positioning test moves the piece; the
// section tests and the axis search work on the solid that was fetched at the start.
void CFeatRecogPage4::RunTest(Test test) {
  builderStatus_->clear();
  builderElapsed_->clear();
  QBar* bar = doc_.m_currentBar;
  const TopoDS_Shape solid = bar ? document::PieceSolid(doc_, *bar) : TopoDS_Shape();
  // The list counts from 0 and the algorithms from 1. With no row selected this gives 0, which
  // matches no case below.
  int n = algorithms_->currentRow() + 1;
  if (test == kTestDxf && n > 6) test = kTestOnlyLog;
  static const char* suffixes[] = {".LOGDXF", ".LOGPOS", ".SPEC1", ".LOGLOG"};
  std::string suffix = suffixes[test];
  // The algorithm's number goes into the name so that the logs of different algorithms on one
  // piece don't overwrite each other: algorithm 2 writes to a file ending in "_2.LOGDXF".
  if (test == kTestDxf) suffix = "_" + std::to_string(n) + suffix;
  // These two tests have a log as their result, so they write one even when the box isn't ticked.
  sections::CProfileSectionBuilder* b = PrepareTestBuilder(suffix, test == kTestPosDxf || test == kTestOnlyLog);
  if (!b || solid.IsNull()) return;
  // The piece needs no test of its own here: without one the solid would be null and the function
  // would have returned.
  const std::string name = bar->stepFile;
  switch (test) {
    case kTestDxf:
      switch (n) {
        case 1: sections::DxfAlgorithm01Sections(*b, solid, name, 1, 1); break;
        case 2: sections::DxfAlgorithm02FacePrisms(*b, solid, name, 1); break;
        case 3: sections::DxfAlgorithm03AllEdges(*b, solid, name, 1); break;
        case 4: sections::DxfAlgorithm04Rays(*b, solid, name, 1); break;
        case 5: sections::DxfAlgorithm05FuseMerge(*b, solid, name, 1); break;
        case 6: sections::DxfAlgorithm06IntelliSections(*b, solid, 0, nullptr); break;
        default: break;
      }
      break;
    case kTestPos: {
      gp_Trsf trsf;
      // The piece is moved only when AlignPiece returns 1; any other result leaves the piece and
      // the recognition's model where they are.
      if (sections::AlignPiece(trsf, nullptr, *b, solid, 1) == 1) {
        gp_Trsf accumulated;
        import3d::TransformPiece3D(trsf, *bar, false, true, accumulated, true, "");
        // The model the recognition works on moves with the piece.
        const TopoDS_Shape& model = import3d::BarImportedSolid(*bar);
        // The same transformation is applied to the recognition's model, with its geometry copied,
        // so the two stay aligned and other holders of the old shape aren't affected.
        if (!model.IsNull()) import3d::SetBarImportedSolid(*bar, BRepBuilderAPI_Transform(model, trsf, true).Shape());
        // Called once both the piece and the model are in the new position, so the listener sees
        // them in agreement; the redraw follows.
        if (pieceMoved) pieceMoved();
        doc_.RedrawCurrentObject(0, true, document::kHintAll);
      }
      break;
    }
    case kTestPosDxf:
      break;  // the empty log only
    case kTestOnlyLog: {
      int elapsed = 0;
      sections::FindSolidAxes(*b, solid, &elapsed);
      break;
    }
  }
  // When the builder has no statistics the label keeps the last progress text.
  if (!b->lastStatistics.empty()) builderStatus_->setText(Q(b->lastStatistics));
  b->CloseLog();
}

void CFeatRecogPage4::SaveStepsAndOffset() {
  if (RecognitionIni().empty()) return;
  // Invalid input is stored as the default, so the next session starts with usable values: 0 steps
  // are written as 50 and an offset of -2 as 1.50. The offset is rounded to two decimals; zero is
  // kept.
  int steps = platform::ParseInt(S(steps_->text()));
  if (steps <= 0) steps = 50;
  double offset = platform::ParseReal(S(offset_->text()));
  if (offset < 0) offset = 1.5;
  platform::IniWriteString(RecognitionIni(), kSection, "STEPS", std::to_string(steps));
  platform::IniWriteString(RecognitionIni(), kSection, "OFFS", platform::FormatFixed(offset, 2));
}

}  // namespace ui
