/*
 * Gives each test a scratch work folder and a fresh CTornixRuntimeData, with helpers for DXF text
 * and for measuring solids. SetUp points the global cpdata at the new data and TearDown restores
 * the former pointer before destroying it, so code that reads cpdata finds this test's folders and
 * settings.
 */
#pragma once
// A runtime data on a scratch work folder, the sample profile drawings and solid measures.
#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/runtime_data.h"
#include "platform/ini.h"

namespace profiles_test {

inline std::string SampleDxf(const std::string& series, const std::string& code) {
  return std::string(TORNIX_SAMPLES) + "/profiles/Dxf/" + series + "/" + code + ".DXF";
}

class RuntimeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    work = std::filesystem::temp_directory_path() /
           ("tornix_profiles_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run may have left; copy_file below throws if its target already
    // exists.
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work / "Dxf");
    data = std::make_unique<CTornixRuntimeData>(work.string() + "/", (work / "tornix.ini").string());
    data->WorkFolders.WorkFolder = work.string() + "/";
    data->WorkFolders.DxfFolder = (work / "Dxf").string() + "/";
    data->CollisionDetectionEnabled = true;
    data->ArcRenderQuality = 1;
    previous = cpdata;
    cpdata = data.get();
    std::filesystem::copy_file(std::string(TORNIX_SAMPLES) + "/profiles/DPROFILE.INI", work / "DPROFILE.INI");
    platform::IniClearCache();
  }
  void TearDown() override {
    cpdata = previous;
    data.reset();
    platform::IniClearCache();
    std::filesystem::remove_all(work);
  }
  void WriteDprofile(const std::string& text) {
    std::ofstream(work / "DPROFILE.INI", std::ios::binary) << text;
    // Without this the next read could return values cached from the former text.
    platform::IniClearCache();
  }
  std::string WriteFile(const std::string& relative, const std::string& text) {
    std::filesystem::path p = work / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  std::filesystem::path work;
  std::unique_ptr<CTornixRuntimeData> data;
  CTornixRuntimeData* previous = nullptr;
};

inline double Volume(const TopoDS_Shape& s) {
  GProp_GProps p;
  BRepGProp::VolumeProperties(s, p);
  // The default density is 1, so mass equals volume. It is signed, and inward-facing walls make it
  // negative.
  return p.Mass();
}

inline Bnd_Box Box(const TopoDS_Shape& s) {
  Bnd_Box b;
  // Ignoring triangulation and shape tolerance keeps the bounds tight enough to compare within
  // 1e-6.
  BRepBndLib::AddOptimal(s, b, false, false);
  return b;
}

// The null check comes first, so the analyzer is given only a real shape.
inline bool Valid(const TopoDS_Shape& s) { return !s.IsNull() && BRepCheck_Analyzer(s).IsValid(); }

// A DXF text of lines "x1 y1 x2 y2" on `layer`.
inline std::string DxfLines(const std::vector<std::array<double, 4>>& lines,
                            const std::string& layer = "0") {
  // DXF text alternates a group code with its value: 8 is the layer, 10 and 20 the start point, 11
  // and 21 the end point.
  std::string t = "0\nSECTION\n2\nENTITIES\n";
  for (const auto& l : lines) {
    t += "0\nLINE\n8\n" + layer + "\n10\n" + std::to_string(l[0]) + "\n20\n" + std::to_string(l[1]) +
         "\n30\n0\n11\n" + std::to_string(l[2]) + "\n21\n" + std::to_string(l[3]) + "\n31\n0\n";
  }
  return t + "0\nENDSEC\n0\nEOF\n";
}

}  // namespace profiles_test
