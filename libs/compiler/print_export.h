#pragma once
// The print export of one piece of a DLW list.
#include <string>

namespace compiler {

// The piece count of the list's header; 0 after an error box when the file cannot be read or is
// shorter than a header.
int CheckDlwHeader(const std::string& listPath);

// Checks the header; a list of exactly one piece is printed: through the print dialog when the
// program has a user interface, else as a PDF beside the list ("<list>.pdf"). The print-job flag
// of the runtime data is set for a `mode` other than -1 while printing. 1 when printed or when
// there was nothing to print, 0 on failure.
int PrintDlwList(void* parentWindow, const std::string& listPath, const std::string& dialogText, int mode);

}  // namespace compiler
