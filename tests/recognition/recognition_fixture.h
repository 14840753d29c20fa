#pragma once
// A piece of a sample profile, its solid (the profile's extrusion) and tool bodies cut out of it;
// a prepared run with the sample tool table and MUtensa's tool choice.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <gp_Ax2.hxx>

#include <memory>
#include <string>

#include "../ldt/ldt_test_support.h"
#include "core/settings_tables.h"
#include "profiles/bar_shape.h"
#include "profiles/qprofile.h"
#include "libs/utilities/mutensa/mutensa.h"
#include "platform/ui_service.h"
#include "recognition/recognition_run.h"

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
