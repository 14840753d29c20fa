#include "recognition/recognition_run.h"

#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_BoundSortBox2d.hxx>
#include <Bnd_HArray1OfBox2d.hxx>
#include <IntCurvesFace_Intersector.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Wire.hxx>
#include <BRepBndLib.hxx>
#include <TopoDS.hxx>
#include <TopAbs.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <TopExp.hxx>

#include "core/settings_tables.h"
#include "geom3d/occ_geom3d.h"
#include "model/geometry/discharge_cuts.h"
#include "model/model_env.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/vector.h"
#include "platform/paths.h"

namespace recognition {

namespace {
ShapeDriverFactory& Factory() {
  static ShapeDriverFactory factory = nullptr;
  return factory;
}
}  // namespace

void SetShapeDriverFactory(ShapeDriverFactory factory) { Factory() = factory; }

std::unique_ptr<ShapeDriver> MakeShapeDriver() {
  if (Factory()) {
    if (auto driver = Factory()()) return driver;
  }
  return std::make_unique<RefusingShapeDriver>();
}

RunOptions RunOptions::FromRuntimeData() {
  RunOptions o;
  if (cpdata) {
    o.recog = cpdata->CadImportSettings;
    o.machineId = cpdata->MachineDescription.IdMachine;
    o.workFolder = cpdata->WorkFolders.WorkFolder;
  } else {
    // Without runtime data: the defaults of the recognition INI's keys.
    CTornixRuntimeData defaults("", "");
    for (const SettingKey& row : RecognitionSettingKeys()) ApplySettingDefault(row, defaults);
    o.recog = defaults.CadImportSettings;
  }
  if (o.workFolder.empty()) o.workFolder = ModelEnv::Get().workFolder;
  o.workFolder = platform::AppendBackslash(o.workFolder);
  o.toolTable = o.workFolder + "TOOLS.TXT";
  return o;
}

RecognitionRun::RecognitionRun() : shapeDriver(MakeShapeDriver()) {}

bool RecognitionRun::PrepareRecognition(QBar* piece, const TopoDS_Shape& shape, int draw,
                                        const ToolArray* toolList) {
  if (!piece) return false;
  bar = piece;
  solid = shape;
  drawResults = draw;
  if (toolList) tools = toolList;
  BuildRecognitionToolLists(toolLists, tools);
  options = RunOptions::FromRuntimeData();
  if (!geom) geom = std::make_unique<COCCGeom3D>();
  faces.Clear();
  wireFaceMap.Clear();
  edgeFaceMap.Clear();
  edgeWireMap.Clear();
  vertexEdgeMap.Clear();
  faceBoxes_.clear();
  faceProbes_.clear();
  reach_.clear();
  if (!solid.IsNull()) {
    TopExp::MapShapes(solid, TopAbs_FACE, faces);
    TopExp::MapShapesAndAncestors(solid, TopAbs_WIRE, TopAbs_FACE, wireFaceMap);
    TopExp::MapShapesAndAncestors(solid, TopAbs_EDGE, TopAbs_FACE, edgeFaceMap);
    TopExp::MapShapesAndAncestors(solid, TopAbs_EDGE, TopAbs_WIRE, edgeWireMap);
    TopExp::MapShapesAndAncestors(solid, TopAbs_VERTEX, TopAbs_EDGE, vertexEdgeMap);
  }
  sectionCentreY = -0.5 * bar->W();
  sectionCentreZ = 0.5 * bar->H();
  if (!dischargeCuts) {
    DischargeSettings s = DischargeSettings::FromRuntimeData();
    dischargeCuts = std::make_unique<CDischargeCuts>(bar, solid, s);
  }
  if (!shapeDriver->Available()) Trace("SHAPE DRIVER NOT AVAILABLE: milled shapes are refused");
  usedFaces.clear();
  needFourAxisCount = needFiveAxisCount = 0;
  notchGroups.clear();
  return true;
}

std::vector<double> RecognitionRun::SolidCrossings(const gp_Lin& line) {
  std::vector<double> out;
  if (solid.IsNull()) return out;
  // Only the faces whose box the line passes can be crossed: the probe of a feature then costs
  // the faces near its line, not every face of a solid that grows with the features.
  if (faceBoxes_.empty()) {
    faceBoxes_.resize(faces.Extent());
    for (int i = 1; i <= faces.Extent(); ++i) {
      BRepBndLib::Add(faces(i), faceBoxes_[i - 1]);
      faceBoxes_[i - 1].Enlarge(1e-6);
    }
  }
  for (int i = 1; i <= faces.Extent(); ++i) {
    const Bnd_Box& box = faceBoxes_[i - 1];
    if (!box.IsVoid() && box.IsOut(line)) continue;
    const std::vector<double> ws = FaceCrossings(i, line);
    out.insert(out.end(), ws.begin(), ws.end());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The probe of one face. A face of few wires is classified whole. A face of many wires (a long
// face of a bar with its holes) is probed as the face bounded by its outer wire alone; a
// crossing then lies in a hole only when the disc that hole's wire bounds holds it, and only the
// discs whose box in the face's parameters holds the crossing are asked. The plain classifier
// asks every wire for every crossing, so a probe would cost each hole of the face.
struct RecognitionRun::FaceProbe {
  std::unique_ptr<IntCurvesFace_Intersector> face;
  std::vector<std::unique_ptr<BRepTopAdaptor_FClass2d>> holes;
  Bnd_BoundSortBox2d holeBoxes;
};

namespace {

constexpr int kWiresClassifiedWhole = 8;
constexpr double kProbeTolerance = 1e-6;

}  // namespace

std::vector<double> RecognitionRun::FaceCrossings(int faceIndex, const gp_Lin& line) {
  std::vector<double> out;
  if (faceIndex < 1 || faceIndex > faces.Extent()) return out;
  std::unique_ptr<FaceProbe>& probe = faceProbes_[faceIndex];
  if (!probe) probe = MakeFaceProbe(TopoDS::Face(faces(faceIndex)), probeEveryWire);
  IntCurvesFace_Intersector& f = *probe->face;
  f.Perform(line, -1e9, 1e9);
  if (!f.IsDone()) return out;
  for (int i = 1; i <= f.NbPnt(); ++i) {
    bool inHole = false;
    if (!probe->holes.empty()) {
      const gp_Pnt2d uv(f.UParameter(i), f.VParameter(i));
      Bnd_Box2d at;
      at.Add(uv);
      for (const int h : probe->holeBoxes.Compare(at))
        if (probe->holes[static_cast<size_t>(h - 1)]->Perform(uv) == TopAbs_IN) {
          inHole = true;
          break;
        }
    }
    if (!inHole) out.push_back(f.WParameter(i));
  }
  return out;
}

std::unique_ptr<RecognitionRun::FaceProbe> RecognitionRun::MakeFaceProbe(const TopoDS_Face& face, bool everyWire) {
  auto probe = std::make_unique<FaceProbe>();
  int wires = 0;
  for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) ++wires;
  const TopoDS_Wire outer = wires > kWiresClassifiedWhole && !everyWire ? BRepTools::OuterWire(face) : TopoDS_Wire();
  if (outer.IsNull()) {
    probe->face = std::make_unique<IntCurvesFace_Intersector>(face, kProbeTolerance);
    return probe;
  }
  BRep_Builder builder;
  TopoDS_Face bounded = TopoDS::Face(face.EmptyCopied());
  builder.Add(bounded, outer);
  probe->face = std::make_unique<IntCurvesFace_Intersector>(bounded, kProbeTolerance);
  Handle(Bnd_HArray1OfBox2d) boxes = new Bnd_HArray1OfBox2d(1, wires - 1);
  Bnd_Box2d all;
  int n = 0;
  for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
    const TopoDS_Wire wire = TopoDS::Wire(w.Current());
    if (wire.IsSame(outer)) continue;
    // The disc of the hole: its wire turned to bound it.
    TopoDS_Face disc = TopoDS::Face(face.EmptyCopied());
    builder.Add(disc, wire.Reversed());
    Bnd_Box2d box;
    BRepTools::AddUVBounds(face, wire, box);
    box.Enlarge(1e-3);
    boxes->SetValue(++n, box);
    all.Add(box);
    probe->holes.push_back(std::make_unique<BRepTopAdaptor_FClass2d>(disc, kProbeTolerance));
  }
  probe->holeBoxes.Initialize(all, boxes);
  return probe;
}

namespace {

void ReachVectors(const QCut& c, const Vector* (&v)[6]) {
  v[0] = &c.position.start, v[1] = &c.offsetH, v[2] = &c.offsetW, v[3] = &c.sectionRepeat.start;
  v[4] = &c.depthRepeat.start, v[5] = &c.depthRepeat.endV;
}

// The values a machining's reach is computed from, handed to `visit` in order: the six vectors'
// directions, offsets and fractions, then the kinds, modes and the first four parameters.
template <class Visit>
void VisitReachKey(const QCut& c, Visit&& visit) {
  const Vector* v[6];
  ReachVectors(c, v);
  for (const Vector* x : v)
    for (double d : {x->dir[0], x->dir[1], x->dir[2], x->offset, x->numerator, x->denominator}) visit(d);
  for (double d : {double(c.Lav.kind), double(c.probeNumber), double(c.position.mode), double(c.sectionRepeat.mode),
                   double(c.depthRepeat.mode), double(c.Lav.params ? c.Lav.paramCount : 0)})
    visit(d);
  for (int i = 0; c.Lav.params && i < c.Lav.paramCount && i < 4; ++i) visit((*c.Lav.params)[i].value);
}

}  // namespace

// Asked for every staged machining at every new one: the stored key is compared in place, and
// built again only when the machining changed.
bool RecognitionRun::ReachIsCurrent(const QCut& c, const Reach& r) {
  size_t i = 0;
  bool same = !r.key.empty();
  VisitReachKey(c, [&](double d) { same = same && i < r.key.size() && r.key[i++] == d; });
  if (!same || i != r.key.size()) return false;
  const Vector* v[6];
  ReachVectors(c, v);
  size_t at = 0;
  for (int k = 0; k < 6; ++k) {
    if (r.references[k] != v[k]->reference) return false;
    const std::string& id = v[k]->paramId;
    if (r.paramIds.compare(at, id.size(), id) != 0 || at + id.size() >= r.paramIds.size() ||
        r.paramIds[at + id.size()] != '\n')
      return false;
    at += id.size() + 1;
  }
  return at == r.paramIds.size();
}

const RecognitionRun::Reach& RecognitionRun::ReachOf(const QCut& c) {
  Reach& r = reach_[&c];
  if (ReachIsCurrent(c, r)) return r;
  r.key.clear();
  VisitReachKey(c, [&](double d) { r.key.push_back(d); });
  const Vector* v[6];
  ReachVectors(c, v);
  r.paramIds.clear();
  for (int k = 0; k < 6; ++k) {
    r.references[k] = v[k]->reference;
    r.paramIds += v[k]->paramId + '\n';
  }
  const double ds = c.depthRepeat.start.EvaluateValue(0), de = c.depthRepeat.endV.EvaluateValue(0);
  // Blade and custom machinings meet at their blade point or shape; a machining without depth or
  // of a probing is paired along its whole axis.
  r.everywhere = c.Lav.kind == 0 || c.probeNumber != 0 || std::fabs(ds - de) <= 0.01;
  const auto p = c.NewCurrentPnt3d();
  r.centre = gp_Pnt(p->x, p->y, p->z);
  // The discharge points lie within the size parameters of the point, the depth span within
  // both depths of it; 1 of margin over the checks' tolerances.
  double size = 0;
  for (int i = 0; c.Lav.params && i < c.Lav.paramCount && i < 4; ++i) size += std::fabs((*c.Lav.params)[i].value);
  r.radius = size + std::fabs(ds) + std::fabs(de) + 1;
  return r;
}

bool RecognitionRun::Discharged(int kind, QCut* cut) {
  if (!dischargeCuts || !dischargeCuts->IsValid() || !bar) return false;
  const Reach own = ReachOf(*cut);
  // The staged machinings out of reach can neither repeat the new one nor hold it at a discharge
  // point, nor be held by it: the checks find the same first match among the others, in order.
  std::vector<QCut*> near;
  for (QCut* m : bar->cuts2) {
    const Reach& r = ReachOf(*m);
    if (own.everywhere || r.everywhere || own.centre.Distance(r.centre) <= own.radius + r.radius) near.push_back(m);
  }
  near.swap(bar->cuts2);
  int result = 0;
  try {
    result = dischargeCuts->ProcessCut(kind, cut);
  } catch (...) {
    near.swap(bar->cuts2);
    throw;
  }
  near.swap(bar->cuts2);
  return result != 0;
}

RecognitionRun::~RecognitionRun() = default;

namespace {
// The warnings about the machine and its tools rather than about one piece.
bool ShownOncePerDocument(std::string_view key) {
  for (std::string_view k : {"IDS_SLOT_END_MILLING_TOOL_NOT_FOUND", "IDS_BLADE_TOOL_NOT_FOUND",
                             "IDS_CUT_MODULE_NOT_AVAILABLE", "IDS_GLASS_DIRECTION_DEFINITION_NEEDED"})
    if (k == key) return true;
  return false;
}
}  // namespace

void RecognitionRun::WarnOnce(const std::string& key) {
  ++warnCalls_;
  if (!warned_.insert(key).second) return;
  if (documentWarnings && ShownOncePerDocument(key) && !documentWarnings->insert(key).second) {
    Trace("ALREADY TOLD FOR THE DOCUMENT: " + key);
    return;
  }
  warnings_.push_back(key);
}

void RecognitionRun::Stage(QCut* cut, const RecognisedFeature& feature) {
  bar->cuts2.push_back(cut);
  staged.push_back(Staged{cut, feature, false});
}

bool RecognitionRun::Step(int step, std::string_view key) {
  if (!progress) return true;
  if (progress(step, 8, key)) return true;
  outcome_.cancelled = true;
  return false;
}

void RecognitionRun::DiscardStaged() {
  if (!bar) return;
  for (auto it = staged.rbegin(); it != staged.rend(); ++it) {
    auto& list = bar->cuts2;
    auto at = std::find(list.begin(), list.end(), it->cut);
    if (at != list.end()) list.erase(at);
    delete it->cut;
  }
  staged.clear();
}

}  // namespace recognition
