#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <STEPControl_Writer.hxx>
#include <StlAPI_Writer.hxx>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/runtime_data.h"
#include "model/geometry/machine_components.h"
#include "model/geometry/machining_solid.h"
#include "platform/ui_service.h"

namespace {

namespace fs = std::filesystem;

TEST(MachineComponents, PartsFromStepAndStlFiles) {
  auto ui = std::make_unique<platform::ScriptedUi>();
  platform::ScriptedUi* shown = ui.get();
  platform::ScopedUi scoped(std::move(ui));
  const fs::path dir = fs::temp_directory_path() / ("tornix_parts_" + std::to_string(::getpid()));
  fs::create_directories(dir / "PARTS");
  TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 20, 30).Shape();
  STEPControl_Writer step;
  step.Transfer(box, STEPControl_AsIs);
  ASSERT_EQ(step.Write((dir / "PARTS" / "HSK63.STEP").string().c_str()), IFSelect_RetDone);
  ASSERT_EQ(step.Write((dir / "PARTS" / "BASE.STP").string().c_str()), IFSelect_RetDone);
  BRepMesh_IncrementalMesh mesh(box, 0.1);
  ASSERT_TRUE(StlAPI_Writer().Write(box, (dir / "PARTS" / "SPINDLE.STL").string().c_str()));
  std::filesystem::path bad = dir / "PARTS" / "BROKEN.STP";
  { std::FILE* f = std::fopen(bad.string().c_str(), "w"); std::fputs("not a step file", f); std::fclose(f); }

  CTornixRuntimeData data("/tmp/", "/tmp/none.ini");
  data.ProgramFolder = dir.string() + "/";
  data.MachineDescription.IdToolHolder = 6;  // HSK50 is missing: HSK63 instead
  data.MachineDescription.DrillStep[0] = "SPINDLE.STL";
  data.MachineDescription.StpBase = "BASE.STP";
  data.MachineDescription.StpAxisZ = "MISSING.STP";
  data.MachineDescription.StpPortalStruct = "BROKEN.STP";
  LoadOCCMachineComponents(data, 0xFF);
  ASSERT_TRUE(data.MachinePartShapesData);
  const MachinePartShapes& s = *data.MachinePartShapesData;
  EXPECT_NEAR(ShapeVolume(s.ToolHolderShape), 6000, 1e-6);
  EXPECT_NEAR(ShapeVolume(s.BaseShape), 6000, 1e-6);
  EXPECT_FALSE(s.SpindleShape.IsNull());
  EXPECT_TRUE(s.AxisZShape.IsNull());
  EXPECT_TRUE(s.PortalShape.IsNull());  // unreadable: keeps its old (null) shape
  EXPECT_EQ(shown->ProgressPositions().back(), 8);
  EXPECT_EQ(shown->ProgressTexts().back(), "BASE.STP");

  // A part whose file is gone is cleared; one that cannot be read keeps its shape.
  data.MachineDescription.StpBase = "GONE.STP";
  data.MachinePartShapesData->PortalShape = box;
  LoadOCCMachineComponents(data, PART_BASE | PART_PORTAL);
  EXPECT_TRUE(s.BaseShape.IsNull());
  EXPECT_FALSE(s.PortalShape.IsNull());
  EXPECT_FALSE(s.ToolHolderShape.IsNull());
  fs::remove_all(dir);
}

// A text STL whose last line has no line end is read from a copy that has one (the toolkit reads
// past its line buffer otherwise); the file itself is left as it is.
TEST(MachineComponents, TextStlWithoutAFinalLineEnd) {
  const fs::path dir = fs::temp_directory_path() / ("tornix_stl_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string text =
      "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\n"
      "endfacet\nendsolid";
  const fs::path file = dir / "T.STL";
  std::ofstream(file, std::ios::binary) << text;
  TopoDS_Shape shape;
  EXPECT_TRUE(ReadStlShape(file.string(), shape));
  EXPECT_FALSE(shape.IsNull());
  EXPECT_EQ(fs::file_size(file), text.size());
  fs::remove_all(dir);
}

}  // namespace
