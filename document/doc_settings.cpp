/*
 * Copies the global runtime data, its machine description and its folder list into a plain value,
 * and ends with one lookup in the message table.
 */
#include "document/doc_settings.h"

#include "core/messages.h"
#include "core/runtime_data.h"

namespace document {

DocSettings DocSettings::Current() {
  DocSettings s;
  const CTornixRuntimeData* d = cpdata;
  // Without runtime data the member initialisers stand, and the language lookup is skipped too, so
  // chinese stays false.
  if (!d) return s;
  s.disableUndo = d->DisableUndo;
  // The cast wraps values outside 0 to 65535: 65536 becomes 0, which PushUndo then raises to one
  // level.
  s.undoLevels = static_cast<uint16_t>(d->UndoLevelsNumber);
  s.undoPerPiece = d->UndoMultipezzo;
  s.backupLdt = d->BackupLdt;
  s.unit = d->Units;
  s.enableLongDxfName = d->EnableLongDxfName;
  s.modLavOrdinate = d->ModLavOrdinate;
  s.enableZipFormat = d->EnableZipFormat;
  s.useLastSerie = d->UseLastSerie ? 1 : 0;
  s.lastSerie = d->LastSerie;
  s.showClamps = d->ShowClamps;
  s.cutPiece = d->CutPiece;
  s.cutPieceImmediately = d->CutPieceImmediately;
  s.cutFromSolid = d->CutFromSolid;
  s.cutShapeMachining = d->CutShapeMachining;
  s.saveLdtAfterImportation = d->DlzSaveLdtAfterImportation;
  const MachineDescriptionData& m = d->MachineDescription;
  s.machineType = m.IdMachine;
  s.features = m.Features;
  s.enable180 = m.Enable180;
  s.ldaVersion = m.LdaVersion;
  s.enableB = m.EnableB;
  s.enableC = m.EnableC;
  s.minB = m.MinB;
  s.maxB = m.MaxB;
  // Either source is enough to force the axis, and the result is reduced to 1 or 0.
  s.forceCAxis = (m.EnableForceCAxis || d->ForceCAxis) ? 1 : 0;
  s.dxfFolder = d->WorkFolders.DxfFolder;
  s.workFolder = d->WorkFolders.WorkFolder;
  s.ldtFolder = d->WorkFolders.LdtFolder;
  s.tmpFolder = d->WorkFolders.TmpFolder;
  s.edtFolder = d->WorkFolders.EdtFolder;
  s.machineName = d->MachineName;
  s.chinese = GetMessageText("LANGUAGE") == "CHINESE";
  return s;
}

}  // namespace document
