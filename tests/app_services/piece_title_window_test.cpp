// The window's title and the tree's piece captions follow the piece chosen in the real main
// window: each piece shows its own file, a piece without one is untitled, and the document keeps
// the file it was opened from.
#include <QDockWidget>
#include <QTreeWidgetItem>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "ldt/ldt_env.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "tests/app_services/services_support.h"
#include "ui/doc_tree_pane.h"

namespace services_test {
namespace {

class PieceTitleWindow : public ProgramTest {
 protected:
  QString Title() {
    app_->MainFrame()->ShowDocumentState();
    return app_->MainFrame()->windowTitle();
  }
  ui::CCAMTreePane& Tree() {
    auto* tree = qobject_cast<ui::CCAMTreePane*>(app_->MainFrame()->TreePane()->widget());
    EXPECT_NE(tree, nullptr);
    return *tree;
  }
  // Clicks the tree item of piece `index`, as the user chooses a piece.
  void ChoosePiece(int index) {
    Tree().Update(nullptr, document::kHintAll, 0);
    QTreeWidgetItem* item = Tree().ItemOf(-1 - index);
    ASSERT_NE(item, nullptr);
    emit Tree().itemClicked(item, 0);
    QCoreApplication::processEvents();
  }
  std::string Caption(int index) {
    Tree().Update(nullptr, document::kHintAll, 0);
    QTreeWidgetItem* item = Tree().ItemOf(-1 - index);
    return item ? item->text(0).toStdString() : std::string();
  }
};

TEST_F(PieceTitleWindow, TheTitleFollowsTheChosenPieceAndTheDocumentKeepsItsFile) {
  Start("JAMB");
  const std::string opened = Doc().GetPathName();
  EXPECT_EQ(Title(), "JAMB.ldt - Tornix");
  // A second piece on the table, without a file of its own yet.
  QBar* second = Doc().NewBar();
  ASSERT_NE(second, nullptr);
  second->SetProfile(ldt::Profiles().FromDxf(second, cpdata->WorkFolders.DxfFolder + "TUBES\\RT6040.dxf"));
  second->length = 700;
  ChoosePiece(1);
  ASSERT_EQ(Doc().m_currentBar, second);
  EXPECT_EQ(Title(), "Untitled - Tornix");
  const std::string piece = GetMessageText("IDS_PEZZO");
  EXPECT_EQ(Caption(0), piece + " #1 - JAMB");
  EXPECT_EQ(Caption(1), piece + " #2 - ");

  // Saved under its own name, it shows that name; the first piece shows its file again.
  const std::string saved = (root_ / "SECOND.ldt").string();
  ASSERT_TRUE(Doc().SaveCurrentPieceTo(saved));
  EXPECT_EQ(Title(), "SECOND.ldt - Tornix");
  EXPECT_EQ(Caption(1), piece + " #2 - SECOND");
  ChoosePiece(0);
  EXPECT_EQ(Title(), "JAMB.ldt - Tornix");
  EXPECT_EQ(Doc().GetPathName(), opened);
  ChoosePiece(1);
  EXPECT_EQ(Title(), "SECOND.ldt - Tornix");
  EXPECT_EQ(Doc().GetPathName(), opened);
}

}  // namespace
}  // namespace services_test
