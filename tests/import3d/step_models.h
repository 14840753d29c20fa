#pragma once
// Small STEP models written by the test itself: product trees through the XCAF writer, loose
// shapes through the plain writer, and edits of the written text.
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <Interface_Static.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Writer.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace import3d_test {

inline TopoDS_Shape Block(double dx, double dy, double dz) { return BRepPrimAPI_MakeBox(dx, dy, dz).Shape(); }

inline TopoDS_Shape CompoundOf(const std::vector<TopoDS_Shape>& shapes) {
  BRep_Builder b;
  TopoDS_Compound c;
  b.MakeCompound(c);
  for (const TopoDS_Shape& s : shapes) b.Add(c, s);
  return c;
}

// A product tree: parts and assemblies, each placement a named component.
class StepTree {
 public:
  StepTree() {
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc_);
    tool_ = XCAFDoc_DocumentTool::ShapeTool(doc_->Main());
  }
  ~StepTree() { XCAFApp_Application::GetApplication()->Close(doc_); }
  TDF_Label Part(const std::string& name, const TopoDS_Shape& shape) { return Named(tool_->AddShape(shape, false), name); }
  TDF_Label Assembly(const std::string& name) { return Named(tool_->NewShape(), name); }
  TDF_Label Place(const TDF_Label& assembly, const TDF_Label& part, const gp_Vec& offset, const std::string& name) {
    gp_Trsf t;
    t.SetTranslation(offset);
    return Named(tool_->AddComponent(assembly, part, TopLoc_Location(t)), name);
  }
  void Write(const std::string& path) {
    tool_->UpdateAssemblies();
    STEPCAFControl_Writer w;
    w.SetNameMode(true);
    w.Transfer(doc_, STEPControl_AsIs);
    w.Write(path.c_str());
  }

 private:
  TDF_Label Named(const TDF_Label& label, const std::string& name) {
    TDataStd_Name::Set(label, name.c_str());
    return label;
  }
  Handle(TDocStd_Document) doc_;
  Handle(XCAFDoc_ShapeTool) tool_;
};

// A compound as one product holding its shapes (the writer's assembly mode off).
inline void WritePlainStep(const TopoDS_Shape& shape, const std::string& path) {
  const int mode = Interface_Static::IVal("write.step.assembly");
  Interface_Static::SetIVal("write.step.assembly", 0);
  STEPControl_Writer w;
  w.Transfer(shape, STEPControl_AsIs);
  w.Write(path.c_str());
  Interface_Static::SetIVal("write.step.assembly", mode);
}

// Every match of `pattern` in the file's text replaced by `replacement`.
inline void EditStepText(const std::string& path, const std::string& pattern, const std::string& replacement) {
  std::string text;
  {
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  text = std::regex_replace(text, std::regex(pattern), replacement);
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace import3d_test
