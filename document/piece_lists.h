#pragma once
// GVPL piece lists: every piece of the document packed into one zip that another workstation
// loads back: the binary list (a 954-byte head, a 1226-byte record per piece, a 780-byte LDT
// record after each LDT piece), the pieces' LDT files and 3D models, and GVPL.ini for the ID
// texts too long for their record.
//
// Names read from a received list are single file names: a member or a name with a folder,
// "..", an absolute path or a drive letter is not used.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CCAMDoc;

namespace document {

constexpr size_t kGvplHeadSize = 954;
constexpr size_t kGvplPieceSize = 1226;
constexpr size_t kGvplLdtSize = 780;
// ID texts of this length and longer go to GVPL.ini; the record keeps the profile's 3D key.
constexpr size_t kGvplLongId = 34;

struct GvplHead {
  std::string title;     // 260, 81: file title of the list
  std::string version;   // 352, 81: file version text of the writer, "5, 0, 4, 2818"
  int32_t pieceCount = 0;  // 438
};

struct GvplPiece {
  std::string id;            // 0, 81: ID text
  std::string series, code;  // 81 and 341, 260 each
  double length = 0;         // 682
  double angleTSX = 90, angleTDX = 90;  // 690, 698
  int32_t quantity = 1;      // 706
  int32_t hasLdt = 0;        // 710: an LDT record follows
  double angleBSX = 90, angleBDX = 90;  // 714, 722
  std::string info;          // 730, 172
  std::string key3d;         // 902, 34
  uint8_t disabled = 0;      // 937
  std::string ldtName;       // the LDT record: 0, 260, without extension
};

std::string EncodeGvplHead(const GvplHead& head);
bool DecodeGvplHead(std::string_view bytes, GvplHead& head);
// The piece record, followed by its LDT record when `hasLdt` is 1.
std::string EncodeGvplPiece(const GvplPiece& piece);
// Decodes one piece record (and reads no LDT record).
GvplPiece DecodeGvplPiece(std::string_view record);
// The first of the four comma-separated numbers of a version text (blanks allowed); -1 when
// the text does not start with a number.
int GvplVersionMajor(std::string_view version);

// Writes the list of the document's pieces at `path` (a zip, written beside and renamed), with
// `version` as the writer's version text. False after a message when the archive cannot be made
// (the old file stays); pieces need an LDT file under <LDT folder><series>\<name>.ldt.
bool SaveGvplList(CCAMDoc& doc, const std::string& path, const std::string& version);
// Loads the pieces of the list at `path` into the (empty) document; `folder` receives the
// members. The number of pieces loaded, or -1 after a message when the list cannot be read.
int LoadGvplList(CCAMDoc& doc, const std::string& path, const std::string& folder);

// The commands 33029 and 33028: the file dialogs around the two above.
void OnSaveGvplList(CCAMDoc& doc);
void OnLoadGvplList(CCAMDoc& doc);

}  // namespace document
