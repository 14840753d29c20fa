// The 3D import with the program's section provider: a loaded bar gets the profile drawing of
// its own cross-section instead of a bounding-box profile.
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>

#include "../import3d/import3d_fixture.h"
#include "../import3d/piece_list.h"
#include "import3d/load_steps.h"
#include "import3d/piece_import.h"
#include "model/qbar.h"
#include "profiles/qprofile.h"
#include "sections/dxf_section_edges.h"
#include "sections/identification/ident_db_adapter.h"
#include "sections/section_builder.h"
#include "ui/section_profile_binding.h"

namespace {

using namespace import3d_test;

class SectionProfileImport : public ImportFixture {
 protected:
  void TearDown() override {
    import3d::SetSectionProfileProvider(nullptr);
    sections::InstallIdentificationDb(nullptr);
    ImportFixture::TearDown();
  }
  // The profile of the fixture's bar loaded through the whole import, with or without the
  // automatic piece rotation.
  profiles::QProfile& LoadProfile(Pieces& doc, int automaticRotation) {
    data->CadImportSettings.AutomaticPieceRotation = automaticRotation;
    import3d::SetSectionProfileProvider(ui::MakeSectionProfileProvider());
    const std::string path = Model("bar_holes_mitre.stp");
    int whole = -1;
    EXPECT_EQ(import3d::Load3DMultiplo(doc, path, whole, false, false), 1);
    EXPECT_EQ(whole, 0);
    EXPECT_TRUE(import3d::Load3DPieces(doc, path, whole));
    EXPECT_EQ(doc.bars.size(), 1u);
    auto* profile = dynamic_cast<profiles::QProfile*>(doc.bars.front()->profile);
    EXPECT_NE(profile, nullptr);
    return *profile;
  }
};

double FaceArea(const TopoDS_Wire& wire) {
  GProp_GProps p;
  BRepGProp::SurfaceProperties(BRepBuilderAPI_MakeFace(wire, Standard_True).Face(), p);
  return std::abs(p.Mass());
}

TEST_F(SectionProfileImport, BarGetsTheProfileDrawingOfItsSection) {
  Pieces doc;
  const fs::path dxf = LoadProfile(doc, 1).dxfFilePath;
  const QBar& bar = *doc.bars.front();
  ASSERT_FALSE(dxf.empty());
  EXPECT_TRUE(fs::exists(dxf));
  // Saved as a provisional profile of the dummy series of the library.
  EXPECT_EQ(dxf.parent_path().filename(), "_BND_BOX");
  EXPECT_EQ(dxf.parent_path().parent_path(), fs::path(data->WorkFolders.DxfFolder).parent_path());

  // The outline is the 60 x 100 rectangle: the holes and the mitre are not part of the section.
  sections::CProfileSectionBuilder b;
  TopTools_ListOfShape wires;
  sections::ReadDxfEdges(b, dxf.string(), nullptr, wires, 1);
  ASSERT_EQ(wires.Extent(), 1);
  const TopoDS_Wire outline = TopoDS::Wire(wires.First());
  EXPECT_NEAR(FaceArea(outline), 6000.0, 6000.0 * 1e-6);
  const Extent e = ExtentOf(outline);
  const double a = std::abs(e.y1 - e.y0), c = std::abs(e.z1 - e.z0);
  EXPECT_NEAR(std::min(a, c), 60.0, 1e-6);
  EXPECT_NEAR(std::max(a, c), 100.0, 1e-6);
  // The solid is whole, lies on the support and keeps its length.
  EXPECT_NEAR(bar.length, 1000.0, 1e-6);
  // The profile read from the drawing and the solid agree on the bar's height and width.
  EXPECT_NEAR(bar.height, 60.0, 1e-6);
  EXPECT_NEAR(bar.width, 100.0, 1e-6);
  EXPECT_NEAR(bar.profile->ymax - bar.profile->ymin, 60.0, 1e-6);
  EXPECT_NEAR(bar.profile->zmax - bar.profile->zmin, 100.0, 1e-6);
  const Extent s = ExtentOf(import3d::BarSolid(bar));
  EXPECT_NEAR(s.x0, 0.0, 1e-6);
  EXPECT_NEAR(s.y1, 0.0, 1e-6);
  EXPECT_NEAR(s.z0, 0.0, 1e-6);
}

TEST_F(SectionProfileImport, WithoutAutomaticRotationTheBarKeepsTheBoundingBoxProfile) {
  Pieces doc;
  EXPECT_TRUE(LoadProfile(doc, 0).dxfFilePath.empty());
  // No drawing was saved for it.
  for (const auto& entry : fs::recursive_directory_iterator(data->WorkFolders.DxfFolder))
    EXPECT_NE(entry.path().extension(), ".DXF") << entry.path();
}

TEST_F(SectionProfileImport, ALaterImportFindsTheDrawingAnEarlierOneSaved) {
  sections::InstallIdentificationDbOfRuntime();
  Pieces first, second;
  const fs::path saved = LoadProfile(first, 1).dxfFilePath;
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(LoadProfile(second, 1).dxfFilePath, saved);
  int drawings = 0;
  for (const auto& entry : fs::recursive_directory_iterator(data->WorkFolders.DxfFolder))
    drawings += entry.path().extension() == ".DXF";
  EXPECT_EQ(drawings, 1);
  EXPECT_TRUE(fs::exists(fs::path(data->WorkFolders.DxfFolder) / "I_DB.DAT"));
}

}  // namespace
