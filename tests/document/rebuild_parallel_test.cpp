// Rebuilding a piece with the machinings' solids built on worker threads gives what the serial
// rebuild (TORNIX_THREADS=1) gives: the same shapes, machined solid, values derived into each
// machining, ids, traces, message boxes and presentations, in the same order.
#include <BRepCheck_Analyzer.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/app_log.h"
#include "core/runtime_data.h"
#include "doc_fixture.h"
#include "model/geometry/machining_solid.h"
#include "model/model_env.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"

namespace doc_test {
namespace {

struct CutState {
  double volume = 0;
  int solids = 0, faces = 0, edges = 0;
  std::vector<double> values;  // what the build derives into the machining
};

struct Rebuilt {
  std::vector<CutState> cuts;
  double machinedVolume = 0;
  bool machinedValid = false;
  int32_t idsTaken = 0;
  std::vector<std::string> told;  // traces and boxes, in order
  std::vector<std::pair<int, int>> shown;  // presentation and the index of its machining
};

int Count(const TopoDS_Shape& s, TopAbs_ShapeEnum kind) {
  if (s.IsNull()) return 0;
  TopTools_IndexedMapOfShape m;
  TopExp::MapShapes(s, kind, m);
  return m.Extent();
}

std::vector<double> DerivedValues(const QCut& c) {
  std::vector<double> v{c.Lav.contourLength, c.Lav.bladeW, c.Lav.bladeH, c.Lav.headAngle};
  v.insert(v.end(), c.Lav.faceCentre, c.Lav.faceCentre + 3);
  for (const auto& corner : c.bladeCorners) v.insert(v.end(), corner, corner + 3);
  for (const MultiVector* m : {&c.position, &c.sectionRepeat, &c.depthRepeat}) {
    v.insert(v.end(), m->start.dir, m->start.dir + 3);
    v.insert(v.end(), {double(m->index), double(m->count), m->first, m->last, m->step});
  }
  return v;
}

// A machining of `bar` from a LAV text, from the top at `x`, two passes 8 deep.
QCut* AddCut(QBar& bar, const std::string& body, double x) {
  auto* c = new QCut(&bar);
  c->ParseLavText("NAME B\n" + body, "B.LAV");
  c->EvaluateLav(0);
  c->position.mode = 0;
  c->position.start.offset = x;
  c->offsetH.offset = bar.profile->ymax;
  c->offsetW.offset = (bar.profile->zmin + bar.profile->zmax) / 2;
  c->sectionRepeat.mode = 0;
  c->depthRepeat.mode = 2;
  c->depthRepeat.endV.offset = -8;
  c->depthRepeat.countV.offset = 2;
  c->alpha = 90;
  c->UpdateAxisDirections(true);
  bar.AddCut(c);
  return c;
}

// The JAMB's profile with 100 machinings (holes, pockets, slots and free contours in turn), a
// slot whose sizes are refused (it traces why), and a chain of machinings measured from the one
// before: 41 from 40, 40 from 39.
void HundredMachinings(CCAMDoc& doc, QBar& bar) {
  for (QCut* c : bar.cuts) doc.m_shapes.Forget(c), delete c;
  bar.cuts.clear();
  static const char* bodies[4] = {
      "INPUT D d 6 0 100\nINSERT 0 0\nSTART 0 0 1\nEND\n",
      "INPUT D d 0 0 100\nINPUT L d 8 0 100\nINPUT W d 6 0 100\nINPUT R d 1 0 100\nINSERT 0 0\nSTART 0 0 2\nEND\n",
      "INPUT D d 0 0 100\nINPUT L d 9 0 100\nINPUT W d 4 0 100\nINSERT 0 0\nSTART 0 0 3\nEND\n",
      "INSERT 0 0\nSTART 0 0 0\nLINE 8 0\nARC 8 6 180\nLINE 0 6\nLINE 0 0\nEND\n"};
  const double step = (bar.length - 40) / 100;
  for (int i = 0; i < 100; ++i) AddCut(bar, bodies[i % 4], 20 + step * i);
  AddCut(bar, "INPUT D d 0 0 100\nINPUT L d 3 0 100\nINPUT W d 9 0 100\nINSERT 0 0\nSTART 0 0 3\nEND\n", 25);
  bar.cuts[40]->position.start.SetReference(bar.cuts[39]);
  bar.cuts[40]->position.start.offset = step;
  bar.cuts[41]->position.mode = 2;
  bar.cuts[41]->position.start.SetReference(bar.cuts[40]);
  bar.cuts[41]->position.endV.offset = 3 * step;
  bar.cuts[41]->position.countV.offset = 3;
}

class RebuildParallel : public DocTest {
 protected:
  void TearDown() override {
    SetDebugOutputSink(nullptr);
    ModelEnv::Get().enableFilledMachinings = 0;
    DocTest::TearDown();
  }

  // Opens `piece` in a document of its own, changed by `edit`, and rebuilds it on `threads`.
  Rebuilt Run(const char* piece, const char* threads, int debugLevel, void (*edit)(CCAMDoc&, QBar&)) {
    CCAMDoc doc;
    doc.settings = doc_->settings;
    doc.settings.cutPiece = 1;
    doc.services = services_;
    doc.m_tools = ldt_test::OneTool();
    Recorder rec;
    doc.AddObserver(&rec);
    EXPECT_TRUE(doc.OnOpenDocument(SamplePath(piece))) << piece;
    QBar* bar = doc.m_currentBar;
    if (!bar) return {};
    if (edit) edit(doc, *bar);
    ModelEnv::Get().enableFilledMachinings = 1;  // solids, for the machined piece
    Rebuilt r;
    SetDebugOutputSink([&](std::string_view t) { r.told.emplace_back(t); });
    cpdata->DebugLevel = debugLevel;
    const size_t boxes = ui_->Boxes().size();
    rec.shown.clear();
    setenv("TORNIX_THREADS", threads, 1);
    const int32_t idsBefore = cyberSpaceCount;
    doc.RicostruisciPezzo();
    r.idsTaken = cyberSpaceCount - idsBefore;
    unsetenv("TORNIX_THREADS");
    cpdata->DebugLevel = 0;
    SetDebugOutputSink(nullptr);
    for (size_t i = boxes; i < ui_->Boxes().size(); ++i) r.told.push_back("box: " + ui_->Boxes()[i].text);
    for (const auto& [what, object] : rec.shown) {
      int index = -1;
      for (size_t i = 0; i < bar->cuts.size(); ++i)
        if (bar->cuts[i] == object) index = static_cast<int>(i);
      r.shown.emplace_back(static_cast<int>(what), index);
    }
    for (const QCut* c : bar->cuts) {
      const MachiningShapes& s = doc.m_shapes.Shapes(*c);
      CutState st;
      st.volume = ShapeVolume(s.cutShape);
      st.solids = static_cast<int>(MachiningSolids(s).size());
      st.faces = Count(s.cutShape, TopAbs_FACE) + Count(s.cutFace, TopAbs_FACE);
      st.edges = Count(s.cutShape, TopAbs_EDGE) + Count(s.cutFace, TopAbs_EDGE);
      st.values = DerivedValues(*c);
      r.cuts.push_back(st);
    }
    const TopoDS_Shape& machined = doc.m_shapes.MachinedSolid(*bar);
    r.machinedVolume = ShapeVolume(machined);
    r.machinedValid = !machined.IsNull() && BRepCheck_Analyzer(machined).IsValid();
    doc.RemoveObserver(&rec);
    return r;
  }

  static void ExpectSame(const Rebuilt& serial, const Rebuilt& parallel) {
    ASSERT_EQ(parallel.cuts.size(), serial.cuts.size());
    for (size_t i = 0; i < serial.cuts.size(); ++i) {
      SCOPED_TRACE(i);
      const CutState &a = serial.cuts[i], &b = parallel.cuts[i];
      EXPECT_NEAR(b.volume, a.volume, 1e-9 * std::fabs(a.volume));
      EXPECT_EQ(b.solids, a.solids);
      EXPECT_EQ(b.faces, a.faces);
      EXPECT_EQ(b.edges, a.edges);
      EXPECT_EQ(b.values, a.values);
    }
    EXPECT_TRUE(serial.machinedValid);
    EXPECT_EQ(parallel.machinedValid, serial.machinedValid);
    EXPECT_NEAR(parallel.machinedVolume, serial.machinedVolume, 1e-9 * serial.machinedVolume);
    EXPECT_EQ(parallel.idsTaken, serial.idsTaken);
    EXPECT_EQ(parallel.told, serial.told);
    EXPECT_EQ(parallel.shown, serial.shown);
  }
};

TEST_F(RebuildParallel, SamplePiecesAsTheSerialRebuild) {
  for (const char* piece : kSamplePieces) {
    SCOPED_TRACE(piece);
    const Rebuilt serial = Run(piece, "1", 1, nullptr);
    EXPECT_FALSE(serial.told.empty());
    ExpectSame(serial, Run(piece, "8", 1, nullptr));
  }
}

// Traces (level 1) and traces shown as message boxes (level 3), with machinings measured from
// others built in their turn among those built ahead.
TEST_F(RebuildParallel, HundredMachiningsAsTheSerialRebuild) {
  for (int level : {1, 3}) {
    SCOPED_TRACE(level);
    const Rebuilt serial = Run("JAMB", "1", level, HundredMachinings);
    ASSERT_EQ(serial.cuts.size(), 101u);
    EXPECT_GT(serial.cuts[99].solids, 0);
    EXPECT_EQ(serial.cuts[100].solids, 0);  // refused: traced
    ExpectSame(serial, Run("JAMB", "8", level, HundredMachinings));
  }
}

}  // namespace
}  // namespace doc_test
