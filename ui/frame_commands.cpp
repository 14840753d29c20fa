/*
 * Binds command ids of the ribbon to the 3D view, the open document and the simulation display of
 * its machine. The constructor registers a handler for each id, here mostly with a rule that
 * yields a CommandState, then builds the properties dock and a title timer. Handlers and rules
 * look up the document, view or presenter when they run and keep no copy, so replacing the
 * document needs no new registration. Functions that the view announces by a letter arrive through
 * a signal connected in AttachView.
 */
#include "ui/frame_commands.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <STEPControl_Writer.hxx>
#include <StlAPI_Writer.hxx>

#include <QAction>
#include <QDockWidget>
#include <QTimer>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/attachments.h"
#include "document/cam_doc.h"
#include "document/command_map.h"
#include "document/save_dialogs.h"
#include "document/save_path.h"
#include "ldt/tool_tables.h"
#include "machine/doc_machine.h"
#include "model/qbar.h"
#include "platform/paths.h"
#include "platform/ui_service.h"
#include "ui/angle_calculator_dlg.h"
#include "ui/setting_dialogs_post.h"
#include "ui/main_frame.h"
#include "ui/properties_pane.h"
#include "ui/qt_ui_service.h"
#include "ui/ribbon_bar.h"
#include "ui/save_dialogs.h"
#include "ui/shell_document.h"
#include "ui/simulation_view.h"
#include "ui/ui_helpers.h"
#include "ui/view3d_view.h"

namespace ui {

namespace {

using document::CommandState;

// The hint after which the panes show the document's state again (the LDT version changed).
constexpr int kHintPanes = 19;

}  // namespace

// The frame is the QObject parent and so deletes this object. The registered lambdas capture this
// object and keep using frame_ and ribbon_, so both must stay alive for as long as commands can
// run.
FrameCommands::FrameCommands(CMainFrame& frame, CRibbonBar& ribbon) : QObject(&frame), frame_(frame), ribbon_(ribbon) {
  setObjectName("frameCommands");
  // The cast is unchecked, so only widgets that really are a QDialog may be passed. Whoever
  // replaces this hook must return a QDialog result code, because case 'A' compares it with
  // Accepted.
  execDialog = [](QWidget& dialog) { return static_cast<QDialog&>(dialog).exec(); };
  RegisterViewCommands();
  RegisterSnapCommands();
  RegisterFileCommands();
  // The document is handed over as a lookup, not as a pointer, so the command gets whichever
  // document is open when it asks, or null when there is none.
  RegisterAngleCalculatorCommand(ribbon.Router(), [this] { return frame_.Document() ? frame_.Document()->Doc() : nullptr; });
  RegisterPostSettingsCommand(ribbon.Router(), [this] { return frame_.Document() ? frame_.Document()->Doc() : nullptr; });
  // The properties pane: created with the frame, shown when the document names a segment.
  propertiesDock_ = new QDockWidget(ToQt(GetMessageText("IDS_PROPERTIES_PANE")), &frame);
  // QMainWindow recognises docks by object name when it saves and restores a layout, so this name
  // must stay unique and stable.
  propertiesDock_->setObjectName("propertiesPane");
  propertiesDock_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  properties_ = new CCAMPropertiesPane(propertiesDock_);
  properties_->setObjectName("propertiesPaneBody");
  propertiesDock_->setWidget(properties_);
  frame.addDockWidget(Qt::RightDockWidgetArea, propertiesDock_);
  propertiesDock_->hide();
  // The pane asks to be seen through its signal; nothing else here shows the dock after the hide
  // above.
  connect(properties_, &CCAMPropertiesPane::segmentShown, propertiesDock_, &QDockWidget::show);
  // The title follows the document: after each command, and when idle for edits made elsewhere.
  connect(&ribbon, &CRibbonBar::commandRun, &frame, [this] { frame_.ShowDocumentState(); });
  title_ = new QTimer(this);
  // An edit that does not pass through the ribbon reaches the title within about 400 ms, provided
  // the event loop is running.
  title_->setInterval(400);
  connect(title_, &QTimer::timeout, &frame, [this] { frame_.ShowDocumentState(); });
  title_->start();
}

FrameCommands::~FrameCommands() = default;

// To be called after the frame's document is replaced or closed. The pane is given a pointer and
// must be told, with null standing for no document, whereas the command handlers look the document
// up by themselves.
void FrameCommands::DocumentChanged() {
  ShellDocument* shown = frame_.Document();
  properties_->SetDocument(shown ? shown->Doc() : nullptr);
}

// Null detaches the view and thereby disables the view commands. The pointer is not owned or
// tracked, so null must be passed before an attached view is destroyed. Attach a given view once,
// since each call with a view adds a connection.
void FrameCommands::AttachView(view3d::CCAMOpenCascadeView* view) {
  view_ = view;
  if (view_) connect(view_, &view3d::CCAMOpenCascadeView::AdministratorFunction, this, &FrameCommands::RunAdministratorFunction);
}

void FrameCommands::RegisterViewCommands() {
  const auto withView = [this] { return CommandState{view_ != nullptr}; };
  using View = view3d::CCAMOpenCascadeView;
  // Pairs a command id with the view method it runs; a further camera command without arguments
  // needs only a row here.
  const struct {
    int id;
    void (View::*run)();
  } camera[] = {{32777, &View::OnZoomAll}, {32778, &View::OnZoomIn}, {32779, &View::OnZoomOut},
                {32824, &View::OnViewHW},  {32825, &View::OnViewXH}, {32849, &View::OnView3D}};
  // The method pointer is copied into the lambda because the table is a local that is gone by the
  // time a command runs. The handler tests the view itself and so does not rely on the rule having
  // been asked first.
  for (const auto& c : camera)
    ribbon_.Router().SetHandler(c.id, [this, run = c.run] { if (view_) (view_->*run)(); }, withView);
  // The new value is derived from the scene's own flag, and the rule reads the same flag, so the
  // two cannot drift apart.
  ribbon_.Router().SetHandler(
      32816, [this] { if (view_) view_->Scene().SetGuidesHidden(!view_->Scene().GuidesHidden()); },
      [this] { return CommandState{view_ != nullptr, view_ && view_->Scene().GuidesHidden()}; });
  // The head's spindle and tool: showing the spindle shows the tool, hiding the tool hides both.
  const auto presenter = [this]() -> SimulationPresenter* {
    // Null comes back in three cases: no document, a document without machine state, or a host
    // that is not a SimulationPresenter. m_machine is tested before MachineOf is called.
    CCAMDoc* d = frame_.Document() ? frame_.Document()->Doc() : nullptr;
    return d && d->m_machine ? dynamic_cast<SimulationPresenter*>(machine::MachineOf(*d).Host()) : nullptr;
  };
  // Builds the rule for one display flag. The lambdas copy the presenter lookup and the flag,
  // since both locals end with this method.
  const auto flagRule = [presenter](int flag) {
    return [presenter, flag] {
      SimulationPresenter* p = presenter();
      return CommandState{p != nullptr, p && (p->DisplayFlags() & flag)};
    };
  };
  ribbon_.Router().SetHandler(32815, [presenter] {
    SimulationPresenter* p = presenter();
    if (!p) return;
    // With neither flag set, the command sets tool and spindle together; with both set, it clears
    // the spindle bit and leaves the tool shown.
    const bool show = !(p->DisplayFlags() & HeadPresentation::kShowSpindle);
    p->SetDisplayFlags(show ? HeadPresentation::kShowTool | HeadPresentation::kShowSpindle
                            : p->DisplayFlags() & ~HeadPresentation::kShowSpindle);
  }, flagRule(HeadPresentation::kShowSpindle));
  ribbon_.Router().SetHandler(32844, [presenter] {
    SimulationPresenter* p = presenter();
    if (!p) return;
    const bool show = !(p->DisplayFlags() & HeadPresentation::kShowTool);
    // Showing adds the tool bit and leaves the spindle as it is. Hiding writes 0 because a spindle
    // must not stay visible without its tool.
    p->SetDisplayFlags(show ? p->DisplayFlags() | HeadPresentation::kShowTool : 0);
  }, flagRule(HeadPresentation::kShowTool));
}

void FrameCommands::RegisterSnapCommands() {
  // The document keeps the snap mode by its rules; the view makes the matching sub-shapes
  // pickable.
  for (int id : {document::ID_PUNTATORE, document::ID_TOOL_END, document::ID_TOOL_MID, document::ID_TOOL_CENTER,
                 document::ID_TOOL_PERP, document::ID_TOOL_PAR, document::ID_TOOL_QUADRANT, document::ID_TOOL_QV_PRO}) {
    ribbon_.Router().SetHandler(
        id,
        [this, id] {
          CCAMDoc* d = frame_.Document() ? frame_.Document()->Doc() : nullptr;
          // The document goes first because it decides the resulting mode. If it refuses, the
          // scene keeps its mode; otherwise m_nSnapMode is read after Execute, as the mode need
          // not equal the command id.
          if (!d || !d->Execute(id)) return;
          if (view_) view_->Scene().SetSnapMode(d->m_nSnapMode);
        },
        [this, id] {
          const CCAMDoc* d = frame_.Document() ? frame_.Document()->Doc() : nullptr;
          // Enabling comes from the document's own command table, the same source that Execute
          // answers to; without a document the snap is disabled.
          return d ? CCAMDoc::Commands().State(*d, id) : CommandState{false};
        },
        true);
  }
}

void FrameCommands::RegisterFileCommands() {
  const auto doc = [this]() -> CCAMDoc* { return frame_.Document() ? frame_.Document()->Doc() : nullptr; };
  // Makes a rule for one id, so that each file command is judged by FileCommandEnabled under its
  // own number.
  const auto fileRule = [doc](int id) {
    return [doc, id] {
      const CCAMDoc* d = doc();
      return CommandState{d && document::FileCommandEnabled(*d, id)};
    };
  };
  ribbon_.Router().SetHandler(57604, [doc] { if (CCAMDoc* d = doc()) d->OnFileSaveAs(); }, fileRule(57604));
  ribbon_.Router().SetHandler(32991, [doc] {
    CCAMDoc* d = doc();
    if (!d) return;
    // Needed only as an argument; the names are not read afterwards.
    std::vector<std::string> names;
    document::SaveAllPieces(*d, names);
  }, fileRule(32991));
  // The save wizard in its settings-only mode.
  ribbon_.Router().SetHandler(32836, [doc] {
    if (CCAMDoc* d = doc()) d->services->RunSaveWizard(*d, true);
  }, [doc] {
    const CCAMDoc* d = doc();
    // The 0 used without a document has no effect on the result, since the rule tests d first.
    // With a document, at least one bar is required and function modes 1, 3, 4 and 14 block the
    // command.
    const int f = d ? d->m_nFunction : 0;
    return CommandState{d && !d->m_vBar.empty() && f != 1 && f != 3 && f != 4 && f != 14};
  });
  ribbon_.Router().SetHandler(32974, [doc] {
    if (CCAMDoc* d = doc()) document::Attachments(*d).OnAddAttachment();
  }, [doc] {
    const CCAMDoc* d = doc();
    return CommandState{d && d->m_currentBar};
  });
  // A new document in another machine configuration: the application's new document, then,
  // when nothing waits to be saved, its configuration choice.
  ribbon_.Router().SetHandler(32855, [this, doc] {
    // Both orders are cleared before the new document command runs, so values left from earlier
    // cannot influence it.
    if (cpdata) cpdata->NewDocumentOrdered = cpdata->NewDocumentDefineProfile = 0;
    ribbon_.Router().Trigger(doc(), 57600);
    // Looked up again because the triggered command may have changed which document is open. If
    // the one found is still modified, the sequence ends before the configuration choice.
    CCAMDoc* d = doc();
    if (d && d->IsModified()) return;
    // The action is found by its object name; if the frame has none by that name, the choice is
    // skipped and the tools are still loaded.
    if (auto* choose = frame_.findChild<QAction*>("machineConfiguration")) choose->trigger();
    if (d) {
      // Tools are loaded after the choice, from the work folder the settings then hold, and the
      // views are updated last so that they show the loaded tools.
      ldt::LoadMachineTools(d->settings.workFolder, d->m_tools, d, 1);
      d->UpdateAllViewsEx(nullptr, document::kHintAll);
    }
  }, [doc] {
    const CCAMDoc* d = doc();
    const int f = d ? d->m_nFunction : 0;
    // Available without any document. With one, a running wizard, modeless dialog, check
    // procedure, either simulation or the DXF test blocks it, as the document could be replaced in
    // the middle of that work.
    return CommandState{!d || (!d->app.machiningWizard && !d->app.modelessDialog && !d->m_bCheckProcedure &&
                               f != FUNCTION_SIMULATE && f != FUNCTION_SIMULATE_ALL && f != FUNCTION_TEST_DXF)};
  });
}

// Receives the letter from the view's AdministratorFunction signal; a letter without a case does
// nothing.
void FrameCommands::RunAdministratorFunction(char which) {
  switch (which) {
    case 'A': {
      LdtVersionDlg dialog(&frame_);
      dialog.setWindowTitle(ToQt(GetMessageText("IDS_AMMINISTRATORE")));
      // The panes are updated only when the dialog is accepted; a cancelled one leaves them alone.
      if (execDialog(dialog) == QDialog::Accepted) frame_.UpdatePanes(nullptr, kHintPanes, nullptr);
      break;
    }
    case 'M':
      // Until the program ends; the options sheet offers the machine INI then.
      if (cpdata) cpdata->EnableEditMachineini = 1;
      break;
    case 'T':
      if (cpdata) cpdata->MachineDescription.EnableAverageProbeOption = 1;
      break;
    case 'S':
      WriteSolidFiles();
      break;
    default:
      break;
  }
}

// The solid is computed once and offered for two files in turn. The two choices are independent:
// cancelling the STL dialog still brings up the STEP one. Without a current bar or a solid no
// dialog appears.
void FrameCommands::WriteSolidFiles() {
  CCAMDoc* d = frame_.Document() ? frame_.Document()->Doc() : nullptr;
  if (!d || !d->m_currentBar) return;
  const TopoDS_Shape shape = d->m_shapes.MachinedSolid(*d->m_currentBar);
  if (shape.IsNull()) return;
  platform::FileChoice stl;
  stl.save = true;
  stl.title = GetMessageText("IDS_SAVE_IN_STL_FORMAT");
  stl.filter = "STL file (*.stl)|*.stl||";
  stl.defaultExtension = "stl";
  if (const auto path = platform::Ui().ChooseFile(stl)) {
    // STL holds triangles only, so the shape must be meshed before it is written. The constructor
    // does the meshing and stores the triangles in the shape; 0.1 is the permitted linear
    // deviation in model units, and a smaller value gives a finer, larger file.
    BRepMesh_IncrementalMesh mesh(shape, 0.1);
    StlAPI_Writer().Write(shape, platform::ToHostPath(*path).string().c_str());
  }
  // Copied to keep the save mode; the title, filter and extension are then replaced.
  platform::FileChoice stp = stl;
  stp.title = GetMessageText("IDS_SAVE_IN_STP_FORMAT");
  stp.filter = "STP file (*.stp)|*.stp||";
  stp.defaultExtension = "stp";
  if (const auto path = platform::Ui().ChooseFile(stp)) {
    STEPControl_Writer writer;
    // STEP carries the exact geometry and needs no mesh. The file is written only if the transfer
    // into the writer's model succeeded.
    if (writer.Transfer(shape, STEPControl_AsIs) == IFSelect_RetDone)
      writer.Write(platform::ToHostPath(*path).string().c_str());
  }
}

}  // namespace ui
