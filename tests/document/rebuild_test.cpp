// Rebuilding the current piece: the machinings' shapes, the machined solid with and without
// CUT_PIECE, the muted machining left out, the traces, and the removal of piece objects.
#include <cmath>
#include <vector>

#include "doc_fixture.h"
#include "model/geometry/machining_solid.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "profiles/qprofile.h"

namespace doc_test {
namespace {

class Rebuild : public DocTest {
 protected:
  // Gives a machining a depth of 10 in two passes.
  static void GiveDepth(QCut& c) {
    c.depthRepeat.mode = 2;
    c.depthRepeat.start.offset = 0;
    c.depthRepeat.endV.offset = -10;
    c.depthRepeat.countV.offset = 2;
  }
  double ProfileVolume() {
    return ShapeVolume(dynamic_cast<profiles::QProfile&>(*doc_->m_currentBar->profile).Solids().profileSolid);
  }
  double MachinedVolume() { return ShapeVolume(doc_->m_shapes.MachinedSolid(*doc_->m_currentBar)); }
};

TEST_F(Rebuild, MachiningShapesAndTheMachinedSolid) {
  Open("SASH");  // pocket, muted tapping, drain hole
  QBar& bar = *doc_->m_currentBar;
  for (QCut* c : bar.cuts) GiveDepth(*c);
  bar.cuts[1]->muted = 1;
  doc_->RicostruisciPezzo();
  EXPECT_FALSE(doc_->m_shapes.Shapes(*bar.cuts[0]).cutShape.IsNull());
  EXPECT_TRUE(doc_->m_shapes.Shapes(*bar.cuts[1]).cutShape.IsNull());  // muted: not built
  // Without CUT_PIECE the machined solid is the profile solid, whatever the machinings.
  EXPECT_NEAR(MachinedVolume(), ProfileVolume(), 1e-6);
  EXPECT_NE(ProfileVolume(), 0);
  // An undo brings the earlier shapes back with the piece, without building them again.
  const TopoDS_Shape pocket = doc_->m_shapes.Shapes(*bar.cuts[0]).cutShape;
  doc_->PushUndo("x");
  doc_->Undo(true);
  EXPECT_TRUE(doc_->m_shapes.Shapes(*doc_->m_currentBar->cuts[0]).cutShape.IsSame(pocket));
}

TEST_F(Rebuild, NothingHappensWithoutAProfile) {
  doc_->RicostruisciPezzo();
  EXPECT_TRUE(rec_.hints.empty());
  doc_->NewBar();
  doc_->RicostruisciPezzo();
  EXPECT_TRUE(rec_.hints.empty());
}

TEST_F(Rebuild, DeleteBarObjectRemovesEveryEntryOrRefusesAWrongKind) {
  Open("JAMB");
  QBar& bar = *doc_->m_currentBar;
  QCut* hole = bar.cuts[0];
  bar.cuts.push_back(hole);  // listed twice
  doc_->m_selection = {hole};
  doc_->DeleteBarObject(3, hole, true);
  EXPECT_TRUE(Shown("UNISCILAVORAZIONI_PARAMETRO_NON_CORRETTO"));
  EXPECT_EQ(bar.cuts.size(), 5u);
  const int id = hole->id;
  doc_->DeleteBarObject(1, hole, true);
  EXPECT_EQ(bar.cuts.size(), 3u);
  EXPECT_TRUE(doc_->m_selection.empty());
  EXPECT_EQ(rec_.hints.back(), document::kHintObjectDeleted);
  EXPECT_EQ(rec_.objects.back(), id);
}

}  // namespace
}  // namespace doc_test
