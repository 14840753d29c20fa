// The operation list of a document of several pieces: its records from the pieces' machinings,
// the tree commands that reorder it and insert clamp positions and rapid moves, grouping and
// locking, and what deleting a piece or loading an LDT into one does to it.
#include <cmath>
#include <cstring>

#include "core/messages.h"

#include "document/doc_machining_commands.h"
#include "document/doc_operation_list.h"
#include "document/new_piece.h"
#include "document/table_placement.h"
#include "document/prg_archive.h"
#include "ldt/ldt_writer.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/document/doc_fixture.h"
#include "tests/document/piece_state.h"

namespace doc_test {
namespace {

using namespace document;

class OperationList : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    SetOperationListLookup([this](CCAMDoc&) { return &list_; });
    Open("SASH");
  }
  void TearDown() override {
    SetOperationListLookup({});
    DocTest::TearDown();
  }
  // A list from a short description: C clamp positions, R rapid move, N named step, digits a
  // machining record of piece 0 with that machining index; a trailing * marks the record selected.
  void Make(const std::vector<std::string>& records) {
    list_.items.clear();
    for (const std::string& r : records) {
      std::unique_ptr<COperation> op;
      switch (r[0]) {
        case 'C': op = std::make_unique<COperation>(COperation::Start()); break;
        case 'R': op = std::make_unique<COperation>(std::array<double, 5>{1, 2, 3, 4, 5}); break;
        case 'N': op = std::make_unique<COperation>("STEP", 0, 0); break;
        default: op = std::make_unique<COperation>(int16_t{0}, static_cast<int16_t>(r[0] - '0'));
      }
      op->state = r.back() == '*' ? 1 : 0;
      list_.items.push_back(std::move(op));
    }
  }
  std::vector<std::string> Described() const {
    std::vector<std::string> out;
    for (const auto& op : list_.items) {
      std::string s = op->kind == COperation::kStart        ? "C"
                      : op->kind == COperation::kPositioning ? "R"
                      : op->kind == COperation::kNamedStep   ? "N"
                      : op->kind == kGroupRecord             ? "G"
                                                             : std::to_string(op->CutIndex());
      if (op->state) s += "*";
      out.push_back(s);
    }
    return out;
  }
  COperationList list_;
};

TEST_F(OperationList, TreeCommandsOnTheList) {
  struct Case {
    const char* what;
    int command;
    std::vector<std::string> list;
    size_t selectedObjects;
    std::vector<std::string> expected;
  };
  // Machining records 1 (A) and 2 (B).
  const std::vector<Case> cases = {
      {"B earlier: the rapid move between goes", ID_ANTICIPA_OPERAZIONE, {"C", "1", "R", "2*"}, 1, {"C", "2*", "1"}},
      {"A later", ID_POSTICIPA_OPERAZIONE, {"C", "1*", "R", "2"}, 1, {"C", "2", "1*"}},
      {"index 1 earlier: the first record is never a candidate", ID_ANTICIPA_OPERAZIONE, {"C", "1*", "2"}, 1,
       {"C", "1*", "2"}},
      {"the last one later", ID_POSTICIPA_OPERAZIONE, {"C", "1", "R", "2*"}, 1, {"C", "1", "R", "2*"}},
      {"two marked", ID_ANTICIPA_OPERAZIONE, {"C", "1*", "2*"}, 1, {"C", "1*", "2*"}},
      {"two selected objects", ID_POSTICIPA_OPERAZIONE, {"C", "1*", "2"}, 2, {"C", "1*", "2"}},
      {"no selected object", ID_POSTICIPA_OPERAZIONE, {"C", "1*", "2"}, 0, {"C", "1*", "2"}},
      {"clamps before a machining with none before it", ID_INSERISCI_POS_MORSE, {"1*", "2"}, 1, {"C", "1*", "2"}},
      {"clamps copied from the one selected", ID_INSERISCI_POS_MORSE, {"1", "C*", "2"}, 1, {"1", "C*", "C*", "2"}},
      {"clamps copied from the one before", ID_INSERISCI_POS_MORSE, {"C", "1", "2*"}, 1, {"C", "1", "C", "2*"}},
      {"rapid move copied", ID_INSERISCI_MOVEG0, {"C", "R*", "1"}, 0, {"C", "R*", "R*", "1"}},
      {"group", ID_GROUP_OPERATIONS, {"C", "1", "2", "R", "1*"}, 0, {"C", "1", "2", "R", "G", "1"}},
      {"group of two refused", ID_GROUP_OPERATIONS, {"C", "1*", "2*"}, 0, {"C", "1*", "2*"}},
      {"lock", ID_LOCK_OPERATIONS, {"C", "1*", "2"}, 0, {"C", "1", "2"}},
      {"unlock with nothing marked", ID_UNLOCK_OPERATIONS, {"C", "1", "2"}, 0, {"C", "1", "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Make(c.list);
    doc_->m_selection.assign(c.selectedObjects, doc_->m_currentBar->cuts[0]);
    const PieceState before = StateOf(*doc_->m_currentBar);
    doc_->Execute(c.command);
    EXPECT_EQ(Described(), c.expected);
    // The list is not the piece: the piece stays as it was.
    EXPECT_TRUE(SameState(StateOf(*doc_->m_currentBar), before));
  }
}

TEST_F(OperationList, GroupAndLockWords) {
  Make({"C", "1", "2", "R", "1*"});
  ASSERT_TRUE(doc_->Execute(ID_GROUP_OPERATIONS));
  const COperation& group = *list_.items[4];
  EXPECT_EQ(group.kind, kGroupRecord);
  int16_t index = 0;
  std::memcpy(&index, group.data1.data(), 2);
  EXPECT_EQ(index, 4);
  EXPECT_STREQ(reinterpret_cast<const char*>(group.data1.data() + 4), "Group1");
  const COperation& grouped = *list_.items[5];
  EXPECT_EQ(LockWord(grouped), 1);
  EXPECT_EQ(GroupWord(grouped), 1);
  // Locking a grouped operation clears its group word; unlocking clears the lock.
  list_.items[5]->state = 1;
  ASSERT_TRUE(doc_->Execute(ID_LOCK_OPERATIONS));
  EXPECT_EQ(LockWord(grouped), 1);
  EXPECT_EQ(GroupWord(grouped), 0);
  list_.items[5]->state = 1;
  ASSERT_TRUE(doc_->Execute(ID_UNLOCK_OPERATIONS));
  EXPECT_EQ(LockWord(grouped), 0);
  // Grouping refused: the message is shown, nothing changes.
  Make({"C", "1*", "2*"});
  ASSERT_TRUE(doc_->Execute(ID_GROUP_OPERATIONS));
  EXPECT_TRUE(Shown(GetMessageText("IDS_OPERAZIONI_SELEZIONATE_NON_CONSECUTIVE")));
  EXPECT_EQ(Described(), (std::vector<std::string>{"C", "1*", "2*"}));
  // Ungrouping only tells.
  Make({"C", "1"});
  list_.items[0]->kind = kGroupRecord;
  list_.items[0]->state = 1;
  ASSERT_TRUE(doc_->Execute(ID_UNGROUP_OPERATIONS));
  EXPECT_TRUE(Shown("TODO: Ungroup"));
}

TEST_F(OperationList, RecordsOfThePiecesMachinings) {
  QBar& first = *doc_->m_currentBar;  // SASH: pocket, muted tapping, drain hole
  QBar& second = *doc_->NewBar();
  for (const QCut* c : {first.cuts[0], first.cuts[1], first.cuts[2]}) second.AddCut(new QCut(&second, *c));
  second.cuts[0]->muted = 1;
  list_.items.clear();
  ListAllMachinings(*doc_);
  std::vector<std::pair<int, int>> records;
  for (const auto& op : list_.items) records.push_back({op->BarIndex(), op->CutIndex()});
  std::vector<std::pair<int, int>> expected;
  for (int b = 0; b < doc_->BarCount(); ++b)
    for (size_t k = 0; k < doc_->m_vBar[b]->cuts.size(); ++k)
      if (!doc_->m_vBar[b]->cuts[k]->IsMuted()) expected.push_back({b, static_cast<int>(k)});
  EXPECT_EQ(records, (std::vector<std::pair<int, int>>{{0, 0}, {0, 2}, {1, 1}, {1, 2}}));
  EXPECT_EQ(records, expected);
  // The lookups of a machining's record.
  const QCut* drain = first.cuts[2];
  ASSERT_NE(FindOperationById(*doc_, drain->GetId()), nullptr);
  EXPECT_EQ(FindOperationById(*doc_, drain->GetId())->CutIndex(), 2);
  EXPECT_EQ(GetOperationBarIndex(*doc_, second.cuts[1]), 1);
  EXPECT_EQ(GetOperationCutIndex(*doc_, second.cuts[1]), 1);
  EXPECT_EQ(GetOperationCutIndex(*doc_, second.cuts[0]), -1);  // muted: no record
  EXPECT_EQ(FindOperationById(*doc_, -5), nullptr);
  // Listed again (an LDT loaded into a listed piece): no machining gets a second record.
  ListAllMachinings(*doc_);
  EXPECT_EQ(list_.items.size(), expected.size());
  // Deleting the pocket: its record goes, the drain hole's follows it to index 1.
  doc_->SetCurrentBar(0);
  doc_->m_selection = {doc_->m_currentBar->cuts[0]};
  services_->answers = {platform::IDYES};
  ui_->QueueAnswer(platform::IDYES);
  doc_->Execute(ID_EDIT_CLEAR);
  ASSERT_EQ(doc_->m_currentBar->cuts.size(), 2u);
  records.clear();
  for (const auto& op : list_.items) records.push_back({op->BarIndex(), op->CutIndex()});
  EXPECT_EQ(records, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {1, 2}}));
}

TEST_F(OperationList, RemovingMachiningAndPieceRecords) {
  list_.items.clear();
  for (auto [b, c] : std::vector<std::pair<int16_t, int16_t>>{{0, 0}, {0, 2}, {0, 3}, {0, 4}, {1, 0}, {1, 3}, {2, 1}})
    list_.items.push_back(std::make_unique<COperation>(b, c));
  RemoveCutOperation(list_, 0, 2);
  std::vector<std::pair<int, int>> records;
  for (const auto& op : list_.items) records.push_back({op->BarIndex(), op->CutIndex()});
  EXPECT_EQ(records, (std::vector<std::pair<int, int>>{{0, 0}, {0, 2}, {0, 3}, {1, 0}, {1, 3}, {2, 1}}));
  RemovePieceOperations(list_, 1);
  records.clear();
  for (const auto& op : list_.items) records.push_back({op->BarIndex(), op->CutIndex()});
  EXPECT_EQ(records, (std::vector<std::pair<int, int>>{{0, 0}, {0, 2}, {0, 3}, {1, 1}}));
}

TEST_F(OperationList, DeletingAPieceAsksAndDropsItsRecords) {
  QBar* first = doc_->m_currentBar;
  QBar* second = doc_->NewBar();
  QBar* third = doc_->NewBar();
  doc_->app.operationsMode = true;
  doc_->SetCurrentBar(1);
  ASSERT_EQ(doc_->m_currentBar, second);
  list_.items.clear();
  for (auto [b, c] : std::vector<std::pair<int16_t, int16_t>>{{0, 0}, {1, 0}, {2, 0}})
    list_.items.push_back(std::make_unique<COperation>(b, c));
  ui_->QueueAnswer(platform::IDNO);
  ASSERT_TRUE(doc_->Execute(ID_DELETE_PIECE));
  EXPECT_EQ(doc_->BarCount(), 3);
  ui_->QueueAnswer(platform::IDYES);
  ASSERT_TRUE(doc_->Execute(ID_DELETE_PIECE));
  ASSERT_EQ(doc_->BarCount(), 2);
  EXPECT_EQ(doc_->m_currentBar, first);  // the first piece, not the next one
  EXPECT_EQ(doc_->m_vBar[1], third);
  ASSERT_EQ(list_.items.size(), 2u);
  EXPECT_EQ(list_.items[1]->BarIndex(), 1);  // the third piece's record follows it
  // Without the operations flag, or in a mode, the command is disabled.
  doc_->app.operationsMode = false;
  EXPECT_FALSE(doc_->Commands().State(*doc_, ID_DELETE_PIECE).enabled);
}

TEST_F(OperationList, LoadingAnLdtIntoAListedPiece) {
  list_.items.clear();
  ListAllMachinings(*doc_);
  const size_t listed = list_.items.size();
  const size_t cuts = doc_->m_currentBar->cuts.size();
  const PieceState before = StateOf(*doc_->m_currentBar);
  ui_->QueueAnswer(platform::IDYES);
  ui_->QueueFile(SamplePath("SASH"));
  ASSERT_TRUE(doc_->Execute(ID_IMPORT_LDT_INTO_PIECE));
  ASSERT_EQ(doc_->m_currentBar->cuts.size(), 2 * cuts);
  // Only the new machinings got records (the muted tapping none).
  size_t enabledNew = 0;
  for (size_t k = cuts; k < 2 * cuts; ++k) enabledNew += !doc_->m_currentBar->cuts[k]->IsMuted();
  EXPECT_EQ(list_.items.size(), listed + enabledNew);
  doc_->Undo(true);
  EXPECT_TRUE(SameState(StateOf(*doc_->m_currentBar), before));
}

// A program archive stores and brings back the list the document's commands edit.
TEST_F(OperationList, AProgramArchiveCarriesTheEditedList) {
  Make({"C", "2", "R", "0", "N"});
  const std::vector<std::string> edited = Described();
  const std::string path = Scratch("listed.prg");
  ASSERT_TRUE(SaveProgramTo(*doc_, path));
  list_.items.clear();
  doc_->OnNewDocument(false);
  doc_->app.programMode = false;
  ASSERT_EQ(LoadProgram(*doc_, path), 1);
  EXPECT_EQ(Described(), edited);
}

TEST(Placement, TheBarsPlaceFromTheRecord) {
  struct Case {
    const char* what;
    int xMode, yMode;
    double y;
    double expected[3];
  } cases[] = {
      {"middle at the base", 1, 0, 500, {1510, 505, 7}},
      {"end at the base", 2, 0, 500, {1010, 505, 7}},
      {"below the Y", 0, 3, 500, {2010, 425, 7}},
      {"unknown modes keep the place", 9, 9, 500, {-1, 3, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QBar bar(nullptr);
    bar.length = 1000;
    bar.height = 80;
    bar.shapeOffset[0] = -1, bar.shapeOffset[1] = -2, bar.shapeOffset[2] = 0;
    PlacementRecord r{};
    auto put = [&](size_t at, auto v) { std::memcpy(r.data() + at, &v, sizeof v); };
    put(8, 2000.0), put(16, 10.0), put(24, int32_t{c.xMode}), put(32, c.y), put(40, int32_t{c.yMode});
    std::memcpy(r.data() + 44, "PIECE-NAME-OF-TWENTY-AND-MORE", 20);
    put(96, 5.0), put(104, 7.0);
    ApplyPlacement(bar, ReadPlacementRecord(r));
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(bar.shapeOffset[i], c.expected[i]) << i;
    EXPECT_EQ(bar.name, "PIECE-NAME-OF-TWENTY");
    EXPECT_EQ(bar.carried.setupReal1, 5);
    EXPECT_EQ(bar.carried.setupInt16, c.xMode);
  }
}

// The program's own placement: the answer is checked, written in mm, and offered again for the
// next piece of the same machine.
TEST(Placement, TheTablePlacementFillsTheRecord) {
  struct Case {
    const char* what;
    TablePlacement p;
    const char* fault;
  } cases[] = {
      {"placed", {1, 2, 3, 4, 5, 1, 3, "P"}, ""},
      {"an X mode out of range", {0, 0, 0, 0, 0, 3, 0, ""}, "IDS_PLACEMENT_BAD_MODE"},
      {"a Y mode of no meaning", {0, 0, 0, 0, 0, 0, 1, ""}, "IDS_PLACEMENT_BAD_MODE"},
      {"a number that is none", {0, std::nan(""), 0, 0, 0, 0, 0, ""}, "IDS_PLACEMENT_BAD_NUMBER"},
      {"a name of 21 characters", {0, 0, 0, 0, 0, 0, 0, std::string(21, 'N')}, "IDS_PLACEMENT_NAME_TOO_LONG"},
      {"a control character", {0, 0, 0, 0, 0, 0, 0, "A\tB"}, "IDS_PLACEMENT_NAME_TOO_LONG"},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckPlacement(c.p), c.fault) << c.what;

  PlacementRecord r{};
  r.fill(0xEE);
  WritePlacementRecord({10, 1, 2, 3, 4, 2, 3, "NAME"}, 1, r);
  const Placement read = ReadPlacementRecord(r);
  EXPECT_DOUBLE_EQ(read.xBase, 254);  // inches to mm
  EXPECT_DOUBLE_EQ(read.xOffset, 25.4);
  EXPECT_DOUBLE_EQ(read.y, 50.8);
  EXPECT_DOUBLE_EQ(read.extraY, 76.2);
  EXPECT_DOUBLE_EQ(read.extraZ, 101.6);
  EXPECT_EQ(read.xMode, 2);
  EXPECT_EQ(read.yMode, 3);
  EXPECT_EQ(read.name, "NAME");
  EXPECT_EQ(r[0], 0xEE);  // the caller's word and the bytes not listed stay
  EXPECT_EQ(r[64], 0xEE);

  std::vector<TablePlacement> offered;
  auto asker = [&](bool confirm, TablePlacement answer) {
    return [&offered, confirm, answer](TablePlacement& v, int) {
      offered.push_back(v);
      v = answer;
      return confirm;
    };
  };
  PlacementRecord cancelled{};
  EXPECT_EQ(PlaceOnTable("M1", 0, cancelled, asker(false, {7, 0, 0, 0, 0, 0, 0, "X"})), 0);
  EXPECT_EQ(cancelled, PlacementRecord{});
  EXPECT_EQ(PlaceOnTable("M1", 0, r, asker(true, {0, 0, 0, 0, 0, 5, 0, ""})), 0);  // refused
  EXPECT_EQ(PlaceOnTable("M1", 0, r, asker(true, {700, 0, 0, 0, 0, 0, 0, "X"})), kPlacementConfirmed);
  PlaceOnTable("M1", 0, r, asker(false, {}));
  PlaceOnTable("M2", 0, r, asker(false, {}));
  ASSERT_EQ(offered.size(), 5u);
  EXPECT_EQ(offered[3].xBase, 700);  // the last one of the same machine, without its name
  EXPECT_EQ(offered[3].name, "");
  EXPECT_EQ(offered[4].xBase, 0);
}

// A new piece through the placement library: the first one empties the single-piece document,
// the next ones are added; without the library nothing happens.
TEST_F(OperationList, NewPiecesArePlacedOnTheTable) {
  NewPieceHooks& hooks = NewPieceBindings();
  const std::string dxf = SamplesDir() + "/profiles/Dxf/TUBES/RT6040.DXF";
  ASSERT_TRUE(doc_->Execute(ID_NEW_PIECE_DXF));
  EXPECT_TRUE(Shown(GetMessageText("IDS_PLACEMENT_LIB_NOT_LOADED")));
  EXPECT_EQ(doc_->BarCount(), 1);

  std::vector<std::string> asked;
  bool control = false;
  hooks.controlHeld = [&] { return control; };
  hooks.place = [&](const std::string& configuration, int, PlacementRecord& r) {
    asked.push_back(configuration);
    EXPECT_EQ(r[0], 0xFF);  // -1 before the call
    const double base = 2000;
    std::memcpy(r.data() + 8, &base, sizeof base);
    std::memcpy(r.data() + 44, "P1", 2);
    return kPlacementConfirmed;
  };
  doc_->settings.machineName = "SAMPLE";
  ui_->QueueFile(dxf);
  ASSERT_TRUE(doc_->Execute(ID_NEW_PIECE_DXF));
  ASSERT_EQ(doc_->BarCount(), 1);
  QBar& first = *doc_->m_vBar[0];
  EXPECT_TRUE(first.cuts.empty());  // the sample piece went with its machinings
  EXPECT_EQ(first.length, 1000);
  ASSERT_NE(first.profile, nullptr);
  EXPECT_GT(first.height, 0);
  EXPECT_EQ(first.shapeOffset[0], 2000);
  EXPECT_EQ(first.name, "P1");
  EXPECT_EQ(asked, std::vector<std::string>{"SAMPLE"});
  EXPECT_TRUE(doc_->app.programMode);
  ASSERT_FALSE(list_.items.empty());
  EXPECT_EQ(list_.items[0]->kind, COperation::kStart);
  // Ctrl held: stacked 400 apart without asking; a cancelled dialog adds nothing.
  control = true;
  for (int i = 0; i < 2; ++i) {
    ui_->QueueFile(dxf);
    ASSERT_TRUE(doc_->Execute(ID_NEW_PIECE_DXF));
  }
  ASSERT_EQ(doc_->BarCount(), 3);
  EXPECT_EQ(doc_->m_vBar[2]->shapeOffset[1], 800);
  EXPECT_EQ(asked.size(), 1u);
  ui_->QueueFile(std::nullopt);
  ASSERT_TRUE(doc_->Execute(ID_NEW_PIECE_DXF));
  EXPECT_EQ(doc_->BarCount(), 3);
  hooks = NewPieceHooks{};
}

}  // namespace
}  // namespace doc_test
