#pragma once
// The settings of the program, machine and runtime state that the document reads, taken once
// from the runtime data (or the defaults when there is none) so that a command sees one
// consistent set and tests can set them directly.
#include <string>

namespace document {

struct DocSettings {
  // [GENERAL] of the program INI.
  int disableUndo = 0;        // DISABLE_UNDO
  int undoLevels = 2;         // UNDO_LEVELS_NUMBER
  int undoPerPiece = 1;       // UNDO_MULTIPEZZO
  int backupLdt = 0;          // BACKUP_LDT
  int unit = 0;               // UNIT: 1 = lengths typed in inches
  int enableLongDxfName = 0;  // ENABLE_LONG_DXF_NAME
  int modLavOrdinate = 0;     // MOD_LAV_ORDINATE
  int enableZipFormat = 0;    // ENABLE_ZIP_FORMAT: pieces stored as LDT packages
  // [CAM]
  int useLastSerie = 1;       // USE_LAST_SERIE
  std::string lastSerie;      // ULTIMA_SERIE
  // [Rendering] and [OpenCascade]
  int showClamps = 0;
  int cutPiece = 0, cutPieceImmediately = 0, cutFromSolid = 0, cutShapeMachining = 0;
  // [DLZ]
  int saveLdtAfterImportation = 1;
  // Machine.ini
  int machineType = 2;        // IDMACHINE
  int features = 7;           // FEATURES
  int enable180 = 1;          // ENABLE180 (resolved for the machine type)
  int ldaVersion = 100;
  int enableB = 1, enableC = 1;
  double minB = -180, maxB = 180;
  int forceCAxis = 0;         // ENABLE_FORCE_C_AXIS or the runtime's forced C axis
  // Folders of the configuration (each with its final separator when set).
  std::string dxfFolder, workFolder, ldtFolder, tmpFolder, edtFolder;
  std::string machineName;
  // The translation of LANGUAGE is "CHINESE": angle texts without the degree sign.
  bool chinese = false;

  // From the runtime data when it exists, else the defaults above.
  static DocSettings Current();
};

}  // namespace document
