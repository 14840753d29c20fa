// Opening a profile DXF as the section of the current piece (or of a new one), and the step of
// the profile test that puts the previous profile back and goes on with the next candidate.
#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/new_piece.h"
#include "ldt/ldt_env.h"
#include "ldt/tool_tables.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"

using document::Presentation;

namespace {

void Warn(const std::string& text) {
  platform::Ui().MessageBox(text, "Tornix", platform::MB_OK | platform::MB_ICONWARNING);
}

// Checks one name (a code or a series) against the length limit and blanks; false after the
// message.
bool NameAllowed(const std::string& name, bool longNames, const char* tooLong19, const char* tooLong8,
                 const char* kindKey) {
  // Nine characters pass only with long names enabled, where the limit is 19 instead of 8.
  if (name.size() > (longNames ? 19u : 8u)) {
    Warn(GetMessageText(longNames ? tooLong19 : tooLong8));
    return false;
  }
  if (name.find(' ') != std::string::npos) {
    Warn(GetMessageText("IDS_DXF_NAME_WITH_SPACE") + "\n" + GetMessageText(kindKey) + ": \"" + name + "\"");
    return false;
  }
  return true;
}

// The folder name that holds a file (the profile series).
std::string ParentName(const std::string& path) {
  // Trailing separators must go first, or the last path component would be empty. A file P1.dxf in
  // a folder S40 gives S40.
  std::string folder = platform::GetFolder(path);
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return platform::GetFileName(folder);
}

}  // namespace

// Unit 0 gives 1000, unit 1 gives 50 * 25.4 = 1270 and any other unit 50. FitPieceToProfile falls
// back on this when no length was carried over.
double CCAMDoc::DefaultPieceLength() const {
  return settings.unit == 0 ? 1000 : settings.unit == 1 ? 50 * 25.4 : 50;
}

// Needs a piece with a profile. The section's extents become width and height, so minX -20 and
// maxX 40 give a width of 60. The end angles and the default side are reset as well, which is why
// ReplaceCurrentProfileNow sets the sizes itself instead of calling this.
void CCAMDoc::FitPieceToProfile(QBar& bar) {
  const ldt::ProfileFacts f = ldt::Profiles().Facts(*bar.profile);
  bar.width = f.maxX - f.minX;
  bar.height = f.maxY - f.minY;
  bar.length = m_dProfileTestLength > 0 ? m_dProfileTestLength : DefaultPieceLength();
  bar.endAngle1 = bar.endAngle2 = bar.endAngle3 = bar.endAngle4 = 90;
  bar.defaultSide = 0;
}

// Expects m_currentBar to be set and its extrusion to be built already. Callers erase the old
// profile beforehand, as this only shows.
void CCAMDoc::ShowRebuiltPiece() {
  QBar& bar = *m_currentBar;
  Present(Presentation::ShowProfile);
  for (QCut* c : bar.cuts)
    if (!c->IsMuted()) {
      // The old display is taken away before the shape is compiled again, and the new one is shown
      // last. Muted machinings are passed over entirely.
      Present(Presentation::RemoveObject, c);
      m_shapes.CompileCut(*c);
      Present(Presentation::ShowObject, c);
    }
  for (CyberSpace* o : bar.objects)
    if (o->GetType() == OT_QRLINE && static_cast<QRLine*>(o)->shown) Present(Presentation::ShowObject, o);
  Present(Presentation::DrawAxes);
  Present(Presentation::ShowHead);
  if (settings.showClamps) Present(Presentation::ShowClamps);
}

void CCAMDoc::OnProfileOpen() {
  // On the table of several pieces the section comes as a piece of its own.
  if (app.programMode) return document::NewPieceFromProfileDxf(*this, 0);
  // Forgets the length of an earlier test; it is filled again below from the piece, if there is
  // one.
  m_dProfileTestLength = 0;
  if (m_tools.empty() && !ldt::LoadMachineTools(settings.workFolder, m_tools, this, 1)) {
    Warn(GetMessageText("IDS_EMPTY_TOOLTABLE"));
    return;
  }
  app.editedRibbonBox = -1;
  const std::string start = document::ProfileDxfStartFolder(settings);

  QBar* bar = m_currentBar;
  std::string dxf;
  // A piece that already has content, or is a solid, goes through the ChangeProfile service, which
  // also supplies the DXF path. Otherwise a plain file dialog is enough.
  const bool editedPiece = bar && bar->defaultSide != 3 && (!bar->objects.empty() || !bar->cuts.empty() || bar->isSolid);
  if (editedPiece) {
    const int answer = services->ChangeProfile(*this, dxf);
    if (answer == document::kChangeProfileCancel) return;
    // Remembers the present section and length so that ReloadCurrentProfile can put them back
    // after the trial.
    if (answer == document::kChangeProfileTest && bar->profile) {
      m_strProfileSeries = bar->profile->series;
      m_strProfileCode = bar->profile->code;
      m_dProfileTestLength = bar->length;
      m_nFunction = FUNCTION_TEST_DXF;
    }
  } else {
    platform::FileChoice choice;
    choice.title = GetMessageText("IDS_PROFILE_OPEN");
    choice.initialPath = start + "*.dxf";
    choice.filter = "DXF file (*.dxf)|*.dxf||";
    choice.defaultExtension = "dxf";
    auto chosen = platform::Ui().ChooseFile(choice);
    if (!chosen) return;
    dxf = *chosen;
  }
  // A profile is identified by its place on disk: the file title is the code and the folder name
  // the series.
  const std::string code = platform::GetFileTitle(dxf);
  const std::string series = ParentName(dxf);
  const bool longNames = settings.enableLongDxfName != 0;
  if (!NameAllowed(code, longNames, "IDS_DXF_MAX_19_CHAR", "IDS_DXF_MAX_8_CHAR", "IDS_CODICE")) return;
  if (!NameAllowed(series, longNames, "IDS_SERIE_MAX_19_CHAR", "IDS_SERIE_MAX_8_CHAR", "IDS_SERIE")) return;

  if (bar && bar->defaultSide != 3) {
    // Choosing the section the piece already has, compared without regard to case, changes
    // nothing.
    if (bar->profile && platform::EqualsNoCase(code, bar->profile->code) &&
        platform::EqualsNoCase(series, bar->profile->series))
      return;
    // An existing piece keeps its length through FitPieceToProfile: one of 2500 stays 2500 instead
    // of taking the default.
    if (m_dProfileTestLength == 0) m_dProfileTestLength = bar->length;
    if (bar->ldtValidity == 0 || bar->ldtValidity == 2) {
      // The piece is read again from its file below: unsaved edits are saved first or kept.
      const bool mustAsk = (m_strPathName.empty() && m_nFunction != FUNCTION_TEST_DXF) ||
                           IsBarModified(IndexOf(bar));
      if (bar->rotateWithProfile && mustAsk) {
        if (platform::Ui().MessageBox(GetMessageText("IDS_NEED_TO_SAVE"), "Tornix",
                                      platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
          return;
        // A failed or abandoned save ends the command, because the reload below would otherwise
        // lose the edits.
        if (!OnFileSave()) return;
      }
      if (bar->rotateWithProfile) {
        Present(Presentation::EraseProfile);
        // The piece is read again from its file on the new section. From here m_currentBar is used
        // instead of bar, since the reload can put another object in its place.
        if (!ReloadCurrentBarFromFile(dxf) || !m_currentBar->profile) {
          Warn(GetMessageText("ERR_CREATE_PROFILE"));
          return;
        }
        FitPieceToProfile(*m_currentBar);
        SetModifiedFlag(true);
        ldt::Profiles().BuildExtrusion(*m_currentBar->profile);
        ShowRebuiltPiece();
        RedrawCurrentObject(0, true, document::kHintAll);
        return;
      }
    }
  }
  if (!bar) {
    bar = NewBar();
    if (!bar) return;
    m_currentBar = bar;
  }
  if (m_tools.empty()) {
    RemoveBarAt(IndexOf(bar));
    return;
  }
  SetModifiedFlag(true);
  // The new profile is built before the old one is touched, so an unreadable DXF costs nothing.
  QProfileBase* fresh = ldt::Profiles().FromDxf(bar, dxf);
  if (!fresh) {
    // The piece keeps the section it had.
    Warn(GetMessageText("ERR_CREATE_PROFILE"));
    return;
  }
  if (bar->profile) {
    Present(Presentation::EraseProfile);
    bool needsReferencePoints = false;
    // Machinings with a non-zero profilePointIndex are tied to points of the section, so one such
    // machining is enough to rule out a profile without reference points. The piece has not taken
    // over the new profile yet, hence the delete here.
    for (const QCut* c : bar->cuts) needsReferencePoints |= c->profilePointIndex != 0;
    if (needsReferencePoints && !ldt::Profiles().Facts(*fresh).hasReferencePoints) {
      Warn(GetMessageText("ERR_PROFILO_NON_DI_QVPRO"));
      delete fresh;
      return;
    }
  }
  bar->SetProfile(fresh);
  // A piece with default side 3 or an imported solid keeps its own sizes and angles; for the
  // others the sizes are set before the machinings are attached to the profile points.
  if (bar->defaultSide != 3 && !bar->isSolid) {
    FitPieceToProfile(*bar);
    bar->AttachCutsToProfilePoints(true);
    settings.lastSerie = fresh->series;
    if (cpdata) cpdata->SetLastSerie(fresh->series);
  }
  ldt::Profiles().BuildExtrusion(*fresh);
  ShowRebuiltPiece();
  UpdateAllViewsEx(nullptr, document::kHintPiecesLoaded);
  UpdateAllViewsEx(nullptr, document::kHintAll);
}

void CCAMDoc::ReloadCurrentProfile() {
  QBar* bar = m_currentBar;
  if (!bar || !bar->profile) return;
  // The path must be built before the two names are overwritten with those of the current profile.
  // The two sections thus trade places: with A remembered and B on the piece, A is loaded and B is
  // remembered. The folder setting has to end with a separator, as none is added here.
  const std::string dxf = settings.dxfFolder + m_strProfileSeries + "\\" + m_strProfileCode + ".dxf";
  m_strProfileSeries = bar->profile->series;
  m_strProfileCode = bar->profile->code;
  m_dProfileTestLength = bar->length;
  QProfileBase* previous = ldt::Profiles().FromDxf(bar, dxf);
  if (!previous) {
    Warn(GetMessageText("ERR_CREATE_PROFILE"));
    return;
  }
  Present(Presentation::EraseProfile);
  bar->SetProfile(previous);
  if (bar->defaultSide != 3) FitPieceToProfile(*bar);
  bar->AttachCutsToProfilePoints(false);
  // A piece that follows its profile is read again from its file on the section put back.
  if (bar->rotateWithProfile && ReloadCurrentBarFromFile(dxf)) {
    // The reload can replace the piece object, so the pointer is fetched again before use.
    bar = m_currentBar;
    FitPieceToProfile(*bar);
  }
  ldt::Profiles().BuildExtrusion(*bar->profile);
  ShowRebuiltPiece();
  RedrawCurrentObject(0, true, document::kHintAll);
  // The test function is set before reopening, so that a document without a file name is not asked
  // to save merely for that reason; a modified piece still can be.
  m_nFunction = FUNCTION_TEST_DXF;
  OnProfileOpen();
  UpdateAllViewsEx(nullptr, document::kHintAll);
}

// Changes the section without any question or message: false means no piece, an imported solid or
// a DXF that gave no profile, with the piece left as it was. End angles and default side stay, and
// a length of zero or less keeps the present one.
bool CCAMDoc::ReplaceCurrentProfileNow(const std::string& dxfPath, double length) {
  QBar* bar = m_currentBar;
  if (!bar || bar->isSolid) return false;
  QProfileBase* fresh = ldt::Profiles().FromDxf(bar, dxfPath);
  if (!fresh) return false;
  Present(Presentation::EraseProfile);
  bar->SetProfile(fresh);
  const ldt::ProfileFacts f = ldt::Profiles().Facts(*fresh);
  bar->width = f.maxX - f.minX;
  bar->height = f.maxY - f.minY;
  if (length > 0) bar->length = length;
  ldt::Profiles().BuildExtrusion(*fresh);
  bar->AttachCutsToProfilePoints(false);
  ShowRebuiltPiece();
  RedrawCurrentObject(0, true, document::kHintAll);
  return true;
}

void CCAMDoc::RemoveImportedSolid() {
  QBar* bar = m_currentBar;
  if (!bar || !bar->isSolid) return;
  PushUndo(GetMessageText("IDS_RIMUOVI_SOLIDO"));
  bar->isSolid = 0;
  bar->stepFile.clear();
  bar->auxText.clear();
  // The step key is cleared before BuildExtrusion, so the extrusion is built for a profile that no
  // longer refers to the solid.
  if (bar->profile) bar->profile->stepKey.clear();
  Present(Presentation::EraseProfile);
  if (bar->profile) ldt::Profiles().BuildExtrusion(*bar->profile);
  Present(Presentation::ShowProfile);
  UpdateAllViewsEx(nullptr, document::kHintAll);
  SetModifiedFlag(true);
}
