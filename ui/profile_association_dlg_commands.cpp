// The rename and association commands of the profile association dialog: they move the piece's
// provisional drawing (renamed into the library, or kept as a numbered shadow copy of the library
// drawing it is associated with), point its identification entries at the new file under the
// database lock, and relink the open pieces.
#include <algorithm>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/doc_observer.h"
#include "model/qbar.h"
#include "model/qprofile_base.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"
#include "sections/identification/ident_lookup.h"
#include "ui/profile_association_dlg.h"
#include "ui/profile_relinking.h"
#include "ui/qt_ui_service.h"

namespace ui {

namespace {

int Box(const char* key, unsigned style = platform::MB_OK | platform::MB_ICONWARNING) {
  return platform::Ui().MessageBox(GetMessageText(key), "Tornix", style);
}

// Trimming makes a field of blanks arrive as empty, and the upper case lets the result be compared
// directly with the old names, which ChangeProfile upper-cases too.
std::string Cleaned(const QString& text) { return platform::ToUpper(platform::Trim(text.toStdString())); }

}  // namespace

// Checks the typed names before anything is touched: each failed check shows its message and
// returns with files, database and piece unchanged.
void CAssociaProfiloDlg::OnRenameProfile() {
  const std::string series = Cleaned(intoSeries_->text());
  std::string code = Cleaned(newCode_->text());
  const int limit = NameLength();
  if (series.empty()) return (void)Box("IDS_EMPTY_SERIE_NAME");
  if (static_cast<int>(series.size()) > limit) return (void)Box("IDS_WRONG_SERIE_NAME");
  if (code.empty()) return (void)Box("IDS_EMPTY_CODE_NAME");
  if (static_cast<int>(code.size()) > limit) return (void)Box("IDS_WRONG_CODE_NAME");
  // Blanks inside the code become underscores one for one, so the length checked above still
  // holds: "AB 12" becomes "AB_12". The series keeps its inner blanks.
  std::replace(code.begin(), code.end(), ' ', '_');
  ChangeProfile(Change::kRename, series, code);
}

// The names come from the library selection, not from typed fields. Either may be empty when
// nothing is selected; ChangeProfile refuses that.
void CAssociaProfiloDlg::OnAssociateProfile() { ChangeProfile(Change::kAssociate, selectedSeries_, selectedCode_); }

// Does the work of both commands in a fixed order: refusals and the question first, then the lock,
// the files and database entries, and only after their success the piece and the other bars in
// memory. Both exits after the lock is taken release it.
void CAssociaProfiloDlg::ChangeProfile(Change change, const std::string& newSeries, const std::string& newCode) {
  QBar* bar = doc_.m_currentBar;
  if (!bar || !bar->profile) return;
  const bool rename = change == Change::kRename;
  const std::string oldSeries = platform::ToUpper(bar->profile->series), oldCode = platform::ToUpper(bar->profile->code);
  // Identical names must stop here: source and target would be one file, which the replace step
  // below could remove before it is moved.
  if (newSeries.empty() || newCode.empty() || (oldSeries == newSeries && oldCode == newCode))
    return (void)Box("IDS_CHOOSE_DIFFERENT_SERIE_CODE");
  const std::string oldPath = Path(oldSeries, oldCode, provisionalExt_), newPath = Path(newSeries, newCode, ".DXF");
  sections::IdentLookupDb db(sections::IdentDbPlaces::FromRuntime());
  const std::string oldGroup = db.FindProfileGroup(oldSeries, oldCode, provisionalExt_);
  std::string newGroup, letters;
  // A negative rank means that the database does not list the target. Otherwise the rank counts
  // from 0, so the question shows rank 0 as position 1.
  const int newRank = db.FindProfileEntry(newGroup, newSeries, newCode, ".DXF", letters);
  const bool sameGroup = !oldGroup.empty() && oldGroup == newGroup;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path newFile = platform::ToHostPath(newPath);
  // The question comes before the lock; the file goes only once the lock is held.
  bool replace = false;
  if (rename && fs::exists(newFile, ec)) {
    const std::string shown = newFile.string();
    std::string text;
    unsigned style = platform::MB_YESNO;
    if (newRank < 0) {
      text = GetMessageText("IDS_OVERWRITE_DXF_2") + "\n\n" + shown;
    } else {
      text = GetMessageText("IDS_WARN_OVERWRITE_RECOGNIZED_DXF") + "\n\n" + shown;
      if (sameGroup)
        text += "\n\n\n" + GetMessageText("IDS_PIECE_POSITION_SUBST") + " [ " + std::to_string(newRank + 1) + " ]";
      style |= platform::MB_ICONWARNING;
    }
    // Any answer but Yes puts the old code back in the field and leaves; no lock is held yet, so
    // there is nothing to release.
    if (platform::Ui().MessageBox(text, "Tornix", style) != platform::IDYES) {
      Box("IDS_CHOOSE_DIFFERENT_SERIE_CODE");
      newCode_->setText(ToQt(oldCode));
      return;
    }
    replace = true;
  }
  std::string holder;
  if (!db.Files().WaitForDatabaseLock(500, 10, &holder)) {
    sections::ShowIdentDBLockedMessage(rename ? "IDS_DXF_TORENAME_CANTBELISTED" : "IDS_DXF_TOASSOCIATE_CANTBELISTED",
                                       holder, 1);
    return;
  }
  if (replace) fs::remove(newFile, ec);
  if (rename) fs::create_directories(newFile.parent_path(), ec);
  bool done = false;
  // An association whose old drawing has no group enters neither branch, so done stays false and
  // the error message follows.
  if (!oldGroup.empty()) {
    done = db.RelinkProfileDxf(oldPath, oldGroup, newPath, newGroup, rename ? 1 : 2, "", false) == 1;
  } else if (rename) {
    // A drawing the database does not keep moves alone.
    std::string extension;
    done = fs::equivalent(platform::ToHostPath(oldPath), newFile, ec) ||
           db.MoveProfileDxfFile(false, 1, oldPath, newPath, extension, "", "") == 1;
  }
  if (!done) {
    Box(rename ? "IDS_ERROR_RENAME_CHANGE_PROFILE" : "IDS_ERROR_ASSOCIATE_CHANGE_PROFILE",
        platform::MB_OK | platform::MB_ICONERROR);
    db.Files().ReleaseDatabaseLock();
    return;
  }
  // The document follows only once the disk and database step has reported success; a failure
  // above leaves the piece linked to its old profile.
  LinkPieceProfile(doc_, *bar, newSeries, newCode);
  RenameProfileInBars(doc_, oldSeries, oldCode, newSeries, newCode);

  // The moved drawing now ends in .DXF whatever it had before, and a later command builds its old
  // path from this member.
  provisionalExt_ = ".DXF";
  ShowProvisional(newSeries, newCode);
  (rename ? renameDone_ : associationDone_) = 1;
  FillCodeList(selectedSeries_, newCode, false);
  (rename ? associate_ : rename_)->setEnabled(false);
  doc_.RedrawCurrentObject(1, true, document::kHintPiecesLoaded);
  doc_.SetModifiedFlag(true);
  db.Files().ReleaseDatabaseLock();
}

}  // namespace ui
