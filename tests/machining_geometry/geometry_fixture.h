#pragma once
// Machinings on the 1000 x 60 (H) x 80 (W) fixture bar, built from LAV texts, and the measures
// of their shapes.
#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>

#include <memory>
#include <string>
#include <vector>

#include "../model/model_fixture.h"
#include "model/geometry/machining_solid.h"

struct GeometryFixture : ModelFixtureBase {
  // A machining of `kind` with the given parameters (names in order), at bar point (x, y, z),
  // working side alpha, cutting `depth` in one pass.
  QCut& Add(int kind, const std::vector<std::pair<std::string, double>>& params, double x,
            double y, double z, double alpha, double depth, const std::string& body = "") {
    auto c = std::make_unique<QCut>(bar.get());
    std::string text = "NAME T\n";
    for (const auto& [name, value] : params) text += "INPUT " + name + " d " + Num(value) + " 0 100000\n";
    text += "INSERT 0 0\nSTART 0 0 " + std::to_string(kind) + "\n" + body + "END\n";
    EXPECT_EQ(c->ParseLavText(text, "T.LAV"), 1) << text;
    EXPECT_EQ(c->EvaluateLav(0), 1) << text;
    c->position.mode = 0;
    c->position.start.offset = x;
    c->offsetH.offset = y;
    c->offsetW.offset = z;
    c->sectionRepeat.mode = 0;
    c->depthRepeat.mode = 2;
    c->depthRepeat.start.offset = 0;
    c->depthRepeat.endV.offset = -depth;
    c->depthRepeat.countV.offset = 2;
    c->alpha = alpha;
    c->UpdateAxisDirections(true);
    cuts.push_back(std::move(c));
    shapes.emplace_back();
    return *cuts.back();
  }
  static std::string Num(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.10g", v);
    std::string s = b;
    return s[0] == '-' ? "0" + s : s;  // LAV formulas write negatives as 0-x
  }
  MachiningShapes& ShapesOf(const QCut& c) {
    for (size_t i = 0; i < cuts.size(); ++i)
      if (cuts[i].get() == &c) return shapes[i];
    return shapes.front();
  }
  MachiningBuildResult Build(QCut& c, int filled = 1) {
    MachiningBuildOptions o;
    o.filled = filled;
    return CompileOCC(c, ShapesOf(c), nullptr, o);
  }
  static int SolidCount(const TopoDS_Shape& s) {
    int n = 0;
    for (TopExp_Explorer ex(s, TopAbs_SOLID); ex.More(); ex.Next()) ++n;
    return n;
  }
  static Bnd_Box Box(const TopoDS_Shape& s) {
    Bnd_Box b;
    BRepBndLib::AddOptimal(s, b, Standard_False, Standard_False);
    return b;
  }
  // The bar's solid in the view frame: x 0..L, y -W..0, z 0..H.
  TopoDS_Shape BarSolid() const {
    return BRepPrimAPI_MakeBox(gp_Pnt(0, -80, 0), gp_Pnt(1000, 0, 60)).Shape();
  }

  std::vector<std::unique_ptr<QCut>> cuts;
  std::vector<MachiningShapes> shapes;
};
