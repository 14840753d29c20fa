// What the commit of a machining definition does to the piece beyond adding the machining: the
// axis lines of a generic piece, the operation record, the split of a blade's depth levels.
#include <gtest/gtest.h>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/doc_operation_list.h"
#include "document/piece_order.h"
#include "ldt/ldt_writer.h"
#include "ldt/operations.h"
#include "model/model_env.h"
#include "model/points.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "tests/document/doc_fixture.h"
#include "wizard/cut_wizard.h"
#include "wizard/new_lav_commit.h"
#include "wizard/z_table_rule.h"
#include "wizard/wizard_defaults.h"

namespace {

namespace fs = std::filesystem;

class Commit : public doc_test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    fs::copy_file(ldt_test::SamplesDir() + "/lav/HOLE.LAV", doc_->settings.workFolder + "F01.LAV");
    ModelEnv::Get().workFolder = doc_->settings.workFolder;
    Open("JAMB");
  }
  void TearDown() override {
    document::SetOperationListLookup(nullptr);
    DocTest::TearDown();
  }
  // A new hole defined and finished on its first page.
  QCut* NewHole() {
    auto w = wizard::CutWizard::NewLav(*doc_, 1, nullptr, -1);
    EXPECT_NE(w, nullptr);
    if (!w || !w->Finish()) return nullptr;
    return doc_->m_currentBar->cuts.back();
  }
  std::string Saved() {
    const std::string path = Scratch("piece.ldt");
    EXPECT_EQ(ldt::SaveLDTFile(doc_->m_currentBar, path), 1);
    return doc_test::ReadAll(path);
  }
  QRLine* AddGuide(uint8_t kind) {
    auto* guide = new QRLine(doc_->m_currentBar);
    guide->kind = kind;
    doc_->m_currentBar->AddObject(guide);
    return guide;
  }
};

TEST_F(Commit, OnAGenericPieceTheMachiningIsMeasuredFromTheLastAxisLineOfEachKind) {
  QRLine* firstX = AddGuide(2);
  QRLine* y = AddGuide(1);
  QRLine* x = AddGuide(2);
  AddGuide(0);
  for (const int side : {3, 1}) {
    SCOPED_TRACE(side);
    doc_->m_currentBar->defaultSide = side;
    QCut* cut = NewHole();
    ASSERT_NE(cut, nullptr);
    const bool generic = side == 3;
    EXPECT_EQ(cut->position.start.reference == x, generic);
    EXPECT_EQ(cut->position.endV.reference == x, generic);
    EXPECT_EQ(cut->sectionRepeat.start.reference == y, generic);
    EXPECT_EQ(cut->sectionRepeat.endV.reference == y, generic);
    EXPECT_NE(cut->position.start.reference, firstX);
  }
}

// The machining enters the operation list only once the document works on one.
TEST_F(Commit, ANewMachiningIsRecordedOnceTheOperationListIsStartedOrBuilt) {
  COperationList list;
  document::SetOperationListLookup([&list](CCAMDoc&) { return &list; });
  struct Row {
    const char* name;
    bool program, operations;
  } const rows[] = {{"no list", false, false}, {"started", true, false}, {"built", false, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    list.items.clear();
    doc_->app.programMode = r.program;
    doc_->app.operationsMode = r.operations;
    QCut* cut = NewHole();
    ASSERT_NE(cut, nullptr);
    if (!r.program && !r.operations) {
      EXPECT_TRUE(list.items.empty());
      continue;
    }
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0]->kind, COperation::kMachiningRef);
    EXPECT_EQ(list.items[0]->BarIndex(), doc_->GetCurrentBarIndex());
    EXPECT_EQ(list.items[0]->CutIndex(), static_cast<int16_t>(doc_->m_currentBar->cuts.size() - 1));
  }
  doc_->app.programMode = doc_->app.operationsMode = false;
}

// Whichever way the definition ends, the piece is shown from its profile's side again, unless
// its side cannot be chosen.
TEST_F(Commit, TheDefinitionEndsOnTheProfilesSideUnlessThePieceIsGeneric) {
  for (const bool cancel : {false, true})
    for (const auto& [side, after] : {std::pair{1, 0}, {2, 0}, {3, 3}}) {
      SCOPED_TRACE(testing::Message() << (cancel ? "cancel" : "finish") << " side " << side);
      doc_->m_currentBar->defaultSide = side;
      auto w = wizard::CutWizard::NewLav(*doc_, 1, nullptr, -1);
      ASSERT_NE(w, nullptr);
      if (cancel) w->Cancel();
      else ASSERT_TRUE(w->Finish());
      EXPECT_EQ(doc_->m_currentBar->defaultSide, after);
    }
}

// On machines of the negative types a blade of several depth levels becomes one blade per level
// at depth 0, moved along its depth direction by the depth less the blade's thickness shared out.
TEST_F(Commit, ABladeOfSeveralLevelsBecomesOneBladePerLevelOnNegativeMachineTypes) {
  auto blade = std::make_unique<QUtensile>();
  blade->name = "B6";
  blade->AddSection(300, 6, QUtensile::kCutting);
  doc_->m_tools.push_back(std::move(blade));
  struct Row {
    const char* name;
    int machineType;
    const char* tool;
    int levels;
    uint16_t group;
    int made;
    double step;
  } const rows[] = {
      {"blade thickness 6: (9 - 6) / 3", -1, "B6", 4, 0, 4, 1},
      {"tool not in the list: thickness 3", -1, "NONE", 4, 0, 4, 2},
      {"two levels stay one cut", -1, "B6", 2, 0, 1, 0},
      {"a grouped cut stays whole", -1, "B6", 4, 7, 1, 0},
      {"other machine types never split", 2, "B6", 4, 0, 1, 0},
  };
  QBar& bar = *doc_->m_currentBar;
  // Group 1 is taken: the levels run in the next free group, still from order 1.
  document::SetGroupNumber(*bar.cuts[0], 1);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    doc_->settings.machineType = r.machineType;
    auto* cut = new QCut(&bar);
    cut->InitBladeCut(0);
    cut->toolCount = 1;
    cut->tools[0].name = r.tool;
    cut->SetAxisDirections(30, 20);
    cut->position.start.offset = 400;
    wizard::SetDepthLevels(cut->depthRepeat, 10, r.levels, 1);
    document::SetGroupNumber(*cut, r.group);
    bar.AddCut(cut);
    const size_t count = bar.cuts.size(), objects = bar.objects.size(), boxes = ui_->Boxes().size();
    const auto freeGroup = static_cast<uint16_t>(bar.GetFirstFreeCutNumber());
    const auto base = cut->NewBasePnt3d();
    const double* dir = cut->depthRepeat.start.dir;
    wizard::SplitDepthLevels(*doc_, *cut);
    ASSERT_EQ(bar.cuts.size(), count + r.made - 1);
    EXPECT_EQ(ui_->Boxes().size(), boxes + (r.group != 0 ? 1 : 0));
    if (r.group != 0) {
      EXPECT_EQ(ui_->Boxes().back().text, GetMessageText("IDS_MULTI_Z_IN_GROUP"));
    }
    if (r.made == 1) {
      EXPECT_EQ(cut->depthRepeat.countV.offset, r.levels);
      continue;
    }
    EXPECT_EQ(bar.objects.size(), objects + r.made - 1) << "a reference point per further level";
    for (int i = 0; i < r.made; ++i) {
      SCOPED_TRACE(i);
      const QCut& level = *bar.cuts[count - 1 + i];
      EXPECT_EQ(document::GroupNumber(level), freeGroup);
      EXPECT_GT(freeGroup, 1);
      EXPECT_EQ(document::OrderNumber(level), i + 1);
      EXPECT_EQ(level.depthRepeat.countV.offset, 1);
      EXPECT_EQ(level.depthRepeat.start.EvaluateValue(), 0);
      const auto p = level.NewBasePnt3d();
      EXPECT_NEAR(p->x, base->x + i * r.step * dir[0], 1e-9);
      EXPECT_NEAR(p->y, base->y + i * r.step * dir[1], 1e-9);
      EXPECT_NEAR(p->z, base->z + i * r.step * dir[2], 1e-9);
      if (i > 0) {
        EXPECT_EQ(level.offsetW.reference, bar.objects[objects + i - 1]);
      }
    }
  }
}

// An edit finished without a change leaves the piece, its undo list and its saved state alone; a
// changed machining keeps what the edit did not touch, down to the marks a plain copy drops.
TEST_F(Commit, AnEditChangesOnlyWhatTheUserChanged) {
  QCut* cut = NewHole();
  ASSERT_NE(cut, nullptr);
  // A probing of the piece, muted, with the coolant of its depth passes and a depth end on the height.
  cut->Lav.kind = 28;
  cut->depthRepeat.start.offset = 0;
  cut->probeSlots[0] = 7;
  cut->AssignProbeAxis(false);
  cut->muted = 1;
  cut->depthLevelCount = 1;
  cut->depthLevels[0].coolingFrequency = 8;
  cut->depthRepeat.endV.SetAnchorCode(4);
  const CMGuid guid = cut->guid1;
  const int32_t slots[3] = {cut->probeSlots[0], cut->probeSlots[1], cut->probeSlots[2]};
  for (const bool change : {false, true}) {
    SCOPED_TRACE(change ? "changed" : "unchanged");
    doc_->SetModifiedFlag(false);
    const std::string before = Saved();
    const size_t undo = doc_->UndoDepth();
    auto w = wizard::CutWizard::NewLav(*doc_, -1, cut, -1);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Active().ClassName(), std::string("QPpOffWHX"));
    if (change) w->offsets.x = "321";
    ASSERT_TRUE(w->Finish());
    EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
    EXPECT_EQ(doc_->UndoDepth(), undo + change);
    EXPECT_EQ(doc_->IsModified(), change);
    if (!change) {
      EXPECT_EQ(doc_->m_currentBar->cuts.back(), cut) << "the machining itself stays";
      EXPECT_TRUE(Saved() == before) << "the piece file changed";
      continue;
    }
    const QCut& edited = *doc_->m_currentBar->cuts.back();
    EXPECT_DOUBLE_EQ(edited.position.start.EvaluateValue(), 321);
    EXPECT_EQ(edited.guid1, guid);
    EXPECT_EQ(edited.muted, 1);
    EXPECT_EQ(edited.depthLevels[0].coolingFrequency, 8);
    EXPECT_EQ(edited.depthRepeat.endV.GetAnchorCode(), 4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(edited.probeSlots[i], slots[i]) << i;
  }
}

// The machining that replaces an edited one stays what the piece and the document point at.
TEST_F(Commit, WhatPointsAtAnEditedMachiningPointsAtItAfterTheEdit) {
  QCut* edited = NewHole();
  ASSERT_NE(edited, nullptr);
  QBar& bar = *doc_->m_currentBar;
  auto* measured = new QCut(&bar);
  measured->position.start.reference = edited;
  measured->offsetW.reference = edited;
  bar.AddCut(measured);
  QRLine* guide = AddGuide(1);
  guide->position.start.reference = edited;
  doc_->m_pSelectedObject = edited;
  cpdata->EditStartPage = 2;
  auto w = wizard::CutWizard::NewLav(*doc_, -1, edited, -1);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->Active().ClassName(), std::string("QPpOffWHX"));
  w->offsets.x = "321";
  ASSERT_TRUE(w->Finish());
  const QCut* committed = bar.cuts[bar.cuts.size() - 2];
  ASSERT_NE(committed, edited);
  EXPECT_DOUBLE_EQ(committed->position.start.EvaluateValue(), 321);
  EXPECT_EQ(measured->position.start.reference, committed);
  EXPECT_EQ(measured->offsetW.reference, committed);
  EXPECT_EQ(guide->position.start.reference, committed);
  EXPECT_EQ(doc_->m_pSelectedObject, committed);
}

// The depth page offers the special-Z table on the new LDA layout only.
TEST(SpecialZ, TheTableNeedsTheNewLdaLayout) {
  struct Row {
    int configured, enableSpecialZ;
    bool available;
  } const rows[] = {{102, 0, true}, {104, 0, true}, {101, 1, false}, {100, 1, false}, {0, 1, true}, {0, 0, false}};
  for (const Row& r : rows)
    EXPECT_EQ(wizard::SpecialZAvailable(r.configured, r.enableSpecialZ), r.available)
        << r.configured << " " << r.enableSpecialZ;
}

}  // namespace
