// Parameters of a piece in the document: the table travels beside the piece file, bound
// machining positions follow it after reopening, and the pane's edits reach the piece as one
// undo step each, only when the whole table compiles.
#include <gtest/gtest.h>

#include "core/messages.h"
#include "core/settings.h"
#include "document/params/param_commands.h"
#include "document/params/param_list_model.h"
#include "document/params/param_table_file.h"
#include "model/params/param_compile.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "platform/paths.h"
#include "platform/numbers.h"
#include "tests/document/doc_fixture.h"

using namespace CAMParam;
namespace fs = std::filesystem;

namespace {

class ParamDocTest : public doc_test::DocTest {
 protected:
  // The sample piece with parameter Pos = MAX/4 and its first two machinings at [Pos] and
  // [Pos]+100.
  void OpenBound() {
    Open("SASH");
    QBar& bar = *doc_->m_currentBar;
    ASSERT_GE(bar.cuts.size(), 2u);
    AppendNewParameter(bar.params, "Pos", "MAX/4");
    AppendNewParameter(bar.params, "Spare", "7");
    ASSERT_EQ(bar.cuts[0]->position.start.SetFromText("[Pos]", false), 0);
    ASSERT_EQ(bar.cuts[1]->position.start.SetFromText("[pos] + 100", false), 0);
  }
  double X(int cut) const { return doc_->m_currentBar->cuts[cut]->position.start.EvaluateValue(0); }
  int RowNamed(const CParamListModel& m, const std::string& name) const {
    for (size_t i = 0; i < m.Rows().size(); ++i)
      if (m.Rows()[i][kColName] == name) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace

TEST_F(ParamDocTest, BoundPositionsFollowTheParameterAfterReopening) {
  OpenBound();
  const double length = doc_->m_currentBar->length;
  EXPECT_DOUBLE_EQ(X(0), length / 4);
  EXPECT_DOUBLE_EQ(X(1), length / 4 + 100);
  const std::string piece = Scratch("BOUND.ldt");
  ASSERT_TRUE(doc_->SaveCurrentPieceTo(piece));
  ASSERT_TRUE(fs::exists(dir_ / "BOUND_Params.xml"));

  ASSERT_TRUE(doc_->OnOpenDocument(piece));
  QBar& back = *doc_->m_currentBar;
  ASSERT_EQ(back.params.Size(), 2u);
  EXPECT_EQ(back.params.At(0).Name, "Pos");
  EXPECT_EQ(back.cuts[0]->position.start.GetText(false), "[Pos]");
  EXPECT_DOUBLE_EQ(X(0), length / 4);
  EXPECT_DOUBLE_EQ(X(1), length / 4 + 100);

  // The length moves the positions through MAX; the formula changed in the pane moves them too.
  back.length = 2000;
  EXPECT_DOUBLE_EQ(X(0), 500);
  EXPECT_DOUBLE_EQ(X(1), 600);
  CParamListModel pane;
  ASSERT_TRUE(pane.Update(doc_.get()));
  const size_t undo = doc_->UndoDepth();
  std::string text = "MAX/2 - 50";
  ASSERT_TRUE(pane.CanEditCell(0, kColContent, nullptr));
  ASSERT_TRUE(pane.ValidateCellEdit(0, kColContent, text, nullptr));
  ASSERT_TRUE(pane.StoreCell(0, kColContent, text));
  EXPECT_DOUBLE_EQ(X(0), 950);
  EXPECT_DOUBLE_EQ(X(1), 1050);
  EXPECT_EQ(doc_->UndoDepth(), undo + 1);
  EXPECT_TRUE(doc_->IsModified());
  doc_->Undo(true);
  EXPECT_DOUBLE_EQ(X(0), 500);
  EXPECT_EQ(doc_->m_currentBar->params.At(0).Formula, "MAX/4");
}

TEST_F(ParamDocTest, PaneRefusesWhatWouldBreakTheMachinings) {
  OpenBound();
  CParamListModel pane;
  ASSERT_TRUE(pane.Update(doc_.get()));
  ASSERT_EQ(pane.Rows().size(), 2u);
  EXPECT_EQ(pane.Rows()[0][kColCutRefs], "1;2");
  EXPECT_EQ(pane.Rows()[0][kColUsed], "*");
  EXPECT_EQ(pane.Rows()[1][kColUsed], "");
  EXPECT_EQ(pane.Rows()[0][kColResult], platform::FormatFixed(doc_->m_currentBar->length / 4, 2));
  std::string message;
  // A used formula does not become a value list; an unused one does.
  std::string list = "1;2";
  EXPECT_FALSE(pane.ValidateCellEdit(0, kColContent, list, &message));
  EXPECT_NE(message.find(GetMessageText("IDS_PARAM_IS_USED")), std::string::npos);
  EXPECT_EQ(pane.Working().At(0).Formula, "MAX/4");
  ASSERT_TRUE(pane.ValidateCellEdit(1, kColContent, list, &message));
  ASSERT_TRUE(pane.StoreCell(1, kColContent, list));
  EXPECT_EQ(pane.Rows()[1][kColContentType], "V");
  EXPECT_FALSE(pane.CanEditCell(1, kColMin, nullptr));
  EXPECT_TRUE(pane.CanEditCell(1, kColDefault, nullptr));
  // Names: another parameter's name in any case is refused.
  std::string name = "POS";
  EXPECT_FALSE(pane.ValidateCellEdit(1, kColName, name, &message));
  EXPECT_EQ(message, GetMessageText("IDS_NOT_VALID_PARAMETER_NAME"));
  // A used parameter is not deleted.
  pane.Select(0);
  EXPECT_FALSE(pane.DeleteSelectedParameter());
  EXPECT_EQ(doc_->m_currentBar->params.Size(), 2u);
}

TEST_F(ParamDocTest, PieceKeepsItsTableUntilTheWorkingTableCompiles) {
  OpenBound();
  const size_t undo = doc_->UndoDepth();
  CParamListModel pane;
  ASSERT_TRUE(pane.Update(doc_.get()));
  // A new parameter has an empty formula: shown, not applied.
  ASSERT_TRUE(pane.AddParameter(true, false));
  EXPECT_EQ(pane.Rows().back()[kColName], "Param0");
  EXPECT_EQ(doc_->m_currentBar->params.Size(), 2u);
  EXPECT_EQ(doc_->UndoDepth(), undo);
  std::string f = "Pos*2";
  ASSERT_TRUE(pane.StoreCell(2, kColContent, f));
  EXPECT_EQ(doc_->m_currentBar->params.Size(), 3u);
  EXPECT_EQ(doc_->UndoDepth(), undo + 1);
  // One move up still compiles and is applied; above the parameter it uses it fails: the rows
  // say why, the piece keeps the order before.
  pane.Select(2);
  ASSERT_TRUE(pane.MoveSelectedUp());
  EXPECT_EQ(doc_->m_currentBar->params.At(1).Name, "Param0");
  EXPECT_EQ(doc_->UndoDepth(), undo + 2);
  ASSERT_TRUE(pane.MoveSelectedUp());
  EXPECT_EQ(pane.Rows()[0][kColStatus], GetMessageText("IDS_PARAM_FORMULA_ERROR"));
  EXPECT_EQ(pane.RowImage(0), 1);
  EXPECT_EQ(doc_->m_currentBar->params.At(1).Name, "Param0");
  EXPECT_EQ(doc_->UndoDepth(), undo + 2);
  // Limits typed in inches are stored in millimetres.
  const std::string ini = Scratch("Tornix.ini");
  WriteIniString(ini, "GENERAL", "UNIT", "1");
  CParamListModel inches(ini);
  ASSERT_TRUE(inches.Update(doc_.get()));
  const int spare = RowNamed(inches, "Spare");
  ASSERT_TRUE(inches.StoreCell(spare, kColMax, "1"));
  EXPECT_DOUBLE_EQ(doc_->m_currentBar->params.At(spare).MaxValue, 25.4);
  EXPECT_EQ(inches.Rows()[spare][kColMax], "1.0000");
}

// A value bound to a parameter the piece no longer has is stored as bound to none: reopened,
// it must not take the piece's first parameter instead.
TEST_F(ParamDocTest, ValueOfAMissingParameterIsNotBoundToTheFirstOne) {
  OpenBound();
  Vector& x = doc_->m_currentBar->cuts[0]->position.start;
  x.paramId = "no-such-parameter";
  const std::string piece = Scratch("GONE.ldt");
  ASSERT_TRUE(doc_->SaveCurrentPieceTo(piece));
  ASSERT_TRUE(doc_->OnOpenDocument(piece));
  EXPECT_EQ(doc_->m_currentBar->cuts[0]->position.start.paramId, "");
  EXPECT_EQ(X(0), 0);
  EXPECT_DOUBLE_EQ(X(1), doc_->m_currentBar->length / 4 + 100);
}

// A piece read again from its file (a new section) takes the table beside the file instead of
// getting its parameters twice.
TEST_F(ParamDocTest, PieceReadAgainTakesTheTableOnce) {
  OpenBound();
  const std::string piece = Scratch("AGAIN.ldt");
  ASSERT_TRUE(doc_->SaveCurrentPieceTo(piece));
  ASSERT_TRUE(doc_->OnOpenDocument(piece));
  const QProfileBase& profile = *doc_->m_currentBar->profile;
  std::string dxf = env_->DxfFolder() + profile.series + "/" + profile.code + ".dxf";
  if (!fs::exists(platform::ToHostPath(dxf))) dxf = env_->DxfFolder() + profile.series + "/" + profile.code + ".DXF";
  ASSERT_TRUE(fs::exists(platform::ToHostPath(dxf))) << dxf;
  ASSERT_TRUE(doc_->ReloadCurrentBarFromFile(dxf));
  ASSERT_EQ(doc_->m_currentBar->params.Size(), 2u);
  EXPECT_EQ(doc_->m_currentBar->params.At(0).Name, "Pos");
  EXPECT_DOUBLE_EQ(X(1), doc_->m_currentBar->length / 4 + 100);
}

// Importing a table for the piece: used parameters keep their Ids and take the file's content,
// unused ones go, missing ones are asked about; a refused or uncompilable file changes nothing.
TEST_F(ParamDocTest, ImportedTableKeepsTheParametersThePieceUses) {
  OpenBound();
  const std::string posId = doc_->m_currentBar->params.At(0).Id;
  auto tableFile = [&](const std::string& name, std::initializer_list<std::pair<const char*, const char*>> rows) {
    CParamTable t;
    for (const auto& [n, f] : rows) AppendNewParameter(t, n, f);
    const std::string path = Scratch(name);
    EXPECT_TRUE(SaveParamTableFile(t, path));
    return path;
  };
  const size_t undo = doc_->UndoDepth();
  // Without Pos: the question, answered No.
  ui_->QueueFile(tableFile("nopos.xml", {{"Other", "1"}}));
  ui_->QueueAnswer(platform::IDNO);
  EXPECT_FALSE(ImportPieceParamTable(*doc_));
  EXPECT_TRUE(Shown(GetMessageText("IDS_MERGE_MISSED_PARAMS_CONF1")));
  EXPECT_EQ(doc_->m_currentBar->params.Size(), 2u);
  // Not compilable.
  ui_->QueueFile(tableFile("bad.xml", {{"Pos", "Nope+1"}}));
  EXPECT_FALSE(ImportPieceParamTable(*doc_));
  EXPECT_TRUE(Shown(GetMessageText("IDS_PARAMETERS_NOT_COMPILABLE")));
  EXPECT_EQ(doc_->UndoDepth(), undo);
  // Accepted: one undo step, the machinings follow the new formula.
  ui_->QueueFile(tableFile("good.xml", {{"pos", "MAX/2"}, {"New", "3"}}));
  ASSERT_TRUE(ImportPieceParamTable(*doc_));
  const CParamTable& now = doc_->m_currentBar->params;
  ASSERT_EQ(now.Size(), 2u);
  EXPECT_EQ(now.At(0).Id, posId);
  EXPECT_EQ(now.At(0).Formula, "MAX/2");
  EXPECT_EQ(now.At(1).Name, "New");
  EXPECT_DOUBLE_EQ(X(0), doc_->m_currentBar->length / 2);
  EXPECT_EQ(doc_->UndoDepth(), undo + 1);
}

// With EXPORT_REFS the applied table's reference chains are appended to __ParamPaths.txt.
TEST_F(ParamDocTest, AppliedTableExportsItsReferencePaths) {
  OpenBound();
  const std::string ini = Scratch("Tornix.ini");
  WriteIniString(ini, "CAM_PARAM_LIST_PANE", "EXPORT_REFS", "1");
  WriteIniString(ini, "CAM_PARAM_LIST_PANE", "DEBUG_DIR", dir_.string());
  CParamListModel pane(ini);
  ASSERT_TRUE(pane.Update(doc_.get()));
  ASSERT_TRUE(pane.StoreCell(1, kColContent, "Pos+1"));
  const std::string text = doc_test::ReadAll(Scratch("__ParamPaths.txt"));
  for (const char* part : {"ParamRefPaths\n\nPos\nSpare-Pos", "CutRefPaths\n\n1-Pos\n2-Pos", "BarObjRefPaths\n"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}
