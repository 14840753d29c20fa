#pragma once
// The print of a binary piece list: its header and each entry with its LDT entries and
// variables, as a table page by page. Through the print dialog when the program runs a widget
// user interface, else into a PDF file, so that it runs without a printer and without a display.
#include <filesystem>
#include <string>
#include <vector>

namespace print {

// False when the list cannot be read or the output cannot be written; a cancelled dialog is not
// a failure (true, nothing printed).
bool PrintBarList(void* parentWindow, const std::filesystem::path& list, const std::string& title,
                  const std::filesystem::path& pdfFallback);

// The printed lines of a list (tests and the print itself); empty when it cannot be read.
std::vector<std::string> BarListLines(const std::filesystem::path& list, bool barMode);

}  // namespace print
