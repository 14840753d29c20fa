// Merging piece files into the current piece: what comes in keeps ids of its own, survives a
// save and a reopen, goes with one undo; what is refused or cannot be read leaves the piece.
#include <algorithm>
#include <map>
#include <set>

#include "core/messages.h"
#include "document/ldt_merge.h"
#include "document/ldt_package.h"
#include "document/piece_order.h"
#include "ldt/ldt_writer.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "platform/text.h"
#include "tests/document/doc_fixture.h"

namespace doc_test {
namespace {

std::string Encoded(const QBar& bar) {
  std::string bytes, why;
  EXPECT_TRUE(ldt::EncodeLDT(bar, bytes, &why)) << why;
  return bytes;
}

// Every object and machining id of the piece, which must all differ.
void ExpectUniqueIds(const QBar& bar) {
  std::set<int> ids;
  for (const CyberSpace* o : bar.objects) EXPECT_TRUE(ids.insert(o->id).second) << "object id " << o->id;
  for (const QCut* c : bar.cuts) EXPECT_TRUE(ids.insert(c->id).second) << "machining id " << c->id;
  std::set<std::string> guids;
  for (const QCut* c : bar.cuts)
    if (!c->guid1.IsNull()) EXPECT_TRUE(guids.insert(c->guid1.ToString()).second) << c->guid1.ToString();
}

std::multiset<std::string> LavNames(const QBar& bar) {
  std::multiset<std::string> names;
  for (const QCut* c : bar.cuts) names.insert(platform::ToLower(c->Lav.fileName));
  return names;
}

class LdtMerge : public DocTest {
 protected:
  // A copy of a sample with some of its header bytes changed.
  std::string Patched(const std::string& name, size_t offset, uint8_t value) {
    std::string bytes = ReadAll(SamplePath(name));
    bytes[offset] = static_cast<char>(value);
    const std::string path = Scratch(name + "_patched.ldt");
    platform::WriteFileAtomic(path, bytes);
    return path;
  }
};

TEST_F(LdtMerge, MergedPieceKeepsItsIdsAndSurvivesSaveAndReopen) {
  Open("JAMB");
  QBar& piece = *doc_->m_currentBar;
  const size_t before = piece.cuts.size();
  const std::multiset<std::string> lavs = LavNames(piece);
  ui_->QueueAnswer(platform::IDYES);  // the merge question
  EXPECT_EQ(doc_->MergeLdtFile(SamplePath("JAMB")), static_cast<int>(before));
  EXPECT_TRUE(Shown(GetMessageText("IDS_MERGE_LDT")));
  EXPECT_TRUE(Shown(platform::Format("Aggiunte %d lavorazioni", static_cast<int>(before))));
  QBar& merged = *doc_->m_currentBar;
  ASSERT_EQ(merged.cuts.size(), 2 * before);
  ExpectUniqueIds(merged);
  for (const QCut* c : merged.cuts) EXPECT_EQ(c->flags & 0x100, 0) << "merge mark left";
  EXPECT_TRUE(doc_->IsModified());

  const std::string saved = Scratch("merged.ldt");
  std::string why;
  ASSERT_TRUE(ldt::SaveLDTFile(&merged, saved, &why)) << why;
  CCAMDoc other;
  other.settings = doc_->settings;
  other.services = services_;
  other.m_tools = ldt_test::OneTool();
  ASSERT_TRUE(other.OnOpenDocument(saved));
  const QBar& reopened = *other.m_currentBar;
  ASSERT_EQ(reopened.cuts.size(), 2 * before);
  std::multiset<std::string> both = lavs;
  both.insert(lavs.begin(), lavs.end());
  EXPECT_EQ(LavNames(reopened), both);
  ExpectUniqueIds(reopened);
  // Each copy keeps its own references: the reopened piece encodes as the merged one did.
  EXPECT_EQ(Encoded(reopened), Encoded(merged));
}

// Each sample: its package merged into itself, saved and read again holds both copies; one undo
// gives back the piece as its file stores it, byte for byte.
TEST_F(LdtMerge, EverySamplePackagedMergedSavedAndReopened) {
  for (const char* name : kSamplePieces) {
    SCOPED_TRACE(name);
    Open(name);
    const std::string file = ReadAll(SamplePath(name));
    ASSERT_EQ(Encoded(*doc_->m_currentBar), file);
    const size_t before = doc_->m_currentBar->cuts.size();
    document::PackageSources sources;
    sources.tmpFolder = doc_->settings.tmpFolder;
    sources.workFolder = doc_->settings.workFolder;
    const std::string package = Scratch(std::string(name) + "_pkg.ldt");
    ASSERT_TRUE(document::SaveLdtPackage(*doc_->m_currentBar, package, sources, {}));
    doc_->PushUndo("merge");
    ui_->QueueAnswer(platform::IDYES);
    ASSERT_EQ(doc_->MergeLdtFile(package), static_cast<int>(before));
    ExpectUniqueIds(*doc_->m_currentBar);
    const std::string merged = Encoded(*doc_->m_currentBar);
    const std::string saved = Scratch(std::string(name) + "_merged.ldt");
    std::string why;
    ASSERT_TRUE(ldt::SaveLDTFile(doc_->m_currentBar, saved, &why)) << why;
    CCAMDoc other;
    other.settings = doc_->settings;
    other.services = services_;
    other.m_tools = ldt_test::OneTool();
    ASSERT_TRUE(other.OnOpenDocument(saved));
    EXPECT_EQ(other.m_currentBar->cuts.size(), 2 * before);
    EXPECT_EQ(Encoded(*other.m_currentBar), merged);
    doc_->Undo(true);
    EXPECT_EQ(Encoded(*doc_->m_currentBar), file);
  }
}

TEST_F(LdtMerge, TheSameFileMergedTwiceStillHasUniqueIds) {
  Open("SASH");
  const size_t before = doc_->m_currentBar->cuts.size();
  for (int i = 0; i < 2; ++i) {
    ui_->QueueAnswer(platform::IDYES);
    ASSERT_EQ(doc_->MergeLdtFile(SamplePath("SASH")), static_cast<int>(before));
  }
  EXPECT_EQ(doc_->m_currentBar->cuts.size(), 3 * before);
  ExpectUniqueIds(*doc_->m_currentBar);
}

TEST_F(LdtMerge, TheCommandPushesItsUndoStepFirstAndCancelKeepsIt) {
  Open("JAMB");
  const std::string original = Encoded(*doc_->m_currentBar);
  ui_->QueueFile(std::nullopt);
  ASSERT_TRUE(doc_->Execute(document::ID_INSERISCI_LDT));
  ASSERT_EQ(doc_->UndoDescriptions().size(), 1u);
  EXPECT_EQ(doc_->UndoDescriptions().back(), GetMessageText("RIB_INSERISCI_LDT"));
  // Chosen and merged: one undo brings the piece back as it was, byte for byte.
  ui_->QueueFile(SamplePath("JAMB"));
  ui_->QueueAnswer(platform::IDYES);
  ASSERT_TRUE(doc_->Execute(document::ID_INSERISCI_LDT));
  EXPECT_NE(Encoded(*doc_->m_currentBar), original);
  doc_->Undo(true);
  EXPECT_EQ(Encoded(*doc_->m_currentBar), original);
}

// Every refusal and every file that cannot be read leaves the piece as it was, with a message.
TEST_F(LdtMerge, RefusedOrBrokenFilesLeaveThePieceAsItWas) {
  Open("JAMB");
  const std::string original = Encoded(*doc_->m_currentBar);
  const std::string sample = ReadAll(SamplePath("JAMB"));
  const std::string truncated = Scratch("truncated.ldt");
  platform::WriteFileAtomic(truncated, sample.substr(0, sample.size() / 2));
  const std::string notLdt = Scratch("text.ldt");
  platform::WriteFileAtomic(notLdt, "no piece here");
  struct Case {
    std::string path, shown;
    int answer = 0;
  };
  const Case cases[] = {
      {Scratch("missing.ldt"), GetMessageText("ERR_FILE_NON_LEGGIBILE")},
      {truncated, GetMessageText("ERR_IMP_CARICARE_LDT")},
      {notLdt, GetMessageText("ERR_IMP_CARICARE_LDT")},
      {Patched("JAMB", 5, 99), "IDS_MERGE_WITH_CAM_LDT_NOT_ALLOWED"},
      {SamplePath("JAMB"), GetMessageText("IDS_MERGE_LDT"), platform::IDNO},
      {SamplePath("MULLION"), GetMessageText("ERR_ROTAZIONE_PROFILI_NON_COMPATIBILE")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.answer) ui_->QueueAnswer(c.answer);
    const size_t boxes = ui_->Boxes().size();
    EXPECT_EQ(doc_->MergeLdtFile(c.path), -1);
    ASSERT_GT(ui_->Boxes().size(), boxes);
    EXPECT_NE(ui_->Boxes().back().text.find(c.shown), std::string::npos) << ui_->Boxes().back().text;
    EXPECT_EQ(Encoded(*doc_->m_currentBar), original);
  }
}

TEST_F(LdtMerge, OrderedAndGenericFilesAreRefused) {
  Open("JAMB");
  QBar& piece = *doc_->m_currentBar;
  const std::string original = Encoded(piece);
  // The same piece stored as ordered, and stored as generic.
  piece.lavOrdinateMode = 1;
  const std::string ordered = Scratch("ordered.ldt");
  std::string why;
  ASSERT_TRUE(ldt::SaveLDTFile(&piece, ordered, &why)) << why;
  piece.lavOrdinateMode = 0;
  piece.isGeneric = 1;
  const std::string generic = Scratch("generic.ldt");
  ASSERT_TRUE(ldt::SaveLDTFile(&piece, generic, &why)) << why;
  piece.isGeneric = 0;
  EXPECT_EQ(doc_->MergeLdtFile(ordered), -1);
  EXPECT_TRUE(Shown("IDS_MERGE_NOT_POSSIBLE__ORDERED_AND_NOT_ORDERED_LDT"));
  EXPECT_EQ(doc_->MergeLdtFile(generic), -1);
  EXPECT_TRUE(Shown(GetMessageText("ERR_SOLO_LDT_ASSOLUTI_O_RELATIVI")));
  EXPECT_EQ(Encoded(*doc_->m_currentBar), original);
}

TEST_F(LdtMerge, APackageIsMergedAndItsCompanionsLeaveExistingFilesAlone) {
  Open("JAMB");
  const size_t before = doc_->m_currentBar->cuts.size();
  const std::string package = Scratch("JAMB_package.ldt");
  document::PackageSources sources;
  sources.tmpFolder = doc_->settings.tmpFolder;
  sources.workFolder = doc_->settings.workFolder;
  sources.machineName = "Line 2";
  ASSERT_TRUE(document::SaveLdtPackage(*doc_->m_currentBar, package, sources, {}));
  // A file of the temporary folder under a member's name stays as it is.
  fs::create_directories(doc_->settings.tmpFolder);
  platform::WriteFileAtomic(doc_->settings.tmpFolder + "tools.txt", "mine");
  ui_->QueueAnswer(platform::IDYES);
  EXPECT_EQ(doc_->MergeLdtFile(package), static_cast<int>(before));
  EXPECT_EQ(ReadAll(doc_->settings.tmpFolder + "tools.txt"), "mine");
  EXPECT_TRUE(fs::exists(doc_->settings.tmpFolder + "LINE 2.MACHINE"));
  ExpectUniqueIds(*doc_->m_currentBar);
}

TEST_F(LdtMerge, PackageMembersWithFoldersAreNotUsed) {
  document::PlaceCompanions({{"../escape.txt", "x"}, {"sub/inner.txt", "x"}, {"ok.txt", "y"}}, Scratch("place") + "/");
  EXPECT_FALSE(fs::exists(dir_ / "escape.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "place" / "sub"));
  EXPECT_EQ(ReadAll(Scratch("place/ok.txt")), "y");
}

TEST_F(LdtMerge, ProfilePlacementEntriesReadWithADotInAnyLocale) {
  struct Case {
    const char* text;
    double rotation;
    int mirror;
    double dx, dy;
  } cases[] = {
      {"90 1 2.5 -3.25", 90, 1, 2.5, -3.25}, {"", 0, 0, 0, 0}, {"  45.5   0", 45.5, 0, 0, 0}, {"180 0 0 0", 180, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const document::ProfilePlacement p = document::ParseProfilePlacement(c.text);
    EXPECT_EQ(p.rotation, c.rotation);
    EXPECT_EQ(p.mirror, c.mirror);
    EXPECT_EQ(p.dx, c.dx);
    EXPECT_EQ(p.dy, c.dy);
  }
}

TEST_F(LdtMerge, MergeFactsOfTheSamples) {
  struct Case {
    const char* name;
    int kind;
    bool ordered, probing;
  } cases[] = {{"JAMB", 2, false, false}, {"SASH", 1, false, false}, {"MULLION", 2, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    document::LdtMergeFacts f;
    ASSERT_TRUE(document::ReadLdtMergeFacts(ReadAll(SamplePath(c.name)), f));
    EXPECT_GE(f.version, 100);
    EXPECT_EQ(f.kind, c.kind);
    EXPECT_EQ(f.ordered, c.ordered);
    EXPECT_EQ(f.probing, c.probing);
    EXPECT_FALSE(f.ProfileDiffers(f.series, f.code));
  }
  document::LdtMergeFacts f;
  EXPECT_FALSE(document::ReadLdtMergeFacts("not a piece", f));
}

// A generic piece file (SASH's machinings without a profile of their own) placed at a machining
// of JAMB: the machining is replaced by them.
TEST_F(LdtMerge, AGenericFileTakesThePlaceOfTheSelectedMachining) {
  Open("SASH");
  doc_->m_currentBar->isGeneric = 1;
  // Its drain hole sits on a reference point of SASH's own profile, which JAMB's has not.
  doc_->m_currentBar->cuts.pop_back();
  const size_t inserted = doc_->m_currentBar->cuts.size();
  const std::string generic = Scratch("generic.ldt");
  std::string why;
  ASSERT_TRUE(ldt::SaveLDTFile(doc_->m_currentBar, generic, &why)) << why;
  Open("JAMB");
  QBar* piece = doc_->m_currentBar;
  const size_t before = piece->cuts.size();
  QCut* host = piece->cuts[3];
  const int hostId = host->id;

  // Refused: a missing file, a file that is not generic; the piece stays as it was.
  const std::string original = Encoded(*piece);
  EXPECT_EQ(doc_->MergeLdt(piece, Scratch("none.ldt"), host), 0);
  EXPECT_TRUE(Shown(GetMessageText("ERR_FILE_NOT_FOUND: ") + Scratch("none.ldt")));
  EXPECT_EQ(doc_->MergeLdt(doc_->m_currentBar, SamplePath("SASH"), doc_->m_currentBar->cuts[3]), 0);
  EXPECT_TRUE(Shown(GetMessageText("ERR_SOLO_LDT_GENERICI")));
  EXPECT_EQ(Encoded(*doc_->m_currentBar), original);
  EXPECT_EQ(doc_->UndoDescriptions().back(), GetMessageText("RIB_INSERISCI_LDT_GENERICO"));

  // Not one machining selected: nothing but a refresh.
  doc_->m_selection = {doc_->m_currentBar->objects.front()};
  doc_->InsertLdtFromFile();
  EXPECT_EQ(Encoded(*doc_->m_currentBar), original);
  EXPECT_TRUE(ui_->FileChoices().empty());

  doc_->m_selection = {doc_->m_currentBar->cuts[3]};
  ui_->QueueFile(generic);
  doc_->InsertLdtFromFile();
  const QBar& done = *doc_->m_currentBar;
  ASSERT_EQ(done.cuts.size(), before - 1 + inserted);
  for (const QCut* c : done.cuts) EXPECT_NE(c->id, hostId);
  EXPECT_EQ(done.isGeneric, 0);
  ExpectUniqueIds(done);
  EXPECT_TRUE(doc_->m_selection.empty());
}

}  // namespace
}  // namespace doc_test
