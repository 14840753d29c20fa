#pragma once
// A piece of a sample profile, its solid (the profile's extrusion) and tool bodies cut out of it;
// a prepared run with the sample tool table and MUtensa's tool choice.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../ldt/ldt_test_support.h"
#include "core/settings.h"
#include "core/settings_tables.h"
#include "profiles/bar_shape.h"
#include "profiles/qprofile.h"
#include "libs/utilities/mutensa/mutensa.h"
#include "platform/ui_service.h"
#include "recognition/recognition_run.h"
#include "recognition/shape_driver.h"

struct RecognitionFixture {
  // A bar of the profile `code` of the DXF series (SAMPLE: the rectangles).
  explicit RecognitionFixture(const std::string& name, const std::string& series = "SAMPLE",
                              const std::string& code = "RECT60X80", double length = 1000)
      : env(name) {
    for (const SettingKey& row : RecognitionSettingKeys()) ApplySettingDefault(row, *cpdata);
    cpdata->CadImportSettings.AutoRecogAutoHoles = 1;
    // End cuts only where a test asks for them.
    cpdata->CadImportSettings.AutoRecogCompleteCuts = 0;
    cpdata->CadImportSettings.AutoRecogCompleteCutModuleCuts = 0;
    cpdata->WorkFolders.WorkFolder = ldt_test::SamplesDir() + "/lav/";
    cpdata->MachineDescription.IdMachine = 2;
    auto ui = std::make_unique<platform::ScriptedUi>();
    boxes = ui.get();
    scoped = std::make_unique<platform::ScopedUi>(std::move(ui));
    bar.reset(ldt_test::NewProfileBar(series, code, length));
    skin = bar->solids->profileSolid;
    // The solid of the profile as a 3D import makes it: the section face extruded.
    auto* profile = static_cast<profiles::QProfile*>(bar->profile);
    EXPECT_EQ(profile->CompileOCC_ExtrudeSOLID(nullptr), 1);
    solid = bar->solids->profileSolid;
    tools = ldt_test::OneTool();
    auto d10 = std::make_unique<QUtensile>();
    d10->name = "D10";
    d10->kind = 1;
    d10->totalLength = 110;
    d10->AddSection(10, 40, QUtensile::kCutting);
    d10->angleHead = "None";
    tools.push_back(std::move(d10));
  }
  // Cuts a cylinder of diameter d from p along dir, `depth` long, out of the solid.
  void Drill(const gp_Pnt& p, const gp_Dir& dir, double d, double depth) {
    const TopoDS_Shape c = BRepPrimAPI_MakeCylinder(gp_Ax2(p, dir), d / 2, depth).Shape();
    solid = BRepAlgoAPI_Cut(solid, c).Shape();
  }
  // A pointed 90-degree countersink tool of diameter 16, enabled for recognition.
  void AddSinkTool() {
    auto sink = std::make_unique<QUtensile>();
    sink->name = "CS16";
    sink->kind = 2;
    sink->totalLength = 80;
    sink->AddSection(16, 8, QUtensile::kCutting);
    sink->AddSection(0, 0.05, QUtensile::kCutting);
    sink->AddSection(10, 40, QUtensile::kShank);
    tools.push_back(std::move(sink));
    cpdata->MachineName = "M1";
    WriteIniString(cpdata->RecognitionIniPath, "TOOLSDATA_M1", "CS16", "1 90 1 0 0");
  }
  recognition::RecognitionRun& Prepare() {
    run = std::make_unique<recognition::RecognitionRun>();
    run->PrepareRecognition(bar.get(), solid, 0, &tools);
    run->bestTool = &GetBestTool;
    run->options.toolTable = ldt_test::SamplesDir() + "/tools/TOOLS.TXT";
    return *run;
  }

  ldt_test::SampleEnvironment env;
  platform::ScriptedUi* boxes = nullptr;
  std::unique_ptr<platform::ScopedUi> scoped;
  std::unique_ptr<QBar> bar;
  TopoDS_Shape solid, skin;
  ToolArray tools;
  std::unique_ptr<recognition::RecognitionRun> run;
};

// A shape driver that keeps the calls and writes a one-line shape macro into `folder`.
class RecordingDriver : public recognition::ShapeDriver {
 public:
  explicit RecordingDriver(std::filesystem::path folder) : folder_(std::move(folder)) {}
  bool Available() const override { return true; }
  bool Init(const std::string&, double mill, const std::string&) override {
    calls.push_back("init " + std::to_string(static_cast<int>(mill)));
    return true;
  }
  bool RefPoint(double x, double y) override {
    calls.push_back("ref " + Point(x, y));
    return true;
  }
  bool IniPoint(double x, double y) override {
    calls.push_back("ini " + Point(x, y));
    return true;
  }
  std::string SeqBegin(const std::string& prefix) override {
    calls.push_back("begin " + prefix);
    return "CP0001";
  }
  bool SeqLine(double x, double y) override {
    calls.push_back("line");
    ends.emplace_back(x, y);
    return true;
  }
  bool SeqArc(int, double x, double y, double, double) override {
    calls.push_back("arc");
    ends.emplace_back(x, y);
    return true;
  }
  bool SeqEnd() override {
    std::ofstream(folder_ / "cp0001.lav") << "NAME CP0001\nINPUT ALPHALAV Rotation 0 0 360\nMAX_DRILL 10\n"
                                             "INSERT 0 0\nSTART 0 0 2\nLINE 10 0\nEND\n";
    return true;
  }
  std::vector<std::string> calls;
  std::vector<std::pair<double, double>> ends;

 private:
  static std::string Point(double x, double y) {
    return std::to_string(std::lround(x * 1000)) + " " + std::to_string(std::lround(y * 1000));
  }
  std::filesystem::path folder_;
};

// The shape with every face as a B-spline surface, as some exporters write cones.
inline TopoDS_Shape AsBSpline(const TopoDS_Shape& shape) {
  return BRepBuilderAPI_NurbsConvert(shape, Standard_True).Shape();
}

// The edges of the solid at height z whose ends lie within x0..x1, y0..y1.
inline std::vector<TopoDS_Edge> EdgesAt(const TopoDS_Shape& solid, double z, double x0, double x1, double y0, double y1) {
  std::vector<TopoDS_Edge> found;
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(solid, TopAbs_EDGE, edges);
  for (int i = 1; i <= edges.Extent(); ++i) {
    const TopoDS_Edge& e = TopoDS::Edge(edges(i));
    bool inside = true;
    for (const TopoDS_Vertex& v : {TopExp::FirstVertex(e), TopExp::LastVertex(e)}) {
      const gp_Pnt p = BRep_Tool::Pnt(v);
      inside = inside && std::fabs(p.Z() - z) < 1e-6 && p.X() > x0 && p.X() < x1 && p.Y() > y0 && p.Y() < y1;
    }
    if (inside) found.push_back(e);
  }
  return found;
}
