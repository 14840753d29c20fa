// The commands that open the application's one modeless dialog: a dialog the program refuses
// leaves the mode, the flag and the undo store as they were; one that opens is forgotten again
// when the interaction ends or the document is replaced.
#include "doc_fixture.h"
#include "model/qbar.h"

namespace doc_test {
namespace {

using document::Editor;

struct State {
  int mode;
  bool modeless, canUndo;
  bool operator==(const State&) const = default;
};

class DialogCommands : public DocTest {
 protected:
  State Now() const { return {doc_->m_nFunction, doc_->app.modelessDialog, doc_->CanUndo()}; }
};

TEST_F(DialogCommands, RefusedDialogsChangeNothing) {
  Open("SASH");
  doc_->m_selection = {doc_->m_currentBar->cuts.front()};
  services_->editorsOpen = false;
  struct Case {
    const char* name;
    void (CCAMDoc::*command)();
    Editor editor;
  };
  const Case cases[] = {{"copy", &CCAMDoc::OnCopiaLav, Editor::CopyDialog},
                        {"move", &CCAMDoc::OnSpostaLav, Editor::MoveDialog},
                        {"profile definition", &CCAMDoc::OnDefPro, Editor::ProfileDefinition}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const State before = Now();
    services_->editors.clear();
    (doc_.get()->*c.command)();
    ASSERT_EQ(services_->editors.size(), 1u);
    EXPECT_EQ(services_->editors[0].editor, c.editor);
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
  }
}

TEST_F(DialogCommands, AnOpenDialogIsForgottenWhenItsInteractionEnds) {
  for (int how = 0; how < 2; ++how) {
    SCOPED_TRACE(how == 0 ? "reset" : "new document");
    Open("SASH");
    doc_->m_selection = {doc_->m_currentBar->cuts.front()};
    doc_->OnCopiaLav();
    EXPECT_TRUE(doc_->app.modelessDialog);
    EXPECT_TRUE(doc_->CanUndo());
    // A second one is not opened over it.
    doc_->OnDefPro();
    EXPECT_EQ(doc_->m_nFunction, FUNCTION_NONE);
    if (how == 0)
      doc_->ResetFunction();
    else
      doc_->OnNewDocument(false);
    EXPECT_FALSE(doc_->app.modelessDialog);
  }
}

}  // namespace
}  // namespace doc_test
