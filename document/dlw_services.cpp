/*
 * Answers one header value of a DLW list and copies a list down to a single chosen bar. Both
 * functions load the file into memory and decode it from there. The copy has to read through the
 * earlier bars, because the length of a bar is known only from the counts inside its own records.
 * Its output is gathered in a string and written in one go at the end, so a failed read leaves the
 * destination as it was.
 */
#include "document/dlw_services.h"

#include "core/messages.h"
#include "platform/binary.h"
#include "platform/paths.h"
#include "platform/ui_service.h"
#include "print/lists/dlw_records.h"

namespace document {

namespace {

void ReadError() {
  platform::Ui().MessageBox(GetMessageText("ERR_READING_DLW_FILE"), "Tornix", platform::MB_OK | platform::MB_ICONERROR);
}

// The piece records of one bar with their variable records, as bytes; false on a short read.
bool ReadBarBody(platform::BinaryReader& in, const lists::DlwPiece& bar, std::string* out, int& pieces) {
  // Reset on each call, so after the loop in CopyDlwBar the count is that of the chosen bar, the
  // last one read.
  pieces = 0;
  for (int p = 0; p < bar.followCount; ++p) {
    lists::DlwMachining piece;
    if (!lists::Read(in, piece) || piece.variableCount < 0) return false;
    if (out) *out += lists::Encode(piece);
    ++pieces;
    for (int v = 0; v < piece.variableCount; ++v) {
      lists::DlwVariable variable;
      if (!lists::Read(in, variable)) return false;
      if (out) *out += lists::Encode(variable);
    }
  }
  return true;
}

}  // namespace

int ReadDlwHeader(const std::string& path) {
  std::string bytes;
  if (!platform::ReadFileBytes(platform::ToHostPath(path), bytes) || bytes.size() < lists::kDlwHeaderSize) {
    ReadError();
    return 0;
  }
  platform::BinaryReader in(bytes.substr(0, lists::kDlwHeaderSize));
  lists::DlwHeader header;
  lists::Read(in, header);
  return header.barCount;
}

bool CopyDlwBar(const std::string& destination, const std::string& source, int bar) {
  std::string bytes;
  if (!platform::ReadFileBytes(platform::ToHostPath(source), bytes)) bytes.clear();
  platform::BinaryReader in(bytes);
  lists::DlwHeader header;
  if (!lists::Read(in, header) || bar < 0 || bar >= header.pieceCount) {
    ReadError();
    return false;
  }
  header.pieceCount = 1;
  std::string out = lists::Encode(header);
  int pieces = 0;
  // Bars before the chosen one are decoded without output, just to move the reader on.
  for (int b = 0; b <= bar; ++b) {
    lists::DlwPiece record;
    if (!lists::Read(in, record) || record.followCount < 0) {
      ReadError();
      return false;
    }
    const bool chosen = b == bar;
    if (chosen) out += lists::Encode(record);
    if (!ReadBarBody(in, record, chosen ? &out : nullptr, pieces)) {
      ReadError();
      return false;
    }
  }
  if (!platform::WriteFileAtomic(platform::ToHostPath(destination), out)) return false;
  return pieces > 0;
}

}  // namespace document
