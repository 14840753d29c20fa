// Merging piece files into the current piece: what comes in keeps ids of its own, survives a
// save and a reopen, goes with one undo; what is refused or cannot be read leaves the piece.
#include <algorithm>
#include <map>
#include <set>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/ldt_merge.h"
#include "document/ldt_package.h"
#include "document/ldt_package_zip.h"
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

// A second piece of JAMB's profile with other machinings (the slot moved, one hole less), merged
// into JAMB: the piece holds both sets, with ids of their own, and so does the file it saves.
TEST_F(LdtMerge, MergedPieceKeepsItsIdsAndSurvivesSaveAndReopen) {
  Open("JAMB");
  QBar& other = *doc_->m_currentBar;
  other.description = "the other piece";
  other.notes = "its notes";
  other.cuts[3]->position.start.offset = 500;
  delete other.cuts[0];
  other.cuts.erase(other.cuts.begin());
  const std::string second = Scratch("second.ldt");
  std::string why;
  ASSERT_TRUE(ldt::SaveLDTFile(&other, second, &why)) << why;
  const std::multiset<std::string> secondLavs = LavNames(other);
  const size_t added = other.cuts.size();

  Open("JAMB");
  QBar& piece = *doc_->m_currentBar;
  struct {
    std::string description, notes;
  } original{piece.description, piece.notes};
  ASSERT_NE(original.description + original.notes, std::string("the other pieceits notes"));
  const size_t before = piece.cuts.size();
  std::multiset<std::string> both = LavNames(piece);
  both.insert(secondLavs.begin(), secondLavs.end());
  ui_->QueueAnswer(platform::IDYES);  // the merge question
  EXPECT_EQ(doc_->MergeLdtFile(second), static_cast<int>(added));
  EXPECT_TRUE(Shown(GetMessageText("IDS_MERGE_LDT")));
  EXPECT_TRUE(Shown(platform::Format("Aggiunte %d lavorazioni", static_cast<int>(added))));
  QBar& merged = *doc_->m_currentBar;
  ASSERT_EQ(merged.cuts.size(), before + added);
  EXPECT_EQ(LavNames(merged), both);
  EXPECT_EQ(merged.cuts.back()->position.start.offset, 500);
  // The piece keeps its own header: the file's description and notes do not come with it.
  EXPECT_EQ(merged.description, original.description);
  EXPECT_EQ(merged.notes, original.notes);
  ExpectUniqueIds(merged);
  for (const QCut* c : merged.cuts) EXPECT_EQ(c->flags & 0x100, 0) << "merge mark left";
  EXPECT_TRUE(doc_->IsModified());

  const std::string saved = Scratch("merged.ldt");
  ASSERT_TRUE(ldt::SaveLDTFile(&merged, saved, &why)) << why;
  CCAMDoc reader;
  reader.settings = doc_->settings;
  reader.services = services_;
  reader.m_tools = ldt_test::OneTool();
  ASSERT_TRUE(reader.OnOpenDocument(saved));
  const QBar& reopened = *reader.m_currentBar;
  ASSERT_EQ(reopened.cuts.size(), before + added);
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

// A file whose probing operation has the link id of one of the piece: both stay, each with the
// machinings of its own file linked to it. An ordered piece is numbered 1..n, new ones last.
TEST_F(LdtMerge, ProbeLinksAndOrderOfAnOrderedPiece) {
  Open("JAMB");
  QBar& bar = *doc_->m_currentBar;
  bar.lavOrdinateMode = 1;
  QCut& probe = *bar.cuts[0];
  probe.Lav.kind = 27;
  probe.probeSlots[0] = probe.id;
  document::SetGroupNumber(probe, 2);
  bar.cuts[1]->probeLinks[0] = probe.id;
  bar.cuts[2]->angularGroup = 2;
  const int link = probe.id;
  const std::string file = Scratch("probed.ldt");
  std::string why;
  ASSERT_TRUE(ldt::SaveLDTFile(&bar, file, &why)) << why;
  ASSERT_TRUE(doc_->OnOpenDocument(file));
  QBar* piece = doc_->m_currentBar;
  ASSERT_TRUE(document::IsProbing(*piece->cuts[0]));
  const size_t n = piece->cuts.size();
  ui_->QueueAnswer(platform::IDYES);
  ASSERT_EQ(doc_->MergeLdtFile(file), static_cast<int>(n));
  const QBar& merged = *doc_->m_currentBar;
  ASSERT_EQ(merged.cuts.size(), 2 * n);
  const QCut& oldProbe = *merged.cuts[0];
  const QCut& newProbe = *merged.cuts[n];
  EXPECT_EQ(oldProbe.probeSlots[0], link);
  EXPECT_EQ(merged.cuts[1]->probeLinks[0], link);
  EXPECT_NE(newProbe.probeSlots[0], link);
  EXPECT_EQ(newProbe.probeSlots[0], newProbe.id);
  EXPECT_EQ(merged.cuts[n + 1]->probeLinks[0], newProbe.id);
  // Group 2 was the piece's: the new probing group and the machinings on it move above it.
  EXPECT_EQ(document::GroupNumber(oldProbe), 2);
  EXPECT_EQ(document::GroupNumber(newProbe), 3);
  EXPECT_EQ(merged.cuts[2]->angularGroup, 2);
  EXPECT_EQ(merged.cuts[n + 2]->angularGroup, 3);
  for (size_t i = 0; i < merged.cuts.size(); ++i) EXPECT_EQ(document::OrderNumber(*merged.cuts[i]), i + 1);
  // The copy the merge reads into, like an undo snapshot, keeps the probing as a probing.
  EXPECT_TRUE(document::IsProbing(oldProbe));
  doc_->PushUndo("x");
  doc_->Undo(true);
  EXPECT_TRUE(document::IsProbing(*doc_->m_currentBar->cuts[0]));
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
  const std::string noPiece = Scratch("nopiece.ldt");
  std::string why;
  ASSERT_TRUE(document::WriteArchive(noPiece, 0, why, [](document::PackageZipWriter& zip) { zip.Add("a.txt", "a"); }));
  struct Case {
    std::string path, shown;
    int answer = 0;
  };
  const Case cases[] = {
      {Scratch("missing.ldt"), GetMessageText("ERR_FILE_NON_LEGGIBILE")},
      {truncated, GetMessageText("ERR_IMP_CARICARE_LDT")},
      {notLdt, GetMessageText("ERR_IMP_CARICARE_LDT")},
      {noPiece, GetMessageText("ERR_IMP_CARICARE_LDT")},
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
  // With the shipped message file the refusal shows its text, not its key.
  auto translator = std::make_unique<MTranslator>(ldt_test::SamplesDir() + "/config/Tornix.MSG");
  ASSERT_GT(translator->LoadStrings(), 0);
  std::swap(cpdata->Translator, translator);
  EXPECT_EQ(doc_->MergeLdtFile(ordered), -1);
  EXPECT_TRUE(Shown("An ordered and a plain piece file cannot be merged."));
  std::swap(cpdata->Translator, translator);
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
  delete doc_->m_currentBar->cuts.back();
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
  EXPECT_TRUE(Shown(GetMessageText("ERR_FILE_NOT_FOUND") + ": " + Scratch("none.ldt")));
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
  // One undo: the host is back and the inserted machinings are gone.
  doc_->Undo(true);
  EXPECT_EQ(Encoded(*doc_->m_currentBar), original);
}

}  // namespace
}  // namespace doc_test
