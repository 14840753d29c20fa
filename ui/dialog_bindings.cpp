/*
 * Fills the registries and function slots through which other parts of the program open these
 * dialogs and options pages; a slot set here is available only after InstallDialogBindings has
 * run.
 */
#include "ui/dialog_bindings.h"

#include "ui/change_profile_dlg.h"
#include "ui/multi_tool_dlg.h"
#include "ui/options_sheet.h"
#include "ui/rules_db_dialogs.h"
#include "ui/piece_codes_dlg.h"
#include "ui/profile_association_dlg.h"
#include "ui/profile_candidates.h"
#include "ui/shape_page.h"

namespace ui {

void InstallDialogBindings() {
  RegisterOptionsPage("IDS_DB_CONF", [](CTornixRuntimeData&, CCAMDoc*) {
    auto* page = new CDBConfPage;
    OptionsPageParts parts;
    parts.widget = page;
    // The callbacks hold the bare page pointer, so they may be called only while the widget
    // exists.
    parts.load = [page] { page->InitPage(); };
    parts.validate = [page] { return page->Validate(); };
    // The sheet has checked every shown page already.
    parts.apply = [page] { page->SaveSettings(); };
    return parts;
  });
  RegisterShapeOptionsPage();
  CCambiaProfiloDlg::SetSpecificCodesEditor(&CCodiciSpecificiDlg::Edit);
  machine::SetCommonToolDialog(&CMultiDrillDef::Choose);
  CProfileCandidatePanel::AssociationOpener() = [](CCAMDoc& doc, QWidget* owner) {
    // False means no dialog was shown; true means it was, even if the user cancelled it.
    if (!IsProvisionalProfile(doc)) return false;
    CAssociaProfiloDlg dialog(doc, owner);
    dialog.exec();
    return true;
  };
}

}  // namespace ui
