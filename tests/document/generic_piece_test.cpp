// The generic piece start, the CAD-driver list import and the program commands through the
// document's command table.
#include "core/messages.h"
#include "doc_fixture.h"
#include "document/generic_piece.h"
#include "document/prg_archive.h"
#include "ldt/ldt_writer.h"
#include "model/points.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qrline.h"
#include "print/lists/dlw_records.h"

namespace doc_test {
namespace {

using namespace document;

// Starts generic pieces and imports CAD-driver lists on the document of the shared fixture, and
// checks when the related commands are enabled. StartGenericPiece either creates a piece or
// empties the current one after a question, while the import goes through the command table and a
// queued file choice. Boxes take their queued answers in the order they appear, so each answer
// must be queued in that order before the call.
class GenericPiece : public DocTest {};

TEST_F(GenericPiece, AnEmptyDocumentGetsAPieceWithItsAxes) {
  doc_->OnNewDocument(false);
  StartGenericPiece(*doc_);
  ASSERT_EQ(doc_->BarCount(), 1);
  const QBar& bar = *doc_->m_currentBar;
  // Stops the test before the indexing and the unchecked casts below, which rely on the order
  // point, x line, y line.
  ASSERT_EQ(bar.objects.size(), 3u);
  EXPECT_EQ(bar.objects[0]->GetType(), OT_QPOINT3D);
  const auto* x = static_cast<const QRLine*>(bar.objects[1]);
  const auto* y = static_cast<const QRLine*>(bar.objects[2]);
  EXPECT_EQ(x->name, "x");
  EXPECT_EQ(x->kind, 2);
  EXPECT_EQ(y->name, "y");
  EXPECT_EQ(y->kind, 1);
  // Pi/2, a right angle in radians.
  EXPECT_DOUBLE_EQ(y->angle, 1.5707963267948966);
  // The x axis hangs on the point, so it starts from that object and not from the bar.
  EXPECT_EQ(x->position.start.reference, bar.objects[0]);
  EXPECT_EQ(x->lineFlag, 0);
  EXPECT_TRUE(bar.cuts.empty());
  EXPECT_EQ(bar.length, 0);
  EXPECT_EQ(bar.defaultSide, 3);
  EXPECT_EQ(bar.isGeneric, 1);
  EXPECT_EQ(doc_->m_head.angle1, 90);
}

TEST_F(GenericPiece, AnOpenPieceIsEmptiedOnlyWhenTheUserSaysSo) {
  Open("JAMB");
  QBar* bar = doc_->m_currentBar;
  const size_t cuts = bar->cuts.size();
  // (The sample folder has no tool tables: that box comes first; the held tools stay.)
  ui_->QueueAnswer(platform::IDOK);
  // The second answer is the one to the emptying question; No has to leave the machinings alone.
  ui_->QueueAnswer(platform::IDNO);
  StartGenericPiece(*doc_);
  EXPECT_EQ(bar->cuts.size(), cuts);
  ui_->QueueAnswer(platform::IDOK);
  ui_->QueueAnswer(platform::IDYES);
  StartGenericPiece(*doc_);
  ASSERT_EQ(doc_->m_currentBar, bar);  // the same piece, emptied
  EXPECT_TRUE(bar->cuts.empty());
  EXPECT_EQ(bar->isGeneric, 1);
  // One undo step gives the piece back.
  doc_->Undo(true);
  // Read through m_currentBar again, so the check does not depend on undo keeping the same object.
  EXPECT_EQ(doc_->m_currentBar->cuts.size(), cuts);
}

TEST_F(GenericPiece, TheNewDocumentCommandsWaitForOpenDialogsAndSimulations) {
  EXPECT_TRUE(doc_->Commands().State(*doc_, ID_NUOVO_GENERICO).enabled);
  // Each blocking condition is set alone and reset, so that one cannot hide the other.
  doc_->app.modelessDialog = true;
  EXPECT_FALSE(doc_->Commands().State(*doc_, ID_NUOVO_GENERICO).enabled);
  doc_->app.modelessDialog = false;
  doc_->m_nFunction = FUNCTION_SIMULATE_ALL;
  EXPECT_FALSE(doc_->Commands().State(*doc_, ID_GALVORN_INVENTOR).enabled);
  doc_->m_nFunction = FUNCTION_NONE;
  // The program commands: saving wants pieces and a started program.
  EXPECT_TRUE(doc_->Commands().State(*doc_, ID_OPEN_PROGRAM).enabled);
  EXPECT_FALSE(doc_->Commands().State(*doc_, ID_SAVE_PROGRAM).enabled);
  Open("JAMB");
  doc_->app.programMode = true;
  EXPECT_TRUE(doc_->Commands().State(*doc_, ID_SAVE_SETUP).enabled);
}

TEST_F(GenericPiece, TheCadDriverCommandImportsTheChosenList) {
  Open("JAMB");
  std::string ldt;
  ASSERT_TRUE(ldt::EncodeLDT(*doc_->m_currentBar, ldt));
  fs::create_directories(dir_ / "ldt" / "FRAMES");
  // The stored piece sits under the list's series and machining names, FRAMES and HINGE, which is
  // what ties the record to a file.
  platform::WriteFileAtomic(dir_ / "ldt" / "FRAMES" / "HINGE.LDT", ldt);
  doc_->settings.ldtFolder = Scratch("ldt") + "/";
  lists::DlwHeader h;
  h.versionText = "DLW 102";
  // The counts have to match the records written below: one piece after the header, one machining
  // after the piece.
  h.pieceCount = 1;
  h.date = "12";
  h.origin = 84;  // the SolidWorks add-in's origin for 12
  lists::DlwPiece p;
  p.series = "FRAMES";
  p.code = "W7058";
  p.length = 900;
  p.followCount = 1;
  lists::DlwMachining m;
  m.name = "HINGE";
  const std::string path = Scratch("Frame.DLW");
  platform::WriteFileAtomic(path, lists::Encode(h) + lists::Encode(p) + lists::Encode(m));
  doc_->SetModifiedFlag(false);

  // Cancelled: nothing changes.
  ui_->QueueFile(std::nullopt);
  // Cancelling and refusing also return true from Execute, so the outcome has to be read from the
  // document and the boxes.
  ASSERT_TRUE(doc_->Execute(ID_GALVORN_SOLIDWORKS));
  EXPECT_EQ(doc_->BarCount(), 1);
  ASSERT_EQ(ui_->FileChoices().size(), 1u);
  EXPECT_EQ(ui_->FileChoices()[0].filter, "Galvorn Files (*.dlz;*.dlw;*.zuv)|*.dlz;*.dlw;*.zuv||");

  // The Inventor add-in's origin differs: refused, the document is as it was.
  ui_->QueueFile(path);
  ASSERT_TRUE(doc_->Execute(ID_GALVORN_INVENTOR));
  EXPECT_TRUE(Shown(GetMessageText("IDS_NOT_VALID_DLW_INVENTOR_FORMAT")));

  ui_->QueueFile(path);
  ASSERT_TRUE(doc_->Execute(ID_GALVORN_SOLIDWORKS));
  // The imported piece replaces JAMB instead of joining it, and its length of 900 comes from the
  // list's piece record.
  ASSERT_EQ(doc_->BarCount(), 1);
  EXPECT_EQ(doc_->m_currentBar->length, 900);
  // Built from the piece folder, the series and the list's own file name in lower case: Frame.DLW
  // becomes frame.ldt.
  EXPECT_EQ(doc_->GetPathName(), Scratch("ldt") + "/FRAMES\\frame.ldt");
}

}  // namespace
}  // namespace doc_test
