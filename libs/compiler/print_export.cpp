/*
 * Reads the header of a DLW list for its piece count and prints lists that hold exactly one piece.
 * Both entry points share the header reading and its error box; the print flag in the runtime data
 * is cleared on the way out whether or not something was printed.
 */
#include "libs/compiler/print_export.h"

#include <filesystem>

#include "core/files.h"
#include "core/messages.h"
#include "core/runtime_data.h"
#include "platform/ui_service.h"
#include "print/bar_list_print.h"
#include "print/lists/bin_list.h"

namespace compiler {

namespace {

// The piece count of a readable header; false after the error box.
bool ReadPieceCount(const std::string& listPath, int& count) {
  auto in = platform::BinaryReader::OpenFile(ToDiskPath(listPath));
  lists::DlwHeader h;
  if (!in || !lists::Read(*in, h)) {
    platform::Ui().MessageBox(GetMessageText("ERR_READING_DLW_FILE"), "", platform::MB_OK | platform::MB_ICONERROR);
    return false;
  }
  count = h.pieceCount;
  return true;
}

}  // namespace

int CheckDlwHeader(const std::string& listPath) {
  int count = 0;
  return ReadPieceCount(listPath, count) ? count : 0;
}

int PrintDlwList(void* parentWindow, const std::string& listPath, const std::string& dialogText, int mode) {
  int count = 0;
  const bool read = ReadPieceCount(listPath, count);
  // Only an unreadable header is a failure here; a readable list of 0 or 2 pieces returns 1
  // unprinted.
  if (!read || count != 1) {
    if (cpdata) cpdata->PrintMode = 0;
    return read ? 1 : 0;
  }
  if (cpdata && mode != -1) cpdata->PrintMode = 1;
  std::filesystem::path pdf = ToDiskPath(listPath);
  // The extension is replaced, not added: "job.dlw" gives "job.pdf".
  pdf.replace_extension(".pdf");
  const bool printed = print::PrintBarList(parentWindow, ToDiskPath(listPath), dialogText, pdf);
  if (cpdata) cpdata->PrintMode = 0;
  return printed ? 1 : 0;
}

}  // namespace compiler
