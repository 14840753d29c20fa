#pragma once
// The import of one piece from a DLW file of the CAD add-ins: the file read and checked whole
// (header, piece, its LDT records and their token records), then a new piece built from it with
// its section, cut angles and LDT machinings, the tokens' values filled in. The document is
// replaced only by a piece built to the end.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "print/lists/dlw_records.h"

class CCAMDoc;
class CyberSpace;
class QBar;
class QCut;

namespace document {

// CAD sources: 1 Inventor, 2 SolidWorks; other values skip the origin check.
enum : int { kDlwInventor = 1, kDlwSolidWorks = 2 };

struct DlwToken {
  std::string token;  // the token text, with the indexed digits or the guide name
  std::string value;  // the value text
};

struct DlwLdt {
  std::string name;
  int32_t dlxId = 0;          // the number a DLX record carries before the name
  int16_t mirror = 0;
  std::string label;
  int16_t noRootLookup = 0;
  std::vector<DlwToken> tokens;
};

struct DlwFile {
  bool dlx = false;
  int version = 0;
  lists::DlwHeader header;
  lists::DlwPiece piece;
  std::vector<DlwLdt> ldts;
};

// Reads a whole DLW or DLX file. Empty on success, else the key of the message that tells why
// (ERR_READING_DLW_FILE, ERR_READING_DLX_FILE, ERR_NO_DLW_FILE, ERR_0_PARTS,
// ERR_CANLOAD_ONLY_ONEPART, IDS_NOT_VALID_DLW_INVENTOR_FORMAT, IDS_NOT_VALID_DLW_SOLIDWORKS_FORMAT).
std::string ParseDlw(std::string_view bytes, int source, DlwFile& out);

// A DLX piece record (1226 bytes) laid out as the DLW piece record.
std::string DlxPieceToDlw(std::string_view dlx);

// A cut angle as the add-ins code it: negative +180; whole numbers up to 15 mean 45, other
// values up to 16 carry the angle in their fraction (12.675 is 67.5); above 1000 the last five
// of ten digits are hundredths at the left end and 90 at the right end.
double DecodeCutAngle(double coded, bool leftEnd);
// The second angle of a token, brought within a half turn either way (250 is -110).
double TokenAngleC(double value);

// What a token needs besides the machining: the piece, the reference point made for the LDT,
// the document's tools and whether the LDT is of the newer parametric kind.
struct TokenContext {
  QBar& bar;
  CyberSpace* reference = nullptr;
  const CCAMDoc* doc = nullptr;
  bool parametric = true;
  std::string ldtName;
  std::vector<std::string>* warnings = nullptr;  // texts to show the user afterwards
};
// Applies one token to a machining; false when the token does not concern it.
bool ApplyDlwToken(QCut& cut, const DlwToken& token, TokenContext& context);

// The piece of the DLW file at `path` (source as above), or null after a message. Everything is
// read and checked before anything is built; the document is not touched.
std::unique_ptr<QBar> ImportDlwPiece(CCAMDoc& doc, const std::string& path, int source);

}  // namespace document
