/*
 * Builds the program's main window and ties its command bar, panes, status bar and title to the
 * current document. Commands reach the document through small functions that read document_ at the
 * moment of the call, so they keep working when SetDocument swaps it and do nothing without one.
 * CreateDockingWindows makes the panes and has to run before DockPanes and before the first
 * showing, whose handler sets the pane locks. SetDocument then attaches the tree and grid through
 * UpdatePanes, after which these observe the document themselves.
 */
#include "ui/main_frame.h"
#include "ui/list_pane_place.h"

#include <QCloseEvent>
#include <algorithm>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

#include "core/app_log.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/program_output.h"
#include "document/save_dialogs.h"
#include "machine/doc_machine.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "ui/doc_tree_caption.h"
#include "ui/doc_tree_pane.h"
#include "ui/frame_commands.h"
#include "ui/frame_output_commands.h"
#include "ui/measure_dialog.h"
#include "ui/model3d_commands.h"
#include "ui/model3d_solid_commands.h"
#include "ui/new_piece_placement.h"
#include "ui/shape_changed_channel.h"
#include "ui/rules_db_dialogs.h"
#include "ui/input_pane.h"
#include "ui/machining_grid_pane.h"
#include "ui/ribbon_bar.h"
#include "ui/save_dialogs.h"
#include "ui/param_list_pane.h"
#include "ui/qt_ui_service.h"
#include "ui/recognition_binding.h"
#include "ui/rules_engine_binding.h"
#include "ui/dxf_from_solid_dlg.h"
#include "ui/ident_db_management_dlg.h"
#include "ui/cut_wizard_commands.h"
#include "ui/cut_wizard_views.h"
#include "ui/view3d_view.h"
#include "ui/section_profile_binding.h"
#include "ui/shell_document.h"
#include "ui/sketch_mode.h"
#include "ui/ui_helpers.h"

namespace ui {

namespace {

QString Text(const char* key) { return ToQt(GetMessageText(key)); }

// The locked flag of a fixed pane.
constexpr const char* kLocked = "tornixLocked";

}  // namespace

// The program's actions come in as callbacks, and the frame checks each one before use, so a
// missing callback leaves its command without effect. Panes are not created here but in
// CreateDockingWindows.
CMainFrame::CMainFrame(Commands commands, QWidget* parent)
    : QMainWindow(parent), commands_(std::move(commands)) {
  setObjectName("CMainFrame");
  InstallRecognition();
  InstallCutWizardCommands();
  InstallRulesEngine();
  InstallSectionProfiles();
  InstallNewPieceBindings(this);
  // Owned by the frame as its parent, so no pointer is kept. The getter is asked anew each time
  // and may return null.
  new ShapeChangedChannel([this] { return document_ ? document_->Doc() : nullptr; }, this);
  setAcceptDrops(true);
  DebugTraceIfReady("CCAMApp::Create 0");
  OnApplicationLook(look_);
  DebugTraceIfReady("CCAMApp::Create 1");
  setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks | QMainWindow::AllowNestedDocks);
  // Stands in the centre and shows the piece name, which ShowDocumentState fills in.
  centre_ = new QLabel(this);
  centre_->setObjectName("view3d");
  centre_->setAlignment(Qt::AlignCenter);
  centre_->setMinimumSize(480, 320);
  centre_->setStyleSheet("QLabel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #003366, stop:1 #101820); color: white; font-size: 18px; }");
  setCentralWidget(centre_);
  statusPiece_ = new QLabel(this);
  statusPiece_->setObjectName("statusPiece");
  statusBar()->addPermanentWidget(statusPiece_, 1);
  statusLink_ = new QLabel(this);
  statusLink_->setObjectName("statusLink");
  statusBar()->addPermanentWidget(statusLink_);
  BuildMenus();
  // Writes to both the status label and the centre label, so it has to follow their creation.
  ShowDocumentState();
  resize(1200, 800);
  // Auto-save needs the switch, a positive interval and a folder; if one is missing, or there is
  // no program data, autoSave_ is not created and stays unused.
  if (cpdata && cpdata->AutoSaveEnabled && cpdata->AutoSaveMinutes > 0 && !cpdata->AutoSaveFolder.empty()) {
    autoSave_ = new AutoSaveTimer([this] { return document_ ? document_->Doc() : nullptr; }, cpdata->AutoSaveMinutes,
                                  cpdata->AutoSaveFolder, this);
    autoSave_->Start();
  }
}

CMainFrame::~CMainFrame() {
  // The command bar's rules, the panes and the auto-save read this frame while they go: they go
  // first, while the frame is still whole, and without a document to reach.
  document_ = nullptr;
  delete autoSave_;
  autoSave_ = nullptr;
  // The bar first: its rules reach the view and the panes.
  delete findChild<CRibbonBar*>("ribbon");
  // The widgets are copied to a list first, because each deletion changes the frame's own child
  // list. The guarded pointers turn null when deleting one widget takes another with it, and
  // deleting null is harmless.
  std::vector<QPointer<QWidget>> children;
  for (QObject* child : this->children())
    if (child->isWidgetType()) children.emplace_back(static_cast<QWidget*>(child));
  for (const QPointer<QWidget>& child : children) delete child.data();  // null once a parent took it
  // Goes after the widgets, since getters installed in CreateDockingWindows still read this
  // pointer while the widgets are being destroyed.
  delete frameCommands_;
  frameCommands_ = nullptr;
}

void CMainFrame::BuildMenus() {
  QMenu* file = menuBar()->addMenu("RIB_FILE");
  // The callback is looked up on each click, and an empty one is skipped, since calling an empty
  // std::function would throw.
  file->addAction("IDS_FILE_NEW", this, [this] { if (commands_.fileNew) commands_.fileNew(); });
  file->addAction("IDS_FILE_OPEN", this, [this] { if (commands_.fileOpen) commands_.fileOpen(); });
  file->addSeparator();
  recent_ = file->addMenu("IDS_RECENT_FILES");
  // Stays grey until SetRecentFiles brings at least one file.
  recent_->setEnabled(false);
  file->addSeparator();
  file->addAction("IDS_EXIT", this, [this] { close(); });
  QMenu* help = menuBar()->addMenu("IDS_HELP");
  help->addAction("IDS_ABOUT", this, [this] { if (commands_.about) commands_.about(); });
  // The labels above are message keys, so this runs once the actions are in place. File names
  // added to the recent menu later are not keys and do not pass through it.
  TranslateMenu(file);
  TranslateMenu(help);
}

QDockWidget* CMainFrame::MakePane(const char* captionKey, int id, Qt::DockWidgetAreas areas) {
  auto* pane = new QDockWidget(Text(captionKey), this);
  pane->setObjectName(QString("pane%1").arg(id));
  pane->setProperty("paneId", id);
  pane->setAllowedAreas(areas);
  pane->setMinimumSize(200, 120);
  // Empty for now: the tree, the grid and the second view fill them.
  auto* body = new QTreeWidget(pane);
  body->setObjectName(QString("paneBody%1").arg(id));
  body->setHeaderHidden(true);
  pane->setWidget(body);
  return pane;
}

// Creates the command bar with its handlers, then fills the tree and grid panes and makes the
// input pane. Nothing is placed in a dock area here except the toolbar; DockPanes does that.
bool CMainFrame::CreateDockingWindows() {
  tree_ = MakePane("RIB_NUOVO_STANDARD", kTreePaneId, Qt::LeftDockWidgetArea);
  grid_ = MakePane("IDS_GRID_PANE", kGridPaneId, Qt::BottomDockWidgetArea | Qt::RightDockWidgetArea);
  view_ = MakePane("IDS_VIEW_PANE", kViewPaneId, Qt::BottomDockWidgetArea | Qt::RightDockWidgetArea);
  if (!tree_ || !grid_ || !view_) return false;
  // The command bar above the view, the document tree and the machining grid in their panes.
  auto* bar = new QToolBar(Text("IDS_RIBBON"), this);
  bar->setObjectName("ribbonBar");
  bar->setMovable(false);
  // Without program data the bar starts from default conditions instead of those read from the
  // INI.
  auto* ribbon = new CRibbonBar(cpdata ? RibbonConditions::Read(cpdata->IniPath, cpdata->ProgramFolder) : RibbonConditions{}, bar);
  ribbon->setObjectName("ribbon");
  InstallOutputCommands(*this, *ribbon, [this] { return document_ ? document_->Doc() : nullptr; });
  InstallModel3dCommands(*ribbon, [this] { return document_ ? document_->Doc() : nullptr; });
  // frameCommands_ is only created further down, so the view getters test it on each call and
  // return null until then.
  InstallModel3dSolidCommands([this] { return frameCommands_ ? frameCommands_->View() : nullptr; });
  InstallMeasureCommand(*ribbon, [this] { return document_ ? document_->Doc() : nullptr; },
                        [this] { return frameCommands_ ? frameCommands_->View() : nullptr; });
  InstallSketchCommands(*ribbon, [this] { return document_ ? document_->Doc() : nullptr; },
                        [this] { return frameCommands_ ? frameCommands_->View() : nullptr; });
  // The hook captures the frame and looks up the view when called, so a snap mode chosen before a
  // view is attached has no effect.
  SetWizardSnapHook([this](int mode) {
    if (frameCommands_ && frameCommands_->View()) frameCommands_->View()->Scene().SetSnapMode(mode);
  });
  InstallDxfFromSolidCommand(*ribbon, [this] { return document_ ? document_->Doc() : nullptr; },
                             [this] { return frameCommands_ ? frameCommands_->View() : nullptr; });
  InstallRulesCommands(*this, *ribbon, [this] { return document_ ? document_->Doc() : nullptr; });
  InstallIdentDbCommands(*this, *ribbon);
  InstallParamCommands(*this, *ribbon, [this] { return document_ ? document_->Doc() : nullptr; });
  ribbon->Router().SetHandler(57600, [this] { if (commands_.fileNew) commands_.fileNew(); });
  // The file commands by the document's rules; open stays offered without a document.
  const auto fileRule = [this](int id) {
    return [this, id] {
      const CCAMDoc* d = document_ ? document_->Doc() : nullptr;
      return document::CommandState{d ? document::FileCommandEnabled(*d, id) : id == 57601};
    };
  };
  ribbon->Router().SetHandler(57601, [this] { if (commands_.fileOpen) commands_.fileOpen(); }, fileRule(57601));
  ribbon->Router().SetHandler(
      57603, [this] { if (CCAMDoc* d = document_ ? document_->Doc() : nullptr) d->OnFileSave(); }, fileRule(57603));
  ribbon->Router().SetHandler(
      1981, [] {
        if (cpdata)
          platform::OpenWithAssociatedProgram(platform::ToHostPath(cpdata->WorkFolders.MachineFolder + "machine.ini").string());
      });
  ribbon->Router().SetHandler(32833, [this] { OnAddViewPane(); },
                              [this] { return document::CommandState{bool(commands_.makeViewPane)}; });
  ribbon->Router().SetHandler(57664, [this] { if (commands_.about) commands_.about(); });
  auto& registry = platform::Registry::Get(platform::RegistryRoot::CurrentUser);
  // The first-launch reset comes before the bar is given the registry, so the bar does not start
  // from entries that the reset is about to change.
  if (cpdata) FirstLaunchWorkspaceReset(cpdata->IniPath, cpdata->ProgramFolder, registry, commands_.exportRegistryKey);
  ribbon->SetWorkspace(&registry);
  // Read at each use rather than once, with an empty path when there is no program data.
  const auto ini = [] { return cpdata ? cpdata->IniPath : std::string(); };
  ribbon->Router().SetHandler(
      1557, [this, ini] { if (CCAMDoc* d = document_ ? document_->Doc() : nullptr) LdtRepairCommand::Run(*d, ini(), this); },
      [this, ini] {
        const CCAMDoc* d = document_ ? document_->Doc() : nullptr;
        return document::CommandState{d && LdtRepairCommand::Enabled(*d, ini())};
      });
  ribbon->Router().SetHandler(
      57607, [this] { if (CCAMDoc* d = document_ ? document_->Doc() : nullptr) document::ProgramOutput(*d).Print(); },
      [this] {
        const CCAMDoc* d = document_ ? document_->Doc() : nullptr;
        return document::CommandState{d && document::ProgramOutput::PrintEnabled(*d)};
      });
  // From this point the view getters above can find a view, once AttachView has passed one on.
  frameCommands_ = new FrameCommands(*this, *ribbon);
  bar->addWidget(ribbon);
  addToolBar(Qt::TopToolBarArea, bar);
  auto* tree = new CCAMTreePane(tree_);
  tree->setObjectName("paneBody105");
  delete tree_->widget();
  tree_->setWidget(tree);
  tree_->setTitleBarWidget(new CTreePaneCaption(tree_));
  // The pane's window title follows the tree's caption, so the tree can change it without knowing
  // the dock widget.
  connect(tree, &CCAMTreePane::CaptionChanged, tree_, &QDockWidget::setWindowTitle);
  auto* grid = new CCAMGridPane(grid_);
  // Loaded before a document is attached, so the first rows are already created with the right
  // editing flags and widths.
  if (cpdata) grid->LoadSettings(cpdata->IniPath);
  grid->setObjectName("paneBody106");
  delete grid_->widget();
  grid_->setWidget(grid);
  // Kept apart from the three main panes: ResetPanes neither locks nor redocks it, and it may only
  // dock at the bottom.
  input_ = new QDockWidget(Text("IDS_INPUT_PANE"), this);
  input_->setObjectName("inputPane");
  input_->setAllowedAreas(Qt::BottomDockWidgetArea);
  auto* input = new CInputPane(input_);
  input->setObjectName("inputPaneBody");
  input_->setWidget(input);
  DebugTraceIfReady("CMainFrame::CreateDockingWindows 3");
  return true;
}

void CMainFrame::DockPanes() {
  addDockWidget(Qt::LeftDockWidgetArea, tree_);
  tree_->show();
  addDockWidget(Qt::RightDockWidgetArea, view_);
  view_->show();
  // The grid shares the view pane's tab container, at least 200 pixels high.
  tabifyDockWidget(view_, grid_);
  grid_->show();
  view_->raise();
  // Only a pane that is too low is resized; a taller one keeps its height.
  if (view_->height() < 200) resizeDocks({view_}, {200}, Qt::Vertical);
  if (input_) {
    // A small floating pane: docked, its height would raise the window's minimum height.
    addDockWidget(Qt::BottomDockWidgetArea, input_);
    input_->setFloating(true);
    // Places the pane near the lower left corner, in screen coordinates because it floats. A frame
    // 800 pixels high gives an offset of 640; one under 160 is held at 0, so the pane does not
    // start above the frame.
    const QPoint at = mapToGlobal(QPoint(20, std::max(0, height() - 160)));
    input_->setGeometry(at.x(), at.y(), 400, 120);
    // Out of the view's way until there is something to show in it.
    input_->hide();
  }
}

// Does nothing until the input pane exists. The line is added even without a document, in which
// case the pane receives null. Showing comes before the focus, as a hidden widget cannot take it.
void CMainFrame::SetInputText(const std::string& text) {
  auto* input = input_ ? qobject_cast<CInputPane*>(input_->widget()) : nullptr;
  if (!input) return;
  input->AddLine(document_ ? document_->Doc() : nullptr, text);
  input_->show();
  input->setFocus();
}

void CMainFrame::SetLinkStatusText(const QString& text) { statusLink_->setText(text); }

void CMainFrame::OnAddViewPane() {
  if (!commands_.makeViewPane) return;
  // The number is one more than the extra panes so far, so the first is 1. It appears in both the
  // caption and the object name, which keeps the names distinct.
  auto* pane = new QDockWidget(QString("%1 %2").arg(Text("IDS_VIEW_PANE")).arg(extraViews_.size() + 1), this);
  pane->setObjectName(QString("extraViewPane%1").arg(extraViews_.size() + 1));
  pane->setProperty("paneId", 102);
  pane->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::RightDockWidgetArea);
  pane->hide();  // until it has a body
  extraViews_.push_back(pane);
  QWidget* body = commands_.makeViewPane(pane);
  // With no body the pane stays hidden and undocked, but it is already in the list, so its number
  // remains taken.
  if (!body) return;
  pane->setWidget(body);
  addDockWidget(Qt::RightDockWidgetArea, pane);
  // Docking first gives the pane a home area to return to; it then opens as a separate window, 100
  // pixels in from the frame's corner.
  pane->setFloating(true);
  pane->setGeometry(mapToGlobal(QPoint(100, 100)).x(), mapToGlobal(QPoint(100, 100)).y(), 300, 300);
  pane->show();
}

bool CMainFrame::PaneLocked(const QDockWidget* pane) const {
  return pane && pane->property(kLocked).toBool();
}

// Needs the three main panes to exist. With redock they go back to their standard places first;
// dockable then decides whether they may float and close or are locked.
void CMainFrame::ResetPanes(bool redock, bool dockable) {
  if (redock) {
    for (QDockWidget* p : {tree_, view_, grid_}) {
      // Locks are lifted and the panes taken out before DockPanes, so that a floating or moved
      // pane is placed afresh. The loop below then sets the final lock state.
      p->setProperty(kLocked, false);
      p->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                     QDockWidget::DockWidgetClosable);
      removeDockWidget(p);
    }
    DockPanes();
  }
  for (QDockWidget* p : {tree_, view_, grid_}) {
    p->setProperty(kLocked, !dockable);
    // A locked pane can still be moved between its allowed areas; only floating and closing are
    // withheld.
    QDockWidget::DockWidgetFeatures f = QDockWidget::DockWidgetMovable;
    if (dockable) f |= QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetClosable;
    p->setFeatures(f);
  }
}

void CMainFrame::RecalcPaneLayout() {
  int step = 0;
  for (const char* name : {"paramListPane", "execRuleListPane"}) {
    if (auto* pane = findChild<QDockWidget*>(name)) {
      pane->setFloating(true);
      pane->setGeometry(DefaultListPaneRect(*this, step));
    }
    // Counted even when a pane is absent, so each list has a fixed place: the second uses step 1
    // whether or not the first is open.
    ++step;
  }
}

void CMainFrame::SetRecentFiles(const std::vector<std::string>& files) {
  // Clearing deletes the old actions, which the menu owns, together with the file names they
  // captured.
  recent_->clear();
  int n = 0;
  for (const std::string& file : files) {
    // The number starts at 1 and follows the ampersand, so the first nine files can be chosen by
    // their digit.
    const QString text = QString("&%1 %2").arg(++n).arg(ToQt(file));
    // The file name is captured by value because the caller's list may be gone when the entry is
    // clicked.
    recent_->addAction(text, this, [this, file] { if (commands_.openRecent) commands_.openRecent(file); });
  }
  recent_->setEnabled(!files.empty());
}

void CMainFrame::OnApplicationLook(int id) {
  // The look is only remembered here and in the registry; nothing is redrawn. The constructor
  // calls this too, so its starting value is stored on each launch.
  look_ = id;
  platform::Registry::Get(platform::RegistryRoot::CurrentUser)
      .SetDword("Software\\Brevanta s.r.l.\\Tornix\\Settings", "ApplicationLook", static_cast<uint32_t>(id));
}

void CMainFrame::AttachView(view3d::CCAMOpenCascadeView* view) {
  // Before CreateDockingWindows there is nothing to receive the view, and the call is dropped.
  if (frameCommands_) frameCommands_->AttachView(view);
}

// The frame does not own the document, and null is allowed. The pointer is set first because the
// commands and panes told next fetch the document through it.
void CMainFrame::SetDocument(ShellDocument* document) {
  document_ = document;
  if (frameCommands_) frameCommands_->DocumentChanged();
  ShowDocumentState();
  UpdatePanes(nullptr, 0, nullptr);
}

void CMainFrame::ShowDocumentState() {
  const std::string title = document_ ? document_->Title() : std::string("Untitled");
  const CCAMDoc* doc = document_ ? document_->Doc() : nullptr;
  // Changes that wait to be saved mark the file's name.
  const QString shown = ToQt(title) + (doc && doc->IsModified() ? "*" : "") + " - Tornix";
  if (windowTitle() != shown) setWindowTitle(shown);
  const std::string piece = document_ ? document_->PieceName() : std::string();
  // Called when idle too: a label is only touched when its text changes.
  const auto show = [](QLabel* label, const QString& text) { if (label->text() != text) label->setText(text); };
  // An empty piece name stands for no piece, which includes having no document. The other branch
  // may therefore use document_ unchecked.
  if (piece.empty()) {
    show(statusPiece_, Text("IDS_NO_PIECE"));
    show(centre_, QString());
  } else {
    show(statusPiece_, Text("IDS_PIECE") + ": " + ToQt(piece) + "   " + Text("IDS_MACHININGS") + ": " +
                           QString::number(document_->MachiningCount()));
    show(centre_, ToQt(piece));
  }
}

// The arguments are ignored: whatever the notice, the title, labels, command bar and panes are all
// brought up to date.
void CMainFrame::UpdatePanes(QObject*, int, void*) {
  ShowDocumentState();
  CCAMDoc* doc = document_ ? document_->Doc() : nullptr;
  if (auto* ribbon = findChild<CRibbonBar*>("ribbon")) ribbon->SetDocument(doc);
  auto* docTree = tree_ ? qobject_cast<CCAMTreePane*>(tree_->widget()) : nullptr;
  auto* docGrid = grid_ ? qobject_cast<CCAMGridPane*>(grid_->widget()) : nullptr;
  if (docTree && docGrid && doc) {
    // The panes follow the document by themselves once attached.
    if (docTree->Document() != doc) {
      docTree->SetDocument(doc);
      // The processed view shows the machine's operation list once it is built.
      docTree->SetProgram(&machine::MachineOf(*doc).toolPaths);
    } else {
      docTree->Update(nullptr, 0, 0);
    }
    if (docGrid->Document() != doc) docGrid->SetDocument(doc); else docGrid->UpdateGrid(nullptr, 0);
    return;
  }
  // Without a document both panes are detached, so neither keeps observing one that may be about
  // to go.
  if (docTree) docTree->SetDocument(nullptr);
  if (docGrid) docGrid->SetDocument(nullptr);
  auto* tree = tree_ ? qobject_cast<QTreeWidget*>(tree_->widget()) : nullptr;
  if (!tree) return;
  tree->clear();
  if (document_ && document_->PieceCount() > 0)
    new QTreeWidgetItem(tree, QStringList(ToQt(document_->PieceName())));
}

void CMainFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Qt sends a show event each time the window reappears, for example after being minimised; the
  // pane setup and the signal belong to the first one only.
  if (!firstShow_) return;
  firstShow_ = false;
  // Sets the locks without moving panes, so they have to be docked already if they are to be seen.
  // Missing program data means locked.
  ResetPanes(false, cpdata ? cpdata->DockablePanels != 0 : false);
  emit firstShown();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // The document's save questions first; Cancel, or a function still running, keeps the window.
  if (CCAMDoc* doc = document_ ? document_->Doc() : nullptr; doc && !doc->CanCloseFrame()) {
    event->ignore();
    return;
  }
  // The panes are unlocked where they stand, after the document has agreed, so a cancelled close
  // leaves the locks alone.
  ResetPanes(false, true);
  QMainWindow::closeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // Drags with a URL are welcomed here; the number and kind of files are checked at the drop.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // One file at a time: a drop of two or more is ignored as a whole.
  if (urls.size() != 1 || !commands_.openDropped) return;
  const QString path = urls.front().toLocalFile();
  // The comparison uses lower case, so A.LDT passes as well. A URL that is not a local file yields
  // an empty path and is turned away here.
  if (!path.toLower().contains(".ldt")) return;
  commands_.openDropped(path.toStdString());
  event->acceptProposedAction();
}

}  // namespace ui
