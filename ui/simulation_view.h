#pragma once
// The simulation in the 3D view: the head presentation moved by the simulation's ticks on a Qt
// timer, the tool changed, the clamps moved, the speed text, the machine-path lines, and the bar
// of play, pause, stop, single step and the step slider.
#include <AIS_InteractiveContext.hxx>
#include <AIS_InteractiveObject.hxx>
#include <V3d_View.hxx>

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "machine/doc_machine.h"
#include "machine/qt/simulation_timer.h"
#include "ui/head_presentation.h"

class CCAMDoc;
class QBoxLayout;
class QLabel;
class QSlider;
class QToolButton;

namespace view3d {
class CCAMOpenCascadeView;
class CViewScene;
}

namespace ui {

// The lines of a machine path: one segment per pair of moves, coloured by the segment class of
// its end move (red when highlighted), and with `axisStubs` (Ctrl held) a red tool-axis stub of
// 10 mm at every move.
class MachinePathPresentation : public AIS_InteractiveObject {
  DEFINE_STANDARD_RTTI_INLINE(MachinePathPresentation, AIS_InteractiveObject)
 public:
  MachinePathPresentation(std::vector<CToolMove> moves, bool highlighted, bool axisStubs);
  size_t SegmentCount() const { return moves_.size() < 2 ? 0 : moves_.size() - 1; }

 private:
  void Compute(const Handle(PrsMgr_PresentationManager)&, const Handle(Prs3d_Presentation)& prs,
               const Standard_Integer mode) override;
  void ComputeSelection(const Handle(SelectMgr_Selection)&, const Standard_Integer) override {}
  std::vector<CToolMove> moves_;
  bool highlighted_, axisStubs_;
};

// Shows what the simulation does in the context of a view and drives its ticks: the document's
// simulation host while it lives.
class SimulationPresenter : public machine::SimulationView, public machine::SimulationHost {
 public:
  // Shows in the scene's extra presentations (or a bare context, `scene` null).
  SimulationPresenter(CCAMDoc& doc, const Handle(AIS_InteractiveContext)& context,
                      const Handle(V3d_View)& view = nullptr, int periodMs = 10, view3d::CViewScene* scene = nullptr);
  ~SimulationPresenter() override;

  // SimulationView
  void PlaceHead(const CToolMove& move) override;
  void PlaceHeadOnMachining(const QCut& cut, double x, double y, double z) override;
  void ChangeTool(const std::string& name, int number) override;
  void MoveClamp(int clamp, int32_t position, double headX) override;
  void SetSpeedText(const std::string& text) override;
  void Finished() override;
  // SimulationHost
  machine::SimulationView& View() override { return *this; }
  uint32_t Now() override { return timer_.Now(); }
  void StartTicks() override { timer_.Start(); }
  void StopTicks() override { timer_.Pause(); }
  void Reset() override;
  void StartLinkTicks() override { linkTimer_.start(); }
  void StopLinkTicks() override { linkTimer_.stop(); }
  void SetLiveText(const std::string& text) override;
  // One tick of the live machine-position link: the head, the piece's turn, the tool and the
  // clamps follow a changed block. False when nothing changed.
  bool LinkTick();
  bool LinkTicking() const { return linkTimer_.isActive(); }
  const std::string& LiveText() const { return liveText_; }
  // A clamp of the view moved to `position` (thousandths); the view's clamps follow it.
  std::function<void(int clamp, int32_t position)> onClampMoved;

  // The view's scene is going away first (its widget is being destroyed).
  void ForgetScene() {
    sink_.ForgetScene();
    head_.ForgetScene();
  }
  // One tick while paused; false when the run has ended.
  bool Step() { return timer_.Step(); }
  HeadPresentation& Head() { return head_; }
  machine::SimulationTimer& Timer() { return timer_; }
  const std::string& SpeedText() const { return speedText_; }
  std::function<void(const std::string&)> onSpeedText;
  std::function<void()> onFinished;
  int DisplayFlags() const { return displayFlags_; }
  // Shows the head with other display flags (tool, spindle) and redraws.
  void SetDisplayFlags(int flags);
  // A part of the head met the piece or a clamp during this run (with collision detection on).
  bool CollisionFound() const { return collisionFound_; }

  // The machine-path lines of `moves` shown (replacing earlier ones); Hide removes them.
  void ShowMachinePath(const std::vector<CToolMove>& moves, bool highlighted, bool axisStubs);
  void HideMachinePath();
  const Handle(MachinePathPresentation)& PathLines() const { return path_; }

 private:
  void Redraw();
  void TestCollisions();
  CCAMDoc& doc_;
  Handle(AIS_InteractiveContext) context_;
  Handle(V3d_View) view_;
  PresentationSink sink_;
  HeadPresentation head_;
  machine::SimulationTimer timer_;
  Handle(MachinePathPresentation) path_;
  std::string speedText_, liveText_;
  QTimer linkTimer_;
  int displayFlags_ = HeadPresentation::kShowTool | HeadPresentation::kShowSpindle;
  bool collisionFound_ = false, collisionTold_ = false;
};

// Play, pause, stop, a single step and the step slider (1..10), with the speed text beside them.
class SimulationBar : public QWidget {
  Q_OBJECT
 public:
  SimulationBar(CCAMDoc& doc, SimulationPresenter& presenter, QWidget* parent = nullptr);
  QToolButton* PlayButton() const { return play_; }
  QToolButton* PauseButton() const { return pause_; }
  QToolButton* StopButton() const { return stop_; }
  QToolButton* StepButton() const { return step_; }
  QSlider* StepSlider() const { return slider_; }
  QLabel* SpeedLabel() const { return speed_; }
  // The buttons' enabled and checked states from the document's command rules.
  void UpdateStates();

 private:
  CCAMDoc& doc_;
  SimulationPresenter& presenter_;
  QToolButton *play_, *pause_, *stop_, *step_;
  QSlider* slider_;
  QLabel* speed_;
};

// The simulation of the document in its 3D view: the machine's commands put into the document's
// table, a presenter over the view's context that lives as long as the view, and the bar below
// the view in `layout`.
SimulationBar* AttachSimulation(CCAMDoc& doc, view3d::CCAMOpenCascadeView& view, QBoxLayout& layout);

// The dialog in which the simulate command moves the head at one machining by hand: opened and
// closed through these (set by the wizard's commands), for every document with a simulation.
void SetHeadPositionDialog(std::function<void(CCAMDoc&)> open, std::function<void()> close);

}  // namespace ui
