// The sketch through the program's own main window and 3D view: the ribbon's commands, clicks
// on the top face of a box piece, a shape machining with its shape file and LAV macro, finished
// as one undo step, whose solid takes the drawn area times the depth out of the piece.
#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <STEPControl_Writer.hxx>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <fstream>

#include "app/program_window.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "import3d/piece_import.h"
#include "model/geometry/machining_solid.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "tests/app/window_fixture.h"
#include "ui/main_frame.h"
#include "ui/model3d_commands.h"
#include "ui/properties_pane.h"
#include "platform/numbers.h"
#include "ui/ribbon_bar.h"
#include "ui/shell_document.h"
#include "ui/shape_page.h"
#include "ui/shape_wizard_opener.h"
#include "ui/cut_wizard_sheet.h"
#include "ui/simulation_view.h"
#include "ui/sketch_mode.h"
#include "ui/view3d_view.h"
#include "wizard/shape.h"
#include "wizard/sketch_shape.h"
#include "core/settings.h"
#include "machine/doc_machine.h"
#include "ui/options_sheet.h"
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QCheckBox>
#include <QTest>

namespace {

namespace fs = std::filesystem;

class SketchWindowTest : public app_test::WindowFixture {
 protected:
  // The program on a box piece of 1000 x 60 x 100 read from a STEP model, its view from above.
  void Start() {
    ASSERT_NO_FATAL_FAILURE(WindowFixture::Start());
    const fs::path model = root_ / "box.stp";
    STEPControl_Writer writer;
    writer.Transfer(BRepPrimAPI_MakeBox(1000, 100, 60).Shape(), STEPControl_AsIs);
    ASSERT_EQ(writer.Write(model.string().c_str()), IFSelect_RetDone);
    ASSERT_NO_FATAL_FAILURE(OpenPiece(model.string()));
    ASSERT_EQ(Doc().m_currentBar->isSolid, 1);
    ribbon_ = app_->MainFrame()->findChild<ui::CRibbonBar*>();
    ASSERT_NE(ribbon_, nullptr);
    QApplication::processEvents();
    Handle(V3d_View) v = view_->View();
    v->SetProj(0, 0, 1);
    v->SetUp(1, 0, 0);
    v->FitAll(0.05, false);
    const gp_Pnt top = Top();
    v->SetAt(top.X(), top.Y(), top.Z());
    v->SetSize(150);
    v->ZFitAll();
    v->Redraw();
  }
  CCAMDoc& Doc() { return *app_->Document()->Doc(); }
  ui::SketchMode& Sketch() { return *ui::WindowSketch(*ribbon_); }
  bool Enabled(int id) { return ribbon_->Router().State(&Doc(), id).enabled; }
  // A left click on the view where `p` shows.
  bool ClickAt(const gp_Pnt& p) {
    Standard_Integer x = 0, y = 0;
    view_->View()->Convert(p.X(), p.Y(), p.Z(), x, y);
    return view_->Modes().Click(view_->View(), x, y, false, false);
  }
  Bnd_Box PieceBox() {
    Bnd_Box box;
    BRepBndLib::Add(view_->Scene().PieceSolid()->Shape(), box);
    box.SetGap(0);
    return box;
  }
  // The top face's centre.
  gp_Pnt Top() {
    double x0, y0, z0, x1, y1, z1;
    PieceBox().Get(x0, y0, z0, x1, y1, z1);
    return gp_Pnt((x0 + x1) / 2, (y0 + y1) / 2, z1);
  }
  // The sketch plane chosen by a click on the top face.
  void ChoosePlane() {
    ASSERT_TRUE(Click(32988));
    ASSERT_EQ(Doc().m_nFunction, FUNCIONT_SKETCH_SELECT_PLANE);
    ASSERT_TRUE(ClickAt(Top()));
    ASSERT_EQ(Doc().m_nFunction, FUNCIONT_SKETCH_PICK);
    ASSERT_TRUE(Sketch().normal.IsEqual(gp::DZ(), 1e-9));
  }
  // Lines through the points (offsets from the top face's centre), back to the first one when
  // `closed`.
  void DrawPath(const std::vector<std::pair<double, double>>& at, bool closed) {
    ASSERT_TRUE(Click(32995));
    ASSERT_EQ(Doc().m_nFunction, FUNCTION_SKETCH_DRAW_LINE);
    const gp_Pnt c = Top();
    const size_t before = Sketch().segments.size();
    const size_t clicks = closed ? at.size() + 1 : at.size();
    for (size_t i = 0; i < clicks; ++i) {
      const auto& [dx, dy] = at[i % at.size()];
      ASSERT_TRUE(ClickAt(gp_Pnt(c.X() + dx, c.Y() + dy, c.Z()))) << i;
    }
    ASSERT_EQ(Sketch().segments.size(), before + clicks - 1);
  }
  // The area a tool of radius r sweeps along the drawn open path: its length times the tool's
  // width, the two round ends, and at each corner of turn t the outer rounding sector less the
  // overlap on the inner side.
  double SweptArea(double r) {
    const auto& s = Sketch().segments;
    double area = M_PI * r * r;
    for (size_t i = 0; i < s.size(); ++i) {
      area += 2 * r * s[i].start.Distance(s[i].end);
      if (i == 0) continue;
      const gp_Vec a(s[i - 1].start, s[i - 1].end), b(s[i].start, s[i].end);
      const double t = a.Angle(b);
      area += r * r * (t / 2 - std::tan(t / 2));
    }
    return area;
  }
  // The volume the machining's solid takes out of the piece's solid; the cut piece must be valid.
  double RemovedVolume(QCut& cut) {
    MachiningShapes shapes;
    MachiningBuildOptions filled;
    filled.filled = 1;
    EXPECT_EQ(CompileOCC(cut, shapes, nullptr, filled).status, MachiningBuild::Built);
    double removed = 0;
    const TopoDS_Shape machined =
        BuildMachinedPiece(import3d::BarSolid(*Doc().m_currentBar), {&shapes}, &removed);
    EXPECT_FALSE(machined.IsNull());
    EXPECT_TRUE(BRepCheck_Analyzer(machined).IsValid());
    return removed;
  }

  // A tool of one cutting section in the document's list.
  void AddTool(const std::string& name, int kind, double diameter) {
    auto tool = std::make_unique<QUtensile>(&Doc());
    tool->name = name;
    tool->kind = kind;
    tool->AddSection(diameter, 20, QUtensile::kCutting);
    tool->totalLength = 80;
    Doc().m_tools.push_back(std::move(tool));
    // A blade is ticked for recognition in the machine's tool data.
    if (kind == 3) platform::IniWriteString(cpdata->RecognitionIniPath, "TOOLSDATA_" + cpdata->MachineName, name, "1");
  }
  std::string ShpFile() {
    return platform::ResolveCase(platform::ToHostPath(cpdata->WorkFolders.ShpFolder + Sketch().shapeName + ".shp"));
  }
  // The tool diameter the shape file was written for, thousandths of a millimetre.
  int32_t ShapeToolDiameter() {
    std::ifstream in(ShpFile());
    wizard::CShape shape(0);
    EXPECT_TRUE(wizard::ReadShapeEntity(in, shape));
    return shape.toolDiameter;
  }
  // The view looking at the piece from `proj`, `at` in the middle.
  void Look(const gp_Dir& proj, const gp_Dir& up, const gp_Pnt& at) {
    Handle(V3d_View) v = view_->View();
    v->SetProj(proj.X(), proj.Y(), proj.Z());
    v->SetUp(up.X(), up.Y(), up.Z());
    v->SetAt(at.X(), at.Y(), at.Z());
    v->SetSize(300);
    v->ZFitAll();
    v->Redraw();
  }

  ui::CRibbonBar* ribbon_ = nullptr;
};

// The first sketch asks once to accept the shapes' message; Cancel starts nothing.
TEST_F(SketchWindowTest, TheFirstSketchAsksOnce) {
  Start();
  const std::string ini = cpdata->IniPath;
  platform::IniWriteString(ini, "SHAPE", "ACCEPTED", "0");
  const size_t undo = Doc().UndoDepth();
  QTimer::singleShot(0, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
  });
  ASSERT_TRUE(Click(32988));
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
  EXPECT_EQ(platform::IniReadInt(ini, "SHAPE", "ACCEPTED", 0), 0);
  EXPECT_EQ(Doc().UndoDepth(), undo);
  QTimer::singleShot(0, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
  });
  ASSERT_TRUE(Click(32988));
  EXPECT_EQ(Doc().m_nFunction, FUNCIONT_SKETCH_SELECT_PLANE);
  EXPECT_EQ(platform::IniReadInt(ini, "SHAPE", "ACCEPTED", 0), 1);
  ASSERT_TRUE(Click(33020));
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
}

// A closed rectangle, then an open contour of 15 segments: each becomes a shape machining with
// its files, finished as one undo step; each solid takes the tool's swept area times the depth
// out of the box.
TEST_F(SketchWindowTest, ContoursDrawnOnAFaceBecomeShapeMachinings) {
  Start();
  platform::IniWriteString(cpdata->IniPath, "SHAPE", "ACCEPTED", "1");
  std::vector<std::pair<double, double>> zigzag;
  for (int i = 0; i <= 15; ++i) zigzag.emplace_back(-90 + 12 * i, i % 2 ? 5 : -5);
  const struct {
    const char* name;
    std::vector<std::pair<double, double>> points;
    bool closed;
  } cases[] = {
      {"rectangle", {{-40, -20}, {40, -20}, {40, 25}, {-40, 25}}, true},
      {"fifteen segments", zigzag, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t cuts = Doc().m_currentBar->cuts.size();
    const size_t undo = Doc().UndoDepth();
    ChoosePlane();
    DrawPath(c.points, c.closed);
    const size_t drawn = Sketch().segments.size();
    const double r = 5;  // the largest shape diameter of the sample's settings, 10
    const double swept = SweptArea(r);
    double outline = 2 * M_PI * r;
    for (const ui::SketchSeg& s : Sketch().segments) outline += 2 * s.start.Distance(s.end);
    EXPECT_TRUE(Enabled(32999));
    ASSERT_TRUE(Click(32999));
    ASSERT_EQ(Doc().m_nFunction, FUNCTION_SKETCH_PREVIEW);
    ASSERT_EQ(Doc().m_currentBar->cuts2.size(), 1u);
    // Every segment is in the shape, whatever their number.
    EXPECT_EQ(Sketch().ordered.size(), drawn);
    EXPECT_EQ(Sketch().toolDiameter, 10);
    // The shape file in the shape folder, its LAV macro in the special folder.
    const std::string name = Sketch().shapeName;
    ASSERT_FALSE(name.empty());
    EXPECT_TRUE(fs::exists(platform::ResolveCase(platform::ToHostPath(cpdata->WorkFolders.ShpFolder + name + ".shp"))));
    EXPECT_TRUE(fs::exists(platform::ResolveCase(
        platform::ToHostPath(cpdata->WorkFolders.SpecialFolder + platform::ToLower(name) + ".lav"))));
    ASSERT_TRUE(Click(32996));
    EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
    EXPECT_TRUE(Doc().m_currentBar->cuts2.empty());
    ASSERT_EQ(Doc().m_currentBar->cuts.size(), cuts + 1);
    EXPECT_EQ(Doc().UndoDepth(), undo + 1);
    // From 3 above the face down to 11 below it: 11 of it in the box. Shape files keep
    // thousandths of a millimetre: the outline may move by that much along its whole length.
    // Along the closed 80 x 45 rectangle the groove lies between the outer side, rounded at
    // the corners, and the inner one.
    const double area = c.closed ? 90 * 55 - (4 - M_PI) * r * r - 70 * 35 : swept;
    const double removed = RemovedVolume(*Doc().m_currentBar->cuts.back());
    EXPECT_NEAR(removed, area * 11, outline * 0.001 * 11);
  }
  // Undo takes the last sketch's machining away again.
  const size_t cuts = Doc().m_currentBar->cuts.size();
  ASSERT_TRUE(Click(57643));
  EXPECT_EQ(Doc().m_currentBar->cuts.size(), cuts - 1);
}


// The preview's commands: sides rewrite the shape file, a path reversed twice runs as before,
// closing an L adds the closing line and starts in the middle of its first side, back to the
// sketch gives the drawn segments again, the right button ends a drawing command, and abort
// drops the pending machining but keeps the sketch's undo step.
TEST_F(SketchWindowTest, PreviewCommandsEditTheShape) {
  Start();
  platform::IniWriteString(cpdata->IniPath, "SHAPE", "ACCEPTED", "1");
  const size_t cuts = Doc().m_currentBar->cuts.size();
  const size_t undo = Doc().UndoDepth();
  ChoosePlane();
  DrawPath({{-40, 0}, {40, 0}, {40, 20}}, false);
  // The right button ends the lines, back to picking.
  view_->Modes().RightButton(Doc().m_nFunction);
  EXPECT_EQ(Doc().m_nFunction, FUNCIONT_SKETCH_PICK);
  // A picked segment is turned round by the reversal, the others stay.
  const gp_Pnt corner = Sketch().segments.front().end, last = Sketch().segments.back().end;
  ASSERT_TRUE(ClickAt(gp_Pnt((corner.XYZ() + last.XYZ()) / 2)));
  ASSERT_TRUE(Click(1969));
  EXPECT_LT(Sketch().segments.back().start.Distance(last), 1e-9);
  ASSERT_TRUE(ClickAt(gp_Pnt((corner.XYZ() + last.XYZ()) / 2)));
  ASSERT_TRUE(Click(1969));
  EXPECT_LT(Sketch().segments.back().end.Distance(last), 1e-9);
  // The details show the picked segment; an edit there moves it.
  ASSERT_TRUE(ClickAt(gp_Pnt((corner.XYZ() + last.XYZ()) / 2)));
  ASSERT_TRUE(Click(33022));
  auto* pane = app_->MainFrame()->findChild<ui::CCAMPropertiesPane*>();
  ASSERT_NE(pane, nullptr);
  ASSERT_NE(pane->Shown(), nullptr);
  EXPECT_NEAR(pane->Shown()->x2, last.X(), 1e-9);
  ASSERT_TRUE(pane->Edit(5, platform::FormatGeneral(last.Y() + 1, 12)));
  EXPECT_NEAR(Sketch().segments.back().end.Y(), last.Y() + 1, 1e-3);
  ASSERT_TRUE(pane->Edit(5, platform::FormatGeneral(last.Y(), 12)));
  EXPECT_NEAR(Sketch().segments.back().end.Y(), last.Y(), 1e-3);
  const gp_Pnt first = Sketch().segments.front().start;
  ASSERT_TRUE(Click(32999));
  ASSERT_EQ(Doc().m_nFunction, FUNCTION_SKETCH_PREVIEW);
  const auto shapeSide = [this] {
    std::ifstream in(platform::ResolveCase(platform::ToHostPath(cpdata->WorkFolders.ShpFolder + Sketch().shapeName + ".shp")));
    int count = 0, tool = 0, exact = 0, side = -9;
    in >> count >> tool >> exact >> side;
    return side;
  };
  EXPECT_EQ(shapeSide(), 0);
  EXPECT_TRUE(ribbon_->Router().State(&Doc(), 33002).checked);
  for (const auto& [id, side] : {std::pair{33001, 1}, {33003, -1}, {33002, 0}}) {
    ASSERT_TRUE(Click(id));
    EXPECT_EQ(shapeSide(), side) << id;
    EXPECT_TRUE(ribbon_->Router().State(&Doc(), id).checked) << id;
    EXPECT_EQ(Doc().m_currentBar->cuts2.size(), 1u);
  }
  ASSERT_TRUE(Click(1969));
  EXPECT_LT(Sketch().ordered.front().start.Distance(last), 1e-9);
  ASSERT_TRUE(Click(1969));
  EXPECT_LT(Sketch().ordered.front().start.Distance(first), 1e-9);
  EXPECT_EQ(Doc().m_currentBar->cuts2.size(), 1u);
  // Closing: the line back to the start, the start moved to the middle of the first side.
  ASSERT_TRUE(Click(1970));
  ASSERT_EQ(Doc().m_nFunction, FUNCTION_SKETCH_PREVIEW);
  const gp_Pnt middle((first.XYZ() + corner.XYZ()) / 2);
  EXPECT_LT(Sketch().referencePoint.Distance(middle), 1e-9);
  ASSERT_EQ(Sketch().ordered.size(), 4u);
  EXPECT_LT(Sketch().ordered.front().start.Distance(middle), 1e-9);
  EXPECT_LT(Sketch().ordered.back().end.Distance(middle), 1e-9);
  // Back to the sketch: the segments of the closed path again.
  ASSERT_TRUE(Click(33021));
  EXPECT_EQ(Doc().m_nFunction, FUNCIONT_SKETCH_PICK);
  EXPECT_EQ(Sketch().segments.size(), 4u);
  EXPECT_TRUE(Doc().m_currentBar->cuts2.empty());
  ASSERT_TRUE(Click(32999));
  ASSERT_TRUE(Click(33020));
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_NONE);
  EXPECT_TRUE(Doc().m_currentBar->cuts2.empty());
  EXPECT_EQ(Doc().m_currentBar->cuts.size(), cuts);
  // The sketch's step, and one for each edit in the properties pane.
  EXPECT_EQ(Doc().UndoDepth(), undo + 3);
}

// An arc through three clicks goes to the shape file as one arc about its centre.
TEST_F(SketchWindowTest, ArcThroughThreeClicks) {
  Start();
  platform::IniWriteString(cpdata->IniPath, "SHAPE", "ACCEPTED", "1");
  ChoosePlane();
  ASSERT_TRUE(Click(33004));
  ASSERT_EQ(Doc().m_nFunction, FUNCTION_SKETCH_DRAW_ARC);
  const gp_Pnt c = Top();
  for (const auto& [dx, dy] : {std::pair{-30.0, 0.0}, {0.0, 30.0}, {30.0, 0.0}})
    ASSERT_TRUE(ClickAt(gp_Pnt(c.X() + dx, c.Y() + dy, c.Z())));
  // Without Shift the arc ends the command.
  EXPECT_EQ(Doc().m_nFunction, FUNCIONT_SKETCH_PICK);
  ASSERT_EQ(Sketch().segments.size(), 1u);
  EXPECT_EQ(Sketch().segments[0].kind, ui::kSketchArc);
  ASSERT_TRUE(Click(32999));
  ASSERT_EQ(Doc().m_nFunction, FUNCTION_SKETCH_PREVIEW);
  std::ifstream in(platform::ResolveCase(platform::ToHostPath(cpdata->WorkFolders.ShpFolder + Sketch().shapeName + ".shp")));
  wizard::CShape shape(0);
  ASSERT_TRUE(wizard::ReadShapeEntity(in, shape));
  ASSERT_EQ(shape.entities.size(), 1u);
  const wizard::CShapeEntity& arc = shape.entities[0];
  EXPECT_EQ(arc.kind, wizard::kShapeArc);
  // The circle through the three clicked points, its radius and sweep in thousandths.
  const ui::SketchSeg& drawn = Sketch().ordered.front();
  GC_MakeArcOfCircle circle(drawn.start, drawn.third, drawn.end);
  ASSERT_TRUE(circle.IsDone());
  const Handle(Geom_Circle) geometry = Handle(Geom_Circle)::DownCast(circle.Value()->BasisCurve());
  ASSERT_FALSE(geometry.IsNull());
  EXPECT_NEAR(std::hypot(arc.x - arc.centreX, arc.y - arc.centreY), geometry->Radius() * 1000, 2);
  const double sweep = (circle.Value()->LastParameter() - circle.Value()->FirstParameter()) * 180 / M_PI;
  EXPECT_NEAR(std::abs(arc.sweep), sweep * 1000, 10);
  // From left through the top to the right, seen from above: clockwise.
  EXPECT_LT(arc.sweep, 0);
  ASSERT_TRUE(Click(33020));
}

// A segment that the contour does not reach is left out of the shape with a word to the user,
// and comes back with the others when the user goes back to the sketch.
TEST_F(SketchWindowTest, AStraySegmentIsLeftOutNotLost) {
  Start();
  platform::IniWriteString(cpdata->IniPath, "SHAPE", "ACCEPTED", "1");
  ChoosePlane();
  DrawPath({{-40, -10}, {0, -10}, {0, 10}}, false);
  view_->Modes().RightButton(Doc().m_nFunction);
  DrawPath({{20, 10}, {40, 10}}, false);
  ASSERT_EQ(Sketch().segments.size(), 3u);
  const size_t boxes = ui_->Boxes().size();
  ASSERT_TRUE(Click(32999));
  ASSERT_EQ(Doc().m_nFunction, FUNCTION_SKETCH_PREVIEW);
  EXPECT_EQ(Sketch().ordered.size(), 2u);
  ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
  EXPECT_EQ(ui_->Boxes().back().text, GetMessageText("IDS_SKETCH_DISCONNECTED"));
  ASSERT_TRUE(Click(33021));
  EXPECT_EQ(Sketch().segments.size(), 3u);
  ASSERT_TRUE(Click(33020));
}

// Choosing the plane turns the head square to it and puts it 500 above the plane's centre.
TEST_F(SketchWindowTest, ChoosingThePlaneTurnsTheHead) {
  Start();
  platform::IniWriteString(cpdata->IniPath, "SHAPE", "ACCEPTED", "1");
  Doc().m_head.angle1 = 0;
  Doc().m_head.angle2 = 90;
  ChoosePlane();
  EXPECT_DOUBLE_EQ(Doc().m_head.angle1, view3d::GetBAngle(gp::DZ()));
  EXPECT_DOUBLE_EQ(Doc().m_head.angle2, view3d::GetCAngle(gp::DZ(), Doc().m_head.angle1));
  auto* shown = dynamic_cast<ui::SimulationPresenter*>(machine::MachineOf(Doc()).Host());
  ASSERT_NE(shown, nullptr);
  const gp_Pnt p = Sketch().origin.Translated(gp_Vec(0, 0, 500));
  EXPECT_NEAR(shown->Head().Pose().x, p.X(), 1e-9);
  EXPECT_NEAR(shown->Head().Pose().y, p.Z(), 1e-9);
  EXPECT_NEAR(shown->Head().Pose().z, -p.Y(), 1e-9);
  ASSERT_TRUE(Click(33020));
}

// The depth from a picked vertex: the bottom corner of the box, 60 below the top face, gives the
// machining a Z repetition ending 60 down; trimming an arc is refused with a word, a line not.
TEST_F(SketchWindowTest, DepthFromAVertexAndTrim) {
  Start();
  platform::IniWriteString(cpdata->IniPath, "SHAPE", "ACCEPTED", "1");
  ChoosePlane();
  const gp_Pnt c = Top();
  ASSERT_TRUE(Click(33004));
  for (const auto& [dx, dy] : {std::pair{-30.0, 0.0}, {0.0, 30.0}, {30.0, 0.0}})
    ASSERT_TRUE(ClickAt(gp_Pnt(c.X() + dx, c.Y() + dy, c.Z())));
  DrawPath({{30, 0}, {30, -20}}, false);
  view_->Modes().RightButton(Doc().m_nFunction);
  size_t boxes = ui_->Boxes().size();
  ASSERT_TRUE(ClickAt(gp_Pnt(c.X() + 30, c.Y() - 10, c.Z())));
  ASSERT_TRUE(Click(32997));
  EXPECT_EQ(ui_->Boxes().size(), boxes);
  ASSERT_TRUE(ClickAt(gp_Pnt(c.X(), c.Y() + 30, c.Z())));
  ASSERT_TRUE(Click(32997));
  ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
  EXPECT_EQ(ui_->Boxes().back().text, GetMessageText("IDS_TRIM_NOT_MANAGED_YET"));
  EXPECT_EQ(Sketch().segments.size(), 2u);
  // Blade leads need a plane that crosses the piece's axis: on the top face nothing happens.
  boxes = ui_->Boxes().size();
  ASSERT_TRUE(Click(33025));
  EXPECT_FALSE(Sketch().blade);
  EXPECT_EQ(ui_->Boxes().size(), boxes);
  EXPECT_EQ(Sketch().segments.size(), 2u);
  ASSERT_TRUE(Click(32999));
  ASSERT_EQ(Doc().m_currentBar->cuts2.size(), 1u);
  ASSERT_TRUE(Click(1971));
  ASSERT_EQ(Doc().m_nFunction, FUNCTION_SKETCH_Z_PICK);
  double x0, y0, z0, x1, y1, z1;
  PieceBox().Get(x0, y0, z0, x1, y1, z1);
  const gp_Pnt corner(x1, y0, z0);
  Look(gp_Dir(1, -1, 1), gp_Dir(0, 0, 1), corner);
  ASSERT_TRUE(ClickAt(corner));
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_SKETCH_PREVIEW);
  ASSERT_EQ(Doc().m_currentBar->cuts2.size(), 1u);
  EXPECT_NEAR(Doc().m_currentBar->cuts2.front()->depthRepeat.endV.offset, -(z1 - z0), 1e-6);
  ASSERT_TRUE(Click(33020));
}

// Blade leads on the end face of the box: in from above beside the start, out beside the end,
// each point brought along the piece's axis onto the plane; the shape then runs the blade's
// depth values, and the leads go again on the second press, those values staying.
TEST_F(SketchWindowTest, BladeLeadsOnAnEndFace) {
  Start();
  platform::IniWriteString(cpdata->IniPath, "SHAPE", "ACCEPTED", "1");
  double x0, y0, z0, x1, y1, z1;
  PieceBox().Get(x0, y0, z0, x1, y1, z1);
  const gp_Pnt end(x1, (y0 + y1) / 2, (z0 + z1) / 2);
  Look(gp::DX(), gp::DZ(), end);
  ASSERT_TRUE(Click(32988));
  ASSERT_TRUE(ClickAt(end));
  ASSERT_EQ(Doc().m_nFunction, FUNCIONT_SKETCH_PICK);
  ASSERT_TRUE(Sketch().normal.IsEqual(gp::DX(), 1e-9));
  ASSERT_TRUE(Click(32995));
  for (const auto& [dy, dz] : {std::pair{-20.0, -10.0}, {20.0, -10.0}, {20.0, 10.0}})
    ASSERT_TRUE(ClickAt(gp_Pnt(end.X(), end.Y() + dy, end.Z() + dz)));
  view_->Modes().RightButton(Doc().m_nFunction);
  ASSERT_EQ(Sketch().segments.size(), 2u);
  const gp_Pnt s = Sketch().segments.front().start, e = Sketch().segments.back().end;
  // Without a blade among the tools nothing is added.
  auto& tools = Doc().m_tools;
  tools.erase(std::remove_if(tools.begin(), tools.end(), [](const auto& t) { return t->kind == 3; }), tools.end());
  size_t boxes = ui_->Boxes().size();
  ASSERT_TRUE(Click(33025));
  ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
  EXPECT_EQ(ui_->Boxes().back().text, GetMessageText("IDS_BLADE_TOOL_NOT_FOUND"));
  EXPECT_FALSE(Sketch().blade);
  EXPECT_EQ(Sketch().segments.size(), 2u);
  AddTool("BLADE 300", 3, 300);
  ASSERT_TRUE(Click(33025));
  EXPECT_TRUE(ribbon_->Router().State(&Doc(), 33025).checked);
  EXPECT_EQ(Sketch().shapeToolName, "BLADE 300");
  const auto& seg = Sketch().segments;
  ASSERT_EQ(seg.size(), 6u);
  const double high = Doc().m_currentBar->W() + 150 + 10;
  const gp_Pnt p(x1, s.Y() + 153, s.Z()), q(x1, s.Y() + 153, high);
  const gp_Pnt p2(x1, e.Y() - 153, e.Z()), q2(x1, e.Y() - 153, high);
  const struct {
    int kind;
    gp_Pnt from, to;
  } expected[] = {{ui::kSketchLeadIn, q, p}, {ui::kSketchLeadIn, p, s}, {ui::kSketchLine, s, seg[2].end},
                  {ui::kSketchLine, seg[3].start, e}, {ui::kSketchLeadOut, e, p2}, {ui::kSketchLeadOut, p2, q2}};
  for (size_t i = 0; i < seg.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seg[i].kind, expected[i].kind);
    EXPECT_LT(seg[i].start.Distance(expected[i].from), 1e-9);
    EXPECT_LT(seg[i].end.Distance(expected[i].to), 1e-9);
  }
  EXPECT_LT(Sketch().startPoint.Distance(q), 1e-9);
  // The shape runs the whole chain with the blade's depth: two passes from 0 to 0.
  ASSERT_TRUE(Click(32999));
  ASSERT_EQ(Doc().m_currentBar->cuts2.size(), 1u);
  EXPECT_EQ(Sketch().ordered.size(), 6u);
  const QCut& cut = *Doc().m_currentBar->cuts2.front();
  EXPECT_EQ(cut.depthRepeat.countV.offset, 2.0);
  EXPECT_EQ(cut.depthRepeat.start.offset, 0.0);
  EXPECT_EQ(cut.depthRepeat.endV.offset, 0.0);
  // Off again: the drawn segments alone, starting where they did.
  ASSERT_TRUE(Click(33021));
  ASSERT_TRUE(Click(33025));
  EXPECT_FALSE(Sketch().blade);
  EXPECT_TRUE(Sketch().shapeToolName.empty());
  ASSERT_EQ(Sketch().segments.size(), 2u);
  EXPECT_LT(Sketch().startPoint.Distance(s), 1e-9);
  EXPECT_EQ(Sketch().bladeZCount, 2.0);
  ASSERT_TRUE(Click(33020));
}

// The tool command hands the pending shape machining to the cut wizard. When the wizard finishes,
// the shape file is written again with the tool chosen there and the machining made anew; when
// it is cancelled, the machining is put back as it was; without a wizard the preview stays.
TEST_F(SketchWindowTest, ShapeToolHandsTheShapeToTheWizard) {
  Start();
  platform::IniWriteString(cpdata->IniPath, "SHAPE", "ACCEPTED", "1");
  ChoosePlane();
  DrawPath({{-40, 0}, {40, 0}, {40, 20}}, false);
  ASSERT_TRUE(Click(32999));
  ASSERT_TRUE(Enabled(33000));
  const auto Tool = [this] { return ribbon_->Router().Trigger(&Doc(), 33000); };
  // No wizard: back in the preview with the same machining.
  wizard::SetShapeWizardOpener(nullptr);
  QCut* before = Doc().m_currentBar->cuts2.front();
  ASSERT_TRUE(Tool());
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_SKETCH_PREVIEW);
  ASSERT_EQ(Doc().m_currentBar->cuts2.size(), 1u);
  std::function<void(bool)> ended;
  QCut* edited = nullptr;
  int modeWhileOpen = -1;
  wizard::SetShapeWizardOpener([&](CCAMDoc& doc, QCut& cut, std::function<void(bool)> done) {
    edited = &cut;
    modeWhileOpen = doc.m_nFunction;
    ended = std::move(done);
    return true;
  });
  const struct {
    const char* name;
    bool finished;
    double diameter;  // of the tool the wizard gives the machining
    int32_t shapeTool;  // the shape file's tool diameter afterwards, thousandths
  } cases[] = {{"cancelled", false, 16, 10000}, {"finished", true, 16, 16000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    before = Doc().m_currentBar->cuts2.front();
    const double endDepth = before->depthRepeat.endV.offset;
    ASSERT_TRUE(Tool());
    ASSERT_EQ(edited, before);
    EXPECT_EQ(modeWhileOpen, FUNCTION_LAV);
    EXPECT_FALSE(Enabled(33000));
    edited->depthRepeat.endV.offset = endDepth - 5;
    edited->tools[0].diameter = c.diameter;
    edited->noToolFlag = 0;
    edited->toolCount = 1;
    ended(c.finished);
    EXPECT_EQ(Doc().m_nFunction, FUNCTION_SKETCH_PREVIEW);
    ASSERT_EQ(Doc().m_currentBar->cuts2.size(), 1u);
    EXPECT_EQ(Doc().m_currentBar->cuts2.front()->depthRepeat.endV.offset, endDepth);
    EXPECT_EQ(ShapeToolDiameter(), c.shapeTool);
  }
  ui::InstallShapeWizardOpener();
  // A shape of the rear while the piece faces the front: the piece must be turned first.
  Doc().m_currentBar->cuts2.front()->forcedSide = 2;
  ASSERT_EQ(Doc().m_currentBar->cuts2.front()->GetWorkSideAngle(), 180);
  const size_t boxes = ui_->Boxes().size();
  ASSERT_TRUE(Tool());
  ASSERT_EQ(ui_->Boxes().size(), boxes + 1);
  EXPECT_EQ(ui_->Boxes().back().text, GetMessageText("IDS_OCCORRE_RUOTARE_PEZZO"));
  EXPECT_EQ(Doc().m_nFunction, FUNCTION_SKETCH_PREVIEW);
  ASSERT_TRUE(Click(33020));
}

// The tool command from the ribbon opens the machining wizard on the shape's tool alone, with
// Finish as its only wizard button. Escape leaves the shape as it was; Finish writes the shape
// file again for the chosen tool, which the machining keeps through a side change and into the
// piece. Neither touches the piece's machinings or its undo list.
TEST_F(SketchWindowTest, ShapeToolWizardFromTheRibbon) {
  Start();
  platform::IniWriteString(cpdata->IniPath, "SHAPE", "ACCEPTED", "1");
  AddTool("MILL 6", 0, 6);
  AddTool("MILL 8", 0, 8);
  ChoosePlane();
  DrawPath({{-40, 0}, {40, 0}, {40, 20}}, false);
  ASSERT_TRUE(Click(32999));
  const size_t cuts = Doc().m_currentBar->cuts.size();
  const size_t undo = Doc().UndoDepth();
  const struct {
    const char* name;
    bool finish;
    int32_t shapeTool;  // thousandths of a millimetre
    const char* tool;   // of the pending machining afterwards, null: none
  } cases[] = {{"escape", false, 10000, nullptr}, {"finish", true, 8000, "MILL 8"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Click(33000));
    ui::CCutWizard* sheet = ui::OpenedCutWizard();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(Doc().m_nFunction, FUNCTION_LAV);
    EXPECT_EQ(sheet->Model().Pages().size(), 1u);
    EXPECT_FALSE(sheet->findChild<QPushButton*>("Back")->isEnabled());
    EXPECT_FALSE(sheet->findChild<QPushButton*>("Next")->isEnabled());
    EXPECT_TRUE(sheet->findChild<QPushButton*>("Finish")->isEnabled());
    // The shape has no tool yet: the box says so; the user clears it and picks the 8 mm mill.
    auto* noTool = sheet->findChild<QCheckBox*>("NoTool");
    ASSERT_TRUE(noTool->isChecked());
    noTool->setChecked(false);
    auto* tools = sheet->findChild<QTableWidget*>("Tools");
    const auto found = tools->findItems("MILL 8", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    tools->selectRow(found.front()->row());
    if (c.finish) sheet->findChild<QPushButton*>("Finish")->click();
    else QTest::keyClick(sheet, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ui::OpenedCutWizard(), nullptr);
    EXPECT_EQ(Doc().m_nFunction, FUNCTION_SKETCH_PREVIEW);
    ASSERT_EQ(Doc().m_currentBar->cuts2.size(), 1u);
    const QCut& pending = *Doc().m_currentBar->cuts2.front();
    EXPECT_EQ(pending.noToolFlag, c.tool ? 0 : 1);
    if (c.tool) EXPECT_EQ(pending.tools[0].name, c.tool);
    EXPECT_EQ(ShapeToolDiameter(), c.shapeTool);
    EXPECT_EQ(Doc().m_currentBar->cuts.size(), cuts);
    EXPECT_EQ(Doc().UndoDepth(), undo);
  }
  // A side change makes the shape again for the same tool.
  ASSERT_TRUE(Click(33001));
  EXPECT_EQ(ShapeToolDiameter(), 8000);
  EXPECT_EQ(Doc().m_currentBar->cuts2.front()->tools[0].name, "MILL 8");
  ASSERT_TRUE(Click(32996));
  ASSERT_EQ(Doc().m_currentBar->cuts.size(), cuts + 1);
  EXPECT_EQ(Doc().m_currentBar->cuts.back()->tools[0].name, "MILL 8");
}

// The options sheet's shape page from the ribbon: the folder gets its final backslash, the
// combo offers the tools that mill (no drills, blades or taps), and the chosen tool's diameter
// becomes the largest shape diameter; a default tool that is not in the list stays and keeps the
// diameter. The keys are written to their INI files.
TEST_F(SketchWindowTest, ShapeOptionsPage) {
  Start();
  AddTool("MILL 8", 0, 8);
  AddTool("DRILL 5", 1, 5);
  AddTool("BLADE 300", 3, 300);
  AddTool("TAP M6", 4, 6);
  const fs::path folder = root_ / "shapes";
  const struct {
    const char* name;
    std::string before;  // the default tool when the sheet opens
    const char* chosen;  // null: the combo left as it opens
    std::string after;
    double diameter;
  } cases[] = {{"a tool of the list", "", "MILL 8", "MILL 8", 8}, {"an unknown tool", "OLD TOOL", nullptr, "OLD TOOL", 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cpdata->CadImportSettings.ShapeDefaultTool = c.before;
    cpdata->CadImportSettings.ShapeMaxDiam = 12;
    bool shown = false;
    QStringList offered;
    QTimer::singleShot(0, [&] {
      auto* sheet = qobject_cast<ui::CPreferenzeSheet*>(QApplication::activeModalWidget());
      if (!sheet) return;
      ui::COptionsPage* page = sheet->PageOf("RIB_LAV_SHAPE");
      if (!page) return sheet->reject();
      sheet->Tabs()->setCurrentWidget(page);
      auto* tools = page->findChild<QComboBox*>("1452");
      auto* path = page->findChild<QLineEdit*>("1339");
      auto* prefix = page->findChild<QLineEdit*>("1403");
      if (!tools || !path || !prefix) return sheet->reject();
      shown = true;
      for (int i = 0; i < tools->count(); ++i) offered << tools->itemText(i);
      path->setText(QString::fromStdString(folder.string()));
      prefix->setText("SK");
      if (c.chosen) tools->setCurrentIndex(tools->findText(c.chosen));
      sheet->accept();
    });
    ASSERT_TRUE(Click(32841));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(offered.contains("MILL 8"));
    for (const char* refused : {"DRILL 5", "BLADE 300", "TAP M6"}) EXPECT_FALSE(offered.contains(refused)) << refused;
    EXPECT_EQ(cpdata->WorkFolders.ShpFolder, folder.string() + "\\");
    EXPECT_EQ(cpdata->CadImportSettings.ShapePrefix, "SK");
    EXPECT_EQ(cpdata->CadImportSettings.ShapeDefaultTool, c.after);
    EXPECT_EQ(cpdata->CadImportSettings.ShapeMaxDiam, c.diameter);
    EXPECT_EQ(platform::IniReadString(cpdata->IniPath, "CAM", "SHP_DIR", ""), folder.string() + "\\");
    EXPECT_EQ(platform::IniReadString(cpdata->RecognitionIniPath, "SHAPE", "PREFIX", ""), "SK");
    EXPECT_EQ(platform::IniReadString(cpdata->RecognitionIniPath, "SHAPE", "DEFAULT_TOOL", ""), c.after);
  }
}

}  // namespace
