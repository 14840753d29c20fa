#pragma once
// Export of the document's pieces to a lot file of the lot program: the piece-list INI file
// "<program folder>_tmp_data.txt" for the converter LDT2KPX, which is then started on it.
#include <functional>
#include <string>

class CCAMDoc;

namespace document {

enum : int { ID_ADD_TO_KPX = 32923 };

// What the export dialog shows and the user edits.
struct LotExportForm {
  int mode = 0;  // 0 new lot, 1 a new piece in the lot, 2 the machinings to a piece of the lot
  std::string pieceId, ldtName, lotName, lotPath, multiplier = "1";
  bool withoutMachinings = false;
  bool pieceIdReadOnly = false, lotReadOnly = false, addMachiningsEnabled = true;
  bool severalPieces = false;
};

// The dialog's first values from the program INI ([LDT2KPX]) and the document.
LotExportForm InitialLotExportForm(const CCAMDoc& doc);
// The radio buttons: the mode, and whether the lot name may be typed.
void SetLotExportMode(LotExportForm& form, int mode);

enum class LotExportOutcome { Started, StayOpen, Closed };
// OK of the dialog: writes the list at `listPath` for the lot file, starts `converter` on it
// (not waited for) and keeps the choices in the program INI. StayOpen after the message when
// the multiplier is below 1, Closed after the message when no piece is to be exported.
LotExportOutcome WriteLotExport(CCAMDoc& doc, const LotExportForm& form, const std::string& listPath,
                                const std::string& converter);

// The converter program of the program folder, empty when there is none.
std::string LotConverterPath();

// Command 32923: saves what must be saved, then opens the dialog through the program's hook.
void OnAddToKpx(CCAMDoc& doc);
void SetLotExportDialog(std::function<void(CCAMDoc&)> dialog);

}  // namespace document
