// The toolkit's default settings follow the runtime data: at start-up and after each later load.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/runtime_data.h"
#include "geom3d/geom3d_runtime.h"
#include "geom3d/occ_geom3d.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

TEST(RuntimeRecognitionSettings, ReachTheToolkitAtStartAndOnEveryLoad) {
  const fs::path dir = fs::temp_directory_path() / ("geom3d-runtime-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path ini = dir / "Tornix.INI", recognition = dir / "Recognition.ini";
  Write(ini, "[GENERAL]\nFORCE_FACES_RECOG=1\n");
  Write(recognition, "[GEOM3D_PREC]\nRECOG_PREC=5\n");
  CTornixRuntimeData data(dir.string(), ini.string());
  CTornixRuntimeData* previous = cpdata;
  cpdata = &data;
  data.LoadIniSettings();
  data.LoadRecognitionIni();

  // Loaded before the toolkit was connected: start-up takes what is there.
  EXPECT_EQ(COCCGeom3D().forceFacesRecog, 0);
  geom3d::ConnectRuntimeRecognitionSettings();
  {
    COCCGeom3D g;
    EXPECT_EQ(g.forceFacesRecog, 1);
    EXPECT_EQ(g.RECOG_PREC, 5);
  }
  // Each later load reaches objects built afterwards.
  Write(ini, "[GENERAL]\nFORCE_FACES_RECOG=0\n");
  data.LoadIniSettings();
  EXPECT_EQ(COCCGeom3D().forceFacesRecog, 0);
  Write(recognition, "[GEOM3D_PREC]\nRECOG_PREC=3\n");
  data.LoadRecognitionIni();
  EXPECT_EQ(COCCGeom3D().RECOG_PREC, 3);
  // Explicit settings stay as given.
  geom3d::Geom3DSettings own;
  own.forceFacesRecog = 1;
  EXPECT_EQ(COCCGeom3D(own).forceFacesRecog, 1);

  CTornixRuntimeData::SetSettingsLoadedListener(nullptr);
  geom3d::SetDefaultRecognitionIni("");
  geom3d::SetDefaultForceFacesRecog(0);
  cpdata = previous;
  fs::remove_all(dir);
}

}  // namespace
