#pragma once
// Shared by the LDT tests, the benchmark and the fuzzer: a section built from the extents of a
// profile DXF's LINE entities (the stand-in for the profile library), the sample settings, one
// tool, and the sample pieces built in code.
#include <cstdlib>
#include <memory>
#include <string>

#include "ldt/ldt_env.h"
#include "ldt/ldt_reader.h"
#include "ldt/ldt_writer.h"
#include "ldt/qutensile.h"
#include "model/model_env.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile.h"
#include "model/qrline.h"
#include "platform/paths.h"

namespace ldt_test {

inline std::string SamplesDir() { return std::string(TORNIX_SOURCE_DIR) + "/samples"; }

// Reads the X and Y extents of the LINE entities of a DXF: enough for rectangle sections.
class RectangleProfileOps : public ldt::ProfileOps {
 public:
  QProfile* FromDxf(QBar* bar, const std::string& path) override {
    std::string text;
    if (!platform::ReadFileBytes(platform::ToHostPath(path), text)) return nullptr;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    size_t pos = 0;
    std::string code;
    bool haveCode = false;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
      pos = end == std::string::npos ? text.size() : end + 1;
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
      if (!haveCode) {
        code = line.substr(line.find_first_not_of(' ') == std::string::npos ? 0 : line.find_first_not_of(' '));
        haveCode = true;
        continue;
      }
      haveCode = false;
      const double v = std::atof(line.c_str());
      if (code == "10" || code == "11") minX = std::min(minX, v), maxX = std::max(maxX, v);
      if (code == "20" || code == "21") minY = std::min(minY, v), maxY = std::max(maxY, v);
    }
    if (minX > maxX || minY > maxY) return nullptr;
    auto* p = new QProfile(bar);
    p->zmin = minX, p->zmax = maxX, p->ymin = minY, p->ymax = maxY;
    std::string file = path.substr(path.find_last_of("\\/") + 1);
    std::string folder = path.substr(0, path.find_last_of("\\/"));
    p->series = folder.substr(folder.find_last_of("\\/") + 1);
    p->code = file.substr(0, file.rfind('.'));
    return p;
  }
};

// Settings of the sample work folder (LAV macros of samples/lav, DXFs of samples/pieces/DXF).
inline std::unique_ptr<ldt::LdtSettings> SampleSettings() {
  auto s = std::make_unique<ldt::LdtSettings>();
  s->machineId = 2;
  s->workFolder = SamplesDir() + "/lav/";
  s->specialFolder = s->workFolder;
  s->dxfFolder = SamplesDir() + "/pieces/DXF/";
  s->machPathFolder = s->workFolder;
  return s;
}

inline void InstallSampleEnvironment() {
  ldt::SetSettingsOverride(SampleSettings());
  ldt::SetProfileOps(std::make_unique<RectangleProfileOps>());
  ModelEnv::Get().workFolder = SamplesDir() + "/lav/";
}

inline ToolArray OneTool() {
  ToolArray tools;
  auto t = std::make_unique<QUtensile>();
  t->name = "D8";
  t->totalLength = 100;
  t->AddSection(8, 30, QUtensile::kCutting);
  t->AddSection(8, 40, QUtensile::kShank);
  t->AddSection(40, 30, QUtensile::kHolder);
  t->angleHead = "None";
  tools.push_back(std::move(t));
  return tools;
}

// A bar with the rectangle section of `code`.
inline QBar* NewBar(const std::string& code, double length) {
  auto* bar = new QBar(nullptr);
  bar->SetProfile(ldt::Profiles().FromDxf(bar, SamplesDir() + "/pieces/DXF/SAMPLE/" + code + ".DXF"));
  bar->length = length;
  return bar;
}

inline QCut* AddLavCut(QBar* bar, const std::string& lav, double x, double y, double angleB,
                       const std::string& tool) {
  auto* c = new QCut(bar, SamplesDir() + "/lav/" + lav);
  c->sideCode = 0;
  c->text40 = lav.substr(0, lav.find('.'));
  c->alpha = angleB;
  c->position.mode = 1;
  c->position.start.offset = x;
  c->position.start.SetDirection(1, 0, 0);
  c->sectionRepeat.mode = 1;
  c->sectionRepeat.start.offset = y;
  c->sectionRepeat.start.SetDirection(0, 1, 0);
  c->toolCount = tool.empty() ? 0 : 1;
  c->noToolFlag = tool.empty() ? 1 : 0;
  if (!tool.empty()) c->tools[0].name = tool, c->tools[0].length = 30, c->tools[0].diameter = 8;
  c->EvaluateLav(0);
  bar->AddCut(c);
  return c;
}

}  // namespace ldt_test
