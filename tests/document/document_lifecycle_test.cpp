// The document's life cycle: pieces and the current piece, modified flags, observers, opening
// and storing piece files, the save question on close.
#include "doc_fixture.h"

#include <fstream>

#include "model/qbar.h"

namespace doc_test {
namespace {

using document::kNoToAll;

// Drives the document through its public calls and checks what it holds, what it asks and what it
// writes to disk. User input is queued beforehand: ui_ supplies box answers and file names,
// services_ supplies the password result and the answers to the save question when several pieces
// are open. A direct OnSaveDocument writes the piece in m_pBarToSave, which therefore has to be
// set first. Modified flags belong to single pieces, and the document counts as modified through
// them.
TEST_F(DocTest, EmptyDocumentIsUnmodifiedAndClosesWithoutAQuestion) {
  EXPECT_TRUE(doc_->OnNewDocument(false));
  EXPECT_EQ(doc_->BarCount(), 0);
  EXPECT_EQ(doc_->m_currentBar, nullptr);
  EXPECT_FALSE(doc_->IsModified());
  EXPECT_TRUE(doc_->CanCloseFrame());
  EXPECT_TRUE(ui_->Boxes().empty());
  EXPECT_TRUE(services_->asked.empty());
}

TEST_F(DocTest, PiecesCurrentPieceAndModifiedFlags) {
  QBar* a = doc_->NewBar();
  QBar* b = doc_->NewBar();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(doc_->m_currentBar, a);  // the first piece becomes current
  doc_->SetCurrentBar(1);
  EXPECT_EQ(doc_->m_currentBar, b);
  EXPECT_EQ(doc_->GetCurrentBarIndex(), 1);
  // Adding pieces and changing the current one are not modifications.
  EXPECT_FALSE(doc_->IsModified());
  doc_->SetModifiedFlag(true);  // marks the current piece
  EXPECT_TRUE(doc_->IsModified());
  EXPECT_FALSE(doc_->IsBarModified(0));
  EXPECT_TRUE(doc_->IsBarModified(1));
  doc_->AddBar(nullptr);  // ignored
  EXPECT_EQ(doc_->BarCount(), 2);
  // Removing the current piece leaves no current piece and takes its flag along.
  EXPECT_TRUE(doc_->RemoveBarAt(1));
  EXPECT_EQ(doc_->m_currentBar, nullptr);
  EXPECT_FALSE(doc_->IsModified());
  // An index past the end is refused with false and removes nothing.
  EXPECT_FALSE(doc_->RemoveBarAt(5));
}

TEST_F(DocTest, ObserversHearHintsUntilTheyLeave) {
  Recorder second;
  doc_->AddObserver(&second);
  doc_->AddObserver(&second);  // once only
  doc_->UpdateAllViewsEx(nullptr, document::kHintObjectDeleted, 42);
  EXPECT_EQ(second.hints, std::vector<int>{document::kHintObjectDeleted});
  EXPECT_EQ(second.objects, std::vector<intptr_t>{42});
  // One removal is enough even after the double AddObserver, since the second registration was
  // ignored.
  doc_->RemoveObserver(&second);
  doc_->app.printMode = true;  // the print run refreshes nothing
  doc_->UpdateAllViewsEx(nullptr, document::kHintAll);
  doc_->app.printMode = false;
  doc_->UpdateAllViewsEx(nullptr, document::kHintAll);
  // The one hint is the 42 from before it left. The fixture's own recorder stays registered and
  // hears the last update.
  EXPECT_EQ(second.hints.size(), 1u);
  EXPECT_EQ(rec_.hints.back(), document::kHintAll);
}

TEST_F(DocTest, SamplePiecesOpenAndSaveByteIdentical) {
  for (const char* name : kSamplePieces) {
    SCOPED_TRACE(name);
    // The same document is reused, so each open has to replace the piece before it; the count
    // stays 1 instead of growing.
    Open(name);
    EXPECT_EQ(doc_->BarCount(), 1);
    EXPECT_EQ(doc_->GetPathName(), SamplePath(name));
    EXPECT_FALSE(doc_->IsModified());
    const std::string target = Scratch(std::string(name) + ".ldt");
    doc_->m_pBarToSave = doc_->m_currentBar;
    ASSERT_TRUE(doc_->OnSaveDocument(target));
    // Comparing bytes means that whatever the reader takes in has to come out of the writer in the
    // same form and order.
    EXPECT_EQ(ReadAll(target), ReadAll(SamplePath(name)));
  }
}

TEST_F(DocTest, EditUndoRedoSaveAndReopenThroughTheCommandTable) {
  for (const char* name : kSamplePieces) {
    SCOPED_TRACE(name);
    Open(name);
    const double length = doc_->m_currentBar->length;
    // The command takes its new value from the ribbon text, so the text is set before Execute.
    doc_->SetRibbonText(document::ID_LENGTH, "1234");
    ASSERT_TRUE(doc_->Execute(document::ID_LENGTH));
    EXPECT_TRUE(doc_->IsModified());
    ASSERT_TRUE(doc_->Execute(document::ID_EDIT_UNDO));
    const std::string undone = Scratch(std::string(name) + "_undone.ldt");
    doc_->m_pBarToSave = doc_->m_currentBar;
    ASSERT_TRUE(doc_->OnSaveDocument(undone));
    EXPECT_EQ(ReadAll(undone), ReadAll(SamplePath(name)));  // the undo gave the piece back
    // The save in between must not drop the redo history, or there would be nothing left to redo
    // here.
    ASSERT_TRUE(doc_->Execute(document::ID_EDIT_REDO));
    const std::string edited = Scratch(std::string(name) + "_edited.ldt");
    doc_->m_pBarToSave = doc_->m_currentBar;
    ASSERT_TRUE(doc_->OnSaveDocument(edited));
    ASSERT_TRUE(doc_->OnOpenDocument(edited));
    EXPECT_EQ(doc_->m_currentBar->length, 1234);
    // Guards the test itself: a sample already 1234 long would make the edit and the undo prove
    // nothing.
    EXPECT_NE(length, 1234);
    EXPECT_FALSE(doc_->IsModified());
  }
}

TEST_F(DocTest, ExtensionInCapitalsTakesThePieceFileBranch) {
  const std::string upper = Scratch("JAMB.LDT");
  fs::copy_file(SamplePath("JAMB"), upper);
  EXPECT_TRUE(doc_->OnOpenDocument(upper));
  EXPECT_EQ(doc_->BarCount(), 1);
}

TEST_F(DocTest, FailedOpenIsReportedAndTheDocumentKeepsWhatItHeld) {
  Open("SASH");
  QBar* held = doc_->m_currentBar;
  const std::string junk = Scratch("junk.ldt");
  std::ofstream(junk, std::ios::binary) << "not a piece file";
  const std::string bytes = ReadAll(SamplePath("JAMB"));
  const std::string truncated = Scratch("short.ldt");
  std::ofstream(truncated, std::ios::binary) << bytes.substr(0, 700);
  // Four ways to fail: no file, contents that are no piece, a real piece cut off after 700 bytes,
  // and an unknown extension. The truncated one starts out valid, so the held piece may not be
  // given up until the whole file has been read.
  for (const std::string& path : {Scratch("missing.ldt"), junk, truncated, Scratch("piece.xyz")}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(doc_->OnOpenDocument(path));
    EXPECT_EQ(doc_->GetPathName(), SamplePath("SASH"));
    // Compares the pointer, so the piece must be the same object and not a reloaded copy.
    EXPECT_EQ(doc_->m_currentBar, held);
    EXPECT_EQ(doc_->BarCount(), 1);
  }
  // A piece whose profile is missing: the user cancels the choice of another profile file.
  doc_->SetModifiedFlag(true);
  fs::remove(env_->DxfFolder() + "FRAMES");  // the link to the profiles of the series
  ui_->QueueAnswer(platform::IDOK);          // the box for the missing profile
  ui_->QueueFile(std::nullopt);
  EXPECT_FALSE(doc_->OnOpenDocument(SamplePath("JAMB")));
  // Just one choice in total: the four failures above never asked for a file.
  EXPECT_EQ(ui_->FileChoices().size(), 1u);
  EXPECT_EQ(doc_->GetPathName(), SamplePath("SASH"));
  EXPECT_EQ(doc_->m_currentBar, held);
  EXPECT_TRUE(doc_->IsModified());
  // An empty document does not take the name of a file it failed to read.
  doc_->OnNewDocument(false);
  EXPECT_FALSE(doc_->OnOpenDocument(junk));
  EXPECT_EQ(doc_->GetPathName(), "");
  EXPECT_EQ(doc_->BarCount(), 0);
}

TEST_F(DocTest, StoringWithNoPieceChosenLeavesTheTargetUntouched) {
  Open("JAMB");
  const std::string existing = Scratch("existing.ldt");
  std::ofstream(existing, std::ios::binary) << "previous contents";
  doc_->m_pBarToSave = nullptr;
  // The missing piece has to be noticed before the target is opened for writing, because opening
  // would already empty an existing file.
  EXPECT_FALSE(doc_->OnSaveDocument(existing));
  EXPECT_EQ(ReadAll(existing), "previous contents");
  EXPECT_FALSE(doc_->OnSaveDocument(Scratch("new.ldt")));
  EXPECT_FALSE(fs::exists(Scratch("new.ldt")));
  // The attachment list, written beside a normal save, must not appear either.
  EXPECT_FALSE(fs::exists(doc_->settings.tmpFolder + "LDT.ini"));
}

TEST_F(DocTest, StoringWritesTheAttachmentsAndClearsTheFlag) {
  Open("JAMB");
  doc_->SetModifiedFlag(true);
  doc_->m_currentBar->textList = {"a.pdf", "b.pdf"};
  doc_->m_pBarToSave = doc_->m_currentBar;
  ASSERT_TRUE(doc_->OnSaveDocument(Scratch("out.ldt")));
  EXPECT_FALSE(doc_->IsModified());
  const std::string ini = doc_->settings.tmpFolder + "LDT.ini";
  // The default -1 tells a missing key from a stored count of 0.
  EXPECT_EQ(platform::IniReadInt(ini, "ATTACHMENTS", "NUMBER", -1), 2);
  // The keys count from 0, so the second attachment is ATTACHMENT_1.
  EXPECT_EQ(platform::IniReadString(ini, "ATTACHMENTS", "ATTACHMENT_1"), "b.pdf");
}

TEST_F(DocTest, SaveQuestionPerModifiedPiece) {
  // Two modified pieces: the non-current one becomes current before its question.
  struct Case {
    std::vector<int> answers;
    bool result;
    size_t questions;
  } cases[] = {
      {{platform::IDNO, platform::IDNO}, true, 2},
      {{kNoToAll}, true, 1},
      {{platform::IDNO, platform::IDCANCEL}, false, 2},
  };
  for (const Case& c : cases) {
    doc_->OnNewDocument(false);
    doc_->NewBar();
    doc_->NewBar();
    doc_->SetBarModified(0, true);
    doc_->SetBarModified(1, true);
    services_->asked.clear();
    services_->answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(doc_->SaveModified(), c.result);
    EXPECT_EQ(services_->asked.size(), c.questions);
    if (c.questions == 2) {
      // Piece 0 was current from the start, so two questions end with piece 1 current.
      EXPECT_EQ(doc_->m_currentBar, doc_->m_vBar[1]);
    }
  }
}

TEST_F(DocTest, YesSavesAfterKeepingABackup) {
  const std::string path = Scratch("piece.ldt");
  fs::copy_file(SamplePath("JAMB"), path);
  ASSERT_TRUE(doc_->OnOpenDocument(path));
  doc_->settings.backupLdt = 1;
  // Writing the length directly bypasses the commands, so the flag has to be set by hand.
  doc_->m_currentBar->length += 10;
  doc_->SetModifiedFlag(true);
  // With a single piece the question comes as an ordinary box through ui_; with several it goes
  // through services_, where No to all is possible.
  ui_->QueueAnswer(platform::IDYES);
  EXPECT_TRUE(doc_->SaveModified());
  // The backup holds the bytes from before the save, so it must be made before the file is
  // overwritten.
  EXPECT_EQ(ReadAll(Scratch("piece.bak")), ReadAll(SamplePath("JAMB")));
  EXPECT_NE(ReadAll(path), ReadAll(SamplePath("JAMB")));
  EXPECT_FALSE(doc_->IsModified());
}

TEST_F(DocTest, SavingOneOfSeveralPiecesAsksForItsOwnFile) {
  const std::string path = Scratch("piece.ldt");
  fs::copy_file(SamplePath("JAMB"), path);
  ASSERT_TRUE(doc_->OnOpenDocument(path));
  QBar* second = doc_->NewBar();
  second->SetProfile(ldt::Profiles().FromDxf(second, env_->DxfFolder() + "SAMPLE/RECT40X40.DXF"));
  // Only the new piece is marked, so only it is asked about. It has no file yet, and the
  // document's path belongs to the first piece, so saving there would overwrite that one.
  doc_->SetBarModified(1, true);
  ui_->QueueFile(std::nullopt);  // no name given: nothing written, the close is cancelled
  services_->answers = {platform::IDYES};
  EXPECT_FALSE(doc_->SaveModified());
  EXPECT_EQ(ReadAll(path), ReadAll(SamplePath("JAMB")));
  // The cancelled attempt left the piece modified, which is why the question comes again.
  services_->answers = {platform::IDYES};
  ui_->QueueFile(Scratch("second.ldt"));
  EXPECT_TRUE(doc_->SaveModified());
  EXPECT_EQ(ReadAll(path), ReadAll(SamplePath("JAMB")));
  EXPECT_TRUE(fs::exists(Scratch("second.ldt")));
  // Saving the second piece under its own name does not rename the document.
  EXPECT_EQ(doc_->GetPathName(), path);
}

TEST_F(DocTest, TheTitleNamesTheCurrentPiecesFile) {
  struct Case {
    const char* path;         // the document's
    const char* secondFile;   // the second piece's own file
    const char* firstTitle;
    const char* secondTitle;
  } cases[] = {
      {"", "", "Untitled", "Untitled"},
      {"C:\\w\\a.ldt", "", "a.ldt", "Untitled"},  // a piece file names the piece it holds
      {"C:\\w\\a.ldt", "C:\\w\\b.ldt", "a.ldt", "b.ldt"},
      {"C:\\w\\run.prg", "", "run.prg", "run.prg"},  // an archive names all its pieces
      {"C:\\w\\run.prg", "C:\\w\\b.ldt", "run.prg", "b.ldt"},
  };
  for (const Case& c : cases) {
    doc_->OnNewDocument(false);
    doc_->NewBar();
    // Has to come before the second NewBar: while there is one piece, the path becomes that
    // piece's file as well. The second piece then starts without a file, and its title depends on
    // the document's extension: Untitled beside a.ldt, but run.prg inside run.prg. A file of its
    // own, such as b.ldt, wins in both cases.
    doc_->SetPathName(c.path);  // one piece: its file too
    doc_->NewBar();
    doc_->SetPieceFile(1, c.secondFile);
    doc_->SetCurrentBar(0);
    EXPECT_EQ(doc_->GetTitle(), c.firstTitle) << c.path << " " << c.secondFile;
    doc_->SetCurrentBar(1);
    EXPECT_EQ(doc_->GetTitle(), c.secondTitle) << c.path << " " << c.secondFile;
    EXPECT_EQ(doc_->GetPathName(), c.path);
  }
}

TEST_F(DocTest, APieceOpenedWithoutItsPasswordIsLockedAgainstChanges) {
  services_->passwordOk = false;
  Open("MULLION");  // carries an edit password
  EXPECT_TRUE(doc_->IsBarLocked(0));
  // Gives the delete command something to act on, so that its being disabled speaks for the lock.
  doc_->m_selection = {doc_->m_currentBar->cuts[0]};
  EXPECT_FALSE(doc_->Commands().State(*doc_, document::ID_EDIT_CLEAR).enabled);
  EXPECT_FALSE(doc_->Execute(document::ID_LENGTH));
  EXPECT_TRUE(doc_->Commands().State(*doc_, document::ID_CHECK_PROCEDURE).enabled);  // changes nothing
  services_->passwordOk = true;
  // The lock is decided anew at each open, so the right password lifts it on reopening.
  Open("MULLION");
  EXPECT_FALSE(doc_->IsBarLocked(0));
}

TEST_F(DocTest, ClosingDuringAModeIsRefused) {
  struct Case {
    int mode;
    const char* key;
  } cases[] = {
      {FUNCTION_SIMULATE_ALL, "IDS_PLEASE_STOP_SIMULATION"},
      {FUNCTION_LAV, "IDS_PLEASE_EXIT_CURRENT_FUNCTION"},
  };
  for (const Case& c : cases) {
    doc_->m_nFunction = c.mode;
    // Nothing is modified here, so the refusal comes from the mode alone. Simulation has a message
    // of its own.
    EXPECT_FALSE(doc_->CanCloseFrame());
    EXPECT_TRUE(Shown(c.key)) << c.key;
  }
}

}  // namespace
}  // namespace doc_test
