// Writes the 3D model fixtures of the import tests into the folder named on the command line:
// run by hand when a fixture has to change, the files are checked in.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeHalfSpace.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <Interface_Static.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Writer.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pln.hxx>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

TopoDS_Shape Box(double x, double y, double z, double dx, double dy, double dz) {
  return BRepPrimAPI_MakeBox(gp_Pnt(x, y, z), dx, dy, dz).Shape();
}

void WriteStep(const TopoDS_Shape& shape, const std::string& path) {
  STEPControl_Writer w;
  w.Transfer(shape, STEPControl_AsIs);
  w.Write(path.c_str());
}

// A bar 1000 x 60 x 100 at (10, 20, 30): two holes of diameter 10 through its height at x = 110
// and x = 310, z = 80, and a 45 degree mitre at its far end that leaves x = 1010 only at z = 30.
TopoDS_Shape MitredBar() {
  TopoDS_Shape bar = Box(10, 20, 30, 1000, 60, 100);
  for (double x : {110.0, 310.0}) {
    TopoDS_Shape hole = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, 0, 80), gp_Dir(0, 1, 0)), 5, 200).Shape();
    bar = BRepAlgoAPI_Cut(bar, hole).Shape();
  }
  gp_Pln mitre(gp_Pnt(1010, 0, 30), gp_Dir(1, 0, 1));
  TopoDS_Face face = BRepBuilderAPI_MakeFace(mitre, -5000, 5000, -5000, 5000).Face();
  TopoDS_Shape beyond = BRepPrimAPI_MakeHalfSpace(face, gp_Pnt(2000, 0, 2000)).Solid();
  return BRepAlgoAPI_Cut(bar, beyond).Shape();
}

// An assembly of named parts; each part is placed at the given offsets, each placement a
// component named "<part>:<n>".
void WriteAssembly(const std::string& path, const std::string& name,
                   const std::vector<std::pair<std::string, TopoDS_Shape>>& parts,
                   const std::vector<std::pair<int, gp_Vec>>& placements) {
  Handle(TDocStd_Document) doc;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
  Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  TDF_Label assembly = tool->NewShape();
  TDataStd_Name::Set(assembly, name.c_str());
  std::vector<TDF_Label> labels;
  for (const auto& [partName, shape] : parts) {
    TDF_Label l = tool->AddShape(shape, false);
    TDataStd_Name::Set(l, partName.c_str());
    labels.push_back(l);
  }
  std::vector<int> used(parts.size(), 0);
  for (const auto& [index, offset] : placements) {
    gp_Trsf t;
    t.SetTranslation(offset);
    TDF_Label c = tool->AddComponent(assembly, labels[index], TopLoc_Location(t));
    const std::string cname = parts[index].first + ":" + std::to_string(++used[index]);
    TDataStd_Name::Set(c, cname.c_str());
  }
  tool->UpdateAssemblies();
  STEPCAFControl_Writer w;
  w.SetNameMode(true);
  w.Transfer(doc, STEPControl_AsIs);
  w.Write(path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? std::string(argv[1]) + "/" : std::string("./");
  const TopoDS_Shape mitred = MitredBar();
  WriteStep(mitred, out + "bar_holes_mitre.stp");

  WriteAssembly(out + "frame.stp", "frame",
                {{"sash", Box(0, 0, 0, 800, 60, 70)}, {"bar", Box(0, 0, 0, 1200, 50, 60)},
                 {"post", Box(0, 0, 0, 900, 40, 40)}},
                {{0, gp_Vec(0, 0, 0)}, {0, gp_Vec(0, 200, 0)}, {1, gp_Vec(0, 400, 0)}, {2, gp_Vec(0, 600, 0)}});

  WriteAssembly(out + "unsafe_names.stp", "unsafe",
                {{"..\\evil", Box(0, 0, 0, 500, 20, 20)}, {"a/b", Box(0, 0, 0, 600, 20, 20)},
                 {"my bar", Box(0, 0, 0, 700, 20, 20)}, {"dup", Box(0, 0, 0, 300, 20, 20)},
                 {"dup", Box(0, 0, 0, 400, 30, 30)}},
                {{0, gp_Vec(0, 0, 0)}, {1, gp_Vec(0, 100, 0)}, {2, gp_Vec(0, 200, 0)}, {3, gp_Vec(0, 300, 0)},
                 {4, gp_Vec(0, 400, 0)}});

  IGESControl_Controller::Init();
  Interface_Static::SetIVal("write.iges.brep.mode", 1);
  IGESControl_Writer iges("MM", 1);
  iges.AddShape(Box(0, 0, 0, 1000, 60, 100));
  iges.ComputeModel();
  iges.Write((out + "bar.igs").c_str());

  // A solid too small to hold any volume (a sphere of radius 0.0001 mm).
  WriteStep(BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 0), 1e-4).Shape(), out + "zero_volume.stp");

  // Faces only: a shell that encloses nothing.
  TopoDS_Face flat = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 0, 100, 0, 50).Face();
  BRep_Builder b;
  // Faces only: a shell that encloses nothing.
  TopoDS_Shell open;
  b.MakeShell(open);
  b.Add(open, flat);
  WriteStep(open, out + "faces_only.stp");

  std::ifstream in(out + "bar_holes_mitre.stp", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream(out + "truncated.stp", std::ios::binary) << all.substr(0, all.size() / 2);
  std::puts("fixtures written");
  return 0;
}
