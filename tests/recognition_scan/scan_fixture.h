#pragma once
// The scan pipeline's fixture: a bar RECT60X80 (x 0..1000, y -60..0, z 0..80) of the sample
// profiles with the test LAV macros, its head section as the section of the scan.
#include <BRepPrimAPI_MakeBox.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../recognition/recognition_fixture.h"
#include "core/runtime_data.h"
#include "core/settings.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "recognition/scan/face_scan.h"
#include "recognition/scan/scan_pipeline.h"
#include "scan_solids.h"

namespace scan_test {

struct ScanFixture : RecognitionFixture {
  using COCCFaceScan = recognition::scan::COCCFaceScan;
  using SectionSourceOverride = recognition::scan::SectionSource;
  explicit ScanFixture(const char* name, const char* series = "SAMPLE", const char* code = "RECT60X80")
      : RecognitionFixture(name, series, code) {
    cpdata->WorkFolders.WorkFolder = std::string(TORNIX_SOURCE_DIR) + "/tests/recognition_scan/lav/";
    cpdata->WorkFolders.ShpFolder = cpdata->WorkFolders.WorkFolder;
    cpdata->CadImportSettings.AutomaticPieceRotation = 1;
    cpdata->CadImportSettings.AutoRecogMidPieceFeatures = 1;
    cpdata->CadImportSettings.AutoRecogAutoHoles = 0;
    cpdata->CadImportSettings.MaxDepth = 100;  // holes through the bar's 60
    bar->isSolid = 1;
    section = scan_test::HeadSection(solid);
  }
  int Run(COCCFaceScan& fs, SectionSourceOverride over = {}) {
    recognition::RecognitionRun& r = Prepare();
    recognition::scan::ScanRunOptions o;
    o.section = over ? over : [this](const TopoDS_Shape&) { return section; };
    return recognition::scan::AutomaticFeatureRecognition_2(r, fs, 0, o);
  }
  TopTools_ListOfShape section;
};

// A blade of 300 (4 thick) on a flange of 100, ticked for recognition: usable radius 100.
inline void AddBlade(RecognitionFixture& fx) {
  auto blade = std::make_unique<QUtensile>();
  blade->name = "BLADE300";
  blade->kind = 3;
  blade->totalLength = 60;
  blade->AddSection(300, 4, QUtensile::kCutting);
  blade->AddSection(100, 10, QUtensile::kShank);
  blade->AddSection(30, 50, QUtensile::kShank);
  fx.tools.push_back(std::move(blade));
  cpdata->MachineName = "M1";
  WriteIniString(cpdata->RecognitionIniPath, "TOOLSDATA_M1", "BLADE300", "1");
}

// The tail of the bar mitred at 45 degrees (its end face looks along (1, 0, 1)).
inline TopoDS_Shape MitreTail(const TopoDS_Shape& solid) {
  gp_Trsf turn;
  turn.SetRotation(gp_Ax1(gp_Pnt(1000, 0, 0), gp_Dir(0, 1, 0)), -M_PI / 4);
  return scan_test::Cut(solid, BRepPrimAPI_MakeBox(gp_Pnt(1000, -100, -200), 300, 200, 400).Shape().Moved(turn));
}

inline std::vector<const QCut*> Blades(const std::vector<QCut*>& cuts) {
  std::vector<const QCut*> out;
  for (const QCut* c : cuts)
    if (c->IsBlade()) out.push_back(c);
  std::sort(out.begin(), out.end(),
            [](const QCut* a, const QCut* b) { return a->position.start.offset < b->position.start.offset; });
  return out;
}

inline double Param(const QCut& c, int i) { return c.Lav.params ? (*c.Lav.params)[static_cast<size_t>(i)].value : -1; }
inline double DepthOf(const QCut& c) { return -c.depthRepeat.endV.offset; }

// The active path whose faces lie within x 299..361 above z 69.
inline recognition::scan::ScanPath* PocketPath(recognition::scan::COCCFaceScan& fs) {
  for (auto& p : fs.paths) {
    if (!p->active || !p->axisValid || p->faces.empty()) continue;
    bool inside = true;
    for (const auto* f : p->faces)
      if (!f || f->midPoint.X() < 299 || f->midPoint.X() > 361 || f->midPoint.Z() < 69) inside = false;
    if (inside) return p.get();
  }
  return nullptr;
}

}  // namespace scan_test
