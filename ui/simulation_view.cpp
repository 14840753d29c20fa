/*
 * Draws a document's simulation in the 3D view and gives it a control bar. SimulationPresenter
 * registers itself as host of the document's DocMachine; its timer ticks the machine, which calls
 * back into the presenter to move the head, change tools and shift clamps. A second timer polls
 * the live machine link and moves the same head. SimulationBar sends its buttons through the
 * document's command table and receives text and end of run through the presenter's callbacks.
 * AttachSimulation wires these together and ties their lifetime to the view.
 */
#include "ui/simulation_view.h"

#include <Graphic3d_ArrayOfSegments.hxx>
#include <Prs3d_Presentation.hxx>
#include <Quantity_Color.hxx>

#include <QApplication>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/command_map.h"
#include "ldt/qutensile.h"
#include "machine/machine_path.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "platform/ui_service.h"
#include "profiles/qmorsa.h"
#include "profiles/qprofile.h"
#include "ui/view3d_view.h"
#include "platform/reals.h"

namespace ui {

namespace {

using platform::kPi;

Quantity_Color Rgb(const machine::Rgb& c) { return Quantity_Color(c.r, c.g, c.b, Quantity_TOC_RGB); }

// One pair of hooks serves the whole program. Each presenter looks them up at the moment of the
// call, so they may be set before or after a presenter is made.
struct HeadPositionHooks {
  std::function<void(CCAMDoc&)> open;
  std::function<void()> close;
};
HeadPositionHooks& JogHooks() {
  static HeadPositionHooks hooks;
  return hooks;
}

}  // namespace

MachinePathPresentation::MachinePathPresentation(std::vector<CToolMove> moves, bool highlighted, bool axisStubs)
    : moves_(std::move(moves)), highlighted_(highlighted), axisStubs_(axisStubs) {}

// Fills one vertex array with two vertices per segment. Its size is fixed when it is made, so the
// count must match what the loops add: 3 moves give 2 path segments, and with stubs 2 + 3 = 5
// segments or 10 vertices. A single move has no path segment and shows something only with stubs.
void MachinePathPresentation::Compute(const Handle(PrsMgr_PresentationManager)&,
                                      const Handle(Prs3d_Presentation)& prs, const Standard_Integer) {
  if (moves_.empty()) return;
  const size_t segments = SegmentCount() + (axisStubs_ ? moves_.size() : 0);
  if (segments == 0) return;
  Handle(Graphic3d_ArrayOfSegments) lines =
      new Graphic3d_ArrayOfSegments(static_cast<int>(2 * segments), 0, Graphic3d_ArrayFlags_VertexColor);
  const auto point = [](const CToolMove& m) {
    const ToolMoveCoordinates c = m.GetCoordinates();
    return gp_Pnt(c.x, c.y, c.z);
  };
  machine::Rgb colour{0, 0, 1};
  for (size_t i = 1; i < moves_.size(); ++i) {
    // The previous colour is passed in and the result kept, so a segment's colour can depend on
    // the one before it. The segments must therefore be visited in path order.
    colour = machine::SegmentColour(moves_[i].GetCoordinates().secondCode, highlighted_, colour);
    lines->AddVertex(point(moves_[i - 1]), Rgb(colour));
    lines->AddVertex(point(moves_[i]), Rgb(colour));
  }
  if (axisStubs_) {
    const Quantity_Color red(1, 0, 0, Quantity_TOC_RGB);
    for (const CToolMove& m : moves_) {
      const ToolMoveCoordinates c = m.GetCoordinates();
      gp_Vec axis;
      if (c.moveCode == 1 || c.moveCode == 3) {
        // These two move codes bring the tool axis as a vector, which is used directly; the others
        // describe it by the angles b and c.
        axis = gp_Vec(c.xv, c.yv, c.zv) * 10;
      } else {
        // (0, 0, 10) turned by -B about X, then by C about Y.
        gp_Trsf ry, rx;
        ry.SetRotation(gp::OY(), c.c * kPi / 180);
        rx.SetRotation(gp::OX(), -c.b * kPi / 180);
        // The right-hand factor acts first, so the turn about X comes before the one about Y. With
        // b = 90 and c = 0 the stub (0, 0, 10) becomes (0, 10, 0).
        axis = gp_Vec(0, 0, 10).Transformed(ry.Multiplied(rx));
      }
      lines->AddVertex(point(m), red);
      lines->AddVertex(point(m).Translated(axis), red);
    }
  }
  prs->CurrentGroup()->AddPrimitiveArray(lines);
}

// Becomes the document's simulation host and installs callbacks that hold `this`, which is why the
// destructor has to take each of them out again. The tick callback captures the document instead
// and finds its machine anew at each tick.
SimulationPresenter::SimulationPresenter(CCAMDoc& doc, const Handle(AIS_InteractiveContext)& context,
                                         const Handle(V3d_View)& view, int periodMs, view3d::CViewScene* scene)
    : doc_(doc),
      context_(context),
      view_(view),
      sink_(context, scene),
      head_(sink_),
      timer_([&doc](uint32_t now, uint32_t* hold) { return machine::MachineOf(doc).TickOnce(now, hold); }, periodMs) {
  machine::DocMachine& m = machine::MachineOf(doc_);
  m.SetHost(this);
  // The tool change of one machining: the head on it with its first tool.
  m.placeHeadOnCut = [this](QCut& cut) {
    // A machining without tools leaves the head bare. If no tool path point can be found, the head
    // takes the new tool and angles but stays where it is.
    head_.SetTool(cut.toolCount > 0 ? FindToolByName(doc_.m_tools, cut.tools[0].name) : nullptr);
    head_.SetHeadAngles(cut.alpha, cut.beta);
    if (const auto p = cut.GetToolPathPnt3d(0, 0, 0, 0, 0, 0)) head_.MoveTo(p->x, p->y, p->z);
    head_.Display(displayFlags_);
    Redraw();
  };
  m.beep = [] { QApplication::beep(); };
  m.headToRest = [this] { Reset(); };
  m.openJog = [this] {
    if (JogHooks().open) JogHooks().open(doc_);
  };
  m.closeJog = [] {
    if (JogHooks().close) JogHooks().close();
  };
  // About 30 polls a second; the timer is only prepared here and runs once StartLinkTicks is
  // called.
  linkTimer_.setInterval(33);
  QObject::connect(&linkTimer_, &QTimer::timeout, [this] { LinkTick(); });
  head_.Display(displayFlags_);
}

void SimulationPresenter::SetDisplayFlags(int flags) {
  displayFlags_ = flags;
  head_.Display(displayFlags_);
  Redraw();
}

// The timers stop first so that no tick reaches an object being taken apart, then the machine
// loses its host and the callbacks that point here. The jog hook is cleared after the dialog has
// been closed.
SimulationPresenter::~SimulationPresenter() {
  timer_.Pause();
  linkTimer_.stop();
  machine::DocMachine& m = machine::MachineOf(doc_);
  m.SetHost(nullptr);
  m.placeHeadOnCut = nullptr;
  m.beep = nullptr;
  m.headToRest = nullptr;
  // The dialog goes with the view it places the head in.
  if (m.jogOpen) {
    // Cleared before the hook runs, so whatever the closing dialog triggers already sees the jog
    // as closed.
    m.jogOpen = false;
    if (JogHooks().close) JogHooks().close();
  }
  m.openJog = m.closeJog = nullptr;
  HideMachinePath();
}

// Without a view of its own, as when AttachSimulation makes the presenter, the context's viewer is
// updated instead.
void SimulationPresenter::Redraw() {
  if (view_) view_->Redraw();
  else context_->UpdateCurrentViewer();
}

void SimulationPresenter::PlaceHead(const CToolMove& move) {
  const ToolMoveCoordinates c = move.GetCoordinates();
  head_.PlaceForSimulation(c.x, c.y, c.z, c.b, c.c);
  TestCollisions();
  Redraw();
}

void SimulationPresenter::PlaceHeadOnMachining(const QCut& cut, double x, double y, double z) {
  head_.SetHeadAngles(cut.alpha, cut.beta);
  head_.MoveTo(x, y, z);
  TestCollisions();
  Redraw();
}

// Tests the head where it now stands against the current profile and the clamps, so callers move
// the head first. A hit is remembered here and in the document's machine; later positions without
// a hit do not clear it, and Reset clears the flag kept here.
void SimulationPresenter::TestCollisions() {
  if (!cpdata || !cpdata->CollisionDetectionEnabled || !doc_.m_currentBar) return;
  std::vector<CollisionObject*> pieces;
  if (auto* profile = dynamic_cast<profiles::QProfile*>(doc_.m_currentBar->profile)) pieces.push_back(profile->collisionModel);
  std::vector<HeadPresentation::Clamp> clamps;
  for (QMorsa* m : cpdata->ClampViews)
    if (m && m->collision) clamps.push_back({m->collision, m->position});
  const machine::HeadCollisions hits = head_.TestCollisions(pieces, clamps);
  if (!(hits.toolHead || hits.spindle || hits.structure)) return;
  collisionFound_ = true;
  machine::MachineOf(doc_).collisionFound = true;
  // With STOP_SIM_ON_COLLISION the machining simulation pauses and tells it once.
  machine::DocMachine& m = machine::MachineOf(doc_);
  if (cpdata->StopSimOnCollision && doc_.m_nFunction == FUNCTION_SIMULATE_ALL && !collisionTold_) {
    // Set, and the run paused, before the message box opens: the box can process further events,
    // and a tick arriving then must not open a second one.
    collisionTold_ = true;
    m.Pause();
    platform::Ui().MessageBox(GetMessageText("IDS_COLLISION_FOUND"), "Tornix", platform::MB_OK);
  }
}

void SimulationPresenter::ChangeTool(const std::string& name, int) {
  head_.SetTool(FindToolByName(doc_.m_tools, name));
  head_.Display(displayFlags_);
  Redraw();
}

// The head goes along to `headX` at a fixed y and z. The clamp index is checked before the runtime
// data is touched, but the callback is told in either case and has to check the index itself.
void SimulationPresenter::MoveClamp(int clamp, int32_t position, double headX) {
  head_.MoveTo(headX, 700.0, -1200.0);
  if (cpdata && clamp >= 0 && clamp < static_cast<int>(cpdata->ClampViews.size()) && cpdata->ClampViews[clamp])
    cpdata->ClampViews[clamp]->position = position;
  if (onClampMoved) onClampMoved(clamp, position);
  Redraw();
}

void SimulationPresenter::SetSpeedText(const std::string& text) {
  speedText_ = text;
  if (onSpeedText) onSpeedText(text);
}

// The live text goes out through the same callback as the speed text, so one label shows whichever
// was set last.
void SimulationPresenter::SetLiveText(const std::string& text) {
  liveText_ = text;
  if (onSpeedText) onSpeedText(text);
}

// Takes over a changed block from the live link. The tool comes first, then the turn of the piece,
// the head position and the clamps, and one redraw at the end shows them together.
bool SimulationPresenter::LinkTick() {
  machine::DocMachine& m = machine::MachineOf(doc_);
  machine::LinkUpdate u;
  if (!m.LinkTick(u)) return false;
  const int flags = HeadPresentation::kShowTool | HeadPresentation::kShowSpindle;
  if (u.noTool) {
    head_.SetTool(nullptr);
    head_.Display(flags);
  }
  if (u.toolChanged) {
    const std::string name = machine::DocMachine::LinkToolName(cpdata ? cpdata->WorkFolders.DrillFolder : "", u.tool);
    // A tool number without a name takes the tool off the head, just as `noTool` does.
    head_.SetTool(name.empty() ? nullptr : FindToolByName(doc_.m_tools, name));
    head_.Display(flags);
  }
  doc_.RotatePiece(u.b);
  doc_.SetPieceRotation(false, u.c);
  head_.MoveTo(u.x, u.y, u.z);
  if (u.clampsMoved) {
    for (size_t k = 0; k < u.clamps.size(); ++k) {
      if (cpdata && k < std::size(cpdata->MachineDescription.ClampPositions))
        cpdata->MachineDescription.ClampPositions[k] = u.clamps[k];
      if (onClampMoved) onClampMoved(static_cast<int>(k), u.clamps[k]);
    }
  }
  SetLiveText(u.text);
  Redraw();
  doc_.UpdateAllViewsEx(nullptr, 0);
  return true;
}

void SimulationPresenter::Finished() {
  if (onFinished) onFinished();
}

// Stops the ticks and brings the head to rest without a tool. Clearing the collision flags lets
// the next run report a collision again.
void SimulationPresenter::Reset() {
  timer_.Pause();
  collisionFound_ = collisionTold_ = false;
  SetSpeedText("");
  head_.SetTool(nullptr);
  head_.SetHeadAngles(0, 90);
  machine::RestBar bar;
  if (const QBar* b = doc_.m_currentBar) {
    bar.length = b->length, bar.yExtent = b->width, bar.zExtent = b->height;
    bar.hasProfile = b->profile != nullptr;
  } else {
    bar.hasProfile = false;
  }
  // The rest position depends on the head's angles, so they are set to 0 and 90 above before the
  // pose is read here. Without a current bar, only the missing profile is passed on.
  const auto rest = machine::RestPosition(head_.Machine(), bar, head_.Pose().angle1, head_.Pose().angle2);
  head_.MoveTo(rest[0], rest[1], rest[2]);
  head_.Display(displayFlags_);
  Redraw();
}

void SimulationPresenter::ShowMachinePath(const std::vector<CToolMove>& moves, bool highlighted, bool axisStubs) {
  HideMachinePath();
  path_ = new MachinePathPresentation(moves, highlighted, axisStubs);
  sink_.Show(path_);
  Redraw();
}

// Does nothing when no path is shown, so ShowMachinePath and the destructor can call it
// unconditionally.
void SimulationPresenter::HideMachinePath() {
  if (!path_) return;
  sink_.Remove(path_);
  path_.Nullify();
}

SimulationBar::SimulationBar(CCAMDoc& doc, SimulationPresenter& presenter, QWidget* parent)
    : QWidget(parent), doc_(doc), presenter_(presenter) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 2, 2, 2);
  const auto button = [&](const char* key, int id) {
    auto* b = new QToolButton(this);
    b->setText(QString::fromStdString(GetMessageText(key)));
    b->setCheckable(true);
    row->addWidget(b);
    // A checkable button flips itself when clicked, even if the command then does nothing.
    // UpdateStates puts back the state that the command table reports.
    connect(b, &QToolButton::clicked, this, [this, id] {
      doc_.Execute(id);
      UpdateStates();
    });
    return b;
  };
  play_ = button("RIB_PLAY", machine::ID_SIM_PLAY);
  pause_ = button("RIB_PAUSE", machine::ID_SIM_PAUSE);
  stop_ = button("RIB_STOP", machine::ID_SIM_STOP);
  step_ = new QToolButton(this);
  step_->setText(">|");
  row->addWidget(step_);
  connect(step_, &QToolButton::clicked, this, [this] {
    presenter_.Step();
    UpdateStates();
  });
  slider_ = new QSlider(Qt::Horizontal, this);
  // The step is never 0: a step of 0 would never advance a machining.
  slider_->setRange(1, 10);
  // Set before the signal is connected, so showing the stored step does not write it back.
  slider_->setValue(machine::MachineOf(doc_).SimStep());
  row->addWidget(slider_);
  connect(slider_, &QSlider::valueChanged, this, [this](int v) { machine::MachineOf(doc_).SetSimStep(v); });
  speed_ = new QLabel(this);
  row->addWidget(speed_, 1);
  presenter_.onSpeedText = [this](const std::string& t) { speed_->setText(QString::fromStdString(t)); };
  presenter_.onFinished = [this] { UpdateStates(); };
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The buttons follow the document as menu items do: their rules asked again while idle.
  auto* idle = new QTimer(this);
  connect(idle, &QTimer::timeout, this, &SimulationBar::UpdateStates);
  idle->start(200);
  UpdateStates();
}

// Runs on every idle tick and after each click. Setting the checked state from code does not emit
// `clicked`, so refreshing the buttons cannot run their commands.
void SimulationBar::UpdateStates() {
  const document::CommandMap& table = CCAMDoc::Commands();
  const std::pair<QToolButton*, int> rows[] = {
      {play_, machine::ID_SIM_PLAY}, {pause_, machine::ID_SIM_PAUSE}, {stop_, machine::ID_SIM_STOP}};
  for (const auto& [b, id] : rows) {
    const document::CommandState s = table.State(doc_, id);
    b->setEnabled(s.enabled);
    b->setChecked(s.checked);
  }
  // A single step makes sense only in a paused run, so this button follows the machine's state and
  // not the command table.
  step_->setEnabled(machine::MachineOf(doc_).commands.state() == machine::SimulationCommands::kPaused);
}

void SetHeadPositionDialog(std::function<void(CCAMDoc&)> open, std::function<void()> close) {
  JogHooks() = {std::move(open), std::move(close)};
}

SimulationBar* AttachSimulation(CCAMDoc& doc, view3d::CCAMOpenCascadeView& view, QBoxLayout& layout) {
  // The commands must be in the table before the bar is built, because its constructor already
  // asks for their states.
  machine::RegisterMachineCommands();
  auto* presenter = new SimulationPresenter(doc, view.Scene().Context(), nullptr, 10, &view.Scene());
  auto* bar = new SimulationBar(doc, *presenter, &view);
  // Detached from the view so that the layout can place the bar beside it as a widget of its own.
  bar->setParent(nullptr);
  layout.addWidget(bar);
  layout.setStretchFactor(&view, 1);
  // The view's clamps follow the simulated and the live clamp moves.
  presenter->onClampMoved = [&view](int clamp, int32_t position) {
    const auto& clamps = view.Scene().Clamps();
    // Positions come in thousandths: 1250000 moves the clamp to 1250.0.
    if (clamp >= 0 && clamp < static_cast<int>(clamps.size())) clamps[clamp]->MoveTo(position / 1000.0);
  };
  // The presenter goes with the view; the bar with it. The view's scene is already gone when
  // the widget says it is destroyed.
  QObject::connect(&view, &QObject::destroyed, [presenter, guard = QPointer<SimulationBar>(bar)] {
    // The bar goes first because it holds a reference to the presenter and its idle timer uses the
    // document. The guard turns null if the bar is already gone, and deleting null does nothing.
    // ForgetScene must come before the presenter's destructor, which still removes the path lines
    // through the sink.
    delete guard.data();  // unless its parent took it first
    presenter->ForgetScene();
    delete presenter;
  });
  return bar;
}

}  // namespace ui
