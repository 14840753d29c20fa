/*
 * Starts a document's piece either from nothing or from a piece list written by a CAD add-in.
 * StartGenericPiece empties the current piece and gives it an origin point with two axis lines,
 * while ImportCadDriverList picks a file, unpacks it if needed and passes the list to the
 * document's loader. GenericPieceRows ties both to commands that share one availability rule. Both
 * work directly on the document, so anything that may be refused is asked before its pieces are
 * touched.
 */
#include "document/generic_piece.h"

#include <algorithm>
#include <cmath>

#include "core/messages.h"
#include "core/runtime_data.h"
#include "document/cam_doc.h"
#include "document/ldt_package.h"
#include "ldt/ldt_env.h"
#include "ldt/tool_tables.h"
#include "model/points.h"
#include "model/qbar.h"
#include "model/qcut.h"
#include "model/qprofile_base.h"
#include "model/qrline.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui_service.h"

namespace document {

namespace {

// With offset 0 and fraction 0/1 the line stands exactly on the origin. The caller has to add it
// to the bar.
QRLine* AxisLine(QBar& bar, CyberSpace* origin, const char* name, uint8_t kind) {
  auto* line = new QRLine(&bar);
  line->lineFlag = 0;
  line->kind = kind;
  line->name = name;
  Vector& v = line->position.start;
  v.reference = origin;
  v.offset = 0;
  v.numerator = 0;
  v.denominator = 1.0;
  return line;
}

}  // namespace

void StartGenericPiece(CCAMDoc& doc) {
  // Tables that cannot be read (the reader has said so) leave the tools held.
  ToolArray fresh;
  if (ldt::LoadMachineTools(doc.settings.workFolder, fresh, &doc, 1) && !fresh.empty()) doc.m_tools = std::move(fresh);
  if (doc.m_vBar.empty()) {
    QBar* bar = doc.NewBar();
    if (!bar) return;
    doc.m_currentBar = bar;
    // Without tools a generic piece is not started: the piece just made goes again, at index 0
    // because the document was empty.
    if (doc.m_tools.empty()) {
      doc.RemoveBarAt(0);
      doc.m_currentBar = nullptr;
      return;
    }
  } else {
    if (!doc.m_currentBar) return;
    if (platform::Ui().MessageBox(GetMessageText("IDS_DELETE_CURRENT_DATA"), "Tornix",
                                  platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
      return;
    // The snapshot is taken after the user agrees and before the first change, so undo brings back
    // the whole old piece.
    doc.PushUndo("IDS_DELETE_CURRENT_DATA");
    doc.Present(Presentation::RemoveAll);
  }
  QBar& bar = *doc.m_currentBar;
  bar.SetProfile(ldt::Profiles().Empty(&bar));
  bar.length = 0;
  // Shapes are forgotten while the cut pointers are still valid; ClearCutsAndObjects ends them.
  for (const QCut* c : bar.cuts) doc.m_shapes.Forget(c);
  // The piece keeps its name and its own origin (which it owns apart from its objects).
  const std::string label = bar.label;
  bar.ClearCutsAndObjects();
  bar.label = label;
  doc.m_selection.clear();
  doc.m_pSelectedObject = nullptr;
  doc.m_newCutReference = nullptr;
  bar.defaultSide = 3;
  bar.isGeneric = 1;
  bar.ldtValidity = 0;
  doc.m_head.angle1 = 90.0;
  doc.m_head.angle2 = 0;
  // The point comes first because both axis lines take it as their reference.
  auto* point = new QPoint3d(&bar, 0, 0, 0);
  bar.AddObject(point);
  bar.AddObject(AxisLine(bar, point, "x", 2));
  QRLine* y = AxisLine(bar, point, "y", 1);
  // Angles of lines are in radians; the x line keeps its default angle.
  y->angle = M_PI / 2;
  bar.AddObject(y);
  doc.SetModifiedFlag(true);
  doc.Present(Presentation::DrawAxes);
  doc.UpdateAllViewsEx(nullptr, kHintHeadAtRest);
  doc.UpdateAllViewsEx(nullptr, kHintAll);
}

void ImportCadDriverList(CCAMDoc& doc, int driver) {
  if (doc.app.machiningWizard) return;
  platform::FileChoice choice;
  choice.title = GetMessageText("IDS_IMPORT_DLW");
  choice.filter = "Galvorn Files (*.dlz;*.dlw;*.zuv)|*.dlz;*.dlw;*.zuv||";
  choice.initialPath = cpdata ? cpdata->WorkFolders.DlwFolder : std::string();
  const auto chosen = platform::Ui().ChooseFile(choice);
  if (!chosen) return;
  const std::string folder = platform::GetFolder(*chosen);
  if (cpdata) {
    // The folder is remembered as soon as a file is chosen, even if the user then backs out at the
    // save question.
    cpdata->WorkFolders.DlwFolder = folder;
    if (!cpdata->IniPath.empty()) platform::IniWriteString(cpdata->IniPath, "CAM", "DLW_DIR", folder);
  }
  // The open pieces go only once the user has had the last word on their changes.
  if (!doc.SaveModified()) return;
  doc.OnNewDocument(false);
  std::string list = *chosen;
  if (platform::ToLower(platform::GetExtension(list)) == ".dlz") {
    // A package: its piece list is unpacked into the temporary folder.
    std::vector<PackageMember> members;
    // From here an empty list means failure: an unreadable package, no .dlw member and a failed
    // write all end in the same message.
    list.clear();
    if (ReadPackageMembers(platform::ToHostPath(*chosen).string(), members))
      for (const PackageMember& m : members)
        if (IsSingleFileName(m.name) && platform::ToLower(platform::GetExtension(m.name)) == ".dlw") {
          list = platform::AppendBackslash(doc.settings.tmpFolder) + m.name;
          if (!platform::WriteFileAtomic(platform::ToHostPath(list), m.bytes)) list.clear();
          // Only the first .dlw member is used, whether or not it could be written.
          break;
        }
    if (list.empty()) {
      platform::Ui().MessageBox(GetMessageText("ERR_READING_DLW_FILE"), "Tornix", platform::MB_OK | platform::MB_ICONERROR);
      return;
    }
  }
  // A failed load returns after the old pieces are gone, so the new document stays.
  if (!doc.LoadDlw(list, driver)) return;
  if (doc.m_currentBar) doc.m_currentBar->ldtValidity = 1;
}

CommandState NewDocumentRule(const CCAMDoc& d) {
  const int f = d.m_nFunction;
  return {!d.app.modelessWizard && !d.app.modelessDialog && !d.m_bCheckProcedure && f != FUNCTION_SIMULATE &&
              f != FUNCTION_SIMULATE_ALL && f != FUNCTION_TEST_DXF,
          false};
}

std::vector<Command> GenericPieceRows() {
  return {
      {ID_NUOVO_GENERICO, "RIB_NUOVO_GENERICO",
       [](CCAMDoc& d) {
         // The save question comes before anything is emptied; backing out leaves the document as
         // it was.
         if (!d.SaveModified()) return;
         d.OnNewDocument(false);
         StartGenericPiece(d);
       },
       NewDocumentRule},
      {ID_GALVORN_INVENTOR, "RIB_GALVORN_INVENTOR", [](CCAMDoc& d) { ImportCadDriverList(d, 1); }, NewDocumentRule},
      {ID_GALVORN_SOLIDWORKS, "RIB_GALVORN_SOLIDWORKS", [](CCAMDoc& d) { ImportCadDriverList(d, 2); }, NewDocumentRule},
  };
}

}  // namespace document
