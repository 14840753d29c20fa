#pragma once
// Shared by the LDT tests, the benchmark and the fuzzer: a work folder with the sample profiles,
// the sample settings, one tool, and helpers that build pieces in code.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/runtime_data.h"
#include "ldt/ldt_env.h"
#include "ldt/ldt_reader.h"
#include "ldt/ldt_writer.h"
#include "ldt/qutensile.h"
#include "ldt/profile_ops/section_profile_ops.h"
#include "model/model_env.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "platform/ini.h"
#include "platform/paths.h"

namespace ldt_test {

inline std::string SamplesDir() { return std::string(TORNIX_SOURCE_DIR) + "/samples"; }

// Settings of the sample work folder: LAV macros of samples/lav, DXFs of the runtime data's DXF
// folder.
inline std::unique_ptr<ldt::LdtSettings> SampleSettings() {
  auto s = std::make_unique<ldt::LdtSettings>();
  s->machineId = 2;
  s->workFolder = SamplesDir() + "/lav/";
  s->specialFolder = s->workFolder;
  s->dxfFolder = cpdata ? cpdata->WorkFolders.DxfFolder : SamplesDir() + "/profiles/Dxf/";
  s->machPathFolder = s->workFolder;
  return s;
}

// A work folder of its own: the DPROFILE.INI of the sample profiles (tests may rewrite it) and a
// DXF folder holding the rectangle sections (series SAMPLE) and the sample profile series. The
// runtime data points at it while the environment lives.
class SampleEnvironment {
 public:
  explicit SampleEnvironment(const std::string& name, bool buildSolids = true) {
    namespace fs = std::filesystem;
    // In the process's private folder, which goes at exit even when the environment is kept.
    folder_ = platform::PrivateTempFolder() / ("tornix_ldt_" + name);
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "Dxf");
    const std::string samples = SamplesDir();
    fs::create_directory_symlink(samples + "/pieces/DXF/SAMPLE", folder_ / "Dxf" / "SAMPLE");
    for (const char* series : {"TUBES", "ANGLES", "FRAMES"})
      fs::create_directory_symlink(samples + "/profiles/Dxf/" + series, folder_ / "Dxf" / series);
    fs::copy_file(samples + "/profiles/DPROFILE.INI", folder_ / "DPROFILE.INI");
    data_ = std::make_unique<CTornixRuntimeData>(Folder(), Folder() + "tornix.ini");
    data_->WorkFolders.WorkFolder = Folder();
    data_->WorkFolders.DxfFolder = DxfFolder();
    data_->CollisionDetectionEnabled = true;
    data_->ArcRenderQuality = 1;
    previous_ = cpdata;
    cpdata = data_.get();
    platform::IniClearCache();
    Install(buildSolids);
  }
  ~SampleEnvironment() {
    ldt::SetSettingsOverride(nullptr);
    ldt::SetProfileOps(nullptr);
    cpdata = previous_;
    data_.reset();
    platform::IniClearCache();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  SampleEnvironment(const SampleEnvironment&) = delete;
  SampleEnvironment& operator=(const SampleEnvironment&) = delete;

  std::string Folder() const { return folder_.string() + "/"; }
  std::string DxfFolder() const { return Folder() + "Dxf/"; }
  void WriteDprofile(const std::string& text) {
    std::ofstream(folder_ / "DPROFILE.INI", std::ios::binary) << text;
    platform::IniClearCache();
  }
  void Install(bool buildSolids) {
    ldt::SetSettingsOverride(SampleSettings());
    ldt::SetProfileOps(std::make_unique<ldt::SectionProfileOps>(buildSolids));
    ModelEnv::Get().workFolder = SamplesDir() + "/lav/";
  }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<CTornixRuntimeData> data_;
  CTornixRuntimeData* previous_ = nullptr;
};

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

// A bar of `length` with the section of DXF folder + series + code (the series SAMPLE holds
// the rectangle sections).
inline QBar* NewProfileBar(const std::string& series, const std::string& code, double length) {
  auto* bar = new QBar(nullptr);
  bar->length = length;
  const std::string folder = cpdata ? cpdata->WorkFolders.DxfFolder : SamplesDir() + "/profiles/Dxf/";
  bar->SetProfile(ldt::Profiles().FromDxf(bar, folder + series + "/" + code + ".DXF"));
  return bar;
}
inline QBar* NewBar(const std::string& code, double length) { return NewProfileBar("SAMPLE", code, length); }

// A reference line of kind 1 across the section, `offset` from point `from`.
inline QRLine* AddSectionLine(QBar* bar, const std::string& name, double offset, QPoint3d* from) {
  auto* l = new QRLine(bar);
  l->kind = 1;
  l->name = name;
  l->position.mode = 1;
  l->position.start.offset = offset;
  l->position.start.SetDirection(0, 1, 0);
  l->position.start.SetReference(from);
  bar->AddObject(l);
  return l;
}

// A machining of the sample macro `lav` at (x, y); a depth above 0 cuts that deep in one pass from
// the machining's face.
inline QCut* AddLavCut(QBar* bar, const std::string& lav, double x, double y, double angleB,
                       const std::string& tool, double depth = 0) {
  auto* c = new QCut(bar, SamplesDir() + "/lav/" + lav);
  c->sideCode = 0;
  c->label = lav.substr(0, lav.find('.'));
  c->alpha = angleB;
  c->position.mode = 1;
  c->position.start.offset = x;
  c->position.start.SetDirection(1, 0, 0);
  c->sectionRepeat.mode = 1;
  c->sectionRepeat.start.offset = y;
  c->sectionRepeat.start.SetDirection(0, 1, 0);
  if (depth > 0) {
    c->depthRepeat.mode = 2;
    c->depthRepeat.start.offset = 0;
    c->depthRepeat.endV.offset = -depth;
    c->depthRepeat.countV.offset = 2;
  }
  c->toolCount = tool.empty() ? 0 : 1;
  c->noToolFlag = tool.empty() ? 1 : 0;
  if (!tool.empty()) c->tools[0].name = tool, c->tools[0].length = 30, c->tools[0].diameter = 8;
  c->EvaluateLav(0);
  bar->AddCut(c);
  return c;
}

}  // namespace ldt_test
