#pragma once
// Shared by the recognition benchmarks: a 6 m bar of 60 x 80 on the sample environment, the
// recognition settings at their defaults, its solid with the features cut out of it, a run
// prepared on it, and the process's peak memory.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopTools_ListOfShape.hxx>
#include <sys/resource.h>

#include <string>

#include "core/settings_tables.h"
#include "libs/utilities/mutensa/mutensa.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "recognition/recognition_run.h"
#include "tests/ldt/ldt_test_support.h"

namespace bench_support {

struct RecognitionBar {
  // `lavFolder`: the work folder of the recognisers' macros.
  RecognitionBar(const char* name, const std::string& lavFolder) : env(name, false) {
    for (const SettingKey& row : RecognitionSettingKeys()) ApplySettingDefault(row, *cpdata);
    cpdata->WorkFolders.WorkFolder = lavFolder;
    bar.length = 6000;
    auto* p = new QProfileBase(&bar);
    p->ymin = 0, p->ymax = 80, p->zmin = 0, p->zmax = 60;
    bar.SetProfile(p);
    box = BRepPrimAPI_MakeBox(gp_Pnt(0, -60, 0), gp_Pnt(6000, 0, 80)).Shape();
    tools_ = ldt_test::OneTool();
  }
  // The solid: the bar's box less the features, in one cut.
  void CutOut(const TopTools_ListOfShape& features) {
    TopTools_ListOfShape args;
    args.Append(box);
    BRepAlgoAPI_Cut cut;
    cut.SetArguments(args);
    cut.SetTools(features);
    cut.Build();
    solid = cut.Shape();
  }
  // The run on the solid with the sample tool table.
  void Prepare(recognition::RecognitionRun& run) {
    run.PrepareRecognition(&bar, solid, 0, &tools_);
    run.bestTool = &GetBestTool;
    run.options.toolTable = ldt_test::SamplesDir() + "/tools/TOOLS.TXT";
  }
  ldt_test::SampleEnvironment env;
  QBar bar;
  TopoDS_Shape box, solid;
  ToolArray tools_;
};

inline long MaxRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace bench_support
